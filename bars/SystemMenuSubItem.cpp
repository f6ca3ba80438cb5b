// The item of a maximised MDI child's window menu on the frame's menu bar.
#include "bars/SystemMenuSubItem.h"

#include <algorithm>
#include <string>

#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "bars/CustomBarControl.h"
#include "platform/KeyCodes.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// The menu's text in the program's language.
std::string TranslatedText(const std::string& text) {
  // The untranslated text is the default, and a set hook may overwrite the copy.
  std::string translated = text;
  if (const TBarStringHook& hook = BarStringHook()) hook(text, translated);
  return translated;
}

// Rebuilds the target's links from a window menu. A separator adds no item but makes the next item
// begin a group. Submenus recurse while depth is below 8, so at depth 8 an entry with a submenu
// becomes a plain button. Other entries become buttons that send their command id to the child as
// a system command.
void FillFromMenu(TCustomBarSubItem* target, HMENU menu, HWND child, int depth) {
  TBarManager* manager = target->BarManager();
  TBarItemLinks& links = target->ItemLinks();
  // Clearing first makes a rebuild replace the earlier links instead of appending to them.
  links.Clear();
  const int count = GetMenuItemCount(menu);
  bool beginGroup = false;
  for (int i = 0; i < count; ++i) {
    TMenuItemInfo info;
    // An unreadable entry is skipped, and a pending group start carries over to the next item.
    if (!GetMenuItemInfo(menu, i, info)) continue;
    if (info.fType & MFT_SEPARATOR) {
      beginGroup = true;
      continue;
    }
    // Text after a tab is the shortcut. "Close\tCtrl+F4" gives the caption "Close" and the
    // shortcut text "Ctrl+F4". With no tab, substr(0, npos) keeps the whole text.
    const std::size_t tab = info.Text.find('\t');
    const std::string caption = TranslatedText(info.Text.substr(0, tab));
    TBarItem* item;
    if (info.hSubMenu && depth < 8) {
      auto* sub = new TBarSubItem(nullptr);
      sub->SetBarManager(manager);
      // Items have no owner and are added as temporary items, which FreeUnusedTempItems clears
      // before the next build.
      AddTempItem(sub);
      FillFromMenu(sub, info.hSubMenu, child, depth + 1);
      item = sub;
    } else {
      auto* button = new TBarButton(nullptr);
      button->SetBarManager(manager);
      AddTempItem(button);
      if (tab != std::string::npos) button->SetShortCut(TextToShortCut(info.Text.substr(tab + 1)));
      if (info.fState & MFS_CHECKED) {
        button->SetButtonStyle(bsChecked);
        button->SetDown(true);
      }
      const UINT command = info.wID;
      // The handle and command are captured by value, and the child may be gone by the time of the
      // click.
      button->SetOnClick([child, command](TObject*) {
        if (IsWindow(child)) SendMessage(child, WM_SYSCOMMAND, command, 0);
      });
      item = button;
    }
    item->SetCaption(caption);
    item->SetEnabled((info.fState & MFS_GRAYED) == 0);
    links.AddItem(item, beginGroup);
    beginGroup = false;
  }
}

}  // namespace

TSystemMenuSubItem::TSystemMenuSubItem(TComponent* owner) : TCustomBarSubItem(owner) {}

void TSystemMenuSubItem::BuildFromWindowMenu() {
  // Passing false fetches the window's current menu without resetting it.
  const HMENU menu = IsWindow(FChildWindow) ? GetSystemMenu(FChildWindow, false) : 0;
  if (!menu) {
    ItemLinks().Clear();
    return;
  }
  FillFromMenu(this, menu, FChildWindow, 0);
}

TSystemMenuSubItemControl::TSystemMenuSubItemControl(TBarItemLink* link) : TBarSubItemControl(link) {}

// The item is sized as a small icon.
int TSystemMenuSubItemControl::GetHeight() const {
  return GetSystemMetrics(SM_CYSMICON);
}

int TSystemMenuSubItemControl::GetWidth() const {
  return GetSystemMetrics(SM_CXSMICON);
}

void TSystemMenuSubItemControl::Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind /*kind*/) {
  if (rect.IsEmpty()) return;
  // Selected by the keys or the mouse, or open, it stands out as the menu bar's other entries do.
  const bool open = SubMenuControl() != nullptr && !IsFlat();
  DrawGlyphByState(canvas, rect, false, open, IsDrawnSelected() && !open, true);
  DrawWindowIcon(canvas, rect);
}

TBarSubMenuControl* TSystemMenuSubItemControl::CreateSubMenuControl() {
  // Temporary items from the last build are freed, then the links are rebuilt from the current
  // menu before the base class makes the menu control.
  FreeUnusedTempItems();
  if (auto* item = dynamic_cast<TSystemMenuSubItem*>(Item())) item->BuildFromWindowMenu();
  return TBarSubItemControl::CreateSubMenuControl();
}

void TSystemMenuSubItemControl::DblClick() {
  auto* item = dynamic_cast<TSystemMenuSubItem*>(Item());
  if (!item) return;
  const HWND child = item->ChildWindow();
  if (FParent) FParent->HideAll();
  if (!IsWindow(child)) return;
  // GetMenuDefaultItem gives -1 when there is no default item, and then nothing is posted.
  const UINT command = GetMenuDefaultItem(GetSystemMenu(child, false));
  // Posted: the command may close the child, which takes this item and its control away.
  if (command != static_cast<UINT>(-1)) PostMessage(child, WM_SYSCOMMAND, command, 0);
}

void InitSystemMenuItems() {
  RegisterBarItemClass<TSystemMenuSubItem, TSystemMenuSubItemControl>("TSystemMenuSubItem", false);
}
