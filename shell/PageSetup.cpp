// The page setup dialog.
#include "shell/PageSetup.h"

#include <cmath>
#include <memory>

#include "calculus/InputChecks.h"
#include "document/NumberText.h"
#include "formula/Ipunit.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Printers.h"
#include "platform/SysUtils.h"

namespace {

// Names, captions and places of the margin edits: left, top, right, bottom.
struct TMarginPlace {
  const char* Name;
  const char* Caption;
  // Left and Top place the label, which sits 4 below Top. The edit sits 60 to the right of Left.
  int Left;
  int Top;
};
// Indexed by side, 0 to 3, in the order left, top, right, bottom. This is the same order as
// FMargin, FMinMargin and the form's Margins arrays.
constexpr TMarginPlace kMarginPlaces[4] = {
    {"LeftMarginEdit", "&Left:", 12, 22},
    {"TopMarginEdit", "&Top:", 180, 22},
    {"RightMarginEdit", "&Right:", 12, 50},
    {"BottomMarginEdit", "&Bottom:", 180, 50},
};

}  // namespace

// Maps each option to its own bit of the dialog's flag word. poDefaultMinMargins contributes no
// bit, and a value outside the switch also gives 0.
std::uint32_t PageSetupFlag(TPageSetupFlag flag) {
  switch (flag) {
    case poDefaultMinMargins:
      return 0;
    case poDisableMargins:
      return 0x10;
    case poMargins:
      return 0x2;
    case poMinMargins:
      return 0x1;
    case poDisableOrientation:
      return 0x100;
    case poDisablePaper:
      return 0x200;
    case poDisablePrinter:
      return 0x20;
    case poHundredthsOfMillimeters:
      return 0x8;
    case poThousandthsOfInches:
      return 0x4;
  }
  return 0;
}

std::string MarginText(int value, bool inches) {
  // Margins are stored as integers, in thousandths of an inch or hundredths of a millimetre. So
  // 1250 shows as 1.25 inches and 1234 as 12.34 millimetres.
  return FormatNumber(static_cast<Extended>(value) / (inches ? 1000 : 100));
}

bool ReadMargin(const std::string& text, bool inches, int limit, int& value) {
  Extended number = 0;
  if (!ReadNumberField(text, number)) return false;
  // The number is rounded to the stored unit, nearest value with ties to even. For example, 1.25
  // inches gives 1250.
  const Extended units = RoundHalfEven(number * (inches ? 1000 : 100));
  // Written as !(units >= 0) so that a NaN is refused along with negatives. A value above limit is
  // refused too. On any refusal, value is left unchanged.
  if (!(units >= 0) || units > limit) return false;
  value = static_cast<int>(units);
  return true;
}

// ---------------------------------------------------------------------------------------------
// TPageSetupDialog

TPageSetupDialog::TPageSetupDialog(TComponent* owner) : TCommonDialog(owner) {
  // Stored as they are: the flag word is built only when the options are set.
  FOptions = TPageSetupOptions{poDefaultMinMargins, poHundredthsOfMillimeters};
}

void TPageSetupDialog::SetOptions(TPageSetupOptions value) {
  // When a set turns on one option of an exclusive pair, the other is dropped, so the newly added
  // one wins. If both options of a pair are new, the first test excludes the second option and the
  // second test finds nothing to do. So, starting from neither unit, asking for both keeps
  // hundredths of millimetres.
  const TPageSetupOptions old = FOptions;
  if (value.Contains(poDefaultMinMargins) && !old.Contains(poDefaultMinMargins)) value.Exclude(poMinMargins);
  if (value.Contains(poMinMargins) && !old.Contains(poMinMargins)) value.Exclude(poDefaultMinMargins);
  if (value.Contains(poHundredthsOfMillimeters) && !old.Contains(poHundredthsOfMillimeters))
    value.Exclude(poThousandthsOfInches);
  if (value.Contains(poThousandthsOfInches) && !old.Contains(poThousandthsOfInches))
    value.Exclude(poHundredthsOfMillimeters);
  FOptions = value;
  FFlags = 0;
  // The flag word is rebuilt from scratch on each call. The loop walks the enum from
  // poDefaultMinMargins to poThousandthsOfInches, so it relies on the options lying in that range.
  for (int flag = poDefaultMinMargins; flag <= poThousandthsOfInches; ++flag)
    if (value.Contains(static_cast<TPageSetupFlag>(flag)))
      FFlags |= PageSetupFlag(static_cast<TPageSetupFlag>(flag));
}

void TPageSetupDialog::SetMarginLeft(int value) {
  // Each margin setter drops a value below that side's minimum, and each minimum setter drops a
  // value above that side's margin. Through these setters, the minimum never ends up above the
  // margin.
  if (value > FMinMargin[0]) FMargin[0] = value;
}

void TPageSetupDialog::SetMarginTop(int value) {
  if (value >= FMinMargin[1]) FMargin[1] = value;
}

void TPageSetupDialog::SetMarginRight(int value) {
  if (value >= FMinMargin[2]) FMargin[2] = value;
}

void TPageSetupDialog::SetMarginBottom(int value) {
  if (value >= FMinMargin[3]) FMargin[3] = value;
}

void TPageSetupDialog::SetMinMarginLeft(int value) {
  if (value <= FMargin[0]) FMinMargin[0] = value;
}

void TPageSetupDialog::SetMinMarginTop(int value) {
  if (value <= FMargin[1]) FMinMargin[1] = value;
}

void TPageSetupDialog::SetMinMarginRight(int value) {
  if (value <= FMargin[2]) FMinMargin[2] = value;
}

void TPageSetupDialog::SetMinMarginBottom(int value) {
  if (value <= FMargin[3]) FMinMargin[3] = value;
}

int TPageSetupDialog::MarginInThousandthsOfInch(int side) const {
  // side & 3 folds any index into 0 to 3, so 5 reads the top margin. Hundredths of a millimetre
  // become thousandths of an inch by ×10/25.4: 2540 (25.4 mm) gives 1000.
  const int value = FMargin[side & 3];
  return Inches() ? value : static_cast<int>(std::lround(value * 10.0 / 25.4));
}

bool TPageSetupDialog::Execute() {
  TPrinter& printer = *Printer();
  // Refreshed before Load reads the printer list and the current paper and orientation from it.
  printer.Refresh();
  // The custom deleter frees the form on every return, whether the dialog is cancelled or
  // accepted.
  std::unique_ptr<TPageSetupForm, void (*)(TPageSetupForm*)> form(CreateForm<TPageSetupForm>(nullptr),
                                                                  [](TPageSetupForm* f) { f->Free(); });
  // Translation comes before Load, whose own texts (the margins caption and the last printer
  // entry) are translated as they are set.
  if (Translator()) Translator()->TranslateComponent(form.get());
  form->Inches = Inches();
  const bool givenMinimum = FOptions.Contains(poMinMargins);
  for (int side = 0; side < 4; ++side) {
    form->Margins[side] = FMargin[side];
    // The default minimum is the printer's unprintable edge, which the canvas already leaves out.
    form->MinMargins[side] = givenMinimum ? FMinMargin[side] : 0;
  }
  form->Load(!FOptions.Contains(poDisableMargins), !FOptions.Contains(poDisableOrientation),
             !FOptions.Contains(poDisablePaper), !FOptions.Contains(poDisablePrinter));
  if (form->ShowModal() != mrOk) return false;
  // Printer, paper and orientation are taken from the form even when their sections were disabled.
  // Those sections then still hold their loaded values.
  printer.SetPrinterIndex(form->PrinterIndex());
  printer.SetPaperName(form->PaperName());
  printer.SetOrientation(form->Landscape() ? poLandscape : poPortrait);
  // Margins come back through the setters, so a value below the dialog's stored minimum is dropped
  // there and the old margin stays.
  SetMarginLeft(form->Margins[0]);
  SetMarginTop(form->Margins[1]);
  SetMarginRight(form->Margins[2]);
  SetMarginBottom(form->Margins[3]);
  return true;
}

// ---------------------------------------------------------------------------------------------
// TPageSetupForm

TPageSetupForm::TPageSetupForm(TComponent* owner) : TForm(owner) {
  SetName("PageSetupForm");
  SetCaption("Page Setup");
  SetBorderStyle(bsDialog);
  // Every control is made with the form as owner, so it is freed with the form. Its parent decides
  // where it shows.
  SetClientSize(360, 262);

  auto group = [this](const char* name, const char* caption, int left, int top, int width, int height) {
    auto* box = new TGroupBox(this);
    box->SetName(name);
    box->SetParent(this);
    box->SetCaption(caption);
    box->SetBounds(left, top, width, height);
    return box;
  };
  auto label = [this](TWinControl* parent, const char* name, const char* caption, int left, int top) {
    auto* result = new TLabel(this);
    result->SetName(name);
    result->SetParent(parent);
    result->SetCaption(caption);
    result->SetLeft(left);
    result->SetTop(top);
    return result;
  };
  auto combo = [this](TWinControl* parent, const char* name, int left, int top, int width) {
    auto* result = new TComboBox(this);
    result->SetName(name);
    result->SetParent(parent);
    result->SetStyle(csDropDownList);
    result->SetBounds(left, top, width, 21);
    return result;
  };

  PrinterGroupBox = group("PrinterGroupBox", "Printer", 8, 8, 344, 54);
  PrinterLabel = label(PrinterGroupBox, "PrinterLabel", "&Name:", 12, 24);
  PrinterComboBox = combo(PrinterGroupBox, "PrinterComboBox", 72, 20, 260);
  PrinterLabel->SetFocusControl(PrinterComboBox);

  PaperGroupBox = group("PaperGroupBox", "Paper", 8, 68, 196, 64);
  PaperLabel = label(PaperGroupBox, "PaperLabel", "&Size:", 12, 28);
  PaperComboBox = combo(PaperGroupBox, "PaperComboBox", 72, 24, 112);
  PaperLabel->SetFocusControl(PaperComboBox);

  OrientationGroupBox = group("OrientationGroupBox", "Orientation", 212, 68, 140, 64);
  PortraitRadioButton = new TRadioButton(this);
  PortraitRadioButton->SetName("PortraitRadioButton");
  PortraitRadioButton->SetParent(OrientationGroupBox);
  PortraitRadioButton->SetCaption("&Portrait");
  PortraitRadioButton->SetBounds(12, 18, 120, 17);
  LandscapeRadioButton = new TRadioButton(this);
  LandscapeRadioButton->SetName("LandscapeRadioButton");
  LandscapeRadioButton->SetParent(OrientationGroupBox);
  LandscapeRadioButton->SetCaption("L&andscape");
  LandscapeRadioButton->SetBounds(12, 38, 120, 17);

  // Load replaces this caption with the unit actually in use.
  MarginsGroupBox = group("MarginsGroupBox", "Margins (inches)", 8, 138, 344, 82);
  for (int side = 0; side < 4; ++side) {
    const TMarginPlace& place = kMarginPlaces[side];
    MarginLabels[side] = label(MarginsGroupBox, (std::string(place.Name) + "Label").c_str(), place.Caption,
                               place.Left, place.Top + 4);
    auto* edit = new TEdit(this);
    edit->SetName(place.Name);
    edit->SetParent(MarginsGroupBox);
    edit->SetMaxLength(15);
    edit->SetBounds(place.Left + 60, place.Top, 90, 21);
    MarginEdits[side] = edit;
    MarginLabels[side]->SetFocusControl(edit);
  }
  // Tab order: left, top, right, bottom.
  for (int side = 0; side < 4; ++side) MarginEdits[side]->SetTabOrder(side);

  OKButton = new TButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption("OK");
  // The OK button has no modal result of its own. OKButtonClick closes the form only after every
  // margin passes, while Cancel closes at once with mrCancel.
  OKButton->SetDefault(true);
  OKButton->SetBounds(196, 229, 75, 25);
  CancelButton = new TButton(this);
  CancelButton->SetName("CancelButton");
  CancelButton->SetParent(this);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
  CancelButton->SetBounds(277, 229, 75, 25);

  OnShow = [this](TObject* sender) { FormShow(sender); };
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
}

void TPageSetupForm::Load(bool marginsEnabled, bool orientationEnabled, bool paperEnabled,
                          bool printerEnabled) {
  const TPrinter& printer = *Printer();
  PrinterComboBox->Items().Clear();
  const std::vector<std::string>& printers = printer.Printers();
  for (std::size_t i = 0; i < printers.size(); ++i)
    PrinterComboBox->Items().Add(i + 1 == printers.size() ? TranslateString(TPrinter::PdfFileName)
                                                          : printers[i]);
  PrinterComboBox->SetItemIndex(printer.PrinterIndex());
  PaperComboBox->Items().Clear();
  const std::vector<std::string> papers = TPrinter::PaperNames();
  for (const std::string& paper : papers) PaperComboBox->Items().Add(paper);
  // The paper whose name equals the printer's current paper is selected. If none matches, no index
  // is set here.
  for (std::size_t i = 0; i < papers.size(); ++i)
    if (papers[i] == printer.PaperName()) PaperComboBox->SetItemIndex(static_cast<int>(i));
  PortraitRadioButton->SetChecked(printer.Orientation() == poPortrait);
  LandscapeRadioButton->SetChecked(printer.Orientation() == poLandscape);
  MarginsGroupBox->SetCaption(TranslateString(Inches ? "Margins (inches)" : "Margins (millimeters)"));
  for (int side = 0; side < 4; ++side) {
    MarginEdits[side]->SetText(MarginText(Margins[side], Inches));
    MarginEdits[side]->SetEnabled(marginsEnabled);
    MarginLabels[side]->SetEnabled(marginsEnabled);
  }
  PortraitRadioButton->SetEnabled(orientationEnabled);
  LandscapeRadioButton->SetEnabled(orientationEnabled);
  PaperComboBox->SetEnabled(paperEnabled);
  PrinterComboBox->SetEnabled(printerEnabled);
}

void TPageSetupForm::FormShow(TObject* /*sender*/) {
  // Centred across, a third of the free height above it.
  SetLeft((Screen->Width() - Width()) / 2);
  // For example, a 1080-pixel-high screen and a 300-pixel form put the top at 260.
  SetTop((Screen->Height() - Height()) / 3);
}

std::string TPageSetupForm::PaperName() const {
  const int index = PaperComboBox->ItemIndex();
  const std::vector<std::string> papers = TPrinter::PaperNames();
  // An index outside the list's range, as when nothing is selected, gives the name A4.
  return index >= 0 && index < static_cast<int>(papers.size()) ? papers[static_cast<std::size_t>(index)]
                                                               : "A4";
}

void TPageSetupForm::OKButtonClick(TObject* /*sender*/) {
  // The paper's sides in the margins' unit.
  TSize paper = TPrinter::PaperSize(PaperName(), Landscape() ? poLandscape : poPortrait);
  // Paper sides arrive in thousandths of an inch. Multiplying by 2.54 turns them into hundredths
  // of a millimetre, so 1000 becomes 2540.
  if (!Inches)
    paper =
        TSize{static_cast<int>(std::lround(paper.cx * 2.54)), static_cast<int>(std::lround(paper.cy * 2.54))};
  int read[4] = {};
  for (int side = 0; side < 4; ++side) {
    // A disabled edit is not read, and its side keeps the margin the form was loaded with.
    if (!MarginEdits[side]->Enabled()) {
      read[side] = Margins[side];
      continue;
    }
    // Left and right (the even sides) are bounded by the paper's width, top and bottom by its
    // height.
    const int limit = side % 2 == 0 ? paper.cx : paper.cy;
    // A refusal states the allowed range, from the side's minimum to the paper side. It hands that
    // edit to ExtRefuseField and returns, leaving the form open and Margins unchanged.
    if (!ReadMargin(MarginEdits[side]->Text(), Inches, limit, read[side]) || read[side] < MinMargins[side]) {
      ExtRefuseField(Format(TranslateString("This value must be a number\rfrom %s up to %s"),
                            {MarginText(MinMargins[side], Inches), MarginText(limit, Inches)}),
                     MarginEdits[side]);
      return;
    }
  }
  // Each side can fit alone while the pair does not. For example, width 8500 with left 4300 and
  // right 4200 sums to 8500 and is refused. The left edit is named when the width fails, otherwise
  // the top edit.
  if (read[0] + read[2] >= paper.cx || read[1] + read[3] >= paper.cy) {
    ExtRefuseField(TranslateString("The margins leave no room on the paper"),
                   MarginEdits[read[0] + read[2] >= paper.cx ? 0 : 1]);
    return;
  }
  // Margins are written only after all four sides pass, so a refused entry leaves every margin
  // unchanged.
  for (int side = 0; side < 4; ++side) Margins[side] = read[side];
  SetModalResult(mrOk);
}
