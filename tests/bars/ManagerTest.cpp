// The bar strings, the shared routines, the item-class registry, the manager, categories and groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/BarItemControl.h"
#include "bars/Bars.h"
#include "tests/bars/BarsTestSupport.h"

using curvella::test::BarsFixture;

TEST(BarStrings, TheHookTranslatesEveryTextAndMayEmptyIt) {
  // Clears any hook left by an earlier test so the built-in texts come back.
  SetBarStringHook(nullptr);
  EXPECT_EQ(LoadBarString(39101), "Default");
  EXPECT_EQ(LoadBarString(39300), "&Customize...");
  // An unknown id gives an empty text.
  EXPECT_EQ(LoadBarString(39999), "");
  std::vector<std::string> seen;
  SetBarStringHook([&](const std::string& text, std::string& translated) {
    seen.push_back(text);
    // The hook gets the built-in English text and writes the result into translated; an empty
    // result replaces the text rather than falling back.
    translated = text == "Default" ? "По умолчанию" : "";
  });
  EXPECT_EQ(LoadBarString(39101), "По умолчанию");
  EXPECT_EQ(LoadBarString(39003), "");  // a hook that gives an empty text empties it
  // The hook ran once for each load after it was set, in order; 39003 is the single-manager
  // message.
  EXPECT_EQ(seen, (std::vector<std::string>{"Default", "A Form should contain only a single TBarManager"}));
  SetBarStringHook(nullptr);
}

TEST(BarRoutines, StripAccelMarks) {
  const struct {
    const char* caption;
    const char* stripped;
  } cases[] = {{"&File", "File"}, {"Save &As...", "Save As..."},
               {"R&&D", "R&D"},   {"A&", "A&"},
               {"&&&x", "&x"},    {"", ""},
               {"&", "&"}};
  // A single & before a character is dropped and && becomes &; a trailing or lone & is kept, so
  // "&&&x" gives "&x".
  for (const auto& c : cases) EXPECT_EQ(StripAccelMarks(c.caption), c.stripped) << c.caption;
}

TEST(BarRoutines, ClampUserWidthAndArrowSizes) {
  // Each row is the input, then the clamped result; widths are held to 20..600.
  const int widths[][2] = {{5, 20}, {20, 20}, {333, 333}, {600, 600}, {700, 600}, {-4, 20}};
  for (const auto& w : widths) {
    int value = w[0];
    ClampUserWidth(value);
    EXPECT_EQ(value, w[1]) << w[0];
  }
  // A right arrow takes its size from the height less 6, a down arrow from the width less 8.
  const struct {
    TRect rect;
    bool down;
    int size;
  } arrows[] = {{Rect(0, 0, 10, 14), false, 3}, {Rect(0, 0, 10, 15), false, 5}, {Rect(0, 0, 10, 8), false, 3},
                {Rect(0, 0, 16, 4), true, 3},   {Rect(0, 0, 17, 4), true, 5},   {Rect(0, 0, 21, 4), true, 7}};
  // Examples from the table: height 14 leaves 8 and gives size 3, height 15 leaves 9 and gives 5,
  // and height 8 leaves only 2 but still gives 3. Width 21 leaves 13 and gives 7.
  for (const auto& a : arrows)
    EXPECT_EQ(ArrowSizeInRect(a.rect, a.down), a.size) << a.rect.Width() << "x" << a.rect.Height();
}

TEST(BarRoutines, ArrowsFillTheirTriangle) {
  TBitmap bitmap(20, 20);
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect(Rect(0, 0, 20, 20));
  // A down arrow of size 3 in (0, 0, 20, 20): x0 = (20 - 5) / 2 = 7, y0 = (20 - 3) / 2 = 8; its top row
  // spans 7..11, its tip is (9, 10).
  DrawArrow(bitmap.Canvas(), Rect(0, 0, 20, 20), true, false, true, false, 3);
  const TColor text = ColorToRGB(clBtnText);
  for (int x = 7; x <= 11; ++x) EXPECT_EQ(bitmap.Canvas().Pixels(x, 8), text) << x;
  EXPECT_EQ(bitmap.Canvas().Pixels(9, 10), text);
  // The pixels just beside the top row, beside the tip and below it stay white, so the triangle
  // does not spill past its edges.
  EXPECT_EQ(bitmap.Canvas().Pixels(6, 8), clWhite);
  EXPECT_EQ(bitmap.Canvas().Pixels(12, 8), clWhite);
  EXPECT_EQ(bitmap.Canvas().Pixels(8, 10), clWhite);
  EXPECT_EQ(bitmap.Canvas().Pixels(9, 11), clWhite);
}

TEST(BarRoutines, FlatColourOffsetsStayInsideTheChannels) {
  // Each channel is clamped on its own: 250 + 10 stops at 255 and 5 - 10 stops at 0, while blue is
  // untouched.
  EXPECT_EQ(OffsetColor(RGBColor(250, 5, 100), 10, -10, 0), RGBColor(255, 0, 100));
  EXPECT_EQ(OffsetColor(RGBColor(0, 0, 0), -79, -62, -18), RGBColor(0, 0, 0));
  EXPECT_EQ(OffsetColor(RGBColor(200, 100, 50), 1, 2, 3), RGBColor(201, 102, 53));
}

namespace {

// Two empty subclasses, so that each has a type id of its own to register and unregister.
class HiddenKind : public TBarButton {
 public:
  using TBarButton::TBarButton;
};
class ShownKind : public TBarButton {
 public:
  using TBarButton::TBarButton;
};

}  // namespace

TEST(BarItemClasses, TheIndexCountsOnlyOfferedClassesAndMatchesExactClasses) {
  InitBars();
  const int before = RegisteredBarItemClassCount();
  // The last argument decides whether the class is offered; only ShownKind raises the count.
  RegisterBarItemClass<HiddenKind, TBarButtonControl>("HiddenKind", false);
  RegisterBarItemClass<ShownKind, TBarButtonControl>("ShownKind", true);
  EXPECT_EQ(RegisteredBarItemClassCount(), before + 1);
  // The index skips the hidden class, so position before already resolves to ShownKind and before
  // + 1 is past the end.
  ASSERT_NE(GetRegisteredBarItemClass(before), nullptr);
  EXPECT_EQ(GetRegisteredBarItemClass(before)->Name, "ShownKind");
  EXPECT_EQ(GetRegisteredBarItemClass(before + 1), nullptr);
  UnregisterBarItemClass(typeid(HiddenKind));
  UnregisterBarItemClass(typeid(ShownKind));
  UnregisterBarItemClass(typeid(ShownKind));  // not registered any more: ignored
  EXPECT_EQ(RegisteredBarItemClassCount(), before);
}

TEST_F(BarsFixture, OwnerChecks) {
  try {
    // The fixture already put a manager on Form, so a second one must throw.
    new TBarManager(Form);
    FAIL() << "a second manager was made";
  } catch (const EBarError& error) {
    EXPECT_EQ(error.Message(), "A Form should contain only a single TBarManager");
  }
  // An owner that is a plain component and not a form is refused as well.
  TComponent owner(nullptr);
  try {
    new TBarManager(&owner);
    FAIL() << "a manager without a form was made";
  } catch (const EBarError& error) {
    EXPECT_EQ(error.Message(), "TBarManager should have as its Owner - TForm (TCustomForm)");
  }
  EXPECT_EQ(FindBarManager(Form), Manager);
}

TEST_F(BarsFixture, PercentsAndRecentUseStep) {
  // Each row is the percent set, the percent kept (over 100 is held at 100), and the resulting
  // RecentUseStep.
  const int cases[][3] = {{101, 100, 0}, {95, 95, 20}, {100, 100, 0}, {90, 90, 10}, {0, 0, 1}, {99, 99, 100}};
  for (const auto& c : cases) {
    Manager->SetMostRecentItemsPercents(c[0]);
    EXPECT_EQ(Manager->MostRecentItemsPercents(), c[1]) << c[0];
    EXPECT_EQ(Manager->RecentUseStep(), c[2]) << c[0];
  }
}

TEST_F(BarsFixture, ArrowWidthFollowsIconsAndStyle) {
  const struct {
    TBarManagerStyle style;
    bool large;
    int arrowWidth;
    int arrow;
  } cases[] = {{bmsEnhanced, false, 9, 9},
               {bmsEnhanced, true, 9, 19},
               {bmsFlat, false, 9, 8},
               {bmsStandard, false, 8, 9},
               {bmsFlat, true, 10, 20}};
  for (const auto& c : cases) {
    Manager->SetStyle(c.style);
    Manager->SetLargeIcons(c.large);
    Manager->SetButtonArrowWidth(c.arrowWidth);
    EXPECT_EQ(Manager->ArrowWidth(), c.arrow) << c.style << " " << c.large << " " << c.arrowWidth;
  }
  // A width of 1 is refused, so the 10 from the last row remains.
  Manager->SetButtonArrowWidth(1);  // ignored
  EXPECT_EQ(Manager->ButtonArrowWidth(), 10);
  // A negative time is refused and the earlier value stays.
  Manager->SetWaitForDockingTime(-1);  // ignored
  EXPECT_EQ(Manager->WaitForDockingTime(), 21);
}

TEST_F(BarsFixture, DockColourTurnsTheAutomaticColourOff) {
  EXPECT_TRUE(Manager->AutoDockColor());
  EXPECT_EQ(Manager->DockColor(), Form->Color());
  // Setting an explicit colour switches the automatic colour off.
  Manager->SetDockColor(clRed);
  EXPECT_FALSE(Manager->AutoDockColor());
  EXPECT_EQ(Manager->DockColor(), clRed);
}

TEST_F(BarsFixture, DeletingTheOnlyCategoryLeavesDefaultAndFreesItsItems) {
  ASSERT_EQ(Manager->Categories().Count(), 1);
  TBarButton* a = Button("A");
  a->SetCategory(0);
  TBarButton* b = Button("B");
  b->SetCategory(0);
  // Loose is never put in category 0, so it survives the deletion that frees A and B.
  TBarButton* loose = Button("Loose");
  EXPECT_EQ(Manager->ItemCount(), 3);
  Manager->Categories().Delete(0);
  EXPECT_EQ(Manager->Categories().Count(), 1);
  EXPECT_EQ(Manager->Categories().Strings(0), "Default");
  EXPECT_EQ(Manager->ItemCount(), 1);
  EXPECT_EQ(Manager->GetItem(0), loose);
}

TEST_F(BarsFixture, MovingACategoryRenumbersItsItems) {
  Manager->Categories().Clear();  // leaves "Default"
  Manager->Categories().Add("One");
  Manager->Categories().Add("Two");
  // Categories 0 "Default", 1 "One", 2 "Two" with one item each.
  TBarButton* items[3];
  for (int i = 0; i < 3; ++i) {
    items[i] = Button("Item" + std::to_string(i));
    items[i]->SetCategory(i);
  }
  // Moving Default to the end renumbers every item: 0 becomes 2, 1 becomes 0 and 2 becomes 1.
  Manager->Categories().Move(0, 2);
  EXPECT_EQ(Manager->Categories().Strings(2), "Default");
  EXPECT_EQ(items[0]->Category(), 2);
  EXPECT_EQ(items[1]->Category(), 0);
  EXPECT_EQ(items[2]->Category(), 1);
  // Inserting before category 1 moves the later ones up.
  Manager->Categories().Insert(1, "New");
  EXPECT_EQ(items[1]->Category(), 0);
  EXPECT_EQ(items[2]->Category(), 2);
  EXPECT_EQ(items[0]->Category(), 3);
  // An out-of-range category is refused.
  items[1]->SetCategory(9);
  EXPECT_EQ(items[1]->Category(), 0);
}

TEST_F(BarsFixture, CategoryVisibilityHidesAndShowsEmptyBars) {
  // With auto-hide on, a bar whose every item is hidden hides itself, and it shows again when an
  // item returns.
  Manager->SetAutoHideEmptyBars(true);
  TBarButton* a = Button("A");
  a->SetCategory(0);
  TBarButton* other = Button("Other");
  TBar* onlyA = AddBar("OnlyA");
  onlyA->ItemLinks().AddItem(a);
  onlyA->SetVisible(true);
  TBar* mixed = AddBar("Mixed");
  mixed->ItemLinks().AddItem(a);
  mixed->ItemLinks().AddItem(other);
  mixed->SetVisible(true);
  TBar* userHidden = AddBar("UserHidden");
  userHidden->ItemLinks().AddItem(a);
  // onlyA loses its only item and hides; mixed still has Other and stays.
  Manager->SetCategoryItemsVisible(0, ivNever);
  EXPECT_EQ(a->Visible(), ivNever);
  EXPECT_FALSE(onlyA->Visible());
  EXPECT_TRUE(mixed->Visible());
  Manager->SetCategoryItemsVisible(0, ivAlways);
  EXPECT_EQ(a->Visible(), ivAlways);
  EXPECT_TRUE(onlyA->Visible());
  // userHidden was never made visible, so showing the category does not show it.
  EXPECT_FALSE(userHidden->Visible());
}

TEST_F(BarsFixture, GroupsPushTheirStateDownAndRefuseCycles) {
  TBarGroup* outer = Manager->AddGroup();
  TBarGroup* inner = Manager->AddGroup();
  TBarButton* a = Button("A");
  TBarButton* b = Button("B");
  outer->Add(a);
  outer->Add(inner);
  inner->Add(b);
  outer->Add(a);        // already a member: ignored
  outer->Add(nullptr);  // ignored
  outer->Add(Form);     // neither item nor group: ignored
  EXPECT_EQ(outer->Count(), 2);
  try {
    // The cycle check throws before anything is added, so inner still has just b.
    inner->Add(outer);
    FAIL() << "a cycle was built";
  } catch (const EBarError& error) {
    EXPECT_EQ(error.Message(), "You cannot create recursive groups");
  }
  EXPECT_EQ(inner->Count(), 1);
  EXPECT_THROW(outer->Add(outer), EBarError);
  // Group state goes down to direct members and through nested groups, here reaching b inside
  // inner.
  outer->SetVisible(ivNever);
  EXPECT_EQ(a->Visible(), ivNever);
  EXPECT_EQ(b->Visible(), ivNever);
  // Disabling reaches b's stored enabled state.
  outer->SetEnabled(false);
  EXPECT_FALSE(b->StoredEnabled());
  // Deleting an item removes it from every group that holds it.
  delete b;
  EXPECT_EQ(inner->Count(), 0);
}

TEST_F(BarsFixture, TranslationTakesBarCaptionsMenuCaptionsAndCategories) {
  TBar* bar = AddBar("Standard");
  auto* file = new TBarSubItem(Form);
  file->SetCaption("&File");
  auto* skipped = new TBarSubItem(Form);
  skipped->SetCaption("&Window");
  // An item with Tag 10 is passed over by the translation, as the check below shows.
  skipped->SetTag(10);
  auto* list = new TBarListItem(Form);
  list->SetCaption("&Languages");
  TBarButton* button = Button("Open", "&Open...");
  Manager->Categories().Add("Files");
  // The translator wraps each text in brackets, so every text it touched is easy to see.
  TranslateBarManager(*Manager, [](const std::string& text) { return "[" + text + "]"; });
  EXPECT_EQ(bar->Caption(), "[Standard]");
  EXPECT_EQ(file->Caption(), "[&File]");
  EXPECT_EQ(skipped->Caption(), "&Window");
  EXPECT_EQ(list->Caption(), "[&Languages]");
  EXPECT_EQ(button->Caption(), "&Open...");  // buttons take their captions from their actions
  EXPECT_EQ(Manager->Categories().Strings(0), "[Default]");
  EXPECT_EQ(Manager->Categories().Strings(1), "[Files]");
}
