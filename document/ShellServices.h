// What the document layer asks of the main window, which installs an implementation at start.
#pragma once

#include <string>

// The main window's services. Without an installed shell (tests, tools) ShellServices() is null and
// callers skip the call.
class TShellServices {
 public:
  virtual ~TShellServices() = default;

  // The recent-files list of the main window, most recent first.
  virtual int RecentFileCount() const = 0;
  virtual std::string RecentFile(int index) const = 0;
  virtual void AppendRecentFile(const std::string& fileName) = 0;
  virtual void ClearRecentFiles() = 0;
  // Shows the menu entry that stands for an empty recent-files list when the list is empty and hides
  // it otherwise.
  virtual void UpdateRecentFilesItem() = 0;
};

TShellServices* ShellServices();
// Installs the services (not owned); null removes them.
void SetShellServices(TShellServices* services);
