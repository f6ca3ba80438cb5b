// Popup menus of plain items: the keys that choose or dismiss, and what runs after the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/TestDriver.h"

namespace {

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBounds(100, 100, 300, 200);
    Form->Show();
    Menu = new TItemPopupMenu(Form);
    for (const char* caption : {"By &X", "-", "By &Y", "&Off", "By &Z"}) {
      auto* item = new TMenuItem(Form);
      item->SetCaption(caption);
      item->OnClick = [this, caption](TObject*) {
        Clicks.push_back(caption);
        EXPECT_EQ(Menu->Window(), nullptr) << "the item runs after the menu closed";
      };
      Menu->Add(item);
    }
    Menu->Items(3)->SetEnabled(false);
  }

  TTestDriver Driver;
  TForm* Form = nullptr;
  TItemPopupMenu* Menu = nullptr;
  std::vector<std::string> Clicks;
};

TEST_F(Menus, KeysChooseOrDismiss) {
  struct Case {
    std::vector<std::uint16_t> Keys;
    int Chosen;  // -1: dismissed
  };
  // Down selects the first item and skips the line and the disabled item; Up goes round.
  const Case cases[] = {
      {{VK_DOWN, VK_RETURN}, 0},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, 2},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 4},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 0},
      {{VK_UP, VK_RETURN}, 4},
      {{VK_UP, VK_UP, VK_RETURN}, 2},
      {{'Y'}, 2},
      {{'Z'}, 4},
      {{'O', VK_ESCAPE}, -1},  // the disabled item's accelerator does nothing
      {{VK_DOWN, VK_ESCAPE}, -1},
      {{VK_RETURN, VK_ESCAPE}, -1},  // Enter without a selection does nothing
  };
  for (const Case& c : cases) {
    Clicks.clear();
    for (std::uint16_t key : c.Keys) Driver.PostKey(key);
    Menu->Popup(150, 150);
    EXPECT_EQ(Menu->ChosenIndex(), c.Chosen);
    if (c.Chosen >= 0) {
      ASSERT_EQ(Clicks.size(), 1u);
      EXPECT_EQ(Clicks[0], Menu->Items(c.Chosen)->Caption());
    } else {
      EXPECT_TRUE(Clicks.empty());
    }
    EXPECT_EQ(Menu->Window(), nullptr);
    EXPECT_EQ(GetCapture(), HWND{0});
  }
}

// A menu opened by keys opens with its first item that can be chosen selected: Enter chooses it, the
// arrows go on from it. A disabled first item is passed over.
TEST_F(Menus, AMenuOpenedByKeysSelectsItsFirstItem) {
  struct Case {
    bool FirstEnabled;
    std::vector<std::uint16_t> Keys;
    int Chosen;
  };
  const Case cases[] = {
      {true, {VK_RETURN}, 0},  {true, {VK_DOWN, VK_RETURN}, 2},  {true, {VK_UP, VK_RETURN}, 4},
      {false, {VK_RETURN}, 2}, {false, {VK_DOWN, VK_RETURN}, 4},
  };
  for (const Case& c : cases) {
    Clicks.clear();
    Menu->Items(0)->SetEnabled(c.FirstEnabled);
    for (std::uint16_t key : c.Keys) Driver.PostKey(key);
    Menu->Popup(150, 150, TRect{}, true);
    EXPECT_EQ(Menu->ChosenIndex(), c.Chosen);
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Clicks[0], Menu->Items(c.Chosen)->Caption());
  }
}

TEST_F(Menus, TheMenuTakesNoActivation) {
  bool deactivated = false;
  Form->OnDeactivate = [&](TObject*) { deactivated = true; };
  Menu->OnPopup = [&](TObject*) { Driver.PostKey(VK_ESCAPE); };
  Menu->Popup(100000, 100000);
  EXPECT_FALSE(deactivated);
  EXPECT_TRUE(Form->Active());
}

TEST_F(Menus, AFreedItemLeavesTheMenu) {
  Menu->Items(0)->Free();
  EXPECT_EQ(Menu->Count(), 4);
  Driver.PostKey(VK_DOWN);
  Driver.PostKey(VK_RETURN);
  Menu->Popup(150, 150);
  ASSERT_EQ(Clicks.size(), 1u);
  EXPECT_EQ(Clicks[0], "By &Y");
}

}  // namespace
