// Table graphs: the sorted copy of the rows in the point block, compaction and the smoothing spline.
#include <cmath>
#include <limits>
#include <vector>

#include "document/Graph.h"

namespace {

// Slots of the smoothed block: the rows, then the four coefficient arrays of 4000 slots each.
constexpr int RowSlots = 2 * TablePointCount;
constexpr int SmoothedSlots = 5 * RowSlots;
constexpr std::int32_t RowBytes = TablePointCount * static_cast<std::int32_t>(TablePointSize);
constexpr std::int32_t SmoothedBytes = 5 * RowBytes + 4;

bool IsMissing(const TTablePoint& p) {
  return p.X == Infinity || p.Y == Infinity;
}

int SortMode(std::int32_t options) {
  return options & TableSortMask;
}

bool RowLess(int mode, const TTablePoint& p, const TTablePoint& q) {
  if (mode != 0 && mode != 1) return false;
  if (IsMissing(p)) return !IsMissing(q);
  if (IsMissing(q)) return false;
  return mode == 0 ? p.X < q.X : p.Y < q.Y;
}

// Rows l .. r (from 1). The pivot's own row stops both scans, so they never leave the range, even
// for values that do not order (NaN).
void SortRows(TTableRows& rows, int mode, int l, int r) {
  const TTablePoint pivot = rows[static_cast<std::size_t>((l + r) / 2 - 1)];
  int i = l;
  int j = r;
  do {
    while (RowLess(mode, rows[static_cast<std::size_t>(i - 1)], pivot)) ++i;
    while (RowLess(mode, pivot, rows[static_cast<std::size_t>(j - 1)])) --j;
    if (i <= j) {
      std::swap(rows[static_cast<std::size_t>(i - 1)], rows[static_cast<std::size_t>(j - 1)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (l < j) SortRows(rows, mode, l, j);
  if (i < r) SortRows(rows, mode, i, r);
}

// Rows with the same spline parameter: equal X (mode 0), equal Y (mode 1), otherwise equal in both.
bool Repeats(int mode, const TTablePoint& p, const TTablePoint& q) {
  if (mode == 0) return p.X == q.X;
  if (mode == 1) return p.Y == q.Y;
  return p.X == q.X && p.Y == q.Y;
}

Extended Coordinate(const TTablePoint& p, int coordinate) {
  return coordinate == 0 ? p.X : p.Y;
}

}  // namespace

bool TGraph::PointLess(const TTablePoint& p, const TTablePoint& q) const {
  return RowLess(SortMode(FRecord.TableOptions), p, q);
}

void TGraph::QuickSortPoints(int l, int r) {
  SortRows(FRecord.TablePoints, SortMode(FRecord.TableOptions), l, r);
}

int TGraph::CompactTable(TTableRows& rows) const {
  const int mode = SortMode(FRecord.TableOptions);
  std::size_t count = 0;
  for (const TTablePoint& source : rows) {
    const TTablePoint row = source;
    if (IsMissing(row)) continue;
    // Comparing with the last row kept (not with the next row of the array) also catches repeats
    // that missing rows separate, so no two kept rows share a parameter.
    if (count > 0 && Repeats(mode, rows[count - 1], row))
      rows[count - 1] = row;
    else
      rows[count++] = row;
  }
  for (std::size_t i = count; i < rows.size(); ++i) rows[i] = TTablePoint{};
  return static_cast<int>(count);
}

void TGraph::CalculateTable(TCalcProgress& progress) {
  progress.Update();
  FreePoints();
  const bool smoothed = (FRecord.TableOptions & TableSmoothedBit) != 0;
  FValues.assign(smoothed ? SmoothedSlots : RowSlots, 0);
  FPointsSize = smoothed ? SmoothedBytes : RowBytes;
  // The record keeps the user's order; only the block is sorted.
  TTableRows rows = FRecord.TablePoints;
  const int mode = SortMode(FRecord.TableOptions);
  if (mode == 0 || mode == 1) SortRows(rows, mode, 1, TablePointCount);
  for (int r = 1; r <= TablePointCount; ++r) {
    SetValue(2 * r - 1, rows[static_cast<std::size_t>(r - 1)].X);
    SetValue(2 * r, rows[static_cast<std::size_t>(r - 1)].Y);
  }
  if (smoothed) SmoothTable();
}

void TGraph::SmoothTable() {
  TTableRows rows;
  for (int r = 1; r <= TablePointCount; ++r)
    rows[static_cast<std::size_t>(r - 1)] = {GetValue(2 * r - 1), GetValue(2 * r)};
  const int n = CompactTable(rows);
  FSmoothedCount = n;
  if (n < 3) return;

  // The parameter runs along X (mode 0), along Y (mode 1) or along the chord length from 0.
  const int mode = SortMode(FRecord.TableOptions);
  std::vector<Extended> t(static_cast<std::size_t>(n));
  Extended parameter = 0;
  for (int k = 1; k <= n; ++k) {
    const TTablePoint& row = rows[static_cast<std::size_t>(k - 1)];
    if (mode == 0) parameter = row.X;
    if (mode == 1) parameter = row.Y;
    t[static_cast<std::size_t>(k - 1)] = parameter;
    if (mode != 0 && mode != 1 && k < n) {
      const TTablePoint& next = rows[static_cast<std::size_t>(k)];
      const Extended dx = next.X - row.X;
      const Extended dy = next.Y - row.Y;
      parameter += std::sqrt(dx * dx + dy * dy);
    }
  }
  // Compaction makes the parameter rise; only values beyond the range of numbers, or chord lengths
  // that vanish beside a long accumulated length, can still keep it from rising. No spline then: the
  // count 0 lets the table be drawn unsmoothed.
  for (int k = 1; k <= n; ++k) {
    const TTablePoint& row = rows[static_cast<std::size_t>(k - 1)];
    const bool finite = std::isfinite(row.X) && std::isfinite(row.Y);
    const bool rising =
        k == n || (t[static_cast<std::size_t>(k)] - t[static_cast<std::size_t>(k - 1)] > 0 &&
                   std::isfinite(t[static_cast<std::size_t>(k)] - t[static_cast<std::size_t>(k - 1)]));
    if (!finite || !rising) {
      FSmoothedCount = 0;
      return;
    }
  }

  FSplineKnots = t;
  FLocalCubics.assign(2 * static_cast<std::size_t>(n - 1), TLocalCubic{});
  SolveSplineCoefficients(rows, 0, n, t, &FValues[RowSlots], &FValues[2 * RowSlots], &FLocalCubics[0]);
  SolveSplineCoefficients(rows, 1, n, t, &FValues[3 * RowSlots], &FValues[4 * RowSlots],
                          &FLocalCubics[static_cast<std::size_t>(n - 1)]);
}

Extended TGraph::SplineValue(int coordinate, int k, Extended t) const {
  const std::size_t intervals = FLocalCubics.size() / 2;
  const TLocalCubic& p =
      FLocalCubics[static_cast<std::size_t>(coordinate) * intervals + static_cast<std::size_t>(k) - 1];
  const Extended w = t - FSplineKnots[static_cast<std::size_t>(k) - 1];
  return p.V + w * (p.B + w * (p.C + w * p.D));
}

void SolveSplineCoefficients(const TTableRows& rows, int coordinate, int n, const std::vector<Extended>& t,
                             Extended* first, Extended* second, TLocalCubic* cubics) {
  // Indexes from 1 as in the formulas; element 0 is unused.
  const auto size = static_cast<std::size_t>(n) + 1;
  std::vector<Extended> v(size), h(size), s(size), d(size), r(size), m(size);
  for (int k = 1; k <= n; ++k) v[k] = Coordinate(rows[static_cast<std::size_t>(k - 1)], coordinate);
  for (int k = 1; k < n; ++k) {
    h[k] = t[static_cast<std::size_t>(k)] - t[static_cast<std::size_t>(k - 1)];
    s[k] = (v[k + 1] - v[k]) / h[k];
  }
  // Forward elimination of the tridiagonal system of the natural spline.
  d[1] = 1;
  d[2] = 2 * (h[1] + h[2]);
  for (int k = 3; k <= n - 1; ++k) d[k] = 2 * (h[k - 1] + h[k]) - h[k - 1] * h[k - 1] / d[k - 1];
  d[n] = 1;
  r[1] = 0;
  r[2] = s[2] - s[1];
  for (int k = 3; k <= n - 1; ++k) r[k] = (s[k] - s[k - 1]) - r[k - 1] * h[k - 1] / d[k - 1];
  r[n] = 0;
  // Back substitution: m(k) is a sixth of the second derivative at t(k), zero at both ends.
  m[n] = 0;
  for (int k = n - 1; k >= 2; --k) m[k] = (r[k] - m[k + 1] * h[k]) / d[k];
  m[1] = 0;

  for (int k = 1; k <= n - 1; ++k) {
    const Extended u = t[static_cast<std::size_t>(k - 1)];
    const Extended b = s[k] - (2 * m[k] + m[k + 1]) * h[k];
    const Extended c = 3 * m[k];
    const Extended dk = (m[k + 1] - m[k]) / h[k];
    cubics[k - 1] = {v[k], b, c, dk};
    first[2 * k - 2] = v[k] - b * u + c * u * u - dk * u * u * u;
    first[2 * k - 1] = b - 2 * c * u + 3 * dk * u * u;
    second[2 * k - 2] = c - 3 * dk * u;
    second[2 * k - 1] = dk;
  }
}
