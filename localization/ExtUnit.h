// The program's message dialog: a form of ours with every text translated, the message font and an icon
// drawn for each dialog type.
#pragma once

#include <string>

#include "platform/Dialogs.h"
#include "platform/Forms.h"

class TBitmap;

// The form of the message dialog. It is built at run time by ExtCreateMessageDialog; the form itself
// holds no components.
class TMessageForm : public TForm {
 public:
  // The empty form; its font is the theme's message font.
  explicit TMessageForm(TComponent* owner);

  // The click of the Help button: asks the application for the help topic of HelpContext (with the
  // form's help file, when it has one) and leaves the dialog open.
  void HelpButtonClick(TObject* sender);

  // The help file the topic is in; empty: the application's.
  const std::string& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const std::string& value) { FHelpFile = value; }

 private:
  std::string FHelpFile;
};

// Builds the dialog without showing it: the translated message, wrapped at half the screen width, with
// the icon of the type on its left, the caption of the type, and a row of buttons of the set in their
// fixed order under it, the form centred on the screen. Enter presses the default button (OK, else
// Yes, else Retry), Esc the cancel button (Cancel, else No, else OK); the close box ends the dialog
// with mrCancel. The caller frees the form.
TMessageForm* ExtCreateMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);

// Shows the dialog modally and returns the modal result of the button pressed (mrCancel from the close
// box). The help context and file serve the Help button. The dialog opens with its left edge at x and
// its top at y where they are not negative, otherwise centred.
//
// While a message-box hook is installed (SetMessageDlgHook: tests, programs without a screen) the hook
// answers in place of the dialog and gets the translated message.
int ExtMessageDlgPosHelp(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                         int x, int y, const std::string& helpFileName);
// The common form: centred, the application's help file.
int ExtMessageDlg(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx);
// A warning with OK alone.
void ExtWarning(const std::string& msg);
// A warning about a field's input, after which the field has the focus (when it can take it).
void ExtRefuseField(const std::string& msg, TWinControl* field);
// As ExtMessageDlgPosHelp; afterwards x and y hold where the dialog was when it closed (moved there by
// the user, or where it opened), so that a question asked again in a loop opens at the same place.
// The hook leaves them unchanged.
int ExtMessageDlgPosVar(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                        int& x, int& y, const std::string& helpFileName);

// Draws the 32 x 32 icon of a dialog type onto a background of the colour: a yellow triangle with "!"
// (warning), a red disc with a white cross (error), a blue disc with "i" (information) or with "?"
// (confirmation); mtCustom has none (the bitmap is left as it is). Edges are smoothed against the
// background.
void DrawMessageIcon(TBitmap& bitmap, TMsgDlgType dlgType, TColor background);
