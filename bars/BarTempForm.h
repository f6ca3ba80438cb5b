// The designed layout of a bar manager: a snapshot of its bars, links and sub-menus taken when its
// form has been built and before a stored layout is loaded, and the temporary form with a copy of the
// manager made from it, which resetting a toolbar or the usage data reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bars/Bars.h"
#include "platform/Forms.h"

// One link as designed; its item is named.
struct TBarDesignLink {
  std::string ItemName;
  bool BeginGroup = false;
  bool Visible = true;
  bool MostRecentlyUsed = true;
  TBarUserDefines UserDefine = 0;
  std::string UserCaption;
  std::shared_ptr<const TBitmap> UserGlyph;
  TBarPaintStyle UserPaintStyle = psStandard;
  int UserWidth = 0;
  std::int32_t Data = 0;
};

// One item as designed: its name, category and, for a sub-item, its links.
struct TBarDesignItem {
  std::string Name;
  int Category = 0;
  bool SubItem = false;
  std::vector<TBarDesignLink> Links;
};

// One bar as designed: what a bar copies from another, its name and its links. Dock controls other
// than the edge ones belong to the form, not to the manager, and are not kept.
struct TBarDesignBar {
  std::string Name;
  std::string Caption;
  bool AllowClose = true;
  bool AllowCustomizing = true;
  bool AllowQuickCustomizing = true;
  bool AllowReset = true;
  TBarBorderStyle BorderStyle = bbsSingle;
  TBarDockingStyle DockedDockingStyle = dsTop;
  int DockedLeft = 0;
  int DockedTop = 0;
  TBarDockingStyle DockingStyle = dsNone;
  int FloatLeft = 0;
  int FloatTop = 0;
  int FloatClientWidth = 0;
  int FloatClientHeight = 0;
  bool Hidden = false;
  bool IsMainMenu = false;
  bool MultiLine = false;
  TBarDockingStyles NotDocking;
  bool OneOnRow = false;
  bool RotateWhenVertical = true;
  int Row = 0;
  bool ShowMark = true;
  bool SizeGrip = true;
  TFontData Font;
  bool UseOwnFont = false;
  bool UseRecentItems = true;
  bool UseRestSpace = false;
  bool Visible = false;
  bool WholeRow = false;
  std::vector<TBarDesignLink> Links;
};

struct TBarDesign {
  std::string ManagerName;
  std::vector<std::string> Categories;
  std::vector<TBarDesignItem> Items;
  std::vector<TBarDesignBar> Bars;

  // Records the manager as it is now (named items only; links to unnamed items are left out).
  static std::unique_ptr<TBarDesign> Take(TBarManager& manager);
};

// The form that holds a copy of a manager as designed. It stays in its loading phase for its whole
// life, so that its bars never make windows; it is freed by whoever made it.
class TBarTempForm : public TForm {
 public:
  explicit TBarTempForm(TComponent* owner) : TForm(owner) {}
  // The copy of the manager (named as the original), or nullptr.
  TBarManager* BarManager() const;
};

// A copy of the manager as designed, or nullptr when the manager has no designed layout (it was not
// built with its form). While the copy is made no stored layout is loaded.
std::unique_ptr<TBarTempForm> MakeDesignCopy(TBarManager& manager);
