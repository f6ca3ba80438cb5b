// Drawing primitives that graph styles share: the 16-colour palette, fill patterns, cell filling,
// point markers and arrow heads, the samples the picker boxes show, and the output scale they are
// drawn at.
#pragma once

#include <array>

#include "formula/Extended.h"
#include "platform/Graphics.h"

// The output scale: the pen scale P and the X and Y scales SX and SY, each 1 on the screen and the
// device scale while printing or exporting a picture.
struct TLineBoxScale {
  Extended P = 1;
  Extended SX = 1;
  Extended SY = 1;
};

const TLineBoxScale& LineBoxScale();
// Sets the three factors; a factor below 1 or not finite is taken as 1, so that nothing divided by
// a factor or rounded from it can vanish.
void SetLineBoxScale(Extended pen, Extended x, Extended y);

// The palette the colour pickers offer, by index.
constexpr std::array<TColor, 16> Palette = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                            0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                            0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// The palette colour of an index 0..15; defaultColor for any other index.
TColor ColorIndexToColor(int index, TColor defaultColor);
// The index of a colour that is exactly a palette colour; defaultIndex for any other colour.
int ColorToColorIndex(TColor color, int defaultIndex);
// The fill pattern of a picker index: 0 solid, 1 backward diagonal, 2 forward diagonal, 3 cross,
// 4 diagonal cross, 5 horizontal, 6 vertical; defaultStyle for any other index.
TBrushStyle BrushIndexToStyle(int index, TBrushStyle defaultStyle);

// Fills with the canvas brush every pixel of the rectangle whose opposite corners are the two
// points, both corners included. Leaves the pen style clear.
void FillRectBetween(TCanvas* canvas, int x1, int y1, int x2, int y2);

// A point marker of a style 0..7 (cross, plus, hollow and filled square, hollow and filled diamond,
// hollow and filled circle) and size in pixels, centred on (x, y), in the canvas pen and brush
// colours; other styles draw nothing. A marker whose scaled size is 1 is a single pixel.
void DrawPointMarker(TCanvas* canvas, int x, int y, Byte style, Byte size);

// A filled arrow head with its tip at (x, y), 9 pixels long and 8 wide at the scale, pointing right
// (direction 0), left (1), up (2) or down (3); nothing when noArrow is set. Always leaves the
// background mode transparent.
void DrawArrowHead(TCanvas* canvas, bool noArrow, int x, int y, int direction, TColor color);

// ---- Samples of the picker boxes (ScaledComboBox.h) ----

// The samples the pickers show for their entries.
enum class TStyleSample { LineStyle, LineWidth, PointWidth, PointStyle, Color, Brush };
// Draws the sample of a picker's entry into the rectangle, which is already filled with the window
// colour: a line of the style or width, a point of the size or style, the colour, the fill pattern.
void DrawStyleSample(TCanvas& canvas, TStyleSample sample, int index, const TRect& rect);
