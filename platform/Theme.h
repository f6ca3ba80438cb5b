// The one table of window metrics, system colours and interface fonts, so that sizes and looks are
// the same on every machine; GetSystemMetrics reads it and ColorToRGB resolves system colours from
// the same colours.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

// Indices of GetSystemMetrics.
enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXDLGFRAME = 7,
  SM_CYDLGFRAME = 8,
  SM_CYVTHUMB = 9,
  SM_CXHTHUMB = 10,
  SM_CXICON = 11,
  SM_CYICON = 12,
  SM_CXCURSOR = 13,
  SM_CYCURSOR = 14,
  SM_CYMENU = 15,
  SM_CXFULLSCREEN = 16,
  SM_CYFULLSCREEN = 17,
  SM_MOUSEPRESENT = 19,
  SM_CYVSCROLL = 20,
  SM_CXHSCROLL = 21,
  SM_SWAPBUTTON = 23,
  SM_CXMIN = 28,
  SM_CYMIN = 29,
  SM_CXSIZE = 30,
  SM_CYSIZE = 31,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CXMINTRACK = 34,
  SM_CYMINTRACK = 35,
  SM_CXDOUBLECLK = 36,
  SM_CYDOUBLECLK = 37,
  SM_CXEDGE = 45,
  SM_CYEDGE = 46,
  SM_CXSMICON = 49,
  SM_CYSMICON = 50,
  SM_CYSMCAPTION = 51,
  SM_CXSMSIZE = 52,
  SM_CYSMSIZE = 53,
  SM_CXMENUSIZE = 54,
  SM_CYMENUSIZE = 55,
  SM_CXMINIMIZED = 57,
  SM_CYMINIMIZED = 58,
  SM_CXMAXTRACK = 59,
  SM_CYMAXTRACK = 60,
  SM_CXDRAG = 68,
  SM_CYDRAG = 69,
  SM_CXMENUCHECK = 71,
  SM_CYMENUCHECK = 72,
  SM_CMONITORS = 80,
};
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;

// A metric of the table; the screen sizes come from the screen. Unknown indices give 0.
int GetSystemMetrics(int index);

// The system colour of an index (COLOR_... = the low byte of the clXxx system colours), as 0x00BBGGRR.
TColor GetSysColor(int index);

// The fonts of the interface. FrameTitle is the one a window manager draws the titles of top-level
// windows in (the layer's Caption is the one it draws its own captions in).
enum class TThemeFont { Caption, SmallCaption, Menu, Status, Message, Icon, Hint, FrameTitle };
TFontData ThemeFont(TThemeFont font);

// The small icon of the program's document windows, drawn into the rectangle: a page with lines of
// text. A restored document shows it at the left end of its caption, a maximised one on the frame's
// menu bar.
void DrawWindowIcon(TCanvas& canvas, const TRect& rect);

// The screen and its work area (the screen less the desktop's panels), in screen coordinates. Tests
// may replace both (SetScreenRects); otherwise they are the primary screen's.
TRect ScreenRect();
TRect WorkAreaRect();
// The work area of the monitor at a screen point (the primary one when the point is on none).
TRect MonitorWorkArea(TPoint point);
// Replaces the screen and work area seen by the program; empty rectangles restore the real ones.
void SetScreenRects(const TRect& screen, const TRect& workArea);
// The largest image a window may have, each way: twice the extent of the whole desktop (every screen,
// and the screen tests set). That leaves room for a window reaching past the screen's edges, and none
// for the sizes a stored value or a runaway layout can ask for.
TSize MaxWindowImageSize();
// Logical resolution of the screen (always 96).
int ScreenPixelsPerInch();
