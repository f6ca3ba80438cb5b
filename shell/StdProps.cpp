// The graph properties dialog.
#include "shell/StdProps.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "calculus/CopyTableForm.h"
#include "calculus/FindForm.h"
#include "calculus/InputChecks.h"
#include "calculus/ModifyTableForm.h"
#include "calculus/ReplaceForm.h"
#include "calculus/TableFile.h"
#include "calculus/TableInfoForm.h"
#include "document/GraphKinds.h"
#include "document/HelpTopics.h"
#include "document/NumberText.h"
#include "document/Utilities.h"
#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"
#include "platform/Theme.h"
#include "shell/ProgramStart.h"

// The one shared instance that ExecuteGraphDialog creates on first use and reuses afterwards; the
// destructor clears it again.
TStdPropsForm* StdPropsForm = nullptr;

namespace {

// The longest text the description edit accepts.
constexpr int MaxCommentLength = 150;
// The grid has one row per table point, below its one header row.
constexpr int GridRows = TablePointCount;

// The wide layout of tables adds this much to the dialog (96 pixels per inch).
constexpr int WideExtraWidth = 256;
// The height the whole dialog gains in the wide layout; the page control gains one pixel less
// (WideExtraPageHeight).
constexpr int WideExtraHeight = 84;
// Also the distance the OK, Cancel and Help buttons move down, and, halved, the distance the
// dialog's top moves up.
constexpr int WideExtraPageHeight = 83;
// The height the table grid gains: at 96 dpi its 76 pixels become 331.
constexpr int WideExtraGridHeight = 255;
// The distance the graph check box, the style group and the description move down in the wide
// layout. With it, the style group's top of 124 becomes 191, just below the table tools group,
// which ends at 8 + 173 = 181.
constexpr int WideStyleDrop = 67;

// Real values shown in the edits use the program's number notation, so that StrToNumber can read
// them back on OK.
std::string NumberText(Extended value) {
  return FormatNumber(value);
}

// Whole-number counts (steps, gaps, series) appear in their edits in plain decimal form.
std::string IntegerText(std::int32_t value) {
  return IntToStr(value);
}

// The label text of a kind's formula number `formula`, taken from the shared kind table; for
// example formula 1 of gkParam labels the second parametric edit.
const char* FormulaCaption(std::int32_t kind, int formula) {
  return GraphKindRow(kind).Formulas[static_cast<std::size_t>(formula)].Caption;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TStdPropsForm::TStdPropsForm(TComponent* owner) : TPropsDialog(owner), FTableCells(nullptr) {
  // The name is also the key under which the translator finds this form's texts.
  SetName("StdPropsForm");
  SetCaption("Graph Properties");
  // Sizes are given at 96 pixels per inch and scaled to the screen.
  SetClientSize(Scaled(283), Scaled(401));
  // The dialog starts in the narrow layout.
  SetWidth(Scaled(291));

  // Two pages: the formula, style and description on the first; the per-kind options on the
  // second.
  PropsPageControl = Make<TPageControl>(this, "PropsPageControl", 7, 7, 269, 352);
  PropsTabSheet = new TTabSheet(this);
  PropsTabSheet->SetName("PropsTabSheet");
  PropsTabSheet->SetPageControl(PropsPageControl);
  PropsTabSheet->SetCaption("Properties");
  OtherPropsTabSheet = new TTabSheet(this);
  OtherPropsTabSheet->SetName("OtherPropsTabSheet");
  OtherPropsTabSheet->SetPageControl(PropsPageControl);
  OtherPropsTabSheet->SetCaption("Add'l Properties");
  // Creation starts on the first page; ExecuteGraphDialog also switches back to it before each
  // showing.
  PropsPageControl->SetActivePage(PropsTabSheet);

  TWinControl* page = PropsTabSheet;
  // The kind list. Its item index is used as the graph kind number everywhere in this form, so the
  // items must be added in kind order.
  GraphStyleComboBox = Make<TComboBox>(page, "GraphStyleComboBox", 8, 8, 245, 21);
  GraphStyleComboBox->SetStyle(csDropDownList);
  GraphStyleComboBox->SetDropDownCount(7);
  GraphStyleComboBox->OnClick = [this](TObject* sender) { GraphStyleComboBoxClick(sender); };

  // The formulas of every kind share one group; only the current kind's controls are shown.
  FormulaGroupBox = MakeGroupBox(page, "FormulaGroupBox", "", 8, 36, 245, 76);
  // The single-formula edits of kinds 0 to 2 all share one spot, because only one kind's controls
  // are visible at a time.
  TWinControl* formulas = FormulaGroupBox;
  FormulaYFromXLabel = MakeLabel(formulas, "FormulaYFromXLabel", FormulaCaption(gkYFromX, 0), 8, 31);
  FormulaYFromXEdit = MakeEdit(formulas, "FormulaYFromXEdit", 48, 27, 185, MaxFormulaLength);
  FormulaXFromYLabel = MakeLabel(formulas, "FormulaXFromYLabel", FormulaCaption(gkXFromY, 0), 8, 31);
  FormulaXFromYEdit = MakeEdit(formulas, "FormulaXFromYEdit", 48, 27, 185, MaxFormulaLength);
  FormulaPolarLabel = MakeLabel(formulas, "FormulaPolarLabel", FormulaCaption(gkPolar, 0), 8, 31);
  FormulaPolarEdit = MakeEdit(formulas, "FormulaPolarEdit", 48, 27, 185, MaxFormulaLength);
  // The parametric kind has two formulas, so its two rows sit above and below the spot used by the
  // single-formula kinds.
  FormulaParamXLabel = MakeLabel(formulas, "FormulaParamXLabel", FormulaCaption(gkParam, 0), 8, 19);
  FormulaParamXEdit = MakeEdit(formulas, "FormulaParamXEdit", 48, 15, 185, MaxFormulaLength);
  FormulaParamYLabel = MakeLabel(formulas, "FormulaParamYLabel", FormulaCaption(gkParam, 1), 8, 47);
  FormulaParamYEdit = MakeEdit(formulas, "FormulaParamYEdit", 48, 43, 185, MaxFormulaLength);
  // An equation reads "f(x,y)" followed by its relation; the formula of f is typed below.
  EquationFLabel = MakeLabel(formulas, "EquationFLabel", FormulaCaption(gkEquation, 0), 8, 19);
  // The relation picker sits at the right of the formula edit, after the "=" label; its OnChange
  // redoes the style controls, since an inequality is drawn with shading instead of lines.
  EquationComboBox = Make<TComboBox>(formulas, "EquationComboBox", 184, 43, 49, 21);
  EquationComboBox->SetStyle(csDropDownList);
  EquationComboBox->OnChange = [this](TObject* sender) { EquationComboBoxChange(sender); };
  FormulaEquationEdit = MakeEdit(formulas, "FormulaEquationEdit", 8, 43, 168, MaxFormulaLength);
  EqualLabel = MakeLabel(formulas, "EqualLabel", "=", 176, 47);
  // A field shows its choice picker first, then "=", then the formula.
  DifFieldComboBox = Make<TComboBox>(formulas, "DifFieldComboBox", 8, 27, 57, 21);
  DifFieldComboBox->SetStyle(csDropDownList);
  DifFieldLabel = MakeLabel(formulas, "DifFieldLabel", "=", 70, 31);
  FormulaDifFieldEdit = MakeEdit(formulas, "FormulaDifFieldEdit", 80, 27, 153, MaxFormulaLength);
  // The caret that FocusFormulaControl places after the formula stays there when the edit gets the
  // focus: the formula edits do not select their text on entry.
  for (TEdit* edit : {FormulaYFromXEdit, FormulaXFromYEdit, FormulaPolarEdit, FormulaParamXEdit,
                      FormulaParamYEdit, FormulaEquationEdit, FormulaDifFieldEdit})
    edit->SetAutoSelect(false);

  // The grid takes the same place as the formula group; ShowRecord makes only one of them visible,
  // according to the kind.
  NumTableGrid = Make<TSGrid>(page, "NumTableGrid", 8, 36, 245, 76);
  // The adapter over the grid's cells that the copy, find and replace dialogs work through (each
  // gets its address).
  FTableCells = TGridTableCells(NumTableGrid);
  NumTableGrid->SetTabStop(true);

  // Placed at the left edge of the extra width that the wide layout adds, so it is hidden in the
  // narrow layout and shown beside the taller grid in the wide one.
  TableGroupBox = MakeGroupBox(page, "TableGroupBox", "Data Manipulation", 8 + WideExtraWidth, 8, 245, 173);
  TableGroupBox->SetVisible(false);

  // The check box lies over the frame of the style group, just above its top edge, and
  // BringToFront keeps it in front so that it acts as the group's caption.
  DrawGraphicCheckBox = MakeCheckBox(page, "DrawGraphicCheckBox", "Graph", 16, 119, 64);
  GraphGroupBox = MakeGroupBox(page, "GraphGroupBox", "", 8, 124, 245, 150);
  DrawGraphicCheckBox->BringToFront();
  TWinControl* style = GraphGroupBox;
  // The brush picker uses the same spot as the line pickers. UpdateStyleControls shows the brush
  // picker only for inequalities and the line and point controls only otherwise.
  LinesCheckBox = MakeCheckBox(style, "LinesCheckBox", "Lines", 8, 22, 64);
  LineWidthLabel = MakeRightLabel(style, "LineWidthLabel", "Width", 72, 125, 24);
  LineWidthComboBox = MakePicker<TLineWidthComboBox>(style, "LineWidthComboBox", 129, 20, 103, 1);
  LineStyleLabel = MakeRightLabel(style, "LineStyleLabel", "Style", 72, 125, 52);
  // The line-style picker sits under the width picker, at its left.
  LineStyleComboBox = MakePicker<TLineComboBox>(style, "LineStyleComboBox", 129, 48, 103, 2);
  PointsCheckBox = MakeCheckBox(style, "PointsCheckBox", "Points", 8, 84, 52);
  PointWidthLabel = MakeRightLabel(style, "PointWidthLabel", "Size", 60, 100, 86);
  PointWidthComboBox = MakePicker<TPointWidthComboBox>(style, "PointWidthComboBox", 104, 82, 39, 5);
  PointStyleLabel = MakeRightLabel(style, "PointStyleLabel", "Style", 146, 189, 86);
  PointStyleComboBox = MakePicker<TPointStyleComboBox>(style, "PointStyleComboBox", 193, 82, 39, 6);
  ColorLabel = MakeLabel(style, "ColorLabel", "Color", 8, 118);
  ColorComboBox = MakePicker<TColorComboBox>(style, "ColorComboBox", 40, 114, 109, 7);
  ColorComboBox->SetDropDownCount(16);
  BrushLabel = MakeRightLabel(style, "BrushLabel", "Style of shading", 8, 100, 24);
  BrushComboBox = MakePicker<TBrushComboBox>(style, "BrushComboBox", 104, 20, 103, 4);
  // Tab order puts the lines switch first and the points switch before the point pickers.
  LinesCheckBox->SetTabOrder(0);
  PointsCheckBox->SetTabOrder(3);

  // The description is stored in the record's Comment on OK.
  DescriptionLabel = MakeLabel(page, "DescriptionLabel", "Description", 8, 280);
  DescriptionEdit = MakeEdit(page, "DescriptionEdit", 8, 295, 245, MaxCommentLength);

  // The second page: one set of controls per kind.
  page = OtherPropsTabSheet;
  // Kinds 0 and 1.
  IntervalsGroupBoxXY = MakeGroupBox(page, "IntervalsGroupBoxXY", "", 8, 8, 245, 84);
  // As with the graph check box, this check box is placed over the group's top edge to serve as
  // its caption; when it is checked the graph has its own interval, and when it is clear the view
  // bounds are used.
  IntervalsCheckBoxXY = MakeCheckBox(page, "IntervalsCheckBoxXY", "Interval", 16, 7, 72);
  LabelXYMin = MakeLabel(IntervalsGroupBoxXY, "LabelXYMin", "Minimum of X", 12, 28);
  MinXYEdit = MakeEdit(IntervalsGroupBoxXY, "MinXYEdit", 124, 24, 109);
  LabelXYMax = MakeLabel(IntervalsGroupBoxXY, "LabelXYMax", "Maximum of X", 12, 56);
  MaxXYEdit = MakeEdit(IntervalsGroupBoxXY, "MaxXYEdit", 124, 52, 109);
  PlotGroupBoxXY = MakeGroupBox(page, "PlotGroupBoxXY", "", 8, 104, 245, 84);
  PlotCheckBoxXY = MakeCheckBox(page, "PlotCheckBoxXY", "Plot Parameters", 16, 103, 112);
  StepsNumLabelXY = MakeLabel(PlotGroupBoxXY, "StepsNumLabelXY", "Number of steps", 12, 28);
  StepsNumEditXY = MakeEdit(PlotGroupBoxXY, "StepsNumEditXY", 124, 24, 109);
  MaxGapLabelXY = MakeLabel(PlotGroupBoxXY, "MaxGapLabelXY", "Maximum gap", 12, 56);
  MaxGapEditXY = MakeEdit(PlotGroupBoxXY, "MaxGapEditXY", 124, 52, 109);
  // The click handlers are also called directly by ShowOptions, so that the enabled state follows
  // the loaded settings.
  IntervalsCheckBoxXY->OnClick = [this](TObject* sender) { IntervalsCheckBoxXYClick(sender); };
  PlotCheckBoxXY->OnClick = [this](TObject* sender) { PlotCheckBoxXYClick(sender); };
  // Kinds 2 and 3.
  IntervalGroupBoxAT = MakeGroupBox(page, "IntervalGroupBoxAT", "Interval", 8, 8, 245, 84);
  LabelATMin = MakeLabel(IntervalGroupBoxAT, "LabelATMin", "Minimum of A", 12, 28);
  // These edits are narrower than on the other pages so that a "Pi" label fits after them for
  // polar graphs.
  MinATEdit = MakeEdit(IntervalGroupBoxAT, "MinATEdit", 124, 24, 80);
  PiLabelMin = MakeLabel(IntervalGroupBoxAT, "PiLabelMin", "Pi", 210, 28);
  LabelATMax = MakeLabel(IntervalGroupBoxAT, "LabelATMax", "Maximum of A", 12, 56);
  MaxATEdit = MakeEdit(IntervalGroupBoxAT, "MaxATEdit", 124, 52, 80);
  PiLabelMax = MakeLabel(IntervalGroupBoxAT, "PiLabelMax", "Pi", 210, 56);
  PlotGroupBoxAT = MakeGroupBox(page, "PlotGroupBoxAT", "", 8, 104, 245, 84);
  PlotCheckBoxAT = MakeCheckBox(page, "PlotCheckBoxAT", "Plot Parameters", 16, 103, 112);
  StepsNumLabelAT = MakeLabel(PlotGroupBoxAT, "StepsNumLabelAT", "Number of steps", 12, 28);
  StepsNumEditAT = MakeEdit(PlotGroupBoxAT, "StepsNumEditAT", 124, 24, 109);
  MaxGapLabelAT = MakeLabel(PlotGroupBoxAT, "MaxGapLabelAT", "Maximum gap", 12, 56);
  MaxGapEditAT = MakeEdit(PlotGroupBoxAT, "MaxGapEditAT", 124, 52, 109);
  PlotCheckBoxAT->OnClick = [this](TObject* sender) { PlotCheckBoxATClick(sender); };
  // Kind 4.
  IntervalsGroupBoxEq = MakeGroupBox(page, "IntervalsGroupBoxEq", "", 8, 8, 245, 140);
  IntervalsCheckBoxEq = MakeCheckBox(page, "IntervalsCheckBoxEq", "Intervals", 16, 7, 72);
  MinXLabelEq = MakeLabel(IntervalsGroupBoxEq, "MinXLabelEq", "Minimum of X", 12, 28);
  MinXEditEq = MakeEdit(IntervalsGroupBoxEq, "MinXEditEq", 124, 24, 109);
  MaxXLabelEq = MakeLabel(IntervalsGroupBoxEq, "MaxXLabelEq", "Maximum of X", 12, 56);
  MaxXEditEq = MakeEdit(IntervalsGroupBoxEq, "MaxXEditEq", 124, 52, 109);
  MinYLabelEq = MakeLabel(IntervalsGroupBoxEq, "MinYLabelEq", "Minimum of Y", 12, 84);
  MinYEditEq = MakeEdit(IntervalsGroupBoxEq, "MinYEditEq", 124, 80, 109);
  MaxYLabelEq = MakeLabel(IntervalsGroupBoxEq, "MaxYLabelEq", "Maximum of Y", 12, 112);
  MaxYEditEq = MakeEdit(IntervalsGroupBoxEq, "MaxYEditEq", 124, 108, 109);
  // Equations have no switch for plot parameters: their grid counts and gap are always their own.
  PlotGroupBoxEq = MakeGroupBox(page, "PlotGroupBoxEq", "Plot Parameters", 8, 158, 245, 112);
  StepsNumXLabelEq = MakeLabel(PlotGroupBoxEq, "StepsNumXLabelEq", "Number of steps on hor.", 12, 28);
  StepsNumXEditEq = MakeEdit(PlotGroupBoxEq, "StepsNumXEditEq", 160, 24, 73);
  StepsNumYLabelEq = MakeLabel(PlotGroupBoxEq, "StepsNumYLabelEq", "Number of steps on vert.", 12, 56);
  StepsNumYEditEq = MakeEdit(PlotGroupBoxEq, "StepsNumYEditEq", 160, 52, 73);
  MaxGapLabelEq = MakeLabel(PlotGroupBoxEq, "MaxGapLabelEq", "Maximum gap", 12, 84);
  MaxGapEditEq = MakeEdit(PlotGroupBoxEq, "MaxGapEditEq", 160, 80, 73);
  IntervalsCheckBoxEq->OnClick = [this](TObject* sender) { IntervalsCheckBoxEqClick(sender); };
  // Kind 5: the first row edits the horizontal series, the second the vertical ones.
  IntervalsGroupBoxDF = MakeGroupBox(page, "IntervalsGroupBoxDF", "", 8, 8, 245, 140);
  IntervalsCheckBoxDF = MakeCheckBox(page, "IntervalsCheckBoxDF", "Intervals", 16, 7, 72);
  MinXLabelDF = MakeLabel(IntervalsGroupBoxDF, "MinXLabelDF", "Minimum of X", 12, 28);
  MinXEditDF = MakeEdit(IntervalsGroupBoxDF, "MinXEditDF", 124, 24, 109);
  MaxXLabelDF = MakeLabel(IntervalsGroupBoxDF, "MaxXLabelDF", "Maximum of X", 12, 56);
  MaxXEditDF = MakeEdit(IntervalsGroupBoxDF, "MaxXEditDF", 124, 52, 109);
  MinYLabelDF = MakeLabel(IntervalsGroupBoxDF, "MinYLabelDF", "Minimum of Y", 12, 84);
  MinYEditDF = MakeEdit(IntervalsGroupBoxDF, "MinYEditDF", 124, 80, 109);
  MaxYLabelDF = MakeLabel(IntervalsGroupBoxDF, "MaxYLabelDF", "Maximum of Y", 12, 112);
  MaxYEditDF = MakeEdit(IntervalsGroupBoxDF, "MaxYEditDF", 124, 108, 109);
  // The first edit of the plot group sets the horizontal series (stored in Rows), the second the
  // vertical ones (Columns).
  PlotGroupBoxDF = MakeGroupBox(page, "PlotGroupBoxDF", "Plot Parameters", 8, 158, 245, 112);
  StepsNumYLabelDF = MakeLabel(PlotGroupBoxDF, "StepsNumYLabelDF", "Number of hor. series", 12, 28);
  StepsNumYEditDF = MakeEdit(PlotGroupBoxDF, "StepsNumYEditDF", 160, 24, 73);
  StepsNumXLabelDF = MakeLabel(PlotGroupBoxDF, "StepsNumXLabelDF", "Number of vert. series", 12, 56);
  StepsNumXEditDF = MakeEdit(PlotGroupBoxDF, "StepsNumXEditDF", 160, 52, 73);
  LinesLengthLabelDF = MakeLabel(PlotGroupBoxDF, "LinesLengthLabelDF", "Line length", 12, 84);
  // The spin edit's range of 4 to 100 matches the check that StoreOptions makes on OK, and 5 is
  // its value until a record is loaded.
  LinesLengthEditDF = Make<TSpinEdit>(PlotGroupBoxDF, "LinesLengthEditDF", 160, 80, 73, 22);
  LinesLengthEditDF->SetMinValue(4);
  LinesLengthEditDF->SetMaxValue(100);
  LinesLengthEditDF->SetValue(5);
  // The spin edit keeps Enter and Esc from the form: they act on the dialog here.
  LinesLengthEditDF->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
    if (key == VK_RETURN) {
      key = 0;
      // Enter goes through the full OK path, checks included, so a bad field keeps the dialog
      // open.
      OKButtonClick(this);
    } else if (key == VK_ESCAPE) {
      key = 0;
      SetModalResult(mrCancel);
    }
  };
  IntervalsCheckBoxDF->OnClick = [this](TObject* sender) { IntervalsCheckBoxDFClick(sender); };
  // Kind 6.
  SortRadioGroup = MakeGroupBox(page, "SortRadioGroup", "Type of Sorting ", 8, 8, 245, 92);
  NoRadioButton = MakeRadioButton(SortRadioGroup, "NoRadioButton", "None", 12, 20, 120);
  XRadioButton = MakeRadioButton(SortRadioGroup, "XRadioButton", "On X", 12, 43, 120);
  YRadioButton = MakeRadioButton(SortRadioGroup, "YRadioButton", "On Y", 12, 66, 120);
  SmoothingGroupBox = MakeGroupBox(page, "SmoothingGroupBox", "Smoothing", 8, 108, 245, 84);
  SmoothingCheckBox = MakeCheckBox(SmoothingGroupBox, "SmoothingCheckBox", "Smoothing", 12, 22, 160);
  QualityLabel = MakeLabel(SmoothingGroupBox, "QualityLabel", "Curve quality", 12, 54);
  SmoothingComboBox = Make<TComboBox>(SmoothingGroupBox, "SmoothingComboBox", 124, 50, 109, 21);
  SmoothingComboBox->SetStyle(csDropDownList);
  SmoothingCheckBox->OnClick = [this](TObject* sender) { SmoothingCheckBoxClick(sender); };

  // OK does not close by itself: OKButtonClick sets the modal result only after every check
  // passes.
  OKButton = MakeButton(this, "OKButton", "OK", 39, 367);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  // Cancel closes with mrCancel, and ExecuteGraphDialog then leaves the caller's record untouched.
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 120, 367, mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = MakeButton(this, "HelpButton", "&Help", 201, 367);
  HelpButton->OnClick = [](TObject*) { ShowHelpTopic(HelpTopicGraphProperties); };

  // Must follow the creation of TableGroupBox, because the tool buttons are placed in it, and must
  // come before any call to UpdateTableButtons, which uses the undo and redo buttons.
  CreateTableTools();

  // The kinds, and the formula group's controls of each kind with its relation or orientation.
  for (std::int32_t kind = 0; kind <= MaxGraphKind; ++kind)
    GraphStyleComboBox->Items().Add(GraphKindListText(kind));
  // Each kind's entry lists its formula edits in formula order, its choice picker (nullptr when
  // the kind has none) and the controls that ShowFormulaControls makes visible. The table kind
  // gets no entry: its formulas are the grid.
  KindControls[gkYFromX] = {{FormulaYFromXEdit}, nullptr, {FormulaYFromXLabel, FormulaYFromXEdit}};
  KindControls[gkXFromY] = {{FormulaXFromYEdit}, nullptr, {FormulaXFromYLabel, FormulaXFromYEdit}};
  KindControls[gkPolar] = {{FormulaPolarEdit}, nullptr, {FormulaPolarLabel, FormulaPolarEdit}};
  KindControls[gkParam] = {{FormulaParamXEdit, FormulaParamYEdit},
                           nullptr,
                           {FormulaParamXLabel, FormulaParamXEdit, FormulaParamYLabel, FormulaParamYEdit}};
  KindControls[gkEquation] = {{FormulaEquationEdit},
                              EquationComboBox,
                              {FormulaEquationEdit, EqualLabel, EquationComboBox, EquationFLabel}};
  KindControls[gkDifField] = {
      {FormulaDifFieldEdit}, DifFieldComboBox, {FormulaDifFieldEdit, DifFieldComboBox, DifFieldLabel}};
  // A kind whose row in the kind table has choices must have a choice picker above; a kind without
  // choices never touches its nullptr.
  for (std::int32_t kind = 0; kind <= MaxGraphKind; ++kind) {
    const TGraphKindRow& row = GraphKindRow(kind);
    for (int i = 0; i < row.ChoiceCount; ++i)
      KindControls[static_cast<std::size_t>(kind)].ChoiceBox->Items().Add(
          row.Choices[static_cast<std::size_t>(i)]);
  }

  // The grid: X and Y of 2000 rows, numbered in the fixed column.
  NumTableGrid->SetColCount(3);
  NumTableGrid->SetRowCount(GridRows + 1);
  NumTableGrid->SetFixedCols(1);
  NumTableGrid->SetFixedRows(1);
  NumTableGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing |
                           goAlwaysShowEditor);
  NumTableGrid->SetScrollBars(ssVertical);
  NumTableGrid->SetDefaultColWidth(Scaled(94));
  NumTableGrid->SetDefaultRowHeight(Scaled(16));
  NumTableGrid->SetCells(1, 0, " X");
  NumTableGrid->SetCells(2, 0, " Y");
  for (int row = 1; row <= GridRows; ++row) NumTableGrid->SetCells(0, row, IntToStr(row));
  // The number column takes what the two value columns and the scroll bar leave.
  NumTableGrid->SetColWidths(
      0, NumTableGrid->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) - 2 * NumTableGrid->ColWidths(1) - 3);
  // Each change of the selected cell records an undo step, so that a cell's typed edit becomes a
  // step once the user leaves the cell.
  NumTableGrid->OnSelectCell = [this](TObject*, int, int, bool&) { RecordTableUndo(); };
  NumTableGrid->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState shift) {
    GridKeyDown(key, shift);
    // Enter moved to the next cell, whose text is selected, so that typing replaces it: the character
    // of that Enter must not turn the selection into a caret.
    NumTableGrid->OnKeyPress = [](TObject*, char32_t& key) {
      // Code 13 is the carriage-return character that Enter produces.
      if (key == 13) key = 0;
    };
  };

  // The quality index stored for a table is the item index here: 0 Low, 1 Medium, 2 High.
  for (const char* quality : {"Low", "Medium", "High"})
    SmoothingComboBox->Items().Add(TranslateString(quality));

  // The form starts narrow; SetTableLayout uses this flag to grow or shrink the dialog only on a
  // change.
  TableLayout = false;
  // Translation comes last, so that every control and menu item made above is covered.
  if (TTranslator* translator = Translator()) translator->TranslateComponent(this);
}

TStdPropsForm::~TStdPropsForm() {
  // Without this, ExecuteGraphDialog would keep using a destroyed form instead of making a new
  // one.
  if (StdPropsForm == this) StdPropsForm = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Loading a record

void TStdPropsForm::SetNewProps(TGraphRecord& record) {
  // VisitGraphKind returns false for a kind it does not know, and then the record gets no
  // defaults.
  const bool known = VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (IsTableKindPart<decltype(kind)>) {
      // Switching to a table starts from default points; other kinds lose their formulas, and
      // their relation or orientation goes back to the first choice.
      record.TablePoints.fill(TTablePoint{});
    } else {
      for (int i = 0; i < kind.FormulaCount(); ++i) kind.Formula(record, i).clear();
      if (std::int32_t* choice = kind.Choice(record)) *choice = 0;
    }
  });
  // Fills the new kind's options from the current document defaults, for example the interval or
  // the sort order a new table gets.
  if (known) CopyKindDefaults(record, CurrentDocProps);
}

TEdit* TStdPropsForm::FirstFormulaEdit(int kind) const {
  // nullptr for a kind outside the valid range; callers test for it before saving or focusing
  // text.
  return ValidGraphKind(kind) ? KindControls[static_cast<std::size_t>(kind)].FormulaEdits[0] : nullptr;
}

// The first formula comes from the caller, not from the record, so that a kind switch can carry
// the typed text into the new kind's first edit.
void TStdPropsForm::ShowFormulaControls(const TGraphRecord& record, const std::string& firstFormula) {
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      const TKindControls& controls = KindControls[static_cast<std::size_t>(record.Kind)];
      controls.FormulaEdits[0]->SetText(firstFormula);
      for (int i = 1; i < kind.FormulaCount(); ++i)
        controls.FormulaEdits[static_cast<std::size_t>(i)]->SetText(kind.Formula(record, i));
      if (const std::int32_t* choice = kind.Choice(record))
        controls.ChoiceBox->SetItemIndex(std::clamp(*choice, 0, kind.Row().ChoiceCount - 1));
      // Only the current kind's controls appear; ShowRecord hid the whole group's contents before.
      for (TControl* control : controls.Shown) control->SetVisible(true);
    }
  });
}

namespace {

// The record's own first formula of its kind.
std::string FirstFormula(const TGraphRecord& record) {
  std::string formula;
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    // Tables have no formula, so they give an empty string.
    if constexpr (!IsTableKindPart<decltype(kind)>) formula = kind.Formula(record, 0);
  });
  return formula;
}

}  // namespace

void TStdPropsForm::ShowRecord(const TGraphRecord& record, const std::string& firstFormula) {
  // Every formula control is hidden first, so that no control of the previous kind stays visible.
  for (int i = 0; i < FormulaGroupBox->ControlCount(); ++i) FormulaGroupBox->Controls(i)->SetVisible(false);
  NumTableGrid->SetVisible(record.Kind == gkTable);
  FormulaGroupBox->SetVisible(false);
  // A kind outside the range clears the selection, and then UpdateStyleControls applies no kind
  // rules.
  GraphStyleComboBox->SetItemIndex(ValidGraphKind(record.Kind) ? record.Kind : -1);
  // Kinds with formulas use the narrow layout and the table kind the wide one; any other value
  // leaves the layout as it was.
  if (ValidGraphKind(record.Kind) && GraphKindRow(record.Kind).FormulaCount > 0) {
    FormulaGroupBox->SetVisible(true);
    SetTableLayout(false);
    ShowFormulaControls(record, firstFormula);
  } else if (record.Kind == gkTable) {
    SetTableLayout(true);
  }
  // The options and the style are loaded after the kind list has its index, because the option
  // handlers and UpdateStyleControls read that index.
  ShowKindOptions(record);
  ShowStyle(record);
  // Runs last, after ShowFormulaControls has set the relation picker that it reads.
  UpdateStyleControls();
}

void TStdPropsForm::SetPropsInForm(const TGraphRecord& record) {
  // Loading a record uses the record's own first formula, unlike a kind switch, which passes the
  // text typed under the previous kind.
  ShowRecord(record, FirstFormula(record));
  if (record.Kind == gkTable) FillTableGrid(record);
  // Text saved by a kind switch in an earlier showing must not reach the next kind switch.
  FormulaText.clear();
  // A non-table record leaves the grid empty, so that switching to the table kind does not show an
  // earlier table's values.
  if (record.Kind != gkTable) ClearTableGrid();
  // The second parametric edit is emptied when the current kind has fewer than two formulas or is
  // unknown.
  if (!ValidGraphKind(record.Kind) || GraphKindRow(record.Kind).FormulaCount < 2)
    FormulaParamYEdit->SetText("");
}

void TStdPropsForm::FillTableGrid(const TGraphRecord& record) {
  TTableTexts texts;
  for (int i = 0; i < TablePointCount; ++i) {
    const TTablePoint& point = record.TablePoints[static_cast<std::size_t>(i)];
    // An unused cell holds +infinity and shows nothing.
    texts[static_cast<std::size_t>(i)] = {point.X == EmptyCell ? std::string() : NumberText(point.X),
                                          point.Y == EmptyCell ? std::string() : NumberText(point.Y)};
  }
  // Only cells whose text differs are written (see SetTableTexts).
  SetTableTexts(texts);
}

void TStdPropsForm::ClearTableGrid() {
  SetTableTexts(TTableTexts{});
}

void TStdPropsForm::ShowKindOptions(const TGraphRecord& record) {
  // Every control of the second page is hidden, and the overload that matches the kind's settings
  // type then shows its own set.
  for (int i = 0; i < OtherPropsTabSheet->ControlCount(); ++i)
    OtherPropsTabSheet->Controls(i)->SetVisible(false);
  // Each settings block has its own set of controls on the second page.
  VisitGraphKind(record.Kind, [&](const auto& kind) { ShowOptions(kind.Kind, kind.SettingsOf(record)); });
}

void TStdPropsForm::ShowOptions(std::int32_t kind, const TFunctionSettings& settings) {
  // When the record uses the document's view or plot defaults, the edits show those defaults
  // instead of the record's stored values.
  const TDocPropsRecord& doc = CurrentDocProps;
  // Functions of y take their view bounds from the vertical axis: an X-axis kind shows MinX and
  // MaxX, any other shows MinY and MaxY.
  const bool xKind = GraphKindRow(kind).VariableAxis == kaX;
  const char* letter = GraphKindRow(kind).Formulas[0].Variable;
  LabelXYMin->SetCaption(Format(TranslateString("Minimum of %s"), {letter}));
  LabelXYMax->SetCaption(Format(TranslateString("Maximum of %s"), {letter}));
  // A checked box means the graph's own interval (WholeView 0); a clear box means the document
  // view.
  IntervalsCheckBoxXY->SetChecked(settings.WholeView == 0);
  PlotCheckBoxXY->SetChecked(settings.UseDocDefaults == 0);
  // The handlers set the enabled state to match; for a clear box they also fill in the document
  // values, which the lines below set again.
  IntervalsCheckBoxXYClick(IntervalsCheckBoxXY);
  PlotCheckBoxXYClick(PlotCheckBoxXY);
  if (settings.WholeView != 0) {
    MinXYEdit->SetText(NumberText(xKind ? doc.MinX : doc.MinY));
    MaxXYEdit->SetText(NumberText(xKind ? doc.MaxX : doc.MaxY));
  } else {
    MinXYEdit->SetText(NumberText(settings.From));
    MaxXYEdit->SetText(NumberText(settings.To));
  }
  // UseDocDefaults shows the document's step count and gap; otherwise the graph's own values are
  // shown.
  StepsNumEditXY->SetText(IntegerText(settings.UseDocDefaults != 0 ? doc.StepsNum : settings.StepsNum));
  MaxGapEditXY->SetText(IntegerText(settings.UseDocDefaults != 0 ? doc.MaxGap : settings.MaxGap));
  ShowControls({IntervalsGroupBoxXY, IntervalsCheckBoxXY, PlotGroupBoxXY, PlotCheckBoxXY}, true);
}

void TStdPropsForm::ShowOptions(std::int32_t kind, const TCurveSettings& settings) {
  const TDocPropsRecord& doc = CurrentDocProps;
  // A polar interval is in units of pi.
  const bool polar = GraphKindRow(kind).AngleInPi;
  const char* letter = GraphKindRow(kind).Formulas[0].Variable;
  LabelATMin->SetCaption(Format(TranslateString("Minimum of %s"), {letter}));
  LabelATMax->SetCaption(Format(TranslateString("Maximum of %s"), {letter}));
  ShowControls({PiLabelMin, PiLabelMax}, polar);
  // Without the Pi labels the edits are 84 pixels wide instead of 80.
  MinATEdit->SetWidth(Scaled(polar ? 80 : 84));
  MaxATEdit->SetWidth(Scaled(polar ? 80 : 84));
  MinATEdit->SetText(NumberText(settings.From));
  MaxATEdit->SetText(NumberText(settings.To));
  // Curves always have their own interval; only the plot parameters can follow the document.
  PlotCheckBoxAT->SetChecked(settings.UseDocDefaults == 0);
  PlotCheckBoxATClick(PlotCheckBoxAT);
  StepsNumEditAT->SetText(IntegerText(settings.UseDocDefaults != 0 ? doc.StepsNum : settings.StepsNum));
  MaxGapEditAT->SetText(IntegerText(settings.UseDocDefaults != 0 ? doc.MaxGap : settings.MaxGap));
  ShowControls({IntervalGroupBoxAT, PlotGroupBoxAT, PlotCheckBoxAT}, true);
}

void TStdPropsForm::ShowOptions(std::int32_t /*kind*/, const TEquationSettings& settings) {
  const TDocPropsRecord& doc = CurrentDocProps;
  IntervalsCheckBoxEq->SetChecked(settings.WholeView == 0);
  IntervalsCheckBoxEqClick(IntervalsCheckBoxEq);
  const bool view = settings.WholeView != 0;
  MinXEditEq->SetText(NumberText(view ? doc.MinX : settings.XFrom));
  MaxXEditEq->SetText(NumberText(view ? doc.MaxX : settings.XTo));
  MinYEditEq->SetText(NumberText(view ? doc.MinY : settings.YFrom));
  MaxYEditEq->SetText(NumberText(view ? doc.MaxY : settings.YTo));
  // Equations always show their own grid counts and gap, whatever the view switch says.
  StepsNumXEditEq->SetText(IntegerText(settings.Columns));
  StepsNumYEditEq->SetText(IntegerText(settings.Rows));
  MaxGapEditEq->SetText(IntegerText(settings.MaxGap));
  ShowControls({IntervalsGroupBoxEq, IntervalsCheckBoxEq, PlotGroupBoxEq}, true);
}

void TStdPropsForm::ShowOptions(std::int32_t /*kind*/, const TDifFieldSettings& settings) {
  const TDocPropsRecord& doc = CurrentDocProps;
  IntervalsCheckBoxDF->SetChecked(settings.WholeView == 0);
  IntervalsCheckBoxDFClick(IntervalsCheckBoxDF);
  const bool view = settings.WholeView != 0;
  MinXEditDF->SetText(NumberText(view ? doc.MinX : settings.XFrom));
  MaxXEditDF->SetText(NumberText(view ? doc.MaxX : settings.XTo));
  MinYEditDF->SetText(NumberText(view ? doc.MinY : settings.YFrom));
  MaxYEditDF->SetText(NumberText(view ? doc.MaxY : settings.YTo));
  // The first row holds the horizontal series, stored after the vertical ones.
  StepsNumYEditDF->SetText(IntegerText(settings.Rows));
  StepsNumXEditDF->SetText(IntegerText(settings.Columns));
  LinesLengthEditDF->SetValue(settings.SegmentLength);
  ShowControls({IntervalsGroupBoxDF, IntervalsCheckBoxDF, PlotGroupBoxDF}, true);
}

void TStdPropsForm::ShowOptions(std::int32_t /*kind*/, std::int32_t options) {
  // Order 0 sorts on X and order 1 on Y; for example the options 2 give None.
  const int sort = options & TableSortMask;
  XRadioButton->SetChecked(sort == 0);
  YRadioButton->SetChecked(sort == 1);
  // Any other order value is the table as entered.
  NoRadioButton->SetChecked(sort != 0 && sort != 1);
  SmoothingCheckBox->SetChecked((options & TableSmoothedBit) != 0);
  // A quality above 2 shows High, the last of the three items.
  SmoothingComboBox->SetItemIndex(std::min((options & TableQualityMask) >> TableQualityShift, 2));
  // Enables or disables the quality picker to match the smoothing box.
  SmoothingCheckBoxClick(SmoothingCheckBox);
  ShowControls({SortRadioGroup, SmoothingGroupBox}, true);
}

void TStdPropsForm::ShowStyle(const TGraphRecord& record) {
  DrawGraphicCheckBox->SetChecked(record.Visible != 0);
  LinesCheckBox->SetChecked(record.LinesVisible != 0);
  PointsCheckBox->SetChecked(record.PointsVisible != 0);
  // Values no picker item stands for (a damaged or foreign file) show the nearest item.
  LineWidthComboBox->SetClampedIndex(record.LineWidth - 1);
  LineStyleComboBox->SetClampedIndex(record.LineStyle);
  // Point sizes are stored as odd numbers 2 * index + 1: size 5 shows item 2 and is stored back as
  // 5, while an even size 4 also shows item 2 and becomes 5 on OK.
  PointWidthComboBox->SetClampedIndex(record.PointWidth / 2);
  PointStyleComboBox->SetClampedIndex(record.PointStyle);
  // A colour outside the palette selects nothing and is kept unless the user picks one.
  ColorComboBox->SetItemIndex(ColorToColorIndex(record.Color, -1));
  BrushComboBox->SetClampedIndex(record.BrushStyle);
  DescriptionEdit->SetText(record.Comment);
}

void TStdPropsForm::UpdateStyleControls() {
  const int kind = GraphStyleComboBox->ItemIndex();
  // With no relation selected the first choice is used; an inequality is drawn as a shaded region,
  // so it shows the brush controls instead of the line and point ones.
  const bool inequality = IsInequality(kind, std::max(EquationComboBox->ItemIndex(), 0));
  const std::initializer_list<TControl*> lineAndPoint = {
      LinesCheckBox,     PointsCheckBox,  LineWidthLabel,     LineWidthComboBox, LineStyleLabel,
      LineStyleComboBox, PointWidthLabel, PointWidthComboBox, PointStyleLabel,   PointStyleComboBox};
  ShowControls(lineAndPoint, !inequality);
  ShowControls({BrushComboBox, BrushLabel}, inequality);
  // Everything is enabled first, so that controls disabled for an earlier kind come back before
  // the current kind's rules apply.
  EnableControls(lineAndPoint, true);
  const TGraphKindRow* row = ValidGraphKind(kind) ? &GraphKindRow(kind) : nullptr;
  // A kind without point markers (a field) has neither a line nor a point switch.
  if (row && !row->PointMarkers)
    EnableControls({LinesCheckBox, PointsCheckBox, PointWidthLabel, PointWidthComboBox, PointStyleLabel,
                    PointStyleComboBox},
                   false);
  // A kind drawn with solid lines disables the line style, though not for an inequality, where
  // those controls are hidden anyway.
  if (row && row->SolidLines && !inequality) EnableControls({LineStyleLabel, LineStyleComboBox}, false);
}

// ---------------------------------------------------------------------------------------------
// Handlers of the controls

void TStdPropsForm::GraphStyleComboBoxClick(TObject* /*sender*/) {
  const int kind = GraphStyleComboBox->ItemIndex();
  // No selection, or picking the current kind again, changes nothing; reloading the same kind
  // would otherwise wipe its formulas and options.
  if (kind < 0 || kind == GraphRecord.Kind) return;
  // For example, "sin(x)" typed under y(x) appears in the polar edit after a switch to polar.
  if (TEdit* edit = FirstFormulaEdit(GraphRecord.Kind)) FormulaText = edit->Text();
  GraphRecord.Kind = kind;
  // Resets the kind-specific part of GraphRecord and loads the new kind's defaults; the style and
  // comment fields stay as they were.
  SetNewProps(GraphRecord);
  ShowRecord(GraphRecord, FormulaText);
}

void TStdPropsForm::EquationComboBoxChange(TObject* /*sender*/) {
  UpdateStyleControls();
}

void TStdPropsForm::IntervalsCheckBoxXYClick(TObject* /*sender*/) {
  // Checked means the graph's own bounds, which the user can edit; clearing the box shows the
  // document's view bounds for the kind's axis.
  const bool own = IntervalsCheckBoxXY->Checked();
  EnableControls({LabelXYMin, MinXYEdit, LabelXYMax, MaxXYEdit}, own);
  if (own) return;
  const int kind = GraphStyleComboBox->ItemIndex();
  // With no valid kind selected, the X bounds are shown.
  const bool xKind = !ValidGraphKind(kind) || GraphKindRow(kind).VariableAxis != kaY;
  MinXYEdit->SetText(NumberText(xKind ? CurrentDocProps.MinX : CurrentDocProps.MinY));
  MaxXYEdit->SetText(NumberText(xKind ? CurrentDocProps.MaxX : CurrentDocProps.MaxY));
}

void TStdPropsForm::PlotCheckBoxXYClick(TObject* /*sender*/) {
  // Clearing the box shows the document's step count and gap in the disabled edits.
  const bool own = PlotCheckBoxXY->Checked();
  EnableControls({StepsNumLabelXY, StepsNumEditXY, MaxGapLabelXY, MaxGapEditXY}, own);
  if (own) return;
  StepsNumEditXY->SetText(IntegerText(CurrentDocProps.StepsNum));
  MaxGapEditXY->SetText(IntegerText(CurrentDocProps.MaxGap));
}

void TStdPropsForm::PlotCheckBoxATClick(TObject* /*sender*/) {
  const bool own = PlotCheckBoxAT->Checked();
  EnableControls({StepsNumLabelAT, StepsNumEditAT, MaxGapLabelAT, MaxGapEditAT}, own);
  if (own) return;
  StepsNumEditAT->SetText(IntegerText(CurrentDocProps.StepsNum));
  MaxGapEditAT->SetText(IntegerText(CurrentDocProps.MaxGap));
}

namespace {

// The four bound edits and their labels follow the intervals check box; clearing it shows the
// document's view bounds.
void FollowIntervalsBox(TCheckBox* box, std::initializer_list<TControl*> controls, TEdit* minX, TEdit* maxX,
                        TEdit* minY, TEdit* maxY) {
  // Only the checked state is read here; the caller supplies the controls of its own page.
  const bool own = box->Checked();
  EnableControls(controls, own);
  if (own) return;
  minX->SetText(NumberText(CurrentDocProps.MinX));
  maxX->SetText(NumberText(CurrentDocProps.MaxX));
  minY->SetText(NumberText(CurrentDocProps.MinY));
  maxY->SetText(NumberText(CurrentDocProps.MaxY));
}

}  // namespace

// Equations and fields differ only in which controls they pass to FollowIntervalsBox.
void TStdPropsForm::IntervalsCheckBoxEqClick(TObject* /*sender*/) {
  FollowIntervalsBox(
      IntervalsCheckBoxEq,
      {MinXLabelEq, MinXEditEq, MaxXLabelEq, MaxXEditEq, MinYLabelEq, MinYEditEq, MaxYLabelEq, MaxYEditEq},
      MinXEditEq, MaxXEditEq, MinYEditEq, MaxYEditEq);
}

void TStdPropsForm::IntervalsCheckBoxDFClick(TObject* /*sender*/) {
  FollowIntervalsBox(
      IntervalsCheckBoxDF,
      {MinXLabelDF, MinXEditDF, MaxXLabelDF, MaxXEditDF, MinYLabelDF, MinYEditDF, MaxYLabelDF, MaxYEditDF},
      MinXEditDF, MaxXEditDF, MinYEditDF, MaxYEditDF);
}

void TStdPropsForm::SmoothingCheckBoxClick(TObject* /*sender*/) {
  // The quality picker is usable only while smoothing is on.
  EnableControls({QualityLabel, SmoothingComboBox}, SmoothingCheckBox->Checked());
}

void TStdPropsForm::FocusFormulaControl() {
  const int kind = GraphStyleComboBox->ItemIndex();
  // A table puts the focus on the X cell of the first row.
  if (kind == gkTable) {
    NumTableGrid->SetCol(1);
    NumTableGrid->SetRow(1);
    FocusControl(NumTableGrid);
    return;
  }
  TEdit* edit = FirstFormulaEdit(kind);
  if (!edit) return;
  FocusControl(edit);
  // Places the caret at the end of the text instead of selecting it, so that typing continues the
  // formula.
  edit->SetSelStart(static_cast<int>(edit->Text().size()));
  edit->SetSelLength(0);
}

void TStdPropsForm::SetTableLayout(bool wide) {
  // delta is 1 when widening, -1 when narrowing and 0 when the layout stays, so that each change
  // applies its offsets exactly once.
  const int delta = wide && !TableLayout ? 1 : !wide && TableLayout ? -1 : 0;
  TableLayout = wide;
  if (delta != 0) {
    auto by = [delta](int amount) { return Scaled(amount) * delta; };
    // The dialog grows around its centre: at 96 dpi widening moves the left edge 128 pixels left
    // and the top 41 pixels up (83 / 2 rounded down) while it grows by 256 by 84.
    SetBounds(Left() - by(WideExtraWidth) / 2, Top() - by(WideExtraPageHeight) / 2,
              Width() + by(WideExtraWidth), Height() + by(WideExtraHeight));
    NumTableGrid->SetHeight(NumTableGrid->Height() + by(WideExtraGridHeight));
    PropsPageControl->SetBounds(PropsPageControl->Left(), PropsPageControl->Top(),
                                PropsPageControl->Width() + by(WideExtraWidth),
                                PropsPageControl->Height() + by(WideExtraPageHeight));
    // The graph switch, the style group and the description move into the extra width at the right
    // and down by WideStyleDrop, leaving the left column to the taller grid.
    for (TControl* control :
         {static_cast<TControl*>(DrawGraphicCheckBox), static_cast<TControl*>(GraphGroupBox),
          static_cast<TControl*>(DescriptionEdit), static_cast<TControl*>(DescriptionLabel)})
      control->SetBounds(control->Left() + by(WideExtraWidth), control->Top() + by(WideStyleDrop),
                         control->Width(), control->Height());
    // The buttons keep their place relative to the bottom-right of the grown dialog.
    for (TControl* control : {OKButton, CancelButton, HelpButton})
      control->SetBounds(control->Left() + by(WideExtraWidth), control->Top() + by(WideExtraPageHeight),
                         control->Width(), control->Height());
  }
  // The table tools are shown only in the wide layout, even when the layout did not change.
  TableGroupBox->SetVisible(TableLayout);
}

// ---------------------------------------------------------------------------------------------
// OK

namespace {

std::string RangeMessage(const char* low, const char* high) {
  // "\r" breaks the message into two lines.
  return Format(TranslateString("This value must be a number\rfrom %s up to %s"), {low, high});
}

std::string NaturalMessage(int limit) {
  return Format(TranslateString("This value must be a natural\rnumber up to %s"), {IntToStr(limit)});
}

std::string OrderMessage(const char* letter) {
  return Format(TranslateString("Maximum of %s must be more\rthan minimum of %s"), {letter, letter});
}

}  // namespace

bool TStdPropsForm::CheckFormulas() {
  const int kind = GraphRecord.Kind;
  // A table has no formula to parse; its cells are checked instead.
  if (kind == gkTable) return CheckTable();
  struct TFormulaCheck {
    TEdit* Edit;
    const char* Var1;
    const char* Var2;  // nullptr: a formula of one variable
  };
  // One entry per formula of the kind, in formula order, pairing its edit with the variable names
  // that the parser accepts.
  std::vector<TFormulaCheck> checks;
  if (ValidGraphKind(kind)) {
    const TGraphKindRow& row = GraphKindRow(kind);
    for (int i = 0; i < row.FormulaCount; ++i) {
      const TKindFormula& formula = row.Formulas[static_cast<std::size_t>(i)];
      checks.push_back(
          {KindControls[static_cast<std::size_t>(kind)].FormulaEdits[static_cast<std::size_t>(i)],
           formula.Variable, formula.Variable2});
    }
  }
  for (const TFormulaCheck& check : checks) {
    Byte error = ecNone;
    const std::string text = check.Edit->Text();
    // Formulas with a second variable, such as the equation's f(x,y), go to the two-variable
    // checker.
    const bool valid = check.Var2 ? CheckExpression2Var(text, check.Var1, check.Var2, error)
                                  : CheckExpression(text, check.Var1, error);
    if (!valid) {
      // An error code beyond the message table shows the unknown-token message.
      ShowFault(TranslateString(ErrorMessages[error < ErrorMessages.size() ? error : Byte{ecUnknownToken}]),
                check.Edit);
      // Stops at the first bad formula, after ShowFault has shown its message and focused its
      // edit.
      return false;
    }
  }
  return true;
}

namespace {

// A table cell as OK reads it: empty when it holds nothing but blanks; otherwise a number of the
// program's notation whose magnitude is at most MaxFieldMagnitude.
bool TableCellEmpty(const std::string& text) {
  // Only blanks count as empty: a cell holding " " becomes an unused point.
  return DeleteSpaces(text).empty();
}

bool TableCellValid(const std::string& text) {
  if (TableCellEmpty(text)) return true;
  int code = 0;
  ValNumber(Trim(text), code);
  // Both conditions must hold: the trimmed text parses with code 0, and its value is within
  // MaxFieldMagnitude in absolute size.
  return code == 0 && std::fabs(StrToNumber(Trim(text))) <= MaxFieldMagnitude;
}

}  // namespace

bool TStdPropsForm::CheckTable() {
  // Rows are scanned in order, the X cell before the Y cell, so the first bad cell from the top is
  // the one reported.
  for (int row = 1; row <= GridRows; ++row) {
    for (int col = 1; col <= 2; ++col) {
      if (TableCellValid(NumTableGrid->Cells(col, row))) continue;
      ExtMessageDlg(RangeMessage("-1*10^100", "1*10^100"), mtWarning, TMsgDlgButtons{mbOK}, 0);
      // The grid lies on the first page, which is shown again in case the user is on the second.
      PropsPageControl->SetActivePage(PropsTabSheet);
      NumTableGrid->SetCol(col);
      NumTableGrid->SetRow(row);
      // The selection is set even when the grid cannot take the focus.
      if (NumTableGrid->CanFocus()) FocusControl(NumTableGrid);
      return false;
    }
  }
  return true;
}

// Each check shows its message and focuses its field when it fails.
bool TStdPropsForm::CheckNumber(TEdit* edit, const char* low, const char* high) {
  Extended value = 0;
  // The value read is not used here; StoreOptions reads the text again once every check has
  // passed.
  if (ReadNumberField(edit->Text(), value)) return true;
  ShowFault(RangeMessage(low, high), edit);
  return false;
}

bool TStdPropsForm::CheckOrder(TEdit* minEdit, TEdit* maxEdit, const char* letter) {
  // The maximum must be strictly greater: a minimum of 2 with a maximum of 2 fails, and the
  // message is shown at the maximum's edit.
  if (StrToNumber(maxEdit->Text()) > StrToNumber(minEdit->Text())) return true;
  ShowFault(OrderMessage(letter), maxEdit);
  return false;
}

// Whole numbers never overflow: a text beyond the integer range fails like any other.
bool TStdPropsForm::CheckNatural(TEdit* edit, int limit, std::int32_t& value) {
  int read = 0;
  // Values from 1 up to the limit pass; 0, negatives and text that is not a whole number fail.
  if (ReadIntegerField(edit->Text(), read) && read >= 1 && read <= limit) {
    value = read;
    return true;
  }
  ShowFault(NaturalMessage(limit), edit);
  return false;
}

// Used for fields with a lower bound other than 1; the field can be an edit or the spin edit.
bool TStdPropsForm::CheckInteger(TWinControl* field, int low, int high, std::int32_t& value) {
  int read = 0;
  if (ReadIntegerField(field->Text(), read) && read >= low && read <= high) {
    value = read;
    return true;
  }
  ShowFault(IntegerRangeMessage(low, high), field);
  return false;
}

bool TStdPropsForm::CheckAndStoreKindOptions() {
  bool stored = true;
  // Dispatches on the settings type of the record's kind; an unknown kind stores nothing and
  // counts as success.
  VisitGraphKind(GraphRecord.Kind,
                 [&](const auto& kind) { stored = StoreOptions(kind.Kind, kind.SettingsOf(GraphRecord)); });
  return stored;
}

namespace {

// These texts only appear in messages; the range itself is what ReadNumberField accepts.
constexpr const char* LowBound = "-1*10^100";
constexpr const char* HighBound = "1*10^100";

}  // namespace

bool TStdPropsForm::StoreOptions(std::int32_t kind, TFunctionSettings& settings) {
  const char* letter = GraphKindRow(kind).Formulas[0].Variable;
  std::int32_t steps = 0;
  std::int32_t gap = 0;
  // Every check runs before anything is written, so a failed check leaves the settings as they
  // were; || stops at the first failure, whose message is the only one shown.
  if (!CheckNumber(MinXYEdit, LowBound, HighBound) || !CheckNumber(MaxXYEdit, LowBound, HighBound) ||
      !CheckOrder(MinXYEdit, MaxXYEdit, letter) || !CheckNatural(StepsNumEditXY, 20000, steps) ||
      !CheckNatural(MaxGapEditXY, 1000000, gap))
    return false;
  settings.From = StrToNumber(MinXYEdit->Text());
  settings.To = StrToNumber(MaxXYEdit->Text());
  settings.StepsNum = steps;
  settings.MaxGap = gap;
  // Stored as the reverse of what ShowOptions reads: a clear box gives WholeView 1 and
  // UseDocDefaults 1.
  settings.WholeView = IntervalsCheckBoxXY->Checked() ? 0 : 1;
  settings.UseDocDefaults = PlotCheckBoxXY->Checked() ? 0 : 1;
  return true;
}

bool TStdPropsForm::StoreOptions(std::int32_t kind, TCurveSettings& settings) {
  const bool polar = GraphKindRow(kind).AngleInPi;
  // Polar bounds are entered in units of pi, and the message says so.
  const char* low = polar ? "-1*10^100Pi" : LowBound;
  const char* high = polar ? "1*10^100Pi" : HighBound;
  std::int32_t steps = 0;
  std::int32_t gap = 0;
  if (!CheckNumber(MinATEdit, low, high) || !CheckNumber(MaxATEdit, low, high) ||
      !CheckOrder(MinATEdit, MaxATEdit, GraphKindRow(kind).Formulas[0].Variable) ||
      !CheckNatural(StepsNumEditAT, 20000, steps) || !CheckNatural(MaxGapEditAT, 1000000, gap))
    return false;
  settings.From = StrToNumber(MinATEdit->Text());
  settings.To = StrToNumber(MaxATEdit->Text());
  settings.StepsNum = steps;
  settings.MaxGap = gap;
  settings.UseDocDefaults = PlotCheckBoxAT->Checked() ? 0 : 1;
  return true;
}

bool TStdPropsForm::StoreOptions(std::int32_t /*kind*/, TEquationSettings& settings) {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::int32_t gap = 0;
  if (!CheckNumber(MinXEditEq, LowBound, HighBound) || !CheckNumber(MaxXEditEq, LowBound, HighBound) ||
      !CheckOrder(MinXEditEq, MaxXEditEq, "X") || !CheckNumber(MinYEditEq, LowBound, HighBound) ||
      !CheckNumber(MaxYEditEq, LowBound, HighBound) || !CheckOrder(MinYEditEq, MaxYEditEq, "Y") ||
      !CheckInteger(StepsNumXEditEq, 10, 200, columns) || !CheckInteger(StepsNumYEditEq, 10, 200, rows) ||
      !CheckNatural(MaxGapEditEq, 1000000, gap))
    return false;
  settings.XFrom = StrToNumber(MinXEditEq->Text());
  settings.XTo = StrToNumber(MaxXEditEq->Text());
  settings.YFrom = StrToNumber(MinYEditEq->Text());
  settings.YTo = StrToNumber(MaxYEditEq->Text());
  settings.Columns = columns;
  settings.Rows = rows;
  settings.MaxGap = gap;
  settings.WholeView = IntervalsCheckBoxEq->Checked() ? 0 : 1;
  return true;
}

bool TStdPropsForm::StoreOptions(std::int32_t /*kind*/, TDifFieldSettings& settings) {
  std::int32_t vertical = 0;
  std::int32_t horizontal = 0;
  std::int32_t length = 0;
  if (!CheckNumber(MinXEditDF, LowBound, HighBound) || !CheckNumber(MaxXEditDF, LowBound, HighBound) ||
      !CheckOrder(MinXEditDF, MaxXEditDF, "X") || !CheckNumber(MinYEditDF, LowBound, HighBound) ||
      !CheckNumber(MaxYEditDF, LowBound, HighBound) || !CheckOrder(MinYEditDF, MaxYEditDF, "Y") ||
      !CheckInteger(StepsNumXEditDF, 2, 100, vertical) ||
      !CheckInteger(StepsNumYEditDF, 2, 100, horizontal) || !CheckInteger(LinesLengthEditDF, 4, 100, length))
    return false;
  settings.XFrom = StrToNumber(MinXEditDF->Text());
  settings.XTo = StrToNumber(MaxXEditDF->Text());
  settings.YFrom = StrToNumber(MinYEditDF->Text());
  settings.YTo = StrToNumber(MaxYEditDF->Text());
  settings.Columns = vertical;
  settings.Rows = horizontal;
  settings.SegmentLength = length;
  settings.WholeView = IntervalsCheckBoxDF->Checked() ? 0 : 1;
  return true;
}

bool TStdPropsForm::StoreOptions(std::int32_t /*kind*/, std::int32_t& options) {
  // With no button checked the order is None (2), the same as when None is checked.
  const int sort = NoRadioButton->Checked()  ? 2
                   : XRadioButton->Checked() ? 0
                   : YRadioButton->Checked() ? 1
                                             : 2;
  // For example, sorting on Y with quality High and smoothing on gives 1 + 8 * 2 = 17, plus
  // TableSmoothedBit.
  options = sort + 8 * std::max(SmoothingComboBox->ItemIndex(), 0) +
            (SmoothingCheckBox->Checked() ? TableSmoothedBit : 0);
  return true;
}

void TStdPropsForm::StoreStyle() {
  GraphRecord.Visible = DrawGraphicCheckBox->Checked() ? 1 : 0;
  GraphRecord.LinesVisible = LinesCheckBox->Checked() ? 1 : 0;
  GraphRecord.PointsVisible = PointsCheckBox->Checked() ? 1 : 0;
  // The reverse of ShowStyle: item 0 is width 1, and point item 2 is size 5.
  GraphRecord.LineWidth = LineWidthComboBox->ItemIndex() + 1;
  GraphRecord.LineStyle = LineStyleComboBox->ItemIndex();
  GraphRecord.PointWidth = 2 * PointWidthComboBox->ItemIndex() + 1;
  GraphRecord.PointStyle = static_cast<Byte>(PointStyleComboBox->ItemIndex());
  // With no palette item selected, the record's colour passes through unchanged.
  GraphRecord.Color = ColorIndexToColor(ColorComboBox->ItemIndex(), GraphRecord.Color);
  GraphRecord.BrushStyle = BrushComboBox->ItemIndex();
}

void TStdPropsForm::StoreFormulas() {
  VisitGraphKind(GraphRecord.Kind, [&](const auto& kind) {
    if constexpr (IsTableKindPart<decltype(kind)>) {
      // Reads the grid only after CheckTable has passed, so each non-blank cell parses. Blank
      // cells become EmptyCell, the value that FillTableGrid shows as nothing.
      for (int row = 1; row <= GridRows; ++row) {
        TTablePoint& point = GraphRecord.TablePoints[static_cast<std::size_t>(row - 1)];
        const std::string x = NumTableGrid->Cells(1, row);
        const std::string y = NumTableGrid->Cells(2, row);
        point.X = TableCellEmpty(x) ? EmptyCell : StrToNumber(Trim(x));
        point.Y = TableCellEmpty(y) ? EmptyCell : StrToNumber(Trim(y));
      }
    } else {
      const TKindControls& controls = KindControls[static_cast<std::size_t>(GraphRecord.Kind)];
      for (int i = 0; i < kind.FormulaCount(); ++i)
        kind.Formula(GraphRecord, i) = controls.FormulaEdits[static_cast<std::size_t>(i)]->Text();
      // The choice picker's index is stored as the relation or orientation.
      if (std::int32_t* choice = kind.Choice(GraphRecord)) *choice = controls.ChoiceBox->ItemIndex();
    }
  });
}

void TStdPropsForm::OKButtonClick(TObject* /*sender*/) {
  // The checks stop at the first failure and the dialog stays open. Options are stored only when
  // all of their checks pass, and the style, formulas and comment only after every check.
  if (!CheckFormulas() || !CheckAndStoreKindOptions()) return;
  StoreStyle();
  StoreFormulas();
  GraphRecord.Comment = DescriptionEdit->Text();
  SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------------------------
// Table editor

namespace {

struct TToolButtonEntry {
  // A pointer to the form's member for each button, so one loop can create all the buttons and
  // fill every field.
  TStripButton* TStdPropsForm::*Field;
  const char* Name;
  const char* Caption;
  const char* Glyph;  // resource name of the glyph
};

}  // namespace

void TStdPropsForm::CreateTableTools() {
  // The order here sets each button's place: five per row, left to right.
  static const TToolButtonEntry toolButtons[] = {
      {&TStdPropsForm::DeleteButton, "DeleteButton", "Delete", "TABLEDELETE"},
      {&TStdPropsForm::InsertButton, "InsertButton", "Insert", "TABLEINSERT"},
      {&TStdPropsForm::SwapButton, "SwapButton", "Swap", "TABLESWAP"},
      {&TStdPropsForm::SortButton, "SortButton", "Sort", "TABLESORT"},
      {&TStdPropsForm::PurgeButton, "PurgeButton", "Purge", "TABLEPURGE"},
      {&TStdPropsForm::FillButton, "FillButton", "Fill", "TABLEFILL"},
      {&TStdPropsForm::ModifyButton, "ModifyButton", "Modify", "TABLEMODIFY"},
      {&TStdPropsForm::InfoButton, "InfoButton", "Info", "TABLEINFO"},
      {&TStdPropsForm::UndoButton, "UndoButton", "Undo", "TABLEUNDO"},
      {&TStdPropsForm::RedoButton, "RedoButton", "Redo", "TABLEREDO"},
      {&TStdPropsForm::CopyButton, "CopyButton", "Copy", "TABLECOPY"},
      {&TStdPropsForm::CutButton, "CutButton", "Cut", "TABLECUT"},
      {&TStdPropsForm::PasteButton, "PasteButton", "Paste", "TABLEPASTE"},
      {&TStdPropsForm::FindButton, "FindButton", "Find", "TABLEFIND"},
      {&TStdPropsForm::ReplaceButton, "ReplaceButton", "Replace", "TABLEREPLACE"},
  };
  constexpr int Columns = 5;
  constexpr int ButtonWidth = 47;
  constexpr int ButtonHeight = 47;
  for (int i = 0; i < static_cast<int>(std::size(toolButtons)); ++i) {
    const TToolButtonEntry& entry = toolButtons[i];
    // Button i goes to column i % 5 and row i / 5: the Info button (i = 7) lands at left 5 + 2 *
    // 47 = 99 and top 18 + 1 * 51 = 69, and the three rows end at 167, inside the group's 173
    // pixels.
    auto* button = Make<TStripButton>(TableGroupBox, entry.Name, 5 + (i % Columns) * ButtonWidth,
                                      18 + (i / Columns) * (ButtonHeight + 4), ButtonWidth, ButtonHeight);
    button->SetCaption(entry.Caption);
    button->SetLayout(blGlyphTop);
    // Captions of other languages are longer: the tools speak a size smaller than the dialog.
    button->SetParentFont(false);
    button->Font().SetSize(7);
    // All the tool buttons share group 1 and can all be up together; ReleaseToolButton relies on
    // this.
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    std::string bytes;
    TBitmap glyph;
    // A glyph that is missing or does not load leaves the button with its caption only.
    if (platform::ReadBuiltInResource(entry.Glyph, bytes) && glyph.LoadFromBytes(bytes, 64, 64))
      button->SetGlyph(&glyph);
    this->*entry.Field = button;
  }

  auto tool = [this](TStripButton* button, std::function<void()> action) {
    // Each tool click first shows its button released and then runs the tool.
    button->OnClick = [this, button, action = std::move(action)](TObject*) {
      ReleaseToolButton(button);
      action();
    };
  };
  tool(DeleteButton, [this] { DeleteTableRow(); });
  tool(InsertButton, [this] { InsertTableRow(); });
  tool(SwapButton, [this] { SwapTable(); });
  // Purging records the grid before and after, so it can be undone as one step.
  tool(PurgeButton, [this] {
    RecordTableUndo();
    PurgeTable();
    RecordTableUndo();
  });
  tool(FillButton, [this] { RunModifyDialog(false); });
  tool(ModifyButton, [this] { RunModifyDialog(true); });
  tool(InfoButton, [this] { ShowTableInfo(); });
  tool(UndoButton, [this] { UndoTable(); });
  tool(RedoButton, [this] { RedoTable(); });
  tool(CopyButton, [this] { RunCopyDialog(false); });
  tool(CutButton, [this] { RunCopyDialog(true); });
  tool(PasteButton, [this] { PasteTable(); });
  tool(FindButton, [this] { RunFindDialog(); });
  tool(ReplaceButton, [this] { RunReplaceDialog(); });

  // The sort button drops its menu down; each entry sorts.
  SortMenu = new TItemPopupMenu(this);
  SortMenu->SetName("SortMenu");
  struct TSortEntry {
    const char* Name;
    const char* Caption;
    bool ByX;
    bool Ascending;
  };
  static const TSortEntry entries[] = {
      {"SortXAscendingItem", "By X - Ascending", true, true},
      {"SortXDescendingItem", "By X - Descending", true, false},
      {"SortYAscendingItem", "By Y - Ascending", false, true},
      {"SortYDescendingItem", "By Y - Descending", false, false},
  };
  for (const TSortEntry& entry : entries) {
    auto* item = new TMenuItem(this);
    item->SetName(entry.Name);
    item->SetCaption(TranslateString(entry.Caption));
    // The entry is captured by value, so each item keeps its own axis and direction.
    item->OnClick = [this, entry](TObject*) { SortTable(entry.ByX, entry.Ascending); };
    SortMenu->Add(item);
  }
  SortButton->SetDropdownMenu(SortMenu);
  SortButton->OnClick = [this](TObject*) { ReleaseToolButton(SortButton); };
}

void TStdPropsForm::ReleaseToolButton(TStripButton* button) {
  // A button of the group stays down after its click: it is shown released again.
  button->SetGroupIndex(5);
  button->SetDown(true);
  button->SetGroupIndex(0);
  button->SetDown(false);
  button->Repaint();
  button->SetGroupIndex(1);
}

TTableTexts TStdPropsForm::TableTexts() const {
  TTableTexts texts;
  for (int row = 1; row <= GridRows; ++row)
    texts[static_cast<std::size_t>(row - 1)] = {NumTableGrid->Cells(1, row), NumTableGrid->Cells(2, row)};
  return texts;
}

void TStdPropsForm::SetTableTexts(const TTableTexts& texts) {
  for (int row = 1; row <= GridRows; ++row) {
    const auto& [x, y] = texts[static_cast<std::size_t>(row - 1)];
    // Only changed cells are written, which leaves unchanged cells alone when a whole table of
    // texts is set.
    if (NumTableGrid->Cells(1, row) != x) NumTableGrid->SetCells(1, row, x);
    if (NumTableGrid->Cells(2, row) != y) NumTableGrid->SetCells(2, row, y);
  }
}

void TStdPropsForm::DeleteTableRow() {
  RecordTableUndo();
  TTableTexts texts = TableTexts();
  // The selected grid row, as a table index.
  const auto row = static_cast<std::size_t>(NumTableGrid->Row() - 1);
  // Rows below the selected one move up by one, and the last row is left empty: deleting row 3
  // puts row 4's texts in row 3.
  std::move(texts.begin() + static_cast<std::ptrdiff_t>(row) + 1, texts.end(),
            texts.begin() + static_cast<std::ptrdiff_t>(row));
  texts.back() = {};
  SetTableTexts(texts);
  RecordTableUndo();
}

void TStdPropsForm::InsertTableRow() {
  RecordTableUndo();
  TTableTexts texts = TableTexts();
  const auto row = static_cast<std::size_t>(NumTableGrid->Row() - 1);
  // The last row's texts are lost.
  std::move_backward(texts.begin() + static_cast<std::ptrdiff_t>(row), texts.end() - 1, texts.end());
  texts[row] = {};
  SetTableTexts(texts);
  RecordTableUndo();
}

void TStdPropsForm::SwapTable() {
  RecordTableUndo();
  TTableTexts texts = TableTexts();
  // Exchanges the X and Y text of every row, empty rows included.
  for (auto& [x, y] : texts) std::swap(x, y);
  SetTableTexts(texts);
  RecordTableUndo();
}

namespace {

// Whether a cell holds a number of the program's notation (an empty cell does not).
bool IsNumberCell(const std::string& text) {
  int code = 0;
  // A code of 0 means that the whole text parsed as a number.
  ValNumber(text, code);
  return code == 0;
}

}  // namespace

void TStdPropsForm::PurgeTable() {
  TTableTexts texts = TableTexts();
  std::size_t write = 0;
  for (std::size_t read = 0; read < texts.size(); ++read) {
    // A row is kept only when both of its cells are numbers; rows with a blank or bad cell are
    // dropped.
    if (!IsNumberCell(texts[read].first) || !IsNumberCell(texts[read].second)) continue;
    // Kept rows move up in their order: (1,2), (blank,3), (4,5) become (1,2), (4,5) and an empty
    // row.
    if (read != write) texts[write] = std::move(texts[read]);
    ++write;
  }
  // All rows after the kept ones are emptied.
  for (std::size_t i = write; i < texts.size(); ++i) texts[i] = {};
  SetTableTexts(texts);
}

namespace {

// Sorts keys[lo..hi] carrying each key's source row: the pivot is the middle key, equal keys keep no
// particular order.
void QuickSort(std::vector<Extended>& keys, std::vector<int>& rows, int lo, int hi, bool ascending) {
  // A Hoare-style partition around the middle key. For example, [3,1,2] ascending takes the pivot
  // 1, swaps the 3 and the 1, then sorts [3,2] into [2,3], ending with [1,2,3], while rows follows
  // every swap.
  const Extended pivot = keys[static_cast<std::size_t>((lo + hi) / 2)];
  int i = lo;
  int j = hi;
  auto before = [ascending](Extended a, Extended b) { return ascending ? a < b : a > b; };
  // i stops at the first key not before the pivot and j at the last key not after it; such a pair
  // is swapped, and the loop ends when the indexes cross.
  do {
    while (before(keys[static_cast<std::size_t>(i)], pivot)) ++i;
    while (before(pivot, keys[static_cast<std::size_t>(j)])) --j;
    if (i <= j) {
      std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
      std::swap(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  // The two parts that remain on either side of the crossing are sorted separately.
  if (j > lo) QuickSort(keys, rows, lo, j, ascending);
  if (i < hi) QuickSort(keys, rows, i, hi, ascending);
}

}  // namespace

void TStdPropsForm::SortTable(bool byX, bool ascending) {
  RecordTableUndo();
  // Purging first packs the rows holding two numbers at the top, so the rows to sort are
  // contiguous from row 1.
  PurgeTable();
  const TTableTexts texts = TableTexts();
  std::vector<Extended> keys;
  std::vector<int> rows;
  // Collection stops at the first row with empty X text, which after the purge is the first empty
  // row.
  for (int i = 0; i < TablePointCount && !texts[static_cast<std::size_t>(i)].first.empty(); ++i) {
    const auto& [x, y] = texts[static_cast<std::size_t>(i)];
    keys.push_back(StrToNumber(byX ? x : y));
    rows.push_back(i);
  }
  const int count = static_cast<int>(keys.size());
  // A single row, or none, is already in order, but the undo record below still covers the purge.
  if (count > 1) {
    QuickSort(keys, rows, 0, count - 1, ascending);
    // Row i takes the texts of the row whose key came to place i; the rows after the sorted ones
    // are copied unchanged.
    TTableTexts sorted = texts;
    for (int i = 0; i < count; ++i)
      sorted[static_cast<std::size_t>(i)] =
          texts[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])];
    SetTableTexts(sorted);
  }
  RecordTableUndo();
}

// Writes the tab-separated lines of text into the table from cell (startCol, startRow) on, one
// line per row, and changes no other cells.
void PasteTableText(TTableTexts& texts, std::string_view text, int startCol, int startRow) {
  // At most this many characters of outside text are read.
  constexpr std::size_t MaxPastedCharacters = 150000;
  std::size_t characters = 0;
  std::size_t end = 0;
  while (end < text.size() && characters < MaxPastedCharacters) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    ++characters;
  }
  int row = startRow;
  ForEachTableLine(text.substr(0, end), [&](std::string_view line) {
    // A start row outside the table pastes nothing, and reading stops at the last table row.
    if (row < 1 || row > TablePointCount) return false;
    std::string values(line);
    // Decimal commas become points: pasting "1,5\t7" into column 2 of row 5 sets row 5's Y to 1.5,
    // and the 7, which would go to a third column, is dropped.
    std::replace(values.begin(), values.end(), ',', '.');
    int col = startCol;
    std::size_t start = 0;
    // At most the X and Y columns are written; tokens beyond column 2 are ignored.
    while (col <= 2) {
      const std::size_t tab = values.find('\t', start);
      const std::string_view token =
          std::string_view(values).substr(start, tab == std::string::npos ? tab : tab - start);
      bool error = false;
      const Extended value = StrToTableValue(token, error);
      auto& cells = texts[static_cast<std::size_t>(row - 1)];
      // A token that does not parse empties its cell; a token for a column below 1 is read but not
      // written.
      if (col >= 1) (col == 1 ? cells.first : cells.second) = error ? std::string() : FormatNumber(value);
      if (tab == std::string::npos) break;
      start = tab + 1;
      ++col;
    }
    ++row;
    // Returning false stops the line loop once the last row is filled.
    return row <= TablePointCount;
  });
}

void TStdPropsForm::PasteTable() {
  RecordTableUndo();
  // Only text on the clipboard is pasted; without it the grid keeps its cells.
  if (!Clipboard()->HasFormat(CF_TEXT)) return;
  TTableTexts texts = TableTexts();
  PasteTableText(texts, Clipboard()->AsText(), NumTableGrid->Col(), NumTableGrid->Row());
  SetTableTexts(texts);
  RecordTableUndo();
}

void TStdPropsForm::ModifyTable(const std::string& formula, bool modifyMode, bool xColumn, int first,
                                int last) {
  // Each run is one undo step, recorded before and after.
  RecordTableUndo();
  // The variables: modifying uses x and y; filling the X column uses y and the row number n, filling
  // the Y column x and n.
  const char* var1 = modifyMode ? "x" : xColumn ? "y" : "x";
  const char* var2 = modifyMode ? "y" : "n";
  // An empty formula empties the target cells.
  const std::string text = Trim(formula).empty() ? "1/0" : formula;
  Byte error = ecNone;
  std::unique_ptr<TStackList> postfix = CompileFormula(text, var1, var2, error);
  // A formula that does not compile changes nothing.
  if (!postfix) return;
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  // Restores the cursor on every way out of the function.
  const TScopeExit cursorBack([cursor]() noexcept { Screen->SetCursor(cursor); });
  TCalculator2Var calculator(*postfix);
  bool uses1 = false;
  bool uses2 = false;
  // Finds which variables the formula uses, so that only the cells it reads must hold numbers:
  // "n^2" fills rows whose X is empty.
  TCalculator2Var::FindVariables(*postfix, uses1, uses2);
  TTableTexts texts = TableTexts();
  // The row range is clamped to the table: first is raised to at least 1, last lowered to at most
  // TablePointCount.
  first = std::max(first, 1);
  last = std::min(last, TablePointCount);
  for (int row = first; row <= last; ++row) {
    auto& [x, y] = texts[static_cast<std::size_t>(row - 1)];
    // The value of a variable: the row number for n, else the number in the variable's column.
    auto value = [&](const char* name, bool& ok) -> Extended {
      // The row number counts from 1, as in the grid's fixed column.
      if (name[0] == 'n') return row;
      int code = 0;
      const Extended v = ValNumber(name[0] == 'x' ? x : y, code);
      // Once any used variable fails to parse, ok stays false for the row.
      ok = ok && code == 0;
      return v;
    };
    bool ok = true;
    const Extended value1 = uses1 ? value(var1, ok) : 0;
    const Extended value2 = uses2 ? value(var2, ok) : 0;
    std::string result;
    if (ok) {
      Byte evalError = ecNone;
      const Extended v = calculator.Calculate(*postfix, evalError, value1, value2);
      // The target cell is emptied when a used cell does not parse, when the evaluation reports an
      // error, or when the result's magnitude exceeds MaxFieldMagnitude.
      if (evalError == ecNone && std::fabs(v) <= MaxFieldMagnitude) result = FormatNumber(v);
    }
    (xColumn ? x : y) = result;
  }
  SetTableTexts(texts);
  RecordTableUndo();
}

// Statistics of one column over every cell that parses as a number; blank and bad cells are
// skipped.
TColumnStatistics ColumnStatistics(const TTableTexts& texts, bool xColumn) {
  TColumnStatistics stats;
  Extended minimum = std::numeric_limits<Extended>::infinity();
  Extended maximum = -std::numeric_limits<Extended>::infinity();
  Extended sum = 0;
  Extended squares = 0;
  std::vector<Extended> values;
  for (const auto& [x, y] : texts) {
    int code = 0;
    const Extended v = ValNumber(xColumn ? x : y, code);
    if (code != 0) continue;
    values.push_back(v);
    if (v < minimum) minimum = v;
    if (v > maximum) maximum = v;
    sum += v;
    squares += v * v;
  }
  stats.Count = static_cast<int>(values.size());
  // With no numbers at all, every value after Count keeps its default.
  if (stats.Count == 0) return stats;
  stats.Minimum = minimum;
  stats.Maximum = maximum;
  // Arithmetic mean, then quadratic mean: the values 1 and 3 give a mean of 2 and a quadratic mean
  // of sqrt(5), about 2.236.
  stats.Mean = sum / stats.Count;
  stats.SquareMean = std::sqrt(squares / stats.Count);
  if (stats.Count >= 2) {
    Extended deviations = 0;
    for (Extended v : values) deviations += (stats.Mean - v) * (stats.Mean - v);
    // The sample standard deviation divides by n - 1: for 1 and 3 it is sqrt(2 / 1), about 1.414.
    // It needs two values, which is why ShowTableInfo asks for two.
    stats.StdDeviation = std::sqrt(deviations / (stats.Count - 1));
  }
  return stats;
}

// ---- The undo ring ----

void TStdPropsForm::RecordTableUndo() {
  // While recording is off (during a replace run), grid changes are not recorded.
  if (!TableUndoOn) return;
  const TTableTexts grid = TableTexts();
  // TableSnapshots[0] holds the last recorded state, and an unchanged grid adds no step.
  if (grid == TableSnapshots[0]) return;
  // Slots 1 to 15 form a ring from UndoFirst, the oldest step, to UndoCurrent, the newest; 0 means
  // the ring is empty.
  if (UndoFirst == 0) {
    UndoFirst = 1;
    UndoCurrent = 1;
  } else {
    // Steps from slot 15 back to slot 1: after 15 steps UndoCurrent is 15 and UndoFirst is 1, and
    // the 16th step writes slot 1 and moves UndoFirst to 2.
    UndoCurrent = UndoCurrent % 15 + 1;
    // The ring holds 15 states: the oldest goes.
    if (UndoCurrent == UndoFirst) UndoFirst = UndoFirst % 15 + 1;
  }
  // The previous recorded state goes into the ring, and the new one becomes the base.
  TableSnapshots[static_cast<std::size_t>(UndoCurrent)] = std::move(TableSnapshots[0]);
  // A new step ends any chain of redos.
  RedoNext = 0;
  RedoLast = 0;
  TableSnapshots[0] = grid;
  UpdateTableButtons();
}

void TStdPropsForm::ExchangeWithSlot(int slot) {
  // The grid shows the stored state, and the slot keeps the last recorded state so that a later
  // redo or undo through this slot can bring it back.
  TTableTexts& stored = TableSnapshots[static_cast<std::size_t>(slot)];
  SetTableTexts(stored);
  stored = TableSnapshots[0];
  TableSnapshots[0] = TableTexts();
}

void TStdPropsForm::UndoTable() {
  if (UndoFirst == 0) return;
  // The first undo after a change marks the newest slot as the end of the redo chain.
  if (RedoNext == 0) RedoLast = UndoCurrent;
  RedoNext = UndoCurrent;
  ExchangeWithSlot(UndoCurrent);
  if (UndoCurrent == UndoFirst) {
    UndoFirst = 0;
    UndoCurrent = 0;
  } else {
    // Moves one slot back in the ring 1 to 15: from 2 it goes to (2 + 13) % 15 + 1 = 1, and from 1
    // to 15.
    UndoCurrent = (UndoCurrent + 13) % 15 + 1;
  }
  UpdateTableButtons();
}

void TStdPropsForm::RedoTable() {
  if (RedoNext == 0) return;
  // Redoing from an empty ring starts the ring again at the slot being redone.
  if (UndoCurrent == 0) UndoFirst = RedoNext;
  UndoCurrent = RedoNext;
  ExchangeWithSlot(RedoNext);
  if (RedoNext == RedoLast) {
    RedoNext = 0;
    RedoLast = 0;
  } else {
    // Moves one slot forward in the ring: from 15 it goes to 1.
    RedoNext = RedoNext % 15 + 1;
  }
  UpdateTableButtons();
}

void TStdPropsForm::ResetTableUndo() {
  // Recording is on again and the ring is emptied, with the grid as it is now as the base state.
  TableUndoOn = true;
  UndoFirst = 0;
  UndoCurrent = 0;
  RedoNext = 0;
  RedoLast = 0;
  TableSnapshots[0] = TableTexts();
  UpdateTableButtons();
}

void TStdPropsForm::UpdateTableButtons() {
  // Undo is possible while the ring holds a step, and redo while a redo chain exists.
  UndoButton->SetEnabled(UndoFirst != 0);
  RedoButton->SetEnabled(RedoNext != 0);
}

void TStdPropsForm::Activate() {
  // Every activation of the dialog starts a fresh undo history from the grid as it is shown.
  ResetTableUndo();
  TForm::Activate();
}

void TStdPropsForm::GridKeyDown(std::uint16_t& key, TShiftState shift) {
  // The Ctrl shortcuts act only with Ctrl alone, without Shift or Alt.
  const bool ctrl = shift.Contains(ssCtrl) && !shift.Contains(ssShift) && !shift.Contains(ssAlt);
  if (key == VK_RETURN) {
    key = 0;
    // Enter moves from X to Y in the same row, then to X of the next row; on the last row's Y cell
    // it stays put.
    if (NumTableGrid->Col() == 1) {
      NumTableGrid->SetCol(2);
    } else if (NumTableGrid->Row() < GridRows) {
      NumTableGrid->SetCol(1);
      NumTableGrid->SetRow(NumTableGrid->Row() + 1);
    }
  } else if (key == VK_ESCAPE) {
    key = 0;
    // Esc in the grid cancels the whole dialog.
    SetModalResult(mrCancel);
  } else if (ctrl && key == 'Y') {
    key = 0;
    DeleteTableRow();
  } else if (ctrl && key == 'I') {
    key = 0;
    InsertTableRow();
  }
}

// ---- The table dialogs ----

template <class T>
T* TStdPropsForm::TableDialog(T* programs, T*& own) {
  // The program's instance made at start; without one (tests, tools) one of the dialog's own.
  if (programs) return programs;
  // The dialog's own instance is made once and kept for later runs.
  if (!own) {
    own = CreateForm<T>(this);
    TranslateToolForm(own);
  }
  return own;
}

void TStdPropsForm::RunModifyDialog(bool modifyMode) {
  TModifyTableForm* dialog = TableDialog(ModifyTableForm, FModifyTableForm);
  dialog->ModifyMode = modifyMode;
  if (dialog->ShowModal() != mrOk) return;
  // "All rows" covers rows 1 to TablePointCount; otherwise the dialog's first and last rows are
  // used, and ModifyTable clamps them.
  const bool all = dialog->AllRows();
  ModifyTable(dialog->FormulaEdit->Text(), modifyMode, dialog->XColumn(), all ? 1 : dialog->FirstRow(),
              all ? TablePointCount : dialog->LastRow());
}

void TStdPropsForm::ShowTableInfo() {
  // Made anew for each showing and freed when the showing ends.
  std::unique_ptr<TTableInfoForm> info(CreateForm<TTableInfoForm>(nullptr));
  TranslateToolForm(info.get());
  const TTableTexts texts = TableTexts();
  const std::string error = TranslateString("Error");
  for (const bool x : {true, false}) {
    const TColumnStatistics stats = ColumnStatistics(texts, x);
    auto show = [&](TEdit* edit, Extended value, int needed) {
      // A value needing more numbers than the column holds shows the translated "Error": the
      // minimum needs one number, the standard deviation two.
      edit->SetText(stats.Count >= needed ? FormatNumber(value) : error);
    };
    show(x ? info->MinXEdit : info->MinYEdit, stats.Minimum, 1);
    show(x ? info->MaxXEdit : info->MaxYEdit, stats.Maximum, 1);
    show(x ? info->AMeanXEdit : info->AMeanYEdit, stats.Mean, 1);
    show(x ? info->SqMeanXEdit : info->SqMeanYEdit, stats.SquareMean, 1);
    show(x ? info->StdDevXEdit : info->StdDevYEdit, stats.StdDeviation, 2);
  }
  info->ShowModal();
}

void TStdPropsForm::RunCopyDialog(bool cutMode) {
  TCopyTableForm* dialog = TableDialog(CopyTableForm, FCopyTableForm);
  dialog->CutMode = cutMode;
  dialog->Table = &FTableCells;
  // Copying does not change the grid, so only cutting records undo steps, and the step after it is
  // recorded only when the dialog closes with OK.
  if (cutMode) RecordTableUndo();
  const bool done = dialog->ShowModal() == mrOk;
  if (cutMode && done) RecordTableUndo();
}

void TStdPropsForm::RunFindDialog() {
  TFindForm* dialog = TableDialog(FindForm, FFindForm);
  dialog->Table = &FTableCells;
  // Recorded before and after, so that changes made from the find dialog become one undo step.
  RecordTableUndo();
  dialog->ShowModal();
  RecordTableUndo();
}

void TStdPropsForm::RunReplaceDialog() {
  TReplaceForm* dialog = TableDialog(ReplaceForm, FReplaceForm);
  dialog->Table = &FTableCells;
  RecordTableUndo();
  // The replacements of one run are one undo step.
  TableUndoOn = false;
  // Turns recording back on even if the modal run leaves by an exception.
  const TScopeExit recordingBack([this]() noexcept { TableUndoOn = true; });
  dialog->ShowModal();
  // Set directly as well, because the scope exit runs only on return, and the step below must be
  // recorded with recording on.
  TableUndoOn = true;
  RecordTableUndo();
}

bool ExecuteGraphDialog(TGraphRecord& record, const std::string& caption) {
  // The one instance is made on first use and owned by the application.
  if (!StdPropsForm) StdPropsForm = CreateForm<TStdPropsForm>(Application);
  TStdPropsForm* dialog = StdPropsForm;
  // Each showing starts on the first page with the record's values loaded.
  dialog->PropsPageControl->SetActivePage(dialog->PropsTabSheet);
  dialog->GraphRecord = record;
  dialog->SetPropsInForm(dialog->GraphRecord);
  dialog->SetCaption(caption);
  // The focus is set before showing, so the dialog opens on the first formula or on the grid's
  // first cell.
  dialog->FocusFormulaControl();
  if (dialog->ShowModal() != mrOk) return false;
  // The caller's record changes only on OK; Cancel and Esc leave it untouched.
  record = dialog->GraphRecord;
  return true;
}
