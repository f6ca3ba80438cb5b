// Drives the windowing layer from tests, without a display.
#include "platform/TestDriver.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <QApplication>
#include <QExposeEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include "platform/Forms.h"
#include "platform/KeyMap.h"
#include "platform/PainterTarget.h"
#include "platform/QtKeyCodes.h"
#include "platform/Restore.h"
#include "platform/Theme.h"
#include "platform/WindowImpl.h"

namespace {

// The widget that got the first press of the buttons held down.
QPointer<QWidget> gGrab;

// A mouse event that waits in the toolkit's queue is made only when its turn comes: the toolkit keeps
// the positions of its pointing device in the events it has not delivered yet, so that events made
// ahead would all report the position of the last one.
class TDeferredInput : public QEvent {
 public:
  explicit TDeferredInput(std::function<void()> send) : QEvent(QEvent::User), Send(std::move(send)) {}
  std::function<void()> Send;
};

class TDeferredReceiver : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    static_cast<TDeferredInput*>(event)->Send();
    return true;
  }
};

// The toolkit gives the focus on a press of real input before it delivers the press: to the first widget
// from the one pressed outwards, up to its window, that takes the focus by a click (enabled, the point
// inside it), unless one on the way has the focus already.
void GiveClickFocus(QWidget* widget, QPoint global) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->isEnabled() && w->rect().contains(w->mapFromGlobal(global)) &&
        (w->focusPolicy() & Qt::ClickFocus)) {
      w->setFocus(Qt::MouseFocusReason);
      return;
    }
    if (w->isWindow() || w->hasFocus()) return;
  }
}

// The time of the driver's mouse events: the clock's time when the person acts, and at least one tick
// after the event before (a double click's event has the time of its press, as the toolkit stamps real
// input).
std::uint64_t gMouseTime = 0;

std::uint64_t NextMouseTime() {
  gMouseTime = std::max<std::uint64_t>(gMouseTime + 1, GetTickCount());
  return gMouseTime;
}

// Posts work that runs when its turn among the toolkit's events comes.
void PostDeferred(std::function<void()> work) {
  static auto* receiver = new TDeferredReceiver;
  QCoreApplication::postEvent(receiver, new TDeferredInput(std::move(work)));
}

// Posts a mouse event for the widget that target names when the event's turn comes.
void PostMouseFor(std::function<QWidget*()> target, QEvent::Type type, QPointF global, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, std::uint64_t time) {
  PostDeferred([=] {
    QWidget* widget = target();
    if (!widget) return;
    const QPointF local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, button, buttons, modifiers);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget, &event);
  });
}

void PostMouse(QWidget* widget, QEvent::Type type, QPointF global, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, std::uint64_t time) {
  PostMouseFor([target = QPointer<QWidget>(widget)] { return target.data(); }, type, global, button, buttons,
               modifiers, time);
}

// The widget the toolkit gives a mouse event at the point while no button is down: the window that
// holds the capture, else the window under the point (a native control in it where there is one).
QWidget* MouseWidgetAt(TPoint screen) {
  const HWND capture = GetCapture();
  winlayer::TWindowRecord* r = winlayer::Record(capture ? capture : WindowFromPoint(screen));
  QWidget* widget = r ? r->Host.data() : nullptr;
  if (!widget || capture) return widget;
  if (QWidget* inner = widget->childAt(widget->mapFromGlobal(QPoint(screen.X, screen.Y))))
    if (winlayer::RecordOfObject(inner) == r) return inner;
  return widget;
}

}  // namespace

namespace {

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
  return QtModifiersFromShiftState(shift);
}

Qt::MouseButton QtButton(TMouseButton button) {
  switch (button) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

// The character a key types on the layout: on the Russian one the letter keys and the keys of the
// letters among the punctuation type Cyrillic letters, the others what they type on the US one.
std::string LayoutKeyText(TKeyboardLayout layout, unsigned key, bool shift) {
  if (layout == TKeyboardLayout::Russian) {
    for (char32_t c = U'Ё'; c <= U'Я'; ++c) {
      unsigned letterKey = 0, letterShift = 0;
      if (!CharToKey(c, letterKey, letterShift) || letterKey != key) continue;
      const char32_t typed = shift ? c : QChar::toLower(c);
      return QString::fromUcs4(&typed, 1).toStdString();
    }
  }
  return KeyText(key, shift);
}

// The widget an input event goes to: the one the toolkit would pick for the point or the focus.
QWidget* WidgetOf(HWND handle) {
  winlayer::TWindowRecord* r = winlayer::Record(handle);
  if (!r) return nullptr;
  if (r->Native) return r->Native;
  return r->Host;
}

// The widget of the control's window, or of its parent's for a control without a window of its own.
QWidget* WidgetOfControl(TControl* control) {
  TWinControl* window = dynamic_cast<TWinControl*>(control);
  if (!window) window = control->Parent();
  return window ? WidgetOf(window->Handle()) : nullptr;
}

// A press and a release of the button at the point of the screen, waiting among the toolkit's events
// with the times given.
void PostPressAndRelease(QWidget* widget, TPoint screen, Qt::MouseButton button, std::uint64_t pressTime,
                         std::uint64_t releaseTime) {
  const QPointF global(screen.X, screen.Y);
  PostMouse(widget, QEvent::MouseButtonPress, global, button, button, Qt::NoModifier, pressTime);
  PostMouse(widget, QEvent::MouseButtonRelease, global, button, Qt::NoButton, Qt::NoModifier, releaseTime);
}

}  // namespace

TTestDriver::TTestDriver() {
  winlayer::EnsureLayer();
  winlayer::SetTestClock(true);
  winlayer::ModalStartHook() = [this](TCustomForm* form) {
    if (FModalAnswers.empty())
      throw EInvalidOperation("A modal form (" + form->ClassName() + " \"" + form->Caption() +
                              "\") was shown without an answer");
    auto answer = std::move(FModalAnswers.front());
    FModalAnswers.erase(FModalAnswers.begin());
    answer(form);
  };
  SetMessageDlgHook(
      [this](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpCtx*/) {
        FMessageBoxes.push_back(msg);
        if (FBoxAnswer) return FBoxAnswer(msg, type, buttons);
        TMsgDlgBtn button;
        if (MsgDlgDefaultButton(buttons, button)) return MsgDlgButtonResult(button);
        for (int i = mbYes; i <= mbYesToAll; ++i)
          if (buttons.Contains(static_cast<TMsgDlgBtn>(i)))
            return MsgDlgButtonResult(static_cast<TMsgDlgBtn>(i));
        return static_cast<int>(mrCancel);
      });
  SetCommonDialogHook([this](TCommonDialogData& data) {
    if (FDialogAnswers.empty())
      throw EInvalidOperation("A common dialog (\"" + data.Title + "\") was shown without an answer");
    auto answer = std::move(FDialogAnswers.front());
    FDialogAnswers.erase(FDialogAnswers.begin());
    return answer(data);
  });
  SetScreenRects(TRect{0, 0, 1024, 768}, TRect{0, 0, 1024, 740});
  winlayer::ApplicationActivated(true);
}

TTestDriver::~TTestDriver() {
  gGrab = nullptr;
  // The next test's clock may start behind this one's: its input follows its own clock.
  gMouseTime = 0;
  winlayer::ModalStartHook() = nullptr;
  SetCommonDialogHook(nullptr);
  DoneApplication();
  // Forms owned elsewhere (or by nobody) go too, so that no window stays for the next test.
  while (Screen && Screen->FormCount() > 0) Screen->Forms(Screen->FormCount() - 1)->Free();
  if (Screen) {
    Screen->SetCursor(crDefault);
    Screen->OnActiveControlChange = nullptr;
    Screen->OnActiveFormChange = nullptr;
  }
  if (Application) {
    Application->OnException = nullptr;
    Application->OnIdle = nullptr;
    Application->OnHint = nullptr;
    Application->OnActivate = nullptr;
    Application->OnDeactivate = nullptr;
    Application->OnMessage = nullptr;
    Application->OnHelp = nullptr;
    Application->OnShowHint = nullptr;
    Application->HintWindowClass = nullptr;
    Application->SetTitle("");
  }
  winlayer::State().Hooks.clear();
  winlayer::State().Timers.clear();
  winlayer::State().PollHook = nullptr;
  winlayer::ResetQueueAndInput();
  winlayer::ApplicationActivated(false);
  winlayer::SetTestClock(false);
  SetMessageDlgHook(nullptr);
  SetScreenRects(TRect{}, TRect{});
  winlayer::FlushZombies();
}

TPoint TTestDriver::ScreenPoint(TControl* control, int x, int y) {
  return control->ClientToScreen(TPoint{x, y});
}

void TTestDriver::SendMouse(int type, TPoint screen, TMouseButton button, TShiftState shift,
                            std::uint64_t time) {
  if (time == 0) time = NextMouseTime();
  const auto eventType = static_cast<QEvent::Type>(type);
  const Qt::MouseButton qtButton = eventType == QEvent::MouseMove ? Qt::NoButton : QtButton(button);
  const bool grabbing = FButtons != 0 && gGrab;
  const bool press = eventType == QEvent::MouseButtonPress || eventType == QEvent::MouseButtonDblClick;
  if (press) FButtons |= qtButton;
  if (eventType == QEvent::MouseButtonRelease) FButtons &= ~static_cast<unsigned>(qtButton);
  const QPoint global(screen.X, screen.Y);
  const auto buttons = Qt::MouseButtons::fromInt(static_cast<int>(FButtons));
  if (grabbing) {
    // While a button is down the toolkit gives every mouse event to the widget that got the press.
    QWidget* widget = gGrab;
    if (FButtons == 0) gGrab = nullptr;
    const QPointF local = widget->mapFromGlobal(QPointF(global));
    if (winlayer::State().LoopDepth > 0) {
      PostMouse(widget, eventType, QPointF(global), qtButton, buttons, ModifiersOf(shift), time);
      return;
    }
    QMouseEvent event(eventType, local, local, QPointF(global), qtButton, buttons, ModifiersOf(shift));
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget, &event);
    winlayer::FlushZombies();
    return;
  }
  QWidget* widget = MouseWidgetAt(screen);
  if (!widget) {
    // Nothing of the program is there: the toolkit would not deliver the event to it.
    winlayer::SetInputCursorPos(screen);
    return;
  }
  if (press) gGrab = widget;
  if (press && FClickFocus) GiveClickFocus(widget, global);
  const QPointF local = widget->mapFromGlobal(QPointF(global));
  if (winlayer::State().LoopDepth > 0) {
    // A loop runs: the event arrives through the toolkit's queue, as real input does.
    PostMouse(widget, eventType, QPointF(global), qtButton, buttons, ModifiersOf(shift), time);
    return;
  }
  QMouseEvent event(eventType, local, local, QPointF(global), qtButton, buttons, ModifiersOf(shift));
  event.setTimestamp(time);
  QCoreApplication::sendEvent(widget, &event);
  winlayer::FlushZombies();
}

void TTestDriver::MouseMoveAt(TPoint screen, TShiftState shift) {
  SendMouse(QEvent::MouseMove, screen, mbLeft, shift);
}

void TTestDriver::MouseDownAt(TPoint screen, TMouseButton button, TShiftState shift) {
  SendMouse(QEvent::MouseButtonPress, screen, button, shift);
}

void TTestDriver::MouseUpAt(TPoint screen, TMouseButton button, TShiftState shift) {
  SendMouse(QEvent::MouseButtonRelease, screen, button, shift);
}

void TTestDriver::MouseMove(TControl* control, int x, int y, TShiftState shift) {
  MouseMoveAt(ScreenPoint(control, x, y), shift);
}

void TTestDriver::MouseDown(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
  MouseDownAt(ScreenPoint(control, x, y), button, shift);
}

void TTestDriver::MouseUp(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
  MouseUpAt(ScreenPoint(control, x, y), button, shift);
}

void TTestDriver::Click(TControl* control, int x, int y, TMouseButton button, TShiftState shift) {
  const TPoint point = ScreenPoint(control, x, y);
  MouseMoveAt(point, shift);
  MouseDownAt(point, button, shift);
  MouseUpAt(point, button, shift);
}

void TTestDriver::Click(TControl* control) {
  Click(control, control->ClientWidth() / 2, control->ClientHeight() / 2);
}

void TTestDriver::DoubleClick(TControl* control, int x, int y) {
  const TPoint point = ScreenPoint(control, x, y);
  // One gesture, as fast as an X server under load stamps it: every event of it has the same time,
  // however long the program takes to handle the first click.
  const std::uint64_t time = NextMouseTime();
  SendMouse(QEvent::MouseMove, point, mbLeft, {}, time);
  SendMouse(QEvent::MouseButtonPress, point, mbLeft, {}, time);
  SendMouse(QEvent::MouseButtonRelease, point, mbLeft, {}, time);
  // The toolkit gives a widget the second press of a double click as a double-click event alone.
  SendMouse(QEvent::MouseButtonDblClick, point, mbLeft, {}, time);
  SendMouse(QEvent::MouseButtonRelease, point, mbLeft, {}, time);
}

void TTestDriver::Drag(TControl* control, TPoint from, TPoint to, int steps, TMouseButton button) {
  const TPoint start = ScreenPoint(control, from.X, from.Y);
  const TPoint end = ScreenPoint(control, to.X, to.Y);
  MouseMoveAt(start);
  MouseDownAt(start, button);
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    MouseMoveAt(TPoint{start.X + (end.X - start.X) * i / steps, start.Y + (end.Y - start.Y) * i / steps});
  }
  MouseUpAt(end, button);
}

void TTestDriver::PostDrag(TControl* control, TPoint from, TPoint to, int steps) {
  const TPoint start = ScreenPoint(control, from.X, from.Y);
  const TPoint end = ScreenPoint(control, to.X, to.Y);
  // While the button is down every event goes to the widget that got the press.
  auto pressed = std::make_shared<QPointer<QWidget>>();
  auto post = [&](QEvent::Type type, TPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                  std::function<QWidget*()> target) {
    PostMouseFor(std::move(target), type, QPointF(at.X, at.Y), button, held, Qt::NoModifier, NextMouseTime());
  };
  post(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton, [start] { return MouseWidgetAt(start); });
  post(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, [start, pressed] {
    *pressed = MouseWidgetAt(start);
    return pressed->data();
  });
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    const TPoint at{start.X + (end.X - start.X) * i / steps, start.Y + (end.Y - start.Y) * i / steps};
    post(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, [pressed] { return pressed->data(); });
  }
  post(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton, [pressed] { return pressed->data(); });
}

void TTestDriver::PostMouseMove(TControl* control, int x, int y) {
  const TPoint screen = ScreenPoint(control, x, y);
  PostMouseFor([screen] { return MouseWidgetAt(screen); }, QEvent::MouseMove, QPointF(screen.X, screen.Y),
               Qt::NoButton, Qt::NoButton, Qt::NoModifier, NextMouseTime());
}

void TTestDriver::Wheel(TControl* control, int delta, int x, int y) {
  const TPoint screen = ScreenPoint(control, x, y);
  HWND target = WindowFromPoint(screen);
  QWidget* widget = WidgetOf(target);
  if (!widget) return;
  const QPoint global(screen.X, screen.Y);
  QWheelEvent event(widget->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &event);
  winlayer::FlushZombies();
}

void TTestDriver::SendKey(bool press, std::uint16_t key, TShiftState shift, bool post) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  QWidget* widget = WidgetOf(target);
  if (!widget) return;
  std::string text;
  if (press) {
    if (shift.Contains(ssCtrl) && key >= 'A' && key <= 'Z') {
      text = std::string(1, static_cast<char>(key - 'A' + 1));
    } else if (!shift.Contains(ssCtrl)) {
      text = LayoutKeyText(FLayout, key, shift.Contains(ssShift));
    }
  }
  Qt::KeyboardModifiers mods = ModifiersOf(shift);
  bool keypad = false;
  const int toolkitKey = QtKeyFromVirtualKey(key, keypad);
  if (keypad) mods |= Qt::KeypadModifier;
  const auto scan = static_cast<quint32>(ScanCodeOf(key) + 8);
  const auto type = press ? QEvent::KeyPress : QEvent::KeyRelease;
  if (post || winlayer::State().LoopDepth > 0) {
    QCoreApplication::postEvent(
        widget, new QKeyEvent(type, toolkitKey, mods, scan, 0, 0, QString::fromStdString(text)));
    return;
  }
  QKeyEvent event(type, toolkitKey, mods, scan, 0, 0, QString::fromStdString(text));
  QCoreApplication::sendEvent(widget, &event);
  winlayer::FlushZombies();
}

void TTestDriver::PostKey(std::uint16_t key, bool press, TShiftState shift) {
  SendKey(press, key, shift, true);
}

void TTestDriver::PostClick(TControl* control, int x, int y, TMouseButton button) {
  QWidget* widget = WidgetOfControl(control);
  if (!widget) return;
  const std::uint64_t pressTime = NextMouseTime();
  const std::uint64_t releaseTime = NextMouseTime();
  PostPressAndRelease(widget, control->ClientToScreen(TPoint{x, y}), QtButton(button), pressTime,
                      releaseTime);
}

void TTestDriver::PostTwoClicks(TControl* control, TPoint first, TPoint second, std::uint32_t apart,
                                std::uint32_t busy) {
  QWidget* widget = WidgetOfControl(control);
  if (!widget) return;
  const std::uint64_t firstTime = NextMouseTime();
  gMouseTime = firstTime + apart;
  PostPressAndRelease(widget, control->ClientToScreen(first), Qt::LeftButton, firstTime, firstTime);
  // The program gets to the second click only after it was busy that long.
  if (busy > 0) PostDeferred([busy] { winlayer::AdvanceTestClock(busy); });
  PostPressAndRelease(widget, control->ClientToScreen(second), Qt::LeftButton, gMouseTime, gMouseTime);
}

void TTestDriver::PostCloseRequest(TCustomForm* form) {
  if (QWidget* widget = WidgetOf(form->Handle())) QCoreApplication::postEvent(widget, new QCloseEvent);
}

void TTestDriver::PostExpose(TCustomForm* form) {
  QWidget* widget = WidgetOf(form->Handle());
  if (widget) widget = widget->window();
  QWindow* window = widget ? widget->windowHandle() : nullptr;
  if (window) QCoreApplication::postEvent(window, new QExposeEvent(QRegion(QRect(QPoint(), window->size()))));
}

void TTestDriver::OnPoll(std::function<void()> action) {
  winlayer::State().PollHook = std::move(action);
}

void TTestDriver::KeyDown(std::uint16_t key, TShiftState shift) {
  SendKey(true, key, shift);
}

void TTestDriver::KeyUp(std::uint16_t key, TShiftState shift) {
  SendKey(false, key, shift);
}

void TTestDriver::PressKey(std::uint16_t key, TShiftState shift) {
  TShiftState held;
  const std::pair<TShiftStateItem, std::uint16_t> modifiers[] = {
      {ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}};
  for (const auto& [item, vk] : modifiers) {
    if (!shift.Contains(item)) continue;
    held.Include(item);
    KeyDown(vk, held);
  }
  KeyDown(key, shift);
  KeyUp(key, shift);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    if (!shift.Contains(it->first)) continue;
    held.Exclude(it->first);
    KeyUp(it->second, held);
  }
}

void TTestDriver::TypeText(const std::string& text) {
  for (char c : text) {
    bool found = false;
    for (int vk = 1; vk < 256 && !found; ++vk) {
      for (bool shifted : {false, true}) {
        if (KeyText(vk, shifted) == std::string(1, c)) {
          PressKey(static_cast<std::uint16_t>(vk), shifted ? TShiftState{ssShift} : TShiftState{});
          found = true;
          break;
        }
      }
    }
  }
}

void TTestDriver::ProcessMessages() {
  winlayer::ProcessPending();
  Idle();
  winlayer::ProcessPending();
}

void TTestDriver::Idle() {
  if (Application) Application->Idle();
}

void TTestDriver::AdvanceTime(std::uint32_t milliseconds) {
  winlayer::AdvanceTestClock(milliseconds);
}

void TTestDriver::AnswerNextCommonDialog(std::function<bool(TCommonDialogData& data)> answer) {
  FDialogAnswers.push_back(std::move(answer));
}

void TTestDriver::AnswerNextModal(std::function<void(TCustomForm* form)> answer) {
  FModalAnswers.push_back(std::move(answer));
}

void TTestDriver::AnswerMessageBox(
    std::function<int(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons)> answer) {
  FBoxAnswer = std::move(answer);
}

void TTestDriver::SetApplicationActive(bool active) {
  winlayer::ApplicationActivated(active);
}

void TTestDriver::ActivateByWindowManager(TCustomForm* form) {
  if (QWidget* widget = WidgetOf(form->Handle())) widget->window()->activateWindow();
  winlayer::ProcessPending();
}

namespace {

void SetStateByWindowManager(TCustomForm* form,
                             const std::function<Qt::WindowStates(Qt::WindowStates)>& change) {
  QWidget* widget = WidgetOf(form->Handle());
  if (!widget) return;
  QWidget* top = widget->window();
  top->setWindowState(change(top->windowState() & ~Qt::WindowActive));
  winlayer::ProcessPending();
}

}  // namespace

void TTestDriver::MaximizeByWindowManager(TCustomForm* form) {
  SetStateByWindowManager(form, [](Qt::WindowStates) { return Qt::WindowStates(Qt::WindowMaximized); });
}

void TTestDriver::MinimizeByWindowManager(TCustomForm* form) {
  SetStateByWindowManager(form, [](Qt::WindowStates states) { return states | Qt::WindowMinimized; });
}

void TTestDriver::RestoreByWindowManager(TCustomForm* form) {
  SetStateByWindowManager(form, [](Qt::WindowStates states) {
    return states & Qt::WindowMinimized ? states & ~Qt::WindowMinimized : Qt::WindowStates(Qt::WindowNoState);
  });
}

void TTestDriver::ClickToActivate(TControl* control, int x, int y) {
  QWidget* widget = WidgetOfControl(control);
  if (!widget) return;
  {
    // The layer queues what comes meanwhile, as while it takes real input from the toolkit.
    const TRestore capturing(winlayer::State().Capturing, true);
    QWidget* top = widget->window();
    top->activateWindow();
    for (int guard = 0; guard < 100 && QApplication::activeWindow() != top; ++guard)
      QCoreApplication::processEvents();
    const TRestore clickFocus(FClickFocus, true);
    MouseDown(control, mbLeft, x, y);
    MouseUp(control, mbLeft, x, y);
  }
  winlayer::ProcessPending();
}

void TTestDriver::SetKeyState(std::uint16_t key, bool down) {
  winlayer::SetKeyDown(key, down);
  if (key > 0 && key < 256) winlayer::State().MessageKeys[key] = winlayer::State().Keys[key];
}

namespace {

void CopyImage(const QImage& picture, TBitmap& bitmap) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  bitmap.SetSize(image.width(), image.height());
  TDrawState state;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      bitmap.ImageTarget().SetPixel(
          state, x, y, static_cast<TColor>(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16));
    }
}

// The control's window record once the messages waiting are handled and what it has to paint is
// painted; null without a window.
winlayer::TWindowRecord* PaintedRecord(TTestDriver& driver, TWinControl* control) {
  winlayer::TWindowRecord* r = winlayer::Record(control->Handle());
  if (!r || !r->Host) return nullptr;
  driver.ProcessMessages();
  winlayer::PaintPending(r);
  return r;
}

}  // namespace

void TTestDriver::WindowPicture(TWinControl* control, TBitmap& bitmap) {
  bitmap.SetSize(0, 0);
  winlayer::TWindowRecord* r = PaintedRecord(*this, control);
  if (!r) return;
  const TRect client = winlayer::ClientInHost(r);
  CopyImage(r->Host->grab(QRect(client.Left, client.Top, client.Width(), client.Height())).toImage(), bitmap);
}

void TTestDriver::ScreenPicture(TWinControl* control, TBitmap& bitmap) {
  bitmap.SetSize(0, 0);
  winlayer::TWindowRecord* r = PaintedRecord(*this, control);
  if (!r) return;
  // What the painting sent to the screen.
  ProcessMessages();
  if (!(r = winlayer::Record(control->Handle())) || !r->Host) return;
  const TRect client = winlayer::ClientInHost(r);
  QWidget* window = r->Host->window();
  const QPoint at = r->Host->mapTo(window, QPoint(client.Left, client.Top));
  CopyImage(window->screen()
                ->grabWindow(window->winId(), at.x(), at.y(), client.Width(), client.Height())
                .toImage(),
            bitmap);
}

TColor TTestDriver::Pixel(TControl* control, int x, int y) {
  auto* win = dynamic_cast<TWinControl*>(control);
  TWinControl* owner = win ? win : control->Parent();
  if (!owner) return clInvalidPixel;
  winlayer::TWindowRecord* r = winlayer::Record(owner->Handle());
  if (!r) return clInvalidPixel;
  winlayer::PaintPending(r);
  TPoint point{x, y};
  if (!win) point = TPoint{x + control->Left(), y + control->Top()};
  const TRect client = winlayer::ClientInHost(r);
  if (r->Native && r->Host) {
    // The toolkit's control draws itself: take the pixel from the widgets as shown.
    const QImage image = r->Host->grab(QRect(point.X + client.Left, point.Y + client.Top, 1, 1)).toImage();
    if (image.isNull()) return clInvalidPixel;
    const QRgb rgb = image.pixel(0, 0);
    return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }
  TDrawState state;
  return winlayer::Picture(r).GetPixel(state, point.X + client.Left, point.Y + client.Top);
}
