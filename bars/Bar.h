// Bars (toolbars, the main menu bar, the status bar) and their collection, which owns the four edge
// dock controls of the form and drags bars between docks and floating.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bars/Bars.h"

// One bar of a manager: its links and where it lives (docked at a row and position, or floating at a
// screen position with a client size). Its window exists exactly while it is visible.
class TBar : public TPersistent {
 public:
  explicit TBar(TBars* collection);
  ~TBar() override;

  TBars* Collection() const { return FCollection; }
  int Index() const;
  TBarManager* GetBarManager() const;
  // The bar's window, or nullptr while hidden.
  TBarControl* Control() const { return FControl; }
  void SetControl(TBarControl* control) { FControl = control; }

  bool AllowClose() const { return FAllowClose; }
  void SetAllowClose(bool value);
  bool AllowCustomizing() const { return FAllowCustomizing; }
  void SetAllowCustomizing(bool value) { FAllowCustomizing = value; }
  bool AllowQuickCustomizing() const { return FAllowQuickCustomizing; }
  void SetAllowQuickCustomizing(bool value);
  bool AllowReset() const { return FAllowReset; }
  void SetAllowReset(bool value) { FAllowReset = value; }
  TBarBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBarBorderStyle value);
  const std::string& Caption() const { return FCaption; }
  // Ignored when another bar has the caption; a bar without a name takes one from it.
  void SetCaption(const std::string& value);
  TBarDockControl* DockControl() const;
  void SetDockControl(TBarDockControl* value);
  TBarDockControl* DockedDockControl() const;
  void SetDockedDockControl(TBarDockControl* value);
  TBarDockingStyle DockedDockingStyle() const;
  void SetDockedDockingStyle(TBarDockingStyle value);
  // Stores the value without side effects (layout store).
  void SetDockedDockingStyleStored(TBarDockingStyle value) { FDockedDockingStyle = value; }
  int DockedLeft() const { return FDockedLeft; }
  void SetDockedLeft(int value) { FDockedLeft = value < 0 ? 0 : value; }
  int DockedTop() const { return FDockedTop; }
  void SetDockedTop(int value) { FDockedTop = value < 0 ? 0 : value; }
  TBarDockingStyle DockingStyle() const;
  void SetDockingStyle(TBarDockingStyle value);
  int FloatLeft() const { return FFloatLeft; }
  void SetFloatLeft(int value) { FFloatLeft = value; }
  int FloatTop() const { return FFloatTop; }
  void SetFloatTop(int value) { FFloatTop = value; }
  int FloatClientWidth() const { return FFloatClientWidth; }
  void SetFloatClientWidth(int value) { FFloatClientWidth = value; }
  int FloatClientHeight() const { return FFloatClientHeight; }
  void SetFloatClientHeight(int value) { FFloatClientHeight = value; }
  TFont& Font() { return *FFont; }
  const TFont& Font() const { return *FFont; }
  // Sets UseOwnFont.
  void SetFont(const TFont& value);
  bool Hidden() const { return FHidden; }
  void SetHidden(bool value) { FHidden = value; }
  bool IsMainMenu() const { return FIsMainMenu; }
  void SetIsMainMenu(bool value);
  TBarItemLinks& ItemLinks() { return *FItemLinks; }
  const TBarItemLinks& ItemLinks() const { return *FItemLinks; }
  void SetItemLinks(const TBarItemLinks& value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  TBarDockingStyles NotDocking() const { return FNotDocking; }
  void SetNotDocking(TBarDockingStyles value) { FNotDocking = value; }
  bool OneOnRow() const { return FOneOnRow; }
  void SetOneOnRow(bool value) { FOneOnRow = value; }
  bool RotateWhenVertical() const { return FRotateWhenVertical; }
  void SetRotateWhenVertical(bool value);
  int Row() const { return FRow; }
  void SetRow(int value) { FRow = value < 0 ? 0 : value; }
  bool ShowMark() const { return FShowMark; }
  void SetShowMark(bool value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);
  bool UseOwnFont() const { return FUseOwnFont; }
  void SetUseOwnFont(bool value);
  bool UseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool value);
  bool UseRestSpace() const { return FUseRestSpace; }
  void SetUseRestSpace(bool value);
  bool Visible() const;
  void SetVisible(bool value);
  bool WholeRow() const { return FWholeRow; }
  void SetWholeRow(bool value);
  bool LockUpdate() const { return FLockUpdate; }
  void SetLockUpdate(bool value);

  // The bar was present when its manager finished loading (it can be reset to its design).
  bool LoadedFromDesign() const { return FLoadedFromDesign; }
  void SetLoadedFromDesign(bool value) { FLoadedFromDesign = value; }
  bool HiddenBecauseEmpty() const { return FHiddenBecauseEmpty; }
  void SetHiddenBecauseEmpty(bool value) { FHiddenBecauseEmpty = value; }

  // The dock control in effect: DockControl, else the edge dock control of DockingStyle (nullptr
  // when floating).
  TDockControl* RealDockControl() const;
  void ChangeDocking(TBarDockingStyle style, TDockControl* dockControl);
  bool CanClose() const;
  bool CanReset() const { return FLoadedFromDesign && FAllowReset; }
  // Asks (39001) and, on OK, resets the bar to its design.
  void Reset();
  // The bar's links (with UseFullReset the whole bar) and the links of the sub-menus reached from
  // them become as designed; nothing happens without a designed layout.
  void ResetToDesign();
  // The docking style and visibility of a copy of the design, without side effects.
  void SetStoredState(TBarDockingStyle dockingStyle, bool visible) {
    FDockingStyle = dockingStyle;
    FVisible = visible;
  }
  // The frame around the item area of the bar's window for a docking style.
  int NCWidth(TBarDockingStyle style) const;
  int NCHeight(TBarDockingStyle style) const;
  bool IsBorderlessBottom() const;
  bool IsSizeGripShown() const;
  // Clicks the first item of the bar (or of its menus) with the shortcut; false when none.
  bool ExecuteShortCut(TShortCut shortCut);
  void Assign(const TPersistent* source) override;
  // Objects told when the bar goes (sub-items that detach into it).
  void AddClient(TBarItem* client);
  void RemoveClient(TBarItem* client);

  // Values kept while the manager loads, applied by its Loaded.
  void ApplyLoadedValues();
  // The manager's font changed (a bar without a font of its own follows it).
  void ManagerFontChanged();
  // A dock control goes: a bar docked in it is hidden and forgets it.
  void DockControlRemoved(TDockControl* dock);

 private:
  bool ExecuteShortCutIn(TBarItemLinks& links, TShortCut shortCut,
                         std::vector<const TBarItemLinks*>& visited);
  void LinksChanged();
  void ShowWindow();
  void HideWindow();

  TBars* FCollection;
  TBarControl* FControl = nullptr;
  bool FAllowClose = true;
  bool FAllowCustomizing = true;
  bool FAllowQuickCustomizing = true;
  bool FAllowReset = true;
  TBarBorderStyle FBorderStyle = bbsSingle;
  std::string FCaption;
  TBarDockControl* FDockControl = nullptr;
  TBarDockControl* FDockedDockControl = nullptr;
  TBarDockingStyle FDockedDockingStyle = dsTop;
  int FDockedLeft = 0;
  int FDockedTop = 0;
  TBarDockingStyle FDockingStyle = dsNone;
  int FFloatLeft = 0;
  int FFloatTop = 0;
  int FFloatClientWidth = 0;
  int FFloatClientHeight = 0;
  std::unique_ptr<TFont> FFont;
  bool FHidden = false;
  bool FIsMainMenu = false;
  std::unique_ptr<TBarItemLinks> FItemLinks;
  bool FMultiLine = false;
  std::string FName;
  TBarDockingStyles FNotDocking;
  bool FOneOnRow = false;
  bool FRotateWhenVertical = true;
  int FRow = 0;
  bool FShowMark = true;
  bool FSizeGrip = true;
  bool FUseOwnFont = false;
  bool FUseRecentItems = true;
  bool FUseRestSpace = false;
  bool FVisible = false;
  bool FWholeRow = false;
  bool FLockUpdate = false;
  bool FLoadedFromDesign = false;
  bool FHiddenBecauseEmpty = false;
  bool FDockingGuard = false;
  bool FFontChanging = false;
  std::vector<TBarItem*> FClients;
  // Values kept while the manager loads.
  TBarDockControl* FPendingDockControl = nullptr;
  TBarDockingStyle FPendingDockingStyle = dsNone;
  bool FPendingVisible = false;
  bool FHasPendingDockControl = false;
  bool FHasPendingDockingStyle = false;
  bool FHasPendingVisible = false;
};

// The bars of a manager. Creates the four edge dock controls of the owner form and runs the mouse
// loop that drags a bar between dock controls and floating.
class TBars : public TPersistent {
 public:
  explicit TBars(TBarManager* manager);
  ~TBars() override;

  TBarManager* BarManager() const { return FManager; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TBar* Items(int index) const;  // EListError outside the range
  TBar* Add();
  // Frees the bar at the index.
  void Delete(int index);
  void Clear();
  int IndexOf(const TBar* bar) const;
  void Move(int currentIndex, int newIndex);
  // "name", or "name" followed by the least number 1, 2, ... that no bar has.
  std::string UniqueName(const std::string& base) const;

  // The edge dock control of a style (nullptr for dsNone).
  TDockControl* EdgeDockControl(TBarDockingStyle style) const;
  bool IsEdgeDockControl(const TDockControl* control) const;
  void ForgetEdgeDockControl(const TDockControl* control);

  bool Loading() const { return FLoading; }
  void SetLoading(bool value) { FLoading = value; }

  // Docking and dragging of bar windows.
  void DockBar(TBarDockingStyle style, TDockControl* dockControl, TPoint screenPoint, TBarControl* window);
  void UndockBar(TBarDockingStyle style, TDockControl* dockControl, TBarControl* window);
  void TrackBarDrag(TBarControl* window);
  void MoveBarTo(TBarControl* window, TPoint screenPoint);
  TBarDockingStyle FindDockTarget(TBar* bar, TPoint screenPoint, TDockControl*& dockControl);

  // Drag state.
  bool Moving() const { return FMoving; }
  TBarControl* MovingControl() const { return FMovingControl; }
  void SetMovingControl(TBarControl* control) { FMovingControl = control; }
  TBarDockingStyle MovingStartStyle() const { return FMovingStartStyle; }
  TPoint CorrectionOffset() const { return FCorrectionOffset; }
  TPoint GrabOffset() const { return FGrabOffset; }
  // The docking zone margin around dock controls.
  int DockingZoneSize() const { return FDockingZoneSize; }
  // The mouse has rested over a dock zone for the docking delay.
  void DockingTimerFired();

 private:
  void StartDockingTimer(TBarControl* window);
  void KillDockingTimer();

  TBarManager* FManager;
  std::vector<std::unique_ptr<TBar>> FItems;
  TDockControl* FEdgeDocks[5] = {};
  bool FLoading = false;
  bool FMoving = false;
  TBarControl* FMovingControl = nullptr;
  TBarDockingStyle FMovingStartStyle = dsNone;
  TPoint FCorrectionOffset;
  TPoint FGrabOffset;
  int FDockingZoneSize = 23;
  bool FInDockingTimer = false;
  TBarControl* FDockingTimerWindow = nullptr;
  int FDockingTimerId = 0;
};
