// The window of one bar (toolbar, main menu bar, status bar), docked in a dock control row or
// floating as a tool window: layout and sizing, input, moving, painting and frame.
#pragma once

#include "bars/CustomBarControl.h"
#include "platform/WinApi.h"

class TDockCol;

class TBarControl : public TCustomBarControl {
 public:
  TBarControl(TBarManager* manager, TBar* bar);
  ~TBarControl() override;

  TBar* Bar() const { return FBar; }
  TDockControl* DockControl() const { return FDockControl; }
  bool IsMultiLine() const;
  bool IsVertical() const { return FDockingStyle == dsLeft || FDockingStyle == dsRight; }
  bool IsHorizontalDocked() const { return FDockingStyle == dsTop || FDockingStyle == dsBottom; }
  // A vertical bar whose items are turned.
  bool IsRotated() const;
  bool Moving() const { return FMoving; }
  bool Truncated() const { return FTruncated; }
  void SetTruncated(bool value) { FTruncated = value; }
  bool HiddenItems() const { return FHiddenItems; }
  int CloseButtonState() const { return FCloseButtonState; }
  bool SizeGripShown() const { return FSizeGrip; }

  // ---- layout and sizing
  bool CanAlignItems() const override { return !IsMultiLine(); }
  bool HasFrame() const override { return FDockingStyle != dsNone || !IsFlat(); }
  // A bar's links can be customized unless the bar forbids it.
  bool CanCustomize() const override;
  int GetSeparatorSize() const override { return IsFlat() ? 5 : 6; }
  bool MarkVisible() const override;
  TRect GetControlRect(const TBarItemControl* control) const override;
  TBarItemControl* GetDropInfo(TPoint point, bool& outside, bool& vertical, bool& before) override;
  const TFont& GetFont() const override;
  TColor GetBkColor() const override;

  // The minimise, restore and close buttons of a maximised MDI child at the main menu's right end
  // (or the close button alone with the manager's ShowCloseButton).
  bool HasMDISystemMenu() const;
  bool HasMDIButtons() const;
  int MDIButtonsWidth() const;
  // Button 0 minimise, 1 restore, 2 close (client coordinates; empty when not shown).
  TRect MDIButtonRect(int index) const;
  int MDIButtonAt(TPoint point) const;
  int GetMinWidth(TBarDockingStyle style);
  int GetMinHeight(TBarDockingStyle style);
  int GetMaxWidth(TBarDockingStyle style);
  int GetMaxHeight(TBarDockingStyle style);
  TSize CalcSizeForWidth(TBarDockingStyle style, int width);
  TSize CalcSizeForHeight(TBarDockingStyle style, int height);
  // The outer window size for a docking style.
  TSize CalcSize(TBarDockingStyle style);
  void CalcItemRects();
  TRect GetMarkRect() const;
  // The caption strip of a floating bar and its close button (window coordinates).
  TRect CaptionRect() const;
  TRect CloseButtonRect() const;

  // ---- docking and moving
  void SetDockingStyle(TBarDockingStyle value) override;
  // Moves the window to another style and dock control (re-creating it).
  void ChangeDocking(TBarDockingStyle style, TDockControl* dockControl);
  void SetDockControl(TDockControl* dockControl) { FDockControl = dockControl; }
  void SetMoving(bool value);
  void LockWindowPos() { ++FPosLock; }
  void UnlockWindowPos() {
    if (FPosLock > 0) --FPosLock;
  }
  bool WindowPosLocked() const { return FPosLock > 0; }
  // The cursor offset inside the window for a docking style during a drag.
  TPoint GetGrabOffset(TBarDockingStyle style);
  void SetGrabData(TPoint offset, TSize size) {
    FGrabOffset = offset;
    FGrabSize = size;
  }
  int DockRowIndex() const;
  TDockCol* DockCol() const;
  void SaveBarPosition();
  // Moves and sizes the window without writing the position back.
  void PlaceWindow(int left, int top, int width, int height);
  // The dock control placed the window: the items are laid out for its final size.
  void Arranged();

  // ---- state
  void UpdateFont() override;
  void SetMenuMode(bool value) override;
  void SelectControl(TBarItemControl* control) override;
  void SetMarkState(int state) override;
  void HideAll() override;
  void Rebuild() override;
  bool IgnoreMouseMove(TPoint point) const override;
  void DrawControl(TBarItemControl* control) override;
  void EnterMenuMode(TBarItemControl* control);
  void LeaveMenuMode();
  // Drop-down mode: a selected sub-item shows its menu (entered by a click or Enter, Up, Down).
  bool DropDownMode() const { return FDropDownMode; }
  void SetDropDownMode(bool value);
  void CaptionChanged();
  // The manager's style changed.
  void RebuildBar();

  // The non-client frame sizes of the window as it is now.
  int NCLeft() const;
  int NCTop() const;
  int NCRight() const;
  int NCBottom() const;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;
  void Paint() override;

  void WMLButtonDown(TMessage& message) override;
  void WMLButtonUp(TMessage& message) override;
  void WMLButtonDblClk(TMessage& message) override;
  void WMMouseMove(TMessage& message) override;
  void WMMouseLeave(TMessage& message) override;
  void WMKeyDown(TMessage& message) override;

 private:
  void MeasureLine(bool vertical, int limit, int& length, int& thickness, bool& overflow);
  TSize WrapItems(TBarDockingStyle style, int length);
  TSize MeasureSingleLine(TBarDockingStyle style, int width, bool vertical);
  void ControlSize(TBarItemControl* control, int& width, int& height) const;
  void NCHitTest(TMessage& message);
  void NCPaint();
  void PaintSeparators(TCanvas& canvas);
  void PaintMark(TCanvas& canvas);
  void CloseButtonLoop();
  // A press on the mark: opens or closes the quick customization (true when it was the mark).
  bool PressMark(TPoint point);
  void PaintMDIButtons(TCanvas& canvas);
  void DoSizing(TMessage& message);

  TBar* FBar;
  TDockControl* FDockControl = nullptr;
  int FCloseButtonState = 0;
  bool FOwnBar = true;
  bool FSizeGrip = false;
  int FLastHitCode = 0;
  int FPosLock = 0;
  bool FDropDownMode = false;
  bool FMoving = false;
  // A person is sizing the floating bar by its frame: the width it takes is the one to keep.
  bool FSizing = false;
  bool FFontChanging = false;
  bool FHiddenItems = false;
  bool FTruncated = false;
  UINT_PTR FMarkTimer = 0;
  TPoint FGrabOffset;
  TSize FGrabSize;
  HWND FFocusedWindow = 0;
  int FMDIPressed = -1;
  bool FMDIHot = false;
};
