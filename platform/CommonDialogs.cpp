// The common dialogs: open and save a file, pick a colour, pick a font.
#include "platform/CommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/GuiApplication.h"
#include "platform/QtText.h"
#include "platform/Restore.h"
#include "platform/WindowImpl.h"

namespace {

namespace fs = std::filesystem;

// A function-local static, so the hook exists on first use from any caller; an empty function
// means the real dialogs run, and RunDialog tests exactly that.
TCommonDialogHook& CommonDialogHookSlot() {
  static TCommonDialogHook hook;
  return hook;
}

// The toolkit's translations in effect (none for English).
std::unique_ptr<QTranslator>& ToolkitTranslator() {
  // Owns the installed translator: QCoreApplication keeps only a pointer to it, so it must live
  // here until it is removed.
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// The locale of a language named in English or by its code; the C locale when there is none.
QLocale LocaleOfLanguage(const QString& name) {
  // Each language after AnyLanguage is compared by its English name without regard to case, so
  // "russian" finds Russian; a code such as "ru" matches no name and is parsed by QLocale below,
  // where an unknown name gives the C locale.
  for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language) {
    if (QLocale::languageToString(static_cast<QLocale::Language>(language))
            .compare(name, Qt::CaseInsensitive) == 0)
      return QLocale(static_cast<QLocale::Language>(language));
  }
  return QLocale(name);
}

// Empty parts are kept ("a||b" gives "a", "", "b"), and an empty text gives one empty part; the
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A mask whose letters match either case: "*.cvg" becomes "*.[cC][vV][gG]".
std::string CaseFreeMask(const std::string& mask) {
  // A bare "*" also matches names without a dot, which "*.*" would not.
  if (mask == "*.*") return "*";
  std::string result;
  for (char c : mask) {
    const auto u = static_cast<unsigned char>(c);
    // Only ASCII letters are bracketed, so the bytes of UTF-8 text pass through untouched; "*.Txt"
    // becomes "*.[tT][xX][tT]".
    if (std::isalpha(u) && u < 0x80) {
      result += '[';
      result += static_cast<char>(std::tolower(u));
      result += static_cast<char>(std::toupper(u));
      result += ']';
    } else {
      result += c;
    }
  }
  return result;
}

// The folder a file dialog starts in: InitialDir when it exists, else the folder of the file name,
// else the current folder.
std::string StartFolder(const std::string& initialDir, const std::string& fileName) {
  // The error_code overloads make a missing or unreadable folder test false instead of throwing; a
  // failing current_path yields an empty string.
  std::error_code error;
  if (!initialDir.empty() && fs::is_directory(initialDir, error))
    return fs::absolute(initialDir, error).string();
  const fs::path parent = fs::path(fileName).parent_path();
  if (!parent.empty() && fs::is_directory(parent, error)) return fs::absolute(parent, error).string();
  return fs::current_path(error).string();
}

bool RunQtFileDialog(TCommonDialogData& data) {
  EnsureGuiApplication();
  QFileDialog dialog(winlayer::ToolkitDialogParent());
  winlayer::KeepDialogAbove(&dialog);
  // The toolkit's own dialog is used, so the options below take effect.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The overwrite question is ours: it is asked for the name after the default extension is added.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The masks follow each description in parentheses; the list shows the descriptions alone.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const bool saving = data.Kind == cdSave;
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Only the open dialog with ofFileMustExist restricts the choice to existing files; every other
  // rule is checked after it closes, by CheckChosenFile in Execute.
  dialog.setFileMode(!saving && data.Options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
  if (!data.Title.empty()) dialog.setWindowTitle(ToQString(data.Title));

  QStringList filters;
  for (const TFileFilter& filter : data.Filters) filters << ToQString(FileFilterToQt(filter));
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // An index out of range falls back to the first entry: 0 or 5 with three filters selects entry
    // 1.
    const int index = data.FilterIndex >= 1 && data.FilterIndex <= filters.size() ? data.FilterIndex : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  dialog.setDirectory(ToQString(data.Folder));
  // Only the last component is preselected, since the folder was set on its own just above.
  const std::string leaf = fs::path(data.FileName).filename().string();
  if (!leaf.empty()) dialog.selectFile(ToQString(leaf));

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  // Only the first selected file is taken.
  data.FileName = FromQString(files.first());
  // With the masks hidden the dialog names the chosen entry by its description alone.
  const QString selected = dialog.selectedNameFilter();
  // The filters list was built one entry per data.Filters entry, so the same index addresses both;
  // a match gives the 1-based FilterIndex.
  for (qsizetype i = 0; i < filters.size(); ++i) {
    const QString description = ToQString(data.Filters[static_cast<std::size_t>(i)].Description).trimmed();
    if (selected == filters[i] || selected == description) {
      data.FilterIndex = static_cast<int>(i) + 1;
      break;
    }
  }
  return true;
}

bool RunQtColorDialog(TCommonDialogData& data) {
  EnsureGuiApplication();
  QColorDialog dialog(winlayer::ToolkitDialogParent());
  winlayer::KeepDialogAbove(&dialog);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const TColor rgb = data.Color;
  // The low byte of the TColor is red, then green, then blue: 0x0000FF opens the dialog on pure
  // red.
  dialog.setCurrentColor(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor color = dialog.selectedColor();
  data.Color = RGBColor(color.red(), color.green(), color.blue());
  return true;
}

// The size in points a font is offered with: from its height in pixels when that is a cell height.
int OfferedPointSize(const TFontData& font) {
  // A missing pixels-per-inch counts as 96; a 16-pixel height at 96 gives lround(16 × 72 / 96) =
  // 12 points, and never less than 1.
  const int ppi = font.PixelsPerInch > 0 ? font.PixelsPerInch : 96;
  return std::max(1, static_cast<int>(std::lround(FontPixelHeight(font) * 72.0 / ppi)));
}

bool RunQtFontDialog(TCommonDialogData& data) {
  EnsureGuiApplication();
  QFontDialog dialog(winlayer::ToolkitDialogParent());
  winlayer::KeepDialogAbove(&dialog);
  QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
  // fdTrueTypeOnly limits the list to scalable fonts.
  if (data.FontOptions.Contains(fdTrueTypeOnly)) options |= QFontDialog::ScalableFonts;
  dialog.setOptions(options);
  // The substituted name lets the dialog preselect an installed family.
  QFont font(ToQString(SubstituteFontName(data.Font.Name)));
  font.setPointSize(OfferedPointSize(data.Font));
  font.setBold((data.Font.Style & fsBold) != 0);
  font.setItalic((data.Font.Style & fsItalic) != 0);
  font.setUnderline((data.Font.Style & fsUnderline) != 0);
  font.setStrikeOut((data.Font.Style & fsStrikeOut) != 0);
  dialog.setCurrentFont(font);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  TFontStyles style = 0;
  if (chosen.bold()) style |= fsBold;
  if (chosen.italic()) style |= fsItalic;
  if (chosen.underline()) style |= fsUnderline;
  if (chosen.strikeOut()) style |= fsStrikeOut;
  // When pointSize is not positive the fractional size is rounded instead; FontDialogChoice
  // ignores a size that is still not positive.
  const int pointSize =
      chosen.pointSize() > 0 ? chosen.pointSize() : static_cast<int>(std::lround(chosen.pointSizeF()));
  data.Font = FontDialogChoice(data.Font, FromQString(chosen.family()), pointSize, style);
  return true;
}

// A kind outside the four answers false, as a cancel would.
bool RunQtDialog(TCommonDialogData& data) {
  switch (data.Kind) {
    case cdOpen:
    case cdSave:
      return RunQtFileDialog(data);
    case cdColor:
      return RunQtColorDialog(data);
    case cdFont:
      return RunQtFontDialog(data);
  }
  return false;
}

bool RunDialog(TCommonDialogData& data) {
  // Runs before the hook too, so a hooked dialog leaves the same mode state as a real one.
  winlayer::CancelModeForModal();
  // The hook answers in place of the dialog, and the key state is then not resynchronised.
  if (const TCommonDialogHook& hook = CommonDialogHookSlot()) return hook(data);
  // The keys the dialog took (the release of the one that opened it among them) leave the key table.
  const TScopeExit resync([]() noexcept { winlayer::ResyncKeyState(); });
  return RunQtDialog(data);
}

}  // namespace

// An empty filter gives no entries, so the dialog shows no filter list.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<TFileFilter> result;
  if (filter.empty()) return result;
  const std::vector<std::string_view> parts = Split(filter, '|');
  // Parts are taken in pairs; "A|*.a|B" gives one entry and drops the lone "B".
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFileFilter entry;
    entry.Description = std::string(parts[i]);
    for (std::string_view mask : Split(parts[i + 1], ';')) {
      // Blank masks are skipped: "*.a; ;*.b" gives two masks.
      std::string trimmed = Trim(mask);
      if (!trimmed.empty()) entry.Masks.push_back(std::move(trimmed));
    }
    result.push_back(std::move(entry));
  }
  return result;
}

// Masks are joined by spaces; an entry with none lists "*", so {"Text", "*.txt"} becomes "Text
// (*.[tT][xX][tT])".
std::string FileFilterToQt(const TFileFilter& filter) {
  std::string masks;
  for (const std::string& mask : filter.Masks) {
    if (!masks.empty()) masks += ' ';
    masks += CaseFreeMask(mask);
  }
  if (masks.empty()) masks = "*";
  return filter.Description + " (" + masks + ")";
}

std::string AddDefaultExtension(const std::string& fileName, const std::string& defaultExt) {
  std::string_view extension = defaultExt;
  // ".txt" and "txt" are treated alike.
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  if (extension.empty() || fileName.empty()) return fileName;
  // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0.
  const std::size_t leafStart = fileName.find_last_of('/') + 1;  // 0 without a folder
  const std::string_view leaf = std::string_view(fileName).substr(leafStart);
  if (leaf.empty() || leaf == "." || leaf == "..") return fileName;  // a folder, not a file
  // Trailing dots are stripped but one character of the leaf stays: "notes." gives "notes",
  // "a/..." gives "a/.".
  if (fileName.back() == '.') {
    std::string result = fileName;
    while (result.size() > leafStart + 1 && result.back() == '.') result.pop_back();
    return result;
  }
  // A dot counts only inside the leaf and not at its start: "my.dir/file" and ".profile" both
  // still get ".txt" appended.
  const std::size_t dot = fileName.find_last_of('.');
  if (dot != std::string::npos && dot > leafStart) return fileName;
  return fileName + "." + std::string(extension);
}

// The folder is checked first, then the file, then the overwrite question, which only a save asks.
TFileCheck CheckChosenFile(const std::string& path, bool saving, TOpenOptions options) {
  std::error_code error;
  const bool fileMustExist = options.Contains(ofFileMustExist);
  if (options.Contains(ofPathMustExist) || fileMustExist) {
    fs::path folder = fs::path(path).parent_path();
    // A bare name lives in the current folder.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, error)) return fcPathNotFound;
  }
  // An error while testing counts as not existing.
  const bool exists = fs::exists(path, error);
  if (fileMustExist && !exists) return fcFileNotFound;
  if (saving && exists && options.Contains(ofOverwritePrompt)) return fcAskOverwrite;
  return fcAccept;
}

// Lines are separated by '\r'; fcAccept has no message and gives an empty string.
std::string FileCheckMessage(TFileCheck check, const std::string& path) {
  switch (check) {
    case fcAccept:
      break;
    case fcPathNotFound:
      return path + "\r" + LayerText("Path does not exist.") + "\r" +
             LayerText("Check the path and try again.");
    case fcFileNotFound:
      return path + "\r" + LayerText("File not found.") + "\r" +
             LayerText("Check the file name and try again.");
    case fcAskOverwrite:
      return path + " " + LayerText("already exists.") + "\r" + LayerText("Do you want to replace it?");
  }
  return std::string();
}

bool SetToolkitLanguage(const std::string& language) {
  EnsureGuiApplication();
  std::unique_ptr<QTranslator>& current = ToolkitTranslator();
  // The old translations go first, so a failed load below leaves the dialogs in English.
  if (current) {
    QCoreApplication::removeTranslator(current.get());
    current.reset();
  }
  const QLocale locale = LocaleOfLanguage(ToQString(language).trimmed());
  // English or an empty name needs no translator and succeeds.
  if (language.empty() || locale.language() == QLocale::English) return true;
  // The C locale means the name matched no language.
  if (locale.language() == QLocale::C) return false;
  auto translator = std::make_unique<QTranslator>();
  // Looks for the "qtbase_" file of the locale in the toolkit's translations folder.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  current = std::move(translator);
  return true;
}

std::string ToolkitLanguage() {
  const std::unique_ptr<QTranslator>& current = ToolkitTranslator();
  // The translator's language is a locale name such as "ru_RU"; the part before '_' gives "ru".
  return current ? FromQString(QLocale(current->language()).name().section(QLatin1Char('_'), 0, 0))
                 : std::string();
}

void SetCommonDialogHook(TCommonDialogHook hook) {
  // An empty hook brings the real dialogs back.
  CommonDialogHookSlot() = std::move(hook);
}

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

// Each pass shows the dialog once; a refused choice loops and shows it again, until a choice is
// accepted or the user cancels.
bool TOpenDialog::Execute() {
  const bool saving = Kind() == cdSave;
  const std::vector<TFileFilter> filters = ParseFileFilter(FFilter);
  // Carried between passes so that a dialog shown again offers the last choice.
  std::string shownName = FFileName;
  int shownFilter = FFilterIndex;
  for (;;) {
    TCommonDialogData data;
    data.Kind = Kind();
    data.Title = FTitle;
    data.Filters = filters;
    data.FilterIndex = shownFilter;
    data.Folder = StartFolder(FInitialDir, shownName);
    data.FileName = shownName;
    data.Options = FOptions;
    if (!RunDialog(data)) return false;
    // An empty name is treated as a cancel.
    if (data.FileName.empty()) return false;

    const fs::path typed = fs::path(data.FileName);
    // A relative name is taken from the folder the dialog started in.
    std::string path = typed.is_absolute() ? typed.string() : (fs::path(data.Folder) / typed).string();
    // A file to open that exists as named is taken as it is, even without an extension.
    std::error_code error;
    // A save always gets the default extension when the name lacks one.
    if (saving || !fs::is_regular_file(path, error)) path = AddDefaultExtension(path, FDefaultExt);
    const TFileCheck check = CheckChosenFile(path, saving, FOptions);
    // Shown again, the dialog offers what was chosen.
    shownName = path;
    shownFilter = data.FilterIndex;
    // A missing folder or file is reported and the dialog reopens.
    if (check == fcPathNotFound || check == fcFileNotFound) {
      MessageDlg(FileCheckMessage(check, path), mtWarning, {mbOK}, 0);
      continue;
    }
    // Any answer but Yes to the overwrite question reopens the dialog.
    if (check == fcAskOverwrite &&
        MessageDlg(FileCheckMessage(check, path), mtWarning, {mbYes, mbNo}, 0) != mrYes)
      continue;
    // The properties are written only here, so cancelling after a refused choice leaves them as
    // they were.
    FFileName = path;
    FFilterIndex = data.FilterIndex;
    return true;
  }
}

TColorDialog::TColorDialog(TComponent* owner) : TCommonDialog(owner) {}

bool TColorDialog::Execute() {
  TCommonDialogData data;
  data.Kind = cdColor;
  // A system colour is turned into its RGB value before the dialog sees it.
  data.Color = ColorToRGB(FColor);
  if (!RunDialog(data)) return false;
  FColor = data.Color;
  return true;
}

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner) {}

bool TFontDialog::Execute() {
  TCommonDialogData data;
  data.Kind = cdFont;
  // The dialog works on a copy; Font changes only on OK.
  data.Font = FFont.Data();
  data.FontOptions = FOptions;
  if (!RunDialog(data)) return false;
  FFont.SetData(data.Font);
  return true;
}

TFontData FontDialogChoice(const TFontData& offered, const std::string& family, int pointSize,
                           TFontStyles style) {
  // Starting from the offered data keeps every field the dialog does not choose, such as the
  // colour.
  TFontData result = offered;
  const std::string installed = SubstituteFontName(offered.Name);
  // The names are compared ASCII-wise without regard to case.
  bool sameFamily = installed.size() == family.size();
  for (std::size_t i = 0; sameFamily && i < family.size(); ++i) {
    sameFamily = std::tolower(static_cast<unsigned char>(installed[i])) ==
                 std::tolower(static_cast<unsigned char>(family[i]));
  }
  // Only a different family replaces the stored name, which may differ from the installed one it
  // stands for.
  if (!sameFamily) result.Name = family;
  // The height is recomputed only when the points changed: 16 pixels at 96 are offered as 12
  // points, and choosing 12 again keeps the height 16.
  if (pointSize > 0 && pointSize != OfferedPointSize(offered)) {
    // A temporary TFont holding the result takes the new size, and its Height is copied back.
    TFont font;
    font.SetData(result);
    font.SetSize(pointSize);
    result.Height = font.Height();
  }
  result.Style = style;
  return result;
}
