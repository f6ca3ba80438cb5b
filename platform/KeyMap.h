// Inside the windowing layer: scan codes and characters of virtual keys on a standard (US) keyboard
// (platform only).
#pragma once

#include <string>

// The scan code of a key on a standard keyboard (bits 16..23 of the key data); 0 when unknown.
unsigned ScanCodeOf(unsigned virtualKey);
// Keys of the extended block (arrows, Insert, Delete, Home, End, Page Up/Down): bit 24 of the data.
bool IsExtendedKey(unsigned virtualKey);
// The character a key types on a US keyboard, with or without Shift; empty for keys without one.
std::string KeyText(unsigned virtualKey, bool shift);
