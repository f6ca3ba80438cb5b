// The main window's services to the document layer and the tools, installed at start as one object;
// each caller includes and uses the one small interface it needs.
#pragma once

#include "document/GraphListServices.h"
#include "document/RecentFileServices.h"
#include "document/SaveDialogServices.h"
#include "document/StatusServices.h"

class TShellServices : public TRecentFileServices,
                       public TStatusServices,
                       public TGraphListServices,
                       public TSaveDialogServices {};

TShellServices* ShellServices();
// Installs the services (not owned), which RecentFileServices(), StatusServices(), GraphListServices()
// and SaveDialogServices() then answer; null removes them.
void SetShellServices(TShellServices* services);
