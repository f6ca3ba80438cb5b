// Makes sure the Qt application object that fonts, images and windows need exists.
#include "platform/GuiApplication.h"

#include <QApplication>
#include <QExposeEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Restore.h"

namespace {

// A request to paint that came while a painting ran, kept to be posted again after it.
struct TWaitingPaint {
  QPointer<QObject> Receiver;
  QEvent::Type Type;
  QSize Size, OldSize;  // of a resize
};

int gPaintDepth = 0;
int gDeferredCount = 0;
std::vector<TWaitingPaint> gWaiting;

// The events that make the toolkit paint a top-level window (its backing store) at once.
bool StartsPainting(QObject* receiver, QEvent::Type type) {
  switch (type) {
    case QEvent::UpdateRequest:
    case QEvent::Paint:
      return true;
    case QEvent::Expose:
    case QEvent::Resize:
      // An exposed or resized window of the toolkit syncs its backing store; a widget's own resize
      // event paints nothing.
      return receiver->isWindowType();
    default:
      return false;
  }
}

void Wait(QObject* receiver, QEvent* event) {
  ++gDeferredCount;
  const QEvent::Type type = event->type();
  for (TWaitingPaint& w : gWaiting) {
    if (w.Receiver != receiver || w.Type != type) continue;
    if (type == QEvent::Resize) w.Size = static_cast<QResizeEvent*>(event)->size();
    return;
  }
  TWaitingPaint w{receiver, type, {}, {}};
  if (type == QEvent::Resize) {
    w.Size = static_cast<QResizeEvent*>(event)->size();
    w.OldSize = static_cast<QResizeEvent*>(event)->oldSize();
  }
  gWaiting.push_back(std::move(w));
}

// Posts again what waited for the painting that has just ended.
void PostWaiting() {
  std::vector<TWaitingPaint> waiting = std::move(gWaiting);
  gWaiting.clear();
  for (TWaitingPaint& w : waiting) {
    QObject* receiver = w.Receiver.data();
    if (!receiver) continue;
    switch (w.Type) {
      case QEvent::Expose:
        // The whole window is exposed again: what was shown meanwhile is painted over.
        if (auto* window = qobject_cast<QWindow*>(receiver))
          QCoreApplication::postEvent(window, new QExposeEvent(QRegion(QRect(QPoint(), window->size()))));
        break;
      case QEvent::Resize:
        QCoreApplication::postEvent(receiver, new QResizeEvent(w.Size, w.OldSize));
        break;
      default:
        // An update request that was taken away leaves the toolkit waiting for one: it comes again.
        QCoreApplication::postEvent(receiver, new QEvent(w.Type), Qt::LowEventPriority);
        break;
    }
  }
}

class TLayerApplication : public QApplication {
 public:
  using QApplication::QApplication;

  // The painting rule is kept here, where every event of the process passes: the toolkit forbids
  // painting a window from inside a painting (a nested sync of the same backing store leaves it
  // broken, and it later paints or frees freed memory). A poll inside a painting thus takes input
  // only; what asks for painting waits for the painting to end.
  bool notify(QObject* receiver, QEvent* event) override {
    if (!receiver || !event || !StartsPainting(receiver, event->type()))
      return QApplication::notify(receiver, event);
    if (gPaintDepth > 0) {
      // The painting that runs paints its own widgets; anything else waits.
      if (event->type() == QEvent::Paint) return QApplication::notify(receiver, event);
      Wait(receiver, event);
      return true;
    }
    bool result = false;
    {
      ++gPaintDepth;
      const TScopeExit paintingEnds([]() noexcept { --gPaintDepth; });
      result = QApplication::notify(receiver, event);
    }
    if (!gWaiting.empty()) PostWaiting();
    return result;
  }
};

QtMessageHandler gPreviousHandler = nullptr;

bool Strict() {
  const char* value = std::getenv("CURVELLA_STRICT");
  return value && std::strcmp(value, "1") == 0;
}

void HandleToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if ((type == QtWarningMsg || type == QtCriticalMsg) && Strict()) {
    const QByteArray message = text.toLocal8Bit();
    if (IsStrictToolkitWarning(message.constData())) {
      std::fprintf(stderr, "Toolkit warning (CURVELLA_STRICT=1 makes it fatal): %s\n", message.constData());
      std::fflush(stderr);
      std::abort();
    }
  }
  if (gPreviousHandler) {
    gPreviousHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
}

}  // namespace

bool IsStrictToolkitWarning(const char* message) {
  if (!message) return false;
  // Messages of the toolkit's widget, painting and backing-store code start with their class's name.
  static const char* const kPrefixes[] = {
      "QWidget",      "QPainter",      "QBackingStore",        "QPaintEngine",
      "QPaintDevice", "QWidgetWindow", "QWidgetRepaintManager"};
  for (const char* prefix : kPrefixes)
    if (std::strncmp(message, prefix, std::strlen(prefix)) == 0) return true;
  return std::strstr(message, "Recursive repaint") != nullptr;
}

bool ToolkitPainting() {
  return gPaintDepth > 0;
}

int DeferredPaintRequests() {
  return gDeferredCount;
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) {
    const char* display = std::getenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
  }
  gPreviousHandler = qInstallMessageHandler(HandleToolkitMessage);
  // QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "curvella";
  static char* argv[] = {name, nullptr};
  // Never deleted: other objects may use Qt until the very end of the process.
  static QApplication* application = new TLayerApplication(argc, argv);
  (void)application;
  // The end-to-end tests keep the text caret still: an idle program's screen then stays one picture.
  if (std::getenv("CURVELLA_NO_CARET_BLINK")) QGuiApplication::styleHints()->setCursorFlashTime(0);
}
