// Windows above all others for feedback drawn across windows (drag outlines, splitter bars over
// several windows): they let the mouse through, never take the activation, and show only what was
// drawn on them.
#pragma once

#include <memory>

#include "platform/Graphics.h"
#include "platform/Types.h"

// An overlay over a rectangle of the screen. Its canvas's coordinates start at the rectangle's
// top-left corner. The overlay starts empty (black counts as empty and shows nothing); drawing with
// pmXor or pmNot twice empties it again. It is shown while anything is drawn on it.
class TOverlayWindow {
 public:
  explicit TOverlayWindow(const TRect& screenRect);
  ~TOverlayWindow();
  TOverlayWindow(const TOverlayWindow&) = delete;
  TOverlayWindow& operator=(const TOverlayWindow&) = delete;

  TCanvas& Canvas();
  TRect BoundsRect() const;
  // Moves the overlay, emptying it.
  void SetBoundsRect(const TRect& screenRect);
  void Clear();
  // Whether the overlay's window is shown now (something is drawn on it).
  bool Showing() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The overlay over the whole screen; GetDC(0) draws on it in screen coordinates.
TOverlayWindow& DesktopOverlay();
