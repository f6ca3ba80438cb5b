// Tree views: nodes with a text and images in a tree that opens and closes branch by branch, drawn by
// the control itself (lines, buttons, state images and images, the selected node), with the keyboard
// and mouse of a tree and a vertical scroll bar when the open nodes do not fit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"

class TCustomImageList;
class TChangeLink;
class TScrollBar;
class TTreeNodes;
class TCustomTreeView;

class TTreeNode {
 public:
  TTreeNodes* Owner() const { return FOwner; }
  TCustomTreeView* TreeView() const;

  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // The image of the node while it is selected.
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int value);
  // The image of the state list in front of the image; -1 for none.
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }

  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int index) const;  // nullptr outside the range
  bool HasChildren() const { return !FChildren.empty(); }
  // The place among its siblings, and among all nodes in tree order.
  int Index() const;
  int AbsoluteIndex() const;
  int Level() const;
  TTreeNode* GetFirstChild() const { return Item(0); }
  TTreeNode* GetLastChild() const { return Item(Count() - 1); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next and previous node in tree order (children first), and among the nodes whose parents are
  // all open.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  // Whether every parent of the node is open.
  bool IsVisible() const;

  bool Expanded() const { return FExpanded; }
  // Opens or closes the branch (the tree's OnExpanding / OnCollapsing may refuse).
  void SetExpanded(bool value);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  // Opens every parent of the node and scrolls it into view.
  void MakeVisible();
  bool Selected() const;
  void SetSelected(bool value);
  // The node's row in the tree's client area (the text part only with textOnly); empty when it is not
  // shown.
  TRect DisplayRect(bool textOnly) const;
  bool Deleting() const { return FDeleting; }
  void Delete();

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  explicit TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  std::string FText;
  int FImageIndex = -1;
  int FSelectedIndex = -1;
  int FStateIndex = -1;
  void* FData = nullptr;
  bool FExpanded = false;
  bool FDeleting = false;
};

// The nodes of one tree view, in tree order.
class TTreeNodes {
 public:
  explicit TTreeNodes(TCustomTreeView* owner);
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TCustomTreeView* Owner() const { return FOwner; }
  // All nodes; Item counts them in tree order.
  int Count() const;
  TTreeNode* Item(int index) const;  // nullptr outside the range
  TTreeNode* GetFirstNode() const;

  // A node after the last sibling of sibling (a top-level node for nullptr).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
  // A node before sibling (after the last top-level node for nullptr).
  TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
  void Delete(TTreeNode* node);
  void Clear();
  // A copy of another tree's nodes (texts, images, data, open branches).
  void Assign(const TTreeNodes& source);
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* parent);
  TTreeNode* InsertAt(TTreeNode* parent, std::size_t index, const std::string& text);
  void Changed();

  TCustomTreeView* FOwner;
  std::unique_ptr<TTreeNode> FRoot;
  int FUpdateCount = 0;
};

enum TSortType : std::uint8_t { stNone, stData, stText, stBoth };

using TTVChangingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVCompareEvent =
    std::function<void(TObject* sender, TTreeNode* node1, TTreeNode* node2, int data, int& compare)>;

class TCustomTreeView : public TCustomControl {
 public:
  explicit TCustomTreeView(TComponent* owner);
  ~TCustomTreeView() override;

  TTreeNodes& Items() { return *FItems; }
  const TTreeNodes& Items() const { return *FItems; }
  TTreeNode* Selected() const { return FSelected; }
  // OnChanging may refuse; OnChange follows a change.
  void SetSelected(TTreeNode* node);
  // The first node shown at the top.
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* node);

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* value);
  // The horizontal step from a level to the next.
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool value);
  // Lines and buttons also at the top-level nodes.
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool value);
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType value);
  // While set the selected node is drawn only as long as the tree has the focus.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  // Draws the selection as a tree with the focus does, whatever has the focus (a tree that drops down
  // while an edit keeps the keyboard).
  bool DrawFocused() const { return FDrawFocused; }
  void SetDrawFocused(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  void FullExpand();
  void FullCollapse();
  // The node on the row at a client point (anywhere on the row), or nullptr.
  TTreeNode* GetNodeAt(int x, int y) const;
  // The row height and the rows the client area shows whole.
  int RowHeight() const;
  int VisibleRows() const;
  // Sorts the top-level nodes and (with recurse) every branch by SortType.
  void AlphaSort(bool recurse = true);

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVCompareEvent OnCompare;
  // The image and selected image of a node are asked for before it is drawn.
  TTVExpandedEvent OnGetImageIndex;
  TTVExpandedEvent OnGetSelectedIndex;
  // A node is about to go (its subtree first).
  TTVExpandedEvent OnDeletion;
  // A node's text, images or children changed.
  TTVExpandedEvent OnNodeChanged;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void Notification(TComponent* component, TOperation operation) override;
  void FontChanged() override;

  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);
  virtual bool CanExpand(TTreeNode* node);
  virtual bool CanCollapse(TTreeNode* node);
  virtual void Expanded(TTreeNode* node);
  virtual void Collapsed(TTreeNode* node);

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  // The nodes whose parents are all open, in order.
  std::vector<TTreeNode*> ShownNodes() const;
  int RowOf(const TTreeNode* node) const;
  int TextLeft(const TTreeNode* node) const;
  TRect ButtonRect(const TTreeNode* node, int row) const;
  void NodesChanged();
  void NodeChanged(TTreeNode* node);
  void NodeDeleting(TTreeNode* node);
  void SortChildren(TTreeNode* parent, bool recurse);
  void UpdateScrollBar();
  void ScrollTo(int top);
  void ScrollIntoView(const TTreeNode* node);
  TRect ListRect() const;
  bool ShowsFocused() const;

  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  std::unique_ptr<TChangeLink> FImageLink;
  std::unique_ptr<TChangeLink> FStateImageLink;
  int FIndent = 19;
  bool FShowButtons = true;
  bool FShowLines = true;
  bool FShowRoot = true;
  TSortType FSortType = stNone;
  bool FHideSelection = true;
  bool FDrawFocused = false;
  bool FReadOnly = false;
  TBorderStyle FBorderStyle = bsSingle;
  int FTopRow = 0;
  TScrollBar* FScrollBar = nullptr;
};

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
};
