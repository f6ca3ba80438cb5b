// The dialogs of table graphs: modify and fill, find, replace, copy and cut on the numeric table, and
// the table text files read into a new graph and written from one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calculus/CopyTableForm.h"
#include "calculus/FindForm.h"
#include "calculus/ModifyTableForm.h"
#include "calculus/OpenTableForm.h"
#include "calculus/ReplaceForm.h"
#include "calculus/SaveTableForm.h"
#include "calculus/TableFile.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialogs.h"
#include "tests/calculus/DialogTestSupport.h"
#include "tests/common/TestSupport.h"

namespace table_dialogs_test {

using curvella::test::DialogTest;
using curvella::test::TableOf;

// The numeric table of the graph properties dialog.
class TTestTable : public TTableCells {
 public:
  // Returns the empty string for a cell never set, so to the dialogs an unset cell and one emptied
  // by a replace or a cut read the same.
  std::string Cell(int col, int row) const override {
    auto it = FCells.find({col, row});
    return it == FCells.end() ? std::string() : it->second;
  }
  // Stores any text, the empty string included; an emptied cell keeps its key in the map.
  void SetCell(int col, int row, const std::string& text) override { FCells[{col, row}] = text; }
  int Col() const override { return FCol; }
  int Row() const override { return FRow; }
  // Moves the current cell; the tests read FCol and FRow afterwards to learn which cell a search
  // made current.
  void SelectCell(int col, int row) override {
    FCol = col;
    FRow = row;
  }
  // Public so a test can place the search start directly; both start at 1, the top-left cell.
  int FCol = 1;
  int FRow = 1;

 private:
  // Keyed by (column, row); only cells set so far are present.
  std::map<std::pair<int, int>, std::string> FCells;
};

// Gives "(none)" when no control has the focus, so a failed comparison prints a readable name
// instead of dereferencing a null control.
std::string FocusName(TCustomForm* form) {
  return form->ActiveControl() ? form->ActiveControl()->Name() : std::string("(none)");
}

// Binary mode keeps the "\r\n" line ends, so exported text is compared byte for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TableDialogs : public DialogTest {
 protected:
  // Both services are put back after every test, so a clipboard writer that refuses text in one
  // test cannot reach the next.
  ~TableDialogs() override {
    SetClipboardTextWriter(nullptr);
    SetCommonDialogHook(nullptr);
  }
};

// Four combinations of mode and column fix the caption, the group title and the prompt; then the
// fill dialog's range and formula checks are walked through in the order OK applies them.
TEST_F(TableDialogs, ModifyAndFillNameTheirColumnAndCheckRangeAndFormula) {
  auto* form = CreateToolForm<TModifyTableForm>(nullptr);
  struct TCase {
    bool Modify;
    bool Y;
    const char *Caption, *Group, *Prompt;
  };
  // Modify works on x and y; Fill replaces the other column's variable with the row number n, so
  // the X column is f(y,n) and the Y column f(x,n).
  const TCase captions[] = {
      {true, false, "Modify Table", "Modify", "X=f(x,y)="},
      {true, true, "Modify Table", "Modify", "Y=f(x,y)="},
      {false, false, "Fill Table", "Fill", "X=f(y,n)="},
      {false, true, "Fill Table", "Fill", "Y=f(x,n)="},
  };
  for (const TCase& c : captions) {
    form->ModifyMode = c.Modify;
    // Reset to the X column before each showing, so only the Y cases click the Y button and every
    // case starts from the same state.
    form->XRadioButton->SetChecked(true);
    form->Show();
    if (c.Y) Driver.Click(form->YRadioButton);
    EXPECT_EQ(form->Caption(), c.Caption);
    EXPECT_EQ(form->XYGroupBox->Caption(), c.Group);
    EXPECT_EQ(form->GraphLabel->Caption(), c.Prompt);
    // Hidden so the next Show reads the new ModifyMode.
    form->Hide();
  }
  // Fill mode, Y column: x and n are the variables; typing a row number chooses the custom range.
  form->Show();
  // The loop ended in Fill mode on the Y column; a fresh showing starts with all rows chosen.
  EXPECT_TRUE(form->AllRadioButton->Checked());
  form->FocusControl(form->LeftEdit);
  // Typing into a row field alone switches the range to custom, without a click on its radio
  // button.
  Driver.TypeText("5");
  EXPECT_TRUE(form->CustomRadioButton->Checked());
  form->LeftEdit->SetText("5");
  form->RightEdit->SetText("3");
  form->FormulaEdit->SetText("y+1");
  // A first row of 5 above a last row of 3 is refused before the formula is looked at, and the
  // focus goes to the upper limit.
  Driver.Click(form->OKButton);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Lower limit cannot exceed upper limit"});
  EXPECT_EQ(FocusName(form), "RightEdit");
  form->RightEdit->SetText("7");
  // With rows 5..7 the range passes, but y is no variable of the Y column in fill mode: one
  // message, focus on the formula, and the dialog stays open with mrNone.
  Driver.Click(form->OKButton);
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(FocusName(form), "FormulaEdit");
  EXPECT_EQ(form->ModalResult(), mrNone);
  form->FormulaEdit->SetText("x*n");
  // x*n uses the two allowed variables, so OK closes with mrOk and the accessors report the Y
  // column and rows 5 to 7.
  Driver.Click(form->OKButton);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_FALSE(form->XColumn());
  EXPECT_FALSE(form->AllRows());
  EXPECT_EQ(form->FirstRow(), 5);
  EXPECT_EQ(form->LastRow(), 7);
}

// The two cells holding 2.5 are (2,3) and (1,9); each case places the current cell, runs one
// search and checks where the current cell ends and which message appeared.
TEST_F(TableDialogs, FindMakesTheNextMatchCurrentOrSaysNotFound) {
  TTestTable table;
  table.SetCell(2, 3, "2.5");
  table.SetCell(1, 9, "2.5");
  auto* form = CreateToolForm<TFindForm>(nullptr);
  form->Table = &table;
  struct TCase {
    const char* Value;
    bool Forward;
    std::pair<int, int> Start, End;
    const char* Message;
  };
  // From (1,1) forward the match in row 3 comes before the one at column 1 row 9, so the search
  // does not run down column 1 first. From (2,3) it moves on to (1,9), so the current cell is not
  // matched again; backward from (1,9) returns to (2,3); forward from (1,9) finds nothing and
  // leaves the cell. "2,5" and 2*10^100 are refused before any search.
  const TCase cases[] = {
      {"2.5", true, {1, 1}, {2, 3}, ""},
      {"2.5", true, {2, 3}, {1, 9}, ""},
      {"2.5", false, {1, 9}, {2, 3}, ""},
      {"2.5", true, {1, 9}, {1, 9}, "Value not found"},
      {"2,5", true, {1, 1}, {1, 1}, "The value must be a number"},
      {"2*10^100", true, {1, 1}, {1, 1}, "Too large absolute value"},
  };
  for (const TCase& c : cases) {
    table.FCol = c.Start.first;
    table.FRow = c.Start.second;
    // The answer runs inside ShowModal. A refused value leaves the dialog open with the focus on
    // the value, so it is cancelled here to let ShowModal return.
    Driver.AnswerNextModal([&](TCustomForm*) {
      form->ValueEdit->SetText(c.Value);
      (c.Forward ? form->ForwardRadioButton : form->BackwardRadioButton)->SetChecked(true);
      Driver.Click(form->OKButton);
      if (form->ModalResult() == mrNone) {
        EXPECT_EQ(FocusName(form), "ValueEdit");
        form->SetModalResult(mrCancel);
      }
    });
    form->ShowModal();
    const std::vector<std::string> messages = TakeMessages();
    // An empty Message in the table stands for no message at all.
    EXPECT_EQ(messages, *c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{})
        << c.Value;
    EXPECT_EQ(std::make_pair(table.FCol, table.FRow), c.End) << c.Value;
  }
  // The last direction searched is the option, and the next showing starts from it.
  EXPECT_TRUE(ProgramOptions.ReplaceDirection);
  // The last case searched forward, so the stored direction was true; the option is now set to
  // false before showing again.
  ProgramOptions.ReplaceDirection = false;
  // Shown after the option changed, the dialog checks the backward button.
  form->Show();
  EXPECT_TRUE(form->BackwardRadioButton->Checked());
}

// Column 2 rows 1 to 4 hold "1" and the search starts at (1,1); the message box answers No to the
// first prompt and All to the second, after which the remaining matches are replaced unasked.
TEST_F(TableDialogs, ReplaceAsksForEachMatchUntilAllIsAnswered) {
  TTestTable table;
  for (int row = 1; row <= 4; ++row) table.SetCell(2, row, "1");
  table.FCol = 1;
  table.FRow = 1;
  // Consumed front first, one per confirmation; the callback answers mrOk to any other message.
  std::vector<int> answers = {mrNo, mrAll};
  Driver.AnswerMessageBox([&](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
    if (msg != "Replace this value?") return static_cast<int>(mrOk);
    EXPECT_EQ(type, mtConfirmation);
    // Each prompt offers Yes, No, Cancel and All.
    EXPECT_EQ(buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel, mbAll}));
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  // Set before the form is created, so the check boxes seen in the modal answer come from these
  // options.
  ProgramOptions.ReplaceAll = false;
  ProgramOptions.ReplacePrompt = true;
  auto* form = CreateToolForm<TReplaceForm>(nullptr);
  form->Table = &table;
  Driver.AnswerNextModal([&](TCustomForm*) {
    EXPECT_TRUE(form->PromptCheckBox->Checked());
    EXPECT_FALSE(form->AllCheckBox->Checked());
    form->ValueEdit->SetText("1");
    form->ReplaceEdit->SetText("1*10^7");
    form->AllCheckBox->SetChecked(true);
    Driver.Click(form->OKButton);
  });
  form->ShowModal();
  // Two prompts: row 1, answered No, keeps its value; row 2, answered All, is replaced, and rows 3
  // and 4 follow without a prompt.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Replace this value?", "Replace this value?"}));
  EXPECT_EQ(table.Cell(2, 1), "1");
  EXPECT_EQ(table.Cell(2, 2), "1*10^7");
  EXPECT_EQ(table.Cell(2, 4), "1*10^7");
  // Checking All in the dialog was stored in the option.
  EXPECT_TRUE(ProgramOptions.ReplaceAll);
  // A blank replacement empties the cells; nothing left to match then says so.
  Driver.AnswerNextModal([&](TCustomForm*) {
    form->ValueEdit->SetText("1*10^7");
    // A replacement of a single space with the prompt off, so no message box is shown.
    form->ReplaceEdit->SetText(" ");
    form->PromptCheckBox->SetChecked(false);
    Driver.Click(form->OKButton);
  });
  // The search restarts from row 1 so rows 2 and 4 are reached.
  table.FRow = 1;
  form->ShowModal();
  // The blank replacement leaves the cells empty rather than holding the space.
  EXPECT_EQ(table.Cell(2, 2), "");
  EXPECT_EQ(table.Cell(2, 4), "");
  EXPECT_TRUE(TakeMessages().empty());
  // The value field keeps "1*10^7" from the last showing; no cell holds it any more, so OK only
  // reports Value not found.
  Driver.AnswerNextModal([&](TCustomForm*) { Driver.Click(form->OKButton); });
  form->ShowModal();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Value not found"});
  // The prompt box left unchecked in the second showing was stored as well.
  EXPECT_FALSE(ProgramOptions.ReplacePrompt);
}

// Row 2, both columns, is cut with the second decimal choice, once through a clipboard writer that
// refuses the text and once through the system clipboard.
TEST_F(TableDialogs, CutEmptiesTheCellsOnlyWhenTheClipboardTookThem) {
  TTestTable table;
  table.SetCell(1, 2, "0.5");
  table.SetCell(2, 2, "2");
  auto* form = CreateToolForm<TCopyTableForm>(nullptr);
  form->Table = &table;
  form->CutMode = true;
  // Installs a writer that reports success or failure as told, then runs one showing of the cut
  // dialog.
  const auto run = [&](bool clipboardTakes) {
    SetClipboardTextWriter([clipboardTakes](const std::string&) { return clipboardTakes; });
    Driver.AnswerNextModal([&](TCustomForm*) {
      EXPECT_EQ(form->Caption(), "Cut Table");
      form->LeftEdit->SetText("2");
      form->RightEdit->SetText("2");
      form->DecimalComboBox->SetItemIndex(1);
      Driver.Click(form->OKButton);
    });
    form->ShowModal();
  };
  run(false);
  // The refused text gives one Copy error warning, and the cells keep their values.
  EXPECT_EQ(Window.Warnings, std::vector<std::string>{"Copy error"});
  EXPECT_EQ(table.Cell(1, 2), "0.5");
  EXPECT_EQ(table.Cell(2, 2), "2");
  // False is the option value that goes with decimal choice 1; the export test below shows it as
  // index 1 writing commas.
  EXPECT_FALSE(ProgramOptions.DecimalSeparator);
  // The system clipboard this time: the text is there, then the cells are empty.
  SetClipboardTextWriter(nullptr);
  Driver.AnswerNextModal([&](TCustomForm*) {
    // The dialog keeps the decimal choice from the first run.
    EXPECT_EQ(form->DecimalComboBox->ItemIndex(), 1);
    Driver.Click(form->OKButton);
  });
  form->ShowModal();
  // Both cells in scientific form with commas, a tab between them and CR LF at the end: 0.5
  // becomes 5,00000000000000E-0001.
  EXPECT_EQ(Clipboard()->AsText(), " 5,00000000000000E-0001\t 2,00000000000000E+0000\r\n");
  EXPECT_EQ(table.Cell(1, 2), "");
  EXPECT_EQ(table.Cell(2, 2), "");
  // Still only the warning from the first run.
  EXPECT_EQ(Window.Warnings.size(), 1u);
}

// With neither column checked OK is refused and the X box gets the focus; a first row of 0 is then
// refused with the range 1 to 2000.
TEST_F(TableDialogs, CopyNeedsAColumnAndKeepsTheCells) {
  TTestTable table;
  table.SetCell(2, 1, "3");
  auto* form = CreateToolForm<TCopyTableForm>(nullptr);
  form->Table = &table;
  form->Show();
  EXPECT_EQ(form->Caption(), "Copy Table");
  form->XCheckBox->SetChecked(false);
  form->YCheckBox->SetChecked(false);
  Driver.Click(form->OKButton);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"At least one column must be selected"});
  EXPECT_EQ(FocusName(form), "XCheckBox");
  form->YCheckBox->SetChecked(true);
  form->LeftEdit->SetText("0");
  Driver.Click(form->OKButton);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"This value must be a natural\rnumber up to 2000"});
  EXPECT_EQ(FocusName(form), "LeftEdit");
  form->LeftEdit->SetText("1");
  form->RightEdit->SetText("1");
  Driver.Click(form->OKButton);
  // Only the Y column is copied, here with a decimal point, and the cell keeps its value since
  // this is a copy.
  EXPECT_EQ(Clipboard()->AsText(), " 3.00000000000000E+0000\r\n");
  EXPECT_EQ(table.Cell(2, 1), "3");
}

TEST_F(TableDialogs, ExportWritesTheChosenTableAndAsksBeforeReplacingAFile) {
  Window.Manager->AddGraph(TableOf({{1, 2}}));
  Window.Manager->AddGraph(TableOf({{0.5, 2}, {3, 4}}));
  Window.CurrentIndex = 1;
  Window.Caption = (std::filesystem::path(curvella::test::ConfigDir()) / "doc.cvg").string();
  const std::string path = (std::filesystem::path(curvella::test::ConfigDir()) / "doc.txt").string();
  // The old content lets the test see that a declined overwrite leaves the file alone.
  std::ofstream(path) << "old";
  ProgramOptions.DecimalSeparator = false;
  auto* form = CreateToolForm<TSaveTableForm>(nullptr);
  std::vector<TMsgDlgButtons> asked;
  // Starts as No; set to Yes inside the modal answer before the second OK.
  int answer = mrNo;
  Driver.AnswerMessageBox([&](const std::string&, TMsgDlgType, TMsgDlgButtons buttons) {
    asked.push_back(buttons);
    return answer;
  });
  Driver.AnswerNextModal([&](TCustomForm*) {
    EXPECT_EQ(form->FileNameEdit->Text(), path);
    // The current graph is preselected, and option false shows as decimal choice 1.
    EXPECT_EQ(form->TableComboBox->ItemIndex(), 1);
    EXPECT_EQ(form->DecimalComboBox->ItemIndex(), 1);
    Driver.Click(form->OKButton);
    // Declined: the dialog stays and the file is as it was.
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(ReadFile(path), "old");
    answer = mrYes;
    Driver.Click(form->OKButton);
  });
  form->ShowModal();
  // One overwrite question per OK click, two in all, the first offering Yes and No.
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"File already exists. Overwrite it?",
                                                      "File already exists. Overwrite it?"}));
  EXPECT_EQ(asked[0], (TMsgDlgButtons{mbYes, mbNo}));
  // The second table in scientific form with commas, one CR LF line per point.
  EXPECT_EQ(ReadFile(path),
            " 5,00000000000000E-0001\t 2,00000000000000E+0000\r\n"
            " 3,00000000000000E+0000\t 4,00000000000000E+0000\r\n");
}

// Run once with a document holding no graphs and once with no document at all after the manager is
// reset.
TEST_F(TableDialogs, ExportWithoutATableGraphRefusesOK) {
  for (bool document : {true, false}) {
    if (!document) Window.Manager.reset();
    auto* form = CreateToolForm<TSaveTableForm>(nullptr);
    form->Show();
    EXPECT_EQ(form->TableComboBox->Items().Count(), 0);
    EXPECT_FALSE(form->OKButton->Enabled());
    // Called directly because a disabled button cannot be clicked; the handler still does nothing:
    // no message, and the dialog stays.
    form->OKButtonClick(form->OKButton);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(TakeMessages().empty());
    // Freed so the next pass builds a fresh form after the manager change.
    form->Free();
  }
}

// The layout chosen in the dialog drives ReadTableFile: the default is one point per line, and the
// vertical button picks the two-line layout.
TEST_F(TableDialogs, TheTableFileFormatDialogChoosesTheLayoutTheFileIsReadIn) {
  struct TCase {
    const char* File;
    bool Columns;
    std::vector<std::pair<Extended, Extended>> Points;
  };
  const TCase cases[] = {
      {"columns.txt", true, {{1.5L, 2.5L}, {2.5L, 3.25L}, {-1000, 2000}}},
      {"rows.txt", false, {{1, 4}, {2, 5}, {3, 6}}},
  };
  for (const TCase& c : cases) {
    auto* form = CreateToolForm<TOpenTableForm>(nullptr);
    Driver.AnswerNextModal([&](TCustomForm* f) {
      auto* shown = static_cast<TOpenTableForm*>(f);
      // Four demo lines show the chosen layout; after the vertical button the first lists the X
      // values in a row.
      EXPECT_EQ(shown->DemoListBox->Items().Count(), 4);
      if (!c.Columns) {
        Driver.Click(shown->VertRadioButton);
        EXPECT_EQ(shown->DemoListBox->Items().Strings(0), " X1  X2  X3  X4 . . .");
      }
      Driver.Click(shown->OKButton);
    });
    EXPECT_EQ(form->ShowModal(), mrOk) << c.File;
    EXPECT_EQ(form->PointPerLine(), c.Columns) << c.File;
    // Value-initialized; the row after the last point is expected to read EmptyCell.
    TTableRows rows{};
    int count = 0;
    ASSERT_TRUE(
        ReadTableFile(curvella::test::DataDir() + "/tables/" + c.File, form->PointPerLine(), rows, count))
        << c.File;
    // The form is freed before the checks; rows is a local and does not depend on it.
    form->Free();
    for (std::size_t i = 0; i < c.Points.size(); ++i) {
      EXPECT_EQ(rows[i].X, c.Points[i].first) << c.File << " " << i;
      EXPECT_EQ(rows[i].Y, c.Points[i].second) << c.File << " " << i;
    }
    EXPECT_EQ(rows[c.Points.size()].X, EmptyCell) << c.File;
  }
}

}  // namespace table_dialogs_test
