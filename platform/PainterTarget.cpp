// Canvas targets on Qt's painter: any paint device (printer pages, pictures) and images with pixels.
#include "platform/PainterTarget.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "platform/GuiApplication.h"
#include "platform/LinePixels.h"
#include "platform/QtText.h"

namespace {

// On and off lengths, in pixels, of the styled one-pixel pens.
const std::vector<int>& DashLengths(TPenStyle style) {
  // Lengths alternate on and off, starting with on. Each pattern's period is the sum of its list:
  // 24 for dash, 6 for dot, 24 for dash-dot and 24 for dash-dot-dot.
  static const std::vector<int> dash = {18, 6};
  static const std::vector<int> dot = {3, 3};
  static const std::vector<int> dashDot = {9, 6, 3, 6};
  static const std::vector<int> dashDotDot = {9, 3, 3, 3, 3, 3};
  // An empty list means solid; StepPolyline treats a period of 0 as a line with no gaps.
  static const std::vector<int> solid;
  switch (style) {
    case psDash:
      return dash;
    case psDot:
      return dot;
    case psDashDot:
      return dashDot;
    case psDashDotDot:
      return dashDotDot;
    default:
      return solid;
  }
}

QPolygon ToQPolygon(std::span<const TPoint> points) {
  QPolygon polygon(static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    polygon.setPoint(static_cast<int>(i), points[i].X, points[i].Y);
  return polygon;
}

// The monochrome 8 x 8 tile of a hatch style, built once.
const QBitmap& HatchTile(TBrushStyle style) {
  static std::array<QBitmap, 8> tiles;
  // The table is indexed by the style value itself, and each tile is built the first time its
  // style is asked for.
  QBitmap& tile = tiles[style];
  if (tile.isNull()) {
    uchar bits[8] = {};
    for (int v = 0; v < 8; ++v) {
      for (int u = 0; u < 8; ++u) {
        // Bit u of byte v is pixel (u, v), since Format_MonoLSB takes the lowest bit as the
        // leftmost pixel.
        if (HatchPixel(style, u, v)) bits[v] = static_cast<uchar>(bits[v] | (1u << u));
      }
    }
    tile = QBitmap::fromData(QSize(8, 8), bits, QImage::Format_MonoLSB);
  }
  return tile;
}

QBrush ToQBrush(const TBrushData& brush) {
  switch (brush.Style) {
    case bsClear:
      return QBrush(Qt::NoBrush);
    case bsSolid:
      return QBrush(ToQColor(brush.Color));
    default: {
      QBrush hatch(ToQColor(brush.Color));
      // The brush takes a monochrome texture, so Qt paints its set bits in the brush colour and
      // leaves the clear bits unpainted.
      hatch.setTexture(HatchTile(brush.Style));
      return hatch;
    }
  }
}

QPen ToQPen(const TPenData& pen) {
  if (pen.Style == psClear) return QPen(Qt::NoPen);
  // Widths of 0 or less draw as 1.
  const int width = std::max(pen.Width, 1);
  QPen result(ToQColor(pen.Color));
  result.setWidth(width);
  // A cosmetic pen stays one device pixel wide under any transform; wider pens scale with it.
  result.setCosmetic(width == 1);
  result.setJoinStyle(width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
  switch (pen.Cap) {
    case pcRound:
      // A one-pixel line leaves out its last pixel; a wider one has round ends.
      result.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
      break;
    case pcSquare:
      result.setCapStyle(Qt::SquareCap);
      result.setJoinStyle(Qt::MiterJoin);
      break;
    case pcFlat:
      result.setCapStyle(Qt::FlatCap);
      break;
  }
  // Styled lines exist only one pixel wide; wider pens draw solid.
  if (width == 1 && pen.Style != psSolid) {
    QList<qreal> pattern;
    // Qt measures dash lengths in pen widths; the width here is 1, so the lengths are pixels.
    for (int length : DashLengths(pen.Style)) pattern.append(length);
    result.setStyle(Qt::CustomDashLine);
    result.setDashPattern(pattern);
  }
  return result;
}

QRect ToQRect(const TRect& rect) {
  return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// Puts a colour into an image pixel as the pen mode says.
void Plot(QRgb* pixel, QRgb color, TPenMode mode) {
  switch (mode) {
    case pmCopy:
      *pixel = color;
      break;
    case pmNot:
      *pixel = ~*pixel | 0xFF000000u;
      break;
    case pmXor:
      *pixel = (*pixel ^ color) | 0xFF000000u;
      break;
  }
}

}  // namespace

QColor ToQColor(TColor rgb) {
  // TColor keeps red in its lowest byte, so 0x0000FF becomes QColor(255, 0, 0).
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQRgb(QRgb rgb) {
  return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QFont ToQFont(const TFontData& font) {
  QFont result(ToQString(SubstituteFontName(font.Name)));
  result.setPixelSize(FontPixelHeight(font));
  result.setWeight((font.Style & fsBold) ? QFont::Bold : QFont::Normal);
  result.setItalic(font.Style & fsItalic);
  result.setUnderline(font.Style & fsUnderline);
  result.setStrikeOut(font.Style & fsStrikeOut);
  return result;
}

// ---------------------------------------------------------------------------------------------
// TPainterTarget

TPainterTarget::TPainterTarget(QPaintDevice* device) : FDevice(device) {
  EnsureGuiApplication();
}

TPainterTarget::~TPainterTarget() {
  EndPainting();
}

void TPainterTarget::EndPainting() {
  if (FPainter) {
    if (FPainter->isActive()) FPainter->end();
    FPainter.reset();
  }
  // The cached clip and mode belonged to the closed painter. Resetting them makes the next Prepare
  // apply both to the new one.
  FAppliedClip.reset();
  FAppliedMode.reset();
}

TSize TPainterTarget::SurfaceSize() const {
  if (!FDevice) return TSize{};
  return TSize{FDevice->width(), FDevice->height()};
}

int TPainterTarget::PixelsPerInch() const {
  return FDevice ? FDevice->logicalDpiY() : 96;
}

bool TPainterTarget::BeginPainting() {
  if (!FPainter) {
    FPainter = std::make_unique<QPainter>();
    // begin is called only on a device of positive size. Otherwise the painter stays inactive, and
    // every drawing call returns at its isActive check.
    if (FDevice && FDevice->width() > 0 && FDevice->height() > 0) FPainter->begin(FDevice);
    if (FPainter->isActive()) {
      FPainter->setRenderHint(QPainter::Antialiasing, false);
      // Both facts are read once for each painter: Prepare uses the first to choose composition
      // modes, HatchAsLines the second.
      FRasterOps = FPainter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
      FPixelDevice = FPainter->paintEngine()->type() == QPaintEngine::Raster;
    }
  }
  return FPainter->isActive();
}

QPainter& TPainterTarget::Prepare(const TDrawState& state, TPenMode mode) {
  BeginPainting();
  QPainter& painter = *FPainter;
  if (!painter.isActive()) return painter;
  // The applied clip is cached, so a run of calls with the same clip sets it on the painter only
  // once.
  if (FAppliedClip != state.Clip) {
    if (state.Clip) {
      painter.setClipRect(ToQRect(*state.Clip));
    } else {
      painter.setClipping(false);
    }
    FAppliedClip = state.Clip;
  }
  // On engines without raster operations, pmXor and pmNot draw as plain copies.
  if (!FRasterOps) mode = pmCopy;
  if (FAppliedMode != mode) {
    switch (mode) {
      case pmCopy:
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
      case pmNot:
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
      case pmXor:
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    }
    FAppliedMode = mode;
  }
  return painter;
}

void TPainterTarget::SetFigureTools(QPainter& painter, const TDrawState& state, bool withPen) {
  painter.setPen(withPen ? ToQPen(state.Pen) : QPen(Qt::NoPen));
  painter.setBrush(ToQBrush(state.Brush));
  painter.setBrushOrigin(state.BrushOrigin.X, state.BrushOrigin.Y);
  painter.setBackgroundMode(state.BkMode == bkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter.setBackground(QBrush(ToQColor(state.BkColor)));
}

bool TPainterTarget::HatchAsLines(const TDrawState& state) const {
  // On devices that are not raster images, such as printer pages and pictures, hatches are drawn
  // as lines in FillHatch. The pattern then keeps its size at 96 pixels per inch instead of one
  // device pixel for each bit.
  return !FPixelDevice && state.Brush.Style != bsSolid && state.Brush.Style != bsClear;
}

void TPainterTarget::FillHatch(QPainter& painter, const TDrawState& state, const QPainterPath& area) {
  // save and restore bring back the clip, transform, pen and brush, so the caller can still draw
  // the outline with its own tools.
  painter.save();
  painter.setClipPath(area, Qt::IntersectClip);
  if (state.BkMode == bkOpaque) painter.fillPath(area, ToQColor(state.BkColor));
  // Pattern space: one unit for each pixel of the pattern at 96 pixels per inch, the centre of pixel
  // (0, 0) on the brush origin's pixel.
  const qreal sx = FDevice->logicalDpiX() / 96.0;
  const qreal sy = FDevice->logicalDpiY() / 96.0;
  QTransform pattern;
  pattern.translate(state.BrushOrigin.X + sx / 2, state.BrushOrigin.Y + sy / 2);
  pattern.scale(sx, sy);
  // The area's bounding box in pattern space gives the range the lattice lines must cross. The
  // clip path trims them to the area.
  const QRectF box = pattern.inverted().mapRect(area.boundingRect());
  painter.setWorldTransform(pattern, true);
  QPen pen(ToQColor(state.Brush.Color), 1.0);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const qreal left = std::floor(box.left());
  const qreal top = std::floor(box.top());
  const qreal right = std::ceil(box.right());
  const qreal bottom = std::ceil(box.bottom());
  // The first line of the lattice at or before a value.
  const auto first = [](qreal from, qreal offset) { return 8 * std::floor((from - offset) / 8) + offset; };
  const TBrushStyle style = state.Brush.Style;
  if (style == bsHorizontal || style == bsCross)
    for (qreal v = first(top, 0); v <= bottom; v += 8) painter.drawLine(QLineF(left, v, right, v));
  if (style == bsVertical || style == bsCross)
    for (qreal u = first(left, 0); u <= right; u += 8) painter.drawLine(QLineF(u, top, u, bottom));
  // "\": the pixels where u - v is a multiple of 8.
  if (style == bsFDiagonal || style == bsDiagCross)
    for (qreal d = first(left - bottom, 0); d <= right - top; d += 8)
      painter.drawLine(QLineF(top + d, top, bottom + d, bottom));
  // "/": the pixels where u + v is 7 more than a multiple of 8.
  if (style == bsBDiagonal || style == bsDiagCross)
    for (qreal d = first(left + top, 7); d <= right + bottom; d += 8)
      painter.drawLine(QLineF(d - top, top, d - bottom, bottom));
  painter.restore();
}

void TPainterTarget::SetPixel(const TDrawState& state, int x, int y, TColor color) {
  // A single pixel is always a copy, drawn with a cosmetic one-pixel pen whatever the state's pen
  // is.
  QPainter& painter = Prepare(state, pmCopy);
  if (!painter.isActive()) return;
  QPen pen(ToQColor(color));
  pen.setWidth(1);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.drawPoint(x, y);
}

void TPainterTarget::Polyline(const TDrawState& state, std::span<const TPoint> points) {
  if (points.size() < 2 || state.Pen.Style == psClear) return;
  QPainter& painter = Prepare(state, state.Pen.Mode);
  if (!painter.isActive()) return;
  SetFigureTools(painter, state, true);
  // A polyline is never filled, even when the state has a brush.
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(ToQPolygon(points));
}

void TPainterTarget::Polygon(const TDrawState& state, std::span<const TPoint> points) {
  if (points.empty()) return;
  QPainter& painter = Prepare(state, state.Pen.Mode);
  if (!painter.isActive()) return;
  SetFigureTools(painter, state, true);
  const QPolygon polygon = ToQPolygon(points);
  // The hatch is filled here, and the brush is cleared so that drawPolygon only strokes the
  // outline.
  if (HatchAsLines(state)) {
    QPainterPath area;
    area.addPolygon(polygon);
    area.setFillRule(Qt::OddEvenFill);
    FillHatch(painter, state, area);
    painter.setBrush(Qt::NoBrush);
  }
  // Odd-even filling leaves the regions where the polygon overlaps itself unfilled.
  painter.drawPolygon(polygon, Qt::OddEvenFill);
}

void TPainterTarget::DrawBoxFigure(const TDrawState& state, const TRect& rect, bool ellipse) {
  QPainter& painter = Prepare(state, state.Pen.Mode);
  if (!painter.isActive()) return;
  const bool withPen = state.Pen.Style != psClear;
  // Both rules give a figure of Right - Left - 1 by Bottom - Top - 1 in Qt's terms: with a pen the
  // outline runs on Left..Right - 1, without one the fill covers Left..Right - 2.
  const int width = rect.Width() - 1;
  const int height = rect.Height() - 1;
  // A rect of zero width or height gives -1 here, and nothing is drawn.
  if (width < 0 || height < 0) return;
  SetFigureTools(painter, state, withPen);
  // For example, rect {2, 2, 3, 8} has width 0 and becomes a line from (2, 2) to (2, 7).
  if (width == 0 || height == 0) {
    // A box one pixel thin is its outline alone, both ends included.
    if (!withPen) return;
    QPen pen = ToQPen(state.Pen);
    // Square caps reach half a pen width past both ends, so the end pixels are painted.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1);
    return;
  }
  const QRect box(rect.Left, rect.Top, width, height);
  if (HatchAsLines(state)) {
    QPainterPath area;
    if (ellipse)
      area.addEllipse(box);
    else
      area.addRect(box);
    FillHatch(painter, state, area);
    painter.setBrush(Qt::NoBrush);
    // Without a pen the hatch is the whole figure.
    if (!withPen) return;
  }
  if (ellipse) {
    painter.drawEllipse(box);
  } else {
    painter.drawRect(box);
  }
}

void TPainterTarget::Rectangle(const TDrawState& state, const TRect& rect) {
  DrawBoxFigure(state, rect, false);
}

void TPainterTarget::Ellipse(const TDrawState& state, const TRect& rect) {
  DrawBoxFigure(state, rect, true);
}

void TPainterTarget::FillRect(const TDrawState& state, const TRect& rect) {
  // Nothing is drawn for a clear brush or an empty rectangle.
  if (state.Brush.Style == bsClear || rect.IsEmpty()) return;
  QPainter& painter = Prepare(state, pmCopy);
  if (!painter.isActive()) return;
  SetFigureTools(painter, state, false);
  if (HatchAsLines(state)) {
    QPainterPath area;
    area.addRect(ToQRect(rect));
    FillHatch(painter, state, area);
    return;
  }
  // The brush set by SetFigureTools carries the hatch texture and origin, so hatches on raster
  // devices fill here too.
  painter.fillRect(ToQRect(rect), painter.brush());
}

void TPainterTarget::TextOut(const TDrawState& state, int x, int y, std::string_view text) {
  QPainter& painter = Prepare(state, pmCopy);
  if (!painter.isActive()) return;
  const QString string = ToQString(SymbolFontText(state.Font.Name, text));
  const QFont font = ToQFont(state.Font);
  const QFontMetrics metrics(font, FDevice);
  const int width = metrics.horizontalAdvance(string);
  const int height = metrics.height();
  // The box of the text relative to the reference point, before rotation.
  int left = 0;
  // The masks choose one alignment along each axis. For example, text 40 pixels wide with taCenter
  // gets left = -20.
  if ((state.TextAlign & taHorizontalMask) == taRight) {
    left = -width;
  } else if ((state.TextAlign & taHorizontalMask) == taCenter) {
    left = -(width / 2);
  }
  int top = 0;
  if ((state.TextAlign & taVerticalMask) == taBottom) {
    top = -height;
  } else if ((state.TextAlign & taVerticalMask) == taBaseline) {
    // With taBaseline, top = -ascent, so the baseline point top + ascent falls on y.
    top = -metrics.ascent();
  }
  const QTransform saved = painter.transform();
  painter.translate(x, y);
  // The orientation is read in tenths of a degree, with whole turns skipped. Qt's y axis points
  // down, so a positive rotate turns clockwise, hence the minus sign: 900 gives rotate(-90), and
  // the text runs upward.
  if (state.Font.Orientation % 3600 != 0) painter.rotate(-state.Font.Orientation / 10.0);
  // The background box is filled after the rotation, so it turns with the text.
  if (state.BkMode == bkOpaque) painter.fillRect(QRect(left, top, width, height), ToQColor(state.BkColor));
  // The box was filled already, so drawText must not paint an opaque background of its own.
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setFont(font);
  painter.setPen(ToQColor(state.Font.Color));
  painter.drawText(QPoint(left, top + metrics.ascent()), string);
  // The translation and rotation would otherwise stay on the painter for later calls.
  painter.setTransform(saved);
}

TSize TPainterTarget::TextExtent(const TFontData& font, std::string_view text) const {
  const QFontMetrics metrics(ToQFont(font), FDevice);
  // The extent is that of unrotated text, whatever the font's orientation.
  return TSize{metrics.horizontalAdvance(ToQString(SymbolFontText(font.Name, text))), metrics.height()};
}

// ---------------------------------------------------------------------------------------------
// TImageTarget

namespace {

QImage NewImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // When the image cannot be made, for example at a zero size, it stays null. A painter never
  // begins on it, because its width is 0.
  if (image.isNull()) return QImage();
  image.fill(Qt::white);
  // 96 pixels per inch, as the screen the drawings are designed for.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  return image;
}

}  // namespace

TImageTarget::TImageTarget(int width, int height)
    : TPainterTarget(&FImage), FImage(NewImage(width, height)) {}

// The painter must close before the image it paints on goes.
TImageTarget::~TImageTarget() {
  EndPainting();
}

const QImage& TImageTarget::Image() {
  // Ending the painter completes its drawing in FImage before the image is handed out. The next
  // drawing call opens a new painter.
  EndPainting();
  return FImage;
}

void TImageTarget::Resize(int width, int height) {
  EndPainting();
  QImage resized = NewImage(width, height);
  if (!resized.isNull() && !FImage.isNull()) {
    QPainter painter(&resized);
    // The old picture keeps its place at the top-left corner. New area is white, and whatever
    // falls outside the new size is dropped.
    painter.drawImage(0, 0, FImage);
  }
  FImage = resized;
}

void TImageTarget::CopyFrom(TImageTarget& source) {
  EndPainting();
  // source.Image() closes the source's painter before its pixels are copied.
  FImage = source.Image().copy();
}

bool TImageTarget::Reachable(const TDrawState& state, int x, int y) const {
  if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height()) return false;
  return !state.Clip || state.Clip->Contains(x, y);
}

TColor TImageTarget::GetPixel(const TDrawState& state, int x, int y) const {
  if (!Reachable(state, x, y)) return clInvalidPixel;
  // Each Format_RGB32 scan line is an array of QRgb. Points outside the image or the clip give
  // clInvalidPixel.
  return FromQRgb(reinterpret_cast<const QRgb*>(FImage.constScanLine(y))[x]);
}

void TImageTarget::SetPixel(const TDrawState& state, int x, int y, TColor color) {
  if (!Reachable(state, x, y)) return;
  // Written straight into the pixels; the painter, when open, draws into the same memory.
  reinterpret_cast<QRgb*>(FImage.scanLine(y))[x] = ToQColor(color).rgb();
}

void TImageTarget::SetPixels(const TDrawState& state, std::span<const TPoint> points, TColor color) {
  const QRgb rgb = ToQColor(color).rgb();
  uchar* const bits = FImage.bits();
  const qsizetype bytesPerLine = FImage.bytesPerLine();
  for (const TPoint& p : points)
    if (Reachable(state, p.X, p.Y)) reinterpret_cast<QRgb*>(bits + p.Y * bytesPerLine)[p.X] = rgb;
}

void TImageTarget::Lines(const TDrawState& state, std::span<const TPoint> ends, bool lastPixels) {
  if (ends.size() < 2) return;
  // A solid one-pixel line that copies its colour sets its last pixel as SetPixel sets it.
  const bool solidCopy = SteppedPen(state) && state.Pen.Style == psSolid && state.Pen.Mode == pmCopy;
  // Pens that SteppedPen rejects go to the painter, and so do last pixels asked of a line that is
  // not a solid copy.
  if (!SteppedPen(state) || (lastPixels && !solidCopy)) {
    TPainterTarget::Lines(state, ends, lastPixels);
    return;
  }
  // Separate pairs of ends: each line starts its style afresh. Square caps also take the last
  // pixel.
  StepPolyline(state, ends, lastPixels || state.Pen.Cap == pcSquare, true);
}

void TImageTarget::Polyline(const TDrawState& state, std::span<const TPoint> points) {
  if (points.size() < 2 || state.Pen.Style == psClear) return;
  if (!SteppedPen(state)) {
    TPainterTarget::Polyline(state, points);
    return;
  }
  // Only a square cap includes the final pixel of the last segment.
  StepPolyline(state, points, state.Pen.Cap == pcSquare);
}

void TImageTarget::Polygon(const TDrawState& state, std::span<const TPoint> points) {
  if (!SteppedPen(state) || points.empty()) {
    TPainterTarget::Polygon(state, points);
    return;
  }
  TDrawState fill = state;
  fill.Pen.Style = psClear;
  // The fill is drawn first with no pen, so the stepped outline drawn afterwards covers its edge.
  if (state.Brush.Style != bsClear) TPainterTarget::Polygon(fill, points);
  std::vector<TPoint> outline(points.begin(), points.end());
  outline.push_back(points.front());
  // A single point becomes {p, p, p}, and the third argument is then true, so its pixel is drawn.
  // Two points {a, b} become {a, b, a}, with the last pixel left out.
  if (outline.size() == 2) outline.push_back(points.front());
  StepPolyline(state, outline, outline.size() == 3 && outline[0] == outline[1]);
}

void TImageTarget::Rectangle(const TDrawState& state, const TRect& rect) {
  if (!SteppedPen(state) || rect.Width() < 1 || rect.Height() < 1) {
    TPainterTarget::Rectangle(state, rect);
    return;
  }
  const int right = rect.Right - 1, bottom = rect.Bottom - 1;
  // A box one pixel thin is a line from (Left, Top) to (Right - 1, Bottom - 1), both ends
  // included.
  if (rect.Width() == 1 || rect.Height() == 1) {
    const TPoint line[] = {{rect.Left, rect.Top}, {right, bottom}};
    StepPolyline(state, line, true);
    return;
  }
  if (state.Brush.Style != bsClear) {
    TDrawState fill = state;
    fill.Pen.Style = psClear;
    // Without a pen, the painter fills Left + 1 to Right - 2. For rect {0, 0, 5, 4}, the outline
    // takes columns 0 and 4 and rows 0 and 3, and the fill takes columns 1 to 3 of rows 1 to 2.
    TPainterTarget::Rectangle(fill, TRect{rect.Left + 1, rect.Top + 1, rect.Right, rect.Bottom});
  }
  const TPoint outline[] = {
      {rect.Left, rect.Top}, {right, rect.Top}, {right, bottom}, {rect.Left, bottom}, {rect.Left, rect.Top}};
  // The outline ends on its start, so leaving out the last pixel keeps the first corner from being
  // plotted twice, which matters under pmXor.
  StepPolyline(state, outline, false);
}

void TImageTarget::FillRects(const TDrawState& state, std::span<const TRect> rects) {
  const TBrushStyle style = state.Brush.Style;
  if (style == bsClear || FImage.isNull()) return;
  const TRect reach = ReachableArea(state);
  const QRgb color = ToQColor(state.Brush.Color).rgb();
  const QRgb background = ToQColor(state.BkColor).rgb();
  const bool hatch = style != bsSolid;
  const bool opaque = state.BkMode == bkOpaque;
  // Row v of the hatch counted from the brush origin: bit u set where the pattern has its colour.
  std::array<std::uint8_t, 8> pattern{};
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u)
      if (HatchPixel(style, u, v)) pattern[static_cast<std::size_t>(v)] |= static_cast<std::uint8_t>(1u << u);
  uchar* const bits = FImage.bits();
  const qsizetype bytesPerLine = FImage.bytesPerLine();
  const int originX = state.BrushOrigin.X;
  const int originY = state.BrushOrigin.Y;
  for (const TRect& rect : rects) {
    const TRect area = IntersectRects(rect, reach);
    if (area.IsEmpty()) continue;
    for (int y = area.Top; y < area.Bottom; ++y) {
      QRgb* const line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
      if (!hatch) {
        // A solid brush fills the clipped run of each row directly.
        std::fill(line + area.Left, line + area.Right, color);
        continue;
      }
      // The row's pattern turned so that bit 0 is the rectangle's first column; the pattern repeats
      // every 8 columns.
      const unsigned row = pattern[static_cast<std::size_t>((y - originY) & 7)];
      const unsigned shift = static_cast<unsigned>(area.Left - originX) & 7u;
      // An 8-bit rotation right by shift. For example, row 0b00000001 with shift 3 gives (0x0101
      // >> 3) & 0xFF = 0x20, bit 5, which is column area.Left + 5, where (x - originX) & 7 is 0.
      const unsigned turned = ((row | (row << 8)) >> shift) & 0xFFu;
      if (opaque) {
        for (int x = area.Left, k = 0; x < area.Right; ++x, k = (k + 1) & 7)
          line[x] = (turned >> k) & 1u ? color : background;
        continue;
      }
      // Only the pattern's pixels, eight columns at a time.
      for (int x = area.Left; x < area.Right; x += 8) {
        const int count = std::min(8, area.Right - x);
        // The mask keeps only the columns inside the rectangle in the last group, and each pass
        // takes the lowest set bit. For example, count 3 and turned 0b10100101 give columns x and
        // x + 2.
        for (unsigned set = turned & ((1u << count) - 1); set != 0; set &= set - 1)
          line[x + std::countr_zero(set)] = color;
      }
    }
  }
}

TRect TImageTarget::ReachableArea(const TDrawState& state) const {
  const TRect image{0, 0, FImage.width(), FImage.height()};
  // Without a clip, the whole image can be reached.
  return state.Clip ? IntersectRects(image, *state.Clip) : image;
}

void TImageTarget::Ellipse(const TDrawState& state, const TRect& rect) {
  const bool withPen = state.Pen.Style != psClear;
  // Without a pen the fill is a pixel smaller each way, as for rectangles.
  const TRect box = withPen ? rect : TRect{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
  // Boxes up to 2^20 keep w^2 h^2 under 2^80, well within the 128-bit sums below.
  constexpr int kLargest = 1 << 20;
  if ((withPen && (state.Pen.Width > 1 || state.Pen.Style != psSolid)) || box.Width() > kLargest ||
      box.Height() > kLargest) {
    TPainterTarget::Ellipse(state, rect);
    return;
  }
  const TRect area = IntersectRects(ReachableArea(state), box);
  if (area.IsEmpty() || box.IsEmpty()) return;
  // Pixel (x, y) belongs to the figure when its centre lies in the ellipse that passes half a pixel
  // outside the box's outer pixels: with X = 2x - (Left + Right - 1), Y = 2y - (Top + Bottom - 1),
  // w and h the box's width and height, X^2 h^2 + Y^2 w^2 <= w^2 h^2. The figure is symmetric.
  const std::int64_t w = box.Width(), h = box.Height();
  // centreX is twice the centre, so X = 2x - centreX. For a box from 0 to 4, centreX = 3, x = 0
  // gives X = -3, and x = 3 gives X = 3.
  const std::int64_t centreX = static_cast<std::int64_t>(box.Left) + box.Right - 1;
  const std::int64_t centreY = static_cast<std::int64_t>(box.Top) + box.Bottom - 1;
  struct TSpan {
    bool Valid = false;
    int First = 0, Last = 0;
  };
  const auto span = [&](int y) {
    TSpan result;
    if (y < box.Top || y >= box.Bottom) return result;
    const __int128 Y = 2 * static_cast<std::int64_t>(y) - centreY;
    const __int128 room = static_cast<__int128>(w * w) * (h * h) - Y * Y * (w * w);
    if (room < 0) return result;
    const __int128 h2 = static_cast<__int128>(h) * h;
    // The floating-point square root only estimates the largest |X|. The two loops correct it to
    // the exact integer bound.
    std::int64_t m =
        static_cast<std::int64_t>(std::sqrt(static_cast<long double>(room) / static_cast<long double>(h2)));
    while (m > 0 && static_cast<__int128>(m) * m * h2 > room) --m;
    while (static_cast<__int128>(m + 1) * (m + 1) * h2 <= room) ++m;
    if (((m ^ centreX) & 1) != 0) --m;  // X has the parity of the centre
    if (m < 0) return result;
    result.Valid = true;
    // With m of the centre's parity, both halves are exact. For a 4 x 4 box at 0, row 0 gives Y =
    // -3, room = 112, m = 2, corrected to 1, so columns 1 to 2; row 1 gives m = 3, so columns 0 to
    // 3.
    result.First = static_cast<int>((centreX - m) / 2);
    result.Last = static_cast<int>((centreX + m) / 2);
    return result;
  };
  const QRgb penColor = ToQColor(state.Pen.Color).rgb();
  const QRgb brushColor = ToQColor(state.Brush.Color).rgb();
  const QRgb bkColor = ToQColor(state.BkColor).rgb();
  // Every run is clamped to the area, and fill and background pixels follow the pen mode, like the
  // outline.
  const auto paint = [&](int y, int first, int last, bool outline) {
    first = std::max(first, area.Left);
    last = std::min(last, area.Right - 1);
    QRgb* row = reinterpret_cast<QRgb*>(FImage.scanLine(y));
    for (int x = first; x <= last; ++x) {
      if (outline) {
        Plot(row + x, penColor, state.Pen.Mode);
      } else if (state.Brush.Style == bsSolid ||
                 HatchPixel(state.Brush.Style, x - state.BrushOrigin.X, y - state.BrushOrigin.Y)) {
        Plot(row + x, brushColor, state.Pen.Mode);
      } else if (state.BkMode == bkOpaque) {
        Plot(row + x, bkColor, state.Pen.Mode);
      }
    }
  };
  for (int y = area.Top; y < area.Bottom; ++y) {
    const TSpan here = span(y);
    if (!here.Valid) continue;
    if (!withPen) {
      if (state.Brush.Style != bsClear) paint(y, here.First, here.Last, false);
      continue;
    }
    // The outline: pixels of the figure with a neighbour outside it (left, right, above or below).
    const TSpan above = span(y - 1), below = span(y + 1);
    // The inner part of a row lies in both neighbouring rows' spans and excludes the row's own end
    // pixels.
    int inFirst = here.First + 1, inLast = here.Last - 1;
    if (above.Valid && below.Valid) {
      inFirst = std::max({inFirst, above.First, below.First});
      inLast = std::min({inLast, above.Last, below.Last});
    } else {
      // The figure's first and last rows have no row on one side, so they are outline only.
      inLast = inFirst - 1;
    }
    if (inFirst > inLast) {
      paint(y, here.First, here.Last, true);
      continue;
    }
    paint(y, here.First, inFirst - 1, true);
    if (state.Brush.Style != bsClear) paint(y, inFirst, inLast, false);
    paint(y, inLast + 1, here.Last, true);
  }
}

void TImageTarget::StepPolyline(const TDrawState& state, std::span<const TPoint> points, bool includeLast,
                                bool separate) {
  const TRect area = ReachableArea(state);
  if (area.IsEmpty()) return;
  const std::vector<int>& dashes = DashLengths(state.Pen.Style);
  int period = 0;
  // The period is 0 for solid pens, which turns off the dash test below.
  for (int length : dashes) period += length;
  const QRgb penColor = ToQColor(state.Pen.Color).rgb();
  const QRgb bkColor = ToQColor(state.BkColor).rgb();
  const auto plot = [&](QRgb* pixel, QRgb color) { Plot(pixel, color, state.Pen.Mode); };
  uchar* const bits = FImage.bits();
  const qsizetype bytesPerLine = FImage.bytesPerLine();
  // The style runs on from one segment to the next; separate lines start it each.
  std::int64_t styleOffset = 0;
  for (std::size_t i = 0; i + 1 < points.size(); i += separate ? 2 : 1) {
    const TLinePixels line(points[i], points[i + 1]);
    const bool lastSegment = separate || i + 2 == points.size();
    // Steps are numbered from 0. Stopping one step earlier leaves the end pixel to the next
    // segment, or out of the line altogether.
    const std::int64_t lastStep = line.Count() - ((lastSegment && includeLast) ? 1 : 2);
    if (period == 0 && area.Contains(points[i].X, points[i].Y) &&
        area.Contains(points[i + 1].X, points[i + 1].Y)) {
      // A solid line between two pixels of the area: every pixel of it lies between them.
      if (state.Pen.Mode == pmCopy) {
        line.Walk(0, lastStep, [&](std::int64_t, int x, int y) {
          reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x] = penColor;
        });
      } else {
        line.Walk(0, lastStep, [&](std::int64_t, int x, int y) {
          plot(reinterpret_cast<QRgb*>(bits + y * bytesPerLine) + x, penColor);
        });
      }
      // Separate lines restart the style. Joined segments carry on counting from the next step.
      styleOffset = separate ? 0 : styleOffset + lastStep + 1;
      continue;
    }
    // Only the steps that can fall in the area are walked, and each pixel is still checked against
    // it.
    const TLinePixels::TStepRange range = line.StepsWithin(area, 0);
    line.Walk(range.First, std::min(range.Last, lastStep), [&](std::int64_t step, int x, int y) {
      if (!area.Contains(x, y)) return;
      QRgb* pixel = reinterpret_cast<QRgb*>(bits + y * bytesPerLine) + x;
      bool on = true;
      if (period > 0) {
        // For example, with the dot pen's period of 6, positions 0 to 2 are on and 3 to 5 are off.
        // A dash at step 20 is in its 6-pixel gap.
        std::int64_t position = (styleOffset + step) % period;
        for (std::size_t d = 0; d < dashes.size(); ++d) {
          if (position < dashes[d]) {
            // Even entries of the list are dashes, and odd ones are gaps.
            on = d % 2 == 0;
            break;
          }
          position -= dashes[d];
        }
      }
      if (on) {
        plot(pixel, penColor);
      } else if (state.BkMode == bkOpaque) {
        plot(pixel, bkColor);
      }
    });
    styleOffset = separate ? 0 : styleOffset + lastStep + 1;
  }
}
