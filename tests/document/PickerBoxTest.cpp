// The picker boxes of the property dialogs: their items, the clamped selection of outside values, and
// the sample each item draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/ScaledComboBox.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"

namespace {

// The sample of an item drawn on a bitmap of the window colour, as a picker's item is.
template <class Picker>
class TSampler : public Picker {
 public:
  // Passing nullptr builds the picker with no owner, so it lives only as long as the sampler on
  // the stack; the using-declaration lets the tests call DrawSample directly.
  TSampler() : Picker(nullptr) {}
  using Picker::DrawSample;
};

template <class Picker>
std::unique_ptr<TBitmap> Sample(int index, const TRect& rect) {
  // The bitmap is two pixels wider and taller than the item rectangle (42 by 19 for ItemRect), so
  // pixels just outside the rectangle can be read back as well.
  auto bitmap = std::make_unique<TBitmap>(rect.Right + 2, rect.Bottom + 2);
  // The bitmap is first filled with the window colour, so any pixel the sample leaves alone reads
  // back as that colour.
  bitmap->Canvas().Brush().SetColor(clWindow);
  bitmap->Canvas().FillRect(TRect{0, 0, bitmap->Width(), bitmap->Height()});
  TSampler<Picker> picker;
  picker.DrawSample(bitmap->Canvas(), index, rect);
  return bitmap;
}

bool IsBlack(TBitmap& bitmap, int x, int y) {
  return bitmap.Canvas().Pixels(x, y) == clBlack;
}

// The centre comes from integer halves of the size: 40 / 2 = 20 and 17 / 2 = 8.
const TRect ItemRect{0, 0, 40, 17};  // centre (20, 8)

TEST(PickerBoxes, ItemsAndClampedSelection) {
  struct Case {
    std::function<TScaledComboBox*()> Make;
    int Count;
  };
  const Case cases[] = {
      {[] { return new TLineComboBox(nullptr); }, 4},
      {[] { return new TLineWidthComboBox(nullptr); }, 5},
      {[] { return new TPointWidthComboBox(nullptr); }, 6},
      {[] { return new TPointStyleComboBox(nullptr); }, 8},
      {[] { return new TColorComboBox(nullptr); }, 16},
      {[] { return new TBrushComboBox(nullptr); }, 7},
  };
  // Each picker is checked for its item count and owner-draw style, and its last item's text must
  // be its own index, for example "3" for the four-item line picker.
  for (const Case& c : cases) {
    std::unique_ptr<TScaledComboBox> picker(c.Make());
    ASSERT_EQ(picker->Items().Count(), c.Count);
    EXPECT_EQ(picker->Style(), csOwnerDrawFixed);
    EXPECT_EQ(picker->Items().Strings(c.Count - 1), std::to_string(c.Count - 1));
    // Each pair is a value passed to SetClampedIndex and the index it must show: values below zero
    // land on 0 and values at or above Count land on Count - 1, so with 4 items the value 4 shows
    // 3 and 127 shows 3.
    const std::pair<int, int> selections[] = {
        {-1, 0}, {0, 0}, {c.Count - 1, c.Count - 1}, {c.Count, c.Count - 1}, {127, c.Count - 1}, {-1000, 0}};
    for (auto [value, shown] : selections) {
      picker->SetClampedIndex(value);
      EXPECT_EQ(picker->ItemIndex(), shown) << c.Count << " items, value " << value;
    }
  }
}

TEST(PickerBoxes, PointSizesAreCentredSquares) {
  for (int index = 0; index < 6; ++index) {
    auto bitmap = Sample<TPointWidthComboBox>(index, ItemRect);
    for (int y = 0; y < ItemRect.Bottom; ++y) {
      for (int x = 0; x < ItemRect.Right; ++x) {
        // Index i must draw a square of side 2i + 1 centred on (20, 8), and every other pixel must
        // stay non-black; index 0 is the centre pixel alone, and index 5 covers x 15 to 25 and y 3
        // to 13.
        const bool inside = x >= 20 - index && x <= 20 + index && y >= 8 - index && y <= 8 + index;
        ASSERT_EQ(IsBlack(*bitmap, x, y), inside) << "index " << index << " at " << x << "," << y;
      }
    }
  }
}

TEST(PickerBoxes, LineWidthsAreAsThickAsTheirWidth) {
  for (int index = 0; index < 5; ++index) {
    auto bitmap = Sample<TLineWidthComboBox>(index, ItemRect);
    int thickness = 0;
    // Column 20 crosses the line at the item's centre, so the number of black pixels down that
    // column is the line's thickness, and it must be index + 1.
    for (int y = 0; y < ItemRect.Bottom; ++y) thickness += IsBlack(*bitmap, 20, y) ? 1 : 0;
    EXPECT_EQ(thickness, index + 1) << "index " << index;
    EXPECT_TRUE(IsBlack(*bitmap, 8, 8)) << "index " << index;
    // Both end columns of the item must stay free, so the line ends before the rectangle's edges.
    EXPECT_FALSE(IsBlack(*bitmap, 0, 8)) << "index " << index;
    EXPECT_FALSE(IsBlack(*bitmap, 39, 8)) << "index " << index;
  }
}

TEST(PickerBoxes, LineStylesFollowTheirPatterns) {
  // Solid, then 24 on and 8 off from the left end (3 pixels in).
  auto solid = Sample<TLineComboBox>(0, ItemRect);
  // Row 8 must be black from x = 3 to x = 35, and rows 7 and 9 must stay free, so the solid style
  // is one pixel thick.
  for (int x = 3; x < 36; ++x) EXPECT_TRUE(IsBlack(*solid, x, 8)) << x;
  EXPECT_FALSE(IsBlack(*solid, 20, 7));
  EXPECT_FALSE(IsBlack(*solid, 20, 9));
  auto dashed = Sample<TLineComboBox>(1, ItemRect);
  // The first dash runs 24 pixels (x 3 to 26), followed by a gap of 8 pixels (x 27 to 34).
  for (int x = 3; x < 27; ++x) EXPECT_TRUE(IsBlack(*dashed, x, 8)) << x;
  for (int x = 27; x < 35; ++x) EXPECT_FALSE(IsBlack(*dashed, x, 8)) << x;
}

TEST(PickerBoxes, PointStylesDrawTheirMarkers) {
  // The filled square of size 9 covers 4 pixels on each side of the centre; the hollow one leaves
  // its inside free; the cross leaves the middle of each side free.
  auto filled = Sample<TPointStyleComboBox>(3, ItemRect);
  auto hollow = Sample<TPointStyleComboBox>(2, ItemRect);
  auto cross = Sample<TPointStyleComboBox>(0, ItemRect);
  // These bounds are the 9 by 9 square around (20, 8); the hollow marker must be black only where
  // x or y sits on the square's border.
  for (int y = 4; y <= 12; ++y) {
    for (int x = 16; x <= 24; ++x) {
      EXPECT_TRUE(IsBlack(*filled, x, y)) << x << "," << y;
      const bool edge = x == 16 || x == 24 || y == 4 || y == 12;
      EXPECT_EQ(IsBlack(*hollow, x, y), edge) << x << "," << y;
    }
  }
  EXPECT_FALSE(IsBlack(*filled, 15, 8));
  EXPECT_FALSE(IsBlack(*filled, 25, 8));
  EXPECT_TRUE(IsBlack(*cross, 20, 8));
  // In the cross, the centre and the corner (16, 4) are black while the middle of the top side
  // (20, 4) is free.
  EXPECT_TRUE(IsBlack(*cross, 16, 4));
  EXPECT_FALSE(IsBlack(*cross, 20, 4));
}

TEST(PickerBoxes, ColoursAndFillsInsideAWindowColouredFrame) {
  // The system window colour is turned into its RGB value so it can be compared with the pixels
  // read back from the bitmap.
  const TColor window = ColorToRGB(clWindow);
  for (int index = 0; index < 16; ++index) {
    auto bitmap = Sample<TColorComboBox>(index, ItemRect);
    EXPECT_EQ(bitmap->Canvas().Pixels(20, 8), Palette[index]) << index;
    // The colour must reach (1, 1) while (0, 8) and (39, 16) keep the window colour, so the frame
    // is the outermost one-pixel ring of the item rectangle.
    EXPECT_EQ(bitmap->Canvas().Pixels(1, 1), Palette[index]) << index;
    EXPECT_EQ(bitmap->Canvas().Pixels(0, 8), window) << index;
    EXPECT_EQ(bitmap->Canvas().Pixels(39, 16), window) << index;
  }
  auto solid = Sample<TBrushComboBox>(0, ItemRect);
  EXPECT_TRUE(IsBlack(*solid, 20, 8));
  EXPECT_EQ(solid->Canvas().Pixels(0, 8), window);
  // Horizontal hatch: some rows are wholly black inside the frame, others wholly free; vertical the
  // same by columns.
  auto rows = Sample<TBrushComboBox>(5, ItemRect);
  auto columns = Sample<TBrushComboBox>(6, ItemRect);
  int blackRows = 0;
  int blackColumns = 0;
  // Rows 1 to 15 and columns 1 to 38 are the inside of the frame, so a count of 38 means a whole
  // row is black and 15 means a whole column is.
  for (int y = 1; y < 16; ++y) {
    int black = 0;
    for (int x = 1; x < 39; ++x) black += IsBlack(*rows, x, y) ? 1 : 0;
    EXPECT_TRUE(black == 0 || black == 38) << "row " << y;
    blackRows += black == 38 ? 1 : 0;
  }
  for (int x = 1; x < 39; ++x) {
    int black = 0;
    for (int y = 1; y < 16; ++y) black += IsBlack(*columns, x, y) ? 1 : 0;
    EXPECT_TRUE(black == 0 || black == 15) << "column " << x;
    blackColumns += black == 15 ? 1 : 0;
  }
  // Lines 8 pixels apart: one or two of the 15 rows, four or five of the 38 columns.
  EXPECT_TRUE(blackRows == 1 || blackRows == 2) << blackRows;
  EXPECT_TRUE(blackColumns == 4 || blackColumns == 5) << blackColumns;
}

TEST(PickerBoxes, TheFieldShowsTheChosenSample) {
  TTestDriver driver;
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 200, 100);
  auto* picker = new TColorComboBox(form);
  picker->SetParent(form);
  // The picker is 22 pixels high, so row 11 runs across the middle of the closed field, where the
  // chosen item's sample is drawn.
  picker->SetBounds(10, 10, 109, 22);
  form->Show();
  picker->SetClampedIndex(12);
  int found = 0;
  for (int x = 0; x < picker->Width(); ++x) found += driver.Pixel(picker, x, 11) == Palette[12] ? 1 : 0;
  // More than 40 of the 109 pixels in that row must carry the chosen colour; checking again after
  // choosing 9 shows the field redraws when the selection changes.
  EXPECT_GT(found, 40);
  picker->SetClampedIndex(9);
  found = 0;
  for (int x = 0; x < picker->Width(); ++x) found += driver.Pixel(picker, x, 11) == Palette[9] ? 1 : 0;
  EXPECT_GT(found, 40);
}

}  // namespace
