// Text labels on the plot: placed in fractions of the plot rectangle, measured, hit and drawn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/Records.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

// Sets the canvas font from a stored font: colour, then style, then name, then size.
void ApplyFontRecord(TCanvas* canvas, const TFontRecord& font);

// The font of a new label: black, 8 points, "MS Sans Serif", no style.
TFontRecord DefaultLabelFont();

// Positions of label fractions beyond this magnitude are not taken from files.
inline constexpr Extended MaxLabelFraction = 1E6L;

// Puts sound values into the fields of a label that the program could not have stored (font colour,
// size and name length, background colour, positions that are not finite or far outside the plot).
// True when anything was changed.
bool RepairAnnotationRecord(TAnnotationRecord& label);

// The lines of a label's text, as views into it: line breaks are CR LF, CR or LF; a break at the very
// end starts no further line, and an empty text has no lines.
std::vector<std::string_view> SplitLabelLines(std::string_view text);

// A label is measured and drawn from the first LabelTextBudget bytes of its text, cut at the start
// of a character (a CR left at the end starts no line, so a cut between CR and LF changes nothing).
// The label dialog makes texts of at most 10000 characters (40000 bytes at most), which stay whole;
// a longer text (from a file) runs on there for tens of thousands of characters or lines past the
// label's corner, far outside any plot, so the rest costs a painting, a hit test or a drag nothing.
// The stored text stays whole.
inline constexpr std::size_t LabelTextBudget = 64 * 1024;
std::string_view MeasuredLabelText(std::string_view text);

// A text label. Its stored part is a TAnnotationRecord; the canvas (not owned) is the document's,
// given when the document takes the label. Every operation that takes a rectangle takes the
// document's plot rectangle.
class TAnnotation : public TObject {
 public:
  // Empty text, the default label font, white background, not transparent, at the middle (0.5, 0.5).
  TAnnotation();

  TAnnotationRecord& Record() { return FRecord; }
  const TAnnotationRecord& Record() const { return FRecord; }
  void SetRecord(const TAnnotationRecord& record) { FRecord = record; }
  TCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }

  // Stores the pixel as fractions of the rectangle; 0.5 along a side of no length.
  void SetPosition(int pixelX, int pixelY, const TRect& rect);
  // The left and top edge in pixels, rounded to the nearest (halves to even). Fractions that are not
  // finite or lie far outside 0..1 (from damaged files) are brought into -1..2 first.
  int PixelX(const TRect& rect) const;
  int PixelY(const TRect& rect) const;
  // The widest line's width plus 2, and the number of lines times the tallest line's height plus 2,
  // in the label's font (which they put on the canvas).
  int TextWidth();
  int TextHeight();
  // The box from (PixelX, PixelY) to (PixelX + TextWidth, PixelY + TextHeight).
  TRect GetBounds(const TRect& rect);
  // True when the pixel lies in the box, its right and bottom edges included.
  bool HitTest(int x, int y, const TRect& rect);
  // Paints the background (unless transparent) and the lines, clipped to the box within the
  // canvas's current clip, which is given back afterwards.
  void Draw(const TRect& rect);

 private:
  // The lines of the measured part of the text.
  std::vector<std::string_view> Lines() const;

  TAnnotationRecord FRecord;
  TCanvas* FCanvas = nullptr;
};
