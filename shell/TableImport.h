// Table graphs imported from text files: the record of a new table graph holding the file's points.
#pragma once

#include <string>

#include "document/Records.h"

// A new table graph: kind 6 with the document's default graph style and table options, every row
// unused.
TGraphRecord NewImportedTable(const TDocPropsRecord& props);

// Reads the file's points into the record's table, one point per line or a line of X values over a
// line of Y values. The file is read whole and closed before this returns. False when it cannot be
// opened or read; the record is then as it was.
bool ReadImportedTable(const std::string& fileName, bool pointPerLine, TGraphRecord& record);
