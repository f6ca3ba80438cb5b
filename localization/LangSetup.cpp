// The language setup dialog and the main window's language menu, both over the "Languages" value.
#include "localization/LangSetup.h"

#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

namespace {

// Sizes of the dialog at 96 pixels per inch.
constexpr int kItemHeight = 16;
constexpr int kVisibleItems = 12;

// Integer arithmetic truncates: 16 becomes 24 at 144 pixels per inch and 20 at 120.
int Scaled(int value) {
  return value * Screen->PixelsPerInch() / 96;
}

// The buttons share one column at x 194 and are 84 x 25 unscaled pixels, unlike the list's item
// height.
TButton* MakeButton(TForm* form, const char* name, const char* caption, int top) {
  auto* button = new TButton(form);
  button->SetName(name);
  button->SetParent(form);
  button->SetCaption(caption);
  button->SetBounds(194, top, 84, 25);
  return button;
}

}  // namespace

// Trims, drops the extension and keeps what follows the last "/": "lang/Deutsch.cvl" gives
// "Deutsch". Only "/" separates folders here.
std::string LanguageDisplayName(std::string_view path) {
  std::string name = ChangeFileExt(Trim(path), "");
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name;
}

// "?" encloses each path and "!" marks the chosen one in the value OKButtonClick stores, so a path
// holding either character could not be stored.
bool IsStorableLanguagePath(std::string_view path) {
  return path.find_first_of("?!") == std::string_view::npos;
}

// Entry 0 is English and entry n is the nth stored language, followed by a separator and Setup.
// itemIndex is the marked entry, the last one if several are marked, or 0 when none is.
std::vector<std::string> LanguageMenuEntries(int& itemIndex) {
  std::vector<std::string> entries{"English"};
  itemIndex = 0;
  const int count = GetLanguageCount();
  for (int n = 1; n <= count; ++n) {
    bool selected = false;
    std::string path;
    GetLanguageEntry(n, selected, path);
    entries.push_back(LanguageDisplayName(path));
    if (selected) itemIndex = n;
  }
  entries.push_back("-");
  entries.push_back("Setup...");
  return entries;
}

void FillLanguageMenu() {
  TTranslatorServices* services = TranslatorServices();
  // Without translator services there is no menu to fill.
  if (!services) return;
  int itemIndex = 0;
  const std::vector<std::string> entries = LanguageMenuEntries(itemIndex);
  services->SetLanguageMenu(entries, itemIndex);
}

// ---------------------------------------------------------------------------------------------
// TLanguageForm

TLanguageForm::TLanguageForm(TComponent* owner) : TForm(owner) {
  SetTag(TagNotTranslated);
  SetCaption("Languages");
  SetHelpContext(221);
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientSize(286, 240);

  FileNameBar = new TStatusBar(this);
  FileNameBar->SetName("FileNameBar");
  FileNameBar->SetParent(this);
  FileNameBar->SetSimplePanel(true);
  FileNameBar->SetSizeGrip(false);

  // The list shows whole items only: its height is a number of items and the frame.
  const int itemHeight = Scaled(kItemHeight);
  LangListBox = new TListBox(this);
  LangListBox->SetName("LangListBox");
  LangListBox->SetParent(this);
  LangListBox->SetStyle(lbOwnerDrawFixed);
  LangListBox->SetItemHeight(itemHeight);
  // At 96 pixels per inch the list is 12 x 16 + 4 = 196 pixels high.
  LangListBox->SetBounds(8, 8, 177, kVisibleItems * itemHeight + 4);
  LangListBox->SetTabOrder(0);

  // The hidden list holds the full paths at the same indices as the visible names, and every
  // change to one list is made to the other.
  HiddenListBox = new TListBox(this);
  HiddenListBox->SetName("HiddenListBox");
  HiddenListBox->SetParent(this);
  HiddenListBox->SetVisible(false);

  // OK has no modal result of its own; OKButtonClick sets mrOk after storing the list.
  OKButton = MakeButton(this, "OKButton", "OK", 8);
  OKButton->SetDefault(true);
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 39);
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
  SelectButton = MakeButton(this, "SelectButton", "Select", 84);
  AddButton = MakeButton(this, "AddButton", "Add...", 115);
  DeleteButton = MakeButton(this, "DeleteButton", "Delete", 146);

  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetName("OpenDialog");
  OpenDialog->SetTitle("Add Language");
  OpenDialog->SetFilter("Curvella language files (*.cvl)|*.cvl|All files (*.*)|*.*");
  OpenDialog->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});

  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  LangListBox->OnDrawItem = [this](TWinControl* control, int index, const TRect& rect,
                                   TOwnerDrawState state) {
    LangListBoxDrawItem(control, index, rect, state);
  };
  LangListBox->OnClick = [this](TObject* sender) { LangListBoxClick(sender); };
  LangListBox->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    LangListBoxMouseUp(sender, button, shift, x, y);
  };
  LangListBox->OnDblClick = [this](TObject* sender) { LangListBoxDblClick(sender); };
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  SelectButton->OnClick = [this](TObject* sender) { SelectButtonClick(sender); };
  AddButton->OnClick = [this](TObject* sender) { AddButtonClick(sender); };
  DeleteButton->OnClick = [this](TObject* sender) { DeleteButtonClick(sender); };
}

void TLanguageForm::FillLists() {
  TStrings& names = LangListBox->Items();
  TStrings& paths = HiddenListBox->Items();
  // Both lists are rebuilt in the same order with English first, so index i names the same
  // language in both.
  names.Clear();
  paths.Clear();
  names.Add("English");
  paths.Add("English");
  Selected = -1;
  const int count = GetLanguageCount();
  for (int n = 1; n <= count; ++n) {
    bool marked = false;
    std::string path;
    GetLanguageEntry(n, marked, path);
    if (marked) Selected = n;
    paths.Add(path);
    names.Add(LanguageDisplayName(path));
  }
  // When no language is marked, English is the one in use.
  if (Selected == -1) Selected = 0;
  LangListBox->Invalidate();
}

void TLanguageForm::FormActivate(TObject* /*sender*/) {
  // Each activation rereads the stored list, so edits that were not confirmed with OK are dropped.
  // The cursor goes to English, and the click handler updates the Delete button and the path bar.
  FillLists();
  LangListBox->SetItemIndex(0);
  LangListBoxClick(LangListBox);
}

void TLanguageForm::LangListBoxDrawItem(TWinControl* /*control*/, int index, const TRect& rect,
                                        TOwnerDrawState /*state*/) {
  TCanvas& canvas = LangListBox->Canvas();
  canvas.FillRect(rect);
  TFontStyles style = canvas.Font().Style();
  // Bold marks the language in use (Selected), not the row under the cursor. The style is read
  // from the canvas, so bold is cleared explicitly for the other rows.
  if (index == Selected)
    style |= fsBold;
  else
    style &= static_cast<TFontStyles>(~fsBold);
  canvas.Font().SetStyle(style);
  canvas.TextOut(rect.Left + 2, rect.Top + 1, LangListBox->Items().Strings(index));
}

void TLanguageForm::LangListBoxClick(TObject* /*sender*/) {
  const int index = LangListBox->ItemIndex();
  // English cannot be deleted, so Delete is off on row 0. The bar shows the row's path only for an
  // index inside the list.
  DeleteButton->SetEnabled(index != 0);
  if (index >= 0 && index < HiddenListBox->Items().Count())
    FileNameBar->SetSimpleText(HiddenListBox->Items().Strings(index));
}

void TLanguageForm::LangListBoxMouseUp(TObject* /*sender*/, TMouseButton /*button*/, TShiftState shift, int x,
                                       int y) {
  // Kept for the double click, whose handler gets no position.
  FMousePos = TPoint{x, y};
  FMouseShift = shift;
}

void TLanguageForm::LangListBoxDblClick(TObject* sender) {
  // A double click below the last item does nothing.
  if (LangListBox->ItemAtPos(FMousePos, true) < 0) return;
  SelectButtonClick(sender);
}

void TLanguageForm::SelectButtonClick(TObject* /*sender*/) {
  // Only marks the row; nothing is stored until OK.
  Selected = LangListBox->ItemIndex();
  LangListBox->Invalidate();
}

void TLanguageForm::AddButtonClick(TObject* /*sender*/) {
  if (!OpenDialog->Execute()) return;
  const std::string path = OpenDialog->FileName();
  if (!IsStorableLanguagePath(path)) {
    ExtMessageDlg(
        Format(TranslateString(
                   "The language file cannot be added: its path must not contain \"?\" or \"!\".\r%s"),
               {path}),
        mtWarning, {mbOK}, 0);
    return;
  }
  // A path that is already listed is added again. The two lists stay in step.
  HiddenListBox->Items().Add(path);
  LangListBox->Items().Add(LanguageDisplayName(path));
}

void TLanguageForm::DeleteButtonClick(TObject* sender) {
  const int index = LangListBox->ItemIndex();
  if (index <= 0) return;  // English stays
  LangListBox->Items().Delete(index);
  HiddenListBox->Items().Delete(index);
  // Selected follows its row: deleting row 1 while row 3 is in use makes it 2, and deleting the
  // row in use falls back to English.
  if (index < Selected)
    --Selected;
  else if (index == Selected)
    Selected = 0;
  const int count = LangListBox->Items().Count();
  // The cursor stays at the same index, or moves to the new last row.
  LangListBox->SetItemIndex(index < count ? index : count - 1);
  LangListBoxClick(sender);
}

void TLanguageForm::OKButtonClick(TObject* /*sender*/) {
  std::string value;
  const TStrings& paths = HiddenListBox->Items();
  // English (row 0) is never stored. Paths English, a, b with Selected 2 give "?a?!?b?"; with
  // English in use, no "!" is written.
  for (int i = 1; i < paths.Count(); ++i) {
    if (i == Selected) value += '!';
    value += '?';
    value += paths.Strings(i);
    value += '?';
  }
  SetLanguages(value);
  SetModalResult(mrOk);
  ApplySelectedLanguage();
}
