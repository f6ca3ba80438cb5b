// The framework's input hooks.
#include "bars/BarHooks.h"

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarQuickControl.h"
#include "bars/BarSubMenuControl.h"
#include "platform/Forms.h"
#include "platform/Restore.h"

namespace {

// The three hook handles. Each is set at most once by InstallBarHooks and zeroed by
// RemoveBarHooks, and every CallNextHookEx call passes the matching handle on.
HHOOK gKeyboardHook = 0;
HHOOK gMouseHook = 0;
HHOOK gCallWndProcHook = 0;

// Set by an Alt key-down, cleared by any other key-down: a release of Alt alone opens the menu.
bool gAltAlone = false;
// After a key-down is sent to the active bar control, its release is eaten here so the focused
// window never sees a lone key-up. gSwallowKey holds which key that is.
bool gSwallowKeyUp = false;
WPARAM gSwallowKey = 0;
// While gKeysBlocked is set, the keyboard hook eats every key before any other test. gNoChaining
// makes keys the bar code left alone return 0 instead of reaching the next hook. gMouseGuard stops
// MouseHook from re-entering its menu-closing step, and gAnimationRunning keeps a left release
// from closing menus.
bool gKeysBlocked = false;
bool gNoChaining = false;
bool gMouseGuard = false;
bool gAnimationRunning = false;

// Past the blocked test, the keyboard hook returns 0 for this key code without handling or
// chaining it.
constexpr WPARAM kProcessKey = 0xE5;

// Whether the key was down when the key being handled was typed (a shortcut typed faster than the
// program takes it keeps its modifiers).
bool KeyDown(int key) {
  // GetKeyState reports the state the thread's queue recorded, with the high bit set when the key
  // is down.
  return (GetKeyState(key) & 0x8000) != 0;
}

// Whether the key is down now.
bool StillDown(int key) {
  // GetAsyncKeyState reads the physical state at this moment, not the queued one.
  return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// The low byte is the virtual key, and the modifiers are ORed on as flags: for example S with Ctrl
// down gives 'S' | scCtrl.
TShortCut CurrentShortCut(WPARAM key) {
  TShortCut shortCut = static_cast<TShortCut>(key & 0xFF);
  if (KeyDown(VK_SHIFT)) shortCut |= scShift;
  if (KeyDown(VK_CONTROL)) shortCut |= scCtrl;
  if (KeyDown(VK_MENU)) shortCut |= scAlt;
  return shortCut;
}

// No key but Alt is down at all.
bool OnlyAltDown() {
  // Scans every virtual key from 1 to 255, skipping VK_MENU and the two codes listed with it. A
  // release of Alt while Shift is held returns false, so the main menu does not open.
  for (int key = 1; key < 256; ++key) {
    if (key == VK_MENU || key == 0xA4 || key == 0xA5) continue;
    if (KeyDown(key)) return false;
  }
  return true;
}

// Climbs the parent chain and returns the first window that is a framework control, or nullptr at
// the top.
TWinControl* ControlWithHandle(HWND window) {
  for (HWND h = window; h; h = GetParent(h))
    if (TWinControl* control = FindControl(h)) return control;
  return nullptr;
}

// The main menu bar's window of a manager, or nullptr.
TBarControl* MainMenuWindow(TBarManager* manager) {
  // A null manager, a missing main menu bar or a hidden one all give nullptr.
  TBar* bar = manager ? manager->MainMenuBar() : nullptr;
  if (!bar || !bar->Visible()) return nullptr;
  TBarControl* control = bar->Control();
  return control && control->HandleAllocated() && IsLiveBarControl(control) ? control : nullptr;
}

bool AnyToolbarInMenuMode(TBarManager* manager) {
  return manager->BarInMenuMode() != nullptr;
}

// The accelerator step: the key with Alt down finds a link by the "&" letter of its caption.
bool RunAccelerator(TBarManager* manager, WPARAM key) {
  // Only Shift and Ctrl go into the shift state; the caller has already checked that Alt is down.
  unsigned shift = 0;
  if (KeyDown(VK_SHIFT)) shift |= scShift;
  if (KeyDown(VK_CONTROL)) shift |= scCtrl;
  std::vector<TBar*> bars;
  // The main menu bar is searched first, then the other visible bars in list order, so the main
  // menu wins a letter that several bars share.
  if (TBar* main = manager->MainMenuBar(); main && main->Visible()) bars.push_back(main);
  for (int i = 0; i < manager->Bars().Count(); ++i) {
    TBar* bar = manager->Bars().Items(i);
    if (bar->Visible() && !bar->IsMainMenu()) bars.push_back(bar);
  }
  for (TBar* bar : bars) {
    TBarControl* window = bar->Control();
    if (!window || !window->HandleAllocated() || !IsLiveBarControl(window)) continue;
    TBarItemLinks& links = bar->ItemLinks();
    TBarItemLink* found = links.FindAccelerator(static_cast<int>(key), shift, nullptr);
    if (!found || !found->Item() || !found->Item()->Enabled() || !found->Control()) continue;
    // A second link in the same bar with the same letter means the key is ambiguous. In that case
    // the bar only enters menu mode with the first link selected and clicks nothing.
    TBarItemLink* other = links.FindAccelerator(static_cast<int>(key), shift, found);
    TBarItemControl* control = found->Control();
    if (other && other != found) {
      window->EnterMenuMode(control);
      return true;
    }
    // Entering menu mode can destroy the bar window or its controls, so the guard and HasControl
    // are checked before the click.
    TGuardedPtr<TBarControl> guard(window);
    if (!control->TakesAcceleratorWithoutMenuMode()) {
      window->EnterMenuMode(control);
      if (!guard || !window->HasControl(control)) return true;
    }
    // A control that opens on hover gets drop-down mode set before the click.
    if (control->OpensOnHover()) window->SetDropDownMode(true);
    control->Click(false);
    return true;
  }
  return false;
}

bool RunShortCut(TBarManager* manager, WPARAM key) {
  const TShortCut shortCut = CurrentShortCut(key);
  // A shortcut can run handlers that free the manager. Once the guard is empty, the key is
  // reported as handled.
  TGuardedPtr<TBarManager> guard(manager);
  if (TBar* main = manager->MainMenuBar(); main && main->ExecuteShortCut(shortCut)) return true;
  if (!guard) return true;
  for (int i = 0; guard && i < manager->Bars().Count(); ++i) {
    TBar* bar = manager->Bars().Items(i);
    if (bar->Visible() && !bar->IsMainMenu() && bar->ExecuteShortCut(shortCut)) return true;
  }
  if (!guard) return true;
  // When no bar ran the shortcut and Alt is down, the key goes on to the accelerator search.
  if (KeyDown(VK_MENU)) return RunAccelerator(manager, key);
  return false;
}

// A context menu bound to the control under the window.
bool ShowLinkedPopup(HWND window, TPoint screenPoint) {
  TWinControl* control = ControlWithHandle(window);
  if (!control) return false;
  TCustomForm* form = GetParentForm(control);
  TBarManager* manager = form ? FindBarManager(form) : nullptr;
  if (!manager) return false;
  // The control with a binding, or its nearest ancestor with one.
  for (TWinControl* c = control; c; c = c->Parent()) {
    for (int i = 0; i < manager->PopupMenuLinks().Count(); ++i)
      if (manager->PopupMenuLinks().Items(i)->Control() == c)
        return manager->PopupMenuLinks().HandleContextMenu(c, c->HandleAllocated() ? c->Handle() : window,
                                                           screenPoint);
  }
  return false;
}

// Forwards to the exported procedure, so installed and direct calls share one path.
LRESULT KeyboardHook(int code, WPARAM key, LPARAM keyData) {
  return BarKeyboardHookProc(code, key, keyData);
}

// Counts presses and double-clicks of the three buttons, in client and non-client areas; releases
// are not in the list.
bool IsMouseButtonMessage(WPARAM msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// The window belongs to the chain of open menus of the active bar control.
bool InActiveChain(TCustomBarControl* active, HWND window) {
  // Walks from the active control up through its parent bar controls and stops at the first that
  // is no longer live. A window is in the chain when it is a control or its child, or the visible
  // drop-down of its selected control. For a top submenu, the window of its opener's parent also
  // counts.
  for (TCustomBarControl* c = active; c && IsLiveBarControl(c); c = c->ParentBarControl()) {
    if (c->HandleAllocated() && (c->Handle() == window || IsChild(c->Handle(), window))) return true;
    if (TBarItemControl* selected = c->SelectedControl()) {
      const HWND dropDown = selected->DropDownWindow();
      if (dropDown && IsWindowVisible(dropDown) && (dropDown == window || IsChild(dropDown, window)))
        return true;
    }
    if (auto* menu = dynamic_cast<TBarSubMenuControl*>(c); menu && !c->ParentBarControl()) {
      // A drop-down menu's opener stands in the chain.
      if (TBarItemControl* owner = menu->OwnerControl(); owner && owner->Parent() &&
                                                         owner->Parent()->HandleAllocated() &&
                                                         owner->Parent()->Handle() == window)
        return true;
    }
  }
  return false;
}

// True only over an item control of a live bar control at that screen point.
bool OnItemControl(HWND window, TPoint screen) {
  auto* bar = dynamic_cast<TCustomBarControl*>(FindControl(window));
  if (!bar || !IsLiveBarControl(bar)) return false;
  return bar->ControlAtPos(bar->ScreenToClient(screen)) != nullptr;
}

// While the customizing form disables the forms with bars, the mouse over those bars still works on
// them: a message the system refuses to a disabled form goes to the bar window under the mouse.
bool RedirectToBarWindow(UINT msg, const TMouseHookStruct& data) {
  // Acts only while the customizing form exists and the hit-test code is HTERROR.
  TBarCustomizingForm* customizing = GetCustomizingForm();
  if (!customizing || data.wHitTestCode != HTERROR) return false;
  // Prefers the manager of the root form under the mouse, and otherwise the first manager
  // customizing at run time.
  TBarManager* manager = FindBarManager(FindControl(GetRootWindow(data.hwnd)));
  if (!manager || !manager->RunTimeCustomizing()) {
    manager = nullptr;
    for (int i = 0; i < BarManagerCount() && !manager; ++i)
      if (GetBarManager(i)->RunTimeCustomizing()) manager = GetBarManager(i);
  }
  if (!manager) return false;
  TCustomBarControl* target = nullptr;
  // The target is the first bar whose visible window rectangle holds the point.
  for (int i = 0; i < manager->Bars().Count() && !target; ++i) {
    TBarControl* window = manager->Bars().Items(i)->Control();
    if (!window || !window->HandleAllocated() || !IsWindowVisible(window->Handle())) continue;
    TRect rect;
    GetWindowRect(window->Handle(), rect);
    if (rect.Contains(data.pt.X, data.pt.Y)) target = window;
  }
  if (!target) return false;
  TGuardedPtr<TCustomBarControl> guard(target);
  const HWND window = target->Handle();
  // Sends WM_NCHITTEST and WM_SETCURSOR to the bar before the mouse message itself, so the cursor
  // follows the bar's own hit test.
  const auto hit = static_cast<int>(SendMessage(window, WM_NCHITTEST, 0, PointToLParam(data.pt)));
  SendMessage(window, WM_SETCURSOR, static_cast<WPARAM>(window), MakeLParam(hit, static_cast<int>(msg)));
  if (!guard) return true;
  // Non-client messages map onto their client counterparts by a fixed offset: WM_NCLBUTTONDOWN
  // becomes WM_LBUTTONDOWN.
  if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) msg += WM_MOUSEMOVE - WM_NCMOUSEMOVE;
  // Any message but a move raises the customizing form to the top.
  if (msg != WM_MOUSEMOVE && customizing->HandleAllocated()) BringWindowToTop(customizing->Handle());
  // Builds the MK_ flags from the queued key states; a negative GetKeyState means the key is down.
  WPARAM keys = 0;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  TPoint point = data.pt;
  ScreenToClient(window, point);
  SendMessage(window, msg, keys, PointToLParam(point));
  return true;
}

// A button message on the mark of the toolbar whose quick customization is open belongs to the mark
// (a press there closes the quick customization itself).
bool OnQuickControlMark(WPARAM msg, const TMouseHookStruct& data) {
  TBarQuickControl* quick = GetQuickControl();
  // Right presses and moves never count as on the mark. Other messages on the mark rectangle skip
  // the menu-closing step.
  if (!quick || msg == WM_RBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) return false;
  TBarControl* toolbar = quick->Toolbar();
  if (!toolbar || !toolbar->HandleAllocated() || data.hwnd != toolbar->Handle()) return false;
  const TPoint point = toolbar->ScreenToClient(data.pt);
  return toolbar->GetMarkRect().Contains(point.X, point.Y);
}

LRESULT MouseHook(int code, WPARAM msg, LPARAM lParam) {
  TMouseHookStruct* data = MouseHookStructOf(lParam);
  // Runs only when a bar control is active, the hook is not re-entered and the message is not on
  // the quick mark.
  if (!gMouseGuard && code >= 0 && GetActiveBarControl() && !OnQuickControlMark(msg, *data)) {
    const TRestore mouseGuard(gMouseGuard, true);
    const bool rightOrMiddleUp =
        msg == WM_RBUTTONUP || msg == WM_MBUTTONUP || msg == WM_NCRBUTTONUP || msg == WM_NCMBUTTONUP;
    // A right or middle release outside the open chain is eaten.
    if (rightOrMiddleUp && !InActiveChain(GetActiveBarControl(), data->hwnd)) return 1;
    // A counting message outside the chain closes it; nested chains close one after the other.
    for (int guardCount = 0; guardCount < 64; ++guardCount) {
      TCustomBarControl* active = GetActiveBarControl();
      if (!active || !IsLiveBarControl(active)) break;
      TBarManager* manager = active->GetBarManager();
      // A left release counts only off item controls, with no animation running and no
      // customizing, and only when the active control is a popup or has a parent bar.
      const bool counts =
          IsMouseButtonMessage(msg) ||
          (msg == WM_LBUTTONUP && !OnItemControl(data->hwnd, data->pt) && !gAnimationRunning &&
           !manager->IsCustomizing() && (active->IsPopup() || active->ParentBarControl()));
      if (!counts || InActiveChain(active, data->hwnd)) break;
      active->HideAll();
      if (GetActiveBarControl() == active) break;
    }
    // If closing the menus hid the window under the mouse, the message is eaten.
    if (!IsWindowVisible(data->hwnd)) return 1;
  }
  // After the open menus outside the chain closed: the press then reaches the bar under the mouse.
  if (code >= 0 && RedirectToBarWindow(static_cast<UINT>(msg), *data)) return 1;
  // A right release that opens a bound context menu is eaten.
  if ((msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP) && code >= 0) {
    if (ShowLinkedPopup(data->hwnd, data->pt)) return 1;
  }
  return CallNextHookEx(gMouseHook, code, msg, lParam);
}

LRESULT CallWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
  TCWPStruct* data = CWPStructOf(lParam);
  HWND window = data->hwnd;
  const UINT message = data->message;
  bool mdi = false;
  HWND child = 0;
  // Activation and destroy messages of an MDI child are moved to the frame, the parent of
  // MDICLIENT. The child is recorded, and for WM_MDIACTIVATE it comes from lParam.
  if (message == WM_CHILDACTIVATE || message == WM_DESTROY || message == WM_MDIACTIVATE) {
    const HWND parent = GetParent(window);
    if (parent && GetClassName(parent) == "MDICLIENT") {
      child = message == WM_MDIACTIVATE ? static_cast<HWND>(data->lParam) : window;
      window = GetParent(parent);
      mdi = true;
    }
  }
  // While a bar control is active, WM_HELP outside the manager's owner form is moved to that form.
  if (message == WM_HELP)
    if (TCustomBarControl* active = GetActiveBarControl())
      if (TCustomForm* form = active->GetBarManager()->OwnerForm(); form && form->HandleAllocated())
        if (window != form->Handle() && !IsChild(form->Handle(), window)) window = form->Handle();
  TBarManager* manager = nullptr;
  if (auto* form = dynamic_cast<TCustomForm*>(FindControl(window))) manager = FindBarManager(form);
  TGuardedPtr<TBarManager> guard(manager);
  // For MDI child messages, the owner-form handler runs only on WM_DESTROY.
  if (manager && (!mdi || message == WM_DESTROY))
    manager->OwnerFormMessage(message, data->wParam, data->lParam);
  const LRESULT result = CallNextHookEx(gCallWndProcHook, code, wParam, lParam);
  // The MDI notice comes after the next hooks have run, and only if the manager still exists.
  if (mdi && guard) guard->MDIChildMessage(message, child);
  return result;
}

}  // namespace

void SetBarKeysBlocked(bool value) {
  gKeysBlocked = value;
}

void SetBarNoChaining(bool value) {
  gNoChaining = value;
}

void SetBarAltPressed(bool value) {
  gAltAlone = value;
}

void SetMenuAnimationRunning(bool value) {
  gAnimationRunning = value;
}

// Picks the manager that takes keys from the active form, or from the active child of an MDI
// frame, and returns none while designing. An MDI child without a visible main menu uses the main
// form's manager. A plain form without a manager borrows it when AllowCallFromAnotherForm holds
// and the main form is enabled.
TBarManager* BarManagerForKeys() {
  auto* form = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow()));
  if (!form) return nullptr;
  if (form->FormStyle() == fsMDIForm)
    if (TCustomForm* child = form->ActiveMDIChild()) form = child;
  TBarManager* manager = FindBarManager(form);
  if (manager && manager->IsDesigning()) return nullptr;
  if (form->FormStyle() == fsMDIChild) {
    if (!manager || !MainMenuWindow(manager))
      if (Application && Application->MainForm()) manager = FindBarManager(Application->MainForm());
  } else if (form->FormStyle() != fsMDIForm && !manager && Application && Application->MainForm()) {
    TCustomForm* main = Application->MainForm();
    TBarManager* mainManager = FindBarManager(main);
    if (mainManager && mainManager->AllowCallFromAnotherForm() && main->HandleAllocated() &&
        IsWindowEnabled(main->Handle()))
      manager = mainManager;
  }
  return manager;
}

LRESULT BarKeyboardHookProc(int code, WPARAM key, LPARAM keyData) {
  if (gKeysBlocked) return 1;
  if (key == kProcessKey) return 0;
  if (code < 0) return CallNextHookEx(gKeyboardHook, code, key, keyData);
  // Bit 31 of the key data marks a release, tested both as the sign and by mask.
  const bool release = keyData < 0 || (static_cast<std::uint32_t>(keyData) & 0x80000000u) != 0;
  if (gSwallowKeyUp && key == gSwallowKey && release) {
    gSwallowKeyUp = false;
    return 1;
  }
  if (TCustomBarControl* active = GetActiveBarControl(); active && IsLiveBarControl(active)) {
    TBarManager* manager = active->GetBarManager();
    if (!manager->Detaching()) {
      // The window says whether it is being customized: while the bars are, the customizing popup is a
      // menu like any other and takes the keys, where a customized bar leaves them to the Customize
      // form.
      if (!active->IsCustomizing()) {
        TBarItemControl* selected = active->SelectedControl();
        // An item control that is editing keeps the keys for itself.
        if (!(selected && selected->IsEditing())) {
          TMsg pending;
          // Pending WM_CONTEXTMENU messages of the focused window are removed before the key
          // reaches the bar.
          if (const HWND focus = GetFocus())
            while (PeekMessage(pending, focus, WM_CONTEXTMENU, WM_CONTEXTMENU, PM_REMOVE)) {
            }
          if (!release) {
            gSwallowKeyUp = true;
            gSwallowKey = key;
          }
          if (active->HandleAllocated())
            SendMessage(active->Handle(), release ? WM_KEYUP : WM_KEYDOWN, key, keyData);
          // The swallow stays set only if no bar control is active afterwards and the key is still
          // held. For example, Esc closing the last menu while still down has its release eaten.
          if (GetActiveBarControl() || !StillDown(static_cast<int>(key))) gSwallowKeyUp = false;
          return 1;
        }
      } else if (key == VK_ESCAPE && active->HandleAllocated() && GetCapture() == active->Handle()) {
        ReleaseCapture();
        return 1;
      }
    }
  }
  // With any window holding the mouse capture, keys go straight to the next hook.
  if (GetCapture()) return CallNextHookEx(gKeyboardHook, code, key, keyData);
  // The context-menu key, or Shift+F10.
  if ((key == VK_APPS && release) ||
      (key == VK_F10 && !release && KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU))) {
    // (-1,-1) is passed as the point for a menu opened from the keyboard.
    if (ShowLinkedPopup(GetFocus(), Point(-1, -1))) return 1;
  }
  TBarManager* manager = BarManagerForKeys();
  if (manager && !manager->IsCustomizing() && !AnyToolbarInMenuMode(manager)) {
    if (release) {
      TBarControl* mainMenu = MainMenuWindow(manager);
      // An Alt release opens the main menu only if no other key went down since Alt and no key but
      // Alt is down. F10 opens it only with UseF10ForMenu and no modifier.
      const bool altAlone = key == VK_MENU && gAltAlone && OnlyAltDown();
      const bool f10 = manager->UseF10ForMenu() && key == VK_F10 && !KeyDown(VK_SHIFT) &&
                       !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU);
      gAltAlone = false;
      if (mainMenu && (altAlone || f10)) {
        mainMenu->EnterMenuMode(nullptr);
        return 1;
      }
    } else if (key == VK_MENU) {
      gAltAlone = true;
    } else {
      gAltAlone = false;
      // Any other key-down tries the shortcuts and returns 0 when none ran, without chaining.
      return RunShortCut(manager, key) ? 1 : 0;
    }
  }
  if (gNoChaining) return 0;
  return CallNextHookEx(gKeyboardHook, code, key, keyData);
}

void InstallBarHooks() {
  // Each hook is installed only if its handle is still zero, so repeated calls keep the existing
  // hooks.
  if (!gKeyboardHook) gKeyboardHook = SetWindowsHookEx(WH_KEYBOARD, KeyboardHook);
  if (!gMouseHook) gMouseHook = SetWindowsHookEx(WH_MOUSE, MouseHook);
  if (!gCallWndProcHook) gCallWndProcHook = SetWindowsHookEx(WH_CALLWNDPROC, CallWndProcHook);
}

void RemoveBarHooks() {
  // Unhooks in the reverse of install order, then clears the handles and the Alt, swallow, block,
  // chaining and guard flags.
  if (gCallWndProcHook) UnhookWindowsHookEx(gCallWndProcHook);
  if (gMouseHook) UnhookWindowsHookEx(gMouseHook);
  if (gKeyboardHook) UnhookWindowsHookEx(gKeyboardHook);
  gCallWndProcHook = gMouseHook = gKeyboardHook = 0;
  gAltAlone = gSwallowKeyUp = gKeysBlocked = gNoChaining = gMouseGuard = false;
}

// The keyboard hook's handle alone stands for all three hooks.
bool BarHooksInstalled() {
  return gKeyboardHook != 0;
}
