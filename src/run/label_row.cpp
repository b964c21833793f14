#include "run/label_row.h"

#include <algorithm>
#include <cmath>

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
    auto column = [&](int c) {
      std::string_view part = row[static_cast<std::size_t>(c)].lines[static_cast<std::size_t>(k)];
      if (e == 'C' && !g.all_condensed) {
        // A condensed line holds INT(f * W) characters, not W.
        part = part.substr(0, condensed_width);
        out.text(part);
        out.blanks(static_cast<int>(condensed_width - part.size()));
        return;
      }
      part = part.substr(0, uw);
      if (e == 'D') part = part.substr(0, uw / 2);
      out.text(part);
    };
    if (g.all_condensed) {
      out.blanks(g.margin);
      column(1);
      for (int c = 2; c <= g.across; ++c) {
        out.blanks(g.gap);
        column(c);
      }
    } else if (e == 'D') {
      out.code(g.codes.double_on);
      out.blanks(g.half_margin);
      column(1);
      for (int c = 2; c <= g.across; ++c) {
        out.blanks(c % 2 == 0 ? g.gap_even : g.gap_odd);
        column(c);
      }
    } else if (e == 'C') {
      out.code(g.codes.condensed_on);
      out.blanks(condensed_margin);
      column(1);
      for (int c = 2; c <= g.across; ++c) {
        out.blanks(g.column_gap[static_cast<std::size_t>(c)]);
        column(c);
      }
    } else {
      if (e == 'E') out.code(g.codes.emphasized_on);
      out.blanks(g.margin);
      column(1);
      for (int c = 2; c <= g.across; ++c) {
        out.blanks(g.gap);
        column(c);
      }
    }
    out.crlf();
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
    out.crlf(2);
    select_six_lpi(out, g, state);
  }
  if (!g.envelopes) {
    if (g.vspace > 0) out.crlf(g.vspace);
  } else {
    if (g.lines_after_block > 0) out.crlf(g.flap + g.lines_after_block);
  }
}

}  // namespace quillary::run
