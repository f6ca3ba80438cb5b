// The bar manager of a form (its bars, items, categories, groups, dock controls, fonts and metrics),
// its categories and its item groups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bars/Bars.h"

class TCustomImageList;
class TChangeLink;
class TBarPopupMenuLinks;
struct TBarDesign;

// The category names of a manager; each category also has its items' visibility and its own
// visibility in the customizing lists. Deleting, inserting, exchanging and moving categories keep
// the items' category numbers in step.
class TBarManagerCategories : public TStringList {
 public:
  explicit TBarManagerCategories(TBarManager* manager);
  ~TBarManagerCategories() override;

  // Frees the category's items; an emptied list gets "Default" again.
  void Delete(int index) override;
  void Insert(int index, const std::string& text) override;
  void Exchange(int index1, int index2) override;
  void Move(int currentIndex, int newIndex) override;
  void Clear() override;

  TBarItemVisible ItemsVisible(int index) const;
  bool CategoryVisible(int index) const;
  // Raw access for the manager.
  TBarItemVisible LoadedItemsVisible(int index) const;
  void StoreItemsVisible(int index, TBarItemVisible value, bool loaded);
  void StoreCategoryVisible(int index, bool value);

 protected:
  void Changed() override;

 private:
  struct Record {
    TBarItemVisible ItemsVisible = ivAlways;
    TBarItemVisible LoadedItemsVisible = ivAlways;
    bool Visible = true;
  };
  // The record rides on the string list's object of the category.
  struct TRecordObject : TObject {
    Record Data;
  };
  Record& RecordOf(int index);
  void ShiftItems(int fromCategory, int toCategory, int delta);

  TBarManager* FManager;
  bool FMoving = false;
};

// A named set of items and groups whose Enabled and Visible are pushed down to every member.
class TBarGroup : public TComponent {
 public:
  // Owned by the manager's owner form and registered with the manager.
  explicit TBarGroup(TBarManager* manager);
  ~TBarGroup() override;

  TBarManager* BarManager() const { return FManager; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  TBarItemVisible Visible() const { return FVisible; }
  void SetVisible(TBarItemVisible value);

  int Count() const { return static_cast<int>(FItems.size()); }
  TComponent* Items(int index) const { return FItems[static_cast<std::size_t>(index)]; }
  // Ignores nullptr, members already in the list and components that are neither items nor groups;
  // EBarError (39012) when the member is this group or contains it.
  void Add(TComponent* member);
  void Remove(TComponent* member);
  void Move(int currentIndex, int newIndex);
  int IndexOf(const TComponent* member) const;
  bool Contains(const TBarGroup* group) const;
  int Index() const;
  void SetIndex(int value);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TBarManager* FManager;
  bool FEnabled = true;
  TBarItemVisible FVisible = ivAlways;
  std::vector<TComponent*> FItems;
};

// The texts of a manager the interface translation replaces: each bar's caption, then the caption
// of every sub-item and list item (not of those tagged 9 or 10; buttons take theirs from their
// actions), then every category name. Kinds of items that generate entries of their own (the
// toolbar list) register with TranslatedItemKinds.
void TranslateBarManager(TBarManager& manager,
                         const std::function<std::string(const std::string&)>& translate);
std::vector<std::function<bool(const TBarItem*)>>& TranslatedItemKinds();

// The root of the framework on one form: it owns the bars, the categories, the groups, the fonts and
// metrics, and decides the drawing style of everything under it. Items are components of the form
// that register with the manager.
class TBarManager : public TComponent {
 public:
  // EBarError (39004) when the owner is not a form, (39003) when the form already has a manager.
  explicit TBarManager(TComponent* owner);
  ~TBarManager() override;

  TCustomForm* OwnerForm() const { return FOwnerForm; }

  // ---- published properties
  bool AllowCallFromAnotherForm() const { return FAllowCallFromAnotherForm; }
  void SetAllowCallFromAnotherForm(bool value) { FAllowCallFromAnotherForm = value; }
  bool AllowReset() const { return FAllowReset; }
  void SetAllowReset(bool value) { FAllowReset = value; }
  bool AlwaysMerge() const { return FAlwaysMerge; }
  void SetAlwaysMerge(bool value) { FAlwaysMerge = value; }
  bool AlwaysSaveText() const { return FAlwaysSaveText; }
  void SetAlwaysSaveText(bool value) { FAlwaysSaveText = value; }
  bool AutoDockColor() const { return FAutoDockColor; }
  void SetAutoDockColor(bool value);
  bool AutoHideEmptyBars() const { return FAutoHideEmptyBars; }
  void SetAutoHideEmptyBars(bool value);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value);
  TFont& Font() { return *FFont; }
  const TFont& Font() const { return *FFont; }
  // Setting the font turns UseSystemFont off.
  void SetFont(const TFont& value);
  TBars& Bars() { return *FBars; }
  const TBars& Bars() const { return *FBars; }
  // False while the bars are being made (their dock controls already align on the form).
  bool HasBars() const { return FBars != nullptr; }
  int ButtonArrowWidth() const { return FButtonArrowWidth; }
  void SetButtonArrowWidth(int value);
  bool CanCustomize() const { return FCanCustomize; }
  void SetCanCustomize(bool value) { FCanCustomize = value; }
  TBarManagerCategories& Categories() { return *FCategories; }
  const TBarManagerCategories& Categories() const { return *FCategories; }
  // The owner form's colour while AutoDockColor is on.
  TColor DockColor() const;
  void SetDockColor(TColor value);
  bool FlatCloseButton() const { return FFlatCloseButton; }
  void SetFlatCloseButton(bool value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* value);
  TColor ImageListBkColor() const { return FImageListBkColor; }
  void SetImageListBkColor(TColor value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  const std::string& IniFileName() const { return FIniFileName; }
  void SetIniFileName(const std::string& value) { FIniFileName = value; }
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* value);
  int LargeButtonArrowWidth() const { return FLargeButtonArrowWidth; }
  void SetLargeButtonArrowWidth(int value);
  bool LargeIcons() const { return FLargeIcons; }
  void SetLargeIcons(bool value);
  TBarMenuAnimations MenuAnimations() const { return FMenuAnimations; }
  void SetMenuAnimations(TBarMenuAnimations value);
  bool MenusShowRecentItemsFirst() const { return FMenusShowRecentItemsFirst; }
  void SetMenusShowRecentItemsFirst(bool value);
  int MostRecentItemsPercents() const { return FMostRecentItemsPercents; }
  // Values above 100 become 100.
  void SetMostRecentItemsPercents(int value);
  TBarDockingStyles NotDocking() const { return FNotDocking; }
  void SetNotDocking(TBarDockingStyles value) { FNotDocking = value; }
  const std::string& RegistryPath() const { return FRegistryPath; }
  void SetRegistryPath(const std::string& value) { FRegistryPath = value; }
  bool ShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool value);
  bool ShowFullMenusAfterDelay() const { return FShowFullMenusAfterDelay; }
  void SetShowFullMenusAfterDelay(bool value);
  bool ShowHelpButton() const { return FShowHelpButton; }
  void SetShowHelpButton(bool value) { FShowHelpButton = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ShowHintForDisabledItems() const { return FShowHintForDisabledItems; }
  void SetShowHintForDisabledItems(bool value) { FShowHintForDisabledItems = value; }
  bool ShowShortCutInHint() const { return FShowShortCutInHint; }
  void SetShowShortCutInHint(bool value);
  bool StoreInIniFile() const { return FStoreInIniFile; }
  void SetStoreInIniFile(bool value) { FStoreInIniFile = value; }
  bool StoreInRegistry() const { return FStoreInRegistry; }
  void SetStoreInRegistry(bool value) { FStoreInRegistry = value; }
  bool StretchGlyphs() const { return FStretchGlyphs; }
  void SetStretchGlyphs(bool value) { FStretchGlyphs = value; }
  TBarManagerStyle Style() const { return FStyle; }
  void SetStyle(TBarManagerStyle value);
  bool SunkenBorder() const { return FSunkenBorder; }
  void SetSunkenBorder(bool value);
  bool UseF10ForMenu() const { return FUseF10ForMenu; }
  void SetUseF10ForMenu(bool value) { FUseF10ForMenu = value; }
  bool UseFullReset() const { return FUseFullReset; }
  void SetUseFullReset(bool value) { FUseFullReset = value; }
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool value);
  int WaitForDockingTime() const { return FWaitForDockingTime; }
  // Negative values are ignored.
  void SetWaitForDockingTime(int value);

  // ---- events
  std::function<void(TBarManager*sender, TBar*bar)> OnBarAdd, OnBarAfterReset, OnBarBeforeReset, OnBarClose,
      OnBarDelete, OnBarDockingStyleChange, OnBarVisibleChange;
  std::function<void(TBarManager*sender, TBarItemLink*link)> OnItemLinkAdd, OnItemLinkChange,
      OnItemLinkDelete;
  TNotifyEvent OnCloseButtonClick, OnHelpButtonClick, OnHideCustomizingForm, OnShowCustomizingForm;
  std::function<void(TBar* sender, TBarDockingStyle style, TDockControl* dockControl, bool& canDocking)>
      OnDocking;
  std::function<void(TBarManager* sender, TBarManager* childManager, bool addItems)> OnMenuMerge;
  std::function<void(TBarManager*sender, TBarItemLinks*links)> OnShowCustomizingPopup, OnShowToolbarsPopup;
  std::function<void(TBarManager* sender, TBarItem* clickedItem)> OnClickItem;

  // ---- items, groups, dock controls, popup menus
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  TBarItem* GetItem(int index) const;  // nullptr outside the range
  // First item of the name without regard to case; nullptr when none.
  TBarItem* GetItemByName(std::string_view name) const;
  int IndexOfItem(const TBarItem* item) const;
  // Exact, case-sensitive.
  TBar* BarByCaption(std::string_view caption) const;
  TBar* BarByName(std::string_view name) const;
  void GetItemsByCategory(int category, std::vector<TBarItem*>& list) const;
  void GetVisibleItemsByCategory(int category, std::vector<TBarItem*>& list) const;
  void MoveItem(int currentIndex, int newIndex);
  void ExchangeItems(int index1, int index2);
  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  TBarGroup* Groups(int index) const { return FGroups[static_cast<std::size_t>(index)]; }
  // A new group owned by the owner form.
  TBarGroup* AddGroup();
  void MoveGroup(TBarGroup* group, int index);
  int DockControlCount() const { return static_cast<int>(FDockControls.size()); }
  TDockControl* DockControls(int index) const { return FDockControls[static_cast<std::size_t>(index)]; }
  int PopupMenuCount() const { return static_cast<int>(FPopupMenus.size()); }
  TBarPopupMenu* PopupMenus(int index) const { return FPopupMenus[static_cast<std::size_t>(index)]; }
  // The bindings of popup menus to controls of the form (context menus).
  TBarPopupMenuLinks& PopupMenuLinks() { return *FPopupMenuLinks; }

  // The bar with IsMainMenu, or nullptr.
  TBar* MainMenuBar() const { return FMainMenuBar; }

  // ---- state
  bool IsCustomizing() const { return FCustomizing || FDesigning; }
  bool RunTimeCustomizing() const { return FCustomizing; }
  bool IsDesigning() const { return FDesigning; }
  bool IsLoading() const;
  bool IsDestroying() const { return (ComponentState() & csDestroying) != 0 || FDestroying; }
  bool LockUpdate() const { return FLockUpdate; }
  void SetLockUpdate(bool value);
  bool ChangingStyle() const { return FChangingStyle; }
  bool Arranging() const { return FArranging; }
  int ReadStateCount() const { return FReadStateCount; }
  bool IsResetPossible() const { return FReadStateCount == 1 && FAllowReset; }
  // The layout as built with the form, before a stored layout was loaded; nullptr for a manager
  // made after its form was built.
  const TBarDesign* Design() const { return FDesign.get(); }

  bool IsFlat() const { return FStyle == bmsFlat; }
  bool UseRecentItemsFirst() const { return FStyle != bmsStandard && FMenusShowRecentItemsFirst; }
  int GetLargeArrowWidth() const { return FLargeButtonArrowWidth - (IsFlat() ? 1 : 0); }
  // The frame of a floating bar: 3 in the flat style, else the system's sizing frame.
  int FrameWidth() const;
  int FrameHeight() const;

  // ---- metrics
  int GlyphSize() const { return FGlyphSize; }
  int ButtonWidth() const { return FButtonWidth; }
  int ButtonHeight() const { return FButtonHeight; }
  int ArrowWidth() const { return FArrowWidth; }
  // The border before a docked bar's grip (2 in the standard style, else 1), the grip (9 or 6), and
  // the menu indent (2, 12 or 8).
  int BorderMetric() const { return FBorderMetric; }
  int GripSize() const { return FGripSize; }
  int IndentMetric() const { return FIndentMetric; }
  // How much use one click adds for personalized menus (0 when every item is recent).
  int RecentUseStep() const { return FRecentUseStep; }
  // The size a bar without visible links keeps.
  TSize EmptyBarSize() const;

  // The flat style's colours.
  TColor FlatLightColor() const { return FFlatLightColor; }
  TColor FlatTintColor() const { return FFlatTintColor; }
  TColor FlatDarkColor() const { return FFlatDarkColor; }
  TColor FlatHighlightColor() const { return FFlatHighlightColor; }
  // Background, face and selection colours of bars and menus in the flat style.
  TColor FlatBkColor() const { return FFlatLightColor; }
  TColor FlatSelColor() const { return FFlatHighlightColor; }
  // Remade on system colour changes.
  void UpdateFlatColors();
  // The font the bars draw their items with (see Font refresh).
  const TFont& MenuFont() const { return *FMenuFont; }

  // ---- operations
  void DesignerModified();
  void Customizing(bool value);
  void ItemChanged(TBarItem* item);
  // The n-th category whose visibility is set; -1 when none.
  int VisibleCategoryIndex(int n) const;
  void SetCategoryItemsVisible(int index, TBarItemVisible value);
  void SetCategoryVisible(int index, bool value);
  virtual bool CanDocking(TBar* bar, TBarDockingStyle style, TDockControl* dockControl);
  virtual void DoClickItem(TBarItem* item);
  // The active bar control closes its menus.
  void EndActiveBarControlMode();
  // Every bar window rebuilds itself.
  void RebuildAllBars();
  // Every dock control repaints.
  void RepaintDockControls();
  void DoBarDockingStyleChange(TBar* bar);

  // ---- hints, toolbars popup, usage data
  // Shows the hint of the selected item control (or the text) after the hint delay, or at once
  // while hints follow each other; hides it when show is false.
  void ActivateHint(bool show, const std::string& text = std::string());
  // Adds a check button per bar the user may show or hide, then "Customize..." when allowed.
  void FillToolbarsPopup(TBarItemLinks& links);
  // Asks (39002) and, on Yes, gives every link of the bars and sub-menus its designed most-recently-
  // used flag back.
  void ResetUsageData();

  // ---- owner form and MDI
  // The owner form's messages, seen through the framework's call-window-procedure hook.
  void OwnerFormMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Help on an item (WM_HELP of the owner form): the selected item of the open menus, or without them
  // the item under the screen point, asks the application for its help context after the menus close;
  // an item without one asks nothing.
  void ItemHelp(TPoint point);
  // An MDI child was activated, created or destroyed (after the message).
  void MDIChildMessage(UINT msg, HWND child);
  // The active MDI child of an MDI frame owner (0 when none); whether it is maximised.
  HWND GetActiveMDIChild(bool* maximized = nullptr) const;
  // Adds the child's main menu to the main menu bar (or takes it away again).
  void MergeMDIChild(HWND child, bool adding);
  // The item of the maximised child's window menu at the start of the main menu bar.
  void AddSystemMenuItem(HWND child);
  void RemoveSystemMenuItem();
  // The owner is an MDI frame whose active child is maximised (its buttons show on the main menu).
  bool HasMaximizedMDIChild() const;
  // Keeps every floating bar inside the work area.
  void KeepFloatingBarsInWorkArea();
  // Floating bars hide while the program is inactive and come back with it.
  void ShowFloatingBars(bool show);
  // A sub-menu of this manager is being dragged off as a floating bar.
  bool Detaching() const { return FDetaching; }
  void SetDetaching(bool value) { FDetaching = value; }
  // The close button of a maximised MDI child's menu bar was pressed (ShowCloseButton).
  virtual void DoCloseButtonClick();

  // ---- layout store
  void SaveToRegistry(const std::string& key);
  void LoadFromRegistry(const std::string& key);
  void SaveToIniFile(const std::string& fileName);
  void LoadFromIniFile(const std::string& fileName);

  // ---- for the framework's classes
  void AddItem(TBarItem* item);
  void RemoveItem(TBarItem* item);
  void RegisterGroup(TBarGroup* group);
  void UnregisterGroup(TBarGroup* group);
  void RegisterDockControl(TDockControl* dockControl);
  void UnregisterDockControl(TDockControl* dockControl);
  void RegisterPopupMenu(TBarPopupMenu* menu);
  void UnregisterPopupMenu(TBarPopupMenu* menu);
  void SetMainMenuBar(TBar* bar) { FMainMenuBar = bar; }
  // The item control the manager's windows currently work with.
  TBarItemControl* CurrentControl() const { return FCurrentControl; }
  void SetCurrentControl(TBarItemControl* control) { FCurrentControl = control; }
  TBarItemControl* SelectedItem() const { return FSelectedItem; }
  void SetSelectedItem(TBarItemControl* control);

  // ---- customize-mode drag and drop of links
  // Drags a command (item, a new link) or a link (moved, or copied with Ctrl) over the bars and
  // menus of the manager until the button is released (drop), Esc is pressed or the capture is
  // lost (cancel). A drop outside every bar deletes a moved link.
  void DragItemLink(TBarItem* item, TBarItemLink* link);
  bool Dragging() const { return FDragging; }
  TBarItem* DragItem() const { return FDragItem; }
  TBarItemLink* DragLink() const { return FDragLink; }
  // A bar window records what a press may start to drag.
  void SetDragSource(TBarItem* item, TBarItemLink* link) {
    FDragItem = item;
    FDragLink = link;
  }
  // The toolbar window in keyboard menu mode, or nullptr.
  TBarControl* BarInMenuMode() const { return FBarInMenuMode; }
  void SetBarInMenuMode(TBarControl* control) { FBarInMenuMode = control; }
  // Bars whose window went with the owner form's window, shown again when it returns.
  std::vector<TBar*>& BarsToRestore() { return FBarsToRestore; }
  // Marks the manager as loading (before its form's components are loaded) and counts the read.
  void BeginReadState();
  // Applies the values kept while loading (called when the owner form finishes loading).
  void Loaded() override;

  // Shows or hides the customizing form; installed by the customizing form's unit. Without it the
  // manager does not enter customizing at run time.
  using TCustomizingFormHook = std::function<void(TBarManager* manager, bool show)>;
  static void SetCustomizingFormHook(TCustomizingFormHook hook);
  static bool HasCustomizingForm();
  // Set while a copy of the design is read; a manager then loads no stored layout.
  static bool ResetInProgress();
  static void SetResetInProgress(bool value);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void CalcSizeMetrics();
  // An image list changed: the items that show its images refresh them.
  void ImagesChanged(TCustomImageList* list);
  void FontChanged();
  void TakeSystemMenuFont();
  void RebuildMenuFont();

  TCustomForm* FOwnerForm = nullptr;
  bool FNotInitialised = false;
  bool FAllowCallFromAnotherForm = false;
  bool FAllowReset = true;
  bool FAlwaysMerge = false;
  bool FAlwaysSaveText = false;
  bool FAutoDockColor = true;
  bool FAutoHideEmptyBars = false;
  bool FScaled = true;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TBars> FBars;
  int FButtonArrowWidth = 9;
  bool FCanCustomize = true;
  std::unique_ptr<TBarManagerCategories> FCategories;
  TColor FDockColor = clBtnFace;
  bool FFlatCloseButton = false;
  int FHelpContext = 0;
  TCustomImageList* FHotImages = nullptr;
  std::unique_ptr<TChangeLink> FImagesLink, FHotImagesLink, FLargeImagesLink;
  TColor FImageListBkColor = 0xFF00FF;
  TCustomImageList* FImages = nullptr;
  std::string FIniFileName;
  TCustomImageList* FLargeImages = nullptr;
  int FLargeButtonArrowWidth = 14;
  bool FLargeIcons = false;
  TBarMenuAnimations FMenuAnimations = maNone;
  bool FMenusShowRecentItemsFirst = true;
  int FMostRecentItemsPercents = 95;
  TBarDockingStyles FNotDocking;
  std::string FRegistryPath;
  bool FShowCloseButton = false;
  bool FShowFullMenusAfterDelay = true;
  bool FShowHelpButton = false;
  bool FShowHint = true;
  bool FShowHintForDisabledItems = true;
  bool FShowShortCutInHint = false;
  bool FStoreInIniFile = false;
  bool FStoreInRegistry = false;
  bool FStretchGlyphs = true;
  TBarManagerStyle FStyle = bmsStandard;
  bool FSunkenBorder = false;
  bool FUseF10ForMenu = true;
  bool FUseFullReset = false;
  bool FUseSystemFont = false;
  int FWaitForDockingTime = 21;

  std::vector<TBarItem*> FItems;
  std::vector<TBarGroup*> FGroups;
  std::vector<TDockControl*> FDockControls;
  std::vector<TBarPopupMenu*> FPopupMenus;
  std::unique_ptr<TBarPopupMenuLinks> FPopupMenuLinks;
  bool FDetaching = false;
  bool FActivating = false;
  // The owner form's window went while the form stays: the next one is a re-creation.
  bool FFormWindowGone = false;
  HWND FLastActiveMDIChild = 0;
  bool FLastMDIChildMaximized = false;
  bool FMergedBarVisible = true;
  TBarManager* FMergedManager = nullptr;
  std::vector<TBar*> FBarsToRestore;
  TBar* FMainMenuBar = nullptr;
  TBarItemControl* FCurrentControl = nullptr;
  TBarItemControl* FSelectedItem = nullptr;
  bool FDragging = false;
  TBarItem* FDragItem = nullptr;
  TBarItemLink* FDragLink = nullptr;
  TBarControl* FBarInMenuMode = nullptr;

  bool FCustomizing = false;
  bool FDesigning = false;
  bool FLockUpdate = false;
  bool FChangingStyle = false;
  bool FArranging = false;
  bool FLoadingBars = false;
  bool FFontChanging = false;
  bool FDestroying = false;
  int FReadStateCount = 0;
  std::unique_ptr<TBarDesign> FDesign;

  int FGlyphSize = 16;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  int FArrowWidth = 9;
  int FBorderMetric = 2;
  int FGripSize = 9;
  int FIndentMetric = 2;
  int FRecentUseStep = 20;
  TColor FFlatLightColor = 0;
  TColor FFlatTintColor = 0;
  TColor FFlatDarkColor = 0;
  TColor FFlatHighlightColor = 0;
};
