// Documents and web addresses opened with the desktop's programs: the desktop picks the program by
// the address, and nothing passes through a command line.
#pragma once

#include <functional>
#include <string>

// Opens an address of the web ("http:" or "https:") in the desktop's browser; false for any other
// address or when the desktop could not open it.
bool OpenWebAddress(const std::string& address);

// Opens an existing local file with the desktop's program for its type; false when the file does
// not exist or the desktop could not open it.
bool OpenLocalFile(const std::string& path);

// Replaces the desktop by a hook (tests): it gets each address as a URL ("https://...",
// "file:///...") and answers whether it was opened. An empty hook restores the desktop.
using TDesktopOpenHook = std::function<bool(const std::string& url)>;
void SetDesktopOpenHook(TDesktopOpenHook hook);
