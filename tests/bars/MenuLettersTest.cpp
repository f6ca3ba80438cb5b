// The letters of a menu's entries typed on the keyboard: every letter of the Russian alphabet, wherever
// its key lies on the US layout (the letter keys, or the keys of brackets, commas and quotes), runs the
// entry it is underlined in, typed on the Russian layout or on the US one, as a dialog's controls take
// their letters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bars/BarSubMenuControl.h"
#include "platform/KeyCodes.h"
#include "platform/TestDriver.h"
#include "tests/bars/BarsTestSupport.h"

using curvella::test::BarsFixture;

namespace {

// The 33 letters, in the order of the alphabet (all of them two bytes long in UTF-8).
const std::u32string kAlphabet = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

std::string Utf8(char32_t c) {
  return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

// A shown form whose menu bar has one menu "&Menu" holding an entry for each letter: "Пункт &а" for
// the first, "Пункт &Б" for the second and so on, lower and upper case in turn.
class MenuLetters : public BarsFixture {
 protected:
  void SetUp() override {
    BarsFixture::SetUp();
    Driver = std::make_unique<TTestDriver>();
    Form->SetBounds(100, 100, 600, 400);
    TBar* bar = AddBar("Main");
    bar->SetIsMainMenu(true);
    bar->SetDockingStyle(dsTop);
    Menu = new TBarSubItem(Form);
    Menu->SetName("Menu");
    Menu->SetCaption("&Menu");
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
      const char32_t upper = kAlphabet[i];
      const char32_t lower = upper == U'Ё' ? U'ё' : upper + 0x20;
      TBarButton* entry = Button("Entry" + std::to_string(i), "Пункт &" + Utf8(i % 2 == 0 ? lower : upper));
      entry->SetOnClick([this, i](TObject*) { Ran.push_back(Utf8(kAlphabet[i])); });
      Menu->ItemLinks().AddItem(entry);
    }
    bar->ItemLinks().AddItem(Menu);
    bar->SetVisible(true);
    Form->Show();
    Driver->ProcessMessages();
  }
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Form->Free();
    Driver.reset();
  }

  std::unique_ptr<TTestDriver> Driver;
  TBarSubItem* Menu = nullptr;
  std::vector<std::string> Ran;
};

TEST_F(MenuLetters, EachCyrillicLetterRunsItsEntryOnEitherLayout) {
  for (const TKeyboardLayout layout : {TKeyboardLayout::Russian, TKeyboardLayout::Us}) {
    Driver->SetKeyboardLayout(layout);
    for (const char32_t letter : kAlphabet) {
      const std::string what = Utf8(letter) + (layout == TKeyboardLayout::Russian ? " on the Russian layout"
                                                                                  : " on the US layout");
      unsigned key = 0, shift = 0;
      ASSERT_TRUE(CharToKey(letter, key, shift)) << what;
      Ran.clear();
      // Alt+M (Alt+Ь on the Russian layout) opens the menu with its first entry highlighted.
      Driver->PressKey('M', TShiftState{ssAlt});
      Driver->ProcessMessages();
      auto* menu = dynamic_cast<TBarSubMenuControl*>(GetActiveBarControl());
      ASSERT_NE(menu, nullptr) << what;
      ASSERT_EQ(menu->ItemLinks(), &Menu->ItemLinks()) << what;
      Driver->PressKey(static_cast<std::uint16_t>(key));
      Driver->ProcessMessages();
      EXPECT_EQ(Ran, std::vector<std::string>{Utf8(letter)}) << what;
      EXPECT_EQ(GetActiveBarControl(), nullptr) << what;
      if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
      Driver->ProcessMessages();
    }
  }
}

}  // namespace
