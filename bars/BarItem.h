// Bar items: the commands of the bar framework (buttons, edits, combos, sub-items, container and list
// items) and the binding of an item to an action.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bars/Bars.h"
#include "platform/ActnList.h"
#include "platform/Controls.h"
#include "platform/StdCtrls.h"

// Every item of a manager is shown through item links (one per placement); each link that is on
// screen owns one item control. A change of the item goes down to its links' controls; a click goes
// up from the control to the item, its manager and its handler or action.
class TBarItem : public TComponent {
 public:
  explicit TBarItem(TComponent* owner);
  ~TBarItem() override;

  TBarManager* BarManager() const { return FBarManager; }
  // Moves the item to another manager's item list (the streaming parent of an item).
  void SetBarManager(TBarManager* manager);

  TBasicAction* Action() const;
  // nullptr unbinds the action (the item keeps its values); otherwise the item takes the action's
  // values (at run time all of them, while loading only those still at their defaults).
  void SetAction(TBasicAction* action);
  TBarItemActionLink* ActionLink() const { return FActionLink.get(); }

  TBarItemAlign Align() const { return FAlign; }
  void SetAlign(TBarItemAlign value);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  int Category() const { return FCategory; }
  void SetCategory(int value);
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& value);
  // While the manager customizes at run time every item with a category reads as enabled, so that it
  // can be dragged; StoredEnabled is the flag itself.
  bool Enabled() const;
  bool StoredEnabled() const { return FEnabled; }
  void SetEnabled(bool value);
  TBitmap& Glyph() { return *FGlyph; }
  const TBitmap& Glyph() const { return *FGlyph; }
  bool HasGlyph() const { return FGlyph->Width() > 0 && FGlyph->Height() > 0; }
  void SetGlyph(const TBitmap* value);
  // Tells the item that its glyph's pixels changed.
  void GlyphModified() { GlyphChanged(); }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  // A short part, optionally followed by "|" and a long part.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { FHint = value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  bool UnclickAfterDoing() const { return FUnclickAfterDoing; }
  void SetUnclickAfterDoing(bool value) { FUnclickAfterDoing = value; }
  TBarItemVisible Visible() const { return FVisible; }
  // While the form loads only the loaded value is kept; the manager applies it afterwards.
  void SetVisible(TBarItemVisible value);
  TBarItemVisible LoadedVisible() const { return FLoadedVisible; }

  // The click handler. One taken from a bound action is known as the action's own, so that a click
  // runs the action instead (its update and list handling included).
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent handler);
  bool OnClickIsActionHandler() const { return FOnClickFromAction && FOnClick; }
  TNotifyEvent OnDestroy;
  TNotifyEvent OnAfterLoaded;

  // The link whose control is being clicked, during the click only.
  TBarItemLink* ClickItemLink() const { return FClickItemLink; }
  void SetClickItemLink(TBarItemLink* link) { FClickItemLink = link; }

  // ivAlways, or ivInCustomizing while the manager customizes.
  bool ActuallyVisible() const;
  // The first link whose control is the active one.
  TBarItemLink* FocusedLink() const;
  bool HasControls() const;
  bool HasImageInList() const;
  int Index() const;
  int LinkCount() const { return static_cast<int>(FLinks.size()); }
  TBarItemLink* GetLink(int index) const;  // nullptr outside the range
  bool IsDestroying() const { return (ComponentState() & csDestroying) != 0 || FDestroying; }
  bool IsLoading() const { return (ComponentState() & csLoading) != 0; }
  bool IsDesigning() const;

  virtual void BarManagerChanged() {}
  virtual bool CanClick() const { return true; }
  // Items of the framework that stand for a window (not commands) leave the bars while customizing.
  virtual bool ShownWhileCustomizing() const { return true; }
  virtual void CaptionChanged();
  virtual void EnabledChanged();
  virtual void GlyphChanged();
  // True when the item is enabled and its caption shows for the link.
  virtual bool CaptionUsable(const TBarItemLink* link) const;
  // Items with a hot or a large image of their own (refreshed when those image lists change).
  virtual bool UsesHotImages() const { return false; }
  virtual bool UsesLargeImages() const { return false; }
  virtual void HotGlyphChanged() {}
  virtual void LargeGlyphChanged() {}
  // A bar of the manager is inserted or removed.
  virtual void BarNotification(TOperation /*operation*/, TBar* /*bar*/) {}
  virtual void ShortCutChanged();
  virtual void RepaintControls();
  virtual void RebuildControls();
  virtual void VisibleChanged();
  // CanClick, then ExecuteClick (a checked button first toggles Down).
  virtual void Click();
  // Runs the manager's click notification and DoClick; an exception goes to the application's
  // handler and does not escape.
  virtual void ExecuteClick();
  // The item's OnClick, or the bound action when OnClick is the action's own handler or unset.
  virtual void DoClick();
  // Takes the action's values; with checkDefaults only those the item still has at their defaults.
  virtual void ActionChange(TObject* sender, bool checkDefaults);
  // Writes the item's values into an action.
  void AssignTo(TPersistent* dest) const override;

  // Each link whose control exists asks its window to rebuild.
  void RebuildLinkWindows();

  // Category numbers moved by the manager's category list (no checks, no notifications).
  void SetCategoryStored(int value) { FCategory = value; }
  // The manager goes first: the item forgets it.
  void ForgetBarManager() { FBarManager = nullptr; }
  // The visibility read while the form loaded.
  void ApplyLoadedVisible() { SetVisible(FLoadedVisible); }

  // For TBarItemLink: the item's own list of links.
  void AddLink(TBarItemLink* link);
  void RemoveLink(TBarItemLink* link);

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  bool IsActionLinked() const;

  // Kinds that do not follow the caption with their hint (sub-items).
  virtual bool HintFollowsCaption() const { return true; }

 private:
  friend class TBarItemActionLink;

  TBarManager* FBarManager = nullptr;
  std::unique_ptr<TBarItemActionLink> FActionLink;
  TBarItemAlign FAlign = iaLeft;
  std::string FCaption;
  int FCategory = -1;
  TBarItemLink* FClickItemLink = nullptr;
  std::string FDescription;
  bool FEnabled = true;
  std::unique_ptr<TBitmap> FGlyph;
  int FHelpContext = 0;
  std::string FHint;
  int FImageIndex = -1;
  std::vector<TBarItemLink*> FLinks;
  TBarItemVisible FLoadedVisible = ivAlways;
  TShortCut FShortCut = 0;
  bool FUnclickAfterDoing = false;
  TBarItemVisible FVisible = ivAlways;
  bool FDestroying = false;
  TNotifyEvent FOnClick;
  bool FOnClickFromAction = false;
};

// Binds an action to an item: the action's caption, checked state, enabled state, help context,
// hint, image index, shortcut, visibility and execute handler flow into the item while the item
// still shows the action's value.
class TBarItemActionLink : public TBasicActionLink {
 public:
  explicit TBarItemActionLink(TBarItem* client);

  // A property is linked while the item still shows the value the action last gave it.
  bool IsCaptionLinked() const;
  bool IsCheckedLinked() const;
  bool IsEnabledLinked() const;
  bool IsHelpContextLinked() const;
  bool IsHintLinked() const;
  bool IsImageIndexLinked() const;
  bool IsShortCutLinked() const;
  bool IsVisibleLinked() const;
  bool IsOnExecuteLinked() const;

  void SetCaption(const std::string& value) override;
  void SetChecked(bool value) override;
  void SetEnabled(bool value) override;
  void SetHelpContext(int value) override;
  void SetHint(const std::string& value) override;
  void SetImageIndex(int value) override;
  void SetShortCut(TShortCut value) override;
  void SetVisible(bool value) override;
  // Takes the action's values as the ones the item shows now.
  void Remember();

 protected:
  void Change() override;

 private:
  TBarItem* FClient;
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  int FHelpContext = 0;
  std::string FHint;
  int FImageIndex = -1;
  TShortCut FShortCut = 0;
  bool FVisible = true;
};

// ---------------------------------------------------------------------------------------------
// Buttons

class TBarButton : public TBarItem {
 public:
  explicit TBarButton(TComponent* owner);

  bool AllowAllUp() const { return FAllowAllUp; }
  // Every button of the group takes the value.
  void SetAllowAllUp(bool value);
  TBarButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TBarButtonStyle value);
  bool CloseSubMenuOnClick() const { return FCloseSubMenuOnClick; }
  void SetCloseSubMenuOnClick(bool value) { FCloseSubMenuOnClick = value; }
  bool DropDownEnabled() const { return FDropDownEnabled; }
  void SetDropDownEnabled(bool value);
  TBarPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TBarPopupMenu* value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  bool Down() const { return FDown; }
  // Only checked buttons go down; in a group another button goes up, and the last down button of a
  // group without AllowAllUp stays down.
  void SetDown(bool value);
  bool Lowered() const { return FLowered; }
  void SetLowered(bool value);
  TBarPaintStyle PaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TBarPaintStyle value);

  void Click() override;
  bool CaptionUsable(const TBarItemLink* link) const override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  // Pops the drop-down menu up at the screen point beside the control that opens it (its first item
  // selected when opened from the keyboard); returns when the menu has closed.
  void ShowDropDownMenu(int x, int y, bool byMouse, TBarItemControl* opener);

  virtual void ButtonStyleChanged();
  virtual void DownChanged();
  virtual void DropDownEnabledChanged();
  virtual void PaintStyleChanged();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool FAllowAllUp = false;
  TBarButtonStyle FButtonStyle = bsDefault;
  bool FCloseSubMenuOnClick = true;
  bool FDown = false;
  bool FDropDownEnabled = true;
  TBarPopupMenu* FDropDownMenu = nullptr;
  int FGroupIndex = 0;
  bool FLowered = false;
  TBarPaintStyle FPaintStyle = psStandard;
};

// ---------------------------------------------------------------------------------------------
// Window items: edits and combos

class TBarWindowItem : public TBarItem {
 public:
  explicit TBarWindowItem(TComponent* owner);

  const std::string& Text() const { return FText; }
  virtual void SetText(const std::string& value);
  bool CanClick() const override { return false; }

  TNotifyEvent OnChange;
  TNotifyEvent OnCurChange;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  virtual void DoChange();
  virtual void DoCurChange();
  // The link whose control edits now (its in-place window is shown), or nullptr.
  TBarItemLink* EditingLink() const;
  // The text being edited in that window, else Text.
  std::string CurText() const;

 private:
  std::string FText;
};

class TBarEdit : public TBarWindowItem {
 public:
  explicit TBarEdit(TComponent* owner);

  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  int Width() const { return FWidth; }
  void SetWidth(int value);

  bool CaptionUsable(const TBarItemLink* link) const override;
  // Fills the rectangle with the canvas brush and draws the text inside it.
  virtual void DrawInterior(TCanvas& canvas, const TRect& rect, TBarItemLink* link);
  virtual void WidthChanged();

 private:
  int FMaxLength = 0;
  bool FReadOnly = false;
  bool FShowCaption = false;
  int FWidth = 100;
};

class TCustomBarCombo : public TBarEdit {
 public:
  explicit TCustomBarCombo(TComponent* owner);

  bool ShowEditor() const { return FShowEditor; }
  void SetShowEditor(bool value);

  // True for every key but Esc, Enter and Tab; the event may change the answer.
  virtual bool CheckKeyForDropDownWindow(int key, unsigned shift);
  std::function<void(TObject* sender, int key, unsigned shift, bool& allow)> OnCheckKeyForDropDownWindow;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  // Supplies the window that drops down (combos without a list of their own).
  std::function<void(TObject* sender, HWND& window)> OnGetDropDownWindow;

  // Opens the drop-down window under the screen point of the control (X, Y); closes it again.
  virtual void DropDown(int x, int y);
  virtual void CloseUp();
  virtual HWND GetDropDownWindow();
  virtual void InitDropDownWindow() {}
  // The drop-down window handles a key while it is open (list combos move their selection).
  virtual void DropDownKey(int /*key*/) {}

 protected:
  virtual void DroppedDownHook() {}

 public:
 private:
  bool FShowEditor = true;
};

// Where a drop-down window of size (w, h) opens under the screen point (x, y) of a control of size
// (controlWidth, controlHeight) within the work area; inMenuOrVertical when the control is in a menu
// or a vertical toolbar.
TPoint DropDownPosition(int x, int y, int w, int h, int controlWidth, int controlHeight, const TRect& work,
                        bool inMenuOrVertical);

class TBarDropDownListBox;
class TBarCustomCombo : public TCustomBarCombo {
 public:
  explicit TBarCustomCombo(TComponent* owner);
  ~TBarCustomCombo() override;

  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int value) { FDropDownCount = value; }
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int value) { FDropDownWidth = value; }

  // The entries of the list (empty here; list combos have strings).
  virtual int EntryCount() const { return 0; }
  virtual std::string EntryText(int /*index*/) const { return std::string(); }
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  virtual void MeasureItemWidth(int index, int& width);
  virtual int GetDropDownWidth();
  // The canvas the entries are drawn on: the list's, or the control's while drawing its box.
  TCanvas* GetCanvas();
  TBarDropDownListBox* ListBox();
  // The list's selection was chosen with the mouse.
  virtual void ListChosen(int /*index*/) {}
  HWND GetDropDownWindow() override;
  void CloseUp() override;
  void DrawInterior(TCanvas& canvas, const TRect& rect, TBarItemLink* link) override;

  std::function<void(TObject* sender, int index, const TRect& rect, TOwnerDrawState state)> OnDrawItem;
  std::function<void(TObject* sender, int index, int& height)> OnMeasureItem;

 protected:
  bool FDrawingInEdit = false;
  TCanvas* FOverrideCanvas = nullptr;
  // The index drawn in the box.
  virtual int CurItemIndex() const { return -1; }

 private:
  int FDropDownCount = 8;
  int FDropDownWidth = 0;
  TBarDropDownListBox* FListBox = nullptr;
};

class TBarCombo : public TBarCustomCombo {
 public:
  explicit TBarCombo(TComponent* owner);

  TStringList& Items() { return FItems; }
  void SetItems(const TStrings& value) { FItems.Assign(&value); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value) { FItemHeight = value; }
  void SetText(const std::string& value) override;

  int EntryCount() const override { return const_cast<TStringList&>(FItems).Count(); }
  std::string EntryText(int index) const override { return const_cast<TStringList&>(FItems).Strings(index); }
  bool CheckKeyForDropDownWindow(int key, unsigned shift) override;
  void InitDropDownWindow() override;
  void DropDown(int x, int y) override;
  void CloseUp() override;
  void DropDownKey(int key) override;
  void DoCurChange() override;
  void ListChosen(int index) override;
  void MeasureItem(int index, int& height) override;
  // The list box follows the text being edited.
  void SyncListWithText();

 protected:
  void DroppedDownHook() override;
  int CurItemIndex() const override;

 private:
  void ItemsChanged();

  TStringList FItems;
  int FItemIndex = -1;
  bool FSorted = false;
  int FItemHeight = 0;
};

// The index of the string that agrees longest with the start of text (compared in upper case); ties
// keep the earlier string; -1 when no string shares a first character.
int FindComboItem(const TStrings& items, const std::string& text);

// ---------------------------------------------------------------------------------------------
// Sub-items, containers and list items

class TCustomBarSubItem : public TBarItem {
 public:
  explicit TCustomBarSubItem(TComponent* owner);
  ~TCustomBarSubItem() override;

  TBarItemLinks& ItemLinks() { return *FItemLinks; }
  const TBarItemLinks& ItemLinks() const { return *FItemLinks; }
  void SetItemLinks(const TBarItemLinks& value);
  int BarSize() const { return FBarSize; }
  void SetBarSize(int value) { FBarSize = value < 0 ? 0 : value; }
  bool Detachable() const { return FDetachable; }
  void SetDetachable(bool value) { FDetachable = value; }
  // The index of the bar the menu turns into when dragged off, -1 for none.
  int DetachingBar() const;
  void SetDetachingBar(int value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);

  bool CanClick() const override { return false; }
  // False for this item itself and for a sub-item whose links already contain this one.
  bool CanContain(const TBarItem* item) const;
  void BarManagerChanged() override;
  void BarNotification(TOperation operation, TBar* bar) override;

  TNotifyEvent OnDetaching;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnPopup;
  // Paints the side bar of the item's menu (BarSize wide).
  std::function<void(TObject* sender, TCanvas& canvas, const TRect& rect)> OnPaintBar;

 protected:
  bool HintFollowsCaption() const override { return false; }

 private:
  std::unique_ptr<TBarItemLinks> FItemLinks;
  int FBarSize = 0;
  bool FDetachable = false;
  TBar* FDetachingBar = nullptr;
  bool FShowCaption = true;
};

class TBarSubItem : public TCustomBarSubItem {
 public:
  explicit TBarSubItem(TComponent* owner);

  bool AllowCustomizing() const { return FAllowCustomizing; }
  void SetAllowCustomizing(bool value) { FAllowCustomizing = value; }

 private:
  bool FAllowCustomizing = true;
};

// An item that stands in a menu for links it generates when the menu opens.
class TCustomBarContainerItem : public TCustomBarSubItem {
 public:
  explicit TCustomBarContainerItem(TComponent* owner);
  ~TCustomBarContainerItem() override;

  // Inserts the generated links into links at index, each marked as generated by containerLink.
  virtual void AddListedItemLinks(TBarItemLinks& links, int index, TBarItemLink* containerLink,
                                  bool callGetData);
  virtual void DeleteListedItemLinks(TBarItemLinks& links, int index) = 0;
  virtual void ClearGenerated() { FGenerated = false; }
  virtual bool FirstLinkBeginsGroup() const { return true; }
  bool Generated() const { return FGenerated; }
  void SetGenerated(bool value) { FGenerated = value; }

  TNotifyEvent OnGetData;

 private:
  bool FGenerated = false;
};

class TBarContainerItem : public TCustomBarContainerItem {
 public:
  explicit TBarContainerItem(TComponent* owner);
  void AddListedItemLinks(TBarItemLinks& links, int index, TBarItemLink* containerLink,
                          bool callGetData) override;
  void DeleteListedItemLinks(TBarItemLinks& links, int index) override;
};

// A list of strings shown as numbered commands; "-" entries separate groups.
class TBarListItem : public TCustomBarContainerItem {
 public:
  explicit TBarListItem(TComponent* owner);
  ~TBarListItem() override;

  TStringList& Items() { return FItems; }
  void SetItems(const TStrings& value) { FItems.Assign(&value); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value) { FItemIndex = value; }
  // The number of the data string (strings other than "-") at ItemIndex, -1 when none.
  int DataIndex() const;
  void SetDataIndex(int value);
  bool ShowCheck() const { return FShowCheck; }
  void SetShowCheck(bool value) { FShowCheck = value; }
  bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool value) { FShowNumbers = value; }

  void AddListedItemLinks(TBarItemLinks& links, int index, TBarItemLink* containerLink,
                          bool callGetData) override;
  void DeleteListedItemLinks(TBarItemLinks& links, int index) override;
  void ClearGenerated() override;
  void ExecuteClick() override;
  void Notification(TComponent* component, TOperation operation) override;
  // The text shown for one string.
  virtual void GetDisplayText(const std::string& source, std::string& text) const { text = source; }

  int GeneratedButtonCount() const { return static_cast<int>(FButtons.size()); }
  TBarButton* GeneratedButton(int index) const { return FButtons[static_cast<std::size_t>(index)]; }

 private:
  void FreeButtons();

  TStringList FItems;
  int FItemIndex = -1;
  bool FShowCheck = false;
  bool FShowNumbers = true;
  std::vector<TBarButton*> FButtons;
  // The strings and enabled state the generated buttons were made from.
  std::vector<std::string> FButtonSource;
  bool FButtonsEnabled = true;
  bool FItemsChanged = false;
};
