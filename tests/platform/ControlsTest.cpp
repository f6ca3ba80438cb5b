// Controls: alignment and anchors, the messages of a window's life, mouse and keyboard input,
// painting and drawing outside painting, non-client areas, hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::TRecorder;
using curvella::test::TRecorderForm;

class Controls : public ::testing::Test {
 protected:
  TTestDriver Driver;
};

TEST_F(Controls, AlignedChildrenShareTheClientAreaInOrder) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 100);
  struct Case {
    TAlign align;
    int left, top, width, height;  // as set
    TRect expected;
  };
  // Tops take the top in the order of their tops, bottoms the bottom, lefts and rights what stays
  // between, the client control the rest.
  const Case cases[] = {
      {alTop, 0, 50, 10, 12, TRect{0, 10, 200, 22}},    {alTop, 0, 0, 10, 10, TRect{0, 0, 200, 10}},
      {alBottom, 0, 0, 10, 20, TRect{0, 80, 200, 100}}, {alLeft, 0, 0, 30, 10, TRect{0, 22, 30, 80}},
      {alRight, 0, 0, 40, 10, TRect{160, 22, 200, 80}}, {alClient, 0, 0, 5, 5, TRect{30, 22, 160, 80}},
  };
  std::vector<TControl*> controls;
  for (const Case& c : cases) {
    auto* control = new TRecorder(form);
    control->SetBounds(c.left, c.top, c.width, c.height);
    control->SetAlign(c.align);
    control->SetParent(form);
    controls.push_back(control);
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    EXPECT_EQ(controls[i]->BoundsRect(), cases[i].expected) << i;
  // A bigger client area realigns them, with or without a window.
  form->SetBounds(0, 0, 300, 150);
  EXPECT_EQ(controls[2]->BoundsRect(), (TRect{0, 130, 300, 150}));
  EXPECT_EQ(controls[5]->BoundsRect(), (TRect{30, 22, 260, 130}));
  form->Show();
  form->SetBounds(0, 0, 250, 120);
  EXPECT_EQ(controls[4]->BoundsRect(), (TRect{210, 22, 250, 100}));
  // A hidden aligned control gives its place up.
  controls[3]->Hide();
  EXPECT_EQ(controls[5]->BoundsRect(), (TRect{0, 22, 210, 100}));
}

TEST_F(Controls, AnchorsKeepTheDistancesToTheirEdges) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 300, 200);
  struct Case {
    TAnchors anchors;
    TRect expected;  // after the client area grew by 40 x 20
  };
  const Case cases[] = {
      {akLeft | akTop, TRect{10, 10, 60, 30}},
      {akRight | akBottom, TRect{50, 30, 100, 50}},
      {akLeft | akRight | akTop, TRect{10, 10, 100, 30}},
      {akLeft | akTop | akBottom, TRect{10, 10, 60, 50}},
      {akTop, TRect{30, 10, 80, 30}},  // neither left nor right: keeps its place relative to the middle
  };
  std::vector<TControl*> controls;
  for (const Case& c : cases) {
    auto* control = new TRecorder(form);
    control->SetParent(form);
    control->SetBounds(10, 10, 50, 20);
    control->SetAnchors(c.anchors);
    controls.push_back(control);
  }
  form->SetBounds(0, 0, 340, 220);
  for (std::size_t i = 0; i < controls.size(); ++i)
    EXPECT_EQ(controls[i]->BoundsRect(), cases[i].expected) << i;
  // Shrinking back gives the old places again.
  form->SetBounds(0, 0, 300, 200);
  for (TControl* control : controls) EXPECT_EQ(control->BoundsRect(), (TRect{10, 10, 60, 30}));
}

TEST_F(Controls, ScalingMovesAndSizesAControlAndItsChildrenKeepingNeighboursTogether) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 400, 300);
  auto* group = new TRecorder(form);
  group->SetParent(form);
  group->SetBounds(10, 10, 200, 100);
  auto* first = new TRecorder(form);
  first->SetParent(group);
  first->SetBounds(5, 5, 33, 21);
  auto* second = new TRecorder(form);
  second->SetParent(group);
  second->SetBounds(38, 5, 33, 21);  // right after the first
  second->Font().SetHeight(-12);     // a font of its own scales too
  group->ScaleBy(120, 96);
  struct Case {
    TControl* control;
    TRect expected;
  };
  const Case cases[] = {
      {group, TRect{13, 13, 263, 138}},  // 12.5 rounds away from zero
      {first, TRect{6, 6, 48, 33}},
      {second, TRect{48, 6, 89, 33}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.control->BoundsRect(), c.expected);
  EXPECT_EQ(second->Font().Height(), -15);
  EXPECT_EQ(first->Font().Height(), group->Font().Height());
  group->ScaleBy(96, 96);  // no change
  EXPECT_EQ(group->BoundsRect(), cases[0].expected);
}

TEST_F(Controls, AWindowIsMadeShownAndDestroyedWithItsMessagesInOrder) {
  auto* form = CreateForm<TForm>(nullptr);
  auto* recorder = new TRecorder(form);
  recorder->SetBounds(5, 6, 70, 40);
  recorder->SetParent(form);
  EXPECT_FALSE(recorder->HandleAllocated());  // no window before it is needed
  form->Show();
  ASSERT_TRUE(recorder->HandleAllocated());
  const std::vector<UINT> creation = recorder->Only({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW,
                                                     WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_PAINT});
  const std::vector<UINT> expected = {WM_NCCREATE,          WM_NCCALCSIZE, WM_CREATE,
                                      WM_WINDOWPOSCHANGING, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED};
  EXPECT_EQ(creation, expected);
  EXPECT_TRUE(IsWindowVisible(recorder->Handle()));
  EXPECT_EQ(GetParent(recorder->Handle()), form->Handle());
  TRect rect;
  GetWindowRect(recorder->Handle(), rect);
  EXPECT_EQ(rect.Left - form->ClientOrigin().X, 5);
  EXPECT_EQ(rect.Top - form->ClientOrigin().Y, 6);

  // Moving the window sends the position messages; WM_SIZE only when the size changed.
  recorder->Log.clear();
  recorder->SetLeft(15);
  EXPECT_EQ(recorder->Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  recorder->Log.clear();
  recorder->SetWidth(90);
  EXPECT_EQ(recorder->Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
  EXPECT_EQ(recorder->Width(), 90);

  // Destruction: WM_DESTROY then WM_NCDESTROY, reaching the control's own procedure.
  std::vector<UINT> last;
  recorder->SetWindowProc([&last, recorder](TMessage& m) {
    if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) last.push_back(m.Msg);
    recorder->WndProc(m);
  });
  const HWND handle = recorder->Handle();
  recorder->Free();
  EXPECT_EQ(last, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(Controls, MouseInputGivesEventsAtClientCoordinatesAndClicks) {
  TRecorderForm window;
  std::vector<std::string> events;
  TRecorder* r = window.Recorder;
  auto shiftText = [](TShiftState s) {
    std::string text;
    const std::pair<TShiftStateItem, const char*> names[] = {
        {ssShift, "shift"}, {ssCtrl, "ctrl"}, {ssLeft, "left"}, {ssRight, "right"}, {ssDouble, "double"}};
    for (const auto& [item, name] : names)
      if (s.Contains(item)) text += std::string(text.empty() ? "" : "+") + name;
    return text;
  };
  r->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    events.push_back("down " + std::to_string(b) + " " + shiftText(s) + " " + std::to_string(x) + "," +
                     std::to_string(y));
  };
  r->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
    events.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  r->OnClick = [&](TObject*) { events.push_back("click"); };
  r->OnDblClick = [&](TObject*) { events.push_back("dblclick"); };
  Driver.Click(r, 7, 9, mbLeft, {ssShift});
  Driver.AdvanceTime(1000);
  Driver.Click(r, 3, 4, mbRight);
  Driver.AdvanceTime(1000);
  Driver.DoubleClick(r, 1, 2);
  // A press on the control and a release off it is no click.
  Driver.AdvanceTime(1000);
  Driver.Drag(r, TPoint{5, 5}, TPoint{300, 5});
  const std::string left = std::to_string(mbLeft);
  const std::string right = std::to_string(mbRight);
  const std::vector<std::string> expected = {
      "down " + left + " shift+left 7,9",
      "click",
      "up " + left + " 7,9",
      "down " + right + " right 3,4",
      "up " + right + " 3,4",
      "down " + left + " left 1,2",
      "click",
      "up " + left + " 1,2",
      "down " + left + " left+double 1,2",
      "dblclick",
      "click",
      "up " + left + " 1,2",
      "down " + left + " left 5,5",
      "up " + left + " 300,5",
  };
  EXPECT_EQ(events, expected);
  // The press captured the mouse (the release far outside still came here) and the release freed it.
  EXPECT_EQ(GetCapture(), 0);
}

// A double click is told by the times of its presses: a first click whose handling takes longer than
// the double-click time (a loaded machine, a slow handler) does not turn the second press into a click.
TEST_F(Controls, ADoubleClickCountsByTheTimesOfItsPressesNotOfTheirHandling) {
  TRecorderForm window;
  TRecorder* r = window.Recorder;
  int clicks = 0;
  int doubles = 0;
  r->OnClick = [&](TObject*) {
    if (++clicks == 1) Driver.AdvanceTime(3 * GetDoubleClickTime());
  };
  r->OnDblClick = [&](TObject*) { ++doubles; };
  Driver.DoubleClick(r, 4, 4);
  EXPECT_EQ(doubles, 1);
  // Two clicks as far apart as that are two clicks.
  Driver.AdvanceTime(1000);
  doubles = 0;
  clicks = 2;
  Driver.Click(r, 4, 4);
  Driver.AdvanceTime(3 * GetDoubleClickTime());
  Driver.Click(r, 4, 4);
  EXPECT_EQ(doubles, 0);
  EXPECT_EQ(clicks, 4);
}

TEST_F(Controls, WindowlessChildrenGetTheirMouseMessagesAndPaintOnTheParent) {
  TRecorderForm window;
  window.Recorder->Fill = clWhite;
  struct TBlock : public TGraphicControl {
    using TGraphicControl::TGraphicControl;
    std::vector<std::string> Events;
    void Paint() override {
      Canvas().Brush().SetColor(clBlue);
      Canvas().FillRect(ClientRect());
    }
  };
  auto* block = new TBlock(window.Form);
  block->SetParent(window.Recorder);
  block->SetBounds(40, 20, 30, 10);
  block->OnMouseDown = [block](TObject*, TMouseButton, TShiftState, int x, int y) {
    block->Events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  block->OnMouseEnter = [block](TObject*) { block->Events.push_back("enter"); };
  block->OnMouseLeave = [block](TObject*) { block->Events.push_back("leave"); };
  int parentDowns = 0;
  window.Recorder->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++parentDowns; };
  Driver.MouseMove(window.Recorder, 10, 10);
  Driver.MouseMove(window.Recorder, 45, 25);
  Driver.MouseDown(window.Recorder, mbLeft, 45, 25);
  Driver.MouseUp(window.Recorder, mbLeft, 45, 25);
  Driver.MouseMove(window.Recorder, 10, 10);
  EXPECT_EQ(block->Events, (std::vector<std::string>{"enter", "down 5,5", "leave"}));
  EXPECT_EQ(parentDowns, 0);
  // The block painted itself over the parent's background.
  EXPECT_EQ(Driver.Pixel(window.Recorder, 41, 21), clBlue);
  EXPECT_EQ(Driver.Pixel(window.Recorder, 39, 21), clWhite);
  EXPECT_EQ(Driver.Pixel(block, 29, 9), clBlue);
}

TEST_F(Controls, DrawingOutsidePaintingStaysAndInvertsTwiceBack) {
  TRecorderForm window;
  window.Recorder->Fill = clRed;
  EXPECT_EQ(Driver.Pixel(window.Recorder, 10, 10), clRed);
  TCanvas& canvas = window.Recorder->Canvas();
  canvas.Pen().SetMode(pmNot);
  canvas.Pen().SetStyle(psSolid);
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(5, 5, 50, 40);  // a band drawn outside WM_PAINT, as a rubber band is
  // Inverted red is cyan (0x00FFFF in red-green-blue order: no red, full green and blue).
  EXPECT_EQ(Driver.Pixel(window.Recorder, 5, 5), static_cast<TColor>(0xFFFF00));
  EXPECT_EQ(Driver.Pixel(window.Recorder, 10, 10), clRed);
  canvas.Rectangle(5, 5, 50, 40);
  EXPECT_EQ(Driver.Pixel(window.Recorder, 5, 5), clRed);
  EXPECT_EQ(Driver.Pixel(window.Recorder, 49, 39), clRed);
  // Painting again covers it; what is invalidated is repainted, with the new colour.
  canvas.Pen().SetMode(pmCopy);
  canvas.Pen().SetColor(clBlack);
  canvas.Rectangle(5, 5, 50, 40);
  window.Recorder->Fill = clGreen;
  window.Recorder->Invalidate();
  EXPECT_EQ(Driver.Pixel(window.Recorder, 5, 5), clGreen);
}

// Lines and pixels given at once reach a window's picture where the same ones drawn one by one do: on a
// window and on a windowless control, which draws on its parent with an offset and a clip.
TEST_F(Controls, LinesAndPixelsAtOnceDrawOnWindowsAsOneByOne) {
  TRecorderForm window;
  window.Recorder->Fill = clWhite;
  auto* block = new TGraphicControl(window.Form);
  block->SetParent(window.Recorder);
  block->SetBounds(30, 20, 40, 30);
  const std::vector<TPoint> ends = {{-5, 3}, {60, 40}, {10, 2}, {10, 25}, {3, 28}, {33, 1}, {0, 0}, {39, 29}};
  const std::vector<TPoint> pixels = {{1, 1}, {38, 2}, {50, 50}, {20, 17}};
  for (TControl* control : std::initializer_list<TControl*>{window.Recorder, block}) {
    const TRect area{0, 0, control->ClientWidth(), control->ClientHeight()};
    const auto picture = [&] {
      std::vector<TColor> colours;
      for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) colours.push_back(Driver.Pixel(control, x, y));
      return colours;
    };
    picture();  // the window has painted itself
    TCanvas& canvas = control == block ? block->Canvas() : window.Recorder->Canvas();
    canvas.Pen().SetColor(clBlue);
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(area);
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
      canvas.MoveTo(ends[i].X, ends[i].Y);
      canvas.LineTo(ends[i + 1].X, ends[i + 1].Y);
    }
    for (const TPoint& p : pixels) canvas.SetPixels(p.X, p.Y, clRed);
    canvas.MoveTo(2, 9);
    canvas.LineTo(30, 12);
    canvas.SetPixels(30, 12, clBlue);
    const std::vector<TColor> apart = picture();
    canvas.FillRect(area);
    canvas.Lines(ends);
    canvas.SetPixels(pixels, clRed);
    const TPoint closed[] = {{2, 9}, {30, 12}};
    canvas.Lines(closed, true);
    EXPECT_EQ(picture(), apart);
    EXPECT_NE(std::count(apart.begin(), apart.end(), clBlue), 0);
    EXPECT_NE(std::count(apart.begin(), apart.end(), clRed), 0);
  }
}

// A self-drawn window with a frame of its own: 5 pixels all round, the bottom-right corner a sizing
// grip, painted in black.
class TFramed : public TRecorder {
 public:
  using TRecorder::TRecorder;
  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case WM_NCCALCSIZE: {
        TRect* r = RectOf(message.LParam);
        *r = TRect{r->Left + 5, r->Top + 5, r->Right - 5, r->Bottom - 5};
        return;
      }
      case WM_NCHITTEST: {
        TRect window;
        GetWindowRect(Handle(), window);
        const TPoint p = LParamToPoint(message.LParam);
        if (p.X >= window.Right - 5 && p.Y >= window.Bottom - 5) {
          message.Result = HTBOTTOMRIGHT;
          return;
        }
        TRecorder::Dispatch(message);
        if (message.Result == HTBORDER) message.Result = HTCAPTION;
        return;
      }
      case WM_NCPAINT: {
        HDC dc = GetWindowDC(Handle());
        dc->Brush().SetColor(clBlack);
        dc->FillRect(TRect{0, 0, Width(), Height()});
        ReleaseDC(Handle(), dc);
        return;
      }
      default:
        TRecorder::Dispatch(message);
    }
  }
};

TEST_F(Controls, NonClientAreasOfSelfDrawnWindowsAreEmulated) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 300);
  auto* framed = new TFramed(form);
  framed->SetParent(form);
  framed->SetBounds(20, 20, 100, 60);
  framed->Fill = clYellow;
  form->Show();
  EXPECT_EQ(framed->ClientRect(), (TRect{0, 0, 90, 50}));
  const TPoint origin = framed->ClientOrigin();
  const TPoint window = form->ClientToScreen(TPoint{20, 20});
  EXPECT_EQ(origin, (TPoint{window.X + 5, window.Y + 5}));
  // The frame is black, the client yellow.
  TCanvas& whole = *GetWindowDC(framed->Handle());
  EXPECT_EQ(Driver.Pixel(framed, 0, 0), clYellow);
  EXPECT_EQ(whole.Pixels(2, 2), clBlack);
  EXPECT_EQ(whole.Pixels(5, 5), clYellow);
  ReleaseDC(framed->Handle(), &whole);

  struct Case {
    TPoint screen;
    UINT message;
    WPARAM wParam;
    TPoint point;  // client coordinates for client messages, screen ones otherwise
  };
  const Case cases[] = {
      {TPoint{window.X + 10, window.Y + 10}, WM_LBUTTONDOWN, MK_LBUTTON, TPoint{5, 5}},
      {TPoint{window.X + 2, window.Y + 30}, WM_NCLBUTTONDOWN, HTCAPTION, TPoint{window.X + 2, window.Y + 30}},
  };
  for (const Case& c : cases) {
    framed->Log.clear();
    Driver.MouseDownAt(c.screen, mbLeft);
    const TRecorder::TEntry* down = framed->Last(c.message);
    ASSERT_NE(down, nullptr) << c.message;
    EXPECT_EQ(down->WParam, c.wParam);
    EXPECT_EQ(LParamToPoint(down->LParam), c.point);
    Driver.MouseUpAt(c.screen, mbLeft);
    Driver.AdvanceTime(1000);
  }
}

TEST_F(Controls, AFramelessWindowIsSizedFromItsEdgeByTheLayersOwnLoop) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 300);
  form->Show();
  // A floating tool window owned by the form.
  auto* floating = new TFramed(form);
  floating->SetParentWindow(form->Handle());
  floating->SetBounds(600, 200, 100, 60);
  floating->SetVisible(true);
  ASSERT_TRUE(IsWindowVisible(floating->Handle()));
  EXPECT_EQ(GetActiveWindow(), form->Handle());  // showing it did not take the activation
  std::vector<TRect> sizing;
  floating->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_SIZING) sizing.push_back(*RectOf(m.LParam));
    floating->WndProc(m);
  });
  // The sizing loop runs inside the press; the moves and the release wait in the queue.
  PostMessage(floating->Handle(), WM_USER);  // something else to dispatch meanwhile
  const TPoint grip{698, 258};
  SetTimer(0, 0, 10, [&](HWND, UINT, UINT_PTR id, std::uint32_t) {
    KillTimer(0, id);
    Driver.MouseMoveAt(TPoint{grip.X + 20, grip.Y + 10});
    Driver.MouseUpAt(TPoint{grip.X + 20, grip.Y + 10}, mbLeft);
  });
  Driver.MouseMoveAt(grip);
  Driver.MouseDownAt(grip, mbLeft);
  EXPECT_EQ(floating->BoundsRect(), (TRect{600, 200, 720, 270}));
  ASSERT_FALSE(sizing.empty());
  EXPECT_EQ(sizing.back(), (TRect{600, 200, 720, 270}));
  EXPECT_EQ(floating->Count(WM_USER), 1);
  EXPECT_EQ(GetCapture(), 0);
  floating->SetWindowProc(nullptr);
}

TEST_F(Controls, KeysGoToTheFocusedControlAndTabFollowsTheTabOrder) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 300);
  std::vector<TRecorder*> fields;
  std::string typed;
  for (int i = 0; i < 3; ++i) {
    auto* field = new TRecorder(form);
    field->SetParent(form);
    field->SetBounds(10, 10 + 30 * i, 100, 20);
    field->SetTabStop(true);
    field->OnKeyPress = [&typed, i](TObject*, char32_t& key) {
      typed += std::to_string(i) + static_cast<char>(key);
      if (key == 'x') key = 0;
    };
    fields.push_back(field);
  }
  fields[2]->SetTabOrder(0);  // the tab order: 2, 0, 1
  form->Show();
  EXPECT_TRUE(fields[2]->Focused());  // the first in tab order
  Driver.TypeText("ab");
  Driver.PressKey(VK_TAB);
  Driver.TypeText("c");
  Driver.PressKey(VK_TAB, {ssShift});
  Driver.TypeText("d");
  EXPECT_EQ(typed, "2a2b0c2d");
  EXPECT_EQ(form->ActiveControl(), fields[2]);
  EXPECT_EQ(Screen->ActiveControl(), fields[2]);

  // With KeyPreview the form sees key presses first and can take them from the control (the
  // character message of the key comes separately, as the loop made it before dispatching).
  std::string previewed;
  std::string controlKeys;
  fields[2]->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    controlKeys += static_cast<char>(key);
  };
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    previewed += static_cast<char>(key);
    if (key == 'Q') key = 0;
  };
  Driver.TypeText("qr");
  EXPECT_EQ(previewed, "QR");
  EXPECT_EQ(controlKeys, "R");
  EXPECT_EQ(typed, "2a2b0c2d2q2r");
}

TEST_F(Controls, EnterAndExitFollowTheFocusAlongTheParentChain) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 300);
  std::vector<std::string> events;
  auto make = [&](TWinControl* parent, const std::string& name, int top) {
    auto* c = new TRecorder(form);
    c->SetParent(parent);
    c->SetBounds(10, top, 150, 80);
    c->SetTabStop(true);
    c->OnEnter = [&events, name](TObject*) { events.push_back("enter " + name); };
    c->OnExit = [&events, name](TObject*) { events.push_back("exit " + name); };
    return c;
  };
  TRecorder* panelA = make(form, "A", 10);
  TRecorder* inA = make(panelA, "a1", 10);
  TRecorder* panelB = make(form, "B", 100);
  TRecorder* inB = make(panelB, "b1", 10);
  panelA->SetTabStop(false);
  panelB->SetTabStop(false);
  form->Show();
  inA->SetFocus();
  events.clear();
  inB->SetFocus();
  EXPECT_EQ(events, (std::vector<std::string>{"exit a1", "exit A", "enter B", "enter b1"}));
}

TEST_F(Controls, TheApplicationsHintFollowsTheMouseAndTheTooltipWaitsForThePause) {
  TRecorderForm window;
  window.Recorder->SetHint("Graph list|Shows the graphs of the document");
  window.Recorder->SetShowHint(true);
  std::vector<std::string> hints;
  Application->OnHint = [&](TObject*) { hints.push_back(Application->Hint()); };
  Driver.MouseMove(window.Recorder, 5, 5);
  Driver.MouseMove(window.Form, 300, 200);
  EXPECT_EQ(hints, (std::vector<std::string>{"Shows the graphs of the document", ""}));
  // The tooltip shows the short hint after the pause, and not before.
  Driver.MouseMove(window.Recorder, 5, 5);
  Driver.AdvanceTime(Application->HintPause() - 10);
  ASSERT_TRUE(Application->HintWindow() == nullptr || !IsWindowVisible(Application->HintWindow()->Handle()));
  Driver.AdvanceTime(20);
  ASSERT_NE(Application->HintWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Application->HintWindow()->Handle()));
  EXPECT_EQ(Application->HintWindow()->Caption(), "Graph list");
  // A press hides it; the hint window never took the activation.
  EXPECT_EQ(GetActiveWindow(), window.Form->Handle());
  Driver.Click(window.Recorder, 5, 5);
  EXPECT_FALSE(IsWindowVisible(Application->HintWindow()->Handle()));
}

}  // namespace
