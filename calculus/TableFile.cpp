// Table graphs in plain text files.
#include "calculus/TableFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "calculus/ToolServices.h"
#include "document/NumberText.h"
#include "document/Utilities.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ';';
}

// Splits text fed in blocks into lines ended by CR LF, LF or CR. Each line goes to the sink, which
// returns false when it needs no more lines. A line longer than MaxTableLineLength is cut there and
// loses the value the cut splits.
class TLineSplitter {
 public:
  using TSink = std::function<bool(std::string_view line)>;
  explicit TLineSplitter(TSink sink) : FSink(std::move(sink)) {}

  // False once the sink wants no more lines.
  bool Feed(std::string_view block) {
    for (const char c : block) {
      if (FDone) return false;
      if (FAfterCR) {
        FAfterCR = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        FAfterCR = c == '\r';
        EndLine();
      } else if (FLine.size() < MaxTableLineLength) {
        FLine += c;
      } else {
        FCut = true;
      }
    }
    return !FDone;
  }

  // The last line, when the text does not end with a line end.
  void Finish() {
    if (!FDone && (!FLine.empty() || FCut)) EndLine();
  }

 private:
  void EndLine() {
    if (FFirst) {
      FFirst = false;
      if (FLine.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) FLine.erase(0, kByteOrderMark.size());
    }
    if (FCut) {
      std::size_t keep = FLine.size();
      while (keep > 0 && !IsSeparator(FLine[keep - 1])) --keep;
      FLine.resize(keep);
    }
    if (!FSink(FLine)) FDone = true;
    FLine.clear();
    FCut = false;
  }

  TSink FSink;
  std::string FLine;
  bool FAfterCR = false;
  bool FCut = false;
  bool FFirst = true;
  bool FDone = false;
};

// The fields of a line: tabs and ";" separate like blanks, "," is the decimal point.
std::vector<std::string_view> SplitFields(std::string& line) {
  for (char& c : line) {
    if (c == '\t' || c == ';') c = ' ';
    if (c == ',') c = '.';
  }
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) fields.emplace_back(line.data() + start, i - start);
  }
  return fields;
}

// Collects the points of either layout from the lines it is given.
class TTableCollector {
 public:
  TTableCollector(bool pointPerLine, TTableRows& rows) : FPointPerLine(pointPerLine), FRows(rows) {
    FRows.fill(TTablePoint{});
  }

  bool Line(std::string_view text) {
    std::string line(text);
    if (FPointPerLine) {
      const std::vector<std::string_view> fields = SplitFields(line);
      if (fields.size() >= 2) Store(fields[0], fields[1]);
      return FCount < TablePointCount;
    }
    if (!FHaveXLine) {
      FXLine = std::move(line);
      FHaveXLine = true;
      return true;
    }
    // Each line's numbers in their order, entries that are not numbers skipped on each line by
    // itself; the pairs are formed from the numbers.
    const std::vector<Extended> xs = Numbers(SplitFields(FXLine));
    const std::vector<Extended> ys = Numbers(SplitFields(line));
    for (std::size_t i = 0; i < xs.size() && i < ys.size() && FCount < TablePointCount; ++i)
      FRows[static_cast<std::size_t>(FCount++)] = {xs[i], ys[i]};
    return false;
  }

  int Count() const { return FCount; }

 private:
  void Store(std::string_view xText, std::string_view yText) {
    bool errorX = false;
    bool errorY = false;
    const Extended x = StrToTableValue(xText, errorX);
    const Extended y = StrToTableValue(yText, errorY);
    if (errorX || errorY) return;
    FRows[static_cast<std::size_t>(FCount++)] = {x, y};
  }

  // The fields that are numbers, as values, at most as many as the table holds.
  static std::vector<Extended> Numbers(const std::vector<std::string_view>& fields) {
    std::vector<Extended> values;
    for (std::string_view field : fields) {
      if (values.size() >= static_cast<std::size_t>(TablePointCount)) break;
      bool error = false;
      const Extended value = StrToTableValue(field, error);
      if (!error) values.push_back(value);
    }
    return values;
  }

  bool FPointPerLine;
  TTableRows& FRows;
  int FCount = 0;
  bool FHaveXLine = false;
  std::string FXLine;
};

}  // namespace

Extended StrToTableValue(std::string_view text, bool& error) {
  error = true;
  // Control characters never belong to a number, not even at its ends.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return 0;
  const std::string trimmed = Trim(text);
  if (trimmed.find_first_of("0123456789") == std::string::npos) return 0;
  Extended value = 0;
  if (DecimalToExtended(trimmed, value) != 0) {
    int code = 0;
    value = ValNumber(trimmed, code);
    if (code != 0) return 0;
  }
  if (!(std::fabs(value) <= MaxTableValue)) return 0;
  error = false;
  return RoundToShown(value);
}

void ForEachTableLine(std::string_view text, const std::function<bool(std::string_view line)>& sink) {
  TLineSplitter splitter(sink);
  if (splitter.Feed(text)) splitter.Finish();
}

int ReadTableText(std::string_view text, bool pointPerLine, TTableRows& rows) {
  TTableCollector collector(pointPerLine, rows);
  TLineSplitter splitter([&](std::string_view line) { return collector.Line(line); });
  if (splitter.Feed(text)) splitter.Finish();
  return collector.Count();
}

bool ReadTableFile(const std::string& fileName, bool pointPerLine, TTableRows& rows, int& count) {
  // Only a regular file is read: a FIFO or a device in its place is refused, never waited on.
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(fileName, fmOpenRead);
  } catch (const EFOpenError&) {
    return false;
  }
  // A file too large for any table is refused before it is read. A file that grows while it is read
  // is refused when it passes the bound.
  if (file->Size() > MaxTableFileSize) return false;
  TTableRows read;
  TTableCollector collector(pointPerLine, read);
  TLineSplitter splitter([&](std::string_view line) { return collector.Line(line); });
  std::vector<char> block(std::size_t{1} << 16);
  std::int64_t total = 0;
  bool more = true;
  while (more) {
    const std::int64_t got = file->Read(block.data(), static_cast<std::int64_t>(block.size()));
    if (got <= 0) break;
    total += got;
    if (total > MaxTableFileSize) return false;
    more = splitter.Feed(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  if (more) splitter.Finish();
  rows = read;
  count = collector.Count();
  return true;
}

std::string StandardScientificText(Extended x) {
  if (!std::isfinite(x)) return std::isnan(x) ? "NAN" : (x < 0 ? "-INF" : "INF");
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 14);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t letter = text.find('e');
  std::string exponent(text.substr(letter + 2));
  if (exponent.size() < 4) exponent.insert(0, 4 - exponent.size(), '0');
  return std::string(std::signbit(x) && x != 0 ? "-" : " ") + std::string(text.substr(0, letter)) + "E" +
         text[letter + 1] + exponent;
}

std::string TableExportText(const TTableRows& rows, bool scientific, bool decimalComma) {
  std::string text;
  for (const TTablePoint& point : rows) {
    const Extended x = RoundToShown(point.X);
    const Extended y = RoundToShown(point.Y);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    std::string line = scientific ? StandardScientificText(x) + "\t" + StandardScientificText(y)
                                  : FormatNumber(x) + "\t" + FormatNumber(y);
    if (decimalComma) ReplaceChar(line, '.', ',');
    text += line + "\r\n";
  }
  return text;
}

bool WriteTableFile(const std::string& fileName, const TTableRows& rows, bool scientific, bool decimalComma) {
  return WriteToolTextFile(fileName, TableExportText(rows, scientific, decimalComma));
}
