// Colours, pens, brushes, fonts, the canvas and bitmaps: the drawing layer the program paints with.
//
// Geometry follows the classic raster rules so that pixel-exact drawings come out as designed: all
// coordinates are integer device pixels, drawing is aliased, a one-pixel line leaves out its last
// pixel, rectangles and ellipses exclude their right and bottom edges, and hatch patterns are aligned
// to the device. A canvas draws through a TCanvasTarget, so the same painting code serves an image,
// a printer page or a recorder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Classes.h"
#include "platform/Types.h"

// A colour as 0x00BBGGRR (red in the low byte). A value with the top bit set names a system colour
// by the index in its low byte; ColorToRGB resolves it.
using TColor = std::int32_t;

constexpr TColor RGBColor(int red, int green, int blue) {
  return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// What reading a pixel gives where there is none (outside the surface or its clip, or a surface
// without pixels).
constexpr TColor clInvalidPixel = -1;

// System colours: the top bit and the index of the colour in the system's table. Stored files keep
// these values, so the indices are fixed.
constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// The plain 0x00BBGGRR value of a colour: system colours are looked up (an unknown index gives
// black), other values lose their top byte.
TColor ColorToRGB(TColor color);

// ---------------------------------------------------------------------------------------------
// Pens, brushes and fonts

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

// How a pen and the brush of a filled figure combine with the pixels below: copy the colour, invert
// the pixels (the colour is not used), or exclusive-or the colour into them. Inversion and
// exclusive-or need a surface with pixels; elsewhere they copy.
enum TPenMode : std::uint8_t { pmCopy, pmNot, pmXor };

// Line ends. With the round default a one-pixel line leaves out its last pixel and a wider line
// gets round ends; square ends reach half the width beyond both end points (a one-pixel line then
// includes its last pixel); flat ends stop at the end points.
enum TPenCap : std::uint8_t { pcRound, pcSquare, pcFlat };

struct TPenData {
  TColor Color = clBlack;
  int Width = 1;  // pixels; values below 1 draw as 1
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  TPenCap Cap = pcRound;

  friend bool operator==(const TPenData&, const TPenData&) = default;
};

class TPen : public TPersistent {
 public:
  void Assign(const TPersistent* source) override;

  TColor Color() const { return FData.Color; }
  void SetColor(TColor value) { FData.Color = value; }
  int Width() const { return FData.Width; }
  void SetWidth(int value) { FData.Width = value; }
  TPenStyle Style() const { return FData.Style; }
  void SetStyle(TPenStyle value) { FData.Style = value; }
  TPenMode Mode() const { return FData.Mode; }
  void SetMode(TPenMode value) { FData.Mode = value; }
  TPenCap Cap() const { return FData.Cap; }
  void SetCap(TPenCap value) { FData.Cap = value; }

  const TPenData& Data() const { return FData; }
  void SetData(const TPenData& value) { FData = value; }

 private:
  TPenData FData;
};

// Solid, hollow, and the six hatches of lines 8 pixels apart.
enum TBrushStyle : std::uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,  // "\": down from left to right
  bsBDiagonal,  // "/": up from left to right
  bsCross,
  bsDiagCross
};

// Whether hatch pattern pixel (u, v), u and v in 0..7 counted from the brush origin, is in the
// hatch colour. The patterns repeat every 8 pixels in both directions.
bool HatchPixel(TBrushStyle style, int u, int v);

struct TBrushData {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;

  friend bool operator==(const TBrushData&, const TBrushData&) = default;
};

class TBrush : public TPersistent {
 public:
  void Assign(const TPersistent* source) override;

  TColor Color() const { return FData.Color; }
  void SetColor(TColor value) { FData.Color = value; }
  TBrushStyle Style() const { return FData.Style; }
  void SetStyle(TBrushStyle value) { FData.Style = value; }

  const TBrushData& Data() const { return FData; }
  void SetData(const TBrushData& value) { FData = value; }

 private:
  TBrushData FData;
};

// Font styles as bits, the same bits as stored font records use.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

struct TFontData {
  std::string Name = "MS Sans Serif";
  // Negative: the character height in pixels; positive: the cell height (character height and
  // internal leading); 0: the default height.
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;
  int Orientation = 0;  // counter-clockwise rotation of the text, in tenths of a degree
  int PixelsPerInch = 96;

  friend bool operator==(const TFontData&, const TFontData&) = default;
};

// A font description; OnChange tells its owner (a control) when a property changed.
class TFont : public TPersistent {
 public:
  void Assign(const TPersistent* source) override;

  const std::string& Name() const { return FData.Name; }
  void SetName(const std::string& value) { Change(FData.Name, value); }
  int Height() const { return FData.Height; }
  void SetHeight(int value) { Change(FData.Height, value); }
  // Size in points: Height = -Size * PixelsPerInch / 72, rounded.
  int Size() const;
  void SetSize(int value);
  TColor Color() const { return FData.Color; }
  void SetColor(TColor value) { Change(FData.Color, value); }
  TFontStyles Style() const { return FData.Style; }
  void SetStyle(TFontStyles value) { Change(FData.Style, value); }
  int Orientation() const { return FData.Orientation; }
  void SetOrientation(int value) { Change(FData.Orientation, value); }
  int PixelsPerInch() const { return FData.PixelsPerInch; }
  void SetPixelsPerInch(int value) { Change(FData.PixelsPerInch, value); }

  const TFontData& Data() const { return FData; }
  void SetData(const TFontData& value);

  std::function<void(TObject* sender)> OnChange;

 private:
  template <class V>
  void Change(V& field, const V& value) {
    if (field == value) return;
    field = value;
    if (OnChange) OnChange(this);
  }

  TFontData FData;
};

// The installed font that stands for a font name that documents and forms store ("MS Sans Serif",
// "Arial", "Times New Roman", "Symbol", "Courier New", compared without regard to case); other names
// are returned unchanged.
std::string SubstituteFontName(std::string_view name);

// Whether the font name is the symbol font ("Symbol", compared without regard to case), whose
// letters stand for Greek letters.
bool IsSymbolFontName(std::string_view name);
// The text as the symbol font shows it: for the symbol font each Latin letter becomes the Greek
// letter it stands for there ("p" is pi); other characters and other fonts' texts stay as they are.
// The installed font that stands for the symbol font draws Greek letters only by their own codes.
std::string SymbolFontText(std::string_view fontName, std::string_view text);

// The font's character height in pixels as the drawing surfaces use it (at least 1).
int FontPixelHeight(const TFontData& font);

// An installed font family: its name and whether it is an outline font that scales to every size
// (the kind the font lists mark as scalable).
struct TFontFamily {
  std::string Name;
  bool Scalable = false;
};
// Every installed font family of every writing system, each once, in the font database's order. The
// printer's fonts are the screen's here.
std::vector<TFontFamily> EnumFontFamilies();

// ---------------------------------------------------------------------------------------------
// Canvas

enum TBkMode : std::uint8_t { bkOpaque, bkTransparent };

// Text alignment flags: one horizontal and one vertical value, or-ed. 0 is left and top.
enum TTextAlign : unsigned { taLeft = 0, taRight = 1, taCenter = 2, taTop = 0, taBottom = 4, taBaseline = 8 };
constexpr unsigned taHorizontalMask = 3;
constexpr unsigned taVerticalMask = 12;

// The clip of a canvas: no value means the whole surface.
using TClipRegion = std::optional<TRect>;

// Everything a drawing call depends on, with colours already resolved to 0x00BBGGRR.
struct TDrawState {
  TPenData Pen;
  TBrushData Brush;
  TFontData Font;
  TColor BkColor = clWhite;
  TBkMode BkMode = bkOpaque;
  unsigned TextAlign = taLeft | taTop;
  TPoint BrushOrigin;
  TClipRegion Clip;
};

// A surface a canvas draws on. Rectangles arrive with Left <= Right and Top <= Bottom.
class TCanvasTarget {
 public:
  virtual ~TCanvasTarget() = default;

  // Size of the surface in device pixels.
  virtual TSize SurfaceSize() const = 0;
  virtual int PixelsPerInch() const { return 96; }
  // True when pixels can be read back (images); false for printers and recorders.
  virtual bool HasPixels() const { return false; }
  // The pixel's colour; clInvalidPixel outside the surface or the clip, or without pixels.
  virtual TColor GetPixel(const TDrawState& /*state*/, int /*x*/, int /*y*/) const { return clInvalidPixel; }

  // One pixel in the colour, whatever the pen mode; nothing outside the surface or the clip.
  virtual void SetPixel(const TDrawState& state, int x, int y, TColor color) = 0;
  // SetPixel at each point in turn.
  virtual void SetPixels(const TDrawState& state, std::span<const TPoint> points, TColor color);
  // Connected lines with the pen; the last point's pixel is left out as LineTo does.
  virtual void Polyline(const TDrawState& state, std::span<const TPoint> points) = 0;
  // Separate lines, from ends[2k] to ends[2k + 1], each drawn in turn as Polyline draws two points;
  // with lastPixels each line's second end is then set to the pen colour, as SetPixel sets it.
  virtual void Lines(const TDrawState& state, std::span<const TPoint> ends, bool lastPixels);
  // A closed outline with the pen, filled (alternate rule) with the brush.
  virtual void Polygon(const TDrawState& state, std::span<const TPoint> points) = 0;
  // Outline with the pen on the columns Left and Right - 1 and rows Top and Bottom - 1, inside
  // filled with the brush; without a pen only the brush fills Left..Right - 2 by Top..Bottom - 2.
  virtual void Rectangle(const TDrawState& state, const TRect& rect) = 0;
  // The ellipse inscribed in the rectangle, with the same extent rules as Rectangle.
  virtual void Ellipse(const TDrawState& state, const TRect& rect) = 0;
  // The rectangle (right and bottom edges excluded) with the brush, copying whatever the pen mode.
  virtual void FillRect(const TDrawState& state, const TRect& rect) = 0;
  // FillRect of each rectangle in turn (an image fills them without the painter).
  virtual void FillRects(const TDrawState& state, std::span<const TRect> rects);
  // One line of text in the font at the reference point, aligned as the state says.
  virtual void TextOut(const TDrawState& state, int x, int y, std::string_view text) = 0;
  // Width of the text and height of the font's character cell.
  virtual TSize TextExtent(const TFontData& font, std::string_view text) const = 0;
};

class TBitmap;

// Drawing with a pen, a brush and a font onto a target (not owned).
class TCanvas : public TPersistent {
 public:
  TCanvas() = default;
  explicit TCanvas(TCanvasTarget* target) : FTarget(target) {}

  TCanvasTarget* Target() const { return FTarget; }
  void SetTarget(TCanvasTarget* target) { FTarget = target; }

  TPen& Pen() { return FPen; }
  const TPen& Pen() const { return FPen; }
  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }

  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint value) { FPenPos = value; }

  // The background fills the gaps of styled lines and hatches and the cell behind text when
  // opaque. Using a changed brush resets it: a solid brush makes it opaque in the brush colour, any
  // other brush transparent. SetBkMode and SetBkColor hold until the brush changes again.
  TBkMode BkMode() const { return FBkMode; }
  void SetBkMode(TBkMode value);
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor value);

  unsigned TextAlign() const { return FTextAlign; }
  void SetTextAlign(unsigned value) { FTextAlign = value; }

  // The device point where hatch patterns start.
  TPoint BrushOrigin() const { return FBrushOrigin; }
  void SetBrushOrigin(TPoint value) { FBrushOrigin = value; }

  // The current clip, to be saved and given back to SetClipRegion later.
  const TClipRegion& ClipRegion() const { return FClip; }
  // Replaces the clip; no value removes it.
  void SetClipRegion(const TClipRegion& region) { FClip = region; }
  // Narrows the clip to its common part with the rectangle.
  void IntersectClipRect(const TRect& rect);
  // The part of the surface drawing can reach.
  TRect ClipRect() const;

  bool HasPixels() const { return FTarget && FTarget->HasPixels(); }

  void MoveTo(int x, int y);
  // A line with the pen from the pen position to (x, y), which becomes the pen position.
  void LineTo(int x, int y);
  void Polyline(std::span<const TPoint> points);
  // Separate lines from ends[2k] to ends[2k + 1], as MoveTo and LineTo draw them one after the other;
  // with lastPixels each is followed by SetPixels of its second end in the pen colour (the pixel LineTo
  // leaves out). The pen position becomes the last end. An odd last point is left out.
  void Lines(std::span<const TPoint> ends, bool lastPixels = false);
  void Polygon(std::span<const TPoint> points);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Ellipse(int left, int top, int right, int bottom);
  void FillRect(const TRect& rect);
  // FillRect of each rectangle in turn, in one call to the surface: a shape made of many rectangles
  // (a region painted cell by cell) is filled at the cost of its pixels. Nothing for an empty list.
  void FillRects(std::span<const TRect> rects);
  // Fills the rectangle in a solid colour and keeps the brush as it was; an empty rectangle is left
  // alone.
  void FillColor(const TRect& rect, TColor color);
  void TextOut(int x, int y, std::string_view text);
  TSize TextExtent(std::string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

  TColor Pixels(int x, int y) const;
  void SetPixels(int x, int y, TColor color);
  // SetPixels at each point in turn.
  void SetPixels(std::span<const TPoint> points, TColor color);

  // Copies the pixels of a rectangle of another canvas (or of this one) into the destination
  // rectangle, stretched to it pixel by pixel (nearest pixel) when the sizes differ. Pixels the
  // source cannot give (outside it or its clip, or a source without pixels) are left out.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
  // Copies the whole bitmap with its top-left corner at (x, y).
  void Draw(int x, int y, TBitmap& bitmap);

 private:
  // The drawing state; with useBrush the brush is put into effect first (see BkMode).
  TDrawState State(bool useBrush);

  TCanvasTarget* FTarget = nullptr;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos;
  TBkMode FBkMode = bkOpaque;
  TColor FBkColor = clWhite;
  std::optional<TBrushData> FBrushInEffect;
  unsigned FTextAlign = taLeft | taTop;
  TPoint FBrushOrigin;
  TClipRegion FClip;
};

// ---------------------------------------------------------------------------------------------
// Edges and frames

// The parts of a three-dimensional edge: the outer and inner line, raised or sunken.
enum : unsigned {
  BDR_RAISEDOUTER = 0x0001,
  BDR_SUNKENOUTER = 0x0002,
  BDR_RAISEDINNER = 0x0004,
  BDR_SUNKENINNER = 0x0008,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};
// Which sides DrawEdge draws and what else it does.
enum : unsigned {
  BF_LEFT = 0x0001,
  BF_TOP = 0x0002,
  BF_RIGHT = 0x0004,
  BF_BOTTOM = 0x0008,
  BF_TOPLEFT = BF_TOP | BF_LEFT,
  BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
  BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
  BF_MIDDLE = 0x0800,  // fills the inside with the button face
  BF_SOFT = 0x1000,    // raised outer lines use the highlight instead of the 3-D light
  BF_ADJUST = 0x2000,  // rect becomes the inside
  BF_FLAT = 0x4000,    // one-colour shadow lines instead of the 3-D ones
  BF_MONO = 0x8000,    // black lines
};

// Draws an edge of one or two lines along the sides of the rectangle (its right and bottom lines on
// the columns Right - 1 and rows Bottom - 1). Raised lines are light at the top and left and dark at
// the bottom and right, sunken ones the other way round; the outer line is drawn first. Colours:
// raised outer cl3DLight (clBtnHighlight with BF_SOFT) / cl3DDkShadow, raised inner clBtnHighlight /
// clBtnShadow, sunken outer clBtnShadow / clBtnHighlight, sunken inner cl3DDkShadow / cl3DLight.
// The canvas's pen and brush are kept.
void DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags);
// Draws width nested frames: the top and left lines in topColor, the bottom and right lines in
// bottomColor (which also takes the top-right and bottom-left corner pixels); rect becomes the inside.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
// A one-pixel frame along the inside of the rectangle in the colour.
void FrameRect(TCanvas& canvas, const TRect& rect, TColor color);
// A dotted one-pixel frame that inverts the pixels (drawn twice it is gone).
void DrawFocusRect(TCanvas& canvas, const TRect& rect);

// ---------------------------------------------------------------------------------------------
// Bitmaps

class TImageTarget;

// The bits per pixel of a bitmap's file and clipboard forms: 24-bit colour, or the 16 colours of the
// standard palette (each pixel takes the nearest one). Drawing always keeps full colours.
enum TPixelFormat : std::uint8_t { pf24bit, pf4bit };

// An image of 32-bit pixels with a canvas on it. New pixels are white.
class TBitmap : public TPersistent {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;

  int Width() const;
  int Height() const;
  // Resizes the image, keeping the pixels that remain inside it; negative sizes count as 0.
  void SetSize(int width, int height);
  void SetWidth(int value) { SetSize(value, Height()); }
  void SetHeight(int value) { SetSize(Width(), value); }

  TCanvas& Canvas() { return FCanvas; }
  bool Empty() const { return Width() == 0 || Height() == 0; }

  // Copies the size and pixels of another bitmap (nullptr empties this one); OnChange follows.
  void Assign(const TPersistent* source) override;
  // Tells whoever watches the bitmap that its pixels changed.
  void Changed();
  std::function<void(TObject* sender)> OnChange;

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value) { FPixelFormat = value; }
  // The colour a pixel takes in the file and clipboard forms of the pixel format.
  TColor FormatColor(TColor color) const;

  // The bitmap as a bitmap file image of its pixel format.
  std::string SaveToBytes() const;
  // Reads a bitmap file image (uncompressed, 1 to 32 bits per pixel) of at most maxWidth x maxHeight
  // pixels; false, and the bitmap unchanged, for anything else.
  bool LoadFromBytes(std::string_view bytes, int maxWidth, int maxHeight);

  // The image target behind the canvas (for the platform's own use).
  TImageTarget& ImageTarget() { return *FTarget; }

 private:
  std::unique_ptr<TImageTarget> FTarget;
  TCanvas FCanvas;
  TPixelFormat FPixelFormat = pf24bit;
};
