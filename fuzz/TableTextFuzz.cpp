// Fuzz target of the table text reader. The first byte chooses the layout. Beyond not failing: at
// most the table's points are read, each finite and within the readable magnitude, every later row
// is unused, and the points written out in either number form read back as the same count.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calculus/TableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool pointPerLine = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TTableRows rows;
  const int count = ReadTableText(text, pointPerLine, rows);
  if (count < 0 || count > TablePointCount) std::abort();
  for (int i = 0; i < TablePointCount; ++i) {
    const TTablePoint& p = rows[static_cast<std::size_t>(i)];
    if (i < count) {
      if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > MaxTableValue ||
          std::fabs(p.Y) > MaxTableValue)
        std::abort();
    } else if (p.X != EmptyCell || p.Y != EmptyCell) {
      std::abort();
    }
  }
  for (const bool scientific : {true, false}) {
    TTableRows again;
    if (ReadTableText(TableExportText(rows, scientific, !scientific), true, again) != count) std::abort();
  }
  return 0;
}
