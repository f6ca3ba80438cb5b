// Tree-view combos: the node of a text, the tree that drops down in its sizable frame, choosing a node
// by Enter, a click or a double click (which an event may refuse), the close button, a deleted node.
#include <gtest/gtest.h>

#include "bars/BarTreeViewCombo.h"
#include "platform/StdCtrls.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;

namespace {

// The fixture builds a toolbar with one tree-view combo. The combo holds two roots: "Graphs", with
// the children Sine and Cosine, and "Tables", with the child Values. An edit sits outside the
// toolbar, and Changes counts the combo's OnChange calls.
class TreeComboFixture : public ExtItemsFixture {
 protected:
  void SetUp() override {
    ExtItemsFixture::SetUp();
    // The edit is placed below the toolbar so it can hold focus away from the combo. The click
    // tests hand focus back to it between cases.
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 300, 100, 24);
    // Width 160 is the combo's width on the bar. The drop-down test then expects a tree 150 wide.
    Combo = Item<TBarTreeViewCombo>("Tree");
    Combo->SetWidth(160);
    TTreeNodes& nodes = Combo->Items();
    TTreeNode* graphs = nodes.Add(nullptr, "Graphs");
    nodes.AddChild(graphs, "Sine");
    nodes.AddChild(graphs, "Cosine");
    TTreeNode* tables = nodes.Add(nullptr, "Tables");
    nodes.AddChild(tables, "Values");
    // Tests reset Changes after their own SetText, so only the changes made by choosing a node are
    // counted.
    Combo->OnChange = [this](TObject*) { ++Changes; };
    Bar = Toolbar("Trees", {Combo});
    // Focus starts on the edit, so the first click on the combo item has to begin editing, which
    // Drop checks.
    Other->SetFocus();
  }

  // This returns the control linked to the bar's first item. The dynamic_cast yields null if that
  // control is not a tree-view combo control, and Drop tests for that.
  TBarTreeViewComboControl* Control() {
    return dynamic_cast<TBarTreeViewComboControl*>(Link(Bar, 0)->Control());
  }
  // Drops the tree down by a click on the box.
  TBarTreeView* Drop() {
    ClickItem(Bar, 0);
    TBarTreeViewComboControl* control = Control();
    EXPECT_TRUE(control && control->IsEditing());
    // If the click began editing without dropping the tree, F4 drops it. Either way the tree must
    // end up dropped.
    if (control && !control->DroppedDown()) Driver.PressKey(VK_F4);
    EXPECT_TRUE(control && control->DroppedDown());
    return Combo->TreeView();
  }

  TEdit* Other = nullptr;
  TBarTreeViewCombo* Combo = nullptr;
  TBar* Bar = nullptr;
  int Changes = 0;
};

}  // namespace

TEST_F(TreeComboFixture, ATextSelectsTheFirstNodeOfThatTextWhateverItsCase) {
  const struct {
    const char* text;
    const char* node;
  } cases[] = {{"cosine", "Cosine"}, {"VALUES", "Values"}, {"Nothing", nullptr}, {"graphs", "Graphs"}};
  for (const auto& c : cases) {
    Combo->SetText(c.text);
    EXPECT_EQ(Combo->Text(), c.text);
    if (c.node) {
      // ASSERT stops the case here so that the next line never dereferences a null node.
      ASSERT_NE(Combo->SelectedNode(), nullptr) << c.text;
      EXPECT_EQ(Combo->SelectedNode()->Text(), c.node);
    } else {
      EXPECT_EQ(Combo->SelectedNode(), nullptr) << c.text;
    }
  }
  // Deleting the selected node forgets it.
  Combo->SetText("Sine");
  // Deleting the node that the combo has selected must clear the combo's reference to it.
  Combo->SelectedNode()->Delete();
  EXPECT_EQ(Combo->SelectedNode(), nullptr);
}

TEST_F(TreeComboFixture, TheTreeDropsDownInItsFrameAndEnterChoosesANode) {
  Combo->SetText("Cosine");
  Changes = 0;
  TBarTreeView* tree = Drop();
  ASSERT_TRUE(tree->Visible());
  EXPECT_EQ(tree->Width(), 150);
  EXPECT_EQ(tree->Height(), 200);
  ASSERT_NE(tree->Selected(), nullptr);
  EXPECT_EQ(tree->Selected()->Text(), "Cosine");
  // The tree hangs below the item, so the sizing bar is at the bottom with the grip at the right.
  EXPECT_EQ(tree->Corner(), scBottomRight);
  const TDropDownFrame frame = tree->Frame();
  EXPECT_EQ(frame.SizingBar.Bottom, tree->Height() - 1);
  // The client area is the height less 2 for the frame and less the sizing bar. For example, with
  // a sizing bar of 10 the client is 200 - 2 - 10 = 188.
  EXPECT_EQ(tree->ClientHeight(), tree->Height() - 2 - SizingBarHeight());
  TRect window;
  GetWindowRect(tree->Handle(), window);
  // Frame rectangles are relative to the window, so the window's origin is added to them.
  // WM_NCHITTEST takes screen coordinates.
  TPoint grip = Point(window.Left + (frame.Grip.Left + frame.Grip.Right) / 2,
                      window.Top + (frame.Grip.Top + frame.Grip.Bottom) / 2);
  EXPECT_EQ(SendMessage(tree->Handle(), WM_NCHITTEST, 0, PointToLParam(grip)), HTBOTTOMRIGHT);
  TPoint close = Point(window.Left + (frame.CloseButton.Left + frame.CloseButton.Right) / 2,
                       window.Top + (frame.CloseButton.Top + frame.CloseButton.Bottom) / 2);
  EXPECT_EQ(SendMessage(tree->Handle(), WM_NCHITTEST, 0, PointToLParam(close)), HTCLOSE);
  // Up moves to the previous node; Enter chooses it and closes the tree.
  Driver.PressKey(VK_UP);
  Driver.PressKey(VK_RETURN);
  Driver.ProcessMessages();
  EXPECT_FALSE(tree->Visible());
  EXPECT_EQ(Combo->Text(), "Sine");
  EXPECT_EQ(Combo->SelectedNode()->Text(), "Sine");
  EXPECT_EQ(Changes, 1);
}

TEST_F(TreeComboFixture, AClickOrADoubleClickChoosesUnlessRefused) {
  const struct {
    bool byDoubleClick;
    bool refuse;
    const char* text;
  } cases[] = {{false, false, "Tables"}, {true, false, "Tables"}, {false, true, "Graphs"}};
  for (const auto& c : cases) {
    Combo->SetText("Graphs");
    Combo->SetChooseByDblClick(c.byDoubleClick);
    // The handler captures c by reference and is reassigned on every iteration, so it always reads
    // the current case.
    Combo->OnCanSelectNode = [&](TObject*, TTreeNode*, bool& allow) { allow = !c.refuse; };
    TBarTreeView* tree = Drop();
    TTreeNode* tables = Combo->FindNode("Tables");
    ASSERT_NE(tables, nullptr);
    // DisplayRect(true) gives the rectangle of the node's text, so clicking its centre hits the
    // "Tables" label.
    const TRect r = tables->DisplayRect(true);
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    Driver.Click(tree, x, y);
    if (c.byDoubleClick) {
      // A single click only selects.
      EXPECT_EQ(Combo->Text(), "Graphs");
      Driver.DoubleClick(tree, x, y);
    }
    Driver.ProcessMessages();
    EXPECT_EQ(Combo->Text(), c.text) << c.byDoubleClick << c.refuse;
    // Closing any open bar and refocusing the edit returns the next case to the state that SetUp
    // left.
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Other->SetFocus();
    Driver.ProcessMessages();
  }
}

TEST_F(TreeComboFixture, TheCloseButtonClosesTheTreeWithoutChoosing) {
  Combo->SetText("Sine");
  TBarTreeView* tree = Drop();
  TRect window;
  GetWindowRect(tree->Handle(), window);
  const TDropDownFrame frame = tree->Frame();
  const TPoint close = Point((frame.CloseButton.Left + frame.CloseButton.Right) / 2,
                             (frame.CloseButton.Top + frame.CloseButton.Bottom) / 2);
  // Pressing the close button captures the mouse. The release is then sent in client coordinates,
  // as a captured WM_LBUTTONUP arrives.
  SendMessage(tree->Handle(), WM_NCLBUTTONDOWN, HTCLOSE,
              PointToLParam(Point(window.Left + close.X, window.Top + close.Y)));
  EXPECT_TRUE(tree->ClosePressed());
  EXPECT_EQ(GetCapture(), tree->Handle());
  const TPoint client = tree->ScreenToClient(Point(window.Left + close.X, window.Top + close.Y));
  SendMessage(tree->Handle(), WM_LBUTTONUP, 0, PointToLParam(client));
  Driver.ProcessMessages();
  EXPECT_FALSE(tree->Visible());
  EXPECT_EQ(Combo->Text(), "Sine");
}

// DoClick takes the command path, which shows a modal form. The queued lambda answers that form.
TEST_F(TreeComboFixture, AClickAsACommandAsksInADialogWithACopyOfTheTree) {
  Combo->SetText("Sine");
  std::string caption;
  Driver.AnswerNextModal([&](TCustomForm* form) {
    caption = form->Caption();
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* tree = dynamic_cast<TBarTreeView*>(form->Components(i))) {
        // The dialog's tree holds all 5 nodes, in the order Graphs, Sine, Cosine, Tables, Values.
        // Item 4 is therefore Values, which OK makes the combo's text.
        EXPECT_EQ(tree->Items().Count(), 5);
        ASSERT_NE(tree->Selected(), nullptr);
        EXPECT_EQ(tree->Selected()->Text(), "Sine");
        tree->SetSelected(tree->Items().Item(4));
      }
    form->SetModalResult(mrOk);
  });
  Combo->DoClick();
  // Zero pending answers shows the modal form was actually shown and consumed the answer.
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  EXPECT_EQ(caption, "Select item");
  EXPECT_EQ(Combo->Text(), "Values");
}
