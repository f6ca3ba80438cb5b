// Colours, pens, brushes, fonts, the canvas and bitmaps: the drawing layer the program paints with.
#include "platform/Graphics.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/GuiApplication.h"
#include "platform/PainterTarget.h"
#include "platform/WinApi.h"

namespace {

// Fixed values of the system colours, by index, so that drawings do not depend on the desktop.
constexpr std::array<TColor, 25> kSystemColors = {
    RGBColor(200, 200, 200),  // scroll bar
    RGBColor(0, 78, 152),     // desktop
    RGBColor(153, 180, 209),  // active caption
    RGBColor(191, 205, 219),  // inactive caption
    RGBColor(240, 240, 240),  // menu
    RGBColor(255, 255, 255),  // window
    RGBColor(100, 100, 100),  // window frame
    RGBColor(0, 0, 0),        // menu text
    RGBColor(0, 0, 0),        // window text
    RGBColor(0, 0, 0),        // caption text
    RGBColor(180, 180, 180),  // active border
    RGBColor(244, 247, 252),  // inactive border
    RGBColor(171, 171, 171),  // application workspace
    RGBColor(0, 120, 215),    // highlight
    RGBColor(255, 255, 255),  // highlight text
    RGBColor(240, 240, 240),  // button face
    RGBColor(160, 160, 160),  // button shadow
    RGBColor(109, 109, 109),  // grey text
    RGBColor(0, 0, 0),        // button text
    RGBColor(0, 0, 0),        // inactive caption text
    RGBColor(255, 255, 255),  // button highlight
    RGBColor(105, 105, 105),  // dark 3-D shadow
    RGBColor(227, 227, 227),  // 3-D light
    RGBColor(0, 0, 0),        // tooltip text
    RGBColor(255, 255, 225),  // tooltip background
};

// Compares two names byte by byte, folding only the ASCII letters A to Z to lower case, so "ARIAL"
// matches "arial" while any byte outside A to Z, including non-ASCII bytes, must be identical;
// different lengths never match.
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// One row of the substitution table: the font name as documents store it and the installed family
// drawn in its place.
struct TFontSubstitute {
  std::string_view Name;
  std::string_view Installed;
};

// The one table of font names: names stored in documents and forms, and the installed font used
// for each (metric-compatible faces where there are some).
constexpr std::array<TFontSubstitute, 5> kFontSubstitutes = {{
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Symbol", "DejaVu Sans"},
}};

}  // namespace

// Negative values are system colours: the value must have nothing set but the top bit and the low
// byte, and the index must lie in the table. So clBtnFace (0x8000000F) gives entry 15, RGB(240,
// 240, 240), while clInvalidPixel (-1) has other bits set and gives black. Positive values only
// lose their top byte, so 0x12345678 gives 0x00345678.
TColor ColorToRGB(TColor color) {
  if (color < 0) {
    const unsigned index = static_cast<unsigned>(color) & 0xFFu;
    if ((static_cast<unsigned>(color) & 0x7FFFFF00u) == 0 && index < kSystemColors.size())
      return kSystemColors[index];
    return clBlack;
  }
  return color & 0x00FFFFFF;
}

// Masking with 7 wraps any coordinate, negative ones included, into the 8-pixel cell. For example,
// bsBDiagonal at u = 3, v = 4 gives 3 + 4 == 7, a hatch pixel, and at (11, 12) the same after the
// mask.
bool HatchPixel(TBrushStyle style, int u, int v) {
  u &= 7;
  v &= 7;
  switch (style) {
    case bsHorizontal:
      return v == 0;
    case bsVertical:
      return u == 0;
    case bsFDiagonal:
      return u == v;
    case bsBDiagonal:
      return u + v == 7;
    case bsCross:
      return u == 0 || v == 0;
    case bsDiagCross:
      return u == v || u + v == 7;
    case bsSolid:
      return true;
    case bsClear:
      return false;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Pens, brushes and fonts

void TPen::Assign(const TPersistent* source) {
  // Copies the pen data directly, with no notification, since TPen has no OnChange; any other
  // source goes to the base class.
  if (const auto* pen = dynamic_cast<const TPen*>(source)) {
    FData = pen->FData;
    return;
  }
  TPersistent::Assign(source);
}

void TBrush::Assign(const TPersistent* source) {
  if (const auto* brush = dynamic_cast<const TBrush*>(source)) {
    FData = brush->FData;
    return;
  }
  TPersistent::Assign(source);
}

void TFont::Assign(const TPersistent* source) {
  if (const auto* font = dynamic_cast<const TFont*>(source)) {
    // Goes through SetData so that the owner's OnChange fires once, and only when the copied data
    // differ.
    SetData(font->FData);
    return;
  }
  TPersistent::Assign(source);
}

void TFont::SetData(const TFontData& value) {
  // Change compares the whole record first, so assigning equal data raises no OnChange.
  Change(FData, value);
}

int TFont::Size() const {
  // Height is negative for a character height, hence the leading minus. For example, Height -11 at
  // 96 pixels per inch gives 11 * 72 / 96 = 8.25, rounded to 8 points.
  return -MulDiv(FData.Height, 72, FData.PixelsPerInch);
}

void TFont::SetSize(int value) {
  // The inverse of Size: 8 points at 96 pixels per inch gives 8 * 96 / 72 = 10.67, so Height
  // becomes -11. SetHeight fires OnChange if the height changed.
  SetHeight(-MulDiv(value, FData.PixelsPerInch, 72));
}

std::string SubstituteFontName(std::string_view name) {
  for (const TFontSubstitute& entry : kFontSubstitutes) {
    // The first entry whose name matches without regard to ASCII case wins; the result is always a
    // new string, even when the name is returned unchanged.
    if (SameTextAscii(entry.Name, name)) return std::string(entry.Installed);
  }
  return std::string(name);
}

bool IsSymbolFontName(std::string_view name) {
  return SameTextAscii(name, "Symbol");
}

std::string SymbolFontText(std::string_view fontName, std::string_view text) {
  if (!IsSymbolFontName(fontName)) return std::string(text);
  // The Greek letter of each Latin letter in the symbol font's layout, UTF-8.
  static constexpr std::array<std::string_view, 26> kUpper = {
      "\u0391", "\u0392", "\u03A7", "\u0394", "\u0395", "\u03A6", "\u0393", "\u0397", "\u0399",
      "\u03D1", "\u039A", "\u039B", "\u039C", "\u039D", "\u039F", "\u03A0", "\u0398", "\u03A1",
      "\u03A3", "\u03A4", "\u03A5", "\u03C2", "\u03A9", "\u039E", "\u03A8", "\u0396"};
  static constexpr std::array<std::string_view, 26> kLower = {
      "\u03B1", "\u03B2", "\u03C7", "\u03B4", "\u03B5", "\u03C6", "\u03B3", "\u03B7", "\u03B9",
      "\u03D5", "\u03BA", "\u03BB", "\u03BC", "\u03BD", "\u03BF", "\u03C0", "\u03B8", "\u03C1",
      "\u03C3", "\u03C4", "\u03C5", "\u03D6", "\u03C9", "\u03BE", "\u03C8", "\u03B6"};
  std::string result;
  // Every Greek letter in the tables lies between U+0080 and U+07FF, so it takes two bytes in
  // UTF-8; twice the input length covers the worst case.
  result.reserve(text.size() * 2);
  // Only the bytes A to Z and a to z are replaced. Bytes of multi-byte UTF-8 sequences lie outside
  // those ranges, so they pass through unchanged, byte by byte.
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      // The letter's offset from 'A' selects the table entry: 'A' takes kUpper[0] and 'Z' takes
      // kUpper[25].
      result += kUpper[static_cast<std::size_t>(c - 'A')];
    } else if (c >= 'a' && c <= 'z') {
      result += kLower[static_cast<std::size_t>(c - 'a')];
    } else {
      result += c;
    }
  }
  return result;
}

std::vector<TFontFamily> EnumFontFamilies() {
  // The GUI application is made sure of before the font database is queried.
  EnsureGuiApplication();
  std::vector<TFontFamily> families;
  for (const QString& family : QFontDatabase::families()) {
    // Private families are skipped, so they never appear in font lists.
    if (QFontDatabase::isPrivateFamily(family)) continue;
    families.push_back(TFontFamily{family.toUtf8().toStdString(), QFontDatabase::isSmoothlyScalable(family)});
  }
  return families;
}

int FontPixelHeight(const TFontData& font) {
  // Height 0 asks for the default height; absurd heights from stored records are limited.
  const std::int64_t height = font.Height == 0  ? 11
                              : font.Height < 0 ? -static_cast<std::int64_t>(font.Height)
                                                : font.Height;
  return static_cast<int>(std::clamp<std::int64_t>(height, 1, 32767));
}

// ---------------------------------------------------------------------------------------------
// Canvas targets

void TCanvasTarget::SetPixels(const TDrawState& state, std::span<const TPoint> points, TColor color) {
  for (const TPoint& p : points) SetPixel(state, p.X, p.Y, color);
}

void TCanvasTarget::Lines(const TDrawState& state, std::span<const TPoint> ends, bool lastPixels) {
  // Takes the points in pairs; the condition i + 1 < size drops an odd last point.
  for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
    Polyline(state, ends.subspan(i, 2));
    // The state's pen colour is already resolved to RGB by TCanvas::State, so SetPixel receives a
    // plain colour.
    if (lastPixels) SetPixel(state, ends[i + 1].X, ends[i + 1].Y, state.Pen.Color);
  }
}

void TCanvasTarget::FillRects(const TDrawState& state, std::span<const TRect> rects) {
  for (const TRect& rect : rects) FillRect(state, rect);
}

// ---------------------------------------------------------------------------------------------
// Canvas

void TCanvas::SetBkMode(TBkMode value) {
  // Marks the current brush as already in effect, so that the next State(true) does not overwrite
  // the mode set here; it holds until the brush data change.
  FBrushInEffect = FBrush.Data();
  FBkMode = value;
}

void TCanvas::SetBkColor(TColor value) {
  FBrushInEffect = FBrush.Data();
  FBkColor = value;
}

TDrawState TCanvas::State(bool useBrush) {
  // FBrushInEffect starts empty, so the first use of the brush always applies it. After that, the
  // brush is applied again only when its data differ from those last applied. For example,
  // switching to a bsCross brush makes the background transparent on the next fill.
  if (useBrush && FBrushInEffect != FBrush.Data()) {
    FBrushInEffect = FBrush.Data();
    if (FBrush.Style() == bsSolid) {
      FBkMode = bkOpaque;
      FBkColor = FBrush.Color();
    } else {
      FBkMode = bkTransparent;
    }
  }
  // Every colour is resolved to RGB here, so targets never see system colour values.
  TDrawState state;
  state.Pen = FPen.Data();
  state.Pen.Color = ColorToRGB(state.Pen.Color);
  state.Brush = FBrush.Data();
  state.Brush.Color = ColorToRGB(state.Brush.Color);
  state.Font = FFont.Data();
  state.Font.Color = ColorToRGB(state.Font.Color);
  state.BkColor = ColorToRGB(FBkColor);
  state.BkMode = FBkMode;
  state.TextAlign = FTextAlign;
  state.BrushOrigin = FBrushOrigin;
  state.Clip = FClip;
  return state;
}

void TCanvas::IntersectClipRect(const TRect& rect) {
  TRect normal{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
               std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  // With no clip yet, the normalised rectangle becomes the clip, or a default rectangle if it is
  // empty. Otherwise the existing clip is narrowed. For example, {10, 5, 2, 8} is first turned
  // into {2, 5, 10, 8}.
  FClip = FClip ? IntersectRects(*FClip, normal) : (normal.IsEmpty() ? TRect{} : normal);
}

TRect TCanvas::ClipRect() const {
  TRect surface;
  // Without a target the surface is a default rectangle, and the result is that rectangle
  // intersected with any clip.
  if (FTarget) {
    const TSize size = FTarget->SurfaceSize();
    surface = TRect{0, 0, size.cx, size.cy};
  }
  return FClip ? IntersectRects(surface, *FClip) : surface;
}

void TCanvas::MoveTo(int x, int y) {
  FPenPos = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
  // The pen position moves even when there is no target, so a later LineTo continues from (x, y).
  const TPoint points[2] = {FPenPos, TPoint{x, y}};
  FPenPos = points[1];
  // State(false) leaves the brush and the background untouched; lines use whatever background is
  // already in effect.
  if (FTarget) FTarget->Polyline(State(false), points);
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (FTarget && points.size() >= 2) FTarget->Polyline(State(false), points);
}

void TCanvas::Lines(std::span<const TPoint> ends, bool lastPixels) {
  // Rounds the count down to even; for example, 5 points keep the first 4, and a single point
  // leaves nothing to draw and the pen position unchanged.
  ends = ends.first(ends.size() / 2 * 2);
  if (ends.empty()) return;
  FPenPos = ends.back();
  if (FTarget) FTarget->Lines(State(false), ends, lastPixels);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (FTarget && !points.empty()) FTarget->Polygon(State(true), points);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (!FTarget) return;
  // Corners are normalised, so Rectangle(10, 10, 0, 0) draws the same as Rectangle(0, 0, 10, 10).
  FTarget->Rectangle(State(true), TRect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                        std::max(top, bottom)});
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (!FTarget) return;
  FTarget->Ellipse(State(true), TRect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                      std::max(top, bottom)});
}

void TCanvas::FillRect(const TRect& rect) {
  if (!FTarget) return;
  const TRect normal{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                     std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  // Even an empty rectangle puts the brush into effect.
  const TDrawState state = State(true);
  if (!normal.IsEmpty()) FTarget->FillRect(state, normal);
}

void TCanvas::FillRects(std::span<const TRect> rects) {
  if (!FTarget || rects.empty()) return;
  const auto normal = [](const TRect& r) { return r.Left <= r.Right && r.Top <= r.Bottom; };
  const TDrawState state = State(true);
  // The common case passes the caller's span through without copying; only when some rectangle is
  // reversed is a normalised copy made.
  if (std::all_of(rects.begin(), rects.end(), normal)) {
    FTarget->FillRects(state, rects);
    return;
  }
  std::vector<TRect> normalized(rects.begin(), rects.end());
  for (TRect& r : normalized) {
    r = TRect{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
              std::max(r.Top, r.Bottom)};
  }
  FTarget->FillRects(state, normalized);
}

void TCanvas::FillColor(const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  const TBrushData saved = FBrush.Data();
  // The temporary solid brush differs from the one in effect, so State(true) switches the
  // background to opaque in this colour. Restoring the saved brush then makes the next brush use
  // apply that brush again, so an earlier SetBkMode or SetBkColor no longer holds after this call.
  FBrush.SetData(TBrushData{color, bsSolid});
  FillRect(rect);
  FBrush.SetData(saved);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (!FTarget) return;
  // The brush is put into effect even for empty text.
  const TDrawState state = State(true);
  if (!text.empty()) FTarget->TextOut(state, x, y, text);
}

TSize TCanvas::TextExtent(std::string_view text) const {
  return FTarget ? FTarget->TextExtent(FFont.Data(), text) : TSize{};
}

TColor TCanvas::Pixels(int x, int y) const {
  if (!FTarget) return clInvalidPixel;
  TDrawState state;
  // Reading depends only on the clip, so pixels outside the clip read as clInvalidPixel.
  state.Clip = FClip;
  return FTarget->GetPixel(state, x, y);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  if (!FTarget) return;
  // A pixel depends on the clip alone.
  TDrawState state;
  state.Clip = FClip;
  FTarget->SetPixel(state, x, y, ColorToRGB(color));
}

void TCanvas::SetPixels(std::span<const TPoint> points, TColor color) {
  if (!FTarget || points.empty()) return;
  TDrawState state;
  state.Clip = FClip;
  FTarget->SetPixels(state, points, ColorToRGB(color));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  if (!FTarget || dest.IsEmpty() || sourceRect.IsEmpty()) return;
  // A copy onto its own surface reads everything before writing.
  const int width = dest.Width();
  const int height = dest.Height();
  const TRect reach = IntersectRects(dest, ClipRect());
  if (reach.IsEmpty()) return;
  std::vector<TColor> pixels(static_cast<std::size_t>(reach.Width()) *
                             static_cast<std::size_t>(reach.Height()));
  std::size_t i = 0;
  for (int y = reach.Top; y < reach.Bottom; ++y) {
    const int sy = sourceRect.Top +
                   static_cast<int>(static_cast<long long>(y - dest.Top) * sourceRect.Height() / height);
    for (int x = reach.Left; x < reach.Right; ++x) {
      const int sx = sourceRect.Left +
                     static_cast<int>(static_cast<long long>(x - dest.Left) * sourceRect.Width() / width);
      // The source's own clip and surface apply here, and pixels it cannot give come back as
      // clInvalidPixel.
      pixels[i++] = source.Pixels(sx, sy);
    }
  }
  i = 0;
  for (int y = reach.Top; y < reach.Bottom; ++y) {
    for (int x = reach.Left; x < reach.Right; ++x) {
      const TColor color = pixels[i++];
      // Pixels the source could not give are skipped, leaving the destination as it was; SetPixels
      // also converts the colour to RGB and honours this canvas's clip.
      if (color != clInvalidPixel) SetPixels(x, y, color);
    }
  }
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
  const TRect area{0, 0, bitmap.Width(), bitmap.Height()};
  // Destination and source have the same size, so no stretching takes place.
  CopyRect(TRect{x, y, x + area.Right, y + area.Bottom}, bitmap.Canvas(), area);
}

// ---------------------------------------------------------------------------------------------
// Edges and frames

namespace {

// Draws one line of an edge: top and left in the first colour, bottom and right in the second
// (which wins the corners it shares with the first).
void EdgeLine(TCanvas& canvas, const TRect& r, unsigned flags, TColor topLeft, TColor bottomRight) {
  // Bottom and right lines are filled after top and left, so they take the shared corners. Each
  // FillColor leaves the brush as it was.
  if (r.IsEmpty()) return;
  if (flags & BF_TOP) canvas.FillColor(TRect{r.Left, r.Top, r.Right, r.Top + 1}, topLeft);
  if (flags & BF_LEFT) canvas.FillColor(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft);
  if (flags & BF_BOTTOM) canvas.FillColor(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  if (flags & BF_RIGHT) canvas.FillColor(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
}

// Moves each drawn side in by one pixel, so the next line or the BF_MIDDLE fill lies inside the
// one just drawn.
void Shrink(TRect& r, unsigned flags) {
  if (flags & BF_LEFT) ++r.Left;
  if (flags & BF_TOP) ++r.Top;
  if (flags & BF_RIGHT) --r.Right;
  if (flags & BF_BOTTOM) --r.Bottom;
}

}  // namespace

void DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags) {
  TRect r = rect;
  const bool mono = (flags & BF_MONO) != 0;
  const bool flat = (flags & BF_FLAT) != 0;
  // If an edge sets both raised and sunken bits for a line, the raised colours are chosen.
  const unsigned outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const unsigned inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  if (outer) {
    TColor tl = clBlack, br = clBlack;
    // With BF_MONO the outer line stays black, while the inner line below uses clWindow.
    if (mono) {
    } else if (flat) {
      tl = br = clBtnShadow;
    } else if (outer & BDR_RAISEDOUTER) {
      tl = (flags & BF_SOFT) ? clBtnHighlight : cl3DLight;
      br = cl3DDkShadow;
    } else {
      tl = clBtnShadow;
      br = clBtnHighlight;
    }
    EdgeLine(canvas, r, flags, tl, br);
    Shrink(r, flags);
  }
  if (inner) {
    TColor tl = clBlack, br = clBlack;
    if (mono) {
      tl = br = clWindow;
    } else if (flat) {
      tl = br = clBtnFace;
    } else if (inner & BDR_RAISEDINNER) {
      tl = clBtnHighlight;
      br = clBtnShadow;
    } else {
      tl = cl3DDkShadow;
      br = cl3DLight;
    }
    EdgeLine(canvas, r, flags, tl, br);
    Shrink(r, flags);
  }
  if (flags & BF_MIDDLE) canvas.FillColor(r, clBtnFace);
  // Without BF_ADJUST the caller's rectangle is left untouched, though the lines are drawn.
  if (flags & BF_ADJUST) rect = r;
}

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  // Each pass shrinks the rectangle by one pixel on every side, stopping early once it is empty.
  // For example, {0, 0, 10, 10} with width 2 ends as {2, 2, 8, 8}.
  for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
    const TRect r = rect;
    // The top line stops at Right - 1 and the left line at Bottom - 1, so the bottom-colour lines
    // own the top-right and bottom-left corners.
    canvas.FillColor(TRect{r.Left, r.Top, r.Right - 1, r.Top + 1}, topColor);
    canvas.FillColor(TRect{r.Left, r.Top, r.Left + 1, r.Bottom - 1}, topColor);
    canvas.FillColor(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomColor);
    canvas.FillColor(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, bottomColor);
    rect = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
}

void FrameRect(TCanvas& canvas, const TRect& rect, TColor color) {
  TRect r = rect;
  EdgeLine(canvas, r, BF_RECT, color, color);
}

void DrawFocusRect(TCanvas& canvas, const TRect& rect) {
  if (rect.IsEmpty()) return;
  const TPenData saved = canvas.Pen().Data();
  const TBrushData savedBrush = canvas.Brush().Data();
  canvas.Pen().SetStyle(psDot);
  canvas.Pen().SetMode(pmNot);
  canvas.Pen().SetWidth(1);
  // A clear brush makes State(true) switch the background to transparent, so the gaps between dots
  // are not filled. Inverting with pmNot means drawing the same rectangle again restores the
  // pixels.
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(rect);
  // Pen and brush are restored, but the transparent background set by the clear brush stays until
  // a different brush is used.
  canvas.Pen().SetData(saved);
  canvas.Brush().SetData(savedBrush);
}

// ---------------------------------------------------------------------------------------------
// Bitmaps

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(int width, int height) {
  EnsureGuiApplication();
  // Negative sizes are clamped to 0 before the image target is made. The canvas is then pointed at
  // the target the bitmap owns.
  FTarget = std::make_unique<TImageTarget>(std::max(width, 0), std::max(height, 0));
  FCanvas.SetTarget(FTarget.get());
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
  return FTarget->SurfaceSize().cx;
}

int TBitmap::Height() const {
  return FTarget->SurfaceSize().cy;
}

void TBitmap::Assign(const TPersistent* source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(source);
  // A null source empties the bitmap, another bitmap is copied, and any other type goes to the
  // base class.
  if (!source || bitmap) {
    // Assigning a bitmap to itself skips the copy but still raises Changed.
    if (bitmap != this) {
      const int width = bitmap ? bitmap->Width() : 0;
      const int height = bitmap ? bitmap->Height() : 0;
      FTarget = std::make_unique<TImageTarget>(width, height);
      if (bitmap) FTarget->CopyFrom(*bitmap->FTarget);
      // The new target replaces the old one, which is destroyed at that point, so the canvas must
      // be pointed at the new target right away.
      FCanvas.SetTarget(FTarget.get());
      FPixelFormat = bitmap ? bitmap->FPixelFormat : pf24bit;
    }
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

void TBitmap::Changed() {
  if (OnChange) OnChange(this);
}

std::string TBitmap::SaveToBytes() const {
  platform::TBmpImage image;
  image.Width = Width();
  image.Height = Height();
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
  const TDrawState state;
  // A default state has no clip, so every pixel of the surface is read. Rows are stored top to
  // bottom at index y * Width + x.
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                   static_cast<std::size_t>(x)] = FTarget->GetPixel(state, x, y);
  return platform::EncodeBmp(image, FPixelFormat == pf4bit ? 4 : 24);
}

TColor TBitmap::FormatColor(TColor color) const {
  // Except for pf4bit, a colour only loses its top byte.
  if (FPixelFormat != pf4bit) return color & 0x00FFFFFF;
  return platform::StandardPalette16[platform::NearestPaletteIndex16(color)];
}

bool TBitmap::LoadFromBytes(std::string_view bytes, int maxWidth, int maxHeight) {
  platform::TBmpImage image;
  // Decoding goes into a separate image and target, which replace the current ones only on
  // success, so a failure leaves the bitmap as it was.
  if (!platform::DecodeBmp(bytes, maxWidth, maxHeight, image)) return false;
  auto target = std::make_unique<TImageTarget>(image.Width, image.Height);
  const TDrawState state;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      target->SetPixel(state, x, y,
                       image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                                    static_cast<std::size_t>(x)]);
  FTarget = std::move(target);
  FCanvas.SetTarget(FTarget.get());
  Changed();
  return true;
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Resizes in place only when a size differs, so the canvas keeps pointing at the same target.
  // Changed is not raised here.
  if (width != Width() || height != Height()) FTarget->Resize(width, height);
}
