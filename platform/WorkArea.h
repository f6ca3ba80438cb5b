// Placements and sizes read from the settings store, brought inside the screen's work area before any
// window takes them: a stored value is outside input, and a window as large as it says would cost
// window images of any size.
#pragma once

#include "platform/Types.h"

// The rectangle at most as large as the area, moved inside it as little as possible.
TRect FitRectInto(const TRect& rect, const TRect& area);

// The work area a stored screen rectangle belongs to: that of the monitor under its centre, the primary
// one when no monitor is there.
TRect StoredRectWorkArea(const TRect& rect);

// A stored screen rectangle of a window, brought inside its work area: the window shows whole.
TRect FitIntoWorkArea(const TRect& rect);

// A stored rectangle inside a window (a dock panel, a zone): at most as large as the work area, and
// inside (0, 0, its width, its height).
TRect FitIntoWorkAreaSize(const TRect& rect);

// A stored width or height of a window: 0 .. the extent of the work area.
int FitExtent(int extent, int workAreaExtent);
