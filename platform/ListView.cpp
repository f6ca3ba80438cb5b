// List views drawn by us.
#include "platform/ListView.h"

#include <QWidget>
#include <algorithm>

#include "platform/ImgList.h"
#include "platform/KeyCodes.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/Theme.h"
#include "platform/WindowImpl.h"

// ---------------------------------------------------------------------------------------------
// The scroll bar of a list view: it never takes the focus and reports to the view.

class TListView::TListScrollBar : public TScrollBar {
 public:
  // The bar starts hidden. UpdateScrollBar shows it only once more rows exist than fit the view.
  explicit TListScrollBar(TListView* view) : TScrollBar(view) {
    SetKind(sbVertical);
    SetTabStop(false);
    SetVisible(false);
    // Each scroll code becomes a row target relative to the view's current top index, not to the
    // bar's own value. The view clamps the target, and the clamped top is written back into pos so
    // the thumb matches the view.
    OnScroll = [view](TObject*, TScrollCode code, int& pos) {
      int target = view->TopIndex();
      const int page = view->VisibleRowCount();
      switch (code) {
        case scLineUp:
          target -= 1;
          break;
        case scLineDown:
          target += 1;
          break;
        case scPageUp:
          target -= page;
          break;
        case scPageDown:
          target += page;
          break;
        case scTop:
          target = 0;
          break;
        case scBottom:
          // A target past the end: SetTopIndex clamps it to the last full page. With 100 items and
          // 10 visible rows the top becomes 90.
          target = view->Items().Count();
          break;
        case scPosition:
        case scTrack:
          // The bar's range is 0..Count-1, so a thumb position is a row index.
          target = pos;
          break;
        default:
          break;
      }
      view->Scrolled(target);
      pos = view->TopIndex();
    };
  }

 protected:
  // Once the native widget exists it is set to Qt::NoFocus, so a click on the bar leaves the
  // keyboard focus in the list. The window record may be missing, which is why it is checked.
  void WindowCreated() override {
    TScrollBar::WindowCreated();
    if (winlayer::TWindowRecord* r = winlayer::Record(Handle()); r && r->Native)
      r->Native->setFocusPolicy(Qt::NoFocus);
  }
};

// ---------------------------------------------------------------------------------------------
// TListItem

int TListItem::Index() const {
  // A linear search of the owner's list. It gives -1 for an item that is no longer in it.
  return FOwner->Items().IndexOf(this);
}

// Each setter notifies the owner only on a real change. The owner repaints unless an update is in
// progress.
void TListItem::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  FOwner->ItemChanged(this);
}

void TListItem::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  FOwner->ItemChanged(this);
}

void TListItem::SetStateIndex(int value) {
  if (value == FStateIndex) return;
  FStateIndex = value;
  FOwner->ItemChanged(this);
}

bool TListItem::Selected() const {
  // The view keeps a single selected item, so an item is selected only when it is that one.
  return FOwner->Selected() == this;
}

// Clearing takes effect only when this item holds the selection; otherwise another item's
// selection is left untouched.
void TListItem::SetSelected(bool value) {
  if (value)
    FOwner->SetSelected(this);
  else if (Selected())
    FOwner->SetSelected(nullptr);
}

bool TListItem::Focused() const {
  return FOwner->ItemFocused() == this;
}

// Follows the same rule as SetSelected, applied to the focused item.
void TListItem::SetFocused(bool value) {
  if (value)
    FOwner->SetItemFocused(this);
  else if (Focused())
    FOwner->SetItemFocused(nullptr);
}

TRect TListItem::DisplayRect() const {
  // The rectangle is empty for rows scrolled above the top, for rows that start below the client
  // area, and for an item no longer listed (index -1).
  return FOwner->RowRect(Index());
}

// ---------------------------------------------------------------------------------------------
// TListItems

TListItem* TListItems::Item(int index) const {
  // Valid indexes are 0..Count-1. Anything else throws EListError.
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)].get();
}

TListItem* TListItems::Add() {
  return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
  // An index equal to Count is allowed and appends. The list owns the item; the returned pointer
  // stays valid until the item is deleted or cleared.
  if (index < 0 || index > Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  auto item = std::make_unique<TListItem>(FOwner);
  TListItem* result = item.get();
  FItems.insert(FItems.begin() + index, std::move(item));
  // Re-clamps the top index, updates the scroll bar and repaints, unless an update is in progress.
  FOwner->ItemsChanged();
  return result;
}

void TListItems::Delete(int index) {
  // Item validates the index before anything changes. The view drops its selected and focused
  // pointers before erase destroys the item. No OnSelectItem event fires for a removed selection.
  TListItem* item = Item(index);
  FOwner->ItemRemoving(item);
  FItems.erase(FItems.begin() + index);
  FOwner->ItemsChanged();
}

void TListItems::Clear() {
  // An empty list returns without any relayout or repaint.
  if (FItems.empty()) return;
  for (const auto& item : FItems) FOwner->ItemRemoving(item.get());
  FItems.clear();
  FOwner->ItemsChanged();
}

int TListItems::IndexOf(const TListItem* item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

void TListItems::BeginUpdate() {
  // Updates nest. While the count is above zero, ItemsChanged and ItemChanged do nothing.
  ++FOwner->FUpdateCount;
}

void TListItems::EndUpdate() {
  // Only the outermost EndUpdate relays the view out, and it does so once. A call that has no
  // matching BeginUpdate is ignored.
  if (FOwner->FUpdateCount > 0 && --FOwner->FUpdateCount == 0) FOwner->ItemsChanged();
}

// ---------------------------------------------------------------------------------------------
// TListView

TListView::TListView(TComponent* owner) : TCustomControl(owner), FItems(this) {
  // Opaque because Paint fills the whole client area before drawing rows.
  SetControlStyle(ControlStyle() | csOpaque);
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(Left(), Top(), 120, 96);
  FImagesLink = std::make_unique<TChangeLink>();
  // Row height and column positions depend on the image lists, so any change in them relays the
  // view out.
  FImagesLink->OnChange = [this](TObject*) { ItemsChanged(); };
  FScrollBar = new TListScrollBar(this);
  FScrollBar->SetParent(this);
}

// Unregisters the link from both image lists, so they no longer notify this view after it is gone.
TListView::~TListView() {
  if (FSmallImages) FSmallImages->UnRegisterChanges(FImagesLink.get());
  if (FStateImages) FStateImages->UnRegisterChanges(FImagesLink.get());
}

void TListView::SetSmallImages(TCustomImageList* value) {
  // SetImageListField reports whether the list really changed. Only then is the view relaid out.
  if (SetImageListField(FSmallImages, value, FImagesLink.get(), this)) ItemsChanged();
}

void TListView::SetStateImages(TCustomImageList* value) {
  if (SetImageListField(FStateImages, value, FImagesLink.get(), this)) ItemsChanged();
}

void TListView::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // The two lists are checked separately because one list may serve as both. A freed list is
  // dropped so that RowHeight and Paint no longer use it.
  if (component == FSmallImages) {
    FSmallImages = nullptr;
    ItemsChanged();
  }
  if (component == FStateImages) {
    FStateImages = nullptr;
    ItemsChanged();
  }
}

void TListView::SetSelected(TListItem* item) {
  // Selecting the item already selected only moves the focus to it and fires no events.
  if (item == FSelected) {
    if (item) SetItemFocused(item);
    return;
  }
  TGuardedPtr<TListView> self(this);
  TListItem* old = FSelected;
  // State changes before any event fires. Focus follows a new item, but clearing the selection
  // leaves the focus where it was.
  FSelected = item;
  if (item) FFocused = item;
  Invalidate();
  // The old item's deselection event fires first. The guard is tested after it, so nothing touches
  // a view a handler has destroyed.
  if (old && OnSelectItem) OnSelectItem(this, old, false);
  if (!self) return;
  // The handler may have chosen another item meanwhile.
  if (item && FSelected == item) {
    MakeVisible(item);
    if (OnSelectItem) OnSelectItem(this, item, true);
  }
}

void TListView::SetItemFocused(TListItem* item) {
  if (item == FFocused) return;
  FFocused = item;
  Invalidate();
}

// The text height of "Wg", at least 13, plus 3; it grows if a small image needs 2 more or a state
// image 1 more. For example, text 15 gives 18, and 18-pixel small images give 20. The canvas font
// is set on every call.
int TListView::RowHeight() const {
  TCanvas& canvas = const_cast<TListView*>(this)->Canvas();
  canvas.Font().Assign(&Font());
  int height = std::max(canvas.TextHeight("Wg"), 13) + 3;
  if (FSmallImages) height = std::max(height, FSmallImages->Height() + 2);
  if (FStateImages) height = std::max(height, FStateImages->Height() + 1);
  return height;
}

int TListView::VisibleRowCount() const {
  // Counts only full rows, and at least 1 (96 / 18 = 5), so paging and clamping still move in a
  // view shorter than one row.
  return std::max(1, ClientHeight() / RowHeight());
}

void TListView::SetTopIndex(int value) {
  // With 20 items and 5 visible rows the top stays within 0..15, so the last page is never left
  // partly empty.
  const int maxTop = std::max(0, FItems.Count() - VisibleRowCount());
  value = std::clamp(value, 0, maxTop);
  if (value == FTopIndex) return;
  FTopIndex = value;
  UpdateScrollBar();
  Invalidate();
}

void TListView::Scrolled(int position) {
  // The scroll bar's entry point; it clamps like any other change of top.
  SetTopIndex(position);
}

// Scrolls as little as possible. An item below the view becomes the last full row: with top 0, 5
// visible rows and index 7, the top becomes 3.
void TListView::MakeVisible(const TListItem* item) {
  const int index = FItems.IndexOf(item);
  if (index < 0) return;
  if (index < FTopIndex)
    SetTopIndex(index);
  else if (index >= FTopIndex + VisibleRowCount())
    SetTopIndex(index - VisibleRowCount() + 1);
}

int TListView::ListWidth() const {
  // A visible scroll bar takes its width from the rows.
  const int width = ClientWidth() - (FScrollBar && FScrollBar->Visible() ? FScrollBar->Width() : 0);
  return std::max(0, width);
}

int TListView::ImageLeft() const {
  // Columns run left to right: state icon, 2 pixels, small image, 4 pixels, caption. Without small
  // images the caption starts 2 pixels after ImageLeft.
  return StateLeft() + (FStateImages ? FStateImages->Width() + 2 : 0);
}

int TListView::CaptionLeft() const {
  return ImageLeft() + (FSmallImages ? FSmallImages->Width() + 4 : 2);
}

TRect TListView::RowRect(int index) const {
  // A partly visible last row still gets a rectangle, so Paint draws it clipped. An empty
  // rectangle marks every other row outside the view.
  if (index < FTopIndex || index >= FItems.Count()) return TRect{};
  const int top = (index - FTopIndex) * RowHeight();
  if (top >= ClientHeight()) return TRect{};
  return TRect{0, top, ListWidth(), top + RowHeight()};
}

TPoint TListView::ContextPopupPoint() const {
  // The selected row's rectangle; it is empty when nothing is selected or the row is off-screen,
  // and then the control's default point is used.
  const TRect row = FSelected ? RowRect(FSelected->Index()) : TRect{};
  if (row.Width() <= 0) return TCustomControl::ContextPopupPoint();
  // Just below the caption of the selected row, held within the client height for a clipped last
  // row.
  return TPoint{std::min(CaptionLeft(), row.Right - 1), std::min(row.Bottom, ClientHeight())};
}

TListItem* TListView::GetItemAt(int x, int y) const {
  if (x < 0 || x >= ListWidth() || y < 0) return nullptr;
  // Rows are counted from the top index by whole row heights. A point past the last item gives
  // null.
  const int index = FTopIndex + y / RowHeight();
  return index < FItems.Count() ? FItems.Item(index) : nullptr;
}

THitTests TListView::GetHitTestInfoAt(int x, int y) const {
  TListItem* item = GetItemAt(x, y);
  if (!item) return htNowhere;
  // The tests run state icon, then image, then label. The label spans 2 pixels either side of the
  // text, matching the box Paint fills.
  if (FStateImages && x >= StateLeft() && x < StateLeft() + FStateImages->Width()) return htOnStateIcon;
  if (FSmallImages && x >= ImageLeft() && x < ImageLeft() + FSmallImages->Width()) return htOnIcon;
  TCanvas& canvas = const_cast<TListView*>(this)->Canvas();
  canvas.Font().Assign(&Font());
  if (x >= CaptionLeft() - 2 && x < CaptionLeft() + canvas.TextWidth(item->Caption()) + 2) return htOnLabel;
  return htNowhere;
}

void TListView::ItemChanged(const TListItem* item) {
  (void)item;
  // A single item's change keeps the geometry, so a repaint is enough.
  if (FUpdateCount == 0) Invalidate();
}

void TListView::ItemsChanged() {
  if (FUpdateCount > 0) return;
  const int maxTop = std::max(0, FItems.Count() - VisibleRowCount());
  // Clamps the field directly rather than through SetTopIndex, which would skip the scroll-bar
  // update when the top is unchanged.
  FTopIndex = std::clamp(FTopIndex, 0, maxTop);
  UpdateScrollBar();
  Invalidate();
}

void TListView::ItemRemoving(TListItem* item) {
  // Drops the view's pointers to an item about to be destroyed; no events fire.
  if (item == FFocused) FFocused = nullptr;
  if (item == FSelected) FSelected = nullptr;
}

void TListView::UpdateScrollBar() {
  // The flag makes any call that arrives while the bar is being placed return at once.
  if (!FScrollBar || FPlacingBar) return;
  FPlacingBar = true;
  const TRect client = ClientRect();
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  // Needed only when the items exceed the full rows that fit. The bar is placed on the right edge
  // even when it stays hidden.
  const bool needed = FItems.Count() > std::max(1, client.Height() / RowHeight());
  FScrollBar->SetBounds(client.Right - width, 0, width, client.Height());
  if (needed) {
    const int page = VisibleRowCount();
    FScrollBar->SetPageSize(page);
    // The page is the visible row count and the position is the top index, so the thumb covers
    // exactly the visible rows.
    FScrollBar->SetParams(FTopIndex, 0, std::max(0, FItems.Count() - 1));
    FScrollBar->SetSmallChange(1);
    FScrollBar->SetLargeChange(page);
  }
  FScrollBar->SetVisible(needed);
  FPlacingBar = false;
}

void TListView::Resize() {
  TCustomControl::Resize();
  // A new height changes how many rows fit, so the top is re-clamped and the bar updated.
  ItemsChanged();
}

void TListView::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  // A disabled view is filled in the button-face colour.
  canvas.Brush().SetColor(Enabled() ? Color() : clBtnFace);
  canvas.FillRect(client);
  canvas.Font().Assign(&Font());
  canvas.SetBkMode(bkTransparent);
  const int height = RowHeight();
  const bool focused = Focused();
  for (int index = FTopIndex; index < FItems.Count(); ++index) {
    const TRect row = RowRect(index);
    // The first row that starts below the client area ends the loop.
    if (row.IsEmpty()) break;
    TListItem* item = FItems.Item(index);
    if (FStateImages && item->StateIndex() >= 0)
      FStateImages->Draw(canvas, StateLeft(), row.Top + (height - FStateImages->Height()) / 2,
                         item->StateIndex());
    if (FSmallImages && item->ImageIndex() >= 0)
      FSmallImages->Draw(canvas, ImageLeft(), row.Top + (height - FSmallImages->Height()) / 2,
                         item->ImageIndex());
    const int textWidth = canvas.TextWidth(item->Caption());
    const int textHeight = canvas.TextHeight(item->Caption());
    // The selection fill and the focus rectangle both use this box: 2 pixels beyond the text on
    // each side, cut at the row's right edge.
    TRect label{CaptionLeft() - 2, row.Top + 1, std::min(row.Right, CaptionLeft() + textWidth + 2),
                row.Bottom - 1};
    TColor textColor = Enabled() ? clWindowText : clGrayText;
    if (item == FSelected) {
      // The selection stays visible without the focus, in the face colour.
      canvas.Brush().SetColor(focused ? clHighlight : clBtnFace);
      canvas.FillRect(label);
      if (focused) textColor = clHighlightText;
    }
    canvas.Font().SetColor(textColor);
    // The text goes over what is below it: a solid brush would fill its box.
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(CaptionLeft(), row.Top + (height - textHeight) / 2, item->Caption());
    // Restored so the next row's selection fill paints solid.
    canvas.Brush().SetStyle(bsSolid);
    // The focus rectangle appears only while the view has the keyboard focus.
    if (item == FFocused && focused) DrawFocusRect(canvas, label);
  }
  canvas.SetBkMode(bkOpaque);
}

void TListView::SelectIndex(int index) {
  // An empty list ignores the keys. Out-of-range targets are clamped, so Down on the last item
  // re-selects it, which only refocuses it.
  if (FItems.Count() == 0) return;
  index = std::clamp(index, 0, FItems.Count() - 1);
  SetSelected(FItems.Item(index));
}

void TListView::KeyDown(std::uint16_t& key, TShiftState shift) {
  TGuardedPtr<TListView> self(this);
  // The base handler runs first, so an OnKeyDown handler can consume the key by setting it to 0,
  // or destroy the view.
  TCustomControl::KeyDown(key, shift);
  if (!self || key == 0) return;
  // Moves start from the focused item, not the selected one. With none focused, Up and Down select
  // row 0, and Page Down with 5 visible rows selects row 5.
  const int current = FFocused ? FFocused->Index() : -1;
  switch (key) {
    case VK_UP:
      SelectIndex(current < 0 ? 0 : current - 1);
      break;
    case VK_DOWN:
      SelectIndex(current + 1);
      break;
    case VK_PRIOR:
      SelectIndex(current - VisibleRowCount());
      break;
    case VK_NEXT:
      SelectIndex(std::max(current, 0) + VisibleRowCount());
      break;
    case VK_HOME:
      SelectIndex(0);
      break;
    case VK_END:
      SelectIndex(FItems.Count() - 1);
      break;
    case VK_ESCAPE:
      // Escape ends a drag in progress without dropping.
      if (FDragging) CancelDrag();
      break;
    default:
      break;
  }
}

bool TListView::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // Unless the base handler takes the wheel, each 40 units scroll one row: a notch of 120 scrolls
  // 3 rows up. A negative delta scrolls down.
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  SetTopIndex(FTopIndex - wheelDelta / 40);
  return true;
}

void TListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuardedPtr<TListView> self(this);
  if (button == mbLeft || button == mbRight) {
    // Focus comes first, and the guard is tested after it because focus handlers may destroy the
    // view.
    if (CanFocus() && !Focused()) {
      SetFocus();
      if (!self) return;
    }
    // A double click leaves the selection alone. A left press in automatic drag mode only arms a
    // drag; MouseMove starts it.
    if (TListItem* item = GetItemAt(x, y); item && !shift.Contains(ssDouble)) {
      SetSelected(item);
      if (!self) return;
      if (button == mbLeft && DragMode() == dmAutomatic) {
        FPressed = true;
        FPressPoint = TPoint{x, y};
      }
    }
  }
  // Runs after the selection changes, so OnMouseDown handlers see the new item.
  TCustomControl::MouseDown(button, shift, x, y);
}

void TListView::MouseMove(TShiftState shift, int x, int y) {
  if (FPressed && !FDragging && shift.Contains(ssLeft)) {
    // A drag starts once the pointer moves at least the system drag distance, and no less than 4
    // pixels, on either axis. Capture keeps moves outside the view arriving.
    const int threshold = std::max(GetSystemMetrics(SM_CXDRAG), 4);
    if (std::abs(x - FPressPoint.X) >= threshold || std::abs(y - FPressPoint.Y) >= threshold) {
      FDragging = true;
      FDragAccepted = false;
      SetMouseCapture(true);
    }
  }
  if (FDragging) DragOverAt(x, y);
  TCustomControl::MouseMove(shift, x, y);
}

void TListView::DragOverAt(int x, int y) {
  // This view is both source and target. The handler may cancel the drag, so FDragging is tested
  // again before the cursor changes.
  FDragAccepted = false;
  if (OnDragOver) OnDragOver(this, this, x, y, dsDragMove, FDragAccepted);
  if (!FDragging) return;
  const TCursor cursor = FDragAccepted ? crDrag : crNoDrop;
  SetCursor(cursor);
  // Rows above or below the view scroll it.
  if (y < 0)
    SetTopIndex(FTopIndex - 1);
  else if (y >= ClientHeight())
    SetTopIndex(FTopIndex + 1);
}

void TListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGuardedPtr<TListView> self(this);
  // A final drag-over at the release point decides acceptance. The drag ends, releasing capture
  // and cursor, before OnDragDrop runs.
  if (button == mbLeft && FDragging) {
    DragOverAt(x, y);
    if (!self) return;
    const bool drop = FDragAccepted && FDragging;
    CancelDrag();
    if (drop && OnDragDrop) OnDragDrop(this, this, x, y);
    if (!self) return;
  }
  // Disarms a press that never became a drag.
  FPressed = false;
  TCustomControl::MouseUp(button, shift, x, y);
}

void TListView::CancelDrag() {
  // Cursor and capture are restored only when a drag had actually started. A press that never
  // became a drag just clears the flags.
  const bool dragging = FDragging;
  FDragging = false;
  FPressed = false;
  FDragAccepted = false;
  if (dragging) {
    SetCursor(crDefault);
    if (MouseCapture()) SetMouseCapture(false);
  }
}

void TListView::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // Arrow keys go to KeyDown instead of moving the dialog focus.
      message.Result = DLGC_WANTARROWS;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selection colour and the focus rectangle depend on focus, so both focus changes
      // repaint.
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    case WM_LBUTTONUP: {
      // The release ends the capture before MouseUp sees it: that is not a cancelled drag.
      TGuardedPtr<TListView> self(this);
      // The flag covers the whole release, so the loss of capture it causes keeps the drag alive
      // until MouseUp drops it.
      FReleasing = true;
      TCustomControl::Dispatch(message);
      if (self) FReleasing = false;
      return;
    }
    case WM_CAPTURECHANGED:
      // Any other loss of capture during a drag cancels it, without a drop.
      if (FDragging && !FReleasing) CancelDrag();
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}
