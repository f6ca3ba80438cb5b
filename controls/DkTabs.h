// The tab strip: an owner-painted row of tabs along the top or bottom edge of a control.
#pragma once

#include <vector>

// The widths of tabs that would take their natural widths, in the available pixels: tabs that fit
// a fair share keep their natural width and the rest share what remains equally (the first few of
// them one pixel more). Empty when there are no tabs or fewer pixels than tabs. squeezed, when
// given, tells for each tab whether it got less than its natural width.
std::vector<int> DkCalcTabWidths(const std::vector<int>& natural, int available,
                                 std::vector<bool>* squeezed = nullptr);
