// What a bar manager does with its owner form's messages (seen through the framework's
// call-window-procedure hook): saving the layout when the form goes, floating bars that follow the
// program's activation and stay in the work area, and the menu of a maximised MDI child merged into
// the frame's main menu bar.
#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "bars/DockControl.h"
#include "bars/SystemMenuSubItem.h"
#include "platform/Forms.h"
#include "platform/Restore.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

bool IsBarWindowOf(TBarManager* manager, HWND window) {
  auto* control = dynamic_cast<TCustomBarControl*>(FindControl(window));
  return control && IsLiveBarControl(control) && control->GetBarManager() == manager;
}

// Every floating bar window of the manager.
std::vector<TBarControl*> FloatingBarWindows(TBarManager* manager) {
  std::vector<TBarControl*> result;
  for (int i = 0; i < manager->Bars().Count(); ++i) {
    TBar* bar = manager->Bars().Items(i);
    TBarControl* control = bar->Control();
    if (control && bar->DockingStyle() == dsNone && bar->Visible() && control->HandleAllocated())
      result.push_back(control);
  }
  return result;
}

// Alt+- with a maximised MDI child (the child hands the key to the frame): the child's window menu at
// the start of the main menu bar drops down, as its accelerator would open it.
void DropDownSystemMenuItem(TBarManager* manager) {
  if (manager->IsCustomizing() || !manager->HasMaximizedMDIChild()) return;
  TBar* bar = manager->MainMenuBar();
  TBarControl* window = bar && bar->Visible() ? bar->Control() : nullptr;
  if (!window || !window->HandleAllocated() || !IsLiveBarControl(window)) return;
  TBarItemLinks& links = bar->ItemLinks();
  if (links.Count() == 0 || !dynamic_cast<TSystemMenuSubItem*>(links.Items(0)->Item())) return;
  TBarItemControl* control = links.Items(0)->Control();
  if (!control) return;
  TGuardedPtr<TBarControl> guard(window);
  window->EnterMenuMode(control);
  if (!guard || !window->HasControl(control)) return;
  if (control->OpensOnHover()) window->SetDropDownMode(true);
  control->Click(false);
}

}  // namespace

HWND TBarManager::GetActiveMDIChild(bool* maximized) const {
  if (maximized) *maximized = false;
  TCustomForm* form = FOwnerForm;
  if (!form || form->FormStyle() != fsMDIForm || !form->ClientHandle()) return 0;
  const auto child = static_cast<HWND>(SendMessage(form->ClientHandle(), WM_MDIGETACTIVE));
  if (child && maximized) *maximized = IsZoomed(child);
  return child;
}

void TBarManager::ShowFloatingBars(bool show) {
  for (TBarControl* control : FloatingBarWindows(this)) {
    if (show) {
      ShowWindow(control->Handle(), SW_SHOWNA);
      control->Update();
    } else {
      ShowWindow(control->Handle(), SW_HIDE);
    }
  }
}

void TBarManager::KeepFloatingBarsInWorkArea() {
  for (int i = 0; i < Bars().Count(); ++i) {
    TBar* bar = Bars().Items(i);
    if (bar->DockingStyle() != dsNone) continue;
    TBarControl* control = bar->Control();
    TRect rect;
    if (control && control->HandleAllocated())
      GetWindowRect(control->Handle(), rect);
    else
      rect = TRect{bar->FloatLeft(), bar->FloatTop(), bar->FloatLeft() + bar->FloatClientWidth(),
                   bar->FloatTop() + bar->FloatClientHeight()};
    const TRect work = MonitorWorkArea(Point(rect.Left, rect.Top));
    int dx = 0;
    int dy = 0;
    if (rect.Bottom > work.Bottom) dy = work.Bottom - rect.Bottom;
    if (rect.Right > work.Right) dx = work.Right - rect.Right;
    if (rect.Top + dy < work.Top) dy = work.Top - rect.Top;
    if (rect.Left + dx < work.Left) dx = work.Left - rect.Left;
    if (dx == 0 && dy == 0) continue;
    if (control && control->HandleAllocated()) {
      control->SetBounds(rect.Left + dx, rect.Top + dy, rect.Width(), rect.Height());
    } else {
      bar->SetFloatLeft(rect.Left + dx);
      bar->SetFloatTop(rect.Top + dy);
    }
  }
}

void TBarManager::ItemHelp(TPoint point) {
  // The selected item of the open menus (or of the nearest menu up the chain with one), else the item
  // under the help point.
  TBarItemControl* control = nullptr;
  TCustomBarControl* active = GetActiveBarControl();
  if (active && IsLiveBarControl(active)) {
    for (TCustomBarControl* c = active; c && !control && IsLiveBarControl(c); c = c->ParentBarControl())
      control = c->SelectedControl();
  } else if (auto* bar = dynamic_cast<TCustomBarControl*>(FindControl(WindowFromPoint(point)));
             bar && IsLiveBarControl(bar)) {
    control = bar->ControlAtPos(bar->ScreenToClient(point));
  }
  TBarItem* item = control ? control->Item() : nullptr;
  if (!item || item->HelpContext() == 0) return;
  const int context = item->HelpContext();
  if (active && IsLiveBarControl(active)) active->HideAll();
  TCustomForm* form = FOwnerForm;
  if (form && (form->BorderIcons() & biHelp))
    Application->HelpCommand(HELP_CONTEXTPOPUP, context);
  else
    Application->HelpContext(context);
}

void TBarManager::DoCloseButtonClick() {
  if (OnCloseButtonClick) OnCloseButtonClick(this);
}

void TBarManager::OwnerFormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TCustomForm* form = FOwnerForm;
  if (!form) return;
  const bool formGoing = (form->ComponentState() & csDestroying) != 0;
  if (msg == WM_DESTROY) {
    // A mere re-creation of the form's window saves nothing.
    if (formGoing && !IsDesigning()) {
      if (FStoreInRegistry && !FRegistryPath.empty()) SaveToRegistry(FRegistryPath);
      if (FStoreInIniFile && !FIniFileName.empty()) SaveToIniFile(FIniFileName);
    } else if (!formGoing) {
      FFormWindowGone = true;
    }
    return;
  }
  if (formGoing || IsDestroying()) return;
  // The activation step: floating bars hide while the program is inactive.
  auto activation = [this, form](bool activating, HWND other) {
    if (FActivating) return;
    const TRestore activatingFlag(FActivating, true);
    if (!activating) {
      if (TCustomBarControl* active = GetActiveBarControl();
          active && IsLiveBarControl(active) && active->GetBarManager() == this)
        active->HideAll();
      // Another window of the program keeps them; another program, or none, hides them.
      const bool ours = other && FindControl(other) != nullptr;
      if (!ours) {
        ShowFloatingBars(false);
        if (form->HandleAllocated()) SendMessage(form->Handle(), WM_NCACTIVATE, 0);
      }
    } else if (form->WindowState() != wsMinimized) {
      ShowFloatingBars(true);
    }
  };
  switch (msg) {
    case WM_CREATE:
      // The form's window was made again: a floating bar's window, which the old one owned, went
      // with it (docked bars' windows, children of the form's, are made again with it). The floating
      // bars still visible without a window are shown again, owned by the new one. (The form's first
      // window may be made while a bar shows its window: nothing is done then.)
      if (!FFormWindowGone) return;
      FFormWindowGone = false;
      for (int i = 0; i < Bars().Count(); ++i) {
        TBar* bar = Bars().Items(i);
        TBarControl* control = bar->Control();
        if (!bar->Visible() || bar->DockingStyle() != dsNone || !control || control->HandleAllocated())
          continue;
        bar->SetVisible(false);
        bar->SetVisible(true);
      }
      return;
    case WM_ACTIVATE: {
      const bool activating = LoWord(wParam) != WA_INACTIVE;
      const auto other = static_cast<HWND>(lParam);
      if (!activating && IsBarWindowOf(this, other)) return;
      activation(activating, other);
      if (form->FormStyle() == fsMDIForm && (!activating || !IsCustomizing()))
        if (const HWND child = GetActiveMDIChild()) SendMessage(child, WM_ACTIVATE, wParam, lParam);
      return;
    }
    case WM_ACTIVATEAPP:
      if (wParam == 0) {
        activation(false, 0);
        SetSelectedItem(nullptr);
      } else {
        activation(true, 0);
      }
      return;
    case WM_SYSCOLORCHANGE:
      UpdateFlatColors();
      RebuildAllBars();
      return;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) KeepFloatingBarsInWorkArea();
      return;
    case WM_DISPLAYCHANGE:
      KeepFloatingBarsInWorkArea();
      return;
    case WM_WINDOWPOSCHANGING: {
      const TWindowPos* pos = WindowPosOf(lParam);
      if (pos && (pos->flags & SWP_HIDEWINDOW)) activation(false, 0);
      return;
    }
    case WM_SYSCOMMAND: {
      const WPARAM command = wParam & 0xFFF0;
      if (command == SC_KEYMENU && lParam == '-') {
        DropDownSystemMenuItem(this);
        return;
      }
      if (command == SC_CLOSE)
        if (TCustomBarControl* active = GetActiveBarControl();
            active && IsLiveBarControl(active) && active->GetBarManager() == this)
          active->HideAll();
      if (command == SC_MINIMIZE || command == SC_CLOSE) ShowFloatingBars(false);
      if (command == SC_MAXIMIZE || command == SC_RESTORE) ShowFloatingBars(true);
      return;
    }
    case WM_MDIACTIVATE:
      if (form->FormStyle() == fsMDIChild)
        activation(static_cast<HWND>(lParam) == (form->HandleAllocated() ? form->Handle() : 0), 0);
      return;
    case WM_HELP:
      if (const THelpInfo* info = HelpInfoOf(lParam);
          !IsDesigning() && info && info->iContextType == HELPINFO_WINDOW)
        ItemHelp(info->MousePos);
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// MDI menu merging

void TBarManager::MDIChildMessage(UINT msg, HWND child) {
  if (IsDestroying()) return;
  // A child that goes is forgotten, so that nothing refers to it afterwards.
  if (msg == WM_DESTROY && child && child == FLastActiveMDIChild) {
    MergeMDIChild(child, false);
    FLastActiveMDIChild = 0;
    FLastMDIChildMaximized = false;
    if (TBar* bar = MainMenuBar(); bar && bar->Control()) bar->Control()->Rebuild();
    return;
  }
  bool maximized = false;
  HWND active = GetActiveMDIChild(&maximized);
  if (msg == WM_DESTROY && active == child) {
    active = 0;
    maximized = false;
  }
  const bool changed = maximized != FLastMDIChildMaximized;
  if (active == FLastActiveMDIChild) {
    if (changed) MergeMDIChild(active, maximized);
  } else {
    if (FLastActiveMDIChild && IsWindow(FLastActiveMDIChild)) MergeMDIChild(FLastActiveMDIChild, false);
    if (active) MergeMDIChild(active, true);
  }
  const bool stateChanged = changed || active != FLastActiveMDIChild;
  FLastActiveMDIChild = active;
  FLastMDIChildMaximized = maximized;
  if (stateChanged)
    if (TBar* bar = MainMenuBar(); bar && bar->Control() && bar->Control()->HandleAllocated())
      bar->Control()->Rebuild();
}

void TBarManager::MergeMDIChild(HWND child, bool adding) {
  TBar* mainBar = MainMenuBar();
  if (!mainBar) return;
  const bool maximized = IsZoomed(child);
  // A maximised child's window menu stands first on the menu bar, whether or not the child has a menu
  // bar of its own to merge.
  if (adding && maximized)
    AddSystemMenuItem(child);
  else
    RemoveSystemMenuItem();
  auto* form = dynamic_cast<TCustomForm*>(FindControl(child));
  TBarManager* childManager = form ? FindBarManager(form) : nullptr;
  if (!childManager || childManager == this) return;
  TBar* childBar = childManager->MainMenuBar();
  if (!childBar) return;
  TBarItemLinks& links = mainBar->ItemLinks();
  if (adding) {
    if (!(FAlwaysMerge || maximized) || FMergedManager == childManager) return;
    FMergedBarVisible = childBar->Visible();
    FMergedManager = childManager;
    if (OnMenuMerge) {
      OnMenuMerge(this, childManager, true);
    } else {
      links.BeginUpdate();
      for (int i = 0; i < childBar->ItemLinks().Count(); ++i)
        links.Add()->Assign(childBar->ItemLinks().Items(i));
      links.EndUpdate();
    }
    childBar->SetVisible(false);
    return;
  }
  if (FMergedManager != childManager) return;
  links.BeginUpdate();
  for (int i = links.Count() - 1; i >= 0; --i) {
    TBarItem* item = links.Items(i)->Item();
    if (item && item->BarManager() == childManager) links.Delete(i);
  }
  links.EndUpdate();
  if (OnMenuMerge) OnMenuMerge(this, childManager, false);
  FMergedManager = nullptr;
  if (!childBar->Visible() && FMergedBarVisible) childBar->SetVisible(true);
}

void TBarManager::AddSystemMenuItem(HWND child) {
  TBar* mainBar = MainMenuBar();
  if (!mainBar || !GetSystemMenu(child, false)) return;
  TBarItemLinks& links = mainBar->ItemLinks();
  if (links.Count() > 0)
    if (auto* item = dynamic_cast<TSystemMenuSubItem*>(links.Items(0)->Item());
        item && item->ChildWindow() == child)
      return;
  RemoveSystemMenuItem();
  links.BeginUpdate();
  FreeUnusedTempItems();
  auto* item = new TSystemMenuSubItem(OwnerForm());
  item->SetBarManager(this);
  item->SetChildWindow(child);
  AddTempItem(item);
  links.Insert(0)->SetItem(item);
  links.EndUpdate();
}

void TBarManager::RemoveSystemMenuItem() {
  TBar* mainBar = MainMenuBar();
  if (!mainBar) return;
  TBarItemLinks& links = mainBar->ItemLinks();
  if (links.Count() == 0 || !dynamic_cast<TSystemMenuSubItem*>(links.Items(0)->Item())) return;
  links.BeginUpdate();
  links.Delete(0);
  links.EndUpdate();
  FreeUnusedTempItems();
}

bool TBarManager::HasMaximizedMDIChild() const {
  return FLastActiveMDIChild && FLastMDIChildMaximized && IsWindow(FLastActiveMDIChild);
}
