// The modal stack: a dialog opened from a modal form, the program's own or the toolkit's, is the top of
// the stack while it runs and takes the mouse and the keys.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/CommonDialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "platform/WindowImpl.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::MakeForm;

class ModalStack : public ::testing::Test {
 protected:
  TTestDriver Driver;

  // The main form, shown, and the Function Calculator, which stays on top (not shown yet).
  TForm* ShowMainBesideCalculator() {
    TForm* main = MakeForm("Main", TRect{0, 0, 600, 400});
    Application->SetMainForm(main);
    main->Show();
    TForm* calculator = MakeForm("Function Calculator", TRect{200, 150, 400, 250});
    calculator->SetFormStyle(fsStayOnTop);
    return calculator;
  }
};

// A click on a button of a modal form opens a dialog of the toolkit while the press that the button
// captured is still being handled: the button gives the capture up before the dialog runs (a window
// that keeps it keeps the pointer grabbed, and the dialog gets no click), and the dialog is modal to
// that form, not to the window the toolkit happens to count as active.
TEST_F(ModalStack, AToolkitDialogOpenedByAButtonOfAModalFormTakesTheMouse) {
  const std::function<std::unique_ptr<TCommonDialog>(TComponent*)> kinds[] = {
      [](TComponent* owner) { return std::make_unique<TOpenDialog>(owner); },
      [](TComponent* owner) { return std::make_unique<TSaveDialog>(owner); },
      [](TComponent* owner) { return std::make_unique<TColorDialog>(owner); },
      [](TComponent* owner) { return std::make_unique<TFontDialog>(owner); },
  };
  TForm* main = MakeForm("Main", TRect{0, 0, 600, 400});
  Application->SetMainForm(main);
  main->Show();
  TForm* form = MakeForm("Save As Picture", TRect{100, 100, 440, 300});
  auto* browse = new TButton(form);
  browse->SetParent(form);
  browse->SetBounds(10, 10, 75, 25);
  for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<TCommonDialog> dialog = kinds[kind](form);
    browse->OnClick = [&](TObject*) { dialog->Execute(); };
    bool ran = false;
    HWND captureThen = 0;
    QWidget* parentThen = nullptr;
    Driver.AnswerNextCommonDialog([&](TCommonDialogData&) {
      ran = true;
      captureThen = GetCapture();
      parentThen = winlayer::ToolkitDialogParent();
      return false;
    });
    Driver.AnswerNextModal([&](TCustomForm*) {
      Driver.Click(browse);
      form->SetModalResult(mrCancel);
    });
    form->ShowModal();
    ASSERT_TRUE(ran);
    EXPECT_EQ(captureThen, HWND{0});
    winlayer::TWindowRecord* record = winlayer::Record(form->Handle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(parentThen, record->Host.data());
  }
}

// A form shown over its disabled owner is modal to it, also without a loop of its own (the customizing
// dialog): while a window that stays on top is shown, it stands above that window for this showing.
// A form shown beside an enabled owner stays below it; so does one shown while nothing stays on top.
TEST_F(ModalStack, AFormShownOverItsDisabledOwnerStandsAboveTheWindowsThatStayOnTop) {
  TForm* calculator = ShowMainBesideCalculator();
  TCustomForm* main = Application->MainForm();
  TForm* dialog = MakeForm("Customize", TRect{150, 100, 450, 300});
  const auto staysOnTop = [](TForm* form) {
    winlayer::TWindowRecord* record = winlayer::Record(form->Handle());
    return record && record->Host && record->Host->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  struct Case {
    bool ownerDisabled;
    bool calculatorShown;
    bool above;
  };
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ownerDisabled << c.calculatorShown);
    calculator->SetVisible(c.calculatorShown);
    EnableWindow(main->Handle(), !c.ownerDisabled);
    dialog->Show();
    EXPECT_EQ(staysOnTop(dialog), c.above);
    dialog->Hide();
    EXPECT_FALSE(staysOnTop(dialog));
    EnableWindow(main->Handle(), true);
  }
}

// A form stands above the windows that stay on top only while it is modal: shown over its disabled
// owner, it stays on top no longer once the owner takes input again (the dialog that disabled the owner
// ended), while it stays shown.
TEST_F(ModalStack, AFormStandsAboveOnlyWhileItsOwnerIsDisabled) {
  TForm* calculator = ShowMainBesideCalculator();
  TCustomForm* main = Application->MainForm();
  calculator->Show();
  TForm* form = MakeForm("Shown meanwhile", TRect{150, 100, 450, 300});
  EnableWindow(main->Handle(), false);
  form->Show();
  winlayer::TWindowRecord* record = winlayer::Record(form->Handle());
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->Host->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EnableWindow(main->Handle(), true);
  Application->ProcessMessages();
  ASSERT_EQ(record, winlayer::Record(form->Handle()));
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(record->Topmost);
  EXPECT_FALSE(record->Host->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(winlayer::Record(calculator->Handle())->Topmost);
}

// A modal form that opened a dialog of its own stays above the windows that stay on top once that
// dialog ends: the end enables the form again, and only the forms that are no longer modal give their
// place above up.
TEST_F(ModalStack, AModalFormStaysAboveOnceADialogItOpenedEnds) {
  TForm* calculator = ShowMainBesideCalculator();
  calculator->Show();
  TForm* form = MakeForm("Document Properties", TRect{150, 100, 450, 300});
  TForm* dialog = MakeForm("Select Font", TRect{200, 150, 400, 250});
  bool checked = false;
  Driver.AnswerNextModal([&](TCustomForm*) {
    winlayer::TWindowRecord* record = winlayer::Record(form->Handle());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->Topmost);
    Driver.AnswerNextModal([&](TCustomForm*) { dialog->SetModalResult(mrOk); });
    dialog->ShowModal();
    // The review of the forms kept above runs from the next loop.
    Application->ProcessMessages();
    ASSERT_EQ(record, winlayer::Record(form->Handle()));
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    EXPECT_TRUE(record->Topmost);
    EXPECT_TRUE(record->Host->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    checked = true;
    form->SetModalResult(mrCancel);
  });
  form->ShowModal();
  EXPECT_TRUE(checked);
  winlayer::TWindowRecord* record = winlayer::Record(form->Handle());
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->Topmost);
}

}  // namespace
