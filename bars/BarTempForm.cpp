/*
 * Records a bar manager's categories, named items, sub-item links and bars into plain TBarDesign
 * records. From such a record it builds a detached copy of the manager inside a temporary form,
 * and it uses that copy to reset one toolbar or the most-recently-used flags of the live manager.
 * Take calls TakeLinks for each sub-item and each bar. MakeDesignCopy creates every item before
 * any link, because MakeLinks finds items in the copy by name. The live manager and the copy are
 * matched by name for items and sub-menus and by index for bars.
 */
#include "bars/BarTempForm.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"

namespace {

// Appends one record per link, in link order. Links whose item is null or unnamed are skipped,
// since the copy can only find items by their names.
void TakeLinks(const TBarItemLinks& links, std::vector<TBarDesignLink>& out) {
  for (int i = 0; i < links.Count(); ++i) {
    const TBarItemLink* link = links.Items(i);
    const TBarItem* item = link->Item();
    if (!item || item->Name().empty()) continue;
    TBarDesignLink record;
    record.ItemName = item->Name();
    record.BeginGroup = link->OwnBeginGroup();
    record.Visible = link->Visible();
    record.MostRecentlyUsed = link->MostRecentlyUsed();
    record.UserDefine = link->UserDefine();
    record.UserCaption = link->UserCaption();
    // A user glyph is copied into a new bitmap only when it has a width. An empty glyph leaves
    // UserGlyph null, and MakeLinks then stores a null glyph.
    if (link->UserGlyph().Width() > 0) {
      auto glyph = std::make_shared<TBitmap>();
      glyph->Assign(&link->UserGlyph());
      record.UserGlyph = std::move(glyph);
    }
    record.UserPaintStyle = link->UserPaintStyle();
    record.UserWidth = link->UserWidth();
    record.Data = link->Data();
    out.push_back(std::move(record));
  }
}

// Links of the copy find their items among the copy's items by name.
void MakeLinks(TBarManager& copy, const std::vector<TBarDesignLink>& records, TBarItemLinks& links) {
  for (const TBarDesignLink& record : records) {
    TBarItem* item = copy.GetItemByName(record.ItemName);
    // A record whose item name is not found among the copy's items is dropped without any error.
    if (!item) continue;
    TBarItemLink* link = links.Add();
    link->SetItem(item);
    link->SetBeginGroup(record.BeginGroup);
    link->SetVisibleStored(record.Visible);
    link->SetMostRecentlyUsed(record.MostRecentlyUsed);
    link->SetUserCaptionStored(record.UserCaption);
    link->SetUserGlyphStored(record.UserGlyph.get());
    link->SetUserPaintStyleStored(record.UserPaintStyle);
    // A width of zero or less is not stored, so the link keeps the width it was created with.
    if (record.UserWidth > 0) link->SetUserWidthStored(record.UserWidth);
    link->SetUserDefineStored(record.UserDefine);
    link->SetData(record.Data);
  }
  // The visible lists are rebuilt once, after all links of this list are added, rather than once
  // per link.
  links.RebuildVisibleLists();
}

}  // namespace

// Unnamed items are left out. Bars are all recorded in index order, named or not, because
// ResetToDesign and ResetUsageData match bars by index.
std::unique_ptr<TBarDesign> TBarDesign::Take(TBarManager& manager) {
  auto design = std::make_unique<TBarDesign>();
  design->ManagerName = manager.Name();
  for (int i = 0; i < manager.Categories().Count(); ++i)
    design->Categories.push_back(manager.Categories().Strings(i));
  for (int i = 0; i < manager.ItemCount(); ++i) {
    TBarItem* item = manager.GetItem(i);
    if (item->Name().empty()) continue;
    TBarDesignItem record;
    record.Name = item->Name();
    record.Category = item->Category();
    // Anything that casts to TCustomBarSubItem counts as a sub-item, and its own links are
    // recorded with the item.
    if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(item)) {
      record.SubItem = true;
      TakeLinks(subItem->ItemLinks(), record.Links);
    }
    design->Items.push_back(std::move(record));
  }
  for (int i = 0; i < manager.Bars().Count(); ++i) {
    const TBar* bar = manager.Bars().Items(i);
    TBarDesignBar record;
    record.Name = bar->Name();
    record.Caption = bar->Caption();
    record.AllowClose = bar->AllowClose();
    record.AllowCustomizing = bar->AllowCustomizing();
    record.AllowQuickCustomizing = bar->AllowQuickCustomizing();
    record.AllowReset = bar->AllowReset();
    record.BorderStyle = bar->BorderStyle();
    record.DockedDockingStyle = bar->DockedDockingStyle();
    record.DockedLeft = bar->DockedLeft();
    record.DockedTop = bar->DockedTop();
    record.DockingStyle = bar->DockingStyle();
    record.FloatLeft = bar->FloatLeft();
    record.FloatTop = bar->FloatTop();
    record.FloatClientWidth = bar->FloatClientWidth();
    record.FloatClientHeight = bar->FloatClientHeight();
    record.Hidden = bar->Hidden();
    record.IsMainMenu = bar->IsMainMenu();
    record.MultiLine = bar->MultiLine();
    record.NotDocking = bar->NotDocking();
    record.OneOnRow = bar->OneOnRow();
    record.RotateWhenVertical = bar->RotateWhenVertical();
    record.Row = bar->Row();
    record.ShowMark = bar->ShowMark();
    record.SizeGrip = bar->SizeGrip();
    record.Font = bar->Font().Data();
    record.UseOwnFont = bar->UseOwnFont();
    record.UseRecentItems = bar->UseRecentItems();
    record.UseRestSpace = bar->UseRestSpace();
    record.Visible = bar->Visible();
    record.WholeRow = bar->WholeRow();
    TakeLinks(bar->ItemLinks(), record.Links);
    design->Bars.push_back(std::move(record));
  }
  return design;
}

TBarManager* TBarTempForm::BarManager() const {
  return FindBarManager(this);
}

// Returns nullptr when the manager holds no design. Otherwise the caller owns the form, and the
// copy manager and its items are created with that form as their owner.
std::unique_ptr<TBarTempForm> MakeDesignCopy(TBarManager& manager) {
  const TBarDesign* design = manager.Design();
  if (!design) return nullptr;
  // The reset flag is saved, then set. The scope guard puts back the earlier value on return or on
  // throw, so a copy made inside another reset leaves the outer reset flagged.
  const bool resetting = TBarManager::ResetInProgress();
  TBarManager::SetResetInProgress(true);
  const TScopeExit resetEnds([resetting]() noexcept { TBarManager::SetResetInProgress(resetting); });
  auto form = std::make_unique<TBarTempForm>(nullptr);
  form->SetName("TempForm");
  auto* copy = new TBarManager(form.get());
  copy->SetName(design->ManagerName);
  TBarManagerCategories& categories = copy->Categories();
  // Categories the copy already has are overwritten by index, and any further ones are appended.
  // For example, if the copy starts with one category and the design has three, index 0 is set and
  // two are added.
  for (std::size_t i = 0; i < design->Categories.size(); ++i) {
    if (i < static_cast<std::size_t>(categories.Count()))
      categories.SetStrings(static_cast<int>(i), design->Categories[i]);
    else
      categories.Add(design->Categories[i]);
  }
  // Each recorded item becomes either a TBarSubItem or a TBarButton, whatever its class was in the
  // live manager. Only the name and category are restored.
  for (const TBarDesignItem& record : design->Items) {
    TBarItem* item = record.SubItem ? static_cast<TBarItem*>(new TBarSubItem(form.get()))
                                    : static_cast<TBarItem*>(new TBarButton(form.get()));
    item->SetName(record.Name);
    item->SetCategoryStored(record.Category);
  }
  // Links are made in a second pass, after every item exists, so that a sub-menu can link to an
  // item recorded after it.
  for (const TBarDesignItem& record : design->Items)
    if (record.SubItem)
      if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(copy->GetItemByName(record.Name)))
        MakeLinks(*copy, record.Links, subItem->ItemLinks());
  for (const TBarDesignBar& record : design->Bars) {
    TBar* bar = copy->Bars().Add();
    bar->SetName(record.Name);
    bar->SetCaption(record.Caption);
    bar->SetAllowClose(record.AllowClose);
    bar->SetAllowCustomizing(record.AllowCustomizing);
    bar->SetAllowQuickCustomizing(record.AllowQuickCustomizing);
    bar->SetAllowReset(record.AllowReset);
    bar->SetBorderStyle(record.BorderStyle);
    bar->SetDockedDockingStyleStored(record.DockedDockingStyle);
    bar->SetDockedLeft(record.DockedLeft);
    bar->SetDockedTop(record.DockedTop);
    bar->SetFloatLeft(record.FloatLeft);
    bar->SetFloatTop(record.FloatTop);
    bar->SetFloatClientWidth(record.FloatClientWidth);
    bar->SetFloatClientHeight(record.FloatClientHeight);
    bar->SetHidden(record.Hidden);
    bar->SetIsMainMenu(record.IsMainMenu);
    bar->SetMultiLine(record.MultiLine);
    bar->SetNotDocking(record.NotDocking);
    bar->SetOneOnRow(record.OneOnRow);
    bar->SetRotateWhenVertical(record.RotateWhenVertical);
    bar->SetRow(record.Row);
    bar->SetShowMark(record.ShowMark);
    bar->SetSizeGrip(record.SizeGrip);
    bar->SetWholeRow(record.WholeRow);
    bar->Font().SetData(record.Font);
    bar->SetUseOwnFont(record.UseOwnFont);
    bar->SetUseRecentItems(record.UseRecentItems);
    bar->SetUseRestSpace(record.UseRestSpace);
    // The docking style and visibility are set together, after the position and size fields they
    // depend on.
    bar->SetStoredState(record.DockingStyle, record.Visible);
    // The bar's links are made last, once its properties are in place.
    MakeLinks(*copy, record.Links, bar->ItemLinks());
  }
  return form;
}

// ---------------------------------------------------------------------------------------------
// Resets that read the copy

namespace {

// The sub-menus reached from the links take their namesakes' links in the copy, each once.
void ResetSubItems(TBarItemLinks& links, TBarManager& copy, std::vector<const TBarItem*>& done) {
  // The shared done list stops a sub-menu from being reset twice. It also ends the recursion when
  // sub-menus reach each other or themselves.
  for (int i = 0; i < links.Count(); ++i) {
    auto* subItem = dynamic_cast<TCustomBarSubItem*>(links.Items(i)->Item());
    if (!subItem || std::find(done.begin(), done.end(), subItem) != done.end()) continue;
    done.push_back(subItem);
    auto* source = dynamic_cast<TCustomBarSubItem*>(copy.GetItemByName(subItem->Name()));
    if (!source) continue;
    // The links are replaced first, and only then are the recent-use flags copied onto the new
    // list.
    subItem->ItemLinks().Assign(&source->ItemLinks());
    subItem->ItemLinks().CopyMostRecentFlags(source->ItemLinks());
    ResetSubItems(subItem->ItemLinks(), copy, done);
  }
}

}  // namespace

// Asks for confirmation, naming the bar's caption in the message. Any answer other than OK leaves
// the bar as it is.
void TBar::Reset() {
  const std::string text = Format(LoadBarString(sBarResetToolbarQuestion), {Caption()});
  if (Application->MessageBox(text, Application->Title(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
  ResetToDesign();
}

// The bar's design counterpart is the copy's bar at the same index. With no copy, or with fewer
// bars in the copy, nothing happens and neither event is raised.
void TBar::ResetToDesign() {
  TBarManager* manager = GetBarManager();
  std::unique_ptr<TBarTempForm> form = MakeDesignCopy(*manager);
  TBarManager* copy = form ? form->BarManager() : nullptr;
  if (!copy || Index() >= copy->Bars().Count()) return;
  TBar* source = copy->Bars().Items(Index());
  if (manager->OnBarBeforeReset) manager->OnBarBeforeReset(manager, this);
  {
    // By-name assignment is on for the whole reset. The scope guard turns it off even when Assign
    // throws.
    SetAssignItemsByName(true);
    const TScopeExit byNameEnds([]() noexcept { SetAssignItemsByName(false); });
    // A full reset assigns the entire bar while the manager is locked and the bar is hidden.
    // Otherwise only the links are assigned, under the bar's own lock. On both paths the earlier
    // lock and visibility are restored, whether the call returns or throws.
    if (manager->UseFullReset()) {
      const bool locked = manager->LockUpdate();
      const bool visible = Visible();
      manager->SetLockUpdate(true);
      SetVisible(false);
      try {
        Assign(source);
      } catch (...) {
        SetVisible(visible);
        manager->SetLockUpdate(locked);
        throw;
      }
      SetVisible(visible);
      manager->SetLockUpdate(locked);
    } else {
      const bool locked = LockUpdate();
      SetLockUpdate(true);
      try {
        ItemLinks().Assign(&source->ItemLinks());
      } catch (...) {
        SetLockUpdate(locked);
        throw;
      }
      SetLockUpdate(locked);
    }
    // The recent-use flags are copied after the assignment, then the sub-menus reached from the
    // bar are reset from the copy.
    ItemLinks().CopyMostRecentFlags(source->ItemLinks());
    std::vector<const TBarItem*> done;
    ResetSubItems(ItemLinks(), *copy, done);
  }
  // The after-reset event is not raised if the reset threw.
  if (manager->OnBarAfterReset) manager->OnBarAfterReset(manager, this);
}

// After a Yes answer, only the recent-use flags of sub-items and bars are restored from the
// design. Sub-items are matched by name, and bars by index up to the shorter count. For example,
// with five live bars and three in the copy, only bars 0 to 2 change.
void TBarManager::ResetUsageData() {
  if (Application->MessageBox(LoadBarString(sBarResetUsageQuestion), Application->Title(),
                              MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  const bool locked = LockUpdate();
  SetLockUpdate(true);
  try {
    std::unique_ptr<TBarTempForm> form = MakeDesignCopy(*this);
    if (TBarManager* copy = form ? form->BarManager() : nullptr) {
      for (TBarItem* item : FItems) {
        auto* subItem = dynamic_cast<TCustomBarSubItem*>(item);
        auto* source =
            subItem ? dynamic_cast<TCustomBarSubItem*>(copy->GetItemByName(item->Name())) : nullptr;
        if (source) subItem->ItemLinks().CopyMostRecentFlags(source->ItemLinks());
      }
      for (int i = 0; i < FBars->Count() && i < copy->Bars().Count(); ++i)
        FBars->Items(i)->ItemLinks().CopyMostRecentFlags(copy->Bars().Items(i)->ItemLinks());
    }
  } catch (...) {
    // The manager's earlier lock state is restored before the exception passes on.
    SetLockUpdate(locked);
    throw;
  }
  SetLockUpdate(locked);
}
