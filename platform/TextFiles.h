// Text files read line by line and written with CR LF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Classes.h"

// Reads the whole file when opened (UTF-8, else Windows-1251); lines end at CR LF, CR or LF.
class TTextFileReader : public TObject {
 public:
  // EInOutError (code 2) when the file cannot be read.
  explicit TTextFileReader(const std::string& fileName);

  bool Eof() const { return FPosition >= FText.size(); }
  // The next line without its end; an empty text at the end of the file.
  std::string ReadLn();

 private:
  std::string FText;
  std::size_t FPosition = 0;
};

// Collects the text and writes it at Close: the file is replaced only after a complete write.
class TTextFileWriter : public TObject {
 public:
  explicit TTextFileWriter(std::string fileName);
  // Writes the file when Close was not called; failures are then ignored.
  ~TTextFileWriter() override;

  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});
  // EInOutError (code 101) when the file cannot be written. Nothing is written twice.
  void Close();

 private:
  std::string FFileName;
  std::string FText;
  bool FClosed = false;
};
