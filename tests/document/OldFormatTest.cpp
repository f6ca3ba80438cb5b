// Tests of the earlier document format: validation, conversion of every record kind, and damaged files.
#include "document/OldFormat.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/document/DocumentSamples.h"
#include "tests/document/OldFormatBuilder.h"

namespace {

using curvella::test::ExpectSameDocuments;
using curvella::test::OldFile;
using curvella::test::OldGraphRecord;
using curvella::test::OldLabelRecords;
using curvella::test::OldLabelStream;
using curvella::test::OldSettingsRecord;
using curvella::test::TOldLabel;
using curvella::test::TOldRecord;

// ---- What the builder's records become, written from the conversion tables ----

TDocPropsRecord ExpectedOldSettings() {
  // Starts from the defaults so that fields the old settings record does not carry (titles,
  // legend) keep their default values; each assignment below matches one offset written by
  // OldSettingsRecord, in the same order.
  TDocPropsRecord s;
  SetDefaultDocProps(s);
  s.MinX = -5;
  s.MinY = -4;
  s.MaxX = 6;
  s.MaxY = 3;
  s.CoeffX = 2;
  s.CoeffY = 0.5L;
  s.LogBaseX = 2;
  s.LogBaseY = 3;
  s.StepsNum = 400;
  s.MaxGap = 150;
  s.ReservedFlag = 0;
  s.PointsAlign = 0;
  s.LogX = 0;
  s.LogY = 1;
  s.VertLinesShown = 1;
  s.HorLinesShown = 1;
  s.HorLinesStep = 2;
  s.VertLinesStep = 0.5L;
  // The old record stores these colours as palette indices: 7, 8 and 14 at offsets 114 to 116 must
  // come out as these three colour values, and the same indices map the same way elsewhere.
  s.HorLinesColor = 0x808080;
  s.VertLinesColor = 0xC0C0C0;
  s.BackgroundColor = 0xFFFF00;
  s.HorLinesStyle = 1;
  s.VertLinesStyle = 2;
  s.HorLinesWidth = 2;
  s.VertLinesWidth = 3;
  s.CirclesShown = 1;
  s.RadiusStep = 1.5L;
  s.CirclesColor = 0x800000;
  s.CirclesWidth = 4;
  s.RaysShown = 1;
  s.AngleStep = 0.125L;
  s.RaysColor = 0x000080;
  s.RaysWidth = 5;
  s.AxisXShown = 1;
  s.AxisXDirection = 0;
  s.AxisXNameShown = 1;
  s.AxisXStyle = 2;
  s.AxisXNoArrow = 1;
  s.AxisXColor = 0x0000FF;
  s.AxisXName.SetText("X axis");
  s.AxisXNameColAsAxis = 0;
  // MakeFontRecord takes name, size, colour, style, while the builder's Font takes colour, size,
  // name, style, so the arguments appear in a different order for the same font.
  s.AxisXNameFont = MakeFontRecord("Arial", 9, 0x112233, 1);
  s.AxisXWidth = 2;
  s.AxisYShown = 1;
  s.AxisYDirection = 1;
  s.AxisYNameShown = 0;
  s.AxisYStyle = 1;
  s.AxisYNoArrow = 0;
  s.AxisYColor = 0x008000;
  s.AxisYName.SetText("Y axis");
  s.AxisYNameColAsAxis = 1;
  s.AxisYNameFont = MakeFontRecord("Courier New", 11, 0x445566, 2);
  s.AxisYWidth = 3;
  s.TicksXShown = 1;
  s.TicksXColAsAxis = 0;
  s.TickStepX = 0.25L;
  s.TickColorX = 0x008080;
  s.TickLengthX = 4;
  s.TicksYShown = 0;
  s.TicksYColAsAxis = 1;
  s.TickStepY = 5;
  s.TickColorY = 0x800080;
  s.TickLengthY = 6;
  s.NumsXShown = 1;
  s.NumsXColAsAxis = 0;
  s.NumsXBelow = 0;
  s.NumStepX = 0.5L;
  s.AddNameX.SetText("cm");
  s.NumsXFont = MakeFontRecord("Tahoma", 7, 0x10, 4);
  s.NumsYShown = 0;
  s.NumsYColAsAxis = 1;
  s.NumsYLeft = 0;
  s.NumStepY = 10;
  s.AddNameY.SetText("kg");
  s.NumsYFont = MakeFontRecord("Verdana", 12, 0xFF, 8);
  // Byte 4 at offset 1464 becomes gkEquation, the same kind that OldGraphRecord(4) produces.
  s.NewGraphKind = gkEquation;
  s.XFromYDefaults = TFunctionSettings{0, 1, -3, 3, 300, 120};
  s.YFromXDefaults = TFunctionSettings{1, 0, -2, 2, 301, 121};
  s.PolarDefaults = TCurveSettings{0, -0.5L, 1.5L, 302, 122};
  s.ParamDefaults = TCurveSettings{1, -6, 6, 303, 123};
  s.TableOptionsDefault = 2;
  // Built from offsets 1600 to 1648; the last value, 124, is the separate gap stored at 1652.
  s.EquationDefaults = TEquationSettings{0, -1, 1, -2, 2, 20, 30, 124};
  // Taken from the block at 1708 to 1760, which follows the unconverted block at 1656, so only the
  // second of those two blocks reaches the document.
  s.DifFieldDefaults = TDifFieldSettings{1, -4, 4, -5, 5, 12, 13, 20};
  // From offsets 1764 to 1780: colour index 12 becomes 0xFF0000, and the packed line value 2 * 16
  // + 3 = 35 splits into width 35 % 16 = 3 and style 35 / 16 = 2.
  s.NewGraphStyle = TGraphStyle{1, 1, 1, 0xFF0000, 5, 3, 2, 9, 4};
  return s;
}

// The style OldGraphRecord writes: colour index 10, point style 2, width 4 and line style 1 packed,
// point size 5, brush 3.
TGraphRecord ExpectedGraph(std::int32_t kind) {
  // Colour index 10 becomes 0x00FF00, and the packed 1 * 16 + 4 = 20 splits into line width 4 and
  // line style 1; byte 6, written as 0, is the third style field.
  TGraphRecord graph;
  graph.Kind = kind;
  graph.Style() = TGraphStyle{1, 1, 0, 0x00FF00, 2, 4, 1, 5, 3};
  return graph;
}

// Row i of the test table: i = 0 gives X = -3, i = 249 gives 121.5.
Extended TableX(int i) {
  return i * 0.5L - 3;
}
Extended TableY(int i) {
  // Casting before the multiplication keeps the division from truncating; i = 15 gives 2.25, not
  // 2.
  return static_cast<Extended>(i) * i / 100;
}

// 100 table points starting at first, of a table of count points.
std::vector<std::pair<Extended, Extended>> TablePoints(int first, int count) {
  // At most 100 points, the capacity of one record: (100, 250) yields rows 100 to 199, and (200,
  // 250) only rows 200 to 249.
  std::vector<std::pair<Extended, Extended>> points;
  for (int i = first; i < count && i < first + 100; ++i) points.emplace_back(TableX(i), TableY(i));
  return points;
}

TOldRecord OptionsRecord(std::int32_t version) {
  // Int32(0, -1) overwrites the kind byte together with the next three bytes, so the record starts
  // with -1 as a 4-byte value, followed by the version.
  TOldRecord r(-1);
  r.Int32(0, -1).Int32(4, version);
  const char* texts[] = {"Top", "Bottom", "Left", "Right"};
  for (std::size_t i = 0; i < 4; ++i) {
    // Four 304-byte title blocks from offset 8: a 256-byte text, a 44-byte font at +256 and the
    // shown flag at +300; they end at 8 + 4 * 304 = 1224.
    const std::size_t block = 8 + i * 304;
    r.Text(block, texts[i])
        .Font(block + 256, 0x20 + static_cast<std::int32_t>(i), 10 + static_cast<std::int32_t>(i), "Georgia",
              1);
    r.U8(block + 300, i % 2 == 0 ? 1 : 0);
  }
  // From 1224 on: two flags that become the boxed-axes and equal-scale settings, then the legend
  // bytes and font, which only versions from 122 on keep.
  r.U8(1224, 1).U8(1225, 1).U8(1228, 1).U8(1229, 0).U8(1230, 1).Int32(1232, 2);
  r.Font(1236, 0x333333, 10, "Arial", 2);
  return r;
}

// The options of OptionsRecord applied to settings (without the legend, which depends on the version).
void ApplyExpectedTitles(TDocPropsRecord& s) {
  // Mirrors OptionsRecord block by block; Top and Left are shown because their indices are even.
  TTitleRecord* titles[] = {&s.TopTitle, &s.BottomTitle, &s.LeftTitle, &s.RightTitle};
  const char* texts[] = {"Top", "Bottom", "Left", "Right"};
  for (std::size_t i = 0; i < 4; ++i) {
    titles[i]->Text.SetText(texts[i]);
    titles[i]->Font =
        MakeFontRecord("Georgia", 10 + static_cast<std::int32_t>(i), 0x20 + static_cast<std::int32_t>(i), 1);
    titles[i]->Shown = i % 2 == 0 ? 1 : 0;
  }
  s.BoxedAxes = 1;
  s.EqualScale = 1;
}

// A file of every record kind: the settings, one graph of each kind (the table of 250 points with two
// continuations), a comments record, options of version 150 and two labels spread over two records.
std::vector<TOldRecord> FullOldFile() {
  // Order matters to the reader: continuations follow their table, and the comments record comes
  // after the graphs it describes.
  std::vector<TOldRecord> records{OldSettingsRecord()};
  TOldRecord y = OldGraphRecord(0);
  // The formula is stored as a length byte and text at 24, and the settings start at 280: two
  // flags, an interval at 282 and 292, steps at 304 and gap at 308, giving TFunctionSettings{0, 0,
  // -1, 2, 100, 50}.
  y.Text(24, "sin(x)").U8(280, 0).U8(281, 0).Ext(282, -1).Ext(292, 2).Int32(304, 100).Int32(308, 50);
  records.push_back(y);
  TOldRecord x = OldGraphRecord(1);
  x.Text(24, "y*y").U8(280, 1).U8(281, 1).Ext(282, -7).Ext(292, 8).Int32(304, 200).Int32(308, 51);
  records.push_back(x);
  TOldRecord polar = OldGraphRecord(2);
  polar.Text(24, "2*cos(a)").U8(280, 1).U8(281, 1).Ext(282, 0).Ext(292, 2).Int32(304, 250).Int32(308, 60);
  records.push_back(polar);
  TOldRecord param = OldGraphRecord(3);
  // The second formula occupies 280 to 535, so the flag moves to 536 and the interval to 538 and
  // 548.
  param.Text(24, "cos(t)")
      .Text(280, "sin(2*t)")
      .U8(536, 0)
      .Ext(538, -3)
      .Ext(548, 3)
      .Int32(560, 321)
      .Int32(564, 99);
  records.push_back(param);
  TOldRecord equation = OldGraphRecord(4);
  // The relation byte sits at 280 and the flag at 284, followed by two intervals and three
  // integers, which give TEquationSettings{0, -3, 3, -2, 2, 40, 45, 77} and relation 2.
  equation.Text(24, "x*y-1").U8(280, 2).U8(284, 0).Ext(286, -3).Ext(296, 3).Ext(306, -2).Ext(316, 2);
  equation.Int32(328, 40).Int32(332, 45).Int32(336, 77);
  records.push_back(equation);
  TOldRecord field = OldGraphRecord(5);
  field.Text(24, "x+y").U8(280, 1).U8(284, 1).Ext(286, -9).Ext(296, 9).Ext(306, -8).Ext(316, 8);
  field.Int32(328, 10).Int32(332, 11).Int32(336, 30);
  records.push_back(field);
  TOldRecord table = OldGraphRecord(6);
  // The 100 points take 20 bytes each from 24 and end at 2024, where the table options byte goes;
  // the two kind-7 records then add rows 100 to 199 and 200 to 249.
  table.Points(TablePoints(0, 250)).U8(2024, 5);
  records.push_back(table);
  records.push_back(TOldRecord(7).Points(TablePoints(100, 250)));
  records.push_back(TOldRecord(7).Points(TablePoints(200, 250)));

  TOldRecord comments(-2);
  // Slots of 151 bytes (a length byte and up to 150 characters) from offset 1 are matched to
  // graphs in order: slot 0 to the y(x) graph, slot 2 to the polar graph, and slot 6, full at
  // exactly 150 characters, to the table.
  comments.Text(1, "first").Text(1 + 2 * 151, "\xD0\xEE\xE7\xE0").Text(1 + 6 * 151, std::string(150, 't'));
  records.push_back(comments);
  records.push_back(OptionsRecord(150));

  TOldLabel hello;
  // Each label record carries 2027 stream bytes, so a 2100-byte text cannot fit in the first one.
  hello.Text = std::string(2100, 'a');  // crosses into the second label record
  hello.FontColor = 0x0000FF;
  hello.FontSize = 14;
  hello.FontName = "Arial";
  hello.FontStyle = 1;
  hello.BackgroundIndex = 14;
  hello.Transparent = 1;
  hello.X = 0.25f;
  hello.Y = 0.75f;
  TOldLabel second;
  second.Text = "\xCF\xF0\xE8\r\nline";
  // 60 property bytes where 54 are used; the six extra bytes are zero and the reader must step
  // over them to find the end of the stream.
  second.PropsSize = 60;
  second.X = -0.125f;
  second.Y = 1.5f;
  // The stream, with its count of two, is cut into kind -3 records that are appended after the
  // options.
  for (const TOldRecord& record : OldLabelRecords(OldLabelStream({hello, second}, 2)))
    records.push_back(record);
  return records;
}

TDocumentData ExpectedFullDocument() {
  TDocumentData document;
  document.Settings = ExpectedOldSettings();
  ApplyExpectedTitles(document.Settings);
  TDocPropsRecord& s = document.Settings;
  // The legend is kept because the options record is of version 150, which is not below 122.
  s.LegendShown = 1;
  s.LegendSamples = 0;
  s.LegendColorAsGraphs = 1;
  s.LegendPosition = 2;
  s.LegendFont = MakeFontRecord("Arial", 10, 0x333333, 2);

  TGraphRecord y = ExpectedGraph(gkYFromX);
  y.Comment = "first";
  y.YFromX.Formula = "sin(x)";
  // Assigning through the base reference replaces only the settings part, so the formula set above
  // stays.
  static_cast<TFunctionSettings&>(y.YFromX) = TFunctionSettings{0, 0, -1, 2, 100, 50};
  document.Graphs.push_back(y);
  TGraphRecord x = ExpectedGraph(gkXFromY);
  x.XFromY.Formula = "y*y";
  static_cast<TFunctionSettings&>(x.XFromY) = TFunctionSettings{1, 1, -7, 8, 200, 51};
  document.Graphs.push_back(x);
  TGraphRecord polar = ExpectedGraph(gkPolar);
  polar.Comment = "\u0420\u043E\u0437\u0430";
  polar.Polar.Formula = "2*cos(a)";
  static_cast<TCurveSettings&>(polar.Polar) = TCurveSettings{1, 0, 2, 250, 60};
  document.Graphs.push_back(polar);
  TGraphRecord param = ExpectedGraph(gkParam);
  param.Param.FormulaX = "cos(t)";
  param.Param.FormulaY = "sin(2*t)";
  static_cast<TCurveSettings&>(param.Param) = TCurveSettings{0, -3, 3, 321, 99};
  document.Graphs.push_back(param);
  TGraphRecord equation = ExpectedGraph(gkEquation);
  equation.Equation.Formula = "x*y-1";
  equation.Equation.Relation = 2;
  static_cast<TEquationSettings&>(equation.Equation) = TEquationSettings{0, -3, 3, -2, 2, 40, 45, 77};
  document.Graphs.push_back(equation);
  TGraphRecord field = ExpectedGraph(gkDifField);
  field.DifField.Formula = "x+y";
  field.DifField.Orientation = 1;
  static_cast<TDifFieldSettings&>(field.DifField) = TDifFieldSettings{1, -9, 9, -8, 8, 10, 11, 30};
  document.Graphs.push_back(field);
  TGraphRecord table = ExpectedGraph(gkTable);
  // Rows 250 and on keep their empty default, which the test checks at rows 250 and 1999.
  for (int i = 0; i < 250; ++i) table.TablePoints[static_cast<std::size_t>(i)] = {TableX(i), TableY(i)};
  table.TableOptions = 5;
  table.Comment = std::string(150, 't');
  document.Graphs.push_back(table);

  TAnnotationRecord hello;
  hello.Text = std::string(2100, 'a');
  hello.Font = MakeFontRecord("Arial", 14, 0x0000FF, 1);
  // Background index 14 gives 0xFFFF00, as in the settings; 0.25, 0.75, -0.125 and 1.5 are exact
  // in float, so the widened values compare exactly.
  hello.BackgroundColor = 0xFFFF00;
  hello.Transparent = 1;
  hello.X = 0.25L;
  hello.Y = 0.75L;
  document.Labels.push_back(hello);
  TAnnotationRecord second;
  second.Text = "\u041F\u0440\u0438\r\nline";
  // The second label's font and background are the TOldLabel defaults: "MS Sans Serif" at size 8,
  // and index 15, which gives 0xFFFFFF.
  second.Font = MakeFontRecord("MS Sans Serif", 8);
  second.BackgroundColor = 0xFFFFFF;
  second.X = -0.125L;
  second.Y = 1.5L;
  document.Labels.push_back(second);
  return document;
}

TDocReadStatus Read(const std::vector<TOldRecord>& records, TDocumentData& document) {
  // Concatenates the 2028-byte records into a single byte string and reads it the same way as file
  // data.
  return ReadDocumentData(OldFile(records), document);
}

// ---- Reading ----

TEST(OldFormatTest, FileOfEveryRecordKindReadsIntoTheExpectedDocument) {
  TDocumentData read;
  ASSERT_EQ(Read(FullOldFile(), read), TDocReadStatus::Ok);
  ExpectSameDocuments(ExpectedFullDocument(), read);
  // Field by field where a mismatch is hard to see in the whole comparison.
  EXPECT_EQ(read.Settings.NewGraphStyle.LineWidth, 3);
  EXPECT_EQ(read.Settings.NewGraphStyle.LineStyle, 2);
  EXPECT_EQ(read.Graphs[2].Comment, "\u0420\u043E\u0437\u0430");
  EXPECT_TRUE(IsEmptyCell(read.Graphs[6].TablePoints[250].X));
  // Row 1999 is the last row, so a table holds 2000 rows.
  EXPECT_TRUE(IsEmptyCell(read.Graphs[6].TablePoints[1999].Y));
}

TEST(OldFormatTest, ConvertedDocumentSurvivesTheCurrentFormat) {
  TDocumentData read;
  ASSERT_EQ(Read(FullOldFile(), read), TDocReadStatus::Ok);
  TDocumentData again;
  // Writing the converted document in the current format and reading it back must change nothing,
  // so every converted value has to be representable there.
  ASSERT_EQ(ReadNewFormat(EncodeDocument(read), again), TDocReadStatus::Ok);
  ExpectSameDocuments(read, again);
}

TEST(OldFormatTest, OneRecordIsADocumentWithoutGraphs) {
  TDocumentData read;
  // A file holding only the settings record is still a complete document.
  ASSERT_EQ(Read({OldSettingsRecord()}, read), TDocReadStatus::Ok);
  EXPECT_TRUE(SameDocProps(read.Settings, ExpectedOldSettings()));
  EXPECT_TRUE(read.Graphs.empty());
  EXPECT_TRUE(read.Labels.empty());
}

TEST(OldFormatTest, PartialTrailingRecordIsNotRead) {
  std::string data = OldFile({OldSettingsRecord(), OldGraphRecord(0)});
  // 2027 bytes is one short of a record, so this third record is dropped without an error and only
  // the first graph is read.
  data += OldGraphRecord(1).Bytes().substr(0, 2027);
  TDocumentData read;
  ASSERT_EQ(ReadDocumentData(data, read), TDocReadStatus::Ok);
  ASSERT_EQ(read.Graphs.size(), 1u);
  EXPECT_EQ(read.Graphs[0].Kind, gkYFromX);
}

TEST(OldFormatTest, ContinuationAfterAGraphThatIsNoTableIsIgnored) {
  TOldRecord table = OldGraphRecord(6);
  table.Points(TablePoints(0, 100));
  TDocumentData read;
  // The kind-7 record follows a y(x) graph, so it gives no rows to that graph and none to the
  // earlier table, which keeps its 100.
  ASSERT_EQ(Read({OldSettingsRecord(), table, OldGraphRecord(0), TOldRecord(7).Points(TablePoints(100, 200))},
                 read),
            TDocReadStatus::Ok);
  ASSERT_EQ(read.Graphs.size(), 2u);
  EXPECT_TRUE(IsEmptyCell(read.Graphs[0].TablePoints[100].X));
  EXPECT_TRUE(IsEmptyCell(read.Graphs[1].TablePoints[0].X));
}

TEST(OldFormatTest, ContinuationsBeyondTwoThousandPointsAreIgnored) {
  std::vector<TOldRecord> records{OldSettingsRecord(), OldGraphRecord(6).Points(TablePoints(0, 100))};
  // Continuation n writes its single point at row 100 * n; n = 19 reaches row 1900, and n = 20
  // would start at 2000, past the table, so it is ignored.
  for (int n = 1; n <= 20; ++n) records.push_back(TOldRecord(7).Points({{n, -n}}));
  TDocumentData read;
  ASSERT_EQ(Read(records, read), TDocReadStatus::Ok);
  EXPECT_EQ(read.Graphs[0].TablePoints[1900].X, 19);
  // Each continuation fills only its first row, so row 1901 stays empty.
  EXPECT_TRUE(IsEmptyCell(read.Graphs[0].TablePoints[1901].X));
}

TEST(OldFormatTest, OptionsBefore122GetTheLegendDefaults) {
  const struct {
    std::int32_t Version;
    bool Upgraded;
  } cases[] = {{100, true}, {121, true}, {122, false}, {150, false}};
  for (const auto& c : cases) {
    TDocumentData read;
    ASSERT_EQ(Read({OldSettingsRecord(), OptionsRecord(c.Version)}, read), TDocReadStatus::Ok);
    TDocPropsRecord expected = ExpectedOldSettings();
    ApplyExpectedTitles(expected);
    if (c.Upgraded) {
      expected.LegendShown = 0;
      expected.LegendSamples = 1;
      expected.LegendColorAsGraphs = 0;
      expected.LegendPosition = 1;
      // The legend defaults that replace what the options record holds.
      expected.LegendFont = MakeFontRecord("MS Sans Serif", 8);
    } else {
      expected.LegendShown = 1;
      expected.LegendSamples = 0;
      expected.LegendColorAsGraphs = 1;
      expected.LegendPosition = 2;
      expected.LegendFont = MakeFontRecord("Arial", 10, 0x333333, 2);
    }
    EXPECT_TRUE(SameDocProps(read.Settings, expected)) << "version " << c.Version;
  }
}

TEST(OldFormatTest, GraphsBeyondThirtyAreSkippedWithTheirCommentsAndContinuations) {
  std::vector<TOldRecord> records{OldSettingsRecord()};
  // 29 y(x) graphs and then a table make 30; the table that follows is the 31st.
  for (int i = 0; i < 29; ++i) records.push_back(OldGraphRecord(0));
  // The 30th graph is a table of 150 points; the 31st, skipped, one of 200.
  records.push_back(OldGraphRecord(6).Points(TablePoints(0, 150)));
  // The 30th table gets rows 100 to 149 from this continuation; a second one would have started at
  // row 200.
  records.push_back(TOldRecord(7).Points(TablePoints(100, 150)));
  // The 31st graph and its continuation must both be skipped without error.
  records.push_back(OldGraphRecord(6).Points({{99, 99}}));
  records.push_back(TOldRecord(7).Points({{98, 98}}));
  for (int k = 0; k < 3; ++k) {
    TOldRecord comments(-2);
    // 13 slots fill 1 + 13 * 151 = 1964 bytes, and a 14th would pass 2028; numbering carries
    // across records, so c29 is slot 3 of the third record.
    for (int i = 0; i < 13; ++i)
      comments.Text(1 + static_cast<std::size_t>(i) * 151, "c" + std::to_string(13 * k + i));
    records.push_back(comments);
  }
  TDocumentData read;
  ASSERT_EQ(Read(records, read), TDocReadStatus::Ok);
  ASSERT_EQ(read.Graphs.size(), 30u);
  EXPECT_EQ(read.Graphs[0].Comment, "c0");
  EXPECT_EQ(read.Graphs[29].Comment, "c29");
  const TGraphRecord& last = read.Graphs[29];
  EXPECT_EQ(last.TablePoints[149].X, TableX(149));
  // The skipped graph's continuation does not write into the 30th graph's rows 200 and on.
  EXPECT_TRUE(IsEmptyCell(last.TablePoints[200].X));
  EXPECT_EQ(last.TablePoints[0].X, TableX(0));
}

TEST(OldFormatTest, TextsEndAtAZeroByte) {
  TOldRecord comments(-2);
  // The length byte says 5, but the text ends at the zero byte and reads as "ab".
  comments.Text(1, std::string("ab\0cd", 5));
  TDocumentData read;
  ASSERT_EQ(Read({OldSettingsRecord(), OldGraphRecord(0).Text(24, std::string("x\0+1", 4)), comments}, read),
            TDocReadStatus::Ok);
  EXPECT_EQ(read.Graphs[0].YFromX.Formula, "x");
  EXPECT_EQ(read.Graphs[0].Comment, "ab");
}

TEST(OldFormatTest, CommentsRecordsBeforeTheirGraphsAssignNothing) {
  TOldRecord comments(-2);
  comments.Text(1, "early");
  TDocumentData read;
  // A comments record placed before any graph has no graphs to match, so the graph read afterwards
  // gets no comment.
  ASSERT_EQ(Read({OldSettingsRecord(), comments, OldGraphRecord(0)}, read), TDocReadStatus::Ok);
  EXPECT_EQ(read.Graphs[0].Comment, "");
}

TEST(OldFormatTest, ValuesTheEarlierProgramStoredDifferentlyAreRepaired) {
  // Each value here is repaired rather than refused: a colour index past the palette, point size
  // 0, an interval given as 5 to 1, NaN and minus infinity in table cells.
  TOldRecord graph = OldGraphRecord(0, 16);  // colour index beyond the palette
  graph.Int32(16, 0);                        // point size 0
  graph.Ext(282, 5).Ext(292, 1);             // interval out of order
  TOldRecord table = OldGraphRecord(6);
  // The first point's X is NaN and the second point's Y is -EmptyCell; both must read as empty
  // cells, while the third point is kept.
  table.Points({{std::numeric_limits<Extended>::quiet_NaN(), 1}, {2, -EmptyCell}, {3, 4}});
  TOldRecord settings = OldSettingsRecord();
  settings.U8(116, 16);  // background colour index beyond the palette
  TDocumentData read;
  ASSERT_EQ(Read({settings, graph, table}, read), TDocReadStatus::Ok);
  const TGraphStyle style = DefaultGraphStyle();
  EXPECT_EQ(read.Graphs[0].Color, style.Color);
  EXPECT_EQ(read.Graphs[0].PointWidth, style.PointWidth);
  EXPECT_LT(read.Graphs[0].YFromX.From, read.Graphs[0].YFromX.To);
  EXPECT_TRUE(IsEmptyCell(read.Graphs[1].TablePoints[0].X));
  EXPECT_TRUE(IsEmptyCell(read.Graphs[1].TablePoints[1].Y));
  EXPECT_EQ(read.Graphs[1].TablePoints[2].Y, 4);
  // Background index 16 is past the palette and falls back to 0xFFFFFF.
  EXPECT_EQ(read.Settings.BackgroundColor, 0xFFFFFF);
}

// ---- Validation of the settings record ----

struct TBrokenSettings {
  // Each entry names one change that makes an otherwise valid settings record fail.
  const char* Name;
  void (*Break)(TOldRecord&);
};

// Each case changes one field of a fresh OldSettingsRecord, so only that field can cause the
// rejection.
const TBrokenSettings BrokenSettings[] = {
    {"MinX not below MaxX", [](TOldRecord& r) { r.Ext(0, 6); }},
    {"MinY not below MaxY after rounding", [](TOldRecord& r) { r.Ext(10, 3.0000000001L); }},
    {"MaxX out of range", [](TOldRecord& r) { r.Ext(20, 1.01E100L); }},
    {"MaxY NaN", [](TOldRecord& r) { r.Ext(30, std::numeric_limits<Extended>::quiet_NaN()); }},
    {"X coefficient 0", [](TOldRecord& r) { r.Ext(40, 0); }},
    {"Y coefficient beyond 1E50", [](TOldRecord& r) { r.Ext(50, 2E50L); }},
    {"X log base 1", [](TOldRecord& r) { r.Ext(60, 1); }},
    {"Y log base beyond 1000", [](TOldRecord& r) { r.Ext(70, 1001); }},
    {"log X bound too large", [](TOldRecord& r) { r.Ext(20, 400).U8(90, 1); }},
    {"steps 0", [](TOldRecord& r) { r.Int32(80, 0); }},
    {"steps 20001", [](TOldRecord& r) { r.Int32(80, 20001); }},
    {"gap 0", [](TOldRecord& r) { r.Int32(84, 0); }},
    {"grid step 0", [](TOldRecord& r) { r.Ext(104, 0); }},
    {"radius step out of range", [](TOldRecord& r) { r.Ext(130, -2E100L); }},
    {"angle step beyond 2", [](TOldRecord& r) { r.Ext(150, 2.5L); }},
    {"tick step 0", [](TOldRecord& r) { r.Ext(814, 0); }},
    {"number step 0", [](TOldRecord& r) { r.Ext(1152, 0); }},
    {"axis font size 0", [](TOldRecord& r) { r.Int32(436, 0); }},
    {"number font size negative", [](TOldRecord& r) { r.Int32(1424, -1); }},
    {"default interval out of order", [](TOldRecord& r) { r.Ext(1480, -3); }},
    {"unconverted interval out of order", [](TOldRecord& r) { r.Ext(1658, 2); }},
    {"unconverted bound out of range", [](TOldRecord& r) { r.Ext(1688, 1E101L); }},
    {"default steps 0", [](TOldRecord& r) { r.Int32(1524, 0); }},
    {"unconverted steps beyond 20000", [](TOldRecord& r) { r.Int32(1700, 20001); }},
    {"default gap beyond 1000000", [](TOldRecord& r) { r.Int32(1652, 1000001); }},
    {"equation columns 9", [](TOldRecord& r) { r.Int32(1644, 9); }},
    {"field rows 101", [](TOldRecord& r) { r.Int32(1756, 101); }},
    {"segment length 0", [](TOldRecord& r) { r.Int32(1760, 0); }},
};

TEST(OldFormatTest, SettingsRecordValidation) {
  bool badFormat = true;
  // A valid record passes and clears badFormat, which starts out true so that the clearing is
  // observed.
  EXPECT_TRUE(CheckOldFormatData(OldSettingsRecord().Bytes(), badFormat));
  EXPECT_FALSE(badFormat);
  // Bounds up to 1.001*10^100 pass.
  TOldRecord wide = OldSettingsRecord();
  // Bounds of 1.0009E100 pass, while the MaxX case of 1.01E100 fails, so the limit lies between
  // the two.
  wide.Ext(0, -1.0009E100L).Ext(20, 1.0009E100L);
  EXPECT_TRUE(ValidateDocProps(wide.Bytes()));
  for (const TBrokenSettings& c : BrokenSettings) {
    TOldRecord record = OldSettingsRecord();
    c.Break(record);
    EXPECT_FALSE(ValidateDocProps(record.Bytes())) << c.Name;
    // A rejected record must also set badFormat, and the full read must report IncorrectFormat.
    EXPECT_FALSE(CheckOldFormatData(record.Bytes(), badFormat)) << c.Name;
    EXPECT_TRUE(badFormat) << c.Name;
    TDocumentData document;
    EXPECT_EQ(ReadDocumentData(record.Bytes(), document), TDocReadStatus::IncorrectFormat) << c.Name;
  }
}

// ---- Damaged files ----

TEST(OldFormatTest, MalformedFilesAreRefusedAndChangeNothing) {
  TOldRecord longComment(-2);
  // Slot 12 starts at 1 + 12 * 151 = 1813; a length byte of 151 is one more than a slot holds.
  longComment.U8(1 + 12 * 151, 151);
  TOldLabel label;
  label.Text = "t";
  TOldLabel small = label;
  // One byte fewer than the 54 property bytes that are read.
  small.PropsSize = 53;
  // A count of one and a text that fills the whole record without a zero byte.
  std::string unterminated(2, '\0');
  // The count is 1, with its high byte left at zero; 2 + 2025 = 2027 bytes fill exactly one
  // record's payload, and no zero byte ends the text.
  unterminated[0] = 1;
  unterminated += std::string(2025, 'x');
  const struct {
    const char* Name;
    std::vector<TOldRecord> Records;
  } cases[] = {
      {"record kind 8", {OldSettingsRecord(), TOldRecord(8)}},
      {"record kind -4", {OldSettingsRecord(), TOldRecord(-4)}},
      {"comment longer than 150", {OldSettingsRecord(), OldGraphRecord(0), longComment}},
      {"relation 3", {OldSettingsRecord(), OldGraphRecord(4).U8(280, 3)}},
      {"orientation 2", {OldSettingsRecord(), OldGraphRecord(5).U8(280, 2)}},
      {"more labels than the stream holds", OldLabelRecords(OldLabelStream({label, label}, 3))},
      {"label properties shorter than used", OldLabelRecords(OldLabelStream({small}, 1))},
      {"label text without end", OldLabelRecords(unterminated)},
  };
  for (const auto& c : cases) {
    std::vector<TOldRecord> records = c.Records;
    // The label-only cases get a settings record in front, so the refusal comes from the label
    // stream and not from a missing settings record.
    if (static_cast<std::int8_t>(records.front().Bytes()[0]) == OldLabelData)
      records.insert(records.begin(), OldSettingsRecord());
    // The sample has seven graphs; still having seven after the refusal shows that a refused read
    // leaves the target unchanged.
    TDocumentData document = curvella::test::MakeSampleDocument();
    EXPECT_EQ(Read(records, document), TDocReadStatus::IncorrectFormat) << c.Name;
    EXPECT_EQ(document.Graphs.size(), 7u) << c.Name;
  }
  // The same label streams told right are read.
  TDocumentData document;
  // With the count told right, the two short labels fit in a single record, so that record alone
  // is read.
  ASSERT_EQ(Read({OldSettingsRecord(), OldLabelRecords(OldLabelStream({label, label}, 2))[0]}, document),
            TDocReadStatus::Ok);
  EXPECT_EQ(document.Labels.size(), 2u);
}

TEST(OldFormatTest, FilesWithoutAWholeValidRecordHaveAnIncorrectFormat) {
  // Every length is shorter than one 2028-byte record, including 2027.
  for (std::size_t length : {0, 1, 9, 10, 2027}) {
    TDocumentData document;
    EXPECT_EQ(ReadDocumentData(OldSettingsRecord().Bytes().substr(0, length), document),
              TDocReadStatus::IncorrectFormat)
        << length;
  }
}

TEST(OldFormatTest, CheckOfFiles) {
  const std::string folder = curvella::test::ConfigDir();
  bool badFormat = true;
  // A missing file is not a format problem, so badFormat ends up false.
  EXPECT_FALSE(CheckOldFormatFile(platform::JoinPath(folder, "missing.cvg"), badFormat));
  EXPECT_FALSE(badFormat);

  const std::string shortFile = platform::JoinPath(folder, "short.cvg");
  // The temporary stream is closed at the end of this statement, before the file is checked; 2000
  // bytes is less than one record.
  std::ofstream(shortFile, std::ios::binary) << OldSettingsRecord().Bytes().substr(0, 2000);
  EXPECT_FALSE(CheckOldFormatFile(shortFile, badFormat));
  EXPECT_TRUE(badFormat);

  const std::string good = platform::JoinPath(folder, "old.cvg");
  std::ofstream(good, std::ios::binary) << OldFile(FullOldFile());
  EXPECT_TRUE(CheckOldFormatFile(good, badFormat));
  EXPECT_FALSE(badFormat);
  // An old-format file must not be taken for the current format, and must read through
  // ReadDocumentFile into the expected document.
  EXPECT_FALSE(IsNewFormatFile(good));
  TDocumentData read;
  ASSERT_EQ(ReadDocumentFile(good, read), TDocReadStatus::Ok);
  ExpectSameDocuments(ExpectedFullDocument(), read);
}

}  // namespace
