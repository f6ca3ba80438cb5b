// What saving a document under a new name asks of the main window: its save dialog; the main window
// implements it (ShellServices.h installs it).
#pragma once

#include <string>

class TSaveDialogServices {
 public:
  virtual ~TSaveDialogServices() = default;

  // Runs the save dialog with the file name preset; true, with the chosen name, when it was accepted.
  // Without an override no dialog runs and nothing is saved.
  virtual bool ExecuteSaveDialog(std::string& fileName) {
    (void)fileName;
    return false;
  }
};

// The installed dialog; null without a main window (tests, tools), and a document then has no name to
// save under.
TSaveDialogServices* SaveDialogServices();
