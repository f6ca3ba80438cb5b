// The label properties dialog.
#include "shell/AnnotationProps.h"

#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"

namespace {

constexpr int MaxLabelLength = 10000;

}  // namespace

TAnnotationPropsForm::TAnnotationPropsForm(TComponent* owner) : TPropsDialog(owner) {
  SetName("AnnotationPropsForm");
  SetCaption("Label Properties");
  SetClientSize(Scaled(321), Scaled(241));

  PropsGroupBox = MakeGroupBox(this, "PropsGroupBox", "Properties", 8, 4, 305, 196);
  TWinControl* group = PropsGroupBox;
  TextEdit = Make<TMemo>(group, "TextEdit", 10, 18, 285, 110);
  TextEdit->SetMaxLength(MaxLabelLength);
  TextEdit->SetScrollBars(ssBoth);
  TextEdit->SetWordWrap(false);
  TextEdit->SetTabOrder(0);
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

  if (TTranslator* translator = Translator()) translator->TranslateComponent(this);
}

void TAnnotationPropsForm::SetAnnotation(const TAnnotationRecord& record) {
  AnnotationRecord = record;
  TextEdit->SetText(record.Text);
  TransparencyCheckBox->SetChecked(record.Transparent != 0);
  // A colour outside the palette selects nothing and is kept unless the user picks one.
  ColorComboBox->SetItemIndex(ColorToColorIndex(record.BackgroundColor, -1));
  TransparencyCheckBoxClick(this);
}

void TAnnotationPropsForm::TransparencyCheckBoxClick(TObject* /*sender*/) {
  EnableControls({ColorComboBox, ColorLabel}, !TransparencyCheckBox->Checked());
}

void TAnnotationPropsForm::FontButtonClick(TObject* /*sender*/) {
  EditFontRecord(FontDialog, AnnotationRecord.Font);
}

void TAnnotationPropsForm::OKButtonClick(TObject* /*sender*/) {
  const std::string text = Trim(TextEdit->Text());
  if (text.empty()) {
    ShowFault(TranslateString("Empty text"), TextEdit);
    return;
  }
  AnnotationRecord.Text = text;
  AnnotationRecord.Transparent = TransparencyCheckBox->Checked() ? 1 : 0;
  AnnotationRecord.BackgroundColor =
      ColorIndexToColor(ColorComboBox->ItemIndex(), AnnotationRecord.BackgroundColor);
  SetModalResult(mrOk);
}

bool ExecuteAnnotationProps(const std::string& caption, TAnnotationRecord& record) {
  TAnnotationPropsForm* form = CreateForm<TAnnotationPropsForm>(Application);
  const TScopeExit freeForm([form]() noexcept { form->Free(); });
  if (!caption.empty()) form->SetCaption(TranslateString(caption));
  form->SetAnnotation(record);
  if (form->ShowModal() != mrOk) return false;
  record = form->AnnotationRecord;
  return true;
}
