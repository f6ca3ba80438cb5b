// The standard message box: its buttons, keys and captions as shown, default and cancel buttons, and
// the test hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/Theme.h"

namespace {

// The real box, on the layer's modal loop, driven by the test driver.
class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override { SetMessageDlgHook(nullptr); }

  // Shows the box and, once it shows, hands it to act, which presses or does what ends it.
  int RunBox(TMsgDlgType type, TMsgDlgButtons buttons, const std::function<void(TCustomForm&)>& act,
             const std::string& msg = "Message") {
    Driver.AnswerNextModal([&act](TCustomForm* form) { act(*form); });
    return MessageDlg(msg, type, buttons, 0);
  }

  // The box's buttons from left to right.
  static std::vector<TButton*> ButtonsLeftToRight(TCustomForm& box) {
    std::vector<TButton*> buttons;
    for (int i = 0; i < box.ControlCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(box.Controls(i))) buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->Left() < b->Left(); });
    return buttons;
  }

  TTestDriver Driver;
};

// Every kind but Help shows its caption in the order of the kinds, and pressing it ends the box with
// its result.
TEST_F(MessageBox, ButtonsShowTheirCaptionsInOrderAndGiveTheirResults) {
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
  std::vector<std::string> captions;
  for (const auto& kind : kinds) {
    all.Include(kind.button);
    captions.push_back(kind.caption);
  }
  for (std::size_t pressed = 0; pressed < std::size(kinds); ++pressed) {
    std::vector<std::string> shown;
    const int result = RunBox(mtInformation, all, [&](TCustomForm& box) {
      const std::vector<TButton*> buttons = ButtonsLeftToRight(box);
      for (TButton* button : buttons) shown.push_back(button->Caption());
      if (buttons.size() == std::size(kinds)) {
        Driver.Click(buttons[pressed]);
      } else {
        box.Close();
      }
    });
    EXPECT_EQ(shown, captions);
    EXPECT_EQ(result, kinds[pressed].result) << kinds[pressed].caption;
  }
}

// Enter presses the default button, Esc the cancel button, and closing the window gives mrCancel.
TEST_F(MessageBox, KeysAndTheCloseBoxEndTheBox) {
  constexpr int kNothing = 99;
  const auto pressKey = [this](std::uint16_t key) {
    return [this, key](TCustomForm& box) {
      Driver.PressKey(key);
      if (box.ModalResult() == mrNone) box.SetModalResult(kNothing);  // the key did nothing
    };
  };
  EXPECT_EQ(RunBox(mtConfirmation, {mbYes, mbNo, mbCancel}, pressKey(VK_RETURN)), mrYes);
  EXPECT_EQ(RunBox(mtConfirmation, {mbYes, mbNo, mbCancel}, pressKey(VK_ESCAPE)), mrCancel);
  EXPECT_EQ(RunBox(mtConfirmation, {mbYes, mbNo}, pressKey(VK_ESCAPE)), mrNo);
  EXPECT_EQ(RunBox(mtError, {mbAbort, mbRetry, mbIgnore}, pressKey(VK_RETURN)), mrRetry);
  EXPECT_EQ(RunBox(mtError, {mbAbort, mbIgnore}, pressKey(VK_ESCAPE)), kNothing);  // no cancel button
  // Without a default button Enter presses the focused one, the first.
  EXPECT_EQ(RunBox(mtError, {mbAbort, mbIgnore}, pressKey(VK_RETURN)), mrAbort);
  EXPECT_EQ(RunBox(mtWarning, {mbOK, mbCancel}, [](TCustomForm& box) { box.Close(); }), mrCancel);
  // The accelerator of a button presses it.
  EXPECT_EQ(RunBox(mtConfirmation, {mbYes, mbNo},
                   [this](TCustomForm&) { Driver.PressKey('N', TShiftState{ssAlt}); }),
            mrNo);
}

// The caption, the icon and the place of each part.
TEST_F(MessageBox, CaptionsIconsAndLayout) {
  Application->SetTitle("Title of the program");
  const struct {
    TMsgDlgType type;
    const char* caption;
    bool icon;
  } cases[] = {{mtWarning, "Warning", true},
               {mtError, "Error", true},
               {mtInformation, "Information", true},
               {mtConfirmation, "Confirm", true},
               {mtCustom, "Title of the program", false}};
  for (const auto& c : cases) {
    std::string caption;
    TRect image, message, ok;
    bool centred = false;
    RunBox(c.type, {mbOK}, [&](TCustomForm& box) {
      caption = box.Caption();
      if (auto* i = dynamic_cast<TImage*>(box.FindComponent("Image"))) image = i->BoundsRect();
      if (auto* m = dynamic_cast<TLabel*>(box.FindComponent("Message"))) message = m->BoundsRect();
      if (auto* b = dynamic_cast<TButton*>(box.FindComponent("OK"))) ok = b->BoundsRect();
      centred = std::abs(box.Left() + box.Width() / 2 - Screen->Width() / 2) <= 1 &&
                std::abs(box.Top() + box.Height() / 2 - Screen->Height() / 2) <= 1;
      box.SetModalResult(mrOk);
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(!image.IsEmpty(), c.icon) << c.caption;
    EXPECT_TRUE(centred) << c.caption;
    // The text beside the icon, the button below both.
    if (c.icon) {
      EXPECT_EQ(image.Width(), 32);
      EXPECT_GT(message.Left, image.Right);
    }
    EXPECT_GT(ok.Top, std::max(message.Bottom, image.Bottom));
  }
  Application->SetTitle("");
  // A long text wraps at half the screen's width.
  TRect message;
  RunBox(
      mtInformation, {mbOK},
      [&](TCustomForm& box) {
        message = box.FindComponent("Message")
                      ? static_cast<TControl*>(box.FindComponent("Message"))->BoundsRect()
                      : TRect{};
        box.SetModalResult(mrOk);
      },
      [] {
        std::string text;
        for (int i = 0; i < 100; ++i) text += "word ";
        return text;
      }());
  EXPECT_LE(message.Width(), Screen->Width() / 2);
  EXPECT_GT(message.Height(), 2 * 10);
}

// The box speaks the interface's language: its buttons and the caption of its type are the layer's
// texts as the translator gives them, for the program's boxes and the application's alike; and the
// box is as wide as its title bar needs to show the whole caption (the caption in the caption font,
// the window's icon and the frame's buttons), however short the message.
TEST_F(MessageBox, TheBoxSpeaksTheInterfacesLanguageAndShowsItsWholeTitle) {
  const std::map<std::string, std::string> russian = {
      {"OK", "ОК"}, {"Cancel", "Отмена"}, {"&Yes", "&Да"}, {"&No", "&Нет"}, {"Confirm", "Подтверждение"}};
  SetLayerTextTranslator([&russian](const std::string& text) {
    const auto found = russian.find(text);
    return found == russian.end() ? text : found->second;
  });
  const auto look = [this](std::vector<std::string>& captions, std::string& title, int& width) {
    Driver.AnswerNextModal([&](TCustomForm* box) {
      for (TButton* button : ButtonsLeftToRight(*box)) captions.push_back(button->Caption());
      title = box->Caption();
      width = box->Width();
      box->SetModalResult(mrCancel);
    });
  };
  std::vector<std::string> captions;
  std::string title;
  int width = 0;
  look(captions, title, width);
  MessageDlg("Да?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
  EXPECT_EQ(captions, (std::vector<std::string>{"&Да", "&Нет", "Отмена"}));
  EXPECT_EQ(title, "Подтверждение");

  const auto titleWidth = [](const std::string& caption) {
    TBitmap measure(1, 1);
    TFont font;
    font.SetData(ThemeFont(TThemeFont::Caption));
    measure.Canvas().Font().Assign(&font);
    return measure.Canvas().TextWidth(caption) + 4 * GetSystemMetrics(SM_CXSIZE);
  };
  captions.clear();
  look(captions, title, width);
  MessageDlg("Да", mtConfirmation, {mbOK}, 0);
  EXPECT_EQ(captions, (std::vector<std::string>{"ОК"}));
  EXPECT_GE(width, titleWidth("Подтверждение"));

  // The toolbars' questions: the application's box with its own title.
  captions.clear();
  look(captions, title, width);
  Application->MessageBox("Удалить?", "Построитель графиков функций", MB_OKCANCEL | MB_ICONEXCLAMATION);
  SetLayerTextTranslator(nullptr);
  EXPECT_EQ(captions, (std::vector<std::string>{"ОК", "Отмена"}));
  EXPECT_EQ(title, "Построитель графиков функций");
  EXPECT_GE(width, titleWidth(title));
}

// The Help button shows the help topic and leaves the box open.
TEST_F(MessageBox, HelpLeavesTheBoxOpen) {
  std::vector<int> topics;
  Application->OnHelp = [&](unsigned, std::intptr_t data, bool& callHelp) {
    topics.push_back(static_cast<int>(data));
    callHelp = false;
    return true;
  };
  Driver.AnswerNextModal([&](TCustomForm* box) {
    Driver.Click(static_cast<TControl*>(box->FindComponent("Help")));
    EXPECT_EQ(box->ModalResult(), mrNone);
    Driver.Click(static_cast<TControl*>(box->FindComponent("OK")));
  });
  EXPECT_EQ(MessageDlg("Message", mtInformation, {mbOK, mbHelp}, 17), mrOk);
  EXPECT_EQ(topics, (std::vector<int>{17}));
  Application->OnHelp = nullptr;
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
