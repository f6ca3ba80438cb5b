// Drawing primitives that graph styles share: the 16-colour palette, fill patterns, cell filling,
// point markers and arrow heads, the output scale they are drawn at, and the picker boxes in which
// the property dialogs choose a line style, line width, point size, point style, colour or fill.
#pragma once

#include <array>

#include "formula/Extended.h"
#include "platform/Graphics.h"
#include "platform/StdCtrls.h"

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

// ---- Picker boxes ----

// The samples the pickers show for their entries.
enum class TStyleSample { LineStyle, LineWidth, PointWidth, PointStyle, Color, Brush };
// Draws the sample of a picker's entry into the rectangle, which is already filled with the window
// colour: a line of the style or width, a point of the size or style, the colour, the fill pattern.
void DrawStyleSample(TCanvas& canvas, TStyleSample sample, int index, const TRect& rect);

// An owner-drawn combo box whose items are the numbers 0 .. count - 1, each drawn as the sample of
// its value on the window colour (the selection is not highlighted). Its item index is the value
// the dialogs convert to and from a record field.
class TScaledComboBox : public TCustomComboBox {
 public:
  explicit TScaledComboBox(TComponent* owner);

  // Clears the items and adds the texts "0", "1", ... up to count - 1.
  void SetItems(int count);
  // Selects the item of a value read from outside, clamped to the items there are, so that a value
  // no item stands for shows (and is stored back as) the nearest one.
  void SetClampedIndex(int index);

 protected:
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  // Draws the sample of the item on the canvas, whose rectangle is already filled with the window
  // colour.
  virtual void DrawSample(TCanvas& canvas, int index, const TRect& rect) = 0;
};

// The four line styles of TLiner (solid and three dash patterns).
class TLineComboBox : public TScaledComboBox {
 public:
  explicit TLineComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// Line widths 1 to 5 pixels (item index + 1).
class TLineWidthComboBox : public TScaledComboBox {
 public:
  explicit TLineWidthComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// Point sizes 1, 3, ... 11 pixels (2 * item index + 1), as filled squares.
class TPointWidthComboBox : public TScaledComboBox {
 public:
  explicit TPointWidthComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// The eight point markers of DrawPointMarker.
class TPointStyleComboBox : public TScaledComboBox {
 public:
  explicit TPointStyleComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// The 16 palette colours.
class TColorComboBox : public TScaledComboBox {
 public:
  explicit TColorComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// The seven fill patterns of BrushIndexToStyle, in black.
class TBrushComboBox : public TScaledComboBox {
 public:
  explicit TBrushComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};
