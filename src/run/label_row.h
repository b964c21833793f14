// Printing one row of composed labels (or one envelope's or flyer's address lines) with
// the printer's control codes. What the row printer needs of a run is a small geometry
// value, so that the label printer, the label screens' test prints and any other program
// print labels alike.
//
// The rules of a row:
// - A row whose labels are all blank is not printed.
// - A row that uses line 6 anywhere is printed at 8 lines per inch (so that six lines fit
//   the inch of a label), with two line ends after it and 6 lines per inch again.
// - Each of lines 1 to 6 has its effect: N normal, E emphasized, D double width (the
//   column cut to W/2, half margin and the double-width gaps), C condensed (the column
//   filled to INT(f*W), the margin INT(f*margin + 0.5) and the condensed gaps); with every
//   line condensed the whole row is condensed with the normal margin and gap.
// - After the row: `vspace` line ends for labels, flap height + lines after the block for
//   envelopes (when there are lines after it).
#pragma once

#include <array>

#include "core/address_block.h"
#include "core/printer_codes.h"
#include "run/print_buffer.h"

namespace quillary::run {

using LabelRow = std::array<core::ComposedLabel, 9>;  // columns 1..8

struct LabelGeometry {
  int width = 31;                                  // W, the label width
  int across = 1;                                  // labels across, 1..8
  int margin = 0;                                  // blanks before column 1
  int gap = 0;                                     // blanks between columns
  int half_margin = 0, gap_even = 0, gap_odd = 0;  // double-width lines
  std::array<int, 9> column_gap{};                 // condensed lines: the gap before column c
  double f = 12.0 / 7.0;                           // condensed characters per normal one
  bool all_condensed = false;
  std::array<char, 7> effect{};  // lines 1..6: 'N', 'E', 'D' or 'C'
  int printer_type = 18;
  core::PrinterControl codes;
  bool envelopes = false;
  int printer_device_width = 80;  // the printer's line width, 80 or 132
  int vspace = 0;                 // line ends after a label row
  int flap = 0;                   // envelopes: flap height
  int lines_after_block = 0;      // envelopes: lines after the address block
};

// What printing changes from row to row.
struct LabelRowState {
  int device_width = 80;
  bool eight_lpi = false;
};

// True when every label of columns 1..across is blank.
bool row_blank(const LabelGeometry& g, const LabelRow& row);
// Prints a row that is not blank (the caller checks row_blank first).
void print_label_row(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state,
                     const LabelRow& row);
// Labels of the common kind in a row (columns 1..8), and their printing: what
// print_label_row prints for such labels of width g.width when no line has an effect.
using PlainLabelRow = std::array<core::PlainLabel, 9>;
bool prints_plain_rows(const LabelGeometry& g);
bool row_blank(const LabelGeometry& g, const PlainLabelRow& row);
void print_plain_row(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state,
                     const PlainLabelRow& row);
// The 6-lines-per-inch code, and the state that says so.
void select_six_lpi(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state);

}  // namespace quillary::run
