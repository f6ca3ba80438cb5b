// Small shared services: Esc poll, command line, settings keys, logarithmic bounds, animation, frozen
// painting, characters.
#include "document/Utilities.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Registry.h"
#include "platform/SysUtils.h"
#include "platform/WinApi.h"

// Read on every EscapePressed call. While it is false the poll is never run, so keys typed
// meanwhile stay queued.
bool EscapeCheckEnabled = true;

namespace {
bool gMinMaxAnimation = false;
// Set only when LockWindowUpdate succeeds; LockUpdates(0) stores 0 here after a successful unlock.
HWND gLockedUpdates = 0;
TEscapePollHook gEscapePollHook;
THelpServices gHelpServices;
}  // namespace

void SetHelpServices(THelpServices services) {
  gHelpServices = std::move(services);
}

void ShowHelpTopic(const std::string& topic) {
  if (!gHelpServices.Open) return;
  // An exception from Open skips the return and falls through to ShowError. An exception from
  // ShowError is swallowed too.
  try {
    gHelpServices.Open(topic);
    return;
  } catch (const std::exception&) {
  }
  try {
    if (gHelpServices.ShowError) gHelpServices.ShowError();
  } catch (const std::exception&) {
  }
}

void SetEscapePollHook(TEscapePollHook hook) {
  gEscapePollHook = std::move(hook);
}

bool EscapePressed() {
  if (!EscapeCheckEnabled || !gEscapePollHook) return false;
  return gEscapePollHook();
}

std::string GetCmdLineArgs() {
  return ExtractCmdLineArgs(CmdLine());
}

std::string ExtractCmdLineArgs(std::string_view commandLine) {
  std::size_t start;
  // Example: for "\"a b\" -x" the closing quote is at 4 and start is 6, giving "-x". For "prog -x"
  // the blank is at 4 and start is 5, giving "-x". For "\"prog\"" start is 7, past the size of 6,
  // giving an empty text.
  if (!commandLine.empty() && commandLine.front() == '"') {
    const std::size_t closing = commandLine.find('"', 1);
    if (closing == std::string_view::npos) return std::string();
    start = closing + 2;
  } else {
    const std::size_t blank = commandLine.find(' ');
    if (blank == std::string_view::npos) return std::string();
    start = blank + 1;
  }
  return start >= commandLine.size() ? std::string() : std::string(commandLine.substr(start));
}

bool RegistryKeyExists(const std::string& key) {
  TRegistry registry;
  // Prefixes a backslash so the lookup starts at the root. An empty key is passed unchanged.
  return registry.KeyExists(key.empty() || key.front() == '\\' ? key : "\\" + key);
}

bool IsLogBoundTooLarge(Extended bound, Extended base) {
  if (base <= 0) return true;
  // Compares logarithms instead of raising base to bound, which could overflow. Example: base 10,
  // bound 101 gives 101 > 100, so true.
  return std::log10(base) * bound > std::log10(1E100L);
}

bool GetMinMaxAnimation() {
  return gMinMaxAnimation;
}

void SetMinMaxAnimation(bool on) {
  gMinMaxAnimation = on;
}

bool LockUpdates(HWND window) {
  // On failure gLockedUpdates keeps the window that holds the lock.
  if (!LockWindowUpdate(window)) return false;
  gLockedUpdates = window;
  return true;
}

HWND LockedUpdatesWindow() {
  return gLockedUpdates;
}

void ReplaceChar(std::string& text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
}
