// Conversions between Qt's key and mouse events and our virtual-key codes and shift states.
#include "platform/QtKeyCodes.h"

#include <array>

namespace {

struct KeyPair {
  int qtKey;
  unsigned key;
};

// Keys outside the character range. Where two Qt keys give one code, the first is the one that
// QtKeyFromVirtualKey produces.
constexpr std::array<KeyPair, 35> kSpecialKeys = {{
    {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},  // Tab with Shift
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_SysReq, VK_SNAPSHOT},
    {Qt::Key_Clear, VK_CLEAR},     {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},         {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},       {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},      {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},    {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Help, VK_HELP},       {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Execute, VK_EXECUTE}, {Qt::Key_Cancel, VK_CANCEL},
}};

// Keypad keys other than the digits (which follow Key_0..Key_9).
constexpr std::array<KeyPair, 6> kKeypadKeys = {{
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
}};

// Characters of the reference layout by the key that types them, unshifted or shifted.
constexpr std::array<KeyPair, 42> kCharacterKeys = {{
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    // Keys some layouts type without Shift on the reference layout's places.
    {Qt::Key_section, VK_OEM_3},
    {Qt::Key_degree, VK_OEM_3},
    {Qt::Key_Adiaeresis, VK_OEM_7},
    {Qt::Key_Odiaeresis, VK_OEM_1},
    {Qt::Key_Udiaeresis, VK_OEM_4},
    {Qt::Key_ssharp, VK_OEM_MINUS},
    {Qt::Key_acute, VK_OEM_PLUS},
    {Qt::Key_multiply, VK_OEM_PLUS},
    {Qt::Key_division, VK_OEM_2},
}};

// X11 key codes of the standard PC keyboard for the keys that type characters, from code 10.
constexpr unsigned kFirstKeyCode = 10;
// Indexed by key code minus kFirstKeyCode, covering codes 10 to 61. Zero entries are keys without
// a character code. For example, code 32 is index 22, which is 'O'.
constexpr std::array<unsigned, 52> kKeyCodeKeys = {{
    '1',         '2',      '3', '4', '5', '6', '7', '8',          '9',           '0',      VK_OEM_MINUS,
    VK_OEM_PLUS,     // 10..21
    0,           0,  // backspace, tab
    'Q',         'W',      'E', 'R', 'T', 'Y', 'U', 'I',          'O',           'P',      VK_OEM_4,
    VK_OEM_6,        // 24..35
    0,           0,  // return, left ctrl
    'A',         'S',      'D', 'F', 'G', 'H', 'J', 'K',          'L',           VK_OEM_1, VK_OEM_7,
    VK_OEM_3,                                                                               // 38..49
    0,           VK_OEM_5,                                                                  // left shift, 51
    'Z',         'X',      'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2,  // 52..61
}};
// The one key code outside the table's range that is mapped.
constexpr unsigned kKeyCodeOem102 = 94;

// Gives 0 for codes outside the table and for the zero entries; the offscreen scan code 0 is below
// 10, so it also gives 0.
unsigned KeyOfKeyCode(quint32 code) {
  if (code == kKeyCodeOem102) return VK_OEM_102;
  if (code < kFirstKeyCode || code >= kFirstKeyCode + kKeyCodeKeys.size()) return 0;
  return kKeyCodeKeys[code - kFirstKeyCode];
}

// Returns the first match in table order, or 0 when there is none. 0 is never a real table value,
// so callers can test the result directly.
template <std::size_t N>
unsigned Find(const std::array<KeyPair, N>& table, int qtKey) {
  for (const KeyPair& pair : table) {
    if (pair.qtKey == qtKey) return pair.key;
  }
  return 0;
}

// Returns the first pair with that code, so table order decides the Qt key produced. For example,
// VK_OEM_1 gives Key_Semicolon, not Key_Colon.
template <std::size_t N>
int FindQt(const std::array<KeyPair, N>& table, unsigned key) {
  for (const KeyPair& pair : table) {
    if (pair.key == key) return pair.qtKey;
  }
  return Qt::Key_unknown;
}

}  // namespace

// The order of the checks matters. With the keypad modifier set, Key_Plus gives VK_ADD; without
// it, Key_Plus falls through to kCharacterKeys and gives VK_OEM_PLUS.
unsigned VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
  // Offset from F1: Key_F5 gives VK_F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
      return VK_NUMPAD0 + static_cast<unsigned>(qtKey - Qt::Key_0);
    // Keypad keys with no keypad code, such as Enter or the arrows, fall through to kSpecialKeys.
    if (const unsigned key = Find(kKeypadKeys, qtKey)) return key;
  }
  if (const unsigned key = Find(kSpecialKeys, qtKey)) return key;
  // Qt's codes for A–Z and 0–9 equal their ASCII values, which are also their virtual-key codes.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<unsigned>(qtKey);
  // The key code is tried before the character table, so a Cyrillic letter on code 32 gives 'O'. A
  // shifted '!' on code 10 gives '1'.
  if (const unsigned key = KeyOfKeyCode(nativeScanCode)) return key;
  // The reference-layout fallback; 0 when no table knows the key.
  return Find(kCharacterKeys, qtKey);
}

unsigned VirtualKeyOf(const QKeyEvent& event) {
  return VirtualKeyFromQtKey(event.key(), event.modifiers(), event.nativeScanCode());
}

int QtKeyFromVirtualKey(unsigned key, bool& keypad) {
  // Reset first, so the flag is always written, even for Key_unknown.
  keypad = false;
  // Digits always map to Key_0..Key_9, never to the shifted symbols in kCharacterKeys.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<int>(key);
  if (key >= VK_F1 && key <= VK_F24) return Qt::Key_F1 + static_cast<int>(key - VK_F1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
    keypad = true;
    return Qt::Key_0 + static_cast<int>(key - VK_NUMPAD0);
  }
  // Checked before kSpecialKeys and kCharacterKeys, so VK_MULTIPLY gives Key_Asterisk with the
  // keypad flag set.
  if (const int qtKey = FindQt(kKeypadKeys, key); qtKey != Qt::Key_unknown) {
    keypad = true;
    return qtKey;
  }
  if (const int qtKey = FindQt(kSpecialKeys, key); qtKey != Qt::Key_unknown) return qtKey;
  return FindQt(kCharacterKeys, key);
}

// Meta and keypad modifiers and any other buttons are not carried over.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift.Include(ssShift);
  if (modifiers.testFlag(Qt::ControlModifier)) shift.Include(ssCtrl);
  if (modifiers.testFlag(Qt::AltModifier)) shift.Include(ssAlt);
  if (buttons.testFlag(Qt::LeftButton)) shift.Include(ssLeft);
  if (buttons.testFlag(Qt::RightButton)) shift.Include(ssRight);
  if (buttons.testFlag(Qt::MiddleButton)) shift.Include(ssMiddle);
  return shift;
}

// Only the three keyboard flags are mapped; mouse-button states in the shift state are dropped.
Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift.Contains(ssShift)) modifiers |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) modifiers |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) modifiers |= Qt::AltModifier;
  return modifiers;
}
