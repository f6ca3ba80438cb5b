// What the calculus tools ask of the main window, the progress of their long computations, and the
// helpers their dialogs share around graphs, formula lists and report files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/CalcProgress.h"
#include "document/Records.h"

class TGraphManager;

// A document holds at most this many graphs.
constexpr int MaxGraphCount = 30;

// The main window's services for the tools; the shell installs its implementation at start. Every
// service does nothing (no document, no window) unless the shell overrides it. The repaint of the
// main window, the cursor and warnings come through the document layer's StatusServices(), the
// current graph through its GraphListServices().
class TToolServices {
 public:
  virtual ~TToolServices() = default;

  // The document of the active document window; null when no document window is open or the active
  // one is closing.
  virtual TGraphManager* ActiveManager() { return nullptr; }
  // The number of open document windows.
  virtual int MDIChildCount() const { return 0; }
  // The Add Graph road: at the graph limit it warns "Number of graphs cannot be more than %s" and
  // adds nothing; otherwise the graph properties dialog opens as "Add Graph" on the record and, unless
  // the user cancels, the active document gains the graph (listed, undoable, computed, painted).
  virtual void AddGraph(TGraphRecord& record) { (void)record; }
  // Clears the paint-once flag of the active document window.
  virtual void ClearPaintOnce() {}
  // The caption of the active document window; empty without one.
  virtual std::string ActiveChildCaption() const { return {}; }
};

TToolServices* ToolServices();
// Installs the services (not owned); null removes them.
void SetToolServices(TToolServices* services);

// The active document through the installed services; null without services or document.
TGraphManager* ActiveToolManager();
// The index of the main window's current graph in the active document, -1 for none.
int CurrentGraphIndex();

// The progress of the program: the hourglass and the repaint through the shell services, Esc through
// the keyboard poll of long computations (which printing switches off).
class TMainWindowProgress : public TCalcProgress {
 public:
  void Begin() override;
  void End() override;
  void Progress(int percent) override;
  bool EscapePressed() override;
};

// A new graph record of a tool: all zero with empty texts and unused table rows, the style of new
// graphs of the settings, the kind, and the kind's defaults of the settings.
TGraphRecord MakeToolGraphRecord(int kind, const TDocPropsRecord& settings);

// True when the active document already holds MaxGraphCount graphs; the tool then passes a blank
// record to AddGraph, which reports the limit, and keeps its dialog.
bool GraphLimitReached();
// Passes the record to AddGraph and tells whether the active document gained a graph; false when the
// user cancelled (the tool's dialog then shows itself again) or there is no document.
bool AddGraphAndCheck(TGraphRecord& record);

// The formulas of the non-empty y=f(x) graphs of the document, in list order; none without a
// document.
std::vector<std::string> FunctionFormulas(const TGraphManager* manager);
// The descriptions of the document's graphs in list order (the tools' graph lists).
std::vector<std::string> GraphDescriptions(const TGraphManager* manager);
// The indices of the document's table graphs in list order (the regression and export lists).
std::vector<int> TableGraphIndices(const TGraphManager* manager);
// The entry such a list selects: the current graph's place among the table graphs when it is one,
// else the first.
int CurrentTableEntry(const TGraphManager* manager, int currentIndex);

// The text lines, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
// The texts, each padded with blanks on the right to its width in characters and never cut (the
// report columns).
std::string PadColumns(const std::vector<std::string>& texts, const std::vector<int>& widths);

inline constexpr const char* FileWriteErrorText = "File write error";

// Writes a report or table text to the file atomically: the file is the complete text, or as it was.
// A failure warns "File write error" through the shell services and returns false.
bool WriteToolTextFile(const std::string& fileName, const std::string& text);

inline constexpr const char* CopyErrorText = "Copy error";

// Puts the text on the clipboard in place of what was there and checks that the clipboard took it. A
// failure warns "Copy error" through the shell services and returns false.
bool CopyTextToClipboard(const std::string& text);
// Replaces how the text reaches the clipboard (true when it took it); an empty function restores the
// system clipboard. Tests use it to make the clipboard refuse.
using TClipboardTextWriter = std::function<bool(const std::string& text)>;
void SetClipboardTextWriter(TClipboardTextWriter writer);
