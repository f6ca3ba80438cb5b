// Spin edits and their control.
#include "bars/BarSpinEdit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/WinApi.h"

namespace {

// The timers of the held button: the first repeat after the double-click time less 100 ms, then
// every 100 ms.
constexpr UINT_PTR kFirstRepeat = 1;
// FTimer holds the id of the running repeat timer; a WM_TIMER whose id does not match it is passed
// on.
constexpr UINT_PTR kNextRepeat = 2;
constexpr UINT kRepeatInterval = 100;

// Whole numbers are kept within what a 64-bit integer holds.
constexpr long double kLargestWhole = 9.2233720368547758e18L;

// Drops bytes up to and including space at both ends; the unsigned cast keeps bytes from 0x80 up.
// Example: "  12\t" gives "12".
std::string TrimBlanks(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarSpinEdit

TBarSpinEdit::TBarSpinEdit(TComponent* owner) : TBarEdit(owner) {
  // The base SetText stores the text without parsing, so Value reads 0 until something is set.
  TBarEdit::SetText("0");
}

long double TBarSpinEdit::Truncated(long double value) const {
  if (FValueType != svtInteger) return value;
  // Whole numbers truncate toward zero (-2.7 gives -2) and stay within the range a long long cast
  // can hold; floating numbers pass unchanged.
  return std::clamp(std::trunc(value), -kLargestWhole, kLargestWhole);
}

// Example: whole numbers, limits 0..10, 12.9 becomes 12, then 10; with both limits 0 only
// truncation applies.
long double TBarSpinEdit::Clamp(long double value) const {
  value = Truncated(value);
  if (LimitsActive()) {
    if (value < FMinValue) value = FMinValue;
    if (value > FMaxValue) value = FMaxValue;
  }
  return value;
}

bool TBarSpinEdit::TryTextToValue(const std::string& text, long double& value) const {
  std::string rest = text;
  // The first occurrence of the prefix is removed wherever it is, then blanks trimmed: prefix " %"
  // turns "25 %" into "25".
  if (!FPrefix.empty())
    if (const std::size_t at = rest.find(FPrefix); at != std::string::npos) rest.erase(at, FPrefix.size());
  rest = TrimBlanks(rest);
  if (rest.empty()) return false;
  const char* first = rest.data();
  const char* last = rest.data() + rest.size();
  // One leading '+' is skipped, because from_chars does not accept it.
  if (*first == '+') ++first;
  if (FValueType == svtInteger) {
    long long whole = 0;
    const auto [end, error] = std::from_chars(first, last, whole);
    // The whole rest must parse and fit a long long: "2.5" stops at '.', so it fails for whole
    // numbers.
    if (error != std::errc() || end != last) return false;
    value = static_cast<long double>(whole);
    return true;
  }
  long double number = 0;
  // Fixed format only, so "1e3" parses "1", stops before 'e' and is rejected.
  const auto [end, error] = std::from_chars(first, last, number, std::chars_format::fixed);
  if (error != std::errc() || end != last || !std::isfinite(number)) return false;
  value = number;
  return true;
}

std::string TBarSpinEdit::ValueToText(long double value) const {
  char buffer[64];
  std::to_chars_result result;
  if (FValueType == svtInteger)
    result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(Truncated(value)));
  else
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string number(buffer, result.ptr);
  // A negative floating zero shows as 0.
  if (number == "-0") number = "0";
  // Example: prefix "$" at ppStart and 5 give "$5"; the default is ppEnd, giving "5$".
  return FPrefixPlace == ppStart ? FPrefix + number : number + FPrefix;
}

long double TBarSpinEdit::Value() const {
  long double value = 0;
  // A text that does not parse reads as 0.
  return TryTextToValue(Text(), value) ? value : 0;
}

void TBarSpinEdit::SetValue(long double value) {
  // Through the base SetText, so the text is not parsed again by the override.
  TBarEdit::SetText(ValueToText(Clamp(value)));
}

long double TBarSpinEdit::CurValue() const {
  long double value = 0;
  if (TryTextToValue(CurText(), value)) return value;
  // A text being edited that is no number yet counts as the stored number.
  return Value();
}

void TBarSpinEdit::SetCurValue(long double value) {
  // While a link edits, the clamped number goes only to that control's text; Text stays as it is
  // until the edit ends.
  if (TBarItemLink* link = EditingLink())
    if (auto* control = dynamic_cast<TBarWinControl*>(link->Control())) {
      control->SetText(ValueToText(Clamp(value)));
      return;
    }
  SetValue(value);
}

void TBarSpinEdit::SetText(const std::string& value) {
  long double number = 0;
  if (!TryTextToValue(value, number)) {
    // A text that is no number keeps the number the edit had; the controls show it again.
    RepaintControls();
    return;
  }
  // Example: limits 1..10, "15" stores "10".
  TBarEdit::SetText(ValueToText(Clamp(number)));
}

void TBarSpinEdit::ReclampValues() {
  const bool editing = EditingLink() != nullptr;
  // Read before SetValue changes Text, since CurValue falls back to Value for an unreadable edit
  // text.
  const long double current = CurValue();
  SetValue(Value());
  if (editing) SetCurValue(current);
}

void TBarSpinEdit::SetIncrement(long double value) {
  value = Truncated(value);
  // Examples: whole 0.7 truncates to 0, becoming 1; floating -0.5 becomes 1; floating 0.25 is
  // kept.
  if (FValueType == svtInteger ? value < 1 : value <= 0) value = 1;
  FIncrement = value;
}

void TBarSpinEdit::SetMaxValue(long double value) {
  value = Truncated(value);
  // Compared after truncation, so a value truncating to the current limit changes nothing.
  if (value == FMaxValue) return;
  FMaxValue = value;
  // Example: min 5, max set to 3: min becomes 3 as well.
  if (FMinValue > FMaxValue) FMinValue = FMaxValue;
  ReclampValues();
}

void TBarSpinEdit::SetMinValue(long double value) {
  value = Truncated(value);
  if (value == FMinValue) return;
  FMinValue = value;
  if (FMaxValue < FMinValue) FMaxValue = FMinValue;
  ReclampValues();
}

void TBarSpinEdit::SetPrefix(const std::string& value) {
  if (value == FPrefix) return;
  // Read before the prefix changes, because parsing the old text needs the old prefix; the new
  // text is not clamped.
  const long double number = Value();
  FPrefix = value;
  TBarEdit::SetText(ValueToText(number));
}

void TBarSpinEdit::SetPrefixPlace(TBarSpinEditPrefixPlace value) {
  if (value == FPrefixPlace) return;
  const long double number = Value();
  FPrefixPlace = value;
  TBarEdit::SetText(ValueToText(number));
}

void TBarSpinEdit::SetValueType(TBarSpinEditValueType value) {
  if (value == FValueType) return;
  const bool editing = EditingLink() != nullptr;
  // Both read under the old type, since whole-number parsing would reject "2.5".
  const long double number = Value();
  const long double current = CurValue();
  FValueType = value;
  if (value == svtInteger) {
    SetIncrement(FIncrement);
    // Truncated through their setters (each keeps the other below or above it).
    const long double low = Truncated(FMinValue), high = Truncated(FMaxValue);
    // Assigned directly, so nothing reclamps until SetValue below. Example: 0.5..9.9 becomes 0..9.
    FMinValue = low;
    FMaxValue = std::max(high, low);
  }
  // Example: 2.7 under the new whole type stores "2".
  SetValue(number);
  if (editing) SetCurValue(current);
}

void TBarSpinEdit::Step(int button) {
  // Any other button does nothing and OnButtonClick does not fire.
  if (button != 1 && button != 2) return;
  // Steps the number being edited, and SetCurValue clamps it: limits 0..10, step 1, from 10 it
  // stays 10.
  SetCurValue(CurValue() + (button == 1 ? FIncrement : -FIncrement));
  if (OnButtonClick) OnButtonClick(this, button);
}

bool TBarSpinEdit::AcceptsChar(char32_t key) const {
  // 8 is backspace.
  if (key == 8 || (key >= '0' && key <= '9')) return true;
  // With both limits 0 the limits are off, yet a minus is still refused because the lower limit is
  // not negative.
  if (key == '-') return FMinValue < 0;
  if (key == '.') return FValueType == svtFloat;
  return false;
}

// ---------------------------------------------------------------------------------------------
// TBarSpinEditControl

TBarSpinEditControl::TBarSpinEditControl(TBarItemLink* link) : TBarEditControl(link) {}

TBarSpinEditControl::~TBarSpinEditControl() {
  // The timer belongs to the edit window, so it is killed only while that handle exists.
  if (FTimer && FEdit && FEdit->HandleAllocated()) KillTimer(FEdit->Handle(), FTimer);
}

TBarSpinEdit* TBarSpinEditControl::SpinEdit() const {
  // nullptr when the item is not a spin edit; each caller checks it.
  return dynamic_cast<TBarSpinEdit*>(Item());
}

int TBarSpinEditControl::ButtonsWidth(int boxHeight, int controlWidth) {
  // Example: box 22 high: a = (11-2)/2 = 4, w = 7, b = 2*6+7 = 19; a width of 100 keeps 19, a
  // width of 30 gives 0 since 19 is not below 15.
  const int a = (boxHeight / 2 - 2) / 2;
  const int w = 2 * a - 1;
  const int b = 2 * (a + 2) + w;
  return b < controlWidth / 2 ? b : 0;
}

TRect TBarSpinEditControl::CalcEditRect() const {
  TRect rect = TBarEditControl::CalcEditRect();
  const TRect item = FItemLink->ItemRect();
  const int buttons = ButtonsWidth(item.Height(), item.Width());
  // The edit window is narrowed so the buttons sit beside it.
  if (buttons > 0) rect.Right -= buttons;
  return rect;
}

int TBarSpinEditControl::HitTest(TPoint point) const {
  const TBarSpinEdit* item = SpinEdit();
  // FButtonsRect stays empty until Draw lays out buttons, so every point gives 0 before that.
  if (!item || item->ReadOnly() || FButtonsRect.IsEmpty() || !FButtonsRect.Contains(point.X, point.Y))
    return 0;
  const int middle = (FButtonsRect.Top + FButtonsRect.Bottom) / 2;
  // A point on the middle row counts as the lower button.
  return point.Y < middle ? 1 : 2;
}

void TBarSpinEditControl::ShowPressed(int button) {
  FPressedButton = button;
  // Pressed and under-mouse are set together; ShowPressed(0) clears both.
  FUnderMouse = button != 0;
  Repaint();
}

void TBarSpinEditControl::Release() {
  const HWND handle = FEdit && FEdit->HandleAllocated() ? FEdit->Handle() : 0;
  // Capture is released only while the edit window holds it.
  if (handle && GetCapture() == handle) ReleaseCapture();
  if (FTimer && handle) KillTimer(handle, FTimer);
  FTimer = 0;
  FKeyPressed = false;
  // Repaints only when a button is shown pressed.
  if (FPressedButton != 0) ShowPressed(0);
}

void TBarSpinEditControl::WndProc(TMessage& message) {
  TBarSpinEdit* item = SpinEdit();
  const HWND handle = FEdit && FEdit->HandleAllocated() ? FEdit->Handle() : 0;
  // The point of a mouse message of the edit window, in the bar window.
  auto barPoint = [&]() {
    TPoint point = LParamToPoint(message.LParam);
    if (handle && FParent && FParent->HandleAllocated())
      MapWindowPoints(handle, FParent->Handle(), &point, 1);
    return point;
  };
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Ignored while a button is already down, whether by mouse or by key.
      if (FPressedButton != 0 || !item || !handle) break;
      const int button = HitTest(barPoint());
      if (button == 0) break;
      ShowPressed(button);
      // Capture keeps moves and the button-up coming to the edit window after the pointer leaves
      // it.
      SetCapture(handle);
      TGuardedPtr<TBarItem> guard(item);
      item->Step(button);
      // Step runs OnButtonClick and changes the text, which may free the item or the edit, so both
      // are checked before the timer starts.
      if (!guard || !FEdit) return;
      // First delay is the double-click time less 100 ms, but at least 100: 500 gives 400, 150
      // gives 100.
      FTimer = SetTimer(handle, kFirstRepeat, std::max<UINT>(GetDoubleClickTime(), 200) - 100);
      return;
    }
    case WM_TIMER:
      if (message.WParam == kFirstRepeat && FTimer == kFirstRepeat) {
        // The one-shot first timer gives way to the repeating one.
        KillTimer(handle, kFirstRepeat);
        FTimer = SetTimer(handle, kNextRepeat, kRepeatInterval);
        return;
      }
      if (message.WParam == kNextRepeat && FTimer == kNextRepeat) {
        // Repeats step only while the pointer is over the pressed button; moving off pauses them
        // without releasing.
        if (FUnderMouse && item) item->Step(FPressedButton);
        return;
      }
      break;
    case WM_MOUSEMOVE:
      if (FTimer != 0) {
        const bool under = HitTest(barPoint()) == FPressedButton;
        // Repaints only when the under-mouse state changes.
        if (under != FUnderMouse) {
          FUnderMouse = under;
          Repaint();
        }
        return;
      }
      break;
    case WM_LBUTTONUP:
      // The button-up is swallowed only while a mouse press is repeating.
      if (FTimer != 0) {
        Release();
        return;
      }
      break;
    case WM_CAPTURECHANGED:
      // Losing capture ends the repeat; the message still reaches the base class.
      if (FTimer != 0) Release();
      break;
    case WM_KILLFOCUS:
      // Losing focus also releases a button held by the arrow keys.
      if (FPressedButton != 0) Release();
      break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      const auto key = static_cast<std::uint16_t>(message.WParam);
      if (!item || (key != VK_UP && key != VK_DOWN)) break;
      auto changed = key;
      const TShiftState shift = KeyDataToShiftState(message.LParam);
      if (message.Msg == WM_KEYDOWN) {
        if (item->OnKeyDown) item->OnKeyDown(item, changed, shift);
        // The handler can cancel by setting the key to 0.
        if (changed == 0) return;
        // Steps once per key-down message, never while a mouse repeat runs, and only while a link
        // edits a writable item.
        if (!item->ReadOnly() && item->EditingLink() && FTimer == 0) {
          ShowPressed(key == VK_UP ? 1 : 2);
          FKeyPressed = true;
          item->Step(key == VK_UP ? 1 : 2);
        }
      } else {
        if (item->OnKeyUp) item->OnKeyUp(item, changed, shift);
        if (changed == 0) return;
        // The key-up clears only a press the keys made, not a mouse press.
        if (FTimer == 0 && FKeyPressed) {
          FKeyPressed = false;
          ShowPressed(0);
        }
      }
      return;
    }
    case WM_CHAR: {
      if (!item) break;
      auto key = static_cast<char32_t>(message.WParam);
      if (item->OnKeyPress) item->OnKeyPress(item, key);
      // The handler may cancel (0) or replace the character; accepted characters go straight to
      // the old window procedure, skipping the base class.
      if (key == 0 || !item->AcceptsChar(key)) return;
      message.WParam = key;
      OldWndProc(message);
      return;
    }
    default:
      break;
  }
  TBarEditControl::WndProc(message);
}

void TBarSpinEditControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind kind) {
  if (rectIn.IsEmpty()) return;
  TRect rect = rectIn;
  const int buttons = ButtonsWidth(rect.Height(), rect.Width());
  if (buttons == 0) {
    // Emptied so HitTest returns 0 while no buttons are drawn.
    FButtonsRect = TRect{};
    TBarEditControl::Draw(canvas, rect, kind);
    return;
  }
  TRect area{rect.Right - buttons, rect.Top, rect.Right, rect.Bottom};
  rect.Right = area.Left;
  TBarEditControl::Draw(canvas, rect, kind);
  const TColor bk = FParent->RowColor(this);
  // One-pixel columns on both sides take the row colour; the area between them becomes
  // FButtonsRect.
  BarFillRect(canvas, TRect{area.Left, area.Top, area.Left + 1, area.Bottom}, bk);
  BarFillRect(canvas, TRect{area.Right - 1, area.Top, area.Right, area.Bottom}, bk);
  area.Left += 1;
  area.Right -= 1;
  FButtonsRect = area;
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  const bool selected = IsSelected();
  const int a = (rectIn.Height() / 2 - 2) / 2;
  // Same a as ButtonsWidth, w kept at least 1: 22 high gives w = 7.
  const int w = std::max(2 * a - 1, 1);
  const int middle = (area.Top + area.Bottom) / 2;
  for (int button = 1; button <= 2; ++button) {
    TRect part = button == 1 ? TRect{area.Left, area.Top, area.Right, middle}
                             : TRect{area.Left, middle, area.Right, area.Bottom};
    // Shown pressed only while the pointer is over it.
    const bool pressed = FPressedButton == button && FUnderMouse;
    if (flat) {
      // Flat: dark when pressed, the selection colour when the control is selected, the row colour
      // otherwise.
      BarFillRect(canvas, part,
                  pressed    ? BarManager()->FlatDarkColor()
                  : selected ? BarManager()->FlatSelColor()
                             : bk);
      if (selected || pressed)
        BarFrameHighlightRect(canvas, part);
      else
        BarFrameRect(canvas, part, enabled ? clBtnShadow : bk);
    } else {
      BarFillRect(canvas, part, clBtnFace);
      if (pressed)
        BarSunkenEdge(canvas, part);
      else
        BarRaisedEdge(canvas, part);
    }
    // The triangle, w wide, pointing up or down.
    const int shift = pressed && !flat ? 1 : 0;
    const int x = (part.Left + part.Right - w) / 2 + shift;
    const int height = (w + 1) / 2;
    // Height is (w+1)/2: w = 7 gives 4 rows, the up triangle narrowing to 1 pixel at its top.
    // Pressed non-flat buttons shift it 1 pixel down and right.
    const int y = (part.Top + part.Bottom - height) / 2 + shift;
    auto triangle = [&](int dx, int dy, TColor colour) {
      for (int row = 0; row < height; ++row) {
        const int inset = button == 1 ? height - 1 - row : row;
        BarFillRect(canvas, TRect{x + dx + inset, y + dy + row, x + dx + w - inset, y + dy + row + 1},
                    colour);
      }
    };
    if (enabled) {
      triangle(0, 0, clBtnText);
    } else {
      // Disabled non-flat buttons get a highlight copy 1 pixel down-right under the shadow one, so
      // it looks embossed.
      if (!flat) triangle(1, 1, clBtnHighlight);
      triangle(0, 0, clBtnShadow);
    }
  }
}
