// The extended codec, the bounds-checked reader, the writer and fixed-capacity short strings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "document/BinaryIO.h"

namespace {

// Tests the ten-byte extended codec, the bounds-checked binary reader and writer, and
// fixed-capacity short strings. Pattern builds expected bytes by hand, and results are compared as
// strings so a failure prints every byte. The reader tests expect a failed read to return zero or
// empty, leave the position where it was, and keep the reader failed for every later read.
std::string Bytes(std::initializer_list<int> values) {
  std::string result;
  for (int v : values) result.push_back(static_cast<char>(v));
  return result;
}

// Copies the ten bytes into a string so EXPECT_EQ compares and prints them byte by byte.
std::string ToString(const TExtendedBytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Bytes 0 to 7 hold the significand and bytes 8 and 9 the sign and exponent word, both low byte
// first; for 1.0 (0x8000000000000000, 0x3FFF) byte 7 is 0x80, byte 8 is 0xFF, byte 9 is 0x3F and
// the rest are zero.
TExtendedBytes Pattern(std::uint64_t significand, std::uint16_t signExponent) {
  TExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<Byte>(significand >> (8 * i));
  bytes[8] = static_cast<Byte>(signExponent);
  bytes[9] = static_cast<Byte>(signExponent >> 8);
  return bytes;
}

// The significand carries the explicit leading bit; 10.0 is 1.25 times 2 to the 3, so the
// significand is 0xA000000000000000 and the exponent 0x3FFF plus 3, which is 0x4002.
struct ExtendedCase {
  Extended value;
  std::uint64_t significand;
  std::uint16_t signExponent;
};

TEST(ExtendedCodec, EncodesTheTenByteLayout) {
  const ExtendedCase cases[] = {
      {0.0L, 0, 0x0000},
      {-0.0L, 0, 0x8000},
      {1.0L, 0x8000000000000000ull, 0x3FFF},
      {-2.0L, 0x8000000000000000ull, 0xC000},
      {10.0L, 0xA000000000000000ull, 0x4002},
      {0.25L, 0x8000000000000000ull, 0x3FFD},
      {-10.0L, 0xA000000000000000ull, 0xC002},
      {EmptyCell, 0x8000000000000000ull, 0x7FFF},
      {-EmptyCell, 0x8000000000000000ull, 0xFFFF},
      {std::numeric_limits<Extended>::denorm_min(), 1, 0x0000},
      {std::numeric_limits<Extended>::max(), 0xFFFFFFFFFFFFFFFFull, 0x7FFE},
  };
  // Each case is checked both ways; decoding is compared by bits, not with ==, so that -0.0 is
  // told apart from 0.0.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(ToString(EncodeExtended(c.value)), ToString(Pattern(c.significand, c.signExponent)));
    const TExtendedBytes bytes = Pattern(c.significand, c.signExponent);
    EXPECT_TRUE(SameExtendedBits(DecodeExtended(bytes.data()), c.value));
  }
}

// Decoding then encoding gives the same 10 bytes back, also through a reader, a writer and a copy
// of a record field, for every kind of pattern, the ones arithmetic rejects included.
void ExpectPatternSurvives(const TExtendedBytes& bytes) {
  const Extended value = DecodeExtended(bytes.data());
  EXPECT_EQ(ToString(EncodeExtended(value)), ToString(bytes));
  // Copying the value through an ordinary struct field shows that a plain copy keeps the pattern
  // too, signalling NaNs included.
  struct Holder {
    Extended field;
  };
  Holder first{value};
  const Holder copy = first;
  TBinaryWriter writer;
  writer.WriteExtended(copy.field);
  TBinaryReader reader(writer.Data());
  EXPECT_EQ(ToString(EncodeExtended(reader.ReadExtended())), ToString(bytes));
}

TEST(ExtendedCodec, EverySpecialPatternSurvives) {
  // Patterns that arithmetic may quiet or normalise; each must come back with exactly the same ten
  // bytes.
  const TExtendedBytes patterns[] = {
      Pattern(0xC000000000000000ull, 0x7FFF),  // quiet NaN
      Pattern(0xC000000000000000ull, 0xFFFF),  // negative quiet NaN
      Pattern(0x8000000000000001ull, 0x7FFF),  // signalling NaN
      Pattern(0xC123456789ABCDEFull, 0x7FFF),  // NaN with a payload
      Pattern(0x0000000000000001ull, 0x0000),  // smallest denormal
      Pattern(0x7FFFFFFFFFFFFFFFull, 0x8000),  // largest negative denormal
      Pattern(0x8000000000000000ull, 0x0000),  // pseudo-denormal
      Pattern(0x4000000000000000ull, 0x3FFF),  // unnormal
      Pattern(0x0000000000000000ull, 0x7FFF),  // pseudo-infinity
      Pattern(0x4000000000000000ull, 0x7FFF),  // pseudo-NaN
      Pattern(0x0000000000000000ull, 0x1234),  // pseudo-zero
  };
  for (const auto& bytes : patterns) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(bytes.begin(), bytes.end())));
    ExpectPatternSurvives(bytes);
  }
}

TEST(ExtendedCodec, RandomPatternsSurvive) {
  // The fixed seed makes the 20000 patterns repeatable; the random exponent word covers both signs
  // and every exponent.
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    ExpectPatternSurvives(Pattern(bits, static_cast<std::uint16_t>(random())));
  }
}

TEST(ExtendedCodec, ComparesBitsNotValues) {
  // 0.0 and -0.0 compare equal as values but differ in the sign bit.
  EXPECT_FALSE(SameExtendedBits(0.0L, -0.0L));
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  EXPECT_TRUE(SameExtendedBits(nan, nan));
  // A NaN one significand bit away from the quiet NaN is a different pattern.
  const TExtendedBytes other = Pattern(0xC000000000000001ull, 0x7FFF);
  EXPECT_FALSE(SameExtendedBits(nan, DecodeExtended(other.data())));
  EXPECT_TRUE(IsEmptyCell(EmptyCell));
  // IsEmptyCell goes by the exact pattern, so the negated one and a NaN do not count.
  EXPECT_FALSE(IsEmptyCell(-EmptyCell));
  EXPECT_FALSE(IsEmptyCell(nan));
}

TEST(BinaryWriter, WritesLittleEndian) {
  TBinaryWriter writer;
  writer.WriteInt32(-2);
  writer.WriteInt32(0x01020304);
  writer.WriteUInt16(0xA1B2);
  writer.WriteByte(7);
  writer.WriteBoolean(2);
  writer.WriteSingle(1.0f);
  // -2 is FE FF FF FF, WriteBoolean(2) writes the byte 2 as given, and 1.0f is 0x3F800000 written
  // low byte first.
  EXPECT_EQ(writer.Data(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xB2, 0xA1, 7, 2, 0x00,
                                  0x00, 0x80, 0x3F}));
}

TEST(BinaryWriter, WritesCountedStrings) {
  TBinaryWriter writer;
  writer.WriteCountedString("abc");
  writer.WriteCountedString("");
  writer.WriteCountedString("Ж");
  // Each string is a four-byte length followed by its bytes with no terminator; "Ж" counts as its
  // two UTF-8 bytes.
  EXPECT_EQ(writer.Data(), Bytes({3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 2, 0, 0, 0, 0xD0, 0x96}));
}

TEST(BinaryReader, ReadsWhatTheWriterWrote) {
  TBinaryWriter writer;
  writer.WriteInt32(-123456789);
  writer.WriteUInt16(65535);
  writer.WriteByte(200);
  writer.WriteSingle(-0.5f);
  writer.WriteExtended(-1.25L);
  writer.WriteCountedString("text");
  TShortString<5> shortText;
  shortText.SetText("ab");
  writer.WriteShortString(shortText);

  // Reading in the same order as the writes must return every value, and AtEnd confirms nothing is
  // left over.
  TBinaryReader reader(writer.Data());
  EXPECT_EQ(reader.ReadInt32(), -123456789);
  EXPECT_EQ(reader.ReadUInt16(), 65535);
  EXPECT_EQ(reader.ReadByte(), 200);
  EXPECT_EQ(reader.ReadSingle(), -0.5f);
  EXPECT_EQ(reader.ReadExtended(), -1.25L);
  EXPECT_EQ(reader.ReadCountedString(100), "text");
  TShortString<5> back;
  EXPECT_TRUE(reader.ReadShortString(back));
  EXPECT_EQ(back, shortText);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.Failed());
}

TEST(BinaryReader, AReadPastTheEndFailsAndConsumesNothing) {
  const std::string data = Bytes({1, 2, 3});
  TBinaryReader reader(data);
  // Three bytes cannot hold an int32, so the read returns 0 and the position stays at 0.
  EXPECT_EQ(reader.ReadInt32(), 0);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.Position(), 0u);
  // Once failed, the reader stays failed although bytes remain.
  EXPECT_EQ(reader.ReadByte(), 0);
  EXPECT_FALSE(reader.CanRead(1));

  TBinaryReader exact(data);
  EXPECT_TRUE(exact.Skip(3));
  EXPECT_TRUE(exact.AtEnd());
  EXPECT_FALSE(exact.Failed());
  // out starts at 9 so the test can show that a failed ReadBytes writes nothing into it.
  Byte out = 9;
  EXPECT_FALSE(exact.ReadBytes(&out, 1));
  EXPECT_EQ(out, 9);
  EXPECT_TRUE(exact.Failed());

  const std::string nineBytes(9, '\0');
  // Nine bytes are one short of an extended.
  TBinaryReader extended(nineBytes);
  EXPECT_EQ(extended.ReadExtended(), 0);
  EXPECT_TRUE(extended.Failed());
}

TEST(BinaryReader, CountedStringsAreCheckedAgainstLimitAndData) {
  struct Case {
    std::string data;
    std::size_t maxLength;
    bool ok;
    std::string text;
  };
  // A length equal to the limit is accepted; on any failure the text is empty and the length word
  // is not consumed. The Windows-1251 and UTF-8 bytes both give the same text.
  const Case cases[] = {
      {Bytes({3, 0, 0, 0, 'a', 'b', 'c'}), 10, true, "abc"},
      {Bytes({3, 0, 0, 0, 'a', 'b', 'c'}), 3, true, "abc"},
      {Bytes({3, 0, 0, 0, 'a', 'b', 'c'}), 2, false, ""},             // above the limit
      {Bytes({4, 0, 0, 0, 'a', 'b', 'c'}), 10, false, ""},            // beyond the data
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}), 10, false, ""},          // negative
      {Bytes({0xFF, 0xFF, 0xFF, 0x7F}), 0x7FFFFFFF, false, ""},       // huge
      {Bytes({3, 0, 0}), 10, false, ""},                              // no whole length
      {Bytes({0, 0, 0, 0}), 0, true, ""},                             // empty
      {Bytes({4, 0, 0, 0, 'a', 0, 'b', 'c'}), 10, true, "a"},         // ends at the first NUL
      {Bytes({2, 0, 0, 0, 0xCF, 0xF0}), 10, true, "Пр"},              // Windows-1251
      {Bytes({4, 0, 0, 0, 0xD0, 0x9F, 0xD1, 0x80}), 10, true, "Пр"},  // UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.data));
    TBinaryReader reader(c.data);
    EXPECT_EQ(reader.ReadCountedString(c.maxLength), c.text);
    EXPECT_EQ(reader.Failed(), !c.ok);
    if (c.ok) EXPECT_TRUE(reader.AtEnd());
    if (!c.ok) EXPECT_EQ(reader.Position(), 0u);
  }
}

TEST(BinaryReader, CountedBytesKeepWhatFollowsANul) {
  const std::string data = Bytes({3, 0, 0, 0, 'a', 0, 'b'});
  TBinaryReader reader(data);
  // Unlike ReadCountedString, which stops at the first NUL, this keeps all three counted bytes.
  EXPECT_EQ(reader.ReadCountedBytes(10), std::string("a\0b", 3));
}

TEST(Utf8Cut, CutsOnCharacterBoundaries) {
  struct Case {
    std::string text;
    std::size_t max;
    std::size_t length;
  };
  // The length is the longest prefix within max that ends on a character boundary; for "a€b" with
  // max 3 the euro sign takes bytes 1 to 3 and would end at 4, so only 1 is kept.
  const Case cases[] = {
      {"abc", 5, 3}, {"abc", 2, 2}, {"Ж", 1, 0}, {"aЖ", 2, 1}, {"aЖ", 3, 3}, {"€", 2, 0},
      {"a€b", 3, 1}, {"a€b", 4, 4}, {"😀", 3, 0}, {"😀x", 4, 4}, {"", 0, 0},   {"abc", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.max));
    EXPECT_EQ(Utf8CutLength(c.text, c.max), c.length);
  }
}

TEST(ShortString, SetTextKeepsTheBytesBehindTheLength) {
  TShortString<10> s;
  s.SetText("Hello");
  s.SetText("Yo");
  // Bytes[0] is the length; writing "Yo" over "Hello" leaves "llo" in bytes 3 to 5.
  EXPECT_EQ(s.Bytes[0], 2);
  EXPECT_EQ(s.Text(), "Yo");
  EXPECT_EQ(s.Bytes[3], 'l');
  EXPECT_EQ(s.Bytes[5], 'o');

  TShortString<10> other;
  other.SetText("Yo");
  // Equality looks at all the bytes, so the leftover bytes make the strings differ.
  EXPECT_NE(s, other);  // the same text, different bytes behind it
}

TEST(ShortString, CutsToCapacityOnACharacterBoundary) {
  TShortString<4> s;
  // "ab" plus one Ж is exactly 4 bytes.
  s.SetText("abЖЖ");  // 6 bytes; the second Ж does not fit
  EXPECT_EQ(s.Length(), 4u);
  EXPECT_EQ(s.Text(), "abЖ");
  // The Ж would need bytes 4 and 5, so the text is cut after "abc".
  s.SetText("abcЖ");
  EXPECT_EQ(s.Length(), 3u);
  EXPECT_EQ(s.Text(), "abc");
}

TEST(ShortString, ALengthByteAboveTheCapacityIsLimited) {
  TShortString<3> s;
  // A length byte of 200 is read as the capacity, 3.
  s.Bytes = {200, 'a', 'b', 'c'};
  EXPECT_EQ(s.Length(), 3u);
  EXPECT_EQ(s.Text(), "abc");
}

TEST(ShortString, TextsOfOlderFilesAreWindows1251) {
  TShortString<8> s;
  // Bytes that are not valid UTF-8 are read as Windows-1251 and returned as UTF-8.
  s.Bytes = {3, 0xC3, 0xF0, 0xE0, 'x', 0, 0, 0, 0};  // "Гра"
  EXPECT_EQ(s.Text(), "Гра");
}

}  // namespace
