// Docking: dock sites, the layer's own dock tree, and the dock drag.
#include "platform/DockTree.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Forms.h"
#include "platform/Overlay.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"
#include "platform/WindowImpl.h"

// The layer's access to the docking state of controls.
class TDockDragAccess {
 public:
  // Sets the host alone; the caller keeps the sites' client lists in step with it.
  static void SetHost(TControl* control, TWinControl* host) { control->FHostDockSite = host; }
  static void AddClient(TWinControl* site, TControl* client) {
    if (std::find(site->FDockClients.begin(), site->FDockClients.end(), client) == site->FDockClients.end())
      site->FDockClients.push_back(client);
  }
  // False when the site did not list the client; AddClient lists a client at most once, so one
  // erase removes it.
  static bool RemoveClient(TWinControl* site, TControl* client) {
    auto it = std::find(site->FDockClients.begin(), site->FDockClients.end(), client);
    if (it == site->FDockClients.end()) return false;
    site->FDockClients.erase(it);
    return true;
  }
  static void DoAdd(TWinControl* site, TControl* client, const TRect& rect) {
    site->DoAddDockClient(client, rect);
  }
  static void DoRemove(TWinControl* site, TControl* client) { site->DoRemoveDockClient(client); }
  static bool DoUnDock(TWinControl* site, TWinControl* target, TControl* client) {
    return site->DoUnDock(target, client);
  }
  static std::unique_ptr<IDockManager> Create(TWinControl* site) { return site->CreateDockManager(); }
  static std::unique_ptr<IDockManager>& Manager(TWinControl* site) { return site->FDockManager; }
  static std::vector<TControl*>& Clients(TWinControl* site) { return site->FDockClients; }
  static TDragDockObject& Object(TDragDockObject& object) { return object; }
  static void SetDragTarget(TDragDockObject& object, TWinControl* target) { object.FDragTarget = target; }
  static void SetDragPos(TDragDockObject& object, TPoint pos) { object.FDragPos = pos; }
};

namespace {

// The pixels around a site where it still reacts to a dock drag (a site may be 0 pixels wide).
constexpr int kDockInfluence = 10;

// The registered dock sites in registration order; SetDockSite adds and removes them,
// DockSiteGoing removes them, and FindDockTarget looks only at these.
std::vector<TWinControl*>& SiteList() {
  static std::vector<TWinControl*> sites;
  return sites;
}

void RegisterSite(TWinControl* site, bool on) {
  auto& sites = SiteList();
  auto it = std::find(sites.begin(), sites.end(), site);
  if (on && it == sites.end()) sites.push_back(site);
  if (!on && it != sites.end()) sites.erase(it);
}

// The window's rectangle when the control has a handle, else its bounds moved by the parent's
// client origin; a control without a parent keeps its bounds as they are.
TRect ScreenWindowRect(TControl* control) {
  if (auto* win = dynamic_cast<TWinControl*>(control); win && win->HandleAllocated()) {
    TRect rect;
    if (GetWindowRect(win->Handle(), rect)) return rect;
  }
  TRect rect = control->BoundsRect();
  if (TWinControl* parent = control->Parent()) {
    const TPoint origin = parent->ClientToScreen(TPoint{rect.Left, rect.Top});
    rect = TRect{origin.X, origin.Y, origin.X + rect.Width(), origin.Y + rect.Height()};
  }
  return rect;
}

TRect Inflate(const TRect& r, int d) {
  return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

// ---- The drag ----

class TDragCapture;

// Control is guarded, so its destruction reads as null; Object exists only once the drag has
// started; Target is the site last entered and Accepted its last answer; Frame, FrameWidth and
// FrameShown describe the XOR frame on screen.
struct TDragSession {
  TGuardedPtr<TControl> Control;
  std::unique_ptr<TDragDockObject> Object;
  TPoint Start;
  TPoint Grab;  // the mouse's offset from the control's top-left corner at the start
  int Threshold = DragThreshold;
  bool Started = false;
  bool Accepted = false;
  TGuardedPtr<TWinControl> Target;
  HHOOK KeyHook = 0;
  bool FrameShown = false;
  TRect Frame;
  int FrameWidth = 0;
  TPoint LastPos;
};

// Null when no drag runs; FinishDrag moves it out first, so calls that come back into this file
// while the drag ends see no drag.
std::unique_ptr<TDragSession> gSession;
TGuardedPtr<TWinControl> gCaptureWindow;

void MouseMoved(TPoint pos);
void FinishDrag(bool drop);

// The hidden window that holds the mouse capture during a drag and hears its mouse messages.
class TDragCapture : public TWinControl {
 public:
  explicit TDragCapture(TComponent* owner) : TWinControl(owner) { SetVisible(false); }

  // The position is read from the cursor in screen coordinates, not from the message, because
  // KeyHook posts WM_MOUSEMOVE with zero parameters.
  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case WM_MOUSEMOVE: {
        TPoint pos;
        GetCursorPos(pos);
        MouseMoved(pos);
        return;
      }
      case WM_LBUTTONUP:
        FinishDrag(true);
        return;
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        FinishDrag(false);
        return;
      // FinishDrag clears gSession before it releases the capture, so the change this causes ends
      // nothing a second time.
      case WM_CAPTURECHANGED:
        if (gSession) FinishDrag(false);
        return;
      default:
        TWinControl::Dispatch(message);
    }
  }
};

HWND CaptureWindow() {
  if (!gCaptureWindow) gCaptureWindow = new TDragCapture(nullptr);
  return gCaptureWindow->Handle();
}

// Draws width nested rectangles, each one pixel further in, with an XOR pen in the overlay's
// coordinates; drawing the same frame twice restores the screen, which is how the frame is erased.
// A width of 3 draws insets 0, 1 and 2.
void DrawFrame(const TRect& rect, int width) {
  TCanvas& canvas = DesktopOverlay().Canvas();
  const TPoint origin{DesktopOverlay().BoundsRect().Left, DesktopOverlay().BoundsRect().Top};
  canvas.Pen().SetMode(pmXor);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  // Grey shows on light and dark windows alike.
  canvas.Pen().SetColor(clGray);
  canvas.Brush().SetStyle(bsClear);
  for (int i = 0; i < width; ++i) {
    const TRect r{rect.Left + i - origin.X, rect.Top + i - origin.Y, rect.Right - i - origin.X,
                  rect.Bottom - i - origin.Y};
    if (r.Right - r.Left < 1 || r.Bottom - r.Top < 1) break;
    canvas.Rectangle(r);
  }
  canvas.Pen().SetMode(pmCopy);
}

void ShowFrame(const TRect& rect, int width) {
  TDragSession& s = *gSession;
  // An unchanged frame is left alone, since drawing it again would erase it; otherwise the old
  // frame is erased by drawing it once more.
  if (s.FrameShown && s.Frame == rect && s.FrameWidth == width) return;
  if (s.FrameShown) DrawFrame(s.Frame, s.FrameWidth);
  s.Frame = rect;
  s.FrameWidth = width;
  DrawFrame(rect, width);
  s.FrameShown = true;
}

void HideFrame() {
  if (!gSession || !gSession->FrameShown) return;
  DrawFrame(gSession->Frame, gSession->FrameWidth);
  gSession->FrameShown = false;
}

// Where the control would float with the mouse at pos: its undock size, held at the same point, and
// moved inside the work area as far as it fits, so that its title bar can be reached.
TRect FloatRect(TPoint pos) {
  TDragSession& s = *gSession;
  TControl* control = s.Control.Get();
  const int w = control->UndockWidth();
  const int h = control->UndockHeight();
  // The grab offset is held inside the undock size, so the mouse stays on the floating window even
  // when the grab point lay outside it.
  const int dx = std::clamp(s.Grab.X, 0, std::max(w - 1, 0));
  const int dy = std::clamp(s.Grab.Y, 0, std::max(h - 1, 0));
  const TRect work = MonitorWorkArea(pos);
  // Grab (20,10), undock size 200 by 150, mouse at (1900,500), work area 0..1920 wide: left is
  // min(1880, 1720) = 1720 and top 490; a window too large keeps its left and top edges in the
  // work area.
  const int left = std::max(std::min(pos.X - dx, work.Right - w), work.Left);
  const int top = std::max(std::min(pos.Y - dy, work.Bottom - h), work.Top);
  return TRect{left, top, left + w, top + h};
}

// The site's own choice of where a drop goes: beside the docked client under the mouse, at its
// nearest edge; nothing particular over no client. The dragged control counts as well: a panel
// dragged out of a group it shares with others (a tab of a tab group) lands at the edge of the place
// it leaves that is nearest to the mouse.
void DefaultDropPlace(TWinControl* site, TPoint pos, TDragDockObject& object) {
  const TPoint point = site->ScreenToClient(pos);
  // Over no visible client these stay nullptr and alNone.
  object.SetDropOnControl(nullptr);
  object.SetDropAlign(alNone);
  for (int i = 0; i < site->DockClientCount(); ++i) {
    TControl* client = site->DockClients(i);
    if (!client->Visible()) continue;
    const TRect r = client->BoundsRect();
    if (!r.Contains(point.X, point.Y)) continue;
    const int left = point.X - r.Left;
    const int right = r.Right - 1 - point.X;
    const int top = point.Y - r.Top;
    const int bottom = r.Bottom - 1 - point.Y;
    // Ties go to left, then right, then top: a point 3 pixels from the left edge and 20 from the
    // others gives alLeft.
    const int nearest = std::min({left, right, top, bottom});
    object.SetDropOnControl(client);
    object.SetDropAlign(nearest == left    ? alLeft
                        : nearest == right ? alRight
                        : nearest == top   ? alTop
                                           : alBottom);
    return;
  }
}

// True when control is the site or one of its parents, so a control never docks into itself or
// into a window inside it.
bool IsInside(TControl* control, TWinControl* site) {
  for (TControl* c = site; c; c = c->Parent())
    if (c == control) return true;
  return false;
}

// The dock site that takes the control at pos: of the sites whose influence holds the point and
// that say they take it, the one in the window under the mouse (the deepest), else the frontmost.
TWinControl* FindDockTarget(TControl* control, TPoint pos) {
  std::vector<TWinControl*> hits;
  // Walks a copy, since a site's OnGetSiteInfo handler may register or unregister sites.
  for (TWinControl* site : std::vector<TWinControl*>(SiteList())) {
    if (!site->DockSite() || !site->HandleAllocated() || !IsWindowVisible(site->Handle())) continue;
    if (IsInside(control, site)) continue;
    TRect influence = Inflate(ScreenWindowRect(site), kDockInfluence);
    bool canDock = true;
    // The handler may destroy the dragged control; the drag then gets no target.
    TGuardedPtr<TControl> guard(control);
    site->GetSiteInfo(control, influence, pos, canDock);
    if (!guard) return nullptr;
    // The handler may change both the influence and canDock, and both must allow the point.
    if (canDock && influence.Contains(pos.X, pos.Y)) hits.push_back(site);
  }
  if (hits.empty()) return nullptr;
  std::vector<HWND> chain;
  for (HWND h = WindowFromPoint(pos); h; h = GetParent(h)) chain.push_back(h);
  const std::vector<HWND> tops = winlayer::TopLevelWindows();
  // Lower ranks win. A site on the chain ranks by its place there, 0 for the window under the
  // mouse; any other ranks 1000 plus 1000 per place of its root window in TopLevelWindows, less
  // its depth, so a deeper site of the same window wins.
  auto rank = [&](TWinControl* site) {
    const HWND handle = site->Handle();
    auto inChain = std::find(chain.begin(), chain.end(), handle);
    if (inChain != chain.end()) return static_cast<long>(inChain - chain.begin());
    auto top = std::find(tops.begin(), tops.end(), GetRootWindow(handle));
    return 1000L + static_cast<long>(top - tops.begin()) * 1000L - [&] {
      long depth = 0;
      for (TControl* c = site; c; c = c->Parent()) ++depth;
      return depth;
    }();
  };
  // Equal ranks go to the site registered first.
  return *std::min_element(hits.begin(), hits.end(),
                           [&](TWinControl* a, TWinControl* b) { return rank(a) < rank(b); });
}

bool SendDrag(TWinControl* target, TDragMessage message, TPoint pos) {
  TDragRec rec{pos, gSession->Object.get(), target, true};
  return target->Perform(CM_DRAG, message, reinterpret_cast<LPARAM>(&rec)) != 0;
}

void DragTo(TPoint pos) {
  TDragSession& s = *gSession;
  TControl* control = s.Control.Get();
  // The dragged control is gone: the drag ends without a drop.
  if (!control) {
    FinishDrag(false);
    return;
  }
  s.LastPos = pos;
  TDragDockObject& object = *s.Object;
  TDockDragAccess::SetDragPos(object, pos);
  // A held Ctrl key keeps the control floating: no site is asked.
  const bool noDock = GetKeyState(VK_CONTROL) < 0;
  TWinControl* target = noDock ? nullptr : FindDockTarget(control, pos);
  // FindDockTarget runs site handlers that may end the drag; the same holds after each SendDrag
  // below.
  if (!gSession) return;
  // The float rectangle is set before the site is asked, so the site's DockOver starts from it.
  object.SetFloating(true);
  object.SetDockRect(FloatRect(pos));
  bool accepted = false;
  // A new target: the old site hears dmDragLeave and the new one dmDragEnter; the same target
  // hears dmDragMove.
  if (target != s.Target.Get()) {
    if (TWinControl* old = s.Target.Get()) SendDrag(old, dmDragLeave, pos);
    if (!gSession) return;
    s.Target = target;
    if (target) {
      DefaultDropPlace(target, pos, object);
      accepted = SendDrag(target, dmDragEnter, pos);
    }
  } else if (target) {
    DefaultDropPlace(target, pos, object);
    accepted = SendDrag(target, dmDragMove, pos);
  }
  if (!gSession) return;
  s.Accepted = target && accepted;
  if (s.Accepted) {
    object.SetFloating(false);
  } else {
    object.SetFloating(true);
    object.SetDockRect(FloatRect(pos));
  }
  TDockDragAccess::SetDragTarget(object, s.Accepted ? target : nullptr);
  ShowFrame(object.DockRect(), object.FrameWidth());
}

// The drag object is made only here, so DragObject stays null until the threshold is passed; the
// first move goes to the last known position.
void StartDrag() {
  TDragSession& s = *gSession;
  s.Started = true;
  s.Object = std::make_unique<TDragDockObject>(s.Control.Get());
  DragTo(s.LastPos);
}

void MouseMoved(TPoint pos) {
  if (!gSession) return;
  TDragSession& s = *gSession;
  s.LastPos = pos;
  if (!s.Started) {
    // Either axis passing the threshold starts the drag: with 5 and a start at (100,100),
    // (104,106) starts it and (104,105) does not.
    if (std::abs(pos.X - s.Start.X) <= s.Threshold && std::abs(pos.Y - s.Start.Y) <= s.Threshold) return;
    StartDrag();
    return;
  }
  DragTo(pos);
}

LRESULT KeyHook(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = gSession ? gSession->KeyHook : 0;
  if (code == HC_ACTION && gSession) {
    // Bit 31 of lParam is 0 while the key goes down.
    const bool down = (static_cast<std::uintptr_t>(lParam) & 0x80000000u) == 0;
    if (wParam == VK_ESCAPE && down) {
      FinishDrag(false);
      // Returning 1 without calling the next hook swallows the Escape press.
      return 1;
    }
    if (wParam == VK_CONTROL && gSession->Started) {
      // The key table follows the key after the hooks: the drag looks again once it has.
      PostMessage(CaptureWindow(), WM_MOUSEMOVE, 0, 0);
    }
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

// Ends the drag: drop true docks or floats the control, false only cancels.
void FinishDrag(bool drop) {
  if (!gSession) return;
  // The frame is erased while gSession still holds its position.
  HideFrame();
  std::unique_ptr<TDragSession> session = std::move(gSession);
  if (session->KeyHook) UnhookWindowsHookEx(session->KeyHook);
  // The capture is released only while the capture window still holds it.
  if (gCaptureWindow && gCaptureWindow->HandleAllocated() && GetCapture() == gCaptureWindow->Handle())
    ReleaseCapture();
  TControl* control = session->Control.Get();
  TWinControl* target = session->Target.Get();
  TDragDockObject* object = session->Object.get();
  auto leave = [&] {
    if (!target || !object) return;
    TDragRec rec{session->LastPos, object, target, true};
    target->Perform(CM_DRAG, dmDragLeave, reinterpret_cast<LPARAM>(&rec));
  };
  // A cancel, a click that never became a drag, or a destroyed control: a target, if any, only
  // hears dmDragLeave.
  if (!drop || !session->Started || !control || !object) {
    leave();
    return;
  }
  // An accepted drop gets CM_DOCKCLIENT with the object and the mouse in the target's client
  // coordinates, and no dmDragLeave.
  if (target && session->Accepted && !object->Floating()) {
    const TPoint point = target->ScreenToClient(session->LastPos);
    target->Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(object), PointToLParam(point));
    return;
  }
  // Otherwise the control floats at the object's rectangle, if the leave handler left it alive.
  leave();
  if (session->Control) control->Perform(CM_FLOAT, 0, reinterpret_cast<LPARAM>(object));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TDragDockObject

TDragDockObject::TDragDockObject(TControl* control) : FControl(control) {
  // The dock rectangle starts as the control's screen rectangle.
  if (control) FDockRect = ScreenWindowRect(control);
}

// ---------------------------------------------------------------------------------------------
// TDockTree

TDockTree::TDockTree(TWinControl* dockSite) : FDockSite(dockSite) {}

TDockTree::~TDockTree() = default;

void TDockTree::GetControlBounds(TControl* control, TRect& rect) {
  rect = TRect{};
  for (const auto& c : FControls)
    if (c.Get() == control) rect = control->BoundsRect();
}

// A control replacing another takes its slot and keeps the order; any other is appended once. The
// place and the drop control go unused.
void TDockTree::InsertControl(TControl* control, TAlign /*insertAt*/, TControl* /*dropCtl*/) {
  if (TControl* replaced = FReplacing.Get()) {
    for (auto& c : FControls)
      if (c.Get() == replaced) c = control;
    FReplacing = nullptr;
  } else if (std::none_of(FControls.begin(), FControls.end(),
                          [&](const auto& c) { return c.Get() == control; })) {
    FControls.emplace_back(control);
  }
  ResetBounds(true);
}

void TDockTree::LoadFromStream(TStream& /*stream*/) {}

void TDockTree::PaintSite(TCanvas& /*canvas*/) {}

void TDockTree::PositionDockRect(TControl* /*client*/, TControl* /*dropCtl*/, TAlign /*dropAlign*/,
                                 TRect& dockRect) {
  dockRect = ScreenWindowRect(FDockSite);
}

void TDockTree::RemoveControl(TControl* control) {
  std::erase_if(FControls, [&](const auto& c) { return !c.Get() || c.Get() == control; });
  ResetBounds(true);
}

// Stacks the visible controls top to bottom in equal shares of the client height, the remainder
// going to later ones: height 100 and three controls give tops 0, 33, 66 and heights 33, 33, 34.
// Hidden controls keep their bounds.
void TDockTree::ResetBounds(bool /*force*/) {
  std::erase_if(FControls, [](const auto& c) { return !c.Get(); });
  std::vector<TControl*> shown;
  for (const auto& c : FControls)
    if (c->Visible()) shown.push_back(c.Get());
  if (shown.empty()) return;
  const TRect client = FDockSite->ClientRect();
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) {
    const int top = client.Top + client.Height() * i / count;
    const int bottom = client.Top + client.Height() * (i + 1) / count;
    shown[static_cast<std::size_t>(i)]->SetBounds(client.Left, top, client.Width(), bottom - top);
  }
}

void TDockTree::SaveToStream(TStream& /*stream*/) {}

void TDockTree::SetReplacingControl(TControl* control) {
  FReplacing = control;
}

// CreateDockManager calls what this holds, so assigning another maker changes the managers created
// afterwards.
TDockTreeClass& DefaultDockTreeClass() {
  static TDockTreeClass maker = MakeDockTree;
  return maker;
}

std::unique_ptr<IDockManager> MakeDockTree(TWinControl* dockSite) {
  return std::make_unique<TDockTree>(dockSite);
}

TDragDockObject* DragObject() {
  return gSession && gSession->Started ? gSession->Object.get() : nullptr;
}

void CancelDrag() {
  FinishDrag(false);
}

// A copy, so callers may register or unregister sites while walking it.
std::vector<TWinControl*> DockSites() {
  return SiteList();
}

// ---------------------------------------------------------------------------------------------
// TControl

bool TControl::Floating() const {
  // Only a form without a host site and without a parent floats; any other control without a
  // parent does not.
  return !FHostDockSite && !FParent && dynamic_cast<const TCustomForm*>(this) != nullptr;
}

bool TControl::ManualDock(TWinControl* newDockSite, TControl* dropControl, TAlign controlSide) {
  if (!newDockSite) {
    // A null site floats the control at its undock size, keeping its top-left corner.
    TRect rect = ScreenWindowRect(this);
    rect.Right = rect.Left + UndockWidth();
    rect.Bottom = rect.Top + UndockHeight();
    return ManualFloat(rect);
  }
  // Refuses docking into itself, and a window control docking into a window inside it.
  if (newDockSite == this || (dynamic_cast<TWinControl*>(this) && IsInside(this, newDockSite))) return false;
  TDragDockObject object(this);
  object.SetDropAlign(controlSide);
  object.SetDropOnControl(dropControl);
  object.SetFloating(false);
  const TPoint origin = newDockSite->ClientToScreen(TPoint{});
  // The drop starts at the site's client origin at the undock size; the site's manager, when in
  // use, may place it elsewhere.
  TRect rect{origin.X, origin.Y, origin.X + UndockWidth(), origin.Y + UndockHeight()};
  if (newDockSite->UseDockManager() && newDockSite->DockManager())
    newDockSite->DockManager()->PositionDockRect(this, dropControl, controlSide, rect);
  object.SetDockRect(rect);
  TGuardedPtr<TControl> self(this);
  TGuardedPtr<TWinControl> site(newDockSite);
  // The site docks the control through the same message as a dropped drag; the result is true only
  // when both survive and the control is then hosted there.
  newDockSite->Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(&object),
                       PointToLParam(newDockSite->ScreenToClient(TPoint{rect.Left, rect.Top})));
  return self && site && FHostDockSite == newDockSite;
}

bool TControl::ManualFloat(const TRect& screenPos) {
  if (!dynamic_cast<TCustomForm*>(this)) return false;
  return Dock(nullptr, screenPos);
}

void TControl::BeginDrag(bool immediate, int threshold) {
  // One drag at a time, and only for controls whose drag kind is dkDock.
  if (gSession || FDragKind != dkDock) return;
  gSession = std::make_unique<TDragSession>();
  TDragSession& s = *gSession;
  s.Control = this;
  GetCursorPos(s.Start);
  s.LastPos = s.Start;
  const TRect rect = ScreenWindowRect(this);
  s.Grab = TPoint{s.Start.X - rect.Left, s.Start.Y - rect.Top};
  // A drag that starts at once (a tab torn off its strip) or outside the control holds the floating
  // window by its title bar.
  if (immediate || !rect.Contains(s.Start.X, s.Start.Y)) s.Grab.Y = GetSystemMetrics(SM_CYSMCAPTION) / 2;
  s.Threshold = threshold < 0 ? DragThreshold : threshold;
  SetCapture(CaptureWindow());
  // Taking the capture can deliver messages that end the session, so it is checked again before
  // the keyboard hook goes in.
  if (!gSession) return;
  gSession->KeyHook = SetWindowsHookEx(WH_KEYBOARD, KeyHook);
  if (immediate) StartDrag();
}

void TControl::EndDrag(bool drop) {
  if (gSession && gSession->Control.Get() == this) FinishDrag(drop);
}

bool TControl::Dragging() const {
  return gSession && gSession->Control.Get() == this;
}

bool TControl::Dock(TWinControl* newDockSite, const TRect& rect) {
  TGuardedPtr<TControl> self(this);
  // Staying with the same host needs no undock: the control only moves, and the result is true.
  if (newDockSite == FHostDockSite) {
    // A move within its site takes the place the drop gives, as a control coming from elsewhere does:
    // the site's manager sizes the control's new place from it.
    if (newDockSite && FParent == newDockSite) {
      SetBoundsRect(rect);
    } else if (!newDockSite) {
      if (FParent) SetParent(nullptr);
      SetBoundsRect(rect);
    }
    return true;
  }
  if (TWinControl* old = FHostDockSite) {
    // The old host answers CM_UNDOCKCLIENT with a non-zero result to refuse, and then nothing
    // changes.
    if (old->Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(newDockSite),
                     reinterpret_cast<LPARAM>(this)) != 0)
      return false;
    if (!self) return false;
    if (FHostDockSite == old) {
      // A site that did not handle the message lets the client go all the same.
      TDockDragAccess::RemoveClient(old, this);
      FHostDockSite = nullptr;
    }
  }
  // The new site lists the control and DoAddDockClient places it; by default the site becomes its
  // parent with rect as bounds.
  if (newDockSite) {
    FHostDockSite = newDockSite;
    TDockDragAccess::AddClient(newDockSite, this);
    TDockDragAccess::DoAdd(newDockSite, this, rect);
  } else {
    // No site: the control leaves its parent and takes rect, floating.
    if (FParent) SetParent(nullptr);
    if (self) SetBoundsRect(rect);
  }
  return static_cast<bool>(self);
}

void TControl::DoFloatMsg(TDragDockObject& source) {
  // Floats at the drag's rectangle; a control that is not a form stays where it is.
  ManualFloat(source.DockRect());
}

void TControl::SendDockNotification(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!FHostDockSite) return;
  TDockNotifyRec notify{msg, wParam, lParam};
  FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this),
                         reinterpret_cast<LPARAM>(&notify));
}

// ---------------------------------------------------------------------------------------------
// TWinControl

void TWinControl::UpdateDockManager() {
  // No manager is created while loading or destroying, and one no longer needed is destroyed.
  const bool need = FDockSite && FUseDockManager;
  if (need && !FDockManager && !(ComponentState() & (csLoading | csDestroying))) {
    FDockManager = CreateDockManager();
  } else if (!need && FDockManager) {
    FDockManager.reset();
  }
}

void TWinControl::SetDockSite(bool value) {
  if (FDockSite == value) return;
  FDockSite = value;
  RegisterSite(this, value);
  UpdateDockManager();
}

void TWinControl::SetUseDockManager(bool value) {
  if (FUseDockManager == value) return;
  FUseDockManager = value;
  UpdateDockManager();
}

TControl* TWinControl::DockClients(int index) const {
  if (index < 0 || index >= DockClientCount()) return nullptr;
  return FDockClients[static_cast<std::size_t>(index)];
}

std::unique_ptr<IDockManager> TWinControl::CreateDockManager() {
  return DefaultDockTreeClass()(this);
}

void TWinControl::GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock) {
  // By default a site reacts within 10 pixels around its window; OnGetSiteInfo may change the
  // rectangle and canDock.
  influenceRect = Inflate(ScreenWindowRect(this), kDockInfluence);
  if (OnGetSiteInfo) OnGetSiteInfo(this, client, influenceRect, mousePos, canDock);
}

void TWinControl::DockOver(TDragDockObject& source, int x, int y, TDragState state, bool& accept) {
  // The manager positions the dock rectangle first, so OnDockOver sees its choice and may override
  // it along with accept.
  if (FUseDockManager && FDockManager) {
    TRect rect = source.DockRect();
    FDockManager->PositionDockRect(source.Control(), source.DropOnControl(), source.DropAlign(), rect);
    source.SetDockRect(rect);
  }
  if (OnDockOver) OnDockOver(this, &source, x, y, state, accept);
}

void TWinControl::DockDrop(TDragDockObject& source, int x, int y) {
  TControl* control = source.Control();
  if (!control) return;
  TRect rect = source.DockRect();
  // The screen dock rectangle moves into this site's client coordinates, keeping its size.
  const TPoint topLeft = ScreenToClient(TPoint{rect.Left, rect.Top});
  rect = TRect{topLeft.X, topLeft.Y, topLeft.X + rect.Width(), topLeft.Y + rect.Height()};
  TGuardedPtr<TWinControl> self(this);
  TGuardedPtr<TControl> guard(control);
  // Alignment waits until the dock and the manager's insertion are done; on an exception it
  // resumes, if the site still exists, before the rethrow.
  DisableAlign();
  bool docked = false;
  try {
    docked = control->Dock(this, rect);
    // The manager hears of the control only when it docked and both still exist.
    if (docked && self && guard && FUseDockManager && FDockManager)
      FDockManager->InsertControl(control, source.DropAlign(), source.DropOnControl());
  } catch (...) {
    if (self) EnableAlign();
    throw;
  }
  if (!self) return;
  EnableAlign();
  // OnDockDrop fires only after a dock that succeeded, while the control still exists.
  if (docked && guard && OnDockDrop) OnDockDrop(this, &source, x, y);
}

void TWinControl::DoAddDockClient(TControl* client, const TRect& rect) {
  client->SetParent(this);
  client->SetBoundsRect(rect);
}

void TWinControl::DoRemoveDockClient(TControl* /*client*/) {}

bool TWinControl::DoUnDock(TWinControl* newTarget, TControl* client) {
  bool allow = true;
  if (OnUnDock) OnUnDock(this, client, newTarget, allow);
  return allow;
}

// ---------------------------------------------------------------------------------------------
// The docking messages and the ends of lives

void TWinControl::CMDockClient(TMessage& message) {
  TDragDockObject* source = DockSourceOf(message.WParam);
  if (!source || !source->Control()) return;
  const TPoint point = LParamToPoint(message.LParam);
  DockDrop(*source, point.X, point.Y);
}

void TWinControl::CMUnDockClient(TMessage& message) {
  auto* newTarget = ControlOfParam<TWinControl>(message.WParam);
  auto* client = ControlOfParam<TControl>(static_cast<std::uintptr_t>(message.LParam));
  // Only its own client is let go.
  if (!client || client->FHostDockSite != this) return;
  TGuardedPtr<TWinControl> self(this);
  if (!DoUnDock(newTarget, client)) {
    // A refusal is the result 1, which Dock reads as a refusal.
    message.Result = 1;
    return;
  }
  if (!self) return;
  TDockDragAccess::RemoveClient(this, client);
  client->FHostDockSite = nullptr;
  if (FUseDockManager && FDockManager) FDockManager->RemoveControl(client);
  if (self) DoRemoveDockClient(client);
}

void TWinControl::CMDrag(TMessage& message) {
  TDragRec* rec = DragRecOf(message.LParam);
  // Only docking drags with a source are handled; any other drag message is ignored.
  if (!rec || !rec->Source || !rec->Docking) return;
  const TPoint point = ScreenToClient(rec->Pos);
  TDragState state = dsDragMove;
  switch (static_cast<TDragMessage>(message.WParam)) {
    case dmDragEnter:
      state = dsDragEnter;
      break;
    case dmDragLeave:
      state = dsDragLeave;
      break;
    case dmDragMove:
      state = dsDragMove;
      break;
    default:
      return;
  }
  // Leaving starts from false, entering and moving from true; DockOver may change it, and the
  // result is 1 for accept.
  bool accept = state != dsDragLeave;
  DockOver(*rec->Source, point.X, point.Y, state, accept);
  message.Result = accept ? 1 : 0;
}

void TWinControl::DockSiteGoing() {
  RegisterSite(this, false);
  // The drag forgets this site as its target, so no dmDragLeave goes to a site being destroyed.
  if (gSession && gSession->Target.Get() == this) gSession->Target = nullptr;
  // The manager goes first: it may still look at the site and its clients.
  FDockManager.reset();
  // Walks a copy; each client loses its host without any undock message.
  for (TControl* client : std::vector<TControl*>(FDockClients)) client->FHostDockSite = nullptr;
  FDockClients.clear();
}

void TControl::UndockGoing() {
  // A drag of this control ends without a drop.
  if (gSession && gSession->Control.Get() == this) FinishDrag(false);
  TWinControl* host = FHostDockSite;
  if (!host) return;
  TGuardedPtr<TWinControl> guard(host);
  // The control leaves the host's list and manager first; DoRemoveDockClient is called only while
  // the host still exists.
  TDockDragAccess::RemoveClient(host, this);
  FHostDockSite = nullptr;
  if (host->UseDockManager() && host->DockManager()) host->DockManager()->RemoveControl(this);
  if (guard) TDockDragAccess::DoRemove(host, this);
}
