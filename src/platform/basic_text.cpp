/*
 * Turns numbers into BASIC-style text. The public functions choose the precision, the exponent
 * letter and the blanks around the number; magnitude_text makes the digits and negative decides on
 * the minus sign. Both must get the same value and precision, or sign and digits could disagree.
 */
#include "platform/basic_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quillary::platform {

namespace {

// The digits of |value| rounded to `precision` significant digits, without a sign.
std::string magnitude_text(double value, int precision, char exponent_letter) {
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return "0";
  char buf[64];
  // Rounding happens once, here, so a carry already shows in the exponent: 9.99999999 at 7 digits
  // becomes 1.000000e+01.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  // buf: d.ddddddde+XX
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int sig = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits before the decimal point

  // Counts the digits of the plain form, zeros next to the point included. 0.05 has digits "5" and
  // point -1, so 2 digits and ".05"; 10000000 has "1" and point 8, over 7, so it gets an exponent.
  const int fixed_digits = point >= sig ? point : (point > 0 ? sig : sig - point);
  if (fixed_digits <= precision) {
    if (point >= sig) return digits + std::string(point - sig, '0');
    if (point > 0) return digits.substr(0, point) + "." + digits.substr(point);
    return "." + std::string(-point, '0') + digits;
  }
  std::string out = digits.substr(0, 1);
  if (sig > 1) out += "." + digits.substr(1);
  char exp_buf[16];
  std::snprintf(exp_buf, sizeof exp_buf, "%c%c%02d", exponent_letter, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return out + exp_buf;
}

bool negative(double value, int precision) {
  // A value that rounds to zero prints as zero, without a minus sign.
  return value < 0 && magnitude_text(value, precision, 'E') != "0";
}

}  // namespace

std::string number_text(double value) {
  // Narrowing comes before the sign test: -1e-50 becomes a negative zero, which is not below 0 and
  // prints as "0".
  const float v = static_cast<float>(value);
  return (negative(v, 7) ? "-" : "") + magnitude_text(v, 7, 'E');
}

std::string number_item(double value) {
  const float v = static_cast<float>(value);
  return (negative(v, 7) ? "-" : " ") + magnitude_text(v, 7, 'E') + " ";
}

std::string number_text_double(double value) {
  return (negative(value, 16) ? "-" : "") + magnitude_text(value, 16, 'D');
}

std::string number_item_double(double value) {
  return (negative(value, 16) ? "-" : " ") + magnitude_text(value, 16, 'D') + " ";
}

}  // namespace quillary::platform
