// Reads a document file with the document library and writes what it holds, one graph per line:
//
//   curvella_e2e_document_info <file>
//
//   graphs <count>
//   graph <kind> <description>
//   labels <count>
//
// A file that cannot be read writes "error <status>" and ends with status 1.
#include <cstdio>
#include <string>

#include "document/DocFile.h"
#include "document/GraphManager.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: curvella_e2e_document_info <file>\n", stderr);
    return 2;
  }
  TDocumentData document;
  const TDocReadStatus status = ReadDocumentFile(argv[1], document);
  if (status != TDocReadStatus::Ok) {
    std::printf("error %d\n", static_cast<int>(status));
    return 1;
  }
  std::printf("graphs %zu\n", document.Graphs.size());
  for (const TGraphRecord& graph : document.Graphs)
    std::printf("graph %d %s\n", static_cast<int>(graph.Kind), GetGraphDescription(graph).c_str());
  std::printf("labels %zu\n", document.Labels.size());
  return 0;
}
