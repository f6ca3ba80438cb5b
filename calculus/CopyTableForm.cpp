// The "Copy Table" / "Cut Table" dialog of the numeric table.
#include "calculus/CopyTableForm.h"

#include "document/Options.h"
#include "localization/TransUnit.h"

// Starts with both columns checked, item 0 of the separator list chosen and All rows chosen; the
// Custom range defaults to rows 1 to 100.
TCopyTableForm::TCopyTableForm(TComponent* owner) : TToolDialog(owner) {
  SetName("CopyTableForm");
  SetCaption("Copy Table");
  SetHelpContext(1560);
  SetClientSize(321, 165);

  XYGroupBox = MakeGroupBox(this, "XYGroupBox", "Columns", 8, 8, 89, 65);
  XCheckBox = MakeCheckBox(XYGroupBox, "XCheckBox", "X", 12, 18, 60);
  XCheckBox->SetChecked(true);
  YCheckBox = MakeCheckBox(XYGroupBox, "YCheckBox", "Y", 12, 40, 60);
  YCheckBox->SetChecked(true);

  GroupBox1 = MakeGroupBox(this, "GroupBox1", "Options", 104, 8, 209, 65);
  DecimalComboBox = Make<TComboBox>(GroupBox1, "DecimalComboBox", 12, 24, 65, 21);
  DecimalComboBox->SetStyle(csDropDownList);
  // Item 0 is the point and item 1 the comma; FormActivate and OKButtonClick both rely on this
  // order to map ProgramOptions.DecimalSeparator true to index 0.
  DecimalComboBox->Items().Add("  .");
  DecimalComboBox->Items().Add("  ,");
  DecimalComboBox->SetItemIndex(0);

  GroupBox2 = MakeGroupBox(this, "GroupBox2", "Interval", 8, 80, 305, 45);
  AllRadioButton = MakeRadioButton(GroupBox2, "AllRadioButton", "All", 12, 18, 50);
  AllRadioButton->SetChecked(true);
  CustomRadioButton = MakeRadioButton(GroupBox2, "CustomRadioButton", "Custom:  from", 68, 18, 102);
  LeftEdit = Make<TEdit>(GroupBox2, "LeftEdit", 172, 16, 49, 21);
  LeftEdit->SetText("1");
  // Typing in either range edit switches the choice to Custom, so a typed range is used without a
  // separate click.
  LeftEdit->OnChange = [this](TObject* sender) { LeftEditChange(sender); };
  MakeLabel(GroupBox2, "ToLabel", "to", 228, 20, nullptr);
  RightEdit = Make<TEdit>(GroupBox2, "RightEdit", 248, 16, 49, 21);
  RightEdit->SetText("100");
  RightEdit->OnChange = [this](TObject* sender) { RightEditChange(sender); };

  OKButton = MakeButton(this, "OKButton", "OK", 154, 134);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 238, 134, mrCancel);
  CancelButton->SetCancel(true);
}

void TCopyTableForm::FormActivate() {
  SetCaption(TranslateString(CutMode ? "Cut Table" : "Copy Table"));
  DecimalComboBox->SetItemIndex(ProgramOptions.DecimalSeparator ? 0 : 1);
}

void TCopyTableForm::LeftEditChange(TObject* /*sender*/) {
  CustomRadioButton->SetChecked(true);
}

void TCopyTableForm::RightEditChange(TObject* /*sender*/) {
  CustomRadioButton->SetChecked(true);
}

void TCopyTableForm::OKButtonClick(TObject* /*sender*/) {
  const bool x = XCheckBox->Checked();
  const bool y = YCheckBox->Checked();
  if (!x && !y) {
    ShowFault(TInputFault{tfColumns, TranslateString("At least one column must be selected")}, XCheckBox);
    return;
  }
  // Both bounds start as the whole table; CheckTableRange reads the two edits into them. The edits
  // are checked even when All is chosen.
  int first = 1;
  int last = TableRowCount;
  if (TInputCheck fault = CheckTableRange(LeftEdit->Text(), RightEdit->Text(), first, last)) {
    // The fault's field decides which edit takes the focus: tfLeft goes to LeftEdit, any other
    // field to RightEdit.
    ShowFault(*fault, fault->Field == tfLeft ? LeftEdit : RightEdit);
    return;
  }
  // The dialog's result and the separator option are set before the null check on Table, so they
  // hold even when there is nothing to copy.
  SetModalResult(mrOk);
  const bool decimalPoint = DecimalComboBox->ItemIndex() == 0;
  ProgramOptions.DecimalSeparator = decimalPoint;
  if (!Table) return;
  // With All chosen, the range read from the edits is replaced by the full row count.
  if (AllRadioButton->Checked()) {
    first = 1;
    last = TableRowCount;
  }
  // The cells are cut only once the clipboard holds them: a refused copy loses nothing.
  if (CopyTextToClipboard(TableCopyText(*Table, first, last, x, y, decimalPoint)) && CutMode)
    ClearTableCells(*Table, first, last, x, y);
}
