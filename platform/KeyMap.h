// Inside the windowing layer: virtual-key codes of the toolkit's keys and back (platform only).
#pragma once

#include <string>

// The virtual key of a key event of the toolkit (its key code, whether it came from the keypad,
// its native scan code and text); 0 for keys without one.
int VirtualKeyOfEvent(int toolkitKey, bool keypad, unsigned nativeScanCode, const std::string& text);
// The toolkit's key code of a virtual key (0 when none).
int ToolkitKeyOfVirtualKey(int virtualKey);
// Whether the toolkit's key event of a virtual key carries the keypad modifier.
bool IsKeypadKey(int virtualKey);
// The scan code of a key on a standard keyboard (bits 16..23 of the key data).
unsigned ScanCodeOf(int virtualKey);
// Keys of the extended block (arrows, Insert, Delete, Home, End, Page Up/Down): bit 24 of the data.
bool IsExtendedKey(int virtualKey);
// The character a key types on a US keyboard, with or without Shift; empty for keys without one.
std::string KeyText(int virtualKey, bool shift);
