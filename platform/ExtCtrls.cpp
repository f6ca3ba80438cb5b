// More controls: panel, bevel, image, radio group, splitter, and the timer.
#include "platform/ExtCtrls.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <algorithm>

#include "platform/GuiApplication.h"
#include "platform/Paths.h"
#include "platform/TextDraw.h"
#include "platform/WinApi.h"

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
    // Any other cut, such as none, gets the given colour for both lines, so it draws a band that
    // matches the panel.
    default:
      top = bottom = color;
      break;
  }
}

}  // namespace

// Only the four message-box icons are mapped to the style's standard pixmaps; any other id returns
// false and leaves the bitmap untouched. The icon is blended over the background colour, because
// the bitmap keeps no alpha.
bool LoadSystemIcon(TBitmap& bitmap, int icon, TColor background) {
  QStyle::StandardPixmap kind;
  switch (icon) {
    case IDI_HAND:
      kind = QStyle::SP_MessageBoxCritical;
      break;
    case IDI_QUESTION:
      kind = QStyle::SP_MessageBoxQuestion;
      break;
    case IDI_EXCLAMATION:
      kind = QStyle::SP_MessageBoxWarning;
      break;
    case IDI_ASTERISK:
      kind = QStyle::SP_MessageBoxInformation;
      break;
    default:
      return false;
  }
  EnsureGuiApplication();
  // scaled() gives exactly 32 by 32 pixels whatever size the style returns, so the loops below
  // stay in range. ARGB32 lets qAlpha read each pixel's own alpha.
  const QImage image =
      QApplication::style()->standardIcon(kind).pixmap(32, 32).toImage().scaled(32, 32).convertToFormat(
          QImage::Format_ARGB32);
  const TColor back = ColorToRGB(background);
  // ColorToRGB turns a system colour into plain RGB. Red sits in the low byte, then green, then
  // blue.
  const int br = back & 0xFF, bg = (back >> 8) & 0xFF, bb = (back >> 16) & 0xFF;
  bitmap.SetSize(32, 32);
  TCanvas& canvas = bitmap.Canvas();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb p = image.pixel(x, y);
      const int a = qAlpha(p);
      // This is an alpha blend rounded to the nearest value. For example, a=128, over=255 and
      // under=0 give (32640+127)/255 = 128, half of full red.
      auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
      canvas.SetPixels(x, y, RGBColor(mix(qRed(p), br), mix(qGreen(p), bg), mix(qBlue(p), bb)));
    }
  }
  // The change is reported once, after all 1024 pixels are written.
  bitmap.Changed();
  return true;
}

// ---------------------------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // The panel takes child controls, shows its caption and paints its whole area.
  SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption | csOpaque);
  TControl::SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // With a single border the window gets a sunken client edge. That is why the style is set here
  // and why changing it recreates the window.
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Realign is needed because AdjustClientRect depends on the bevels, so aligned children must be
// placed again. Invalidate repaints the frame.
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
  // Widths below 1 are raised to 1. For example, 0 and -3 both store 1.
  if (value < 1) value = 1;
  if (value == FBevelWidth) return;
  FBevelWidth = value;
  BordersChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The border style only takes effect through CreateParams, so the window has to be made again.
  RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomPanel::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  Invalidate();
}

void TCustomPanel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_BORDERCHANGED:
      BordersChanged();
      return;
    case CM_TEXTCHANGED:
      Invalidate();
      return;
    case WM_NCPAINT:
      // The frame is painted here only when there is a border. Without one, the default non-client
      // handling runs instead.
      if (BorderWidth() > 0 && HandleAllocated()) {
        // The sunken edge, then the outer bevel and the border, lie in the non-client area.
        if (FBorderStyle == bsSingle) TCustomControl::Dispatch(message);
        if (HDC dc = GetWindowDC(Handle())) {
          // The origin puts the frame just inside the sunken edge, in window coordinates.
          PaintFrame(*dc, TPoint{EdgeWidth(), EdgeWidth()});
          ReleaseDC(Handle(), dc);
        }
        // Returning skips the default handling, which would paint over the frame just drawn.
        return;
      }
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

// The client area shrinks by BevelWidth on each side for every bevel that is not none. With both
// bevels at width 2, a rect of 0,0,100,40 becomes 4,4,96,36. The max keeps the result from turning
// inside out: at width 30 the 100-wide rect gives Left 60 and Right 60.
void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  int inset = 0;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  rect = TRect{rect.Left + inset, rect.Top + inset, std::max(rect.Left + inset, rect.Right - inset),
               std::max(rect.Top + inset, rect.Bottom - inset)};
}

// The frame covers the window less the sunken edge on each side. It is drawn outside-in: outer
// bevel, then the border in the panel's colour, then the inner bevel. Frame3D takes rect by
// reference, and what it leaves after all layers is returned for Paint to fill.
TRect TCustomPanel::PaintFrame(TCanvas& canvas, TPoint origin) {
  const int edge = EdgeWidth();
  TRect rect{origin.X, origin.Y, origin.X + Width() - 2 * edge, origin.Y + Height() - 2 * edge};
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
  // The client area starts inside the border: the frame's corner lies BorderWidth pixels before it.
  TRect rect = PaintFrame(canvas, TPoint{-BorderWidth(), -BorderWidth()});
  // This fills what the frames left, so the area behind the caption has the panel's colour.
  canvas.FillColor(rect, Color());
  if (!FShowCaption || Caption().empty()) return;
  // A transparent background keeps the fill visible behind the text.
  canvas.SetBkMode(bkTransparent);
  canvas.Font().Assign(&Font());
  // The caption is a single line, centred vertically, and left-aligned unless the alignment sets
  // centre or right.
  unsigned format = DT_SINGLELINE | DT_VCENTER;
  if (FAlignment == taCenter) format |= DT_CENTER;
  if (FAlignment == taRightJustify) format |= DT_RIGHT;
  DrawText(canvas, Caption(), rect, format);
}

// The panel is sized to fit the right and bottom edges of its visible children. To that it adds
// the right and bottom bevel inset and the non-client part. For example, children reaching x=100,
// an inset of 4 and client width 181 of width 185 give 100+4+4 = 108. With no visible child it
// returns false, so the size stays.
bool TCustomPanel::CanAutoSize(int& newWidth, int& newHeight) {
  int right = 0, bottom = 0;
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (!child->Visible()) continue;
    any = true;
    right = std::max(right, child->Left() + child->Width());
    bottom = std::max(bottom, child->Top() + child->Height());
  }
  if (!any) return false;
  TRect inner = ClientRect();
  AdjustClientRect(inner);
  const TRect client = ClientRect();
  newWidth = right + (client.Right - inner.Right) + (Width() - client.Width());
  newHeight = bottom + (client.Bottom - inner.Bottom) + (Height() - client.Height());
  return true;
}

// ---------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
  if (value == FShape) return;
  FShape = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& canvas = Canvas();
  // A lowered bevel draws shadow first and highlight second; a raised one swaps them.
  const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const int w = Width(), h = Height();
  switch (FShape) {
    case bsBox: {
      TRect rect{0, 0, w, h};
      Frame3D(canvas, rect, first, second, 1);
      break;
    }
    case bsFrame: {
      // An etched frame: one frame in each colour, the second one pixel further right and down.
      TRect outer{0, 0, w - 1, h - 1};
      Frame3D(canvas, outer, first, first, 1);
      TRect inner{1, 1, w, h};
      Frame3D(canvas, inner, second, second, 1);
      break;
    }
    // Each line style is two pixels thick at its edge, one pixel in each colour.
    case bsTopLine:
      canvas.FillColor(TRect{0, 0, w, 1}, first);
      canvas.FillColor(TRect{0, 1, w, 2}, second);
      break;
    case bsBottomLine:
      // For h=50 the line takes rows 48 (first colour) and 49 (second colour).
      canvas.FillColor(TRect{0, h - 2, w, h - 1}, first);
      canvas.FillColor(TRect{0, h - 1, w, h}, second);
      break;
    case bsLeftLine:
      canvas.FillColor(TRect{0, 0, 1, h}, first);
      canvas.FillColor(TRect{1, 0, 2, h}, second);
      break;
    case bsRightLine:
      canvas.FillColor(TRect{w - 2, 0, w - 1, h}, first);
      canvas.FillColor(TRect{w - 1, 0, w, h}, second);
      break;
    case bsSpacer:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// TPicture and TImage

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

// The bitmap is made on first use. Its changes are passed on as the picture's own OnChange, with
// the picture as sender.
TBitmap& TPicture::Bitmap() {
  if (!FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->OnChange = [this](TObject*) {
      if (OnChange) OnChange(this);
    };
  }
  return *FBitmap;
}

int TPicture::Width() const {
  // A picture with no bitmap yet reports zero size and counts as empty.
  return FBitmap ? FBitmap->Width() : 0;
}

int TPicture::Height() const {
  return FBitmap ? FBitmap->Height() : 0;
}

bool TPicture::Empty() const {
  return !FBitmap || FBitmap->Empty();
}

void TPicture::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  // A read failure and an invalid image both raise EInvalidGraphic, so a caller cannot tell them
  // apart by type.
  if (!platform::ReadWholeFile(fileName, bytes))
    throw EInvalidGraphic("Cannot open file \"" + fileName + "\"");
  if (!Bitmap().LoadFromBytes(bytes, 16384, 16384)) throw EInvalidGraphic("Bitmap image is not valid");
  // Changed fires OnChange. A TImage then adjusts its size and repaints.
  Bitmap().Changed();
}

// A null source or a picture without a bitmap clears this picture's bitmap, creating one if
// needed. A picture or bitmap source is copied into the bitmap. Any other source goes to
// TPersistent::Assign.
void TPicture::Assign(const TPersistent* source) {
  if (!source) {
    Bitmap().Assign(nullptr);
    return;
  }
  if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
    if (picture->FBitmap) {
      Bitmap().Assign(picture->FBitmap.get());
    } else {
      Bitmap().Assign(nullptr);
    }
    return;
  }
  if (dynamic_cast<const TBitmap*>(source)) {
    Bitmap().Assign(source);
    return;
  }
  TPersistent::Assign(source);
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
  // Every picture change calls AdjustSize and then repaints, so a new image shows at once.
  FPicture.OnChange = [this](TObject*) {
    AdjustSize();
    Invalidate();
  };
}

TImage::~TImage() = default;

void TImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  if (value == FCenter) return;
  FCenter = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

// The image's natural size is the bitmap's. An empty picture returns false, so the control keeps
// its size.
bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
  if (FPicture.Empty()) return false;
  newWidth = FPicture.Width();
  newHeight = FPicture.Height();
  return true;
}

void TImage::Paint() {
  if (FPicture.Empty()) return;
  TCanvas& canvas = Canvas();
  TBitmap& bitmap = FPicture.Bitmap();
  const int w = bitmap.Width(), h = bitmap.Height();
  TRect dest{0, 0, w, h};
  // Stretch wins over Center. Centring can give negative offsets: a 205-wide bitmap in a 105-wide
  // control starts at x=-50.
  if (FStretch) {
    dest = ClientRect();
  } else if (FCenter) {
    const int left = (Width() - w) / 2, top = (Height() - h) / 2;
    dest = TRect{left, top, left + w, top + h};
  }
  if (!FTransparent) {
    // CopyRect maps the whole bitmap onto dest.
    canvas.CopyRect(dest, bitmap.Canvas(), TRect{0, 0, w, h});
    return;
  }
  // The colour of the bottom-left pixel is not drawn.
  const TColor transparent = bitmap.Canvas().Pixels(0, h - 1);
  // Each destination pixel samples its nearest source pixel. For example, dest width 210 and w 105
  // map x=3 to 3*105/210 = 1. Pixels matching the key colour are skipped.
  for (int y = 0; y < dest.Height(); ++y) {
    for (int x = 0; x < dest.Width(); ++x) {
      const TColor pixel =
          bitmap.Canvas().Pixels(x * w / std::max(dest.Width(), 1), y * h / std::max(dest.Height(), 1));
      if (pixel != transparent) canvas.SetPixels(dest.Left + x, dest.Top + y, pixel);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), FItems(std::make_unique<TStringList>()) {
  FItems->OnChange = [this](TObject*) {
    // A shrinking list moves the index to the last item left. An empty list gives -1, which means
    // none.
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    UpdateButtons();
  };
}

TCustomRadioGroup::~TCustomRadioGroup() = default;

TRadioButton* TCustomRadioGroup::Buttons(int index) const {
  // An index out of range gives nullptr rather than failing.
  if (index < 0 || index >= static_cast<int>(FButtons.size())) return nullptr;
  return FButtons[static_cast<std::size_t>(index)];
}

void TCustomRadioGroup::UpdateButtons() {
  // FUpdating makes ButtonClicked ignore the clicks that SetChecked below may raise. Extra buttons
  // are freed from the end; missing ones are made, owned and parented by the group. Each new
  // button reports itself when clicked.
  FUpdating = true;
  while (static_cast<int>(FButtons.size()) > FItems->Count()) {
    FButtons.back()->Free();
    FButtons.pop_back();
  }
  while (static_cast<int>(FButtons.size()) < FItems->Count()) {
    auto* button = new TRadioButton(this);
    button->SetParent(this);
    button->OnClick = [this, button](TObject*) { ButtonClicked(button); };
    FButtons.push_back(button);
  }
  for (std::size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i]->SetCaption(FItems->Strings(static_cast<int>(i)));
    FButtons[i]->SetChecked(static_cast<int>(i) == FItemIndex);
  }
  FUpdating = false;
  ArrangeButtons();
}

// Buttons fill columns top to bottom, 6 pixels in from the left. With 5 buttons in 2 columns,
// perColumn is 3. An area of 206 by 90 gives cells of 100 by 30, and button 4 lands in column 1,
// row 1. The margin centres the leftover height.
void TCustomRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  TRect area = ClientRect();
  AdjustClientRect(area);
  const int count = static_cast<int>(FButtons.size());
  const int perColumn = (count + FColumns - 1) / FColumns;
  const int width = (area.Width() - 6) / FColumns;
  const int height = std::max(area.Height() / std::max(perColumn, 1), 1);
  const int margin = (area.Height() - height * perColumn) / 2;
  for (int i = 0; i < count; ++i) {
    const int column = i / perColumn;
    const int row = i % perColumn;
    FButtons[static_cast<std::size_t>(i)]->SetBounds(area.Left + 6 + column * width,
                                                     area.Top + margin + row * height, width, height);
  }
}

void TCustomRadioGroup::ButtonClicked(TRadioButton* button) {
  if (FUpdating) return;
  const auto found = std::find(FButtons.begin(), FButtons.end(), button);
  // A click on a button that is not the group's, or that left it unchecked, changes nothing.
  if (found == FButtons.end() || !button->Checked()) return;
  FItemIndex = static_cast<int>(found - FButtons.begin());
  Click();
}

void TCustomRadioGroup::SetItemIndex(int value) {
  // Any value out of range becomes -1, so no button is checked.
  if (value < -1 || value >= FItems->Count()) value = -1;
  if (value == FItemIndex) return;
  FItemIndex = value;
  FUpdating = true;
  for (std::size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->SetChecked(static_cast<int>(i) == value);
  FUpdating = false;
  // No Click fires while the form is loading, so streamed values raise no events.
  if (!(ComponentState() & csLoading)) Click();
}

void TCustomRadioGroup::SetColumns(int value) {
  // The count is clamped to 1..16, for example 0 becomes 1. This also keeps the divisions in
  // ArrangeButtons away from zero.
  value = std::clamp(value, 1, 16);
  if (value == FColumns) return;
  FColumns = value;
  ArrangeButtons();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  // This runs once properties are read, since the size and columns may have been set before the
  // items.
  ArrangeButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& message) {
  TCustomGroupBox::Dispatch(message);
  // Buttons are placed again after the base class handled the message, so they use the new size or
  // font.
  if (message.Msg == WM_SIZE || message.Msg == CM_FONTCHANGED) ArrangeButtons();
}

// ---------------------------------------------------------------------------------------------
// TSplitter

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  // By default the splitter is a 3-pixel bar aligned left, with the horizontal sizing cursor and
  // the parent's colour.
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
  SetParentColor(true);
}

TControl* TSplitter::ResizeControl() const {
  TWinControl* parent = Parent();
  if (!parent) return nullptr;
  // The control aligned the same way whose edge touches the splitter's leading edge.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    // The first control in the parent's order that matches wins. Splitters aligned any other way
    // find none.
    switch (Align()) {
      case alLeft:
        if (c->Left() + c->Width() == Left()) return c;
        break;
      case alRight:
        if (c->Left() == Left() + Width()) return c;
        break;
      case alTop:
        if (c->Top() + c->Height() == Top()) return c;
        break;
      case alBottom:
        if (c->Top() == Top() + Height()) return c;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

void TSplitter::Paint() {
  TCanvas& canvas = Canvas();
  canvas.FillColor(ClientRect(), Color());
}

// The bar is drawn inverted, so a second call erases the first. FLineDrawn tracks which of the two
// states the screen is in.
void TSplitter::DrawLine() {
  TWinControl* parent = Parent();
  if (!parent || !parent->HandleAllocated()) return;
  HDC dc = GetDC(parent->Handle());
  dc->Pen().SetStyle(psClear);
  dc->Pen().SetMode(pmNot);
  dc->Brush().SetStyle(bsSolid);
  // A bar of the splitter's thickness, inverted; drawn twice it is gone.
  if (Horizontal()) {
    dc->Rectangle(FLinePos, Top(), FLinePos + Width() + 1, Top() + Height() + 1);
  } else {
    dc->Rectangle(Left(), FLinePos, Left() + Width() + 1, FLinePos + Height() + 1);
  }
  ReleaseDC(parent->Handle(), dc);
  FLineDrawn = !FLineDrawn;
}

// Sizing starts only with the left button and when a control touches the splitter.
void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  TControl* control = ResizeControl();
  TWinControl* parent = Parent();
  if (!control || !parent) return;
  FControl = control;
  // In the parent's coordinates, which stay put while the splitter moves.
  FDown = TPoint{x + Left(), y + Top()};
  FOldSize = Horizontal() ? control->Width() : control->Height();
  // What the client control may give up: the room the aligned controls leave, less MinSize.
  const TRect client = parent->ClientRect();
  int taken = 0;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Visible()) continue;
    if (Horizontal() && (c->Align() == alLeft || c->Align() == alRight)) taken += c->Width();
    if (!Horizontal() && (c->Align() == alTop || c->Align() == alBottom)) taken += c->Height();
  }
  const int room = (Horizontal() ? client.Width() : client.Height()) - taken;
  FMaxSize = std::max(FOldSize + room - FMinSize, FMinSize);
  FNewSize = FOldSize;
  FSizing = true;
  // FStart and FLinePos are in parent coordinates. Line styles show the bar at once.
  FStart = Horizontal() ? Left() : Top();
  FLinePos = FStart;
  if (FResizeStyle == rsLine || FResizeStyle == rsPattern) DrawLine();
}

void TSplitter::UpdateSize(int x, int y) {
  const int delta = Horizontal() ? x + Left() - FDown.X : y + Top() - FDown.Y;
  const bool leading = Align() == alLeft || Align() == alTop;
  int size = std::clamp(FOldSize + (leading ? delta : -delta), FMinSize, FMaxSize);
  bool accept = true;
  if (OnCanResize) OnCanResize(this, size, accept);
  // A refused size keeps the previous FNewSize and line position.
  if (!accept) return;
  FNewSize = size;
  const int change = FNewSize - FOldSize;
  FLinePos = FStart + (leading ? change : -change);
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!FSizing || !FControl) return;
  const bool line = FResizeStyle == rsLine || FResizeStyle == rsPattern;
  // The old bar is erased before the position changes, so the next DrawLine inverts the new place
  // only.
  if (line && FLineDrawn) DrawLine();
  UpdateSize(x, y);
  // With rsUpdate the control is resized on every move, not only on release.
  if (FResizeStyle == rsUpdate) {
    TControl* control = FControl.Get();
    if (Horizontal()) {
      control->SetWidth(FNewSize);
    } else {
      control->SetHeight(FNewSize);
    }
  }
  if (line) DrawLine();
}

void TSplitter::StopSizing() {
  // A visible bar is erased first, whatever the reason sizing stops.
  if (FLineDrawn) DrawLine();
  FSizing = false;
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const bool wasSizing = FSizing;
  StopSizing();
  // The size is applied only on a left-button release that ends real sizing. For rsUpdate it is
  // already set, so this repeats it before OnMoved.
  if (wasSizing && FControl && button == mbLeft) {
    TControl* control = FControl.Get();
    if (Horizontal()) {
      control->SetWidth(FNewSize);
    } else {
      control->SetHeight(FNewSize);
    }
    if (OnMoved) OnMoved(this);
  }
  TGraphicControl::MouseUp(button, shift, x, y);
}

void TSplitter::Dispatch(TMessage& message) {
  // Losing the capture or a cancel mode stops sizing without applying the new size.
  if (message.Msg == WM_CANCELMODE || message.Msg == WM_CAPTURECHANGED) StopSizing();
  TGraphicControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // A timer can start from construction unless the component is loading. Loaded covers the
  // streamed case.
  Update();
}

TTimer::~TTimer() {
  if (FTimer) KillTimer(0, FTimer);
}

void TTimer::Update() {
  // Any running timer is always stopped first, so a new interval counts from now. No timer runs
  // while disabled, with a zero interval, or during loading or destruction.
  if (FTimer) KillTimer(0, FTimer);
  FTimer = 0;
  if (!FEnabled || FInterval == 0 || (ComponentState() & (csLoading | csDestroying))) return;
  // Each tick calls Timer, which raises OnTimer when it is set.
  FTimer = SetTimer(0, 0, FInterval, [this](HWND, UINT, UINT_PTR, std::uint32_t) { Timer(); });
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Update();
}

void TTimer::SetInterval(unsigned value) {
  if (value == FInterval) return;
  FInterval = value;
  Update();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  Update();
}
