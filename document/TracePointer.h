// The cross-hair of the trace tool: drawn by inverting the pixels under it and removed by putting
// the saved pixels back, without repainting the document.
#pragma once

#include <array>

#include "document/Records.h"
#include "formula/Extended.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

// What the trace pointer needs of its document.
class TTracePointerOwner {
 public:
  virtual ~TTracePointerOwner() = default;
  // The canvas the document paints on now: its window's image, or a printer or picture canvas.
  virtual TCanvas* Canvas() const = 0;
  // The document's settings: the view bounds and the logarithmic axes.
  virtual const TDocPropsRecord& Settings() const = 0;
  // Column and row of an axis coordinate.
  virtual int XToScreen(Extended x) const = 0;
  virtual int YToScreen(Extended y) const = 0;
};

class TTracePointer : public TObject {
 public:
  // Hidden until moved to a point inside the view.
  explicit TTracePointer(TTracePointerOwner* owner);

  // The traced point in axis coordinates.
  Extended X() const { return FX; }
  Extended Y() const { return FY; }
  bool Visible() const { return FVisible; }

  // The axis coordinate of a value: on a logarithmic axis its logarithm to the axis base, +infinity
  // for values that are not positive and finite; otherwise the value.
  Extended MapX(Extended value) const;
  Extended MapY(Extended value) const;

  // Reads the 31 pixels of the row and of the column through the point's pixel.
  void SavePixels();
  // Writes the saved pixels back where they were read.
  void RestorePixels();
  // While visible: saves the pixels and inverts both arms, leaving the point and two pixels on each
  // side of it untouched. Canvases without pixels (printers, pictures) get no cross-hair.
  void Paint();
  // Removes the cross-hair, moves to the point (world values) and shows it there when the point lies
  // inside the view, edges included.
  void MoveTo(Extended x, Extended y);
  // Removes the cross-hair when the point lies inside the view.
  void Hide();

 private:
  static constexpr int kArm = 15;  // pixels on each side of the centre
  bool InsideView() const;
  bool CanUsePixels() const;

  TTracePointerOwner* FOwner;
  Extended FX = 0;
  Extended FY = 0;
  // Index 1..31 for centre - 15 .. centre + 15; clInvalidPixel where no pixel could be read.
  std::array<TColor, 2 * kArm + 2> FHorizontal{};
  std::array<TColor, 2 * kArm + 2> FVertical{};
  TPoint FSavedCentre;
  bool FVisible = false;
};
