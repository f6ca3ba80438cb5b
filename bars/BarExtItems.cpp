// The start of the extra item kinds.
#include "bars/BarExtItems.h"

#include "bars/BarColorCombo.h"
#include "bars/BarContainerItems.h"
#include "bars/BarControlContainerItem.h"
#include "bars/BarDateCombo.h"
#include "bars/BarDateNavigator.h"
#include "bars/BarFontNameCombo.h"
#include "bars/BarImageCombo.h"
#include "bars/BarInPlaceSubItem.h"
#include "bars/BarLargeButton.h"
#include "bars/BarManager.h"
#include "bars/BarProgressItem.h"
#include "bars/BarSpinEdit.h"
#include "bars/BarStatic.h"
#include "bars/BarTreeViewCombo.h"

int ReadLocaleFirstDayOfWeek() {
  // The system counts from Monday (0) to Sunday (6).
  const int day = LocaleFirstDayOfWeek();
  // A value outside Monday..Sunday falls back to Sunday (0).
  if (day < 0 || day > 6) return 0;
  // The count is shifted by one so that Sunday comes first: Monday 0 becomes 1, and Sunday 6
  // becomes (6 + 1) % 7 = 0.
  return (day + 1) % 7;
}

void InitBarExtItems() {
  // The flag is set before any work, so a call made again while registration is still running also
  // returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  // The framework's own start runs first so the extra classes are registered after its classes.
  InitBars();
  SetBarFirstDayOfWeek(ReadLocaleFirstDayOfWeek());
  // Each item class is registered with the control class that shows it on a bar. The font-name
  // combo uses the plain combo control, and the MRU list uses the container item control.
  RegisterBarItemClass<TBarStatic, TBarStaticControl>("TBarStatic", true);
  RegisterBarItemClass<TBarLargeButton, TBarLargeButtonControl>("TBarLargeButton", true);
  RegisterBarItemClass<TBarColorCombo, TBarColorComboControl>("TBarColorCombo", true);
  RegisterBarItemClass<TBarFontNameCombo, TBarComboControl>("TBarFontNameCombo", true);
  RegisterBarItemClass<TBarDateCombo, TBarDateComboControl>("TBarDateCombo", true);
  RegisterBarItemClass<TBarTreeViewCombo, TBarTreeViewComboControl>("TBarTreeViewCombo", true);
  RegisterBarItemClass<TBarImageCombo, TBarImageComboControl>("TBarImageCombo", true);
  RegisterBarItemClass<TBarToolbarsListItem, TBarToolbarsListItemControl>("TBarToolbarsListItem", true);
  RegisterBarItemClass<TBarSpinEdit, TBarSpinEditControl>("TBarSpinEdit", true);
  RegisterBarItemClass<TBarControlContainerItem, TBarControlContainerControl>("TBarControlContainerItem",
                                                                              true);
  RegisterBarItemClass<TBarProgressItem, TBarProgressControl>("TBarProgressItem", true);
  RegisterBarItemClass<TBarMRUListItem, TBarContainerItemControl>("TBarMRUListItem", true);
  RegisterBarItemClass<TBarInPlaceSubItem, TBarInPlaceSubItemControl>("TBarInPlaceSubItem", true);
  // The toolbars list's caption ("Toolbars") is translated with the form.
  TranslatedItemKinds().push_back(
      [](const TBarItem* item) { return dynamic_cast<const TBarToolbarsListItem*>(item) != nullptr; });
}
