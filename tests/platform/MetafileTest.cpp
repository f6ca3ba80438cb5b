// Enhanced metafiles: what the recorder writes for each drawing call, read back record by record, the
// objects it selects and frees, its raster picture, and the reader's refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Metafile.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "tests/common/TestSupport.h"

namespace {

using namespace platform;

// Records a drawing and reads the records back.
std::vector<TEmfRecord> Record(int width, int height, const std::function<void(TCanvas&)>& draw,
                               TMetafile* keep = nullptr) {
  TMetafile local;
  TMetafile& metafile = keep ? *keep : local;
  metafile.SetSize(width, height);
  {
    TMetafileCanvas canvas(metafile);
    draw(canvas);
  }
  std::vector<TEmfRecord> records;
  EXPECT_TRUE(ReadEmfRecords(metafile.Bytes(), records));
  return records;
}

// The records of one type, in order.
std::vector<const TEmfRecord*> OfType(const std::vector<TEmfRecord>& records, std::uint32_t type) {
  std::vector<const TEmfRecord*> result;
  for (const TEmfRecord& r : records)
    if (r.Type == type) result.push_back(&r);
  return result;
}

// The object each drawing record draws with: replays the create, select and delete records and
// checks that an object is created only at a free index, deleted only when it is not selected, and
// deleted at most once.
struct TObjects {
  std::map<std::uint32_t, const TEmfRecord*> live;  // index -> create record
  const TEmfRecord* pen = nullptr;                  // null: the null pen (or none yet)
  const TEmfRecord* brush = nullptr;
  const TEmfRecord* font = nullptr;
  std::uint32_t penIndex = 0, brushIndex = 0, fontIndex = 0;
  std::string fault;

  void Step(const TEmfRecord& r) {
    switch (r.Type) {
      case EMR_CREATEPEN:
      case EMR_EXTCREATEPEN:
      case EMR_CREATEBRUSHINDIRECT:
      case EMR_EXTCREATEFONTINDIRECTW:
        if (live.count(r.U32(8))) fault = "object created over a live one";
        live[r.U32(8)] = &r;
        break;
      case EMR_SELECTOBJECT: {
        const std::uint32_t index = r.U32(8);
        if (index == (EmfStockObject | 8)) {
          pen = nullptr;
          penIndex = 0;
        } else if (index == (EmfStockObject | 5)) {
          brush = nullptr;
          brushIndex = 0;
        } else if (!live.count(index)) {
          fault = "selecting an object that does not exist";
        } else {
          const TEmfRecord* created = live[index];
          if (created->Type == EMR_CREATEBRUSHINDIRECT) {
            brush = created;
            brushIndex = index;
          } else if (created->Type == EMR_EXTCREATEFONTINDIRECTW) {
            font = created;
            fontIndex = index;
          } else {
            pen = created;
            penIndex = index;
          }
        }
        break;
      }
      case EMR_DELETEOBJECT: {
        const std::uint32_t index = r.U32(8);
        if (!live.count(index)) fault = "deleting an object twice or one never made";
        if (index == penIndex || index == brushIndex || index == fontIndex)
          fault = "deleting a selected object";
        live.erase(index);
        break;
      }
      default:
        break;
    }
  }
};

TEST(Metafile, TheHeaderDescribesTheFile) {
  TMetafile metafile;
  const auto records = Record(
      400, 300, [](TCanvas& c) { c.Rectangle(10, 20, 30, 40); }, &metafile);
  ASSERT_GE(records.size(), 3u);
  const std::string& bytes = metafile.Bytes();
  // The signature " EMF" at byte 40, the version, the size of the whole file and the record count.
  EXPECT_EQ(bytes.substr(40, 4), std::string(" EMF"));
  const TEmfRecord& header = records.front();
  EXPECT_EQ(header.U32(44), 0x10000u);
  EXPECT_EQ(header.U32(48), bytes.size());
  EXPECT_EQ(header.U32(52), records.size());
  // Bounds in pixels and the frame in hundredths of a millimetre at 96 pixels per inch: 400 pixels are
  // 4 1/6 inches, 105.83 mm.
  EXPECT_EQ(header.I32(16), 399);
  EXPECT_EQ(header.I32(20), 299);
  EXPECT_EQ(header.I32(32), 10583 - 1);
  EXPECT_EQ(header.I32(36), 7938 - 1);
  EXPECT_EQ(records.back().Type, EMR_EOF);
  EXPECT_EQ(records.back().Bytes.size(), 20u);
  // Every object index used fits the header's handle count.
  const std::uint32_t handles = header.U16(56);
  for (const TEmfRecord& r : records) {
    if (r.Type == EMR_CREATEPEN || r.Type == EMR_CREATEBRUSHINDIRECT) EXPECT_LT(r.U32(8), handles);
  }
}

TEST(Metafile, EachCallIsRecordedWithItsGeometryAndTools) {
  const auto records = Record(200, 100, [](TCanvas& c) {
    c.Pen().SetColor(RGBColor(10, 20, 30));
    c.Pen().SetWidth(3);
    c.MoveTo(5, 6);
    c.LineTo(50, 60);
    c.Brush().SetColor(clYellow);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(psDot);
    c.Rectangle(1, 2, 30, 40);
    c.Brush().SetStyle(bsCross);
    c.Brush().SetColor(clBlue);
    c.Ellipse(60, 10, 90, 30);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clGreen);
    c.FillRect(Rect(100, 10, 120, 20));
    c.SetPixels(7, 8, clRed);
    const TPoint triangle[] = {{0, 0}, {70000, 0}, {0, 10}};
    c.Polygon(triangle);
  });
  TObjects objects;
  int checked = 0;
  for (const TEmfRecord& r : records) {
    objects.Step(r);
    switch (r.Type) {
      case EMR_POLYLINE16:
        // A line is a polyline of two points, drawn with the pen of its colour and width.
        ASSERT_EQ(r.U32(24), 2u);
        EXPECT_EQ(r.I16(28), 5);
        EXPECT_EQ(r.I16(30), 6);
        EXPECT_EQ(r.I16(32), 50);
        EXPECT_EQ(r.I16(34), 60);
        ASSERT_NE(objects.pen, nullptr);
        EXPECT_EQ(objects.pen->U32(12), 0u);  // solid
        EXPECT_EQ(objects.pen->I32(16), 3);
        EXPECT_EQ(objects.pen->U32(24), static_cast<std::uint32_t>(RGBColor(10, 20, 30)));
        ++checked;
        break;
      case EMR_RECTANGLE:
        if (r.I32(8) == 1) {
          EXPECT_EQ(r.I32(12), 2);
          EXPECT_EQ(r.I32(16), 30);
          EXPECT_EQ(r.I32(20), 40);
          ASSERT_NE(objects.pen, nullptr);
          EXPECT_EQ(objects.pen->U32(12), 2u);  // dotted
          ASSERT_NE(objects.brush, nullptr);
          EXPECT_EQ(objects.brush->U32(12), 0u);  // solid
          EXPECT_EQ(objects.brush->U32(16), static_cast<std::uint32_t>(clYellow));
        } else {
          // FillRect: a rectangle one pixel larger each way without a pen.
          EXPECT_EQ(r.I32(8), 100);
          EXPECT_EQ(r.I32(16), 121);
          EXPECT_EQ(r.I32(20), 21);
          EXPECT_EQ(objects.pen, nullptr);
          ASSERT_NE(objects.brush, nullptr);
          EXPECT_EQ(objects.brush->U32(16), static_cast<std::uint32_t>(clGreen));
        }
        ++checked;
        break;
      case EMR_ELLIPSE:
        EXPECT_EQ(r.I32(8), 60);
        EXPECT_EQ(r.I32(20), 30);
        ASSERT_NE(objects.brush, nullptr);
        EXPECT_EQ(objects.brush->U32(12), 2u);  // hatched
        EXPECT_EQ(objects.brush->U32(20), 4u);  // cross
        EXPECT_EQ(objects.brush->U32(16), static_cast<std::uint32_t>(clBlue));
        ++checked;
        break;
      case EMR_SETPIXELV:
        EXPECT_EQ(r.I32(8), 7);
        EXPECT_EQ(r.I32(12), 8);
        EXPECT_EQ(r.U32(16), static_cast<std::uint32_t>(clRed));
        ++checked;
        break;
      case EMR_POLYGON:
        // Coordinates beyond 16 bits take the 32-bit form.
        ASSERT_EQ(r.U32(24), 3u);
        EXPECT_EQ(r.I32(36), 70000);
        ++checked;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(objects.fault, "");
  EXPECT_EQ(checked, 6);
  EXPECT_TRUE(OfType(records, EMR_POLYGON16).empty());
}

TEST(Metafile, TextKeepsItsFontAlignmentAndLetters) {
  const auto records = Record(200, 100, [](TCanvas& c) {
    c.Font().SetName("Arial");
    c.Font().SetHeight(-13);
    c.Font().SetStyle(fsBold);
    c.Font().SetColor(clMaroon);
    c.SetBkMode(bkTransparent);
    c.SetTextAlign(taRight | taBottom);
    c.TextOut(150, 60, "x = 1");
    c.Font().SetName("Symbol");
    c.TextOut(20, 30, "2p");
    c.TextOut(20, 50, "Граница");
  });
  TObjects objects;
  std::vector<std::string> texts;
  for (const TEmfRecord& r : records) {
    objects.Step(r);
    if (r.Type != EMR_EXTTEXTOUTW) continue;
    texts.push_back(EmfTextOf(r));
    ASSERT_NE(objects.font, nullptr);
    const TEmfRecord& font = *objects.font;
    EXPECT_EQ(font.I32(12), -13);
    EXPECT_EQ(font.I32(28), 700);  // bold
    std::string face;
    for (std::size_t i = 0; i < 32 && font.U16(40 + 2 * i) != 0; ++i)
      face += static_cast<char>(font.U16(40 + 2 * i));
    // The symbol font's letters are written as Greek letters in the installed font that has them.
    EXPECT_EQ(face, texts.size() == 1 ? "Arial" : SubstituteFontName("Symbol")) << texts.back();
    // The advances are as many as the characters and add up to the text's width.
    const std::uint32_t count = r.U32(44);
    std::int64_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) sum += r.I32(r.U32(72) + 4 * std::size_t{i});
    EXPECT_GT(sum, 0);
    if (texts.size() == 1) {
      EXPECT_EQ(r.I32(36), 150);
      EXPECT_EQ(r.I32(40), 60);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"x = 1", "2\u03C0", "Граница"}));
  const auto align = OfType(records, EMR_SETTEXTALIGN);
  ASSERT_EQ(align.size(), 1u);
  EXPECT_EQ(align[0]->U32(8), 2u | 8u);  // right, bottom
  const auto colour = OfType(records, EMR_SETTEXTCOLOR);
  ASSERT_EQ(colour.size(), 1u);
  EXPECT_EQ(colour[0]->U32(8), static_cast<std::uint32_t>(clMaroon));
  const auto mode = OfType(records, EMR_SETBKMODE);
  ASSERT_FALSE(mode.empty());
  EXPECT_EQ(mode.back()->U32(8), 1u);  // transparent
  EXPECT_EQ(objects.fault, "");
}

TEST(Metafile, ToolsAreMadeOnlyWhenTheyChangeAndClipsAreReplaced) {
  const auto records = Record(100, 100, [](TCanvas& c) {
    for (int i = 0; i < 5; ++i) c.Rectangle(i, i, 50, 50);
    c.IntersectClipRect(Rect(10, 10, 40, 40));
    c.Rectangle(0, 0, 60, 60);
    c.SetClipRegion(std::nullopt);
    c.Rectangle(0, 0, 60, 60);
    for (int i = 0; i < 20; ++i) {
      c.Pen().SetColor(RGBColor(i, 0, 0));
      c.MoveTo(0, i);
      c.LineTo(10, i);
    }
  });
  // One brush, and one pen per colour.
  EXPECT_EQ(OfType(records, EMR_CREATEBRUSHINDIRECT).size(), 1u);
  EXPECT_EQ(OfType(records, EMR_CREATEPEN).size(), 20u);
  // Freed pens make room: no more than a few indexes are ever in use.
  EXPECT_LE(records.front().U16(56), 5);
  const auto clips = OfType(records, EMR_INTERSECTCLIPRECT);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->I32(8), 10);
  EXPECT_EQ(clips[0]->I32(16), 40);
  // The clip is reset before it is set and once more when it is removed.
  EXPECT_EQ(OfType(records, EMR_EXTSELECTCLIPRGN).size(), 3u);
  TObjects objects;
  for (const TEmfRecord& r : records) objects.Step(r);
  EXPECT_EQ(objects.fault, "");
}

TEST(Metafile, ItsRasterPictureShowsTheSameDrawing) {
  TMetafile metafile;
  metafile.SetSize(40, 30);
  {
    TMetafileCanvas canvas(metafile);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(5, 5, 15, 10));
  }
  TBitmap& preview = metafile.Preview();
  EXPECT_EQ(preview.Width(), 40);
  EXPECT_EQ(preview.Canvas().Pixels(5, 5), clRed);
  EXPECT_EQ(preview.Canvas().Pixels(14, 9), clRed);
  EXPECT_EQ(preview.Canvas().Pixels(15, 9), clWhite);
  // A new recording starts from a white picture.
  { TMetafileCanvas canvas(metafile); }
  EXPECT_EQ(metafile.Preview().Canvas().Pixels(5, 5), clWhite);
}

TEST(Metafile, FilesAreWrittenWholeOrNotAtAll) {
  const std::string folder = curvella::test::ConfigDir();
  TMetafile metafile;
  metafile.SetSize(10, 10);
  // Nothing recorded: still a valid picture.
  metafile.SaveToFile(folder + "/empty.emf");
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(folder + "/empty.emf", bytes));
  std::vector<TEmfRecord> records;
  ASSERT_TRUE(ReadEmfRecords(bytes, records));
  for (const TEmfRecord& r : records)
    EXPECT_TRUE(r.Type == EMR_HEADER || r.Type == EMR_EOF || r.Type == EMR_SETPOLYFILLMODE) << r.Type;
  EXPECT_THROW(metafile.SaveToFile(folder + "/no such folder/x.emf"), EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(folder + "/no such folder"));
}

TEST(Metafile, TheReaderRefusesDamagedFiles) {
  TMetafile metafile;
  Record(
      20, 20, [](TCanvas& c) { c.Rectangle(1, 1, 5, 5); }, &metafile);
  const std::string good = metafile.Bytes();
  auto patched = [&](std::size_t offset, std::uint32_t value) {
    std::string s = good;
    for (int i = 0; i < 4; ++i)
      s[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return s;
  };
  const std::uint32_t headerSize =
      static_cast<unsigned char>(good[4]) | (static_cast<unsigned char>(good[5]) << 8);
  const auto size = static_cast<std::uint32_t>(good.size());
  std::vector<TEmfRecord> records;
  ASSERT_TRUE(ReadEmfRecords(good, records));
  const auto count = static_cast<std::uint32_t>(records.size());
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 4)},
      {"more after the end record", good + std::string(4, '\0')},
      {"no header first", patched(0, EMR_RECTANGLE)},
      {"signature", patched(40, 0x20202020)},
      {"byte count", patched(48, size + 4)},
      {"record count", patched(52, count + 1)},
      {"record size not whole units", patched(headerSize + 4, 10)},
      {"record size below its own fields", patched(headerSize + 4, 4)},
      {"record running past the end", patched(headerSize + 4, 0x7FFFFFF0)},
      {"no end record", patched(size - 20, EMR_RECTANGLE)},
  };
  for (const auto& c : cases) {
    std::vector<TEmfRecord> read = {TEmfRecord{99, "kept"}};
    EXPECT_FALSE(ReadEmfRecords(c.bytes, read)) << c.name;
    ASSERT_EQ(read.size(), 1u) << c.name;
    EXPECT_EQ(read[0].Type, 99u) << c.name;
  }
  std::vector<TEmfRecord> few;
  EXPECT_FALSE(ReadEmfRecords(good, few, 2));
}

}  // namespace
