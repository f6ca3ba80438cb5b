// Drawing routines shared by the header bar, its buttons and the header panels.
#include "controls/HdOutCommon.h"

#include <algorithm>
#include <cstdlib>

void FillGradientBands(TCanvas& canvas, int width, int height, bool vertical, TColor beginColor,
                       TColor endColor) {
  const int size = vertical ? height : width;
  if (size < 1) return;
  const TColor begin = ColorToRGB(beginColor);
  const TColor end = ColorToRGB(endColor);
  const int beginChannel[3] = {begin & 0xFF, (begin >> 8) & 0xFF, (begin >> 16) & 0xFF};
  const int delta[3] = {(end & 0xFF) - beginChannel[0], ((end >> 8) & 0xFF) - beginChannel[1],
                        ((end >> 16) & 0xFF) - beginChannel[2]};
  // One band per step of the largest channel change. Black to RGB(0, 128, 255) gives 256 bands;
  // equal colours give one band over the whole size.
  const int bands = std::max({std::abs(delta[0]), std::abs(delta[1]), std::abs(delta[2])}) + 1;
  // The +1 rounds each band up so the bands together reach the far edge. For example, size 300
  // with 3 bands gives bands of 101 pixels starting at 0, 101 and 202.
  const int bandSize = size / bands + 1;
  // The caller's brush is saved and restored after the loop.
  const TBrushData saved = canvas.Brush().Data();
  for (int i = 0; i < bands; ++i) {
    int channel[3];
    // Each band's colour is taken at its start offset. For example, begin 0, delta 255, size 300
    // and the band at 101 give 101·255/300 = 85.
    for (int c = 0; c < 3; ++c) channel[c] = (beginChannel[c] + i * bandSize * delta[c] / size) & 0xFF;
    canvas.Brush().SetData(TBrushData{RGBColor(channel[0], channel[1], channel[2]), bsSolid});
    const int start = i * bandSize;
    canvas.FillRect(vertical ? TRect{0, start, width, start + bandSize}
                             : TRect{start, 0, start + bandSize, height});
  }
  canvas.Brush().SetData(saved);
}

// Example: rect Left 0, Right 50, w 20, fromRight, minRest 40 gives strip.Left = max(30, 40) = 40.
// That leaves a 10-pixel strip, and rect becomes 0..40.
void TakeSpace(TCanvas& canvas, TRect& rect, int w, bool fill, bool fromRight, int minRest) {
  if (w < 0) return;
  TRect strip = rect;
  if (fromRight)
    strip.Left = std::max(rect.Right - w, rect.Left + minRest);
  else
    strip.Right = std::min(rect.Left + w, rect.Right - minRest);
  // When w is 0 or minRest leaves no room, the strip is empty, and rect and the canvas stay
  // untouched.
  if (strip.IsEmpty()) return;
  if (fill) canvas.FillRect(strip);
  if (fromRight)
    rect.Right = strip.Left;
  else
    rect.Left = strip.Right;
}

void DrawButtonFrame(TCanvas& canvas, const TRect& rect, TColor first, TColor second) {
  const TPenData saved = canvas.Pen().Data();
  canvas.Pen().SetData(TPenData{first, 1, psSolid, pmCopy, pcRound});
  // LineTo stops one pixel short of its end, so the last line runs to Left - 1 to reach the left
  // column.
  canvas.MoveTo(rect.Left, rect.Bottom - 1);
  canvas.LineTo(rect.Left, rect.Top);
  canvas.LineTo(rect.Right - 1, rect.Top);
  canvas.Pen().SetColor(second);
  canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
  canvas.LineTo(rect.Left - 1, rect.Bottom - 1);
  canvas.Pen().SetData(saved);
}

void DrawImage(TCanvas& canvas, const TCustomImageList* images, TBitmap* bitmap, TColor color, bool fill,
               int index, const TRect& rect) {
  if (fill) {
    const TBrushData saved = canvas.Brush().Data();
    canvas.Brush().SetData(TBrushData{color, bsSolid});
    canvas.FillRect(rect);
    canvas.Brush().SetData(saved);
  }
  // Clipping to rect keeps an image larger than rect inside it; the caller's clip is restored at
  // the end.
  const TClipRegion savedClip = canvas.ClipRegion();
  canvas.IntersectClipRect(rect);
  if (images) {
    images->Draw(canvas, rect.Left + (rect.Width() - images->Width()) / 2,
                 rect.Top + (rect.Height() - images->Height()) / 2, index);
  } else if (bitmap && !bitmap->Empty()) {
    const int left = rect.Left + (rect.Width() - bitmap->Width()) / 2;
    const int top = rect.Top + (rect.Height() - bitmap->Height()) / 2;
    TCanvas& source = bitmap->Canvas();
    // Pixels of the top-left pixel's colour are skipped, so the canvas shows through them.
    const TColor transparent = source.Pixels(0, 0);
    for (int y = 0; y < bitmap->Height(); ++y) {
      for (int x = 0; x < bitmap->Width(); ++x) {
        const TColor pixel = source.Pixels(x, y);
        if (pixel != transparent) canvas.SetPixels(left + x, top + y, pixel);
      }
    }
  }
  canvas.SetClipRegion(savedClip);
}
