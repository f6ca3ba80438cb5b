// Documents of the earlier fixed-record format: recognition, validation of the settings record and
// conversion of every record into the current settings, graphs and labels. Nothing is written in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "document/DocumentData.h"
#include "document/Records.h"

// The file is a sequence of records of this size; a shorter tail is not read.
inline constexpr std::size_t OldRecordSize = 2028;
// The part of an options record that is used.
inline constexpr std::size_t OldOptionsSize = 1280;
// The axes block of the settings record checked by ValidateAxesBlock.
inline constexpr std::size_t OldAxesBlockOffset = 1464;
inline constexpr std::size_t OldAxesBlockSize = 320;
// An old font record: colour, size, name (a length byte and 32 characters), style, two unused bytes.
inline constexpr std::size_t OldFontSize = 44;

// Kinds of records after the first, by their first byte read as a signed byte; 0 to 6 are graphs.
inline constexpr int OldTableContinuation = 7;
inline constexpr int OldLabelData = -3;
inline constexpr int OldComments = -2;
inline constexpr int OldOptions = -1;

// The checks of the earlier program on its settings record (the first record) and on the axes block
// inside it. Extended values are rounded to the shown precision before they are checked.
bool ValidateDocProps(std::string_view firstRecord);
bool ValidateAxesBlock(std::string_view block);

// True when the data is a record file whose first record is valid settings. badFormat is set for data
// of no whole record and for a first record that fails validation; it stays clear when the file
// cannot be opened or read.
bool CheckOldFormatData(std::string_view data, bool& badFormat);
bool CheckOldFormatFile(const std::string& fileName, bool& badFormat);

// The 42-byte font record of an old 44-byte one: colour, size, name and style.
TFontRecord CopyOldFontRecord(std::string_view oldFont);

// The conversions of the settings record, a graph record and an options record into the current
// structures. A colour index outside the palette keeps the colour the field held.
void ConvertOldDocProps(std::string_view record, TDocPropsRecord& settings);
// False (and the record unchanged) for a kind or relation that no file of the format holds.
bool ConvertOldGraphRecord(std::string_view record, TGraphRecord& graph);
// Gives options written before version 122 the legend defaults of that version, then sets the
// version to 160. options holds the first 1280 bytes of the record.
void UpgradeOldOptions(std::string& options);
void ConvertOldOptions(std::string_view options, TDocPropsRecord& settings);
// A 304-byte title block into a title of the settings.
void ConvertOldTitleBlock(std::string_view block, TTitleRecord& title);

// Reads a whole record file into a document held aside: the settings, up to 30 graphs with their
// table continuations and comments, the options and the labels. Fields that the earlier program
// could have stored differently (colours, widths, steps) are repaired rather than refused, because
// such files cannot be written again; kinds and lengths that no file of the format holds give
// IncorrectFormat. The document is changed only on Ok.
TDocReadStatus ReadOldFormat(std::string_view data, TDocumentData& document);
