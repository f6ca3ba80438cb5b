// A small window for proving the end-to-end harness on a real X server: a coloured area and a text
// edit. Every key press is recorded as its shortcut text (through the layer's key conversion); F2
// saves the edit's text through the layer's save dialog; F3 hides the window (the program goes on);
// Esc ends the program, which then writes what it saw to the output file:
//   text=<the edit's text>
//   keys=<shortcut texts of the keys pressed, comma-separated>
//   saved=<each file saved>
// With --hint TITLE, a small window titled TITLE that bypasses the window manager and takes no focus
// shows first and stays, as a hint of the program does.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/GuiApplication.h"
#include "platform/KeyCodes.h"
#include "platform/QtKeyCodes.h"

namespace {

struct Options {
  std::string output;
  std::string folder;  // where the save dialog starts
  std::string hint;    // the title of the hint window, if one shows
};

class KeyRecorder : public QObject {
 public:
  KeyRecorder(QLineEdit* edit, const Options& options) : FEdit(edit), FOptions(options) {}

  std::vector<std::string> Keys;
  std::vector<std::string> Saved;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Keys sent to the edit, once each (an ignored key travels on to the parents); the dialogs' own
    // keys are not recorded.
    if (event->type() != QEvent::KeyPress || watched != FEdit) return false;
    const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
    if (keyEvent.isAutoRepeat()) return false;
    const unsigned key = VirtualKeyOf(keyEvent);
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
    const TShortCut shortCut = ShortCut(key, ShiftStateFromQt(keyEvent.modifiers(), Qt::NoButton));
    const std::string text = ShortCutToText(shortCut);
    Keys.push_back(text.empty() ? "?" + std::to_string(key) : text);
    if (key == VK_ESCAPE) {
      QApplication::quit();
      return true;
    }
    if (key == VK_F2) {
      Save();
      return true;
    }
    if (key == VK_F3) {
      FEdit->window()->hide();
      return true;
    }
    return false;
  }

 private:
  void Save() {
    TSaveDialog dialog(nullptr);
    dialog.SetTitle("Save Harness Text");
    dialog.SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    dialog.SetDefaultExt("txt");
    dialog.SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist});
    dialog.SetInitialDir(FOptions.folder);
    if (!dialog.Execute()) return;
    std::ofstream(dialog.FileName()) << FEdit->text().toStdString();
    Saved.push_back(dialog.FileName());
  }

  QLineEdit* FEdit;
  const Options& FOptions;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--output") options.output = argv[i + 1];
    if (name == "--folder") options.folder = argv[i + 1];
    if (name == "--hint") options.hint = argv[i + 1];
  }
  if (options.output.empty()) {
    std::fprintf(stderr, "usage: %s --output FILE [--folder DIR] [--hint TITLE]\n", argv[0]);
    return 2;
  }

  EnsureGuiApplication();
  QWidget hint(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
  if (!options.hint.empty()) {
    hint.setWindowTitle(QString::fromStdString(options.hint));
    hint.setAttribute(Qt::WA_ShowWithoutActivating);
    hint.setGeometry(10, 10, 90, 18);
    hint.show();
  }
  QWidget window;
  window.setWindowTitle(QStringLiteral("Curvella E2E Harness"));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* area = new QWidget(&window);
  area->setObjectName(QStringLiteral("ColourArea"));
  area->setFixedSize(200, 100);
  area->setAutoFillBackground(true);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, QColor(0x20, 0x60, 0xC0));
  area->setPalette(palette);
  auto* edit = new QLineEdit(&window);
  layout->addWidget(area);
  layout->addWidget(edit);
  window.show();
  edit->setFocus();

  KeyRecorder recorder(edit, options);
  qApp->installEventFilter(&recorder);
  const int status = QApplication::exec();

  std::ofstream output(options.output);
  output << "text=" << edit->text().toStdString() << "\nkeys=";
  for (std::size_t i = 0; i < recorder.Keys.size(); ++i) output << (i ? "," : "") << recorder.Keys[i];
  output << "\n";
  for (const std::string& saved : recorder.Saved) output << "saved=" << saved << "\n";
  return status;
}
