// The dialogs whose results fill grids: the analysis of a function with its parameter dialog and its
// report, the intersections of two functions, and the value table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calculus/FindForm.h"
#include "calculus/GridTableCells.h"
#include "calculus/IntersectOpt.h"
#include "calculus/IntersectionForm.h"
#include "calculus/ResearchForm.h"
#include "calculus/ResearchOptionsForm.h"
#include "calculus/ValTableForm.h"
#include "document/NumberText.h"
#include "document/Utilities.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialogs.h"
#include "tests/calculus/DialogTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/document/PngSupport.h"

namespace result_dialogs_test {

using curvella::test::DialogTest;
using curvella::test::FormulaGraph;

// Reads the file in binary mode so the "\r\n" line ends reach the comparison as written, byte for
// byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Includes row 0, so expectations list the header cell (such as " X") before the data rows.
std::vector<std::string> Column(TStringGrid* grid, int col) {
  std::vector<std::string> cells;
  for (int row = 0; row < grid->RowCount(); ++row) cells.push_back(grid->Cells(col, row));
  return cells;
}

class ResultDialogs : public DialogTest {
 protected:
  // Resets both hooks so a hook set in one test, which may capture that test's locals by
  // reference, cannot run in a later test.
  ~ResultDialogs() override {
    SetCommonDialogHook(nullptr);
    SetEscapePollHook(nullptr);
  }
  // The save dialogs answer with this file (empty: cancelled).
  void SaveTo(const std::string& path) {
    // Returning false when the path is empty makes the hooked dialog act as cancelled; the path is
    // captured by value, so the hook can outlive the caller's string.
    SetCommonDialogHook([path](TCommonDialogData& data) {
      data.FileName = path;
      return !path.empty();
    });
  }
  // Puts scratch files in the test configuration directory; each test overwrites its own file
  // name.
  std::string TempFile(const std::string& name) const {
    return (std::filesystem::path(curvella::test::ConfigDir()) / name).string();
  }
};

// Only the Y(x) graph is offered in the formula list (count 1), so the X(y) graph is not analysed.
// The queued answers run in order: parameters accepted, results shown once, then the parameter
// dialog again, whose cancel ends the command.
TEST_F(ResultDialogs, AnalyzeFunctionListsZerosAndExtremaAndReportsThemAlike) {
  Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x*x-1"));
  Window.Manager->AddGraph(FormulaGraph(gkXFromY, "y"));
  auto* results = CreateToolForm<TResearchForm>(nullptr);
  int analyses = 0;
  const std::string file = TempFile("report.txt");
  // Each grid column in the report is padded to 19 characters and the extremum kind to 5; the
  // zeros of x*x-1 are -1 and 1, and its one minimum is at (0, -1).
  const std::string expected =
      "Analysis of function Y(x)=x*x-1\r\n"
      "Minimum of X = -5\r\n"
      "Maximum of X = 5\r\n"
      "Accuracy (decimal signs) = 3\r\n"
      "Number of steps = 100\r\n"
      "Y'(x)=x+x\r\n"
      "\r\n"
      "Zeroes of function: 2\r\n"
      "-1\r\n"
      "1\r\n"
      "\r\n"
      "Extrema: 1\r\n"
      "     X                  Y                  \r\n"
      "min  0                  -1                 \r\n";
  // The parameter dialog, accepted with the example's parameters.
  Driver.AnswerNextModal([&](TCustomForm* f) {
    auto* options = static_cast<TResearchOptionsForm*>(f);
    EXPECT_EQ(options->FormulaComboBox->Items().Count(), 1);
    EXPECT_EQ(options->FormulaComboBox->Items().Strings(0), "x*x-1");
    options->FormulaComboBox->SetText("x*x-1");
    options->MinXEdit->SetText("-5");
    options->MaxXEdit->SetText("5");
    options->StepsNumEdit->SetText("100");
    options->DigitsNumEdit->SetText("3");
    Driver.Click(options->OKButton);
  });
  // The results.
  Driver.AnswerNextModal([&](TCustomForm*) {
    // Counts the result dialogs shown; the final check expects exactly one, so the command shows
    // no second result after the cancelled second parameter dialog.
    ++analyses;
    const TResearch* research = results->Research();
    ASSERT_NE(research, nullptr);
    EXPECT_EQ(results->FormulaShowEdit->Text(), "Y(x)=x*x-1");
    EXPECT_EQ(results->MinXLabel->Caption(), "Minimum of X = -5");
    EXPECT_EQ(results->StepsNumLabel->Caption(), "Number of steps = 100");
    EXPECT_EQ(results->NullsLabel->Caption(), "Zeroes of function: 2");
    EXPECT_EQ(Column(results->NullsStringGrid, 0), (std::vector<std::string>{" X", "-1", "1"}));
    EXPECT_EQ(results->ExtremumsLabel->Caption(), "Extrema: 1");
    EXPECT_EQ(Column(results->ExtremumsStringGrid, 0), (std::vector<std::string>{"", "min"}));
    EXPECT_EQ(Column(results->ExtremumsStringGrid, 1), (std::vector<std::string>{" X", "0"}));
    EXPECT_EQ(Column(results->ExtremumsStringGrid, 2), (std::vector<std::string>{" Y", "-1"}));
    EXPECT_TRUE(results->CloseButton->Visible());
    EXPECT_TRUE(results->CopyButton->Visible());
    EXPECT_FALSE(results->ProgressBar->Visible());
    // A message box over the dialog runs nothing again.
    ToolWarning("Something");
    // An unchanged pointer shows the message box neither rebuilt nor replaced the analysis.
    EXPECT_EQ(results->Research(), research);
    // The report, saved and copied: the same bytes.
    SaveTo(file);
    Driver.Click(results->SaveToFileButton);
    Driver.Click(results->CopyButton);
    Driver.Click(results->CloseButton);
  });
  // The parameter dialog again: the formula and parameters of the run; cancelled.
  Driver.AnswerNextModal([&](TCustomForm* f) {
    auto* options = static_cast<TResearchOptionsForm*>(f);
    EXPECT_EQ(options->FormulaComboBox->Text(), "x*x-1");
    EXPECT_EQ(options->DigitsNumEdit->Text(), "3");
    Driver.Click(options->CancelButton);
  });
  // Runs the whole queued sequence; zero pending answers afterwards means every queued dialog was
  // actually shown.
  AnalyzeFunctionCommand(results);
  EXPECT_EQ(analyses, 1);
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  EXPECT_EQ(ReadFile(file), expected);
  EXPECT_EQ(Clipboard()->AsText(), expected);
  // The accepted parameters persist in the program options, and the form keeps the analysed
  // formula.
  EXPECT_EQ(ProgramOptions.StepsNum, 100);
  EXPECT_EQ(ProgramOptions.DigitsNum, 3);
  EXPECT_EQ(results->Formula, "x*x-1");
}

// Zeros are switched off, so their grid stays disabled, while extrema are searched. The poll hook
// reports Escape on its third call, and 20000 steps leave room for at least three polls, so the
// extrema scan stops early.
TEST_F(ResultDialogs, AnInterruptedOrUnrequestedScanSaysSoAndAFailedSaveIsRefused) {
  ProgramOptions.MinX = -5;
  ProgramOptions.MaxX = 5;
  ProgramOptions.StepsNum = 20000;
  ProgramOptions.FindZeroes = false;
  ProgramOptions.FindExtremums = true;
  auto* results = CreateToolForm<TResearchForm>(nullptr);
  results->Formula = "sin(x)";
  int polls = 0;
  SetEscapePollHook([&polls] { return ++polls == 3; });
  // A folder in the way of the file: the save dialog asks to replace it, and the writing fails.
  const std::string file = TempFile("report.txt");
  // The directory also stays in place afterwards, which the final check confirms, so a failed
  // write does not remove what was at the path.
  std::filesystem::create_directory(file);
  Driver.AnswerNextModal([&](TCustomForm*) {
    EXPECT_EQ(results->NullsLabel->Caption(), "Zeroes of function: not calculated");
    EXPECT_FALSE(results->NullsStringGrid->Enabled());
    EXPECT_TRUE(results->ExtremumsStringGrid->Enabled());
    EXPECT_TRUE(results->ExtremumsLabel->Caption().ends_with(" (interrupted)"))
        << results->ExtremumsLabel->Caption();
    SaveTo(file);
    Driver.Click(results->SaveToFileButton);
    Driver.Click(results->CloseButton);
  });
  // Shown directly with a preset formula, so no parameter dialog is queued; the analysis uses the
  // range and flags set in the program options above.
  results->ShowModal();
  // Exactly three polls: none are made after the one that reported Escape.
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(Window.Warnings, std::vector<std::string>{"File write error"});
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(ResultDialogs, IntersectionsOfTwoFunctionsAndTheirTwoReports) {
  Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x"));
  Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x*x"));
  // Cleared so the parameter dialog does not start from formulas left by an earlier test.
  IntersectFormula1.clear();
  IntersectFormula2.clear();
  const std::string file = TempFile("intersections.txt");
  TIntersectionForm* shown = nullptr;
  Driver.AnswerNextModal([&](TCustomForm* f) {
    auto* options = static_cast<TIntersectionOptionsForm*>(f);
    // Both Y(x) graphs are offered.
    EXPECT_EQ(options->Formula2ComboBox->Items().Count(), 2);
    options->Formula1ComboBox->SetText("x");
    options->Formula2ComboBox->SetText("x*x");
    options->MinXEdit->SetText("-5");
    options->MaxXEdit->SetText("5");
    options->StepsNumEdit->SetText("100");
    options->DigitsNumEdit->SetText("3");
    Driver.Click(options->OKButton);
  });
  Driver.AnswerNextModal([&](TCustomForm* f) {
    // Kept in an outer variable, though this test checks the form only inside this answer.
    shown = static_cast<TIntersectionForm*>(f);
    EXPECT_EQ(shown->Formula1ShowEdit->Text(), "Y1(x)=x");
    EXPECT_EQ(shown->Formula2ShowEdit->Text(), "Y2(x)=x*x");
    EXPECT_EQ(shown->IntersectionLabel->Caption(), "Intersection points: 2");
    // x equals x*x at x = 0 and x = 1, the two sign changes of their difference over -5..5.
    EXPECT_EQ(Column(shown->IntersectStringGrid, 0), (std::vector<std::string>{" X", "0", "1"}));
    EXPECT_EQ(Column(shown->IntersectStringGrid, 1), (std::vector<std::string>{" Y", "0", "1"}));
    SaveTo(file);
    Driver.Click(shown->SaveToFileButton);
    Driver.Click(shown->CopyButton);
    Driver.Click(shown->CloseButton);
  });
  // Identical formulas: no sign change, none listed.
  Driver.AnswerNextModal([&](TCustomForm* f) {
    auto* options = static_cast<TIntersectionOptionsForm*>(f);
    // The second parameter dialog starts with the formula and step count of the previous run.
    EXPECT_EQ(options->Formula1ComboBox->Text(), "x");
    EXPECT_EQ(options->StepsNumEdit->Text(), "100");
    options->Formula2ComboBox->SetText("x");
    Driver.Click(options->OKButton);
  });
  Driver.AnswerNextModal([&](TCustomForm* f) {
    auto* form = static_cast<TIntersectionForm*>(f);
    EXPECT_EQ(form->IntersectionLabel->Caption(), "Intersection points: none");
    // With no intersections, one empty data row stays below the header.
    EXPECT_EQ(Column(form->IntersectStringGrid, 0), (std::vector<std::string>{" X", ""}));
    form->SetModalResult(mrOk);
  });
  // The fifth dialog, cancelled, ends the command's loop.
  Driver.AnswerNextModal([](TCustomForm* f) { f->SetModalResult(mrCancel); });
  IntersectionCommand();
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  const std::string tail =
      "Minimum of X = -5\r\n"
      "Maximum of X = 5\r\n"
      "Accuracy (decimal signs) = 3\r\n"
      "Number of steps = 100\r\n"
      "\r\n"
      "Intersection points: 2\r\n"
      "X                  Y                  \r\n"
      "0                  0                  \r\n"
      "1                  1                  \r\n";
  // In the file, the formula lines have no leading blank, while the clipboard text starts them
  // with one; everything after them is the same.
  EXPECT_EQ(ReadFile(file), "Intersections\r\nY1(x)=x\r\nY2(x)=x*x\r\n" + tail);
  EXPECT_EQ(Clipboard()->AsText(), "Intersections\r\n Y1(x)=x\r\n Y2(x)=x*x\r\n" + tail);
  EXPECT_EQ(ProgramOptions.StepsNum, 100);
  // The last accepted second formula is remembered, not the first.
  EXPECT_EQ(IntersectFormula2, "x");
}

TEST_F(ResultDialogs, ValueTableFillsTheGridAndSavesWhatItShows) {
  Window.Manager->AddGraph(FormulaGraph(gkParam, "cos(t)", "sin(t)"));
  auto* form = CreateToolForm<TValTableForm>(nullptr);
  const std::string file = TempFile("table.txt");
  Driver.AnswerNextModal([&](TCustomForm*) {
    // A parametric graph offers both of its formulas.
    EXPECT_EQ(form->FormulaComboBox->Items().Count(), 2);
    EXPECT_EQ(form->MinEdit->Text(), "-10");
    EXPECT_EQ(form->StepEdit->Text(), "1");
    form->VariableNameEdit->SetText("t");
    form->FormulaComboBox->SetText("t*2");
    form->MinEdit->SetText("0");
    form->MaxEdit->SetText("4999");
    form->StepEdit->SetText("0.9");
    Driver.Click(form->CalcButton);
    // From 0 to 4999 by 0.9 gives 4999 / 0.9 ≈ 5554.4, so 5555 values, above the limit of 5000;
    // the refusal also moves focus to the step field.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Too many values to calculate (>5000)"});
    EXPECT_EQ(form->ActiveControl(), form->StepEdit);
    form->StepEdit->SetText("1");
    Driver.Click(form->CalcButton);
    // By step 1, 0..4999 gives 5000 values plus the header row; the last row holds t = 4999 and
    // 2*4999 = 9998.
    EXPECT_EQ(form->ValuesStringGrid->RowCount(), 5001);
    EXPECT_EQ(form->ValuesStringGrid->Cells(1, 5000), "9998");
    // From -1 to 1 by 0.1: the argument near zero is exactly 0.
    form->MinEdit->SetText("-1");
    form->MaxEdit->SetText("1");
    form->StepEdit->SetText("0.1");
    form->FormulaComboBox->SetText("ln(t)");
    Driver.Click(form->CalcButton);
    // -1..1 by 0.1 gives 21 values plus the header; row 11 is the eleventh value, -1 + 10*0.1,
    // listed as exactly 0, where ln fails and the cell reads "Error".
    EXPECT_EQ(form->ValuesStringGrid->RowCount(), 22);
    EXPECT_EQ(form->ValuesStringGrid->Cells(0, 0), " t");
    EXPECT_EQ(form->ValuesStringGrid->Cells(1, 0), " f(t)");
    EXPECT_EQ(form->ValuesStringGrid->Cells(0, 11), "0");
    EXPECT_EQ(form->ValuesStringGrid->Cells(1, 11), "Error");
    // The end of the range, 1, is listed, and ln(1) = 0.
    EXPECT_EQ(form->ValuesStringGrid->Cells(0, 21), "1");
    EXPECT_EQ(form->ValuesStringGrid->Cells(1, 21), "0");
    SaveTo(file);
    Driver.Click(form->SaveToFileButton);
    Driver.Click(form->CopyButton);
    form->SetModalResult(mrCancel);
  });
  form->ShowModal();
  const std::string text = ReadFile(file);
  // The saved file and the clipboard hold the same text: the formula line, a blank line, the
  // header padded to 19 characters, then the rows in order.
  EXPECT_EQ(text, Clipboard()->AsText());
  EXPECT_TRUE(
      text.starts_with("f(t)=ln(t)\r\n\r\nt                  f(t)               \r\n"
                       "-1                 Error              \r\n"))
      << text;
  // The step of the last calculation is stored in the options, parsed the same way as typed text.
  EXPECT_EQ(ProgramOptions.ValTableStep, StrToNumber("0.1"));
}

// What a person types in the fields, Calculate by Enter: the grid lists every step up to the typed end,
// and Copy to Clipboard copies those rows.
TEST_F(ResultDialogs, ValueTableTypedByKeysListsTheEndOfTheRange) {
  // One dialog handles every case in turn; each press of Enter recalculates and refills the grid.
  auto* form = CreateToolForm<TValTableForm>(nullptr);
  struct Case {
    const char *min, *max, *step;
    std::vector<std::string> arguments;  // the first column below its header
  };
  // 0..1 by 0.3 stops at 0.9, since the next step, 1.2, is past the end; the other cases end
  // exactly on their upper limit.
  const Case cases[] = {
      {"2004", "2006", "1", {"2004", "2005", "2006"}},
      {"-2006", "-2004", "1", {"-2006", "-2005", "-2004"}},
      {"1990", "2030", "10", {"1990", "2000", "2010", "2020", "2030"}},
      {"0", "1", "0.3", {"0", "0.3", "0.6", "0.9"}},
  };
  Driver.AnswerNextModal([&](TCustomForm*) {
    Driver.Click(form->FormulaComboBox);
    Driver.TypeText("x^2");
    for (const Case& c : cases) {
      // Tab selects a field's whole text, which the typing replaces.
      Driver.Click(form->FormulaComboBox);
      // The test expects Tab from the formula box to reach the minimum, maximum and step fields in
      // this order.
      for (const char* field : {c.min, c.max, c.step}) {
        Driver.PressKey(VK_TAB);
        Driver.TypeText(field);
      }
      Driver.PressKey(VK_RETURN);
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{}) << c.min;
      std::vector<std::string> arguments = Column(form->ValuesStringGrid, 0);
      // Drops the header cell so only the arguments are compared.
      arguments.erase(arguments.begin());
      EXPECT_EQ(arguments, c.arguments) << c.min << " " << c.max << " " << c.step;
    }
    // The years again, copied.
    Driver.Click(form->FormulaComboBox);
    for (const char* field : {"2004", "2006", "1"}) {
      Driver.PressKey(VK_TAB);
      Driver.TypeText(field);
    }
    Driver.PressKey(VK_RETURN);
    // 2004^2 = 4016016, shown with six decimals and a power of ten.
    EXPECT_EQ(Column(form->ValuesStringGrid, 1),
              (std::vector<std::string>{" f(x)", "4.016016*10^6", "4.020025*10^6", "4.024036*10^6"}));
    // The later calculations do not copy, so the clipboard checked after the dialog closes still
    // holds these three rows.
    Driver.Click(form->CopyButton);
    // 5000 rows with the end between two steps; one step more is refused.
    Driver.Click(form->FormulaComboBox);
    // 0..4999.5 by 1 gives 0..4999, 5000 values, which is accepted; 0..5000 gives 5001 values and
    // is refused.
    for (const char* field : {"0", "4999.5", "1"}) {
      Driver.PressKey(VK_TAB);
      Driver.TypeText(field);
    }
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_EQ(form->ValuesStringGrid->RowCount(), 5001);
    EXPECT_EQ(form->ValuesStringGrid->Cells(0, 5000), "4999");
    Driver.Click(form->FormulaComboBox);
    for (const char* field : {"0", "5000", "1"}) {
      Driver.PressKey(VK_TAB);
      Driver.TypeText(field);
    }
    Driver.PressKey(VK_RETURN);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Too many values to calculate (>5000)"});
    form->SetModalResult(mrCancel);
  });
  form->ShowModal();
  EXPECT_EQ(Clipboard()->AsText(),
            "f(x)=x^2\r\n\r\n"
            "x                  f(x)               \r\n"
            "2004               4.016016*10^6      \r\n"
            "2005               4.020025*10^6      \r\n"
            "2006               4.024036*10^6      \r\n");
}

// The analysis of x*x-1 as the dialog shows it, stored under tests/data (CURVELLA_UPDATE_REFERENCES=1
// stores it anew). Text drawn by the installed fonts may differ a little, so a small share of pixels
// may differ; that the results are drawn where their cells are is checked on its own.
TEST_F(ResultDialogs, AnalysisResultsLookAsStored) {
  // The same range, steps and digits as the first test, so the dialog shows the same results as
  // that report.
  ProgramOptions.MinX = -5;
  ProgramOptions.MaxX = 5;
  ProgramOptions.StepsNum = 100;
  ProgramOptions.DigitsNum = 3;
  auto* form = CreateToolForm<TResearchForm>(nullptr);
  form->Formula = "x*x-1";
  TBitmap bitmap;
  Driver.AnswerNextModal([&](TCustomForm*) {
    Driver.WindowPicture(form, bitmap);
    form->SetModalResult(mrOk);
  });
  form->ShowModal();
  const curvella::test::TPicture picture =
      curvella::test::CapturePicture(bitmap.Canvas(), bitmap.Width(), bitmap.Height());
  // The picture covers the form's client area, so the helper below maps grid coordinates to form
  // client coordinates through the screen.
  ASSERT_EQ(picture.Width, form->ClientWidth());
  // Text in the first result row of each grid, nothing in the empty space below the rows.
  const auto marked = [&](TStringGrid* grid, const TRect& cells) {
    // Maps a point from grid client coordinates to the picture via screen coordinates, because the
    // picture is taken of the whole form.
    const auto at = [&](int x, int y) {
      const TPoint p = form->ScreenToClient(grid->ClientToScreen(TPoint{x, y}));
      return picture.At(p.X, p.Y);
    };
    // The background is sampled 2 pixels inside the bottom-right corner of the area; each pixel
    // that differs from it counts as marked.
    const TColor background = at(cells.Right - 2, cells.Bottom - 2);
    int differing = 0;
    for (int y = cells.Top; y < cells.Bottom; ++y)
      for (int x = cells.Left; x < cells.Right; ++x) differing += at(x, y) != background;
    return differing;
  };
  for (TStringGrid* grid : {form->NullsStringGrid, form->ExtremumsStringGrid}) {
    for (int col = 0; col < grid->ColCount(); ++col)
      EXPECT_GT(marked(grid, grid->CellRect(col, 1)), 5) << col;
    // Starts 3 pixels below the last row and leaves margins at both sides; nothing may be drawn in
    // this area.
    const TRect below{2, grid->CellRect(0, grid->RowCount() - 1).Bottom + 3, grid->ClientWidth() - 20,
                      grid->ClientHeight() - 2};
    EXPECT_EQ(marked(grid, below), 0) << grid->Name();
  }
  const std::string path = curvella::test::DataDir() + "/research-dialog.png";
  // With the variable set to "1", the reference is rewritten first, so the comparison below then
  // passes against the new picture.
  if (const char* update = std::getenv("CURVELLA_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    ASSERT_TRUE(curvella::test::WritePng(path, picture));
  }
  const auto stored = curvella::test::ReadPng(path);
  ASSERT_TRUE(stored.has_value()) << path;
  ASSERT_EQ(stored->Width, picture.Width);
  ASSERT_EQ(stored->Height, picture.Height);
  int differing = 0;
  for (std::size_t i = 0; i < picture.Pixels.size(); ++i) differing += stored->Pixels[i] != picture.Pixels[i];
  // Up to 2% of the pixels may differ, for example fewer than 2000 in a picture of 100000 pixels.
  EXPECT_LT(differing, static_cast<int>(picture.Pixels.size()) / 50);
}

TEST_F(ResultDialogs, GridsScaleWithTheResolution) {
  auto* form = CreateToolForm<TResearchForm>(nullptr);
  struct TCase {
    int PixelsPerInch;
    int RowHeight, ZeroWidth, KindWidth, XWidth;
  };
  const TCase cases[] = {
      {96, 17, 192, 24, 101},
      {120, 21, 239, 30, 125},
      {144, 25, 287, 36, 150},
  };
  for (const TCase& c : cases) {
    // The 96-dpi sizes are set again in each round, so every case scales from them and not from
    // the previous result.
    form->NullsStringGrid->SetDefaultRowHeight(17);
    form->NullsStringGrid->SetColWidths(0, 192);
    form->ExtremumsStringGrid->SetDefaultRowHeight(17);
    form->ExtremumsStringGrid->SetColWidths(0, 24);
    form->ExtremumsStringGrid->SetColWidths(1, 101);
    form->ExtremumsStringGrid->SetColWidths(2, 101);
    // The kind column, not in the list, follows the plain ratio (24 → 30 → 36), and so does the
    // row height, rounded down (17 → 21.25 → 21). The listed columns end a pixel or so below it
    // (192 at 120 dpi gives 239, not 240).
    ScaleGrid(form->NullsStringGrid, c.PixelsPerInch, {0});
    ScaleGrid(form->ExtremumsStringGrid, c.PixelsPerInch, {1, 2});
    EXPECT_EQ(form->NullsStringGrid->RowHeights(1), c.RowHeight) << c.PixelsPerInch;
    EXPECT_EQ(form->NullsStringGrid->ColWidths(0), c.ZeroWidth) << c.PixelsPerInch;
    EXPECT_EQ(form->ExtremumsStringGrid->ColWidths(0), c.KindWidth) << c.PixelsPerInch;
    EXPECT_EQ(form->ExtremumsStringGrid->ColWidths(1), c.XWidth) << c.PixelsPerInch;
    EXPECT_EQ(form->ExtremumsStringGrid->ColWidths(2), c.XWidth) << c.PixelsPerInch;
  }
}

TEST_F(ResultDialogs, FindSelectsTheCellOfAStringGrid) {
  // A separate form holds the grid and is shown before the search; the test expects the grid to
  // have focus afterwards.
  TForm* props = CreateForm<TForm>(nullptr);
  auto* grid = new TStringGrid(props);
  grid->SetParent(props);
  grid->SetColCount(3);
  // The grid gets one row more than TableRowCount, and the value sits far down at row 1500.
  grid->SetRowCount(TableRowCount + 1);
  grid->SetCells(2, 1500, "7");
  props->Show();
  // Adapts the grid to the table interface, so the find dialog works on it.
  TGridTableCells cells(grid);
  auto* find = CreateToolForm<TFindForm>(nullptr);
  find->Table = &cells;
  Driver.AnswerNextModal([&](TCustomForm*) {
    find->ValueEdit->SetText("7");
    Driver.Click(find->OKButton);
  });
  find->ShowModal();
  // The find selects the matching cell and gives the grid focus.
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 1500);
  EXPECT_TRUE(grid->Focused());
}

}  // namespace result_dialogs_test
