// The picker boxes in which the property dialogs choose a line style, line width, point size, point
// style, colour or fill.
#pragma once

#include "document/LineBox.h"
#include "platform/StdCtrls.h"

// An owner-drawn combo box whose items are the numbers 0 .. count - 1, each drawn as the sample of
// its value on the window colour (the selection is not highlighted). Its item index is the value
// the dialogs convert to and from a record field.
class TScaledComboBox : public TCustomComboBox {
 public:
  explicit TScaledComboBox(TComponent* owner);

  // Clears the items and adds the texts "0", "1", ... up to count - 1.
  void SetItems(int count);
  // Selects the item of a value read from outside, clamped to the items there are, so that a value
  // no item stands for shows (and is stored back as) the nearest one.
  void SetClampedIndex(int index);

 protected:
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  // Draws the sample of the item on the canvas, whose rectangle is already filled with the window
  // colour.
  virtual void DrawSample(TCanvas& canvas, int index, const TRect& rect) = 0;
};

// The four line styles of TLiner (solid and three dash patterns).
class TLineComboBox : public TScaledComboBox {
 public:
  explicit TLineComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// Line widths 1 to 5 pixels (item index + 1).
class TLineWidthComboBox : public TScaledComboBox {
 public:
  explicit TLineWidthComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// Point sizes 1, 3, ... 11 pixels (2 * item index + 1), as filled squares.
class TPointWidthComboBox : public TScaledComboBox {
 public:
  explicit TPointWidthComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// The eight point markers of DrawPointMarker.
class TPointStyleComboBox : public TScaledComboBox {
 public:
  explicit TPointStyleComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// The 16 palette colours.
class TColorComboBox : public TScaledComboBox {
 public:
  explicit TColorComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};

// The seven fill patterns of BrushIndexToStyle, in black.
class TBrushComboBox : public TScaledComboBox {
 public:
  explicit TBrushComboBox(TComponent* owner);

 protected:
  void DrawSample(TCanvas& canvas, int index, const TRect& rect) override;
};
