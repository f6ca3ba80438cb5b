// The common ground of the shell's property dialogs.
#include "shell/PropsDialog.h"

#include "localization/ExtUnit.h"
#include "platform/ComCtrls.h"

// A fixed dialog frame with only the system menu among the border icons, placed at the centre of
// the screen.
TPropsDialog::TPropsDialog(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
}

int TPropsDialog::Scaled(int value) {
  // Multiplies before dividing, so the integer result is cut only once: at 96 pixels per inch a
  // value stays as it is, and at 120 pixels per inch 75 becomes 75 * 120 / 96 = 93.
  return value * Screen->PixelsPerInch() / 96;
}

TLabel* TPropsDialog::MakeLabel(TWinControl* parent, const char* name, const char* caption, int left,
                                int top) {
  // The zero size is a placeholder: with auto size on, the label takes the size of its caption.
  auto* label = Make<TLabel>(parent, name, left, top, 0, 0);
  label->SetAutoSize(true);
  label->SetCaption(caption);
  return label;
}

TLabel* TPropsDialog::MakeRightLabel(TWinControl* parent, const char* name, const char* caption, int left,
                                     int right, int top) {
  // Auto size stays off so the label keeps the box from left to right (for 72 and 125, a width of
  // 53 before scaling), and the right alignment ends the text at right.
  auto* label = Make<TLabel>(parent, name, left, top, right - left, 13);
  label->SetAutoSize(false);
  label->SetAlignment(taRightJustify);
  label->SetCaption(caption);
  return label;
}

TEdit* TPropsDialog::MakeEdit(TWinControl* parent, const char* name, int left, int top, int width,
                              int maxLength) {
  auto* edit = Make<TEdit>(parent, name, left, top, width, 21);
  edit->SetMaxLength(maxLength);
  return edit;
}

TCheckBox* TPropsDialog::MakeCheckBox(TWinControl* parent, const char* name, const char* caption, int left,
                                      int top, int width) {
  auto* box = Make<TCheckBox>(parent, name, left, top, width, 17);
  box->SetCaption(caption);
  return box;
}

TRadioButton* TPropsDialog::MakeRadioButton(TWinControl* parent, const char* name, const char* caption,
                                            int left, int top, int width) {
  auto* button = Make<TRadioButton>(parent, name, left, top, width, 17);
  button->SetCaption(caption);
  return button;
}

TGroupBox* TPropsDialog::MakeGroupBox(TWinControl* parent, const char* name, const char* caption, int left,
                                      int top, int width, int height) {
  auto* box = Make<TGroupBox>(parent, name, left, top, width, height);
  box->SetCaption(caption);
  return box;
}

TButton* TPropsDialog::MakeButton(TWinControl* parent, const char* name, const char* caption, int left,
                                  int top, int modalResult) {
  // Each button is 75 x 25 before scaling. A modal result of mrNone fits buttons whose click
  // handler sets the dialog's result itself.
  auto* button = Make<TButton>(parent, name, left, top, 75, 25);
  button->SetCaption(caption);
  button->SetModalResult(modalResult);
  return button;
}

void TPropsDialog::ShowFault(const std::string& message, TWinControl* field) {
  ExtMessageDlg(message, mtWarning, TMsgDlgButtons{mbOK}, 0);
  // Walks up the parents from the field and stops at the first tab sheet, so only the innermost
  // page holding the field is made active.
  for (TWinControl* parent = field; parent; parent = parent->Parent()) {
    if (auto* page = dynamic_cast<TTabSheet*>(parent)) {
      if (page->PageControl()) page->PageControl()->SetActivePage(page);
      break;
    }
  }
  // The field must not be null: it is used here even though the loop above accepts null.
  if (field->CanFocus()) FocusControl(field);
}

// Each control gets the same state; none of them may be null.
void EnableControls(std::initializer_list<TControl*> controls, bool enabled) {
  for (TControl* control : controls) control->SetEnabled(enabled);
}

void ShowControls(std::initializer_list<TControl*> controls, bool visible) {
  for (TControl* control : controls) control->SetVisible(visible);
}

bool EditFontRecord(TFontDialog* dialog, TFontRecord& font) {
  TFont& shown = dialog->Font();
  shown.SetColor(font.Color);
  shown.SetName(font.Name.Text());
  // Only the bold, italic, underline and strike-out bits of the stored style reach the dialog; any
  // other bits are dropped.
  shown.SetStyle(font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
  shown.SetSize(font.Size);
  // The record is read back below whatever Execute returns, so after Cancel it still holds the
  // dialog font's values.
  const bool chosen = dialog->Execute();
  font.Color = shown.Color();
  font.Name.SetText(shown.Name());
  font.Style = static_cast<Byte>(shown.Style());
  font.Size = shown.Size();
  return chosen;
}
