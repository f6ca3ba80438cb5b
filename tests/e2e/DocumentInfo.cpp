// Reads a document file with the document library and writes what it holds, one graph per line:
//
//   curvella_e2e_document_info <file>
//
//   graphs <count>
//   graph <kind> <description>
//   labels <count>
//   label <text bytes> <hash of the text> <background colour> <transparent: 0 or 1>
//
// The hash (64-bit FNV-1a, in hexadecimal) tells whether a label's text came back unchanged.
// A file that cannot be read writes "error <status>" and ends with status 1.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "document/DocFile.h"
#include "document/GraphManager.h"

namespace {

std::uint64_t TextHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace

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
  for (const TAnnotationRecord& label : document.Labels)
    std::printf("label %zu %016" PRIx64 " %06X %d\n", label.Text.size(), TextHash(label.Text),
                static_cast<unsigned>(label.BackgroundColor), label.Transparent);
  return 0;
}
