// The main window's status bar: its two panels, what they show (the state, the progress of a
// computation, the Esc hint, the cursor coordinates of a document window, hints) and that they are
// painted; Esc typed during a computation stops it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarStatic.h"
#include "bars/DockControl.h"
#include "document/Graph.h"
#include "document/Utilities.h"
#include "platform/KeyCodes.h"
#include "platform/WinApi.h"
#include "tests/common/DocumentCompute.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

class MainStatusBar : public MainWindowTest {
 protected:
  // Printing's switch of the Esc poll is process state: every test starts and ends with the poll on,
  // also when one stops half-way.
  void SetUp() override {
    EscapeCheckEnabled = true;
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    EscapeCheckEnabled = true;
  }

  TBar* StatusBar() const { return Form->BarManager->Bars().Items(4); }
  TBarItemLink* Link(int index) const { return StatusBar()->ItemLinks().Items(index); }

  // A pixel of text (drawn dark on the light bar, smoothed at its edges).
  static bool Dark(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) < 3 * 96;
  }
  // The number of pixels of a rectangle of the status bar's window that show text.
  int TextPixels(const TRect& rect) {
    TBitmap picture;
    Driver.WindowPicture(StatusBar()->Control(), picture);
    int count = 0;
    // Inside the panel's lowered frame.
    for (int y = rect.Top + 2; y < rect.Bottom - 2; ++y)
      for (int x = rect.Left + 2; x < rect.Right - 2; ++x)
        if (Dark(picture.Canvas().Pixels(x, y))) ++count;
    return count;
  }
};

TEST_F(MainStatusBar, TheStateSitsAtTheLeftAndTheSecondPanelFillsTheRestOfTheRow) {
  TBar* bar = StatusBar();
  EXPECT_EQ(bar->Caption(), "Status bar");
  ASSERT_EQ(bar->ItemLinks().Count(), 2);
  EXPECT_EQ(Link(0)->Item(), Form->BarStatic1);
  EXPECT_EQ(Link(1)->Item(), Form->BarStatic2);
  EXPECT_EQ(Form->BarStatic1->Caption(), "Ready");
  EXPECT_EQ(Form->BarStatic2->Caption(), "");
  ASSERT_NE(bar->Control(), nullptr);
  EXPECT_EQ(bar->DockControl(), Form->StatusBarDockControl);

  // 96 pixels at 96 pixels per inch, whatever the screen has.
  const int first = Screen->PixelsPerInch() * 96 / 96;
  const TRect state = Link(0)->ItemRect();
  const TRect hints = Link(1)->ItemRect();
  EXPECT_EQ(state.Width(), first);
  EXPECT_EQ(hints.Left, state.Right);
  EXPECT_EQ(hints.Right, bar->Control()->ClientWidth());
  EXPECT_EQ(bar->Control()->Width(), Form->ClientWidth());

  // The bar keeps its height whatever the panels show: an empty panel is no taller.
  const int height = bar->Control()->Height();
  const int dockHeight = Form->StatusBarDockControl->Height();
  for (const auto& [state, hint] : std::vector<std::pair<std::string, std::string>>{
           {"Ready", "0.25:-1.75"}, {"", ""}, {"Graph N 1: 40%", "Press Esc to interrupt the calculation"}}) {
    Form->SetStatusText(0, state);
    Form->SetStatusText(1, hint);
    Driver.ProcessMessages();
    EXPECT_EQ(bar->Control()->Height(), height) << state << hint;
    EXPECT_EQ(Form->StatusBarDockControl->Height(), dockHeight) << state << hint;
    EXPECT_EQ(Link(0)->ItemRect().Height(), Link(1)->ItemRect().Height());
  }

  // A wider window widens the second panel only.
  const int wider = 173;
  Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + wider, Form->Height());
  Driver.ProcessMessages();
  EXPECT_EQ(Link(0)->ItemRect().Width(), first);
  EXPECT_EQ(Link(1)->ItemRect().Left, Link(0)->ItemRect().Right);
  EXPECT_EQ(Link(1)->ItemRect().Width(), hints.Width() + wider);
}

TEST_F(MainStatusBar, TheTextsArePaintedInTheirPanels) {
  Form->SetStatusText(1, "");
  const TRect state = Link(0)->ItemRect();
  const TRect hints = Link(1)->ItemRect();
  EXPECT_GT(TextPixels(state), 10);  // "Ready"
  EXPECT_EQ(TextPixels(hints), 0);
  Form->SetStatusText(1, "Graph 1: 40%");
  Form->SetStatusText(0, "");
  EXPECT_EQ(TextPixels(state), 0);
  EXPECT_GT(TextPixels(hints), 10);
  Form->ClearStatusPanel2();
  EXPECT_EQ(TextPixels(hints), 0);
}

TEST_F(MainStatusBar, AComputationShowsItsProgressAndTheEscHintAndEndsReady) {
  // The Esc poll runs between the steps of the computation: it notes what the status bar shows.
  std::vector<std::pair<std::string, std::string>> seen;
  SetEscapePollHook([&] {
    seen.emplace_back(Form->BarStatic1->Caption(), Form->BarStatic2->Caption());
    return false;
  });
  AddFunction("sin(x)");
  SetEscapePollHook(nullptr);
  ASSERT_EQ(Document().GraphCount(), 1);
  // The poll also runs while the computed graph is drawn, when the computation has ended.
  int computing = 0;
  for (const auto& [state, hint] : seen) {
    if (state == "Ready") {
      EXPECT_EQ(hint, "");
      continue;
    }
    ++computing;
    EXPECT_EQ(state.rfind("Graph N 1: ", 0), 0u) << state;
    EXPECT_EQ(state.back(), '%') << state;
    EXPECT_EQ(hint, "Press Esc to interrupt the calculation");
  }
  EXPECT_GT(computing, 0);
  EXPECT_EQ(Form->BarStatic1->Caption(), "Ready");
  EXPECT_EQ(Form->BarStatic2->Caption(), "");
}

TEST_F(MainStatusBar, TheCursorCoordinatesOfTheDocumentWindowShowInTheSecondPanel) {
  TMDIChild* child = Form->ActiveChild();
  ASSERT_NE(child, nullptr);
  // The default view: -10 to 10 both ways, so two decimals; the plot's edges are its bounds.
  const TRect plot = Document().GetPlotRect();
  const struct {
    int x, y;
    const char* caption;
  } corners[] = {
      {plot.Left, plot.Bottom, "-10.00:-10.00"},
      {plot.Right, plot.Top, "10.00:10.00"},
      {plot.Left, plot.Top, "-10.00:10.00"},
      {plot.Right, plot.Bottom, "10.00:-10.00"},
  };
  for (const auto& corner : corners) {
    Driver.MouseMove(child, corner.x, corner.y);
    EXPECT_EQ(Form->BarStatic2->Caption(), corner.caption) << corner.x << "," << corner.y;
  }
  // The middle of the plot is 0 both ways, to a pixel: 20 units over the plot's width and height.
  Driver.MouseMove(child, (plot.Left + plot.Right) / 2, (plot.Top + plot.Bottom) / 2);
  const std::string centre = Form->BarStatic2->Caption();
  const std::size_t colon = centre.find(':');
  ASSERT_NE(colon, std::string::npos) << centre;
  double x = 99;
  double y = 99;
  std::from_chars(centre.data(), centre.data() + colon, x);
  std::from_chars(centre.data() + colon + 1, centre.data() + centre.size(), y);
  EXPECT_LE(std::fabs(x), 20.0 / plot.Width()) << centre;
  EXPECT_LE(std::fabs(y), 20.0 / plot.Height()) << centre;
  // Outside the plot the coordinates go.
  Driver.MouseMove(child, plot.Left - 5 > 0 ? plot.Left - 5 : 0, 0);
  EXPECT_EQ(Form->BarStatic2->Caption(), "");
  EXPECT_EQ(Form->BarStatic1->Caption(), "Ready");
}

TEST_F(MainStatusBar, EscTypedDuringAComputationStopsItAndTheKeysTypedMeanwhileAreDropped) {
  AddFunction("sin(x)");
  ASSERT_EQ(Document().GraphCount(), 1);
  TGraph* graph = Document().GetGraph(0);
  const struct {
    std::vector<std::uint16_t> keys;
    bool complete;
  } cases[] = {
      {{}, true},
      {{'A', 'B'}, true},
      {{'A', VK_ESCAPE, 'B'}, false},
      {{VK_ESCAPE}, false},
  };
  for (const auto& c : cases) {
    for (const std::uint16_t key : c.keys) {
      Driver.PostKey(key);
      Driver.PostKey(key, false);
    }
    EXPECT_EQ(CalculateInDocument(Document(), *graph, Document().Settings(), 0), c.complete) << c.keys.size();
    TMsg msg;
    EXPECT_FALSE(PeekMessage(msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << c.keys.size();
    EXPECT_EQ(Form->BarStatic1->Caption(), "Ready");
  }
  // While printing, Esc is no interruption.
  EscapeCheckEnabled = false;
  Driver.PostKey(VK_ESCAPE);
  const bool complete = CalculateInDocument(Document(), *graph, Document().Settings(), 0);
  EscapeCheckEnabled = true;
  EXPECT_TRUE(complete);
  Driver.ProcessMessages();
}

}  // namespace
}  // namespace curvella::test
