// The label properties dialog.
#include "shell/AnnotationProps.h"

#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"

namespace {

// The note on a longer text names this number.
constexpr int MaxLabelLength = 10000;

}  // namespace

TAnnotationPropsForm::TAnnotationPropsForm(TComponent* owner) : TPropsDialog(owner) {
  SetName("AnnotationPropsForm");
  SetCaption("Label Properties");
  SetClientSize(Scaled(321), Scaled(241));

  PropsGroupBox = MakeGroupBox(this, "PropsGroupBox", "Properties", 8, 4, 305, 196);
  TWinControl* group = PropsGroupBox;
  TextEdit = Make<TMemo>(group, "TextEdit", 10, 18, 285, 110);
  // Typing is capped at MaxLabelLength, the 10,000 the note names.
  TextEdit->SetMaxLength(MaxLabelLength);
  TextEdit->SetScrollBars(ssBoth);
  TextEdit->SetWordWrap(false);
  TextEdit->SetTabOrder(0);
  // Escape is taken from the memo by zeroing key and cancels the dialog directly.
  TextEdit->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) {
      key = 0;
      SetModalResult(mrCancel);
    }
  };
  ColorLabel = MakeLabel(group, "ColorLabel", "Background color", 10, 140);
  ColorComboBox = new TColorComboBox(this);
  ColorComboBox->SetName("ColorComboBox");
  ColorComboBox->SetParent(group);
  ColorComboBox->SetBounds(Scaled(10), Scaled(156), Scaled(125), Scaled(22));
  ColorComboBox->SetDropDownCount(16);
  ColorComboBox->SetTabOrder(1);
  TransparencyCheckBox = MakeCheckBox(group, "TransparencyCheckBox", "Transparent", 150, 159, 100);
  TransparencyCheckBox->OnClick = [this](TObject* sender) { TransparencyCheckBoxClick(sender); };
  FontButton = MakeButton(group, "FontButton", "Font...", 220, 136);
  FontButton->OnClick = [this](TObject* sender) { FontButtonClick(sender); };
  FontDialog = new TFontDialog(this);
  FontDialog->SetName("FontDialog");
  FontDialog->SetOptions(TFontDialogOptions{fdEffects, fdForceFontExist});

  OKButton = MakeButton(this, "OKButton", "OK", 157, 208);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 238, 208, mrCancel);
  CancelButton->SetCancel(true);
  // Zero height at first: with word wrap and AutoSize the caption sets the height, which
  // ShowLongTextNote uses to place the buttons.
  LongTextLabel = Make<TLabel>(this, "LongTextLabel", 8, 206, 305, 0);
  LongTextLabel->SetWordWrap(true);
  LongTextLabel->SetAutoSize(true);
  LongTextLabel->SetCaption(
      "This label's text is too long to edit here: only its first 10,000 characters are shown. OK keeps "
      "the whole text unless you change them.");
  LongTextLabel->SetVisible(false);

  // Translation runs last so every caption set above is covered.
  if (TTranslator* translator = Translator()) translator->TranslateComponent(this);
}

void TAnnotationPropsForm::SetAnnotation(const TAnnotationRecord& record) {
  // The copy overload forwards to the move one, so both take one path.
  SetAnnotation(TAnnotationRecord(record));
}

void TAnnotationPropsForm::SetAnnotation(TAnnotationRecord&& record) {
  AnnotationRecord = std::move(record);
  const std::string& text = AnnotationRecord.Text;
  // The box never gets more than it holds: a text of megabytes would take seconds to lay out, and
  // every blink of the caret would draw its whole line again.
  const std::string_view shown = TextEdit->FittingText(text);
  TextEdit->SetText(std::string(shown));
  // FShownPart is what the box reads back after a cut, and empty when the whole text fit;
  // OKButtonClick uses it to tell an untouched cut text from an edit.
  const bool cut = shown.size() < text.size();
  FShownPart = cut ? TextEdit->Text() : std::string();
  ShowLongTextNote(cut);
  TransparencyCheckBox->SetChecked(AnnotationRecord.Transparent != 0);
  // A colour outside the palette selects nothing and is kept unless the user picks one.
  ColorComboBox->SetItemIndex(ColorToColorIndex(AnnotationRecord.BackgroundColor, -1));
  // Called directly so the colour controls' enabled state matches the loaded Transparent flag.
  TransparencyCheckBoxClick(this);
}

void TAnnotationPropsForm::TransparencyCheckBoxClick(TObject* /*sender*/) {
  EnableControls({ColorComboBox, ColorLabel}, !TransparencyCheckBox->Checked());
}

void TAnnotationPropsForm::FontButtonClick(TObject* /*sender*/) {
  EditFontRecord(FontDialog, AnnotationRecord.Font);
}

void TAnnotationPropsForm::ShowLongTextNote(bool shown) {
  LongTextLabel->SetVisible(shown);
  // With the note shown the buttons go 8 scaled pixels below it, else back to 208; e.g. at scale 1
  // a note at 206 that wraps to 30 pixels puts them at 244 and the client height at 277.
  const int buttonsTop = shown ? LongTextLabel->Top() + LongTextLabel->Height() + Scaled(8) : Scaled(208);
  OKButton->SetTop(buttonsTop);
  CancelButton->SetTop(buttonsTop);
  SetClientHeight(buttonsTop + Scaled(33));
}

void TAnnotationPropsForm::OKButtonClick(TObject* /*sender*/) {
  const std::string typed = TextEdit->Text();
  // A cut text left as shown keeps the whole stored text; any other text is trimmed, and one that
  // is empty after trimming is refused with the dialog left open.
  if (FShownPart.empty() || typed != FShownPart) {
    const std::string text = Trim(typed);
    if (text.empty()) {
      ShowFault(TranslateString("Empty text"), TextEdit);
      return;
    }
    AnnotationRecord.Text = text;
  }
  AnnotationRecord.Transparent = TransparencyCheckBox->Checked() ? 1 : 0;
  AnnotationRecord.BackgroundColor =
      ColorIndexToColor(ColorComboBox->ItemIndex(), AnnotationRecord.BackgroundColor);
  SetModalResult(mrOk);
}

bool ExecuteAnnotationProps(const std::string& caption, TAnnotationRecord& record) {
  TAnnotationPropsForm* form = CreateForm<TAnnotationPropsForm>(Application);
  // The form is freed on every way out, exceptions included.
  const TScopeExit freeForm([form]() noexcept { form->Free(); });
  if (!caption.empty()) form->SetCaption(TranslateString(caption));
  // The text goes into the form and back, never copied: a label's text may hold megabytes. On Cancel
  // the rest of the caller's record was never touched.
  std::string text;
  text.swap(record.Text);
  TAnnotationRecord working = record;
  working.Text.swap(text);
  bool ok = false;
  // Declared after freeForm, so it runs first and reads the form before it is freed; on OK the
  // whole edited record is moved back, otherwise only the text, leaving the rest of the caller's
  // record as it was.
  const TScopeExit giveBack([&]() noexcept {
    if (ok)
      record = std::move(form->AnnotationRecord);
    else
      record.Text = std::move(form->AnnotationRecord.Text);
  });
  form->SetAnnotation(std::move(working));
  ok = form->ShowModal() == mrOk;
  return ok;
}
