// A document as a file holds it, read aside before it replaces the open one, and how reading a file
// ended: what the readers of both file formats give.
#pragma once

#include <vector>

#include "document/RecordTypes.h"

// Everything a document file holds: the settings, the graphs in list order and the labels in
// painting order.
struct TDocumentData {
  TDocPropsRecord Settings;
  std::vector<TGraphRecord> Graphs;
  std::vector<TAnnotationRecord> Labels;
};

// The outcome of reading a document file.
enum class TDocReadStatus {
  Ok,
  // The data is not a document, or holds a kind, count or value that no document can hold.
  IncorrectFormat,
  // The file cannot be opened or read, or it ends before what it announces.
  CannotLoad,
};
