// Image lists: adding side-by-side images with masks, drawing only the opaque pixels, replacing and
// deleting, and the change links of the controls that show them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Graphics.h"
#include "platform/ImgList.h"

namespace {

// A bitmap of count 4 x 3 images side by side: image i has a red frame and its inside in colour i
// (blue, green, ...), except a magenta top-left pixel.
std::unique_ptr<TBitmap> Strip(int count) {
  const TColor insides[] = {clBlue, clGreen, clYellow};
  auto strip = std::make_unique<TBitmap>(4 * count, 3);
  TBitmap& bitmap = *strip;
  for (int i = 0; i < count; ++i) {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        bitmap.Canvas().SetPixels(4 * i + x, y, (y == 1 && x > 0) ? insides[i] : clRed);
    bitmap.Canvas().SetPixels(4 * i, 0, clFuchsia);
  }
  return strip;
}

TEST(ImageList, AddsEveryImageOfAStripAndDrawsOnlyOpaquePixels) {
  TImageList images(nullptr);
  images.SetSize(4, 3);
  const auto stripOwner = Strip(3);
  TBitmap& strip = *stripOwner;
  EXPECT_EQ(images.AddMasked(strip, clFuchsia), 0);
  EXPECT_EQ(images.Count(), 3);
  TBitmap target(10, 10);
  images.Draw(target.Canvas(), 2, 5, 1);
  EXPECT_EQ(target.Canvas().Pixels(2, 5), clWhite);  // the transparent corner
  EXPECT_EQ(target.Canvas().Pixels(3, 5), clRed);
  EXPECT_EQ(target.Canvas().Pixels(3, 6), clGreen);
  EXPECT_EQ(target.Canvas().Pixels(6, 5), clWhite);  // right of the image
  images.Draw(target.Canvas(), 0, 0, 3);             // no such image: nothing drawn
  EXPECT_EQ(target.Canvas().Pixels(1, 1), clWhite);

  // An explicit mask: white marks transparent pixels.
  TBitmap mask(4, 3);
  mask.Canvas().SetPixels(0, 0, clBlack);
  mask.Canvas().SetPixels(1, 1, clBlack);
  EXPECT_EQ(images.Add(strip, &mask), 3);  // three more images, the mask covering the first
  EXPECT_EQ(images.Count(), 6);
  TBitmap image, imageMask;
  ASSERT_TRUE(images.GetImages(3, image, imageMask));
  EXPECT_EQ(imageMask.Canvas().Pixels(0, 0), clBlack);
  EXPECT_EQ(imageMask.Canvas().Pixels(2, 2), clWhite);
  EXPECT_EQ(image.Canvas().Pixels(1, 1), clBlue);
}

TEST(ImageList, RefusesSmallImagesAndKeepsOrderOnDelete) {
  TImageList images(nullptr);
  images.SetSize(4, 3);
  TBitmap small(3, 3);
  EXPECT_EQ(images.AddMasked(small, clWhite), -1);
  EXPECT_FALSE(images.Replace(0, small, nullptr));
  const auto stripOwner = Strip(3);
  TBitmap& strip = *stripOwner;
  images.AddMasked(strip, clFuchsia);
  images.Delete(0);
  ASSERT_EQ(images.Count(), 2);
  TBitmap image, mask;
  images.GetImages(0, image, mask);
  EXPECT_EQ(image.Canvas().Pixels(2, 1), clGreen);
  EXPECT_FALSE(images.Replace(2, strip, nullptr));
  EXPECT_TRUE(images.Replace(1, strip, nullptr));
  images.GetImages(1, image, mask);
  EXPECT_EQ(image.Canvas().Pixels(2, 1), clBlue);
  EXPECT_EQ(mask.Canvas().Pixels(0, 0), clBlack);  // without a mask nothing is transparent
  images.SetSize(8, 8);
  EXPECT_EQ(images.Count(), 0);
}

TEST(ImageList, ChangeLinksHearOfChangesUntilTheyGo) {
  auto images = std::make_unique<TImageList>(nullptr);
  images->SetSize(4, 3);
  int heard = 0;
  auto link = std::make_unique<TChangeLink>();
  link->OnChange = [&heard](TObject*) { ++heard; };
  images->RegisterChanges(link.get());
  images->RegisterChanges(link.get());  // registered once
  const auto stripOwner = Strip(2);
  TBitmap& strip = *stripOwner;
  images->AddMasked(strip, clFuchsia);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(link->Sender(), images.get());
  link.reset();  // a freed link is no longer told
  images->Delete(0);
  EXPECT_EQ(heard, 1);

  auto second = std::make_unique<TChangeLink>();
  images->RegisterChanges(second.get());
  images.reset();  // a freed list leaves its links without a sender
  EXPECT_EQ(second->Sender(), nullptr);
}

}  // namespace
