// The class library's standard message box: dialog types, button sets and modal results.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/ModalResults.h"

class TForm;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button kinds in the order the buttons appear, left to right.
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};

// A set of button kinds.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn button : buttons) Include(button);
  }

  constexpr bool Contains(TMsgDlgBtn button) const { return (FBits & Bit(button)) != 0; }
  constexpr void Include(TMsgDlgBtn button) { FBits |= Bit(button); }
  constexpr void Exclude(TMsgDlgBtn button) { FBits &= ~Bit(button); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

 private:
  static constexpr unsigned Bit(TMsgDlgBtn button) { return 1u << static_cast<unsigned>(button); }
  unsigned FBits = 0;
};

// What each button kind is: component name, caption before translation and modal result (the Help
// button has none: it shows help and leaves the dialog open).
const char* MsgDlgButtonName(TMsgDlgBtn button);
const char* MsgDlgButtonCaption(TMsgDlgBtn button);
int MsgDlgButtonResult(TMsgDlgBtn button);

// The button that Enter presses: OK when in the set, else Yes, else Retry; false when none of them is.
bool MsgDlgDefaultButton(TMsgDlgButtons buttons, TMsgDlgBtn& button);
// The button that Esc presses: Cancel when in the set, else No, else OK; false when none of them is.
bool MsgDlgCancelButton(TMsgDlgButtons buttons, TMsgDlgBtn& button);

// The standard caption of a dialog type: "Warning", "Error", "Information", "Confirm"; empty for
// mtCustom, which shows the application title.
std::string MsgDlgCaption(TMsgDlgType type);

// Builds the box of MessageDlg as a form owned by the application (the caller shows and frees it):
// in the message font, the text wrapped at half the screen's width beside the type's icon (a TImage
// named "Image"; none for mtCustom) in a TLabel named "Message", below them the buttons of the set
// in their order, centred, named by MsgDlgButtonName, with their captions and modal results, the
// default and cancel buttons as MsgDlgDefaultButton and MsgDlgCancelButton say; the Help button
// shows the form's HelpContext and leaves the box open. Margins, spacings and button sizes are in
// dialog units (a quarter of the average letter width, an eighth of the line height); the form is
// centred on the screen, its caption the one given, else the type's (the application's title for
// mtCustom), and it is at least as wide as its title bar needs to show the caption whole. The
// buttons' captions and the type's caption are the layer's texts (LayerText).
TForm* CreateMessageDialog(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                           const std::string& caption = std::string());

// Shows a modal message box with the icon and caption of the type and the buttons of the set in their
// order, centred on the screen; returns the modal result of the button pressed. Enter presses the
// default button and Esc the cancel button; closing the window gives mrCancel. Lines of the message are
// separated by CR (CR LF and LF also break lines). The texts are shown as given: this box serves
// before or outside the translated interface. It is the form of CreateMessageDialog, shown on the
// layer's own modal loop.
int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx);

// The same box with a caption of its own (the application's message box and exception box); the
// hook serves it too.
int MessageDlgCaptioned(const std::string& msg, const std::string& caption, TMsgDlgType type,
                        TMsgDlgButtons buttons, int helpCtx);

// Translates the layer's own texts: the captions of the message box's buttons and of its dialog
// types, and the questions of the file dialogs. The translated interface sets it at start; without
// one (nullptr) they are English.
void SetLayerTextTranslator(std::function<std::string(const std::string& text)> translator);
// A text of the layer as the translator gives it.
std::string LayerText(const std::string& text);

// Replaces every message box by a call of the hook, which returns the modal result (tests, and programs
// without a screen). An empty hook restores the real box.
using TMessageDlgHook =
    std::function<int(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx)>;
void SetMessageDlgHook(TMessageDlgHook hook);
// The hook in effect (empty when the real box is shown); message dialogs of the program's own honour it too.
const TMessageDlgHook& MessageDlgHook();
