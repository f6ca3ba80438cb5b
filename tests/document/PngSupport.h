// Reference pictures of the painting tests: canvas pixels written to and read from PNG files.
//
// The files hold 8-bit palette or RGB rows in stored (uncompressed) deflate blocks, which is all a
// reader of these files needs to understand; they open in any picture viewer.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace curvella::test {

// Pixels as 0x00BBGGRR values, row by row.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;

  // The row-major offset is computed in size_t, so y * Width cannot overflow an int on large
  // pictures.
  TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Pixels are read one at a time in row-major order, and the canvas must cover at least width by
// height pixels.
inline TPicture CapturePicture(TCanvas& canvas, int width, int height) {
  TPicture picture{width, height, {}};
  picture.Pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Pixels.push_back(canvas.Pixels(x, y));
  return picture;
}

namespace png {

// This is a table-driven CRC-32 using the reflected polynomial that PNG chunks use. The running
// value starts all ones and can be passed back in to continue over more data; the caller inverts
// the result (see Chunk).
inline std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
  // The static table is built once, on the first call.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// PNG stores lengths, sizes and CRCs big-endian, most significant byte first; Get32 reads them
// back the same way.
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

inline void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so start is taken only after the
  // length is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace png

// Writes 8-bit palette rows when the picture has at most 256 colours, else 8-bit RGB rows.
inline bool WritePng(const std::string& path, const TPicture& picture) {
  std::vector<TColor> palette;
  std::map<TColor, std::uint8_t> index;
  for (TColor c : picture.Pixels) {
    // Colours get palette slots in the order they are first seen. Scanning stops once 257 distinct
    // colours are found, which is enough to know the palette cannot hold them, so the whole
    // picture need not be read.
    if (index.size() > 256) break;
    if (index.emplace(c, static_cast<std::uint8_t>(index.size())).second) palette.push_back(c);
  }
  const bool indexed = index.size() <= 256;
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < picture.Height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < picture.Width; ++x) {
      const TColor c = picture.At(x, y);
      if (indexed) {
        raw.push_back(index[c]);
      } else {
        // TColor keeps red in the low byte, so shifting by 0, 8 and 16 writes red, green and blue
        // in PNG order.
        raw.push_back(static_cast<std::uint8_t>(c));
        raw.push_back(static_cast<std::uint8_t>(c >> 8));
        raw.push_back(static_cast<std::uint8_t>(c >> 16));
      }
    }
  }
  // The zlib stream header comes first, and the Adler-32 sums a and b run over the raw rows modulo
  // 65521.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t pos = 0; pos < raw.size();) {
    // Stored blocks hold at most 65535 bytes each, so 70000 raw bytes become blocks of 65535 and
    // 4465. Only the last block's first byte is 1, which sets the final-block bit with block type
    // 0 (stored); after it come the length and its ones' complement, both little-endian.
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  }
  // The Adler-32 value, b in the high half and a in the low half, closes the zlib stream
  // big-endian.
  png::Put32(z, b << 16 | a);

  std::vector<std::uint8_t> out(std::begin(png::Signature), std::end(png::Signature));
  std::vector<std::uint8_t> header;
  png::Put32(header, static_cast<std::uint32_t>(picture.Width));
  png::Put32(header, static_cast<std::uint32_t>(picture.Height));
  // These bytes are bit depth 8, colour type 3 (palette) or 2 (RGB), and then zero compression,
  // filter and interlace methods.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(indexed ? 3 : 2), 0, 0, 0});
  png::Chunk(out, "IHDR", header);
  if (indexed) {
    std::vector<std::uint8_t> entries;
    for (TColor c : palette) {
      entries.insert(entries.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                     static_cast<std::uint8_t>(c >> 16)});
    }
    png::Chunk(out, "PLTE", entries);
  }
  png::Chunk(out, "IDAT", z);
  png::Chunk(out, "IEND", {});
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // The result is true only if the stream is still good after the write.
  return static_cast<bool>(file);
}

// Reads a file that WritePng wrote; nothing for any other file.
inline std::optional<TPicture> ReadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
  if (data.size() < 8 || !std::equal(std::begin(png::Signature), std::end(png::Signature), data.begin()))
    return {};
  TPicture picture;
  int type = -1;
  std::vector<TColor> palette;
  std::vector<std::uint8_t> z;
  // Each chunk needs 12 bytes beyond its data (length, type, CRC). Chunks with other names are
  // stepped over, and a chunk whose length runs past the file rejects the whole file.
  for (std::size_t pos = 8; pos + 12 <= data.size();) {
    const std::uint32_t length = png::Get32(&data[pos]);
    if (pos + 12 + length > data.size()) return {};
    const std::string name(reinterpret_cast<const char*>(&data[pos + 4]), 4);
    const std::uint8_t* body = &data[pos + 8];
    if (name == "IHDR" && length >= 13) {
      picture.Width = static_cast<int>(png::Get32(body));
      picture.Height = static_cast<int>(png::Get32(body + 4));
      type = body[9];
      // Only bit depth 8, colour types 2 and 3, and interlace method 0 are accepted, which is all
      // WritePng produces.
      if (body[8] != 8 || (type != 2 && type != 3) || body[12] != 0) return {};
    } else if (name == "PLTE") {
      // Palette entries are three bytes each (red, green, blue); a trailing partial entry is
      // ignored.
      for (std::uint32_t i = 0; i + 2 < length; i += 3)
        palette.push_back(RGBColor(body[i], body[i + 1], body[i + 2]));
    } else if (name == "IDAT") {
      // The image data may be split over several IDAT chunks, so their bodies are joined in order.
      z.insert(z.end(), body, body + length);
    }
    pos += 12 + length;
  }
  std::vector<std::uint8_t> raw;
  // Decoding starts after the two-byte zlib header. If no image data was found, z is empty, the
  // first check fails and nothing is returned.
  std::size_t pos = 2;
  for (bool last = false; !last;) {
    if (pos + 5 > z.size() || (z[pos] & 6) != 0) return {};  // stored blocks only
    last = z[pos] & 1;
    // The block length is little-endian; the complement that follows is stepped over by the pos +=
    // 5.
    const std::size_t n = z[pos + 1] | z[pos + 2] << 8;
    pos += 5;
    if (pos + n > z.size()) return {};
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(pos),
               z.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  }
  const std::size_t bytes = type == 3 ? 1 : 3;
  // Every row carries one filter byte in front, so a 40-pixel RGB row takes 40 * 3 + 1 = 121
  // bytes.
  const std::size_t stride = static_cast<std::size_t>(picture.Width) * bytes + 1;
  if (picture.Width <= 0 || picture.Height <= 0 || raw.size() != stride * picture.Height) return {};
  for (int y = 0; y < picture.Height; ++y) {
    const std::uint8_t* row = &raw[y * stride];
    // Only filter type 0 (none) is accepted, matching the rows WritePng writes.
    if (row[0] != 0) return {};
    for (int x = 0; x < picture.Width; ++x) {
      if (type == 3) {
        // A palette index past the end of the PLTE entries rejects the file.
        if (row[1 + x] >= palette.size()) return {};
        picture.Pixels.push_back(palette[row[1 + x]]);
      } else {
        picture.Pixels.push_back(RGBColor(row[1 + 3 * x], row[2 + 3 * x], row[3 + 3 * x]));
      }
    }
  }
  return picture;
}

}  // namespace curvella::test
