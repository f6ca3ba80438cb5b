// Little-endian binary reading and writing for the program's files and the extended codec.
#include "document/BinaryIO.h"

#include <cstring>
#include <limits>
#include <stdexcept>

// Converts values to and from little-endian bytes for the program's files. EncodeExtended and
// DecodeExtended move the significand and the sign-and-exponent word between a long double's
// memory and the 10-byte file layout. Every typed read of TBinaryReader goes through Take, which
// checks the remaining bytes and sets the failure flag that stays set. TBinaryWriter appends to
// its own string. A counted string's Int32 length is checked against a limit and against the data
// before any of its bytes are taken.
static_assert(sizeof(Extended) >= ExtendedSize, "Extended must hold the 10 bytes of the x87 format");

namespace {

// The x87 value sits in the first 10 bytes of a long double: the significand, then sign and exponent.
constexpr std::size_t SignificandOffset = 0;
constexpr std::size_t SignExponentOffset = 8;

// Assembles count bytes (at most 8), least significant first: walking from the last byte down and
// shifting left puts bytes[0] in the low byte, so {0x34, 0x12} gives 0x1234.
std::uint64_t LoadLE(const Byte* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// The inverse of LoadLE: the low byte is written first, and bits of value beyond count bytes are
// dropped.
void StoreLE(Byte* bytes, std::uint64_t value, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<Byte>(value & 0xFF);
    value >>= 8;
  }
}

}  // namespace

// ---- Extended values ----

bool IsEmptyCell(Extended value) {
  return value == EmptyCell;
}

TExtendedBytes EncodeExtended(Extended value) {
  // The long double is copied out through a byte buffer; bytes past its first 10 are never put
  // into the encoding.
  Byte raw[sizeof(Extended)];
  std::memcpy(raw, &value, sizeof(Extended));
  TExtendedBytes bytes{};
  StoreLE(bytes.data(), LoadLE(raw + SignificandOffset, 8), 8);
  StoreLE(bytes.data() + 8, LoadLE(raw + SignExponentOffset, 2), 2);
  return bytes;
}

Extended DecodeExtended(const Byte* bytes) {
  // Zeroed so that any bytes of the long double beyond the 10 decoded ones are zero rather than
  // indeterminate.
  Byte raw[sizeof(Extended)] = {};
  StoreLE(raw + SignificandOffset, LoadLE(bytes, 8), 8);
  StoreLE(raw + SignExponentOffset, LoadLE(bytes + 8, 2), 2);
  Extended value;
  std::memcpy(&value, raw, sizeof(Extended));
  return value;
}

bool SameExtendedBits(Extended a, Extended b) {
  return EncodeExtended(a) == EncodeExtended(b);
}

// ---- Texts ----

std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes) {
  // Example: "aé" is 61 C3 A9; with maxBytes 2, text[2] is A9, a continuation byte, so length
  // steps back to 1 and only "a" is kept. text[length] is always inside the text here, because the
  // size exceeds maxBytes.
  if (text.size() <= maxBytes) return text.size();
  std::size_t length = maxBytes;
  // Step back over continuation bytes so that the character that does not fit is left out whole.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

// ---- Reader ----

const Byte* TBinaryReader::Take(std::size_t count) {
  // On failure the position does not move, so a failed read consumes nothing.
  if (!CanRead(count)) {
    FFailed = true;
    return nullptr;
  }
  const Byte* start = reinterpret_cast<const Byte*>(FData.data()) + FPosition;
  FPosition += count;
  return start;
}

Byte TBinaryReader::ReadByte() {
  const Byte* bytes = Take(1);
  return bytes ? bytes[0] : 0;
}

std::uint16_t TBinaryReader::ReadUInt16() {
  const Byte* bytes = Take(2);
  return bytes ? static_cast<std::uint16_t>(LoadLE(bytes, 2)) : 0;
}

std::int32_t TBinaryReader::ReadInt32() {
  const Byte* bytes = Take(4);
  return bytes ? static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLE(bytes, 4))) : 0;
}

float TBinaryReader::ReadSingle() {
  const Byte* bytes = Take(4);
  return bytes ? std::bit_cast<float>(static_cast<std::uint32_t>(LoadLE(bytes, 4))) : 0.0f;
}

Extended TBinaryReader::ReadExtended() {
  const Byte* bytes = Take(ExtendedSize);
  return bytes ? DecodeExtended(bytes) : 0;
}

bool TBinaryReader::ReadBytes(void* out, std::size_t count) {
  const Byte* bytes = Take(count);
  if (!bytes) return false;
  if (count > 0) std::memcpy(out, bytes, count);
  return true;
}

std::string_view TBinaryReader::ReadView(std::size_t count) {
  const Byte* bytes = Take(count);
  return bytes ? std::string_view(reinterpret_cast<const char*>(bytes), count) : std::string_view();
}

bool TBinaryReader::Skip(std::size_t count) {
  return Take(count) != nullptr;
}

std::string TBinaryReader::ReadCountedBytes(std::size_t maxLength) {
  if (!CanRead(4)) {
    FFailed = true;
    return {};
  }
  // The start is kept so that a rejected length leaves the reader where the counted string began,
  // as with any other failed read.
  const std::size_t start = FPosition;
  const std::int32_t length = ReadInt32();
  if (length < 0 || static_cast<std::size_t>(length) > maxLength ||
      static_cast<std::size_t>(length) > Remaining()) {
    FPosition = start;
    FFailed = true;
    return {};
  }
  return std::string(ReadView(static_cast<std::size_t>(length)));
}

std::string TBinaryReader::ReadCountedString(std::size_t maxLength) {
  std::string bytes = ReadCountedBytes(maxLength);
  // Bytes after the first NUL are consumed but dropped from the text.
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  return DecodeFileText(bytes);
}

// ---- Writer ----

void TBinaryWriter::WriteUInt16(std::uint16_t value) {
  Byte bytes[2];
  StoreLE(bytes, value, 2);
  WriteBytes(bytes, 2);
}

void TBinaryWriter::WriteInt32(std::int32_t value) {
  Byte bytes[4];
  StoreLE(bytes, static_cast<std::uint32_t>(value), 4);
  WriteBytes(bytes, 4);
}

void TBinaryWriter::WriteSingle(float value) {
  Byte bytes[4];
  StoreLE(bytes, std::bit_cast<std::uint32_t>(value), 4);
  WriteBytes(bytes, 4);
}

void TBinaryWriter::WriteExtended(Extended value) {
  const TExtendedBytes bytes = EncodeExtended(value);
  WriteBytes(bytes.data(), bytes.size());
}

void TBinaryWriter::WriteBytes(const void* data, std::size_t count) {
  FData.append(static_cast<const char*>(data), count);
}

void TBinaryWriter::WriteCountedString(std::string_view text) {
  // A length above Int32's maximum would be written as a negative count, which ReadCountedBytes
  // rejects; throwing keeps such a file from being written.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("text too long for a counted string");
  WriteInt32(static_cast<std::int32_t>(text.size()));
  WriteBytes(text.data(), text.size());
}
