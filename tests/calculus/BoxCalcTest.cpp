// The box calculator: what Enter on a line inserts below it.
#include <gtest/gtest.h>

#include <string>

#include "calculus/BoxCalcForm.h"
#include "localization/TransUnit.h"
#include "platform/KeyCodes.h"
#include "platform/TestDriver.h"

namespace {

TEST(BoxCalc, LineResults) {
  struct Case {
    const char* line;
    const char* inserted;  // "" inserts nothing
  };
  const Case cases[] = {
      {"2+3", "= 5"},
      {"  2+3  ", "= 5"},
      {"1/3", "= 0.3333333333"},
      {"-2^10", "= -1024"},
      {"1/0", "Error"},
      {"ln(-1)", "Error"},
      {"sqrt(-4)", "Error"},
      {"2+", "Syntax error"},
      {"(2+3", "Not enough ')' "},
      {"2+3)", "Not enough '(' "},
      {"x+1", "Syntax error"},  // no variable in the box calculator
      {"", ""},
      {"   \t ", ""},
      // A result line is an ordinary line: "= 5" is no formula.
      {"= 5", "Syntax error"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxCalcLineResult(c.line), c.inserted) << '"' << c.line << '"';
}

}  // namespace

namespace {

class BoxCalcForm : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = CreateForm<TBoxCalcForm>(nullptr);
    Form->SetBounds(200, 200, 240, 200);
    Form->Show();
    Form->CalcMemo->SetFocus();
  }
  // Types a line and presses Enter, as a user does at the end of the text.
  void Enter(const std::string& line) {
    TMemo* memo = Form->CalcMemo;
    memo->SetSelStart(static_cast<int>(memo->Text().size()));
    Driver.TypeText(line);
    Driver.PressKey(VK_RETURN);
    Driver.ProcessMessages();
  }

  TTestDriver Driver;
  TBoxCalcForm* Form = nullptr;
};

TEST_F(BoxCalcForm, EnterPutsTheResultBelowTheLineAndStartsANewLine) {
  EXPECT_EQ(Form->Caption(), "Calculator");
  EXPECT_EQ(Form->DragKind(), dkDock);
  EXPECT_TRUE(Form->DockSite());
  Enter("2+3");
  EXPECT_EQ(Form->CalcMemo->Text(), "2+3\r\n= 5\r\n");
  Enter("1/0");
  EXPECT_EQ(Form->CalcMemo->Text(), "2+3\r\n= 5\r\n1/0\r\nError\r\n");
  Enter("");
  EXPECT_EQ(Form->CalcMemo->Text(), "2+3\r\n= 5\r\n1/0\r\nError\r\n\r\n")
      << "a blank line adds only the line break";
  // Enter on an earlier line evaluates that line; its result goes right below it.
  Form->CalcMemo->SetSelStart(3);
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(Form->CalcMemo->Lines().Strings(0), "2+3");
  EXPECT_EQ(Form->CalcMemo->Lines().Strings(1), "= 5");
  EXPECT_EQ(Form->CalcMemo->Lines().Strings(2), "");
  EXPECT_EQ(Form->CalcMemo->Lines().Strings(3), "= 5");
}

TEST_F(BoxCalcForm, TheSiteInformationGoesToTheDockingManager) {
  int asked = 0;
  BoxCalcSiteInfo() = [&](TWinControl* site, TPoint, bool& canDock) {
    ++asked;
    EXPECT_EQ(site, Form);
    canDock = false;
  };
  bool canDock = true;
  TRect influence;
  Form->GetSiteInfo(nullptr, influence, Point(0, 0), canDock);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(canDock);
  BoxCalcSiteInfo() = nullptr;
}

}  // namespace

namespace {

TEST(BoxCalcTexts, TheCaptionHasItsTranslation) {
  TTranslator translator;
  translator.LoadFromResource("RusCVL");
  EXPECT_EQ(translator.Translate("Calculator"), "Калькулятор");
}

}  // namespace
