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
// A row of labels of the common kind (core::compose_plain_label) as it is printed, when no
// line has an effect: six lines of the margin's blanks, the columns with their gaps, and
// CR LF, the labels composed into their columns in place. What print_label_row prints of
// the same labels of width g.width.
bool prints_plain_rows(const LabelGeometry& g);
class PlainRowImage {
 public:
  // The blanks and line ends of a row of g's geometry, every column blank.
  void set_up(const LabelGeometry& g);
  // Where column c (1..across) starts on the first line; each line is stride() further.
  char* column(int c) { return text_.data() + column_at(c); }
  const char* column(int c) const { return text_.data() + column_at(c); }
  std::size_t stride() const { return stride_; }
  // Composes a record's label into column c.
  void compose(int c, const core::MasterRecord& record, const core::AddressSettings& settings,
               core::ComposeScratch& scratch);
  void copy_column(int to, int from);
  void blank_column(int c);
  // True when every label of the row is blank.
  bool blank() const;
  bool line6_blank() const;
  std::string_view text() const { return {text_.data(), text_.size()}; }

 private:
  std::size_t column_at(int c) const {
    return lead_ + static_cast<std::size_t>(c - 1) * (width_ + gap_);
  }
  std::string text_;
  std::size_t lead_ = 0, gap_ = 0, width_ = 0, stride_ = 0;
  int across_ = 1;
  std::array<bool, 9> blank_{};
};
void print_plain_row(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state,
                     const PlainRowImage& row);
// The 6-lines-per-inch code, and the state that says so.
void select_six_lpi(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state);

}  // namespace quillary::run
