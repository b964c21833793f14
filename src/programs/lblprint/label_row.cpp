// The run's rows through the shared row printer, and the cancellation notice.
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

void set_geometry(Run& r) {
  run::LabelGeometry& g = r.geometry;
  g.width = r.width;
  g.across = r.across;
  g.margin = r.margin;
  g.gap = r.gap;
  g.half_margin = r.half_margin;
  g.gap_even = r.gap_even;
  g.gap_odd = r.gap_odd;
  g.column_gap = r.column_gap;
  g.f = r.f;
  g.all_condensed = r.all_condensed;
  g.effect = r.effect;
  g.printer_type = r.printer_type;
  g.codes = r.codes;
  g.envelopes = r.envelopes;
  g.printer_device_width = r.printer_device_width;
  g.vspace = r.vspace;
  g.flap = r.flap;
}

void select_six_lpi(Run& r) { run::select_six_lpi(r.out, r.geometry, r.row_state); }

void print_row(Run& r, const run::LabelRow& row) {
  if (!r.labels && !r.envelopes) return;
  if (run::row_blank(r.geometry, row)) return;
  if (r.envelopes) envelope_prelude(r);
  // The envelope set-up may change the lines after the block.
  r.geometry.lines_after_block = static_cast<int>(r.st.lines_after_block);
  run::print_label_row(r.out, r.geometry, r.row_state, row);
}

void cancellation_notice(Run& r) {
  if (r.single || !r.on_printer()) return;
  // Envelopes without labels feed 18 lines first; a flyer (an envelope run too) then also
  // gets its form feed, so that the notice stands on a page of its own.
  if (!r.labels && r.envelopes) r.out.crlf(18);
  if (r.flyer) r.out.form_feed();
  const bool product = r.st.order_product.find_first_not_of(' ') != std::string::npos;
  const long option = product ? 10 : static_cast<long>(r.st.option_number);
  for (const std::string& l :
       run::cancel_notice_lines(option, static_cast<long>(r.st.entry_position), r.master_order))
    r.out.line(l);
  r.out.flush();
}

}  // namespace quillary::lblprint
