// Forms, the application object and the screen object.
#include "platform/Forms.h"

#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ActnList.h"
#include "platform/Restore.h"
#include "platform/TextDraw.h"
#include "platform/Theme.h"
#include "platform/WindowImpl.h"

// The application object exists from static initialisation onwards; the code in this file tests
// Application and Screen for null before each use.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

// The layer's hooks into forms.
class TFormsAccess {
 public:
  // Refreshes the main form's MDI caption, so the name of a maximised child joins the frame's
  // title or leaves it.
  static void ChildMaximizedChanged(TCustomForm* child) {
    if (Application && Application->MainForm()) Application->MainForm()->UpdateMDICaption();
    (void)child;
  }
};

namespace {

// ---------------------------------------------------------------------------------------------
// MDI clients

struct TMDIClient {
  // The MDI form whose client window this is; the WM_MDINEXT, cascade, tile and arrange messages
  // are passed on to it.
  TCustomForm* Frame = nullptr;
  // The toolkit widget that hosts the children as sub-windows; ShowActiveChild keeps its active
  // sub-window in step with Active.
  QMdiArea* Area = nullptr;
  // MDIActivateIn moves each newly active child to the front, and Next moves the active one to the
  // back. ActivateNextChild, Previous, Tile and MDIChildren all read positions in this vector.
  std::vector<HWND> Order;  // the children, the most recently activated first
  // 0 when no child is active.
  HWND Active = 0;
  // Set while MDIActivateIn runs, so activations that its messages or the area's signal set off
  // are ignored, not nested.
  bool Activating = false;
  // PlaceAtFirstShow multiplies this by the stagger step and sets it back to 0 when the next child
  // would stick out of the client area.
  int DefaultPlace = 0;  // the next default position of a new child
};

// Keyed by the client window's handle. WindowCreated adds an entry and DestroyWindowHandle erases
// it.
std::map<HWND, TMDIClient>& MDIClients() {
  static std::map<HWND, TMDIClient> clients;
  return clients;
}

// Returns a pointer into the map, or null. The pointer dies when its entry is erased, so callers
// fetch it again after calls that can destroy windows.
TMDIClient* MDIClientOf(HWND client) {
  auto& clients = MDIClients();
  const auto found = clients.find(client);
  return found == clients.end() ? nullptr : &found->second;
}

// Null when the handle has no control, or when its control is not a form.
TCustomForm* FormOf(HWND handle) {
  return dynamic_cast<TCustomForm*>(FindControl(handle));
}

// The MDI child form that holds the window, or null.
TCustomForm* MDIChildOf(HWND handle) {
  // Walks up through plain child windows until it reaches an MDI child. For example, an edit
  // inside a panel inside an MDI child yields that child's form. A top-level form, or a window
  // without a record, ends the walk with null.
  for (HWND w = handle; w; w = GetParent(w)) {
    const winlayer::TWindowRecord* r = winlayer::Record(w);
    if (!r || (r->Kind != winlayer::TWindowKind::Child && r->Kind != winlayer::TWindowKind::MDIChild)) break;
    if (r->Kind == winlayer::TWindowKind::MDIChild) return FormOf(w);
  }
  return nullptr;
}

// Declared ahead because ActivateNextChild needs it.
void MDIActivate(HWND client, HWND child);

// The child activated before the leaving one becomes active. A leaving child that holds the focus its
// activation took, unused since, gives it back to the window it took it from.
void ActivateNextChild(TMDIClient& mdi, HWND leaving) {
  // FocusTakenFrom is recorded by WMMDIActivate when activating this child pulled the focus in
  // from outside it.
  HWND back = 0;
  if (const winlayer::TWindowRecord* r = winlayer::Record(leaving)) {
    const HWND focus = GetFocus();
    // The focus goes back only while it still rests in the leaving child, that is, when nothing
    // has moved it since the activation.
    if (r->FocusTakenFrom && (focus == leaving || IsChild(leaving, focus))) back = r->FocusTakenFrom;
  }
  HWND next = 0;
  // Order holds the most recent first, so this picks the most recently activated visible child
  // other than the leaving one. It stays 0 when there is none, which leaves no child active.
  for (HWND h : mdi.Order) {
    if (h != leaving && IsWindowVisible(h)) {
      next = h;
      break;
    }
  }
  // With a client of 0, MDIActivate finds the client: from the child's parent, or for next == 0 by
  // scanning for a client that has an active child.
  MDIActivate(0, next);
  // The saved window must still be visible and enabled, lie in the active top-level window, and
  // lie in the same top-level window as the leaving child.
  if (back && IsWindowVisible(back) && IsWindowEnabled(back) && GetRootWindow(back) == GetActiveWindow() &&
      GetRootWindow(back) == GetRootWindow(leaving))
    ::SetFocus(back);
}

// The toolkit's MDI area shows the active child as its active sub-window, above the others.
void ShowActiveChild(TMDIClient& mdi) {
  // There is no record when Active is 0 or the child's window is already gone.
  winlayer::TWindowRecord* r = winlayer::Record(mdi.Active);
  if (!r) return;
  // The signal blocker keeps this change from raising subWindowActivated, whose handler would
  // otherwise call MDIActivateIn again.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(r->Frame.data()); sub && mdi.Area->activeSubWindow() != sub) {
    QSignalBlocker block(mdi.Area);
    mdi.Area->setActiveSubWindow(sub);
  }
  // The frame is raised even when it was already the active sub-window, so its stacking order
  // matches Active.
  if (r->Frame) r->Frame->raise();
}

// Makes child the active MDI child of its client (0: none): WM_NCACTIVATE and WM_MDIACTIVATE to the
// one that was active and to the new one, the toolkit's MDI area follows.
void MDIActivateIn(HWND clientHandle, HWND child) {
  TMDIClient* mdi = MDIClientOf(clientHandle);
  // Unknown clients are ignored, and so are calls that arrive while an activation of this client
  // is under way.
  if (!mdi || mdi->Activating) return;
  const HWND old = mdi->Active;
  // Activating the current child again sends no messages; it only repairs the focus.
  if (old == child) {
    // The active child activated again takes the focus when it lies elsewhere in the active frame.
    const HWND focus = GetFocus();
    if (child && GetActiveWindow() == GetRootWindow(child) && focus != child && !IsChild(child, focus))
      ::SetFocus(child);
    return;
  }
  mdi->Activating = true;
  // This is read before Active changes, because whether the old child was maximised decides below
  // whether the new one inherits that state.
  const bool oldMaximized = old && IsZoomed(old);
  mdi->Active = child;
  if (child) {
    // Erase, then insert at the front, so each child appears in Order once.
    std::erase(mdi->Order, child);
    mdi->Order.insert(mdi->Order.begin(), child);
    ShowActiveChild(*mdi);
  }
  // The old child may already be destroyed, for example when DestroyWindowHandle calls
  // ActivateNextChild.
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    // Both children get the same pair, WParam being the one deactivated and LParam the one
    // activated; WMMDIActivate compares each with its own handle.
    SendMessage(old, WM_MDIACTIVATE, static_cast<WPARAM>(old), child);
  }
  if (child && IsWindow(child)) {
    // A maximised child hands the maximised state to the one that takes its place.
    if (oldMaximized && !IsZoomed(child) && IsWindow(old)) {
      // The new child is maximised first, and the old one is then shown with SW_SHOWNOACTIVATE,
      // the same command RestoreIfZoomed uses to take children out of the maximised state.
      ShowWindow(child, SW_SHOWMAXIMIZED);
      ShowWindow(old, SW_SHOWNOACTIVATE);
    }
    SendMessage(child, WM_NCACTIVATE, 1, 0);
    SendMessage(child, WM_MDIACTIVATE, static_cast<WPARAM>(old), child);
    SendMessage(child, WM_CHILDACTIVATE);
  }
  // The guard is cleared before the caption update, so activations that the update sets off are
  // handled again.
  mdi->Activating = false;
  // The frame title follows the new active child, e.g. "Editor - [Doc2]" while Doc2 is maximised.
  if (mdi->Frame) TFormsAccess::ChildMaximizedChanged(nullptr);
}

void MDIActivate(HWND clientHandle, HWND child) {
  // A child's parent window is its MDI client.
  if (!clientHandle && child) clientHandle = GetParent(child);
  if (!clientHandle) {
    // When several clients qualify, the one that comes last in the map's key order wins.
    for (auto& [handle, mdi] : MDIClients())
      if (mdi.Active && (mdi.Active == child || !child)) clientHandle = handle;
  }
  MDIActivateIn(clientHandle, child);
}

// The window procedure of an MDI client.
void MDIClientProc(HWND handle, TMessage& message) {
  // Handles the WM_MDI* requests of one client window and passes all others to the layer's default
  // processing.
  TMDIClient* mdi = MDIClientOf(handle);
  winlayer::TWindowRecord* r = winlayer::Record(handle);
  if (!mdi || !r) return;
  switch (message.Msg) {
    case WM_MDIGETACTIVE:
      message.Result = mdi->Active;
      // LParam, when not 0, points to an int that receives 1 if the active child is maximised.
      if (message.LParam) *reinterpret_cast<int*>(message.LParam) = IsZoomed(mdi->Active) ? 1 : 0;
      return;
    case WM_MDIACTIVATE:
      // WParam is the child to activate.
      MDIActivateIn(handle, static_cast<HWND>(message.WParam));
      return;
    case WM_MDINEXT:
      if (mdi->Frame) {
        // A nonzero LParam means backwards.
        if (message.LParam)
          mdi->Frame->Previous();
        else
          mdi->Frame->Next();
      }
      return;
    case WM_MDICASCADE:
      if (mdi->Frame) mdi->Frame->Cascade();
      return;
    case WM_MDITILE:
      if (mdi->Frame) mdi->Frame->Tile();
      return;
    case WM_MDIICONARRANGE:
      if (mdi->Frame) mdi->Frame->ArrangeIcons();
      return;
    case WM_MDIMAXIMIZE:
      ShowWindow(static_cast<HWND>(message.WParam), SW_SHOWMAXIMIZED);
      return;
    case WM_MDIRESTORE:
      ShowWindow(static_cast<HWND>(message.WParam), SW_RESTORE);
      return;
    case WM_MDIDESTROY:
      // The child's whole form is freed, not only its window.
      if (TCustomForm* child = FormOf(static_cast<HWND>(message.WParam))) child->Free();
      return;
    case WM_ERASEBKGND:
      // Reports the background as erased without painting it; the area widget shows the workspace
      // colour set in WindowCreated.
      message.Result = 1;
      return;
    default:
      winlayer::DefaultProcessing(r, message);
      return;
  }
}

// The toolkit's MDI area, less its own keys: Ctrl+Tab in the toolkit's way only swaps the two most
// recent children. The keys of the multiple-document window are the layer's (MDIClientKey).
class TMDIArea : public QMdiArea {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Returning false does not filter key events, so they reach the focused widget inside the
    // sub-window. The area's own child switching is not run for them.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) return false;
    return QMdiArea::eventFilter(object, event);
  }
};

// The keys of the multiple-document window, taken before the focused control's own wherever the focus
// is inside the frame: Ctrl+F4 closes the active child, Ctrl+F6 and Ctrl+Tab (with Shift: backwards)
// move through the children in window order, Alt+- opens the active child's window menu. Each becomes
// the system command the active child is sent. True when the key was one of them.
bool MDIClientKey(HWND clientHandle, const TMsg& msg) {
  // Only key presses are looked at; key releases and characters pass on.
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  TMDIClient* mdi = MDIClientOf(clientHandle);
  // With no active child there is nothing to send a command to, and the key goes to the focused
  // control.
  if (!mdi || !mdi->Active || !IsWindow(mdi->Active)) return false;
  const HWND frame = GetParent(clientHandle);
  // The key must come from a window whose top-level window is this frame, and the frame must be
  // enabled. Keys typed into another top-level window therefore pass on.
  if (!msg.hwnd || GetRootWindow(msg.hwnd) != frame || !IsWindowEnabled(frame)) return false;
  // GetKeyState is negative while the key is down.
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  UINT command = 0;
  LPARAM parameter = 0;
  // Shift only chooses the direction, so Ctrl+Shift+F4 also closes the active child.
  if (ctrl && !alt) {
    if (msg.wParam == VK_F4) {
      command = SC_CLOSE;
    } else if (msg.wParam == VK_F6 || msg.wParam == VK_TAB) {
      command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
    }
  } else if (alt && !ctrl && !shift && (msg.wParam == VK_OEM_MINUS || msg.wParam == VK_SUBTRACT)) {
    command = SC_KEYMENU;
    // For SC_KEYMENU the parameter is the character of the key; '-' is the one for the child's
    // window menu.
    parameter = '-';
  }
  if (command == 0) return false;
  // The command goes to the active child, whatever child window holds the focus.
  SendMessage(mdi->Active, WM_SYSCOMMAND, command, parameter);
  return true;
}

// The forms of the program's windows that take input, for the modal loop.
std::vector<HWND> DisableTaskWindows(HWND except) {
  // Only visible and enabled forms are disabled, and only those are listed. Windows that were
  // disabled already are not re-enabled when the modal form ends.
  std::vector<HWND> disabled;
  for (HWND top : winlayer::TopLevelWindows()) {
    if (top == except) continue;
    winlayer::TWindowRecord* r = winlayer::Record(top);
    if (!r || r->Kind != winlayer::TWindowKind::Form || !r->Visible || !IsWindowEnabled(top)) continue;
    EnableWindow(top, false);
    disabled.push_back(top);
  }
  return disabled;
}

void EnableTaskWindows(const std::vector<HWND>& windows) {
  // Windows destroyed during the modal loop are skipped.
  for (HWND window : windows)
    if (IsWindow(window)) EnableWindow(window, true);
}

// The frame widths of MDI children (the toolkit draws their frame).
TRect MDIChildInsets() {
  // The toolkit must exist before a widget is built.
  winlayer::EnsureLayer();
  // A temporary sub-window is used only to ask the style for the frame width and the title bar
  // height. The result holds those insets, not a rectangle: frame on the left, right and bottom,
  // title at the top.
  QMdiSubWindow probe;
  const int frame = probe.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &probe);
  const int title = probe.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &probe);
  return TRect{frame, title, frame, frame};
}

}  // namespace

// Walks to the top of the parent chain, so a form embedded in another form's panel yields the
// outer form. When the topmost control is not a form the result is null.
TCustomForm* GetParentForm(const TControl* control) {
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

// ---------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* owner) : TCustomControl(owner) {
  // Forms hold child controls.
  SetControlStyle(ControlStyle() | csAcceptsControls);
  TControl::SetColor(clBtnFace);
  // The form starts hidden; it shows through SetVisible, Show or ShowModal once it is created.
  TControl::SetVisible(false);
  SetParentFont(false);
  // ParentFont is off and the font is set to the default TFontData, so the form starts with that
  // font, not one taken from a parent.
  Font().SetData(TFontData{});
  SetBounds(0, 0, 320, 240);
  // Loading lasts until AfterConstruction calls EndLoading. Until then SetVisible only records the
  // flag and SetActiveControl skips its CanFocus check.
  BeginLoading();
  if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // BeforeDestruction removes the form as well; a second removal finds nothing to erase.
  if (Screen) Screen->RemoveForm(this);
  // Clears the application's main form pointer so it does not point at the destroyed form.
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

void TCustomForm::AfterConstruction() {
  // Runs once, from AddCreatedForm, SetVisible or ShowModal, whichever calls first.
  if (FCreated) return;
  FCreated = true;
  EndLoading();
  // fsCreating is cleared before OnCreate, so a handler there can call Close without the "being
  // created" exception.
  FFormState &= static_cast<TFormState>(~fsCreating);
  DoCreate();
  // A form marked Visible while it loaded is shown now, after OnCreate.
  if (Visible() && !Showing()) UpdateShowing();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // Border settings are read by CreateParams, so an existing window is recreated to take them.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (value == FBorderIcons) return;
  FBorderIcons = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  FFormStyle = value;
  // An MDI child placed at its designed position is switched to default placement: staggered, and
  // three quarters of the client area in size.
  if (value == fsMDIChild && FPosition == poDesigned) FPosition = poDefault;
  if (HandleAllocated()) RecreateWnd();
}

TWindowState TCustomForm::WindowState() const {
  // Once the window exists, its real state wins over the stored one, because the user can minimise
  // or maximise it.
  if (HandleAllocated()) {
    const HWND handle = const_cast<TCustomForm*>(this)->Handle();
    if (IsIconic(handle)) return wsMinimized;
    if (IsZoomed(handle)) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState value) {
  // The value is stored even while hidden; UpdateShowing picks the show command from it.
  FWindowState = value;
  if (!HandleAllocated() || !Showing()) return;
  switch (value) {
    case wsNormal:
      ShowWindow(Handle(), SW_RESTORE);
      break;
    case wsMinimized:
      ShowWindow(Handle(), SW_MINIMIZE);
      break;
    case wsMaximized:
      ShowWindow(Handle(), SW_SHOWMAXIMIZED);
      break;
  }
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  // While the form loads its controls cannot take the focus yet; the form focuses them when shown.
  if (control && (control == this || GetParentForm(control) != this ||
                  (!(ComponentState() & csLoading) && !control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = control;
  // An active form focuses the control at once. Otherwise the layer is told to give it the focus
  // when the form's window is activated.
  if (control && FActive && HandleAllocated()) {
    control->SetFocus();
  } else if (control && control->HandleAllocated()) {
    // The focus goes there when the form is activated, in place of the one it had.
    winlayer::ChooseFocusAtActivation(control->Handle());
  }
}

void TCustomForm::SetVisible(bool value) {
  // While loading only the flag is stored; AfterConstruction shows the form later.
  if (ComponentState() & csLoading) {
    TControl::SetVisible(value);
    return;
  }
  if (value == Visible()) {
    // Showing a form that is already shown brings it to the front.
    if (value && Showing()) BringToFront();
    return;
  }
  // AfterConstruction runs first, so OnCreate comes before OnShow.
  if (value && !FCreated) AfterConstruction();
  TControl::SetVisible(value);
  UpdateShowing();
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  // Nothing happens before the window exists and is showing.
  if (!HandleAllocated() || !Showing()) return;
  if (FFormStyle == fsMDIChild) {
    // An MDI child is activated within its client instead of as a top-level window.
    MDIActivate(0, Handle());
    return;
  }
  // A form embedded in another control only changes its place among its siblings.
  if (Parent()) {
    TControl::BringToFront();
    return;
  }
  SetActiveWindow(Handle());
}

void TCustomForm::PlaceAtFirstShow() {
  // Placement happens at the first showing only; FPlaced is never cleared here.
  if (FPlaced) return;
  FPlaced = true;
  // Embedded forms keep their bounds.
  if (Parent()) return;
  int left = Left(), top = Top(), width = Width(), height = Height();
  TRect area = ScreenRect();
  // MDI children are placed in the client window's coordinates, inside the main form.
  if (FFormStyle == fsMDIChild && Application->MainForm() && Application->MainForm()->ClientHandle()) {
    TRect client;
    GetClientRect(Application->MainForm()->ClientHandle(), client);
    area = client;
  }
  const bool defaultPos = FPosition == poDefault || FPosition == poDefaultPosOnly;
  const bool defaultSize = FPosition == poDefault || FPosition == poDefaultSizeOnly;
  if (defaultSize) {
    // E.g. an 800 x 600 area gives a 600 x 450 form.
    width = area.Width() * 3 / 4;
    height = area.Height() * 3 / 4;
  }
  if (defaultPos) {
    // New windows are staggered by the height of a caption and a frame.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // All top-level forms share this counter; MDI children use the counter of their client.
    static int globalPlace = 0;
    int* place = &globalPlace;
    if (FFormStyle == fsMDIChild && Application->MainForm()) {
      if (TMDIClient* mdi = MDIClientOf(Application->MainForm()->ClientHandle())) place = &mdi->DefaultPlace;
    }
    int offset = *place * step;
    // E.g. area width 800, form width 600, counter 9: the offset 216 puts the right edge at 816,
    // so the form goes to the corner and the counter becomes 1.
    if (area.Left + offset + width > area.Right || area.Top + offset + height > area.Bottom) {
      *place = 0;
      offset = 0;
    }
    ++*place;
    left = area.Left + offset;
    top = area.Top + offset;
  }
  // The centring positions replace any default position computed above; the other positions keep
  // it.
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: {
      const TRect screen = ScreenRect();
      left = screen.Left + (screen.Width() - width) / 2;
      top = screen.Top + (screen.Height() - height) / 2;
      break;
    }
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // Owner centring needs an owner that is a form, and falls back to the main form. With
      // neither, or when the form is the main form itself, it centres on the screen.
      TCustomForm* center = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : nullptr;
      if (!center) center = Application->MainForm();
      if (center && center != this) {
        left = center->Left() + (center->Width() - width) / 2;
        top = center->Top() + (center->Height() - height) / 2;
      } else {
        const TRect screen = ScreenRect();
        left = screen.Left + (screen.Width() - width) / 2;
        top = screen.Top + (screen.Height() - height) / 2;
      }
      break;
    }
    default:
      break;
  }
  SetBounds(left, top, width, height);
}

void TCustomForm::UpdateShowing() {
  // Showing needs Visible, a showing parent (or no parent) and a completed AfterConstruction.
  const bool showing = Visible() && (Parent() ? Parent()->Showing() : true) && FCreated;
  if (showing == Showing()) {
    // The state is unchanged, but the base class still brings the children's showing state up to
    // date.
    TWinControl::UpdateShowing();
    return;
  }
  // OnShow and OnHide handlers may free the form, so each step below checks the guard.
  TGuardedPtr<TCustomForm> self(this);
  if (showing) {
    // The window exists before OnShow, so handlers can use it.
    HandleNeeded();
    DoShow();
    if (!self) return;
    // Placement follows OnShow, so a size set there feeds the default-size and centring
    // arithmetic.
    PlaceAtFirstShow();
    // The flag is set before the children update, so each child sees a showing parent.
    SetShowingFlag(true);
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* win = dynamic_cast<TWinControl*>(Controls(i))) win->UpdateShowing();
    if (!self || !HandleAllocated()) return;
    int command = SW_SHOWNORMAL;
    if (FWindowState == wsMaximized) command = SW_SHOWMAXIMIZED;
    if (FWindowState == wsMinimized) command = SW_SHOWMINIMIZED;
    // Embedded forms are shown without activation.
    if (Parent()) command = SW_SHOWNA;
    if (FFormStyle == fsMDIChild) {
      // A normal MDI child is shown without activation, because MDIActivate activates it next; the
      // maximised and minimised commands pass unchanged.
      ShowWindow(Handle(), command == SW_SHOWNORMAL ? SW_SHOWNA : command);
      if (self && HandleAllocated()) MDIActivate(GetParent(Handle()), Handle());
    } else {
      ShowWindow(Handle(), command);
    }
    // If showing made this window the active one while FActive stayed false, the form is marked
    // active here, so OnActivate still runs.
    if (self && !FActive && GetActiveWindow() == Handle() && !Parent()) SetActive(true);
    // When nothing was chosen and the form's top-level window is active, the first control that
    // takes the focus gets it, unless some control took the focus meanwhile.
    if (self && FActiveControl == nullptr && GetActiveWindow() == GetRootWindow(Handle())) {
      // Nothing focused yet: the first control that takes the focus.
      if (TWinControl* first = FindNextControl(nullptr, true, true, false)) {
        if (!FFocusedControl) first->SetFocus();
      }
    }
    return;
  }
  // OnHide runs while the window is still visible.
  DoHide();
  if (!self) return;
  // The next showing raises OnActivate again.
  FActivatedThisShowing = false;
  if (HandleAllocated()) {
    const HWND handle = Handle();
    if (FFormStyle == fsMDIChild) {
      // Hiding the active child hands activation to the most recently activated other child before
      // the window goes.
      if (TMDIClient* mdi = MDIClientOf(GetParent(handle)); mdi && mdi->Active == handle)
        ActivateNextChild(*mdi, handle);
    }
    ShowWindow(handle, SW_HIDE);
  }
  if (!self) return;
  SetShowingFlag(false);
  // SetActive(false) only clears the flag; OnDeactivate is raised from WMActivate.
  if (FActive) SetActive(false);
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* win = dynamic_cast<TWinControl*>(Controls(i))) win->UpdateShowing();
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // The class style lets the window receive double clicks.
  params.WindowClassStyle = CS_DBLCLKS;
  if (Parent()) {
    // An embedded form is a plain child window, whatever its border settings.
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    params.ExStyle = 0;
    return;
  }
  std::uint32_t style = WS_CLIPCHILDREN;
  std::uint32_t ex = 0;
  switch (FBorderStyle) {
    case bsNone:
      style |= WS_POPUP;
      break;
    case bsSingle:
      style |= WS_CAPTION;
      break;
    case bsSizeable:
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      style |= WS_POPUP | WS_CAPTION;
      ex |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      style |= WS_CAPTION;
      ex |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      style |= WS_CAPTION | WS_THICKFRAME;
      ex |= WS_EX_TOOLWINDOW;
      break;
  }
  // Only a captioned form gets a system menu. Dialogs and tool windows get neither minimise nor
  // maximise buttons.
  if (FBorderStyle != bsNone && (FBorderIcons & biSystemMenu)) {
    style |= WS_SYSMENU;
    const bool small =
        FBorderStyle == bsDialog || FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin;
    if (!small && (FBorderIcons & biMinimize)) style |= WS_MINIMIZEBOX;
    if (!small && (FBorderIcons & biMaximize)) style |= WS_MAXIMIZEBOX;
  }
  if (FBorderIcons & biHelp) ex |= WS_EX_CONTEXTHELP;
  if (FFormStyle == fsStayOnTop) ex |= WS_EX_TOPMOST;
  // A form that docks draws its own frame, so that its caption can drag it into a dock site.
  params.DrawnFrame = DragKind() == dkDock && FFormStyle != fsMDIChild;
  if (FFormStyle == fsMDIChild) {
    // An MDI child's style replaces all the border settings. The extended bits set above still
    // apply.
    style = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPSIBLINGS |
            WS_CLIPCHILDREN;
    ex |= WS_EX_MDICHILD;
    // CreateWindowHandle sets the parent to the frame's client window.
    params.WndParent = 0;
  } else {
    // Forms are owned by the main form, so they stay above it.
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    // Forms created before the main form has a window get no owner, and so does the main form
    // itself.
    params.WndParent = main && main != this && main->HandleAllocated() ? main->Handle() : 0;
  }
  params.Style = style;
  params.ExStyle = ex;
}

TRect TCustomForm::ClientRect() const {
  // Before an MDI child has its window, the client size is found from the toolkit's frame. E.g.
  // 400 x 300 with frame 4 and title 22 gives 392 x 274, never below 0.
  if (!HandleAllocated() && FFormStyle == fsMDIChild && !Parent()) {
    const TRect in = MDIChildInsets();
    return TRect{0, 0, std::max(Width() - in.Left - in.Right, 0), std::max(Height() - in.Top - in.Bottom, 0)};
  }
  return TCustomControl::ClientRect();
}

void TCustomForm::CreateWindowHandle(const TCreateParams& params) {
  // Makes sure the application's hidden window exists before any form window.
  if (Application) Application->Handle();
  if (Parent()) {
    winlayer::CreateWindowRecord(this, params, winlayer::TWindowKind::Child);
    return;
  }
  if (FFormStyle == fsMDIChild) {
    TCustomForm* frame = Application ? Application->MainForm() : nullptr;
    // An MDI child needs a main form whose style is fsMDIForm, and throws otherwise.
    if (!frame || frame->FormStyle() != fsMDIForm)
      throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    // The main form's window, and so its client window, must exist first.
    frame->HandleNeeded();
    TCreateParams child = params;
    child.WndParent = frame->ClientHandle();
    winlayer::CreateWindowRecord(this, child, winlayer::TWindowKind::MDIChild);
    // A new child goes to the back of Order; activating it moves it to the front.
    if (TMDIClient* mdi = MDIClientOf(child.WndParent)) mdi->Order.push_back(Handle());
    return;
  }
  winlayer::CreateWindowRecord(this, params, winlayer::TWindowKind::Form);
}

void TCustomForm::WindowCreated() {
  TCustomControl::WindowCreated();
  // Only a top-level MDI form gets a client window.
  if (FFormStyle != fsMDIForm || Parent()) return;
  auto* area = new TMDIArea;
  // History order makes the area's own order match Order's.
  area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  // The layer hands the maximised state from child to child itself.
  area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  // The client never scrolls; its children are kept inside it by the arranging methods.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFrameShape(QFrame::NoFrame);
  const TColor workspace = ColorToRGB(clAppWorkSpace);
  // TColor keeps red in the low byte, then green, then blue, as the shifts show.
  area->setBackground(QColor(workspace & 0xFF, (workspace >> 8) & 0xFF, (workspace >> 16) & 0xFF));
  HWND client = 0;
  client = winlayer::CreateInternalWindow(
      "MDICLIENT", Handle(), [&client](TMessage& message) { MDIClientProc(client, message); }, area);
  // The procedure needs the handle it got; it is set again now that it is known.
  if (winlayer::TWindowRecord* r = winlayer::Record(client)) {
    // The procedure is rebuilt to hold the handle by value, so it does not depend on this
    // function's local variable.
    const HWND handle = client;
    r->Proc = [handle](TMessage& message) { MDIClientProc(handle, message); };
    // The client is marked visible and its host widget is shown at once.
    r->Visible = true;
    r->Host->show();
  }
  FClientHandle = client;
  // operator[] creates the entry for the new client.
  TMDIClient& mdi = MDIClients()[client];
  mdi.Frame = this;
  mdi.Area = area;
  // The area activates a sub-window as the toolkit's focus enters it (a click on its frame or into it, or
  // the layer giving the focus to a control inside) and the layer follows. The toolkit gives no focus of
  // its own choice to a document as it activates the frame's window (the layer's filter sees to that), so
  // that activating the frame from a floating panel keeps the active document.
  QObject::connect(area, &QMdiArea::subWindowActivated, [client](QMdiSubWindow* sub) {
    // Activations made by MDIActivateIn itself, and a null sub-window (none active), are ignored.
    TMDIClient* state = MDIClientOf(client);
    if (!state || state->Activating || !sub) return;
    winlayer::TWindowRecord* r = winlayer::RecordOfObject(sub);
    // The sub-window is already the active child, so there is nothing to do.
    if (!r || r->Handle == state->Active) return;
    const HWND child = r->Handle;
    winlayer::RunFromToolkit(state->Frame, [client, child] {
      // The handle is checked with IsWindow before activating, so a child destroyed meanwhile is
      // skipped.
      if (IsWindow(child)) MDIActivateIn(client, child);
    });
  });
  // Realigning makes AlignControls move the client window into the room the aligned controls
  // leave.
  Realign();
}

void TCustomForm::DestroyWindowHandle() {
  // Saved, because FClientHandle is cleared before the base class destroys the form's own window.
  const HWND client = FClientHandle;
  if (client) {
    // The children go with the client window; their forms stay and make new windows on demand.
    MDIClients().erase(client);
    FClientHandle = 0;
  }
  if (FFormStyle == fsMDIChild && HandleAllocated()) {
    const HWND handle = Handle();
    const HWND client = GetParent(handle);
    if (TMDIClient* mdi = MDIClientOf(client)) {
      // The child activated before this one takes over, while this one can still be told.
      if (mdi->Active == handle) ActivateNextChild(*mdi, handle);
      // Fetched again, because the messages sent by ActivateNextChild can run handlers that change
      // the map.
      if ((mdi = MDIClientOf(client))) std::erase(mdi->Order, handle);
    }
  }
  TCustomControl::DestroyWindowHandle();
  // The client window record goes after the frame's own window.
  if (client) winlayer::DestroyWindowRecord(client);
  // The frame title drops this child's name if it was maximised.
  if (FFormStyle == fsMDIChild) TFormsAccess::ChildMaximizedChanged(this);
}

void TCustomForm::AlignControls(TControl* control, TRect& rect) {
  // The base class places the aligned controls and shrinks rect to the space they leave.
  TCustomControl::AlignControls(control, rect);
  // The MDI client takes what the aligned controls leave.
  if (FClientHandle) {
    MoveWindow(FClientHandle, rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0),
               true);
    if (TMDIClient* mdi = MDIClientOf(FClientHandle)) {
      // Maximised children are stretched to the new client size.
      for (HWND child : mdi->Order)
        if (IsZoomed(child)) ShowWindowMaximizedAgain(child);
    }
  }
}

void TCustomForm::ShowWindowMaximizedAgain(HWND child) {
  TRect client;
  GetClientRect(FClientHandle, client);
  // A maximised child fills the client from its corner, keeping its place in the stacking order
  // and without activation.
  SetWindowPos(child, 0, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::Loaded() {
  TCustomControl::Loaded();
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCustomForm::BeforeDestruction() {
  // The form counts as being destroyed before OnDestroy runs.
  TComponent::BeforeDestruction();
  // FDestroyed makes OnDestroy run once, even when this method runs twice.
  if (!FDestroyed) {
    FDestroyed = true;
    DoDestroy();
  }
  if (Screen) Screen->RemoveForm(this);
  TCustomControl::BeforeDestruction();
}

bool TCustomForm::CloseQuery() {
  // Each MDI child is asked first; the first refusal stops the query before the frame's own
  // OnCloseQuery.
  if (FFormStyle == fsMDIForm) {
    for (int i = 0; i < MDIChildCount(); ++i)
      if (!MDIChildren(i)->CloseQuery()) return false;
  }
  bool canClose = true;
  // With no handler the form may close.
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (FFormState & fsCreating) throw EInvalidOperation("Cannot close a form while it is being created");
  // A modal form only sets its result here; the loop in ShowModal then calls CloseModal.
  if (FFormState & fsModal) {
    FModalResult = mrCancel;
    return;
  }
  TGuardedPtr<TCustomForm> self(this);
  // OnCloseQuery may free the form.
  if (!CloseQuery() || !self) return;
  TCloseAction action = caHide;
  // An MDI child closes to a minimised window when it has a minimise icon and does nothing
  // otherwise; OnClose may change either.
  if (FFormStyle == fsMDIChild) action = (FBorderIcons & biMinimize) ? caMinimize : caNone;
  DoClose(action);
  if (!self || action == caNone) return;
  // Closing the main form ends the application for every action except caNone.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TCustomForm::Release() {
  // Posting lets the current handler return before Dispatch frees the form on CM_RELEASE.
  PostMessage(Handle(), CM_RELEASE);
}

void TCustomForm::CloseModal() {
  // A refusal from CloseQuery, or caNone from OnClose, resets ModalResult to mrNone so the modal
  // loop goes on. E.g. OnCloseQuery setting false leaves the action at caNone.
  TGuardedPtr<TCustomForm> self(this);
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    if (self) DoClose(action);
  }
  if (!self) return;
  switch (action) {
    case caNone:
      FModalResult = mrNone;
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

TModalResult TCustomForm::ShowModal() {
  // Throws for a visible or disabled form, one already modal, or an MDI child.
  if (Visible() || !Enabled() || (FFormState & fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  if (!FCreated) AfterConstruction();
  // Modes such as a mouse capture are ended before the modal form takes over.
  winlayer::CancelModeForModal();
  TGuardedPtr<TCustomForm> self(this);
  // Remembered so this window is activated again when the modal form ends.
  const HWND activeBefore = GetActiveWindow();
  TCustomForm* owner = FormOf(activeBefore);
  if (owner && owner->ActiveMDIChild()) owner = owner->ActiveMDIChild();
  // WMActivate reads FModalOwner, so the owner gets no OnDeactivate when its own modal form takes
  // the activation.
  FModalOwner = FormOf(activeBefore);
  FFormState |= fsModal;
  FModalResult = mrNone;
  // The form's window must exist so DisableTaskWindows can leave it enabled.
  HandleNeeded();
  const std::vector<HWND> disabled = DisableTaskWindows(Handle());
  // Runs both on a normal end and on an exception: it re-enables the windows, clears the modal
  // state, hides the form and reactivates the earlier window.
  auto finish = [&] {
    EnableTaskWindows(disabled);
    if (self) {
      FFormState &= static_cast<TFormState>(~fsModal);
      if (Visible()) Hide();
      FModalOwner = nullptr;
    }
    if (activeBefore && IsWindowVisible(activeBefore) && IsWindowEnabled(activeBefore))
      SetActiveWindow(activeBefore);
  };
  TModalResult result = mrNone;
  // If the application was already ending when the modal form started, only the result or the
  // form's destruction ends the loop.
  const bool endedBefore = Application->Terminated();
  try {
    Show();
    if (self && winlayer::ModalStartHook()) winlayer::ModalStartHook()(this);
    // The loop ends when the form is freed, when CloseModal keeps a result, or when the
    // application ends during the loop.
    while (self) {
      if (FModalResult != mrNone) {
        CloseModal();
        if (!self || FModalResult != mrNone) break;
      }
      if (Application->Terminated() && !endedBefore) break;
      Application->HandleMessage();
    }
    // A freed form yields mrNone.
    if (self) result = FModalResult;
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return result;
}

void TCustomForm::SetFocus() {
  // Throws for a hidden or disabled form; without a window nothing else happens.
  if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (HandleAllocated()) ::SetFocus(Handle());
}

void TCustomForm::FocusControl(TWinControl* control) {
  const bool wasActive = FActive;
  TGuardedPtr<TWinControl> guard(control);
  FActiveControl = control;
  if (!control) return;
  // When neither the form nor its top-level window is active, the control is chosen for the next
  // activation. An MDI child instead goes on to set the focus now.
  if (!wasActive && GetActiveWindow() != (HandleAllocated() ? GetRootWindow(Handle()) : 0)) {
    // The focus goes there when the form is activated, in place of the one it had.
    if (FFormStyle != fsMDIChild) {
      if (control->HandleAllocated()) winlayer::ChooseFocusAtActivation(control->Handle());
      return;
    }
  }
  // The focus is set when the control's window is visible, or when the control is showing.
  if (guard && control->HandleAllocated() && IsWindowVisible(control->Handle())) {
    ::SetFocus(control->Handle());
  } else if (guard && control->Showing()) {
    ::SetFocus(control->Handle());
  }
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
  // Re-focusing the same control still keeps ActiveControl and the screen's active control in
  // step.
  if (control == FFocusedControl) {
    if (control != this) FActiveControl = control;
    if (Screen) Screen->SetActiveControl(control);
    return;
  }
  TGuardedPtr<TCustomForm> self(this);
  TGuardedPtr<TWinControl> target(control);
  TWinControl* old = FFocusedControl;
  FFocusedControl = control;
  // The form itself never becomes its own ActiveControl.
  if (control && control != this) FActiveControl = control;
  // Exit the controls the focus leaves, up to the one both share; enter the new ones downwards.
  std::vector<TWinControl*> oldChain;
  // The chains run upwards, e.g. edit, panel, form.
  for (TWinControl* c = old; c; c = c->Parent()) oldChain.push_back(c);
  std::vector<TWinControl*> newChain;
  for (TWinControl* c = control; c; c = c->Parent()) newChain.push_back(c);
  // E.g. moving from edit A on panel P to edit B, both on form F: oldChain is A,P,F and newChain
  // B,F; A and P get CM_EXIT and OnExit, and the walk stops at F.
  for (TWinControl* c : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), c) != newChain.end()) break;
    TGuardedPtr<TWinControl> guard(c);
    c->Perform(CM_EXIT);
    if (guard) c->DoExit();
    // An exit handler that frees the form or the target, or moves the focus elsewhere, ends this
    // change.
    if (!self || !target || FFocusedControl != control) return;
  }
  std::vector<TWinControl*> entering;
  for (TWinControl* c : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), c) != oldChain.end()) break;
    entering.push_back(c);
  }
  // The outermost entered control gets CM_ENTER first, down to the newly focused one.
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    TWinControl* c = *it;
    TGuardedPtr<TWinControl> guard(c);
    c->Perform(CM_ENTER);
    if (guard) c->DoEnter();
    if (!self || !target || FFocusedControl != control) return;
  }
  if (Screen) Screen->SetActiveControl(control);
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  // When a control is removed, a focused control inside it passes FocusedControl to the removed
  // control's parent.
  if (removing && control->ContainsControl(FFocusedControl)) FFocusedControl = control->Parent();
  if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  // The screen's field is cleared directly, without raising OnActiveControlChange.
  if (Screen && control->ContainsControl(Screen->ActiveControl())) Screen->FActiveControl = nullptr;
}

void TCustomForm::SetActive(bool active) {
  FActive = active;
  if (!active) return;
  if (Screen) {
    TCustomForm* shown = this;
    // For an MDI frame, the screen's active form is its active child.
    if (FFormStyle == fsMDIForm && ActiveMDIChild()) shown = ActiveMDIChild();
    Screen->SetActiveForm(shown);
  }
  // OnActivate is raised once per showing, until a deactivation clears the flag.
  if (!FActivatedThisShowing) {
    FActivatedThisShowing = true;
    Activate();
  }
}

void TCustomForm::WMActivate(TMessage& message) {
  // WA_INACTIVE in the low word means deactivation.
  const bool active = LoWord(message.WParam) != WA_INACTIVE;
  TGuardedPtr<TCustomForm> self(this);
  if (active) {
    SetActive(true);
    if (!self) return;
    // The focus goes back to the window that had it when this form was deactivated (a modal form or
    // message box closed, another program gave the activation back), unless it lies in an MDI child
    // that is no longer the active one.
    TCustomForm* form = this;
    if (FFormStyle == fsMDIForm && ActiveMDIChild()) form = ActiveMDIChild();
    winlayer::TFocusArrival arrival = winlayer::TFocusArrival::Return;
    // The layer hands back the window that had the focus when this form lost the activation, and
    // how the focus should arrive there.
    if (const HWND before = winlayer::TakeFocusAtDeactivation(Handle(), arrival)) {
      TCustomForm* child = MDIChildOf(before);
      // That window gets the focus back unless it lies in an MDI child other than the active one;
      // otherwise the code below chooses again.
      if (!child || child == ActiveMDIChild()) {
        if (GetFocus() != before) winlayer::SetFocusBy(before, arrival);
        return;
      }
    }
    TWinControl* target = form->FActiveControl;
    // With no ActiveControl, the first control in tab order is the candidate.
    if (!target) target = form->FindNextControl(nullptr, true, true, false);
    const HWND focus = GetFocus();
    if (target && target->CanFocus()) {
      // The focus moves only when it lies outside this form.
      if (!focus || (!IsChild(Handle(), focus) && focus != Handle())) ::SetFocus(target->Handle());
    } else if (!focus || (!IsChild(Handle(), focus) && focus != Handle())) {
      ::SetFocus(form->Handle());
    }
    return;
  }
  FActive = false;
  // LParam is the window that takes the activation.
  TCustomForm* other = FormOf(static_cast<HWND>(message.LParam));
  const bool modalOverThis = other && other->FModalOwner.Get() == this;
  // OnDeactivate fires only when another form of the program takes the activation, not a modal
  // form this one owns, and only if OnActivate fired this showing.
  if (other && !modalOverThis && FActivatedThisShowing) {
    FActivatedThisShowing = false;
    Deactivate();
  }
}

void TCustomForm::WMMDIActivate(TMessage& message) {
  // WParam is the child deactivated and LParam the one activated.
  const HWND activated = static_cast<HWND>(message.LParam);
  DefaultHandler(message);
  if (!HandleAllocated()) return;
  if (activated == Handle()) {
    FActive = true;
    if (Screen) Screen->SetActiveForm(this);
    FActivatedThisShowing = true;
    Activate();
    TGuardedPtr<TCustomForm> self(this);
    if (!self) return;
    // The focus moves into the child only while the frame is active, so activating a child of a
    // background frame leaves the focus alone.
    if (TCustomForm* frame = Application->MainForm(); frame && frame->Active()) {
      TWinControl* target = FActiveControl ? FActiveControl : FindNextControl(nullptr, true, true, false);
      const HWND focus = GetFocus();
      if (!focus || (!IsChild(Handle(), focus) && focus != Handle())) {
        // Remembering where the focus came from lets ActivateNextChild give it back when this
        // child leaves.
        if (winlayer::TWindowRecord* r = winlayer::Record(Handle())) r->FocusTakenFrom = focus;
        if (target && target->CanFocus()) {
          ::SetFocus(target->Handle());
        } else {
          ::SetFocus(Handle());
        }
      }
    }
  } else if (static_cast<HWND>(message.WParam) == Handle()) {
    FActive = false;
    FActivatedThisShowing = false;
    Deactivate();
  }
  if (Application && Application->MainForm()) Application->MainForm()->UpdateMDICaption();
}

void TCustomForm::CMDialogKey(TMessage& message) {
  const auto key = static_cast<std::uint16_t>(message.WParam);
  if (key == VK_TAB) {
    if (GetKeyState(VK_CONTROL) < 0) {
      // In an MDI frame Ctrl+Tab moves to the next child.
      if (FFormStyle == fsMDIForm) {
        Next();
        message.Result = 1;
        return;
      }
      // Ctrl+Tab is for the controls (a page control turns its pages).
      Broadcast(message);
      return;
    }
    // Tab moves forward through the tab order and Shift+Tab backward, from ActiveControl or the
    // focused control.
    TWinControl* current = FActiveControl ? FActiveControl : FFocusedControl;
    SelectNext(current, GetKeyState(VK_SHIFT) >= 0, true);
    message.Result = 1;
    return;
  }
  // Other keys go to the controls first; an arrow key moves the focus only when no control claimed
  // it and Alt is up.
  Broadcast(message);
  if (message.Result == 0 && (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) &&
      GetKeyState(VK_MENU) >= 0)
    ArrowToNeighbour(key == VK_RIGHT || key == VK_DOWN, message);
}

void TCustomForm::ArrowToNeighbour(bool forward, TMessage& message) {
  // An arrow on a button, check box or radio button moves the focus to the next control of its parent,
  // round (a radio button's group); a radio button reached so is chosen.
  TWinControl* current = FActiveControl ? FActiveControl : FFocusedControl;
  // The current control must answer WM_GETDLGCODE with DLGC_BUTTON.
  if (!current || current == this || !current->Parent() || !(current->Perform(WM_GETDLGCODE) & DLGC_BUTTON))
    return;
  // The arrow counts as handled even when no neighbour takes the focus.
  message.Result = 1;
  TWinControl* next = current->Parent()->FindNextControl(current, forward, false, true);
  if (!next || next == current) return;
  TGuardedPtr<TWinControl> reached(next);
  next->SetFocus();
  // Only a radio button that really took the focus is clicked.
  if (reached && reached->Focused() && (reached->Perform(WM_GETDLGCODE) & DLGC_RADIOBUTTON))
    reached->Perform(BM_CLICK);
}

void TCustomForm::UpdateMDICaption() {
  // Only an MDI frame with a window has such a caption.
  if (!HandleAllocated() || FFormStyle != fsMDIForm) return;
  std::string text = Caption();
  // E.g. frame "Editor" with maximised child "Doc1" gives "Editor - [Doc1]".
  if (TCustomForm* child = ActiveMDIChild(); child && child->HandleAllocated() && IsZoomed(child->Handle()))
    text += " - [" + child->Caption() + "]";
  if (winlayer::TWindowRecord* r = winlayer::Record(Handle())) {
    // The title is written only when it changes, to the window record and the host widget, not
    // through the form's Caption.
    if (r->Text != text) {
      r->Text = text;
      if (r->Host) r->Host->setWindowTitle(QString::fromStdString(text));
    }
  }
}

void TCustomForm::UpdateActions() {
  TGuardedPtr<TCustomForm> self(this);
  // The guard is checked at each step, since an action's update handler may free the form.
  for (int i = 0; i < ComponentCount() && self; ++i) {
    if (auto* list = dynamic_cast<TCustomActionList*>(Components(i))) list->UpdateActions();
  }
}

bool TCustomForm::IsShortCut(std::uint16_t key, TShiftState shift) {
  bool handled = false;
  // OnShortCut is asked first; then the action lists in component order, the first match winning.
  if (OnShortCut) OnShortCut(key, shift, handled);
  if (handled) return true;
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* list = dynamic_cast<TCustomActionList*>(Components(i)); list && list->IsShortCut(key, shift))
      return true;
  }
  return false;
}

void TCustomForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ACTIVATE:
      WMActivate(message);
      return;
    case WM_MDIACTIVATE:
      WMMDIActivate(message);
      return;
    case WM_CLOSE:
      // A close request goes through Close, so OnCloseQuery and OnClose apply.
      Close();
      return;
    case WM_QUERYENDSESSION:
      // The session may end only if CloseQuery agrees.
      message.Result = CloseQuery() ? 1 : 0;
      return;
    case CM_RELEASE:
      // Here the form posted by Release frees itself.
      Free();
      return;
    case WM_NCLBUTTONDOWN:
      // A floating form that docks by itself: its caption starts a dock drag, which moves it.
      if (message.WParam == HTCAPTION && DragKind() == dkDock && DragMode() == dmAutomatic && Floating()) {
        if (FindControl(GetActiveWindow()) != this) SetActiveWindow(Handle());
        BeginDrag(false);
        return;
      }
      break;
    case CM_DIALOGKEY:
      CMDialogKey(message);
      return;
    case WM_SETFOCUS: {
      TControl::Dispatch(message);
      TGuardedPtr<TCustomForm> self(this);
      if (Screen) Screen->SetActiveForm(this);
      // The focus that reaches the form's own window passes on to its ActiveControl when that can
      // take it.
      if (self && FActiveControl && FActiveControl != this && FActiveControl->CanFocus() &&
          GetFocus() == Handle()) {
        ::SetFocus(FActiveControl->Handle());
        return;
      }
      // A frame passes the focus on to its active document.
      if (TCustomForm* child = self ? ActiveMDIChild() : nullptr;
          child && child->HandleAllocated() && IsWindowVisible(child->Handle()) && GetFocus() == Handle()) {
        ::SetFocus(child->Handle());
        return;
      }
      // With nowhere to pass it, the form itself is the focused control.
      if (self) SetFocusedControl(this);
      return;
    }
    case WM_SIZE: {
      TCustomControl::Dispatch(message);
      if (FFormStyle == fsMDIChild && Application && Application->MainForm()) {
        // An MDI child's state follows its WM_SIZE, so WindowState and the frame title match.
        if (message.WParam == SIZE_MAXIMIZED)
          FWindowState = wsMaximized;
        else if (message.WParam == SIZE_MINIMIZED)
          FWindowState = wsMinimized;
        else
          FWindowState = wsNormal;
        Application->MainForm()->UpdateMDICaption();
      }
      return;
    }
    case WM_SETTEXT:
      // A frame updates its own title; a child updates its frame's title.
      TCustomControl::Dispatch(message);
      UpdateMDICaption();
      if (FFormStyle == fsMDIChild && Application && Application->MainForm())
        Application->MainForm()->UpdateMDICaption();
      return;
    case WM_ERASEBKGND:
      // An MDI frame fills the erased area in its own colour, restoring the brush afterwards;
      // other forms use the default erase.
      if (FClientHandle) {
        message.Result = 1;
        if (HDC dc = reinterpret_cast<HDC>(message.WParam)) {
          const TBrushData saved = dc->Brush().Data();
          dc->Brush().SetData(TBrushData{Color(), bsSolid});
          dc->FillRect(dc->ClipRect());
          dc->Brush().SetData(saved);
        }
        return;
      }
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

void TCustomForm::DefaultHandler(TMessage& message) {
  TCustomControl::DefaultHandler(message);
}

// Only entries of Order that still have a form are counted.
int TCustomForm::MDIChildCount() const {
  TMDIClient* mdi = MDIClientOf(FClientHandle);
  if (!mdi) return 0;
  int count = 0;
  for (HWND h : mdi->Order)
    if (FormOf(h)) ++count;
  return count;
}

// Index 0 is the most recently activated child; a missing client or any out-of-range index throws.
TCustomForm* TCustomForm::MDIChildren(int index) const {
  TMDIClient* mdi = MDIClientOf(FClientHandle);
  if (!mdi) throw EListError("MDI child index out of bounds");
  int i = 0;
  for (HWND h : mdi->Order) {
    if (TCustomForm* form = FormOf(h)) {
      if (i == index) return form;
      ++i;
    }
  }
  throw EListError("MDI child index out of bounds");
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
  TMDIClient* mdi = MDIClientOf(FClientHandle);
  return mdi ? FormOf(mdi->Active) : nullptr;
}

namespace {

// Goes from the back of Order, least recently activated first, taking only visible children that
// are minimised, or only ones that are not.
std::vector<HWND> ArrangeableChildren(HWND client, bool minimized) {
  std::vector<HWND> list;
  TMDIClient* mdi = MDIClientOf(client);
  if (!mdi) return list;
  for (auto it = mdi->Order.rbegin(); it != mdi->Order.rend(); ++it) {
    if (!IsWindowVisible(*it)) continue;
    if (IsIconic(*it) == minimized) list.push_back(*it);
  }
  return list;
}

void RestoreIfZoomed(const std::vector<HWND>& children) {
  // Maximised children return to their normal size without activation.
  for (HWND child : children)
    if (IsZoomed(child)) ShowWindow(child, SW_SHOWNOACTIVATE);
}

// The client area less the row of minimised children at its bottom.
TRect ArrangeArea(HWND client) {
  TRect area;
  GetClientRect(client, area);
  // A row of icon height is kept free only when some child is minimised.
  if (!ArrangeableChildren(client, true).empty()) area.Bottom -= GetSystemMetrics(SM_CYMINIMIZED);
  return area;
}

}  // namespace

void TCustomForm::Cascade() {
  if (!FClientHandle) return;
  const std::vector<HWND> children = ArrangeableChildren(FClientHandle, false);
  RestoreIfZoomed(children);
  const TRect area = ArrangeArea(FClientHandle);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // E.g. an 800 x 600 area with a step of 24: each child is 600 x 450 at offsets 0, 24, ... 192;
  // the tenth child's 216 would pass 800, so it goes back to 0.
  const int width = area.Width() * 3 / 4;
  const int height = area.Height() * 3 / 4;
  int offset = 0;
  for (HWND child : children) {
    if (offset + width > area.Width() || offset + height > area.Height()) offset = 0;
    // Least recent first, each raised on top, so the most recent child ends up uppermost.
    SetWindowPos(child, HWND_TOP, area.Left + offset, area.Top + offset, width, height, SWP_NOACTIVATE);
    offset += step;
  }
}

void TCustomForm::Tile() {
  if (!FClientHandle) return;
  const std::vector<HWND> children = ArrangeableChildren(FClientHandle, false);
  if (children.empty()) return;
  RestoreIfZoomed(children);
  const TRect area = ArrangeArea(FClientHandle);
  const int count = static_cast<int>(children.size());
  // The active child first; the others follow in the order they were activated.
  std::vector<HWND> ordered;
  if (TMDIClient* mdi = MDIClientOf(FClientHandle)) {
    for (HWND h : mdi->Order)
      if (std::find(children.begin(), children.end(), h) != children.end()) ordered.push_back(h);
  }
  for (int i = 0; i < count; ++i) {
    const HWND child = ordered[static_cast<std::size_t>(i)];
    if (FTileMode == tbHorizontal) {
      // Horizontal strips, one below the other.
      const int top = area.Top + area.Height() * i / count;
      const int bottom = area.Top + area.Height() * (i + 1) / count;
      SetWindowPos(child, 0, area.Left, top, area.Width(), bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      // Vertical strips, side by side.
      const int left = area.Left + area.Width() * i / count;
      const int right = area.Left + area.Width() * (i + 1) / count;
      SetWindowPos(child, 0, left, area.Top, right - left, area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void TCustomForm::ArrangeIcons() {
  if (!FClientHandle) return;
  const std::vector<HWND> icons = ArrangeableChildren(FClientHandle, true);
  TRect client;
  GetClientRect(FClientHandle, client);
  const int width = GetSystemMetrics(SM_CXMINIMIZED);
  const int height = GetSystemMetrics(SM_CYMINIMIZED);
  // At least one icon per row. E.g. width 500 and icon width 160 give 3, so the fifth icon (i = 4)
  // takes column 1 of the second row from the bottom.
  const int perRow = std::max(client.Width() / width, 1);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const int column = static_cast<int>(i) % perRow;
    const int row = static_cast<int>(i) / perRow;
    SetWindowPos(icons[i], 0, column * width, client.Bottom - (row + 1) * height, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TCustomForm::Next() {
  TMDIClient* mdi = MDIClientOf(FClientHandle);
  if (!mdi || !mdi->Active) return;
  // The active child goes to the back; the next one in the order becomes active (the only one stays
  // active and takes the focus).
  const HWND current = mdi->Active;
  // The active child goes to the back. When no other child is visible it stays the target, and
  // MDIActivateIn only repairs the focus.
  std::erase(mdi->Order, current);
  mdi->Order.push_back(current);
  HWND next = current;
  for (HWND h : mdi->Order) {
    if (h != current && IsWindowVisible(h)) {
      next = h;
      break;
    }
  }
  MDIActivateIn(FClientHandle, next);
}

void TCustomForm::Previous() {
  TMDIClient* mdi = MDIClientOf(FClientHandle);
  if (!mdi || !mdi->Active) return;
  HWND previous = mdi->Active;
  // Searches from the back of Order, so the least recently activated visible child becomes active.
  for (auto it = mdi->Order.rbegin(); it != mdi->Order.rend(); ++it) {
    if (*it != mdi->Active && IsWindowVisible(*it)) {
      previous = *it;
      break;
    }
  }
  MDIActivateIn(FClientHandle, previous);
}

// ---------------------------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  // The hint colour comes from the application when it exists.
  TControl::SetColor(Application ? Application->HintColor() : clInfoBk);
  TControl::SetVisible(false);
  Font().SetData(ThemeFont(TThemeFont::Hint));
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // A bordered, topmost tool popup with no owner.
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  params.WindowClassStyle |= CS_SAVEBITS;
  params.WndParent = 0;
}

TRect THintWindow::CalcHintRect(int maxWidth, const std::string& hint) {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(&Font());
  int width = 0;
  int height = 0;
  // Empty lines are measured as a space, so they keep a line's height.
  for (const std::string_view line : SplitLines(hint)) {
    const TSize size = canvas.TextExtent(line.empty() ? " " : line);
    width = std::max(width, size.cx);
    height += size.cy;
  }
  // maxWidth only limits the width; the lines are not wrapped.
  if (maxWidth > 0) width = std::min(width, maxWidth);
  // Adds 3 pixels of padding on each side, 1 at the top and bottom, and the border. E.g. one line
  // of 100 x 16 gives 108 x 20.
  return TRect{0, 0, width + 6 + 2, height + 2 + 2};
}

void THintWindow::ActivateHint(const TRect& rect, const std::string& hint) {
  SetCaption(hint);
  TRect place = rect;
  const TRect work = MonitorWorkArea(TPoint{rect.Left, rect.Top});
  // Kept inside the work area of the cursor's monitor on the right, the bottom and the left, in
  // that order; the top is not adjusted.
  if (place.Right > work.Right)
    place = TRect{work.Right - place.Width(), place.Top, work.Right, place.Bottom};
  if (place.Bottom > work.Bottom)
    place = TRect{place.Left, work.Bottom - place.Height(), place.Right, work.Bottom};
  if (place.Left < work.Left) place = TRect{work.Left, place.Top, work.Left + place.Width(), place.Bottom};
  SetBounds(place.Left, place.Top, place.Width(), place.Height());
  // Shown topmost without taking the activation.
  SetWindowPos(Handle(), HWND_TOPMOST, place.Left, place.Top, place.Width(), place.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  DestroyHandle();
}

void THintWindow::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetColor(Color());
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(ClientRect());
  canvas.Font().Assign(&Font());
  canvas.Brush().SetStyle(bsClear);
  int y = 1;
  for (const std::string_view line : SplitLines(Caption())) {
    canvas.TextOut(3, y, line);
    y += canvas.TextHeight(line.empty() ? " " : line);
  }
}

void THintWindow::Dispatch(TMessage& message) {
  if (message.Msg == WM_NCHITTEST) {
    // Mouse messages pass through the hint to the window beneath.
    message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() = default;

void TApplication::SetTitle(const std::string& value) {
  FTitle = value;
}

std::string TApplication::ExeName() const {
  return ParamStr(0);
}

void TApplication::AddCreatedForm(TCustomForm* form) {
  // The first form created becomes the main form.
  if (!FMainForm) FMainForm = form;
  form->AfterConstruction();
}

HWND TApplication::Handle() {
  // A window that was destroyed is made again.
  if (FHandle && IsWindow(FHandle)) return FHandle;
  FHandle = winlayer::CreateInternalWindow(
      "TApplication", 0,
      [this](TMessage& message) {
        switch (message.Msg) {
          case WM_ACTIVATEAPP:
            // A nonzero WParam means the application is activated.
            DoActivate(message.WParam != 0);
            return;
          case WM_QUERYENDSESSION:
            // With no main form the session may end; otherwise the main form's CloseQuery decides.
            message.Result = !FMainForm || FMainForm->CloseQuery() ? 1 : 0;
            return;
          default:
            message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
            return;
        }
      },
      nullptr);
  return FHandle;
}

bool TApplication::Active() const {
  return winlayer::State().AppActive;
}

void TApplication::DoActivate(bool active) {
  if (!active) CancelHint();
  if (active) {
    if (OnActivate) OnActivate(this);
    // The list is copied, so handlers can create or destroy TApplicationEvents objects while it
    // runs.
    for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents))
      if (events->OnActivate) events->OnActivate(this);
  } else {
    if (OnDeactivate) OnDeactivate(this);
    for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents))
      if (events->OnDeactivate) events->OnDeactivate(this);
  }
}

void TApplication::Run() {
  FRunning = true;
  // The main form is shown unless ShowMainForm is off.
  if (FMainForm && FShowMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
  FRunning = false;
}

void TApplication::Terminate() {
  // Only posts; FTerminated is set when ProcessMessage retrieves WM_QUIT.
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage(TMsg& msg) {
  // Returns false when the queue is empty.
  if (!PeekMessage(msg, 0, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  winlayer::Guarded(this, [&] { handled = PreProcessMessage(msg); });
  if (!handled) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  return true;
}

bool TApplication::PreProcessMessage(TMsg& msg) {
  bool handled = false;
  if (OnMessage) OnMessage(msg, handled);
  // The first handler that sets handled stops the others.
  for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents)) {
    if (handled) break;
    if (events->OnMessage) events->OnMessage(msg, handled);
  }
  if (handled) return true;
  // Keys and presses end the hint.
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      CancelHint();
      break;
    default:
      break;
  }
  // Everything below is about key presses only.
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  // Shortcuts of the form (and of the MDI frame for its children), then the dialog keys.
  TWinControl* control = FindControl(msg.hwnd);
  // The nearest control up the window chain receives the key.
  for (HWND h = msg.hwnd; !control && h; h = GetParent(h)) control = FindControl(h);
  if (!control) return false;
  TCustomForm* form = GetParentForm(control);
  if (!form) return false;
  const auto key = static_cast<std::uint16_t>(msg.wParam);
  const TShiftState shift = KeyDataToShiftState(msg.lParam);
  // The MDI keys come before any shortcut.
  if (FMainForm && FMainForm->FormStyle() == fsMDIForm && MDIClientKey(FMainForm->ClientHandle(), msg))
    return true;
  TGuardedPtr<TCustomForm> formGuard(form);
  if (form->IsShortCut(key, shift)) return true;
  if (formGuard && form->FormStyle() == fsMDIChild && FMainForm && FMainForm->IsShortCut(key, shift))
    return true;
  // A shortcut handler that freed the form counts as having handled the key.
  if (!formGuard) return true;
  WPARAM mask = 0;
  switch (key) {
    case VK_TAB:
      mask = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      mask = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
      mask = DLGC_WANTALLKEYS;
      break;
    default:
      break;
  }
  if (mask == 0) return false;
  // A control that wants the key keeps it, e.g. a multi-line edit that answers WM_GETDLGCODE with
  // DLGC_WANTTAB keeps Tab.
  if (control->Perform(CM_WANTSPECIALKEY, key) != 0) return false;
  if (static_cast<WPARAM>(control->Perform(WM_GETDLGCODE)) & mask) return false;
  // A nonzero result from the form's CM_DIALOGKEY means the form used the key.
  return form->Perform(CM_DIALOGKEY, key, msg.lParam) != 0;
}

void TApplication::HandleMessage() {
  ++winlayer::State().LoopDepth;
  // The depth goes back down on every exit, including one by exception.
  const TScopeExit depthBack([]() noexcept { --winlayer::State().LoopDepth; });
  TMsg msg;
  bool processed = false;
  try {
    processed = ProcessMessage(msg);
    if (!processed) {
      Idle();
      // Only when the idle handlers reported done does the loop wait for a message; otherwise the
      // next call runs Idle again.
      if (FIdleDone) WaitMessage();
    }
  } catch (const winlayer::ELoopStalled&) {
    // ELoopStalled passes on; other standard exceptions are reported, and the loop continues.
    throw;
  } catch (const std::exception& error) {
    HandleException(this, error);
  }
}

void TApplication::ProcessMessages() {
  TMsg msg;
  // Drains the queue without running the idle handlers.
  while (ProcessMessage(msg)) {
  }
}

void TApplication::Idle() {
  // done starts true; a handler sets it false to be called again before the loop waits.
  bool done = true;
  try {
    if (OnIdle) OnIdle(this, done);
    for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents))
      if (events->OnIdle) events->OnIdle(this, done);
    if (Screen) {
      // Guarded copies, since UpdateActions may free forms or change the screen's list.
      std::vector<TGuardedPtr<TCustomForm>> forms;
      for (int i = 0; i < Screen->FormCount(); ++i) forms.emplace_back(Screen->Forms(i));
      for (auto& form : forms)
        if (form && form->Visible()) form->UpdateActions();
    }
  } catch (const std::exception& error) {
    HandleException(this, error);
  }
  FIdleDone = done;
}

void TApplication::HandleException(TObject* sender) {
  HandleException(sender, Exception("Unknown error"));
}

void TApplication::HandleException(TObject* sender, const std::exception& error) {
  bool handled = false;
  // Any handler counts as handling the error; with none, a message box shows it.
  if (OnException) {
    OnException(sender, error);
    handled = true;
  }
  for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents)) {
    if (events->OnException) {
      events->OnException(sender, error);
      handled = true;
    }
  }
  if (!handled) ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
  std::string message = error.what();
  // A message that does not end in a full stop (or other punctuation) gets one.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  MessageBox(message, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TMsgDlgType type = mtCustom;
  // The icon bits sit in 0xF0 and the button bits in 0x0F.
  switch (flags & 0xF0) {
    case MB_ICONSTOP:
      type = mtError;
      break;
    case MB_ICONQUESTION:
      type = mtConfirmation;
      break;
    case MB_ICONEXCLAMATION:
      type = mtWarning;
      break;
    case MB_ICONINFORMATION:
      type = mtInformation;
      break;
    default:
      break;
  }
  TMsgDlgButtons buttons;
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      buttons = {mbOK, mbCancel};
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = {mbAbort, mbRetry, mbIgnore};
      break;
    case MB_YESNOCANCEL:
      buttons = {mbYes, mbNo, mbCancel};
      break;
    case MB_YESNO:
      buttons = {mbYes, mbNo};
      break;
    case MB_RETRYCANCEL:
      buttons = {mbRetry, mbCancel};
      break;
    default:
      buttons = {mbOK};
      break;
  }
  // An empty caption takes the application title.
  return MessageDlgCaptioned(text, caption.empty() ? FTitle : caption, type, buttons, 0);
}

bool TApplication::HelpContext(int context) {
  return HelpCommand(HELP_CONTEXT, context);
}

bool TApplication::HelpCommand(std::uint16_t command, std::intptr_t data) {
  bool callHelp = true;
  bool result = false;
  // The result is true if any handler returned true.
  if (OnHelp) result = OnHelp(command, data, callHelp);
  for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents))
    if (events->OnHelp) result = events->OnHelp(command, data, callHelp) || result;
  // The program's own help access opens the help file; the layer has no help viewer of its own.
  return result;
}

void TApplication::SetHint(const std::string& value) {
  // OnHint fires only when the hint text changes.
  if (value == FHint) return;
  FHint = value;
  if (OnHint) OnHint(this);
  for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents))
    if (events->OnHint) events->OnHint(this);
}

void TApplication::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  if (!value) CancelHint();
}

void TApplication::StopHintTimer() {
  // A timer made with a window of 0 is killed with a window of 0.
  if (FHintTimer) KillTimer(0, FHintTimer);
  FHintTimer = 0;
}

void TApplication::StartHintTimer(int delay, int kind) {
  StopHintTimer();
  FHintTimerKind = kind;
  // Kind 0 shows the hint when the timer fires, kind 1 hides it; the delay is at least 1 ms.
  FHintTimer = SetTimer(0, 0, static_cast<UINT>(std::max(delay, 1)),
                        [this](HWND, UINT, UINT_PTR, std::uint32_t) { HintTimerExpired(); });
}

void TApplication::HintTimerExpired() {
  // The kind is read before StopHintTimer, which ends this timer.
  const int kind = FHintTimerKind;
  StopHintTimer();
  if (kind == 0) {
    TPoint cursor;
    GetCursorPos(cursor);
    ActivateHint(cursor);
  } else {
    HideHint();
  }
}

void TApplication::HideHint() {
  if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->Handle(), SW_HIDE);
  FHintActive = false;
}

void TApplication::CancelHint() {
  StopHintTimer();
  HideHint();
  // Forgetting the control lets the next mouse move over it start the timer again.
  FHintControl = nullptr;
}

void TApplication::ActivateHint(TPoint cursorPos) {
  TControl* control = FHintControl.Get();
  if (!control || !FShowHint) return;
  THintInfo info;
  info.HintControl = control;
  info.CursorPos = control->ScreenToClient(cursorPos);
  // The hint appears 20 pixels below the cursor.
  info.HintPos = TPoint{cursorPos.X, cursorPos.Y + 20};
  info.HintColor = FHintColor;
  info.CursorRect = control->ClientRect();
  info.HintStr = GetShortHint(control->Hint());
  TGuardedPtr<TControl> guard(control);
  // A nonzero reply to CM_HINTSHOW vetoes the hint; the control may also change info.
  bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (!guard) return;
  if (OnShowHint) OnShowHint(info.HintStr, canShow, info);
  for (TApplicationEvents* events : std::vector<TApplicationEvents*>(FEvents))
    if (events->OnShowHint) events->OnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) return;
  if (!FHintWindow) {
    // HintWindowClass, when set, makes the hint window instead of a plain THintWindow.
    FHintWindow = HintWindowClass ? HintWindowClass(this) : new THintWindow(this);
  }
  THintWindow* window = FHintWindow.Get();
  window->SetColor(info.HintColor);
  TRect rect = window->CalcHintRect(info.HintMaxWidth, info.HintStr);
  rect = TRect{info.HintPos.X, info.HintPos.Y, info.HintPos.X + rect.Width(), info.HintPos.Y + rect.Height()};
  window->ActivateHint(rect, info.HintStr);
  FHintActive = true;
  // The hint hides after the control's timeout when it gives one, otherwise after the
  // application's pause.
  StartHintTimer(info.HideTimeout > 0 ? info.HideTimeout : FHintHidePause, 1);
}

void TApplication::HintMouseMessage(TControl* control, const TMessage& message) {
  // The long hint of the control under the mouse (or of its nearest parent that has one).
  std::string hint;
  // The nearest control up the parent chain that has a hint supplies it.
  for (TControl* c = control; c; c = c->Parent()) {
    if (!c->Hint().empty()) {
      hint = c->Hint();
      break;
    }
  }
  // The long hint is set on each mouse message, so OnHint follows the control under the mouse.
  SetHint(GetLongHint(hint));
  if (message.Msg != WM_MOUSEMOVE && message.Msg != WM_NCMOUSEMOVE) return;
  // Moving within the same control restarts nothing.
  if (control == FHintControl.Get()) return;
  const bool wasActive = FHintActive;
  StopHintTimer();
  HideHint();
  FHintControl = control;
  if (!control || !FShowHint || !control->ShowHint() || GetShortHint(control->Hint()).empty()) return;
  // The short pause applies when a hint was showing, so moving between controls shows the next
  // hint sooner.
  StartHintTimer(wasActive ? FHintShortPause : FHintPause, 0);
}

void TApplication::Minimize() {
  if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_MINIMIZE);
  if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
  if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_RESTORE);
  if (OnRestore) OnRestore(this);
}

void TApplication::BringToFront() {
  if (FMainForm) FMainForm->BringToFront();
}

void TApplication::ResetForTests() {
  CancelHint();
  FTerminated = false;
  FRunning = false;
  FHint.clear();
  FIdleDone = true;
}

TApplicationEvents::TApplicationEvents(TComponent* owner) : TComponent(owner) {
  // Registers with the application so its events are raised; the destructor unregisters.
  if (Application) Application->FEvents.push_back(this);
}

TApplicationEvents::~TApplicationEvents() {
  if (Application) std::erase(Application->FEvents, this);
}

// ---------------------------------------------------------------------------------------------
// TScreen

TScreen::TScreen(TComponent* owner) : TComponent(owner) {
  FHintFont.SetData(ThemeFont(TThemeFont::Hint));
  FMenuFont.SetData(ThemeFont(TThemeFont::Menu));
  FIconFont.SetData(ThemeFont(TThemeFont::Icon));
}

TScreen::~TScreen() = default;

TCustomForm* TScreen::Forms(int index) const {
  // Throws for a negative or too large index.
  if (index < 0 || index >= FormCount()) throw EListError("Form index out of bounds");
  return FForms[static_cast<std::size_t>(index)];
}

void TScreen::AddForm(TCustomForm* form) {
  // Each form appears once.
  if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
  std::erase(FForms, form);
  // The active form leaving clears it and raises OnActiveFormChange.
  if (FActiveForm == form) {
    FActiveForm = nullptr;
    if (OnActiveFormChange) OnActiveFormChange(this);
  }
  if (FActiveControl && GetParentForm(FActiveControl) == form) FActiveControl = nullptr;
}

void TScreen::MoveFormToFront(TCustomForm* form) {
  const auto found = std::find(FForms.begin(), FForms.end(), form);
  if (found == FForms.end()) return;
  FForms.erase(found);
  // The front of the list is the most recently activated form.
  FForms.insert(FForms.begin(), form);
}

void TScreen::SetActiveForm(TCustomForm* form) {
  // The form moves to the front even when it is already the active one.
  if (form) MoveFormToFront(form);
  if (form == FActiveForm) return;
  FActiveForm = form;
  if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* control) {
  if (control == FActiveControl) return;
  FActiveControl = control;
  if (OnActiveControlChange) OnActiveControlChange(this);
}

void TScreen::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  // crDefault passes 0 to the layer.
  winlayer::SetScreenCursor(value == crDefault ? 0 : Cursors(value));
}

HCURSOR TScreen::Cursors(TCursor index) const {
  // A cursor set through SetCursors wins; otherwise a standard one is loaded, crDefault being the
  // arrow.
  for (const auto& [number, cursor] : FCursors)
    if (number == index) return cursor;
  return LoadStandardCursor(index == crDefault ? crArrow : index);
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
  // An existing entry is replaced; a new index is appended.
  for (auto& entry : FCursors) {
    if (entry.first == index) {
      entry.second = cursor;
      return;
    }
  }
  FCursors.emplace_back(index, cursor);
}

int TScreen::Width() const {
  return ScreenRect().Width();
}

int TScreen::Height() const {
  return ScreenRect().Height();
}

TRect TScreen::DesktopRect() const {
  return ScreenRect();
}

TRect TScreen::WorkAreaRect() const {
  return ::WorkAreaRect();
}

TStrings& TScreen::Fonts() {
  // The list is built at first use and kept sorted.
  if (!FFonts) {
    winlayer::EnsureLayer();
    FFonts = std::make_unique<TStringList>();
    for (const QString& family : QFontDatabase::families()) FFonts->Add(family.toStdString());
    FFonts->SetSorted(true);
  }
  return *FFonts;
}

int CaptionNeededClientWidth(TCustomForm& form) {
  TBitmap scratch(1, 1);
  TFont font;
  font.SetData(ThemeFont(TThemeFont::FrameTitle));
  scratch.Canvas().Font().Assign(&font);
  // The title stands in the middle of the bar: the side with the three buttons needs its room on the
  // side of the icon too.
  const int side = 3 * GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME);
  const int window = scratch.Canvas().TextWidth(form.Caption()) + 2 * side;
  return window - (form.Width() - form.ClientWidth());
}

void DoneApplication() {
  // Hints stop first; then the components are destroyed, the main form pointer cleared and the
  // loop state reset.
  if (!Application) return;
  Application->CancelHint();
  Application->DestroyComponents();
  Application->SetMainForm(nullptr);
  Application->ResetForTests();
  winlayer::ResetQueueAndInput();
}
