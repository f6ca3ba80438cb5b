// Document files of the current format, and reading any document file into a document held aside.
#include "document/DocFile.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "document/Annotations.h"
#include "document/GraphKinds.h"
#include "document/OldFormat.h"
#include "platform/Paths.h"

namespace {

// The smallest graph entry: kind, style, an empty comment, a table of no rows and its options.
constexpr std::size_t MinGraphEntrySize = 4 + GraphStyleSize + 4 + 4 + 4;
constexpr std::size_t MinLabelEntrySize = 4 + AnnotationTailSize;
constexpr std::size_t HeaderSize = DocFileMagic.size() + 4;

// A reader that tells a file that ends early (CannotLoad) from one that holds impossible values
// (IncorrectFormat). After the first fault every read fails.
class TDocReader {
 public:
  explicit TDocReader(std::string_view data) : FIn(data) {}

  TBinaryReader& In() { return FIn; }
  bool Ok() const { return FStatus == TDocReadStatus::Ok && !FIn.Failed(); }
  TDocReadStatus Status() const {
    if (FStatus != TDocReadStatus::Ok) return FStatus;
    return FIn.Failed() ? TDocReadStatus::CannotLoad : TDocReadStatus::Ok;
  }
  void BadFormat() {
    if (Ok()) FStatus = TDocReadStatus::IncorrectFormat;
    FIn.Fail();
  }
  void Truncated() { FIn.Fail(); }

  // A count of entries of at least entrySize bytes each, followed by at least trailer more bytes:
  // negative or above limit is a bad format, more than the data can hold a truncated file.
  int Count(std::size_t entrySize, std::size_t trailer, int limit) {
    const std::int32_t count = FIn.ReadInt32();
    if (!Ok()) return 0;
    if (count < 0 || count > limit) {
      BadFormat();
      return 0;
    }
    const std::size_t remaining = FIn.Remaining();
    if (remaining < trailer || static_cast<std::size_t>(count) > (remaining - trailer) / entrySize) {
      Truncated();
      return 0;
    }
    return count;
  }

  // A counted string: negative lengths are a bad format, lengths beyond the data a truncated file.
  // The text ends at the first NUL inside its bytes.
  std::string Text() {
    const std::int32_t length = FIn.ReadInt32();
    if (!Ok()) return {};
    if (length < 0) {
      BadFormat();
      return {};
    }
    std::string_view bytes = FIn.ReadView(static_cast<std::size_t>(length));
    if (!Ok()) return {};
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    // UTF-8 as written, else the code page of the earlier program; a counted string has no byte-order
    // mark to drop, so every UTF-8 text reads back as it was written.
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1251ToUtf8(bytes);
  }

  template <class T>
  void Read(T& block) {
    if (Ok()) ReadBlock(FIn, block);
  }

  std::int32_t Int32() { return Ok() ? FIn.ReadInt32() : 0; }

  // An Int32 that must lie in low..high.
  std::int32_t Enumeration(std::int32_t low, std::int32_t high) {
    const std::int32_t value = Int32();
    if (Ok() && (value < low || value > high)) BadFormat();
    return value;
  }

 private:
  TBinaryReader FIn;
  TDocReadStatus FStatus = TDocReadStatus::Ok;
};

// A table cell holds a number or +infinity (unused); NaN and -infinity cannot be entered.
bool ValidCell(Extended value) {
  return !std::isnan(value) && value != -EmptyCell;
}

void ReadGraphEntry(TDocReader& in, TGraphRecord& graph) {
  graph.Kind = in.Enumeration(0, MaxGraphKind);
  in.Read(graph.Style());
  graph.Comment = in.Text();
  VisitGraphKind(graph.Kind, [&](const auto& kind) {
    if constexpr (IsTableKindPart<decltype(kind)>) {
      // Rows beyond the count stay unused (+infinity), as a new record holds them.
      const std::int32_t rows = in.Enumeration(0, TablePointCount);
      if (!in.Ok()) return;
      if (static_cast<std::size_t>(rows) > in.In().Remaining() / TablePointSize) {
        in.Truncated();
        return;
      }
      for (std::int32_t row = 0; row < rows && in.Ok(); ++row) {
        TTablePoint& point = graph.TablePoints[static_cast<std::size_t>(row)];
        in.Read(point);
        if (in.Ok() && !(ValidCell(point.X) && ValidCell(point.Y))) in.BadFormat();
      }
      graph.TableOptions = in.Int32();
    } else {
      for (int i = 0; i < kind.FormulaCount(); ++i) kind.Formula(graph, i) = in.Text();
      if (std::int32_t* choice = kind.Choice(graph)) *choice = in.Enumeration(0, kind.Row().ChoiceCount - 1);
      in.Read(kind.SettingsOf(graph));
    }
  });
  // Values that the program cannot have stored make the file unusable: a repaired document would
  // silently differ from the file.
  if (in.Ok() && RepairGraphRecord(graph)) in.BadFormat();
}

void ReadLabelEntry(TDocReader& in, TAnnotationRecord& label) {
  label.Text = in.Text();
  if (in.Ok() && !ReadAnnotationTail(in.In(), label)) in.Truncated();
  if (in.Ok() && RepairAnnotationRecord(label)) in.BadFormat();
}

// The whole file into memory, refusing what cannot be a document file (folders, devices, huge files).
TDocReadStatus ReadDocumentBytes(const std::string& fileName, std::string& data) {
  std::error_code error;
  const auto status = std::filesystem::status(fileName, error);
  if (error || !std::filesystem::is_regular_file(status)) return TDocReadStatus::CannotLoad;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  if (error) return TDocReadStatus::CannotLoad;
  if (size > MaxDocumentFileSize) return TDocReadStatus::IncorrectFormat;
  if (!platform::ReadWholeFile(fileName, data)) return TDocReadStatus::CannotLoad;
  // The file may have grown since its size was taken.
  if (data.size() > MaxDocumentFileSize) return TDocReadStatus::IncorrectFormat;
  return TDocReadStatus::Ok;
}

}  // namespace

std::string DocReadStatusText(TDocReadStatus status) {
  switch (status) {
    case TDocReadStatus::Ok:
      return {};
    case TDocReadStatus::IncorrectFormat:
      return IncorrectFormatText;
    case TDocReadStatus::CannotLoad:
      break;
  }
  return CannotLoadFileText;
}

bool IsNewFormatData(std::string_view data) {
  return data.substr(0, DocFileMagic.size()) == DocFileMagic;
}

bool IsNewFormatFile(const std::string& fileName) {
  std::string magic;
  if (!platform::ReadFilePrefix(fileName, DocFileMagic.size(), magic)) return false;
  return magic == DocFileMagic;
}

TDocReadStatus ReadNewFormat(std::string_view data, TDocumentData& document) {
  if (!IsNewFormatData(data)) return TDocReadStatus::IncorrectFormat;
  TDocReader in(data);
  in.In().Skip(HeaderSize);  // the magic and the version, which is not compared

  TDocumentData read;
  if (!ReadDocProps(read.Settings, in.In(), 0)) return TDocReadStatus::CannotLoad;
  if (RepairDocProps(read.Settings)) return TDocReadStatus::IncorrectFormat;

  const int graphs = in.Count(MinGraphEntrySize, 4, MaxFileGraphs);
  read.Graphs.reserve(static_cast<std::size_t>(graphs));
  for (int i = 0; i < graphs && in.Ok(); ++i) ReadGraphEntry(in, read.Graphs.emplace_back());

  const int labels = in.Count(MinLabelEntrySize, 0, std::numeric_limits<std::int32_t>::max());
  read.Labels.reserve(static_cast<std::size_t>(labels));
  for (int i = 0; i < labels && in.Ok(); ++i) ReadLabelEntry(in, read.Labels.emplace_back());

  if (!in.Ok()) return in.Status();
  document = std::move(read);
  return TDocReadStatus::Ok;
}

TDocReadStatus ReadDocumentData(std::string_view data, TDocumentData& document) {
  if (IsNewFormatData(data)) return ReadNewFormat(data, document);
  bool badFormat = false;
  if (!CheckOldFormatData(data, badFormat))
    return badFormat ? TDocReadStatus::IncorrectFormat : TDocReadStatus::CannotLoad;
  return ReadOldFormat(data, document);
}

TDocReadStatus ReadDocumentFile(const std::string& fileName, TDocumentData& document) {
  std::string data;
  const TDocReadStatus status = ReadDocumentBytes(fileName, data);
  if (status != TDocReadStatus::Ok) return status;
  return ReadDocumentData(data, document);
}

// ---- Writing ----

int UsedTableRows(const TGraphRecord& graph) {
  for (int row = TablePointCount; row > 0; --row) {
    const TTablePoint& point = graph.TablePoints[static_cast<std::size_t>(row - 1)];
    if (!IsEmptyCell(point.X) || !IsEmptyCell(point.Y)) return row;
  }
  return 0;
}

void WriteGraphEntry(TBinaryWriter& writer, const TGraphRecord& graph) {
  writer.WriteInt32(graph.Kind);
  WriteBlock(writer, graph.Style());
  writer.WriteCountedString(graph.Comment);
  VisitGraphKind(graph.Kind, [&](const auto& kind) {
    if constexpr (IsTableKindPart<decltype(kind)>) {
      const int rows = UsedTableRows(graph);
      writer.WriteInt32(rows);
      for (int row = 0; row < rows; ++row)
        WriteBlock(writer, graph.TablePoints[static_cast<std::size_t>(row)]);
      writer.WriteInt32(graph.TableOptions);
    } else {
      for (int i = 0; i < kind.FormulaCount(); ++i) writer.WriteCountedString(kind.Formula(graph, i));
      if (const std::int32_t* choice = kind.Choice(graph)) writer.WriteInt32(*choice);
      WriteBlock(writer, kind.SettingsOf(graph));
    }
  });
}

void WriteLabelEntry(TBinaryWriter& writer, const TAnnotationRecord& label) {
  writer.WriteCountedString(label.Text);
  WriteAnnotationTail(writer, label);
}

std::string EncodeDocument(const TDocumentData& document) {
  TBinaryWriter writer;
  writer.WriteBytes(DocFileMagic.data(), DocFileMagic.size());
  writer.WriteInt32(DocFileVersion);
  WriteDocProps(document.Settings, writer, false);
  writer.WriteInt32(static_cast<std::int32_t>(document.Graphs.size()));
  for (const TGraphRecord& graph : document.Graphs) WriteGraphEntry(writer, graph);
  writer.WriteInt32(static_cast<std::int32_t>(document.Labels.size()));
  for (const TAnnotationRecord& label : document.Labels) WriteLabelEntry(writer, label);
  return writer.Take();
}

bool WriteDocumentFile(const std::string& fileName, const TDocumentData& document) {
  return platform::WriteFileAtomically(fileName, EncodeDocument(document));
}
