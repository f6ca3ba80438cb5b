/*
 * Draws and runs a strip of tabs along the top or bottom of a custom control, with captions kept
 * in a string list that updates the control's active tab and layout on each change. The layout
 * starts from each caption's measured width plus margins and image. DkCalcTabWidths turns those
 * widths into the widths used for painting, hit testing, hints and tab rectangles. Selection goes
 * through SetTabIndex, which asks CanChange, copies the caption into the control's text, takes the
 * AutoMove widths again and fires Click. MouseMove uses the widths saved by AutoMove to swap the
 * dragged active tab with the tab under the mouse.
 */
#include "controls/DkTabs.h"

#include <algorithm>

#include "platform/WinApi.h"

namespace {

// Measures texts in a font on the screen's canvas, without needing a window of the control.
class TScreenMeasure {
 public:
  // The screen's device context is used, so measuring works before the control has a window; the
  // destructor gives it back.
  explicit TScreenMeasure(const TFont& font) : FDC(GetDC(0)) {
    if (FDC) FDC->Font().Assign(&font);
  }
  ~TScreenMeasure() {
    if (FDC) ReleaseDC(0, FDC);
  }
  TScreenMeasure(const TScreenMeasure&) = delete;
  TScreenMeasure& operator=(const TScreenMeasure&) = delete;

  TSize Extent(std::string_view text) const { return FDC ? FDC->TextExtent(text) : TSize{}; }

 private:
  HDC FDC;
};

// A caption as drawn: "&&" is one "&", a single "&" marks the accelerator and is not shown.
std::string ShownCaption(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      shown += '&';
      ++i;
    }
  }
  return shown;
}

// The longest start of the text that fits the width with "..." after it, or the whole text.
std::string EllipsisText(const TCanvas& canvas, const std::string& text, int width) {
  if (canvas.TextWidth(text) <= width) return text;
  // Each pass removes one whole character from the end and retries; "aé" (bytes 61 C3 A9) first
  // drops A9, then the lead byte C3, leaving "a".
  std::string cut = text;
  while (!cut.empty()) {
    // Never split a UTF-8 character.
    do cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
    if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0xC0) cut.pop_back();
    if (canvas.TextWidth(cut + "...") <= width) return cut + "...";
  }
  // Even the first character with "..." does not fit, so only the dots are returned.
  return "...";
}

}  // namespace

std::vector<int> DkCalcTabWidths(const std::vector<int>& natural, int available,
                                 std::vector<bool>* squeezed) {
  const int count = static_cast<int>(natural.size());
  if (squeezed) squeezed->assign(natural.size(), false);
  // With fewer pixels than tabs some tab would get less than one pixel, so no layout is returned.
  if (count == 0 || available < count) return {};
  std::vector<int> widths(natural.size(), 0);
  std::vector<bool> candidate(natural.size(), true);
  int candidates = count;
  int share = 0;
  // A pass may leave no candidate: the share is then never taken again, so nothing divides by 0.
  for (bool removed = true; removed && candidates > 0;) {
    removed = false;
    share = available / candidates;
    for (int i = count - 1; i >= 0; --i) {
      if (!candidate[i] || natural[i] > share) continue;
      candidate[i] = false;
      widths[i] = natural[i];
      available -= natural[i];
      --candidates;
      removed = true;
    }
  }
  // When every tab fits, all keep their natural widths and none is marked squeezed.
  if (candidates == 0 || share <= 0) return widths;
  int extra = available % share - 1;
  for (int i = 0; i < count; ++i) {
    if (!candidate[i]) continue;
    widths[i] = share + (extra-- > 0 ? 1 : 0);
    if (squeezed) (*squeezed)[i] = true;
  }
  return widths;
}

std::string GetControlCaptionLine(const TControl* control) {
  if (!control) return std::string();
  const std::string text = control->Text();
  // For example, "Tab\r\nmore" gives "Tab".
  const std::size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

// ---------------------------------------------------------------------------------------------
// TDkTabItems

int TDkTabItems::Add(const std::string& text) {
  const int index = TStringList::Add(text);
  // Only the first added tab (count becomes 1) makes the strip appear and shrink the client area,
  // so only then is a realign needed.
  FTabs->TabsChanged(1);
  return index;
}

void TDkTabItems::Insert(int index, const std::string& text) {
  TStringList::Insert(index, text);
  // Keeps the same caption active: with tab 2 active, inserting at 1 makes tab 3 active.
  if (index <= FTabs->FTabIndex) ++FTabs->FTabIndex;
  FTabs->TabsChanged(1);
}

void TDkTabItems::Delete(int index) {
  const int previous = FTabs->FTabIndex;
  TStringList::Delete(index);
  int& active = FTabs->FTabIndex;
  // With tab 3 of 5 active, deleting tab 1 gives 2; deleting tab 3 itself also gives 2; deleting
  // the only tab gives -1. The index is set directly, so no CanChange is asked.
  if (previous >= index) --active;
  active = Count() == 0 ? -1 : std::clamp(active, 0, Count() - 1);
  FTabs->TabsChanged(0);
  // Click fires only when the active caption was the one removed.
  if (previous == index) FTabs->Click();
  // The widths saved for dragging no longer match the tabs.
  FTabs->RetakeMoveWidths();
}

void TDkTabItems::Clear() {
  TStringList::Clear();
  FTabs->FTabIndex = -1;
  FTabs->RetakeMoveWidths();
  FTabs->Invalidate();
}

void TDkTabItems::SetStrings(int index, const std::string& text) {
  TStringList::SetStrings(index, text);
  FTabs->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// TDkCustomTabs

TDkCustomTabs::TDkCustomTabs(TComponent* owner)
    : TCustomControl(owner),
      FTabs(std::make_unique<TDkTabItems>(this)),
      FImageLink(std::make_unique<TChangeLink>()) {
  // Any change in the image list repaints the tabs.
  FImageLink->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(Left(), Top(), 185, 21);
  SetParentFont(true);
  SetParentColor(true);
  SetParentShowHint(false);
  SetShowHint(true);
  // Sets the tab height before the first layout, since AdjustClientRect and StripArea depend on
  // it.
  UpdateTabHeight();
}

TDkCustomTabs::~TDkCustomTabs() {
  // Unregisters the link so that the image list no longer notifies a control that is gone.
  if (FImages) FImages->UnRegisterChanges(FImageLink.get());
  FMoveWidths.reset();
}

void TDkCustomTabs::SetImages(TCustomImageList* value) {
  if (!SetImageListField(FImages, value, FImageLink.get(), this)) return;
  UpdateTabHeight();
  Invalidate();
  // The tab height may follow the image height, which changes the client area.
  Realign();
}

void TDkCustomTabs::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FImages) {
    // The list is being freed, so it must not be drawn or measured again.
    FImages = nullptr;
    UpdateTabHeight();
    Invalidate();
    Realign();
  }
}

int TDkCustomTabs::GetImageIndex(int index) {
  int image = -1;
  if (OnGetImageIndex) OnGetImageIndex(this, index, image);
  return image;
}

void TDkCustomTabs::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // Without the redraw class styles, a resize does not repaint the whole window; WM_SIZE repaints
  // only the strip, whose tab widths depend on the width.
  params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TDkCustomTabs::SetOrientation(TDkTabOrientation value) {
  if (FOrientation == value) return;
  FOrientation = value;
  Invalidate();
  Realign();
}

void TDkCustomTabs::SetLeftMargin(int value) {
  if (FLeftMargin == value) return;
  FLeftMargin = value;
  // Without tabs the strip is not drawn, so the margin has no visible effect.
  if (FTabs->Count() > 0) Invalidate();
}

void TDkCustomTabs::SetRightMargin(int value) {
  if (FRightMargin == value) return;
  FRightMargin = value;
  if (FTabs->Count() > 0) Invalidate();
}

void TDkCustomTabs::SetTabMargin(int value) {
  value = std::max(value, 0);
  if (FTabMargin == value) return;
  FTabMargin = value;
  if (FTabs->Count() > 0) Invalidate();
}

void TDkCustomTabs::SetBackTextColor(TColor value) {
  if (FBackTextColor == value) return;
  FBackTextColor = value;
  Invalidate();
}

void TDkCustomTabs::SetBackColor(TColor value) {
  if (FBackColor == value) return;
  FBackColor = value;
  Invalidate();
}

void TDkCustomTabs::SetTabHidden(bool value) {
  if (FTabHidden == value) return;
  FTabHidden = value;
  // AdjustClientRect depends on ShowsStrip, so the client area must be laid out again.
  Realign();
  Invalidate();
}

void TDkCustomTabs::SetTabs(const TStrings& list) {
  FTabs->Assign(&list);
  // Passing through -1 means the following SetTabIndex(0) differs from the current index, even if
  // it was already 0, so the caption, Click and the AutoMove widths are redone.
  SetTabIndex(-1);
  if (FTabs->Count() > 0) SetTabIndex(0);
}

void TDkCustomTabs::SetTabIndex(int value) {
  if (value == FTabIndex) return;
  if (value < -1 || value >= FTabs->Count())
    throw EStringListError("List index out of bounds (" + std::to_string(value) + ")");
  // The bounds are checked, and the caption read, before any handler runs.
  const std::string caption = value >= 0 ? FTabs->Strings(value) : std::string();
  if (!CanChange(value)) return;
  FTabIndex = value;
  // The control's text mirrors the active caption; it is empty for -1.
  SetText(caption);
  RetakeMoveWidths();
  // No Click is fired while the control is being loaded.
  if (!(ComponentState() & csLoading)) Click();
  Invalidate();
}

void TDkCustomTabs::SetAutoMove(bool value) {
  if (value == AutoMove()) return;
  if (value) {
    // Saves the current widths; MouseMove hit-tests drags against this snapshot, not against live
    // widths.
    FMoveWidths = CalcTabWidths();
  } else {
    FMoveWidths.reset();
  }
}

void TDkCustomTabs::RetakeMoveWidths() {
  if (!AutoMove()) return;
  // Switching off and on saves the widths again.
  SetAutoMove(false);
  SetAutoMove(true);
}

void TDkCustomTabs::TabsChanged(int k) {
  Invalidate();
  if (FTabs->Count() == k) Realign();
}

void TDkCustomTabs::UpdateTabHeight() {
  TScreenMeasure measure(Font());
  // For example, if "A" is 13 pixels high the height is 18; an image list 20 pixels high raises it
  // to 20; the final +3 gives 23.
  FTabHeight = measure.Extent("A").cy + 5;
  if (FImages && FImages->Height() > FTabHeight) FTabHeight = FImages->Height();
  FTabHeight += 3;
}

void TDkCustomTabs::FontChanged() {
  TCustomControl::FontChanged();
  UpdateTabHeight();
  Realign();
  Invalidate();
}

bool TDkCustomTabs::ShowsStrip() const {
  return FTabs->Count() > 0 && !FTabHidden;
}

TRect TDkCustomTabs::StripArea() const {
  TRect area{0, 0, Width(), Height()};
  if (HandleAllocated()) GetClientRect(const_cast<TDkCustomTabs*>(this)->Handle(), area);
  if (FOrientation == toTop) {
    // The strip never extends past the client area, even when the control is shorter than a tab.
    area.Bottom = std::min(area.Bottom, area.Top + FTabHeight);
  } else {
    area.Top = std::max(area.Top, area.Bottom - FTabHeight);
  }
  return area;
}

TRect TDkCustomTabs::TabRow() const {
  TRect row = StripArea();
  // A 1-pixel inset leaves room for the strip's sunken edge. The extra 3 pixels on the side away
  // from the body make the tabs touch the body side. The right margin is not applied here but
  // taken from the width in CalcTabWidths.
  row = TRect{row.Left + 1, row.Top + 1, row.Right - 1, row.Bottom - 1};
  if (FOrientation == toTop) {
    row.Top += 3;
  } else {
    row.Bottom -= 3;
  }
  row.Left += FLeftMargin;
  return row;
}

void TDkCustomTabs::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  if (!ShowsStrip()) return;
  if (FOrientation == toTop) {
    // The 2 extra pixels match what RepaintStrip invalidates beyond the strip.
    rect.Top += FTabHeight + 2;
  } else {
    rect.Bottom -= FTabHeight + 2;
  }
}

std::vector<int> TDkCustomTabs::NaturalWidths() {
  TScreenMeasure measure(Font());
  std::vector<int> widths;
  widths.reserve(static_cast<std::size_t>(FTabs->Count()));
  for (int i = 0; i < FTabs->Count(); ++i) {
    // With the default tab margin of 4, a 40-pixel caption gives 40 + 2 * 6 = 52, plus the image
    // width when the tab has an image.
    int width = measure.Extent(ShownCaption(FTabs->Strings(i))).cx + 2 * (FTabMargin + 2);
    if (FImages && GetImageIndex(i) >= 0) width += FImages->Width();
    widths.push_back(width);
  }
  return widths;
}

std::vector<int> TDkCustomTabs::CalcTabWidths(std::vector<bool>* squeezed) {
  return DkCalcTabWidths(NaturalWidths(), ClientWidth() - FLeftMargin - FRightMargin, squeezed);
}

int TDkCustomTabs::TabAtPos(TPoint point, const std::vector<int>& widths) const {
  const TRect row = TabRow();
  if (point.Y < row.Top || point.Y >= row.Bottom) return -1;
  int left = row.Left;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    // Widths are laid side by side from the row's left: with widths {30, 85, 85} from x = 6, x
    // from 36 to 120 hits tab 1.
    if (point.X >= left && point.X < left + widths[i]) return static_cast<int>(i);
    left += widths[i];
  }
  return -1;
}

int TDkCustomTabs::IndexOfTabAt(TPoint point) {
  if (!HandleAllocated()) return -1;
  return TabAtPos(point, CalcTabWidths());
}

TRect TDkCustomTabs::GetTabRect(int index) {
  if (index < 0 || index >= FTabs->Count() || !ShowsStrip()) return TRect{};
  const std::vector<int> widths = CalcTabWidths();
  // The widths are empty when the control is too narrow, even though the index is valid.
  if (static_cast<std::size_t>(index) >= widths.size()) return TRect{};
  const TRect row = TabRow();
  int left = row.Left;
  for (int i = 0; i < index; ++i) left += widths[static_cast<std::size_t>(i)];
  return TRect{left, row.Top, left + widths[static_cast<std::size_t>(index)], row.Bottom};
}

TColor TDkCustomTabs::GetTabBrush() {
  return Color();
}

bool TDkCustomTabs::TabEnabled(int /*index*/) {
  return true;
}

void TDkCustomTabs::DoMoved(int oldIndex, int newIndex) {
  if (OnMoved) OnMoved(this, oldIndex, newIndex);
}

void TDkCustomTabs::DoTabDrag() {
  if (OnTabDrag) OnTabDrag(this);
}

bool TDkCustomTabs::CanChange(int index) {
  if (OnChanging) {
    bool allow = true;
    OnChanging(this, index, allow);
    return allow;
  }
  // An assigned OnChanging replaces the TabEnabled check entirely.
  return TabEnabled(index);
}

void TDkCustomTabs::RepaintStrip() {
  TRect area = StripArea();
  // Takes in the 2 pixels between the strip and the body that AdjustClientRect reserves; false
  // leaves the background unerased.
  area.Top -= 2;
  area.Bottom += 2;
  if (HandleAllocated()) ::InvalidateRect(Handle(), &area, false);
}

void TDkCustomTabs::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  TRect body = client;
  if (ShowsStrip()) {
    const TRect strip = StripArea();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FBackColor);
    canvas.FillRect(strip);
    TRect edge = strip;
    DrawEdge(canvas, edge, BDR_SUNKENOUTER, BF_RECT | BF_SOFT);
    const std::vector<int> widths = CalcTabWidths();
    canvas.Font().Assign(&Font());
    canvas.Pen().SetColor(FBackTextColor);
    const TClipRegion saved = canvas.ClipRegion();
    // Clipping to the strip cuts off tabs that run past the edge and the oversized shape of the
    // active tab.
    canvas.IntersectClipRect(strip);
    const TRect row = TabRow();
    int left = row.Left;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      const TRect tab{left, row.Top, left + widths[i], row.Bottom};
      DrawTab(canvas, tab, static_cast<int>(i), static_cast<int>(i) == FTabIndex);
      left += widths[i];
    }
    canvas.SetClipRegion(saved);
    if (FOrientation == toTop) {
      body.Top = strip.Bottom;
    } else {
      body.Bottom = strip.Top;
    }
  }
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  // The rest of the client area below or above the strip gets the control's colour.
  if (!body.IsEmpty()) canvas.FillRect(body);
}

void TDkCustomTabs::DrawTab(TCanvas& canvas, const TRect& rect, int index, bool active) {
  const int margin = FTabMargin + 2;
  // A tab narrower than its two margins is left blank.
  if (rect.Width() < 2 * margin) return;
  TColor textColor = FBackTextColor;
  if (active) {
    TRect shape = rect;
    if (FOrientation == toBottom) {
      // The shape is stretched far past the strip on the side away from the body; the strip's
      // clipping then removes that edge, so the raised tab opens into the body.
      shape.Top = -5000;
    } else {
      shape.Bottom = 5000;
    }
    shape.Top -= 1;
    shape.Bottom += 1;
    DrawEdge(canvas, shape, EDGE_RAISED, BF_RECT | BF_ADJUST);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(GetTabBrush());
    canvas.FillRect(shape);
    textColor = Font().Color();
  } else {
    const int shift = FOrientation == toBottom ? 1 : 0;
    canvas.Pen().SetColor(clBtnFace);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetMode(pmCopy);
    // Inactive tabs get only a separator line at their right edge, one pixel lower on a bottom
    // strip.
    canvas.MoveTo(rect.Right - 1, rect.Top + 2 + shift);
    canvas.LineTo(rect.Right - 1, rect.Bottom - 3 + shift);
    canvas.Pen().SetColor(FBackTextColor);
  }
  TRect text{rect.Left + margin, rect.Top, rect.Right - margin, rect.Bottom};
  if (FImages) {
    const int image = GetImageIndex(index);
    if (image >= 0) {
      // A disabled tab shows no image.
      if (TabEnabled(index)) FImages->Draw(canvas, text.Left - 2, rect.Top, image);
      // The image's space is reserved even when a disabled tab does not draw it, so the caption
      // stays in place.
      text.Left += FImages->Width();
    }
  }
  if (text.Right <= text.Left) return;
  canvas.Font().SetColor(textColor);
  canvas.Brush().SetStyle(bsClear);
  const std::string shown = EllipsisText(canvas, ShownCaption(FTabs->Strings(index)), text.Width());
  const TClipRegion saved = canvas.ClipRegion();
  canvas.IntersectClipRect(text);
  // Centres the text vertically: a 24-pixel row and 13-pixel text start 5 pixels down.
  canvas.TextOut(text.Left, text.Top + (text.Height() - canvas.TextHeight(shown)) / 2, shown);
  canvas.SetClipRegion(saved);
}

void TDkCustomTabs::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A double click neither selects again nor starts a drag.
  if (!shift.Contains(ssDouble)) {
    FMouseDownOnTab = false;
    const int index = IndexOfTabAt(TPoint{x, y});
    if (index >= 0) {
      TGuardedPtr<TDkCustomTabs> self(this);
      SetTabIndex(index);
      // SetTabIndex runs handlers (OnChanging, Click) that may destroy the control; if it is gone,
      // stop before touching members.
      if (!self) return;
      // Only a press that selected a tab allows MouseMove to move or drag it.
      FMouseDownOnTab = true;
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TDkCustomTabs::MouseMove(TShiftState shift, int x, int y) {
  if (MouseCapture() && FMouseDownOnTab) {
    if (FMoveWidths && FTabIndex >= 0) {
      const int index = TabAtPos(TPoint{x, y}, *FMoveWidths);
      if (index >= 0 && index != FTabIndex && index < FTabs->Count()) {
        const int previous = FTabIndex;
        // Swaps the captions, then moves the active index onto the dragged caption directly,
        // without CanChange or Click.
        FTabs->Exchange(index, previous);
        TGuardedPtr<TDkCustomTabs> self(this);
        DoMoved(index, previous);
        if (!self) return;
        FTabIndex = index;
        Invalidate();
      }
    }
    const TRect strip = StripArea();
    // Each move outside the strip while still holding a pressed tab reports a drag.
    if (!strip.Contains(x, y)) {
      TGuardedPtr<TDkCustomTabs> self(this);
      DoTabDrag();
      if (!self) return;
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

bool TDkCustomTabs::DialogChar(char32_t key) {
  for (int i = 0; i < FTabs->Count(); ++i) {
    if (!IsAcceleratorChar(key, FTabs->Strings(i))) continue;
    if (i != FTabIndex) SetTabIndex(i);
    // The key is consumed even when its tab is already active.
    return true;
  }
  return TCustomControl::DialogChar(key);
}

void TDkCustomTabs::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // The control receives every key, including those a dialog would otherwise handle.
      message.Result = DLGC_WANTALLKEYS;
      return;
    case CM_DIALOGCHAR:
      if (DialogChar(static_cast<char32_t>(message.WParam))) {
        message.Result = 1;
        return;
      }
      TCustomControl::Dispatch(message);
      return;
    case CM_HINTSHOW: {
      THintInfo* info = HintInfoOf(message.LParam);
      const int index = IndexOfTabAt(info->CursorPos);
      if (index < 0) {
        // Result 1 suppresses the hint when the cursor is not over a tab.
        message.Result = 1;
        return;
      }
      info->HintStr = ShownCaption(FTabs->Strings(index));
      // Limiting the hint to the tab's rectangle makes a move to another tab show a new hint with
      // that tab's caption.
      info->CursorRect = GetTabRect(index);
      message.Result = 0;
      return;
    }
    case WM_SIZE:
      TCustomControl::Dispatch(message);
      // Tab widths depend on the width, and the class styles no longer repaint on resize.
      RepaintStrip();
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
