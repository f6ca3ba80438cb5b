// Small symbols of buttons (the drop-down arrow, the close cross), drawn by us as pixel shapes in a
// square cell whose side is the character height of a point size, as a symbol font would give them.
#pragma once

#include <cstdint>

#include "platform/Graphics.h"
#include "platform/Types.h"

enum class TSymbolGlyph : std::uint8_t { ArrowDown, Close };

// The cell of the symbols at a point size: a square whose side is the character height of that size
// at 96 pixels per inch (8 pixels at 6 points, 11 at 8 points).
TSize SymbolGlyphExtent(int pointSize);

// Draws the symbol in the colour, centred in the cell whose top-left corner is (x, y). Only the
// symbol's own pixels are set.
void DrawSymbolGlyph(TCanvas& canvas, TSymbolGlyph glyph, int x, int y, int pointSize, TColor color);
