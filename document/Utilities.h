// Small shared services: Esc poll, help, command line, settings keys, logarithmic bounds, animation,
// frozen painting, characters.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "formula/Extended.h"
#include "platform/Messages.h"

// Whether long computations poll for Esc; printing switches it off while it prints.
extern bool EscapeCheckEnabled;

// Removes every pending key message of the program's input queue without dispatching it and tells
// whether one of them was a press of Esc. The shell installs it at start.
using TEscapePollHook = std::function<bool()>;
// Installs the poll (an empty function removes it).
void SetEscapePollHook(TEscapePollHook hook);

// The Esc poll of long computations: false at once while EscapeCheckEnabled is false (pending keys
// stay queued) or when no poll is installed; otherwise the answer of the installed poll, which
// discards the other keys typed meanwhile.
bool EscapePressed();

// What help asks of the shell, which installs it at start: Open shows a topic of the help file (the
// contents for an empty topic) and raises an exception when the help cannot be shown; ShowError
// shows the window that explains what is missing.
struct THelpServices {
  std::function<void(const std::string& topic)> Open;
  std::function<void()> ShowError;
};
void SetHelpServices(THelpServices services);

// Opens a topic of the help file, or its contents for an empty topic. When that fails with an
// exception, the window that explains what is missing is shown instead; nothing reaches the caller.
// Without installed services nothing happens.
void ShowHelpTopic(const std::string& topic);

// The process's command line without the program's path (see ExtractCmdLineArgs).
std::string GetCmdLineArgs();
// A command line without its first item: a path in double quotes is removed with its closing quote
// and the one character after it, an unquoted one up to and including the first blank; a line that
// holds only the path gives an empty text.
std::string ExtractCmdLineArgs(std::string_view commandLine);

// True when the key exists in the user's settings store (a path from the root).
bool RegistryKeyExists(const std::string& key);

// True when base <= 0 or base raised to bound would exceed 1E100.
bool IsLogBoundTooLarge(Extended bound, Extended base);

// The minimize and restore animation of windows. The desktop offers no such switch to a program, so
// this is the program's own setting: off at start, and what was last set.
bool GetMinMaxAnimation();
void SetMinMaxAnimation(bool on);

// Freezes the painting of a window and the windows inside it around a bulk change; 0 unlocks and
// what waited is painted. One window is locked at a time: true when this call took the lock (or
// unlocked), false when another window holds it. A caller unlocks only a lock it took, so that a
// lock held around it stays.
bool LockUpdates(HWND window);
// The window locked by the last LockUpdates that took the lock; 0 after unlocking.
HWND LockedUpdatesWindow();
// LockUpdates for a scope: locks the window when no other is locked, and unlocks what it locked at
// Unlock or at its end.
class TUpdatesLock {
 public:
  explicit TUpdatesLock(HWND window) : FLocked(window != 0 && LockUpdates(window)) {}
  ~TUpdatesLock() { Unlock(); }
  TUpdatesLock(const TUpdatesLock&) = delete;
  TUpdatesLock& operator=(const TUpdatesLock&) = delete;
  void Unlock() {
    if (FLocked) LockUpdates(0);
    FLocked = false;
  }

 private:
  bool FLocked;
};

// Replaces every occurrence of one character by another, in place.
void ReplaceChar(std::string& text, char from, char to);
