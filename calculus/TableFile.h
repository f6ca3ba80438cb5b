// Table graphs in plain text files: reading a file laid out one point per line or as a line of X
// values over a line of Y values, and writing a table with a chosen number form and decimal mark.
// Text files and clipboard text come from outside: every limit below holds whatever they contain.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "document/Graph.h"
#include "formula/Extended.h"

// Lines longer than this are cut: the rest of the line is not read, and a value the cut splits is
// dropped with it.
constexpr std::size_t MaxTableLineLength = std::size_t{1} << 20;
// A table file larger than this is refused before it is read. The 2000 points never need so much: it
// leaves 8 KiB for each point, where an exported point line takes 49 bytes, room for numbers of hundreds
// of digits, wide blank padding, dozens of further columns and lines of text between the points.
constexpr std::int64_t MaxTableFileSize = std::int64_t{16} << 20;
// Values beyond this magnitude are not read.
constexpr Extended MaxTableValue = 1.001E100L;

// A table cell's text as a number: without control characters (tabs aside), trimmed, then a plain decimal
// (digits with at most one point and at least one digit, an optional exponent letter with digits; the decimal
// mark is always "."), else the program's "*10^" notation. Anything else, a partial number, or a magnitude
// above MaxTableValue sets error. The value is rounded to what is shown (RoundToShown).
Extended StrToTableValue(std::string_view text, bool& error);

// Gives each line of the text to sink, in order, until sink returns false: lines end at CR LF, LF or
// CR; a UTF-8 byte-order mark at the start is skipped; a line longer than MaxTableLineLength is cut
// after its last separator (blank, tab or ";") within the limit. A last line without a line end counts.
void ForEachTableLine(std::string_view text, const std::function<bool(std::string_view line)>& sink);

// Reads a table from text. pointPerLine: each line holds X and Y as its first two fields (a line
// whose first two fields are not both numbers is skipped). Otherwise the first line holds the X
// values and the second the Y values: entries that are not numbers are skipped on each line by itself,
// the numbers of the two lines are paired in their order, and reading ends when either line runs out. Blanks,
// tabs and ";" separate values, "," is a decimal point; lines end at CR LF, LF or CR; a UTF-8 byte-order mark
// is skipped. At most the table's 2000 points are read; the rows after them are unused (+infinity). The count
// of points read.
int ReadTableText(std::string_view text, bool pointPerLine, TTableRows& rows);
// The same from a file, read in blocks (only what is needed is read). False when the file cannot be
// opened or read, or is larger than MaxTableFileSize; the rows are then unchanged.
bool ReadTableFile(const std::string& fileName, bool pointPerLine, TTableRows& rows, int& count);

// The runtime's standard scientific form of a number: 23 characters, a blank or "-", one digit, ".",
// 14 decimals, "E", the exponent's sign and four digits (" 5.00000000000000E-0001").
std::string StandardScientificText(Extended x);

// The lines of an exported table: each used point (rounded to what is shown; points with a coordinate
// that is not finite are skipped) as X, a tab, Y, each in the standard scientific form (scientific)
// or in the program's notation, with "," for "." when decimalComma; every line followed by CR LF.
std::string TableExportText(const TTableRows& rows, bool scientific, bool decimalComma);
// Writes the exported table to the file atomically; warns "File write error" and returns false when
// that fails (the file is then as it was).
bool WriteTableFile(const std::string& fileName, const TTableRows& rows, bool scientific, bool decimalComma);
