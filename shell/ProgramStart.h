// The program start: the run mode chosen by the command line.
#pragma once

#include <string_view>

// Whether the command-line arguments (the text after the program's path) ask for the language
// selection mode: their first 15 characters are exactly "/SelectLanguage", letter case included.
bool IsLanguageSelectionMode(std::string_view arguments);

// Adds the rows of the translation walk for the classes of the units above the translator: the strip
// buttons' captions and hints, and the bar manager's bar captions, menu captions and category names. The
// program start calls it before it translates any form.
void RegisterTranslationRows();

// The program: runs the mode the command line asks for and returns the process's exit code.
int RunProgram(int argc, char** argv);
