// The program start: the run mode chosen by the command line.
#include "shell/ProgramStart.h"

#include <cstdio>
#include <string>

#include "bars/BarManager.h"
#include "controls/StripBars.h"
#include "document/Utilities.h"
#include "localization/SelectLang.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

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

int RunProgram(int argc, char** argv) {
  SetCommandLineArgs(argc, argv);
  if (IsLanguageSelectionMode(GetCmdLineArgs())) {
    RunSelectLanguage();
    return 0;
  }
  // The main window is not part of this build yet.
  std::fputs(
      "curvella: this build runs only the language selection: curvella /SelectLanguage <folder of language "
      "files>\n",
      stderr);
  return 2;
}
