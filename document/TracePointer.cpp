// The cross-hair of the trace tool: drawn by inverting the pixels under it and removed by putting
// the saved pixels back, without repainting the document.
#include "document/TracePointer.h"

#include <cmath>
#include <limits>

#include "formula/Ipunit.h"

namespace {

// On a logarithmic axis the value's logarithm is taken as ln(value) / ln(base); zero, negative,
// infinite and NaN values all map to +infinity.
Extended AxisValue(Extended value, bool logarithmic, Extended base) {
  if (!logarithmic) return value;
  if (value > 0 && value < std::numeric_limits<Extended>::infinity()) return std::log(value) / std::log(base);
  return std::numeric_limits<Extended>::infinity();
}

// All three numbers are normalized before comparing, and both bounds count as inside.
bool Between(Extended value, Extended low, Extended high) {
  const Extended v = NormalizeNumber(value);
  return v >= NormalizeNumber(low) && v <= NormalizeNumber(high);
}

}  // namespace

TTracePointer::TTracePointer(TTracePointerOwner* owner) : FOwner(owner) {
  FHorizontal.fill(clInvalidPixel);
  FVertical.fill(clInvalidPixel);
}

Extended TTracePointer::MapX(Extended value) const {
  const TDocPropsRecord& settings = FOwner->Settings();
  return AxisValue(value, settings.LogX != 0, settings.LogBaseX);
}

Extended TTracePointer::MapY(Extended value) const {
  const TDocPropsRecord& settings = FOwner->Settings();
  return AxisValue(value, settings.LogY != 0, settings.LogBaseY);
}

bool TTracePointer::InsideView() const {
  const TDocPropsRecord& settings = FOwner->Settings();
  return Between(FX, settings.MinX, settings.MaxX) && Between(FY, settings.MinY, settings.MaxY);
}

bool TTracePointer::CanUsePixels() const {
  const TCanvas* canvas = FOwner->Canvas();
  return canvas && canvas->HasPixels();
}

void TTracePointer::SavePixels() {
  if (!CanUsePixels()) return;
  const TCanvas& canvas = *FOwner->Canvas();
  // The centre is kept so that RestorePixels writes back exactly where these pixels were read,
  // whatever FX and FY hold by then.
  FSavedCentre = TPoint{FOwner->XToScreen(FX), FOwner->YToScreen(FY)};
  // Pixels outside the image (or its clip) read as invalid and are never written back.
  for (int i = 1; i <= 2 * kArm + 1; ++i) {
    // Index i maps to offset i - 16: i = 1 gives -15, i = 16 the centre, i = 31 gives +15; index 0
    // is never used.
    const int offset = i - kArm - 1;
    FHorizontal[i] = canvas.Pixels(FSavedCentre.X + offset, FSavedCentre.Y);
    FVertical[i] = canvas.Pixels(FSavedCentre.X, FSavedCentre.Y + offset);
  }
}

void TTracePointer::RestorePixels() {
  if (!CanUsePixels()) return;
  TCanvas& canvas = *FOwner->Canvas();
  for (int i = 1; i <= 2 * kArm + 1; ++i) {
    const int offset = i - kArm - 1;
    if (FHorizontal[i] != clInvalidPixel)
      canvas.SetPixels(FSavedCentre.X + offset, FSavedCentre.Y, FHorizontal[i]);
    if (FVertical[i] != clInvalidPixel)
      canvas.SetPixels(FSavedCentre.X, FSavedCentre.Y + offset, FVertical[i]);
  }
}

void TTracePointer::Paint() {
  if (!FVisible || !CanUsePixels()) return;
  // The pixels are read again first, so a later RestorePixels puts back what lay under the
  // cross-hair now.
  SavePixels();
  TCanvas& canvas = *FOwner->Canvas();
  for (int i = 1; i <= 2 * kArm + 1; ++i) {
    // With kArm = 15 this skips i = 14 .. 18, offsets -2 .. +2.
    if (i >= kArm - 1 && i <= kArm + 3) continue;  // the gap: the centre and two pixels each side
    const int offset = i - kArm - 1;
    if (FHorizontal[i] != clInvalidPixel) {
      // Subtracting the saved colour from 0xFFFFFF gives its inverted colour.
      canvas.SetPixels(FSavedCentre.X + offset, FSavedCentre.Y, 0xFFFFFF - FHorizontal[i]);
    }
    if (FVertical[i] != clInvalidPixel) {
      canvas.SetPixels(FSavedCentre.X, FSavedCentre.Y + offset, 0xFFFFFF - FVertical[i]);
    }
  }
}

void TTracePointer::MoveTo(Extended x, Extended y) {
  // Restoring comes before FX and FY change, while the saved pixels still match the old centre.
  if (FVisible) RestorePixels();
  FX = MapX(x);
  FY = MapY(y);
  FVisible = InsideView();
  if (FVisible) Paint();
}

void TTracePointer::Hide() {
  // When the point lies outside the view nothing is restored and FVisible is left as it was.
  if (!InsideView()) return;
  if (FVisible) RestorePixels();
  FVisible = false;
}
