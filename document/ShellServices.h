// What the document layer asks of the main window, which installs an implementation at start.
#pragma once

#include <string>

class TGraph;

// The Edit menu's actions that the undo manager keeps up to date.
enum class TEditAction { Undo, Redo };

// The main window's services. Without an installed shell (tests, tools) ShellServices() is null and
// callers skip the call.
class TShellServices {
 public:
  virtual ~TShellServices() = default;

  // Every service does nothing (an empty list, no answer) unless the shell overrides it.

  // The recent-files list of the main window, most recent first, and the most entries it keeps.
  virtual int RecentFileCount() const { return 0; }
  virtual int MaxRecentFileCount() const { return 0; }
  virtual std::string RecentFile(int index) const {
    (void)index;
    return {};
  }
  virtual void AppendRecentFile(const std::string& fileName) { (void)fileName; }
  virtual void ClearRecentFiles() {}
  // Shows the menu entry that stands for an empty recent-files list when the list is empty and hides
  // it otherwise.
  virtual void UpdateRecentFilesItem() {}

  // What long computations ask of the main window.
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

  // What undo and redo ask of the main window.
  // The graph selector and the Graph List window, one entry per graph of the active document in list
  // order. The index of the selected entry (-1 for none); adding, inserting and deleting entries
  // leave it as it is, and the caller selects afterwards.
  virtual int GraphListIndex() const { return -1; }
  virtual void SetGraphListItemIndex(int index) { (void)index; }
  virtual void AddGraphListItem(TGraph* graph) { (void)graph; }
  virtual void InsertGraphListItem(int index, TGraph* graph) { (void)index, (void)graph; }
  // Renews the text and style sample of the entry.
  virtual void SetGraphListItem(int index, TGraph* graph) { (void)index, (void)graph; }
  virtual void DeleteGraphListItem(int index) { (void)index; }
  // Repaints the Graph List window at once.
  virtual void UpdateGraphList() {}
  // The Undo and Redo actions: whether they can be run, and their (translated) captions.
  virtual void SetActionEnabled(TEditAction action, bool enabled) { (void)action, (void)enabled; }
  virtual std::string ActionCaption(TEditAction action) const {
    (void)action;
    return {};
  }
  virtual void SetActionCaption(TEditAction action, const std::string& caption) {
    (void)action, (void)caption;
  }

  // What saving a document asks of the main window.
  // Runs the save dialog with the file name preset; true, with the chosen name, when it was accepted.
  virtual bool ExecuteSaveDialog(std::string& fileName) {
    (void)fileName;
    return false;
  }
  // Puts the file name at the top of the recent-files list (an entry with the same name moves there).
  virtual void AddRecentFile(const std::string& fileName) { (void)fileName; }
};

TShellServices* ShellServices();
// Installs the services (not owned); null removes them.
void SetShellServices(TShellServices* services);
