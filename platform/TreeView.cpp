// Tree views drawn by the control itself.
#include "platform/TreeView.h"

#include <algorithm>

#include "platform/ImgList.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

// ---------------------------------------------------------------------------------------------
// TTreeNode

TCustomTreeView* TTreeNode::TreeView() const {
  // A node reaches its tree through the TTreeNodes that owns it; without one, the setters below
  // only store the value.
  return FOwner ? FOwner->Owner() : nullptr;
}

// Each setter returns early on an unchanged value, so repeating a value causes no re-sort, repaint
// or OnNodeChanged.
void TTreeNode::SetText(const std::string& value) {
  if (FText == value) return;
  FText = value;
  if (TCustomTreeView* tree = TreeView()) tree->NodeChanged(this);
}

void TTreeNode::SetImageIndex(int value) {
  if (FImageIndex == value) return;
  FImageIndex = value;
  if (TCustomTreeView* tree = TreeView()) tree->NodeChanged(this);
}

void TTreeNode::SetSelectedIndex(int value) {
  if (FSelectedIndex == value) return;
  FSelectedIndex = value;
  if (TCustomTreeView* tree = TreeView()) tree->NodeChanged(this);
}

void TTreeNode::SetStateIndex(int value) {
  if (FStateIndex == value) return;
  FStateIndex = value;
  if (TCustomTreeView* tree = TreeView()) tree->NodeChanged(this);
}

// Out-of-range indices give null, which lets GetNextSibling and GetPrevSibling stop at the ends of
// a sibling list.
TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FChildren[static_cast<std::size_t>(index)].get();
}

// Linear search among the siblings; the hidden root, having no parent, gives -1, while top-level
// nodes are children of the root and get real indices.
int TTreeNode::Index() const {
  if (!FParent) return -1;
  const auto& siblings = FParent->FChildren;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

// Starts at -1 and counts this node and each depth-first predecessor, so the first top-level node
// gets 0 and every node its position in GetNext order.
int TTreeNode::AbsoluteIndex() const {
  int index = -1;
  for (const TTreeNode* node = this; node; node = node->GetPrev()) ++index;
  return index;
}

// The hidden root is counted too, so a top-level node gets 0, its child 1 and a grandchild 2.
int TTreeNode::Level() const {
  int level = -1;
  for (const TTreeNode* node = FParent; node; node = node->FParent) ++level;
  return level;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  return FParent ? FParent->Item(Index() + 1) : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  return FParent ? FParent->Item(Index() - 1) : nullptr;
}

// Depth-first successor: the first child, else the next sibling of this node or of the nearest
// ancestor having one; the loop stops below the hidden root, so the last node gives null.
TTreeNode* TTreeNode::GetNext() const {
  if (HasChildren()) return GetFirstChild();
  for (const TTreeNode* node = this; node && node->FParent; node = node->FParent)
    if (TTreeNode* next = node->GetNextSibling()) return next;
  return nullptr;
}

// Depth-first predecessor: the deepest last descendant of the previous sibling, else the parent;
// the hidden root is never returned, so the first top-level node gives null.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* prev = GetPrevSibling();
  if (!prev) return FParent && FParent->FParent ? FParent : nullptr;
  while (prev->HasChildren()) prev = prev->GetLastChild();
  return prev;
}

// Shown when every real ancestor is expanded; the walk stops before the hidden root, whose flag is
// not consulted.
bool TTreeNode::IsVisible() const {
  for (const TTreeNode* node = FParent; node && node->FParent; node = node->FParent)
    if (!node->FExpanded) return false;
  return true;
}

// Like GetNext, but descends only into an expanded node; the climb to ancestors' siblings assumes
// this node is itself shown.
TTreeNode* TTreeNode::GetNextVisible() const {
  if (HasChildren() && FExpanded) return GetFirstChild();
  for (const TTreeNode* node = this; node && node->FParent; node = node->FParent)
    if (TTreeNode* next = node->GetNextSibling()) return next;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* prev = GetPrevSibling();
  if (!prev) return FParent && FParent->FParent ? FParent : nullptr;
  while (prev->HasChildren() && prev->FExpanded) prev = prev->GetLastChild();
  return prev;
}

// The tree may refuse either change through CanExpand or CanCollapse; a node without a tree
// changes without events.
void TTreeNode::SetExpanded(bool value) {
  if (value == FExpanded) return;
  TCustomTreeView* tree = TreeView();
  if (value) {
    if (tree && !tree->CanExpand(this)) return;
    FExpanded = true;
    if (tree) {
      tree->NodesChanged();
      tree->Expanded(this);
    }
  } else {
    if (tree && !tree->CanCollapse(this)) return;
    FExpanded = false;
    // A selection inside the closed branch moves up to its node.
    if (tree && tree->FSelected) {
      for (TTreeNode* node = tree->FSelected->FParent; node; node = node->FParent)
        if (node == this) {
          tree->SetSelected(this);
          break;
        }
    }
    if (tree) {
      tree->NodesChanged();
      tree->Collapsed(this);
    }
  }
}

// The node is opened before its children, and the recursion continues even when its own expansion
// was refused.
void TTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (recurse)
    for (auto& child : FChildren) child->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  SetExpanded(false);
  if (recurse)
    for (auto& child : FChildren) child->Collapse(true);
}

// Opens every real ancestor, then scrolls; if an ancestor refuses to open, RowOf gives -1 and
// ScrollIntoView does nothing.
void TTreeNode::MakeVisible() {
  for (TTreeNode* node = FParent; node && node->FParent; node = node->FParent) node->SetExpanded(true);
  if (TCustomTreeView* tree = TreeView()) tree->ScrollIntoView(this);
}

bool TTreeNode::Selected() const {
  const TCustomTreeView* tree = TreeView();
  return tree && tree->Selected() == this;
}

void TTreeNode::SetSelected(bool value) {
  TCustomTreeView* tree = TreeView();
  if (!tree) return;
  if (value)
    tree->SetSelected(this);
  else if (tree->Selected() == this)
    tree->SetSelected(nullptr);
}

// Rows are placed relative to FTopRow, so a row above the top gives a rectangle above the list; a
// hidden node gives an empty one.
TRect TTreeNode::DisplayRect(bool textOnly) const {
  const TCustomTreeView* tree = TreeView();
  if (!tree) return TRect{};
  const int row = tree->RowOf(this);
  if (row < 0) return TRect{};
  const int height = tree->RowHeight();
  const TRect list = tree->ListRect();
  TRect rect{list.Left, list.Top + (row - tree->FTopRow) * height, list.Right, 0};
  rect.Bottom = rect.Top + height;
  if (textOnly) {
    rect.Left = tree->TextLeft(this);
    // The text rectangle is the text's width plus 4, the same as the highlight Paint draws;
    // Canvas() is not const, hence the cast.
    rect.Right = rect.Left + const_cast<TCustomTreeView*>(tree)->Canvas().TextWidth(FText) + 4;
  }
  return rect;
}

void TTreeNode::Delete() {
  if (FOwner) FOwner->Delete(this);
}

// ---------------------------------------------------------------------------------------------
// TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : FOwner(owner), FRoot(new TTreeNode(this)) {
  // The hidden root holds the top-level nodes and is itself never shown.
  FRoot->FExpanded = true;
}

TTreeNodes::~TTreeNodes() = default;

// Count and Item walk the whole tree in depth-first order on each call, so both take time linear
// in the number of nodes.
int TTreeNodes::Count() const {
  int count = 0;
  for (const TTreeNode* node = GetFirstNode(); node; node = node->GetNext()) ++count;
  return count;
}

TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0) return nullptr;
  TTreeNode* node = GetFirstNode();
  while (node && index-- > 0) node = node->GetNext();
  return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const {
  return FRoot->GetFirstChild();
}

// A null parent stands for the hidden root, that is, the top level.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* parent) {
  return (parent ? parent : FRoot.get())->FChildren;
}

// An index past the end appends; with sorting on, the new node is then moved among its siblings,
// so it may not end up at the index asked for.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, std::size_t index, const std::string& text) {
  TTreeNode* owner = parent ? parent : FRoot.get();
  auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this));
  node->FParent = owner;
  node->FText = text;
  TTreeNode* result = node.get();
  owner->FChildren.insert(
      owner->FChildren.begin() + static_cast<std::ptrdiff_t>(std::min(index, owner->FChildren.size())),
      std::move(node));
  if (FOwner && FOwner->SortType() != stNone) FOwner->SortChildren(parent, false);
  Changed();
  return result;
}

// The sibling's parent decides the level; a top-level sibling's parent is the root, mapped to
// null, and a null sibling adds at the top level.
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
  TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
  if (parent == FRoot.get()) parent = nullptr;
  return InsertAt(parent, SiblingsOf(parent).size(), text);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
  TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
  if (parent == FRoot.get()) parent = nullptr;
  return InsertAt(parent, 0, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
  return InsertAt(parent, SiblingsOf(parent).size(), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
  return InsertAt(parent, 0, text);
}

// Inserting at the sibling's index puts the new node just before it.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
  if (!sibling) return Add(nullptr, text);
  TTreeNode* parent = sibling->Parent() == FRoot.get() ? nullptr : sibling->Parent();
  return InsertAt(parent, static_cast<std::size_t>(sibling->Index()), text);
}

// Refuses null, the root, nodes of another list and a node already being deleted, so a Delete
// re-entered from OnDeletion does not erase a node twice.
void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node == FRoot.get() || node->FOwner != this || node->FDeleting) return;
  node->FDeleting = true;
  // The children go first, last first.
  while (node->HasChildren()) Delete(node->GetLastChild());
  if (FOwner) FOwner->NodeDeleting(node);
  auto& siblings = node->FParent->FChildren;
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [node](const std::unique_ptr<TTreeNode>& n) { return n.get() == node; });
  // Erasing the owning pointer frees the node, so callers must not use it after Delete.
  if (found != siblings.end()) siblings.erase(found);
  Changed();
}

// Inside the update each Delete skips the repaint; EndUpdate then reports once.
void TTreeNodes::Clear() {
  BeginUpdate();
  while (TTreeNode* node = GetFirstNode()) Delete(node);
  EndUpdate();
}

// Copies structure, texts, image indices, data and expanded flags but not the selection; setting
// FExpanded directly raises no expand events, and with sorting on each insertion is sorted.
void TTreeNodes::Assign(const TTreeNodes& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  std::function<void(const TTreeNode*, TTreeNode*)> copy = [&](const TTreeNode* from, TTreeNode* to) {
    for (const auto& child : from->FChildren) {
      TTreeNode* node = InsertAt(to == FRoot.get() ? nullptr : to,
                                 SiblingsOf(to == FRoot.get() ? nullptr : to).size(), child->FText);
      node->FImageIndex = child->FImageIndex;
      node->FSelectedIndex = child->FSelectedIndex;
      node->FStateIndex = child->FStateIndex;
      node->FData = child->FData;
      node->FExpanded = child->FExpanded;
      copy(child.get(), node);
    }
  };
  copy(source.FRoot.get(), FRoot.get());
  EndUpdate();
}

void TTreeNodes::BeginUpdate() {
  ++FUpdateCount;
}

// An EndUpdate without a matching BeginUpdate is ignored; only the outermost one reports the
// change.
void TTreeNodes::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
  if (FUpdateCount == 0 && FOwner) FOwner->NodesChanged();
}

// ---------------------------------------------------------------------------------------------
// TCustomTreeView

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TCustomControl(owner),
      FItems(std::make_unique<TTreeNodes>(this)),
      FImageLink(std::make_unique<TChangeLink>()),
      FStateImageLink(std::make_unique<TChangeLink>()) {
  SetControlStyle(ControlStyle() | csOpaque | csDoubleClicks);
  SetBounds(0, 0, 121, 97);
  TControl::SetColor(clWindow);
  SetTabStop(true);
  // Row height depends on the image lists' heights, so any change to a list lays the rows out
  // again.
  FImageLink->OnChange = [this](TObject*) { NodesChanged(); };
  FStateImageLink->OnChange = [this](TObject*) { NodesChanged(); };
  FScrollBar = new TScrollBar(this);
  FScrollBar->SetKind(sbVertical);
  FScrollBar->SetTabStop(false);
  FScrollBar->SetVisible(false);
  FScrollBar->SetParent(this);
  // The scroll bar's position is the top row; the end-of-scroll notice is skipped.
  FScrollBar->OnScroll = [this](TObject*, TScrollCode code, int& pos) {
    if (code != scEndScroll) ScrollTo(pos);
  };
}

// Handlers are cleared first so that deleting the nodes calls no user code on a control being
// destroyed; BeginUpdate is never ended, so no repaint follows.
TCustomTreeView::~TCustomTreeView() {
  SetImages(nullptr);
  SetStateImages(nullptr);
  // Deleting nodes tells nobody any more.
  OnDeletion = nullptr;
  OnChange = nullptr;
  OnChanging = nullptr;
  FSelected = nullptr;
  FItems->BeginUpdate();
  FItems->Clear();
}

void TCustomTreeView::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Extended styles apply when the window is created, which is why SetBorderStyle recreates the
  // window.
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomTreeView::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomTreeView::SetImages(TCustomImageList* value) {
  if (SetImageListField(FImages, value, FImageLink.get(), this)) NodesChanged();
}

void TCustomTreeView::SetStateImages(TCustomImageList* value) {
  if (SetImageListField(FStateImages, value, FStateImageLink.get(), this)) NodesChanged();
}

// An attached image list being freed is dropped, so the tree holds no pointer to it.
void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) SetImages(nullptr);
  if (component == FStateImages) SetStateImages(nullptr);
}

// Negative indents are clamped to 0.
void TCustomTreeView::SetIndent(int value) {
  value = std::max(value, 0);
  if (FIndent == value) return;
  FIndent = value;
  Invalidate();
}

void TCustomTreeView::SetShowButtons(bool value) {
  if (FShowButtons == value) return;
  FShowButtons = value;
  Invalidate();
}

void TCustomTreeView::SetShowLines(bool value) {
  if (FShowLines == value) return;
  FShowLines = value;
  Invalidate();
}

void TCustomTreeView::SetShowRoot(bool value) {
  if (FShowRoot == value) return;
  FShowRoot = value;
  Invalidate();
}

// Turning sorting on sorts the whole tree once; turning it off leaves the current order.
void TCustomTreeView::SetSortType(TSortType value) {
  if (FSortType == value) return;
  FSortType = value;
  if (value != stNone) AlphaSort(true);
}

void TCustomTreeView::SetHideSelection(bool value) {
  if (FHideSelection == value) return;
  FHideSelection = value;
  Invalidate();
}

void TCustomTreeView::SetDrawFocused(bool value) {
  if (FDrawFocused == value) return;
  FDrawFocused = value;
  Invalidate();
}

// With FDrawFocused the tree draws as focused even without focus.
bool TCustomTreeView::ShowsFocused() const {
  return FDrawFocused || (HandleAllocated() && Focused());
}

void TCustomTreeView::FontChanged() {
  TCustomControl::FontChanged();
  NodesChanged();
}

// Measured on a 1 by 1 bitmap so no window handle is needed: text height of "Qq" plus 2, raised to
// one more than each image list's height; text 13 and images 16 give 17.
int TCustomTreeView::RowHeight() const {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&Font());
  int height = scratch.Canvas().TextHeight("Qq") + 2;
  if (FImages) height = std::max(height, FImages->Height() + 1);
  if (FStateImages) height = std::max(height, FStateImages->Height() + 1);
  return height;
}

TRect TCustomTreeView::ListRect() const {
  TRect rect = ClientRect();
  if (FScrollBar && FScrollBar->Visible()) rect.Right -= FScrollBar->Width();
  return rect;
}

// At least 1, so paging and scrolling always move.
int TCustomTreeView::VisibleRows() const {
  const int height = RowHeight();
  return height > 0 ? std::max(ListRect().Height() / height, 1) : 1;
}

// Rebuilt on each call by walking the shown nodes, so each caller does a full walk.
std::vector<TTreeNode*> TCustomTreeView::ShownNodes() const {
  std::vector<TTreeNode*> nodes;
  for (TTreeNode* node = FItems->GetFirstNode(); node; node = node->GetNextVisible()) nodes.push_back(node);
  return nodes;
}

// The row counts from the first shown node, not from FTopRow; a hidden node gives -1.
int TCustomTreeView::RowOf(const TTreeNode* node) const {
  if (!node || !node->IsVisible()) return -1;
  int row = 0;
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible(), ++row)
    if (n == node) return row;
  return -1;
}

TTreeNode* TCustomTreeView::TopItem() const {
  const std::vector<TTreeNode*> nodes = ShownNodes();
  return FTopRow >= 0 && FTopRow < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(FTopRow)]
                                                                  : nullptr;
}

void TCustomTreeView::SetTopItem(TTreeNode* node) {
  const int row = RowOf(node);
  if (row >= 0) ScrollTo(row);
}

// Must match the x that Paint computes: indent columns plus 2, then the state image's width, then
// the image's width plus 2; without ShowRoot top-level nodes get no indent column.
int TCustomTreeView::TextLeft(const TTreeNode* node) const {
  const int level = node->Level() + (FShowRoot ? 1 : 0);
  int x = ListRect().Left + level * FIndent + 2;
  const int state = node->StateIndex();
  if (FStateImages && state >= 0 && state < FStateImages->Count()) x += FStateImages->Width();
  if (FImages) x += FImages->Width() + 2;
  return x;
}

// A 9 by 9 box centred in the parent's column; with indent 19 and level 1, cx = Left + 19 + 9 + 2
// = Left + 30. Top-level nodes without ShowRoot have no column and no button.
TRect TCustomTreeView::ButtonRect(const TTreeNode* node, int row) const {
  const int level = node->Level() + (FShowRoot ? 1 : 0) - 1;
  if (level < 0) return TRect{};
  const int height = RowHeight();
  const TRect list = ListRect();
  const int cx = list.Left + level * FIndent + FIndent / 2 + 2;
  const int cy = list.Top + (row - FTopRow) * height + height / 2;
  return TRect{cx - 4, cy - 4, cx + 5, cy + 5};
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) const {
  const TRect list = ListRect();
  // Points over the scroll bar or above the list miss; a point below the last row gives null.
  if (x < list.Left || x >= list.Right || y < list.Top) return nullptr;
  const int row = FTopRow + (y - list.Top) / RowHeight();
  const std::vector<TTreeNode*> nodes = ShownNodes();
  return row >= 0 && row < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(row)] : nullptr;
}

// Skipped during an update; the update's final Changed catches up.
void TCustomTreeView::NodesChanged() {
  if (FItems->FUpdateCount > 0) return;
  UpdateScrollBar();
  Invalidate();
}

// With text sorting, any change of a node, even of an image index, re-sorts its siblings.
void TCustomTreeView::NodeChanged(TTreeNode* node) {
  if (FSortType == stText || FSortType == stBoth)
    SortChildren(node->Parent() == FItems->FRoot.get() ? nullptr : node->Parent(), false);
  NodesChanged();
  if (OnNodeChanged) OnNodeChanged(this, node);
}

void TCustomTreeView::NodeDeleting(TTreeNode* node) {
  if (OnDeletion) OnDeletion(this, node);
  // A deleted selection is cleared without asking OnChanging, and OnChange gets null.
  if (FSelected == node) {
    FSelected = nullptr;
    if (OnChange) OnChange(this, nullptr);
  }
}

// OnCompare, when set, decides the order for every sort type; the sort is stable, so stData
// without OnCompare keeps the current order.
void TCustomTreeView::SortChildren(TTreeNode* parent, bool recurse) {
  auto& siblings = FItems->SiblingsOf(parent);
  if (FSortType != stNone) {
    std::stable_sort(siblings.begin(), siblings.end(),
                     [this](const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
                       if (OnCompare) {
                         int compare = 0;
                         OnCompare(this, a.get(), b.get(), 0, compare);
                         return compare < 0;
                       }
                       if (FSortType == stData) return false;
                       return AnsiCompareText(a->Text(), b->Text()) < 0;
                     });
  }
  if (recurse)
    for (auto& child : siblings) SortChildren(child.get(), true);
}

void TCustomTreeView::AlphaSort(bool recurse) {
  SortChildren(nullptr, recurse);
  NodesChanged();
}

// Inside an update, so one repaint follows; each node still passes CanExpand, and nodes without
// children are skipped.
void TCustomTreeView::FullExpand() {
  FItems->BeginUpdate();
  for (TTreeNode* node = FItems->GetFirstNode(); node; node = node->GetNext())
    if (node->HasChildren()) node->SetExpanded(true);
  FItems->EndUpdate();
}

void TCustomTreeView::FullCollapse() {
  FItems->BeginUpdate();
  for (TTreeNode* node = FItems->GetFirstNode(); node; node = node->GetNext()) node->SetExpanded(false);
  FItems->EndUpdate();
}

bool TCustomTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  if (OnChange) OnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  return allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  return allow;
}

void TCustomTreeView::Expanded(TTreeNode* node) {
  if (OnExpanded) OnExpanded(this, node);
}

void TCustomTreeView::Collapsed(TTreeNode* node) {
  if (OnCollapsed) OnCollapsed(this, node);
}

// A repeated or refused selection does nothing; otherwise the new node is revealed, which may
// expand ancestors and scroll, before OnChange.
void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (node == FSelected) return;
  if (!CanChange(node)) return;
  FSelected = node;
  if (node) node->MakeVisible();
  Invalidate();
  Change(node);
}

void TCustomTreeView::UpdateScrollBar() {
  if (!FScrollBar) return;
  const int rows = static_cast<int>(ShownNodes().size());
  const int height = RowHeight();
  const TRect client = ClientRect();
  // Needed when all rows together are taller than the client area; the bar's range is 0 to rows -
  // 1 with a page of whole rows.
  const bool needed = height > 0 && rows * height > client.Height();
  if (needed) {
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    FScrollBar->SetBounds(client.Right - width, client.Top, width, client.Height());
    FScrollBar->SetVisible(true);
    const int page = std::max(client.Height() / height, 1);
    FScrollBar->SetPageSize(page);
    FScrollBar->SetLargeChange(page);
    FScrollBar->SetParams(FTopRow, 0, rows - 1);
  } else {
    FScrollBar->SetVisible(false);
  }
  // When the list shrinks, the top row is pulled back so that no blank space is left below: 20
  // rows with 5 visible allow a top row of at most 15.
  const int maxTop = std::max(rows - VisibleRows(), 0);
  if (FTopRow > maxTop) ScrollTo(maxTop);
}

void TCustomTreeView::ScrollTo(int top) {
  const int rows = static_cast<int>(ShownNodes().size());
  // Clamped so the last page stays full; the scroll bar follows only while shown.
  top = std::clamp(top, 0, std::max(rows - VisibleRows(), 0));
  if (top == FTopRow) return;
  FTopRow = top;
  if (FScrollBar && FScrollBar->Visible()) FScrollBar->SetPosition(top);
  Invalidate();
}

// Scrolls as little as possible: up to put the row at the top, or down to put it on the last full
// row; top 10, 5 visible and row 17 give top 13.
void TCustomTreeView::ScrollIntoView(const TTreeNode* node) {
  const int row = RowOf(node);
  if (row < 0) return;
  if (row < FTopRow)
    ScrollTo(row);
  else if (row >= FTopRow + VisibleRows())
    ScrollTo(row - VisibleRows() + 1);
}

void TCustomTreeView::Resize() {
  TCustomControl::Resize();
  UpdateScrollBar();
}

void TCustomTreeView::Paint() {
  TCanvas& canvas = Canvas();
  const TRect list = ListRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  const int height = RowHeight();
  const std::vector<TTreeNode*> nodes = ShownNodes();
  const bool focused = ShowsFocused();
  // The x + y parity makes a checkerboard, so dots line up across rows and between vertical and
  // horizontal lines.
  auto dotted = [&](int x0, int y0, int x1, int y1) {
    // One pixel in two, in the shadow colour.
    const TColor colour = ColorToRGB(clBtnShadow);
    if (x0 == x1) {
      for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
        if ((x0 + y) % 2 == 0) canvas.SetPixels(x0, y, colour);
    } else {
      for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x)
        if ((x + y0) % 2 == 0) canvas.SetPixels(x, y0, colour);
    }
  };
  for (int row = FTopRow; row < static_cast<int>(nodes.size()); ++row) {
    const int top = list.Top + (row - FTopRow) * height;
    if (top >= list.Bottom) break;
    TTreeNode* node = nodes[static_cast<std::size_t>(row)];
    const int cy = top + height / 2;
    const int level = node->Level() + (FShowRoot ? 1 : 0);
    // Lines: to the node from its parent's column, and down through the columns of open ancestors.
    if (FShowLines && level > 0) {
      const int cx = list.Left + (level - 1) * FIndent + FIndent / 2 + 2;
      dotted(cx, cy, cx + FIndent / 2, cy);
      const bool hasNext = node->GetNextSibling() != nullptr;
      const bool firstTop = !node->Parent()->Parent() && node->Index() == 0;
      dotted(cx, firstTop ? cy : top, cx, hasNext ? top + height : cy + 1);
      int l = level - 1;
      // l is the column of ancestor a; only ancestors with a later sibling continue their line
      // through this row.
      for (TTreeNode* a = node->Parent(); a && a->Parent() && l > 0; a = a->Parent(), --l) {
        if (!a->GetNextSibling()) continue;
        const int ax = list.Left + (l - 1) * FIndent + FIndent / 2 + 2;
        dotted(ax, top, ax, top + height);
      }
    }
    // The button of a node with children.
    if (FShowButtons && node->HasChildren() && level > 0) {
      const TRect box = ButtonRect(node, row);
      canvas.Brush().SetColor(Color());
      canvas.FillRect(box);
      FrameRect(canvas, box, clBtnShadow);
      const int mx = (box.Left + box.Right) / 2, my = (box.Top + box.Bottom) / 2;
      canvas.Brush().SetColor(clWindowText);
      canvas.FillRect(TRect{box.Left + 2, my, box.Right - 2, my + 1});
      if (!node->Expanded()) canvas.FillRect(TRect{mx, box.Top + 2, mx + 1, box.Bottom - 2});
    }
    int x = list.Left + level * FIndent + 2;
    const int state = node->StateIndex();
    if (FStateImages && state >= 0 && state < FStateImages->Count()) {
      FStateImages->Draw(canvas, x, top + (height - FStateImages->Height()) / 2, state);
      x += FStateImages->Width();
    }
    if (FImages) {
      // The image handlers run on every paint, before the image is chosen; the selected index is
      // used only for the selected node and only when 0 or more.
      if (OnGetImageIndex) OnGetImageIndex(this, node);
      if (OnGetSelectedIndex) OnGetSelectedIndex(this, node);
      const int image =
          node == FSelected && node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
      if (image >= 0 && image < FImages->Count())
        FImages->Draw(canvas, x, top + (height - FImages->Height()) / 2, image);
      x += FImages->Width() + 2;
    }
    // The text, highlighted when selected.
    const TSize text = canvas.TextExtent(node->Text());
    // The highlight is 4 wider than the text, which starts at x + 2, as in DisplayRect.
    const TRect textRect{x, top, x + text.cx + 4, top + height};
    // An unfocused selection shows in the button face colour, unless HideSelection hides it.
    const bool selected = node == FSelected && (focused || !FHideSelection);
    if (selected) {
      canvas.Brush().SetColor(focused ? clHighlight : clBtnFace);
      canvas.FillRect(textRect);
    }
    // Transparent so the highlight stays under the text; the mode and font colour are restored for
    // the next row.
    canvas.SetBkMode(bkTransparent);
    canvas.Font().SetColor(selected && focused ? clHighlightText : clWindowText);
    canvas.TextOut(x + 2, top + (height - text.cy) / 2, node->Text());
    canvas.SetBkMode(bkOpaque);
    canvas.Font().SetColor(Font().Color());
    if (node == FSelected && focused) DrawFocusRect(canvas, textRect);
  }
}

void TCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus() && !Focused() && !FDrawFocused) SetFocus();
  // Expanding or selecting calls user handlers that may free the tree, so the base MouseDown runs
  // only if it still exists.
  TGuardedPtr<TCustomTreeView> self(this);
  TTreeNode* node = GetNodeAt(x, y);
  // The second press of a double click is left to DblClick, which toggles the node.
  if (node && button == mbLeft && !shift.Contains(ssDouble)) {
    const int row = RowOf(node);
    // A click on the button toggles the node without selecting it.
    if (FShowButtons && node->HasChildren() && ButtonRect(node, row).Contains(x, y)) {
      node->SetExpanded(!node->Expanded());
    } else {
      SetSelected(node);
    }
  }
  if (self) TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomTreeView::DblClick() {
  TCustomControl::DblClick();
  if (FSelected && FSelected->HasChildren()) FSelected->SetExpanded(!FSelected->Expanded());
}

void TCustomTreeView::KeyDown(std::uint16_t& key, TShiftState shift) {
  // The base class runs first, so an OnKeyDown that zeroes the key stops the tree's own handling.
  TCustomControl::KeyDown(key, shift);
  if (key == 0) return;
  const std::vector<TTreeNode*> nodes = ShownNodes();
  if (nodes.empty()) return;
  TTreeNode* node = FSelected;
  TTreeNode* target = nullptr;
  // A page is one row less than is visible, so one row stays in view; from row 3 with 10 visible,
  // VK_NEXT goes to row 12.
  const int page = std::max(VisibleRows() - 1, 1);
  switch (key) {
    case VK_UP:
      target = node ? node->GetPrevVisible() : nodes.front();
      break;
    case VK_DOWN:
      target = node ? node->GetNextVisible() : nodes.front();
      break;
    case VK_HOME:
      target = nodes.front();
      break;
    case VK_END:
      target = nodes.back();
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      const int row = node ? RowOf(node) : 0;
      const int to =
          std::clamp(key == VK_PRIOR ? row - page : row + page, 0, static_cast<int>(nodes.size()) - 1);
      target = nodes[static_cast<std::size_t>(to)];
      break;
    }
    // Left closes an open node, else moves to the parent, never to the hidden root.
    case VK_LEFT:
      if (!node) break;
      if (node->HasChildren() && node->Expanded())
        node->SetExpanded(false);
      else if (node->Parent() && node->Parent()->Parent())
        target = node->Parent();
      break;
    case VK_RIGHT:
      if (!node || !node->HasChildren()) break;
      if (!node->Expanded())
        node->SetExpanded(true);
      else
        target = node->GetFirstChild();
      break;
    case VK_ADD:
      if (node) node->SetExpanded(true);
      break;
    case VK_SUBTRACT:
      if (node) node->SetExpanded(false);
      break;
    case VK_MULTIPLY:
      if (node) node->Expand(true);
      break;
    default:
      // Other keys return without clearing the key, so it passes on.
      return;
  }
  if (target) SetSelected(target);
  // Every handled key is consumed, even when nothing changed.
  key = 0;
}

bool TCustomTreeView::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  // Three rows per notch of 120; a positive delta scrolls toward the top, and with integer
  // division a delta below 120 moves nothing.
  ScrollTo(FTopRow - wheelDelta / 120 * 3);
  return true;
}

void TCustomTreeView::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // Asks for arrow keys and characters so the dialog does not use them for navigation.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing is skipped.
      message.Result = 1;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(message);
      // Selection colours depend on focus, so focus changes repaint.
      Invalidate();
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
