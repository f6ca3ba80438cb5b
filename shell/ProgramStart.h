// The program start: the run mode chosen by the command line, the splash window, the long-lived
// forms in their order, the docking layout, the message loop and the end.
#pragma once

#include <string_view>

class TBoxCalcForm;
class TCalcForm;
class TCopyTableForm;
class TFindForm;
class TModifyTableForm;
class TRegistryUpdate;
class TReplaceForm;
class TResearchForm;
class TStdPropsForm;

// The forms the program start creates, owned by the application (null before and after).
extern TResearchForm* ResearchForm;
extern TCalcForm* CalcForm;
extern TModifyTableForm* ModifyTableForm;
extern TFindForm* FindForm;
extern TReplaceForm* ReplaceForm;
extern TCopyTableForm* CopyTableForm;
extern TBoxCalcForm* BoxCalcForm;

// The settings key of the docking workspace, and its subkey whose existence means that a layout is
// stored.
constexpr const char* kDockKey = "\\Software\\Curvella\\Dock";
constexpr const char* kDockWorkspaceKey = "\\Software\\Curvella\\Dock\\Workspace";

// Whether the command-line arguments (the text after the program's path) ask for the language
// selection mode: their first 15 characters are exactly "/SelectLanguage", letter case included.
bool IsLanguageSelectionMode(std::string_view arguments);

// Adds the rows of the translation walk for the classes of the units above the translator: the strip
// buttons' captions and hints, and the bar manager's bar captions, menu captions and category names. The
// program start calls it before it translates any form.
void RegisterTranslationRows();

// The splash window: the program's picture in a window without a frame, centred on the screen, shown
// while the forms are made. Hiding or destroying it does nothing when there is none.
void ShowSplashWindow();
void HideSplashWindow();
void RedisplaySplashWindow();
void DestroySplashWindow();
bool SplashWindowShown();

// Creates the main window and the tool forms in their order, translates them, places the dock
// layout and creates the graph dialog: everything the program start does before the message loop.
void CreateProgramForms();
// Keeps the hold the main window's close put on the settings file until the program's end (EndProgram),
// or until an exception leaves the message loop or the end (RunAndEndProgram): either way what was
// stored is written.
void HoldSettingsUntilEnd(TRegistryUpdate hold);
// What the program start does after the message loop: the docking layout is stored, the settings file
// written once for everything the end stored since the main window closed (a file that cannot be
// written is said so in a message naming it), the translator freed, the splash window destroyed.
void EndProgram();
// The message loop, then the end (EndProgram).
void RunAndEndProgram();

// The program: runs the mode the command line asks for and returns the process's exit code.
int RunProgram(int argc, char** argv);
