// Tests of the graph kinds' table: a row and a typed part per kind, and the generic code that reads,
// writes, compares, repairs and fills the kind's part through them.
#include "document/GraphKinds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/DocFile.h"
#include "document/Graph.h"
#include "document/GraphManager.h"
#include "localization/TransUnit.h"
#include "tests/common/GraphRecords.h"
#include "tests/common/TestSupport.h"

namespace {

using curvella::test::CurveGraph;
using curvella::test::FunctionGraph;
using curvella::test::GridGraph;
using curvella::test::TableOf;

// The stored bytes of a settings block.
template <class Settings>
std::string Bytes(const Settings& settings) {
  // Comparing the written bytes instead of the fields lets one equality cover every field of a
  // settings block, including fields the tests never name.
  TBinaryWriter writer;
  WriteBlock(writer, settings);
  return writer.Take();
}

// The table kind's part is a bare 32-bit options word, so it is compared by the four bytes the
// same writer produces for it.
std::string Bytes(std::int32_t options) {
  TBinaryWriter writer;
  writer.WriteInt32(options);
  return writer.Take();
}

// Valid values off the built-in ones, different for each kind (salt), so that a part read into or
// copied from another kind's place shows.
void Vary(TFunctionSettings& s, int salt) {
  // Both switches are cleared so the graph's own From, To and MaxGap are in effect; with salt 0
  // (gkYFromX) the threshold test expects the X interval -2.5..3.75 and a gap of 900, and with
  // salt 1 (gkXFromY) the Y interval -3.5..4.75 and 901.
  s.UseDocDefaults = 0;
  s.WholeView = 0;
  s.From = -2.5L - salt;
  s.To = 3.75L + salt;
  s.StepsNum = 700 + salt;
  s.MaxGap = 900 + salt;
}

// Salt 2 (gkPolar) gives MaxGap 802 and salt 3 (gkParam) 803, which are the thresholds the
// interval test expects for those kinds.
void Vary(TCurveSettings& s, int salt) {
  s.UseDocDefaults = 0;
  s.From = -1.5L - salt;
  s.To = 2.25L + salt;
  s.StepsNum = 600 + salt;
  s.MaxGap = 800 + salt;
}

// With salt 4 (gkEquation) this gives X -8..8, Y -7..7 and MaxGap 504, the values the interval and
// threshold test reads back.
void Vary(TEquationSettings& s, int salt) {
  s.WholeView = 0;
  s.XFrom = -4 - salt;
  s.XTo = 4 + salt;
  s.YFrom = -3 - salt;
  s.YTo = 3 + salt;
  s.Columns = 20 + salt;
  s.Rows = 30 + salt;
  s.MaxGap = 500 + salt;
}

// With salt 5 (gkDifField) this gives X -11..11 and Y -10..10; nothing here sets a gap, and that
// kind's expected threshold is 1000000.
void Vary(TDifFieldSettings& s, int salt) {
  s.WholeView = 0;
  s.XFrom = -6 - salt;
  s.XTo = 6 + salt;
  s.YFrom = -5 - salt;
  s.YTo = 5 + salt;
  s.Columns = 12 + salt;
  s.Rows = 14 + salt;
  s.SegmentLength = 9 + salt;
}

// The table is the only kind with an options word, so one fixed value is enough and the salt is
// ignored.
void Vary(std::int32_t& options, int /*salt*/) {
  options = TableSmoothedBit | (1 << TableQualityShift) | 1;
}

// Values the repair puts back (steps and counts out of range, an options word of no order).
void Break(TFunctionSettings& s) {
  // Each Break changes one value of one kind's part; the repair test expects RepairGraphRecord to
  // report a change only when that part belongs to the record's own kind.
  s.StepsNum = 0;
}
void Break(TCurveSettings& s) {
  s.MaxGap = 0;
}
void Break(TEquationSettings& s) {
  s.Columns = 1;
}
void Break(TDifFieldSettings& s) {
  s.SegmentLength = 0;
}
void Break(std::int32_t& options) {
  options = 3;
}

// Each call builds a new record with the document defaults, so no caller can alter what another
// one compares against.
TDocPropsRecord BuiltIn() {
  TDocPropsRecord props{};
  SetDefaultDocProps(props);
  return props;
}

// Each kind's part read by the names of its fields, an expectation apart from the kinds table: the
// formulas and the relation or orientation (or the used table rows) as one text, the settings
// block's bytes, and the bytes of its defaults in the document settings.
struct TPartByName {
  // One entry per kind, in the order PartsByName lists them; the other three members read that
  // kind's part by field name.
  std::int32_t Kind;
  // Joins several formulas or a formula and its choice with "|", so a swap between them shows as a
  // different text.
  std::function<std::string(const TGraphRecord&)> Inputs;
  std::function<std::string(const TGraphRecord&)> Settings;
  // Reads the document settings instead of a graph, so CopyKindDefaults and the fill can be
  // checked against the kind's own place.
  std::function<std::string(const TDocPropsRecord&)> Defaults;
};

// Rows where X or Y is not the empty cell, e.g. FilledRecord's table gives "0 1 4 ": row 1 has
// only a Y and row 4 only an X.
std::string UsedRows(const TGraphRecord& r) {
  std::string text;
  for (int row = 0; row < TablePointCount; ++row) {
    const TTablePoint& point = r.TablePoints[static_cast<std::size_t>(row)];
    if (!IsEmptyCell(point.X) || !IsEmptyCell(point.Y)) text += std::to_string(row) + " ";
  }
  return text;
}

const std::vector<TPartByName>& PartsByName() {
  // Built once on the first call and shared by every test, so no entry may hold state that
  // changes.
  static const std::vector<TPartByName> parts = {
      {gkYFromX, [](const TGraphRecord& r) { return r.YFromX.Formula; },
       [](const TGraphRecord& r) { return Bytes<TFunctionSettings>(r.YFromX); },
       [](const TDocPropsRecord& p) { return Bytes(p.YFromXDefaults); }},
      {gkXFromY, [](const TGraphRecord& r) { return r.XFromY.Formula; },
       [](const TGraphRecord& r) { return Bytes<TFunctionSettings>(r.XFromY); },
       [](const TDocPropsRecord& p) { return Bytes(p.XFromYDefaults); }},
      {gkPolar, [](const TGraphRecord& r) { return r.Polar.Formula; },
       [](const TGraphRecord& r) { return Bytes<TCurveSettings>(r.Polar); },
       [](const TDocPropsRecord& p) { return Bytes(p.PolarDefaults); }},
      {gkParam, [](const TGraphRecord& r) { return r.Param.FormulaX + "|" + r.Param.FormulaY; },
       [](const TGraphRecord& r) { return Bytes<TCurveSettings>(r.Param); },
       [](const TDocPropsRecord& p) { return Bytes(p.ParamDefaults); }},
      {gkEquation,
       [](const TGraphRecord& r) { return r.Equation.Formula + "|" + std::to_string(r.Equation.Relation); },
       [](const TGraphRecord& r) { return Bytes<TEquationSettings>(r.Equation); },
       [](const TDocPropsRecord& p) { return Bytes(p.EquationDefaults); }},
      {gkDifField,
       [](const TGraphRecord& r) {
         return r.DifField.Formula + "|" + std::to_string(r.DifField.Orientation);
       },
       [](const TGraphRecord& r) { return Bytes<TDifFieldSettings>(r.DifField); },
       [](const TDocPropsRecord& p) { return Bytes(p.DifFieldDefaults); }},
      {gkTable, UsedRows, [](const TGraphRecord& r) { return Bytes(r.TableOptions); },
       [](const TDocPropsRecord& p) { return Bytes(p.TableOptionsDefault); }},
  };
  return parts;
}

// A record of the kind whose own part holds formulas, a choice, settings (or table rows) that differ
// from every other kind's, and whose other parts hold stray texts.
TGraphRecord FilledRecord(std::int32_t kind) {
  // Two passes: the first gives every part its defaults and stray formula texts, and the second
  // overwrites only the own kind's part with values that differ from them.
  TGraphRecord record;
  record.Kind = kind;
  record.Style() = DefaultGraphStyle();
  // An arbitrary colour other than zero, checked after the round trip together with the comment.
  record.Color = 0x123456;
  // The comment carries the kind number, and the descriptions expected later end with it, e.g. "
  // [comment 4]".
  record.Comment = "comment " + std::to_string(kind);
  ForEachGraphKind([&](const auto& part) {
    // The table part has no formulas, and its settings are the options word, whose default is read
    // from its own field.
    if constexpr (IsTableKindPart<decltype(part)>) {
      part.SettingsOf(record) = BuiltIn().TableOptionsDefault;
    } else {
      part.SettingsOf(record) = part.Defaults(BuiltIn());
      for (int i = 0; i < part.FormulaCount(); ++i)
        part.Formula(record, i) = "stray" + std::to_string(part.Kind) + "_" + std::to_string(i);
    }
  });
  VisitGraphKind(kind, [&](const auto& part) {
    // The kind number is the salt, so each kind's own values differ from every other kind's and
    // from its defaults.
    Vary(part.SettingsOf(record), kind);
    if constexpr (IsTableKindPart<decltype(part)>) {
      // Rows 0, 1 and 4 are used, one of them with only Y and one with only X, so UsedRows shows
      // that half-empty rows count as used.
      record.TablePoints[0] = {1.5L, -2};
      record.TablePoints[1] = {EmptyCell, 7};
      record.TablePoints[4] = {0.125L, EmptyCell};
    } else {
      for (int i = 0; i < part.FormulaCount(); ++i)
        part.Formula(record, i) = "sin(x)+" + std::to_string(kind * 10 + i);
      // The last choice: ">0" for the equation's three choices and "dx/dy" for the slope field's
      // two, as in the expected descriptions.
      if (std::int32_t* choice = part.Choice(record)) *choice = part.Row().ChoiceCount - 1;
    }
  });
  return record;
}

}  // namespace

TEST(GraphKindsTest, EveryKindHasItsRowAndItsTypedPart) {
  std::vector<std::int32_t> visited;
  ForEachGraphKind([&](const auto& part) { visited.push_back(part.Kind); });
  // ForEachGraphKind must reach each kind once and in kind order, because visited[kind] is
  // compared with kind below.
  ASSERT_EQ(visited.size(), static_cast<std::size_t>(MaxGraphKind + 1));
  for (std::int32_t kind = 0; kind <= MaxGraphKind; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(visited[static_cast<std::size_t>(kind)], kind);
    EXPECT_EQ(GraphKinds[static_cast<std::size_t>(kind)].Kind, kind);
    EXPECT_TRUE(ValidGraphKind(kind));
    const bool called = VisitGraphKind(kind, [&](const auto& part) {
      EXPECT_EQ(part.Kind, kind);
      // Row() must hand back the table entry itself, compared by address, not an equal copy.
      EXPECT_EQ(&part.Row(), &GraphKinds[static_cast<std::size_t>(kind)]);
      if constexpr (IsTableKindPart<decltype(part)>) {
        EXPECT_EQ(kind, gkTable);
        EXPECT_EQ(part.Row().FormulaCount, 0);
      } else {
        // The typed part names exactly the formulas and the choice its row counts.
        for (int i = 0; i < 2; ++i)
          EXPECT_EQ(part.FormulaMembers[static_cast<std::size_t>(i)] != nullptr, i < part.FormulaCount())
              << i;
        EXPECT_EQ(part.ChoiceMember != nullptr, part.Row().ChoiceCount > 0);
      }
    });
    EXPECT_TRUE(called);
  }
  // Below zero, just past the last kind, and far out: VisitGraphKind must return false without
  // calling the visitor.
  for (std::int32_t kind : {-1, MaxGraphKind + 1, 100}) {
    EXPECT_FALSE(ValidGraphKind(kind));
    bool called = false;
    EXPECT_FALSE(VisitGraphKind(kind, [&](const auto&) { called = true; }));
    EXPECT_FALSE(called);
  }
}

TEST(GraphKindsTest, FormulasChoicesAndListTextsPerKind) {
  struct Case {
    std::int32_t Kind;
    std::vector<std::string> Captions;   // "" for a formula without a caption
    std::vector<std::string> Variables;  // "X" or "X,Y" per formula
    std::vector<std::string> Choices;
    std::string ListText;
  };
  const Case cases[] = {
      {gkYFromX, {"Y(x)="}, {"X"}, {}, "Y(x)"},
      {gkXFromY, {"X(y)="}, {"Y"}, {}, "X(y)"},
      {gkPolar, {"R(a)="}, {"A"}, {}, "R(a) - polar coordinate system"},
      {gkParam, {"X(t)=", "Y(t)="}, {"T", "T"}, {}, "X(t) and Y(t) - parametrical equations"},
      {gkEquation, {"=f(x,y)"}, {"X,Y"}, {"=0", "<0", ">0"}, "f(x,y)>|=|<0 - equation or inequality"},
      {gkDifField, {""}, {"X,Y"}, {"dy/dx", "dx/dy"}, "dy/dx or dx/dy - slope field"},
      {gkTable, {}, {}, {}, "Table"},
  };
  // One case per table row, so adding a kind fails here until its texts are listed.
  ASSERT_EQ(std::size(cases), GraphKinds.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    const TGraphKindRow& row = GraphKindRow(c.Kind);
    ASSERT_EQ(row.FormulaCount, static_cast<int>(c.Captions.size()));
    for (int i = 0; i < row.FormulaCount; ++i) {
      const TKindFormula& formula = row.Formulas[static_cast<std::size_t>(i)];
      // A null caption is compared as the empty text, which is how the slope field's single
      // formula is listed.
      EXPECT_EQ(formula.Caption ? formula.Caption : "", c.Captions[static_cast<std::size_t>(i)]);
      const std::string variables =
          std::string(formula.Variable) + (formula.Variable2 ? std::string(",") + formula.Variable2 : "");
      EXPECT_EQ(variables, c.Variables[static_cast<std::size_t>(i)]);
    }
    ASSERT_EQ(row.ChoiceCount, static_cast<int>(c.Choices.size()));
    for (int i = 0; i < row.ChoiceCount; ++i)
      EXPECT_EQ(row.Choices[static_cast<std::size_t>(i)], c.Choices[static_cast<std::size_t>(i)]);
    EXPECT_EQ(GraphKindListText(c.Kind), c.ListText);
  }
}

TEST(GraphKindsTest, ListTextsTranslateTheNameAndKeepThePrefix) {
  const std::string file = curvella::test::ConfigDir() + "/Kinds.cvl";
  {
    std::ofstream out(file, std::ios::binary);
    // The name after the prefix is translated ("polar"), the whole list text of the table is, and
    // the "Y(x)" entry shows that the formula prefix is never looked up.
    out << "\"polar coordinate system\" = \"polar\"\r\n\"Table\" = \"Tabelle\"\r\n\"Y(x)\" = \"wrong\"\r\n";
  }
  InitTranslator();
  Translator()->LoadFromFile(file);
  const std::string polar = GraphKindListText(gkPolar);
  const std::string table = GraphKindListText(gkTable);
  const std::string function = GraphKindListText(gkYFromX);
  // The texts are read while the translation is loaded, and the translator is freed before the
  // checks.
  FreeTranslator();
  EXPECT_EQ(polar, "R(a) - polar");
  EXPECT_EQ(table, "Tabelle");
  EXPECT_EQ(function, "Y(x)");
}

TEST(GraphKindsTest, RecordOfEachKindRoundTripsThroughTheGenericReadAndWrite) {
  // A default-constructed record is what every part that is not written should read back as.
  const TGraphRecord fresh;
  for (const TPartByName& own : PartsByName()) {
    SCOPED_TRACE(own.Kind);
    TDocumentData document;
    SetDefaultDocProps(document.Settings);
    document.Graphs.push_back(FilledRecord(own.Kind));
    const TGraphRecord& written = document.Graphs.back();
    // The filling reached the kind's own fields.
    ASSERT_NE(own.Inputs(written), own.Inputs(fresh));
    ASSERT_NE(own.Settings(written), own.Defaults(BuiltIn()));
    const std::string data = EncodeDocument(document);
    TDocumentData read;
    ASSERT_EQ(ReadDocumentData(data, read), TDocReadStatus::Ok);
    ASSERT_EQ(read.Graphs.size(), 1u);
    const TGraphRecord& back = read.Graphs[0];
    EXPECT_TRUE(SameGraphRecords(written, back));
    EXPECT_EQ(back.Comment, written.Comment);
    EXPECT_EQ(back.Color, written.Color);
    EXPECT_EQ(own.Inputs(back), own.Inputs(written));
    EXPECT_EQ(own.Settings(back), own.Settings(written));
    // Only the graph's own kind travels: the other parts read back as a new record holds them.
    for (const TPartByName& other : PartsByName()) {
      if (other.Kind == own.Kind) continue;
      EXPECT_EQ(other.Inputs(back), other.Inputs(fresh)) << other.Kind;
      EXPECT_EQ(other.Settings(back), other.Settings(fresh)) << other.Kind;
    }
    // Encoding the read document again gives the same bytes, so reading keeps everything that
    // writing puts out.
    EXPECT_EQ(EncodeDocument(read), data);
  }
}

TEST(GraphKindsTest, DefaultsAreCopiedFromTheKindsOwnPlace) {
  TDocPropsRecord props = BuiltIn();
  // A different salt for each place, so defaults copied from another kind's field would not match
  // own.Defaults(props).
  Vary(props.YFromXDefaults, 0);
  Vary(props.XFromYDefaults, 1);
  Vary(props.PolarDefaults, 2);
  Vary(props.ParamDefaults, 3);
  Vary(props.EquationDefaults, 4);
  Vary(props.DifFieldDefaults, 5);
  Vary(props.TableOptionsDefault, 6);
  const TGraphRecord fresh;
  for (const TPartByName& own : PartsByName()) {
    SCOPED_TRACE(own.Kind);
    TGraphRecord record;
    record.Kind = own.Kind;
    // A formula set before the copy must survive it, which the last check of each pass confirms.
    record.Param.FormulaX = "x";
    CopyKindDefaults(record, props);
    EXPECT_EQ(own.Settings(record), own.Defaults(props));
    for (const TPartByName& other : PartsByName()) {
      if (other.Kind != own.Kind) EXPECT_EQ(other.Settings(record), other.Settings(fresh)) << other.Kind;
    }
    EXPECT_EQ(record.Param.FormulaX, "x");  // formulas are left alone
  }
}

TEST(GraphKindsTest, RepairLooksAtTheKindsOwnSettings) {
  for (std::int32_t kind = 0; kind <= MaxGraphKind; ++kind) {
    SCOPED_TRACE(kind);
    ForEachGraphKind([&](const auto& part) {
      // A fresh record on each pass, so exactly one part is broken when RepairGraphRecord runs.
      TGraphRecord record = FilledRecord(kind);
      Break(part.SettingsOf(record));
      EXPECT_EQ(RepairGraphRecord(record), part.Kind == kind) << part.Kind;
    });
  }
}

TEST(GraphKindsTest, OwnIntervalsBreakThresholdAndDescriptionPerKind) {
  // The records are FilledRecord's: each kind's own settings varied by its number, the other kinds'
  // parts at their defaults.
  struct Interval {
    bool Own;
    Extended From, To;
  };
  struct Case {
    std::int32_t Kind;
    Interval X, Y;
    std::int32_t Threshold;                          // with the graph's own settings
    std::function<void(TGraphRecord&)> UseDocument;  // sets the graph to the document's, if it can
    std::int32_t DocumentThreshold;
    std::string Description;
  };
  // Own is false for an axis the kind does not fix; From and To are then left unchecked.
  const Interval none{false, 0, 0};
  const Case cases[] = {
      {gkYFromX,
       {true, -2.5L, 3.75L},
       none,
       900,
       [](TGraphRecord& r) { r.YFromX.UseDocDefaults = 1; },
       77,
       "Y(x)=sin(x)+0 [comment 0]"},
      {gkXFromY,
       none,
       {true, -3.5L, 4.75L},
       901,
       [](TGraphRecord& r) { r.XFromY.UseDocDefaults = 1; },
       77,
       "X(y)=sin(x)+10 [comment 1]"},
      {gkPolar, none, none, 802, [](TGraphRecord& r) { r.Polar.UseDocDefaults = 1; }, 77,
       "R(a)=sin(x)+20 [comment 2]"},
      {gkParam, none, none, 803, [](TGraphRecord& r) { r.Param.UseDocDefaults = 1; }, 77,
       "X(t)=sin(x)+30; Y(t)=sin(x)+31 [comment 3]"},
      {gkEquation, {true, -8, 8}, {true, -7, 7}, 504, nullptr, 504, "sin(x)+40>0 [comment 4]"},
      {gkDifField,
       {true, -11, 11},
       {true, -10, 10},
       1000000,
       nullptr,
       1000000,
       "dx/dy=sin(x)+50 [comment 5]"},
      {gkTable, none, none, 1000000, nullptr, 1000000, "Table: 1 item [comment 6]"},
  };
  ASSERT_EQ(std::size(cases), GraphKinds.size());
  TDocPropsRecord settings = BuiltIn();
  // 77 is the document's gap, so any switch to the document's settings shows up as a threshold of
  // 77.
  settings.MaxGap = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    TGraphRecord record = FilledRecord(c.Kind);
    const std::pair<TKindAxes, Interval> axes[] = {{kaX, c.X}, {kaY, c.Y}};
    for (const auto& [axis, expected] : axes) {
      // The 99 marks show whether KindOwnInterval wrote the bounds; they are read only when an own
      // interval is expected.
      Extended from = 99, to = 99;
      EXPECT_EQ(KindOwnInterval(record, axis, from, to), expected.Own) << axis;
      if (expected.Own) {
        EXPECT_EQ(from, expected.From) << axis;
        EXPECT_EQ(to, expected.To) << axis;
      }
    }
    TGraph graph;
    graph.Record() = record;
    EXPECT_EQ(graph.GetBreakThreshold(settings), c.Threshold);
    // This changes the graph's own copy of the record, so the second threshold call sees the
    // switch; kinds without a switch expect the same value twice.
    if (c.UseDocument) c.UseDocument(graph.Record());
    EXPECT_EQ(graph.GetBreakThreshold(settings), c.DocumentThreshold);
    EXPECT_EQ(GetGraphDescription(record), c.Description);
  }
  // A relation or orientation out of range has no text: the description is the comment alone.
  TGraphRecord equation = FilledRecord(gkEquation);
  // Three choices exist, so 3 is just past the last one.
  equation.Equation.Relation = 3;
  EXPECT_EQ(GetGraphDescription(equation), " [comment 4]");
  TGraphRecord field = FilledRecord(gkDifField);
  field.DifField.Orientation = -1;
  EXPECT_EQ(GetGraphDescription(field), " [comment 5]");
}

// The points a computed block holds, counted by the row's values per point: one per node for every
// function and curve kind, none for the kinds whose block is not a list of points.
TEST(GraphKindsTest, ComputedPointsAreCountedByTheRowsValuesPerPoint) {
  TDocPropsRecord settings = BuiltIn();
  // PointsAlign is set to 0 for every case.
  settings.PointsAlign = 0;
  const struct {
    TGraphRecord Record;
    int Points;
  } cases[] = {
      {FunctionGraph(gkYFromX, "x", -1, 1, 10), 11},
      {FunctionGraph(gkXFromY, "y", -1, 1, 10), 11},
      {CurveGraph(gkPolar, "1", "", 0, 1, 10), 11},
      {CurveGraph(gkParam, "t", "t*t", 0, 1, 10), 11},
      {GridGraph(gkEquation, "x*x+y*y-4", 0, 40, 40), 0},
      {GridGraph(gkDifField, "x-y", 0, 10, 10), 0},
      {TableOf({{1, 2}, {3, 4}}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Record.Kind);
    TGraph graph;
    graph.Record() = c.Record;
    TCalcProgress silent;
    ASSERT_TRUE(graph.Calculate(TComputeContext{settings, silent}));
    // The grid and table kinds still fill a block, but their points count as zero.
    ASSERT_GT(graph.PointsSize(), 0);
    EXPECT_EQ(graph.ComputedPointCount(), c.Points);
  }
}
