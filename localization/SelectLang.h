// The language selection mode of the program: a small window that lists the language files of a
// folder and stores the choice as the "Languages" value, without the main window.
#pragma once

#include <string>
#include <string_view>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The window of the selection mode: "English" and the language files of the folder; OK stores the
// highlighted one as the chosen language and ends the mode.
class TSelLanguageForm : public TForm {
 public:
  explicit TSelLanguageForm(TComponent* owner);

  TLabel* Label1;
  TListBox* LanguageListBox;
  TButton* OKButton;

  // The "Languages" value offered: one entry per file listed, none marked.
  std::string SelectLanguageList;

  // Highlights English.
  void FormActivate(TObject* sender);
  void LanguageListBoxDblClick(TObject* sender);
  // Hides the window, stores the choice and closes the window, which ends the mode.
  void OKButtonClick(TObject* sender);
  // Marks the highlighted entry of SelectLanguageList (none for English) and writes the value to the
  // settings store (section "Common" of the options key, value "Languages").
  void WriteLanguageChoice();
};

// Lists the language files of the folder named by the command-line arguments: the text after the
// first 15 characters ("/SelectLanguage"), trimmed; a relative folder is taken from the current one.
// The files "*.cvl" (any letter case of the extension) are sorted without regard to case; each becomes
// an entry of SelectLanguageList and an item named by the file name up to its first ".". Files whose
// path holds "?" or "!", which the stored value uses as marks, are left out with a message.
void FillSelectLanguageList(TSelLanguageForm& form, std::string_view arguments);

// Runs the selection mode: the application titled "Select Language", the window as its main form,
// filled from the process's command-line arguments, and the message loop until the window closes.
void RunSelectLanguage();
