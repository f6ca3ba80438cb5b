// The mouse on what frames a window: a status bar's size grip sizes its form, a right click on a
// document's caption or icon opens the document's window menu, a click on the icon opens it with no
// entry selected where Alt+- selects the first, a double click on the icon closes the document, and in
// Move and Size of that menu the mouse moves the document or picks the edge it sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"

namespace {

class FrameMouse : public ::testing::Test {
 protected:
  // The window's rectangle on the screen.
  static TRect Outer(TControl* control) {
    TRect rect;
    GetWindowRect(static_cast<TWinControl*>(control)->Handle(), rect);
    return rect;
  }

  TTestDriver Driver;
};

// A drag of a status bar's size grip sizes the form from its bottom right corner, the pointer's way,
// whatever way it goes; the bar stays along the bottom. A form whose border does not size has no grip,
// and a maximised form keeps its size.
TEST_F(FrameMouse, ADragOfTheSizeGripSizesTheFormFromItsBottomRightCorner) {
  struct TCase {
    const char* Name;
    TFormBorderStyle Style;
    bool Maximized;
    TPoint By;      // the drag
    TPoint Change;  // of the form's width and height
  };
  const TCase cases[] = {
      {"wider and higher", bsSizeable, false, {40, 30}, {40, 30}},
      {"narrower and lower", bsSizeable, false, {-50, -20}, {-50, -20}},
      {"wider and lower", bsSizeable, false, {25, -15}, {25, -15}},
      {"a dialog", bsDialog, false, {40, 30}, {0, 0}},
      {"maximised", bsSizeable, true, {-40, -30}, {0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* form = CreateForm<TForm>(nullptr);
    form->SetBorderStyle(c.Style);
    form->SetBounds(100, 80, 400, 300);
    auto* bar = new TStatusBar(form);
    bar->SetParent(form);
    form->Show();
    if (c.Maximized) form->SetWindowState(wsMaximized);
    Driver.ProcessMessages();
    const TRect before = Outer(form);
    const TPoint grip{bar->Width() - 4, bar->Height() - 4};
    Driver.PostDrag(bar, grip, TPoint{grip.X + c.By.X, grip.Y + c.By.Y});
    Driver.ProcessMessages();
    const TRect after = Outer(form);
    EXPECT_EQ(after, (TRect{before.Left, before.Top, before.Right + c.Change.X, before.Bottom + c.Change.Y}));
    EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight());
    EXPECT_EQ(bar->Width(), form->ClientWidth());
    EXPECT_EQ(GetCapture(), HWND{0});
    // The drag has ended: the mouse moving on sizes nothing.
    Driver.MouseMove(bar, grip.X + c.By.X + 30, grip.Y + c.By.Y + 30);
    Driver.ProcessMessages();
    EXPECT_EQ(Outer(form), after);
    form->Free();
    Driver.ProcessMessages();
  }
}

// A frame with documents (MDI children) at the frame's left.
class DocumentFrameMouse : public FrameMouse {
 protected:
  void SetUp() override {
    InitPopupMenus();  // the documents' window menus show, as after a program's start
    Frame = CreateForm<TForm>(nullptr);
    Frame->SetCaption("Curvella");
    Frame->SetBounds(0, 0, 900, 700);
    Frame->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Frame);
    Frame->Show();
  }

  TForm* Document(const std::string& caption, int left) {
    auto* child = CreateForm<TForm>(nullptr);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBounds(left, 60, 400, 240);
    child->Show();
    return child;
  }

  // The middle of the document's caption on the screen, and its left end.
  static TPoint CaptionMiddle(TForm* child) {
    const TRect outer = Outer(child);
    TPoint client{0, 0};
    ClientToScreen(child->Handle(), client);
    const int bottom = IsIconic(child->Handle()) ? outer.Bottom : client.Y;
    return TPoint{(outer.Left + outer.Right) / 2, (outer.Top + bottom) / 2};
  }

  // The middle of the icon at the left end of the document's caption on the screen: the point of the
  // caption's middle row that the document tells as its icon, nearest its left end.
  static TPoint IconMiddle(TForm* child) {
    const TRect outer = Outer(child);
    const int y = CaptionMiddle(child).Y;
    int first = -1, last = -1;
    for (int x = outer.Left; x < outer.Right && (first < 0 || last == x - 1); ++x)
      if (SendMessage(child->Handle(), WM_NCHITTEST, 0, PointToLParam(TPoint{x, y})) == HTSYSMENU) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_GE(first, 0) << "the document's caption shows no icon";
    return TPoint{(first + last) / 2, y};
  }

  // A right click at a point of the screen, and then the keys, all waiting for the loops they meet.
  void RightClickThenKeys(TPoint screen, const std::vector<std::uint16_t>& keys) {
    const TPoint at = Frame->ScreenToClient(screen);
    Driver.PostClick(Frame, at.X, at.Y, mbRight);
    PostKeys(keys);
    Driver.ProcessMessages();
  }

  // Each key pressed and released, waiting for the loops it meets.
  void PostKeys(const std::vector<std::uint16_t>& keys) {
    for (std::uint16_t key : keys) {
      Driver.PostKey(key);
      Driver.PostKey(key, false);
    }
  }

  TForm* Frame = nullptr;
};

// A right click on a document's caption or on the icon at its left end opens the document's window
// menu where it was clicked (the one Alt+- opens), whether the document is active or not, normal or
// minimised; its entries act on that document. A right click in the document's client is still the
// document's own context menu.
TEST_F(DocumentFrameMouse, ARightClickOnTheCaptionOrItsIconOpensTheDocumentsWindowMenu) {
  struct TCase {
    const char* Name;
    bool OnActive;
    bool Minimized;
    bool OnIcon;
    std::uint16_t Key;  // in the window menu
    std::function<bool(TForm* clicked)> Done;
  };
  const TCase cases[] = {
      {"maximise the active one", true, false, false, 'X', [](TForm* f) { return IsZoomed(f->Handle()); }},
      {"minimise the inactive one", false, false, false, 'N', [](TForm* f) { return IsIconic(f->Handle()); }},
      {"restore a minimised one", false, true, false, 'R',
       [](TForm* f) { return !IsIconic(f->Handle()) && !IsZoomed(f->Handle()); }},
      {"maximise the active one by its icon", true, false, true, 'X',
       [](TForm* f) { return IsZoomed(f->Handle()); }},
      {"minimise the inactive one by its icon", false, false, true, 'N',
       [](TForm* f) { return IsIconic(f->Handle()); }},
      {"restore a minimised one by its icon", false, true, true, 'R',
       [](TForm* f) { return !IsIconic(f->Handle()) && !IsZoomed(f->Handle()); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* inactive = Document("Inactive", 420);
    TForm* active = Document("Active", 10);
    int contextPopups = 0;
    for (TForm* child : {inactive, active})
      child->OnContextPopup = [&contextPopups](TObject*, TPoint, bool& handled) {
        ++contextPopups;
        handled = true;
      };
    if (c.Minimized) inactive->SetWindowState(wsMinimized);
    Driver.ProcessMessages();
    TForm* clicked = c.OnActive ? active : inactive;
    TForm* other = c.OnActive ? inactive : active;
    const bool otherMinimized = IsIconic(other->Handle());
    RightClickThenKeys(c.OnIcon ? IconMiddle(clicked) : CaptionMiddle(clicked), {c.Key});
    EXPECT_TRUE(c.Done(clicked));
    EXPECT_EQ(IsIconic(other->Handle()), otherMinimized);
    EXPECT_FALSE(IsZoomed(other->Handle()));
    EXPECT_EQ(contextPopups, 0);
    EXPECT_EQ(GetCapture(), HWND{0});
    // In the client: the document's context menu, no window menu (the key would minimise it).
    if (!IsIconic(clicked->Handle()) && !IsZoomed(clicked->Handle())) {
      const TPoint inside = clicked->ClientToScreen(TPoint{40, 40});
      RightClickThenKeys(inside, {'N'});
      EXPECT_EQ(contextPopups, 1);
      EXPECT_FALSE(IsIconic(clicked->Handle()));
    }
    inactive->Free();
    active->Free();
    Driver.ProcessMessages();
  }
}

// A window menu opened by keys (Alt+-) opens with its first entry that can be chosen selected, so that
// Enter chooses it: Restore on a minimised document, Move (Restore is grey) on a normal one. One opened
// by a click on the icon opens with none selected: Enter chooses nothing.
TEST_F(DocumentFrameMouse, TheWindowMenuOpenedByKeysSelectsItsFirstEntryByTheMouseNone) {
  enum TState { Normal, Minimized };
  struct TCase {
    const char* Name;
    TState State;
    bool ByKeys;
    std::vector<std::uint16_t> Keys;  // in the menu, and after it
    bool Restored;                    // from minimised
    int Moved;                        // the document's left end, from where it was
  };
  const TCase cases[] = {
      {"Alt+-, Enter restores a minimised document", Minimized, true, {VK_RETURN}, true, 0},
      {"Alt+-, Enter moves a normal document", Normal, true, {VK_RETURN, VK_RIGHT, VK_RETURN}, false, 8},
      {"the icon's menu of a minimised document, Enter", Minimized, false, {VK_RETURN, VK_ESCAPE}, false, 0},
      {"the icon's menu of a normal one, Enter", Normal, false, {VK_RETURN, VK_ESCAPE, VK_RIGHT}, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* other = Document("Other", 450);
    TForm* child = Document("Active", 60);
    if (c.State == Minimized) child->SetWindowState(wsMinimized);
    Driver.ProcessMessages();
    ASSERT_EQ(Frame->ActiveMDIChild(), child);
    const TRect before = Outer(child);
    if (c.ByKeys) {
      Driver.PostKey(VK_MENU, true, {ssAlt});
      Driver.PostKey(VK_OEM_MINUS, true, {ssAlt});
      Driver.PostKey(VK_OEM_MINUS, false, {ssAlt});
      Driver.PostKey(VK_MENU, false);
    } else {
      const TPoint at = Frame->ScreenToClient(IconMiddle(child));
      Driver.PostClick(Frame, at.X, at.Y);
    }
    PostKeys(c.Keys);
    Driver.ProcessMessages();
    EXPECT_EQ(IsIconic(child->Handle()), c.State == Minimized && !c.Restored);
    EXPECT_FALSE(IsZoomed(child->Handle()));
    if (c.State == Normal) EXPECT_EQ(Outer(child).Left, before.Left + c.Moved);
    EXPECT_EQ(GetCapture(), HWND{0});
    child->Free();
    other->Free();
    Driver.ProcessMessages();
  }
}

// A double click on a document's icon closes the document: the first click opens the window menu, the
// second, on the icon within the double-click time and distance by the times the person clicked,
// closes the menu and the document, however long the program took over the first click. Two clicks
// further apart than the double-click time, or the second away from the icon, only open and close the
// menu.
TEST_F(DocumentFrameMouse, ADoubleClickOnTheIconClosesTheDocument) {
  struct TCase {
    const char* Name;
    TPoint From;          // the second click, from the first
    std::uint32_t Apart;  // ms between the clicks by their own times
    std::uint32_t Busy;   // ms the program takes over the first click
    bool Closed;
  };
  const UINT time = GetDoubleClickTime();
  const TCase cases[] = {
      {"quick", {0, 0}, 1, 0, true},
      {"quick, on a busy machine", {0, 0}, 1, 2 * time, true},
      {"at the end of the double-click time", {1, 1}, time, 0, true},
      {"slower than the double-click time", {0, 0}, time + 1, 0, false},
      {"the second on the caption beside the icon", {60, 0}, 1, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* other = Document("Other", 450);
    TGuardedPtr<TForm> child = Document("Active", 60);
    child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    Driver.ProcessMessages();
    const TPoint first = Frame->ScreenToClient(IconMiddle(child));
    Driver.PostTwoClicks(Frame, first, TPoint{first.X + c.From.X, first.Y + c.From.Y}, c.Apart, c.Busy);
    Driver.ProcessMessages();
    EXPECT_EQ(child.Get() == nullptr, c.Closed);
    EXPECT_EQ(GetCapture(), HWND{0});
    if (child) {
      EXPECT_FALSE(IsIconic(child->Handle()));
      child->Free();
    }
    other->Free();
    Driver.ProcessMessages();
  }
}

// After Move or Size of the window menu (Alt+-) the mouse works as the arrows do: in a move the
// document follows the pointer; in a sizing the first move picks the edge it moves towards (a corner
// when it moves across both), the pointer going there, and that edge then follows the pointer. Return
// or a click keeps the result, Esc puts the document back.
TEST_F(DocumentFrameMouse, MoveAndSizeOfTheWindowMenuFollowTheMouse) {
  enum TEnd { Return, Click, Escape };
  struct TCase {
    const char* Name;
    std::uint16_t Command;  // the letter of the window menu
    TPoint First;           // the first move, from the pointer's place (the caption's or the window's middle)
    TPoint Then;            // the next move, from the first move's place, or from the side the first picked
    TEnd End;
    TRect Change;  // of the document's left, top, right and bottom
  };
  const TCase cases[] = {
      {"move", 'M', {30, 20}, {5, -4}, Return, {35, 16, 35, 16}},
      {"size: right picks the right edge", 'S', {30, 0}, {24, 10}, Return, {0, 0, 24, 0}},
      {"size: up and left pick the top left corner", 'S', {-20, -20}, {-16, -8}, Return, {-16, -8, 0, 0}},
      {"size: down picks the bottom edge, a click keeps", 'S', {0, 15}, {30, 12}, Click, {0, 0, 0, 12}},
      {"size: Esc puts it back", 'S', {30, 0}, {40, 0}, Escape, {0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* other = Document("Other", 450);
    TForm* child = Document("Active", 60);
    Driver.ProcessMessages();
    const TRect before = Outer(child);
    const bool moving = c.Command == 'M';
    const TPoint start = moving ? CaptionMiddle(child)
                                : TPoint{(before.Left + before.Right) / 2, (before.Top + before.Bottom) / 2};
    const TPoint first{start.X + c.First.X, start.Y + c.First.Y};
    // In a sizing the second move counts from the edge or corner the first one picked.
    auto side = [](int delta, int low, int high, int middle) {
      return delta < 0 ? low : delta > 0 ? high - 1 : middle;
    };
    const TPoint from = moving ? first
                               : TPoint{side(c.First.X, before.Left, before.Right, start.X),
                                        side(c.First.Y, before.Top, before.Bottom, start.Y)};
    const TPoint then{from.X + c.Then.X, from.Y + c.Then.Y};
    // The menu and the loop run their own loops: the keys and the mouse wait in the queue for them.
    Driver.PostKey(VK_MENU, true, {ssAlt});
    Driver.PostKey(VK_OEM_MINUS, true, {ssAlt});
    Driver.PostKey(VK_OEM_MINUS, false, {ssAlt});
    Driver.PostKey(VK_MENU, false);
    Driver.PostKey(c.Command);
    Driver.PostKey(c.Command, false);
    for (const TPoint point : {first, then}) {
      const TPoint at = Frame->ScreenToClient(point);
      Driver.PostMouseMove(Frame, at.X, at.Y);
    }
    if (c.End == Click) {
      const TPoint at = Frame->ScreenToClient(then);
      Driver.PostClick(Frame, at.X, at.Y);
    } else {
      const std::uint16_t key = c.End == Return ? VK_RETURN : VK_ESCAPE;
      Driver.PostKey(key);
      Driver.PostKey(key, false);
    }
    Driver.ProcessMessages();
    EXPECT_EQ(Outer(child), (TRect{before.Left + c.Change.Left, before.Top + c.Change.Top,
                                   before.Right + c.Change.Right, before.Bottom + c.Change.Bottom}));
    EXPECT_EQ(GetCapture(), HWND{0});
    EXPECT_EQ(Frame->ActiveMDIChild(), child);
    child->Free();
    other->Free();
    Driver.ProcessMessages();
  }
}

}  // namespace
