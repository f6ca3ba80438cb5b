// Tree views: the order of nodes, open and closed branches, keys, mouse, deletion, sorting, painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/TreeView.h"

namespace {

// Each test starts from a fresh form holding a 200 x 200 tree with seven nodes, every branch
// closed; the form is shown and pending messages are processed.
class TreeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 300);
    Tree = new TTreeView(Form);
    Tree->SetParent(Form);
    Tree->SetBounds(10, 10, 200, 200);
    // A          (A1, A2 (A2a))
    // B
    // C          (C1)
    A = Tree->Items().Add(nullptr, "A");
    A1 = Tree->Items().AddChild(A, "A1");
    A2 = Tree->Items().AddChild(A, "A2");
    A2a = Tree->Items().AddChild(A2, "A2a");
    // Add's node argument chooses a sibling list, not a parent: B joins A among the roots, after
    // A.
    B = Tree->Items().Add(A, "B");
    C = Tree->Items().Add(nullptr, "C");
    C1 = Tree->Items().AddChild(C, "C1");
    Form->Show();
    Driver.ProcessMessages();
  }

  // The texts of the rows shown, top to bottom.
  std::string Rows() {
    std::string rows;
    // One point is probed per row height at x 5, down the client area; the first empty row ends
    // the list, so only the shown rows are listed, in display order.
    for (int y = 0; y < Tree->ClientHeight(); y += Tree->RowHeight()) {
      TTreeNode* node = Tree->GetNodeAt(5, y);
      if (!node) break;
      rows += (rows.empty() ? "" : " ") + node->Text();
    }
    return rows;
  }

  std::string SelectedText() { return Tree->Selected() ? Tree->Selected()->Text() : "none"; }

  TTestDriver Driver;
  TForm* Form = nullptr;
  TTreeView* Tree = nullptr;
  TTreeNode *A, *A1, *A2, *A2a, *B, *C, *C1;
};

}  // namespace

TEST_F(TreeFixture, NodesInTreeOrder) {
  EXPECT_EQ(Tree->Items().Count(), 7);
  std::string order;
  for (TTreeNode* node = Tree->Items().GetFirstNode(); node; node = node->GetNext())
    order += node->Text() + " ";
  // GetNext walks depth first, each parent before its children, whether or not the branches are
  // open.
  EXPECT_EQ(order, "A A1 A2 A2a B C C1 ");
  std::string back;
  for (TTreeNode* node = C1; node; node = node->GetPrev()) back += node->Text() + " ";
  EXPECT_EQ(back, "C1 C B A2a A2 A1 A ");
  // AbsoluteIndex counts in the same depth-first order: A2a is fourth, so index 3, and Item(5) is
  // C.
  EXPECT_EQ(A2a->AbsoluteIndex(), 3);
  EXPECT_EQ(Tree->Items().Item(5), C);
  EXPECT_EQ(A2a->Level(), 2);
  // Index counts among siblings only: B follows A among the roots, so 1.
  EXPECT_EQ(B->Index(), 1);
  // AddFirst puts "Zero" before all of B's siblings, Insert puts its node just before C, and
  // AddChildFirst puts "A0" before A1.
  TTreeNode* first = Tree->Items().AddFirst(B, "Zero");
  TTreeNode* before = Tree->Items().Insert(C, "BeforeC");
  TTreeNode* childFirst = Tree->Items().AddChildFirst(A, "A0");
  EXPECT_EQ(first->Index(), 0);
  EXPECT_EQ(before->GetNextSibling(), C);
  EXPECT_EQ(A->GetFirstChild(), childFirst);
}

TEST_F(TreeFixture, BranchesOpenAndCloseAndTheSelectionFollows) {
  EXPECT_EQ(Rows(), "A B C");
  A->SetExpanded(true);
  EXPECT_EQ(Rows(), "A A1 A2 B C");
  A2->SetExpanded(true);
  EXPECT_EQ(Rows(), "A A1 A2 A2a B C");
  Tree->SetSelected(A2a);
  A->SetExpanded(false);
  EXPECT_EQ(Rows(), "A B C");
  // Closing A while its grandchild A2a is selected moves the selection to A, the node that was
  // closed.
  EXPECT_EQ(SelectedText(), "A");  // the selection leaves the closed branch
  // Refusals of the events hold.
  Tree->OnExpanding = [](TObject*, TTreeNode* node, bool& allow) { allow = node->Text() != "C"; };
  // The OnExpanding handler sets allow to false for C, so the branch stays closed.
  C->SetExpanded(true);
  EXPECT_FALSE(C->Expanded());
  // The selection change can be asked with a null node, so the handler allows that case; refusing
  // B keeps A selected.
  Tree->OnChanging = [](TObject*, TTreeNode* node, bool& allow) {
    allow = node == nullptr || node->Text() != "B";
  };
  Tree->SetSelected(B);
  EXPECT_EQ(SelectedText(), "A");
  // Making a deep node visible opens its parents.
  A2a->MakeVisible();
  EXPECT_TRUE(A->Expanded());
  EXPECT_TRUE(A2->Expanded());
}

// With nothing selected, Down selects the first row. Right opens a closed node and then moves into
// its first child; Left moves from a child to its parent, closes an open node, and on a closed
// child goes to the parent. End and Home jump to the last and first rows; Add, Multiply and
// Subtract open or close the selected node.
TEST_F(TreeFixture, KeysWalkTheTree) {
  const struct {
    unsigned key;
    const char* selected;
    const char* rows;
  } steps[] = {
      {VK_DOWN, "A", "A B C"},
      {VK_RIGHT, "A", "A A1 A2 B C"},
      {VK_RIGHT, "A1", "A A1 A2 B C"},
      {VK_DOWN, "A2", "A A1 A2 B C"},
      {VK_ADD, "A2", "A A1 A2 A2a B C"},
      {VK_DOWN, "A2a", "A A1 A2 A2a B C"},
      {VK_LEFT, "A2", "A A1 A2 A2a B C"},
      {VK_LEFT, "A2", "A A1 A2 B C"},
      {VK_LEFT, "A", "A A1 A2 B C"},
      {VK_END, "C", "A A1 A2 B C"},
      {VK_MULTIPLY, "C", "A A1 A2 B C C1"},
      {VK_HOME, "A", "A A1 A2 B C C1"},
      {VK_UP, "A", "A A1 A2 B C C1"},
      {VK_SUBTRACT, "A", "A B C C1"},
  };
  for (const auto& step : steps) {
    Tree->Perform(WM_KEYDOWN, step.key);
    EXPECT_EQ(SelectedText(), step.selected) << step.key;
    EXPECT_EQ(Rows(), step.rows) << step.key;
  }
}

TEST_F(TreeFixture, TheMouseSelectsAndOpens) {
  const int h = Tree->RowHeight();
  // A click on the text selects; on the button it opens; a double click on a text opens or closes.
  const TRect aText = A->DisplayRect(true);
  // A single click on the text selects A but leaves it closed; the double click on B, which has no
  // children, only selects it.
  Driver.Click(Tree, aText.Left + 3, aText.Top + h / 2);
  EXPECT_EQ(SelectedText(), "A");
  EXPECT_FALSE(A->Expanded());
  const TRect bText = B->DisplayRect(true);
  Driver.DoubleClick(Tree, bText.Left + 3, bText.Top + h / 2);
  EXPECT_EQ(SelectedText(), "B");
  Driver.DoubleClick(Tree, aText.Left + 3, aText.Top + h / 2);
  EXPECT_TRUE(A->Expanded());
  // The button of A, in the middle of the first indent: closes it again.
  Driver.Click(Tree, 2 + Tree->Indent() / 2, aText.Top + h / 2);
  EXPECT_FALSE(A->Expanded());
}

TEST_F(TreeFixture, DeletingNodesTellsAndClearsTheSelection) {
  std::vector<std::string> deleted;
  Tree->OnDeletion = [&](TObject*, TTreeNode* node) { deleted.push_back(node->Text()); };
  Tree->SetSelected(A2a);
  A->Delete();
  // OnDeletion reports children before their parent, the last child first, and a selection inside
  // the deleted branch becomes null; the count drops from 7 to 3.
  EXPECT_EQ(deleted, (std::vector<std::string>{"A2a", "A2", "A1", "A"}));
  EXPECT_EQ(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Items().Count(), 3);
  EXPECT_EQ(Rows(), "B C");
}

TEST_F(TreeFixture, SortingByTextAndACopyOfTheNodes) {
  Tree->Items().Add(nullptr, "aa");
  // The roots sort ignoring case: "A" before "aa" before "B", where plain byte order would put
  // "aa" last.
  Tree->SetSortType(stText);
  std::string order;
  for (TTreeNode* node = Tree->Items().GetFirstNode(); node; node = node->GetNextSibling())
    order += node->Text() + " ";
  EXPECT_EQ(order, "A aa B C ");
  // Renaming a node keeps the order sorted.
  B->SetText("0B");
  EXPECT_EQ(Tree->Items().GetFirstNode(), B);
  auto* copy = new TTreeView(Form);
  A->SetExpanded(true);
  A->SetImageIndex(3);
  // Assign copies the nodes in the same order, with their image index and expanded state, so A's
  // AbsoluteIndex finds its copy.
  copy->Items().Assign(Tree->Items());
  EXPECT_EQ(copy->Items().Count(), Tree->Items().Count());
  TTreeNode* copyA = copy->Items().Item(A->AbsoluteIndex());
  ASSERT_NE(copyA, nullptr);
  EXPECT_EQ(copyA->Text(), "A");
  EXPECT_EQ(copyA->ImageIndex(), 3);
  EXPECT_TRUE(copyA->Expanded());
}

TEST_F(TreeFixture, TheSelectedNodeIsHighlightedWhileFocused) {
  Tree->SetSelected(B);
  const TRect text = B->DisplayRect(true);
  const int y = (text.Top + text.Bottom) / 2;
  Tree->SetFocus();
  // The focused tree fills the selected row with clHighlight, checked just inside the text's left
  // edge.
  EXPECT_EQ(Driver.Pixel(Tree, text.Left + 1, y), ColorToRGB(clHighlight));
  // Another control takes the focus: the selection is hidden, unless the tree is drawn as focused (a
  // drop-down) or keeps showing it in the button face.
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(220, 10, 60, 20);
  other->SetFocus();
  // The focus change is processed before the pixel is read.
  Driver.ProcessMessages();
  EXPECT_NE(Driver.Pixel(Tree, text.Left + 1, y), ColorToRGB(clHighlight));
  Tree->SetDrawFocused(true);
  EXPECT_EQ(Driver.Pixel(Tree, text.Left + 1, y), ColorToRGB(clHighlight));
  Tree->SetDrawFocused(false);
  Tree->SetHideSelection(false);
  // Unfocused, with HideSelection off and DrawFocused off, the selected row is drawn in clBtnFace.
  EXPECT_EQ(Driver.Pixel(Tree, text.Left + 1, y), ColorToRGB(clBtnFace));
}

TEST_F(TreeFixture, ManyRowsScroll) {
  // Opening B gives 43 rows (A, B, 40 children, C), more than the 200-pixel tree can show, so it
  // must scroll.
  for (int i = 0; i < 40; ++i) Tree->Items().AddChild(B, "B" + std::to_string(i));
  B->SetExpanded(true);
  Driver.ProcessMessages();
  EXPECT_LT(Tree->VisibleRows(), 43);
  Tree->SetSelected(B->GetLastChild());
  // Selecting the last child scrolls it into view as the bottom row: a point one pixel into the
  // last visible row finds it.
  EXPECT_EQ(Tree->GetNodeAt(5, (Tree->VisibleRows() - 1) * Tree->RowHeight() + 1), B->GetLastChild());
  // Home selects the first node and scrolls back, so A becomes the top item.
  Tree->Perform(WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(Tree->TopItem(), A);
}
