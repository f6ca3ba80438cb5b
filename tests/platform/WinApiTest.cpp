// The layer's message machinery: numbers, the queue with its filters, sent messages and hooks,
// capture, timers on the test clock, handles and guarded pointers, exceptions in handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::TRecorder;
using curvella::test::TRecorderForm;

TEST(MessageNumbers, KeepTheValuesCodeComputesWith) {
  struct Case {
    const char* name;
    unsigned value;
    unsigned expected;
  };
  const Case cases[] = {
      // Non-client mouse messages are the client ones less 0x160.
      {"WM_NCMOUSEMOVE + 0x160", WM_NCMOUSEMOVE + 0x160, 512},
      {"WM_NCLBUTTONDOWN + 0x160", WM_NCLBUTTONDOWN + 0x160, 513},
      {"WM_NCLBUTTONUP + 0x160", WM_NCLBUTTONUP + 0x160, 514},
      {"WM_NCLBUTTONDBLCLK + 0x160", WM_NCLBUTTONDBLCLK + 0x160, 515},
      {"WM_NCRBUTTONDOWN + 0x160", WM_NCRBUTTONDOWN + 0x160, 516},
      {"WM_NCRBUTTONUP + 0x160", WM_NCRBUTTONUP + 0x160, 517},
      {"WM_NCMBUTTONDBLCLK + 0x160", WM_NCMBUTTONDBLCLK + 0x160, 521},
      {"WM_NCLBUTTONDOWN", WM_NCLBUTTONDOWN, 161},
      {"WM_NCRBUTTONDOWN", WM_NCRBUTTONDOWN, 164},
      {"WM_MOUSEWHEEL", WM_MOUSEWHEEL, 522},
      {"WM_MOUSELAST", WM_MOUSELAST, 522},
      {"WM_USER + 1", WM_USER + 1, 1025},
      {"WM_USER + 2", WM_USER + 2, 1026},
      {"WM_ACTIVATEAPP", WM_ACTIVATEAPP, 28},
      {"WM_GETTEXT", WM_GETTEXT, 13},
      {"WM_QUERYENDSESSION", WM_QUERYENDSESSION, 17},
      {"WM_KEYFIRST", WM_KEYFIRST, 0x100},
      {"WM_KEYLAST", WM_KEYLAST, 0x108},
      {"CM_DEACTIVATE", CM_DEACTIVATE, 0xB001},
      {"CM_BUTTONPRESSED", CM_BUTTONPRESSED, 0xB018},
      {"HTCLIENT", static_cast<unsigned>(HTCLIENT), 1},
      {"HTCAPTION", static_cast<unsigned>(HTCAPTION), 2},
      {"HTHSCROLL", static_cast<unsigned>(HTHSCROLL), 6},
      {"HTLEFT", static_cast<unsigned>(HTLEFT), 10},
      {"HTRIGHT", static_cast<unsigned>(HTRIGHT), 11},
      {"HTTOP", static_cast<unsigned>(HTTOP), 12},
      {"HTBOTTOM", static_cast<unsigned>(HTBOTTOM), 15},
      {"HTBOTTOMRIGHT", static_cast<unsigned>(HTBOTTOMRIGHT), 17},
      {"HTCLOSE", static_cast<unsigned>(HTCLOSE), 20},
      {"VK_PROCESSKEY", VK_PROCESSKEY, 0xE5},
      {"VK_F10", VK_F10, 0x79},
      {"VK_APPS", VK_APPS, 0x5D},
      {"scShift | scCtrl | scAlt", scShift | scCtrl | scAlt, 0xE000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
  EXPECT_EQ(HTERROR, -2);
  EXPECT_EQ(HTTRANSPARENT, -1);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndAnswersMinusOneWhenItCannot) {
  struct Case {
    int a, b, c;
    int expected;
  };
  const Case cases[] = {
      {10, 3, 5, 6},                         // exact
      {1, 1, 3, 0},                          // a third rounds down
      {2, 1, 3, 1},                          // two thirds round up
      {1, 1, 2, 1},                          // halves go away from zero ...
      {3, 1, 2, 2},                          // ... also above 1
      {-1, 1, 2, -1},                        // ... and below zero
      {1, -3, 2, -2},                        // a negative factor
      {-3, -1, 2, 2},                        // two negative factors
      {3, 1, -2, -2},                        // a negative divisor
      {-3, 1, -2, 2},                        // a negative product and divisor
      {5, 2, -4, -3},                        // -2.5 away from zero
      {7, 0, 3, 0},                          // zero product
      {5, 7, 0, -1},                         // no divisor
      {0, 0, 0, -1},                         // no divisor, also for a zero product
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 64 bits
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},  // also at the negative end
      {INT_MAX, 2, 2, INT_MAX},              // exactly the largest
      {INT_MIN, 1, 1, INT_MIN},              // exactly the smallest
      {INT_MAX, 2, 1, -1},                   // the quotient overflows
      {INT_MIN, -1, 1, -1},                  // -INT_MIN does not fit
      {INT_MIN, 1, -1, -1},                  // neither this way
      {1 << 30, 3, 1, -1},                   // 3 * 2^30 overflows
      {1 << 30, 2, 1, -1},                   // 2^31, one past the largest
      {96, 9, 72, 12},                       // a font's size in points at 96 dpi
      {-11, 72, 96, -8},                     // and back, -8.25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " * " + std::to_string(c.b) + " / " + std::to_string(c.c));
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
  }
}

class Queue : public ::testing::Test {
 protected:
  TTestDriver Driver;
  TRecorderForm Window;
};

TEST_F(Queue, PeekMessageFiltersByWindowAndRangeAndKeepsTheOrder) {
  auto* other = new TRecorder(Window.Form);
  other->SetParent(Window.Form);
  const HWND a = Window.Recorder->Handle();
  const HWND b = other->Handle();
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(a, WM_USER + 3, 3, 0);
  PostMessage(b, WM_USER + 1, 4, 0);
  PostMessage(0, WM_USER + 9, 5, 0);

  struct Step {
    HWND window;
    UINT first, last;
    UINT flags;
    bool found;
    WPARAM id;  // the WParam of the message found
  };
  const Step steps[] = {
      {b, 0, 0, PM_NOREMOVE, true, 2},                    // the first one for b, left in the queue
      {a, WM_USER + 2, WM_USER + 5, PM_REMOVE, true, 3},  // a's in the range: the second of a
      {0, WM_USER + 1, WM_USER + 1, PM_REMOVE, true, 1},  // any window, exact number: the oldest
      {a, 0, 0, PM_REMOVE, false, 0},                     // nothing left for a
      {0, WM_USER + 9, WM_USER + 9, PM_REMOVE, true, 5},  // the thread's own message
      {b, 0, 0, PM_REMOVE, true, 2},
      {b, 0, 0, PM_REMOVE, true, 4},
      {0, 0, 0, PM_REMOVE, false, 0},
  };
  int index = 0;
  for (const Step& step : steps) {
    TMsg msg;
    const bool found = PeekMessage(msg, step.window, step.first, step.last, step.flags);
    EXPECT_EQ(found, step.found) << "step " << index;
    if (found && step.found) EXPECT_EQ(msg.wParam, step.id) << "step " << index;
    ++index;
  }
}

TEST_F(Queue, PostedMessagesWaitForTheLoopAndAQuitEndsIt) {
  const HWND a = Window.Recorder->Handle();
  PostMessage(a, WM_USER + 7, 70, 71);
  EXPECT_EQ(Window.Recorder->Count(WM_USER + 7), 0);
  Driver.ProcessMessages();
  ASSERT_EQ(Window.Recorder->Count(WM_USER + 7), 1);
  EXPECT_EQ(Window.Recorder->Last(WM_USER + 7)->WParam, 70u);
  EXPECT_EQ(Window.Recorder->Last(WM_USER + 7)->LParam, 71);

  // A loop of our own gets the messages in order and ends on the quit with its exit code.
  PostMessage(a, WM_USER + 1);
  PostQuitMessage(3);
  PostMessage(a, WM_USER + 2);
  std::vector<UINT> seen;
  TMsg msg;
  while (GetMessage(msg, 0, 0, 0)) seen.push_back(msg.message);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1}));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  // What came after the quit is still there.
  ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
}

TEST_F(Queue, MessagesForAWindowThatIsGoneAreDispatchedToNobody) {
  auto* doomed = new TRecorder(Window.Form);
  doomed->SetParent(Window.Form);
  const HWND handle = doomed->Handle();
  EXPECT_TRUE(PostMessage(handle, WM_USER + 5));
  doomed->Free();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(FindControl(handle), nullptr);
  EXPECT_FALSE(PostMessage(handle, WM_USER + 6));
  Driver.ProcessMessages();  // nothing to crash on
  // Handles are not used again.
  auto* next = new TRecorder(Window.Form);
  next->SetParent(Window.Form);
  EXPECT_NE(next->Handle(), handle);
  EXPECT_EQ(SendMessage(handle, WM_USER + 5), 0);
}

TEST_F(Queue, KeysPressedDuringWorkAreSeenByPeekMessage) {
  Window.Recorder->SetTabStop(true);
  Window.Recorder->SetFocus();
  // Keys arrive while the program computes; the computation polls the keyboard messages with
  // removal and looks for Esc, dispatching nothing.
  Driver.PostKey('A');
  Driver.PostKey(VK_ESCAPE);
  std::vector<WPARAM> keys;
  TMsg msg;
  while (PeekMessage(msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    if (msg.message == WM_KEYDOWN) keys.push_back(msg.wParam);
  EXPECT_EQ(keys, (std::vector<WPARAM>{'A', VK_ESCAPE}));
  EXPECT_EQ(Window.Recorder->Count(WM_KEYDOWN), 0);
  // Without such a poll the key reaches the control.
  Driver.PostKey('B');
  Driver.ProcessMessages();
  ASSERT_EQ(Window.Recorder->Count(WM_KEYDOWN), 1);
  EXPECT_EQ(Window.Recorder->Last(WM_KEYDOWN)->WParam, static_cast<WPARAM>('B'));
}

TEST_F(Queue, ThePollOfAComputationDispatchesNothingAndTakesTheKeysAndClicks) {
  Window.Recorder->SetTabStop(true);
  Window.Recorder->SetFocus();
  const HWND recorder = Window.Recorder->Handle();
  int hookCalls = 0;
  const HHOOK keyboard = SetWindowsHookEx(WH_KEYBOARD, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
    ++hookCalls;
    return CallNextHookEx(0, code, w, l);
  });
  const HHOOK mouse = SetWindowsHookEx(WH_MOUSE, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
    ++hookCalls;
    return CallNextHookEx(0, code, w, l);
  });
  const struct {
    std::vector<std::uint16_t> keys;
    bool escape;
  } cases[] = {
      {{}, false},
      {{'A', 'B', 'C'}, false},
      {{'A', 'B', 'C', VK_ESCAPE}, true},
      {{VK_ESCAPE, 'Z'}, true},
  };
  for (const auto& c : cases) {
    PostMessage(recorder, WM_USER + 1);
    Window.Recorder->Invalidate();
    const int paints = Window.Recorder->Count(WM_PAINT);
    for (const std::uint16_t key : c.keys) {
      Driver.PostKey(key);
      Driver.PostKey(key, false);
    }
    Driver.PostClick(Window.Recorder, 10, 10);
    EXPECT_EQ(PollKeyPress(VK_ESCAPE), c.escape) << c.keys.size();
    // Nothing ran: no hook, no key, no posted message, no painting.
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(Window.Recorder->Count(WM_KEYDOWN), 0);
    EXPECT_EQ(Window.Recorder->Count(WM_USER + 1), 0);
    EXPECT_EQ(Window.Recorder->Count(WM_PAINT), paints);
    // The keys are gone; the posted message waits for the loop, which then paints.
    TMsg msg;
    EXPECT_FALSE(PeekMessage(msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << c.keys.size();
    Driver.ProcessMessages();
    EXPECT_EQ(Window.Recorder->Count(WM_USER + 1), 1);
    EXPECT_EQ(Window.Recorder->Count(WM_KEYDOWN), 0);
    EXPECT_EQ(Window.Recorder->Count(WM_LBUTTONDOWN), 0) << "a click during the computation went";
    Window.Recorder->Log.clear();
  }
  UnhookWindowsHookEx(mouse);
  UnhookWindowsHookEx(keyboard);
}

TEST_F(Queue, AShortcutTypedFasterThanTheLoopTakesItKeepsItsModifier) {
  Window.Recorder->SetTabStop(true);
  Window.Recorder->SetFocus();
  std::vector<std::pair<std::uint16_t, bool>> shortcuts;  // key and whether Ctrl was held
  Window.Form->OnShortCut = [&](std::uint16_t key, TShiftState shift, bool& handled) {
    shortcuts.emplace_back(key, shift.Contains(ssCtrl));
    handled = key == 'O' && shift.Contains(ssCtrl);
  };
  // Ctrl down, O down, Ctrl up, O up all wait before the loop takes the first of them.
  Driver.PostKey(VK_CONTROL, true, TShiftState{ssCtrl});
  Driver.PostKey('O', true, TShiftState{ssCtrl});
  Driver.PostKey(VK_CONTROL, false);
  Driver.PostKey('O', false);
  Driver.ProcessMessages();
  EXPECT_EQ(std::count(shortcuts.begin(), shortcuts.end(), std::make_pair(std::uint16_t{'O'}, true)), 1);
  EXPECT_EQ(Window.Recorder->Count(WM_KEYDOWN), 1) << "only Ctrl itself reaches the control";
  // The state now is what the keys left: nothing held.
  EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(Queue, ThePollLeavesAClosingOfTheWindowToTheLoop) {
  bool closed = false;
  Window.Form->OnClose = [&](TObject*, TCloseAction& action) {
    closed = true;
    action = caNone;
  };
  Driver.PostCloseRequest(Window.Form);
  EXPECT_FALSE(PollKeyPress(VK_ESCAPE));
  EXPECT_FALSE(closed) << "the form closed inside the poll";
  Driver.ProcessMessages();
  EXPECT_TRUE(closed) << "the closing was lost";
}

// ---------------------------------------------------------------------------------------------

class Hooks : public ::testing::Test {
 protected:
  TTestDriver Driver;
  TRecorderForm Window;
};

TEST_F(Hooks, CallWindowProcedureHooksSeeSentMessagesMostRecentFirst) {
  std::vector<std::string> calls;
  HHOOK first = 0;
  HHOOK second = 0;
  first = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM w, LPARAM l) {
    if (CWPStructOf(l)->message == WM_USER + 4) calls.push_back("first");
    return CallNextHookEx(first, code, w, l);
  });
  second = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM w, LPARAM l) {
    const TCWPStruct* cwp = CWPStructOf(l);
    if (cwp->message == WM_USER + 4) calls.push_back("second " + std::to_string(cwp->wParam));
    return CallNextHookEx(second, code, w, l);
  });
  SendMessage(Window.Recorder->Handle(), WM_USER + 4, 9, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"second 9", "first"}));
  // Perform calls the procedure directly; hooks do not see it.
  Window.Recorder->Perform(WM_USER + 4);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Window.Recorder->Count(WM_USER + 4), 2);
  UnhookWindowsHookEx(second);
  SendMessage(Window.Recorder->Handle(), WM_USER + 4, 1, 0);
  EXPECT_EQ(calls.back(), "first");
  UnhookWindowsHookEx(first);
}

TEST_F(Hooks, TheCallWindowProcedureHookSeesWhatTheLayerSendsItself) {
  // Destruction reaches the hook while the form is still whole, so the hook can ask what it is.
  std::vector<std::pair<UINT, std::string>> seen;
  const HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM w, LPARAM l) {
    const TCWPStruct* cwp = CWPStructOf(l);
    if (cwp->message == WM_DESTROY || cwp->message == WM_ACTIVATE || cwp->message == WM_CREATE) {
      TWinControl* control = FindControl(cwp->hwnd);
      seen.emplace_back(cwp->message, control ? control->ClassName() : "");
    }
    return CallNextHookEx(0, code, w, l);
  });
  class TToolForm : public TForm {
   public:
    using TForm::TForm;
  };
  auto* tool = CreateForm<TToolForm>(nullptr);
  tool->Show();
  tool->Free();
  UnhookWindowsHookEx(hook);
  const std::vector<std::pair<UINT, std::string>> expected = {
      {WM_CREATE, "TToolForm"},   {WM_ACTIVATE, "TForm"},  // the recorder's form loses the activation
      {WM_ACTIVATE, "TToolForm"},                          // the new form gains it
      {WM_ACTIVATE, "TToolForm"},                          // it loses it when freed...
      {WM_ACTIVATE, "TForm"},                              // ...to the other form
      {WM_DESTROY, "TToolForm"},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(Hooks, AKeyboardHookThatEatsAKeyStopsIt) {
  Window.Recorder->SetTabStop(true);
  Window.Recorder->SetFocus();
  std::vector<std::pair<WPARAM, bool>> keys;  // virtual key and whether released
  const HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
    keys.emplace_back(w, (l & (1L << 31)) != 0);
    if (w == 'B' && !(l & (1L << 31))) return 1;  // eats the press of B
    return CallNextHookEx(0, code, w, l);
  });
  Driver.PressKey('A');
  Driver.PressKey('B');
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(keys,
            (std::vector<std::pair<WPARAM, bool>>{{'A', false}, {'A', true}, {'B', false}, {'B', true}}));
  // A came through with its character, B's press and character did not; B's release did.
  std::vector<std::pair<UINT, WPARAM>> received;
  for (const auto& e : Window.Recorder->Log)
    if (e.Msg == WM_KEYDOWN || e.Msg == WM_KEYUP || e.Msg == WM_CHAR) received.emplace_back(e.Msg, e.WParam);
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}, {WM_KEYUP, 'B'}};
  EXPECT_EQ(received, expected);
}

TEST_F(Hooks, TheMouseHookSeesTheTargetAndHitCodeAndCanEat) {
  std::vector<std::tuple<WPARAM, HWND, int>> seen;
  bool eat = true;
  const HHOOK hook = SetWindowsHookEx(WH_MOUSE, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
    const TMouseHookStruct* data = MouseHookStructOf(l);
    if (w != WM_MOUSEMOVE) seen.emplace_back(w, data->hwnd, data->wHitTestCode);
    if (eat && w == WM_LBUTTONDOWN) return 1;
    return CallNextHookEx(0, code, w, l);
  });
  Driver.Click(Window.Recorder, 10, 10);
  eat = false;
  Driver.AdvanceTime(1000);  // no double click
  Driver.Click(Window.Recorder, 10, 10);
  UnhookWindowsHookEx(hook);
  const HWND h = Window.Recorder->Handle();
  EXPECT_EQ(seen, (std::vector<std::tuple<WPARAM, HWND, int>>{{WM_LBUTTONDOWN, h, HTCLIENT},
                                                              {WM_LBUTTONUP, h, HTCLIENT},
                                                              {WM_LBUTTONDOWN, h, HTCLIENT},
                                                              {WM_LBUTTONUP, h, HTCLIENT}}));
  EXPECT_EQ(Window.Recorder->Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Window.Recorder->Count(WM_LBUTTONUP), 2);
}

// ---------------------------------------------------------------------------------------------

class Capture : public ::testing::Test {
 protected:
  TTestDriver Driver;
  TRecorderForm Window;
};

TEST_F(Capture, TheLoserIsToldWhoTookIt) {
  auto* other = new TRecorder(Window.Form);
  other->SetParent(Window.Form);
  other->SetBounds(200, 30, 100, 80);
  const HWND a = Window.Recorder->Handle();
  const HWND b = other->Handle();
  SetCapture(a);
  SetCapture(b);
  ASSERT_NE(Window.Recorder->Last(WM_CAPTURECHANGED), nullptr);
  EXPECT_EQ(Window.Recorder->Last(WM_CAPTURECHANGED)->LParam, b);
  EXPECT_EQ(GetCapture(), b);
  ReleaseCapture();
  ASSERT_NE(other->Last(WM_CAPTURECHANGED), nullptr);
  EXPECT_EQ(other->Last(WM_CAPTURECHANGED)->LParam, 0);
  EXPECT_EQ(GetCapture(), 0);

  // Deactivating the application takes the capture away.
  SetCapture(a);
  const int before = Window.Recorder->Count(WM_CAPTURECHANGED);
  Driver.SetApplicationActive(false);
  EXPECT_EQ(Window.Recorder->Count(WM_CAPTURECHANGED), before + 1);
  EXPECT_EQ(GetCapture(), 0);
  Driver.SetApplicationActive(true);

  // A window that dies with the capture is told before its destruction.
  SetCapture(b);
  std::vector<UINT> last;
  other->SetWindowProc([&last, other](TMessage& m) {
    if (m.Msg == WM_CAPTURECHANGED || m.Msg == WM_DESTROY) last.push_back(m.Msg);
    other->WndProc(m);
  });
  other->Free();
  EXPECT_EQ(last, (std::vector<UINT>{WM_CAPTURECHANGED, WM_DESTROY}));
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Capture, TheCaptureWindowGetsTheMouseEverywhereInClientCoordinates) {
  auto* other = new TRecorder(Window.Form);
  other->SetParent(Window.Form);
  other->SetBounds(200, 30, 100, 80);
  Window.Recorder->SetMouseCapture(true);
  // A move over the other control and one outside every window.
  Driver.MouseMove(other, 5, 6);
  EXPECT_EQ(other->Count(WM_MOUSEMOVE), 0);
  ASSERT_NE(Window.Recorder->Last(WM_MOUSEMOVE), nullptr);
  // other's (5, 6) is the recorder's (200 - 20 + 5, 6).
  EXPECT_EQ(LParamToPoint(Window.Recorder->Last(WM_MOUSEMOVE)->LParam), (TPoint{185, 6}));
  Window.Recorder->SetMouseCapture(false);
  Driver.MouseMove(other, 5, 6);
  EXPECT_EQ(other->Count(WM_MOUSEMOVE), 1);
}

TEST_F(Capture, AReleaseQueuedWithItsPressGoesToTheWindowThePressGaveTheCapture) {
  // A quick click: press and release wait together before the loop takes the press, whose handler
  // takes the capture and loops until the button is released (a close box, a drag).
  auto* other = new TRecorder(Window.Form);
  other->SetParent(Window.Form);
  other->SetBounds(200, 30, 100, 80);
  struct TCase {
    const char* Name;
    LRESULT HitCode;      // what the pressed window answers to the hit test
    TRecorder* Captures;  // the window the press gives the capture
  };
  const TCase cases[] = {
      {"its own client area", HTCLIENT, other},
      {"its own close box", HTCLOSE, other},
      {"another window", HTCLIENT, Window.Recorder},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TMsg> released;
    other->SetWindowProc([&](TMessage& m) {
      if (m.Msg == WM_NCHITTEST) {
        m.Result = c.HitCode;
        return;
      }
      // (Clicks at one place, one after the other, may make a double click.)
      if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_NCLBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK ||
          m.Msg == WM_NCLBUTTONDBLCLK) {
        SetCapture(c.Captures->Handle());
        TMsg msg;
        while (GetCapture() == c.Captures->Handle() && GetMessage(msg, 0, 0, 0)) {
          if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            released.push_back(msg);
            break;
          }
          DispatchMessage(msg);
        }
        ReleaseCapture();
        return;
      }
      other->WndProc(m);
    });
    Driver.PostClick(other, 10, 20);
    Driver.ProcessMessages();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(released[0].hwnd, c.Captures->Handle());
    const TPoint expected = c.Captures->ScreenToClient(other->ClientToScreen(TPoint{10, 20}));
    EXPECT_EQ(LParamToPoint(released[0].lParam), expected);
    other->SetWindowProc(nullptr);
  }
}

// Two presses make a double click only on the window that takes both from the queue: a press is the
// capture's when it is taken, whatever window was under the pointer or held the capture when it came.
TEST_F(Capture, ADoubleClickIsToldOnTheWindowThatTakesBothPresses) {
  auto* other = new TRecorder(Window.Form);
  other->SetParent(Window.Form);
  other->SetBounds(200, 30, 100, 80);
  TRecorder* recorder = Window.Recorder;
  struct TCase {
    const char* Name;
    bool CapturedBefore;       // the recorder holds the capture when the presses come
    TRecorder* FirstCaptures;  // the window the first press gives the capture (nullptr: none)
    bool FirstReleases;        // the first press lets the capture go
    std::vector<std::string> Presses;
  };
  const TCase cases[] = {
      {"no capture", false, nullptr, false, {"other down", "other double"}},
      {"the first press gives the capture away", false, recorder, false, {"other down", "recorder down"}},
      {"the first press lets the capture go", true, nullptr, true, {"recorder down", "other down"}},
  };
  int x = 10;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> presses;
    auto proc = [&](TRecorder* window, const char* name) {
      window->SetWindowProc([&, window, name](TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) {
          presses.push_back(std::string(name) + (m.Msg == WM_LBUTTONDOWN ? " down" : " double"));
          if (presses.size() == 1 && c.FirstCaptures) SetCapture(c.FirstCaptures->Handle());
          if (presses.size() == 1 && c.FirstReleases) ReleaseCapture();
          return;
        }
        if (m.Msg == WM_LBUTTONUP) return;
        window->WndProc(m);
      });
    };
    proc(other, "other");
    proc(recorder, "recorder");
    if (c.CapturedBefore) SetCapture(recorder->Handle());
    // A quick double click: both clicks wait in the queue before the first press is taken.
    Driver.PostClick(other, x, 20);
    Driver.PostClick(other, x, 20);
    Driver.ProcessMessages();
    EXPECT_EQ(presses, c.Presses);
    ReleaseCapture();
    other->SetWindowProc(nullptr);
    recorder->SetWindowProc(nullptr);
    x += 20;  // the next case's clicks make no double click with these
  }
}

// ---------------------------------------------------------------------------------------------

class Timers : public ::testing::Test {
 protected:
  TTestDriver Driver;
  TRecorderForm Window;
};

TEST_F(Timers, FireInOrderOnTheTestClock) {
  const HWND h = Window.Recorder->Handle();
  std::vector<std::pair<std::uint32_t, std::string>> fired;
  const std::uint32_t start = GetTickCount();
  SetTimer(h, 7, 50);
  const UINT_PTR thread = SetTimer(0, 0, 80, [&](HWND, UINT msg, UINT_PTR, std::uint32_t time) {
    EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
    fired.emplace_back(time - start, "thread");
  });
  Window.Recorder->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_TIMER) fired.emplace_back(GetTickCount() - start, "window " + std::to_string(m.WParam));
    Window.Recorder->WndProc(m);
  });
  Driver.AdvanceTime(170);
  const std::vector<std::pair<std::uint32_t, std::string>> expected = {
      {50, "window 7"}, {80, "thread"}, {100, "window 7"}, {150, "window 7"}, {160, "thread"}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(GetTickCount() - start, 170u);
  // Killed timers stop; setting a window timer again restarts it.
  KillTimer(0, thread);
  SetTimer(h, 7, 100);
  fired.clear();
  Driver.AdvanceTime(150);
  EXPECT_EQ(fired, (std::vector<std::pair<std::uint32_t, std::string>>{{270, "window 7"}}));
  KillTimer(h, 7);
  Window.Recorder->SetWindowProc(nullptr);
}

TEST_F(Timers, AModalLoopWaitingForATimerMovesTheTestClock) {
  // A dialog closed by a timer: the loop jumps to the timer instead of waiting for real time.
  auto* dialog = CreateForm<TForm>(nullptr);
  Driver.AnswerNextModal([](TCustomForm* form) {
    SetTimer(0, 0, 4000, [form](HWND, UINT, UINT_PTR id, std::uint32_t) {
      KillTimer(0, id);
      form->SetModalResult(mrOk);
    });
  });
  const std::uint32_t start = GetTickCount();
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(GetTickCount() - start, 4000u);
}

// ---------------------------------------------------------------------------------------------

class Lifetimes : public ::testing::Test {
 protected:
  TTestDriver Driver;
};

TEST_F(Lifetimes, GuardedPointersEndWithTheComponent) {
  auto* form = CreateForm<TForm>(nullptr);
  auto* control = new TRecorder(form);
  control->SetParent(form);
  TGuardedPtr<TRecorder> guard(control);
  TGuardedPtr<TForm> formGuard(form);
  bool aliveInDestroy = true;
  form->OnDestroy = [&](TObject*) { aliveInDestroy = static_cast<bool>(formGuard); };
  EXPECT_EQ(guard.Get(), control);
  control->Free();
  EXPECT_EQ(guard.Get(), nullptr);
  form->Free();
  EXPECT_EQ(formGuard.Get(), nullptr);
  // While its destruction runs a component no longer counts as alive.
  EXPECT_FALSE(aliveInDestroy);
  // A stack object ends its guarded pointers too.
  TGuardedPtr<TComponent> plain;
  {
    TComponent component(nullptr);
    plain = &component;
    EXPECT_TRUE(plain);
  }
  EXPECT_FALSE(plain);
}

TEST_F(Lifetimes, AControlFreedInItsOwnHandlerDoesNotCrashTheLayer) {
  TRecorderForm window;
  auto* doomed = new TRecorder(window.Form);
  doomed->SetParent(window.Form);
  doomed->SetBounds(200, 30, 50, 50);
  doomed->OnMouseDown = [doomed](TObject*, TMouseButton, TShiftState, int, int) { doomed->Free(); };
  Driver.Click(doomed, 5, 5);
  EXPECT_EQ(window.Form->ControlCount(), 1);
  Driver.Click(window.Recorder, 5, 5);
  EXPECT_EQ(window.Recorder->Count(WM_LBUTTONUP), 1);
}

// ---------------------------------------------------------------------------------------------

class Exceptions : public ::testing::Test {
 protected:
  TTestDriver Driver;
  TRecorderForm Window;
};

TEST_F(Exceptions, FromHandlersAreShownAndTheLoopGoesOn) {
  int clicks = 0;
  Window.Recorder->OnClick = [&](TObject*) {
    ++clicks;
    throw EConvertError("'x' is not a valid number");
  };
  Application->SetTitle("Curvella");
  Driver.Click(Window.Recorder, 5, 5);
  Driver.Click(Window.Recorder, 5, 5);
  EXPECT_EQ(clicks, 2);
  // The default handler shows the message with a full stop; text already ending in one keeps it.
  EXPECT_EQ(Driver.MessageBoxes(),
            (std::vector<std::string>{"'x' is not a valid number.", "'x' is not a valid number."}));

  // With OnException the program decides; posted messages and timers go through the same handler.
  std::vector<std::string> handled;
  Application->OnException = [&](TObject* sender, const std::exception& error) {
    handled.push_back(std::string(error.what()) + (sender == Window.Recorder ? " (recorder)" : ""));
  };
  Window.Recorder->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_USER + 1) throw Exception("posted.");
    Window.Recorder->WndProc(m);
  });
  PostMessage(Window.Recorder->Handle(), WM_USER + 1);
  SetTimer(0, 0, 10, [](HWND, UINT, UINT_PTR id, std::uint32_t) {
    KillTimer(0, id);
    throw Exception("timer.");
  });
  Driver.ProcessMessages();
  Driver.AdvanceTime(10);
  Driver.Click(Window.Recorder, 5, 5);
  EXPECT_EQ(handled, (std::vector<std::string>{"posted. (recorder)", "timer.",
                                               "'x' is not a valid number (recorder)"}));
  EXPECT_EQ(Driver.MessageBoxes().size(), 2u);
  Window.Recorder->SetWindowProc(nullptr);
}

}  // namespace
