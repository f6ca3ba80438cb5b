// In-place sub-items and their control.
#include "bars/BarInPlaceSubItem.h"

#include <algorithm>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "bars/CustomBarControl.h"
#include "platform/Restore.h"
#include "platform/WinApi.h"

// ---------------------------------------------------------------------------------------------
// TBarInPlaceSubItem

TBarInPlaceSubItem::TBarInPlaceSubItem(TComponent* owner) : TBarContainerItem(owner) {}

void TBarInPlaceSubItem::AddListedItemLinks(TBarItemLinks& links, int index, TBarItemLink* containerLink,
                                            bool callGetData) {
  // The own links open as a sub-menu from a toolbar; a menu shows them only while expanded.
  if (&links != &ItemLinks() && !FExpanded) return;
  TBarContainerItem::AddListedItemLinks(links, index, containerLink, callGetData);
}

void TBarInPlaceSubItem::DeleteListedItemLinks(TBarItemLinks& links, int index) {
  // The links were put in while expanded: they go when a menu closes while expanded, or when the
  // item collapses (the menus lay out again then).
  if (&links != &ItemLinks() && FExpanded == FRebuilding) return;
  // Tracing the check: a collapse rebuild (expanded false, rebuilding true) deletes; an expand
  // rebuild (both true) skips because the links are not in yet; a menu closing while expanded
  // (true, false) deletes; a collapsed item outside a rebuild (both false) skips.
  TBarContainerItem::DeleteListedItemLinks(links, index);
}

void TBarInPlaceSubItem::AdjustBeginGroup(bool value) {
  // Nothing happens unless the item keeps the group start of the following link.
  if (!FKeepBeginGroupWhileExpanded) return;
  for (int i = 0; i < LinkCount(); ++i) {
    TBarItemLink* link = GetLink(i);
    TBarItemLinks* links = link->Collection();
    // Links on a bar are skipped; only menu lists carry the expanded links after the item's own
    // link.
    if (!links || dynamic_cast<TBar*>(links->Owner())) continue;
    int follow = link->Index() + 1;
    while (follow < links->Count() && links->Items(follow)->GeneratedBy() == link) ++follow;
    if (follow < links->Count()) links->Items(follow)->SetBeginGroup(value);
  }
}

void TBarInPlaceSubItem::SetExpanded(bool value) {
  if (value == FExpanded) return;
  // Collapse handlers see every link while the expanded links are still in the menus, and the
  // following link's group start is taken away first.
  if (!value) {
    for (int i = 0; i < LinkCount(); ++i)
      if (OnBeforeCollapse) OnBeforeCollapse(this, GetLink(i));
    AdjustBeginGroup(false);
  }
  // The new state is set before the rebuild, because AddListedItemLinks and DeleteListedItemLinks
  // decide by FExpanded.
  FExpanded = value;
  if (!IsLoading()) {
    // Every menu that shows a link of the item lays out once.
    std::vector<TBarSubMenuControl*> menus;
    // Each distinct menu is collected once, so a menu that shows two links of the item lays out
    // only once.
    for (int i = 0; i < LinkCount(); ++i) {
      TBarItemLinks* links = GetLink(i)->Collection();
      auto* menu = links ? dynamic_cast<TBarSubMenuControl*>(links->BarControl()) : nullptr;
      if (menu && std::find(menus.begin(), menus.end(), menu) == menus.end()) menus.push_back(menu);
    }
    // FRebuilding lets DeleteListedItemLinks take the links out during a collapse; the scope guard
    // clears it also when a rebuild throws.
    FRebuilding = true;
    const TScopeExit rebuildingEnds([this]() noexcept { FRebuilding = false; });
    for (TBarSubMenuControl* menu : menus)
      if (IsLiveBarControl(menu)) menu->Rebuild();
  }
  // Expand handlers run only after the menus hold the new links, and then the following link
  // begins a group.
  if (value) {
    for (int i = 0; i < LinkCount(); ++i)
      if (OnAfterExpand) OnAfterExpand(this, GetLink(i));
    AdjustBeginGroup(true);
  }
}

// ---------------------------------------------------------------------------------------------
// TBarInPlaceSubItemControl

bool TBarInPlaceSubItemControl::InSubMenu() const {
  return dynamic_cast<const TBarSubMenuControl*>(FParent) != nullptr;
}

void TBarInPlaceSubItemControl::Activate(bool immediate) {
  // In a menu the control behaves as a plain item and opens no sub-menu; on a toolbar it behaves
  // as a container.
  if (InSubMenu())
    TBarItemControl::Activate(immediate);
  else
    TBarContainerItemControl::Activate(immediate);
}

void TBarInPlaceSubItemControl::Deactivate(bool immediate) {
  if (InSubMenu())
    TBarItemControl::Deactivate(immediate);
  else
    TBarContainerItemControl::Deactivate(immediate);
}

void TBarInPlaceSubItemControl::BeforeClick(bool byMouse) {
  auto* item = dynamic_cast<TBarInPlaceSubItem*>(Item());
  if (!InSubMenu() || !item) {
    TBarContainerItemControl::BeforeClick(byMouse);
    return;
  }
  // The selection state, parent and link are read before the toggle, because the rebuild it causes
  // destroys this control.
  const bool selected = IsDrawnSelected();
  TCustomBarControl* parent = FParent;
  TBarItemLink* link = FItemLink;
  item->DoClick();
  // The menu lays out again: this control goes, and the link's new control takes the selection.
  item->SetExpanded(!item->Expanded());
  // The selection moves to the link's new control only when this one was selected and the menu
  // still exists.
  if (selected && IsLiveBarControl(parent) && link->Control()) parent->SetSelected(link->Control());
}

bool TBarInPlaceSubItemControl::WantsKey(int key) const {
  if (!InSubMenu()) return TBarContainerItemControl::WantsKey(key);
  const auto* item = dynamic_cast<const TBarInPlaceSubItem*>(Item());
  if (!item) return false;
  // Left collapses an expanded item and Right expands a collapsed one; any other key, or the same
  // arrow in the other state, is left to the menu.
  return (key == VK_LEFT && item->Expanded()) || (key == VK_RIGHT && !item->Expanded());
}

void TBarInPlaceSubItemControl::KeyDown(int key) {
  if (!InSubMenu()) {
    TBarContainerItemControl::KeyDown(key);
    return;
  }
  // The click goes through BeforeClick, which toggles Expanded.
  if (key == VK_LEFT || key == VK_RIGHT) Click(false);
}

bool TBarInPlaceSubItemControl::OpensOnHover() const {
  // Inside a menu, hovering opens nothing; the row expands only by click or arrow key.
  return !InSubMenu();
}

bool TBarInPlaceSubItemControl::IsDroppedDown() const {
  return !InSubMenu() && TBarContainerItemControl::IsDroppedDown();
}

bool TBarInPlaceSubItemControl::DropDownShowing() const {
  return !InSubMenu() && TBarContainerItemControl::DropDownShowing();
}

std::string TBarInPlaceSubItemControl::GetCaption() const {
  // No parentheses: the row is the item's own, not a stand-in for generated links.
  return TBarSubItemControl::GetCaption();
}

int TBarInPlaceSubItemControl::GetHeight() const {
  // In a menu the row is one pixel taller, for the background line Draw leaves under the header.
  return TBarContainerItemControl::GetHeight() + (InSubMenu() ? 1 : 0);
}

int TBarInPlaceSubItemControl::GetWidth() const {
  if (!InSubMenu()) return TBarContainerItemControl::GetWidth();
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&FParent->GetFont());
  // The width is the caption width in the menu's font plus 5 for the left inset plus one
  // ItemTextHeight of room for the arrow; the 1x1 bitmap only supplies a canvas to measure with.
  return scratch.Canvas().TextWidth(StripAccelMarks(GetCaption())) + 5 + FParent->ItemTextHeight();
}

void TBarInPlaceSubItemControl::Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) {
  if (kind != dkMenu || !InSubMenu()) {
    TBarSubItemControl::Draw(canvas, rect, kind);
    return;
  }
  if (rect.IsEmpty()) return;
  const auto* item = dynamic_cast<const TBarInPlaceSubItem*>(Item());
  const bool selected = IsDrawnSelected();
  const bool enabled = GetEnabled();
  // The extra bottom pixel row is filled with the menu background, separating the header from the
  // links below it.
  BarFillRect(canvas, TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, FParent->GetBkColor());
  TRect header{rect.Left, rect.Top, rect.Right, rect.Bottom - 1};
  if (IsFlat()) {
    if (selected)
      BarFrameHighlightRect(canvas, header);
    else
      BarFrameRect(canvas, header, clBtnShadow);
    // In the flat style the header fill shrinks by one pixel on every side to stay inside the
    // frame.
    header = TRect{header.Left + 1, header.Top + 1, header.Right - 1, header.Bottom - 1};
  }
  BarFillRect(canvas, header, selected ? FParent->GetSelColor() : clBtnShadow);
  const TFontData saved = canvas.Font().Data();
  canvas.Font().Assign(&FParent->GetFont());
  // The flat style's light selection takes dark text; the others' dark fills take light text.
  const bool lightFill = selected && IsFlat();
  canvas.Font().SetColor(!enabled    ? clGrayText
                         : lightFill ? clBtnText
                         : selected  ? clHighlightText
                                     : clBtnHighlight);
  canvas.SetBkMode(bkTransparent);
  const std::string caption = StripAccelMarks(GetCaption());
  canvas.TextOut(header.Left + 5, (header.Top + header.Bottom - canvas.TextHeight("0")) / 2, caption);
  canvas.SetBkMode(bkOpaque);
  canvas.Font().SetData(saved);
  // A disabled item, or a control whose item is not an in-place sub-item, draws no arrow.
  if (!enabled || !item) return;
  const int itemHeight = FParent->ItemTextHeight();
  // The arrow size comes from ItemStep, at least 1; a collapsed arrow's rect starts that many
  // pixels further right.
  const int size = std::max(FParent->ItemStep(), 1);
  if (item->Expanded())
    DrawArrow(canvas, TRect{header.Right - itemHeight, header.Top, header.Right, header.Bottom}, true, true,
              true, selected && !lightFill, size);
  else
    DrawArrow(canvas, TRect{header.Right - itemHeight + size, header.Top, header.Right, header.Bottom}, false,
              true, true, selected && !lightFill, size);
}
