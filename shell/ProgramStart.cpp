// The program start: the run mode chosen by the command line, the splash window, the forms in their
// order, the docking layout, the message loop and the end.
#include "shell/ProgramStart.h"

#include <optional>
#include <string>
#include <utility>

#include "bars/BarManager.h"
#include "calculus/BoxCalcForm.h"
#include "calculus/CalcForm.h"
#include "calculus/CopyTableForm.h"
#include "calculus/FindForm.h"
#include "calculus/ModifyTableForm.h"
#include "calculus/ReplaceForm.h"
#include "calculus/ResearchForm.h"
#include "controls/DkDock.h"
#include "controls/StripBars.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "localization/ExtUnit.h"
#include "localization/SelectLang.h"
#include "localization/TransUnit.h"
#include "platform/CommonDialogs.h"
#include "platform/GuiApplication.h"
#include "platform/Menus.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"
#include "platform/WinApi.h"
#include "shell/GraphList.h"
#include "shell/Main.h"
#include "shell/PictForm.h"
#include "shell/ShowBmpSave.h"
#include "shell/StdProps.h"

TResearchForm* ResearchForm = nullptr;
TCalcForm* CalcForm = nullptr;
TModifyTableForm* ModifyTableForm = nullptr;
TFindForm* FindForm = nullptr;
TReplaceForm* ReplaceForm = nullptr;
TCopyTableForm* CopyTableForm = nullptr;
TBoxCalcForm* BoxCalcForm = nullptr;

namespace {

// The splash window: the picture drawn once, in a frameless window that stays above the others
// and never takes the activation.
class TSplashForm : public TForm {
 public:
  explicit TSplashForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetTag(TagNotTranslated);
    if (platform::LoadBuiltInPicture("StartBMP", FPicture)) {
      SetClientSize(FPicture.Width(), FPicture.Height());
      SetBounds((Screen->Width() - FPicture.Width()) / 2, (Screen->Height() - FPicture.Height()) / 2,
                FPicture.Width(), FPicture.Height());
    }
    OnPaint = [this](TObject*) { Canvas().Draw(0, 0, FPicture); };
  }

  bool HasPicture() const { return !FPicture.Empty(); }

 private:
  TBitmap FPicture;
};

TSplashForm* gSplash = nullptr;

// The hold on the settings file from the main window's close to the program's end. It lives as long as
// the process: the store it holds may be gone by the time the process's objects are destroyed.
std::optional<TRegistryUpdate>& SettingsHold() {
  static auto* hold = new std::optional<TRegistryUpdate>;
  return *hold;
}

constexpr const char* UnreadableSettingsText =
    "The settings file %s cannot be read. The program uses the default settings and does not save over "
    "that file: its settings come back once it can be read again.";
constexpr const char* UnwritableSettingsText =
    "The settings file %s cannot be written. The settings of this run are lost.";

// An error about the settings file, which it names.
void SettingsFileError(const char* text) {
  ExtMessageDlg(Format(TranslateString(text), {RegistryFileName()}), mtError, {mbOK}, 0);
}

// A settings file that exists but cannot be read keeps its settings: the program runs with the defaults
// and never writes over it. The person is told so once, at start, with the file's name.
void WarnOfUnreadableSettings() {
  if (!RegistryFileUnreadable()) return;
  HideSplashWindow();
  SettingsFileError(UnreadableSettingsText);
  RedisplaySplashWindow();
}

}  // namespace

bool IsLanguageSelectionMode(std::string_view arguments) {
  return arguments.substr(0, 15) == "/SelectLanguage";
}

void RegisterTranslationRows() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterComponentTranslation<TStripButton>([](TTranslator& translator, TStripButton& button) {
    button.SetCaption(translator.Translate(button.Caption()));
    button.SetHint(translator.TranslateHint(button.Hint()));
  });
  RegisterComponentTranslation<TBarManager>([](TTranslator& translator, TBarManager& manager) {
    TranslateBarManager(manager,
                        [&translator](const std::string& text) { return translator.Translate(text); });
  });
}

// ---------------------------------------------------------------------------------------------
// The splash window

void ShowSplashWindow() {
  if (gSplash) return;
  auto* splash = CreateForm<TSplashForm>(nullptr);
  // Without its picture there is nothing to show.
  if (!splash->HasPicture()) {
    splash->Free();
    return;
  }
  gSplash = splash;
  gSplash->Show();
  gSplash->Update();
  Application->ProcessMessages();
}

void HideSplashWindow() {
  if (gSplash) gSplash->Hide();
}

void RedisplaySplashWindow() {
  if (!gSplash) return;
  gSplash->Show();
  gSplash->Update();
}

void DestroySplashWindow() {
  if (!gSplash) return;
  TSplashForm* splash = gSplash;
  gSplash = nullptr;
  splash->Free();
}

bool SplashWindowShown() {
  return gSplash && gSplash->Visible();
}

// ---------------------------------------------------------------------------------------------
// The forms and the end

void CreateProgramForms() {
  Application->CreateForm(MainForm);
  Application->CreateForm(BitmapPropsForm);
  Application->CreateForm(ShowBitmapSaveForm);
  Application->CreateForm(ResearchForm);
  Application->CreateForm(CalcForm);
  Application->CreateForm(ModifyTableForm);
  Application->CreateForm(FindForm);
  Application->CreateForm(ReplaceForm);
  Application->CreateForm(CopyTableForm);
  Application->CreateForm(BoxCalcForm);
  ApplyLanguageAtStart();
  HideSplashWindow();
  MainForm->SetStatusText(0, TranslateString("Ready"));
  // A stored layout that places nothing (damaged, or from forms that no longer exist) gives way to
  // the default one.
  if (!RegistryKeyExists(kDockWorkspaceKey) || !LoadDkWorkspace(kDockKey)) MainForm->ApplyDefaultDockLayout();
  // The graph dialog comes last: nothing before needs it, and it is made with the language in place.
  Application->CreateForm(StdPropsForm);
}

void HoldSettingsUntilEnd(TRegistryUpdate hold) {
  SettingsHold().emplace(std::move(hold));
}

void EndProgram() {
  // The docked windows join what the main window's close stored, and the file is written once. Settings
  // that cannot be written (the folder or the file not writable, the disk full, a store larger than the
  // program reads) are lost with the run: the person is told so, with the file's name.
  TRegistryUpdate hold;
  SettingsHold().reset();
  if (DkDockManagerInitialized()) SaveDkWorkspace(kDockKey);
  if (!hold.End()) SettingsFileError(UnwritableSettingsText);
  FreeTranslator();
  DestroySplashWindow();
}

void RunAndEndProgram() {
  const TScopeExit holdEnds([]() noexcept { SettingsHold().reset(); });
  Application->Run();
  EndProgram();
}

int RunProgram(int argc, char** argv) {
  // Every file the program writes (documents, pictures, printed pages) may run into the file size
  // limit: such a write fails and is reported, and the other documents stay open.
  platform::IgnoreFileSizeSignal();
  SetCommandLineArgs(argc, argv);
  if (IsLanguageSelectionMode(GetCmdLineArgs())) {
    RunSelectLanguage();
    return 0;
  }
  EnsureGuiApplication();
  InitPopupMenus();
  RegisterTranslationRows();
  Application->SetTitle("Curvella");
  Application->SetHelpFile("Quadrel.chm");
  Application->SetTag(TagOwnTextsKept);
  if (ReadShowSplash()) ShowSplashWindow();
  try {
    InitTranslator();
  } catch (const EInOutError&) {
    DestroySplashWindow();
    return 0;
  }
  WarnOfUnreadableSettings();
  InitDkDockManager();
  BoxCalcSiteInfo() = [](TWinControl* site, TPoint mousePos, bool& canDock) {
    DkDockGetSiteInfo(site, mousePos, canDock);
  };
  CreateProgramForms();
  RunAndEndProgram();
  DoneApplication();
  return 0;
}
