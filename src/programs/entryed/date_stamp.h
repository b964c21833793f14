// Date computations of the date stamp: weekday by Zeller's congruence, day number of the
// year (the six-digit date value itself is core::date_value).
#pragma once

#include <string>

#include "core/date_stamp.h"

namespace quillary::entryed {

// 1 SATURDAY .. 7 FRIDAY, the order of the weekday table.
const char* weekday_name(int index);
// The weekday table index (1..7) of a Gregorian date.
int weekday_index(int year, int month, int day);
// "JAN".."DEC".
const char* month_name(int month);
// The day number within the year: the day plus the days of the months before it, plus one
// after February in a year divisible by 4.
int day_number(int year, int month, int day);

}  // namespace quillary::entryed
