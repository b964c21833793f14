// How numbers become text on screens and printed output: a number item is printed with a
// sign blank (or a minus sign) before it and one blank after it; a number converted to text
// drops the sign blank. Single-precision values show at most 7 significant digits.
#pragma once

#include <string>

namespace quillary::platform {

std::string number_item(double value);  // " 5 ", "-2.5 "
std::string number_text(double value);  // "5", "-2.5"

}  // namespace quillary::platform
