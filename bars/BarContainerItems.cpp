// Container items in bars and menus, the toolbars list and the recent-files list.
#include "bars/BarContainerItems.h"

#include <algorithm>
#include <vector>

#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Theme.h"

// ---------------------------------------------------------------------------------------------
// Container items

TContainerItemSubMenuControl::TContainerItemSubMenuControl(TBarManager* manager,
                                                           TCustomBarContainerItem* item)
    : TBarSubMenuControl(manager), FItem(item) {}

// The destructor also runs CloseUpLinks, so the generated links are removed even when the menu is
// freed without closing up; a second call finds FItem null and does nothing.
TContainerItemSubMenuControl::~TContainerItemSubMenuControl() {
  CloseUpLinks();
}

void TContainerItemSubMenuControl::CloseUpLinks() {
  if (!FItem) return;
  // FItem is cleared before the work, which makes a repeated call a no-op.
  TCustomBarContainerItem* item = FItem;
  FItem = nullptr;
  // An item being destroyed keeps its links; otherwise the links added from index 0 when the menu
  // opened are deleted again.
  if (!item->IsDestroying()) {
    item->DeleteListedItemLinks(item->ItemLinks(), 0);
    item->SetGenerated(true);
  }
}

TBarSubMenuControl* TBarContainerItemControl::CreateSubMenuControl() {
  auto* item = dynamic_cast<TCustomBarContainerItem*>(Item());
  TBarManager* manager = BarManager();
  // No menu opens without an item or manager, or while the manager customizes.
  if (!item || !manager || manager->IsCustomizing()) return nullptr;
  auto* menu = new TContainerItemSubMenuControl(manager, item);
  // The links are bound to the new menu before AddListedItemLinks fills them from index 0, the
  // same start CloseUpLinks deletes from.
  item->ItemLinks().SetBarControl(menu);
  menu->SetItemLinks(&item->ItemLinks());
  item->AddListedItemLinks(item->ItemLinks(), 0, nullptr, true);
  return menu;
}

std::string TBarContainerItemControl::GetCaption() const {
  const std::string caption = TBarSubItemControl::GetCaption();
  // Outside toolbars the caption gets parentheses: "Files" becomes "(Files)".
  return InToolbar() ? caption : "(" + caption + ")";
}

bool TBarContainerItemControl::IsDroppedDown() const {
  // True unless a manager exists and is customizing.
  return !(BarManager() && BarManager()->IsCustomizing());
}

void TBarContainerItemControl::Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) {
  // Everything but menu drawing is inherited; in menus the control is a plain menu row.
  if (kind != dkMenu) {
    TBarSubItemControl::Draw(canvas, rect, kind);
    return;
  }
  DrawMenuRow(canvas, rect, false, false, true);
}

// ---------------------------------------------------------------------------------------------
// The toolbars list

TBarSubMenuControl* TBarToolbarsListItemControl::CreateSubMenuControl() {
  auto* item = dynamic_cast<TBarToolbarsListItem*>(Item());
  TBarManager* manager = BarManager();
  if (!item || !manager || manager->IsCustomizing()) return nullptr;
  // The buttons of the last opening go: the list does not grow with each opening.
  item->ItemLinks().Clear();
  FreeUnusedTempItems();
  manager->FillToolbarsPopup(item->ItemLinks());
  // The cast gives null when the links create a control that is no sub-menu.
  return dynamic_cast<TBarSubMenuControl*>(item->ItemLinks().CreateBarControl());
}

// ---------------------------------------------------------------------------------------------
// Recent files

TBarMRUListItem::TBarMRUListItem(TComponent* owner) : TBarListItem(owner) {}

void TBarMRUListItem::SetMaxItemCount(int value) {
  // Negative limits are stored as 0, which Trim treats as no limit; a smaller limit cuts the list
  // at once.
  FMaxItemCount = std::max(value, 0);
  Trim();
}

void TBarMRUListItem::Trim() {
  // With limit 5 and 7 entries the last two, the oldest, are deleted from the end; a limit of 0
  // keeps all.
  if (FMaxItemCount <= 0) return;
  while (Items().Count() > FMaxItemCount) Items().Delete(Items().Count() - 1);
}

void TBarMRUListItem::AddItem(const std::string& text, TObject* object) {
  // File names on this system are case-sensitive: only the same name is the same file.
  int index = -1;
  for (int i = 0; i < Items().Count(); ++i)
    if (Items().Strings(i) == text) {
      index = i;
      break;
    }
  // The object is searched only when no entry has the same name and the object is non-null, so a
  // name match always wins.
  if (index < 0 && object)
    for (int i = 0; i < Items().Count(); ++i)
      if (Items().Objects(i) == object) {
        index = i;
        break;
      }
  if (index >= 0) {
    // A known file moves to the top with its stored text and object; the count is unchanged, so no
    // trim.
    Items().Move(index, 0);
    return;
  }
  Items().Insert(0, text);
  // New entries go in first with their object, then Trim drops the oldest past the limit.
  Items().SetObjects(0, object);
  Trim();
}

void TBarMRUListItem::RemoveItem(const std::string& text, TObject* object) {
  // Only the first match goes. A non-empty name matches by name alone; an empty name matches by
  // object, and an empty name with a null object removes nothing.
  for (int i = 0; i < Items().Count(); ++i)
    if ((!text.empty() && Items().Strings(i) == text) ||
        (text.empty() && object && Items().Objects(i) == object)) {
      Items().Delete(i);
      return;
    }
}

void TBarMRUListItem::GetDisplayText(const std::string& source, std::string& text) const {
  text = ShortenPathForMenu(source);
}

void TBarMRUListItem::ExecuteClick() {
  // No click while any control of the item is active.
  for (int i = 0; i < LinkCount(); ++i)
    if (GetLink(i)->Control() && GetLink(i)->Control()->Active()) return;
  // The guard notes if the click's handlers destroy the item, so no member is touched after that.
  TGuardedPtr<TBarMRUListItem> self(this);
  TBarListItem::ExecuteClick();
  if (!self) return;
  TBarManager* manager = BarManager();
  // The entry is removed only when asked, not while customizing, and only for an index still
  // inside the list after the handlers ran; the selection is then cleared.
  if (FRemoveItemOnClick && manager && !manager->IsCustomizing() && ItemIndex() >= 0 &&
      ItemIndex() < Items().Count()) {
    RemoveItem(Items().Strings(ItemIndex()));
    SetItemIndex(-1);
  }
}

namespace {

// The text without its last whole character.
std::string DropLastChar(const std::string& text) {
  // An empty text comes back as it is.
  std::size_t end = text.size();
  if (end == 0) return text;
  // From the last byte it steps back over UTF-8 continuation bytes, those of the form 10xxxxxx, so
  // a character of several bytes is cut whole, never split in the middle.
  --end;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string ShortenPathForMenu(const std::string& path) {
  constexpr int kLimit = 300;
  // Widths are measured on a 1 x 1 scratch bitmap in the theme's menu font; a path that fits comes
  // back unchanged.
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().SetData(ThemeFont(TThemeFont::Menu));
  auto fits = [&](const std::string& text) { return canvas.TextWidth(text) <= kLimit; };
  if (fits(path)) return path;
  // The folders: the first stays, the middle ones give way from the front of the rest.
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits at every "/", keeping empty parts: "/a/b" gives "", "a" and "b", so a leading slash
  // survives in the first part.
  for (std::size_t i = 0; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '/') {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  if (parts.size() >= 3) {
    // drop is the count of middle parts replaced by "...": "home/u/docs/work/f.txt" tries
    // "home/.../docs/work/f.txt", then "home/.../work/f.txt", then "home/.../f.txt"; the first and
    // last parts always stay.
    for (std::size_t drop = 1; drop + 1 < parts.size(); ++drop) {
      std::string candidate = parts[0] + "/...";
      for (std::size_t k = drop + 1; k < parts.size(); ++k) candidate += "/" + parts[k];
      if (fits(candidate)) return candidate;
    }
  }
  // Even ".../name" is too wide: the name loses characters at its end.
  std::string name = parts.size() >= 2 ? parts[0] + "/.../" + parts.back() : path;
  while (!name.empty() && !fits(name + "...")) name = DropLastChar(name);
  // With fewer than two parts the whole path was cut; when nothing fits, the loop empties the text
  // and the result is "..." alone.
  return name + "...";
}
