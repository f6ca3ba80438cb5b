// Types and drawing routines shared by the header bar, its buttons and the header panels: gradient
// bands, strips taken from a rectangle, button frames and images drawn with their transparent colour.
#pragma once

#include <cstdint>
#include <functional>

#include "controls/EnumSet.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/ImgList.h"
#include "platform/Types.h"

enum TBackgroundModeGlobal : std::uint8_t {
  bkmNone,
  bkmGradientHorz,
  bkmGradientVert,
  bkmCenter,
  bkmStretch,
  bkmTile
};
// The modes a header offers: bkmNone to bkmGradientVert.
using TBackgroundPanelMode = TBackgroundModeGlobal;

enum TBorderSide : std::uint8_t { bdLeft, bdTop, bdRight, bdBottom };
using TBorderSides = TEnumSet<TBorderSide>;

enum TImageAlignment : std::uint8_t { iaLeft, iaRight };
enum TArrowAlignment : std::uint8_t { aaCenter, aaBottom };

// Asked when the mouse is pressed somewhere while a drop-down button is down: isClose says whether
// the button comes up. (The windowing layer's TTrackMouseEvent is the record of mouse-leave requests.)
using THdTrackMouseEvent = std::function<void(TObject* sender, bool& isClose)>;
// Asked where a header's panel drops down (the header's parent's client coordinates).
using TDropHeaderPanelEvent = std::function<void(TObject* sender, TPoint& headerPanelPosition)>;

// Fills width x height pixels from (0, 0) with a gradient from beginColor to endColor, left to right
// (or top to bottom when vertical), in as many equal bands as the largest channel difference plus one.
void FillGradientBands(TCanvas& canvas, int width, int height, bool vertical, TColor beginColor,
                       TColor endColor);

// Takes a strip of width w from the left (or right) of rect, leaving at least minRest pixels of rect,
// fills it in the canvas's brush when fill is set, and removes it from rect. Nothing when w < 0.
void TakeSpace(TCanvas& canvas, TRect& rect, int w, bool fill, bool fromRight, int minRest);

// A one-pixel frame inside rect: left and top lines in first, right and bottom lines in second.
void DrawButtonFrame(TCanvas& canvas, const TRect& rect, TColor first, TColor second);
// The frame of a raised button (white, then color) and of a pressed one (color, then white).
inline void DrawUpFrame(TCanvas& canvas, const TRect& rect, TColor color) {
  DrawButtonFrame(canvas, rect, clWhite, color);
}
inline void DrawDownFrame(TCanvas& canvas, const TRect& rect, TColor color) {
  DrawButtonFrame(canvas, rect, color, clWhite);
}

// Draws an image centred in rect and clipped to it, after filling rect with color when fill is set:
// the image list's image of that index when a list is given, else the bitmap (unless empty) with the
// colour of its top-left pixel transparent.
void DrawImage(TCanvas& canvas, const TCustomImageList* images, TBitmap* bitmap, TColor color, bool fill,
               int index, const TRect& rect);
