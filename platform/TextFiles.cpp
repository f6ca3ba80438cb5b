// Text files read line by line and written with CR LF line ends.
#include "platform/TextFiles.h"

#include "platform/Paths.h"

TTextFileReader::TTextFileReader(const std::string& fileName) {
  std::string bytes;
  if (!platform::ReadWholeFile(fileName, bytes)) throw EInOutError("File not found", 2);
  // The whole file is decoded once here; ReadLn then only advances FPosition through FText.
  FText = DecodeFileText(bytes);
}

std::string TTextFileReader::ReadLn() {
  const std::size_t start = FPosition;
  while (FPosition < FText.size() && FText[FPosition] != '\r' && FText[FPosition] != '\n') ++FPosition;
  std::string line = FText.substr(start, FPosition - start);
  // A CR, an LF or a CR LF pair ends the line: for "a\r\nb" the first call returns "a" and leaves
  // FPosition at "b".
  if (FPosition < FText.size() && FText[FPosition] == '\r') ++FPosition;
  if (FPosition < FText.size() && FText[FPosition] == '\n') ++FPosition;
  return line;
}

TTextFileWriter::TTextFileWriter(std::string fileName) : FFileName(std::move(fileName)) {}

TTextFileWriter::~TTextFileWriter() {
  if (FClosed) return;
  try {
    Close();
  } catch (const Exception&) {
    // A destructor cannot report; callers that care call Close themselves.
  }
}

void TTextFileWriter::Write(std::string_view text) {
  FText += text;
}

void TTextFileWriter::WriteLn(std::string_view text) {
  // Text only collects in memory; the file is written at Close.
  FText += text;
  FText += "\r\n";
}

void TTextFileWriter::Close() {
  if (FClosed) return;
  // Marked closed before writing, so a failed write is not tried again by the destructor or a
  // second Close.
  FClosed = true;
  if (!platform::WriteFileAtomically(FFileName, FText)) throw EInOutError("Disk write error", 101);
}
