// The small symbols of buttons: their cell sizes and shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/SymbolGlyphs.h"
#include "tests/common/DrawingSupport.h"

namespace {

// The expected sides are the point size times 96 / 72, rounded to the nearest pixel: 6 points give
// exactly 8, 8 points give 10.67 and so 11, and 12 points give exactly 16.
TEST(SymbolGlyphs, CellsFollowThePointSize) {
  EXPECT_EQ(SymbolGlyphExtent(6), (TSize{8, 8}));
  EXPECT_EQ(SymbolGlyphExtent(8), (TSize{11, 11}));
  EXPECT_EQ(SymbolGlyphExtent(12), (TSize{16, 16}));
}

TEST(SymbolGlyphs, DrawTheirShapesCentredInTheCell) {
  struct TCase {
    TSymbolGlyph glyph;
    int points;
    std::vector<std::string> art;
  };
  // Each art string is one pixel row of the cell, '#' inked and '.' blank; the 6-point arrow's
  // rows of five, three and one pixels sit centred across the 8 columns.
  const TCase cases[] = {
      {TSymbolGlyph::ArrowDown,
       6,
       {"........", "........", ".#####..", "..###...", "...#....", "........", "........", "........"}},
      {TSymbolGlyph::ArrowDown,
       8,
       {"...........", "...........", "...........", "..#######..", "...#####...", "....###....",
        ".....#.....", "...........", "...........", "...........", "..........."}},
      {TSymbolGlyph::Close,
       6,
       {"........", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "........", "........"}},
  };
  for (const TCase& c : cases) {
    const int side = SymbolGlyphExtent(c.points).cx;
    // The bitmap adds a 2-pixel margin on each side and the glyph is drawn at (2, 2), so any ink
    // that falls outside the cell lands in the margin.
    TBitmap bitmap(side + 4, side + 4);
    DrawSymbolGlyph(bitmap.Canvas(), c.glyph, 2, 2, c.points, clBlack);
    EXPECT_EQ(curvella::test::Art(bitmap.Canvas(), TRect{2, 2, 2 + side, 2 + side}), c.art)
        << static_cast<int>(c.glyph) << " at " << c.points;
    // The ink bounds are taken over the whole bitmap, margin included, so a left edge below 2
    // would mean the glyph drew left of its cell.
    EXPECT_EQ(curvella::test::InkBounds(bitmap.Canvas(), TRect{0, 0, side + 4, side + 4}).Left >= 2, true);
  }
}

}  // namespace
