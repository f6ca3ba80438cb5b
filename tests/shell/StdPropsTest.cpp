// The graph properties dialog: loading a record, the kind switch, the input checks of OK and what OK
// stores, and the table editor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calculus/ModifyTableForm.h"
#include "calculus/TableInfoForm.h"
#include "document/NumberText.h"
#include "document/Records.h"
#include "platform/Clipboard.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "shell/StdProps.h"
#include "tests/document/PngSupport.h"

namespace {

// Each test gets a new properties dialog over reset document defaults. The global StdPropsForm
// points at the same form, so ExecuteGraphDialog in the main window's road test shows this one:
// the captions checked there prove it.
class StdProps : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultDocProps();
    Form = CreateForm<TStdPropsForm>(nullptr);
    StdPropsForm = Form;
  }

  // Loads the record as the callers do and shows the dialog; answer runs while it is shown.
  int Run(const TGraphRecord& record, const std::function<void()>& answer) {
    // The record is stored in the form first and the controls are then loaded from that stored
    // copy, in the same order the callers use. A test that calls OKButtonClick reads the result
    // back from Form->GraphRecord.
    Form->GraphRecord = record;
    Form->SetPropsInForm(Form->GraphRecord);
    // The answer runs once the modal loop has shown the dialog, so pictures, focus and page checks
    // must happen inside it. The lambda captures by reference, which holds because ShowModal
    // returns before Run does.
    Driver.AnswerNextModal([&](TCustomForm*) {
      answer();
      // A rejected OK leaves mrNone and the dialog open. Cancel then ends the loop so the test
      // cannot hang. After Run, a rejected OK therefore reads as mrCancel, which is why the check
      // tests look at mrNone inside the answer.
      if (Form->ModalResult() == mrNone) Form->SetModalResult(mrCancel);
    });
    return Form->ShowModal();
  }

  // It queues the modal and message-box answers and sends the keys, clicks and mouse presses the
  // tests use.
  TTestDriver Driver;
  TStdPropsForm* Form = nullptr;
};

// Whether the control is visible with all its parents up to the form (the pages aside: only one of
// them shows at a time).
bool Seen(const TControl* control) {
  // The walk goes up the parent chain and stops at the first tab sheet, or at the top when there
  // is none. A control on a page that is not active still counts as seen. For FormulaPolarEdit
  // inside FormulaGroupBox, both the edit and the group box must be visible.
  for (; control && !dynamic_cast<const TTabSheet*>(control); control = control->Parent())
    if (!control->Visible()) return false;
  // A null control, or a chain that reaches a page or the top with every control visible, gives
  // true.
  return true;
}

// The document's new-graph style is copied first and SetNewProps fills the kind's defaults after
// it, so any value SetNewProps sets wins over the copied style.
TGraphRecord NewRecord(int kind) {
  TGraphRecord record;
  record.Kind = kind;
  record.Style() = CurrentDocProps.NewGraphStyle;
  TStdPropsForm::SetNewProps(record);
  return record;
}

// The dialog as it is shown, for a look at it (CURVELLA_SHOT_DIR names a folder to store the pictures
// in): what one kind hides leaves nothing on the screen, the table tools show their glyphs, and the
// colour picker shows the graph's colour.
TEST_F(StdProps, WhatTheDialogShows) {
  // Without the variable no picture is written; the checks run all the same.
  const char* dir = std::getenv("CURVELLA_SHOT_DIR");
  // The window picture is taken inside the modal answer, because the dialog exists on screen only
  // while ShowModal runs. For kind 2 on page 1 the file is graph-kind2-page1.png.
  auto picture = [&](int kind, int page, TColor color) {
    TGraphRecord record = NewRecord(kind);
    record.Color = color;
    TBitmap bitmap;
    Run(record, [&] {
      Form->PropsPageControl->SetActivePageIndex(page);
      Driver.WindowPicture(Form, bitmap);
    });
    // The picture is copied out of the local bitmap, so the returned value outlives it.
    auto shot = curvella::test::CapturePicture(bitmap.Canvas(), bitmap.Width(), bitmap.Height());
    if (dir)
      curvella::test::WritePng(
          std::string(dir) + "/graph-kind" + std::to_string(kind) + "-page" + std::to_string(page) + ".png",
          shot);
    return shot;
  };
  // Pixels of a colour inside a control, in the form's client coordinates.
  auto count = [&](const curvella::test::TPicture& shot, TControl* control, TColor color) {
    // The shot covers the form's client area, so the control's client origin is mapped to the
    // screen and back into the form's coordinates. Only exact colour matches are counted over the
    // control's Width by Height pixels.
    const TPoint origin = Form->ScreenToClient(control->ClientToScreen(TPoint{0, 0}));
    int found = 0;
    for (int y = 0; y < control->Height(); ++y)
      for (int x = 0; x < control->Width(); ++x) found += shot.At(origin.X + x, origin.Y + y) == color;
    return found;
  };
  // Kinds 0 to 5 are the non-table kinds. The table is pictured on its own below, since its tools
  // are expected to show.
  for (int kind = 0; kind <= 5; ++kind) {
    // Palette entry 12 is the colour stored as 0xFF0000 in the colour test. The combo must show it
    // over more than 100 pixels.
    const auto shot = picture(kind, 0, Palette[12]);
    // Right of the style group, where the table tools stand in the wide layout, the page is empty.
    const TPoint corner = Form->ScreenToClient(Form->GraphGroupBox->ClientToScreen(TPoint{0, 0}));
    // The sample column starts 2 pixels right of the style group. The colour at 20 pixels below
    // the group's top is taken as the page background. Three columns over 200 rows, from 100 above
    // to 100 below that top, must all match it.
    const int right = corner.X + Form->GraphGroupBox->Width() + 2;
    const TColor page = shot.At(right, corner.Y + 20);
    int ink = 0;
    for (int y = corner.Y - 100; y < corner.Y + 100; ++y)
      for (int x = right; x < right + 3; ++x) ink += shot.At(x, y) != page;
    EXPECT_EQ(ink, 0) << "kind " << kind;
    EXPECT_GT(count(shot, Form->ColorComboBox, Palette[12]), 100) << "kind " << kind;
    // The second page is pictured only to be looked at; nothing is checked on it.
    picture(kind, 1, Palette[12]);
  }
  // Palette entry 9 is red, 0x0000FF, as the colour test states.
  const auto table = picture(gkTable, 0, Palette[9]);
  EXPECT_GT(count(table, Form->DeleteButton, Palette[9]), 5);  // the red cross
  EXPECT_GT(count(table, Form->InfoButton, Palette[12]), 40);  // the blue disc
  EXPECT_GT(count(table, Form->PasteButton, Palette[3]), 40);  // the olive clipboard
  // Entry 13 is 0xFF00FF, the value OK stores for combo index 13. Not one pixel of it may reach
  // the screen in the copy button's glyph.
  EXPECT_EQ(count(table, Form->CopyButton, Palette[13]), 0);   // the transparent colour is left out
  EXPECT_GT(count(table, Form->ColorComboBox, Palette[9]), 100);
  picture(gkTable, 1, Palette[9]);
}

// ---------------------------------------------------------------------------------------------
// Loading a record

TEST_F(StdProps, StyleValuesOutsideThePickersAreClampedAndStoredBackAsShown) {
  // The first five fields are what the record holds, the next five the combo indices expected, and
  // the last two the line width and point size OK writes back.
  struct Case {
    std::int32_t LineWidth, LineStyle, PointWidth;
    Byte PointStyle;
    std::int32_t Brush;
    int WidthIndex, StyleIndex, SizeIndex, MarkerIndex, BrushIndex;
    std::int32_t StoredWidth, StoredSize;
  };
  // These rows show how a value maps to an item. Line width w shows at index w-1 over 5 widths, so
  // 9 clamps to index 4 and is stored as 5. Point size s shows at (s-1)/2 over the odd sizes 1 to
  // 11, so 255 shows index 5 and is stored as 11, and 4 shows index 2 and is stored as 5. Line
  // style clamps to 0..3, the marker to 0..7 and the brush to 0..6. A line width of 0 is stored as
  // 1.
  const Case cases[] = {
      {3, 2, 7, 4, 3, 2, 2, 3, 4, 3, 3, 7},       // values of the pickers stay as they are
      {0, -1, 0, 0, -5, 0, 0, 0, 0, 0, 1, 1},     // below every item: the first
      {9, 4, 255, 200, 7, 4, 3, 5, 7, 6, 5, 11},  // above every item: the last
      {1, 0, 4, 1, 0, 0, 0, 2, 1, 0, 1, 5},       // an even size shows the next odd one
      {-40, 100000, -3, 255, 100, 0, 3, 0, 7, 6, 1, 1},
  };
  for (const Case& c : cases) {
    TGraphRecord record = NewRecord(gkYFromX);
    record.LineWidth = c.LineWidth;
    record.LineStyle = c.LineStyle;
    record.PointWidth = c.PointWidth;
    record.PointStyle = c.PointStyle;
    record.BrushStyle = c.Brush;
    TGraphRecord stored;
    Run(record, [&] {
      EXPECT_EQ(Form->LineWidthComboBox->ItemIndex(), c.WidthIndex);
      EXPECT_EQ(Form->LineStyleComboBox->ItemIndex(), c.StyleIndex);
      EXPECT_EQ(Form->PointWidthComboBox->ItemIndex(), c.SizeIndex);
      EXPECT_EQ(Form->PointStyleComboBox->ItemIndex(), c.MarkerIndex);
      EXPECT_EQ(Form->BrushComboBox->ItemIndex(), c.BrushIndex);
      // The OK handler is called directly, without a click. With a fresh record every other check
      // passes, so the stored values are those of the pickers.
      Form->OKButtonClick(nullptr);
    });
    ASSERT_EQ(Form->ModalResult(), mrOk);
    const TGraphRecord& out = Form->GraphRecord;
    EXPECT_EQ(out.LineWidth, c.StoredWidth) << c.LineWidth;
    // Style, marker and brush are stored as their combo indices. A line style of -1 therefore
    // comes back as 0, and 100000 comes back as 3.
    EXPECT_EQ(out.LineStyle, c.StyleIndex);
    EXPECT_EQ(out.PointWidth, c.StoredSize) << c.PointWidth;
    EXPECT_EQ(out.PointStyle, c.MarkerIndex);
    EXPECT_EQ(out.BrushStyle, c.BrushIndex);
  }
}

TEST_F(StdProps, ColoursOfThePaletteAreChosenOthersAreKeptUntilOneIsPicked) {
  TGraphRecord record = NewRecord(gkYFromX);
  record.Color = 0x0000FF;  // red, palette entry 9
  Run(record, [&] {
    EXPECT_EQ(Form->ColorComboBox->ItemIndex(), 9);
    // Index 12 stores 0xFF0000. Since 0x0000FF is red, the low byte is red, and the blue disc
    // checked in the picture test has this colour.
    Form->ColorComboBox->SetItemIndex(12);
    Form->OKButtonClick(nullptr);
  });
  EXPECT_EQ(Form->GraphRecord.Color, 0xFF0000);
  // A colour that no palette entry holds selects no item (-1). OK then keeps the record's colour
  // unchanged instead of taking an entry.
  record.Color = 0x123456;
  Run(record, [&] {
    EXPECT_EQ(Form->ColorComboBox->ItemIndex(), -1);
    Form->OKButtonClick(nullptr);
  });
  EXPECT_EQ(Form->GraphRecord.Color, 0x123456);
}

// The controls each kind shows on the first page, and the second page's sets.
TEST_F(StdProps, EachKindShowsItsOwnControls) {
  struct Case {
    int Kind;
    std::function<std::vector<TControl*>(TStdPropsForm*)> Shown;
  };
  // These are all the controls that depend on the kind. Any control not in a kind's list must be
  // hidden, and so nothing a kind does not own can stay on the screen.
  auto formulaControls = [](TStdPropsForm* f) -> std::vector<TControl*> {
    return {f->FormulaYFromXLabel,  f->FormulaYFromXEdit, f->FormulaXFromYLabel,  f->FormulaXFromYEdit,
            f->FormulaPolarLabel,   f->FormulaPolarEdit,  f->FormulaParamXLabel,  f->FormulaParamXEdit,
            f->FormulaParamYLabel,  f->FormulaParamYEdit, f->FormulaEquationEdit, f->EqualLabel,
            f->EquationComboBox,    f->EquationFLabel,    f->DifFieldComboBox,    f->DifFieldLabel,
            f->FormulaDifFieldEdit, f->NumTableGrid,      f->TableGroupBox,       f->FormulaGroupBox,
            f->IntervalsGroupBoxXY, f->PlotGroupBoxXY,    f->IntervalGroupBoxAT,  f->PlotGroupBoxAT,
            f->IntervalsGroupBoxEq, f->PlotGroupBoxEq,    f->IntervalsGroupBoxDF, f->PlotGroupBoxDF,
            f->SortRadioGroup,      f->SmoothingGroupBox, f->PiLabelMin};
  };
  const Case cases[] = {
      {gkYFromX,
       [](TStdPropsForm* f) -> std::vector<TControl*> {
         return {f->FormulaGroupBox, f->FormulaYFromXLabel, f->FormulaYFromXEdit, f->IntervalsGroupBoxXY,
                 f->PlotGroupBoxXY};
       }},
      {gkXFromY,
       [](TStdPropsForm* f) -> std::vector<TControl*> {
         return {f->FormulaGroupBox, f->FormulaXFromYLabel, f->FormulaXFromYEdit, f->IntervalsGroupBoxXY,
                 f->PlotGroupBoxXY};
       }},
      {gkPolar,
       [](TStdPropsForm* f) -> std::vector<TControl*> {
         // The polar kind alone shows PiLabelMin: its bounds are read in multiples of Pi, as the
         // polar bound message says.
         return {f->FormulaGroupBox,    f->FormulaPolarLabel, f->FormulaPolarEdit,
                 f->IntervalGroupBoxAT, f->PlotGroupBoxAT,    f->PiLabelMin};
       }},
      {gkParam,
       [](TStdPropsForm* f) -> std::vector<TControl*> {
         return {f->FormulaGroupBox,   f->FormulaParamXLabel, f->FormulaParamXEdit, f->FormulaParamYLabel,
                 f->FormulaParamYEdit, f->IntervalGroupBoxAT, f->PlotGroupBoxAT};
       }},
      {gkEquation,
       [](TStdPropsForm* f) -> std::vector<TControl*> {
         return {f->FormulaGroupBox, f->FormulaEquationEdit, f->EqualLabel,    f->EquationComboBox,
                 f->EquationFLabel,  f->IntervalsGroupBoxEq, f->PlotGroupBoxEq};
       }},
      {gkDifField,
       [](TStdPropsForm* f) -> std::vector<TControl*> {
         return {f->FormulaGroupBox,     f->DifFieldComboBox,    f->DifFieldLabel,
                 f->FormulaDifFieldEdit, f->IntervalsGroupBoxDF, f->PlotGroupBoxDF};
       }},
      {gkTable,
       [](TStdPropsForm* f) -> std::vector<TControl*> {
         return {f->NumTableGrid, f->TableGroupBox, f->SortRadioGroup, f->SmoothingGroupBox};
       }},
  };
  // Each kind after every other, so that nothing a kind showed is left behind.
  for (const Case& before : cases) {
    for (const Case& c : cases) {
      // Both records are loaded into the one form, one after the other, as a kind switch through
      // loading would do.
      Form->GraphRecord = NewRecord(before.Kind);
      Form->SetPropsInForm(Form->GraphRecord);
      Form->GraphRecord = NewRecord(c.Kind);
      Form->SetPropsInForm(Form->GraphRecord);
      const std::vector<TControl*> shown = c.Shown(Form);
      for (TControl* control : formulaControls(Form)) {
        const bool expected = std::find(shown.begin(), shown.end(), control) != shown.end();
        EXPECT_EQ(Seen(control), expected)
            << control->Name() << " of kind " << c.Kind << " after " << before.Kind;
      }
      // The kind combo's item indices follow the kind numbers.
      EXPECT_EQ(Form->GraphStyleComboBox->ItemIndex(), c.Kind);
      // The wide layout is on for the table kind only.
      EXPECT_EQ(Form->TableLayout, c.Kind == gkTable);
    }
  }
}

TEST_F(StdProps, ATableWidensTheDialogAroundItsCentre) {
  // The form is moved to 400,200 with its size kept, so the later rectangles can be computed from
  // fixed numbers.
  Form->SetBounds(400, 200, Form->Width(), Form->Height());
  const TRect narrow = Form->BoundsRect();
  const TRect page = Form->PropsPageControl->BoundsRect();
  const TRect ok = Form->OKButton->BoundsRect();
  const TRect style = Form->GraphGroupBox->BoundsRect();
  EXPECT_EQ(narrow.Width(), 291);
  EXPECT_EQ(page.Width(), 269);
  // The table adds 256 to the width and 84 to the height. The left edge moves back by 128, half of
  // 256, so the form spans 272 to 819 instead of 400 to 691. Its horizontal centre stays at 545.5.
  // The top moves up by 41.
  Form->SetPropsInForm(NewRecord(gkTable));
  EXPECT_EQ(Form->BoundsRect(),
            (TRect{400 - 128, 200 - 41, 400 - 128 + 291 + 256, 200 - 41 + narrow.Height() + 84}));
  // The page control grows by 256 by 83, one pixel less in height than the form's 84.
  EXPECT_EQ(Form->PropsPageControl->Width(), 269 + 256);
  EXPECT_EQ(Form->PropsPageControl->Height(), page.Height() + 83);
  // The OK button moves by the page's full growth, 256 right and 83 down, so it keeps its place at
  // the lower right.
  EXPECT_EQ(Form->OKButton->BoundsRect(),
            (TRect{ok.Left + 256, ok.Top + 83, ok.Right + 256, ok.Bottom + 83}));
  // The style group moves 256 right but only 67 down.
  EXPECT_EQ(Form->GraphGroupBox->BoundsRect(),
            (TRect{style.Left + 256, style.Top + 67, style.Right + 256, style.Bottom + 67}));
  // Loading a table again changes nothing; another kind restores the narrow layout.
  Form->SetPropsInForm(NewRecord(gkTable));
  // The width is still 291 + 256 and not widened twice: the change happens only when the layout
  // passes from narrow to table.
  EXPECT_EQ(Form->Width(), 291 + 256);
  // Any other kind restores the narrow rectangle exactly, position included, together with the
  // moved controls.
  Form->SetPropsInForm(NewRecord(gkPolar));
  EXPECT_EQ(Form->BoundsRect(), narrow);
  EXPECT_EQ(Form->OKButton->BoundsRect(), ok);
  EXPECT_EQ(Form->GraphGroupBox->BoundsRect(), style);
}

// A use-default flag of the record is the negation of its check box; with the flag set the fields show
// the document's values, disabled.
TEST_F(StdProps, DefaultFlagsAreUntickedBoxesOverTheDocumentsValues) {
  // These document values are the ones the disabled fields must show.
  CurrentDocProps.MinX = -3;
  CurrentDocProps.MaxX = 4;
  CurrentDocProps.MinY = -5;
  CurrentDocProps.MaxY = 6;
  CurrentDocProps.StepsNum = 321;
  CurrentDocProps.MaxGap = 77;
  struct Case {
    int Kind;
    Byte WholeView, UseDocDefaults;
    const char* Min;
    const char* Max;
    const char* Steps;
  };
  // WholeView 1 shows the document's bounds, -3..4 for y=f(x) and -5..6 for x=f(y). UseDocDefaults
  // 1 shows the document's 321 steps. With both 0, the record's own 1, 2 and 40 show. The last row
  // mixes the two: its own bounds with the document's steps.
  const Case cases[] = {
      {gkYFromX, 1, 1, "-3", "4", "321"},
      {gkXFromY, 1, 1, "-5", "6", "321"},
      {gkYFromX, 0, 0, "1", "2", "40"},
      {gkXFromY, 0, 1, "1", "2", "321"},
  };
  for (const Case& c : cases) {
    TGraphRecord record = NewRecord(c.Kind);
    // Both function kinds share TFunctionSettings, so one reference serves either sub-record.
    TFunctionSettings& settings =
        c.Kind == gkYFromX ? static_cast<TFunctionSettings&>(record.YFromX) : record.XFromY;
    settings.WholeView = c.WholeView;
    settings.UseDocDefaults = c.UseDocDefaults;
    settings.From = 1;
    settings.To = 2;
    settings.StepsNum = 40;
    settings.MaxGap = 9;
    Form->SetPropsInForm(record);
    EXPECT_EQ(Form->IntervalsCheckBoxXY->Checked(), c.WholeView == 0);
    EXPECT_EQ(Form->MinXYEdit->Enabled(), c.WholeView == 0);
    EXPECT_EQ(Form->MinXYEdit->Text(), c.Min);
    EXPECT_EQ(Form->MaxXYEdit->Text(), c.Max);
    EXPECT_EQ(Form->PlotCheckBoxXY->Checked(), c.UseDocDefaults == 0);
    EXPECT_EQ(Form->StepsNumEditXY->Enabled(), c.UseDocDefaults == 0);
    EXPECT_EQ(Form->StepsNumEditXY->Text(), c.Steps);
    // The same MinXYEdit and MaxXYEdit serve both function kinds; only the label names the axis.
    EXPECT_EQ(Form->LabelXYMin->Caption(), c.Kind == gkYFromX ? "Minimum of X" : "Minimum of Y");
  }
  // Clearing a tick shows the document's values again; ticking keeps what is shown.
  TGraphRecord record = NewRecord(gkEquation);
  // An equation with its own bounds shows XFrom 1. Unticking the box replaces that with the
  // document's -3 and disables the Y fields. Ticking again keeps -3 rather than bringing back 1,
  // and enables the labels.
  record.Equation.WholeView = 0;
  record.Equation.XFrom = 1;
  Form->SetPropsInForm(record);
  EXPECT_EQ(Form->MinXEditEq->Text(), "1");
  Form->IntervalsCheckBoxEq->SetChecked(false);
  EXPECT_EQ(Form->MinXEditEq->Text(), "-3");
  EXPECT_FALSE(Form->MinYEditEq->Enabled());
  Form->IntervalsCheckBoxEq->SetChecked(true);
  EXPECT_EQ(Form->MinXEditEq->Text(), "-3");
  EXPECT_TRUE(Form->MaxYLabelEq->Enabled());
}

TEST_F(StdProps, StyleControlsFollowTheKindAndTheRelation) {
  struct Case {
    int Kind;
    int Relation;
    bool LinesShown, BrushShown, LinesEnabled, WidthEnabled, LineStyleEnabled, PointsEnabled;
  };
  // A relation of 0 shows the line controls and hides the brush. Relations 1 and 2 do the reverse.
  // The direction field disables the lines box, the line style and the point size but leaves the
  // width enabled. An equation with relation 0 disables only the line style.
  const Case cases[] = {
      {gkYFromX, 0, true, false, true, true, true, true},
      {gkDifField, 0, true, false, false, true, false, false},
      {gkEquation, 0, true, false, true, true, false, true},
      {gkEquation, 1, false, true, true, true, true, true},
      {gkEquation, 2, false, true, true, true, true, true},
      {gkTable, 0, true, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    TGraphRecord record = NewRecord(c.Kind);
    record.Equation.Relation = c.Relation;
    Form->SetPropsInForm(record);
    EXPECT_EQ(Form->LinesCheckBox->Visible(), c.LinesShown) << c.Kind << "/" << c.Relation;
    EXPECT_EQ(Form->PointStyleComboBox->Visible(), c.LinesShown) << c.Kind << "/" << c.Relation;
    EXPECT_EQ(Form->BrushComboBox->Visible(), c.BrushShown) << c.Kind << "/" << c.Relation;
    EXPECT_EQ(Form->BrushLabel->Visible(), c.BrushShown) << c.Kind << "/" << c.Relation;
    // With the line controls hidden, their enabled state is not checked.
    if (!c.LinesShown) continue;
    EXPECT_EQ(Form->LinesCheckBox->Enabled(), c.LinesEnabled) << c.Kind;
    EXPECT_EQ(Form->LineWidthComboBox->Enabled(), c.WidthEnabled) << c.Kind;
    EXPECT_EQ(Form->LineStyleComboBox->Enabled(), c.LineStyleEnabled) << c.Kind;
    EXPECT_EQ(Form->PointWidthComboBox->Enabled(), c.PointsEnabled) << c.Kind;
  }
  // Choosing the relation switches the style group at once.
  Form->SetPropsInForm(NewRecord(gkEquation));
  // The change handler is called directly, as the combo would call it. The width combo is hidden
  // along with the rest of the line controls.
  Form->EquationComboBox->SetItemIndex(1);
  Form->EquationComboBoxChange(nullptr);
  EXPECT_TRUE(Form->BrushComboBox->Visible());
  EXPECT_FALSE(Form->LineWidthComboBox->Visible());
}

TEST_F(StdProps, TablePointsAndOptionsAreShown) {
  TGraphRecord record = NewRecord(gkTable);
  // Point 0 shows in grid row 1, because row 0 holds the headers, such as " X". Column 0 holds the
  // row number. 2000 points give 2001 rows, and point 1999 lands in row 2000.
  record.TablePoints[0] = {1.5L, -2};
  record.TablePoints[1] = {EmptyCell, 3};
  record.TablePoints[1999] = {1E20L, 4};
  // TableOptions holds the sort in its low value (0 by X, 1 by Y, 2 none), 4 for smoothing and the
  // quality times 8. So 1 + 4 + 16 means by Y, smoothed, quality index 2.
  record.TableOptions = 1 + 4 + 2 * 8;  // on Y, smoothed, high quality
  Form->SetPropsInForm(record);
  EXPECT_EQ(Form->NumTableGrid->RowCount(), 2001);
  EXPECT_EQ(Form->NumTableGrid->Cells(0, 2000), "2000");
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 0), " X");
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), "1.5");
  EXPECT_EQ(Form->NumTableGrid->Cells(2, 1), "-2");
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 2), "");
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 2000), FormatNumber(1E20L));
  // Points the record does not set show as empty cells, as EmptyCell does.
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 3), "");
  EXPECT_TRUE(Form->YRadioButton->Checked());
  EXPECT_FALSE(Form->NoRadioButton->Checked());
  EXPECT_TRUE(Form->SmoothingCheckBox->Checked());
  EXPECT_EQ(Form->SmoothingComboBox->ItemIndex(), 2);
  EXPECT_TRUE(Form->SmoothingComboBox->Enabled());
  // Another kind empties the cells.
  Form->SetPropsInForm(NewRecord(gkPolar));
  // Loading a kind other than the table clears the grid's cells.
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), "");
  // Unsmoothed, unsorted: the quality is disabled.
  record.TableOptions = 2;
  // Options 2 means no sort and the smoothing bit clear. The quality combo and its label are then
  // disabled.
  Form->SetPropsInForm(record);
  EXPECT_TRUE(Form->NoRadioButton->Checked());
  EXPECT_FALSE(Form->SmoothingComboBox->Enabled());
  EXPECT_FALSE(Form->QualityLabel->Enabled());
}

// ---------------------------------------------------------------------------------------------
// The kind switch

TEST_F(StdProps, TheTypedFormulaMovesToTheNewKind) {
  // The polar bounds shown after the switch come from the document's polar defaults.
  CurrentDocProps.PolarDefaults.From = -2;
  CurrentDocProps.PolarDefaults.To = 3;
  Form->GraphRecord = NewRecord(gkYFromX);
  Form->SetPropsInForm(Form->GraphRecord);
  // The typed formula is only in the edit, not in the record. The switch carries it to the new
  // kind's formula edit and sets GraphRecord.Kind.
  Form->FormulaYFromXEdit->SetText("sin(x)");
  Form->GraphStyleComboBox->SetItemIndex(gkPolar);
  Form->GraphStyleComboBoxClick(nullptr);
  EXPECT_EQ(Form->GraphRecord.Kind, gkPolar);
  EXPECT_EQ(Form->FormulaPolarEdit->Text(), "sin(x)");
  EXPECT_TRUE(Form->FormulaPolarEdit->Visible());
  EXPECT_EQ(Form->MinATEdit->Text(), "-2");
  EXPECT_EQ(Form->MaxATEdit->Text(), "3");
  EXPECT_TRUE(Form->PiLabelMin->Visible());
  // Through a table and back: the formula is carried over the table.
  Form->GraphStyleComboBox->SetItemIndex(gkTable);
  // The table kind has no formula edit, yet the text survives it. It comes back in the first
  // parametric edit, while the second stays empty.
  Form->GraphStyleComboBoxClick(nullptr);
  EXPECT_TRUE(Form->TableLayout);
  Form->GraphStyleComboBox->SetItemIndex(gkParam);
  Form->GraphStyleComboBoxClick(nullptr);
  EXPECT_EQ(Form->FormulaParamXEdit->Text(), "sin(x)");
  EXPECT_EQ(Form->FormulaParamYEdit->Text(), "");
}

TEST_F(StdProps, ChoosingTheShownKindChangesNothing) {
  TGraphRecord record = NewRecord(gkYFromX);
  record.YFromX.WholeView = 0;
  record.YFromX.From = 1;
  record.YFromX.To = 5;
  Form->GraphRecord = record;
  Form->SetPropsInForm(Form->GraphRecord);
  Form->FormulaYFromXEdit->SetText("x^2");
  Form->MinXYEdit->SetText("0.5");
  // With the shown kind still selected, the click leaves both typed texts alone. The record's From
  // stays 1 because edits are stored only by OK.
  Form->GraphStyleComboBoxClick(nullptr);
  EXPECT_EQ(Form->FormulaYFromXEdit->Text(), "x^2");
  EXPECT_EQ(Form->MinXYEdit->Text(), "0.5");
  EXPECT_EQ(Form->GraphRecord.YFromX.From, 1);
}

// ---------------------------------------------------------------------------------------------
// OK: the checks in their order

const std::string NumberMessage = "This value must be a number\rfrom -1*10^100 up to 1*10^100";

TEST_F(StdProps, TheFirstFailingCheckIsShownAndItsFieldFocused) {
  struct Case {
    const char* Title;
    int Kind;
    std::function<void(TStdPropsForm*)> Edit;
    std::string Message;
    std::function<TWinControl*(TStdPropsForm*)> Field;
  };
  using F = TStdPropsForm*;
  // The case order mirrors the order of the checks. The formula comes before the bounds. A comma
  // is no decimal point in these fields. Steps run from 1 to 20000 and the gap up to 1000000, and
  // a count too large for any integer gives the same message. Equation steps run from 10 to 200,
  // direction-field series from 2 to 100 and the line length from 4 to 100.
  const Case cases[] = {
      {"unclosed bracket", gkYFromX, [](F f) { f->FormulaYFromXEdit->SetText("sin(x"); }, "Not enough ')' ",
       [](F f) { return f->FormulaYFromXEdit; }},
      {"the formula before the bounds", gkYFromX,
       [](F f) {
         f->FormulaYFromXEdit->SetText("x+");
         f->MinXYEdit->SetText("a");
       },
       "Syntax error", [](F f) { return f->FormulaYFromXEdit; }},
      {"a variable of another kind", gkXFromY, [](F f) { f->FormulaXFromYEdit->SetText("x"); },
       "Syntax error", [](F f) { return f->FormulaXFromYEdit; }},
      {"second parametric formula", gkParam, [](F f) { f->FormulaParamYEdit->SetText("(t"); },
       "Not enough ')' ", [](F f) { return f->FormulaParamYEdit; }},
      {"two variables", gkEquation, [](F f) { f->FormulaEquationEdit->SetText("x*y*t"); }, "Syntax error",
       [](F f) { return f->FormulaEquationEdit; }},
      {"minimum not a number", gkYFromX, [](F f) { f->MinXYEdit->SetText("1,5"); }, NumberMessage,
       [](F f) { return f->MinXYEdit; }},
      {"maximum twice the limit", gkYFromX, [](F f) { f->MaxXYEdit->SetText("2*10^100"); }, NumberMessage,
       [](F f) { return f->MaxXYEdit; }},
      {"equal bounds", gkYFromX,
       [](F f) {
         f->MinXYEdit->SetText("3");
         f->MaxXYEdit->SetText("3");
       },
       "Maximum of X must be more\rthan minimum of X", [](F f) { return f->MaxXYEdit; }},
      {"reversed Y bounds", gkXFromY,
       [](F f) {
         f->MinXYEdit->SetText("3");
         f->MaxXYEdit->SetText("-3");
       },
       "Maximum of Y must be more\rthan minimum of Y", [](F f) { return f->MaxXYEdit; }},
      {"no steps", gkYFromX, [](F f) { f->StepsNumEditXY->SetText("0"); },
       "This value must be a natural\rnumber up to 20000", [](F f) { return f->StepsNumEditXY; }},
      {"one step too many", gkYFromX, [](F f) { f->StepsNumEditXY->SetText("20001"); },
       "This value must be a natural\rnumber up to 20000", [](F f) { return f->StepsNumEditXY; }},
      {"beyond the integers", gkYFromX, [](F f) { f->StepsNumEditXY->SetText("99999999999999999999"); },
       "This value must be a natural\rnumber up to 20000", [](F f) { return f->StepsNumEditXY; }},
      {"gap too large", gkXFromY, [](F f) { f->MaxGapEditXY->SetText("1000001"); },
       "This value must be a natural\rnumber up to 1000000", [](F f) { return f->MaxGapEditXY; }},
      {"polar bound", gkPolar, [](F f) { f->MinATEdit->SetText("x"); },
       "This value must be a number\rfrom -1*10^100Pi up to 1*10^100Pi", [](F f) { return f->MinATEdit; }},
      {"parametric order", gkParam,
       [](F f) {
         f->MinATEdit->SetText("1");
         f->MaxATEdit->SetText("0");
       },
       "Maximum of T must be more\rthan minimum of T", [](F f) { return f->MaxATEdit; }},
      {"polar steps", gkPolar, [](F f) { f->StepsNumEditAT->SetText("-4"); },
       "This value must be a natural\rnumber up to 20000", [](F f) { return f->StepsNumEditAT; }},
      {"equation Y order", gkEquation,
       [](F f) {
         f->MinYEditEq->SetText("5");
         f->MaxYEditEq->SetText("1");
       },
       "Maximum of Y must be more\rthan minimum of Y", [](F f) { return f->MaxYEditEq; }},
      {"equation horizontal steps", gkEquation, [](F f) { f->StepsNumXEditEq->SetText("9"); },
       "This value must be an integer\rfrom 10 up to 200", [](F f) { return f->StepsNumXEditEq; }},
      {"equation vertical steps", gkEquation, [](F f) { f->StepsNumYEditEq->SetText("201"); },
       "This value must be an integer\rfrom 10 up to 200", [](F f) { return f->StepsNumYEditEq; }},
      {"vertical series (second row) first", gkDifField,
       [](F f) {
         // Both series counts are wrong here, the horizontal one at 1 and the vertical one at 101.
         // The message names the vertical one's field, so the second row is checked first.
         f->StepsNumYEditDF->SetText("1");
         f->StepsNumXEditDF->SetText("101");
       },
       "This value must be an integer\rfrom 2 up to 100", [](F f) { return f->StepsNumXEditDF; }},
      {"horizontal series", gkDifField, [](F f) { f->StepsNumYEditDF->SetText("1"); },
       "This value must be an integer\rfrom 2 up to 100", [](F f) { return f->StepsNumYEditDF; }},
      {"line length", gkDifField,
       [this](F f) {
         // The spin edit keeps what is typed until it loses the focus.
         f->PropsPageControl->SetActivePage(f->OtherPropsTabSheet);
         // The spin edit takes only real keys. End and two Backspaces empty the shown value before
         // "3" is typed, as the text check confirms.
         f->FocusControl(f->LinesLengthEditDF);
         Driver.PressKey(VK_END);
         Driver.PressKey(VK_BACK);
         Driver.PressKey(VK_BACK);
         Driver.TypeText("3");
         EXPECT_EQ(f->LinesLengthEditDF->Text(), "3");
       },
       "This value must be an integer\rfrom 4 up to 100", [](F f) { return f->LinesLengthEditDF; }},
  };
  for (const Case& c : cases) {
    // Each failure is labelled with the case's title.
    SCOPED_TRACE(c.Title);
    TGraphRecord record = NewRecord(c.Kind);
    // The comment differs between the record ("before") and the edit ("after"). A stored comment
    // would therefore show that the rejected OK wrote something.
    record.Comment = "before";
    std::vector<std::string> shown;
    TWinControl* focused = nullptr;
    TTabSheet* page = nullptr;
    // Every message is collected and answered with OK. Exactly one may appear: the first failing
    // check stops the rest.
    Driver.AnswerMessageBox([&](const std::string& msg, TMsgDlgType, TMsgDlgButtons) {
      shown.push_back(msg);
      return mrOk;
    });
    Run(record, [&] {
      // A formula field starts from the other page and every other field from the first. The page
      // found afterwards then shows that OK itself turned to the failing field's page.
      Form->PropsPageControl->SetActivePage(
          c.Field(Form)->Parent() == Form->FormulaGroupBox ? Form->OtherPropsTabSheet : Form->PropsTabSheet);
      Form->DescriptionEdit->SetText("after");
      // The user edits the kind's own values: their boxes are ticked.
      for (TCheckBox* box : {Form->IntervalsCheckBoxXY, Form->PlotCheckBoxXY, Form->PlotCheckBoxAT,
                             Form->IntervalsCheckBoxEq, Form->IntervalsCheckBoxDF})
        box->SetChecked(true);
      // The boxes ticked just before keep the edited fields enabled and holding the kind's own
      // values, as the default-flag test shows for unticked boxes.
      c.Edit(Form);
      Form->OKButtonClick(nullptr);
      // A rejected OK leaves the dialog open.
      EXPECT_EQ(Form->ModalResult(), mrNone);
      // Focus and page are read while the dialog is still shown; Run cancels it afterwards.
      focused = Form->ActiveControl();
      page = Form->PropsPageControl->ActivePage();
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.Message);
    EXPECT_EQ(focused, c.Field(Form)) << (focused ? focused->Name() : "none");
    // The expected page is the first tab sheet above the field.
    TWinControl* expectedPage = c.Field(Form);
    while (!dynamic_cast<TTabSheet*>(expectedPage)) expectedPage = expectedPage->Parent();
    EXPECT_EQ(page, expectedPage);
    EXPECT_EQ(Form->GraphRecord.Comment, "before") << "nothing is stored";
  }
}

TEST_F(StdProps, BoundsUpToAThousandthAboveTheNamedLimitPass) {
  struct Case {
    const char* Text;
    bool Accepted;
  };
  // The limit is 1*10^100 with a thousandth to spare. 1.0005 and -1.001 times 10^100 pass, while
  // 1.002 does not. E notation such as "1E5" is refused, and the spaces around " 7 " are ignored.
  const Case cases[] = {{"1.0005*10^100", true}, {"-1.001*10^100", true}, {"1.002*10^100", false},
                        {"2*10^100", false},     {"1E5", false},          {" 7 ", true}};
  for (const Case& c : cases) {
    // Each rejected value shows a message, which is answered with OK.
    Driver.AnswerMessageBox([](const std::string&, TMsgDlgType, TMsgDlgButtons) { return mrOk; });
    TGraphRecord record = NewRecord(gkEquation);
    Run(record, [&] {
      Form->MinXEditEq->SetText(c.Text);
      // A negative text is tried as the minimum, with 0 as the maximum so the order check passes.
      // A rejected positive text fails as the minimum, and 2*10^101 would fail as the maximum
      // anyway.
      Form->MaxXEditEq->SetText(c.Text[0] == '-' ? "0" : "2*10^101");
      // An accepted positive text is tried as the maximum over a minimum of -5, so the order check
      // passes as well.
      if (c.Accepted && c.Text[0] != '-') Form->MinXEditEq->SetText("-5"), Form->MaxXEditEq->SetText(c.Text);
      Form->OKButtonClick(nullptr);
      EXPECT_EQ(Form->ModalResult() == mrOk, c.Accepted) << c.Text;
    });
  }
}

// The table is checked cell by cell, X before Y, row by row; the grid shows the wrong cell.
TEST_F(StdProps, AWrongTableCellIsSelectedInTheGrid) {
  struct Case {
    std::vector<std::tuple<int, int, const char*>> Cells;
    int Col, Row;  // 0: accepted
  };
  // Row 3 comes before row 4 in the second case. In row 4, X comes before Y, so the third case
  // stops on column 1. NaN, infinity, hex and "1e" are no numbers. Blank cells, spaces around a
  // number and -1*10^100 are accepted.
  const Case cases[] = {
      {{{2, 1500, "x"}}, 2, 1500},
      {{{2, 3, "1e"}, {1, 4, "nan"}}, 2, 3},
      {{{2, 4, "inf"}, {1, 4, "0x10"}}, 1, 4},
      {{{1, 7, "2*10^100"}}, 1, 7},
      {{{1, 7, "   "}, {2, 7, " 5 "}, {1, 2000, "-1*10^100"}}, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> shown;
    Driver.AnswerMessageBox([&](const std::string& msg, TMsgDlgType, TMsgDlgButtons) {
      shown.push_back(msg);
      return mrOk;
    });
    Run(NewRecord(gkTable), [&] {
      Form->PropsPageControl->SetActivePage(Form->OtherPropsTabSheet);
      for (const auto& [col, row, text] : c.Cells) Form->NumTableGrid->SetCells(col, row, text);
      Form->OKButtonClick(nullptr);
      // An accepted table has no wrong cell to check.
      if (c.Col == 0) return;
      // The grid's editor of the current cell has the focus.
      EXPECT_TRUE(Form->ActiveControl() == Form->NumTableGrid ||
                  Form->ActiveControl() == Form->NumTableGrid->InplaceEditor());
      // The grid stands on the first page, so OK turns there from the other page it started on.
      EXPECT_EQ(Form->PropsPageControl->ActivePage(), Form->PropsTabSheet);
      EXPECT_EQ(Form->NumTableGrid->Col(), c.Col);
      EXPECT_EQ(Form->NumTableGrid->Row(), c.Row);
    });
    if (c.Col == 0) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(Form->ModalResult(), mrOk);
      // Grid row 7 is point 6. Its blank X is stored as EmptyCell, and " 5 " as 5. Row 2000 is
      // point 1999.
      EXPECT_EQ(Form->GraphRecord.TablePoints[6].X, EmptyCell);
      EXPECT_EQ(Form->GraphRecord.TablePoints[6].Y, 5);
      EXPECT_EQ(Form->GraphRecord.TablePoints[1999].X, -1E100L);
    } else {
      ASSERT_EQ(shown.size(), 1u);
      // A wrong cell shows the same message as a wrong bound.
      EXPECT_EQ(shown[0], NumberMessage);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// OK: what is stored

TEST_F(StdProps, OKStoresTheKindsFieldsTheStyleAndTheComment) {
  TGraphRecord record = NewRecord(gkDifField);
  const TGraphRecord before = record;
  Run(record, [&] {
    Form->FormulaDifFieldEdit->SetText("x-y");
    Form->DifFieldComboBox->SetItemIndex(1);
    Form->IntervalsCheckBoxDF->SetChecked(true);
    Form->MinXEditDF->SetText("-1");
    Form->MaxXEditDF->SetText("2");
    Form->MinYEditDF->SetText("-3");
    Form->MaxYEditDF->SetText("4.5");
    // The edit named Y holds the first row, the horizontal series, and is stored in Rows. The edit
    // named X is stored in Columns, with its spaces ignored.
    Form->StepsNumYEditDF->SetText("12");  // the first row: horizontal series
    Form->StepsNumXEditDF->SetText(" 34 ");
    Form->LinesLengthEditDF->SetValue(50);
    Form->DrawGraphicCheckBox->SetChecked(false);
    // The second page's boxes and combos are stored as shown. Width index 2 becomes 3, size index
    // 4 becomes 9 (2*4+1) and colour index 13 becomes 0xFF00FF. The unticked DrawGraphicCheckBox
    // becomes Visible 0.
    Form->LinesCheckBox->SetChecked(true);
    Form->PointsCheckBox->SetChecked(true);
    Form->LineWidthComboBox->SetItemIndex(2);
    Form->PointWidthComboBox->SetItemIndex(4);
    Form->PointStyleComboBox->SetItemIndex(6);
    Form->ColorComboBox->SetItemIndex(13);
    Form->DescriptionEdit->SetText("field");
    Form->OKButtonClick(nullptr);
  });
  ASSERT_EQ(Form->ModalResult(), mrOk);
  const TGraphRecord& r = Form->GraphRecord;
  EXPECT_EQ(r.DifField.Formula, "x-y");
  EXPECT_EQ(r.DifField.Orientation, 1);
  EXPECT_EQ(r.DifField.WholeView, 0);
  EXPECT_EQ(r.DifField.XFrom, -1);
  EXPECT_EQ(r.DifField.XTo, 2);
  EXPECT_EQ(r.DifField.YFrom, -3);
  EXPECT_EQ(r.DifField.YTo, 4.5L);
  EXPECT_EQ(r.DifField.Columns, 34);  // vertical series, stored first
  EXPECT_EQ(r.DifField.Rows, 12);
  EXPECT_EQ(r.DifField.SegmentLength, 50);
  EXPECT_EQ(r.Visible, 0);
  EXPECT_EQ(r.LinesVisible, 1);
  EXPECT_EQ(r.PointsVisible, 1);
  EXPECT_EQ(r.LineWidth, 3);
  EXPECT_EQ(r.PointWidth, 9);
  EXPECT_EQ(r.PointStyle, 6);
  EXPECT_EQ(r.Color, 0xFF00FF);
  EXPECT_EQ(r.Comment, "field");
  // Other kinds' sub-records are left as they were.
  EXPECT_EQ(r.YFromX.StepsNum, before.YFromX.StepsNum);
  // OK writes only the sub-record of the dialog's kind.
  EXPECT_EQ(r.Equation.Columns, before.Equation.Columns);
}

TEST_F(StdProps, OKStoresTheFlagsAsTheNegationOfTheBoxes) {
  struct Case {
    int Kind;
    bool Intervals, Plot;
  };
  // Each case sets every kind's boxes and edits; only the ones of the case's kind take part. The
  // values sit at the ends of their ranges: 20000 steps, 1 step, a gap of 1000000, and 10 and 200
  // equation steps.
  const Case cases[] = {{gkYFromX, true, false}, {gkXFromY, false, true},   {gkPolar, false, true},
                        {gkParam, false, false}, {gkEquation, true, false}, {gkEquation, false, false}};
  for (const Case& c : cases) {
    Run(NewRecord(c.Kind), [&] {
      Form->IntervalsCheckBoxXY->SetChecked(c.Intervals);
      Form->PlotCheckBoxXY->SetChecked(c.Plot);
      Form->PlotCheckBoxAT->SetChecked(c.Plot);
      Form->IntervalsCheckBoxEq->SetChecked(c.Intervals);
      Form->MinXYEdit->SetText("-7");
      Form->MaxXYEdit->SetText("8");
      Form->MinATEdit->SetText("-0.5");
      Form->MaxATEdit->SetText("1.5");
      Form->StepsNumEditXY->SetText("20000");
      Form->StepsNumEditAT->SetText("1");
      Form->MaxGapEditAT->SetText("1000000");
      Form->StepsNumXEditEq->SetText("10");
      Form->StepsNumYEditEq->SetText("200");
      Form->OKButtonClick(nullptr);
    });
    ASSERT_EQ(Form->ModalResult(), mrOk) << c.Kind;
    const TGraphRecord& r = Form->GraphRecord;
    switch (c.Kind) {
      case gkYFromX:
      case gkXFromY: {
        const TFunctionSettings& s =
            c.Kind == gkYFromX ? static_cast<const TFunctionSettings&>(r.YFromX) : r.XFromY;
        // For the function kinds the typed steps are stored whether or not the plot box is ticked.
        // For the curve kinds below, only the ticked case is checked.
        EXPECT_EQ(s.WholeView, c.Intervals ? 0 : 1);
        EXPECT_EQ(s.UseDocDefaults, c.Plot ? 0 : 1);
        EXPECT_EQ(s.From, -7);
        EXPECT_EQ(s.To, 8);
        EXPECT_EQ(s.StepsNum, 20000);
        break;
      }
      case gkPolar:
      case gkParam: {
        const TCurveSettings& s = c.Kind == gkPolar ? static_cast<const TCurveSettings&>(r.Polar) : r.Param;
        EXPECT_EQ(s.UseDocDefaults, c.Plot ? 0 : 1);
        EXPECT_EQ(s.From, -0.5L);
        EXPECT_EQ(s.To, 1.5L);
        if (c.Plot) EXPECT_EQ(s.StepsNum, 1);
        if (c.Plot) EXPECT_EQ(s.MaxGap, 1000000);
        break;
      }
      case gkEquation:
        // The equation kind has no plot box. Its X steps go to Columns and its Y steps to Rows.
        EXPECT_EQ(r.Equation.WholeView, c.Intervals ? 0 : 1);
        EXPECT_EQ(r.Equation.Columns, 10);
        EXPECT_EQ(r.Equation.Rows, 200);
        break;
    }
  }
}

TEST_F(StdProps, OKStoresTheTableAndItsOptions) {
  struct Case {
    TRadioButton* TStdPropsForm::*Sort;
    bool Smoothing;
    int Quality;
    std::int32_t Options;
  };
  // The member pointer picks the radio button. The expected options follow the bits: no sort gives
  // 2, by X smoothed at quality 1 gives 0+4+8, and by Y unsmoothed at quality 2 gives 1+16, since
  // the quality is stored even without smoothing.
  const Case cases[] = {{&TStdPropsForm::NoRadioButton, false, 0, 2},
                        {&TStdPropsForm::XRadioButton, true, 1, 0 + 4 + 8},
                        {&TStdPropsForm::YRadioButton, true, 2, 1 + 4 + 16},
                        {&TStdPropsForm::YRadioButton, false, 2, 1 + 16}};
  for (const Case& c : cases) {
    Run(NewRecord(gkTable), [&] {
      (Form->*c.Sort)->SetChecked(true);
      Form->SmoothingCheckBox->SetChecked(c.Smoothing);
      Form->SmoothingComboBox->SetItemIndex(c.Quality);
      // Row 1 has both values, row 2 only Y, row 3 nothing. So point 1's X and point 2's Y are
      // stored as EmptyCell.
      Form->NumTableGrid->SetCells(1, 1, "1.25");
      Form->NumTableGrid->SetCells(2, 1, "-3*10^(-5)");
      Form->NumTableGrid->SetCells(2, 2, "7");
      Form->OKButtonClick(nullptr);
    });
    ASSERT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(Form->GraphRecord.TableOptions, c.Options);
    EXPECT_EQ(Form->GraphRecord.TablePoints[0].X, 1.25L);
    // The expected Y is converted by StrToNumber, the same conversion the dialog uses, rather than
    // written as a literal.
    EXPECT_EQ(Form->GraphRecord.TablePoints[0].Y, StrToNumber("-3*10^(-5)"));
    EXPECT_EQ(Form->GraphRecord.TablePoints[1].X, EmptyCell);
    EXPECT_EQ(Form->GraphRecord.TablePoints[1].Y, 7);
    EXPECT_EQ(Form->GraphRecord.TablePoints[2].Y, EmptyCell);
  }
}

TEST_F(StdProps, AnEmptyFormulaIsAcceptedAndStoredEmpty) {
  TGraphRecord record = NewRecord(gkParam);
  record.Param.FormulaX = "t";
  record.Param.FormulaY = "t^2";
  Run(record, [&] {
    EXPECT_EQ(Form->FormulaParamYEdit->Text(), "t^2");
    // Blank formulas pass OK. They are stored exactly as typed, spaces included, unlike the number
    // fields, which ignore spaces.
    Form->FormulaParamXEdit->SetText("  ");
    Form->FormulaParamYEdit->SetText("");
    Form->OKButtonClick(nullptr);
  });
  ASSERT_EQ(Form->ModalResult(), mrOk);
  EXPECT_EQ(Form->GraphRecord.Param.FormulaX, "  ");
  EXPECT_EQ(Form->GraphRecord.Param.FormulaY, "");
}

TEST_F(StdProps, EnterAndEscInTheLineLengthAnswerTheDialog) {
  Run(NewRecord(gkDifField), [&] {
    Form->PropsPageControl->SetActivePage(Form->OtherPropsTabSheet);
    Form->FocusControl(Form->LinesLengthEditDF);
    // Enter in the spin edit answers OK. Run forces Cancel only on mrNone, so mrOk can come from
    // Enter alone.
    Driver.PressKey(VK_RETURN);
  });
  EXPECT_EQ(Form->ModalResult(), mrOk);
  Run(NewRecord(gkDifField), [&] {
    Form->PropsPageControl->SetActivePage(Form->OtherPropsTabSheet);
    Form->FocusControl(Form->LinesLengthEditDF);
    Driver.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(Form->ModalResult(), mrCancel);
}

TEST_F(StdProps, TheMainWindowsRoadThroughTheDialog) {
  TGraphRecord record = NewRecord(gkPolar);
  record.Polar.Formula = "2";
  // The other page is active before the call, yet the dialog opens on the first page.
  Form->PropsPageControl->SetActivePage(Form->OtherPropsTabSheet);
  Driver.AnswerNextModal([&](TCustomForm*) {
    EXPECT_EQ(Form->Caption(), "Add Graph");
    EXPECT_EQ(Form->PropsPageControl->ActivePage(), Form->PropsTabSheet);
    EXPECT_EQ(Form->ActiveControl(), Form->FormulaPolarEdit);
    // The formula edit has the focus with the caret after its one character, at position 1.
    EXPECT_EQ(Form->FormulaPolarEdit->SelStart(), 1);
    Form->FormulaPolarEdit->SetText("a*2");
    Form->OKButtonClick(nullptr);
  });
  // OK makes ExecuteGraphDialog return true and copies the edited record back into the caller's.
  EXPECT_TRUE(ExecuteGraphDialog(record, "Add Graph"));
  EXPECT_EQ(record.Polar.Formula, "a*2");
  Driver.AnswerNextModal([&](TCustomForm*) {
    EXPECT_EQ(Form->Caption(), "Graph Properties");
    Form->FormulaPolarEdit->SetText("a*3");
    Driver.Click(Form->CancelButton);
  });
  // Cancel returns false and leaves the caller's record as it was, though the edit held "a*3".
  EXPECT_FALSE(ExecuteGraphDialog(record, "Graph Properties"));
  EXPECT_EQ(record.Polar.Formula, "a*2");
}

// ---------------------------------------------------------------------------------------------
// The table editor

// Table texts from rows given as "x;y" (row 1 first), the rest empty.
TTableTexts Texts(const std::vector<std::string>& rows) {
  // Row i of the list fills texts[i], which is grid row i+1. Each row is split at its first ';'.
  TTableTexts texts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::size_t split = rows[i].find(';');
    texts[i] = {rows[i].substr(0, split), rows[i].substr(split + 1)};
  }
  return texts;
}

// The first rows of the texts as "x;y".
std::vector<std::string> Rows(const TTableTexts& texts, std::size_t count) {
  std::vector<std::string> rows;
  // Each pair is joined as "x;y", so an empty cell shows as nothing on its side of the ';'.
  for (std::size_t i = 0; i < count; ++i) rows.push_back(texts[i].first + ";" + texts[i].second);
  return rows;
}

// The form is shown without a modal loop, so clicks and keys reach it. The undo ring is reset
// after loading so that loading is no undo step; the ring test begins by expecting Undo disabled.
class TableEditor : public StdProps {
 protected:
  void SetUp() override {
    StdProps::SetUp();
    Form->GraphRecord = NewRecord(gkTable);
    Form->SetPropsInForm(Form->GraphRecord);
    Form->Show();
    Form->ResetTableUndo();
  }
  // Column 1 is X and column 2 is Y.
  void Select(int col, int row) {
    Form->NumTableGrid->SetCol(col);
    Form->NumTableGrid->SetRow(row);
  }
};

TEST_F(TableEditor, InsertAndDeleteMoveTheRowsBelow) {
  // All 2000 rows are filled, row i+1 holding "i+1" and "-(i+1)", so the last row's fate can be
  // seen.
  TTableTexts full;
  for (int i = 0; i < TablePointCount; ++i)
    full[static_cast<std::size_t>(i)] = {std::to_string(i + 1), std::to_string(-(i + 1))};
  Form->SetTableTexts(full);
  Select(2, 1);
  // The current row's column does not matter. An empty row goes in at row 1, every row below moves
  // down one, and the last row's "2000" falls off the end.
  Form->InsertTableRow();
  TTableTexts texts = Form->TableTexts();
  EXPECT_EQ(Rows(texts, 3), (std::vector<std::string>{";", "1;-1", "2;-2"}));
  EXPECT_EQ(texts[1999], (std::pair<std::string, std::string>{"1999", "-1999"}));  // 2000 is lost
  Select(1, 2);
  // Deleting row 2, which holds "1;-1" after the insert, moves the rows below up one and leaves
  // the last row empty.
  Form->DeleteTableRow();
  texts = Form->TableTexts();
  EXPECT_EQ(Rows(texts, 3), (std::vector<std::string>{";", "2;-2", "3;-3"}));
  EXPECT_EQ(texts[1998], (std::pair<std::string, std::string>{"1999", "-1999"}));
  EXPECT_EQ(texts[1999], (std::pair<std::string, std::string>{"", ""}));
  // Ctrl+I and Ctrl+Y in the grid do the same at the current row.
  Form->SetTableTexts(Texts({"1;a", "2;b", "3;c"}));
  Form->FocusControl(Form->NumTableGrid);
  Select(1, 2);
  Driver.PressKey('I', {ssCtrl});
  EXPECT_EQ(Rows(Form->TableTexts(), 4), (std::vector<std::string>{"1;a", ";", "2;b", "3;c"}));
  Select(1, 1);
  Driver.PressKey('Y', {ssCtrl});
  EXPECT_EQ(Rows(Form->TableTexts(), 4), (std::vector<std::string>{";", "2;b", "3;c", ";"}));
}

TEST_F(TableEditor, SwapExchangesTheColumns) {
  Form->SetTableTexts(Texts({"1;a", ";b", "c;"}));
  // Empty cells are swapped like any other. The speed button does not stay down afterwards.
  Driver.Click(Form->SwapButton);
  EXPECT_EQ(Rows(Form->TableTexts(), 3), (std::vector<std::string>{"a;1", "b;", ";c"}));
  EXPECT_FALSE(Form->SwapButton->Down());
}

TEST_F(TableEditor, PurgeAndSort) {
  struct Case {
    std::vector<std::string> Rows;
    bool ByX, Ascending;
    std::vector<std::string> Sorted;
  };
  // A row with a text that is no number is purged before the sort. "1E0" counts as no number here.
  // The sort uses the values, so "-1*10^2" comes first as -100, but every text keeps the form it
  // was typed in.
  const Case cases[] = {
      // Row 3 is no number: the purge moves the rows below it up before the sort.
      {{"3;30", "1;10", "x;5", "2;20", "-1*10^2;7"}, true, true, {"-1*10^2;7", "1;10", "2;20", "3;30", ";"}},
      {{"3;30", "1;10", ";5", "2;20"}, true, false, {"3;30", "2;20", "1;10", ";"}},
      {{"3;1", "1;3", "2;2"}, false, true, {"3;1", "2;2", "1;3"}},
      {{"5;1"}, true, true, {"5;1", ";"}},
      // The texts move as they are, not re-formatted.
      {{"2.50;1", "1E0;2", "0.1;3"}, true, true, {"0.1;3", "2.50;1", ";"}},
  };
  for (const Case& c : cases) {
    Form->SetTableTexts(Texts(c.Rows));
    Form->SortTable(c.ByX, c.Ascending);
    EXPECT_EQ(Rows(Form->TableTexts(), c.Sorted.size()), c.Sorted);
  }
  // Purge alone keeps the order of the valid rows.
  Form->SetTableTexts(Texts({"1;", "2;2", ";3", "4;4", "5;y"}));
  // Purge alone drops every row whose X or Y is empty or no number, such as "1;", ";3" and "5;y",
  // and keeps the order of the rest.
  Driver.Click(Form->PurgeButton);
  EXPECT_EQ(Rows(Form->TableTexts(), 3), (std::vector<std::string>{"2;2", "4;4", ";"}));
}

TEST_F(TableEditor, SortTheMenu) {
  Form->SetTableTexts(Texts({"1;2", "3;1", "2;3"}));
  // The keys are queued before Popup because the menu runs its own loop until an item is picked.
  // Three Downs and Enter choose the fourth item.
  Driver.PostKey(VK_DOWN);
  Driver.PostKey(VK_DOWN);
  Driver.PostKey(VK_DOWN);
  Driver.PostKey(VK_RETURN);  // "By Y - Ascending"
  Form->SortMenu->Popup(0, 0);
  EXPECT_EQ(Rows(Form->TableTexts(), 3), (std::vector<std::string>{"3;1", "1;2", "2;3"}));
  // The sort button opens this same menu as its drop-down.
  EXPECT_EQ(Form->SortButton->DropdownMenu(), Form->SortMenu);
}

TEST(TablePaste, LinesAndTabsFillRowsAndColumns) {
  struct Case {
    const char* Title;
    std::string Text;
    int Col, Row;
    std::vector<std::string> Expected;  // rows 9 to 12
  };
  // Row 8 is expected to stay "old", so nothing is written above the starting row. Pasting accepts
  // decimal commas and E notation ("1e5" gives "100000"). A line's extra values are dropped, and
  // so is the second value when pasting starts in the Y column. Values beyond the limit, or with
  // trailing text, become empty. An empty line empties only its first cell.
  const Case cases[] = {
      {"CR LF, comma decimals", "1,5\t2\r\n3\t4", 1, 10, {"old;old", "1.5;2", "3;4", "old;old"}},
      {"a third value is dropped", "1\t2\t3\n4\t5\t6\n", 1, 10, {"old;old", "1;2", "4;5", "old;old"}},
      {"LF and CR end rows alike", "1\t2\n3\t4\r5\t6", 1, 9, {"1;2", "3;4", "5;6", "old;old"}},
      {"from the Y column", "7\t8\n9", 2, 10, {"old;old", "old;7", "old;9", "old;old"}},
      {"a byte-order mark is skipped",
       "\xEF\xBB\xBF"
       "1\t2",
       1,
       12,
       {"old;old", "old;old", "old;old", "1;2"}},
      {"no numbers become empty cells",
       "nan\tinf\n0x10\t1e\n\t-2*10^3",
       1,
       9,
       {";", ";", ";-2000", "old;old"}},
      {"whole numbers only", "12abc\t 3 \n1e5\t1*10^101", 1, 9, {";3", "100000;", "old;old", "old;old"}},
      {"an empty line empties its first cell", "1\t2\n\n3\t4", 1, 9, {"1;2", ";old", "3;4", "old;old"}},
  };
  for (const Case& c : cases) {
    TTableTexts texts;
    texts.fill({"old", "old"});
    // The paste starts at the given column and grid row, with column 1 being X. The texts are
    // changed in place.
    PasteTableText(texts, c.Text, c.Col, c.Row);
    std::vector<std::string> rows;
    // Indices 8 to 11 are grid rows 9 to 12.
    for (std::size_t i = 8; i < 12; ++i) rows.push_back(texts[i].first + ";" + texts[i].second);
    EXPECT_EQ(rows, c.Expected) << c.Title;
    EXPECT_EQ(texts[7], (std::pair<std::string, std::string>{"old", "old"})) << c.Title;
  }
}

TEST(TablePaste, NothingBeyondTheTableOrTheReadLimit) {
  TTableTexts texts;
  std::string many;
  for (int i = 1; i <= 10; ++i) many += std::to_string(i) + "\t" + std::to_string(i) + "\r\n";
  // Ten lines from row 1996 fill rows 1996 to 2000 with 1 to 5; the other five lines are dropped.
  PasteTableText(texts, many, 1, 1996);
  EXPECT_EQ(texts[1995].first, "1");
  EXPECT_EQ(texts[1999].first, "5");
  // Only the first 150000 characters are read: a value that starts after them is not.
  std::string long_(149999, ' ');
  // The '7' is character 150001, one past what is read, so row 2 stays empty. The line of spaces
  // before it is line one.
  long_ += "\n7";
  TTableTexts limited;
  PasteTableText(limited, long_, 1, 1);
  EXPECT_EQ(limited[1].first, "");
  // With one space less, the '7' is character 150000 and is read into row 2.
  long_.erase(0, 1);
  PasteTableText(limited, long_, 1, 1);
  EXPECT_EQ(limited[1].first, "7");
}

TEST_F(TableEditor, PasteTakesTheClipboardAtTheCurrentCell) {
  // The third value, 5, is dropped, and the comma becomes a decimal point.
  Clipboard()->SetAsText("1,5\t2\r\n3\t4\t5\r\n");
  Select(1, 10);
  Driver.Click(Form->PasteButton);
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 10), "1.5");
  EXPECT_EQ(Form->NumTableGrid->Cells(2, 10), "2");
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 11), "3");
  EXPECT_EQ(Form->NumTableGrid->Cells(2, 11), "4");
  // A paste is an undo step of its own.
  EXPECT_TRUE(Form->UndoButton->Enabled());
}

TEST_F(TableEditor, TheUndoRingKeepsFifteenSteps) {
  auto change = [&](int n) {
    Form->NumTableGrid->SetCells(1, 1, std::to_string(n));
    Form->RecordTableUndo();
  };
  EXPECT_FALSE(Form->UndoButton->Enabled());
  // Sixteen recorded changes are made after the empty start.
  for (int n = 1; n <= 16; ++n) change(n);
  EXPECT_TRUE(Form->UndoButton->Enabled());
  EXPECT_FALSE(Form->RedoButton->Enabled());
  // Fifteen steps back: 15, 14, ... 1; the empty start is gone.
  for (int n = 15; n >= 1; --n) {
    // The ring holds the newest state and 15 before it. Stepping back reaches "1", and the empty
    // start has fallen out.
    ASSERT_TRUE(Form->UndoButton->Enabled()) << n;
    Driver.Click(Form->UndoButton);
    EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), std::to_string(n));
  }
  EXPECT_FALSE(Form->UndoButton->Enabled());
  // Redo replays them in order up to the newest.
  for (int n = 2; n <= 16; ++n) {
    ASSERT_TRUE(Form->RedoButton->Enabled()) << n;
    // Redo goes forward through the same states up to 16.
    Driver.Click(Form->RedoButton);
    EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), std::to_string(n));
  }
  EXPECT_FALSE(Form->RedoButton->Enabled());
  // A change after an undo discards the redo states.
  Form->UndoTable();
  // Two undos from 16 reach 14. The change to 100 drops 15 and 16, so undo from 100 comes back to
  // 14.
  Form->UndoTable();
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), "14");
  change(100);
  EXPECT_FALSE(Form->RedoButton->Enabled());
  Form->UndoTable();
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), "14");
  // Recording without a change adds nothing; each showing starts a new ring.
  Form->RecordTableUndo();
  // The recording made while the grid equals state 14 adds nothing and keeps the redo state, so
  // redo reaches 100.
  Form->RedoTable();
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), "100");
  // A reset clears both directions, as each new showing needs.
  Form->ResetTableUndo();
  EXPECT_FALSE(Form->UndoButton->Enabled());
  EXPECT_FALSE(Form->RedoButton->Enabled());
}

TEST_F(TableEditor, ACellEditBecomesAStepWhenAnotherCellIsSelected) {
  Select(1, 1);
  // A cell edit alone records no step; the step is recorded when another cell is selected.
  Form->NumTableGrid->SetCells(1, 1, "5");
  EXPECT_FALSE(Form->UndoButton->Enabled());
  Select(2, 1);
  EXPECT_TRUE(Form->UndoButton->Enabled());
  Form->UndoTable();
  EXPECT_EQ(Form->NumTableGrid->Cells(1, 1), "");
}

TEST_F(TableEditor, EnterMovesToTheNextCell) {
  Form->FocusControl(Form->NumTableGrid);
  Select(1, 5);
  // Enter moves from X to Y in the same row, and from Y to X of the next row.
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(Form->NumTableGrid->Col(), 2);
  EXPECT_EQ(Form->NumTableGrid->Row(), 5);
  Form->NumTableGrid->SetCells(1, 6, "12");
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(Form->NumTableGrid->Col(), 1);
  EXPECT_EQ(Form->NumTableGrid->Row(), 6);
  // What is typed next replaces the cell's text.
  EXPECT_EQ(Form->NumTableGrid->InplaceEditor()->SelText(), "12");
  Select(2, 2000);
  // At the last cell Enter stays put and does not answer the dialog.
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(Form->NumTableGrid->Col(), 2);
  EXPECT_EQ(Form->NumTableGrid->Row(), 2000);
  EXPECT_EQ(Form->ModalResult(), mrNone);
}

TEST_F(TableEditor, FillAndModifyByFormula) {
  struct Case {
    const char* Formula;
    bool ModifyMode, XColumn;
    int First, Last;
    std::vector<std::string> Expected;  // rows 1 to 6
  };
  const std::vector<std::string> start = {"1;10", "2;", "a;30", "4;40", "5;50", "6;60"};
  // n is the row number and x and y the row's values. Filling Y with n*2 over rows 1 to 5 gives 2
  // to 10 and leaves row 6 alone. A row whose input is empty or no number gets an empty cell, as
  // y+n in row 2 or x*y in row 3. 1/(x-4) empties row 4. A blank formula empties its rows. A
  // syntax error changes nothing, and a result beyond the limit, such as 2*10^100, is left empty.
  const Case cases[] = {
      {"n*2", false, false, 1, 5, {"1;2", "2;4", "a;6", "4;8", "5;10", "6;60"}},
      {"y+n", false, true, 2, 4, {"1;10", ";", "33;30", "44;40", "5;50", "6;60"}},
      {"x*y", true, false, 1, 6, {"1;10", "2;", "a;", "4;160", "5;250", "6;360"}},
      {"1/(x-4)", true, true, 4, 5, {"1;10", "2;", "a;30", ";40", "1;50", "6;60"}},
      {"  ", true, true, 1, 2, {";10", ";", "a;30", "4;40", "5;50", "6;60"}},
      {"x*(", true, true, 1, 6, {"1;10", "2;", "a;30", "4;40", "5;50", "6;60"}},
      {"x*2*10^100", true, true, 1, 1, {";10", "2;", "a;30", "4;40", "5;50", "6;60"}},
  };
  for (const Case& c : cases) {
    Form->SetTableTexts(Texts(start));
    // The mode picks modify rather than fill; XColumn true targets X, false targets Y. Rows First
    // to Last take part, both included.
    Form->ModifyTable(c.Formula, c.ModifyMode, c.XColumn, c.First, c.Last);
    EXPECT_EQ(Rows(Form->TableTexts(), 6), c.Expected) << c.Formula;
  }
}

TEST_F(TableEditor, TheFillButtonRunsTheDialogsFormulaOnItsRows) {
  Driver.AnswerNextModal([&](TCustomForm* form) {
    auto* dialog = dynamic_cast<TModifyTableForm*>(form);
    ASSERT_NE(dialog, nullptr);
    // The fill button opens the formula dialog in fill mode.
    EXPECT_FALSE(dialog->ModifyMode);
    dialog->YRadioButton->SetChecked(true);
    dialog->FormulaEdit->SetText("n*2");
    dialog->LeftEdit->SetText("1");
    dialog->RightEdit->SetText("5");
    dialog->OKButtonClick(nullptr);
  });
  // The table starts empty, so only Y of rows 1 to 5 is filled, and the fill is one undo step.
  Driver.Click(Form->FillButton);
  EXPECT_EQ(Rows(Form->TableTexts(), 6), (std::vector<std::string>{";2", ";4", ";6", ";8", ";10", ";"}));
  EXPECT_TRUE(Form->UndoButton->Enabled());
}

TEST(TableStatistics, ColumnFigures) {
  const TTableTexts texts = Texts({"1;7", "2;", "x;", "3;", "4;", ";"});
  // The X column holds 1, 2, 3 and 4; "x" and the empty cell are left out. The square mean is
  // sqrt((1+4+9+16)/4) = sqrt(7.5). The squared deviations from 2.5 add up to 5 and are divided by
  // 3, one less than the count. The Y column counts only its 7, and an empty table counts 0.
  const TColumnStatistics x = ColumnStatistics(texts, true);
  EXPECT_EQ(x.Count, 4);
  EXPECT_EQ(x.Minimum, 1);
  EXPECT_EQ(x.Maximum, 4);
  EXPECT_EQ(x.Mean, 2.5L);
  EXPECT_NEAR(static_cast<double>(x.SquareMean), std::sqrt(7.5), 1e-15);
  EXPECT_NEAR(static_cast<double>(x.StdDeviation), std::sqrt(5.0 / 3.0), 1e-15);
  EXPECT_EQ(ColumnStatistics(texts, false).Count, 1);
  EXPECT_EQ(ColumnStatistics(TTableTexts{}, true).Count, 0);
}

TEST_F(TableEditor, InfoShowsErrorWhereThereIsTooLittleToShow) {
  Form->SetTableTexts(Texts({"-2;", "4;"}));
  std::vector<std::string> x;
  std::vector<std::string> y;
  Driver.AnswerNextModal([&](TCustomForm* form) {
    auto* info = dynamic_cast<TTableInfoForm*>(form);
    ASSERT_NE(info, nullptr);
    for (TEdit* edit :
         {info->MinXEdit, info->MaxXEdit, info->AMeanXEdit, info->SqMeanXEdit, info->StdDevXEdit})
      x.push_back(edit->Text());
    for (TEdit* edit :
         {info->MinYEdit, info->MaxYEdit, info->AMeanYEdit, info->SqMeanYEdit, info->StdDevYEdit})
      y.push_back(edit->Text());
    form->SetModalResult(mrOk);
  });
  Driver.Click(Form->InfoButton);
  // X holds -2 and 4. The mean is 1 and the square mean sqrt((4+16)/2) = sqrt(10). Each value lies
  // 3 from the mean, so the deviation is sqrt((9+9)/1) = sqrt(18).
  EXPECT_EQ(x, (std::vector<std::string>{"-2", "4", "1", FormatNumber(std::sqrt(10.0L)),
                                         FormatNumber(std::sqrt(18.0L))}));
  // A column with no values shows "Error" in all five fields.
  EXPECT_EQ(y, (std::vector<std::string>(5, "Error")));
}

}  // namespace
