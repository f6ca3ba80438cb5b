// Bar items, their kinds and the binding to actions; item links.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "bars/BarPopupMenu.h"
#include "platform/ActnList.h"
#include "tests/bars/BarsTestSupport.h"

using curvella::test::BarsFixture;

// Each case sets the old caption, then the hint, then the new caption. A hint that is the old
// caption's text follows the new caption and keeps any part after "|", while a hint of other text
// stays. The last case shows that only the first ampersand and the first run of three dots are
// dropped: "&a&b...c..." gives "a&bc...".
TEST_F(BarsFixture, TheHintFollowsTheCaption) {
  const struct {
    const char* oldCaption;
    const char* oldHint;
    const char* newCaption;
    const char* hint;
  } cases[] = {
      {"", "", "&Open...", "Open"},
      {"&Open...", "Open|Opens a document", "&Close", "Close|Opens a document"},
      {"&Open...", "Something else", "&Close", "Something else"},
      {"Save &As...", "", "E&xit", "Exit"},
      {"x", "x", "&a&b...c...", "a&bc..."},
  };
  for (const auto& c : cases) {
    // The case's index in the array (0 to 4) gives each button a name of its own.
    TBarButton* button = Button("B" + std::to_string(&c - cases), "x");
    button->SetCaption(c.oldCaption);
    button->SetHint(c.oldHint);
    button->SetCaption(c.newCaption);
    EXPECT_EQ(button->Hint(), c.hint) << c.newCaption;
  }
  // A sub-item gets no hint from its caption.
  auto* subItem = new TBarSubItem(Form);
  subItem->SetCaption("&File");
  EXPECT_EQ(subItem->Hint(), "");
}

// A default-style button ignores SetDown. Checked buttons that share group index 1 act as a radio
// group, so pressing one releases the other.
TEST_F(BarsFixture, CheckedButtonsOfAGroup) {
  TBarButton* plain = Button("Plain");
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());
  TBarButton* first = Button("First");
  TBarButton* second = Button("Second");
  for (TBarButton* b : {first, second}) {
    b->SetButtonStyle(bsChecked);
    b->SetGroupIndex(1);
  }
  first->Click();
  EXPECT_TRUE(first->Down());
  second->Click();
  EXPECT_TRUE(second->Down());
  EXPECT_FALSE(first->Down());
  second->Click();  // the last down button of the group stays down
  EXPECT_TRUE(second->Down());
  // AllowAllUp set on one button of the group shows on the other, and only then can the last down
  // button be released by a click.
  second->SetAllowAllUp(true);
  EXPECT_TRUE(first->AllowAllUp());
  second->Click();
  EXPECT_FALSE(second->Down());
  first->SetDown(true);
  // Returning a checked button to the default style clears its Down state.
  first->SetButtonStyle(bsDefault);
  EXPECT_FALSE(first->Down());
}

// Thirteen strings give twelve buttons after the container link, because the "-" string makes no
// button of its own. Per the expectations below, the button after "-" begins a group. Captions are
// numbered 1 to 9, then letters, so the tenth button (s7) reads "&A s7".
TEST_F(BarsFixture, ListItemsMakeNumberedButtonsAndReadTheirDataIndex) {
  auto* list = new TBarListItem(Form);
  list->SetName("List");
  std::vector<std::string> strings = {"alpha", "-", "beta"};
  for (int i = 0; i < 10; ++i) strings.push_back("s" + std::to_string(i));
  for (const std::string& s : strings) list->Items().Add(s);
  TBarItemLinks links(Manager, nullptr);
  TBarItemLink* container = links.AddItem(list);
  list->AddListedItemLinks(links, 1, container, true);
  ASSERT_EQ(links.Count(), 1 + 12);
  EXPECT_EQ(links.Items(1)->Item()->Caption(), "&1 alpha");
  EXPECT_TRUE(links.Items(1)->OwnBeginGroup());
  EXPECT_EQ(links.Items(2)->Item()->Caption(), "&2 beta");
  EXPECT_TRUE(links.Items(2)->OwnBeginGroup());
  EXPECT_FALSE(links.Items(3)->OwnBeginGroup());
  EXPECT_EQ(links.Items(9)->Item()->Caption(), "&9 s6");
  EXPECT_EQ(links.Items(10)->Item()->Caption(), "&A s7");
  // Clicking a generated button selects its string.
  links.Items(2)->Item()->Click();
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->DataIndex(), 1);
  // Deleting from index 1 removes every generated link and leaves only the container.
  list->DeleteListedItemLinks(links, 1);
  EXPECT_EQ(links.Count(), 1);
  // New strings make new buttons at the next opening.
  list->Items().Clear();
  list->Items().Add("gamma");
  list->AddListedItemLinks(links, 1, container, false);
  ASSERT_EQ(links.Count(), 2);
  EXPECT_EQ(links.Items(1)->Item()->Caption(), "&1 gamma");
  // A number that no data string has selects nothing.
  list->SetDataIndex(5);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->DataIndex(), -1);
  list->SetDataIndex(0);
  EXPECT_EQ(list->ItemIndex(), 0);
}

// Click swallows the handler's exception and reports it to Application->OnException with the
// button as sender.
TEST_F(BarsFixture, ACommandThatRaisesGoesToTheApplication) {
  TBarButton* button = Button("Fails");
  std::string reported;
  TObject* sender = nullptr;
  Application->OnException = [&](TObject* s, const std::exception& e) {
    sender = s;
    reported = e.what();
  };
  button->SetOnClick([](TObject*) { throw Exception("broken"); });
  EXPECT_NO_THROW(button->Click());
  EXPECT_EQ(reported, "broken");
  EXPECT_EQ(sender, button);
  // The global handler is cleared so that later tests do not report into this test's locals.
  Application->OnException = nullptr;
}

// SetAction copies the action's caption and shortcut into the button, replacing the caption "old",
// and a click with no handler of the button's own runs OnExecute.
TEST_F(BarsFixture, AnItemRunsItsActionWhenItsClickIsTheActionsOwn) {
  auto* list = new TActionList(Form);
  auto* action = new TAction(Form);
  action->SetActionList(list);
  int executed = 0;
  int updated = 0;
  action->OnExecute = [&](TObject*) { ++executed; };
  action->OnUpdate = [&](TObject*) { ++updated; };
  action->SetCaption("&Run");
  action->SetShortCut(0x4052);  // Ctrl+R
  TBarButton* button = Button("Run", "old");
  button->SetAction(action);
  EXPECT_EQ(button->Caption(), "&Run");
  EXPECT_EQ(button->ShortCut(), 0x4052);
  button->Click();
  EXPECT_EQ(executed, 1);
  // A handler of its own replaces the action's.
  int own = 0;
  button->SetOnClick([&](TObject*) { ++own; });
  button->Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(executed, 1);
  // The action's state flows into the item.
  action->SetEnabled(false);
  EXPECT_FALSE(button->Enabled());
}

// AddItem's second argument true makes "Hidden" begin a group. A begin-group mark on the first
// link is ignored, since the first shown link never gets a separator.
TEST_F(BarsFixture, EffectiveGroupStartOfHiddenLinks) {
  TBar* bar = AddBar("Bar");
  TBarItemLinks& links = bar->ItemLinks();
  TBarItemLink* a = links.AddItem(Button("A"));
  TBarItemLink* hidden = links.AddItem(Button("Hidden"), true);
  TBarItemLink* c = links.AddItem(Button("C"));
  // This is the same link as a, reached by index.
  TBarItemLink* first = links.Items(0);
  first->SetBeginGroup(true);
  EXPECT_FALSE(a->BeginGroup());  // the first shown link never shows a separator
  EXPECT_FALSE(c->BeginGroup());
  hidden->SetVisible(false);
  EXPECT_TRUE(c->BeginGroup());  // the hidden link's separator moves to the next shown link
  EXPECT_TRUE(hidden->BeginGroup());
}

// The recent threshold applies only in the enhanced style. CountUse(false) on "Often" puts it
// first in the recent order, so RecentThresholdIndex 1 means that links from index 1 on fall below
// the threshold.
TEST_F(BarsFixture, RecentThreshold) {
  Manager->SetStyle(bmsEnhanced);
  Manager->SetMostRecentItemsPercents(95);
  TBar* bar = AddBar("Bar");
  TBarItemLinks& links = bar->ItemLinks();
  TBarItemLink* rare = links.AddItem(Button("Rare"));
  TBarItemLink* often = links.AddItem(Button("Often"));
  rare->SetUseCount(0);
  often->SetUseCount(100);
  often->CountUse(false);  // most recent first
  // Threshold 0 + (100 - 0) * 5 / 100 = 5: only "Often" qualifies.
  EXPECT_EQ(links.RecentThresholdIndex(), 1);
  // 99 + (100 - 99) * 5 / 100 = 99: both reach the threshold, no shortening.
  rare->SetUseCount(99);
  EXPECT_EQ(links.RecentThresholdIndex(), -1);
  // In the standard style there is never a threshold, whatever the use counts.
  Manager->SetStyle(bmsStandard);
  EXPECT_EQ(links.RecentThresholdIndex(), -1);
}

// User widths are clamped to the range 20 to 600: 10 becomes 20 and 1000 becomes 600. Each set
// value also raises its bit in UserDefine.
TEST_F(BarsFixture, UserOverrides) {
  TBar* bar = AddBar("Bar");
  TBarItemLink* link = bar->ItemLinks().AddItem(Button("A", "Caption"));
  link->SetUserWidth(10);
  EXPECT_EQ(link->UserWidth(), 20);
  EXPECT_TRUE(link->UserDefine() & udWidth);
  link->SetUserWidth(1000);
  EXPECT_EQ(link->UserWidth(), 600);
  link->SetUserCaption("Mine");
  link->Item()->SetCaption("Other");
  EXPECT_EQ(link->GetCaption(), "Mine");
  // Clearing the udWidth bit drops the stored width to 0 but keeps the user caption. Clearing
  // every bit also empties the caption, so GetCaption falls back to the item's own caption.
  link->SetUserDefine(udCaption);
  EXPECT_EQ(link->UserWidth(), 0);
  EXPECT_EQ(link->GetCaption(), "Mine");
  link->SetUserDefine(0);
  EXPECT_EQ(link->UserCaption(), "");
  EXPECT_EQ(link->GetCaption(), "Other");
}

// "&&" is a literal ampersand and marks no key, a trailing "&" marks nothing, and a caption
// without a mark never matches.
TEST_F(BarsFixture, AcceleratorsOfCaptions) {
  const struct {
    const char* caption;
    int key;
    unsigned shift;
    bool matches;
  } cases[] = {
      {"&File", 'F', 0, true},       {"&file", 'F', 0, true},      {"&file", 'F', 0x2000, true},
      {"&File", 'F', 0x2000, false}, {"A&&B &Exit", 'E', 0, true}, {"A&&B", 'B', 0, false},
      {"Save&", 'S', 0, false},      {"&Файл", 'A', 0, true},      {"Open &2", '2', 0, true},
      {"No mark", 'N', 0, false},
  };
  TBar* bar = AddBar("Bar");
  for (const auto& c : cases) {
    // The case index names each button, so every caption gets a link of its own on the one bar.
    TBarItemLink* link = bar->ItemLinks().AddItem(Button("B" + std::to_string(&c - cases), c.caption));
    EXPECT_EQ(link->MatchesAccelerator(c.key, c.shift), c.matches) << c.caption;
  }
}

// The loop check runs in SetItem. A refused item leaves the link empty, and a sub-item put
// directly into its own links is refused too.
TEST_F(BarsFixture, RecursiveSubItemsAreRefused) {
  auto* outer = new TBarSubItem(Form);
  auto* inner = new TBarSubItem(Form);
  outer->ItemLinks().AddItem(inner);
  TBarItemLink* link = inner->ItemLinks().Add();
  try {
    link->SetItem(outer);
    FAIL() << "a menu contains itself";
  } catch (const EBarError& error) {
    EXPECT_EQ(error.Message(), "You cannot create recursive subitems");
  }
  EXPECT_EQ(link->Item(), nullptr);
  EXPECT_THROW(inner->ItemLinks().Add()->SetItem(inner), EBarError);
}

// The button is reachable both from the bar and, through its drop-down menu, from within itself.
// The shortcut search must still end, return false while no item has the shortcut, and click the
// target only once.
TEST_F(BarsFixture, AShortcutReachesButtonsInsideTheirOwnDropDownMenuOnce) {
  TBar* bar = AddBar("Bar");
  TBarButton* menuButton = Button("WithMenu");
  menuButton->SetButtonStyle(bsDropDown);
  auto* menu = new TBarPopupMenu(Form);
  menuButton->SetDropDownMenu(menu);
  // The button sits in its own drop-down menu.
  menu->ItemLinks().AddItem(menuButton);
  bar->ItemLinks().AddItem(menuButton);
  EXPECT_FALSE(bar->ExecuteShortCut(0x4041));
  int clicks = 0;
  TBarButton* target = Button("Target");
  target->SetShortCut(0x4041);
  target->SetOnClick([&](TObject*) { ++clicks; });
  menu->ItemLinks().AddItem(target);
  EXPECT_TRUE(bar->ExecuteShortCut(0x4041));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(bar->ExecuteShortCut(0));
}

// A caption taken by another bar is ignored. A new bar whose caption clashes with an existing name
// gets a numeric suffix, so "Tools" becomes "Tools1".
TEST_F(BarsFixture, BarCaptionsStayUniqueAndNameTheBar) {
  TBar* first = AddBar("Standard");
  EXPECT_EQ(first->Name(), "Standard");
  TBar* second = AddBar("Graph");
  second->SetCaption("Standard");  // taken: ignored
  EXPECT_EQ(second->Caption(), "Graph");
  TBar* third = Manager->Bars().Add();
  third->SetName("Tools");
  TBar* fourth = AddBar("Tools");
  EXPECT_EQ(fourth->Name(), "Tools1");
  TBar* fifth = Manager->Bars().Add();
  fifth->SetName("Tools2");
  TBar* sixth = Manager->Bars().Add();
  // Setting the caption to "X" names the bar "X", and the later caption "Tools " leaves that name
  // unchanged.
  sixth->SetCaption("X");
  sixth->SetCaption("Tools ");
  EXPECT_EQ(sixth->Name(), "X");
  // Negative rows and docked positions are clamped to 0.
  first->SetRow(-3);
  EXPECT_EQ(first->Row(), 0);
  first->SetDockedLeft(-1);
  EXPECT_EQ(first->DockedLeft(), 0);
}

// All four buttons are disabled, so every walk must return null after one pass instead of looping.
TEST_F(BarsFixture, NextAndPreviousSelectableMakeOnePassWhenNothingCanBeSelected) {
  TBar* bar = AddBar("Bar");
  for (int i = 0; i < 4; ++i) {
    TBarButton* b = Button("D" + std::to_string(i));
    b->SetEnabled(false);
    bar->ItemLinks().AddItem(b);
  }
  TBarItemLinks& links = bar->ItemLinks();
  // Without a window the links have no controls: nothing can be selected.
  EXPECT_EQ(links.FirstSelectable(), nullptr);
  EXPECT_EQ(links.NextSelectable(links.Items(1)), nullptr);
  EXPECT_EQ(links.PrevSelectable(links.Items(1)), nullptr);
  EXPECT_EQ(links.FindAccelerator('D', 0, links.Items(0)), nullptr);
  // A link that is not shown has no place to come back to: the walk still ends.
  links.Items(1)->SetVisible(false);
  EXPECT_EQ(links.NextSelectable(links.Items(1)), nullptr);
  EXPECT_EQ(links.PrevSelectable(links.Items(1)), nullptr);
}
