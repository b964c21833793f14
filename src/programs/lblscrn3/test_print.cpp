// The test prints of the alignment menu: the alignment picture as a row of labels, a test
// envelope (with or without the return address) or a bulk-mail flyer, laid out as the
// label printer lays out the real run.
#include <algorithm>
#include <cmath>

#include "programs/lblscrn3/visit.h"
#include "run/label_row.h"
#include "run/print_buffer.h"

namespace quillary::lblscrn3 {

namespace {

const std::string CRLF = "\r\n";

// The row printer's geometry of the run as the chain state now holds it.
run::LabelGeometry picture_geometry(Visit& v) {
  const core::ChainState& st = v.st;
  run::LabelGeometry g;
  g.width = v.width();
  g.across = std::clamp(static_cast<int>(st.labels_across), 1, 8);
  g.margin = static_cast<int>(st.left_margin);
  g.gap = static_cast<int>(st.label_gap);
  g.half_margin = static_cast<int>(st.half_margin);
  g.gap_even = static_cast<int>(st.gap_even);
  g.gap_odd = static_cast<int>(st.gap_odd);
  const float gaps[] = {st.column_gap_2, st.column_gap_3, st.column_gap_4, st.column_gap_5,
                        st.column_gap_6, st.column_gap_7, st.column_gap_8};
  for (int c = 2; c <= 8; ++c)
    g.column_gap[static_cast<std::size_t>(c)] = static_cast<int>(gaps[c - 2]);
  g.f = v.c;
  g.printer_type = v.printer_type();
  g.codes = v.codes();
  // Without control codes there are no special effects to show.
  const bool effects =
      flag(st.effects_wanted) != 'N' && g.printer_type != core::kUnlistedPrinterType;
  bool all_c = effects;
  for (int k = 1; k <= 6; ++k) {
    const char e = effects ? flag(st.line_effects[k]) : 'N';
    g.effect[static_cast<std::size_t>(k)] = (e == 'C' || e == 'D' || e == 'E') ? e : 'N';
    all_c = all_c && e == 'C';
  }
  g.all_condensed = all_c;
  g.printer_device_width = st.printer_width == 132 ? 132 : 80;
  // The envelope's own lines below the picture are the test print's.
  g.envelopes = false;
  g.vspace = v.labels() && st.vertical_spacing > 0 ? static_cast<int>(st.vertical_spacing) : 0;
  return g;
}

// The picture as one row of labels through the label printer's row printer: every line of
// every column exactly W characters.
void print_picture(Visit& v, run::PrintBuffer& out) {
  const run::LabelGeometry g = picture_geometry(v);
  run::LabelRow row;
  for (int col = 1; col <= g.across; ++col) {
    core::ComposedLabel& label = row[static_cast<std::size_t>(col)];
    label.width = g.width;
    for (int k = 1; k <= 6; ++k) {
      std::string t = v.picture[static_cast<std::size_t>(k)][static_cast<std::size_t>(col)];
      t.resize(static_cast<std::size_t>(g.width), ' ');
      label.lines[static_cast<std::size_t>(k)] = t;
    }
  }
  // Nothing is printed when the first label is blank.
  const core::ComposedLabel& first = row[1];
  bool any = false;
  for (int k = 1; k <= 6; ++k)
    any =
        any || first.lines[static_cast<std::size_t>(k)].find_first_not_of(' ') != std::string::npos;
  if (!any) return;
  run::LabelRowState state;
  state.device_width = g.printer_device_width;
  run::print_label_row(out, g, state, row);
}

std::string return_address_block(Visit& v) {
  const core::PrinterControl pc = v.codes();
  std::string out = pc.condensed_on + CRLF;
  for (int i = 1; i <= 5; ++i) out += "  " + v.st.return_address[i] + CRLF;
  return out + pc.condensed_off;
}

}  // namespace

void test_print(Visit& v) {
  apply_margin_rule(v);
  store_gaps(v);
  core::ChainState& st = v.st;
  const core::PrinterControl pc = v.codes();
  const int vs = static_cast<int>(st.vertical_spacing);
  const int flap = static_cast<int>(st.flap_height);
  const bool ra = is_yes(st.return_address_wanted);
  run::PrintBuffer out;
  out.attach(&v.lpt());
  bool flyer_end = false;
  if (!v.envelopes()) {
    print_picture(v, out);
    flyer_end = vs == -1;
  } else if (vs == -1) {
    out.code(pc.six_lpi);
    out.crlf(22);
    out.line(std::string(79, '-'));
    if (ra) {
      out.text(return_address_block(v));
      out.crlf(7);
    } else {
      out.crlf(13);
    }
    print_picture(v, out);
    flyer_end = true;
  } else if (ra) {
    out.code(pc.six_lpi);
    const int top = std::max(0, static_cast<int>(std::floor(0.6 * vs + 1e-9)) - 6);
    st.env_top_lines = static_cast<float>(top);
    int height = vs;
    if (height - top - 12 < 0) {
      height = top + 12;
      st.vertical_spacing = static_cast<float>(height);
    }
    if (!v.first_envelope) out.crlf(height - top + flap - 12);
    out.text(return_address_block(v));
    out.crlf(top);
    print_picture(v, out);
    v.first_envelope = false;
  } else {
    st.lines_after_block = static_cast<float>(vs - 6);
    print_picture(v, out);
    if (vs - 6 > 0) {
      out.blanks(23);
      out.line("Bottom Of Envelope");
      out.blanks(16);
      out.line(std::string(32, '-'));
      if (vs - 8 >= 1) out.crlf(vs - 8);
      out.crlf(flap);
    }
  }
  if (flyer_end) {
    if (v.six_line_mode) out.code(pc.six_lpi);
    out.crlf(24);
  }
  build_picture(v);
  out.flush();
  v.close_printer();
}

}  // namespace quillary::lblscrn3
