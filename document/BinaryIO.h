// Little-endian binary reading and writing for the program's files: the 10-byte extended codec,
// a bounds-checked reader, a writer, fixed-capacity short strings and the decoding of file texts.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "formula/Extended.h"
#include "platform/SysUtils.h"

static_assert(std::endian::native == std::endian::little, "the codecs assume a little-endian host");

// ---- Extended values ----

// Files hold an extended value as 10 bytes, little-endian: the 64-bit significand (with its explicit
// integer bit), then the sign bit and the 15-bit exponent.
constexpr std::size_t ExtendedSize = 10;
using TExtendedBytes = std::array<Byte, ExtendedSize>;

// +infinity marks an empty table cell and a missing computed value.
constexpr Extended EmptyCell = std::numeric_limits<Extended>::infinity();
bool IsEmptyCell(Extended value);

// Every 80-bit pattern survives encoding and decoding, NaN payloads, denormals and the encodings
// that arithmetic rejects included.
TExtendedBytes EncodeExtended(Extended value);
Extended DecodeExtended(const Byte* bytes);

// True when both values have the same 10-byte encoding (so +0 and -0 differ and equal NaNs match),
// which is how stored records compare.
bool SameExtendedBits(Extended a, Extended b);

// ---- Texts ----
//
// Texts read from files are decoded by DecodeFileText (platform/SysUtils.h): UTF-8 as it is, any
// other text as Windows-1251 (files of the earlier program).

// The longest prefix of at most maxBytes bytes that does not split a UTF-8 character.
std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes);

// ---- Short strings ----

// A counted string of fixed capacity held inline, as files store it: a length byte followed by
// Capacity character bytes. The bytes behind the length are kept as they are (records are compared
// and written byte for byte, those bytes included). The characters are UTF-8 when set by the
// program; texts from older files may be Windows-1251 and are decoded by Text().
template <std::size_t Capacity>
struct TShortString {
  static_assert(Capacity >= 1 && Capacity <= 255);
  static constexpr std::size_t StoredSize = Capacity + 1;

  std::array<Byte, StoredSize> Bytes{};

  // The length byte, limited to the capacity (a file may hold a larger one).
  constexpr std::size_t Length() const { return Bytes[0] < Capacity ? Bytes[0] : Capacity; }
  std::string_view RawText() const {
    return std::string_view(reinterpret_cast<const char*>(Bytes.data() + 1), Length());
  }
  std::string Text() const { return DecodeFileText(RawText()); }
  // Stores a UTF-8 text, cut to the capacity on a character boundary; the bytes behind the new
  // length keep what they held.
  void SetText(std::string_view text) {
    std::size_t length = Utf8CutLength(text, Capacity);
    if (length > Capacity) length = Capacity;  // never true; tells the compiler the bound
    Bytes[0] = static_cast<Byte>(length);
    for (std::size_t i = 0; i < length; ++i) Bytes[i + 1] = static_cast<Byte>(text[i]);
  }

  constexpr bool operator==(const TShortString&) const = default;
};

// ---- Reader ----

// Reads little-endian values from a byte buffer it does not own. A read that needs more bytes than
// remain fails: it consumes nothing, returns zero (or an empty text) and sets the failure flag,
// after which every further read fails too. Callers check Failed() once after a group of reads.
class TBinaryReader {
 public:
  explicit TBinaryReader(std::string_view data) : FData(data) {}
  // The reader keeps a view: a temporary buffer would be gone before the first read.
  explicit TBinaryReader(std::string&&) = delete;

  std::size_t Position() const { return FPosition; }
  std::size_t Size() const { return FData.size(); }
  std::size_t Remaining() const { return FData.size() - FPosition; }
  bool AtEnd() const { return FPosition == FData.size(); }
  bool Failed() const { return FFailed; }
  // True when count more bytes can be read (false once the reader has failed).
  bool CanRead(std::size_t count) const { return !FFailed && count <= Remaining(); }
  // Marks the data as malformed, for checks the caller makes on values it has read.
  void Fail() { FFailed = true; }

  Byte ReadByte();
  // A Boolean stored as one byte; the byte is returned unchanged.
  Byte ReadBoolean() { return ReadByte(); }
  std::uint16_t ReadUInt16();
  std::int32_t ReadInt32();
  float ReadSingle();
  Extended ReadExtended();
  // Copies count bytes into out; false (and nothing copied) when they are not there.
  bool ReadBytes(void* out, std::size_t count);
  // The next count bytes, without copying; empty on failure.
  std::string_view ReadView(std::size_t count);
  bool Skip(std::size_t count);

  // A counted string: an Int32 length N, then N bytes. Fails when N is negative, above maxLength or
  // beyond the data. The raw bytes are returned as stored.
  std::string ReadCountedBytes(std::size_t maxLength);
  // A counted string as text: it ends at the first NUL inside the N bytes (the rest of them is
  // consumed) and is decoded by DecodeFileText.
  std::string ReadCountedString(std::size_t maxLength);

  template <std::size_t Capacity>
  bool ReadShortString(TShortString<Capacity>& out) {
    return ReadBytes(out.Bytes.data(), out.Bytes.size());
  }

 private:
  const Byte* Take(std::size_t count);

  std::string_view FData;
  std::size_t FPosition = 0;
  bool FFailed = false;
};

// ---- Writer ----

// Appends little-endian values to a byte buffer it owns.
class TBinaryWriter {
 public:
  void WriteByte(Byte value) { FData.push_back(static_cast<char>(value)); }
  void WriteBoolean(Byte value) { WriteByte(value); }
  void WriteUInt16(std::uint16_t value);
  void WriteInt32(std::int32_t value);
  void WriteSingle(float value);
  void WriteExtended(Extended value);
  void WriteBytes(const void* data, std::size_t count);
  // An Int32 length followed by the bytes of the text (UTF-8 as the program holds it).
  void WriteCountedString(std::string_view text);

  template <std::size_t Capacity>
  void WriteShortString(const TShortString<Capacity>& value) {
    WriteBytes(value.Bytes.data(), value.Bytes.size());
  }

  std::size_t Size() const { return FData.size(); }
  const std::string& Data() const { return FData; }
  std::string Take() { return std::move(FData); }

 private:
  std::string FData;
};
