// What long computations and failed writes show in the main window: the status bar, the hourglass, a
// repaint at once and warnings; the main window implements it (ShellServices.h installs it).
#pragma once

#include <string>

// Every service does nothing unless the main window overrides it.
class TStatusServices {
 public:
  virtual ~TStatusServices() = default;

  // The two text items of the status bar: the progress text and the Esc hint.
  virtual void SetStatusText1(const std::string& text) { (void)text; }
  virtual void SetStatusText2(const std::string& text) { (void)text; }
  // Sets the second status text to the empty text.
  virtual void ClearStatusPanel2() {}
  // Repaints the pending invalid regions of the main window at once.
  virtual void Update() {}
  // The program-wide cursor: the hourglass while true, the default cursor otherwise.
  virtual void SetHourglassCursor(bool on) { (void)on; }
  // Shows the (untranslated) text in the program's message dialog as a warning with one OK button and
  // help context 0; the dialog translates it.
  virtual void ShowWarning(const std::string& text) { (void)text; }
};

// The installed services; null without a main window (tests, tools), and callers then skip the call.
TStatusServices* StatusServices();
