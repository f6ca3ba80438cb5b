// Bar windows in dock controls: layout, wrapping, rows, truncation, keyboard selection and painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/DockControl.h"
#include "platform/ImgList.h"
#include "platform/KeyCodes.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/bars/BarsTestSupport.h"

using curvella::test::BarsFixture;

namespace {

// A 16 x 16 glyph: a frame of one colour around a fuchsia (transparent) inside, so that the pixels a
// test looks at are known.
void SquareGlyph(TBitmap& glyph, TColor colour) {
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(clFuchsia);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  glyph.Canvas().Brush().SetColor(colour);
  glyph.Canvas().FillRect(Rect(2, 2, 14, 14));
}

class ToolbarFixture : public BarsFixture {
 protected:
  void SetUp() override {
    BarsFixture::SetUp();
    Form->SetBounds(0, 0, 600, 400);
    Form->Show();
    Application->ProcessMessages();
  }

  TBarButton* GlyphButton(const std::string& name, TColor colour = clBlue) {
    TBarButton* button = Button(name);
    SquareGlyph(button->Glyph(), colour);
    button->GlyphModified();
    return button;
  }

  // A docked toolbar at the top with glyph buttons; a name starting with "|" begins a group.
  TBar* Toolbar(const std::string& caption, std::initializer_list<const char*> names,
                TBarDockingStyle style = dsTop) {
    TBar* bar = AddBar(caption);
    bar->SetDockingStyle(style);
    for (const char* name : names) {
      const bool group = name[0] == '|';
      bar->ItemLinks().AddItem(GlyphButton(caption + (group ? name + 1 : name)), group);
    }
    bar->SetVisible(true);
    Application->ProcessMessages();
    return bar;
  }

  TRect ItemRect(TBar* bar, int index) { return bar->ItemLinks().Items(index)->ItemRect(); }

  TColor WindowPixel(TBarControl* control, int x, int y) {
    UpdateWindow(control->Handle());
    TCanvas* canvas = GetWindowDC(control->Handle());
    const TColor colour = canvas->Pixels(x, y);
    ReleaseDC(control->Handle(), canvas);
    return colour;
  }
};

}  // namespace

TEST_F(ToolbarFixture, AGroupThatDoesNotFitWrapsAsAWhole) {
  TBar* bar = Toolbar("T", {"A", "B", "|C", "D", "E"}, dsNone);
  TBarControl* control = bar->Control();
  ASSERT_NE(control, nullptr);
  // Buttons are 23 wide; with 100 pixels A, B, C and D would fit on the first line, but C starts a
  // group that E would break: the whole group goes to the next line.
  const TSize size = control->CalcSizeForWidth(dsNone, 100);
  control->SetClientSize(size.cx, size.cy);
  control->CalcItemRects();
  EXPECT_EQ(size.cx, 69);
  EXPECT_EQ(size.cy, 22 + 6 + 22);
  EXPECT_EQ(ItemRect(bar, 2).Left, 0);
  EXPECT_GT(ItemRect(bar, 2).Top, 0);
  EXPECT_EQ(ItemRect(bar, 3).Top, ItemRect(bar, 2).Top);
  EXPECT_EQ(ItemRect(bar, 4).Top, ItemRect(bar, 2).Top);
  EXPECT_EQ(ItemRect(bar, 1).Top, 0);
}

TEST_F(ToolbarFixture, SizingToMoreThanTheTallestWrapEnds) {
  TBar* bar = Toolbar("T", {"A", "B", "|C", "D"}, dsNone);
  TBarControl* control = bar->Control();
  // Every button on a line of its own is as tall as the bar can get; asking for more stops there.
  const TSize size = control->CalcSizeForHeight(dsNone, 100000);
  EXPECT_EQ(size.cx, 23);
  EXPECT_EQ(size.cy, 4 * 22 + 6);
  const TSize wide = control->CalcSizeForWidth(dsNone, 100000);
  EXPECT_EQ(wide.cx, 4 * 23 + 6);
}

TEST_F(ToolbarFixture, RowsOfATopDock) {
  Manager->SetStyle(bmsEnhanced);
  TBar* first = Toolbar("First", {"A"});
  TBar* second = Toolbar("Second", {"A"});
  second->Control();
  TDockControl* dock = Manager->Bars().EdgeDockControl(dsTop);
  // Make two rows: the second bar dropped below the first.
  dock->MoveBar(second->Control(), dock->ClientToScreen(Point(10, dock->RowThickness(0) + 20)));
  ASSERT_EQ(dock->RowCount(), 2);
  ASSERT_EQ(dock->RowThickness(0), 26);  // 22 and the frame of 4
  // (coordinate across, row, new row): the new-row line lies 9 to 13 pixels into a row.
  const int cases[][3] = {{5, 0, 0},  {8, 0, 0},  {9, 1, 1},  {13, 1, 1}, {14, 1, 0},  {25, 1, 0}, {30, 1, 0},
                          {35, 2, 1}, {39, 2, 1}, {40, 2, 1}, {-1, 0, 0}, {-12, 0, 1}, {-20, 0, 1}};
  for (const auto& c : cases) {
    int row = -5;
    bool newRow = false;
    dock->RowFromPoint(Point(10, c[0]), row, newRow);
    EXPECT_EQ(row, c[1]) << c[0];
    EXPECT_EQ(newRow, c[2] != 0) << c[0];
  }
  EXPECT_EQ(first->Control()->DockRowIndex(), 0);
}

TEST_F(ToolbarFixture, AWholeRowBarNeverSharesItsRow) {
  TBar* menu = Toolbar("Menu", {"A"});
  menu->SetWholeRow(true);
  TBar* tools = Toolbar("Tools", {"A"});
  TDockControl* dock = Manager->Bars().EdgeDockControl(dsTop);
  // Dropped into the middle of the menu bar's row, the toolbar gets a row of its own.
  dock->MoveBar(tools->Control(), dock->ClientToScreen(Point(200, 20)));
  EXPECT_NE(tools->Control()->DockRowIndex(), menu->Control()->DockRowIndex());
  EXPECT_EQ(dock->Rows(menu->Control()->DockRowIndex())->ColCount(), 1);
  EXPECT_EQ(menu->Control()->Width(), dock->ClientWidth());
}

TEST_F(ToolbarFixture, ABarThatDoesNotFitIsTruncatedAndShowsTheMark) {
  Manager->SetStyle(bmsStandard);
  Form->SetClientWidth(120);
  Application->ProcessMessages();
  TBar* bar = Toolbar("T", {"A", "B", "C", "D", "E", "F", "G"});
  TBarControl* control = bar->Control();
  control->CalcItemRects();
  int placed = 0;
  for (int i = 0; i < bar->ItemLinks().Count(); ++i)
    if (!ItemRect(bar, i).IsEmpty()) ++placed;
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, 7);
  EXPECT_TRUE(control->HiddenItems());
  EXPECT_TRUE(control->MarkVisible());
  // The last placed item ends before the mark.
  EXPECT_LE(ItemRect(bar, placed - 1).Right, control->ClientWidth() - 11);
}

TEST_F(ToolbarFixture, AStoredRowBeyondTheRowsIsClamped) {
  TForm* form = new TForm(Application);
  form->SetBounds(0, 0, 400, 300);
  auto* manager = new TBarManager(form);
  TBar* bar = manager->Bars().Add();
  auto* button = new TBarButton(form);
  bar->ItemLinks().AddItem(button);
  bar->SetDockingStyle(dsTop);
  bar->SetRow(100000000);
  bar->SetVisible(true);
  form->AfterConstruction();
  form->Show();
  Application->ProcessMessages();
  EXPECT_LE(manager->Bars().EdgeDockControl(dsTop)->RowCount(), manager->Bars().Count() + 1);
  form->Free();
}

TEST_F(ToolbarFixture, AUniqueAcceleratorClicksASharedOneCycles) {
  TBar* bar = AddBar("Keys");
  bar->SetDockingStyle(dsTop);
  int clicks[3] = {};
  const char* captions[] = {"&Alpha", "&Beta", "&Bravo"};
  for (int i = 0; i < 3; ++i) {
    TBarButton* button = Button("K" + std::to_string(i), captions[i]);
    button->SetPaintStyle(psCaption);
    button->SetOnClick([&clicks, i](TObject*) { ++clicks[i]; });
    bar->ItemLinks().AddItem(button);
  }
  bar->SetVisible(true);
  Application->ProcessMessages();
  TBarControl* control = bar->Control();
  control->EnterMenuMode(nullptr);
  control->Perform(WM_KEYDOWN, 'B');
  Application->ProcessMessages();
  EXPECT_EQ(control->SelectedControl(), bar->ItemLinks().Items(1)->Control());
  control->Perform(WM_KEYDOWN, 'B');
  Application->ProcessMessages();
  EXPECT_EQ(control->SelectedControl(), bar->ItemLinks().Items(2)->Control());
  EXPECT_EQ(clicks[1] + clicks[2], 0);
  control->Perform(WM_KEYDOWN, 'A');
  Application->ProcessMessages();
  EXPECT_EQ(clicks[0], 1);
}

TEST_F(ToolbarFixture, ACommandThatRebuildsItsBarLeavesNoDanglingControl) {
  TBar* bar = AddBar("Rebuilt");
  bar->SetDockingStyle(dsTop);
  TBarButton* button = GlyphButton("Self");
  bar->ItemLinks().AddItem(button);
  bar->SetVisible(true);
  Application->ProcessMessages();
  int runs = 0;
  button->SetOnClick([&](TObject*) {
    ++runs;
    // The command takes its own link away and puts a new one in its place.
    bar->ItemLinks().Delete(0);
    bar->ItemLinks().AddItem(button);
  });
  TBarItemControl* control = bar->ItemLinks().Items(0)->Control();
  ASSERT_NE(control, nullptr);
  control->Click(true);
  EXPECT_EQ(runs, 1);
  ASSERT_NE(bar->ItemLinks().Items(0)->Control(), nullptr);
  EXPECT_FALSE(bar->ItemLinks().Items(0)->Control()->Pressed());
}

// Pixels of a docked toolbar in each paint style against the metrics: the border, the grip, the
// glyph of a standard button, the separator before a group.
TEST_F(ToolbarFixture, PaintStylesDrawTheirMetrics) {
  const struct {
    TBarManagerStyle style;
    int gripStart;  // first column of the grip strip, from the window's left edge
    int separator;  // the separator's thickness
  } cases[] = {{bmsStandard, 4, 6}, {bmsEnhanced, 3, 6}, {bmsFlat, 3, 5}};
  for (const auto& c : cases) {
    Manager->SetStyle(c.style);
    TBar* bar = Toolbar("P" + std::to_string(c.style), {"A", "|B"});
    TBarControl* control = bar->Control();
    Application->ProcessMessages();
    const int ncLeft = 2 + Manager->GripSize();
    const TRect a = ItemRect(bar, 0);
    const TRect b = ItemRect(bar, 1);
    EXPECT_EQ(a.Left, 0) << c.style;
    EXPECT_EQ(a.Width(), 23) << c.style;
    EXPECT_EQ(b.Left, 23 + c.separator) << c.style;
    // The glyph of A is centred: its coloured square starts 2 pixels into the 16 x 16 picture.
    const int gx = ncLeft + a.Left + (23 - 16) / 2 + 2;
    const int gy = 2 + a.Top + (a.Height() - 16) / 2 + 2;
    EXPECT_EQ(WindowPixel(control, gx, gy), ColorToRGB(clBlue)) << c.style;
    EXPECT_NE(WindowPixel(control, gx - 1, gy - 1), ColorToRGB(clBlue)) << c.style;
    // The grip: in the 3-D styles a raised strip (highlight at its left), in the flat style dots.
    const int gripY = control->Height() / 2;
    if (c.style == bmsFlat) {
      EXPECT_EQ(WindowPixel(control, c.gripStart, 6), ColorToRGB(clBtnShadow)) << c.style;
    } else {
      EXPECT_EQ(WindowPixel(control, c.gripStart, gripY), ColorToRGB(clBtnHighlight)) << c.style;
      EXPECT_EQ(WindowPixel(control, c.gripStart + 2, gripY), ColorToRGB(clBtnShadow)) << c.style;
    }
    // The separator's line lies in the middle of its band, in the shadow colour.
    const int sepX = ncLeft + 23 + (c.separator - (c.style == bmsFlat ? 1 : 2)) / 2;
    EXPECT_EQ(WindowPixel(control, sepX, 2 + a.Top + a.Height() / 2), ColorToRGB(clBtnShadow)) << c.style;
    bar->SetVisible(false);
  }
}

TEST_F(ToolbarFixture, ButtonsDrawTheirImageFromTheManagersImageList) {
  auto* images = new TImageList(Form);
  images->SetSize(16, 16);
  TBitmap picture(16, 16);
  picture.Canvas().Brush().SetColor(clFuchsia);
  picture.Canvas().FillRect(Rect(0, 0, 16, 16));
  picture.Canvas().Brush().SetColor(clRed);
  picture.Canvas().FillRect(Rect(4, 4, 12, 12));
  images->AddMasked(picture, clFuchsia);
  Manager->SetImages(images);
  TBar* bar = AddBar("Images");
  bar->SetDockingStyle(dsTop);
  TBarButton* button = Button("Pictured");
  button->SetImageIndex(0);
  bar->ItemLinks().AddItem(button);
  bar->SetVisible(true);
  Application->ProcessMessages();
  const TRect r = ItemRect(bar, 0);
  EXPECT_EQ(r.Width(), 23);  // a glyph button, not a caption one
  const int ncLeft = 2 + Manager->GripSize();
  const int x = ncLeft + r.Left + (23 - 16) / 2;
  const int y = 2 + r.Top + (r.Height() - 16) / 2;
  EXPECT_EQ(WindowPixel(bar->Control(), x + 8, y + 8), ColorToRGB(clRed));
  EXPECT_NE(WindowPixel(bar->Control(), x + 1, y + 1), ColorToRGB(clRed));  // masked: the face shows
  // The list going away leaves the button without an image.
  images->Free();
  EXPECT_EQ(Manager->Images(), nullptr);
}

TEST_F(ToolbarFixture, AComboOnABarDockedUprightShowsItsWholeCaptionTurned) {
  TBar* bar = AddBar("Upright");
  bar->SetDockingStyle(dsLeft);
  auto* combo = new TBarCombo(Form);
  combo->SetName("UprightCombo");
  combo->SetCaption("Line Width");
  combo->SetWidth(79);
  bar->ItemLinks().AddItem(combo);
  bar->SetVisible(true);
  Application->ProcessMessages();
  TBarControl* control = bar->Control();
  ASSERT_NE(control, nullptr);
  // On a bar turned upright a window item is a button that shows its caption.
  EXPECT_NE(dynamic_cast<TBarButtonControl*>(bar->ItemLinks().Items(0)->Control()), nullptr);
  // Its length along the bar is the caption's width plus the font's size in points; across the bar
  // it is the larger of the item height and the manager's button width.
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&control->GetFont());
  const int textWidth = scratch.Canvas().TextWidth("Line Width");
  const int textHeight = scratch.Canvas().TextHeight("Line Width");
  const TRect r = ItemRect(bar, 0);
  EXPECT_EQ(r.Height(), textWidth + control->GetFont().Size());
  EXPECT_EQ(r.Width(), std::max(control->ItemTextHeight(), Manager->ButtonWidth()));
  // The caption runs down the button, whole: its dark pixels span most of the caption's width along
  // the bar and at most a line's height across it.
  TRect window;
  GetWindowRect(control->Handle(), window);
  const TPoint origin = control->ClientToScreen(Point(0, 0));
  const int dx = origin.X - window.Left;
  const int dy = origin.Y - window.Top;
  UpdateWindow(control->Handle());
  TCanvas* canvas = GetWindowDC(control->Handle());
  std::set<int> rows;
  std::set<int> columns;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if ((canvas->Pixels(x + dx, y + dy) & 0xFF) < 128) {  // the black text, smoothed: red below half
        rows.insert(y);
        columns.insert(x);
      }
  ReleaseDC(control->Handle(), canvas);
  EXPECT_GE(static_cast<int>(rows.size()), textWidth / 2);
  EXPECT_LE(static_cast<int>(columns.size()), textHeight);
}

TEST_F(ToolbarFixture, AFloatingBarIsPlacedInsideTheWorkArea) {
  const TRect work = MonitorWorkArea(Point(0, 0));
  const struct {
    int left, top;
  } cases[] = {{work.Right - 20, work.Top + 40},    // running past the right edge
               {work.Left - 300, work.Bottom - 5},  // past the left and the bottom edge
               {work.Left + 10, work.Top - 200}};   // above the top
  int n = 0;
  for (const auto& c : cases) {
    TBar* bar = AddBar("Floating" + std::to_string(n++));
    bar->ItemLinks().AddItem(GlyphButton(bar->Caption() + "A"));
    bar->ItemLinks().AddItem(GlyphButton(bar->Caption() + "B"));
    bar->SetDockingStyle(dsNone);
    bar->SetFloatLeft(c.left);
    bar->SetFloatTop(c.top);
    bar->SetVisible(true);
    Application->ProcessMessages();
    ASSERT_NE(bar->Control(), nullptr);
    TRect r;
    GetWindowRect(bar->Control()->Handle(), r);
    EXPECT_GE(r.Left, work.Left) << c.left << "," << c.top;
    EXPECT_GE(r.Top, work.Top) << c.left << "," << c.top;
    EXPECT_LE(r.Right, work.Right) << c.left << "," << c.top;
    EXPECT_LE(r.Bottom, work.Bottom) << c.left << "," << c.top;
    bar->SetVisible(false);
  }
}

// A floating bar keeps the width it was given while items leave it and come back (a document
// activated after another shows other property combos): the items wrap within that width, the same
// way each time. The width a person gives by dragging the bar's edge is kept so too; sizing given up
// with Esc leaves the width as it was.
TEST_F(ToolbarFixture, AFloatingBarKeepsItsWidthWhileItsItemsComeAndGo) {
  TTestDriver driver;
  struct Case {
    const char* what;
    int dx;  // how far the right edge is dragged
    bool cancel;
  };
  const Case cases[] = {
      {"as floated", 0, false}, {"narrowed by its edge", -35, false}, {"sizing given up", -35, true}};
  int n = 0;
  for (const Case& c : cases) {
    TBar* bar = AddBar("Wrapping" + std::to_string(n++));
    bar->SetFloatClientWidth(1000);
    bar->SetFloatLeft(200);
    bar->SetFloatTop(150);
    bar->SetDockingStyle(dsNone);
    std::vector<TBarButton*> buttons;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
      buttons.push_back(GlyphButton(bar->Caption() + name));
      bar->ItemLinks().AddItem(buttons.back());
    }
    bar->SetVisible(true);
    driver.ProcessMessages();
    ASSERT_NE(bar->Control(), nullptr);
    TRect given;
    GetWindowRect(bar->Control()->Handle(), given);
    EXPECT_EQ(bar->Control()->ClientWidth(), 6 * 23) << c.what << ": one line";
    if (c.dx != 0) {
      // The sizing loop runs inside the press on the right edge; the move and the release (or Esc)
      // come from a timer meanwhile.
      const TPoint edge{given.Right - 1, (given.Top + given.Bottom) / 2};
      const TPoint to{edge.X + c.dx, edge.Y};
      driver.AdvanceTime(1000);
      SetTimer(0, 0, 10, [&driver, &c, to](HWND, UINT, UINT_PTR id, std::uint32_t) {
        KillTimer(0, id);
        driver.MouseMoveAt(to);
        if (c.cancel) driver.PressKey(VK_ESCAPE);
        driver.MouseUpAt(to, mbLeft);
      });
      driver.MouseMoveAt(edge);
      driver.MouseDownAt(edge, mbLeft);
      driver.ProcessMessages();
      const TRect before = given;
      GetWindowRect(bar->Control()->Handle(), given);
      if (c.cancel) {
        EXPECT_EQ(given, before) << c.what;
      } else {
        EXPECT_EQ(bar->Control()->ClientWidth(), 4 * 23) << c.what << ": four buttons a line";
      }
    }
    for (int round = 0; round < 3; ++round) {
      for (std::size_t i = 2; i < buttons.size(); ++i) buttons[i]->SetVisible(ivInCustomizing);
      driver.ProcessMessages();
      for (std::size_t i = 2; i < buttons.size(); ++i) buttons[i]->SetVisible(ivAlways);
      driver.ProcessMessages();
      TRect now;
      GetWindowRect(bar->Control()->Handle(), now);
      EXPECT_EQ(now, given) << c.what << ", round " << round;
    }
    bar->SetVisible(false);
  }
}

// A bar pulled off its dock by its grip, or floated by a double click on the grip, keeps the width it
// came out with: an item it shows later (as customizing shows the hidden ones) wraps within that
// width and the bar stays where it is; items that go and come back leave it as it came out.
TEST_F(ToolbarFixture, ABarFloatedFromItsDockKeepsTheWidthItCameOutWith) {
  TTestDriver driver;
  int n = 0;
  for (bool doubleClick : {false, true}) {
    const char* what = doubleClick ? "double-clicked" : "pulled";
    TBar* bar = Toolbar("Docked" + std::to_string(n++), {"A", "B", "C", "D"});
    bar->SetFloatClientWidth(1000);
    TBarButton* late = GlyphButton(bar->Caption() + "Late");
    late->SetVisible(ivInCustomizing);
    bar->ItemLinks().AddItem(late);
    driver.ProcessMessages();
    ASSERT_NE(bar->DockingStyle(), dsNone);
    TRect docked;
    GetWindowRect(bar->Control()->Handle(), docked);
    const TPoint grip{docked.Left + 3, (docked.Top + docked.Bottom) / 2};
    // The press on the grip starts the bar's drag loop: a timer moves the mouse (or not) and lets go.
    driver.AdvanceTime(1000);
    const TPoint to = doubleClick ? grip : Point(250, 200);
    SetTimer(0, 0, 10, [&driver, to](HWND, UINT, UINT_PTR id, std::uint32_t) {
      KillTimer(0, id);
      driver.MouseMoveAt(to);
      driver.MouseUpAt(to, mbLeft);
    });
    driver.MouseMoveAt(grip);
    if (doubleClick) {
      TBarControl* control = bar->Control();
      const TPoint client = control->ScreenToClient(grip);
      driver.DoubleClick(control, client.X, client.Y);
    } else {
      driver.MouseDownAt(grip, mbLeft);
    }
    driver.ProcessMessages();
    ASSERT_EQ(bar->DockingStyle(), dsNone) << what;
    TRect given;
    GetWindowRect(bar->Control()->Handle(), given);
    EXPECT_EQ(bar->Control()->ClientWidth(), 4 * 23) << what;
    late->SetVisible(ivAlways);
    driver.ProcessMessages();
    TRect wrapped;
    GetWindowRect(bar->Control()->Handle(), wrapped);
    EXPECT_EQ(wrapped.Left, given.Left) << what;
    EXPECT_EQ(wrapped.Top, given.Top) << what;
    EXPECT_EQ(wrapped.Width(), given.Width()) << what;
    EXPECT_GT(wrapped.Height(), given.Height()) << what << ": the late item on a line of its own";
    late->SetVisible(ivInCustomizing);
    for (int i = 1; i < bar->ItemLinks().Count(); ++i)
      bar->ItemLinks().Items(i)->Item()->SetVisible(ivInCustomizing);
    driver.ProcessMessages();
    for (int i = 1; i < bar->ItemLinks().Count() - 1; ++i)
      bar->ItemLinks().Items(i)->Item()->SetVisible(ivAlways);
    driver.ProcessMessages();
    TRect back;
    GetWindowRect(bar->Control()->Handle(), back);
    EXPECT_EQ(back, given) << what;
    bar->SetVisible(false);
  }
}
