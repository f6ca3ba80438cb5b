// The "Trace" dialog over a document window: what it shows for each kind of graph, the scroll bar
// walking the points with the cross-hair in the window, the work done once per showing, and the
// dialog as it looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "calculus/ToolServices.h"
#include "calculus/TraceForm.h"
#include "document/Childwin.h"
#include "document/ShellServices.h"
#include "localization/TransUnit.h"
#include "platform/TestDriver.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/GraphRecords.h"
#include "tests/common/TestSupport.h"
#include "tests/document/PngSupport.h"

namespace trace_form_test {

using curvella::test::CalculateInDocument;

using curvella::test::TPicture;

// The main window as the trace dialog sees it: the active document window (or none) and its current
// graph.
class TFakeMainWindow : public TToolServices, public TShellServices {
 public:
  TFakeMainWindow() {
    SetToolServices(this);
    SetShellServices(this);
  }
  ~TFakeMainWindow() override {
    SetToolServices(nullptr);
    SetShellServices(nullptr);
  }
  TGraphManager* ActiveManager() override { return Child && !NoDocument ? Child->Manager() : nullptr; }
  int MDIChildCount() const override { return Child && !NoDocument ? 1 : 0; }
  int GraphListIndex() const override { return Current; }
  void ClearPaintOnce() override {
    ++PaintOnceCleared;
    if (Child) Child->SetPaintOnce(false);
  }

  TMDIChild* Child = nullptr;
  bool NoDocument = false;
  int Current = 0;
  int PaintOnceCleared = 0;
};

// A graph of the kind with the current defaults and its formula (a parametric curve's y is t*t); a
// function or curve runs over its own interval in its own steps.
TGraphRecord Graph(int kind, const char* formula, int steps, Extended from, Extended to) {
  TGraphRecord record = curvella::test::MakeGraph(kind, CurrentDocProps);
  curvella::test::SetFormulas(record, formula, "t*t");
  curvella::test::SetOwnSteps(record, from, to, steps);
  return record;
}

// What the dialog shows.
struct TShown {
  std::vector<std::string> Graphs;
  int Selected = -1;
  std::string X, Y, AT, R;  // captions of the visible labels, "" for hidden ones
  bool ScrollEnabled = false;
  int Min = 0;
  int Max = 0;
};

TShown ShownBy(TTraceForm* form) {
  TShown shown;
  for (int i = 0; i < form->GraphComboBox->Items().Count(); ++i)
    shown.Graphs.push_back(form->GraphComboBox->Items().Strings(i));
  shown.Selected = form->GraphComboBox->ItemIndex();
  auto text = [](TLabel* label) { return label->Visible() ? label->Caption() : std::string(); };
  shown.X = text(form->XLabel);
  shown.Y = text(form->YLabel);
  shown.AT = text(form->ATLabel);
  shown.R = text(form->RLabel);
  shown.ScrollEnabled = form->TraceScrollBar->Enabled();
  shown.Min = form->TraceScrollBar->Min();
  shown.Max = form->TraceScrollBar->Max();
  return shown;
}

// The client area of a window with the windows inside it, as the screen shows them.
void PastePicture(TTestDriver& driver, TWinControl* control, TPicture& picture, int left, int top) {
  for (int y = 0; y < control->ClientHeight(); ++y)
    for (int x = 0; x < control->ClientWidth(); ++x)
      if (left + x >= 0 && top + y >= 0 && left + x < picture.Width && top + y < picture.Height)
        picture.Pixels[static_cast<std::size_t>(top + y) * picture.Width + left + x] =
            driver.Pixel(control, x, y);
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control->Controls(i));
    if (child && child->Visible()) {
      const TPoint origin = control->ScreenToClient(child->ClientToScreen(TPoint{}));
      PastePicture(driver, child, picture, left + origin.X, top + origin.Y);
    }
  }
}

class TraceDialog : public ::testing::Test {
 public:
  void SetUp() override {
    SetDefaultDocProps();
    CurrentDocProps.PointsAlign = 0;
    Frame = CreateForm<TForm>(nullptr);
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetBounds(0, 0, 800, 600);
    Application->SetMainForm(Frame);
    Frame->Show();
    Child = CreateForm<TMDIChild>(Application);
    Child->Show();
    Child->SetClientSize(400, 300);
    Main.Child = Child;
    Driver.Pixel(Child, 0, 0);
  }
  void TearDown() override { Application->SetMainForm(nullptr); }

  TGraphManager& Document() { return *Child->Manager(); }

  // Adds the graph to the document and computes it.
  TGraph* Computed(const TGraphRecord& record) {
    TGraph* graph = Document().AddGraph(record);
    Document().SetCalcComplete(true);
    CalculateInDocument(Document(), *graph, Document().Settings(), Document().GraphCount() - 1);
    return graph;
  }

  // Runs the Trace command; inside runs while the dialog is shown, then Esc closes it.
  void Trace(const std::function<void(TTraceForm*)>& inside) {
    Driver.AnswerNextModal([this, &inside](TCustomForm* form) {
      inside(dynamic_cast<TTraceForm*>(form));
      Driver.PressKey(VK_ESCAPE);
    });
    ExecuteTraceForm(Application);
    EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  }

  TFakeMainWindow Main;
  TTestDriver Driver;
  TForm* Frame = nullptr;
  TMDIChild* Child = nullptr;
};

struct TGraphCase {
  const char* Name;
  std::function<void(TraceDialog&)> Prepare;
  TShown Expected;
};

TEST_F(TraceDialog, ShowsTheFirstPointOrWhyThereIsNone) {
  using F = TraceDialog;
  const TGraphCase cases[] = {
      {"no document", [](F& t) { t.Main.NoDocument = true; }, {{}, -1, "", "", "", "", false, 0, 0}},
      {"no graph", [](F& t) { t.Main.Current = -1; }, {{}, -1, "", "", "", "", false, 0, 0}},
      {"function",
       [](F& t) { t.Computed(Graph(gkYFromX, "x^2", 4, -1, 1)); },
       {{"Y(x)=x^2"}, 0, "X=-1", "Y=1", "", "", true, 1, 5}},
      {"not computed",
       [](F& t) { t.Document().AddGraph(Graph(gkYFromX, "x", 10, 0, 1)); },
       {{"Y(x)=x"}, 0, "There are no values", "", "", "", false, 0, 0}},
      {"stored step count 0",
       [](F& t) {
         TGraph* graph = t.Computed(Graph(gkYFromX, "x", 10, 0, 1));
         TGraphRecord record = graph->Record();
         record.YFromX.StepsNum = 0;
         t.Document().SetGraphRecord(graph, record);
       },
       {{"Y(x)=x"}, 0, "There are no values", "", "", "", false, 0, 0}},
      {"inequality",
       [](F& t) { t.Computed(Graph(gkEquation, "x*x+y*y-1", 0, 0, 0)); },
       {{"x*x+y*y-1=0"}, 0, "The tracing is impossible", "", "", "", false, 0, 0}},
      {"empty table",
       [](F& t) { t.Computed(Graph(gkTable, "", 0, 0, 0)); },
       {{"Table: 0 items"}, 0, "The table is empty", "", "", "", false, 0, 0}},
      {"polar",
       [](F& t) { t.Computed(Graph(gkPolar, "2", 2, 0, 1)); },
       {{"R(a)=2"}, 0, "X=2", "Y=0", "A=0 Pi", "R=2", true, 1, 3}},
      {"parametric",
       [](F& t) { t.Computed(Graph(gkParam, "t", 2, 0, 2)); },
       {{"X(t)=t; Y(t)=t*t"}, 0, "X=0", "Y=0", "T=0", "", true, 1, 3}},
  };
  for (const TGraphCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Main.NoDocument = false;
    Main.Current = 0;
    Document().ClearGraphs();
    c.Prepare(*this);
    TShown shown;
    Trace([&shown](TTraceForm* form) { shown = ShownBy(form); });
    EXPECT_EQ(shown.Graphs, c.Expected.Graphs);
    EXPECT_EQ(shown.Selected, c.Expected.Selected);
    EXPECT_EQ(shown.X, c.Expected.X);
    EXPECT_EQ(shown.Y, c.Expected.Y);
    EXPECT_EQ(shown.AT, c.Expected.AT);
    EXPECT_EQ(shown.R, c.Expected.R);
    EXPECT_EQ(shown.ScrollEnabled, c.Expected.ScrollEnabled);
    if (c.Expected.ScrollEnabled) {
      EXPECT_EQ(shown.Min, c.Expected.Min);
      EXPECT_EQ(shown.Max, c.Expected.Max);
    }
    EXPECT_FALSE(Document().TracePointer().Visible());
  }
}

TEST_F(TraceDialog, TheScrollBarWalksTheCrossHairAlongTheGraphAndClosingTakesItOff) {
  Computed(Graph(gkYFromX, "x/2", 8, -8, 8));
  // Node 7 is the point (4, 2), away from the axes.
  const int cx = Document().XToScreen(4);
  const int cy = Document().YToScreen(2);
  const auto row = [this, cy] {
    std::vector<TColor> pixels;
    for (int x = 0; x < 400; ++x) pixels.push_back(Driver.Pixel(Child, x, cy));
    return pixels;
  };
  const auto column = [this, cx] {
    std::vector<TColor> pixels;
    for (int y = 0; y < 300; ++y) pixels.push_back(Driver.Pixel(Child, cx, y));
    return pixels;
  };
  const std::vector<TColor> cleanRow = row();
  const std::vector<TColor> cleanColumn = column();
  Child->SetPaintOnce(true);
  Trace([&](TTraceForm* form) {
    // The first point (-8, -4) is shown; the dialog asked the window to paint normally again.
    EXPECT_FALSE(Child->PaintOnce());
    EXPECT_EQ(form->XLabel->Caption(), "X=-8");
    EXPECT_EQ(Document().TracePointer().X(), -8);
    form->TraceScrollBar->SetPosition(7);
    EXPECT_EQ(form->XLabel->Caption(), "X=4");
    EXPECT_EQ(form->YLabel->Caption(), "Y=2");
    ASSERT_TRUE(Document().TracePointer().Visible());
    // The arms are inverted up to 15 pixels from the point, with a gap of two pixels around it.
    const std::vector<TColor> crossedRow = row();
    const std::vector<TColor> crossedColumn = column();
    for (int d : {-15, -3, 3, 15}) {
      EXPECT_EQ(crossedRow[cx + d], 0xFFFFFF - cleanRow[cx + d]) << d;
      EXPECT_EQ(crossedColumn[cy + d], 0xFFFFFF - cleanColumn[cy + d]) << d;
    }
    for (int d : {-16, -2, 0, 2, 16}) {
      EXPECT_EQ(crossedRow[cx + d], cleanRow[cx + d]) << d;
      EXPECT_EQ(crossedColumn[cy + d], cleanColumn[cy + d]) << d;
    }
  });
  // Esc closed the dialog and the cross-hair went with it.
  EXPECT_FALSE(Document().TracePointer().Visible());
  EXPECT_EQ(row(), cleanRow);
  EXPECT_EQ(column(), cleanColumn);
}

// The keys a person walks the points with once the scroll bar has the focus, reached by Tab from the
// graph list or by a click on the bar; they move the cross-hair with the labels.
TEST_F(TraceDialog, KeysWalkThePointsOnceTabOrAClickFocusesTheScrollBar) {
  Computed(Graph(gkYFromX, "x/2", 20, -10, 10));
  struct TKeyCase {
    std::uint16_t Key;
    const char* X;  // the X label after the key
  };
  // One step a line, ten a page (the bar's large change), Home and End to the ends.
  const TKeyCase walk[] = {
      {VK_RIGHT, "X=-9"}, {VK_RIGHT, "X=-8"}, {VK_LEFT, "X=-9"},  {VK_DOWN, "X=-8"},
      {VK_UP, "X=-9"},    {VK_NEXT, "X=1"},   {VK_PRIOR, "X=-9"}, {VK_END, "X=10"},
      {VK_LEFT, "X=9"},   {VK_HOME, "X=-10"}, {VK_LEFT, "X=-10"},
  };
  Trace([&](TTraceForm* form) {
    Driver.ProcessMessages();
    ASSERT_TRUE(form->GraphComboBox->Focused());
    Driver.PressKey(VK_TAB);
    ASSERT_TRUE(form->TraceScrollBar->Focused());
    for (const TKeyCase& c : walk) {
      SCOPED_TRACE(c.Key);
      Driver.PressKey(c.Key);
      EXPECT_TRUE(form->TraceScrollBar->Focused());
      EXPECT_EQ(form->XLabel->Caption(), c.X);
      EXPECT_TRUE(Document().TracePointer().Visible());
      EXPECT_EQ(std::to_string(static_cast<int>(Document().TracePointer().X())), std::string(c.X + 2));
    }
    // Shift+Tab goes back to the graph list, and a click on the bar's thumb takes the focus there.
    Driver.PressKey(VK_TAB, {ssShift});
    ASSERT_TRUE(form->GraphComboBox->Focused());
    Driver.Click(form->TraceScrollBar, 24, form->TraceScrollBar->Height() / 2);
    ASSERT_TRUE(form->TraceScrollBar->Focused());
    const int position = form->TraceScrollBar->Position();
    Driver.PressKey(VK_RIGHT);
    EXPECT_EQ(form->TraceScrollBar->Position(), position + 1);
  });
}

TEST_F(TraceDialog, CurvesOf65536NodesAreWalkedToTheirLastNode) {
  TDocPropsRecord settings = Document().Settings();
  settings.MinX = -100;
  settings.MaxX = 100000;
  settings.MinY = -100;
  settings.MaxY = 100000;
  Document().SetSettings(settings);
  Computed(Graph(gkYFromX, "x", 65535, 0, 65535));
  Trace([this](TTraceForm* form) {
    EXPECT_EQ(form->TraceScrollBar->Max(), 65536);
    form->TraceScrollBar->SetPosition(65536);
    EXPECT_EQ(form->XLabel->Caption(), "X=65535");
    EXPECT_EQ(form->YLabel->Caption(), "Y=65535");
    EXPECT_TRUE(Document().TracePointer().Visible());
    EXPECT_EQ(Document().TracePointer().X(), 65535);
    form->TraceScrollBar->SetPosition(32769);
    EXPECT_EQ(form->XLabel->Caption(), "X=32768");
  });
}

TEST_F(TraceDialog, TheWorkOfTheShowingRunsOnceAndAMessageBoxOverItChangesNothing) {
  Computed(Graph(gkYFromX, "x", 4, 0, 4));
  Computed(Graph(gkYFromX, "2*x", 4, 0, 4));
  Trace([this](TTraceForm* form) {
    const int cleared = Main.PaintOnceCleared;
    // The user picks the second graph and its third point.
    form->GraphComboBox->SetItemIndex(1);
    form->GraphComboBoxChange(form->GraphComboBox);
    form->TraceScrollBar->SetPosition(3);
    ASSERT_EQ(form->YLabel->Caption(), "Y=4");
    const int after = Main.PaintOnceCleared;
    EXPECT_EQ(after, cleared + 1);
    // A box shown modally over the dialog takes the activation and gives it back.
    Driver.AnswerNextModal([](TCustomForm* box) { box->SetModalResult(mrOk); });
    auto* box = CreateForm<TForm>(nullptr);
    box->SetCaption("Information");
    box->SetBounds(300, 300, 200, 100);
    EXPECT_EQ(box->ShowModal(), mrOk);
    box->Free();
    Driver.ProcessMessages();
    EXPECT_TRUE(form->Active());
    // No new list, no new set-up: the choice stays.
    EXPECT_EQ(Main.PaintOnceCleared, after);
    EXPECT_EQ(form->GraphComboBox->ItemIndex(), 1);
    EXPECT_EQ(form->TraceScrollBar->Position(), 3);
    EXPECT_EQ(form->YLabel->Caption(), "Y=4");
  });
}

// The dialog as it looks over a polar graph, stored under tests/data (CURVELLA_UPDATE_REFERENCES=1
// stores it anew): text drawn by the installed fonts may differ a little, so a small share of pixels
// may differ.
TEST_F(TraceDialog, LooksAsStored) {
  Computed(Graph(gkPolar, "1+cos(a)", 100, 0, 2));
  TPicture picture;
  Trace([&](TTraceForm* form) {
    form->TraceScrollBar->SetPosition(17);
    picture =
        TPicture{form->ClientWidth(), form->ClientHeight(),
                 std::vector<TColor>(static_cast<std::size_t>(form->ClientWidth() * form->ClientHeight()))};
    PastePicture(Driver, form, picture, 0, 0);
    // The point at the angle 0.32 pi.
    EXPECT_EQ(form->ATLabel->Caption(), "A=0.32 Pi");
  });
  const std::string path = curvella::test::DataDir() + "/trace-dialog.png";
  if (const char* update = std::getenv("CURVELLA_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    ASSERT_TRUE(curvella::test::WritePng(path, picture));
  }
  const auto stored = curvella::test::ReadPng(path);
  ASSERT_TRUE(stored.has_value()) << path;
  ASSERT_EQ(stored->Width, picture.Width);
  ASSERT_EQ(stored->Height, picture.Height);
  int differing = 0;
  for (std::size_t i = 0; i < picture.Pixels.size(); ++i) differing += stored->Pixels[i] != picture.Pixels[i];
  EXPECT_LT(differing, static_cast<int>(picture.Pixels.size()) / 50);
}

TEST(TraceDialogTexts, TranslatedInTheBuiltInText) {
  TTranslator translator;
  translator.LoadFromResource("RusCVL");
  for (const char* text : {"Trace", "Values"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(translator.Translate(text), text);
  }
}

}  // namespace trace_form_test
