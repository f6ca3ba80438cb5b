// The language selection mode of the program: a small window that lists the language files of a
// folder and stores the choice as the "Languages" value, without the main window.
#include "localization/SelectLang.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "localization/ExtUnit.h"
#include "localization/LangSetup.h"
#include "localization/TransUnit.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"

namespace {

// FillSelectLanguageList skips this many characters at the start of the arguments text, whatever
// they are, before it reads the folder.
constexpr std::size_t kSwitchLength = 15;  // "/SelectLanguage"

// The process's arguments as one text, each after a blank from the one before.
std::string ArgumentsText() {
  std::string text;
  for (int i = 1; i <= ParamCount(); ++i) {
    // Arguments are joined with one blank each, so a folder split across several arguments is
    // rejoined, but a run of blanks becomes one.
    if (i > 1) text += ' ';
    text += ParamStr(i);
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSelLanguageForm

TSelLanguageForm::TSelLanguageForm(TComponent* owner) : TForm(owner) {
  SetCaption("Language");
  SetBorderStyle(bsDialog);
  SetBorderIcons(biMinimize | biMaximize);
  SetPosition(poScreenCenter);
  SetClientSize(226, 191);

  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetCaption("Select interface language:");
  Label1->SetBounds(8, 8, 210, 13);

  // Scales the 15-pixel item height from 96 ppi: at 144 ppi it is 15 * 144 / 96 = 22 (integer
  // division), and the list then shows eight items plus 4 pixels.
  const int itemHeight = 15 * Screen->PixelsPerInch() / 96;
  LanguageListBox = new TListBox(this);
  LanguageListBox->SetName("LanguageListBox");
  LanguageListBox->SetParent(this);
  LanguageListBox->SetStyle(lbOwnerDrawFixed);
  LanguageListBox->SetItemHeight(itemHeight);
  LanguageListBox->SetBounds(8, 26, 210, 8 * itemHeight + 4);
  LanguageListBox->SetTabOrder(0);

  OKButton = new TButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetBounds(75, 158, 75, 25);

  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  LanguageListBox->OnDblClick = [this](TObject* sender) { LanguageListBoxDblClick(sender); };
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
}

void TSelLanguageForm::FormActivate(TObject* /*sender*/) {
  // The highlight goes back to English on each activation, so OK without a choice stores no mark.
  LanguageListBox->SetItemIndex(0);
}

void TSelLanguageForm::LanguageListBoxDblClick(TObject* /*sender*/) {
  // A double-click takes the same path as OK.
  OKButton->Click();
}

void TSelLanguageForm::OKButtonClick(TObject* /*sender*/) {
  Hide();
  WriteLanguageChoice();
  Close();
}

void TSelLanguageForm::WriteLanguageChoice() {
  std::string value = SelectLanguageList;
  const int k = LanguageListBox->ItemIndex();
  // Item k above 0 is entry k of SelectLanguageList, because item 0 is English; English (0) or no
  // highlight (-1) leaves the value unmarked.
  if (k > 0) {
    // Entry k opens after the closing "?" of the k - 1 entries before it.
    const int before = 2 * k - 2;
    int seen = 0;
    std::size_t position = 0;
    for (std::size_t i = 0; i < value.size() && seen < before; ++i) {
      if (value[i] != '?') continue;
      ++seen;
      position = i + 1;
    }
    if (seen == before && position < value.size()) value.insert(position, 1, '!');
  }
  TRegIniFile ini("Software\\Curvella");
  // LoadSelectedLanguage reads this same section and value.
  ini.WriteString("Common", "Languages", value);
}

void FillSelectLanguageList(TSelLanguageForm& form, std::string_view arguments) {
  // The min keeps substr from throwing when the arguments are shorter than the switch.
  std::string folder = Trim(arguments.substr(std::min(arguments.size(), kSwitchLength)));
  if (!folder.empty()) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    // On failure the trimmed text is used as it stands.
    if (!error) folder = absolute.lexically_normal().string();
  }
  form.SelectLanguageList.clear();
  TStrings& items = form.LanguageListBox->Items();
  items.Add("English");
  std::string refused;
  for (const std::string& name : LanguageFileNames(folder)) {
    const std::string path = platform::JoinPath(folder, name);
    if (!IsStorableLanguagePath(path)) {
      // Each refused path goes on its own line after the message text.
      refused += '\r' + path;
      continue;
    }
    // Entries are added unmarked, in the layout WriteLanguageChoice counts on.
    form.SelectLanguageList += '?' + path + '?';
    // The name is cut at the first ".", so "ru.old.cvl" is shown as "ru".
    items.Add(name.substr(0, name.find('.')));
  }
  if (!refused.empty())
    ExtMessageDlg(
        TranslateString(
            "These language files cannot be offered: their paths must not contain \"?\" or \"!\".") +
            refused,
        mtWarning, {mbOK}, 0);
}

void RunSelectLanguage() {
  Application->SetTitle("Select Language");
  TSelLanguageForm* form = nullptr;
  Application->CreateForm(form);
  // The list is filled before the message loop, so the window shows it at its first activation.
  FillSelectLanguageList(*form, ArgumentsText());
  Application->Run();
}
