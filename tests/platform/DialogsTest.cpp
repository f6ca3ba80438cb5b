// The standard message box: its buttons, keys and captions as shown, default and cancel buttons, and
// the test hook.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/GuiApplication.h"

namespace {

// Runs the real box with the buttons and, once it shows, hands it to `act`, which must end it.
int RunBox(TMsgDlgType type, TMsgDlgButtons buttons, const std::function<void(QMessageBox&)>& act) {
  EnsureGuiApplication();
  const std::function<void()> find = [&act, &find] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box && box->isVisible()) {
        act(*box);
        return;
      }
    }
    QTimer::singleShot(1, find);  // not shown yet
  };
  QTimer::singleShot(0, find);
  return MessageDlg("Message", type, buttons, 0);
}

// The box's buttons from left to right.
std::vector<QAbstractButton*> ButtonsLeftToRight(QMessageBox& box) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* button : box.buttons()) buttons.push_back(button);
  std::sort(buttons.begin(), buttons.end(), [&box](QAbstractButton* a, QAbstractButton* b) {
    return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
  });
  return buttons;
}

// Every kind but Help shows its caption in the order of the kinds, and pressing it ends the box with
// its result.
TEST(MessageDlg, ButtonsShowTheirCaptionsInOrderAndGiveTheirResults) {
  const struct {
    TMsgDlgBtn button;
    const char* caption;
    int result;
  } kinds[] = {
      {mbYes, "&Yes", mrYes},
      {mbNo, "&No", mrNo},
      {mbOK, "OK", mrOk},
      {mbCancel, "Cancel", mrCancel},
      {mbAbort, "&Abort", mrAbort},
      {mbRetry, "&Retry", mrRetry},
      {mbIgnore, "&Ignore", mrIgnore},
      {mbAll, "&All", mrAll},
      {mbNoToAll, "N&o to All", mrNoToAll},
      {mbYesToAll, "Yes to &All", mrYesToAll},
  };
  TMsgDlgButtons all;
  QStringList captions;
  for (const auto& kind : kinds) {
    all.Include(kind.button);
    captions << QString::fromUtf8(kind.caption);
  }
  for (std::size_t pressed = 0; pressed < std::size(kinds); ++pressed) {
    QStringList shown;
    const int result = RunBox(mtInformation, all, [&](QMessageBox& box) {
      const std::vector<QAbstractButton*> buttons = ButtonsLeftToRight(box);
      for (QAbstractButton* button : buttons) shown << button->text();
      if (buttons.size() == std::size(kinds))
        buttons[pressed]->click();
      else
        box.reject();
    });
    EXPECT_EQ(shown, captions);
    EXPECT_EQ(result, kinds[pressed].result) << kinds[pressed].caption;
  }
}

// Enter presses the default button, Esc the cancel button, and closing the window gives mrCancel.
TEST(MessageDlg, KeysAndTheCloseBoxEndTheBox) {
  const auto pressKey = [](int key) {
    return [key](QMessageBox& box) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(&box, &press);
      if (box.isVisible()) box.reject();  // the key did nothing: end the box without a button
    };
  };
  EXPECT_EQ(RunBox(mtConfirmation, {mbYes, mbNo, mbCancel}, pressKey(Qt::Key_Return)), mrYes);
  EXPECT_EQ(RunBox(mtConfirmation, {mbYes, mbNo, mbCancel}, pressKey(Qt::Key_Escape)), mrCancel);
  EXPECT_EQ(RunBox(mtConfirmation, {mbYes, mbNo}, pressKey(Qt::Key_Escape)), mrNo);
  EXPECT_EQ(RunBox(mtError, {mbAbort, mbRetry, mbIgnore}, pressKey(Qt::Key_Return)), mrRetry);
  EXPECT_EQ(RunBox(mtWarning, {mbOK, mbCancel}, [](QMessageBox& box) { box.close(); }), mrCancel);
}

// The caption of each type.
TEST(MessageDlg, Captions) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Title of the program"));
  const struct {
    TMsgDlgType type;
    const char* caption;
  } cases[] = {{mtWarning, "Warning"},
               {mtError, "Error"},
               {mtInformation, "Information"},
               {mtConfirmation, "Confirm"},
               {mtCustom, "Title of the program"}};
  for (const auto& c : cases) {
    QString caption;
    RunBox(c.type, {mbOK}, [&caption](QMessageBox& box) {
      caption = box.windowTitle();
      box.reject();
    });
    EXPECT_EQ(caption.toStdString(), c.caption);
  }
}

TEST(MessageDlg, DefaultAndCancelButtons) {
  struct Case {
    TMsgDlgButtons buttons;
    bool hasDefault;
    TMsgDlgBtn defaultButton;
    bool hasCancel;
    TMsgDlgBtn cancelButton;
  };
  const Case cases[] = {
      {{mbOK}, true, mbOK, true, mbOK},
      {{mbYes, mbNo}, true, mbYes, true, mbNo},
      {{mbYes, mbNo, mbCancel}, true, mbYes, true, mbCancel},
      {{mbOK, mbCancel, mbYes}, true, mbOK, true, mbCancel},
      {{mbAbort, mbRetry, mbIgnore}, true, mbRetry, false, mbOK},
      {{mbAbort, mbIgnore}, false, mbOK, false, mbOK},
      {{}, false, mbOK, false, mbOK},
  };
  for (const Case& c : cases) {
    TMsgDlgBtn button = mbHelp;
    EXPECT_EQ(MsgDlgDefaultButton(c.buttons, button), c.hasDefault);
    if (c.hasDefault) EXPECT_EQ(button, c.defaultButton);
    button = mbHelp;
    EXPECT_EQ(MsgDlgCancelButton(c.buttons, button), c.hasCancel);
    if (c.hasCancel) EXPECT_EQ(button, c.cancelButton);
  }
}

TEST(MessageDlg, ButtonSets) {
  TMsgDlgButtons set{mbYes, mbHelp};
  EXPECT_TRUE(set.Contains(mbYes) && set.Contains(mbHelp));
  EXPECT_FALSE(set.Contains(mbNo) || set.Empty());
  set.Exclude(mbYes);
  set.Include(mbNo);
  EXPECT_EQ(set, (TMsgDlgButtons{mbHelp, mbNo}));
  EXPECT_TRUE(TMsgDlgButtons{}.Empty());
}

TEST(MessageDlg, TheHookAnswersInsteadOfTheBox) {
  std::string shown;
  SetMessageDlgHook([&shown](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
    shown = msg;
    EXPECT_EQ(type, mtConfirmation);
    EXPECT_EQ(buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(helpCtx, 12);
    return mrNo;
  });
  EXPECT_EQ(MessageDlg("Save?", mtConfirmation, {mbYes, mbNo}, 12), mrNo);
  EXPECT_EQ(shown, "Save?");
  SetMessageDlgHook(nullptr);
}

}  // namespace
