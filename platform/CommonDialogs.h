// The common dialogs: open and save a file, pick a colour, pick a font.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"

// A small set of enumeration values (the options of the dialogs).
template <typename E>
class TOptionSet {
 public:
  constexpr TOptionSet() = default;
  constexpr TOptionSet(std::initializer_list<E> items) {
    for (E item : items) Include(item);
  }
  constexpr bool Contains(E item) const { return (FBits & Bit(item)) != 0; }
  constexpr void Include(E item) { FBits |= Bit(item); }
  constexpr void Exclude(E item) { FBits &= ~Bit(item); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool operator==(const TOptionSet&) const = default;

 private:
  static constexpr unsigned Bit(E item) { return 1u << static_cast<unsigned>(item); }
  unsigned FBits = 0;
};

// File dialog options. The read-only box is never shown and every dialog can be resized, so
// ofHideReadOnly and ofEnableSizing change nothing; they are kept so that settings read as written.
enum TOpenOption { ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing };
using TOpenOptions = TOptionSet<TOpenOption>;

// Font dialog options: fdTrueTypeOnly offers scalable fonts only. The dialog always offers the
// underline and strike-out effects and only fonts that exist, so fdEffects and fdForceFontExist
// change nothing.
enum TFontDialogOption { fdEffects, fdTrueTypeOnly, fdForceFontExist };
using TFontDialogOptions = TOptionSet<TFontDialogOption>;

// One entry of a file filter: the description the list shows and the masks it stands for.
struct TFileFilter {
  std::string Description;
  std::vector<std::string> Masks;

  friend bool operator==(const TFileFilter&, const TFileFilter&) = default;
};

// Splits a filter "Text files (*.txt)|*.txt;*.csv|All files (*.*)|*.*" into its entries: the parts
// alternate between description and masks, masks are separated by ';' and trimmed. A description
// without masks after it is dropped.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter);

// The entry as the file dialog takes it: the description, then the masks in parentheses, each mask
// matching without regard to case ("*.cvg" also lists "X.CVG") and "*.*" matching every file.
std::string FileFilterToQt(const TFileFilter& filter);

// The file name with ".ext" appended when its last component has no extension. A name that ends with
// a dot asks for no extension: the dot is removed and nothing appended. An empty default extension
// changes nothing; a leading dot in it is ignored.
std::string AddDefaultExtension(const std::string& fileName, const std::string& defaultExt);

// What a chosen file still needs before the dialog may close.
enum TFileCheck {
  fcAccept,        // take it
  fcPathNotFound,  // its folder does not exist (ofPathMustExist or ofFileMustExist)
  fcFileNotFound,  // it does not exist (ofFileMustExist)
  fcAskOverwrite,  // it exists and the save dialog asks before replacing it (ofOverwritePrompt)
};
TFileCheck CheckChosenFile(const std::string& path, bool saving, TOpenOptions options);

// The texts the file dialogs show about a chosen file, before translation, with the file's name as
// the first line (the overwrite question starts with it).
std::string FileCheckMessage(TFileCheck check, const std::string& path);

// The language of the toolkit's own texts in the common dialogs: its translations for the language,
// named in English ("Russian") or by its code ("ru"), are loaded from the system's folder of the
// toolkit's translations in place of those loaded before; English (or an empty name) removes them.
// Dialogs opened afterwards speak it. False when the toolkit has no translations for the language
// (its dialogs then speak English).
bool SetToolkitLanguage(const std::string& language);
// The code of the language whose translations the toolkit's dialogs have ("ru"); empty for English.
std::string ToolkitLanguage();

enum TCommonDialogKind { cdOpen, cdSave, cdColor, cdFont };

// What a common dialog offers and what the user chose. A dialog fills it with its settings before it
// is shown; on OK it takes the answer fields back (FileName and FilterIndex, Color, or Font).
struct TCommonDialogData {
  TCommonDialogKind Kind = cdOpen;
  std::string Title;
  std::vector<TFileFilter> Filters;
  int FilterIndex = 1;  // 1-based
  std::string Folder;   // where the file dialog starts; a relative FileName is taken from there
  std::string FileName;
  TOpenOptions Options;
  TColor Color = clBlack;  // an RGB colour
  TFontData Font;
  TFontDialogOptions FontOptions;
};

// Replaces every common dialog by a call of the hook, which answers it and returns true for OK
// (tests, and the test driver). The file dialogs treat the answer as if typed into the dialog: the
// default extension, the checks and the overwrite question follow, and a refused answer shows the
// dialog again, which calls the hook again. An empty hook restores the real dialogs.
using TCommonDialogHook = std::function<bool(TCommonDialogData& data)>;
void SetCommonDialogHook(TCommonDialogHook hook);

// Base of the dialogs: a component that its owner frees.
class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* owner);
  // Shows the dialog modally; true when the user chose something (the result properties are set).
  virtual bool Execute() = 0;
};

// Chooses a file to open. Filter is "description|masks|description|masks...".
class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* owner);

  bool Execute() override;

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& value) { FFilter = value; }
  // 1-based entry of the filter shown first; after Execute, the entry that was chosen.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  // Appended (without its dot) to a chosen name that has no extension; the open dialog takes an
  // existing file as named.
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& value) { FDefaultExt = value; }
  // The folder shown first; empty: the folder of FileName, else the current folder.
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& value) { FInitialDir = value; }
  // Empty: the dialog's own title.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions value) { FOptions = value; }

 protected:
  virtual TCommonDialogKind Kind() const { return cdOpen; }

 private:
  std::string FFileName;
  std::string FFilter;
  int FFilterIndex = 1;
  std::string FDefaultExt;
  std::string FInitialDir;
  std::string FTitle;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

// Chooses a file name to save to.
class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  TCommonDialogKind Kind() const override { return cdSave; }
};

// Picks a colour. A system colour is offered as the colour it stands for; the chosen one is RGB.
class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* owner);

  bool Execute() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }

 private:
  TColor FColor = clBlack;
};

// Picks a font: name, size and style; the colour stays as it was. On OK the chosen values replace
// those of Font; Cancel leaves Font unchanged.
class TFontDialog : public TCommonDialog {
 public:
  explicit TFontDialog(TComponent* owner);

  bool Execute() override;

  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  TFontDialogOptions Options() const { return FOptions; }
  void SetOptions(TFontDialogOptions value) { FOptions = value; }

 private:
  TFont FFont;
  TFontDialogOptions FOptions{fdEffects};
};

// The font a font dialog's choice gives: family, size in points and styles over the font that was
// offered. The stored name is kept when the family is the installed font that stands for it (see
// SubstituteFontName), and the height is kept when the size did not change.
TFontData FontDialogChoice(const TFontData& offered, const std::string& family, int pointSize,
                           TFontStyles style);
