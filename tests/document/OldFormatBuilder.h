// Files of the earlier fixed-record format built byte by byte from their layout, independently of
// the reader: a valid settings record with distinctive values, graph, continuation, comments, options
// and label records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "document/BinaryIO.h"

namespace curvella::test {

// One 2028-byte record, zero-filled, written by offset.
class TOldRecord {
 public:
  static constexpr std::size_t Size = 2028;

  TOldRecord() : FBytes(Size, '\0') {}
  explicit TOldRecord(int kind) : TOldRecord() { U8(0, static_cast<std::uint8_t>(kind)); }

  TOldRecord& U8(std::size_t offset, std::uint8_t value) {
    FBytes.at(offset) = static_cast<char>(value);
    return *this;
  }
  TOldRecord& Int32(std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
      U8(offset + i, static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  TOldRecord& Single(std::size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Int32(offset, static_cast<std::int32_t>(bits));
  }
  TOldRecord& Ext(std::size_t offset, Extended value) {
    const TExtendedBytes bytes = EncodeExtended(value);
    for (std::size_t i = 0; i < bytes.size(); ++i) U8(offset + i, bytes[i]);
    return *this;
  }
  // A length byte followed by the characters (the rest of the capacity stays zero).
  TOldRecord& Text(std::size_t offset, std::string_view text) {
    U8(offset, static_cast<std::uint8_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) U8(offset + 1 + i, static_cast<std::uint8_t>(text[i]));
    return *this;
  }
  // An old 44-byte font: colour, size, name (length byte and 32 characters), style, two unused bytes.
  TOldRecord& Font(std::size_t offset, std::int32_t color, std::int32_t size, std::string_view name,
                   std::uint8_t style) {
    Int32(offset, color);
    Int32(offset + 4, size);
    Text(offset + 8, name);
    U8(offset + 41, style);
    U8(offset + 42, 0xEE);  // the unused bytes carry rubbish that must not be taken
    return U8(offset + 43, 0xEE);
  }
  // 100 points (X, Y) from offset 24; points past count are unused (+infinity).
  TOldRecord& Points(const std::vector<std::pair<Extended, Extended>>& points) {
    for (std::size_t i = 0; i < 100; ++i) {
      const bool used = i < points.size();
      Ext(24 + i * 20, used ? points[i].first : EmptyCell);
      Ext(34 + i * 20, used ? points[i].second : EmptyCell);
    }
    return *this;
  }

  const std::string& Bytes() const { return FBytes; }

 private:
  std::string FBytes;
};

// A settings record that passes the earlier program's validation, with a distinct value in every
// converted field (the expected conversion is ExpectedOldSettings in the test).
inline TOldRecord OldSettingsRecord() {
  TOldRecord r;
  r.Ext(0, -5).Ext(10, -4).Ext(20, 6).Ext(30, 3);          // MinX, MinY, MaxX, MaxY
  r.Ext(40, 2).Ext(50, 0.5L).Ext(60, 2).Ext(70, 3);        // coefficients, log bases
  r.Int32(80, 400).Int32(84, 150);                         // steps, gap
  r.U8(88, 0).U8(89, 0).U8(90, 0).U8(91, 1);               // reserved, align, log X, log Y
  r.U8(92, 1).U8(93, 1).Ext(94, 2).Ext(104, 0.5L);         // grid lines and steps
  r.U8(114, 7).U8(115, 8).U8(116, 14);                     // grid colours, background
  r.U8(117, 1).U8(118, 2).Int32(120, 2).Int32(124, 3);     // grid styles and widths
  r.U8(128, 1).Ext(130, 1.5L).U8(140, 4).Int32(144, 4);    // circles
  r.U8(148, 1).Ext(150, 0.125L).U8(160, 1).Int32(164, 5);  // rays
  // X axis
  r.U8(168, 1).U8(169, 0).U8(170, 1).U8(171, 2).U8(172, 1).U8(173, 9);
  r.Text(174, "X axis").U8(430, 0).Font(432, 0x112233, 9, "Arial", 1).Int32(476, 2);
  // Y axis
  r.U8(480, 1).U8(481, 1).U8(482, 0).U8(483, 1).U8(484, 0).U8(485, 2);
  r.Text(486, "Y axis").U8(742, 1).Font(744, 0x445566, 11, "Courier New", 2).Int32(788, 3);
  // ticks
  r.U8(792, 1).U8(793, 0).Ext(794, 0.25L).U8(804, 3).Int32(808, 4);
  r.U8(812, 0).U8(813, 1).Ext(814, 5).U8(824, 5).Int32(828, 6);
  // number labels
  r.U8(832, 1).U8(833, 0).U8(834, 0).Ext(836, 0.5L).Text(846, "cm").Font(1104, 0x10, 7, "Tahoma", 4);
  r.U8(1148, 0).U8(1149, 1).U8(1150, 0).Ext(1152, 10).Text(1162, "kg").Font(1420, 0xFF, 12, "Verdana", 8);
  // defaults of new graphs
  r.U8(1464, 4);
  r.U8(1468, 0).U8(1469, 1).Ext(1470, -3).Ext(1480, 3).Int32(1492, 300).Int32(1496, 120);
  r.U8(1500, 1).U8(1501, 0).Ext(1502, -2).Ext(1512, 2).Int32(1524, 301).Int32(1528, 121);
  r.U8(1532, 0).Ext(1534, -0.5L).Ext(1544, 1.5L).Int32(1556, 302).Int32(1560, 122);
  r.U8(1564, 1).Ext(1566, -6).Ext(1576, 6).Int32(1588, 303).Int32(1592, 123);
  r.U8(1596, 2);
  r.U8(1600, 0).Ext(1602, -1).Ext(1612, 1).Ext(1622, -2).Ext(1632, 2).Int32(1644, 20).Int32(1648, 30);
  r.Int32(1652, 124);
  // checked but not converted
  r.U8(1656, 0x77).Ext(1658, -1).Ext(1668, 1).Ext(1678, 0).Ext(1688, 0).Int32(1700, 5).Int32(1704, 5);
  r.U8(1708, 1).Ext(1710, -4).Ext(1720, 4).Ext(1730, -5).Ext(1740, 5);
  r.Int32(1752, 12).Int32(1756, 13).Int32(1760, 20);
  // style of new graphs
  r.U8(1764, 1).U8(1765, 1).U8(1766, 1).U8(1767, 12).U8(1768, 5);
  r.Int32(1772, 2 * 16 + 3).Int32(1776, 9).U8(1780, 4);
  return r;
}

// A graph record with its style: colour index, point style, packed line style (width + 16 * style).
inline TOldRecord OldGraphRecord(int kind, std::uint8_t colorIndex = 10) {
  TOldRecord r(kind);
  r.U8(4, 1).U8(5, 1).U8(6, 0).U8(7, colorIndex).U8(8, 2);
  r.Int32(12, 1 * 16 + 4).Int32(16, 5).U8(20, 3);
  return r;
}

// The 2-byte label count and the labels of a label stream.
struct TOldLabel {
  std::string Text;  // bytes as stored
  std::uint16_t PropsSize = 54;
  std::int32_t FontColor = 0;
  std::int32_t FontSize = 8;
  std::string FontName = "MS Sans Serif";
  std::uint8_t FontStyle = 0;
  std::uint8_t BackgroundIndex = 15;
  std::uint8_t Transparent = 0;
  float X = 0.5f;
  float Y = 0.5f;
};

inline std::string OldLabelStream(const std::vector<TOldLabel>& labels, int count) {
  std::string stream;
  stream += static_cast<char>(count & 0xFF);
  stream += static_cast<char>((count >> 8) & 0xFF);
  for (const TOldLabel& label : labels) {
    stream += label.Text;
    stream += '\0';
    stream += static_cast<char>(label.PropsSize & 0xFF);
    stream += static_cast<char>(label.PropsSize >> 8);
    TOldRecord props;  // the property bytes are laid out as in a record from offset 0
    props.Font(0, label.FontColor, label.FontSize, label.FontName, label.FontStyle);
    props.U8(44, label.BackgroundIndex).U8(45, label.Transparent).Single(46, label.X).Single(50, label.Y);
    stream += props.Bytes().substr(0, label.PropsSize);
  }
  return stream;
}

// The label records holding a stream: bytes 1..2027 of each, the last one zero-filled.
inline std::vector<TOldRecord> OldLabelRecords(const std::string& stream) {
  std::vector<TOldRecord> records;
  for (std::size_t start = 0; start < stream.size(); start += TOldRecord::Size - 1) {
    TOldRecord& record = records.emplace_back(-3);
    const std::string chunk = stream.substr(start, TOldRecord::Size - 1);
    for (std::size_t i = 0; i < chunk.size(); ++i) record.U8(1 + i, static_cast<std::uint8_t>(chunk[i]));
  }
  return records;
}

inline std::string OldFile(const std::vector<TOldRecord>& records) {
  std::string file;
  for (const TOldRecord& record : records) file += record.Bytes();
  return file;
}

}  // namespace curvella::test
