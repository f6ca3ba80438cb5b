// Small symbols of buttons drawn as pixel shapes.
#include "platform/SymbolGlyphs.h"

#include <algorithm>

TSize SymbolGlyphExtent(int pointSize) {
  // Points to pixels at 96 per inch, rounded.
  const int side = std::max(1, (std::max(pointSize, 1) * 96 + 36) / 72);
  return TSize{side, side};
}

void DrawSymbolGlyph(TCanvas& canvas, TSymbolGlyph glyph, int x, int y, int pointSize, TColor color) {
  const int side = SymbolGlyphExtent(pointSize).cx;
  switch (glyph) {
    case TSymbolGlyph::ArrowDown: {
      // A solid triangle pointing down: rows of 2k+1, 2k-1, ..., 1 pixels.
      const int k = std::max(1, (side - 2) / 3);
      const int left = x + (side - (2 * k + 1)) / 2;
      const int top = y + (side - (k + 1)) / 2;
      for (int row = 0; row <= k; ++row)
        for (int column = row; column <= 2 * k - row; ++column)
          canvas.SetPixels(left + column, top + row, color);
      break;
    }
    case TSymbolGlyph::Close: {
      // Two diagonals two pixels thick across an even square of three quarters of the cell: n
      // columns and n - 1 rows, row i holding columns i, i + 1 and n - 2 - i, n - 1 - i.
      const int n = std::max(2, (side * 3 / 4) & ~1);
      const int left = x + (side - n) / 2;
      const int top = y + (side - (n - 1)) / 2;
      for (int row = 0; row < n - 1; ++row) {
        for (int column : {row, row + 1, n - 2 - row, n - 1 - row})
          canvas.SetPixels(left + column, top + row, color);
      }
      break;
    }
  }
}
