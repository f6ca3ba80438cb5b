// Date combos and their control.
#include "bars/BarDateCombo.h"

#include <algorithm>

#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Forms.h"
#include "platform/Restore.h"
#include "platform/StdCtrls.h"
#include "platform/WinApi.h"

namespace {

// The item's picture (16 x 16, our own): a calendar page with a red top and a grid of days.
void DrawDateComboGlyph(TBitmap& glyph) {
  // The fuchsia fill is left showing only in the bitmap's outer pixels. The gray border is then
  // drawn, then the white page, then the red top over the page's upper rows.
  glyph.SetSize(16, 16);
  TCanvas& c = glyph.Canvas();
  c.Brush().SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, 16, 16));
  c.Brush().SetColor(clGray);
  c.FillRect(Rect(1, 2, 15, 15));
  c.Brush().SetColor(clWhite);
  c.FillRect(Rect(2, 6, 14, 14));
  c.Brush().SetColor(clRed);
  c.FillRect(Rect(2, 3, 14, 6));
  c.Brush().SetColor(clGray);
  // Steps of 3 give rows at y 7, 10 and 13 and columns at x 3, 6, 9 and 12, so the grid has three
  // rows of four 2 x 2 squares.
  for (int y = 7; y < 14; y += 3)
    for (int x = 3; x < 13; x += 3) c.FillRect(Rect(x, y, x + 2, y + 2));
  glyph.Changed();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarDateCombo

TBarDateCombo::TBarDateCombo(TComponent* owner) : TCustomBarCombo(owner) {
  // The combo owns its navigator, which is a popup window. The combo starts out showing today's
  // date.
  DrawDateComboGlyph(Glyph());
  FNavigator = new TBarDateNavigator(this);
  FNavigator->SetPopup(true);
  SetDate(::Date());
}

TBarDateCombo::~TBarDateCombo() {
  // This detaches the navigator from the combo, so the navigator holds no pointer to an item that
  // is being freed.
  if (FNavigator) FNavigator->SetDateItem(nullptr);
}

void TBarDateCombo::Notification(TComponent* component, TOperation operation) {
  TCustomBarCombo::Notification(component, operation);
  // The navigator can be freed by something other than the combo. Every other method tests
  // FNavigator before using it.
  if (operation == opRemove && component == FNavigator) FNavigator = nullptr;
}

std::string TBarDateCombo::TextOfDate(TDateTime date) {
  // The null date gives empty text, and DateOfText reads empty text back as the null date, so the
  // two round-trip.
  if (date == NullDate) return std::string();
  return ShortDayName(DayOfWeek(date)) + " " + DateToText(date);
}

TDateTime TBarDateCombo::DateOfText(const std::string& text) {
  // Text without a blank is read whole. This lets a date typed without a day name still parse.
  const std::size_t blank = text.find(' ');
  return TextToDate(blank == std::string::npos ? text : text.substr(blank + 1));
}

void TBarDateCombo::SetDate(TDateTime value) {
  // DayOfDate drops the time part, so the combo only ever holds whole days.
  TCustomBarCombo::SetText(TextOfDate(value == NullDate ? NullDate : DayOfDate(value)));
}

void TBarDateCombo::SetText(const std::string& value) {
  // Any text is read and then written back in the combo's own form. Text that is not a date
  // becomes empty.
  TCustomBarCombo::SetText(TextOfDate(DateOfText(value)));
}

bool TBarDateCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  // Enter is also sent to the drop-down, where the navigator takes it as the choice.
  return key == VK_RETURN || TCustomBarCombo::CheckKeyForDropDownWindow(key, shift);
}

HWND TBarDateCombo::GetDropDownWindow() {
  HWND window = TCustomBarCombo::GetDropDownWindow();
  // When the inherited call finds no window, the navigator's handle is used, provided the
  // navigator exists.
  if (!window && FNavigator) window = FNavigator->Handle();
  return window;
}

void TBarDateCombo::DropDown(int x, int y) {
  if (!FNavigator) return;
  TDateTime date = Date();
  // With no date in the text, the navigator opens on today.
  if (date == NullDate) date = ::Date();
  FNavigator->SetDateItem(this);
  FNavigator->SetShowTodayButton(FShowTodayButton);
  FNavigator->SetShowClearButton(FShowClearButton);
  FNavigator->ShowDate(date);
  // The text being typed decides the selection, unless it is no date.
  const std::string typed = CurText();
  const TDateTime typedDate = DateOfText(typed);
  // An empty typed text clears the selection but keeps the month that ShowDate chose. Typed text
  // that is not a date leaves the stored date selected.
  if (typed.empty())
    FNavigator->SetSelection(NullDate, NullDate);
  else if (typedDate != NullDate)
    FNavigator->ShowDate(typedDate);
  FNavigator->OnDateChange = [this](TObject*) { NavigatorChoice(); };
  // The popup is parented to the manager's form window, and CloseUp removes that parent again.
  if (BarManager() && BarManager()->OwnerForm())
    FNavigator->SetParentWindow(BarManager()->OwnerForm()->Handle());
  TCustomBarCombo::DropDown(x, y);
}

void TBarDateCombo::NavigatorChoice() {
  // The selection is read before the control mode ends, and the date is set after it has ended.
  const TDateTime chosen = FNavigator ? FNavigator->SelStart() : NullDate;
  if (TBarManager* manager = BarManager()) manager->EndActiveBarControlMode();
  SetDate(chosen);
}

void TBarDateCombo::CloseUp() {
  if (FNavigator && FNavigator->HandleAllocated() && FNavigator->Visible()) {
    // If the navigator still holds the mouse capture when the combo closes, the capture is
    // released first.
    if (GetCapture() == FNavigator->Handle()) ReleaseCapture();
  }
  TCustomBarCombo::CloseUp();
  if (FNavigator) FNavigator->SetParentWindow(0);
}

void TBarDateCombo::DropDownKey(int key) {
  // In popup mode the navigator's Dispatch passes these key messages to KeyDownMessage.
  if (FNavigator && FNavigator->HandleAllocated())
    SendMessage(FNavigator->Handle(), WM_KEYDOWN, static_cast<WPARAM>(key));
}

void TBarDateCombo::DoClick() {
  TCustomBarCombo::DoClick();
  // A handler set by the user replaces the dialog.
  if (OnClick()) return;
  auto* dialog = new TForm(Application);
  TGuardedPtr<TForm> guard(dialog);
  // On every way out, the dialog is freed, but only while the guard still holds it.
  const TScopeExit freeDialog([&]() noexcept {
    if (guard) dialog->Free();
  });
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);
  dialog->SetCaption(LoadBarString(sBarSelectDate));
  auto* navigator = new TBarDateNavigator(dialog);
  navigator->SetParent(dialog);
  navigator->SetLeft(8);
  navigator->SetTop(8);
  const TDateTime date = Date();
  navigator->ShowDate(date == NullDate ? ::Date() : date);
  if (date == NullDate) navigator->SetSelection(NullDate, NullDate);
  auto* shown = new TLabel(dialog);
  shown->SetParent(dialog);
  shown->SetLeft(8);
  shown->SetTop(navigator->Top() + navigator->Height() + 6);
  auto showSelection = [navigator, shown] { shown->SetCaption(DateToText(navigator->SelStart())); };
  showSelection();
  navigator->OnDateChange = [showSelection](TObject*) { showSelection(); };
  int x = 8;
  const int y = shown->Top() + 20;
  auto button = [&](int id, int tag, int modalResult) {
    auto* b = new TButton(dialog);
    b->SetParent(dialog);
    b->SetCaption(LoadBarString(id));
    b->SetTag(tag);
    b->SetModalResult(modalResult);
    b->SetBounds(x, y, 75, 25);
    // Each button is 75 wide, and the next one starts 6 pixels after it.
    x += 81;
    return b;
  };
  TButton* ok = button(sBarOK, 0, mrOk);
  ok->SetDefault(true);
  button(sBarCancel, 0, mrCancel)->SetCancel(true);
  auto pick = [navigator, showSelection](TObject* sender) {
    // The Today button has tag 1 and selects today. The Clear button has tag 2 and selects the
    // null date.
    const TDateTime picked = static_cast<TComponent*>(sender)->Tag() == 1 ? ::Date() : NullDate;
    navigator->SetSelection(picked, picked);
    showSelection();
  };
  if (FShowTodayButton) button(sBarToday, 1, mrNone)->OnClick = pick;
  if (FShowClearButton) button(sBarClear, 2, mrNone)->OnClick = pick;
  // The width is set by whichever reaches further: the row of buttons, or the navigator plus an
  // 8-pixel margin on each side.
  dialog->SetClientWidth(std::max(x, navigator->Width() + 16));
  dialog->SetClientHeight(y + 25 + 8);
  // The combo's date changes only when the user confirms with OK. Cancel and closing the dialog
  // keep the old date.
  if (dialog->ShowModal() == mrOk) SetDate(navigator->SelStart());
}

// ---------------------------------------------------------------------------------------------
// TBarDateComboControl

void TBarDateComboControl::WndProc(TMessage& message) {
  // These characters are consumed even when the text holds no date. In that case nothing changes.
  if (message.Msg == WM_CHAR && (message.WParam == '+' || message.WParam == '-')) {
    // Not typed: they move the typed date by a day.
    const TDateTime date = TBarDateCombo::DateOfText(GetText());
    if (date != NullDate) {
      SetText(TBarDateCombo::TextOfDate(date + (message.WParam == '+' ? 1 : -1)));
      // DoCurChange runs only after the text has been replaced, so any listener sees the new date.
      if (auto* item = dynamic_cast<TBarDateCombo*>(Item())) item->DoCurChange();
    }
    return;
  }
  TCustomBarComboControl::WndProc(message);
}
