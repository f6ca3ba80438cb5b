// The extra item kinds of the bar framework and their start: the unit start registers every extra
// item class with its control class and prepares what the items share.
#pragma once

#include "bars/Bars.h"

// Registers the extra item classes (after the framework's own) and reads the first day of the week.
// Repeated calls do nothing.
void InitBarExtItems();

// The locale's first day of the week as the calendars count it: 0 Sunday .. 6 Saturday.
int ReadLocaleFirstDayOfWeek();
