// The graph properties dialog: one graph of any kind with its formulas or table, its style, and the
// options of its kind on a second page; its input checks and OK; and the editor of a table graph's
// points with its tools and undo ring.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calculus/GridTableCells.h"
#include "controls/StripBars.h"
#include "document/Records.h"
#include "document/ScaledComboBox.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"
#include "shell/PropsDialog.h"
#include "shell/sGrid.h"

// The table rows as text, X and Y of rows 1 to 2000 (index 0 is row 1).
using TTableTexts = std::array<std::pair<std::string, std::string>, TablePointCount>;

// Statistics of the numbers of one table column: what "Table Info" shows. Count is how many cells
// hold a number; Minimum, Maximum, Mean and SquareMean need one of them, StdDeviation two.
struct TColumnStatistics {
  int Count = 0;
  Extended Minimum = 0;
  Extended Maximum = 0;
  Extended Mean = 0;
  Extended SquareMean = 0;
  Extended StdDeviation = 0;
};
TColumnStatistics ColumnStatistics(const TTableTexts& texts, bool xColumn);

// The texts pasted into a table at a cell: the clipboard text (at most 150000 characters) is read
// line by line, each line a row from startRow on, its tab-separated values going to the columns
// from startCol on (1 X, 2 Y; further values are dropped). Each value becomes its number as the
// table shows it, or an empty cell when it is none. Lines end at CR LF, LF or CR; "," is a decimal
// point. Rows beyond the table are not read.
void PasteTableText(TTableTexts& texts, std::string_view text, int startCol, int startRow);

class TModifyTableForm;
class TFindForm;
class TReplaceForm;
class TCopyTableForm;

class TStdPropsForm : public TPropsDialog {
 public:
  explicit TStdPropsForm(TComponent* owner);
  ~TStdPropsForm() override;

  // The working record: the caller fills it before SetPropsInForm; OK writes the edited graph into it.
  TGraphRecord GraphRecord;
  // The formula typed so far, carried to the new kind when the kind changes.
  std::string FormulaText;
  // True while the wide table layout is shown.
  bool TableLayout = false;

  // Loads the record into every control (the callers pass GraphRecord itself).
  void SetPropsInForm(const TGraphRecord& record);
  // Resets the part of the record that belongs to its kind from the document's defaults of that kind
  // (CurrentDocProps): empty formulas, relation and form 0, an empty table.
  static void SetNewProps(TGraphRecord& record);
  // Focuses the first input of the kind: its formula (the X(t) formula of a parametric graph), or the
  // table's first cell.
  void FocusFormulaControl();
  // Switches between the narrow layout and the wide one of tables, keeping the dialog's centre.
  void SetTableLayout(bool wide);

  // ---- Handlers ----
  void GraphStyleComboBoxClick(TObject* sender);
  void EquationComboBoxChange(TObject* sender);
  void IntervalsCheckBoxXYClick(TObject* sender);
  void PlotCheckBoxXYClick(TObject* sender);
  void PlotCheckBoxATClick(TObject* sender);
  void IntervalsCheckBoxEqClick(TObject* sender);
  void IntervalsCheckBoxDFClick(TObject* sender);
  void SmoothingCheckBoxClick(TObject* sender);
  // Checks the input of the kind; when all is valid stores it into GraphRecord and closes with OK.
  void OKButtonClick(TObject* sender);

  // ---- Table editor ----
  // The cell texts of rows 1..2000.
  TTableTexts TableTexts() const;
  void SetTableTexts(const TTableTexts& texts);
  void DeleteTableRow();
  void InsertTableRow();
  void SwapTable();
  // Valid rows (both cells numbers) move up in their order; the others end empty.
  void PurgeTable();
  // Purges, then sorts the rows from row 1 down to the first empty X cell by their X or Y numbers.
  void SortTable(bool byX, bool ascending);
  // Pastes the clipboard's text at the current cell.
  void PasteTable();
  // Applies a formula of the variables x and y (modify) or of n and the other column (fill) to the
  // target column of rows first..last: each cell gets the result, or nothing when it cannot be had.
  void ModifyTable(const std::string& formula, bool modifyMode, bool xColumn, int first, int last);
  // The undo ring of grid snapshots: a change since the last record becomes an undo step.
  void RecordTableUndo();
  void UndoTable();
  void RedoTable();
  // Clears the ring and takes the grid as its reference (each showing of the dialog).
  void ResetTableUndo();

  // ---- Components ----
  TPageControl* PropsPageControl;
  TTabSheet* PropsTabSheet;
  TTabSheet* OtherPropsTabSheet;

  TComboBox* GraphStyleComboBox;
  TGroupBox* FormulaGroupBox;
  TLabel* FormulaYFromXLabel;
  TEdit* FormulaYFromXEdit;
  TLabel* FormulaXFromYLabel;
  TEdit* FormulaXFromYEdit;
  TLabel* FormulaPolarLabel;
  TEdit* FormulaPolarEdit;
  TLabel* FormulaParamXLabel;
  TEdit* FormulaParamXEdit;
  TLabel* FormulaParamYLabel;
  TEdit* FormulaParamYEdit;
  TEdit* FormulaEquationEdit;
  TLabel* EqualLabel;
  TComboBox* EquationComboBox;
  TLabel* EquationFLabel;
  TComboBox* DifFieldComboBox;
  TLabel* DifFieldLabel;
  TEdit* FormulaDifFieldEdit;
  TSGrid* NumTableGrid;

  TGroupBox* TableGroupBox;
  TStripButton* DeleteButton;
  TStripButton* InsertButton;
  TStripButton* SwapButton;
  TStripButton* SortButton;
  TStripButton* PurgeButton;
  TStripButton* FillButton;
  TStripButton* ModifyButton;
  TStripButton* InfoButton;
  TStripButton* UndoButton;
  TStripButton* RedoButton;
  TStripButton* CopyButton;
  TStripButton* CutButton;
  TStripButton* PasteButton;
  TStripButton* FindButton;
  TStripButton* ReplaceButton;
  TItemPopupMenu* SortMenu;

  TCheckBox* DrawGraphicCheckBox;
  TGroupBox* GraphGroupBox;
  TCheckBox* LinesCheckBox;
  TLabel* LineWidthLabel;
  TLineWidthComboBox* LineWidthComboBox;
  TLabel* LineStyleLabel;
  TLineComboBox* LineStyleComboBox;
  TCheckBox* PointsCheckBox;
  TLabel* PointWidthLabel;
  TPointWidthComboBox* PointWidthComboBox;
  TLabel* PointStyleLabel;
  TPointStyleComboBox* PointStyleComboBox;
  TLabel* ColorLabel;
  TColorComboBox* ColorComboBox;
  TLabel* BrushLabel;
  TBrushComboBox* BrushComboBox;
  TLabel* DescriptionLabel;
  TEdit* DescriptionEdit;

  // Kinds 0 and 1.
  TGroupBox* IntervalsGroupBoxXY;
  TCheckBox* IntervalsCheckBoxXY;
  TLabel* LabelXYMin;
  TEdit* MinXYEdit;
  TLabel* LabelXYMax;
  TEdit* MaxXYEdit;
  TGroupBox* PlotGroupBoxXY;
  TCheckBox* PlotCheckBoxXY;
  TLabel* StepsNumLabelXY;
  TEdit* StepsNumEditXY;
  TLabel* MaxGapLabelXY;
  TEdit* MaxGapEditXY;
  // Kinds 2 and 3.
  TGroupBox* IntervalGroupBoxAT;
  TLabel* LabelATMin;
  TEdit* MinATEdit;
  TLabel* PiLabelMin;
  TLabel* LabelATMax;
  TEdit* MaxATEdit;
  TLabel* PiLabelMax;
  TGroupBox* PlotGroupBoxAT;
  TCheckBox* PlotCheckBoxAT;
  TLabel* StepsNumLabelAT;
  TEdit* StepsNumEditAT;
  TLabel* MaxGapLabelAT;
  TEdit* MaxGapEditAT;
  // Kind 4.
  TGroupBox* IntervalsGroupBoxEq;
  TCheckBox* IntervalsCheckBoxEq;
  TLabel* MinXLabelEq;
  TEdit* MinXEditEq;
  TLabel* MaxXLabelEq;
  TEdit* MaxXEditEq;
  TLabel* MinYLabelEq;
  TEdit* MinYEditEq;
  TLabel* MaxYLabelEq;
  TEdit* MaxYEditEq;
  TGroupBox* PlotGroupBoxEq;
  TLabel* StepsNumXLabelEq;
  TEdit* StepsNumXEditEq;
  TLabel* StepsNumYLabelEq;
  TEdit* StepsNumYEditEq;
  TLabel* MaxGapLabelEq;
  TEdit* MaxGapEditEq;
  // Kind 5.
  TGroupBox* IntervalsGroupBoxDF;
  TCheckBox* IntervalsCheckBoxDF;
  TLabel* MinXLabelDF;
  TEdit* MinXEditDF;
  TLabel* MaxXLabelDF;
  TEdit* MaxXEditDF;
  TLabel* MinYLabelDF;
  TEdit* MinYEditDF;
  TLabel* MaxYLabelDF;
  TEdit* MaxYEditDF;
  TGroupBox* PlotGroupBoxDF;
  TLabel* StepsNumYLabelDF;
  TEdit* StepsNumYEditDF;
  TLabel* StepsNumXLabelDF;
  TEdit* StepsNumXEditDF;
  TLabel* LinesLengthLabelDF;
  TSpinEdit* LinesLengthEditDF;
  // Kind 6.
  TGroupBox* SortRadioGroup;
  TRadioButton* NoRadioButton;
  TRadioButton* XRadioButton;
  TRadioButton* YRadioButton;
  TGroupBox* SmoothingGroupBox;
  TCheckBox* SmoothingCheckBox;
  TLabel* QualityLabel;
  TComboBox* SmoothingComboBox;

  TButton* OKButton;
  TButton* CancelButton;
  TButton* HelpButton;

 protected:
  // Each showing starts a new table undo ring.
  void Activate() override;

 private:
  // Shows the kind's formula edits with the texts; the first edit gets firstFormula.
  void ShowFormulaControls(const TGraphRecord& record, const std::string& firstFormula);
  // Steps common to loading a record and changing the kind.
  void ShowRecord(const TGraphRecord& record, const std::string& firstFormula);
  // The second page's controls of the record's kind, chosen by the type of its settings block.
  void ShowKindOptions(const TGraphRecord& record);
  void ShowOptions(std::int32_t kind, const TFunctionSettings& settings);
  void ShowOptions(std::int32_t kind, const TCurveSettings& settings);
  void ShowOptions(std::int32_t kind, const TEquationSettings& settings);
  void ShowOptions(std::int32_t kind, const TDifFieldSettings& settings);
  void ShowOptions(std::int32_t kind, std::int32_t tableOptions);
  void ShowStyle(const TGraphRecord& record);
  void UpdateStyleControls();
  // The first formula edit of the kind (nullptr for a table).
  TEdit* FirstFormulaEdit(int kind) const;
  void FillTableGrid(const TGraphRecord& record);
  void ClearTableGrid();

  // The checks and stores of OK, in their order; false after a failure was shown.
  bool CheckFormulas();
  bool CheckTable();
  bool CheckAndStoreKindOptions();
  // The checks and stores of the second page, by the type of the kind's settings block.
  bool StoreOptions(std::int32_t kind, TFunctionSettings& settings);
  bool StoreOptions(std::int32_t kind, TCurveSettings& settings);
  bool StoreOptions(std::int32_t kind, TEquationSettings& settings);
  bool StoreOptions(std::int32_t kind, TDifFieldSettings& settings);
  bool StoreOptions(std::int32_t kind, std::int32_t& tableOptions);
  // Checks of one field; a failure is shown and its field focused.
  bool CheckNumber(TEdit* edit, const char* low, const char* high);
  bool CheckOrder(TEdit* minEdit, TEdit* maxEdit, const char* letter);
  bool CheckNatural(TEdit* edit, int limit, std::int32_t& value);
  bool CheckInteger(TWinControl* field, int low, int high, std::int32_t& value);
  void StoreStyle();
  void StoreFormulas();
  // A picker of the style group, placed at 96 pixels per inch and then scaled.
  template <class T>
  T* MakePicker(TWinControl* parent, const char* name, int left, int top, int width, int tabOrder) {
    auto* picker = Make<T>(parent, name, left, top, width, 22);
    picker->SetTabOrder(tabOrder);
    return picker;
  }

  // The table tools.
  void CreateTableTools();
  void ReleaseToolButton(TStripButton* button);
  void RunModifyDialog(bool modifyMode);
  void ShowTableInfo();
  void RunCopyDialog(bool cutMode);
  void RunFindDialog();
  void RunReplaceDialog();
  void UpdateTableButtons();
  void GridKeyDown(std::uint16_t& key, TShiftState shift);

  // The undo ring: slot 0 the reference (the grid as last recorded), slots 1 to 15 the ring.
  std::array<TTableTexts, 16> TableSnapshots;
  int UndoFirst = 0;
  int UndoCurrent = 0;
  int RedoNext = 0;
  int RedoLast = 0;
  bool TableUndoOn = true;
  // Exchanges the grid with a slot of the ring (each gets the other's texts).
  void ExchangeWithSlot(int slot);

  // The formula group's controls of each kind, by kind number (none for a table).
  struct TKindControls {
    std::array<TEdit*, 2> FormulaEdits{};  // in the order of the kind's formulas
    TComboBox* ChoiceBox = nullptr;        // its relation or orientation
    std::vector<TControl*> Shown;          // what the group shows for the kind
  };
  std::array<TKindControls, MaxGraphKind + 1> KindControls;

  // The dialogs of the table tools, made at their first use and kept for the next ones (they remember
  // what was typed); the table they edit is the grid.
  template <class T>
  T* TableDialog(T* programs, T*& own);
  TModifyTableForm* FModifyTableForm = nullptr;
  TFindForm* FFindForm = nullptr;
  TReplaceForm* FReplaceForm = nullptr;
  TCopyTableForm* FCopyTableForm = nullptr;
  TGridTableCells FTableCells;
};

// The dialog's one instance, made at program start and kept until the end.
extern TStdPropsForm* StdPropsForm;

// Runs the dialog (StdPropsForm, made now when the program has none yet) on the record: its
// "Properties" page first, the caption ("Add Graph" or "Graph Properties", translated), and the kind's
// first input focused (FocusFormulaControl), wherever the dialog's last use left the focus. True on
// OK, the record then holding the edited graph; on Cancel the record is left as it was. This is the
// road of the main window's Add Graph and graph properties commands.
bool ExecuteGraphDialog(TGraphRecord& record, const std::string& caption);
