// Document files: the current format ("CVDocument", format 200) and the reading of any document file
// into a document held aside, which replaces the open one only when the whole file has been read and
// validated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/BinaryIO.h"
#include "document/DocumentData.h"
#include "document/Records.h"

inline constexpr std::string_view DocFileMagic = "CVDocument";
inline constexpr std::int32_t DocFileVersion = 200;

// A document holds up to 30 graphs; a file may hold more, but each graph record carries a 2000-row
// table in memory, so a small file must not make the reader claim gigabytes.
inline constexpr int MaxFileGraphs = 1000;
// Larger files are not taken for documents: 30 graphs with full tables take about a megabyte, as
// many graphs as a file may hold about 40 megabytes.
inline constexpr std::uintmax_t MaxDocumentFileSize = std::uintmax_t{64} << 20;

inline constexpr const char* CannotLoadFileText = "Cannot load file";
inline constexpr const char* IncorrectFormatText = "Incorrect format of the file";
inline constexpr const char* CannotSaveFileText = "Cannot save file";

// The warning a failed read shows ("Cannot load file" or "Incorrect format of the file"); empty for Ok.
std::string DocReadStatusText(TDocReadStatus status);

// True when the data, respectively the file's first 10 bytes, are the magic "CVDocument" (exact,
// case-sensitive). A file that cannot be opened or read gives false.
bool IsNewFormatData(std::string_view data);
bool IsNewFormatFile(const std::string& fileName);

// Reads a whole file of the current format. On Ok the document receives what was read; otherwise
// it is left as it was. The version field is not compared with 200.
TDocReadStatus ReadNewFormat(std::string_view data, TDocumentData& document);

// Reads a document of either format: the current one by its magic, else the earlier fixed-record
// format. The document is changed only on Ok.
TDocReadStatus ReadDocumentData(std::string_view data, TDocumentData& document);
TDocReadStatus ReadDocumentFile(const std::string& fileName, TDocumentData& document);

// One graph entry: kind, style, comment and the part of its kind (nothing more for an unknown kind).
void WriteGraphEntry(TBinaryWriter& writer, const TGraphRecord& graph);
// One label entry: the text, then the 67 bytes after it.
void WriteLabelEntry(TBinaryWriter& writer, const TAnnotationRecord& label);
// The whole file of the current format.
std::string EncodeDocument(const TDocumentData& document);
// Writes the file atomically (a temporary file renamed over the target); false when any step failed,
// and the target is then as it was.
bool WriteDocumentFile(const std::string& fileName, const TDocumentData& document);

// The table rows a file stores: the highest row number (1..2000) whose X or Y is not +infinity, 0
// when no row is used.
int UsedTableRows(const TGraphRecord& graph);
