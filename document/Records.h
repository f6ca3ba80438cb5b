// The stored records of graphs, labels, fonts and document settings (their types in RecordTypes.h):
// their byte layouts in files, their defaults, comparisons and repairs, the global current settings
// and the default settings file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/BinaryIO.h"
#include "document/RecordTypes.h"
#include "formula/Extended.h"
#include "platform/Graphics.h"

// The settings of the active document: the defaults at start and for each new document, a copy of
// a document's settings whenever its window becomes active or a file is opened.
extern TDocPropsRecord CurrentDocProps;

// ---- Fonts and blocks of the file layouts ----

// A font record with the given name, size, colour and style; the name is cut to 32 bytes.
TFontRecord MakeFontRecord(std::string_view name, std::int32_t size, TColor color = 0, Byte style = 0);

// Each block is read and written field by field in its file layout. A read that runs out of data
// returns false and leaves the block as it was.
bool ReadBlock(TBinaryReader& reader, TFontRecord& block);
bool ReadBlock(TBinaryReader& reader, TGraphStyle& block);
bool ReadBlock(TBinaryReader& reader, TFunctionSettings& block);
bool ReadBlock(TBinaryReader& reader, TCurveSettings& block);
bool ReadBlock(TBinaryReader& reader, TEquationSettings& block);
bool ReadBlock(TBinaryReader& reader, TDifFieldSettings& block);
bool ReadBlock(TBinaryReader& reader, TTablePoint& block);
void WriteBlock(TBinaryWriter& writer, const TFontRecord& block);
void WriteBlock(TBinaryWriter& writer, const TGraphStyle& block);
void WriteBlock(TBinaryWriter& writer, const TFunctionSettings& block);
void WriteBlock(TBinaryWriter& writer, const TCurveSettings& block);
void WriteBlock(TBinaryWriter& writer, const TEquationSettings& block);
void WriteBlock(TBinaryWriter& writer, const TDifFieldSettings& block);
void WriteBlock(TBinaryWriter& writer, const TTablePoint& block);

// The 67 bytes of a label after its text: font, background colour, transparency, X, Y.
bool ReadAnnotationTail(TBinaryReader& reader, TAnnotationRecord& record);
void WriteAnnotationTail(TBinaryWriter& writer, const TAnnotationRecord& record);

// ---- Graph records ----

// The largest magnitude a number field of a record may hold: the dialogs accept up to 1.001*10^100.
inline constexpr Extended MaxBound = 1.001E100L;
// The longest formula text a graph takes.
inline constexpr std::size_t MaxFormulaLength = 250;
// The largest font size in points a font dialog offers; larger sizes would make text rendering
// allocate without limit.
inline constexpr std::int32_t MaxFontSize = 1638;

// Copies the defaults of the record's kind from the settings into its sub-record: for kinds 0 to 3
// the part after the formula(s), for kinds 4 and 5 the part after the formula and the relation or
// orientation, for kind 6 the table options. Formulas, style and comment are left alone.
void CopyKindDefaults(TGraphRecord& record, const TDocPropsRecord& props);
void CopyKindDefaults(TGraphRecord& record);  // from CurrentDocProps

// True when both records have the same kind, style bytes, comment (exact) and, for their kind, the
// same formulas and stored bytes of the sub-record (kind 6: all 2000 table rows and the options).
// Sub-records of other kinds are not compared.
bool SameGraphRecords(const TGraphRecord& a, const TGraphRecord& b);

// Puts the built-in value back into every field of the style and of the sub-record of the record's
// kind that a graph could not have been given (widths, marker sizes and styles out of their pickers'
// ranges, colours that are not 0x00BBGGRR, bounds out of range or order, step and grid counts out of
// range), so that computing and drawing a graph read from a file can neither hang nor fault. True
// when anything was changed.
bool RepairGraphRecord(TGraphRecord& record);

// ---- Document settings ----

// The built-in style of new graphs.
TGraphStyle DefaultGraphStyle();

// Stores the built-in settings into every field. Of a short text only the length and the characters
// within it are written: the bytes behind keep what the record held (they take part in
// SameDocProps). The record is not cleared first.
void SetDefaultDocProps(TDocPropsRecord& record);
void SetDefaultDocProps();  // into CurrentDocProps

// A byte-for-byte comparison of the 2963 stored bytes, the bytes behind each short text's length
// included.
bool SameDocProps(const TDocPropsRecord& a, const TDocPropsRecord& b);

// Puts the built-in value back into every field that the program could not have stored (bounds out
// of range or order, steps and counts not positive or out of their dialogs' ranges, log bases not
// above 1, zero coefficients, colours that are not 0x00BBGGRR, widths, styles, positions and kinds
// out of range, font sizes and names out of range), field by field, so that no later loop or
// division can hang or fault on a stored value. True when anything was changed.
bool RepairDocProps(TDocPropsRecord& record);

// Reads settings in their file layout. With versionFlag -1 a 4-byte version comes first and is
// ignored. Data that ends early fills only the leading fields (a field cut short keeps its previous
// value, as do the fields after it) and marks the reader failed. True when the whole record was read.
// The values are taken as they stand: settings read from a file must pass RepairDocProps (which
// tells whether anything was wrong) before they are used.
bool ReadDocProps(TDocPropsRecord& record, TBinaryReader& reader, int versionFlag);
// Writes the settings in their file layout, preceded by the version 200 when withVersion is set.
void WriteDocProps(const TDocPropsRecord& record, TBinaryWriter& writer, bool withVersion);

// ---- The default settings file ----

constexpr const char* DefaultDocPropsFileName = "DefDocProps.cfg";
constexpr const char* CannotSaveDefaultsText = "Cannot save document properties as the default ones";

// Where the defaults are read from: the user's configuration folder when it holds the file, else the
// program's folder.
std::string DefaultDocPropsPath();

// Reads a defaults file (the version, then the settings) into the record; false when the file cannot
// be opened. Only as many bytes as the layout holds are read.
bool ReadDocPropsFile(const std::string& path, TDocPropsRecord& record);

// The built-in settings, then the defaults file, into CurrentDocProps. A missing or unreadable file
// is ignored without a message; what was read of a short file stays.
void LoadDefaultDocProps();

// Writes CurrentDocProps with the version to the defaults file in the user's configuration folder,
// atomically. On failure it shows the warning CannotSaveDefaultsText through the main window's
// services and returns false; nothing is changed then.
bool SaveDefaultDocProps();
