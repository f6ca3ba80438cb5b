// The standard message box: button kinds, default and cancel buttons, captions and the test hook.
#include <gtest/gtest.h>

#include <string>

#include "platform/Dialogs.h"

namespace {

TEST(MessageDlg, ButtonKinds) {
  struct Case {
    TMsgDlgBtn button;
    const char* name;
    const char* caption;
    int result;
  };
  const Case cases[] = {
      {mbYes, "Yes", "&Yes", mrYes},
      {mbNo, "No", "&No", mrNo},
      {mbOK, "OK", "OK", mrOk},
      {mbCancel, "Cancel", "Cancel", mrCancel},
      {mbAbort, "Abort", "&Abort", mrAbort},
      {mbRetry, "Retry", "&Retry", mrRetry},
      {mbIgnore, "Ignore", "&Ignore", mrIgnore},
      {mbAll, "All", "&All", mrAll},
      {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
      {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
      {mbHelp, "Help", "&Help", mrNone},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(MsgDlgButtonName(c.button), c.name);
    EXPECT_STREQ(MsgDlgButtonCaption(c.button), c.caption);
    EXPECT_EQ(MsgDlgButtonResult(c.button), c.result) << c.name;
  }
  EXPECT_EQ(mrYes, 6);
  EXPECT_EQ(mrYesToAll, 10);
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

TEST(MessageDlg, Captions) {
  EXPECT_EQ(MsgDlgCaption(mtWarning), "Warning");
  EXPECT_EQ(MsgDlgCaption(mtError), "Error");
  EXPECT_EQ(MsgDlgCaption(mtInformation), "Information");
  EXPECT_EQ(MsgDlgCaption(mtConfirmation), "Confirm");
  EXPECT_EQ(MsgDlgCaption(mtCustom), "");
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
