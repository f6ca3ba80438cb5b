// The program's message dialog: its layout, captions and translation, the buttons and keys that end
// it, help, the position it reports, the icons and the message-box hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/TextDraw.h"
#include "platform/Theme.h"

namespace {

// Fixture for the dialog tests. SetUp clears the message-box hook so that each call builds a real
// form. It also sets the application title, which an mtCustom dialog takes as its caption.
// TearDown frees any translator that LoadRussian made, so Russian texts do not reach the next
// test.
class MessageDialog : public testing::Test {
 protected:
  void SetUp() override {
    // The driver answers message boxes through the hook; these tests show the dialog itself.
    SetMessageDlgHook(nullptr);
    // The mtCustom case below expects exactly this title as the caption.
    Application->SetTitle("Curvella");
  }
  void TearDown() override { FreeTranslator(); }

  // InitTranslator must run first, because the next line dereferences Translator(); after both,
  // dialog texts come out in Russian.
  static void LoadRussian() {
    InitTranslator();
    LoadBuiltInLanguage(*Translator());
  }

  // The buttons of the dialog, left to right.
  static std::vector<TButton*> Buttons(TCustomForm* form) {
    // Only components the form owns are collected, whatever their parent, and only those that are
    // TButton.
    std::vector<TButton*> buttons;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(form->Components(i))) buttons.push_back(button);
    // Sorted by Left so that index 0 is the leftmost button; the creation order and the order of
    // the button set play no part.
    std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->Left() < b->Left(); });
    return buttons;
  }

  // Runs the callbacks given to AnswerNextModal inside the dialog's modal loop, and sends keys and
  // clicks from there.
  TTestDriver Driver;
};

// One button kind: its set member, its component name, its caption with the accelerator "&", and
// the ModalResult it sets. Help has 0, so clicking it does not end the dialog.
struct TKind {
  TMsgDlgBtn button;
  const char* name;
  const char* caption;
  int result;
};
// The button kinds as a person reads them on the dialog.
const TKind kKinds[] = {
    {mbYes, "Yes", "&Yes", 6},
    {mbNo, "No", "&No", 7},
    {mbOK, "OK", "OK", 1},
    {mbCancel, "Cancel", "Cancel", 2},
    {mbAbort, "Abort", "&Abort", 3},
    {mbRetry, "Retry", "&Retry", 4},
    {mbIgnore, "Ignore", "&Ignore", 5},
    {mbAll, "All", "&All", 8},
    {mbNoToAll, "NoToAll", "N&o to All", 9},
    {mbYesToAll, "YesToAll", "Yes to &All", 10},
    {mbHelp, "Help", "&Help", 0},
};

// Linear search by component name; an unknown name throws, and gtest reports the test as failed.
const TKind& KindNamed(const std::string& name) {
  for (const TKind& kind : kKinds)
    if (name == kind.name) return kind;
  throw std::logic_error("no button " + name);
}

// Each case fixes the type, the button set, the expected order, the default and cancel buttons,
// and the caption.
TEST_F(MessageDialog, ButtonsCaptionsAndLayoutFollowTypeAndSet) {
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    std::vector<std::string> names;  // left to right
    const char* defaultButton;       // "" for none
    // "" when Esc has no button to press, as with Abort/Retry/Ignore.
    const char* cancelButton;
    const char* caption;
  };
  // The set's order does not matter: {mbCancel, mbYes, mbNo} is laid out as Yes, No, Cancel.
  // Warning and error dialogs are both captioned "Error". Retry is the default among
  // Abort/Retry/Ignore, and Ignore with All gets neither a default nor a cancel button.
  const Case cases[] = {
      {mtWarning, {mbOK}, {"OK"}, "OK", "OK", "Error"},
      {mtError, {mbCancel, mbYes, mbNo}, {"Yes", "No", "Cancel"}, "Yes", "Cancel", "Error"},
      {mtInformation, {mbHelp, mbOK}, {"OK", "Help"}, "OK", "OK", "Information"},
      {mtConfirmation, {mbYes, mbNo}, {"Yes", "No"}, "Yes", "No", "Confirm"},
      {mtWarning, {mbAbort, mbRetry, mbIgnore}, {"Abort", "Retry", "Ignore"}, "Retry", "", "Error"},
      {mtCustom,
       {mbYesToAll, mbNoToAll, mbAll, mbNo, mbYes},
       {"Yes", "No", "All", "NoToAll", "YesToAll"},
       "Yes",
       "No",
       "Curvella"},
      {mtConfirmation, {mbIgnore, mbAll}, {"Ignore", "All"}, "", "", "Confirm"},
  };
  for (const Case& c : cases) {
    // The caption and the first button name tell the cases apart in a failure message.
    SCOPED_TRACE(c.caption + std::string(" ") + c.names.front());
    // The form is only created, never shown, so its layout can be read directly; it is freed at
    // the end of each iteration.
    TMessageForm* form = ExtCreateMessageDialog("Short text", c.type, c.buttons);
    EXPECT_EQ(form->Caption(), c.caption);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->Owner(), Application);

    // The form is centred on the 1024 x 768 screen of the driver.
    EXPECT_EQ(form->Left(), 512 - form->Width() / 2);
    EXPECT_EQ(form->Top(), 384 - form->Height() / 2);

    // The image is looked up but not asserted here, because an mtCustom dialog has none.
    auto* image = dynamic_cast<TImage*>(form->FindComponent("Image"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Message"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Short text");
    EXPECT_TRUE(label->WordWrap());
    if (c.type == mtCustom) {
      EXPECT_EQ(image, nullptr);
    } else {
      ASSERT_NE(image, nullptr);
      // Every typed dialog shows a 32 x 32 icon, top-aligned with the text.
      EXPECT_EQ(image->BoundsRect().Width(), 32);
      EXPECT_EQ(image->BoundsRect().Height(), 32);
      EXPECT_EQ(image->Top(), label->Top());
      EXPECT_GT(label->Left(), image->Left() + 32);  // the text right of the icon
    }

    const std::vector<TButton*> buttons = Buttons(form);
    // The counts must match before c.names[i] is indexed below.
    ASSERT_EQ(buttons.size(), c.names.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const TKind& kind = KindNamed(c.names[i]);
      EXPECT_EQ(buttons[i]->Name(), kind.name);
      EXPECT_EQ(buttons[i]->Caption(), kind.caption);
      EXPECT_EQ(buttons[i]->ModalResult(), kind.result);
      // Component names are never empty, so a defaultButton of "" makes every button non-default.
      EXPECT_EQ(buttons[i]->Default(), c.names[i] == c.defaultButton) << kind.name;
      // The default button has the focus when the dialog comes up.
      EXPECT_EQ(form->ActiveControl() == buttons[i], c.names[i] == c.defaultButton) << kind.name;
      EXPECT_EQ(buttons[i]->Cancel(), c.names[i] == c.cancelButton) << kind.name;
      // One row below the text and icon, of equal buttons equally spaced.
      EXPECT_EQ(buttons[i]->Top(), buttons[0]->Top());
      EXPECT_GT(buttons[i]->Top(), label->Top() + label->Height());
      EXPECT_EQ(buttons[i]->Width(), buttons[0]->Width());
      // Each gap between neighbours equals the gap between the first two. Example: buttons at Left
      // 10, 95, 180 with width 75 give gaps of 10 and 10.
      if (i > 0)
        EXPECT_EQ(buttons[i]->Left() - buttons[i - 1]->Left() - buttons[0]->Width(),
                  buttons.size() > 1 ? buttons[1]->Left() - buttons[0]->Left() - buttons[0]->Width() : 0);
    }
    // The row is centred.
    const int leftGap = buttons.front()->Left();
    const int rightGap = form->ClientWidth() - buttons.back()->Left() - buttons.back()->Width();
    // One pixel of slack allows for an odd leftover width when the free space is halved.
    EXPECT_LE(std::abs(leftGap - rightGap), 1);
    form->Free();
  }
}

// A long text makes the label the widest part of the dialog; a short text with five buttons makes
// the row the widest.
TEST_F(MessageDialog, TheDialogIsAsWideAsTheLongerOfTextAndButtons) {
  std::string longText;
  // Sixty words such as "word0 " make the text far wider than the 512-pixel limit, so it must
  // wrap.
  for (int i = 0; i < 60; ++i) longText += "word" + std::to_string(i) + " ";
  TMessageForm* wide = ExtCreateMessageDialog(longText, mtWarning, {mbOK});
  auto* label = dynamic_cast<TLabel*>(wide->FindComponent("Message"));
  ASSERT_NE(label, nullptr);
  // Wrapped at half the screen width, in several lines.
  EXPECT_LE(label->Width(), 512);
  // Wrapping fills most of the allowed width: between 400 and 512 pixels.
  EXPECT_GT(label->Width(), 400);
  TBitmap measure(1, 1);
  measure.Canvas().Font().Assign(&wide->Font());
  // The label is measured with the dialog's own font; its height must be at least three lines of
  // "Wg".
  EXPECT_GE(label->Height(), 3 * measure.Canvas().TextHeight("Wg"));
  // The icon and the text touch the margins on both sides.
  auto* image = wide->FindComponent("Image");
  ASSERT_NE(image, nullptr);
  // The gap right of the text equals the icon's left margin, so both sides get the same margin.
  EXPECT_EQ(wide->ClientWidth() - label->Left() - label->Width(), dynamic_cast<TControl*>(image)->Left());
  wide->Free();

  // mtCustom has no icon, so the five-button row decides the width.
  TMessageForm* buttons = ExtCreateMessageDialog("Hi", mtCustom, {mbYes, mbNo, mbAll, mbNoToAll, mbYesToAll});
  const std::vector<TButton*> row = Buttons(buttons);
  label = dynamic_cast<TLabel*>(buttons->FindComponent("Message"));
  // Without an icon the text starts at the margin, which the row keeps on both sides.
  EXPECT_EQ(row.front()->Left(), label->Left());
  EXPECT_EQ(buttons->ClientWidth() - row.back()->Left() - row.back()->Width(), label->Left());
  // Measured with the font copied from the first dialog, which assumes both dialogs use the same
  // font. The label shrinks to fit "Hi".
  EXPECT_EQ(label->Width(), measure.Canvas().TextWidth("Hi"));
  buttons->Free();
}

// However short the message, the dialog is as wide as its title bar needs to show the whole caption:
// the caption in the caption font, the window's icon and the frame's buttons.
TEST_F(MessageDialog, TheDialogIsAsWideAsItsTitleNeeds) {
  // The Russian captions are longer than the English ones, which makes the title bar the widest
  // part.
  LoadRussian();
  TBitmap measure(1, 1);
  TFont font;
  // The caption is measured in the theme's caption font, not in the dialog's body font.
  font.SetData(ThemeFont(TThemeFont::Caption));
  measure.Canvas().Font().Assign(&font);
  for (TMsgDlgType type : {mtWarning, mtInformation, mtConfirmation}) {
    TMessageForm* form = ExtCreateMessageDialog("Да", type, {mbOK});
    SCOPED_TRACE(form->Caption());
    // Four SM_CXSIZE widths are left over the caption text for the window's icon and the frame's
    // buttons.
    EXPECT_GE(form->Width(), measure.Canvas().TextWidth(form->Caption()) + 4 * GetSystemMetrics(SM_CXSIZE));
    // The button stays in the middle.
    const std::vector<TButton*> row = Buttons(form);
    ASSERT_EQ(row.size(), 1U);
    // Widening the form for its title still leaves the single button centred, within a pixel.
    EXPECT_LE(std::abs(row[0]->Left() - (form->ClientWidth() - row[0]->Left() - row[0]->Width())), 1);
    form->Free();
  }
}

TEST_F(MessageDialog, AnAmpersandInTheMessageIsShownAsItIs) {
  TMessageForm* form = ExtCreateMessageDialog("Save changes to a&b.cvg?", mtConfirmation, {mbYes, mbNo});
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("Message"));
  ASSERT_NE(label, nullptr);
  // Without an accelerator character, "a&b" is drawn as it is and nothing is underlined.
  EXPECT_FALSE(label->ShowAccelChar());
  TBitmap measure(1, 1);
  measure.Canvas().Font().Assign(&form->Font());
  // The width includes the "&" itself, which shows that it is drawn rather than dropped.
  EXPECT_EQ(label->Width(), measure.Canvas().TextWidth("Save changes to a&b.cvg?"));
  form->Free();
}

TEST_F(MessageDialog, TextsComeTranslated) {
  // After loading, the message text, the caption and every button caption go through the
  // translator.
  LoadRussian();
  TMessageForm* form =
      ExtCreateMessageDialog("Syntax error", mtConfirmation, {mbYes, mbNo, mbCancel, mbHelp});
  EXPECT_EQ(form->Caption(), "Подтверждение");
  EXPECT_EQ(dynamic_cast<TLabel*>(form->FindComponent("Message"))->Caption(), "Синтаксическая ошибка");
  std::vector<std::string> captions;
  for (TButton* button : Buttons(form)) captions.push_back(button->Caption());
  // Accelerators come from the translated captions, and Help keeps its place at the right end.
  EXPECT_EQ(captions, (std::vector<std::string>{"&Да", "&Нет", "Отмена", "&Справка"}));
  form->Free();
  // The application's title is never translated.
  Application->SetTitle("Error");
  // For mtCustom the caption is the title "Error" as set; it is not translated, even though
  // "Error" is a caption that typed dialogs translate.
  form = ExtCreateMessageDialog("Syntax error", mtCustom, {mbOK});
  EXPECT_EQ(form->Caption(), "Error");
  form->Free();
}

// Each case ends one shown dialog by one action and checks the value that ExtMessageDlg returns.
TEST_F(MessageDialog, KeysButtonsAndTheCloseBoxEndTheDialog) {
  enum TAction { Enter, Escape, CloseBox, ClickNo };
  struct Case {
    TMsgDlgButtons buttons;
    TAction action;
    int expected;  // mrNone: the dialog stays open
  };
  // Esc presses the cancel button: Cancel if there is one, else No, else OK. The close box always
  // gives mrCancel, even without a Cancel button.
  const Case cases[] = {
      {{mbYes, mbNo, mbCancel}, Enter, mrYes},
      {{mbYes, mbNo, mbCancel}, Escape, mrCancel},
      {{mbYes, mbNo}, Escape, mrNo},
      {{mbYes, mbNo}, CloseBox, mrCancel},
      {{mbYes, mbNo, mbCancel}, ClickNo, mrNo},
      {{mbOK}, Escape, mrOk},
      {{mbOK}, CloseBox, mrCancel},
      {{mbRetry, mbIgnore}, Enter, mrRetry},
      {{mbAbort, mbIgnore}, Escape, mrNone},  // no cancel button: Esc does nothing
  };
  for (const Case& c : cases) {
    // The callback runs once, inside the modal loop of the next dialog that is shown.
    Driver.AnswerNextModal([&](TCustomForm* form) {
      switch (c.action) {
        case Enter:
          Driver.PressKey(VK_RETURN);
          break;
        case Escape:
          Driver.PressKey(VK_ESCAPE);
          break;
        case CloseBox:
          // Posted, not sent, so WM_CLOSE is handled by the dialog's own loop after the callback
          // returns.
          PostMessage(form->Handle(), WM_CLOSE);
          break;
        case ClickNo:
          // The click arrives through the dialog's loop.
          Driver.Click(dynamic_cast<TControl*>(form->FindComponent("No")));
          break;
      }
      // The dialog stays open, so the test must end it itself with a result no case expects;
      // otherwise the modal loop would not return.
      if (c.expected == mrNone) {
        EXPECT_EQ(form->ModalResult(), mrNone);
        EXPECT_TRUE(form->Visible());
        form->SetModalResult(mrIgnore);
      }
    });
    const int result = ExtMessageDlg("Question", mtConfirmation, c.buttons, 0);
    // The action is printed as its enum number to identify the failing case.
    EXPECT_EQ(result, c.expected == mrNone ? mrIgnore : c.expected) << c.action;
  }
  // Every dialog that ExtMessageDlg showed was freed before it returned.
  EXPECT_EQ(Screen->FormCount(), 0);  // each dialog was freed
}

// Clicking Help calls the application's help with the dialog's help context while the dialog stays
// open; OK then ends it.
TEST_F(MessageDialog, HelpOpensTheTopicAndLeavesTheDialogOpen) {
  struct Call {
    std::uint16_t command;
    std::intptr_t data;
    std::string file;
    bool dialogOpen;
  };
  std::vector<Call> calls;
  Application->SetHelpFile("Quadrel.chm");
  // Records what help was asked for, which help file was set at that moment, and whether the
  // active form was still open without a result. Returning true marks the request as handled.
  Application->OnHelp = [&calls](std::uint16_t command, std::intptr_t data, bool&) {
    TCustomForm* dialog = Screen->ActiveForm();
    calls.push_back(Call{command, data, Application->HelpFile(),
                         dialog && dialog->Visible() && dialog->ModalResult() == mrNone});
    return true;
  };
  // A file given to the call is used for that help request, and "" falls back to the application's
  // own file.
  for (const std::string file : {"Other.chm", ""}) {
    calls.clear();
    Driver.AnswerNextModal([&](TCustomForm* form) {
      // The clicks arrive through the dialog's loop, in order.
      Driver.Click(dynamic_cast<TControl*>(form->FindComponent("Help")));
      Driver.Click(dynamic_cast<TControl*>(form->FindComponent("OK")));
    });
    // -1, -1 leaves the dialog at its default place; 321 is the help context that OnHelp must
    // receive.
    EXPECT_EQ(ExtMessageDlgPosHelp("Text", mtInformation, {mbOK, mbHelp}, 321, -1, -1, file), mrOk);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 321);
    EXPECT_EQ(calls[0].file, file.empty() ? "Quadrel.chm" : file);
    EXPECT_TRUE(calls[0].dialogOpen);
    // The application's help file is the same again after the dialog closes.
    EXPECT_EQ(Application->HelpFile(), "Quadrel.chm");
  }
}

TEST_F(MessageDialog, ThePositionReturnedOpensTheNextDialogAtTheSamePlace) {
  // -1 for both coordinates asks for the default place, which the check below finds centred.
  int x = -1;
  int y = -1;
  TPoint shown;
  Driver.AnswerNextModal([&](TCustomForm* form) {
    shown = TPoint{form->Left(), form->Top()};
    form->SetModalResult(mrYes);
  });
  // x and y are passed by reference and receive the dialog's last position.
  EXPECT_EQ(ExtMessageDlgPosVar("Replace?", mtConfirmation, {mbYes, mbNo}, 0, x, y, ""), mrYes);
  EXPECT_EQ(TPoint(x, y), shown);
  EXPECT_GT(x, 300);  // centred

  // Opened there again, moved by the user, closed: the new place comes back.
  Driver.AnswerNextModal([&](TCustomForm* form) {
    shown = TPoint{form->Left(), form->Top()};
    // Moving the window here stands in for the user dragging the dialog before closing it.
    SetWindowPos(form->Handle(), 0, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    form->SetModalResult(mrNo);
  });
  const TPoint first{x, y};
  EXPECT_EQ(ExtMessageDlgPosVar("Replace?", mtConfirmation, {mbYes, mbNo}, 0, x, y, ""), mrNo);
  // The dialog opened at the position the previous call returned.
  EXPECT_EQ(shown, first);
  EXPECT_EQ(TPoint(x, y), TPoint(40, 30));

  // Each opening at the returned place reports the same place: no creeping.
  for (int i = 0; i < 3; ++i) {
    Driver.AnswerNextModal([&](TCustomForm* form) {
      shown = TPoint{form->Left(), form->Top()};
      form->SetModalResult(mrYes);
    });
    // The returned place is fed back in each time; the position must not shift from one opening to
    // the next.
    ExtMessageDlgPosVar("Replace?", mtConfirmation, {mbYes, mbNo}, 0, x, y, "");
    EXPECT_EQ(shown, TPoint(40, 30));
    EXPECT_EQ(TPoint(x, y), TPoint(40, 30));
  }
}

TEST_F(MessageDialog, TheMessageBoxHookAnswersInPlaceOfTheDialog) {
  std::vector<std::string> asked;
  // The hook receives the message already translated, the type and the help context. It answers
  // mrNo whenever No is offered, else mrOk.
  SetMessageDlgHook([&asked](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
    asked.push_back(msg + " " + std::to_string(type) + " " + std::to_string(helpCtx));
    return buttons.Contains(mbNo) ? mrNo : mrOk;
  });
  LoadRussian();
  EXPECT_EQ(ExtMessageDlg("Syntax error", mtWarning, {mbOK}, 7), mrOk);
  int x = 5;
  int y = 6;
  // No form is shown, so x and y keep the values passed in.
  EXPECT_EQ(ExtMessageDlgPosVar("Ready", mtConfirmation, {mbYes, mbNo}, 0, x, y, ""), mrNo);
  EXPECT_EQ(TPoint(x, y), TPoint(5, 6));
  // The type appears as its integer value, and each message has gone through the Russian
  // translation before reaching the hook.
  EXPECT_EQ(asked, (std::vector<std::string>{"Синтаксическая ошибка 0 7", "Готово 3 0"}));
  // A hooked call never creates a form.
  EXPECT_EQ(Screen->FormCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Icons

struct TRgbValue {
  int R;
  int G;
  int B;
};

// TColor keeps red in the low byte, then green, then blue. Example: 0x00A0B0C0 gives R = 0xC0, G =
// 0xB0, B = 0xA0.
TRgbValue PixelOf(TBitmap& bitmap, int x, int y) {
  const auto c = static_cast<std::uint32_t>(bitmap.Canvas().Pixels(x, y));
  return TRgbValue{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                   static_cast<int>((c >> 16) & 0xFF)};
}

// The colour tests use ranges rather than exact values, so that shading at the probe points still
// counts.
bool IsWhite(TRgbValue p) {
  return p.R > 235 && p.G > 235 && p.B > 235;
}
bool IsYellow(TRgbValue p) {
  return p.R > 220 && p.G > 170 && p.B < 60;
}
bool IsRed(TRgbValue p) {
  return p.R > 180 && p.G < 90 && p.B < 90;
}
bool IsBlue(TRgbValue p) {
  return p.B > 170 && p.R < 90;
}
bool IsDark(TRgbValue p) {
  return p.R < 60 && p.G < 60 && p.B < 60;
}

TEST(MessageIcon, EachTypeHasItsShapeOnTheBackground) {
  // A colour none of the icons use, so the corners show where the shape leaves the background
  // untouched.
  const TColor background = 0x00A0B0C0;
  struct Probe {
    int x;
    int y;
    bool (*test)(TRgbValue);
  };
  struct Case {
    TMsgDlgType type;
    std::vector<Probe> probes;
  };
  // Each type is recognised by a few probes: points that fall inside its shape and points that
  // fall on its symbol.
  const Case cases[] = {
      {mtWarning,
       {{16, 15, IsDark}, {16, 23, IsDark}, {10, 24, IsYellow}, {16, 8, IsYellow}, {16, 21, IsYellow}}},
      {mtError, {{16, 16, IsWhite}, {8, 16, IsRed}, {16, 8, IsRed}, {11, 11, IsWhite}, {20, 12, IsWhite}}},
      {mtInformation,
       {{16, 8, IsWhite}, {16, 20, IsWhite}, {16, 11, IsBlue}, {8, 16, IsBlue}, {22, 20, IsBlue}}},
      {mtConfirmation,
       {{16, 7, IsWhite}, {16, 24, IsWhite}, {16, 12, IsBlue}, {8, 20, IsBlue}, {16, 18, IsWhite}}},
  };
  for (const Case& c : cases) {
    TBitmap icon;
    DrawMessageIcon(icon, c.type, background);
    ASSERT_EQ(icon.Width(), 32);
    ASSERT_EQ(icon.Height(), 32);
    // All four corners keep the background, so no icon fills its whole square.
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
      EXPECT_EQ(icon.Canvas().Pixels(x, y), background) << c.type << " at " << x << "," << y;
    for (const Probe& probe : c.probes) {
      const TRgbValue p = PixelOf(icon, probe.x, probe.y);
      EXPECT_TRUE(probe.test(p)) << c.type << " at " << probe.x << "," << probe.y << ": " << p.R << " " << p.G
                                 << " " << p.B;
    }
  }
  // mtCustom draws nothing: the 5 x 5 bitmap keeps its size, and its centre stays clWhite.
  TBitmap none(5, 5);
  DrawMessageIcon(none, mtCustom, background);
  EXPECT_EQ(none.Width(), 5);
  EXPECT_EQ(none.Canvas().Pixels(2, 2), clWhite);
}

}  // namespace
