// Dock controls: the child windows of a form along which docked bar windows lie in rows.
#pragma once

#include <memory>
#include <vector>

#include "bars/Bars.h"
#include "platform/Controls.h"

class TDockRow;

// One bar window in a row with its stored position (client coordinates of the dock control).
class TDockCol {
 public:
  TDockCol(TDockRow* row, TBarControl* control) : FRow(row), FBarControl(control) {}

  TDockRow* Row() const { return FRow; }
  TBarControl* BarControl() const { return FBarControl; }
  TPoint Pos() const { return FPos; }
  void SetPos(TPoint value) { FPos = value; }
  // Copies the window's current left and top.
  void StorePos();

 private:
  TDockRow* FRow;
  TBarControl* FBarControl;
  TPoint FPos;
};

class TDockRow {
 public:
  explicit TDockRow(TDockControl* dockControl) : FDockControl(dockControl) {}

  TDockControl* DockControl() const { return FDockControl; }
  int ColCount() const { return static_cast<int>(FCols.size()); }
  TDockCol* Cols(int index) const { return FCols[static_cast<std::size_t>(index)].get(); }
  TDockCol* InsertCol(int index, TBarControl* control);
  void DeleteCol(TDockCol* col);
  int IndexOf(const TDockCol* col) const;

 private:
  TDockControl* FDockControl;
  std::vector<std::unique_ptr<TDockCol>> FCols;
};

// A dock control keeps its bars in rows, answers where a dragged bar belongs, arranges the bar
// windows (fitting, truncating, wrapping), sizes itself to its rows and paints its background.
class TDockControl : public TCustomControl {
 public:
  // An edge dock control of a style, or a placed one (dsNone).
  TDockControl(TComponent* owner, TBarDockingStyle edgeStyle);
  ~TDockControl() override;

  TBarManager* BarManager() const { return FBarManager; }
  void SetBarManager(TBarManager* value);
  bool AllowDocking() const { return FAllowDocking; }
  void SetAllowDocking(bool value) { FAllowDocking = value; }
  bool IsEdgeDock() const { return FEdgeStyle != dsNone; }
  TBarDockingStyle EdgeStyle() const { return FEdgeStyle; }
  // From the alignment: top, none and client give dsTop.
  TBarDockingStyle DockingStyle() const;
  bool IsHorizontal() const;
  bool IsNearSide() const;

  int RowCount() const { return static_cast<int>(FRows.size()); }
  TDockRow* Rows(int index) const { return FRows[static_cast<std::size_t>(index)].get(); }
  TDockCol* FindCol(const TBarControl* control) const;
  int RowIndexOf(const TDockRow* row) const;

  virtual void ManagerChanged() {}
  virtual bool CanDock(TBar* bar);
  virtual void UpdateColor();
  // The sum of the rows' thicknesses.
  virtual int TotalRowsSize() const;
  virtual bool SunkenBorder() const;

  void AddBar(TBarControl* control, TPoint screenPoint, bool rearrange);
  void RemoveBar(TBarControl* control, TDockCol* col, bool rearrange);
  void MoveBar(TBarControl* control, TPoint screenPoint);
  void UpdateLayout();
  // (row, new row) for a point in client coordinates.
  void RowFromPoint(TPoint clientPoint, int& row, bool& newRow) const;
  int ColumnFromPoint(int row, TPoint clientPoint) const;
  // The band of a row across the rows: start and end (client coordinates, across).
  void RowBand(int row, int& start, int& end) const;
  // Offset of a row from the near edge and its thickness.
  int RowOffset(int row) const;
  int RowThickness(int row) const;
  // Where a dragged bar docks, in screen coordinates.
  TRect DockingZone() const;
  // The reference point of a row for the bar drag (screen coordinates).
  TPoint PointForRow(int row, bool oneOnRow, TPoint screenCursor) const;
  void RecreateBars();
  void StoreColumnPositions();
  // The manager goes: the dock control forgets it.
  void ManagerDestroyed();

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

  void ArrangeBars();
  void AdjustSize();
  int ClientLengthAlong() const;
  int ClientSizeAcross() const;

  TBarManager* FBarManager = nullptr;
  bool FAllowDocking = true;
  TBarDockingStyle FEdgeStyle;
  std::vector<std::unique_ptr<TDockRow>> FRows;
  bool FArranging = false;
};

// A dock control placed on a form in code, with its own alignment, colour and border.
class TBarDockControl : public TDockControl {
 public:
  explicit TBarDockControl(TComponent* owner);

  TBarDockAlign DockAlign() const { return FDockAlign; }
  void SetDockAlign(TBarDockAlign value);
  bool AllowZeroSizeInDesignTime() const { return FAllowZeroSizeInDesignTime; }
  void SetAllowZeroSizeInDesignTime(bool value) { FAllowZeroSizeInDesignTime = value; }
  bool UseOwnColor() const { return FUseOwnColor; }
  void SetUseOwnColor(bool value);
  bool UseOwnSunkenBorder() const { return FUseOwnSunkenBorder; }
  void SetUseOwnSunkenBorder(bool value) { FUseOwnSunkenBorder = value; }
  void SetSunkenBorder(bool value);
  void SetDockColor(TColor value);

  void ManagerChanged() override;
  bool CanDock(TBar* bar) override;
  void UpdateColor() override;
  int TotalRowsSize() const override;
  bool SunkenBorder() const override;

 private:
  TBarDockAlign FDockAlign = dalTop;
  bool FAllowZeroSizeInDesignTime = false;
  bool FUseOwnColor = false;
  bool FUseOwnSunkenBorder = false;
  bool FOwnSunkenBorder = false;
};
