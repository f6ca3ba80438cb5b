// Control containers and their control.
#include "bars/BarControlContainerItem.h"

#include <algorithm>

#include "bars/BarControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/Forms.h"
#include "platform/Restore.h"

// ---------------------------------------------------------------------------------------------
// TBarControlContainerItem

TBarControlContainerItem::TBarControlContainerItem(TComponent* owner) : TBarItem(owner) {
  auto* host = new TForm(nullptr);
  host->SetBorderStyle(bsNone);
  host->SetVisible(false);
  host->AfterConstruction();
  FHostForm = host;
}

TBarControlContainerItem::~TBarControlContainerItem() {
  // Detaching the control first gives it back its saved window procedure and takes it off the host
  // form before that form is freed.
  SetControl(nullptr);
  // The links' controls go first: they may still hold the host form in their windows.
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* control = dynamic_cast<TBarControlContainerControl*>(GetLink(i)->Control()))
      control->ReleaseWindows();
  if (FHostForm) FHostForm->Free();
}

void TBarControlContainerItem::SetControl(TControl* value) {
  if (FControl == value) return;
  // A control may be hosted by only one container item of the same manager; a second item asking
  // for it gets an EBarError before anything changes, so it keeps its current control.
  if (value && BarManager()) {
    for (int i = 0; i < BarManager()->ItemCount(); ++i) {
      auto* other = dynamic_cast<TBarControlContainerItem*>(BarManager()->GetItem(i));
      if (other && other != this && other->Control() == value)
        throw EBarError(LoadBarString(sBarSameControlTwice));
    }
  }
  // The controls of the links let the old control's host go before the new one comes.
  for (int i = 0; i < LinkCount(); ++i)
    if (TBarItemControl* control = GetLink(i)->Control()) control->Changed();
  if (FControl) {
    TControl* old = FControl;
    FControl = nullptr;
    // FControl is cleared first, so if ControlWndProc is reached while the procedure is swapped or
    // the parent changes, it sees the control is no longer this item's and does nothing.
    old->SetWindowProc(std::move(FSavedWndProc));
    FSavedWndProc = nullptr;
    old->RemoveFreeNotification(this);
    // A control that is being destroyed is left where it is; only a live one is taken off the host
    // form.
    if (!(old->ComponentState() & csDestroying)) old->SetParent(nullptr);
  }
  FControl = value;
  if (FControl) {
    FControl->FreeNotification(this);
    // The control's current procedure is saved and wrapped, so messages still reach it first
    // through ControlWndProc, which then watches for size changes against the size cached below.
    FSavedWndProc = FControl->WindowProc();
    FControl->SetWindowProc([this](TMessage& message) { ControlWndProc(message); });
    FControlWidth = FControl->Width();
    FControlHeight = FControl->Height();
  }
  if (!IsLoading()) RebuildControls();
}

void TBarControlContainerItem::ControlWndProc(TMessage& message) {
  TControl* control = FControl;
  if (FSavedWndProc) {
    // A copy: the procedure may end the control's hosting.
    const TWndMethod own = FSavedWndProc;
    own(message);
  }
  // Returns when the hosting ended during the call, or while the item positions the control itself
  // (BeginPositioning in Draw and ReleaseHosting), so its own SetBounds does not set off a
  // rebuild.
  if (!control || control != FControl || FPositioning > 0) return;
  if (message.Msg != WM_SIZE && message.Msg != WM_WINDOWPOSCHANGED) return;
  // Only a real change of size rebuilds: a move that leaves an 80x22 control at 80x22 returns
  // here.
  if (control->Width() == FControlWidth && control->Height() == FControlHeight) return;
  FControlWidth = control->Width();
  FControlHeight = control->Height();
  if (!IsLoading() && !IsDestroying()) RebuildControls();
}

void TBarControlContainerItem::Notification(TComponent* component, TOperation operation) {
  TBarItem::Notification(component, operation);
  if (operation != opRemove || component != FControl) return;
  // The control is in the middle of its destruction: it is forgotten, never called.
  for (int i = 0; i < LinkCount(); ++i)
    if (TBarItemControl* control = GetLink(i)->Control()) control->Changed();
  FControl = nullptr;
  // The saved procedure is dropped, not put back, since the control is going away.
  FSavedWndProc = nullptr;
  if (!IsLoading() && !IsDestroying()) RebuildControls();
}

void TBarControlContainerItem::SetName(const std::string& name) {
  const bool changed = name != Name();
  TBarItem::SetName(name);
  // Only the placeholder shows the item's name, so a rename rebuilds only while no control is
  // hosted.
  if (changed && !FControl && !IsLoading()) RebuildControls();
}

// ---------------------------------------------------------------------------------------------
// TBarControlContainerControl

TBarControlContainerControl::TBarControlContainerControl(TBarItemLink* link) : TBarItemControl(link) {}

TBarControlContainerControl::~TBarControlContainerControl() {
  ReleaseHosting();
}

TBarControlContainerItem* TBarControlContainerControl::ContainerItem() const {
  return dynamic_cast<TBarControlContainerItem*>(Item());
}

void TBarControlContainerControl::ReleaseHosting() {
  TBarControlContainerItem* item = ContainerItem();
  if (!item || !item->HostForm() || !item->Control()) return;
  TForm* host = item->HostForm();
  // Only the host standing in this control's window goes; another link's window may hold it now.
  if (!FParent || host->Parent() != FParent) return;
  // The hide and unparent are bracketed as positioning, so ControlWndProc ignores any size
  // messages they cause.
  item->BeginPositioning();
  host->SetVisible(false);
  host->SetParent(nullptr);
  item->EndPositioning();
}

void TBarControlContainerControl::Changed() {
  // Called by the item before its control changes or goes away.
  ReleaseHosting();
}

void TBarControlContainerControl::ReleaseWindows() {
  ReleaseHosting();
}

std::string TBarControlContainerControl::PlaceholderText() const {
  const TBarControlContainerItem* item = ContainerItem();
  if (!item) return std::string();
  // The placeholder names the hosted control when there is one, otherwise the item itself.
  return Format(LoadBarString(sBarControlPlace), {item->Control() ? item->Control()->Name() : item->Name()});
}

namespace {}  // namespace

int TBarControlContainerControl::GetDefaultHeight() const {
  const TBarControlContainerItem* item = ContainerItem();
  if (item && item->Control()) return item->Control()->Height();
  // Without a control, the placeholder is one text line high, and on a toolbar at least a button
  // high.
  int height = FParent->ItemTextHeight();
  if (InToolbar()) height = std::max(height, BarManager()->ButtonHeight());
  return height;
}

int TBarControlContainerControl::GetDefaultWidth() const {
  const TBarControlContainerItem* item = ContainerItem();
  if (item && item->Control()) return item->Control()->Width();
  int width = TextWidthIn(FParent, item ? item->Name() : std::string()) + FParent->GetFont().Size();
  // Outside a toolbar the placeholder gets extra room: two text heights plus 3, plus 12 when flat
  // or 3 otherwise; text height 16 and flat gives 32+3+12 = 47.
  if (!InToolbar()) width += 2 * FParent->ItemTextHeight() + 3 + (IsFlat() ? 12 : 3);
  return width;
}

void TBarControlContainerControl::Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind /*kind*/) {
  if (rect.IsEmpty()) return;
  TBarControlContainerItem* item = ContainerItem();
  if (item && item->Control()) {
    // The control stands on the host form, which stands in this window at the item's place.
    TForm* host = item->HostForm();
    TControl* control = item->Control();
    item->BeginPositioning();
    // The guard ends positioning even if a call below throws, so FPositioning cannot stay raised
    // and block later rebuilds.
    const TScopeExit positioningEnds([item]() noexcept { item->EndPositioning(); });
    if (host->Parent() != FParent) host->SetParent(FParent);
    // The host takes the bar's background colour, so any part not covered by the control matches
    // the bar.
    host->SetColor(FParent->GetBkColor());
    host->SetBoundsRect(rect);
    if (control->Parent() != host) control->SetParent(host);
    control->SetBounds(0, 0, rect.Width(), rect.Height());
    if (!control->Visible()) control->SetVisible(true);
    if (!host->Visible()) host->SetVisible(true);
    return;
  }
  // The placeholder: a hatched box with the item's name.
  const TColor bk = FParent->GetBkColor();
  BarFillRect(canvas, rect, bk);
  BarFrameRect(canvas, rect, clBtnShadow);
  const TRect inside{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  // The hatch is drawn opaque: the background colour fills between the shadow-coloured diagonals
  // inside the one-pixel frame.
  canvas.Brush().SetStyle(bsBDiagonal);
  canvas.Brush().SetColor(clBtnShadow);
  canvas.SetBkMode(bkOpaque);
  canvas.SetBkColor(bk);
  canvas.FillRect(inside);
  // The brush goes back to solid so later fills on this canvas are not hatched.
  canvas.Brush().SetStyle(bsSolid);
  DrawItemText(canvas, PlaceholderText(), true, false, false, GetEnabled(), taCenter, inside);
}
