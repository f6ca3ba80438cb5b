// Glyph tool buttons, toolbar docks, toolbars and separators.
#include "controls/StripBars.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/Forms.h"
#include "platform/KeyCodes.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// Saves the pen's settings, draws with a one-pixel solid pen of the given colour, then puts the
// saved settings back, so the caller's pen is the same after the call as before it.
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
  const TPenData saved = canvas.Pen().Data();
  canvas.Pen().SetData(TPenData{color, 1, psSolid, pmCopy, pcRound});
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
  canvas.Pen().SetData(saved);
}

// The form a form-level decision is made for: an MDI child counts as its frame.
TCustomForm* FrameForm(TCustomForm* form) {
  // An MDI child is swapped for the application's main form, so that two MDI children of one frame
  // count as the same form. Any other form, a null form, or an MDI child when there is no
  // Application comes back unchanged.
  if (form && form->FormStyle() == fsMDIChild && Application) return Application->MainForm();
  return form;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What all glyph buttons share: the hot-tracking timer and its owner, the dither pattern of
// exclusive buttons, the live buttons, and the hook that hears of the program's deactivation.

struct TStripButtonUnit {
  // The unit is a function-local static, made on first use and kept until the program ends. The
  // hook and timer callbacks capture nothing, so they reach this shared state through Get.
  static TStripButtonUnit& Get() {
    static TStripButtonUnit unit;
    return unit;
  }

  // A guarded pointer, so it reads null once its button is freed; Tick relies on this to stop a
  // timer whose owner is gone.
  TGuardedPtr<TStripButton> TimerOwner;
  UINT_PTR TimerId = 0;
  std::unique_ptr<TBitmap> Pattern;
  // PatternFace and PatternHighlight hold the colours the cached Pattern was drawn with, so
  // DitherPattern can see that the system colours changed and draw it again.
  TColor PatternFace = 0;
  TColor PatternHighlight = 0;
  // Plain pointers: each button adds itself in its constructor and takes itself out in
  // BeforeDestruction, so the list holds only buttons that are still alive.
  std::vector<TStripButton*> Buttons;
  HHOOK ActivationHook = 0;

  // The activation hook is installed when the first button is added; while it exists, further
  // buttons are only appended.
  void Added(TStripButton* button) {
    Buttons.push_back(button);
    if (!ActivationHook) {
      ActivationHook =
          SetWindowsHookEx(WH_CALLWNDPROC, [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            TStripButtonUnit& unit = Get();
            // The handle is read before Deactivated runs. If a handler frees the last button,
            // Removed unhooks and zeroes ActivationHook, and this saved copy is still the one
            // handed to CallNextHookEx.
            const HHOOK hook = unit.ActivationHook;
            const TCWPStruct* call = CWPStructOf(lParam);
            // Only WM_ACTIVATEAPP with wParam 0, sent to the application's own window, counts as
            // the program losing the activation.
            if (code == HC_ACTION && call && call->message == WM_ACTIVATEAPP && call->wParam == 0 &&
                Application && call->hwnd == Application->Handle())
              unit.Deactivated();
            return CallNextHookEx(hook, code, wParam, lParam);
          });
    }
  }

  // If the leaving button owned the timer, the timer stops. When the last button goes, the pattern
  // and the hook are freed, and the next Added installs the hook again.
  void Removed(TStripButton* button) {
    std::erase(Buttons, button);
    if (TimerOwner.Get() == button) StopTimer();
    if (Buttons.empty()) {
      Pattern.reset();
      if (ActivationHook) UnhookWindowsHookEx(ActivationHook);
      ActivationHook = 0;
    }
  }

  // The program lost the activation: no button stays hot.
  void Deactivated() {
    // Guarded pointers are collected first because MouseLeft runs OnMouseExit handlers, which may
    // free buttons and so change Buttons. The second loop skips any button freed in the meantime.
    std::vector<TGuardedPtr<TStripButton>> hot;
    for (TStripButton* button : Buttons)
      if (button->FMouseInControl) hot.emplace_back(button);
    for (const TGuardedPtr<TStripButton>& button : hot)
      if (button) button->MouseLeft();
  }

  // One timer serves all buttons. Starting it for a new owner kills the previous timer first. It
  // fires every 125 ms as a thread timer with no window.
  void StartTimer(TStripButton* owner) {
    StopTimer();
    TimerOwner = owner;
    TimerId = SetTimer(0, 0, 125, [](HWND, UINT, UINT_PTR, std::uint32_t) { Get().Tick(); });
  }

  void StopTimer() {
    if (TimerId) KillTimer(0, TimerId);
    TimerId = 0;
    TimerOwner = nullptr;
  }

  // On each tick, the owner stops being hot once the control under the cursor is no longer the
  // owner, and MouseLeft then stops the timer. While a mouse button is held on the owner,
  // MouseLeft does nothing, so the timer keeps ticking. A freed owner just stops the timer.
  void Tick() {
    TStripButton* owner = TimerOwner.Get();
    if (!owner) {
      StopTimer();
      return;
    }
    TPoint cursor;
    GetCursorPos(cursor);
    if (FindDragTarget(cursor, true) != owner) owner->MouseLeft();
  }

  // The 8 x 8 pattern of exclusive buttons: button face with every pixel whose coordinates have the
  // same parity in button highlight.
  TBitmap& DitherPattern() {
    const TColor face = ColorToRGB(clBtnFace);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    // A pattern built for other colours is dropped here and drawn again below.
    if (Pattern && (PatternFace != face || PatternHighlight != highlight)) Pattern.reset();
    if (!Pattern) {
      Pattern = std::make_unique<TBitmap>(8, 8);
      Pattern->Canvas().FillColor(TRect{0, 0, 8, 8}, face);
      // Example: row 0 gets highlight at x = 0, 2, 4, 6 and row 1 at x = 1, 3, 5, 7, a
      // checkerboard of half the pixels.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          if ((x & 1) == (y & 1)) Pattern->Canvas().SetPixels(x, y, highlight);
      PatternFace = face;
      PatternHighlight = highlight;
    }
    return *Pattern;
  }
};

// ---------------------------------------------------------------------------------------------
// TStripButton

TStripButton::TStripButton(TComponent* owner)
    : TGraphicControl(owner), FGlyph(std::make_unique<TButtonGlyph>()) {
  // The button makes its own clicks (on release inside, or on the press that drops its menu down).
  SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks);
  // The default size is 23 by 22 pixels; SetDropdownCombo adds 11 to the width for the arrow part.
  SetBounds(0, 0, 23, 22);
  SetColor(clBtnFace);
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
  // Joining the unit installs its activation hook if this is the first button.
  TStripButtonUnit::Get().Added(this);
}

TStripButton::~TStripButton() = default;

void TStripButton::BeforeDestruction() {
  // A button freed while hot, pressed or holding the capture lets go of all of it.
  if (MouseCapture()) SetMouseCapture(false);
  // The press and hot flags are cleared before Removed, and Removed stops the timer if this button
  // owns it.
  FMouseIsDown = false;
  FMouseInControl = false;
  TStripButtonUnit::Get().Removed(this);
  // Glyph changes made during teardown then no longer call Invalidate on a button that is going
  // away.
  FGlyph->OnChange = nullptr;
  TGraphicControl::BeforeDestruction();
}

// The button that the shared timer is hot-tracking now, or null.
TStripButton* TStripButton::TimerOwner() {
  return TStripButtonUnit::Get().TimerOwner.Get();
}

// A button is opaque unless it is flat and FOpaque is off. This is the same rule Paint uses to
// decide whether to draw through an off-screen buffer.
void TStripButton::ApplyOpaqueStyle() {
  if (FOpaque || !FFlat)
    SetControlStyle(ControlStyle() | csOpaque);
  else
    SetControlStyle(ControlStyle() & ~csOpaque);
}

// A flat, transparent button that must erase is invalidated with its style as it is. Otherwise
// csOpaque is set only around the Invalidate call and the old style is put back, so the
// invalidation is made as for an opaque control whatever the button's own style.
void TStripButton::Redraw(bool erase) {
  if (FFlat && !FOpaque && erase) {
    Invalidate();
    return;
  }
  const TControlStyle saved = ControlStyle();
  SetControlStyle(saved | csOpaque);
  Invalidate();
  SetControlStyle(saved);
}

// Group 0 and buttons without a parent do nothing. Otherwise CM_BUTTONPRESSED, carrying the group
// index and this button, is broadcast to the siblings, and each sibling's Dispatch passes it to
// ButtonPressed.
void TStripButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(message);
}

// This keeps at most one button of a group down. When the sender and this button are both down,
// this one goes up. Copying AllowAllUp makes the whole group share the setting the sender has.
void TStripButton::ButtonPressed(int groupIndex, TStripButton* sender) {
  if (groupIndex != FGroupIndex || !sender || sender == this) return;
  if (sender->FDown && FDown) {
    FDown = false;
    FState = bsUp;
    Invalidate();
  }
  FAllowAllUp = sender->FAllowAllUp;
}

// Example: in group 1 without AllowAllUp, SetDown(false) on the down button is refused, while
// SetDown(true) on another button broadcasts and raises the first one. A button in group 0 can
// never be down.
void TStripButton::SetDown(bool value) {
  if (FGroupIndex == 0) value = false;
  if (value == FDown) return;
  if (FDown && !FAllowAllUp) return;
  FDown = value;
  FState = value ? bsExclusive : bsUp;
  Invalidate();
  if (value) UpdateExclusive();
}

// Broadcasting even when the button is not down spreads this button's AllowAllUp to the rest of
// the group through ButtonPressed.
void TStripButton::SetGroupIndex(int value) {
  FGroupIndex = value;
  UpdateExclusive();
}

void TStripButton::SetAllowAllUp(bool value) {
  FAllowAllUp = value;
  UpdateExclusive();
}

void TStripButton::SetDisplayMode(TButtonDisplayMode value) {
  if (value == FDisplayMode) return;
  FDisplayMode = value;
  Invalidate();
}

void TStripButton::SetDropdownArrow(bool value) {
  if (value == FDropdownArrow) return;
  FDropdownArrow = value;
  Invalidate();
}

void TStripButton::SetDropdownCombo(bool value) {
  if (value == FDropdownCombo) return;
  FDropdownCombo = value;
  // The 11 pixels are the width of the arrow part. While loading, the width is left as it was
  // loaded, and shrinking never goes below 1.
  if (!(ComponentState() & csLoading)) SetWidth(value ? Width() + 11 : std::max(Width() - 11, 1));
  Invalidate();
}

void TStripButton::SetDropdownMenu(TPopupMenu* value) {
  if (value == FDropdownMenu) return;
  // The free notification makes Notification clear FDropdownMenu when the menu is freed, so no
  // dangling pointer is kept.
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = value;
  if (FDropdownMenu) FDropdownMenu->FreeNotification(this);
  if (FDropdownArrow) Invalidate();
}

void TStripButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FDropdownMenu) FDropdownMenu = nullptr;
}

void TStripButton::SetFlat(bool value) {
  if (value == FFlat) return;
  FFlat = value;
  ApplyOpaqueStyle();
  Redraw(true);
}

void TStripButton::SetOpaque(bool value) {
  if (value == FOpaque) return;
  FOpaque = value;
  ApplyOpaqueStyle();
  Invalidate();
}

void TStripButton::SetGlyph(TBitmap* value) {
  FGlyph->SetGlyph(value);
  Invalidate();
}

void TStripButton::SetLayout(TButtonLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Invalidate();
}

void TStripButton::SetMargin(int value) {
  // -1 is the lowest margin accepted; any value below it is ignored.
  if (value < -1 || value == FMargin) return;
  FMargin = value;
  Invalidate();
}

void TStripButton::SetNumGlyphs(TStripNumGlyphs value) {
  // Zero is ignored and any value above 5 is cut to 5 before it reaches the glyph.
  if (value == 0) return;
  value = std::min(value, 5);
  if (value != FGlyph->NumGlyphs()) FGlyph->SetNumGlyphs(value);
}

void TStripButton::SetOldDisabledStyle(bool value) {
  FGlyph->SetOldDisabledStyle(value);
}

void TStripButton::SetSpacing(int value) {
  if (value == FSpacing) return;
  FSpacing = value;
  Invalidate();
}

void TStripButton::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  Invalidate();
}

void TStripButton::Loaded() {
  TGraphicControl::Loaded();
  // The glyph is built only once all properties are read, in its disabled form when the button is
  // disabled.
  FGlyph->CreateButtonGlyph(Enabled() ? bsUp : bsDisabled);
}

bool TStripButton::InsidePressArea(int x, int y) const {
  // With a combo menu, the right 11 pixels belong to the arrow. Example: at a width of 34, only x
  // from 0 to 22 counts as a press on the button itself.
  const int width = (FDropdownCombo && FDropdownMenu) ? ClientWidth() - 11 : ClientWidth();
  return x >= 0 && x < width && y >= 0 && y < ClientHeight();
}

void TStripButton::MouseEntered() {
  // A disabled or already hot button is left alone. Only bsUp turns into bsMouseIn, so a pressed
  // or exclusive button keeps its look, and the redraw erases only when the button is down.
  if (!Enabled() || FMouseInControl) return;
  FMouseInControl = true;
  if (FState == bsUp) FState = bsMouseIn;
  Redraw(FDown);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TStripButton::MouseLeft() {
  // While the mouse button is held on the control, leaving does nothing, so dragging off and back
  // keeps the press alive.
  if (!Enabled() || !FMouseInControl || FMouseIsDown) return;
  FMouseInControl = false;
  // During Click (FInClick), bsDown is kept, so the button stays drawn pressed while its menu is
  // open or its handler runs.
  if (FState == bsMouseIn || (!FInClick && FState == bsDown)) FState = bsUp;
  Redraw(true);
  TStripButtonUnit& unit = TStripButtonUnit::Get();
  if (unit.TimerOwner.Get() == this) unit.StopTimer();
  if (OnMouseExit) OnMouseExit(this);
}

void TStripButton::UpdateTracking() {
  if (!Enabled()) return;
  TPoint cursor;
  GetCursorPos(cursor);
  // The hot state is checked again against where the cursor really is now, after a click or after
  // a release outside the button.
  if (FindDragTarget(cursor, true) == this)
    MouseEntered();
  else
    MouseLeft();
}

void TStripButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The guard is needed because the base MouseDown may run an OnMouseDown handler that frees the
  // button.
  TGuardedPtr<TStripButton> self(this);
  TGraphicControl::MouseDown(button, shift, x, y);
  if (!self || !Enabled()) return;
  if (button != mbLeft) {
    MouseEntered();
    return;
  }
  if (!FMouseInControl) MouseEntered();
  if (!self) return;
  // The menu part is the whole button without a combo, or only the right 11 pixels with one.
  // Example: at a width of 34, a combo press at x of 23 or more drops the menu.
  FMenuIsDown = FDropdownMenu && (!FDropdownCombo || x >= Width() - 11);
  // An up button is drawn pressed. A down button repaints only if it may go up; a down button
  // without AllowAllUp keeps its look.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  } else if (FAllowAllUp) {
    Invalidate();
  }
  // A menu press clicks at once, on the press itself. Any other left press sets FMouseIsDown, and
  // the click waits for the release in MouseUp.
  if (FMenuIsDown) {
    Click();
    if (!self) return;
  } else {
    FMouseIsDown = true;
  }
  // Cleared after Click, so Paint draws the arrow part sunken only while the menu is open.
  FMenuIsDown = false;
}

void TStripButton::MouseMove(TShiftState shift, int x, int y) {
  TGuardedPtr<TStripButton> self(this);
  TGraphicControl::MouseMove(shift, x, y);
  if (!self) return;
  TStripButtonUnit& unit = TStripButtonUnit::Get();
  // Hot tracking starts here rather than from CM_MOUSEENTER. When the cursor is over this button
  // and the timer is not yet its own, the previous owner leaves first.
  if (unit.TimerOwner.Get() != this) {
    TPoint cursor;
    GetCursorPos(cursor);
    if (FindDragTarget(cursor, true) == this) {
      if (TStripButton* previous = unit.TimerOwner.Get()) previous->MouseLeft();
      if (!self) return;
      // The active form is the parent form of the control that owns the active window; failing
      // that, that window's own control if it is a form.
      TCustomForm* active = nullptr;
      if (TWinControl* window = FindControl(GetActiveWindow())) active = GetParentForm(window);
      if (!active) active = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow()));
      const bool ours = !active || FrameForm(active) == FrameForm(GetParentForm(this));
      // Tracking starts only while the program is active and the active form is this button's
      // form, with MDI children counted as their frame, or when no active form was found.
      if (Application && Application->Active() && ours) {
        unit.StartTimer(this);
        MouseEntered();
        if (!self) return;
      }
    }
  }
  // While pressed, the state follows the cursor: exclusive if the button is down, bsDown inside
  // the press area, bsUp outside. It repaints only when the state changes.
  if (FMouseIsDown) {
    const TStripButtonState state = FDown ? bsExclusive : InsidePressArea(x, y) ? bsDown : bsUp;
    if (state != FState) {
      FState = state;
      Invalidate();
    }
  }
}

void TStripButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGuardedPtr<TStripButton> self(this);
  // Releasing the right button drops the press and the hot state before the base handler's events
  // run.
  if (button == mbRight && Enabled()) {
    FMouseIsDown = false;
    MouseLeft();
  }
  TGraphicControl::MouseUp(button, shift, x, y);
  // Only a left release that ends a press begun on this button goes on from here.
  if (!self || button != mbLeft || !FMouseIsDown) return;
  FMouseIsDown = false;
  const bool inside = InsidePressArea(x, y);
  if (inside && FGroupIndex != 0) {
    // Raising a button can still be refused by SetDown when the group does not allow all buttons
    // up.
    SetDown(!FDown);
  } else if (!inside && FDown) {
    FState = bsExclusive;
    Invalidate();
  }
  if (inside)
    Click();
  else
    UpdateTracking();
}

void TStripButton::DblClick() {
  // Double clicks are passed on only while the button is down.
  if (FDown) TGraphicControl::DblClick();
}

TPoint TStripButton::DropdownPoint() const {
  // A button on a toolbar docked at the left or right side opens its menu beside itself.
  if (const auto* toolbar = dynamic_cast<const TStripToolbar*>(Parent())) {
    if (TDockStrip* dock = toolbar->DockedTo()) {
      // The point is in screen coordinates: the top-right corner for a left dock, the top-left for
      // a right dock, and the bottom-left corner otherwise.
      if (dock->Position() == dpLeft) return ClientToScreen(TPoint{Width(), 0});
      if (dock->Position() == dpRight) return ClientToScreen(TPoint{0, 0});
    }
  }
  return ClientToScreen(TPoint{0, Height()});
}

void TStripButton::Click() {
  TGuardedPtr<TStripButton> self(this);
  // FInClick keeps bsDown through the MouseLeft below, so the button looks pressed while its
  // action runs.
  FInClick = true;
  if (FState == bsUp || FState == bsMouseIn) {
    FState = bsDown;
    Invalidate();
  }
  MouseLeft();
  if (!self) return;
  // A button without a menu, or a combo pressed on its main part, raises the ordinary click. Any
  // other press opens the menu.
  if (!FDropdownMenu || (FDropdownCombo && !FMenuIsDown)) {
    TGraphicControl::Click();
  } else {
    // The menu is guarded because Popup may run code that frees it; its alignment and popup
    // component are put back only if it still exists.
    TGuardedPtr<TPopupMenu> menu(FDropdownMenu);
    if (MouseCapture()) SetMouseCapture(false);
    const TPopupAlignment saved = menu->Alignment();
    TPopupAlignment alignment = paLeft;
    if (const auto* toolbar = dynamic_cast<const TStripToolbar*>(Parent()))
      if (toolbar->DockedTo() && toolbar->DockedTo()->Position() == dpRight) alignment = paRight;
    menu->SetAlignment(alignment);
    menu->SetPopupComponent(this);
    const TPoint point = DropdownPoint();
    menu->Popup(point.X, point.Y);
    if (menu) {
      menu->SetAlignment(saved);
      menu->SetPopupComponent(nullptr);
    }
    if (!self) return;
    // The mouse presses that waited while the menu was open: a press on this button closed the
    // menu and must not open it again, so the presses and double clicks on it go; everything else
    // is queued again in its order.
    TRect screenBounds{0, 0, Width(), Height()};
    const TPoint origin = ClientToScreen(TPoint{0, 0});
    screenBounds = TRect{origin.X, origin.Y, origin.X + Width(), origin.Y + Height()};
    std::vector<TMsg> kept;
    TMsg msg;
    // Every queued message from WM_LBUTTONDOWN through WM_MBUTTONDBLCLK is taken out, releases
    // included. Each one's client point is turned into screen coordinates of its own window before
    // the test against the button.
    while (PeekMessage(msg, 0, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) {
      const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                         msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONDBLCLK ||
                         msg.message == WM_MBUTTONDOWN || msg.message == WM_MBUTTONDBLCLK;
      TPoint point = LParamToPoint(msg.lParam);
      ::ClientToScreen(msg.hwnd, point);
      if (press && screenBounds.Contains(point.X, point.Y)) continue;
      kept.push_back(msg);
    }
    // The messages kept are posted back in the order they were taken out.
    for (const TMsg& m : kept) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
  }
  if (!self) return;
  FInClick = false;
  // A button left at bsDown by the click goes back up. A freed or dying button skips the repaint
  // and the tracking check.
  if (FState == bsDown) FState = bsUp;
  if (!(ComponentState() & csDestroying)) {
    Invalidate();
    UpdateTracking();
  }
}

void TStripButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_BUTTONPRESSED:
      // WParam carries the group index and LParam the sender, as UpdateExclusive packed them.
      ButtonPressed(static_cast<int>(message.WParam), reinterpret_cast<TStripButton*>(message.LParam));
      return;
    case CM_MOUSEENTER:
      // Hot tracking starts from mouse moves; the class library's enter event is not raised.
      return;
    case CM_MOUSELEAVE:
      MouseLeft();
      return;
    case CM_ENABLEDCHANGED:
      FGlyph->CreateButtonGlyph(Enabled() ? bsUp : bsDisabled);
      UpdateTracking();
      Invalidate();
      return;
    case CM_DIALOGCHAR: {
      if (IsAcceleratorChar(static_cast<char32_t>(message.WParam), Caption()) && Enabled() && Visible() &&
          Parent() && Parent()->Showing()) {
        Click();
        // A result of 1 marks the accelerator as handled; a character that doesn't match falls
        // through to the base handler.
        message.Result = 1;
        return;
      }
      break;
    }
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      TGraphicControl::Dispatch(message);
      Redraw(true);
      return;
    case CM_SYSCOLORCHANGE:
      // DitherPattern is called only for its side effect of building the pattern again for new
      // colours; the glyph is then rebuilt for the current state.
      TStripButtonUnit::Get().DitherPattern();  // made again when the colours changed
      FGlyph->Invalidate();
      FGlyph->CreateButtonGlyph(FState);
      Invalidate();
      return;
    default:
      break;
  }
  TGraphicControl::Dispatch(message);
}

void TStripButton::Paint() {
  TCanvas& target = Canvas();
  // An opaque or non-flat button draws onto an off-screen bitmap filled with its colour and copies
  // it in one Draw. A flat, transparent button draws straight onto its canvas, so what lies
  // beneath stays visible.
  const bool buffered = FOpaque || !FFlat;
  std::unique_ptr<TBitmap> buffer;
  if (buffered) {
    buffer = std::make_unique<TBitmap>(Width(), Height());
    buffer->Canvas().FillColor(TRect{0, 0, Width(), Height()}, Color());
  }
  TCanvas& canvas = buffered ? buffer->Canvas() : target;

  // Painting also corrects the state. A disabled button becomes bsDisabled and loses any press. A
  // re-enabled one comes back as exclusive if it is down in a group, and up otherwise.
  if (!Enabled()) {
    FState = bsDisabled;
    FMouseIsDown = false;
  } else if (FState == bsDisabled) {
    FState = (FDown && FGroupIndex != 0) ? bsExclusive : bsUp;
  }
  canvas.Font().Assign(&Font());
  TRect paintRect{0, 0, Width(), Height()};
  const bool pressed = FState == bsDown || FState == bsExclusive;
  const bool hot = FMouseInControl && Enabled();
  const bool combo = FDropdownCombo && FDropdownMenu;
  // A flat button that is neither pressed nor hot gets no edge at all; a combo only takes the
  // arrow's 11 pixels off the area.
  if (FFlat && !pressed && !hot) {
    if (combo) paintRect.Right -= 11;
  } else {
    // Flat buttons get thin single edges; others get full raised or sunken edges with the middle
    // filled.
    const unsigned raised = FFlat ? BDR_RAISEDINNER : EDGE_RAISED;
    const unsigned sunken = FFlat ? BDR_SUNKENOUTER : EDGE_SUNKEN;
    const unsigned flags = FFlat ? BF_RECT : BF_RECT | BF_MIDDLE | BF_SOFT;
    if (combo) {
      TRect arrow{paintRect.Right - 11, paintRect.Top, paintRect.Right - 2, paintRect.Bottom};
      // The arrow part sinks only while its menu is open after a menu press; otherwise it stays
      // raised.
      DrawEdge(canvas, arrow, pressed && FMenuIsDown ? sunken : raised, flags);
      paintRect.Right -= 11;
    }
    TRect main = paintRect;
    // When a combo's menu press is pressed, only the arrow part sinks and the main part stays
    // raised.
    DrawEdge(canvas, main, pressed && !(combo && FMenuIsDown) ? sunken : raised, flags);
  }
  // Example: a non-flat 23 by 22 button has the glyph area from (2, 2) to (21, 20).
  const int inset = FFlat ? 1 : 2;
  paintRect =
      TRect{paintRect.Left + inset, paintRect.Top + inset, paintRect.Right - inset, paintRect.Bottom - inset};

  TPoint offset{0, 0};
  if (pressed && !(combo && FMenuIsDown)) {
    offset = TPoint{1, 1};
    // Tiles start on multiples of 8 and are clipped to the area. Example: Left of 2 gives tiles at
    // x = 0, 8, 16. A flat, hot, exclusive button shows no pattern.
    if (FState == bsExclusive && !(FFlat && hot)) {
      TBitmap& pattern = TStripButtonUnit::Get().DitherPattern();
      const TClipRegion saved = canvas.ClipRegion();
      canvas.IntersectClipRect(paintRect);
      for (int y = paintRect.Top & ~7; y < paintRect.Bottom; y += 8)
        for (int x = paintRect.Left & ~7; x < paintRect.Right; x += 8) canvas.Draw(x, y, pattern);
      canvas.SetClipRegion(saved);
    }
  } else if (pressed) {
    offset = TPoint{0, 0};
  }
  // The glyph is drawn unless the mode is text only, and the text unless it is glyph only. The
  // small arrow inside the glyph area is drawn only for a non-combo button with an arrow and a
  // menu.
  FGlyph->Draw(canvas, paintRect, offset, FDisplayMode != dmTextOnly, FDisplayMode != dmGlyphOnly, Caption(),
               FWordWrap, FLayout, FMargin, FSpacing, FDropdownArrow && !FDropdownCombo && FDropdownMenu,
               FState, true);
  if (combo) DrawDropArrow(canvas, Enabled(), Width() - 13, Height() / 2 - 1);
  if (buffered) target.Draw(0, 0, *buffer);
}

// ---------------------------------------------------------------------------------------------
// Rows of a dock

std::vector<int> ArrangeDockRows(std::vector<TDockRowItem*> items, int dockLength, bool limitToOneRow) {
  // With one row allowed, every toolbar is put in row 0 before sorting.
  if (limitToOneRow)
    for (TDockRowItem* item : items) item->Row = 0;
  // In order of row and position; a toolbar without a position comes after the others of its row.
  std::stable_sort(items.begin(), items.end(), [](const TDockRowItem* a, const TDockRowItem* b) {
    if (a->Row != b->Row) return a->Row < b->Row;
    const int pa = a->Pos < 0 ? INT32_MAX : a->Pos;
    const int pb = b->Pos < 0 ? INT32_MAX : b->Pos;
    return pa < pb;
  });
  // Rows numbered from 0 without gaps.
  std::vector<int> thicknesses;
  // INT32_MIN can't equal any row, so the first item always opens a row. Each row is at least 8
  // thick. Example: rows 0, 3, 3, 7 become 0, 1, 1, 2.
  int previousRow = INT32_MIN;
  for (TDockRowItem* item : items) {
    if (item->Row != previousRow) {
      previousRow = item->Row;
      thicknesses.push_back(8);
    }
    item->Row = static_cast<int>(thicknesses.size()) - 1;
    thicknesses.back() = std::max(thicknesses.back(), item->Thickness);
  }
  // In each row, positions are first pushed right so no toolbar overlaps the one before, and an
  // unset -1 lands at the end of the previous toolbar.
  for (int row = 0; row < static_cast<int>(thicknesses.size()); ++row) {
    std::vector<TDockRowItem*> inRow;
    for (TDockRowItem* item : items)
      if (item->Row == row) inRow.push_back(item);
    int end = 0;
    for (TDockRowItem* item : inRow) {
      if (item->Pos < end) item->Pos = end;
      end = item->Pos + item->Length;
    }
    // A row reaching past the end moves back as a whole, then no toolbar starts before 0.
    if (const int over = end - dockLength; over > 0)
      for (TDockRowItem* item : inRow) item->Pos -= over;
    // Example: dock length 100, toolbars at 0 (length 40) and 70 (length 50). The end is 120, so
    // both move back 20, to -20 and 50, and this pass makes them 0 and 50. A row longer than the
    // dock still overflows at the end.
    end = 0;
    for (TDockRowItem* item : inRow) {
      if (item->Pos < end) item->Pos = end;
      end = item->Pos + item->Length;
    }
  }
  return thicknesses;
}

// The first 5 pixels of each row mean a new row before it, and the middle means the row itself.
// Example, rows {26, 26}: offset 3 gives (0, new), 10 gives (0), 23 gives (1, new), 40 gives (1),
// and 49 or more gives (2, new).
TDockRowHit DockRowAt(const std::vector<int>& rowThicknesses, int offset) {
  int start = 0;
  for (int row = 0; row < static_cast<int>(rowThicknesses.size()); ++row) {
    const int end = start + rowThicknesses[static_cast<std::size_t>(row)];
    if (offset < start + 5) return TDockRowHit{row, true};
    if (offset < end - 5) return TDockRowHit{row, false};
    start = end;
  }
  return TDockRowHit{static_cast<int>(rowThicknesses.size()), true};
}

// ---------------------------------------------------------------------------------------------
// The floating toolbars of the forms: hidden while the program is inactive or their form is hidden
// or minimised. A form's window procedure is replaced once however many toolbars watch it.

struct TFloatingToolbars {
  // Count is the number of toolbars watching the form, and Old is the window procedure that was
  // there before.
  struct TWatch {
    TCustomForm* Form = nullptr;
    int Count = 0;
    TWndMethod Old;
  };
  // By the form's component, which stays valid to ask while the form is being freed.
  std::map<const TComponent*, TWatch> Forms;
  // Every toolbar adds itself in its constructor and takes itself out in BeforeDestruction,
  // floating or not.
  std::vector<TStripToolbar*> Toolbars;
  HHOOK ActivationHook = 0;

  static TFloatingToolbars& Get() {
    static TFloatingToolbars registry;
    return registry;
  }

  void Watch(TCustomForm* form) {
    if (!form) return;
    const TComponent* key = form;
    TWatch& watch = Forms[key];
    // Only the first toolbar that watches a form replaces its window procedure; later ones only
    // raise the count.
    if (watch.Count++ > 0) return;
    watch.Form = form;
    watch.Old = form->WindowProc();
    // The replaced procedure always hands the message on, also once the form is no longer watched.
    form->SetWindowProc([this, key, old = watch.Old](TMessage& message) {
      old(message);
      // Once Unwatch has erased the form, this procedure still calls the old one but reacts to
      // nothing.
      if (Forms.find(key) == Forms.end()) return;
      switch (message.Msg) {
        case WM_WINDOWPOSCHANGED:
        case WM_SIZE:
        case WM_SHOWWINDOW:
        case WM_ACTIVATE:
          UpdateVisibility();
          break;
        default:
          break;
      }
    });
    if (!ActivationHook) {
      ActivationHook =
          SetWindowsHookEx(WH_CALLWNDPROC, [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            TFloatingToolbars& registry = Get();
            const HHOOK hook = registry.ActivationHook;
            const TCWPStruct* call = CWPStructOf(lParam);
            // Unlike the button unit's hook, this one reacts both to gaining and to losing the
            // activation; a nonzero wParam means the program became active.
            if (code == HC_ACTION && call && call->message == WM_ACTIVATEAPP && Application &&
                call->hwnd == Application->Handle())
              registry.UpdateVisibility(call->wParam != 0);
            return CallNextHookEx(hook, code, wParam, lParam);
          });
    }
  }

  void Unwatch(const TComponent* key) {
    auto found = Forms.find(key);
    if (found == Forms.end()) return;
    // Only the last watcher puts the old procedure back, and not while the form is being
    // destroyed. Removing the last form also removes the hook.
    if (--found->second.Count > 0) return;
    if (!(key->ComponentState() & csDestroying)) found->second.Form->SetWindowProc(found->second.Old);
    Forms.erase(found);
    if (Forms.empty() && ActivationHook) {
      UnhookWindowsHookEx(ActivationHook);
      ActivationHook = 0;
    }
  }

  void UpdateVisibility(bool appActive) {
    // The loop runs over a copy, so toolbars added or removed by code that the messages below run
    // don't upset it. Only floating, visible toolbars that have a window are touched.
    for (TStripToolbar* toolbar : std::vector<TStripToolbar*>(Toolbars)) {
      if (!toolbar->Floating() || !toolbar->HandleAllocated() || !toolbar->Visible()) continue;
      TCustomForm* form = dynamic_cast<TCustomForm*>(toolbar->Owner());
      const bool formShown = form && form->Visible() && form->WindowState() != wsMinimized;
      // SW_SHOWNA shows the toolbar without activating it. A toolbar is shown only while the
      // program is active and its owner form is visible and not minimised.
      const bool show = appActive && formShown;
      ShowWindow(toolbar->Handle(), show ? SW_SHOWNA : SW_HIDE);
      if (!show) continue;
      // Above its form again, its caption drawn active while the form is the active window.
      SetWindowPos(toolbar->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      SendMessage(toolbar->Handle(), WM_NCACTIVATE, form && form->Active() ? 1 : 0, 0);
    }
  }
  void UpdateVisibility() { UpdateVisibility(Application && Application->Active()); }
};

// ---------------------------------------------------------------------------------------------
// TDockStrip

TDockStrip::TDockStrip(TComponent* owner) : TCustomControl(owner) {
  // A dock starts with height 0 and grows to its rows in ArrangeToolbars.
  if (!dynamic_cast<TCustomForm*>(owner)) throw EInvalidOperation("TDockStrip must be owned by a form");
  SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
  SetColor(clBtnFace);
  SetAlign(alTop);
  SetHeight(0);
  FBackground.OnChange = [this](TObject*) { BackgroundChanged(); };
}

TDockStrip::~TDockStrip() = default;

void TDockStrip::BeforeDestruction() {
  FBackground.OnChange = nullptr;
  // Each toolbar loses its pointers to this dock, both the docked one and the default one, so none
  // keeps pointing at a freed dock.
  for (TStripToolbar* toolbar : std::vector<TStripToolbar*>(FToolbars)) {
    toolbar->FDockedTo = nullptr;
    if (toolbar->FDefaultDock == this) toolbar->FDefaultDock = nullptr;
  }
  FToolbars.clear();
  TCustomControl::BeforeDestruction();
}

void TDockStrip::SetParent(TWinControl* parent) {
  if (dynamic_cast<TStripToolbar*>(parent) || dynamic_cast<TDockStrip*>(parent))
    throw EInvalidOperation(
        "A TDockStrip control cannot be placed inside a TStripToolbar or another TDockStrip");
  TCustomControl::SetParent(parent);
}

void TDockStrip::SetVisible(bool value) {
  if (!value) throw EInvalidOperation("Cannot hide a TDockStrip");
  TCustomControl::SetVisible(value);
}

void TDockStrip::SetAllowDrag(bool value) {
  if (value == FAllowDrag) return;
  FAllowDrag = value;
  // The toolbars are laid out again first, because the drag handle changes their start margin (11
  // against 2) and so their docked size.
  for (TStripToolbar* toolbar : FToolbars) {
    toolbar->ArrangeControls();
    toolbar->Invalidate();
  }
  ArrangeToolbars();
}

void TDockStrip::SetBackground(TBitmap* value) {
  FBackground.Assign(value);
}

void TDockStrip::SetBackgroundTransparent(bool value) {
  if (value == FBackgroundTransparent) return;
  FBackgroundTransparent = value;
  BackgroundChanged();
}

void TDockStrip::BackgroundChanged() {
  // The cached transparent copy is dropped and built again on demand in BackgroundImage.
  FTransparentBackground.reset();
  Invalidate();
  for (TStripToolbar* toolbar : FToolbars) toolbar->Invalidate();
}

void TDockStrip::SetBoundLines(TDockBoundLines value) {
  if (value == FBoundLines) return;
  FBoundLines = value;
  if (HandleAllocated())
    SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  ArrangeToolbars();
}

void TDockStrip::SetFixAlign(bool value) {
  if (value == FFixAlign) return;
  FFixAlign = value;
  ArrangeToolbars();
}

void TDockStrip::SetLimitToOneRow(bool value) {
  if (value == FLimitToOneRow) return;
  FLimitToOneRow = value;
  ArrangeToolbars();
}

void TDockStrip::SetPosition(TDockPosition value) {
  if (value == FPosition) return;
  if (ControlCount() > 0)
    throw EInvalidOperation("Cannot change Position of a TDockStrip if it already contains controls");
  FPosition = value;
  static constexpr TAlign kAligns[] = {alTop, alBottom, alLeft, alRight};
  // Position is used as an index into kAligns.
  SetAlign(kAligns[value]);
  ArrangeToolbars();
}

void TDockStrip::EndUpdate() {
  // A call with no update pending is ignored, and only the call that reaches zero arranges.
  if (FUpdateCount > 0 && --FUpdateCount == 0) ArrangeToolbars();
}

void TDockStrip::Loaded() {
  TCustomControl::Loaded();
  ArrangeToolbars();
}

void TDockStrip::Resize() {
  TCustomControl::Resize();
  // ArrangeToolbars resizes the dock itself, which leads back here; the flag stops that from
  // recursing.
  if (!FArranging) ArrangeToolbars();
}

void TDockStrip::InsertToolbar(TStripToolbar* toolbar) {
  // A toolbar already in the list is ignored. A new one is laid out first, so its DockedSize fits
  // this dock's direction.
  if (std::find(FToolbars.begin(), FToolbars.end(), toolbar) != FToolbars.end()) return;
  FToolbars.push_back(toolbar);
  toolbar->ArrangeControls();
  ArrangeToolbars();
  if (OnInsertRemoveBar) OnInsertRemoveBar(this, true, toolbar);
}

void TDockStrip::RemoveToolbar(TStripToolbar* toolbar) {
  const auto found = std::find(FToolbars.begin(), FToolbars.end(), toolbar);
  if (found == FToolbars.end()) return;
  FToolbars.erase(found);
  ArrangeToolbars();
  if (OnInsertRemoveBar) OnInsertRemoveBar(this, false, toolbar);
}

void TDockStrip::ArrangeToolbars() {
  // Nothing is arranged during BeginUpdate/EndUpdate, while already arranging, or while loading or
  // destroying.
  if (FUpdateCount > 0 || FArranging || (ComponentState() & (csLoading | csDestroying))) return;
  FArranging = true;
  const bool vertical = Vertical();
  std::vector<TDockRowItem> entries;
  std::vector<TStripToolbar*> placed;
  for (TStripToolbar* toolbar : FToolbars) {
    if (!toolbar->Visible()) continue;
    // Each visible toolbar's docked size is split into a length along the dock and a thickness
    // across it; hidden toolbars take no room.
    const TSize size = toolbar->DockedSize();
    entries.push_back(TDockRowItem{toolbar->FDockRow, toolbar->FDockPos, vertical ? size.cy : size.cx,
                                   vertical ? size.cx : size.cy});
    placed.push_back(toolbar);
  }
  std::vector<TDockRowItem*> items;
  for (TDockRowItem& entry : entries) items.push_back(&entry);
  const int length = vertical ? ClientHeight() : ClientWidth();
  FRowSizes = ArrangeDockRows(items, length, FLimitToOneRow);
  std::vector<int> offsets;
  int total = 0;
  for (const int thickness : FRowSizes) {
    offsets.push_back(total);
    total += thickness;
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    TStripToolbar* toolbar = placed[i];
    const TDockRowItem& e = entries[i];
    // The rows and positions found are written back, so the next arrangement starts from them.
    toolbar->FDockRow = e.Row;
    toolbar->FDockPos = e.Pos;
    const int across = offsets[static_cast<std::size_t>(e.Row)];
    if (vertical)
      toolbar->SetBounds(across, e.Pos, e.Thickness, e.Length);
    else
      toolbar->SetBounds(e.Pos, across, e.Length, e.Thickness);
  }
  // Example: rows {26, 30} give offsets 0 and 26 and a total of 56. An empty dock shrinks to 0, or
  // to 1 with FixAlign.
  if (placed.empty()) total = FFixAlign ? 1 : 0;
  // The lines of the frame are outside the client area.
  int frame = 0;
  if (vertical) {
    frame = (FBoundLines.Contains(blLeft) ? 1 : 0) + (FBoundLines.Contains(blRight) ? 1 : 0);
    if (Width() != total + frame) {
      // Right and bottom docks keep their far edge in place. Example: Left 500, Width 30 and a new
      // size of 57 give Left 473.
      if (FPosition == dpRight && Parent())
        SetBounds(Left() + Width() - (total + frame), Top(), total + frame, Height());
      else
        SetWidth(total + frame);
    }
  } else {
    frame = (FBoundLines.Contains(blTop) ? 1 : 0) + (FBoundLines.Contains(blBottom) ? 1 : 0);
    if (Height() != total + frame) {
      if (FPosition == dpBottom && Parent())
        SetBounds(Left(), Top() + Height() - (total + frame), Width(), total + frame);
      else
        SetHeight(total + frame);
    }
  }
  FArranging = false;
  Invalidate();
}

TBitmap* TDockStrip::BackgroundImage() {
  // Returns null without an image, the image itself when it is not transparent, and otherwise a
  // copy made once and kept until BackgroundChanged.
  if (FBackground.Empty()) return nullptr;
  if (!FBackgroundTransparent) return &FBackground;
  if (!FTransparentBackground) {
    // The colour of the bottom-left pixel becomes the dock's colour.
    FTransparentBackground = std::make_unique<TBitmap>();
    FTransparentBackground->Assign(&FBackground);
    TCanvas& canvas = FTransparentBackground->Canvas();
    const TColor key = canvas.Pixels(0, FBackground.Height() - 1);
    const TColor color = ColorToRGB(Color());
    // Every pixel matching the bottom-left one is replaced, that corner pixel included.
    for (int y = 0; y < FBackground.Height(); ++y)
      for (int x = 0; x < FBackground.Width(); ++x)
        if (canvas.Pixels(x, y) == key) canvas.SetPixels(x, y, color);
  }
  return FTransparentBackground.get();
}

void TDockStrip::PaintBackground(TCanvas& canvas, const TRect& rect, TPoint origin) {
  TBitmap* image = BackgroundImage();
  if (!image) {
    canvas.FillColor(rect, Color());
    return;
  }
  // Tiles start at the form's client origin, so that they line up across the docks.
  const int w = image->Width();
  const int h = image->Height();
  const TClipRegion saved = canvas.ClipRegion();
  canvas.IntersectClipRect(rect);
  // Tiles start where the form's coordinates are a multiple of the tile size; the double modulo
  // keeps negative values right. Example: w 16, rect.Left 0, origin.X 37 gives startX -5, which is
  // 32 in form coordinates.
  const int startX = rect.Left - (((rect.Left + origin.X) % w) + w) % w;
  const int startY = rect.Top - (((rect.Top + origin.Y) % h) + h) % h;
  for (int y = startY; y < rect.Bottom; y += h)
    for (int x = startX; x < rect.Right; x += w) canvas.Draw(x, y, *image);
  canvas.SetClipRegion(saved);
}

void TDockStrip::Paint() {
  TPoint origin{0, 0};
  if (TCustomForm* form = GetParentForm(this)) {
    const TPoint mine = ClientToScreen(TPoint{0, 0});
    const TPoint its = form->ClientToScreen(TPoint{0, 0});
    // origin is the dock's client origin measured from its form's client origin.
    origin = TPoint{mine.X - its.X, mine.Y - its.Y};
  }
  PaintBackground(Canvas(), ClientRect(), origin);
}

void TDockStrip::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE: {
      TRect* rect = RectOf(message.LParam);
      if (rect) {
        // Each line takes one pixel from that side of the client area.
        if (FBoundLines.Contains(blLeft)) ++rect->Left;
        if (FBoundLines.Contains(blTop)) ++rect->Top;
        if (FBoundLines.Contains(blRight)) --rect->Right;
        if (FBoundLines.Contains(blBottom)) --rect->Bottom;
      }
      message.Result = 0;
      return;
    }
    case WM_NCPAINT: {
      // The base handler is not called, so only these lines make up the frame. Top and left are
      // shadow, bottom and right are highlight.
      if (FBoundLines.Empty() || Width() < 2 || Height() < 2) return;
      HDC dc = GetWindowDC(Handle());
      if (!dc) return;
      const int w = Width();
      const int h = Height();
      if (FBoundLines.Contains(blTop)) Line(*dc, 0, 0, w, 0, clBtnShadow);
      if (FBoundLines.Contains(blLeft)) Line(*dc, 0, 0, 0, h, clBtnShadow);
      if (FBoundLines.Contains(blBottom)) Line(*dc, 0, h - 1, w, h - 1, clBtnHighlight);
      if (FBoundLines.Contains(blRight)) Line(*dc, w - 1, 0, w - 1, h, clBtnHighlight);
      ReleaseDC(Handle(), dc);
      return;
    }
    default:
      TCustomControl::Dispatch(message);
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// TStripToolbar

TStripToolbar::TStripToolbar(TComponent* owner) : TCustomControl(owner) {
  // csCaptureMouse is removed, so capture is taken only in MouseDown and WM_NCLBUTTONDOWN.
  if (!dynamic_cast<TCustomForm*>(owner)) throw EInvalidOperation("TStripToolbar must be owned by a form");
  // The toolbar takes the capture itself, only while it is dragged.
  SetControlStyle((ControlStyle() | csAcceptsControls | csOpaque | csDoubleClicks) & ~csCaptureMouse);
  SetColor(clBtnFace);
  // The owner is stored as a component, so BeforeDestruction can still unwatch a form that is half
  // freed.
  FOwnerForm = owner;
  TFloatingToolbars::Get().Toolbars.push_back(this);
  TFloatingToolbars::Get().Watch(static_cast<TCustomForm*>(owner));
}

TStripToolbar::~TStripToolbar() = default;

void TStripToolbar::BeforeDestruction() {
  // A toolbar freed while dragging takes its outline away and lets the capture go.
  if (FDragMode != TDragMode::None) EndDrag(false);
  // Order: the drag ends first, then the toolbar leaves its dock, then the registry, and last its
  // form is unwatched.
  if (FDockedTo) FDockedTo->RemoveToolbar(this);
  FDockedTo = nullptr;
  std::erase(TFloatingToolbars::Get().Toolbars, this);
  // The form may be on its way out already: only its address and its component state are used then.
  TFloatingToolbars::Get().Unwatch(FOwnerForm);
  TCustomControl::BeforeDestruction();
}

void TStripToolbar::Loaded() {
  TCustomControl::Loaded();
  ArrangeControls();
}

void TStripToolbar::SetParent(TWinControl* parent) {
  if (parent && !dynamic_cast<TDockStrip*>(parent) && !dynamic_cast<TCustomForm*>(parent))
    throw EInvalidOperation("TStripToolbar can only be placed on a TDockStrip or directly on the form");
  TDockStrip* dock = dynamic_cast<TDockStrip*>(parent);
  TDockStrip* old = FDockedTo;
  TCustomControl::SetParent(parent);
  // The docks are told only after the base SetParent. The old dock lets go before the new one
  // inserts, so dock membership follows the parent.
  if (old != dock) {
    FDockedTo = dock;
    if (old) old->RemoveToolbar(this);
    if (dock) dock->InsertToolbar(this);
  }
}

void TStripToolbar::SetVisible(bool value) {
  // ArrangeToolbars skips hidden toolbars, so showing or hiding one changes the layout of the
  // dock.
  TCustomControl::SetVisible(value);
  if (FDockedTo) FDockedTo->ArrangeToolbars();
}

void TStripToolbar::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Each of the three pointers is cleared on its own, so one component may match several of them.
  if (component == FDefaultDock) FDefaultDock = nullptr;
  if (component == FDockedTo) FDockedTo = nullptr;
  if (component == FDragDock) FDragDock = nullptr;
}

void TStripToolbar::SetCanDockLeftRight(bool value) {
  FCanDockLeftRight = value;
}

void TStripToolbar::SetCloseButton(bool value) {
  if (value == FCloseButton) return;
  FCloseButton = value;
  // WS_SYSMENU is chosen in CreateParams, so the window must be made again; the guard covers an
  // OnRecreating handler that frees the toolbar.
  if (Floating() && HandleAllocated()) {
    // The caption window is made again with or without its close button.
    TGuardedPtr<TStripToolbar> self(this);
    if (OnRecreating) OnRecreating(this);
    if (!self) return;
    RecreateWnd();
    if (OnRecreated) OnRecreated(this);
  }
}

void TStripToolbar::SetDefaultDock(TDockStrip* value) {
  if (value == FDefaultDock) return;
  if (FDefaultDock) FDefaultDock->RemoveFreeNotification(this);
  FDefaultDock = value;
  if (FDefaultDock) FDefaultDock->FreeNotification(this);
}

void TStripToolbar::SetDockRow(int value) {
  if (value == FDockRow) return;
  FDockRow = value;
  if (FDockedTo) FDockedTo->ArrangeToolbars();
}

void TStripToolbar::SetDockPos(int value) {
  if (value == FDockPos) return;
  FDockPos = value;
  if (FDockedTo) FDockedTo->ArrangeToolbars();
}

void TStripToolbar::SetFloatingRect(const TRect& value) {
  FFloatingRect = value;
  FFloatingRectSet = true;
  // The rect is applied at once only when the toolbar is already a parentless window placed over a
  // parent window.
  if (Floating() && Parent() == nullptr && ParentWindow() != 0) SetBoundsRect(value);
}

TRect TStripToolbar::FloatingFrameInsets() const {
  // The frame of the floating window: a sizing border all round and a small caption.
  const int frame = GetSystemMetrics(SM_CXFRAME);
  // Example: a frame of 4 and a small caption of 17 give insets {4, 21, 4, 4}.
  return TRect{frame, frame + GetSystemMetrics(SM_CYSMCAPTION), frame, frame};
}

void TStripToolbar::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Only a parentless toolbar gets these popup and tool-window styles.
  if (!Parent()) {
    // A floating toolbar: a small caption window that never takes the activation.
    params.Style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN |
                   (FCloseButton ? static_cast<std::uint32_t>(WS_SYSMENU) : 0u);
    params.ExStyle = WS_EX_TOOLWINDOW;
  }
}

void TStripToolbar::SetDockedTo(TDockStrip* value) {
  // Nothing happens for the same dock, or for null when already parentless. A toolbar placed
  // directly on the form still goes on to float.
  if (value == FDockedTo && (value || !Parent())) return;
  TGuardedPtr<TStripToolbar> self(this);
  const bool changing = value != FDockedTo;
  if (changing && OnDockChanging) OnDockChanging(this);
  if (!self) return;
  TRect rect = FFloatingRect;
  // The first float keeps the client area where it was on screen, with the frame added around it.
  if (!value && !FFloatingRectSet) {
    // The first time: the toolbar's screen place, grown by the floating frame.
    const TPoint corner = ClientToScreen(TPoint{0, 0});
    const TRect in = FloatingFrameInsets();
    rect = TRect{corner.X - in.Left, corner.Y - in.Top, corner.X + Width() + in.Right,
                 corner.Y + Height() + in.Bottom};
  }
  const bool wasVisible = Visible();
  // The toolbar stays hidden through the move and is shown again only after it is laid out in its
  // new place.
  if (wasVisible) TCustomControl::SetVisible(false);
  if (value)
    SetParent(value);
  else
    MakeFloating(rect);
  ArrangeControls();
  if (wasVisible) TCustomControl::SetVisible(true);
  if (FDockedTo) FDockedTo->ArrangeToolbars();
  if (Floating()) TFloatingToolbars::Get().UpdateVisibility();
  if (changing && OnDockChanged) OnDockChanged(this);
}

void TStripToolbar::MakeFloating(const TRect& screenRect) {
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  TFloatParent* floatParent = nullptr;
  if (form) {
    // One TFloatParent per form is found among its components or made on first float.
    for (int i = 0; i < form->ComponentCount() && !floatParent; ++i)
      floatParent = dynamic_cast<TFloatParent*>(form->Components(i));
    if (!floatParent) {
      floatParent = new TFloatParent(form);
      floatParent->SetParent(form);
    }
  }
  SetParent(nullptr);
  if (form) SetParentWindow(form->Handle());
  // A toolbar that would float outside the work area is moved back onto it.
  const TRect work = WorkAreaRect();
  TRect rect = screenRect;
  // Example: work area 0 to 1920 and a width of 200 at Left 1800 clamp to 1720. A toolbar wider
  // than the area starts at its left edge.
  const int left = std::clamp(rect.Left, work.Left, std::max(work.Left, work.Right - rect.Width()));
  const int top = std::clamp(rect.Top, work.Top, std::max(work.Top, work.Bottom - rect.Height()));
  rect = TRect{left, top, left + rect.Width(), top + rect.Height()};
  FFloatingRect = rect;
  FFloatingRectSet = true;
  SetBoundsRect(rect);
}

TStripToolbar::TPlace TStripToolbar::Place() const {
  if (!FDockedTo) return TPlace::Floating;
  return FDockedTo->Vertical() ? TPlace::Vertical : TPlace::Horizontal;
}

bool TStripToolbar::HasDragHandle() const {
  return FDockedTo && FDockedTo->AllowDrag();
}

std::vector<TControl*> TStripToolbar::OrderedControls() const {
  std::vector<TControl*> controls;
  for (TControl* control : FOrder)
    if (control->Visible()) controls.push_back(control);
  return controls;
}

void TStripToolbar::ControlInserted(TControl* control) {
  // A control joins the order at its place along the toolbar: before the first control that lies
  // further along (the order stays when the lines are laid out again).
  const bool vertical = Place() == TPlace::Vertical;
  // Example: existing lefts 0, 30 and 60; a control at 45 goes in before the one at 60.
  const auto further = [vertical, control](const TControl* other) {
    return vertical ? other->Top() > control->Top() : other->Left() > control->Left();
  };
  FOrder.insert(std::find_if(FOrder.begin(), FOrder.end(), further), control);
}

TSize TStripToolbar::LayOut(TPlace place, int wrapWidth, std::vector<TLine>& lines, bool apply) {
  const bool vertical = place == TPlace::Vertical;
  const bool floating = place == TPlace::Floating;
  // before is 4 when floating, 11 with a drag handle, and 2 otherwise, the room left before the
  // first control.
  const int before = floating ? 4 : (HasDragHandle() ? 11 : 2);
  const int after = floating ? 4 : 2;
  const int above = 2;
  const int below = floating ? 1 : 2;
  std::vector<TControl*> controls = OrderedControls();
  // The size of a control along the line and across it.
  const auto along = [vertical](TControl* c) {
    if (auto* separator = dynamic_cast<TStripSeparator*>(c))
      return vertical ? separator->SizeVert() : separator->SizeHorz();
    return vertical ? c->Height() : c->Width();
  };
  const auto across = [vertical](TControl* c) {
    // Separators count 0 across, so a line holding only separators has thickness 0.
    if (dynamic_cast<TStripSeparator*>(c)) return 0;
    return vertical ? c->Width() : c->Height();
  };

  lines.clear();
  lines.emplace_back();
  int position = before;
  int lastSeparator = -1;  // index in the current line of its last separator
  for (TControl* control : controls) {
    TLine& line = lines.back();
    const bool separator = dynamic_cast<TStripSeparator*>(control) != nullptr;
    // A wrap happens only when floating with a wrap width, on a non-empty line, and for a control
    // that isn't a separator. It needs a separator already in the line; without one the line
    // simply overflows.
    if (floating && wrapWidth >= 0 && !line.Controls.empty() && !separator &&
        position + along(control) + after > wrapWidth && lastSeparator >= 0) {
      // Wrap at the last separator: it takes no room, the controls after it start the new line.
      TLine next;
      next.Controls.assign(line.Controls.begin() + lastSeparator + 1, line.Controls.end());
      line.Controls.resize(static_cast<std::size_t>(lastSeparator) + 1);
      lines.push_back(std::move(next));
      lastSeparator = -1;
      position = before;
      // Example: wrap width 60, before and after 4, buttons of 23 and a separator of 6. The button
      // after the separator ends at 60 and fits; a fourth would end at 83, so the line breaks and
      // the new line starts at 4 + 23 with the third button.
      for (TControl* moved : lines.back().Controls) position += along(moved);
    }
    TLine& current = lines.back();
    if (separator) lastSeparator = static_cast<int>(current.Controls.size());
    current.Controls.push_back(control);
    position += along(control);
  }
  // Thicknesses, and the places of the controls.
  int contentAlong = 0;
  int offset = above;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TLine& line = lines[i];
    line.Thickness = 0;
    for (TControl* c : line.Controls) line.Thickness = std::max(line.Thickness, across(c));
    int p = before;
    const bool wrapsAtEnd = i + 1 < lines.size();
    for (std::size_t k = 0; k < line.Controls.size(); ++k) {
      TControl* c = line.Controls[k];
      // The separator ending a line that wraps takes no room along; the others are stretched
      // across the line's thickness.
      const bool wrapSeparator =
          wrapsAtEnd && k + 1 == line.Controls.size() && dynamic_cast<TStripSeparator*>(c);
      const int size = wrapSeparator ? 0 : along(c);
      // With apply false, this only measures; nothing is moved.
      if (apply) {
        if (auto* s = dynamic_cast<TStripSeparator*>(c)) {
          if (vertical)
            s->SetBounds(offset, p, line.Thickness, size);
          else
            s->SetBounds(p, offset, size, line.Thickness);
        } else if (vertical) {
          c->SetBounds(offset, p, c->Width(), c->Height());
        } else {
          c->SetBounds(p, offset, c->Width(), c->Height());
        }
      }
      p += size;
    }
    contentAlong = std::max(contentAlong, p + after);
    offset += line.Thickness;
    // Paint places its etched lines inside this 6-pixel gap.
    if (wrapsAtEnd) offset += 6;  // room for the etched line above the next one
  }
  const int contentAcross = offset + below;
  return vertical ? TSize{contentAcross, contentAlong} : TSize{contentAlong, contentAcross};
}

void TStripToolbar::ArrangeControls() {
  if (FArranging || (ComponentState() & (csLoading | csDestroying))) return;
  FArranging = true;
  const TPlace place = Place();
  std::vector<TLine> lines;
  // The docked size, in the kind of dock the toolbar lies in (or would lie in).
  const TPlace dockedPlace = place == TPlace::Floating ? TPlace::Horizontal : place;
  // The docked size is always measured, as if horizontal when floating, but controls are placed by
  // it only when docked.
  const TSize docked = LayOut(dockedPlace, -1, lines, place != TPlace::Floating);
  // Four pixels are added and each side is at least 8, the same formula UpdateDragTarget uses for
  // its docked outline.
  FDockedSize = TSize{std::max(docked.cx + 4, 8), std::max(docked.cy + 4, 8)};
  if (place == TPlace::Floating) {
    const TSize content = LayOut(TPlace::Floating, FFloatingWidth, lines, true);
    const TRect in = FloatingFrameInsets();
    const TSize outer{std::max(content.cx, 8) + in.Left + in.Right,
                      std::max(content.cy, 8) + in.Top + in.Bottom};
    if (Parent() == nullptr && ParentWindow() != 0) {
      // The floating window keeps its top-left corner, and its size follows the content plus the
      // frame insets.
      const TRect current = FFloatingRectSet ? FFloatingRect : BoundsRect();
      FFloatingRect = TRect{current.Left, current.Top, current.Left + outer.cx, current.Top + outer.cy};
      FFloatingRectSet = true;
      SetBoundsRect(FFloatingRect);
    }
  } else if (FDockedTo) {
    const bool vertical = place == TPlace::Vertical;
    SetBounds(Left(), Top(), vertical ? FDockedSize.cx : FDockedSize.cx,
              vertical ? FDockedSize.cy : FDockedSize.cy);
  }
  FLines = std::move(lines);
  FArranging = false;
  Invalidate();
}

std::vector<TSize> TStripToolbar::FloatingSizes() {
  std::vector<TSize> sizes;
  std::vector<TLine> lines;
  const TRect in = FloatingFrameInsets();
  int width = -1;
  // From the widest arrangement down: each narrower wrap width that changes the lines gives a size.
  TSize content = LayOut(TPlace::Floating, width, lines, false);
  while (true) {
    const TSize outer{std::max(content.cx, 8) + in.Left + in.Right,
                      std::max(content.cy, 8) + in.Top + in.Bottom};
    if (std::find(sizes.begin(), sizes.end(), outer) == sizes.end()) sizes.push_back(outer);
    if (content.cx <= 8) break;
    width = content.cx - 1;
    const TSize next = LayOut(TPlace::Floating, width, lines, false);
    if (next.cx >= content.cx) break;  // nothing wraps any more
    content = next;
  }
  return sizes;
}

void TStripToolbar::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  if (FDockedTo) {
    const TPoint mine = ClientToScreen(TPoint{0, 0});
    const TPoint dock = FDockedTo->ClientToScreen(TPoint{0, 0});
    TPoint origin{0, 0};
    if (TCustomForm* form = GetParentForm(FDockedTo)) {
      const TPoint its = form->ClientToScreen(TPoint{0, 0});
      origin = TPoint{dock.X - its.X, dock.Y - its.Y};
    }
    // The dock's tiles, lined up with its own.
    FDockedTo->PaintBackground(canvas, client,
                               TPoint{origin.X + mine.X - dock.X, origin.Y + mine.Y - dock.Y});
    if (FDockedTo->AllowDrag()) {
      const int w = Width();
      const int h = Height();
      // Two raised bars, 3 pixels wide, fit inside the 11-pixel start margin that LayOut leaves
      // for the handle.
      const std::array<TRect, 2> bars =
          FDockedTo->Vertical() ? std::array<TRect, 2>{TRect{2, 4, w - 2, 7}, TRect{2, 7, w - 2, 10}}
                                : std::array<TRect, 2>{TRect{4, 2, 7, h - 2}, TRect{7, 2, 10, h - 2}};
      for (TRect bar : bars) {
        TRect edge = bar;
        DrawEdge(canvas, edge, BDR_RAISEDINNER, BF_RECT);
        // One highlight pixel at the far end.
        if (FDockedTo->Vertical())
          canvas.SetPixels(bar.Right - 1, bar.Top, clBtnHighlight);
        else
          canvas.SetPixels(bar.Left, bar.Bottom - 1, clBtnHighlight);
      }
    }
    return;
  }
  canvas.FillColor(client, Color());
  // An etched line above each wrapped line.
  int offset = 2;
  for (std::size_t i = 0; i + 1 < FLines.size(); ++i) {
    offset += FLines[i].Thickness;
    const int y = offset + 2;
    Line(canvas, 2, y, client.Right - 2, y, clBtnShadow);
    Line(canvas, 2, y + 1, client.Right - 2, y + 1, clBtnHighlight);
    offset += 6;
  }
}

void TStripToolbar::CloseToolbar() {
  TGuardedPtr<TStripToolbar> self(this);
  SetVisible(false);
  // OnClose runs only if hiding didn't free the toolbar.
  if (self && OnClose) OnClose(this);
}

void TStripToolbar::DblClick() {
  TCustomControl::DblClick();
  // The first press of the double click started a drag; it is cancelled here before docking or
  // floating.
  if (FDragMode != TDragMode::None) EndDrag(false);
  if (FDockedTo) {
    SetDockedTo(nullptr);
  } else if (FDefaultDock) {
    // Row 0 puts the toolbar in the dock's first row; ArrangeDockRows sorts out positions.
    FDockRow = 0;
    SetDockedTo(FDefaultDock);
  }
}

void TStripToolbar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuardedPtr<TStripToolbar> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  // A double-click press starts no drag and is left to DblClick.
  if (!self || button != mbLeft || shift.Contains(ssDouble)) return;
  if (FDockedTo && !FDockedTo->AllowDrag()) return;
  // A press on the toolbar itself (its handle, its gaps or a floating caption) starts a drag.
  TRect window;
  GetWindowRect(Handle(), window);
  TPoint screen = ClientToScreen(TPoint{x, y});
  // FGrab is the offset of the cursor from the window's top-left, including the caption when
  // floating.
  FGrab = TPoint{screen.X - window.Left, screen.Y - window.Top};
  FDragStart = screen;
  FDragMode = TDragMode::Move;
  FOutline = window;
  // The outline is 1 pixel thick in a dock and the sizing frame's width when floating.
  FOutlineThickness = FDockedTo ? 1 : GetSystemMetrics(SM_CXFRAME);
  FDragDock = FDockedTo;
  SetMouseCapture(true);
  DrawDragOutline();
}

void TStripToolbar::DrawDragOutline() {
  // A checkered frame inverted on the desktop's overlay: drawn twice it is gone.
  HDC dc = GetDC(0);
  if (!dc) return;
  const TRect r = FOutline;
  const int t = FOutlineThickness;
  const auto frame = [dc](int left, int top, int right, int bottom) {
    // Only pixels with even x + y are inverted, giving a checkered band; inverting twice restores
    // the screen. FOutlineShown tracks which draw is next.
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (((x + y) & 1) == 0) dc->SetPixels(x, y, dc->Pixels(x, y) ^ 0xFFFFFF);
  };
  frame(r.Left, r.Top, r.Right, r.Top + t);
  frame(r.Left, r.Bottom - t, r.Right, r.Bottom);
  frame(r.Left, r.Top + t, r.Left + t, r.Bottom - t);
  frame(r.Right - t, r.Top + t, r.Right, r.Bottom - t);
  FOutlineShown = !FOutlineShown;
  ReleaseDC(0, dc);
}

void TStripToolbar::UpdateDragTarget(TPoint screen) {
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  TDockStrip* target = nullptr;
  TDockRowHit row;
  int pos = 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // Holding Ctrl keeps the toolbar from docking anywhere.
  if (form && !ctrl) {
    // Top and bottom docks first, then (when allowed) the left and right ones.
    for (int pass = 0; pass < 2 && !target; ++pass) {
      if (pass == 1 && !FCanDockLeftRight) break;
      for (int i = 0; i < form->ComponentCount() && !target; ++i) {
        auto* dock = dynamic_cast<TDockStrip*>(form->Components(i));
        // Only docks of the owner form that allow dragging and are showing count. Horizontal docks
        // come in the first pass and vertical ones in the second, which runs only with
        // CanDockLeftRight.
        if (!dock || !dock->AllowDrag() || !dock->Showing() || dock->Vertical() != (pass == 1)) continue;
        TRect r;
        GetWindowRect(dock->Handle(), r);
        const int alongTolerance = 32;
        const int acrossTolerance = 20;
        // The window rect is widened by 32 along the dock and 20 across. Example: a top dock at
        // {0, 0, 800, 30} catches a cursor at (810, 45).
        const TRect widened = dock->Vertical() ? TRect{r.Left - acrossTolerance, r.Top - alongTolerance,
                                                       r.Right + acrossTolerance, r.Bottom + alongTolerance}
                                               : TRect{r.Left - alongTolerance, r.Top - acrossTolerance,
                                                       r.Right + alongTolerance, r.Bottom + acrossTolerance};
        if (!widened.Contains(screen.X, screen.Y)) continue;
        target = dock;
        const TPoint client = dock->ScreenToClient(screen);
        row = DockRowAt(dock->RowSizes(), dock->Vertical() ? client.X : client.Y);
        const TPoint grabClient{FGrab.X, FGrab.Y};
        // The grab offset is taken off only when the toolbar is docked now; for a floating
        // toolbar, the position is the cursor's own.
        pos = dock->Vertical() ? client.Y - (FDockedTo ? grabClient.Y : 0)
                               : client.X - (FDockedTo ? grabClient.X : 0);
      }
    }
  }
  FDragDock = target;
  FDragRow = row;
  FDragPos = std::max(pos, 0);
  // The outline: the docked size in a dock, the floating size elsewhere.
  TSize size;
  if (target) {
    const bool vertical = target->Vertical();
    std::vector<TLine> lines;
    const TSize content = LayOut(vertical ? TPlace::Vertical : TPlace::Horizontal, -1, lines, false);
    size = TSize{std::max(content.cx + 4, 8), std::max(content.cy + 4, 8)};
    FOutlineThickness = 1;
  } else {
    std::vector<TLine> lines;
    const TSize content = LayOut(TPlace::Floating, FFloatingWidth, lines, false);
    const TRect in = FloatingFrameInsets();
    size = TSize{std::max(content.cx, 8) + in.Left + in.Right, std::max(content.cy, 8) + in.Top + in.Bottom};
    FOutlineThickness = GetSystemMetrics(SM_CXFRAME);
  }
  // The grab is cut to the outline's size, so the outline always holds the cursor. Example: a grab
  // of 150 and a width of 100 give left = cursor - 99.
  int left = screen.X - std::min(FGrab.X, size.cx - 1);
  int top = screen.Y - std::min(FGrab.Y, size.cy - 1);
  if (!target) {
    // A floating toolbar stays on the work area.
    const TRect work = WorkAreaRect();
    left = std::clamp(left, work.Left, std::max(work.Left, work.Right - size.cx));
    top = std::clamp(top, work.Top, std::max(work.Top, work.Bottom - size.cy));
  }
  FOutline = TRect{left, top, left + size.cx, top + size.cy};
}

void TStripToolbar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (FDragMode == TDragMode::Move) {
    const TPoint screen = ClientToScreen(TPoint{x, y});
    // The old outline is taken away before the target changes, then drawn anew.
    if (FOutlineShown) DrawDragOutline();
    UpdateDragTarget(screen);
    DrawDragOutline();
  } else if (FDragMode == TDragMode::Size) {
    const TPoint screen = ClientToScreen(TPoint{x, y});
    // Snap to the nearest size the lines can take on the dragged axis; the opposite edge stays.
    const bool horizontalEdge = FSizeEdge == HTLEFT || FSizeEdge == HTRIGHT || FSizeEdge == HTTOPLEFT ||
                                FSizeEdge == HTTOPRIGHT || FSizeEdge == HTBOTTOMLEFT ||
                                FSizeEdge == HTBOTTOMRIGHT;
    const bool fromLeft = FSizeEdge == HTLEFT || FSizeEdge == HTTOPLEFT || FSizeEdge == HTBOTTOMLEFT;
    const bool fromTop = FSizeEdge == HTTOP || FSizeEdge == HTTOPLEFT || FSizeEdge == HTTOPRIGHT;
    const int wanted = horizontalEdge ? (fromLeft ? FSizeStart.Right - screen.X : screen.X - FSizeStart.Left)
                                      : (fromTop ? FSizeStart.Bottom - screen.Y : screen.Y - FSizeStart.Top);
    const std::vector<TSize> sizes = FloatingSizes();
    TSize best = sizes.front();
    // Ties keep the earlier, wider size. Example: widths {300, 180, 120} and a wanted width of 200
    // pick 180.
    for (const TSize& s : sizes) {
      const int d = std::abs((horizontalEdge ? s.cx : s.cy) - wanted);
      if (d < std::abs((horizontalEdge ? best.cx : best.cy) - wanted)) best = s;
    }
    const TRect in = FloatingFrameInsets();
    // The width chosen is stored without the frame, and ArrangeControls then rewraps and resizes
    // to it.
    FFloatingWidth = best.cx - in.Left - in.Right;
    const int left = fromLeft ? FSizeStart.Right - best.cx : FSizeStart.Left;
    const int top = fromTop ? FSizeStart.Bottom - best.cy : FSizeStart.Top;
    FFloatingRect = TRect{left, top, left + best.cx, top + best.cy};
    ArrangeControls();
  } else if (FDragMode == TDragMode::CloseButton) {
    const TPoint screen = ClientToScreen(TPoint{x, y});
    const bool over = SendMessage(Handle(), WM_NCHITTEST, 0, PointToLParam(screen)) == HTCLOSE;
    // The close button looks pressed only while the cursor is over it.
    if (over != FClosePressed) FClosePressed = over;
  }
}

void TStripToolbar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGuardedPtr<TStripToolbar> self(this);
  TCustomControl::MouseUp(button, shift, x, y);
  if (!self || button != mbLeft || FDragMode == TDragMode::None) return;
  if (FDragMode == TDragMode::CloseButton) {
    const bool close = FClosePressed;
    EndDrag(false);
    // The toolbar closes only when released over the close button.
    if (close) CloseToolbar();
    return;
  }
  if (FDragMode == TDragMode::Move) {
    const TPoint screen = ClientToScreen(TPoint{x, y});
    // The final target is found at the release point after the last outline is erased.
    if (FOutlineShown) DrawDragOutline();
    UpdateDragTarget(screen);
  }
  EndDrag(true);
}

void TStripToolbar::EndDrag(bool apply) {
  const TDragMode mode = FDragMode;
  // The mode is cleared first, so releasing the capture below raises a WM_CAPTURECHANGED that no
  // longer calls EndDrag.
  FDragMode = TDragMode::None;
  if (FOutlineShown) DrawDragOutline();
  FClosePressed = false;
  if (MouseCapture()) SetMouseCapture(false);
  if (!apply || mode != TDragMode::Move) return;
  TDockStrip* dock = FDragDock;
  FDragDock = nullptr;
  if (dock) {
    // Example: a drop as a new row at row 1 moves rows 1 and 2 to 2 and 3, and this toolbar takes
    // row 1.
    if (FDragRow.NewRow) {
      // A new row moves the later rows down.
      for (int i = 0; i < dock->ToolbarCount(); ++i) {
        TStripToolbar* other = dock->Toolbars(i);
        if (other != this && other->FDockRow >= FDragRow.Row) ++other->FDockRow;
      }
    }
    FDockRow = FDragRow.Row;
    FDockPos = FDragPos;
    if (FDockedTo == dock)
      dock->ArrangeToolbars();
    else
      SetDockedTo(dock);
  } else {
    // FFloatingRect is set before SetDockedTo(nullptr), so floating uses the outline's place.
    FFloatingRect = FOutline;
    FFloatingRectSet = true;
    if (FDockedTo)
      SetDockedTo(nullptr);
    else
      SetBoundsRect(FOutline);
  }
}

void TStripToolbar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCHITTEST: {
      if (!Floating()) break;
      TCustomControl::Dispatch(message);
      // The caption drags the toolbar itself; the frame's corners size like its sides.
      if (message.Result == HTCAPTION) message.Result = HTCLIENT;
      if (message.Result == HTCLOSE && !FCloseButton) message.Result = HTCLIENT;
      return;
    }
    case WM_NCLBUTTONDOWN: {
      if (!Floating()) break;
      const int hit = static_cast<int>(message.WParam);
      // The close button and the sizing edges are handled here with mouse capture, and the base
      // handler is not called for them.
      if (hit == HTCLOSE) {
        FDragMode = TDragMode::CloseButton;
        FClosePressed = true;
        SetMouseCapture(true);
        return;
      }
      if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        FDragMode = TDragMode::Size;
        FSizeEdge = hit;
        GetWindowRect(Handle(), FSizeStart);
        SetMouseCapture(true);
        return;
      }
      break;
    }
    case WM_MOUSEACTIVATE: {
      // Never activated by a click: the form it belongs to is activated instead.
      message.Result = MA_NOACTIVATE;
      if (Floating()) {
        if (auto* form = dynamic_cast<TCustomForm*>(Owner()); form && !form->Active() && form->Visible())
          form->SetFocus();
        if (HandleAllocated())
          SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      return;
    }
    case WM_CAPTURECHANGED:
      TCustomControl::Dispatch(message);
      // LParam is the window gaining the capture; losing it to any other window cancels the drag.
      if (FDragMode != TDragMode::None && static_cast<HWND>(message.LParam) != Handle()) EndDrag(false);
      return;
    case WM_KEYDOWN:
      if (message.WParam == VK_ESCAPE && FDragMode != TDragMode::None) {
        EndDrag(false);
        return;
      }
      break;
    case CM_CONTROLLISTCHANGE:
      TCustomControl::Dispatch(message);
      // WParam is the control and LParam is nonzero when it was inserted, so FOrder stays in step
      // before the layout.
      if (auto* control = reinterpret_cast<TControl*>(message.WParam)) {
        if (message.LParam)
          ControlInserted(control);
        else
          std::erase(FOrder, control);
      }
      ArrangeControls();
      if (FDockedTo) FDockedTo->ArrangeToolbars();
      return;
    case CM_CONTROLCHANGE:
      TCustomControl::Dispatch(message);
      ArrangeControls();
      if (FDockedTo) FDockedTo->ArrangeToolbars();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TStripSeparator and TFloatParent

TStripSeparator::TStripSeparator(TComponent* owner) : TGraphicControl(owner) {
  // A transparent separator with a default size of 6 by 6.
  SetControlStyle(ControlStyle() & ~csOpaque);
  SetBounds(0, 0, 6, 6);
}

void TStripSeparator::SetParent(TWinControl* parent) {
  if (parent && !dynamic_cast<TStripToolbar*>(parent))
    throw EInvalidOperation("TStripSeparator can only be placed on a TStripToolbar");
  TGraphicControl::SetParent(parent);
  // The new toolbar lays its controls out again with this separator included.
  if (auto* toolbar = dynamic_cast<TStripToolbar*>(parent)) toolbar->ArrangeControls();
}

void TStripSeparator::Changed() {
  if (auto* toolbar = dynamic_cast<TStripToolbar*>(Parent())) {
    toolbar->ArrangeControls();
    if (toolbar->DockedTo()) toolbar->DockedTo()->ArrangeToolbars();
  }
  Invalidate();
}

void TStripSeparator::SetBlank(bool value) {
  if (value == FBlank) return;
  FBlank = value;
  Invalidate();
}

void TStripSeparator::SetSizeHorz(TToolbarSepSize value) {
  // Sizes below 1 are raised to 1.
  value = std::max(value, 1);
  if (value == FSizeHorz) return;
  FSizeHorz = value;
  Changed();
}

void TStripSeparator::SetSizeVert(TToolbarSepSize value) {
  value = std::max(value, 1);
  if (value == FSizeVert) return;
  FSizeVert = value;
  Changed();
}

void TStripSeparator::Paint() {
  if (FBlank) return;
  TCanvas& canvas = Canvas();
  const auto* toolbar = dynamic_cast<const TStripToolbar*>(Parent());
  // On a vertical dock the etched line runs across; otherwise it runs down. Example: a width of 6
  // puts the shadow at x = 2 and the highlight at x = 3.
  const bool sideways = toolbar && toolbar->DockedTo() && toolbar->DockedTo()->Vertical();
  const int w = Width();
  const int h = Height();
  if (sideways) {
    Line(canvas, 0, h / 2 - 1, w, h / 2 - 1, clBtnShadow);
    Line(canvas, 0, h / 2, w, h / 2, clBtnHighlight);
  } else {
    Line(canvas, w / 2 - 1, 0, w / 2 - 1, h, clBtnShadow);
    Line(canvas, w / 2, 0, w / 2, h, clBtnHighlight);
  }
}

TFloatParent::TFloatParent(TComponent* owner) : TWinControl(owner) {
  // The float parent is never shown.
  TControl::SetVisible(false);
}

void TFloatParent::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // A plain child window with no extended styles.
  params.Style = WS_CHILD;
  params.ExStyle = 0;
}
