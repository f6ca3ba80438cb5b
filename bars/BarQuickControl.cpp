/*
 * Keeps at most one open quick customization menu in a guarded global and builds it from the
 * toolbar links that are not among the toolbar's shown ones or were given no room. It then appends
 * a temporary "Add or Remove Buttons" submenu whose check items are rebuilt from the toolbar's
 * links each time it pops up. CreateForBar closes any earlier menu, frees unused temporary items,
 * then fills and shows the new one; CloseQuickControl, DoCloseUp and the destructor each clear the
 * global when it points at the closing menu. A single windowless timer, started at most once per
 * run, resets the toolbar's mark state 200 ms later if the manager's current control lies in
 * another bar. Callbacks reach the toolbar only through a guarded pointer and do nothing once it
 * is gone.
 */
#include "bars/BarQuickControl.h"

#include <string>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Theme.h"

namespace {

// Cleared by CloseQuickControl, DoCloseUp and the destructor whenever it points at the menu that
// is closing.
TGuardedPtr<TBarQuickControl> gQuickControl;
// The close timer of the open quick customization (0 while it does not run).
UINT_PTR gCloseTimer = 0;
// Milliseconds, passed to SetTimer.
constexpr UINT kCloseDelay = 200;

// The close timer's time: the quick customization closes unless the mouse came back to it.
void CloseTimerFired() {
  // Killed first, so each start fires at most once and a later StartQuickControlTimer can start a
  // fresh one.
  StopQuickControlTimer();
  TBarQuickControl* quick = gQuickControl.Get();
  TBarControl* toolbar = quick ? quick->Toolbar() : nullptr;
  if (!toolbar) return;
  TBarItemControl* current = quick->GetBarManager()->CurrentControl();
  // Only a current control whose root bar control is not the quick customization resets the mark;
  // with no current control, or one inside the menu, nothing changes.
  if (current && GetRootBarControl(current->Parent()) != quick) toolbar->SetMarkState(0);
}

// A temporary button of the manager (freed once no link shows it).
TBarButton* TempButton(TBarManager* manager, const std::string& caption) {
  // Ownerless; the temporary-item list takes it, and FreeUnusedTempItems frees it once no link
  // shows it.
  auto* button = new TBarButton(nullptr);
  button->SetBarManager(manager);
  AddTempItem(button);
  button->SetCaption(caption);
  return button;
}

}  // namespace

TBarQuickControl* GetQuickControl() {
  return gQuickControl.Get();
}

void StartQuickControlTimer() {
  // A running timer is kept, so repeated calls do not push the deadline back: the 200 ms count
  // from the first call.
  if (gCloseTimer) return;
  gCloseTimer = SetTimer(0, 0, kCloseDelay, [](HWND, UINT, UINT_PTR, std::uint32_t) { CloseTimerFired(); });
}

void StopQuickControlTimer() {
  if (!gCloseTimer) return;
  KillTimer(0, gCloseTimer);
  gCloseTimer = 0;
}

void CloseQuickControl(TBarControl* toolbar) {
  TBarQuickControl* quick = gQuickControl.Get();
  // With a toolbar given, only the menu that toolbar opened closes; nullptr closes whichever is
  // open.
  if (!quick || (toolbar && quick->Toolbar() != toolbar)) return;
  // The global is cleared before teardown, so GetQuickControl no longer returns the menu being
  // destroyed.
  gQuickControl = nullptr;
  quick->DestroyAndFree();
}

TBarQuickControl::TBarQuickControl(TBarManager* manager, TBarControl* toolbar)
    : TBarSubMenuControl(manager), FLinks(std::make_unique<TBarItemLinks>(manager, this)), FToolbar(toolbar) {
  // The menu shows its own link list, whose bar control is the menu itself.
  SetItemLinks(FLinks.get());
  FLinks->SetBarControl(this);
}

TBarQuickControl::~TBarQuickControl() {
  StopQuickControlTimer();
  // Controls go before the link list they show is detached and freed.
  DestroyControls();
  SetItemLinks(nullptr);
  FLinks.reset();
  if (gQuickControl.Get() == this) gQuickControl = nullptr;
}

bool TBarQuickControl::OpenedBy(const TCustomBarControl* control) const {
  return control && control == FToolbar.Get();
}

TBarQuickControl* TBarQuickControl::CreateForBar(TBarManager* manager, TBarControl* toolbar, TRect mark) {
  // Whatever toolbar opened an earlier menu, it closes first, keeping at most one.
  CloseQuickControl(nullptr);
  FreeUnusedTempItems();
  auto* quick = new TBarQuickControl(manager, toolbar);
  gQuickControl = quick;
  TBar* bar = toolbar->Bar();
  // The links that did not fit on the toolbar.
  TBarItemLinks& links = bar->ItemLinks();
  for (int i = 0; i < links.VisibleItemCount(); ++i) {
    TBarItemLink* link = links.VisibleItems(i);
    bool shown = false;
    // A link is copied when it is not among CanVisibleItems, or is but has a control with an empty
    // item rect. Example: visible A, B, C; can-visible A, B; B's rect empty: B and C are copied.
    for (int j = 0; j < links.CanVisibleItemCount() && !shown; ++j) shown = links.CanVisibleItems(j) == link;
    if (shown && !(link->Control() && link->ItemRect().IsEmpty())) continue;
    quick->FLinks->Add()->Assign(link);
  }
  auto* addRemove = new TBarSubItem(nullptr);
  addRemove->SetBarManager(manager);
  AddTempItem(addRemove);
  addRemove->SetCaption(LoadBarString(sBarAddRemoveButtons));
  addRemove->SetEnabled(bar->AllowQuickCustomizing());
  // When quick customizing is off the item is disabled and gets no popup handler, so its menu
  // stays empty.
  if (bar->AllowQuickCustomizing()) addRemove->OnPopup = [quick](TObject*) { quick->FillAddRemove(); };
  quick->FAddRemoveItem = addRemove;
  // true puts a group line before it.
  quick->FLinks->AddItem(addRemove, true);
  quick->FMark = mark;
  quick->SetOwnerWindow(toolbar->Handle());
  quick->ShowWindowAnimated();
  // Read back from the global, so the result is nullptr if the menu is no longer the open one
  // after showing.
  return gQuickControl.Get();
}

void TBarQuickControl::CalcPosition(int& left, int& top, int& width, int& height) {
  const TRect work = MonitorWorkArea(Point(FMark.Left, FMark.Top));
  TBarControl* toolbar = FToolbar.Get();
  // Vertical: right of the mark, top-aligned; if it passes the work area's right edge it goes left
  // of the mark. Example: mark 100..112, width 150, right edge 200: 112+150 > 200, so left =
  // 100-150 = -50.
  if (toolbar && toolbar->IsVertical()) {
    left = FMark.Right;
    top = FMark.Top;
    if (left + width > work.Right) left = FMark.Left - width;
    if (top + height > work.Bottom) top = work.Bottom - height;
    if (top < work.Top) top = work.Top;
  } else {
    // Horizontal: right edges aligned, below the mark. Example: mark right 300, width 120 gives
    // left 180; past the bottom edge it goes above the mark.
    left = FMark.Right - width;
    top = FMark.Bottom;
    if (left + width > work.Right) left = work.Right - width;
    if (left < work.Left) left = work.Left;
    if (top + height > work.Bottom) top = FMark.Top - height;
  }
}

void TBarQuickControl::FillAddRemove() {
  TBarControl* toolbar = FToolbar.Get();
  if (!toolbar || !FAddRemoveItem) return;
  TBarItemLinks& target = FAddRemoveItem->ItemLinks();
  // The check items of the last opening go with their links.
  target.Clear();
  FreeUnusedTempItems();
  TBar* bar = toolbar->Bar();
  TBarManager* manager = FBarManager;
  TGuardedPtr<TBarControl> guard(toolbar);
  TBarItemLinks& links = bar->ItemLinks();
  for (int i = 0; i < links.Count(); ++i) {
    TBarItemLink* link = links.Items(i);
    // Skips links without an item, and links with a control whose item belongs to another manager.
    if (!link->Item() || (link->Control() && link->Item()->BarManager() != manager)) continue;
    TBarButton* check = TempButton(manager, link->GetCaption());
    check->SetButtonStyle(bsChecked);
    check->SetDown(link->Visible());
    if (link->Item()->HasGlyph()) check->SetGlyph(&link->Item()->Glyph());
    check->SetImageIndex(link->Item()->ImageIndex());
    // The tag is the link's index in the toolbar's list.
    check->SetTag(i);
    // The toolbar link behind the check item, found again by its place when clicked.
    TBarItem* item = link->Item();
    check->SetOnClick([guard, i, item](TObject*) {
      TBarControl* window = guard.Get();
      if (!window || i >= window->Bar()->ItemLinks().Count()) return;
      TBarItemLink* source = window->Bar()->ItemLinks().Items(i);
      // A link that moved or was removed since the menu filled makes the click do nothing.
      if (source->Item() == item) source->SetVisible(!source->Visible());
    });
    target.AddItem(check);
  }
  bool reset = false;
  // The reset button starts a group; reset then keeps "Customize..." from starting a second group
  // right below it.
  if (manager->IsResetPossible() && bar->CanReset()) {
    TBarButton* button = TempButton(manager, LoadBarString(sBarResetToolbar));
    button->SetOnClick([guard](TObject*) {
      if (TBarControl* window = guard.Get()) window->Bar()->Reset();
    });
    target.AddItem(button, true);
    reset = true;
  }
  if (manager->CanCustomize() && TBarManager::HasCustomizingForm()) {
    TBarButton* button = TempButton(manager, LoadBarString(sBarCustomize));
    button->SetTag(1000);
    // Disabled while a customizing form is open.
    button->SetEnabled(!GetCustomizingForm());
    button->SetOnClick([manager](TObject*) {
      // The manager is captured raw, so it is checked to be alive before use.
      if (BarManagerAlive(manager)) manager->Customizing(true);
    });
    target.AddItem(button, !reset);
  }
}

void TBarQuickControl::DoCloseUp() {
  TBarSubMenuControl::DoCloseUp();
  if (gQuickControl.Get() == this) gQuickControl = nullptr;
  // The mark of the toolbar is up again, however the menu closed; the press on the mark that closed
  // it does not open it again.
  TBarControl* toolbar = FToolbar.Get();
  // Only mark state 2 is handled here; any other state is left as it is.
  if (!toolbar || toolbar->MarkState() != 2) return;
  TPoint cursor;
  GetCursorPos(cursor);
  const TPoint point = toolbar->ScreenToClient(cursor);
  // GetKeyState is negative while the left button is held.
  if (GetKeyState(VK_LBUTTON) < 0 && toolbar->GetMarkRect().Contains(point.X, point.Y))
    toolbar->SetIgnoreButtonUp(true);
  toolbar->SetMarkState(0);
}
