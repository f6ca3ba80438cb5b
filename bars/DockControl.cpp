// Dock controls: rows of docked bar windows, where a dragged bar belongs, and the arrangement.
#include "bars/DockControl.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarHintWindow.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Forms.h"
#include "platform/WinApi.h"

namespace {

// The margin around a dock control in which a dragged bar docks; the new-row line lies 9 pixels
// inside a row's edge and is 5 pixels thick.
constexpr int kNewRowOffset = 9;
constexpr int kNewRowLine = 5;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rows and columns

void TDockCol::StorePos() {
  // Records the window's current position as the column's stored one; ArrangeBars starts from it.
  // A column without a window keeps its old position.
  if (FBarControl) FPos = Point(FBarControl->Left(), FBarControl->Top());
}

TDockCol* TDockRow::InsertCol(int index, TBarControl* control) {
  // An index past the end appends and a negative one inserts at the front; the new column is
  // returned.
  index = std::clamp(index, 0, ColCount());
  FCols.insert(FCols.begin() + index, std::make_unique<TDockCol>(this, control));
  return FCols[static_cast<std::size_t>(index)].get();
}

void TDockRow::DeleteCol(TDockCol* col) {
  const int index = IndexOf(col);
  // An unknown column is ignored.
  if (index >= 0) FCols.erase(FCols.begin() + index);
}

int TDockRow::IndexOf(const TDockCol* col) const {
  for (std::size_t i = 0; i < FCols.size(); ++i)
    if (FCols[i].get() == col) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// TDockControl

TDockControl::TDockControl(TComponent* owner, TBarDockingStyle edgeStyle)
    : TCustomControl(owner), FEdgeStyle(edgeStyle) {
  // Edge styles align the dock to that side; dsNone leaves alignment to the caller
  // (TBarDockControl sets alTop).
  switch (edgeStyle) {
    case dsLeft:
      SetAlign(alLeft);
      break;
    case dsTop:
      SetAlign(alTop);
      break;
    case dsRight:
      SetAlign(alRight);
      break;
    case dsBottom:
      SetAlign(alBottom);
      break;
    case dsNone:
      break;
  }
  SetControlStyle((ControlStyle() | csDoubleClicks) & ~csCaptureMouse);
  // An edge dock starts with zero thickness; AdjustSize grows it to its rows.
  if (IsEdgeDock()) {
    if (IsHorizontal())
      SetHeight(0);
    else
      SetWidth(0);
  }
}

TDockControl::~TDockControl() {
  // The bar windows in the rows may go after this dock control (with its window): they forget it.
  for (const auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i) row->Cols(i)->BarControl()->SetDockControl(nullptr);
  // Clearing the rows frees every row and column.
  FRows.clear();
  if (FBarManager) FBarManager->UnregisterDockControl(this);
  FBarManager = nullptr;
}

void TDockControl::SetBarManager(TBarManager* value) {
  if (value == FBarManager) return;
  // The old manager forgets this dock before the new one registers it; then the color and
  // ManagerChanged follow.
  if (FBarManager) FBarManager->UnregisterDockControl(this);
  FBarManager = value;
  if (value) value->RegisterDockControl(this);
  UpdateColor();
  ManagerChanged();
}

void TDockControl::ManagerDestroyed() {
  // The manager is going, so it is not told anything; the rows just go.
  FBarManager = nullptr;
  FRows.clear();
}

TBarDockingStyle TDockControl::DockingStyle() const {
  // Any other alignment, alNone included, reads as top.
  switch (Align()) {
    case alBottom:
      return dsBottom;
    case alLeft:
      return dsLeft;
    case alRight:
      return dsRight;
    default:
      return dsTop;
  }
}

bool TDockControl::IsHorizontal() const {
  const TBarDockingStyle style = DockingStyle();
  return style == dsTop || style == dsBottom;
}

bool TDockControl::IsNearSide() const {
  const TBarDockingStyle style = DockingStyle();
  return style == dsLeft || style == dsTop;
}

TDockCol* TDockControl::FindCol(const TBarControl* control) const {
  for (const auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i)
      if (row->Cols(i)->BarControl() == control) return row->Cols(i);
  return nullptr;
}

int TDockControl::RowIndexOf(const TDockRow* row) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].get() == row) return static_cast<int>(i);
  return -1;
}

bool TDockControl::CanDock(TBar* /*bar*/) {
  return FAllowDocking;
}

void TDockControl::UpdateColor() {
  if (!FBarManager || FBarManager->AutoDockColor())
    SetParentColor(true);
  else
    SetColor(FBarManager->DockColor());
}

int TDockControl::RowThickness(int row) const {
  // A row out of range, or an empty one, is 0 thick; otherwise it is the thickest window across
  // the row.
  if (row < 0 || row >= RowCount()) return 0;
  const TDockRow* r = Rows(row);
  int thickness = 0;
  for (int i = 0; i < r->ColCount(); ++i) {
    const TBarControl* control = r->Cols(i)->BarControl();
    thickness = std::max(thickness, IsHorizontal() ? control->Height() : control->Width());
  }
  return thickness;
}

int TDockControl::TotalRowsSize() const {
  int total = 0;
  for (int r = 0; r < RowCount(); ++r) total += RowThickness(r);
  return total;
}

bool TDockControl::SunkenBorder() const {
  return FBarManager && FBarManager->SunkenBorder();
}

int TDockControl::ClientLengthAlong() const {
  return IsHorizontal() ? ClientWidth() : ClientHeight();
}

int TDockControl::ClientSizeAcross() const {
  return IsHorizontal() ? ClientHeight() : ClientWidth();
}

int TDockControl::RowOffset(int row) const {
  int offset = 0;
  // While a bar is dragged, the rows of a far-side dock control lie against its far edge.
  if (!IsNearSide() && FBarManager && FBarManager->Bars().Moving())
    offset = ClientSizeAcross() - TotalRowsSize();
  for (int r = 0; r < row && r < RowCount(); ++r) offset += RowThickness(r);
  return offset;
}

void TDockControl::RowBand(int row, int& start, int& end) const {
  // Without a manager, the docking zone is 23 pixels.
  const int z = FBarManager ? FBarManager->Bars().DockingZoneSize() : 23;
  const int total = TotalRowsSize();
  const int size = ClientSizeAcross();
  // Row -1 is the zone before the first row: [-z, 0] on the near side, or just before the rows on
  // the far side.
  if (row < 0) {
    start = IsNearSide() ? -z : size - total - z;
    end = IsNearSide() ? 0 : size - total;
  } else if (row >= RowCount()) {
    start = IsNearSide() ? total : size;
    end = start + z;
  } else {
    start = RowOffset(row);
    end = start + RowThickness(row);
  }
}

namespace {

// The three parts of a band: before the new-row line, the line, after it.
void BandParts(int start, int end, bool nearSide, int parts[4]) {
  // For example, a near-side band [0, 26] gives parts 0, 9, 14, 26; on the far side the line lies
  // at 12..17 instead.
  const int m = nearSide ? start + kNewRowOffset : end - kNewRowOffset - kNewRowLine;
  parts[0] = start;
  parts[1] = m;
  parts[2] = m + kNewRowLine;
  parts[3] = end;
}

}  // namespace

void TDockControl::RowFromPoint(TPoint clientPoint, int& row, bool& newRow) const {
  row = 0;
  newRow = true;
  // Without rows, every point starts a new row 0.
  if (RowCount() == 0) return;
  const int c = IsHorizontal() ? clientPoint.Y : clientPoint.X;
  bool found = false;
  for (int r = -1; r <= RowCount() && !found; ++r) {
    int start, end;
    RowBand(r, start, end);
    int parts[4];
    BandParts(start, end, IsNearSide(), parts);
    for (int p = 0; p < 3; ++p)
      if (c >= parts[p] && c < parts[p + 1]) {
        // The part before the line gives row r, and the line gives a new row at r + 1. The part
        // after it gives row r + 1, joined. For example, with near-side rows 26 thick, c = 20
        // lands in row 0's part 2 and joins row 1.
        row = p == 0 ? r : r + 1;
        newRow = p == 1;
        found = true;
        break;
      }
  }
  // For points in no band, or in the first part of band -1, a new row goes at the front if c lies
  // before the end of the rows, else at the end.
  if (!found || row == -1) {
    newRow = true;
    row = c < TotalRowsSize() ? 0 : RowCount();
  }
  // A row number past the last always means a new row.
  if (row >= RowCount()) newRow = true;
}

int TDockControl::ColumnFromPoint(int row, TPoint clientPoint) const {
  if (row < 0 || row >= RowCount() || Rows(row)->ColCount() == 0) return 0;
  int along = IsHorizontal() ? clientPoint.X : clientPoint.Y;
  if (FBarManager && FBarManager->Bars().Moving()) {
    TBarControl* dragged = FBarManager->Bars().MovingControl();
    if (dragged && !dragged->WindowPosLocked()) {
      const TPoint grab = dragged->GetGrabOffset(DockingStyle());
      // During a drag, the grab offset is taken off, so the dragged window's leading edge is
      // compared, not the cursor.
      along -= IsHorizontal() ? grab.X : grab.Y;
    }
  }
  const TDockRow* r = Rows(row);
  for (int i = 0; i < r->ColCount(); ++i) {
    const TBar* bar = r->Cols(i)->BarControl()->Bar();
    // The first column docked at or beyond that point is where the bar goes; otherwise it goes at
    // the row's end.
    if ((IsHorizontal() ? bar->DockedLeft() : bar->DockedTop()) >= along) return i;
  }
  return r->ColCount();
}

TRect TDockControl::DockingZone() const {
  const int z = FBarManager ? FBarManager->Bars().DockingZoneSize() : 23;
  const TPoint origin = ClientToScreen(Point(0, 0));
  TRect zone{origin.X, origin.Y, origin.X + Width(), origin.Y + Height()};
  zone.Left -= z;
  zone.Right += z;
  // Horizontal docks widen on all four sides, vertical ones only left and right. For example, a
  // top dock 800 wide at (0, 50), 0 high, with z 23, gives (-23, 27)-(823, 73).
  if (IsHorizontal()) {
    zone.Top -= z;
    zone.Bottom += z;
  }
  return zone;
}

TPoint TDockControl::PointForRow(int row, bool oneOnRow, TPoint screenCursor) const {
  int across;
  // A bar alone on its row aims at the middle of the new-row line of band row - 1.
  if (oneOnRow && row < RowCount()) {
    int start, end;
    RowBand(row - 1, start, end);
    int parts[4];
    BandParts(start, end, IsNearSide(), parts);
    across = (parts[1] + parts[2]) / 2;
  } else {
    int start, end;
    RowBand(row - 1, start, end);
    int before[4];
    BandParts(start, end, IsNearSide(), before);
    RowBand(row, start, end);
    int current[4];
    BandParts(start, end, IsNearSide(), current);
    const int part0 = current[1] - current[0];
    int from = before[2];
    // Worked numbers: near-side rows 26 thick, row 1: before gives 0, 9, 14, 26 and current 26,
    // 35, 40, 52. part0 is 9 and from is 26 - 9 = 17, so across is (17 + 35) / 2 = 26, which joins
    // row 1 in RowFromPoint.
    if (before[3] - before[2] > part0) from = before[3] - part0;
    across = (from + current[1]) / 2;
  }
  const TPoint client = ScreenToClient(screenCursor);
  // The cursor's coordinate along the dock stays; only the across coordinate is replaced.
  const TPoint point = IsHorizontal() ? Point(client.X, across) : Point(across, client.Y);
  return ClientToScreen(point);
}

void TDockControl::AddBar(TBarControl* control, TPoint screenPoint, bool rearrange) {
  if (!FBarManager) return;
  TBar* bar = control->Bar();
  const bool locked = control->WindowPosLocked();
  const bool loading = FBarManager->Bars().Loading();
  int row;
  bool newRow;
  const TPoint client = ScreenToClient(screenPoint);
  // A bar whose window position is locked uses its stored row and one-on-row flag instead of the
  // point.
  if (locked) {
    // No dock control has more rows than the manager has bars.
    row = std::clamp(bar->Row(), 0, FBarManager->Bars().Count());
    newRow = bar->OneOnRow();
  } else {
    RowFromPoint(client, row, newRow);
  }
  // A bar that fills its whole row always starts a new one.
  if (bar->WholeRow()) newRow = true;
  if (locked && loading) {
    while (RowCount() < row) FRows.push_back(std::make_unique<TDockRow>(this));
  } else {
    // Otherwise the row is clamped: with 3 rows, row 7 joins row 2, or becomes new row 3.
    if (row > RowCount() - 1 + (newRow ? 1 : 0)) row = newRow ? RowCount() : RowCount() - 1;
    row = std::max(row, 0);
  }
  if (row >= RowCount()) newRow = true;
  if (!newRow) {
    const TDockRow* r = Rows(row);
    // A row holding another whole-row bar takes no second bar.
    for (int i = 0; i < r->ColCount(); ++i)
      if (r->Cols(i)->BarControl() != control && r->Cols(i)->BarControl()->Bar()->WholeRow()) newRow = true;
  }
  TDockCol* col;
  if (!newRow) {
    col = Rows(row)->InsertCol(ColumnFromPoint(row, client), control);
  } else {
    if (locked && loading && row < RowCount() && Rows(row)->ColCount() == 0) {
      // The empty row made for a stored row number.
    } else {
      // Inserted at the row number, or appended when it is past the end.
      FRows.insert(FRows.begin() + std::min(row, RowCount()), std::make_unique<TDockRow>(this));
    }
    TDockRow* r = Rows(std::min(row, RowCount() - 1));
    col = r->InsertCol(r->ColCount(), control);
  }
  TPoint point = screenPoint;
  if (!locked) {
    // Without a locked position, the point moves by the drag correction and the grab offset, so it
    // names the window's corner rather than the cursor.
    if (FBarManager->Bars().Moving()) {
      point.X -= FBarManager->Bars().CorrectionOffset().X;
      point.Y -= FBarManager->Bars().CorrectionOffset().Y;
    }
    const TPoint grab = control->GetGrabOffset(DockingStyle());
    point.X -= grab.X;
    point.Y -= grab.Y;
  }
  point = ScreenToClient(point);
  // The coordinate along the dock is kept non-negative.
  if (IsHorizontal())
    point.X = std::max(point.X, 0);
  else
    point.Y = std::max(point.Y, 0);
  col->SetPos(point);
  if (rearrange) {
    if (!control->Moving()) control->PlaceWindow(point.X, point.Y, control->Width(), control->Height());
    UpdateLayout();
    // After arranging, the real window position is stored, except while loading.
    if (!loading) col->StorePos();
  }
}

void TDockControl::RemoveBar(TBarControl* control, TDockCol* col, bool rearrange) {
  if (!col) col = FindCol(control);
  if (!col) return;
  TDockRow* row = col->Row();
  row->DeleteCol(col);
  if (row->ColCount() == 0) {
    const int index = RowIndexOf(row);
    // An emptied row is removed with its last column.
    if (index >= 0) FRows.erase(FRows.begin() + index);
  }
  if (rearrange) UpdateLayout();
}

void TDockControl::MoveBar(TBarControl* control, TPoint screenPoint) {
  // Removal skips the arrangement; the add arranges once.
  RemoveBar(control, nullptr, false);
  AddBar(control, screenPoint, true);
}

void TDockControl::UpdateLayout() {
  // Skipped while updates are locked or an arrangement runs (AlignControls re-enters through
  // here), and while the owner form is destroying.
  if (!FBarManager || FBarManager->LockUpdate() || FArranging) return;
  TCustomForm* form = FBarManager->OwnerForm();
  if (form && (form->ComponentState() & csDestroying)) return;
  ArrangeBars();
  AdjustSize();
}

void TDockControl::ArrangeBars() {
  if (!FBarManager || !FBarManager->HasBars() || FBarManager->Bars().Loading()) return;
  // Guards UpdateLayout against re-entry while the windows below are moved; DisableAlign holds the
  // alignment until the end.
  FArranging = true;
  const bool horizontal = IsHorizontal();
  const TBarDockingStyle style = DockingStyle();
  const int length = ClientLengthAlong();
  DisableAlign();
  for (int r = 0; r < RowCount(); ++r) {
    TDockRow* row = Rows(r);
    const int n = row->ColCount();
    if (n == 0) continue;
    std::vector<int> mins(static_cast<std::size_t>(n)), maxs(static_cast<std::size_t>(n));
    std::vector<int> lens(static_cast<std::size_t>(n)), thick(static_cast<std::size_t>(n)),
        pos(static_cast<std::size_t>(n));
    std::vector<bool> truncated(static_cast<std::size_t>(n), false);
    int sumMax = 0;
    for (int i = 0; i < n; ++i) {
      TBarControl* control = row->Cols(i)->BarControl();
      TBar* bar = control->Bar();
      control->SetTruncated(false);
      bar->ItemLinks().RefreshVisible(-1);
      const int ncAlong = horizontal ? bar->NCWidth(style) : bar->NCHeight(style);
      int mn = (horizontal ? control->GetMinWidth(style) : control->GetMinHeight(style)) + ncAlong;
      const int mx = (horizontal ? control->GetMaxWidth(style) : control->GetMaxHeight(style)) + ncAlong;
      // A bar that can shrink, and does not show its mark, gets room for the mark added to its
      // minimum; its maximum is kept at least the minimum.
      if (!control->MarkVisible() && mn != mx) mn += kBarMarkSize;
      mins[static_cast<std::size_t>(i)] = mn;
      maxs[static_cast<std::size_t>(i)] = std::max(mx, mn);
      sumMax += maxs[static_cast<std::size_t>(i)];
    }
    auto sumBefore = [&](const std::vector<int>& v, int i) {
      int s = 0;
      for (int k = 0; k < i; ++k) s += v[static_cast<std::size_t>(k)];
      return s;
    };
    // The thickness of a window across the row for a length along it (frames included).
    auto thicknessFor = [&](int i, int len) {
      TBarControl* control = row->Cols(i)->BarControl();
      TBar* bar = control->Bar();
      if (horizontal) {
        const TSize size = control->CalcSizeForWidth(style, len - bar->NCWidth(style));
        return size.cy + bar->NCHeight(style);
      }
      const TSize size = control->CalcSizeForHeight(style, len - bar->NCHeight(style));
      return size.cx + bar->NCWidth(style);
    };
    auto canWrap = [&](int i) { return row->Cols(i)->BarControl()->IsMultiLine(); };
    TBarControl* first = row->Cols(0)->BarControl();
    // A whole-row bar takes the full length, or its minimum if larger; the other columns are laid
    // after it at their maximum lengths.
    if (first->Bar()->WholeRow()) {
      const int len = std::max(length, mins[0]);
      lens[0] = len;
      pos[0] = 0;
      truncated[0] = !canWrap(0) && len < maxs[0];
      thick[0] = thicknessFor(0, len);
      for (int i = 1; i < n; ++i) {
        lens[static_cast<std::size_t>(i)] = maxs[static_cast<std::size_t>(i)];
        pos[static_cast<std::size_t>(i)] = len;
        thick[static_cast<std::size_t>(i)] = thicknessFor(i, lens[static_cast<std::size_t>(i)]);
      }
    } else if (sumMax > length) {
      int room = length;
      for (int i = n - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        TDockCol* col = row->Cols(i);
        int stored = horizontal ? col->Pos().X : col->Pos().Y;
        stored = std::clamp(stored, sumBefore(mins, i), std::max(sumBefore(mins, i), sumBefore(maxs, i)));
        // The column after the dragged window may stand no further than that window's position
        // plus its maximum.
        if (i > 0 && row->Cols(i - 1)->BarControl() == FBarManager->Bars().MovingControl()) {
          const auto p = static_cast<std::size_t>(i - 1);
          const TDockCol* previous = row->Cols(i - 1);
          const int previousPos =
              std::max(horizontal ? previous->Pos().X : previous->Pos().Y, sumBefore(mins, i - 1) - mins[p]);
          const int limit = previousPos + maxs[p];
          stored = std::min(stored, limit);
          col->SetPos(horizontal ? Point(stored, col->Pos().Y) : Point(col->Pos().X, stored));
        }
        const int space = room - stored;
        int len;
        if (space < maxs[k]) {
          truncated[k] = !canWrap(i) && mins[k] != maxs[k];
          len = std::max(space, mins[k]);
        } else {
          len = maxs[k];
        }
        // Worked numbers: length 300, two bars with min 50 and max 200, the second stored at 150.
        // It gets 150 at 150, truncated; the first gets the remaining 150 at 0, also truncated.
        // The first column always takes any room left.
        if (i == 0 && len < room) len = room;
        lens[k] = len;
        thick[k] = thicknessFor(i, len);
        pos[k] = std::clamp(room - len, sumBefore(mins, i), std::max(sumBefore(mins, i), sumBefore(maxs, i)));
        room -= len;
      }
    } else {
      // Everything fits: from the last column back, each keeps its maximum length. It is pushed
      // left to end before the next column, but not before the maxs in front of it. For example,
      // length 500, maxs of 200, stored at 0 and 400: the second moves to 300.
      int room = length;
      for (int i = n - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        const TDockCol* col = row->Cols(i);
        const int len = maxs[k];
        int p = horizontal ? col->Pos().X : col->Pos().Y;
        if (p + len > room) p = room - len;
        p = std::max(p, sumBefore(maxs, i));
        lens[k] = len;
        pos[k] = p;
        thick[k] = thicknessFor(i, len);
        room = p;
      }
    }
    // Bars that use the rest of the row stretch to the next window.
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (!row->Cols(i)->BarControl()->Bar()->UseRestSpace()) continue;
      // Such a bar spans from the end of the column before to the start of the next (or the row's
      // end), but never below its minimum.
      const int start = i == 0 ? 0 : pos[k - 1] + lens[k - 1];
      const int end = i + 1 < n ? pos[k + 1] : length;
      pos[k] = start;
      lens[k] = std::max(end - start, mins[k]);
      thick[k] = thicknessFor(i, lens[k]);
    }
    int rowThickness = 0;
    // Every window of a row gets the row's greatest thickness.
    for (int i = 0; i < n; ++i) rowThickness = std::max(rowThickness, thick[static_cast<std::size_t>(i)]);
    const int offset = RowOffset(r);
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      TBarControl* control = row->Cols(i)->BarControl();
      control->SetTruncated(truncated[k]);
      int len = lens[k];
      // A truncated last column is stretched to the row's end.
      if (truncated[k] && i == n - 1) len = std::max(length - pos[k], mins[k]);
      TRect bounds = horizontal ? TRect{pos[k], offset, pos[k] + len, offset + rowThickness}
                                : TRect{offset, pos[k], offset + rowThickness, pos[k] + len};
      // Only windows whose bounds change are moved.
      if (control->BoundsRect() != bounds)
        control->PlaceWindow(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
      control->Arranged();
    }
  }
  EnableAlign();
  FArranging = false;
}

void TDockControl::AdjustSize() {
  int total = TotalRowsSize();
  // A sunken border takes one pixel on each side (WM_NCCALCSIZE); an empty dock gets none.
  if (SunkenBorder() && total >= 1) total += 2;
  const int current = IsHorizontal() ? Height() : Width();
  if (current == total) return;
  if (IsHorizontal())
    SetHeight(total);
  else
    SetWidth(total);
  // A size change hides a bar in menu mode unless that bar holds the capture.
  if (FBarManager)
    if (TBarControl* menu = FBarManager->BarInMenuMode(); menu && GetCapture() != menu->Handle())
      menu->HideAll();
}

void TDockControl::RecreateBars() {
  // SWP_FRAMECHANGED makes the window recalculate its frame, so a changed sunken border takes
  // effect before the bars rebuild.
  if (HandleAllocated())
    SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  for (const auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i) row->Cols(i)->BarControl()->Rebuild();
  UpdateLayout();
}

void TDockControl::StoreColumnPositions() {
  for (const auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i) row->Cols(i)->StorePos();
}

void TDockControl::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // All extended styles are cleared.
  params.ExStyle = 0;
  params.WindowClassStyle |= CS_DBLCLKS;
}

void TDockControl::AlignControls(TControl* control, TRect& rect) {
  // The bar windows are placed by the arrangement, not by alignment.
  (void)control;
  (void)rect;
  // Left out while the manager loads, and while an arrangement runs.
  if (FBarManager && !FBarManager->IsLoading() && !FArranging) UpdateLayout();
}

void TDockControl::Paint() {
  Canvas().Brush().SetColor(Color());
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().FillRect(ClientRect());
}

void TDockControl::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // A removed manager is forgotten without unregistering.
  if (operation == opRemove && component == FBarManager) FBarManager = nullptr;
}

void TDockControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_RBUTTONDOWN:
      // The list of bars to show or hide.
      if (FBarManager && !FBarManager->IsCustomizing()) {
        TPoint cursor;
        GetCursorPos(cursor);
        ShowToolbarsPopup(FBarManager, cursor);
        return;
      }
      break;
    case WM_ERASEBKGND: {
      TCanvas& canvas = Canvas();
      canvas.Brush().SetColor(Color());
      canvas.Brush().SetStyle(bsSolid);
      canvas.FillRect(ClientRect());
      message.Result = 1;
      return;
    }
    case WM_MOUSEACTIVATE:
      // Presses do not activate the form's window while there is a manager.
      if (FBarManager) {
        message.Result = MA_NOACTIVATE;
        return;
      }
      break;
    case WM_NCCALCSIZE:
      TCustomControl::Dispatch(message);
      // The base frame comes first; the sunken border then takes a pixel from each side.
      if (SunkenBorder()) {
        if (TRect* rect = RectOf(message.LParam)) {
          rect->Left += 1;
          rect->Top += 1;
          rect->Right -= 1;
          rect->Bottom -= 1;
        }
      }
      return;
    case WM_NCPAINT:
      TCustomControl::Dispatch(message);
      if (SunkenBorder()) {
        TCanvas* canvas = GetWindowDC(Handle());
        if (canvas) {
          // The edge is drawn over the whole window, frame included.
          BarSunkenEdge(*canvas, TRect{0, 0, Width(), Height()});
          ReleaseDC(Handle(), canvas);
        }
      }
      return;
    case WM_WINDOWPOSCHANGED:
      TCustomControl::Dispatch(message);
      // On a bottom edge dock, borderless-bottom bars are rebuilt after each position change.
      if (FBarManager && DockingStyle() == dsBottom && IsEdgeDock()) {
        for (const auto& row : FRows)
          for (int i = 0; i < row->ColCount(); ++i)
            if (row->Cols(i)->BarControl()->Bar()->IsBorderlessBottom())
              row->Cols(i)->BarControl()->Rebuild();
      }
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TBarDockControl

TBarDockControl::TBarDockControl(TComponent* owner) : TDockControl(owner, dsNone) {
  SetAlign(alTop);
}

void TBarDockControl::SetDockAlign(TBarDockAlign value) {
  if (value == FDockAlign) return;
  // Updates are locked while the alignment and the bars' docking style change, then the earlier
  // lock is restored; RecreateBars arranges last.
  const bool lock = FBarManager ? FBarManager->LockUpdate() : false;
  if (FBarManager) FBarManager->SetLockUpdate(true);
  FDockAlign = value;
  switch (value) {
    case dalNone:
      SetAlign(alNone);
      break;
    case dalTop:
      SetAlign(alTop);
      break;
    case dalBottom:
      SetAlign(alBottom);
      break;
    case dalLeft:
      SetAlign(alLeft);
      break;
    case dalRight:
      SetAlign(alRight);
      break;
  }
  for (const auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i) row->Cols(i)->BarControl()->SetDockingStyle(DockingStyle());
  if (FBarManager) FBarManager->SetLockUpdate(lock);
  RecreateBars();
}

void TBarDockControl::SetUseOwnColor(bool value) {
  FUseOwnColor = value;
  UpdateColor();
}

void TBarDockControl::SetSunkenBorder(bool value) {
  FOwnSunkenBorder = value;
  // From now on, this dock's own border setting overrides the manager's.
  FUseOwnSunkenBorder = true;
  RecreateBars();
}

void TBarDockControl::SetDockColor(TColor value) {
  // An explicit color marks the color as the dock's own, so UpdateColor no longer resets it from
  // the manager.
  FUseOwnColor = true;
  SetColor(value);
}

void TBarDockControl::ManagerChanged() {
  // During destruction, a manager change does nothing.
  if (ComponentState() & csDestroying) return;
  UpdateColor();
  RecreateBars();
}

bool TBarDockControl::CanDock(TBar* bar) {
  if (!FAllowDocking) return false;
  // A bar cannot dock in a dock control that lies on its own window.
  if (bar && bar->Control()) {
    // Walks from this dock up its parents; if the bar's own window is this dock or any of them,
    // the bar cannot dock.
    for (const TControl* control = this; control; control = control->Parent())
      if (control == bar->Control()) return false;
  }
  return true;
}

void TBarDockControl::UpdateColor() {
  if (!FUseOwnColor) TDockControl::UpdateColor();
}

int TBarDockControl::TotalRowsSize() const {
  if (RowCount() == 0) return 0;
  return TDockControl::TotalRowsSize();
}

bool TBarDockControl::SunkenBorder() const {
  // The dock's own setting wins once set; otherwise the manager's setting applies.
  return FUseOwnSunkenBorder ? FOwnSunkenBorder : TDockControl::SunkenBorder();
}
