// Bar items: the commands of the bar framework and the binding of an item to an action.
#include "bars/BarItem.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarWinControl.h"
#include "bars/CustomBarControl.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Restore.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// The short hint is the part before the first '|': "Save|Saves the file" gives "Save", and a hint
// without '|' is returned whole.
std::string ShortHint(const std::string& hint) {
  const auto bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(0, bar);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarItem

TBarItem::TBarItem(TComponent* owner) : TComponent(owner), FGlyph(std::make_unique<TBitmap>()) {
  // The item registers with the manager found for its owner, or else with the first registered
  // manager; with neither it has no manager.
  TBarManager* manager = FindBarManager(owner);
  if (!manager && BarManagerCount() > 0) manager = GetBarManager(0);
  FBarManager = manager;
  if (manager) manager->AddItem(this);
  // Any change to the glyph bitmap is passed on to the controls.
  FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
}

TBarItem::~TBarItem() {
  // OnDestroy runs first, while the item still has its links and manager.
  if (OnDestroy) OnDestroy(this);
  // FDestroying makes GlyphChanged do nothing during the teardown below.
  FDestroying = true;
  RemoveTempItem(this);
  // A link found in its collection is deleted there; any other is popped here. The loop ends only
  // when FLinks is empty, so deleting a link from its collection must take it out of FLinks.
  while (!FLinks.empty()) {
    TBarItemLink* link = FLinks.back();
    TBarItemLinks* links = link->Collection();
    const int index = links ? links->IndexOfLink(link) : -1;
    if (index >= 0)
      links->Delete(index);
    else
      FLinks.pop_back();
  }
  if (FBarManager) FBarManager->RemoveItem(this);
  FActionLink.reset();
  FGlyph->OnChange = nullptr;
}

void TBarItem::SetBarManager(TBarManager* manager) {
  if (manager == FBarManager) return;
  if (FBarManager) FBarManager->RemoveItem(this);
  FBarManager = manager;
  if (manager) manager->AddItem(this);
  // BarManagerChanged lets subclasses follow the new manager, e.g. sub-items move their link list
  // to it.
  BarManagerChanged();
}

bool TBarItem::IsDesigning() const {
  return FBarManager && FBarManager->IsDesigning();
}

TBasicAction* TBarItem::Action() const {
  return FActionLink ? FActionLink->Action() : nullptr;
}

void TBarItem::SetAction(TBasicAction* action) {
  // A null action drops the whole action link.
  if (!action) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TBarItemActionLink>(this);
  FActionLink->SetAction(action);
  // checkDefaults is true while the action itself is loading: only item properties still at their
  // defaults are taken from it.
  ActionChange(action, (action->ComponentState() & csLoading) != 0);
  // The free notification makes Notification unlink the action when it is freed.
  action->FreeNotification(this);
}

bool TBarItem::IsActionLinked() const {
  return FActionLink && FActionLink->Action();
}

void TBarItem::SetAlign(TBarItemAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  RebuildLinkWindows();
}

void TBarItem::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  // The hint follows the caption when it is empty or its short part equals the old caption as
  // stripped for hints; e.g. a hint "Open|Opens a file" whose short part matches the old caption
  // becomes the new stripped caption plus "|Opens a file".
  const bool hintFollows =
      HintFollowsCaption() && (FHint.empty() || ShortHint(FHint) == StripCaptionForHint(FCaption));
  FCaption = value;
  // During loading only the caption is stored; the hint and the controls stay untouched.
  if (IsLoading()) return;
  if (hintFollows) {
    std::string hint = StripCaptionForHint(value);
    // The long part from the '|' on is kept unchanged.
    if (const auto bar = FHint.find('|'); bar != std::string::npos) hint += FHint.substr(bar);
    FHint = hint;
  }
  CaptionChanged();
}

void TBarItem::SetCategory(int value) {
  if (value == FCategory) return;
  if (!IsLoading()) {
    // Outside loading a value that names no category of the manager is ignored without error;
    // during loading it is stored unchecked.
    if (!FBarManager || value < 0 || value >= FBarManager->Categories().Count()) return;
  }
  FCategory = value;
  if (FBarManager && !IsLoading()) FBarManager->DesignerModified();
}

void TBarItem::SetDescription(const std::string& value) {
  if (value == FDescription) return;
  FDescription = value;
  if (FBarManager) FBarManager->ItemChanged(this);
}

bool TBarItem::Enabled() const {
  // At design time the stored value is returned as it is.
  if (IsDesigning()) return FEnabled;
  // During runtime customizing, an item with a category (index above -1) reports enabled whatever
  // FEnabled holds.
  if (FBarManager && FBarManager->RunTimeCustomizing() && FCategory > -1) return true;
  return FEnabled;
}

void TBarItem::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  if (!IsLoading()) EnabledChanged();
}

void TBarItem::SetGlyph(const TBitmap* value) {
  // A null glyph empties the bitmap to 0x0.
  if (value)
    FGlyph->Assign(value);
  else
    FGlyph->SetSize(0, 0);
  GlyphChanged();
}

void TBarItem::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  GlyphChanged();
}

void TBarItem::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  FShortCut = value;
  if (!IsLoading()) ShortCutChanged();
}

void TBarItem::SetVisible(TBarItemVisible value) {
  // During loading the value is only parked in FLoadedVisible; FVisible and the controls are not
  // touched.
  if (IsLoading()) {
    FLoadedVisible = value;
    return;
  }
  if (value == FVisible) return;
  FVisible = value;
  VisibleChanged();
}

bool TBarItem::ActuallyVisible() const {
  // While the manager is customizing, an item that is not shown while customizing is hidden
  // whatever FVisible says.
  if (!ShownWhileCustomizing() && FBarManager && FBarManager->IsCustomizing()) return false;
  switch (FVisible) {
    case ivAlways:
      return true;
    case ivInCustomizing:
      // ivInCustomizing is visible only while the manager is customizing.
      return FBarManager && FBarManager->IsCustomizing();
    case ivNever:
      return false;
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

TBarItemLink* TBarItem::FocusedLink() const {
  for (TBarItemLink* link : FLinks)
    if (link->Control() && link->Control()->Active()) return link;
  return nullptr;
}

bool TBarItem::HasControls() const {
  return std::any_of(FLinks.begin(), FLinks.end(),
                     [](const TBarItemLink* l) { return l->Control() != nullptr; });
}

bool TBarItem::HasImageInList() const {
  // The image counts as in the list only when the manager has images and the index lies in [0,
  // count).
  if (!FBarManager || !FBarManager->Images() || FImageIndex < 0) return false;
  return FImageIndex < FBarManager->Images()->Count();
}

int TBarItem::Index() const {
  return FBarManager ? FBarManager->IndexOfItem(this) : -1;
}

TBarItemLink* TBarItem::GetLink(int index) const {
  if (index < 0 || index >= LinkCount()) return nullptr;
  return FLinks[static_cast<std::size_t>(index)];
}

void TBarItem::AddLink(TBarItemLink* link) {
  // A link is added only once.
  if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TBarItem::RemoveLink(TBarItemLink* link) {
  // Every occurrence of the link is removed.
  FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

void TBarItem::CaptionChanged() {
  // A copy of the list is iterated, so links added or removed by control callbacks do not break
  // the loop; links with a user-defined caption keep their own.
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks))
    if (link->Control() && (link->UserDefine() & udCaption) == 0) link->Control()->CaptionChanged();
  if (FBarManager) FBarManager->ItemChanged(this);
}

void TBarItem::EnabledChanged() {
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks))
    if (link->Control()) link->Control()->EnabledChanged();
}

void TBarItem::GlyphChanged() {
  // Glyph changes during destruction reach no control and no manager.
  if (IsDestroying()) return;
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks))
    if (link->Control() && (link->UserDefine() & udGlyph) == 0) link->Control()->GlyphChanged();
  if (FBarManager) FBarManager->ItemChanged(this);
}

bool TBarItem::CaptionUsable(const TBarItemLink* /*link*/) const {
  // The base rule: the caption is usable whenever the item is enabled.
  return Enabled();
}

void TBarItem::ShortCutChanged() {
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks))
    if (link->Control()) link->Control()->ShortCutChanged();
  if (FBarManager) FBarManager->ItemChanged(this);
}

namespace {

// A control drawn selected in a window that is in menu mode keeps its look until the selection moves.
bool KeepsSelectedLook(const TBarItemControl* control) {
  const TCustomBarControl* parent = control->Parent();
  return parent && parent->MenuMode() && control->IsDrawnSelected();
}

}  // namespace

void TBarItem::RepaintControls() {
  // Controls drawn selected in a menu-mode window are skipped, so an open menu's selection look is
  // not disturbed.
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks))
    if (TBarItemControl* control = link->Control(); control && !KeepsSelectedLook(control))
      control->Repaint();
}

void TBarItem::RebuildControls() {
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks))
    if (TBarItemControl* control = link->Control(); control && !KeepsSelectedLook(control))
      control->ParentRebuild();
}

void TBarItem::RebuildLinkWindows() {
  // Unlike RebuildControls, every control rebuilds, including selected ones in menu mode.
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks))
    if (link->Control()) link->Control()->ParentRebuild();
}

void TBarItem::VisibleChanged() {
  // At design time, or without a manager, no link is changed.
  if (IsDesigning() || !FBarManager) return;
  // The previous lock state is saved and restored, so an outer lock stays in force after this
  // call.
  const bool lock = FBarManager->LockUpdate();
  FBarManager->SetLockUpdate(true);
  const bool visible = ActuallyVisible();
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FLinks)) {
    // Each link's collection rebuilds its visible lists before the link's control is created or
    // destroyed.
    if (link->Collection()) link->Collection()->RebuildVisibleLists();
    if (visible) {
      // A shown item's links get their usage counted and a control made if they lack one; a hidden
      // item's links move to the end of the recent list.
      link->CountUse(false);
      if (!link->Control()) link->CreateControl();
      if (link->Control()) link->Control()->ParentRebuild();
    } else {
      link->MoveToRecentEnd();
      if (link->Control()) {
        // The parent rebuilds while the control still exists, and only then is the control
        // destroyed.
        link->Control()->ParentRebuild();
        link->DestroyControl();
      }
    }
  }
  FBarManager->SetLockUpdate(lock);
  // The manager hears of the change after the lock is lifted.
  FBarManager->ItemChanged(this);
}

void TBarItem::Click() {
  if (CanClick()) ExecuteClick();
}

void TBarItem::ExecuteClick() {
  // A disabled item does nothing on click.
  if (!Enabled()) return;
  try {
    // The manager is told before the item's own handler runs; an exception from either goes to the
    // application's handler instead of out of the click.
    if (FBarManager) FBarManager->DoClickItem(this);
    DoClick();
  } catch (const std::exception& error) {
    Application->HandleException(this, error);
  }
}

void TBarItem::SetOnClick(TNotifyEvent handler) {
  FOnClick = std::move(handler);
  // A handler set here counts as the item's own, not one taken from the action.
  FOnClickFromAction = false;
}

void TBarItem::DoClick() {
  // The handler the item took from its action is the action's own: the action runs instead.
  if (FOnClick && (!IsActionLinked() || !OnClickIsActionHandler())) {
    FOnClick(this);
    return;
  }
  if (!IsDesigning() && IsActionLinked()) FActionLink->Execute(this);
}

void TBarItem::ActionChange(TObject* sender, bool checkDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  // With checkDefaults each value is taken only while the item still holds its default: empty
  // caption, enabled, help context 0, empty hint, image -1, shortcut 0, ivAlways, no handler.
  if (!checkDefaults || FCaption.empty()) SetCaption(action->Caption());
  if (!checkDefaults || FEnabled) SetEnabled(action->Enabled());
  // Help context and hint go straight into the fields, with no change notification.
  if (!checkDefaults || FHelpContext == 0) FHelpContext = action->HelpContext();
  if (!checkDefaults || FHint.empty()) FHint = action->Hint();
  if (!checkDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
  if (!checkDefaults || FShortCut == 0) SetShortCut(action->ShortCut());
  if (!checkDefaults || FVisible == ivAlways) SetVisible(BoolToItemVisible(action->Visible()));
  if (!checkDefaults || !FOnClick) {
    // The handler is marked as the action's, so DoClick executes the action instead of calling it.
    FOnClick = action->OnExecute;
    FOnClickFromAction = true;
  }
  // The action's values are snapshotted for the Is...Linked checks of the action link.
  if (FActionLink) FActionLink->Remember();
}

void TBarItem::AssignTo(TPersistent* dest) const {
  if (auto* action = dynamic_cast<TCustomAction*>(dest)) {
    action->SetCaption(FCaption);
    // Only a button passes its Down state as Checked.
    if (auto* button = dynamic_cast<const TBarButton*>(this)) action->SetChecked(button->Down());
    action->SetEnabled(Enabled());
    action->SetHelpContext(FHelpContext);
    action->SetHint(FHint);
    action->SetImageIndex(FImageIndex);
    action->SetShortCut(FShortCut);
    // ivInCustomizing has no action equivalent, so the action's Visible is left as it is.
    if (FVisible != ivInCustomizing) action->SetVisible(FVisible == ivAlways);
    action->OnExecute = FOnClick;
    return;
  }
  TComponent::AssignTo(dest);
}

void TBarItem::Loaded() {
  TComponent::Loaded();
  // After loading, the action's values fill only properties still at their defaults, then
  // OnAfterLoaded runs.
  if (IsActionLinked()) ActionChange(Action(), true);
  if (OnAfterLoaded) OnAfterLoaded(this);
}

void TBarItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // A freed action is unlinked.
  if (operation == opRemove && component && component == Action()) SetAction(nullptr);
}

// ---------------------------------------------------------------------------------------------
// TBarItemActionLink

TBarItemActionLink::TBarItemActionLink(TBarItem* client) : TBasicActionLink(client), FClient(client) {}

// Each Is...Linked method compares the item's current value with this snapshot of the action's
// values.
void TBarItemActionLink::Remember() {
  auto* action = dynamic_cast<TCustomAction*>(Action());
  if (!action) return;
  FCaption = action->Caption();
  FChecked = action->Checked();
  FEnabled = action->Enabled();
  FHelpContext = action->HelpContext();
  FHint = action->Hint();
  FImageIndex = action->ImageIndex();
  FShortCut = action->ShortCut();
  FVisible = action->Visible();
}

bool TBarItemActionLink::IsCaptionLinked() const {
  // Linked means the item still shows the value the action last had: if the action's caption was
  // "Open" and the item was changed to "Load", a new action caption only updates the snapshot.
  return dynamic_cast<TCustomAction*>(Action()) && FClient->Caption() == FCaption;
}

bool TBarItemActionLink::IsCheckedLinked() const {
  auto* button = dynamic_cast<TBarButton*>(FClient);
  // A non-button item counts as not checked.
  return dynamic_cast<TCustomAction*>(Action()) && (button ? button->Down() : false) == FChecked;
}

bool TBarItemActionLink::IsEnabledLinked() const {
  return dynamic_cast<TCustomAction*>(Action()) && FClient->Enabled() == FEnabled;
}

bool TBarItemActionLink::IsHelpContextLinked() const {
  return dynamic_cast<TCustomAction*>(Action()) && FClient->HelpContext() == FHelpContext;
}

bool TBarItemActionLink::IsHintLinked() const {
  return dynamic_cast<TCustomAction*>(Action()) && FClient->Hint() == FHint;
}

bool TBarItemActionLink::IsImageIndexLinked() const {
  return dynamic_cast<TCustomAction*>(Action()) && FClient->ImageIndex() == FImageIndex;
}

bool TBarItemActionLink::IsShortCutLinked() const {
  return dynamic_cast<TCustomAction*>(Action()) && FClient->ShortCut() == FShortCut;
}

bool TBarItemActionLink::IsVisibleLinked() const {
  return dynamic_cast<TCustomAction*>(Action()) && FClient->Visible() == BoolToItemVisible(FVisible);
}

bool TBarItemActionLink::IsOnExecuteLinked() const {
  // OnExecute counts as linked only while the item's handler came from the action.
  return Action() && FClient->OnClickIsActionHandler();
}

void TBarItemActionLink::SetCaption(const std::string& value) {
  if (IsCaptionLinked()) FClient->SetCaption(value);
  // The snapshot always takes the new value, after the check, so the next comparison uses it.
  FCaption = value;
}

void TBarItemActionLink::SetChecked(bool value) {
  if (IsCheckedLinked())
    if (auto* button = dynamic_cast<TBarButton*>(FClient)) button->SetDown(value);
  FChecked = value;
}

void TBarItemActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) FClient->SetEnabled(value);
  FEnabled = value;
}

void TBarItemActionLink::SetHelpContext(int value) {
  // Help context and hint are written straight into the item's fields, with no change
  // notification.
  if (IsHelpContextLinked()) FClient->FHelpContext = value;
  FHelpContext = value;
}

void TBarItemActionLink::SetHint(const std::string& value) {
  if (IsHintLinked()) FClient->FHint = value;
  FHint = value;
}

void TBarItemActionLink::SetImageIndex(int value) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(value);
  FImageIndex = value;
}

void TBarItemActionLink::SetShortCut(TShortCut value) {
  if (IsShortCutLinked()) FClient->SetShortCut(value);
  FShortCut = value;
}

void TBarItemActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) FClient->SetVisible(BoolToItemVisible(value));
  FVisible = value;
}

void TBarItemActionLink::Change() {
  TBasicActionLink::Change();
  // After the base change the item takes every action value, with no default check.
  if (Action()) FClient->ActionChange(Action(), false);
}

// ---------------------------------------------------------------------------------------------
// TBarButton

TBarButton::TBarButton(TComponent* owner) : TBarItem(owner) {
  SetUnclickAfterDoing(true);
}

void TBarButton::SetAllowAllUp(bool value) {
  if (value == FAllowAllUp) return;
  FAllowAllUp = value;
  // Group 0 means no group; otherwise every button in the same group under the manager gets the
  // same AllowAllUp value.
  if (FGroupIndex == 0 || !BarManager()) return;
  for (int i = 0; i < BarManager()->ItemCount(); ++i)
    if (auto* button = dynamic_cast<TBarButton*>(BarManager()->GetItem(i));
        button && button->FGroupIndex == FGroupIndex)
      button->FAllowAllUp = value;
}

void TBarButton::SetButtonStyle(TBarButtonStyle value) {
  if (value == FButtonStyle) return;
  FButtonStyle = value;
  // A style change puts the button up without a DownChanged call; the controls hear of it through
  // ButtonStyleChanged.
  FDown = false;
  if (!IsLoading()) ButtonStyleChanged();
  if (BarManager()) BarManager()->ItemChanged(this);
}

void TBarButton::ShowDropDownMenu(int x, int y, bool byMouse, TBarItemControl* opener) {
  if (!FDropDownMenu) return;
  int excludeWidth = 0;
  int excludeHeight = 0;
  if (opener && opener->ItemLink()) {
    const TRect rect = opener->ItemLink()->ItemRect();
    const auto* toolbar = dynamic_cast<const TBarControl*>(opener->Parent());
    // In a menu or on a vertical toolbar the opener's width is passed as the area to exclude; on a
    // horizontal toolbar its height.
    if (!toolbar || toolbar->IsVertical())
      excludeWidth = rect.Width();
    else
      excludeHeight = rect.Height();
  }
  FDropDownMenu->SetOpener(opener, !byMouse);
  FDropDownMenu->PopupEx(x, y, true, excludeWidth, excludeHeight);
}

void TBarButton::SetDropDownEnabled(bool value) {
  if (value == FDropDownEnabled) return;
  FDropDownEnabled = value;
  if (!IsLoading()) DropDownEnabledChanged();
}

void TBarButton::SetDropDownMenu(TBarPopupMenu* value) {
  if (value == FDropDownMenu) return;
  FDropDownMenu = value;
  if (value) reinterpret_cast<TComponent*>(value)->FreeNotification(this);
}

void TBarButton::SetGroupIndex(int value) {
  // Only checked buttons can have a group; any other style forces 0. A new group puts the button
  // up.
  if (FButtonStyle != bsChecked) value = 0;
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  SetDown(false);
}

void TBarButton::SetDown(bool value) {
  if (value == FDown) return;
  // Only a checked button can go down.
  if (value && FButtonStyle != bsChecked) return;
  TBarButton* previous = nullptr;
  // Group rules apply only outside loading, for a checked button with a group under a manager.
  if (!IsLoading() && FButtonStyle == bsChecked && FGroupIndex != 0 && BarManager()) {
    bool otherDown = false;
    for (int i = 0; i < BarManager()->ItemCount(); ++i) {
      auto* button = dynamic_cast<TBarButton*>(BarManager()->GetItem(i));
      if (!button || button == this || button->FButtonStyle != bsChecked ||
          button->FGroupIndex != FGroupIndex || !button->FDown)
        continue;
      otherDown = true;
      // The first other down button in the group is remembered so it can be put up once this one
      // is down.
      if (value && !previous) previous = button;
    }
    // The last down button of a group cannot be put up unless AllowAllUp is set: with A down and B
    // up, A.SetDown(false) returns and A stays down.
    if (!value && !FAllowAllUp && !otherDown) return;
  }
  FDown = value;
  if (!IsLoading()) DownChanged();
  if (previous) {
    // The group's other button goes up without the check for the last one: this one is down now.
    previous->FDown = false;
    if (!previous->IsLoading()) previous->DownChanged();
  }
}

void TBarButton::SetLowered(bool value) {
  if (value == FLowered) return;
  FLowered = value;
  if (!IsLoading()) RebuildControls();
}

void TBarButton::SetPaintStyle(TBarPaintStyle value) {
  if (value == FPaintStyle) return;
  FPaintStyle = value;
  if (!IsLoading()) PaintStyleChanged();
}

void TBarButton::Click() {
  // A checked button toggles before the click runs, so the handler sees the new Down state.
  if (Enabled() && FButtonStyle == bsChecked) SetDown(!FDown);
  TBarItem::Click();
}

bool TBarButton::CaptionUsable(const TBarItemLink* link) const {
  if (!Enabled()) return false;
  // Outside a bar (a menu or no collection) the caption is usable whenever the item is enabled; on
  // a bar only when the paint style shows the caption, the control's effective style taking
  // precedence over the link's.
  if (!link || !link->Collection() || !dynamic_cast<TBar*>(link->Collection()->Owner())) return true;
  TBarPaintStyle style = link->GetPaintStyle();
  if (const TBarItemControl* control = link->Control()) style = control->EffectivePaintStyle();
  return style == psCaption || style == psCaptionGlyph;
}

void TBarButton::ActionChange(TObject* sender, bool checkDefaults) {
  TBarItem::ActionChange(sender, checkDefaults);
  // Down follows the action's Checked, unless checking defaults while the button is already down.
  if (auto* action = dynamic_cast<TCustomAction*>(sender); action && (!checkDefaults || !FDown))
    SetDown(action->Checked());
}

void TBarButton::ButtonStyleChanged() {
  for (int i = 0; i < LinkCount(); ++i)
    if (TBarItemControl* control = GetLink(i)->Control()) control->ButtonStyleChanged();
}

void TBarButton::DownChanged() {
  for (int i = 0; i < LinkCount(); ++i)
    if (TBarItemControl* control = GetLink(i)->Control()) control->DownChanged();
}

void TBarButton::DropDownEnabledChanged() {
  for (int i = 0; i < LinkCount(); ++i)
    if (TBarItemControl* control = GetLink(i)->Control()) control->DropDownEnabledChanged();
}

void TBarButton::PaintStyleChanged() {
  for (int i = 0; i < LinkCount(); ++i) {
    TBarItemLink* link = GetLink(i);
    // Links with a user-defined paint style keep their own.
    if (link->Control() && (link->UserDefine() & udPaintStyle) == 0) link->Control()->PaintStyleChanged();
  }
}

void TBarButton::Notification(TComponent* component, TOperation operation) {
  TBarItem::Notification(component, operation);
  if (operation == opRemove && component && component == reinterpret_cast<TComponent*>(FDropDownMenu))
    FDropDownMenu = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Window items

TBarWindowItem::TBarWindowItem(TComponent* owner) : TBarItem(owner) {}

void TBarWindowItem::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  // Controls repaint before the change handler and again after it, so they also show any state the
  // handler changed.
  RepaintControls();
  if (!IsLoading()) DoChange();
  RepaintControls();
}

void TBarWindowItem::DoChange() {
  // No change event while loading, for callers other than SetText too.
  if (OnChange && !IsLoading()) OnChange(this);
}

void TBarWindowItem::DoCurChange() {
  if (OnCurChange) OnCurChange(this);
}

TBarItemLink* TBarWindowItem::EditingLink() const {
  // The editing link is the first whose control is in edit mode.
  for (int i = 0; i < LinkCount(); ++i)
    if (TBarItemControl* control = GetLink(i)->Control(); control && control->IsEditing()) return GetLink(i);
  return nullptr;
}

std::string TBarWindowItem::CurText() const {
  // While a control edits, its live text is returned instead of the stored Text.
  if (TBarItemLink* link = EditingLink())
    if (auto* control = dynamic_cast<TBarWinControl*>(link->Control())) return control->GetText();
  return Text();
}

TBarEdit::TBarEdit(TComponent* owner) : TBarWindowItem(owner) {}

void TBarEdit::SetMaxLength(int value) {
  // Values below 1 are stored as 0: -5 and 0 give 0, 40 stays 40.
  FMaxLength = value < 1 ? 0 : value;
}

void TBarEdit::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  if (!IsLoading()) RebuildControls();
}

void TBarEdit::SetWidth(int value) {
  // ClampUserWidth may change the value in place before it is compared.
  ClampUserWidth(value);
  if (value == FWidth) return;
  FWidth = value;
  if (!IsLoading()) WidthChanged();
}

bool TBarEdit::CaptionUsable(const TBarItemLink* link) const {
  if (!Enabled()) return false;
  if (FShowCaption) return true;
  // Without ShowCaption the caption is usable only when the link is not on a bar.
  return !link || !link->Collection() || !dynamic_cast<TBar*>(link->Collection()->Owner());
}

void TBarEdit::DrawInterior(TCanvas& canvas, const TRect& rect, TBarItemLink* link) {
  canvas.FillRect(rect);
  TRect inner = rect;
  inner.Left += 2;
  inner.Right -= 2;
  // In the flat style the text starts 2 pixels lower.
  if (BarManager() && BarManager()->IsFlat()) inner.Top += 2;
  // The clip region is saved and restored, so text is cut at the inner rect without affecting
  // later drawing.
  const TClipRegion clip = canvas.ClipRegion();
  canvas.IntersectClipRect(inner);
  canvas.SetBkMode(bkTransparent);
  canvas.SetTextAlign(taLeft | taTop);
  const int textHeight = canvas.TextHeight("0");
  // The link being edited shows its live text; others show the stored Text.
  const std::string text = link && link == EditingLink() ? CurText() : Text();
  // Vertically centred: an inner height of 20 with 13-pixel text puts the text 3 pixels down.
  canvas.TextOut(inner.Left, inner.Top + (inner.Height() - textHeight) / 2, text);
  canvas.SetClipRegion(clip);
}

void TBarEdit::WidthChanged() {
  // The controls of links without a width of their own re-measure.
  for (int i = 0; i < LinkCount(); ++i) {
    TBarItemLink* link = GetLink(i);
    if (link->Control() && (link->UserDefine() & udWidth) == 0) link->Control()->ParentRebuild();
  }
}

TCustomBarCombo::TCustomBarCombo(TComponent* owner) : TBarEdit(owner) {}

void TCustomBarCombo::SetShowEditor(bool value) {
  if (value == FShowEditor) return;
  FShowEditor = value;
  RepaintControls();
}

bool TCustomBarCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  constexpr int kEscape = 0x1B, kReturn = 0x0D, kTab = 0x09;
  // By default Esc, Enter and Tab are kept from the drop-down window; the handler may change allow
  // either way.
  bool allow = key != kEscape && key != kReturn && key != kTab;
  if (OnCheckKeyForDropDownWindow) OnCheckKeyForDropDownWindow(this, key, shift, allow);
  return allow;
}

HWND TCustomBarCombo::GetDropDownWindow() {
  HWND window = 0;
  // Without a handler the window is 0, and DropDown then returns without showing anything.
  if (OnGetDropDownWindow) OnGetDropDownWindow(this, window);
  return window;
}

void TCustomBarCombo::DropDown(int x, int y) {
  // OnDropDown runs before the window is asked for.
  if (OnDropDown) OnDropDown(this);
  const HWND window = GetDropDownWindow();
  if (!window) return;
  // The window is prepared before its rect is read, so the sizes set there are used for placement.
  InitDropDownWindow();
  TBarItemLink* link = FocusedLink();
  TBarItemControl* control = link ? link->Control() : nullptr;
  TRect rect;
  GetWindowRect(window, rect);
  const TRect item = link ? link->ItemRect() : TRect{};
  bool side = false;
  if (control) {
    const auto* toolbar = dynamic_cast<const TBarControl*>(control->Parent());
    // A control in a menu or on a vertical toolbar drops to the side; on a horizontal toolbar it
    // drops below.
    side = !toolbar || toolbar->IsVertical();
  }
  const TPoint place = DropDownPosition(x, y, rect.Width(), rect.Height(), item.Width(), item.Height(),
                                        MonitorWorkArea(Point(x, y)), side);
  SetWindowPos(window, HWND_TOPMOST, place.X, place.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  // A known control is moved and shown through its own bounds and visibility; a foreign window is
  // only shown without activation.
  if (TWinControl* list = FindControl(window)) {
    list->SetBounds(place.X, place.Y, rect.Width(), rect.Height());
    list->SetVisible(true);
  } else {
    ShowWindow(window, SW_SHOWNA);
  }
  // DroppedDownHook runs only after the window is shown.
  DroppedDownHook();
}

void TCustomBarCombo::CloseUp() {
  const HWND window = GetDropDownWindow();
  if (window) {
    if (TWinControl* list = FindControl(window))
      list->SetVisible(false);
    else
      ShowWindow(window, SW_HIDE);
  }
  if (OnCloseUp) OnCloseUp(this);
}

TPoint DropDownPosition(int x, int y, int w, int h, int controlWidth, int controlHeight, const TRect& work,
                        bool inMenuOrVertical) {
  // Below the control: x is pulled back to the work area's right edge; with bottom 600, y 500, h
  // 200, control height 20 and top 0, 700 > 600 and 100 < 480, so y = 500 - 20 - 200 = 280, above
  // the control.
  if (!inMenuOrVertical) {
    if (x + w > work.Right) x = work.Right - w;
    if (y + h > work.Bottom && work.Bottom - y < y - controlHeight - work.Top) y = y - controlHeight - h;
  } else {
    // To the side: with right 1000, x 900, w 200, control width 100 and left 0, 1100 > 1000 and
    // 100 < 800, so x = 900 - 100 - 200 = 600, left of the control; y is pulled up to the bottom
    // edge.
    if (x + w > work.Right && work.Right - x < x - controlWidth - work.Left) x = x - controlWidth - w;
    if (y + h > work.Bottom) y = work.Bottom - h;
  }
  // Both coordinates are finally clamped to 0 or more.
  return Point(std::max(x, 0), std::max(y, 0));
}

TBarCustomCombo::TBarCustomCombo(TComponent* owner) : TCustomBarCombo(owner) {}

TBarCustomCombo::~TBarCustomCombo() {
  delete FListBox;
}

TBarDropDownListBox* TBarCustomCombo::ListBox() {
  // The list box is made on first use, with no owner; the destructor frees it.
  if (!FListBox) FListBox = new TBarDropDownListBox(nullptr, this);
  return FListBox;
}

HWND TBarCustomCombo::GetDropDownWindow() {
  HWND window = TCustomBarCombo::GetDropDownWindow();
  // Without a window from the handler, the combo's own list box is used.
  if (!window) window = ListBox()->Handle();
  return window;
}

void TBarCustomCombo::CloseUp() {
  TCustomBarCombo::CloseUp();
  // After closing, the list box is detached from its parent window.
  if (FListBox) FListBox->SetParentWindow(0);
}

TCanvas* TBarCustomCombo::GetCanvas() {
  // While drawing in the edit part, drawing goes to the canvas given by DrawInterior instead of
  // the list box's.
  return FOverrideCanvas ? FOverrideCanvas : &ListBox()->Canvas();
}

void TBarCustomCombo::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  TCanvas& canvas = *GetCanvas();
  canvas.FillRect(rect);
  const std::string text = index >= 0 && index < EntryCount() ? EntryText(index) : Text();
  const bool flat = BarManager() && BarManager()->IsFlat();
  canvas.SetBkMode(bkTransparent);
  // Drawn in the edit part in the flat style, the text sits 2 pixels lower.
  canvas.TextOut(rect.Left + 2, rect.Top + (FDrawingInEdit && flat ? 2 : 0), text);
  canvas.SetBkMode(bkOpaque);
  if (state & odFocused) DrawFocusRect(canvas, rect);
}

void TBarCustomCombo::MeasureItem(int index, int& height) {
  // "Qq" covers ascenders and descenders, giving a full line height.
  height = GetCanvas()->TextHeight("Qq");
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TBarCustomCombo::MeasureItemWidth(int index, int& width) {
  width = GetCanvas()->TextWidth(EntryText(index)) + 2;
}

int TBarCustomCombo::GetDropDownWidth() {
  // An explicit width of 1 or more wins.
  if (FDropDownWidth >= 1) return FDropDownWidth;
  // Room for a vertical scroll bar is kept only when there are more entries than visible rows.
  const int scroll = EntryCount() > FDropDownCount ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int width = 0;
  if (TBarItemLink* link = FocusedLink(); link && link->Control()) {
    // The width starts at the control's width less 4, the scroll bar and any caption part, then
    // widens to the widest entry, and 4 and the scroll bar are added back: a 120-pixel control
    // with entries up to 80 gives 120.
    width = link->ItemRect().Width() - 4 - scroll;
    if (auto* edit = dynamic_cast<TBarEditControl*>(link->Control())) width -= edit->CaptionPartWidth();
  }
  for (int i = 0; i < EntryCount(); ++i) {
    int w = 0;
    MeasureItemWidth(i, w);
    width = std::max(width, w);
  }
  return width + 4 + scroll;
}

void TBarCustomCombo::DrawInterior(TCanvas& canvas, const TRect& rect, TBarItemLink* /*link*/) {
  // The scope guard resets both fields also when drawing throws.
  FDrawingInEdit = true;
  FOverrideCanvas = &canvas;
  const TScopeExit drawingEnds([this]() noexcept {
    FDrawingInEdit = false;
    FOverrideCanvas = nullptr;
  });
  // State 0 draws no focus rectangle in the edit part.
  DrawItem(CurItemIndex(), rect, 0);
}

TBarCombo::TBarCombo(TComponent* owner) : TBarCustomCombo(owner) {
  FItems.OnChange = [this](TObject*) { ItemsChanged(); };
}

void TBarCombo::ItemsChanged() {
  // An index past the new count is reset to -1 with no repaint; otherwise the controls repaint.
  if (FItemIndex >= FItems.Count())
    FItemIndex = -1;
  else
    RepaintControls();
}

void TBarCombo::SetItemIndex(int value) {
  // Any index out of range becomes -1.
  if (value < 0 || value >= FItems.Count()) value = -1;
  if (value == FItemIndex) return;
  FItemIndex = value;
  const std::string wanted = value >= 0 ? FItems.Strings(value) : std::string();
  // When the text already matches, SetText would return without doing anything, so the repaint and
  // change event are done here.
  if (Text() == wanted) {
    RepaintControls();
    DoChange();
    RepaintControls();
  } else {
    // The base SetText is called directly, so TBarCombo::SetText does not look the index up again.
    TBarCustomCombo::SetText(wanted);
  }
}

void TBarCombo::SetText(const std::string& value) {
  // The current index is kept when its string equals the value, so among duplicate strings the
  // selection stays; otherwise the index is looked up.
  if (!(FItemIndex >= 0 && FItemIndex < FItems.Count() && FItems.Strings(FItemIndex) == value))
    FItemIndex = FItems.IndexOf(value);
  TBarCustomCombo::SetText(value);
}

void TBarCombo::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  if (value) FItems.Sort();
  // After sorting the index is found again from the text.
  FItemIndex = FItems.IndexOf(Text());
}

bool TBarCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  // Only unshifted Up, Down, PageUp and PageDown go to the list; this replaces the base rule and
  // its handler.
  return shift == 0 && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT);
}

int TBarCombo::CurItemIndex() const {
  if (TBarItemLink* link = EditingLink())
    if (auto* control = dynamic_cast<TBarComboControl*>(link->Control())) return control->LocalItemIndex();
  return FItemIndex;
}

void TBarCombo::MeasureItem(int index, int& height) {
  // A fixed item height of 1 or more wins; otherwise the font's line height.
  if (FItemHeight >= 1)
    height = FItemHeight;
  else
    height = GetCanvas()->TextHeight("Qq");
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TBarCombo::InitDropDownWindow() {
  TBarDropDownListBox* list = ListBox();
  list->Items().Assign(&FItems);
  int height = 0;
  // Entry 0 is measured and that height is used for every row.
  MeasureItem(0, height);
  list->SetItemHeight(std::max(height, 1));
  const int rows = std::min(FItems.Count(), DropDownCount());
  // The height is 4 plus rows times row height, with at least one row: 3 items, 8 rows allowed, 15
  // pixels give 49; an empty list gives 19.
  list->SetBounds(list->Left(), list->Top(), GetDropDownWidth(), 4 + std::max(rows, 1) * std::max(height, 1));
}

void TBarCombo::DropDown(int x, int y) {
  TBarDropDownListBox* list = ListBox();
  // The list box is parented to the owner form's window before it is shown.
  if (BarManager() && BarManager()->OwnerForm()) list->SetParentWindow(BarManager()->OwnerForm()->Handle());
  TBarCustomCombo::DropDown(x, y);
  // After showing, the list's selection follows the edit text.
  SyncListWithText();
}

void TBarCombo::DroppedDownHook() {
  TBarDropDownListBox* list = ListBox();
  // The high bit of GetKeyState means the left button is down: the list takes the capture of the
  // press that opened it.
  const bool down = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  list->SetCapturing(down);
  if (down) SetCapture(list->Handle());
}

void TBarCombo::CloseUp() {
  // The list keeps the capture of the press that opened it also after the pointer came into it: a
  // hidden list must not keep it, or the bars would never see a click again.
  if (ListBox()->HandleAllocated() && GetCapture() == ListBox()->Handle()) ReleaseCapture();
  ListBox()->SetCapturing(false);
  TBarCustomCombo::CloseUp();
}

void TBarCombo::DoCurChange() {
  TBarCustomCombo::DoCurChange();
  SyncListWithText();
}

void TBarCombo::SyncListWithText() {
  TBarItemLink* link = EditingLink();
  auto* control = link ? dynamic_cast<TBarComboControl*>(link->Control()) : nullptr;
  if (!control) return;
  const std::string text = control->GetText();
  int index = control->LocalItemIndex();
  // The local index is kept while it still names the edit text; otherwise the best prefix match is
  // used.
  if (!(index > -1 && FItems.Count() > 0 && index < FItems.Count() && FItems.Strings(index) == text))
    index = FindComboItem(FItems, text);
  control->SetLocalItemIndex(index);
  if (!control->DroppedDown()) return;
  TBarDropDownListBox* list = ListBox();
  // An exact, case-insensitive match selects the entry; a prefix-only match scrolls it to the top
  // with nothing selected.
  if (index > -1 && AnsiUpperCase(text) == AnsiUpperCase(FItems.Strings(index))) {
    list->SetItemIndex(index);
  } else {
    list->SetItemIndex(-1);
    if (index > -1) list->SetTopIndex(index);
  }
}

void TBarCombo::DropDownKey(int key) {
  TBarDropDownListBox* list = ListBox();
  const int count = FItems.Count();
  if (count == 0) return;
  int index = list->ItemIndex();
  // A page is the row count less 1, at least 1: 8 rows give 7.
  const int page = std::max(DropDownCount() - 1, 1);
  switch (key) {
    case VK_UP:
      // With nothing selected, every key starts from entry 0.
      index = index < 0 ? 0 : std::max(index - 1, 0);
      break;
    case VK_DOWN:
      index = index < 0 ? 0 : std::min(index + 1, count - 1);
      break;
    case VK_PRIOR:
      // PageUp from 10 with a page of 7 gives 3; from 2 it gives 0.
      index = std::max((index < 0 ? 0 : index) - page, 0);
      break;
    case VK_NEXT:
      index = std::min((index < 0 ? 0 : index) + page, count - 1);
      break;
    default:
      return;
  }
  list->SetItemIndex(index);
  // Browsing changes the edit text at once.
  if (TBarItemLink* link = EditingLink())
    if (auto* control = dynamic_cast<TBarComboControl*>(link->Control())) control->SetLocalItemIndex(index);
}

void TBarCombo::ListChosen(int index) {
  // The chosen entry becomes ItemIndex, which also sets the text.
  SetItemIndex(index);
}

// The entry sharing the longest case-insensitive prefix with the text wins, the first to reach it
// keeping it: for "Apple", "Apricot", "Banana" and "apr", Apple reaches 2, Apricot reaches 3 and
// stops the search, giving 1; an empty text gives -1.
int FindComboItem(const TStrings& items, const std::string& text) {
  const std::string target = AnsiUpperCase(text);
  std::size_t best = 0;
  int result = -1;
  for (int i = 0; i < items.Count(); ++i) {
    const std::string s = AnsiUpperCase(items.Strings(i));
    // Entries that do not share the current best prefix are skipped.
    if (s.compare(0, best, target, 0, best) != 0 || s.size() < best) continue;
    std::size_t n = best;
    while (n < s.size() && n < target.size() && s[n] == target[n]) {
      ++n;
      best = n;
      result = i;
    }
    // The search stops once the whole text is matched.
    if (best >= target.size() && result >= 0) break;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Sub-items

TCustomBarSubItem::TCustomBarSubItem(TComponent* owner)
    : TBarItem(owner), FItemLinks(std::make_unique<TBarItemLinks>(BarManager(), this)) {}

TCustomBarSubItem::~TCustomBarSubItem() {
  // The item leaves its detaching bar's clients before its links are freed.
  SetDetachingBar(-1);
  FItemLinks.reset();
}

void TCustomBarSubItem::SetItemLinks(const TBarItemLinks& value) {
  FItemLinks->Assign(&value);
}

int TCustomBarSubItem::DetachingBar() const {
  return FDetachingBar ? FDetachingBar->Index() : -1;
}

void TCustomBarSubItem::SetDetachingBar(int value) {
  // Any index that names no bar, or a missing manager, means no bar.
  if (!BarManager() || value < -1 || value >= BarManager()->Bars().Count()) value = -1;
  TBar* bar = value >= 0 ? BarManager()->Bars().Items(value) : nullptr;
  if (bar == FDetachingBar) return;
  // Registering as the bar's client lets BarNotification clear the pointer when the bar goes.
  if (FDetachingBar) FDetachingBar->RemoveClient(this);
  FDetachingBar = bar;
  if (bar) bar->AddClient(this);
}

void TCustomBarSubItem::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  if (!IsLoading()) RebuildControls();
}

bool TCustomBarSubItem::CanContain(const TBarItem* item) const {
  const auto* subItem = dynamic_cast<const TCustomBarSubItem*>(item);
  if (!subItem) return true;
  // A sub-item can hold neither itself nor a sub-item that holds it at any depth, so no link chain
  // loops.
  if (subItem == this) return false;
  return !subItem->ItemLinks().ContainsItemDeep(this);
}

void TCustomBarSubItem::BarManagerChanged() {
  FItemLinks->SetBarManager(BarManager());
}

void TCustomBarSubItem::BarNotification(TOperation operation, TBar* bar) {
  if (operation == opRemove && bar == FDetachingBar) FDetachingBar = nullptr;
}

TBarSubItem::TBarSubItem(TComponent* owner) : TCustomBarSubItem(owner) {}

// ---------------------------------------------------------------------------------------------
// Containers

TCustomBarContainerItem::TCustomBarContainerItem(TComponent* owner) : TCustomBarSubItem(owner) {}

TCustomBarContainerItem::~TCustomBarContainerItem() = default;

void TCustomBarContainerItem::AddListedItemLinks(TBarItemLinks& /*links*/, int /*index*/,
                                                 TBarItemLink* /*containerLink*/, bool callGetData) {
  // Earlier generated content is cleared before OnGetData supplies new data.
  if (FGenerated) ClearGenerated();
  if (callGetData && OnGetData) OnGetData(this);
}

TBarContainerItem::TBarContainerItem(TComponent* owner) : TCustomBarContainerItem(owner) {}

void TBarContainerItem::AddListedItemLinks(TBarItemLinks& links, int index, TBarItemLink* containerLink,
                                           bool callGetData) {
  TCustomBarContainerItem::AddListedItemLinks(links, index, containerLink, callGetData);
  // The item's own list gets no copies of itself.
  if (&links == &ItemLinks()) return;
  for (int j = 0; j < ItemLinks().Count(); ++j) {
    TBarItemLink* own = ItemLinks().Items(j);
    // The copies go in at index + j, never past the end of the list.
    TBarItemLink* link = links.Insert(std::min(index + j, links.Count()));
    link->SetGeneratedBy(containerLink);
    link->Assign(own);
    link->SetSourceLink(own);
    // The first copy begins a group only when FirstLinkBeginsGroup says so; in-place sub-items
    // return false.
    if (j == 0 && FirstLinkBeginsGroup()) link->SetBeginGroup(true);
    link->CopyUsage(containerLink);
  }
}

void TBarContainerItem::DeleteListedItemLinks(TBarItemLinks& links, int index) {
  if (&links == &ItemLinks()) return;
  // As many links are deleted at the index as the item has own links, stopping at the list's end.
  for (int j = 0; j < ItemLinks().Count() && index < links.Count(); ++j) links.Delete(index);
}

// ---------------------------------------------------------------------------------------------
// List items

TBarListItem::TBarListItem(TComponent* owner) : TCustomBarContainerItem(owner) {
  // A change of the strings only sets a flag.
  FItems.OnChange = [this](TObject*) { FItemsChanged = true; };
}

TBarListItem::~TBarListItem() {
  FreeButtons();
}

int TBarListItem::DataIndex() const {
  // Non-separator strings up to FItemIndex are counted: for "a", "-", "b" and index 2 the count is
  // 2, giving 1.
  if (FItemIndex < 0) return -1;
  int count = 0;
  for (int i = 0; i <= FItemIndex && i < FItems.Count(); ++i)
    if (FItems.Strings(i) != "-") ++count;
  return count - 1;
}

void TBarListItem::SetDataIndex(int value) {
  int number = -1;
  for (int i = 0; i < FItems.Count(); ++i) {
    if (FItems.Strings(i) == "-") continue;
    // The inverse of DataIndex: the value-th non-separator string, counted from 0, becomes
    // FItemIndex.
    if (++number == value) {
      FItemIndex = i;
      return;
    }
  }
  // A number that no data string has selects nothing.
  FItemIndex = -1;
}

void TBarListItem::FreeButtons() {
  while (!FButtons.empty()) {
    TBarButton* button = FButtons.back();
    FButtons.pop_back();
    // The free notification is removed before the delete, so Notification does not hear of this
    // button.
    button->RemoveFreeNotification(this);
    delete button;
  }
  FButtonSource.clear();
}

void TBarListItem::Notification(TComponent* component, TOperation operation) {
  TCustomBarContainerItem::Notification(component, operation);
  // A generated button freed by its owner first (the form) is forgotten.
  if (operation == opRemove)
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), component), FButtons.end());
}

void TBarListItem::ClearGenerated() {
  // Buttons are freed only while the first has no links, i.e. no menu still shows them.
  if (!FButtons.empty() && FButtons.front()->LinkCount() == 0) FreeButtons();
  TCustomBarContainerItem::ClearGenerated();
}

void TBarListItem::AddListedItemLinks(TBarItemLinks& links, int index, TBarItemLink* containerLink,
                                      bool callGetData) {
  TCustomBarContainerItem::AddListedItemLinks(links, index, containerLink, callGetData);
  // Buttons made for other strings, another check or another enabled state are made again.
  std::vector<std::string> source;
  for (int i = 0; i < FItems.Count(); ++i) source.push_back(FItems.Strings(i));
  // The key ends with the index and flags: index 2 with check and numbers gives "2cn".
  source.push_back(std::to_string(FItemIndex) + (FShowCheck ? "c" : "") + (FShowNumbers ? "n" : ""));
  // Buttons made for a different key or enabled state are freed, but only while unused.
  if (!FButtons.empty() && (source != FButtonSource || FButtonsEnabled != Enabled()) &&
      FButtons.front()->LinkCount() == 0)
    FreeButtons();
  FItemsChanged = false;
  // Existing buttons are reused as they are, with their old captions and check states.
  const bool reuse = !FButtons.empty();
  if (!reuse) {
    FButtonSource = source;
    FButtonsEnabled = Enabled();
  }
  int n = 0;
  bool afterSeparator = false;
  for (int i = 0; i < FItems.Count(); ++i) {
    const std::string s = FItems.Strings(i);
    if (s == "-") {
      afterSeparator = true;
      continue;
    }
    TBarButton* button = nullptr;
    if (!reuse) {
      // Buttons belong to the manager's owner; Notification drops any that owner frees first.
      TComponent* owner = BarManager() ? BarManager()->Owner() : nullptr;
      button = new TBarButton(owner);
      button->FreeNotification(this);
      FButtons.push_back(button);
      if (FShowCheck && i == FItemIndex) {
        button->SetButtonStyle(bsChecked);
        button->SetDown(true);
      }
      std::string caption;
      if (FShowNumbers) {
        caption = "&";
        // Accelerators run "&1" to "&9" for the first nine, then "&A", "&B" and so on: n = 9 gives
        // 'A'.
        caption += n < 9 ? std::to_string(n + 1) : std::string(1, static_cast<char>('A' + n - 9));
        caption += ' ';
      }
      std::string display;
      GetDisplayText(s, display);
      button->SetCaption(caption + display);
      button->SetTag(i);
      // A click stores the button's string position as FItemIndex, then runs the list item's
      // click.
      button->SetOnClick([this, button](TObject*) {
        FItemIndex = button->Tag();
        TBarListItem::ExecuteClick();
      });
      button->SetEnabled(Enabled());
    } else if (n < static_cast<int>(FButtons.size())) {
      // On reuse the n-th button is taken; with fewer buttons than strings the loop stops.
      button = FButtons[static_cast<std::size_t>(n)];
    }
    if (!button) break;
    TBarItemLink* link = links.Insert(std::min(index + n, links.Count()));
    link->SetGeneratedBy(containerLink);
    link->SetItem(button);
    // A group begins at the first button and after any separator; several separators in a row
    // begin one group.
    link->SetBeginGroup(n == 0 || afterSeparator);
    if (containerLink) link->CopyUsage(containerLink);
    afterSeparator = false;
    ++n;
  }
  SetGenerated(true);
}

void TBarListItem::DeleteListedItemLinks(TBarItemLinks& links, int index) {
  // One link is deleted for each non-separator string.
  for (int i = 0; i < FItems.Count() && index < links.Count(); ++i)
    if (FItems.Strings(i) != "-") links.Delete(index);
}

void TBarListItem::ExecuteClick() {
  for (int i = 0; i < LinkCount(); ++i)
    if (GetLink(i)->Control() && GetLink(i)->Control()->Active()) return;
  TCustomBarContainerItem::ExecuteClick();
}
