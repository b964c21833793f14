#include "programs/lblscrn3/geometry.h"

#include <cmath>

namespace quillary::lblscrn3 {

namespace {

// INT of the system: the largest whole number not above x; a hair of slack keeps products
// such as 1.65 x 80 = 132 whole.
int whole(double x) { return static_cast<int>(std::floor(x + 1e-9)); }
long rounded(double x) { return std::lround(x); }

}  // namespace

MarginResult margin_rule(const Geometry& g) {
  MarginResult r;
  double m = g.margin;
  if (g.any_double && rounded(m) % 2 != 0) m -= 1;
  const long mr = rounded(m);
  const long rest = ((mr % 7) + 7) % 7;
  r.margin = m;
  r.half_margin = whole(0.5 * m + 0.5);
  const double c = g.c;
  switch (rest) {
    case 0:
      r.margin_work = c * m;
      break;
    case 1:
      r.margin_work = (m - 1) * c + 2;
      break;
    case 3:
      r.margin_work = (m - 3) * c + 5;
      break;
    default:
      r.margin_work = whole(c * m) + 1;
      if (rest == 6) r.margin_work -= 1;
  }
  return r;
}

void double_width_gaps(int gap, int width, int& even, int& odd) {
  const int h = whole(0.5 * gap + 0.5);
  if ((gap + width) % 2 == 0) {
    even = odd = h;
  } else if (gap % 2 != 0) {
    even = h;
    odd = h - 1;
  } else {
    even = h + 1;
    odd = h;
  }
}

Gaps compute_gaps(const Geometry& g) {
  Gaps out;
  const double c = g.c;
  const int wc = whole(c * g.width);
  const int pitch = g.gap + g.width;
  int gap = whole(c * g.gap) + 4;
  double position = c * g.margin;
  for (int k = 2; k <= 8; ++k) {
    if (k > 2) gap = out.condensed[static_cast<std::size_t>(k - 1)] + 4;
    const double target = ((k - 1) * pitch + g.margin) * c;
    double start = position + gap + wc;
    // Each condensed column starts as close as whole characters allow to where its normal
    // column starts, never half a character or more past it.
    while (start - target >= 0.5 && start > target && gap > 0) {
      --gap;
      start = position + gap + wc;
    }
    out.condensed[static_cast<std::size_t>(k)] = gap;
    position = start;
  }
  double_width_gaps(g.gap, g.width, out.even, out.odd);
  return out;
}

int condensed_maximum(int printer_width) { return whole(1.65 * printer_width); }

LengthCheck check_length(const Geometry& g) {
  LengthCheck r;
  r.total = static_cast<int>(rounded((g.gap + g.width) * g.across - g.gap + g.margin));
  if (r.total <= g.printer_width) {
    r.fits = true;
    if (g.printer_width <= 80)
      r.device_width = r.total <= 76 ? 80 : 110;
    else
      r.device_width = r.total <= 128 ? 132 : 150;
    return r;
  }
  r.device_width = g.printer_width <= 80 ? 80 : 132;
  r.fits = g.all_condensed && condensed_maximum(g.printer_width) >= r.total;
  return r;
}

}  // namespace quillary::lblscrn3
