// Popup menus built from item links, and the context menus of controls.
#include "bars/BarPopupMenu.h"

#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "platform/Forms.h"
#include "platform/WinApi.h"

TBarPopupMenu::TBarPopupMenu(TComponent* owner) : TPopupMenu(owner) {
  // Throws before anything is registered, so a failed construction leaves no entry in any manager.
  if (BarManagerCount() == 0) throw EBarError(LoadBarString(sBarNoManagers));
  // Only a form owner is searched for its own manager; other owners, or a form without one, fall
  // back to the first manager.
  TBarManager* manager = dynamic_cast<TCustomForm*>(owner) ? FindBarManager(owner) : nullptr;
  if (!manager) manager = GetBarManager(0);
  FBarManager = manager;
  manager->RegisterPopupMenu(this);
  FFont = std::make_unique<TFont>();
  FFont->Assign(&manager->Font());
  FItemLinks = std::make_unique<TBarItemLinks>(manager, this);
  FItemLinks->SetUseRecentItems(false);
}

TBarPopupMenu::~TBarPopupMenu() {
  // The open menu window is closed first, then the item links go, and only then is the menu
  // unregistered from the manager.
  CloseMenu();
  FItemLinks.reset();
  if (FBarManager) FBarManager->UnregisterPopupMenu(this);
}

void TBarPopupMenu::SetBarManager(TBarManager* value) {
  if (value == FBarManager) return;
  // Clearing the manager is accepted only while the component is being destroyed, so a live menu
  // keeps its manager.
  if (!value && !(ComponentState() & csDestroying)) return;
  CloseMenu();
  if (FBarManager) FBarManager->UnregisterPopupMenu(this);
  FBarManager = value;
  if (value) value->RegisterPopupMenu(this);
  FItemLinks->SetBarManager(value);
  // The new manager's font is copied only while the menu has no font of its own.
  if (value && !FUseOwnFont) FFont->Assign(&value->Font());
}

void TBarPopupMenu::SetFont(const TFont& value) {
  FFont->Assign(&value);
  FUseOwnFont = true;
}

void TBarPopupMenu::SetUseOwnFont(bool value) {
  if (value == FUseOwnFont) return;
  FUseOwnFont = value;
  // Turning the own font off recopies the manager's font; turning it on keeps the current font
  // unchanged.
  if (!value && FBarManager) FFont->Assign(&FBarManager->Font());
}

void TBarPopupMenu::SetUseRecentItems(bool value) {
  FUseRecentItems = value;
  FItemLinks->SetUseRecentItems(value);
}

void TBarPopupMenu::Loaded() {
  TPopupMenu::Loaded();
  FItemLinks->AfterLoad(true);
}

void TBarPopupMenu::DoPaintBar(TCanvas& canvas, const TRect& rect) {
  if (OnPaintBar) OnPaintBar(this, canvas, rect);
}

TBarSubMenuControl* TBarPopupMenu::MenuWindow() const {
  auto* menu = dynamic_cast<TBarSubMenuControl*>(FItemLinks->BarControl());
  // The item links' bar control counts as the menu window only while it is a live submenu control;
  // otherwise the menu is treated as closed.
  return menu && IsLiveBarControl(menu) ? menu : nullptr;
}

void TBarPopupMenu::SetOpener(TBarItemControl* control, bool selectFirst) {
  FOpener = control;
  FSelectFirst = selectFirst;
}

void TBarPopupMenu::CloseMenu() {
  if (TBarSubMenuControl* menu = MenuWindow()) menu->DestroyAndFree();
}

void TBarPopupMenu::PopupEx(int x, int y, bool flag, int excludeWidth, int excludeHeight) {
  FPlacementFlag = flag;
  FExcludeWidth = excludeWidth;
  FExcludeHeight = excludeHeight;
  // The placement and exclusion values apply to this one opening; the guard skips resetting them
  // to their defaults if the menu object was destroyed while the menu ran.
  TGuardedPtr<TBarPopupMenu> self(this);
  PopupAtPos(x, y);
  if (!self) return;
  FPlacementFlag = true;
  FExcludeWidth = 0;
  FExcludeHeight = 0;
}

void TBarPopupMenu::PopupAtPos(int x, int y) {
  // Nothing happens without a manager or while a menu window is already open.
  if (!FBarManager || MenuWindow()) return;
  TBarItemControl* opener = FOpener;
  const bool selectFirst = FSelectFirst;
  // Opener and select-first are one-shot: they are cleared before showing, so later openings start
  // without them unless SetOpener is called again.
  FOpener = nullptr;
  FSelectFirst = false;
  // Whatever tracks the mouse now lets go.
  TCustomForm* form = dynamic_cast<TCustomForm*>(Owner());
  if (!form) form = FBarManager->OwnerForm();
  // WM_CANCELMODE to the owner form and to the capture window ends drags or mouse tracking before
  // the menu takes input.
  if (form && form->HandleAllocated()) SendMessage(form->Handle(), WM_CANCELMODE);
  if (const HWND capture = GetCapture()) {
    SendMessage(capture, WM_CANCELMODE);
    ReleaseCapture();
  }
  auto* menu = dynamic_cast<TBarSubMenuControl*>(FItemLinks->CreateBarControl());
  if (!menu) return;
  TGuardedPtr<TBarPopupMenu> self(this);
  menu->SetPopupMenu(this);
  menu->SetPosition(x, y);
  menu->SetExclude(FExcludeWidth, FExcludeHeight);
  if (auto* control = dynamic_cast<TWinControl*>(Owner()); control && control->HandleAllocated())
    menu->SetOwnerWindow(control->Handle());
  if (opener) menu->SetOwnerControl(opener);
  menu->OnPopup = [this](TObject*) {
    if (TPopupMenu::OnPopup) TPopupMenu::OnPopup(this);
  };
  // Close-up clears FPoppedUp, which is what ends the modal loop below.
  menu->OnCloseUp = [this](TObject*) {
    FPoppedUp = false;
    if (OnCloseUp) OnCloseUp(this);
  };
  FPoppedUp = true;
  menu->SetAnimate(true);
  // Showing can run handlers that destroy the menu or this object, so both are checked through
  // guards before first-item selection.
  TGuardedPtr<TBarSubMenuControl> window(menu);
  menu->ShowWindowAnimated();
  if (!self) return;
  if (selectFirst && window && IsLiveBarControl(menu) && menu->ItemLinks())
    if (TBarItemLink* first = menu->ItemLinks()->FirstSelectable())
      if (first->Control()) menu->SelectControl(first->Control());
  if (FNonModal) return;
  // The caller waits here until the menu has closed; the menu's commands run meanwhile.
  TMsg msg;
  while (self && FPoppedUp) {
    // On WM_QUIT the quit is posted again so the application's main loop still receives it after
    // the menu returns.
    if (!GetMessage(msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!self || !FPoppedUp) {
      // A message fetched just after the menu closed is posted back, so the caller's loop handles
      // it rather than losing it.
      PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      break;
    }
    // WM_COMMAND messages are dropped, not dispatched, while the menu is open.
    if (msg.message == WM_COMMAND) continue;
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
}

// ---------------------------------------------------------------------------------------------
// Context menus of controls

class TBarPopupMenuLinks::TNotifier : public TComponent {
 public:
  explicit TNotifier(TBarPopupMenuLinks* links) : TComponent(nullptr), FLinks(links) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // On removal of a watched control or menu, every link that refers to it is set to nullptr, so
    // no link keeps a pointer to the freed component.
    if (operation != opRemove) return;
    for (auto& link : FLinks->FItems) {
      if (reinterpret_cast<TComponent*>(link->FControl) == component) link->FControl = nullptr;
      if (link->FPopupMenu == component) link->FPopupMenu = nullptr;
    }
  }

 private:
  TBarPopupMenuLinks* FLinks;
};

TBarPopupMenuLinks::TBarPopupMenuLinks(TBarManager* manager)
    : FManager(manager), FNotifier(std::make_unique<TNotifier>(this)) {}

TBarPopupMenuLinks::~TBarPopupMenuLinks() {
  FItems.clear();
}

TBarPopupMenuLink* TBarPopupMenuLinks::Add() {
  FItems.push_back(std::make_unique<TBarPopupMenuLink>(this));
  return FItems.back().get();
}

void TBarPopupMenuLinks::Delete(int index) {
  // No bounds check: index must be in [0, Count()).
  FItems.erase(FItems.begin() + index);
}

void TBarPopupMenuLinks::Watch(TComponent* component) {
  if (component) component->FreeNotification(FNotifier.get());
}

bool TBarPopupMenuLinks::HandleContextMenu(TWinControl* control, HWND window, TPoint screenPoint) {
  // At design time context menus are left to the control.
  if (!control || FManager->IsDesigning()) return false;
  TGuardedPtr<TWinControl> guard(control);
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    TBarPopupMenuLink* link = FItems[i].get();
    if (link->Control() != control) continue;
    if (link->DoPopup(window, screenPoint)) return true;
    // If an earlier link's handlers destroyed the control, the search stops instead of comparing
    // further links against it.
    if (!guard) return false;
  }
  return false;
}

void TBarPopupMenuLink::SetControl(TWinControl* value) {
  if (value) {
    TCustomForm* form = GetParentForm(value);
    TBarManager* manager = FCollection->BarManager();
    // A control whose parent form is not the manager's owner form is stored as nullptr, yet still
    // passed to Watch, which ignores nullptr.
    if (!form || form != manager->OwnerForm()) value = nullptr;
  }
  FControl = value;
  FCollection->Watch(value);
}

void TBarPopupMenuLink::SetPopupMenu(TBarPopupMenu* value) {
  FPopupMenu = value;
  FCollection->Watch(value);
}

void TBarPopupMenuLink::Assign(const TBarPopupMenuLink& source) {
  // Copies through the setters, so the form check and the free notification apply to the copy as
  // well.
  SetControl(source.FControl);
  SetPopupMenu(source.FPopupMenu);
}

bool TBarPopupMenuLink::DoPopup(HWND window, TPoint screenPoint) {
  // A context-menu message waiting for the window is the request being served.
  TMsg pending;
  // Drains every queued WM_CONTEXTMENU for the window so the same request is not served twice.
  while (PeekMessage(pending, window, WM_CONTEXTMENU, WM_CONTEXTMENU, PM_REMOVE)) {
  }
  TWinControl* control = FControl;
  if (!control) return false;
  const bool byMouse = screenPoint.X != -1;
  TPoint point{0, 0};
  if (byMouse) {
    point = screenPoint;
    // Example: a click at screen (300, 200) on a window whose client origin is at screen (100, 50)
    // gives (200, 150); this is then mapped into the control's client area when the window is
    // another one.
    ScreenToClient(window, point);
  }
  TPoint controlPoint = point;
  if (window && control->HandleAllocated() && window != control->Handle())
    MapWindowPoints(window, control->Handle(), &controlPoint, 1);
  // From the keys the handler hears (-1, -1), as from the control's own request; the menu shows where
  // the control puts its context menu (its focused item, else its corner).
  if (!byMouse) controlPoint = control->ContextPopupPoint();
  bool handled = false;
  if (control->OnContextPopup)
    control->OnContextPopup(control, byMouse ? controlPoint : TPoint{-1, -1}, handled);
  if (handled) return true;
  // Allowed by default only when a menu is bound; OnAction may move the point or veto.
  bool allow = FPopupMenu != nullptr;
  if (OnAction) OnAction(this, controlPoint, byMouse, allow);
  if (!allow || !FPopupMenu) return false;
  // The control gets focus first, when it can take it, so the menu behaves as that control's own.
  if (control->Enabled() && control->CanFocus()) control->SetFocus();
  const TPoint screen = control->ClientToScreen(controlPoint);
  // Returns true even when PopupAtPos did nothing because a menu was already open.
  FPopupMenu->PopupAtPos(screen.X, screen.Y);
  return true;
}
