// The page setup dialog: the printer, the paper, the orientation and the four page margins of the
// next print, kept by a non-visual component that shows the dialog. It works without any printer of
// the print system: the PDF file entry is always there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The options of the page setup, in their stored order.
enum TPageSetupFlag {
  poDefaultMinMargins,
  poDisableMargins,
  poMargins,
  poMinMargins,
  poDisableOrientation,
  poDisablePaper,
  poDisablePrinter,
  poHundredthsOfMillimeters,
  poThousandthsOfInches
};
using TPageSetupOptions = TOptionSet<TPageSetupFlag>;

// The flag of each option in the flag word.
std::uint32_t PageSetupFlag(TPageSetupFlag flag);

class TPageSetupDialog : public TCommonDialog {
 public:
  explicit TPageSetupDialog(TComponent* owner);

  // Options: of the pairs default/given minimum margins and millimetres/inches, the member just
  // added wins over its partner. Setting them rebuilds the flag word.
  TPageSetupOptions Options() const { return FOptions; }
  void SetOptions(TPageSetupOptions value);
  std::uint32_t Flags() const { return FFlags; }

  // Margins in the unit of the options (thousandths of an inch or hundredths of a millimetre). The
  // left margin takes only a value above its minimum, the others one not below theirs; a minimum
  // takes only a value not above its margin. Refused values are ignored.
  int MarginLeft() const { return FMargin[0]; }
  int MarginTop() const { return FMargin[1]; }
  int MarginRight() const { return FMargin[2]; }
  int MarginBottom() const { return FMargin[3]; }
  void SetMarginLeft(int value);
  void SetMarginTop(int value);
  void SetMarginRight(int value);
  void SetMarginBottom(int value);
  int MinMarginLeft() const { return FMinMargin[0]; }
  int MinMarginTop() const { return FMinMargin[1]; }
  int MinMarginRight() const { return FMinMargin[2]; }
  int MinMarginBottom() const { return FMinMargin[3]; }
  void SetMinMarginLeft(int value);
  void SetMinMarginTop(int value);
  void SetMinMarginRight(int value);
  void SetMinMarginBottom(int value);

  // The margins in thousandths of an inch, whatever the unit.
  int MarginInThousandthsOfInch(int side) const;

  // Shows the dialog modally; on OK the chosen printer, paper and orientation become the printer's
  // and the margins take the dialog's values. True on OK.
  bool Execute() override;

 private:
  bool Inches() const { return !FOptions.Contains(poHundredthsOfMillimeters); }

  TPageSetupOptions FOptions;
  std::uint32_t FFlags = 0;
  int FMargin[4] = {0, 0, 0, 0};
  int FMinMargin[4] = {0, 0, 0, 0};
};

// The dialog's form: what it shows and what the user chose.
class TPageSetupForm : public TForm {
 public:
  explicit TPageSetupForm(TComponent* owner);

  TGroupBox* PrinterGroupBox = nullptr;
  TLabel* PrinterLabel = nullptr;
  TComboBox* PrinterComboBox = nullptr;
  TGroupBox* PaperGroupBox = nullptr;
  TLabel* PaperLabel = nullptr;
  TComboBox* PaperComboBox = nullptr;
  TGroupBox* OrientationGroupBox = nullptr;
  TRadioButton* PortraitRadioButton = nullptr;
  TRadioButton* LandscapeRadioButton = nullptr;
  TGroupBox* MarginsGroupBox = nullptr;
  TLabel* MarginLabels[4] = {};
  TEdit* MarginEdits[4] = {};  // left, top, right, bottom
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;

  // What the form shows: the unit of the margins, the minimum margins (in that unit) and which
  // parts may be changed. Set before it is shown.
  bool Inches = true;
  int MinMargins[4] = {0, 0, 0, 0};
  // The margins, in the unit, shown in the edits and read back by OK.
  int Margins[4] = {0, 0, 0, 0};

  // Fills the controls from the printer and the fields.
  void Load(bool marginsEnabled, bool orientationEnabled, bool paperEnabled, bool printerEnabled);
  void FormShow(TObject* sender);
  void OKButtonClick(TObject* sender);

  // The chosen entries.
  int PrinterIndex() const { return PrinterComboBox->ItemIndex(); }
  std::string PaperName() const;
  bool Landscape() const { return LandscapeRadioButton->Checked(); }
};

// A margin as the dialog shows it: inches with up to 3 decimals, or millimetres with up to 2.
std::string MarginText(int value, bool inches);
// Reads a margin typed in inches or millimetres into thousandths of an inch or hundredths of a
// millimetre; false when it is not a number from 0 up to the limit (in the same unit).
bool ReadMargin(const std::string& text, bool inches, int limit, int& value);
