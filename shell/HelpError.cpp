// Help through the desktop, and the window that explains why help cannot be shown.
#include "shell/HelpError.h"

#include <filesystem>

#include "document/Utilities.h"
#include "localization/TransUnit.h"
#include "platform/Desktop.h"
#include "platform/SysUtils.h"

const char* const HelpDownloadAddress = "https://curvella.example.org/help/";

namespace {

constexpr int kInOutError = 2;

std::filesystem::path HelpFile() {
  const std::string file = Application ? Application->HelpFile() : std::string();
  if (file.empty()) throw EInOutError("No help file", kInOutError);
  return std::filesystem::path(file);
}

void Open(const std::filesystem::path& file) {
  if (!OpenLocalFile(file.string())) throw EInOutError("Cannot show help: " + file.string(), kInOutError);
}

}  // namespace

void HtmlHelpShowTopic(const std::string& topic) {
  const std::filesystem::path file = HelpFile();
  const std::filesystem::path relative = std::filesystem::path(topic).lexically_normal();
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
    throw EInOutError("No such help topic: " + topic, kInOutError);
  const std::filesystem::path page = file.parent_path() / file.stem() / relative;
  std::error_code error;
  if (std::filesystem::is_regular_file(page, error)) {
    Open(page);
    return;
  }
  if (!std::filesystem::is_regular_file(file, error)) throw EInOutError("Cannot open help file", kInOutError);
  Open(file);
}

void HtmlHelpShowContents() {
  const std::filesystem::path file = HelpFile();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) throw EInOutError("Cannot open help file", kInOutError);
  Open(file);
}

void ShowHelpErrorForm() {
  THelpErrorForm* form = nullptr;
  Application->CreateForm(form);
  try {
    if (Translator()) Translator()->TranslateComponent(form);
    form->ShowModal();
  } catch (...) {
    form->Free();
    throw;
  }
  form->Free();
}

void InstallHelp() {
  SetHelpServices({[](const std::string& topic) {
                     if (topic.empty()) {
                       HtmlHelpShowContents();
                     } else {
                       HtmlHelpShowTopic(topic);
                     }
                   },
                   [] { ShowHelpErrorForm(); }});
}

// ---------------------------------------------------------------------------------------------
// THelpErrorForm

THelpErrorForm::THelpErrorForm(TComponent* owner) : TForm(owner) {
  SetName("HelpErrorForm");
  SetCaption("Curvella Help");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(386, 202);

  Panel = new TPanel(this);
  Panel->SetName("Panel");
  Panel->SetParent(this);
  Panel->SetCaption("");
  Panel->SetBevelOuter(bvLowered);
  Panel->SetBounds(8, 8, 370, 148);

  auto label = [this](const char* name, const char* caption, int top, int height) {
    auto* result = new TLabel(this);
    result->SetName(name);
    result->SetParent(Panel);
    result->SetAutoSize(false);
    result->SetWordWrap(true);
    result->SetCaption(caption);
    result->SetBounds(12, top, 346, height);
    return result;
  };
  Label1 = label("Label1",
                 "Sorry, but the help cannot be shown: the help file beside the program, or a program of "
                 "the desktop that opens it, is missing. You need to install a viewer of compiled HTML help "
                 "files, or you may read the help on the web page",
                 10, 68);
  HTMLHelpStaticText = label("HTMLHelpStaticText", HelpDownloadAddress, 82, 18);
  HTMLHelpStaticText->SetTag(TagNotTranslated);  // an address, not a text
  Label3 = label("Label3", "In other cases you can't use on-line help in Curvella.", 106, 36);

  OKButton = new TButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetCancel(true);
  OKButton->SetModalResult(mrOk);
  OKButton->SetBounds(156, 168, 75, 25);

  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  HTMLHelpStaticText->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                           int y) {
    HTMLHelpStaticTextMouseDown(sender, button, shift, x, y);
  };
  HTMLHelpStaticText->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                         int y) { HTMLHelpStaticTextMouseUp(sender, button, shift, x, y); };
  HTMLHelpStaticText->OnClick = [this](TObject* sender) { HTMLHelpStaticTextClick(sender); };
}

void THelpErrorForm::FormCreate(TObject* /*sender*/) {
  HTMLHelpStaticText->SetCursor(HandCursorNumber);
}

void THelpErrorForm::FormShow(TObject* /*sender*/) {
  HTMLHelpStaticText->Font().SetColor(clBlue);
}

void THelpErrorForm::HTMLHelpStaticTextMouseDown(TObject* /*sender*/, TMouseButton button,
                                                 TShiftState /*shift*/, int /*x*/, int /*y*/) {
  if (button == mbLeft) HTMLHelpStaticText->Font().SetColor(clPurple);
}

void THelpErrorForm::HTMLHelpStaticTextMouseUp(TObject* /*sender*/, TMouseButton button,
                                               TShiftState /*shift*/, int /*x*/, int /*y*/) {
  if (button == mbLeft) HTMLHelpStaticText->Font().SetColor(clBlue);
}

void THelpErrorForm::HTMLHelpStaticTextClick(TObject* /*sender*/) {
  // Always the one fixed address.
  OpenWebAddress(HelpDownloadAddress);
}
