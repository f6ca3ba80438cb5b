// The graph list: a dockable tool window listing the graphs of the active document with a sample of
// each graph's style and a check box for whether it is drawn; it selects, toggles, reorders and
// opens the graphs through the main window's commands.
#pragma once

#include <string>

#include "platform/Forms.h"

class TBarPopupMenu;
class TCanvas;
class TGraph;
class TImageList;
class TListItem;
class TListView;

class TGraphListForm : public TForm {
 public:
  explicit TGraphListForm(TComponent* owner);
  ~TGraphListForm() override;

  TListView* GraphListView = nullptr;
  TImageList* GraphImageList = nullptr;
  TImageList* StateImageList = nullptr;
  TBarPopupMenu* GraphListPopupMenu = nullptr;
  TBarPopupMenu* GraphItemPopupMenu = nullptr;

  void RebuildImages();
  void RenumberImages();
  void UpdateVisibility();
  void RefreshList();
  void SelectItem(TListItem* item);

  // Handlers.
  void GraphListViewKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
  void GraphListViewDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
  void GraphListViewDragDrop(TObject* sender, TObject* source, int x, int y);
  void GraphListViewMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void GraphListViewMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void GraphListViewDblClick(TObject* sender);
  void GraphListViewSelectItem(TObject* sender, TListItem* item, bool selected);
  void GraphListViewContextPopup(TObject* sender, TPoint mousePos, bool& handled);
  void FormGetSiteInfo(TObject* sender, TControl* dockClient, TRect& influenceRect, TPoint mousePos,
                       bool& canDock);
  void FormEndDock(TObject* sender);

  // Moves the graph at from before the graph at position to (the list as it is before the move),
  // with an undo step: the document and both lists follow. Nothing when to is from or from + 1.
  void MoveGraph(int from, int to);

 private:
  // Selects the item and draws or hides its graph.
  void ToggleItem(TListItem* item);
  // Opens the entry's menu (onItem) or the list's at the list view's client point.
  void PopupMenuAt(TPoint client, bool onItem);

  TMouseButton FLastButton = mbLeft;
  TPoint FLastPoint;
};

extern TGraphListForm* GraphListForm;
