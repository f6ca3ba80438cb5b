// The translator of displayed texts, language files "*.cvl", and the "Languages" list of installed files.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Classes.h"

// Maps English interface texts to the texts of the loaded language. Lookups trim the text and ignore
// letter case; a text without an entry stays as it is.
//
// A language file holds one entry per line: the English text in double quotes, "=", and the
// translation in double quotes (anything between the two quoted texts is skipped, anything after the
// translation ignored). Lines that do not begin with a double quote after trimming are comments. An
// entry with a blank translation adds nothing, nor does one whose translation is longer than
// MaxTranslationLength characters. Each entry also serves the English text without its "&"
// accelerator marks and without a trailing "...", and the translation loses the same. Later entries
// override earlier ones. Files are UTF-8, or Windows-1251 when they are not valid UTF-8.
// The longest translation a language file can give, in characters: twice the longest text of the
// program (a message of some 240 characters). A longer one would be laid out and drawn in every menu,
// bar and dialog that shows it, and is no translation of an interface text.
constexpr std::size_t MaxTranslationLength = 500;

class TTranslator : public TObject {
 public:
  TTranslator();
  ~TTranslator() override;

  // Adds the entries of a language file. EInOutError when the file cannot be read; the translator is
  // then unchanged.
  virtual void LoadFromFile(const std::string& fileName);
  // Translates the application object, that is every form it owns.
  virtual void TranslateApplication();
  // The translation of the trimmed text; the text unchanged (untrimmed) when there is none.
  virtual std::string Translate(std::string_view text) const;
  // Replaces the displayed texts of a component and of everything it owns by their translations, as
  // the component's Tag says: TagOwnTextsKept keeps its own texts and walks what it owns,
  // TagNotTranslated skips it with everything it owns. Which texts a class has is told by the rows
  // of the walk: the built-in ones for the forms, standard controls, file dialogs and actions, then
  // the registered ones (RegisterComponentTranslation), each row applied to the components of its
  // class and the classes derived from it. A dialog walked (the component, or a form of the
  // application) is then laid out for its new texts (FitControlsToTexts).
  virtual void TranslateComponent(TComponent* component);
  // A hint "short|long": the text before the first "|" and all the text after it are translated
  // apart; a text without "|" is translated whole. Also serves dialog titles.
  std::string TranslateHint(std::string_view text) const;
  // A file filter "description|masks|description|masks...": the descriptions are translated, the
  // masks kept. A last description without masks stays as it is, and so does a text without "|".
  std::string TranslateFilter(std::string_view filter) const;
  // Adds the entries of a built-in resource in the language-file format; nothing when the program has
  // no resource of that name. EInOutError when it cannot be read.
  virtual void LoadFromResource(const std::string& resourceName);

  // Number of English texts (derived forms included) that have a translation.
  std::size_t Count() const { return FTranslations.size(); }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  using TTranslationMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  // Parses the whole text, then adds its entries, so that a failure leaves the translator unchanged.
  void LoadFromText(std::string_view text);

  // Keys are the English texts folded to one letter case.
  TTranslationMap FTranslations;
};

// Tags that steer the translation walk.
constexpr int TagOwnTextsKept = 9;
constexpr int TagNotTranslated = 10;

// One row of the translation walk: replaces the texts of a component of the row's class.
using TComponentTranslation = std::function<void(TTranslator& translator, TComponent& component)>;

// Adds a row to the translation walk for the components that `applies` accepts; it runs after the
// built-in rows and the rows registered before it, on components whose Tag lets their own texts be
// translated. Units above this one register the classes they define (the bar manager, strip buttons).
// Returns the row's number for UnregisterComponentTranslation.
int RegisterComponentTranslation(std::function<bool(const TComponent&)> applies,
                                 TComponentTranslation translate);
// The same for the components of class T and the classes derived from it:
//   RegisterComponentTranslation<TBarManager>([](TTranslator& t, TBarManager& manager) { ... });
template <class T>
int RegisterComponentTranslation(std::function<void(TTranslator& translator, T& component)> translate) {
  return RegisterComponentTranslation(
      [](const TComponent& component) { return dynamic_cast<const T*>(&component) != nullptr; },
      [translate = std::move(translate)](TTranslator& translator, TComponent& component) {
        translate(translator, dynamic_cast<T&>(component));
      });
}
// Removes a registered row; an unknown number does nothing.
void UnregisterComponentTranslation(int row);

// "\n" becomes a CR (code 13), then "\'" becomes a double quote; any other backslash stands for itself.
std::string UnescapeLanguageText(std::string_view text);

// The one translator of the program: null before InitTranslator and after FreeTranslator.
TTranslator* Translator();
// The display text of an English text: its translation by the global translator, or the text itself
// when there is none or no translator exists.
std::string TranslateString(std::string_view text);

// Creates the global translator and loads the language selected in the "Languages" value. The window
// layer's own texts are translated by it from then on (SetLayerTextTranslator).
void InitTranslator();
// Reads the "Languages" value (section "Common" of the options key) and loads the file of each entry
// marked selected; a path without a folder is taken from the program's folder. The toolkit's own
// dialogs take the language the file's name names (SetToolkitLanguage), or English. Before any value is
// stored (a first start), the language files in the program's folder are the entries, none chosen.
// A file that cannot be read hides the splash window, warns "Error reading language file", clears the
// selection mark (so the next start runs in English), shows the splash window again and goes on with
// the next entries.
void LoadSelectedLanguage();
// Loads the language marked in the "Languages" value in memory into a new translator, which takes the
// place of the global one, and translates the application again from its English texts (the language
// changes at once); then the services make again what they made of translated texts, and the language
// menu is filled. A file that cannot be read warns as at start and leaves English chosen.
void ApplySelectedLanguage();
// The names of the language files ("*.cvl", any letter case) of a folder, sorted without regard to
// letter case; none when the folder cannot be read.
std::vector<std::string> LanguageFileNames(const std::string& folder);
// Loads the built-in language text into the translator. Any failure hides the splash window, warns
// "CRC Error" and ends in EInOutError, on which the program start ends the program.
void LoadBuiltInLanguage(TTranslator& translator, const std::string& resourceName = "RusCVL");
// Translates the application with the global translator and fills the main window's language menu.
void ApplyLanguageAtStart();
// Frees the global translator; the window layer's texts and the toolkit's dialogs are English again.
void FreeTranslator();

// The "Languages" value in memory: the installed language files, each full path enclosed in "?", with
// a "!" before the entry of the selected language (English when none is marked); other characters
// between entries are ignored. The options write it back to the settings store at the end of the program.
const std::string& Languages();
void SetLanguages(const std::string& value);
// Number of entries whose path is not blank; entries are numbered from 1 in this count.
int GetLanguageCount();
// Entry n: its path as stored and whether it is marked; an empty path and false when there is no entry n.
void GetLanguageEntry(int n, bool& selected, std::string& path);
// Removes the selection marks (a "!" inside a path is part of the path and stays).
void ClearLanguageSelection();

// What the translator needs of the program start and the main window; the shell installs it at start.
// Without it (tests, tools) these steps are skipped.
class TTranslatorServices {
 public:
  virtual ~TTranslatorServices() = default;

  virtual void HideSplashWindow() = 0;
  // Shows and repaints the splash window again when it exists.
  virtual void RedisplaySplashWindow() = 0;
  // Replaces the entries of the main window's language menu and checks the entry at itemIndex.
  virtual void SetLanguageMenu(const std::vector<std::string>& entries, int itemIndex) = 0;
  // The language has changed while the program runs: what was made of translated texts is made again.
  virtual void LanguageApplied() {}
};

TTranslatorServices* TranslatorServices();
// Installs the services (not owned); null removes them.
void SetTranslatorServices(TTranslatorServices* services);
