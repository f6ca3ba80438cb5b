// The toolbar layout store: which bars exist and where they dock or float, their captions and
// visibility, the item links of every bar and sub-item with their user overrides and usage, and a few
// menu options, written to and read from a key of the settings store or sections of an INI file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bars/Bars.h"

// The layout as read from a store, before any of it is applied. A store is read whole first: a value
// of the wrong type refuses the whole store and the bars keep the layout they have.
struct TStoredLink {
  int Number = 0;
  std::string ItemName;
  // Values in reading order; a link stops at the first one that is missing.
  std::optional<bool> BeginGroup;
  std::optional<TBarUserDefines> UserDefine;
  std::optional<std::string> UserCaption;
  std::optional<std::string> UserGlyph;  // the bytes of a bitmap file
  std::optional<TBarPaintStyle> UserPaintStyle;
  std::optional<int> UserWidth;
  std::optional<bool> Visible;
  std::optional<int> UseCount;
  std::optional<int> RecentIndex;
};

struct TStoredLinks {
  std::vector<TStoredLink> Links;
};

struct TStoredBar {
  int Number = 0;
  TStoredLinks Links;
  // Values in reading order; when one is missing the rest are not read and the bar is made visible.
  std::optional<std::string> Caption;
  std::optional<std::string> DockedDockControl;
  std::optional<TBarDockingStyle> DockedDockingStyle;
  std::optional<int> DockedLeft;
  std::optional<int> DockedTop;
  std::optional<bool> OneOnRow;
  std::optional<int> Row;
  std::optional<int> FloatLeft;
  std::optional<int> FloatTop;
  std::optional<int> FloatClientWidth;
  std::optional<int> FloatClientHeight;
  std::optional<std::string> DockControl;
  std::optional<TBarDockingStyle> DockingStyle;
  std::optional<bool> Visible;
  bool Incomplete = false;
};

struct TStoredLayout {
  std::optional<bool> MenusShowRecentItemsFirst;
  std::optional<bool> ShowFullMenusAfterDelay;
  std::optional<bool> LargeIcons;
  std::optional<TBarMenuAnimations> MenuAnimations;
  std::optional<bool> ShowHint;
  std::optional<bool> ShowShortCutInHint;
  // Present when the store names its bars; the bars not listed are then hidden.
  std::optional<int> BarCount;
  std::vector<TStoredBar> Bars;
  // Links of sub-items by item name.
  std::map<std::string, TStoredLinks> SubItems;
};

// A value of a stored layout that has the wrong type; the whole store is refused.
class EBarLayoutError : public Exception {
 public:
  using Exception::Exception;
};

class TBarLayoutStore {
 public:
  // Limits on what a store can make the program build.
  static constexpr int kMaxBars = 256;
  static constexpr int kMaxLinks = 1024;
  static constexpr int kMaxUseCount = 1000000;
  static constexpr int kMaxCoordinate = 30000;
  static constexpr int kMaxGlyphSize = 256;
  static constexpr int kMaxGlyphBytes = 1 << 20;

  // The registry key as the store uses it: a leading "\" added, one trailing "\" removed; empty when
  // nothing is to be read or written (an empty key, or the root of the store).
  static std::string NormalizeKey(const std::string& key);
  // The prefix of the manager's INI sections: owner form name "." manager name ".".
  static std::string IniPrefix(const TBarManager& manager);

  static void SaveToRegistry(TBarManager& manager, const std::string& key);
  // Does nothing when the key is missing; a store that cannot be read leaves the bars as they are.
  static void LoadFromRegistry(TBarManager& manager, const std::string& key);
  static void SaveToIniFile(TBarManager& manager, const std::string& fileName);
  static void LoadFromIniFile(TBarManager& manager, const std::string& fileName);

  // The two halves of a load, apart for tests.
  static bool ReadRegistry(const TBarManager& manager, const std::string& key, TStoredLayout& layout);
  static bool ReadIniFile(const TBarManager& manager, const std::string& fileName, TStoredLayout& layout);
  static void Apply(TBarManager& manager, const TStoredLayout& layout);
};
