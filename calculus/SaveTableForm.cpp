// The "Export Table" dialog.
#include "calculus/SaveTableForm.h"

#include <vector>

#include "calculus/TableFile.h"
#include "document/GraphManager.h"
#include "document/Options.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"

TSaveTableForm::TSaveTableForm(TComponent* owner) : TToolDialog(owner) {
  SetName("SaveTableForm");
  SetCaption("Export Table");
  SetHelpContext(1510);
  SetClientSize(385, 165);

  TableComboBox = Make<TComboBox>(this, "TableComboBox", 8, 8, 369, 21);
  TableComboBox->SetStyle(csDropDownList);
  FileNameEdit = Make<TEdit>(this, "FileNameEdit", 8, 40, 285, 21);
  BrowseButton = MakeButton(this, "BrowseButton", "Browse...", 302, 38);
  BrowseButton->OnClick = [this](TObject* sender) { BrowseButtonClick(sender); };
  SaveTableDialog = new TSaveDialog(this);
  SaveTableDialog->SetName("SaveTableDialog");
  SaveTableDialog->SetTitle("Save Table");
  SaveTableDialog->SetDefaultExt("txt");
  SaveTableDialog->SetFilter("Text files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*");
  // There is no overwrite prompt here, because OKButtonClick asks before replacing a file, whether
  // its name was typed or browsed.
  SaveTableDialog->SetOptions({ofHideReadOnly, ofPathMustExist, ofEnableSizing});

  GroupBox1 = MakeGroupBox(this, "GroupBox1", "Number Format", 8, 72, 369, 49);
  Form1RadioButton = MakeRadioButton(GroupBox1, "Form1RadioButton", "mEp", 12, 20, 80);
  Form1RadioButton->SetChecked(true);
  Form2RadioButton = MakeRadioButton(GroupBox1, "Form2RadioButton", "m*10^p", 100, 20, 90);
  DecimalComboBox = Make<TComboBox>(GroupBox1, "DecimalComboBox", 296, 16, 61, 21);
  DecimalComboBox->SetStyle(csDropDownList);
  DecimalComboBox->Items().Add("  .");
  DecimalComboBox->Items().Add("  ,");
  // Item 0 is the point and item 1 the comma; FormActivate and OKButtonClick rely on this order.
  DecimalComboBox->SetItemIndex(0);

  OKButton = MakeButton(this, "OKButton", "OK", 218, 132);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 302, 132, mrCancel);
  CancelButton->SetCancel(true);
}

void TSaveTableForm::FormActivate() {
  // A true DecimalSeparator option selects the point.
  DecimalComboBox->SetItemIndex(ProgramOptions.DecimalSeparator ? 0 : 1);
  const std::string caption = ToolServices() ? ToolServices()->ActiveChildCaption() : std::string();
  // The file name is the active document window's caption with its extension changed to .txt. It
  // is empty when there is no caption or no tool services.
  FileNameEdit->SetText(caption.empty() ? std::string() : ChangeFileExt(caption, ".txt"));
  const TGraphManager* manager = ActiveToolManager();
  TableComboBox->Items().Clear();
  // Entry i of the list stands for tables[i] in OKButtonClick, which calls TableGraphIndices again
  // and relies on the same order.
  for (const int index : TableGraphIndices(manager))
    TableComboBox->Items().Add(manager->GetGraph(index)->GetDescription());
  TableComboBox->SetItemIndex(
      TableComboBox->Items().Count() > 0 ? CurrentTableEntry(manager, CurrentGraphIndex()) : -1);
  OKButton->SetEnabled(TableComboBox->ItemIndex() >= 0);
}

void TSaveTableForm::BrowseButtonClick(TObject* /*sender*/) {
  // The save dialog opens on the name typed in the field.
  SaveTableDialog->SetFileName(FileNameEdit->Text());
  if (SaveTableDialog->Execute()) FileNameEdit->SetText(SaveTableDialog->FileName());
}

void TSaveTableForm::OKButtonClick(TObject* /*sender*/) {
  const TGraphManager* manager = ActiveToolManager();
  const std::vector<int> tables = TableGraphIndices(manager);
  const int entry = TableComboBox->ItemIndex();
  // With no valid entry the click does nothing, and the dialog stays open.
  if (entry < 0 || entry >= static_cast<int>(tables.size())) return;
  const std::string fileName = FileNameEdit->Text();
  // Any answer but Yes keeps the dialog open and leaves the file untouched.
  if (platform::FileExists(fileName) &&
      ToolMessageDlg("File already exists. Overwrite it?", mtConfirmation, {mbYes, mbNo}) != mrYes)
    return;
  Hide();
  const bool decimalPoint = DecimalComboBox->ItemIndex() == 0;
  // The separator choice is stored so the next activation preselects it.
  ProgramOptions.DecimalSeparator = decimalPoint;
  const TTableRows rows = manager->GetGraph(tables[entry])->Record().TablePoints;
  // The first radio button selects the scientific mEp form, and the comma is passed as the
  // opposite of decimalPoint.
  WriteTableFile(fileName, rows, Form1RadioButton->Checked(), !decimalPoint);
  Close();
}
