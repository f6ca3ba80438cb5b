// Tree-view combos, their tree and their control.
#include "bars/BarTreeViewCombo.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Restore.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/WinApi.h"

namespace {

// The item's picture (16 x 16, our own): three nodes joined by the lines of a tree.
void DrawTreeViewComboGlyph(TBitmap& glyph) {
  // Fills the whole 16 x 16 bitmap with fuchsia before drawing, so the picture starts from one
  // background colour.
  glyph.SetSize(16, 16);
  TCanvas& c = glyph.Canvas();
  c.Brush().SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, 16, 16));
  c.Brush().SetColor(clGray);
  // A vertical line at x 3 runs from y 5 to y 13. Branches at y 8 and y 12 run right to x 8, which
  // is where the child boxes start.
  c.FillRect(Rect(3, 5, 4, 13));
  c.FillRect(Rect(3, 8, 8, 9));
  c.FillRect(Rect(3, 12, 8, 13));
  const TColor colours[] = {clNavy, clGreen, clGreen};
  const int tops[] = {1, 6, 10};
  const int lefts[] = {1, 8, 8};
  // Draws 5 x 4 boxes: the root at (1,1) and children at (8,6) and (8,10). Each child box covers
  // the end of its branch, at y 8 and y 12.
  for (int k = 0; k < 3; ++k) {
    c.Brush().SetColor(colours[k]);
    c.FillRect(Rect(lefts[k], tops[k], lefts[k] + 5, tops[k] + 4));
  }
  // Signals the change once, after all the drawing is done.
  glyph.Changed();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarTreeView

TBarTreeView::TBarTreeView(TComponent* owner, TBarTreeViewCombo* combo, bool dropDownMode)
    : TTreeView(owner), FCombo(combo), FDropDownMode(dropDownMode) {
  // The tree starts hidden and read-only at 200 x 150. In drop-down mode it has no border of its
  // own, because Dispatch paints the frame in the non-client area.
  SetVisible(false);
  SetReadOnly(true);
  SetBounds(0, 0, 200, 150);
  if (dropDownMode) {
    SetBorderStyle(bsNone);
    SetDrawFocused(true);
  }
}

void TBarTreeView::CreateParams(TCreateParams& params) {
  TTreeView::CreateParams(params);
  if (!FDropDownMode) return;
  // The inherited styles are replaced, not extended. The result is a top-most popup tool window
  // that does not activate when clicked, and CS_SAVEBITS keeps the pixels it covers.
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  params.WindowClassStyle |= CS_SAVEBITS;
}

bool TBarTreeView::Sizable() const {
  // Only a tree attached to a combo that allows resizing is sizable. The tree in the DoClick
  // dialog has no combo.
  return FCombo && FCombo->AllowResizing();
}

TDropDownFrame TBarTreeView::Frame() const {
  // The frame is computed from the whole window size, so its parts are in window coordinates.
  return CalcDropDownFrame(TSize{Width(), Height()}, FCorner, Sizable());
}

void TBarTreeView::PlaceCorner(const TRect& item) {
  TRect window;
  if (HandleAllocated()) GetWindowRect(Handle(), window);
  FCorner = SizingCorner(item, window);
  // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, so the frame is laid out for the
  // new corner.
  if (HandleAllocated())
    SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

TPoint TBarTreeView::WindowPoint(TPoint client) const {
  TRect window;
  GetWindowRect(const_cast<TBarTreeView*>(this)->Handle(), window);
  const TPoint screen = ClientToScreen(client);
  // Moves a client point into window coordinates. For example, with the window at (100,200) and
  // the client point mapping to screen (110,230), the result is (10,30).
  return Point(screen.X - window.Left, screen.Y - window.Top);
}

void TBarTreeView::PaintFrame() {
  if (!HandleAllocated()) return;
  // The window DC covers the non-client area where the frame lives, and it is released after
  // painting.
  TCanvas* dc = GetWindowDC(Handle());
  if (!dc) return;
  PaintDropDownFrame(*dc, TSize{Width(), Height()}, FCorner, Sizable(), FClosePressed, FCloseHot);
  ReleaseDC(Handle(), dc);
}

void TBarTreeView::ReleaseClose() {
  // The frame is repainted only when the pressed or hot state was actually set.
  const bool changed = FClosePressed || FCloseHot;
  FClosePressed = FCloseHot = false;
  if (changed) PaintFrame();
}

void TBarTreeView::Dispatch(TMessage& message) {
  // Outside drop-down mode the tree behaves as a plain tree view, and every message takes the
  // inherited path.
  if (!FDropDownMode) {
    TTreeView::Dispatch(message);
    return;
  }
  switch (message.Msg) {
    case WM_MOUSEACTIVATE:
      message.Result = MA_NOACTIVATE;
      return;
    case WM_NCCALCSIZE: {
      // Shrinks the proposed rectangle to the frame's client part, offset by the window origin.
      // The clamps stop the client width or height from going negative when the window is too
      // small for the frame.
      TRect* rect = RectOf(message.LParam);
      const TDropDownFrame frame =
          CalcDropDownFrame(TSize{rect->Width(), rect->Height()}, FCorner, Sizable());
      const TRect window = *rect;
      *rect = TRect{window.Left + frame.Client.Left, window.Top + frame.Client.Top,
                    window.Left + frame.Client.Right, window.Top + frame.Client.Bottom};
      if (rect->Right < rect->Left) rect->Right = rect->Left;
      if (rect->Bottom < rect->Top) rect->Bottom = rect->Top;
      message.Result = 0;
      return;
    }
    case WM_NCPAINT:
      PaintFrame();
      message.Result = 0;
      return;
    // The default answer is HTBORDER. The client area answers HTCLIENT, and the grip answers its
    // corner's sizing code. The close button answers HTCLOSE only when no window holds the mouse
    // capture, or this one does.
    case WM_NCHITTEST: {
      TRect window;
      GetWindowRect(Handle(), window);
      const TPoint screen = LParamToPoint(message.LParam);
      const TPoint p = Point(screen.X - window.Left, screen.Y - window.Top);
      const TDropDownFrame frame = Frame();
      message.Result = HTBORDER;
      if (frame.Client.Contains(p.X, p.Y)) {
        message.Result = HTCLIENT;
      } else if (frame.Grip.Contains(p.X, p.Y)) {
        message.Result = CornerHitTest(FCorner);
      } else if (frame.CloseButton.Contains(p.X, p.Y)) {
        const HWND capture = GetCapture();
        if (!capture || capture == Handle()) message.Result = HTCLOSE;
      }
      const bool hot = message.Result == HTCLOSE;
      // The hover highlight follows the hit test only while the close button is not pressed.
      if (hot != FCloseHot && !FClosePressed) {
        FCloseHot = hot;
        PaintFrame();
      }
      return;
    }
    case WM_NCLBUTTONDOWN:
      // Pressing the close button captures the mouse, so the release is seen even when the pointer
      // leaves the window.
      if (message.WParam == HTCLOSE) {
        FClosePressed = FCloseHot = true;
        SetCapture(Handle());
        PaintFrame();
        return;
      }
      break;
    case WM_NCMOUSEMOVE:
      // Moving off a hot, unpressed close button clears its highlight.
      if (!FClosePressed && FCloseHot && message.WParam != HTCLOSE) ReleaseClose();
      break;
    case WM_MOUSEMOVE:
      // While the close button is pressed, the capture turns mouse moves into client messages.
      // These are converted to window coordinates and tested against the button.
      if (FClosePressed) {
        const TPoint p = WindowPoint(LParamToPoint(message.LParam));
        const bool hot = Frame().CloseButton.Contains(p.X, p.Y);
        if (hot != FCloseHot) {
          FCloseHot = hot;
          PaintFrame();
        }
        return;
      }
      break;
    case WM_LBUTTONUP:
      // Ends the press. The drop-down mode closes only when the button is released over the close
      // button.
      if (FClosePressed) {
        const TPoint p = WindowPoint(LParamToPoint(message.LParam));
        const bool onClose = Frame().CloseButton.Contains(p.X, p.Y);
        FClosePressed = false;
        if (GetCapture() == Handle()) ReleaseCapture();
        ReleaseClose();
        if (onClose && FCombo && FCombo->BarManager()) FCombo->BarManager()->EndActiveBarControlMode();
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      // Losing the capture by any other route cancels a press.
      FClosePressed = false;
      ReleaseClose();
      break;
    case WM_GETMINMAXINFO:
      // The inherited handler runs first, and then the minimum tracking size is raised to 100 x
      // 100.
      TTreeView::Dispatch(message);
      if (auto* info = reinterpret_cast<TMinMaxInfo*>(message.LParam)) {
        info->ptMinTrackSize = Point(100, 100);
      }
      return;
    default:
      break;
  }
  TTreeView::Dispatch(message);
}

void TBarTreeView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TTreeView::MouseUp(button, shift, x, y);
  // A single left click chooses a node only when choosing by double click is off, and only if the
  // clicked node is the selected one.
  if (button != mbLeft || !FCombo || FCombo->ChooseByDblClick()) return;
  if (TTreeNode* node = GetNodeAt(x, y); node && node == Selected()) FCombo->ChooseNode(node);
}

void TBarTreeView::DblClick() {
  TTreeView::DblClick();
  // The double click is located from the cursor's screen position, because DblClick receives no
  // coordinates.
  if (!FCombo || !FCombo->ChooseByDblClick()) return;
  TPoint p;
  GetCursorPos(p);
  p = ScreenToClient(p);
  if (TTreeNode* node = GetNodeAt(p.X, p.Y); node && node == Selected()) FCombo->ChooseNode(node);
}

void TBarTreeView::KeyDown(std::uint16_t& key, TShiftState shift) {
  // In drop-down mode Enter is consumed and chooses the selected node. A null selection is refused
  // by CanSelectNode.
  if (key == VK_RETURN && FCombo && FDropDownMode) {
    key = 0;
    FCombo->ChooseNode(Selected());
    return;
  }
  TTreeView::KeyDown(key, shift);
}

// ---------------------------------------------------------------------------------------------
// TBarTreeViewCombo

TBarTreeViewCombo::TBarTreeViewCombo(TComponent* owner) : TCustomBarCombo(owner) {
  // Draws the glyph, hides the editor and creates the drop-down tree, owned by this combo and
  // linked back to it.
  DrawTreeViewComboGlyph(Glyph());
  SetShowEditor(false);
  FTreeView = new TBarTreeView(this, this, true);
  // When the selected node is deleted the pointer is cleared, so FSelectedNode never refers to a
  // freed node.
  FTreeView->OnDeletion = [this](TObject*, TTreeNode* node) {
    if (node == FSelectedNode) FSelectedNode = nullptr;
  };
  FTreeView->OnNodeChanged = [this](TObject*, TTreeNode* node) {
    if (node == FSelectedNode) RepaintControls();
  };
}

TBarTreeViewCombo::~TBarTreeViewCombo() {
  if (FTreeView) {
    // The tree's handlers capture this combo, so they are detached before the combo goes away.
    FTreeView->OnDeletion = nullptr;
    FTreeView->OnNodeChanged = nullptr;
  }
}

void TBarTreeViewCombo::Notification(TComponent* component, TOperation operation) {
  TCustomBarCombo::Notification(component, operation);
  // When the tree is removed, the pointer to it and the selected node, which was one of its nodes,
  // are both dropped.
  if (operation == opRemove && component == FTreeView) {
    FTreeView = nullptr;
    FSelectedNode = nullptr;
  }
}

void TBarTreeViewCombo::Loaded() {
  TCustomBarCombo::Loaded();
  // Text set during loading is applied once, after the inherited Loaded, so FindNode runs against
  // the loaded tree.
  if (FLoadedTextSet) {
    FLoadedTextSet = false;
    SetText(FLoadedText);
  }
}

void TBarTreeViewCombo::SetShowImageInEdit(bool value) {
  if (value == FShowImageInEdit) return;
  FShowImageInEdit = value;
  // Controls are rebuilt because the images shown in the edit change the controls' default height.
  RebuildControls();
}

void TBarTreeViewCombo::SetImages(TCustomImageList* value) {
  FTreeView->SetImages(value);
  RebuildControls();
}

void TBarTreeViewCombo::SetStateImages(TCustomImageList* value) {
  FTreeView->SetStateImages(value);
  RebuildControls();
}

TTreeNode* TBarTreeViewCombo::FindNode(const std::string& text) const {
  if (!FTreeView) return nullptr;
  // Walks the nodes in tree order through GetNext and returns the first match. AnsiCompareText
  // ignores case, so "alpha" finds a node named "Alpha".
  for (TTreeNode* node = FTreeView->Items().GetFirstNode(); node; node = node->GetNext())
    if (AnsiCompareText(node->Text(), text) == 0) return node;
  return nullptr;
}

void TBarTreeViewCombo::SetText(const std::string& value) {
  // While loading, the text is only remembered, and Loaded applies it later.
  if (IsLoading()) {
    FLoadedText = value;
    FLoadedTextSet = true;
    return;
  }
  // During ChooseNode the chosen node is kept. Searching by text could pick an earlier node that
  // has the same text.
  if (!FApplyingNode) FSelectedNode = FindNode(value);
  TCustomBarCombo::SetText(value);
}

bool TBarTreeViewCombo::CanSelectNode(TTreeNode* node) {
  // A null node is never selectable. The handler can only veto a non-null node, by clearing allow.
  bool allow = node != nullptr;
  if (allow && OnCanSelectNode) OnCanSelectNode(this, node, allow);
  return allow;
}

void TBarTreeViewCombo::ChooseNode(TTreeNode* node) {
  if (!CanSelectNode(node)) return;
  // When the tree is dropped down, choosing a node counts a use on the link and closes the
  // drop-down first. A copied link counts the use on its source link.
  if (FTreeView && FTreeView->Visible()) {
    if (TBarItemLink* link = FocusedLink()) {
      TBarItemLink* master = link->OwnSourceLink() ? link->OwnSourceLink() : link;
      master->CountUse(true);
    }
    if (TBarManager* manager = BarManager()) manager->EndActiveBarControlMode();
  }
  FSelectedNode = node;
  FApplyingNode = true;
  const TScopeExit applyingEnds([this]() noexcept { FApplyingNode = false; });
  // When the text already matches the node, DoChange is raised directly instead of setting the
  // same text again.
  if (Text() == node->Text())
    DoChange();
  else
    TCustomBarCombo::SetText(node->Text());
}

bool TBarTreeViewCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  // Enter is added to the keys that go to the drop-down window.
  return key == VK_RETURN || TCustomBarCombo::CheckKeyForDropDownWindow(key, shift);
}

HWND TBarTreeViewCombo::GetDropDownWindow() {
  HWND window = TCustomBarCombo::GetDropDownWindow();
  // When the inherited lookup finds no window, the tree's handle is used instead.
  if (!window && FTreeView) window = FTreeView->Handle();
  return window;
}

void TBarTreeViewCombo::DropDown(int x, int y) {
  if (!FTreeView) return;
  // The tree takes its font from the parent of the focused link's control.
  if (TBarItemLink* link = FocusedLink(); link && link->Control() && link->Control()->Parent())
    FTreeView->Font().Assign(&link->Control()->Parent()->GetFont());
  if (FFullExpand) FTreeView->FullExpand();
  // The node matching the edit text is selected and scrolled into view. When nothing matches, the
  // first node is used, and an empty tree selects nothing.
  TTreeNode* node = FindNode(CurText());
  if (!node) node = FTreeView->Items().GetFirstNode();
  if (node) {
    FTreeView->SetSelected(node);
    node->MakeVisible();
  }
  // Only the size is set here, from the DropDownWidth and DropDownHeight properties; the position
  // is kept.
  FTreeView->SetBounds(FTreeView->Left(), FTreeView->Top(), FDropDownWidth, FDropDownHeight);
  if (BarManager() && BarManager()->OwnerForm())
    FTreeView->SetParentWindow(BarManager()->OwnerForm()->Handle());
  TCustomBarCombo::DropDown(x, y);
}

void TBarTreeViewCombo::DroppedDownHook() {
  TBarItemLink* link = FocusedLink();
  TBarItemControl* control = link ? link->Control() : nullptr;
  if (!control || !control->Parent() || !FTreeView) return;
  // Converts the item's rectangle to screen coordinates, so PlaceCorner can set the grip away from
  // the item.
  TRect item = link->ItemRect();
  const TPoint topLeft = control->Parent()->ClientToScreen(Point(item.Left, item.Top));
  item = TRect{topLeft.X, topLeft.Y, topLeft.X + item.Width(), topLeft.Y + item.Height()};
  FTreeView->PlaceCorner(item);
}

void TBarTreeViewCombo::CloseUp() {
  // A capture still held by a pressed close button is released before closing.
  if (FTreeView && FTreeView->HandleAllocated() && GetCapture() == FTreeView->Handle()) ReleaseCapture();
  TCustomBarCombo::CloseUp();
  if (FTreeView) FTreeView->SetParentWindow(0);
}

void TBarTreeViewCombo::DropDownKey(int key) {
  if (!FTreeView || !FTreeView->HandleAllocated()) return;
  if (key == VK_RETURN) {
    ChooseNode(FTreeView->Selected());
    return;
  }
  // Other keys are sent to the tree as WM_KEYDOWN, so keys like the arrows move its selection.
  SendMessage(FTreeView->Handle(), WM_KEYDOWN, static_cast<WPARAM>(key));
}

void TBarTreeViewCombo::DrawInterior(TCanvas& canvas, const TRect& rect, TBarItemLink* link) {
  TCustomImageList* images = FTreeView ? FTreeView->Images() : nullptr;
  TCustomImageList* states = FTreeView ? FTreeView->StateImages() : nullptr;
  // Without images in the edit, or with neither image list set, the plain edit drawing is used.
  if (!FShowImageInEdit || (!images && !states)) {
    TBarEdit::DrawInterior(canvas, rect, link);
    return;
  }
  canvas.FillRect(rect);
  const bool editing = link && link == EditingLink();
  // While the link is being edited, the tree's current selection is drawn. Otherwise the combo's
  // own selected node is drawn.
  TTreeNode* node = editing && FTreeView ? FTreeView->Selected() : FSelectedNode;
  int x = rect.Left;
  // Images are centred vertically. For a rect from 2 to 22 and images 16 high, y is (2 + 22 - 16)
  // / 2 = 4. The state image is drawn only when its index is in range.
  if (node && states && node->StateIndex() >= 0 && node->StateIndex() < states->Count()) {
    states->Draw(canvas, x + 1, (rect.Top + rect.Bottom - states->Height()) / 2, node->StateIndex());
    x += states->Width();
  }
  if (node && images) {
    int index = -1;
    // A valid selected index is drawn in preference to the image index, followed by a gap of 3
    // pixels.
    if (node->SelectedIndex() >= 0 && node->SelectedIndex() < images->Count())
      index = node->SelectedIndex();
    else if (node->ImageIndex() >= 0 && node->ImageIndex() < images->Count())
      index = node->ImageIndex();
    if (index >= 0) {
      images->Draw(canvas, x, (rect.Top + rect.Bottom - images->Height()) / 2, index);
      x += images->Width() + 3;
    }
  }
  const std::string text = editing ? CurText() : Text();
  canvas.SetBkMode(bkTransparent);
  canvas.TextOut(x + 2, (rect.Top + rect.Bottom - canvas.TextHeight("0")) / 2, text);
  canvas.SetBkMode(bkOpaque);
}

void TBarTreeViewCombo::DoClick() {
  TCustomBarCombo::DoClick();
  // The dialog opens only when there is no OnClick handler, the combo is not read-only and the
  // tree exists.
  if (OnClick() || ReadOnly() || !FTreeView) return;
  auto* dialog = new TForm(Application);
  // The dialog is freed at scope exit only while the guard still sees it alive.
  TGuardedPtr<TForm> guard(dialog);
  const TScopeExit freeDialog([&]() noexcept {
    if (guard) dialog->Free();
  });
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);
  dialog->SetCaption(LoadBarString(sBarSelectItem));
  // Every size is a multiple of the text height, at least 8. The tree is 16 units square at (1,1)
  // unit, and the buttons are 6 x 2 units below it.
  const int unit = std::max(dialog->Canvas().TextHeight("0"), 8);
  auto* tree = new TBarTreeView(dialog, nullptr, false);
  tree->SetParent(dialog);
  tree->SetImages(FTreeView->Images());
  tree->SetStateImages(FTreeView->StateImages());
  tree->Items().Assign(FTreeView->Items());
  tree->SetBounds(unit, unit, 16 * unit, 16 * unit);
  tree->SetVisible(true);
  const TTreeNode* current = FindNode(Text());
  // The copy's node at the same absolute index is selected. This works because the copy's nodes
  // were assigned from the combo's tree.
  if (current) tree->SetSelected(tree->Items().Item(current->AbsoluteIndex()));
  auto button = [&](int id, int modalResult, int left) {
    auto* b = new TButton(dialog);
    b->SetParent(dialog);
    b->SetCaption(LoadBarString(id));
    b->SetModalResult(modalResult);
    b->SetBounds(left, tree->Top() + tree->Height() + unit, 6 * unit, 2 * unit);
    return b;
  };
  button(sBarOK, mrOk, unit)->SetDefault(true);
  // The buttons sit at 1 and 11 units, so Cancel ends at 17 units inside a client width of 18.
  button(sBarCancel, mrCancel, 10 * unit + unit)->SetCancel(true);
  dialog->SetClientWidth(18 * unit);
  dialog->SetClientHeight(tree->Top() + tree->Height() + 4 * unit);
  // Only OK with a selection sets the text, and SetText then finds the matching node in the
  // combo's own tree.
  if (dialog->ShowModal() == mrOk && tree->Selected()) SetText(tree->Selected()->Text());
}

// ---------------------------------------------------------------------------------------------
// TBarTreeViewComboControl

int TBarTreeViewComboControl::GetDefaultHeight() const {
  // The default height grows to fit the larger image list plus 6, except on main-menu bars. For
  // example, a base of 21 with 24-pixel images gives 30.
  int height = TCustomBarComboControl::GetDefaultHeight();
  const auto* item = dynamic_cast<const TBarTreeViewCombo*>(Item());
  const auto* toolbar = dynamic_cast<const TBarControl*>(FParent);
  if (!item || !item->ShowImageInEdit() || (toolbar && toolbar->Bar() && toolbar->Bar()->IsMainMenu()))
    return height;
  if (TCustomImageList* images = item->Images()) height = std::max(height, images->Height() + 6);
  if (TCustomImageList* states = item->StateImages()) height = std::max(height, states->Height() + 6);
  return height;
}

void TBarTreeViewComboControl::SetFocused(bool value) {
  TCustomBarComboControl::SetFocused(value);
  auto* item = dynamic_cast<TBarTreeViewCombo*>(Item());
  if (!value || !item || !item->TreeView()) return;
  // On gaining focus, the tree selects the combo's selected node, or else the node found from its
  // text.
  TTreeNode* node = item->SelectedNode() ? item->SelectedNode() : item->FindNode(item->Text());
  item->TreeView()->SetSelected(node);
}
