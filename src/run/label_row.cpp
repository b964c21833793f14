/*
 * Prints one row of labels by either of two routes. print_label_row() builds each of the six lines
 * from its columns' texts and puts the codes of the line's effect around it. PlainRowImage holds
 * six finished lines of equal length, whose columns are filled in place and which
 * print_plain_row() sends as one text; prints_plain_rows() tells when that route applies. set_up()
 * comes first, as it fixes the offsets the other methods use. Either route leaves the printer at
 * six lines per inch.
 */
#include "run/label_row.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillary::run {

namespace {

// Printer types whose first line is printed at a line width of their own.
bool has_width_codes(int type) { return type == 14 || type == 15; }

}  // namespace

void select_six_lpi(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state) {
  out.code(g.codes.six_lpi);
  state.eight_lpi = false;
}

bool row_blank(const LabelGeometry& g, const LabelRow& row) {
  for (int c = 1; c <= g.across; ++c)
    if (!row[static_cast<std::size_t>(c)].blank()) return false;
  return true;
}

void print_label_row(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state,
                     const LabelRow& row) {
  int w = g.width;
  for (int c = 1; c <= g.across; ++c) w = std::max(w, row[static_cast<std::size_t>(c)].width);
  const std::size_t uw = static_cast<std::size_t>(w);

  bool eight = false;
  for (int c = 1; c <= g.across; ++c) {
    const std::string& l6 = row[static_cast<std::size_t>(c)].lines[6];
    if (!core::all_blank(std::string_view(l6).substr(0, std::min(l6.size(), uw)))) eight = true;
  }
  out.code(eight ? g.codes.eight_lpi : g.codes.six_lpi);
  state.eight_lpi = eight;

  // The small addend keeps a product that should be whole from being cut one too low by rounding:
  // 12/7 of 35 gives 60. For W = 31 it is 53.14, so 53; a margin of 5 gives 8.57 and is rounded to
  // 9.
  const std::size_t condensed_width = static_cast<std::size_t>(std::floor(g.f * w + 1e-6));
  const int condensed_margin = static_cast<int>(std::floor(g.f * g.margin + 0.5));
  const int normal_width = g.envelopes ? 254 : g.printer_device_width;
  for (int k = 1; k <= 6; ++k) {
    const char e = g.effect[static_cast<std::size_t>(k)];
    if (has_width_codes(g.printer_type) && k == 1 && !g.envelopes) state.device_width = 150;
    if (g.all_condensed) {
      state.device_width = 254;
      out.code(g.codes.condensed_on);
    } else if (e == 'C') {
      state.device_width = 254;
    }
    // The lead blanks and the gap before each column, by the line's effect.
    int lead = g.margin;
    auto gap_before = [&](int c) {
      if (g.all_condensed) return g.gap;
      if (e == 'D') return c % 2 == 0 ? g.gap_even : g.gap_odd;
      if (e == 'C') return g.column_gap[static_cast<std::size_t>(c)];
      return g.gap;
    };
    if (g.all_condensed) {
      lead = g.margin;
    } else if (e == 'D') {
      out.code(g.codes.double_on);
      lead = g.half_margin;
    } else if (e == 'C') {
      out.code(g.codes.condensed_on);
      lead = condensed_margin;
    } else if (e == 'E') {
      out.code(g.codes.emphasized_on);
    }
    // Each column's text: a condensed line holds INT(f * W) characters (blank-filled), not
    // W; a double-width line W/2.
    const bool condensed_line = e == 'C' && !g.all_condensed;
    // (Left uninitialised: columns 1..across are set before they are read, and clearing the
    // array for every line of every row costs more than the line's text.)
    struct Piece {
      const char* data;
      std::size_t size;
    } part[9];
    // This sum has to equal what is written below, since the buffer is extended once by it.
    // Negative margins and gaps count as 0 here, and fill() writes nothing for them. Margin 2, two
    // columns of 31 and a gap of 1 make 65.
    std::size_t length = static_cast<std::size_t>(std::max(lead, 0));
    for (int c = 1; c <= g.across; ++c) {
      std::string_view p = row[static_cast<std::size_t>(c)].lines[static_cast<std::size_t>(k)];
      if (condensed_line) {
        p = p.substr(0, condensed_width);
      } else {
        p = p.substr(0, uw);
        if (e == 'D') p = p.substr(0, uw / 2);
      }
      part[c] = {p.data(), p.size()};
      length += condensed_line ? condensed_width : p.size();
      if (c > 1) length += static_cast<std::size_t>(std::max(gap_before(c), 0));
    }
    // The line goes into the buffer in one piece.
    char* at = out.extend(length);
    auto fill = [&](long n) {
      if (n <= 0) return;
      std::memset(at, ' ', static_cast<std::size_t>(n));
      at += n;
    };
    fill(lead);
    for (int c = 1; c <= g.across; ++c) {
      if (c > 1) fill(gap_before(c));
      const Piece p = part[c];
      if (p.size > 0) std::memcpy(at, p.data, p.size);
      at += p.size;
      if (condensed_line) fill(static_cast<long>(condensed_width - p.size));
    }
    out.crlf();
    // With every line condensed, no off code is sent and device_width stays at 254 after the row.
    if (!g.all_condensed) {
      if (e == 'C') {
        out.code(g.codes.condensed_off);
        state.device_width = normal_width;
      } else if (has_width_codes(g.printer_type) && k == 1) {
        state.device_width = normal_width;
      }
      if (e == 'E') out.code(g.codes.emphasized_off);
      if (e == 'D') out.code(g.codes.double_off);
    }
  }
  if (eight) {
    // These come while eight lines per inch still hold: 6 + 2 lines at 1/8 inch make one inch, as
    // six lines do at 1/6.
    out.crlf(2);
    select_six_lpi(out, g, state);
  }
  if (!g.envelopes) {
    if (g.vspace > 0) out.crlf(g.vspace);
  } else {
    if (g.lines_after_block > 0) out.crlf(g.flap + g.lines_after_block);
  }
}

// Only C, D and E count as effects, as in print_label_row(), so any other letter is plain.
// Envelopes are refused because print_plain_row() does not add their flap lines.
bool prints_plain_rows(const LabelGeometry& g) {
  if (g.envelopes || g.all_condensed || g.width < 1 || g.width > 82) return false;
  for (int k = 1; k <= 6; ++k) {
    const char e = g.effect[static_cast<std::size_t>(k)];
    if (e == 'C' || e == 'D' || e == 'E') return false;
  }
  return true;
}

void PlainRowImage::set_up(const LabelGeometry& g) {
  lead_ = static_cast<std::size_t>(std::max(g.margin, 0));
  gap_ = static_cast<std::size_t>(std::max(g.gap, 0));
  width_ = static_cast<std::size_t>(g.width);
  across_ = g.across;
  const std::size_t across = static_cast<std::size_t>(g.across);
  // The last 2 is for CR LF. Margin 2, three columns of 31 and gaps of 1 give 2 + 93 + 2 + 2 = 99
  // bytes a line. across must be at least 1, because across - 1 is unsigned.
  stride_ = lead_ + across * width_ + (across - 1) * gap_ + 2;
  text_.assign(6 * stride_, ' ');
  for (std::size_t k = 1; k <= 6; ++k) {
    text_[k * stride_ - 2] = '\r';
    text_[k * stride_ - 1] = '\n';
  }
  blank_.fill(true);
}

void PlainRowImage::compose(int c, const core::MasterRecord& record,
                            const core::AddressSettings& settings, core::ComposeScratch& scratch) {
  blank_[static_cast<std::size_t>(c)] =
      core::compose_plain_label(column(c), stride_, record, settings, scratch);
}

// Copies just the column's width on each line, so margins, gaps and line ends stay. The two
// columns must differ, as memcpy does not allow overlap.
void PlainRowImage::copy_column(int to, int from) {
  for (std::size_t k = 0; k < 6; ++k)
    std::memcpy(column(to) + k * stride_, column(from) + k * stride_, width_);
  blank_[static_cast<std::size_t>(to)] = blank_[static_cast<std::size_t>(from)];
}

// The image keeps its text from row to row, so a column left unused has to be cleared or the
// earlier label prints again.
void PlainRowImage::blank_column(int c) {
  for (std::size_t k = 0; k < 6; ++k) std::memset(column(c) + k * stride_, ' ', width_);
  blank_[static_cast<std::size_t>(c)] = true;
}

bool PlainRowImage::blank() const {
  for (int c = 1; c <= across_; ++c)
    if (!blank_[static_cast<std::size_t>(c)]) return false;
  return true;
}

bool PlainRowImage::line6_blank() const {
  for (int c = 1; c <= across_; ++c)
    if (!core::all_blank(std::string_view(column(c) + 5 * stride_, width_))) return false;
  return true;
}

void print_plain_row(PrintBuffer& out, const LabelGeometry& g, LabelRowState& state,
                     const PlainRowImage& row) {
  const bool eight = !row.line6_blank();
  out.code(eight ? g.codes.eight_lpi : g.codes.six_lpi);
  state.eight_lpi = eight;
  // The first line of a printer with width codes is printed at a line width of its own.
  if (has_width_codes(g.printer_type)) state.device_width = g.printer_device_width;
  // The image already carries the CR LF of all six lines.
  out.text(row.text());
  if (eight) {
    out.crlf(2);
    select_six_lpi(out, g, state);
  }
  if (g.vspace > 0) out.crlf(g.vspace);
}

}  // namespace quillary::run
