// What the document layer asks of the main window, which installs an implementation at start.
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
