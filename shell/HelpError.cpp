// Help through the desktop's browser, F1 and help contexts, and the window that explains why help
// cannot be shown.
#include "shell/HelpError.h"

#include <filesystem>

#include "bars/Bars.h"
#include "document/HelpTopics.h"
#include "document/Utilities.h"
#include "localization/TransUnit.h"
#include "platform/Desktop.h"
#include "platform/KeyCodes.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"

namespace {

// The error code that every failure in this file's help calls carries.
constexpr int kInOutError = 2;

// The folder of the pages: beside the help file, named as the file without its extension.
std::filesystem::path HelpFolder() {
  // Throws rather than return an empty folder, so that a topic cannot resolve to a path relative
  // to the current folder; for ".../Quadrel.chm" the folder is ".../Quadrel".
  const std::string file = Application ? Application->HelpFile() : std::string();
  if (file.empty()) throw EInOutError("No help file", kInOutError);
  const std::filesystem::path path(file);
  return path.parent_path() / path.stem();
}

void OpenPage(const std::filesystem::path& page) {
  // The error_code overload turns a missing or unreadable page into false instead of a filesystem
  // exception, so every failure here reaches callers as EInOutError.
  std::error_code error;
  if (!std::filesystem::is_regular_file(page, error))
    throw EInOutError("No help page: " + page.string(), kInOutError);
  if (!OpenLocalFile(page.string())) throw EInOutError("Cannot show help: " + page.string(), kInOutError);
}

}  // namespace

std::string HelpFrontPage() {
  const std::string file = Application ? Application->HelpFile() : std::string();
  // Checked before HelpFolder, which would throw; the explanation window's FormCreate calls this
  // and so it must not throw.
  if (file.empty()) return std::string();
  return (HelpFolder() / HelpContentsPage).string();
}

void HtmlHelpShowTopic(const std::string& topic) {
  // Normalizing first folds any inner ".." away, so escaping the folder shows up as a leading
  // "..": "Dialogs/../../x.htm" becomes "../x.htm" and is refused.
  const std::filesystem::path relative = std::filesystem::path(topic).lexically_normal();
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
    throw EInOutError("No such help topic: " + topic, kInOutError);
  OpenPage(HelpFolder() / relative);
}

void HtmlHelpShowContents() {
  OpenPage(HelpFolder() / HelpContentsPage);
}

void ShowHelpErrorForm() {
  THelpErrorForm* form = nullptr;
  Application->CreateForm(form);
  // The form is freed even when translating or showing it throws.
  const TScopeExit freeForm([form]() noexcept { form->Free(); });
  if (Translator()) Translator()->TranslateComponent(form);
  form->ShowModal();
}

bool ShowHelpContext(int context) {
  if (context == 0) return false;
  // An unknown context gives an empty topic, which the installed topic service turns into the
  // front page.
  ShowHelpTopic(HelpContextTopic(context));
  return true;
}

bool HelpKeyMessage(const TMsg& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1) return false;
  const TShiftState shift = KeyDataToShiftState(msg.lParam);
  if (shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return false;
  // A held key repeats: the page opens once.
  if (msg.lParam & (LPARAM{1} << 30)) return true;
  // In a menu the highlighted item's help opens (the menu's own key handling).
  if (GetActiveBarControl()) return false;
  TWinControl* control = nullptr;
  // The message may be addressed to a window that no control wraps; its parents are tried until
  // one belongs to a control.
  for (HWND h = msg.hwnd; !control && h; h = GetParent(h)) control = FindControl(h);
  int context = 0;
  // Stops at the first control, from the focused one outward, whose context is not 0.
  for (TControl* c = control; c && context == 0; c = c->Parent()) context = c->HelpContext();
  if (context != 0) {
    // Goes through the application so that the OnHelp handler installed below opens the page.
    Application->HelpContext(context);
  } else {
    // An empty topic opens the front page.
    ShowHelpTopic("");
  }
  return true;
}

void InstallHelp(TComponent* owner) {
  // The topic service maps an empty topic to the front page, any other to its page; the second
  // service shows the explanation window.
  SetHelpServices({[](const std::string& topic) {
                     if (topic.empty()) {
                       HtmlHelpShowContents();
                     } else {
                       HtmlHelpShowTopic(topic);
                     }
                   },
                   [] { ShowHelpErrorForm(); }});
  auto* events = new TApplicationEvents(owner);
  events->SetName("HelpEvents");
  events->OnMessage = [](TMsg& msg, bool& handled) {
    // A message another handler already took is left alone; F1 is marked handled so it is not
    // processed further.
    if (!handled && HelpKeyMessage(msg)) handled = true;
  };
  // A help context opens its page (help contexts reach the help only through here).
  events->OnHelp = [](std::uint16_t command, std::intptr_t data, bool& callHelp) {
    // Keeps the application's own help engine from running for any command; only context requests
    // are answered here.
    callHelp = false;
    if (command != HELP_CONTEXT && command != HELP_CONTEXTPOPUP) return false;
    return ShowHelpContext(static_cast<int>(data));
  };
}

// ---------------------------------------------------------------------------------------------
// THelpErrorForm

THelpErrorForm::THelpErrorForm(TComponent* owner) : TForm(owner) {
  SetName("HelpErrorForm");
  SetCaption("Curvella Help");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(386, 212);

  Panel = new TPanel(this);
  Panel->SetName("Panel");
  Panel->SetParent(this);
  Panel->SetCaption("");
  Panel->SetBevelOuter(bvLowered);
  Panel->SetBounds(8, 8, 370, 158);

  // Fixed-size word-wrapped labels on the panel, owned by the form so they are freed with it.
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
                 "Sorry, but the help cannot be shown: its pages beside the program, or a web browser of "
                 "the desktop that opens them, are missing. The help begins with the page",
                 10, 68);
  // The front page's file, filled in when the window is created.
  HTMLHelpStaticText = label("HTMLHelpStaticText", "", 82, 32);
  HTMLHelpStaticText->SetTag(TagNotTranslated);  // a file name, not a text
  Label3 =
      label("Label3", "Without its pages and a web browser you can't use on-line help in Curvella.", 118, 36);

  OKButton = new TButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  // Both default and cancel: Enter and Escape alike close the window with mrOk.
  OKButton->SetCancel(true);
  OKButton->SetModalResult(mrOk);
  OKButton->SetBounds(156, 178, 75, 25);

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
  // The caption is the front page's full path, or empty without a help file.
  HTMLHelpStaticText->SetCaption(HelpFrontPage());
}

void THelpErrorForm::FormShow(TObject* /*sender*/) {
  // Link colours: blue at rest, purple while the left button is held on it.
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
  // Always the front page, whatever the caption says; this window is already the answer to a failure.
  try {
    HtmlHelpShowContents();
  } catch (const std::exception&) {
  }
}
