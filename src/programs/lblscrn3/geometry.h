// Print-line geometry of label runs: the margin rule for double-width and condensed lines,
// the condensed and double-width column gaps that keep such lines in step with normal ones,
// and the print-line length check. Pure arithmetic over the run's numbers.
#pragma once

#include <array>

namespace quillary::lblscrn3 {

struct Geometry {
  int width = 31;          // W, characters per label line
  int gap = 5;             // G, blanks between labels side by side
  int across = 1;          // N
  double margin = 0;       // M
  int printer_width = 80;  // 80 or 132
  bool any_double = false;
  bool all_condensed = false;
  double c = 12.0 / 7.0;  // condensed characters per normal character
};

struct MarginResult {
  double margin = 0;       // M, made even when a line is double width
  int half_margin = 0;     // the double-width margin
  double margin_work = 0;  // the condensed margin
};

// A double-width line starts at an even margin; the condensed margin covers M normal
// columns in whole condensed characters.
MarginResult margin_rule(const Geometry& g);

struct Gaps {
  std::array<int, 9> condensed{};  // 2..8: blanks before condensed label column k
  int even = 0, odd = 0;           // blanks before even / odd double-width columns
};
Gaps compute_gaps(const Geometry& g);

// The double-width gaps alone (half the gap, one more before even or one fewer before odd
// columns when gap + width is odd).
void double_width_gaps(int gap, int width, int& even, int& odd);

struct LengthCheck {
  int total = 0;          // T = (G + W) x N - G + M
  bool fits = false;      // within the printer width (or the condensed maximum)
  int device_width = 80;  // the device line length that breaks no printed line
};
LengthCheck check_length(const Geometry& g);

// The most condensed characters a print line of the printer width holds.
int condensed_maximum(int printer_width);

}  // namespace quillary::lblscrn3
