// Printing one row of composed labels (or one envelope's or flyer's address lines) with the
// printer's control codes, and the cancellation notice.
#include <algorithm>
#include <cmath>

#include "programs/lblprint/run.h"

namespace quillary::lblprint {

namespace {

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool has_width_codes(int type) { return type == 14 || type == 15; }

}  // namespace

void select_six_lpi(Run& r) {
  r.out.code(r.codes.six_lpi);
  r.eight_lpi = false;
}

bool row_blank(const Run& r, const std::array<core::ComposedLabel, 9>& row) {
  for (int c = 1; c <= r.across; ++c)
    if (!row[static_cast<std::size_t>(c)].blank()) return false;
  return true;
}

void print_row(Run& r, std::array<core::ComposedLabel, 9>& row) {
  if (!r.labels && !r.envelopes) return;
  if (row_blank(r, row)) return;
  int w = r.width;
  for (int c = 1; c <= r.across; ++c) w = std::max(w, row[static_cast<std::size_t>(c)].width);
  const std::size_t uw = static_cast<std::size_t>(w);
  if (r.envelopes) envelope_prelude(r);

  // A row that uses line 6 anywhere is printed at 8 lines per inch, so that six lines fit
  // the inch of a label.
  bool eight = false;
  for (int c = 1; c <= r.across; ++c) {
    const std::string& l6 = row[static_cast<std::size_t>(c)].lines[6];
    if (!all_blank(std::string_view(l6).substr(0, std::min(l6.size(), uw)))) eight = true;
  }
  r.out.code(eight ? r.codes.eight_lpi : r.codes.six_lpi);
  r.eight_lpi = eight;

  const std::size_t condensed_width = static_cast<std::size_t>(std::floor(r.f * w + 1e-6));
  const int condensed_margin = static_cast<int>(std::floor(r.f * r.margin + 0.5));
  const int normal_width = r.envelopes ? 254 : r.printer_device_width;
  std::string part;
  for (int k = 1; k <= 6; ++k) {
    const char e = r.effect[static_cast<std::size_t>(k)];
    if (has_width_codes(r.printer_type) && k == 1 && !r.envelopes) r.device_width = 150;
    if (r.all_condensed) {
      r.device_width = 254;
      r.out.code(r.codes.condensed_on);
    } else if (e == 'C') {
      r.device_width = 254;
    }
    auto column = [&](int c) {
      part = row[static_cast<std::size_t>(c)].lines[static_cast<std::size_t>(k)];
      if (part.size() > uw) part.resize(uw);
      if (e == 'D') {
        if (part.size() > uw / 2) part.resize(uw / 2);
      } else if (e == 'C' && !r.all_condensed) {
        part.resize(condensed_width, ' ');
      }
      r.out.text(part);
    };
    if (r.all_condensed) {
      r.out.blanks(r.margin);
      column(1);
      for (int c = 2; c <= r.across; ++c) {
        r.out.blanks(r.gap);
        column(c);
      }
    } else if (e == 'D') {
      r.out.code(r.codes.double_on);
      r.out.blanks(r.half_margin);
      column(1);
      for (int c = 2; c <= r.across; ++c) {
        r.out.blanks(c % 2 == 0 ? r.gap_even : r.gap_odd);
        column(c);
      }
    } else if (e == 'C') {
      r.out.code(r.codes.condensed_on);
      r.out.blanks(condensed_margin);
      column(1);
      for (int c = 2; c <= r.across; ++c) {
        r.out.blanks(r.column_gap[static_cast<std::size_t>(c)]);
        column(c);
      }
    } else {
      if (e == 'E') r.out.code(r.codes.emphasized_on);
      r.out.blanks(r.margin);
      column(1);
      for (int c = 2; c <= r.across; ++c) {
        r.out.blanks(r.gap);
        column(c);
      }
    }
    r.out.crlf();
    if (!r.all_condensed) {
      if (e == 'C') {
        r.out.code(r.codes.condensed_off);
        r.device_width = normal_width;
      } else if (has_width_codes(r.printer_type) && k == 1) {
        r.device_width = normal_width;
      }
      if (e == 'E') r.out.code(r.codes.emphasized_off);
      if (e == 'D') r.out.code(r.codes.double_off);
    }
  }
  if (eight) {
    r.out.crlf(2);
    select_six_lpi(r);
  }
  if (!r.envelopes) {
    if (r.vspace > 0) r.out.crlf(r.vspace);
  } else {
    const int after = static_cast<int>(r.st.lines_after_block);
    if (after > 0) r.out.crlf(r.flap + after);
  }
}

void cancellation_notice(Run& r) {
  if (r.single || !r.on_printer()) return;
  // Envelopes without labels feed 18 lines first; a flyer (an envelope run too) then also
  // gets its form feed, so that the notice stands on a page of its own.
  if (!r.labels && r.envelopes) r.out.crlf(18);
  if (r.flyer) r.out.form_feed();
  const bool product = r.st.order_product.find_first_not_of(' ') != std::string::npos;
  const long option = product ? 10 : static_cast<long>(r.st.option_number);
  const long last = static_cast<long>(r.st.entry_position);
  r.out.line(std::string(31, '*'));
  r.out.line("THIS PRINT-OPTION, #-" + number_text(option) + ",");
  r.out.line("BEING CANCELLED.  FOR RE-START");
  r.out.line("PURPOSES, THE `LAST-ENTRY'-");
  if (r.master_order) {
    r.out.line("PRINTED WAS #" + number_text(last) + "FROM THE `As-");
    r.out.line("Is', UNCONDENSED MASTER-FILE.");
  } else {
    r.out.line("PRINTED WAS #" + number_text(last) + ".");
  }
  r.out.flush();
}

}  // namespace quillary::lblprint
