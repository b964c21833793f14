// Printer calibration: the correction that puts a printer's output where it belongs. A
// position x mm from the sheet's left edge is printed at dx + sx * x, and y mm from the top
// at dy + sy * y. Kept in the data directory's quillary.conf as
//   QUILLARY_CALIBRATION=dx,dy,sx,sy              every rendered job
//   QUILLARY_CALIBRATION_<QUEUE>=dx,dy,sx,sy      jobs for the spooler queue QUEUE
// (millimetres and factors; "1.5,-0.8,1,1.002").
#pragma once

#include <optional>
#include <string>

namespace quillary::render {

struct Calibration {
  double dx_mm = 0;
  double dy_mm = 0;
  double sx = 1;
  double sy = 1;

  double x_mm(double mm) const { return dx_mm + sx * mm; }
  double y_mm(double mm) const { return dy_mm + sy * mm; }
  bool operator==(const Calibration&) const = default;
};

// "dx,dy,sx,sy" (scales may be left out: "dx,dy"). Scales must lie within 0.5 to 2 and
// offsets within +-100 mm; anything else is refused.
std::optional<Calibration> parse_calibration(const std::string& text);
std::string format_calibration(const Calibration& c);

// The calibration page carries two crosses at these distances (mm) from the top-left and
// bottom-right corners of the sheet. From where they were measured on paper (mm from the
// left and top edges) and the calibration the page was printed with, the calibration that
// puts them where they belong.
constexpr double kCalibrationMarkInsetMm = 25.0;
Calibration calibration_from_marks(const Calibration& printed_with, double paper_width_mm,
                                   double paper_height_mm, double x1, double y1, double x2,
                                   double y2);

}  // namespace quillary::render
