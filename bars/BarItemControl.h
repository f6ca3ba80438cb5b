// Item controls: the on-screen form of one item link inside one bar or menu window, with the drawing
// routines the control kinds share; the button control and the sub-item control of bars.
#pragma once

#include "bars/Bars.h"

class TBarItemControl : public TObject {
 public:
  explicit TBarItemControl(TBarItemLink* link);
  ~TBarItemControl() override;

  TBarItemLink* ItemLink() const { return FItemLink; }
  TCustomBarControl* Parent() const { return FParent; }
  TBarManager* BarManager() const;
  TBarItem* Item() const;
  bool Active() const { return FActive; }
  bool Pressed() const { return FPressed; }
  void SetPressed(bool value);
  bool SelectedByMouse() const { return FSelectedByMouse; }
  void SetSelectedByMouse(bool value) { FSelectedByMouse = value; }
  // Layout flags written by the toolbar window.
  bool LineBreak() const { return FLineBreak; }
  void SetLineBreak(bool value) { FLineBreak = value; }
  bool LastInLine() const { return FLastInLine; }
  void SetLastInLine(bool value) { FLastInLine = value; }
  const TRect& SeparatorRect() const { return FSeparatorRect; }
  void SetSeparatorRect(const TRect& rect) { FSeparatorRect = rect; }

  bool IsFlat() const;
  TBarItemAlign Align() const;
  bool IsDrawnSelected() const;
  bool ParentIsNotPopup() const;
  bool HasImage() const;
  bool IsPressedUnderCursor() const;
  // The drawing kind for the parent window.
  TBarDrawKind DrawKind() const;
  bool InToolbar() const;
  bool InRotatedToolbar() const;

  // ---- notifications of the item
  virtual void Changed() {}
  virtual void BeginGroupChanged();
  virtual void CaptionChanged();
  virtual void EnabledChanged();
  virtual void GlyphChanged();
  virtual void HotGlyphChanged();
  virtual void ShortCutChanged();
  virtual void VisibleChanged();
  // Of buttons (nothing for other kinds).
  virtual void ButtonStyleChanged() {}
  virtual void DownChanged() {}
  virtual void DropDownEnabledChanged() {}
  virtual void PaintStyleChanged() {}

  // ---- behaviour
  virtual bool CanClickItem() const { return true; }
  virtual bool IsItemOfManager() const;
  bool IsItemOfManagerOrFree() const;
  // Runs the item's command: nothing when disabled; BeforeClick, then ControlClick while the window
  // still holds the control.
  void Click(bool byMouse);
  // The control takes (or gives up) the keyboard of its window; an immediate request skips the
  // hover delay of sub-items in menus.
  virtual void Activate(bool /*immediate*/) { FActive = true; }
  virtual void Deactivate(bool /*immediate*/) { FActive = false; }
  virtual void BeforeClick(bool /*byMouse*/) {}
  virtual void ControlClick(bool byMouse);
  virtual bool IsSelected() const { return IsDrawnSelected(); }
  // The control takes part in selection (wants focus or a drop-down).
  virtual bool CanSelect() const;
  virtual bool WantsFocusOrDropDown() const { return true; }
  // Keys a selected active control takes itself.
  virtual bool WantsKey(int /*key*/) const { return false; }
  virtual void KeyDown(int /*key*/) {}
  virtual bool IsDroppedDown() const { return false; }
  // The control's drop-down (sub-menu, drop-down menu, list) is showing now.
  virtual bool DropDownShowing() const { return false; }
  // Sub-items open their menu when the mouse rests on them.
  virtual bool OpensOnHover() const { return false; }
  // A press of the left button here clicks the control at once, while the button is down (the arrow
  // part of a drop-down button, whose click looks at the button); its release then clicks nothing.
  virtual bool ClicksOnPress() const { return false; }
  // The window selected the control from the keyboard.
  virtual void KeyboardReached() {}
  // Edits and combos: the control has an in-place editor, which is in edit mode now.
  virtual bool HasInPlaceWindow() const { return false; }
  virtual bool IsEditing() const { return false; }
  // Whether an accelerator reaches the control without its window entering menu mode.
  virtual bool TakesAcceleratorWithoutMenuMode() const { return false; }
  // A mouse message of the bar window (its client point) that belongs to the control's editor.
  virtual void ForwardMouse(UINT /*msg*/, TPoint /*point*/) {}
  // The window the control drops down (a combo's list), 0 when none.
  virtual HWND DropDownWindow() const { return 0; }
  virtual bool ClosesMenuOnClick() const { return true; }
  virtual bool AcceptsDblClick() const { return false; }
  virtual void DblClick() {}
  // The control's windows (in-place editors) go before the bar window does.
  virtual void ReleaseWindows() {}

  virtual std::string GetCaption() const;
  virtual bool GetEnabled() const;
  virtual const TBitmap* GetGlyph() const;
  virtual int GetImageIndex() const;
  virtual std::string GetHint() const;
  virtual TShortCut GetShortCut() const;
  virtual int GetTextIndent() const;
  bool HasHint() const;

  // Sizes: the four size functions of the kinds and the size in the bar they give.
  virtual int GetDefaultHeight() const { return 0; }
  virtual int GetStretchedHeight() const { return 1; }
  virtual int GetMinStretchedLength() const { return 1; }
  virtual int GetDefaultWidth() const { return 0; }
  virtual int Height() const;
  virtual int Width() const;

  // Button data (defaults for other kinds).
  TBarButtonStyle ButtonStyle() const;
  bool Down() const;
  bool DropDownEnabled() const;
  bool Lowered() const;
  // The link's paint style; on a toolbar a standard button without an image shows its caption.
  TBarPaintStyle EffectivePaintStyle() const;

  virtual void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) = 0;
  void Repaint();
  void ParentRebuild();

  // ---- drawing routines
  void DrawLoweredFrame(TCanvas& canvas, TRect& rect) const;
  // Face and glyph of a button by state.
  void DrawGlyphByState(TCanvas& canvas, const TRect& rect, bool pressed, bool down, bool selected,
                        bool captionOnly) const;
  void DrawItemText(TCanvas& canvas, const std::string& text, bool clip, bool vertical, bool selected,
                    bool enabled, unsigned alignment, const TRect& rect) const;
  // A menu row: the glyph column (a square as wide as the row is high), the check mark of a down item
  // without image, the text part and the caption; returns the text part.
  TRect DrawMenuRow(TCanvas& canvas, const TRect& rect, bool selected, bool down, bool showGlyph) const;
  // The check mark of menus, drawn from (x, y).
  void DrawCheckMark(TCanvas& canvas, int x, int y, bool enabled) const;

 protected:
  TBarItemLink* FItemLink;
  TCustomBarControl* FParent;
  bool FActive = false;
  bool FPressed = false;
  bool FSelectedByMouse = false;
  bool FLineBreak = false;
  bool FLastInLine = false;
  TRect FSeparatorRect;
};

// Draws a raised (inner) or sunken (outer) one-pixel edge inside the rectangle.
void BarRaisedEdge(TCanvas& canvas, const TRect& rect);
void BarSunkenEdge(TCanvas& canvas, const TRect& rect);
void BarFrameRect(TCanvas& canvas, const TRect& rect, TColor color);
void BarFillRect(TCanvas& canvas, const TRect& rect, TColor color);

// The control of buttons in bars (and of window items on the main menu bar).
class TBarButtonControl : public TBarItemControl {
 public:
  explicit TBarButtonControl(TBarItemLink* link);

  bool DroppedDown() const { return FDroppedDown; }

  virtual int GetArrowWidth() const;
  void ButtonStyleChanged() override;
  void DownChanged() override;
  void DropDownEnabledChanged() override;
  void PaintStyleChanged() override;
  void GlyphChanged() override;
  virtual int GetHeight() const;
  virtual int GetWidth() const;

  void Deactivate(bool immediate) override;
  void BeforeClick(bool byMouse) override;
  void ControlClick(bool byMouse) override;
  bool IsSelected() const override;
  bool ClosesMenuOnClick() const override;
  bool WantsKey(int key) const override;
  void KeyDown(int key) override;
  bool DropDownShowing() const override { return FDroppedDown; }
  bool ClicksOnPress() const override { return CursorOnArrow(); }
  int Height() const override;
  int Width() const override;
  bool CursorOnArrow() const;
  bool ArrowPressed() const;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

  // Opens the button's drop-down menu beside the control (its first item selected from the keyboard);
  // CloseUp tells that it closed.
  virtual void DropDown(bool byMouse);
  virtual void CloseUp();

 protected:
  // The face of a bar button is drawn pressed: pressed under the cursor in menu mode (not on the
  // arrow part), or pressed by a click (not for checked buttons).
  bool PressedLook(bool selected) const;
  // The drop-down arrow part of a bar button.
  void DrawArrowPart(TCanvas& canvas, const TRect& part, bool selected);

 private:
  bool FDroppedDown = false;
  // The current click opened the drop-down menu (and so runs nothing).
  bool FClickDroppedDown = false;
};

// The control of sub-items in bars and menus: the caption with an arrow (none on the main menu bar);
// it opens its sub-menu on a click, from the keyboard, or in menus when the mouse rests on it.
class TBarSubMenuControl;
class TBarSubItemControl : public TBarItemControl {
 public:
  explicit TBarSubItemControl(TBarItemLink* link);
  ~TBarSubItemControl() override;

  bool CanClickItem() const override { return false; }
  bool ClosesMenuOnClick() const override { return false; }
  bool IsDroppedDown() const override { return true; }
  bool DropDownShowing() const override { return SubMenuControl() != nullptr; }
  bool OpensOnHover() const override { return true; }
  void GlyphChanged() override;
  void Activate(bool immediate) override;
  void Deactivate(bool immediate) override;
  void BeforeClick(bool byMouse) override;
  bool WantsKey(int key) const override;
  void KeyDown(int key) override;
  void DblClick() override;
  bool OpenedByHover() const { return FOpenedByHover; }
  void SetOpenedByHover(bool value) { FOpenedByHover = value; }

  // The open menu of the item's links, or nullptr.
  virtual TBarSubMenuControl* SubMenuControl() const;
  // Makes the menu window of the item's links.
  virtual TBarSubMenuControl* CreateSubMenuControl();
  virtual int GetHeight() const;
  virtual int GetWidth() const;
  int Height() const override;
  int Width() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

  // Opens the menu now; with selectFirst its first selectable item is selected.
  void OpenSubMenu(bool selectFirst);
  // Closes the open menu now.
  void CloseSubMenu();

  // The control waiting for its hover timer, if any.
  static TBarSubItemControl* PendingControl();

 protected:
  void DrawSubMenuArrow(TCanvas& canvas, const TRect& rect, TBarDrawKind kind, bool selected);

 private:
  void StartPending(bool opening);
  void ClearPending();
  bool FOpenedByHover = false;
};
