// The header family: header bar, caption buttons, hot buttons and header panels.
#include "controls/HdOutPanel.h"

#include <algorithm>

#include "controls/MouseManager.h"
#include "platform/Forms.h"
#include "platform/Resources.h"
#include "platform/SymbolGlyphs.h"
#include "platform/TextDraw.h"
#include "platform/WinApi.h"

namespace {

// Draws through another target with the origin moved to (dx, dy) of it: a button paints into its
// header's picture as if on its own surface.
class TOffsetTarget : public TCanvasTarget {
 public:
  // Every drawing call adds (dx, dy) to its coordinates, clip and brush origin before passing to
  // the base. TextExtent passes unchanged because it does not depend on position.
  TOffsetTarget(TCanvasTarget* base, int dx, int dy) : FBase(base), FDx(dx), FDy(dy) {}

  TSize SurfaceSize() const override {
    const TSize size = FBase->SurfaceSize();
    // Example: a 200 x 30 base with the offset at (150, 0) leaves a 50 x 30 surface.
    return TSize{size.cx - FDx, size.cy - FDy};
  }
  int PixelsPerInch() const override { return FBase->PixelsPerInch(); }
  bool HasPixels() const override { return FBase->HasPixels(); }
  TColor GetPixel(const TDrawState& state, int x, int y) const override {
    return FBase->GetPixel(Moved(state), x + FDx, y + FDy);
  }
  void SetPixel(const TDrawState& state, int x, int y, TColor color) override {
    FBase->SetPixel(Moved(state), x + FDx, y + FDy, color);
  }
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override {
    const std::vector<TPoint> moved = Moved(points);
    FBase->Polyline(Moved(state), moved);
  }
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override {
    const std::vector<TPoint> moved = Moved(points);
    FBase->Polygon(Moved(state), moved);
  }
  void Rectangle(const TDrawState& state, const TRect& rect) override {
    FBase->Rectangle(Moved(state), Moved(rect));
  }
  void Ellipse(const TDrawState& state, const TRect& rect) override {
    FBase->Ellipse(Moved(state), Moved(rect));
  }
  void FillRect(const TDrawState& state, const TRect& rect) override {
    FBase->FillRect(Moved(state), Moved(rect));
  }
  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override {
    FBase->TextOut(Moved(state), x + FDx, y + FDy, text);
  }
  TSize TextExtent(const TFontData& font, std::string_view text) const override {
    return FBase->TextExtent(font, text);
  }

 private:
  TRect Moved(const TRect& rect) const {
    return TRect{rect.Left + FDx, rect.Top + FDy, rect.Right + FDx, rect.Bottom + FDy};
  }
  // The clip is moved too, so a clip set in the button's coordinates covers the same pixels in the
  // base.
  TDrawState Moved(const TDrawState& state) const {
    TDrawState moved = state;
    if (moved.Clip) moved.Clip = Moved(*moved.Clip);
    moved.BrushOrigin = TPoint{state.BrushOrigin.X + FDx, state.BrushOrigin.Y + FDy};
    return moved;
  }
  std::vector<TPoint> Moved(std::span<const TPoint> points) const {
    std::vector<TPoint> moved;
    moved.reserve(points.size());
    for (const TPoint& p : points) moved.push_back(TPoint{p.X + FDx, p.Y + FDy});
    return moved;
  }

  TCanvasTarget* FBase;
  int FDx;
  int FDy;
};

// A canvas for measuring texts when no window is at hand.
TCanvas& MeasuringCanvas() {
  // Created once and kept for the whole process. Callers assign their font before each
  // measurement.
  static TBitmap* bitmap = new TBitmap(1, 1);
  return bitmap->Canvas();
}

void LoadGlyph(TBitmap& bitmap, const char* name) {
  std::string bytes;
  // When the resource can't be read, the bitmap is left as it was, so a new glyph stays empty.
  if (platform::ReadBuiltInResource(name, bytes)) bitmap.LoadFromBytes(bytes, 64, 64);
}

bool IsGradient(TBackgroundPanelMode mode) {
  return mode == bkmGradientHorz || mode == bkmGradientVert;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// THdCustomHeaderButton

THdCustomHeaderButton::THdCustomHeaderButton(TComponent* owner)
    : TGraphicControl(owner),
      FBitmap(std::make_unique<TBitmap>()),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  // The handlers set below send every change of the bitmap or image list through Changed, so the
  // header can realign before the repaint.
  SetControlStyle(ControlStyle() | csSetCaption | csOpaque);
  SetBounds(0, 0, 100, 30);
  SetColor(clBtnFace);
  FBitmap->OnChange = [this](TObject*) { Changed(); };
  FImageChangeLink->OnChange = [this](TObject*) { Changed(); };
}

THdCustomHeaderButton::~THdCustomHeaderButton() = default;

// Unregistering keeps the mouse manager from sending messages to the freed button. Clearing the
// bitmap's handler and the image list stops later changes from calling back into it.
void THdCustomHeaderButton::BeforeDestruction() {
  // A button freed while down, hot or holding the capture lets go of all of it.
  if (MouseCapture()) SetMouseCapture(false);
  TMouseManager::Instance().Unregister(this);
  FBitmap->OnChange = nullptr;
  SetImageList(nullptr);
  OnChange = nullptr;
  TGraphicControl::BeforeDestruction();
}

// OnChange runs first, so a header can resize the button before it repaints.
void THdCustomHeaderButton::Changed() {
  if (OnChange) OnChange(this);
  Invalidate();
}

void THdCustomHeaderButton::SetArrowAlignment(TArrowAlignment value) {
  if (value == FArrowAlignment) return;
  FArrowAlignment = value;
  Invalidate();
}

void THdCustomHeaderButton::SetArrowFontSize(int value) {
  if (value == FArrowFontSize) return;
  FArrowFontSize = value;
  // Zero marks the arrow as unmeasured, so MeasureArrow measures it again in the new size.
  FArrowWidth = FArrowHeight = 0;
  Invalidate();
}

void THdCustomHeaderButton::SetBitmap(TBitmap* value) {
  FBitmap->Assign(value);
}

void THdCustomHeaderButton::SetButtonInCaption(bool value) {
  if (value == FButtonInCaption) return;
  FButtonInCaption = value;
  // Leaving caption mode also clears the split arrow's down state.
  FArrowButtonDown = false;
  Invalidate();
}

void THdCustomHeaderButton::SetImageAlignment(TImageAlignment value) {
  if (value == FImageAlignment) return;
  FImageAlignment = value;
  Invalidate();
}

void THdCustomHeaderButton::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  Invalidate();
}

void THdCustomHeaderButton::SetImageList(TCustomImageList* value) {
  if (!SetImageListField(FImageList, value, FImageChangeLink.get(), this)) return;
  // No change notice is sent while the button is being destroyed.
  if (!(ComponentState() & csDestroying)) Changed();
}

void THdCustomHeaderButton::SetSeparateArrow(bool value) {
  if (value == FSeparateArrow) return;
  FSeparateArrow = value;
  Invalidate();
}

void THdCustomHeaderButton::SetButtonMenu(TPopupMenu* value) {
  if (value == FButtonMenu) return;
  // The free notification makes Notification clear FButtonMenu when the menu is freed.
  if (FButtonMenu) FButtonMenu->RemoveFreeNotification(this);
  FButtonMenu = value;
  if (FButtonMenu) FButtonMenu->FreeNotification(this);
}

void THdCustomHeaderButton::SetFrameColor(TColor value) {
  if (value == FFrameColor) return;
  FFrameColor = value;
  Invalidate();
}

void THdCustomHeaderButton::SetImageInset(bool value) {
  if (value == FImageInset) return;
  FImageInset = value;
  Invalidate();
}

// Clears the pointers to a freed image list or menu so no paint or drop-down uses them.
void THdCustomHeaderButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImageList) {
    FImageList = nullptr;
    Invalidate();
  }
  if (component == FButtonMenu) FButtonMenu = nullptr;
}

void THdCustomHeaderButton::Loaded() {
  TGraphicControl::Loaded();
  // A button loaded in the down state opens its drop-down once loading completes.
  if (FButtonDown && FButtonInCaption) DropDownStep();
}

void THdCustomHeaderButton::MeasureArrow() {
  // FArrowWidth of 0 means not yet measured, so a measured size is reused until SetArrowFontSize
  // resets it.
  if (FArrowWidth != 0) return;
  const TSize extent = SymbolGlyphExtent(FArrowFontSize);
  FArrowWidth = extent.cx;
  FArrowHeight = extent.cy;
}

// The sum follows PaintButton's parts. For example, an image on the left in caption mode with
// image 16, text 60 and arrow 8 gives 4 + 20 + 60 + 16 = 100.
int THdCustomHeaderButton::PreferredWidth() {
  int width = (FImageAlignment == iaLeft && FButtonInCaption) ? 4 : 8;
  int imageWidth = 0;
  if (FImageList)
    imageWidth = FImageList->Width();
  else if (!FBitmap->Empty())
    imageWidth = FBitmap->Width();
  if (imageWidth != 0) width += imageWidth + 4;
  TCanvas& canvas = MeasuringCanvas();
  canvas.Font().Assign(&Font());
  width += canvas.TextWidth(Caption());
  if (FButtonInCaption) {
    MeasureArrow();
    width += FArrowWidth + 8;
  }
  return width;
}

void THdCustomHeaderButton::Paint() {
  PaintButton(Canvas());
}

void THdCustomHeaderButton::PaintButton(TCanvas& canvas) {
  const auto* header = dynamic_cast<const THdCustomOutHeader*>(Parent());
  // On a gradient header the button leaves its background unpainted, so the gradient shows
  // through.
  const bool opaque = !(header && IsGradient(header->BackgroundMode()));
  MeasureArrow();
  canvas.Font().Assign(&Font());
  canvas.Brush().SetData(TBrushData{Color(), bsSolid});
  const TRect client{0, 0, Width(), Height()};
  TRect r = client;

  // Margins of 4 pixels, none at the right when the image is on the left of a drop-down caption.
  TakeSpace(canvas, r, 4, opaque, false, 0);
  if (!(FImageAlignment == iaLeft && FButtonInCaption)) TakeSpace(canvas, r, 4, opaque, true, 0);

  // The image, vertically centred at its side.
  int imageWidth = 0, imageHeight = 0;
  if (FImageList) {
    imageWidth = FImageList->Width();
    imageHeight = FImageList->Height();
  } else if (!FBitmap->Empty()) {
    imageWidth = FBitmap->Width();
    imageHeight = FBitmap->Height();
  }
  if (imageWidth != 0) {
    TRect area = r;
    if (FImageInset) {
      ++area.Top;
      --area.Bottom;
    }
    // The image is centred vertically. An inset image is centred in an area one pixel smaller at
    // top and bottom.
    const int top = area.Top + (area.Height() - imageHeight) / 2;
    const int left = FImageAlignment == iaLeft ? area.Left : area.Right - imageWidth;
    // The image is clipped to r, so a large image can't spill over the margins.
    const TRect image = IntersectRects(TRect{left, top, left + imageWidth, top + imageHeight}, r);
    if (!image.IsEmpty()) {
      DrawImage(canvas, FImageList, FBitmap.get(), Color(), opaque, FImageIndex, image);
      if (opaque) {
        // Fills the parts of the column above and below the image, which DrawImage left untouched.
        canvas.FillColor(TRect{image.Left, r.Top, image.Right, image.Top}, Color());
        canvas.FillColor(TRect{image.Left, image.Bottom, image.Right, r.Bottom}, Color());
      }
    }
    // min and max keep r from turning reversed when the image is wider than the space left.
    if (FImageAlignment == iaLeft)
      r.Left = std::min(r.Left + imageWidth, r.Right);
    else
      r.Right = std::max(r.Right - imageWidth, r.Left);
    TakeSpace(canvas, r, 4, opaque, FImageAlignment == iaRight, 0);
  }

  // The caption's extent, and the drop-down button around it.
  TRect measured{r.Left, r.Top, r.Right, r.Bottom};
  // With DT_CALCRECT, nothing is drawn; measured receives the caption's extent.
  DrawText(canvas, Caption(), measured, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  TRect tr{r.Left, r.Top, std::min(measured.Right, r.Right), r.Bottom};
  if (FSeparateArrow) tr.Right = std::min(tr.Right + 4, r.Right);
  if (FButtonInCaption) {
    // The arrow area is the glyph plus 4, plus 2 for a split button. For example, an 8-pixel glyph
    // in a split button gives 14.
    const int arrowPart = FArrowWidth + 4 + (FSeparateArrow ? 2 : 0);
    tr.Right = std::min(tr.Right + arrowPart, r.Right);
    // The drop-down button runs from x 1 over the image and caption to the end of the arrow.
    FButtonRect = TRect{client.Left + 1, tr.Top, tr.Right, tr.Bottom};
    if (FImageInset) {
      ++FButtonRect.Top;
      --FButtonRect.Bottom;
    }
    FArrowRect = FButtonRect;
    FArrowRect.Left = std::max(FButtonRect.Right - arrowPart, FButtonRect.Left);
    // The unused part right of the button is taken (and filled when opaque). Then r stops at the
    // arrow, so the caption is never drawn over it.
    TakeSpace(canvas, r, r.Right - tr.Right, opaque, true, 0);
    if (opaque) canvas.FillColor(FArrowRect, Color());
    const int x = FArrowRect.Left + (FArrowRect.Width() - FArrowWidth) / 2;
    const int y = FArrowAlignment == aaCenter ? FArrowRect.Top + (FArrowRect.Height() - FArrowHeight) / 2
                                              : FArrowRect.Bottom - 4 - FArrowHeight;
    DrawSymbolGlyph(canvas, TSymbolGlyph::ArrowDown, x, y, FArrowFontSize, Font().Color());
    r.Right = std::max(FArrowRect.Left, r.Left);
  } else {
    // Empty rectangles make every hit test on the drop-down fail outside caption mode.
    FButtonRect = FArrowRect = TRect{};
  }

  // The caption, vertically centred and cut with an ellipsis.
  if (opaque) canvas.FillColor(r, Color());
  // A transparent background lets the gradient show behind the text on a gradient header.
  canvas.SetBkMode(bkTransparent);
  TRect text = r;
  DrawText(canvas, Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);

  // The drop-down button's frame.
  if (FButtonInCaption && (FButtonDown || FHot)) {
    if (!FSeparateArrow) {
      if (FButtonDown)
        DrawDownFrame(canvas, FButtonRect, FFrameColor);
      else
        DrawUpFrame(canvas, FButtonRect, FFrameColor);
    } else {
      // The split line sits 6 pixels plus an 8-size glyph in from the right. It is drawn as two
      // adjacent lines whose colour order gives a raised or sunken look.
      const TSize glyph = SymbolGlyphExtent(8);
      const int x = FButtonRect.Right - glyph.cx - 6;
      const auto divider = [&canvas, this, x](TColor first, TColor second) {
        const TPenData saved = canvas.Pen().Data();
        canvas.Pen().SetData(TPenData{first, 1, psSolid, pmCopy, pcRound});
        canvas.MoveTo(x, FButtonRect.Top);
        canvas.LineTo(x, FButtonRect.Bottom);
        canvas.Pen().SetColor(second);
        canvas.MoveTo(x + 1, FButtonRect.Top + 1);
        canvas.LineTo(x + 1, FButtonRect.Bottom - 1);
        canvas.Pen().SetData(saved);
      };
      // With only the arrow down, the main part is drawn raised and the arrow part pressed.
      if (FArrowButtonDown) {
        DrawUpFrame(canvas, TRect{FButtonRect.Left, FButtonRect.Top, x + 1, FButtonRect.Bottom}, FFrameColor);
        DrawDownFrame(canvas, TRect{x + 1, FButtonRect.Top, FButtonRect.Right, FButtonRect.Bottom},
                      FFrameColor);
      } else if (FButtonDown) {
        DrawDownFrame(canvas, FButtonRect, FFrameColor);
        divider(clWhite, FFrameColor);
      } else {
        DrawUpFrame(canvas, FButtonRect, FFrameColor);
        divider(FFrameColor, clWhite);
      }
    }
  }
}

TPoint THdCustomHeaderButton::CursorPoint() const {
  TPoint point;
  GetCursorPos(point);
  return ScreenToClient(point);
}

void THdCustomHeaderButton::SetHot(bool value) {
  if (value == FHot) return;
  FHot = value;
  Invalidate();
}

// The button is hot only while the cursor is over the drop-down button and the button is up.
void THdCustomHeaderButton::UpdateHot() {
  if (!Parent() || !Visible()) {
    SetHot(false);
    return;
  }
  const TPoint p = CursorPoint();
  SetHot(FButtonInCaption && !FButtonDown && FButtonRect.Contains(p.X, p.Y));
}

void THdCustomHeaderButton::SetBounds(int left, int top, int width, int height) {
  TGraphicControl::SetBounds(left, top, width, height);
  // Moving the button can put the cursor over or off it without a mouse move, so the hot state is
  // worked out again.
  if (Parent()) UpdateHot();
}

void THdCustomHeaderButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The guard detects the button being freed by a handler the inherited call runs, before any
  // field is touched.
  TGuardedPtr<THdCustomHeaderButton> self(this);
  TGraphicControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || !FButtonInCaption) return;
  TRect main = FButtonRect;
  if (FSeparateArrow) main.Right = FArrowRect.Left;
  if (main.Contains(x, y)) {
    SetArrowButtonDown(false);
    // While the menu is showing, a press brings the button up instead of toggling it.
    if (self) SetButtonDown(FMenuShowing ? false : !FButtonDown);
  } else if (FSeparateArrow && FArrowRect.Contains(x, y)) {
    SetArrowButtonDown(!FArrowButtonDown);
  }
}

void THdCustomHeaderButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  const bool over =
      FButtonInCaption && (FButtonRect.Contains(x, y) || (FSeparateArrow && FArrowRect.Contains(x, y)));
  if (over) {
    if (!FButtonDown && !FHot) {
      FHot = true;
      Invalidate();
      // Update paints at once, so the hot frame appears while the mouse moves.
      Update();
    }
  } else if (FHot) {
    SetHot(false);
  }
}

// The button registers with the mouse manager before the drop-down, so a press elsewhere can close
// it. DropDownStep can free the button, hence the guard. The button unregisters once it is up
// again.
void THdCustomHeaderButton::SetButtonDown(bool value) {
  if (value == FButtonDown) return;
  TGuardedPtr<THdCustomHeaderButton> self(this);
  FButtonDown = value;
  if (value) FHot = false;
  Invalidate();
  if (FButtonInCaption) {
    if (value && FTrackMouse) TMouseManager::Instance().Register(this);
    DropDownStep();
    if (!self) return;
  }
  if (!FButtonDown && FTrackMouse) TMouseManager::Instance().Unregister(this);
}

void THdCustomHeaderButton::SetArrowButtonDown(bool value) {
  if (value == FArrowButtonDown) return;
  TGuardedPtr<THdCustomHeaderButton> self(this);
  FArrowButtonDown = value;
  if (FButtonInCaption) {
    // In caption mode, pressing the arrow also marks the button down, so DropDownStep and the
    // mouse manager treat it as open.
    FButtonDown = value;
    if (value && FTrackMouse) TMouseManager::Instance().Register(this);
    DropDownStep();
    if (!self) return;
  }
  if (!FArrowButtonDown && FTrackMouse) TMouseManager::Instance().Unregister(this);
  Invalidate();
}

void THdCustomHeaderButton::SetTrackMouse(bool value) {
  if (value == FTrackMouse) return;
  FTrackMouse = value;
  if (value && (FButtonDown || FArrowButtonDown))
    TMouseManager::Instance().Register(this);
  else if (!value)
    TMouseManager::Instance().Unregister(this);
}

// Without a menu, every toggle only fires OnButtonClick. With a menu, coming up fires it, the
// split button's main part only stays down, and otherwise the menu pops up. After the menu, both
// down states are cleared, the button unregisters and OnButtonClick fires.
void THdCustomHeaderButton::DropDownStep() {
  if (!FButtonMenu) {
    if (OnButtonClick) OnButtonClick(this);
    return;
  }
  if (!FButtonDown && !(FArrowButtonDown && FSeparateArrow)) {
    if (OnButtonClick) OnButtonClick(this);
    return;
  }
  // The main part of a split button only stays down.
  if (FButtonDown && !FArrowButtonDown && FSeparateArrow) return;
  TGuardedPtr<THdCustomHeaderButton> self(this);
  FMenuShowing = true;
  // The menu opens at the button's bottom-left corner, in screen coordinates.
  const TPoint corner = ClientToScreen(TPoint{0, Height()});
  FButtonMenu->Popup(corner.X, corner.Y);
  if (!self) return;
  FMenuShowing = false;
  // The guards before and after ProcessMessages stop the method if the menu or pending messages
  // freed the button.
  if (Application) Application->ProcessMessages();
  if (!self) return;
  FButtonDown = false;
  Invalidate();
  FArrowButtonDown = false;
  if (FTrackMouse) TMouseManager::Instance().Unregister(this);
  if (OnButtonClick) OnButtonClick(this);
}

// For a press, a press on the down button itself is left to MouseDown, and OnTrackMouse may keep
// the drop-down open. Deactivation closes without asking. A showing menu always keeps it open.
void THdCustomHeaderButton::CloseFromMouseManager(bool askTrackMouse) {
  TGuardedPtr<THdCustomHeaderButton> self(this);
  bool isClose = true;
  if (askTrackMouse) {
    const TPoint p = CursorPoint();
    isClose = !(FButtonDown && FButtonRect.Contains(p.X, p.Y));
    if (isClose && OnTrackMouse) OnTrackMouse(this, isClose);
    if (!self) return;
  }
  if (FMenuShowing) isClose = false;
  if (isClose) {
    SetButtonDown(false);
    if (!self) return;
    SetArrowButtonDown(false);
    if (!self) return;
    // The form is repainted at once, so the area under a closed drop-down is redrawn.
    if (TCustomForm* form = GetParentForm(this)) {
      form->Invalidate();
      form->Update();
    }
  }
  if (self) UpdateHot();
}

void THdCustomHeaderButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // Mouse-manager messages only matter while the button or its arrow is down.
    case WM_MOUSEMANAGER_MOUSEDOWN:
      if (FButtonDown || FArrowButtonDown) CloseFromMouseManager(true);
      return;
    case WM_MOUSEMANAGER_DEACTIVATE:
      if (FButtonDown || FArrowButtonDown) CloseFromMouseManager(false);
      return;
    // On leaving, a hot button drops its highlight; an up button that wasn't hot still repaints.
    case CM_MOUSELEAVE:
      TGraphicControl::Dispatch(message);
      if (FHot)
        SetHot(false);
      else if (!FButtonDown)
        Invalidate();
      return;
    // A new caption or font changes PreferredWidth, so the owner is told before the repaint.
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      TGraphicControl::Dispatch(message);
      if (OnChange) OnChange(this);
      Invalidate();
      return;
    default:
      TGraphicControl::Dispatch(message);
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// THdCustomOutHeader

THdCustomOutHeader::THdCustomOutHeader(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(ControlStyle() | csSetCaption | csOpaque);
  // The width is a quarter of the screen, or 160 without one. The height is 30 plus the border on
  // both sides.
  SetBounds(0, 0, Screen ? Screen->Width() / 4 : 160, 2 * FBorderSideSize + 30);
  SetColor(clBtnShadow);

  FCaptionButton = new THdHeaderButton(this);
  FCaptionButton->SetArrowAlignment(aaBottom);
  FCaptionButton->SetArrowFontSize(6);
  FCaptionButton->SetImageAlignment(iaLeft);
  FCaptionButton->SetImageInset(true);
  FCaptionButton->SetFrameColor(clBlack);
  FCaptionButton->SetColor(Color());
  FCaptionButton->SetParent(this);
  FCaptionButton->OnButtonClick = [this](TObject* sender) { ButtonClick(sender); };
  FCaptionButton->OnTrackMouse = [this](TObject* sender, bool& isClose) { DoTrackMouse(sender, isClose); };
  // Any change to the caption button's image, text or font re-lays both buttons.
  FCaptionButton->OnChange = [this](TObject*) { Realign(); };

  FRightButton = new THdHeaderButton(this);
  FRightButton->SetImageAlignment(iaRight);
  FRightButton->SetParentFont(false);
  FRightButton->SetColor(Color());
  FRightButton->SetParent(this);
  FRightButton->OnChange = [this](TObject*) { Realign(); };

  // The right button holds the image at first; SetImageAlignment moves it between the two buttons.
  FImageButton = FRightButton;
  Realign();
}

THdCustomOutHeader::~THdCustomOutHeader() = default;

void THdCustomOutHeader::BeforeDestruction() {
  // Detaching first lets the panel drop its pointer to this header and unhook its hot button.
  if (FHeaderPanel) FHeaderPanel->Detach();
  FHeaderPanel = nullptr;
  if (FCaptionButton) FCaptionButton->OnChange = nullptr;
  if (FRightButton) FRightButton->OnChange = nullptr;
  TCustomControl::BeforeDestruction();
}

TRect THdCustomOutHeader::InnerRect() const {
  TRect r = ClientRect();
  if (FBorderSides.Contains(bdLeft)) r.Left += FBorderSideSize;
  if (FBorderSides.Contains(bdTop)) r.Top += FBorderSideSize;
  if (FBorderSides.Contains(bdRight)) r.Right -= FBorderSideSize;
  if (FBorderSides.Contains(bdBottom)) r.Bottom -= FBorderSideSize;
  return r;
}

// FUpdating keeps Realign from re-entering while the buttons are moved. Example: 200 free pixels,
// caption 180 and right 150 give l = 100 > 50, so right gets 100 and the caption 101.
void THdCustomOutHeader::Realign() {
  if (FUpdating || !FCaptionButton || !FRightButton) return;
  const TRect r = InnerRect();
  const int avail = r.Width();
  const int lw = FCaptionButton->PreferredWidth();
  int rw = FRightButton->PreferredWidth();
  // The caption keeps up to 100 pixels before the right caption gives way; on a narrow header the
  // right caption shrinks to nothing, never below.
  const int l = std::min(lw, 100);
  if (l > avail - rw) rw = avail - l;
  // When the caption alone needs more than the space, rw goes negative and is held at 0.
  rw = std::max(rw, 0);
  const int height = std::max(r.Height(), 0);
  FUpdating = true;
  // The caption button is one pixel wider than its share, so it overlaps the right button by one
  // pixel.
  FCaptionButton->SetBounds(0, r.Top, std::max(avail - rw + 1, 0), height);
  FRightButton->SetBounds(std::max(avail - rw, 0), r.Top, rw, height);
  FUpdating = false;
  Invalidate();
}

void THdCustomOutHeader::SetBackgroundMode(TBackgroundPanelMode value) {
  // Values beyond bkmGradientVert are ignored.
  if (value > bkmGradientVert || value == FBackgroundMode) return;
  FBackgroundMode = value;
  Invalidate();
}

void THdCustomOutHeader::SetBorderColor(TColor value) {
  if (value == FBorderColor) return;
  FBorderColor = value;
  Invalidate();
}

void THdCustomOutHeader::SetBorderSides(TBorderSides value) {
  if (value == FBorderSides) return;
  FBorderSides = value;
  Realign();
}

void THdCustomOutHeader::SetBorderSideSize(int value) {
  if (value == FBorderSideSize) return;
  FBorderSideSize = value;
  Realign();
}

void THdCustomOutHeader::SetGradientBeginColor(TColor value) {
  if (value == FGradientBeginColor) return;
  FGradientBeginColor = value;
  if (IsGradient(FBackgroundMode)) Invalidate();
}

void THdCustomOutHeader::SetGradientEndColor(TColor value) {
  if (value == FGradientEndColor) return;
  FGradientEndColor = value;
  if (IsGradient(FBackgroundMode)) Invalidate();
}

void THdCustomOutHeader::SetImageAlignment(TImageAlignment value) {
  if (value == FImageAlignment) return;
  FImageAlignment = value;
  // The image (bitmap, list and index) moves from the button that held it to the one on the chosen
  // side, and the old one is cleared.
  THdHeaderButton* from = FImageButton;
  THdHeaderButton* to = value == iaLeft ? FCaptionButton : FRightButton;
  FImageButton = to;
  if (from == to) return;
  to->SetBitmap(&from->Bitmap());
  to->SetImageList(from->ImageList());
  to->SetImageIndex(from->ImageIndex());
  from->SetBitmap(nullptr);
  from->SetImageList(nullptr);
  from->SetImageIndex(0);
  Realign();
}

void THdCustomOutHeader::SetParentRightFont(bool value) {
  FParentRightFont = value;
  if (value) FRightButton->Font().Assign(&Font());
}

void THdCustomOutHeader::SetRightCaptionFont(const TFont& value) {
  FRightButton->Font().Assign(&value);
  // ParentRightFont turns back on when the assigned font equals the header's.
  FParentRightFont = FRightButton->Font().Data() == Font().Data();
}

void THdCustomOutHeader::FontChanged() {
  TCustomControl::FontChanged();
  // The caption button follows through its ParentFont; the right caption when ParentRightFont.
  if (FRightButton && FParentRightFont) FRightButton->Font().Assign(&Font());
}

void THdCustomOutHeader::ColorChanged() {
  TCustomControl::ColorChanged();
  if (FCaptionButton) FCaptionButton->SetColor(Color());
  if (FRightButton) FRightButton->SetColor(Color());
  Invalidate();
}

void THdCustomOutHeader::Resize() {
  TCustomControl::Resize();
  Realign();
}

void THdCustomOutHeader::Loaded() {
  TCustomControl::Loaded();
  // A panel set while loading is held until now and then attached, so AttachTo sees the loaded
  // visibility and parent.
  if (FPendingHeaderPanel) {
    THdCustomHeaderPanel* panel = FPendingHeaderPanel;
    FPendingHeaderPanel = nullptr;
    SetHeaderPanel(panel);
  }
  Realign();
}

void THdCustomOutHeader::SetHeaderPanel(THdCustomHeaderPanel* value) {
  if (ComponentState() & csLoading) {
    FPendingHeaderPanel = value;
    return;
  }
  // The old panel is detached and its free notice removed before the new one is attached.
  if (value == FHeaderPanel) return;
  if (FHeaderPanel) {
    FHeaderPanel->Detach();
    FHeaderPanel->RemoveFreeNotification(this);
  }
  FHeaderPanel = value;
  if (FHeaderPanel) {
    FHeaderPanel->FreeNotification(this);
    FHeaderPanel->AttachTo(this);
  }
}

void THdCustomOutHeader::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // When the panel is freed, the caption leaves drop-down mode, unless the header itself is going.
  if (component == FHeaderPanel) {
    FHeaderPanel = nullptr;
    if (FCaptionButton && !(ComponentState() & csDestroying)) {
      FCaptionButton->SetButtonInCaption(false);
      FCaptionButton->SetButtonDown(false);
    }
  }
  if (component == FPendingHeaderPanel) FPendingHeaderPanel = nullptr;
  if (component == FCaptionButton) FCaptionButton = nullptr;
  if (component == FRightButton) FRightButton = nullptr;
}

void THdCustomOutHeader::ButtonClick(TObject* /*sender*/) {
  TGuardedPtr<THdCustomOutHeader> self(this);
  // The panel drops down or folds away to follow the caption button's down state.
  if (FHeaderPanel) FHeaderPanel->DropDown(ButtonDown());
  if (self && OnButtonClick) OnButtonClick(this);
}

void THdCustomOutHeader::DoTrackMouse(TObject* /*sender*/, bool& isClose) {
  if (FHeaderPanel) {
    TPoint point;
    GetCursorPos(point);
    point = FHeaderPanel->ScreenToClient(point);
    // A press inside the dropped panel keeps it open; a press elsewhere closes it. The header's
    // own OnTrackMouse can still change the answer.
    isClose = !FHeaderPanel->ClientRect().Contains(point.X, point.Y);
  }
  if (OnTrackMouse) OnTrackMouse(this, isClose);
}

void THdCustomOutHeader::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Focusing on a press lets Escape reach KeyDown.
  if (Visible() && CanFocus()) SetFocus();
  TCustomControl::MouseDown(button, shift, x, y);
}

void THdCustomOutHeader::KeyDown(std::uint16_t& key, TShiftState shift) {
  // Escape closes a dropped panel before the key goes on.
  if (key == VK_ESCAPE && FHeaderPanel) SetButtonDown(false);
  TCustomControl::KeyDown(key, shift);
}

void THdCustomOutHeader::Dispatch(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    // The background is painted with everything else.
    message.Result = 1;
    return;
  }
  if (message.Msg == CM_TEXTCHANGED) {
    TCustomControl::Dispatch(message);
    if (FCaptionButton) FCaptionButton->SetCaption(Caption());
    Invalidate();
    return;
  }
  TCustomControl::Dispatch(message);
}

void THdCustomOutHeader::PaintAll(TCanvas& canvas) {
  const TRect client = ClientRect();
  if (IsGradient(FBackgroundMode))
    FillGradientBands(canvas, client.Width(), client.Height(), FBackgroundMode == bkmGradientVert,
                      FGradientBeginColor, FGradientEndColor);
  else
    canvas.FillColor(client, Color());
  // The caption button is painted after the right one, so it wins the one pixel where they
  // overlap.
  for (THdHeaderButton* button : {FRightButton, FCaptionButton}) {
    if (!button || !button->Visible() || button->Width() <= 0 || button->Height() <= 0) continue;
    TOffsetTarget target(canvas.Target(), button->Left(), button->Top());
    TCanvas buttonCanvas(&target);
    TRect clip{0, 0, button->Width(), button->Height()};
    if (canvas.ClipRegion()) {
      const TRect outer = *canvas.ClipRegion();
      // The outer clip is moved into the button's coordinates; a button wholly outside it is
      // skipped.
      clip = IntersectRects(clip, TRect{outer.Left - button->Left(), outer.Top - button->Top(),
                                        outer.Right - button->Left(), outer.Bottom - button->Top()});
      if (clip.IsEmpty()) continue;
    }
    buttonCanvas.SetClipRegion(clip);
    button->PaintButton(buttonCanvas);
  }
  // The border: the frame between the client rectangle and the inset one.
  const TRect inner = InnerRect();
  // The four border strips are painted last, over the background and the buttons. Each strip is
  // empty on a side without a border.
  canvas.FillColor(TRect{client.Left, client.Top, client.Right, inner.Top}, FBorderColor);
  canvas.FillColor(TRect{client.Left, inner.Bottom, client.Right, client.Bottom}, FBorderColor);
  canvas.FillColor(TRect{client.Left, inner.Top, inner.Left, inner.Bottom}, FBorderColor);
  canvas.FillColor(TRect{inner.Right, inner.Top, client.Right, inner.Bottom}, FBorderColor);
}

void THdCustomOutHeader::PaintHandler(TMessage& /*message*/) {
  TPaintStruct paint;
  HDC dc = BeginPaint(Handle(), paint);
  if (!dc) return;
  // Painted into a picture first, so that the buttons over the background never flicker.
  const TRect client = ClientRect();
  // The buffer has the client's size, so PaintAll draws from (0, 0) just as on the window.
  TBitmap buffer(client.Width(), client.Height());
  PaintAll(buffer.Canvas());
  dc->CopyRect(client, buffer.Canvas(), client);
  EndPaint(Handle(), paint);
}

// ---------------------------------------------------------------------------------------------
// THdCustomHotButton

THdCustomHotButton::THdCustomHotButton(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() | csOpaque);
  SetBounds(0, 0, 17, 17);
  SetColor(clBtnFace);
  LoadGlyph(FCloseGlyph, "CLOSEBUTTON");
  LoadGlyph(FPinUpGlyph, "HOTBUTTONPINUP");
  LoadGlyph(FPinDownGlyph, "HOTBUTTONPINDOWN");
  FButtonUpGlyph.OnChange = [this](TObject*) { Invalidate(); };
  FButtonDownGlyph.OnChange = [this](TObject*) { Invalidate(); };
}

THdCustomHotButton::~THdCustomHotButton() = default;

void THdCustomHotButton::BeforeDestruction() {
  if (MouseCapture()) SetMouseCapture(false);
  // Clears the press and hot states before destruction.
  FMouseDown = FPressed = FHot = false;
  FButtonUpGlyph.OnChange = nullptr;
  FButtonDownGlyph.OnChange = nullptr;
  TGraphicControl::BeforeDestruction();
}

void THdCustomHotButton::SetButtonType(TButtonType value) {
  FButtonType = value;
  Invalidate();
}

void THdCustomHotButton::SetButtonUpGlyph(TBitmap* value) {
  FButtonUpGlyph.Assign(value);
}

void THdCustomHotButton::SetButtonDownGlyph(TBitmap* value) {
  FButtonDownGlyph.Assign(value);
}

void THdCustomHotButton::SetPressed(bool value) {
  if (value == FPressed) return;
  FPressed = value;
  Invalidate();
}

void THdCustomHotButton::SetHotState(bool value) {
  if (value == FHot) return;
  FHot = value;
  Invalidate();
}

void THdCustomHotButton::ButtonClick() {
  TGuardedPtr<THdCustomHotButton> self(this);
  if (OnButtonClick) OnButtonClick(this);
  // FOnClose is the attached panel's close or pin handler. It only runs if OnButtonClick left the
  // button alive.
  if (self && FOnClose) FOnClose(this);
}

void THdCustomHotButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuardedPtr<THdCustomHotButton> self(this);
  TGraphicControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft) return;
  // A press shows pressed only over a hot button; FMouseDown remembers the press for dragging.
  if (FHot) SetPressed(true);
  FMouseDown = true;
}

void THdCustomHotButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (ClientRect().Contains(x, y)) {
    // Dragging back in with the button held shows it pressed again; a leave clears the pressed
    // look in Dispatch.
    if (FMouseDown) SetPressed(true);
    SetHotState(true);
  } else if (FHot && !FMouseDown) {
    SetHotState(false);
  }
}

void THdCustomHotButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGuardedPtr<THdCustomHotButton> self(this);
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!self || button != mbLeft) return;
  FMouseDown = false;
  // A click fires only when the button is released over it.
  SetHotState(ClientRect().Contains(x, y));
  if (FHot) {
    ButtonClick();
    if (!self) return;
  }
  FPressed = false;
  Invalidate();
}

void THdCustomHotButton::Dispatch(TMessage& message) {
  if (message.Msg == CM_MOUSELEAVE) {
    TGraphicControl::Dispatch(message);
    if (FMouseDown)
      SetPressed(false);
    else
      SetHotState(false);
    return;
  }
  TGraphicControl::Dispatch(message);
}

void THdCustomHotButton::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  // The glyphs are centred in a 16 x 15 rectangle in the middle of the client, less one pixel.
  const int left = (client.Width() - kHotButtonWidth) / 2;
  const int top = (client.Height() - kHotButtonHeight) / 2;
  const TRect glyphRect{left + 1, top + 1, left + kHotButtonWidth - 1, top + kHotButtonHeight - 1};
  TBitmap* glyph = &FCloseGlyph;
  // The pressed look and the down glyphs appear only while the pointer is over the button.
  const bool down = FPressed && FHot;
  if (FButtonType == btPin)
    glyph = down ? &FPinDownGlyph : &FPinUpGlyph;
  else if (FButtonType == btCustom)
    glyph = down && !FButtonDownGlyph.Empty() ? &FButtonDownGlyph : &FButtonUpGlyph;
  canvas.FillColor(client, Color());
  DrawImage(canvas, nullptr, glyph, Color(), true, 0, glyphRect);
  if (FHot) {
    if (FPressed)
      DrawDownFrame(canvas, client, clBtnShadow);
    else
      DrawUpFrame(canvas, client, clBtnShadow);
  }
}

// ---------------------------------------------------------------------------------------------
// THdCustomHeaderPanel

THdCustomHeaderPanel::THdCustomHeaderPanel(TComponent* owner) : TCustomPanel(owner) {
  // The caption shows in the title row only.
  SetShowCaption(false);
  SetHeight(100);
  SetBevelOuter(bvLowered);

  FHotButton = new THdHotButton(this);
  // These first positions are replaced by PlaceTitleControls at the end of the constructor.
  FHotButton->SetBounds(Width() - kHotButtonWidth - 2, BorderWidth() + 3, kHotButtonWidth, kHotButtonHeight);
  FHotButton->SetParent(this);

  FCaptionButton = new THdHeaderButton(this);
  FCaptionButton->SetBounds(1, BorderWidth() + 1, FHotButton->Left() - 1, Height() - 2);
  FCaptionButton->SetArrowAlignment(aaCenter);
  FCaptionButton->SetArrowFontSize(8);
  FCaptionButton->SetFrameColor(clBtnShadow);
  FCaptionButton->SetColor(Color());
  FCaptionButton->SetParent(this);
  // The title's height follows the caption button's font.
  FCaptionButton->OnChange = [this](TObject*) { TitleFontChanged(); };
  CalcTitleHeight();
  PlaceTitleControls();
}

THdCustomHeaderPanel::~THdCustomHeaderPanel() = default;

void THdCustomHeaderPanel::BeforeDestruction() {
  Detach();
  if (FCaptionButton) FCaptionButton->OnChange = nullptr;
  TCustomPanel::BeforeDestruction();
}

void THdCustomHeaderPanel::SetButtonType(TButtonType value) {
  FHotButton->SetButtonType(value);
  UpdateTitleCaption();
}

void THdCustomHeaderPanel::SetPinnedCaption(const std::string& value) {
  if (value == FPinnedCaption) return;
  FPinnedCaption = value;
  UpdateTitleCaption();
}

void THdCustomHeaderPanel::SetText(const std::string& value) {
  TCustomPanel::SetText(value);
  UpdateTitleCaption();
  Invalidate();
}

void THdCustomHeaderPanel::UpdateTitleCaption() {
  if (!FCaptionButton || !FHotButton) return;
  // The pinned caption shows only while the hot button is a pin, that is while folded, and only
  // when it is set.
  const bool pinned = FHotButton->ButtonType() == btPin && !FPinnedCaption.empty();
  FCaptionButton->SetCaption(pinned ? FPinnedCaption : Caption());
}

void THdCustomHeaderPanel::SetTitleHeightOverride(int value) {
  if (value == FTitleHeightOverride) return;
  FTitleHeightOverride = value;
  TitleFontChanged();
}

void THdCustomHeaderPanel::SetShowHeader(bool value) {
  if (value == FShowHeader) return;
  FShowHeader = value;
  Invalidate();
}

void THdCustomHeaderPanel::TitleFontChanged() {
  CalcTitleHeight();
  Invalidate();
  Realign();
  PlaceTitleControls();
}

// Example: a text height of 13 gives 16, but a 15-pixel hot button needs 15 + 5, so the title
// becomes 20. An override above 0 skips both.
void THdCustomHeaderPanel::CalcTitleHeight() {
  if (FTitleHeightOverride > 0) {
    FTitleHeight = FTitleHeightOverride;
    return;
  }
  TCanvas& canvas = MeasuringCanvas();
  canvas.Font().Assign(&FCaptionButton->Font());
  FTitleHeight = canvas.TextHeight("Ag") + 3;
  if (FHotButton->Height() > FTitleHeight - 5) FTitleHeight = FHotButton->Height() + 5;
}

// This is in window coordinates, cut to the client height and moved in for the border and bevels.
TRect THdCustomHeaderPanel::TitleRect() const {
  TRect r{0, 0, Width(), std::min(FTitleHeight, ClientHeight())};
  if (BorderWidth() != 0) {
    if (BevelOuter() == bvNone) {
      r.Left += 1;
    } else {
      r.Left += 2;
      r.Right -= 1;
    }
  }
  if (BevelOuter() != bvNone && !(BevelInner() == bvLowered && BevelOuter() == bvSpace)) {
    ++r.Top;
    ++r.Bottom;
  }
  return r;
}

void THdCustomHeaderPanel::AdjustClientRect(TRect& rect) {
  TCustomPanel::AdjustClientRect(rect);
  // The client area starts below the title, less the pixel or two the title shares with the
  // bevels.
  rect.Top += TitleRect().Height();
  const bool outer = BevelOuter() != bvNone;
  const bool inner = BevelInner() != bvNone;
  if (outer && !inner && BorderWidth() == 0)
    rect.Top -= 1;
  else if (inner && !outer)
    rect.Top -= 1;
  else if (inner && outer)
    rect.Top -= BorderWidth() == 0 ? 2 : 1;
}

void THdCustomHeaderPanel::PlaceTitleControls() {
  if (!FHotButton || !FCaptionButton) return;
  // Worked out in the window's coordinates; the client area starts inside the border.
  const TRect title = TitleRect();
  const int border = BorderWidth();
  const int hotLeft = title.Right - FHotButton->Width() - 1 - border;
  const int hotTop = title.Top + (title.Height() - FHotButton->Height()) / 2 + border + 1;
  // SetBounds takes client coordinates, so the border is subtracted. For example, border 3, title
  // right 200 and hot width 16 give hotLeft 180, placed at 177.
  FHotButton->SetBounds(hotLeft - border, hotTop - border, FHotButton->Width(), FHotButton->Height());
  const int captionLeft = title.Left + border + 1 - (border != 0 ? 1 : 0);
  // The caption button fills the title up to 4 pixels before the hot button; widths and heights
  // are held at 0 or more.
  FCaptionButton->SetBounds(captionLeft - border, title.Top + 2,
                            std::max(hotLeft - border - 4 - captionLeft, 0), std::max(FTitleHeight - 3, 0));
}

void THdCustomHeaderPanel::SetBounds(int left, int top, int width, int height) {
  TCustomPanel::SetBounds(left, top, width, height);
  PlaceTitleControls();
}

void THdCustomHeaderPanel::Resize() {
  TCustomPanel::Resize();
  PlaceTitleControls();
}

void THdCustomHeaderPanel::Paint() {
  TCustomPanel::Paint();
  TCanvas& canvas = Canvas();
  // The title in client coordinates: the window's less the border outside the client area.
  const int border = BorderWidth();
  const TRect window = TitleRect();
  const TRect title{window.Left - border, window.Top - border, window.Right - border, window.Bottom - border};
  // The strips above and below the hot button take the panel's colour.
  const TRect hot = FHotButton->BoundsRect();
  // Fills the strips above and below the hot button.
  canvas.FillColor(TRect{hot.Left, title.Top + border, hot.Right, hot.Top}, Color());
  canvas.FillColor(TRect{hot.Left, hot.Bottom, hot.Right, title.Bottom - border}, Color());
  if (FShowHeader) {
    TRect edge{title.Left + border, title.Top + border, title.Right - border, title.Bottom - border};
    if (!edge.IsEmpty()) {
      TRect etched = edge;
      // The title is etched at left and top and raised at right and bottom.
      DrawEdge(canvas, etched, EDGE_ETCHED, BF_LEFT | BF_TOP);
      TRect raised = edge;
      DrawEdge(canvas, raised, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
    }
  }
}

void THdCustomHeaderPanel::Notification(TComponent* component, TOperation operation) {
  TCustomPanel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FHeader) {
    FHeader = nullptr;
    // A freed header ends the folded state, so DropDown and Unfold do nothing.
    FFolded = false;
  }
  if (component == FSaved.Parent) FSaved.Parent = nullptr;
  if (component == FHotButton) FHotButton = nullptr;
  if (component == FCaptionButton) FCaptionButton = nullptr;
}

// An invisible panel folds into the header at once, and the header's caption becomes its drop-down
// button.
void THdCustomHeaderPanel::AttachTo(THdCustomOutHeader* header) {
  Detach();
  FHeader = header;
  if (!header) return;
  header->FreeNotification(this);
  if (FHotButton) FHotButton->FOnClose = [this](TObject* sender) { HotButtonClose(sender); };
  const bool hidden = !Visible();
  if (hidden) Fold();
  header->SetButtonInCaption(hidden);
  header->SetButtonDown(false);
}

void THdCustomHeaderPanel::Detach() {
  if (FHotButton) FHotButton->FOnClose = nullptr;
  if (!FHeader) return;
  THdCustomOutHeader* header = FHeader;
  FHeader = nullptr;
  header->RemoveFreeNotification(this);
  // The header's pointer is cleared only if it still names this panel.
  if (header->FHeaderPanel == this) header->FHeaderPanel = nullptr;
  // Without its panel the header has nothing to drop down.
  if (!(header->ComponentState() & csDestroying)) {
    header->SetButtonDown(false);
    header->SetButtonInCaption(false);
  }
}

// The panel saves its docked layout before changing anything. It then takes a bordered, raised
// look with a pin button and moves onto the form, so it can drop down over other controls.
void THdCustomHeaderPanel::Fold() {
  if (FFolded || !FHeader) return;
  FSaved.Align = Align();
  FSaved.Bounds = BoundsRect();
  FSaved.Parent = Parent();
  if (FSaved.Parent) FSaved.Parent->FreeNotification(this);
  FSaved.BevelInner = BevelInner();
  FSaved.BevelOuter = BevelOuter();
  FSaved.BorderWidth = BorderWidth();
  FSaved.ButtonType = FHotButton ? FHotButton->ButtonType() : btStandard;
  FFolded = true;
  FChangingVisibility = true;
  // FChangingVisibility sends this change straight to the panel, past the SetVisible override.
  TCustomPanel::SetVisible(false);
  FChangingVisibility = false;
  SetAlign(alNone);
  SetBorderWidth(3);
  SetBevelOuter(bvRaised);
  SetBevelInner(bvLowered);
  // BorderWidth is 3 here, so the panel grows by 8 pixels in width and by the header's border size
  // in height.
  SetBounds(Left(), Top(), Width() + 2 * BorderWidth() + 2, Height() + FHeader->BorderSideSize());
  if (FHotButton) FHotButton->SetButtonType(btPin);
  UpdateTitleCaption();
  if (TCustomForm* form = GetParentForm(FHeader)) SetParent(form);
}

// The panel is hidden, then the saved look is restored. The parent is set before the bounds, which
// are relative to it, and Align comes last.
void THdCustomHeaderPanel::Unfold() {
  if (!FFolded) return;
  FFolded = false;
  FChangingVisibility = true;
  TCustomPanel::SetVisible(false);
  FChangingVisibility = false;
  SetBorderWidth(FSaved.BorderWidth);
  SetBevelOuter(FSaved.BevelOuter);
  SetBevelInner(FSaved.BevelInner);
  if (FSaved.Parent) SetParent(FSaved.Parent);
  SetBoundsRect(FSaved.Bounds);
  SetAlign(FSaved.Align);
  if (FHotButton) FHotButton->SetButtonType(FSaved.ButtonType);
  UpdateTitleCaption();
  FChangingVisibility = true;
  TCustomPanel::SetVisible(true);
  FChangingVisibility = false;
  if (Parent() && Parent()->Visible() && CanFocus()) SetFocus();
}

// Only a folded panel drops. Closing just hides it.
void THdCustomHeaderPanel::DropDown(bool down) {
  if (!FHeader || !FFolded) return;
  if (!down) {
    FChangingVisibility = true;
    TCustomPanel::SetVisible(false);
    FChangingVisibility = false;
    return;
  }
  TPoint position;
  if (FHeader->OnDropHeaderPanel) {
    FHeader->OnDropHeaderPanel(FHeader, position);
  } else {
    position.X = FHeader->Left() - BorderWidth() - 1;
    position.Y = FHeader->Top() + FHeader->Height();
    // With a bottom border, the panel moves up over the header's bottom edge.
    if (FHeader->BorderSides().Contains(bdBottom)) position.Y -= FHeader->BorderSideSize();
  }
  // From the header's parent's client coordinates to the panel's parent's.
  if (FHeader->Parent() && Parent())
    position = Parent()->ScreenToClient(FHeader->Parent()->ClientToScreen(position));
  SetBounds(position.X, position.Y, Width(), Height());
  FChangingVisibility = true;
  TCustomPanel::SetVisible(true);
  FChangingVisibility = false;
  // The dropped panel is brought above its siblings on the form.
  BringToFront();
}

// In caption mode the hot button is the pin: the panel closes its drop-down and docks back.
// Otherwise it is a close button, and hiding folds the panel through SetVisible.
void THdCustomHeaderPanel::HotButtonClose(TObject* /*sender*/) {
  if (!FHeader) return;
  TGuardedPtr<THdCustomHeaderPanel> self(this);
  THdCustomOutHeader* header = FHeader;
  if (header->ButtonInCaption()) {
    // Pinned back: the dropped panel goes and the panel docks in its old place.
    header->SetButtonDown(false);
    if (!self) return;
    Unfold();
    header->SetButtonInCaption(false);
    header->SetButtonDown(false);
  } else {
    SetVisible(false);
  }
}

// Changes made here (FChangingVisibility) or with no header go straight to the panel. Hiding an
// attached panel folds it into the header, and showing it docks it back.
void THdCustomHeaderPanel::SetVisible(bool value) {
  if (FChangingVisibility || !FHeader) {
    TCustomPanel::SetVisible(value);
    return;
  }
  // A change made by the program's code: hidden folds into the header, shown docks back.
  THdCustomOutHeader* header = FHeader;
  if (!value) {
    if (FFolded) {
      header->SetButtonDown(false);
      FChangingVisibility = true;
      TCustomPanel::SetVisible(false);
      FChangingVisibility = false;
    } else {
      Fold();
    }
    header->SetButtonInCaption(true);
  } else {
    if (FFolded) {
      header->SetButtonDown(false);
      Unfold();
    } else {
      TCustomPanel::SetVisible(true);
    }
    header->SetButtonInCaption(false);
  }
}
