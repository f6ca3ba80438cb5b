// Where the program's bars show their items, for the end-to-end tests that click them: it starts as
// the program does (same arguments, same display, a configuration folder of its own), waits until the
// main window has its maximized size and its bars have stopped moving, prints the places and ends.
//
//   curvella_e2e_layout_probe [document...]
//
// Lines, in client coordinates of the main window for the bars and of the menu window (its top-left
// corner, frame included) for menu entries:
//
//   bar <bar> <item> <left> <top> <right> <bottom>        an item shown on a toolbar
//   menu <menu> <left> <top> <right> <bottom>              a menu of the menu bar
//   entry <menu> <item> <kind> <left> <top> <right> <bottom>  an entry of that menu ("-" for an item
//                                                            without a name); kind "sub" opens a menu
//                                                            of its own, "item" does not
//
// The exit status is 1 when the window did not settle within 60 s.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "controls/DkDock.h"
#include "localization/TransUnit.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "shell/Main.h"
#include "shell/ProgramStart.h"

namespace {

std::string Rect(const TRect& rect) {
  return std::to_string(rect.Left) + " " + std::to_string(rect.Top) + " " + std::to_string(rect.Right) + " " +
         std::to_string(rect.Bottom);
}

// A rectangle of a control's client area in client coordinates of another window.
TRect Mapped(TWinControl* from, const TRect& rect, TWinControl* to) {
  const TPoint topLeft = to->ScreenToClient(from->ClientToScreen(Point(rect.Left, rect.Top)));
  return TRect{topLeft.X, topLeft.Y, topLeft.X + rect.Width(), topLeft.Y + rect.Height()};
}

// The toolbars' lines (every bar but the menu bar and the status bar).
std::vector<std::string> BarLines() {
  std::vector<std::string> lines;
  TBars& bars = MainForm->BarManager->Bars();
  for (int i = 0; i < bars.Count(); ++i) {
    TBar* bar = bars.Items(i);
    TBarControl* control = bar->Control();
    if (!bar->Visible() || !control || bar->IsMainMenu() || bar->Hidden()) continue;
    TBarItemLinks& links = bar->ItemLinks();
    for (int k = 0; k < links.CanVisibleItemCount(); ++k) {
      TBarItemLink* link = links.CanVisibleItems(k);
      if (!link->Control()) continue;
      lines.push_back("bar " + bar->Caption() + " " + link->Item()->Name() + " " +
                      Rect(Mapped(control, link->ItemRect(), MainForm)));
    }
  }
  return lines;
}

// The menu bar's menus and the entries of each, the menu opened and closed again for its layout.
std::vector<std::string> MenuLines() {
  std::vector<std::string> lines;
  TBars& bars = MainForm->BarManager->Bars();
  for (int i = 0; i < bars.Count(); ++i) {
    TBar* bar = bars.Items(i);
    if (!bar->IsMainMenu() || !bar->Control()) continue;
    TBarItemLinks& links = bar->ItemLinks();
    for (int k = 0; k < links.CanVisibleItemCount(); ++k) {
      TBarItemLink* link = links.CanVisibleItems(k);
      auto* opener = dynamic_cast<TBarSubItemControl*>(link->Control());
      if (!opener) continue;
      const std::string name = link->Item()->Name();
      lines.push_back("menu " + name + " " + Rect(Mapped(bar->Control(), link->ItemRect(), MainForm)));
      opener->OpenSubMenu(false);
      TBarSubMenuControl* menu = opener->SubMenuControl();
      if (!menu) continue;
      menu->AbortAnimation();
      Application->ProcessMessages();
      menu = opener->SubMenuControl();
      if (!menu || !menu->ItemLinks()) continue;
      const TBarItemLinks& entries = *menu->ItemLinks();
      for (int e = 0; e < entries.CanVisibleItemCount(); ++e) {
        TBarItemLink* entry = entries.CanVisibleItems(e);
        if (!entry->Control()) continue;
        const bool sub = dynamic_cast<TBarSubItemControl*>(entry->Control()) != nullptr;
        const TRect rect = entry->ItemRect();
        const TPoint client = menu->ClientToScreen(Point(0, 0));
        const int dx = client.X - menu->Left();
        const int dy = client.Y - menu->Top();
        const std::string entryName = entry->Item()->Name().empty() ? "-" : entry->Item()->Name();
        lines.push_back("entry " + name + " " + entryName + (sub ? " sub " : " item ") +
                        Rect(TRect{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy}));
      }
      opener->CloseSubMenu();
      Application->ProcessMessages();
    }
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  SetCommandLineArgs(argc, argv);
  EnsureGuiApplication();
  RegisterTranslationRows();
  Application->SetTitle("Curvella");
  InitTranslator();
  InitDkDockManager();
  CreateProgramForms();
  int status = 1;
  std::vector<std::string> last;
  int same = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto* timer = new TTimer(Application);
  timer->SetInterval(100);
  timer->OnTimer = [&](TObject*) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "the main window did not settle\n");
      timer->SetEnabled(false);
      Application->Terminate();
      return;
    }
    // The window first shows at its centred size of 620 x 400, then maximized: its final size covers
    // the screen's work area.
    if (!MainForm || !MainForm->Visible() || !Screen) return;
    const TRect work = Screen->WorkAreaRect();
    if (MainForm->Width() < work.Width() || MainForm->Height() < work.Height()) return;
    std::vector<std::string> lines = BarLines();
    lines.push_back("client " + std::to_string(MainForm->ClientWidth()) + " " +
                    std::to_string(MainForm->ClientHeight()));
    same = lines == last ? same + 1 : 0;
    last = lines;
    // Half a second without a change.
    if (same < 5) return;
    timer->SetEnabled(false);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    for (const std::string& line : MenuLines()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    status = 0;
    Application->Terminate();
  };
  Application->Run();
  FreeTranslator();
  return status;
}
