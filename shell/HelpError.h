// Help: the pages of the help opened through the desktop at a topic, at their front page or at a
// dialog's help context (F1), and the window that explains why help cannot be shown.
#pragma once

#include <string>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The screen cursor the main window registers for links (a hand).
constexpr TCursor HandCursorNumber = 5;

class THelpErrorForm : public TForm {
 public:
  explicit THelpErrorForm(TComponent* owner);

  TButton* OKButton = nullptr;
  TPanel* Panel = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* HTMLHelpStaticText = nullptr;
  TLabel* Label3 = nullptr;

  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void HTMLHelpStaticTextMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void HTMLHelpStaticTextMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // Tries the front page once more; a failure shows nothing further.
  void HTMLHelpStaticTextClick(TObject* sender);
};

// The help's pages lie beside the application's help file, in the folder of the file's name without
// its extension ("<program folder>/Quadrel/" for "Quadrel.chm"); the help file itself need not exist.
// The front page of that folder; empty without a help file.
std::string HelpFrontPage();

// Shows a topic page of the help ("Dialogs/Options.htm"), respectively its front page, in the
// desktop's browser. EInOutError when the page does not exist, the topic leaves the help's folder, or
// the desktop has no program that opens it.
void HtmlHelpShowTopic(const std::string& topic);
void HtmlHelpShowContents();

// The explanation window: created, translated, shown modally and freed.
void ShowHelpErrorForm();

// The page of a help context through ShowHelpTopic: the context's own page, or the front page for a
// context without one. False, and nothing shown, for context 0.
bool ShowHelpContext(int context);

// F1 (without Shift, Ctrl or Alt) in a window of the program: the help context of the focused control,
// else of the nearest of its parents that has one, through the application's help (HELP_CONTEXT); the
// front page when none has a context. True when the message was F1.
bool HelpKeyMessage(const TMsg& msg);

// Makes ShowHelpTopic use the pages and the explanation window, and gives the owner application
// events that answer F1 and the application's help-context requests with the pages.
void InstallHelp(TComponent* owner);
