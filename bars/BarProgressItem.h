// Progress items: static texts with a progress bar after their caption (a status bar's panel that
// shows how far a computation got).
#pragma once

#include "bars/BarStatic.h"

class TBarProgressItem : public TBarStatic {
 public:
  explicit TBarProgressItem(TComponent* owner);

  int Min() const { return FMin; }
  // The other end follows when it would pass this one; the position stays within them.
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  // Kept within Min..Max.
  void SetPosition(int value);
  // Filled evenly instead of in blocks.
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool value);
  // Kept for the program; the bars never step by it.
  int Step() const { return FStep; }
  void SetStep(int value) { FStep = value; }

 private:
  void SetMinMax(int min, int max);
  void RepaintBars();

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  bool FSmooth = false;
  int FStep = 10;
};

class TBarProgressControl : public TBarStaticControl {
 public:
  explicit TBarProgressControl(TBarItemLink* link);

  TAlignment GetAlignment() const override { return taLeftJustify; }
  int ExtraExtent() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

  // The bar inside a control rectangle (empty when it has no room), and how much of it is filled.
  TRect BarRect(const TRect& rect, TBarDrawKind kind) const;
  int FilledLength(int length) const;
  // The colour of the filled part.
  static TColor BarColor() { return clHighlight; }

 private:
  // The width of the caption, image, border and indents, without the bar.
  int StaticContentWidth() const;
};
