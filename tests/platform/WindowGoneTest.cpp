// A top-level window that another program destroys (xdotool windowclose, a forced kill of the window):
// the window system reports it, and it counts as a press of its close box.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WindowImpl.h"

namespace {

QWidget* HostOf(TCustomForm* form) {
  return winlayer::Record(form->Handle())->Host;
}

// The native window the toolkit shows the widget in now.
WId CurrentWindow(QWidget* widget) {
  return widget->windowHandle()->winId();
}

// The window system's report, as the toolkit hands it to the program: the X protocol's DestroyNotify
// (event code 17) of a native window.
void ReportDestroyed(WId destroyed) {
  const auto window = static_cast<std::uint32_t>(destroyed);
  unsigned char event[32] = {};
  event[0] = 17;
  std::memcpy(event + 4, &window, sizeof window);
  std::memcpy(event + 8, &window, sizeof window);
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), event,
                                                          &result);
}

void ReportDestroyed(TCustomForm* form) {
  ReportDestroyed(CurrentWindow(HostOf(form)));
}

// A message box or a dialog whose window is destroyed while it waits ends as by its close box, and the
// dialog, shown again, shows in a new window.
TEST(WindowGone, AModalWindowDestroyedByAnotherProgramCountsAsClosed) {
  TTestDriver driver;
  struct TCase {
    const char* Name;
    std::function<TForm*()> Make;
  };
  const TCase cases[] = {
      {"a message box", [] { return CreateMessageDialog("The file cannot be written.", mtError, {mbOK}); }},
      {"a dialog",
       [] {
         auto* dialog = CreateForm<TForm>(nullptr);
         dialog->SetBounds(100, 100, 300, 200);
         auto* ok = new TButton(dialog);
         ok->SetParent(dialog);
         ok->SetModalResult(mrOk);
         return dialog;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = c.Make();
    WId destroyed = 0;
    driver.AnswerNextModal([&](TCustomForm* shown) {
      destroyed = HostOf(shown)->winId();
      ReportDestroyed(shown);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_FALSE(form->Visible());
    WId shownAgain = 0;
    driver.AnswerNextModal([&](TCustomForm* shown) {
      shownAgain = HostOf(shown)->winId();
      shown->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_NE(shownAgain, destroyed);
    form->Free();
  }
}

// A dialog of the toolkit (file, colour, font) whose window another program destroys counts as
// cancelled: its loop ends and the program goes on.
TEST(WindowGone, AToolkitDialogDestroyedByAnotherProgramCountsAsCancelled) {
  // The program's layer hears the window system (the test driver would answer the dialogs itself).
  winlayer::EnsureLayer();
  const std::function<std::unique_ptr<TCommonDialog>()> kinds[] = {
      [] { return std::make_unique<TOpenDialog>(nullptr); },
      [] { return std::make_unique<TColorDialog>(nullptr); },
      [] { return std::make_unique<TFontDialog>(nullptr); },
  };
  for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<TCommonDialog> dialog = kinds[kind]();
    bool reported = false;
    QTimer::singleShot(0, [&] {
      if (QWidget* shown = QApplication::activeModalWidget()) {
        ReportDestroyed(CurrentWindow(shown));
        reported = true;
      }
    });
    // Should the report go unheard, the dialog is closed after a while, so that the test ends.
    QTimer guard;
    guard.setSingleShot(true);
    bool guarded = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (QWidget* shown = QApplication::activeModalWidget()) {
        guarded = true;
        shown->close();
      }
    });
    guard.start(10000);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_TRUE(reported);
    EXPECT_FALSE(guarded);
  }
}

}  // namespace
