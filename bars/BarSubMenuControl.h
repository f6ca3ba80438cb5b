// The menu window of the bar framework: the window a sub-item opens from a bar or another menu, that a
// drop-down button opens and that a popup menu shows at a point. Rows with a side bar and separators,
// personalized menus (recent items first, a show-all button, delayed expansion), scrolling of menus
// taller than the work area, placement beside the opener inside the work area, the detach bar, the
// links that container items generate, and the opening animation.
#pragma once

#include <memory>
#include <vector>

#include "bars/CustomBarControl.h"

class TBarSubItemControl;

class TBarSubMenuControl : public TCustomBarControl {
 public:
  explicit TBarSubMenuControl(TBarManager* manager);
  ~TBarSubMenuControl() override;

  // ---- what the opener sets before ShowWindowAnimated
  // The requested position (screen): the top-left corner, or the point of a popup menu.
  void SetPosition(int left, int top);
  // The size of the opening item to jump over when the menu opens on its other side; 0 at a point.
  void SetExclude(int width, int height);
  int ExcludeWidth() const { return FExcludeWidth; }
  int ExcludeHeight() const { return FExcludeHeight; }
  // Preferred directions: 1 right (down), 0 left (up).
  void SetDirections(int horz, int vert);
  TBarItemControl* OwnerControl() const;
  void SetOwnerControl(TBarItemControl* control);
  TBarSubMenuControl* ChildMenu() const { return FChildMenu; }
  void SetChildMenu(TBarSubMenuControl* menu) { FChildMenu = menu; }
  // The window handle that owns the menu (a popup menu's owner control), 0 for the owner form.
  void SetOwnerWindow(HWND window) { FOwnerWindow = window; }
  // The popup menu the window shows (its bar size and side-bar painting), or nullptr.
  TBarPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TBarPopupMenu* menu) { FPopupMenu = menu; }
  void SetAnimate(bool value) { FAnimate = value; }
  bool OpenedByHover() const { return FOpenedByHover; }
  void SetOpenedByHover(bool value) { FOpenedByHover = value; }

  // Fires OnPopup, decides the animation and shows the window.
  void ShowWindowAnimated();
  // Once only: the window goes now, the object when the message loop next runs.
  void DestroyAndFree();
  bool Destroying() const { return FDestroyingMenu; }

  // ---- state
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int value);
  int RowHeight() const { return FRowHeight; }
  int CheckAreaSize() const { return FCheckAreaSize; }
  int ArrowColumnWidth() const { return FArrowColumnWidth; }
  int ShowAllState() const { return FMarkState; }
  bool Animating() const { return FAnimating; }
  bool OpenedLeftward() const { return FOpenedLeftward; }
  bool OpenedUpward() const { return FOpenedUpward; }
  bool Detachable() const;
  bool DetachBarHot() const { return FDetachBarHot; }
  int BarSize() const;
  bool CanScrollUp() const { return FTopIndex >= 1; }
  bool CanScrollDown() const;
  // The show-all button and the detach bar (client coordinates; the detach bar lies above the
  // client area).
  TRect ShowAllRect() const;
  TRect DetachBarRect() const;
  // The window size the links need (measured layout).
  TSize MeasuredSize();
  // Shows every link of a personalized menu (the window is made again at its place).
  void Expand();
  // Ends a running animation: the menu stands at its final place at once.
  void AbortAnimation();
  // The menu closed by Esc, Left or Right (its opener keeps its selection).
  bool ClosedByKey() const { return FClosedByKey; }

  TNotifyEvent OnPopup;
  TNotifyEvent OnCloseUp;

  // ---- overrides
  void CreateControls() override;
  void DestroyControls() override;
  void CalcTextMetrics() override;
  bool CanCustomize() const override;
  int GetSeparatorSize() const override { return IsFlat() ? 5 : 10; }
  const TFont& GetFont() const override;
  TRect GetControlRectEx(const TBarItemControl* control, bool withSeparator) const override;
  bool IsPopup() const override { return true; }
  TBarItemControl* GetDropInfo(TPoint point, bool& outside, bool& vertical, bool& before) override;
  bool MarkVisible() const override;
  TColor GetBkColor() const override;
  TColor RowColor(const TBarItemControl* control) const override;
  bool IgnoreMouseMove(TPoint point) const override;
  void DrawControl(TBarItemControl* control) override;
  void UpdateFont() override {}
  void SetMenuMode(bool value) override;
  void SetMarkState(int state) override;
  void SetSelected(TBarItemControl* control) override;
  void HideAll() override;
  void Rebuild() override;
  TBarItemLink* OpenerLink() const override;

  // The width of a menu row's text indent: the glyph column and its gap.
  int TextIndent() const { return FRowHeight + (IsFlat() ? 3 : 1); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;
  void Paint() override;
  void WMLButtonDown(TMessage& message) override;
  void WMLButtonUp(TMessage& message) override;
  void WMMouseMove(TMessage& message) override;
  void WMMouseLeave(TMessage& message) override;
  void WMKeyDown(TMessage& message) override;

  virtual void DoPopup();
  virtual void DoCloseUp();
  // The menu sits in place of a closing opener; container menus remove their generated links.
  virtual void CloseUpLinks() {}
  // Menus that own their links (the toolbars popup) keep them until they are freed.
  virtual bool OwnsItemLinks() const { return false; }

 private:
  struct TAnimation;
  int NCLeft() const { return 1; }
  int NCTop() const;
  int NCRight() const { return IsFlat() ? 3 : 1; }
  int NCBottom() const { return IsFlat() ? 3 : 1; }
  TRect ItemArea() const;
  int BottomLimit(bool measuring) const;
  // Lays the rows out from TopIndex; measuring returns the window size the links need.
  TSize CalcLayout(bool measuring);
  // Where the menu of that size goes, from the requested position, kept inside the work area.
  virtual void CalcPosition(int& left, int& top, int& width, int& height);
  void PlaceAndLayOut();
  int FittingRows() const;
  void NCPaint();
  void PaintTo(TCanvas& canvas);
  void PaintScrollZone(TCanvas& canvas, const TRect& row, bool up);
  void PaintShowAll(TCanvas& canvas);
  void PaintSeparator(TCanvas& canvas, const TRect& band, TColor rowColor);
  void StartScroll(bool up);
  void StopScroll();
  void ScrollTick();
  void StartAnimation();
  void AnimationTick();
  void FinishAnimation();
  void PaintAnimationFrame();
  void KillTimers();
  void DetachDrag();
  bool HandleExpansionKey(int key);
  void ScrollIntoView(TBarItemControl* control);
  bool NotRecentRow(const TBarItemLink* link) const;

  TBarSubMenuControl* FChildMenu = nullptr;
  TBarItemControl* FOwnerControl = nullptr;
  TCustomBarControl* FOwnerParent = nullptr;
  HWND FOwnerWindow = 0;
  TBarPopupMenu* FPopupMenu = nullptr;
  bool FDetachBarHot = false;
  bool FAnimate = false;
  bool FAnimating = false;
  bool FRecreating = false;
  bool FDestroyingMenu = false;
  bool FOpenedByHover = false;
  bool FOpenedLeftward = false;
  bool FOpenedUpward = false;
  bool FClosedByKey = false;
  bool FShown = false;
  int FSavedLeft = 0;
  int FSavedTop = 0;
  int FExcludeWidth = 0;
  int FExcludeHeight = 0;
  int FHorzDirection = 1;
  int FVertDirection = 1;
  TBarMenuAnimations FMenuAnimations = maNone;
  int FRowHeight = 0;
  int FCheckAreaSize = 0;
  int FShowAllHeight = 0;
  int FArrowColumnWidth = 19;
  int FTopIndex = 0;
  bool FScrollTimer = false;
  bool FScrollUp = false;
  TPoint FLastScrollPos{-1, -1};
  bool FShowAllTimer = false;
  bool FExpandTimer = false;
  bool FLimitedShown = false;
  bool FInContainerUpdate = false;
  bool FInDetachLoop = false;
  bool FFreeAfterLoop = false;
  struct TContainerLink {
    int Index;
    TBarItemLink* Link;
    std::unique_ptr<TBarItemLink> Extracted;
  };
  std::vector<TContainerLink> FContainerLinks;
  std::unique_ptr<TAnimation> FAnimation;
};

// Personalized menus show every link once any menu expanded; a new menu mode starts them short again.
bool MenusExpanded();
void SetMenusExpanded(bool value);

// The sub-menu window's placement rule (exposed for tests): the window rectangle for a measured size
// requested at (left, top) within the work area; openedLeftward and openedUpward tell the directions
// that differ from the preferred ones.
TRect MenuPlacement(int left, int top, int width, int height, int excludeWidth, int excludeHeight,
                    int horzDirection, int vertDirection, const TRect& work, bool& openedLeftward,
                    bool& openedUpward);

// The frames of the opening animation (exposed for tests): the client size shown in each frame.
struct TMenuAnimationFrames {
  int Step = 0;
  int Total = 0;
  int Diff = 0;
  int Count() const { return Step > 0 ? Total / Step : 0; }
  TSize Frame(bool slide, int clientWidth, int index) const;
};
TMenuAnimationFrames MenuAnimationFrames(bool slide, int clientWidth, int clientHeight);

// Installs the sub-menu window as the menu window of links that do not belong to a bar.
void InitSubMenuWindows();
