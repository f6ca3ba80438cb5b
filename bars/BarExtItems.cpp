// The start of the extra item kinds.
#include "bars/BarExtItems.h"

#include "bars/BarControlContainerItem.h"
#include "bars/BarDateNavigator.h"
#include "bars/BarLargeButton.h"

int ReadLocaleFirstDayOfWeek() {
  // The system counts from Monday (0) to Sunday (6).
  const int day = LocaleFirstDayOfWeek();
  if (day < 0 || day > 6) return 0;
  return (day + 1) % 7;
}

void InitBarExtItems() {
  static bool done = false;
  if (done) return;
  done = true;
  InitBars();
  SetBarFirstDayOfWeek(ReadLocaleFirstDayOfWeek());
  RegisterBarItemClass<TBarLargeButton, TBarLargeButtonControl>("TBarLargeButton", true);
  RegisterBarItemClass<TBarControlContainerItem, TBarControlContainerControl>("TBarControlContainerItem",
                                                                              true);
}
