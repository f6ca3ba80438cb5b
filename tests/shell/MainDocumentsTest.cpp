// The document windows by keys, as a person uses them: Ctrl+Tab, Ctrl+F6 and Ctrl+F4 wherever the
// focus is in the main window, the window menu of a maximised document first on the menu bar and
// opened by Alt+-, and Window > Minimize All.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "bars/SystemMenuSubItem.h"
#include "calculus/BoxCalcForm.h"
#include "controls/DkDock.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"
#include "platform/WinApi.h"
#include "shell/ProgramStart.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

class Documents : public DockedMainWindowTest {
 protected:
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    DockedMainWindowTest::TearDown();
  }

  // Opens documents by Ctrl+N until there are three: Untitled1 to Untitled3, the last one active.
  void OpenThree() {
    while (Form->ChildCount() < 3) {
      Driver.PressKey('N', {ssCtrl});
      Driver.ProcessMessages();
    }
    ASSERT_EQ(Form->ActiveChild()->Caption(), "Untitled3.cvg");
  }

  // The document windows by caption, the first opened first.
  TMDIChild* Named(const std::string& caption) {
    for (int i = 0; i < Form->ChildCount(); ++i)
      if (Form->MDIChild(i)->Caption() == caption) return Form->MDIChild(i);
    return nullptr;
  }

  std::string ActiveCaption() { return Form->ActiveChild() ? Form->ActiveChild()->Caption() : "-"; }

  // The window-menu item at the start of the menu bar, or nullptr.
  TSystemMenuSubItem* SystemItem() {
    TBarItemLinks& links = Form->BarManager->MainMenuBar()->ItemLinks();
    return links.Count() > 0 ? dynamic_cast<TSystemMenuSubItem*>(links.Items(0)->Item()) : nullptr;
  }

  // Alt and the minus key, released in turn.
  void AltMinus() {
    Driver.PressKey(VK_OEM_MINUS, {ssAlt});
    Driver.ProcessMessages();
  }
};

TEST_F(Documents, CtrlTabCtrlF6AndCtrlF4WorkWhereverTheFocusIsInTheWindow) {
  OpenThree();
  enum TPlace { Document, GraphList, Calculator };
  struct TRow {
    TPlace Focus;
    std::uint16_t Key;
    TShiftState Shift;
    const char* Active;  // the active document after the key
  };
  const TShiftState ctrl{ssCtrl};
  const TShiftState back{ssCtrl, ssShift};
  // The window order after each press is that of the platform: the document left goes to the back.
  const TRow rows[] = {
      {Document, VK_TAB, ctrl, "Untitled2.cvg"},   {GraphList, VK_TAB, ctrl, "Untitled1.cvg"},
      {Calculator, VK_TAB, ctrl, "Untitled3.cvg"}, {Document, VK_TAB, back, "Untitled1.cvg"},
      {GraphList, VK_TAB, back, "Untitled2.cvg"},  {Calculator, VK_TAB, back, "Untitled3.cvg"},
      {Calculator, VK_F6, ctrl, "Untitled2.cvg"},  {GraphList, VK_F6, ctrl, "Untitled1.cvg"},
      {Document, VK_F6, back, "Untitled2.cvg"},    {GraphList, VK_F6, back, "Untitled3.cvg"},
      {Calculator, VK_F4, ctrl, "Untitled2.cvg"},  {GraphList, VK_F4, ctrl, "Untitled1.cvg"},
  };
  int row = 0;
  for (const TRow& r : rows) {
    SCOPED_TRACE(row++);
    TWinControl* focus = Form->ActiveChild();
    if (r.Focus == GraphList) focus = GraphListForm->GraphListView;
    if (r.Focus == Calculator) focus = BoxCalcForm->CalcMemo;
    if (r.Focus != Document) Driver.Click(focus, 10, 10);
    Driver.ProcessMessages();
    ASSERT_EQ(GetFocus(), focus->Handle());
    Driver.PressKey(r.Key, r.Shift);
    Driver.ProcessMessages();
    EXPECT_EQ(ActiveCaption(), r.Active);
    // The document shown stays maximised, its name in the window's caption.
    EXPECT_EQ(GetWindowText(Form->Handle()), std::string("Curvella - [") + r.Active + "]");
  }
  EXPECT_EQ(Form->ChildCount(), 1);
  // The calculator's text holds no character of the keys.
  EXPECT_EQ(BoxCalcForm->CalcMemo->Text(), "");
}

// With one document, the keys that go to a document (Ctrl+F6, Ctrl+Tab, the Window menu's entry) give it
// the focus from a panel, and a panel hidden while it has the focus (F4, Calculus > Calculator) leaves
// the focus to it; each pair of keys that hides a panel shows it again.
TEST_F(Documents, TheOnlyDocumentTakesTheFocusFromAPanelByItsKeysAndWhenThePanelHides) {
  enum TPlace { GraphList, Calculator };
  const auto menu = [this](char letter, std::vector<std::uint16_t> keys) {
    return [this, letter, keys] {
      Driver.PressKey(static_cast<std::uint16_t>(letter), {ssAlt});
      Driver.ProcessMessages();
      for (std::uint16_t key : keys) {
        Driver.PressKey(key);
        Driver.ProcessMessages();
      }
    };
  };
  const auto key = [this](std::uint16_t code, TShiftState shift) {
    return [this, code, shift] { Driver.PressKey(code, shift); };
  };
  struct TRow {
    const char* Name;
    TPlace Focus;
    std::function<void()> Press;
    bool Hides;  // the keys hide the panel: pressed again, they show it
  };
  const TRow rows[] = {
      {"Ctrl+F6", GraphList, key(VK_F6, {ssCtrl}), false},
      {"Ctrl+Shift+F6", Calculator, key(VK_F6, {ssCtrl, ssShift}), false},
      {"Ctrl+Tab", Calculator, key(VK_TAB, {ssCtrl}), false},
      {"the Window menu's entry", GraphList, menu('W', {VK_UP, VK_RETURN}), false},
      {"the Window menu's entry", Calculator, menu('W', {VK_UP, VK_RETURN}), false},
      {"F4", GraphList, key(VK_F4, {}), true},
      {"Calculus > Calculator", Calculator, menu('C', {'U'}), true},
  };
  TMDIChild* document = Form->ActiveChild();
  ASSERT_NE(document, nullptr);
  for (const TRow& r : rows) {
    SCOPED_TRACE(std::string(r.Name) + (r.Focus == GraphList ? ", Graph List" : ", Calculator"));
    TWinControl* panel = r.Focus == GraphList ? static_cast<TWinControl*>(GraphListForm->GraphListView)
                                              : static_cast<TWinControl*>(BoxCalcForm->CalcMemo);
    Driver.Click(panel, 10, 10);
    Driver.ProcessMessages();
    ASSERT_EQ(GetFocus(), panel->Handle());
    r.Press();
    Driver.ProcessMessages();
    EXPECT_EQ(Form->ActiveChild(), document);
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == document->Handle() || IsChild(document->Handle(), focus)) << GetClassName(focus);
    if (r.Hides) {
      r.Press();
      Driver.ProcessMessages();
      ASSERT_TRUE(panel->Showing());
    }
  }
  EXPECT_EQ(Form->ChildCount(), 1);
  EXPECT_EQ(BoxCalcForm->CalcMemo->Text(), "");
}

// File > Open of a file that cannot be read gives the focus back where it was, as every other dialog.
TEST_F(Documents, AFileThatCannotBeOpenedLeavesTheFocusWhereItWas) {
  const TUnreadableDocuments files =
      WriteUnreadableDocuments(WriteDocument("Good.cvg", {FunctionRecord("x^2")}));
  ASSERT_FALSE(files.Text.empty());
  struct TRow {
    TWinControl* Focus;
    std::string File;
    const char* Message;
  };
  const TRow rows[] = {
      {GraphListForm->GraphListView, files.Text, "Incorrect format of the file"},
      {BoxCalcForm->CalcMemo, files.Truncated, "Cannot load file"},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Message);
    Driver.Click(r.Focus, 10, 10);
    Driver.ProcessMessages();
    ASSERT_EQ(GetFocus(), r.Focus->Handle());
    Driver.AnswerNextCommonDialog([&r](TCommonDialogData& data) {
      data.FileName = r.File;
      return true;
    });
    // The file dialog was answered by Return, whose release comes on a busy machine while the new
    // document window has the focus, and is taken by the message's loop: a key released is no use of
    // that window.
    Driver.AnswerMessageBox([&](const std::string&, TMsgDlgType, TMsgDlgButtons) {
      Driver.PostKey(VK_RETURN, false);
      Driver.ProcessMessages();
      return static_cast<int>(mrOk);
    });
    Driver.PressKey('O', {ssCtrl});
    Driver.ProcessMessages();
    ASSERT_FALSE(Driver.MessageBoxes().empty());
    EXPECT_EQ(Driver.MessageBoxes().back(), r.Message);
    EXPECT_EQ(Form->ChildCount(), 1);
    EXPECT_EQ(GetFocus(), r.Focus->Handle());
  }
}

// A maximised document puts its window menu at the start of the menu bar: Alt+- opens it and its
// entries act on the document (Move, Size and Maximize are greyed). A normal document's Alt+- opens its
// own window menu.
TEST_F(Documents, TheWindowMenuOfAMaximisedDocumentStandsFirstOnTheMenuBar) {
  OpenThree();
  ASSERT_NE(SystemItem(), nullptr);
  EXPECT_EQ(SystemItem()->ChildWindow(), Named("Untitled3.cvg")->Handle());
  Driver.PressKey(VK_TAB, {ssCtrl});
  Driver.ProcessMessages();
  ASSERT_NE(SystemItem(), nullptr);
  EXPECT_EQ(SystemItem()->ChildWindow(), Named("Untitled2.cvg")->Handle());

  AltMinus();
  TBarItemLinks& entries = SystemItem()->ItemLinks();
  ASSERT_EQ(entries.Count(), 6);
  std::string enabled;
  for (int i = 0; i < entries.Count(); ++i) enabled += entries.Items(i)->Item()->Enabled() ? '1' : '0';
  EXPECT_EQ(enabled, "100101");  // Restore, Move, Size, Minimize, Maximize, Close
  EXPECT_EQ(entries.Items(5)->Item()->ShortCut(), TextToShortCut("Ctrl+F4"));
  ASSERT_NE(GetActiveBarControl(), nullptr);
  // Restore, the entry selected first.
  Driver.PressKey(VK_RETURN);
  Driver.ProcessMessages();
  EXPECT_EQ(GetActiveBarControl(), nullptr);
  TMDIChild* second = Named("Untitled2.cvg");
  EXPECT_EQ(second->WindowState(), wsNormal);
  EXPECT_EQ(SystemItem(), nullptr);
  EXPECT_EQ(GetWindowText(Form->Handle()), "Curvella");

  // A normal document: its own window menu; Maximize brings the item back.
  Driver.PostKey(VK_MENU, true, {ssAlt});
  Driver.PostKey(VK_OEM_MINUS, true, {ssAlt});
  Driver.PostKey(VK_OEM_MINUS, false, {ssAlt});
  Driver.PostKey(VK_MENU, false);
  Driver.PostKey('X');
  Driver.PostKey('X', false);
  Driver.ProcessMessages();
  EXPECT_EQ(second->WindowState(), wsMaximized);
  ASSERT_NE(SystemItem(), nullptr);
  EXPECT_EQ(SystemItem()->ChildWindow(), second->Handle());

  // Minimize and Close, by their letters.
  AltMinus();
  Driver.PressKey('N');
  Driver.ProcessMessages();
  EXPECT_EQ(second->WindowState(), wsMinimized);
  Driver.PressKey(VK_TAB, {ssCtrl});
  Driver.ProcessMessages();
  const std::string closing = ActiveCaption();
  Form->ActiveChild()->SetWindowState(wsMaximized);
  Driver.ProcessMessages();
  AltMinus();
  Driver.PressKey('C');
  Driver.ProcessMessages();
  EXPECT_EQ(Named(closing), nullptr);
  EXPECT_EQ(Form->ChildCount(), 2);
}

// Window > Minimize All minimises every document, whatever the state of each.
TEST_F(Documents, MinimizeAllMinimisesEveryDocument) {
  struct TCase {
    const char* Name;
    // The states of Untitled1 and Untitled2 before; Untitled3 is active and maximised or normal.
    TWindowState First, Second;
    bool ActiveMaximized;
  };
  const TCase cases[] = {
      {"maximised", wsNormal, wsNormal, true},
      {"maximised, one already minimised", wsMinimized, wsNormal, true},
      {"normal", wsNormal, wsNormal, false},
      {"normal, one already minimised", wsNormal, wsMinimized, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenThree();
    Named("Untitled1.cvg")->SetWindowState(c.First);
    Named("Untitled2.cvg")->SetWindowState(c.Second);
    Named("Untitled3.cvg")->BringToFront();
    Named("Untitled3.cvg")->SetWindowState(c.ActiveMaximized ? wsMaximized : wsNormal);
    Driver.ProcessMessages();
    ASSERT_EQ(ActiveCaption(), "Untitled3.cvg");
    // Window > Minimize All, by the menu's letters.
    Driver.PressKey('W', {ssAlt});
    Driver.ProcessMessages();
    Driver.PressKey('M');
    Driver.ProcessMessages();
    for (const char* name : {"Untitled1.cvg", "Untitled2.cvg", "Untitled3.cvg"})
      EXPECT_EQ(Named(name)->WindowState(), wsMinimized) << name;
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    Named("Untitled2.cvg")->Free();
    Named("Untitled3.cvg")->Free();
    Driver.ProcessMessages();
  }
}

}  // namespace
}  // namespace curvella::test
