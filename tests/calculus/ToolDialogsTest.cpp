// The tool dialogs as the user meets them: input faults shown with the focus on their field, the work
// done once per showing, and the road through Add Graph that hides the dialog and brings it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "calculus/CalcForm.h"
#include "calculus/DerivativeForm.h"
#include "calculus/IntegralForm.h"
#include "calculus/IntersectOpt.h"
#include "calculus/RegressForm.h"
#include "calculus/ResearchOptionsForm.h"
#include "calculus/TangentForm.h"
#include "document/Utilities.h"
#include "platform/Clipboard.h"
#include "tests/calculus/DialogTestSupport.h"

namespace tool_dialogs_test {

using curvella::test::DialogTest;
using curvella::test::FormulaGraph;
using curvella::test::TableOf;

// Gives "(none)" when nothing holds the focus, so a comparison fails with a readable name.
std::string FocusName(TCustomForm* form) {
  return form->ActiveControl() ? form->ActiveControl()->Name() : std::string("(none)");
}

// All setup and teardown come from DialogTest.
class ToolDialogs : public DialogTest {};

// The cases run in order on one shown form; each sets every field, so only its own fault is
// present, and checks that OK refuses it with exactly one message and the focus on the faulty
// field, or accepts it with mrOk.
TEST_F(ToolDialogs, AnalyzeFunctionRefusesFaultsOneAtATimeAndFocusesTheField) {
  struct TCase {
    const char *Formula, *MinX, *MaxX, *Steps, *Digits;
    bool Zeros, Extrema, Derivative;
    const char* Message;  // empty: accepted
    const char* Focus;
  };
  // A Message of "*" accepts any wording for the broken formula. The ranges read from the
  // messages: X within ±1*10^100 with the maximum above the minimum, steps 100 to 20000, digits 0
  // to 5, so " 200 " passes its check and the 6 digits fail. Zeros and extrema both off is
  // refused, and the analytic derivative is refused for abs(x) only while extrema are sought.
  const TCase cases[] = {
      {"x*x-1", "-5", "5", "100", "3", true, true, false, "", ""},
      {"   ", "-5", "5", "100", "3", true, true, false, "Empty formula", "FormulaComboBox"},
      {"x*", "-5", "5", "100", "3", true, true, false, "*", "FormulaComboBox"},
      {"x", "2*10^100", "5", "100", "3", true, true, false,
       "This value must be a number\rfrom -1*10^100 up to 1*10^100", "MinXEdit"},
      {"x", "-5", "a", "100", "3", true, true, false,
       "This value must be a number\rfrom -1*10^100 up to 1*10^100", "MaxXEdit"},
      {"x", "5", "5", "100", "3", true, true, false, "Maximum of X must be more\rthan minimum of X",
       "MaxXEdit"},
      {"x", "-5", "5", "99", "3", true, true, false, "This value must be an integer\rfrom 100 up to 20000",
       "StepsNumEdit"},
      {"x", "-5", "5", " 200 ", "6", true, true, false, "This value must be an integer\rfrom 0 up to 5",
       "DigitsNumEdit"},
      {"x", "-5", "5", "200", "0", false, false, false,
       "Not marked on an evaluation neither zeros\rnor extrema of function", "NullsCheckBox"},
      {"abs(x)", "-5", "5", "200", "0", true, true, true,
       "It is impossible to calculate extrema with\rthe help of analytically obtained derivative\ras the "
       "formula "
       "contains nondifferentiable function\ror operation",
       "UseDerivativeCheckBox"},
      {"abs(x)", "-5", "5", "200", "0", true, false, true, "", ""},
  };
  auto* form = CreateToolForm<TResearchOptionsForm>(nullptr);
  form->Show();
  for (const TCase& c : cases) {
    // Reloads the fields from default parameters for every case, with two history formulas for the
    // combo box.
    form->LoadFields(TResearchParams(), c.Formula, {"x^2", "sin(x)"});
    form->MinXEdit->SetText(c.MinX);
    form->MaxXEdit->SetText(c.MaxX);
    form->StepsNumEdit->SetText(c.Steps);
    form->DigitsNumEdit->SetText(c.Digits);
    form->NullsCheckBox->SetChecked(c.Zeros);
    form->ExtremumsCheckBox->SetChecked(c.Extrema);
    form->UseDerivativeCheckBox->SetChecked(c.Derivative);
    // The focus is parked on OK and the modal result cleared, so a refusal must move the focus and
    // leave mrNone.
    form->FocusControl(form->OKButton);
    form->SetModalResult(mrNone);
    Driver.Click(form->OKButton);
    const std::vector<std::string> messages = TakeMessages();
    if (!*c.Message) {
      EXPECT_TRUE(messages.empty()) << c.Formula;
      EXPECT_EQ(form->ModalResult(), mrOk) << c.Formula;
      continue;
    }
    EXPECT_EQ(form->ModalResult(), mrNone) << c.Formula;
    ASSERT_EQ(messages.size(), 1u) << c.Formula;
    if (std::string(c.Message) != "*") EXPECT_EQ(messages[0], c.Message);
    EXPECT_EQ(FocusName(form), c.Focus) << c.Message;
  }
  // The accepted parameters are what the fields said.
  EXPECT_EQ(form->FormulaComboBox->Items().Count(), 2);
  // The last case was accepted: extrema off, 200 steps, 0 digits; the combo list still holds just
  // the two history formulas.
  EXPECT_FALSE(form->AcceptedParams().FindExtremums);
  EXPECT_EQ(form->AcceptedParams().StepsNum, 200);
  EXPECT_EQ(form->AcceptedParams().DigitsNum, 0);
}

// The second formula "x*" fails, so its combo box gets the focus; once fixed, OK accepts with the
// 100 steps typed, and the first list keeps its one history entry.
TEST_F(ToolDialogs, IntersectionParametersFocusTheFormulaThatFailed) {
  auto* form = CreateToolForm<TIntersectionOptionsForm>(nullptr);
  form->Show();
  form->LoadFields("x", "x*", TResearchParams(), {"x^2"});
  Driver.Click(form->OKButton);
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(FocusName(form), "Formula2ComboBox");
  EXPECT_EQ(form->ModalResult(), mrNone);
  form->Formula2ComboBox->SetText("x*x");
  form->StepsNumEdit->SetText("100");
  Driver.Click(form->OKButton);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_EQ(form->AcceptedParams().StepsNum, 100);
  EXPECT_EQ(form->Formula1ComboBox->Items().Count(), 1);
}

// Each Calculate click either shows the result, or shows one message with the focus on the bad
// field, or, for a value the formula cannot give, shows Error without a message.
TEST_F(ToolDialogs, CalculatorShowsResultsOrFaultsAndRecomputesOnActivation) {
  struct TCase {
    const char *Name, *Value, *Formula;
    const char* Result;
    const char* Focus;  // empty: no message
  };
  // A name starting with a digit or an empty name is refused, 1*10^201 is out of range, y+1 uses a
  // variable other than x, and 1/x at 0 gives Error. In every refused case the "old" result is
  // cleared.
  const TCase cases[] = {
      {"t", "2", "t^2", "4", ""},
      {"1", "2", "t^2", "", "VariableNameEdit"},
      {"", "2", "t^2", "", "VariableNameEdit"},
      {"x", "1*10^201", "x", "", "VariableValueEdit"},
      {"x", "1", "y+1", "", "FormulaEdit"},
      {"x", "0", "1/x", "Error", ""},
  };
  auto* form = CreateToolForm<TCalcForm>(nullptr);
  form->Show();
  // A fresh calculator starts with the variable X equal to 0.
  EXPECT_EQ(form->VariableNameEdit->Text(), "X");
  EXPECT_EQ(form->VariableValueEdit->Text(), "0");
  for (const TCase& c : cases) {
    form->VariableNameEdit->SetText(c.Name);
    form->VariableValueEdit->SetText(c.Value);
    form->FormulaEdit->SetText(c.Formula);
    form->ResultEdit->SetText("old");
    form->FocusControl(form->FormulaEdit);
    Driver.Click(form->CalcButton);
    EXPECT_EQ(form->ResultEdit->Text(), c.Result) << c.Formula;
    EXPECT_EQ(TakeMessages().size(), *c.Focus ? 1u : 0u) << c.Formula;
    if (*c.Focus) EXPECT_EQ(FocusName(form), c.Focus) << c.Formula;
  }
  // Activated again after an edit elsewhere: the result follows silently.
  TForm* other = CreateForm<TForm>(nullptr);
  // Another form takes the activation, so bringing the calculator back activates it again;
  // ProcessMessages delivers that activation, which recomputes x+1 at x=3 as 4.
  other->Show();
  form->VariableNameEdit->SetText("x");
  form->VariableValueEdit->SetText("3");
  form->FormulaEdit->SetText("x+1");
  form->Show();
  form->BringToFront();
  Driver.ProcessMessages();
  EXPECT_EQ(form->ResultEdit->Text(), "4");
  other->Show();
  form->FormulaEdit->SetText("x+");
  form->BringToFront();
  Driver.ProcessMessages();
  // A broken formula on activation only clears the result; no message interrupts the user.
  EXPECT_EQ(form->ResultEdit->Text(), "");
  EXPECT_TRUE(TakeMessages().empty());
}

// Three graphs: y=x^3, x=y^2 (current) and the equation x-y. The whole round runs inside one modal
// answer: Add Graph hides the tool while the graph properties dialog is open, Cancel brings it
// back unchanged, and OK adds the graph and closes the tool.
TEST_F(ToolDialogs, DerivativeAddGraphHidesTheDialogAndCancelBringsItBackAsItWas) {
  Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x^3"));
  Window.Manager->AddGraph(FormulaGraph(gkXFromY, "y^2"));
  Window.Manager->AddGraph(FormulaGraph(gkEquation, "x-y"));
  Window.CurrentIndex = 1;
  auto* form = CreateToolForm<TDerivativeForm>(nullptr);
  Window.Tool = form;
  int shown = 0;
  Driver.AnswerNextModal([&](TCustomForm*) {
    ++shown;
    // The current graph of the main window is chosen.
    EXPECT_EQ(form->GraphComboBox->Items().Count(), 3);
    EXPECT_EQ(form->GraphComboBox->ItemIndex(), 1);
    EXPECT_TRUE(form->FormulaXFromYEdit->Visible());
    // The derivative of y^2 with respect to y is 2*y.
    EXPECT_EQ(form->FormulaXFromYEdit->Text(), "2*y");
    // A graph without a derivative: its message, and nothing to add.
    form->GraphComboBox->SetItemIndex(2);
    form->GraphComboBoxChange(form->GraphComboBox);
    EXPECT_TRUE(form->ErrorEdit->Visible());
    EXPECT_EQ(form->ErrorEdit->Text(), "Cannot calculate derivative for this graph type");
    EXPECT_FALSE(form->AddGraphButton->Enabled());
    // The user picks y=x^3 and adds it, then cancels the graph properties dialog.
    form->GraphComboBox->SetItemIndex(0);
    form->GraphComboBoxChange(form->GraphComboBox);
    EXPECT_TRUE(form->AddGraphButton->Enabled());
    Driver.AnswerNextModal([](TCustomForm* props) { props->SetModalResult(mrCancel); });
    Driver.Click(form->AddGraphButton);
    // Added holds every graph offered to the properties dialog, the cancelled one included: the
    // derivative of x^3, 3*x^2.
    ASSERT_EQ(Window.Added.size(), 1u);
    EXPECT_EQ(Window.Added[0].YFromX.Formula, "3*x^2");
    EXPECT_EQ(Window.ToolVisibleDuringAdd, std::vector<bool>{false});
    // Back as it was: the user's choice is kept, not replaced by the current graph.
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_EQ(form->GraphComboBox->ItemIndex(), 0);
    EXPECT_EQ(form->FormulaYFromXEdit->Text(), "3*x^2");
    // Accepted this time: the graph is added and the dialog closes.
    Driver.AnswerNextModal([](TCustomForm* props) { props->SetModalResult(mrOk); });
    Driver.Click(form->AddGraphButton);
  });
  form->ShowModal();
  // The modal answer ran once, so the cancelled add did not reopen the tool as a new modal
  // showing.
  EXPECT_EQ(shown, 1);
  // Three graphs plus the accepted derivative, and both nested answers were used up.
  EXPECT_EQ(Window.Manager->GraphCount(), 4);
  EXPECT_EQ(Window.Manager->GetGraph(3)->Record().YFromX.Formula, "3*x^2");
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
}

// Each graph kind is selected in turn and the visible controls of the formula group are collected
// as name=text; sorting makes the check independent of control order.
TEST_F(ToolDialogs, DerivativeShowsTheFieldsOfTheGraphsKindOnly) {
  // What the formula group shows for a graph of each kind: "name=text" per visible control.
  struct TCase {
    TGraphRecord Graph;
    std::vector<std::string> Shown;
    bool CanAdd;
  };
  // A parametric graph shows two formulas: the derivatives of t^2 and sin(t) are 2*t and cos(t).
  // Equations, direction fields and tables show only the error text, with Add disabled.
  const TCase cases[] = {
      {FormulaGraph(gkYFromX, "x^3"), {"FormulaYFromXEdit=3*x^2", "YFromXLabel=Y(x)="}, true},
      {FormulaGraph(gkXFromY, "y^2"), {"FormulaXFromYEdit=2*y", "XFromYLabel=X(y)="}, true},
      {FormulaGraph(gkPolar, "sin(a)"), {"FormulaPolarEdit=cos(a)", "PolarLabel=R(a)="}, true},
      {FormulaGraph(gkParam, "t^2", "sin(t)"),
       {"FormulaParamXEdit=2*t", "ParamXLabel=X(t)=", "FormulaParamYEdit=cos(t)", "ParamYLabel=Y(t)="},
       true},
      {FormulaGraph(gkEquation, "x*y-1"),
       {"ErrorEdit=Cannot calculate derivative for this graph type"},
       false},
      {FormulaGraph(gkDifField, "x-y"), {"ErrorEdit=Cannot calculate derivative for this graph type"}, false},
      {TableOf({{1, 2}}), {"ErrorEdit=Cannot calculate derivative for this graph type"}, false},
  };
  for (const TCase& c : cases) Window.Manager->AddGraph(c.Graph);
  auto* form = CreateToolForm<TDerivativeForm>(nullptr);
  form->Show();
  // The combo box lists all seven graphs, the table among them.
  ASSERT_EQ(form->GraphComboBox->Items().Count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Graph.Kind);
    form->GraphComboBox->SetItemIndex(i);
    form->GraphComboBoxChange(form->GraphComboBox);
    std::vector<std::string> shown;
    for (int k = 0; k < form->FormulaGroupBox->ControlCount(); ++k) {
      const TControl* control = form->FormulaGroupBox->Controls(k);
      if (control->Visible()) shown.push_back(control->Name() + "=" + control->Text());
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected = c.Shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(form->AddGraphButton->Enabled(), c.CanAdd);
  }
}

// With MaxGraphCount graphs present Add opens no properties dialog but warns, and the tool stays
// open with mrNone until cancelled here.
TEST_F(ToolDialogs, AtTheGraphLimitAddGraphOnlyReportsItAndTheDialogStays) {
  for (int i = 0; i < MaxGraphCount; ++i) Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x^2"));
  Window.CurrentIndex = 0;
  auto* form = CreateToolForm<TDerivativeForm>(nullptr);
  Driver.AnswerNextModal([&](TCustomForm*) {
    Driver.Click(form->AddGraphButton);  // no graph properties dialog: it would need an answer
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->ModalResult(), mrNone);
    form->SetModalResult(mrCancel);
  });
  form->ShowModal();
  ASSERT_EQ(Window.Added.size(), 1u);
  EXPECT_EQ(Window.Added[0].YFromX.Formula, "");  // a blank record
  EXPECT_EQ(Window.Warnings, std::vector<std::string>{"Number of graphs cannot be more than 30"});
  EXPECT_EQ(Window.Manager->GraphCount(), MaxGraphCount);
}

// With the manager reset there is no document: every tool's Add is disabled, the derivative shows
// no error, and the integral's first list holds a single entry, which the integral test shows is
// "0". No messages appear and nothing is added.
TEST_F(ToolDialogs, WithoutADocumentTheGraphToolsHaveNothingToAdd) {
  Window.Manager.reset();
  auto* derivative = CreateToolForm<TDerivativeForm>(nullptr);
  derivative->Show();
  EXPECT_EQ(derivative->GraphComboBox->Items().Count(), 0);
  EXPECT_FALSE(derivative->AddGraphButton->Enabled());
  EXPECT_FALSE(derivative->ErrorEdit->Visible());
  auto* tangent = CreateToolForm<TTangentForm>(nullptr);
  tangent->Show();
  EXPECT_FALSE(tangent->AddGraphButton->Enabled());
  auto* regress = CreateToolForm<TRegressForm>(nullptr);
  regress->Show();
  EXPECT_FALSE(regress->AddGraphButton->Enabled());
  auto* integral = CreateToolForm<TIntegralForm>(nullptr);
  integral->Show();
  EXPECT_FALSE(integral->AddGraphButton->Enabled());
  EXPECT_EQ(integral->Formula1ComboBox->Items().Count(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(Window.Added.empty());
}

// For y=x^2 at x=1 the slope is 2, so the tangent through (1,1) is y=2x-1; the normal has slope
// -1/2, giving y=-0.5x+1.5. The point text and the tangent or normal choice live in globals that
// outlast the form.
TEST_F(ToolDialogs, TangentAndNormalLinesAndTheKeptPoint) {
  Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x^2"));
  Window.Manager->AddGraph(FormulaGraph(gkPolar, "1"));
  Window.CurrentIndex = 0;
  // Cleared so the form opens from a known point and the tangent choice.
  TangentPointText = "";
  TangentNormalChosen = false;
  auto* form = CreateToolForm<TTangentForm>(nullptr);
  Window.Tool = form;
  Driver.AnswerNextModal([&](TCustomForm*) {
    // For a y=f(x) graph the variable is X and the pi label is hidden.
    EXPECT_EQ(form->VarLabel->Caption(), "X=");
    EXPECT_FALSE(form->PiLabel->Visible());
    // A point that is no number: the message, the field keeps what was typed and has the focus.
    form->VarEdit->SetText("1+");
    Driver.Click(form->AddGraphButton);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The value of the variable must be a number"});
    EXPECT_EQ(form->VarEdit->Text(), "1+");
    EXPECT_EQ(FocusName(form), "VarEdit");
    // The tangent at 1, cancelled in the graph properties dialog.
    form->VarEdit->SetText("1");
    Driver.AnswerNextModal([](TCustomForm* props) { props->SetModalResult(mrCancel); });
    Driver.Click(form->AddGraphButton);
    // Back with the point and the choice as they were; the normal this time.
    EXPECT_EQ(form->VarEdit->Text(), "1");
    Driver.Click(form->NormalRadioButton);
    EXPECT_TRUE(form->NormalRadioButton->Checked());
    Driver.AnswerNextModal([](TCustomForm* props) { props->SetModalResult(mrOk); });
    Driver.Click(form->AddGraphButton);
  });
  form->ShowModal();
  ASSERT_EQ(Window.Added.size(), 2u);
  EXPECT_EQ(Window.Added[0].Kind, gkYFromX);
  EXPECT_EQ(Window.Added[0].YFromX.Formula, "2*x-1");
  EXPECT_EQ(Window.Added[1].YFromX.Formula, "-0.5*x+1.5");
  // The tool was hidden during both adds, the cancelled one and the accepted one; the window then
  // holds the two graphs plus the normal.
  EXPECT_EQ(Window.ToolVisibleDuringAdd, (std::vector<bool>{false, false}));
  EXPECT_EQ(Window.Manager->GraphCount(), 3);
  // Closing kept the point and the choice for the next time.
  EXPECT_EQ(TangentPointText, "1");
  EXPECT_TRUE(TangentNormalChosen);
  auto* again = CreateToolForm<TTangentForm>(nullptr);
  // The polar graph is made current before showing: its variable is A with the pi label, while the
  // kept point and normal choice carry over.
  Window.CurrentIndex = 1;
  again->Show();
  EXPECT_EQ(again->VarEdit->Text(), "1");
  EXPECT_TRUE(again->NormalRadioButton->Checked());
  EXPECT_EQ(again->VarLabel->Caption(), "A=");
  EXPECT_TRUE(again->PiLabel->Visible());
}

// The lists hold "0" and the y=f(x) formula x^2, not the x=f(y) graph; the area under x^2 from 0
// to 3 is 27/3 = 9. Steps 9 are refused (10 to 2000), and the accepted interval and steps are
// stored as options.
TEST_F(ToolDialogs, IntegralCalculatesStoresAndAddsTheRegion) {
  Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x^2"));
  Window.Manager->AddGraph(FormulaGraph(gkXFromY, "y"));
  auto* form = CreateToolForm<TIntegralForm>(nullptr);
  Window.Tool = form;
  Driver.AnswerNextModal([&](TCustomForm*) {
    // "0" and the y=f(x) formulas in both lists; the interval from the options.
    EXPECT_EQ(form->Formula1ComboBox->Items().Count(), 2);
    EXPECT_EQ(form->Formula2ComboBox->Items().Strings(1), "x^2");
    EXPECT_EQ(form->MinXEdit->Text(), "-10");
    EXPECT_EQ(form->StepsNumEdit->Text(), "200");
    form->Formula1ComboBox->SetText("x^2");
    form->Formula2ComboBox->SetText("0");
    form->MinXEdit->SetText("0");
    form->MaxXEdit->SetText("3");
    form->StepsNumEdit->SetText("9");
    Driver.Click(form->OKButton);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"This value must be an integer\rfrom 10 up to 2000"});
    EXPECT_EQ(FocusName(form), "StepsNumEdit");
    EXPECT_EQ(form->ResultEdit->Text(), "");
    form->StepsNumEdit->SetText("10");
    Driver.Click(form->OKButton);
    EXPECT_EQ(form->ResultEdit->Text(), "9");
    // Too long a region formula: the message on the first formula, nothing added.
    form->Formula1ComboBox->SetText(std::string(120, '1'));
    form->Formula2ComboBox->SetText(std::string(120, '2'));
    Driver.Click(form->AddGraphButton);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Too long formulas"});
    EXPECT_EQ(FocusName(form), "Formula1ComboBox");
    EXPECT_TRUE(Window.Added.empty());
    form->Formula1ComboBox->SetText("x^2");
    form->Formula2ComboBox->SetText("0");
    Driver.AnswerNextModal([](TCustomForm* props) { props->SetModalResult(mrOk); });
    Driver.Click(form->AddGraphButton);
  });
  form->ShowModal();
  EXPECT_EQ(ProgramOptions.IntegrateMinX, 0);
  EXPECT_EQ(ProgramOptions.IntegrateMaxX, 3);
  EXPECT_EQ(ProgramOptions.IntegrateStepsNum, 10);
  ASSERT_EQ(Window.Added.size(), 1u);
  EXPECT_EQ(Window.Added[0].Kind, gkEquation);
  // The region is the product of (f1 - y) and (f2 - y), each formula in brackets, added as an
  // equation graph.
  EXPECT_EQ(Window.Added[0].Equation.Formula, "((x^2)-y)*((0)-y)");
  EXPECT_EQ(Window.ToolVisibleDuringAdd, std::vector<bool>{false});
  // Two graphs plus the added region.
  EXPECT_EQ(Window.Manager->GraphCount(), 3);
}

// Only table graphs fill the list, so the window's index 2 is the list's second entry. Its four
// points lie on y=2x+1, giving R^2=1 under the stored linear type.
TEST_F(ToolDialogs, RegressionFollowsTheTypeAndThePowerAndAddsTheCurve) {
  Window.Manager->AddGraph(FormulaGraph(gkYFromX, "x"));
  Window.Manager->AddGraph(TableOf({{1, 1}, {2, 2}}));
  Window.Manager->AddGraph(TableOf({{0, 1}, {1, 3}, {2, 5}, {3, 7}}));
  Window.CurrentIndex = 2;
  ProgramOptions.RegressionType = rtLinear;
  ProgramOptions.PolynomPower = 5;
  auto* form = CreateToolForm<TRegressForm>(nullptr);
  Window.Tool = form;
  Driver.AnswerNextModal([&](TCustomForm*) {
    // The current graph is the second table graph.
    EXPECT_EQ(form->TableComboBox->Items().Count(), 2);
    EXPECT_EQ(form->TableComboBox->ItemIndex(), 1);
    EXPECT_EQ(form->FormulaEdit->Text(), "2*x+1");
    EXPECT_EQ(form->RSquaredLabel->Caption(), "R^2=1");
    EXPECT_EQ(form->PolynomPowerEdit->Text(), "5");
    // A power out of range is refused when the field is left, and the field keeps the focus.
    form->FocusControl(form->PolynomPowerEdit);
    form->PolynomPowerEdit->SetText("10");
    form->FocusControl(form->TableComboBox);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"This value must be an integer\rfrom 2 up to 9"});
    EXPECT_EQ(FocusName(form), "PolynomPowerEdit");
    EXPECT_EQ(ProgramOptions.PolynomPower, 5);
    // Enter with a valid power chooses the polynomial type; 4 points allow degree 3 at most.
    form->PolynomPowerEdit->SetText("3");
    Driver.PressKey(VK_RETURN);
    EXPECT_TRUE(form->PolynomRadioButton->Checked());
    EXPECT_EQ(ProgramOptions.RegressionType, rtPolynomial);
    EXPECT_EQ(ProgramOptions.PolynomPower, 3);
    const std::string cubic = form->FormulaEdit->Text();
    EXPECT_NE(cubic.find("*x^3"), std::string::npos) << cubic;
    EXPECT_TRUE(cubic.ends_with("*x^2+2*x+1")) << cubic;
    // Another table: two points allow degree 1 only.
    form->TableComboBox->SetItemIndex(0);
    form->TableComboBoxChange(form->TableComboBox);
    EXPECT_EQ(form->FormulaEdit->Text(), "1*x+0");
    Driver.Click(form->LineRadioButton);
    EXPECT_EQ(ProgramOptions.RegressionType, rtLinear);
    EXPECT_EQ(form->FormulaEdit->Text(), "1*x+0");
    Driver.AnswerNextModal([](TCustomForm* props) { props->SetModalResult(mrOk); });
    Driver.Click(form->AddGraphButton);
  });
  form->ShowModal();
  ASSERT_EQ(Window.Added.size(), 1u);
  EXPECT_EQ(Window.Added[0].Kind, gkYFromX);
  EXPECT_EQ(Window.Added[0].YFromX.Formula, "1*x+0");
  EXPECT_EQ(Window.Manager->GraphCount(), 4);
}

// Tab from n= into Y(x)= selects the field's whole text, whatever leaving n= did to it meanwhile (the
// best fit empties the field while it computes, another power gives another polynomial), and Ctrl+C
// copies the formula: for each type, the power typed into n= kept or changed.
TEST_F(ToolDialogs, RegressionFormulaReachedByTabIsSelectedWholeAndCopied) {
  // Six points, enough for every power the cases use.
  Window.Manager->AddGraph(TableOf({{1, 1.5}, {2, 3.5}, {3, 4}, {4, 7.5}, {5, 8}, {6, 12}}));
  ProgramOptions.RegressionType = rtLinear;
  ProgramOptions.PolynomPower = 2;
  auto* form = CreateToolForm<TRegressForm>(nullptr);
  form->Show();
  struct TCase {
    TRadioButton* Type;
    const char* Power;
  };
  // Every type with n=2, then n changed to 3 under the polynomial and best-fit types and to 4
  // under Line.
  const TCase cases[] = {
      {form->LineRadioButton, "2"},    {form->HiperbRadioButton, "2"},  {form->LogRadioButton, "2"},
      {form->PowerRadioButton, "2"},   {form->ExpRadioButton, "2"},     {form->ShowPowerRadioButton, "2"},
      {form->PolynomRadioButton, "2"}, {form->PolynomRadioButton, "3"}, {form->BestRadioButton, "3"},
      {form->LineRadioButton, "4"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type->Name() + ", n=" + c.Power);
    Driver.Click(c.Type);
    // A click into n=, then Home and Shift+End select its text so the typed power replaces it; Tab
    // then moves to Y(x)=.
    Driver.Click(form->PolynomPowerEdit);
    Driver.PressKey(VK_HOME);
    Driver.PressKey(VK_END, TShiftState{ssShift});
    Driver.TypeText(c.Power);
    Driver.PressKey(VK_TAB);
    ASSERT_TRUE(form->FormulaEdit->Focused());
    const std::string formula = form->FormulaEdit->Text();
    EXPECT_NE(formula, "");
    EXPECT_EQ(form->FormulaEdit->SelText(), formula);
    // A known text first, so a Ctrl+C that copies nothing is noticed.
    Clipboard()->SetAsText("nothing copied");
    Driver.PressKey('C', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), formula);
  }
}

// A formula the program shows in Y(x)= shows from its first character, whatever part of the last one
// the person had scrolled to: after End in the best fit's polynomial of degree 9, the polynomial of
// degree 5, wider than the field yet narrower than how far the field was scrolled, shows its start on
// the screen, chosen by a click or by the keys.
TEST_F(ToolDialogs, RegressionFormulaShowsItsStartAfterTheFieldWasScrolledToItsEnd) {
  // 23 points on a rising line with an irregular offset added; the check on best below asserts
  // that the best fit comes out as a degree-9 polynomial.
  std::vector<std::pair<Extended, Extended>> points;
  for (int i = 0; i <= 22; ++i) points.push_back({i, 100 + 3.1L * i + (i * 7919 % 13) * 0.37L});
  Window.Manager->AddGraph(TableOf(points));
  auto* form = CreateToolForm<TRegressForm>(nullptr);
  // A field of the dialog's font and size that shows the start of the formula only.
  auto* start = new TEdit(form);
  // A plain edit with the formula field's parent, width and height, placed near the top, which
  // will hold only the first 12 characters: how the start of the formula looks.
  start->SetParent(form);
  start->SetBounds(form->FormulaEdit->Left(), 8, form->FormulaEdit->Width(), form->FormulaEdit->Height());
  // Counts differing pixels between the two fields in the area x 3..59, y 3..17, clipped to the
  // picture height; 0 means the formula field shows the same start.
  auto differing = [&] {
    start->SetText(form->FormulaEdit->Text().substr(0, 12));
    TBitmap shown, expected;
    Driver.ScreenPicture(form->FormulaEdit, shown);
    Driver.ScreenPicture(start, expected);
    EXPECT_GT(shown.Width(), 60);
    int count = 0;
    for (int y = 3; y < std::min(shown.Height(), 18); ++y)
      for (int x = 3; x < 60; ++x) count += shown.Canvas().Pixels(x, y) != expected.Canvas().Pixels(x, y);
    return count;
  };
  struct TWay {
    const char* Name;
    int Power;  // stored before the dialog is shown
    std::function<void()> Choose;
  };
  // The click way stores 5, the power it then uses; the Enter way stores 4, so typing 5 changes
  // the power.
  const TWay ways[] = {
      {"a click on the polynomial type", 5, [&] { Driver.Click(form->PolynomRadioButton); }},
      {"5 and Enter in n=", 4,
       [&] {
         // Shift+Tab from Y(x)= goes back to n=, the field before it in the tab order.
         Driver.PressKey(VK_TAB, TShiftState{ssShift});
         Driver.TypeText("5");
         Driver.PressKey(VK_RETURN);
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    // Best fit each round, so the formula starts as the degree-9 polynomial.
    ProgramOptions.RegressionType = rtBestFit;
    ProgramOptions.PolynomPower = way.Power;
    form->Show();
    const std::string best = form->FormulaEdit->Text();
    ASSERT_NE(best.find("^9"), std::string::npos) << best;
    Driver.Click(form->FormulaEdit);
    // End scrolls the field to the formula's end.
    Driver.PressKey(VK_END);
    EXPECT_GT(differing(), 0);  // the field shows the end of the formula
    way.Choose();
    const std::string degree5 = form->FormulaEdit->Text();
    ASSERT_NE(degree5.find("^5"), std::string::npos) << degree5;
    // Wider than the field (about 60 characters), narrower than how far it was scrolled.
    ASSERT_GT(degree5.size(), 80u);
    ASSERT_GT(best.size(), degree5.size() + 80);
    EXPECT_EQ(differing(), 0);
    // Hidden so the next Show reloads the options set at the top of the loop.
    form->Hide();
  }
}

// Each help button calls the help service with its dialog's page and leaves the dialog open with
// no modal result.
TEST_F(ToolDialogs, HelpButtonsOpenTheirPages) {
  std::vector<std::string> opened;
  // The first service records each topic; the second is left null.
  SetHelpServices({[&opened](const std::string& topic) { opened.push_back(topic); }, nullptr});
  auto* research = CreateToolForm<TResearchOptionsForm>(nullptr);
  auto* intersection = CreateToolForm<TIntersectionOptionsForm>(nullptr);
  auto* regress = CreateToolForm<TRegressForm>(nullptr);
  for (auto [form, help] : {std::pair<TToolDialog*, TButton*>{research, research->HelpButton},
                            {intersection, intersection->HelpButton},
                            {regress, regress->HelpButton}}) {
    form->Show();
    Driver.Click(help);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->ModalResult(), mrNone);
    form->Hide();
  }
  // Reset so later tests do not reach the recording lambda, whose captured vector ends with this
  // test.
  SetHelpServices({});
  EXPECT_EQ(opened, (std::vector<std::string>{"Dialogs/Analyze_Function.htm", "Dialogs/Intersections.htm",
                                              "Dialogs/Regression.htm"}));
}

}  // namespace tool_dialogs_test
