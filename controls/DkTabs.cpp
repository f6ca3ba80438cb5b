#include "controls/DkTabs.h"

std::vector<int> DkCalcTabWidths(const std::vector<int>& natural, int available,
                                 std::vector<bool>* squeezed) {
  const int count = static_cast<int>(natural.size());
  if (squeezed) squeezed->assign(natural.size(), false);
  if (count == 0 || available < count) return {};
  std::vector<int> widths(natural.size(), 0);
  std::vector<bool> candidate(natural.size(), true);
  int candidates = count;
  int share = 0;
  for (bool removed = true; removed && candidates > 0;) {
    removed = false;
    share = available / candidates;
    for (int i = count - 1; i >= 0; --i) {
      if (!candidate[i] || natural[i] > share) continue;
      candidate[i] = false;
      widths[i] = natural[i];
      available -= natural[i];
      --candidates;
      removed = true;
    }
  }
  if (candidates == 0 || share <= 0) return widths;
  int extra = available % share - 1;
  for (int i = 0; i < count; ++i) {
    if (!candidate[i]) continue;
    widths[i] = share + (extra-- > 0 ? 1 : 0);
    if (squeezed) (*squeezed)[i] = true;
  }
  return widths;
}
