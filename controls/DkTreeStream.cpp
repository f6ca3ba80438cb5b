/*
 * Converts dock layouts to and from bytes. It handles three forms: a zone tree stream, a form's
 * placement value, and a dock site value, which is a fixed header followed by a tree stream.
 * Reading goes through TByteReader, which checks every read against the bytes left. TTreeReader
 * then walks the tree recursively, counting zones and nesting depth. Any short read or failed
 * range check makes the whole decode return nullopt. The writers append fields with the Put
 * helpers in the same order and widths that the readers consume them.
 */
#include "controls/DkTreeStream.h"

#include <bit>
#include <cmath>
#include <cstring>

// Fields are copied with memcpy in host byte order, so the stored byte order is the host's; the
// assertion keeps that little-endian.
static_assert(std::endian::native == std::endian::little, "the codecs assume a little-endian host");

namespace {

// A reader that refuses to run past its bytes: every read reports whether it succeeded.
class TByteReader {
 public:
  explicit TByteReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

  // FPos only advances after a check against Remaining, so it never passes the end and this
  // subtraction never wraps.
  std::size_t Remaining() const { return FBytes.size() - FPos; }
  bool AtEnd() const { return FPos == FBytes.size(); }

  // On a short read it returns false and leaves the position unchanged. A zero count always
  // succeeds without touching out.
  bool Bytes(void* out, std::size_t count) {
    if (count > Remaining()) return false;
    if (count > 0) std::memcpy(out, FBytes.data() + FPos, count);
    FPos += count;
    return true;
  }
  bool Skip(std::size_t count) {
    if (count > Remaining()) return false;
    FPos += count;
    return true;
  }
  bool U8(std::uint8_t& value) { return Bytes(&value, 1); }
  bool U16(std::uint16_t& value) { return Bytes(&value, 2); }
  bool I32(std::int32_t& value) { return Bytes(&value, 4); }
  bool F32(float& value) { return Bytes(&value, 4); }
  // Reads Left, Top, Right, Bottom, which is the order PutRect writes them.
  bool Rect(TRect& rect) {
    std::int32_t v[4];
    if (!Bytes(v, sizeof v)) return false;
    rect = TRect{v[0], v[1], v[2], v[3]};
    return true;
  }

 private:
  std::span<const std::uint8_t> FBytes;
  std::size_t FPos = 0;
};

void PutBytes(TDkBytes& out, const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), p, p + count);
}
void PutU8(TDkBytes& out, std::uint8_t value) {
  out.push_back(value);
}
void PutU16(TDkBytes& out, std::uint16_t value) {
  PutBytes(out, &value, 2);
}
void PutI32(TDkBytes& out, std::int32_t value) {
  PutBytes(out, &value, 4);
}
void PutF32(TDkBytes& out, float value) {
  PutBytes(out, &value, 4);
}
void PutRect(TDkBytes& out, const TRect& rect) {
  PutI32(out, rect.Left);
  PutI32(out, rect.Top);
  PutI32(out, rect.Right);
  PutI32(out, rect.Bottom);
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value >= low && value <= high;
}

// Both corners must lie within ±MaxDkCoordinate, with Right ≥ Left and Bottom ≥ Top, so an empty
// rectangle passes. For example, {10, 0, 5, 20} fails because Right 5 is below Left 10.
bool ValidBounds(const TRect& rect) {
  return InRange(rect.Left, -MaxDkCoordinate, MaxDkCoordinate) &&
         InRange(rect.Top, -MaxDkCoordinate, MaxDkCoordinate) &&
         InRange(rect.Right, rect.Left, MaxDkCoordinate) && InRange(rect.Bottom, rect.Top, MaxDkCoordinate);
}

// Sizes are shares; what normalising leaves a hair above 1 is taken as 1.
bool ReadSize(TByteReader& reader, float& size) {
  if (!reader.F32(size)) return false;
  // NaN, infinities and negatives are refused. A value up to 1.0001 passes and is clamped next:
  // 1.00005 becomes 1, while 1.001 fails the read.
  if (!std::isfinite(size) || size < 0.0f || size > 1.0001f) return false;
  if (size > 1.0f) size = 1.0f;
  // -0.0f compares equal to 0.0f, so this stores +0 and a written-back size carries the bytes of
  // +0.
  if (size == 0.0f) size = 0.0f;  // -0 reads as 0
  return true;
}

class TTreeReader {
 public:
  explicit TTreeReader(std::span<const std::uint8_t> bytes) : FReader(bytes) {}

  // The root counts as the first zone, so FZones starts at 1. The AtEnd check refuses any bytes
  // left after the root's record.
  std::optional<TDkZoneImage> ReadRoot() {
    std::int32_t signature = 0;
    if (!FReader.I32(signature) || signature != DkTreeSignature) return std::nullopt;
    TDkZoneImage root;
    // The stream holds no kind for the root, so zkTopToBottom stands in, which makes the result a
    // group.
    root.Kind = zkTopToBottom;
    FZones = 1;
    if (!ReadGroup(root, 0) || !FReader.AtEnd()) return std::nullopt;
    return root;
  }

 private:
  // A leaf record is its size, a 16-bit name length, then the name bytes. An empty name is
  // accepted; any other name must be a component name.
  bool ReadLeaf(TDkZoneImage& zone) {
    if (!ReadSize(FReader, zone.Size)) return false;
    std::uint16_t length = 0;
    if (!FReader.U16(length)) return false;
    // The string is sized before the read. If the stream is shorter than length, Bytes fails and
    // so does the whole read.
    zone.Name.resize(length);
    if (!FReader.Bytes(zone.Name.data(), length)) return false;
    return length == 0 || IsDkComponentName(zone.Name, 0xFFFF);
  }

  // A group record is its size and bounds, then for each child a kind byte and the child's record,
  // closed by DkEndOfChildren.
  bool ReadGroup(TDkZoneImage& zone, int depth) {
    if (!ReadSize(FReader, zone.Size) || !FReader.Rect(zone.Bounds) || !ValidBounds(zone.Bounds))
      return false;
    // A hidden group's bounds are dropped to zero, which matches what WriteZone stores for it.
    if (zone.Size == 0.0f) zone.Bounds = TRect{};
    for (;;) {
      std::uint8_t kind = 0;
      if (!FReader.U8(kind)) return false;
      if (kind == DkEndOfChildren) return true;
      // Every kind byte above zkTabbed is refused; 0xFF was already taken as the end. FZones
      // counts each zone, so the 513th zone fails the read.
      if (kind > zkTabbed || ++FZones > MaxDkTreeZones) return false;
      // The reference stays valid while the child is filled, because the recursion only appends to
      // child.Children, never to zone.Children.
      TDkZoneImage& child = zone.Children.emplace_back();
      child.Kind = static_cast<TDkZoneKind>(kind);
      if (kind == zkLeaf) {
        if (!ReadLeaf(child)) return false;
      } else if (depth + 1 > MaxDkTreeDepth || !ReadGroup(child, depth + 1)) {
        return false;
      }
    }
  }

  TByteReader FReader;
  int FZones = 0;
};

// The parent writes each child's kind byte before calling this, so a record never carries its own
// kind, and the root's kind is never written. Leaf names are cut to 0xFFFF bytes to fit the 16-bit
// length.
void WriteZone(const TDkZoneImage& zone, TDkBytes& out) {
  PutF32(out, zone.Size);
  if (!zone.IsGroup()) {
    const std::size_t length = zone.Name.size() > 0xFFFF ? 0xFFFF : zone.Name.size();
    PutU16(out, static_cast<std::uint16_t>(length));
    PutBytes(out, zone.Name.data(), length);
    return;
  }
  PutRect(out, zone.Size == 0.0f ? TRect{} : zone.Bounds);
  for (const TDkZoneImage& child : zone.Children) {
    PutU8(out, child.Kind);
    WriteZone(child, out);
  }
  PutU8(out, DkEndOfChildren);
}

}  // namespace

// Recurses through the children; a group with no children, or only empty leaves, has no content.
bool TDkZoneImage::HasContent() const {
  if (!IsGroup()) return !Name.empty();
  for (const TDkZoneImage& child : Children)
    if (child.HasContent()) return true;
  return false;
}

// The first character must be a letter or "_", and digits are accepted only after it, so "a1"
// passes and "1a" fails. Any byte outside ASCII letters, digits and "_" fails.
bool IsDkComponentName(std::string_view name, std::size_t maxLength) {
  if (name.empty() || name.size() > maxLength) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

std::optional<TDkZoneImage> ReadDkTree(std::span<const std::uint8_t> bytes) {
  return TTreeReader(bytes).ReadRoot();
}

// The root is copied so its kind can be forced to a group; a leaf root is then written as a group
// record with no children, and its name is not stored.
void WriteDkTree(const TDkZoneImage& root, TDkBytes& out) {
  PutI32(out, DkTreeSignature);
  TDkZoneImage group = root;
  if (!group.IsGroup()) group.Kind = zkTopToBottom;
  WriteZone(group, out);
}

// The layout is a 16-byte rectangle, two 4-byte undock sizes, a visible byte and a window-state
// byte: 26 bytes. Any other length is refused before reading.
std::optional<TDkFormPlacement> DecodeDkFormPlacement(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != DkFormPlacementSize) return std::nullopt;
  TByteReader reader(bytes);
  TDkFormPlacement p;
  std::uint8_t visible = 0;
  if (!reader.Rect(p.Bounds) || !reader.I32(p.UndockWidth) || !reader.I32(p.UndockHeight) ||
      !reader.U8(visible) || !reader.U8(p.WindowState))
    return std::nullopt;
  if (!ValidBounds(p.Bounds) || !InRange(p.UndockWidth, 0, MaxDkCoordinate) ||
      !InRange(p.UndockHeight, 0, MaxDkCoordinate) || visible > 1 || p.WindowState > 2)
    return std::nullopt;
  p.Visible = visible == 1;
  return p;
}

TDkBytes EncodeDkFormPlacement(const TDkFormPlacement& placement) {
  TDkBytes out;
  PutRect(out, placement.Bounds);
  PutI32(out, placement.UndockWidth);
  PutI32(out, placement.UndockHeight);
  PutU8(out, placement.Visible ? 1 : 0);
  PutU8(out, placement.WindowState);
  return out;
}

// The header is a floating byte, a 16-byte rectangle, a length byte and room for 100 name bytes,
// 118 in all. Reading only the header's slice keeps the name from running into the tree.
std::optional<TDkSiteValue> DecodeDkSiteValue(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < DkSiteHeaderSize) return std::nullopt;
  TByteReader reader(bytes.first(DkSiteHeaderSize));
  TDkSiteValue value;
  std::uint8_t floating = 0;
  std::uint8_t length = 0;
  if (!reader.U8(floating) || !reader.Rect(value.Header.Bounds) || !reader.U8(length)) return std::nullopt;
  if (floating > 1 || !ValidBounds(value.Header.Bounds) || length > MaxDkSiteNameLength) return std::nullopt;
  value.Header.Floating = floating == 1;
  value.Header.Name.resize(length);
  if (!reader.Bytes(value.Header.Name.data(), length)) return std::nullopt;
  // An empty name is accepted, which is the floating-host case.
  if (length > 0 && !IsDkComponentName(value.Header.Name, MaxDkSiteNameLength)) return std::nullopt;
  // Everything after the header must be exactly one tree stream, because ReadDkTree refuses
  // trailing bytes.
  std::optional<TDkZoneImage> tree = ReadDkTree(bytes.subspan(DkSiteHeaderSize));
  if (!tree) return std::nullopt;
  value.Tree = std::move(*tree);
  return value;
}

// Appends to out and then pads with zeros to DkSiteHeaderSize after start. For example, a
// 10-character name gives 1 + 16 + 1 + 10 = 28 bytes plus 90 zeros. Names over 100 characters are
// cut.
void EncodeDkSiteHeader(const TDkSiteHeader& header, TDkBytes& out) {
  const std::size_t start = out.size();
  PutU8(out, header.Floating ? 1 : 0);
  PutRect(out, header.Bounds);
  const std::size_t length =
      header.Name.size() > MaxDkSiteNameLength ? MaxDkSiteNameLength : header.Name.size();
  PutU8(out, static_cast<std::uint8_t>(length));
  PutBytes(out, header.Name.data(), length);
  out.resize(start + DkSiteHeaderSize, 0);
}
