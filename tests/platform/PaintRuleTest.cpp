// Nothing paints while a painting is on the stack: a control whose painting polls Esc (as every long
// drawing does) while the window system exposes its window and another control waits to be painted;
// and toolkit warnings about painting end the process under CURVELLA_STRICT=1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <functional>

#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/Restore.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/platform/WindowSupport.h"

namespace {

// Counts the toolkit's painting events that reach any widget or window while a painting of the
// control below is on the stack, and those that come after it.
struct TPaintSpy : QObject {
  int InPainting = 0;
  int Nested = 0;
  int ExposedAfter = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool painting = type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::Expose;
    if (painting && InPainting) ++Nested;
    if (type == QEvent::Expose && !InPainting) ++ExposedAfter;
    return false;
  }
};

// A self-drawn control whose painting invalidates a sibling and then polls Esc, as a graph's drawing
// writes the status bar and polls.
class TPollingPainter : public TCustomControl {
 public:
  TPollingPainter(TComponent* owner, TPaintSpy& spy) : TCustomControl(owner), FSpy(spy) {}
  TWinControl* Sibling = nullptr;
  TProgressBar* Progress = nullptr;
  int Paints = 0;
  int EscPresses = 0;

 protected:
  void Paint() override {
    ++Paints;
    ++FSpy.InPainting;
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(ClientRect());
    if (Sibling) Sibling->Invalidate();
    // A calculus dialog's progress bar moves on while a drawing runs.
    if (Progress) Progress->SetPosition((Progress->Position() + 10) % 100);
    if (PollKeyPress(VK_ESCAPE)) ++EscPresses;
    --FSpy.InPainting;
  }

 private:
  TPaintSpy& FSpy;
};

TEST(PaintRule, APollInsideAPaintingTakesInputOnlyAndPaintsAfterIt) {
  TTestDriver driver;
  TPaintSpy spy;
  qApp->installEventFilter(&spy);
  curvella::test::TRecorderForm shown;
  auto* painter = new TPollingPainter(shown.Form, spy);
  painter->SetParent(shown.Form);
  painter->SetBounds(150, 30, 100, 80);
  painter->Sibling = shown.Recorder;
  painter->Progress = new TProgressBar(shown.Form);
  painter->Progress->SetParent(shown.Form);
  painter->Progress->SetBounds(20, 200, 200, 16);
  driver.ProcessMessages();
  // Each poll finds the windows to be painted whole and exposed again, and an Esc typed.
  driver.OnPoll([&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible()) widget->update();
    driver.PostExpose(shown.Form);
    driver.PostKey(VK_ESCAPE);
    driver.PostKey(VK_ESCAPE, false);
  });
  const int before = DeferredPaintRequests();
  for (int i = 0; i < 5; ++i) {
    painter->Invalidate();
    driver.AdvanceTime(20);
    driver.ProcessMessages();
  }
  driver.OnPoll(nullptr);
  qApp->removeEventFilter(&spy);
  EXPECT_GE(painter->Paints, 5);
  EXPECT_EQ(spy.Nested, 0) << "the toolkit painted while a painting was on the stack";
  EXPECT_GT(DeferredPaintRequests(), before);
  // The poll took the key, and what waited was done after the painting.
  EXPECT_GT(painter->EscPresses, 0);
  EXPECT_GT(spy.ExposedAfter, 0);
  shown.Recorder->Fill = clLime;
  shown.Recorder->Invalidate();
  EXPECT_EQ(driver.Pixel(shown.Recorder, 10, 10), clLime);
  EXPECT_EQ(driver.Pixel(painter, 10, 10), clRed);
}

// A control whose painting writes a status line and shows it at once (Update), as a graph's drawing
// writes its progress into the status bar.
class TStatusWriter : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  TWinControl* Status = nullptr;
  bool InPainting = false;

 protected:
  void Paint() override {
    const TRestore painting(InPainting, true);
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(ClientRect());
    Status->Invalidate();
    Status->Update();
  }
};

// The status line that a painting asks to show at once is painted after the painting, never inside
// it, whether the toolkit's painting runs it or the program's own Update.
TEST(PaintRule, AWindowUpdatedInsideAPaintingIsPaintedAfterIt) {
  struct TCase {
    const char* Name;
    std::function<void(TWinControl& writer, TTestDriver& driver)> Paint;
  };
  const TCase cases[] = {
      {"the toolkit paints",
       [](TWinControl& writer, TTestDriver& driver) {
         writer.Invalidate();
         driver.ProcessMessages();
       }},
      {"the program updates", [](TWinControl& writer, TTestDriver&) { writer.Repaint(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDriver driver;
    curvella::test::TRecorderForm shown;
    auto* writer = new TStatusWriter(shown.Form);
    writer->SetParent(shown.Form);
    writer->SetBounds(150, 30, 100, 80);
    writer->Status = shown.Recorder;
    driver.ProcessMessages();
    int paintedInside = 0;
    int paintedAfter = 0;
    shown.Recorder->SetWindowProc([&](TMessage& message) {
      if (message.Msg == WM_PAINT) ++(writer->InPainting ? paintedInside : paintedAfter);
      shown.Recorder->WndProc(message);
    });
    shown.Recorder->Fill = clLime;
    c.Paint(*writer, driver);
    driver.ProcessMessages();
    EXPECT_EQ(paintedInside, 0);
    EXPECT_GT(paintedAfter, 0);
    EXPECT_EQ(driver.Pixel(shown.Recorder, 10, 10), clLime);
    shown.Recorder->SetWindowProc(nullptr);
    shown.Form->Free();
  }
}

TEST(PaintRule, StrictWarningsAreThoseOfWidgetsPaintingAndTheBackingStore) {
  struct TCase {
    const char* Message;
    bool Strict;
  };
  const TCase cases[] = {
      {"QWidget::repaint: Recursive repaint detected", true},
      {"QWidget::paintEngine: Should no longer be called", true},
      {"QPainter::begin: Paint device returned engine == 0, type: 1", true},
      {"QBackingStore::endPaint() called with active painter; did you forget to destroy it or call "
       "QPainter::end() on it?",
       true},
      {"QWidget::setMinimumSize: (/QWidget) Negative sizes (-1,-1) are not possible", true},
      {"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", false},
      {"qt.qpa.xcb: QXcbConnection: XCB error: 3 (BadWindow)", false},
      {"", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsStrictToolkitWarning(c.Message), c.Strict) << c.Message;
}

TEST(PaintRuleDeathTest, AStrictWarningAbortsWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EnsureGuiApplication();
  EXPECT_DEATH(
      {
        setenv("CURVELLA_STRICT", "1", 1);
        qWarning("QWidget::repaint: Recursive repaint detected");
      },
      "Recursive repaint detected");
  // Without the variable the warning is written and the program goes on.
  EXPECT_EXIT(
      {
        unsetenv("CURVELLA_STRICT");
        qWarning("QWidget::repaint: Recursive repaint detected");
        std::exit(7);
      },
      testing::ExitedWithCode(7), "Recursive repaint detected");
}

}  // namespace
