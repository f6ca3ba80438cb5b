// Record and file bytes built by hand from their layouts, independently of the codec under test.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace curvella::test {

// Bytes written by offset into a zero-filled image of the given size.
class ByteImage {
 public:
  // Zero-filled, so every field no call writes reads as zero.
  explicit ByteImage(std::size_t size) : FData(size, '\0') {}

  // Little-endian, lowest byte first: Put(0, 0x1234, 2) stores 0x34 then 0x12; bytes past the
  // eighth get 0. at() throws std::out_of_range for a field that runs past the image.
  void Put(std::size_t at, std::uint64_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      FData.at(at + i) = static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
  }
  void Byte1(std::size_t at, int value) { Put(at, static_cast<std::uint64_t>(value), 1); }
  // The cast keeps two's-complement bits, so -1 becomes FF FF FF FF.
  void Int32(std::size_t at, std::int32_t value) { Put(at, static_cast<std::uint32_t>(value), 4); }
  // A finite non-zero value as 64-bit significand and biased 15-bit exponent.
  void Ext(std::size_t at, long double value) {
    int exponent = 0;
    // frexp returns a mantissa in [0.5, 1), so shifting it left by 64 sets bit 63, the explicit
    // integer bit of the 80-bit form.
    const long double mantissa = std::frexp(std::fabs(value), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(mantissa, 64));
    Put(at, significand, 8);
    // The value is m·2^e with m in [0.5, 1), which is 2m·2^(e-1); hence the -1. For 2.0, frexp
    // gives 0.5 and e = 2, so the significand is 0x8000000000000000 and the exponent is 16384; for
    // -3.5 the sign bit adds 0x8000.
    Put(at + 8, static_cast<std::uint64_t>(exponent - 1 + 16383) | (value < 0 ? 0x8000u : 0u), 2);
  }
  // The characters alone, without a length.
  void Chars(std::size_t at, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) FData.at(at + i) = text[i];
  }
  // One length byte, then the characters; the field's full width is left to the caller's offsets,
  // e.g. 256 bytes from a caption to its font.
  void Short(std::size_t at, const std::string& text) {
    Byte1(at, static_cast<int>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) FData.at(at + 1 + i) = text[i];
  }
  // Colour at +0, size at +4, name at +8 and style at +41: the name takes 33 bytes and the block
  // 42, as Font at b + 1638 followed by an Int32 at b + 1680 shows.
  void Font(std::size_t at, std::int32_t color, std::int32_t size, const std::string& name, int style) {
    Int32(at, color);
    Int32(at + 4, size);
    Short(at + 8, name);
    Byte1(at + 41, style);
  }

  const std::string& Data() const { return FData; }
  // The first size bytes, so a file cut short at any offset can be built from the same image.
  std::string Prefix(std::size_t size) const { return FData.substr(0, size); }

 private:
  std::string FData;
};

// A defaults file with a distinct, valid value in every field of the settings record, written at the
// record's offsets plus the 4-byte version.
inline ByteImage HandMadeDefaultsFile(std::int32_t version = 200) {
  // The version word followed by the 2963-byte record; the last field, an Int32 at b + 2959, ends
  // exactly at the image's end.
  ByteImage f(4 + 2963);
  f.Int32(0, version);
  // Every offset below is a record offset, shifted past the version word.
  const std::size_t b = 4;
  f.Short(b + 0, "Top");
  f.Font(b + 256, 0x112233, 14, "Arial", 1);
  f.Byte1(b + 298, 1);
  f.Short(b + 299, "Bottom");
  f.Font(b + 299 + 256, 0x000102, 9, "Courier", 2);
  f.Short(b + 598, "Left");
  f.Font(b + 598 + 256, 0x0000FF, 10, "Georgia", 4);
  f.Byte1(b + 598 + 298, 1);
  f.Short(b + 897, "Right");
  f.Font(b + 897 + 256, 0x00FF00, 11, "Impact", 8);
  f.Byte1(b + 1196, 1);
  f.Byte1(b + 1197, 1);
  f.Ext(b + 1198, -3.5L);
  f.Ext(b + 1208, -2.25L);
  f.Ext(b + 1218, 7.75L);
  f.Ext(b + 1228, 4.5L);
  f.Ext(b + 1238, 2.0L);
  f.Ext(b + 1248, 0.5L);
  f.Ext(b + 1258, 2.0L);
  f.Ext(b + 1268, 3.0L);
  f.Int32(b + 1278, 1234);
  f.Int32(b + 1282, 345);
  f.Byte1(b + 1286, 7);
  f.Byte1(b + 1287, 0);
  f.Byte1(b + 1288, 1);
  f.Byte1(b + 1289, 1);
  f.Byte1(b + 1290, 1);
  f.Byte1(b + 1291, 1);
  f.Ext(b + 1292, 0.5L);
  f.Ext(b + 1302, 2.5L);
  f.Int32(b + 1312, 0x0000FF);
  f.Int32(b + 1316, 0x00FF00);
  f.Int32(b + 1320, 0xFFFF00);
  f.Byte1(b + 1324, 2);
  f.Byte1(b + 1325, 3);
  f.Int32(b + 1326, 2);
  f.Int32(b + 1330, 3);
  f.Byte1(b + 1334, 1);
  f.Ext(b + 1335, 1.5L);
  f.Int32(b + 1345, 0x808080);
  f.Int32(b + 1349, 4);
  f.Byte1(b + 1353, 1);
  f.Ext(b + 1354, 0.125L);
  f.Int32(b + 1364, 0x404040);
  f.Int32(b + 1368, 5);
  // X axis
  f.Byte1(b + 1372, 0);
  f.Byte1(b + 1373, 0);
  f.Byte1(b + 1374, 0);
  f.Byte1(b + 1375, 1);
  f.Byte1(b + 1376, 1);
  f.Int32(b + 1377, 0x0000AA);
  f.Short(b + 1381, "Time");
  f.Byte1(b + 1637, 0);
  f.Font(b + 1638, 0x123456, 10, "Tahoma", 4);
  f.Int32(b + 1680, 2);
  // Y axis, 312 bytes later
  f.Byte1(b + 1684, 1);
  f.Byte1(b + 1685, 0);
  f.Byte1(b + 1686, 1);
  f.Byte1(b + 1687, 2);
  f.Byte1(b + 1688, 0);
  f.Int32(b + 1689, 0x00AA00);
  f.Short(b + 1693, "Speed");
  f.Byte1(b + 1949, 1);
  f.Font(b + 1950, 0x654321, 11, "Verdana", 8);
  f.Int32(b + 1992, 3);
  // ticks
  f.Byte1(b + 1996, 0);
  f.Byte1(b + 1997, 0);
  f.Ext(b + 1998, 0.2L);
  f.Int32(b + 2008, 0x0A0B0C);
  f.Int32(b + 2012, 5);
  f.Byte1(b + 2016, 1);
  f.Byte1(b + 2017, 0);
  f.Ext(b + 2018, 0.4L);
  f.Int32(b + 2028, 0x0C0B0A);
  f.Int32(b + 2032, 6);
  // number labels
  f.Byte1(b + 2036, 0);
  f.Byte1(b + 2037, 0);
  f.Byte1(b + 2038, 0);
  f.Ext(b + 2039, 2.0L);
  f.Short(b + 2049, "cm");
  f.Font(b + 2305, 0x010203, 7, "Symbol", 3);
  f.Byte1(b + 2347, 1);
  f.Byte1(b + 2348, 0);
  f.Byte1(b + 2349, 0);
  f.Ext(b + 2350, 5.0L);
  f.Short(b + 2360, "kg");
  f.Font(b + 2616, 0x030201, 13, "Garamond", 0);
  // legend
  f.Byte1(b + 2658, 1);
  f.Byte1(b + 2659, 0);
  f.Byte1(b + 2660, 1);
  f.Int32(b + 2661, 2);
  f.Font(b + 2665, 0x0F0F0F, 15, "Candara", 1);
  // defaults of new graphs
  f.Int32(b + 2707, 5);
  f.Byte1(b + 2711, 0);
  f.Byte1(b + 2712, 0);
  f.Ext(b + 2713, -1.5L);
  f.Ext(b + 2723, 2.5L);
  f.Int32(b + 2733, 100);
  f.Int32(b + 2737, 50);
  f.Byte1(b + 2741, 1);
  f.Byte1(b + 2742, 0);
  f.Ext(b + 2743, -7.0L);
  f.Ext(b + 2753, 8.0L);
  f.Int32(b + 2763, 200);
  f.Int32(b + 2767, 60);
  f.Byte1(b + 2771, 0);
  f.Ext(b + 2772, -0.5L);
  f.Ext(b + 2782, 1.5L);
  f.Int32(b + 2792, 300);
  f.Int32(b + 2796, 70);
  f.Byte1(b + 2800, 1);
  f.Ext(b + 2801, -2.0L);
  f.Ext(b + 2811, 3.0L);
  f.Int32(b + 2821, 400);
  f.Int32(b + 2825, 80);
  f.Int32(b + 2829, 1 | 4 | 16);
  f.Byte1(b + 2833, 0);
  f.Ext(b + 2834, -1.0L);
  f.Ext(b + 2844, 1.0L);
  f.Ext(b + 2854, -2.0L);
  f.Ext(b + 2864, 2.0L);
  f.Int32(b + 2874, 20);
  f.Int32(b + 2878, 30);
  f.Int32(b + 2882, 90);
  f.Byte1(b + 2886, 0);
  f.Ext(b + 2887, -3.0L);
  f.Ext(b + 2897, 3.0L);
  f.Ext(b + 2907, -4.0L);
  f.Ext(b + 2917, 4.0L);
  f.Int32(b + 2927, 10);
  f.Int32(b + 2931, 12);
  f.Int32(b + 2935, 30);
  // style of new graphs
  f.Byte1(b + 2939, 0);
  f.Byte1(b + 2940, 1);
  f.Byte1(b + 2941, 1);
  f.Int32(b + 2942, 0x0000FF);
  f.Byte1(b + 2946, 5);
  f.Int32(b + 2947, 3);
  f.Int32(b + 2951, 2);
  f.Int32(b + 2955, 9);
  f.Int32(b + 2959, 4);
  return f;
}

}  // namespace curvella::test
