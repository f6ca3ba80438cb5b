// Bitmap files: a bounded reader and a writer of 24-bit and 16-colour files.
#include "platform/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace platform {

namespace {

// Reads little-endian integers from a byte view. None of the reads check bounds, so callers must
// confirm the range with Has first.
class TReader {
 public:
  explicit TReader(std::string_view bytes) : FBytes(bytes) {}

  bool Has(std::size_t offset, std::size_t count) const {
    // Written as count <= size - offset, which cannot overflow the way offset + count could.
    return offset <= FBytes.size() && count <= FBytes.size() - offset;
  }
  std::uint32_t U8(std::size_t offset) const { return static_cast<unsigned char>(FBytes[offset]); }
  std::uint32_t U16(std::size_t offset) const { return U8(offset) | (U8(offset + 1) << 8); }
  std::uint32_t U32(std::size_t offset) const { return U16(offset) | (U16(offset + 2) << 16); }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

 private:
  std::string_view FBytes;
};

// The value of a channel under its mask, scaled to 0..255.
int MaskedChannel(std::uint32_t value, std::uint32_t mask) {
  // A zero mask yields 0. For mask 0xF800: shift 11 and max 31, so channel bits 31 give 255 and
  // bits 16 give 16*255/31 = 131.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  return static_cast<int>(((value & mask) >> shift) * 255 / max);
}

void Put16(std::string& out, std::uint32_t v) {
  // Low byte first, as bitmap files store integers.
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

// Returns false on any malformed or out-of-limit input, leaving image untouched. The image is
// assigned only after every pixel has decoded.
bool DecodeBmp(std::string_view bytes, int maxWidth, int maxHeight, TBmpImage& image) {
  const TReader r(bytes);
  constexpr std::size_t kFileHeader = 14;
  // Requires the 14-byte file header plus the start of the info header, up to and including the
  // height field.
  if (!r.Has(0, kFileHeader + 12) || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint32_t dataOffset = r.U32(10);
  const std::uint32_t headerSize = r.U32(kFileHeader);
  // Accepts info headers of 40 to 124 bytes and requires the whole header to be present.
  if (headerSize < 40 || headerSize > 124 || !r.Has(kFileHeader, headerSize)) return false;
  const std::int32_t width = r.I32(kFileHeader + 4);
  const std::int32_t rawHeight = r.I32(kFileHeader + 8);
  const std::uint32_t planes = r.U16(kFileHeader + 12);
  const std::uint32_t bits = r.U16(kFileHeader + 14);
  const std::uint32_t compression = r.U32(kFileHeader + 16);
  const std::uint32_t usedColours = r.U32(kFileHeader + 32);
  // INT32_MIN is rejected because negating it to get the height would overflow.
  if (planes != 1 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  if (width > maxWidth || height > maxHeight) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (compression == 3) {  // channel masks, 32 bits only
    if (bits != 32) return false;
    const std::size_t maskOffset = kFileHeader + 40;
    // A header of 52 bytes or more holds the three masks inside itself, already checked by Has. A
    // 40-byte header has them stored right after it.
    if (headerSize >= 52) {
      for (int k = 0; k < 3; ++k) masks[k] = r.U32(kFileHeader + 40 + 4 * static_cast<std::size_t>(k));
    } else {
      if (!r.Has(maskOffset, 12)) return false;
      for (int k = 0; k < 3; ++k) masks[k] = r.U32(maskOffset + 4 * static_cast<std::size_t>(k));
    }
  } else if (compression != 0) {
    return false;
  }
  std::vector<TColor> palette;
  if (bits <= 8) {
    const std::uint32_t maxColours = 1u << bits;
    // A colour count of 0 means the full 2^bits. A larger count is rejected. Each entry is 4
    // bytes: blue, green, red, unused.
    const std::uint32_t count = usedColours == 0 ? maxColours : usedColours;
    if (count > maxColours) return false;
    const std::size_t paletteOffset = kFileHeader + headerSize;
    if (!r.Has(paletteOffset, 4 * static_cast<std::size_t>(count))) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t p = paletteOffset + 4 * static_cast<std::size_t>(i);
      palette.push_back(
          RGBColor(static_cast<int>(r.U8(p + 2)), static_cast<int>(r.U8(p + 1)), static_cast<int>(r.U8(p))));
    }
  }
  // Rows are padded to 4 bytes. Width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes, so 15
  // pixel bytes plus 1 pad byte.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  if (!r.Has(dataOffset, stride * static_cast<std::size_t>(height))) return false;
  TBmpImage result;
  result.Width = width;
  result.Height = height;
  result.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    // Bottom-up files store the last image row first, so y = 0 reads the last stored row.
    const std::size_t row = dataOffset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    for (std::int32_t x = 0; x < width; ++x) {
      TColor colour = 0;
      const auto ux = static_cast<std::size_t>(x);
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const std::size_t bitIndex = ux * bits;
          const std::uint32_t byte = r.U8(row + bitIndex / 8);
          // The first pixel sits in the high bits. At 4 bits, x = 3 gives bitIndex 12, byte 1 and
          // shift 0, so the low nibble.
          const std::uint32_t shift = 8 - bits - static_cast<std::uint32_t>(bitIndex % 8);
          const std::uint32_t index = (byte >> shift) & ((1u << bits) - 1);
          // One index past the palette fails the whole decode.
          if (index >= palette.size()) return false;
          colour = palette[index];
          break;
        }
        case 24: {
          const std::size_t p = row + ux * 3;
          colour = RGBColor(static_cast<int>(r.U8(p + 2)), static_cast<int>(r.U8(p + 1)),
                            static_cast<int>(r.U8(p)));
          break;
        }
        case 32: {
          // With no masks given, the defaults read the value as 0x00RRGGBB.
          const std::uint32_t v = r.U32(row + ux * 4);
          colour =
              RGBColor(MaskedChannel(v, masks[0]), MaskedChannel(v, masks[1]), MaskedChannel(v, masks[2]));
          break;
        }
      }
      result.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] = colour;
    }
  }
  image = std::move(result);
  return true;
}

// TColor keeps red in the low byte and blue in bits 16 to 23, as NearestPaletteIndex16 unpacks it.
const TColor StandardPalette16[16] = {
    RGBColor(0, 0, 0),       RGBColor(128, 0, 0),   RGBColor(0, 128, 0),   RGBColor(128, 128, 0),
    RGBColor(0, 0, 128),     RGBColor(128, 0, 128), RGBColor(0, 128, 128), RGBColor(192, 192, 192),
    RGBColor(128, 128, 128), RGBColor(255, 0, 0),   RGBColor(0, 255, 0),   RGBColor(255, 255, 0),
    RGBColor(0, 0, 255),     RGBColor(255, 0, 255), RGBColor(0, 255, 255), RGBColor(255, 255, 255)};

// Picks the entry at the smallest squared RGB distance; strict < keeps the lower index on ties.
// For (200,200,200), the silver entry at 7 is 192 away and white is 9075, so the result is 7.
int NearestPaletteIndex16(TColor colour) {
  const int r = colour & 0xFF;
  const int g = (colour >> 8) & 0xFF;
  const int b = (colour >> 16) & 0xFF;
  int best = 0;
  int bestDistance = INT32_MAX;
  for (int i = 0; i < 16; ++i) {
    const TColor p = StandardPalette16[i];
    const int dr = r - (p & 0xFF);
    const int dg = g - ((p >> 8) & 0xFF);
    const int db = b - ((p >> 16) & 0xFF);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

std::string EncodeBmp(const TBmpImage& image, int bitsPerPixel) {
  // Any bitsPerPixel other than 4 writes 24-bit pixels.
  const bool palette = bitsPerPixel == 4;
  const std::uint32_t bits = palette ? 4 : 24;
  const std::uint32_t paletteSize = palette ? 16 * 4 : 0;
  // 54 bytes are the 14-byte file header plus the 40-byte info header, followed by the optional
  // 64-byte palette.
  const std::uint32_t dataOffset = 54 + paletteSize;
  const std::size_t stride = ((static_cast<std::size_t>(image.Width) * bits + 31) / 32) * 4;
  const std::size_t dataSize = stride * static_cast<std::size_t>(image.Height);
  std::string out;
  out.reserve(dataOffset + dataSize);
  out += "BM";
  // The file size field, then 4 reserved bytes.
  Put32(out, static_cast<std::uint32_t>(dataOffset + dataSize));
  Put32(out, 0);
  Put32(out, dataOffset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(image.Width));
  // A positive height marks a bottom-up file, matching the row order written below.
  Put32(out, static_cast<std::uint32_t>(image.Height));
  Put16(out, 1);
  Put16(out, bits);
  // Compression 0 (none), then the size of the pixel data.
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(dataSize));
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  // Colours used: 16 for the palette file, 0 otherwise.
  Put32(out, palette ? 16 : 0);
  Put32(out, 0);
  if (palette) {
    for (TColor c : StandardPalette16) {
      // Palette entries are written blue, green, red, then a zero byte, the layout DecodeBmp
      // reads.
      out += static_cast<char>((c >> 16) & 0xFF);
      out += static_cast<char>((c >> 8) & 0xFF);
      out += static_cast<char>(c & 0xFF);
      out += '\0';
    }
  }
  std::string row(stride, '\0');
  for (int y = image.Height - 1; y >= 0; --y) {
    // Clearing each row matters because 4-bit pixels are OR-ed into place and padding bytes must
    // stay zero.
    std::fill(row.begin(), row.end(), '\0');
    const TColor* pixels =
        image.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width);
    for (int x = 0; x < image.Width; ++x) {
      const TColor c = pixels[x];
      const auto ux = static_cast<std::size_t>(x);
      if (palette) {
        const auto index = static_cast<unsigned>(NearestPaletteIndex16(c));
        // Even x fills the high nibble and odd x the low one, the order DecodeBmp expects.
        row[ux / 2] =
            static_cast<char>(static_cast<unsigned char>(row[ux / 2]) | (ux % 2 == 0 ? index << 4 : index));
      } else {
        // 24-bit pixels are stored blue, green, red.
        row[ux * 3] = static_cast<char>((c >> 16) & 0xFF);
        row[ux * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
        row[ux * 3 + 2] = static_cast<char>(c & 0xFF);
      }
    }
    out += row;
  }
  return out;
}

}  // namespace platform
