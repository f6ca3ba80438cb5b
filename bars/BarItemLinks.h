// Item links: each placement of an item on a bar, in a sub-menu or in a popup menu, with what belongs
// to the placement (group separator, own visibility, user overrides, usage for personalized menus).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bars/Bars.h"

class TBarItemLink : public TPersistent {
 public:
  // Links are made by TBarItemLinks::Add and freed by their collection.
  explicit TBarItemLink(TBarItemLinks* collection);
  ~TBarItemLink() override;

  TBarItemLinks* Collection() const { return FCollection; }
  int Index() const;
  // Moves the link within its collection.
  void SetIndex(int value);

  // The effective group start: the link's own flag (not for the first shown link), or the flag of a
  // link between the previous shown one and this one that a personalized menu leaves out.
  bool BeginGroup() const;
  bool OwnBeginGroup() const { return FBeginGroup; }
  void SetBeginGroup(bool value);
  TBarItem* Item() const { return FItem; }
  // EBarError (39009) when a sub-menu would then contain itself; the link is left without an item.
  void SetItem(TBarItem* value);
  bool MostRecentlyUsed() const { return FMostRecentlyUsed; }
  void SetMostRecentlyUsed(bool value);
  const std::string& UserCaption() const { return FUserCaption; }
  void SetUserCaption(const std::string& value);
  TBarUserDefines UserDefine() const { return FUserDefine; }
  void SetUserDefine(TBarUserDefines value);
  // Stores the set as read from a layout, without side effects.
  void SetUserDefineStored(TBarUserDefines value) { FUserDefine = value & udAll; }
  // Values of a layout being read, without notifications (the bits are set apart).
  void SetUserCaptionStored(const std::string& value) { FUserCaption = value; }
  void SetUserGlyphStored(const TBitmap* value);
  void SetUserPaintStyleStored(TBarPaintStyle value) { FUserPaintStyle = value; }
  // Clamped to 20..600 like any width.
  void SetUserWidthStored(int value);
  // The visibility of a copy of the design, without notifications (the lists are rebuilt apart).
  void SetVisibleStored(bool value) {
    FVisible = value;
    PendingVisible = value;
  }
  TBitmap& UserGlyph() { return *FUserGlyph; }
  const TBitmap& UserGlyph() const { return *FUserGlyph; }
  void SetUserGlyph(const TBitmap* value);
  TBarPaintStyle UserPaintStyle() const { return FUserPaintStyle; }
  void SetUserPaintStyle(TBarPaintStyle value);
  int UserWidth() const { return FUserWidth; }
  // Clamped to 20..600.
  void SetUserWidth(int value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // A word of the link's own, copied by Assign.
  std::int32_t Data() const { return FData; }
  void SetData(std::int32_t value) { FData = value; }

  // The overrides in force: the user's when set (or without an item), else the item's.
  std::string GetCaption() const;
  const TBitmap* GetGlyph() const;
  TBarPaintStyle GetPaintStyle() const;
  int GetWidth() const;

  // Positions in the all, visible and shown lists (-1 when absent) and in the recent order.
  int AllIndex() const;
  int VisibleIndex() const;
  int ShownIndex() const;
  int RecentIndex() const;

  TCustomBarControl* GetBarControl() const;
  TBarManager* GetBarManager() const;
  TBarItemControl* Control() const { return FControl; }
  // For the control: forgets it without freeing it.
  void ClearControl(TBarItemControl* control) {
    if (FControl == control) FControl = nullptr;
  }
  // The link this one was copied from (generated links), else the link itself.
  TBarItemLink* SourceLink() const { return FSourceLink ? FSourceLink : const_cast<TBarItemLink*>(this); }
  TBarItemLink* OwnSourceLink() const { return FSourceLink; }
  void SetSourceLink(TBarItemLink* link) { FSourceLink = link; }
  // The container link that generated this one, or nullptr.
  TBarItemLink* GeneratedBy() const { return FGeneratedBy; }
  void SetGeneratedBy(TBarItemLink* link) { FGeneratedBy = link; }

  const TRect& ItemRect() const { return FItemRect; }
  void SetItemRect(const TRect& rect) { FItemRect = rect; }
  int RowHeight() const { return FRowHeight; }
  void SetRowHeight(int value) { FRowHeight = value; }

  int UseCount() const { return FUseCount; }
  void SetUseCount(int value) { FUseCount = value; }

  void CreateControl();
  void DestroyControl();
  // One use: moves the link to the front of the recent order (and counts when increment); the use
  // is counted on the links that opened the menu too.
  void CountUse(bool increment);
  void MoveToRecentEnd();
  void SaveRecentIndex();
  void RestoreRecentIndex();
  // Takes another link's use count and recent position.
  void CopyUsage(const TBarItemLink* source);
  // The link shows item, or a sub-item whose links contain it at any depth.
  bool ContainsItem(const TBarItem* item) const;
  void UpdateAction();
  // The accelerator of the caption, converted to a key and shift state, equals the key and shift.
  bool MatchesAccelerator(int key, unsigned shift) const;
  void Assign(const TPersistent* source) override;
  // The most-recent state: use count 0 at the end of the recent order, or the manager's initial use
  // count, counted as used.
  void ApplyMostRecentState();

  // Values read by a layout load and applied by TBarItemLinks::AfterLoad.
  bool PendingVisible = true;
  int PendingUseCount = 0;
  int PendingRecentIndex = -1;

 private:
  friend class TBarItemLinks;
  void Changed();
  void MoveInRecentOrder(int position);

  TBarItemLinks* FCollection;
  bool FBeginGroup = false;
  TBarItem* FItem = nullptr;
  bool FMostRecentlyUsed = true;
  std::string FUserCaption;
  TBarUserDefines FUserDefine = 0;
  std::unique_ptr<TBitmap> FUserGlyph;
  TBarPaintStyle FUserPaintStyle = psStandard;
  int FUserWidth = 0;
  bool FVisible = true;
  std::int32_t FData = 0;
  TBarItemControl* FControl = nullptr;
  TRect FItemRect;
  int FRowHeight = 0;
  int FUseCount = 0;
  int FSavedRecentIndex = -1;
  TBarItemLink* FSourceLink = nullptr;
  TBarItemLink* FGeneratedBy = nullptr;
};

// The ordered links of one owner (a bar, a sub-item, a popup menu, or a temporary popup). Keeps the
// links that have a usable item (all list), those of them that are visible, those the window shows,
// and the order of recent use.
class TBarItemLinks : public TPersistent {
 public:
  TBarItemLinks(TBarManager* manager, TObject* owner);
  ~TBarItemLinks() override;

  TObject* Owner() const { return FOwner; }
  TBarManager* BarManager() const { return FBarManager; }
  void SetBarManager(TBarManager* manager) { FBarManager = manager; }
  TCustomBarControl* BarControl() const { return FBarControl; }
  void SetBarControl(TCustomBarControl* control) { FBarControl = control; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TBarItemLink* Items(int index) const;  // EListError outside the range
  TBarItemLink* Add();
  // A new link at the index.
  TBarItemLink* Insert(int index);
  // Frees the link at the index.
  void Delete(int index);
  // Takes the link at the index out of the collection without freeing it (a menu shows generated
  // links in its place) and puts it back, at the end of the recent order.
  std::unique_ptr<TBarItemLink> Extract(int index);
  void Reinsert(int index, std::unique_ptr<TBarItemLink> link);
  void Clear();
  int IndexOfLink(const TBarItemLink* link) const;
  // Adds a link that shows the item.
  TBarItemLink* AddItem(TBarItem* item, bool beginGroup = false);

  int AllCount() const { return static_cast<int>(FAllList.size()); }
  TBarItemLink* AllItems(int index) const { return FAllList[static_cast<std::size_t>(index)]; }
  int VisibleItemCount() const { return static_cast<int>(FVisibleList.size()); }
  TBarItemLink* VisibleItems(int index) const { return FVisibleList[static_cast<std::size_t>(index)]; }
  int CanVisibleItemCount() const { return static_cast<int>(FShownList.size()); }
  TBarItemLink* CanVisibleItems(int index) const { return FShownList[static_cast<std::size_t>(index)]; }
  int RecentCount() const { return static_cast<int>(FRecentOrder.size()); }
  TBarItemLink* RecentItems(int index) const { return FRecentOrder[static_cast<std::size_t>(index)]; }
  int ShownCount() const { return FShownCount; }

  bool UseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool value) { FUseRecentItems = value; }
  bool Assigning() const { return FAssigning; }
  bool InDesign() const;

  // How many of the most recent visible links a personalized menu shows; -1 for all.
  int RecentThresholdIndex() const;
  // Shows the count most recent visible links (-1 all) when personalized; RestoreVisible goes back.
  void RefreshVisible(int count);
  void RestoreVisible();
  void RebuildVisibleLists();
  void ClearItemRects();
  // The end of a load: the most-recent states, the pending visibility (when applyVisible) and the
  // stored recent order with its use counts.
  void AfterLoad(bool applyVisible);
  void CopyMostRecentFlags(const TBarItemLinks& source);
  bool UsesRecentItems() const;
  void UpdateActions();
  // The leading shown links whose rectangles lie wholly in the window's client area.
  int FittingShownCount() const;
  TBarItemLink* FirstSelectable() const;
  TBarItemLink* LastSelectable() const;
  // Step from the link with wrap-around; nullptr when nothing else can be selected.
  TBarItemLink* NextSelectable(const TBarItemLink* link) const;
  TBarItemLink* PrevSelectable(const TBarItemLink* link) const;
  // The next link after start (the first when start is none) whose caption's "&" letter is the key,
  // round the list and ending with start itself; nullptr when none has it.
  TBarItemLink* FindAccelerator(int key, unsigned shift, const TBarItemLink* start) const;
  TCustomBarControl* CreateBarControl();
  bool ContainsItemDeep(const TBarItem* item) const;
  void Assign(const TPersistent* source) override;

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  // Called after every change of the collection or of a link.
  virtual void Update(TBarItemLink* link);

  // The owner's reaction to a change (a bar re-lays itself out).
  std::function<void(TBarItemLinks* links)> OnChange;

  // For the links: the recent order.
  std::vector<TBarItemLink*>& RecentOrder() { return FRecentOrder; }

 private:
  friend class TBarItemLink;
  bool CanSelect(const TBarItemLink* link) const;

  TBarManager* FBarManager;
  TObject* FOwner;
  TCustomBarControl* FBarControl = nullptr;
  std::vector<std::unique_ptr<TBarItemLink>> FItems;
  std::vector<TBarItemLink*> FAllList;
  std::vector<TBarItemLink*> FVisibleList;
  std::vector<TBarItemLink*> FShownList;
  std::vector<TBarItemLink*> FRecentOrder;
  int FShownCount = -1;
  int FPrevShownCount = -1;
  bool FUseRecentItems = true;
  bool FAssigning = false;
  int FUpdateCount = 0;
  bool FDestroying = false;
};

// Makes the menu window of links that do not belong to a bar (sub-items, popup menus); installed by
// the sub-menu window's unit.
using TMenuWindowFactory = std::function<TCustomBarControl*(TBarItemLinks* links)>;
void SetMenuWindowFactory(TMenuWindowFactory factory);

// While set, links assigned from a copy of the design find their items by name in the real form.
void SetAssignItemsByName(bool value);
