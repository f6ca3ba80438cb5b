// Frozen painting of a window around a bulk change: one window at a time, what waits is painted at
// the unlock, a destroyed window gives the lock up.
#include <gtest/gtest.h>

#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::TRecorderForm;

TEST(LockWindowUpdate, AFrozenWindowKeepsItsPictureUntilItIsUnlocked) {
  TTestDriver driver;
  TRecorderForm frozen;
  TRecorderForm other;
  frozen.Recorder->Fill = clRed;
  other.Recorder->Fill = clRed;
  driver.ProcessMessages();
  ASSERT_EQ(driver.Pixel(frozen.Recorder, 5, 5), clRed);

  ASSERT_TRUE(LockWindowUpdate(frozen.Form->Handle()));
  // One window at a time, the same one again included.
  EXPECT_FALSE(LockWindowUpdate(other.Form->Handle()));
  EXPECT_FALSE(LockWindowUpdate(frozen.Form->Handle()));

  // A control inside the frozen window neither paints nor shows its change; the other window does.
  const int paints = frozen.Recorder->Count(WM_PAINT);
  frozen.Recorder->Fill = clBlue;
  frozen.Recorder->Repaint();
  other.Recorder->Fill = clBlue;
  other.Recorder->Repaint();
  driver.ProcessMessages();
  EXPECT_EQ(frozen.Recorder->Count(WM_PAINT), paints);
  EXPECT_EQ(driver.Pixel(frozen.Recorder, 5, 5), clRed);
  EXPECT_EQ(driver.Pixel(other.Recorder, 5, 5), clBlue);

  // Unlocked, what waited is painted.
  EXPECT_TRUE(LockWindowUpdate(0));
  driver.ProcessMessages();
  EXPECT_GT(frozen.Recorder->Count(WM_PAINT), paints);
  EXPECT_EQ(driver.Pixel(frozen.Recorder, 5, 5), clBlue);
}

TEST(LockWindowUpdate, ADestroyedWindowGivesTheLockUpAndNoWindowTakesNone) {
  TTestDriver driver;
  TRecorderForm kept;
  auto* gone = CreateForm<TForm>(nullptr);
  gone->Show();
  ASSERT_TRUE(LockWindowUpdate(gone->Handle()));
  gone->Free();
  EXPECT_TRUE(LockWindowUpdate(kept.Form->Handle()));
  EXPECT_TRUE(LockWindowUpdate(0));
  EXPECT_FALSE(LockWindowUpdate(0x7FFFFFF0));  // names no window
  EXPECT_TRUE(LockWindowUpdate(kept.Form->Handle()));
  EXPECT_TRUE(LockWindowUpdate(0));
}

}  // namespace
