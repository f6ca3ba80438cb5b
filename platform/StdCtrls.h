// Standard controls: label, edit, memo, button, check box, radio button, group box, combo box, list
// box and scroll bar. Each windowed one wraps the nearest control of the toolkit inside its window
// and keeps the properties, events and messages the program uses; the label and the group box are
// drawn by us.
//
// Items of combo and list boxes are TStrings (with an object per item), kept by the control and
// shown by its window whenever it has one. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Controls.h"

class QWidget;

// Horizontal alignment of a control's text (taCenter, value 2, comes with the drawing layer).
using TAlignment = unsigned;
constexpr TAlignment taLeftJustify = 0;
constexpr TAlignment taRightJustify = 1;

enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };

enum TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

// What an owner-drawn item is in.
using TOwnerDrawState = unsigned;
constexpr TOwnerDrawState odSelected = 1;
constexpr TOwnerDrawState odGrayed = 2;
constexpr TOwnerDrawState odDisabled = 4;
constexpr TOwnerDrawState odChecked = 8;
constexpr TOwnerDrawState odFocused = 16;
constexpr TOwnerDrawState odDefault = 32;
constexpr TOwnerDrawState odComboBoxEdit = 64;  // the item shown in a combo box's own field

// Draws item index of a list in rect (on the control's Canvas, which is the item's surface).
using TDrawItemEvent =
    std::function<void(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state)>;
// Sets the height of item index of a variable list.
using TMeasureItemEvent = std::function<void(TWinControl* control, int index, int& height)>;

// True when the text's accelerator (the character after a single "&") is the character typed, in
// either case or on the other layout's same key (IsAcceleratorChar).
bool IsAccel(char32_t key, const std::string& caption);
// The text without its accelerator marks ("&Open" -> "Open", "&&" -> "&").
std::string StripHotkey(const std::string& caption);

// ---------------------------------------------------------------------------------------------
// Label

// A text drawn on its parent: aligned, optionally word-wrapped; with AutoSize it takes the size of
// its text. Its accelerator focuses FocusControl.
class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // Without it the parent's background shows through (the default).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value) { FFocusControl = value; }

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void FontChanged() override;

 private:
  unsigned DrawFormat() const;

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = true;
  bool FShowAccelChar = true;
  TGuardedPtr<TWinControl> FFocusControl;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

// ---------------------------------------------------------------------------------------------
// Edit and memo

// A one-line text field. MaxLength limits what the user types; text the program sets is kept whole.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  ~TCustomEdit() override;

  // 0: no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  // A character shown in place of each character typed (0: none).
  char32_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char32_t value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase value);
  // Selects all text when the field gets the focus.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  // The user changed the text since the program last set it (or set Modified).
  bool Modified() const;
  void SetModified(bool value);

  // Selection in characters (code points).
  int SelStart() const;
  void SetSelStart(int value);
  int SelLength() const;
  void SetSelLength(int value);
  std::string SelText() const;
  void SetSelText(const std::string& value);
  void SelectAll();
  void Clear() { SetText(""); }
  void ClearSelection() { SetSelText(""); }
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void Undo();

  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void WindowCreated() override;
  void DestroyWnd() override;
  const std::string& GetTextValue() const override;
  virtual void Change();
  // The toolkit's control of the field (a line edit here; the memo makes a text area).
  virtual QWidget* MakeNative();
  virtual void ApplyNative();
  virtual std::string NativeText() const;
  virtual void SetNativeText(const std::string& text);
  QWidget* Native() const;

 private:
  friend class TEditAccess;
  int FMaxLength = 0;
  bool FReadOnly = false;
  char32_t FPasswordChar = 0;
  TBorderStyle FBorderStyle = bsSingle;
  TAlignment FAlignment = taLeftJustify;
  TEditCharCase FCharCase = ecNormal;
  bool FAutoSelect = true;
  bool FModified = false;
  bool FSettingText = false;
  // The whole text is selected again when the form enters the field (the focus came by keys).
  bool FSelectOnEnter = false;
  mutable std::string FTextCache;
  int FSelStart = 0;
  int FSelLength = 0;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

// The lines of a memo, kept by the memo's window.
class TMemoStrings;

// A text area of several lines. Its Text uses CR LF between lines; Lines gives them one by one. Its
// MaxLength holds for what the user types, pastes or drops, a line break counting as one character.
class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* owner);
  ~TCustomMemo() override;

  TStrings& Lines();
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // Enter starts a new line (otherwise it goes to the form as a dialog key).
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value) { FWantTabs = value; }
  // The longest beginning of the text that the user could have entered under MaxLength, cut on a
  // character boundary and never inside a CR LF: the whole text when it fits or there is no limit.
  std::string_view FittingText(std::string_view text) const;

  void Dispatch(TMessage& message) override;

 protected:
  QWidget* MakeNative() override;
  void ApplyNative() override;
  std::string NativeText() const override;
  void SetNativeText(const std::string& text) override;

 private:
  std::unique_ptr<TMemoStrings> FLines;
  bool FSettingTextMemo = false;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

// ---------------------------------------------------------------------------------------------
// Buttons

// A push button. Clicking it sets its form's ModalResult to its own when that is not mrNone. Enter
// clicks the Default button (or the button with the focus), Esc the Cancel button.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }

  void Click() override;
  void Dispatch(TMessage& message) override;

 protected:
  void WindowCreated() override;

 private:
  bool FDefault = false;
  bool FCancel = false;
  int FModalResult = 0;
};

// A check box: a click toggles it (through the grayed state with AllowGrayed) and raises OnClick,
// as does setting Checked from the program.
class TCustomCheckBox : public TWinControl {
 public:
  explicit TCustomCheckBox(TComponent* owner);

  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value);
  // taRightJustify: the box on the left of the text (the default); taLeftJustify: on the right.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

  void Dispatch(TMessage& message) override;

 protected:
  void WindowCreated() override;
  void ActionChecked(bool value) override { SetChecked(value); }
  virtual void Toggle();

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
  bool FSetting = false;
};

class TCheckBox : public TCustomCheckBox {
 public:
  explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

// A radio button; checking one unchecks the radio buttons that share its parent.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* owner);

  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

  void Dispatch(TMessage& message) override;

 protected:
  void WindowCreated() override;
  void ActionChecked(bool value) override { SetChecked(value); }

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

// ---------------------------------------------------------------------------------------------
// Group box

// A frame with a caption that holds other controls; they are laid out inside the frame.
class TCustomGroupBox : public TCustomControl {
 public:
  explicit TCustomGroupBox(TComponent* owner);

 protected:
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;
  void FontChanged() override;
  void Dispatch(TMessage& message) override;
};

class TGroupBox : public TCustomGroupBox {
 public:
  explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};

// ---------------------------------------------------------------------------------------------
// Combo box and list box

// Items kept by a list control, shown by its window.
class TItemStrings;

enum TComboBoxStyle : std::uint8_t {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};

// A field with a list that drops down. Clearing the items keeps the text typed in the field.
class TCustomComboBox : public TWinControl {
 public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  TStrings& Items();
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int value);
  // The height of an owner-drawn item (csOwnerDrawFixed).
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  bool DroppedDown() const;
  void SetDroppedDown(bool value);

  TCanvas& Canvas();

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void Dispatch(TMessage& message) override;

  // What the item drawing of the toolkit's control calls (platform only).
  void DrawItemFor(int index, const TRect& rect, TOwnerDrawState state);
  int MeasureItemFor(int index);

 protected:
  void CreateParams(TCreateParams& params) override;
  void WindowCreated() override;
  void DestroyWnd() override;
  const std::string& GetTextValue() const override;
  virtual void Change();
  virtual void Select();
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);

 private:
  friend class TItemStrings;
  friend class TComboAccess;
  void ItemsChanged();
  void ApplyItems();

  std::unique_ptr<TItemStrings> FItems;
  TComboBoxStyle FStyle = csDropDown;
  int FItemIndex = -1;
  int FMaxLength = 0;
  int FDropDownCount = 8;
  int FItemHeight = 16;
  bool FSorted = false;
  bool FSettingText = false;
  // The field's whole text is selected again when the form enters the box (the focus came by keys).
  bool FSelectOnEnter = false;
  mutable std::string FTextCache;
  std::unique_ptr<TCanvasTarget> FItemSurface;
  std::unique_ptr<TCanvas> FCanvas;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

enum TListBoxStyle : std::uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// A list of items; one (or, with MultiSelect, several) can be selected.
class TCustomListBox : public TWinControl {
 public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  TStrings& Items();
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool Selected(int index) const;
  void SetSelected(int index, bool value);
  int SelCount() const;
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  // The first item shown.
  int TopIndex() const;
  void SetTopIndex(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  // The item at a client point (-1 when none; the nearest one when existing is false).
  int ItemAtPos(TPoint pos, bool existing) const;
  TRect ItemRect(int index) const;
  void Clear() { Items().Clear(); }

  TCanvas& Canvas();

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void Dispatch(TMessage& message) override;

  void DrawItemFor(int index, const TRect& rect, TOwnerDrawState state);
  int MeasureItemFor(int index);

 protected:
  void CreateParams(TCreateParams& params) override;
  void WindowCreated() override;
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  // The check boxes of a check list box (platform only).
  virtual bool HasChecks() const { return false; }
  // The user changed the check of an item.
  virtual void CheckChanged(int /*index*/) {}
  QWidget* List() const;
  TCheckBoxState ItemCheck(int index) const;
  void SetItemCheck(int index, TCheckBoxState value);
  bool ItemEnabledAt(int index) const;
  void SetItemEnabledAt(int index, bool value);

 private:
  friend class TItemStrings;
  friend class TListAccess;
  void ItemsChanged();
  void ApplyItems();

  std::unique_ptr<TItemStrings> FItems;
  TListBoxStyle FStyle = lbStandard;
  int FItemIndex = -1;
  bool FMultiSelect = false;
  std::vector<bool> FSelected;
  int FItemHeight = 16;
  bool FSorted = false;
  int FTopIndex = 0;
  TBorderStyle FBorderStyle = bsSingle;
  bool FApplying = false;
  std::unique_ptr<TCanvasTarget> FItemSurface;
  std::unique_ptr<TCanvas> FCanvas;
};

class TListBox : public TCustomListBox {
 public:
  explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

// ---------------------------------------------------------------------------------------------
// Scroll bar

enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

// Scroll codes of OnScroll and of WM_HSCROLL / WM_VSCROLL.
enum TScrollCode : std::uint8_t {
  scLineUp = 0,
  scLineDown = 1,
  scPageUp = 2,
  scPageDown = 3,
  scPosition = 4,
  scTrack = 5,
  scTop = 6,
  scBottom = 7,
  scEndScroll = 8
};
using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& scrollPos)>;

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* owner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind value);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  void SetMin(int value) { SetParams(FPosition, value, FMax); }
  void SetMax(int value) { SetParams(FPosition, FMin, value); }
  void SetPosition(int value) { SetParams(value, FMin, FMax); }
  void SetParams(int position, int min, int max);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int value);
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void WindowCreated() override;
  void Dispatch(TMessage& message) override;

 private:
  void Apply();
  void Scrolled(TScrollCode code, int position);

  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  int FPageSize = 0;
  bool FApplying = false;
};
