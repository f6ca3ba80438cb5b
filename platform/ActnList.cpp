// Actions, action lists and the links of their clients.
#include "platform/ActnList.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TBasicActionLink

TBasicActionLink::~TBasicActionLink() {
  // Unregisters first, so the action's client list never keeps a pointer to a destroyed link.
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* value) {
  // Setting the same action again returns early, so the link keeps its place in the action's
  // client list.
  if (value == FAction) return;
  // The link leaves the old action's list before it joins the new one, so it is in at most one
  // client list.
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = value;
  if (FAction) FAction->RegisterChanges(this);
}

// Returns false without an action. When no target is given, the client is the action component if
// it is a component; otherwise the action component is null.
bool TBasicActionLink::Execute(TComponent* target) {
  if (!FAction) return false;
  TGuardedPtr<TBasicAction> action(FAction);
  FAction->SetActionComponent(target ? target : dynamic_cast<TComponent*>(FClient));
  const bool result = FAction->Execute();
  // The handler may destroy the action. The guarded pointer is checked, so the action component is
  // only cleared on an action that still exists.
  if (action) action->SetActionComponent(nullptr);
  return result;
}

bool TBasicActionLink::Update() {
  return FAction && FAction->Update();
}

void TBasicActionLink::Change() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TBasicAction

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

// Each link is popped and its action cleared before Change runs. The link's OnChange then sees
// Action() as null, and the link's later destructor does not call back into this destroyed action.
TBasicAction::~TBasicAction() {
  while (!FClients.empty()) {
    TBasicActionLink* link = FClients.back();
    FClients.pop_back();
    link->FAction = nullptr;
    link->Change();
  }
}

// Returns true only when an OnExecute handler exists, whatever the handler does.
bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // ForEachLink walks a copy of the client list, so a link may leave the action during its own
  // callback.
  ForEachLink([](TBasicActionLink* link) { link->Change(); });
}

void TBasicAction::RegisterChanges(TBasicActionLink* link) {
  // A link registered twice is stored once.
  if (std::find(FClients.begin(), FClients.end(), link) == FClients.end()) FClients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link) {
  std::erase(FClients, link);
}

// ---------------------------------------------------------------------------------------------
// TContainedAction

TContainedAction::~TContainedAction() {
  SetActionList(nullptr);
}

void TContainedAction::SetActionList(TCustomActionList* value) {
  if (value == FActionList) return;
  // Leaving the old list and joining the new one keep the list's FActions and this action's
  // FActionList in step.
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = value;
  if (FActionList) FActionList->FActions.push_back(this);
}

// Returns -1 when the action has no list, or when the list does not hold it.
int TContainedAction::Index() const {
  if (!FActionList) return -1;
  const auto& list = FActionList->FActions;
  const auto found = std::find(list.begin(), list.end(), this);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool TContainedAction::Execute() {
  // The list's OnExecute runs first. When it sets handled, the action's own OnExecute does not
  // run.
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (FActionList && FActionList->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

// ---------------------------------------------------------------------------------------------
// TCustomAction

void TCustomAction::SetCaption(const std::string& value) {
  // Each setter returns early on an unchanged value, so links and OnChange hear only real changes.
  if (value == FCaption) return;
  FCaption = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetCaption(value); });
  Change();
}

void TCustomAction::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetChecked(value); });
  // Checking an action in group 2 calls SetChecked(false) on the other group-2 actions of its
  // list. These return early if already unchecked, and an unchecking call never loops again, so
  // the recursion ends.
  if (value && FGroupIndex > 0 && ActionList()) {
    for (int i = 0; i < ActionList()->ActionCount(); ++i) {
      auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
      if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
    }
  }
  Change();
}

void TCustomAction::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetEnabled(value); });
  Change();
}

void TCustomAction::SetHelpContext(int value) {
  if (value == FHelpContext) return;
  FHelpContext = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetHelpContext(value); });
  Change();
}

void TCustomAction::SetHint(const std::string& value) {
  if (value == FHint) return;
  FHint = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetHint(value); });
  Change();
}

void TCustomAction::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetImageIndex(value); });
  Change();
}

void TCustomAction::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  FShortCut = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetShortCut(value); });
  Change();
}

void TCustomAction::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetVisible(value); });
  Change();
}

void TCustomAction::SetGroupIndex(int value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  ForEachLink([&](TBasicActionLink* link) { link->SetGroupIndex(value); });
  Change();
}

bool TCustomAction::Execute() {
  TGuardedPtr<TCustomAction> self(this);
  // Update runs first so OnUpdate can disable the action. The guard catches an update handler that
  // destroys the action. With AutoCheck, Checked is toggled before the handler runs, so the
  // handler sees the new state.
  Update();
  if (!self || !FEnabled) return false;
  if (FAutoCheck) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

// ---------------------------------------------------------------------------------------------
// TCustomActionList

TCustomActionList::~TCustomActionList() {
  // Walks a copy, because each SetActionList(nullptr) erases the action from FActions.
  for (TContainedAction* action : std::vector<TContainedAction*>(FActions)) action->SetActionList(nullptr);
}

bool TCustomActionList::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  // Without OnExecute, or when the handler leaves handled false, the action falls back to its own
  // handler.
  if (OnExecute) OnExecute(action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
  bool handled = false;
  if (OnUpdate) OnUpdate(action, handled);
  return handled;
}

void TCustomActionList::UpdateActions() {
  TGuardedPtr<TCustomActionList> self(this);
  // Walks a snapshot. An action removed from the list by an earlier update is skipped, and the
  // walk stops if the list itself is destroyed.
  const std::vector<TContainedAction*> actions = FActions;
  for (TContainedAction* action : actions) {
    if (!self) return;
    if (std::find(FActions.begin(), FActions.end(), action) == FActions.end()) continue;
    action->Update();
  }
}

bool TCustomActionList::IsShortCut(std::uint16_t key, TShiftState shift) {
  const TShortCut wanted = ShortCut(key, shift);
  // A key that makes no shortcut matches nothing.
  if (wanted == scNone) return false;
  const std::vector<TContainedAction*> actions = FActions;
  for (TContainedAction* action : actions) {
    auto* custom = dynamic_cast<TCustomAction*>(action);
    if (!custom || custom->ShortCut() != wanted) continue;
    TGuardedPtr<TCustomAction> guard(custom);
    custom->Update();
    // A disabled or destroyed match is skipped, so a later action with the same shortcut can still
    // fire. Only the first enabled match runs.
    if (!guard || !custom->Enabled()) continue;
    custom->Execute();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// TControlActionLink

void TControlActionLink::SetCaption(const std::string& value) {
  // Each setter forwards straight to the control given at construction.
  FControl->SetCaption(value);
}

void TControlActionLink::SetEnabled(bool value) {
  FControl->SetEnabled(value);
}

void TControlActionLink::SetHint(const std::string& value) {
  FControl->SetHint(value);
}

void TControlActionLink::SetVisible(bool value) {
  FControl->SetVisible(value);
}

void TControlActionLink::SetHelpContext(int value) {
  FControl->SetHelpContext(value);
}

void TControlActionLink::SetChecked(bool value) {
  // The checked state goes through the control's ActionChecked, which decides what, if anything,
  // to show.
  FControl->ActionChecked(value);
}
