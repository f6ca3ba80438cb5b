// The translator of displayed texts, language files "*.cvl", and the "Languages" list of installed files.
#include "localization/TransUnit.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "localization/LangSetup.h"
#include "platform/ActnList.h"
#include "platform/ComCtrls.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/TextFit.h"

namespace {

constexpr const char* kOptionsKey = "Software\\Curvella";
// Real language files hold a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxLanguageFileSize = 16u << 20;

std::unique_ptr<TTranslator> gTranslator;
TTranslatorServices* gServices = nullptr;

std::string& LanguagesValue() {
  static std::string value;
  return value;
}

bool IsBlankChar(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

bool IsBlank(std::string_view text) {
  return TrimView(text).empty();
}

// The characters of a UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

bool IsAsciiText(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t position = 0;
  while ((position = text.find(from, position)) != std::string::npos) {
    text.replace(position, from.size(), to);
    position += to.size();
  }
}

std::string WithoutAmpersands(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != '&') result += c;
  }
  return result;
}

// True when the first "..." of the text is its last three characters.
bool EndsInEllipsis(std::string_view text) {
  const std::size_t position = text.find("...");
  return position != std::string_view::npos && position == text.size() - 3;
}

std::string_view WithoutEllipsis(std::string_view text) {
  return text.substr(0, text.size() - 3);
}

// One line of a language file: the quoted English text, anything up to and including the next quote,
// then the translation up to its closing quote. False for comments and incomplete lines.
bool ParseLine(std::string_view line, std::string& source, std::string& translation) {
  line = TrimView(line);
  if (line.empty() || line.front() != '"') return false;
  line.remove_prefix(1);
  const std::size_t sourceEnd = line.find('"');
  if (sourceEnd == std::string_view::npos) return false;
  const std::string_view sourceText = line.substr(0, sourceEnd);
  line.remove_prefix(sourceEnd + 1);
  const std::size_t translationStart = line.find('"');
  if (translationStart == std::string_view::npos) return false;
  line.remove_prefix(translationStart + 1);
  const std::size_t translationEnd = line.find('"');
  if (translationEnd == std::string_view::npos) return false;
  if (IsBlank(sourceText)) return false;
  source = UnescapeLanguageText(sourceText);
  translation = UnescapeLanguageText(line.substr(0, translationEnd));
  return true;
}

// Calls take for each line of the text; lines end at CR LF, CR or LF.
template <typename Take>
void ForEachLine(std::string_view text, Take&& take) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    take(text.substr(0, end));
    if (end == std::string_view::npos) break;
    const std::size_t next =
        text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
}

// One entry of the "Languages" value.
struct LanguageEntry {
  std::string_view path;
  bool selected;
};

// The entries of the value with a non-blank path, in order. A "!" outside an entry marks the entry
// that follows it; an entry that is never closed is none.
std::vector<LanguageEntry> ParseLanguages(std::string_view value) {
  std::vector<LanguageEntry> entries;
  bool marked = false;
  std::size_t position = 0;
  while (position < value.size()) {
    const char c = value[position];
    if (c == '!') {
      marked = true;
    } else if (c == '?') {
      const std::size_t close = value.find('?', position + 1);
      if (close == std::string_view::npos) break;
      const std::string_view path = value.substr(position + 1, close - position - 1);
      if (!IsBlank(path)) entries.push_back({path, marked});
      marked = false;
      position = close;
    }
    ++position;
  }
  return entries;
}

// The registered rows of the translation walk, in order of registration.
struct TRegisteredRow {
  int number;
  std::function<bool(const TComponent&)> applies;
  TComponentTranslation translate;
};

std::vector<TRegisteredRow>& RegisteredRows() {
  static std::vector<TRegisteredRow> rows;
  return rows;
}

// Replaces a text by its translation through the setter; the setter is not called when nothing changes.
template <class Set>
void TranslateText(const TTranslator& translator, const std::string& text, Set&& set) {
  std::string translated = translator.Translate(text);
  if (translated != text) set(translated);
}

// The English texts behind the texts a walk put on a component, so that a walk with another
// language starts from the English ones again: the language changes without a restart.
struct TReplacedTexts {
  TGuardedPtr<TComponent> Component;
  // Each text shown, with the English text it translates.
  std::vector<std::pair<std::string, std::string>> Texts;
  // A check box's width before a translation fitted it to its caption; -1 while it shows English.
  int DesignedWidth = -1;
};

std::unordered_map<const TComponent*, TReplacedTexts>& ReplacedTexts() {
  static std::unordered_map<const TComponent*, TReplacedTexts> texts;
  return texts;
}

// What is remembered for a component; what a component that had its address before left is dropped.
TReplacedTexts& Replaced(TComponent* component) {
  TReplacedTexts& entry = ReplacedTexts()[component];
  if (!entry.Component) entry = TReplacedTexts{component, {}};
  return entry;
}

std::vector<std::pair<std::string, std::string>>& RememberedTexts(TComponent* component) {
  return Replaced(component).Texts;
}

// Forgets the components that are gone (their addresses may be taken again).
void ForgetGoneComponents() {
  std::erase_if(ReplacedTexts(), [](const auto& entry) { return !entry.second.Component; });
}

// A check box fits its width to a translated caption: the width the text fit gives it (the caption
// as shown, in its font, beside the box). Its English caption brings back the width it had before
// (widthBefore when the caption was English until now).
void FitCheckBoxWidth(TCheckBox& box, int widthBefore) {
  TReplacedTexts& replaced = Replaced(&box);
  const bool english = std::none_of(replaced.Texts.begin(), replaced.Texts.end(),
                                    [&box](const auto& texts) { return texts.first == box.Caption(); });
  if (english) {
    if (replaced.DesignedWidth >= 0) box.SetWidth(replaced.DesignedWidth);
    replaced.DesignedWidth = -1;
    return;
  }
  if (replaced.DesignedWidth < 0) replaced.DesignedWidth = widthBefore;
  TSize need;
  if (TextFitSize(box, need)) box.SetWidth(need.cx);
}

// The built-in rows, in order; then the registered ones.
void TranslateOwnTexts(TTranslator& translator, TComponent& component) {
  if (auto* form = dynamic_cast<TCustomForm*>(&component))
    TranslateText(translator, form->Caption(), [form](const std::string& t) { form->SetCaption(t); });
  if (auto* button = dynamic_cast<TButton*>(&component)) {
    TranslateText(translator, button->Caption(), [button](const std::string& t) { button->SetCaption(t); });
    const std::string hint = translator.TranslateHint(button->Hint());
    if (hint != button->Hint()) button->SetHint(hint);
  }
  if (auto* radio = dynamic_cast<TRadioButton*>(&component))
    TranslateText(translator, radio->Caption(), [radio](const std::string& t) { radio->SetCaption(t); });
  if (auto* box = dynamic_cast<TCheckBox*>(&component)) {
    TranslateText(translator, box->Caption(), [box](const std::string& t) {
      const int width = box->Width();
      box->SetCaption(t);
      FitCheckBoxWidth(*box, width);
    });
  }
  if (auto* sheet = dynamic_cast<TTabSheet*>(&component))
    TranslateText(translator, sheet->Caption(), [sheet](const std::string& t) { sheet->SetCaption(t); });
  if (auto* label = dynamic_cast<TLabel*>(&component))
    TranslateText(translator, label->Caption(), [label](const std::string& t) { label->SetCaption(t); });
  if (auto* group = dynamic_cast<TGroupBox*>(&component))
    TranslateText(translator, group->Caption(), [group](const std::string& t) { group->SetCaption(t); });
  if (auto* group = dynamic_cast<TRadioGroup*>(&component))
    TranslateText(translator, group->Caption(), [group](const std::string& t) { group->SetCaption(t); });
  if (auto* combo = dynamic_cast<TCustomComboBox*>(&component)) {
    const std::string hint = translator.TranslateHint(combo->Hint());
    if (hint != combo->Hint()) combo->SetHint(hint);
  }
  if (auto* dialog = dynamic_cast<TOpenDialog*>(&component)) {
    dialog->SetTitle(translator.TranslateHint(dialog->Title()));
    dialog->SetFilter(translator.TranslateFilter(dialog->Filter()));
  }
  if (auto* action = dynamic_cast<TAction*>(&component)) {
    TranslateText(translator, action->Caption(), [action](const std::string& t) { action->SetCaption(t); });
    const std::string hint = translator.TranslateHint(action->Hint());
    if (hint != action->Hint()) action->SetHint(hint);
  }
  // A copy: a row may register or unregister rows.
  const std::vector<TRegisteredRow> rows = RegisteredRows();
  for (const TRegisteredRow& row : rows) {
    if (row.applies(component)) row.translate(translator, component);
  }
}

// The translator the rows of a walk use: each text of the component at hand is translated from its
// English text, and the English text of every text replaced is remembered for that component.
class TWalkTranslator final : public TTranslator {
 public:
  explicit TWalkTranslator(const TTranslator& language) : FLanguage(language) {}

  void Walk(TComponent* component) {
    if (!component) return;
    const int tag = component->Tag();
    if (tag != TagOwnTextsKept && tag != TagNotTranslated) {
      FComponent = component;
      TranslateOwnTexts(*this, *component);
      FComponent = nullptr;
    }
    if (tag == TagNotTranslated) return;
    // A row may make or free components (a caption change that rebuilds a control): walk what is
    // there at each step, and stop when the component itself goes.
    const TGuardedPtr<TComponent> guard(component);
    for (int i = 0; guard && i < component->ComponentCount(); ++i) Walk(component->Components(i));
  }

  std::string Translate(std::string_view text) const override {
    // Texts outside a component's own, or of a component a row has freed, are only translated.
    if (!FComponent) return FLanguage.Translate(text);
    auto& texts = RememberedTexts(FComponent.Get());
    const auto shown =
        std::find_if(texts.begin(), texts.end(), [text](const auto& pair) { return pair.first == text; });
    const bool known = shown != texts.end();
    const std::string english = known ? shown->second : std::string(text);
    std::string translated = FLanguage.Translate(english);
    if (known && translated == english)
      texts.erase(shown);
    else if (known)
      shown->first = translated;
    else if (translated != english)
      texts.emplace_back(translated, english);
    return translated;
  }

  void TranslateComponent(TComponent* component) override { Walk(component); }

 private:
  const TTranslator& FLanguage;
  TGuardedPtr<TComponent> FComponent;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TTranslator

TTranslator::TTranslator() = default;

TTranslator::~TTranslator() = default;

void TTranslator::LoadFromFile(const std::string& fileName) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  if (error) {
    const int code = error == std::errc::no_such_file_or_directory ? 2
                     : error == std::errc::permission_denied       ? 5
                                                                   : 100;
    throw EInOutError("Cannot read language file " + fileName, code);
  }
  if (size > kMaxLanguageFileSize) throw EInOutError("Language file too large: " + fileName, 100);
  std::string bytes;
  if (!platform::ReadWholeFile(fileName, bytes))
    throw EInOutError("Cannot read language file " + fileName, 100);
  LoadFromText(DecodeFileText(bytes));
}

void TTranslator::LoadFromResource(const std::string& resourceName) {
  std::string bytes;
  if (!platform::ReadBuiltInResource(resourceName, bytes)) return;
  LoadFromText(DecodeFileText(bytes));
}

void TTranslator::LoadFromText(std::string_view text) {
  struct Entry {
    std::string source;
    std::string translation;
  };
  std::vector<Entry> entries;
  ForEachLine(text, [&entries](std::string_view line) {
    Entry entry;
    if (ParseLine(line, entry.source, entry.translation) && !IsBlank(entry.translation) &&
        CharacterCount(entry.translation) <= MaxTranslationLength)
      entries.push_back(std::move(entry));
  });

  // Each entry sets its own text and the derived forms, in line order, so that a later entry overrides
  // an earlier one. A derived text or translation that comes out blank is left out.
  TTranslationMap loaded;
  const auto set = [&loaded](std::string_view source, std::string_view translation) {
    if (IsBlank(source) || IsBlank(translation)) return;
    loaded.insert_or_assign(AnsiFoldCase(source), std::string(translation));
  };
  for (const Entry& entry : entries) {
    const std::string& source = entry.source;
    const std::string& translation = entry.translation;
    set(source, translation);
    // Without the accelerator marks.
    std::string plainSource = source;
    std::string plainTranslation = translation;
    if (source.find('&') != std::string::npos) {
      plainSource = WithoutAmpersands(source);
      plainTranslation = WithoutAmpersands(translation);
      set(plainSource, plainTranslation);
    }
    // Without the ellipsis; the translation loses its own only when it ends in one.
    if (EndsInEllipsis(plainSource)) {
      set(WithoutEllipsis(plainSource),
          EndsInEllipsis(plainTranslation) ? WithoutEllipsis(plainTranslation) : plainTranslation);
    }
    if (EndsInEllipsis(source))
      set(WithoutEllipsis(source), EndsInEllipsis(translation) ? WithoutEllipsis(translation) : translation);
  }

  if (FTranslations.empty()) {
    FTranslations.swap(loaded);
  } else {
    TTranslationMap merged = FTranslations;
    for (auto& [key, value] : loaded) merged.insert_or_assign(key, std::move(value));
    FTranslations.swap(merged);
  }
}

std::string TTranslator::Translate(std::string_view text) const {
  const std::string_view trimmed = TrimView(text);
  if (!FTranslations.empty()) {
    // Most texts are short and ASCII: fold them on the stack.
    char buffer[256];
    std::string folded;
    std::string_view key;
    if (trimmed.size() <= sizeof buffer && IsAsciiText(trimmed)) {
      for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      }
      key = std::string_view(buffer, trimmed.size());
    } else {
      folded = AnsiFoldCase(trimmed);
      key = folded;
    }
    const auto found = FTranslations.find(key);
    if (found != FTranslations.end()) return found->second;
  }
  return std::string(text);
}

void TTranslator::TranslateApplication() {
  if (::Application) TranslateComponent(::Application);
}

void TTranslator::TranslateComponent(TComponent* component) {
  ForgetGoneComponents();
  // The dialogs walked get the room their new texts need; first they take their designed layout back.
  std::vector<TGuardedPtr<TCustomForm>> dialogs;
  const auto addDialog = [&dialogs](TComponent* c) {
    auto* form = dynamic_cast<TCustomForm*>(c);
    if (form && form->BorderStyle() == bsDialog && form->Tag() != TagNotTranslated)
      dialogs.emplace_back(form);
  };
  addDialog(component);
  if (component && component == ::Application)
    for (int i = 0; i < component->ComponentCount(); ++i) addDialog(component->Components(i));
  for (const TGuardedPtr<TCustomForm>& dialog : dialogs) UnfitControls(dialog.Get());
  TWalkTranslator(*this).Walk(component);
  for (const TGuardedPtr<TCustomForm>& dialog : dialogs)
    if (dialog) FitControlsToTexts(dialog.Get());
}

std::string TTranslator::TranslateHint(std::string_view text) const {
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return Translate(text);
  return Translate(text.substr(0, bar)) + '|' + Translate(text.substr(bar + 1));
}

std::string TTranslator::TranslateFilter(std::string_view filter) const {
  std::string result;
  std::size_t bar;
  while ((bar = filter.find('|')) != std::string_view::npos) {
    result += Translate(filter.substr(0, bar));
    result += '|';
    filter.remove_prefix(bar + 1);
    bar = filter.find('|');
    if (bar == std::string_view::npos) break;
    result.append(filter.substr(0, bar + 1));
    filter.remove_prefix(bar + 1);
  }
  result.append(filter);
  return result;
}

// ---------------------------------------------------------------------------------------------------
// Language texts and the global translator

std::string UnescapeLanguageText(std::string_view text) {
  std::string result(text);
  ReplaceAll(result, "\\n", "\r");
  ReplaceAll(result, "\\'", "\"");
  return result;
}

TTranslator* Translator() {
  return gTranslator.get();
}

std::string TranslateString(std::string_view text) {
  return gTranslator ? gTranslator->Translate(text) : std::string(text);
}

void InitTranslator() {
  gTranslator = std::make_unique<TTranslator>();
  // The window layer's own texts (the message box's buttons, the file dialogs' questions) too.
  SetLayerTextTranslator([](const std::string& text) { return TranslateString(text); });
  LoadSelectedLanguage();
}

namespace {

// Loads the file of each entry marked selected into the translator; a path without a folder is
// taken from the program's folder. A file that cannot be read warns, loses its mark and lets the
// next entries load. The toolkit's own dialogs take the language of the file loaded last (its name
// names the language, as "Russian.cvl"), or English.
void LoadMarkedLanguages(TTranslator& translator) {
  std::string language;
  const int count = GetLanguageCount();
  for (int n = 1; n <= count; ++n) {
    bool selected = false;
    std::string path;
    GetLanguageEntry(n, selected, path);
    if (!selected) continue;
    if (path.find('/') == std::string::npos) path = platform::JoinPath(platform::ProgramDir(), path);
    try {
      translator.LoadFromFile(path);
      language = LanguageDisplayName(path);
    } catch (const EInOutError&) {
      if (gServices) gServices->HideSplashWindow();
      MessageDlg("Error reading language file", mtWarning, {mbOK}, 0);
      ClearLanguageSelection();
      if (gServices) gServices->RedisplaySplashWindow();
    }
  }
  SetToolkitLanguage(language);
}

// The language files that come with the program, in its folder, as entries named without a folder,
// none chosen. A name holding a mark of the value cannot be an entry.
std::string InstalledLanguages() {
  std::string value;
  for (const std::string& name : LanguageFileNames(platform::ProgramDir()))
    if (IsStorableLanguagePath(name)) value += '?' + name + '?';
  return value;
}

}  // namespace

void LoadSelectedLanguage() {
  std::string value;
  try {
    TRegistry registry;
    if (registry.OpenKeyReadOnly(std::string(kOptionsKey) + "\\Common") && registry.ValueExists("Languages"))
      value = registry.ReadString("Languages");
    else
      value = InstalledLanguages();
  } catch (const std::exception&) {
    // An unreadable value counts as none: English.
  }
  SetLanguages(value);
  if (gTranslator) LoadMarkedLanguages(*gTranslator);
}

void ApplySelectedLanguage() {
  auto translator = std::make_unique<TTranslator>();
  LoadMarkedLanguages(*translator);
  gTranslator = std::move(translator);
  gTranslator->TranslateApplication();
  if (gServices) gServices->LanguageApplied();
  FillLanguageMenu();
}

std::vector<std::string> LanguageFileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (name.size() > 4 && SameText(std::string_view(name).substr(name.size() - 4), ".cvl") &&
        it->is_regular_file(typeError))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  return names;
}

void LoadBuiltInLanguage(TTranslator& translator, const std::string& resourceName) {
  try {
    translator.LoadFromResource(resourceName);
  } catch (const std::exception& error) {
    if (gServices) gServices->HideSplashWindow();
    MessageDlg("CRC Error", mtWarning, {mbOK}, 0);
    // The program start ends the program on input/output errors only.
    if (dynamic_cast<const EInOutError*>(&error)) throw;
    throw EInOutError(error.what(), 100);
  }
}

void ApplyLanguageAtStart() {
  if (gTranslator) gTranslator->TranslateApplication();
  FillLanguageMenu();
}

void FreeTranslator() {
  gTranslator.reset();
  SetLayerTextTranslator(nullptr);
  SetToolkitLanguage(std::string());
}

// ---------------------------------------------------------------------------------------------------
// The "Languages" value

const std::string& Languages() {
  return LanguagesValue();
}

void SetLanguages(const std::string& value) {
  LanguagesValue() = value;
}

int GetLanguageCount() {
  return static_cast<int>(ParseLanguages(LanguagesValue()).size());
}

void GetLanguageEntry(int n, bool& selected, std::string& path) {
  const std::vector<LanguageEntry> entries = ParseLanguages(LanguagesValue());
  if (n < 1 || n > static_cast<int>(entries.size())) {
    selected = false;
    path.clear();
    return;
  }
  const LanguageEntry& entry = entries[static_cast<std::size_t>(n - 1)];
  selected = entry.selected;
  path = std::string(entry.path);
}

void ClearLanguageSelection() {
  const std::string& value = LanguagesValue();
  std::string result;
  result.reserve(value.size());
  std::size_t position = 0;
  while (position < value.size()) {
    const char c = value[position];
    if (c == '?') {
      // Copy the whole entry, closing "?" included; an entry never closed is copied as it stands.
      const std::size_t close = value.find('?', position + 1);
      const std::size_t end = close == std::string::npos ? value.size() : close + 1;
      result.append(value, position, end - position);
      position = end;
      continue;
    }
    if (c != '!') result += c;
    ++position;
  }
  LanguagesValue() = std::move(result);
}

// ---------------------------------------------------------------------------------------------------
// Translator services

TTranslatorServices* TranslatorServices() {
  return gServices;
}

void SetTranslatorServices(TTranslatorServices* services) {
  gServices = services;
}

// ---------------------------------------------------------------------------------------------------
// Rows of the translation walk

int RegisterComponentTranslation(std::function<bool(const TComponent&)> applies,
                                 TComponentTranslation translate) {
  static int lastNumber = 0;
  RegisteredRows().push_back(TRegisteredRow{++lastNumber, std::move(applies), std::move(translate)});
  return lastNumber;
}

void UnregisterComponentTranslation(int row) {
  std::vector<TRegisteredRow>& rows = RegisteredRows();
  std::erase_if(rows, [row](const TRegisteredRow& r) { return r.number == row; });
}
