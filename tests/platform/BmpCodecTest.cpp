// Bitmap files: the bounded reader of the uncompressed formats and the 24-bit writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/Graphics.h"

namespace {

void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A bitmap file: headers, palette (BGR0 entries) and the rows as given (already padded).
std::string BmpFile(int width, int height, int bits, std::uint32_t compression,
                    const std::vector<std::uint32_t>& palette, const std::string& rows, int planes = 1) {
  std::string header;
  Put32(header, 40);
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  Put16(header, static_cast<std::uint32_t>(planes));
  Put16(header, static_cast<std::uint32_t>(bits));
  Put32(header, compression);
  Put32(header, static_cast<std::uint32_t>(rows.size()));
  Put32(header, 0);
  Put32(header, 0);
  Put32(header, static_cast<std::uint32_t>(palette.size()));
  Put32(header, 0);
  std::string colours;
  for (std::uint32_t c : palette) Put32(colours, c);
  std::string file = "BM";
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(header.size() + colours.size());
  Put32(file, offset + static_cast<std::uint32_t>(rows.size()));
  Put32(file, 0);
  Put32(file, offset);
  return file + header + colours + rows;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

}  // namespace

TEST(BmpCodec, WritesA24BitFileThatReadsBackPixelForPixel) {
  TBitmap bitmap(3, 2);
  const TColor colours[2][3] = {{RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255)},
                                {RGBColor(1, 2, 3), RGBColor(250, 251, 252), RGBColor(128, 64, 32)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bitmap.Canvas().SetPixels(x, y, colours[y][x]);
  const std::string bytes = bitmap.SaveToBytes();
  // Rows of 3 pixels take 9 bytes, padded to 12; the file is 54 bytes of headers and 2 rows.
  ASSERT_EQ(bytes.size(), 54u + 24u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
  // The bottom row comes first, blue, green, red: (1, 2, 3) is 03 02 01.
  EXPECT_EQ(bytes.substr(54, 3), Bytes({3, 2, 1}));
  TBitmap read;
  ASSERT_TRUE(read.LoadFromBytes(bytes, 16, 16));
  ASSERT_EQ(read.Width(), 3);
  ASSERT_EQ(read.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(read.Canvas().Pixels(x, y), colours[y][x]) << x << "," << y;
}

TEST(BmpCodec, ReadsThePaletteAndDirectFormats) {
  const TColor red = RGBColor(255, 0, 0), white = RGBColor(255, 255, 255), blue = RGBColor(0, 0, 255);
  const std::vector<std::uint32_t> palette = {0x00FFFFFF, 0x00FF0000, 0x000000FF};  // white, red, blue
  struct Case {
    const char* name;
    std::string file;
    std::vector<TColor> topRow, bottomRow;
  };
  const Case cases[] = {
      // 2 x 2, bottom row first: 1 bit per pixel, rows padded to 4 bytes.
      {"1 bit",
       BmpFile(2, 2, 1, 0, {0x00FFFFFF, 0x00FF0000}, Bytes({0x40, 0, 0, 0, 0x80, 0, 0, 0})),
       {red, white},
       {white, red}},
      {"4 bit",
       BmpFile(2, 2, 4, 0, palette, Bytes({0x12, 0, 0, 0, 0x20, 0, 0, 0})),
       {blue, white},
       {red, blue}},
      {"8 bit", BmpFile(2, 2, 8, 0, palette, Bytes({2, 1, 0, 0, 0, 2, 0, 0})), {white, blue}, {blue, red}},
      {"32 bit",
       BmpFile(2, 2, 32, 0, {}, Bytes({0, 0, 255, 0, 255, 255, 255, 0, 255, 0, 0, 0, 0, 0, 255, 0})),
       {blue, red},
       {red, white}},
      // A negative height stores the top row first.
      {"top down",
       BmpFile(2, -2, 8, 0, palette, Bytes({2, 1, 0, 0, 0, 2, 0, 0})),
       {blue, red},
       {white, blue}},
  };
  for (const Case& c : cases) {
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromBytes(c.file, 8, 8)) << c.name;
    ASSERT_EQ(bitmap.Width(), 2) << c.name;
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(bitmap.Canvas().Pixels(x, 0), c.topRow[static_cast<std::size_t>(x)])
          << c.name << " top " << x;
      EXPECT_EQ(bitmap.Canvas().Pixels(x, 1), c.bottomRow[static_cast<std::size_t>(x)])
          << c.name << " bottom " << x;
    }
  }
}

TEST(BmpCodec, RefusesWhatItCannotReadSafelyAndKeepsTheBitmap) {
  const std::string good = BmpFile(2, 2, 8, 0, {0x00FFFFFF, 0x000000FF}, Bytes({1, 0, 0, 0, 0, 1, 0, 0}));
  std::string badMagic = good;
  badMagic[0] = 'X';
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"magic", badMagic},
      {"cut short", good.substr(0, good.size() - 1)},
      {"headers only", good.substr(0, 30)},
      {"larger than allowed", BmpFile(9, 2, 8, 0, {0x00FFFFFF}, std::string(24, '\0'))},
      {"run-length coded", BmpFile(2, 2, 8, 1, {0x00FFFFFF}, std::string(8, '\0'))},
      {"palette index outside the palette",
       BmpFile(2, 2, 8, 0, {0x00FFFFFF}, Bytes({5, 0, 0, 0, 0, 0, 0, 0}))},
      {"zero width", BmpFile(0, 2, 8, 0, {0x00FFFFFF}, std::string(8, '\0'))},
      {"two planes", BmpFile(2, 2, 8, 0, {0x00FFFFFF}, std::string(8, '\0'), 2)},
      {"16 bits", BmpFile(2, 2, 16, 0, {}, std::string(8, '\0'))},
      {"more colours than bits allow", BmpFile(2, 2, 1, 0, {1, 2, 3}, std::string(8, '\0'))},
  };
  for (const auto& c : cases) {
    TBitmap bitmap(1, 1);
    bitmap.Canvas().SetPixels(0, 0, RGBColor(7, 8, 9));
    EXPECT_FALSE(bitmap.LoadFromBytes(c.file, 8, 8)) << c.name;
    EXPECT_EQ(bitmap.Width(), 1) << c.name;
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), RGBColor(7, 8, 9)) << c.name;
  }
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.LoadFromBytes(good, 8, 8));
}

TEST(Bitmap, AssignCopiesSizeAndPixelsAndTellsTheWatcher) {
  TBitmap source(2, 1);
  source.Canvas().SetPixels(1, 0, clRed);
  TBitmap copy;
  int changes = 0;
  copy.OnChange = [&](TObject*) { ++changes; };
  copy.Assign(&source);
  EXPECT_EQ(copy.Width(), 2);
  EXPECT_EQ(copy.Canvas().Pixels(1, 0), clRed);
  EXPECT_EQ(changes, 1);
  source.Canvas().SetPixels(1, 0, clBlue);
  EXPECT_EQ(copy.Canvas().Pixels(1, 0), clRed);  // the pixels were copied, not shared
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(changes, 2);
}

TEST(BmpCodec, SixteenColourFilesTakeTheNearestPaletteColour) {
  struct Case {
    TColor colour;
    int index;  // into the standard palette: 7 silver, 8 grey, 9 red, 15 white
  };
  const Case cases[] = {
      {RGBColor(255, 0, 0), 9},
      {RGBColor(250, 10, 5), 9},
      {RGBColor(0, 0, 0), 0},
      {RGBColor(100, 100, 100), 8},
      {RGBColor(192, 192, 192), 7},
      {RGBColor(255, 255, 255), 15},
      {RGBColor(240, 240, 250), 15},
      {RGBColor(0, 0, 130), 4},
      {RGBColor(0, 130, 128), 6},
      // Half way between silver (192) and grey (128): the lower index wins the tie.
      {RGBColor(160, 160, 160), 7},
  };
  // One row of the cases, an odd count so that the last byte holds a single pixel.
  platform::TBmpImage image;
  image.Width = static_cast<int>(std::size(cases)) - 1;
  image.Height = 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < image.Width; ++x)
      image.Pixels.push_back(cases[static_cast<std::size_t>(x + y)].colour);
  const std::string bytes = platform::EncodeBmp(image, 4);
  // 9 pixels take 5 bytes a row, padded to 8; 54 bytes of headers and 64 of palette come first.
  ASSERT_EQ(bytes.size(), 54u + 64u + 16u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 118);  // where the rows start
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 4);    // bits per pixel
  EXPECT_EQ(static_cast<unsigned char>(bytes[46]), 16);   // colours used
  // The palette: red at entry 9 as blue, green, red, 0.
  EXPECT_EQ(bytes.substr(54 + 9 * 4, 4), Bytes({0, 0, 255, 0}));
  // The bottom row (cases 1..9) comes first, two pixels a byte, the first in the high half.
  const std::size_t bottom = 118;
  EXPECT_EQ(static_cast<unsigned char>(bytes[bottom]), (cases[1].index << 4) | cases[2].index);
  EXPECT_EQ(static_cast<unsigned char>(bytes[bottom + 4]), cases[9].index << 4);
  EXPECT_EQ(bytes.substr(bottom + 5, 3), Bytes({0, 0, 0}));
  TBitmap read;
  ASSERT_TRUE(read.LoadFromBytes(bytes, 16, 16));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < image.Width; ++x) {
      const Case& c = cases[static_cast<std::size_t>(x + y)];
      EXPECT_EQ(read.Canvas().Pixels(x, y), platform::StandardPalette16[c.index]) << x << "," << y;
    }
}

TEST(Bitmap, SixteenColourBitmapsSaveInTheirFormat) {
  TBitmap bitmap(4, 3);
  bitmap.Canvas().SetPixels(1, 1, RGBColor(200, 30, 30));
  bitmap.SetPixelFormat(pf4bit);
  const std::string bytes = bitmap.SaveToBytes();
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 4);
  TBitmap read;
  ASSERT_TRUE(read.LoadFromBytes(bytes, 8, 8));
  EXPECT_EQ(read.Canvas().Pixels(1, 1), clRed);
  EXPECT_EQ(read.Canvas().Pixels(0, 0), clWhite);
  // Drawing keeps full colours; only the saved form is reduced.
  EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), RGBColor(200, 30, 30));
  TBitmap copy;
  copy.Assign(&bitmap);
  EXPECT_EQ(copy.PixelFormat(), pf4bit);
}
