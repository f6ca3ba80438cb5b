// Fuzz target of the toolbar layout reader, fed through the settings store's file. Beyond not failing,
// a load keeps within the limits of the store: no more bars or links than it allows, and the main
// menu bar stays visible.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarLayoutStore.h"
#include "bars/BarManager.h"
#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

namespace {

// Runs once per process, through the static in the entry point. It selects Qt's offscreen platform
// and points the config directory at a per-process temp folder named by the pid, so parallel
// fuzzing processes do not write the same settings file. InitBars is called only after both
// variables are set.
bool Prepare() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto folder = std::filesystem::temp_directory_path() / ("curvella-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("CURVELLA_CONFIG_DIR", folder.c_str(), 1);
  InitBars();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = Prepare();
  (void)prepared;
  // Each input replaces the whole settings file, and the store is reset right after, before any
  // bar reads it.
  platform::WriteFileAtomically(RegistryFileName(),
                                std::string_view(reinterpret_cast<const char*>(data), size));
  ResetRegistryStore();

  // A fixed form is built on every run. The main menu bar holds FileMenu, which holds Open, and a
  // Tools bar links Open a second time. These names match the item names that the seed layout
  // refers to.
  auto* form = new TForm(Application);
  form->SetName("MainForm");
  auto* manager = new TBarManager(form);
  manager->SetName("BarManager");
  manager->SetStyle(bmsEnhanced);
  auto* open = new TBarButton(form);
  open->SetName("Open");
  auto* file = new TBarSubItem(form);
  file->SetName("FileMenu");
  file->ItemLinks().AddItem(open);
  TBar* menu = manager->Bars().Add();
  menu->SetCaption("Main Menu");
  menu->SetIsMainMenu(true);
  menu->ItemLinks().AddItem(file);
  menu->SetVisible(true);
  TBar* tools = manager->Bars().Add();
  tools->SetCaption("Tools");
  tools->ItemLinks().AddItem(open);
  tools->SetVisible(true);
  form->AfterConstruction();

  manager->LoadFromRegistry("\\Software\\Curvella\\Toolbars");

  // The two bars created above, plus at most kMaxBars taken from the stored layout.
  if (manager->Bars().Count() > 2 + TBarLayoutStore::kMaxBars) std::abort();
  for (int i = 0; i < manager->Bars().Count(); ++i) {
    const TBar* bar = manager->Bars().Items(i);
    if (bar->ItemLinks().Count() > TBarLayoutStore::kMaxLinks) std::abort();
    // A loaded bar may not have a negative row or docked left, nor a docking style past dsBottom.
    if (bar->Row() < 0 || bar->DockedLeft() < 0 || bar->DockingStyle() > dsBottom) std::abort();
  }
  if (!menu->Visible()) std::abort();
  form->Free();
  return 0;
}
