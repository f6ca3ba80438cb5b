// Documents of the earlier fixed-record format, converted into the current structures.
#include "document/OldFormat.h"

#include <cmath>
#include <cstdint>

#include "document/Annotations.h"
#include "document/GraphKinds.h"
#include "document/LineBox.h"
#include "document/NumberText.h"
#include "document/Utilities.h"
#include "platform/Paths.h"

namespace {

// Graph records beyond this many are skipped.
constexpr int MaxOldGraphs = 30;
// Points per graph or continuation record, and the continuations a table can take (2000 points).
constexpr int OldPointsPerRecord = 100;
constexpr int MaxContinuations = TablePointCount / OldPointsPerRecord - 1;
// A comments record holds 13 comments of a length byte and up to 150 characters, from offset 1.
constexpr int CommentsPerRecord = 13;
constexpr std::size_t CommentSize = 151;
constexpr std::size_t MaxCommentLength = CommentSize - 1;
// A graph record holds its formulas as string[255] from offset 24, then the relation or orientation
// of its kind as a byte in a 4-byte slot, then the settings of its kind.
constexpr std::size_t OldFormulasOffset = 24;
constexpr std::size_t OldFormulaSize = 256;
constexpr std::size_t OldChoiceSize = 4;
// Of a label's property block the first 54 bytes are used.
constexpr std::size_t LabelPropsUsed = 54;

// ---- Fields of a record by offset ----

const Byte* BytesAt(std::string_view record, std::size_t offset) {
  return reinterpret_cast<const Byte*>(record.data() + offset);
}

Byte ByteAt(std::string_view record, std::size_t offset) {
  return *BytesAt(record, offset);
}

std::int32_t Int32At(std::string_view record, std::size_t offset) {
  TBinaryReader in(record.substr(offset, 4));
  return in.ReadInt32();
}

float SingleAt(std::string_view record, std::size_t offset) {
  TBinaryReader in(record.substr(offset, 4));
  return in.ReadSingle();
}

Extended ExtAt(std::string_view record, std::size_t offset) {
  return DecodeExtended(BytesAt(record, offset));
}

// A string[255] (a length byte and 255 character bytes) as text. It ends at a zero byte, as texts of
// the current format do, so that a converted text is saved and read back unchanged.
std::string ShortTextAt(std::string_view record, std::size_t offset) {
  std::string_view text = record.substr(offset + 1, ByteAt(record, offset));
  text = text.substr(0, text.find('\0'));
  return DecodeFileText(text);
}

// ---- Validation ----

Extended ShownAt(std::string_view record, std::size_t offset) {
  return RoundToShown(ExtAt(record, offset));
}

bool InRange(Extended value) {
  return std::fabs(value) <= MaxBound;
}

bool InRangeNonZero(std::string_view record, std::size_t offset) {
  const Extended value = ShownAt(record, offset);
  return InRange(value) && value != 0;
}

bool Int32Within(std::string_view record, std::size_t offset, std::int32_t low, std::int32_t high) {
  const std::int32_t value = Int32At(record, offset);
  return value >= low && value <= high;
}

// ---- The settings as their 2963-byte layout, patched by offset ----

std::string SettingsImage(const TDocPropsRecord& settings) {
  TBinaryWriter writer;
  WriteDocProps(settings, writer, false);
  return writer.Take();
}

void ReadSettingsImage(std::string_view image, TDocPropsRecord& settings) {
  TBinaryReader in(image);
  ReadDocProps(settings, in, 0);
}

void PutInt32(std::string& image, std::size_t offset, std::int32_t value) {
  TBinaryWriter writer;
  writer.WriteInt32(value);
  image.replace(offset, 4, writer.Data());
}

void PutBytes(std::string& image, std::size_t offset, std::string_view bytes) {
  image.replace(offset, bytes.size(), bytes);
}

// A palette index into the colour field at offset; an index outside the palette keeps the field.
void PutColor(std::string& image, std::size_t offset, Byte index) {
  PutInt32(image, offset, static_cast<std::int32_t>(ColorIndexToColor(index, Int32At(image, offset))));
}

// The first 42 bytes of an old font are the font record: colour, size, name and style at the same
// offsets; the last two bytes are unused.
void PutFont(std::string& image, std::size_t offset, std::string_view oldFont) {
  PutBytes(image, offset, oldFont.substr(0, FontRecordSize));
}

enum class TConversion { Copy, Color, Font, Widen, PackedStyle };

struct TSettingsField {
  std::size_t OldOffset;
  std::size_t OldSize;
  std::size_t NewOffset;
  TConversion Conversion;
};

// The settings record's fields and where they go in the current settings.
constexpr TSettingsField SettingsFields[] = {
    {0, 114, 1198, TConversion::Copy},         {114, 1, 1312, TConversion::Color},
    {115, 1, 1316, TConversion::Color},        {116, 1, 1320, TConversion::Color},
    {117, 2, 1324, TConversion::Copy},         {120, 9, 1326, TConversion::Copy},
    {130, 10, 1335, TConversion::Copy},        {140, 1, 1345, TConversion::Color},
    {144, 5, 1349, TConversion::Copy},         {150, 10, 1354, TConversion::Copy},
    {160, 1, 1364, TConversion::Color},        {164, 9, 1368, TConversion::Copy},
    {173, 1, 1377, TConversion::Color},        {174, 256, 1381, TConversion::Copy},
    {430, 1, 1637, TConversion::Copy},         {432, 44, 1638, TConversion::Font},
    {476, 9, 1680, TConversion::Copy},         {485, 1, 1689, TConversion::Color},
    {486, 256, 1693, TConversion::Copy},       {742, 1, 1949, TConversion::Copy},
    {744, 44, 1950, TConversion::Font},        {788, 16, 1992, TConversion::Copy},
    {804, 1, 2008, TConversion::Color},        {808, 16, 2012, TConversion::Copy},
    {824, 1, 2028, TConversion::Color},        {828, 7, 2032, TConversion::Copy},
    {836, 10, 2039, TConversion::Copy},        {846, 256, 2049, TConversion::Copy},
    {1104, 44, 2305, TConversion::Font},       {1148, 3, 2347, TConversion::Copy},
    {1152, 10, 2350, TConversion::Copy},       {1162, 256, 2360, TConversion::Copy},
    {1420, 44, 2616, TConversion::Font},       {1464, 1, 2707, TConversion::Widen},
    {1468, 22, 2711, TConversion::Copy},       {1492, 30, 2733, TConversion::Copy},
    {1524, 9, 2763, TConversion::Copy},        {1534, 20, 2772, TConversion::Copy},
    {1556, 9, 2792, TConversion::Copy},        {1566, 20, 2801, TConversion::Copy},
    {1588, 8, 2821, TConversion::Copy},        {1596, 1, 2829, TConversion::Widen},
    {1600, 1, 2833, TConversion::Copy},        {1602, 40, 2834, TConversion::Copy},
    {1644, 12, 2874, TConversion::Copy},       {1708, 1, 2886, TConversion::Copy},
    {1710, 40, 2887, TConversion::Copy},       {1752, 15, 2927, TConversion::Copy},
    {1767, 1, 2942, TConversion::Color},       {1768, 1, 2946, TConversion::Copy},
    {1772, 4, 2947, TConversion::PackedStyle}, {1776, 4, 2955, TConversion::Copy},
    {1780, 1, 2959, TConversion::Widen},
};

// Where the packed line style's style part goes (its width part goes to the field's own offset).
constexpr std::size_t NewGraphLineStyleOffset = 2951;

// Title blocks of the options record and the titles they become.
constexpr std::size_t OldTitleBlockSize = 304;
constexpr std::size_t OldTitleFontOffset = 256;
constexpr std::size_t OldTitleShownOffset = 300;
constexpr std::size_t OldTopTitle = 8;

// A table cell that no entry can hold (NaN, -infinity) is taken as unused.
Extended SoundCell(Extended value) {
  return std::isnan(value) || value == -EmptyCell ? EmptyCell : value;
}

// 100 points (X, Y) from offset 24 into the table from index first.
void ReadOldPoints(std::string_view record, TGraphRecord& graph, int first) {
  for (int i = 0; i < OldPointsPerRecord; ++i) {
    const std::size_t offset = 24 + static_cast<std::size_t>(i) * TablePointSize;
    TTablePoint& point = graph.TablePoints[static_cast<std::size_t>(first + i)];
    point.X = SoundCell(ExtAt(record, offset));
    point.Y = SoundCell(ExtAt(record, offset + ExtendedSize));
  }
}

// The settings block of a graph kind from its offset: after the formulas, which take 256 bytes each
// from offset 24, and after the relation or orientation, which takes 4 bytes.
void ReadOldSettings(std::string_view record, std::size_t at, TFunctionSettings& settings) {
  settings.UseDocDefaults = ByteAt(record, at);
  settings.WholeView = ByteAt(record, at + 1);
  settings.From = ExtAt(record, at + 2);
  settings.To = ExtAt(record, at + 12);
  settings.StepsNum = Int32At(record, at + 24);
  settings.MaxGap = Int32At(record, at + 28);
}

// Polar and parametric graphs have no whole-view flag: the byte at at + 1 is not taken.
void ReadOldSettings(std::string_view record, std::size_t at, TCurveSettings& settings) {
  settings.UseDocDefaults = ByteAt(record, at);
  settings.From = ExtAt(record, at + 2);
  settings.To = ExtAt(record, at + 12);
  settings.StepsNum = Int32At(record, at + 24);
  settings.MaxGap = Int32At(record, at + 28);
}

// The grid of equations and direction fields; the last word is their own (break threshold or
// segment length).
template <class Settings>
void ReadOldGrid(std::string_view record, std::size_t at, Settings& settings) {
  settings.WholeView = ByteAt(record, at);
  settings.XFrom = ExtAt(record, at + 2);
  settings.XTo = ExtAt(record, at + 12);
  settings.YFrom = ExtAt(record, at + 22);
  settings.YTo = ExtAt(record, at + 32);
  settings.Columns = Int32At(record, at + 44);
  settings.Rows = Int32At(record, at + 48);
}

void ReadOldSettings(std::string_view record, std::size_t at, TEquationSettings& settings) {
  ReadOldGrid(record, at, settings);
  settings.MaxGap = Int32At(record, at + 52);
}

void ReadOldSettings(std::string_view record, std::size_t at, TDifFieldSettings& settings) {
  ReadOldGrid(record, at, settings);
  settings.SegmentLength = Int32At(record, at + 52);
}

// The labels of the concatenated label data: a 2-byte count, then per label its text up to a zero
// byte, a 2-byte size L and L bytes of properties. False when the stream does not hold what it
// announces.
bool ReadOldLabels(std::string_view stream, std::vector<TAnnotationRecord>& labels) {
  if (stream.empty()) return true;
  TBinaryReader in(stream);
  const int count = in.ReadUInt16();
  for (int i = 0; i < count; ++i) {
    if (in.Failed()) return false;
    const std::string_view rest = stream.substr(in.Position());
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) return false;
    in.Skip(end + 1);
    const std::size_t size = in.ReadUInt16();
    if (size < LabelPropsUsed) return false;
    const std::string_view props = in.ReadView(size);
    if (in.Failed()) return false;

    TAnnotationRecord& label = labels.emplace_back();
    label.Text = DecodeFileText(rest.substr(0, end));
    label.Font = CopyOldFontRecord(props.substr(0, OldFontSize));
    label.BackgroundColor = static_cast<TColor>(ColorIndexToColor(ByteAt(props, 44), 0xFFFFFF));
    label.Transparent = ByteAt(props, 45);
    label.X = SingleAt(props, 46);
    label.Y = SingleAt(props, 50);
    RepairAnnotationRecord(label);
  }
  return !in.Failed();
}

}  // namespace

// ---- Validation ----

bool ValidateAxesBlock(std::string_view block) {
  if (block.size() < OldAxesBlockSize) return false;
  // Offsets below are those of the settings record.
  auto at = [](std::size_t offset) { return offset - OldAxesBlockOffset; };
  for (std::size_t first : {1470, 1502, 1534, 1566, 1602, 1622, 1658, 1710, 1730}) {
    const Extended from = ShownAt(block, at(first));
    const Extended to = ShownAt(block, at(first + 10));
    if (!(InRange(from) && InRange(to) && from < to)) return false;
  }
  for (std::size_t offset : {1678, 1688})
    if (!InRange(ShownAt(block, at(offset)))) return false;
  for (std::size_t offset : {1492, 1524, 1556, 1588, 1700})
    if (!Int32Within(block, at(offset), 1, 20000)) return false;
  for (std::size_t offset : {1496, 1528, 1560, 1592, 1652, 1704})
    if (!Int32Within(block, at(offset), 1, 1000000)) return false;
  for (std::size_t offset : {1644, 1648})
    if (!Int32Within(block, at(offset), 10, 200)) return false;
  for (std::size_t offset : {1752, 1756})
    if (!Int32Within(block, at(offset), 2, 100)) return false;
  return Int32Within(block, at(1760), 1, 100);
}

bool ValidateDocProps(std::string_view record) {
  if (record.size() < OldRecordSize) return false;
  const Extended minX = ShownAt(record, 0);
  const Extended minY = ShownAt(record, 10);
  const Extended maxX = ShownAt(record, 20);
  const Extended maxY = ShownAt(record, 30);
  if (!(InRange(minX) && InRange(maxX) && InRange(minY) && InRange(maxY) && minX < maxX && minY < maxY))
    return false;
  for (std::size_t offset : {40, 50}) {
    const Extended coefficient = ShownAt(record, offset);
    if (!(std::fabs(coefficient) <= 1E50L && coefficient != 0)) return false;
  }
  const Extended baseX = ShownAt(record, 60);
  const Extended baseY = ShownAt(record, 70);
  for (Extended base : {baseX, baseY})
    if (!(std::fabs(base) <= 1000 && base > 1)) return false;
  if (ByteAt(record, 90) != 0 && IsLogBoundTooLarge(maxX, baseX)) return false;
  if (ByteAt(record, 91) != 0 && IsLogBoundTooLarge(maxY, baseY)) return false;
  if (!Int32Within(record, 80, 1, 20000) || !Int32Within(record, 84, 1, 1000000)) return false;
  for (std::size_t offset : {94, 104, 130})
    if (!InRangeNonZero(record, offset)) return false;
  const Extended angleStep = ShownAt(record, 150);
  if (!(angleStep != 0 && std::fabs(angleStep) <= 2)) return false;
  for (std::size_t offset : {794, 814, 836, 1152})
    if (!InRangeNonZero(record, offset)) return false;
  for (std::size_t offset : {436, 1108, 1424})
    if (Int32At(record, offset) <= 0) return false;
  return ValidateAxesBlock(record.substr(OldAxesBlockOffset, OldAxesBlockSize));
}

bool CheckOldFormatData(std::string_view data, bool& badFormat) {
  badFormat = false;
  if (data.size() < OldRecordSize || !ValidateDocProps(data.substr(0, OldRecordSize))) {
    badFormat = true;
    return false;
  }
  return true;
}

bool CheckOldFormatFile(const std::string& fileName, bool& badFormat) {
  badFormat = false;
  std::string record;
  if (!platform::ReadFilePrefix(fileName, OldRecordSize, record)) return false;
  return CheckOldFormatData(record, badFormat);
}

// ---- Conversion ----

TFontRecord CopyOldFontRecord(std::string_view oldFont) {
  TFontRecord font;
  TBinaryReader in(oldFont.substr(0, FontRecordSize));
  ReadBlock(in, font);
  return font;
}

void ConvertOldDocProps(std::string_view record, TDocPropsRecord& settings) {
  std::string image = SettingsImage(settings);
  for (const TSettingsField& field : SettingsFields) {
    const std::string_view old = record.substr(field.OldOffset, field.OldSize);
    switch (field.Conversion) {
      case TConversion::Copy:
        PutBytes(image, field.NewOffset, old);
        break;
      case TConversion::Color:
        PutColor(image, field.NewOffset, ByteAt(old, 0));
        break;
      case TConversion::Font:
        PutFont(image, field.NewOffset, old);
        break;
      case TConversion::Widen:
        PutInt32(image, field.NewOffset, ByteAt(old, 0));
        break;
      case TConversion::PackedStyle: {
        // Truncating division and remainder, as the earlier program packed them.
        const std::int32_t packed = Int32At(old, 0);
        PutInt32(image, field.NewOffset, packed % 16);
        PutInt32(image, NewGraphLineStyleOffset, packed / 16);
        break;
      }
    }
  }
  ReadSettingsImage(image, settings);
}

bool ConvertOldGraphRecord(std::string_view record, TGraphRecord& graph) {
  const int kind = static_cast<std::int8_t>(ByteAt(record, 0));
  if (kind < 0 || kind > MaxGraphKind) return false;
  TGraphRecord converted;
  converted.Kind = kind;
  converted.LinesVisible = ByteAt(record, 4);
  converted.Visible = ByteAt(record, 5);
  converted.PointsVisible = ByteAt(record, 6);
  converted.Color = static_cast<TColor>(ColorIndexToColor(ByteAt(record, 7), DefaultGraphStyle().Color));
  converted.PointStyle = ByteAt(record, 8);
  const std::int32_t packed = Int32At(record, 12);
  converted.LineWidth = packed % 16;
  converted.LineStyle = packed / 16;
  converted.PointWidth = Int32At(record, 16);
  converted.BrushStyle = ByteAt(record, 20);
  bool valid = true;
  VisitGraphKind(kind, [&](const auto& part) {
    if constexpr (IsTableKindPart<decltype(part)>) {
      ReadOldPoints(record, converted, 0);
      converted.TableOptions = ByteAt(record, 2024);
    } else {
      std::size_t at = OldFormulasOffset;
      for (int i = 0; i < part.FormulaCount(); ++i, at += OldFormulaSize)
        part.Formula(converted, i) = ShortTextAt(record, at);
      if (std::int32_t* choice = part.Choice(converted)) {
        *choice = ByteAt(record, at);
        valid = *choice < part.Row().ChoiceCount;
        at += OldChoiceSize;
      }
      ReadOldSettings(record, at, part.SettingsOf(converted));
    }
  });
  if (!valid) return false;
  graph = std::move(converted);
  return true;
}

void UpgradeOldOptions(std::string& options) {
  if (Int32At(options, 4) < 122) {
    options[1228] = 0;  // legend not shown
    options[1229] = 1;  // with samples
    options[1230] = 0;  // text in plain colour
    PutInt32(options, 1232, 1);
    // The legend font: black, 8 points, "MS Sans Serif", no style.
    constexpr std::string_view name = "MS Sans Serif";
    PutInt32(options, 1236, 0);
    PutInt32(options, 1240, 8);
    options[1244] = static_cast<char>(name.size());
    PutBytes(options, 1245, name);
    options[1277] = 0;
  }
  PutInt32(options, 4, 160);
}

void ConvertOldTitleBlock(std::string_view block, TTitleRecord& title) {
  TBinaryReader in(block.substr(0, decltype(title.Text)::StoredSize));
  in.ReadShortString(title.Text);
  title.Font = CopyOldFontRecord(block.substr(OldTitleFontOffset, OldFontSize));
  title.Shown = ByteAt(block, OldTitleShownOffset);
}

void ConvertOldOptions(std::string_view options, TDocPropsRecord& settings) {
  TTitleRecord* titles[] = {&settings.TopTitle, &settings.BottomTitle, &settings.LeftTitle,
                            &settings.RightTitle};
  for (std::size_t i = 0; i < 4; ++i)
    ConvertOldTitleBlock(options.substr(OldTopTitle + i * OldTitleBlockSize, OldTitleBlockSize), *titles[i]);
  settings.BoxedAxes = ByteAt(options, 1224);
  settings.EqualScale = ByteAt(options, 1225);
  settings.LegendShown = ByteAt(options, 1228);
  settings.LegendSamples = ByteAt(options, 1229);
  settings.LegendColorAsGraphs = ByteAt(options, 1230);
  settings.LegendPosition = Int32At(options, 1232);
  settings.LegendFont = CopyOldFontRecord(options.substr(1236, OldFontSize));
}

// ---- Reading ----

TDocReadStatus ReadOldFormat(std::string_view data, TDocumentData& document) {
  bool badFormat = false;
  if (!CheckOldFormatData(data, badFormat))
    return badFormat ? TDocReadStatus::IncorrectFormat : TDocReadStatus::CannotLoad;

  TDocumentData read;
  SetDefaultDocProps(read.Settings);
  ConvertOldDocProps(data.substr(0, OldRecordSize), read.Settings);

  int graphRecords = 0;
  std::size_t comments = 0;
  int continuations = 0;
  // The graph that table continuations extend; none after a skipped graph record, whose points
  // belong to no graph of the document.
  int lastGraph = -1;
  std::string labelStream;

  const std::size_t count = data.size() / OldRecordSize;
  for (std::size_t i = 1; i < count; ++i) {
    const std::string_view record = data.substr(i * OldRecordSize, OldRecordSize);
    const int kind = static_cast<std::int8_t>(ByteAt(record, 0));
    switch (kind) {
      case OldTableContinuation:
        if (lastGraph >= 0 && read.Graphs[static_cast<std::size_t>(lastGraph)].Kind == gkTable &&
            continuations < MaxContinuations)
          ReadOldPoints(record, read.Graphs[static_cast<std::size_t>(lastGraph)],
                        OldPointsPerRecord * (continuations + 1));
        ++continuations;
        break;
      case OldLabelData:
        labelStream.append(record.substr(1));
        break;
      case OldComments:
        for (int k = 0; k < CommentsPerRecord; ++k, ++comments) {
          const std::size_t offset = 1 + static_cast<std::size_t>(k) * CommentSize;
          if (ByteAt(record, offset) > MaxCommentLength) return TDocReadStatus::IncorrectFormat;
          if (comments < read.Graphs.size()) read.Graphs[comments].Comment = ShortTextAt(record, offset);
        }
        continuations = 0;
        break;
      case OldOptions: {
        std::string options(record.substr(0, OldOptionsSize));
        UpgradeOldOptions(options);
        ConvertOldOptions(options, read.Settings);
        continuations = 0;
        break;
      }
      default:
        if (kind < 0 || kind > MaxGraphKind) return TDocReadStatus::IncorrectFormat;
        if (graphRecords >= MaxOldGraphs) {
          lastGraph = -1;
          break;
        }
        if (!ConvertOldGraphRecord(record, read.Graphs.emplace_back()))
          return TDocReadStatus::IncorrectFormat;
        RepairGraphRecord(read.Graphs.back());
        lastGraph = static_cast<int>(read.Graphs.size()) - 1;
        ++graphRecords;
        continuations = 0;
        break;
    }
  }
  if (!ReadOldLabels(labelStream, read.Labels)) return TDocReadStatus::IncorrectFormat;
  RepairDocProps(read.Settings);
  document = std::move(read);
  return TDocReadStatus::Ok;
}
