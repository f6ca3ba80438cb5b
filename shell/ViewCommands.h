// The arithmetic of the view commands: zooming, moving, centring and presetting the visible X and Y
// intervals of a document's settings, and rescaling the grid, tick and numbering steps with a zoom.
// Each returns the English text of the warning that refuses a view (empty when the view was taken);
// a refused view leaves the settings as they were.
#pragma once

#include <string>

#include "document/Records.h"
#include "formula/Extended.h"

class TGraphManager;

// X modes of ChangeView: unchanged, zoom out, zoom in, and the two moves.
constexpr int vmUnchanged = 0;
constexpr int vmZoomOut = 1;
constexpr int vmZoomIn = 2;
constexpr int vmMoveXDown = 3;  // towards smaller X
constexpr int vmMoveXUp = 4;    // towards larger X
// Y modes of ChangeView beside unchanged and the zooms.
constexpr int vmMoveYUp = 5;    // towards larger Y
constexpr int vmMoveYDown = 6;  // towards smaller Y

// The warnings.
inline constexpr const char* TooLargeXBoundText = "Too large absolute value of the boundary of X interval";
inline constexpr const char* TooSmallXIntervalText = "Too small interval of X";
inline constexpr const char* TooLargeYBoundText = "Too large absolute value of the boundary of Y interval";
inline constexpr const char* TooSmallYIntervalText = "Too small interval of Y";
inline constexpr const char* TooLargeLogBoundText =
    "Too large value of the boundary of the interval\r(in view of the logarithmic scale)";

// A step rounded to one significant digit, or to a half or a fifth of a unit of that digit,
// whichever is nearer (ties take fifths): 2.34 gives 2.4, 0.0126 gives 0.012, 17 gives 16. Zero and
// values that are not finite come back unchanged.
Extended RoundStepValue(Extended x);

// The X mode of "Move to the Left" and "Move to the Right", and the Y mode of "Move Upwards" and
// "Move Downwards", for an axis drawn in its usual direction or reversed.
int MoveLeftMode(bool xReversed);
int MoveRightMode(bool xReversed);
int MoveUpMode(bool yReversed);
int MoveDownMode(bool yReversed);

// Zooms or moves the view of the settings by the modes; the steps follow a zoom.
std::string ChangeViewSettings(TDocPropsRecord& props, int xMode, int yMode);

// The view of the rectangle between two pixel columns and two pixel rows of the document (in any
// order), its bounds rounded to the precision that suits the document's present view.
std::string ZoomToRectSettings(TDocPropsRecord& props, const TGraphManager& manager, int x1, int y1, int x2,
                               int y2);

// After the intervals of newProps changed from those of oldProps: each step that both records hold
// alike (the user left it) follows its axis's zoom ratio. Nothing unless changeSteps is set.
void ScaleGridSteps(TDocPropsRecord& newProps, const TDocPropsRecord& oldProps, bool changeSteps);

// The view centred on the origin, each interval keeping its width.
void CenterIntervalSettings(TDocPropsRecord& props);

// Both intervals -10..10 with every step 1.
std::string StandardIntervalsSettings(TDocPropsRecord& props);

// The trigonometric number labels: X counted in units of pi, shown with the symbol font's pi.
void TrigonometricalSetSettings(TDocPropsRecord& props);
