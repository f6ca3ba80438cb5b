// Virtual-key codes, shift states and keyboard shortcuts with their texts ("Ctrl+O", "Shift+F10").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Virtual-key codes: the numbers are the classic ones, since shortcuts and stored settings carry them.
// Letters and digits are their upper-case ASCII codes ('A', '0').
constexpr unsigned VK_LBUTTON = 0x01;
constexpr unsigned VK_RBUTTON = 0x02;
constexpr unsigned VK_CANCEL = 0x03;
constexpr unsigned VK_MBUTTON = 0x04;
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_CLEAR = 0x0C;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;  // Alt
constexpr unsigned VK_PAUSE = 0x13;
constexpr unsigned VK_CAPITAL = 0x14;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;  // Page Up
constexpr unsigned VK_NEXT = 0x22;   // Page Down
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_SELECT = 0x29;
constexpr unsigned VK_PRINT = 0x2A;
constexpr unsigned VK_EXECUTE = 0x2B;
constexpr unsigned VK_SNAPSHOT = 0x2C;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_HELP = 0x2F;
constexpr unsigned VK_LWIN = 0x5B;
constexpr unsigned VK_RWIN = 0x5C;
constexpr unsigned VK_APPS = 0x5D;  // the context-menu key
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_NUMPAD1 = 0x61;
constexpr unsigned VK_NUMPAD2 = 0x62;
constexpr unsigned VK_NUMPAD3 = 0x63;
constexpr unsigned VK_NUMPAD4 = 0x64;
constexpr unsigned VK_NUMPAD5 = 0x65;
constexpr unsigned VK_NUMPAD6 = 0x66;
constexpr unsigned VK_NUMPAD7 = 0x67;
constexpr unsigned VK_NUMPAD8 = 0x68;
constexpr unsigned VK_NUMPAD9 = 0x69;
constexpr unsigned VK_MULTIPLY = 0x6A;
constexpr unsigned VK_ADD = 0x6B;
constexpr unsigned VK_SEPARATOR = 0x6C;
constexpr unsigned VK_SUBTRACT = 0x6D;
constexpr unsigned VK_DECIMAL = 0x6E;
constexpr unsigned VK_DIVIDE = 0x6F;
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_F2 = 0x71;
constexpr unsigned VK_F3 = 0x72;
constexpr unsigned VK_F4 = 0x73;
constexpr unsigned VK_F5 = 0x74;
constexpr unsigned VK_F6 = 0x75;
constexpr unsigned VK_F7 = 0x76;
constexpr unsigned VK_F8 = 0x77;
constexpr unsigned VK_F9 = 0x78;
constexpr unsigned VK_F10 = 0x79;
constexpr unsigned VK_F11 = 0x7A;
constexpr unsigned VK_F12 = 0x7B;
constexpr unsigned VK_F24 = 0x87;  // F13..F23 lie in between
constexpr unsigned VK_NUMLOCK = 0x90;
constexpr unsigned VK_SCROLL = 0x91;
constexpr unsigned VK_LSHIFT = 0xA0;
constexpr unsigned VK_RSHIFT = 0xA1;
constexpr unsigned VK_LCONTROL = 0xA2;
constexpr unsigned VK_RCONTROL = 0xA3;
constexpr unsigned VK_LMENU = 0xA4;
constexpr unsigned VK_RMENU = 0xA5;
constexpr unsigned VK_OEM_1 = 0xBA;       // ; :
constexpr unsigned VK_OEM_PLUS = 0xBB;    // = +
constexpr unsigned VK_OEM_COMMA = 0xBC;   // , <
constexpr unsigned VK_OEM_MINUS = 0xBD;   // - _
constexpr unsigned VK_OEM_PERIOD = 0xBE;  // . >
constexpr unsigned VK_OEM_2 = 0xBF;       // / ?
constexpr unsigned VK_OEM_3 = 0xC0;       // ` ~
constexpr unsigned VK_OEM_4 = 0xDB;       // [ {
constexpr unsigned VK_OEM_5 = 0xDC;       // \ |
constexpr unsigned VK_OEM_6 = 0xDD;       // ] }
constexpr unsigned VK_OEM_7 = 0xDE;       // ' "
constexpr unsigned VK_OEM_102 = 0xE2;     // the extra key beside the left Shift of 102-key keyboards
constexpr unsigned VK_PROCESSKEY = 0xE5;  // a key taken by an input method

// Modifier keys and mouse buttons held during an input event.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (TShiftStateItem item : items) Include(item);
  }

  constexpr bool Contains(TShiftStateItem item) const { return (FBits & Bit(item)) != 0; }
  constexpr void Include(TShiftStateItem item) { FBits |= Bit(item); }
  constexpr void Exclude(TShiftStateItem item) { FBits &= ~Bit(item); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool operator==(const TShiftState&) const = default;

 private:
  static constexpr unsigned Bit(TShiftStateItem item) { return 1u << static_cast<unsigned>(item); }
  unsigned FBits = 0;
};

// A keyboard shortcut: the virtual-key code in the low byte and the modifier bits above it; 0 is none.
using TShortCut = std::uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The shortcut of a key with the Shift, Ctrl and Alt of the state (mouse buttons and double clicks
// are ignored); 0 for a code above 255.
TShortCut ShortCut(unsigned key, TShiftState shift);
// Splits a shortcut into its key code and its modifiers.
void ShortCutToKey(TShortCut shortCut, unsigned& key, TShiftState& shift);

// The shortcut's text as menus and hints show it: the modifiers in the order "Shift+", "Ctrl+",
// "Alt+", then the key's name ("A", "5", "F10", "Del", "Ins", "PgUp", "Num 5", ";"). Empty for 0
// and for a key without a name.
std::string ShortCutToText(TShortCut shortCut);
// The shortcut a text names: modifiers in any order, names compared without regard to case
// ("ctrl+shift+z" gives Shift+Ctrl+Z); 0 when the text names no key.
TShortCut TextToShortCut(std::string_view text);

// The name of a key code as ShortCutToText writes it; empty when the key has none.
std::string KeyName(unsigned key);

// The character a key types without modifiers on the reference (US) layout: 'A'..'Z', '0'..'9',
// the punctuation of the OEM keys and of the keypad operators; 0 for other keys.
char VirtualKeyToChar(unsigned key);

// The key that types an upper-case character, with the shift it needs (scShift or 0): Latin letters
// and digits on their own keys, the Russian letters on the keys of the standard Russian layout, the
// punctuation on the keys of the reference layout. False for a character none of them types.
// Accelerators compare keys through it, so that a letter is the same key on a Latin and a Cyrillic
// layout.
bool CharToKey(char32_t c, unsigned& key, unsigned& shift);
// The upper case of a character, for every alphabet.
char32_t UpperCaseChar(char32_t c);
// The accelerator character of a caption (the character after the last single "&"), upper-cased;
// 0 when none. upperChanged tells that upper-casing changed it.
char32_t AcceleratorChar(std::string_view caption, bool& upperChanged);
// True when a key pressed with a shift state (scShift, scCtrl; Alt left out) types the caption's
// accelerator: the key CharToKey gives its character, with exactly the shift it needs, Shift being free
// for a letter that the caption writes in lower case. The one rule of menus and dialogs alike.
bool IsAcceleratorKey(unsigned key, unsigned shift, std::string_view caption);
// True when a typed character is the caption's accelerator: the same letter in either case, or the
// character of the same key on the other layout (Alt+K and Alt+Л both choose "&Левое").
bool IsAcceleratorChar(char32_t typed, std::string_view caption);
