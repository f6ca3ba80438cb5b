// The tab strip: widths of tabs in the space there is.
#include <gtest/gtest.h>

#include <vector>

#include "controls/DkTabs.h"

namespace {

TEST(DkTabWidths, FittingTabsKeepTheirWidthAndLongOnesShareTheRest) {
  struct Case {
    std::vector<int> natural;
    int available;
    std::vector<int> widths;
    std::vector<bool> squeezed;
  };
  const Case cases[] = {
      {{40, 60, 200}, 200, {40, 60, 100}, {false, false, true}},
      // 40 fits the first share of 67; the other two share 161: 80 each, one pixel stays free.
      {{40, 200, 200}, 201, {40, 80, 80}, {false, true, true}},
      {{30, 30, 30}, 200, {30, 30, 30}, {false, false, false}},
      // Shares of 66 with 2 pixels over: the first squeezed tab gets one more, one pixel stays free.
      {{100, 100, 100}, 200, {67, 66, 66}, {true, true, true}},
      // A tab that fits only after others left the candidates.
      {{10, 95, 300}, 200, {10, 95, 95}, {false, false, true}},
      {{50}, 10, {10}, {true}},
      // Fewer pixels than tabs: no tab at all.
      {{8, 8, 8}, 2, {}, {false, false, false}},
      {{}, 200, {}, {}},
      {{8, 8, 8}, -5, {}, {false, false, false}},
  };
  for (const Case& c : cases) {
    std::vector<bool> squeezed;
    EXPECT_EQ(DkCalcTabWidths(c.natural, c.available, &squeezed), c.widths) << c.available;
    EXPECT_EQ(squeezed, c.squeezed) << c.available;
  }
}

}  // namespace
