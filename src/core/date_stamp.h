// The date stamp of a new entry: the six digits of a date in the order the user chose for
// the data set's dates (format 1 YMD, 2 MDY, 3 DMY), two digits each, the year's last two.
#pragma once

#include <string>

namespace quillary::core {

// Six digits: format 1 yy mm dd, 2 mm dd yy, 3 dd mm yy (any other format as 3).
std::string date_value(int format, int year, int month, int day);

}  // namespace quillary::core
