// The mouse manager: which registered controls hear of presses anywhere in the program and of its
// deactivation, also when handlers change the registrations while it tells them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/MouseManager.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/controls/ControlsSupport.h"

namespace {

// A control that notes the manager's notifications in a shared log, and may act on one.
class TListener : public TGraphicControl {
 public:
  TListener(TComponent* owner, std::string name, std::vector<std::string>& log)
      : TGraphicControl(owner), FName(std::move(name)), FLog(log) {}

  std::function<void()> OnNotified;

  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_MOUSEMANAGER_MOUSEDOWN || message.Msg == WM_MOUSEMANAGER_DEACTIVATE) {
      FLog.push_back(FName + (message.Msg == WM_MOUSEMANAGER_MOUSEDOWN ? " press" : " deactivate"));
      if (OnNotified) OnNotified();
      return;
    }
    TGraphicControl::Dispatch(message);
  }

 private:
  std::string FName;
  std::vector<std::string>& FLog;
};

// A window with a caption drawn by the program (its non-client area is ours).
class TCaptionWindow : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_CAPTION;
    params.ExStyle = WS_EX_TOOLWINDOW;
  }
};

class MouseManager : public ::testing::Test {
 protected:
  MouseManager() {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 200);
    Form->Show();
    Driver.SetApplicationActive(true);
  }
  TListener* Listener(const std::string& name) {
    auto* listener = new TListener(Form, name, Log);
    listener->SetParent(Form);
    listener->SetBounds(0, 0, 10, 10);
    return listener;
  }

  curvella::test::TMouseManagerReset ManagerReset;
  TTestDriver Driver;
  TForm* Form;
  std::vector<std::string> Log;
};

TEST_F(MouseManager, TellsEachRegisteredControlOnceFromTheLast) {
  TListener* a = Listener("a");
  TListener* b = Listener("b");
  TMouseManager& manager = TMouseManager::Instance();
  manager.Register(a);
  manager.Register(b);
  manager.Register(a);
  EXPECT_EQ(manager.Count(), 2);
  Driver.MouseDownAt(TPoint{200, 200}, mbRight);
  Driver.MouseUpAt(TPoint{200, 200}, mbRight);
  Driver.MouseDownAt(TPoint{200, 200}, mbMiddle);  // only the left and right buttons count
  Driver.MouseUpAt(TPoint{200, 200}, mbMiddle);
  Driver.SetApplicationActive(false);
  Driver.SetApplicationActive(true);
  EXPECT_EQ(Log, (std::vector<std::string>{"b press", "a press", "b deactivate", "a deactivate"}));
  Log.clear();
  manager.Unregister(b);
  manager.Unregister(b);
  Driver.Click(Form, 150, 150);
  EXPECT_EQ(Log, (std::vector<std::string>{"a press"}));
}

TEST_F(MouseManager, HandlersThatChangeTheListHarmNoOne) {
  TListener* a = Listener("a");
  TListener* b = Listener("b");
  TListener* c = Listener("c");
  TListener* d = Listener("d");
  TMouseManager& manager = TMouseManager::Instance();
  for (TListener* listener : {a, b, c}) manager.Register(listener);
  // Told first, c frees a; b, told next, goes from the list and puts d in: d hears only the next press.
  c->OnNotified = [&a] {
    if (a) a->Free();
    a = nullptr;
  };
  b->OnNotified = [&manager, b, d] {
    manager.Unregister(b);
    manager.Register(d);
  };
  Driver.Click(Form, 150, 150);
  EXPECT_EQ(Log, (std::vector<std::string>{"c press", "b press"}));
  Log.clear();
  Driver.AdvanceTime(1000);  // not a double click
  Driver.Click(Form, 150, 150);
  EXPECT_EQ(Log, (std::vector<std::string>{"d press", "c press"}));
  // A handler that frees the manager itself ends the round.
  Log.clear();
  d->OnNotified = [] { TMouseManager::FreeInstance(); };
  Driver.AdvanceTime(1000);
  Driver.Click(Form, 150, 150);
  EXPECT_EQ(Log, (std::vector<std::string>{"d press"}));
  EXPECT_FALSE(TMouseManager::HasInstance());
}

TEST_F(MouseManager, APressOnACaptionCountsAndDeactivationAloneDoesNothingElse) {
  TListener* a = Listener("a");
  TMouseManager::Instance().Register(a);
  auto* window = new TCaptionWindow(Form);
  window->SetParentWindow(Form->Handle());
  window->SetBounds(500, 300, 120, 80);
  window->Show();
  TRect bounds;
  GetWindowRect(window->Handle(), bounds);
  const TPoint caption{bounds.Left + 30, bounds.Top + 5};
  ASSERT_EQ(SendMessage(window->Handle(), WM_NCHITTEST, 0, PointToLParam(caption)), HTCAPTION);
  Driver.MouseDownAt(caption, mbLeft);
  Driver.MouseUpAt(caption, mbLeft);
  EXPECT_EQ(Log, (std::vector<std::string>{"a press"}));

  // With nothing registered a deactivation goes by without a trace.
  TMouseManager::Instance().Unregister(a);
  Log.clear();
  Driver.SetApplicationActive(false);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(TMouseManager::Instance().Count(), 0);
}

}  // namespace
