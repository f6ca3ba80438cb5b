// The window of one bar: layout and sizing, input and moving, painting and frame.
#include "bars/BarControl.h"

#include <algorithm>

#include "bars/Bar.h"
#include "bars/BarHintWindow.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarQuickControl.h"
#include "bars/BarSubMenuControl.h"
#include "bars/DockControl.h"
#include "platform/Forms.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// The mark of a bar in the standard style is this high (wide on vertical bars).
constexpr int kMarkStandard = 9;
// A floating bar is never sized above this top edge.
constexpr int kTopLimit = -15;

}  // namespace

// A new control starts floating; ChangeDocking later sets the real style and dock control.
TBarControl::TBarControl(TBarManager* manager, TBar* bar) : TCustomBarControl(manager), FBar(bar) {
  FDockingStyle = dsNone;
}

TBarControl::~TBarControl() {
  // Set first, so a WM_WINDOWPOSCHANGED during teardown does not save the position (see Dispatch).
  FDestroying = true;
  CloseQuickControl(this);
  if (FMarkTimer && HandleAllocated()) KillTimer(Handle(), FMarkTimer);
  // The bar leaves its dock row only when the manager is not being destroyed.
  if (!FBarManager->IsDestroying() && FDockingStyle != dsNone && FDockControl)
    FBarManager->Bars().UndockBar(FDockingStyle, FDockControl, this);
  // Pointers held by the manager and the bar are cleared only when they still point here, so a
  // newer control of the same bar is not cut loose.
  if (FBarManager->BarInMenuMode() == this) FBarManager->SetBarInMenuMode(nullptr);
  if (FBar && FBar->Control() == this) FBar->SetControl(nullptr);
}

bool TBarControl::IsMultiLine() const {
  // Floating bars always wrap; docked ones only when the bar asks for it.
  return FDockingStyle == dsNone || FBar->MultiLine();
}

bool TBarControl::IsRotated() const {
  return IsVertical() && FBar->RotateWhenVertical();
}

bool TBarControl::MarkVisible() const {
  // Floating bars never show the mark; docked ones with ShowMark show it when items are hidden,
  // or, outside the standard style, for quick customizing.
  if (FDockingStyle == dsNone) return false;
  return FBar->ShowMark() &&
         (FHiddenItems || (FBarManager->Style() != bmsStandard && FBar->AllowQuickCustomizing()));
}

const TFont& TBarControl::GetFont() const {
  return FBar->UseOwnFont() ? FBar->Font() : FBarManager->MenuFont();
}

TColor TBarControl::GetBkColor() const {
  // In the flat style main menus and borderless bottom bars keep the button face colour while
  // other bars use the manager's flat background.
  if (IsFlat()) {
    if (FBar->IsMainMenu() || FBar->IsBorderlessBottom()) return clBtnFace;
    return FBarManager->FlatBkColor();
  }
  return clBtnFace;
}

void TBarControl::UpdateFont() {
  // Each painting starts from the window's own font: on a bar turned upright it is turned too, so
  // that the captions run down the bar.
  TFont font;
  font.Assign(&GetFont());
  // Orientation is in tenths of a degree, so -900 turns the text a quarter turn clockwise to run
  // down the bar.
  if (IsRotated()) font.SetOrientation(-900);
  // Both the window font and the canvas font are set, since painting goes through the canvas.
  Font().Assign(&font);
  Canvas().Font().Assign(&font);
}

// ---------------------------------------------------------------------------------------------
// Non-client sizes

int TBarControl::NCLeft() const {
  // Floating: the frame width plus 4 in the 3D style. Docked with a border: 2 plus the grip on
  // horizontal bars, whose grip is at the left; vertical bars have it at the top (NCTop).
  if (FDockingStyle == dsNone) return FBarManager->FrameWidth() + (IsFlat() ? 0 : 4);
  if (FBar->BorderStyle() == bbsNone) return 0;
  return 2 + (IsVertical() ? 0 : FBarManager->GripSize());
}

int TBarControl::NCTop() const {
  if (FDockingStyle == dsNone)
    return FBarManager->FrameHeight() + BarMetric(bmSmallCaptionHeight) + (IsFlat() ? 0 : 2);
  // A borderless bottom bar keeps a 2-pixel top strip, which NCPaint fills with the face colour.
  if (FBar->BorderStyle() == bbsNone) return FBar->IsBorderlessBottom() ? 2 : 0;
  return 2 + (IsVertical() ? FBarManager->GripSize() : 0);
}

int TBarControl::NCRight() const {
  if (FDockingStyle == dsNone) return FBarManager->FrameWidth() + (IsFlat() ? 2 : 4);
  // FSizeGrip, refreshed on WM_NCCALCSIZE, reserves a scroll-bar width on the right for the grip.
  if (FBar->BorderStyle() == bbsNone) return FSizeGrip ? BarMetric(bmVScrollWidth) : 0;
  return 2;
}

int TBarControl::NCBottom() const {
  // Flat floating bars add 2 on the right and bottom for the shadow NCPaint draws there.
  if (FDockingStyle == dsNone) return FBarManager->FrameHeight() + (IsFlat() ? 2 : 1);
  if (FBar->BorderStyle() == bbsNone) return 0;
  return 2;
}

// ---------------------------------------------------------------------------------------------
// Measuring

void TBarControl::ControlSize(TBarItemControl* control, int& width, int& height) const {
  // A missing control measures 0 x 0, so it adds nothing to sums or maxima.
  width = control ? control->Width() : 0;
  height = control ? control->Height() : 0;
}

namespace {

// Runs f with the shown list of the links restricted (count) or fully expanded (-1), then restores it.
template <class F>
void WithShown(TBarItemLinks& links, int count, F f) {
  // The shown list is changed only for the call of f and restored right after, so measuring leaves
  // it as it was.
  links.RefreshVisible(count);
  f();
  links.RestoreVisible();
}

}  // namespace

int TBarControl::GetMinWidth(TBarDockingStyle style) {
  TBarItemLinks& links = FBar->ItemLinks();
  const TSize empty = FBarManager->EmptyBarSize();
  int result = 0;
  // A single-line horizontal bar can hide everything but its first item behind the mark, so its
  // minimum width is that item, taken from the list shown with one item.
  if (style != dsLeft && style != dsRight && !IsMultiLine()) {
    WithShown(links, 1, [&] {
      // An empty bar takes the manager's empty-bar size.
      if (links.CanVisibleItemCount() == 0) {
        result = empty.cx;
        return;
      }
      TBarItemLink* link = links.CanVisibleItems(0);
      link->CreateControl();
      int w, h;
      ControlSize(link->Control(), w, h);
      result = w;
    });
  } else {
    // Vertical or wrapping layouts put each item on a line of its own at worst, so the minimum is
    // the widest visible item.
    if (links.VisibleItemCount() == 0) result = empty.cx;
    for (int i = 0; i < links.VisibleItemCount(); ++i) {
      TBarItemLink* link = links.VisibleItems(i);
      link->CreateControl();
      int w, h;
      ControlSize(link->Control(), w, h);
      result = std::max(result, w);
    }
  }
  // The mark adds its size only on top and bottom docks, where it sits at the end of the line.
  if ((FDockingStyle == dsTop || FDockingStyle == dsBottom) && MarkVisible()) result += kBarMarkSize;
  return result;
}

int TBarControl::GetMinHeight(TBarDockingStyle style) {
  TBarItemLinks& links = FBar->ItemLinks();
  const TSize empty = FBarManager->EmptyBarSize();
  int result = 0;
  // The same rules as GetMinWidth, with heights: single-line vertical bars keep their first item,
  // other layouts their tallest item.
  if (style != dsTop && style != dsBottom && !IsMultiLine()) {
    WithShown(links, 1, [&] {
      if (links.CanVisibleItemCount() == 0) {
        result = empty.cy;
        return;
      }
      TBarItemLink* link = links.CanVisibleItems(0);
      link->CreateControl();
      int w, h;
      ControlSize(link->Control(), w, h);
      result = h;
    });
  } else {
    if (links.VisibleItemCount() == 0) result = empty.cy;
    for (int i = 0; i < links.VisibleItemCount(); ++i) {
      TBarItemLink* link = links.VisibleItems(i);
      link->CreateControl();
      int w, h;
      ControlSize(link->Control(), w, h);
      result = std::max(result, h);
    }
  }
  // The mark lengthens the bar only on left and right docks.
  if ((FDockingStyle == dsLeft || FDockingStyle == dsRight) && MarkVisible()) result += kBarMarkSize;
  return result;
}

int TBarControl::GetMaxWidth(TBarDockingStyle style) {
  TBarItemLinks& links = FBar->ItemLinks();
  int result = 0;
  // A single vertical line is as wide as its widest item.
  if (style != dsTop && style != dsBottom && !IsMultiLine()) {
    for (int i = 0; i < links.VisibleItemCount(); ++i) {
      links.VisibleItems(i)->CreateControl();
      int w, h;
      ControlSize(links.VisibleItems(i)->Control(), w, h);
      result = std::max(result, w);
    }
  } else {
    // Otherwise the width is one unbroken line of every item that can show: items 23, 23 and 40
    // with a group before the second and a separator of 6 give 23 + 29 + 40 = 92.
    WithShown(links, -1, [&] {
      for (int i = 0; i < links.CanVisibleItemCount(); ++i) {
        TBarItemLink* link = links.CanVisibleItems(i);
        link->CreateControl();
        int w, h;
        ControlSize(link->Control(), w, h);
        result += w + (link->BeginGroup() ? GetSeparatorSize() : 0);
      }
    });
    // The mark adds its size only on horizontal docks; the result never falls below GetMinWidth.
    if (IsHorizontalDocked() && MarkVisible()) result += kBarMarkSize;
  }
  return std::max(result, GetMinWidth(style));
}

int TBarControl::GetMaxHeight(TBarDockingStyle style) {
  TBarItemLinks& links = FBar->ItemLinks();
  int result = 0;
  // The same rules as GetMaxWidth, across: a horizontal single line is as high as its tallest
  // item, and other layouts stack every item with its separators.
  if (style != dsLeft && style != dsRight && !IsMultiLine()) {
    for (int i = 0; i < links.VisibleItemCount(); ++i) {
      links.VisibleItems(i)->CreateControl();
      int w, h;
      ControlSize(links.VisibleItems(i)->Control(), w, h);
      result = std::max(result, h);
    }
  } else {
    WithShown(links, -1, [&] {
      for (int i = 0; i < links.CanVisibleItemCount(); ++i) {
        TBarItemLink* link = links.CanVisibleItems(i);
        link->CreateControl();
        int w, h;
        ControlSize(link->Control(), w, h);
        result += h + (link->BeginGroup() ? GetSeparatorSize() : 0);
      }
    });
    if (IsVertical() && MarkVisible()) result += kBarMarkSize;
  }
  return std::max(result, GetMinHeight(style));
}

void TBarControl::MeasureLine(bool vertical, int limit, int& length, int& thickness, bool& overflow) {
  TBarItemLinks& links = FBar->ItemLinks();
  // Outputs are reset first, so an empty list gives length and thickness 0 and no overflow.
  length = 0;
  thickness = 0;
  overflow = false;
  for (int i = 0; i < links.CanVisibleItemCount(); ++i) {
    TBarItemLink* link = links.CanVisibleItems(i);
    link->CreateControl();
    int w, h;
    ControlSize(link->Control(), w, h);
    const int len = vertical ? h : w;
    const int across = vertical ? w : h;
    const int separator = link->BeginGroup() ? GetSeparatorSize() : 0;
    // The first item always goes in, even when wider than the limit; later ones stop at overflow.
    // Limit 60 with items 23, 23, 23 gives 23, then 46, then 69 > 60: overflow with length 46.
    if (i > 0 && length + separator + len > limit) {
      overflow = true;
      return;
    }
    length += separator + len;
    // Thickness is that of the thickest item placed, not of the one that overflowed.
    thickness = std::max(thickness, across);
  }
}

TSize TBarControl::MeasureSingleLine(TBarDockingStyle style, int extent, bool vertical) {
  TBarItemLinks& links = FBar->ItemLinks();
  TSize size{GetMinWidth(style), GetMinHeight(style)};
  // The limit is never below the minimum along the line; then the mark's size is taken off it.
  int limit = std::max(extent, vertical ? size.cy : size.cx);
  if (MarkVisible()) limit -= kBarMarkSize;
  links.RefreshVisible(-1);
  // With nothing visible the minimum size stands.
  if (links.VisibleItemCount() == 0) {
    links.RestoreVisible();
    return size;
  }
  int length = 0, thickness = 0;
  bool overflow = false;
  // Without recent-item use, or in design, one pass over the full list gives the size.
  if (!links.UsesRecentItems() || links.InDesign()) {
    MeasureLine(vertical, limit, length, thickness, overflow);
    links.RestoreVisible();
  } else {
    // The most recently used links that fit, in bar order; the shown list keeps that number.
    int fitting = -1;
    // With recent items the shown count grows one at a time; length and thickness keep the last
    // pass that fitted.
    for (int n = 1; n <= links.VisibleItemCount(); ++n) {
      links.RefreshVisible(n);
      int l, t;
      bool o;
      MeasureLine(vertical, limit, l, t, o);
      if (o) {
        fitting = n - 1;
        break;
      }
      length = l;
      thickness = t;
    }
    // The list is left showing the count that fitted; with no overflow, fitting stays -1, the full
    // list.
    links.RefreshVisible(fitting);
  }
  if (MarkVisible()) length += kBarMarkSize;
  if (vertical) {
    size.cy = std::max(size.cy, length);
    // The thickness is kept at least 1 so the bar never collapses across.
    size.cx = std::max(thickness, 1);
  } else {
    size.cx = std::max(size.cx, length);
    size.cy = std::max(thickness, 1);
  }
  return size;
}

// Decides line breaks for wrapping and stores them in each control's LineBreak, which
// CalcItemRects follows; a group that would be split moves whole to the next line. Limit 100 with
// A 40, B 40 starting a group (separator 6) and C 40: C overflows at 126, the walk goes back to B,
// breaks before it, and gives lines [A] and [B C].
TSize TBarControl::WrapItems(TBarDockingStyle style, int length) {
  TBarItemLinks& links = FBar->ItemLinks();
  const bool vertical = IsVertical();
  TSize size{GetMinWidth(style), GetMinHeight(style)};
  int limit = std::max(length, vertical ? size.cy : size.cx);
  // Floating bars show no mark, so only docked ones lose its size from the limit.
  if (style != dsNone && MarkVisible()) limit -= kBarMarkSize;
  const int n = links.CanVisibleItemCount();
  int pos = 0, lineThickness = 0, total = 0, longest = 0;
  int groupStart = -1, groupPos = 0, groupThickness = 0;
  bool retry = false;
  bool groupsMayJoin = true;
  // Each group start makes at most one retry, so the walk ends; the guard bounds it all the same.
  int steps = 0;
  const int maxSteps = 4 * n * n + 16;
  for (int i = 0; i < n && steps < maxSteps; ++i, ++steps) {
    TBarItemLink* link = links.CanVisibleItems(i);
    link->CreateControl();
    TBarItemControl* control = link->Control();
    if (!control) continue;
    int w, h;
    ControlSize(control, w, h);
    const int len = vertical ? h : w;
    const int thick = vertical ? w : h;
    int separator = 0;
    // A group start after the line's beginning records where the line stood before it, unless this
    // is the pass that came back to it.
    if (link->BeginGroup() && pos != 0) {
      separator = GetSeparatorSize();
      if (!retry) {
        groupStart = i;
        groupPos = pos;
        groupThickness = lineThickness;
      }
    }
    // An item fits at the start of a line or within the limit; the group start being revisited
    // never fits, which forces its break; and after a break made inside a group, the next group
    // may not join that line.
    const bool fits = (pos == 0 || pos + separator + len <= limit) && !(retry && i == groupStart) &&
                      (separator == 0 || groupsMayJoin);
    if (fits) {
      control->SetLineBreak(false);
      pos += separator + len;
      lineThickness = std::max(lineThickness, thick);
      continue;
    }
    // Items passed again after a backtrack have their LineBreak set anew.
    control->SetLineBreak(true);
    groupsMayJoin = true;
    // A group begun earlier on this line is moved whole: the walk restarts at its first item with
    // the position and thickness the line had before it; each group start is retried once.
    if (groupStart >= 0 && !retry && groupStart != i) {
      i = groupStart - 1;
      pos = groupPos;
      lineThickness = groupThickness;
      retry = true;
      continue;
    }
    // Back at the group start the retry ends; a break with no group start on the line keeps the
    // next group from joining the new line.
    if (retry && i == groupStart) {
      groupStart = -1;
      retry = false;
    } else if (groupStart < 0) {
      groupsMayJoin = false;
    }
    // The finished line adds its thickness, and the separator of the item starting the next line,
    // to the size across.
    total += separator + lineThickness;
    longest = std::max(longest, pos);
    pos = len;
    lineThickness = thick;
    groupStart = -1;
  }
  longest = std::max(longest, pos);
  const int across = total + lineThickness;
  if (vertical) {
    size.cy = std::max(size.cy, longest);
    size.cx = std::max(size.cx, across);
  } else {
    size.cx = std::max(size.cx, longest);
    size.cy = std::max(size.cy, across);
  }
  // Item rects are recomputed so they follow the breaks just set.
  CalcItemRects();
  return size;
}

TSize TBarControl::CalcSizeForWidth(TBarDockingStyle style, int width) {
  TBarItemLinks& links = FBar->ItemLinks();
  // Item rects are computed once with every item shown, and the shown list is put back.
  WithShown(links, -1, [&] { CalcItemRects(); });
  const bool vertical = style == dsLeft || style == dsRight;
  // Single-line bars: a vertical one is as wide as its minimum and as long as all its items, a
  // horizontal one is measured along the given width.
  if (!IsMultiLine()) {
    if (vertical) return TSize{GetMinWidth(style), GetMaxHeight(style)};
    return MeasureSingleLine(style, width, false);
  }
  // Horizontal wrapping wraps straight at the width.
  if (!IsVertical()) return WrapItems(style, width);
  int height = GetMaxHeight(style);
  // The height starts at one full column (GetMaxHeight); each step below is a full wrap.
  TSize size = CalcSizeForHeight(style, height);
  // Lower the height until the wrapped width reaches the wanted one; stop when nothing changes.
  while (size.cx < width && height > 1) {
    const TSize next = CalcSizeForHeight(style, height - 1);
    --height;
    if (next.cy == size.cy && next.cx == size.cx) break;
    size = next;
  }
  return size;
}

TSize TBarControl::CalcSizeForHeight(TBarDockingStyle style, int height) {
  TBarItemLinks& links = FBar->ItemLinks();
  WithShown(links, -1, [&] { CalcItemRects(); });
  const bool horizontal = style == dsTop || style == dsBottom;
  if (!IsMultiLine()) {
    // Single-line bars: a horizontal one is as long as all its items, a vertical one is measured
    // along the given height.
    if (horizontal) return TSize{GetMaxWidth(style), GetMinHeight(style)};
    return MeasureSingleLine(style, height, true);
  }
  // Vertical wrapping wraps straight at the height.
  if (IsVertical()) return WrapItems(style, height);
  int width = GetMaxWidth(style);
  const int minWidth = GetMinWidth(style);
  // The first wrap is at the widest width, one line where the items allow.
  TSize size = WrapItems(style, width);
  // Narrow the bar while it is lower than wanted; a height above the tallest wrap stops at the
  // narrowest bar.
  while (size.cy < height && width > minWidth) {
    --width;
    size = WrapItems(style, width);
  }
  return size;
}

TSize TBarControl::CalcSize(TBarDockingStyle style) {
  TBarItemLinks& links = FBar->ItemLinks();
  // The shown count is saved since the measuring calls change the shown list, and restored at the
  // end.
  const int shownCount = links.ShownCount();
  TSize size;
  switch (style) {
    case dsNone: {
      // A floating bar wraps at its saved client width and adds its frame and caption.
      size = CalcSizeForWidth(dsNone, FBar->FloatClientWidth());
      size.cx += FBar->NCWidth(dsNone);
      size.cy += FBar->NCHeight(dsNone);
      break;
    }
    case dsLeft:
    case dsRight: {
      // Whole-row bars span the dock's client height, less their frame for the items; others get
      // their natural length. With no dock control the client is 0.
      const int client = FDockControl ? FDockControl->ClientHeight() : 0;
      const int length = FBar->WholeRow() ? client - FBar->NCHeight(style) : GetMaxHeight(style);
      size = CalcSizeForHeight(style, length);
      size.cx += FBar->NCWidth(style);
      size.cy = FBar->WholeRow() ? client : size.cy + FBar->NCHeight(style);
      break;
    }
    case dsTop:
    case dsBottom: {
      // The same for top and bottom docks, with widths.
      const int client = FDockControl ? FDockControl->ClientWidth() : 0;
      const int length = FBar->WholeRow() ? client - FBar->NCWidth(style) : GetMaxWidth(style);
      size = CalcSizeForWidth(style, length);
      size.cx = FBar->WholeRow() ? client : size.cx + FBar->NCWidth(style);
      size.cy += FBar->NCHeight(style);
      break;
    }
  }
  links.RefreshVisible(shownCount);
  CalcItemRects();
  return size;
}

// Places every item that can show along lines from the start; vertical bars lay lines from the
// right edge leftwards. A single line stops at the first item that does not fit and sets
// FHiddenItems, which brings up the mark; wrapping layouts start a new line there or where
// WrapItems set LineBreak.
void TBarControl::CalcItemRects() {
  TBarItemLinks& links = FBar->ItemLinks();
  links.ClearItemRects();
  const bool vertical = IsVertical();
  const bool multi = IsMultiLine();
  const TRect client = ClientRect();
  const int clientAlong = vertical ? client.Height() : client.Width();
  const int clientAcross = vertical ? client.Width() : client.Height();
  int limit = clientAlong;
  if (MarkVisible()) limit -= kBarMarkSize;
  // A single line centres in the whole client thickness; wrapping lines start at 0 and grow with
  // their items.
  int lineThickness = multi ? 0 : clientAcross;
  int pos = 0;
  int acrossPos = 0;
  std::vector<TBarItemLink*> line;
  TBarItemControl* lastPlaced = nullptr;
  // centreLine centres each item of a finished line across its thickest item: a 16-high item on a
  // 22-thick line moves 3 down; vertical lines are placed from the right edge.
  auto centreLine = [&]() {
    for (TBarItemLink* l : line) {
      TRect r = l->ItemRect();
      TBarItemControl* c = l->Control();
      int w, h;
      ControlSize(c, w, h);
      const int thick = vertical ? w : h;
      const int offset = (lineThickness - thick) / 2;
      if (vertical)
        r.Left = client.Width() - acrossPos - lineThickness + offset, r.Right = r.Left + w;
      else
        r.Top = acrossPos + offset, r.Bottom = r.Top + h;
      l->SetItemRect(r);
      l->SetRowHeight(lineThickness);
    }
  };
  FHiddenItems = false;
  const int n = links.CanVisibleItemCount();
  for (int i = 0; i < n; ++i) {
    TBarItemLink* link = links.CanVisibleItems(i);
    link->CreateControl();
    TBarItemControl* control = link->Control();
    if (!control) continue;
    int w, h;
    ControlSize(control, w, h);
    int len = vertical ? h : w;
    const int thick = vertical ? w : h;
    // Separators count only between items on a line, not at a line's start.
    int separator = link->BeginGroup() && pos != 0 ? GetSeparatorSize() : 0;
    const bool needsNewLine =
        (pos != 0 && pos + separator + len > limit) || (multi && control->LineBreak() && pos != 0);
    if (needsNewLine) {
      if (!multi) {
        FHiddenItems = true;
        break;
      }
      // The last item placed is marked as ending its line, which GetDropInfo uses.
      if (lastPlaced) lastPlaced->SetLastInLine(true);
      centreLine();
      line.clear();
      // The next line starts past this line's thickness and the separator of the item that begins
      // it; that separator then does not push the item along its new line.
      acrossPos += lineThickness + separator;
      pos = 0;
      separator = 0;
      lineThickness = 0;
    }
    control->SetLastInLine(false);
    TRect rect;
    if (!multi) {
      // On a single line items are centred in the client thickness; wrapping lines place them at
      // the line's edge for centreLine to adjust.
      if (vertical)
        rect =
            TRect{(lineThickness - w) / 2, pos + separator, (lineThickness - w) / 2 + w, pos + separator + h};
      else
        rect =
            TRect{pos + separator, (lineThickness - h) / 2, pos + separator + w, (lineThickness - h) / 2 + h};
    } else {
      if (vertical)
        rect = TRect{client.Width() - acrossPos - w, pos + separator, client.Width() - acrossPos,
                     pos + separator + h};
      else
        rect = TRect{pos + separator, acrossPos, pos + separator + w, acrossPos + h};
    }
    bool aligned = false;
    if (CanAlignItems()) {
      const TBarItemAlign align = control->Align();
      const int end = vertical ? rect.Bottom : rect.Right;
      // Centre or right alignment moves the item into the space left before the limit when there
      // is any: ending at 80 with limit 200, right shifts by 120 and centre by 60.
      if (align == iaCenter || align == iaRight) {
        const int shift = align == iaCenter ? (limit - end) / 2 : limit - end;
        if (shift > 0) {
          if (vertical)
            rect.Top += shift, rect.Bottom += shift;
          else
            rect.Left += shift, rect.Right += shift;
        }
        aligned = true;
      } else if (align == iaClient) {
        // Client alignment stretches the item to the limit, but not below its minimum stretched
        // length.
        const int minimum = control->GetMinStretchedLength();
        if (vertical)
          rect.Bottom = std::max(limit, rect.Top + minimum);
        else
          rect.Right = std::max(limit, rect.Left + minimum);
        aligned = true;
      }
    }
    link->SetItemRect(rect);
    link->SetRowHeight(lineThickness);
    line.push_back(link);
    lastPlaced = control;
    // An aligned item fills the rest of the line: the next item no longer fits, and FHiddenItems
    // is set whenever items follow.
    if (aligned) {
      pos = limit;
      if (i + 1 < n) FHiddenItems = true;
    } else {
      pos += separator + len;
    }
    lineThickness = std::max(lineThickness, thick);
  }
  // The last item of the last line also ends its line; wrapping layouts centre that line too.
  if (lastPlaced) lastPlaced->SetLastInLine(true);
  if (multi) centreLine();
}

TRect TBarControl::GetControlRect(const TBarItemControl* control) const {
  if (!control) return TRect{};
  // The stored rect is widened across to the full line thickness around its centre: a 16-high item
  // at top 3 on a 22-thick line has centre 11 and gets 0 to 22. Horizontal wrapping lines keep the
  // rect as stored.
  TRect rect = control->ItemLink()->ItemRect();
  const int thickness = control->ItemLink()->RowHeight();
  if (IsVertical()) {
    const int centre = (rect.Left + rect.Right) / 2;
    rect.Left = centre - thickness / 2;
    rect.Right = rect.Left + thickness;
  } else if (!IsMultiLine()) {
    const int centre = (rect.Top + rect.Bottom) / 2;
    rect.Top = centre - thickness / 2;
    rect.Bottom = rect.Top + thickness;
  }
  return rect;
}

TBarItemControl* TBarControl::GetDropInfo(TPoint point, bool& outside, bool& vertical, bool& before) {
  TBarItemControl* control = TCustomBarControl::GetDropInfo(point, outside, vertical, before);
  // The search below runs only when the base finds no control and the point is inside the client
  // area, such as empty space after a line's last item.
  if (control || !ClientRect().Contains(point.X, point.Y)) return control;
  outside = false;
  before = false;
  for (int i = 0; i < FItemLinks->CanVisibleItemCount(); ++i) {
    TBarItemControl* c = FItemLinks->CanVisibleItems(i)->Control();
    // Only the manager's items that end a line take part; the one whose line spans the point
    // across is returned, with before set when the point lies ahead of it.
    if (!c || !c->IsItemOfManager() || !c->LastInLine()) continue;
    const TRect r = c->ItemLink()->ItemRect();
    const bool spans =
        IsVertical() ? (point.X >= r.Left && point.X < r.Right) : (point.Y >= r.Top && point.Y < r.Bottom);
    if (!spans) continue;
    before = IsVertical() ? point.Y < r.Top : point.X < r.Left;
    return c;
  }
  return nullptr;
}

TRect TBarControl::GetMarkRect() const {
  const TRect client = ClientRect();
  switch (FDockingStyle) {
    // Top and bottom docks put the mark at the right end, 9 high in the standard style and full
    // height otherwise; left and right docks put it at the bottom, 9 wide at the right in the
    // standard style.
    case dsTop:
    case dsBottom:
      return TRect{client.Width() - kBarMarkSize, 0, client.Width(),
                   FBarManager->Style() == bmsStandard ? kMarkStandard : client.Height()};
    case dsLeft:
    case dsRight:
      return TRect{FBarManager->Style() == bmsStandard ? client.Width() - kMarkStandard : 0,
                   client.Height() - kBarMarkSize, client.Width(), client.Height()};
    case dsNone:
      break;
  }
  // Floating bars have no mark: an empty rect.
  return TRect{};
}

TRect TBarControl::CaptionRect() const {
  // In window coordinates, inside the frame, as tall as the system's small caption; flat bars
  // leave 2 pixels for their shadow.
  const int fw = FBarManager->FrameWidth();
  const int fh = FBarManager->FrameHeight();
  const int right = Width() - fw - (IsFlat() ? 2 : 0);
  return TRect{fw, fh, right, fh + BarMetric(bmSmallCaptionHeight)};
}

TRect TBarControl::CloseButtonRect() const {
  // Bars that cannot close have no button: an empty rect, which no point is inside.
  if (!FBar->CanClose()) return TRect{};
  const TRect caption = CaptionRect();
  const int size = caption.Height();
  // A square as high as the caption, at its right end.
  return TRect{caption.Right - size, caption.Top, caption.Right, caption.Bottom};
}

// ---------------------------------------------------------------------------------------------
// Docking and moving

void TBarControl::SetDockingStyle(TBarDockingStyle value) {
  // A new style forgets the hidden items until CalcItemRects measures again.
  if (value != FDockingStyle) FHiddenItems = false;
  TCustomBarControl::SetDockingStyle(value);
}

void TBarControl::ChangeDocking(TBarDockingStyle style, TDockControl* dockControl) {
  // Window positions are locked so the moves made while switching are not saved as the bar's
  // position (Dispatch checks WindowPosLocked).
  LockWindowPos();
  const bool hadHandle = HandleAllocated();
  // The handle is rebuilt because CreateParams makes docked bars child windows and floating ones
  // popup tool windows.
  if (hadHandle) DestroyHandle();
  FDockControl = style == dsNone ? nullptr : dockControl;
  FDockingStyle = style;
  FHiddenItems = false;
  if (style == dsNone) {
    // A floating bar is a tool window owned by the manager's form.
    SetParent(nullptr);
    TCustomForm* form = FBarManager->OwnerForm();
    SetParentWindow(form ? form->Handle() : 0);
  } else if (dockControl) {
    SetParentWindow(0);
    SetParent(dockControl);
  }
  // The font is refreshed for the new orientation: a bar turned upright needs a rotated font.
  Perform(CM_FONTCHANGED);
  HandleNeeded();
  UnlockWindowPos();
  // The bar hears of the change last, after the window exists in its new place.
  FBar->ChangeDocking(style, dockControl);
}

void TBarControl::SetMoving(bool value) {
  if (value == FMoving) return;
  FMoving = value;
  // At the end of a move the position is saved, which SaveBarPosition skips while FMoving is set,
  // so the flag is cleared first; then the bar is rebuilt.
  if (!value) {
    SaveBarPosition();
    Rebuild();
  }
}

TPoint TBarControl::GetGrabOffset(TBarDockingStyle style) {
  TBars& bars = FBarManager->Bars();
  // Only the bar being moved has a grab offset.
  if (!bars.Moving() || bars.MovingControl() != this) return TPoint{};
  // In the style the move started in, the original offset holds; in another style it is scaled to
  // the new size: grabbed at x 30 of a 120-wide bar, a 60-wide layout gives 15.
  if (style == bars.MovingStartStyle()) return bars.GrabOffset();
  const TSize size = CalcSize(style);
  auto scale = [](int value, int numerator, int denominator) {
    // The product is taken in 64 bits, and a zero original size gives 0.
    return denominator == 0 ? 0 : static_cast<int>(static_cast<long long>(value) * numerator / denominator);
  };
  return Point(scale(size.cx, FGrabOffset.X, FGrabSize.cx), scale(size.cy, FGrabOffset.Y, FGrabSize.cy));
}

int TBarControl::DockRowIndex() const {
  const TDockCol* col = DockCol();
  // Floating bars and bars found in no column are on row 0.
  return col ? col->Row()->DockControl()->RowIndexOf(col->Row()) : 0;
}

TDockCol* TBarControl::DockCol() const {
  if (FDockingStyle == dsNone || !FDockControl) return nullptr;
  return FDockControl->FindCol(this);
}

void TBarControl::SaveBarPosition() {
  // Nothing is stored while hidden, moving or during the manager's destruction, so passing
  // positions are not kept.
  if (!FBar->Visible() || FMoving || FBarManager->IsDestroying()) return;
  if (FDockingStyle != dsNone) {
    FBar->SetDockedDockingStyleStored(FDockingStyle);
    // A dock control of another kind is stored as null.
    auto* placed = dynamic_cast<TBarDockControl*>(FDockControl);
    FBar->SetDockedDockControl(placed);
    FBar->SetRow(DockRowIndex());
    // The alone-on-row flag and the offsets are stored only when the bar's column is found.
    if (const TDockCol* col = DockCol()) {
      FBar->SetOneOnRow(col->Row()->ColCount() == 1);
      FBar->SetDockedLeft(Left());
      FBar->SetDockedTop(Top());
    }
  } else {
    FBar->SetFloatLeft(Left());
    FBar->SetFloatTop(Top());
    // The width is the person's: only sizing the bar by its frame changes it. The items wrap within
    // it, often narrower, and that narrower width is no wish to keep when they change.
    if (FSizing) FBar->SetFloatClientWidth(ClientWidth());
    FBar->SetFloatClientHeight(ClientHeight());
  }
}

void TBarControl::PlaceWindow(int left, int top, int width, int height) {
  if (FDockingStyle == dsNone) {
    // A floating bar stays inside the work area as far as it fits.
    const TRect work = MonitorWorkArea(Point(left + width / 2, top));
    // Right and bottom edges are pulled in first, then left and top, so a bar wider than the area
    // keeps its left edge at the area's left.
    left = std::max(std::min(left, work.Right - width), work.Left);
    top = std::max(std::min(top, work.Bottom - height), work.Top);
  }
  // Locked so WM_WINDOWPOSCHANGED does not save this placement.
  LockWindowPos();
  SetBounds(left, top, width, height);
  UnlockWindowPos();
}

void TBarControl::Arranged() {
  // Rects are recomputed and the window repainted after the dock arranged the bar.
  CalcItemRects();
  Invalidate();
}

void TBarControl::CaptionChanged() {
  SetText(FBar->Caption());
  // The caption text is painted in the non-client area, so a WM_NCPAINT draws it anew.
  if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT);
}

void TBarControl::RebuildBar() {
  TControlStyle style = ControlStyle();
  // The window takes double clicks only outside the standard style or while customizing.
  if (FBarManager->Style() != bmsStandard || FBarManager->IsCustomizing())
    style |= csDoubleClicks;
  else
    style &= ~csDoubleClicks;
  SetControlStyle(style);
  if (FDockingStyle != dsNone) {
    // SWP_FRAMECHANGED makes the window compute its non-client area again with the new style's
    // sizes.
    if (HandleAllocated())
      SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Rebuild();
  } else {
    // A floating bar is hidden and shown again to rebuild.
    FBar->SetVisible(false);
    FBar->SetVisible(true);
  }
}

void TBarControl::Rebuild() {
  // Nothing happens while controls or bar updates are locked, or while the window has no handle.
  if (FControlsLocked || FBar->LockUpdate() || !HandleAllocated()) return;
  DestroyControls();
  CreateControls();
  if (FDockingStyle != dsNone) {
    // Docked bars let the dock lay them out; floating bars size their client to the wrap at their
    // saved width.
    if (FDockControl) FDockControl->UpdateLayout();
  } else {
    const TSize size = CalcSizeForWidth(dsNone, FBar->FloatClientWidth());
    SetClientSize(size.cx, size.cy);
  }
  CalcItemRects();
  Invalidate();
  // The non-client frame is repainted as well.
  if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT);
}

// ---------------------------------------------------------------------------------------------
// Menu mode and state

void TBarControl::SetMenuMode(bool value) {
  // Leaving menu mode from drop-down mode also leaves the manager's menu mode; FDropDownMode is
  // cleared first, so the SetMenuMode(false) inside LeaveMenuMode does not come back here.
  if (!value && FDropDownMode) {
    FDropDownMode = false;
    LeaveMenuMode();
  }
  TCustomBarControl::SetMenuMode(value);
}

void TBarControl::SetDropDownMode(bool value) {
  FDropDownMode = value;
}

void TBarControl::SelectControl(TBarItemControl* control) {
  // Selecting the same control again does nothing.
  if (control == FSelectedControl) return;
  TGuardedPtr<TBarControl> self(this);
  TCustomBarControl::SelectControl(control);
  // The base call can run handlers; the guard and the live and membership checks stop before a
  // freed bar or control is touched.
  if (!self || !IsLiveBarControl(this) || !control || !HasControl(control) || IsCustomizing()) return;
  // A control whose drop-down is already showing gets no further activation.
  if (control->DropDownShowing()) return;
  control->KeyboardReached();
  // In drop-down mode the keyboard moves from one open menu to the next.
  if (FDropDownMode && FMenuMode && control->GetEnabled())
    if (auto* subItem = dynamic_cast<TBarSubItemControl*>(control)) {
      subItem->Activate(true);
      if (TBarSubMenuControl* menu = subItem->SubMenuControl(); menu && menu->ItemLinks())
        if (TBarItemLink* first = menu->ItemLinks()->FirstSelectable())
          if (first->Control()) menu->SelectControl(first->Control());
    }
}

bool TBarControl::CanCustomize() const {
  return FBarManager->IsDesigning() || FBar->AllowCustomizing();
}

void TBarControl::EnterMenuMode(TBarItemControl* control) {
  // WM_CANCELMODE ends any mode the owner form is in before the bar takes the keyboard.
  if (TCustomForm* form = FBarManager->OwnerForm(); form && form->HandleAllocated())
    SendMessage(form->Handle(), WM_CANCELMODE);
  // The window that had the focus is kept so LeaveMenuMode can give it back.
  FFocusedWindow = GetFocus();
  if (!control) {
    // Without a control the first selectable one is chosen, or none.
    TBarItemLink* first = FItemLinks ? FItemLinks->FirstSelectable() : nullptr;
    control = first ? first->Control() : nullptr;
  }
  SelectControl(control);
  SetMenuMode(true);
  FBarManager->SetBarInMenuMode(this);
}

void TBarControl::LeaveMenuMode() {
  // Only the bar the manager holds in menu mode leaves it.
  if (FBarManager->BarInMenuMode() != this) return;
  FBarManager->SetBarInMenuMode(nullptr);
  SelectControl(nullptr);
  SetMenuMode(false);
  FLastMousePos = Point(-1, -1);
  // Focus goes back only to a window still visible.
  if (FFocusedWindow && IsWindowVisible(FFocusedWindow)) ::SetFocus(FFocusedWindow);
  FFocusedWindow = 0;
}

void TBarControl::HideAll() {
  // Menu mode ends before the base hides the rest.
  LeaveMenuMode();
  TCustomBarControl::HideAll();
}

void TBarControl::SetMarkState(int state) {
  // States: 0 plain, 1 hot, 2 pressed (see PressMark and WMMouseMove). No change while customizing
  // or to the same state.
  if (IsCustomizing() || state == FMarkState) return;
  if (FMarkTimer && HandleAllocated()) KillTimer(Handle(), FMarkTimer);
  FMarkTimer = 0;
  const int old = FMarkState;
  FMarkState = state;
  // Docked bars draw the mark in the client area; floating bars repaint the frame.
  if (FDockingStyle != dsNone)
    Invalidate();
  else if (HandleAllocated())
    SendMessage(Handle(), WM_NCPAINT);
  if (state == 1 && FDockingStyle == dsNone && HandleAllocated()) FMarkTimer = SetTimer(Handle(), 1, 50);
  // Pressed, the mark opens the quick customization next to it; released, it closes it.
  if (old == 2) CloseQuickControl(this);
  if (state == 2 && HandleAllocated()) {
    // The hint is turned off before the quick customization opens.
    FBarManager->ActivateHint(false);
    const TRect mark = GetMarkRect();
    // The quick customization is placed by the mark's rect in screen coordinates.
    const TPoint topLeft = ClientToScreen(Point(mark.Left, mark.Top));
    const TPoint bottomRight = ClientToScreen(Point(mark.Right, mark.Bottom));
    TBarQuickControl::CreateForBar(FBarManager, this,
                                   TRect{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y});
  }
}

bool TBarControl::IgnoreMouseMove(TPoint point) const {
  return TCustomBarControl::IgnoreMouseMove(point);
}

// ---------------------------------------------------------------------------------------------
// Window

void TBarControl::CreateParams(TCreateParams& params) {
  TCustomBarControl::CreateParams(params);
  // The base style and extended style are replaced, not added to.
  params.Style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.ExStyle = 0;
  if (FDockingStyle != dsNone) {
    params.Style |= WS_CHILD;
  } else {
    // Floating bars are popup windows with a sizing frame and system menu, tool windows that are
    // not activated when clicked, owned by the manager's form.
    params.Style |= WS_POPUP | WS_BORDER | WS_SYSMENU | WS_THICKFRAME;
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    TCustomForm* form = FBarManager->OwnerForm();
    params.WndParent = form ? form->Handle() : 0;
  }
}

void TBarControl::CreateWnd() {
  TCustomBarControl::CreateWnd();
  SetText(FBar->Caption());
  // WM_NCACTIVATE with 1 asks for the frame to be drawn active from the start.
  SendMessage(Handle(), WM_NCACTIVATE, 1);
}

void TBarControl::DrawControl(TBarItemControl* control) {
  TCustomBarControl::DrawControl(control);
  // Nothing is drawn while bar updates are locked or for an item without a rect.
  if (FBar->LockUpdate() || !control || !HandleAllocated()) return;
  const TRect rect = control->ItemLink()->ItemRect();
  if (rect.IsEmpty()) return;
  TCanvas& canvas = Canvas();
  const TClipRegion clip = canvas.ClipRegion();
  // Drawing is clipped to the item's rect, and the old clip region is put back after.
  canvas.IntersectClipRect(rect);
  // Items on an upright bar draw rotated.
  control->Draw(canvas, rect, IsRotated() ? dkRotated : dkBar);
  DrawCustomizeFrame(canvas, control, rect);
  canvas.SetClipRegion(clip);
}

void TBarControl::Paint() {
  if (!HandleAllocated() || FControlsLocked) return;
  // Rects are recomputed before each paint; the parts are then painted in order, so separators,
  // mark and MDI buttons lie over the background and the items.
  CalcItemRects();
  TCanvas& canvas = Canvas();
  canvas.Brush().SetColor(GetBkColor());
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(ClientRect());
  if (FItemLinks)
    for (int i = 0; i < FItemLinks->CanVisibleItemCount(); ++i)
      if (TBarItemControl* control = FItemLinks->CanVisibleItems(i)->Control()) DrawControl(control);
  PaintSeparators(canvas);
  if (FDockingStyle != dsNone && MarkVisible()) PaintMark(canvas);
  if (HasMDIButtons()) PaintMDIButtons(canvas);
}

void TBarControl::PaintSeparators(TCanvas& canvas) {
  if (!FItemLinks) return;
  const int size = GetSeparatorSize();
  const TRect client = ClientRect();
  const bool markShown = FDockingStyle != dsNone && MarkVisible();
  for (int i = 0; i < FItemLinks->CanVisibleItemCount(); ++i) {
    TBarItemLink* link = FItemLinks->CanVisibleItems(i);
    TBarItemControl* control = link->Control();
    if (!control) continue;
    control->SetSeparatorRect(TRect{});
    const TRect rect = link->ItemRect();
    // Only group starts with a rect get a separator; every control's separator rect is reset
    // first, so a control that lost its group keeps no stale one.
    if (!link->BeginGroup() || rect.IsEmpty()) continue;
    const bool vertical = IsVertical();
    const bool newLine = vertical ? (rect.Top == 0 && rect.Right < client.Width()) ? false : false : false;
    (void)newLine;
    TRect band;
    bool across;
    if (!vertical && rect.Left == 0 && rect.Top > 0) {
      // A group that starts a line: a band between the lines.
      band = TRect{0, rect.Top - size, client.Width() - (markShown ? kBarMarkSize : 0), rect.Top};
      across = true;
    } else if (vertical && rect.Top == 0 && rect.Right < client.Width()) {
      // On a vertical bar a group that starts a column other than the rightmost gets a band to the
      // right of it, between the columns.
      band = TRect{rect.Right, 0, rect.Right + size, client.Height() - (markShown ? kBarMarkSize : 0)};
      across = false;
    } else if (vertical) {
      // Inside a vertical column the band lies above the item, across the column's thickness.
      const int thickness = link->RowHeight();
      const int left = (rect.Left + rect.Right - thickness) / 2;
      band = TRect{left, rect.Top - size, left + thickness, rect.Top};
      across = true;
    } else {
      // Inside a horizontal line the band lies before the item, as high as the item on wrapping
      // bars and as the client on a single line.
      const int thickness = IsMultiLine() ? rect.Height() : client.Height();
      const int top = IsMultiLine() ? rect.Top : 0;
      band = TRect{rect.Left - size, top, rect.Left, top + thickness};
      across = false;
    }
    canvas.Brush().SetColor(GetBkColor());
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(band);
    // The band is stored on the control; the line inside it stops 2 pixels short of each end.
    control->SetSeparatorRect(band);
    TRect line = band;
    if (across) {
      line.Left += 2;
      line.Right -= 2;
    } else {
      line.Top += 2;
      line.Bottom -= 2;
    }
    if (line.IsEmpty()) continue;
    // The flat style draws a single shadow line in the middle; the 3D style an etched line.
    if (IsFlat()) {
      if (across) {
        const int y = line.Top + (line.Height() - 1) / 2;
        BarFillRect(canvas, TRect{line.Left, y, line.Right, y + 1}, clBtnShadow);
      } else {
        const int x = line.Left + (line.Width() - 1) / 2;
        BarFillRect(canvas, TRect{x, line.Top, x + 1, line.Bottom}, clBtnShadow);
      }
    } else {
      // An etched line: shadow, then highlight beside it.
      if (across) {
        const int y = line.Top + (line.Height() - 2) / 2;
        BarFillRect(canvas, TRect{line.Left, y, line.Right, y + 1}, clBtnShadow);
        BarFillRect(canvas, TRect{line.Left, y + 1, line.Right, y + 2}, clBtnHighlight);
      } else {
        const int x = line.Left + (line.Width() - 2) / 2;
        BarFillRect(canvas, TRect{x, line.Top, x + 1, line.Bottom}, clBtnShadow);
        BarFillRect(canvas, TRect{x + 1, line.Top, x + 2, line.Bottom}, clBtnHighlight);
      }
    }
  }
}

void TBarControl::PaintMark(TCanvas& canvas) {
  const TRect mark = GetMarkRect();
  const TColor bk = GetBkColor();
  // The standard style only fills the mark; its chevrons follow below when items are hidden.
  if (FBarManager->Style() == bmsStandard) {
    BarFillRect(canvas, mark, bk);
  } else {
    // Other styles frame the mark by state: the row colour at rest, the highlight frame in the
    // flat style, raised when hot and sunken when pressed in the 3D style.
    if (FMarkState == 0) {
      BarFrameRect(canvas, mark, bk);
    } else if (IsFlat()) {
      BarFrameHighlightRect(canvas, mark);
    } else if (FMarkState == 1) {
      BarRaisedEdge(canvas, mark);
    } else {
      BarSunkenEdge(canvas, mark);
    }
    const TRect inside{mark.Left + 1, mark.Top + 1, mark.Right - 1, mark.Bottom - 1};
    BarFillRect(canvas, inside, IsFlat() && FMarkState != 0 ? GetSelColor() : bk);
    canvas.Pen().SetColor(clBtnText);
    canvas.Pen().SetMode(pmCopy);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(clBtnText);
    canvas.Brush().SetStyle(bsSolid);
    if (!IsVertical()) {
      // A triangle pointing down, 5 wide and 3 high.
      const int x = mark.Left + 3;
      // The triangle sits 7 pixels above the bottom, 6 on marks under 17 high; its rows are 5, 3
      // and 1 wide.
      const int y = mark.Bottom - 7 + (mark.Height() < 17 ? 1 : 0);
      for (int row = 0; row < 3; ++row)
        BarFillRect(canvas, TRect{x + row, y + row, x + 5 - row, y + row + 1}, clBtnText);
    } else {
      // A triangle pointing left, 3 wide and 5 high, its tip at (left + 5, top + 3)... drawn from the tip.
      const int x = mark.Left + 3;
      const int y = mark.Top + 3;
      // Columns are 1, 3 and 5 high, centred on the same line.
      for (int col = 0; col < 3; ++col)
        BarFillRect(canvas, TRect{x + col, y + 2 - col, x + col + 1, y + 3 + col}, clBtnText);
    }
  }
  if (FHiddenItems) {
    // In the standard style light chevrons get a shadow copy one pixel down and right.
    const TColor colour = FBarManager->Style() == bmsStandard ? clBtnHighlight : clBtnText;
    auto chevron = [&](int x, int y, bool down, TColor c) {
      // Two-pixel-thick chevrons, 5 pixels long each way.
      for (int k = 0; k < 3; ++k) {
        if (!down) {
          BarFillRect(canvas, TRect{x + k, y + k, x + k + 2, y + k + 1}, c);
          BarFillRect(canvas, TRect{x + k, y + 4 - k, x + k + 2, y + 5 - k}, c);
        } else {
          BarFillRect(canvas, TRect{x + k, y + k, x + k + 1, y + k + 2}, c);
          BarFillRect(canvas, TRect{x + 4 - k, y + k, x + 5 - k, y + k + 2}, c);
        }
      }
    };
    // Horizontal bars draw two chevrons pointing right, 4 pixels apart; vertical bars two pointing
    // down at the bottom.
    if (!IsVertical()) {
      const int y = mark.Top + 4 - (mark.Height() < 17 ? 1 : 0);
      for (int x : {mark.Left + 2, mark.Left + 6}) {
        if (FBarManager->Style() == bmsStandard) chevron(x + 1, y + 1, false, clBtnShadow);
        chevron(x, y, false, colour);
      }
    } else {
      const int x = mark.Right - 8;
      for (int y : {mark.Bottom - 9, mark.Bottom - 5}) {
        if (FBarManager->Style() == bmsStandard) chevron(x + 1, y + 1, true, clBtnShadow);
        chevron(x, y, true, colour);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The MDI buttons

bool TBarControl::HasMDISystemMenu() const {
  // The three window buttons belong to the main menu bar while an MDI child is maximized.
  return FBar->IsMainMenu() && FBarManager->HasMaximizedMDIChild();
}

bool TBarControl::HasMDIButtons() const {
  // Without a maximized child the main menu can still show the close button alone.
  return HasMDISystemMenu() || (FBar->IsMainMenu() && FBarManager->ShowCloseButton());
}

int TBarControl::MDIButtonsWidth() const {
  // Three buttons and a 2-pixel gap on horizontal main menus with a maximized child; otherwise one
  // button.
  const int width = GetSystemMetrics(SM_CXMENUSIZE) - 2;
  return HasMDISystemMenu() && !IsVertical() ? 3 * width + 2 : width;
}

TRect TBarControl::MDIButtonRect(int index) const {
  // Index 0 minimizes, 1 restores, 2 closes; without a maximized child only index 2 exists, and
  // other indexes give an empty rect.
  if (!HasMDIButtons() || index < 0 || index > 2) return TRect{};
  const bool three = HasMDISystemMenu();
  if (!three && index != 2) return TRect{};
  const int w = GetSystemMetrics(SM_CXMENUSIZE) - 2;
  const int h = GetSystemMetrics(SM_CYMENUSIZE) - 4;
  const TRect client = ClientRect();
  const int top = (client.Height() - h) / 2;
  // The close button last, 2 pixels apart from the other two.
  int left = client.Right - 2 - w;
  // With buttons 16 wide, close starts 18 pixels before the right edge, restore 36 and minimize
  // 52: minimize and restore touch, with 2 pixels before close.
  if (index < 2) left -= 2 + (2 - index) * w;
  return TRect{left, top, left + w, top + h};
}

int TBarControl::MDIButtonAt(TPoint point) const {
  for (int i = 0; i < 3; ++i)
    if (MDIButtonRect(i).Contains(point.X, point.Y)) return i;
  return -1;
}

void TBarControl::PaintMDIButtons(TCanvas& canvas) {
  for (int i = 0; i < 3; ++i) {
    TRect r = MDIButtonRect(i);
    if (r.IsEmpty()) continue;
    // A button looks pressed only while the pointer is over the one that was pressed; its glyph
    // then moves one pixel down and right.
    const bool pressed = FMDIPressed == i && FMDIHot;
    BarFillRect(canvas, r, clBtnFace);
    if (pressed)
      BarSunkenEdge(canvas, r);
    else
      BarRaisedEdge(canvas, r);
    const int offset = pressed ? 1 : 0;
    const int cx = (r.Left + r.Right) / 2 + offset;
    const int cy = (r.Top + r.Bottom) / 2 + offset;
    switch (i) {
      case 0:  // minimise: a bar at the bottom
        BarFillRect(canvas, TRect{cx - 4, cy + 2, cx + 3, cy + 4}, clBtnText);
        break;
      case 1:  // restore: two windows
        BarFrameRect(canvas, TRect{cx - 2, cy - 5, cx + 5, cy + 1}, clBtnText);
        BarFillRect(canvas, TRect{cx - 2, cy - 4, cx + 5, cy - 3}, clBtnText);
        BarFillRect(canvas, TRect{cx - 5, cy - 2, cx + 2, cy + 4}, clBtnFace);
        BarFrameRect(canvas, TRect{cx - 5, cy - 2, cx + 2, cy + 4}, clBtnText);
        BarFillRect(canvas, TRect{cx - 5, cy - 1, cx + 2, cy}, clBtnText);
        break;
      default:  // close: a cross
        for (int k = 0; k < 7; ++k) {
          BarFillRect(canvas, TRect{cx - 4 + k, cy - 3 + k, cx - 2 + k, cy - 2 + k}, clBtnText);
          BarFillRect(canvas, TRect{cx + 2 - k, cy - 3 + k, cx + 4 - k, cy - 2 + k}, clBtnText);
        }
        break;
    }
  }
}

void TBarControl::NCPaint() {
  if (!HandleAllocated()) return;
  // The frame is painted through the window's device context, in window coordinates, and released
  // at the end.
  TCanvas* dc = GetWindowDC(Handle());
  if (!dc) return;
  TCanvas& canvas = *dc;
  const int w = Width();
  const int h = Height();
  const TColor bk = GetBkColor();
  // The frame outside the client area in the background colour first.
  const TRect client{NCLeft(), NCTop(), w - NCRight(), h - NCBottom()};
  BarFillRect(canvas, TRect{0, 0, w, client.Top}, bk);
  BarFillRect(canvas, TRect{0, client.Bottom, w, h}, bk);
  BarFillRect(canvas, TRect{0, client.Top, client.Left, client.Bottom}, bk);
  BarFillRect(canvas, TRect{client.Right, client.Top, w, client.Bottom}, bk);
  if (FDockingStyle == dsNone) {
    const bool flat = IsFlat();
    TRect frame{0, 0, w - (flat ? 2 : 0), h - (flat ? 2 : 0)};
    // Flat floating bars: three frames inside, then a 2-pixel shadow right and below whose outer
    // corners are cleared to the face colour.
    if (flat) {
      BarFrameRect(canvas, frame, clWindowFrame);
      frame = TRect{frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1};
      BarFrameRect(canvas, frame, clBtnHighlight);
      frame = TRect{frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1};
      BarFrameRect(canvas, frame, bk);
      // The shadow: two bands right and below.
      BarFillRect(canvas, TRect{w - 2, 2, w, h}, clBtnShadow);
      BarFillRect(canvas, TRect{2, h - 2, w, h}, clBtnShadow);
      BarFillRect(canvas, TRect{w - 2, 0, w, 2}, clBtnFace);
      BarFillRect(canvas, TRect{0, h - 2, 2, h}, clBtnFace);
    } else {
      // A raised edge of two pixels, then two face frames.
      BarFillRect(canvas, TRect{0, 0, w, 1}, cl3DLight);
      BarFillRect(canvas, TRect{0, 0, 1, h}, cl3DLight);
      BarFillRect(canvas, TRect{0, h - 1, w, h}, cl3DDkShadow);
      BarFillRect(canvas, TRect{w - 1, 0, w, h}, cl3DDkShadow);
      BarRaisedEdge(canvas, TRect{1, 1, w - 1, h - 1});
      BarFrameRect(canvas, TRect{2, 2, w - 2, h - 2}, clBtnFace);
      BarFrameRect(canvas, TRect{3, 3, w - 3, h - 3}, clBtnFace);
    }
    // The caption with its close button and text.
    const TRect caption = CaptionRect();
    // Flat bars use the inactive caption colour, 3D bars the active one.
    const TColor captionColour = flat ? clInactiveCaption : clActiveCaption;
    BarFillRect(canvas, caption, captionColour);
    int textRight = caption.Right;
    // The caption text stops at the close button's left edge.
    if (FBar->CanClose()) {
      const TRect close = CloseButtonRect();
      textRight = close.Left;
      if (flat) {
        const bool pressed = FCloseButtonState == 2;
        BarFillRect(canvas, close, pressed ? GetSelColor() : captionColour);
        if (pressed) BarFrameHighlightRect(canvas, close);
        const TColor cross = FCloseButtonState == 1 ? clBtnText : clCaptionText;
        // The cross starts a quarter in: on a 14-high button it starts 3 in and has 8 steps of
        // 2-pixel-wide segments.
        const int s = close.Height();
        const int x0 = close.Left + s / 4;
        const int y0 = close.Top + s / 4;
        const int n = s - 2 * (s / 4);
        for (int k = 0; k < n; ++k) {
          BarFillRect(canvas, TRect{x0 + k, y0 + k, x0 + k + 2, y0 + k + 1}, cross);
          BarFillRect(canvas, TRect{x0 + n - 1 - k, y0 + k, x0 + n + 1 - k, y0 + k + 1}, cross);
        }
      } else {
        BarFrameRect(canvas, close, captionColour);
        const TRect face{close.Left + 1, close.Top + 1, close.Right - 1, close.Bottom - 1};
        BarFillRect(canvas, face, clBtnFace);
        if (FCloseButtonState == 2)
          BarSunkenEdge(canvas, face);
        else
          BarRaisedEdge(canvas, face);
        // The 3D close button shifts its cross one pixel while pressed, with one step fewer.
        const int offset = FCloseButtonState == 2 ? 1 : 0;
        const int s = face.Height();
        const int x0 = face.Left + s / 4 + offset;
        const int y0 = face.Top + s / 4 + offset;
        const int n = s - 2 * (s / 4) - 1;
        for (int k = 0; k < n; ++k) {
          BarFillRect(canvas, TRect{x0 + k, y0 + k, x0 + k + 2, y0 + k + 1}, clBtnText);
          BarFillRect(canvas, TRect{x0 + n - 1 - k, y0 + k, x0 + n + 1 - k, y0 + k + 1}, clBtnText);
        }
      }
    }
    TFontData font = ThemeFont(TThemeFont::SmallCaption);
    // Unless the system font is used, the caption takes the bar font's name at the small-caption
    // size.
    if (!FBarManager->UseSystemFont()) font.Name = FBar->Font().Name();
    // Negative heights are character heights in pixels: those between -11 and 0 are raised to -11,
    // so the caption is never smaller than 11 pixels.
    if (font.Height > -11 && font.Height < 0) font.Height = -11;
    font.Color = clCaptionText;
    canvas.Font().SetData(font);
    canvas.SetBkMode(bkTransparent);
    const TRect textRect{caption.Left + 2, caption.Top, textRight, caption.Bottom};
    const TClipRegion clip = canvas.ClipRegion();
    // The text is clipped to the caption before the close button and centred vertically by the
    // height of "Qq".
    canvas.IntersectClipRect(textRect);
    canvas.SetTextAlign(taLeft | taTop);
    const int textHeight = canvas.TextHeight("Qq");
    canvas.TextOut(textRect.Left, textRect.Top + (textRect.Height() - textHeight) / 2, FBar->Caption());
    canvas.SetClipRegion(clip);
    canvas.SetBkMode(bkOpaque);
  } else if (FBar->BorderStyle() == bbsSingle) {
    const TRect window{0, 0, w, h};
    // A bordered docked bar: the flat style frames the window in the face colour and clears its
    // corner pixels; the 3D style has a raised edge.
    if (IsFlat()) {
      BarFrameRect(canvas, window, clBtnFace);
      BarFillRect(canvas, TRect{1, 1, 2, 2}, clBtnFace);
      BarFillRect(canvas, TRect{w - 2, 1, w - 1, 2}, clBtnFace);
      BarFillRect(canvas, TRect{1, h - 2, 2, h - 1}, clBtnFace);
      BarFillRect(canvas, TRect{w - 2, h - 2, w - 1, h - 1}, clBtnFace);
    } else {
      BarRaisedEdge(canvas, window);
    }
    // The grip: a 3-pixel strip across the bar after the border.
    const int shorten = FBarManager->Style() == bmsEnhanced ? 1 : FBarManager->Style() == bmsFlat ? 3 : 0;
    const int start = 2 + FBarManager->BorderMetric();
    const int strips = FBarManager->Style() == bmsStandard ? 2 : 1;
    for (int s = 0; s < strips; ++s) {
      TRect strip = IsVertical() ? TRect{2 + shorten, start + 3 * s, w - 2 - shorten, start + 3 * s + 3}
                                 : TRect{start + 3 * s, 2 + shorten, start + 3 * s + 3, h - 2 - shorten};
      if (IsFlat()) {
        // Dotted: alternate pixel lines along the strip.
        for (int k = 0; k < (IsVertical() ? strip.Height() : strip.Width()); ++k) {
          // In the flat style every other pixel line of a strip is a shadow line.
          const TColor c = k % 2 == 0 ? clBtnShadow : bk;
          if (IsVertical())
            BarFillRect(canvas, TRect{strip.Left, strip.Top + k, strip.Right, strip.Top + k + 1}, c);
          else
            BarFillRect(canvas, TRect{strip.Left + k, strip.Top, strip.Left + k + 1, strip.Bottom}, c);
        }
      } else {
        BarFillRect(canvas, strip, clBtnFace);
        BarRaisedEdge(canvas, strip);
        if (FBarManager->Style() == bmsStandard)
          BarFillRect(canvas, TRect{strip.Right - 1, strip.Top, strip.Right, strip.Top + 1}, clBtnHighlight);
      }
    }
  } else if (FBar->IsBorderlessBottom()) {
    // Borderless bottom bars paint the 2-pixel top strip reserved by NCTop.
    BarFillRect(canvas, TRect{0, 0, w, 2}, clBtnFace);
    if (FSizeGrip) {
      const int gw = BarMetric(bmVScrollWidth);
      const int gh = BarMetric(bmHScrollHeight);
      // The column above the grip is filled in the background colour, then the grip corner in the
      // face colour.
      BarFillRect(canvas, TRect{w - gw, 2, w, h - gh}, bk);
      const TRect grip{w - gw, h - gh, w, h};
      BarFillRect(canvas, grip, clBtnFace);
      // Three pairs of diagonal lines in the corner.
      for (int k = 0; k < 3; ++k)
        for (int t = 0; t < 4 * (k + 1) - 1; ++t) {
          // Lines k = 0, 1 and 2 lie 3, 7 and 11 pixels from the corner, each step a highlight
          // pixel followed by two shadow pixels.
          const int d = 4 * k + 3;
          const int x = grip.Right - 1 - d + t;
          const int y = grip.Bottom - 1 - t;
          if (t < d) {
            canvas.SetPixels(x, y, ColorToRGB(clBtnHighlight));
            canvas.SetPixels(x + 1, y, ColorToRGB(clBtnShadow));
            canvas.SetPixels(x + 2, y, ColorToRGB(clBtnShadow));
          }
        }
    }
  }
  ReleaseDC(Handle(), dc);
}

// Docked bars answer HTCLIENT for every point but the size grip, so the mouse reaches the client
// handlers; FLastHitCode keeps what the point really is, which WMLButtonDown and WM_NCLBUTTONDOWN
// use to start a drag or the close button loop.
void TBarControl::NCHitTest(TMessage& message) {
  const TPoint screen = LParamToPoint(message.LParam);
  TRect window;
  GetWindowRect(Handle(), window);
  // local is in window coordinates, as CaptionRect and CloseButtonRect are; client is in client
  // coordinates.
  const TPoint local{screen.X - window.Left, screen.Y - window.Top};
  const TPoint client = ScreenToClient(screen);
  const bool inClient = ClientRect().Contains(client.X, client.Y);
  TBarItemControl* control = inClient ? ControlAtPos(client) : nullptr;
  // Outside customizing, only enabled controls that take focus or drop down count as hit; other
  // points on items act like empty bar space.
  if (control && !IsCustomizing() && !(control->GetEnabled() && control->WantsFocusOrDropDown()))
    control = nullptr;
  if (FDockingStyle != dsNone) {
    if (control) {
      FLastHitCode = HTCLIENT;
      message.Result = HTCLIENT;
      return;
    }
    if (FSizeGrip) {
      const TRect grip{Width() - BarMetric(bmVScrollWidth), Height() - BarMetric(bmHScrollHeight), Width(),
                       Height()};
      if (grip.Contains(local.X, local.Y)) {
        message.Result = HTBOTTOMRIGHT;
        FLastHitCode = HTBOTTOMRIGHT;
        return;
      }
    }
    // MDI buttons and the mark (outside the standard style) are clicked, not dragged: hit code 0.
    if (inClient && MDIButtonAt(client) >= 0) {
      FLastHitCode = 0;
      message.Result = HTCLIENT;
      return;
    }
    if (inClient && FBarManager->Style() != bmsStandard && MarkVisible() &&
        GetMarkRect().Contains(client.X, client.Y)) {
      FLastHitCode = 0;
      message.Result = HTCLIENT;
      return;
    }
    // Empty space on a docked bar drags it.
    FLastHitCode = HTCAPTION;
    message.Result = HTCLIENT;
    return;
  }
  // Floating: the caption, the close button, the frame edges.
  const TRect caption = CaptionRect();
  if (caption.Contains(local.X, local.Y)) {
    if (CloseButtonRect().Contains(local.X, local.Y)) {
      FLastHitCode = HTCLOSE;
      // The flat close button is handled in the client area by WMLButtonDown; the 3D one reports
      // HTCLOSE and goes through WM_NCLBUTTONDOWN.
      message.Result = IsFlat() ? HTCLIENT : HTCLOSE;
      return;
    }
    FLastHitCode = HTCAPTION;
    message.Result = HTCLIENT;
    return;
  }
  if (inClient) {
    FLastHitCode = control ? HTCLIENT : HTCAPTION;
    message.Result = HTCLIENT;
    return;
  }
  const int fw = FBarManager->FrameWidth();
  const int fh = FBarManager->FrameHeight();
  const bool left = local.X < fw;
  const bool right = local.X >= Width() - fw - (IsFlat() ? 2 : 0);
  const bool top = local.Y < fh;
  const bool bottom = local.Y >= Height() - fh - (IsFlat() ? 2 : 0);
  // Corners act as the neighbouring edge.
  int code = HTBORDER;
  if (top)
    code = HTTOP;
  else if (bottom)
    code = HTBOTTOM;
  else if (left)
    code = HTLEFT;
  else if (right)
    code = HTRIGHT;
  FLastHitCode = code;
  message.Result = code;
}

void TBarControl::DoSizing(TMessage& message) {
  TRect* rect = RectOf(message.LParam);
  // edge is the side being dragged; the sizing rect, in screen coordinates, is rewritten to the
  // size the wrap gives.
  const int edge = static_cast<int>(message.WParam);
  const int ncw = FBar->NCWidth(dsNone);
  const int nch = FBar->NCHeight(dsNone);
  if (edge == WMSZ_LEFT || edge == WMSZ_RIGHT) {
    // Sizing by a side wraps the items at the new client width and sets the rect to the exact size
    // that gives, moving the dragged side and letting the height follow; top and bottom do the
    // same with heights.
    const TSize size = CalcSizeForWidth(dsNone, rect->Width() - ncw);
    if (edge == WMSZ_LEFT)
      rect->Left = rect->Right - size.cx - ncw;
    else
      rect->Right = rect->Left + size.cx + ncw;
    rect->Bottom = rect->Top + size.cy + nch;
  } else if (edge == WMSZ_TOP || edge == WMSZ_BOTTOM) {
    const TSize size = CalcSizeForHeight(dsNone, rect->Height() - nch);
    if (edge == WMSZ_TOP)
      rect->Top = rect->Bottom - size.cy - nch;
    else
      rect->Bottom = rect->Top + size.cy + nch;
    rect->Right = rect->Left + size.cx + ncw;
  } else {
    // Corners do not size a floating bar.
    *rect = TRect{Left(), Top(), Left() + Width(), Top() + Height()};
  }
  // The window is moved down, keeping its size, so its top is never above -15.
  if (rect->Top < kTopLimit) {
    const int shift = kTopLimit - rect->Top;
    rect->Top += shift;
    rect->Bottom += shift;
  }
  // A result of 1 tells the system the rect was changed.
  message.Result = 1;
}

void TBarControl::CloseButtonLoop() {
  // Menus close before the loop takes the mouse.
  HideAll();
  FCloseButtonState = 2;
  SendMessage(Handle(), WM_NCPAINT);
  SetCapture(Handle());
  bool clicked = false;
  TMsg msg;
  const HWND handle = Handle();
  // A message loop of its own while the capture is held: moves switch the button between pressed
  // (pointer over it) and 1 (outside), and the button's release ends it; the click counts only if
  // released over the button.
  while (GetCapture() == handle) {
    if (!GetMessage(msg, 0, 0, 0)) {
      // A WM_QUIT received here is posted again so the outer loop ends as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      TPoint cursor;
      GetCursorPos(cursor);
      TRect window;
      GetWindowRect(handle, window);
      const bool over = CloseButtonRect().Contains(cursor.X - window.Left, cursor.Y - window.Top);
      const int state = over ? 2 : 1;
      if (state != FCloseButtonState) {
        FCloseButtonState = state;
        SendMessage(handle, WM_NCPAINT);
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      clicked = FCloseButtonState == 2;
      break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    // If a dispatched message destroyed the window, nothing of it is touched.
    if (!IsWindow(handle)) return;
  }
  if (GetCapture() == handle) ReleaseCapture();
  FCloseButtonState = 0;
  SendMessage(handle, WM_NCPAINT);
  if (clicked) {
    // Bar and manager are read into locals before the bar is hidden, and only they are used after.
    TBar* bar = FBar;
    TBarManager* manager = FBarManager;
    bar->SetVisible(false);
    if (manager->OnBarClose) manager->OnBarClose(manager, bar);
  }
}

bool TBarControl::PressMark(TPoint point) {
  // A press on the mark (enhanced and flat styles) opens the quick customization, a second one closes
  // it.
  if (IsCustomizing() || FDockingStyle == dsNone || FBarManager->Style() == bmsStandard || !MarkVisible() ||
      !GetMarkRect().Contains(point.X, point.Y))
    return false;
  // A press on the open mark moves it back to hot, which closes the quick customization; another
  // press opens it.
  SetMarkState(FMarkState == 2 ? 1 : 2);
  return true;
}

void TBarControl::WMLButtonDblClk(TMessage& message) {
  // A double click on the mark is one more press on it.
  if (!ControlAtPos(LParamToPoint(message.LParam))) {
    // Only double clicks off the items reach the mark; the guard notes if pressing it freed the
    // bar.
    TGuardedPtr<TBarControl> self(this);
    PressMark(LParamToPoint(message.LParam));
    if (!self) return;
  }
  TCustomBarControl::WMLButtonDblClk(message);
}

void TBarControl::WMLButtonDown(TMessage& message) {
  // Presses are dropped while FIgnoreButtonUp is set.
  if (FIgnoreButtonUp) return;
  const TPoint point = LParamToPoint(message.LParam);
  TBarItemControl* control = ControlAtPos(point);
  // While customizing every control can be selected and dragged.
  if (control && !IsCustomizing() && !(control->GetEnabled() && control->WantsFocusOrDropDown()))
    control = nullptr;
  // While customizing, a press on a manager's item enters menu mode to select it.
  if (control && IsCustomizing() && !FMenuMode && control->IsItemOfManager()) {
    TGuardedPtr<TBarControl> self(this);
    EnterMenuMode(control);
    if (!self || !IsLiveBarControl(this) || !HasControl(control)) return;
  }
  // Outside customizing, presses on menu-mode bars, hover-opening items and in-place windows are
  // handled here.
  if (control && !IsCustomizing() && (FMenuMode || control->OpensOnHover() || control->HasInPlaceWindow())) {
    TGuardedPtr<TBarControl> self(this);
    if (FMenuMode) {
      // In menu mode a press on another control selects it with drop-down mode off, so
      // SelectControl does not open its menu; the mode is then put back.
      if (control != FSelectedControl) {
        const bool dropDown = FDropDownMode;
        FDropDownMode = false;
        SelectControl(control);
        if (!self || !IsLiveBarControl(this) || !HasControl(control)) return;
        FDropDownMode = dropDown;
      } else if (control->HasInPlaceWindow() && control->IsEditing()) {
        control->ForwardMouse(WM_LBUTTONDOWN, point);
        return;
      } else if (control->HasInPlaceWindow()) {
        FDropDownMode = false;
      } else if (!dynamic_cast<TBarButtonControl*>(control) && FDropDownMode) {
        // A second click on an open sub-item closes its menu.
        FIgnoreButtonUp = true;
        HideAll();
        return;
      }
    } else {
      EnterMenuMode(control);
      if (!self || !IsLiveBarControl(this) || !HasControl(control)) return;
    }
    // After the selection, menu mode turns drop-down mode on unless the control has an in-place
    // window.
    if (FMenuMode && !control->HasInPlaceWindow()) FDropDownMode = true;
    if (control->OpensOnHover()) {
      // Hover-opening controls open on the press, and the coming release is ignored.
      FIgnoreButtonUp = true;
      control->Activate(true);
      return;
    }
    if (control->HasInPlaceWindow()) {
      // In-place windows are clicked first and then get the press themselves, if the bar and
      // control survived the click.
      control->Click(true);
      if (self && IsLiveBarControl(this) && HasControl(control)) control->ForwardMouse(WM_LBUTTONDOWN, point);
      return;
    }
    TCustomBarControl::WMLButtonDown(message);
    return;
  }
  if (!control && PressMark(point)) return;
  if (!control && !IsCustomizing()) {
    // On empty space a press on an MDI button captures the mouse; the button acts on release over
    // it.
    const int button = MDIButtonAt(point);
    if (button >= 0) {
      FMDIPressed = button;
      FMDIHot = true;
      SetCapture(Handle());
      InvalidateRect(MDIButtonRect(button));
      return;
    }
  }
  if (!control) {
    // Other empty space leaves menu mode and starts a drag or the close button loop by the hit
    // code from NCHitTest.
    SetMenuMode(false);
    if (FLastHitCode == HTCAPTION) {
      TPoint cursor;
      GetCursorPos(cursor);
      FBarManager->Bars().TrackBarDrag(this);
      return;
    }
    if (FLastHitCode == HTCLOSE) {
      CloseButtonLoop();
      return;
    }
    return;
  }
  TCustomBarControl::WMLButtonDown(message);
}

void TBarControl::WMLButtonUp(TMessage& message) {
  if (FMDIPressed >= 0) {
    const int button = FMDIPressed;
    // The command runs only when released over the pressed button.
    const bool over = MDIButtonAt(LParamToPoint(message.LParam)) == button;
    FMDIPressed = -1;
    FMDIHot = false;
    if (GetCapture() == Handle()) ReleaseCapture();
    Invalidate();
    if (!over) return;
    if (HasMDISystemMenu()) {
      if (const HWND child = FBarManager->GetActiveMDIChild()) {
        // Index 0 minimizes, 1 restores and 2 closes the active child, posted as a system command.
        static constexpr WPARAM kCommands[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
        PostMessage(child, WM_SYSCOMMAND, kCommands[button]);
      }
    } else if (button == 2) {
      // Without a maximized child only the close button exists, and the manager handles it.
      FBarManager->DoCloseButtonClick();
    }
    return;
  }
  // A release over an editing control goes to its window, unless the release is to be ignored.
  if (FSelectedControl && FSelectedControl->IsEditing() && !FIgnoreButtonUp) {
    FSelectedControl->ForwardMouse(WM_LBUTTONUP, LParamToPoint(message.LParam));
    return;
  }
  TCustomBarControl::WMLButtonUp(message);
}

void TBarControl::WMMouseMove(TMessage& message) {
  const TPoint point = LParamToPoint(message.LParam);
  if (FMDIPressed >= 0) {
    // While an MDI button is held it looks pressed only with the pointer over it, and the bar does
    // nothing else with the move.
    const bool hot = MDIButtonAt(point) == FMDIPressed;
    if (hot != FMDIHot) {
      FMDIHot = hot;
      InvalidateRect(MDIButtonRect(FMDIPressed));
    }
    return;
  }
  // The mark is hot under the pointer outside the standard style, unless another bar is active or
  // the mark is pressed.
  if (!GetActiveBarControl() && FDockingStyle != dsNone && FBarManager->Style() != bmsStandard &&
      MarkVisible() && FMarkState != 2)
    SetMarkState(GetMarkRect().Contains(point.X, point.Y) ? 1 : 0);
  TCustomBarControl::WMMouseMove(message);
}

void TBarControl::WMMouseLeave(TMessage& message) {
  TCustomBarControl::WMMouseLeave(message);
  // Leaving the window resets the close button's look.
  if (FCloseButtonState != 0) {
    FCloseButtonState = 0;
    if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT);
  }
}

void TBarControl::WMKeyDown(TMessage& message) {
  TGuardedPtr<TBarControl> self(this);
  TCustomBarControl::WMKeyDown(message);
  // Keys act after the base only while this bar is still live and in menu mode.
  if (!self || !FMenuMode || !IsLiveBarControl(this)) return;
  const int key = static_cast<int>(message.WParam);
  TBarItemControl* selected = FSelectedControl;
  // A selected control that wants the key gets it first.
  if (selected && selected->WantsKey(key)) {
    selected->KeyDown(key);
    return;
  }
  if (key == VK_ESCAPE) {
    HideAll();
    return;
  }
  if (!selected || !selected->GetEnabled()) return;
  const bool subItem = selected->OpensOnHover();
  // Enter and the up and down arrows on a hover-opening item switch on drop-down mode; an open
  // sub-menu selects its first item, a closed one is clicked open.
  if ((key == VK_RETURN || key == VK_UP || key == VK_DOWN) && subItem) FDropDownMode = true;
  if (subItem && (key == VK_RETURN || key == VK_UP || key == VK_DOWN)) {
    if (auto* sub = dynamic_cast<TBarSubItemControl*>(selected)) {
      if (sub->SubMenuControl()) {
        if (TBarSubMenuControl* menu = sub->SubMenuControl(); menu->ItemLinks())
          if (TBarItemLink* first = menu->ItemLinks()->FirstSelectable())
            if (first->Control()) menu->SelectControl(first->Control());
        return;
      }
      sub->Click(false);
    }
    return;
  }
  // Enter on any other control clicks it.
  if (key == VK_RETURN) selected->Click(false);
}

void TBarControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE: {
      // FSizeGrip is refreshed before NCRight reads it; the client rect shrinks by the frame sizes
      // but never below zero.
      FSizeGrip = FBar->IsSizeGripShown();
      TRect* rect = RectOf(message.LParam);
      rect->Left += NCLeft();
      rect->Top += NCTop();
      rect->Right -= NCRight();
      rect->Bottom -= NCBottom();
      if (rect->Right < rect->Left) rect->Right = rect->Left;
      if (rect->Bottom < rect->Top) rect->Bottom = rect->Top;
      message.Result = 0;
      return;
    }
    case WM_NCPAINT:
      NCPaint();
      message.Result = 0;
      return;
    case WM_NCHITTEST:
      NCHitTest(message);
      return;
    case WM_NCLBUTTONDOWN:
      // The hit code stored by NCHitTest picks the action: the close loop or a drag.
      if (FLastHitCode == HTCLOSE) {
        CloseButtonLoop();
        return;
      }
      if (FLastHitCode == HTCAPTION) {
        FBarManager->Bars().TrackBarDrag(this);
        return;
      }
      break;
    case WM_LBUTTONDBLCLK:
      // A double click on a caption or empty space, outside design, toggles docking: a floating
      // bar goes back to its last dock, or to the top edge when it had none.
      if (FLastHitCode == HTCAPTION && !FBarManager->IsDesigning()) {
        // A floating bar goes back to its dock; a docked one floats.
        TBar* bar = FBar;
        if (FDockingStyle == dsNone) {
          TBarDockingStyle style = bar->DockedDockingStyle();
          if (style == dsNone) style = dsTop;
          TDockControl* dock = bar->DockedDockControl();
          if (!dock) dock = FBarManager->Bars().EdgeDockControl(style);
          // The bar is hidden while its dock changes and shown again, and only if the manager
          // allows the move.
          if (FBarManager->CanDocking(bar, style, dock)) {
            bar->SetVisible(false);
            if (bar->DockedDockControl())
              bar->SetDockControl(bar->DockedDockControl());
            else
              bar->SetDockingStyle(style);
            bar->SetVisible(true);
          }
        } else if (FBarManager->CanDocking(bar, dsNone, nullptr)) {
          bar->SetVisible(false);
          bar->SetDockingStyle(dsNone);
          bar->SetVisible(true);
          // As a bar pulled out of its dock, it keeps the width it came out with.
          if (TBarControl* floating = bar->Control()) bar->SetFloatClientWidth(floating->ClientWidth());
        }
        return;
      }
      break;
    case WM_SIZING:
      if (FDockingStyle == dsNone) {
        DoSizing(message);
        return;
      }
      break;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      // FSizing is true only between the start and end of a size or move, which lets
      // SaveBarPosition keep the width.
      FSizing = message.Msg == WM_ENTERSIZEMOVE;
      break;
    case WM_GETMINMAXINFO: {
      TMinMaxInfo* info = MinMaxInfoOf(message.LParam);
      // The system's limits are replaced: at least 10 x 10, at most 30000 x 30000.
      info->ptMinTrackSize = Point(10, 10);
      info->ptMaxTrackSize = Point(30000, 30000);
      info->ptMaxSize = Point(30000, 30000);
      message.Result = 0;
      return;
    }
    case WM_WINDOWPOSCHANGED:
      TCustomBarControl::Dispatch(message);
      // Positions set under a lock, during destruction or while moving are not saved.
      if (!WindowPosLocked() && !FDestroying && !FMoving) SaveBarPosition();
      return;
    case WM_TIMER:
      // Timer 1 stops when the pointer is off the mark or the bar is hidden, and a hot mark goes
      // back to plain.
      if (message.WParam == 1) {
        TPoint cursor;
        GetCursorPos(cursor);
        const TPoint client = ScreenToClient(cursor);
        if (!(Visible() && GetMarkRect().Contains(client.X, client.Y))) {
          if (FMarkTimer && HandleAllocated()) KillTimer(Handle(), FMarkTimer);
          FMarkTimer = 0;
          if (FMarkState == 1) SetMarkState(0);
        }
        return;
      }
      break;
    case WM_SETFOCUS:
      // WM_SETFOCUS is swallowed here and never reaches the base.
      return;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      // A lost capture ends an MDI button press; the capture is released only on WM_CANCELMODE,
      // since with WM_CAPTURECHANGED it is already gone.
      if (FMDIPressed >= 0) {
        FMDIPressed = -1;
        FMDIHot = false;
        if (message.Msg == WM_CANCELMODE && GetCapture() == Handle()) ReleaseCapture();
        Rebuild();
      }
      break;
    case WM_RBUTTONDOWN:
      // The toolbars popup (the customizing popup while customizing).
      if (GetCapture() == Handle()) ReleaseCapture();
      // Capture is released first; outside customizing the popup opens at the cursor and the
      // message stops, while customizing, menus are hidden and the base gets it.
      if (!IsCustomizing()) {
        TPoint cursor;
        GetCursorPos(cursor);
        ShowToolbarsPopup(FBarManager, cursor);
        return;
      }
      HideAll();
      break;
    case CM_FONTCHANGED:
      // FFontChanging stops re-entry while the font is being updated.
      if (!FFontChanging) {
        FFontChanging = true;
        UpdateFont();
        CalcTextMetrics();
        // The bar is rebuilt only when window positions are not locked; ChangeDocking sends this
        // message under that lock.
        if (!WindowPosLocked()) {
          HotTrackControl(nullptr);
          Rebuild();
        }
        FFontChanging = false;
      }
      return;
    case WM_GETDLGCODE:
      // The bar asks for arrows, Tab and all keys so dialog navigation does not take them.
      message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
      return;
    default:
      break;
  }
  TCustomBarControl::Dispatch(message);
}
