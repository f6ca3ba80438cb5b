// The frame of sizable drop-down windows.
#include "bars/BarDropDownFrame.h"

#include <algorithm>

#include "bars/BarItemControl.h"
#include "platform/Theme.h"

// With, for example, a 17-pixel scroll bar height and an 18-pixel caption button the bar is max(17
// + 2, 18) + 1 = 20 pixels high.
int SizingBarHeight() {
  return std::max(GetSystemMetrics(SM_CYHSCROLL) + 2, GetSystemMetrics(SM_CYSIZE)) + 1;
}

TSizingCorner SizingCorner(const TRect& control, const TRect& dropDown) {
  // Bit 2 is set when the item's left edge lies left of the window's right edge, and bit 1 when
  // the item ends above the window's bottom. The table is indexed by these bits and not by the
  // enum values. For example, a window dropped below an item it overlaps gives 2 + 1 = 3,
  // bottom-right; the same window opened above the item gives 2, top-right.
  int index = 0;
  if (control.Left < dropDown.Right) index += 2;
  if (control.Bottom < dropDown.Bottom) index += 1;
  static constexpr TSizingCorner kCorners[] = {scTopLeft, scBottomLeft, scTopRight, scBottomRight};
  return kCorners[index];
}

int CornerHitTest(TSizingCorner corner) {
  switch (corner) {
    case scTopLeft:
      return HTTOPLEFT;
    case scTopRight:
      return HTTOPRIGHT;
    case scBottomLeft:
      return HTBOTTOMLEFT;
    case scBottomRight:
    // Any value outside the four corners is treated as bottom-right.
    default:
      return HTBOTTOMRIGHT;
  }
}

bool SizingBarAtTop(TSizingCorner corner) {
  return corner == scTopLeft || corner == scTopRight;
}

TDropDownFrame CalcDropDownFrame(TSize window, TSizingCorner corner, bool sizable) {
  TDropDownFrame frame;
  // The client area is inset by one pixel for the border that the frame's painter draws at the
  // window's edge. Without resizing, the other three rectangles keep their default values.
  frame.Client = TRect{1, 1, window.cx - 1, window.cy - 1};
  if (!sizable) return frame;
  const int bar = SizingBarHeight();
  const bool top = SizingBarAtTop(corner);
  // For a 200 x 150 window and a 20-pixel bar, a top bar is {1, 1, 199, 21} with the client from
  // 21 down, and a bottom bar is {1, 129, 199, 149} with the client ending at 129.
  if (top) {
    frame.SizingBar = TRect{1, 1, window.cx - 1, 1 + bar};
    frame.Client.Top += bar;
  } else {
    frame.SizingBar = TRect{1, window.cy - 1 - bar, window.cx - 1, window.cy - 1};
    frame.Client.Bottom -= bar;
  }
  const TRect& b = frame.SizingBar;
  const int gw = GetSystemMetrics(SM_CXVSCROLL), gh = GetSystemMetrics(SM_CYHSCROLL);
  const bool left = corner == scTopLeft || corner == scBottomLeft;
  // The grip is a scroll-bar-sized square in the bar's corner on the corner's own side.
  frame.Grip = TRect{left ? b.Left : b.Right - gw, top ? b.Top : b.Bottom - gh, left ? b.Left + gw : b.Right,
                     top ? b.Top + gh : b.Bottom};
  // The close button stands at the other end, centred in the bar (a pixel lower at the bottom).
  const int size = GetSystemMetrics(SM_CYSIZE);
  // For a 20-pixel bar and an 18-pixel button, (20 - 18) / 2 puts the button one pixel below the
  // bar's top.
  const int y = b.Top + (b.Height() - size) / 2 + (top ? 0 : 1);
  // A grip at the left puts the button at the bar's right end, and a grip at the right puts it at
  // the left end.
  const int x = left ? b.Right - size : b.Left;
  // The square loses a pixel at its left and right and two at its top and bottom.
  frame.CloseButton = TRect{x + 1, y + 2, x + size - 1, y + size - 2};
  return frame;
}

void DrawSizeGrip(TCanvas& canvas, const TRect& grip, TSizingCorner corner) {
  BarFillRect(canvas, grip, clBtnFace);
  const bool left = corner == scTopLeft || corner == scBottomLeft;
  const bool top = corner == scTopLeft || corner == scTopRight;
  // Three diagonal pairs of lines towards the corner; the two-pixel strips along the grip's inner
  // sides stay in the face colour.
  const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  // The pattern is computed for a bottom-right grip and then mirrored on each axis the corner
  // needs.
  const int w = grip.Width(), h = grip.Height();
  for (int k = 0; k < 3; ++k) {
    // The three lines are 3, 7 and 11 points long.
    const int d = 4 * k + 3;
    for (int t = 0; t < d; ++t) {
      // The lines of the bottom-right grip, counted from the corner.
      const int gx = w - 1 - d + t;
      const int gy = h - 1 - t;
      for (int s = 0; s < 3; ++s) {
        const int px = gx + s;
        // Pixels that fall past the grip's right or bottom edge, or into the two-pixel strips, are
        // dropped.
        if (px < 2 || px >= w || gy < 2 || gy >= h) continue;
        const int x = left ? grip.Left + (w - 1 - px) : grip.Left + px;
        const int y = top ? grip.Top + (h - 1 - gy) : grip.Top + gy;
        canvas.SetPixels(x, y, s == 0 ? light : dark);
      }
    }
  }
}

void DrawCloseButton(TCanvas& canvas, const TRect& button, bool enabled, bool pressed, bool hot) {
  // A non-sizable frame has no close button, so nothing is drawn for it.
  if (button.IsEmpty()) return;
  BarFillRect(canvas, button, clBtnFace);
  if (pressed && hot)
    BarSunkenEdge(canvas, button);
  else if (hot)
    BarRaisedEdge(canvas, button);
  else
    BarFrameRect(canvas, button, clBtnFace);
  // The clip is narrowed to the button so the cross cannot spill past it. The saved region is
  // restored at the end.
  const TClipRegion saved = canvas.ClipRegion();
  canvas.IntersectClipRect(button);
  const int shift = pressed && hot ? 1 : 0;
  // The margin is a quarter of the height, but at least 3. For a 14 x 12 button, m = 3 and the
  // cross is 12 - 6 = 6 pixels square, centred in the button.
  const int m = std::max(button.Height() / 4, 3);
  const TColor colour = ColorToRGB(enabled ? clBtnText : clBtnShadow);
  const int size = std::min(button.Width(), button.Height()) - 2 * m;
  const int x0 = (button.Left + button.Right - size) / 2 + shift;
  const int y0 = (button.Top + button.Bottom - size) / 2 + shift;
  // Two diagonals are drawn, each two pixels thick (t = 0, 1): one falling from the top-left and
  // one falling from the top-right.
  for (int i = 0; i < size; ++i)
    for (int t = 0; t < 2; ++t) {
      canvas.SetPixels(x0 + i + t, y0 + i, colour);
      canvas.SetPixels(x0 + size - 1 - i + t, y0 + i, colour);
    }
  canvas.SetClipRegion(saved);
}

void PaintDropDownFrame(TCanvas& canvas, TSize window, TSizingCorner corner, bool sizable, bool closePressed,
                        bool closeHot) {
  // The outermost pixel row and column are the border, which is why the frame's client area starts
  // one pixel in.
  BarFrameRect(canvas, TRect{0, 0, window.cx, window.cy}, clBtnShadow);
  if (!sizable) return;
  const TDropDownFrame frame = CalcDropDownFrame(window, corner, true);
  BarFillRect(canvas, frame.SizingBar, clBtnFace);
  // The line between the bar and the client area.
  const bool top = SizingBarAtTop(corner);
  // The dividing line is drawn over the bar's own edge row: its last row for a top bar and its
  // first row for a bottom bar.
  const int y = top ? frame.SizingBar.Bottom - 1 : frame.SizingBar.Top;
  BarFillRect(canvas, TRect{frame.SizingBar.Left, y, frame.SizingBar.Right, y + 1}, clBtnShadow);
  DrawSizeGrip(canvas, frame.Grip, corner);
  DrawCloseButton(canvas, frame.CloseButton, true, closePressed, closeHot);
}
