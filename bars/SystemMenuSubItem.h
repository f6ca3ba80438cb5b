// The item at the start of an MDI frame's menu bar that stands for the maximised child: the child's
// icon, its window menu as items, and a double click that runs the menu's default command.
#pragma once

#include "bars/BarItem.h"
#include "bars/BarItemControl.h"

class TSystemMenuSubItem : public TCustomBarSubItem {
 public:
  explicit TSystemMenuSubItem(TComponent* owner);

  HWND ChildWindow() const { return FChildWindow; }
  void SetChildWindow(HWND value) { FChildWindow = value; }
  bool ShownWhileCustomizing() const override { return false; }
  // The links become the entries of the child's window menu (temporary items): a separator begins a
  // group on the next entry, an entry with a sub-menu becomes a sub-item filled the same way, any other
  // a button that sends its command to the child.
  void BuildFromWindowMenu();

 private:
  HWND FChildWindow = 0;
};

class TSystemMenuSubItemControl : public TBarSubItemControl {
 public:
  explicit TSystemMenuSubItemControl(TBarItemLink* link);

  int GetHeight() const override;
  int GetWidth() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;
  TBarSubMenuControl* CreateSubMenuControl() override;
  bool AcceptsDblClick() const override { return true; }
  // Closes the menus and sends the window menu's default command to the child.
  void DblClick() override;
};

void InitSystemMenuItems();
