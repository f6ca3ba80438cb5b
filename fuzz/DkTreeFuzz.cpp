// Fuzz target of the stored docking layout: the zone tree stream, the dock site value and the form
// placement. The first byte chooses the reader. Beyond not failing: what is read keeps the limits
// (depth, zone count, finite shares 0..1, bounds in range, component names) and, written again,
// reads back as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "controls/DkTreeStream.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool BoundsInRange(const TRect& r) {
  return r.Left >= -MaxDkCoordinate && r.Top >= -MaxDkCoordinate && r.Right <= MaxDkCoordinate &&
         r.Bottom <= MaxDkCoordinate && r.Left <= r.Right && r.Top <= r.Bottom;
}

// Returns the zones of the subtree.
int CheckZone(const TDkZoneImage& zone, int depth) {
  Check(depth <= MaxDkTreeDepth + 1);
  Check(std::isfinite(zone.Size) && zone.Size >= 0.0f && zone.Size <= 1.0f && !std::signbit(zone.Size));
  if (!zone.IsGroup()) {
    Check(zone.Children.empty() && zone.Bounds == TRect{});
    Check(zone.Name.empty() || IsDkComponentName(zone.Name, 0xFFFF));
    return 1;
  }
  Check(zone.Kind <= zkTabbed && zone.Name.empty() && BoundsInRange(zone.Bounds));
  if (zone.Size == 0.0f) Check(zone.Bounds == TRect{});
  int zones = 1;
  for (const TDkZoneImage& child : zone.Children) zones += CheckZone(child, depth + 1);
  return zones;
}

void CheckTree(const TDkZoneImage& tree) {
  Check(CheckZone(tree, 0) <= MaxDkTreeZones);
  TDkBytes again;
  WriteDkTree(tree, again);
  const auto reread = ReadDkTree(again);
  Check(reread && *reread == tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      if (const auto tree = ReadDkTree(bytes)) CheckTree(*tree);
      break;
    case 1:
      if (const auto value = DecodeDkSiteValue(bytes)) {
        Check(BoundsInRange(value->Header.Bounds) && value->Header.Name.size() <= MaxDkSiteNameLength);
        CheckTree(value->Tree);
        TDkBytes again;
        EncodeDkSiteHeader(value->Header, again);
        Check(again.size() == DkSiteHeaderSize);
        WriteDkTree(value->Tree, again);
        const auto reread = DecodeDkSiteValue(again);
        Check(reread && reread->Header == value->Header && reread->Tree == value->Tree);
      }
      break;
    default:
      if (const auto placement = DecodeDkFormPlacement(bytes)) {
        Check(bytes.size() == DkFormPlacementSize && placement->WindowState <= 2);
        Check(BoundsInRange(placement->Bounds));
        const TDkBytes again = EncodeDkFormPlacement(*placement);
        Check(again.size() == DkFormPlacementSize);
        for (std::size_t i = 0; i < again.size(); ++i) Check(again[i] == bytes[i]);
      }
      break;
  }
  return 0;
}
