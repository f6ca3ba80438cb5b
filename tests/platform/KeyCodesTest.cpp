// Virtual keys, shortcuts and their texts, and the conversion of Qt's key events.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <string>

#include "platform/GuiApplication.h"
#include "platform/KeyCodes.h"
#include "platform/QtKeyCodes.h"

namespace {

TEST(ShortCut, Texts) {
  struct Case {
    unsigned value;
    const char* text;
  };
  // Each value holds the key in its low byte, with Shift at 0x2000, Ctrl at 0x4000 and Alt at
  // 0x8000. For example, 0xE041 is 0x8000|0x4000|0x2000|0x41 and reads "Shift+Ctrl+Alt+A", with
  // the modifiers in that order. A key with no name, or a bit outside these, such as 0x100 in
  // 0x0141, gives an empty text.
  const Case cases[] = {
      {0x404F, "Ctrl+O"},
      {0x2079, "Shift+F10"},
      {0x002E, "Del"},
      {0x002D, "Ins"},
      {0x605A, "Shift+Ctrl+Z"},
      {0xE041, "Shift+Ctrl+Alt+A"},
      {0x8073, "Alt+F4"},
      {0x0074, "F5"},
      {0x0087, "F24"},
      {0x4031, "Ctrl+1"},
      {0x0065, "Num 5"},
      {0x406B, "Ctrl+Num +"},
      {0x40BA, "Ctrl+;"},
      {0x00DE, "'"},
      {0x8008, "Alt+BkSp"},
      {0x0021, "PgUp"},
      {0x0022, "PgDn"},
      {0x000D, "Enter"},
      {0x001B, "Esc"},
      {0x0020, "Space"},
      {0x0024, "Home"},
      {0x0028, "Down"},
      {0x005D, "Application"},
      {0x0000, ""},
      {0x4000, ""},  // modifiers without a key
      {0x0010, ""},  // the Shift key itself has no name
      {0x0141, ""},  // a bit that belongs to no modifier
  };
  for (const Case& c : cases) {
    // The value is printed in hex on failure so that it matches the table.
    EXPECT_EQ(ShortCutToText(static_cast<TShortCut>(c.value)), c.text) << std::hex << c.value;
  }
}

TEST(ShortCut, FromText) {
  struct Case {
    const char* text;
    unsigned value;
  };
  // Parsing ignores case and the order of the modifiers. Spaces around "+" make the text invalid,
  // but the space inside "Num +" belongs to the key name. A missing key, a modifier alone, an
  // unknown name, "Win" and F25 all give 0.
  const Case cases[] = {
      {"Ctrl+O", 0x404F},
      {"ctrl+o", 0x404F},
      {"CTRL+SHIFT+Z", 0x605A},
      {"Alt+Shift+Ctrl+a", 0xE041},
      {"Shift+F10", 0x2079},
      {"F10", 0x0079},
      {"Del", 0x002E},
      {"Ins", 0x002D},
      {"Num +", 0x006B},
      {"Ctrl+Num +", 0x406B},
      {"Ctrl+F4", 0x4073},
      {"Alt+BkSp", 0x8008},
      {"pgdn", 0x0022},
      {"", 0},
      {"Ctrl+", 0},
      {"Ctrl", 0},
      {"Ctrl+Foo", 0},
      {"Ctrl + O", 0},
      {"Win+O", 0},
      {"F25", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
  }
}

// Every key with a name, under every combination of modifiers, reads back from its text.
TEST(ShortCut, TextRoundTrip) {
  // This counts the keys that have a name, and the total is checked after the loop.
  int named = 0;
  for (unsigned key = 1; key <= 0xFF; ++key) {
    if (KeyName(key).empty()) continue;
    ++named;
    for (unsigned modifiers = 0; modifiers < 8; ++modifiers) {
      // Values 0 to 7 shifted left by 13 cover each combination of the three modifier bits; for
      // example, 5 << 13 is 0xA000, which is Shift with Alt.
      const auto shortCut = static_cast<TShortCut>(key | (modifiers << 13));
      EXPECT_EQ(TextToShortCut(ShortCutToText(shortCut)), shortCut) << ShortCutToText(shortCut);
    }
  }
  // 26 letters, 10 digits, 24 function keys, 42 + 5 further names.
  EXPECT_EQ(named, 26 + 10 + 24 + 47);
}

TEST(ShortCut, KeyAndShift) {
  // ShortCut packs a key and shift state into the same layout as the tables above. Mouse buttons
  // and ssDouble add nothing, and a key above 0xFF gives 0 even with Ctrl.
  EXPECT_EQ(ShortCut('O', {ssCtrl}), 0x404F);
  EXPECT_EQ(ShortCut(VK_F10, {ssShift}), 0x2079);
  EXPECT_EQ(ShortCut('A', {ssShift, ssAlt, ssCtrl}), 0xE041);
  EXPECT_EQ(ShortCut('A', {ssLeft, ssRight, ssMiddle, ssDouble}), 0x0041);
  EXPECT_EQ(ShortCut(0x141, {ssCtrl}), 0);

  unsigned key = 0;
  TShiftState shift{ssLeft};
  // ShortCutToKey replaces both outputs. The ssLeft set beforehand is gone afterwards, and a value
  // with no modifiers, such as 0x002E, leaves the shift state empty.
  ShortCutToKey(0xE041, key, shift);
  EXPECT_EQ(key, 'A');
  EXPECT_EQ(shift, (TShiftState{ssShift, ssCtrl, ssAlt}));
  ShortCutToKey(0x002E, key, shift);
  EXPECT_EQ(key, VK_DELETE);
  EXPECT_TRUE(shift.Empty());
}

TEST(VirtualKeys, Characters) {
  struct Case {
    unsigned key;
    char character;
  };
  // Letters, digits, punctuation and the keypad operators give their printed character. Function
  // keys, Enter, keypad digits, Space, 0x5F and VK_OEM_102 give 0.
  const Case cases[] = {
      {'A', 'A'},         {'Z', 'Z'},       {'0', '0'},       {'9', '9'},       {VK_OEM_1, ';'},
      {VK_OEM_PLUS, '='}, {VK_OEM_2, '/'},  {VK_OEM_7, '\''}, {VK_OEM_5, '\\'}, {VK_ADD, '+'},
      {VK_DECIMAL, '.'},  {VK_DIVIDE, '/'}, {VK_F1, 0},       {VK_RETURN, 0},   {VK_NUMPAD5, 0},
      {VK_SPACE, 0},      {0x60 - 1, 0},    {VK_OEM_102, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyToChar(c.key), c.character) << std::hex << c.key;
  }
}

TEST(VirtualKeys, FromQtKeyEvents) {
  constexpr Qt::KeyboardModifiers kNone;
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;  // X11 key code; 0 offscreen
    unsigned key;
  };
  // When the scan code is non-zero, the physical key decides, so the Cyrillic letter on O with
  // Ctrl gives 'O'. With a scan code of 0, the Qt key alone must be known, so 0x0429 alone gives
  // 0. Shifted symbols such as Key_Exclam give their unshifted key, and KeypadModifier selects the
  // keypad codes.
  const Case cases[] = {
      {Qt::Key_A, kNone, 0, 'A'},
      {Qt::Key_O, Qt::ControlModifier, 32, 'O'},
      {Qt::Key_7, kNone, 16, '7'},
      {Qt::Key_Exclam, Qt::ShiftModifier, 0, '1'},
      {Qt::Key_Exclam, Qt::ShiftModifier, 10, '1'},
      {Qt::Key_Plus, kNone, 0, VK_OEM_PLUS},
      {Qt::Key_Plus, Qt::KeypadModifier, 86, VK_ADD},
      {Qt::Key_5, Qt::KeypadModifier, 84, VK_NUMPAD5},
      {Qt::Key_Home, Qt::KeypadModifier, 79, VK_HOME},
      {Qt::Key_Period, Qt::KeypadModifier, 91, VK_DECIMAL},
      {Qt::Key_Enter, Qt::KeypadModifier, 104, VK_RETURN},
      {Qt::Key_Return, kNone, 36, VK_RETURN},
      {Qt::Key_F10, kNone, 76, VK_F10},
      {Qt::Key_F24, kNone, 0, VK_F24},
      {Qt::Key_Backtab, Qt::ShiftModifier, 23, VK_TAB},
      {Qt::Key_Menu, kNone, 135, VK_APPS},
      {Qt::Key_Alt, Qt::AltModifier, 64, VK_MENU},
      {Qt::Key_Delete, kNone, 119, VK_DELETE},
      {Qt::Key_PageDown, kNone, 117, VK_NEXT},
      {Qt::Key_Escape, kNone, 9, VK_ESCAPE},
      {Qt::Key_Space, kNone, 65, VK_SPACE},
      {Qt::Key_Semicolon, kNone, 47, VK_OEM_1},
      {Qt::Key_Colon, Qt::ShiftModifier, 0, VK_OEM_1},
      {Qt::Key_Question, Qt::ShiftModifier, 0, VK_OEM_2},
      // Other layouts: the physical key decides (Cyrillic "Щ" lies on O, "Э" on the apostrophe).
      {0x0429, Qt::ControlModifier, 32, 'O'},
      {0x042D, kNone, 48, VK_OEM_7},
      {Qt::Key_Adiaeresis, kNone, 48, VK_OEM_7},
      {Qt::Key_Adiaeresis, kNone, 0, VK_OEM_7},
      {Qt::Key_Less, kNone, 94, VK_OEM_102},
      {0x0429, kNone, 0, 0},
      {Qt::Key_unknown, kNone, 0, 0},
  };
  // Key events need the application object: without it Qt makes a keyboard device nothing frees.
  EnsureGuiApplication();
  for (const Case& c : cases) {
    // The scan code is passed as the native scan code, with the native virtual key and native
    // modifiers left at 0.
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, 0, 0);
    EXPECT_EQ(VirtualKeyOf(event), c.key) << std::hex << c.qtKey << " scan " << std::dec << c.scanCode;
  }
}

// A key event synthesized for a code converts back to that code.
TEST(VirtualKeys, ToQtKeysAndBack) {
  int mapped = 0;
  for (unsigned key = 1; key <= 0xFF; ++key) {
    bool keypad = false;
    // QtKeyFromVirtualKey sets keypad when the Qt key means this code only together with
    // KeypadModifier. For example, VK_NUMPAD3 and '3' both give Key_3, as checked below.
    const int qtKey = QtKeyFromVirtualKey(key, keypad);
    if (qtKey == Qt::Key_unknown) continue;
    ++mapped;
    // Passing the keypad flag back as KeypadModifier is what lets both the keypad keys and the
    // main keys convert back to the same code.
    EXPECT_EQ(VirtualKeyFromQtKey(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), key)
        << std::hex << key;
  }
  // These keys must map, so the loop above cannot pass just by skipping every key.
  for (unsigned key : {unsigned{'A'}, unsigned{'0'}, VK_NUMPAD0, VK_DIVIDE, VK_F1, VK_F24, VK_DELETE,
                       VK_OEM_7, VK_TAB, VK_SHIFT, VK_CONTROL, VK_MENU, VK_APPS, VK_SPACE}) {
    bool keypad = false;
    EXPECT_NE(QtKeyFromVirtualKey(key, keypad), Qt::Key_unknown) << std::hex << key;
  }
  bool keypad = false;
  EXPECT_EQ(QtKeyFromVirtualKey(VK_NUMPAD3, keypad), Qt::Key_3);
  EXPECT_TRUE(keypad);
  EXPECT_EQ(QtKeyFromVirtualKey('3', keypad), Qt::Key_3);
  EXPECT_FALSE(keypad);
  EXPECT_GT(mapped, 0);
}

TEST(VirtualKeys, ShiftStates) {
  // KeypadModifier is dropped, and Meta has no shift state, so only the right button is left in
  // the third check. The reverse conversion drops the mouse buttons and ssDouble.
  EXPECT_EQ(ShiftStateFromQt(Qt::ShiftModifier | Qt::KeypadModifier, Qt::NoButton), (TShiftState{ssShift}));
  EXPECT_EQ(ShiftStateFromQt(Qt::ControlModifier | Qt::AltModifier, Qt::LeftButton | Qt::MiddleButton),
            (TShiftState{ssCtrl, ssAlt, ssLeft, ssMiddle}));
  EXPECT_EQ(ShiftStateFromQt(Qt::MetaModifier, Qt::RightButton), (TShiftState{ssRight}));
  EXPECT_EQ(QtModifiersFromShiftState({ssShift, ssCtrl, ssAlt, ssLeft, ssDouble}),
            Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(QtModifiersFromShiftState({}), Qt::NoModifier);
}

}  // namespace
