// The stored records of graphs, labels, fonts and document settings: file layouts, defaults,
// comparisons, validation and the default settings file.
#include "document/Records.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "document/GraphKinds.h"
#include "document/StatusServices.h"
#include "platform/Paths.h"

// The settings in force for documents: all zero until SetDefaultDocProps or LoadDefaultDocProps
// fills them; CopyKindDefaults without settings and SaveDefaultDocProps read them.
TDocPropsRecord CurrentDocProps{};

namespace {

// ---- Layouts ----
//
// Each layout is written once, as a list of its fields with their byte offsets, and walked by a
// visitor: the writer, the reader and a compile-time check that the offsets follow each other
// without gaps and add up to the record's size.

constexpr std::size_t FieldSize(Byte) {
  // Stored sizes in bytes, picked by overload from the field's type; the layout check and
  // FieldReader both depend on them.
  return 1;
}
constexpr std::size_t FieldSize(std::int32_t) {
  return 4;
}
constexpr std::size_t FieldSize(Extended) {
  return ExtendedSize;
}
template <std::size_t Capacity>
constexpr std::size_t FieldSize(const TShortString<Capacity>&) {
  return TShortString<Capacity>::StoredSize;
}

// Name fills bytes 8 to 40 (33 bytes), which the layout check proves against FontRecordSize 42.
template <class V, class R>
constexpr void VisitFont(V& v, std::size_t at, R& f) {
  v(at + 0, f.Color);
  v(at + 4, f.Size);
  v(at + 8, f.Name);
  v(at + 41, f.Style);
}

// Fields are packed without alignment: Color takes bytes 3 to 6, right after three flag bytes.
template <class V, class R>
constexpr void VisitStyle(V& v, std::size_t at, R& s) {
  v(at + 0, s.LinesVisible);
  v(at + 1, s.Visible);
  v(at + 2, s.PointsVisible);
  v(at + 3, s.Color);
  v(at + 7, s.PointStyle);
  v(at + 8, s.LineWidth);
  v(at + 12, s.LineStyle);
  v(at + 16, s.PointWidth);
  v(at + 20, s.BrushStyle);
}

template <class V, class R>
constexpr void VisitFunction(V& v, std::size_t at, R& s) {
  v(at + 0, s.UseDocDefaults);
  v(at + 1, s.WholeView);
  // Extended values take 10 bytes each, so To follows From at 2 + 10 = 12.
  v(at + 2, s.From);
  v(at + 12, s.To);
  v(at + 22, s.StepsNum);
  v(at + 26, s.MaxGap);
}

template <class V, class R>
constexpr void VisitCurve(V& v, std::size_t at, R& s) {
  // Curves have no WholeView byte, so their offsets run one less than the function block's.
  v(at + 0, s.UseDocDefaults);
  v(at + 1, s.From);
  v(at + 11, s.To);
  v(at + 21, s.StepsNum);
  v(at + 25, s.MaxGap);
}

template <class V, class R>
constexpr void VisitEquation(V& v, std::size_t at, R& s) {
  v(at + 0, s.WholeView);
  v(at + 1, s.XFrom);
  v(at + 11, s.XTo);
  v(at + 21, s.YFrom);
  v(at + 31, s.YTo);
  v(at + 41, s.Columns);
  v(at + 45, s.Rows);
  v(at + 49, s.MaxGap);
}

template <class V, class R>
constexpr void VisitDifField(V& v, std::size_t at, R& s) {
  v(at + 0, s.WholeView);
  v(at + 1, s.XFrom);
  v(at + 11, s.XTo);
  v(at + 21, s.YFrom);
  v(at + 31, s.YTo);
  v(at + 41, s.Columns);
  v(at + 45, s.Rows);
  v(at + 49, s.SegmentLength);
}

template <class V, class R>
constexpr void VisitTablePoint(V& v, std::size_t at, R& p) {
  v(at + 0, p.X);
  v(at + 10, p.Y);
}

// The label's bytes after its text, at their offsets in the label record.
template <class V, class R>
constexpr void VisitAnnotationTail(V& v, R& a) {
  // Offsets start at 4, past the text's 4-byte slot, so the tail runs from 4 to 4 + 67 = 71.
  VisitFont(v, 4, a.Font);
  v(46, a.BackgroundColor);
  v(50, a.Transparent);
  v(51, a.X);
  v(61, a.Y);
}

template <class V, class R>
constexpr void VisitTitle(V& v, std::size_t at, R& t) {
  // The 255-character text takes 256 bytes, so the font starts at 256 and Shown ends the 299
  // bytes.
  v(at + 0, t.Text);
  VisitFont(v, at + 256, t.Font);
  v(at + 298, t.Shown);
}

template <class V, class R>
constexpr void VisitDocProps(V& v, R& r) {
  // Offsets here are absolute within the record; inserting or widening a field means shifting
  // every later offset, and the static check below fails until they run on again.
  VisitTitle(v, 0, r.TopTitle);
  VisitTitle(v, 299, r.BottomTitle);
  VisitTitle(v, 598, r.LeftTitle);
  VisitTitle(v, 897, r.RightTitle);
  v(1196, r.BoxedAxes);
  v(1197, r.EqualScale);
  v(1198, r.MinX);
  v(1208, r.MinY);
  v(1218, r.MaxX);
  v(1228, r.MaxY);
  v(1238, r.CoeffX);
  v(1248, r.CoeffY);
  v(1258, r.LogBaseX);
  v(1268, r.LogBaseY);
  v(1278, r.StepsNum);
  v(1282, r.MaxGap);
  v(1286, r.ReservedFlag);
  v(1287, r.PointsAlign);
  v(1288, r.LogX);
  v(1289, r.LogY);
  v(1290, r.VertLinesShown);
  v(1291, r.HorLinesShown);
  v(1292, r.HorLinesStep);
  v(1302, r.VertLinesStep);
  v(1312, r.HorLinesColor);
  v(1316, r.VertLinesColor);
  v(1320, r.BackgroundColor);
  v(1324, r.HorLinesStyle);
  v(1325, r.VertLinesStyle);
  v(1326, r.HorLinesWidth);
  v(1330, r.VertLinesWidth);
  v(1334, r.CirclesShown);
  v(1335, r.RadiusStep);
  v(1345, r.CirclesColor);
  v(1349, r.CirclesWidth);
  v(1353, r.RaysShown);
  v(1354, r.AngleStep);
  v(1364, r.RaysColor);
  v(1368, r.RaysWidth);

  v(1372, r.AxisXShown);
  v(1373, r.AxisXDirection);
  v(1374, r.AxisXNameShown);
  v(1375, r.AxisXStyle);
  v(1376, r.AxisXNoArrow);
  v(1377, r.AxisXColor);
  v(1381, r.AxisXName);
  v(1637, r.AxisXNameColAsAxis);
  VisitFont(v, 1638, r.AxisXNameFont);
  v(1680, r.AxisXWidth);

  v(1684, r.AxisYShown);
  v(1685, r.AxisYDirection);
  v(1686, r.AxisYNameShown);
  v(1687, r.AxisYStyle);
  v(1688, r.AxisYNoArrow);
  v(1689, r.AxisYColor);
  v(1693, r.AxisYName);
  v(1949, r.AxisYNameColAsAxis);
  VisitFont(v, 1950, r.AxisYNameFont);
  v(1992, r.AxisYWidth);

  v(1996, r.TicksXShown);
  v(1997, r.TicksXColAsAxis);
  v(1998, r.TickStepX);
  v(2008, r.TickColorX);
  v(2012, r.TickLengthX);
  v(2016, r.TicksYShown);
  v(2017, r.TicksYColAsAxis);
  v(2018, r.TickStepY);
  v(2028, r.TickColorY);
  v(2032, r.TickLengthY);

  v(2036, r.NumsXShown);
  v(2037, r.NumsXColAsAxis);
  v(2038, r.NumsXBelow);
  v(2039, r.NumStepX);
  v(2049, r.AddNameX);
  VisitFont(v, 2305, r.NumsXFont);
  v(2347, r.NumsYShown);
  v(2348, r.NumsYColAsAxis);
  v(2349, r.NumsYLeft);
  v(2350, r.NumStepY);
  v(2360, r.AddNameY);
  VisitFont(v, 2616, r.NumsYFont);

  v(2658, r.LegendShown);
  v(2659, r.LegendSamples);
  v(2660, r.LegendColorAsGraphs);
  v(2661, r.LegendPosition);
  VisitFont(v, 2665, r.LegendFont);

  v(2707, r.NewGraphKind);
  VisitFunction(v, 2711, r.XFromYDefaults);
  VisitFunction(v, 2741, r.YFromXDefaults);
  VisitCurve(v, 2771, r.PolarDefaults);
  VisitCurve(v, 2800, r.ParamDefaults);
  v(2829, r.TableOptionsDefault);
  VisitEquation(v, 2833, r.EquationDefaults);
  VisitDifField(v, 2886, r.DifFieldDefaults);
  VisitStyle(v, 2939, r.NewGraphStyle);
}

// Checks at compile time that the visited offsets run on without gaps or overlaps from `start`.
struct LayoutChecker {
  // The offset the next visited field must start at; it begins at the block's start.
  std::size_t Next;
  bool Sound = true;

  template <class T>
  constexpr void operator()(std::size_t at, const T& field) {
    // Once one field is out of place, Sound stays false for the rest of the walk.
    Sound = Sound && at == Next;
    Next = at + FieldSize(field);
  }
};

template <class Record, class Visit>
constexpr bool LayoutIsSound(Visit visit, std::size_t start, std::size_t end) {
  // The record is built and walked at compile time, so every visited type must be usable in a
  // constant expression.
  Record record{};
  LayoutChecker checker{start};
  visit(checker, start, record);
  // Both no gaps and the exact end are required; a missing last field leaves Next short of the
  // size and fails.
  return checker.Sound && checker.Next == end;
}

// The generic lambda wraps the visitor, since a function template cannot be passed as an argument
// by name.
#define CURVELLA_CHECK_BLOCK(Type, Visitor, Size) \
  static_assert(LayoutIsSound<Type>([](auto& v, std::size_t at, auto& r) { Visitor(v, at, r); }, 0, Size))

CURVELLA_CHECK_BLOCK(TFontRecord, VisitFont, FontRecordSize);
CURVELLA_CHECK_BLOCK(TGraphStyle, VisitStyle, GraphStyleSize);
CURVELLA_CHECK_BLOCK(TFunctionSettings, VisitFunction, FunctionSettingsSize);
CURVELLA_CHECK_BLOCK(TCurveSettings, VisitCurve, CurveSettingsSize);
CURVELLA_CHECK_BLOCK(TEquationSettings, VisitEquation, EquationSettingsSize);
CURVELLA_CHECK_BLOCK(TDifFieldSettings, VisitDifField, DifFieldSettingsSize);
CURVELLA_CHECK_BLOCK(TTablePoint, VisitTablePoint, TablePointSize);
CURVELLA_CHECK_BLOCK(TTitleRecord, VisitTitle, TitleRecordSize);
#undef CURVELLA_CHECK_BLOCK

static_assert(LayoutIsSound<TDocPropsRecord>([](auto& v, std::size_t, auto& r) { VisitDocProps(v, r); }, 0,
                                             DocPropsRecordSize));
// Clang before 15 cannot evaluate libstdc++'s std::string in a constant expression; GCC checks it.
#if !defined(__clang__) || __clang_major__ >= 15
static_assert(
    LayoutIsSound<TAnnotationRecord>([](auto& v, std::size_t, auto& r) { VisitAnnotationTail(v, r); },
                                     AnnotationRecordSize - AnnotationTailSize, AnnotationRecordSize));
#endif

// The graph record: a 4-byte slot for each text, then the blocks above.
namespace L = GraphRecordLayout;
// Each text is a 4-byte slot; parametric graphs hold two formulas (8 bytes), and equations and
// direction fields a formula slot plus a 4-byte relation or orientation (8 bytes).
static_assert(L::Style == L::Kind + 4 && L::Comment == L::Style + GraphStyleSize);
static_assert(L::XFromY == L::Comment + 4 && L::YFromX == L::XFromY + 4 + FunctionSettingsSize);
static_assert(L::Polar == L::YFromX + 4 + FunctionSettingsSize &&
              L::Param == L::Polar + 4 + CurveSettingsSize);
static_assert(L::TablePoints == L::Param + 8 + CurveSettingsSize);
// For instance the table options start at 170 + 2000 * 20 = 40170.
static_assert(L::TableOptions == L::TablePoints + TablePointCount * TablePointSize);
static_assert(L::Equation == L::TableOptions + 4 && L::DifField == L::Equation + 8 + EquationSettingsSize);
static_assert(L::Size == L::DifField + 8 + DifFieldSettingsSize);

struct FieldWriter {
  TBinaryWriter& Writer;

  // The offset is ignored: bytes come out in visit order, so the order of the visitor's calls is
  // the file's byte order.
  void operator()(std::size_t, Byte value) { Writer.WriteByte(value); }
  void operator()(std::size_t, std::int32_t value) { Writer.WriteInt32(value); }
  void operator()(std::size_t, Extended value) { Writer.WriteExtended(value); }
  template <std::size_t Capacity>
  void operator()(std::size_t, const TShortString<Capacity>& value) {
    Writer.WriteShortString(value);
  }
};

// Reads whole fields while the data lasts; the first field that does not fit ends the reading and
// it and every later field keep their values.
struct FieldReader {
  TBinaryReader& Reader;
  bool Complete = true;

  template <class T>
  void operator()(std::size_t, T& field) {
    if (!Complete) return;
    // A field only partly present counts as absent; nothing of it is read.
    if (!Reader.CanRead(FieldSize(field))) {
      Complete = false;
      return;
    }
    if constexpr (std::is_same_v<T, Byte>) {
      field = Reader.ReadByte();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      field = Reader.ReadInt32();
    } else if constexpr (std::is_same_v<T, Extended>) {
      field = Reader.ReadExtended();
    } else {
      Reader.ReadShortString(field);
    }
  }
};

// Reads a block whole or not at all.
template <class T, class Visit>
bool ReadWhole(TBinaryReader& reader, T& block, Visit visit) {
  // Reading goes into a copy, so on a short read the block keeps all its old values and the reader
  // is marked failed.
  T copy = block;
  FieldReader fields{reader};
  visit(fields, copy);
  if (!fields.Complete) {
    reader.Fail();
    return false;
  }
  block = std::move(copy);
  return true;
}

template <class T>
std::string BlockBytes(const T& block) {
  TBinaryWriter writer;
  WriteBlock(writer, block);
  return writer.Take();
}

// ---- Built-in settings ----

const TDocPropsRecord& BuiltInDocProps() {
  // Built once, on first use, and independent of CurrentDocProps, so repairs fall back on the same
  // values whatever defaults the user saved.
  static const TDocPropsRecord props = [] {
    TDocPropsRecord record{};
    SetDefaultDocProps(record);
    return record;
  }();
  return props;
}

void SetDefaultFont(TFontRecord& font, std::string_view name, std::int32_t size) {
  font.Color = 0;
  font.Size = size;
  font.Name.SetText(name);
  font.Style = 0;
}

void SetDefaultTitle(TTitleRecord& title) {
  // Only the count byte is cleared, which makes the text empty.
  title.Text.Bytes[0] = 0;
  SetDefaultFont(title.Font, "Times New Roman", 12);
  title.Shown = 0;
}

TFunctionSettings MakeFunctionSettings(Extended from, Extended to) {
  // Document defaults in use, whole view, 500 steps and a break threshold of 200 percent.
  return TFunctionSettings{1, 1, from, to, 500, 200};
}

TCurveSettings MakeCurveSettings(Extended from, Extended to) {
  return TCurveSettings{1, from, to, 500, 200};
}

// ---- Validation ----

// Puts the fallback into the field when the test failed; counts the repairs.
class Repairer {
 public:
  // Any failed check marks the repairer changed, even when the fallback equals the old value.
  template <class T, class U>
  void Check(T& field, bool valid, const U& fallback) {
    if (valid) return;
    field = fallback;
    FChanged = true;
  }

  // A NaN fails the test because every comparison with it is false, so it is replaced too.
  void Number(Extended& value, Extended fallback) { Check(value, std::fabs(value) <= MaxBound, fallback); }
  void Positive(Extended& value, Extended fallback) {
    // Zero and negative values fall back, as do values above MaxBound.
    Check(value, value > 0 && value <= MaxBound, fallback);
  }
  void Integer(std::int32_t& value, std::int32_t low, std::int32_t high, std::int32_t fallback) {
    Check(value, value >= low && value <= high, fallback);
  }
  void Enumeration(Byte& value, Byte high, Byte fallback) { Check(value, value <= high, fallback); }
  // Only plain 0x00BBGGRR values pass; a negative value or one with a high byte set falls back.
  void Color(TColor& value, TColor fallback) { Check(value, value >= 0 && value <= 0xFFFFFF, fallback); }
  // Both bounds in range and in order; an interval out of order falls back whole.
  void Interval(Extended& from, Extended& to, Extended fallbackFrom, Extended fallbackTo) {
    // Each bound is first repaired alone; for example from 5 and to 5 pass that test but fail the
    // order test, and both fall back.
    Number(from, fallbackFrom);
    Number(to, fallbackTo);
    if (!(from < to)) {
      from = fallbackFrom;
      to = fallbackTo;
      FChanged = true;
    }
  }

  void Font(TFontRecord& font, const TFontRecord& fallback) {
    Color(font.Color, fallback.Color);
    Integer(font.Size, 1, MaxFontSize, fallback.Size);
    // A count byte over 32 cannot be a valid 32-character name, so the whole name falls back; the
    // style byte is not checked.
    if (font.Name.Bytes[0] > 32) {
      font.Name.SetText(fallback.Name.RawText());
      FChanged = true;
    }
  }

  void Style(TGraphStyle& s, const TGraphStyle& d) {
    Color(s.Color, d.Color);
    // Only the fields with a range are checked; the three visibility bytes keep whatever they
    // hold.
    Enumeration(s.PointStyle, 7, d.PointStyle);
    Integer(s.LineWidth, 1, 5, d.LineWidth);
    Integer(s.LineStyle, 0, 3, d.LineStyle);
    Integer(s.PointWidth, 1, 11, d.PointWidth);
    Integer(s.BrushStyle, 0, 6, d.BrushStyle);
  }

  void Function(TFunctionSettings& s, const TFunctionSettings& d) {
    Interval(s.From, s.To, d.From, d.To);
    Integer(s.StepsNum, 1, 20000, d.StepsNum);
    Integer(s.MaxGap, 1, 1000000, d.MaxGap);
  }

  void Curve(TCurveSettings& s, const TCurveSettings& d) {
    Interval(s.From, s.To, d.From, d.To);
    Integer(s.StepsNum, 1, 20000, d.StepsNum);
    Integer(s.MaxGap, 1, 1000000, d.MaxGap);
  }

  void Equation(TEquationSettings& s, const TEquationSettings& d) {
    Interval(s.XFrom, s.XTo, d.XFrom, d.XTo);
    Interval(s.YFrom, s.YTo, d.YFrom, d.YTo);
    // Equation grids take 10 to 200 cells per side; direction fields below take 2 to 100.
    Integer(s.Columns, 10, 200, d.Columns);
    Integer(s.Rows, 10, 200, d.Rows);
    Integer(s.MaxGap, 1, 1000000, d.MaxGap);
  }

  // Segment lengths of 1 to 3 pixels come from files of the earlier format.
  void DifField(TDifFieldSettings& s, const TDifFieldSettings& d) {
    Interval(s.XFrom, s.XTo, d.XFrom, d.XTo);
    Interval(s.YFrom, s.YTo, d.YFrom, d.YTo);
    Integer(s.Columns, 2, 100, d.Columns);
    Integer(s.Rows, 2, 100, d.Rows);
    Integer(s.SegmentLength, 1, 100, d.SegmentLength);
  }

  // The order and the smoothed curve's samples index small tables.
  void TableOptions(std::int32_t& options, std::int32_t fallback) {
    // For example 8 passes (by X, not smoothed, twenty-five samples) while 3 fails on its order;
    // bits above 4 are not checked.
    const bool valid = options >= 0 && (options & TableSortMask) <= 2 &&
                       ((options & TableQualityMask) >> TableQualityShift) <= 2;
    Check(options, valid, fallback);
  }

  // The settings block of a graph kind, by its type.
  void KindSettings(TFunctionSettings& s, const TFunctionSettings& d) { Function(s, d); }
  void KindSettings(TCurveSettings& s, const TCurveSettings& d) { Curve(s, d); }
  void KindSettings(TEquationSettings& s, const TEquationSettings& d) { Equation(s, d); }
  void KindSettings(TDifFieldSettings& s, const TDifFieldSettings& d) { DifField(s, d); }
  void KindSettings(std::int32_t& options, std::int32_t fallback) { TableOptions(options, fallback); }

  bool Changed() const { return FChanged; }

 private:
  bool FChanged = false;
};

// Base to the power bound above 1E100; the base is above 1 here.
bool LogBoundTooLarge(Extended bound, Extended base) {
  // Bounds within 1E-20 of zero count as zero; with base 10 a bound of 101 gives 101 > 100 and is
  // too large, while 100 is not.
  if (std::fabs(bound) < 1E-20L) bound = 0;
  return std::log10(base) * bound > 100;
}

}  // namespace

// ---- Fonts and blocks ----

TFontRecord MakeFontRecord(std::string_view name, std::int32_t size, TColor color, Byte style) {
  TFontRecord font;
  font.Color = color;
  font.Size = size;
  font.Name.SetText(name);
  font.Style = style;
  return font;
}

// Defines ReadBlock and WriteBlock for each block type, with offsets from 0; reading goes through
// ReadWhole, so a block is read all or nothing.
#define CURVELLA_BLOCK_IO(Type, Visitor)                                         \
  bool ReadBlock(TBinaryReader& reader, Type& block) {                           \
    return ReadWhole(reader, block, [](auto& v, auto& b) { Visitor(v, 0, b); }); \
  }                                                                              \
  void WriteBlock(TBinaryWriter& writer, const Type& block) {                    \
    FieldWriter fields{writer};                                                  \
    Visitor(fields, 0, block);                                                   \
  }

CURVELLA_BLOCK_IO(TFontRecord, VisitFont)
CURVELLA_BLOCK_IO(TGraphStyle, VisitStyle)
CURVELLA_BLOCK_IO(TFunctionSettings, VisitFunction)
CURVELLA_BLOCK_IO(TCurveSettings, VisitCurve)
CURVELLA_BLOCK_IO(TEquationSettings, VisitEquation)
CURVELLA_BLOCK_IO(TDifFieldSettings, VisitDifField)
CURVELLA_BLOCK_IO(TTablePoint, VisitTablePoint)
#undef CURVELLA_BLOCK_IO

bool ReadAnnotationTail(TBinaryReader& reader, TAnnotationRecord& record) {
  // The whole record, text included, is copied and committed only if all 67 bytes were there.
  return ReadWhole(reader, record, [](auto& v, auto& r) { VisitAnnotationTail(v, r); });
}

void WriteAnnotationTail(TBinaryWriter& writer, const TAnnotationRecord& record) {
  FieldWriter fields{writer};
  VisitAnnotationTail(fields, record);
}

// ---- Graph records ----

void CopyKindDefaults(TGraphRecord& record, const TDocPropsRecord& props) {
  // Only the settings block of the record's own kind is replaced by that kind's defaults from the
  // given settings.
  VisitGraphKind(record.Kind, [&](const auto& kind) { kind.SettingsOf(record) = kind.Defaults(props); });
}

void CopyKindDefaults(TGraphRecord& record) {
  CopyKindDefaults(record, CurrentDocProps);
}

bool SameGraphRecords(const TGraphRecord& a, const TGraphRecord& b) {
  // Styles compare by stored bytes; sub-records of kinds other than the record's own are never
  // compared.
  if (a.Kind != b.Kind || BlockBytes(a.Style()) != BlockBytes(b.Style()) || a.Comment != b.Comment)
    return false;
  bool same = true;
  VisitGraphKind(a.Kind, [&](const auto& kind) {
    if constexpr (IsTableKindPart<decltype(kind)>) {
      if (a.TableOptions != b.TableOptions) {
        same = false;
        return;
      }
      // Table graphs compare their options and all 2000 rows by their bits, so unused rows
      // (+infinity) must match too.
      for (int i = 0; i < TablePointCount && same; ++i) {
        same = SameExtendedBits(a.TablePoints[i].X, b.TablePoints[i].X) &&
               SameExtendedBits(a.TablePoints[i].Y, b.TablePoints[i].Y);
      }
    } else {
      for (int i = 0; i < kind.FormulaCount() && same; ++i) same = kind.Formula(a, i) == kind.Formula(b, i);
      // Choice is null for kinds without a relation or orientation, and then only formulas and
      // settings decide.
      if (same && kind.Choice(a)) same = *kind.Choice(a) == *kind.Choice(b);
      if (same) same = BlockBytes(kind.SettingsOf(a)) == BlockBytes(kind.SettingsOf(b));
    }
  });
  return same;
}

bool RepairGraphRecord(TGraphRecord& record) {
  // Repairs use the built-in settings, not the current ones; the record's Kind is not checked
  // here, and only its own kind's settings are repaired.
  const TDocPropsRecord& d = BuiltInDocProps();
  Repairer repair;
  repair.Style(record.Style(), d.NewGraphStyle);
  VisitGraphKind(record.Kind,
                 [&](const auto& kind) { repair.KindSettings(kind.SettingsOf(record), kind.Defaults(d)); });
  return repair.Changed();
}

// ---- Document settings ----

TGraphStyle DefaultGraphStyle() {
  TGraphStyle style;
  style.LinesVisible = 1;
  style.Visible = 1;
  style.PointsVisible = 0;
  style.Color = 0x008000;
  style.PointStyle = 3;
  style.LineWidth = 1;
  style.LineStyle = 0;
  // PointWidth 7 is size picker index 3 (3 * 2 + 1); LineWidth 1 is width picker index 0.
  style.PointWidth = 7;
  style.BrushStyle = 1;
  return style;
}

// Sets every field of the record; title texts and the name suffixes are emptied through their
// count bytes only.
void SetDefaultDocProps(TDocPropsRecord& r) {
  SetDefaultTitle(r.TopTitle);
  SetDefaultTitle(r.BottomTitle);
  SetDefaultTitle(r.LeftTitle);
  SetDefaultTitle(r.RightTitle);
  r.BoxedAxes = 0;
  r.EqualScale = 0;
  r.MinX = -10;
  r.MinY = -10;
  r.MaxX = 10;
  r.MaxY = 10;
  r.CoeffX = 1;
  r.CoeffY = 1;
  r.LogBaseX = 10;
  r.LogBaseY = 10;
  r.StepsNum = 500;
  r.MaxGap = 200;
  r.ReservedFlag = 1;
  r.PointsAlign = 1;
  r.LogX = 0;
  r.LogY = 0;
  r.VertLinesShown = 0;
  r.HorLinesShown = 0;
  r.HorLinesStep = 1;
  r.VertLinesStep = 1;
  r.HorLinesColor = 0;
  r.VertLinesColor = 0;
  r.BackgroundColor = 0xFFFFFF;
  r.HorLinesStyle = 0;
  r.VertLinesStyle = 0;
  r.HorLinesWidth = 1;
  r.VertLinesWidth = 1;
  r.CirclesShown = 0;
  r.RadiusStep = 1;
  r.CirclesColor = 0xC0C0C0;
  r.CirclesWidth = 1;
  r.RaysShown = 0;
  r.AngleStep = 0.25L;
  r.RaysColor = 0xC0C0C0;
  r.RaysWidth = 1;

  r.AxisXShown = 1;
  r.AxisXDirection = 1;
  r.AxisXNameShown = 1;
  r.AxisXStyle = 0;
  r.AxisXNoArrow = 0;
  r.AxisXColor = 0;
  r.AxisXName.SetText("X");
  r.AxisXNameColAsAxis = 1;
  SetDefaultFont(r.AxisXNameFont, "MS Sans Serif", 8);
  r.AxisXWidth = 1;

  r.AxisYShown = 1;
  r.AxisYDirection = 1;
  r.AxisYNameShown = 1;
  r.AxisYStyle = 0;
  r.AxisYNoArrow = 0;
  r.AxisYColor = 0;
  r.AxisYName.SetText("Y");
  r.AxisYNameColAsAxis = 1;
  SetDefaultFont(r.AxisYNameFont, "MS Sans Serif", 8);
  r.AxisYWidth = 1;

  r.TicksXShown = 1;
  r.TicksXColAsAxis = 1;
  r.TickStepX = 1;
  r.TickColorX = 0;
  r.TickLengthX = 2;
  r.TicksYShown = 1;
  r.TicksYColAsAxis = 1;
  r.TickStepY = 1;
  r.TickColorY = 0;
  r.TickLengthY = 2;

  r.NumsXShown = 1;
  r.NumsXColAsAxis = 1;
  r.NumsXBelow = 1;
  r.NumStepX = 1;
  r.AddNameX.Bytes[0] = 0;
  SetDefaultFont(r.NumsXFont, "MS Sans Serif", 8);
  r.NumsYShown = 1;
  r.NumsYColAsAxis = 1;
  r.NumsYLeft = 1;
  r.NumStepY = 1;
  r.AddNameY.Bytes[0] = 0;
  SetDefaultFont(r.NumsYFont, "MS Sans Serif", 8);

  r.LegendShown = 0;
  r.LegendSamples = 1;
  r.LegendColorAsGraphs = 0;
  r.LegendPosition = 1;
  SetDefaultFont(r.LegendFont, "MS Sans Serif", 8);

  r.NewGraphKind = gkYFromX;
  r.XFromYDefaults = MakeFunctionSettings(-10, 10);
  r.YFromXDefaults = MakeFunctionSettings(-10, 10);
  r.PolarDefaults = MakeCurveSettings(-1, 1);
  r.ParamDefaults = MakeCurveSettings(-10, 10);
  // 8 means ordered by X, not smoothed, twenty-five samples per interval.
  r.TableOptionsDefault = 8;
  // Equations get a 50 by 50 grid, direction fields 15 by 15 with 25-pixel segments.
  r.EquationDefaults = TEquationSettings{1, -10, 10, -10, 10, 50, 50, 200};
  r.DifFieldDefaults = TDifFieldSettings{1, -10, 10, -10, 10, 15, 15, 25};
  r.NewGraphStyle = DefaultGraphStyle();
}

void SetDefaultDocProps() {
  SetDefaultDocProps(CurrentDocProps);
}

bool SameDocProps(const TDocPropsRecord& a, const TDocPropsRecord& b) {
  // Both records are written without the version, so equality is byte equality of their stored
  // settings.
  TBinaryWriter first;
  TBinaryWriter second;
  WriteDocProps(a, first, false);
  WriteDocProps(b, second, false);
  return first.Data() == second.Data();
}

bool RepairDocProps(TDocPropsRecord& r) {
  const TDocPropsRecord& d = BuiltInDocProps();
  Repairer repair;
  // Only the title fonts are checked; title texts and Shown flags are kept as read.
  for (auto title : {&TDocPropsRecord::TopTitle, &TDocPropsRecord::BottomTitle, &TDocPropsRecord::LeftTitle,
                     &TDocPropsRecord::RightTitle})
    repair.Font((r.*title).Font, (d.*title).Font);

  repair.Interval(r.MinX, r.MaxX, d.MinX, d.MaxX);
  repair.Interval(r.MinY, r.MaxY, d.MinY, d.MaxY);
  // Scale coefficients must be non-zero and at most 1E50 in size.
  repair.Check(r.CoeffX, r.CoeffX != 0 && std::fabs(r.CoeffX) <= 1E50L, d.CoeffX);
  repair.Check(r.CoeffY, r.CoeffY != 0 && std::fabs(r.CoeffY) <= 1E50L, d.CoeffY);
  repair.Check(r.LogBaseX, r.LogBaseX > 1 && r.LogBaseX <= 1000, d.LogBaseX);
  repair.Check(r.LogBaseY, r.LogBaseY > 1 && r.LogBaseY <= 1000, d.LogBaseY);
  // A logarithmic axis whose upper bound would pass 1E100 is shown linear.
  repair.Check(r.LogX, !r.LogX || !LogBoundTooLarge(r.MaxX, r.LogBaseX), d.LogX);
  repair.Check(r.LogY, !r.LogY || !LogBoundTooLarge(r.MaxY, r.LogBaseY), d.LogY);
  repair.Integer(r.StepsNum, 1, 20000, d.StepsNum);
  repair.Integer(r.MaxGap, 1, 1000000, d.MaxGap);

  repair.Positive(r.HorLinesStep, d.HorLinesStep);
  repair.Positive(r.VertLinesStep, d.VertLinesStep);
  repair.Color(r.HorLinesColor, d.HorLinesColor);
  repair.Color(r.VertLinesColor, d.VertLinesColor);
  repair.Color(r.BackgroundColor, d.BackgroundColor);
  repair.Enumeration(r.HorLinesStyle, 3, d.HorLinesStyle);
  repair.Enumeration(r.VertLinesStyle, 3, d.VertLinesStyle);
  repair.Integer(r.HorLinesWidth, 1, 5, d.HorLinesWidth);
  repair.Integer(r.VertLinesWidth, 1, 5, d.VertLinesWidth);
  repair.Positive(r.RadiusStep, d.RadiusStep);
  repair.Color(r.CirclesColor, d.CirclesColor);
  repair.Integer(r.CirclesWidth, 1, 5, d.CirclesWidth);
  // Ray angles are in units of pi, so 2 is a full turn; zero, negative or larger steps fall back.
  repair.Check(r.AngleStep, r.AngleStep > 0 && r.AngleStep <= 2, d.AngleStep);
  repair.Color(r.RaysColor, d.RaysColor);
  repair.Integer(r.RaysWidth, 1, 5, d.RaysWidth);

  repair.Enumeration(r.AxisXStyle, 3, d.AxisXStyle);
  repair.Color(r.AxisXColor, d.AxisXColor);
  repair.Font(r.AxisXNameFont, d.AxisXNameFont);
  repair.Integer(r.AxisXWidth, 1, 5, d.AxisXWidth);
  repair.Enumeration(r.AxisYStyle, 3, d.AxisYStyle);
  repair.Color(r.AxisYColor, d.AxisYColor);
  repair.Font(r.AxisYNameFont, d.AxisYNameFont);
  repair.Integer(r.AxisYWidth, 1, 5, d.AxisYWidth);

  repair.Positive(r.TickStepX, d.TickStepX);
  repair.Color(r.TickColorX, d.TickColorX);
  repair.Integer(r.TickLengthX, 1, 10, d.TickLengthX);
  repair.Positive(r.TickStepY, d.TickStepY);
  repair.Color(r.TickColorY, d.TickColorY);
  repair.Integer(r.TickLengthY, 1, 10, d.TickLengthY);

  repair.Positive(r.NumStepX, d.NumStepX);
  repair.Font(r.NumsXFont, d.NumsXFont);
  repair.Positive(r.NumStepY, d.NumStepY);
  repair.Font(r.NumsYFont, d.NumsYFont);

  repair.Integer(r.LegendPosition, 0, 2, d.LegendPosition);
  repair.Font(r.LegendFont, d.LegendFont);

  repair.Integer(r.NewGraphKind, 0, MaxGraphKind, d.NewGraphKind);
  // Each kind's default block in the settings is repaired against the built-in one.
  ForEachGraphKind([&](const auto& kind) { repair.KindSettings(kind.Defaults(r), kind.Defaults(d)); });
  repair.Style(r.NewGraphStyle, d.NewGraphStyle);
  return repair.Changed();
}

bool ReadDocProps(TDocPropsRecord& record, TBinaryReader& reader, int versionFlag) {
  // -1 means a 4-byte version precedes the record; it is skipped without its value being checked.
  if (versionFlag == -1) {
    if (!reader.CanRead(4)) {
      reader.Fail();
      return false;
    }
    reader.ReadInt32();
  }
  FieldReader fields{reader};
  // Unlike ReadBlock, fields read before a short end are kept, and the later ones keep their
  // previous values.
  VisitDocProps(fields, record);
  if (!fields.Complete) reader.Fail();
  return fields.Complete;
}

void WriteDocProps(const TDocPropsRecord& record, TBinaryWriter& writer, bool withVersion) {
  if (withVersion) writer.WriteInt32(DocPropsVersion);
  FieldWriter fields{writer};
  VisitDocProps(fields, record);
}

// ---- The default settings file ----

std::string DefaultDocPropsPath() {
  // A defaults file in the user's configuration directory wins; otherwise the one beside the
  // program is used, whether or not it exists.
  const std::string user = platform::JoinPath(platform::UserConfigDir(), DefaultDocPropsFileName);
  if (platform::FileExists(user)) return user;
  return platform::JoinPath(platform::ProgramDir(), DefaultDocPropsFileName);
}

bool ReadDocPropsFile(const std::string& path, TDocPropsRecord& record) {
  // Nothing beyond the version and the record is read, whatever the file's size.
  std::string data;
  // A file shorter than version plus record is still accepted: the unread fields keep their
  // values, the record is repaired, and the result is true.
  if (!platform::ReadFilePrefix(path, 4 + DocPropsRecordSize, data)) return false;
  TBinaryReader reader(data);
  ReadDocProps(record, reader, -1);
  RepairDocProps(record);
  return true;
}

void LoadDefaultDocProps() {
  // Resetting first means a missing or short file leaves built-in values in every field it did not
  // supply.
  SetDefaultDocProps();
  ReadDocPropsFile(DefaultDocPropsPath(), CurrentDocProps);
}

bool SaveDefaultDocProps() {
  TBinaryWriter writer;
  WriteDocProps(CurrentDocProps, writer, true);
  const std::string path = platform::JoinPath(platform::UserConfigDir(), DefaultDocPropsFileName);
  // The file always goes to the user's configuration directory, with the version in front; on
  // failure a warning is shown when status services are installed.
  if (platform::WriteFileAtomically(path, writer.Data())) return true;
  if (TStatusServices* shell = StatusServices()) shell->ShowWarning(CannotSaveDefaultsText);
  return false;
}
