// Panels: windowed containers with bevels, a border and a caption.
#include "platform/ExtCtrls.h"

#include "platform/TextDraw.h"
#include "platform/WinApi.h"

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::BordersChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  BordersChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  BordersChanged();
}

void TCustomPanel::SetBevelWidth(int value) {
  if (value < 1) value = 1;
  if (value == FBevelWidth) return;
  FBevelWidth = value;
  BordersChanged();
}

void TCustomPanel::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  Invalidate();
}

void TCustomPanel::Dispatch(TMessage& message) {
  if (message.Msg == CM_BORDERCHANGED) {
    BordersChanged();
    return;
  }
  if (message.Msg == WM_NCPAINT && BorderWidth() > 0 && HandleAllocated()) {
    // The outer bevel and the border lie in the non-client area.
    if (HDC dc = GetWindowDC(Handle())) {
      PaintFrame(*dc, TPoint{0, 0});
      ReleaseDC(Handle(), dc);
    }
    return;
  }
  TCustomControl::Dispatch(message);
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  int inset = 0;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  rect = TRect{rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
}

namespace {

// The colours of a bevel's top-left and bottom-right lines; a space is drawn in the panel's colour.
void BevelColors(TBevelCut bevel, TColor color, TColor& top, TColor& bottom) {
  switch (bevel) {
    case bvLowered:
      top = clBtnShadow;
      bottom = clBtnHighlight;
      break;
    case bvRaised:
      top = clBtnHighlight;
      bottom = clBtnShadow;
      break;
    default:
      top = bottom = color;
      break;
  }
}

}  // namespace

TRect TCustomPanel::PaintFrame(TCanvas& canvas, TPoint origin) {
  TRect rect{origin.X, origin.Y, origin.X + Width(), origin.Y + Height()};
  TColor top, bottom;
  if (FBevelOuter != bvNone) {
    BevelColors(FBevelOuter, Color(), top, bottom);
    Frame3D(canvas, rect, top, bottom, FBevelWidth);
  }
  Frame3D(canvas, rect, Color(), Color(), BorderWidth());
  if (FBevelInner != bvNone) {
    BevelColors(FBevelInner, Color(), top, bottom);
    Frame3D(canvas, rect, top, bottom, FBevelWidth);
  }
  return rect;
}

void TCustomPanel::Paint() {
  TCanvas& canvas = Canvas();
  // The client area starts inside the border: the window's corner lies BorderWidth pixels before it.
  TRect rect = PaintFrame(canvas, TPoint{-BorderWidth(), -BorderWidth()});
  canvas.Brush().SetData(TBrushData{Color(), bsSolid});
  canvas.FillRect(rect);
  if (FShowCaption && !Caption().empty()) {
    canvas.SetBkMode(bkTransparent);
    canvas.Font().Assign(&Font());
    DrawText(canvas, Caption(), rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
}
