// The class library's standard message box: dialog types, button sets and modal results.
#include "platform/Dialogs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Restore.h"
#include "platform/StdCtrls.h"
#include "platform/TextDraw.h"
#include "platform/Theme.h"

namespace {

// One row of the table: the component name, the caption before translation with & before its
// accelerator letter, and the modal result.
struct ButtonKind {
  const char* name;
  const char* caption;
  int result;
};

// Row i belongs to the TMsgDlgBtn of value i, so the rows keep the enum's order; Help's result
// mrNone lets its click leave the modal box open.
constexpr std::array<ButtonKind, 11> kButtons = {{
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll},
    {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", mrNone},
}};

// The enum's value is the index: button must be one of the eleven kinds.
const ButtonKind& Kind(TMsgDlgBtn button) {
  return kButtons[static_cast<std::size_t>(button)];
}

// Empty until SetLayerTextTranslator sets it; while empty, LayerText returns its texts unchanged.
std::function<std::string(const std::string&)>& LayerTranslator() {
  static std::function<std::string(const std::string&)> translator;
  return translator;
}

TMessageDlgHook& MessageDlgHookSlot() {
  static TMessageDlgHook hook;
  return hook;
}

// Tries the candidates in the given order and reports the first that is in the set; button is left
// as it was when none is.
bool FirstOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> candidates, TMsgDlgBtn& button) {
  for (TMsgDlgBtn candidate : candidates) {
    if (buttons.Contains(candidate)) {
      button = candidate;
      return true;
    }
  }
  return false;
}

// Converts dialog units to pixels, rounding to the nearest: 8 units at a letter width of 7 over
// divider 4 give (56 + 2) / 4 = 14.
int Scale(int value, int units, int divider) {
  return (value * units + divider / 2) / divider;
}

// The system icon of a dialog type; 0 for none.
int IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return IDI_WARNING;
    case mtError:
      return IDI_ERROR;
    case mtInformation:
      return IDI_INFORMATION;
    case mtConfirmation:
      return IDI_QUESTION;
    case mtCustom:
      break;
  }
  return 0;
}

}  // namespace

const char* MsgDlgButtonName(TMsgDlgBtn button) {
  return Kind(button).name;
}

const char* MsgDlgButtonCaption(TMsgDlgBtn button) {
  return Kind(button).caption;
}

int MsgDlgButtonResult(TMsgDlgBtn button) {
  return Kind(button).result;
}

bool MsgDlgDefaultButton(TMsgDlgButtons buttons, TMsgDlgBtn& button) {
  return FirstOf(buttons, {mbOK, mbYes, mbRetry}, button);
}

bool MsgDlgCancelButton(TMsgDlgButtons buttons, TMsgDlgBtn& button) {
  return FirstOf(buttons, {mbCancel, mbNo, mbOK}, button);
}

std::string MsgDlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return std::string();
}

void SetLayerTextTranslator(std::function<std::string(const std::string& text)> translator) {
  LayerTranslator() = std::move(translator);
}

std::string LayerText(const std::string& text) {
  const auto& translator = LayerTranslator();
  return translator ? translator(text) : text;
}

// mtCustom gets an empty caption, which CreateMessageDialog replaces by the application's title.
int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  const std::string caption = type == mtCustom ? std::string() : LayerText(MsgDlgCaption(type));
  return MessageDlgCaptioned(msg, caption, type, buttons, helpCtx);
}

TForm* CreateMessageDialog(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                           const std::string& caption) {
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsDialog);
  form->Font().SetData(ThemeFont(TThemeFont::Message));
  TCanvas& canvas = form->Canvas();
  // The canvas takes the form's font, so every measurement below is made in the message font.
  canvas.Font().Assign(&form->Font());
  // Dialog units: the average width of the letters and the height of a line.
  const TSize letters = canvas.TextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Integer division by the 52 letters measured: a width of 364 pixels gives a unit of 7.
  const int unitX = letters.cx / 52;
  const int unitY = letters.cy;
  const int horzMargin = Scale(8, unitX, 4);
  const int vertMargin = Scale(8, unitY, 8);
  const int horzSpacing = Scale(10, unitX, 4);
  const int vertSpacing = Scale(10, unitY, 8);
  const int buttonHeight = Scale(14, unitY, 8);
  const int buttonSpacing = Scale(4, unitX, 4);
  int buttonWidth = Scale(50, unitX, 4);
  int buttonCount = 0;
  // The buttons speak the interface's language.
  std::array<std::string, kButtons.size()> captions;
  // The first pass counts the buttons and widens all of them alike to the widest translated
  // caption plus 8 pixels, never below 50 quarter units.
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (!buttons.Contains(static_cast<TMsgDlgBtn>(i))) continue;
    ++buttonCount;
    captions[i] = LayerText(kButtons[i].caption);
    TRect text{0, 0, 0, 0};
    // DT_CALCRECT only measures: the caption's width is left in text.Right.
    DrawText(canvas, captions[i], text, DT_CALCRECT | DT_LEFT | DT_SINGLELINE);
    buttonWidth = std::max(buttonWidth, text.Right + 8);
  }
  // The text wraps at half the screen's width.
  TRect textRect{0, 0, Screen->Width() / 2, 0};
  // With DT_CALCRECT and DT_WORDBREAK, Right and Bottom become the size of the wrapped text, no
  // wider than the limit.
  DrawText(canvas, msg, textRect, DT_CALCRECT | DT_WORDBREAK);
  const int icon = IconOf(type);
  int iconTextWidth = textRect.Right;
  int iconTextHeight = textRect.Bottom;
  // The 32-pixel icon stands left of the text with horzSpacing between them, and the row is at
  // least as tall as the icon.
  if (icon) {
    iconTextWidth += 32 + horzSpacing;
    iconTextHeight = std::max(iconTextHeight, 32);
  }
  // With two buttons 75 wide and a spacing of 7 the group is 75 * 2 + 7 = 157 pixels; with no
  // buttons it is 0.
  const int groupWidth = buttonCount > 0 ? buttonWidth * buttonCount + buttonSpacing * (buttonCount - 1) : 0;
  form->SetCaption(!caption.empty()   ? caption
                   : type == mtCustom ? Application->Title()
                                      : LayerText(MsgDlgCaption(type)));
  // The box is at least as wide as its title needs.
  form->SetClientWidth(std::max({iconTextWidth + 2 * horzMargin, groupWidth + 2 * horzMargin,
                                 CaptionNeededClientWidth(*form)}));
  form->SetClientHeight(iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin);
  // Centres by the outer size, which the client size set above determines.
  form->SetLeft(Screen->Width() / 2 - form->Width() / 2);
  form->SetTop(Screen->Height() / 2 - form->Height() / 2);
  if (icon) {
    auto* image = new TImage(form);
    image->SetName("Image");
    image->SetParent(form);
    LoadSystemIcon(image->Picture().Bitmap(), icon, form->Color());
    image->SetBounds(horzMargin, vertMargin, 32, 32);
  }
  auto* label = new TLabel(form);
  label->SetName("Message");
  label->SetParent(form);
  label->SetWordWrap(true);
  label->SetCaption(msg);
  // The label starts past the icon and its spacing when there is one (iconTextWidth -
  // textRect.Right is then 32 + horzSpacing), else at the margin.
  label->SetBounds(iconTextWidth - textRect.Right + horzMargin, vertMargin, textRect.Right, textRect.Bottom);
  // mbHelp is only a starting value; it counts only when hasDefault or hasCancel is true.
  TMsgDlgBtn defaultButton = mbHelp;
  TMsgDlgBtn cancelButton = mbHelp;
  const bool hasDefault = MsgDlgDefaultButton(buttons, defaultButton);
  const bool hasCancel = MsgDlgCancelButton(buttons, cancelButton);
  // The group is centred in the final client width, which may exceed the group's own width.
  int x = (form->ClientWidth() - groupWidth) / 2;
  // The second pass runs in the same order as the first, so captions[i] is the caption measured
  // there.
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const auto kind = static_cast<TMsgDlgBtn>(i);
    if (!buttons.Contains(kind)) continue;
    auto* button = new TButton(form);
    button->SetName(kButtons[i].name);
    button->SetParent(form);
    button->SetCaption(captions[i]);
    button->SetModalResult(kButtons[i].result);
    button->SetDefault(hasDefault && kind == defaultButton);
    button->SetCancel(hasCancel && kind == cancelButton);
    button->SetBounds(x, iconTextHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
    // The default button has the focus when the box shows.
    if (button->Default()) form->OnShow = [form, button](TObject*) { form->SetActiveControl(button); };
    // The Help button shows the form's help topic and leaves the box open.
    if (kind == mbHelp) button->OnClick = [form](TObject*) { Application->HelpContext(form->HelpContext()); };
  }
  return form;
}

int MessageDlgCaptioned(const std::string& msg, const std::string& caption, TMsgDlgType type,
                        TMsgDlgButtons buttons, int helpCtx) {
  // With a hook set no form is made: the hook's answer is the result.
  if (const TMessageDlgHook& hook = MessageDlgHookSlot()) return hook(msg, type, buttons, helpCtx);
  TForm* form = CreateMessageDialog(msg, type, buttons, caption);
  // The guard notices when the form was destroyed while shown, so the scope exit frees it only
  // while it still exists, also when ShowModal throws.
  TGuardedPtr<TForm> guard(form);
  int result = mrCancel;
  const TScopeExit freeForm([&]() noexcept {
    if (guard) form->Free();
  });
  // Set before ShowModal so that the Help button's handler reads this topic.
  form->SetHelpContext(helpCtx);
  result = form->ShowModal();
  return result;
}

void SetMessageDlgHook(TMessageDlgHook hook) {
  MessageDlgHookSlot() = std::move(hook);
}

const TMessageDlgHook& MessageDlgHook() {
  return MessageDlgHookSlot();
}
