// The main window's services to the document layer and the tools, installed at start as one object.
#include "document/ShellServices.h"

namespace {
TShellServices* gShellServices = nullptr;
}  // namespace

TShellServices* ShellServices() {
  return gShellServices;
}

void SetShellServices(TShellServices* services) {
  gShellServices = services;
}

TRecentFileServices* RecentFileServices() {
  return gShellServices;
}

TStatusServices* StatusServices() {
  return gShellServices;
}

TGraphListServices* GraphListServices() {
  return gShellServices;
}

TSaveDialogServices* SaveDialogServices() {
  return gShellServices;
}
