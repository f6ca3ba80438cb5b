// What undo and redo ask of the main window: its graph lists and its Undo and Redo actions; the main
// window implements it (ShellServices.h installs it).
#pragma once

#include <string>

class TGraph;

// The Edit menu's actions that the undo manager keeps up to date.
enum class TEditAction { Undo, Redo };

// Every service does nothing (no entry selected, no caption) unless the main window overrides it.
class TGraphListServices {
 public:
  virtual ~TGraphListServices() = default;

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
};

// The installed services; null without a main window (tests, tools), and callers then skip the call.
TGraphListServices* GraphListServices();
