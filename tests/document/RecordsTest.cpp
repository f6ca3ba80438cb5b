// Graph, label and document-settings records: layouts, defaults, comparisons, validation and the
// default settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "document/Records.h"
#include "document/ShellServices.h"
#include "platform/Paths.h"
#include "tests/common/FifoSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/document/HandMadeRecords.h"

namespace records_test {

using curvella::test::ByteImage;
using curvella::test::HandMadeDefaultsFile;

std::string ConfigFile() {
  return platform::JoinPath(platform::UserConfigDir(), DefaultDocPropsFileName);
}

// Writes through platform::WriteFileAtomically. The ASSERT_TRUE stops only this helper, so a
// failed write shows up as a test failure before any loading is checked.
void WriteConfigFile(const std::string& contents) {
  ASSERT_TRUE(platform::WriteFileAtomically(ConfigFile(), contents));
}

// Removing the user defaults file before and after each test means every test starts with no such
// file and leaves none behind. The path test relies on this to see the program-folder fallback.
class DefaultsFileTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove(ConfigFile()); }
  void TearDown() override { std::filesystem::remove(ConfigFile()); }
};

// Checks all four stored font fields. The arguments come in the order colour, size, name, style.
void ExpectFont(const TFontRecord& font, TColor color, std::int32_t size, const std::string& name,
                Byte style) {
  EXPECT_EQ(font.Color, color);
  EXPECT_EQ(font.Size, size);
  EXPECT_EQ(font.Name.Text(), name);
  EXPECT_EQ(font.Style, style);
}

// The field values that HandMadeDefaultsFile encodes. The direct ReadDocProps path and the
// LoadDefaultDocProps path both check against this list, so both must yield the same fields from
// the same bytes.
void ExpectHandMadeFields(const TDocPropsRecord& r) {
  EXPECT_EQ(r.TopTitle.Text.Text(), "Top");
  ExpectFont(r.TopTitle.Font, 0x112233, 14, "Arial", 1);
  EXPECT_EQ(r.TopTitle.Shown, 1);
  EXPECT_EQ(r.BottomTitle.Text.Text(), "Bottom");
  ExpectFont(r.BottomTitle.Font, 0x000102, 9, "Courier", 2);
  EXPECT_EQ(r.BottomTitle.Shown, 0);
  EXPECT_EQ(r.LeftTitle.Text.Text(), "Left");
  ExpectFont(r.LeftTitle.Font, 0x0000FF, 10, "Georgia", 4);
  EXPECT_EQ(r.LeftTitle.Shown, 1);
  EXPECT_EQ(r.RightTitle.Text.Text(), "Right");
  ExpectFont(r.RightTitle.Font, 0x00FF00, 11, "Impact", 8);
  EXPECT_EQ(r.BoxedAxes, 1);
  EXPECT_EQ(r.EqualScale, 1);
  EXPECT_EQ(r.MinX, -3.5L);
  EXPECT_EQ(r.MinY, -2.25L);
  EXPECT_EQ(r.MaxX, 7.75L);
  EXPECT_EQ(r.MaxY, 4.5L);
  EXPECT_EQ(r.CoeffX, 2.0L);
  EXPECT_EQ(r.CoeffY, 0.5L);
  EXPECT_EQ(r.LogBaseX, 2.0L);
  EXPECT_EQ(r.LogBaseY, 3.0L);
  EXPECT_EQ(r.StepsNum, 1234);
  EXPECT_EQ(r.MaxGap, 345);
  EXPECT_EQ(r.ReservedFlag, 7);
  EXPECT_EQ(r.PointsAlign, 0);
  EXPECT_EQ(r.LogX, 1);
  EXPECT_EQ(r.LogY, 1);
  EXPECT_EQ(r.VertLinesShown, 1);
  EXPECT_EQ(r.HorLinesShown, 1);
  EXPECT_EQ(r.HorLinesStep, 0.5L);
  EXPECT_EQ(r.VertLinesStep, 2.5L);
  EXPECT_EQ(r.HorLinesColor, 0x0000FF);
  EXPECT_EQ(r.VertLinesColor, 0x00FF00);
  EXPECT_EQ(r.BackgroundColor, 0xFFFF00);
  EXPECT_EQ(r.HorLinesStyle, 2);
  EXPECT_EQ(r.VertLinesStyle, 3);
  EXPECT_EQ(r.HorLinesWidth, 2);
  EXPECT_EQ(r.VertLinesWidth, 3);
  EXPECT_EQ(r.CirclesShown, 1);
  EXPECT_EQ(r.RadiusStep, 1.5L);
  EXPECT_EQ(r.CirclesColor, 0x808080);
  EXPECT_EQ(r.CirclesWidth, 4);
  EXPECT_EQ(r.RaysShown, 1);
  EXPECT_EQ(r.AngleStep, 0.125L);
  EXPECT_EQ(r.RaysColor, 0x404040);
  EXPECT_EQ(r.RaysWidth, 5);

  // Axis block: each axis has its own flags, colour, name, name font and width.
  EXPECT_EQ(r.AxisXShown, 0);
  EXPECT_EQ(r.AxisXDirection, 0);
  EXPECT_EQ(r.AxisXNameShown, 0);
  EXPECT_EQ(r.AxisXStyle, 1);
  EXPECT_EQ(r.AxisXNoArrow, 1);
  EXPECT_EQ(r.AxisXColor, 0x0000AA);
  EXPECT_EQ(r.AxisXName.Text(), "Time");
  EXPECT_EQ(r.AxisXNameColAsAxis, 0);
  ExpectFont(r.AxisXNameFont, 0x123456, 10, "Tahoma", 4);
  EXPECT_EQ(r.AxisXWidth, 2);
  EXPECT_EQ(r.AxisYShown, 1);
  EXPECT_EQ(r.AxisYDirection, 0);
  EXPECT_EQ(r.AxisYNameShown, 1);
  EXPECT_EQ(r.AxisYStyle, 2);
  EXPECT_EQ(r.AxisYNoArrow, 0);
  EXPECT_EQ(r.AxisYColor, 0x00AA00);
  EXPECT_EQ(r.AxisYName.Text(), "Speed");
  EXPECT_EQ(r.AxisYNameColAsAxis, 1);
  ExpectFont(r.AxisYNameFont, 0x654321, 11, "Verdana", 8);
  EXPECT_EQ(r.AxisYWidth, 3);

  // Tick marks per axis: flags, step, colour and length.
  EXPECT_EQ(r.TicksXShown, 0);
  EXPECT_EQ(r.TicksXColAsAxis, 0);
  EXPECT_EQ(r.TickStepX, 0.2L);
  EXPECT_EQ(r.TickColorX, 0x0A0B0C);
  EXPECT_EQ(r.TickLengthX, 5);
  EXPECT_EQ(r.TicksYShown, 1);
  EXPECT_EQ(r.TicksYColAsAxis, 0);
  EXPECT_EQ(r.TickStepY, 0.4L);
  EXPECT_EQ(r.TickColorY, 0x0C0B0A);
  EXPECT_EQ(r.TickLengthY, 6);

  // Axis numbering: flags, step, the text added to the numbers, and its font.
  EXPECT_EQ(r.NumsXShown, 0);
  EXPECT_EQ(r.NumsXColAsAxis, 0);
  EXPECT_EQ(r.NumsXBelow, 0);
  EXPECT_EQ(r.NumStepX, 2.0L);
  EXPECT_EQ(r.AddNameX.Text(), "cm");
  ExpectFont(r.NumsXFont, 0x010203, 7, "Symbol", 3);
  EXPECT_EQ(r.NumsYShown, 1);
  EXPECT_EQ(r.NumsYColAsAxis, 0);
  EXPECT_EQ(r.NumsYLeft, 0);
  EXPECT_EQ(r.NumStepY, 5.0L);
  EXPECT_EQ(r.AddNameY.Text(), "kg");
  ExpectFont(r.NumsYFont, 0x030201, 13, "Garamond", 0);

  EXPECT_EQ(r.LegendShown, 1);
  EXPECT_EQ(r.LegendSamples, 0);
  EXPECT_EQ(r.LegendColorAsGraphs, 1);
  EXPECT_EQ(r.LegendPosition, 2);
  ExpectFont(r.LegendFont, 0x0F0F0F, 15, "Candara", 1);

  // The per-kind defaults copied into new graphs, then the style a new graph starts with.
  EXPECT_EQ(r.NewGraphKind, 5);
  const TFunctionSettings& xy = r.XFromYDefaults;
  EXPECT_EQ(xy.UseDocDefaults, 0);
  EXPECT_EQ(xy.WholeView, 0);
  EXPECT_EQ(xy.From, -1.5L);
  EXPECT_EQ(xy.To, 2.5L);
  EXPECT_EQ(xy.StepsNum, 100);
  EXPECT_EQ(xy.MaxGap, 50);
  const TFunctionSettings& yx = r.YFromXDefaults;
  EXPECT_EQ(yx.UseDocDefaults, 1);
  EXPECT_EQ(yx.WholeView, 0);
  EXPECT_EQ(yx.From, -7.0L);
  EXPECT_EQ(yx.To, 8.0L);
  EXPECT_EQ(yx.StepsNum, 200);
  EXPECT_EQ(yx.MaxGap, 60);
  EXPECT_EQ(r.PolarDefaults.UseDocDefaults, 0);
  EXPECT_EQ(r.PolarDefaults.From, -0.5L);
  EXPECT_EQ(r.PolarDefaults.To, 1.5L);
  EXPECT_EQ(r.PolarDefaults.StepsNum, 300);
  EXPECT_EQ(r.PolarDefaults.MaxGap, 70);
  EXPECT_EQ(r.ParamDefaults.UseDocDefaults, 1);
  EXPECT_EQ(r.ParamDefaults.From, -2.0L);
  EXPECT_EQ(r.ParamDefaults.To, 3.0L);
  EXPECT_EQ(r.ParamDefaults.StepsNum, 400);
  EXPECT_EQ(r.ParamDefaults.MaxGap, 80);
  EXPECT_EQ(r.TableOptionsDefault, 21);
  const TEquationSettings& eq = r.EquationDefaults;
  EXPECT_EQ(eq.WholeView, 0);
  EXPECT_EQ(eq.XFrom, -1.0L);
  EXPECT_EQ(eq.XTo, 1.0L);
  EXPECT_EQ(eq.YFrom, -2.0L);
  EXPECT_EQ(eq.YTo, 2.0L);
  EXPECT_EQ(eq.Columns, 20);
  EXPECT_EQ(eq.Rows, 30);
  EXPECT_EQ(eq.MaxGap, 90);
  const TDifFieldSettings& df = r.DifFieldDefaults;
  EXPECT_EQ(df.WholeView, 0);
  EXPECT_EQ(df.XFrom, -3.0L);
  EXPECT_EQ(df.XTo, 3.0L);
  EXPECT_EQ(df.YFrom, -4.0L);
  EXPECT_EQ(df.YTo, 4.0L);
  EXPECT_EQ(df.Columns, 10);
  EXPECT_EQ(df.Rows, 12);
  EXPECT_EQ(df.SegmentLength, 30);
  const TGraphStyle& s = r.NewGraphStyle;
  EXPECT_EQ(s.LinesVisible, 0);
  EXPECT_EQ(s.Visible, 1);
  EXPECT_EQ(s.PointsVisible, 1);
  EXPECT_EQ(s.Color, 0x0000FF);
  EXPECT_EQ(s.PointStyle, 5);
  EXPECT_EQ(s.LineWidth, 3);
  EXPECT_EQ(s.LineStyle, 2);
  EXPECT_EQ(s.PointWidth, 9);
  EXPECT_EQ(s.BrushStyle, 4);
}

// Applies the defaults to a zero-initialised record. The bytes behind each short text's length are
// therefore zero, so two calls give records that SameDocProps finds equal.
TDocPropsRecord Defaults() {
  TDocPropsRecord record{};
  SetDefaultDocProps(record);
  return record;
}

// What SetDefaultDocProps makes of a record: the bytes behind its short texts stay.
TDocPropsRecord DefaultsOver(TDocPropsRecord record) {
  // The record arrives by value, so the caller's record is untouched. Callers use this as the
  // expected result when loading finds no usable file. Loading applies the defaults over
  // CurrentDocProps, so any leftover text bytes in the global stay.
  SetDefaultDocProps(record);
  return record;
}

// The false argument leaves out the version prefix, which gives 2963 bytes. The versioned form is
// 4 bytes longer.
std::string DocPropsBytes(const TDocPropsRecord& record) {
  TBinaryWriter writer;
  WriteDocProps(record, writer, false);
  return writer.Take();
}

// ---- Layouts ----

template <class T>
std::string BlockBytes(const T& block) {
  // Serialises one fixed-size block through WriteBlock, so a test can compare layouts byte for
  // byte.
  TBinaryWriter writer;
  WriteBlock(writer, block);
  return writer.Take();
}

// The blocks are packed with no padding, and extended numbers take 10 bytes each. The versioned
// settings file is 2967 = 4 + 2963 bytes and starts with the version 200 as a little-endian 32-bit
// value.
TEST(RecordLayouts, BlocksHaveTheirFileSizes) {
  EXPECT_EQ(BlockBytes(TFontRecord{}).size(), 42u);
  EXPECT_EQ(BlockBytes(TGraphStyle{}).size(), 24u);
  EXPECT_EQ(BlockBytes(TFunctionSettings{}).size(), 30u);
  EXPECT_EQ(BlockBytes(TCurveSettings{}).size(), 29u);
  EXPECT_EQ(BlockBytes(TEquationSettings{}).size(), 53u);
  EXPECT_EQ(BlockBytes(TDifFieldSettings{}).size(), 53u);
  EXPECT_EQ(BlockBytes(TTablePoint{}).size(), 20u);
  TBinaryWriter label;
  WriteAnnotationTail(label, TAnnotationRecord{});
  EXPECT_EQ(label.Size(), 67u);
  EXPECT_EQ(DocPropsBytes(TDocPropsRecord{}).size(), 2963u);
  TBinaryWriter versioned;
  WriteDocProps(TDocPropsRecord{}, versioned, true);
  EXPECT_EQ(versioned.Data().substr(0, 4), std::string("\xC8\0\0\0", 4));
  EXPECT_EQ(versioned.Size(), 2967u);
}

TEST(RecordLayouts, StyleBytesAreInTheirPlaces) {
  // The aggregate lists three single bytes, the colour, one more byte, then four 32-bit values. In
  // the file the colour sits unaligned at offset 3, and the 24 bytes break down as 3 + 4 + 1 + 4 ×
  // 4.
  TGraphStyle style{1, 0, 2, 0x00332211, 6, 0x04030201, 3, 0x0B, 5};
  ByteImage expected(24);
  expected.Byte1(0, 1);
  expected.Byte1(1, 0);
  expected.Byte1(2, 2);
  expected.Int32(3, 0x00332211);
  expected.Byte1(7, 6);
  expected.Int32(8, 0x04030201);
  expected.Int32(12, 3);
  expected.Int32(16, 0x0B);
  expected.Int32(20, 5);
  EXPECT_EQ(BlockBytes(style), expected.Data());
}

TEST(RecordLayouts, LabelBytesAreInTheirPlaces) {
  TAnnotationRecord label;
  label.Text = "not in the tail";
  label.Font = MakeFontRecord("Arial", 12, 0x00102030, fsBold | fsUnderline);
  label.BackgroundColor = 0x00FFEEDD;
  label.Transparent = 1;
  label.X = 0.25L;
  label.Y = -1.5L;
  // The font takes 42 bytes at 4..45, the background colour 46..49, the transparency byte 50, and
  // X and Y 10 bytes each at 51 and 61. Dropping the text slot leaves a 67-byte tail.
  ByteImage expected(71);  // record offsets; the text slot 0..3 is not part of the tail
  expected.Font(4, 0x00102030, 12, "Arial", 5);
  expected.Int32(46, 0x00FFEEDD);
  expected.Byte1(50, 1);
  expected.Ext(51, 0.25L);
  expected.Ext(61, -1.5L);
  TBinaryWriter writer;
  WriteAnnotationTail(writer, label);
  EXPECT_EQ(writer.Data(), expected.Data().substr(4));

  // The tail carries no text, so reading it must leave the text already in the record as it was.
  TAnnotationRecord back;
  back.Text = "kept";
  TBinaryReader reader(writer.Data());
  ASSERT_TRUE(ReadAnnotationTail(reader, back));
  EXPECT_EQ(back.Text, "kept");
  EXPECT_EQ(back.Font, label.Font);
  EXPECT_EQ(back.BackgroundColor, label.BackgroundColor);
  EXPECT_EQ(back.Transparent, 1);
  EXPECT_EQ(back.X, 0.25L);
  EXPECT_EQ(back.Y, -1.5L);
}

TEST(RecordLayouts, SettingsBlocksAreInTheirPlaces) {
  // Layout: two flag bytes, From and To as 10-byte extended numbers, then two 32-bit counts, 2 +
  // 20 + 8 = 30 bytes.
  ByteImage function(30);
  function.Byte1(0, 1);
  function.Byte1(1, 0);
  function.Ext(2, -1.5L);
  function.Ext(12, 2.5L);
  function.Int32(22, 100);
  function.Int32(26, 50);
  EXPECT_EQ(BlockBytes(TFunctionSettings{1, 0, -1.5L, 2.5L, 100, 50}), function.Data());

  // The curve block has one flag byte instead of two, 1 + 20 + 8 = 29 bytes.
  ByteImage curve(29);
  curve.Byte1(0, 1);
  curve.Ext(1, -0.5L);
  curve.Ext(11, 1.5L);
  curve.Int32(21, 300);
  curve.Int32(25, 70);
  EXPECT_EQ(BlockBytes(TCurveSettings{1, -0.5L, 1.5L, 300, 70}), curve.Data());

  // Equation and field settings share one 53-byte layout: a flag, four bounds and three 32-bit
  // values, 1 + 40 + 12.
  ByteImage region(53);
  region.Byte1(0, 1);
  region.Ext(1, -1.0L);
  region.Ext(11, 1.0L);
  region.Ext(21, -2.0L);
  region.Ext(31, 2.0L);
  region.Int32(41, 20);
  region.Int32(45, 30);
  region.Int32(49, 90);
  EXPECT_EQ(BlockBytes(TEquationSettings{1, -1.0L, 1.0L, -2.0L, 2.0L, 20, 30, 90}), region.Data());
  EXPECT_EQ(BlockBytes(TDifFieldSettings{1, -1.0L, 1.0L, -2.0L, 2.0L, 20, 30, 90}), region.Data());
}

// Reads are all or nothing. With only 29 of the 30 bytes the reader reports failure and the block
// keeps every original byte. Likewise 66 of the 67 label bytes leave X and the font untouched.
TEST(RecordLayouts, ABlockCutShortIsNotRead) {
  const TFunctionSettings original{1, 1, -10, 10, 500, 200};
  const std::string bytes = BlockBytes(TFunctionSettings{0, 0, 1, 2, 3, 4});
  TFunctionSettings block = original;
  TBinaryReader reader(std::string_view(bytes).substr(0, 29));
  EXPECT_FALSE(ReadBlock(reader, block));
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(BlockBytes(block), BlockBytes(original));

  TAnnotationRecord label;
  label.X = 0.5L;
  const std::string shortData(66, '\x01');
  TBinaryReader shortLabel(shortData);
  EXPECT_FALSE(ReadAnnotationTail(shortLabel, label));
  EXPECT_EQ(label.X, 0.5L);
  EXPECT_EQ(label.Font.Size, 0);
}

TEST(RecordLayouts, SettingsOfDistinctBytesSurviveAWholeRoundTrip) {
  // The fixed seed keeps the input the same on every run. The random bytes give NaNs, odd colours
  // and out-of-range counts. Reading does not validate, so every byte must be written back
  // unchanged, and with argument 0 the reader must consume exactly the 2963 unversioned bytes.
  std::mt19937 random(7);
  std::string bytes(2963, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  TDocPropsRecord record = Defaults();
  TBinaryReader reader(bytes);
  ASSERT_TRUE(ReadDocProps(record, reader, 0));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(DocPropsBytes(record), bytes);

  TDocPropsRecord copy = record;  // records are copied whole by value
  EXPECT_TRUE(SameDocProps(copy, record));
  EXPECT_EQ(DocPropsBytes(copy), bytes);
}

TEST(RecordLayouts, TheHandMadeRecordReadsIntoItsFields) {
  // The hand-made file starts with the 4-byte version. Here it is read with argument -1 and
  // written back with the version, and the output must equal the file.
  const ByteImage file = HandMadeDefaultsFile();
  TDocPropsRecord record{};
  TBinaryReader reader(file.Data());
  ASSERT_TRUE(ReadDocProps(record, reader, -1));
  ExpectHandMadeFields(record);
  TBinaryWriter writer;
  WriteDocProps(record, writer, true);
  EXPECT_EQ(writer.Data(), file.Data());
}

// The table holds 2000 points of 20 bytes each, so its options follow at 170 + 2000 × 20 = 40170.
TEST(RecordLayouts, GraphRecordOffsets) {
  namespace L = GraphRecordLayout;
  EXPECT_EQ(L::YFromX, 66u);
  EXPECT_EQ(L::TablePoints, 170u);
  EXPECT_EQ(L::TableOptions, 40170u);
  EXPECT_EQ(L::DifField, 40235u);
  EXPECT_EQ(L::Size, 40296u);
}

// ---- Defaults ----

TEST(DocPropsDefaults, ANewDocumentShowsTheBuiltInView) {
  // Spot checks of the built-in view. The texts behind the zero lengths are covered by the next
  // test.
  const TDocPropsRecord r = Defaults();
  EXPECT_EQ(r.MinX, -10);
  EXPECT_EQ(r.MaxX, 10);
  EXPECT_EQ(r.MinY, -10);
  EXPECT_EQ(r.MaxY, 10);
  EXPECT_EQ(r.BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(r.AxisXShown, 1);
  EXPECT_EQ(r.AxisYShown, 1);
  EXPECT_EQ(r.TicksXShown, 1);
  EXPECT_EQ(r.NumsYShown, 1);
  EXPECT_EQ(r.AxisXName.Text(), "X");
  EXPECT_EQ(r.AxisYName.Text(), "Y");
  EXPECT_EQ(r.AngleStep, 0.25L);
  EXPECT_EQ(r.StepsNum, 500);
  EXPECT_EQ(r.MaxGap, 200);
  EXPECT_EQ(r.ReservedFlag, 1);
  EXPECT_EQ(r.TickLengthX, 2);
  EXPECT_EQ(r.CirclesColor, 0xC0C0C0);
  EXPECT_EQ(r.LegendPosition, 1);
  ExpectFont(r.TopTitle.Font, 0, 12, "Times New Roman", 0);
  EXPECT_EQ(r.TopTitle.Text.Length(), 0u);
  ExpectFont(r.LegendFont, 0, 8, "MS Sans Serif", 0);
  EXPECT_EQ(r.PolarDefaults.From, -1);
  EXPECT_EQ(r.PolarDefaults.To, 1);
  EXPECT_EQ(r.TableOptionsDefault, 8);
  EXPECT_EQ(r.EquationDefaults.Columns, 50);
  EXPECT_EQ(r.DifFieldDefaults.Columns, 15);
  EXPECT_EQ(r.DifFieldDefaults.SegmentLength, 25);
  // The default style is compared as bytes through BlockBytes. DefaultGraphStyle must give the
  // same bytes.
  EXPECT_EQ(BlockBytes(r.NewGraphStyle), BlockBytes(TGraphStyle{1, 1, 0, 0x008000, 3, 1, 0, 7, 1}));
  EXPECT_EQ(BlockBytes(DefaultGraphStyle()), BlockBytes(r.NewGraphStyle));
}

// Bytes[0] holds the length. "Hello" becomes length 0 but keeps 'H' at byte 1. "Time" is
// overwritten by "X" in byte 1 only, so 'i' stays at byte 2.
TEST(DocPropsDefaults, TheBytesBehindAShortTextAreKept) {
  TDocPropsRecord r{};
  r.TopTitle.Text.SetText("Hello");
  r.AxisXName.SetText("Time");
  SetDefaultDocProps(r);
  EXPECT_EQ(r.TopTitle.Text.Bytes[0], 0);
  EXPECT_EQ(r.TopTitle.Text.Bytes[1], 'H');
  EXPECT_EQ(r.AxisXName.Text(), "X");
  EXPECT_EQ(r.AxisXName.Bytes[2], 'i');
  // The same visible settings, different stored bytes.
  EXPECT_FALSE(SameDocProps(r, Defaults()));
}

// Each change is the smallest of its kind. The changes include a byte behind a text's length, the
// last byte of a font name slot, the nearest long double to MinX, a sign flip, and one step in a
// sub-record.
TEST(DocPropsDefaults, SameDocPropsComparesEveryStoredByte) {
  const TDocPropsRecord base = Defaults();
  EXPECT_TRUE(SameDocProps(base, Defaults()));
  const std::vector<std::function<void(TDocPropsRecord&)>> changes = {
      [](TDocPropsRecord& r) { r.BottomTitle.Text.Bytes[200] = 'x'; },  // behind the length
      [](TDocPropsRecord& r) { r.LegendFont.Name.Bytes[32] = 'x'; },
      [](TDocPropsRecord& r) { r.ReservedFlag = 0; },
      [](TDocPropsRecord& r) { r.MinX = std::nextafter(r.MinX, 0.0L); },
      [](TDocPropsRecord& r) { r.AngleStep = -r.AngleStep; },
      [](TDocPropsRecord& r) { r.NewGraphStyle.BrushStyle = 2; },
      [](TDocPropsRecord& r) { r.DifFieldDefaults.SegmentLength = 26; },
  };
  // Each change is applied to a fresh copy of the same base, so a failure names exactly one field
  // through its index.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    TDocPropsRecord changed = base;
    changes[i](changed);
    EXPECT_FALSE(SameDocProps(changed, base));
  }
  TDocPropsRecord zeros{};
  zeros.MinX = -0.0L;
  // Both records are zero apart from the sign of MinX, so only the sign bit differs.
  EXPECT_FALSE(SameDocProps(zeros, TDocPropsRecord{}));  // -0 and +0 are different bytes
}

// ---- Validation ----

struct RepairCase {
  const char* name;
  std::function<void(TDocPropsRecord&)> change;
  std::function<bool(const TDocPropsRecord&)> expected;
};

// RepairDocProps returns whether it changed anything. The built-in settings must pass untouched
// and stay equal byte for byte.
TEST(DocPropsRepair, TheBuiltInSettingsNeedNoRepair) {
  TDocPropsRecord r = Defaults();
  EXPECT_FALSE(RepairDocProps(r));
  EXPECT_TRUE(SameDocProps(r, Defaults()));
}

TEST(DocPropsRepair, FieldsThatFailFallBackToTheirDefaults) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  using R = TDocPropsRecord;
  // A failing interval resets both its ends. MinX NaN, for example, gives -10 and 10 even though
  // MaxX was fine. A log axis whose bound is too large turns the log flag off and keeps the bound.
  // Colours with any high byte set fail, system colours included.
  const RepairCase cases[] = {
      {"MinX NaN", [&](R& r) { r.MinX = nan; }, [](const R& r) { return r.MinX == -10 && r.MaxX == 10; }},
      {"MaxX too large", [](R& r) { r.MaxX = 2E100L; }, [](const R& r) { return r.MaxX == 10; }},
      {"X out of order", [](R& r) { r.MinX = 5, r.MaxX = 5; },
       [](const R& r) { return r.MinX == -10 && r.MaxX == 10; }},
      {"Y out of order", [](R& r) { r.MinY = 3, r.MaxY = -3; },
       [](const R& r) { return r.MinY == -10 && r.MaxY == 10; }},
      {"MaxY infinite", [](R& r) { r.MaxY = EmptyCell; }, [](const R& r) { return r.MaxY == 10; }},
      {"CoeffX zero", [](R& r) { r.CoeffX = 0; }, [](const R& r) { return r.CoeffX == 1; }},
      {"CoeffY too large", [](R& r) { r.CoeffY = -2E50L; }, [](const R& r) { return r.CoeffY == 1; }},
      {"LogBaseX 1", [](R& r) { r.LogBaseX = 1; }, [](const R& r) { return r.LogBaseX == 10; }},
      {"LogBaseY 1001", [](R& r) { r.LogBaseY = 1001; }, [](const R& r) { return r.LogBaseY == 10; }},
      {"LogBaseY negative", [](R& r) { r.LogBaseY = -5; }, [](const R& r) { return r.LogBaseY == 10; }},
      {"log X bound too large", [](R& r) { r.LogX = 1, r.MaxX = 101; },
       [](const R& r) { return r.LogX == 0 && r.MaxX == 101; }},
      {"StepsNum 0", [](R& r) { r.StepsNum = 0; }, [](const R& r) { return r.StepsNum == 500; }},
      {"StepsNum 20001", [](R& r) { r.StepsNum = 20001; }, [](const R& r) { return r.StepsNum == 500; }},
      {"MaxGap negative", [](R& r) { r.MaxGap = -1; }, [](const R& r) { return r.MaxGap == 200; }},
      {"grid step negative", [](R& r) { r.HorLinesStep = -1; },
       [](const R& r) { return r.HorLinesStep == 1; }},
      {"grid step zero", [](R& r) { r.VertLinesStep = 0; }, [](const R& r) { return r.VertLinesStep == 1; }},
      {"radius step NaN", [&](R& r) { r.RadiusStep = nan; }, [](const R& r) { return r.RadiusStep == 1; }},
      {"angle step 2.5", [](R& r) { r.AngleStep = 2.5L; }, [](const R& r) { return r.AngleStep == 0.25L; }},
      {"angle step -0", [](R& r) { r.AngleStep = -0.0L; }, [](const R& r) { return r.AngleStep == 0.25L; }},
      {"tick step too large", [](R& r) { r.TickStepX = 1E101L; },
       [](const R& r) { return r.TickStepX == 1; }},
      {"tick step negative", [](R& r) { r.TickStepY = -0.5L; }, [](const R& r) { return r.TickStepY == 1; }},
      {"label step zero", [](R& r) { r.NumStepX = 0; }, [](const R& r) { return r.NumStepX == 1; }},
      {"label step infinite", [](R& r) { r.NumStepY = EmptyCell; },
       [](const R& r) { return r.NumStepY == 1; }},
      {"system colour", [](R& r) { r.BackgroundColor = static_cast<TColor>(0x80000005u); },
       [](const R& r) { return r.BackgroundColor == 0xFFFFFF; }},
      {"colour with a high byte", [](R& r) { r.CirclesColor = 0x01000000; },
       [](const R& r) { return r.CirclesColor == 0xC0C0C0; }},
      {"grid line style 4", [](R& r) { r.HorLinesStyle = 4; },
       [](const R& r) { return r.HorLinesStyle == 0; }},
      {"axis style 200", [](R& r) { r.AxisYStyle = 200; }, [](const R& r) { return r.AxisYStyle == 0; }},
      {"grid width 0", [](R& r) { r.VertLinesWidth = 0; }, [](const R& r) { return r.VertLinesWidth == 1; }},
      {"axis width huge", [](R& r) { r.AxisXWidth = 0x7FFFFFFF; },
       [](const R& r) { return r.AxisXWidth == 1; }},
      {"rays width 6", [](R& r) { r.RaysWidth = 6; }, [](const R& r) { return r.RaysWidth == 1; }},
      {"tick length 11", [](R& r) { r.TickLengthX = 11; }, [](const R& r) { return r.TickLengthX == 2; }},
      {"tick length 0", [](R& r) { r.TickLengthY = 0; }, [](const R& r) { return r.TickLengthY == 2; }},
      {"legend position 3", [](R& r) { r.LegendPosition = 3; },
       [](const R& r) { return r.LegendPosition == 1; }},
      {"graph kind 7", [](R& r) { r.NewGraphKind = 7; }, [](const R& r) { return r.NewGraphKind == 0; }},
      {"graph kind negative", [](R& r) { r.NewGraphKind = -1; },
       [](const R& r) { return r.NewGraphKind == 0; }},
      {"font size 0", [](R& r) { r.NumsXFont.Size = 0; }, [](const R& r) { return r.NumsXFont.Size == 8; }},
      {"font size huge", [](R& r) { r.TopTitle.Font.Size = 100000; },
       [](const R& r) { return r.TopTitle.Font.Size == 12; }},
      {"font colour", [](R& r) { r.LegendFont.Color = -1; },
       [](const R& r) { return r.LegendFont.Color == 0; }},
      {"font name too long", [](R& r) { r.AxisYNameFont.Name.Bytes[0] = 33; },
       [](const R& r) { return r.AxisYNameFont.Name.Text() == "MS Sans Serif"; }},
      {"function bounds reversed", [](R& r) { r.YFromXDefaults.From = 3, r.YFromXDefaults.To = 1; },
       [](const R& r) { return r.YFromXDefaults.From == -10 && r.YFromXDefaults.To == 10; }},
      {"function steps 0", [](R& r) { r.XFromYDefaults.StepsNum = 0; },
       [](const R& r) { return r.XFromYDefaults.StepsNum == 500; }},
      {"polar bounds NaN", [&](R& r) { r.PolarDefaults.To = nan; },
       [](const R& r) { return r.PolarDefaults.From == -1 && r.PolarDefaults.To == 1; }},
      {"parametric gap 0", [](R& r) { r.ParamDefaults.MaxGap = 0; },
       [](const R& r) { return r.ParamDefaults.MaxGap == 200; }},
      {"table order 3", [](R& r) { r.TableOptionsDefault = 3; },
       [](const R& r) { return r.TableOptionsDefault == 8; }},
      {"table samples 3", [](R& r) { r.TableOptionsDefault = 3 << 3; },
       [](const R& r) { return r.TableOptionsDefault == 8; }},
      {"equation columns 9", [](R& r) { r.EquationDefaults.Columns = 9; },
       [](const R& r) { return r.EquationDefaults.Columns == 50; }},
      {"equation rows 201", [](R& r) { r.EquationDefaults.Rows = 201; },
       [](const R& r) { return r.EquationDefaults.Rows == 50; }},
      {"equation y reversed", [](R& r) { r.EquationDefaults.YTo = -20; },
       [](const R& r) { return r.EquationDefaults.YFrom == -10 && r.EquationDefaults.YTo == 10; }},
      {"field rows 1", [](R& r) { r.DifFieldDefaults.Rows = 1; },
       [](const R& r) { return r.DifFieldDefaults.Rows == 15; }},
      {"field segment 101", [](R& r) { r.DifFieldDefaults.SegmentLength = 101; },
       [](const R& r) { return r.DifFieldDefaults.SegmentLength == 25; }},
      {"style width 6", [](R& r) { r.NewGraphStyle.LineWidth = 6; },
       [](const R& r) { return r.NewGraphStyle.LineWidth == 1; }},
      {"style point size 12", [](R& r) { r.NewGraphStyle.PointWidth = 12; },
       [](const R& r) { return r.NewGraphStyle.PointWidth == 7; }},
      {"style marker 8", [](R& r) { r.NewGraphStyle.PointStyle = 8; },
       [](const R& r) { return r.NewGraphStyle.PointStyle == 3; }},
      {"style brush 7", [](R& r) { r.NewGraphStyle.BrushStyle = 7; },
       [](const R& r) { return r.NewGraphStyle.BrushStyle == 1; }},
      {"style line style -1", [](R& r) { r.NewGraphStyle.LineStyle = -1; },
       [](const R& r) { return r.NewGraphStyle.LineStyle == 0; }},
  };
  // StepsNum 777 and the title "kept" mark fields that no case breaks, to show that repair touches
  // only the failing field. The StepsNum cases themselves reset StepsNum to 500, so rfind at 0 (a
  // prefix test) skips them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDocPropsRecord r = Defaults();
    r.TopTitle.Text.SetText("kept");
    r.StepsNum = 777;
    c.change(r);
    EXPECT_TRUE(RepairDocProps(r));
    EXPECT_TRUE(c.expected(r));
    if (std::string(c.name).rfind("StepsNum", 0) != 0) EXPECT_EQ(r.StepsNum, 777);  // others stay
    EXPECT_EQ(r.TopTitle.Text.Text(), "kept");
    // A second pass must report no change, so each repaired value is itself valid.
    EXPECT_FALSE(RepairDocProps(r));  // repaired settings are valid
  }
}

TEST(DocPropsRepair, ValuesAtTheLimitsAreKept) {
  using R = TDocPropsRecord;
  // Values exactly at the limits must pass. StepsNum 20000 and 1 are inclusive bounds, where 20001
  // and 0 failed above. The same holds for tick length 10 and 1, and a 32-character font name.
  const std::vector<std::function<void(R&)>> changes = {
      [](R& r) { r.MinX = -1.001E100L, r.MaxX = 1.001E100L; },
      [](R& r) { r.CoeffX = -1E50L, r.CoeffY = 1E-30L; },
      [](R& r) { r.LogBaseX = 1000, r.LogBaseY = 1.0001L; },
      [](R& r) { r.LogX = 1, r.MaxX = 99; },
      [](R& r) { r.LogY = 1, r.LogBaseY = 2, r.MaxY = 332; },
      [](R& r) { r.StepsNum = 20000, r.MaxGap = 1000000; },
      [](R& r) { r.StepsNum = 1, r.MaxGap = 1; },
      [](R& r) { r.AngleStep = 2, r.RadiusStep = 1E-300L; },
      [](R& r) { r.TickLengthX = 10, r.TickLengthY = 1, r.AxisXWidth = 5; },
      [](R& r) { r.HorLinesStyle = 3, r.LegendPosition = 0, r.NewGraphKind = 6; },
      [](R& r) { r.BackgroundColor = 0xFFFFFF, r.HorLinesColor = 0; },
      [](R& r) { r.TopTitle.Font.Size = 1638, r.LegendFont.Name.SetText(std::string(32, 'n')); },
      [](R& r) { r.EquationDefaults.Columns = 10, r.EquationDefaults.Rows = 200; },
      [](R& r) { r.DifFieldDefaults.Columns = 2, r.DifFieldDefaults.SegmentLength = 1; },
      [](R& r) { r.TableOptionsDefault = 2 | 4 | 16; },
      [](R& r) { r.NewGraphStyle.PointWidth = 11, r.NewGraphStyle.BrushStyle = 6; },
      [](R& r) { r.BoxedAxes = 2, r.ReservedFlag = 0xFF; },  // Boolean bytes are stored as they are
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    TDocPropsRecord r = Defaults();
    changes[i](r);
    // The snapshot lets the test check that repair left every byte alone, not only the fields it
    // set.
    const TDocPropsRecord before = r;
    EXPECT_FALSE(RepairDocProps(r));
    EXPECT_TRUE(SameDocProps(r, before));
  }
}

// ---- The default settings file ----

TEST_F(DefaultsFileTest, WithoutAFileTheBuiltInDefaultsHold) {
  // CurrentDocProps is shared global state. MinX 123 marks it, and the expected value is computed
  // from it before loading, so leftover text bytes from earlier tests are accounted for.
  CurrentDocProps.MinX = 123;
  const TDocPropsRecord expected = DefaultsOver(CurrentDocProps);
  LoadDefaultDocProps();
  EXPECT_TRUE(SameDocProps(CurrentDocProps, expected));
  EXPECT_EQ(CurrentDocProps.MinX, -10);
}

// The same bytes as the layout test, now read through the file and loading.
TEST_F(DefaultsFileTest, AHandMadeFileIsReadIntoTheExpectedFields) {
  WriteConfigFile(HandMadeDefaultsFile().Data());
  LoadDefaultDocProps();
  ExpectHandMadeFields(CurrentDocProps);
}

TEST_F(DefaultsFileTest, TheVersionIsNotTested) {
  // The argument sets a version other than 200, and loading still takes the record.
  WriteConfigFile(HandMadeDefaultsFile(123).Data());
  LoadDefaultDocProps();
  ExpectHandMadeFields(CurrentDocProps);
}

TEST_F(DefaultsFileTest, BytesAfterTheRecordAreIgnored) {
  // Only the record's length is read, so 5000 trailing bytes change nothing.
  WriteConfigFile(HandMadeDefaultsFile().Data() + std::string(5000, '\xFF'));
  LoadDefaultDocProps();
  ExpectHandMadeFields(CurrentDocProps);
}

// Each title takes 299 bytes: a 256-byte text slot, a 42-byte font and a shown byte. 4 × 299 + 2
// flags = 1198, so MinX starts at record offset 1198 and gets only 2 of its 10 bytes.
TEST_F(DefaultsFileTest, AShortFileChangesOnlyTheLeadingFields) {
  // The titles, the two axis flags and 2 of the 10 bytes of MinX.
  WriteConfigFile(HandMadeDefaultsFile().Prefix(4 + 1200));
  // The expected value is taken before loading because loading overwrites CurrentDocProps.
  TDocPropsRecord expected = DefaultsOver(CurrentDocProps);
  LoadDefaultDocProps();
  const TDocPropsRecord& r = CurrentDocProps;
  EXPECT_EQ(r.TopTitle.Text.Text(), "Top");
  EXPECT_EQ(r.RightTitle.Text.Text(), "Right");
  ExpectFont(r.RightTitle.Font, 0x00FF00, 11, "Impact", 8);
  EXPECT_EQ(r.BoxedAxes, 1);
  EXPECT_EQ(r.EqualScale, 1);
  // Copy in the fields the file supplied, so the comparison shows that everything else is the
  // built-in settings.
  expected.TopTitle = r.TopTitle;
  expected.BottomTitle = r.BottomTitle;
  expected.LeftTitle = r.LeftTitle;
  expected.RightTitle = r.RightTitle;
  expected.BoxedAxes = 1;
  expected.EqualScale = 1;
  EXPECT_TRUE(SameDocProps(r, expected));
  // MinX was cut short and so keeps its default.
  EXPECT_EQ(r.MinX, -10);
}

TEST_F(DefaultsFileTest, FilesTooShortForAnyFieldLeaveTheDefaults) {
  // The sizes are empty, shorter than the version, the version only, one byte of record, and one
  // byte short of the first 256-byte text slot.
  for (const std::size_t size : {0, 3, 4, 5, 4 + 255}) {
    SCOPED_TRACE(size);
    WriteConfigFile(HandMadeDefaultsFile().Prefix(size));
    const TDocPropsRecord expected = DefaultsOver(CurrentDocProps);
    LoadDefaultDocProps();
    EXPECT_TRUE(SameDocProps(CurrentDocProps, expected));
  }
}

TEST_F(DefaultsFileTest, ACorruptFileFallsBackFieldByField) {
  // Offsets follow the record after the 4-byte version. MinX is at 1198, MinY at 1208, MaxX at
  // 1218, MaxY at 1228 and CoeffX at 1238, each 10 bytes. The legend font at 2665 has its size at
  // +4 and its name length at +8.
  ByteImage file = HandMadeDefaultsFile();
  const std::size_t b = 4;
  file.Ext(b + 1218, -100.0L);                                   // MaxX below MinX
  file.Put(b + 1238, 0, 10);                                     // CoeffX zero
  file.Int32(b + 1278, 0);                                       // no steps
  file.Ext(b + 1354, 7.0L);                                      // angle step above 2
  file.Int32(b + 1320, static_cast<std::int32_t>(0x80000008u));  // system colour
  file.Int32(b + 2665 + 4, -8);                                  // legend font size
  file.Byte1(b + 2665 + 8, 200);                                 // legend font name length
  file.Int32(b + 2874, 100000);                                  // equation columns
  // Eight bytes followed by two give all ten bytes of the extended number set.
  file.Put(b + 2018, 0xFFFFFFFFFFFFFFFFull, 8);                  // Y tick step NaN
  file.Put(b + 2018 + 8, 0xFFFF, 2);
  WriteConfigFile(file.Data());
  LoadDefaultDocProps();
  const TDocPropsRecord& r = CurrentDocProps;
  const TDocPropsRecord d = Defaults();
  EXPECT_EQ(r.MinX, d.MinX);
  EXPECT_EQ(r.MaxX, d.MaxX);
  // Each failing field or interval falls back on its own, while its neighbours from the file stay.
  // StepsNum resets but MaxGap keeps 345, and the legend font keeps its colour while its size and
  // name reset.
  EXPECT_EQ(r.MinY, -2.25L);  // the other interval is fine
  EXPECT_EQ(r.CoeffX, 1);
  EXPECT_EQ(r.CoeffY, 0.5L);
  EXPECT_EQ(r.StepsNum, 500);
  EXPECT_EQ(r.MaxGap, 345);
  EXPECT_EQ(r.AngleStep, 0.25L);
  EXPECT_EQ(r.BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(r.LegendFont.Size, 8);
  EXPECT_EQ(r.LegendFont.Name.Text(), "MS Sans Serif");
  EXPECT_EQ(r.LegendFont.Color, 0x0F0F0F);
  EXPECT_EQ(r.EquationDefaults.Columns, 50);
  EXPECT_EQ(r.EquationDefaults.Rows, 30);
  EXPECT_EQ(r.TickStepY, 1);
  EXPECT_EQ(r.TickStepX, 0.2L);
  EXPECT_EQ(r.AxisYName.Text(), "Speed");
}

// A defaults file that is a FIFO is not waited on: the start goes on with the built-in settings.
TEST_F(DefaultsFileTest, AFifoInPlaceOfTheFileIsIgnored) {
  // The FIFO sits at the user defaults path. MaxX 99 marks the global so the result shows that the
  // defaults were applied over it.
  curvella::test::TFifo fifo(ConfigFile());
  ASSERT_TRUE(fifo.Made());
  CurrentDocProps.MaxX = 99;
  const TDocPropsRecord before = CurrentDocProps;
  EXPECT_TRUE(fifo.ReturnsOnItsOwn([] { LoadDefaultDocProps(); }));
  EXPECT_TRUE(SameDocProps(CurrentDocProps, DefaultsOver(before)));
  TDocPropsRecord record = Defaults();
  // Reading the FIFO directly must also return, reporting failure.
  EXPECT_TRUE(fifo.ReturnsOnItsOwn([&] { EXPECT_FALSE(ReadDocPropsFile(fifo.Path(), record)); }));
}

// With no user file (the fixture removed it), the path falls back to DefDocProps.cfg in the
// program folder. Once the user file exists, its path wins.
TEST_F(DefaultsFileTest, TheUsersFileComesBeforeTheProgramsFolder) {
  EXPECT_EQ(DefaultDocPropsPath(), platform::JoinPath(platform::ProgramDir(), "DefDocProps.cfg"));
  WriteConfigFile(HandMadeDefaultsFile().Data());
  EXPECT_EQ(DefaultDocPropsPath(), ConfigFile());
}

TEST_F(DefaultsFileTest, SavedDefaultsAreReadBack) {
  // Settings whose file is known byte by byte: the version 200 and the record.
  const ByteImage file = HandMadeDefaultsFile();
  TBinaryReader reader(file.Data());
  // Fills the global from the hand-made bytes so the saved file can be checked byte for byte.
  ASSERT_TRUE(ReadDocProps(CurrentDocProps, reader, -1));
  const TDocPropsRecord saved = CurrentDocProps;
  ASSERT_TRUE(SaveDefaultDocProps());

  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(ConfigFile(), contents));
  EXPECT_EQ(contents, file.Data());

  // The overload without arguments resets CurrentDocProps. Loading must then restore exactly the
  // saved record.
  SetDefaultDocProps();
  EXPECT_FALSE(SameDocProps(CurrentDocProps, saved));
  LoadDefaultDocProps();
  EXPECT_TRUE(SameDocProps(CurrentDocProps, saved));
}

TEST_F(DefaultsFileTest, AFailedSaveWarnsAndChangesNothing) {
  // Records warnings instead of showing them, so the test can check the exact text.
  struct TWarningShell : TShellServices {
    std::vector<std::string> Warnings;
    void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
  } shell;
  SetShellServices(&shell);
  const std::vector<std::string>& warnings = shell.Warnings;
  // A configuration folder that is a plain file cannot receive the defaults, even for root.
  const std::string blocker = platform::JoinPath(curvella::test::ConfigDir(), "not-a-folder");
  ASSERT_TRUE(platform::WriteFileAtomically(blocker, "x"));
  const std::string previous = curvella::test::ConfigDir();
  // The configuration folder variable is pointed at a plain file for the save only. The previous
  // value is restored before any expectation so later tests see the usual folder.
  setenv("CURVELLA_CONFIG_DIR", blocker.c_str(), 1);
  SetDefaultDocProps();
  const TDocPropsRecord before = CurrentDocProps;
  const bool saved = SaveDefaultDocProps();
  setenv("CURVELLA_CONFIG_DIR", previous.c_str(), 1);
  // The stub is a local object, so it is unregistered before it goes out of scope.
  SetShellServices(nullptr);

  EXPECT_FALSE(saved);
  EXPECT_EQ(warnings, std::vector<std::string>{"Cannot save document properties as the default ones"});
  // The failed save must leave the global and the blocking file untouched and create no defaults
  // file in the restored folder.
  EXPECT_TRUE(SameDocProps(CurrentDocProps, before));
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(blocker, contents));
  EXPECT_EQ(contents, "x");
  EXPECT_FALSE(platform::FileExists(ConfigFile()));
}

// ---- Graph records ----

TEST(GraphRecords, ANewRecordIsZeroWithAnEmptyTable) {
  // A value-initialised record has Kind equal to gkYFromX and zeroed blocks. Every one of its
  // table cells, however, is the empty-cell value rather than zero.
  const TGraphRecord r{};
  EXPECT_EQ(r.Kind, gkYFromX);
  EXPECT_EQ(BlockBytes(r.Style()), std::string(24, '\0'));
  EXPECT_TRUE(r.Comment.empty());
  EXPECT_EQ(BlockBytes<TEquationSettings>(r.Equation), std::string(53, '\0'));
  EXPECT_EQ(r.TableOptions, 0);
  for (const auto& p : r.TablePoints) {
    ASSERT_TRUE(IsEmptyCell(p.X));
    ASSERT_TRUE(IsEmptyCell(p.Y));
  }
}

// A record whose every sub-record holds its own recognisable values.
TGraphRecord FilledRecord(std::int32_t kind) {
  // Each sub-record gets its own numbers, so a copy from the wrong place shows up. Casting to the
  // settings base assigns only the block and keeps the formulas.
  TGraphRecord r;
  r.Kind = kind;
  r.Style() = TGraphStyle{1, 1, 1, 0x123456, 2, 3, 1, 5, 2};
  r.Comment = "comment";
  r.XFromY.Formula = "y^2";
  static_cast<TFunctionSettings&>(r.XFromY) = TFunctionSettings{0, 0, -1, 1, 11, 12};
  r.YFromX.Formula = "sin(x)";
  static_cast<TFunctionSettings&>(r.YFromX) = TFunctionSettings{0, 0, -2, 2, 21, 22};
  r.Polar.Formula = "a";
  static_cast<TCurveSettings&>(r.Polar) = TCurveSettings{0, -3, 3, 31, 32};
  r.Param.FormulaX = "cos(t)";
  r.Param.FormulaY = "sin(t)";
  static_cast<TCurveSettings&>(r.Param) = TCurveSettings{0, -4, 4, 41, 42};
  r.TablePoints[0] = {1, 2};
  r.TablePoints[1] = {3, 4};
  r.TablePoints[2] = {5, 6};
  r.TableOptions = 2;
  r.Equation.Formula = "x^2+y^2-1";
  r.Equation.Relation = 1;
  static_cast<TEquationSettings&>(r.Equation) = TEquationSettings{0, -5, 5, -6, 6, 51, 52, 53};
  r.DifField.Formula = "x*y";
  r.DifField.Orientation = 1;
  static_cast<TDifFieldSettings&>(r.DifField) = TDifFieldSettings{0, -7, 7, -8, 8, 61, 62, 63};
  return r;
}

// These per-kind defaults differ from every FilledRecord value, so copying them must change that
// kind's bytes.
TDocPropsRecord DistinctKindDefaults() {
  TDocPropsRecord props = Defaults();
  props.YFromXDefaults = TFunctionSettings{1, 1, -9, 9, 901, 902};
  props.XFromYDefaults = TFunctionSettings{1, 0, -8, 8, 801, 802};
  props.PolarDefaults = TCurveSettings{1, -0.5L, 0.5L, 701, 702};
  props.ParamDefaults = TCurveSettings{1, -6, 6, 601, 602};
  props.TableOptionsDefault = 1 | 4 | 8;
  props.EquationDefaults = TEquationSettings{1, -1, 1, -2, 2, 101, 102, 103};
  props.DifFieldDefaults = TDifFieldSettings{1, -3, 3, -4, 4, 11, 12, 13};
  return props;
}

// The sub-record (or table options) of one kind as bytes, formulas included.
std::string KindBytes(const TGraphRecord& r, std::int32_t kind) {
  // Formulas are counted strings, and the equation and field kinds add a 32-bit value before their
  // block. A kind outside the switch gives an empty string.
  TBinaryWriter w;
  switch (kind) {
    case gkYFromX:
      w.WriteCountedString(r.YFromX.Formula);
      WriteBlock(w, static_cast<const TFunctionSettings&>(r.YFromX));
      break;
    case gkXFromY:
      w.WriteCountedString(r.XFromY.Formula);
      WriteBlock(w, static_cast<const TFunctionSettings&>(r.XFromY));
      break;
    case gkPolar:
      w.WriteCountedString(r.Polar.Formula);
      WriteBlock(w, static_cast<const TCurveSettings&>(r.Polar));
      break;
    case gkParam:
      w.WriteCountedString(r.Param.FormulaX);
      w.WriteCountedString(r.Param.FormulaY);
      WriteBlock(w, static_cast<const TCurveSettings&>(r.Param));
      break;
    case gkEquation:
      w.WriteCountedString(r.Equation.Formula);
      w.WriteInt32(r.Equation.Relation);
      WriteBlock(w, static_cast<const TEquationSettings&>(r.Equation));
      break;
    case gkDifField:
      w.WriteCountedString(r.DifField.Formula);
      w.WriteInt32(r.DifField.Orientation);
      WriteBlock(w, static_cast<const TDifFieldSettings&>(r.DifField));
      break;
    case gkTable:
      for (const auto& p : r.TablePoints) WriteBlock(w, p);
      w.WriteInt32(r.TableOptions);
      break;
  }
  return w.Take();
}

TEST(GraphRecords, CopyKindDefaultsChangesOnlyTheKindsSettings) {
  const TDocPropsRecord props = DistinctKindDefaults();
  // The loop assumes the kind constants run contiguously from gkYFromX to gkTable.
  for (std::int32_t kind = gkYFromX; kind <= gkTable; ++kind) {
    SCOPED_TRACE(kind);
    const TGraphRecord original = FilledRecord(kind);
    TGraphRecord r = original;
    CopyKindDefaults(r, props);
    EXPECT_EQ(BlockBytes(r.Style()), BlockBytes(original.Style()));
    EXPECT_EQ(r.Comment, original.Comment);
    // Every other kind's formulas and block must come through unchanged.
    for (std::int32_t other = gkYFromX; other <= gkTable; ++other)
      if (other != kind) EXPECT_EQ(KindBytes(r, other), KindBytes(original, other)) << "kind " << other;
    TGraphRecord expected = original;
    switch (kind) {
      case gkYFromX:
        static_cast<TFunctionSettings&>(expected.YFromX) = props.YFromXDefaults;
        break;
      case gkXFromY:
        static_cast<TFunctionSettings&>(expected.XFromY) = props.XFromYDefaults;
        break;
      case gkPolar:
        static_cast<TCurveSettings&>(expected.Polar) = props.PolarDefaults;
        break;
      case gkParam:
        static_cast<TCurveSettings&>(expected.Param) = props.ParamDefaults;
        break;
      case gkEquation:
        static_cast<TEquationSettings&>(expected.Equation) = props.EquationDefaults;
        break;
      case gkDifField:
        static_cast<TDifFieldSettings&>(expected.DifField) = props.DifFieldDefaults;
        break;
      case gkTable:
        expected.TableOptions = props.TableOptionsDefault;
        break;
    }
    // The copy must match the expected bytes, and the EXPECT_NE proves it actually changed
    // something.
    EXPECT_EQ(KindBytes(r, kind), KindBytes(expected, kind));
    EXPECT_NE(KindBytes(r, kind), KindBytes(original, kind));
  }
}

TEST(GraphRecords, CopyKindDefaultsReadsTheCurrentSettings) {
  // The overload without a settings argument reads CurrentDocProps. The final SetDefaultDocProps
  // puts the global back for later tests, and because expectations are not fatal it runs even
  // after a failure.
  CurrentDocProps = DistinctKindDefaults();
  TGraphRecord r = FilledRecord(gkPolar);
  CopyKindDefaults(r);
  EXPECT_EQ(r.Polar.StepsNum, 701);
  EXPECT_EQ(r.Polar.Formula, "a");
  SetDefaultDocProps();
}

struct SameCase {
  const char* name;
  std::int32_t kind;
  std::function<void(TGraphRecord&)> change;
  bool same;
};

TEST(GraphRecords, SameGraphRecordsComparesWhatTheKindStores) {
  using G = TGraphRecord;
  // Only the kind, style, comment and the current kind's settings are compared, and texts are
  // compared case by case. For an unknown kind such as 9 no sub-record is compared, so a changed
  // formula still counts as the same.
  const SameCase cases[] = {
      {"unchanged", gkEquation, [](G&) {}, true},
      {"another kind's sub-record", gkYFromX, [](G& r) { r.Polar.Formula = "other", r.XFromY.To = 99; },
       true},
      {"table of a curve", gkParam, [](G& r) { r.TablePoints[7].X = 1; }, true},
      {"kind", gkYFromX, [](G& r) { r.Kind = gkXFromY; }, false},
      {"style byte", gkYFromX, [](G& r) { r.PointsVisible = 0; }, false},
      {"colour", gkTable, [](G& r) { r.Color = 0x123457; }, false},
      {"comment case", gkPolar, [](G& r) { r.Comment = "Comment"; }, false},
      {"formula case", gkYFromX, [](G& r) { r.YFromX.Formula = "SIN(x)"; }, false},
      {"own step count", gkXFromY, [](G& r) { r.XFromY.StepsNum = 13; }, false},
      {"own flag", gkPolar, [](G& r) { r.Polar.UseDocDefaults = 1; }, false},
      {"second formula", gkParam, [](G& r) { r.Param.FormulaY = "cos(t)"; }, false},
      {"parametric bound", gkParam, [](G& r) { r.Param.To = 4.0000001L; }, false},
      {"relation", gkEquation, [](G& r) { r.Equation.Relation = 2; }, false},
      {"equation rows", gkEquation, [](G& r) { r.Equation.Rows = 1; }, false},
      {"orientation", gkDifField, [](G& r) { r.DifField.Orientation = 0; }, false},
      {"segment length", gkDifField, [](G& r) { r.DifField.SegmentLength = 1; }, false},
      {"last table row", gkTable, [](G& r) { r.TablePoints[1999].Y = 0; }, false},
      {"table options", gkTable, [](G& r) { r.TableOptions = 0; }, false},
      {"unknown kind", 9, [](G& r) { r.YFromX.Formula = "x"; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TGraphRecord a = FilledRecord(c.kind);
    TGraphRecord b = a;
    c.change(b);
    // Both argument orders and self-comparison are checked, so the comparison must be symmetric
    // and reflexive.
    EXPECT_EQ(SameGraphRecords(a, b), c.same);
    EXPECT_EQ(SameGraphRecords(b, a), c.same);
    EXPECT_TRUE(SameGraphRecords(b, b));
  }
}

// Numbers compare by their stored bytes, not by value. So +0 and -0 differ, while two copies of
// the same quiet NaN are equal.
TEST(GraphRecords, StoredNumbersCompareByTheirBytes) {
  TGraphRecord a = FilledRecord(gkYFromX);
  TGraphRecord b = a;
  a.YFromX.From = 0.0L;
  b.YFromX.From = -0.0L;
  EXPECT_FALSE(SameGraphRecords(a, b));
  a.YFromX.From = b.YFromX.From = std::numeric_limits<Extended>::quiet_NaN();
  EXPECT_TRUE(SameGraphRecords(a, b));
}

// Rows 3, 1000 and 1999 lie beyond the filled ones. The comparison must cover all 2000 rows, not
// stop at the first empty one.
TEST(GraphRecords, TablesCompareAllRows) {
  TGraphRecord a;
  a.Kind = gkTable;
  a.TablePoints[0] = {1, 1};
  a.TablePoints[1] = {2, 4};
  a.TablePoints[2] = {3, 9};
  TGraphRecord b = a;
  EXPECT_TRUE(SameGraphRecords(a, b));
  for (const int row : {3, 1000, 1999}) {
    SCOPED_TRACE(row);
    TGraphRecord c = a;
    c.TablePoints[row].X = 0;
    EXPECT_FALSE(SameGraphRecords(a, c));
  }
}

TEST(GraphRecords, RepairPutsBackWhatAGraphCannotHold) {
  TGraphRecord r = FilledRecord(gkEquation);
  // FilledRecord's values are all valid, so no repair is expected.
  EXPECT_FALSE(RepairGraphRecord(r));
  r.LineWidth = 100;
  r.Equation.Columns = 0;
  r.Equation.XFrom = 10;   // above XTo
  r.DifField.Columns = 0;  // not this graph's kind: left alone
  // Repair covers the style and the current kind's settings. The reversed X bounds reset to -10
  // and 10, Rows 52 stays, and the field settings of another kind stay at 0.
  EXPECT_TRUE(RepairGraphRecord(r));
  EXPECT_EQ(r.LineWidth, 1);
  EXPECT_EQ(r.Equation.Columns, 50);
  EXPECT_EQ(r.Equation.XFrom, -10);
  EXPECT_EQ(r.Equation.XTo, 10);
  EXPECT_EQ(r.Equation.Rows, 52);
  EXPECT_EQ(r.DifField.Columns, 0);
  EXPECT_EQ(r.Equation.Formula, "x^2+y^2-1");

  TGraphRecord table = FilledRecord(gkTable);
  // Options 3 fall back to 8. Table point values are data, not settings, so a NaN point survives.
  table.TableOptions = 3;
  table.TablePoints[5].X = std::numeric_limits<Extended>::quiet_NaN();  // values are not settings
  EXPECT_TRUE(RepairGraphRecord(table));
  EXPECT_EQ(table.TableOptions, 8);
  EXPECT_TRUE(std::isnan(table.TablePoints[5].X));

  TGraphRecord curve = FilledRecord(gkYFromX);
  // The step count 70000 resets to 500 and the gap 0 resets to 200, while the valid From of -2
  // stays.
  curve.YFromX.StepsNum = 70000;
  curve.YFromX.MaxGap = 0;
  EXPECT_TRUE(RepairGraphRecord(curve));
  EXPECT_EQ(curve.YFromX.StepsNum, 500);
  EXPECT_EQ(curve.YFromX.MaxGap, 200);
  EXPECT_EQ(curve.YFromX.From, -2);
}

}  // namespace records_test
