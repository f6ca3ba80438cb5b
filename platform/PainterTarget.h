// Canvas targets on Qt's painter: any paint device (printer pages, pictures) and images with pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <optional>

#include "platform/Graphics.h"

// Conversions between our 0x00BBGGRR colours (already resolved) and Qt's.
QColor ToQColor(TColor rgb);
TColor FromQRgb(QRgb rgb);

// The Qt font for a font description, its name substituted and its height in pixels.
QFont ToQFont(const TFontData& font);

// Draws with a painter that is opened on the device at the first drawing call and stays open until
// EndPainting, so that consecutive calls share it.
class TPainterTarget : public TCanvasTarget {
 public:
  explicit TPainterTarget(QPaintDevice* device);
  ~TPainterTarget() override;

  // Opens the painter now (drawing opens it otherwise); false when the device cannot be painted on
  // (a printer or file that cannot be opened).
  bool BeginPainting();
  // Closes the painter so that the device can be read, resized or handed on; drawing opens it again.
  void EndPainting();

  TSize SurfaceSize() const override;
  int PixelsPerInch() const override;

  void SetPixel(const TDrawState& state, int x, int y, TColor color) override;
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override;
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override;
  void Rectangle(const TDrawState& state, const TRect& rect) override;
  void Ellipse(const TDrawState& state, const TRect& rect) override;
  void FillRect(const TDrawState& state, const TRect& rect) override;
  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override;
  TSize TextExtent(const TFontData& font, std::string_view text) const override;

 protected:
  QPaintDevice* Device() const { return FDevice; }

 private:
  // The open painter with the clip of the state and the combination of the pen mode.
  QPainter& Prepare(const TDrawState& state, TPenMode mode);
  // The pen, brush and background of the state for an outlined or filled figure.
  void SetFigureTools(QPainter& painter, const TDrawState& state, bool withPen);
  // Draws the rectangle or ellipse of the outline/fill rules shared by both figures.
  void DrawBoxFigure(const TDrawState& state, const TRect& rect, bool ellipse);
  // Whether the state's hatch is drawn as lines (FillHatch): a device not made of pixels (a printed
  // page) puts a texture brush down as an opaque picture of its tile without the brush's colour, and
  // its 8 device pixels would be far finer than the screen's pattern.
  bool HatchAsLines(const TDrawState& state) const;
  // Fills the area with the hatch as the screen shows it, scaled from 96 pixels per inch to the
  // device: lines 8 pixels apart and one pixel wide in the brush's colour, aligned to the brush origin,
  // on the background colour when the background is opaque and on what is there otherwise.
  void FillHatch(QPainter& painter, const TDrawState& state, const QPainterPath& area);

  QPaintDevice* FDevice;
  std::unique_ptr<QPainter> FPainter;
  bool FRasterOps = false;
  // The device is made of pixels (an image): texture brushes are put down pixel by pixel.
  bool FPixelDevice = true;
  std::optional<TClipRegion> FAppliedClip;
  std::optional<TPenMode> FAppliedMode;
};

// An image of 32-bit pixels whose pixels can be read and written directly.
class TImageTarget : public TPainterTarget {
 public:
  TImageTarget(int width, int height);
  ~TImageTarget() override;

  // The image as drawn so far (painting is closed first).
  const QImage& Image();
  // Resizes the image, keeping the pixels that remain inside; new pixels are white.
  void Resize(int width, int height);
  // Takes the size and pixels of another image.
  void CopyFrom(TImageTarget& source);

  bool HasPixels() const override { return true; }
  TColor GetPixel(const TDrawState& state, int x, int y) const override;
  void SetPixel(const TDrawState& state, int x, int y, TColor color) override;
  void SetPixels(const TDrawState& state, std::span<const TPoint> points, TColor color) override;
  // One-pixel lines and outlines are stepped here so that each segment leaves out exactly its own
  // last pixel and a closed outline touches every pixel once (inverting it twice restores it).
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override;
  void Lines(const TDrawState& state, std::span<const TPoint> ends, bool lastPixels) override;
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override;
  void Rectangle(const TDrawState& state, const TRect& rect) override;
  // Ellipses with a one-pixel solid pen or none are set pixel by pixel, symmetric about both axes.
  void Ellipse(const TDrawState& state, const TRect& rect) override;
  // The pixels FillRect would set, written directly: the brush colour, or each hatch pixel in it
  // (the others in the background colour when the background is opaque).
  void FillRects(const TDrawState& state, std::span<const TRect> rects) override;

 private:
  bool Reachable(const TDrawState& state, int x, int y) const;
  // The part of the image the state's clip leaves.
  TRect ReachableArea(const TDrawState& state) const;
  bool SteppedPen(const TDrawState& state) const {
    return state.Pen.Style != psClear && state.Pen.Width <= 1;
  }
  // Steps the connected segments with a one-pixel pen, the style running on; the last point's pixel
  // is included when includeLast is set. With separate, the points are pairs, each stepped as a line
  // of its own (its style starting afresh, its last pixel included when includeLast is set).
  void StepPolyline(const TDrawState& state, std::span<const TPoint> points, bool includeLast,
                    bool separate = false);

  QImage FImage;
};
