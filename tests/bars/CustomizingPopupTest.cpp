// The customizing popup: the context menu of a link while the bars are customized, opened by a right
// click and driven through the test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarHintWindow.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "bars/BarWinControl.h"
#include "platform/ComCtrls.h"
#include "platform/Registry.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/common/TestSupport.h"

namespace {

using TCommand = TBarCustomizingPopup::TCommand;

// A shown form with the toolbar "Standard": the buttons A and B, the edit E and the sub-item Outer
// (holding X).
class PopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegistryStore();
    InitBars();
    Driver = std::make_unique<TTestDriver>();
    Form = new TForm(Application);
    Form->SetName("TestForm");
    Form->SetBounds(100, 100, 600, 400);
    Manager = new TBarManager(Form);
    Manager->SetName("BarManager1");
    Manager->SetStyle(bmsEnhanced);
    A = Button("A");
    B = Button("B");
    X = Button("X");
    E = new TBarEdit(Form);
    E->SetName("E");
    E->SetCaption("Entry");
    E->SetCategory(0);
    Outer = new TBarSubItem(Form);
    Outer->SetName("Outer");
    Outer->SetCaption("Outer");
    Outer->SetCategory(0);
    Outer->ItemLinks().AddItem(X);
    Standard = Manager->Bars().Add();
    Standard->SetCaption("Standard");
    Standard->SetDockingStyle(dsTop);
    for (TBarItem* item : {static_cast<TBarItem*>(A), static_cast<TBarItem*>(B), static_cast<TBarItem*>(E),
                           static_cast<TBarItem*>(Outer)})
      Standard->ItemLinks().AddItem(item);
    Standard->SetVisible(true);
    Form->AfterConstruction();
    FormGuard = Form;
    Form->Show();
    Driver->ProcessMessages();
  }
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    if (TBarCustomizingPopup* popup = OpenCustomizingPopup()) popup->HideAll();
    if (TForm* form = FormGuard) form->Free();
    Driver.reset();
  }

  TBarButton* Button(const std::string& name) {
    auto* button = new TBarButton(Form);
    button->SetName(name);
    button->SetCaption("Command " + name);
    button->SetCategory(0);
    return button;
  }
  TBarItemLink* Link(int index) const { return Standard->ItemLinks().Items(index); }

  void Customize() {
    Manager->Customizing(true);
    Driver->ProcessMessages();
    ASSERT_NE(GetCustomizingForm(), nullptr);
  }

  // Screen point at the centre of a link's control.
  TPoint LinkPoint(const TBarItemLink* link) {
    TCustomBarControl* window = link->GetBarControl();
    const TRect r = window->GetControlRect(link->Control());
    return Driver->ScreenPoint(window, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Click(const TBarItemLink* link, TMouseButton button) {
    const TPoint point = LinkPoint(link);
    Driver->MouseMoveAt(point);
    Driver->MouseDownAt(point, button);
    Driver->MouseUpAt(point, button);
    Driver->ProcessMessages();
  }
  // A right click on the link; the popup it opened.
  TBarCustomizingPopup* PopupOf(const TBarItemLink* link) {
    Click(link, mbRight);
    return OpenCustomizingPopup();
  }
  static TBarButton* Command(TBarCustomizingPopup* popup, int index) {
    return dynamic_cast<TBarButton*>(popup->Command(index));
  }
  // The popup's link of a command.
  static TBarItemLink* CommandLink(TBarCustomizingPopup* popup, int index) {
    return popup->Links().Items(index);
  }
  // The style commands that are down, as "0123"-like digits.
  static std::string StylesDown(TBarCustomizingPopup* popup) {
    std::string down;
    for (int index = TCommand::cmdDefaultStyle; index <= TCommand::cmdImageAndText; ++index)
      if (Command(popup, index)->Down()) down += std::to_string(index - TCommand::cmdDefaultStyle);
    return down;
  }

  std::unique_ptr<TTestDriver> Driver;
  TForm* Form = nullptr;
  TGuardedPtr<TForm> FormGuard;
  TBarManager* Manager = nullptr;
  TBarButton* A = nullptr;
  TBarButton* B = nullptr;
  TBarButton* X = nullptr;
  TBarEdit* E = nullptr;
  TBarSubItem* Outer = nullptr;
  TBar* Standard = nullptr;
};

}  // namespace

TEST_F(PopupFixture, ARightClickOnALinkOpensThePopupOnlyWhileCustomizing) {
  Click(Link(1), mbRight);
  EXPECT_EQ(OpenCustomizingPopup(), nullptr);
  if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
  Driver->ProcessMessages();
  Customize();
  TBarCustomizingPopup* popup = PopupOf(Link(1));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible());
  EXPECT_EQ(popup->Link(), Link(1));
  // The link is the customize selection.
  ASSERT_NE(Manager->SelectedItem(), nullptr);
  EXPECT_EQ(Manager->SelectedItem()->ItemLink(), Link(1));
  // The run-time commands in their order, with the group starts before Name, the styles and Begin a Group.
  const char* captions[] = {"&Reset",
                            "&Delete",
                            "&Name:",
                            "Defa&ult style",
                            "&Text Only (Always)",
                            "Text &Only (in Menus)",
                            "Image &and Text",
                            "Begin a &Group"};
  ASSERT_EQ(popup->Links().Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(CommandLink(popup, i)->Item()->Caption(), captions[i]) << i;
    EXPECT_EQ(CommandLink(popup, i)->OwnBeginGroup(), i == 2 || i == 3 || i == 7) << i;
  }
  EXPECT_EQ(static_cast<TBarEdit*>(popup->Command(TCommand::cmdName))->Text(), "Command B");
  // A right click on another link replaces the popup.
  TGuardedPtr<TBarCustomizingPopup> first(popup);
  TBarCustomizingPopup* second = PopupOf(Link(0));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Link(), Link(0));
  Driver->ProcessMessages();
  EXPECT_FALSE(first);
}

TEST_F(PopupFixture, TheCommandsShowTheStateOfTheLink) {
  Link(1)->SetUserPaintStyle(psCaptionGlyph);
  Link(1)->SetBeginGroup(true);
  Link(0)->SetBeginGroup(true);
  Customize();
  struct Case {
    int link;
    const char* name;
    bool stylesEnabled;
    const char* stylesDown;
    bool groupEnabled;
    bool groupDown;
  } cases[] = {
      // The first link never begins a group, whatever its own flag says.
      {0, "Command A", true, "0", false, false},
      {1, "Command B", true, "3", true, true},
      // An edit takes no paint style: the default shows as chosen.
      {2, "Entry", false, "0", true, false},
  };
  for (const Case& c : cases) {
    TBarCustomizingPopup* popup = PopupOf(Link(c.link));
    ASSERT_NE(popup, nullptr) << c.link;
    EXPECT_EQ(static_cast<TBarEdit*>(popup->Command(TCommand::cmdName))->Text(), c.name);
    for (int index = TCommand::cmdDefaultStyle; index <= TCommand::cmdImageAndText; ++index)
      EXPECT_EQ(Command(popup, index)->Enabled(), c.stylesEnabled) << c.link << " " << index;
    EXPECT_EQ(StylesDown(popup), c.stylesDown) << c.link;
    EXPECT_EQ(Command(popup, TCommand::cmdBeginGroup)->Enabled(), c.groupEnabled) << c.link;
    EXPECT_EQ(Command(popup, TCommand::cmdBeginGroup)->Down(), c.groupDown) << c.link;
    EXPECT_EQ(popup->Command(TCommand::cmdVisible), nullptr);
    popup->HideAll();
    Driver->ProcessMessages();
  }
}

TEST_F(PopupFixture, EachCommandChangesTheLinkAndClosesThePopup) {
  Customize();
  struct Case {
    int command;
    TBarPaintStyle style;
    bool userStyle;
    bool beginGroup;
  } cases[] = {
      {TCommand::cmdTextOnlyAlways, psCaption, true, false},
      {TCommand::cmdTextOnlyInMenus, psCaptionInMenu, true, false},
      {TCommand::cmdImageAndText, psCaptionGlyph, true, false},
      {TCommand::cmdDefaultStyle, psStandard, true, false},
      {TCommand::cmdBeginGroup, psStandard, false, true},
  };
  for (const Case& c : cases) {
    TBarItemLink* link = Link(1);
    link->SetUserDefine(0);
    link->SetBeginGroup(false);
    TBarCustomizingPopup* popup = PopupOf(link);
    ASSERT_NE(popup, nullptr) << c.command;
    Click(CommandLink(popup, c.command), mbLeft);
    EXPECT_EQ(OpenCustomizingPopup(), nullptr) << c.command;
    EXPECT_EQ(link->GetPaintStyle(), c.style) << c.command;
    EXPECT_EQ((link->UserDefine() & udPaintStyle) != 0, c.userStyle) << c.command;
    EXPECT_EQ(link->OwnBeginGroup(), c.beginGroup) << c.command;
  }
  // Begin a Group on a link that begins one takes the group start away.
  TBarCustomizingPopup* popup = PopupOf(Link(1));
  ASSERT_NE(popup, nullptr);
  Click(CommandLink(popup, TCommand::cmdBeginGroup), mbLeft);
  EXPECT_FALSE(Link(1)->OwnBeginGroup());
}

TEST_F(PopupFixture, ResetDropsTheUserOverridesAndDeleteRemovesTheLink) {
  Link(1)->SetUserCaption("Mine");
  Link(1)->SetUserPaintStyle(psCaption);
  Customize();
  TBarCustomizingPopup* popup = PopupOf(Link(1));
  ASSERT_NE(popup, nullptr);
  Click(CommandLink(popup, TCommand::cmdReset), mbLeft);
  EXPECT_EQ(Link(1)->UserDefine(), 0);
  EXPECT_EQ(Link(1)->GetCaption(), "Command B");
  EXPECT_EQ(Link(1)->GetPaintStyle(), psStandard);

  popup = PopupOf(Link(1));
  ASSERT_NE(popup, nullptr);
  Click(CommandLink(popup, TCommand::cmdDelete), mbLeft);
  ASSERT_EQ(Standard->ItemLinks().Count(), 3);
  EXPECT_EQ(Link(0)->Item(), A);
  EXPECT_EQ(Link(1)->Item(), E);
  // The item itself stays.
  EXPECT_EQ(Manager->GetItemByName("B"), B);
}

TEST_F(PopupFixture, TheNameEntrySetsTheCaptionAndRefusesABlankName) {
  Customize();
  struct Case {
    const char* text;
    const char* caption;
    bool refused;
  } cases[] = {{"Renamed", "Renamed", false}, {"", "Renamed", true}};
  for (const Case& c : cases) {
    TBarCustomizingPopup* popup = PopupOf(Link(1));
    ASSERT_NE(popup, nullptr) << c.text;
    TBarItemLink* entry = CommandLink(popup, TCommand::cmdName);
    Click(entry, mbLeft);
    auto* control = dynamic_cast<TBarWinControl*>(entry->Control());
    ASSERT_TRUE(control && control->IsEditing()) << c.text;
    control->EditWindow()->SetText(c.text);
    const std::size_t boxes = Driver->MessageBoxes().size();
    Driver->PressKey(VK_RETURN);
    Driver->ProcessMessages();
    EXPECT_EQ(Link(1)->GetCaption(), c.caption) << c.text;
    if (c.refused) {
      EXPECT_EQ(OpenCustomizingPopup(), nullptr);
      ASSERT_EQ(Driver->MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(Driver->MessageBoxes().back(), "A command name cannot be blank. Please enter a name.");
    } else {
      EXPECT_EQ(Driver->MessageBoxes().size(), boxes);
      if (TBarCustomizingPopup* open = OpenCustomizingPopup()) open->HideAll();
    }
    Driver->ProcessMessages();
  }
}

// The Name entry, clicked, shows the text caret while it has the focus, though its menu window never
// takes the activation: emptied with the keys, the field shows the caret alone, a dark upright line.
TEST_F(PopupFixture, TheNameEntryShowsTheCaretWhileItHasTheFocus) {
  Customize();
  TBarCustomizingPopup* popup = PopupOf(Link(0));
  ASSERT_NE(popup, nullptr);
  TBarItemLink* entry = CommandLink(popup, TCommand::cmdName);
  Click(entry, mbLeft);
  auto* control = dynamic_cast<TBarWinControl*>(entry->Control());
  ASSERT_TRUE(control && control->IsEditing());
  TEdit* edit = control->EditWindow();
  ASSERT_EQ(GetFocus(), edit->Handle());
  Driver->PressKey(VK_END);
  Driver->PressKey(VK_HOME, TShiftState{ssShift});
  Driver->PressKey(VK_DELETE);
  ASSERT_EQ(edit->Text(), "");
  // The tallest upright run of dark pixels in the field; the caret blinks, so the field is looked at
  // until it shows or a second and a half has passed (three blinks).
  const auto tallestDarkRun = [&] {
    TBitmap picture;
    Driver->WindowPicture(edit, picture);
    int tallest = 0;
    for (int x = 0; x < picture.Width(); ++x) {
      int run = 0;
      for (int y = 0; y < picture.Height(); ++y) {
        const auto c = static_cast<std::uint32_t>(picture.Canvas().Pixels(x, y));
        const bool dark = (c & 0xFF) < 96 && ((c >> 8) & 0xFF) < 96 && ((c >> 16) & 0xFF) < 96;
        run = dark ? run + 1 : 0;
        tallest = std::max(tallest, run);
      }
    }
    return tallest;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int tallest = tallestDarkRun();
  while (tallest < edit->Height() / 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    tallest = tallestDarkRun();
  }
  EXPECT_GE(tallest, edit->Height() / 2) << "no caret in the " << edit->Height() << " pixels high field";
}

TEST_F(PopupFixture, ARightClickInAnOpenMenuActsOnTheMenusLink) {
  Customize();
  Click(Link(3), mbLeft);
  TBarItemLink* inner = Outer->ItemLinks().Items(0);
  ASSERT_NE(inner->Control(), nullptr);
  TBarCustomizingPopup* popup = PopupOf(inner);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Link(), inner);
  Click(CommandLink(popup, TCommand::cmdImageAndText), mbLeft);
  EXPECT_EQ(inner->GetPaintStyle(), psCaptionGlyph);
  EXPECT_EQ(Link(3)->GetPaintStyle(), psStandard);
}

// The popup takes the keys as every menu does, though the Customize form behind it has the focus: Down
// highlights its first command, a letter runs its command, Esc closes it; the form's lists stay as
// they were.
TEST_F(PopupFixture, ThePopupTakesTheKeysAndTheFormBehindItDoesNot) {
  Customize();
  TBarCustomizingForm* customize = GetCustomizingForm();
  customize->PageControl->SetActivePage(customize->TabSheet2);
  Driver->ProcessMessages();
  TListBox* commands = customize->LCommands;
  ASSERT_GE(commands->Items().Count(), 2);
  const TRect first = commands->ItemRect(0);
  Driver->Click(commands, first.Left + 20, (first.Top + first.Bottom) / 2);
  Driver->ProcessMessages();
  ASSERT_EQ(GetFocus(), commands->Handle());
  ASSERT_EQ(commands->ItemIndex(), 0);

  TBarCustomizingPopup* popup = PopupOf(Link(1));
  ASSERT_NE(popup, nullptr);
  Driver->PressKey(VK_DOWN);
  Driver->ProcessMessages();
  ASSERT_EQ(OpenCustomizingPopup(), popup);
  EXPECT_EQ(popup->SelectedControl(), CommandLink(popup, TCommand::cmdReset)->Control());
  EXPECT_EQ(commands->ItemIndex(), 0);
  // The letter of "&Text Only (Always)".
  Driver->PressKey('T');
  Driver->ProcessMessages();
  EXPECT_EQ(OpenCustomizingPopup(), nullptr);
  EXPECT_EQ(Link(1)->GetPaintStyle(), psCaption);
  EXPECT_EQ(commands->ItemIndex(), 0);
  // The second right click comes later than a double click's.
  Driver->AdvanceTime(1000);
  popup = PopupOf(Link(1));
  ASSERT_NE(popup, nullptr);
  Driver->PressKey(VK_ESCAPE);
  Driver->ProcessMessages();
  EXPECT_EQ(OpenCustomizingPopup(), nullptr);
  EXPECT_EQ(GetCustomizingForm(), customize);
  EXPECT_TRUE(customize->Visible());
  EXPECT_EQ(Link(1)->GetPaintStyle(), psCaption);
  EXPECT_EQ(commands->ItemIndex(), 0);

  // The arrows pass over the disabled entries, as in any menu: the styles of the edit's link.
  Driver->AdvanceTime(1000);
  popup = PopupOf(Link(2));
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(Command(popup, TCommand::cmdImageAndText)->Enabled());
  for (const int expected : {TCommand::cmdReset, TCommand::cmdBeginGroup, TCommand::cmdName}) {
    Driver->PressKey(VK_UP);
    Driver->ProcessMessages();
    EXPECT_EQ(popup->SelectedControl(), CommandLink(popup, expected)->Control()) << expected;
  }
  EXPECT_EQ(commands->ItemIndex(), 0);
}

// The popup is a menu that is not customized itself while the bars are: the entry the keys select
// shows the highlight of any menu, and shows it no more once the selection moves on.
TEST_F(PopupFixture, AnEntrySelectedInThePopupShowsTheMenuHighlight) {
  Customize();
  TBarCustomizingPopup* popup = PopupOf(Link(1));
  ASSERT_NE(popup, nullptr);
  Driver->PressKey(VK_DOWN);
  Driver->ProcessMessages();
  TBarItemControl* reset = CommandLink(popup, TCommand::cmdReset)->Control();
  ASSERT_EQ(popup->SelectedControl(), reset);
  EXPECT_TRUE(reset->IsSelected());
  const TRect r = popup->GetControlRect(reset);
  const TPoint inside{r.Left + r.Width() / 2, r.Top + 3};
  const TColor highlighted = Driver->Pixel(popup, inside.X, inside.Y);
  EXPECT_EQ(highlighted, ColorToRGB(clHighlight));
  Driver->PressKey(VK_DOWN);
  Driver->ProcessMessages();
  ASSERT_NE(popup->SelectedControl(), reset);
  EXPECT_FALSE(reset->IsSelected());
  EXPECT_NE(Driver->Pixel(popup, inside.X, inside.Y), highlighted);
}
