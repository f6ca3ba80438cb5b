// Shows the program's message dialog on a real X server for the end-to-end tests.
//
//   curvella_e2e_message_dialog --output FILE     in Russian, twice at the place it reports; writes to the
//                                                 file, line by line as it happens:
//   buttons=<text>@<x>,<y>,<width>,<height>;...   the push buttons of the dialog as the toolkit shows
//                                                  them, left to right, in the dialog's client area
//   first=<result> <x> <y>                         the first dialog's result and reported position
//   second=<result> <x> <y>                        the same for the dialog opened at that position
//
//   curvella_e2e_message_dialog --error MESSAGE   the error with the message and OK, in English, as the
//                                                 program shows it: a picture to compare the program's
//                                                 own with
#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/SysUtils.h"

namespace {

std::ofstream gOutput;

void WriteLine(const std::string& line) {
  gOutput << line << std::endl;
}

// The buttons of the shown window of that title, read from the toolkit's widgets.
void ReportButtons(const std::string& title) {
  QWidget* window = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle().toStdString() == title) window = widget;
  if (!window) return;
  std::vector<QPushButton*> buttons;
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->isVisible()) buttons.push_back(button);
  if (buttons.empty()) return;
  std::sort(buttons.begin(), buttons.end(), [window](QPushButton* a, QPushButton* b) {
    return a->mapTo(window, QPoint()).x() < b->mapTo(window, QPoint()).x();
  });
  std::string line = "buttons=";
  for (QPushButton* button : buttons) {
    const QPoint at = button->mapTo(window, QPoint());
    line += button->text().toStdString() + "@" + std::to_string(at.x()) + "," + std::to_string(at.y()) + "," +
            std::to_string(button->width()) + "," + std::to_string(button->height()) + ";";
  }
  WriteLine(line);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "--output" && std::string(argv[1]) != "--error")) {
    std::fprintf(stderr, "usage: %s --output FILE | --error MESSAGE\n", argv[0]);
    return 2;
  }
  SetCommandLineArgs(argc, argv);
  if (std::string(argv[1]) == "--error") {
    EnsureGuiApplication();
    Application->SetTitle("Curvella");
    ExtMessageDlg(argv[2], mtError, {mbOK}, 0);
    return 0;
  }
  gOutput.open(argv[2]);
  EnsureGuiApplication();
  Application->SetTitle("Curvella");
  InitTranslator();
  LoadBuiltInLanguage(*Translator());
  Screen->OnActiveFormChange = [](TObject*) {
    if (auto* form = dynamic_cast<TMessageForm*>(Screen->ActiveForm())) ReportButtons(form->Caption());
  };

  int x = -1;
  int y = -1;
  int result = ExtMessageDlgPosVar("Syntax error", mtConfirmation, {mbYes, mbNo, mbCancel}, 0, x, y, "");
  WriteLine("first=" + std::to_string(result) + " " + std::to_string(x) + " " + std::to_string(y));
  result = ExtMessageDlgPosVar("Syntax error", mtConfirmation, {mbYes, mbNo, mbCancel}, 0, x, y, "");
  WriteLine("second=" + std::to_string(result) + " " + std::to_string(x) + " " + std::to_string(y));
  FreeTranslator();
  return 0;
}
