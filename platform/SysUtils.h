// Exception classes, small string and conversion helpers and the process's command line.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

// Root of every exception the program raises outside the formula engine.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}

  const std::string& Message() const { return FMessage; }
  void SetMessage(std::string message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A value that does not fit the integer it is converted to, such as a pixel beyond 32 bits.
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};

// A failed file operation; ErrorCode is the classic I/O result (2 not found, 5 access denied,
// 100 read error, 101 write error, 103 file not open).
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EListError : public Exception {
 public:
  using Exception::Exception;
};
class EStringListError : public EListError {
 public:
  using EListError::EListError;
};

// Removes the characters up to and including the blank (codes 0..32) at both ends, or one end.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

std::string IntToStr(std::int64_t value);
// Reads an optional sign and decimal digits, or "$"/"0x" and hex digits, after leading blanks.
// StrToInt raises EConvertError on any other text or a value outside Int32.
bool TryStrToInt(std::string_view text, int& value);
int StrToInt(std::string_view text);
int StrToIntDef(std::string_view text, int defaultValue);

// A message pattern with its arguments: each "%s" takes the next argument in order ("" when none is
// left), "%%" stands for "%"; every other character is kept. Patterns are translated before they
// are formatted, so the arguments are never looked up.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

// The file name with its extension (from the last "." after the last "/") replaced by the new one, or
// with the new one appended when it has none.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);

// ASCII case: only a..z and A..Z are affected.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Case-insensitive comparison of UTF-8 texts by Unicode case folding, the same on every machine.
// Negative, 0 or positive.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// Unicode case-folded copy of a UTF-8 text; two texts are AnsiSameText exactly when their folds match.
std::string AnsiFoldCase(std::string_view text);
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);

// A Pascal identifier: a letter or "_" followed by letters, digits and "_".
bool IsValidIdent(std::string_view text);

bool IsValidUtf8(std::string_view bytes);
std::string Windows1251ToUtf8(std::string_view bytes);
// Text read from a file: a UTF-8 byte-order mark is dropped; bytes that are not valid UTF-8 are read
// as Windows-1251 (files of older versions).
std::string DecodeFileText(std::string_view bytes);

// The process's arguments: ParamStr(0) is the program file, 1..ParamCount() the arguments.
int ParamCount();
std::string ParamStr(int index);
// The command line as one text: the program file in double quotes, then each argument after a blank.
std::string CmdLine();
// Replaces the arguments seen by ParamCount, ParamStr and CmdLine (the program start and tests).
void SetCommandLineArgs(int argc, const char* const* argv);
