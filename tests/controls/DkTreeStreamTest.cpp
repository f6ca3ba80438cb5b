// The stored forms of the docking layout: the zone tree stream, the form placement and the dock site
// header, read strictly and written back. Expected bytes are built by hand from the layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "controls/DkTreeStream.h"

namespace {

// Builds bytes by hand, little-endian, the way the layouts describe them.
class TBytes {
 public:
  // Each call appends and returns *this, so a layout is written as one chain.
  TBytes& U8(int v) {
    FBytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  // Low byte first: 13 gives 0x0D, 0x00.
  TBytes& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  // The 64-bit argument lets both signed and unsigned 32-bit values pass; the cast wraps
  // negatives, so -1 gives FF FF FF FF.
  TBytes& I32(std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return U8(u & 0xFF).U8((u >> 8) & 0xFF).U8((u >> 16) & 0xFF).U8(u >> 24);
  }
  // The float's bits are copied as they are, so NaN, infinity and -0.0 reach the bytes unchanged
  // for the refusal cases.
  TBytes& F32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return I32(u);
  }
  // Sixteen bytes in the order left, top, right, bottom.
  TBytes& Rect(int l, int t, int r, int b) { return I32(l).I32(t).I32(r).I32(b); }
  TBytes& Text(const std::string& s) {
    for (char c : s) U8(static_cast<std::uint8_t>(c));
    return *this;
  }
  // Kind byte 0, size, 16-bit name length, name; a leaf has no end byte. The length is the
  // string's size, so an embedded NUL byte counts.
  TBytes& Leaf(float size, const std::string& name) {
    return U8(0).F32(size).U16(int(name.size())).Text(name);
  }
  // The four bytes every tree opens with; the reader refuses any other value.
  TBytes& Signature() { return I32(0x1D2C3B4A); }
  TBytes& Append(const TBytes& other) {
    FBytes.insert(FBytes.end(), other.FBytes.begin(), other.FBytes.end());
    return *this;
  }
  const TDkBytes& Get() const { return FBytes; }
  TDkBytes FBytes;
};

// Root (bounds 0,0,200,300) holding a top-to-bottom group: the graph list, and below it a tab group
// with the calculator and an empty leaf.
TBytes SampleTree() {
  TBytes b;
  // The root has no kind byte. Group kind 1 reads back as top-to-bottom and kind 3 as tabbed. The
  // tab group's top of 75 is the first leaf's 0.25 of the root's 300. The three end bytes close
  // the innermost zone first.
  b.Signature().F32(1).Rect(0, 0, 200, 300);
  b.U8(1).F32(1).Rect(0, 0, 200, 300);
  b.Leaf(0.25f, "GraphListForm");
  b.U8(3).F32(0.75f).Rect(0, 75, 200, 300);
  b.Leaf(1, "BoxCalcForm").Leaf(0, "");
  b.U8(0xFF);  // tab group
  b.U8(0xFF);  // group
  b.U8(0xFF);  // root
  return b;
}

TEST(DkTreeStream, ReadsTheSampleTreeAndWritesTheSameBytes) {
  const TBytes bytes = SampleTree();
  const auto tree = ReadDkTree(bytes.Get());
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Size, 1.0f);
  EXPECT_EQ(tree->Bounds, Rect(0, 0, 200, 300));
  ASSERT_EQ(tree->Children.size(), 1u);
  const TDkZoneImage& group = tree->Children[0];
  EXPECT_EQ(group.Kind, zkTopToBottom);
  ASSERT_EQ(group.Children.size(), 2u);
  EXPECT_EQ(group.Children[0].Kind, zkLeaf);
  EXPECT_EQ(group.Children[0].Name, "GraphListForm");
  EXPECT_EQ(group.Children[0].Size, 0.25f);
  const TDkZoneImage& tabs = group.Children[1];
  EXPECT_EQ(tabs.Kind, zkTabbed);
  EXPECT_EQ(tabs.Bounds, Rect(0, 75, 200, 300));
  ASSERT_EQ(tabs.Children.size(), 2u);
  EXPECT_EQ(tabs.Children[0].Name, "BoxCalcForm");
  EXPECT_TRUE(tabs.Children[0].HasContent());
  EXPECT_FALSE(tabs.Children[1].HasContent());
  EXPECT_TRUE(tree->HasContent());

  // Writing the read tree must give back the very same bytes.
  TDkBytes written;
  WriteDkTree(*tree, written);
  EXPECT_EQ(written, bytes.Get());
}

// A zone of size 0 is written with bounds 0, 0, 0, 0 whatever it holds. The root's kind is not
// written, and the leaf's unset size comes out as 0.
TEST(DkTreeStream, HiddenGroupIsWrittenWithZeroBounds) {
  TDkZoneImage root;
  root.Kind = zkTopToBottom;
  root.Size = 0;
  root.Bounds = Rect(1, 2, 3, 4);
  TDkZoneImage leaf;
  leaf.Name = "A";
  root.Children.push_back(leaf);
  TDkBytes written;
  WriteDkTree(root, written);
  TBytes expected;
  expected.Signature().F32(0).Rect(0, 0, 0, 0).Leaf(0, "A").U8(0xFF);
  EXPECT_EQ(written, expected.Get());
}

TEST(DkTreeStream, RefusesWhatIsOutOfShape) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Wraps children in a root of bounds 0, 0, 100, 100 with its end byte.
  auto root = [](float size, TBytes children) {
    TBytes b;
    b.Signature().F32(size).Rect(0, 0, 100, 100).Append(children).U8(0xFF);
    return b;
  };
  auto leaf = [](float size, const std::string& name) { return TBytes().Leaf(size, name); };
  // A chain of groups of the given depth below the root.
  auto nested = [](int depth) {
    TBytes b;
    b.Signature().F32(1).Rect(0, 0, 10, 10);
    // Groups alternate kinds 1 and 2; depth + 1 end bytes close them and the root.
    for (int i = 0; i < depth; ++i) b.U8(1 + i % 2).F32(1).Rect(0, 0, 10, 10);
    for (int i = 0; i <= depth; ++i) b.U8(0xFF);
    return b;
  };
  // count leaves plus the root make count + 1 zones, so MaxDkTreeZones - 1 leaves is exactly at
  // the limit.
  auto manyLeaves = [](int count) {
    TBytes b;
    b.Signature().F32(1).Rect(0, 0, 10, 10);
    for (int i = 0; i < count; ++i) b.Leaf(0, "");
    return b.U8(0xFF);
  };
  struct Case {
    const char* what;
    TBytes bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"sample", SampleTree(), true},
      {"empty root", root(1, TBytes()), true},
      {"leaf without a name", root(1, leaf(1, "")), true},
      {"no bytes", TBytes(), false},
      {"other signature", TBytes().I32(0x1D2C3B4B).F32(1).Rect(0, 0, 1, 1).U8(0xFF), false},
      {"signature only", TBytes().Signature(), false},
      {"no end byte", TBytes().Signature().F32(1).Rect(0, 0, 1, 1), false},
      {"bytes after the root", TBytes().Append(root(1, TBytes())).U8(0), false},
      {"kind 4", root(1, TBytes().U8(4).F32(1).Rect(0, 0, 1, 1).U8(0xFF)), false},
      {"kind 0xFE", root(1, TBytes().U8(0xFE)), false},
      {"size NaN", root(nan, TBytes()), false},
      {"size infinite", root(1, leaf(inf, "A")), false},
      {"size negative", root(1, leaf(-0.5f, "A")), false},
      {"size above 1", root(1, leaf(1.5f, "A")), false},
      {"size minus zero", root(1, leaf(-0.0f, "A")), true},
      {"reversed bounds", TBytes().Signature().F32(1).Rect(10, 0, 5, 10).U8(0xFF), false},
      {"huge bounds", TBytes().Signature().F32(1).Rect(0, 0, 1 << 30, 10).U8(0xFF), false},
      {"name cut short", root(1, TBytes().U8(0).F32(1).U16(20).Text("Short")), false},
      {"name with a blank", root(1, leaf(1, "Graph List")), false},
      {"name with a control byte", root(1, leaf(1, std::string("A\0B", 3))), false},
      {"name starting with a digit", root(1, leaf(1, "1Form")), false},
      {"depth at the limit", nested(MaxDkTreeDepth), true},
      {"depth beyond the limit", nested(MaxDkTreeDepth + 1), false},
      {"zones at the limit", manyLeaves(MaxDkTreeZones - 1), true},
      {"zones beyond the limit", manyLeaves(MaxDkTreeZones), false},
  };
  // Only whether a tree comes back is checked.
  for (const Case& c : cases) EXPECT_EQ(ReadDkTree(c.bytes.Get()).has_value(), c.accepted) << c.what;
}

TEST(DkTreeStream, HiddenGroupReadsWithZeroBoundsAndMinusZeroAsZero) {
  TBytes b;
  // A kind-2 group of size -0.0 holding nothing: it reads back as size +0 with its stored bounds
  // 5, 5, 9, 9 dropped to an empty rectangle.
  b.Signature().F32(1).Rect(0, 0, 50, 50).U8(2).F32(-0.0f).Rect(5, 5, 9, 9).U8(0xFF).U8(0xFF);
  const auto tree = ReadDkTree(b.Get());
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->Children.size(), 1u);
  EXPECT_EQ(tree->Children[0].Bounds, TRect{});
  EXPECT_FALSE(std::signbit(tree->Children[0].Size));
}

TEST(DkFormPlacement, DecodesOnlyValuesOfItsExactShape) {
  // Sixteen bytes of bounds, two 32-bit undock sizes, a visible byte and a window state byte: 26
  // bytes, no more and no fewer.
  auto placement = [](int visible, int state) {
    return TBytes().Rect(10, 20, 310, 420).I32(150).I32(200).U8(visible).U8(state);
  };
  const auto good = DecodeDkFormPlacement(placement(1, 2).Get());
  ASSERT_TRUE(good);
  EXPECT_EQ(good->Bounds, Rect(10, 20, 310, 420));
  EXPECT_EQ(good->UndockWidth, 150);
  EXPECT_EQ(good->UndockHeight, 200);
  EXPECT_TRUE(good->Visible);
  EXPECT_EQ(good->WindowState, 2);
  // Encoding the decoded value must give back the same 26 bytes.
  EXPECT_EQ(EncodeDkFormPlacement(*good), placement(1, 2).Get());

  struct Case {
    const char* what;
    TBytes bytes;
  };
  const Case refused[] = {
      {"window state 3", placement(1, 3)},
      {"visible byte 2", placement(2, 0)},
      {"one byte short", TBytes().Rect(10, 20, 310, 420).I32(150).I32(200).U8(1)},
      {"one byte more", placement(0, 0).U8(0)},
      {"negative undock width", TBytes().Rect(0, 0, 1, 1).I32(-1).I32(5).U8(0).U8(0)},
      {"huge undock height", TBytes().Rect(0, 0, 1, 1).I32(5).I32(1 << 20).U8(0).U8(0)},
      {"reversed bounds", TBytes().Rect(0, 50, 1, 10).I32(5).I32(5).U8(0).U8(0)},
  };
  // Visible must be 0 or 1, state 3 is refused, and undock sizes and bounds are range-checked.
  for (const Case& c : refused) EXPECT_FALSE(DecodeDkFormPlacement(c.bytes.Get())) << c.what;
}

TEST(DkSiteValue, HeaderThenTreeToTheEnd) {
  TDkSiteHeader header;
  header.Floating = true;
  header.Bounds = Rect(100, 120, 400, 520);
  header.Name = "LeftDockPanel";
  TDkBytes value;
  // The header is a floating byte, bounds, a name length byte and the name, padded with zeros to
  // 118 bytes: 1 + 16 + 1 + 13 = 31 here, then 87 zeros.
  EncodeDkSiteHeader(header, value);
  TBytes expected;
  expected.U8(1).Rect(100, 120, 400, 520).U8(13).Text("LeftDockPanel");
  while (expected.Get().size() < 118) expected.U8(0);
  ASSERT_EQ(value, expected.Get());
  const TBytes tree = SampleTree();
  value.insert(value.end(), tree.Get().begin(), tree.Get().end());

  // Everything after the 118 header bytes is read as one tree.
  const auto decoded = DecodeDkSiteValue(value);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Header, header);
  EXPECT_EQ(decoded->Tree, *ReadDkTree(tree.Get()));

  auto withHeader = [&](int floating, int nameLength, const std::string& name) {
    TBytes b;
    b.U8(floating).Rect(0, 0, 10, 10).U8(nameLength).Text(name);
    while (b.Get().size() < 118) b.U8(0);
    return b.Append(tree);
  };
  EXPECT_TRUE(DecodeDkSiteValue(withHeader(0, 0, "").Get()));
  EXPECT_FALSE(DecodeDkSiteValue(withHeader(2, 0, "").Get())) << "floating byte 2";
  // A 101-byte name is refused; with its fields it would need 1 + 16 + 1 + 101 = 119 bytes, one
  // more than the header.
  EXPECT_FALSE(DecodeDkSiteValue(withHeader(0, 101, std::string(101, 'a')).Get())) << "name too long";
  EXPECT_FALSE(DecodeDkSiteValue(withHeader(0, 3, "a-b").Get())) << "no component name";
  TDkBytes cut = value;
  cut.resize(118);
  // A header alone, with no tree after it, is refused, as is a header one byte short.
  EXPECT_FALSE(DecodeDkSiteValue(cut)) << "header without a tree";
  cut.resize(117);
  EXPECT_FALSE(DecodeDkSiteValue(cut)) << "short header";
}

}  // namespace
