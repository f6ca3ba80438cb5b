// Bars and their collection: properties, showing and hiding the bar window, docking, the drag loop.
#include "bars/Bar.h"

#include <algorithm>

#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/DockControl.h"
#include "platform/Forms.h"
#include "platform/WinApi.h"

// ---------------------------------------------------------------------------------------------
// TBar

TBar::TBar(TBars* collection) : FCollection(collection), FFont(std::make_unique<TFont>()) {
  // The font starts as a copy of the manager's font, and FUseOwnFont stays false, so
  // ManagerFontChanged keeps it in step until a font of the bar's own is set.
  TBarManager* manager = collection->BarManager();
  FFont->Assign(&manager->Font());
  FItemLinks = std::make_unique<TBarItemLinks>(manager, this);
  // Any change to the links rebuilds the bar's window through LinksChanged, unless updates are
  // locked.
  FItemLinks->OnChange = [this](TBarItemLinks*) { LinksChanged(); };
}

TBar::~TBar() {
  TBarManager* manager = GetBarManager();
  // Manager events and designer notification are skipped while the manager itself is being
  // destroyed.
  if (manager && !manager->IsDestroying()) {
    if (manager->OnBarDelete) manager->OnBarDelete(manager, this);
    manager->DesignerModified();
  }
  FVisible = true;  // so that hiding destroys the window
  HideWindow();
  FVisible = false;
  // The loop runs over a copy, so it stays valid even if a notification changes FClients. Each
  // client gets opRemove for this bar.
  for (TBarItem* client : std::vector<TBarItem*>(FClients)) client->BarNotification(opRemove, this);
  FClients.clear();
  FItemLinks.reset();
  // A bar that was the manager's main menu leaves no pointer to itself behind in the manager.
  if (manager && manager->MainMenuBar() == this) manager->SetMainMenuBar(nullptr);
}

int TBar::Index() const {
  // Returns -1 when the bar is not in its collection, as during destruction after TBars::Delete
  // has taken it out of the list.
  return FCollection->IndexOf(this);
}

TBarManager* TBar::GetBarManager() const {
  return FCollection->BarManager();
}

void TBar::LinksChanged() {
  // While FLockUpdate is set, rebuilds are skipped. SetLockUpdate(false) then rebuilds once to
  // catch up.
  if (FControl && !FLockUpdate) FControl->Rebuild();
}

void TBar::SetAllowClose(bool value) {
  if (value == FAllowClose) return;
  FAllowClose = value;
  // Only a floating window (dsNone) is rebuilt. The customize form is refreshed either way.
  if (FControl && FControl->DockingStyle() == dsNone) FControl->Rebuild();
  CustFormRefreshBar(this);
}

void TBar::SetAllowQuickCustomizing(bool value) {
  if (value == FAllowQuickCustomizing) return;
  FAllowQuickCustomizing = value;
  // The window is rebuilt only when the manager's style is not bmsStandard.
  if (FControl && GetBarManager()->Style() != bmsStandard) FControl->Rebuild();
}

void TBar::SetBorderStyle(TBarBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // A border change recreates the window itself rather than rebuilding its items.
  if (FControl) FControl->RecreateWnd();
}

void TBar::SetSizeGrip(bool value) {
  if (value == FSizeGrip) return;
  FSizeGrip = value;
  // The grip setting only affects a borderless bar docked at the bottom, so other bars keep their
  // window as it is.
  if (FControl && IsBorderlessBottom()) FControl->RecreateWnd();
}

void TBar::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  TBarManager* manager = GetBarManager();
  // Duplicate captions are rejected silently. For example, with bars "File" and "Edit", setting
  // the second one's caption to "File" returns with it still "Edit", and nothing is refreshed.
  for (int i = 0; i < FCollection->Count(); ++i)
    if (FCollection->Items(i) != this && FCollection->Items(i)->Caption() == value) return;
  FCaption = value;
  if (FControl) FControl->CaptionChanged();
  // A nameless bar takes a unique name made from the caption, except while loading. For example,
  // caption "Tools" with another bar already named "Tools" gives "Tools1".
  if (FName.empty() && !manager->IsLoading()) FName = FCollection->UniqueName(value);
  CustFormRefreshBar(this);
  manager->DesignerModified();
}

TBarDockControl* TBar::DockControl() const {
  return FDockControl;
}

void TBar::SetDockControl(TBarDockControl* value) {
  TBarManager* manager = GetBarManager();
  // A dock control belonging to another manager is ignored.
  if (value && value->BarManager() != manager) return;
  // While loading, the value is only recorded. ApplyLoadedValues sets it once loading ends.
  if (manager->IsLoading()) {
    FPendingDockControl = value;
    FHasPendingDockControl = true;
    return;
  }
  if (value == FDockControl) return;
  // The window has to move when it exists and either goes into a new dock control or leaves one
  // while docked. Hiding destroys the window, and showing it again makes ShowWindow place it under
  // the new docking.
  const bool moves = FControl && (value || (FDockControl && FControl->DockingStyle() != dsNone));
  const bool wasVisible = FVisible;
  if (moves) SetVisible(false);
  FDockControl = value;
  FItemLinks->RefreshVisible(-1);
  // With the guard clear, the bar takes the new dock control's style. Setting a null dock control
  // leaves FDockingStyle as it was, so the bar goes to the edge dock of that style.
  if (!FDockingGuard) {
    FDockingGuard = true;
    if (value) FDockingStyle = value->DockingStyle();
    FDockingGuard = false;
  }
  if (moves && wasVisible) SetVisible(true);
  // The manager is told of the change even when no window moved.
  manager->DoBarDockingStyleChange(this);
}

TBarDockControl* TBar::DockedDockControl() const {
  return FDockedDockControl;
}

void TBar::SetDockedDockControl(TBarDockControl* value) {
  if (value && value->BarManager() != GetBarManager()) return;
  if (value == FDockedDockControl) return;
  FDockedDockControl = value;
  GetBarManager()->DesignerModified();
}

TBarDockingStyle TBar::DockedDockingStyle() const {
  // The remembered docked style comes from the remembered dock control when there is one, else
  // from the stored field.
  return FDockedDockControl ? FDockedDockControl->DockingStyle() : FDockedDockingStyle;
}

void TBar::SetDockedDockingStyle(TBarDockingStyle value) {
  if (value == FDockedDockingStyle) return;
  FDockedDockingStyle = value;
  GetBarManager()->DesignerModified();
}

TBarDockingStyle TBar::DockingStyle() const {
  // A bar in a dock control always reports that control's style. FDockingStyle counts only when
  // there is none.
  return FDockControl ? FDockControl->DockingStyle() : FDockingStyle;
}

void TBar::SetDockingStyle(TBarDockingStyle value) {
  TBarManager* manager = GetBarManager();
  if (manager->IsLoading()) {
    FPendingDockingStyle = value;
    FHasPendingDockingStyle = true;
    return;
  }
  // A bar in a dock control has the dock control's style: that style leaves it there.
  if (value == DockingStyle()) return;
  // moves compares the window's actual docking with the requested style, not the bar's stored one.
  const bool moves = FControl && FControl->DockingStyle() != value;
  const bool wasVisible = FVisible;
  if (moves) SetVisible(false);
  FDockingStyle = value;
  if (!FDockingGuard) {
    FDockingGuard = true;
    // Setting a style drops any placed dock control, so RealDockControl then yields the edge dock
    // of the new style.
    FDockControl = nullptr;
    FDockingGuard = false;
  }
  FItemLinks->RefreshVisible(-1);
  if (moves && wasVisible) SetVisible(true);
  manager->DoBarDockingStyleChange(this);
}

void TBar::SetFont(const TFont& value) {
  FFont->Assign(&value);
  // Assigning a font always makes it the bar's own, so later manager font changes no longer reach
  // it.
  FUseOwnFont = true;
  if (FControl) FControl->UpdateFont();
}

void TBar::SetUseOwnFont(bool value) {
  if (value == FUseOwnFont) return;
  FUseOwnFont = value;
  // Turning the own font off copies the manager's font back at once. Turning it on keeps the
  // current font unchanged.
  if (!value) {
    FFont->Assign(&GetBarManager()->Font());
    if (FControl) FControl->UpdateFont();
  }
}

void TBar::ManagerFontChanged() {
  if (FUseOwnFont) return;
  FFont->Assign(&GetBarManager()->Font());
  if (FControl) FControl->UpdateFont();
}

void TBar::SetIsMainMenu(bool value) {
  if (value == FIsMainMenu) return;
  TBarManager* manager = GetBarManager();
  // The manager's update lock is held across the swap and then restored to its previous value
  // rather than cleared, so a lock already held by a caller survives.
  const bool lock = manager->LockUpdate();
  manager->SetLockUpdate(true);
  if (value) {
    // There is only one main menu: the current one is demoted first, which clears its WholeRow and
    // MultiLine and rebuilds it.
    if (TBar* current = manager->MainMenuBar(); current && current != this) current->SetIsMainMenu(false);
    FIsMainMenu = true;
    manager->SetMainMenuBar(this);
    // Fields are set directly, not through their setters, so a docked window is rebuilt only once
    // at the end. SetMultiLine refuses to turn wrapping off while the bar is the main menu.
    FWholeRow = true;
    FMultiLine = true;
  } else {
    FIsMainMenu = false;
    if (manager->MainMenuBar() == this) manager->SetMainMenuBar(nullptr);
    FMultiLine = false;
    FWholeRow = false;
  }
  manager->SetLockUpdate(lock);
  if (FControl && FControl->DockingStyle() != dsNone) FControl->Rebuild();
  CustFormRefreshBar(this);
}

void TBar::SetItemLinks(const TBarItemLinks& value) {
  FItemLinks->Assign(&value);
}

void TBar::SetMultiLine(bool value) {
  if (value == FMultiLine) return;
  if (!value && FIsMainMenu) return;
  FMultiLine = value;
  if (FControl && FControl->DockingStyle() != dsNone) FControl->Rebuild();
}

void TBar::SetRotateWhenVertical(bool value) {
  if (value == FRotateWhenVertical) return;
  FRotateWhenVertical = value;
  if (FControl) FControl->UpdateFont();
}

void TBar::SetShowMark(bool value) {
  if (value == FShowMark) return;
  FShowMark = value;
  if (FControl) FControl->Rebuild();
}

void TBar::SetUseRecentItems(bool value) {
  if (value == FUseRecentItems) return;
  FUseRecentItems = value;
  FItemLinks->SetUseRecentItems(value);
}

void TBar::SetUseRestSpace(bool value) {
  if (value == FUseRestSpace) return;
  FUseRestSpace = value;
  if (FControl) FControl->Rebuild();
}

void TBar::SetWholeRow(bool value) {
  if (value == FWholeRow) return;
  FWholeRow = value;
  // Hiding destroys a docked window and showing recreates it, so the dock lays the bar out again.
  // A floating bar keeps its window.
  if (FControl && FControl->DockingStyle() != dsNone) {
    SetVisible(false);
    SetVisible(true);
  }
}

void TBar::SetLockUpdate(bool value) {
  if (value == FLockUpdate) return;
  FLockUpdate = value;
  // Unlocking rebuilds once for the link changes skipped while locked. Locking itself does nothing
  // to the window.
  if (!value && FControl) FControl->Rebuild();
}

bool TBar::Visible() const {
  return FVisible;
}

void TBar::SetVisible(bool value) {
  TBarManager* manager = GetBarManager();
  // Showing is refused while the manager is being destroyed; hiding still goes through.
  if (value && manager->IsDestroying()) return;
  if (manager->IsLoading()) {
    FPendingVisible = value;
    FHasPendingVisible = true;
    return;
  }
  if (value == FVisible) return;
  if (!value) {
    // The position is saved from the window before HideWindow destroys it.
    if (FControl) FControl->SaveBarPosition();
    FVisible = false;
    HideWindow();
  } else {
    FVisible = true;
    ShowWindow();
  }
  CustFormRefreshBar(this);
  if (manager->OnBarVisibleChange) manager->OnBarVisibleChange(manager, this);
  // DesignerModified is skipped while the collection is loading, but the visibility event still
  // fires.
  if (!FCollection->Loading()) manager->DesignerModified();
}

void TBar::ShowWindow() {
  TBarManager* manager = GetBarManager();
  // Each show makes a new window from the links. The bar holds it in FControl until HideWindow
  // deletes it.
  auto* control = static_cast<TBarControl*>(FItemLinks->CreateBarControl());
  if (!control) return;
  FControl = control;
  const TBarDockingStyle style = DockingStyle();
  if (style == dsNone) {
    // Window position changes are locked while the floating window is sized and placed, then
    // released.
    control->LockWindowPos();
    control->ChangeDocking(dsNone, nullptr);
    // The floating size is the client size for FFloatClientWidth plus the non-client frame. For
    // example, with frame width 3 in flat style, NCWidth(dsNone) is 2*3+2 = 8, added to size.cx.
    const TSize size = control->CalcSizeForWidth(dsNone, FFloatClientWidth);
    control->PlaceWindow(FFloatLeft, FFloatTop, size.cx + NCWidth(dsNone), size.cy + NCHeight(dsNone));
    control->UnlockWindowPos();
    TCustomForm* form = manager->OwnerForm();
    // A floating window is shown only if the owner form is visible and is the active window, or
    // the manager is customizing, or the form is the active MDI child of an active main form.
    // Otherwise it is created hidden.
    const bool show = form && form->Visible() &&
                      (form->Handle() == GetActiveWindow() || manager->IsCustomizing() ||
                       (Application->MainForm() && Application->MainForm()->ActiveMDIChild() == form &&
                        Application->MainForm()->Handle() == GetActiveWindow()));
    control->SetVisible(show);
  } else {
    TDockControl* dock = RealDockControl();
    if (!dock) return;
    control->LockWindowPos();
    control->ChangeDocking(style, dock);
    // The docked position is kept relative to the dock's client area and turned into screen
    // coordinates for DockBar.
    TPoint point = dock->ClientToScreen(Point(FDockedLeft, FDockedTop));
    FCollection->DockBar(style, dock, point, control);
    control->UnlockWindowPos();
    control->SetVisible(true);
  }
}

void TBar::HideWindow() {
  if (!FControl) return;
  // FControl is cleared before the delete, so anything reached during the window's destruction
  // sees the bar as having no window.
  TBarControl* control = FControl;
  FControl = nullptr;
  delete control;
}

TDockControl* TBar::RealDockControl() const {
  if (FDockControl) return FDockControl;
  // Without a placed dock control, this is the edge dock of the style. For dsNone, EdgeDockControl
  // gives nullptr.
  return FCollection->EdgeDockControl(FDockingStyle);
}

void TBar::ChangeDocking(TBarDockingStyle style, TDockControl* dockControl) {
  auto* placed = dynamic_cast<TBarDockControl*>(dockControl);
  // Only a TBarDockControl that is not one of the four edge docks is remembered as the bar's dock
  // control; edge docks are reached through the style instead.
  if (dockControl && FCollection->IsEdgeDockControl(dockControl)) placed = nullptr;
  // When the style changes, a newly placed dock control brings its own style; otherwise the bar
  // goes to the edge dock of the given style. With the style unchanged, only the dock control is
  // updated (nullptr for an edge dock).
  if (style != DockingStyle()) {
    if (placed && placed != FDockControl) {
      FDockingGuard = true;
      FDockControl = placed;
      FDockingStyle = placed->DockingStyle();
      FDockingGuard = false;
    } else {
      FDockingGuard = true;
      FDockingStyle = style;
      FDockControl = nullptr;
      FDockingGuard = false;
    }
  } else {
    FDockControl = placed;
  }
  GetBarManager()->DoBarDockingStyleChange(this);
}

void TBar::DockControlRemoved(TDockControl* dock) {
  if (FDockControl == dock || FDockedDockControl == dock) {
    // Only a bar actually placed in the removed dock is hidden. A dock that was merely the
    // remembered docked place is just forgotten.
    if (FDockControl == dock && FVisible) SetVisible(false);
    if (FDockControl == dock) FDockControl = nullptr;
    if (FDockedDockControl == dock) FDockedDockControl = nullptr;
  }
}

bool TBar::CanClose() const {
  // The main menu bar can never be closed, whatever AllowClose says.
  return FAllowClose && !FIsMainMenu;
}

int TBar::NCWidth(TBarDockingStyle style) const {
  const TBarManager* manager = GetBarManager();
  // Floating: the frame on both sides plus 2 (flat) or 8. For example, FrameWidth 4, not flat,
  // gives 2*4+8 = 16.
  if (style == dsNone) return 2 * manager->FrameWidth() + (manager->IsFlat() ? 2 : 8);
  // Borderless bars have no side frame except room for a shown size grip.
  if (FBorderStyle == bbsNone) return IsSizeGripShown() ? BarMetric(bmHScrollArrowWidth) : 0;
  // Horizontally docked bars get 4 plus the grip; vertical ones get only 4, their grip being
  // counted in NCHeight.
  if (style == dsTop || style == dsBottom) return 4 + manager->GripSize();
  return 4;
}

int TBar::NCHeight(TBarDockingStyle style) const {
  const TBarManager* manager = GetBarManager();
  if (style == dsNone)
    return 2 * manager->FrameHeight() + BarMetric(bmSmallCaptionHeight) + (manager->IsFlat() ? 2 : 3);
  // A borderless bottom bar keeps 2 pixels of height; other borderless bars keep none.
  if (FBorderStyle == bbsNone) return IsBorderlessBottom() ? 2 : 0;
  if (style == dsLeft || style == dsRight) return 4 + manager->GripSize();
  return 4;
}

bool TBar::IsBorderlessBottom() const {
  return FBorderStyle == bbsNone && DockingStyle() == dsBottom;
}

bool TBar::IsSizeGripShown() const {
  if (!IsBorderlessBottom() || !FSizeGrip) return false;
  TCustomForm* form = GetBarManager()->OwnerForm();
  // There is no grip without an owner form, or while that form is maximized.
  if (!form || form->WindowState() == wsMaximized) return false;
  // Before the window exists, the grip is taken as shown.
  if (!FControl) return true;
  // The window touches the bottom of its parent's client area, and so on up to the form.
  const TControl* control = FControl;
  // For example, a window with Top 380 and Height 20 in a parent of client height 420 ends at 400
  // < 420, so the grip is hidden. A control with no parent before the form is reached counts as
  // touching.
  while (control && control != form) {
    const TWinControl* parent = control->Parent();
    if (!parent) break;
    if (control->Top() + control->Height() < parent->ClientHeight()) return false;
    control = parent;
  }
  return true;
}

bool TBar::ExecuteShortCut(TShortCut shortCut) {
  // A zero shortcut never matches anything.
  if (shortCut == 0) return false;
  FItemLinks->UpdateActions();
  // visited is shared by the whole recursive search, so each link list is searched at most once.
  std::vector<const TBarItemLinks*> visited;
  return ExecuteShortCutIn(*FItemLinks, shortCut, visited);
}

bool TBar::ExecuteShortCutIn(TBarItemLinks& links, TShortCut shortCut,
                             std::vector<const TBarItemLinks*>& visited) {
  // A drop-down menu is searched once: a button placed in its own menu does not recurse.
  if (std::find(visited.begin(), visited.end(), &links) != visited.end()) return false;
  visited.push_back(&links);
  links.RebuildVisibleLists();
  for (int i = 0; i < links.AllCount(); ++i) {
    TBarItemLink* link = links.AllItems(i);
    TBarItem* item = link->Item();
    // Links without an item and disabled items are skipped; a disabled sub-menu hides everything
    // beneath it.
    if (!item || !item->Enabled()) continue;
    // Sub-menus are searched depth-first in link order, and their own shortcut is never checked.
    if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(item)) {
      if (ExecuteShortCutIn(subItem->ItemLinks(), shortCut, visited)) return true;
      continue;
    }
    // The first match wins and ends the search.
    if (item->CanClick() && item->ShortCut() == shortCut) {
      item->Click();
      return true;
    }
    // A drop-down button whose own shortcut does not match still has its drop-down menu searched.
    if (auto* button = dynamic_cast<TBarButton*>(item);
        button && button->ButtonStyle() == bsDropDown && button->DropDownMenu())
      if (ExecuteShortCutIn(button->DropDownMenu()->ItemLinks(), shortCut, visited)) return true;
  }
  return false;
}

void TBar::Assign(const TPersistent* source) {
  const auto* bar = dynamic_cast<const TBar*>(source);
  if (!bar) {
    // Sources that are not bars go to the base Assign.
    TPersistent::Assign(source);
    return;
  }
  SetAllowClose(bar->FAllowClose);
  SetAllowCustomizing(bar->FAllowCustomizing);
  SetAllowQuickCustomizing(bar->FAllowQuickCustomizing);
  SetAllowReset(bar->FAllowReset);
  // SetCaption may ignore the value. Copying a bar within the same collection leaves this bar's
  // caption unchanged, because the source already holds it.
  SetCaption(bar->FCaption);
  SetDockedDockControl(bar->FDockedDockControl);
  SetDockedDockingStyle(bar->FDockedDockingStyle);
  SetDockedLeft(bar->FDockedLeft);
  SetDockedTop(bar->FDockedTop);
  SetFloatLeft(bar->FFloatLeft);
  SetFloatTop(bar->FFloatTop);
  SetFloatClientWidth(bar->FFloatClientWidth);
  SetFloatClientHeight(bar->FFloatClientHeight);
  SetHidden(bar->FHidden);
  // SetIsMainMenu forces WholeRow and MultiLine. SetWholeRow below then takes the source's value,
  // while MultiLine keeps what SetIsMainMenu set.
  SetIsMainMenu(bar->FIsMainMenu);
  SetItemLinks(*bar->FItemLinks);
  SetNotDocking(bar->FNotDocking);
  SetOneOnRow(bar->FOneOnRow);
  SetRotateWhenVertical(bar->FRotateWhenVertical);
  SetRow(bar->FRow);
  SetWholeRow(bar->FWholeRow);
  // ChangeDocking only updates the docking fields and moves no window.
  ChangeDocking(bar->DockingStyle(), bar->FDockControl);
  SetUseRecentItems(bar->FUseRecentItems);
  SetUseRestSpace(bar->FUseRestSpace);
  // The font is copied before SetUseOwnFont, so if the source follows the manager while this bar
  // had its own font, the manager's font replaces the copy.
  FFont->Assign(bar->FFont.get());
  SetUseOwnFont(bar->FUseOwnFont);
  // Visibility comes last, so a window shown here is created with the copied docking, links and
  // font.
  SetVisible(bar->FVisible);
}

void TBar::AddClient(TBarItem* client) {
  // A client already listed is not added twice.
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) FClients.push_back(client);
}

void TBar::RemoveClient(TBarItem* client) {
  // Removes every occurrence; a client not in the list is a no-op.
  FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

void TBar::ApplyLoadedValues() {
  // The dock control goes first, and the style applies only if no dock control resulted, since a
  // dock control decides the style. Visibility comes last, so a shown window is created at the
  // final docking.
  if (FHasPendingDockControl) {
    FHasPendingDockControl = false;
    SetDockControl(FPendingDockControl);
  }
  if (!FDockControl && FHasPendingDockingStyle) {
    FHasPendingDockingStyle = false;
    SetDockingStyle(FPendingDockingStyle);
  }
  if (FHasPendingVisible) {
    FHasPendingVisible = false;
    SetVisible(FPendingVisible);
  }
}

// ---------------------------------------------------------------------------------------------
// TBars

TBars::TBars(TBarManager* manager) : FManager(manager) {
  auto* form = manager->OwnerForm();
  // FEdgeDocks is indexed by style. The four edge docks are created even without an owner form,
  // just left without a parent.
  const TBarDockingStyle styles[] = {dsLeft, dsTop, dsRight, dsBottom};
  for (TBarDockingStyle style : styles) {
    auto* dock = new TDockControl(form, style);
    dock->SetBarManager(manager);
    if (form) dock->SetParent(form);
    FEdgeDocks[style] = dock;
  }
}

TBars::~TBars() {
  while (!FItems.empty()) {
    // Bars are taken from the end. Each bar leaves the list, every manager item gets opRemove for
    // it, and it is destroyed when the iteration ends.
    std::unique_ptr<TBar> bar = std::move(FItems.back());
    FItems.pop_back();
    for (int i = 0; i < FManager->ItemCount(); ++i)
      FManager->GetItem(i)->BarNotification(opRemove, bar.get());
  }
  // Edge docks are freed after the bars. Slots cleared by ForgetEdgeDockControl hold nullptr, and
  // deleting them does nothing.
  for (TDockControl*& dock : FEdgeDocks) {
    delete dock;
    dock = nullptr;
  }
}

TBar* TBars::Items(int index) const {
  // For example, Items(5) with 5 bars throws "List index out of bounds (5)".
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)].get();
}

TBar* TBars::Add() {
  FItems.push_back(std::make_unique<TBar>(this));
  TBar* bar = FItems.back().get();
  // While loading, OnBarAdd and DesignerModified are skipped.
  if (!FManager->IsLoading()) {
    if (FManager->OnBarAdd) FManager->OnBarAdd(FManager, bar);
    FManager->DesignerModified();
  }
  return bar;
}

void TBars::Delete(int index) {
  TBar* bar = Items(index);
  // Items are told before the bar leaves the list. The bar is then taken out and destroyed, so its
  // destructor runs with Index() returning -1.
  for (int i = 0; i < FManager->ItemCount(); ++i) FManager->GetItem(i)->BarNotification(opRemove, bar);
  std::unique_ptr<TBar> owned = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  owned.reset();
}

// Deletes from the end, so the remaining indexes never shift.
void TBars::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

int TBars::IndexOf(const TBar* bar) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == bar) return static_cast<int>(i);
  return -1;
}

void TBars::Move(int currentIndex, int newIndex) {
  // If either index is out of range, nothing happens.
  if (currentIndex < 0 || currentIndex >= Count() || newIndex < 0 || newIndex >= Count()) return;
  auto bar = std::move(FItems[static_cast<std::size_t>(currentIndex)]);
  FItems.erase(FItems.begin() + currentIndex);
  // newIndex is the position after removal. For example, moving 0 to 2 in [A,B,C] gives [B,C,A].
  FItems.insert(FItems.begin() + newIndex, std::move(bar));
}

std::string TBars::UniqueName(const std::string& base) const {
  auto taken = [&](const std::string& name) {
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& bar) { return bar->Name() == name; });
  };
  // Names compare exactly. For example, base "Bar" with bars "Bar" and "Bar1" gives "Bar2".
  if (!taken(base)) return base;
  for (int n = 1;; ++n) {
    const std::string name = base + std::to_string(n);
    if (!taken(name)) return name;
  }
}

TDockControl* TBars::EdgeDockControl(TBarDockingStyle style) const {
  return style == dsNone ? nullptr : FEdgeDocks[style];
}

bool TBars::IsEdgeDockControl(const TDockControl* control) const {
  // nullptr is never reported as an edge dock, even though cleared slots hold nullptr.
  return control && std::find(std::begin(FEdgeDocks), std::end(FEdgeDocks), control) != std::end(FEdgeDocks);
}

void TBars::ForgetEdgeDockControl(const TDockControl* control) {
  // Clears every slot holding the control, so ~TBars no longer deletes it and EdgeDockControl
  // returns nullptr for that style.
  for (TDockControl*& dock : FEdgeDocks)
    if (dock == control) dock = nullptr;
}

void TBars::DockBar(TBarDockingStyle style, TDockControl* dockControl, TPoint screenPoint,
                    TBarControl* window) {
  // A null dockControl means the edge dock of the style. With dsNone there is none, and nothing
  // happens.
  TDockControl* dock = dockControl ? dockControl : EdgeDockControl(style);
  if (dock) dock->AddBar(window, screenPoint, true);
}

void TBars::UndockBar(TBarDockingStyle style, TDockControl* dockControl, TBarControl* window) {
  TDockControl* dock = dockControl ? dockControl : EdgeDockControl(style);
  if (dock) dock->RemoveBar(window, nullptr, true);
}

TBarDockingStyle TBars::FindDockTarget(TBar* bar, TPoint screenPoint, TDockControl*& dockControl) {
  dockControl = nullptr;
  // Holding Ctrl during a drag (high bit of the key state) keeps the bar floating.
  if (FMoving && (GetKeyState(VK_CONTROL) & 0x8000)) return dsNone;
  // Styles are tried in this order, so where zones overlap, left beats right, top and bottom.
  // Within a style, the manager's first matching dock control wins.
  const TBarDockingStyle order[] = {dsLeft, dsRight, dsTop, dsBottom};
  auto tryAt = [&](TPoint point) -> TBarDockingStyle {
    for (TBarDockingStyle style : order)
      for (int i = 0; i < FManager->DockControlCount(); ++i) {
        TDockControl* dock = FManager->DockControls(i);
        if (dock->DockingStyle() != style || !dock->AllowDocking() || !dock->Visible()) continue;
        if (!FManager->CanDocking(bar, style, dock)) continue;
        if (!dock->DockingZone().Contains(point.X, point.Y)) continue;
        dockControl = dock;
        return style;
      }
    return dsNone;
  };
  // If the corrected point hits no zone during a drag, the raw cursor position (the correction
  // undone) is tried.
  TBarDockingStyle style = tryAt(screenPoint);
  if (style == dsNone && FMoving)
    style = tryAt(Point(screenPoint.X - FCorrectionOffset.X, screenPoint.Y - FCorrectionOffset.Y));
  return style;
}

void TBars::KillDockingTimer() {
  // The timer was set without a window, so it is killed with a null window too.
  if (FDockingTimerId) KillTimer(0, FDockingTimerId);
  FDockingTimerId = 0;
  FDockingTimerWindow = nullptr;
}

void TBars::StartDockingTimer(TBarControl* window) {
  KillDockingTimer();
  FDockingTimerWindow = window;
  // The timer fires after WaitForDockingTime milliseconds. DockingTimerFired kills it first, so it
  // acts only once.
  FDockingTimerId = SetTimer(0, 0, static_cast<UINT>(FManager->WaitForDockingTime()),
                             [this](HWND, UINT, UINT_PTR, std::uint32_t) { DockingTimerFired(); });
}

void TBars::DockingTimerFired() {
  TBarControl* window = FDockingTimerWindow;
  KillDockingTimer();
  // The window may have been destroyed in the meantime.
  if (!window || !IsLiveBarControl(window)) return;
  TPoint cursor;
  GetCursorPos(cursor);
  // FInDockingTimer lets MoveBarTo dock the bar instead of starting the timer again.
  FInDockingTimer = true;
  MoveBarTo(window, Point(cursor.X + FCorrectionOffset.X, cursor.Y + FCorrectionOffset.Y));
  FInDockingTimer = false;
}

void TBars::MoveBarTo(TBarControl* window, TPoint screenPoint) {
  TBar* bar = window->Bar();
  TDockControl* dock = nullptr;
  TBarDockingStyle style = FindDockTarget(bar, screenPoint, dock);
  if (!FManager->CanDocking(bar, style, dock)) return;
  // A floating bar does not dock at once on entering a zone: the timer starts and the bar stays
  // floating for this move. Each further move restarts the timer, so docking happens only once the
  // mouse rests.
  if (window->DockingStyle() == dsNone && style != dsNone && !FInDockingTimer) {
    StartDockingTimer(window);
    style = dsNone;
    dock = nullptr;
  }
  // Floating placement uses the raw cursor, undoing the correction.
  if (style == dsNone)
    screenPoint = Point(screenPoint.X - FCorrectionOffset.X, screenPoint.Y - FCorrectionOffset.Y);
  const TBarDockingStyle current = window->DockingStyle();
  // With the same style and the same dock (or still floating), the window just moves within its
  // dock or on screen, with no undocking.
  if (style == current && (style == dsNone || dock == window->DockControl())) {
    if (style == dsNone) {
      const TPoint grab = window->GetGrabOffset(dsNone);
      // The cursor keeps its grab offset. For example, cursor (500,300) with grab (10,8) puts the
      // window at (490,292).
      window->PlaceWindow(screenPoint.X - grab.X, screenPoint.Y - grab.Y, window->Width(), window->Height());
    } else if (window->DockControl()) {
      window->DockControl()->MoveBar(window, screenPoint);
    }
    return;
  }
  // The window stays hidden while it changes docks and is shown again at the end.
  window->SetVisible(false);
  if (current != dsNone) {
    UndockBar(current, window->DockControl(), window);
    bar->ItemLinks().RefreshVisible(-1);
  }
  if (style != dsNone) {
    window->ChangeDocking(style, dock);
    DockBar(style, dock, screenPoint, window);
  } else {
    // The grab offset is taken under the old docking, before ChangeDocking switches the window to
    // floating.
    const TPoint grab = window->GetGrabOffset(current);
    window->ChangeDocking(dsNone, nullptr);
    const TSize size = window->CalcSize(dsNone);
    // Pulled out of its dock, the bar keeps the width it comes out with: items it shows later wrap
    // within it.
    bar->SetFloatClientWidth(size.cx - bar->NCWidth(dsNone));
    window->PlaceWindow(screenPoint.X - grab.X, screenPoint.Y - grab.Y, size.cx, size.cy);
  }
  window->SetVisible(true);
}

void TBars::TrackBarDrag(TBarControl* window) {
  TBar* bar = window->Bar();
  // A bar excluded from every docking style cannot be dragged at all.
  if (bar->NotDocking().ContainsAll()) return;
  if (TDockCol* col = window->DockCol()) col->SetPos(Point(bar->DockedLeft(), bar->DockedTop()));
  FMoving = true;
  FMovingControl = window;
  window->SetMoving(true);
  TPoint cursor;
  GetCursorPos(cursor);
  FMovingStartStyle = window->DockingStyle();
  FCorrectionOffset = TPoint{};
  FGrabOffset = TPoint{};
  if (window->DockingStyle() != dsNone && window->DockControl()) {
    TDockControl* dock = window->DockControl();
    // Only the axis across rows is corrected: Y for a horizontal bar, X for a vertical one. For
    // example, reference Y 40 with cursor Y 47 gives an offset Y of -7.
    const TPoint reference = dock->PointForRow(window->DockRowIndex(), bar->OneOnRow(), cursor);
    if (window->IsVertical())
      FCorrectionOffset.X = reference.X - cursor.X;
    else
      FCorrectionOffset.Y = reference.Y - cursor.Y;
  }
  // The grab offset is measured from the window's outer top-left, the client origin moved back by
  // the non-client left and top.
  const TPoint origin = window->ClientToScreen(Point(-window->NCLeft(), -window->NCTop()));
  FGrabOffset = Point(cursor.X - origin.X, cursor.Y - origin.Y);
  window->SetGrabData(FGrabOffset, TSize{window->Width(), window->Height()});
  TCustomForm* form = FManager->OwnerForm();
  // The mouse is captured by the owner form, or by the bar's own window when there is no form. The
  // loop runs only while that capture holds.
  const HWND captureWindow = form ? form->Handle() : window->Handle();
  SetCapture(captureWindow);
  TPoint last = cursor;
  TMsg msg;
  while (GetCapture() == captureWindow) {
    if (!GetMessage(msg, 0, 0, 0)) {
      // WM_QUIT is posted again, so the outer message loop also sees it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
        msg.message == WM_SYSKEYUP) {
      // Pressing or releasing Ctrl re-evaluates the drop at the current cursor without a move.
      // Escape ends the drag with the bar where it is, and other keys are swallowed.
      if (msg.wParam == VK_CONTROL) {
        TPoint now;
        GetCursorPos(now);
        last = now;
        if (IsLiveBarControl(window))
          MoveBarTo(window, Point(now.X + FCorrectionOffset.X, now.Y + FCorrectionOffset.Y));
      } else if (msg.wParam == VK_ESCAPE && msg.message == WM_KEYDOWN) {
        break;
      }
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      TPoint now;
      GetCursorPos(now);
      // Mouse moves that do not change the position are dropped.
      if (now != last) {
        last = now;
        if (IsLiveBarControl(window))
          MoveBarTo(window, Point(now.X + FCorrectionOffset.X, now.Y + FCorrectionOffset.Y));
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP) break;
    // Other messages are dispatched normally; if that destroyed the window, the drag ends.
    TranslateMessage(msg);
    DispatchMessage(msg);
    if (!IsLiveBarControl(window)) break;
  }
  // Any pending docking timer is killed, so it cannot fire after the drag.
  KillDockingTimer();
  if (GetCapture() == captureWindow) ReleaseCapture();
  // A surviving window ends moving, its dock lays it out, and its position is saved.
  if (IsLiveBarControl(window)) {
    window->SetMoving(false);
    if (window->DockingStyle() != dsNone && window->DockControl()) window->DockControl()->UpdateLayout();
    window->SaveBarPosition();
  }
  FMoving = false;
  FMovingControl = nullptr;
}
