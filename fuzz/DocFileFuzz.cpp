// Fuzz target of the current document format reader. Beyond not failing, a document it accepts must
// be written and read back to the same bytes, and a document it refuses must stay as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/DocFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TDocumentData document;
  document.Graphs.resize(1);  // a marker that a refused file must not remove
  if (ReadNewFormat(bytes, document) != TDocReadStatus::Ok) {
    if (document.Graphs.size() != 1) std::abort();
    return 0;
  }
  const std::string written = EncodeDocument(document);
  TDocumentData again;
  if (ReadNewFormat(written, again) != TDocReadStatus::Ok) std::abort();
  if (EncodeDocument(again) != written) std::abort();
  return 0;
}
