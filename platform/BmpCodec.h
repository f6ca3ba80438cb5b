// Bitmap files ("BMP"): a bounded reader of the uncompressed formats and a writer of 24-bit and
// 16-colour files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

namespace platform {

// An image as rows of colours (0x00BBGGRR), top row first.
struct TBmpImage {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;
};

// Reads a bitmap file image of 1, 4, 8, 24 or 32 bits per pixel without compression (a 32-bit image
// may also give its channel masks). Anything else, a file that is cut short or inconsistent, or an
// image larger than maxWidth x maxHeight gives false and leaves image as it was.
bool DecodeBmp(std::string_view bytes, int maxWidth, int maxHeight, TBmpImage& image);

// The 16 colours of a 16-colour bitmap, in the order of the system's standard palette.
extern const TColor StandardPalette16[16];

// The index of the palette colour nearest to the colour (by the sum of the squared channel
// differences; the lower index on a tie).
int NearestPaletteIndex16(TColor colour);

// A bitmap file image of the pixels: 24 bits per pixel, or 4 bits per pixel (bitsPerPixel 4) with
// the standard 16-colour palette, each pixel taking the nearest palette colour.
std::string EncodeBmp(const TBmpImage& image, int bitsPerPixel = 24);

}  // namespace platform
