// In-place sub-items: a container whose links, in a menu, open below its own row (a header with an
// arrow) instead of in a sub-menu; on a toolbar it opens them as a sub-menu.
#pragma once

#include <functional>

#include "bars/BarContainerItems.h"

class TBarInPlaceSubItem : public TBarContainerItem {
 public:
  explicit TBarInPlaceSubItem(TComponent* owner);

  // Whether the links stand below the item's row in the menus that show it.
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value);
  // The link that follows the item's links while expanded begins a group then, and stops doing so
  // when the item collapses.
  bool KeepBeginGroupWhileExpanded() const { return FKeepBeginGroupWhileExpanded; }
  void SetKeepBeginGroupWhileExpanded(bool value) { FKeepBeginGroupWhileExpanded = value; }
  // Set while the item makes the menus that show it lay out again.
  bool Rebuilding() const { return FRebuilding; }

  std::function<void(TObject* sender, TBarItemLink* link)> OnAfterExpand;
  std::function<void(TObject* sender, TBarItemLink* link)> OnBeforeCollapse;

  void AddListedItemLinks(TBarItemLinks& links, int index, TBarItemLink* containerLink,
                          bool callGetData) override;
  void DeleteListedItemLinks(TBarItemLinks& links, int index) override;
  // The item's own row stays in the menu.
  bool FirstLinkBeginsGroup() const override { return false; }

 private:
  void AdjustBeginGroup(bool value);

  bool FExpanded = false;
  bool FKeepBeginGroupWhileExpanded = false;
  bool FRebuilding = false;
};

class TBarInPlaceSubItemControl : public TBarContainerItemControl {
 public:
  explicit TBarInPlaceSubItemControl(TBarItemLink* link) : TBarContainerItemControl(link) {}

  void Activate(bool immediate) override;
  void Deactivate(bool immediate) override;
  void BeforeClick(bool byMouse) override;
  bool WantsKey(int key) const override;
  void KeyDown(int key) override;
  bool OpensOnHover() const override;
  bool IsDroppedDown() const override;
  bool DropDownShowing() const override;
  std::string GetCaption() const override;
  int GetHeight() const override;
  int GetWidth() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

 private:
  bool InSubMenu() const;
};
