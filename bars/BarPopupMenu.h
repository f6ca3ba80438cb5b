// Popup menus built from item links of a bar manager, shown at a screen point in the framework's menu
// window, and the manager's bindings of popup menus to windowed controls (context menus).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "bars/Bars.h"
#include "platform/Menus.h"

class TWinControl;
class TBarSubMenuControl;

class TBarPopupMenu : public TPopupMenu {
 public:
  // EBarError (39005) when no bar manager exists.
  explicit TBarPopupMenu(TComponent* owner);
  ~TBarPopupMenu() override;

  TBarManager* BarManager() const { return FBarManager; }
  // nullptr is ignored unless the menu is being destroyed.
  void SetBarManager(TBarManager* value);
  int BarSize() const { return FBarSize; }
  void SetBarSize(int value) { FBarSize = value < 0 ? 0 : value; }
  // A copy of the manager's font until the menu has a font of its own.
  TFont& Font() { return *FFont; }
  const TFont& Font() const { return *FFont; }
  // Setting the font turns UseOwnFont on.
  void SetFont(const TFont& value);
  bool UseOwnFont() const { return FUseOwnFont; }
  void SetUseOwnFont(bool value);
  TBarItemLinks& ItemLinks() { return *FItemLinks; }
  const TBarItemLinks& ItemLinks() const { return *FItemLinks; }
  bool UseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool value);

  // Shows the menu at the screen point and returns when it has closed (a command clicked in it has
  // run by then); nothing while it is open already.
  void PopupAtPos(int x, int y);
  // The same with an exclusion size: a menu that does not fit opens on the other side of a control of
  // that width (or height).
  void PopupEx(int x, int y, bool flag, int excludeWidth, int excludeHeight);
  void Popup(int x, int y) override { PopupAtPos(x, y); }
  // Closes the open menu.
  void CloseMenu();
  bool PoppedUp() const { return FPoppedUp; }
  // The menu window while the menu is open.
  TBarSubMenuControl* MenuWindow() const;
  // With the non-modal flag PopupAtPos returns right after showing the menu.
  bool NonModal() const { return FNonModal; }
  void SetNonModal(bool value) { FNonModal = value; }
  // The item control that opens the menu (a drop-down button); the next opening selects the first
  // item when selectFirst.
  void SetOpener(TBarItemControl* control, bool selectFirst);

  virtual void DoPaintBar(TCanvas& canvas, const TRect& rect);

  TNotifyEvent OnCloseUp;
  std::function<void(TObject* sender, TCanvas& canvas, const TRect& rect)> OnPaintBar;

 protected:
  void Loaded() override;

 private:
  TBarManager* FBarManager = nullptr;
  std::unique_ptr<TBarItemLinks> FItemLinks;
  std::unique_ptr<TFont> FFont;
  int FBarSize = 0;
  bool FUseOwnFont = false;
  bool FUseRecentItems = false;
  bool FNonModal = false;
  bool FPoppedUp = false;
  bool FPlacementFlag = true;
  int FExcludeWidth = 0;
  int FExcludeHeight = 0;
  TBarItemControl* FOpener = nullptr;
  bool FSelectFirst = false;
};

// One binding of a popup menu to a windowed control of the manager's form.
class TBarPopupMenuLinks;
class TBarPopupMenuLink {
 public:
  explicit TBarPopupMenuLink(TBarPopupMenuLinks* collection) : FCollection(collection) {}

  TWinControl* Control() const { return FControl; }
  // A control of another form is stored as none.
  void SetControl(TWinControl* value);
  TBarPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TBarPopupMenu* value);
  void Assign(const TBarPopupMenuLink& source);

  // Opens the menu for a context-menu request at the screen point ((-1, -1): from the keyboard).
  bool DoPopup(HWND window, TPoint screenPoint);

  // May change the point (control coordinates) and veto the popup.
  std::function<void(TBarPopupMenuLink* sender, TPoint& point, bool byMouse, bool& allow)> OnAction;

 private:
  friend class TBarPopupMenuLinks;
  TBarPopupMenuLinks* FCollection;
  TWinControl* FControl = nullptr;
  TBarPopupMenu* FPopupMenu = nullptr;
};

class TBarPopupMenuLinks {
 public:
  explicit TBarPopupMenuLinks(TBarManager* manager);
  ~TBarPopupMenuLinks();

  TBarManager* BarManager() const { return FManager; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TBarPopupMenuLink* Items(int index) const { return FItems[static_cast<std::size_t>(index)].get(); }
  TBarPopupMenuLink* Add();
  void Delete(int index);
  void Clear() { FItems.clear(); }

  // Tries each link of the control in order until one shows its menu.
  bool HandleContextMenu(TWinControl* control, HWND window, TPoint screenPoint);

  // For the links: free notification of their components.
  void Watch(TComponent* component);

 private:
  class TNotifier;
  TBarManager* FManager;
  std::vector<std::unique_ptr<TBarPopupMenuLink>> FItems;
  std::unique_ptr<TNotifier> FNotifier;
};
