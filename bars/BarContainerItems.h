// Container items in bars and menus: the control that opens their generated links from a toolbar
// (in a menu the links stand in their place), the "Toolbars" list with a check mark per bar, and the
// list of recently used files.
#pragma once

#include <string>

#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarSubMenuControl.h"

// Shows, in a toolbar, a sub-menu of generated links; in a menu the generated links stand in its place.
class TBarContainerItemControl : public TBarSubItemControl {
 public:
  explicit TBarContainerItemControl(TBarItemLink* link) : TBarSubItemControl(link) {}
  TBarSubMenuControl* CreateSubMenuControl() override;
  std::string GetCaption() const override;
  bool IsDroppedDown() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;
};

// The menu a container control opens: its links are generated while it is open.
class TContainerItemSubMenuControl : public TBarSubMenuControl {
 public:
  TContainerItemSubMenuControl(TBarManager* manager, TCustomBarContainerItem* item);
  ~TContainerItemSubMenuControl() override;
  bool IsCustomizing() const override { return false; }

 protected:
  void CloseUpLinks() override;

 private:
  TCustomBarContainerItem* FItem;
};

// The "Toolbars" sub-menu: one check button per bar the user may show or hide.
class TBarToolbarsListItem : public TCustomBarSubItem {
 public:
  explicit TBarToolbarsListItem(TComponent* owner) : TCustomBarSubItem(owner) {}
};

class TBarToolbarsListItemControl : public TBarSubItemControl {
 public:
  explicit TBarToolbarsListItemControl(TBarItemLink* link) : TBarSubItemControl(link) {}
  TBarSubMenuControl* CreateSubMenuControl() override;
};

// The list of recently used files, newest first.
class TBarMRUListItem : public TBarListItem {
 public:
  explicit TBarMRUListItem(TComponent* owner);

  // 0: no limit; negative values are stored as 0.
  int MaxItemCount() const { return FMaxItemCount; }
  void SetMaxItemCount(int value);
  bool RemoveItemOnClick() const { return FRemoveItemOnClick; }
  void SetRemoveItemOnClick(bool value) { FRemoveItemOnClick = value; }

  // Puts the file at the top (an entry of the same name moves there).
  void AddItem(const std::string& text, TObject* object = nullptr);
  // Removes the entry of the name (exactly that name), or of the object for an empty name.
  void RemoveItem(const std::string& text, TObject* object = nullptr);
  void GetDisplayText(const std::string& source, std::string& text) const override;
  void ExecuteClick() override;

 private:
  void Trim();
  int FMaxItemCount = 5;
  bool FRemoveItemOnClick = false;
};

// A path fitted into 300 pixels of the default font: middle folders give way to "...", whole
// characters only.
std::string ShortenPathForMenu(const std::string& path);
