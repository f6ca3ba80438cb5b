// Font-name combos: the installed font families, sorted, each marked as a font that scales to every
// size or as another font; a typed prefix is completed to the first family it starts.
#pragma once

#include <string>

#include "bars/BarItem.h"

class TBitmap;
class TFontDialog;

class TBarFontNameCombo : public TBarCombo {
 public:
  explicit TBarFontNameCombo(TComponent* owner);

  // Whether the entry is a font that scales to every size.
  bool IsScalable(int index) const;
  // While a link edits, a text is completed to the entry it starts (the longest common start); a text
  // that starts none is refused.
  void SetText(const std::string& value) override;
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  void MeasureItemWidth(int index, int& width) override;
  // The inherited click; without a handler of its own the font dialog picks the name.
  void DoClick() override;
};

// The font dialog the font-name combos share.
TFontDialog& BarFontDialog();
// The marks of the font list: a font that scales to every size, another font (our own pictures,
// with the bottom-left pixel transparent).
const TBitmap& BarScalableFontMark();
const TBitmap& BarOtherFontMark();
