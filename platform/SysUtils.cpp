// Exception classes, small string and conversion helpers and the process's command line.
#include "platform/SysUtils.h"

#include <QString>

#include <array>
#include <charconv>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/Paths.h"
#include "platform/QtText.h"

namespace {

// Any byte up to the space counts as blank, so tabs, line breaks and other control characters are
// trimmed too. Bytes of 0x80 and above, which include every UTF-8 lead and continuation byte,
// never count.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// Only the ASCII letters change, so the bytes of UTF-8 sequences pass through untouched.
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty text counts as ASCII, which sends it down the fast paths below.
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Code points of the bytes 0x80..0xBF of Windows-1251; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Writes one, two or three bytes. For example, 0x0410 gives 0xD0 0x90: 0x410 >> 6 = 0x10 and 0x410
// & 0x3F = 0x10.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Filled lazily on the first call of TheCommandLine; initialized keeps it from being read again.
struct CommandLine {
  bool initialized = false;
  std::vector<std::string> args;  // args[0] is the program file
};

// The arguments come from the NUL-separated process command line. A trailing NUL adds no empty
// argument: "a\0b\0" gives "a" and "b". The first argument is then replaced by the resolved
// executable path when that link can be read. The list always ends with at least one element, so
// args[0] exists for CmdLine.
CommandLine& TheCommandLine() {
  static CommandLine commandLine;
  if (!commandLine.initialized) {
    commandLine.initialized = true;
    std::string raw;
    if (platform::ReadWholeFile("/proc/self/cmdline", raw)) {
      std::size_t start = 0;
      while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        commandLine.args.emplace_back(raw, start, end - start);
        start = end + 1;
      }
    }
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
      if (commandLine.args.empty()) commandLine.args.emplace_back();
      commandLine.args[0] = exe.string();
    }
    if (commandLine.args.empty()) commandLine.args.emplace_back();
  }
  return commandLine;
}

}  // namespace

// Trims the right end first, then the left; each step returns a new copy.
std::string Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}

std::string TrimLeft(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  std::size_t last = text.size();
  while (last > 0 && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(0, last));
}

// Each %s takes the next argument, and %s past the last argument adds nothing. %% gives one %, and
// any other % (also a final one) is copied as it is. For example, Format("%s=%d%%", {"a"}) gives
// "a=%d%".
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 's') {
        if (next != args.end()) result += *next++;
        ++i;
        continue;
      }
      if (pattern[i + 1] == '%') {
        result += '%';
        ++i;
        continue;
      }
    }
    result += pattern[i];
  }
  return result;
}

// Searching for the last "." or "/" keeps a dot in a directory name from being taken as the
// extension. So "dir.v/file" with ".txt" gives "dir.v/file.txt", and "a.b.c" gives "a.b.txt".
std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  const std::size_t point = fileName.find_last_of("./");
  const std::string_view stem =
      point != std::string_view::npos && fileName[point] == '.' ? fileName.substr(0, point) : fileName;
  return std::string(stem) + std::string(extension);
}

// 24 characters hold the longest int64, which is -9223372036854775808 (20 characters).
std::string IntToStr(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Blanks are skipped only before the number, and from_chars must use every remaining character, so
// trailing blanks fail. A sign may come before "$" or "0x", as in "-$10" = -16. On failure, value
// is left unchanged.
bool TryStrToInt(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  std::uint64_t magnitude = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, magnitude, base);
  if (result.ec != std::errc() || result.ptr != last) return false;
  // A hex text may give the bit pattern of a negative number ($FFFFFFFF = -1).
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  if (magnitude > limit) return false;
  std::int64_t signedValue = static_cast<std::int64_t>(magnitude);
  if (base == 16 && magnitude > 0x7FFFFFFFull) signedValue -= 0x100000000ll;
  if (negative) signedValue = -signedValue;
  // A decimal "-2147483648" fits after negation. "-$80000000" wraps to -2147483648, is negated to
  // 2147483648 and is rejected here.
  if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(signedValue);
  return true;
}

// Both the message and the exception type are what callers of the conversion see on bad text.
int StrToInt(std::string_view text) {
  int value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

int StrToIntDef(std::string_view text, int defaultValue) {
  int value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiLower(c);
  return result;
}

// Compares bytes, so non-ASCII UTF-8 sorts after ASCII. The result is narrowed to -1, 0 or 1.
int CompareStr(std::string_view a, std::string_view b) {
  const int result = a.compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Bytes are compared as unsigned after ASCII folding. When one text is a prefix of the other, the
// shorter sorts first: "ab" < "abc".
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The size check settles most unequal pairs before any byte is folded.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

// Non-ASCII texts go through a case-insensitive UTF-16 comparison, narrowed to -1, 0 or 1 like the
// ASCII path.
int AnsiCompareText(std::string_view a, std::string_view b) {
  // ASCII texts fold to the same order as the general path, which is much slower.
  if (IsAscii(a) && IsAscii(b)) return CompareText(a, b);
  const int result = ToQString(a).compare(ToQString(b), Qt::CaseInsensitive);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  return AnsiCompareText(a, b) == 0;
}

// Case folding maps more characters together than lowering does, which suits keys compared without
// case.
std::string AnsiFoldCase(std::string_view text) {
  if (IsAscii(text)) return LowerCase(text);
  return FromQString(ToQString(text).toCaseFolded());
}

std::string AnsiUpperCase(std::string_view text) {
  if (IsAscii(text)) return UpperCase(text);
  return FromQString(ToQString(text).toUpper());
}

std::string AnsiLowerCase(std::string_view text) {
  if (IsAscii(text)) return LowerCase(text);
  return FromQString(ToQString(text).toLower());
}

// Accepts only ASCII letters, underscore and digits, with no digit first. "_x1" passes; "1x" and
// the empty text fail.
bool IsValidIdent(std::string_view text) {
  if (text.empty()) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(text[0])) return false;
  for (char c : text)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF are rejected at once, since they only start overlong or
// out-of-range forms. A truncated sequence at the end also fails.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    char32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Reserves twice the size because each byte of 0x80 and above becomes two or three UTF-8 bytes.
std::string Windows1251ToUtf8(std::string_view bytes) {
  std::string result;
  result.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      result += ch;
    else if (c < 0xC0)
      AppendUtf8(result, kWindows1251High[c - 0x80]);
    else
      AppendUtf8(result, 0x0410 + (c - 0xC0));
  }
  return result;
}

// A leading UTF-8 byte order mark is dropped. Text that is valid UTF-8 (all ASCII included) is
// kept; otherwise every byte is read as Windows-1251.
std::string DecodeFileText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1251ToUtf8(bytes);
}

// The list is never empty, so the result is at least 0.
int ParamCount() {
  return static_cast<int>(TheCommandLine().args.size()) - 1;
}

// An index outside the list gives an empty text rather than an error.
std::string ParamStr(int index) {
  const auto& args = TheCommandLine().args;
  if (index < 0 || index >= static_cast<int>(args.size())) return std::string();
  return args[static_cast<std::size_t>(index)];
}

// Only the program is quoted; the other arguments are joined with single spaces, unquoted.
std::string CmdLine() {
  const auto& args = TheCommandLine().args;
  std::string result = "\"" + args[0] + "\"";
  for (std::size_t i = 1; i < args.size(); ++i) result += " " + args[i];
  return result;
}

// Calling TheCommandLine first makes its lazy read happen now, so it cannot later overwrite these
// arguments. An empty argv still leaves one empty args[0]; a null entry becomes an empty argument.
void SetCommandLineArgs(int argc, const char* const* argv) {
  CommandLine& commandLine = TheCommandLine();
  commandLine.args.clear();
  for (int i = 0; i < argc; ++i) commandLine.args.emplace_back(argv[i] ? argv[i] : "");
  if (commandLine.args.empty()) commandLine.args.emplace_back();
}
