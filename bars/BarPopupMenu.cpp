// Popup menus built from item links.
#include "bars/BarPopupMenu.h"

#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Forms.h"

TBarPopupMenu::TBarPopupMenu(TComponent* owner) : TComponent(owner) {
  if (BarManagerCount() == 0) throw EBarError(LoadBarString(sBarNoManagers));
  TBarManager* manager = dynamic_cast<TCustomForm*>(owner) ? FindBarManager(owner) : nullptr;
  if (!manager) manager = GetBarManager(0);
  FBarManager = manager;
  manager->RegisterPopupMenu(this);
  FItemLinks = std::make_unique<TBarItemLinks>(manager, this);
  FItemLinks->SetUseRecentItems(false);
}

TBarPopupMenu::~TBarPopupMenu() {
  FItemLinks.reset();
  if (FBarManager) FBarManager->UnregisterPopupMenu(this);
}

void TBarPopupMenu::SetBarManager(TBarManager* value) {
  if (value == FBarManager) return;
  if (!value && !(ComponentState() & csDestroying)) return;
  if (FBarManager) FBarManager->UnregisterPopupMenu(this);
  FBarManager = value;
  if (value) value->RegisterPopupMenu(this);
  FItemLinks->SetBarManager(value);
}

void TBarPopupMenu::SetUseRecentItems(bool value) {
  FUseRecentItems = value;
  FItemLinks->SetUseRecentItems(value);
}

void TBarPopupMenu::Loaded() {
  TComponent::Loaded();
  FItemLinks->AfterLoad(true);
}
