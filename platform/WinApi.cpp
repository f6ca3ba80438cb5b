// The windowing layer's calls by window handle: messages and the queue, windows and their places,
// painting, focus, activation, capture, timers, hooks, cursors and the input state.
#include "platform/WinApi.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QElapsedTimer>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/KeyMap.h"
#include "platform/Overlay.h"
#include "platform/Restore.h"
#include "platform/Theme.h"
#include "platform/WindowImpl.h"

using namespace winlayer;

// Two presses make a double click by the times the person pressed (the input's own time stamps), not by
// when the program got to them: a program busy with the first click still sees the second.
bool winlayer::PressesMakeDoubleClick(TPoint firstAt, std::uint32_t firstTime, TPoint secondAt,
                                      std::uint32_t secondTime) {
  return secondTime - firstTime <= GetDoubleClickTime() &&
         std::abs(secondAt.X - firstAt.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(secondAt.Y - firstAt.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

namespace {

QElapsedTimer& Clock() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock;
}

bool IsMouseMessage(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

bool IsKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

bool IsButtonDown(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool Matches(const TMsg& msg, HWND hwnd, UINT first, UINT last) {
  if (msg.message == WM_QUIT) return true;
  if (hwnd && msg.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return msg.message >= first && msg.message <= last;
}

bool SameMessage(const TMsg& a, const TMsg& b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
         a.time == b.time;
}

// Processes the toolkit's pending events with input going to the queue.
void PumpToolkit(bool wait) {
  EnsureLayer();
  TLayerState& s = State();
  if (!s.Polling) {
    FlushWindowRequests();
    // The first poll after a loop ran always looks at the toolkit.
    s.PollTimeKnown = false;
  }
  const bool capturing = s.Capturing;
  s.Capturing = true;
  // A loop run by a handler of a replayed event (a modal form opened by a click on a button of the
  // toolkit) takes new events as the layer's input again.
  const QEvent* replaying = s.Replaying;
  s.Replaying = nullptr;
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  s.Replaying = replaying;
  s.Capturing = capturing;
  FlushZombies();
}

// Mouse input as the window that takes it from the queue gets it. While a window holds the capture,
// every mouse message goes to it as input of its client area, whatever window was under the pointer
// when it came: the release of a quick click, queued with the press, reaches the loop that the press
// started. A press is a double click when the last press taken was of the same button on the same
// window, within the double-click time and distance, and no double click itself; in a client area
// only for a window whose class asks for double clicks. Taking it records the press for the next;
// a look at the queue does not.
void RouteMouseInput(TQueuedMessage& q, bool taking) {
  TLayerState& s = State();
  UINT msg = q.Msg.message;
  const HWND capture = GetCapture();
  if (capture && msg != WM_MOUSEWHEEL) {
    if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) msg += WM_MOUSEMOVE - WM_NCMOUSEMOVE;
    TPoint point = q.Msg.pt;
    ScreenToClient(capture, point);
    q.Msg.hwnd = capture;
    q.Msg.message = msg;
    q.Msg.wParam = q.Keys ? MouseKeysOf(q.Keys->data()) : 0;
    q.Msg.lParam = PointToLParam(point);
    q.HitTest = HTCLIENT;
  }
  const bool client = msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
  const UINT first = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
  if (msg < first || msg > first + 8 || (msg - first) % 3 != 0) return;
  const bool again = s.LastClickWindow == q.Msg.hwnd && s.LastClickMessage == msg && !s.LastClickWasDouble &&
                     PressesMakeDoubleClick(s.LastClickPos, s.LastClickTime, q.Msg.pt, q.InputTime);
  const TWindowRecord* r = Record(q.Msg.hwnd);
  const bool doubled = again && (!client || (r && (r->ClassStyle & CS_DBLCLKS)));
  if (doubled) q.Msg.message = msg + 2;
  if (!taking) return;
  s.LastClickWindow = q.Msg.hwnd;
  s.LastClickMessage = msg;
  s.LastClickTime = q.InputTime;
  s.LastClickPos = q.Msg.pt;
  s.LastClickWasDouble = doubled;
}

// A key as the window that takes it from the queue gets it: the window that has the focus then. Keys
// typed ahead arrive for the window the toolkit's focus was in (a Tab, then a letter, both before the
// program took the Tab), and a window the toolkit activated against the program's will (one that a
// modal dialog disabled) gets none: they belong where the keys before them put the focus.
void RouteKeyInput(TQueuedMessage& q) {
  const HWND focus = State().Focus;
  if (!focus || focus == q.Msg.hwnd) return;
  const TWindowRecord* root = Record(GetRootWindow(focus));
  if (root && root->Visible && !(root->Style & WS_DISABLED)) q.Msg.hwnd = focus;
}

// A key or a button pressed reaches the window: the MDI child it stands in has been used.
void InputReached(HWND hwnd) {
  for (TWindowRecord* r = Record(hwnd);
       r && (r->Kind == TWindowKind::Child || r->Kind == TWindowKind::MDIChild); r = Record(r->Parent)) {
    if (r->Kind == TWindowKind::MDIChild) {
      r->FocusTakenFrom = 0;
      return;
    }
  }
}

// The message as taking it from the queue now would give it.
TMsg AsTaken(const TQueuedMessage& q) {
  if (!q.Input) return q.Msg;
  TQueuedMessage routed = q;
  if (IsMouseMessage(q.Msg.message)) RouteMouseInput(routed, false);
  if (IsKeyMessage(q.Msg.message)) RouteKeyInput(routed);
  return routed.Msg;
}

// What the system does when input is taken from the queue: the mouse's routing, hooks, then the
// activation by a click and the cursor of the window under the mouse. False when the message is to
// be dropped.
bool PassesRetrieval(TQueuedMessage& q) {
  if (!q.Input) return true;
  // Once input comes, a focus that came back with the activation is the person's like any other.
  if (State().FocusArrival == TFocusArrival::Return) State().FocusArrival = TFocusArrival::Chosen;
  // The hooks and the handlers of this input see the keys as they were when it came.
  if (q.Keys) State().MessageKeys = *q.Keys;
  if (IsMouseMessage(q.Msg.message)) RouteMouseInput(q, true);
  const UINT msg = q.Msg.message;
  if (IsMouseMessage(msg)) {
    if (!q.Msg.hwnd) return false;  // off the program's windows, and no capture takes it
    TMouseHookStruct hook{q.Msg.pt, q.Msg.hwnd, q.HitTest, 0};
    if (CallHooks(WH_MOUSE, HC_ACTION, msg, reinterpret_cast<LPARAM>(&hook))) return false;
    if (hook.hwnd != q.Msg.hwnd) q.Msg.hwnd = hook.hwnd;
    if (!IsWindow(q.Msg.hwnd)) return false;
    if (q.HitTest == HTERROR) {
      SendMessage(q.Msg.hwnd, WM_SETCURSOR, static_cast<WPARAM>(q.Msg.hwnd),
                  MakeLParam(HTERROR, static_cast<int>(msg)));
      return false;
    }
    if (!GetCapture() && msg != WM_MOUSEWHEEL) {
      if (IsButtonDown(msg)) {
        const HWND root = GetRootWindow(q.Msg.hwnd);
        TWindowRecord* r = Record(root);
        if (r && r->Kind == TWindowKind::Form && root != GetActiveWindow()) {
          const LRESULT answer = SendMessage(q.Msg.hwnd, WM_MOUSEACTIVATE, static_cast<WPARAM>(root),
                                             MakeLParam(q.HitTest, static_cast<int>(msg)));
          if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
            State().ClickActivating = true;
            SetActiveWindow(root);
            State().ClickActivating = false;
          }
          if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return false;
        }
      }
      if (IsWindow(q.Msg.hwnd))
        SendMessage(q.Msg.hwnd, WM_SETCURSOR, static_cast<WPARAM>(q.Msg.hwnd),
                    MakeLParam(q.HitTest, static_cast<int>(msg)));
    }
    if (IsButtonDown(msg)) InputReached(q.Msg.hwnd);
    return IsWindow(q.Msg.hwnd);
  }
  if (IsKeyMessage(msg)) {
    RouteKeyInput(q);
    if (CallHooks(WH_KEYBOARD, HC_ACTION, q.Msg.wParam, q.Msg.lParam)) {
      TraceKey("eaten by a hook", msg, q.Msg.wParam, q.Msg.hwnd);
      return false;
    }
    TraceKey("taken", msg, q.Msg.wParam, q.Msg.hwnd);
    // A release is no use of the window: the key may have been pressed in a window that has gone.
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) InputReached(q.Msg.hwnd);
  }
  return true;
}

bool IsButtonUp(UINT msg) {
  switch (msg) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
      return true;
    default:
      return false;
  }
}

void SetLastRetrieved(const TQueuedMessage& q) {
  TLayerState& s = State();
  if (q.Keys) s.MessageKeys = *q.Keys;
  s.LastRetrieved = q;
  s.LastMessageTime = q.Msg.time;
  s.LastMessagePos = q.Msg.pt;
}

TWindowTimer* FindTimer(HWND hwnd, UINT_PTR id) {
  for (TWindowTimer& timer : State().Timers)
    if (timer.Window == hwnd && timer.Id == id) return &timer;
  return nullptr;
}

void RearmTimers() {
  TLayerState& s = State();
  if (s.Timers.empty() || s.TestClock) return;
  const std::uint32_t now = GetTickCount();
  std::uint32_t next = 0xFFFFFFFF;
  for (const TWindowTimer& timer : s.Timers) {
    const std::int32_t left = static_cast<std::int32_t>(timer.Due - now);
    next = std::min<std::uint32_t>(next, left > 0 ? static_cast<std::uint32_t>(left) : 0);
  }
  ArmTimer(next);
}

bool TimerDue(const TWindowTimer& timer, std::uint32_t now) {
  return static_cast<std::int32_t>(now - timer.Due) >= 0;
}

// Takes the first matching message (a due timer when nothing else matches).
bool Take(TMsg& out, HWND hwnd, UINT first, UINT last, bool remove) {
  TLayerState& s = State();
  for (;;) {
    auto it = std::find_if(s.Queue.begin(), s.Queue.end(),
                           [&](const TQueuedMessage& q) { return Matches(AsTaken(q), hwnd, first, last); });
    if (it == s.Queue.end()) break;
    if (!remove) {
      out = AsTaken(*it);
      return true;
    }
    TQueuedMessage q = std::move(*it);
    s.Queue.erase(it);
    if (!PassesRetrieval(q)) continue;
    SetLastRetrieved(q);
    out = q.Msg;
    return true;
  }
  if ((first == 0 && last == 0) || (first <= WM_TIMER && WM_TIMER <= last)) {
    const std::uint32_t now = GetTickCount();
    TWindowTimer* due = nullptr;
    for (TWindowTimer& timer : s.Timers) {
      if (hwnd && timer.Window != hwnd) continue;
      if (!TimerDue(timer, now)) continue;
      if (!due || static_cast<std::int32_t>(timer.Due - due->Due) < 0) due = &timer;
    }
    if (due) {
      out = TMsg{due->Window, WM_TIMER, due->Id, due->Proc ? 1 : 0, now, s.CursorPos};
      if (remove) {
        due->Due = now + std::max<UINT>(due->Interval, 1);
        TQueuedMessage q;
        q.Msg = out;
        SetLastRetrieved(q);
        RearmTimers();
      }
      return true;
    }
  }
  return false;
}

// ---- Cursors ----

std::vector<QCursor>& CursorTable() {
  static std::vector<QCursor> table(1);
  return table;
}

Qt::CursorShape ShapeOf(int cursor) {
  switch (cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

HCURSOR gOverrideShown = 0;
bool gOverrideActive = false;
HCURSOR gScreenCursor = 0;

void UpdateOverrideCursor() {
  const HCURSOR wanted = gScreenCursor ? gScreenCursor : (State().Capture ? State().Cursor : 0);
  if (!QGuiApplication::instance()) return;
  if (!wanted) {
    if (gOverrideActive) QGuiApplication::restoreOverrideCursor();
    gOverrideActive = false;
    gOverrideShown = 0;
    return;
  }
  auto& table = CursorTable();
  const QCursor cursor = wanted > 0 && static_cast<std::size_t>(wanted) < table.size()
                             ? table[static_cast<std::size_t>(wanted)]
                             : QCursor(Qt::ArrowCursor);
  if (!gOverrideActive) {
    QGuiApplication::setOverrideCursor(cursor);
    gOverrideActive = true;
  } else if (gOverrideShown != wanted) {
    QGuiApplication::changeOverrideCursor(cursor);
  }
  gOverrideShown = wanted;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The layer's own parts used by other units

namespace winlayer {

bool CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = State().Hooks;
  auto first = std::find_if(hooks.begin(), hooks.end(), [kind](const THook& h) { return h.Kind == kind; });
  if (first == hooks.end()) return false;
  const HOOKPROC proc = first->Proc;
  LRESULT result = 0;
  Guarded(nullptr, [&] { result = proc(code, wParam, lParam); });
  return result != 0;
}

void Enqueue(TQueuedMessage message) {
  State().Queue.push_back(std::move(message));
  WakeLoop();
}

void ProcessRetrieved(TQueuedMessage& q) {
  if (!PassesRetrieval(q)) return;
  SetLastRetrieved(q);
  if (q.Msg.message == WM_QUIT) return;
  if (q.Msg.message == WM_LAYERCALL && !q.Msg.hwnd) {
    DispatchMessage(q.Msg);
    return;
  }
  TMsg msg = q.Msg;
  bool handled = false;
  if (Application) Guarded(Application, [&] { handled = Application->PreProcessMessage(msg); });
  if (handled) return;
  TranslateMessage(msg);
  DispatchMessage(msg);
}

void ReplayNative(TWindowRecord* r, TMessage& m) {
  TLayerState& s = State();
  if (s.Dispatching.empty()) return;
  TDispatchContext& ctx = s.Dispatching.back();
  if (ctx.Window != r->Handle || ctx.Message != m.Msg || ctx.Replayed || !ctx.Native) return;
  ctx.Replayed = true;
  QObject* target = ctx.NativeTarget;
  if (!target || RecordOfObject(target) != r) target = r->Native;
  // While the window holds the capture the pointer is grabbed by its host widget, so the client-area
  // mouse input of a standard control (the release of its click) arrives there: the toolkit's control
  // inside gets it, as it would without the grab.
  const bool clientMouse = m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL;
  if (clientMouse && r->Native && target == r->Host.data()) target = r->Native;
  if (!target) return;
  const QEvent* original = ctx.Native.get();
  std::vector<std::unique_ptr<QEvent>> events;
  switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const auto* key = static_cast<const QKeyEvent*>(original);
      const QString text = key->text();
      const bool printable = !text.isEmpty() && text.at(0).isPrint();
      if (printable) {
        events.emplace_back(new QKeyEvent(
            QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
            key->nativeModifiers(), QString(), key->isAutoRepeat(), static_cast<quint16>(key->count())));
      } else {
        events.emplace_back(original->clone());
      }
      break;
    }
    case WM_CHAR: {
      const auto* key = static_cast<const QKeyEvent*>(original);
      const auto code = static_cast<char32_t>(m.WParam);
      if (code < 32 || code == 127) break;
      const QString text = QString::fromUcs4(&code, 1);
      events.emplace_back(new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                                        key->nativeVirtualKey(), key->nativeModifiers(), text,
                                        key->isAutoRepeat(), static_cast<quint16>(key->count())));
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_MOUSEWHEEL:
      events.emplace_back(original->clone());
      break;
    default:
      if (IsMouseMessage(m.Msg) && original->type() != QEvent::Wheel) {
        const auto* mouse = static_cast<const QMouseEvent*>(original);
        const QPointF global = mouse->globalPosition();
        QPointF local = mouse->position();
        if (target != ctx.NativeTarget.data() && target->isWidgetType())
          local = static_cast<QWidget*>(target)->mapFromGlobal(global);
        events.emplace_back(new QMouseEvent(mouse->type(), local, local, global, mouse->button(),
                                            mouse->buttons(), mouse->modifiers()));
        const bool doubled =
            m.Msg == WM_LBUTTONDBLCLK || m.Msg == WM_RBUTTONDBLCLK || m.Msg == WM_MBUTTONDBLCLK;
        if (doubled)
          events.emplace_back(new QMouseEvent(QEvent::MouseButtonDblClick, local, local, global,
                                              mouse->button(), mouse->buttons(), mouse->modifiers()));
      }
      break;
  }
  QPointer<QObject> guard(target);
  for (auto& event : events) {
    if (!guard) break;
    const QEvent* previous = s.Replaying;
    s.Replaying = event.get();
    QCoreApplication::sendEvent(guard, event.get());
    s.Replaying = previous;
  }
}

void UpdateModifierKeys(bool shift, bool control, bool alt) {
  SetKeyDown(VK_SHIFT, shift);
  SetKeyDown(VK_CONTROL, control);
  SetKeyDown(VK_MENU, alt);
}

WPARAM MouseKeysOf(const std::uint8_t* keys) {
  WPARAM flags = 0;
  if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

std::shared_ptr<const std::array<std::uint8_t, 256>> KeySnapshot() {
  auto keys = std::make_shared<std::array<std::uint8_t, 256>>();
  std::copy(std::begin(State().Keys), std::end(State().Keys), keys->begin());
  return keys;
}

void SetKeyDown(int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  std::uint8_t& state = State().Keys[virtualKey];
  state = static_cast<std::uint8_t>(down ? (state | 0x80) : (state & ~0x80));
}

void ResyncKeyState() noexcept {
  if (OffscreenPlatform()) return;
  // Keys and buttons released while a window of another program or of the toolkit's own had the
  // keyboard never reach the layer: a key is down only when pressed from now on.
  for (std::uint8_t& state : State().Keys) state = static_cast<std::uint8_t>(state & ~0x80);
  // The toolkit's own record of the modifiers, from the keys it delivered anywhere (no round trip to the
  // display, which must not run inside the activation).
  const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
  UpdateModifierKeys(mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier);
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  SetKeyDown(VK_LBUTTON, buttons & Qt::LeftButton);
  SetKeyDown(VK_RBUTTON, buttons & Qt::RightButton);
  SetKeyDown(VK_MBUTTON, buttons & Qt::MiddleButton);
}

void SetInputCursorPos(TPoint point) {
  State().CursorPos = point;
}

namespace {

// A toolkit control in a window that takes no activation (an edit in a menu) has the layer's focus but
// never the toolkit's, which stays in the window the window manager activated: the control is told by
// the toolkit's own focus events, so that it shows the focus as it does with the toolkit's (an edit its
// caret). An edit works out again whether it shows its caret when its selection changes, from the
// toolkit's focus: it is told again then.
struct TToldFocus {
  QPointer<QWidget> Widget;
  QMetaObject::Connection Selection;
};
TToldFocus gToldFocus;

// The event is the layer's own: the layer does not take it for a change of the toolkit's focus.
void TellFocus(QWidget* widget, bool in) {
  TLayerState& s = State();
  QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
  const TRestore syncing(s.SyncingFocus, true);
  const TRestore replaying(s.Replaying, &event);
  QCoreApplication::sendEvent(widget, &event);
}

void TellFocusIn(QWidget* widget) {
  TellFocus(widget, true);
  gToldFocus.Widget = widget;
  if (auto* line = qobject_cast<QLineEdit*>(widget))
    gToldFocus.Selection = QObject::connect(line, &QLineEdit::selectionChanged, line, [line] {
      if (!line->hasFocus()) TellFocus(line, true);
    });
}

void TellFocusOut() {
  QObject::disconnect(gToldFocus.Selection);
  QWidget* widget = gToldFocus.Widget;
  gToldFocus.Widget = nullptr;
  if (widget && !widget->hasFocus()) TellFocus(widget, false);
}

}  // namespace

void ChangeFocus(HWND handle, bool toToolkit, TFocusArrival arrival) {
  TLayerState& s = State();
  if (s.Focus == handle) return;
  const HWND old = s.Focus;
  s.Focus = handle;
  TellFocusOut();
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, static_cast<WPARAM>(handle));
  if (s.Focus != handle) return;
  s.FocusArrival = arrival;
  if (handle) SendMessage(handle, WM_SETFOCUS, static_cast<WPARAM>(old));
  if (!toToolkit || s.Focus != handle) return;
  s.SyncingFocus = true;
  if (TWindowRecord* r = Record(handle)) {
    QWidget* widget = r->Native ? r->Native.data() : r->Host.data();
    if (widget) widget->setFocus(Qt::OtherFocusReason);
    if (r->Native && widget && !widget->hasFocus() &&
        widget->window()->testAttribute(Qt::WA_ShowWithoutActivating))
      TellFocusIn(widget);
  } else if (TWindowRecord* previous = Record(old)) {
    QWidget* widget = previous->Native ? previous->Native.data() : previous->Host.data();
    if (widget) widget->clearFocus();
  }
  s.SyncingFocus = false;
}

void ShowKeyboardCues(HWND root) {
  TWindowRecord* r = Record(root);
  if (!r || r->KeyboardCues) return;
  r->KeyboardCues = true;
  TWindowRecord* focus = Record(State().Focus);
  if (focus && GetRootWindow(focus->Handle) == root)
    ApplyKeyboardCues(focus->Native ? focus->Native.data() : focus->Host.data());
}

void ApplyKeyboardCues(QWidget* focused) {
  TWindowRecord* r = focused ? RecordOfObject(focused) : nullptr;
  TWindowRecord* root = r ? Record(GetRootWindow(r->Handle)) : nullptr;
  if (!root || !root->KeyboardCues) return;
  QWidget* window = focused->window();
  if (window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
  window->setAttribute(Qt::WA_KeyboardFocusChange, true);
  focused->update();
}

void MouseLeftAll() {
  TLayerState& s = State();
  if (TControl* control = s.MouseControl.Get()) {
    s.MouseControl = nullptr;
    Guarded(control, [control] { control->Perform(CM_MOUSELEAVE); });
  }
  if (Application)
    Guarded(Application, [] { Application->HintMouseMessage(nullptr, TMessage{WM_MOUSEMOVE}); });
}

// Remembers the window that has the focus inside a top-level window about to be deactivated.
void RememberFocus(HWND top) {
  TWindowRecord* r = Record(top);
  if (!r) return;
  const HWND focus = State().Focus;
  r->FocusAtDeactivation = focus && (focus == top || IsChild(top, focus)) ? focus : 0;
  r->FocusChosen = false;
}

void ApplicationActivated(bool active) {
  TLayerState& s = State();
  if (active == s.AppActive) return;
  if (active) {
    s.AppActive = true;
    ResyncKeyState();
    const std::vector<HWND> tops = s.TopLevels;
    for (HWND top : tops) SendMessage(top, WM_ACTIVATEAPP, 1, 0);
    HWND next = s.LastActive;
    if (!IsWindowVisible(next) && Application && Application->MainForm() &&
        Application->MainForm()->HandleAllocated())
      next = Application->MainForm()->Handle();
    if (next && IsWindowVisible(next)) SetActiveWindow(next);
    return;
  }
  if (s.Capture) ReleaseCapture();
  const std::vector<HWND> tops = s.TopLevels;
  for (HWND top : tops) SendMessage(top, WM_ACTIVATEAPP, 0, 0);
  const HWND old = s.Active;
  s.Active = 0;
  s.AppActive = false;
  if (old && IsWindow(old)) {
    s.LastActive = old;
    RememberFocus(old);
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
  }
  if (s.Focus) {
    const HWND focus = s.Focus;
    s.Focus = 0;
    if (IsWindow(focus)) SendMessage(focus, WM_KILLFOCUS, 0);
  }
}

std::vector<HWND> TopLevelWindows() {
  return State().TopLevels;
}

void OrderTopLevel(HWND handle) {
  auto& tops = State().TopLevels;
  TWindowRecord* r = Record(handle);
  if (!r || std::find(tops.begin(), tops.end(), handle) == tops.end()) return;
  std::erase(tops, handle);
  auto place = tops.begin();
  if (!r->Topmost) {
    place = std::find_if(tops.begin(), tops.end(), [](HWND h) {
      TWindowRecord* t = Record(h);
      return !t || !t->Topmost;
    });
  }
  place = tops.insert(place, handle);
  // The windows it owns (floating bars and panels, dialogs), and theirs, stay above it as the system
  // keeps them: those that stood below it come along, in their order, just above it.
  auto ownedBy = [](HWND window, HWND owner) {
    for (TWindowRecord* w = Record(window); w && w->Parent; w = Record(w->Parent))
      if (w->Parent == owner) return true;
    return false;
  };
  std::vector<HWND> owned;
  for (auto it = place + 1; it != tops.end(); ++it)
    if (ownedBy(*it, handle)) owned.push_back(*it);
  if (owned.empty()) return;
  std::erase_if(tops, [&owned](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); });
  tops.insert(std::find(tops.begin(), tops.end(), handle), owned.begin(), owned.end());
}

void RaiseTopLevel(HWND handle) {
  OrderTopLevel(handle);
  TWindowRecord* r = Record(handle);
  if (r && r->Host && r->Visible && !OffscreenPlatform()) r->Host->raise();
}

bool Polling() {
  return State().Polling > 0;
}

bool TracingInput() {
  static const bool tracing = std::getenv("CURVELLA_TRACE_INPUT") != nullptr;
  return tracing;
}

void TraceKey(const char* what, UINT message, WPARAM key, HWND window) {
  if (!TracingInput()) return;
  const TWindowRecord* r = Record(window);
  std::fprintf(stderr, "[input %u] %s %s 0x%02X %s\n", static_cast<unsigned>(GetTickCount()), what,
               message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? "down" : "up", static_cast<unsigned>(key),
               r ? r->ClassName.c_str() : "-");
}

void DeferToLoop(std::function<void()> work) {
  TLayerState& s = State();
  const WPARAM id = s.NextLayerCall++;
  s.LayerCalls.emplace(id, std::move(work));
  PostMessage(0, WM_LAYERCALL, id, 0);
}

void RunLayerCall(WPARAM id) {
  auto& calls = State().LayerCalls;
  auto found = calls.find(id);
  if (found == calls.end()) return;
  std::function<void()> work = std::move(found->second);
  calls.erase(found);
  Guarded(nullptr, work);
}

void FlushWindowRequests() {
  TLayerState& s = State();
  const HWND handle = s.PendingActivation;
  if (!handle) return;
  s.PendingActivation = 0;
  TWindowRecord* r = Record(handle);
  // Only the last request counts, and only while its window is still the active one.
  if (!r || !r->Host || !r->Visible || s.Active != handle || OffscreenPlatform()) return;
  s.RequestedActive = handle;
  s.RequestTime = GetTickCount();
  r->Host->raise();
  s.SyncingFocus = true;
  r->Host->activateWindow();
  s.SyncingFocus = false;
}

void ApplyCursor(QWidget* widget, HCURSOR cursor) {
  if (!widget) return;
  auto& table = CursorTable();
  if (cursor > 0 && static_cast<std::size_t>(cursor) < table.size()) {
    widget->setCursor(table[static_cast<std::size_t>(cursor)]);
  } else {
    widget->unsetCursor();
  }
}

void SetScreenCursor(HCURSOR cursor) {
  gScreenCursor = cursor;
  UpdateOverrideCursor();
}

QWidget* MDIArea(HWND clientHandle) {
  TWindowRecord* r = Record(clientHandle);
  return r ? r->Native.data() : nullptr;
}

void SetTestClock(bool enabled) {
  TLayerState& s = State();
  if (enabled && !s.TestClock) s.TestTime = GetTickCount();
  s.TestClock = enabled;
  if (!enabled) RearmTimers();
}

bool TestClockEnabled() {
  return State().TestClock;
}

void AdvanceTestClock(std::uint32_t milliseconds) {
  TLayerState& s = State();
  const std::uint32_t target = s.TestTime + milliseconds;
  for (int guard = 0; guard < 1000000; ++guard) {
    std::uint32_t next = target;
    bool any = false;
    for (const TWindowTimer& timer : s.Timers) {
      const std::int32_t ahead = static_cast<std::int32_t>(timer.Due - s.TestTime);
      const std::uint32_t due = ahead > 0 ? timer.Due : s.TestTime;
      if (static_cast<std::int32_t>(due - next) <= 0) {
        next = due;
        any = true;
      }
    }
    if (!any) break;
    s.TestTime = next;
    ProcessPending();
    if (next == target) break;
  }
  s.TestTime = target;
  ProcessPending();
}

bool DispatchDueTimers() {
  TLayerState& s = State();
  const std::uint32_t now = GetTickCount();
  std::vector<std::pair<HWND, UINT_PTR>> due;
  for (const TWindowTimer& timer : s.Timers)
    if (TimerDue(timer, now)) due.emplace_back(timer.Window, timer.Id);
  for (const auto& [window, id] : due) {
    TWindowTimer* timer = FindTimer(window, id);
    if (!timer || !TimerDue(*timer, now)) continue;
    timer->Due = now + std::max<UINT>(timer->Interval, 1);
    const TMsg msg{window, WM_TIMER, id, timer->Proc ? 1 : 0, now, s.CursorPos};
    TQueuedMessage q;
    q.Msg = msg;
    SetLastRetrieved(q);
    DispatchMessage(msg);
  }
  RearmTimers();
  return !due.empty();
}

bool ProcessPending() {
  bool any = false;
  if (Application) {
    TMsg msg;
    for (int guard = 0; guard < 100000; ++guard) {
      if (!Application->ProcessMessage(msg)) break;
      any = true;
    }
  } else {
    TMsg msg;
    while (PeekMessage(msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(msg);
      DispatchMessage(msg);
      any = true;
    }
  }
  FlushZombies();
  return any;
}

}  // namespace winlayer

// ---------------------------------------------------------------------------------------------
// Messages and the queue

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return 0;
  if (std::any_of(State().Hooks.begin(), State().Hooks.end(),
                  [](const THook& h) { return h.Kind == WH_CALLWNDPROC; })) {
    TCWPStruct cwp{lParam, wParam, msg, hwnd};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp));
    if (!(r = Record(hwnd))) return 0;
  }
  TMessage message{msg, wParam, lParam, 0};
  return Deliver(r, message, true);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Record(hwnd)) return false;
  EnsureLayer();
  TQueuedMessage q;
  q.Msg = TMsg{hwnd, msg, wParam, lParam, GetTickCount(), State().CursorPos};
  Enqueue(std::move(q));
  return true;
}

void PostQuitMessage(int exitCode) {
  PostMessage(0, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

bool PeekMessage(TMsg& msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
  PumpToolkit(false);
  return Take(msg, hwnd, first, last, (removeFlags & PM_REMOVE) != 0);
}

bool GetMessage(TMsg& msg, HWND hwnd, UINT first, UINT last) {
  ++State().LoopDepth;
  const TScopeExit depthBack([]() noexcept { --State().LoopDepth; });
  for (;;) {
    if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) return msg.message != WM_QUIT;
    WaitMessage();
  }
}

void WaitMessage() {
  EnsureLayer();
  TLayerState& s = State();
  if (!s.Queue.empty()) return;
  const std::uint32_t now = GetTickCount();
  for (const TWindowTimer& timer : s.Timers)
    if (TimerDue(timer, now)) return;
  if (s.TestClock) {
    // Nothing can arrive from outside in a test: the time jumps to the next timer.
    if (s.Timers.empty())
      throw ELoopStalled("The message loop waits, but nothing is queued and no timer runs");
    std::uint32_t next = s.Timers.front().Due;
    for (const TWindowTimer& timer : s.Timers)
      if (static_cast<std::int32_t>(timer.Due - next) < 0) next = timer.Due;
    if (static_cast<std::int32_t>(next - s.TestTime) > 0) s.TestTime = next;
    return;
  }
  RearmTimers();
  PumpToolkit(true);
}

namespace {

int PollDelayMicroseconds() {
  static const int delay = [] {
    const char* value = std::getenv("CURVELLA_TEST_POLL_DELAY_US");
    return value ? std::clamp(std::atoi(value), 0, 100000) : 0;
  }();
  return delay;
}

bool RepaintOnPoll() {
  static const bool repaint = std::getenv("CURVELLA_TEST_REPAINT_ON_POLL") != nullptr;
  return repaint;
}

}  // namespace

bool PollKeyPress(UINT virtualKey) {
  EnsureLayer();
  TLayerState& s = State();
  if (s.Polling) return false;
  // End-to-end tests: a slow machine, on which each step between two polls takes this long (spent
  // working, as the step would be, not sleeping).
  if (const int delay = PollDelayMicroseconds(); delay > 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delay);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  bool pressed = false;
  // What waits in the queue already: key messages and mouse input other than a release go, without
  // the hooks that taking them with PeekMessage would call.
  auto sweep = [&] {
    std::erase_if(s.Queue, [&](const TQueuedMessage& q) {
      const UINT m = q.Msg.message;
      if (m >= WM_KEYFIRST && m <= WM_KEYLAST) {
        if (m == WM_KEYDOWN && q.Msg.wParam == virtualKey) pressed = true;
        if (IsKeyMessage(m)) TraceKey("discarded by a poll", m, q.Msg.wParam, q.Msg.hwnd);
        return true;
      }
      return q.Input && IsMouseMessage(m) && !IsButtonUp(m);
    });
  };
  sweep();
  // The toolkit runs at most once in a while: a poll between every two steps of a computation would
  // cost more than the steps (input that comes in the last moments of a computation is left to the
  // loop).
  const std::uint32_t now = GetTickCount();
  if (s.PollTimeKnown && now - s.LastPoll < 10) return pressed;
  s.LastPoll = now;
  s.PollTimeKnown = true;
  s.PollKey = virtualKey;
  s.PollKeyHit = false;
  {
    ++State().Polling;
    const TScopeExit pollingEnds([]() noexcept { --State().Polling; });
    if (s.PollHook) s.PollHook();
    if (RepaintOnPoll()) {
      // End-to-end tests: every poll finds the windows to be painted whole and exposed again, as a
      // busy machine's late window-manager work (placing, sizing, mapping them) leaves them.
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) widget->update();
      for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
          QCoreApplication::postEvent(window, new QExposeEvent(QRegion(QRect(QPoint(), window->size()))));
    }
    // Inside a painting the toolkit takes input only: the application object holds back every
    // request to paint until the painting has ended (EnsureGuiApplication).
    PumpToolkit(false);
  }
  if (s.PollKeyHit) pressed = true;
  s.PollKeyHit = false;
  sweep();
  return pressed;
}

bool TranslateMessage(const TMsg& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  TLayerState& s = State();
  std::u32string text;
  std::shared_ptr<QEvent> native;
  QPointer<QObject> target;
  std::uint64_t serial = 0;
  if (SameMessage(s.LastRetrieved.Msg, msg) && s.LastRetrieved.Native &&
      (s.LastRetrieved.Native->type() == QEvent::KeyPress)) {
    native = s.LastRetrieved.Native;
    target = s.LastRetrieved.NativeTarget;
    serial = s.LastRetrieved.Serial;
    const QString qtext = static_cast<const QKeyEvent*>(native.get())->text();
    for (char32_t c : qtext.toUcs4()) text.push_back(c);
  } else {
    const int vk = static_cast<int>(msg.wParam);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (ctrl && vk >= 'A' && vk <= 'Z') {
      text.push_back(static_cast<char32_t>(vk - 'A' + 1));
    } else {
      for (char c : KeyText(vk, GetKeyState(VK_SHIFT) < 0)) text.push_back(static_cast<unsigned char>(c));
    }
  }
  if (text.empty()) return false;
  const UINT charMessage = msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  auto place = s.Queue.begin();
  for (char32_t c : text) {
    TQueuedMessage q;
    q.Msg = TMsg{msg.hwnd, charMessage, static_cast<WPARAM>(c), msg.lParam, msg.time, msg.pt};
    q.Translated = true;
    q.Serial = serial;
    q.Native = native;
    q.NativeTarget = target;
    place = s.Queue.insert(place, std::move(q));
    ++place;
  }
  return true;
}

LRESULT DispatchMessage(const TMsg& msg) {
  TLayerState& s = State();
  ++State().LoopDepth;
  const TScopeExit depthBack([]() noexcept { --State().LoopDepth; });
  if (msg.message == WM_LAYERCALL && !msg.hwnd) {
    RunLayerCall(msg.wParam);
    FlushZombies();
    return 0;
  }
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    TWindowTimer* timer = FindTimer(msg.hwnd, msg.wParam);
    if (timer && timer->Proc) {
      const TIMERPROC proc = timer->Proc;
      Guarded(nullptr, [&] { proc(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount()); });
    }
    return 0;
  }
  TWindowRecord* r = Record(msg.hwnd);
  if (!r) return 0;
  TDispatchContext context;
  context.Window = msg.hwnd;
  context.Message = msg.message;
  const bool fromInput =
      SameMessage(s.LastRetrieved.Msg, msg) && (s.LastRetrieved.Input || s.LastRetrieved.Translated);
  if (fromInput) {
    context.Native = s.LastRetrieved.Native;
    context.NativeTarget = s.LastRetrieved.NativeTarget;
  }
  s.Dispatching.push_back(context);
  TMessage message{msg.message, msg.wParam, msg.lParam, 0};
  Deliver(r, message, true);
  s.Dispatching.pop_back();
  if (fromInput && s.LastRetrieved.Input && IsMouseMessage(msg.message)) {
    // The control under the mouse and the hints follow the mouse.
    TControl* control = FindDragTarget(msg.pt, false);
    TControl* old = s.MouseControl.Get();
    if (control != old) {
      s.MouseControl = control;
      if (old) Guarded(old, [old] { old->Perform(CM_MOUSELEAVE); });
      if (control) Guarded(control, [control] { control->Perform(CM_MOUSEENTER); });
    }
    if (Application)
      Guarded(Application, [&] { Application->HintMouseMessage(s.MouseControl.Get(), message); });
  }
  FlushZombies();
  return message.Result;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return 0;
  TMessage message{msg, wParam, lParam, 0};
  DefaultProcessing(r, message);
  return message.Result;
}

std::uint32_t GetMessageTime() {
  return State().LastMessageTime;
}

TPoint GetMessagePos() {
  return State().LastMessagePos;
}

// ---------------------------------------------------------------------------------------------
// Windows

bool IsWindow(HWND hwnd) {
  return Record(hwnd) != nullptr;
}

bool IsWindowVisible(HWND hwnd) {
  for (TWindowRecord* r = Record(hwnd); r; r = Record(r->Parent)) {
    if (!r->Visible) return false;
    if (r->Kind != TWindowKind::Child && r->Kind != TWindowKind::MDIChild) return true;
  }
  return false;
}

bool IsWindowEnabled(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  return r && !(r->Style & WS_DISABLED);
}

namespace {

// A modal form stands above every other window of the program: while a window that stays on top is
// shown, the modal form about to be shown stays on top too, and being shown later it is above them.
// EndModalAbove undoes it once the form is hidden or no longer modal.
void KeepModalAbove(HWND modal);
void EndModalAbove(HWND modal);
// Ends it for the shown forms that are no longer modal (the dialog that disabled their owner ended).
void ReviewModalAbove();

}  // namespace

bool EnableWindow(HWND hwnd, bool enable) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  const bool wasDisabled = (r->Style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    r->Style &= ~WS_DISABLED;
    // The forms it owns that showed as modal while it was disabled are modal no longer.
    if (r->Kind == TWindowKind::Form) DeferToLoop(ReviewModalAbove);
  } else {
    r->Style |= WS_DISABLED;
    if (GetCapture() == hwnd) SendMessage(hwnd, WM_CANCELMODE);
    if (GetFocus() == hwnd) ChangeFocus(0, true);
  }
  if (r->Kind == TWindowKind::Child) {
    if (QWidget* outer = r->Frame ? r->Frame.data() : r->Host.data()) outer->setEnabled(enable);
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0);
  return wasDisabled;
}

HWND GetParent(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  return r ? r->Parent : 0;
}

bool IsChild(HWND parent, HWND hwnd) {
  if (!parent || !hwnd) return false;
  for (TWindowRecord* r = Record(hwnd);
       r && (r->Kind == TWindowKind::Child || r->Kind == TWindowKind::MDIChild); r = Record(r->Parent)) {
    if (r->Parent == parent) return true;
  }
  return false;
}

HWND GetRootWindow(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  while (r && (r->Kind == TWindowKind::Child || r->Kind == TWindowKind::MDIChild)) {
    TWindowRecord* parent = Record(r->Parent);
    if (!parent) break;
    r = parent;
  }
  return r ? r->Handle : 0;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return 0;
  const HWND old = r->Parent;
  if (old == newParent) return old;
  TWindowRecord* p = Record(newParent);
  if (r->Kind == TWindowKind::Child && !p) return 0;
  if (TWindowRecord* previous = Record(old)) std::erase(previous->Children, hwnd);
  r->Parent = newParent;
  if (p) p->Children.push_back(hwnd);
  if (r->Host && r->Kind != TWindowKind::MDIChild) {
    const bool visible = r->Visible;
    const Qt::WindowFlags flags = r->Host->windowFlags();
    // The toolkit hides a widget it gives another parent: the focus inside stays where it is.
    const QPointer<QWidget> focus = TakeToolkitFocusOut(r->Host);
    if (r->Kind == TWindowKind::Child) {
      r->Host->setParent(p->Host, flags);
    } else {
      r->Host->setParent(p && p->Host ? p->Host->window() : nullptr, flags);
    }
    if (visible) r->Host->show();
    if (focus && focus->isVisible()) {
      const TRestore syncing(State().SyncingFocus, true);
      focus->setFocus(Qt::OtherFocusReason);
    }
  }
  if (r->Kind == TWindowKind::Child) {
    TRect bounds = r->Bounds;
    r->Bounds = bounds;
    SetWindowPos(hwnd, 0, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return old;
}

std::string GetClassName(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  return r ? r->ClassName : std::string();
}

std::string GetWindowText(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return std::string();
  const LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH);
  std::string buffer(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  const LRESULT copied =
      SendMessage(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(
      static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, static_cast<LRESULT>(buffer.size()))));
  return buffer;
}

bool SetWindowText(HWND hwnd, const std::string& text) {
  if (!Record(hwnd)) return false;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::uint32_t GetWindowStyle(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return 0;
  std::uint32_t style = r->Style;
  if (r->Visible) style |= WS_VISIBLE;
  if (r->Minimized) style |= WS_MINIMIZE;
  if (r->Maximized) style |= WS_MAXIMIZE;
  return style;
}

std::uint32_t GetWindowExStyle(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  return r ? r->ExStyle : 0;
}

void SetWindowStyle(HWND hwnd, std::uint32_t style) {
  if (TWindowRecord* r = Record(hwnd)) r->Style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
}

void SetWindowExStyle(HWND hwnd, std::uint32_t exStyle) {
  if (TWindowRecord* r = Record(hwnd)) {
    r->ExStyle = exStyle;
    r->Topmost = (exStyle & WS_EX_TOPMOST) != 0;
  }
}

bool DestroyWindow(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  if (r->Control) {
    r->Control->DestroyHandle();
  } else {
    DestroyWindowRecord(hwnd);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Places

bool GetWindowRect(HWND hwnd, TRect& rect) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  rect = r->Bounds;
  if (r->Kind == TWindowKind::Child || r->Kind == TWindowKind::MDIChild) {
    TPoint origin{0, 0};
    ClientToScreen(r->Parent, origin);
    rect = TRect{rect.Left + origin.X, rect.Top + origin.Y, rect.Right + origin.X, rect.Bottom + origin.Y};
  }
  return true;
}

bool GetClientRect(HWND hwnd, TRect& rect) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  const TRect client = ClientInHost(r);
  rect = TRect{0, 0, client.Width(), client.Height()};
  return true;
}

bool ClientToScreen(HWND hwnd, TPoint& point) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  const TPoint origin = HostOrigin(r);
  const TRect client = ClientInHost(r);
  point = TPoint{point.X + origin.X + client.Left, point.Y + origin.Y + client.Top};
  return true;
}

bool ScreenToClient(HWND hwnd, TPoint& point) {
  TPoint origin{0, 0};
  if (!ClientToScreen(hwnd, origin)) return false;
  point = TPoint{point.X - origin.X, point.Y - origin.Y};
  return true;
}

void MapWindowPoints(HWND from, HWND to, TPoint* points, int count) {
  TPoint shift{0, 0};
  if (from) ClientToScreen(from, shift);
  TPoint back{0, 0};
  if (to) ClientToScreen(to, back);
  for (int i = 0; i < count; ++i)
    points[i] = TPoint{points[i].X + shift.X - back.X, points[i].Y + shift.Y - back.Y};
}

void MapWindowRect(HWND from, HWND to, TRect& rect) {
  TPoint corners[2] = {TPoint{rect.Left, rect.Top}, TPoint{rect.Right, rect.Bottom}};
  MapWindowPoints(from, to, corners, 2);
  rect = TRect{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
}

bool winlayer::ShownAsModal(const TWindowRecord* r) {
  if (r->Kind != TWindowKind::Form) return false;
  if (const auto* form = dynamic_cast<const TCustomForm*>(r->Control); form && (form->FormState() & fsModal))
    return true;
  const TWindowRecord* owner = r->Parent ? Record(GetRootWindow(r->Parent)) : nullptr;
  return owner && owner->Kind == TWindowKind::Form && (owner->Style & WS_DISABLED);
}

namespace {

void ShowCore(TWindowRecord* r, bool show, bool raise) {
  const HWND handle = r->Handle;
  SendMessage(handle, WM_SHOWWINDOW, show ? 1 : 0);
  if (!(r = Record(handle))) return;
  TLayerState& s = State();
  const bool hadFocus = !show && (s.Focus == handle || IsChild(handle, s.Focus));
  if (!show) {
    // A hidden window keeps no focus; it is taken out before the toolkit would pass it on itself.
    if (hadFocus) ChangeFocus(0, true);
    if (!(r = Record(handle))) return;
    TakeToolkitFocusOut(r->Frame ? r->Frame.data() : r->Host.data());
    // Shown again, a form is a new showing: its focus is chosen anew.
    r->FocusAtDeactivation = 0;
  }
  // A window shown by a key shows the keyboard focus at once; one shown by a click once keys are used.
  if (show && !r->Visible && r->Kind == TWindowKind::Form) r->KeyboardCues = s.LastInputKeys;
  // A modal form stands above the windows that stay on top while it shows as modal.
  if (show && !r->Visible && ShownAsModal(r)) KeepModalAbove(handle);
  r->Visible = show;
  if (r->Frame) {
    r->Host->setVisible(show);
    r->Frame->setVisible(show);
    if (show) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(r->Frame.data())) {
        if (auto* area = sub->mdiArea()) {
          QSignalBlocker block(area);
          area->setActiveSubWindow(sub);
        }
      }
    }
  } else if (r->Host) {
    QWidget* active = QApplication::activeWindow();
    r->Host->setVisible(show);
    // The offscreen platform activates every window it shows; a window manager leaves a window that
    // takes no activation (a menu) inactive, and so does the layer there.
    if (show && active && active != r->Host && OffscreenPlatform() &&
        r->Host->testAttribute(Qt::WA_ShowWithoutActivating))
      active->activateWindow();
  }
  if (show) {
    if (raise && r->Kind != TWindowKind::Child && r->Kind != TWindowKind::MDIChild) RaiseTopLevel(handle);
    if (raise && r->Kind == TWindowKind::Child && r->Host) r->Host->raise();
    return;
  }
  EndModalAbove(handle);
  if (hadFocus && r->Kind == TWindowKind::Child && !s.Focus) {
    // The focus goes to the active window the hidden one stood in, which passes it on (a form to its
    // active control, a frame to its active document).
    const HWND root = GetRootWindow(handle);
    if (root != handle && root == s.Active && IsWindowVisible(root)) SetFocus(root);
    return;
  }
  if (s.Active == handle) {
    // Another window of the program takes the activation: the owner, else the frontmost one.
    HWND next = 0;
    if (TWindowRecord* owner = Record(GetRootWindow(r->Parent));
        owner && owner->Visible && owner->Kind == TWindowKind::Form && !(owner->Style & WS_DISABLED))
      next = owner->Handle;
    for (HWND top : s.TopLevels) {
      if (next) break;
      TWindowRecord* t = Record(top);
      if (top != handle && t && t->Visible && t->Kind == TWindowKind::Form && !(t->Style & WS_DISABLED))
        next = top;
    }
    SetActiveWindow(next);
  }
}

bool TopmostWindowShown(HWND except) {
  for (HWND top : State().TopLevels) {
    TWindowRecord* t = Record(top);
    if (top != except && t && t->Visible && t->Topmost && t->Kind == TWindowKind::Form) return true;
  }
  return false;
}

void SetTopmost(TWindowRecord* r, bool topmost) {
  if (r->Topmost == topmost) return;
  r->Topmost = topmost;
  if (topmost) {
    r->ExStyle |= WS_EX_TOPMOST;
  } else {
    r->ExStyle &= ~WS_EX_TOPMOST;
  }
  if (r->Host && r->Kind != TWindowKind::Child && r->Kind != TWindowKind::MDIChild) {
    const bool visible = r->Host->isVisible();
    r->Host->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) r->Host->show();
  }
}

void KeepModalAbove(HWND modal) {
  TWindowRecord* r = Record(modal);
  if (!r || r->Topmost || r->Visible || r->Kind != TWindowKind::Form || !TopmostWindowShown(modal)) return;
  r->Topmost = true;
  if (r->Host) r->Host->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void EndModalAbove(HWND modal) {
  TWindowRecord* r = Record(modal);
  if (!r || !r->Topmost || (r->ExStyle & WS_EX_TOPMOST)) return;
  r->Topmost = false;
  if (!r->Host) return;
  const bool visible = r->Host->isVisible();
  // A form that stays shown keeps its place in the activation: the window manager may activate a
  // window it maps again, and the layer would follow it.
  const bool quiet = visible && State().Active != modal;
  const bool wasQuiet = r->Host->testAttribute(Qt::WA_ShowWithoutActivating);
  r->Host->setWindowFlag(Qt::WindowStaysOnTopHint, false);
  if (!visible) return;
  r->Host->setAttribute(Qt::WA_ShowWithoutActivating, quiet || wasQuiet);
  r->Host->show();
  r->Host->setAttribute(Qt::WA_ShowWithoutActivating, wasQuiet);
}

void ReviewModalAbove() {
  for (HWND top : State().TopLevels) {
    const TWindowRecord* r = Record(top);
    if (r && r->Visible && r->Topmost && !(r->ExStyle & WS_EX_TOPMOST) && !ShownAsModal(r))
      EndModalAbove(top);
  }
}

}  // namespace

void winlayer::KeepDialogAbove(QWidget* dialog) {
  if (dialog && TopmostWindowShown(0)) dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void winlayer::CancelModeForModal() {
  if (const HWND capture = GetCapture()) {
    SendMessage(capture, WM_CANCELMODE);
    ReleaseCapture();
  }
}

QWidget* winlayer::ToolkitDialogParent() {
  if (TWindowRecord* r = Record(GetActiveWindow()); r && r->Visible) {
    if (QWidget* outer = r->Frame ? r->Frame.data() : r->Host.data()) return outer->window();
  }
  return QApplication::activeWindow();
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  TWindowPos pos{hwnd, insertAfter, x, y, cx, cy, flags};
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!(r = Record(hwnd))) return false;
  const TRect old = r->Bounds;
  TRect bounds = old;
  if (!(pos.flags & SWP_NOMOVE)) bounds = TRect{pos.x, pos.y, pos.x + old.Width(), pos.y + old.Height()};
  if (!(pos.flags & SWP_NOSIZE))
    bounds.Right = bounds.Left + std::max(pos.cx, 0), bounds.Bottom = bounds.Top + std::max(pos.cy, 0);
  const bool moved = bounds.Left != old.Left || bounds.Top != old.Top;
  const bool sized = bounds.Width() != old.Width() || bounds.Height() != old.Height();
  if (moved || sized) {
    r->Bounds = bounds;
    ApplyBounds(r);
  }
  if (sized || (pos.flags & SWP_FRAMECHANGED)) {
    RecalcFrame(r);
    if (!(r = Record(hwnd))) return false;
    if (!(pos.flags & SWP_NOREDRAW)) InvalidateRect(hwnd, nullptr, true);
  }
  if (!(pos.flags & SWP_NOZORDER)) {
    switch (pos.hwndInsertAfter) {
      case HWND_TOP:
        if (r->Kind == TWindowKind::Child || r->Kind == TWindowKind::MDIChild) {
          if (QWidget* outer = r->Frame ? r->Frame.data() : r->Host.data()) outer->raise();
        } else {
          RaiseTopLevel(hwnd);
        }
        break;
      case HWND_BOTTOM:
        if (QWidget* outer = r->Frame ? r->Frame.data() : r->Host.data()) outer->lower();
        if (r->Kind != TWindowKind::Child && r->Kind != TWindowKind::MDIChild) {
          auto& tops = State().TopLevels;
          std::erase(tops, hwnd);
          tops.push_back(hwnd);
        }
        break;
      case HWND_TOPMOST:
        SetTopmost(r, true);
        RaiseTopLevel(hwnd);
        break;
      case HWND_NOTOPMOST:
        SetTopmost(r, false);
        RaiseTopLevel(hwnd);
        break;
      default:
        if (TWindowRecord* above = Record(pos.hwndInsertAfter)) {
          QWidget* outer = r->Frame ? r->Frame.data() : r->Host.data();
          QWidget* other = above->Frame ? above->Frame.data() : above->Host.data();
          if (outer && other && outer->parentWidget() == other->parentWidget()) outer->stackUnder(other);
        }
        break;
    }
  }
  if (pos.flags & SWP_SHOWWINDOW) {
    if (!r->Visible) ShowCore(r, true, !(pos.flags & SWP_NOZORDER));
  } else if (pos.flags & SWP_HIDEWINDOW) {
    if (r->Visible) ShowCore(r, false, false);
  }
  if (!(r = Record(hwnd))) return false;
  if (!(pos.flags & SWP_NOACTIVATE) && r->Visible && r->Kind == TWindowKind::Form) SetActiveWindow(hwnd);
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  pos.x = bounds.Left;
  pos.y = bounds.Top;
  pos.cx = bounds.Width();
  pos.cy = bounds.Height();
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return true;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  return SetWindowPos(hwnd, 0, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

namespace {

// Minimises, maximises or restores a window.
void ChangeShowState(TWindowRecord* r, int command) {
  const HWND hwnd = r->Handle;
  bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
  // On a display without a window manager nothing minimises a form, nor shows it again from a task
  // bar: a form asked to minimise there stays in the state it would be restored to, where it takes
  // clicks and keys (a form stored minimised comes back so).
  if (minimize && !r->Minimized && r->Kind == TWindowKind::Form && !WindowManagerRunning()) {
    minimize = false;
    if (r->Maximized || r->RestoreMaximized) command = SW_SHOWMAXIMIZED;
    r->RestoreMaximized = false;
  }
  // A minimised window restored comes back in the state it was minimised from: maximised again, its
  // normal place kept for a later restore.
  const bool maximize = command == SW_SHOWMAXIMIZED || command == SW_MAXIMIZE ||
                        (!minimize && r->Minimized && r->RestoreMaximized);
  if (maximize == r->Maximized && minimize == r->Minimized) return;
  if (!r->Maximized && !r->Minimized) r->NormalBounds = r->Bounds;
  r->RestoreMaximized = minimize && (r->Maximized || r->RestoreMaximized);
  r->Maximized = maximize;
  r->Minimized = minimize;
  if (r->Kind == TWindowKind::MDIChild) {
    ApplyMDIState(r);
    return;
  }
  TRect bounds = r->NormalBounds;
  if (maximize) {
    TMinMaxInfo info;
    const TRect work = WorkAreaRect();
    info.ptMaxPosition = TPoint{work.Left, work.Top};
    info.ptMaxSize = TPoint{work.Width(), work.Height()};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!(r = Record(hwnd))) return;
    bounds = TRect{info.ptMaxPosition.X, info.ptMaxPosition.Y, info.ptMaxPosition.X + info.ptMaxSize.X,
                   info.ptMaxPosition.Y + info.ptMaxSize.Y};
  }
  // The window manager answers a request to maximise anew.
  r->ManagerMaximized = false;
  const auto requestState = [hwnd, minimize, maximize] {
    TWindowRecord* w = Record(hwnd);
    if (!w || !w->Host || OffscreenPlatform() || w->Kind != TWindowKind::Form) return;
    w->Applying = true;
    if (minimize) {
      // The window manager is told the state the window restores to: it gives it back when it
      // restores the window (from the task bar), the next start's minimised window among them.
      Qt::WindowStates states = (w->Host->windowState() & ~Qt::WindowActive) | Qt::WindowMinimized;
      if (w->RestoreMaximized) states |= Qt::WindowMaximized;
      w->Host->setWindowState(states);
      w->Host->setVisible(true);
    } else if (maximize) {
      w->Host->showMaximized();
    } else {
      w->Host->showNormal();
    }
    w->Applying = false;
  };
  // A window to maximise is placed over the work area first, which is its place where no window
  // manager maximises it; the request follows (a geometry asked after it would take the window out of
  // that state again).
  if (!maximize) requestState();
  if (minimize) {
    TRect client;
    GetClientRect(hwnd, client);
    SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, MakeLParam(client.Width(), client.Height()));
  } else {
    SetWindowPos(hwnd, 0, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (maximize) requestState();
  TakeUpMissedGeometry(hwnd);
}

}  // namespace

bool ShowWindow(HWND hwnd, int command) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  const bool wasVisible = r->Visible;
  switch (command) {
    case SW_HIDE:
      if (wasVisible)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
      return wasVisible;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE:
      if (command != SW_SHOWNA) ChangeShowState(r, command == SW_SHOWMINNOACTIVE ? SW_MINIMIZE : SW_RESTORE);
      if (!(r = Record(hwnd))) return wasVisible;
      if (!r->Visible)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      return wasVisible;
    default:
      break;
  }
  if (command == SW_SHOWNORMAL || command == SW_RESTORE || command == SW_SHOWMAXIMIZED ||
      command == SW_MAXIMIZE || command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
    ChangeShowState(r, command == SW_SHOWNORMAL ? SW_RESTORE : command);
    if (!(r = Record(hwnd))) return wasVisible;
  }
  if (!r->Visible) {
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (!(r = Record(hwnd))) return wasVisible;
  }
  const bool activate = command != SW_MINIMIZE && r->Kind == TWindowKind::Form;
  if (activate) SetActiveWindow(hwnd);
  return wasVisible;
}

bool BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool IsIconic(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  return r && r->Minimized;
}

bool IsZoomed(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  return r && r->Maximized;
}

bool GetWindowPlacement(HWND hwnd, TWindowPlacement& placement) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  placement.showCmd = r->Minimized ? SW_SHOWMINIMIZED : r->Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement.flags = r->Minimized && r->RestoreMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  placement.rcNormalPosition = r->Minimized || r->Maximized ? r->NormalBounds : r->Bounds;
  return true;
}

bool SetWindowPlacement(HWND hwnd, const TWindowPlacement& placement) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  if (r->Minimized || r->Maximized) {
    r->NormalBounds = placement.rcNormalPosition;
  } else {
    const TRect& b = placement.rcNormalPosition;
    SetWindowPos(hwnd, 0, b.Left, b.Top, b.Width(), b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(r = Record(hwnd))) return false;
    r->NormalBounds = placement.rcNormalPosition;
  }
  const int command = placement.showCmd;
  // Shown minimised, the window restores as the flags say; any other state restores to normal.
  r->RestoreMaximized = command == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED);
  if (command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED ||
      ((command == 0 || command == SW_SHOWNORMAL) && (r->Minimized || r->Maximized))) {
    ShowWindow(hwnd, command == 0 ? SW_SHOWNORMAL : command);
  }
  return true;
}

namespace {

// The z-order of a window among its siblings: the position of its widget in its parent's children.
int StackIndex(const TWindowRecord* r) {
  QWidget* outer = r->Frame ? r->Frame.data() : r->Host.data();
  if (!outer || !outer->parentWidget()) return 0;
  return static_cast<int>(outer->parentWidget()->children().indexOf(outer));
}

bool Transparent(const TWindowRecord* r) {
  return (r->ExStyle & WS_EX_TRANSPARENT) != 0;
}

HWND Descend(TWindowRecord* r, TPoint screen) {
  std::vector<TWindowRecord*> children;
  for (HWND child : r->Children) {
    TWindowRecord* c = Record(child);
    if (!c || c->Destroying || !c->Visible || Transparent(c)) continue;
    if (c->Kind != TWindowKind::Child && c->Kind != TWindowKind::MDIChild) continue;
    if (c->Style & WS_DISABLED) continue;
    TRect bounds;
    GetWindowRect(child, bounds);
    if (!bounds.Contains(screen.X, screen.Y)) continue;
    children.push_back(c);
  }
  std::sort(children.begin(), children.end(),
            [](const TWindowRecord* a, const TWindowRecord* b) { return StackIndex(a) > StackIndex(b); });
  for (TWindowRecord* c : children) {
    if (SendMessage(c->Handle, WM_NCHITTEST, 0, PointToLParam(screen)) == HTTRANSPARENT) continue;
    if (TWindowRecord* alive = Record(c->Handle)) return Descend(alive, screen);
  }
  return r->Handle;
}

}  // namespace

HWND WindowFromPoint(TPoint screenPoint) {
  const std::vector<HWND> tops = State().TopLevels;
  for (HWND top : tops) {
    TWindowRecord* r = Record(top);
    if (!r || r->Destroying || !r->Visible || !r->Host || Transparent(r) || r->Kind == TWindowKind::Internal)
      continue;
    if (r->Minimized) continue;
    TRect bounds;
    GetWindowRect(top, bounds);
    if (!bounds.Contains(screenPoint.X, screenPoint.Y)) continue;
    if (SendMessage(top, WM_NCHITTEST, 0, PointToLParam(screenPoint)) == HTTRANSPARENT) continue;
    if ((r = Record(top))) return Descend(r, screenPoint);
  }
  return 0;
}

HWND ChildWindowFromPoint(HWND parent, TPoint clientPoint) {
  TWindowRecord* r = Record(parent);
  if (!r) return 0;
  TPoint screen = clientPoint;
  ClientToScreen(parent, screen);
  for (HWND child : r->Children) {
    TWindowRecord* c = Record(child);
    if (!c || (c->Kind != TWindowKind::Child && c->Kind != TWindowKind::MDIChild)) continue;
    TRect bounds;
    GetWindowRect(child, bounds);
    if (bounds.Contains(screen.X, screen.Y)) return child;
  }
  return parent;
}

// ---------------------------------------------------------------------------------------------
// Painting

bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase) {
  TWindowRecord* r = Record(hwnd);
  if (!r || !r->Host) return false;
  const TRect client = ClientInHost(r);
  TRect area = client;
  if (rect) {
    area = IntersectRects(client, TRect{rect->Left + client.Left, rect->Top + client.Top,
                                        rect->Right + client.Left, rect->Bottom + client.Top});
  }
  if (area.IsEmpty()) return true;
  const QRect region(area.Left, area.Top, area.Width(), area.Height());
  r->Invalid += region;
  if (erase) r->EraseNeeded = true;
  if (!r->Painting) r->Host->update(region);
  // A toolkit control draws itself in widgets of its own (a list's viewport) that cover the host: the
  // toolkit leaves what opaque children cover out of the host's update, so they are updated too.
  if (r->Native) {
    std::vector<QWidget*> widgets{r->Native.data()};
    for (QWidget* child : r->Native->findChildren<QWidget*>()) widgets.push_back(child);
    for (QWidget* widget : widgets) {
      const QRegion local = region.translated(-widget->mapTo(r->Host.data(), QPoint(0, 0))) & widget->rect();
      if (!local.isEmpty()) widget->update(local);
    }
  }
  return true;
}

bool ValidateRect(HWND hwnd, const TRect* rect) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  if (!rect) {
    r->Invalid = QRegion();
    return true;
  }
  const TRect client = ClientInHost(r);
  r->Invalid -= QRect(rect->Left + client.Left, rect->Top + client.Top, rect->Width(), rect->Height());
  return true;
}

bool GetUpdateRect(HWND hwnd, TRect& rect) {
  TWindowRecord* r = Record(hwnd);
  if (!r || r->Invalid.isEmpty()) {
    rect = TRect{};
    return false;
  }
  const TRect client = ClientInHost(r);
  const QRect bounds = r->Invalid.boundingRect();
  rect = TRect{bounds.left() - client.Left, bounds.top() - client.Top,
               bounds.left() + bounds.width() - client.Left, bounds.top() + bounds.height() - client.Top};
  return true;
}

bool UpdateWindow(HWND hwnd) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  if (!IsWindowVisible(hwnd)) return true;
  // A window with nothing to paint is left alone: long computations update after every step.
  if (!r->NcInvalid && r->Invalid.isEmpty()) return true;
  // Nothing paints while a painting is on the stack: what a painting asks to show now (the status
  // bar's text) is painted by the toolkit's next painting, after this one.
  if (!PaintingOnStack()) PaintPending(r);
  if ((r = Record(hwnd)) && r->Host) r->Host->update();
  return true;
}

bool RedrawWindow(HWND hwnd, const TRect* rect, UINT flags) {
  TWindowRecord* r = Record(hwnd);
  if (!r) return false;
  if (flags & RDW_FRAME) {
    r->NcInvalid = true;
    if (r->Host) r->Host->update();
  }
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_ALLCHILDREN) {
    const std::vector<HWND> children = r->Children;
    for (HWND child : children) {
      TWindowRecord* c = Record(child);
      if (c && c->Kind == TWindowKind::Child) RedrawWindow(child, nullptr, flags & ~RDW_UPDATENOW);
    }
  }
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return true;
}

namespace {

// Asks the toolkit to show again what the window and the windows inside it have waiting.
void RepaintWaiting(TWindowRecord* r) {
  if (!r || r->Destroying) return;
  if (r->Host && (!r->Invalid.isEmpty() || r->NcInvalid)) r->Host->update();
  const std::vector<HWND> children = r->Children;
  for (HWND child : children) {
    TWindowRecord* c = Record(child);
    if (c && c->Kind != TWindowKind::Form && c->Kind != TWindowKind::Popup) RepaintWaiting(c);
  }
}

}  // namespace

bool LockWindowUpdate(HWND hwnd) {
  TLayerState& s = State();
  if (!hwnd) {
    const HWND locked = s.UpdateLocked;
    s.UpdateLocked = 0;
    RepaintWaiting(Record(locked));
    return true;
  }
  if (s.UpdateLocked || !Record(hwnd)) return false;
  s.UpdateLocked = hwnd;
  return true;
}

namespace {

TCanvas* ClientCanvasOf(TWindowRecord* r) {
  if (!r->ClientDC) {
    r->ClientSurface = MakeClientTarget(r->Handle, TPoint{}, nullptr);
    r->ClientDC = std::make_unique<TCanvas>(r->ClientSurface.get());
  }
  return r->ClientDC.get();
}

}  // namespace

HDC BeginPaint(HWND hwnd, TPaintStruct& paint) {
  TWindowRecord* r = Record(hwnd);
  paint = TPaintStruct{};
  if (!r) return nullptr;
  const TRect client = ClientInHost(r);
  const QRegion region = r->Invalid & QRect(client.Left, client.Top, client.Width(), client.Height());
  const QRect bounds = region.boundingRect();
  paint.rcPaint = region.isEmpty() ? TRect{}
                                   : TRect{bounds.left() - client.Left, bounds.top() - client.Top,
                                           bounds.left() + bounds.width() - client.Left,
                                           bounds.top() + bounds.height() - client.Top};
  const bool erase = r->EraseNeeded;
  r->Invalid = QRegion();
  r->EraseNeeded = false;
  r->PaintBegun = true;
  TCanvas* dc = ClientCanvasOf(r);
  dc->SetClipRegion(paint.rcPaint);
  paint.hdc = dc;
  paint.fErase = erase;
  if (erase) {
    const LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
    paint.fErase = erased == 0;
    if (Record(hwnd)) dc->SetClipRegion(paint.rcPaint);
  }
  return dc;
}

void EndPaint(HWND hwnd, const TPaintStruct& paint) {
  (void)hwnd;
  if (paint.hdc) paint.hdc->SetClipRegion(std::nullopt);
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return &DesktopOverlay().Canvas();
  TWindowRecord* r = Record(hwnd);
  if (!r) return nullptr;
  r->SurfaceList.push_back(MakeClientTarget(hwnd, TPoint{}, nullptr));
  r->DCList.push_back(std::make_unique<TCanvas>(r->SurfaceList.back().get()));
  return r->DCList.back().get();
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return GetDC(0);
  TWindowRecord* r = Record(hwnd);
  if (!r) return nullptr;
  r->SurfaceList.push_back(MakeWindowTarget(hwnd));
  r->DCList.push_back(std::make_unique<TCanvas>(r->SurfaceList.back().get()));
  return r->DCList.back().get();
}

int ReleaseDC(HWND hwnd, HDC dc) {
  TWindowRecord* r = Record(hwnd);
  if (!r || !dc) return 0;
  for (std::size_t i = 0; i < r->DCList.size(); ++i) {
    if (r->DCList[i].get() == dc) {
      r->DCList.erase(r->DCList.begin() + static_cast<std::ptrdiff_t>(i));
      r->SurfaceList.erase(r->SurfaceList.begin() + static_cast<std::ptrdiff_t>(i));
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Focus, activation and capture

HWND GetFocus() {
  return State().Focus;
}

HWND SetFocus(HWND hwnd) {
  return SetFocusBy(hwnd, TFocusArrival::Chosen);
}

HWND winlayer::SetFocusBy(HWND hwnd, TFocusArrival arrival) {
  TLayerState& s = State();
  const HWND old = s.Focus;
  if (hwnd) {
    TWindowRecord* r = Record(hwnd);
    if (!r || r->Destroying || !IsWindowEnabled(hwnd)) return 0;
    const HWND root = GetRootWindow(hwnd);
    TWindowRecord* top = Record(root);
    if (top && top->Kind == TWindowKind::Form && root != s.Active && top->Visible) {
      // A window under a modal form takes no activation: the focus waits for its activation.
      if (top->Style & WS_DISABLED) {
        ChooseFocusAtActivation(hwnd);
        return 0;
      }
      SetActiveWindow(root);
    }
  }
  if (hwnd && hwnd == s.Focus) {
    // The focus that came back with the activation is chosen now: the window is told so.
    if (arrival == TFocusArrival::Chosen && s.FocusArrival == TFocusArrival::Return) {
      s.FocusArrival = arrival;
      SendMessage(hwnd, WM_FOCUSCHOSEN);
    }
    return old;
  }
  ChangeFocus(hwnd, true, arrival);
  return old;
}

TFocusArrival winlayer::FocusArrival() {
  return State().FocusArrival;
}

void winlayer::ChooseFocusAtActivation(HWND focus) {
  const HWND root = GetRootWindow(focus);
  TWindowRecord* r = Record(root);
  if (!r || root == State().Active) return;
  r->FocusAtDeactivation = focus;
  r->FocusChosen = true;
}

HWND GetActiveWindow() {
  return State().Active;
}

HWND SetActiveWindow(HWND hwnd) {
  return ActivateWindowCore(hwnd, true);
}

HWND winlayer::ActivateWindowCore(HWND hwnd, bool request) {
  TLayerState& s = State();
  HWND root = hwnd ? GetRootWindow(hwnd) : 0;
  TWindowRecord* r = Record(root);
  if (root && (!r || r->Kind != TWindowKind::Form)) return s.Active;
  const HWND old = s.Active;
  if (old == root) return old;
  if (root && !s.AppActive) {
    s.AppActive = true;
    const std::vector<HWND> tops = s.TopLevels;
    for (HWND top : tops) SendMessage(top, WM_ACTIVATEAPP, 1, 0);
  }
  s.Active = root;
  if (root) s.LastActive = root;
  if (old && IsWindow(old)) {
    RememberFocus(old);
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    TWindowRecord* o = Record(old);
    SendMessage(old, WM_ACTIVATE, MakeWParam(WA_INACTIVE, o && o->Minimized ? 1 : 0), root);
  }
  if (s.Active != root) return old;
  if (!root) {
    if (s.Focus) ChangeFocus(0, true);
    return old;
  }
  OrderTopLevel(root);
  // The window manager is asked from the next loop, never from inside a handler of activation.
  if (request && (r = Record(root)) && r->Host && r->Visible) s.PendingActivation = root;
  SendMessage(root, WM_NCACTIVATE, 1, 0);
  r = Record(root);
  SendMessage(root, WM_ACTIVATE,
              MakeWParam(s.ClickActivating ? WA_CLICKACTIVE : WA_ACTIVE, r && r->Minimized ? 1 : 0), old);
  return old;
}

HWND winlayer::TakeFocusAtDeactivation(HWND top, TFocusArrival& arrival) {
  TWindowRecord* r = Record(top);
  if (!r) return 0;
  const HWND focus = r->FocusAtDeactivation;
  arrival = r->FocusChosen ? TFocusArrival::Chosen : TFocusArrival::Return;
  r->FocusAtDeactivation = 0;
  r->FocusChosen = false;
  if (!focus || (focus != top && !IsChild(top, focus))) return 0;
  for (HWND w = focus; w; w = w == top ? 0 : GetParent(w)) {
    TWindowRecord* wr = Record(w);
    if (!wr || wr->Destroying || !wr->Visible || !IsWindowEnabled(w)) return 0;
  }
  return focus;
}

HWND GetForegroundWindow() {
  return State().Active;
}

bool SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  SetActiveWindow(hwnd);
  return true;
}

HWND GetCapture() {
  return State().Capture;
}

namespace {

// On a display the capture window also grabs the pointer, so that the release of a press whose window
// went away meanwhile (a docked bar made again as a floating one while it is dragged) still arrives.
void GrabPointer(HWND hwnd) {
  if (OffscreenPlatform() || !QApplication::instance()) return;
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (!hwnd) return;
  if (TWindowRecord* r = Record(hwnd); r && r->Host && r->Host->isVisible()) r->Host->grabMouse();
}

}  // namespace

HWND SetCapture(HWND hwnd) {
  TLayerState& s = State();
  const HWND old = s.Capture;
  if (old == hwnd) return old;
  if (hwnd && !IsWindow(hwnd)) return old;
  s.Capture = hwnd;
  GrabPointer(hwnd);
  UpdateOverrideCursor();
  if (old && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, hwnd);
  return old;
}

bool ReleaseCapture() {
  TLayerState& s = State();
  const HWND old = s.Capture;
  if (!old) return true;
  s.Capture = 0;
  GrabPointer(0);
  UpdateOverrideCursor();
  if (IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Timers and time

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && !IsWindow(hwnd)) return 0;
  EnsureLayer();
  TLayerState& s = State();
  if (!hwnd && (id == 0 || !FindTimer(0, id))) id = ++s.NextThreadTimer;
  TWindowTimer* timer = FindTimer(hwnd, id);
  if (!timer) {
    s.Timers.push_back(TWindowTimer{hwnd, id, 0, nullptr, 0});
    timer = &s.Timers.back();
  }
  timer->Interval = std::max<UINT>(elapse, 1);
  timer->Proc = std::move(proc);
  timer->Due = GetTickCount() + timer->Interval;
  RearmTimers();
  return id;
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
  TLayerState& s = State();
  const auto count = s.Timers.size();
  std::erase_if(s.Timers, [&](const TWindowTimer& t) { return t.Window == hwnd && t.Id == id; });
  // A WM_TIMER of the timer that was already taken from the queue is not undone; none is queued.
  return s.Timers.size() != count;
}

std::uint32_t GetTickCount() {
  TLayerState& s = State();
  if (s.TestClock) return s.TestTime;
  return static_cast<std::uint32_t>(Clock().elapsed());
}

UINT GetDoubleClickTime() {
  return 500;
}

// ---------------------------------------------------------------------------------------------
// Keyboard and mouse state

std::int16_t GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  const std::uint8_t state = State().MessageKeys[static_cast<std::size_t>(virtualKey)];
  return static_cast<std::int16_t>(((state & 0x80) ? 0x8000 : 0) | (state & 1));
}

std::int16_t GetAsyncKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  return static_cast<std::int16_t>((State().Keys[virtualKey] & 0x80) ? 0x8000 : 0);
}

bool GetCursorPos(TPoint& point) {
  point = State().CursorPos;
  return true;
}

bool SetCursorPos(int x, int y) {
  State().CursorPos = TPoint{x, y};
  if (QGuiApplication::instance() && !OffscreenPlatform()) QCursor::setPos(x, y);
  return true;
}

bool TrackMouseEvent(TTrackMouseEvent& track) {
  TWindowRecord* r = Record(track.hwndTrack);
  if (!r) return false;
  TLayerState& s = State();
  const bool nonClient = (track.dwFlags & TME_NONCLIENT) != 0;
  if (track.dwFlags & TME_CANCEL) {
    if (track.dwFlags & TME_LEAVE) (nonClient ? r->TrackNcLeave : r->TrackLeave) = false;
    if (track.dwFlags & TME_HOVER) r->TrackHover = false;
    return true;
  }
  const bool over = s.MouseWindow == track.hwndTrack && s.MouseInClient == !nonClient;
  if (track.dwFlags & TME_LEAVE) {
    if (!over) {
      PostMessage(track.hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE);
    } else {
      (nonClient ? r->TrackNcLeave : r->TrackLeave) = true;
    }
  }
  if (track.dwFlags & TME_HOVER) {
    r->TrackHover = true;
    r->HoverTime = track.dwHoverTime;
    const HWND hwnd = track.hwndTrack;
    const TPoint where = s.CursorPos;
    SetTimer(0, 0, track.dwHoverTime, [hwnd, where](HWND, UINT, UINT_PTR id, std::uint32_t) {
      KillTimer(0, id);
      TWindowRecord* t = Record(hwnd);
      if (!t || !t->TrackHover) return;
      t->TrackHover = false;
      TPoint now = State().CursorPos;
      if (State().MouseWindow != hwnd || now != where) return;
      ScreenToClient(hwnd, now);
      PostMessage(hwnd, WM_MOUSEHOVER, 0, PointToLParam(now));
    });
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Thread hooks

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc) {
  if (!proc) return 0;
  TLayerState& s = State();
  const HHOOK id = s.NextHook++;
  s.Hooks.insert(s.Hooks.begin(), THook{id, idHook, std::move(proc)});
  return id;
}

bool UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = State().Hooks;
  const auto count = hooks.size();
  std::erase_if(hooks, [hook](const THook& h) { return h.Id == hook; });
  return hooks.size() != count;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = State().Hooks;
  auto current = std::find_if(hooks.begin(), hooks.end(), [hook](const THook& h) { return h.Id == hook; });
  if (current == hooks.end()) return 0;
  const int kind = current->Kind;
  auto next = std::find_if(current + 1, hooks.end(), [kind](const THook& h) { return h.Kind == kind; });
  if (next == hooks.end()) return 0;
  const HOOKPROC proc = next->Proc;
  return proc(code, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Cursors

HCURSOR LoadStandardCursor(int cursor) {
  static std::map<int, HCURSOR> loaded;
  if (auto found = loaded.find(cursor); found != loaded.end()) return found->second;
  EnsureLayer();
  auto& table = CursorTable();
  table.emplace_back(ShapeOf(cursor));
  const auto handle = static_cast<HCURSOR>(table.size() - 1);
  loaded[cursor] = handle;
  return handle;
}

HCURSOR CreateCursorFromBitmap(TBitmap& image, TColor transparentColor, int hotX, int hotY) {
  EnsureLayer();
  const QImage& picture = image.ImageTarget().Image();
  QPixmap pixmap = QPixmap::fromImage(picture);
  const TColor rgb = ColorToRGB(transparentColor);
  const QColor key(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
  auto& table = CursorTable();
  table.emplace_back(pixmap, hotX, hotY);
  return static_cast<HCURSOR>(table.size() - 1);
}

HCURSOR SetCursor(HCURSOR cursor) {
  TLayerState& s = State();
  const HCURSOR old = s.Cursor;
  s.Cursor = cursor;
  if (s.Capture) {
    UpdateOverrideCursor();
  } else if (TWindowRecord* r = Record(s.MouseWindow)) {
    ApplyCursor(r->Host, cursor);
    ApplyCursor(r->Native, cursor);
  }
  return old;
}

HCURSOR GetCursor() {
  return State().Cursor;
}

void MessageBeep(UINT /*type*/) {
  if (QGuiApplication::instance() && !OffscreenPlatform()) QApplication::beep();
}

// ---------------------------------------------------------------------------------------------
// Arithmetic

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The magnitudes fit: |a * b| <= 2^62, and half of |c| added to it stays below 2^63.
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  const std::int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
  const std::int64_t quotient = (product < 0) != (c < 0) ? -magnitude : magnitude;
  if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
  return static_cast<int>(quotient);
}

namespace winlayer {

std::function<void(TCustomForm* form)>& ModalStartHook() {
  static std::function<void(TCustomForm * form)> hook;
  return hook;
}

void ResetQueueAndInput() {
  TLayerState& s = State();
  s.Queue.clear();
  s.LayerCalls.clear();
  s.PaintDeferred.clear();
  s.PendingActivation = 0;
  s.RequestedActive = 0;
  s.ActivationSyncPending = false;
  for (auto& key : s.Keys) key = 0;
  s.MessageKeys.fill(0);
  s.LastRetrieved = TQueuedMessage{};
  s.LastClickWindow = 0;
  s.LastClickMessage = 0;
  s.HaveLastPress = false;
  s.MouseWindow = 0;
  s.MouseControl = nullptr;
  if (s.Capture) ReleaseCapture();
}

}  // namespace winlayer

// ---------------------------------------------------------------------------------------------
// Window menus

namespace {

// The menu of a window is known by the window's handle (handles are never reused).
struct TWindowMenu {
  std::vector<TMenuItemInfo> Entries;
};

std::map<HMENU, TWindowMenu>& WindowMenus() {
  static std::map<HMENU, TWindowMenu> menus;
  return menus;
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, bool /*revert*/) {
  auto& menus = WindowMenus();
  // Menus of windows that went are forgotten.
  for (auto it = menus.begin(); it != menus.end();)
    it = IsWindow(it->first) ? std::next(it) : menus.erase(it);
  if (!IsWindow(hwnd)) return 0;
  const std::uint32_t style = GetWindowStyle(hwnd);
  if (!(style & WS_SYSMENU)) return 0;
  const bool maximized = IsZoomed(hwnd);
  const bool minimized = IsIconic(hwnd);
  const bool normal = !maximized && !minimized;
  auto entry = [](const char* text, UINT command, bool enabled) {
    TMenuItemInfo info;
    info.Text = text;
    info.wID = command;
    info.fState = enabled ? MFS_ENABLED : MFS_GRAYED;
    return info;
  };
  TMenuItemInfo separator;
  separator.fType = MFT_SEPARATOR;
  // A child window closes with Ctrl+F4, a top-level one with Alt+F4.
  const bool child = GetParent(hwnd) != 0;
  TMenuItemInfo close = entry(child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4", SC_CLOSE, true);
  close.fState |= MFS_DEFAULT;
  menus[hwnd].Entries = {
      entry("&Restore", SC_RESTORE, !normal),
      entry("&Move", SC_MOVE, normal),
      entry("&Size", SC_SIZE, normal && (style & WS_THICKFRAME)),
      entry("Mi&nimize", SC_MINIMIZE, !minimized && (style & WS_MINIMIZEBOX)),
      entry("Ma&ximize", SC_MAXIMIZE, !maximized && (style & WS_MAXIMIZEBOX)),
      separator,
      close,
  };
  return hwnd;
}

int GetMenuItemCount(HMENU menu) {
  const auto found = WindowMenus().find(menu);
  if (found == WindowMenus().end() || !IsWindow(menu)) return -1;
  return static_cast<int>(found->second.Entries.size());
}

bool GetMenuItemInfo(HMENU menu, int position, TMenuItemInfo& info) {
  const int count = GetMenuItemCount(menu);
  if (position < 0 || position >= count) return false;
  info = WindowMenus()[menu].Entries[static_cast<std::size_t>(position)];
  return true;
}

UINT GetMenuDefaultItem(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const TMenuItemInfo& info = WindowMenus()[menu].Entries[static_cast<std::size_t>(i)];
    if (info.fState & MFS_DEFAULT) return info.wID;
  }
  return static_cast<UINT>(-1);
}

namespace {

TPopupMenuTracker& PopupMenuTracker() {
  static TPopupMenuTracker tracker;
  return tracker;
}

}  // namespace

void SetPopupMenuTracker(TPopupMenuTracker tracker) {
  PopupMenuTracker() = std::move(tracker);
}

UINT TrackPopupMenu(HMENU menu, int x, int y, const TRect& exclude, bool byKeys) {
  const int count = GetMenuItemCount(menu);
  // A copy: the menu runs a loop in which the tracker may be set anew.
  const TPopupMenuTracker tracker = PopupMenuTracker();
  if (count <= 0 || !tracker) return 0;
  std::vector<TMenuItemInfo> entries(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) GetMenuItemInfo(menu, i, entries[static_cast<std::size_t>(i)]);
  return tracker(entries, x, y, exclude, byKeys);
}
