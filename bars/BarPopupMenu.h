// Popup menus built from item links of a bar manager (their model; the menu window that shows them
// is the sub-menu window's).
#pragma once

#include <memory>

#include "bars/Bars.h"

class TBarPopupMenu : public TComponent {
 public:
  // EBarError (39005) when no bar manager exists.
  explicit TBarPopupMenu(TComponent* owner);
  ~TBarPopupMenu() override;

  TBarManager* BarManager() const { return FBarManager; }
  // nullptr is ignored unless the menu is being destroyed.
  void SetBarManager(TBarManager* value);
  int BarSize() const { return FBarSize; }
  void SetBarSize(int value) { FBarSize = value < 0 ? 0 : value; }
  TBarItemLinks& ItemLinks() { return *FItemLinks; }
  const TBarItemLinks& ItemLinks() const { return *FItemLinks; }
  bool UseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool value);

  TNotifyEvent OnCloseUp;
  TNotifyEvent OnPopup;

 protected:
  void Loaded() override;

 private:
  TBarManager* FBarManager = nullptr;
  std::unique_ptr<TBarItemLinks> FItemLinks;
  int FBarSize = 0;
  bool FUseRecentItems = false;
};
