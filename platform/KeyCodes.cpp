// Virtual-key codes, shift states and keyboard shortcuts with their texts ("Ctrl+O", "Shift+F10").
#include "platform/KeyCodes.h"

#include <QChar>
#include <array>
#include <cctype>

namespace {

// Decodes the UTF-8 character at position i and gives its length (1 for a stray byte).
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
  // The lead byte's high bits choose the length, and the following bytes give 6 bits each. For C3
  // A9 this is (0x03 << 6) | 0x29 = 0xE9. When too few bytes follow, the lead byte alone is
  // returned with length 1.
  const auto b0 = static_cast<unsigned char>(text[i]);
  auto cont = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]) & 0x3F; };
  if ((b0 & 0xE0) == 0xC0 && i + 1 < text.size()) {
    length = 2;
    return ((b0 & 0x1F) << 6) | cont(1);
  }
  if ((b0 & 0xF0) == 0xE0 && i + 2 < text.size()) {
    length = 3;
    return ((b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
  }
  if ((b0 & 0xF8) == 0xF0 && i + 3 < text.size()) {
    length = 4;
    return ((b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
  }
  length = 1;
  return b0;
}

struct NamedKey {
  unsigned key;
  const char* name;
};

// Keys whose names are not a single character of their own code; F-keys, letters and digits are
// named in KeyName.
constexpr std::array<NamedKey, 42> kNamedKeys = {{
    {VK_BACK, "BkSp"},
    {VK_TAB, "Tab"},
    {VK_RETURN, "Enter"},
    {VK_PAUSE, "Pause"},
    {VK_CAPITAL, "Caps Lock"},
    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},
    {VK_END, "End"},
    {VK_HOME, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},
    {VK_SNAPSHOT, "Print Screen"},
    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},
    {VK_APPS, "Application"},
    {VK_NUMPAD0, "Num 0"},
    {VK_NUMPAD1, "Num 1"},
    {VK_NUMPAD2, "Num 2"},
    {VK_NUMPAD3, "Num 3"},
    {VK_NUMPAD4, "Num 4"},
    {VK_NUMPAD5, "Num 5"},
    {VK_NUMPAD6, "Num 6"},
    {VK_NUMPAD7, "Num 7"},
    {VK_NUMPAD8, "Num 8"},
    {VK_NUMPAD9, "Num 9"},
    {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},
    {VK_SUBTRACT, "Num -"},
    {VK_DECIMAL, "Num ."},
    {VK_DIVIDE, "Num /"},
    {VK_NUMLOCK, "Num Lock"},
    {VK_SCROLL, "Scroll Lock"},
    {VK_OEM_1, ";"},
    {VK_OEM_PLUS, "="},
    {VK_OEM_COMMA, ","},
    {VK_OEM_MINUS, "-"},
    {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},
}};

// The OEM keys beyond the table above, by the character they type.
constexpr std::array<NamedKey, 5> kMoreOemKeys = {{
    {VK_OEM_3, "`"},
    {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},
    {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
}};

struct Modifier {
  TShortCut bit;
  std::string_view prefix;
};

// In the order the texts show them.
constexpr std::array<Modifier, 3> kModifiers = {{
    {scShift, "Shift+"},
    {scCtrl, "Ctrl+"},
    {scAlt, "Alt+"},
}};

bool EqualNoCase(std::string_view a, std::string_view b) {
  // Compares byte by byte after std::tolower, so "ctrl+" equals "Ctrl+"; only bytes that
  // std::tolower folds are matched across case.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

TShortCut ShortCut(unsigned key, TShiftState shift) {
  // The key must fit in the low byte, below the modifier bits; larger codes give scNone.
  // ShortCut('O', Ctrl) is 'O' | scCtrl.
  if (key > 0xFF) return scNone;
  TShortCut result = static_cast<TShortCut>(key);
  if (shift.Contains(ssShift)) result |= scShift;
  if (shift.Contains(ssCtrl)) result |= scCtrl;
  if (shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut shortCut, unsigned& key, TShiftState& shift) {
  // Every bit that is not one of the three modifiers stays in the key, including the bits 8..12
  // that ShortCutToText rejects.
  key = shortCut & ~(scShift | scCtrl | scAlt);
  shift = TShiftState();
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

// The virtual-key codes of letters and digits are their own upper-case characters, and F-keys are
// numbered from VK_F1: VK_F5 gives "F5". An unknown key gives an empty name, which ShortCutToText
// and TextToShortCut take as no key.
std::string KeyName(unsigned key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return named.name;
  }
  for (const NamedKey& named : kMoreOemKeys) {
    if (named.key == key) return named.name;
  }
  return std::string();
}

std::string ShortCutToText(TShortCut shortCut) {
  unsigned key;
  TShiftState shift;
  ShortCutToKey(shortCut, key, shift);
  // Bits 8..12 belong to no modifier: such a value names no key.
  std::string name = key <= 0xFF ? KeyName(key) : std::string();
  if (name.empty()) return name;
  std::string text;
  // Modifiers always come in the table's order, whatever order they were combined in: 'O' | scCtrl
  // | scShift gives "Shift+Ctrl+O".
  for (const Modifier& modifier : kModifiers) {
    if (shortCut & modifier.bit) text += modifier.prefix;
  }
  return text + name;
}

TShortCut TextToShortCut(std::string_view text) {
  TShortCut modifiers = 0;
  // Strip known modifier prefixes in any order; a key name may itself contain '+' ("Num +").
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& modifier : kModifiers) {
      // A prefix is only taken when something follows it, so "Ctrl+" alone stays as it is and then
      // names no key. The outer loop repeats until a pass takes nothing, so "ctrl+shift+O" and
      // "Shift+Num +" both work; for the latter "Num +" is left and names VK_ADD.
      if (StartsWithNoCase(text, modifier.prefix) && text.size() > modifier.prefix.size()) {
        modifiers |= modifier.bit;
        text.remove_prefix(modifier.prefix.size());
        found = true;
      }
    }
  }
  // Any text KeyName gives is found again by trying every code from 1 to 255; the lowest code with
  // a matching name wins.
  for (unsigned key = 1; key <= 0xFF; ++key) {
    const std::string name = KeyName(key);
    if (!name.empty() && EqualNoCase(name, text)) return static_cast<TShortCut>(key | modifiers);
  }
  return scNone;
}

char VirtualKeyToChar(unsigned key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<char>(key);
  switch (key) {
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DECIMAL:
      return '.';
    case VK_DIVIDE:
      return '/';
    default:
      break;
  }
  // A code inside the OEM range that has no table entry has an empty name and so gives 0.
  if (key >= VK_OEM_1 && key <= VK_OEM_7) {
    const std::string name = KeyName(key);
    if (name.size() == 1) return name[0];
  }
  return 0;
}

// Only upper-case letters are matched, so callers pass the result of UpperCaseChar: 'Й' gives key
// 'Q', and 'a' gives false. The shift given back uses the scShift bit: '!' is key '1' with
// scShift.
bool CharToKey(char32_t c, unsigned& key, unsigned& shift) {
  shift = 0;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    key = static_cast<unsigned>(c);
    return true;
  }
  static constexpr struct {
    char32_t Letter;
    unsigned Key;
  } kRussian[] = {
      {U'Й', 'Q'},  {U'Ц', 'W'},  {U'У', 'E'},  {U'К', 'R'},  {U'Е', 'T'},  {U'Н', 'Y'}, {U'Г', 'U'},
      {U'Ш', 'I'},  {U'Щ', 'O'},  {U'З', 'P'},  {U'Х', 0xDB}, {U'Ъ', 0xDD}, {U'Ф', 'A'}, {U'Ы', 'S'},
      {U'В', 'D'},  {U'А', 'F'},  {U'П', 'G'},  {U'Р', 'H'},  {U'О', 'J'},  {U'Л', 'K'}, {U'Д', 'L'},
      {U'Ж', 0xBA}, {U'Э', 0xDE}, {U'Я', 'Z'},  {U'Ч', 'X'},  {U'С', 'C'},  {U'М', 'V'}, {U'И', 'B'},
      {U'Т', 'N'},  {U'Ь', 'M'},  {U'Б', 0xBC}, {U'Ю', 0xBE}, {U'Ё', 0xC0},
  };
  for (const auto& entry : kRussian)
    if (entry.Letter == c) {
      key = entry.Key;
      return true;
    }
  static constexpr struct {
    char32_t Char;
    unsigned Key;
    unsigned Shift;
  } kPunctuation[] = {
      {'-', 0xBD, 0},  {'=', 0xBB, 0}, {'[', 0xDB, 0},      {']', 0xDD, 0},       {';', 0xBA, 0},
      {'\'', 0xDE, 0}, {',', 0xBC, 0}, {'.', 0xBE, 0},      {'/', 0xBF, 0},       {'`', 0xC0, 0},
      {'\\', 0xDC, 0}, {' ', 0x20, 0}, {'!', '1', scShift}, {'?', 0xBF, scShift}, {'+', 0xBB, scShift},
  };
  for (const auto& entry : kPunctuation)
    if (entry.Char == c) {
      key = entry.Key;
      shift = entry.Shift;
      return true;
    }
  return false;
}

char32_t UpperCaseChar(char32_t c) {
  // QChar::toUpper leaves code points that have no upper case as they are.
  return QChar::toUpper(c);
}

char32_t AcceleratorChar(std::string_view caption, bool& upperChanged) {
  upperChanged = false;
  char32_t result = 0;
  std::size_t i = 0;
  // A doubled "&&" is a literal ampersand and is skipped, and a '&' at the very end marks nothing.
  // The scan goes on to the end, so the last mark wins: "&File &Edit" gives 'E'. upperChanged
  // tells that the marked character was lower case: "&file" gives 'F' and true.
  while (i + 1 < caption.size()) {
    if (caption[i] != '&') {
      ++i;
      continue;
    }
    if (caption[i + 1] == '&') {
      i += 2;
      continue;
    }
    std::size_t length = 1;
    result = DecodeAt(caption, i + 1, length);
    i += 1 + length;
  }
  if (result == 0) return 0;
  const char32_t upper = UpperCaseChar(result);
  upperChanged = upper != result;
  return upper;
}

bool IsAcceleratorKey(unsigned key, unsigned shift, std::string_view caption) {
  bool upperChanged = false;
  const char32_t accelerator = AcceleratorChar(caption, upperChanged);
  if (accelerator == 0) return false;
  // For a lower-case marked letter Shift is ignored, so Shift+F matches "&file" as well as F.
  // "&File" needs exactly no Shift, and "&!" needs key '1' with scShift.
  if (upperChanged) shift &= ~static_cast<unsigned>(scShift);
  unsigned acceleratorKey = 0, acceleratorShift = 0;
  return CharToKey(accelerator, acceleratorKey, acceleratorShift) && acceleratorKey == key &&
         acceleratorShift == shift;
}

bool IsAcceleratorChar(char32_t typed, std::string_view caption) {
  bool upperChanged = false;
  const char32_t accelerator = AcceleratorChar(caption, upperChanged);
  if (accelerator == 0) return false;
  const char32_t upper = UpperCaseChar(typed);
  // When the typed character is not the accelerator itself, the key that types it is compared
  // instead. Typing 'к' for "&Run": its upper case 'К' is not 'R', but it maps to key 'R' with no
  // shift, the key of 'R', so it matches.
  if (upper == accelerator) return true;
  unsigned typedKey = 0, typedShift = 0;
  return CharToKey(upper, typedKey, typedShift) && IsAcceleratorKey(typedKey, typedShift, caption);
}
