// Inside the windowing layer (for platform's own sources only): the window records behind handles,
// their widgets, the message queue and the event filter that turns the toolkit's events into
// messages.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/PainterTarget.h"
#include "platform/WinApi.h"

class QImage;

// The layer's access to the state of controls that belongs to it.
struct TControlAccess {
  static void SetHandle(TWinControl* control, HWND handle);
};

namespace winlayer {

struct TWindowRecord;

// The widget of a window: it covers the window rectangle (the client area of a window whose frame
// is drawn outside it) and shows the window's picture.
class THostWidget : public QWidget {
 public:
  THostWidget(TWindowRecord* record, QWidget* parent, Qt::WindowFlags flags);
  ~THostWidget() override;

  TWindowRecord* Record = nullptr;

  // Lets go of the native window of a top-level widget that another program destroyed. The widget
  // counts as hidden to the toolkit first: a widget it takes for shown would get a new native window,
  // shown and unpainted, from whatever asks for one next (a dialog it owns, a change of its flags).
  // Only the layer shows it again.
  void ForgetDestroyedWindow() {
    hide();
    destroy();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// What kind of window a record is: it decides the widget flags and where the frame is.
enum class TWindowKind {
  Child,     // a child window inside its parent's client area
  Popup,     // a frameless top-level tool window that never takes the activation
  Form,      // a top-level form with a frame of the window manager
  MDIChild,  // a form inside the MDI client of a frame
  Internal,  // a window of the layer itself (application window, MDI client)
};

// How the focus came to the window that has it, for its WM_SETFOCUS: chosen by the keys or the program
// (Tab, an accelerator, a form shown, SetFocus), given by a click on the window, or come back with the
// activation (a dialog closed, another program gave the activation back).
enum class TFocusArrival { Chosen, Click, Return };

struct TWindowRecord {
  HWND Handle = 0;
  std::string ClassName;
  TWindowKind Kind = TWindowKind::Child;
  TWinControl* Control = nullptr;
  // The procedure of a window without a control.
  TWndMethod Proc;
  QPointer<THostWidget> Host;
  // The widget around Host that carries the frame (the MDI sub-window), when there is one.
  QPointer<QWidget> Frame;
  // The toolkit's control that does the work of a standard control, inside the client area.
  QPointer<QWidget> Native;
  HWND Parent = 0;  // parent of a child window, owner of a top-level one
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  std::uint32_t ClassStyle = 0;
  std::string Text;
  // The frame: outside Host (window manager, MDI sub-window) or inside it (drawn by the window).
  bool FrameOutside = false;
  // A form whose frame is drawn inside it (TCreateParams::DrawnFrame).
  bool DrawnFrame = false;
  TRect Insets;  // frame widths left, top, right, bottom
  // The window's picture, the size of Host.
  std::unique_ptr<TImageTarget> Picture;
  QRegion Invalid;  // Host coordinates
  bool EraseNeeded = false;
  bool NcInvalid = true;
  bool Painting = false;
  bool Visible = false;
  bool Minimized = false;
  bool Maximized = false;  // maximised now (never while minimised)
  // A minimised window that was maximised when it was minimised (or that its placement says so of):
  // restoring it maximises it again, as the platform restores a window to the state it had.
  bool RestoreMaximized = false;
  // The window manager said that it maximised the window (since the layer last asked it to): it owns
  // the window's geometry from then on. Until then, and where none does, the layer places it itself.
  bool ManagerMaximized = false;
  TRect NormalBounds;  // bounds before minimising or maximising
  bool Topmost = false;
  bool Destroying = false;
  bool Created = false;
  // The window rectangle in the parent's client coordinates (screen for top-level windows).
  TRect Bounds;
  bool Applying = false;  // the layer is moving the widgets itself
  // The window system moved or sized the window while the layer placed it itself or before it was
  // made: its geometry is taken up once that is done (TakeUpMissedGeometry).
  bool GeometryMissed = false;
  bool NcActive = false;  // the caption is drawn active
  // A top-level window shows where the keyboard focus is (the focus frame of buttons and boxes): set
  // when it was shown after keyboard input, or once the navigation keys were used in it.
  bool KeyboardCues = false;
  // Mouse tracking requests (TrackMouseEvent).
  bool TrackLeave = false;
  bool TrackNcLeave = false;
  bool TrackHover = false;
  std::uint32_t HoverTime = 400;
  // BeginPaint ran for the WM_PAINT being delivered.
  bool PaintBegun = false;
  // The canvas of BeginPaint, and the ones handed out by GetDC / GetWindowDC until ReleaseDC.
  std::unique_ptr<TCanvasTarget> ClientSurface;
  std::unique_ptr<TCanvas> ClientDC;
  std::vector<std::unique_ptr<TCanvasTarget>> SurfaceList;
  std::vector<std::unique_ptr<TCanvas>> DCList;
  // The window's children and owned windows, in creation order.
  std::vector<HWND> Children;
  // A top-level window: the window inside it that takes the focus when it is activated again: the one
  // that had the focus when it was last deactivated (it comes back, after a modal form or message box
  // closed for instance), or the one the program chose since (FocusChosen).
  HWND FocusAtDeactivation = 0;
  bool FocusChosen = false;
  // An MDI child: the window it took the focus from when its activation gave it the focus, until a key
  // or a press reaches the child. A child that goes before it was used (a document that could not be
  // read) gives the focus back there.
  HWND FocusTakenFrom = 0;
};

// Maximised, or minimised from maximised: the state in which the window manager holds a window
// maximised, once it said that it maximised it (ManagerMaximized), and places it itself.
inline bool HeldMaximized(const TWindowRecord* r) {
  return r->Maximized || (r->Minimized && r->RestoreMaximized);
}

// ---- Records ----

TWindowRecord* Record(HWND handle);
// The record of the window whose widgets include this object (walking up the parents).
TWindowRecord* RecordOfObject(const QObject* object);

// Makes the record and the widget of a window. The control (when there is one) gets its handle
// before the creation messages are sent. Throws when a child has no parent window.
HWND CreateWindowRecord(TWinControl* control, const TCreateParams& params, TWindowKind kind);
// Makes a window of the layer itself with its own procedure.
HWND CreateInternalWindow(const std::string& className, HWND parent, TWndMethod proc, QWidget* widget);
// Destroys a window: its children and owned windows first, each gets WM_DESTROY; loses the capture
// and the focus; the handle becomes invalid.
void DestroyWindowRecord(HWND handle);
// Puts the toolkit's control of a standard control into the window's client area.
void AttachNative(HWND handle, QWidget* native);

// ---- Geometry ----

// The window rectangle in its parent's client coordinates (screen for top-level windows).
TRect WindowBounds(const TWindowRecord* record);
// The client rectangle in Host coordinates.
TRect ClientInHost(const TWindowRecord* record);
// The screen position of Host's top-left corner.
TPoint HostOrigin(const TWindowRecord* record);
// Puts the window's widgets at its bounds (record->Bounds).
void ApplyBounds(TWindowRecord* record);
// Asks the window for its frame again (WM_NCCALCSIZE) and places Host, children and native control.
void RecalcFrame(TWindowRecord* record);
// The frame widths a window of the style has without a procedure of its own (borders, caption).
TRect DefaultInsets(std::uint32_t style, std::uint32_t exStyle);
// The frame the layer gives a form around its client area (its client edge lies inside that area).
TRect FormFrameInsets(const TWindowRecord* record);
// The frame widths of a form's window-manager frame (from the theme).
TRect FormFrameInsets(int borderStyle);

// ---- Painting ----

// Paints what waits (WM_NCPAINT, WM_ERASEBKGND, WM_PAINT) into the picture.
void PaintPending(TWindowRecord* record);
// True while a painting is on the stack: one of the toolkit's, or one the layer delivers itself (a
// window's Update outside the toolkit's painting). Nothing else paints then.
bool PaintingOnStack();
// The picture, made at Host's size when missing.
TImageTarget& Picture(TWindowRecord* record);
// Tells the toolkit that the picture changed and must be shown again.
void PictureChanged(TWindowRecord* record);
// Draws through a window's picture: canvas coordinates are shifted into the picture (by the client
// origin and offset) and clipped to the area (the client area, a part of it in client coordinates,
// or the whole window); what is drawn is shown.
class TWindowSurface : public TCanvasTarget {
 public:
  void Set(HWND handle, bool wholeWindow, TPoint offset, std::optional<TRect> area) {
    FHandle = handle;
    FWhole = wholeWindow;
    FOffset = offset;
    FArea = area;
  }

  TSize SurfaceSize() const override;
  bool HasPixels() const override;
  TColor GetPixel(const TDrawState& state, int x, int y) const override;
  void SetPixel(const TDrawState& state, int x, int y, TColor color) override;
  void SetPixels(const TDrawState& state, std::span<const TPoint> points, TColor color) override;
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override;
  void Lines(const TDrawState& state, std::span<const TPoint> ends, bool lastPixels) override;
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override;
  void Rectangle(const TDrawState& state, const TRect& rect) override;
  void Ellipse(const TDrawState& state, const TRect& rect) override;
  void FillRect(const TDrawState& state, const TRect& rect) override;
  void FillRects(const TDrawState& state, std::span<const TRect> rects) override;
  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override;
  TSize TextExtent(const TFontData& font, std::string_view text) const override;

 private:
  bool Prepare(TWindowRecord* record, TDrawState& state, TPoint& delta) const;
  template <class F>
  void Draw(const TDrawState& state, F&& draw);

  HWND FHandle = 0;
  bool FWhole = false;
  TPoint FOffset;
  std::optional<TRect> FArea;
};

// A canvas target that draws into the client area of a window (or a part of it) through its
// picture, clipped to the area, and shows what it drew.
std::unique_ptr<TCanvasTarget> MakeClientTarget(HWND handle, TPoint offset, const TRect* clip);
std::unique_ptr<TCanvasTarget> MakeWindowTarget(HWND handle);

// ---- Dispatch ----

// Delivers a message to a window's procedure (no hooks); exceptions go to the application's
// handler when catchErrors.
LRESULT Deliver(TWindowRecord* record, TMessage& message, bool catchErrors);
// The default processing of a window for a message.
void DefaultProcessing(TWindowRecord* record, TMessage& message);
// Runs a function with exceptions going to the application's exception handler.
void Guarded(TObject* sender, const std::function<void()>& function);
// Runs a handler the toolkit calls (a signal of a standard control) as Guarded does, or from the next
// loop while a computation polls, when the sender still exists then. The work must own what it uses.
void RunFromToolkit(TObject* sender, std::function<void()> work);
// True while the layer delivers an event of the toolkit synchronously (widgets must then not be
// deleted at once).
bool InToolkitDelivery();
// Deletes a widget now, or as soon as no event of the toolkit is being delivered.
void DisposeWidget(QWidget* widget);
// The toolkit hands its focus on to the next widget of its focus chain when the widget that has it,
// or one around it, is hidden, destroyed or given another parent, and that widget may lie in another
// document window, which the MDI area then activates. The layer alone decides where the focus goes:
// before such a change it takes the toolkit's focus out of the widget with this, telling no window
// (the layer's own focus is the caller's to settle). Returns the widget that had the focus, if any.
QWidget* TakeToolkitFocusOut(QWidget* widget);

// ---- State ----

// Makes sure the toolkit's application object and the layer's event filter exist.
void EnsureLayer();
// The top-level windows of the program, front to back (topmost ones first).
std::vector<HWND> TopLevelWindows();
void RaiseTopLevel(HWND handle);
// The toolkit's cursor of a cursor handle.
void ApplyCursor(QWidget* widget, HCURSOR cursor);
bool OffscreenPlatform();
// Whether a window manager runs on the X display (true on any other platform, the offscreen one
// included): one asked on each call, for a window manager can start or end at any time.
bool WindowManagerRunning();

// The screen point of the last mouse event and the buttons held.
void SetInputCursorPos(TPoint point);
void SetKeyDown(int virtualKey, bool down);
// On a display: the key table takes the keyboard's modifiers and the mouse buttons as the toolkit
// reports them now, every other key up (after the keyboard was another program's or a toolkit dialog's).
void ResyncKeyState() noexcept;
// The key state of input about to be queued: a copy of the keys and buttons now.
std::shared_ptr<const std::array<std::uint8_t, 256>> KeySnapshot();
// The mouse message flags (MK_LBUTTON, MK_SHIFT...) of a key table of 256 entries.
WPARAM MouseKeysOf(const std::uint8_t* keys);

// The MDI client of a frame (Internal record whose widget is the toolkit's MDI area).
QWidget* MDIArea(HWND clientHandle);

// Thrown when a loop would wait for input that cannot come (tests on the test clock with nothing
// queued and no timer): it ends the loop instead of hanging.
class ELoopStalled : public Exception {
 public:
  using Exception::Exception;
};

// Called when a modal loop starts, with the form (tests answer modal forms through it).
std::function<void(TCustomForm* form)>& ModalStartHook();
// Forgets what waits in the queue and the mouse and key state (between tests).
void ResetQueueAndInput();

// Test support: the clock, and answers to modal loops.
void SetTestClock(bool enabled);
void AdvanceTestClock(std::uint32_t milliseconds);
bool TestClockEnabled();
// Dispatches due timers (the test clock's or the real one's).
bool DispatchDueTimers();
// Processes the toolkit's pending events (input is queued) and dispatches everything queued;
// returns whether anything was dispatched.
bool ProcessPending();

// ---- The layer's state (one per program, GUI thread only) ----

// A message waiting in the queue, with the toolkit's event behind an input message (replayed to the
// toolkit's control when the window leaves the message to its default processing).
struct TQueuedMessage {
  TMsg Msg;
  int HitTest = HTNOWHERE;
  bool Input = false;
  // A character message made by TranslateMessage for the key input of that serial.
  bool Translated = false;
  std::uint64_t Serial = 0;
  std::shared_ptr<QEvent> Native;
  QPointer<QObject> NativeTarget;
  // The keyboard and mouse buttons as they were when this input came (GetKeyState while it is handled).
  std::shared_ptr<const std::array<std::uint8_t, 256>> Keys;
  // The toolkit's time stamp of mouse input: two presses make a double click by the times the person
  // pressed, not by when the program got to them.
  std::uint32_t InputTime = 0;
};

struct TWindowTimer {
  HWND Window = 0;
  UINT_PTR Id = 0;
  UINT Interval = 0;
  TIMERPROC Proc;
  std::uint32_t Due = 0;
};

struct THook {
  HHOOK Id = 0;
  int Kind = 0;
  HOOKPROC Proc;
};

// A message being dispatched: DefaultProcessing replays its toolkit event once.
struct TDispatchContext {
  HWND Window = 0;
  UINT Message = 0;
  std::shared_ptr<QEvent> Native;
  QPointer<QObject> NativeTarget;
  bool Replayed = false;
};

struct TLayerState {
  std::intptr_t NextHandle = 0x10000;
  std::vector<std::unique_ptr<TWindowRecord>> Records;  // index: (handle - 0x10000) / 4
  std::vector<HWND> TopLevels;                          // front to back
  std::deque<TQueuedMessage> Queue;
  std::vector<TWindowTimer> Timers;
  UINT_PTR NextThreadTimer = 0x7F00;
  std::vector<THook> Hooks;  // most recent first
  HHOOK NextHook = 1;
  std::vector<TDispatchContext> Dispatching;
  HWND Capture = 0;
  HWND Focus = 0;
  HWND Active = 0;
  HWND LastActive = 0;
  bool AppActive = false;
  bool Capturing = false;  // a loop of the layer is pumping the toolkit: input goes to the queue
  int ToolkitDelivery = 0;
  const QEvent* Replaying = nullptr;  // set while the layer replays an input event to the toolkit
  bool SyncingFocus = false;
  // How the focus came to the window that has it. A focus that came back with the activation counts as
  // chosen once the program chooses that window (SetFocus) before any input came.
  TFocusArrival FocusArrival = TFocusArrival::Chosen;
  // The last input was a key, not a mouse button: a window shown now shows its keyboard cues.
  bool LastInputKeys = false;
  bool WakePending = false;
  // The keyboard and mouse buttons now, as input arrives (GetAsyncKeyState), and as they were when
  // the input last taken from the queue came (GetKeyState): a shortcut typed faster than the program
  // takes it keeps its modifiers. Bit 0x80 down, bit 1 toggled.
  std::uint8_t Keys[256] = {};
  std::array<std::uint8_t, 256> MessageKeys = {};
  TPoint CursorPos;
  HCURSOR Cursor = 0;
  std::uint32_t LastMessageTime = 0;
  TPoint LastMessagePos;
  bool TestClock = false;
  std::uint32_t TestTime = 0;
  // The last press, for double clicks.
  HWND LastClickWindow = 0;
  UINT LastClickMessage = 0;
  std::uint32_t LastClickTime = 0;
  TPoint LastClickPos;
  bool LastClickWasDouble = false;
  // The toolkit's time of the press the layer took and that is still down, to know a double-click
  // event that repeats it.
  bool HaveLastPress = false;
  std::uint64_t LastPressTimestamp = 0;
  // The window and control under the mouse at the last mouse message.
  HWND MouseWindow = 0;
  bool MouseInClient = false;
  TGuardedPtr<TControl> MouseControl;
  std::uint64_t InputSerial = 0;
  // The last message taken from the queue (its toolkit event serves the default processing).
  TQueuedMessage LastRetrieved;
  std::vector<QPointer<QWidget>> Zombies;
  bool ClickActivating = false;
  // Loops and dispatches of the layer running now (GetMessage, DispatchMessage, the application's
  // HandleMessage); input that tests make meanwhile is posted to the toolkit, so that it reaches the
  // loop as real input would.
  int LoopDepth = 0;
  // The window whose painting is frozen (LockWindowUpdate), 0 for none.
  HWND UpdateLocked = 0;
  // The poll of long computations runs the toolkit (PollKeyPress): nothing of the program may run.
  int Polling = 0;
  UINT PollKey = 0;
  bool PollKeyHit = false;
  std::uint32_t LastPoll = 0;
  bool PollTimeKnown = false;
  // Tests: runs each time a poll looks at the toolkit, just before it looks.
  std::function<void()> PollHook;
  // Work of the layer that waits for the next loop (WM_LAYERCALL carries its number).
  std::map<WPARAM, std::function<void()>> LayerCalls;
  WPARAM NextLayerCall = 1;
  // Windows whose painting waited while the toolkit showed their pictures during a poll.
  std::vector<HWND> PaintDeferred;
  // Activation: the window the program activated, whose request to the window manager goes out from
  // the next loop; the window last requested and when, so that older reports of the toolkit do not
  // undo it before the window manager answers; a comparison with the toolkit waiting in the queue.
  HWND PendingActivation = 0;
  HWND RequestedActive = 0;
  std::uint32_t RequestTime = 0;
  bool ActivationSyncPending = false;
};

// A message of the thread that runs layer work from a loop (DeferToLoop).
constexpr UINT WM_LAYERCALL = 0xC0FF;
// Tells the window with the focus that the focus which came back to it with the activation is a chosen one
// now (the program put it there before any input came): the window does what it does for a chosen
// arrival. It heard of the arrival itself already, by its one WM_SETFOCUS.
constexpr UINT WM_FOCUSCHOSEN = 0xC0FE;

TLayerState& State();
// True while the poll of a long computation runs the toolkit.
bool Polling();
// With CURVELLA_TRACE_INPUT set, the layer writes what becomes of every key to the standard error:
// received from the toolkit, discarded by a poll, eaten by a hook, dispatched (for finding lost keys).
bool TracingInput();
void TraceKey(const char* what, UINT message, WPARAM key, HWND window);
// Runs the work from the next loop of the layer that dispatches messages (never from a poll, never
// inside the toolkit's delivery of an event).
void DeferToLoop(std::function<void()> work);
// Runs a deferred work item (DispatchMessage of WM_LAYERCALL).
void RunLayerCall(WPARAM id);
// Compares the layer's activation with the toolkit's from the next loop (once, however often asked).
void ScheduleActivationSync();
// Sends what the program asked of the window manager (activation) since the last loop.
void FlushWindowRequests();
// Makes the window (its top-level form) the active one: the messages of the change, and with request
// a request to the window manager that the next loop sends. Returns the window active before.
HWND ActivateWindowCore(HWND hwnd, bool request);
// The window inside the top-level window that takes the focus when it is activated again (the one that
// had it when it was deactivated, or the one the program chose since), when it can take the focus
// (it lives inside that window, is shown and is enabled with its parents); else 0. Arrival tells how
// the focus comes to it. Forgets it either way: it is asked once per activation.
HWND TakeFocusAtDeactivation(HWND top, TFocusArrival& arrival);
// The program chose the window for the focus while its top-level window is not active: it takes the
// focus when that window is activated, in place of the one that had it.
void ChooseFocusAtActivation(HWND focus);
// SetFocus, telling the window how the focus comes (WM_SETFOCUS reads it through FocusArrival; a focus
// that came back and is chosen now brings WM_FOCUSCHOSEN).
HWND SetFocusBy(HWND hwnd, TFocusArrival arrival);
// How the focus came to the window that has it.
TFocusArrival FocusArrival();
// Puts a top-level window first among the windows of its level in the layer's own order.
void OrderTopLevel(HWND handle);
// Whether a top-level form is shown as a modal one now: it runs a modal loop, or the form that owns it
// is disabled (the customizing dialog disables the main window and runs no loop of its own). Such a
// form stands above the windows that stay on top and takes the activation a window it disabled is
// given, for as long as it is modal.
bool ShownAsModal(const TWindowRecord* r);
// A dialog of the toolkit (a file dialog) about to run stands above every other window of the program,
// as a modal form does: while a window that stays on top is shown, the dialog stays on top too.
void KeepDialogAbove(QWidget* dialog);
// A modal window about to run takes the mouse: the window that holds the capture (a button whose click
// opens the dialog, pressed still while its release is handled) is told to cancel what it tracks and
// loses the capture, and with it the grab of the pointer that would keep every click from the dialog.
void CancelModeForModal();
// The window a dialog of the toolkit is modal to: the program's active window (the modal form a
// dialog is opened from), else the toolkit's.
QWidget* ToolkitDialogParent();
// True while the window's painting is frozen: it is the locked window or inside it.
bool PaintingLocked(const TWindowRecord* record);

// Input taken from the queue: hooks, then (unless eaten) the application's preprocessing,
// TranslateMessage and DispatchMessage. Used by the layer when no loop of its own runs.
void ProcessRetrieved(TQueuedMessage& queued);
// Calls the hooks of a kind in order; true when one ate the message.
bool CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
// Sends WM_SETCURSOR and the enter/leave bookkeeping for a mouse message about to be dispatched.
void BeforeMouseDispatch(const TQueuedMessage& queued);
// The double-click rule of two presses of the same button on the same window, at points of the screen:
// the second makes a double click of the first when it came within the double-click time and distance
// of it. The times are the input's own time stamps (InputTime), never the clock when the program took
// the presses.
bool PressesMakeDoubleClick(TPoint firstAt, std::uint32_t firstTime, TPoint secondAt,
                            std::uint32_t secondTime);
// Queues a message (posted or input) and wakes the loop.
void Enqueue(TQueuedMessage message);
// The layer's event filter reports the application's activation from the toolkit.
void ApplicationActivated(bool active);
// Replays the toolkit event of the message being dispatched, as the default processing of input.
void ReplayNative(TWindowRecord* record, TMessage& message);
// Cursor position and key state updates from the toolkit.
void UpdateModifierKeys(bool shift, bool control, bool alt);
// Moves the focus (WM_KILLFOCUS, WM_SETFOCUS); with toToolkit the toolkit's focus follows.
void ChangeFocus(HWND handle, bool toToolkit, TFocusArrival arrival = TFocusArrival::Chosen);
// The top-level window (and the windows inside it) shows the keyboard focus from now on.
void ShowKeyboardCues(HWND root);
// The toolkit draws the focus frame of its control with the focus when the control's top-level window
// shows the keyboard cues (the toolkit forgets that whenever its focus moves).
void ApplyKeyboardCues(QWidget* focused);
// Puts an MDI child into the state its record says (maximised without a frame of its own, minimised,
// or normal at its normal bounds).
void ApplyMDIState(TWindowRecord* record);
// The window's bounds were changed by the window manager or the MDI area.
void BoundsChangedOutside(TWindowRecord* record, const TRect& bounds);
// The same with the insets of a frame outside the window (a form's in the window manager's frame): a
// client area of another size within the same bounds is a change of size too.
void BoundsChangedOutside(TWindowRecord* record, const TRect& bounds, const TRect& insets);
// Once the layer has placed the window itself or made it: a geometry the window system gave it
// meanwhile (the window manager maximized it) becomes the window's bounds, as if it came now.
void TakeUpMissedGeometry(HWND handle);
// The toolkit placed the client of an MDI child anew inside the child's frame (it lays the client out
// after the frame's own resize event): the insets, the picture and the client's size follow.
void ClientPlacedOutside(TWindowRecord* record);
// The mouse left every window of the program.
void MouseLeftAll();
// Wakes a loop that waits for the toolkit's events (a message was queued).
void WakeLoop();
// Makes the loop wake when the next timer is due in delay ms.
void ArmTimer(std::uint32_t delay);
// Deletes the widgets disposed of during a toolkit delivery.
void FlushZombies();
// The cursor shown everywhere (Screen->Cursor); 0 for none.
void SetScreenCursor(HCURSOR cursor);

}  // namespace winlayer
