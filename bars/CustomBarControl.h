// The window shared by every window that shows item links (toolbars, the quick-customization bar,
// menus): item controls per link, the control under the mouse, one selected control, menu mode.
#pragma once

#include "bars/Bars.h"
#include "platform/Controls.h"

class TCustomBarControl;

// The extent of a text in the bar's font written level (a vertical bar's font is turned); 0 by 0
// without a bar.
TSize TextSizeIn(TCustomBarControl* parent, const std::string& text);
inline int TextWidthIn(TCustomBarControl* parent, const std::string& text) {
  return TextSizeIn(parent, text).cx;
}

class TCustomBarControl : public TCustomControl {
 public:
  explicit TCustomBarControl(TBarManager* manager);
  ~TCustomBarControl() override;

  TBarManager* GetBarManager() const { return FBarManager; }
  TBarItemLinks* ItemLinks() const { return FItemLinks; }
  void SetItemLinks(TBarItemLinks* links) { FItemLinks = links; }
  TBarDockingStyle DockingStyle() const { return FDockingStyle; }
  bool MenuMode() const { return FMenuMode; }
  TBarItemControl* SelectedControl() const { return FSelectedControl; }
  TBarItemControl* PressedControl() const { return FPressedControl; }
  bool PressedInside() const { return FPressedInside; }
  TCustomBarControl* ParentBarControl() const { return FParentBarControl; }
  void SetParentBarControl(TCustomBarControl* control) { FParentBarControl = control; }
  int MarkState() const { return FMarkState; }
  // The next press and release are ignored (the press that closed a menu opened from here).
  void SetIgnoreButtonUp(bool value) { FIgnoreButtonUp = value; }
  bool ControlsLocked() const { return FControlsLocked; }
  bool IsDestroyingWindow() const { return FDestroying; }

  // Text metrics (CalcTextMetrics).
  int ItemTextHeight() const { return FItemTextHeight; }
  int MenuTextHeight() const { return FMenuTextHeight; }
  int ItemStep() const { return FItemStep; }
  int DigitWidth() const { return FDigitWidth; }
  // The canvas of the window; drawing outside painting goes into the window's picture.
  TCanvas& BarCanvas() { return Canvas(); }

  bool IsFlat() const;
  bool IsFlatFloating() const { return IsFlat() && FDockingStyle == dsNone; }
  TBarItemControl* ControlAtPos(TPoint point) const;
  bool HasControl(const TBarItemControl* control) const;
  bool CursorInWindow();
  // The link that opened this window (menus); nullptr for bars.
  virtual TBarItemLink* OpenerLink() const { return nullptr; }

  // ---- virtual operations in slot order
  virtual void CreateControls();
  virtual void DestroyControls();
  virtual void CalcTextMetrics();
  virtual bool CanAlignItems() const { return false; }
  virtual bool HasFrame() const { return true; }
  virtual bool CanCustomize() const;
  virtual int GetSeparatorSize() const = 0;
  virtual const TFont& GetFont() const;
  virtual TRect GetControlRect(const TBarItemControl* control) const;
  virtual bool IsCustomizing() const;
  virtual TRect GetControlRectEx(const TBarItemControl* control, bool withSeparator) const;
  virtual TColor GetBkColor() const;
  virtual TColor GetFaceColor() const;
  virtual TColor GetSelColor() const;
  // The background of one control's row (menus mark rows that were not used recently).
  virtual TColor RowColor(const TBarItemControl* /*control*/) const { return GetBkColor(); }
  virtual bool IsPopup() const { return false; }
  // Whether links can be dropped here while customizing (of the dragged item, nullptr for a link).
  virtual bool AcceptsDrop(const TBarItem* /*item*/) const { return true; }
  // The frame of the customize selection (or of the dragged link) on the control.
  void DrawCustomizeFrame(TCanvas& canvas, TBarItemControl* control, const TRect& rect);
  bool PendingDrag() const { return FPendingDrag; }
  bool IsParentOf(const TCustomBarControl* control) const;
  // Whether the window was opened from another one that keeps its mouse input meanwhile.
  virtual bool OpenedBy(const TCustomBarControl* /*control*/) const { return false; }
  virtual TBarItemControl* GetDropInfo(TPoint point, bool& outside, bool& vertical, bool& before);
  virtual bool MarkVisible() const { return false; }
  virtual bool IgnoreMouseMove(TPoint point) const;
  virtual void DrawControl(TBarItemControl* control);
  virtual void RepaintSelection(TBarItemControl* oldControl);
  virtual void SetDockingStyle(TBarDockingStyle value);
  virtual void UpdateFont() = 0;
  virtual void SetMenuMode(bool value);
  virtual void SelectControl(TBarItemControl* control);
  virtual void SetMarkState(int state) = 0;
  virtual void HotTrackControl(TBarItemControl* control);
  virtual void SetSelected(TBarItemControl* control);
  virtual void HideAll();
  virtual void Rebuild() {}

  // A rebuild later, from the message loop.
  void PostRebuild();
  // For the item controls: the pressed control goes.
  void ForgetControl(TBarItemControl* control);

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;
  void WndProc(TMessage& message) override;

  virtual void WMLButtonDown(TMessage& message);
  virtual void WMLButtonUp(TMessage& message);
  virtual void WMLButtonDblClk(TMessage& message);
  virtual void WMMouseMove(TMessage& message);
  virtual void WMMouseLeave(TMessage& message);
  virtual void WMKeyDown(TMessage& message);
  virtual void WMCaptureChanged(TMessage& message);
  // While customizing: selects the link under the point and opens its customizing popup.
  virtual void WMRButtonDown(TMessage& message);
  virtual void DoControlDblClick(TBarItemControl* control);
  // A press while customizing: selects the control and arms a drag of its link.
  void CustomizePress(TBarItemControl* control, TPoint point);

  TBarManager* FBarManager;
  TBarItemLinks* FItemLinks = nullptr;
  bool FNoDeselect = false;
  TBarItemControl* FPressedControl = nullptr;
  bool FControlsLocked = false;
  TBarDockingStyle FDockingStyle = dsNone;
  bool FIgnoreButtonUp = false;
  bool FMenuMode = false;
  int FMarkState = 0;
  bool FPressedInside = false;
  bool FRegionLocked = false;
  TCustomBarControl* FParentBarControl = nullptr;
  TCustomBarControl* FPrevActiveControl = nullptr;
  TBarItemControl* FSelectedControl = nullptr;
  int FItemTextHeight = 0;
  int FMenuTextHeight = 0;
  int FItemStep = 4;
  int FDigitWidth = 0;
  TPoint FLastMousePos{-1, -1};
  bool FDestroying = false;
  // A customize-mode press that becomes a drag once the mouse leaves the drag rectangle.
  bool FPendingDrag = false;
  TPoint FMouseDownPoint;
};

// WM_USER + 1: a deferred rebuild of a bar window; WM_USER + 2: a closed menu window frees itself.
constexpr UINT WM_BARREBUILD = WM_USER + 1;
constexpr UINT WM_BARFREE = WM_USER + 2;
