// Panels: windowed containers with a raised or lowered bevel, a border and a centred caption.
#pragma once

#include <cstdint>

#include "platform/Controls.h"

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

// A panel's frame is, from its edge inwards, the outer bevel, the border (BorderWidth pixels in the
// panel's colour) and the inner bevel. The border width is outside the client area, as for every
// window control; the bevels are inside it, and the children are aligned within them.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  // Whether the caption is drawn in the middle of the panel.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);

  void Dispatch(TMessage& message) override;

 protected:
  void AdjustClientRect(TRect& rect) override;
  // Bevels, border, background and the caption, centred.
  void Paint() override;
  // Draws the frame with the window's top-left corner at origin; returns what lies inside it.
  TRect PaintFrame(TCanvas& canvas, TPoint origin);

 private:
  void BordersChanged();

  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
};
