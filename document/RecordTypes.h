// The stored records of graphs, labels, fonts and document settings as typed fields, with the sizes
// and offsets of their byte layouts in files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/BinaryIO.h"
#include "formula/Extended.h"
#include "platform/Graphics.h"

// Colours are stored as TColor values (0x00BBGGRR); TFontRecord::Style holds the TFontStyles bits.

// ---- Fonts ----

// A font as documents store it (42 bytes): colour, size in points, name of up to 32 characters, style.
struct TFontRecord {
  TColor Color = 0;
  std::int32_t Size = 0;
  TShortString<32> Name;
  Byte Style = 0;

  constexpr bool operator==(const TFontRecord&) const = default;
};
constexpr std::size_t FontRecordSize = 42;

// ---- Labels ----

// A text label on the plot (71 bytes in its layout, the text a 4-byte slot; files store the text as
// a counted string followed by the 67 bytes from Font on). X and Y are the label's left and top edge
// as fractions of the plot rectangle's width and height.
struct TAnnotationRecord {
  std::string Text;  // may hold several lines
  TFontRecord Font;
  TColor BackgroundColor = 0;
  Byte Transparent = 0;
  Extended X = 0;
  Extended Y = 0;
};
constexpr std::size_t AnnotationRecordSize = 71;
constexpr std::size_t AnnotationTailSize = 67;  // the bytes after the text

// ---- Graphs ----

// Graph kinds (TGraphRecord::Kind).
constexpr std::int32_t gkYFromX = 0;
constexpr std::int32_t gkXFromY = 1;
constexpr std::int32_t gkPolar = 2;
constexpr std::int32_t gkParam = 3;
constexpr std::int32_t gkEquation = 4;
constexpr std::int32_t gkDifField = 5;
constexpr std::int32_t gkTable = 6;

constexpr int MaxGraphKind = gkTable;

// The drawing style of a graph: bytes 4 to 27 of a graph record, and the style of new graphs in the
// document settings (24 bytes).
struct TGraphStyle {
  Byte LinesVisible = 0;   // drawn as lines
  Byte Visible = 0;        // drawn at all
  Byte PointsVisible = 0;  // point markers drawn
  TColor Color = 0;
  Byte PointStyle = 0;          // marker shape 0..7
  std::int32_t LineWidth = 0;   // pixels, the width picker's index + 1
  std::int32_t LineStyle = 0;   // the line-style picker's index
  std::int32_t PointWidth = 0;  // marker size, the size picker's index * 2 + 1
  std::int32_t BrushStyle = 0;  // fill of inequality regions, the brush picker's index
};
constexpr std::size_t GraphStyleSize = 24;

// The settings of a y=f(x) or x=f(y) graph after its formula (30 bytes); also their defaults in the
// document settings.
struct TFunctionSettings {
  Byte UseDocDefaults = 0;  // 1: step count and break threshold are the document's
  Byte WholeView = 0;       // 1: the view's interval of the variable; 0: From..To within the view
  Extended From = 0;
  Extended To = 0;
  std::int32_t StepsNum = 0;  // graph computation reads the low 16 bits
  std::int32_t MaxGap = 0;    // break threshold, percent of the view
};
constexpr std::size_t FunctionSettingsSize = 30;

// The settings of a polar or parametric graph after its formulas (29 bytes). A polar interval is in
// units of pi.
struct TCurveSettings {
  Byte UseDocDefaults = 0;
  Extended From = 0;
  Extended To = 0;
  std::int32_t StepsNum = 0;
  std::int32_t MaxGap = 0;
};
constexpr std::size_t CurveSettingsSize = 29;

// The settings of an equation or inequality after its formula and relation (53 bytes).
struct TEquationSettings {
  Byte WholeView = 0;  // 1: the view's intervals; 0: the four bounds within the view
  Extended XFrom = 0;
  Extended XTo = 0;
  Extended YFrom = 0;
  Extended YTo = 0;
  std::int32_t Columns = 0;  // grid cells across x
  std::int32_t Rows = 0;     // grid cells across y
  std::int32_t MaxGap = 0;
};
constexpr std::size_t EquationSettingsSize = 53;

// The settings of a direction field after its formula and orientation (53 bytes).
struct TDifFieldSettings {
  Byte WholeView = 0;
  Extended XFrom = 0;
  Extended XTo = 0;
  Extended YFrom = 0;
  Extended YTo = 0;
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::int32_t SegmentLength = 0;  // pixels of the slope segment at each node
};
constexpr std::size_t DifFieldSettingsSize = 53;

struct TYFromXRecord : TFunctionSettings {
  std::string Formula;  // f(x)
};

struct TXFromYRecord : TFunctionSettings {
  std::string Formula;  // f(y)
};

struct TPolarRecord : TCurveSettings {
  std::string Formula;  // r(a)
};

struct TParamRecord : TCurveSettings {
  std::string FormulaX;  // x(t)
  std::string FormulaY;  // y(t)
};

struct TEquationRecord : TEquationSettings {
  std::string Formula;        // F(x, y)
  std::int32_t Relation = 0;  // 0 F=0, 1 F<0, 2 F>0
};

struct TDifFieldRecord : TDifFieldSettings {
  std::string Formula;
  std::int32_t Orientation = 0;  // 0 the formula is dy/dx, 1 it is dx/dy
};

// One row of a table graph; an unused row holds +infinity in both.
struct TTablePoint {
  Extended X = EmptyCell;
  Extended Y = EmptyCell;
};
constexpr std::size_t TablePointSize = 20;
constexpr int TablePointCount = 2000;

// Table options: bits 0-1 the order (0 by X, 1 by Y, 2 as entered), bit 2 smoothed, bits 3-4 the
// samples per interval of the smoothed curve (0 ten, 1 twenty-five, 2 fifty).
constexpr std::int32_t TableSortMask = 3;
constexpr std::int32_t TableSmoothedBit = 4;
constexpr int TableQualityShift = 3;
constexpr std::int32_t TableQualityMask = 3 << TableQualityShift;

// The stored form of one graph. Only the sub-record of the graph's own kind is meaningful; the
// others keep whatever they held. A new record is all zero with empty texts, and its table rows are
// unused (+infinity).
struct TGraphRecord : TGraphStyle {
  std::int32_t Kind = gkYFromX;
  std::string Comment;
  TXFromYRecord XFromY;
  TYFromXRecord YFromX;
  TPolarRecord Polar;
  TParamRecord Param;
  std::array<TTablePoint, TablePointCount> TablePoints;
  std::int32_t TableOptions = 0;
  TEquationRecord Equation;
  TDifFieldRecord DifField;

  TGraphStyle& Style() { return *this; }
  const TGraphStyle& Style() const { return *this; }
};

// Byte offsets of the graph record's layout, to which conversions and file blocks refer. Texts are
// 4-byte slots there; files write them separately as counted strings.
namespace GraphRecordLayout {
constexpr std::size_t Kind = 0;
constexpr std::size_t Style = 4;
constexpr std::size_t Comment = 28;
constexpr std::size_t XFromY = 32;
constexpr std::size_t YFromX = 66;
constexpr std::size_t Polar = 100;
constexpr std::size_t Param = 133;
constexpr std::size_t TablePoints = 170;
constexpr std::size_t TableOptions = 40170;
constexpr std::size_t Equation = 40174;
constexpr std::size_t DifField = 40235;
constexpr std::size_t Size = 40296;
}  // namespace GraphRecordLayout

// ---- Document settings ----

// A title: its text, font and whether it is shown (299 bytes).
struct TTitleRecord {
  TShortString<255> Text;
  TFontRecord Font;
  Byte Shown = 0;

  constexpr bool operator==(const TTitleRecord&) const = default;
};
constexpr std::size_t TitleRecordSize = 299;

// Everything about a document that is not a graph or a label (2963 bytes in files, no gaps). A new
// record is all zero; SetDefaultDocProps gives it the built-in settings.
struct TDocPropsRecord {
  TTitleRecord TopTitle;
  TTitleRecord BottomTitle;
  TTitleRecord LeftTitle;
  TTitleRecord RightTitle;
  Byte BoxedAxes = 0;   // 0 crossed axes, 1 a box around the plot
  Byte EqualScale = 0;  // equal scale of marks
  Extended MinX = 0;
  Extended MinY = 0;
  Extended MaxX = 0;
  Extended MaxY = 0;
  Extended CoeffX = 0;
  Extended CoeffY = 0;
  Extended LogBaseX = 0;
  Extended LogBaseY = 0;
  std::int32_t StepsNum = 0;  // default step count; graph computation reads the low 16 bits
  std::int32_t MaxGap = 0;    // default break threshold, percent
  Byte ReservedFlag = 0;      // only stored, copied and compared
  Byte PointsAlign = 0;
  Byte LogX = 0;
  Byte LogY = 0;
  Byte VertLinesShown = 0;
  Byte HorLinesShown = 0;
  Extended HorLinesStep = 0;
  Extended VertLinesStep = 0;
  TColor HorLinesColor = 0;
  TColor VertLinesColor = 0;
  TColor BackgroundColor = 0;
  Byte HorLinesStyle = 0;
  Byte VertLinesStyle = 0;
  std::int32_t HorLinesWidth = 0;
  std::int32_t VertLinesWidth = 0;
  Byte CirclesShown = 0;
  Extended RadiusStep = 0;
  TColor CirclesColor = 0;
  std::int32_t CirclesWidth = 0;
  Byte RaysShown = 0;
  Extended AngleStep = 0;  // in units of pi
  TColor RaysColor = 0;
  std::int32_t RaysWidth = 0;

  Byte AxisXShown = 0;
  Byte AxisXDirection = 0;  // 1: increasing to the right
  Byte AxisXNameShown = 0;
  Byte AxisXStyle = 0;
  Byte AxisXNoArrow = 0;
  TColor AxisXColor = 0;
  TShortString<255> AxisXName;
  Byte AxisXNameColAsAxis = 0;
  TFontRecord AxisXNameFont;
  std::int32_t AxisXWidth = 0;

  Byte AxisYShown = 0;
  Byte AxisYDirection = 0;  // 1: increasing upwards
  Byte AxisYNameShown = 0;
  Byte AxisYStyle = 0;
  Byte AxisYNoArrow = 0;
  TColor AxisYColor = 0;
  TShortString<255> AxisYName;
  Byte AxisYNameColAsAxis = 0;
  TFontRecord AxisYNameFont;
  std::int32_t AxisYWidth = 0;

  Byte TicksXShown = 0;
  Byte TicksXColAsAxis = 0;
  Extended TickStepX = 0;
  TColor TickColorX = 0;
  std::int32_t TickLengthX = 0;  // pixels
  Byte TicksYShown = 0;
  Byte TicksYColAsAxis = 0;
  Extended TickStepY = 0;
  TColor TickColorY = 0;
  std::int32_t TickLengthY = 0;

  Byte NumsXShown = 0;
  Byte NumsXColAsAxis = 0;
  Byte NumsXBelow = 0;  // labels below the X axis (boxed axes put them below anyway)
  Extended NumStepX = 0;
  TShortString<255> AddNameX;  // appended to each X label
  TFontRecord NumsXFont;
  Byte NumsYShown = 0;
  Byte NumsYColAsAxis = 0;
  Byte NumsYLeft = 0;  // labels left of the Y axis (boxed axes put them left anyway)
  Extended NumStepY = 0;
  TShortString<255> AddNameY;
  TFontRecord NumsYFont;

  Byte LegendShown = 0;
  Byte LegendSamples = 0;
  Byte LegendColorAsGraphs = 0;
  std::int32_t LegendPosition = 0;  // 0 left, 1 centre, 2 right
  TFontRecord LegendFont;

  std::int32_t NewGraphKind = 0;
  TFunctionSettings XFromYDefaults;
  TFunctionSettings YFromXDefaults;
  TCurveSettings PolarDefaults;
  TCurveSettings ParamDefaults;
  std::int32_t TableOptionsDefault = 0;
  TEquationSettings EquationDefaults;
  TDifFieldSettings DifFieldDefaults;
  TGraphStyle NewGraphStyle;
};
constexpr std::size_t DocPropsRecordSize = 2963;

// The version written in front of the settings in the defaults file and in documents.
constexpr std::int32_t DocPropsVersion = 200;
