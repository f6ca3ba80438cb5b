// Straight lines in the solid style or a dash pattern at any width: dashes are laid pixel by pixel so
// that they keep their designed length at every width and run on from one segment to the next.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "formula/Extended.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

// A dash pattern: Length positions (1..32), each on (1) or off (0).
struct TLinePattern {
  std::int32_t Length = 0;
  std::array<Byte, 32> Positions{};
};

constexpr int MaxLinePatterns = 20;

// Pixels per pattern position; 1 on the screen, the device scale while printing or exporting a
// picture. Values below 1 are taken as 1.
int PatternScale();
void SetPatternScale(int value);

// Draws the lines of one drawing job with one style and width. Style 0 is solid; styles 1 to 3 are
// the built-in patterns: 24 on and 8 off; 4 on and 4 off; 12 on, 4 off, 1 on and 4 off.
class TLiner : public TObject {
 public:
  // A style outside 0..pattern count draws pattern 1; widths below 1 draw as 1. A pattern style
  // makes the canvas brush solid; the solid style sets the canvas pen to this width, solid.
  TLiner(int style, int width, TCanvas* canvas);

  // Adds a pattern while fewer than 20 are stored (patterns of an invalid length are ignored).
  void AddPattern(const TLinePattern& pattern);
  // The colour to draw in; it becomes the canvas brush colour (patterns) or pen colour (solid).
  void SetColor(TColor color);
  // Draws from (x1, y1) to (x2, y2). A pattern continues where the previous line of this liner
  // left it, so that a polyline drawn segment by segment keeps one dash rhythm.
  void DrawLine(int x1, int y1, int x2, int y2);

  TCanvas* Canvas() const { return FCanvas; }
  int Style() const { return FStyle; }
  int Width() const { return FWidth; }
  int PatternCount() const { return FPatternCount; }
  // Position along the current pattern in pixel steps.
  std::int64_t Phase() const { return FPhase; }
  TColor Color() const { return FColor; }
  const TLinePattern& WorkingPattern() const { return FWorkingPattern; }
  // Set after creation: a solid line is drawn with square ends reaching half the width beyond
  // both end points. Graph lines clear it and draw with the canvas pen.
  bool SquareCaps() const { return FSquareCaps; }
  void SetSquareCaps(bool value) { FSquareCaps = value; }

 private:
  // Makes the working pattern from the selected one so that squares of the width drawn at its on
  // positions cover what the pattern covered at width 1.
  void AdjustPattern();
  void DrawSolid(int x1, int y1, int x2, int y2);
  void DrawPattern(int x1, int y1, int x2, int y2);
  // The square of the width drawn for the pixel (x, y): right and bottom excluded.
  TRect PixelSquare(int x, int y) const;
  // Fills the run of pixels from a to b of one line as one figure, for surfaces without pixels.
  void FillRun(TPoint a, TPoint b);
  // Fills the squares of the pixels of one dash (consecutive pixels of a line whose major axis is x or
  // y), a stretch per row or column.
  void FillSquares(const std::vector<TPoint>& dash, bool xMajor);

  TCanvas* FCanvas;
  int FStyle;
  int FWidth;
  int FPatternCount = 0;
  std::int64_t FPhase = 0;
  std::array<TLinePattern, MaxLinePatterns> FPatterns{};
  TColor FColor = clBlack;
  TLinePattern FWorkingPattern;
  bool FSquareCaps = true;
  // Work memory of FillSquares, kept from one line to the next.
  std::vector<TPoint> FDash;
  std::vector<std::pair<int, int>> FSpans;
};

// Draws one line from (x1, y1) to (x2, y2) in the canvas pen's colour with a new liner of the style
// and width (square ends for the solid style), and leaves the background mode transparent.
void DrawPatternLine(int x1, int y1, int x2, int y2, TCanvas* canvas, int style, int width);
