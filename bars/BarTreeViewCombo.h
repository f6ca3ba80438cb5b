// Tree-view combos: a combo whose drop-down is a tree of nodes in a sizable frame (a sizing bar
// with a size grip in the corner away from the item and a close button); a node chosen in the tree
// gives the combo its text.
#pragma once

#include <functional>
#include <string>

#include "bars/BarDropDownFrame.h"
#include "bars/BarItem.h"
#include "bars/BarWinControl.h"
#include "platform/TreeView.h"

class TBarTreeViewCombo;

// The tree a tree-view combo drops down: in drop-down mode a top-most tool window with the sizable
// frame.
class TBarTreeView : public TTreeView {
 public:
  TBarTreeView(TComponent* owner, TBarTreeViewCombo* combo, bool dropDownMode);

  TBarTreeViewCombo* Combo() const { return FCombo; }
  bool DropDownMode() const { return FDropDownMode; }
  TSizingCorner Corner() const { return FCorner; }
  // Puts the grip in the corner away from the item's rectangle (screen coordinates).
  void PlaceCorner(const TRect& item);
  // The parts of the frame in window coordinates.
  TDropDownFrame Frame() const;
  bool ClosePressed() const { return FClosePressed; }
  bool CloseHot() const { return FCloseHot; }

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;

 private:
  bool Sizable() const;
  void PaintFrame();
  // A point of the window (not client) coordinates from a client point.
  TPoint WindowPoint(TPoint client) const;
  void ReleaseClose();

  TBarTreeViewCombo* FCombo;
  bool FDropDownMode;
  TSizingCorner FCorner = scBottomRight;
  bool FClosePressed = false;
  bool FCloseHot = false;
};

class TBarTreeViewCombo : public TCustomBarCombo {
 public:
  explicit TBarTreeViewCombo(TComponent* owner);
  ~TBarTreeViewCombo() override;

  bool AllowResizing() const { return FAllowResizing; }
  void SetAllowResizing(bool value) { FAllowResizing = value; }
  bool ChooseByDblClick() const { return FChooseByDblClick; }
  void SetChooseByDblClick(bool value) { FChooseByDblClick = value; }
  int DropDownHeight() const { return FDropDownHeight; }
  void SetDropDownHeight(int value) { FDropDownHeight = std::max(value, 0); }
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int value) { FDropDownWidth = std::max(value, 0); }
  bool FullExpand() const { return FFullExpand; }
  void SetFullExpand(bool value) { FFullExpand = value; }
  bool ShowImageInEdit() const { return FShowImageInEdit; }
  void SetShowImageInEdit(bool value);

  // The tree and what passes through to it: nodes, images, indent, buttons, lines, sorting, events.
  TBarTreeView* TreeView() const { return FTreeView; }
  TTreeNodes& Items() { return FTreeView->Items(); }
  TCustomImageList* Images() const { return FTreeView->Images(); }
  void SetImages(TCustomImageList* value);
  TCustomImageList* StateImages() const { return FTreeView->StateImages(); }
  void SetStateImages(TCustomImageList* value);

  // The node whose text the combo shows (nullptr when none).
  TTreeNode* SelectedNode() const { return FSelectedNode; }
  // The first node in tree order whose text is the text, whatever the case.
  TTreeNode* FindNode(const std::string& text) const;
  // The selected node follows the text.
  void SetText(const std::string& value) override;
  // A node chosen in the tree (Enter, or a click or double click on it): it becomes the selected node
  // and gives the combo its text.
  void ChooseNode(TTreeNode* node);
  bool CanSelectNode(TTreeNode* node);

  std::function<void(TObject* sender, TTreeNode* node, bool& allow)> OnCanSelectNode;

  bool CheckKeyForDropDownWindow(int key, unsigned shift) override;
  HWND GetDropDownWindow() override;
  void DropDown(int x, int y) override;
  void CloseUp() override;
  void DropDownKey(int key) override;
  void DrawInterior(TCanvas& canvas, const TRect& rect, TBarItemLink* link) override;
  // The inherited click; without a handler of its own a dialog with a copy of the tree picks the text.
  void DoClick() override;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void DroppedDownHook() override;

 private:
  bool FAllowResizing = true;
  bool FChooseByDblClick = true;
  int FDropDownHeight = 200;
  int FDropDownWidth = 150;
  bool FFullExpand = false;
  bool FShowImageInEdit = true;
  TBarTreeView* FTreeView = nullptr;
  TTreeNode* FSelectedNode = nullptr;
  std::string FLoadedText;
  bool FLoadedTextSet = false;
  bool FApplyingNode = false;
};

class TBarTreeViewComboControl : public TCustomBarComboControl {
 public:
  explicit TBarTreeViewComboControl(TBarItemLink* link) : TCustomBarComboControl(link) {}

  int GetDefaultHeight() const override;
  void SetFocused(bool value) override;
};
