// Controls: windowless and windowed visual components and the messages behind them.
#include "platform/Controls.h"

#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "platform/ActnList.h"
#include "platform/DockTree.h"
#include "platform/Forms.h"
#include "platform/Restore.h"
#include "platform/WinApi.h"
#include "platform/WindowImpl.h"

// Only assigns the field: no window is made, destroyed or shown here, and no showing, alignment or
// window record state is updated along with it.
void TControlAccess::SetHandle(TWinControl* control, HWND handle) {
  control->FHandle = handle;
}

namespace {

// Remembers which control asked for the mouse capture. The system capture names only a window, and
// a windowless control captures through its parent's window, so this pointer tells such children
// apart. Readers check it against GetCapture before trusting it, and the TControl destructor
// clears it when the holder goes.
TGuardedPtr<TControl> gCaptureControl;

// A canvas target for a control: the client area of its window, or for a windowless control its
// area in the parent's client area. The window is looked up at each call, so the canvas follows the
// control through new windows, moves and new parents.
class TControlSurface : public TCanvasTarget {
 public:
  // The surface stays unbound until the first call, when Resolve points it at a window.
  explicit TControlSurface(TControl* control) : FControl(control) {}

  // Without a window the canvas still reports the control's own size, so layout and measuring code
  // can run before any window exists.
  TSize SurfaceSize() const override {
    if (!Resolve()) return TSize{FControl->Width(), FControl->Height()};
    return FSurface.SurfaceSize();
  }
  bool HasPixels() const override { return Resolve(); }
  // A pixel read with no window behind the control yields clInvalidPixel; the drawing calls below
  // are dropped silently in the same case.
  TColor GetPixel(const TDrawState& state, int x, int y) const override {
    return Resolve() ? FSurface.GetPixel(state, x, y) : clInvalidPixel;
  }
  void SetPixel(const TDrawState& state, int x, int y, TColor color) override {
    if (Resolve()) FSurface.SetPixel(state, x, y, color);
  }
  void SetPixels(const TDrawState& state, std::span<const TPoint> points, TColor color) override {
    if (Resolve()) FSurface.SetPixels(state, points, color);
  }
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override {
    if (Resolve()) FSurface.Polyline(state, points);
  }
  void Lines(const TDrawState& state, std::span<const TPoint> ends, bool lastPixels) override {
    if (Resolve()) FSurface.Lines(state, ends, lastPixels);
  }
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override {
    if (Resolve()) FSurface.Polygon(state, points);
  }
  void Rectangle(const TDrawState& state, const TRect& rect) override {
    if (Resolve()) FSurface.Rectangle(state, rect);
  }
  void Ellipse(const TDrawState& state, const TRect& rect) override {
    if (Resolve()) FSurface.Ellipse(state, rect);
  }
  void FillRect(const TDrawState& state, const TRect& rect) override {
    if (Resolve()) FSurface.FillRect(state, rect);
  }
  void FillRects(const TDrawState& state, std::span<const TRect> rects) override {
    if (Resolve()) FSurface.FillRects(state, rects);
  }
  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override {
    if (Resolve()) FSurface.TextOut(state, x, y, text);
  }
  // The result of Resolve is not checked here: text is measured with whatever target FSurface
  // holds after the call.
  TSize TextExtent(const TFontData& font, std::string_view text) const override {
    Resolve();
    return FSurface.TextExtent(font, text);
  }

 private:
  // Points the surface at the control's window (made when missing); false without one.
  bool Resolve() const {
    // A windowed control draws on its own client area, so the offset is zero and no bounds are
    // passed.
    if (auto* win = dynamic_cast<TWinControl*>(FControl)) {
      // Handle() would make a new window; a control being destroyed whose window is already gone
      // must not get one, so the lookup stops here.
      if ((win->ComponentState() & csDestroying) && !win->HandleAllocated()) return false;
      const HWND handle = win->Handle();
      FSurface.Set(handle, false, TPoint{}, std::nullopt);
      return handle != 0;
    }
    // A windowless control draws on its parent's window, which it needs; without a parent, or with
    // a parent that is going and has no window, the surface is unbound.
    TWinControl* parent = FControl->Parent();
    if (!parent || ((parent->ComponentState() & csDestroying) && !parent->HandleAllocated())) {
      FSurface.Set(0, false, TPoint{}, std::nullopt);
      return false;
    }
    const HWND handle = parent->Handle();
    const TRect bounds = FControl->BoundsRect();
    // The control's top-left is passed as the offset together with its bounds rect, so for a
    // control at (10,20)-(110,70) a point drawn at (0,0) lands at (10,20) in the parent's client
    // area.
    FSurface.Set(handle, false, TPoint{bounds.Left, bounds.Top}, bounds);
    return handle != 0;
  }

  TControl* FControl;
  mutable winlayer::TWindowSurface FSurface;
};

// Both ends of the mouse message range count; WndProc excludes WM_MOUSEWHEEL on its own, apart
// from this test.
bool IsClientMouseMessage(UINT msg) {
  return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
}

// Moves each side inward by dx or dy, but the right and bottom edges never pass the new left and
// top. Deflating {0,0,10,10} by 6 gives left 6 and right max(6,4)=6, a zero-width rect rather than
// an inverted one.
TRect Deflate(const TRect& r, int dx, int dy) {
  return TRect{r.Left + dx, r.Top + dy, std::max(r.Left + dx, r.Right - dx),
               std::max(r.Top + dy, r.Bottom - dy)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

TShiftState KeyboardStateToShiftState() {
  // GetKeyState returns a negative value when the key is down, so each test reads the live state
  // of one key or mouse button at the time of the call.
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) shift.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) shift.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) shift.Include(ssMiddle);
  return shift;
}

// Mouse messages carry their key and button flags in WPARAM, but those flags have no Alt bit, so
// Alt is read from the keyboard state instead.
TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift.Include(ssShift);
  if (keys & MK_CONTROL) shift.Include(ssCtrl);
  if (keys & MK_LBUTTON) shift.Include(ssLeft);
  if (keys & MK_RBUTTON) shift.Include(ssRight);
  if (keys & MK_MBUTTON) shift.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

// Bit 29 of a key message's LPARAM is the context code, set when Alt is held. Shift and Ctrl have
// no bit there, so they are read from the keyboard state.
TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (keyData & (1L << 29)) shift.Include(ssAlt);
  return shift;
}

// A hint may be written as "short|long". "Open|Open a file" gives "Open"; a hint without a bar is
// returned whole.
std::string GetShortHint(std::string_view hint) {
  const auto bar = hint.find('|');
  return std::string(bar == std::string_view::npos ? hint : hint.substr(0, bar));
}

// Splits at the first bar only: "Open|Open a file" gives "Open a file", "a|b|c" gives "b|c", and a
// hint without a bar is returned whole, as for the short form.
std::string GetLongHint(std::string_view hint) {
  const auto bar = hint.find('|');
  return std::string(bar == std::string_view::npos ? hint : hint.substr(bar + 1));
}

// Prefers the remembered control when the captured window is the one that control captures
// through: its own window, or its parent's window if it is windowless. HandleAllocated is tested
// first so that the check never creates a window; otherwise the captured window is mapped back to
// its windowed control.
TControl* GetCaptureControl() {
  const HWND capture = GetCapture();
  if (!capture) return nullptr;
  if (TControl* control = gCaptureControl.Get()) {
    auto* win = dynamic_cast<TWinControl*>(control);
    TWinControl* owner = win ? win : control->Parent();
    if (owner && owner->HandleAllocated() && owner->Handle() == capture) return control;
  }
  return FindControl(capture);
}

// A null control clears the remembered one and releases the system capture.
void SetCaptureControl(TControl* control) {
  gCaptureControl = control;
  if (!control) {
    ReleaseCapture();
    return;
  }
  // A windowless control captures through its parent's window. Without a parent it stays
  // remembered, but no system capture is set.
  auto* win = dynamic_cast<TWinControl*>(control);
  TWinControl* owner = win ? win : control->Parent();
  if (!owner) return;
  // Handle() creates the owner's window if it has none yet.
  SetCapture(owner->Handle());
  gCaptureControl = control;
}

// The lookup goes through the window record, so a window that has no record, or a record with no
// control, yields null.
TWinControl* FindControl(HWND handle) {
  winlayer::TWindowRecord* r = winlayer::Record(handle);
  return r ? r->Control : nullptr;
}

// Climbs from the deepest window under the point toward its ancestors and returns the first one
// that has a control. The climb stops at a window without a record, or at one that is neither a
// child nor an MDI child, so it never passes beyond the top-level window.
TWinControl* FindWindowControl(TPoint screenPos) {
  for (HWND handle = WindowFromPoint(screenPos); handle; handle = GetParent(handle)) {
    if (TWinControl* control = FindControl(handle)) return control;
    winlayer::TWindowRecord* r = winlayer::Record(handle);
    if (!r || (r->Kind != winlayer::TWindowKind::Child && r->Kind != winlayer::TWindowKind::MDIChild)) break;
  }
  return nullptr;
}

// The point is turned into the found window's client coordinates; a child hit there wins,
// otherwise the window itself is the target.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
  TWinControl* window = FindWindowControl(screenPos);
  if (!window) return nullptr;
  if (TControl* child = window->ControlAtPos(window->ScreenToClient(screenPos), allowDisabled)) return child;
  return window;
}

// ---------------------------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Changed() {
  if (OnChange) OnChange(this);
}

// Negative values become 0, and 0 means no limit (ConstrainedResize only applies limits above
// zero). A set maximum below the new minimum is raised to it: with MaxWidth 50, SetMinWidth(80)
// makes MaxWidth 80 as well.
void TSizeConstraints::SetMinWidth(int value) {
  if (value == FMinWidth) return;
  FMinWidth = std::max(value, 0);
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
  Changed();
}

// Same rule as SetMinWidth, applied to the height pair.
void TSizeConstraints::SetMinHeight(int value) {
  if (value == FMinHeight) return;
  FMinHeight = std::max(value, 0);
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
  Changed();
}

// A new nonzero maximum below the minimum lowers the minimum: with MinWidth 50, SetMaxWidth(30)
// makes MinWidth 30. SetMaxWidth(0) removes the limit and leaves the minimum alone.
void TSizeConstraints::SetMaxWidth(int value) {
  if (value == FMaxWidth) return;
  FMaxWidth = std::max(value, 0);
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
  Changed();
}

// Same rule as SetMaxWidth, applied to the height pair.
void TSizeConstraints::SetMaxHeight(int value) {
  if (value == FMaxHeight) return;
  FMaxHeight = std::max(value, 0);
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
  Changed();
}

// Copies the four raw limits without re-running the min/max rule of the setters, and fires one
// Changed for all four. Other source types go to the base class.
void TSizeConstraints::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TSizeConstraints*>(source)) {
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FMaxWidth = other->FMaxWidth;
    FMaxHeight = other->FMaxHeight;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // WindowProc starts as this control's own WndProc. A font change is routed so that ParentFont
  // can be dropped, and a constraint change re-runs SetBounds with the current bounds, so new
  // limits take effect at once through ConstrainedResize.
  FWindowProc = [this](TMessage& message) { WndProc(message); };
  FFont.OnChange = [this](TObject*) { FontChangedHandler(); };
  FConstraints.OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

// Undocking comes first, while the control is still whole. The capture pointer is cleared so
// GetCaptureControl cannot hand out a freed control, and the parent's lists are left last.
TControl::~TControl() {
  // A control deleted without Free still leaves its dock site.
  UndockGoing();
  if (gCaptureControl.Get() == this) gCaptureControl = nullptr;
  FActionLink.reset();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::BeforeDestruction() {
  // Undocks before the component teardown starts; the destructor repeats the call for a control
  // deleted without Free.
  UndockGoing();
  TComponent::BeforeDestruction();
}

// Only a control made its own direct parent is rejected. The old parent's lists are left before
// the new parent's are joined, and InsertControl is what sets FParent.
void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

namespace {

// Computes value*multiplier/divider, rounding half away from zero, in 64 bits so the product
// cannot overflow int. Scaled(5,3,2): (15+1)/2 = 8, and Scaled(-5,3,2) = -8.
int Scaled(int value, int multiplier, int divider) {
  const std::int64_t product = static_cast<std::int64_t>(value) * multiplier;
  const std::int64_t half = divider / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divider : -((-product + half) / divider));
}

}  // namespace

// Equal factors change nothing, and a divider of zero or below is rejected before any division. A
// font that follows the parent is not scaled here, since the parent passes its own scaled font
// down.
void TControl::ChangeScale(int multiplier, int divider) {
  if (multiplier == divider || divider <= 0) return;
  if (!FParentFont) FFont.SetHeight(Scaled(FFont.Height(), multiplier, divider));
  const int left = Scaled(FLeft, multiplier, divider);
  const int top = Scaled(FTop, multiplier, divider);
  // The right and bottom edges are scaled too, so that neighbours stay neighbours.
  SetBounds(left, top, Scaled(FLeft + FWidth, multiplier, divider) - left,
            Scaled(FTop + FHeight, multiplier, divider) - top);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // The size is constrained before comparing, so a request that constraints turn into the current
  // size does nothing.
  ConstrainedResize(width, height);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool sized = width != FWidth || height != FHeight;
  // The old area is invalidated before the fields change and the new area after, since Invalidate
  // uses the current bounds; this erases the old spot and paints the new one.
  if (FParent && FVisible) Invalidate();
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (FParent && FVisible) Invalidate();
  UpdateAnchorRules();
  RequestAlign();
  // Resize is not reported while loading; Loaded realigns once loading has ended.
  if (sized && !(ComponentState() & csLoading)) Resize();
}

// Takes the bounds a window reports after it moved. Unlike SetBounds, it does no constraining,
// invalidating, aligning or Resize; WMWindowPosChanged asks the parent to align afterwards.
void TControl::UpdateBoundsRect(const TRect& rect) {
  const bool sized = rect.Width() != FWidth || rect.Height() != FHeight;
  FLeft = rect.Left;
  FTop = rect.Top;
  FWidth = rect.Width();
  FHeight = rect.Height();
  UpdateAnchorRules();
  (void)sized;
}

// Negative sizes become 0; minimums apply before maximums, so a maximum below a minimum (possible
// after Assign) wins. With min 50 and max 200, 30 becomes 50 and 300 becomes 200.
void TControl::ConstrainedResize(int& width, int& height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (FConstraints.MinWidth() > 0) width = std::max(width, FConstraints.MinWidth());
  if (FConstraints.MinHeight() > 0) height = std::max(height, FConstraints.MinHeight());
  if (FConstraints.MaxWidth() > 0) width = std::min(width, FConstraints.MaxWidth());
  if (FConstraints.MaxHeight() > 0) height = std::min(height, FConstraints.MaxHeight());
}

// A windowless control has no frame, so its client area is its whole size at the origin.
TRect TControl::ClientRect() const {
  return TRect{0, 0, FWidth, FHeight};
}

// Adds the frame the control has now to the wanted client width: with Width 100 and ClientWidth
// 96, SetClientWidth(200) sets Width 204.
void TControl::SetClientWidth(int value) {
  SetWidth(value + (FWidth - ClientWidth()));
}

void TControl::SetClientHeight(int value) {
  SetHeight(value + (FHeight - ClientHeight()));
}

void TControl::SetClientSize(int width, int height) {
  SetBounds(FLeft, FTop, width + (FWidth - ClientWidth()), height + (FHeight - ClientHeight()));
}

// Sums the positions of the control and of each ancestor up to one without a parent. TWinControl
// overrides this in the chain, so the walk ends in a windowed ancestor's own origin.
TPoint TControl::ClientOrigin() const {
  if (!FParent) return TPoint{FLeft, FTop};
  const TPoint origin = FParent->ClientOrigin();
  return TPoint{origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return TPoint{point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return TPoint{point.X - origin.X, point.Y - origin.Y};
}

// Converts through screen coordinates, so the parent's own client origin and frame are taken into
// account.
TPoint TControl::ParentToClient(TPoint point) const {
  if (!FParent) return ScreenToClient(point);
  return ScreenToClient(FParent->ClientToScreen(point));
}

TPoint TControl::ClientToParent(TPoint point) const {
  if (!FParent) return ClientToScreen(point);
  return FParent->ScreenToClient(ClientToScreen(point));
}

// Each side alignment anchors the control to the edges it is bound to, e.g. alTop to left, top and
// right. Other values keep the anchors as they were.
void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  switch (value) {
    case alTop:
      FAnchors = akLeft | akTop | akRight;
      break;
    case alBottom:
      FAnchors = akLeft | akRight | akBottom;
      break;
    case alLeft:
      FAnchors = akLeft | akTop | akBottom;
      break;
    case alRight:
      FAnchors = akRight | akTop | akBottom;
      break;
    case alClient:
      FAnchors = akLeft | akTop | akRight | akBottom;
      break;
    default:
      break;
  }
  RequestAlign();
}

// Setting anchors records a new reference layout for AlignControls to work from.
void TControl::SetAnchors(TAnchors value) {
  if (value == FAnchors) return;
  FAnchors = value;
  UpdateAnchorRules();
}

// Records the parent's client size and this control's bounds as the reference from which
// AlignControls recomputes anchored positions. It is skipped while the parent aligns, so that
// bounds set by alignment do not replace the reference; each resize is then computed from the
// reference, and rounding in centred placement does not build up.
void TControl::UpdateAnchorRules() {
  if (!FParent || FParent->FAligning) return;
  const TRect client = FParent->ClientRect();
  FOriginalParentSize = TSize{client.Width(), client.Height()};
  FAnchorRules = TPoint{FLeft, FTop};
  FAnchorSize = TSize{FWidth, FHeight};
}

void TControl::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

// The base control never sizes itself; controls that can report their wanted size in the two
// arguments and return true.
bool TControl::CanAutoSize(int& /*newWidth*/, int& /*newHeight*/) {
  return false;
}

// Skipped while loading; Loaded calls it again once loading has ended.
void TControl::AdjustSize() {
  if (!FAutoSize || (ComponentState() & csLoading)) return;
  int width = FWidth;
  int height = FHeight;
  if (!CanAutoSize(width, height)) return;
  // The aligner owns the aligned dimension: an alTop control keeps its width and takes only the
  // new height, and an alClient control keeps both.
  if (FAlign == alTop || FAlign == alBottom || FAlign == alClient) width = FWidth;
  if (FAlign == alLeft || FAlign == alRight || FAlign == alClient) height = FHeight;
  SetBounds(FLeft, FTop, width, height);
}

void TControl::BringToFront() {
  // A control without a parent can only raise its window, and only if one exists.
  if (!FParent) {
    if (auto* win = dynamic_cast<TWinControl*>(this); win && win->HandleAllocated())
      SetWindowPos(win->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  if (auto* win = dynamic_cast<TWinControl*>(this)) {
    // The end of the list paints last and is hit-tested first by ControlAtPos. Windowless siblings
    // live in their own list, so a windowless control cannot rise above a windowed sibling.
    auto& list = FParent->FWinControls;
    std::erase(list, win);
    list.push_back(win);
    if (win->HandleAllocated())
      SetWindowPos(win->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    auto& list = FParent->FControls;
    std::erase(list, this);
    list.push_back(this);
    Invalidate();
  }
  // The list order breaks ties when aligning, so the parent realigns.
  RequestAlign();
}

void TControl::SendToBack() {
  // A control without a parent is left as it is.
  if (!FParent) return;
  if (auto* win = dynamic_cast<TWinControl*>(this)) {
    // Moving to the front of the list makes the control paint first and be hit-tested last among
    // its kind.
    auto& list = FParent->FWinControls;
    std::erase(list, win);
    list.insert(list.begin(), win);
    if (win->HandleAllocated())
      SetWindowPos(win->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    auto& list = FParent->FControls;
    std::erase(list, this);
    list.insert(list.begin(), this);
    Invalidate();
  }
  RequestAlign();
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  VisibleChanging();
  // TControl::Invalidate does nothing for a hidden control, so the area is invalidated while the
  // control is still visible.
  if (!value && FParent) Invalidate();
  FVisible = value;
  // Handlers of the visibility message may free the control, so each later step checks the guard.
  TGuardedPtr<TControl> self(this);
  Perform(CM_VISIBLECHANGED, value ? 1 : 0);
  if (!self) return;
  SendDockNotification(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  if (!self) return;
  if (value && FParent) Invalidate();
  RequestAlign();
}

// A windowless control is shown when it is visible and its parent is showing.
bool TControl::Showing() const {
  return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::EnabledChanged() {
  Invalidate();
}

void TControl::SetText(const std::string& value) {
  // Only a real change fires CM_TEXTCHANGED.
  if (GetTextValue() == value) return;
  SetTextValue(value);
}

void TControl::SetTextValue(const std::string& value) {
  FText = value;
  // The dock notification is sent only if the control survived the text-change handling.
  TGuardedPtr<TControl> self(this);
  Perform(CM_TEXTCHANGED);
  if (self) SendDockNotification(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetHint(const std::string& value) {
  FHint = value;
}

void TControl::SetShowHint(bool value) {
  // The same value still goes through while it is only inherited, so setting it explicitly ends
  // the link to the parent.
  if (value == FShowHint && !FParentShowHint) return;
  FShowHint = value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED);
}

// Turning the link on copies the parent's value at once; turning it off keeps the current value.
void TControl::SetParentShowHint(bool value) {
  if (value == FParentShowHint) return;
  FParentShowHint = value;
  if (value && FParent) {
    FShowHint = FParent->FShowHint;
    Perform(CM_SHOWHINTCHANGED);
  }
}

void TControl::SetColor(TColor value) {
  // As with the hint, setting the color explicitly breaks an inherited color even when the value
  // is unchanged.
  if (value == FColor && !FParentColor) return;
  FColor = value;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  if (value && FParent) {
    FColor = FParent->FColor;
    Perform(CM_COLORCHANGED);
  }
}

void TControl::ColorChanged() {
  Invalidate();
}

// Assign fires FontChangedHandler, which clears FParentFont because csCreating is not set, so the
// flag is set back afterwards.
void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  if (value && FParent) {
    FFont.Assign(&FParent->FFont);
    FParentFont = true;
  }
}

void TControl::FontChangedHandler() {
  // A font copied from the parent keeps ParentFont; any other change ends it.
  if (!(FControlState & csCreating)) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::FontChanged() {
  Invalidate();
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED);
}

// Compares against GetCaptureControl, so it holds only while the system capture is on the window
// this control captures through.
bool TControl::MouseCapture() const {
  return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool value) {
  if (value == MouseCapture()) return;
  SetCaptureControl(value ? this : nullptr);
}

TBasicAction* TControl::Action() const {
  return FActionLink ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* value) {
  // A null action drops the link entirely.
  if (!value) {
    FActionLink.reset();
    return;
  }
  // The link is made once and reused for later actions. During loading checkDefaults is true, so
  // properties read from the stream win over the action's.
  if (!FActionLink) FActionLink = std::make_unique<TControlActionLink>(this);
  FActionLink->SetAction(value);
  ActionChange(value, (ComponentState() & csLoading) != 0);
}

// Only custom actions carry these properties. With checkDefaults, a property is taken from the
// action only while it still has its default: empty caption, enabled, empty hint, visible, help
// context 0. A control loaded with caption "Save" keeps it; Checked is always copied.
void TControl::ActionChange(TBasicAction* sender, bool checkDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  if (!checkDefaults || Caption().empty()) SetCaption(action->Caption());
  if (!checkDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!checkDefaults || FHint.empty()) SetHint(action->Hint());
  if (!checkDefaults || FVisible) SetVisible(action->Visible());
  if (!checkDefaults || FHelpContext == 0) SetHelpContext(action->HelpContext());
  ActionChecked(action->Checked());
}

void TControl::SetWindowProc(TWndMethod value) {
  // An empty procedure restores the control's own WndProc, so Perform always has something to
  // call.
  FWindowProc = value ? std::move(value) : TWndMethod([this](TMessage& message) { WndProc(message); });
}

// The message goes through FWindowProc, which may be replaced, rather than straight to WndProc;
// Result starts at 0.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  FWindowProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A left press captures the mouse for csCaptureMouse controls and marks a possible click,
      // which HandleMouseMessage completes on release.
      if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
      if (FControlStyle & csClickEvents) FControlState |= csClicked;
      break;
    case WM_LBUTTONUP:
      break;
    default:
      break;
  }
  Dispatch(message);
}

// Coordinates come from LPARAM in this control's client coordinates. With csNoStdEvents the mouse
// events are not raised, but click and capture state is still kept. Handlers may free the control,
// so calls after an event check the guard.
void TControl::HandleMouseMessage(TMessage& message) {
  const int x = GetXLParam(message.LParam);
  const int y = GetYLParam(message.LParam);
  const TShiftState shift = KeysToShiftState(message.WParam);
  const bool events = !(FControlStyle & csNoStdEvents);
  TGuardedPtr<TControl> self(this);
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      if (events) MouseMove(shift, x, y);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const TMouseButton button = message.Msg == WM_LBUTTONDOWN   ? mbLeft
                                  : message.Msg == WM_RBUTTONDOWN ? mbRight
                                                                  : mbMiddle;
      if (button == mbLeft) FControlState |= csLButtonDown;
      if (events) MouseDown(button, shift, x, y);
      // A control that docks by itself starts its dock drag once the mouse moves.
      if (self && button == mbLeft && FDragMode == dmAutomatic && FDragKind == dkDock) BeginDrag(false);
      break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      const TMouseButton button = message.Msg == WM_LBUTTONDBLCLK   ? mbLeft
                                  : message.Msg == WM_RBUTTONDBLCLK ? mbRight
                                                                    : mbMiddle;
      if (button == mbLeft) FControlState |= csLButtonDown;
      // Without csDoubleClicks, a double click arrives as a plain press: no ssDouble and no
      // DblClick.
      const bool doubles = (FControlStyle & csDoubleClicks) != 0;
      TShiftState pressed = shift;
      if (doubles) pressed.Include(ssDouble);
      if (events) MouseDown(button, pressed, x, y);
      if (self && doubles && button == mbLeft) DblClick();
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const TMouseButton button = message.Msg == WM_LBUTTONUP   ? mbLeft
                                  : message.Msg == WM_RBUTTONUP ? mbRight
                                                                : mbMiddle;
      // Releasing the left button ends a csCaptureMouse capture, and a click counts only if the
      // release is inside the client rect; a press dragged off the control and released outside
      // gives no Click. Click runs before MouseUp.
      if (button == mbLeft) {
        FControlState &= ~csLButtonDown;
        if (FControlStyle & csCaptureMouse) SetMouseCapture(false);
        if (FControlState & csClicked) {
          FControlState &= ~csClicked;
          if (ClientRect().Contains(x, y)) Click();
        }
      }
      if (self && events) MouseUp(button, shift, x, y);
      break;
    }
    default:
      break;
  }
}

void TControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      HandleMouseMessage(message);
      return;
    // After the right button is released, the control asks itself for a context menu at the
    // release point in screen coordinates.
    case WM_RBUTTONUP: {
      TGuardedPtr<TControl> self(this);
      HandleMouseMessage(message);
      if (!self) return;
      // The context menu: the window's default processing asks for it.
      TPoint point = ClientToScreen(LParamToPoint(message.LParam));
      Perform(WM_CONTEXTMENU, 0, PointToLParam(point));
      return;
    }
    case WM_CONTEXTMENU: {
      // The message carries a screen point, or (-1, -1) when the keys asked.
      TPoint pos = LParamToPoint(message.LParam);
      // A keyboard request, (-1,-1), is passed on unconverted, and DoContextPopup sees it as is.
      if (pos.X != -1 || pos.Y != -1) {
        pos = ScreenToClient(pos);
        // A point on a window's frame (its caption) is no context of the control: the window's default
        // processing answers it.
        if (dynamic_cast<TWinControl*>(this) && !ClientRect().Contains(pos.X, pos.Y)) break;
      }
      if (DoContextPopup(pos)) {
        message.Result = 1;
        return;
      }
      // An unhandled request on a windowless control goes to its parent with the same screen
      // point; windowed controls pass it up in TWinControl::Dispatch.
      if (FParent && !dynamic_cast<TWinControl*>(this)) {
        message.Result = FParent->Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
        return;
      }
      break;
    }
    // Cancelling a mode also ends this control's capture.
    case WM_CANCELMODE:
      if (MouseCapture()) SetMouseCapture(false);
      break;
    case CM_MOUSEENTER:
      FMouseInControl = true;
      if (OnMouseEnter) OnMouseEnter(this);
      return;
    case CM_MOUSELEAVE:
      FMouseInControl = false;
      if (OnMouseLeave) OnMouseLeave(this);
      return;
    // The base control accepts a hit anywhere inside its bounds; ControlAtPos treats a nonzero
    // result as a hit.
    case CM_HITTEST:
      message.Result = HTCLIENT;
      return;
    case CM_FLOAT:
      // LPARAM carries a pointer to the drag object; null is ignored.
      if (auto* source = reinterpret_cast<TDragDockObject*>(message.LParam)) DoFloatMsg(*source);
      return;
    case CM_FONTCHANGED:
      FontChanged();
      return;
    case CM_COLORCHANGED:
      ColorChanged();
      return;
    case CM_ENABLEDCHANGED:
      EnabledChanged();
      return;
    case CM_TEXTCHANGED:
      // A windowed control's window shows its own text, so only windowless controls repaint here.
      if (!dynamic_cast<TWinControl*>(this)) Invalidate();
      return;
    case CM_PARENTFONTCHANGED:
      if (FParentFont && FParent) {
        // csCreating marks the copy as inherited, so FontChangedHandler keeps ParentFont set.
        FControlState |= csCreating;
        FFont.Assign(&FParent->FFont);
        FControlState &= ~csCreating;
      }
      return;
    case CM_PARENTCOLORCHANGED:
      if (FParentColor && FParent) {
        FColor = FParent->FColor;
        // Performed, not only assigned, so the control repaints and a windowed control passes the
        // color on to its own children.
        Perform(CM_COLORCHANGED);
      }
      return;
    case CM_PARENTSHOWHINTCHANGED:
      if (FParentShowHint && FParent) FShowHint = FParent->FShowHint;
      return;
    default:
      break;
  }
  DefaultHandler(message);
}

// Windowless controls have no default processing, so unhandled messages end here.
void TControl::DefaultHandler(TMessage& /*message*/) {}

// OnClick takes precedence; the action runs only when no OnClick handler is set.
void TControl::Click() {
  if (FActionLink && FActionLink->Action() && !OnClick) {
    FActionLink->Execute(this);
    return;
  }
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// A handler sets the flag to stop the default popup and the passing of the request to the parent.
bool TControl::DoContextPopup(TPoint mousePos) {
  bool handled = false;
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
  return handled;
}

void TControl::Loaded() {
  TComponent::Loaded();
  // The action is applied again with checkDefaults, then anchors are recorded from the loaded
  // bounds, then AutoSize runs, which was skipped while loading.
  if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), true);
  UpdateAnchorRules();
  AdjustSize();
}

// The parent aligns at once and lets this control win ties among controls at the same position.
void TControl::RequestAlign() {
  if (FParent) FParent->AlignControlsNow(this);
}

void TControl::Invalidate() {
  // Asks the parent's window to repaint this control's bounds, erasing first unless csOpaque. With
  // no parent window nothing happens, and Invalidate never creates one.
  if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
  const TRect bounds = BoundsRect();
  ::InvalidateRect(FParent->Handle(), &bounds, !(FControlStyle & csOpaque));
}

// A windowless control paints as part of its parent, so updating means updating the parent.
void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

TCustomForm* TControl::ParentForm() const {
  return GetParentForm(this);
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  // Windowed controls default to the button-face color instead of the base default.
  FColor = clBtnFace;
}

TWinControl::~TWinControl() {
  // The control stops being a dock site and leaves its parent before its window goes.
  DockSiteGoing();
  if (FParent) FParent->RemoveControl(this);
  if (FHandle) DestroyHandle();
  // Children go with their parent, whoever owns them.
  for (;;) {
    TControl* child = nullptr;
    if (!FControls.empty()) {
      child = FControls.back();
    } else if (!FWinControls.empty()) {
      child = FWinControls.back();
    } else {
      break;
    }
    RemoveControl(child);
    child->Free();
  }
}

void TWinControl::BeforeDestruction() {
  // Undocking, leaving the dock-site role and destroying the window happen before the component
  // teardown runs.
  TControl::BeforeDestruction();
  DockSiteGoing();
  DestroyHandle();
}

// Reading the handle creates the window on first use; code that must not create one tests
// HandleAllocated instead.
HWND TWinControl::Handle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  // csCreating is cleared even when CreateWnd throws; while set, font copies keep ParentFont.
  FControlState |= csCreating;
  {
    const TScopeExit creatingEnds([this]() noexcept { FControlState &= ~csCreating; });
    CreateWnd();
  }
  if (!FHandle) return;
  // Children are aligned once the window gives the real client rect.
  AlignControlsNow(nullptr);
}

// Children get WS_CHILD with sibling clipping, and top-level controls get WS_POPUP. Containers
// also clip their children. Calling FParent->Handle() creates the parent's window first, and so on
// up the chain.
void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams{};
  params.Caption = GetTextValue();
  params.Style = FParent ? (WS_CHILD | WS_CLIPSIBLINGS) : WS_POPUP;
  if (FControlStyle & csAcceptsControls) params.Style |= WS_CLIPCHILDREN;
  if (FTabStop) params.Style |= WS_TABSTOP;
  if (!FEnabled) params.Style |= WS_DISABLED;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = FHeight;
  params.WndParent = FParent ? FParent->Handle() : FParentWindow;
  params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WinClassName = ClassName();
}

// A child style with no parent window is rejected before any window is made. The host widget is
// then given the control's font, since the window starts without it.
void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && !params.WndParent)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  CreateWindowHandle(params);
  if (!FHandle) throw EInvalidOperation("Error creating window for '" + Name() + "'");
  if (winlayer::TWindowRecord* r = winlayer::Record(FHandle)) {
    if (r->Host) {
      r->Host->setFont(ToQFont([&] {
        TFontData font = FFont.Data();
        return font;
      }()));
    }
  }
  WindowCreated();
}

// The window kind follows WS_CHILD alone. CreateWnd checks FHandle after this call and throws if
// it is still 0.
void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  const auto kind = (params.Style & WS_CHILD) ? winlayer::TWindowKind::Child : winlayer::TWindowKind::Popup;
  winlayer::CreateWindowRecord(this, params, kind);
}

void TWinControl::DestroyWnd() {}

void TWinControl::DestroyWindowHandle() {
  winlayer::DestroyWindowRecord(FHandle);
  FHandle = 0;
}

// Child windows are destroyed before this one, over a copy of the list so that changes to it do
// not upset the loop. DestroyWnd may already release the window, hence the second check. FShowing
// is reset so the next UpdateShowing shows the new window.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  FControlState |= csDestroyingHandle;
  for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->DestroyHandle();
  DestroyWnd();
  if (FHandle) DestroyWindowHandle();
  FControlState &= ~csDestroyingHandle;
  FShowing = false;
}

// Only a control that has a window is rebuilt. UpdateShowing makes the new window at once if the
// control is showing; otherwise the next Handle() call makes it.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  UpdateShowing();
}

// Only a top-level control is moved to the new parent window at once; a child keeps its parent's
// window.
void TWinControl::SetParentWindow(HWND value) {
  if (value == FParentWindow) return;
  FParentWindow = value;
  if (!FParent && FHandle) {
    ::SetParent(FHandle, value);
  }
  UpdateShowing();
}

// Windowless children come first, then windowed ones. With 2 windowless and 3 windowed children,
// index 3 is FWinControls[1].
TControl* TWinControl::Controls(int index) const {
  const auto count = static_cast<int>(FControls.size());
  if (index < 0 || index >= ControlCount()) throw EListError("Control index out of bounds");
  if (index < count) return FControls[static_cast<std::size_t>(index)];
  return FWinControls[static_cast<std::size_t>(index - count)];
}

// Walks up from the given control, so the control itself counts as contained; null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// pos is in this control's client coordinates. A child must be visible, enabled unless
// allowDisabled, inside its bounds, and must answer CM_HITTEST at the point in its own
// coordinates. Windowed children are tried first, and within each list the last one added first,
// matching the paint order.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) const {
  auto hit = [&](TControl* c) {
    if (!c->Visible() || (!allowDisabled && !c->Enabled())) return false;
    if (!c->BoundsRect().Contains(pos.X, pos.Y)) return false;
    const TPoint local{pos.X - c->Left(), pos.Y - c->Top()};
    return c->Perform(CM_HITTEST, 0, PointToLParam(local)) != 0;
  };
  if (allowWinControls) {
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) return *it;
  }
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

// Only direct children are searched, and names compare case-insensitively.
TControl* TWinControl::FindChildControl(std::string_view name) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (SameText(Controls(i)->Name(), name)) return Controls(i);
  return nullptr;
}

// Each child gets its own copy, so one child's changes do not reach the next. The first nonzero
// result stops the broadcast and becomes the message's result; otherwise the result is left as it
// was.
void TWinControl::Broadcast(TMessage& message) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    TMessage copy = message;
    child->WindowProc()(copy);
    if (copy.Result != 0) {
      message.Result = copy.Result;
      return;
    }
  }
}

// One message is shared by all children and its result is ignored.
void TWinControl::NotifyControls(UINT msg) {
  TMessage message{msg, 0, 0, 0};
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->WindowProc()(message);
}

void TWinControl::InsertControl(TControl* control) {
  // Windowed children also join the end of the tab order.
  control->FParent = this;
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(win);
    FTabList.push_back(win);
  } else {
    FControls.push_back(control);
  }
  // Inherited font, color and hint are copied before anything is notified, so the control never
  // shows stale values. The font copy runs under csCreating so ParentFont survives it.
  if (control->FParentFont) {
    control->FControlState |= csCreating;
    control->FFont.Assign(&FFont);
    control->FControlState &= ~csCreating;
  }
  if (control->FParentColor) control->FColor = FColor;
  if (control->FParentShowHint) control->FShowHint = FShowHint;
  control->UpdateAnchorRules();
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
  // A windowed child may get its window here, if this control is showing.
  if (auto* win = dynamic_cast<TWinControl*>(control)) win->UpdateShowing();
  if (control->FVisible) control->Invalidate();
  AlignControlsNow(control);
}

void TWinControl::RemoveControl(TControl* control) {
  // The control may be half destroyed: it is found by its address, not by its class.
  const auto windowed = std::find_if(FWinControls.begin(), FWinControls.end(),
                                     [control](TWinControl* w) { return w == control; });
  if (windowed != FWinControls.end()) {
    TWinControl* win = *windowed;
    FWinControls.erase(windowed);
    std::erase(FTabList, win);
    // The form stops treating the control as focused or active before it leaves.
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(win, true);
  } else {
    // A windowless control is invalidated while it still has its parent, since Invalidate needs
    // one.
    if (control->FVisible) control->Invalidate();
    std::erase(FControls, control);
  }
  control->FParent = nullptr;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
  AlignControlsNow(nullptr);
}

void TWinControl::EnableAlign() {
  // Each DisableAlign raises the level. Only the call that brings it back to zero realigns, and
  // only if an alignment was asked for meanwhile; calls at level zero are ignored.
  if (FAlignLevel > 0 && --FAlignLevel == 0 && (FControlState & csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  AlignControlsNow(nullptr);
}

// Negative widths become 0. SWP_FRAMECHANGED makes the window recompute its client area, which
// WM_NCCALCSIZE shrinks by the border width.
void TWinControl::SetBorderWidth(int value) {
  if (value == FBorderWidth) return;
  FBorderWidth = std::max(value, 0);
  if (FHandle) {
    SetWindowPos(FHandle, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  Realign();
}

void TWinControl::AlignControlsNow(TControl* control) {
  // FAligning stops re-entry from the SetBounds calls that alignment makes itself, and a control
  // being destroyed no longer aligns.
  if (FAligning || (ComponentState() & csDestroying)) return;
  // While alignment is disabled the request is only noted, for EnableAlign.
  if (FAlignLevel > 0) {
    FControlState |= csAlignmentNeeded;
    return;
  }
  FControlState &= ~csAlignmentNeeded;
  FAligning = true;
  TRect rect = ClientRect();
  // Subclasses may shrink the area the aligned children share.
  AdjustClientRect(rect);
  {
    // FAligning is cleared even if a child's SetBounds throws.
    const TScopeExit aligningEnds([this]() noexcept { FAligning = false; });
    AlignControls(control, rect);
  }
  // The docked controls are the dock manager's to place.
  if (FDockSite && FUseDockManager && FDockManager) FDockManager->ResetBounds(false);
}

void TWinControl::AdjustClientRect(TRect& /*rect*/) {}

void TWinControl::AlignControls(TControl* control, TRect& rect) {
  // Aligned controls share the rect passed in, which AlignControls narrows as it places them;
  // anchored controls use the whole client rect.
  const TRect client = ClientRect();
  // Anchored controls keep their distances to the edges they are anchored to (not while the parent
  // loads: positions set during loading are meant as they are).
  if (!(ComponentState() & csLoading)) {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      // Default anchors and aligned controls need no anchor work, and a control with a zero
      // reference parent size has no reference yet.
      if (c->FAlign != alNone || c->FAnchors == (akLeft | akTop)) continue;
      if (c->FOriginalParentSize.cx == 0 && c->FOriginalParentSize.cy == 0) continue;
      // Offsets run from the recorded reference, not from the last layout. If the client grew from
      // 200 to 260 (dw 60), a control at left 150 anchored top and right moves to 210, one
      // anchored left and right widens by 60, and one anchored to neither moves by half, to 180.
      const int dw = client.Width() - c->FOriginalParentSize.cx;
      const int dh = client.Height() - c->FOriginalParentSize.cy;
      int left = c->FAnchorRules.X, top = c->FAnchorRules.Y;
      int width = c->FAnchorSize.cx, height = c->FAnchorSize.cy;
      const TAnchors a = c->FAnchors;
      if (!(a & akLeft)) left += (a & akRight) ? dw : dw / 2;
      if (!(a & akTop)) top += (a & akBottom) ? dh : dh / 2;
      if ((a & akLeft) && (a & akRight)) width += dw;
      if ((a & akTop) && (a & akBottom)) height += dh;
      c->SetBounds(left, top, width, height);
    }
  }
  // Aligned controls: top, bottom, left, right, then client; within a kind by position, the control
  // being placed winning ties.
  const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign align : order) {
    std::vector<TControl*> list;
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->FAlign == align && c->FVisible) list.push_back(c);
    }
    // Top controls sort by top edge and left ones by left edge. Bottom and right controls sort by
    // their far edge, descending, so the one nearest that edge is placed first and becomes the
    // outermost.
    auto key = [align](const TControl* c) {
      switch (align) {
        case alTop:
          return c->FTop;
        case alBottom:
          return -(c->FTop + c->FHeight);
        case alLeft:
          return c->FLeft;
        case alRight:
          return -(c->FLeft + c->FWidth);
        default:
          return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](const TControl* a, const TControl* b) {
      const int ka = key(a), kb = key(b);
      if (ka != kb) return ka < kb;
      // On equal keys the control being placed sorts first and so takes the outer place;
      // stable_sort keeps list order for the rest.
      return a == control && b != control;
    });
    for (TControl* c : list) {
      // The size the control will take, so that one aligned to the bottom or the right keeps to
      // that edge.
      int width = c->FWidth, height = c->FHeight;
      // For a bottom control with height 10 but a minimum of 25, the top is computed from 25, so
      // the control sits at the edge instead of growing past it.
      c->ConstrainedResize(width, height);
      switch (align) {
        case alTop:
          c->SetBounds(rect.Left, rect.Top, rect.Width(), height);
          // The rect shrinks by the size the control actually took after SetBounds. With client
          // (0,0,300,200): a 30-high top control makes Top 30, a 20-high bottom one makes Bottom
          // 180, a 50-wide left one makes Left 50, and a client control then gets
          // (50,30)-(300,180).
          rect.Top += c->FHeight;
          break;
        case alBottom:
          c->SetBounds(rect.Left, rect.Bottom - height, rect.Width(), height);
          rect.Bottom -= c->FHeight;
          break;
        case alLeft:
          c->SetBounds(rect.Left, rect.Top, width, rect.Height());
          rect.Left += c->FWidth;
          break;
        case alRight:
          c->SetBounds(rect.Right - width, rect.Top, width, rect.Height());
          rect.Right -= c->FWidth;
          break;
        case alClient:
          c->SetBounds(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
          break;
        default:
          break;
      }
      // An overfull layout leaves a rect of zero size, never an inverted one.
      if (rect.Right < rect.Left) rect.Right = rect.Left;
      if (rect.Bottom < rect.Top) rect.Bottom = rect.Top;
    }
  }
}

// Every control from this one up to its form must be visible and enabled; without a form only the
// control itself is checked.
bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  if (!form) return FVisible && FEnabled;
  for (const TWinControl* c = this; c; c = c->FParent) {
    if (!c->FVisible || !c->FEnabled) return false;
    if (c == form) break;
  }
  return true;
}

// Reading FHandle directly never creates a window; a control without one is not focused.
bool TWinControl::Focused() const {
  return FHandle && GetFocus() == FHandle;
}

// Within a form, the form decides the focus. Without a form, a top-level control or one hosted in
// a parent window focuses its own window (creating it if needed); a child without a form is not
// focused.
void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    form->FocusControl(this);
  } else if (FParentWindow || !FParent) {
    ::SetFocus(Handle());
  }
}

void TWinControl::ChangeScale(int multiplier, int divider) {
  // Alignment is held off while the children and then this control scale, so it runs once at the
  // end on the final sizes. The catch only restores the alignment level before rethrowing.
  if (multiplier == divider || divider <= 0) return;
  DisableAlign();
  try {
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(multiplier, divider);
    TControl::ChangeScale(multiplier, divider);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TWinControl::SetTabStop(bool value) {
  if (value == FTabStop) return;
  FTabStop = value;
  // An existing window gets the new style in place, without being rebuilt.
  if (FHandle) {
    const std::uint32_t style = GetWindowStyle(FHandle);
    SetWindowStyle(FHandle, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  Perform(CM_TABSTOPCHANGED);
}

// The position in the parent's tab list, or -1 without a parent or when absent from it.
int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  const auto& list = FParent->FTabList;
  const auto found = std::find(list.begin(), list.end(), this);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  std::erase(list, this);
  // The control is removed first, then reinserted at a position clamped to the shortened list:
  // with three siblings, a value of 10 puts it last and -1 puts it first.
  const int place = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + place, this);
}

// Depth-first: each control comes before the controls it holds, so nested controls take their
// parent's place in the sequence.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* child : FTabList) {
    list.push_back(child);
    child->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const auto count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), current);
  // When current is not in the list, the start is set one step before the first candidate: forward
  // from count-1 so the first step reaches 0, backward from 0 so it reaches count-1.
  int start = found == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
  for (int step = 1; step <= count; ++step) {
    // Wraps in both directions; adding count before the second modulo keeps negative steps in
    // range. With count 4 and start 0 backward, the index is ((0-1)%4+4)%4 = 3.
    const int index = ((start + (goForward ? step : -step)) % count + count) % count;
    TWinControl* c = list[static_cast<std::size_t>(index)];
    if (checkTabStop && !c->FTabStop) continue;
    if (checkParent && c->FParent != this) continue;
    if (!c->CanFocus()) continue;
    // A control that holds other focusable controls is not a stop of its own unless it has a tab stop.
    return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Direct-child filtering is on exactly when tab stops are not required.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

void TWinControl::SelectFirst() {
  // Starts before the first entry of the tab order and looks only for tab stops, at any depth.
  if (TWinControl* first = FindNextControl(nullptr, true, true, false)) first->SetFocus();
}

TRect TWinControl::ClientRect() const {
  // With a window, the system's client rect is used as is.
  if (FHandle) {
    TRect rect;
    GetClientRect(FHandle, rect);
    return rect;
  }
  // Without a window: the frame its style would have.
  TCreateParams params;
  // Without a window, the frame the style would have is estimated, plus the border width on each
  // side. With width 100, insets of 2 and a border width of 3, the client width is 100-5-5 = 90.
  const_cast<TWinControl*>(this)->CreateParamsNoWindow(params);
  TRect insets = winlayer::DefaultInsets(params.Style, params.ExStyle);
  // A top-level form's estimate leaves out the client edge.
  if (const auto* form = dynamic_cast<const TCustomForm*>(this); form && FParent == nullptr)
    insets = winlayer::DefaultInsets(params.Style, params.ExStyle & ~WS_EX_CLIENTEDGE);
  insets = TRect{insets.Left + FBorderWidth, insets.Top + FBorderWidth, insets.Right + FBorderWidth,
                 insets.Bottom + FBorderWidth};
  return TRect{0, 0, std::max(FWidth - insets.Left - insets.Right, 0),
               std::max(FHeight - insets.Top - insets.Bottom, 0)};
}

// The same estimate places the client origin without a window: the parent's client origin plus
// this control's position, frame inset and border width.
TPoint TWinControl::ClientOrigin() const {
  if (FHandle) {
    TPoint origin{0, 0};
    ::ClientToScreen(FHandle, origin);
    return origin;
  }
  TCreateParams params;
  const_cast<TWinControl*>(this)->CreateParamsNoWindow(params);
  const TRect insets = winlayer::DefaultInsets(params.Style, params.ExStyle);
  const TPoint base = FParent ? FParent->ClientOrigin() : TPoint{0, 0};
  return TPoint{base.X + FLeft + insets.Left + FBorderWidth, base.Y + FTop + insets.Top + FBorderWidth};
}

void TWinControl::CreateParamsNoWindow(TCreateParams& params) {
  // CreateParams asks the parent for its window; without windows the style alone matters here.
  params = TCreateParams{};
  {
    // With no parent and no parent window, CreateParams cannot call FParent->Handle() and so
    // creates no windows. TRestore puts both fields back at the end of the scope.
    const TRestore parent(FParent, nullptr);
    const TRestore parentWindow(FParentWindow, 0);
    CreateParams(params);
  }
  // CreateParams saw no parent and chose the popup style, so a parented control gets the child
  // style back for the estimate.
  if (FParent) params.Style = (params.Style & ~WS_POPUP) | WS_CHILD;
}

bool TWinControl::Showing() const {
  // Cached by UpdateShowing; a windowed control may be visible but not showing.
  return FShowing;
}

void TWinControl::UpdateShowing() {
  // A child shows when it is visible and its parent is showing; a top-level control needs a parent
  // window. Becoming shown creates the window.
  const bool showing = FVisible && (FParent ? FParent->FShowing : FParentWindow != 0);
  if (showing) HandleNeeded();
  if (showing != FShowing) {
    FShowing = showing;
    if (FHandle) {
      if (showing) {
        // SW_SHOWNA shows the window without activating it.
        ShowWindow(FHandle, SW_SHOWNA);
      } else {
        ShowWindow(FHandle, SW_HIDE);
      }
    }
    Perform(CM_SHOWINGCHANGED);
  }
  // Windowed children follow, over a copy of the list. Windowless children need nothing, since
  // their Showing is computed from the parent.
  for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->UpdateShowing();
}

void TWinControl::SetVisible(bool value) {
  if (value == FVisible) return;
  TControl::SetVisible(value);
  UpdateShowing();
}

void TWinControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  TControl::SetEnabled(value);
}

void TWinControl::EnabledChanged() {
  // The window's enabled state is kept in step with FEnabled before repainting.
  if (FHandle) EnableWindow(FHandle, FEnabled);
  TControl::EnabledChanged();
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  // The window is kept and reparented only when moving from one parent to another that already has
  // a window; otherwise it is destroyed here and UpdateShowing recreates it if the control is
  // showing.
  const bool keepWindow = FHandle && FParent && parent && parent->HandleAllocated();
  if (FHandle && !keepWindow) DestroyHandle();
  TControl::SetParent(parent);
  if (keepWindow && FHandle) ::SetParent(FHandle, parent->Handle());
  UpdateShowing();
}

void TWinControl::ConstrainedResize(int& width, int& height) {
  TControl::ConstrainedResize(width, height);
  // A dock site's own dock manager may restrict its size further; the last argument tells it
  // whether the parent is aligning.
  if (FDockSite && FUseDockManager && FDockManager)
    FDockManager->ConstrainSiteSize(width, height, FParent && FParent->FAligning);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  ConstrainedResize(width, height);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // With a window, only the window is moved. The fields, anchor reference and the parent's
  // alignment follow when WM_WINDOWPOSCHANGED reports the new rect.
  if (FHandle) {
    SetWindowPos(FHandle, 0, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const bool sized = width != FWidth || height != FHeight;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  UpdateAnchorRules();
  RequestAlign();
  // Without a window, children are realigned to the new client rect here, since no WM_SIZE
  // arrives.
  if (sized) {
    Realign();
    if (!(ComponentState() & csLoading)) Resize();
  }
}

void TWinControl::SetText(const std::string& value) {
  if (GetTextValue() == value) return;
  // With a window the text goes through WM_SETTEXT, whose handler stores FText and sends the
  // change notifications.
  if (FHandle) {
    SetWindowText(FHandle, value);
  } else {
    SetTextValue(value);
  }
}

void TWinControl::Invalidate() {
  // Repaints the whole client area, erasing unless csOpaque; it never creates a window.
  if (FHandle) ::InvalidateRect(FHandle, nullptr, !(FControlStyle & csOpaque));
}

void TWinControl::InvalidateRect(const TRect& rect) {
  if (FHandle) ::InvalidateRect(FHandle, &rect, !(FControlStyle & csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::FontChanged() {
  // Both the host widget and the native toolkit widget, if any, take the font; without a window
  // record only the children are told.
  if (winlayer::TWindowRecord* r = winlayer::Record(FHandle)) {
    const QFont font = ToQFont(FFont.Data());
    if (r->Host) r->Host->setFont(font);
    if (r->Native) r->Native->setFont(font);
  }
  // Children that follow the parent's font copy it on CM_PARENTFONTCHANGED.
  NotifyControls(CM_PARENTFONTCHANGED);
  Invalidate();
}

void TWinControl::ColorChanged() {
  // Children that follow the parent's color copy it on CM_PARENTCOLORCHANGED.
  NotifyControls(CM_PARENTCOLORCHANGED);
  Invalidate();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  UpdateDockManager();
  // Anchors start from the places the children have now that loading ended.
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
  Realign();
}

// Windowless children paint in list order, so later ones cover earlier ones. Each gets WM_PAINT
// with a pointer to its damaged part in its own coordinates: bounds (10,10)-(60,40) and update
// (0,0)-(30,30) give (0,0)-(20,20). The canvas is not passed on; children draw through their own
// canvases.
void TWinControl::PaintControls(TCanvas& canvas, const TRect& updateRect) {
  (void)canvas;
  for (TControl* child : std::vector<TControl*>(FControls)) {
    if (!child->FVisible) continue;
    const TRect bounds = child->BoundsRect();
    const TRect area = IntersectRects(bounds, updateRect);
    if (area.IsEmpty()) continue;
    TRect local{area.Left - bounds.Left, area.Top - bounds.Top, area.Right - bounds.Left,
                area.Bottom - bounds.Top};
    child->Perform(WM_PAINT, 0, reinterpret_cast<LPARAM>(&local));
  }
}

// The window paints first, then its windowless children, then a dock site's dock manager on top.
// Each step checks the guard, since paint handlers may free the control, and EndPaint runs only
// while the window still exists.
void TWinControl::PaintHandler(TMessage& /*message*/) {
  TPaintStruct paint;
  HDC dc = BeginPaint(FHandle, paint);
  if (!dc) return;
  TGuardedPtr<TWinControl> self(this);
  PaintWindow(*dc, paint.rcPaint);
  if (self) PaintControls(*dc, paint.rcPaint);
  if (self && FDockSite && FUseDockManager && FDockManager) FDockManager->PaintSite(*dc);
  if (self && FHandle) EndPaint(FHandle, paint);
}

void TWinControl::PaintWindow(TCanvas& /*canvas*/, const TRect& /*updateRect*/) {}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

bool TWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

bool TWinControl::DialogChar(char32_t /*key*/) {
  return false;
}

// A form with KeyPreview sees the key first. A handler that sets the key to 0 consumes it. The
// possibly changed key is written back to WParam so default processing sees it, and the return
// value tells the caller to skip default processing.
bool TWinControl::DoKeyDown(TMessage& message) {
  auto key = static_cast<std::uint16_t>(message.WParam);
  const TShiftState shift = KeyDataToShiftState(message.LParam);
  TGuardedPtr<TWinControl> self(this);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyDown(key, shift);
    if (key == 0 || !self) return true;
  }
  if (!(FControlStyle & csNoStdEvents)) KeyDown(key, shift);
  message.WParam = key;
  return key == 0 || !self;
}

// Same order as DoKeyDown: form preview, then the control's handler; a key of 0 or a freed control
// ends it.
bool TWinControl::DoKeyUp(TMessage& message) {
  auto key = static_cast<std::uint16_t>(message.WParam);
  const TShiftState shift = KeyDataToShiftState(message.LParam);
  TGuardedPtr<TWinControl> self(this);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyUp(key, shift);
    if (key == 0 || !self) return true;
  }
  if (!(FControlStyle & csNoStdEvents)) KeyUp(key, shift);
  message.WParam = key;
  return key == 0 || !self;
}

// Same order as DoKeyDown, for characters; a character set to 0 is consumed.
bool TWinControl::DoKeyPress(TMessage& message) {
  auto key = static_cast<char32_t>(message.WParam);
  TGuardedPtr<TWinControl> self(this);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyPress(key);
    if (key == 0 || !self) return true;
  }
  if (!(FControlStyle & csNoStdEvents)) KeyPress(key);
  message.WParam = key;
  return key == 0 || !self;
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  TRect rect;
  // The window rect is in screen coordinates and is mapped into the parent's client coordinates; a
  // top-level window takes the bounds from its record instead.
  if (FHandle && GetWindowRect(FHandle, rect)) {
    if (FParent && FParent->HandleAllocated()) {
      MapWindowRect(0, FParent->Handle(), rect);
    } else if (winlayer::TWindowRecord* r = winlayer::Record(FHandle)) {
      rect = r->Bounds;
    }
    const bool sized = rect.Width() != FWidth || rect.Height() != FHeight;
    const bool moved = rect.Left != FLeft || rect.Top != FTop;
    UpdateBoundsRect(rect);
    // A moved or resized child makes its parent realign, letting this child win ties.
    if ((sized || moved) && FParent) FParent->AlignControlsNow(this);
  }
  DefaultHandler(message);
}

void TWinControl::WMPaint(TMessage& message) {
  PaintHandler(message);
}

void TWinControl::WMSetFocus(TMessage& message) {
  if (TCustomForm* form = GetParentForm(this)) {
    TGuardedPtr<TWinControl> self(this);
    // The form learns the new focus before default processing; its handling may free this control.
    form->SetFocusedControl(this);
    if (!self) return;
  }
  DefaultHandler(message);
}

void TWinControl::WMKillFocus(TMessage& message) {
  DefaultHandler(message);
}

void TWinControl::WndProc(TMessage& message) {
  // Mouse messages over or captured by a windowless child go to that child, before the window's own
  // handling (capture, click state) sees them.
  if (IsClientMouseMessage(message.Msg) && message.Msg != WM_MOUSEWHEEL) {
    TControl* target = nullptr;
    TControl* capture = gCaptureControl.Get();
    // A windowless child that holds the capture through this window gets every mouse message.
    if (capture && capture->FParent == this && GetCapture() == FHandle) {
      target = capture;
    } else if (!capture || GetCapture() != FHandle || capture == this) {
      target = ControlAtPos(LParamToPoint(message.LParam), false);
      if (capture == this) target = nullptr;
    }
    if (target) {
      // The point is moved into the child's coordinates, and the child's result becomes this
      // message's result.
      const TPoint point = LParamToPoint(message.LParam);
      message.Result =
          target->Perform(message.Msg, message.WParam,
                          PointToLParam(TPoint{point.X - target->Left(), point.Y - target->Top()}));
      return;
    }
  }
  TControl::WndProc(message);
}

void TWinControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      WMPaint(message);
      return;
    case WM_ERASEBKGND:
      // The background is filled with the control's color over the clip rect and the brush is
      // restored; a result of 1 reports it erased.
      if (HDC dc = reinterpret_cast<HDC>(message.WParam)) {
        const TBrushData saved = dc->Brush().Data();
        dc->Brush().SetData(TBrushData{FColor, bsSolid});
        dc->FillRect(dc->ClipRect());
        dc->Brush().SetData(saved);
      }
      message.Result = 1;
      return;
    case WM_NCCALCSIZE:
      DefaultHandler(message);
      // The system computes the client rect first, then it shrinks by the border width on each
      // side: (0,0,100,50) with border 4 becomes (4,4,96,46).
      if (FBorderWidth > 0) {
        if (TRect* rect = RectOf(message.LParam)) *rect = Deflate(*rect, FBorderWidth, FBorderWidth);
      }
      return;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(message);
      return;
    // A window resize realigns the children to the new client area, then reports Resize unless
    // loading; the guard covers alignment freeing the control.
    case WM_SIZE: {
      DefaultHandler(message);
      TGuardedPtr<TWinControl> self(this);
      Realign();
      if (self && !(ComponentState() & csLoading)) Resize();
      return;
    }
    case WM_SETFOCUS:
      WMSetFocus(message);
      return;
    case WM_KILLFOCUS:
      WMKillFocus(message);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!DoKeyDown(message)) DefaultHandler(message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(message)) DefaultHandler(message);
      return;
    case WM_CHAR: {
      // A control that takes no characters lets its form use them as accelerators.
      if (!(Perform(WM_GETDLGCODE) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) {
        if (TCustomForm* form = GetParentForm(this)) {
          if (form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) return;
        }
      }
      if (!DoKeyPress(message)) DefaultHandler(message);
      return;
    }
    case WM_SYSCHAR:
      // System characters always go to the form first.
      if (TCustomForm* form = GetParentForm(this)) {
        if (form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) return;
      }
      DefaultHandler(message);
      return;
    case WM_MOUSEWHEEL: {
      const TPoint pos = LParamToPoint(message.LParam);
      // The high word is read as signed 16 bits, so a backward turn gives a negative delta.
      const int delta = static_cast<std::int16_t>(HiWord(message.WParam));
      if (DoMouseWheel(KeysToShiftState(LoWord(message.WParam)), delta, pos)) {
        message.Result = 1;
        return;
      }
      DefaultHandler(message);
      return;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(message.LParam);
      // A null text pointer stores an empty text.
      FText = text ? text : "";
      DefaultHandler(message);
      TGuardedPtr<TWinControl> self(this);
      Perform(CM_TEXTCHANGED);
      if (self) SendDockNotification(CM_TEXTCHANGED, 0, 0);
      return;
    }
    case CM_DOCKCLIENT:
      CMDockClient(message);
      return;
    case CM_UNDOCKCLIENT:
      CMUnDockClient(message);
      return;
    case CM_DRAG:
      CMDrag(message);
      return;
    case WM_SETCURSOR: {
      // Only a cursor request for this window's client area is handled. A screen-wide cursor takes
      // precedence, then the windowless child under the mouse, then this control's own cursor; if
      // all are crDefault, default processing picks the cursor.
      if (LoWord(static_cast<WPARAM>(message.LParam)) == HTCLIENT &&
          static_cast<HWND>(message.WParam) == FHandle) {
        TCursor cursor = Screen ? Screen->Cursor() : crDefault;
        if (cursor == crDefault) {
          TPoint point;
          GetCursorPos(point);
          TControl* over = ControlAtPos(ScreenToClient(point), false);
          cursor = over ? over->Cursor() : crDefault;
          if (cursor == crDefault) cursor = FCursor;
        }
        if (cursor != crDefault) {
          ::SetCursor(Screen ? Screen->Cursors(cursor) : LoadStandardCursor(cursor));
          message.Result = 1;
          return;
        }
      }
      DefaultHandler(message);
      return;
    }
    case CM_DIALOGKEY:
    // Dialog keys and characters go to the children, and the first nonzero answer stops them.
    case CM_DIALOGCHAR:
      Broadcast(message);
      return;
    case WM_CAPTURECHANGED: {
      // A windowless child that had the capture through this window loses it too.
      TControl* capture = gCaptureControl.Get();
      // LPARAM names the window that takes the capture. The pointer is cleared before the child is
      // told, so its handler sees no capture.
      if (capture && capture->FParent == this && static_cast<HWND>(message.LParam) != FHandle) {
        gCaptureControl = nullptr;
        capture->Perform(WM_CAPTURECHANGED, message.WParam, message.LParam);
      }
      TControl::Dispatch(message);
      return;
    }
    case CM_ENABLEDCHANGED:
      EnabledChanged();
      return;
    case CM_SHOWHINTCHANGED:
      // Children that follow the parent's hint setting copy it.
      NotifyControls(CM_PARENTSHOWHINTCHANGED);
      return;
    case WM_CONTEXTMENU:
      TControl::Dispatch(message);
      // An unhandled request goes on to the parent.
      if (message.Result == 0 && FParent)
        message.Result = FParent->Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
      return;
    default:
      break;
  }
  // Input the window's own control processes first (the toolkit's control, if any), then the
  // control's events run.
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    // For these, the window's default processing (the toolkit's own control) runs before the
    // control's events, and the events are skipped if it freed the control.
    case WM_MOUSEMOVE: {
      TGuardedPtr<TWinControl> self(this);
      DefaultHandler(message);
      if (self) TControl::Dispatch(message);
      return;
    }
    case WM_RBUTTONUP: {
      TGuardedPtr<TWinControl> self(this);
      // The right release raises its events first; default processing then asks for the context
      // menu, so no second request is made here.
      HandleMouseMessage(message);
      if (!self) return;
      // The default processing replays the toolkit's event and asks for the context menu.
      DefaultHandler(message);
      return;
    }
    default:
      break;
  }
  TControl::Dispatch(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
  // Without a window record, for example before the window exists, the message gets no default
  // processing.
  if (winlayer::TWindowRecord* r = winlayer::Record(FHandle)) winlayer::DefaultProcessing(r, message);
}

// ---------------------------------------------------------------------------------------------
// TGraphicControl and TCustomControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

TGraphicControl::~TGraphicControl() = default;

// The canvas and its surface are made on first use and stay bound to this control, resolving its
// window at each drawing call.
TCanvas& TGraphicControl::Canvas() {
  if (!FCanvas) {
    FSurface = std::make_unique<TControlSurface>(this);
    FCanvas = std::make_unique<TCanvas>(FSurface.get());
  }
  return *FCanvas;
}

void TGraphicControl::Dispatch(TMessage& message) {
  // The clip comes from the rect PaintControls passes, and the font is copied from the control at
  // each paint. The clip is restored even if Paint throws.
  if (message.Msg == WM_PAINT) {
    TCanvas& canvas = Canvas();
    const TClipRegion saved = canvas.ClipRegion();
    if (const TRect* area = RectOf(message.LParam)) canvas.SetClipRegion(*area);
    canvas.Font().Assign(&Font());
    const TScopeExit clipBack([&]() noexcept { canvas.SetClipRegion(saved); });
    Paint();
    return;
  }
  TControl::Dispatch(message);
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

TCustomControl::~TCustomControl() = default;

TCanvas& TCustomControl::Canvas() {
  if (!FCanvas) {
    FSurface = std::make_unique<TControlSurface>(this);
    FCanvas = std::make_unique<TCanvas>(FSurface.get());
  }
  return *FCanvas;
}

// Draws through the control's own canvas, clipped to the damaged area; the clip is restored even
// if Paint throws.
void TCustomControl::PaintWindow(TCanvas& /*dc*/, const TRect& updateRect) {
  TCanvas& canvas = Canvas();
  const TClipRegion saved = canvas.ClipRegion();
  canvas.SetClipRegion(updateRect);
  canvas.Font().Assign(&Font());
  const TScopeExit clipBack([&]() noexcept { canvas.SetClipRegion(saved); });
  Paint();
}

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
  // A new paint box starts at the origin with size 105x105.
  SetBounds(0, 0, 105, 105);
}

// All drawing is left to the OnPaint handler; without one, nothing is drawn.
void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}
