// The toolbar layout store in the settings store and in INI files.
#include "bars/BarLayoutStore.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/DockControl.h"
#include "platform/Forms.h"
#include "platform/IniFiles.h"
#include "platform/Registry.h"
#include "platform/WorkArea.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Names

std::string BarKeyName(int n) {
  // Bars are numbered by their index in the manager's bar list.
  return "Bar" + std::to_string(n);
}

// Links are numbered by their index in the collection, counting links that are not written, so the
// stored numbers may have gaps.
std::string LinkKeyName(int i) {
  return "ItemLink" + std::to_string(i);
}

// Sub-items are keyed by their component name, the name by which Apply finds them again.
std::string SubItemKeyName(const std::string& name) {
  return "SubItem_" + name;
}

// The number of a name "<prefix><decimal>" written as the store writes it (no sign, no leading
// zeros), below limit; -1 for any other name. The prefix is compared without regard to case when
// caseInsensitive (registry keys are).
int NumberedName(std::string_view name, std::string_view prefix, bool caseInsensitive, int limit) {
  // At least one digit and at most 9, so the value fits in an int: "Bar" and "Bar1234567890" are
  // both rejected.
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 9) return -1;
  const std::string_view head = name.substr(0, prefix.size());
  if (caseInsensitive ? !SameText(head, prefix) : head != prefix) return -1;
  const std::string_view digits = name.substr(prefix.size());
  // "Bar0" is accepted, but "Bar07" is not.
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int value = 0;
  // from_chars accepts no "+" and no spaces; "Bar-1" fails the sign check, "Bar3x" fails the end
  // check, and with a limit of 3 "Bar3" fails the range check.
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || value < 0 || value >= limit)
    return -1;
  return value;
}

// Use counts, recent order and the two personalized-menu options are written and read only for
// managers whose style is not standard.
bool StyleAllowsUsage(const TBarManager& manager) {
  return manager.Style() != bmsStandard;
}

// Sub-items without a name are left out, both when writing and when reading, because no name could
// find them again.
std::vector<TCustomBarSubItem*> NamedSubItems(const TBarManager& manager) {
  std::vector<TCustomBarSubItem*> result;
  for (int i = 0; i < manager.ItemCount(); ++i)
    if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(manager.GetItem(i));
        subItem && !subItem->Name().empty())
      result.push_back(subItem);
  return result;
}

// The component must belong to the manager's owner and be docked to this same manager; otherwise
// the result is nullptr, which leaves the bar without that dock.
TBarDockControl* DockControlByName(TBarManager& manager, const std::string& name) {
  if (name.empty() || !manager.Owner()) return nullptr;
  auto* dock = dynamic_cast<TBarDockControl*>(manager.Owner()->FindComponent(name));
  return dock && dock->BarManager() == &manager ? dock : nullptr;
}

// Both ends are included; out-of-range numbers leave the stored style empty, so the bar keeps its
// own.
bool ValidDockingStyle(int value) {
  return value >= dsNone && value <= dsBottom;
}

// ---------------------------------------------------------------------------------------------
// Reading the settings store

class TRegistryReader {
 public:
  // Missing values read as nullopt; a value of the wrong type throws, which ends the whole read.
  explicit TRegistryReader(TRegistry& registry) : FRegistry(registry) {}

  // The key is opened without creating it, so reading never adds keys.
  bool Open(const std::string& key) { return FRegistry.OpenKey(key, false); }

  bool Has(const std::string& name) { return FRegistry.ValueExists(name); }

  std::optional<int> Integer(const std::string& name) {
    if (!Has(name)) return std::nullopt;
    if (FRegistry.GetDataType(name) != rdInteger)
      throw EBarLayoutError("The value \"" + name + "\" is not a number");
    return FRegistry.ReadInteger(name);
  }

  // Booleans are stored as integers; any non-zero value is true.
  std::optional<bool> Boolean(const std::string& name) {
    const auto value = Integer(name);
    if (!value) return std::nullopt;
    return *value != 0;
  }

  std::optional<std::string> String(const std::string& name) {
    if (!Has(name)) return std::nullopt;
    const TRegDataType type = FRegistry.GetDataType(name);
    if (type != rdString && type != rdExpandString)
      throw EBarLayoutError("The value \"" + name + "\" is not a text");
    return FRegistry.ReadString(name);
  }

  // A size outside 0..limit gives a present but empty result. An empty UserDefine then fails the
  // one-byte check, and an empty glyph fails to load in ApplyLinks.
  std::optional<std::string> Bytes(const std::string& name, int limit) {
    if (!Has(name)) return std::nullopt;
    if (FRegistry.GetDataType(name) != rdBinary)
      throw EBarLayoutError("The value \"" + name + "\" is not binary");
    const int size = FRegistry.GetDataSize(name);
    if (size < 0 || size > limit) return std::string();
    std::string data(static_cast<std::size_t>(size), '\0');
    if (size > 0) FRegistry.ReadBinaryData(name, data.data(), size);
    return data;
  }

  // The numbers of the subkeys "<prefix>n" of the open key with n below limit, ascending.
  std::vector<int> Numbered(std::string_view prefix, int limit) {
    TStringList names;
    FRegistry.GetKeyNames(names);
    std::set<int> numbers;
    for (int i = 0; i < names.Count(); ++i)
      if (const int n = NumberedName(names.Strings(i), prefix, true, limit); n >= 0) numbers.insert(n);
    return std::vector<int>(numbers.begin(), numbers.end());
  }

 private:
  TRegistry& FRegistry;
};

// One link below an open link key; stops at the first missing value.
void ReadRegistryLink(TRegistryReader& reader, const TBarManager& manager, bool ofBar, bool withUsage,
                      TStoredLink& link) {
  // Values are read in the order LinkKeys writes them. The first missing one ends the read and
  // leaves the later fields as nullopt, which ApplyLinks treats as not stored. A missing ItemName
  // becomes empty, and ApplyLinks drops such links.
  link.ItemName = reader.String("ItemName").value_or(std::string());
  if (!(link.BeginGroup = reader.Boolean("BeginGroup"))) return;
  const auto define = reader.Bytes("UserDefine", 16);
  if (!define) return;
  // LinkKeys writes the registry's defines as exactly one byte; any other size is treated like a
  // missing value.
  if (define->size() != 1) return;
  link.UserDefine = static_cast<TBarUserDefines>(static_cast<unsigned char>((*define)[0]) & udAll);
  const TBarUserDefines defines = *link.UserDefine;
  if (defines & udCaption)
    if (!(link.UserCaption = reader.String("UserCaption"))) return;
  if (defines & udGlyph)
    if (!(link.UserGlyph = reader.Bytes("UserGlyph", TBarLayoutStore::kMaxGlyphBytes))) return;
  if (defines & udPaintStyle) {
    const auto style = reader.Integer("UserPaintStyle");
    if (!style) return;
    // An out-of-range style leaves the value empty but does not stop the read; ApplyLinks then
    // clears the paint-style bit.
    if (*style >= psStandard && *style <= psCaptionGlyph)
      link.UserPaintStyle = static_cast<TBarPaintStyle>(*style);
  }
  if (defines & udWidth)
    if (!(link.UserWidth = reader.Integer("UserWidth"))) return;
  // Visibility and usage come last, so a missing one only leaves its own field empty.
  if (ofBar) link.Visible = reader.Boolean("Visible");
  if (withUsage) {
    link.UseCount = reader.Integer("UseCount");
    link.RecentIndex = reader.Integer("RecentIndex");
  }
  (void)manager;
}

// The links below the key (already open); the key stays open.
void ReadRegistryLinks(TRegistry& registry, const std::string& key, const TBarManager& manager, bool ofBar,
                       bool withUsage, TStoredLinks& links) {
  TRegistryReader reader(registry);
  if (!reader.Open(key)) return;
  // The count is clamped to 0..kMaxLinks; only link keys numbered below it are read, and any that
  // fail to open are skipped.
  const int count = std::clamp(reader.Integer("ItemLinkCount").value_or(0), 0, TBarLayoutStore::kMaxLinks);
  for (int i : reader.Numbered("ItemLink", count)) {
    if (!reader.Open(key + "\\" + LinkKeyName(i))) continue;
    TStoredLink link;
    link.Number = i;
    ReadRegistryLink(reader, manager, ofBar, withUsage, link);
    links.Links.push_back(std::move(link));
  }
}

void ReadRegistryBar(TRegistryReader& reader, TStoredBar& bar) {
  // Values are read in the order BarValues writes them. The first missing one marks the bar
  // incomplete, and ApplyBar then shows it. The two dock-control names are optional because
  // BarValues omits them when unset.
  if (!(bar.Caption = reader.String("Caption"))) return void(bar.Incomplete = true);
  // A missing name becomes an empty string, which ApplyBar still applies and DockControlByName
  // maps to nullptr.
  bar.DockedDockControl = reader.String("DockedDockControl").value_or(std::string());
  const auto dockedStyle = reader.Integer("DockedDockingStyle");
  if (!dockedStyle) return void(bar.Incomplete = true);
  // An invalid style is ignored without marking the bar incomplete.
  if (ValidDockingStyle(*dockedStyle)) bar.DockedDockingStyle = static_cast<TBarDockingStyle>(*dockedStyle);
  std::optional<int>* integers[] = {&bar.DockedLeft, &bar.DockedTop};
  const char* integerNames[] = {"DockedLeft", "DockedTop"};
  for (int k = 0; k < 2; ++k)
    if (!(*integers[k] = reader.Integer(integerNames[k]))) return void(bar.Incomplete = true);
  if (!(bar.OneOnRow = reader.Boolean("OneOnRow"))) return void(bar.Incomplete = true);
  if (!(bar.Row = reader.Integer("Row"))) return void(bar.Incomplete = true);
  std::optional<int>* floats[] = {&bar.FloatLeft, &bar.FloatTop, &bar.FloatClientWidth,
                                  &bar.FloatClientHeight};
  const char* floatNames[] = {"FloatLeft", "FloatTop", "FloatClientWidth", "FloatClientHeight"};
  for (int k = 0; k < 4; ++k)
    if (!(*floats[k] = reader.Integer(floatNames[k]))) return void(bar.Incomplete = true);
  bar.DockControl = reader.String("DockControl").value_or(std::string());
  const auto style = reader.Integer("DockingStyle");
  if (!style) return void(bar.Incomplete = true);
  if (ValidDockingStyle(*style)) bar.DockingStyle = static_cast<TBarDockingStyle>(*style);
  if (!(bar.Visible = reader.Boolean("Visible"))) return void(bar.Incomplete = true);
}

// ---------------------------------------------------------------------------------------------
// Reading INI files

int IniInteger(const TIniFile& ini, const std::string& section, const std::string& name, int defaultValue) {
  return ini.ReadInteger(section, name, defaultValue);
}

// A missing value, or one that is not a number after trimming, gives nullopt: "12 " reads as 12,
// "abc" as nothing.
std::optional<int> IniOptionalInteger(const TIniFile& ini, const std::string& section,
                                      const std::string& name) {
  if (!ini.ValueExists(section, name)) return std::nullopt;
  int value = 0;
  if (!TryStrToInt(Trim(ini.ReadString(section, name, "")), value)) return std::nullopt;
  return value;
}

std::optional<bool> IniOptionalBool(const TIniFile& ini, const std::string& section,
                                    const std::string& name) {
  const auto value = IniOptionalInteger(ini, section, name);
  if (!value) return std::nullopt;
  return *value != 0;
}

std::optional<std::string> IniOptionalString(const TIniFile& ini, const std::string& section,
                                             const std::string& name) {
  // A present but empty value stays present, as an empty string.
  if (!ini.ValueExists(section, name)) return std::nullopt;
  return ini.ReadString(section, name, "");
}

// The numbers of the sections "<prefix>n" with n below limit, ascending.
std::vector<int> IniNumbered(const TStrings& sections, const std::string& prefix, int limit) {
  std::set<int> numbers;
  for (int i = 0; i < sections.Count(); ++i)
    if (const int n = NumberedName(sections.Strings(i), prefix, false, limit); n >= 0) numbers.insert(n);
  return std::vector<int>(numbers.begin(), numbers.end());
}

void ReadIniLinks(const TIniFile& ini, const TStrings& sections, const std::string& section, int count,
                  bool ofBar, bool withUsage, TStoredLinks& links) {
  // Unlike the settings store, link sections without an item name are skipped here. Missing values
  // take defaults instead of ending the read: BeginGroup false, UserWidth 100, Visible true,
  // UseCount 0, RecentIndex -1.
  count = std::clamp(count, 0, TBarLayoutStore::kMaxLinks);
  for (int i : IniNumbered(sections, section + ".ItemLink", count)) {
    const std::string linkSection = section + ".ItemLink" + std::to_string(i);
    TStoredLink link;
    link.Number = i;
    link.ItemName = ini.ReadString(linkSection, "ItemName", "");
    if (link.ItemName.empty()) continue;
    link.BeginGroup = ini.ReadBool(linkSection, "BeginGroup", false);
    link.UserDefine = static_cast<TBarUserDefines>(IniInteger(ini, linkSection, "UserDefine", 0) & udAll);
    if (*link.UserDefine & udCaption) link.UserCaption = ini.ReadString(linkSection, "UserCaption", "");
    if (*link.UserDefine & udPaintStyle) {
      const int style = IniInteger(ini, linkSection, "UserPaintStyle", 0);
      if (style >= psStandard && style <= psCaptionGlyph)
        link.UserPaintStyle = static_cast<TBarPaintStyle>(style);
    }
    if (*link.UserDefine & udWidth) link.UserWidth = IniInteger(ini, linkSection, "UserWidth", 100);
    // The INI file keeps no glyphs.
    link.UserDefine = static_cast<TBarUserDefines>(*link.UserDefine & ~udGlyph);
    if (ofBar) link.Visible = ini.ReadBool(linkSection, "Visible", true);
    if (withUsage) {
      link.UseCount = IniInteger(ini, linkSection, "UseCount", 0);
      link.RecentIndex = IniInteger(ini, linkSection, "RecentIndex", -1);
    }
    links.Links.push_back(std::move(link));
  }
}

// ---------------------------------------------------------------------------------------------
// Applying

int Clamp(int value, int low, int high) {
  return std::clamp(value, low, high);
}

// All links of the target are replaced by the stored ones, in stored order. AfterLoad and
// EndUpdate run on both the normal path and the exception path, so links added before a failure
// get their pending values and the update count stays balanced.
void ApplyLinks(TBarManager& manager, TBarItemLinks& target, const TStoredLinks& stored, bool ofBar,
                bool withUsage) {
  target.BeginUpdate();
  try {
    target.Clear();
    for (const TStoredLink& s : stored.Links) {
      TBarItem* item = manager.GetItemByName(s.ItemName);
      // A link is added only for a non-empty name that the manager resolves to an item.
      if (!item || s.ItemName.empty()) continue;
      TBarItemLink* link = target.Add();
      try {
        link->SetItem(item);
      } catch (const EBarError&) {
        // An item that would make a sub-menu contain itself drops the link.
        target.Delete(target.IndexOfLink(link));
        continue;
      }
      // These continues mirror the registry reader, which stops at the first missing value: a link
      // read without BeginGroup keeps its defaults for everything after it.
      if (!s.BeginGroup) continue;
      link->SetBeginGroup(*s.BeginGroup);
      if (!s.UserDefine) continue;
      // A bit whose value was not read (or did not decode) is cleared.
      TBarUserDefines defines = *s.UserDefine;
      // Example: defines with the caption and width bits but no stored width leave only the
      // caption override in force.
      if (!s.UserCaption) defines &= static_cast<TBarUserDefines>(~udCaption);
      if (!s.UserPaintStyle) defines &= static_cast<TBarUserDefines>(~udPaintStyle);
      if (!s.UserWidth) defines &= static_cast<TBarUserDefines>(~udWidth);
      TBitmap glyph;
      if (!s.UserGlyph ||
          !glyph.LoadFromBytes(*s.UserGlyph, TBarLayoutStore::kMaxGlyphSize, TBarLayoutStore::kMaxGlyphSize))
        defines &= static_cast<TBarUserDefines>(~udGlyph);
      link->SetUserDefineStored(defines);
      if (defines & udCaption) link->SetUserCaptionStored(*s.UserCaption);
      if (defines & udGlyph) link->SetUserGlyphStored(&glyph);
      if (defines & udPaintStyle) link->SetUserPaintStyleStored(*s.UserPaintStyle);
      if (defines & udWidth) link->SetUserWidthStored(*s.UserWidth);
      // Visibility and usage go to the pending fields, which AfterLoad(true) applies below.
      if (ofBar && s.Visible) link->PendingVisible = *s.Visible;
      if (withUsage) {
        // Use counts are clamped to 0..kMaxUseCount; recent indexes are passed as stored, for
        // AfterLoad to place.
        if (s.UseCount) link->PendingUseCount = Clamp(*s.UseCount, 0, TBarLayoutStore::kMaxUseCount);
        if (s.RecentIndex) link->PendingRecentIndex = *s.RecentIndex;
      }
    }
  } catch (...) {
    target.AfterLoad(true);
    target.EndUpdate();
    throw;
  }
  target.AfterLoad(true);
  target.EndUpdate();
}

// Only values that were stored change the bar; coordinates are clamped before use.
void ApplyBar(TBarManager& manager, TBar& bar, const TStoredBar& s) {
  if (s.Caption) bar.SetCaption(*s.Caption);
  if (s.DockedDockControl) bar.SetDockedDockControl(DockControlByName(manager, *s.DockedDockControl));
  if (s.DockedDockingStyle) bar.SetDockedDockingStyleStored(*s.DockedDockingStyle);
  if (s.DockedLeft) bar.SetDockedLeft(Clamp(*s.DockedLeft, 0, TBarLayoutStore::kMaxCoordinate));
  if (s.DockedTop) bar.SetDockedTop(Clamp(*s.DockedTop, 0, TBarLayoutStore::kMaxCoordinate));
  if (s.OneOnRow) bar.SetOneOnRow(*s.OneOnRow);
  // No dock control has more rows than the manager has bars.
  if (s.Row) bar.SetRow(Clamp(*s.Row, 0, manager.Bars().Count()));
  // The floating place and size are brought inside the screen's work area, as the bar will be shown.
  const int c = TBarLayoutStore::kMaxCoordinate;
  // Missing parts of the floating rectangle are taken from the bar, so the work-area fit sees a
  // whole rectangle, but only the stored parts are written back.
  const int floatLeft = Clamp(s.FloatLeft.value_or(bar.FloatLeft()), -c, c);
  const int floatTop = Clamp(s.FloatTop.value_or(bar.FloatTop()), -c, c);
  const TRect floating = FitIntoWorkArea(
      TRect{floatLeft, floatTop, floatLeft + Clamp(s.FloatClientWidth.value_or(bar.FloatClientWidth()), 0, c),
            floatTop + Clamp(s.FloatClientHeight.value_or(bar.FloatClientHeight()), 0, c)});
  if (s.FloatLeft) bar.SetFloatLeft(floating.Left);
  if (s.FloatTop) bar.SetFloatTop(floating.Top);
  if (s.FloatClientWidth) bar.SetFloatClientWidth(floating.Width());
  if (s.FloatClientHeight) bar.SetFloatClientHeight(floating.Height());
  if (s.DockControl) bar.SetDockControl(DockControlByName(manager, *s.DockControl));
  if (s.DockingStyle) bar.SetDockingStyle(*s.DockingStyle);
  // The main menu bar is always made visible, whatever the stored value.
  if (s.Visible) {
    manager.Bars().SetLoading(true);
    // The main menu bar stays: no stored layout can take the menus away.
    bar.SetVisible(*s.Visible || bar.IsMainMenu());
    manager.Bars().SetLoading(false);
  }
  // A bar that was read only in part is shown, whatever visibility was stored.
  if (s.Incomplete) bar.SetVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Writing

// The values of one key or section, in writing order.
struct TWrittenValue {
  // Integer and Boolean use IntegerValue (0 or 1 for booleans); String and Bytes use Text, which
  // holds raw bytes for Bytes.
  enum Kind { Integer, Boolean, String, Bytes } Type;
  std::string Name;
  int IntegerValue = 0;
  std::string Text;
};

using TWrittenValues = std::vector<TWrittenValue>;

void Put(TWrittenValues& values, const std::string& name, int value) {
  values.push_back({TWrittenValue::Integer, name, value, {}});
}
void PutBool(TWrittenValues& values, const std::string& name, bool value) {
  values.push_back({TWrittenValue::Boolean, name, value ? 1 : 0, {}});
}
void PutString(TWrittenValues& values, const std::string& name, const std::string& value) {
  values.push_back({TWrittenValue::String, name, 0, value});
}
void PutBytes(TWrittenValues& values, const std::string& name, const std::string& value) {
  values.push_back({TWrittenValue::Bytes, name, 0, value});
}

// One key or section of the layout, named relative to the store's key or prefix.
struct TWrittenKey {
  std::string Path;
  TWrittenValues Values;
};

// BarCount later bounds the bar numbers that a read accepts.
TWrittenValues ManagerValues(const TBarManager& manager) {
  TWrittenValues values;
  if (StyleAllowsUsage(manager)) {
    PutBool(values, "MenusShowRecentItemsFirst", manager.MenusShowRecentItemsFirst());
    PutBool(values, "ShowFullMenusAfterDelay", manager.ShowFullMenusAfterDelay());
  }
  PutBool(values, "LargeIcons", manager.LargeIcons());
  Put(values, "MenuAnimations", manager.MenuAnimations());
  PutBool(values, "ShowHint", manager.ShowHint());
  PutBool(values, "ShowShortCutInHint", manager.ShowShortCutInHint());
  Put(values, "BarCount", manager.Bars().Count());
  return values;
}

// The dock-control names are written only when set; the readers accept their absence.
TWrittenValues BarValues(const TBar& bar) {
  TWrittenValues values;
  PutString(values, "Caption", bar.Caption());
  if (bar.DockedDockControl()) PutString(values, "DockedDockControl", bar.DockedDockControl()->Name());
  Put(values, "DockedDockingStyle", bar.DockedDockingStyle());
  Put(values, "DockedLeft", bar.DockedLeft());
  Put(values, "DockedTop", bar.DockedTop());
  PutBool(values, "OneOnRow", bar.OneOnRow());
  Put(values, "Row", bar.Row());
  Put(values, "FloatLeft", bar.FloatLeft());
  Put(values, "FloatTop", bar.FloatTop());
  Put(values, "FloatClientWidth", bar.FloatClientWidth());
  Put(values, "FloatClientHeight", bar.FloatClientHeight());
  if (bar.DockControl()) PutString(values, "DockControl", bar.DockControl()->Name());
  Put(values, "DockingStyle", bar.DockingStyle());
  PutBool(values, "Visible", bar.Visible());
  return values;
}

// The store writes a link whose item has a name: a load finds the item again by it.
bool IsWrittenLink(const TBarItemLink* link) {
  // Links whose item has no name, and links without an item, are not written.
  return link->Item() && !link->Item()->Name().empty();
}

// The link's place in the order of recent use among the links that are written. A link that is not
// written (the window menu of a maximised document at the start of the main menu bar) takes no place:
// a load gives the places back to the written links alone, and one left empty would move the links
// after it.
int WrittenRecentIndex(const TBarItemLinks& links, const TBarItemLink* link) {
  // Example: for a recent order of W, then an unnamed link, then X, X gets place 1, not 2.
  int place = 0;
  for (int p = 0; p < links.RecentCount(); ++p) {
    const TBarItemLink* recent = links.RecentItems(p);
    if (recent == link) return place;
    if (IsWrittenLink(recent)) ++place;
  }
  return -1;
}

// The links of one owner: "ItemLinkCount" goes into the owner's values, each named link into a key.
void LinkKeys(const TBarManager& manager, const TBarItemLinks& links, bool ofBar, bool registry,
              const std::string& ownerPath, const std::string& separator, TWrittenValues& ownerValues,
              std::vector<TWrittenKey>& keys) {
  // The count covers every link, written or not, because link keys carry collection indexes; a
  // read accepts only numbers below it.
  Put(ownerValues, "ItemLinkCount", links.Count());
  // Usage values are written only when the style allows them and the collection uses recent items.
  const bool withUsage = StyleAllowsUsage(manager) && links.UseRecentItems();
  for (int i = 0; i < links.Count(); ++i) {
    const TBarItemLink* link = links.Items(i);
    if (!IsWrittenLink(link)) continue;
    TWrittenKey key{ownerPath + separator + LinkKeyName(i), {}};
    TWrittenValues& v = key.Values;
    PutString(v, "ItemName", link->Item()->Name());
    PutBool(v, "BeginGroup", link->BeginGroup());
    TBarUserDefines defines = link->UserDefine();
    // INI files never get a glyph; ReadIniLinks drops the glyph bit as well.
    if (!registry) defines &= static_cast<TBarUserDefines>(~udGlyph);
    // The settings store keeps the defines as one binary byte, which is what ReadRegistryLink
    // requires; INI files keep them as an integer.
    if (registry)
      PutBytes(v, "UserDefine", std::string(1, static_cast<char>(link->UserDefine())));
    else
      Put(v, "UserDefine", link->UserDefine());
    if (defines & udCaption) PutString(v, "UserCaption", link->UserCaption());
    if (defines & udGlyph) PutBytes(v, "UserGlyph", link->UserGlyph().SaveToBytes());
    if (defines & udPaintStyle) Put(v, "UserPaintStyle", link->UserPaintStyle());
    if (defines & udWidth) Put(v, "UserWidth", link->UserWidth());
    // Visibility is written only for the links of bars.
    if (ofBar) PutBool(v, "Visible", link->Visible());
    if (withUsage) {
      Put(v, "UseCount", link->UseCount());
      Put(v, "RecentIndex", WrittenRecentIndex(links, link));
    }
    keys.push_back(std::move(key));
  }
}

// Each shown bar records the place its window has now. A docked bar records its row, whether it is
// alone there and its position when its own window moves, not when its dock arranges it anew (another
// bar joins, leaves or squeezes the row, a row above goes): the store takes the rows as they show.
void RecordShownPlaces(TBarManager& manager) {
  // Both save methods call this before LayoutKeys, so BarValues reads the places just recorded.
  for (int n = 0; n < manager.Bars().Count(); ++n)
    if (TBarControl* window = manager.Bars().Items(n)->Control()) window->SaveBarPosition();
}

// Every key of the layout below the store's key (registry) or prefix (INI), the manager's own
// values first.
std::vector<TWrittenKey> LayoutKeys(const TBarManager& manager, bool registry) {
  // In the settings store, keys are subkeys ("Bar0\ItemLink3") and the manager's values sit in the
  // root key itself; in INI files they are dotted sections, with the manager's values in "Main".
  const std::string separator = registry ? "\\" : ".";
  std::vector<TWrittenKey> keys;
  keys.push_back({registry ? "" : "Main", ManagerValues(manager)});
  for (int n = 0; n < manager.Bars().Count(); ++n) {
    const TBar& bar = *manager.Bars().Items(n);
    TWrittenKey barKey{BarKeyName(n), BarValues(bar)};
    std::vector<TWrittenKey> linkKeys;
    LinkKeys(manager, bar.ItemLinks(), true, registry, barKey.Path, separator, barKey.Values, linkKeys);
    keys.push_back(std::move(barKey));
    // Each owner's key is followed by the keys of its links.
    for (auto& key : linkKeys) keys.push_back(std::move(key));
  }
  for (TCustomBarSubItem* subItem : NamedSubItems(manager)) {
    TWrittenKey subKey{SubItemKeyName(subItem->Name()), {}};
    std::vector<TWrittenKey> linkKeys;
    LinkKeys(manager, subItem->ItemLinks(), false, registry, subKey.Path, separator, subKey.Values, linkKeys);
    keys.push_back(std::move(subKey));
    for (auto& key : linkKeys) keys.push_back(std::move(key));
  }
  return keys;
}

void WriteRegistryValues(TRegistry& registry, const TWrittenValues& values) {
  for (const TWrittenValue& value : values) {
    switch (value.Type) {
      case TWrittenValue::Integer:
        registry.WriteInteger(value.Name, value.IntegerValue);
        break;
      // Booleans are written as 0 or 1, which TRegistryReader::Boolean reads back through Integer.
      case TWrittenValue::Boolean:
        registry.WriteInteger(value.Name, value.IntegerValue);
        break;
      case TWrittenValue::String:
        registry.WriteString(value.Name, value.Text);
        break;
      case TWrittenValue::Bytes:
        // The bytes are written raw, at the text's own length.
        registry.WriteBinaryData(value.Name, value.Text.data(), static_cast<int>(value.Text.size()));
        break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarLayoutStore

std::string TBarLayoutStore::NormalizeKey(const std::string& key) {
  // Example: "Software\App\Bars\" becomes "\Software\App\Bars". An empty result means there is
  // nothing to save or read.
  if (key.empty()) return std::string();
  std::string result = key;
  if (result.front() != '\\') result.insert(result.begin(), '\\');
  // Only one trailing backslash is removed.
  if (result.size() > 1 && result.back() == '\\') result.pop_back();
  // The root would take every setting of the program with it.
  if (result == "\\" || result.find_first_not_of('\\') == std::string::npos) return std::string();
  return result;
}

// Example: owner "MainForm" and manager "Bars1" give "MainForm.Bars1.", so sections read
// "MainForm.Bars1.Bar0". Without an owner the prefix starts with a dot.
std::string TBarLayoutStore::IniPrefix(const TBarManager& manager) {
  const std::string owner = manager.Owner() ? manager.Owner()->Name() : std::string();
  return owner + "." + manager.Name() + ".";
}

void TBarLayoutStore::SaveToRegistry(TBarManager& manager, const std::string& key) {
  const std::string root = NormalizeKey(key);
  if (root.empty()) return;
  TRegistry registry;
  // Opening with create makes sure the root exists; if it cannot be created, nothing is written.
  if (!registry.OpenKey(root, true)) return;
  registry.CloseKey();
  RecordShownPlaces(manager);
  const std::vector<TWrittenKey> keys = LayoutKeys(manager, true);
  // The new layout is written first; what the previous one left beside it is removed afterwards.
  std::set<std::string> written;
  // Paths and value names are folded, because registry names ignore case.
  std::map<std::string, std::set<std::string>> writtenValues;
  for (const TWrittenKey& k : keys) {
    const std::string path = k.Path.empty() ? root : root + "\\" + k.Path;
    // A key that fails to open is not recorded as written, so the pruning below deletes it if it
    // exists.
    if (!registry.OpenKey(path, true)) continue;
    WriteRegistryValues(registry, k.Values);
    registry.CloseKey();
    written.insert(AnsiFoldCase(k.Path));
    auto& names = writtenValues[AnsiFoldCase(k.Path)];
    for (const TWrittenValue& v : k.Values) names.insert(AnsiFoldCase(v.Name));
  }
  // Two levels below the key: stale bars, sub-items and links, and stale values of written keys.
  std::function<void(const std::string&, int)> prune = [&](const std::string& relative, int depth) {
    // The root's own values are never pruned. Unwritten subkeys at any visited level are deleted.
    // Written bar and sub-item keys, and their written link keys, lose the values that this save
    // did not write; keys below link keys are not visited further.
    const std::string path = relative.empty() ? root : root + "\\" + relative;
    // The subkey names are copied and the key closed before recursing, because the registry object
    // holds one open key at a time.
    if (!registry.OpenKey(path, false)) return;
    if (!relative.empty()) {
      TStringList valueNames;
      registry.GetValueNames(valueNames);
      const auto& keep = writtenValues[AnsiFoldCase(relative)];
      for (int i = 0; i < valueNames.Count(); ++i)
        if (!keep.count(AnsiFoldCase(valueNames.Strings(i)))) registry.DeleteValue(valueNames.Strings(i));
    }
    TStringList subKeys;
    registry.GetKeyNames(subKeys);
    registry.CloseKey();
    for (int i = 0; i < subKeys.Count(); ++i) {
      const std::string child = relative.empty() ? subKeys.Strings(i) : relative + "\\" + subKeys.Strings(i);
      if (!written.count(AnsiFoldCase(child)))
        registry.DeleteKey(root + "\\" + child);
      else if (depth < 2)
        prune(child, depth + 1);
    }
  };
  prune("", 0);
}

// The layout is only read here, and the manager is left unchanged. A wrong-typed value throws.
bool TBarLayoutStore::ReadRegistry(const TBarManager& manager, const std::string& key,
                                   TStoredLayout& layout) {
  const std::string root = NormalizeKey(key);
  if (root.empty()) return false;
  TRegistry registry;
  TRegistryReader reader(registry);
  if (!registry.KeyExists(root) || !reader.Open(root)) return false;
  const bool usage = StyleAllowsUsage(manager);
  if (usage) {
    layout.MenusShowRecentItemsFirst = reader.Boolean("MenusShowRecentItemsFirst");
    layout.ShowFullMenusAfterDelay = reader.Boolean("ShowFullMenusAfterDelay");
  }
  layout.LargeIcons = reader.Boolean("LargeIcons");
  if (const auto animations = reader.Integer("MenuAnimations");
      animations && *animations >= maNone && *animations <= maSlide)
    layout.MenuAnimations = static_cast<TBarMenuAnimations>(*animations);
  layout.ShowHint = reader.Boolean("ShowHint");
  layout.ShowShortCutInHint = reader.Boolean("ShowShortCutInHint");
  // Without a stored BarCount, no bars are read and BarCount stays empty, so Apply leaves the bars
  // alone.
  if (const auto count = reader.Integer("BarCount")) {
    layout.BarCount = std::clamp(*count, 0, kMaxBars);
    for (int n : reader.Numbered("Bar", *layout.BarCount)) {
      TStoredBar bar;
      bar.Number = n;
      const std::string barKey = root + "\\" + BarKeyName(n);
      // Whether usage is read depends on the bar now at that index; a number beyond the existing
      // bars counts as using recent items.
      const TBar* existing = n < manager.Bars().Count() ? manager.Bars().Items(n) : nullptr;
      const bool barUsage = usage && (!existing || existing->ItemLinks().UseRecentItems());
      // The links are read first, because that read leaves a link key open; the bar key is
      // reopened below.
      ReadRegistryLinks(registry, barKey, manager, true, barUsage, bar.Links);
      // A bar key that cannot be reopened drops the bar, even though its links were read.
      if (!reader.Open(barKey)) continue;
      ReadRegistryBar(reader, bar);
      layout.Bars.push_back(std::move(bar));
    }
  }
  for (TCustomBarSubItem* subItem : NamedSubItems(manager)) {
    const std::string subKey = root + "\\" + SubItemKeyName(subItem->Name());
    // Sub-items without a stored key keep their links.
    if (!registry.KeyExists(subKey)) continue;
    TStoredLinks links;
    ReadRegistryLinks(registry, subKey, manager, false, usage && subItem->ItemLinks().UseRecentItems(),
                      links);
    layout.SubItems[subItem->Name()] = std::move(links);
  }
  return true;
}

// The manager's previous lock state is restored on both the normal and the exception path.
void TBarLayoutStore::Apply(TBarManager& manager, const TStoredLayout& layout) {
  const bool lock = manager.LockUpdate();
  manager.SetLockUpdate(true);
  try {
    if (StyleAllowsUsage(manager)) {
      if (layout.MenusShowRecentItemsFirst)
        manager.SetMenusShowRecentItemsFirst(*layout.MenusShowRecentItemsFirst);
      if (layout.ShowFullMenusAfterDelay) manager.SetShowFullMenusAfterDelay(*layout.ShowFullMenusAfterDelay);
    }
    if (layout.LargeIcons) manager.SetLargeIcons(*layout.LargeIcons);
    if (layout.MenuAnimations) manager.SetMenuAnimations(*layout.MenuAnimations);
    if (layout.ShowHint) manager.SetShowHint(*layout.ShowHint);
    if (layout.ShowShortCutInHint) manager.SetShowShortCutInHint(*layout.ShowShortCutInHint);
    // With a stored BarCount, every bar except the main menu is hidden first; bars missing from
    // the layout stay hidden, and listed bars get their stored visibility in ApplyBar.
    if (layout.BarCount) {
      for (int i = 0; i < manager.Bars().Count(); ++i) {
        TBar* bar = manager.Bars().Items(i);
        if (!bar->IsMainMenu()) bar->SetVisible(false);
      }
      for (const TStoredBar& stored : layout.Bars) {
        const int n = stored.Number;
        // A number that one more bar does not reach is skipped.
        if (manager.Bars().Count() < n) continue;
        // The numbers arrive in ascending order, so with 3 bars, numbers 3 and 4 each add a bar in
        // turn, while a lone 5 is skipped.
        if (manager.Bars().Count() == n) manager.Bars().Add();
        TBar* bar = manager.Bars().Items(n);
        const bool barLock = bar->LockUpdate();
        bar->SetLockUpdate(true);
        try {
          ApplyLinks(manager, bar->ItemLinks(), stored.Links, true,
                     StyleAllowsUsage(manager) && bar->ItemLinks().UseRecentItems());
          ApplyBar(manager, *bar, stored);
        } catch (...) {
          bar->SetLockUpdate(barLock);
          throw;
        }
        bar->SetLockUpdate(barLock);
      }
    }
    // Names that match no item, or an item that is not a sub-item, are ignored.
    for (const auto& [name, links] : layout.SubItems)
      if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(manager.GetItemByName(name)))
        ApplyLinks(manager, subItem->ItemLinks(), links, false,
                   StyleAllowsUsage(manager) && subItem->ItemLinks().UseRecentItems());
  } catch (...) {
    manager.SetLockUpdate(lock);
    throw;
  }
  manager.SetLockUpdate(lock);
}

void TBarLayoutStore::LoadFromRegistry(TBarManager& manager, const std::string& key) {
  // The whole layout is read before any of it is applied, so a read that throws leaves the bars
  // untouched.
  TStoredLayout layout;
  try {
    if (!ReadRegistry(manager, key, layout)) return;
  } catch (const Exception&) {
    // A store that is not the framework's own keeps the bars as they are.
    return;
  }
  Apply(manager, layout);
}

// Each section is erased before it is written, which drops stale values. Afterwards, sections with
// this manager's prefix that were not written are erased.
void TBarLayoutStore::SaveToIniFile(TBarManager& manager, const std::string& fileName) {
  if (fileName.empty()) return;
  const std::string prefix = IniPrefix(manager);
  RecordShownPlaces(manager);
  const std::vector<TWrittenKey> keys = LayoutKeys(manager, false);
  TIniFile ini(fileName);
  std::set<std::string> written;
  for (const TWrittenKey& key : keys) {
    const std::string section = prefix + key.Path;
    ini.EraseSection(section);
    for (const TWrittenValue& value : key.Values) {
      // No bytes value reaches an INI file, because LinkKeys writes the defines as an integer and
      // writes no glyph there; everything except text goes out as an integer.
      if (value.Type == TWrittenValue::String)
        ini.WriteString(section, value.Name, value.Text);
      else
        ini.WriteInteger(section, value.Name, value.IntegerValue);
    }
    written.insert(AnsiFoldCase(section));
  }
  TStringList sections;
  ini.ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) {
    const std::string& section = sections.Strings(i);
    // The prefix is compared with case, the written names without it.
    if (section.compare(0, prefix.size(), prefix) == 0 && !written.count(AnsiFoldCase(section)))
      ini.EraseSection(section);
  }
  ini.UpdateFile();
}

// The result is true for any non-empty file name; missing values simply leave the layout's fields
// empty.
bool TBarLayoutStore::ReadIniFile(const TBarManager& manager, const std::string& fileName,
                                  TStoredLayout& layout) {
  if (fileName.empty()) return false;
  const TIniFile ini(fileName);
  const std::string prefix = IniPrefix(manager);
  const std::string main = prefix + "Main";
  const bool usage = StyleAllowsUsage(manager);
  if (usage) {
    layout.MenusShowRecentItemsFirst = IniOptionalBool(ini, main, "MenusShowRecentItemsFirst");
    layout.ShowFullMenusAfterDelay = IniOptionalBool(ini, main, "ShowFullMenusAfterDelay");
  }
  layout.LargeIcons = IniOptionalBool(ini, main, "LargeIcons");
  if (const auto animations = IniOptionalInteger(ini, main, "MenuAnimations");
      animations && *animations >= maNone && *animations <= maSlide)
    layout.MenuAnimations = static_cast<TBarMenuAnimations>(*animations);
  layout.ShowHint = IniOptionalBool(ini, main, "ShowHint");
  layout.ShowShortCutInHint = IniOptionalBool(ini, main, "ShowShortCutInHint");
  TStringList sections;
  ini.ReadSections(sections);
  // A default of -1 marks a missing BarCount, in which case no bars are read.
  const int count = IniInteger(ini, main, "BarCount", -1);
  if (count >= 0) {
    layout.BarCount = std::min(count, kMaxBars);
    for (int n : IniNumbered(sections, prefix + "Bar", *layout.BarCount)) {
      const std::string section = prefix + BarKeyName(n);
      // A bar section without a readable Row, or with a Row at or below -1000, is skipped.
      if (IniInteger(ini, section, "Row", -1000) <= -1000) continue;
      TStoredBar bar;
      bar.Number = n;
      const TBar* existing = n < manager.Bars().Count() ? manager.Bars().Items(n) : nullptr;
      const bool barUsage = usage && (!existing || existing->ItemLinks().UseRecentItems());
      ReadIniLinks(ini, sections, section, IniInteger(ini, section, "ItemLinkCount", 0), true, barUsage,
                   bar.Links);
      bar.Caption = IniOptionalString(ini, section, "Caption");
      // A missing name reads as an empty string, which ApplyBar maps to no dock control.
      bar.DockedDockControl = ini.ReadString(section, "DockedDockControl", "");
      if (const auto style = IniOptionalInteger(ini, section, "DockedDockingStyle");
          style && ValidDockingStyle(*style))
        bar.DockedDockingStyle = static_cast<TBarDockingStyle>(*style);
      bar.DockedLeft = IniOptionalInteger(ini, section, "DockedLeft");
      bar.DockedTop = IniOptionalInteger(ini, section, "DockedTop");
      bar.OneOnRow = IniOptionalBool(ini, section, "OneOnRow");
      bar.Row = IniOptionalInteger(ini, section, "Row");
      bar.FloatLeft = IniOptionalInteger(ini, section, "FloatLeft");
      bar.FloatTop = IniOptionalInteger(ini, section, "FloatTop");
      bar.FloatClientWidth = IniOptionalInteger(ini, section, "FloatClientWidth");
      bar.FloatClientHeight = IniOptionalInteger(ini, section, "FloatClientHeight");
      bar.DockControl = ini.ReadString(section, "DockControl", "");
      if (const auto style = IniOptionalInteger(ini, section, "DockingStyle");
          style && ValidDockingStyle(*style))
        bar.DockingStyle = static_cast<TBarDockingStyle>(*style);
      // A missing Visible reads as false and is still applied.
      bar.Visible = ini.ReadBool(section, "Visible", false);
      layout.Bars.push_back(std::move(bar));
    }
  }
  for (TCustomBarSubItem* subItem : NamedSubItems(manager)) {
    const std::string section = prefix + SubItemKeyName(subItem->Name());
    // A missing ItemLinkCount (-1) marks a sub-item that has no stored section, and its links are
    // left as they are.
    const int linkCount = IniInteger(ini, section, "ItemLinkCount", -1);
    if (linkCount < 0) continue;
    TStoredLinks links;
    ReadIniLinks(ini, sections, section, linkCount, false, usage && subItem->ItemLinks().UseRecentItems(),
                 links);
    layout.SubItems[subItem->Name()] = std::move(links);
  }
  return true;
}

// As with the settings store, a read that throws leaves the bars as they are.
void TBarLayoutStore::LoadFromIniFile(TBarManager& manager, const std::string& fileName) {
  TStoredLayout layout;
  try {
    if (!ReadIniFile(manager, fileName, layout)) return;
  } catch (const Exception&) {
    return;
  }
  Apply(manager, layout);
}
