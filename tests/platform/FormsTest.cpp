// Forms: the loading phase, modal loops, activation, closing, placement, MDI frames and children,
// actions at idle time and the dialog keys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/ActnList.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "platform/WindowImpl.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::MakeForm;
using curvella::test::TRecorder;

// Records what happens to a form.
struct TFormLog {
  int Activates = 0;
  int Deactivates = 0;
  int Shows = 0;
  int Hides = 0;

  void Attach(TCustomForm* form) {
    form->OnActivate = [this](TObject*) { ++Activates; };
    form->OnDeactivate = [this](TObject*) { ++Deactivates; };
    form->OnShow = [this](TObject*) { ++Shows; };
    form->OnHide = [this](TObject*) { ++Hides; };
  }
};

class Forms : public ::testing::Test {
 protected:
  TTestDriver Driver;
};

TEST_F(Forms, TheConstructorIsTheLoadingPhaseThenLoadedThenOnCreate) {
  static std::vector<std::string> log;
  log.clear();
  struct TPart : public TComponent {
    using TComponent::TComponent;
    void Loaded() override {
      TComponent::Loaded();
      log.push_back("loaded " + Name());
    }
  };
  struct TLoadingForm : public TForm {
    explicit TLoadingForm(TComponent* owner) : TForm(owner) {
      auto* part = new TPart(this);
      part->SetName("Part");
      log.push_back(std::string("part loading ") + ((part->ComponentState() & csLoading) ? "yes" : "no"));
      OnCreate = [this](TObject*) {
        log.push_back(std::string("create, loading ") + ((ComponentState() & csLoading) ? "yes" : "no"));
      };
    }
    void Loaded() override {
      TForm::Loaded();
      log.push_back("loaded form");
    }
  };
  auto* form = CreateForm<TLoadingForm>(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"part loading yes", "loaded form", "loaded Part",
                                           "create, loading no"}));
  form->Free();
}

TEST_F(Forms, AModalLoopSurvivesItsFormBeingHiddenAndShownAndActivatesOncePerShowing) {
  TForm* main = MakeForm("Main");
  main->Show();
  TFormLog mainLog;
  mainLog.Attach(main);
  TForm* tool = MakeForm("Tool");
  TFormLog toolLog;
  toolLog.Attach(tool);
  TForm* add = MakeForm("Add Graph");
  Driver.AnswerNextModal([&](TCustomForm* form) {
    EXPECT_EQ(form, tool);
    EXPECT_EQ(GetActiveWindow(), tool->Handle());
    EXPECT_FALSE(IsWindowEnabled(main->Handle()));
    // The tool hides its dialog, runs another modal dialog, and shows itself again.
    tool->Hide();
    Driver.AnswerNextModal([](TCustomForm* f) { f->SetModalResult(mrOk); });
    EXPECT_EQ(add->ShowModal(), mrOk);
    tool->Show();
    // A modal dialog over the visible tool returns the activation without a new OnActivate.
    Driver.AnswerNextModal([](TCustomForm* f) { f->SetModalResult(mrCancel); });
    EXPECT_EQ(add->ShowModal(), mrCancel);
    // The answer comes later, through the loop.
    PostMessage(tool->Handle(), WM_CLOSE);
  });
  EXPECT_EQ(tool->ShowModal(), mrCancel);  // closed: Close on a modal form gives mrCancel
  EXPECT_EQ(toolLog.Shows, 2);
  EXPECT_EQ(toolLog.Activates, 2);  // once per showing
  EXPECT_EQ(toolLog.Deactivates, 0);
  EXPECT_FALSE(tool->Visible());
  // The main form got the activation back, enabled, without a new OnActivate.
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_EQ(mainLog.Activates, 0);
  EXPECT_EQ(mainLog.Deactivates, 0);
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
}

TEST_F(Forms, TheActiveControlMayBeSetWhileTheFormLoadsAndHasTheFocusWhenShown) {
  struct TDialog : public TForm {
    explicit TDialog(TComponent* owner) : TForm(owner) {
      First = new TRecorder(this);
      First->SetParent(this);
      First->SetTabStop(true);
      Second = new TRecorder(this);
      Second->SetParent(this);
      Second->SetTabStop(true);
      SetActiveControl(Second);
    }
    TRecorder* First;
    TRecorder* Second;
  };
  auto* dialog = CreateForm<TDialog>(nullptr);
  EXPECT_EQ(dialog->ActiveControl(), dialog->Second);
  dialog->Show();
  EXPECT_TRUE(dialog->Second->Focused());
  EXPECT_FALSE(dialog->First->Focused());
  // Once loaded, a control of a hidden form cannot be made the active one.
  dialog->Hide();
  EXPECT_THROW(dialog->SetActiveControl(dialog->First), EInvalidOperation);
  dialog->Free();
}

TEST_F(Forms, ModalResultsAreCheckedByCloseQueryAndAVisibleFormCannotBeModal) {
  TForm* dialog = MakeForm("Dialog");
  bool allow = false;
  int queries = 0;
  dialog->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++queries;
    canClose = allow;
  };
  Driver.AnswerNextModal([&](TCustomForm* form) {
    form->SetModalResult(mrOk);  // refused by OnCloseQuery: the loop goes on
    SetTimer(0, 0, 100, [&, form](HWND, UINT, UINT_PTR id, std::uint32_t) {
      KillTimer(0, id);
      allow = true;
      form->SetModalResult(mrYes);
    });
  });
  EXPECT_EQ(dialog->ShowModal(), mrYes);
  EXPECT_EQ(queries, 2);
  dialog->Show();
  EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

TEST_F(Forms, OnActivateRunsWhenAFormBecomesActiveButNotWhenTheApplicationComesBack) {
  TForm* a = MakeForm("A");
  TForm* b = MakeForm("B", TRect{450, 100, 700, 300});
  TFormLog logA, logB;
  logA.Attach(a);
  logB.Attach(b);
  int formChanges = 0;
  Screen->OnActiveFormChange = [&](TObject*) { ++formChanges; };
  int appActivations = 0, appDeactivations = 0;
  Application->OnActivate = [&](TObject*) { ++appActivations; };
  Application->OnDeactivate = [&](TObject*) { ++appDeactivations; };
  a->Show();
  b->Show();
  EXPECT_EQ(Screen->ActiveForm(), b);
  SetActiveWindow(a->Handle());
  EXPECT_EQ(Screen->ActiveForm(), a);
  EXPECT_EQ(logA.Activates, 2);
  EXPECT_EQ(logA.Deactivates, 1);
  EXPECT_EQ(logB.Activates, 1);
  EXPECT_EQ(logB.Deactivates, 1);
  EXPECT_EQ(formChanges, 3);
  // Switching to another program and back: the application's events, not the form's.
  Driver.SetApplicationActive(false);
  EXPECT_EQ(GetActiveWindow(), 0);
  Driver.SetApplicationActive(true);
  EXPECT_EQ(GetActiveWindow(), a->Handle());
  EXPECT_EQ(appDeactivations, 1);
  EXPECT_EQ(appActivations, 1);
  EXPECT_EQ(logA.Activates, 2);
  EXPECT_EQ(logA.Deactivates, 1);
  // Screen's forms: the most recently activated first.
  EXPECT_EQ(Screen->Forms(0), a);
  EXPECT_EQ(Screen->Forms(1), b);
}

TEST_F(Forms, CloseDoesWhatOnCloseDecides) {
  struct Case {
    TCloseAction action;
    bool exists;
    bool visible;
    TWindowState state;
  };
  const Case cases[] = {
      {caHide, true, false, wsNormal},
      {caNone, true, true, wsNormal},
      {caMinimize, true, true, wsMinimized},
      {caFree, false, false, wsNormal},
  };
  TForm* main = MakeForm("Main");
  Application->SetMainForm(main);
  main->Show();
  for (const Case& c : cases) {
    TForm* form = MakeForm("Other");
    form->Show();
    TGuardedPtr<TForm> guard(form);
    form->OnClose = [&c](TObject*, TCloseAction& action) { action = c.action; };
    form->Close();
    EXPECT_TRUE(guard) << c.action;  // even caFree waits until the handler running now has returned
    Driver.ProcessMessages();
    ASSERT_EQ(static_cast<bool>(guard), c.exists) << c.action;
    if (!guard) continue;
    EXPECT_EQ(form->Visible(), c.visible) << c.action;
    EXPECT_EQ(form->WindowState(), c.state) << c.action;
    form->Free();
  }
  // A refused close query keeps the form; closing the main form ends the application.
  main->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  main->Close();
  Driver.ProcessMessages();
  EXPECT_FALSE(Application->Terminated());
  main->OnCloseQuery = nullptr;
  main->Close();
  Driver.ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

// A modal form gives way when the application ends while it runs; one shown once the application's
// loop has ended (a message of the program's end) waits for its answer.
TEST_F(Forms, AModalFormShownAfterTheApplicationEndedWaitsForItsAnswer) {
  TForm* main = MakeForm("Main");
  Application->SetMainForm(main);
  main->Show();
  TForm* dialog = MakeForm("Dialog");
  auto* ok = new TButton(dialog);
  ok->SetParent(dialog);
  ok->SetBounds(10, 10, 75, 25);
  ok->SetModalResult(mrOk);
  // The application ends while the form runs.
  Driver.AnswerNextModal([&](TCustomForm*) { main->Close(); });
  EXPECT_EQ(dialog->ShowModal(), mrNone);
  ASSERT_TRUE(Application->Terminated());
  // The form shown after the end: the click that comes later through the loop answers it.
  Driver.AnswerNextModal([&](TCustomForm*) { Driver.PostClick(ok, 5, 5); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
}

TEST_F(Forms, FormsArePlacedWhenFirstShown) {
  TForm* main = MakeForm("Main", TRect{10, 20, 210, 170});
  Application->SetMainForm(main);
  struct Case {
    TPosition position;
    TPoint expected;
  };
  // The screen is 1024 x 768; the forms are 300 x 100.
  const Case cases[] = {
      {poDesigned, TPoint{50, 60}},
      {poScreenCenter, TPoint{(1024 - 300) / 2, (768 - 100) / 2}},
      {poMainFormCenter, TPoint{10 + (200 - 300) / 2, 20 + (150 - 100) / 2}},
  };
  for (const Case& c : cases) {
    TForm* form = MakeForm("Placed", TRect{50, 60, 350, 160});
    form->SetPosition(c.position);
    form->Show();
    EXPECT_EQ(TPoint(form->Left(), form->Top()), c.expected) << c.position;
    TRect window;
    GetWindowRect(form->Handle(), window);
    EXPECT_EQ(window, (TRect{c.expected.X, c.expected.Y, c.expected.X + 300, c.expected.Y + 100}));
    form->Free();
  }
}

TEST_F(Forms, TheClientAreaOfAFormIsInsideItsFrame) {
  // A sizeable form's frame: borders of SM_CXFRAME and a caption of SM_CYCAPTION above them.
  TForm* form = MakeForm("Frame", TRect{100, 100, 529, 315});
  const int border = GetSystemMetrics(SM_CXFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(form->ClientWidth(), 429 - 2 * border);
  EXPECT_EQ(form->ClientHeight(), 215 - 2 * border - caption);
  form->Show();
  EXPECT_EQ(form->ClientWidth(), 429 - 2 * border);
  EXPECT_EQ(form->ClientOrigin(), (TPoint{100 + border, 100 + border + caption}));
  form->SetClientSize(300, 200);
  EXPECT_EQ(form->Width(), 300 + 2 * border);
  EXPECT_EQ(form->Height(), 200 + 2 * border + caption);
}

// What the window manager is asked to put on a form's frame: the title-bar buttons and whether the
// frame can be sized. Dialog and tool frames have only a close button; a frame without a sizing
// border keeps its size and so offers no maximise button.
TEST_F(Forms, TheFrameOffersTheButtonsAndSizingOfItsBorderStyle) {
  struct Case {
    TFormBorderStyle style;
    TBorderIcons icons;
    bool minimize, maximize, close, fixedSize;
  };
  constexpr TBorderIcons all = biSystemMenu | biMinimize | biMaximize;
  const Case cases[] = {
      {bsSizeable, all, true, true, true, false},
      {bsSizeable, biSystemMenu | biMinimize, true, false, true, false},
      {bsSizeable, biMinimize | biMaximize, false, false, false, false},
      {bsSingle, all, true, false, true, true},
      {bsDialog, all, false, false, true, true},
      {bsToolWindow, all, false, false, true, true},
      {bsSizeToolWin, all, false, false, true, false},
  };
  for (const Case& c : cases) {
    TForm* form = MakeForm("Frame");
    form->SetBorderStyle(c.style);
    form->SetBorderIcons(c.icons);
    form->Show();
    const QWidget* window = winlayer::Record(form->Handle())->Host;
    ASSERT_TRUE(window->isWindow());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize)
        << int(c.style) << " " << int(c.icons);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximize)
        << int(c.style) << " " << int(c.icons);
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close) << int(c.style) << " " << int(c.icons);
    // Only the buttons asked for: the window manager is not left to add its defaults.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << int(c.style);
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint)) << int(c.style);
    EXPECT_EQ(window->minimumSize() == window->maximumSize(), c.fixedSize)
        << int(c.style) << " " << int(c.icons);
    form->Free();
  }
}

// The message dialog has a dialog frame: a close button only, a fixed size, and it stays with its
// owner (the window manager keeps it above the main form and minimises them together).
TEST_F(Forms, TheMessageDialogHasADialogFrameOwnedByTheMainForm) {
  TForm* main = MakeForm("Main");
  Application->SetMainForm(main);
  main->Show();
  TForm* dialog = CreateMessageDialog("Message", mtInformation, TMsgDlgButtons{mbOK});
  dialog->Show();
  const QWidget* window = winlayer::Record(dialog->Handle())->Host;
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_EQ(window->parentWidget(), winlayer::Record(main->Handle())->Host);
  dialog->Free();
}

// ---------------------------------------------------------------------------------------------

// A frameless window that never takes the activation (a floating bar), owned by a form, counting
// the presses it gets.
class TFloatingWindow : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  TForm* Owner = nullptr;
  int Clicks = 0;

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    params.WndParent = Owner->Handle();
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) ++Clicks;
    TCustomControl::WndProc(message);
  }
};

class Mdi : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPopupMenus();  // the documents' window menus show, as after a program's start
    Frame = MakeForm("Curvella", TRect{0, 0, 800, 600});
    Frame->SetFormStyle(fsMDIForm);
    Application->SetMainForm(Frame);
    Frame->Show();
  }

  TForm* Child(const std::string& caption) {
    auto* child = CreateForm<TForm>(nullptr);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBounds(0, 0, 429, 215);
    child->Show();
    return child;
  }

  // A panel at the frame's left, beside the documents.
  TPanel* SidePanel() {
    auto* panel = new TPanel(Frame);
    panel->SetAlign(alLeft);
    panel->SetWidth(160);
    panel->SetParent(Frame);
    return panel;
  }
  // An edit field, which takes the focus, in the control.
  TEdit* Field(TWinControl* parent) {
    auto* field = new TEdit(parent);
    field->SetParent(parent);
    field->SetBounds(10, 10, 120, 21);
    return field;
  }
  // A side panel whose field has the focus floats (its window goes into a form of its own, as a dock drag
  // floats it) and the person clicks into the field there: the floating form is the active window.
  TForm* FloatPanelInUse() {
    TPanel* panel = SidePanel();
    TEdit* field = Field(panel);
    Driver.ProcessMessages();
    Driver.Click(field, 20, 10);
    Driver.ProcessMessages();
    EXPECT_TRUE(field->Focused());
    TForm* floating = MakeForm("Panel", TRect{500, 100, 700, 300});
    floating->Show();
    panel->SetParent(floating);
    Driver.Click(field, 20, 10);
    Driver.ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), floating->Handle());
    return floating;
  }

  std::vector<std::string> Order() {
    std::vector<std::string> captions;
    for (int i = 0; i < Frame->MDIChildCount(); ++i) captions.push_back(Frame->MDIChildren(i)->Caption());
    return captions;
  }

  // A field of the frame's and what is done while it, or another, has the focus.
  struct TFieldCase {
    const char* Name;
    TEdit* Field;
    std::function<void()> Act;
  };

  TTestDriver Driver;
  TForm* Frame = nullptr;
};

TEST_F(Mdi, ChildrenAreListedInActivationOrderAndToldOfTheirActivation) {
  std::vector<std::string> log;
  auto watch = [&log](TForm* child) {
    child->SetWindowProc([&log, child](TMessage& m) {
      if (m.Msg == WM_MDIACTIVATE) {
        const std::string role = static_cast<HWND>(m.LParam) == child->Handle() ? "on" : "off";
        log.push_back(child->Caption() + " " + role);
      }
      child->WndProc(m);
    });
  };
  TForm* one = Child("Untitled1.cvg");
  watch(one);
  TForm* two = Child("Untitled2.cvg");
  watch(two);
  TForm* three = Child("Untitled3.cvg");
  watch(three);
  EXPECT_EQ(Order(), (std::vector<std::string>{"Untitled3.cvg", "Untitled2.cvg", "Untitled1.cvg"}));
  EXPECT_EQ(Frame->ActiveMDIChild(), three);
  EXPECT_EQ(Screen->ActiveForm(), three);
  EXPECT_EQ(GetClassName(Frame->ClientHandle()), "MDICLIENT");
  EXPECT_EQ(GetParent(one->Handle()), Frame->ClientHandle());
  EXPECT_EQ(SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE), three->Handle());
  log.clear();
  one->BringToFront();
  EXPECT_EQ(log, (std::vector<std::string>{"Untitled3.cvg off", "Untitled1.cvg on"}));
  EXPECT_EQ(Order(), (std::vector<std::string>{"Untitled1.cvg", "Untitled3.cvg", "Untitled2.cvg"}));
  // Next sends the active child to the back and activates the next; Previous takes the last.
  Frame->Next();
  EXPECT_EQ(Frame->ActiveMDIChild(), three);
  Frame->Next();
  EXPECT_EQ(Frame->ActiveMDIChild(), two);
  Frame->Previous();  // the one sent to the back last
  EXPECT_EQ(Frame->ActiveMDIChild(), three);
  // A child freed makes the one activated before it active.
  one->BringToFront();
  log.clear();
  one->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  one->Close();
  Driver.ProcessMessages();
  EXPECT_EQ(Frame->MDIChildCount(), 2);
  EXPECT_EQ(Frame->ActiveMDIChild(), three);
  EXPECT_EQ(log, (std::vector<std::string>{"Untitled1.cvg off", "Untitled3.cvg on"}));
  two->SetWindowProc(nullptr);
  three->SetWindowProc(nullptr);
}

TEST_F(Mdi, AMaximizedChildsCaptionJoinsTheFrames) {
  TForm* child = Child("Untitled1.cvg");
  EXPECT_EQ(GetWindowText(Frame->Handle()), "Curvella");
  child->SetWindowState(wsMaximized);
  EXPECT_EQ(GetWindowText(Frame->Handle()), "Curvella - [Untitled1.cvg]");
  EXPECT_EQ(Frame->Caption(), "Curvella");
  EXPECT_TRUE(IsZoomed(child->Handle()));
  // It fills the client window, which fills the frame's client area.
  TRect client;
  GetClientRect(Frame->ClientHandle(), client);
  EXPECT_EQ(client, (TRect{0, 0, Frame->ClientWidth(), Frame->ClientHeight()}));
  EXPECT_EQ(child->BoundsRect(), client);
  // Another child activated while one is maximised takes the maximised state over.
  TForm* second = Child("Untitled2.cvg");
  EXPECT_TRUE(IsZoomed(second->Handle()));
  EXPECT_FALSE(IsZoomed(child->Handle()));
  EXPECT_EQ(GetWindowText(Frame->Handle()), "Curvella - [Untitled2.cvg]");
  second->SetWindowState(wsNormal);
  EXPECT_EQ(GetWindowText(Frame->Handle()), "Curvella");
}

// The frame sized while a child is maximised (the window manager maximising the program as it starts):
// the toolkit's MDI area sizes the child's frame first and lays its client out after; the child's
// client, its picture and what it was told of its size follow the frame, in a shrink as in a growth.
TEST_F(Mdi, AMaximizedChildFollowsTheFramesSize) {
  TForm* child = Child("Untitled1.cvg");
  child->SetWindowState(wsMaximized);
  int toldWidth = 0, toldHeight = 0;
  child->OnResize = [&](TObject*) {
    toldWidth = child->ClientWidth();
    toldHeight = child->ClientHeight();
  };
  const TRect sizes[] = {{0, 0, 1280, 800}, {0, 0, 620, 400}, {0, 0, 1272, 773}};
  for (const TRect& size : sizes) {
    Frame->SetBoundsRect(size);
    Driver.ProcessMessages();
    TRect area;
    GetClientRect(Frame->ClientHandle(), area);
    ASSERT_EQ(area, (TRect{0, 0, Frame->ClientWidth(), Frame->ClientHeight()})) << size.Width();
    TRect client;
    GetClientRect(child->Handle(), client);
    EXPECT_EQ(client, area) << size.Width();
    EXPECT_EQ(child->BoundsRect(), area) << size.Width();
    EXPECT_EQ(toldWidth, area.Width()) << size.Width();
    EXPECT_EQ(toldHeight, area.Height()) << size.Width();
    winlayer::TWindowRecord* r = winlayer::Record(child->Handle());
    ASSERT_TRUE(r && r->Host);
    EXPECT_EQ(r->Host->width(), area.Width()) << size.Width();
    EXPECT_EQ(r->Host->height(), area.Height()) << size.Width();
    const QImage& image = winlayer::Picture(r).Image();
    EXPECT_EQ(image.width(), area.Width()) << size.Width();
    EXPECT_EQ(image.height(), area.Height()) << size.Width();
  }
}

TEST_F(Mdi, CascadeAndTileArrangeTheChildren) {
  TForm* a = Child("A");
  TForm* b = Child("B");
  TForm* c = Child("C");
  TRect client;
  GetClientRect(Frame->ClientHandle(), client);
  const int w = client.Width(), h = client.Height();
  Frame->SetTileMode(tbVertical);
  Frame->Tile();
  // Side by side, the active child first.
  EXPECT_EQ(c->BoundsRect(), (TRect{0, 0, w / 3, h}));
  EXPECT_EQ(b->BoundsRect(), (TRect{w / 3, 0, 2 * w / 3, h}));
  EXPECT_EQ(a->BoundsRect(), (TRect{2 * w / 3, 0, w, h}));
  Frame->SetTileMode(tbHorizontal);
  Frame->Tile();
  EXPECT_EQ(c->BoundsRect(), (TRect{0, 0, w, h / 3}));
  EXPECT_EQ(a->BoundsRect(), (TRect{0, 2 * h / 3, w, h}));
  Frame->Cascade();
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The oldest first, each one step further; the active child stays on top.
  EXPECT_EQ(a->BoundsRect(), (TRect{0, 0, w * 3 / 4, h * 3 / 4}));
  EXPECT_EQ(b->BoundsRect(), (TRect{step, step, step + w * 3 / 4, step + h * 3 / 4}));
  EXPECT_EQ(c->Left(), 2 * step);
  EXPECT_EQ(Frame->ActiveMDIChild(), c);
}

// A panel beside the documents that has the focus is hidden, moved into another parent or made again,
// as docking does with the panels it moves, or its focused field is disabled: the document that was active
// stays active. (The toolkit would hand its focus to the next widget of its focus chain, which can lie in
// another document, and its MDI area would activate that one.)
TEST_F(Mdi, APanelThatLosesTheFocusLeavesTheActiveDocumentAlone) {
  struct TCase {
    const char* Name;
    std::function<void(TPanel& panel, TEdit& field, TPanel& other)> Change;
    bool FocusToActive;  // the focus goes to the active document
  };
  const TCase cases[] = {
      {"hidden", [](TPanel& panel, TEdit&, TPanel&) { panel.Hide(); }, true},
      {"its field hidden", [](TPanel&, TEdit& field, TPanel&) { field.Hide(); }, true},
      {"its field disabled", [](TPanel&, TEdit& field, TPanel&) { field.SetEnabled(false); }, false},
      {"moved", [](TPanel& panel, TEdit&, TPanel& other) { panel.SetParent(&other); }, false},
      {"made again", [](TPanel& panel, TEdit&, TPanel&) { panel.RecreateWnd(); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each document holds an edit that takes the focus, so the toolkit's chain passes through both.
    auto document = [this](const std::string& caption) {
      TForm* child = Child(caption);
      auto* edit = new TEdit(child);
      edit->SetParent(child);
      edit->SetBounds(10, 10, 120, 21);
      return child;
    };
    TForm* older = document("Older.cvg");
    TForm* active = document("Active.cvg");
    auto* dock = new TPanel(Frame);
    dock->SetAlign(alLeft);
    dock->SetWidth(160);
    dock->SetParent(Frame);
    auto* other = new TPanel(Frame);
    other->SetAlign(alRight);
    other->SetWidth(160);
    other->SetParent(Frame);
    auto* panel = new TPanel(dock);
    panel->SetBounds(0, 0, 160, 200);
    panel->SetParent(dock);
    auto* field = new TEdit(panel);
    field->SetParent(panel);
    field->SetBounds(10, 10, 120, 21);
    Driver.ProcessMessages();
    ASSERT_EQ(Frame->ActiveMDIChild(), active);
    Driver.Click(field, 20, 10);
    Driver.ProcessMessages();
    ASSERT_TRUE(field->Focused());
    ASSERT_EQ(Frame->ActiveMDIChild(), active);

    c.Change(*panel, *field, *other);
    Driver.ProcessMessages();
    EXPECT_EQ(Frame->ActiveMDIChild(), active);
    EXPECT_EQ(SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE), active->Handle());
    EXPECT_NE(GetFocus(), older->Handle());
    EXPECT_FALSE(IsChild(older->Handle(), GetFocus()));
    if (c.FocusToActive)
      EXPECT_TRUE(GetFocus() == active->Handle() || IsChild(active->Handle(), GetFocus()))
          << GetClassName(GetFocus());

    dock->Free();
    other->Free();
    older->Free();
    active->Free();
    Driver.ProcessMessages();
  }
}

// A panel of the frame whose field has the focus floats (its window goes into a form of its own, as a
// dock drag floats it) and the person works in it; then they click back into the frame, or on its title
// bar. The window manager activates the frame before the program sees any press, and the toolkit, whose
// focus left the frame with the panel, puts its focus on the first widget of its chain there, in the
// document opened first. The document that was active stays active.
TEST_F(Mdi, ActivatingTheFrameFromAFloatingPanelLeavesTheActiveDocumentAlone) {
  struct TCase {
    const char* Name;
    int Documents;
    bool ClickIntoDocument;  // else on the title bar: no press reaches the program
  };
  const TCase cases[] = {
      {"a click into the active document", 2, true},
      {"a click on the title bar", 2, false},
      {"three documents, a click into the active one", 3, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TForm*> documents;
    for (int i = 0; i < c.Documents; ++i) documents.push_back(Child("Untitled" + std::to_string(i + 1)));
    TForm* active = documents.back();
    TForm* floating = FloatPanelInUse();
    ASSERT_EQ(Frame->ActiveMDIChild(), active);

    Driver.ActivateByWindowManager(Frame);
    if (c.ClickIntoDocument) {
      Driver.Click(active, 50, 50);
    } else {
      // Offscreen the layer does not follow the toolkit's activation by itself.
      SetActiveWindow(Frame->Handle());
    }
    Driver.ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), Frame->Handle());
    EXPECT_EQ(Frame->ActiveMDIChild(), active);
    EXPECT_EQ(SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE), active->Handle());
    EXPECT_TRUE(GetFocus() == active->Handle() || IsChild(active->Handle(), GetFocus()));

    floating->Free();
    for (TForm* document : documents) document->Free();
    Driver.ProcessMessages();
  }
}

// The same, but the click goes into the other document, the one the toolkit gives its focus to as it
// activates the frame (the one opened first): the window manager activates the frame with that click, and
// the toolkit's click finds its focus there and moves none. The person chose that document: it becomes the
// active one.
TEST_F(Mdi, AClickIntoAnotherDocumentAfterAFloatingPanelActivatesIt) {
  TForm* first = Child("Untitled1");
  TForm* active = Child("Untitled2");
  Frame->Tile();
  FloatPanelInUse();
  ASSERT_EQ(Frame->ActiveMDIChild(), active);

  Driver.ClickToActivate(first, 50, 50);
  Driver.ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), Frame->Handle());
  EXPECT_EQ(Frame->ActiveMDIChild(), first);
  EXPECT_EQ(SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE), first->Handle());
  EXPECT_TRUE(GetFocus() == first->Handle() || IsChild(first->Handle(), GetFocus()));
}

TEST_F(Mdi, TheFocusComesBackWhereItWasWhenADialogClosesOrTheProgramIsActivatedAgain) {
  // A frame with a document that holds a field and a docked panel that holds another; a modal dialog
  // with two fields and a Cancel button. Insert in a field opens a second dialog, closed by Esc.
  auto field = [](TWinControl* parent, int top) {
    auto* edit = new TEdit(parent);
    edit->SetParent(parent);
    edit->SetBounds(10, top, 120, 21);
    return edit;
  };
  auto dialogWithCancel = [&field](const std::string& caption) {
    TForm* dialog = MakeForm(caption);
    field(dialog, 10);
    field(dialog, 40);
    auto* cancel = new TButton(dialog);
    cancel->SetParent(dialog);
    cancel->SetBounds(10, 70, 75, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    return dialog;
  };
  TForm* document = Child("Untitled1.cvg");
  TEdit* documentField = field(document, 10);
  auto* dock = new TPanel(Frame);
  dock->SetAlign(alLeft);
  dock->SetWidth(160);
  dock->SetParent(Frame);
  TEdit* panelField = field(dock, 10);
  TForm* underneath = dialogWithCancel("Underneath");
  auto* underneathField = static_cast<TEdit*>(underneath->Controls(1));
  TForm* second = dialogWithCancel("Second");
  auto opensSecond = [&](TEdit* edit) {
    edit->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
      if (key != VK_INSERT) return;
      key = 0;
      Driver.AnswerNextModal([&](TCustomForm*) { Driver.PressKey(VK_ESCAPE); });
      second->ShowModal();
    };
  };
  for (TEdit* edit : {documentField, panelField, underneathField}) opensSecond(edit);
  Driver.ProcessMessages();

  const TFieldCase cases[] = {
      {"a field of a docked panel, a dialog", panelField, [&] { Driver.PressKey(VK_INSERT); }},
      {"a field of the document, a dialog", documentField, [&] { Driver.PressKey(VK_INSERT); }},
      {"a field of a docked panel, another program",
       panelField,
       [&] {
         Driver.SetApplicationActive(false);
         Driver.SetApplicationActive(true);
       }},
  };
  for (const TFieldCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Field->SetText("");
    Driver.Click(c.Field, 20, 10);
    Driver.TypeText("5+");
    ASSERT_TRUE(c.Field->Focused());
    c.Act();
    Driver.ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), Frame->Handle());
    EXPECT_EQ(Frame->ActiveMDIChild(), document);
    Driver.TypeText("5");
    EXPECT_EQ(c.Field->Text(), "5+5");
  }

  // A field of a dialog underneath the one that closed.
  SCOPED_TRACE("a field of a dialog underneath");
  Driver.AnswerNextModal([&](TCustomForm* form) {
    Driver.Click(underneathField, 20, 10);
    Driver.TypeText("5+");
    Driver.PressKey(VK_INSERT);
    Driver.ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    Driver.TypeText("5");
    EXPECT_EQ(underneathField->Text(), "5+5");
    Driver.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(underneath->ShowModal(), mrCancel);
  underneath->Free();
  second->Free();
}

// While a modal dialog is up the program chooses the frame's focus (a field of a panel or of the
// document): the dialog keeps the activation, and when it closes the field chosen has the focus, its text
// selected, in place of the one that had it before.
TEST_F(Mdi, AFocusChosenWhileADialogIsUpTakesItWhenTheDialogCloses) {
  TForm* document = Child("Untitled1.cvg");
  TEdit* documentField = Field(document);
  TPanel* panel = SidePanel();
  TEdit* before = Field(panel);
  TEdit* chosen = Field(panel);
  chosen->SetTop(40);
  TForm* dialog = MakeForm("Dialog");
  Driver.ProcessMessages();
  const TFieldCase cases[] = {
      {"SetFocus, a field of a panel", chosen, [&] { chosen->SetFocus(); }},
      {"ActiveControl, a field of a panel", chosen, [&] { Frame->SetActiveControl(chosen); }},
      {"SetFocus, a field of the document", documentField, [&] { documentField->SetFocus(); }},
  };
  for (const TFieldCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Field->SetText("12");
    Driver.Click(before, 20, 10);
    Driver.ProcessMessages();
    ASSERT_TRUE(before->Focused());
    Driver.AnswerNextModal([&](TCustomForm* form) {
      c.Act();
      EXPECT_EQ(GetActiveWindow(), form->Handle());
      form->SetModalResult(mrCancel);
    });
    dialog->ShowModal();
    Driver.ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), Frame->Handle());
    EXPECT_TRUE(c.Field->Focused());
    Driver.TypeText("5");
    EXPECT_EQ(c.Field->Text(), "5");
  }
  dialog->Free();
}

TEST_F(Mdi, AWindowTheFrameOwnsStaysAboveItWhenTheFrameIsActivatedAgain) {
  // A floating bar: a frameless window owned by the frame, standing over the document area.
  auto* bar = new TFloatingWindow(Frame);
  bar->Owner = Frame;
  bar->SetBounds(300, 300, 120, 30);
  bar->HandleNeeded();
  SetWindowPos(bar->Handle(), 0, 300, 300, 120, 30, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
  TForm* dialog = MakeForm("Dialog");
  Driver.ProcessMessages();
  struct TCase {
    const char* Name;
    std::function<void()> Interrupt;
  };
  const TCase cases[] = {
      {"a modal dialog closed", [&] {
         Driver.AnswerNextModal([](TCustomForm* form) { form->SetModalResult(mrCancel); });
         dialog->ShowModal();
       }},
      {"another program activated", [&] {
         Driver.SetApplicationActive(false);
         Driver.SetApplicationActive(true);
       }},
      {"another form activated", [&] {
         dialog->Show();
         SetActiveWindow(Frame->Handle());
         dialog->Hide();
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Interrupt();
    Driver.ProcessMessages();
    ASSERT_EQ(GetActiveWindow(), Frame->Handle());
    const int before = bar->Clicks;
    Driver.MouseDownAt(Driver.ScreenPoint(bar, 20, 10), mbLeft);
    Driver.MouseUpAt(Driver.ScreenPoint(bar, 20, 10), mbLeft);
    EXPECT_EQ(bar->Clicks, before + 1);
  }
  dialog->Free();
}

// The keys of the multiple-document window, pressed as a person does (Ctrl released between presses),
// with the focus in a document or in a panel of the frame beside the documents: Ctrl+Tab and Ctrl+F6
// go to the next document in window order, with Shift to the previous one, and every document is
// reached in both directions. (The toolkit's own Ctrl+Tab only swapped the two most recent.)
TEST_F(Mdi, CtrlTabAndCtrlF6MoveThroughEveryChildInWindowOrder) {
  struct TCase {
    int Children;
    std::uint16_t Key;
    bool Shift;
    const char* Visited;  // the active child after each press; the children are A, B, C... (the last active)
  };
  const TCase cases[] = {
      {3, VK_TAB, false, "BACBA"}, {3, VK_F6, false, "BACBA"},  {3, VK_TAB, true, "ABCAB"},
      {3, VK_F6, true, "ABCAB"},   {4, VK_TAB, false, "CBADC"}, {4, VK_TAB, true, "ABCDA"},
      {4, VK_F6, false, "CBADC"},  {2, VK_TAB, false, "ABAB"},  {2, VK_F6, true, "ABAB"},
  };
  for (const bool inPanel : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(inPanel ? "focus in a panel, " : "focus in a document, ") +
                   std::to_string(c.Children) + (c.Shift ? " Shift+" : " ") +
                   (c.Key == VK_TAB ? "Tab" : "F6"));
      TPanel* panel = SidePanel();
      TEdit* field = Field(panel);
      std::vector<TForm*> children;
      for (int i = 0; i < c.Children; ++i) {
        children.push_back(Child(std::string(1, static_cast<char>('A' + i))));
        Field(children.back());
      }
      Driver.ProcessMessages();
      if (inPanel) Driver.Click(field, 20, 10);
      Driver.ProcessMessages();
      ASSERT_EQ(Frame->ActiveMDIChild(), children.back());
      std::string visited;
      TShiftState shift{ssCtrl};
      if (c.Shift) shift.Include(ssShift);
      for (std::size_t i = 0; i < std::string(c.Visited).size(); ++i) {
        Driver.PressKey(c.Key, shift);
        Driver.ProcessMessages();
        visited += Frame->ActiveMDIChild() ? Frame->ActiveMDIChild()->Caption() : "-";
      }
      EXPECT_EQ(visited, c.Visited);
      for (TForm* child : children) child->Free();
      panel->Free();
      Driver.ProcessMessages();
    }
  }
}

// Every child minimised in turn, the last activated last (as the frame's Minimize All does), stays
// minimised: the toolkit activating a child as it minimises it neither activates it for the layer nor
// hands it the maximised state.
TEST_F(Mdi, ChildrenMinimisedOneAfterTheOtherAllStayMinimised) {
  for (const bool maximized : {true, false}) {
    SCOPED_TRACE(maximized ? "the active child maximised" : "all normal");
    TForm* a = Child("A");
    TForm* b = Child("B");
    TForm* c = Child("C");
    if (maximized) c->SetWindowState(wsMaximized);
    Driver.ProcessMessages();
    for (int i = Frame->MDIChildCount() - 1; i >= 0; --i) Frame->MDIChildren(i)->SetWindowState(wsMinimized);
    Driver.ProcessMessages();
    for (TForm* child : {a, b, c}) EXPECT_TRUE(IsIconic(child->Handle())) << child->Caption();
    EXPECT_EQ(GetWindowText(Frame->Handle()), "Curvella");
    for (TForm* child : {a, b, c}) child->Free();
    Driver.ProcessMessages();
  }
}

// Ctrl+F4 closes the active document wherever the focus is in the frame; behind a modal dialog the
// keys of the documents do nothing.
TEST_F(Mdi, CtrlF4ClosesTheActiveChildUnlessADialogIsUp) {
  TEdit* field = Field(SidePanel());
  TGuardedPtr<TForm> a = Child("A");
  TGuardedPtr<TForm> b = Child("B");
  TGuardedPtr<TForm> c = Child("C");
  for (TForm* child : {a.Get(), b.Get(), c.Get()})
    child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  Driver.ProcessMessages();
  ASSERT_EQ(Frame->ActiveMDIChild(), c.Get());

  // A dialog is up: neither Ctrl+F4 nor Ctrl+Tab reach the documents.
  TForm* dialog = MakeForm("Dialog");
  Field(dialog);
  Driver.AnswerNextModal([&](TCustomForm* form) {
    Driver.PressKey(VK_F4, {ssCtrl});
    Driver.PressKey(VK_TAB, {ssCtrl});
    Driver.ProcessMessages();
    form->SetModalResult(mrOk);
  });
  dialog->ShowModal();
  Driver.ProcessMessages();
  EXPECT_TRUE(c);
  EXPECT_EQ(Frame->ActiveMDIChild(), c.Get());

  Driver.PressKey(VK_F4, {ssCtrl});
  Driver.ProcessMessages();
  EXPECT_FALSE(c);
  EXPECT_EQ(Frame->ActiveMDIChild(), b.Get());
  Driver.Click(field, 20, 10);
  Driver.ProcessMessages();
  ASSERT_TRUE(field->Focused());
  Driver.PressKey(VK_F4, {ssCtrl});
  Driver.ProcessMessages();
  EXPECT_FALSE(b);
  EXPECT_EQ(Frame->ActiveMDIChild(), a.Get());
  EXPECT_EQ(Frame->MDIChildCount(), 1);
}

// Alt+- opens the window menu of the active document (a normal window): its entries, in the program's
// language, run their commands on it.
TEST_F(Mdi, AltMinusOpensTheActiveChildsWindowMenu) {
  SetLayerTextTranslator([](const std::string& text) { return text == "Mi&nimize" ? "&Quick" : text; });
  struct TCase {
    const char* Name;
    std::vector<std::uint16_t> Keys;  // in the menu
    std::function<bool(TForm* child)> Done;
  };
  const TCase cases[] = {
      {"minimise (its translated letter)", {'Q'}, [](TForm* child) { return IsIconic(child->Handle()); }},
      {"maximise", {'X'}, [](TForm* child) { return IsZoomed(child->Handle()); }},
      {"close", {VK_UP, VK_RETURN}, [](TForm* child) { return child == nullptr; }},
      {"dismissed",
       {VK_ESCAPE},
       [](TForm* child) { return child && !IsIconic(child->Handle()) && !IsZoomed(child->Handle()); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGuardedPtr<TForm> other = Child("Other");
    TGuardedPtr<TForm> child = Child("Active");
    child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    Driver.ProcessMessages();
    ASSERT_EQ(Frame->ActiveMDIChild(), child.Get());
    // The menu runs its own loop: the keys wait in the queue for it.
    Driver.PostKey(VK_MENU, true, {ssAlt});
    Driver.PostKey(VK_OEM_MINUS, true, {ssAlt});
    Driver.PostKey(VK_OEM_MINUS, false, {ssAlt});
    Driver.PostKey(VK_MENU, false);
    for (std::uint16_t key : c.Keys) {
      Driver.PostKey(key);
      Driver.PostKey(key, false);
    }
    Driver.ProcessMessages();
    EXPECT_TRUE(c.Done(child.Get()));
    EXPECT_FALSE(IsIconic(other->Handle()));
    EXPECT_EQ(GetCapture(), HWND{0});
    if (child) child->Free();
    other->Free();
    Driver.ProcessMessages();
  }
  SetLayerTextTranslator(nullptr);
}

// Move and Size of a document's window menu (Alt+-) by keys: the arrows move the window, or in a sizing
// the edge the first arrow picks (one across it then makes a corner), 8 pixels a press, never below the
// least size; Return or a click keeps the result, Esc puts the window back. The pointer goes along, on the
// caption's middle in a move, on the edge or corner that moves in a sizing, and the window follows it.
TEST_F(Mdi, MoveAndSizeOfTheWindowMenuWorkByKeys) {
  enum TPointer { Caption, LeftEdge, RightEdge, TopEdge, BottomRightCorner, Anywhere };
  struct TCase {
    const char* Name;
    std::uint16_t Command;  // the letter of the window menu
    std::vector<std::uint16_t> Keys;
    TRect Change;  // of the window's left, top, right and bottom
    TPointer Pointer;
    TPoint ClickAt{0, 0};          // not 0: after the keys a click this far from the caption's middle
    bool ToTheLeastWidth = false;  // the left edge goes as far right as the least width lets it
  };
  // The left edge picked, then moved right far beyond the least width.
  std::vector<std::uint16_t> leftToTheLeast(200, VK_RIGHT);
  leftToTheLeast.front() = VK_LEFT;
  leftToTheLeast.back() = VK_RETURN;
  const TCase cases[] = {
      {"move right", 'M', {VK_RIGHT, VK_RIGHT, VK_RETURN}, {16, 0, 16, 0}, Caption},
      {"move up and left", 'M', {VK_UP, VK_LEFT, VK_LEFT, VK_RETURN}, {-16, -8, -16, -8}, Caption},
      {"move, Esc", 'M', {VK_DOWN, VK_RIGHT, VK_ESCAPE}, {0, 0, 0, 0}, Anywhere},
      {"move, a click", 'M', {VK_RIGHT}, {38, 20, 38, 20}, Anywhere, {38, 20}},
      {"size the right edge", 'S', {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN}, {0, 0, 16, 0}, RightEdge},
      {"size the left edge", 'S', {VK_LEFT, VK_LEFT, VK_RETURN}, {-8, 0, 0, 0}, LeftEdge},
      {"size the top edge", 'S', {VK_UP, VK_DOWN, VK_RETURN}, {0, 8, 0, 0}, TopEdge},
      {"size a corner",
       'S',
       {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_RETURN},
       {0, 0, 8, 8},
       BottomRightCorner},
      {"size, Esc", 'S', {VK_RIGHT, VK_RIGHT, VK_ESCAPE}, {0, 0, 0, 0}, Anywhere},
      {"size to the least width", 'S', leftToTheLeast, {0, 0, 0, 0}, LeftEdge, {0, 0}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGuardedPtr<TForm> other = Child("Other");
    TGuardedPtr<TForm> child = Child("Active");
    Driver.ProcessMessages();
    TRect before;
    GetWindowRect(child->Handle(), before);
    TPoint client{0, 0};
    ClientToScreen(child->Handle(), client);
    const int captionMiddle = (before.Top + client.Y) / 2;
    ASSERT_LT(before.Top, captionMiddle);
    // The menu and the loop run their own loops: the keys wait in the queue for them.
    Driver.PostKey(VK_MENU, true, {ssAlt});
    Driver.PostKey(VK_OEM_MINUS, true, {ssAlt});
    Driver.PostKey(VK_OEM_MINUS, false, {ssAlt});
    Driver.PostKey(VK_MENU, false);
    std::vector<std::uint16_t> keys{c.Command};
    keys.insert(keys.end(), c.Keys.begin(), c.Keys.end());
    for (std::uint16_t key : keys) {
      Driver.PostKey(key);
      Driver.PostKey(key, false);
    }
    if (c.ClickAt != TPoint{0, 0}) {
      const TPoint at = child->ScreenToClient(
          TPoint{(before.Left + before.Right) / 2 + c.ClickAt.X, captionMiddle + c.ClickAt.Y});
      Driver.PostClick(child.Get(), at.X, at.Y);
    }
    Driver.ProcessMessages();
    ASSERT_TRUE(child);
    TRect after;
    GetWindowRect(child->Handle(), after);
    TRect expected{before.Left + c.Change.Left, before.Top + c.Change.Top, before.Right + c.Change.Right,
                   before.Bottom + c.Change.Bottom};
    if (c.ToTheLeastWidth) expected.Left = before.Right - GetSystemMetrics(SM_CXMINTRACK);
    EXPECT_EQ(after, expected);
    TPoint pointer;
    GetCursorPos(pointer);
    const int middleX = (after.Left + after.Right) / 2;
    const int middleY = (after.Top + after.Bottom) / 2;
    switch (c.Pointer) {
      case Caption:
        EXPECT_EQ(pointer, (TPoint{middleX, captionMiddle + c.Change.Top}));
        break;
      case LeftEdge:
        EXPECT_EQ(pointer, (TPoint{after.Left, middleY}));
        break;
      case RightEdge:
        EXPECT_EQ(pointer, (TPoint{after.Right - 1, middleY}));
        break;
      case TopEdge:
        EXPECT_EQ(pointer, (TPoint{middleX, after.Top}));
        break;
      case BottomRightCorner:
        EXPECT_EQ(pointer, (TPoint{after.Right - 1, after.Bottom - 1}));
        break;
      case Anywhere:
        break;
    }
    EXPECT_EQ(GetCapture(), HWND{0});
    EXPECT_EQ(Frame->ActiveMDIChild(), child.Get());
    child->Free();
    other->Free();
    Driver.ProcessMessages();
  }
}

// ---------------------------------------------------------------------------------------------

class Actions : public ::testing::Test {
 protected:
  TTestDriver Driver;
};

TEST_F(Actions, UpdateAtIdleTimeShowInLinkedControlsAndRunByShortcut) {
  TForm* form = MakeForm("Main");
  auto* list = new TActionList(form);
  auto* open = new TAction(form);
  open->SetActionList(list);
  open->SetCaption("&Open...");
  open->SetShortCut(scCtrl | 'O');
  int updates = 0, executes = 0;
  bool canOpen = true;
  open->OnUpdate = [&](TObject*) {
    ++updates;
    open->SetEnabled(canOpen);
  };
  open->OnExecute = [&](TObject*) { ++executes; };
  auto* button = new TRecorder(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 80, 24);
  button->SetTabStop(true);
  button->SetAction(open);
  form->Show();
  EXPECT_EQ(button->Caption(), "&Open...");
  Driver.ProcessMessages();
  EXPECT_GE(updates, 1);
  // Disabled at the next idle time, the control follows, and the shortcut does nothing.
  canOpen = false;
  Driver.ProcessMessages();
  EXPECT_FALSE(button->Enabled());
  Driver.PressKey('O', {ssCtrl});
  EXPECT_EQ(executes, 0);
  canOpen = true;
  Driver.ProcessMessages();
  EXPECT_TRUE(button->Enabled());
  Driver.PressKey('O', {ssCtrl});
  EXPECT_EQ(executes, 1);
  // A click on the control runs the action; the shortcut's key went to no control.
  Driver.Click(button);
  EXPECT_EQ(executes, 2);
  EXPECT_EQ(button->Count(WM_CHAR), 0);
  // The list can take the execution over.
  list->OnExecute = [](TBasicAction*, bool& handled) { handled = true; };
  Driver.AdvanceTime(1000);
  Driver.Click(button);
  EXPECT_EQ(executes, 2);
}

TEST_F(Actions, CheckingAnActionOfAGroupUnchecksTheOthers) {
  TForm* form = MakeForm("Main");
  auto* list = new TActionList(form);
  std::vector<TAction*> modes;
  for (int i = 0; i < 3; ++i) {
    auto* action = new TAction(form);
    action->SetActionList(list);
    action->SetGroupIndex(1);
    action->SetAutoCheck(true);
    modes.push_back(action);
  }
  modes[0]->SetChecked(true);
  modes[2]->Execute();
  EXPECT_FALSE(modes[0]->Checked());
  EXPECT_TRUE(modes[2]->Checked());
  EXPECT_FALSE(modes[1]->Checked());
}

// ---------------------------------------------------------------------------------------------

// A control that acts as a default or cancel button would: it takes Enter or Esc as a dialog key.
class TDialogKeyTaker : public TRecorder {
 public:
  TDialogKeyTaker(TComponent* owner, std::uint16_t key, TModalResult result)
      : TRecorder(owner), FKey(key), FResult(result) {}
  LRESULT DialogCode = 0;

  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_DIALOGKEY && message.WParam == FKey) {
      if (TCustomForm* form = ParentForm()) form->SetModalResult(FResult);
      message.Result = 1;
      return;
    }
    if (message.Msg == WM_GETDLGCODE) {
      message.Result = DialogCode;
      return;
    }
    TRecorder::Dispatch(message);
  }

 private:
  std::uint16_t FKey;
  TModalResult FResult;
};

TEST_F(Forms, EnterAndEscAreDialogKeysUnlessTheFocusedControlWantsThem) {
  TForm* dialog = MakeForm("Dialog");
  auto* ok = new TDialogKeyTaker(dialog, VK_RETURN, mrOk);
  ok->SetParent(dialog);
  auto* cancel = new TDialogKeyTaker(dialog, VK_ESCAPE, mrCancel);
  cancel->SetParent(dialog);
  auto* field = new TDialogKeyTaker(dialog, 0, mrNone);
  field->SetParent(dialog);
  field->SetTabStop(true);
  struct Case {
    std::uint16_t key;
    LRESULT fieldWants;
    TModalResult expected;
    int fieldKeys;  // key-downs the field received
  };
  const Case cases[] = {
      {VK_RETURN, 0, mrOk, 0},
      {VK_ESCAPE, 0, mrCancel, 0},
      {VK_RETURN, DLGC_WANTALLKEYS, mrNone, 1},
  };
  for (const Case& c : cases) {
    field->DialogCode = c.fieldWants;
    field->Log.clear();
    TModalResult result = mrNone;
    Driver.AnswerNextModal([&](TCustomForm* form) {
      field->SetFocus();
      Driver.PressKey(c.key);
      result = form->ModalResult();
      form->SetModalResult(mrAbort);
    });
    dialog->ShowModal();
    EXPECT_EQ(result, c.expected) << c.key;
    EXPECT_EQ(field->Count(WM_KEYDOWN), c.fieldKeys) << c.key;
  }
}

TEST_F(Forms, KeysTheToolkitSendsToAHiddenFormGoToTheFocusedWindow) {
  // A form shown for a moment (a progress window) may get the window manager's focus only after it
  // was hidden again; the toolkit then goes on sending the keys to it.
  TForm* main = MakeForm("Main");
  auto* field = new TRecorder(main);
  field->SetParent(main);
  field->SetTabStop(true);
  TForm* progress = MakeForm("Progress", TRect{150, 150, 300, 250});
  main->Show();
  field->SetFocus();
  progress->Show();
  progress->Hide();
  Driver.ProcessMessages();
  ASSERT_EQ(GetFocus(), field->Handle());
  field->Log.clear();
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(winlayer::Record(progress->Handle())->Host.data(), &key);
  }
  Driver.ProcessMessages();
  EXPECT_EQ(field->Count(WM_KEYDOWN), 1);
  EXPECT_EQ(field->Count(WM_KEYUP), 1);
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  progress->Free();
  main->Free();
}

}  // namespace
