// How a long computation shows its progress and learns that the user wants it to stop.
#pragma once

#include <string>

// The numeric loops of the graphs and of the calculus tools call it, so that they stay free of
// windows and translation; the document and the tools' dialogs supply the real one, tests a recording
// one. Every call does nothing by default.
class TCalcProgress {
 public:
  virtual ~TCalcProgress() = default;
  // Before the loop and after it: the hourglass cursor on and off (a graph's computation also shows its
  // progress text and the Esc hint, and then "Ready").
  virtual void Begin() {}
  virtual void End() {}
  // The loop has reached the percentage (0..100); the windows are repainted.
  virtual void Progress(int percent) { (void)percent; }
  // True when the user pressed Esc since the last call.
  virtual bool EscapePressed() { return false; }
  // Repaints the windows without a new percentage.
  virtual void Update() {}
  // Shows the (untranslated) text as a warning ("Not enough memory").
  virtual void Warning(const std::string& text) { (void)text; }
};
