// The tooltip window of bar items, the hint timing and the toolbars popup.
#include "bars/BarHintWindow.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "bars/CustomBarControl.h"
#include "platform/Forms.h"
#include "platform/TextDraw.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// One hint state is shared by every bar manager, because only one hint can show at a time.
struct THintState {
  TGuardedPtr<TBarHintWindow> Window;
  // This is the manager whose hint is pending or showing. The pause timer's callback reads it to
  // know which manager to show.
  TBarManager* Manager = nullptr;
  // This is the text passed to the manager's ActivateHint. When it is empty, the hint comes from
  // the item under the cursor.
  std::string ExplicitText;
  bool Shown = false;
  // The same timer serves first as the delay before showing and then as the delay before hiding.
  UINT_PTR HintTimer = 0;
  UINT_PTR PauseTimer = 0;
  // While this is set, a new hint shows at once instead of after the pause. It is cleared by the
  // pause timer.
  bool RecentlyHidden = false;
};

THintState& Hint() {
  static THintState state;
  return state;
}

// The handle is zeroed so that stopping the timer again does nothing.
void StopHintTimer() {
  if (Hint().HintTimer) KillTimer(0, Hint().HintTimer);
  Hint().HintTimer = 0;
}

void StopPauseTimer() {
  if (Hint().PauseTimer) KillTimer(0, Hint().PauseTimer);
  Hint().PauseTimer = 0;
}

TBarHintWindow* EnsureHintWindow() {
  // The window is made on first use with no owner. FreeBarHintWindow deletes it.
  if (!Hint().Window) Hint().Window = new TBarHintWindow(nullptr);
  return Hint().Window;
}

void HideHintWindow() {
  if (TBarHintWindow* window = Hint().Window) window->HideHint();
  Hint().Shown = false;
}

void StartHideTimer() {
  StopHintTimer();
  // Starting this timer replaces any pending show delay. After kBarHintHide elapses, the hint
  // hides by itself.
  Hint().HintTimer = SetTimer(0, 0, kBarHintHide, [](HWND, UINT, UINT_PTR, std::uint32_t) {
    StopHintTimer();
    HideHintWindow();
  });
}

// Shows the hint of the manager now (the explicit text, or the selected item's hint).
void ShowHintNow(TBarManager* manager) {
  THintState& state = Hint();
  std::string text = state.ExplicitText;
  const bool explicitText = !text.empty();
  if (!explicitText) {
    TBarItemControl* control = manager->CurrentControl();
    // The pause has passed by now, so the hint shows only if the cursor still rests on the same
    // control of a live, allocated bar window.
    if (!control || !control->Parent() || !IsLiveBarControl(control->Parent())) return;
    TCustomBarControl* window = control->Parent();
    TPoint cursor;
    GetCursorPos(cursor);
    if (!window->HandleAllocated() || !window->CursorInWindow() ||
        window->ControlAtPos(window->ScreenToClient(cursor)) != control)
      return;
    text = GetShortHint(control->GetHint());
    if (text.empty()) return;
    if (!control->GetEnabled() && !manager->ShowHintForDisabledItems()) return;
    const bool shortCutWanted =
        manager->ShowShortCutInHint() || (Application && Application->HintShortCuts());
    // A shortcut is appended in parentheses, for example "Bold" becomes "Bold (Ctrl+B)" when its
    // shortcut text is "Ctrl+B".
    if (shortCutWanted && control->GetShortCut() != 0)
      text += " (" + ShortCutToText(control->GetShortCut()) + ")";
  }
  if (text.empty()) return;
  TPoint point;
  GetCursorPos(point);
  // The hint is placed 20 pixels below the cursor so that it does not lie under the pointer.
  point.Y += 20;
  EnsureHintWindow()->ActivateHint(point, text, manager);
  state.Shown = true;
  state.Manager = manager;
  StartHideTimer();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The hint window

TBarHintWindow::TBarHintWindow(TComponent* owner) : TCustomControl(owner) {
  SetColor(clInfoBk);
  TControl::SetVisible(false);
  Font().SetData(ThemeFont(TThemeFont::Status));
}

void TBarHintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // The window is a disabled, topmost tool popup with no parent, so it takes no input and never
  // becomes active. CS_SAVEBITS has the system keep the screen under it.
  params.Style = WS_POPUP | WS_DISABLED;
  params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  params.WindowClassStyle |= CS_SAVEBITS;
  params.WndParent = 0;
}

void TBarHintWindow::Dispatch(TMessage& message) {
  // A click on the hint must not activate it.
  if (message.Msg == WM_MOUSEACTIVATE) {
    message.Result = MA_NOACTIVATE;
    return;
  }
  TCustomControl::Dispatch(message);
}

void TBarHintWindow::ActivateHint(TPoint point, const std::string& text, TBarManager* manager) {
  SetCaption(text);
  if (manager && manager->UseSystemFont()) {
    Font().SetData(ThemeFont(TThemeFont::Status));
  } else if (manager) {
    Font().Assign(&manager->Font());
  }
  Font().SetColor(clInfoText);
  const TRect work = MonitorWorkArea(point);
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(&Font());
  // The text is measured with word breaks against the work area's width. The 6 extra pixels cover
  // the 3 that Paint keeps free on each side (1 for the edge and 2 of space).
  TRect measure{0, 0, work.Width(), 0};
  DrawText(canvas, text, measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  const int width = measure.Width() + 6;
  const int height = measure.Height() + 6;
  TRect place{point.X, point.Y, point.X + width, point.Y + height};
  // The right edge is fitted first. A hint that would run off the bottom moves to 50 pixels above
  // the point, which is 30 above the cursor. The left and top clamps come last so they win. For
  // example, with point.Y = 1000, height 22 and a work-area bottom of 1010, the top becomes 950.
  if (place.Right > work.Right) place = TRect{work.Right - width, place.Top, work.Right, place.Bottom};
  if (place.Bottom > work.Bottom) place = TRect{place.Left, point.Y - 50, place.Right, point.Y - 50 + height};
  if (place.Left < work.Left) place = TRect{work.Left, place.Top, work.Left + width, place.Bottom};
  if (place.Top < work.Top) place = TRect{place.Left, work.Top, place.Right, work.Top + height};
  SetBounds(place.Left, place.Top, width, height);
  Invalidate();
  // Besides setting the bounds, the window is placed topmost and shown without taking activation.
  SetWindowPos(Handle(), HWND_TOPMOST, place.Left, place.Top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  TControl::SetVisible(true);
}

void TBarHintWindow::HideHint() {
  // Without a handle, or while hidden, nothing is done.
  if (!HandleAllocated() || !Visible()) return;
  ShowWindow(Handle(), SW_HIDE);
  TControl::SetVisible(false);
}

bool TBarHintWindow::HintShowing() const {
  return Visible();
}

void TBarHintWindow::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  BarFillRect(canvas, client, clInfoBk);
  BarRaisedEdge(canvas, client);
  canvas.Font().Assign(&Font());
  canvas.Font().SetColor(clInfoText);
  canvas.SetBkMode(bkTransparent);
  // The text starts 3 pixels in, matching the 6 pixels added to the measured size.
  TRect text{client.Left + 1 + 2, client.Top + 1 + 2, client.Right, client.Bottom};
  DrawText(canvas, Caption(), text, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
  canvas.SetBkMode(bkOpaque);
}

TBarHintWindow* BarHintWindow() {
  return Hint().Window;
}

void FreeBarHintWindow() {
  // Both timers are stopped before the window is deleted, so neither callback can reach it
  // afterwards.
  StopHintTimer();
  StopPauseTimer();
  if (TBarHintWindow* window = Hint().Window) delete window;
  Hint().Window = nullptr;
  Hint().Manager = nullptr;
  Hint().Shown = false;
  Hint().RecentlyHidden = false;
}

void BarHintManagerGone(TBarManager* manager) {
  // Only the manager whose hint is pending or showing clears the state. Any other manager's going
  // leaves the hint alone.
  if (Hint().Manager != manager) return;
  StopHintTimer();
  HideHintWindow();
  Hint().Manager = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The manager's hint service

void TBarManager::ActivateHint(bool show, const std::string& text) {
  // No hint is shown while customizing, when the manager's hints are off, or while it is being
  // destroyed.
  if (IsCustomizing() || !ShowHint() || IsDestroying()) return;
  THintState& state = Hint();
  state.ExplicitText = text;
  // A hint that has something to show starts the pause timer, unless a hint is showing or was just
  // hidden. In that case it shows at once, so moving between items keeps hints coming without a
  // new delay.
  state.Shown = false;
  TBarItemControl* control = CurrentControl();
  const bool something = !text.empty() || (control && control->HasHint());
  if (show && something) {
    StopHintTimer();
    TBarHintWindow* window = state.Window;
    if (!(window && window->HintShowing()) && !state.RecentlyHidden) {
      state.Manager = this;
      state.HintTimer = SetTimer(0, 0, kBarHintPause, [](HWND, UINT, UINT_PTR, std::uint32_t) {
        StopHintTimer();
        TBarManager* manager = Hint().Manager;
        // The manager may have gone while the pause ran, so it is checked for being alive before
        // it is used.
        if (manager && BarManagerAlive(manager)) ShowHintNow(manager);
      });
    } else {
      ShowHintNow(this);
    }
    return;
  }
  // When nothing is to be shown, the hint hides. If a hint was still wanted (the cursor moved onto
  // an item without one), the recent-hide window opens so that the next item's hint follows at
  // once until kBarHintRecent elapses.
  StopHintTimer();
  TBarHintWindow* window = state.Window;
  if (window && window->HintShowing()) {
    HideHintWindow();
    if (show) {
      state.RecentlyHidden = true;
      StopPauseTimer();
      state.PauseTimer = SetTimer(0, 0, kBarHintRecent, [](HWND, UINT, UINT_PTR, std::uint32_t) {
        StopPauseTimer();
        Hint().RecentlyHidden = false;
      });
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The toolbars popup

namespace {

// A menu window that owns the links it shows.
class TBarToolbarsPopup : public TBarSubMenuControl {
 public:
  explicit TBarToolbarsPopup(TBarManager* manager)
      : TBarSubMenuControl(manager), FLinks(std::make_unique<TBarItemLinks>(manager, this)) {
    // The popup takes its own link list and makes itself that list's bar control.
    SetItemLinks(FLinks.get());
    FLinks->SetBarControl(this);
  }
  ~TBarToolbarsPopup() override {
    // The item controls are destroyed first. Then the popup lets go of the links before they are
    // freed.
    DestroyControls();
    SetItemLinks(nullptr);
    FLinks.reset();
  }
  TBarItemLinks& Links() { return *FLinks; }

 protected:
  bool OwnsItemLinks() const override { return true; }

 private:
  std::unique_ptr<TBarItemLinks> FLinks;
};

}  // namespace

void TBarManager::FillToolbarsPopup(TBarItemLinks& links) {
  TBarManager* manager = this;
  // The click handler checks that the manager is alive, because the popup's buttons can outlive
  // it. Tag 1000 opens customizing; any other tag is the index of a bar whose visibility it
  // toggles.
  auto click = [manager](TObject* sender) {
    auto* button = dynamic_cast<TBarButton*>(sender);
    if (!button || !BarManagerAlive(manager)) return;
    const int tag = static_cast<int>(button->Tag());
    if (tag == 1000) {
      manager->Customizing(true);
      return;
    }
    // A tag that names no bar (the bars changed meanwhile) does nothing.
    if (tag < 0 || tag >= manager->Bars().Count()) return;
    TBar* bar = manager->Bars().Items(tag);
    bar->SetVisible(!bar->Visible());
  };
  for (int i = 0; i < Bars().Count(); ++i) {
    TBar* bar = Bars().Items(i);
    // Only bars that are not hidden and can be closed get a checked button, which is down while
    // the bar is visible.
    if (bar->Hidden() || !bar->CanClose()) continue;
    auto* button = new TBarButton(nullptr);
    button->SetBarManager(this);
    // The buttons are temporary items, so FreeUnusedTempItems can free them once no popup uses
    // them.
    AddTempItem(button);
    button->SetCaption(bar->Caption());
    button->SetButtonStyle(bsChecked);
    button->SetDown(bar->Visible());
    button->SetTag(i);
    button->SetOnClick(click);
    links.AddItem(button);
  }
  // The handler may change the list before the customize command is added at its end.
  if (OnShowToolbarsPopup) OnShowToolbarsPopup(this, &links);
  // Customizing is offered where the customizing form is part of the program.
  if (CanCustomize() && HasCustomizingForm()) {
    auto* button = new TBarButton(nullptr);
    button->SetBarManager(this);
    AddTempItem(button);
    button->SetCaption(LoadBarString(sBarCustomize));
    button->SetTag(1000);
    button->SetEnabled(!IsCustomizing());
    button->SetOnClick(click);
    links.AddItem(button, true);
  }
}

void ShowToolbarsPopup(TBarManager* manager, TPoint point) {
  // Leftover temporary items are freed first. A popup with no entries is deleted together with the
  // buttons it made.
  FreeUnusedTempItems();
  auto* popup = new TBarToolbarsPopup(manager);
  manager->FillToolbarsPopup(popup->Links());
  if (popup->Links().Count() == 0) {
    delete popup;
    FreeUnusedTempItems();
    return;
  }
  // Any menu mode that is active ends before the popup shows at the point.
  manager->EndActiveBarControlMode();
  popup->SetPosition(point.X, point.Y);
  popup->SetAnimate(true);
  popup->ShowWindowAnimated();
}

// ---------------------------------------------------------------------------------------------
// The customizing popup

namespace {

// Only the latest customizing popup is tracked. Its destructor clears the pointer.
TGuardedPtr<TBarCustomizingPopup>& OpenPopup() {
  static TGuardedPtr<TBarCustomizingPopup> popup;
  return popup;
}

// The paint-style commands form one radio group.
constexpr int kPaintStyleGroup = -1000;

}  // namespace

TBarCustomizingPopup::TBarCustomizingPopup(TBarManager* manager)
    : TBarSubMenuControl(manager), FLinks(std::make_unique<TBarItemLinks>(manager, this)) {
  SetItemLinks(FLinks.get());
  FLinks->SetBarControl(this);
  // Eight commands are made normally. At design time one or two more are made, depending on the
  // manager's style.
  int count = 8;
  if (manager->IsDesigning()) count = manager->Style() == bmsStandard ? 9 : 10;
  for (int index = 0; index < count; ++index) {
    TBarItem* item = nullptr;
    if (index == cmdName) {
      auto* edit = new TBarEdit(nullptr);
      edit->SetShowCaption(true);
      item = edit;
    } else {
      auto* button = new TBarButton(nullptr);
      if (index >= cmdDefaultStyle) button->SetButtonStyle(bsChecked);
      if (index >= cmdDefaultStyle && index <= cmdImageAndText) button->SetGroupIndex(kPaintStyleGroup);
      // From the default style onward the commands are checked buttons, and the four paint styles
      // form one radio group. Each click goes to CommandClick.
      button->SetOnClick([this](TObject* sender) { CommandClick(sender); });
      item = button;
    }
    item->SetBarManager(manager);
    AddTempItem(item);
    // Captions come from consecutive string resources starting at 39150. The tag and the position
    // in FCommands are both the command index.
    item->SetCaption(LoadBarString(39150 + index));
    item->SetTag(index);
    FCommands.push_back(item);
    FLinks->AddItem(item, index == cmdName || index == cmdDefaultStyle || index == cmdBeginGroup);
  }
  if (manager->OnShowCustomizingPopup) manager->OnShowCustomizingPopup(manager, FLinks.get());
}

TBarCustomizingPopup::~TBarCustomizingPopup() {
  if (OpenPopup() == this) OpenPopup() = nullptr;
  DestroyControls();
  SetItemLinks(nullptr);
  FLinks.reset();
}

TBarItem* TBarCustomizingPopup::Command(int index) const {
  // A command that was not made gives null, which is why the visible and most-recently-used
  // commands are checked before use.
  if (index < 0 || index >= CommandCount()) return nullptr;
  return FCommands[static_cast<std::size_t>(index)];
}

void TBarCustomizingPopup::SetupForLink(TBarItemLink* link) {
  FLink = link;
  if (!link) return;
  // The text first: its change must not reach the name handler.
  auto* name = static_cast<TBarEdit*>(Command(cmdName));
  name->OnChange = nullptr;
  name->SetText(link->GetCaption());
  name->OnChange = [this](TObject* sender) { NameChange(sender); };
  const bool styles = dynamic_cast<TBarButton*>(link->Item()) != nullptr;
  for (int index = cmdDefaultStyle; index <= cmdImageAndText; ++index) {
    auto* button = static_cast<TBarButton*>(Command(index));
    button->SetEnabled(styles);
    // A link whose item is not a button gets all style commands disabled and the first one down.
    // Otherwise the link's paint style value picks the button, for example 2 selects
    // cmdDefaultStyle + 2.
    const int chosen = styles ? static_cast<int>(link->GetPaintStyle()) : 0;
    if (index - cmdDefaultStyle == chosen) button->SetDown(true);
  }
  auto* group = static_cast<TBarButton*>(Command(cmdBeginGroup));
  // Beginning a group is offered only for a link that is not first in its collection.
  group->SetEnabled(link->Collection() && link->Collection()->IndexOfLink(link) > 0);
  group->SetDown(link->BeginGroup());
  if (auto* visible = static_cast<TBarButton*>(Command(cmdVisible))) visible->SetDown(link->Visible());
  if (auto* recent = static_cast<TBarButton*>(Command(cmdMostRecentlyUsed)))
    recent->SetDown(link->MostRecentlyUsed());
}

void TBarCustomizingPopup::CommandClick(TObject* sender) {
  auto* button = dynamic_cast<TBarButton*>(sender);
  TBarItemLink* link = FLink;
  if (!button || !link) return;
  switch (static_cast<int>(button->Tag())) {
    case cmdReset:
      link->SetUserDefine(0);
      break;
    case cmdDelete: {
      // The link is forgotten before it is deleted, so later clicks or name changes do not reach
      // it.
      FLink = nullptr;
      TBarItemLinks* links = link->Collection();
      links->Delete(links->IndexOfLink(link));
      break;
    }
    case cmdDefaultStyle:
    case cmdTextOnlyAlways:
    case cmdTextOnlyInMenus:
    case cmdImageAndText:
      // The tag's distance from the default-style command is the paint style value.
      link->SetUserPaintStyle(static_cast<TBarPaintStyle>(button->Tag() - cmdDefaultStyle));
      break;
    case cmdBeginGroup:
      // Checked buttons have already toggled when the click arrives, so Down is the new state.
      link->SetBeginGroup(button->Down());
      break;
    case cmdVisible:
      link->SetVisible(button->Down());
      break;
    case cmdMostRecentlyUsed:
      link->SetMostRecentlyUsed(button->Down());
      break;
    default:
      break;
  }
}

void TBarCustomizingPopup::NameChange(TObject* sender) {
  auto* name = dynamic_cast<TBarEdit*>(sender);
  TBarItemLink* link = FLink;
  if (!name || !link) return;
  // An empty name is not applied. The menus close and an error box is shown instead.
  if (!name->Text().empty()) {
    link->SetUserCaption(name->Text());
    return;
  }
  HideAll();
  Application->MessageBox(LoadBarString(sBarBlankCommandName), Application->Title(), MB_OK | MB_ICONERROR);
}

TBarCustomizingPopup* OpenCustomizingPopup() {
  return OpenPopup();
}

void ShowCustomizingPopup(TBarManager* manager, TBarItemLink* link, TPoint point) {
  // An open customizing popup closes before the new one is made and recorded. The new popup is set
  // up for the link after it is positioned and before it shows.
  if (TBarCustomizingPopup* open = OpenPopup()) open->HideAll();
  FreeUnusedTempItems();
  auto* popup = new TBarCustomizingPopup(manager);
  OpenPopup() = popup;
  popup->SetPosition(point.X, point.Y);
  popup->SetupForLink(link);
  popup->ShowWindowAnimated();
}
