// The bar manager of a form, its categories and its item groups.
#include "bars/BarManager.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarLayoutStore.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarTempForm.h"
#include "bars/CustomBarControl.h"
#include "bars/DockControl.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Restore.h"

// ---------------------------------------------------------------------------------------------
// TBarManagerCategories

TBarManagerCategories::TBarManagerCategories(TBarManager* manager) : FManager(manager) {
  // The default category is added only when the manager is not loading; a manager built while its
  // form is read gets one in Loaded, and only if no category was read.
  if (!manager->IsLoading()) TStringList::Add(LoadBarString(sBarDefaultCategory));
}

TBarManagerCategories::~TBarManagerCategories() {
  // Records are made lazily by RecordOf and freed here or in Delete; slots that never got a record
  // hold null, which delete ignores.
  for (int i = 0; i < Count(); ++i) delete static_cast<TRecordObject*>(Objects(i));
}

// The record is made on the first write, so a category that was never written keeps a null object
// and the getters below fall back to their defaults.
TBarManagerCategories::Record& TBarManagerCategories::RecordOf(int index) {
  auto* object = static_cast<TRecordObject*>(Objects(index));
  if (!object) {
    object = new TRecordObject;
    TStringList::SetObjects(index, object);
  }
  return object->Data;
}

// An index out of range, or a category without a record, reads as ivAlways.
TBarItemVisible TBarManagerCategories::ItemsVisible(int index) const {
  if (index < 0 || index >= Count()) return ivAlways;
  const auto* object = static_cast<const TRecordObject*>(Objects(index));
  return object ? object->Data.ItemsVisible : ivAlways;
}

// This is the value given while loading; Loaded passes it to SetCategoryItemsVisible once the bars
// are read.
TBarItemVisible TBarManagerCategories::LoadedItemsVisible(int index) const {
  if (index < 0 || index >= Count()) return ivAlways;
  const auto* object = static_cast<const TRecordObject*>(Objects(index));
  return object ? object->Data.LoadedItemsVisible : ivAlways;
}

// An index out of range, or a category without a record, counts as visible.
bool TBarManagerCategories::CategoryVisible(int index) const {
  if (index < 0 || index >= Count()) return true;
  const auto* object = static_cast<const TRecordObject*>(Objects(index));
  return object ? object->Data.Visible : true;
}

// Out-of-range indices are ignored; loaded picks which of the two values changes, so a value given
// during loading does not replace the live one before Loaded applies it.
void TBarManagerCategories::StoreItemsVisible(int index, TBarItemVisible value, bool loaded) {
  if (index < 0 || index >= Count()) return;
  if (loaded)
    RecordOf(index).LoadedItemsVisible = value;
  else
    RecordOf(index).ItemsVisible = value;
}

void TBarManagerCategories::StoreCategoryVisible(int index, bool value) {
  if (index < 0 || index >= Count()) return;
  RecordOf(index).Visible = value;
}

void TBarManagerCategories::ShiftItems(int fromCategory, int toCategory, int delta) {
  for (int i = 0; i < FManager->ItemCount(); ++i) {
    TBarItem* item = FManager->GetItem(i);
    if (item->Category() >= fromCategory && item->Category() <= toCategory)
      item->SetCategoryStored(item->Category() + delta);
  }
}

// A bad index throws through IndexError. While Move runs (FMoving), items are neither deleted nor
// shifted here, because Move has already renumbered them.
void TBarManagerCategories::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  if (!FMoving) {
    // The category's items go with it; the later categories move one down.
    for (int i = FManager->ItemCount() - 1; i >= 0; --i) {
      if (i >= FManager->ItemCount()) continue;
      TBarItem* item = FManager->GetItem(i);
      if (item->Category() == index) delete item;
    }
    // Example: with categories 0..3, deleting 1 moves items of 2 and 3 to 1 and 2.
    ShiftItems(index + 1, Count() - 1, -1);
  }
  delete static_cast<TRecordObject*>(Objects(index));
  TStringList::Delete(index);
  // Outside a move the list never stays empty: deleting the last category adds the default one
  // back.
  if (Count() == 0 && !FMoving) TStringList::Add(LoadBarString(sBarDefaultCategory));
}

void TBarManagerCategories::Insert(int index, const std::string& text) {
  // Items at index and after move up one before the name is inserted. Example: inserting at 1
  // turns items of 1 and 2 into 2 and 3.
  if (!FMoving) ShiftItems(index, Count() - 1, +1);
  TStringList::Insert(index, text);
}

void TBarManagerCategories::Exchange(int index1, int index2) {
  if (index1 == index2) return;
  // The else-if keeps an item just moved to index2 from being moved straight back to index1 in the
  // same pass.
  for (int i = 0; i < FManager->ItemCount(); ++i) {
    TBarItem* item = FManager->GetItem(i);
    if (item->Category() == index1)
      item->SetCategoryStored(index2);
    else if (item->Category() == index2)
      item->SetCategoryStored(index1);
  }
  TStringList::Exchange(index1, index2);
}

void TBarManagerCategories::Move(int currentIndex, int newIndex) {
  // Equal or out-of-range indices do nothing.
  if (currentIndex == newIndex || currentIndex < 0 || currentIndex >= Count() || newIndex < 0 ||
      newIndex >= Count())
    return;
  // A category number no real item holds, so the moving items are set aside while the others
  // shift. Example: moving 1 to 3 parks the items of 1, shifts the items of 2..3 down to 1..2,
  // then gives the parked items 3.
  constexpr int kMoving = -1000;
  for (int i = 0; i < FManager->ItemCount(); ++i)
    if (FManager->GetItem(i)->Category() == currentIndex) FManager->GetItem(i)->SetCategoryStored(kMoving);
  if (currentIndex < newIndex)
    ShiftItems(currentIndex + 1, newIndex, -1);
  else
    ShiftItems(newIndex, currentIndex - 1, +1);
  for (int i = 0; i < FManager->ItemCount(); ++i)
    if (FManager->GetItem(i)->Category() == kMoving) FManager->GetItem(i)->SetCategoryStored(newIndex);
  // FMoving covers only the list move and is cleared by the scope guard even if the move throws.
  FMoving = true;
  const TScopeExit movingEnds([this]() noexcept { FMoving = false; });
  TStringList::Move(currentIndex, newIndex);
}

void TBarManagerCategories::Clear() {
  // The last category deleted comes back as "Default".
  while (Count() > 1) Delete(Count() - 1);
  if (Count() == 1) Delete(0);
}

void TBarManagerCategories::Changed() {
  // The list's own change handling runs first, then the manager is told.
  TStringList::Changed();
  FManager->DesignerModified();
}

// ---------------------------------------------------------------------------------------------
// TBarGroup

TBarGroup::TBarGroup(TBarManager* manager)
    : TComponent(manager ? manager->Owner() : nullptr), FManager(manager) {
  // The group is owned by the manager's owner and registered with the manager, so Index and the
  // manager's group list see it.
  if (manager) manager->RegisterGroup(this);
}

TBarGroup::~TBarGroup() {
  // Free notifications are dropped so members no longer report to this group, then it leaves the
  // manager's list.
  for (TComponent* member : FItems) member->RemoveFreeNotification(this);
  FItems.clear();
  if (FManager) FManager->UnregisterGroup(this);
}

// Searches subgroups recursively; Add uses it to refuse cycles.
bool TBarGroup::Contains(const TBarGroup* group) const {
  for (TComponent* member : FItems)
    if (auto* sub = dynamic_cast<TBarGroup*>(member); sub && (sub == group || sub->Contains(group)))
      return true;
  return false;
}

void TBarGroup::Add(TComponent* member) {
  // Null members, members already present and members that are neither an item nor a group are
  // ignored.
  if (!member || IndexOf(member) >= 0) return;
  auto* group = dynamic_cast<TBarGroup*>(member);
  if (!group && !dynamic_cast<TBarItem*>(member)) return;
  // Example: when A contains B, B->Add(A) throws because A->Contains(B) is true; adding a group to
  // itself throws too.
  if (group && (group == this || group->Contains(this))) throw EBarError(LoadBarString(sBarRecursiveGroups));
  FItems.push_back(member);
  // Lets Notification remove the member when it is destroyed.
  member->FreeNotification(this);
}

void TBarGroup::Remove(TComponent* member) {
  const int index = IndexOf(member);
  if (index < 0) return;
  FItems.erase(FItems.begin() + index);
}

void TBarGroup::Move(int currentIndex, int newIndex) {
  // Out-of-range indices do nothing; after the erase the insert puts the member at newIndex as its
  // final position.
  if (currentIndex < 0 || currentIndex >= Count() || newIndex < 0 || newIndex >= Count()) return;
  TComponent* member = FItems[static_cast<std::size_t>(currentIndex)];
  FItems.erase(FItems.begin() + currentIndex);
  FItems.insert(FItems.begin() + newIndex, member);
}

int TBarGroup::IndexOf(const TComponent* member) const {
  const auto found = std::find(FItems.begin(), FItems.end(), member);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

// The group's position in the manager's list, or -1 with no manager or when it is not listed.
int TBarGroup::Index() const {
  if (!FManager) return -1;
  for (int i = 0; i < FManager->GroupCount(); ++i)
    if (FManager->Groups(i) == this) return i;
  return -1;
}

void TBarGroup::SetIndex(int value) {
  // MoveGroup clamps the index, so any value is accepted.
  if (FManager) FManager->MoveGroup(this, value);
}

void TBarGroup::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  // Unless the group is loading, the manager's update lock is held for the loop and then put back
  // to what it was, so a nested call does not release an outer lock.
  const bool loading = (ComponentState() & csLoading) != 0;
  const bool lock = FManager ? FManager->LockUpdate() : false;
  if (FManager && !loading) FManager->SetLockUpdate(true);
  // Items and subgroups take the value recursively; the loop runs over a copy of the member list.
  for (TComponent* member : std::vector<TComponent*>(FItems)) {
    if (auto* item = dynamic_cast<TBarItem*>(member))
      item->SetEnabled(value);
    else if (auto* group = dynamic_cast<TBarGroup*>(member))
      group->SetEnabled(value);
  }
  if (FManager && !loading) FManager->SetLockUpdate(lock);
}

void TBarGroup::SetVisible(TBarItemVisible value) {
  if (value == FVisible) return;
  FVisible = value;
  // Same pattern as SetEnabled: the value is passed to every member item and subgroup under a held
  // update lock.
  const bool loading = (ComponentState() & csLoading) != 0;
  const bool lock = FManager ? FManager->LockUpdate() : false;
  if (FManager && !loading) FManager->SetLockUpdate(true);
  for (TComponent* member : std::vector<TComponent*>(FItems)) {
    if (auto* item = dynamic_cast<TBarItem*>(member))
      item->SetVisible(value);
    else if (auto* group = dynamic_cast<TBarGroup*>(member))
      group->SetVisible(value);
  }
  if (FManager && !loading) FManager->SetLockUpdate(lock);
}

void TBarGroup::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // A destroyed member leaves the group.
  if (operation == opRemove) Remove(component);
}

// ---------------------------------------------------------------------------------------------
// TBarManager

TBarManager::TBarManager(TComponent* owner) : TComponent(owner) {
  // Stays true until the owner checks pass; while it is set the destructor returns at once.
  FNotInitialised = true;
  // With no owner, the application's main form adopts the manager when there is one.
  if (!owner && Application->MainForm()) {
    owner = Application->MainForm();
    owner->InsertComponent(this);
  }
  // The owner must be a form that holds no other manager; either failure throws before anything is
  // registered.
  FOwnerForm = dynamic_cast<TCustomForm*>(owner);
  if (!FOwnerForm) throw EBarError(LoadBarString(sBarManagerOwner));
  if (FindBarManager(owner)) throw EBarError(LoadBarString(sBarOneManagerPerForm));
  FNotInitialised = false;
  bars_internal::RegisterManager(this);
  FDesigning = false;
  FCategories = std::make_unique<TBarManagerCategories>(this);
  FFont = std::make_unique<TFont>();
  FMenuFont = std::make_unique<TFont>();
  FBars = std::make_unique<TBars>(this);
  FPopupMenuLinks = std::make_unique<TBarPopupMenuLinks>(this);
  // The three image-list links share one handler, which passes the changed list to ImagesChanged.
  for (auto* link : {&FImagesLink, &FHotImagesLink, &FLargeImagesLink}) {
    *link = std::make_unique<TChangeLink>();
    (*link)->OnChange = [this](TObject* sender) { ImagesChanged(dynamic_cast<TCustomImageList*>(sender)); };
  }
  FRecentUseStep = 20;
  // Metrics are computed here because SetStyle returns at once when the style asked for is already
  // set.
  CalcSizeMetrics();
  SetStyle(bmsEnhanced);
  SetUseSystemFont(true);
  UpdateFlatColors();
  // A manager made while its form is built is read with the form.
  if (IsLoading()) BeginReadState();
}

TBarManager::~TBarManager() {
  // A manager rejected by the owner checks has nothing to undo.
  if (FNotInitialised) return;
  // Set first so the IsDestroying checks in Customizing and UnregisterDockControl skip work during
  // teardown.
  FDestroying = true;
  Customizing(false);
  // Menu windows (owned components) go while the manager is still whole.
  for (bool found = true; found;) {
    found = false;
    for (int i = ComponentCount() - 1; i >= 0; --i)
      if (auto* window = dynamic_cast<TCustomBarControl*>(Components(i));
          window && !dynamic_cast<TBarControl*>(window)) {
        delete window;
        found = true;
        break;
      }
  }
  // Teardown order: popup links, popup menus, groups, bars, dock controls, items, and categories
  // last.
  FPopupMenuLinks.reset();
  while (!FPopupMenus.empty()) delete FPopupMenus.back();
  while (!FGroups.empty()) delete FGroups.front();
  FBars.reset();
  // Runs over a copy while each dock control is told the manager is going.
  for (TDockControl* dock : std::vector<TDockControl*>(FDockControls)) dock->ManagerDestroyed();
  FDockControls.clear();
  while (!FItems.empty()) {
    // Each item leaves FItems and is detached from the manager before it is deleted.
    TBarItem* item = FItems.back();
    FItems.pop_back();
    item->ForgetBarManager();
    delete item;
  }
  bars_internal::UnregisterManager(this);
  FCategories.reset();
}

bool TBarManager::IsLoading() const {
  // Also true while Loaded applies the loaded items (FLoadingBars), not only while the form is
  // read.
  return (ComponentState() & csLoading) != 0 || FLoadingBars;
}

void TBarManager::DesignerModified() {
  // The framework runs without a form designer: nothing to tell.
}

void TBarManager::SetAutoDockColor(bool value) {
  if (value == FAutoDockColor) return;
  FAutoDockColor = value;
  RepaintDockControls();
}

void TBarManager::SetAutoHideEmptyBars(bool value) {
  if (value == FAutoHideEmptyBars) return;
  FAutoHideEmptyBars = value;
  // Turning auto-hide off clears every bar's hidden-because-empty flag; bars already hidden stay
  // hidden.
  if (!value)
    for (int i = 0; i < FBars->Count(); ++i) FBars->Items(i)->SetHiddenBecauseEmpty(false);
}

void TBarManager::SetScaled(bool value) {
  if (value == FScaled) return;
  FScaled = value;
  // With its own font, a scaled manager takes the system menu font's height.
  if (value && !FUseSystemFont) TakeSystemMenuFont();
  RebuildMenuFont();
}

void TBarManager::SetFont(const TFont& value) {
  FFont->Assign(&value);
  FontChanged();
}

void TBarManager::FontChanged() {
  // FFontChanging stops re-entry; a font set explicitly ends system-font use before the menu font
  // and bars are rebuilt.
  if (FFontChanging) return;
  FFontChanging = true;
  FUseSystemFont = false;
  if (FScaled) TakeSystemMenuFont();
  RebuildMenuFont();
  if (FBars)
    for (int i = 0; i < FBars->Count(); ++i) FBars->Items(i)->ManagerFontChanged();
  FFontChanging = false;
}

void TBarManager::TakeSystemMenuFont() {
  const TFontData menuFont = SystemMenuFont();
  // With the system font, name, height and style are copied; otherwise only a scaled manager takes
  // the height.
  if (FUseSystemFont) {
    TFontData data = FFont->Data();
    data.Name = menuFont.Name;
    data.Height = menuFont.Height;
    data.Style = menuFont.Style;
    FFont->SetData(data);
  } else if (FScaled) {
    FFont->SetHeight(menuFont.Height);
  }
}

void TBarManager::RebuildMenuFont() {
  FMenuFont->Assign(FFont.get());
  // Example: a system height of -9 gives min(-9, -11) = -11, and -15 stays -15.
  if (FScaled) FMenuFont->SetHeight(std::min(SystemMenuFont().Height, -11));
}

void TBarManager::SetUseSystemFont(bool value) {
  // Turning on re-applies the system font unless it is already on; turning off only clears the
  // flag and keeps the current font.
  if (value == FUseSystemFont && value) return;
  FUseSystemFont = value;
  if (value) {
    TakeSystemMenuFont();
    RebuildMenuFont();
    if (FBars)
      for (int i = 0; i < FBars->Count(); ++i) FBars->Items(i)->ManagerFontChanged();
  }
}

void TBarManager::SetButtonArrowWidth(int value) {
  // Widths below 2 are ignored.
  if (value < 2 || value == FButtonArrowWidth) return;
  FButtonArrowWidth = value;
  CalcSizeMetrics();
  RebuildAllBars();
}

void TBarManager::SetLargeButtonArrowWidth(int value) {
  if (value < 2 || value == FLargeButtonArrowWidth) return;
  FLargeButtonArrowWidth = value;
  RebuildAllBars();
}

TColor TBarManager::DockColor() const {
  // With auto color the owner form's color is used and FDockColor is ignored.
  if (FAutoDockColor && FOwnerForm) return FOwnerForm->Color();
  return FDockColor;
}

void TBarManager::SetDockColor(TColor value) {
  FDockColor = value;
  // An explicit color turns auto color off.
  FAutoDockColor = false;
  RepaintDockControls();
}

void TBarManager::SetFlatCloseButton(bool value) {
  if (value == FFlatCloseButton) return;
  FFlatCloseButton = value;
  if (FMainMenuBar && FMainMenuBar->Control()) FMainMenuBar->Control()->Rebuild();
}

void TBarManager::SetShowCloseButton(bool value) {
  if (value == FShowCloseButton) return;
  FShowCloseButton = value;
  if (FMainMenuBar && FMainMenuBar->Control()) FMainMenuBar->Control()->Rebuild();
}

void TBarManager::SetHotImages(TCustomImageList* value) {
  SetImageListField(FHotImages, value, FHotImagesLink.get(), this);
}

void TBarManager::SetImages(TCustomImageList* value) {
  if (SetImageListField(FImages, value, FImagesLink.get(), this)) ImagesChanged(value);
}

void TBarManager::ImagesChanged(TCustomImageList* list) {
  // Nothing is refreshed while loading or destroying, or for a null list; each item is refreshed
  // only for the list that changed.
  if (IsLoading() || IsDestroying() || !list) return;
  for (TBarItem* item : std::vector<TBarItem*>(FItems)) {
    if (list == FImages && item->ImageIndex() >= 0) item->GlyphModified();
    if (list == FHotImages && item->UsesHotImages()) item->HotGlyphChanged();
    if (list == FLargeImages && item->UsesLargeImages()) item->LargeGlyphChanged();
  }
}

void TBarManager::SetLargeImages(TCustomImageList* value) {
  SetImageListField(FLargeImages, value, FLargeImagesLink.get(), this);
}

void TBarManager::SetImageListBkColor(TColor value) {
  if (value == FImageListBkColor) return;
  FImageListBkColor = value;
  RebuildAllBars();
}

void TBarManager::SetLargeIcons(bool value) {
  if (value == FLargeIcons) return;
  FLargeIcons = value;
  CalcSizeMetrics();
  RebuildAllBars();
  CustFormRefreshOptions();
}

void TBarManager::SetMenuAnimations(TBarMenuAnimations value) {
  // Values past maSlide become maNone.
  if (value > maSlide) value = maNone;
  FMenuAnimations = value;
  CustFormRefreshOptions();
}

void TBarManager::SetMenusShowRecentItemsFirst(bool value) {
  FMenusShowRecentItemsFirst = value;
  CustFormRefreshOptions();
}

void TBarManager::SetMostRecentItemsPercents(int value) {
  // Example: 90 gives (10 * n) / 100, first above 0 at n = 10, so the step is 10; 0 gives step 1;
  // 99 gives 100. The value 100 gets step 0 before the loop, where (100 - 100) * n would stay 0
  // for ever.
  value = std::clamp(value, 0, 100);
  FMostRecentItemsPercents = value;
  if (value == 100) {
    FRecentUseStep = 0;
    return;
  }
  int n = 1;
  while ((100 - value) * n / 100 <= 0) ++n;
  FRecentUseStep = n;
}

void TBarManager::SetShowFullMenusAfterDelay(bool value) {
  FShowFullMenusAfterDelay = value;
  CustFormRefreshOptions();
}

void TBarManager::SetShowHint(bool value) {
  FShowHint = value;
  CustFormRefreshOptions();
}

void TBarManager::SetShowShortCutInHint(bool value) {
  FShowShortCutInHint = value;
  CustFormRefreshOptions();
}

void TBarManager::SetSunkenBorder(bool value) {
  if (value == FSunkenBorder) return;
  FSunkenBorder = value;
  for (TDockControl* dock : FDockControls) dock->RecreateBars();
}

void TBarManager::SetWaitForDockingTime(int value) {
  // Negative times are ignored.
  if (value >= 0) FWaitForDockingTime = value;
}

void TBarManager::SetStyle(TBarManagerStyle value) {
  if (value == FStyle) return;
  // FChangingStyle stays set while metrics are recomputed and bars and dock controls rebuilt.
  FChangingStyle = true;
  FStyle = value;
  switch (value) {
    case bmsStandard:
      FBorderMetric = 2;
      FGripSize = 9;
      FIndentMetric = 2;
      break;
    case bmsEnhanced:
      FBorderMetric = 1;
      FGripSize = 6;
      FIndentMetric = 12;
      break;
    case bmsFlat:
      FBorderMetric = 1;
      FGripSize = 6;
      FIndentMetric = 8;
      break;
  }
  CalcSizeMetrics();
  if (FBars)
    for (int i = 0; i < FBars->Count(); ++i)
      if (TBarControl* control = FBars->Items(i)->Control()) control->RebuildBar();
  for (TDockControl* dock : FDockControls) dock->RecreateBars();
  FChangingStyle = false;
  CustFormRefreshStyle();
}

// Example: small icons and an arrow width of 8 give a 16 glyph, a 23 by 22 button and an arrow of
// 9 (made odd), or 8 in flat style; large icons give 32, 39 by 38 and 17, or 16 flat.
void TBarManager::CalcSizeMetrics() {
  const int large = FLargeIcons ? 1 : 0;
  FGlyphSize = 16 * (1 + large);
  FButtonWidth = FGlyphSize + 7;
  FButtonHeight = FGlyphSize + 6;
  int arrow = (1 + large) * FButtonArrowWidth;
  if (arrow % 2 == 0) ++arrow;
  if (FStyle == bmsFlat) --arrow;
  FArrowWidth = arrow;
}

int TBarManager::FrameWidth() const {
  // Flat style uses a fixed 3; the others ask BarMetric.
  return IsFlat() ? 3 : BarMetric(bmSizingFrameWidth);
}

int TBarManager::FrameHeight() const {
  return IsFlat() ? 3 : BarMetric(bmSizingFrameHeight);
}

TSize TBarManager::EmptyBarSize() const {
  return TSize{FButtonWidth, FButtonHeight};
}

void TBarManager::UpdateFlatColors() {
  FFlatLightColor = OffsetColor(clBtnFace, 10, 10, 10);
  FFlatTintColor = OffsetColor(clBtnFace, 0, 0, 16);
  FFlatDarkColor = OffsetColor(clBtnFace, -79, -62, -18);
  FFlatHighlightColor = OffsetColor(clHighlight, 172, 153, 104);
}

TBarItem* TBarManager::GetItem(int index) const {
  // An out-of-range index gives null.
  if (index < 0 || index >= ItemCount()) return nullptr;
  return FItems[static_cast<std::size_t>(index)];
}

TBarItem* TBarManager::GetItemByName(std::string_view name) const {
  // Case-insensitive, first match; BarByCaption and BarByName below compare exactly.
  for (TBarItem* item : FItems)
    if (AnsiSameText(item->Name(), name)) return item;
  return nullptr;
}

int TBarManager::IndexOfItem(const TBarItem* item) const {
  const auto found = std::find(FItems.begin(), FItems.end(), item);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

TBar* TBarManager::BarByCaption(std::string_view caption) const {
  for (int i = 0; i < FBars->Count(); ++i)
    if (FBars->Items(i)->Caption() == caption) return FBars->Items(i);
  return nullptr;
}

TBar* TBarManager::BarByName(std::string_view name) const {
  for (int i = 0; i < FBars->Count(); ++i)
    if (FBars->Items(i)->Name() == name) return FBars->Items(i);
  return nullptr;
}

void TBarManager::GetItemsByCategory(int category, std::vector<TBarItem*>& list) const {
  // The list is cleared first, so an invalid category yields an empty list.
  list.clear();
  if (category < 0 || category >= FCategories->Count()) return;
  for (TBarItem* item : FItems)
    if (item->Category() == category) list.push_back(item);
}

void TBarManager::GetVisibleItemsByCategory(int category, std::vector<TBarItem*>& list) const {
  GetItemsByCategory(category, list);
  // While designing, hidden items are kept.
  if (FDesigning) return;
  list.erase(
      std::remove_if(list.begin(), list.end(), [](TBarItem* item) { return !item->ActuallyVisible(); }),
      list.end());
}

void TBarManager::MoveItem(int currentIndex, int newIndex) {
  // Out-of-range indices do nothing; the erase and insert leave the item at newIndex.
  if (currentIndex < 0 || currentIndex >= ItemCount() || newIndex < 0 || newIndex >= ItemCount()) return;
  TBarItem* item = FItems[static_cast<std::size_t>(currentIndex)];
  FItems.erase(FItems.begin() + currentIndex);
  FItems.insert(FItems.begin() + newIndex, item);
  DesignerModified();
}

void TBarManager::ExchangeItems(int index1, int index2) {
  if (index1 < 0 || index1 >= ItemCount() || index2 < 0 || index2 >= ItemCount()) return;
  std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
  DesignerModified();
}

TBarGroup* TBarManager::AddGroup() {
  // The constructor registers the group, so it is already in the group list on return.
  return new TBarGroup(this);
}

void TBarManager::MoveGroup(TBarGroup* group, int index) {
  const auto found = std::find(FGroups.begin(), FGroups.end(), group);
  if (found == FGroups.end()) return;
  FGroups.erase(found);
  // Example: moving the first of three groups to 10 clamps to 2 once it is erased, the end of the
  // list.
  index = std::clamp(index, 0, static_cast<int>(FGroups.size()));
  FGroups.insert(FGroups.begin() + index, group);
}

void TBarManager::AddItem(TBarItem* item) {
  // Duplicates are ignored.
  if (std::find(FItems.begin(), FItems.end(), item) == FItems.end()) FItems.push_back(item);
}

void TBarManager::RemoveItem(TBarItem* item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  // Pointers to the removed item are cleared; items with no category skip the customizing-form
  // refresh.
  if (FCurrentControl && FCurrentControl->Item() == item) FCurrentControl = nullptr;
  if (FDragItem == item) FDragItem = nullptr;
  if (item->Category() >= 0) CustFormRefreshCommands();
}

void TBarManager::RegisterGroup(TBarGroup* group) {
  if (std::find(FGroups.begin(), FGroups.end(), group) == FGroups.end()) FGroups.push_back(group);
}

void TBarManager::UnregisterGroup(TBarGroup* group) {
  FGroups.erase(std::remove(FGroups.begin(), FGroups.end(), group), FGroups.end());
}

void TBarManager::RegisterDockControl(TDockControl* dockControl) {
  if (std::find(FDockControls.begin(), FDockControls.end(), dockControl) == FDockControls.end())
    FDockControls.push_back(dockControl);
}

void TBarManager::UnregisterDockControl(TDockControl* dockControl) {
  FDockControls.erase(std::remove(FDockControls.begin(), FDockControls.end(), dockControl),
                      FDockControls.end());
  if (!FBars) return;
  // Bars forget it as an edge dock even during teardown; the per-bar notice is skipped while
  // destroying.
  FBars->ForgetEdgeDockControl(dockControl);
  if (IsDestroying()) return;
  for (int i = 0; i < FBars->Count(); ++i) FBars->Items(i)->DockControlRemoved(dockControl);
}

void TBarManager::RegisterPopupMenu(TBarPopupMenu* menu) {
  if (std::find(FPopupMenus.begin(), FPopupMenus.end(), menu) == FPopupMenus.end())
    FPopupMenus.push_back(menu);
}

void TBarManager::UnregisterPopupMenu(TBarPopupMenu* menu) {
  FPopupMenus.erase(std::remove(FPopupMenus.begin(), FPopupMenus.end(), menu), FPopupMenus.end());
}

void TBarManager::SetSelectedItem(TBarItemControl* control) {
  if (control == FSelectedItem) return;
  TBarItemControl* previous = FSelectedItem;
  FSelectedItem = control;
  // The previous parent is repainted only when the new selection has a different parent or there
  // is none.
  if (previous && (!control || previous->Parent() != control->Parent()) && previous->Parent())
    previous->Parent()->Invalidate();
}

void TBarManager::ItemChanged(TBarItem* item) {
  // Items without a category (those of popups made by the framework) are listed nowhere.
  if (item && item->Category() < 0) return;
  CustFormRefreshItems();
}

int TBarManager::VisibleCategoryIndex(int n) const {
  // Maps the n-th visible category to its index, counting all categories while designing. Example:
  // with 0 visible, 1 hidden and 2 visible, n = 1 gives 2; an n past the last gives -1.
  int count = -1;
  for (int i = 0; i < FCategories->Count(); ++i) {
    if (!FDesigning && !FCategories->CategoryVisible(i)) continue;
    if (++count == n) return i;
  }
  return -1;
}

namespace {

bool BarHasVisibleLinks(TBar* bar) {
  // Visible lists are rebuilt before counting, so the count follows current item visibility.
  bar->ItemLinks().RebuildVisibleLists();
  return bar->ItemLinks().VisibleItemCount() > 0;
}

}  // namespace

void TBarManager::SetCategoryItemsVisible(int index, TBarItemVisible value) {
  if (index < 0 || index >= FCategories->Count()) return;
  const TBarItemVisible old = FCategories->ItemsVisible(index);
  // While loading only the loaded value is stored; Loaded applies it later.
  if (IsLoading()) {
    FCategories->StoreItemsVisible(index, value, true);
    return;
  }
  FCategories->StoreItemsVisible(index, value, false);
  std::vector<bool> hadLinks;
  // The lock is put back to this value at the end; while designing it is not taken.
  const bool lock = FLockUpdate;
  if (!FDesigning) {
    if (FAutoHideEmptyBars)
      for (int i = 0; i < FBars->Count(); ++i) hadLinks.push_back(BarHasVisibleLinks(FBars->Items(i)));
    SetLockUpdate(true);
  }
  std::vector<TBarItem*> items;
  for (TBarItem* item : FItems)
    if (item->Category() == index && item->Visible() == old) items.push_back(item);
  if (value == ivAlways) std::reverse(items.begin(), items.end());
  for (TBarItem* item : items) item->SetVisible(value);
  if (FDesigning) {
    if (value != old) DesignerModified();
    return;
  }
  if (FAutoHideEmptyBars) {
    // With auto-hide, a bar that ivNever left without visible links is hidden and marked; a marked
    // bar that ivAlways gives links again is shown.
    for (int i = 0; i < FBars->Count() && i < static_cast<int>(hadLinks.size()); ++i) {
      TBar* bar = FBars->Items(i);
      const bool hasLinks = BarHasVisibleLinks(bar);
      if (value == ivNever && hadLinks[static_cast<std::size_t>(i)] && !hasLinks && bar->Visible()) {
        bar->SetVisible(false);
        bar->SetHiddenBecauseEmpty(true);
      } else if (value == ivAlways && bar->HiddenBecauseEmpty() && hasLinks) {
        bar->SetHiddenBecauseEmpty(false);
        bar->SetVisible(true);
      }
    }
  }
  SetLockUpdate(lock);
  if (value != old) DesignerModified();
}

void TBarManager::SetCategoryVisible(int index, bool value) {
  if (index < 0 || index >= FCategories->Count()) return;
  if (FCategories->CategoryVisible(index) == value) return;
  FCategories->StoreCategoryVisible(index, value);
  DesignerModified();
}

bool TBarManager::CanDocking(TBar* bar, TBarDockingStyle style, TDockControl* dockControl) {
  bool result;
  // A bar's own exclusions come first, then the manager's for no dock control or an edge one;
  // otherwise the dock control decides. OnDocking sees the result before it is returned.
  if (bar && bar->NotDocking().Contains(style)) {
    result = false;
  } else if (!dockControl || FBars->IsEdgeDockControl(dockControl)) {
    result = !FNotDocking.Contains(style);
  } else {
    result = dockControl->CanDock(bar);
  }
  if (OnDocking) OnDocking(bar, style, dockControl, result);
  return result;
}

void TBarManager::DoClickItem(TBarItem* item) {
  if (OnClickItem) OnClickItem(this, item);
}

void TBarManager::EndActiveBarControlMode() {
  if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
}

void TBarManager::RebuildAllBars() {
  if (!FBars) return;
  for (int i = 0; i < FBars->Count(); ++i)
    if (TBarControl* control = FBars->Items(i)->Control()) control->Rebuild();
}

void TBarManager::RepaintDockControls() {
  for (TDockControl* dock : FDockControls) {
    dock->UpdateColor();
    dock->Invalidate();
  }
}

void TBarManager::DoBarDockingStyleChange(TBar* bar) {
  // No event is raised while bars are loading.
  if (FBars && FBars->Loading()) return;
  if (OnBarDockingStyleChange) OnBarDockingStyleChange(this, bar);
  DesignerModified();
}

namespace {

// The hook and the reset flag are shared by every manager.
TBarManager::TCustomizingFormHook gShowCustomizingForm;
bool gResetInProgress = false;

}  // namespace

bool TBarManager::HasCustomizingForm() {
  return static_cast<bool>(gShowCustomizingForm);
}

void TBarManager::SetCustomizingFormHook(TCustomizingFormHook hook) {
  gShowCustomizingForm = std::move(hook);
}

bool TBarManager::ResetInProgress() {
  return gResetInProgress;
}

void TBarManager::SetResetInProgress(bool value) {
  gResetInProgress = value;
}

void TBarManager::Customizing(bool value) {
  if (value == FCustomizing) return;
  // The customizing form comes with the customizing subsystem; until then run-time customizing is
  // not entered.
  if (value && !gShowCustomizingForm) return;
  // One customizing form at a time, whichever manager it serves.
  if (value && GetCustomizingForm()) return;
  // Open menus close before the flag changes; links of bars and sub-items are refreshed after it,
  // so visibility follows the new mode.
  for (int i = 0; i < FBars->Count(); ++i)
    if (TBarControl* control = FBars->Items(i)->Control()) control->HideAll();
  FCustomizing = value;
  for (int i = 0; i < FBars->Count(); ++i) {
    TBar* bar = FBars->Items(i);
    bar->ItemLinks().RefreshVisible(-1);
    if (bar->Control()) bar->Control()->Rebuild();
  }
  for (TBarItem* item : FItems)
    if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(item)) subItem->ItemLinks().RefreshVisible(-1);
  try {
    // The program hears of the form before it is shown.
    if (value && OnShowCustomizingForm) OnShowCustomizingForm(this);
    if (gShowCustomizingForm) gShowCustomizingForm(this, value);
  } catch (...) {
    // Without its form the manager does not stay in customize mode.
    if (value) Customizing(false);
    throw;
  }
  // Not raised while the manager is destroyed.
  if (!value && OnHideCustomizingForm && !IsDestroying()) OnHideCustomizingForm(this);
  for (int i = 0; i < FBars->Count(); ++i)
    if (TBarControl* control = FBars->Items(i)->Control()) control->Invalidate();
}

void TBarManager::SetLockUpdate(bool value) {
  if (value == FLockUpdate) return;
  FLockUpdate = value;
  // Releasing the lock lays out visible dock controls, rebuilds floating bars and repaints docked
  // ones; bars holding their own lock are skipped.
  if (value) return;
  for (TDockControl* dock : FDockControls)
    if (dock->Visible()) dock->UpdateLayout();
  for (int i = 0; i < FBars->Count(); ++i) {
    TBar* bar = FBars->Items(i);
    if (TBarControl* control = bar->Control()) {
      if (bar->LockUpdate()) continue;
      if (control->DockingStyle() == dsNone)
        control->Rebuild();
      else
        control->Invalidate();
    }
  }
}

void TBarManager::BeginReadState() {
  // Loaded takes the design snapshot only when this count is 1.
  ++FReadStateCount;
}

void TBarManager::Loaded() {
  TComponent::Loaded();
  // A manager made while its form was being built has no category yet.
  if (FCategories->Count() == 0) FCategories->Add(LoadBarString(sBarDefaultCategory));
  // While the update lock is held, nothing is applied.
  if (FLockUpdate) return;
  FLoadingBars = true;
  FBars->SetLoading(true);
  for (TBarItem* item : std::vector<TBarItem*>(FItems)) {
    if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(item)) subItem->ItemLinks().AfterLoad(true);
    item->ApplyLoadedVisible();
  }
  FLoadingBars = false;
  for (int i = 0; i < FBars->Count(); ++i) {
    TBar* bar = FBars->Items(i);
    bar->SetLoadedFromDesign(true);
    bar->ItemLinks().AfterLoad(true);
    bar->ApplyLoadedValues();
  }
  // The layout as designed, before the user's layout replaces it.
  if (!FDesigning && !gResetInProgress && FReadStateCount == 1) FDesign = TBarDesign::Take(*this);
  if (!FDesigning && !gResetInProgress) {
    // The user's layout is read after the snapshot, so the design stays apart from the user's
    // layout.
    if (FStoreInRegistry) LoadFromRegistry(FRegistryPath);
    if (FStoreInIniFile) LoadFromIniFile(FIniFileName);
  }
  FBars->SetLoading(false);
  for (int i = 0; i < FCategories->Count(); ++i)
    SetCategoryItemsVisible(i, FCategories->LoadedItemsVisible(i));
  FArranging = true;
  for (TDockControl* dock : FDockControls) dock->UpdateLayout();
  FArranging = false;
}

void TBarManager::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // Image lists are forgotten when destroyed.
  if (component == FHotImages) FHotImages = nullptr;
  if (component == FImages) FImages = nullptr;
  if (component == FLargeImages) FLargeImages = nullptr;
}

std::vector<std::function<bool(const TBarItem*)>>& TranslatedItemKinds() {
  // A function-local list shared by callers, who may append kinds; it starts with sub-items and
  // list items.
  static std::vector<std::function<bool(const TBarItem*)>> kinds = {
      [](const TBarItem* item) { return dynamic_cast<const TBarSubItem*>(item) != nullptr; },
      [](const TBarItem* item) { return dynamic_cast<const TBarListItem*>(item) != nullptr; },
  };
  return kinds;
}

void TranslateBarManager(TBarManager& manager,
                         const std::function<std::string(const std::string&)>& translate) {
  for (int i = 0; i < manager.Bars().Count(); ++i) {
    TBar* bar = manager.Bars().Items(i);
    bar->SetCaption(translate(bar->Caption()));
  }
  for (int i = 0; i < manager.ItemCount(); ++i) {
    TBarItem* item = manager.GetItem(i);
    // Items tagged 9 or 10 keep their captions.
    if (item->Tag() == 9 || item->Tag() == 10) continue;
    const auto& kinds = TranslatedItemKinds();
    if (std::any_of(kinds.begin(), kinds.end(), [item](const auto& kind) { return kind(item); }))
      item->SetCaption(translate(item->Caption()));
  }
  TBarManagerCategories& categories = manager.Categories();
  // Bar captions, captions of items of a listed kind, and category names all go through translate.
  for (int i = 0; i < categories.Count(); ++i) categories.SetStrings(i, translate(categories.Strings(i)));
}

void TBarManager::SaveToRegistry(const std::string& key) {
  // Each of these four delegates to TBarLayoutStore with this manager.
  TBarLayoutStore::SaveToRegistry(*this, key);
}

void TBarManager::LoadFromRegistry(const std::string& key) {
  TBarLayoutStore::LoadFromRegistry(*this, key);
}

void TBarManager::SaveToIniFile(const std::string& fileName) {
  TBarLayoutStore::SaveToIniFile(*this, fileName);
}

void TBarManager::LoadFromIniFile(const std::string& fileName) {
  TBarLayoutStore::LoadFromIniFile(*this, fileName);
}
