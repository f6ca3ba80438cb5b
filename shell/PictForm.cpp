// The "Save As Picture" dialog and the ground it shares with the clipboard copy's dialog.
#include "shell/PictForm.h"

#include "calculus/InputChecks.h"
#include "document/NumberText.h"
#include "document/Options.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"

namespace {

// find_last_of stops at the last dot or slash, so a dot counts only inside the last path
// component: "plots.v2/graph" has none, "graph.bmp" and "graph." have one.
bool HasExtension(const std::string& fileName) {
  const std::size_t point = fileName.find_last_of("./");
  return point != std::string::npos && fileName[point] == '.';
}

}  // namespace

// Null until a dialog is made; the destructor clears it again, so it never keeps pointing at a
// destroyed dialog.
TBitmapPropsForm* BitmapPropsForm = nullptr;

const char* PictureExtension(bool bitmap) {
  return bitmap ? ".bmp" : ".emf";
}

// "graph" with bitmap becomes "graph.bmp", while "graph.emf" is kept as it is even when bitmap is
// chosen, since only a missing extension is added.
std::string WithPictureExtension(const std::string& fileName, bool bitmap) {
  return HasExtension(fileName) ? fileName : fileName + PictureExtension(bitmap);
}

// ---------------------------------------------------------------------------------------------
// TPictureOptionsForm

TPictureOptionsForm::TPictureOptionsForm(TComponent* owner, const std::string& sizeCaption, int buttonsTop)
    : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);

  // The size group sits at the top left (8, 8, 209 by 105) and the format group to its right at
  // 225 with the same height; the buttons' row is left to buttonsTop.
  SizeGroupBox = Make<TGroupBox>(this, "SizeGroupBox", 8, 8, 209, 105);
  SizeGroupBox->SetCaption(sizeCaption);
  WidthLabel = MakeLabel(SizeGroupBox, "WidthLabel", "Width (pixels)", 12, 22);
  WidthEdit = Make<TEdit>(SizeGroupBox, "WidthEdit", 112, 18, 85, 21);
  // Fifteen characters bound what the width, height and factor edits take before they are read as
  // numbers.
  WidthEdit->SetMaxLength(15);
  WidthLabel->SetFocusControl(WidthEdit);
  HeightLabel = MakeLabel(SizeGroupBox, "HeightLabel", "Height (pixels)", 12, 50);
  HeightEdit = Make<TEdit>(SizeGroupBox, "HeightEdit", 112, 46, 85, 21);
  HeightEdit->SetMaxLength(15);
  HeightLabel->SetFocusControl(HeightEdit);
  ResolCheckBox = Make<TCheckBox>(SizeGroupBox, "ResolCheckBox", 12, 77, 97, 17);
  ResolCheckBox->SetCaption("Scale factor");
  ResolEdit = Make<TEdit>(SizeGroupBox, "ResolEdit", 112, 74, 85, 21);
  ResolEdit->SetMaxLength(15);
  // The factor edit starts at 1 and disabled, matching the unchecked box; ResolCheckBoxClick and
  // LoadOptions keep that pairing.
  ResolEdit->SetText("1");
  ResolEdit->SetEnabled(false);

  FormatGroupBox = Make<TGroupBox>(this, "FormatGroupBox", 225, 8, 105, 105);
  FormatGroupBox->SetCaption("Picture Format");
  BMPRadioButton = Make<TRadioButton>(FormatGroupBox, "BMPRadioButton", 16, 28, 73, 17);
  BMPRadioButton->SetCaption("BMP");
  EMFRadioButton = Make<TRadioButton>(FormatGroupBox, "EMFRadioButton", 16, 60, 73, 17);
  EMFRadioButton->SetCaption("EMF");

  // OK gets no modal result, so clicking it never closes the form by itself; only OKButtonClick
  // does, after every check passes.
  OKButton = Make<TButton>(this, "OKButton", 174, buttonsTop, 75, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  CancelButton = Make<TButton>(this, "CancelButton", 255, buttonsTop, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
  // The client height leaves 8 pixels below the 25-pixel buttons: buttonsTop 170 gives a height of
  // 203.
  SetClientSize(338, buttonsTop + 33);

  ResolCheckBox->OnClick = [this](TObject* sender) { ResolCheckBoxClick(sender); };
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
}

// Unlike Make, only the position is set; the label's size is not given here.
TLabel* TPictureOptionsForm::MakeLabel(TWinControl* parent, const char* name, const std::string& caption,
                                       int left, int top) {
  auto* label = new TLabel(this);
  label->SetName(name);
  label->SetParent(parent);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  return label;
}

// With scaling off the edit shows 1 whatever factor is stored, so a stored factor reappears only
// while the box is checked.
void TPictureOptionsForm::LoadOptions(bool bitmapChosen) {
  const TProgramOptions& options = ProgramOptions;
  WidthEdit->SetText(IntToStr(options.PictureWidth));
  HeightEdit->SetText(IntToStr(options.PictureHeight));
  ResolCheckBox->SetChecked(options.Scale);
  ResolEdit->SetText(options.Scale ? FormatNumber(options.ScaleFactor) : "1");
  ResolEdit->SetEnabled(options.Scale);
  BMPRadioButton->SetChecked(bitmapChosen);
  EMFRadioButton->SetChecked(!bitmapChosen);
}

// Unchecking puts back 1, so an unchecked box always passes the factor check in OKButtonClick.
void TPictureOptionsForm::ResolCheckBoxClick(TObject* /*sender*/) {
  if (ResolCheckBox->Checked()) {
    ResolEdit->SetEnabled(true);
  } else {
    ResolEdit->SetEnabled(false);
    ResolEdit->SetText("1");
  }
}

// A text that is not an integer gives 0; OK refuses such text, so after OK this is the typed
// number.
int TPictureOptionsForm::PictureWidth() const {
  int value = 0;
  return ReadIntegerField(WidthEdit->Text(), value) ? value : 0;
}

int TPictureOptionsForm::PictureHeight() const {
  int value = 0;
  return ReadIntegerField(HeightEdit->Text(), value) ? value : 0;
}

// Width, then height, then factor are checked in that order; the first field out of range is
// refused and the handler returns, leaving the dialog open. Sizes must lie in 100..3000, the
// factor in 1..10.
void TPictureOptionsForm::OKButtonClick(TObject* /*sender*/) {
  for (TEdit* edit : {WidthEdit, HeightEdit}) {
    int value = 0;
    if (!ReadIntegerField(edit->Text(), value) || value < MinPictureSize || value > MaxPictureSize) {
      ExtRefuseField(IntegerRangeMessage(MinPictureSize, MaxPictureSize), edit);
      return;
    }
  }
  Extended factor = 0;
  if (!ReadNumberField(ResolEdit->Text(), factor) || factor < MinScaleFactor || factor > MaxScaleFactor) {
    ExtRefuseField(Format(TranslateString("This value must be a number\rfrom %s up to %s"),
                          {IntToStr(MinScaleFactor), IntToStr(MaxScaleFactor)}),
                   ResolEdit);
    return;
  }
  // Derived dialogs add their own checks here; the options are stored and the dialog closed only
  // when these also pass.
  if (!CheckMore()) return;
  StoreOptions();
  SetModalResult(mrOk);
}

void TPictureOptionsForm::StoreOptions() {
  TProgramOptions& options = ProgramOptions;
  options.PictureWidth = PictureWidth();
  options.PictureHeight = PictureHeight();
  options.Scale = ResolCheckBox->Checked();
  // The text was already accepted by ReadNumberField in OKButtonClick, so it is converted
  // directly.
  options.ScaleFactor = StrToNumber(ResolEdit->Text());
}

// ---------------------------------------------------------------------------------------------
// TBitmapPropsForm

TBitmapPropsForm::TBitmapPropsForm(TComponent* owner) : TPictureOptionsForm(owner, "Picture Size", 170) {
  SetName("BitmapPropsForm");
  SetCaption("Save As Picture");
  SetHelpContext(208);
  FileNameLabel = MakeLabel(this, "FileNameLabel", "File name:", 8, 121);
  FileNameEdit = Make<TEdit>(this, "FileNameEdit", 8, 138, 241, 21);
  FileNameLabel->SetFocusControl(FileNameEdit);
  BrowseButton = Make<TButton>(this, "BrowseButton", 255, 136, 75, 25);
  BrowseButton->SetCaption("Browse...");
  // Only a starting state: FormActivate sets the format from the stored options each time the
  // dialog comes up.
  BMPRadioButton->SetChecked(true);
  // The tab order: sizes, factor, file, format, buttons.
  int order = 0;
  for (TWinControl* control :
       {static_cast<TWinControl*>(SizeGroupBox), static_cast<TWinControl*>(FileNameEdit),
        static_cast<TWinControl*>(BrowseButton), static_cast<TWinControl*>(FormatGroupBox),
        static_cast<TWinControl*>(OKButton), static_cast<TWinControl*>(CancelButton)})
    control->SetTabOrder(order++);

  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  BMPRadioButton->OnClick = [this](TObject* sender) { BMPRadioButtonClick(sender); };
  EMFRadioButton->OnClick = [this](TObject* sender) { EMFRadioButtonClick(sender); };
  BrowseButton->OnClick = [this](TObject* sender) { BrowseButtonClick(sender); };
}

TBitmapPropsForm::~TBitmapPropsForm() {
  if (BitmapPropsForm == this) BitmapPropsForm = nullptr;
}

// Runs on every activation, so fields changed but not confirmed by OK are replaced by the stored
// options.
void TBitmapPropsForm::FormActivate(TObject* /*sender*/) {
  LoadOptions(ProgramOptions.SaveToBMP);
  // The file name takes the extension of the format the options chose.
  if (!FileNameEdit->Text().empty())
    FileNameEdit->SetText(ChangeFileExt(FileNameEdit->Text(), PictureExtension(BitmapChosen())));
}

// The click handler also checks Checked, so only the newly selected format renames the file:
// "graph.emf" becomes "graph.bmp". An empty name stays empty.
void TBitmapPropsForm::BMPRadioButtonClick(TObject* /*sender*/) {
  if (BMPRadioButton->Checked() && !FileNameEdit->Text().empty())
    FileNameEdit->SetText(ChangeFileExt(FileNameEdit->Text(), ".bmp"));
}

void TBitmapPropsForm::EMFRadioButtonClick(TObject* /*sender*/) {
  if (EMFRadioButton->Checked() && !FileNameEdit->Text().empty())
    FileNameEdit->SetText(ChangeFileExt(FileNameEdit->Text(), ".emf"));
}

// Without a save dialog, Browse does nothing. The name is cleared, and filter 1 (bitmap) or 2
// (metafile) is preselected from the current format; after OK the chosen filter picks the format,
// and any other index leaves it unchanged.
void TBitmapPropsForm::BrowseButtonClick(TObject* /*sender*/) {
  if (!BrowseDialog) return;
  BrowseDialog->SetFileName("");
  BrowseDialog->SetFilterIndex(BitmapChosen() ? 1 : 2);
  if (!BrowseDialog->Execute()) return;
  if (BrowseDialog->FilterIndex() == 1) BMPRadioButton->SetChecked(true);
  if (BrowseDialog->FilterIndex() == 2) EMFRadioButton->SetChecked(true);
  // The returned name gets the format's extension only when it has none.
  FileNameEdit->SetText(WithPictureExtension(BrowseDialog->FileName(), BitmapChosen()));
}

std::string TBitmapPropsForm::FileName() const {
  return WithPictureExtension(FileNameEdit->Text(), BitmapChosen());
}

// A blank name keeps the dialog open without a message, only moving the focus to the edit when it
// can take it.
bool TBitmapPropsForm::CheckMore() {
  if (Trim(FileNameEdit->Text()).empty()) {
    if (FileNameEdit->CanFocus()) FileNameEdit->SetFocus();
    return false;
  }
  // The question is asked for the file that will be written, its extension included.
  FileNameEdit->SetText(FileName());
  // Answering No keeps the dialog open so another name can be typed.
  if (platform::FileExists(FileName()) &&
      ExtMessageDlg("File already exists. Overwrite it?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
    return false;
  return true;
}

void TBitmapPropsForm::StoreOptions() {
  // The base stores the sizes and factor; the format is stored too, so the next activation starts
  // from it.
  TPictureOptionsForm::StoreOptions();
  ProgramOptions.SaveToBMP = BitmapChosen();
}
