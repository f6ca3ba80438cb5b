// Inside the windowing layer: scan codes and characters of virtual keys on a standard (US) keyboard.
#include "platform/KeyMap.h"

#include <array>

#include "platform/KeyCodes.h"

namespace {

// Scan codes of a standard keyboard, by virtual key.
struct TScan {
  // The virtual-key code that lookups compare against; each code appears at most once in the
  // table.
  unsigned Virtual;
  // The scan-code byte. Some differ only by the extended bit: VK_HOME and VK_NUMPAD7 both give
  // 0x47, and VK_DIVIDE and VK_OEM_2 both give 0x35. IsExtendedKey tells them apart.
  unsigned Code;
};
// Keys missing from the table, such as F13..F24, VK_LSHIFT or VK_PAUSE, have no scan code here, so
// ScanCodeOf returns 0 for them.
constexpr TScan kScanCodes[] = {
    {VK_ESCAPE, 0x01},    {'1', 0x02},           {'2', 0x03},         {'3', 0x04},         {'4', 0x05},
    {'5', 0x06},          {'6', 0x07},           {'7', 0x08},         {'8', 0x09},         {'9', 0x0A},
    {'0', 0x0B},          {VK_OEM_MINUS, 0x0C},  {VK_OEM_PLUS, 0x0D}, {VK_BACK, 0x0E},     {VK_TAB, 0x0F},
    {'Q', 0x10},          {'W', 0x11},           {'E', 0x12},         {'R', 0x13},         {'T', 0x14},
    {'Y', 0x15},          {'U', 0x16},           {'I', 0x17},         {'O', 0x18},         {'P', 0x19},
    {VK_OEM_4, 0x1A},     {VK_OEM_6, 0x1B},      {VK_RETURN, 0x1C},   {VK_CONTROL, 0x1D},  {'A', 0x1E},
    {'S', 0x1F},          {'D', 0x20},           {'F', 0x21},         {'G', 0x22},         {'H', 0x23},
    {'J', 0x24},          {'K', 0x25},           {'L', 0x26},         {VK_OEM_1, 0x27},    {VK_OEM_7, 0x28},
    {VK_OEM_3, 0x29},     {VK_SHIFT, 0x2A},      {VK_OEM_5, 0x2B},    {'Z', 0x2C},         {'X', 0x2D},
    {'C', 0x2E},          {'V', 0x2F},           {'B', 0x30},         {'N', 0x31},         {'M', 0x32},
    {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34}, {VK_OEM_2, 0x35},    {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38},
    {VK_SPACE, 0x39},     {VK_CAPITAL, 0x3A},    {VK_F1, 0x3B},       {VK_F2, 0x3C},       {VK_F3, 0x3D},
    {VK_F4, 0x3E},        {VK_F5, 0x3F},         {VK_F6, 0x40},       {VK_F7, 0x41},       {VK_F8, 0x42},
    {VK_F9, 0x43},        {VK_F10, 0x44},        {VK_NUMLOCK, 0x45},  {VK_SCROLL, 0x46},   {VK_NUMPAD7, 0x47},
    {VK_NUMPAD8, 0x48},   {VK_NUMPAD9, 0x49},    {VK_SUBTRACT, 0x4A}, {VK_NUMPAD4, 0x4B},  {VK_NUMPAD5, 0x4C},
    {VK_NUMPAD6, 0x4D},   {VK_ADD, 0x4E},        {VK_NUMPAD1, 0x4F},  {VK_NUMPAD2, 0x50},  {VK_NUMPAD3, 0x51},
    {VK_NUMPAD0, 0x52},   {VK_DECIMAL, 0x53},    {VK_F11, 0x57},      {VK_F12, 0x58},      {VK_HOME, 0x47},
    {VK_UP, 0x48},        {VK_PRIOR, 0x49},      {VK_LEFT, 0x4B},     {VK_RIGHT, 0x4D},    {VK_END, 0x4F},
    {VK_DOWN, 0x50},      {VK_NEXT, 0x51},       {VK_INSERT, 0x52},   {VK_DELETE, 0x53},   {VK_LWIN, 0x5B},
    {VK_RWIN, 0x5C},      {VK_APPS, 0x5D},       {VK_DIVIDE, 0x35},
};

// Characters of the US layout: without and with Shift.
struct TKeyChars {
  unsigned Virtual;
  // The character typed without Shift.
  char Plain;
  // The character typed with Shift held. It is the same as Plain for the control keys and for the
  // keypad keys.
  char Shifted;
};
// Letters are not listed here: KeyText derives them from the key code. The keypad digits and
// operators type the same character whether Shift is held or not.
constexpr TKeyChars kChars[] = {
    {'1', '1', '!'},          {'2', '2', '@'},
    {'3', '3', '#'},          {'4', '4', '$'},
    {'5', '5', '%'},          {'6', '6', '^'},
    {'7', '7', '&'},          {'8', '8', '*'},
    {'9', '9', '('},          {'0', '0', ')'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_4, '[', '{'},     {VK_OEM_6, ']', '}'},
    {VK_OEM_1, ';', ':'},     {VK_OEM_7, '\'', '"'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_5, '\\', '|'},
    {VK_OEM_COMMA, ',', '<'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},     {VK_SPACE, ' ', ' '},
    {VK_RETURN, '\r', '\r'},  {VK_TAB, '\t', '\t'},
    {VK_BACK, '\b', '\b'},    {VK_ESCAPE, '\x1b', '\x1b'},
    {VK_NUMPAD0, '0', '0'},   {VK_NUMPAD1, '1', '1'},
    {VK_NUMPAD2, '2', '2'},   {VK_NUMPAD3, '3', '3'},
    {VK_NUMPAD4, '4', '4'},   {VK_NUMPAD5, '5', '5'},
    {VK_NUMPAD6, '6', '6'},   {VK_NUMPAD7, '7', '7'},
    {VK_NUMPAD8, '8', '8'},   {VK_NUMPAD9, '9', '9'},
    {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

}  // namespace

// A linear search of kScanCodes. For example, VK_UP gives 0x48, the same code as VK_NUMPAD8.
// Callers also need IsExtendedKey to build key data that tells the two apart.
unsigned ScanCodeOf(unsigned virtualKey) {
  for (const TScan& entry : kScanCodes)
    if (entry.Virtual == virtualKey) return entry.Code;
  // Returned for every key the table lacks.
  return 0;
}

// The keys listed are the navigation keys whose scan codes repeat a keypad key's (Home 0x47 and
// Numpad 7 0x47, Delete 0x53 and Decimal 0x53), Divide, which repeats the slash key's 0x35, and
// the Windows and Apps keys.
bool IsExtendedKey(unsigned virtualKey) {
  switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
      return true;
    default:
      return false;
  }
}

std::string KeyText(unsigned virtualKey, bool shift) {
  // Letter key codes are their upper-case ASCII codes. Only the shift argument chooses the case:
  // 'K' (0x4B) without Shift gives "k". The keypad codes 0x60.. lie outside this range.
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return std::string(1, static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a'));
  // For example, VK_OEM_1 gives ":" with Shift and ";" without.
  for (const TKeyChars& entry : kChars)
    if (entry.Virtual == virtualKey) return std::string(1, shift ? entry.Shifted : entry.Plain);
  // Keys with no character, such as the arrows, F1 or the modifiers.
  return std::string();
}
