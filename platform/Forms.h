// Forms, the application object and the screen object.
//
// A form is built in code: its constructor makes its components (everything the constructor does
// counts as the form's loading phase), then AfterConstruction ends the loading phase (Loaded on the
// form and every component it owns, in order) and raises OnCreate. CreateForm and
// Application->CreateForm do both steps; a form made with new is finished by AfterConstruction, or
// at the latest when it is first shown.
//
//   class TAboutForm : public TForm {
//    public:
//     explicit TAboutForm(TComponent* owner) : TForm(owner) {
//       SetCaption("About");
//       SetClientSize(300, 120);
//       OkButton = new TButton(this);
//       OkButton->SetParent(this);
//       OkButton->SetModalResult(mrOk);
//       OnCreate = [this](TObject*) { ... };
//     }
//     TButton* OkButton;
//   };
//   auto* about = CreateForm<TAboutForm>(Application);
//   if (about->ShowModal() == mrOk) ...
//   about->Free();
//
// Activation: a form becomes active when shown (unless it is an MDI child, which the frame activates)
// and when the user or the program activates its window. OnActivate runs when a form becomes active,
// except when it only gets the activation back from a form shown modally over it (a message box,
// another dialog): so it runs once per showing of a modal dialog.
//
// Modal forms run the layer's own nested message loop until ModalResult is set; the loop goes on
// while the form is hidden and shown again. Exceptions from handlers are shown by the application's
// exception handler and the loop goes on.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/WinApi.h"

class TApplicationEvents;
class THintWindow;

using TBorderIcons = std::uint8_t;
constexpr TBorderIcons biSystemMenu = 1;
constexpr TBorderIcons biMinimize = 2;
constexpr TBorderIcons biMaximize = 4;
constexpr TBorderIcons biHelp = 8;

enum TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

enum TPosition : std::uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };

enum TTileMode : std::uint8_t { tbHorizontal, tbVertical };

using TModalResult = int;

using TFormState = std::uint8_t;
constexpr TFormState fsCreating = 1;
constexpr TFormState fsVisible = 2;
constexpr TFormState fsShowing = 4;
constexpr TFormState fsModal = 8;
constexpr TFormState fsActivated = 16;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
// A key that the form or its action lists may take as a shortcut; handled stops it.
using TShortCutEvent = std::function<void(std::uint16_t key, TShiftState shift, bool& handled)>;

// An operation that is not allowed in the current state (a visible form made modal...).
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// ---------------------------------------------------------------------------------------------
// TCustomForm

class TCustomForm : public TCustomControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Ends the loading phase and raises OnCreate (once).
  void AfterConstruction();

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  TFormState FormState() const { return FFormState; }

  // The control that has, or gets when the form is activated, the keyboard focus.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // Whether this is the active form.
  bool Active() const { return FActive; }

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  void SetVisible(bool value) override;
  // Shows the form and brings it to the front (activating it, unless it is an MDI child).
  void Show();
  // Shows the form modally and runs the layer's message loop until ModalResult is not mrNone (or
  // the application ends meanwhile); returns it. A form shown once the application's loop has ended
  // (a message of the program's end) runs until it is answered. EInvalidOperation when the form is
  // visible or disabled.
  virtual TModalResult ShowModal();
  // Asks whether the form may close (OnCloseQuery; an MDI frame asks its children first) and closes
  // it as OnClose decides: hidden (the default), freed (caFree, through Release), minimised, or
  // left open. A modal form ends its loop with mrCancel. Closing the main form ends the application.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the handler running now has returned (CM_RELEASE is posted).
  void Release();
  void SetFocus() override;
  void BringToFront();
  // Gives the focus to the control (the form's active control when the form is not active).
  void FocusControl(TWinControl* control);
  // The form was told that control got the focus: CM_EXIT/OnExit and CM_ENTER/OnEnter along the
  // changed part of the parent chain, Screen's active control.
  void SetFocusedControl(TWinControl* control);
  void DefocusControl(TWinControl* control, bool removing);

  // Runs the update handlers of the actions of the form's action lists.
  void UpdateActions();
  // Whether a key is a shortcut of the form: OnShortCut, then the actions of its action lists.
  virtual bool IsShortCut(std::uint16_t key, TShiftState shift);

  TCanvas& Canvas() { return TCustomControl::Canvas(); }

  // ---- MDI frames ----

  // The MDI children, the most recently activated first.
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int index) const;
  TCustomForm* ActiveMDIChild() const;
  // The window that holds the MDI children (class "MDICLIENT"); 0 for other forms.
  HWND ClientHandle() const { return FClientHandle; }
  TTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TTileMode value) { FTileMode = value; }
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnPaint;
  TShortCutEvent OnShortCut;

  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  TRect ClientRect() const override;
  void UpdateShowing() override;
  // OnDestroy runs here, while the form is whole; then its window goes.
  void BeforeDestruction() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWindowHandle(const TCreateParams& params) override;
  void DestroyWindowHandle() override;
  void WindowCreated() override;
  void Paint() override;
  void Loaded() override;
  void AlignControls(TControl* control, TRect& rect) override;

  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoClose(TCloseAction& action);

 private:
  friend class TFormsAccess;
  friend class TApplication;

  void WMActivate(TMessage& message);
  void WMMDIActivate(TMessage& message);
  void CMDialogKey(TMessage& message);
  void ArrowToNeighbour(bool forward, TMessage& message);
  void CMDialogChar(TMessage& message);
  void PlaceAtFirstShow();
  void SetActive(bool active);
  void UpdateMDICaption();
  void CloseModal();
  void ShowWindowMaximizedAgain(HWND child);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FKeyPreview = false;
  TFormState FFormState = fsCreating;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  bool FActive = false;
  // Set when OnActivate ran for the current showing; cleared when hidden or deactivated towards
  // another form that is not modal over this one.
  bool FActivatedThisShowing = false;
  TModalResult FModalResult = mrNone;
  bool FCreated = false;
  bool FDestroyed = false;
  bool FPlaced = false;
  HWND FClientHandle = 0;
  TTileMode FTileMode = tbHorizontal;
  // The form that was active when this one was shown modally.
  TGuardedPtr<TCustomForm> FModalOwner;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// Constructs a form and ends its loading phase (AfterConstruction).
template <class T, class... Args>
T* CreateForm(TComponent* owner, Args&&... args) {
  T* form = new T(owner, std::forward<Args>(args)...);
  form->AfterConstruction();
  return form;
}

// The form a control is on (nullptr when none).
TCustomForm* GetParentForm(const TControl* control);

// ---------------------------------------------------------------------------------------------
// Hint window

// The small window that shows a control's hint; it never takes the activation.
class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* owner);

  // The size the text needs, at most maxWidth wide (0: one line).
  virtual TRect CalcHintRect(int maxWidth, const std::string& hint);
  // Shows the text in a window of the screen rectangle.
  virtual void ActivateHint(const TRect& rect, const std::string& hint);
  void ReleaseHandle();

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Dispatch(TMessage& message) override;
};

// ---------------------------------------------------------------------------------------------
// TApplication

using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;
using THelpEvent = std::function<bool(std::uint16_t command, std::intptr_t data, bool& callHelp)>;
using TShowHintEvent = std::function<void(std::string& hintStr, bool& canShow, THintInfo& hintInfo)>;

// Help commands of HelpCommand.
enum : std::uint16_t { HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_CONTEXTPOPUP = 0x0008 };

// Message box flags of Application->MessageBox (its results are the mr... values).
enum : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_ABORTRETRYIGNORE = 0x02,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_RETRYCANCEL = 0x05,
  MB_ICONHAND = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The program: its forms (it owns them), the message loop with idle processing, hints, activation
// and the exception handler.
class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value);
  const std::string& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const std::string& value) { FHelpFile = value; }
  std::string ExeName() const;

  // The first form made by CreateForm; closing it ends the application.
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* form) { FMainForm = form; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool value) { FShowMainForm = value; }

  // Makes a form owned by the application, stores it in reference, finishes its construction; the
  // first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    AddCreatedForm(reference);
  }

  // Runs the message loop until the application ends (shows the main form first).
  void Run();
  // Ends the application: posts WM_QUIT.
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Dispatches every waiting message (no idle processing), then returns.
  void ProcessMessages();
  // Dispatches one message, or does the idle processing and waits when there is none.
  void HandleMessage();
  // Takes one message from the queue and dispatches it with the application's preprocessing
  // (OnMessage, hints, shortcuts and dialog keys of forms); false when the queue was empty.
  bool ProcessMessage(TMsg& msg);
  // The idle processing: OnIdle, action updates of the visible forms, the hint timer.
  void Idle();

  // The hidden window of the application.
  HWND Handle();
  bool Active() const;

  // Hands an exception caught where the layer dispatched to OnException, or shows it.
  void HandleException(TObject* sender);
  void HandleException(TObject* sender, const std::exception& error);
  // Shows the message of the exception in a message box.
  void ShowException(const std::exception& error);
  // A message box with the caption (the title when empty) and the MB_ flags; returns IDOK...
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

  // Help: OnHelp decides; true when help was shown.
  bool HelpContext(int context);
  bool HelpCommand(std::uint16_t command, std::intptr_t data);

  // The long hint of the control under the mouse, or what the program set; OnHint tells of changes.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int value) { FHintShortPause = value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor value) { FHintColor = value; }
  // Whether hints of actions show their shortcut.
  bool HintShortCuts() const { return FHintShortCuts; }
  void SetHintShortCuts(bool value) { FHintShortCuts = value; }
  void CancelHint();
  void HideHint();
  // Shows the hint of the control under the screen point at once.
  void ActivateHint(TPoint cursorPos);
  THintWindow* HintWindow() const { return FHintWindow.Get(); }
  std::function<THintWindow*(TComponent* owner)> HintWindowClass;

  void Minimize();
  void Restore();
  void BringToFront();

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TMessageEvent OnMessage;
  THelpEvent OnHelp;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;

  // The control under the mouse changed or a mouse message arrived: hint and status bookkeeping
  // (the layer calls it after each mouse message).
  void HintMouseMessage(TControl* control, const TMessage& message);
  // What the message loop does with a message before dispatching it: OnMessage, hints, the
  // shortcuts of the form and its dialog keys (Tab, Enter, Esc). True when the message was used.
  bool PreProcessMessage(TMsg& msg);
  // Back to the state of a new application (tests).
  void ResetForTests();

 private:
  friend class TApplicationEvents;
  friend class TFormsAccess;

  void AddCreatedForm(TCustomForm* form);
  void DoActivate(bool active);
  void HintTimerExpired();
  void StartHintTimer(int delay, int kind);
  void StopHintTimer();

  std::string FTitle;
  std::string FHelpFile;
  TCustomForm* FMainForm = nullptr;
  bool FShowMainForm = true;
  bool FTerminated = false;
  bool FRunning = false;
  HWND FHandle = 0;
  std::string FHint;
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  TColor FHintColor = clInfoBk;
  bool FHintShortCuts = true;
  TGuardedPtr<THintWindow> FHintWindow;
  TGuardedPtr<TControl> FMouseControl;
  TGuardedPtr<TControl> FHintControl;
  TRect FHintCursorRect;
  bool FHintActive = false;
  UINT_PTR FHintTimer = 0;
  int FHintTimerKind = 0;
  bool FIdleDone = true;
  std::vector<TApplicationEvents*> FEvents;
};

// Events of the application offered as a component, so that several forms can each listen: every
// instance gets every event after the application's own handler.
class TApplicationEvents : public TComponent {
 public:
  explicit TApplicationEvents(TComponent* owner);
  ~TApplicationEvents() override;

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TMessageEvent OnMessage;
  THelpEvent OnHelp;
  TShowHintEvent OnShowHint;
};

// ---------------------------------------------------------------------------------------------
// TScreen

// The screen as the program sees it: its forms, the active form and control, cursors and sizes.
class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* owner);
  ~TScreen() override;

  // Every form that exists, the most recently activated first.
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int index) const;
  int CustomFormCount() const { return FormCount(); }
  TCustomForm* CustomForms(int index) const { return Forms(index); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TCustomForm* ActiveCustomForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }

  // The cursor shown everywhere while not crDefault (crHourGlass during long work).
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  // The cursor of a number: the standard ones and the ones the program registered.
  HCURSOR Cursors(TCursor index) const;
  void SetCursors(TCursor index, HCURSOR cursor);

  int PixelsPerInch() const { return 96; }
  int Width() const;
  int Height() const;
  TRect DesktopRect() const;
  TRect WorkAreaRect() const;
  int WorkAreaLeft() const { return WorkAreaRect().Left; }
  int WorkAreaTop() const { return WorkAreaRect().Top; }
  int WorkAreaWidth() const { return WorkAreaRect().Width(); }
  int WorkAreaHeight() const { return WorkAreaRect().Height(); }
  int MonitorCount() const { return 1; }

  TFont& HintFont() { return FHintFont; }
  TFont& MenuFont() { return FMenuFont; }
  TFont& IconFont() { return FIconFont; }
  // The names of the installed font families, sorted.
  TStrings& Fonts();

  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

 private:
  friend class TCustomForm;
  friend class TFormsAccess;

  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  void MoveFormToFront(TCustomForm* form);
  void SetActiveForm(TCustomForm* form);
  void SetActiveControl(TWinControl* control);

  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  std::vector<std::pair<TCursor, HCURSOR>> FCursors;
  TFont FHintFont;
  TFont FMenuFont;
  TFont FIconFont;
  std::unique_ptr<TStringList> FFonts;
};

// The one application and screen object of the program (they live until the process ends).
extern TApplication* Application;
extern TScreen* Screen;

// Frees every form the application owns and resets the application's state (tests, program end).
void DoneApplication();

// The client width a form needs for the title bar a window manager draws to show its whole caption:
// the caption in the title font, centred between the window's icon and the three buttons a window
// manager may put on the bar (minimise, maximise, close), a caption button wide each, with the frame's
// edge on either side, less the form's frame.
int CaptionNeededClientWidth(TCustomForm& form);
