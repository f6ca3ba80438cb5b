// Where a key goes: to the window that has the focus when the key is taken from the queue, whatever
// window the toolkit gave it to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "platform/WindowImpl.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::MakeForm;

class KeyRouting : public ::testing::Test {
 protected:
  TTestDriver Driver;

  static TEdit* MakeField(TForm* form, int top) {
    auto* field = new TEdit(form);
    field->SetParent(form);
    field->SetBounds(20, top, 120, 21);
    return field;
  }
};

// Tab and a letter typed before the program took the Tab: both came for the first field, the letter
// belongs to the field the Tab put the focus in.
TEST_F(KeyRouting, AKeyTypedAheadGoesWhereTheKeysBeforeItPutTheFocus) {
  TForm* form = MakeForm("Form");
  TEdit* first = MakeField(form, 20);
  TEdit* second = MakeField(form, 50);
  form->Show();
  first->SetFocus();
  for (const std::uint16_t key : {std::uint16_t{VK_TAB}, std::uint16_t{'X'}}) {
    Driver.PostKey(key, true);
    Driver.PostKey(key, false);
  }
  Driver.ProcessMessages();
  EXPECT_EQ(first->Text(), "");
  EXPECT_EQ(second->Text(), "x");
  EXPECT_TRUE(second->Focused());
}

// The window manager activated the main window while a dialog shown over it (which disabled it) is
// up, and the toolkit gives the keys to the field with its focus there: they go to the dialog's field.
TEST_F(KeyRouting, AKeyTheToolkitGivesToADisabledWindowGoesToTheDialogOverIt) {
  TForm* main = MakeForm("Main", TRect{0, 0, 400, 300});
  Application->SetMainForm(main);
  TEdit* mainField = MakeField(main, 20);
  main->Show();
  TForm* dialog = MakeForm("Customize", TRect{100, 100, 400, 300});
  TEdit* dialogField = MakeField(dialog, 20);
  EnableWindow(main->Handle(), false);
  dialog->Show();
  dialogField->SetFocus();
  winlayer::TWindowRecord* record = winlayer::Record(mainField->Handle());
  ASSERT_TRUE(record && record->Native);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(type, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(record->Native.data(), &key);
  }
  Driver.ProcessMessages();
  EXPECT_EQ(mainField->Text(), "");
  EXPECT_EQ(dialogField->Text(), "x");
  EnableWindow(main->Handle(), true);
}

}  // namespace
