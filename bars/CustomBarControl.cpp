// The window shared by bars and menus.
#include "bars/CustomBarControl.h"

#include <algorithm>
#include <cstdlib>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarHintWindow.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarQuickControl.h"
#include "bars/BarSubMenuControl.h"
#include "platform/Forms.h"
#include "platform/WinApi.h"

TCustomBarControl::TCustomBarControl(TBarManager* manager) : TCustomControl(manager), FBarManager(manager) {
  // Registers this window in the bars' live set; the destructor removes it as its very last step,
  // after everything that could call back into the window.
  bars_internal::AddLiveBarControl(this);
  // Capture is taken by hand (SetCapture in WMLButtonDown and CustomizePress), so the control's
  // automatic mouse capture is cleared.
  TControlStyle style = ControlStyle() & ~csCaptureMouse;
  // Double clicks are wanted outside the standard style or while customizing; in the standard
  // style outside customizing, a quick second press arrives as an ordinary button-down.
  if (manager->Style() != bmsStandard || manager->IsCustomizing())
    style |= csDoubleClicks;
  else
    style &= ~csDoubleClicks;
  SetControlStyle(style);
  SetColor(clBtnFace);
  SetVisible(false);
  SetBounds(100, 100, 50, 30);
}

TCustomBarControl::~TCustomBarControl() {
  // Set first, so that IsDestroyingWindow reports the teardown to any code reached from the calls
  // below.
  FDestroying = true;
  // Leaving menu mode hands the active bar window back to the one before it, and deselects, while
  // the controls still exist.
  SetMenuMode(false);
  // The manager's current control and selected item are cleared only when they are parented here;
  // controls of other windows stay as they are.
  if (FBarManager->CurrentControl() && FBarManager->CurrentControl()->Parent() == this)
    FBarManager->SetCurrentControl(nullptr);
  if (FBarManager->SelectedItem() && FBarManager->SelectedItem()->Parent() == this)
    FBarManager->SetSelectedItem(nullptr);
  // The window goes before the controls: DestroyWnd first lets each control release its own
  // windows.
  if (HandleAllocated()) DestroyHandle();
  DestroyControls();
  // The links forget this window only if they still name it, since another window may have been
  // given the same links meanwhile.
  if (FItemLinks && FItemLinks->BarControl() == this) FItemLinks->SetBarControl(nullptr);
  bars_internal::RemoveLiveBarControl(this);
}

bool TCustomBarControl::IsFlat() const {
  return FBarManager->IsFlat();
}

bool TCustomBarControl::CanCustomize() const {
  return FBarManager->IsDesigning();
}

bool TCustomBarControl::IsCustomizing() const {
  return FBarManager->IsCustomizing();
}

const TFont& TCustomBarControl::GetFont() const {
  return FBarManager->MenuFont();
}

// In flat style, background and face share the manager's flat color; otherwise both are the button
// face.
TColor TCustomBarControl::GetBkColor() const {
  return IsFlat() ? FBarManager->FlatBkColor() : clBtnFace;
}

TColor TCustomBarControl::GetFaceColor() const {
  return IsFlat() ? FBarManager->FlatBkColor() : clBtnFace;
}

TColor TCustomBarControl::GetSelColor() const {
  return IsFlat() ? FBarManager->FlatSelColor() : clHighlight;
}

void TCustomBarControl::CreateControls() {
  // Controls are made only for the visible links. DestroyControls walks every link, so a control
  // whose link was hidden later is still destroyed.
  if (!FItemLinks) return;
  for (int i = 0; i < FItemLinks->VisibleItemCount(); ++i) FItemLinks->VisibleItems(i)->CreateControl();
}

void TCustomBarControl::DestroyControls() {
  if (!FItemLinks) return;
  // Locking makes RepaintSelection and WMMouseMove do nothing while controls go. The previous
  // value is restored, so a nested call does not unlock early.
  const bool locked = FControlsLocked;
  FControlsLocked = true;
  // Cleared before any control is destroyed, so neither pointer is left naming a freed control.
  FSelectedControl = nullptr;
  FPressedControl = nullptr;
  for (int i = 0; i < FItemLinks->Count(); ++i) FItemLinks->Items(i)->DestroyControl();
  FControlsLocked = locked;
}

void TCustomBarControl::ForgetControl(TBarItemControl* control) {
  // Called by an item control about itself; both references are dropped, and the other state of
  // the window is untouched.
  if (FPressedControl == control) FPressedControl = nullptr;
  if (FSelectedControl == control) FSelectedControl = nullptr;
}

void TCustomBarControl::CalcTextMetrics() {
  TCanvas& canvas = Canvas();
  // A bar turned upright keeps its turned font: its captions are drawn with it.
  const int orientation = canvas.Font().Orientation();
  canvas.Font().Assign(&GetFont());
  const int h = canvas.TextHeight("0");
  canvas.Font().SetOrientation(orientation);
  // Worked numbers: a digit 13 high gives a text height of 19 and a step of max(19 / 5, 4) = 4; a
  // digit 20 high gives 26 and a step of 5.
  FItemTextHeight = h + 6;
  FItemStep = std::max((h + 6) / 5, 4);
  // A one-pixel bitmap measures the menu font unturned, whatever orientation the window canvas
  // has.
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&FBarManager->MenuFont());
  const TSize size = scratch.Canvas().TextExtent("0");
  FMenuTextHeight = size.cy + 6 + (IsFlat() ? 1 : 0);
  // With a digit 7 wide, the digit width comes out as 13.
  FDigitWidth = 2 * size.cx - 1;
}

TRect TCustomBarControl::GetControlRect(const TBarItemControl* control) const {
  // With no control, the rectangle is empty; otherwise it is the link's item rectangle.
  if (!control) return TRect{};
  return control->ItemLink()->ItemRect();
}

TRect TCustomBarControl::GetControlRectEx(const TBarItemControl* control, bool /*withSeparator*/) const {
  // Here the separator flag changes nothing. The region GetDropInfo tests is then the control's
  // own rectangle, so its outside result comes out false.
  return GetControlRect(control);
}

bool TCustomBarControl::IsParentOf(const TCustomBarControl* control) const {
  // Starts with control's parent, so a window is not its own parent. The cap of 64 steps ends the
  // walk even if the parent chain loops.
  for (int depth = 0; control && depth < 64; ++depth) {
    control = control->FParentBarControl;
    if (control == this) return true;
  }
  return false;
}

TBarItemControl* TCustomBarControl::ControlAtPos(TPoint point) const {
  // While customizing, a window that cannot be customized reports nothing under the mouse.
  if (IsCustomizing() && !CanCustomize()) return nullptr;
  if (!FItemLinks) return nullptr;
  // The first can-visible link whose rectangle holds the point wins; its control may be nullptr
  // when none was created for it.
  for (int i = 0; i < FItemLinks->CanVisibleItemCount(); ++i) {
    TBarItemLink* link = FItemLinks->CanVisibleItems(i);
    if (link->ItemRect().Contains(point.X, point.Y)) return link->Control();
  }
  return nullptr;
}

bool TCustomBarControl::HasControl(const TBarItemControl* control) const {
  // A linear search over all links. Callers use it after calls that may rebuild the window, to
  // check that a control still belongs here.
  if (!control || !FItemLinks) return false;
  for (int i = 0; i < FItemLinks->Count(); ++i)
    if (FItemLinks->Items(i)->Control() == control) return true;
  return false;
}

bool TCustomBarControl::CursorInWindow() {
  TPoint cursor;
  GetCursorPos(cursor);
  // Compares the window directly under the cursor with this handle, so a child window lying over
  // the bar gives false.
  return HandleAllocated() && WindowFromPoint(cursor) == Handle();
}

TBarItemControl* TCustomBarControl::GetDropInfo(TPoint point, bool& outside, bool& vertical, bool& before) {
  // Side docks and menus run vertically. This is set even when no control is found; outside and
  // before are written only on a hit.
  vertical = FDockingStyle == dsLeft || FDockingStyle == dsRight || IsPopup();
  if (!FItemLinks) return nullptr;
  for (int i = 0; i < FItemLinks->CanVisibleItemCount(); ++i) {
    TBarItemControl* control = FItemLinks->CanVisibleItems(i)->Control();
    // Controls whose item is not of the manager are skipped as drop targets.
    if (!control || !control->IsItemOfManager()) continue;
    const TRect region = GetControlRectEx(control, true);
    if (!region.Contains(point.X, point.Y)) continue;
    const TRect rect = GetControlRect(control);
    outside = !rect.Contains(point.X, point.Y);
    // A point above the control's rectangle, though still in its region, is judged vertically.
    if (outside && point.Y < rect.Top) vertical = true;
    // The drop goes before the control when the point is nearer its leading edge. For example,
    // with Left 10, Right 50 and X 25, 15 < 25 gives before.
    before = vertical ? (point.Y - rect.Top < rect.Bottom - point.Y)
                      : (point.X - rect.Left < rect.Right - point.X);
    return control;
  }
  return nullptr;
}

bool TCustomBarControl::IgnoreMouseMove(TPoint point) const {
  // While customizing, every move counts as a repeat. Otherwise only a move at the same screen
  // point as the last one recorded (by SetSelected and WMMouseMove) is dropped.
  if (IsCustomizing()) return true;
  return ClientToScreen(point) == FLastMousePos;
}

void TCustomBarControl::DrawControl(TBarItemControl* /*control*/) {}

void TCustomBarControl::RepaintSelection(TBarItemControl* oldControl) {
  // While controls are being destroyed, nothing is drawn.
  if (FControlsLocked) return;
  // The old control is redrawn only while its link and item still exist, the item is not being
  // destroyed, and the control still belongs here.
  if (oldControl && oldControl->ItemLink() && oldControl->Item() && !oldControl->Item()->IsDestroying() &&
      HasControl(oldControl))
    DrawControl(oldControl);
  if (FSelectedControl) DrawControl(FSelectedControl);
}

void TCustomBarControl::SetDockingStyle(TBarDockingStyle value) {
  if (value == FDockingStyle) return;
  FDockingStyle = value;
  // The window is handled as after a font change whenever its side changes.
  Perform(CM_FONTCHANGED);
}

void TCustomBarControl::SetMenuMode(bool value) {
  if (value == FMenuMode) return;
  // Any showing hint is closed before the mode switches either way.
  FBarManager->ActivateHint(false);
  if (value) {
    // A new menu mode shows personalized menus short again.
    if (!GetActiveBarControl()) SetMenusExpanded(FBarManager->IsCustomizing());
    // Remembered so that leaving menu mode can hand the active role back.
    FPrevActiveControl = GetActiveBarControl();
    SetActiveBarControl(this);
    FMenuMode = true;
    // Entering menu mode updates the links' actions, except while customizing.
    if (!IsCustomizing() && FItemLinks) FItemLinks->UpdateActions();
  } else {
    FMenuMode = false;
    // While customizing, the selection is dropped without deactivating the control or telling the
    // manager.
    if (IsCustomizing())
      FSelectedControl = nullptr;
    else
      SelectControl(nullptr);
    if (GetActiveBarControl() == this) {
      TCustomBarControl* previous = FPrevActiveControl;
      // The previous window gets the active role back only if it still exists and is still in menu
      // mode; otherwise no window is active.
      SetActiveBarControl(IsLiveBarControl(previous) && previous->MenuMode() ? previous : nullptr);
    }
    FPrevActiveControl = nullptr;
  }
}

void TCustomBarControl::SelectControl(TBarItemControl* control) {
  if (control == FSelectedControl) return;
  // Deactivate can close menus and rebuild or free windows, this one included; the guard and the
  // live check below stop the method on a freed this.
  TGuardedPtr<TCustomBarControl> self(this);
  if (TBarItemControl* old = FSelectedControl; old && (old->Active() || old->DropDownShowing())) {
    old->Deactivate(true);
    if (!self || !IsLiveBarControl(this)) return;
    // If the deactivation took the new control out of this window, the method stops and
    // FSelectedControl is left unchanged.
    if (control && !HasControl(control)) return;
  }
  if (control) {
    // A selection from the keyboard or from code clears the hover and mouse flags that
    // HotTrackControl sets.
    if (auto* subItem = dynamic_cast<TBarSubItemControl*>(control)) subItem->SetOpenedByHover(false);
    control->SetSelectedByMouse(false);
  }
  SetSelected(control);
}

namespace {

// The item a drag would drop: the command, or the item of the dragged link.
const TBarItem* DraggedItem(const TBarManager* manager) {
  // When neither a drag item nor a drag link exists this gives nullptr, and CanContain decides on
  // nullptr.
  if (manager->DragItem()) return manager->DragItem();
  return manager->DragLink() ? manager->DragLink()->Item() : nullptr;
}

}  // namespace

void TCustomBarControl::HotTrackControl(TBarItemControl* control) {
  // A window that is not showing does not track; tracking the current selection again does
  // nothing.
  if (!Showing() || control == FSelectedControl) return;
  TBarItemControl* old = FSelectedControl;
  // While the selected control edits, the mouse does not move the selection away from it.
  if (old && old->IsEditing()) return;
  TGuardedPtr<TCustomBarControl> self(this);
  if (old && (old->Active() || old->DropDownShowing())) {
    old->Deactivate(false);
    if (!self || !IsLiveBarControl(this)) return;
    if (control && !HasControl(control)) return;
  }
  if (control) control->SetSelectedByMouse(true);
  SetSelected(control);
  // SetSelected can call into the manager and the control, so the window and the control are
  // checked again before a menu is opened.
  if (!self || !IsLiveBarControl(this) || !control || !HasControl(control)) return;
  if (auto* subItem = dynamic_cast<TBarSubItemControl*>(control); subItem && subItem->GetEnabled()) {
    // A drag does not open a menu that may not take the dragged item.
    if (FBarManager->Dragging())
      if (auto* item = dynamic_cast<TCustomBarSubItem*>(subItem->Item());
          item && !item->CanContain(DraggedItem(FBarManager)))
        return;
    // Only enabled sub-items open their menu on hover, marked as opened by hover.
    subItem->SetOpenedByHover(true);
    subItem->Activate(false);
  }
}

void TCustomBarControl::SetSelected(TBarItemControl* control) {
  // A control of another bar chosen while the quick customization is open: it closes soon.
  if (TBarQuickControl* quick = GetQuickControl(); quick && control && GetRootBarControl(this) != quick)
    StartQuickControlTimer();
  TBarItemControl* old = FSelectedControl;
  // Stored before the manager hears of the change, so its callbacks already see the new selection.
  FSelectedControl = control;
  if (IsCustomizing()) {
    // While customizing, the control becomes the manager's selected item, which can free this
    // window; hence the live check.
    FBarManager->SetSelectedItem(control);
    if (!IsLiveBarControl(this)) return;
  } else {
    FBarManager->SetCurrentControl(control);
  }
  RepaintSelection(old);
  // Records the cursor, so a later move message at the same point is dropped by IgnoreMouseMove.
  GetCursorPos(FLastMousePos);
  // Hints are switched on for a control, for a popup, or when the mark state is 0. Deselecting on
  // a bar whose mark state is not 0 leaves them as they were.
  if (control || FMarkState == 0 || IsPopup()) FBarManager->ActivateHint(true);
  std::string hint;
  // The hint stays empty with no control, or for a disabled control unless the manager shows hints
  // for disabled items.
  if (control && (control->GetEnabled() || FBarManager->ShowHintForDisabledItems()))
    hint = GetLongHint(control->GetHint());
  SetHint(hint);
}

void TCustomBarControl::HideAll() {
  SetMenuMode(false);
  // Climbs the parent chain, each window leaving menu mode, and stops if leaving menu mode freed
  // this one.
  if (IsLiveBarControl(this) && FParentBarControl) FParentBarControl->HideAll();
}

void TCustomBarControl::PostRebuild() {
  // Without a window handle, no rebuild is posted; Dispatch turns WM_BARREBUILD into Rebuild.
  if (HandleAllocated()) PostMessage(Handle(), WM_BARREBUILD);
}

void TCustomBarControl::CreateWnd() {
  TCustomControl::CreateWnd();
  // UpdateFont runs before CalcTextMetrics, which keeps whatever orientation the canvas font then
  // has; the controls are made last.
  UpdateFont();
  CalcTextMetrics();
  CreateControls();
}

void TCustomBarControl::DestroyWnd() {
  // Each control releases its own windows before the bar's window they sit on is destroyed.
  if (FItemLinks)
    for (int i = 0; i < FItemLinks->Count(); ++i)
      if (TBarItemControl* control = FItemLinks->Items(i)->Control()) control->ReleaseWindows();
  TCustomControl::DestroyWnd();
}

void TCustomBarControl::WndProc(TMessage& message) {
  // While a bar window is in menu mode, other bar windows ignore the mouse; while it is the quick
  // customization (or a menu of it), they follow the mouse, which closes the quick customization.
  const bool mouse = (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MOUSEWHEEL) ||
                     (message.Msg >= WM_NCMOUSEMOVE && message.Msg <= WM_NCMBUTTONDBLCLK);
  if (mouse) {
    TCustomBarControl* active = GetActiveBarControl();
    const bool quickMove =
        message.Msg == WM_MOUSEMOVE && active && GetRootBarControl(active) == GetQuickControl();
    // Mouse messages are dropped here when another window is active in menu mode and is neither a
    // descendant of this one nor opened by it, except moves during the quick customization.
    if (active && active != this && active->MenuMode() && !IsParentOf(active) && !active->OpenedBy(this) &&
        !quickMove)
      return;
  }
  TCustomControl::WndProc(message);
}

void TCustomBarControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      WMLButtonDown(message);
      return;
    case WM_LBUTTONUP:
      WMLButtonUp(message);
      return;
    case WM_LBUTTONDBLCLK:
      WMLButtonDblClk(message);
      return;
    case WM_MOUSEMOVE:
      WMMouseMove(message);
      return;
    case WM_MOUSELEAVE:
      WMMouseLeave(message);
      return;
    case WM_KEYDOWN:
      // F1 in menu mode asks for the help of the selected item, as the system's menus do: the window
      // is sent WM_HELP, which reaches the owner form's manager (its item help).
      if (message.WParam == VK_F1 && GetActiveBarControl()) {
        THelpInfo info;
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = Handle();
        GetCursorPos(info.MousePos);
        SendMessage(Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return;
      }
      WMKeyDown(message);
      return;
    case WM_KEYUP:
    case WM_CHAR:
      // The keys of a bar window are its own: no key events of the form.
      return;
    case WM_CAPTURECHANGED:
      WMCaptureChanged(message);
      return;
    case WM_RBUTTONDOWN:
      if (IsCustomizing()) {
        WMRButtonDown(message);
        return;
      }
      // Outside customizing, a right press goes to the default handling.
      break;
    case WM_MOUSEACTIVATE:
      // Clicking a bar window does not activate it, so the form stays active.
      message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      // The background is filled only when no item is visible; otherwise painting covers it. The
      // message is answered as handled either way.
      if (!FItemLinks || FItemLinks->VisibleItemCount() == 0) {
        Canvas().Brush().SetColor(GetBkColor());
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().FillRect(ClientRect());
      }
      message.Result = 1;
      return;
    case WM_NCACTIVATE:
      // Treated as activation, so the frame is drawn active whatever the real state.
      message.WParam = 1;
      break;
    case WM_SETFOCUS:
      // Bar windows never keep the focus.
      if (TCustomForm* form = FBarManager->OwnerForm(); form && form->Visible()) ::SetFocus(form->Handle());
      return;
    case WM_BARREBUILD:
      Rebuild();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

void TCustomBarControl::WMLButtonDown(TMessage& message) {
  // The press that closed a menu (FIgnoreButtonUp) is dropped, as is a press on a window without
  // visible links.
  if (FIgnoreButtonUp || !FItemLinks || FItemLinks->CanVisibleItemCount() == 0) return;
  const TPoint point = LParamToPoint(message.LParam);
  TBarItemControl* control = ControlAtPos(point);
  // Outside customizing, a disabled control, or one that wants neither focus nor a drop-down,
  // counts as empty space.
  if (control && !IsCustomizing() && !(control->GetEnabled() && control->WantsFocusOrDropDown()))
    control = nullptr;
  if (IsCustomizing()) {
    CustomizePress(control, point);
    return;
  }
  if (!control) return;
  TGuardedPtr<TCustomBarControl> self(this);
  SelectControl(control);
  // Such a control clicks at once, after the selection, if it survived SelectControl; it gets no
  // pressed state or capture.
  if (control->ClicksOnPress()) {
    if (self && IsLiveBarControl(this) && HasControl(control)) control->Click(true);
    return;
  }
  // Other controls look pressed and hold the capture until button-up, where the click is decided.
  control->SetPressed(true);
  if (HasControl(control)) {
    FPressedControl = control;
    FPressedInside = true;
    SetCapture(Handle());
    DrawControl(control);
  }
}

void TCustomBarControl::WMLButtonUp(TMessage& message) {
  if (FIgnoreButtonUp) {
    // This release belongs to the ignored press; the flag is reset, so only one release is
    // skipped.
    FIgnoreButtonUp = false;
    return;
  }
  if (FPendingDrag) {
    // A customize press released before it became a drag cancels the armed drag.
    FPendingDrag = false;
    FBarManager->SetDragSource(nullptr, nullptr);
    if (GetCapture() == Handle()) ReleaseCapture();
    return;
  }
  TBarItemControl* pressed = FPressedControl;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise reset the same pressed
  // control a second time.
  FPressedControl = nullptr;
  if (GetCapture() == Handle()) ReleaseCapture();
  const TPoint point = LParamToPoint(message.LParam);
  if (pressed && HasControl(pressed)) {
    pressed->SetPressed(false);
    // The click happens only when the release is in the window, over the same control, which is
    // still selected and enabled.
    if (ClientRect().Contains(point.X, point.Y) && ControlAtPos(point) == pressed &&
        pressed == FSelectedControl && pressed->GetEnabled())
      pressed->Click(true);
  }
}

void TCustomBarControl::WMRButtonDown(TMessage& message) {
  const TPoint point = LParamToPoint(message.LParam);
  TGuardedPtr<TCustomBarControl> self(this);
  // Any open drop-down of the old selection closes before the popup shows.
  if (TBarItemControl* old = FSelectedControl; old && (old->Active() || old->DropDownShowing())) {
    old->Deactivate(true);
    if (!self || !IsLiveBarControl(this)) return;
  }
  TBarItemControl* control = ControlAtPos(point);
  if (!control || !control->IsItemOfManager()) return;
  // Right-clicking the selected control first clears the manager's selection, so the next
  // SetSelectedItem sets it from nothing again.
  if (control == FSelectedControl) FBarManager->SetSelectedItem(nullptr);
  SetSelected(control);
  if (!self || !IsLiveBarControl(this) || !HasControl(control)) return;
  // The customizing popup of the link opens at the press, in screen coordinates.
  ShowCustomizingPopup(FBarManager, control->ItemLink(), ClientToScreen(point));
}

void TCustomBarControl::CustomizePress(TBarItemControl* control, TPoint point) {
  // A control whose item is not of the manager takes no press; nullptr passes on and clears the
  // hot track.
  if (control && !control->IsItemOfManager()) return;
  TGuardedPtr<TCustomBarControl> self(this);
  if (control && control == FSelectedControl) {
    // A second press on a selected sub-item opens or closes its menu.
    if (auto* sub = dynamic_cast<TBarSubItemControl*>(control)) {
      // Closes the menu if the sub-item has one open, otherwise opens it.
      if (sub->SubMenuControl())
        sub->CloseSubMenu();
      else
        sub->OpenSubMenu(false);
      if (!self || !IsLiveBarControl(this) || !HasControl(control)) return;
    }
    // The manager's selection is cleared and set again, so it hears of the second press.
    FBarManager->SetSelectedItem(nullptr);
    FBarManager->SetSelectedItem(control);
  }
  HotTrackControl(control);
  if (!self || !IsLiveBarControl(this) || !control || !HasControl(control)) return;
  // Arms the drag: WMMouseMove starts it once the mouse leaves the drag rectangle; WMLButtonUp and
  // WMCaptureChanged cancel it.
  FMouseDownPoint = point;
  FBarManager->SetDragSource(nullptr, control->ItemLink());
  FPendingDrag = true;
  SetCapture(Handle());
}

void TCustomBarControl::DrawCustomizeFrame(TCanvas& canvas, TBarItemControl* control, const TRect& rect) {
  if (!IsCustomizing() || !control) return;
  const bool dragged = FBarManager->Dragging() && control->ItemLink() == FBarManager->DragLink();
  // The selection frame shows only when no drag runs and the manager agrees on the selected item.
  const bool selected =
      !FBarManager->Dragging() && control == FSelectedControl && FBarManager->SelectedItem() == control;
  if (!dragged && !selected) return;
  if (IsPopup() && dynamic_cast<TBarSubItemControl*>(control)) {
    // On a menu sub-item, two inverted one-pixel rectangles make the frame; pen mode and brush
    // style are restored after.
    canvas.Pen().SetMode(pmNot);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(rect);
    canvas.Rectangle(TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
    canvas.Pen().SetMode(pmCopy);
    canvas.Brush().SetStyle(bsSolid);
    return;
  }
  // Two nested one-pixel frames give a two-pixel frame.
  FrameRect(canvas, rect, clWindowText);
  FrameRect(canvas, TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1}, clWindowText);
}

void TCustomBarControl::WMLButtonDblClk(TMessage& message) {
  const TPoint point = LParamToPoint(message.LParam);
  TBarItemControl* control = ControlAtPos(point);
  // Only a double click on the selected control counts; one that takes no double click is handled
  // as another press.
  if (control && control == FSelectedControl) {
    if (control->AcceptsDblClick())
      DoControlDblClick(control);
    else
      WMLButtonDown(message);
  }
}

void TCustomBarControl::DoControlDblClick(TBarItemControl* control) {
  control->DblClick();
}

void TCustomBarControl::WMMouseMove(TMessage& message) {
  // While controls are being destroyed, moves are ignored.
  if (FControlsLocked) return;
  const TPoint point = LParamToPoint(message.LParam);
  if (FPendingDrag) {
    // The press becomes a drag once the mouse leaves the drag rectangle around it.
    const int dx = BarMetric(bmDragWidth), dy = BarMetric(bmDragHeight);
    // For example, with a press at (10, 10) and a drag width of 4, X from 6 to 14 keeps the press
    // pending.
    if (std::abs(point.X - FMouseDownPoint.X) <= dx && std::abs(point.Y - FMouseDownPoint.Y) <= dy) return;
    FPendingDrag = false;
    TBarItem* item = FBarManager->DragItem();
    TBarItemLink* link = FBarManager->DragLink();
    // Capture is released and an open menu of the dragged sub-item closed before the manager's
    // drag begins.
    if (GetCapture() == Handle()) ReleaseCapture();
    if (link && link->Control())
      if (auto* sub = dynamic_cast<TBarSubItemControl*>(link->Control()); sub && sub->SubMenuControl())
        sub->CloseSubMenu();
    FBarManager->DragItemLink(item, link);
    return;
  }
  TBarItemControl* under = ControlAtPos(point);
  // While a control is pressed, a move only redraws it when the mouse crosses its edge; the
  // selection does not move.
  if (FPressedControl) {
    const bool inside = under == FPressedControl;
    if (inside != FPressedInside) {
      FPressedInside = inside;
      DrawControl(FPressedControl);
    }
    return;
  }
  if (!ClientRect().Contains(point.X, point.Y) || IgnoreMouseMove(point)) return;
  // Recorded as a screen point for IgnoreMouseMove.
  FLastMousePos = ClientToScreen(point);
  TTrackMouseEvent track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = Handle();
  // The leave tracking is asked again on each move and sends WM_MOUSELEAVE once the mouse leaves.
  TrackMouseEvent(track);
  // In menu mode, empty space keeps the current selection.
  if (FMenuMode && !under) return;
  // A disabled control that wants neither focus nor a drop-down is tracked as empty space, which
  // deselects.
  if (under && !under->GetEnabled() && !under->WantsFocusOrDropDown()) under = nullptr;
  HotTrackControl(under);
}

void TCustomBarControl::WMMouseLeave(TMessage& /*message*/) {
  // Mark state 1 falls back to 0 on leaving; other states stay.
  if (FMarkState == 1) SetMarkState(0);
  // Menu mode, customizing and FNoDeselect keep the selection when the mouse leaves.
  if (FNoDeselect || IsCustomizing() || FMenuMode) return;
  // A control whose menu or list is open keeps it while the mouse goes over to it: a dropped
  // sub-item, or a button whose drop-down menu shows.
  if (FSelectedControl && ((FSelectedControl->IsDroppedDown() && FSelectedControl->Active()) ||
                           FSelectedControl->DropDownShowing()))
    return;
  // Reset, so the next move counts wherever it is.
  FLastMousePos = Point(-1, -1);
  HotTrackControl(nullptr);
}

void TCustomBarControl::WMKeyDown(TMessage& message) {
  // Keys are handled only while some bar window is active.
  if (!GetActiveBarControl() || !FItemLinks) return;
  int key = static_cast<int>(message.WParam);
  if (IsPopup()) {
    // Menus run vertically: Up and Down step, Left and Right are the menu's own.
    if (key == VK_UP)
      key = VK_LEFT;
    else if (key == VK_DOWN)
      key = VK_RIGHT;
    else if (key == VK_LEFT || key == VK_RIGHT)
      return;
  }
  // Shift+Tab steps backwards as Left does.
  if (key == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000)) key = VK_LEFT;
  TBarItemLink* selected = FSelectedControl ? FSelectedControl->ItemLink() : nullptr;
  TBarItemLink* next = nullptr;
  // Read from the original key, so Shift+Tab also counts as Tab below.
  const bool tab = message.WParam == VK_TAB;
  switch (key) {
    case VK_RIGHT:
    case VK_TAB:
      // With nothing selected, both directions start at the first selectable link.
      next = selected ? FItemLinks->NextSelectable(selected) : FItemLinks->FirstSelectable();
      break;
    case VK_LEFT:
      next = selected ? FItemLinks->PrevSelectable(selected) : FItemLinks->FirstSelectable();
      break;
    case VK_HOME:
      next = FItemLinks->FirstSelectable();
      break;
    case VK_END:
      next = FItemLinks->LastSelectable();
      break;
    case VK_MENU:
      HideAll();
      return;
    case VK_F10:
      if (FBarManager->UseF10ForMenu()) HideAll();
      return;
    default: {
      // Any key may be a letter, as in dialogs: the Cyrillic letters Х Ъ Ж Э Б Ю Ё lie on keys that type
      // punctuation on the US layout. The links' accelerators decide (IsAcceleratorKey).
      const unsigned shift =
          (GetKeyState(VK_SHIFT) & 0x8000 ? 0x2000u : 0u) | (GetKeyState(VK_CONTROL) & 0x8000 ? 0x4000u : 0u);
      // The search starts after the selected link.
      TBarItemLink* first = FItemLinks->FindAccelerator(key, shift, selected);
      if (!first || !first->Item() || !first->Item()->Enabled()) return;
      // Counts at most two matches, stopping once the search comes back to the first. Exactly one
      // match is acted on with Enter; more only select.
      int matches = 1;
      for (TBarItemLink* link = FItemLinks->FindAccelerator(key, shift, first);
           link && link != first && matches < 2; link = FItemLinks->FindAccelerator(key, shift, link))
        ++matches;
      // A personalized menu shows its hidden items when the match is one of them.
      if (IsPopup() && first->ShownIndex() < 0 && FBarManager->Style() != bmsStandard) {
        // Setting mark state 2 can rebuild or free the window, hence the live check.
        SetMarkState(2);
        if (!IsLiveBarControl(this)) return;
      }
      if (first->Control()) SelectControl(first->Control());
      if (matches == 1 && IsLiveBarControl(this) && HandleAllocated())
        SendMessage(Handle(), WM_KEYDOWN, VK_RETURN, 0);
      return;
    }
  }
  if (next && next->Control()) {
    TBarItemControl* control = next->Control();
    SelectControl(control);
    // Tab on a control with an in-place window also clicks it.
    if (tab && IsLiveBarControl(this) && HasControl(control) && control->HasInPlaceWindow())
      control->Click(false);
  }
}

void TCustomBarControl::WMCaptureChanged(TMessage& /*message*/) {
  // Capture lost before the release cancels an armed drag.
  if (FPendingDrag) {
    FPendingDrag = false;
    FBarManager->SetDragSource(nullptr, nullptr);
  }
  if (FPressedControl) {
    TBarItemControl* pressed = FPressedControl;
    FPressedControl = nullptr;
    // A pressed control loses its pressed look, if it still belongs here.
    if (HasControl(pressed)) pressed->SetPressed(false);
  }
}

TCustomBarControl* GetRootBarControl(TCustomBarControl* control) {
  // Stops at the last live window of the chain; after 64 steps it returns the window reached, even
  // in a looping chain.
  for (int depth = 0; control && depth < 64; ++depth) {
    TCustomBarControl* parent = control->ParentBarControl();
    if (!parent || !IsLiveBarControl(parent)) return control;
    control = parent;
  }
  return control;
}

TSize TextSizeIn(TCustomBarControl* parent, const std::string& text) {
  if (!parent) return TSize{0, 0};
  TCanvas& canvas = parent->BarCanvas();
  const int orientation = canvas.Font().Orientation();
  // Measured with orientation 0 and then restored, so a turned font gives its level extent.
  canvas.Font().SetOrientation(0);
  const TSize size = canvas.TextExtent(text);
  canvas.Font().SetOrientation(orientation);
  return size;
}
