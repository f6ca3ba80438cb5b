// The picker boxes in which the property dialogs choose a line style, line width, point size, point
// style, colour or fill.
#include "document/ScaledComboBox.h"

#include <algorithm>
#include <string>

#include "document/LineBox.h"

// Owner-drawn with fixed item height, so the control calls DrawItem for every item and the item
// texts are never shown.
TScaledComboBox::TScaledComboBox(TComponent* owner) : TCustomComboBox(owner) {
  SetStyle(csOwnerDrawFixed);
}

// The texts only make each item an index: SetItems(4) gives "0" to "3", and DrawItem receives that
// index to draw its sample.
void TScaledComboBox::SetItems(int count) {
  TStrings& items = Items();
  items.Clear();
  for (int i = 0; i < count; ++i) items.Add(std::to_string(i));
}

// With 5 items, 7 selects item 4 and -2 selects item 0; an empty list selects nothing (-1),
// because std::clamp would need an upper bound below the lower one.
void TScaledComboBox::SetClampedIndex(int index) {
  const int count = Items().Count();
  SetItemIndex(count == 0 ? -1 : std::clamp(index, 0, count - 1));
}

// The window colour fills the rectangle even for a selected item; index -1 paints only that
// background. After the sample the brush is set back to solid black with a transparent background
// mode.
void TScaledComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState /*state*/) {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWindow);
  canvas.FillRect(rect);
  if (index >= 0) DrawSample(canvas, index, rect);
  canvas.Brush().SetColor(clBlack);
  canvas.Brush().SetStyle(bsSolid);
  canvas.SetBkMode(bkTransparent);
}

TLineComboBox::TLineComboBox(TComponent* owner) : TScaledComboBox(owner) {
  SetItems(4);
}

void TLineComboBox::DrawSample(TCanvas& canvas, int index, const TRect& rect) {
  DrawStyleSample(canvas, TStyleSample::LineStyle, index, rect);
}

TLineWidthComboBox::TLineWidthComboBox(TComponent* owner) : TScaledComboBox(owner) {
  SetItems(5);
}

void TLineWidthComboBox::DrawSample(TCanvas& canvas, int index, const TRect& rect) {
  DrawStyleSample(canvas, TStyleSample::LineWidth, index, rect);
}

// Index 0 draws a 1-pixel point and index 5 an 11-pixel one.
TPointWidthComboBox::TPointWidthComboBox(TComponent* owner) : TScaledComboBox(owner) {
  SetItems(6);
}

void TPointWidthComboBox::DrawSample(TCanvas& canvas, int index, const TRect& rect) {
  DrawStyleSample(canvas, TStyleSample::PointWidth, index, rect);
}

TPointStyleComboBox::TPointStyleComboBox(TComponent* owner) : TScaledComboBox(owner) {
  SetItems(8);
}

void TPointStyleComboBox::DrawSample(TCanvas& canvas, int index, const TRect& rect) {
  DrawStyleSample(canvas, TStyleSample::PointStyle, index, rect);
}

TColorComboBox::TColorComboBox(TComponent* owner) : TScaledComboBox(owner) {
  SetItems(16);
}

void TColorComboBox::DrawSample(TCanvas& canvas, int index, const TRect& rect) {
  DrawStyleSample(canvas, TStyleSample::Color, index, rect);
}

TBrushComboBox::TBrushComboBox(TComponent* owner) : TScaledComboBox(owner) {
  SetItems(7);
}

void TBrushComboBox::DrawSample(TCanvas& canvas, int index, const TRect& rect) {
  DrawStyleSample(canvas, TStyleSample::Brush, index, rect);
}
