// Tests of the current document file format: layout, round trip, validation and damaged files.
#include "document/DocFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "document/GraphManager.h"
#include "document/OldFormat.h"
#include "document/ShellServices.h"
#include "platform/Paths.h"
#include "tests/common/FifoSupport.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestSupport.h"
#include "tests/document/DocumentSamples.h"
#include "tests/document/HandMadeRecords.h"
#include "tests/document/OldFormatBuilder.h"

namespace {

using curvella::test::ByteImage;
using curvella::test::ExpectSameDocuments;
using curvella::test::HandMadeDefaultsFile;
using curvella::test::MakeGraph;
using curvella::test::MakeSampleDocument;
using curvella::test::SameLabels;

// Offsets of the file layout.
constexpr std::size_t SettingsOffset = 14;
// The graph count follows the 14-byte header and the settings record. An empty document is 2985
// bytes, which is this offset plus two 4-byte counts: the graph count and the label count.
constexpr std::size_t GraphCountOffset = 2977;
// The first graph entry begins right after the 4-byte graph count, at 2977 + 4.
constexpr std::size_t FirstGraphOffset = 2981;

// Replaces the four bytes at offset with value as TBinaryWriter encodes it, so the byte order
// always matches what the reader expects. std::string::replace throws std::out_of_range if offset
// lies past the end of data.
void PutInt32(std::string& data, std::size_t offset, std::int32_t value) {
  TBinaryWriter writer;
  writer.WriteInt32(value);
  data.replace(offset, 4, writer.Data());
}

// Overwrites an extended value in place with EncodeExtended's bytes. The corruption table uses
// this to plant NaN, out-of-range bounds and the empty-cell marker where a valid value was stored.
void PutExtended(std::string& data, std::size_t offset, Extended value) {
  const TExtendedBytes bytes = EncodeExtended(value);
  data.replace(offset, bytes.size(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Decodes the Int32 stored at offset through TBinaryReader. The tests use it to read counts and to
// check that a planted offset still holds the value the layout predicts.
std::int32_t Int32At(const std::string& data, std::size_t offset) {
  TBinaryReader in(std::string_view(data).substr(offset, 4));
  return in.ReadInt32();
}

// Builds a settings record filled by SetDefaultDocProps. Because the values are deterministic,
// encoded documents and the offsets computed from them stay stable.
TDocPropsRecord Defaults() {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  return settings;
}

// Unlike a default-constructed TDocumentData, the settings are set to the defaults. Every fixture
// document therefore starts from the same known settings bytes.
TDocumentData EmptyDocument() {
  TDocumentData document;
  SetDefaultDocProps(document.Settings);
  return document;
}

// A document with a single graph.
TDocumentData OneGraph(const TGraphRecord& graph) {
  // The returned document has no labels, so its encoding ends with a zero label count right after
  // this graph.
  TDocumentData document = EmptyDocument();
  document.Graphs.push_back(graph);
  return document;
}

// ---- Layout ----

TEST(DocFileTest, EmptyDocumentIsHeaderSettingsAndTwoZeroCounts) {
  // Settings whose bytes are known: those of the hand-made defaults file after its version.
  const ByteImage settingsFile = HandMadeDefaultsFile();
  // The settings come from the hand-made file, not from SetDefaultDocProps. The bytes compared at
  // SettingsOffset are then fixed by that file, and the encoder can't pass by agreeing with
  // itself.
  TDocumentData document;
  TBinaryReader reader(settingsFile.Data());
  // The -1 argument is passed through unchanged. What it selects is decided inside ReadDocProps.
  ASSERT_TRUE(ReadDocProps(document.Settings, reader, -1));
  const std::string data = EncodeDocument(document);
  // 2985 = 14 header bytes + DocPropsRecordSize + 4-byte graph count + 4-byte label count.
  ASSERT_EQ(data.size(), 2985u);
  // The header is the 10 magic characters followed by an Int32 version. The explicit length 14
  // keeps the embedded NUL bytes in the expected string.
  EXPECT_EQ(data.substr(0, 14), std::string("CVDocument\xC8\0\0\0", 14));
  EXPECT_EQ(data.substr(SettingsOffset, DocPropsRecordSize), settingsFile.Data().substr(4));
  EXPECT_EQ(data.substr(GraphCountOffset), std::string(8, '\0'));  // no graphs, no labels
}

// Every style field gets a distinct non-default value, so a field written at the wrong offset or
// width shows up as a byte mismatch.
TEST(DocFileTest, GraphEntryIsKindStyleCommentAndKindPart) {
  TGraphRecord graph = MakeGraph(gkYFromX, Defaults());
  graph.Style() = TGraphStyle{1, 0, 2, 0x00332211, 6, 0x04030201, 3, 0x0B, 5};
  graph.Comment = "abc";
  graph.YFromX.Formula = "x";
  static_cast<TFunctionSettings&>(graph.YFromX) = TFunctionSettings{1, 0, -1.5L, 2.5L, 100, 50};
  // 70 bytes in all: 4 for the kind, 24 for the style, 7 for the counted comment (4 + 3), 5 for
  // the counted formula (4 + 1), and 30 for the settings (two bytes, two 10-byte extendeds, two
  // Int32s).
  ByteImage entry(4 + 24 + 7 + 5 + 30);
  // Offsets here are relative to the start of the entry; the document places it at
  // FirstGraphOffset.
  entry.Int32(0, gkYFromX);
  entry.Byte1(4, 1);  // the style
  entry.Byte1(5, 0);
  entry.Byte1(6, 2);
  entry.Int32(7, 0x00332211);
  entry.Byte1(11, 6);
  entry.Int32(12, 0x04030201);
  entry.Int32(16, 3);
  entry.Int32(20, 0x0B);
  entry.Int32(24, 5);
  entry.Int32(28, 3);  // the comment, counted
  entry.Chars(32, "abc");
  entry.Int32(35, 1);  // the formula, counted
  entry.Chars(39, "x");
  entry.Byte1(40, 1);  // the settings of the kind
  entry.Byte1(41, 0);
  entry.Ext(42, -1.5L);
  entry.Ext(52, 2.5L);
  entry.Int32(62, 100);
  entry.Int32(66, 50);

  const std::string data = EncodeDocument(OneGraph(graph));
  // The graph count, 1, is stored little-endian as an Int32 right before the entry.
  EXPECT_EQ(data.substr(GraphCountOffset, 4), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(data.substr(FirstGraphOffset, entry.Data().size()), entry.Data());
  // After the one entry only the zero label count remains, so nothing follows the kind part.
  EXPECT_EQ(data.substr(FirstGraphOffset + entry.Data().size()), std::string(4, '\0'));  // no labels
}

// Each kind's part size is measured from the total document size, so each case checks that the
// kind writes exactly that many bytes.
TEST(DocFileTest, KindPartSizes) {
  // Entry size after kind, style and an empty comment (32 bytes), with empty formulas.
  const struct {
    std::int32_t Kind;
    std::size_t PartSize;
  } cases[] = {
      {gkYFromX, 4 + 30},   {gkXFromY, 4 + 30},   {gkPolar, 4 + 29}, {gkParam, 8 + 29},
      {gkEquation, 8 + 53}, {gkDifField, 8 + 53}, {gkTable, 4 + 4},
  };
  // Worked example for gkYFromX: 2985 + 32 + 34 = 3051 bytes. The 32 are 4 for the kind, 24 for
  // the style and 4 for the empty comment's length; the 34 are 4 for the empty formula's length
  // and 30 for the settings.
  for (const auto& c : cases) {
    const std::string data = EncodeDocument(OneGraph(MakeGraph(c.Kind, Defaults())));
    EXPECT_EQ(data.size(), 2985 + 32 + c.PartSize) << "kind " << c.Kind;
  }
}

// Only the Y of row 5 is set. The writer must still count the row as used, and it writes every
// earlier row even though they are empty.
TEST(DocFileTest, TableWritesRowsUpToTheLastUsedOne) {
  TGraphRecord table = MakeGraph(gkTable, Defaults());
  // TablePoints is zero-based, so index 4 is row 5.
  table.TablePoints[4].Y = 2.5L;  // row 5, its X unused
  table.TableOptions = 6;
  const std::string data = EncodeDocument(OneGraph(table));
  // The row count sits 32 bytes into the entry: after the kind, the style and the empty comment's
  // length.
  const std::size_t rows = FirstGraphOffset + 32;
  ASSERT_EQ(Int32At(data, rows), 5);
  // Rows 1 to 4 were never set, yet each is written as 20 bytes holding two empty-cell extendeds.
  for (std::size_t row = 0; row < 4; ++row) {
    TBinaryReader in(std::string_view(data).substr(rows + 4 + row * 20, 20));
    EXPECT_TRUE(IsEmptyCell(in.ReadExtended()));
    EXPECT_TRUE(IsEmptyCell(in.ReadExtended()));
  }
  // The table options follow the last row: 3013 + 4 + 100 = 3117 here.
  EXPECT_EQ(Int32At(data, rows + 4 + 5 * 20), 6);
  // The file ends with 4 bytes of options and then the 4-byte zero label count.
  EXPECT_EQ(data.size(), rows + 4 + 5 * 20 + 4 + 4);

  TDocumentData read;
  // Reading the file back must restore the same record, and UsedTableRows must again find row 5 as
  // the last used one.
  ASSERT_EQ(ReadNewFormat(data, read), TDocReadStatus::Ok);
  EXPECT_TRUE(SameGraphRecords(read.Graphs[0], table));
  EXPECT_EQ(UsedTableRows(read.Graphs[0]), 5);
}

TEST(DocFileTest, TableWithoutUsedRowsWritesNoRows) {
  // With no used rows the part is only the zero row count and the options, matching the 4 + 4 of
  // KindPartSizes.
  const std::string data = EncodeDocument(OneGraph(MakeGraph(gkTable, Defaults())));
  EXPECT_EQ(Int32At(data, FirstGraphOffset + 32), 0);
  // 8 is the option value a default table record carries.
  EXPECT_EQ(Int32At(data, FirstGraphOffset + 36), 8);  // the table options
}

// ---- Round trip ----

TEST(DocFileTest, RoundTripOfEveryKindLabelsAndAFullTableIsByteForByte) {
  // The sample covers every kind, labels and a table filled to TablePointCount rows.
  const TDocumentData document = MakeSampleDocument();
  const std::string data = EncodeDocument(document);
  TDocumentData read;
  // ReadDocumentData is used here, not ReadNewFormat, so format detection is also on the path.
  ASSERT_EQ(ReadDocumentData(data, read), TDocReadStatus::Ok);
  ExpectSameDocuments(document, read);
  EXPECT_EQ(UsedTableRows(read.Graphs.back()), TablePointCount);
  // Re-encoding what was read must reproduce the original bytes exactly, so reading loses nothing
  // the writer stores.
  EXPECT_EQ(EncodeDocument(read), data);
}

TEST(DocFileTest, RoundTripThroughAFile) {
  const TDocumentData document = MakeSampleDocument();
  // ConfigDir is the test's working folder; the DocFileFiles tests also count the files inside it.
  const std::string path = platform::JoinPath(curvella::test::ConfigDir(), "sample.cvg");
  ASSERT_TRUE(WriteDocumentFile(path, document));
  // A file written by WriteDocumentFile must begin with the magic that IsNewFormatFile checks.
  EXPECT_TRUE(IsNewFormatFile(path));
  TDocumentData read;
  ASSERT_EQ(ReadDocumentFile(path, read), TDocReadStatus::Ok);
  ExpectSameDocuments(document, read);
}

// The Int32 at offset 10 is the version that follows the 10-character magic. Any value there still
// reads as Ok.
TEST(DocFileTest, VersionIsNotCompared) {
  std::string data = EncodeDocument(MakeSampleDocument());
  PutInt32(data, 10, 7);
  TDocumentData read;
  EXPECT_EQ(ReadNewFormat(data, read), TDocReadStatus::Ok);
}

TEST(DocFileTest, TextsEndAtTheirFirstNulAndFallBackToTheEarlierCodePage) {
  TGraphRecord graph = MakeGraph(gkPolar, Defaults());
  // The comment holds five bytes with a NUL in the middle. Only the bytes before the NUL survive
  // the round trip.
  graph.Comment = std::string("ab\0cd", 5);
  graph.Polar.Formula = "\xE0+1";  // Windows-1251 for a Cyrillic letter, not UTF-8
  TDocumentData read;
  ASSERT_EQ(ReadNewFormat(EncodeDocument(OneGraph(graph)), read), TDocReadStatus::Ok);
  EXPECT_EQ(read.Graphs[0].Comment, "ab");
  EXPECT_EQ(read.Graphs[0].Polar.Formula, "а+1");
  // The flag stored next to the formula must still read correctly, so the converted text did not
  // shift the following bytes.
  EXPECT_EQ(read.Graphs[0].Polar.UseDocDefaults, graph.Polar.UseDocDefaults);
}

TEST(DocFileTest, BytesAfterTheLabelsAreIgnored) {
  // Eight extra bytes after the label list are ignored; the reader stops once the declared labels
  // are read.
  std::string data = EncodeDocument(MakeSampleDocument());
  data += "trailing";
  TDocumentData read;
  EXPECT_EQ(ReadNewFormat(data, read), TDocReadStatus::Ok);
}

// ---- Damaged files ----

TEST(DocFileTest, EveryTruncationFailsAndChangesNothing) {
  // The last graph becomes a table with three used rows, because row 3 has an X. Truncation points
  // then also fall between table rows.
  TDocumentData document = MakeSampleDocument();
  document.Graphs.back() = MakeGraph(gkTable, document.Settings);
  document.Graphs.back().TablePoints[2].X = 1;
  const std::string data = EncodeDocument(document);
  // The target is pre-filled with the sample so that any partial change made by a failed read is
  // visible in its counts.
  const TDocumentData before = MakeSampleDocument();
  // Every prefix length from 0 up to one byte short of the whole file is tried. None of them is a
  // valid document.
  for (std::size_t length = 0; length < data.size(); ++length) {
    TDocumentData target = before;
    const TDocReadStatus status = ReadDocumentData(std::string_view(data).substr(0, length), target);
    // Shorter than the magic, the data is tried as the earlier format, which finds no whole record.
    const TDocReadStatus expected =
        length < 10 ? TDocReadStatus::IncorrectFormat : TDocReadStatus::CannotLoad;
    // Prefixes of 10 bytes or more carry the full magic, so running out of data reads as
    // CannotLoad rather than a format error.
    ASSERT_EQ(status, expected) << "length " << length;
    ASSERT_EQ(target.Graphs.size(), before.Graphs.size());
    ASSERT_EQ(target.Labels.size(), before.Labels.size());
  }
}

// One damaged-file case: a valid document is encoded, one Int32 or extended at Offset is replaced
// by Value, and the read must return Expected.
struct TCorruption {
  const char* Name;
  TDocumentData (*Document)();
  std::size_t Offset;  // where the Int32 or extended is put
  bool IsExtended;
  // Checked before patching, so a layout change that moves a field makes the case fail instead of
  // silently damaging the wrong bytes.
  Extended Before;  // what the intact file holds there
  Extended Value;
  TDocReadStatus Expected;
};

// The one-byte comment and formula fix the offsets listed below: comment length at 2981 + 4 + 24 =
// 3009, and formula length at 3009 + 4 + 1 = 3014.
TDocumentData YFromXDocument() {
  TGraphRecord graph = MakeGraph(gkYFromX, Defaults());
  graph.Comment = "c";
  graph.YFromX.Formula = "x";
  return OneGraph(graph);
}

TDocumentData EquationDocument() {
  return OneGraph(MakeGraph(gkEquation, Defaults()));
}

TDocumentData DifFieldDocument() {
  return OneGraph(MakeGraph(gkDifField, Defaults()));
}

// Two used rows, so the row count at 3013 reads 2 and the first X at 3017 reads 1.
TDocumentData TableDocument() {
  TGraphRecord table = MakeGraph(gkTable, Defaults());
  table.TablePoints[0] = {1, 2};
  table.TablePoints[1] = {3, 4};
  return OneGraph(table);
}

// A document with no graphs, so the label count takes the graph slot at 2981 and the label fields
// follow it.
TDocumentData LabelDocument() {
  TDocumentData document = EmptyDocument();
  TAnnotationRecord label;
  label.Text = "t";
  label.Font = MakeFontRecord("Arial", 10);
  label.X = label.Y = 0.5L;
  document.Labels.push_back(label);
  return document;
}

// Offsets in YFromXDocument: comment length 3009, formula length 3014, settings 3019 (From 3021,
// To 3031, steps 3041), label count 3049. In TableDocument: row count 3013, first X 3017. In
// LabelDocument: label count 2981, text length 2985, font size 2994, background 3032, X 3037.
const TCorruption Corruptions[] = {
    {"unknown kind", YFromXDocument, FirstGraphOffset, false, 0, 7, TDocReadStatus::IncorrectFormat},
    {"negative kind", YFromXDocument, FirstGraphOffset, false, 0, -1, TDocReadStatus::IncorrectFormat},
    {"negative graph count", YFromXDocument, GraphCountOffset, false, 1, -1, TDocReadStatus::IncorrectFormat},
    {"graph count beyond the file", YFromXDocument, GraphCountOffset, false, 1, 2,
     TDocReadStatus::CannotLoad},
    {"huge graph count", YFromXDocument, GraphCountOffset, false, 1, 0x7FFFFFFF,
     TDocReadStatus::IncorrectFormat},
    {"negative comment length", YFromXDocument, 3009, false, 1, -5, TDocReadStatus::IncorrectFormat},
    {"comment beyond the file", YFromXDocument, 3009, false, 1, 1000000, TDocReadStatus::CannotLoad},
    {"formula beyond the file", YFromXDocument, 3014, false, 1, 0x7FFFFFFF, TDocReadStatus::CannotLoad},
    {"interval out of order", YFromXDocument, 3021, true, -10, 20, TDocReadStatus::IncorrectFormat},
    {"bound out of range", YFromXDocument, 3031, true, 10, 1E101L, TDocReadStatus::IncorrectFormat},
    {"bound NaN", YFromXDocument, 3031, true, 10, std::numeric_limits<Extended>::quiet_NaN(),
     TDocReadStatus::IncorrectFormat},
    {"zero steps", YFromXDocument, 3041, false, 500, 0, TDocReadStatus::IncorrectFormat},
    {"line width 0", YFromXDocument, FirstGraphOffset + 4 + 8, false, 1, 0, TDocReadStatus::IncorrectFormat},
    {"colour beyond 24 bits", YFromXDocument, FirstGraphOffset + 4 + 3, false, 0x008000, 0x01000000,
     TDocReadStatus::IncorrectFormat},
    {"negative label count", YFromXDocument, 3049, false, 0, -1, TDocReadStatus::IncorrectFormat},
    {"label count beyond the file", YFromXDocument, 3049, false, 0, 1, TDocReadStatus::CannotLoad},
    {"relation 3", EquationDocument, FirstGraphOffset + 36, false, 0, 3, TDocReadStatus::IncorrectFormat},
    {"orientation 2", DifFieldDocument, FirstGraphOffset + 36, false, 0, 2, TDocReadStatus::IncorrectFormat},
    {"table of 2001 rows", TableDocument, 3013, false, 2, 2001, TDocReadStatus::IncorrectFormat},
    {"table of -1 rows", TableDocument, 3013, false, 2, -1, TDocReadStatus::IncorrectFormat},
    {"table rows beyond the file", TableDocument, 3013, false, 2, 3, TDocReadStatus::CannotLoad},
    {"table cell NaN", TableDocument, 3017, true, 1, std::numeric_limits<Extended>::quiet_NaN(),
     TDocReadStatus::IncorrectFormat},
    {"table cell -infinity", TableDocument, 3017, true, 1, -EmptyCell, TDocReadStatus::IncorrectFormat},
    {"label text beyond the file", LabelDocument, 2985, false, 1, 100, TDocReadStatus::CannotLoad},
    {"label font size 0", LabelDocument, 2994, false, 10, 0, TDocReadStatus::IncorrectFormat},
    {"label background beyond 24 bits", LabelDocument, 3032, false, 0, -1, TDocReadStatus::IncorrectFormat},
    {"label position infinite", LabelDocument, 3037, true, 0.5L, EmptyCell, TDocReadStatus::IncorrectFormat},
    {"settings interval out of order", EmptyDocument, SettingsOffset + 1198, true, -10, 11,
     TDocReadStatus::IncorrectFormat},
    {"settings step count 0", EmptyDocument, SettingsOffset + 1278, false, 500, 0,
     TDocReadStatus::IncorrectFormat},
};

// Each case must leave the target exactly as it was. The sample is checked by its 7 graphs, its 2
// labels and its first formula.
TEST(DocFileTest, DamagedValuesAreRefusedAndChangeNothing) {
  for (const TCorruption& c : Corruptions) {
    // A fresh document is encoded per case, so earlier patches never carry into later cases.
    const TDocumentData original = c.Document();
    std::string data = EncodeDocument(original);
    TDocumentData intact;
    // The unpatched encoding must read as Ok, so any failure below comes from the single patched
    // value.
    ASSERT_EQ(ReadNewFormat(data, intact), TDocReadStatus::Ok) << c.Name;
    if (c.IsExtended) {
      TBinaryReader in(std::string_view(data).substr(c.Offset, ExtendedSize));
      ASSERT_EQ(in.ReadExtended(), c.Before) << c.Name;
    } else {
      ASSERT_EQ(Int32At(data, c.Offset), c.Before) << c.Name;
    }
    // Int32 values pass through Extended in the table and are cast back. The values used, such as
    // -1 and 0x7FFFFFFF, fit an Int32 exactly.
    if (c.IsExtended)
      PutExtended(data, c.Offset, c.Value);
    else
      PutInt32(data, c.Offset, static_cast<std::int32_t>(c.Value));
    TDocumentData target = MakeSampleDocument();
    // Values outside their allowed range give IncorrectFormat. Counts and lengths that only run
    // past the end of the data give CannotLoad. A graph count of 0x7FFFFFFF is refused as a format
    // error, while 2 fails only for lack of data.
    EXPECT_EQ(ReadNewFormat(data, target), c.Expected) << c.Name;
    EXPECT_EQ(target.Graphs.size(), 7u) << c.Name;
    EXPECT_EQ(target.Labels.size(), 2u) << c.Name;
    EXPECT_EQ(target.Graphs[0].YFromX.Formula, "sin(x)/x") << c.Name;
  }
}

TEST(DocFileTest, MoreGraphsThanTheLimitAreRefused) {
  TDocumentData document = EmptyDocument();
  // Table graphs with no used rows are 40 bytes each, which keeps the encoding of MaxFileGraphs +
  // 1 graphs small.
  document.Graphs.assign(MaxFileGraphs + 1, MakeGraph(gkTable, document.Settings));
  TDocumentData read;
  // One graph over MaxFileGraphs is refused as a format error, not merely as data that runs out.
  EXPECT_EQ(ReadNewFormat(EncodeDocument(document), read), TDocReadStatus::IncorrectFormat);
  document.Graphs.pop_back();
  // Exactly MaxFileGraphs graphs are still accepted, so the limit is inclusive.
  EXPECT_EQ(ReadNewFormat(EncodeDocument(document), read), TDocReadStatus::Ok);
  EXPECT_EQ(read.Graphs.size(), static_cast<std::size_t>(MaxFileGraphs));
}

TEST(DocFileTest, StatusTexts) {
  // The Ok status maps to an empty string. The failure texts are the same strings that the load
  // warnings below expect.
  EXPECT_EQ(DocReadStatusText(TDocReadStatus::Ok), "");
  EXPECT_EQ(DocReadStatusText(TDocReadStatus::IncorrectFormat), "Incorrect format of the file");
  EXPECT_EQ(DocReadStatusText(TDocReadStatus::CannotLoad), "Cannot load file");
}

// ---- Files ----

class DocFileFiles : public ::testing::Test {
 protected:
  // Every file these tests create lives in ConfigDir. FailedWriteLeavesTheTargetAsItWas counts the
  // entries there.
  std::string Path(const std::string& name) const {
    return platform::JoinPath(curvella::test::ConfigDir(), name);
  }
  // Creates or overwrites the file and returns its path. Write failures are not checked.
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string path = Path(name);
    // The temporary ofstream is destroyed at the end of this statement, which closes the file. All
    // bytes are on disk before the path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(DocFileFiles, MagicTest) {
  // The ten magic characters alone are enough; no version or body is needed.
  EXPECT_TRUE(IsNewFormatFile(Write("magic.cvg", "CVDocument")));
  // The comparison is case-sensitive: the lower-case magic is rejected even though the file is
  // long enough.
  EXPECT_FALSE(IsNewFormatFile(Write("lower.cvg", "cvdocument and more")));
  EXPECT_FALSE(IsNewFormatFile(Write("short.cvg", "CVDoc")));
  EXPECT_FALSE(IsNewFormatFile(Path("missing.cvg")));
  // A folder path is rejected like a missing file.
  EXPECT_FALSE(IsNewFormatFile(curvella::test::ConfigDir()));
}

TEST_F(DocFileFiles, FilesThatAreNoDocuments) {
  TDocumentData document = MakeSampleDocument();
  // A missing path and a folder give CannotLoad, while readable files with the wrong contents give
  // IncorrectFormat.
  EXPECT_EQ(ReadDocumentFile(Path("missing.cvg"), document), TDocReadStatus::CannotLoad);
  EXPECT_EQ(ReadDocumentFile(curvella::test::ConfigDir(), document), TDocReadStatus::CannotLoad);
  EXPECT_EQ(ReadDocumentFile(Write("empty.cvg", ""), document), TDocReadStatus::IncorrectFormat);
  EXPECT_EQ(ReadDocumentFile(Write("short.cvg", "CVDoc"), document), TDocReadStatus::IncorrectFormat);
  // A bare 14-byte header has the magic but no settings record, so the read runs out of data.
  EXPECT_EQ(ReadDocumentFile(Write("header.cvg", "CVDocument\xC8\0\0\0"), document),
            TDocReadStatus::CannotLoad);
  // A file beyond the size limit is not read at all.
  const std::string huge = Write("huge.cvg", EncodeDocument(MakeSampleDocument()));
  // resize_file pads the file with zero bytes up to one byte over MaxDocumentFileSize.
  std::filesystem::resize_file(huge, MaxDocumentFileSize + 1);
  EXPECT_EQ(ReadDocumentFile(huge, document), TDocReadStatus::IncorrectFormat);
  // The refused file leaves the sample's 7 graphs in place.
  EXPECT_EQ(document.Graphs.size(), 7u);
}

// A FIFO where a document or the defaults file is expected is refused at once, never waited on.
TEST_F(DocFileFiles, AFifoIsRefusedWithoutWaiting) {
  // The FIFO has no writer, so any plain open or read of it would block.
  curvella::test::TFifo fifo(Path("fifo.cvg"));
  ASSERT_TRUE(fifo.Made());
  const struct {
    const char* name;
    // Each reader has its own definition of refusal, so each lambda turns its result into a single
    // bool.
    std::function<bool()> refuses;  // true when the FIFO was refused
  } readers[] = {
      {"IsNewFormatFile", [&] { return !IsNewFormatFile(fifo.Path()); }},
      {"CheckOldFormatFile",
       [&] {
         bool badFormat = true;
         // Counts as refused only if the check fails and also clears badFormat, meaning the FIFO
         // was rejected as unreadable rather than read and judged.
         return !CheckOldFormatFile(fifo.Path(), badFormat) && !badFormat;
       }},
      {"ReadDocumentFile",
       [&] {
         TDocumentData document;
         return ReadDocumentFile(fifo.Path(), document) == TDocReadStatus::CannotLoad;
       }},
      {"ReadDocPropsFile",
       [&] {
         TDocPropsRecord record = Defaults();
         // The record must come back equal to the defaults it started with, so a refused read
         // writes nothing into it.
         return !ReadDocPropsFile(fifo.Path(), record) && SameDocProps(record, Defaults());
       }},
  };
  for (const auto& reader : readers) {
    bool refused = false;
    // A false result from ReturnsOnItsOwn is reported as the reader having waited on the FIFO.
    EXPECT_TRUE(fifo.ReturnsOnItsOwn([&] { refused = reader.refuses(); })) << reader.name << " waited";
    EXPECT_TRUE(refused) << reader.name;
  }
}

TEST_F(DocFileFiles, FailedWriteLeavesTheTargetAsItWas) {
  // The target already exists, so the test can check that a failed replacement keeps its old
  // bytes.
  const std::string target = Write("kept.cvg", "old contents");
  {
    // The write of the whole document fails part-way, as on a full disk.
    const curvella::test::TFileSizeLimit limit(1000);
    // The limit of 1000 bytes is far below the sample's encoding, which is over the 2985 bytes of
    // an empty document. The write must therefore fail part-way through.
    ASSERT_TRUE(limit.Active());
    // The limit is lifted when this scope ends, before the file is read back and rewritten below.
    EXPECT_FALSE(WriteDocumentFile(target, MakeSampleDocument()));
  }
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(target, bytes));
  EXPECT_EQ(bytes, "old contents");
  // No temporary file is left beside the target.
  const auto filesBeside = [] {
    // The count of 1 assumes the folder holds only the target file, so any leftover temporary
    // raises it.
    return std::distance(std::filesystem::directory_iterator(curvella::test::ConfigDir()),
                         std::filesystem::directory_iterator());
  };
  // The failed write must remove whatever partial file it created.
  EXPECT_EQ(filesBeside(), 1);

  // Without the limit the same write replaces the file.
  EXPECT_TRUE(WriteDocumentFile(target, MakeSampleDocument()));
  TDocumentData read;
  ASSERT_EQ(ReadDocumentFile(target, read), TDocReadStatus::Ok);
  ExpectSameDocuments(MakeSampleDocument(), read);
  // A successful replacement also leaves no second file behind.
  EXPECT_EQ(filesBeside(), 1);
}

}  // namespace

// ---- The document's file commands ----

namespace {

// The main window as the file commands see it.
class TFileShell : public TShellServices {
 public:
  // Recent is a plain list: AppendRecentFile adds at the end and AddRecentFile inserts at the
  // front. Tests compare the list directly.
  int RecentFileCount() const override { return static_cast<int>(Recent.size()); }
  std::string RecentFile(int index) const override { return Recent.at(static_cast<std::size_t>(index)); }
  void AppendRecentFile(const std::string& fileName) override { Recent.push_back(fileName); }
  void UpdateRecentFilesItem() override { ++RecentItemUpdates; }
  void AddRecentFile(const std::string& fileName) override { Recent.insert(Recent.begin(), fileName); }
  void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
  // Records the name the dialog was opened with and counts the calls. On acceptance, fileName is
  // replaced with DialogAnswer.
  bool ExecuteSaveDialog(std::string& fileName) override {
    DialogPreset = fileName;
    ++Dialogs;
    // An empty DialogAnswer stands for the user cancelling, which leaves fileName as it was.
    if (DialogAnswer.empty()) return false;
    fileName = DialogAnswer;
    return true;
  }

  std::vector<std::string> Recent;
  int RecentItemUpdates = 0;
  std::vector<std::string> Warnings;
  std::string DialogAnswer;  // empty: the dialog is cancelled
  std::string DialogPreset;
  int Dialogs = 0;
};

class TCaptionWindow : public TDocumentWindow {
 public:
  // No canvas and a fixed 100 by 100 client area. Only the caption is recorded for the tests to
  // check.
  TCanvas* WindowCanvas() override { return nullptr; }
  TRect ClientRect() const override { return TRect{0, 0, 100, 100}; }
  bool Closing() const override { return false; }
  void InvalidateRect(const TRect&) override {}
  void Invalidate() override {}
  void SetCaption(const std::string& caption) override { Caption = caption; }

  std::string Caption;
};

class DocumentFile : public DocFileFiles {
 protected:
  // Load code writes the global CurrentDocProps, so it is reset before each test. A state left by
  // an earlier test can't satisfy these checks.
  void SetUp() override {
    SetShellServices(&Shell);
    CurrentDocProps = Defaults();
  }
  // Clears the global pointer before Shell is destroyed with the fixture.
  void TearDown() override { SetShellServices(nullptr); }

  // A document holding the sample's settings, graphs and labels.
  std::unique_ptr<TGraphManager> SampleManager(TDocumentWindow* window = nullptr) {
    // The manager gets the sample's settings, graphs and labels, with no computed points.
    const TDocumentData sample = MakeSampleDocument();
    auto manager = std::make_unique<TGraphManager>(sample.Settings, window);
    for (const TGraphRecord& graph : sample.Graphs) manager->AddGraph(graph);
    for (const TAnnotationRecord& label : sample.Labels) manager->AddAnnotation(label);
    // Starting out modified lets the tests see whether a save clears the flag.
    manager->SetModified(true);
    return manager;
  }
  // A path whose folder is a file: nothing can be written there.
  std::string Unwritable() { return platform::JoinPath(Write("blocker", "x"), "doc.cvg"); }

  TFileShell Shell;
};

// SaveToFile writes the file but leaves Modified set. Loading then replaces the empty manager's
// settings and also the global CurrentDocProps.
TEST_F(DocumentFile, SavedDocumentLoadsIntoAnEmptyOne) {
  const auto saved = SampleManager();
  const std::string path = Path("saved.cvg");
  ASSERT_TRUE(saved->SaveToFile(path));
  EXPECT_TRUE(saved->Modified());  // the flags are not touched

  TGraphManager loaded(Defaults());
  ASSERT_TRUE(loaded.LoadFromFile(path));
  const TDocumentData sample = MakeSampleDocument();
  EXPECT_TRUE(SameDocProps(loaded.Settings(), sample.Settings));
  EXPECT_TRUE(SameDocProps(CurrentDocProps, sample.Settings));
  ASSERT_EQ(loaded.GraphCount(), static_cast<int>(sample.Graphs.size()));
  for (int i = 0; i < loaded.GraphCount(); ++i) {
    EXPECT_TRUE(SameGraphRecords(loaded.GetGraph(i)->Record(), sample.Graphs[static_cast<std::size_t>(i)]));
    // Loading restores the records only; no points are computed for any graph.
    EXPECT_EQ(loaded.GetGraph(i)->PointsSize(), 0);  // nothing computed
  }
  ASSERT_EQ(loaded.AnnotationCount(), 2);
  EXPECT_TRUE(SameLabels(loaded.GetAnnotation(0)->Record(), sample.Labels[0]));
  // A successful load shows no warning.
  EXPECT_TRUE(Shell.Warnings.empty());
}

TEST_F(DocumentFile, FailedLoadWarnsAndChangesNothing) {
  // Dropping the last byte leaves the final label incomplete, which is a CannotLoad failure.
  std::string damaged = EncodeDocument(MakeSampleDocument());
  damaged.resize(damaged.size() - 1);
  std::string wrongKind = EncodeDocument(OneGraph(MakeGraph(gkPolar, Defaults())));
  // Kind 9 is not a known graph kind, so the read fails as IncorrectFormat.
  PutInt32(wrongKind, FirstGraphOffset, 9);
  const struct {
    std::string Path;
    const char* Warning;
  } cases[] = {
      {Path("missing.cvg"), "Cannot load file"},
      {Write("truncated.cvg", damaged), "Cannot load file"},
      {Write("kind.cvg", wrongKind), "Incorrect format of the file"},
      {Write("text.cvg", "just some text"), "Incorrect format of the file"},
  };
  // Each case must show exactly one warning carrying the status text.
  for (const auto& c : cases) {
    Shell.Warnings.clear();
    TDocPropsRecord current = Defaults();
    // MaxX is set to 99 so that any write of the defaults into CurrentDocProps would be caught.
    current.MaxX = 99;
    CurrentDocProps = current;
    TGraphManager manager(Defaults());
    EXPECT_FALSE(manager.LoadFromFile(c.Path)) << c.Path;
    EXPECT_EQ(Shell.Warnings, std::vector<std::string>{c.Warning}) << c.Path;
    EXPECT_EQ(manager.GraphCount(), 0) << c.Path;
    EXPECT_EQ(manager.AnnotationCount(), 0) << c.Path;
    EXPECT_TRUE(SameDocProps(CurrentDocProps, current)) << c.Path;
    EXPECT_TRUE(SameDocProps(manager.Settings(), Defaults())) << c.Path;
  }
}

TEST_F(DocumentFile, FailedSaveToFileWarns) {
  const auto manager = SampleManager();
  // The save fails because the target's folder is a file, and the document stays modified.
  EXPECT_FALSE(manager->SaveToFile(Unwritable()));
  EXPECT_EQ(Shell.Warnings, std::vector<std::string>{"Cannot save file"});
  EXPECT_TRUE(manager->Modified());
}

// A save that runs into the file size limit (ulimit -f) reports "Cannot save file" and the program goes
// on: the old file stays whole and no temporary is left. The save runs in a child process that starts
// with the limit signal's default action, which ends a process, as the program starts with it.
TEST_F(DocumentFile, ASaveBeyondTheFileSizeLimitFailsWithItsMessageAndTheProgramGoesOn) {
  // The manager is created before fork, so the child works on its own copy and its changes don't
  // reach the parent.
  const auto manager = SampleManager();
  const std::string path = Write("limited.cvg", "old contents");
  manager->SetFileName(path);
  manager->SetHasFileName(true);
  const pid_t pid = fork();
  if (pid == 0) {
    // The parent runs with its own disposition for SIGXFSZ. Resetting it in the child recreates
    // the default action, which would end the process.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    // Keeps the hard limit as it is and lowers only the soft limit to 1000 bytes, well below the
    // document's size.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    // Exit code 100 means the limit could not be set; each later check has its own exit code.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
    // _exit leaves the child without running the test framework's exit handlers, which belong to
    // the parent.
    if (manager->Save()) _exit(1);
    if (!manager->Modified()) _exit(2);
    if (Shell.Warnings != std::vector<std::string>{"Cannot save file"}) _exit(3);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Ending by SIGXFSZ rather than exiting would mean the save let the signal end the program.
  ASSERT_FALSE(WIFSIGNALED(status)) << "the save ended the program with signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  // The partial write must not have replaced the old file, and no temporary may remain beside it.
  EXPECT_EQ(bytes, "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(curvella::test::ConfigDir()),
                          std::filesystem::directory_iterator()),
            1);
}

// With a name already set, Save writes directly without opening the dialog, and clears Modified.
TEST_F(DocumentFile, SaveWritesTheDocumentsFile) {
  const auto manager = SampleManager();
  manager->SetFileName(Path("named.cvg"));
  manager->SetHasFileName(true);
  EXPECT_TRUE(manager->Save());
  EXPECT_FALSE(manager->Modified());
  EXPECT_EQ(Shell.Dialogs, 0);
  TDocumentData read;
  EXPECT_EQ(ReadDocumentFile(Path("named.cvg"), read), TDocReadStatus::Ok);
}

// A failed Save keeps the document modified and shows exactly one warning.
TEST_F(DocumentFile, SaveThatFailsReportsFailureAndKeepsTheDocumentModified) {
  const auto manager = SampleManager();
  manager->SetFileName(Unwritable());
  manager->SetHasFileName(true);
  EXPECT_FALSE(manager->Save());
  EXPECT_TRUE(manager->Modified());
  EXPECT_EQ(Shell.Warnings, std::vector<std::string>{"Cannot save file"});
}

// Without HasFileName, Save opens the dialog with the current name as the preset.
TEST_F(DocumentFile, SaveWithoutANameAsksForOne) {
  TCaptionWindow window;
  const auto manager = SampleManager(&window);
  manager->SetFileName("Untitled1.cvg");

  // Cancelled: nothing changes.
  EXPECT_FALSE(manager->Save());
  EXPECT_EQ(Shell.DialogPreset, "Untitled1.cvg");
  EXPECT_FALSE(manager->HasFileName());
  EXPECT_TRUE(manager->Modified());
  EXPECT_TRUE(Shell.Recent.empty());

  // Accepted, but the file cannot be written: failure, and the document keeps its name.
  Shell.DialogAnswer = Unwritable();
  // A failed write after the dialog must not adopt the chosen name.
  EXPECT_FALSE(manager->Save());
  EXPECT_EQ(manager->FileName(), "Untitled1.cvg");
  EXPECT_FALSE(manager->HasFileName());
  EXPECT_TRUE(manager->Modified());

  // Accepted and written.
  Shell.DialogAnswer = Path("chosen.cvg");
  // On success the document takes the chosen path, marks itself named and saved, adds the path to
  // the front of the recent list once, and sets the window caption.
  EXPECT_TRUE(manager->Save());
  EXPECT_EQ(manager->FileName(), Path("chosen.cvg"));
  EXPECT_TRUE(manager->HasFileName());
  EXPECT_FALSE(manager->Modified());
  EXPECT_EQ(Shell.Recent, std::vector<std::string>{Path("chosen.cvg")});
  EXPECT_EQ(Shell.RecentItemUpdates, 1);
  // The caption shows only the file name, not the folder.
  EXPECT_EQ(window.Caption, "chosen.cvg");
  TDocumentData read;
  EXPECT_EQ(ReadDocumentFile(Path("chosen.cvg"), read), TDocReadStatus::Ok);
}

// SaveAs opens the dialog even for a named document. The preset holds only the file name of the
// current path.
TEST_F(DocumentFile, SaveAsAsksAlsoWhenTheDocumentHasAName) {
  const auto manager = SampleManager();
  manager->SetFileName(Path("first.cvg"));
  manager->SetHasFileName(true);
  Shell.DialogAnswer = Path("second.cvg");
  manager->SaveAs();
  EXPECT_EQ(Shell.DialogPreset, "first.cvg");
  EXPECT_EQ(manager->FileName(), Path("second.cvg"));
  EXPECT_TRUE(std::filesystem::exists(Path("second.cvg")));
  // first.cvg never existed and SaveAs writes only the chosen file, so it still does not exist.
  EXPECT_FALSE(std::filesystem::exists(Path("first.cvg")));
}

TEST_F(DocumentFile, OldFormatFileLoads) {
  // The bytes have no magic, so LoadFromFile reads them through the earlier format.
  const std::string path = Write("old.cvg", curvella::test::OldSettingsRecord().Bytes());
  TGraphManager manager(Defaults());
  ASSERT_TRUE(manager.LoadFromFile(path));
  // The settings from the old record are applied to both the manager and CurrentDocProps.
  EXPECT_EQ(manager.Settings().StepsNum, 400);
  EXPECT_EQ(CurrentDocProps.StepsNum, 400);
}

}  // namespace
