// What reading and writing the options and saving a document ask of the main window's recent-files
// list; the main window implements it (ShellServices.h installs it).
#pragma once

#include <string>

// Every service does nothing (an empty list) unless the main window overrides it.
class TRecentFileServices {
 public:
  virtual ~TRecentFileServices() = default;

  // The recent-files list of the main window, most recent first, and the most entries it keeps.
  virtual int RecentFileCount() const { return 0; }
  virtual int MaxRecentFileCount() const { return 0; }
  virtual std::string RecentFile(int index) const {
    (void)index;
    return {};
  }
  virtual void AppendRecentFile(const std::string& fileName) { (void)fileName; }
  // Puts the file name at the top of the list (an entry with the same name moves there).
  virtual void AddRecentFile(const std::string& fileName) { (void)fileName; }
  // Shows the menu entry that stands for an empty recent-files list when the list is empty and hides
  // it otherwise.
  virtual void UpdateRecentFilesItem() {}
};

// The installed list; null without a main window (tests, tools), and callers then skip the call.
TRecentFileServices* RecentFileServices();
