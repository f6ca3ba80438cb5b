// The common ground of the calculus tool dialogs.
#include "calculus/ToolDialog.h"

#include <algorithm>

#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Theme.h"

// Passes help context 0 and an empty help file name. x and y go by reference, so they come back as
// the dialog's last position.
int ToolMessageDlgPos(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int& x, int& y) {
  return ExtMessageDlgPosVar(msg, type, buttons, 0, x, y, std::string());
}

int ToolMessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
  return ExtMessageDlg(msg, type, buttons, 0);
}

void ToolWarning(const std::string& msg) {
  ToolMessageDlg(msg, mtWarning, {mbOK});
}

void TranslateToolForm(TComponent* form) {
  if (TTranslator* translator = Translator()) translator->TranslateComponent(form);
}

// A fixed dialog frame with only the system menu, centred on the screen.
TToolDialog::TToolDialog(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
}

// Decides whether the next Activate runs FormActivate. A showing requested by AddGraphFromDialog
// has FShowingAgain set, so it does not. The flag is reset at once, so the next ordinary showing
// runs FormActivate again.
void TToolDialog::DoShow() {
  FActivationDue = !FShowingAgain;
  FShowingAgain = false;
  TForm::DoShow();
}

// Activate also fires when the dialog regains focus, for example after a message box.
// FActivationDue is cleared on first use, so FormActivate runs once per showing.
void TToolDialog::Activate() {
  TForm::Activate();
  if (!FActivationDue) return;
  FActivationDue = false;
  FormActivate();
}

// Unlike Make, this sets only the label's position, not its bounds, leaving its size to the label
// itself. The dialog owns it while parent holds it.
TLabel* TToolDialog::MakeLabel(TWinControl* parent, const char* name, const std::string& caption, int left,
                               int top, TWinControl* focusControl) {
  auto* label = new TLabel(this);
  label->SetName(name);
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(caption);
  label->SetFocusControl(focusControl);
  return label;
}

TButton* TToolDialog::MakeButton(TWinControl* parent, const char* name, const std::string& caption, int left,
                                 int top, int modalResult, int width, int height) {
  auto* button = Make<TButton>(parent, name, left, top, width, height);
  button->SetCaption(caption);
  button->SetModalResult(modalResult);
  return button;
}

TCheckBox* TToolDialog::MakeCheckBox(TWinControl* parent, const char* name, const std::string& caption,
                                     int left, int top, int width) {
  auto* box = Make<TCheckBox>(parent, name, left, top, width, 17);
  box->SetCaption(caption);
  return box;
}

TRadioButton* TToolDialog::MakeRadioButton(TWinControl* parent, const char* name, const std::string& caption,
                                           int left, int top, int width) {
  auto* button = Make<TRadioButton>(parent, name, left, top, width, 17);
  button->SetCaption(caption);
  return button;
}

TGroupBox* TToolDialog::MakeGroupBox(TWinControl* parent, const char* name, const std::string& caption,
                                     int left, int top, int width, int height) {
  auto* box = Make<TGroupBox>(parent, name, left, top, width, height);
  box->SetCaption(caption);
  return box;
}

// Four rows start 20 pixels down, 26 apart (tops 20, 46, 72, 98). Each edit sits at left 200 with
// width 125, and its label sits 4 pixels lower at left 12, focusing that edit.
void TToolDialog::MakeScanParameters(TGroupBox* group, TEdit*& minX, TEdit*& maxX, TEdit*& steps,
                                     TEdit*& digits) {
  const struct {
    TEdit** Edit;
    const char* Name;
    const char* LabelName;
    const char* Caption;
  } rows[] = {
      {&minX, "MinXEdit", "MinXLabel", "Minimum of X"},
      {&maxX, "MaxXEdit", "MaxXLabel", "Maximum of X"},
      {&steps, "StepsNumEdit", "StepsNumLabel", "Number of steps"},
      {&digits, "DigitsNumEdit", "DigitsNumLabel", "Accuracy (decimal signs)"},
  };
  int top = 20;
  for (const auto& row : rows) {
    *row.Edit = Make<TEdit>(group, row.Name, 200, top, 125, 21);
    MakeLabel(group, row.LabelName, row.Caption, 12, top + 4, *row.Edit);
    top += 26;
  }
}

// The focus moves only when the field can take it, for example not while it is hidden.
void TToolDialog::ShowFault(const TInputFault& fault, TWinControl* field) {
  ToolWarning(fault.Message);
  if (field && field->CanFocus()) FocusControl(field);
}

// At the graph limit, a default record goes to the services' AddGraph and the dialog stays
// visible. The result is false.
bool TToolDialog::AddGraphFromDialog(TGraphRecord& record) {
  if (GraphLimitReached()) {
    TGraphRecord blank;
    if (TToolServices* services = ToolServices()) services->AddGraph(blank);
    return false;
  }
  // self is tested after AddGraphAndCheck, so the dialog is not touched if it was destroyed during
  // that call.
  TGuardedPtr<TToolDialog> self(this);
  Hide();
  const bool added = AddGraphAndCheck(record);
  if (!self) return added;
  if (added) {
    Close();
  } else {
    // Makes DoShow skip FormActivate, so the inputs and results shown before stay as they were.
    FShowingAgain = true;
    Show();
  }
  return added;
}

// The base Begin runs first. Then the bar is reset to 0, the partial results are refreshed, and
// the dialog is repainted.
void TDialogProgress::Begin() {
  TMainWindowProgress::Begin();
  if (FBar) FBar->SetPosition(0);
  if (FRefresh) FRefresh();
  if (FDialog) FDialog->Update();
}

// The dialog's own bar, refresh and repaint come before the base Progress.
void TDialogProgress::Progress(int percent) {
  if (FBar) FBar->SetPosition(percent);
  if (FRefresh) FRefresh();
  if (FDialog) FDialog->Update();
  TMainWindowProgress::Progress(percent);
}

// Two rows, the fixed header and one empty result row, until SetGridRows sets the real count.
void SetupResultGrid(TStringGrid* grid, int colCount, int rowHeight) {
  grid->SetColCount(colCount);
  grid->SetRowCount(2);
  grid->SetFixedCols(0);
  grid->SetFixedRows(1);
  grid->SetDefaultRowHeight(rowHeight);
  grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
  grid->SetScrollBars(ssVertical);
  grid->SetCol(0);
}

// Integer scaling truncates. A height of 21 at 144 pixels per inch becomes 21 * 144 / 96 = 31.
void ScaleGrid(TStringGrid* grid, int pixelsPerInch, std::initializer_list<int> narrowerColumns) {
  for (int row = 0; row < grid->RowCount(); ++row)
    grid->SetRowHeights(row, grid->RowHeights(row) * pixelsPerInch / 96);
  for (int col = 0; col < grid->ColCount(); ++col)
    grid->SetColWidths(col, grid->ColWidths(col) * pixelsPerInch / 96);
  if (pixelsPerInch > 96)
    for (const int col : narrowerColumns) grid->SetColWidths(col, grid->ColWidths(col) - 1);
}

// Sums each row's height plus the grid line width. When that exceeds the client height, the scroll
// bar width is subtracted, and the result never goes below 0.
int GridClientWidth(TStringGrid* grid) {
  int rowsHeight = 0;
  for (int row = 0; row < grid->RowCount(); ++row)
    rowsHeight += grid->RowHeights(row) + grid->GridLineWidth();
  const int bar = rowsHeight > grid->ClientHeight() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  return std::max(0, grid->ClientWidth() - bar);
}

void SetGridRows(TStringGrid* grid, const std::vector<std::vector<std::string>>& rows) {
  // At least two rows, so with no results a single blank row stays under the header. Row 1 is
  // cleared first for that case. Cells beyond ColCount are dropped.
  grid->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, 1, std::string());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t col = 0; col < rows[i].size() && static_cast<int>(col) < grid->ColCount(); ++col)
      grid->SetCells(static_cast<int>(col), static_cast<int>(i) + 1, rows[i][col]);
}
