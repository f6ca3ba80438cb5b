// The document window: the zoom band, label drags, new labels, the label menu, cursor coordinates,
// activation, the save question on closing, and a window that has decided to close.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/ChildServices.h"
#include "document/Childwin.h"
#include "document/DocFile.h"
#include "document/ShellServices.h"
#include "localization/TransUnit.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "tests/common/TestSupport.h"

namespace {

// The main window as a document window sees it: what it was asked, and the answers it gives.
class TFakeMainWindow : public TChildServices, public TShellServices {
 public:
  // Registers the fake as both service interfaces; as the fixture's first member it is built
  // before SetUp creates any window, so every document window reaches this object, and the
  // destructor clears the registration so it does not outlive the object.
  TFakeMainWindow() {
    SetChildServices(this);
    SetShellServices(this);
  }
  ~TFakeMainWindow() override {
    SetChildServices(nullptr);
    SetShellServices(nullptr);
  }

  TZoomBand& ZoomBand() override { return Band; }
  bool OpeningFile() const override { return Opening; }
  // Checked is indexed by the action's underlying value; tests set its entries directly to switch
  // the window's mouse modes, and the window reads them back through this call.
  bool ActionChecked(TChildAction action) const override { return Checked[static_cast<int>(action)]; }
  void SetActionChecked(TChildAction action, bool checked) override {
    Checked[static_cast<int>(action)] = checked;
  }
  // Records each zoom request with its corners in the order given, so a test can compare the exact
  // rectangle the window asked for.
  void ZoomToRect(int x1, int y1, int x2, int y2) override { Zooms.push_back(TRect{x1, y1, x2, y2}); }
  void RefreshGraphList() override { ++GraphListRefreshes; }
  // Only the child pointer is kept and the caption is dropped, so tests check which windows are
  // listed, not their text.
  void AddWindowListItem(const std::string& caption, TMDIChild* child) override {
    WindowList.push_back(child);
    (void)caption;
  }
  // std::erase removes every entry equal to the child, so removing a window that is not listed
  // leaves the list as it was.
  void DeleteWindowListItem(TMDIChild* child) override { std::erase(WindowList, child); }
  // The point is recorded first, then LabelMenuChoice runs as if an item were picked while the
  // menu is open, which lets one right click both open the menu and choose from it.
  void PopupAnnotationMenu(TPoint screen) override {
    LabelMenus.push_back(screen);
    if (LabelMenuChoice) LabelMenuChoice();
  }
  void PopupDocumentMenu(TPoint screen) override { DocumentMenus.push_back(screen); }
  // With no Edit set the dialog counts as cancelled, and the record stays as the window passed it;
  // the caption is kept either way.
  bool EditAnnotation(const std::string& caption, TAnnotationRecord& record) override {
    DialogCaptions.push_back(caption);
    return Edit && Edit(record);
  }
  // An empty SaveAs makes the save dialog report a cancel; otherwise its text is handed back as
  // the chosen file name.
  bool ExecuteSaveDialog(std::string& fileName) override {
    ++SaveDialogs;
    if (SaveAs.empty()) return false;
    fileName = SaveAs;
    return true;
  }

  // ZoomBand returns this member by reference, so tests read the window's band state (Selecting,
  // Drawn, Corner) straight from it.
  TZoomBand Band;
  bool Opening = false;
  bool Checked[3] = {false, false, false};
  std::vector<TRect> Zooms;
  int GraphListRefreshes = 0;
  std::vector<TMDIChild*> WindowList;
  std::vector<TPoint> LabelMenus;
  std::vector<TPoint> DocumentMenus;
  std::function<void()> LabelMenuChoice;
  std::vector<std::string> DialogCaptions;
  std::function<bool(TAnnotationRecord&)> Edit;
  int SaveDialogs = 0;
  std::string SaveAs;
};

// The pixels of a window's client area, once what waits is painted.
std::vector<TColor> Picture(TTestDriver& driver, TMDIChild* child) {
  // Asking the driver for a pixel first lets pending paints finish, so the canvas read below is
  // current.
  driver.Pixel(child, 0, 0);
  std::vector<TColor> pixels;
  const TRect client = child->ClientRect();
  // Row-major with one entry per pixel; tests index it as y * 400 + x, which holds only because
  // the client area is 400 pixels wide.
  for (int y = 0; y < client.Bottom; ++y)
    for (int x = 0; x < client.Right; ++x) pixels.push_back(child->Canvas().Pixels(x, y));
  return pixels;
}

// The pixels where two pictures differ.
int Differences(const std::vector<TColor>& a, const std::vector<TColor>& b) {
  int count = 0;
  // Compares only the positions both pictures have.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  // Every pixel one picture has beyond the other counts as a difference, so pictures of unequal
  // size never compare equal: 3 differing pixels among 100, against a picture of 120, gives 3 + 20
  // = 23.
  return count + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// A frame window of 800 x 600 holding document windows with a 400 x 300 client area, the main window's
// services faked.
class DocumentWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the shared document settings before each test; the activation test reads
    // CurrentDocProps and the hint test relies on known axis ranges.
    SetDefaultDocProps();
    Frame = CreateForm<TForm>(nullptr);
    // The frame must be an MDI form and the application's main form before any TMDIChild is
    // created, so that the children open inside it.
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetBounds(0, 0, 800, 600);
    Application->SetMainForm(Frame);
    Frame->Show();
    Child = NewChild();
  }
  // Clears the main form so no later test sees this test's frame.
  void TearDown() override { Application->SetMainForm(nullptr); }

  TMDIChild* NewChild() {
    auto* child = CreateForm<TMDIChild>(Application);
    child->Show();
    // The client size is set after Show, and pending messages are processed so layout and the
    // first paint are done before a test reads the plot rectangle.
    child->SetClientSize(400, 300);
    Driver.ProcessMessages();
    return child;
  }

  // Read again on each call, because resizing or new settings may lay the plot out anew.
  TRect Plot() const { return Child->Manager()->GetPlotRect(); }
  // Lets the double-click time pass, so that the next press is a press of its own.
  void Pause() { Driver.AdvanceTime(2000); }

  // A label with a text at the pixel, its drag state cleared.
  TAnnotation* AddLabel(int x, int y, const std::string& text = "label") {
    // Starts from a default-constructed label's record, so every field except the text keeps its
    // default value.
    TAnnotationRecord record = TAnnotation().Record();
    record.Text = text;
    TAnnotation* label = Child->Manager()->AddAnnotation(record);
    // The position is given in client pixels against the current plot rectangle; the window is
    // repainted at once so callers can take a clean picture that already includes the label.
    label->SetPosition(x, y, Plot());
    Child->Invalidate();
    Driver.ProcessMessages();
    return label;
  }

  TFakeMainWindow Main;
  TTestDriver Driver;
  TForm* Frame = nullptr;
  TMDIChild* Child = nullptr;
};

TEST_F(DocumentWindow, IsAChildWindowWithItsDocumentPaintedAndListed) {
  // A new window must be an MDI child, the active one, hold a document manager, not be closing,
  // and be listed exactly once with the main window.
  EXPECT_EQ(Child->FormStyle(), fsMDIChild);
  EXPECT_EQ(Frame->ActiveMDIChild(), Child);
  ASSERT_NE(Child->Manager(), nullptr);
  EXPECT_FALSE(Child->Closing());
  EXPECT_EQ(Main.WindowList, std::vector<TMDIChild*>{Child});
  // The document paints its background colour into the window and lays out its plot in it.
  const TRect plot = Plot();
  EXPECT_GT(plot.Width(), 300);
  EXPECT_GT(plot.Height(), 200);
  EXPECT_LE(plot.Right, 400);
  // The pixel at (2, 2) must show the document's background colour after the colour is passed
  // through ColorToRGB.
  EXPECT_EQ(Driver.Pixel(Child, 2, 2), ColorToRGB(CurrentDocProps.BackgroundColor));
}

// ---- The zoom band ----

struct TZoomCase {
  const char* Name;
  TPoint From;  // relative to the plot's centre
  TPoint To;
  bool Band;
};

TEST_F(DocumentWindow, AZoomBandNeedsMoreThanFivePixelsBothWaysAndStaysInsideThePlot) {
  // Both sides of the band must be at least six pixels: six by five and five by six, in either
  // direction, draw no band, while six by six does.
  const TZoomCase cases[] = {
      {"five by five", {0, 0}, {5, 5}, false},
      {"six by five", {0, 0}, {6, 5}, false},
      {"five by six, backwards", {0, 0}, {-5, -6}, false},
      {"six by six", {0, 0}, {6, 6}, true},
      {"up and left", {10, 20}, {-30, -40}, true},
      {"beyond the plot's corner", {0, 0}, {1000, 1000}, true},
      {"beyond the plot's top-left", {0, 0}, {-1000, -1000}, true},
  };
  // Checking SelectInterval switches the window into zoom mode.
  Main.Checked[static_cast<int>(TChildAction::SelectInterval)] = true;
  const TRect plot = Plot();
  const TPoint centre{(plot.Left + plot.Right) / 2, (plot.Top + plot.Bottom) / 2};
  const std::vector<TColor> clean = Picture(Driver, Child);
  for (const TZoomCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without the pause, a press soon after the previous case's release could count as a double
    // click.
    Pause();
    Main.Zooms.clear();
    const TPoint from{centre.X + c.From.X, centre.Y + c.From.Y};
    const TPoint to{centre.X + c.To.X, centre.Y + c.To.Y};
    // The expected corner is the release point clamped into the plot, edges included: a release at
    // centre + (1000, 1000) lands on (plot.Right, plot.Bottom).
    const TPoint corner{std::clamp(to.X, plot.Left, plot.Right), std::clamp(to.Y, plot.Top, plot.Bottom)};
    Driver.MouseMove(Child, from.X, from.Y);
    Driver.MouseDown(Child, mbLeft, from.X, from.Y);
    // Selecting is set on the press itself, even in the cases that never draw a band.
    EXPECT_TRUE(Main.Band.Selecting);
    // The band is first drawn at a middle size; if that outline were not taken away before the
    // final one, pixels where the two overlap would be inverted twice and the check below would
    // fail.
    Driver.MouseMove(Child, (from.X + to.X) / 2, (from.Y + to.Y) / 2);
    Driver.MouseMove(Child, to.X, to.Y);
    Driver.ProcessMessages();
    const std::vector<TColor> during = Picture(Driver, Child);
    EXPECT_EQ(Main.Band.Drawn, c.Band);
    if (c.Band) {
      EXPECT_EQ(Main.Band.Corner, corner);
      // The outline runs along the band's edges: its top-left pixel is inverted.
      const TPoint topLeft{std::min(from.X, corner.X), std::min(from.Y, corner.Y)};
      // 0xFFFFFF minus a 24-bit colour is its inverse, so the band's outline is drawn by inverting
      // the pixels under it.
      EXPECT_EQ(during[topLeft.Y * 400 + topLeft.X], 0xFFFFFF - clean[topLeft.Y * 400 + topLeft.X]);
      EXPECT_GT(Differences(clean, during), 5);
    } else {
      // Below the threshold nothing at all may be painted.
      EXPECT_EQ(Differences(clean, during), 0);
    }
    Driver.MouseUp(Child, mbLeft, to.X, to.Y);
    Driver.ProcessMessages();
    EXPECT_FALSE(Main.Band.Selecting);
    EXPECT_FALSE(Main.Band.Drawn);
    // After release the outline is taken away and the picture matches the clean one pixel for
    // pixel.
    EXPECT_EQ(Differences(clean, Picture(Driver, Child)), 0);
    if (c.Band) {
      // The zoom rectangle runs from the press to the clamped corner and is not normalised: "up
      // and left" expects TRect{cx+10, cy+20, cx-30, cy-40}, with x1 > x2.
      EXPECT_EQ(Main.Zooms, (std::vector<TRect>{TRect{from.X, from.Y, corner.X, corner.Y}}));
    } else {
      EXPECT_TRUE(Main.Zooms.empty());
    }
  }
}

TEST_F(DocumentWindow, AZoomBandStartsOnlyInsideThePlotInTheZoomMode) {
  const TRect plot = Plot();
  // Not in the zoom mode: no band.
  Driver.Drag(Child, TPoint{plot.Left + 10, plot.Top + 10}, TPoint{plot.Left + 60, plot.Top + 60});
  EXPECT_TRUE(Main.Zooms.empty());
  // In the zoom mode, a press outside the plot: no band either.
  Main.Checked[static_cast<int>(TChildAction::SelectInterval)] = true;
  // Three pixels left of the plot is outside it, so the press starts no band even in zoom mode.
  Driver.Drag(Child, TPoint{plot.Left - 3, plot.Top + 10}, TPoint{plot.Left + 60, plot.Top + 60});
  EXPECT_TRUE(Main.Zooms.empty());
  // On the plot's edge it starts.
  Driver.Drag(Child, TPoint{plot.Left, plot.Top}, TPoint{plot.Left + 60, plot.Top + 60});
  // A press exactly on plot.Left, plot.Top counts as inside the plot.
  EXPECT_EQ(Main.Zooms, (std::vector<TRect>{TRect{plot.Left, plot.Top, plot.Left + 60, plot.Top + 60}}));
}

TEST_F(DocumentWindow, ARightButtonOrADeactivationEndsTheZoomBandWithoutZooming) {
  Main.Checked[static_cast<int>(TChildAction::SelectInterval)] = true;
  const TRect plot = Plot();
  const std::vector<TColor> clean = Picture(Driver, Child);
  // The same band is ended first by a right-button release and then by deactivation.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "right button" : "deactivation");
    Pause();
    Driver.MouseDown(Child, mbLeft, plot.Left + 20, plot.Top + 20);
    Driver.MouseMove(Child, plot.Left + 80, plot.Top + 70);
    EXPECT_TRUE(Main.Band.Drawn);
    if (way == 0) {
      Driver.MouseUp(Child, mbRight, plot.Left + 80, plot.Top + 70);
    } else {
      // Deactivation is called directly on the handler rather than through a window switch.
      Child->FormDeactivate(Child);
    }
    EXPECT_FALSE(Main.Band.Selecting);
    EXPECT_FALSE(Main.Band.Drawn);
    // The left release that follows must not zoom, because the band has already ended.
    Driver.MouseUp(Child, mbLeft, plot.Left + 80, plot.Top + 70);
    Driver.ProcessMessages();
    EXPECT_TRUE(Main.Zooms.empty());
    EXPECT_EQ(Differences(clean, Picture(Driver, Child)), 0);
  }
}

// ---- Dragging a label ----

struct TDragCase {
  const char* Name;
  std::vector<TPoint> Moves;  // relative to the press
  bool Moved;
  TPoint Expected;  // the label's new top-left relative to the old one, or the plot's corner
  bool ToCorner;
};

TEST_F(DocumentWindow, ADraggedLabelMovesWithOneUndoStepAndAPressInPlaceChangesNothing) {
  // A release where the press happened, even after moving away and back, counts as no move; a drag
  // past the plot leaves the label's top-left on the plot's bottom-right corner.
  const TDragCase cases[] = {
      {"pressed and released in place", {}, false, {0, 0}, false},
      {"moved by one pixel and back", {{1, 0}, {0, 0}}, false, {0, 0}, false},
      {"dragged", {{5, 3}, {20, 10}}, true, {20, 10}, false},
      {"dragged left and up", {{-30, -25}}, true, {-30, -25}, false},
      {"dragged out of the plot", {{900, 900}}, true, {0, 0}, true},
  };
  const TRect plot = Plot();
  for (const TDragCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Pause();
    TAnnotation* label = AddLabel(plot.Left + 100, plot.Top + 80);
    const TAnnotationRecord before = label->Record();
    const std::vector<TColor> clean = Picture(Driver, Child);
    // The press lands 4 by 3 pixels inside the label's top-left, so it hits the label.
    const TPoint press{label->PixelX(plot) + 4, label->PixelY(plot) + 3};
    const int undo = Child->Manager()->UndoManager().UndoCount();
    Driver.MouseDown(Child, mbLeft, press.X, press.Y);
    for (TPoint m : c.Moves) Driver.MouseMove(Child, press.X + m.X, press.Y + m.Y);
    // The release happens at the last move, or at the press when there are no moves.
    const TPoint last = c.Moves.empty() ? TPoint{} : c.Moves.back();
    Driver.MouseUp(Child, mbLeft, press.X + last.X, press.Y + last.Y);
    Driver.ProcessMessages();
    EXPECT_FALSE(Child->Manager()->LabelDrag().Dragging);
    if (!c.Moved) {
      EXPECT_EQ(Child->Manager()->UndoManager().UndoCount(), undo);
      EXPECT_TRUE(SameAnnotationRecords(label->Record(), before));
      EXPECT_EQ(Differences(clean, Picture(Driver, Child)), 0);
    } else {
      // A real move adds exactly one undo step, of kind ukChangeLabel, holding the label's record
      // from before the drag, so undoing it restores the old position.
      ASSERT_EQ(Child->Manager()->UndoManager().UndoCount(), undo + 1);
      const TUndoRecord& step = Child->Manager()->UndoManager().UndoRecord(undo);
      EXPECT_EQ(step.Kind, ukChangeLabel);
      EXPECT_EQ(step.LabelIndex, Child->Manager()->IndexOfAnnotation(label));
      EXPECT_TRUE(SameAnnotationRecords(step.LabelData, before));
      const TPoint expected = c.ToCorner
                                  ? TPoint{plot.Right, plot.Bottom}
                                  : TPoint{plot.Left + 100 + c.Expected.X, plot.Top + 80 + c.Expected.Y};
      EXPECT_EQ(label->PixelX(plot), expected.X);
      EXPECT_EQ(label->PixelY(plot), expected.Y);
      EXPECT_TRUE(Child->Manager()->Modified());
    }
    // The label is deleted after each case so the next case starts with no labels.
    Child->Manager()->DeleteAnnotation(label);
    Child->Invalidate();
    Driver.ProcessMessages();
  }
}

TEST_F(DocumentWindow, TheDragFrameIsAnInvertedOutlineOfTheLabelThatGoesAgain) {
  const TRect plot = Plot();
  TAnnotation* label = AddLabel(plot.Left + 100, plot.Top + 80);
  const std::vector<TColor> clean = Picture(Driver, Child);
  // The frame's size is the label's text size.
  const int w = label->TextWidth();
  const int h = label->TextHeight();
  // The press is 2 pixels inside the label and the move is (50, 40), so the frame's top-left moves
  // from +100, +80 to +150, +120.
  Driver.MouseDown(Child, mbLeft, plot.Left + 102, plot.Top + 82);
  Driver.MouseMove(Child, plot.Left + 152, plot.Top + 122);
  // The frame's corners lie at the new top-left and at the label's size from it.
  const int left = plot.Left + 150;
  const int top = plot.Top + 120;
  EXPECT_EQ(Child->Canvas().Pixels(left, top), 0xFFFFFF - clean[top * 400 + left]);
  EXPECT_EQ(Child->Canvas().Pixels(left + w - 1, top + h - 1),
            0xFFFFFF - clean[(top + h - 1) * 400 + left + w - 1]);
  // The frame covers w by h pixels: (left + w - 1, top + h - 1) is inverted, while (left + w, top
  // + h) lies just outside it and is untouched.
  EXPECT_EQ(Child->Canvas().Pixels(left + w, top + h), clean[(top + h) * 400 + left + w]);
  // Erased, the picture is as before and the drag is over.
  Child->EraseRubberBands();
  EXPECT_EQ(Differences(clean, Picture(Driver, Child)), 0);
  EXPECT_FALSE(Child->Manager()->LabelDrag().Dragging);
  Driver.MouseUp(Child, mbLeft, plot.Left + 152, plot.Top + 122);
  EXPECT_EQ(Child->Manager()->UndoManager().UndoCount(), 0);
}

// ---- New labels and the label menu ----

TEST_F(DocumentWindow, ANewLabelIsPlacedWhereTheUserClickedInTheLabelMode) {
  // Checking Annotation switches the window into label mode.
  Main.Checked[static_cast<int>(TChildAction::Annotation)] = true;
  const TRect plot = Plot();
  // Cancelled: nothing is added and the mode stays.
  Driver.Click(Child, plot.Left + 30, plot.Top + 40);
  EXPECT_EQ(Main.DialogCaptions, std::vector<std::string>{"New Label"});
  EXPECT_EQ(Child->Manager()->AnnotationCount(), 0);
  EXPECT_EQ(Child->Manager()->UndoManager().UndoCount(), 0);
  EXPECT_TRUE(Main.Checked[static_cast<int>(TChildAction::Annotation)]);
  // Accepted: the label is added at the pixel with one undo step, and the mode ends.
  Main.Edit = [](TAnnotationRecord& record) {
    // The dialog receives an empty text on a white background before the user edits it.
    EXPECT_EQ(record.Text, "");
    EXPECT_EQ(record.BackgroundColor, 0xFFFFFF);
    record.Text = "peak";
    return true;
  };
  Pause();
  Driver.Click(Child, plot.Left + 30, plot.Top + 40);
  ASSERT_EQ(Child->Manager()->AnnotationCount(), 1);
  TAnnotation* label = Child->Manager()->GetAnnotation(0);
  EXPECT_EQ(label->Record().Text, "peak");
  // The new label's top-left is the clicked pixel.
  EXPECT_EQ(label->PixelX(plot), plot.Left + 30);
  EXPECT_EQ(label->PixelY(plot), plot.Top + 40);
  ASSERT_EQ(Child->Manager()->UndoManager().UndoCount(), 1);
  EXPECT_EQ(Child->Manager()->UndoManager().UndoRecord(0).Kind, ukAddLabel);
  EXPECT_EQ(Child->Manager()->UndoManager().UndoRecord(0).LabelIndex, 0);
  // An accepted label unchecks the mode, whereas the cancelled click above left it checked.
  EXPECT_FALSE(Main.Checked[static_cast<int>(TChildAction::Annotation)]);
  // Outside the plot the label mode does not apply: a click there asks nothing.
  Main.Checked[static_cast<int>(TChildAction::Annotation)] = true;
  Pause();
  Driver.Click(Child, plot.Left - 5, plot.Top + 40);
  // The count is still the two dialogs from before: a click left of the plot opens none.
  EXPECT_EQ(Main.DialogCaptions.size(), 2u);
}

TEST_F(DocumentWindow, TheRightButtonOpensTheLabelOrTheDocumentMenuTheKeysTheDocumentMenu) {
  const TRect plot = Plot();
  TAnnotation* label = AddLabel(plot.Left + 100, plot.Top + 80);
  // The record is changed in place, so the label menu must show the label's current transparency.
  label->Record().Transparent = 1;
  Driver.Click(Child, plot.Left + 50, plot.Top + 20, mbRight);
  EXPECT_TRUE(Main.LabelMenus.empty());
  // A right click away from any label opens the document menu at the click's screen point.
  EXPECT_EQ(Main.DocumentMenus,
            (std::vector<TPoint>{Child->ClientToScreen(TPoint{plot.Left + 50, plot.Top + 20})}));
  Driver.Click(Child, plot.Left + 103, plot.Top + 83, mbRight);
  EXPECT_EQ(Main.LabelMenus,
            (std::vector<TPoint>{Child->ClientToScreen(TPoint{plot.Left + 103, plot.Top + 83})}));
  // Opening the label menu checks AnnTransparent to match the label under the click.
  EXPECT_TRUE(Main.Checked[static_cast<int>(TChildAction::AnnTransparent)]);
  // Shift+F10 and the context-menu key open the document menu at the window's corner.
  Main.DocumentMenus.clear();
  Driver.PressKey(VK_F10, TShiftState{ssShift});
  Driver.PressKey(VK_APPS);
  const TPoint corner = Child->ClientToScreen(TPoint{0, 0});
  // Both keys open the document menu at the client origin in screen coordinates, and neither opens
  // the label menu.
  EXPECT_EQ(Main.DocumentMenus, (std::vector<TPoint>{corner, corner}));
  EXPECT_EQ(Main.LabelMenus.size(), 1u);
}

struct TMenuCase {
  const char* Name;
  std::function<void(TMDIChild*)> Choose;
  TUndoKind Kind;
};

TEST_F(DocumentWindow, TheLabelMenusItemsChangeTheLabelUnderThePressWithAnUndoStep) {
  Main.Edit = [](TAnnotationRecord& record) {
    record.Text = "changed";
    return true;
  };
  // Deleting records ukDeleteLabel; transparency and properties both record ukChangeLabel.
  const TMenuCase cases[] = {
      {"delete", [](TMDIChild* c) { c->AnnDeleteItemClick(c); }, ukDeleteLabel},
      {"transparent", [](TMDIChild* c) { c->AnnTransparentItemClick(c); }, ukChangeLabel},
      {"properties", [](TMDIChild* c) { c->AnnPropertiesItemClick(c); }, ukChangeLabel},
  };
  const TRect plot = Plot();
  for (const TMenuCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing labels does not reset the undo list, so each case reads its own starting undo
    // count.
    Child->Manager()->ClearAnnotations();
    AddLabel(plot.Left + 10, plot.Top + 10, "first");
    TAnnotation* label = AddLabel(plot.Left + 100, plot.Top + 80, "second");
    const TAnnotationRecord before = label->Record();
    const int undo = Child->Manager()->UndoManager().UndoCount();
    // The item is picked while the popup is open, acting on the label found under the right click.
    Main.LabelMenuChoice = [this, &c] { c.Choose(Child); };
    Pause();
    Driver.Click(Child, plot.Left + 103, plot.Top + 83, mbRight);
    ASSERT_EQ(Child->Manager()->UndoManager().UndoCount(), undo + 1);
    const TUndoRecord& step = Child->Manager()->UndoManager().UndoRecord(undo);
    EXPECT_EQ(step.Kind, c.Kind);
    // The step names index 1, the second label, which lies under the click, rather than the first.
    EXPECT_EQ(step.LabelIndex, 1);
    EXPECT_TRUE(SameAnnotationRecords(step.LabelData, before));
    if (c.Kind == ukDeleteLabel) {
      EXPECT_EQ(Child->Manager()->AnnotationCount(), 1);
      // The label is gone: the items do nothing more.
      Child->AnnPropertiesItemClick(Child);
      Child->AnnTransparentItemClick(Child);
      EXPECT_EQ(Child->Manager()->UndoManager().UndoCount(), undo + 1);
    } else {
      EXPECT_FALSE(SameAnnotationRecords(label->Record(), before));
    }
  }
}

TEST_F(DocumentWindow, ADoubleClickOnALabelOpensItsPropertiesAndAnUnchangedRecordRecordsNothing) {
  const TRect plot = Plot();
  TAnnotation* label = AddLabel(plot.Left + 100, plot.Top + 80);
  // The dialog accepts without changing anything.
  Main.Edit = [](TAnnotationRecord&) { return true; };
  Driver.DoubleClick(Child, plot.Left + 103, plot.Top + 83);
  // A double click on a label opens its properties with an empty caption; an accepted but
  // unchanged record adds no undo step.
  EXPECT_EQ(Main.DialogCaptions, std::vector<std::string>{""});
  EXPECT_EQ(Child->Manager()->UndoManager().UndoCount(), 0);
  Main.Edit = [](TAnnotationRecord& record) {
    record.Font.Size = 14;
    return true;
  };
  Driver.DoubleClick(Child, plot.Left + 103, plot.Top + 83);
  EXPECT_EQ(label->Record().Font.Size, 14);
  EXPECT_EQ(Child->Manager()->UndoManager().UndoCount(), 1);
  // Away from any label a double click opens nothing.
  Driver.DoubleClick(Child, plot.Left + 5, plot.Top + 200);
  EXPECT_EQ(Main.DialogCaptions.size(), 2u);
}

// ---- Cursor coordinates ----

struct TCursorCase {
  const char* Name;
  bool LogX;
  int Column;  // 0 the plot's left edge, 1 its right edge, -1 left of the plot
  int Row;     // 0 the plot's top edge, 1 its bottom edge
  const char* Hint;
};

TEST_F(DocumentWindow, TheHintShowsTheCursorsCoordinatesInsideThePlotEdgesIncluded) {
  const TCursorCase cases[] = {
      {"top-left corner", false, 0, 0, "-10.00:10.00"},
      {"bottom-right corner", false, 1, 1, "10.00:-10.00"},
      {"left of the plot", false, -1, 0, ""},
      {"logarithmic X, left edge", true, 0, 1, "1:-10.00"},
      {"logarithmic X, right edge", true, 1, 1, "1000:-10.00"},
  };
  for (const TCursorCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocPropsRecord settings = Child->Manager()->Settings();
    settings.LogX = c.LogX ? 1 : 0;
    settings.LogBaseX = 10;
    settings.MinX = c.LogX ? 0 : -10;
    settings.MaxX = c.LogX ? 3 : 10;
    Child->Manager()->SetSettings(settings);
    Child->Invalidate();
    Driver.ProcessMessages();
    const TRect plot = Plot();
    // Column -1 is one pixel left of the plot, where the hint is empty.
    const int x = c.Column < 0 ? plot.Left - 1 : (c.Column == 0 ? plot.Left : plot.Right);
    const int y = c.Row == 0 ? plot.Top : plot.Bottom;
    Driver.MouseMove(Child, x, y);
    EXPECT_EQ(Child->Hint(), c.Hint);
    // The status bar shows the hint of the control under the mouse.
    EXPECT_EQ(Application->Hint(), c.Hint);
  }
}

TEST_F(DocumentWindow, TheCursorFollowsTheMouseMode) {
  struct TCase {
    bool Annotation;
    bool Interval;
    bool Inside;
    TCursor Cursor;
  };
  const TCase cases[] = {
      {false, false, true, crDefault}, {true, false, true, crIBeam},   {false, true, true, crCross},
      {true, true, true, crIBeam},     {true, true, false, crDefault},
  };
  const TRect plot = Plot();
  for (const TCase& c : cases) {
    // The trace name is the three flags as digits, for example "110".
    SCOPED_TRACE(std::to_string(c.Annotation) + std::to_string(c.Interval) + std::to_string(c.Inside));
    Main.Checked[static_cast<int>(TChildAction::Annotation)] = c.Annotation;
    Main.Checked[static_cast<int>(TChildAction::SelectInterval)] = c.Interval;
    Driver.MouseMove(Child, c.Inside ? plot.Left + 5 : plot.Left - 5, plot.Top + 5);
    EXPECT_EQ(Child->Cursor(), c.Cursor);
  }
}

// ---- Activation ----

TEST_F(DocumentWindow, ActivationMakesTheDocumentsSettingsCurrentUnlessAFileIsBeingOpened) {
  TDocPropsRecord first = Child->Manager()->Settings();
  first.MaxX = 111;
  Child->Manager()->SetSettings(first);
  TMDIChild* second = NewChild();
  TDocPropsRecord other = second->Manager()->Settings();
  other.MaxX = 222;
  second->Manager()->SetSettings(other);
  // Creating the second window has already activated it, so the count is reset before activations
  // are counted.
  Main.GraphListRefreshes = 0;
  Child->BringToFront();
  EXPECT_EQ(Frame->ActiveMDIChild(), Child);
  EXPECT_EQ(CurrentDocProps.MaxX, 111);
  EXPECT_EQ(Main.GraphListRefreshes, 1);
  second->BringToFront();
  EXPECT_EQ(CurrentDocProps.MaxX, 222);
  EXPECT_EQ(Main.GraphListRefreshes, 2);
  Main.Opening = true;
  Child->BringToFront();
  EXPECT_EQ(Frame->ActiveMDIChild(), Child);
  // While a file is being opened, activation still makes the window active but neither copies its
  // settings into CurrentDocProps nor refreshes the graph list.
  EXPECT_EQ(CurrentDocProps.MaxX, 222);
  EXPECT_EQ(Main.GraphListRefreshes, 2);
}

// ---- Closing ----

struct TCloseCase {
  const char* Name;
  bool Modified;
  int Answer;  // to "Save changes to %s?"
  bool SaveDialogAccepts;
  bool Stays;
  bool Written;
};

TEST_F(DocumentWindow, ClosingAsksToSaveAModifiedDocumentAndStaysWhenTheSaveDoesNotHappen) {
  // Only a modified document is asked about; Cancel, or Yes with a cancelled save dialog, keeps
  // the window, and only a completed save writes the file.
  const TCloseCase cases[] = {
      {"unchanged", false, mrCancel, false, false, false},
      {"changed, No", true, mrNo, false, false, false},
      {"changed, Cancel", true, mrCancel, false, true, false},
      {"changed, Yes, save dialog cancelled", true, mrYes, false, true, false},
      {"changed, Yes, saved", true, mrYes, true, false, true},
  };
  std::vector<std::string> questions;
  int answer = mrCancel;
  // The callback reads answer by reference, so each case sets it before closing.
  Driver.AnswerMessageBox([&](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
    questions.push_back(msg);
    EXPECT_EQ(type, mtConfirmation);
    EXPECT_EQ(buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
    return answer;
  });
  for (const TCloseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMDIChild* child = NewChild();
    child->SetCaption("Untitled2.cvg");
    child->Manager()->SetFileName("Untitled2.cvg");
    child->Manager()->SetModified(c.Modified);
    // The case's index in the array names its own file, so a file written by one case does not
    // count for another.
    const std::string file = curvella::test::ConfigDir() + "/" + std::to_string(&c - cases) + ".cvg";
    Main.SaveAs = c.SaveDialogAccepts ? file : "";
    questions.clear();
    answer = c.Answer;
    // The guard is read as null once the window has been freed, which shows whether it stayed.
    TGuardedPtr<TMDIChild> guard(child);
    child->Close();
    Driver.ProcessMessages();
    // The question is built from the document's file name.
    EXPECT_EQ(questions, c.Modified ? std::vector<std::string>{"Save changes to Untitled2.cvg?"}
                                    : std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::exists(file), c.Written);
    EXPECT_EQ(guard.Get() != nullptr, c.Stays);
    // A window that stayed is not closing, still has its manager, and is still modified; clearing
    // the flag lets the second close go through without a question.
    if (c.Stays) {
      EXPECT_FALSE(child->Closing());
      ASSERT_NE(child->Manager(), nullptr);
      EXPECT_TRUE(child->Manager()->Modified());
      child->Manager()->SetModified(false);
      child->Close();
      Driver.ProcessMessages();
      EXPECT_EQ(guard.Get(), nullptr);
    }
    // Whatever the answer, only the fixture's window is left in the list.
    EXPECT_EQ(Main.WindowList, std::vector<TMDIChild*>{Child});
  }
}

TEST_F(DocumentWindow, TheLastWindowToGoTellsTheMainWindow) {
  int refreshes = 0;
  // Every message to the frame is counted if it is WM_REFRESHGRAPHLIST and then passed on to the
  // frame's own handler.
  Frame->SetWindowProc([this, &refreshes](TMessage& m) {
    if (m.Msg == WM_REFRESHGRAPHLIST) ++refreshes;
    Frame->WndProc(m);
  });
  TMDIChild* second = NewChild();
  second->Close();
  Driver.ProcessMessages();
  // Closing a window while another remains sends no refresh.
  EXPECT_EQ(refreshes, 0);
  Child->Close();
  Driver.ProcessMessages();
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(Main.WindowList.empty());
  // Restores the frame's own window procedure, since the hook captures locals of this test.
  Frame->SetWindowProc(nullptr);
}

TEST_F(DocumentWindow, OnceClosingNoHandlerTouchesTheDocument) {
  const TRect plot = Plot();
  AddLabel(plot.Left + 100, plot.Top + 80);
  Main.Checked[static_cast<int>(TChildAction::SelectInterval)] = true;
  Main.Edit = [](TAnnotationRecord& record) {
    record.Text = "x";
    return true;
  };
  // A band is being drawn and a label pressed when the window decides to close.
  Driver.MouseDown(Child, mbLeft, plot.Left + 20, plot.Top + 20);
  Driver.MouseMove(Child, plot.Left + 80, plot.Top + 70);
  Child->Manager()->LabelDrag().Current = Child->Manager()->GetAnnotation(0);
  TGuardedPtr<TMDIChild> guard(Child);
  Child->Close();
  // Close does not free the window at once: it stays until messages are processed, but its manager
  // is dropped at once and the band ends.
  ASSERT_NE(guard.Get(), nullptr);
  EXPECT_TRUE(Child->Closing());
  EXPECT_EQ(Child->Manager(), nullptr);
  EXPECT_FALSE(Main.Band.Selecting);
  // What may still arrive before the window is freed.
  const std::function<void()> handlers[] = {
      [this, plot] { Child->FormMouseMove(Child, {}, plot.Left + 90, plot.Top + 90); },
      [this, plot] { Child->FormMouseDown(Child, mbLeft, {}, plot.Left + 103, plot.Top + 83); },
      [this, plot] { Child->FormMouseDown(Child, mbRight, {}, plot.Left + 103, plot.Top + 83); },
      [this, plot] { Child->FormMouseUp(Child, mbLeft, {}, plot.Left + 90, plot.Top + 90); },
      [this, plot] { Child->FormMouseUp(Child, mbRight, {}, plot.Left + 90, plot.Top + 90); },
      [this, plot] { Child->FormDblClick(Child); },
      [this, plot] { Child->AnnotationPopupMenuPopup(Child); },
      [this, plot] { Child->AnnPropertiesItemClick(Child); },
      [this, plot] { Child->AnnTransparentItemClick(Child); },
      [this, plot] { Child->AnnDeleteItemClick(Child); },
      [this, plot] { Child->EraseRubberBands(); },
      [this, plot] { Child->FormDeactivate(Child); },
      [this, plot] { Child->FormPaint(Child); },
      [this, plot] { Child->FormResize(Child); },
      [this, plot] { Child->NewLabel(plot.Left + 10, plot.Top + 10); },
  };
  for (const auto& handler : handlers) handler();
  EXPECT_TRUE(Main.DialogCaptions.empty());
  EXPECT_TRUE(Main.LabelMenus.empty());
  EXPECT_TRUE(Main.Zooms.empty());
  // Only once messages are processed is the closed window freed.
  Driver.ProcessMessages();
  EXPECT_EQ(guard.Get(), nullptr);
}

// ---- Painting under the trace cross-hair ----

TEST_F(DocumentWindow, APartialRepaintUnderTheCrossHairRepaintsTheWholeWindow) {
  const std::vector<TColor> clean = Picture(Driver, Child);
  TTracePointer& pointer = Child->Manager()->TracePointer();
  // Moving the pointer to (0, 0) shows a cross-hair centred on the screen point of those
  // coordinates.
  pointer.MoveTo(0, 0);
  ASSERT_TRUE(pointer.Visible());
  const TPoint centre{Child->Manager()->XToScreen(0), Child->Manager()->YToScreen(0)};
  const std::vector<TColor> crossed = Picture(Driver, Child);
  // Ten pixels right of the centre lies on the horizontal arm, which is drawn by inversion.
  EXPECT_EQ(crossed[centre.Y * 400 + centre.X + 10], 0xFFFFFF - clean[centre.Y * 400 + centre.X + 10]);
  // A small part of one arm is repainted: the paint waits for a repaint of the whole window.
  Child->InvalidateRect(TRect{centre.X + 8, centre.Y - 2, centre.X + 12, centre.Y + 2});
  Driver.Pixel(Child, 0, 0);
  // PaintOnce is true after this partial paint, marking that the whole window is still to be
  // repainted.
  EXPECT_TRUE(Child->PaintOnce());
  // The whole repaint that follows paints the cross-hair anew over the fresh picture.
  EXPECT_EQ(Differences(crossed, Picture(Driver, Child)), 0);
  EXPECT_FALSE(Child->PaintOnce());
  // Moved away, the cross-hair leaves the picture as it was.
  pointer.MoveTo(5, 5);
  // Hidden at its new place, the cross-hair leaves the picture identical to the one from before it
  // was shown.
  pointer.Hide();
  EXPECT_EQ(Differences(clean, Picture(Driver, Child)), 0);
}

TEST(DocumentWindowTexts, TranslatedInTheBuiltInText) {
  TTranslator translator;
  // The window's question and dialog caption must each have a translation in the built-in resource
  // that differs from the source text.
  translator.LoadFromResource("RusCVL");
  for (const char* text : {"Save changes to %s?", "New Label"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(translator.Translate(text), text);
  }
}

}  // namespace
