// Edits and combos in bars and menus: drawn like other item controls, with a real edit window over
// their box while the user types (the in-place window control), the controls of edits, combos and
// list combos, and the list that a list combo drops down.
#pragma once

#include "bars/BarItemControl.h"
#include "platform/StdCtrls.h"

class TBarCustomCombo;

// An item control with an in-place edit window over its edit area while it has the keyboard.
class TBarWinControl : public TBarItemControl {
 public:
  explicit TBarWinControl(TBarItemLink* link);
  ~TBarWinControl() override;

  bool HasInPlaceWindow() const override { return true; }
  bool IsEditing() const override { return FFocused; }
  bool CanClickItem() const override { return InRotatedToolbar(); }
  bool ClosesMenuOnClick() const override { return false; }
  void Deactivate(bool immediate) override;
  void BeforeClick(bool byMouse) override;
  void ReleaseWindows() override;
  void ForwardMouse(UINT msg, TPoint point) override;

  bool Focused() const { return FFocused; }
  virtual void SetFocused(bool value);
  // The whole text of the edit window (no length is cut off).
  virtual std::string GetText() const;
  virtual void SetText(const std::string& text);
  // The edit area inside the item rect (empty while disabled).
  TRect GetEditRect() const;
  void SetEditRect(const TRect& rect) { FEditRect = rect; }
  TEdit* EditWindow() const { return FEdit; }

 protected:
  virtual void CreateEditWindow();
  virtual void DestroyEditWindow();
  // Where the edit window goes (from the layout, before the first painting).
  virtual TRect CalcEditRect() const;
  // The edit window's messages; what a kind leaves goes to OldWndProc.
  virtual void WndProc(TMessage& message);
  void OldWndProc(TMessage& message);
  // The window the keys of the edit window end in (the bar or menu window).
  TCustomBarControl* BarWindow() const { return FParent; }

  TEdit* FEdit = nullptr;
  bool FFocused = false;
  bool FSettingText = false;
  HWND FPrevFocus = 0;
  TRect FEditRect;
  int FSysKeyDepth = 0;
  bool FDestroying = false;

 private:
  TWndMethod FOldProc;
};

// The control of edits: caption, box and text; the text is committed with Enter or Tab.
class TBarEditControl : public TBarWinControl {
 public:
  explicit TBarEditControl(TBarItemLink* link);

  void BeforeClick(bool byMouse) override;
  bool IsSelected() const override;
  void SetFocused(bool value) override;
  void SetText(const std::string& text) override;
  virtual void WidthChanged() { ParentRebuild(); }
  int GetDefaultHeight() const override;
  int GetDefaultWidth() const override;
  int GetMinStretchedLength() const override;
  int GetStretchedHeight() const override { return GetDefaultHeight(); }
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

  // The width of the caption part (0 without a caption).
  int CaptionPartWidth() const;
  bool ShowsCaption() const;

 protected:
  void CreateEditWindow() override;
  void WndProc(TMessage& message) override;
  TRect CalcEditRect() const override;
  // Caption part and box frame; returns the box interior.
  TRect DrawCaptionAndFrame(TCanvas& canvas, const TRect& rect, bool selected);
};

// The control of combos: the edit with a drop-down button whose window the item supplies.
class TCustomBarComboControl : public TBarEditControl {
 public:
  explicit TCustomBarComboControl(TBarItemLink* link);

  bool DroppedDown() const { return FDroppedDown; }
  virtual void SetDroppedDown(bool value);
  void Deactivate(bool immediate) override;
  bool DropDownShowing() const override { return FDroppedDown; }
  HWND DropDownWindow() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;
  const TRect& DropDownButtonRect() const { return FButtonRect; }

 protected:
  void WndProc(TMessage& message) override;
  TRect CalcEditRect() const override;

  bool FDroppedDown = false;
  bool FDownWhenPressed = false;
  TRect FButtonRect;
};

// The control of list combos: Up and Down step through the item's strings in the edit window; the
// item's index changes when the user accepts.
class TBarComboControl : public TCustomBarComboControl {
 public:
  explicit TBarComboControl(TBarItemLink* link);

  int LocalItemIndex() const { return FLocalIndex; }
  void SetLocalItemIndex(int index);
  void SetFocused(bool value) override;

 protected:
  void WndProc(TMessage& message) override;

 private:
  int FLocalIndex = -1;
  bool FSettingLocal = false;
};

// The list a list combo drops down: an owner-drawn top-level tool window that tracks the mouse and
// sets the combo's index on release.
class TBarDropDownListBox : public TCustomListBox {
 public:
  TBarDropDownListBox(TComponent* owner, TBarCustomCombo* combo);

  TBarCustomCombo* Combo() const { return FCombo; }
  bool Capturing() const { return FCapturing; }
  void SetCapturing(bool value) { FCapturing = value; }
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void ReleaseAt(TPoint point);
  TBarCustomCombo* FCombo;
  bool FCapturing = false;
};

// Registers the edit and combo item kinds with their controls.
void InitBarWinControls();
