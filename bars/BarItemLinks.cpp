// Item links and their collections.
#include "bars/BarItemLinks.h"

#include <algorithm>
#include <climits>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarSubMenuControl.h"
#include "bars/CustomBarControl.h"
#include "bars/SystemMenuSubItem.h"
#include "platform/Controls.h"

namespace {

// Items of a copied layout are found by name in the real owner form while a reset to the design runs.
bool gAssignItemsByName = false;
TMenuWindowFactory gCreateMenuWindow;

// FindAccelerator masks this bit off, so Alt plus a letter and the bare letter find the same link.
constexpr unsigned kAlt = scAlt;

// True only for TBarControl windows, which are the windows of bar owners; a null control gives
// false.
bool IsToolbarWindow(const TCustomBarControl* control) {
  return dynamic_cast<const TBarControl*>(control) != nullptr;
}

}  // namespace

// CreateBarControl calls the stored factory with the collection and keeps the returned window as
// FBarControl.
void SetMenuWindowFactory(TMenuWindowFactory factory) {
  gCreateMenuWindow = std::move(factory);
}

// While this is true, TBarItemLink::Assign swaps the source link's item for the manager's item of
// the same name, which is null when no item has that name.
void SetAssignItemsByName(bool value) {
  gAssignItemsByName = value;
}

// ---------------------------------------------------------------------------------------------
// TBarItemLink

TBarItemLink::TBarItemLink(TBarItemLinks* collection)
    : FCollection(collection), FUserGlyph(std::make_unique<TBitmap>()) {
  // A new link starts with the manager's RecentUseStep as its use count; without a manager the
  // count keeps its default.
  if (TBarManager* manager = GetBarManager()) FUseCount = manager->RecentUseStep();
}

// The delete handler runs first, while the link is still whole, and is skipped while the manager
// itself is being destroyed. The control is destroyed next, and then the link leaves its item's
// list of links.
TBarItemLink::~TBarItemLink() {
  TBarManager* manager = GetBarManager();
  if (manager && !manager->IsDestroying() && manager->OnItemLinkDelete)
    manager->OnItemLinkDelete(manager, this);
  DestroyControl();
  if (FItem) FItem->RemoveLink(this);
  FItem = nullptr;
}

// Linear search of the owner's FItems; a detached link reports -1.
int TBarItemLink::Index() const {
  return FCollection ? FCollection->IndexOfLink(this) : -1;
}

// The target is clamped to the last valid slot, so with 4 links SetIndex(9) moves the link to 3.
// The link is taken out and put back, so the links in between shift by one. Update(nullptr) then
// rebuilds the derived lists.
void TBarItemLink::SetIndex(int value) {
  if (!FCollection) return;
  auto& items = FCollection->FItems;
  const int current = Index();
  value = std::clamp(value, 0, static_cast<int>(items.size()) - 1);
  if (current < 0 || value == current) return;
  auto moved = std::move(items[static_cast<std::size_t>(current)]);
  items.erase(items.begin() + current);
  items.insert(items.begin() + value, std::move(moved));
  FCollection->Update(nullptr);
}

TBarManager* TBarItemLink::GetBarManager() const {
  return FCollection ? FCollection->BarManager() : nullptr;
}

TCustomBarControl* TBarItemLink::GetBarControl() const {
  return FCollection ? FCollection->BarControl() : nullptr;
}

// The effective separator. The link's own flag counts except on the first shown link. Otherwise a
// link hidden between this link and the previous shown one can pass its separator on. Example:
// with all-list A, B (begin group, not shown) and C, and shown list A, C, C's positions 0 and 2
// enclose B, so C reports true.
bool TBarItemLink::BeginGroup() const {
  const int shown = ShownIndex();
  if (FBeginGroup && shown != 0) return true;
  if (shown < 1 || !FCollection) return false;
  const TBarItemLink* previous = FCollection->CanVisibleItems(shown - 1);
  const int from = previous->AllIndex();
  const int to = AllIndex();
  for (int k = from + 1; k < to; ++k)
    if (FCollection->AllItems(k)->BeginGroup()) return true;
  return false;
}

// Stores the raw flag only; BeginGroup() computes the effective value.
void TBarItemLink::SetBeginGroup(bool value) {
  if (value == FBeginGroup) return;
  FBeginGroup = value;
  if (FControl) FControl->BeginGroupChanged();
  Changed();
}

// The old control is destroyed before the item changes, because the control was made for the old
// item's type.
void TBarItemLink::SetItem(TBarItem* value) {
  if (value == FItem) return;
  DestroyControl();
  if (FItem) FItem->RemoveLink(this);
  FItem = value;
  if (value) {
    // When the owner is a sub-item that cannot contain the new item, the link ends with no item
    // and EBarError is thrown.
    auto* subItem = FCollection ? dynamic_cast<TCustomBarSubItem*>(FCollection->Owner()) : nullptr;
    if (subItem && !subItem->CanContain(value)) {
      FItem = nullptr;
      throw EBarError(LoadBarString(sBarRecursiveSubItems));
    }
    value->AddLink(this);
  }
  // Membership of the all, visible and shown lists depends on the item, so they are rebuilt.
  if (FCollection) FCollection->RebuildVisibleLists();
  const auto* ownerComponent = FCollection ? dynamic_cast<const TComponent*>(FCollection->Owner()) : nullptr;
  // While the owning component is loading, the recent state is not applied here; AfterLoad applies
  // it for each link that has an item.
  if (value && !(ownerComponent && (ownerComponent->ComponentState() & csLoading))) ApplyMostRecentState();
  Changed();
}

// The flag moves the link through ApplyMostRecentState: to the front of the recent order when set,
// to the end when cleared. The window is then rebuilt because the shown set may change.
void TBarItemLink::SetMostRecentlyUsed(bool value) {
  if (value == FMostRecentlyUsed) return;
  FMostRecentlyUsed = value;
  ApplyMostRecentState();
  if (TCustomBarControl* control = GetBarControl()) control->Rebuild();
  Changed();
}

// It returns early only when the value is the same and already flagged, so setting the item's own
// caption still marks udCaption and freezes it against later item changes.
void TBarItemLink::SetUserCaption(const std::string& value) {
  if (value == FUserCaption && (FUserDefine & udCaption)) return;
  FUserCaption = value;
  FUserDefine |= udCaption;
  if (FControl) FControl->CaptionChanged();
  Changed();
}

// Each flag being cleared resets its stored value; for example, dropping udWidth sets FUserWidth
// to 0. Setting the flag again therefore starts from defaults.
void TBarItemLink::SetUserDefine(TBarUserDefines value) {
  value &= udAll;
  if (value == FUserDefine) return;
  const TBarUserDefines removed = FUserDefine & ~value;
  FUserDefine = value;
  if (removed & udCaption) FUserCaption.clear();
  if (removed & udGlyph) FUserGlyph->SetSize(0, 0);
  if (removed & udPaintStyle) FUserPaintStyle = psStandard;
  if (removed & udWidth) FUserWidth = 0;
  if (FControl) FControl->ParentRebuild();
  Changed();
}

// A null glyph empties the bitmap but still sets udGlyph, so GetGlyph returns the empty bitmap
// rather than the item's glyph.
void TBarItemLink::SetUserGlyph(const TBitmap* value) {
  if (value)
    FUserGlyph->Assign(value);
  else
    FUserGlyph->SetSize(0, 0);
  FUserDefine |= udGlyph;
  if (FControl) FControl->GlyphChanged();
  Changed();
}

// Unlike SetUserGlyph, this copies the value only: it sets no flag, tells no control and does not
// call Changed.
void TBarItemLink::SetUserGlyphStored(const TBitmap* value) {
  if (value)
    FUserGlyph->Assign(value);
  else
    FUserGlyph->SetSize(0, 0);
}

// Uses the same clamp as SetUserWidth but sets no flag and sends no notification.
void TBarItemLink::SetUserWidthStored(int value) {
  ClampUserWidth(value);
  FUserWidth = value;
}

void TBarItemLink::SetUserPaintStyle(TBarPaintStyle value) {
  if (value == FUserPaintStyle && (FUserDefine & udPaintStyle)) return;
  FUserPaintStyle = value;
  FUserDefine |= udPaintStyle;
  if (FControl) FControl->PaintStyleChanged();
  Changed();
}

// The clamp comes before the comparison, so two inputs that clamp to the same width count as
// equal.
void TBarItemLink::SetUserWidth(int value) {
  ClampUserWidth(value);
  if (value == FUserWidth && (FUserDefine & udWidth)) return;
  FUserWidth = value;
  FUserDefine |= udWidth;
  if (FControl) FControl->ParentRebuild();
  Changed();
}

void TBarItemLink::SetVisible(bool value) {
  TBarManager* manager = GetBarManager();
  // While the manager is loading or the collection is assigning, only PendingVisible is recorded.
  // AfterLoad(true) and TBarItemLinks::Assign later pass it to SetVisible.
  if ((manager && manager->IsLoading()) || (FCollection && FCollection->Assigning())) {
    PendingVisible = value;
    return;
  }
  if (value == FVisible) return;
  // FVisible is set before CountUse, which returns early for invisible links.
  FVisible = value;
  PendingVisible = value;
  if (FCollection && !FCollection->InDesign()) FCollection->RebuildVisibleLists();
  // Showing a link moves it to the front of the recent order without counting a use and creates
  // its control. Hiding it sends it to the end and destroys the control.
  if (value) {
    CountUse(false);
    CreateControl();
  } else {
    MoveToRecentEnd();
    DestroyControl();
  }
  if (TCustomBarControl* control = GetBarControl()) control->Rebuild();
  Changed();
}

// Each getter prefers the user value when its flag is set or when there is no item.
std::string TBarItemLink::GetCaption() const {
  if ((FUserDefine & udCaption) || !FItem) return FUserCaption;
  return FItem->Caption();
}

const TBitmap* TBarItemLink::GetGlyph() const {
  if ((FUserDefine & udGlyph) || !FItem) return FUserGlyph.get();
  return &FItem->Glyph();
}

TBarPaintStyle TBarItemLink::GetPaintStyle() const {
  if ((FUserDefine & udPaintStyle) || !FItem) return FUserPaintStyle;
  // Only TBarButton items carry a paint style; other items report psStandard.
  if (const auto* button = dynamic_cast<const TBarButton*>(FItem)) return button->PaintStyle();
  return psStandard;
}

// Unlike the other getters, the width falls back to 0 rather than to the user value when there is
// no item and no flag.
int TBarItemLink::GetWidth() const {
  if (FUserDefine & udWidth) return FUserWidth;
  if (const auto* edit = dynamic_cast<const TBarEdit*>(FItem)) return edit->Width();
  return 0;
}

namespace {

// Linear search; it returns -1 when the link is absent.
int PositionIn(const std::vector<TBarItemLink*>& list, const TBarItemLink* link) {
  const auto found = std::find(list.begin(), list.end(), link);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

int TBarItemLink::AllIndex() const {
  return FCollection ? PositionIn(FCollection->FAllList, this) : -1;
}

int TBarItemLink::VisibleIndex() const {
  return FCollection ? PositionIn(FCollection->FVisibleList, this) : -1;
}

int TBarItemLink::ShownIndex() const {
  return FCollection ? PositionIn(FCollection->FShownList, this) : -1;
}

int TBarItemLink::RecentIndex() const {
  // A detached link reports its saved index instead of a search.
  return FCollection ? PositionIn(FCollection->FRecentOrder, this) : FSavedRecentIndex;
}

// Does nothing without a window or item, or when a control already exists. A window item on a
// main-menu bar or a rotated toolbar gets a plain button control; otherwise the factory matching
// the item's type is used, and a null factory leaves the link without a control.
void TBarItemLink::CreateControl() {
  TCustomBarControl* window = GetBarControl();
  if (!window || !FItem || FControl) return;
  TBarItemControlFactory factory;
  const bool windowItem = dynamic_cast<TBarWindowItem*>(FItem) != nullptr;
  const auto* toolbar = dynamic_cast<TBarControl*>(window);
  if (windowItem && toolbar && toolbar->Bar() && (toolbar->Bar()->IsMainMenu() || toolbar->IsRotated()))
    factory = [](TBarItemLink* link) -> TBarItemControl* { return new TBarButtonControl(link); };
  else
    factory = BarItemControlFactory(FItem);
  if (factory) FControl = factory(this);
}

void TBarItemLink::DestroyControl() {
  if (!FControl) return;
  TBarItemControl* control = FControl;
  // FControl is already null while the control is deleted, so calls back into the link during
  // deletion find no control.
  FControl = nullptr;
  delete control;
}

void TBarItemLink::CountUse(bool increment) {
  // Only visible links whose item is actually visible count a use.
  if (!FItem || !FItem->ActuallyVisible() || !FVisible || !FCollection) return;
  // Taken before the move, because moving to the front can bring the link into the shown list.
  const bool wasShown = ShownIndex() >= 0;
  MoveInRecentOrder(0);
  // Capped at INT_MAX / 2, so repeated use cannot overflow the count.
  if (increment && FUseCount < INT_MAX / 2) ++FUseCount;
  if (VisibleIndex() < 0) return;
  TCustomBarControl* window = GetBarControl();
  TBarManager* manager = GetBarManager();
  // A docked toolbar in a non-standard style gets a posted rebuild when the link was not shown
  // before and may be now.
  if (auto* toolbar = dynamic_cast<TBarControl*>(window);
      toolbar && toolbar->DockingStyle() != dsNone && manager && manager->Style() != bmsStandard && !wasShown)
    toolbar->PostRebuild();
  // The use passes on to the source link of the link that opened this window, so using an item in
  // a submenu also counts for its parent entries, level by level.
  if (window)
    if (TBarItemLink* opener = window->OpenerLink()) opener->SourceLink()->CountUse(increment);
}

void TBarItemLink::MoveToRecentEnd() {
  if (!FCollection) return;
  // A toolbar that was showing this link gets a posted rebuild, since moving the link to the end
  // can drop it from the shown list.
  const bool wasShown = ShownIndex() >= 0;
  MoveInRecentOrder(static_cast<int>(FCollection->FRecentOrder.size()) - 1);
  TBarManager* manager = GetBarManager();
  if (auto* toolbar = dynamic_cast<TBarControl*>(GetBarControl());
      toolbar && wasShown && manager && manager->Style() != bmsStandard)
    toolbar->PostRebuild();
}

void TBarItemLink::MoveInRecentOrder(int position) {
  // Without a collection, the position is only saved and is read back by RecentIndex.
  if (!FCollection) {
    FSavedRecentIndex = position;
    return;
  }
  auto& order = FCollection->FRecentOrder;
  const auto found = std::find(order.begin(), order.end(), this);
  if (found == order.end()) return;
  order.erase(found);
  // The clamp uses the size after the erase; in an order of 5, position 9 becomes 4, the last
  // slot.
  position = std::clamp(position, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + position, this);
  FCollection->RebuildVisibleLists();
}

void TBarItemLink::SaveRecentIndex() {
  FSavedRecentIndex = RecentIndex();
}

void TBarItemLink::RestoreRecentIndex() {
  // A negative saved index means there is nothing to restore.
  if (FSavedRecentIndex >= 0) MoveInRecentOrder(FSavedRecentIndex);
}

void TBarItemLink::CopyUsage(const TBarItemLink* source) {
  if (!source) return;
  FUseCount = source->FUseCount;
  MoveInRecentOrder(source->RecentIndex());
}

bool TBarItemLink::ContainsItem(const TBarItem* item) const {
  if (!FItem) return false;
  if (FItem == item) return true;
  if (const auto* subItem = dynamic_cast<const TCustomBarSubItem*>(FItem))
    return subItem->ItemLinks().ContainsItemDeep(item);
  return false;
}

void TBarItemLink::UpdateAction() {
  if (FItem && FItem->ActionLink()) FItem->ActionLink()->Update();
}

bool TBarItemLink::MatchesAccelerator(int key, unsigned shift) const {
  // Negative keys never match.
  return key >= 0 && IsAcceleratorKey(static_cast<unsigned>(key), shift, GetCaption());
}

void TBarItemLink::ApplyMostRecentState() {
  // A link that is not most recently used gets use count 0 and goes to the end of the recent
  // order, below any threshold. Otherwise its count becomes the manager's RecentUseStep and it
  // moves to the front.
  if (!FMostRecentlyUsed) {
    FUseCount = 0;
    MoveToRecentEnd();
  } else {
    if (TBarManager* manager = GetBarManager()) FUseCount = manager->RecentUseStep();
    CountUse(false);
  }
}

void TBarItemLink::Assign(const TPersistent* source) {
  const auto* link = dynamic_cast<const TBarItemLink*>(source);
  if (!link) {
    TPersistent::Assign(source);
    return;
  }
  FData = link->FData;
  FUserCaption = link->FUserCaption;
  FUserGlyph->Assign(link->FUserGlyph.get());
  FUserPaintStyle = link->FUserPaintStyle;
  FUserWidth = link->FUserWidth;
  TBarItem* item = link->FItem;
  // A name lookup can yield null, which leaves the link without an item.
  if (gAssignItemsByName && item && GetBarManager()) item = GetBarManager()->GetItemByName(item->Name());
  SetItem(item);
  // Copied after SetItem. BeginGroup is taken from the source's effective value, not its raw flag.
  // During a collection Assign, SetVisible only records PendingVisible.
  FUserDefine = link->FUserDefine;
  SetBeginGroup(link->BeginGroup());
  SetVisible(link->FVisible);
}

// Update is silent inside BeginUpdate or EndUpdate. The change handler is skipped while loading.
void TBarItemLink::Changed() {
  if (!FCollection) return;
  TBarManager* manager = GetBarManager();
  FCollection->Update(this);
  if (manager && !manager->IsLoading() && manager->OnItemLinkChange) manager->OnItemLinkChange(manager, this);
}

// ---------------------------------------------------------------------------------------------
// TBarItemLinks

TBarItemLinks::TBarItemLinks(TBarManager* manager, TObject* owner) : FBarManager(manager), FOwner(owner) {}

TBarItemLinks::~TBarItemLinks() {
  // Set first, so Update returns at once for the rest of the teardown.
  FDestroying = true;
  // An open menu of these links closes first.
  if (FBarControl && !dynamic_cast<TBar*>(FOwner) && IsLiveBarControl(FBarControl)) {
    TCustomBarControl* window = FBarControl;
    FBarControl = nullptr;
    window->DestroyControls();
    window->SetItemLinks(nullptr);
    if (auto* menu = dynamic_cast<TBarSubMenuControl*>(window))
      menu->DestroyAndFree();
    else
      window->HideAll();
  }
  // Raised and never lowered, so the deletions below trigger no updates.
  ++FUpdateCount;
  while (!FItems.empty()) {
    std::unique_ptr<TBarItemLink> link = std::move(FItems.back());
    FItems.pop_back();
    // Each link leaves the recent order before its destructor runs.
    FRecentOrder.erase(std::remove(FRecentOrder.begin(), FRecentOrder.end(), link.get()), FRecentOrder.end());
    link.reset();
  }
}

TBarItemLink* TBarItemLinks::Items(int index) const {
  // Throws EListError for any index outside 0..Count()-1.
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)].get();
}

TBarItemLink* TBarItemLinks::Add() {
  return Insert(Count());
}

TBarItemLink* TBarItemLinks::Insert(int index) {
  // Clamped, so Insert(-3) inserts at 0. The new link always joins the end of the recent order,
  // whatever its position.
  index = std::clamp(index, 0, Count());
  auto link = std::make_unique<TBarItemLink>(this);
  TBarItemLink* result = link.get();
  FItems.insert(FItems.begin() + index, std::move(link));
  FRecentOrder.push_back(result);
  if (FBarManager && !FBarManager->IsLoading() && FBarManager->OnItemLinkAdd)
    FBarManager->OnItemLinkAdd(FBarManager, result);
  Update(nullptr);
  return result;
}

void TBarItemLinks::Delete(int index) {
  // Items validates the index, so a bad index throws before anything changes.
  TBarItemLink* link = Items(index);
  std::unique_ptr<TBarItemLink> owned = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  FRecentOrder.erase(std::remove(FRecentOrder.begin(), FRecentOrder.end(), link), FRecentOrder.end());
  owned.reset();
  Update(nullptr);
}

std::unique_ptr<TBarItemLink> TBarItemLinks::Extract(int index) {
  TBarItemLink* link = Items(index);
  // The control is destroyed, but the link keeps its FCollection pointer while detached.
  link->DestroyControl();
  std::unique_ptr<TBarItemLink> owned = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  FRecentOrder.erase(std::remove(FRecentOrder.begin(), FRecentOrder.end(), link), FRecentOrder.end());
  Update(nullptr);
  return owned;
}

void TBarItemLinks::Reinsert(int index, std::unique_ptr<TBarItemLink> link) {
  index = std::clamp(index, 0, Count());
  TBarItemLink* raw = link.get();
  FItems.insert(FItems.begin() + index, std::move(link));
  // Like Insert, this appends to the end of the recent order; no control is created here.
  FRecentOrder.push_back(raw);
  Update(nullptr);
}

void TBarItemLinks::Clear() {
  // The deletions run inside an update, so only the final EndUpdate rebuilds.
  BeginUpdate();
  while (!FItems.empty()) Delete(Count() - 1);
  EndUpdate();
}

int TBarItemLinks::IndexOfLink(const TBarItemLink* link) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == link) return static_cast<int>(i);
  return -1;
}

TBarItemLink* TBarItemLinks::AddItem(TBarItem* item, bool beginGroup) {
  TBarItemLink* link = Add();
  link->SetItem(item);
  link->SetBeginGroup(beginGroup);
  return link;
}

bool TBarItemLinks::InDesign() const {
  return FBarManager && FBarManager->IsDesigning();
}

bool TBarItemLinks::UsesRecentItems() const {
  // The standard style never uses recent items. Otherwise the links walk up through popup parent
  // windows until a bar or popup-menu owner, or a window without a popup parent, decides. After 64
  // levels, the collection's own flag applies.
  if (!FBarManager || FBarManager->Style() == bmsStandard) return false;
  const TBarItemLinks* links = this;
  for (int depth = 0; links && depth < 64; ++depth) {
    if (dynamic_cast<const TBar*>(links->FOwner) || dynamic_cast<const TBarPopupMenu*>(links->FOwner))
      return links->FUseRecentItems;
    const TCustomBarControl* window = links->FBarControl;
    const TCustomBarControl* parent = window ? window->ParentBarControl() : nullptr;
    if (!parent || !parent->IsPopup()) return links->FUseRecentItems;
    links = parent->ItemLinks();
  }
  return FUseRecentItems;
}

// Returns how many links of the recent order are shown, or -1 when all are shown or recent items
// are off.
int TBarItemLinks::RecentThresholdIndex() const {
  if (!UsesRecentItems()) return -1;
  int minCount = INT_MAX;
  int maxCount = 0;
  for (const TBarItemLink* link : FVisibleList) {
    minCount = std::min(minCount, link->UseCount());
    maxCount = std::max(maxCount, link->UseCount());
  }
  const int percents = FBarManager ? FBarManager->MostRecentItemsPercents() : 95;
  const long long spread = static_cast<long long>(maxCount) - minCount;
  const long long threshold =
      FVisibleList.empty() ? 0 : minCount + (spread * (100 - percents) + (spread >= 0 ? 50 : -50)) / 100;
  const int visibleCount = VisibleItemCount();
  int result = 0;
  // Scans back from the last recent position that can be shown and stops at the first link of this
  // collection that meets the threshold.
  for (int p = std::min(visibleCount, RecentCount()) - 1; p >= 0; --p) {
    const TBarItemLink* link = FRecentOrder[static_cast<std::size_t>(p)];
    if (link->UseCount() >= threshold && link->Collection() == this) {
      result = p + 1;
      break;
    }
  }
  return result == visibleCount ? -1 : result;
}

void TBarItemLinks::RefreshVisible(int count) {
  FPrevShownCount = FShownCount;
  // The previous count is kept for RestoreVisible; -1 means every visible link is shown.
  FShownCount = UsesRecentItems() ? count : -1;
  RebuildVisibleLists();
}

void TBarItemLinks::RestoreVisible() {
  FShownCount = FPrevShownCount;
  RebuildVisibleLists();
}

// The three lists are nested. All: links whose item is actually visible. Visible: those that are
// also visible. Shown: with count -1, the same as visible; with a positive count, the first that
// many visible links in recent order, then sorted back into visible order; with 0, empty. Design
// mode puts every link with an item in all three.
void TBarItemLinks::RebuildVisibleLists() {
  FAllList.clear();
  FVisibleList.clear();
  FShownList.clear();
  const bool design = InDesign();
  for (const auto& owned : FItems) {
    TBarItemLink* link = owned.get();
    if (!link->Item()) continue;
    if (!design && !link->Item()->ActuallyVisible()) continue;
    FAllList.push_back(link);
    if (design || link->Visible()) {
      FVisibleList.push_back(link);
      if (design || FShownCount == -1) FShownList.push_back(link);
    }
  }
  if (!design && FShownCount > 0) {
    for (TBarItemLink* link : FRecentOrder) {
      if (static_cast<int>(FShownList.size()) >= FShownCount) break;
      if (PositionIn(FVisibleList, link) >= 0) FShownList.push_back(link);
    }
    std::sort(FShownList.begin(), FShownList.end(), [this](const TBarItemLink* a, const TBarItemLink* b) {
      return PositionIn(FVisibleList, a) < PositionIn(FVisibleList, b);
    });
  }
}

void TBarItemLinks::ClearItemRects() {
  // Each item rectangle is reset to an empty TRect.
  for (const auto& link : FItems) link->SetItemRect(TRect{});
}

void TBarItemLinks::AfterLoad(bool applyVisible) {
  // Three passes: recent state, then optional pending visibility, then stored recent positions.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->Item()) Items(i)->ApplyMostRecentState();
  if (applyVisible)
    for (int i = Count() - 1; i >= 0; --i) Items(i)->SetVisible(Items(i)->PendingVisible);
  // Positions are placed in ascending order, so a link stored at 1 lands after the one stored at
  // 0. Each placed link also gets its pending use count back.
  for (int k = 0; k < Count(); ++k)
    for (int i = 0; i < Count(); ++i) {
      TBarItemLink* link = Items(i);
      if (link->PendingRecentIndex != k) continue;
      link->SetUseCount(link->PendingUseCount);
      link->MoveInRecentOrder(k);
      link->PendingRecentIndex = -1;
    }
  // Stored positions beyond the collection are dropped.
  for (const auto& link : FItems) link->PendingRecentIndex = -1;
}

void TBarItemLinks::CopyMostRecentFlags(const TBarItemLinks& source) {
  // Flags are copied by position for the common prefix only.
  const int count = std::min(Count(), source.Count());
  for (int i = 0; i < count; ++i) Items(i)->FMostRecentlyUsed = source.Items(i)->MostRecentlyUsed();
  AfterLoad(false);
  // Visible links are gathered ahead of the first invisible one, keeping their order. Example:
  // V1,H,V2,H2,V3 becomes V1,V2,V3,H,H2.
  int first = -1;
  for (int p = 0; p < RecentCount(); ++p)
    if (PositionIn(FVisibleList, FRecentOrder[static_cast<std::size_t>(p)]) < 0) {
      first = p;
      break;
    }
  if (first < 0) return;
  int next = first;
  for (int p = first + 1; p < RecentCount(); ++p) {
    TBarItemLink* link = FRecentOrder[static_cast<std::size_t>(p)];
    if (PositionIn(FVisibleList, link) < 0) continue;
    FRecentOrder.erase(FRecentOrder.begin() + p);
    FRecentOrder.insert(FRecentOrder.begin() + next, link);
    ++next;
  }
  RebuildVisibleLists();
}

void TBarItemLinks::UpdateActions() {
  // Loops over a copy, so a rebuild of the lists during an action update does not disturb the
  // loop.
  for (TBarItemLink* link : std::vector<TBarItemLink*>(FAllList)) link->UpdateAction();
}

int TBarItemLinks::FittingShownCount() const {
  const int shown = CanVisibleItemCount();
  // For bars, only leading shown links whose rectangle is non-empty and lies inside the client
  // area count; the count stops at the first that fails.
  if (!dynamic_cast<const TBar*>(FOwner) || !FBarControl) return shown;
  const TRect client = FBarControl->ClientRect();
  int count = 0;
  for (const TBarItemLink* link : FShownList) {
    const TRect& r = link->ItemRect();
    if (r.IsEmpty() || r.Left < client.Left || r.Top < client.Top || r.Right > client.Right ||
        r.Bottom > client.Bottom)
      break;
    ++count;
  }
  return count;
}

bool TBarItemLinks::CanSelect(const TBarItemLink* link) const {
  // A link without a control is never selectable.
  return link && link->Control() && link->Control()->CanSelect();
}

TBarItemLink* TBarItemLinks::FirstSelectable() const {
  const int n = FittingShownCount();
  for (int i = 0; i < n; ++i)
    if (CanSelect(FShownList[static_cast<std::size_t>(i)])) return FShownList[static_cast<std::size_t>(i)];
  return nullptr;
}

TBarItemLink* TBarItemLinks::LastSelectable() const {
  for (int i = FittingShownCount() - 1; i >= 0; --i)
    if (CanSelect(FShownList[static_cast<std::size_t>(i)])) return FShownList[static_cast<std::size_t>(i)];
  return nullptr;
}

TBarItemLink* TBarItemLinks::NextSelectable(const TBarItemLink* link) const {
  if (!link) return FirstSelectable();
  const int n = FittingShownCount();
  if (n == 0) return nullptr;
  // A link outside the fitting part gives -1 or a large index; either way the search starts at 0.
  const int start = PositionIn(FShownList, link);
  // One pass at most, also when the link lies outside the fitting links or nothing can be selected.
  int i = start;
  for (int step = 0; step < n; ++step) {
    // Wraps to 0. Example: with n = 3 and start 1, it probes 2 and 0, then returns null on
    // reaching 1.
    i = (i < 0 || i + 1 >= n) ? 0 : i + 1;
    if (i == start) return nullptr;
    if (CanSelect(FShownList[static_cast<std::size_t>(i)])) return FShownList[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

TBarItemLink* TBarItemLinks::PrevSelectable(const TBarItemLink* link) const {
  if (!link) return LastSelectable();
  const int n = FittingShownCount();
  if (n == 0) return nullptr;
  const int start = PositionIn(FShownList, link);
  // A start outside the fitting part begins at n, so the first probe is n - 1.
  int i = start < 0 || start >= n ? n : start;
  for (int step = 0; step < n; ++step) {
    i = i <= 0 ? n - 1 : i - 1;
    if (i == start) return nullptr;
    if (CanSelect(FShownList[static_cast<std::size_t>(i)])) return FShownList[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

TBarItemLink* TBarItemLinks::FindAccelerator(int key, unsigned shift, const TBarItemLink* start) const {
  shift &= ~kAlt;
  auto matches = [&](const TBarItemLink* link) {
    return link->Item() && link->Item()->CaptionUsable(link) && link->MatchesAccelerator(key, shift);
  };
  // The walk starts after Start and comes round to Start itself last: the letter of the selected
  // link finds that link when no other has the letter.
  if (IsToolbarWindow(FBarControl)) {
    const TBarItemLink* link = start;
    const int n = FittingShownCount();
    for (int step = 0; step < n; ++step) {
      link = NextSelectable(link);
      if (!link || link == start) break;
      if (matches(link)) return const_cast<TBarItemLink*>(link);
    }
    return start && CanSelect(start) && matches(start) ? const_cast<TBarItemLink*>(start) : nullptr;
  }
  // Menus scan the visible list cyclically. Example: with n = 4 and start at 2, the order is 3, 0,
  // 1, 2. With no start, the index is -1 and the order is 0..3.
  const int n = VisibleItemCount();
  if (n == 0) return nullptr;
  const int startIndex = start ? PositionIn(FVisibleList, start) : -1;
  for (int step = 1; step <= n; ++step) {
    TBarItemLink* link = FVisibleList[static_cast<std::size_t>((startIndex + step) % n)];
    if (matches(link)) return link;
  }
  return nullptr;
}

TCustomBarControl* TBarItemLinks::CreateBarControl() {
  // A bar owner always gets a TBarControl bound to this collection. Other owners use the factory
  // or get null, and the result is kept in FBarControl.
  if (auto* bar = dynamic_cast<TBar*>(FOwner)) {
    auto* control = new TBarControl(FBarManager, bar);
    FBarControl = control;
    control->SetItemLinks(this);
    return control;
  }
  // Menu windows of sub-items and popup menus are made by the sub-menu window's unit.
  if (gCreateMenuWindow) {
    FBarControl = gCreateMenuWindow(this);
    return FBarControl;
  }
  return nullptr;
}

bool TBarItemLinks::ContainsItemDeep(const TBarItem* item) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const auto& link) { return link->ContainsItem(item); });
}

void TBarItemLinks::Assign(const TPersistent* source) {
  const auto* links = dynamic_cast<const TBarItemLinks*>(source);
  if (!links) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning a collection to itself is a no-op.
  if (links == this) return;
  // The window-menu item of a maximised MDI child stays first: it stands for the window, not for
  // a command of the copied layout.
  TBarItem* systemItem = nullptr;
  if (Count() > 0 && dynamic_cast<TSystemMenuSubItem*>(Items(0)->Item())) systemItem = Items(0)->Item();
  BeginUpdate();
  // FAssigning makes SetVisible only record PendingVisible. Visibility is applied once the flag is
  // cleared, before the single EndUpdate.
  FAssigning = true;
  try {
    Clear();
    for (int i = 0; i < links->Count(); ++i) {
      TBarItemLink* link = Add();
      link->Assign(links->Items(i));
    }
    // The system item goes back to slot 0 unless the copied layout already begins with it.
    if (systemItem && (Count() == 0 || Items(0)->Item() != systemItem)) Insert(0)->SetItem(systemItem);
  } catch (...) {
    // On failure, the flag and update count are restored before the exception is rethrown.
    FAssigning = false;
    EndUpdate();
    throw;
  }
  FAssigning = false;
  for (const auto& link : FItems) link->SetVisible(link->PendingVisible);
  EndUpdate();
}

void TBarItemLinks::EndUpdate() {
  // An unmatched EndUpdate at count 0 is ignored; only the outermost one calls Update.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Update(nullptr);
}

void TBarItemLinks::Update(TBarItemLink* /*link*/) {
  // The link argument is unused. Nothing happens inside an update or during teardown.
  if (FUpdateCount > 0 || FDestroying) return;
  if (FBarManager && !FBarManager->IsDestroying()) FBarManager->DesignerModified();
  RebuildVisibleLists();
  if (OnChange) OnChange(this);
  // An open menu lays itself out again (bars follow their own change handler).
  if (FBarControl && !dynamic_cast<TBar*>(FOwner) && IsLiveBarControl(FBarControl)) FBarControl->Rebuild();
}
