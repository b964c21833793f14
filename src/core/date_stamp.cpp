/*
 * Builds a six-digit date text in one of three orders; formats other than 1 and 2 put the day
 * first.
 */
#include "core/date_stamp.h"

#include <cstdio>

namespace quillary::core {

namespace {

std::string two_digits(int n) {
  char buf[8];
  // Keeps negative numbers in 0 to 99 too: -1 gives 99, and 1987 gives 87.
  std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
  return buf;
}

}  // namespace

std::string date_value(int format, int year, int month, int day) {
  const std::string y = two_digits(year), m = two_digits(month), d = two_digits(day);
  switch (format) {
    case 1:
      return y + m + d;
    case 2:
      return m + d + y;
    default:
      return d + m + y;
  }
}

}  // namespace quillary::core
