// List views drawn by us: one column of items, each with a state image, a small image and a caption,
// a single selection that stays visible without the focus, keyboard and wheel scrolling with a
// vertical scroll bar, and items dragged onto other items of the same view.
//
// An item's row shows, from the left: its state image (StateImages, when set), its small image
// (SmallImages, when set) and its caption. Selecting an item (a click, the keys, SetSelected) makes
// it the focused item too and raises OnSelectItem for the item that loses the selection and then for
// the one that gains it.
//
// With DragMode dmAutomatic a press on an item and a move of a few pixels with the button held start
// a drag of the selected item: OnDragOver asks whether a drop at the mouse is accepted (the cursor
// shows it) and the release over the view raises OnDragDrop when it was. Esc or losing the capture
// cancels the drag.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"

class TCustomImageList;
class TChangeLink;
class TListView;
class TScrollBar;

// One item of a list view.
class TListItem {
 public:
  explicit TListItem(TListView* owner) : FOwner(owner) {}

  TListView* ListView() const { return FOwner; }
  int Index() const;
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // The state image shown before the small image; -1 for none.
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int value);
  bool Selected() const;
  void SetSelected(bool value);
  bool Focused() const;
  void SetFocused(bool value);
  // The item's row in client coordinates (empty when scrolled out of view).
  TRect DisplayRect() const;
  std::intptr_t Data() const { return FData; }
  void SetData(std::intptr_t value) { FData = value; }

 private:
  TListView* FOwner;
  std::string FCaption;
  int FImageIndex = -1;
  int FStateIndex = -1;
  std::intptr_t FData = 0;
};

// The items of a list view, in their order.
class TListItems {
 public:
  explicit TListItems(TListView* owner) : FOwner(owner) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError outside 0 .. Count - 1.
  TListItem* Item(int index) const;
  TListItem* operator[](int index) const { return Item(index); }
  TListItem* Add();
  // At 0 .. Count.
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int IndexOf(const TListItem* item) const;
  // Between BeginUpdate and EndUpdate the view is not repainted.
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TListView;
  TListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
};

// What lies at a point of a list view.
using THitTests = unsigned;
constexpr THitTests htNowhere = 1;
constexpr THitTests htOnStateIcon = 2;
constexpr THitTests htOnIcon = 4;
constexpr THitTests htOnLabel = 8;
constexpr THitTests htOnItem = htOnStateIcon | htOnIcon | htOnLabel;

using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;

class TListView : public TCustomControl {
 public:
  explicit TListView(TComponent* owner);
  ~TListView() override;

  TListItems& Items() { return FItems; }
  const TListItems& Items() const { return FItems; }
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* value);
  // The selected item, or null.
  TListItem* Selected() const { return FSelected; }
  void SetSelected(TListItem* item);
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* item);
  // The first item shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int value);
  // The height of one row.
  int RowHeight() const;
  // The number of rows the client area shows whole (at least 1).
  int VisibleRowCount() const;
  // Scrolls so that the item's row is shown whole.
  void MakeVisible(const TListItem* item);

  // Below the selected item's caption when its row is shown; else the top-left corner.
  TPoint ContextPopupPoint() const override;

  // The item whose row holds the client point, or null.
  TListItem* GetItemAt(int x, int y) const;
  THitTests GetHitTestInfoAt(int x, int y) const;

  // Whether a drag of this view's items is running.
  bool ItemDragging() const { return FDragging; }

  TLVSelectItemEvent OnSelectItem;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void Resize() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TListItem;
  friend class TListItems;

  class TListScrollBar;

  void ItemChanged(const TListItem* item);
  void ItemsChanged();
  void ItemRemoving(TListItem* item);
  // The columns where the state image, the small image and the caption begin.
  int StateLeft() const { return 2; }
  int ImageLeft() const;
  int CaptionLeft() const;
  int ListWidth() const;
  TRect RowRect(int index) const;
  void SelectIndex(int index);
  void UpdateScrollBar();
  void Scrolled(int position);
  void CancelDrag();
  void DragOverAt(int x, int y);

  TListItems FItems;
  TCustomImageList* FSmallImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  std::unique_ptr<TChangeLink> FImagesLink;
  TListItem* FSelected = nullptr;
  TListItem* FFocused = nullptr;
  int FTopIndex = 0;
  int FUpdateCount = 0;
  TListScrollBar* FScrollBar = nullptr;
  bool FPlacingBar = false;
  // A press that may start a drag, and the drag.
  bool FPressed = false;
  TPoint FPressPoint;
  bool FDragging = false;
  bool FDragAccepted = false;
  bool FReleasing = false;
};
