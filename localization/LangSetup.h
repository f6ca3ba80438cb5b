// The language setup dialog and the main window's language menu, both over the "Languages" value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/CommonDialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The language setup dialog: the installed language files with English first, the chosen one in
// bold; files are added and removed, one is chosen, and OK stores the list as the "Languages" value in
// memory (the options write it at the end of the program) and applies the chosen language at once.
// The dialog is never translated, so that a user can always find the way back to a language they read.
class TLanguageForm : public TForm {
 public:
  explicit TLanguageForm(TComponent* owner);

  TListBox* LangListBox;
  // The stored paths, parallel by index to LangListBox (item 0 is "English").
  TListBox* HiddenListBox;
  TButton* OKButton;
  TButton* CancelButton;
  TButton* SelectButton;
  TButton* AddButton;
  TButton* DeleteButton;
  TStatusBar* FileNameBar;
  TOpenDialog* OpenDialog;

  // The index of the chosen language in the lists; 0 is English.
  int Selected = 0;

  // Both lists from the "Languages" value: "English", then each entry; Selected is the marked one.
  void FillLists();
  // Fills the lists, highlights English and updates the buttons and the path shown.
  void FormActivate(TObject* sender);
  // The chosen language is drawn bold, whatever is highlighted.
  void LangListBoxDrawItem(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state);
  // Delete is enabled unless English is highlighted; the status bar shows the highlighted path.
  void LangListBoxClick(TObject* sender);
  void LangListBoxMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // Chooses the item under the last mouse release (nothing below the last item).
  void LangListBoxDblClick(TObject* sender);
  // Chooses the highlighted language.
  void SelectButtonClick(TObject* sender);
  // Adds a file chosen in the open dialog at the end of the lists; the choice stays. A path holding
  // "?" or "!", which the stored value uses as marks, is refused with a message.
  void AddButtonClick(TObject* sender);
  // Removes the highlighted entry (never English); the choice follows its language, or falls back to
  // English when it was the removed one.
  void DeleteButtonClick(TObject* sender);
  // Stores the lists as the "Languages" value, closes with mrOk and applies the chosen language (which
  // refills the language menu).
  void OKButtonClick(TObject* sender);

 private:
  TPoint FMousePos;
  TShiftState FMouseShift{};
};

// The name a language file is shown by: the path trimmed, without its extension and its folder.
std::string LanguageDisplayName(std::string_view path);

// Whether a path can be an entry of the "Languages" value: "?" ends an entry and "!" marks one.
bool IsStorableLanguagePath(std::string_view path);

// The entries of the language menu from the "Languages" value: "English", the display name of each
// entry, "-" and "Setup..."; itemIndex is the entry of the chosen language (0: English).
std::vector<std::string> LanguageMenuEntries(int& itemIndex);

// Rebuilds the main window's language menu (through the translator services; nothing without them).
void FillLanguageMenu();
