// The frame of a sizable drop-down window: a one-pixel border and, at the side away from the item
// that dropped it, a sizing bar with a size grip in the far corner and a close button at the other
// end.
#pragma once

#include "bars/Bars.h"

// The corner of the size grip: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
enum TSizingCorner : int { scTopLeft = 0, scTopRight = 1, scBottomLeft = 2, scBottomRight = 3 };

// The height of the sizing bar (a scroll bar's height or a caption button's, the larger, and one
// pixel more).
int SizingBarHeight();
// The corner away from the item: control is the item's rectangle, dropDown the window's (screen).
TSizingCorner SizingCorner(const TRect& control, const TRect& dropDown);
// The hit code of the corner's sizing edge.
int CornerHitTest(TSizingCorner corner);
bool SizingBarAtTop(TSizingCorner corner);

// The parts of the frame in window coordinates for a window of the size: the client area inside
// it, the sizing bar (empty without resizing), the grip square and the close button.
struct TDropDownFrame {
  TRect Client;
  TRect SizingBar;
  TRect Grip;
  TRect CloseButton;
};
TDropDownFrame CalcDropDownFrame(TSize window, TSizingCorner corner, bool sizable);

// The grip square in the corner of the sizing bar, its lines mirrored for the corner.
void DrawSizeGrip(TCanvas& canvas, const TRect& grip, TSizingCorner corner);
// The close button: framed in the face colour, raised while hot, sunken while pressed, with the
// cross pushed by a pixel while pressed.
void DrawCloseButton(TCanvas& canvas, const TRect& button, bool enabled, bool pressed, bool hot);
// The whole frame: the border, the sizing bar with its grip and close button.
void PaintDropDownFrame(TCanvas& canvas, TSize window, TSizingCorner corner, bool sizable, bool closePressed,
                        bool closeHot);
