// The glyphs of glyph buttons: how a bitmap splits into glyphs, the images of each state, the shared
// image lists, and where glyph, caption and arrow go on a button.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ButtonGlyph.h"
#include "platform/Graphics.h"
#include "tests/common/DrawingSupport.h"
#include "tests/controls/ControlsSupport.h"

namespace {

const TColor kCellColours[] = {clRed, clBlue, clGreen, clPurple, clNavy};

// A bitmap of count square glyphs of side size on an olive background: glyph i has a square of
// colour i from (2, 2) to (5, 5).
std::unique_ptr<TBitmap> GlyphStrip(int count, int size, int width = -1) {
  auto bitmap = std::make_unique<TBitmap>(width < 0 ? count * size : width, size);
  TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(clOlive);
  canvas.FillRect(TRect{0, 0, bitmap->Width(), size});
  for (int i = 0; i < count; ++i) {
    canvas.Brush().SetColor(kCellColours[i]);
    canvas.FillRect(TRect{i * size + 2, 2, i * size + 6, 6});
  }
  return bitmap;
}

// What the state's image draws on white.
std::unique_ptr<TBitmap> DrawState(TButtonGlyph& glyph, TStripButtonState state) {
  const int index = glyph.CreateButtonGlyph(state);
  auto target = std::make_unique<TBitmap>(40, 40);
  if (index >= 0) glyph.GlyphList()->Draw(target->Canvas(), 0, 0, index);
  return target;
}

TEST(ButtonGlyph, ABitmapOfSquaresHoldsAsManyGlyphs) {
  struct TCase {
    int width, height;
    int glyphs;
  };
  // A multiple of the height up to 5 squares; more than 5, or not a multiple, is one glyph.
  const TCase cases[] = {{64, 16, 4}, {96, 16, 1}, {16, 16, 1}, {80, 16, 5}, {40, 16, 1}, {32, 16, 2}};
  for (const TCase& c : cases) {
    TButtonGlyph glyph;
    TBitmap bitmap(c.width, c.height);
    glyph.SetGlyph(&bitmap);
    EXPECT_EQ(glyph.NumGlyphs(), c.glyphs) << c.width << " x " << c.height;
  }
  // A glyph count set afterwards holds until the next bitmap.
  TButtonGlyph glyph;
  TBitmap bitmap(64, 16);
  glyph.SetGlyph(&bitmap);
  glyph.SetNumGlyphs(2);
  EXPECT_EQ(glyph.NumGlyphs(), 2);
  glyph.SetNumGlyphs(0);
  EXPECT_EQ(glyph.NumGlyphs(), 2);
}

TEST(ButtonGlyph, EachStateDrawsItsGlyphOrTheFirst) {
  struct TCase {
    int glyphs;
    TStripButtonState state;
    TColor colour;  // of the square the state's image shows
  };
  // With 4 glyphs the states 0 to 3 have their own; a state past the glyphs shows the first.
  const TCase cases[] = {
      {4, bsUp, clRed},   {4, bsDown, clGreen},    {4, bsExclusive, clPurple}, {4, bsMouseIn, clRed},
      {2, bsDown, clRed}, {2, bsExclusive, clRed}, {2, bsMouseIn, clRed},      {1, bsDown, clRed},
  };
  for (const TCase& c : cases) {
    TButtonGlyph glyph;
    const auto strip = GlyphStrip(c.glyphs, 8);
    glyph.SetGlyph(strip.get());
    const auto picture = DrawState(glyph, c.state);
    TCanvas& canvas = picture->Canvas();
    EXPECT_EQ(canvas.Pixels(3, 3), c.colour) << c.glyphs << " glyphs, state " << int(c.state);
    // The olive background and the spare row and column are transparent.
    EXPECT_EQ(canvas.Pixels(0, 0), clWhite);
    EXPECT_EQ(canvas.Pixels(8, 8), clWhite);
    EXPECT_EQ(glyph.GlyphList()->Width(), 9);
    EXPECT_EQ(glyph.GlyphList()->Height(), 9);
  }
}

TEST(ButtonGlyph, DisabledImages) {
  const TColor shadow = ColorToRGB(clBtnShadow);
  const TColor highlight = ColorToRGB(clBtnHighlight);
  {
    // One glyph: the square stretched over the 9 x 9 image (columns and rows 3 to 6 come from 2 to
    // 5), embossed: shadow in place, highlight one pixel right and down where the shadow leaves it.
    TButtonGlyph glyph;
    const auto strip = GlyphStrip(1, 8);
    glyph.SetGlyph(strip.get());
    const auto picture = DrawState(glyph, bsDisabled);
    TCanvas& canvas = picture->Canvas();
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool inShadow = x >= 3 && x <= 6 && y >= 3 && y <= 6;
        const bool inHighlight = !inShadow && x >= 4 && x <= 7 && y >= 4 && y <= 7;
        const TColor expected = inShadow ? shadow : inHighlight ? highlight : clWhite;
        EXPECT_EQ(canvas.Pixels(x, y), expected) << x << "," << y;
      }
    }
    // White and silver pixels of the glyph count as background.
    TBitmap pale(8, 8);
    pale.Canvas().Brush().SetColor(clOlive);
    pale.Canvas().FillRect(TRect{0, 0, 8, 8});
    pale.Canvas().SetPixels(2, 2, clSilver);
    pale.Canvas().SetPixels(4, 4, clWhite);
    TButtonGlyph paleGlyph;
    paleGlyph.SetGlyph(&pale);
    EXPECT_EQ(curvella::test::InkBounds(DrawState(paleGlyph, bsDisabled)->Canvas(), TRect{0, 0, 40, 40}),
              (TRect{40, 40, 0, 0}));
  }
  {
    // Two glyphs: the second is the disabled look; its grey becomes the shadow colour.
    auto strip = GlyphStrip(1, 8, 16);
    strip->Canvas().SetPixels(10, 3, clGray);
    strip->Canvas().SetPixels(11, 3, clBlack);
    TButtonGlyph glyph;
    glyph.SetGlyph(strip.get());
    ASSERT_EQ(glyph.NumGlyphs(), 2);
    const auto picture = DrawState(glyph, bsDisabled);
    EXPECT_EQ(picture->Canvas().Pixels(2, 3), shadow);
    EXPECT_EQ(picture->Canvas().Pixels(3, 3), clBlack);
    EXPECT_EQ(picture->Canvas().Pixels(4, 4), clWhite);  // olive: transparent
  }
}

TEST(GlyphLists, ButtonsOfOneSizeShareAListAndFreedSlotsAreReused) {
  {
    TButtonGlyph first, second, other;
    const auto small = GlyphStrip(1, 8);
    const auto big = GlyphStrip(1, 12);
    first.SetGlyph(small.get());
    second.SetGlyph(small.get());
    other.SetGlyph(big.get());
    EXPECT_EQ(first.CreateButtonGlyph(bsUp), 0);
    EXPECT_EQ(second.CreateButtonGlyph(bsUp), 1);
    EXPECT_EQ(first.CreateButtonGlyph(bsUp), 0);  // made once
    other.CreateButtonGlyph(bsUp);
    ASSERT_EQ(first.GlyphList(), second.GlyphList());
    EXPECT_NE(first.GlyphList(), other.GlyphList());
    TGlyphList* list = first.GlyphList();
    EXPECT_EQ(list->Count(), 2);
    // Dropping the first button's images frees slot 0, which the next image takes.
    first.Invalidate();
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(second.CreateButtonGlyph(bsDisabled), 0);
    EXPECT_EQ(list->Count(), 2);
  }
  // The last glyph gone, no list stays.
  EXPECT_EQ(GlyphCache(), nullptr);
  // An image smaller than the list's size is refused.
  TGlyphList list(9, 9);
  TBitmap small(8, 9);
  try {
    list.AddMasked(small, clOlive);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidOperation& error) {
    EXPECT_TRUE(curvella::test::HasRussianText(error.Message())) << error.Message();
  }
  EXPECT_EQ(list.Count(), 0);
}

TEST(ButtonGlyph, LayoutPlacesGlyphCaptionAndArrow) {
  struct TCase {
    TButtonLayout layout;
    bool withGlyph;
    int margin, spacing;
    bool arrow;
    TPoint glyph;
    TRect text;
    TPoint arrowPos;
  };
  // A 16 x 16 glyph and the caption "Sort" (24 x 13 here) on the client (1, 1, 45, 44) of a 46 x 45
  // button; the values follow the layout rules by hand.
  const TCase cases[] = {
      {blGlyphTop, true, -1, 4, false, {15, 6}, {11, 26, 35, 39}, {31, 14}},
      {blGlyphBottom, true, -1, 4, false, {15, 23}, {11, 6, 35, 19}, {31, 31}},
      {blGlyphLeft, true, -1, 4, false, {1, 15}, {21, 16, 45, 29}, {45, 23}},
      {blGlyphRight, true, -1, 4, false, {29, 15}, {1, 16, 25, 29}, {45, 23}},
      {blGlyphTop, false, -1, 4, false, {0, 0}, {11, 16, 35, 29}, {35, 22}},  // no glyph: left layout
      {blGlyphLeft, true, -1, -1, false, {2, 15}, {19, 16, 43, 29}, {43, 23}},
      {blGlyphLeft, true, 3, -1, false, {4, 15}, {20, 16, 44, 29}, {44, 23}},
      {blGlyphLeft, true, -1, 4, true, {-3, 15}, {17, 16, 41, 29}, {41, 21}},
  };
  for (const TCase& c : cases) {
    curvella::test::TRecordingTarget target;
    TCanvas canvas(&target);
    TButtonGlyph glyph;
    TBitmap bitmap(16, 16);
    if (c.withGlyph) glyph.SetGlyph(&bitmap);
    const TButtonLayoutResult r =
        glyph.CalcButtonLayout(canvas, TRect{1, 1, 45, 44}, TPoint{0, 0}, true, true, "Sort", false, c.layout,
                               c.margin, c.spacing, c.arrow);
    const std::string label = std::to_string(int(c.layout)) + " " + std::to_string(c.margin) + " " +
                              std::to_string(c.spacing) + (c.arrow ? " arrow" : "");
    if (c.withGlyph) EXPECT_EQ(r.GlyphPos, c.glyph) << label;
    EXPECT_EQ(r.TextBounds, c.text) << label;
    EXPECT_EQ(r.ArrowPos, c.arrowPos) << label;
  }
  // A pressed button moves everything one pixel right and down.
  curvella::test::TRecordingTarget target;
  TCanvas canvas(&target);
  TButtonGlyph glyph;
  TBitmap bitmap(16, 16);
  glyph.SetGlyph(&bitmap);
  const TButtonLayoutResult pressed = glyph.CalcButtonLayout(canvas, TRect{1, 1, 45, 44}, TPoint{1, 1}, true,
                                                             true, "Sort", false, blGlyphTop, -1, 4, false);
  EXPECT_EQ(pressed.GlyphPos, (TPoint{16, 7}));
  EXPECT_EQ(pressed.TextBounds, (TRect{12, 27, 36, 40}));
}

TEST(DropArrow, IsATriangleEmbossedWhenDisabled) {
  TBitmap bitmap(12, 6);
  bitmap.Canvas().Font().SetColor(clBlack);
  DrawDropArrow(bitmap.Canvas(), true, 1, 1);
  EXPECT_EQ(curvella::test::Art(bitmap.Canvas(), TRect{0, 0, 12, 5}),
            (std::vector<std::string>{"............", ".....#####..", "......###...", ".......#....",
                                      "............"}));
  TBitmap disabled(12, 6);
  DrawDropArrow(disabled.Canvas(), false, 1, 1);
  EXPECT_EQ(disabled.Canvas().Pixels(5, 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(disabled.Canvas().Pixels(8, 4), ColorToRGB(clBtnHighlight));
}

}  // namespace
