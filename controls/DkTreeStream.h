// Stored forms of the docking layout: the zone tree stream of a dock site, the placement value of a
// form and the header of a dock site value. They come from the settings store, that is from outside:
// each is read strictly into a detached value, and anything out of shape refuses the whole input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

using TDkBytes = std::vector<std::uint8_t>;

// The signature that opens a zone tree stream.
constexpr std::int32_t DkTreeSignature = 0x1D2C3B4A;

// The kind byte of a zone in the stream, also the kind of a group in the tree.
enum TDkZoneKind : std::uint8_t { zkLeaf = 0, zkTopToBottom = 1, zkSideBySide = 2, zkTabbed = 3 };
// The byte that ends the children of a group.
constexpr std::uint8_t DkEndOfChildren = 0xFF;

// Limits of what a stream may hold. Deeper or larger trees, and coordinates beyond the range, are
// refused: no window layout needs them.
constexpr int MaxDkTreeDepth = 16;   // groups nested below the root
constexpr int MaxDkTreeZones = 512;  // zones in one tree, the root included
constexpr int MaxDkCoordinate = 32767;

// One zone of a detached tree. The root is a group whose own kind the stream does not hold.
struct TDkZoneImage {
  TDkZoneKind Kind = zkLeaf;
  // Share of the parent's extent, 0..1; 0 is hidden.
  float Size = 0;
  // Groups: the last bounds laid out; all zero for a hidden group.
  TRect Bounds;
  // Leaves: the component name of the docked control; empty for a leaf without one.
  std::string Name;
  std::vector<TDkZoneImage> Children;

  bool IsGroup() const { return Kind != zkLeaf; }
  // A leaf with a control, or a group with such a leaf below it.
  bool HasContent() const;
  friend bool operator==(const TDkZoneImage&, const TDkZoneImage&) = default;
};

// Whether a text can be a component name: a letter or "_", then letters, digits and "_", at most
// maxLength characters.
bool IsDkComponentName(std::string_view name, std::size_t maxLength);

// Reads a zone tree stream: the signature, then the root's record, and nothing after it. The result
// is a group (Kind zkTopToBottom stands for the root's unstored kind). nullopt when anything is out of
// shape: another signature, an unknown kind byte, a size that is not a finite share 0..1, bounds
// beyond MaxDkCoordinate or reversed, a name that is no component name, a tree deeper or larger than
// the limits, a cut or overlong stream. The bounds of a hidden group read as zero.
std::optional<TDkZoneImage> ReadDkTree(std::span<const std::uint8_t> bytes);
// Appends the stream of a tree: every child is written, in order (the caller leaves out what it
// must not store); a hidden group's bounds are written as zero.
void WriteDkTree(const TDkZoneImage& root, TDkBytes& out);

// The placement value of a form (26 bytes).
constexpr std::size_t DkFormPlacementSize = 26;
struct TDkFormPlacement {
  TRect Bounds;  // the normal-position rectangle
  std::int32_t UndockWidth = 0;
  std::int32_t UndockHeight = 0;
  bool Visible = false;
  std::uint8_t WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
  friend bool operator==(const TDkFormPlacement&, const TDkFormPlacement&) = default;
};
// nullopt unless the value has exactly its size, bounds and undock sizes in range, a Boolean byte
// 0 or 1 and a known window state.
std::optional<TDkFormPlacement> DecodeDkFormPlacement(std::span<const std::uint8_t> bytes);
TDkBytes EncodeDkFormPlacement(const TDkFormPlacement& placement);

// The header of a dock site value (118 bytes), followed in the value by the site's tree stream.
constexpr std::size_t DkSiteHeaderSize = 118;
constexpr std::size_t MaxDkSiteNameLength = 100;
struct TDkSiteHeader {
  bool Floating = false;  // the site is a floating host
  TRect Bounds;
  std::string Name;  // component name of the site; empty for a floating host
  friend bool operator==(const TDkSiteHeader&, const TDkSiteHeader&) = default;
};
struct TDkSiteValue {
  TDkSiteHeader Header;
  TDkZoneImage Tree;
};
// Reads a whole dock site value: the header (floating byte 0 or 1, bounds in range, a short-string
// name that is empty or a component name) and then a tree stream to the end of the value.
std::optional<TDkSiteValue> DecodeDkSiteValue(std::span<const std::uint8_t> bytes);
// The header; the bytes after the name are zero.
void EncodeDkSiteHeader(const TDkSiteHeader& header, TDkBytes& out);
