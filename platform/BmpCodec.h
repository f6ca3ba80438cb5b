// Bitmap files ("BMP"): a bounded reader of the uncompressed formats and a 24-bit writer.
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

// A 24-bit bitmap file image of the pixels.
std::string EncodeBmp(const TBmpImage& image);

}  // namespace platform
