// The graph list tool window.
#include "shell/GraphList.h"

#include <algorithm>
#include <cmath>

#include "bars/BarImageCombo.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "controls/DkDock.h"
#include "document/GraphManager.h"
#include "document/GraphSample.h"
#include "document/LineBox.h"
#include "document/Liner.h"
#include "document/Options.h"
#include "platform/ImgList.h"
#include "platform/ListView.h"
#include "platform/Resources.h"
#include "shell/Main.h"

// A dockable tool window that stays on top and lists the active document's graphs, each entry with
// a sample image and a visibility box. RebuildImages draws one image per graph in graph order, and
// RenumberImages keeps each entry's image index equal to its position, so entry i always shows
// graph i. Keys, clicks and the pop-up menus run the main window's actions. Dragging an entry onto
// another reorders the graphs in the document, the undo list, the main graph combo and this list
// together. The global pointer names the live form; the destructor clears it.
TGraphListForm* GraphListForm = nullptr;

namespace {}  // namespace

TGraphListForm::TGraphListForm(TComponent* owner) : TForm(owner) {
  SetName("GraphListForm");
  SetCaption("Graph List");
  SetHelpContext(205);
  SetBorderStyle(bsSizeToolWin);
  SetBorderIcons(biSystemMenu);
  SetFormStyle(fsStayOnTop);
  SetClientSize(223, 128);
  SetDockSite(true);
  SetUseDockManager(true);
  SetDragKind(dkDock);
  SetDragMode(dmAutomatic);
  OnGetSiteInfo = [this](TObject* sender, TControl* client, TRect& influence, TPoint mouse, bool& canDock) {
    FormGetSiteInfo(sender, client, influence, mouse, canDock);
  };

  GraphImageList = new TImageList(this);
  GraphImageList->SetName("GraphImageList");
  GraphImageList->SetSize(68, 16);
  StateImageList = new TImageList(this);
  StateImageList->SetName("StateImageList");
  StateImageList->SetSize(16, 16);
  TBitmap states;
  // If the built-in picture is not found, the state image list stays empty. State index 1 marks a
  // visible graph and 0 a hidden one (see UpdateVisibility).
  if (platform::LoadBuiltInPicture("GraphListStates", states)) StateImageList->AddMasked(states, clFuchsia);

  GraphListView = new TListView(this);
  GraphListView->SetName("GraphListView");
  GraphListView->SetParent(this);
  GraphListView->SetAlign(alClient);
  GraphListView->SetDragMode(dmAutomatic);
  GraphListView->SetSmallImages(GraphImageList);
  GraphListView->SetStateImages(StateImageList);
  GraphListView->OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    GraphListViewKeyDown(sender, key, shift);
  };
  GraphListView->OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState state,
                                     bool& accept) {
    GraphListViewDragOver(sender, source, x, y, state, accept);
  };
  GraphListView->OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) {
    GraphListViewDragDrop(sender, source, x, y);
  };
  GraphListView->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    GraphListViewMouseDown(sender, button, shift, x, y);
  };
  GraphListView->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    GraphListViewMouseUp(sender, button, shift, x, y);
  };
  GraphListView->OnDblClick = [this](TObject* sender) { GraphListViewDblClick(sender); };
  GraphListView->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
    GraphListViewSelectItem(sender, item, selected);
  };
  GraphListView->OnContextPopup = [this](TObject* sender, TPoint mousePos, bool& handled) {
    GraphListViewContextPopup(sender, mousePos, handled);
  };

  // The pop-up menus show the main window's commands.
  if (MainForm && MainForm->BarManager) {
    auto popup = [this](const char* name) {
      auto* menu = new TBarPopupMenu(this);
      menu->SetName(name);
      menu->SetBarManager(MainForm->BarManager);
      return menu;
    };
    // Scans the main bar manager's items for the one bound to the action; nullptr when no item has
    // it.
    auto item = [](TAction* action) -> TBarItem* {
      TBarManager* manager = MainForm->BarManager;
      for (int i = 0; i < manager->ItemCount(); ++i)
        if (manager->GetItem(i)->Action() == action) return manager->GetItem(i);
      return nullptr;
    };
    // Without a main window or bar manager, neither menu is created here, and PopupMenuAt then
    // shows nothing.
    GraphListPopupMenu = popup("GraphListPopupMenu");
    GraphListPopupMenu->ItemLinks().AddItem(item(MainForm->AddGraphAction));
    GraphListPopupMenu->ItemLinks().AddItem(item(MainForm->AddTableGraphAction));
    GraphItemPopupMenu = popup("GraphItemPopupMenu");
    GraphItemPopupMenu->ItemLinks().AddItem(item(MainForm->DeleteGraphAction));
    GraphItemPopupMenu->ItemLinks().AddItem(item(MainForm->GraphPropsAction), true);
  }
}

TGraphListForm::~TGraphListForm() {
  // Cleared only while it still refers to this form, so a form created later is not forgotten.
  if (GraphListForm == this) GraphListForm = nullptr;
}

// Redraws every sample at the image list's size, 68 by 16 as set above, so the last argument is 16
// / 2 - 1 = 7. With no active document the image list is left empty.
void TGraphListForm::RebuildImages() {
  const int width = GraphImageList->Width();
  const int height = GraphImageList->Height();
  GraphImageList->Clear();
  TGraphManager* manager = MainForm ? MainForm->ActiveManager() : nullptr;
  if (manager) {
    for (int i = 0; i < manager->GraphCount(); ++i) {
      TBitmap sample(width, height);
      DrawGraphListSample(sample.Canvas(), 0, true, manager->GetGraph(i)->Record(), &manager->Settings(), 4,
                          width, height, height / 2 - 1);
      GraphImageList->Add(sample, nullptr);
    }
  }
  GraphListView->Invalidate();
}

void TGraphListForm::RenumberImages() {
  TListItems& items = GraphListView->Items();
  // Images are stored in graph order, so after a move each entry must take the image of its new
  // position.
  for (int i = 0; i < items.Count(); ++i) items[i]->SetImageIndex(i);
}

void TGraphListForm::UpdateVisibility() {
  TGraphManager* manager = MainForm ? MainForm->ActiveManager() : nullptr;
  if (!manager) return;
  TListItems& items = GraphListView->Items();
  // Bounded by both counts, so a list out of step with the document is never overrun. Only changed
  // state indices are written.
  for (int i = 0; i < manager->GraphCount() && i < items.Count(); ++i) {
    const int state = manager->GetGraph(i)->Record().Visible ? 1 : 0;
    if (items[i]->StateIndex() != state) items[i]->SetStateIndex(state);
  }
  GraphListView->Invalidate();
}

void TGraphListForm::RefreshList() {
  TListItems& items = GraphListView->Items();
  // The list is drawn with the width it has; only the selection needs following.
  const int index = MainForm ? MainForm->CurrentGraphIndex() : -1;
  // An index out of range, including -1 when there is no main window, leaves the selection as it
  // is.
  if (index >= 0 && index < items.Count()) SelectItem(items[index]);
  GraphListView->Invalidate();
}

void TGraphListForm::SelectItem(TListItem* item) {
  if (!item) return;
  item->SetFocused(true);
  item->SetSelected(true);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TGraphListForm::GraphListViewKeyDown(TObject* /*sender*/, std::uint16_t& key, TShiftState /*shift*/) {
  if (!MainForm) return;
  const bool any = GraphListView->Items().Count() > 0;
  // Enter and Delete act only when the list has entries; Insert also works on an empty list.
  // Zeroing the key stops further handling.
  if (key == VK_RETURN && any) {
    key = 0;
    MainForm->GraphPropsAction->Execute();
  } else if (key == VK_INSERT) {
    key = 0;
    MainForm->AddGraphAction->Execute();
  } else if (key == VK_DELETE && any) {
    key = 0;
    MainForm->DeleteGraphAction->Execute();
  } else if (key == VK_SPACE) {
    // Space ticks or unticks the focused entry's box, as a click on the box does.
    key = 0;
    if (TListItem* item = GraphListView->ItemFocused()) ToggleItem(item);
  }
}

void TGraphListForm::ToggleItem(TListItem* item) {
  // Selected first, so the entry is the selected one when the main window's visibility command
  // runs.
  SelectItem(item);
  MainForm->GraphVisibleActionExecute(this);
}

void TGraphListForm::PopupMenuAt(TPoint client, bool onItem) {
  // onItem picks the entry menu over the list menu; the point is converted from list-client to
  // screen coordinates.
  const TPoint screen = GraphListView->ClientToScreen(client);
  Application->SetHint("");
  if (TBarPopupMenu* menu = onItem ? GraphItemPopupMenu : GraphListPopupMenu)
    menu->PopupAtPos(screen.X, screen.Y);
  Application->SetHint("");
}

void TGraphListForm::GraphListViewContextPopup(TObject* /*sender*/, TPoint mousePos, bool& handled) {
  // Set in every case, so the default context menu never appears.
  handled = true;
  // The right button's press opened the menu already; the keys ask for it at the selected entry.
  if (mousePos.X != -1 || mousePos.Y != -1 || !MainForm) return;
  PopupMenuAt(GraphListView->ContextPopupPoint(), GraphListView->Selected() != nullptr);
}

void TGraphListForm::GraphListViewDragOver(TObject* /*sender*/, TObject* source, int /*x*/, int /*y*/,
                                           TDragState /*state*/, bool& accept) {
  // Any list view may be dragged over, but GraphListViewDragDrop acts only on drags from this
  // list.
  accept = dynamic_cast<TListView*>(source) != nullptr;
}

void TGraphListForm::GraphListViewDragDrop(TObject* /*sender*/, TObject* source, int x, int y) {
  if (source != GraphListView) return;
  TListItem* selected = GraphListView->Selected();
  TListItem* target = GraphListView->GetItemAt(x, y);
  if (!selected || !target) return;
  // The dragged graph goes into the slot before the target; a drop on empty space does nothing.
  MoveGraph(selected->Index(), target->Index());
}

// `to` is the slot before which the graph goes, 0 to GraphCount.
void TGraphListForm::MoveGraph(int from, int to) {
  TGraphManager* manager = MainForm ? MainForm->ActiveManager() : nullptr;
  // from == to or to == from + 1 would put the graph back where it is, so no undo step is
  // recorded.
  if (!manager || from == to || to == from + 1) return;
  if (from < 0 || from >= manager->GraphCount() || to < 0 || to > manager->GraphCount()) return;
  manager->SetModified(true);
  // The undo step is recorded with the slot indices before anything moves.
  manager->UndoManager().AddUndo(ukGraphsOrder, nullptr, to, from);
  // Taking the graph out shifts later slots down by one. For example, from 1 to 4 places it at 3,
  // just before the graph that was at 4. From 4 to 1 places it at 1.
  const int placed = to > from ? to - 1 : to;
  manager->MoveGraph(from, placed);
  manager->Paint();
  // The main window's bars stay locked while its combo and this list are rebuilt, until the end of
  // the method.
  MainForm->LockBars(true);
  TListItems& items = GraphListView->Items();
  items.BeginUpdate();
  TGraph* graph = manager->GetGraph(placed);
  const std::string text = graph->GetDescription();
  TStringList& combo = MainForm->GraphComboItem->Items();
  combo.Delete(from);
  combo.Insert(placed, text);
  // If the list is shorter than expected, nothing is deleted and the insert position is clamped to
  // the item count.
  if (from < items.Count()) items.Delete(from);
  TListItem* item = items.Insert(std::min(placed, items.Count()));
  item->SetCaption(text);
  item->SetImageIndex(placed);
  item->SetStateIndex(graph->Record().Visible ? 1 : 0);
  RenumberImages();
  items.EndUpdate();
  MainForm->UpdateGraphImages();
  MainForm->SetGraphListItemIndex(placed);
  MainForm->LockBars(false);
  GraphListView->Invalidate();
}

void TGraphListForm::GraphListViewMouseDown(TObject* /*sender*/, TMouseButton button, TShiftState /*shift*/,
                                            int x, int y) {
  if (!MainForm) return;
  if (button == mbRight) {
    // A right press opens the menu at once: the entry menu over an entry, the list menu elsewhere.
    PopupMenuAt(TPoint{x, y}, GraphListView->GetItemAt(x, y) != nullptr);
  } else if (button == mbLeft && (GraphListView->GetHitTestInfoAt(x, y) & htOnStateIcon)) {
    if (TListItem* item = GraphListView->GetItemAt(x, y)) ToggleItem(item);
  }
}

void TGraphListForm::GraphListViewMouseUp(TObject* /*sender*/, TMouseButton button, TShiftState /*shift*/,
                                          int x, int y) {
  // Kept for GraphListViewDblClick, which gets no button or position of its own.
  FLastButton = button;
  FLastPoint = TPoint{x, y};
}

void TGraphListForm::GraphListViewDblClick(TObject* /*sender*/) {
  // Only a left double click on an entry opens graph properties. One on its state icon does not,
  // so clicking the box quickly does not open the dialog.
  if (!MainForm || FLastButton != mbLeft) return;
  if (!GraphListView->GetItemAt(FLastPoint.X, FLastPoint.Y)) return;
  if (GraphListView->GetHitTestInfoAt(FLastPoint.X, FLastPoint.Y) & htOnStateIcon) return;
  MainForm->GraphPropsAction->Execute();
}

void TGraphListForm::GraphListViewSelectItem(TObject* /*sender*/, TListItem* item, bool selected) {
  if (!MainForm || !selected || !item) return;
  const int index = item->Index();
  // The current graph changes only on selection, and only to a different index within both this
  // list and the main graph combo.
  if (index != MainForm->CurrentGraphIndex() && index >= 0 && index < GraphListView->Items().Count() &&
      index < MainForm->GraphComboCount())
    MainForm->SetGraphListItemIndex(index);
}

void TGraphListForm::FormGetSiteInfo(TObject* /*sender*/, TControl* /*dockClient*/, TRect& /*influenceRect*/,
                                     TPoint mousePos, bool& canDock) {
  // Whether a window may dock here is decided by DkDockGetSiteInfo from the mouse position.
  DkDockGetSiteInfo(this, mousePos, canDock);
}

void TGraphListForm::FormEndDock(TObject* /*sender*/) {
  // After docking, the selection again follows the main window's current graph.
  RefreshList();
}
