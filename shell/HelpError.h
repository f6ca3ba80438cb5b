// Help: the help file opened through the desktop at a topic or at its contents, and the window that
// explains why help cannot be shown.
#pragma once

#include <string>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The address the explanation's link opens.
extern const char* const HelpDownloadAddress;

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
  void HTMLHelpStaticTextClick(TObject* sender);
};

// Shows a topic page of the application's help ("Dialogs/Options.htm"), respectively its contents,
// through the desktop. The help file is the application's help file; its pages, where they lie
// unpacked in the folder of the file's name without its extension, are opened at the topic.
// EInOutError when neither the page nor the help file exists, the topic leaves the help's folder, or
// the desktop has no program that opens them.
void HtmlHelpShowTopic(const std::string& topic);
void HtmlHelpShowContents();

// The explanation window: created, translated, shown modally and freed.
void ShowHelpErrorForm();

// Makes ShowHelpTopic use the two above and the explanation window.
void InstallHelp();
