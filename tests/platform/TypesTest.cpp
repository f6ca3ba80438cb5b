// Points and rectangles in a test: a failed comparison shows their coordinates, not their bytes.
#include <gtest/gtest.h>

#include "platform/Types.h"

namespace {

TEST(Types, AFailedComparisonPrintsTheCoordinates) {
  EXPECT_EQ(testing::PrintToString(TPoint{-3, 7}), "{-3, 7}");
  EXPECT_EQ(testing::PrintToString(TRect{1, 2, 30, 40}), "{1, 2, 30, 40}");
}

}  // namespace
