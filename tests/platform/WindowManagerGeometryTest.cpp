// A geometry the window manager gives a window while the layer places the window itself, or before the
// window is made, is not lost: the window, its WM_SIZE and its aligned children end at that geometry.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/Forms.h"
#include "platform/WindowImpl.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::TRecorder;

// A form that records the client sizes its WM_SIZE messages tell, and that may show itself while its
// window is made.
class TSizeForm : public TForm {
 public:
  explicit TSizeForm(TComponent* owner) : TForm(owner) {}
  std::vector<TSize> Sizes;
  std::function<void()> OnWindowCreate;

  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SIZE)
      Sizes.push_back(
          TSize{static_cast<int>(LoWord(message.LParam)), static_cast<int>(HiWord(message.LParam))});
    TForm::WndProc(message);
    if (message.Msg == WM_CREATE && OnWindowCreate) OnWindowCreate();
  }
};

// The window manager: the next time the layer sizes the watched widget itself, it gives the window
// the geometry chosen and the toolkit reports it at once, inside the layer's own placing.
class TWindowManager : public QObject {
 public:
  // Gives the form's window the outer bounds at once (the toolkit's report comes from its queue).
  static void Place(TCustomForm* form, const TRect& bounds) {
    winlayer::TWindowRecord* r = winlayer::Record(form->Handle());
    const TRect& in = r->Insets;
    r->Host->windowHandle()->setGeometry(bounds.Left + in.Left, bounds.Top + in.Top,
                                         bounds.Width() - in.Left - in.Right,
                                         bounds.Height() - in.Top - in.Bottom);
    QCoreApplication::processEvents();
  }

  void PlaceOnNextResize(TCustomForm* form, const TRect& bounds) {
    FForm = form;
    FBounds = bounds;
    winlayer::Record(form->Handle())->Host->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Resize && !event->spontaneous() && FForm) {
      object->removeEventFilter(this);
      TCustomForm* form = FForm;
      FForm = nullptr;
      EXPECT_TRUE(winlayer::Record(form->Handle())->Applying);
      Place(form, FBounds);
    }
    return false;
  }

 private:
  TCustomForm* FForm = nullptr;
  TRect FBounds;
};

// The form's bounds, its last WM_SIZE and its client-aligned child all show the final bounds.
void ExpectPlacedAt(TSizeForm* form, TRecorder* child, const TRect& bounds) {
  EXPECT_EQ(form->BoundsRect(), bounds);
  const TRect client = form->ClientRect();
  const winlayer::TWindowRecord* r = winlayer::Record(form->Handle());
  const TRect& in = r->Insets;
  EXPECT_EQ(client.Width(), bounds.Width() - in.Left - in.Right);
  EXPECT_EQ(client.Height(), bounds.Height() - in.Top - in.Bottom);
  ASSERT_FALSE(form->Sizes.empty());
  EXPECT_EQ(form->Sizes.back().cx, client.Width());
  EXPECT_EQ(form->Sizes.back().cy, client.Height());
  EXPECT_EQ(child->BoundsRect(), client);
}

TSizeForm* MakeSizeForm(TRecorder*& child) {
  auto* form = CreateForm<TSizeForm>(nullptr);
  form->SetBounds(100, 100, 400, 300);
  child = new TRecorder(form);
  child->SetAlign(alClient);
  child->SetParent(form);
  return form;
}

class WindowManagerGeometry : public ::testing::Test {
 protected:
  TTestDriver Driver;
  TWindowManager Manager;
};

// The layer sizes the window (its centred size before maximizing) and the window manager maximizes
// it meanwhile.
TEST_F(WindowManagerGeometry, AResizeWhileTheLayerPlacesTheWindowIsTakenUp) {
  TRecorder* child = nullptr;
  TSizeForm* form = MakeSizeForm(child);
  form->Show();
  Driver.ProcessMessages();
  const TRect maximized = Rect(0, 0, 1000, 700);
  Manager.PlaceOnNextResize(form, maximized);
  form->SetBounds(200, 150, 620, 400);
  Driver.ProcessMessages();
  ExpectPlacedAt(form, child, maximized);
  form->Free();
}

// The form shows itself while its window is made, and the window manager places it at once.
TEST_F(WindowManagerGeometry, AResizeBeforeTheWindowIsMadeIsTakenUp) {
  TRecorder* child = nullptr;
  TSizeForm* form = MakeSizeForm(child);
  const TRect placed = Rect(30, 40, 830, 640);
  form->OnWindowCreate = [form, placed] {
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    ASSERT_FALSE(winlayer::Record(form->Handle())->Created);
    TWindowManager::Place(form, placed);
  };
  form->HandleNeeded();
  form->Show();
  Driver.ProcessMessages();
  ExpectPlacedAt(form, child, placed);
  form->Free();
}

}  // namespace
