// Makes sure the Qt application object that fonts, images and windows need exists.
#include "platform/GuiApplication.h"

#include <QApplication>
#include <cstdlib>

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) {
    const char* display = std::getenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
  }
  // QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "curvella";
  static char* argv[] = {name, nullptr};
  // Never deleted: other objects may use Qt until the very end of the process.
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}
