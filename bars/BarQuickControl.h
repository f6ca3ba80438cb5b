// The quick customization of a docked toolbar: what a press on its mark opens. It shows the toolbar's
// links that did not fit and, after a group line, "Add or Remove Buttons", whose menu lists every
// link of the toolbar as a check item (its Visible), then "Reset Toolbar" and "Customize...".
#pragma once

#include <memory>

#include "bars/BarSubMenuControl.h"

class TBarControl;
class TBarItemLinks;
class TBarSubItem;

class TBarQuickControl : public TBarSubMenuControl {
 public:
  // Made and shown next to the mark of the toolbar window (mark in screen coordinates).
  static TBarQuickControl* CreateForBar(TBarManager* manager, TBarControl* toolbar, TRect mark);
  ~TBarQuickControl() override;

  TBarItemLinks& Links() { return *FLinks; }
  TBarControl* Toolbar() const { return FToolbar.Get(); }
  TBarSubItem* AddRemoveItem() const { return FAddRemoveItem; }
  // The toolbar keeps the mouse over its mark while the quick customization is open.
  bool OpenedBy(const TCustomBarControl* control) const override;

 protected:
  bool OwnsItemLinks() const override { return true; }
  void DoCloseUp() override;
  // Below a horizontal toolbar's mark and right-aligned to it, right of a vertical one's; flipped to
  // the other side of the mark where the work area ends.
  void CalcPosition(int& left, int& top, int& width, int& height) override;

 private:
  TBarQuickControl(TBarManager* manager, TBarControl* toolbar);
  // Fills "Add or Remove Buttons" each time its menu opens.
  void FillAddRemove();

  std::unique_ptr<TBarItemLinks> FLinks;
  TGuardedPtr<TBarControl> FToolbar;
  TBarSubItem* FAddRemoveItem = nullptr;
  TRect FMark;
};

// The open quick customization, or nullptr (at most one exists).
TBarQuickControl* GetQuickControl();
// Closes the open quick customization of a toolbar window (any when toolbar is nullptr).
void CloseQuickControl(TBarControl* toolbar);
// The open quick customization closes 200 ms after this unless the manager's current control is in
// it again by then (the mouse went onto another bar's control and came back). Started once; the
// quick customization's end stops it.
void StartQuickControlTimer();
void StopQuickControlTimer();
