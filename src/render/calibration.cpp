/*
 * Reads and writes calibration numbers as text, and derives a corrected calibration from two marks
 * measured on paper, each axis solved on its own. Only the parser checks ranges, so a result of
 * calibration_from_marks is not tested until its text is parsed again.
 */
#include "render/calibration.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quillary::render {

std::optional<Calibration> parse_calibration(const std::string& text) {
  std::vector<double> v;
  std::size_t pos = 0;
  // With <= a trailing comma yields one more, empty item, so "1,2," is refused, as is an empty
  // text.
  while (pos <= text.size()) {
    const auto comma = text.find(',', pos);
    std::string item =
        text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    const auto b = item.find_first_not_of(" \t");
    const auto e = item.find_last_not_of(" \t");
    item = b == std::string::npos ? "" : item.substr(b, e - b + 1);
    char* end = nullptr;
    const double d = std::strtod(item.c_str(), &end);
    // strtod stops at a stray character and accepts "inf" and "nan", so both tests are needed:
    // "1.5mm" and "nan" are refused.
    if (item.empty() || end != item.c_str() + item.size() || !std::isfinite(d)) return std::nullopt;
    v.push_back(d);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  if (v.size() != 2 && v.size() != 4) return std::nullopt;
  Calibration c{v[0], v[1], v.size() == 4 ? v[2] : 1.0, v.size() == 4 ? v[3] : 1.0};
  auto offset_ok = [](double d) { return std::fabs(d) <= 100; };
  auto scale_ok = [](double s) { return s >= 0.5 && s <= 2; };
  if (!offset_ok(c.dx_mm) || !offset_ok(c.dy_mm) || !scale_ok(c.sx) || !scale_ok(c.sy))
    return std::nullopt;
  return c;
}

std::string format_calibration(const Calibration& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.2f,%.2f,%.5f,%.5f", c.dx_mm, c.dy_mm, c.sx, c.sy);
  return buf;
}

Calibration calibration_from_marks(const Calibration& printed_with, double paper_width_mm,
                                   double paper_height_mm, double x1, double y1, double x2,
                                   double y2) {
  // The printer's placement seen through the old calibration is t(p) = a + b * p, taken from
  // the two marks; the new calibration is the old one applied after the inverse of t.
  auto solve = [](double nominal1, double nominal2, double m1, double m2, double d, double s,
                  double& nd, double& ns) {
    double b = (m2 - m1) / (nominal2 - nominal1);
    // The negated comparison is also true for NaN, which a plain b <= 0.1 would let through.
    if (!(b > 0.1)) b = 1;  // marks measured the wrong way round: keep the scale
    const double a = m1 - b * nominal1;
    // Example with d = 0, s = 1 and nominals 25 and 185 measured at 26 and 189.2: b = 1.02, a =
    // 0.5, so ns = 0.98039 and nd = -0.490. Position 25 is then sent to 24.02, which the printer
    // puts at 0.5 + 1.02 * 24.02 = 25.
    ns = s / b;
    nd = d - s * a / b;
  };
  Calibration c;
  const double in = kCalibrationMarkInsetMm;
  solve(in, paper_width_mm - in, x1, x2, printed_with.dx_mm, printed_with.sx, c.dx_mm, c.sx);
  solve(in, paper_height_mm - in, y1, y2, printed_with.dy_mm, printed_with.sy, c.dy_mm, c.sy);
  return c;
}

}  // namespace quillary::render
