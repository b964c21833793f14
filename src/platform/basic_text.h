// How numbers become text on screens and printed output: a number item is printed with a
// sign blank (or a minus sign) before it and one blank after it; a number converted to text
// drops the sign blank. Single-precision values show at most 7 significant digits.
//
// The digits follow the PC's BASIC: no leading zero before the point (0.5 is ".5"), no
// trailing zeros, and a number whose fixed form would need more digits than the precision
// holds is written with an exponent ("1E+07", "3.333333E-02"; "D" for double precision).
#pragma once

#include <string>

namespace quillary::platform {

std::string number_item(double value);  // " 5 ", "-2.5 ", " .5 "
std::string number_text(double value);  // "5", "-2.5", ".5"

// The same for the one double-precision value (16 significant digits).
std::string number_item_double(double value);
std::string number_text_double(double value);

}  // namespace quillary::platform
