// Drives the windowing layer from tests, without a display: mouse and key input as the toolkit
// would deliver it, the queue and idle processing, a test clock for timers, answers to modal forms
// and message boxes, and the pixels of windows.
//
// A test makes one TTestDriver (usually in its fixture). While it lives the layer runs on the test
// clock (GetTickCount starts where it was and moves only by AdvanceTime), every modal form needs an
// answer queued with AnswerNextModal, and message boxes are answered as AnswerMessageBox says (by
// default with their default button) and recorded. Its destructor frees every form that still
// exists and puts the layer back as it was.
//
//   TTestDriver driver;
//   auto* form = CreateForm<TForm>(nullptr);
//   form->Show();
//   driver.Click(button);                 // mouse down and up at the button's centre
//   driver.PressKey(VK_RETURN);           // to the control with the focus
//   driver.AdvanceTime(400);              // timers due in these 400 ms fire in order
//   driver.AnswerNextModal([](TCustomForm* f) { f->SetModalResult(mrOk); });
//   driver.AnswerNextCommonDialog([](TCommonDialogData& d) { d.FileName = "a.cvg"; return true; });
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/CommonDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/WinApi.h"

class TCustomForm;

// The keyboard layout the driver's keys type with: the US one, or the standard Russian one, whose
// letter keys type Cyrillic letters.
enum class TKeyboardLayout { Us, Russian };

class TTestDriver {
 public:
  TTestDriver();
  ~TTestDriver();
  TTestDriver(const TTestDriver&) = delete;
  TTestDriver& operator=(const TTestDriver&) = delete;

  // ---- Mouse, at client coordinates of the control (a windowless control's own coordinates) ----

  void MouseMove(TControl* control, int x, int y, TShiftState shift = {});
  void MouseDown(TControl* control, TMouseButton button, int x, int y, TShiftState shift = {});
  void MouseUp(TControl* control, TMouseButton button, int x, int y, TShiftState shift = {});
  // A move there, a press and a release.
  void Click(TControl* control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  // At the centre of the control.
  void Click(TControl* control);
  // Two clicks within the double-click time.
  void DoubleClick(TControl* control, int x, int y);
  // Press at from, moves in steps to to, release there.
  void Drag(TControl* control, TPoint from, TPoint to, int steps = 4, TMouseButton button = mbLeft);
  void Wheel(TControl* control, int delta, int x, int y);
  // The same at screen coordinates (whatever window is there gets it).
  void MouseMoveAt(TPoint screen, TShiftState shift = {});
  void MouseDownAt(TPoint screen, TMouseButton button, TShiftState shift = {});
  void MouseUpAt(TPoint screen, TMouseButton button, TShiftState shift = {});

  // ---- Keyboard, to the window with the focus (the active window when none has it) ----

  void KeyDown(std::uint16_t key, TShiftState shift = {});
  void KeyUp(std::uint16_t key, TShiftState shift = {});
  // The modifier keys of shift down, the key down and up, the modifiers up.
  void PressKey(std::uint16_t key, TShiftState shift = {});
  // One key press per character (letters, digits, blanks and the US keyboard's punctuation).
  void TypeText(const std::string& text);
  // The layout the keys type with from now on (the US one at first); the key codes stay the same.
  void SetKeyboardLayout(TKeyboardLayout layout) { FLayout = layout; }
  // A key pressed (or released) while the program is busy: it waits among the toolkit's events until
  // the layer next looks at them (PeekMessage, a loop).
  void PostKey(std::uint16_t key, bool press = true, TShiftState shift = {});
  // A click at the control's point while the program is busy, and the window manager's request to close
  // a form (its close button), both waiting among the toolkit's events.
  void PostClick(TControl* control, int x, int y, TMouseButton button = mbLeft);
  // Two clicks of the left button while the program is busy, at the control's points first and second,
  // both waiting among the toolkit's events with the times the person made them, apart ms apart (a
  // double click when near enough in time and place); the test clock moves on by busy ms between the
  // clicks, as on a loaded machine that takes long over the first before it looks at the second.
  void PostTwoClicks(TControl* control, TPoint first, TPoint second, std::uint32_t apart,
                     std::uint32_t busy = 0);
  void PostCloseRequest(TCustomForm* form);
  // A drag of the left button between two points of the control, in steps, and a move of the mouse to
  // a point of the control, waiting among the toolkit's events: a loop of the program's own that the
  // press or a key starts (sizing by a grip, Move and Size of a window menu) takes them.
  void PostDrag(TControl* control, TPoint from, TPoint to, int steps = 4);
  void PostMouseMove(TControl* control, int x, int y);
  // The window system asks to paint the whole form again (it was uncovered, or mapped late on a busy
  // machine): the request waits among the toolkit's events.
  void PostExpose(TCustomForm* form);
  // Runs action each time a long computation or painting polls the toolkit for Esc, just before the
  // poll looks (what the action posts is what the poll finds waiting); nullptr ends it.
  void OnPoll(std::function<void()> action);

  // ---- The loop ----

  // Dispatches what is queued and the timers that are due, then runs the idle processing (action
  // updates) once.
  void ProcessMessages();
  void Idle();
  // Moves the test clock on; timers fire in the order they fall due, each time the messages they
  // cause are dispatched.
  void AdvanceTime(std::uint32_t milliseconds);

  // ---- Modal forms and message boxes ----

  // The next modal form shown calls answer (after it is shown and activated); it sets ModalResult,
  // clicks a button, or posts what will. A modal form without an answer fails with an exception.
  void AnswerNextModal(std::function<void(TCustomForm* form)> answer);
  int PendingModalAnswers() const { return static_cast<int>(FModalAnswers.size()); }
  // The next common dialog (open, save, colour, font) calls answer instead of showing: it fills in
  // the choice (FileName, Color, Font ...) and returns true for OK. A file dialog checks the answer
  // as if typed (a refused one asks for the next answer). A common dialog without an answer fails
  // with an exception.
  void AnswerNextCommonDialog(std::function<bool(TCommonDialogData& data)> answer);
  int PendingCommonDialogAnswers() const { return static_cast<int>(FDialogAnswers.size()); }
  // Message boxes are answered by answer (its result is the box's); without one by the default
  // button of the box.
  void AnswerMessageBox(
      std::function<int(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons)> answer);
  // The texts of the message boxes shown so far.
  const std::vector<std::string>& MessageBoxes() const { return FMessageBoxes; }

  // ---- State ----

  // The application gains or loses the activation (another program was activated).
  void SetApplicationActive(bool active);
  // The window manager activates the form's window (the person clicked its title bar, or into it):
  // the toolkit makes it its active window, before the program hears of the activation.
  void ActivateByWindowManager(TCustomForm* form);
  // The window manager maximises the form's window (its title bar's button), minimises it (the title
  // bar's button), or restores it (a click on the task bar's entry of a minimised window, the title
  // bar's button of a maximised one): the toolkit reports the window's new state. A window manager
  // keeps a maximised window maximised while it is minimised and gives that state back when it
  // restores it; it knows only the maximised state it gave itself or was asked for.
  void MaximizeByWindowManager(TCustomForm* form);
  void MinimizeByWindowManager(TCustomForm* form);
  void RestoreByWindowManager(TCustomForm* form);
  // The person clicks into a form that is not active, and the window manager activates its window with
  // the click: the toolkit takes the activation and then the press, whose widget it gives the focus as it
  // does for real input, and the release, all before the program's loop looks at what any of them
  // brought.
  void ClickToActivate(TControl* control, int x, int y);
  void SetKeyState(std::uint16_t key, bool down);
  // The colour of a pixel of the control's client area after what waits was painted.
  TColor Pixel(TControl* control, int x, int y);
  // Screen coordinates of a client point of the control.
  TPoint ScreenPoint(TControl* control, int x, int y);
  // The client area of a window as the screen shows it, its own drawing and the toolkit's controls in
  // it, after what waits was painted; the bitmap takes its size.
  void WindowPicture(TWinControl* control, TBitmap& bitmap);
  // The same as the screen shows it now, after what waits was painted, without painting it again for
  // the picture: a field of the toolkit works out which part of its text it shows as it paints. Empty
  // when the window is not on the screen.
  void ScreenPicture(TWinControl* control, TBitmap& bitmap);

 private:
  // time: the event's time stamp; 0 for the clock's time now.
  void SendMouse(int type, TPoint screen, TMouseButton button, TShiftState shift, std::uint64_t time = 0);
  void SendKey(bool press, std::uint16_t key, TShiftState shift, bool post = false);

  std::vector<std::function<void(TCustomForm*)>> FModalAnswers;
  std::vector<std::function<bool(TCommonDialogData&)>> FDialogAnswers;
  std::function<int(const std::string&, TMsgDlgType, TMsgDlgButtons)> FBoxAnswer;
  std::vector<std::string> FMessageBoxes;
  unsigned FButtons = 0;
  // A press gives the focus first, as the toolkit does for real input.
  bool FClickFocus = false;
  TKeyboardLayout FLayout = TKeyboardLayout::Us;
};
