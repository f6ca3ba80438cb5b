// Table graphs imported from text files.
#include "shell/TableImport.h"

#include "calculus/TableFile.h"

TGraphRecord NewImportedTable(const TDocPropsRecord& props) {
  TGraphRecord record;
  record.Kind = gkTable;
  record.Style() = props.NewGraphStyle;
  CopyKindDefaults(record, props);
  // Every row is reset after CopyKindDefaults, so the new table starts with no points whatever the
  // kind defaults put in the table.
  for (TTablePoint& point : record.TablePoints) point = TTablePoint{};
  return record;
}

bool ReadImportedTable(const std::string& fileName, bool pointPerLine, TGraphRecord& record) {
  // Only the table points reach ReadTableFile; the point count it fills stays local.
  int count = 0;
  return ReadTableFile(fileName, pointPerLine, record.TablePoints, count);
}
