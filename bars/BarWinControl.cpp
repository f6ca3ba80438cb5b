// Edits and combos in bars and menus.
#include "bars/BarWinControl.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarHooks.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/Forms.h"
#include "platform/WinApi.h"

namespace {

// Drains every pending WM_CHAR for the window from the message queue, so the character that a Tab,
// Enter or Esc key-down produces is never typed into the edit or into the window that takes the
// focus next.
void RemoveChars(HWND window) {
  TMsg msg;
  while (PeekMessage(msg, window, WM_CHAR, WM_CHAR, PM_REMOVE)) {
  }
}

// Spans the message range from WM_MOUSEMOVE through WM_MOUSEWHEEL, so the button down, up and
// double-click messages in between count as mouse messages too.
bool IsMouseMessage(UINT msg) {
  return msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarWinControl

TBarWinControl::TBarWinControl(TBarItemLink* link) : TBarItemControl(link) {}

TBarWinControl::~TBarWinControl() {
  // The control is no longer of its own kind here: leaving the editor must not draw it.
  FDestroying = true;
  // Virtual calls made from a destructor resolve to this class's own versions, so the
  // DestroyEditWindow and SetFocused reached from here are TBarWinControl's.
  DestroyEditWindow();
}

// Subclasses the edit window: its current window procedure is kept in FOldProc and every message
// is routed through the virtual WndProc, which hands what it does not consume to OldWndProc.
// Without an edit already made by a derived CreateEditWindow it does nothing.
void TBarWinControl::CreateEditWindow() {
  if (!FEdit) return;
  FOldProc = FEdit->WindowProc();
  FEdit->SetWindowProc([this](TMessage& message) { WndProc(message); });
}

// Order matters: focus is dropped first, which hides the edit and may save its text into the item.
// FEdit is then cleared so later GetText and SetFocused calls see no editor, and the saved
// procedure is put back before the edit is deleted.
void TBarWinControl::DestroyEditWindow() {
  if (!FEdit) return;
  SetFocused(false);
  TEdit* edit = FEdit;
  FEdit = nullptr;
  if (FOldProc) edit->SetWindowProc(FOldProc);
  FOldProc = nullptr;
  delete edit;
}

void TBarWinControl::ReleaseWindows() {
  DestroyEditWindow();
}

// Passes a bar-window mouse message on to the focused edit only when the point lies outside the
// edit's bounds, since inside them the edit gets it directly. The point is mapped from bar to edit
// client coordinates; WM_LBUTTONUP goes with no button flags, every other message as if the left
// button were held.
void TBarWinControl::ForwardMouse(UINT msg, TPoint point) {
  if (!FEdit || !FFocused || !FEdit->HandleAllocated() || !FParent->HandleAllocated()) return;
  if (FEdit->BoundsRect().Contains(point.X, point.Y)) return;
  MapWindowPoints(FParent->Handle(), FEdit->Handle(), &point, 1);
  SendMessage(FEdit->Handle(), msg, msg == WM_LBUTTONUP ? WPARAM{0} : WPARAM{MK_LBUTTON},
              PointToLParam(point));
}

// With no saved procedure, meaning no edit window was subclassed, the message is dropped.
void TBarWinControl::OldWndProc(TMessage& message) {
  if (FOldProc) FOldProc(message);
}

// Base rule: the edit covers the whole item rect; edits and combos narrow it.
TRect TBarWinControl::CalcEditRect() const {
  return FItemLink->ItemRect();
}

std::string TBarWinControl::GetText() const {
  return FEdit ? FEdit->Text() : std::string();
}

void TBarWinControl::SetText(const std::string& text) {
  if (!FEdit) return;
  // The flag marks a change made by the program, so the edit's OnChange handler does not report it
  // to the item as the user's change.
  FSettingText = true;
  FEdit->SetText(text);
  FSettingText = false;
}

TRect TBarWinControl::GetEditRect() const {
  // A disabled control yields an empty rect, so the editor placed from it is 0 by 0 and the mouse
  // test in WndProc finds no edit area.
  if (!GetEnabled()) return TRect{};
  return FEditRect;
}

void TBarWinControl::Deactivate(bool immediate) {
  TBarItemControl::Deactivate(immediate);
  SetFocused(false);
}

void TBarWinControl::BeforeClick(bool byMouse) {
  // The editor is shown and focused before the base class handles the click.
  SetFocused(true);
  TBarItemControl::BeforeClick(byMouse);
}

// Focusing remembers the window that had the focus, shows the edit over CalcEditRect and loads the
// item's text; unfocusing hides the edit, gives the focus back only if the edit held it, and may
// save the typed text into the item.
void TBarWinControl::SetFocused(bool value) {
  if (value == FFocused) return;
  auto* item = dynamic_cast<TBarWindowItem*>(Item());
  TBarManager* manager = BarManager();
  if (value) {
    // Without an edit window, a parent bar or a window item nothing happens and FFocused stays
    // false.
    if (!FEdit || !FParent || !item) return;
    FPrevFocus = GetFocus();
    // A missing or hidden previous focus is replaced by the owner form's window, or 0 when there
    // is none.
    if (!FPrevFocus || !IsWindowVisible(FPrevFocus))
      FPrevFocus = manager && manager->OwnerForm() ? manager->OwnerForm()->Handle() : 0;
    // FFocused is set before activating and painting, so Draw leaves the box interior to the edit
    // window.
    FFocused = true;
    FEdit->Font().Assign(&FParent->GetFont());
    if (!Active()) Activate(true);
    // The rect is recomputed on each focusing from the current item rect rather than taken from
    // the last painting.
    FEditRect = CalcEditRect();
    const TRect rect = GetEditRect();
    // Negative sizes are clamped to zero, e.g. an item 40 pixels wide with a 46-pixel caption part
    // gives a width of -8, which becomes 0.
    FEdit->SetBounds(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    FEdit->Show();
    SetText(item->Text());
    // In a menu window (a window of its own, outside any form) the editor takes the focus directly.
    if (GetParentForm(FEdit))
      FEdit->SetFocus();
    else
      ::SetFocus(FEdit->Handle());
    Repaint();
    return;
  }
  // Cleared first, so a second call returns at the top, and the WM_KILLFOCUS raised while the
  // focus moves away below sees false and does not close the bars again.
  FFocused = false;
  if (!FEdit) return;
  const bool hadFocus = GetFocus() == (FEdit->HandleAllocated() ? FEdit->Handle() : 0);
  // Read before hiding, so the saved value is exactly what was typed.
  const std::string text = GetText();
  FEdit->Hide();
  if (hadFocus) {
    HWND target = FPrevFocus;
    // A stale or hidden previous window falls back to the owner form only while that form is
    // visible; otherwise the focus is not moved.
    if (!target || !IsWindow(target) || !IsWindowVisible(target))
      target = manager && manager->OwnerForm() && manager->OwnerForm()->Visible()
                   ? manager->OwnerForm()->Handle()
                   : 0;
    if (target) ::SetFocus(target);
  }
  FPrevFocus = 0;
  // With AlwaysSaveText the typed text is kept, unless Esc ends the editing.
  const bool escape = (GetAsyncKeyState(VK_ESCAPE) & 0x8000) && !(GetAsyncKeyState(VK_CONTROL) & 0x8000) &&
                      !(GetAsyncKeyState(VK_MENU) & 0x8000);
  // The Esc test reads the key's state at this moment, and Esc held together with Ctrl or Alt does
  // not count.
  if (manager && manager->AlwaysSaveText() && item && !escape) item->SetText(text);
  // Repainting is skipped while the control is being destroyed.
  if (!FDestroying) Repaint();
}

// Key messages reach the item's handlers first; a handler may set the key to 0 to swallow it or
// change it, and the new key is written back into WParam before the edit sees it.
void TBarWinControl::WndProc(TMessage& message) {
  auto* item = dynamic_cast<TBarWindowItem*>(Item());
  TCustomBarControl* bar = FParent;
  const HWND handle = FEdit && FEdit->HandleAllocated() ? FEdit->Handle() : 0;
  switch (message.Msg) {
    case WM_KEYDOWN: {
      auto key = static_cast<std::uint16_t>(message.WParam);
      if (item && item->OnKeyDown) item->OnKeyDown(item, key, KeyDataToShiftState(message.LParam));
      if (key == 0) return;
      message.WParam = key;
      // Tab never reaches the edit: its pending character is removed and the key-down is sent to
      // the bar window instead, with the original key data.
      if (key == VK_TAB) {
        RemoveChars(handle);
        if (bar && IsLiveBarControl(bar) && bar->HandleAllocated())
          SendMessage(bar->Handle(), WM_KEYDOWN, VK_TAB, message.LParam);
        return;
      }
      // Enter and Esc close all bars without the edit seeing them; saving text for Enter happens
      // in TBarEditControl::WndProc before this point.
      if (key == VK_RETURN || key == VK_ESCAPE) {
        RemoveChars(handle);
        if (bar && IsLiveBarControl(bar)) bar->HideAll();
        return;
      }
      OldWndProc(message);
      return;
    }
    case WM_CHAR: {
      auto key = static_cast<char32_t>(message.WParam);
      if (item && item->OnKeyPress) item->OnKeyPress(item, key);
      if (key == 0) return;
      message.WParam = key;
      OldWndProc(message);
      return;
    }
    case WM_KEYUP: {
      auto key = static_cast<std::uint16_t>(message.WParam);
      if (item && item->OnKeyUp) item->OnKeyUp(item, key, KeyDataToShiftState(message.LParam));
      if (key == 0) return;
      OldWndProc(message);
      return;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      // FSysKeyDepth counts system key-downs not yet acted on; a key-up with a count of 0, whose
      // key-down was not seen here, is ignored. Alt pressed alone, including its repeats, only
      // raises the count; any other key-down, or any key-up, resets it, closes the bars and offers
      // the key to the keyboard hook, except Shift+F10.
      const bool release = message.Msg == WM_SYSKEYUP;
      if (!release) {
        ++FSysKeyDepth;
      } else if (FSysKeyDepth == 0) {
        return;
      }
      if (message.WParam != VK_MENU || release) {
        FSysKeyDepth = 0;
        const WPARAM key = message.WParam;
        const LPARAM data = message.LParam;
        if (bar && IsLiveBarControl(bar)) bar->HideAll();
        // The key goes on to the framework's keys (Alt released alone opens the menu bar).
        if (!(key == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))) {
          if (key == VK_MENU) SetBarAltPressed(true);
          if (BarKeyboardHookProc(HC_ACTION, key, data) != 0) return;
        }
      }
      return;
    }
    case WM_RBUTTONDOWN: {
      // A right click is mapped into bar coordinates and sent to the bar window, so the edit never
      // opens a menu of its own.
      if (bar && IsLiveBarControl(bar) && bar->HandleAllocated() && handle) {
        TPoint point = LParamToPoint(message.LParam);
        MapWindowPoints(handle, bar->Handle(), &point, 1);
        SendMessage(bar->Handle(), WM_RBUTTONDOWN, message.WParam, PointToLParam(point));
      }
      return;
    }
    case WM_SETFOCUS:
      if (item && item->OnEnter) item->OnEnter(item);
      OldWndProc(message);
      return;
    case WM_KILLFOCUS: {
      const bool focused = FFocused;
      // The edit handles the focus loss first. If it was editing, typed characters still queued
      // are dropped when the focus went to a window under another root window, and the bars close.
      OldWndProc(message);
      if (focused && bar && IsLiveBarControl(bar)) {
        const auto to = static_cast<HWND>(message.WParam);
        if (to && GetRootWindow(to) != GetRootWindow(handle)) RemoveChars(handle);
        bar->HideAll();
      }
      if (item && item->OnExit) item->OnExit(item);
      return;
    }
    default:
      break;
  }
  // A mouse message inside the item but outside the edit area, such as on the caption or drop-down
  // button, is dropped here; the combo control saved the message beforehand and still acts on such
  // presses.
  if (IsMouseMessage(message.Msg) && bar && handle && bar->HandleAllocated()) {
    TPoint point = LParamToPoint(message.LParam);
    MapWindowPoints(handle, bar->Handle(), &point, 1);
    const TRect edit = GetEditRect();
    if (!edit.Contains(point.X, point.Y) && FItemLink->ItemRect().Contains(point.X, point.Y)) return;
  }
  OldWndProc(message);
}

// ---------------------------------------------------------------------------------------------
// TBarEditControl

TBarEditControl::TBarEditControl(TBarItemLink* link) : TBarWinControl(link) {
  const auto* toolbar = dynamic_cast<const TBarControl*>(FParent);
  // While its toolbar is being moved no edit window is made; called from this constructor, the
  // virtual call reaches TBarEditControl's version.
  if (!(toolbar && toolbar->Moving())) CreateEditWindow();
}

void TBarEditControl::CreateEditWindow() {
  auto* item = dynamic_cast<TBarEdit*>(Item());
  if (!item || !FParent) return;
  // The edit belongs to this control and is deleted in DestroyEditWindow; it lives hidden inside
  // the bar window until SetFocused places and shows it, so the bounds set here are only a start.
  FEdit = new TEdit(nullptr);
  FEdit->SetVisible(false);
  FEdit->SetBorderStyle(bsNone);
  FEdit->SetAutoSelect(false);
  FEdit->SetParent(FParent);
  FEdit->SetBounds(0, 0, 100, 100);
  FEdit->SetText(item->Text());
  // The limit is the editor's own: a text the program set stays whole.
  FEdit->SetMaxLength(item->MaxLength());
  FEdit->OnChange = [this](TObject*) {
    // Program-set texts are not reported to the item; only the user's edits call DoCurChange.
    if (FSettingText) return;
    if (auto* edit = dynamic_cast<TBarWindowItem*>(Item())) edit->DoCurChange();
  };
  TBarWinControl::CreateEditWindow();
}

bool TBarEditControl::ShowsCaption() const {
  const auto* item = dynamic_cast<const TBarEdit*>(Item());
  // In a popup menu the caption always shows; on a toolbar only when the item asks for it.
  return FParent && (FParent->IsPopup() || (item && item->ShowCaption()));
}

int TBarEditControl::CaptionPartWidth() const {
  if (!ShowsCaption() || !FParent) return 0;
  TCanvas& canvas = FParent->BarCanvas();
  // Text width without accelerator marks plus 6, and 5 more in flat style: a 40-pixel caption
  // gives 46, or 51 flat, matching the part DrawCaptionAndFrame paints.
  return canvas.TextWidth(StripAccelMarks(GetCaption())) + 6 + (IsFlat() ? 5 : 0);
}

TRect TBarEditControl::CalcEditRect() const {
  TRect rect = FItemLink->ItemRect();
  rect.Left += CaptionPartWidth();
  const int frame = IsFlat() ? 1 : 2;
  // The box frame is 1 pixel flat and 2 otherwise: item rect (0,0,150,22) with a 46-pixel caption
  // part gives (48,2,148,20), the same interior that DrawCaptionAndFrame returns.
  return TRect{rect.Left + frame, rect.Top + frame, rect.Right - frame, rect.Bottom - frame};
}

int TBarEditControl::GetDefaultHeight() const {
  // Menu text height, raised to the item text height when a caption shows.
  int height = FParent ? FParent->MenuTextHeight() : 0;
  if (ShowsCaption() && FParent) height = std::max(height, FParent->ItemTextHeight());
  return height;
}

int TBarEditControl::GetDefaultWidth() const {
  // Without a link the box part is 100 pixels wide.
  return CaptionPartWidth() + (FItemLink ? FItemLink->GetWidth() : 100);
}

int TBarEditControl::GetMinStretchedLength() const {
  // At least 20 pixels of box remain after the caption when the item is stretched.
  return CaptionPartWidth() + 20;
}

bool TBarEditControl::IsSelected() const {
  // An edit is never drawn selected while the bars are being customized.
  return TBarWinControl::IsSelected() && !(BarManager() && BarManager()->IsCustomizing());
}

void TBarEditControl::BeforeClick(bool byMouse) {
  TBarWinControl::BeforeClick(byMouse);
  // Once the click has focused the editor, all its text is selected so typing replaces it.
  if (FFocused && FEdit) FEdit->SelectAll();
}

void TBarEditControl::SetFocused(bool value) {
  if (value && FEdit) {
    const auto* item = dynamic_cast<const TBarEdit*>(Item());
    const auto* combo = dynamic_cast<const TCustomBarCombo*>(Item());
    // The editor is read-only for a read-only edit item and for a combo that shows no editor.
    FEdit->SetReadOnly((item && item->ReadOnly()) || (combo && !combo->ShowEditor()));
  }
  TBarWinControl::SetFocused(value);
}

void TBarEditControl::SetText(const std::string& text) {
  TBarWinControl::SetText(text);
  // Every text set by the program ends up fully selected.
  if (FEdit) FEdit->SelectAll();
}

void TBarEditControl::WndProc(TMessage& message) {
  if (message.Msg == WM_KEYDOWN && (message.WParam == VK_RETURN || message.WParam == VK_TAB)) {
    auto* item = dynamic_cast<TBarWindowItem*>(Item());
    // Enter also counts a use on the link's source link, or on the link itself when it has none.
    if (message.WParam == VK_RETURN) {
      TBarItemLink* master = FItemLink->OwnSourceLink() ? FItemLink->OwnSourceLink() : FItemLink;
      master->CountUse(true);
    }
    TEdit* edit = FEdit;
    // The whole typed text becomes the item's; its change handler may close the window with the
    // control (a refused name closes the customizing popup).
    TGuardedPtr<TBarEditControl> self(this);
    if (item && edit) item->SetText(GetText());
    // If the control was destroyed or its editor is gone or hidden, the key is not passed on.
    if (!self || !FEdit || !FEdit->Visible()) return;
  }
  TBarWinControl::WndProc(message);
}

// Paints the caption part at the left and then the box frame, returning the rect inside the frame:
// 1 pixel in flat style, 2 otherwise (sunken edge plus an inner frame).
TRect TBarEditControl::DrawCaptionAndFrame(TCanvas& canvas, const TRect& rectIn, bool selected) {
  TRect rect = rectIn;
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  const TColor bk = FParent->RowColor(this);
  const bool inMenu = FParent->IsPopup();
  if (ShowsCaption()) {
    const int captionWidth = canvas.TextWidth(StripAccelMarks(GetCaption()));
    TRect part{rect.Left, rect.Top, rect.Left + (flat ? captionWidth + 6 + 5 : 2 + captionWidth),
               rect.Bottom};
    // The caption part is highlighted only for a selected control in a menu.
    const bool highlight = selected && inMenu;
    BarFillRect(canvas, part, highlight ? FParent->GetSelColor() : bk);
    if (flat && highlight)
      BarFrameHighlightRect(canvas, TRect{part.Left, part.Top, part.Right + 1, part.Bottom});
    DrawItemText(canvas, GetCaption(), false, false, highlight, enabled, taRight,
                 TRect{part.Left, part.Top, part.Right - (flat ? 3 : 0), part.Bottom});
    rect.Left = part.Right;
    if (!flat) {
      BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Left + 4, rect.Bottom}, bk);
      rect.Left += 4;
    }
  }
  // The box frame.
  if (!selected) {
    if (flat)
      BarFrameRect(canvas, rect, inMenu || !enabled ? clBtnShadow : bk);
    else
      BarFrameRect(canvas, rect, bk);
  } else if (flat) {
    BarFrameHighlightRect(canvas, rect);
  } else {
    BarSunkenEdge(canvas, rect);
  }
  rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  if (!flat) {
    // A disabled non-flat box gets an inner frame in the highlight color.
    BarFrameRect(canvas, rect, enabled ? bk : clBtnHighlight);
    rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  return rect;
}

void TBarEditControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind /*kind*/) {
  if (rectIn.IsEmpty()) return;
  const bool selected = IsSelected();
  const TRect interior = DrawCaptionAndFrame(canvas, rectIn, selected);
  // The interior is stored as the edit area only while enabled, for the mouse test in WndProc.
  if (GetEnabled()) SetEditRect(interior);
  // While editing, the edit window covers and paints the interior.
  if (FFocused && GetEnabled()) return;
  auto* item = dynamic_cast<TBarEdit*>(Item());
  if (!item) return;
  // A disabled non-flat box is just filled, with no text.
  if (!GetEnabled() && !IsFlat()) {
    BarFillRect(canvas, interior, FParent->RowColor(this));
    return;
  }
  // Clip region and font are saved and restored, so the item's own drawing stays inside the box
  // and leaves the canvas as it was.
  const TClipRegion clip = canvas.ClipRegion();
  canvas.IntersectClipRect(interior);
  canvas.Brush().SetColor(GetEnabled() ? clWindow : FParent->RowColor(this));
  canvas.Brush().SetStyle(bsSolid);
  const TFontData saved = canvas.Font().Data();
  canvas.Font().Assign(&BarManager()->MenuFont());
  canvas.Font().SetColor(GetEnabled() ? clWindowText : clGrayText);
  item->DrawInterior(canvas, interior, FItemLink);
  canvas.Font().SetData(saved);
  canvas.SetClipRegion(clip);
}

// ---------------------------------------------------------------------------------------------
// TCustomBarComboControl

TCustomBarComboControl::TCustomBarComboControl(TBarItemLink* link) : TBarEditControl(link) {}

TRect TCustomBarComboControl::CalcEditRect() const {
  TRect rect = TBarEditControl::CalcEditRect();
  // Room for the drop-down button (one digit width) plus a 1-pixel divider, as Draw lays them out.
  rect.Right -= (FParent ? FParent->DigitWidth() : 0) + 1;
  const auto* item = dynamic_cast<const TCustomBarCombo*>(Item());
  // Without an editor the edit window is never seen.
  if (item && !item->ShowEditor()) rect.Right = rect.Left;
  return rect;
}

HWND TCustomBarComboControl::DropDownWindow() const {
  auto* item = dynamic_cast<TCustomBarCombo*>(Item());
  // 0 whenever the list is not dropped.
  return item && FDroppedDown ? item->GetDropDownWindow() : 0;
}

void TCustomBarComboControl::Deactivate(bool immediate) {
  // The list is closed before the base deactivation unfocuses the editor.
  SetDroppedDown(false);
  TBarEditControl::Deactivate(immediate);
}

void TCustomBarComboControl::SetDroppedDown(bool value) {
  auto* item = dynamic_cast<TCustomBarCombo*>(Item());
  // No change when the state is the same, there is no combo item, or the item is read-only, so a
  // read-only combo never drops down.
  if (value == FDroppedDown || !item || item->ReadOnly()) return;
  FDroppedDown = value;
  Repaint();
  if (!value) {
    item->CloseUp();
    return;
  }
  const TRect rect = FItemLink->ItemRect();
  const auto* toolbar = dynamic_cast<const TBarControl*>(FParent);
  // On a horizontal toolbar the list opens below the box, just right of the caption; in menus and
  // vertical toolbars it opens at the item's top right. The point is turned into screen
  // coordinates.
  TPoint point = !toolbar || toolbar->IsVertical() ? Point(rect.Right, rect.Top)
                                                   : Point(rect.Left + CaptionPartWidth(), rect.Bottom);
  point = FParent->ClientToScreen(point);
  item->DropDown(point.X, point.Y);
}

void TCustomBarComboControl::WndProc(TMessage& message) {
  auto* item = dynamic_cast<TCustomBarCombo*>(Item());
  switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
      // F4 toggles the list; while it is open, key-downs that CheckKeyForDropDownWindow accepts
      // are sent to it and not to the edit.
      const int key = static_cast<int>(message.WParam);
      if (message.Msg == WM_KEYDOWN && key == VK_F4) {
        SetDroppedDown(!FDroppedDown);
        return;
      }
      if (FDroppedDown && item && message.Msg == WM_KEYDOWN) {
        unsigned shift = 0;
        if (GetKeyState(VK_SHIFT) & 0x8000) shift |= scShift;
        if (GetKeyState(VK_CONTROL) & 0x8000) shift |= scCtrl;
        if (GetKeyState(VK_MENU) & 0x8000) shift |= scAlt;
        if (item->CheckKeyForDropDownWindow(key, shift)) {
          item->DropDownKey(key);
          return;
        }
      }
      break;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Alt+Up closes the list and Alt+Down toggles it; the key-up of either is swallowed too.
      if ((message.WParam == VK_UP || message.WParam == VK_DOWN) && (GetKeyState(VK_MENU) & 0x8000)) {
        // Taken here: a release of Alt afterwards is not Alt alone.
        FSysKeyDepth = 0;
        if (message.Msg == WM_SYSKEYDOWN) SetDroppedDown(message.WParam == VK_UP ? false : !FDroppedDown);
        return;
      }
      break;
    default:
      break;
  }
  // Message data and the dropped state are captured first, since the base handler may alter both.
  const UINT msg = message.Msg;
  const TPoint point = LParamToPoint(message.LParam);
  const bool showing = FDroppedDown;
  TBarEditControl::WndProc(message);
  if (!FEdit || !FEdit->Visible()) return;
  // FDownWhenPressed records whether the list was open at the press: a closed list opens on the
  // button's press, an open one closes on the button's release, so the press that opens the list
  // does not close it again.
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) FDownWhenPressed = showing;
  if ((!FDownWhenPressed && msg == WM_LBUTTONDOWN) || (FDownWhenPressed && msg == WM_LBUTTONUP)) {
    TRect button = FButtonRect;
    // Without an editor the whole box from the edit area's left edge acts as the button; the rect
    // is mapped from bar into edit coordinates to match the message point.
    if (item && !item->ShowEditor()) button.Left = GetEditRect().Left;
    MapWindowRect(FParent->Handle(), FEdit->Handle(), button);
    if (button.Contains(point.X, point.Y)) SetDroppedDown(!FDroppedDown);
  }
}

void TCustomBarComboControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind /*kind*/) {
  if (rectIn.IsEmpty()) return;
  auto* item = dynamic_cast<TCustomBarCombo*>(Item());
  const bool selected = IsSelected();
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  TRect box = DrawCaptionAndFrame(canvas, rectIn, selected);
  const int buttonWidth = FParent->DigitWidth();
  // The interior leaves room for the button and a 1-pixel divider, as CalcEditRect does.
  TRect interior{box.Left, box.Top, box.Right - buttonWidth - 1, box.Bottom};
  if (enabled)
    SetEditRect(item && !item->ShowEditor()
                    ? TRect{interior.Left, interior.Top, interior.Left, interior.Bottom}
                    : interior);
  // The item draws its own text unless the visible editor is showing it.
  const bool editorShows = enabled && FFocused && item && item->ShowEditor();
  if (!editorShows && item) {
    const TClipRegion clip = canvas.ClipRegion();
    if (!enabled && !flat) {
      BarFillRect(canvas, interior, FParent->RowColor(this));
    } else {
      canvas.IntersectClipRect(interior);
      canvas.Brush().SetColor(enabled ? clWindow : FParent->RowColor(this));
      canvas.Brush().SetStyle(bsSolid);
      const TFontData saved = canvas.Font().Data();
      canvas.Font().Assign(&BarManager()->MenuFont());
      canvas.Font().SetColor(enabled ? clWindowText : clGrayText);
      item->DrawInterior(canvas, interior, FItemLink);
      canvas.Font().SetData(saved);
      canvas.SetClipRegion(clip);
    }
  }
  // The drop-down button.
  TRect button{box.Right - buttonWidth, box.Top, box.Right, box.Bottom};
  // Kept in bar coordinates for the hit test in WndProc.
  FButtonRect = button;
  TColor fill = FParent->RowColor(this);
  // Selected flat buttons use the dark color while dropped and the selection color otherwise.
  if (selected && flat) fill = FDroppedDown ? BarManager()->FlatDarkColor() : BarManager()->FlatSelColor();
  if (selected && flat) {
    BarFrameHighlightRect(canvas,
                          TRect{button.Left - 1, button.Top - 1, button.Right + 1, button.Bottom + 1});
    BarFillRect(canvas, button, fill);
  } else {
    const TColor line = enabled ? clBtnHighlight : FParent->RowColor(this);
    if (selected && enabled && !flat) {
      if (FDroppedDown)
        BarSunkenEdge(canvas, button);
      else
        BarRaisedEdge(canvas, button);
    } else {
      BarFrameRect(canvas, button, line);
    }
    // The 1-pixel divider left of the button.
    BarFillRect(canvas, TRect{button.Left - 1, button.Top, button.Left, button.Bottom}, line);
    button = TRect{button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1};
    BarFillRect(canvas, button, fill);
    // A pressed non-flat button shifts the arrow one pixel right and down.
    if (FDroppedDown && !flat)
      button = TRect{button.Left + 1, button.Top + 1, button.Right + 1, button.Bottom + 1};
  }
  // The arrow: a triangle half the button wide, made odd.
  int w = FButtonRect.Width() / 2;
  // With a 12-pixel button, w is 6 and becomes 7: four rows of 7, 5, 3 and 1 pixels, centered from
  // the inset button rect.
  if (w % 2 == 0) ++w;
  const int x = (button.Left + button.Right - w) / 2;
  const int y = (button.Top + button.Bottom - w / 2) / 2;
  auto triangle = [&](int dx, int dy, TColor color) {
    for (int row = 0; row <= w / 2; ++row)
      BarFillRect(canvas, TRect{x + dx + row, y + dy + row, x + dx + w - row, y + dy + row + 1}, color);
  };
  if (enabled) {
    triangle(0, 0, FDroppedDown && selected && flat ? clHighlightText : clBtnText);
  } else {
    // A disabled non-flat arrow is embossed: a highlight copy one pixel down and right, then the
    // shadow copy over it.
    if (!flat) triangle(1, 1, clBtnHighlight);
    triangle(0, 0, clBtnShadow);
  }
}

// ---------------------------------------------------------------------------------------------
// TBarComboControl

TBarComboControl::TBarComboControl(TBarItemLink* link) : TCustomBarComboControl(link) {}

void TBarComboControl::SetFocused(bool value) {
  if (value)
    if (auto* item = dynamic_cast<TBarCombo*>(Item())) {
      FSettingLocal = true;
      // The local index starts from the item's index, so Up and Down step from the current choice.
      FLocalIndex = item->ItemIndex();
      FSettingLocal = false;
    }
  TCustomBarComboControl::SetFocused(value);
}

void TBarComboControl::SetLocalItemIndex(int index) {
  auto* item = dynamic_cast<TBarCombo*>(Item());
  if (!item) return;
  FLocalIndex = index;
  // An index outside 0..Count-1, such as -1, shows the item's own text instead of a string from
  // the list.
  const std::string text =
      index >= 0 && index < item->Items().Count() ? item->Items().Strings(index) : item->Text();
  // The edit is updated only when its text differs, through the base setter so OnChange does not
  // report it, and is then fully selected.
  if (FEdit && FEdit->Text() != text) {
    FSettingLocal = true;
    TBarWinControl::SetText(text);
    if (FEdit) FEdit->SelectAll();
    FSettingLocal = false;
  }
  // Without an editor the box is repainted instead.
  if (!item->ShowEditor()) Repaint();
}

void TBarComboControl::WndProc(TMessage& message) {
  auto* item = dynamic_cast<TBarCombo*>(Item());
  if (message.Msg == WM_KEYDOWN && item) {
    const int key = static_cast<int>(message.WParam);
    // Unmodified Up and Down, with the list closed, step the local index and stop at the first and
    // last strings; they never reach the edit.
    if (key != VK_RETURN && key != VK_TAB && !FDroppedDown && (key == VK_UP || key == VK_DOWN)) {
      const bool modifier = (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000) ||
                            (GetKeyState(VK_MENU) & 0x8000);
      if (!modifier) {
        if (key == VK_UP && FLocalIndex >= 1) SetLocalItemIndex(FLocalIndex - 1);
        if (key == VK_DOWN && FLocalIndex < item->Items().Count() - 1) SetLocalItemIndex(FLocalIndex + 1);
        return;
      }
    }
    // On Enter or Tab the item's index is set only if the chosen string still equals the edit
    // text, e.g. strings {"A","B"}, local index 1 and text "B" set index 1; typed text goes
    // through the base classes.
    if ((key == VK_RETURN || key == VK_TAB) && FLocalIndex != -1 && FLocalIndex < item->Items().Count() &&
        item->Items().Strings(FLocalIndex) == GetText()) {
      item->SetItemIndex(FLocalIndex);
      if (!FEdit || !FEdit->Visible()) return;
    }
  }
  TCustomBarComboControl::WndProc(message);
}

// ---------------------------------------------------------------------------------------------
// TBarDropDownListBox

TBarDropDownListBox::TBarDropDownListBox(TComponent* owner, TBarCustomCombo* combo)
    : TCustomListBox(owner), FCombo(combo) {
  // Fixed-height owner-drawn items; the list stays hidden until the combo drops it, and its border
  // comes from CreateParams.
  SetStyle(lbOwnerDrawFixed);
  SetVisible(false);
  SetBorderStyle(bsNone);
  // Brush and font colors are preset by selection state before the combo draws the item.
  OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas& canvas = Canvas();
    const bool selected = (state & odSelected) != 0;
    canvas.Brush().SetColor(selected ? clHighlight : clWindow);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
    FCombo->DrawItem(index, rect, state);
  };
  OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
    // The first move inside the list ends the capture state, so a later release counts as a
    // choice.
    if (FCapturing && ClientRect().Contains(x, y)) FCapturing = false;
    const int index = ItemAtPos(Point(x, y), true);
    if (index >= 0 && index != ItemIndex()) {
      // Hover selection follows the mouse and is mirrored into the focused combo control's local
      // index, so its edit shows the string under the mouse.
      SetItemIndex(index);
      if (TBarItemLink* link = FCombo->FocusedLink())
        if (auto* control = dynamic_cast<TBarComboControl*>(link->Control()))
          control->SetLocalItemIndex(index);
    }
  };
  OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button == mbLeft) ReleaseAt(Point(x, y));
  };
}

void TBarDropDownListBox::CreateParams(TCreateParams& params) {
  TCustomListBox::CreateParams(params);
  // A bordered topmost tool window that never activates, so the keyboard focus stays in the
  // combo's edit.
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  params.WindowClassStyle |= CS_SAVEBITS;
}

void TBarDropDownListBox::ReleaseAt(TPoint point) {
  // While still capturing, the mouse never entered the list since the press that opened it;
  // capture is released and a release outside the client area chooses nothing.
  if (FCapturing) {
    // The press that opened the list ended outside it.
    FCapturing = false;
    if (GetCapture() == Handle()) ReleaseCapture();
    if (ClientRect().Contains(point.X, point.Y) == false) return;
  }
  const int index = ItemIndex();
  TBarManager* manager = FCombo->BarManager();
  if (TBarItemLink* link = FCombo->FocusedLink()) {
    TBarItemLink* master = link->OwnSourceLink() ? link->OwnSourceLink() : link;
    master->CountUse(true);
  }
  // The combo and the index are read into locals before ending the bar mode, and ListChosen uses
  // only them; a negative index still ends the mode but chooses nothing.
  TBarCustomCombo* combo = FCombo;
  if (manager) manager->EndActiveBarControlMode();
  if (index >= 0) combo->ListChosen(index);
}

void TBarDropDownListBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEACTIVATE:
      // Clicks never activate the list window.
      message.Result = MA_NOACTIVATE;
      return;
    case WM_CAPTURECHANGED:
      FCapturing = false;
      break;
    case WM_LBUTTONUP:
      if (GetCapture() == Handle()) {
        // The mouse up of the press that dropped the list.
        ReleaseAt(LParamToPoint(message.LParam));
        return;
      }
      break;
    default:
      break;
  }
  TCustomListBox::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void InitBarWinControls() {
  static bool done = false;
  // Registration runs once; later calls return at once.
  if (done) return;
  done = true;
  RegisterBarItemClass<TBarEdit, TBarEditControl>("TBarEdit", true);
  RegisterBarItemClass<TCustomBarCombo, TCustomBarComboControl>("TCustomBarCombo", true);
  RegisterBarItemClass<TBarCombo, TBarComboControl>("TBarCombo", true);
}
