// Fuzz target of the earlier document format reader. Beyond not failing, a document it converts must
// be one the current format writes and reads back unchanged, so that saving a converted file never
// produces a file the program refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/DocFile.h"
#include "document/OldFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TDocumentData document;
  document.Graphs.resize(1);  // a marker that a refused file must not remove
  if (ReadOldFormat(bytes, document) != TDocReadStatus::Ok) {
    if (document.Graphs.size() != 1) std::abort();
    return 0;
  }
  if (document.Graphs.size() > 30) std::abort();
  const std::string written = EncodeDocument(document);
  TDocumentData again;
  if (ReadNewFormat(written, again) != TDocReadStatus::Ok) std::abort();
  if (EncodeDocument(again) != written) std::abort();
  return 0;
}
