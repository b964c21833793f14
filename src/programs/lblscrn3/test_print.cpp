// The test prints of the alignment menu: the alignment picture as a row of labels, a test
// envelope (with or without the return address) or a bulk-mail flyer, laid out as the
// label printer lays out the real run.
#include <algorithm>
#include <cmath>

#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

namespace {

const std::string CRLF = "\r\n";

std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += CRLF;
  return s;
}

std::string blanks(long n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The picture as one row of labels, line by line with each line's special effect.
std::string picture_row(Visit& v) {
  core::ChainState& st = v.st;
  const int w = v.width();
  const int across = std::clamp(static_cast<int>(st.labels_across), 1, 8);
  const core::PrinterControl pc = v.codes();
  const bool effects =
      flag(st.effects_wanted) != 'N' && v.printer_type() != core::kUnlistedPrinterType;
  std::array<char, 7> code{};
  bool all_c = effects;
  for (int k = 1; k <= 6; ++k) {
    const char e = effects ? flag(st.line_effects[k]) : 'N';
    code[static_cast<std::size_t>(k)] = (e == 'C' || e == 'D' || e == 'E') ? e : 'N';
    all_c = all_c && e == 'C';
  }
  auto cell = [&](int k, int col) {
    std::string t = v.picture[static_cast<std::size_t>(k)][static_cast<std::size_t>(col)];
    t.resize(static_cast<std::size_t>(w), ' ');
    return t;
  };
  bool eight = false;
  for (int col = 1; col <= across; ++col) eight = eight || !blank(cell(6, col));
  bool any = false;
  for (int k = 1; k <= 6; ++k) any = any || !blank(cell(k, 1));
  if (!any) return "";

  const int margin = static_cast<int>(st.left_margin);
  const int gap = static_cast<int>(st.label_gap);
  const int half = static_cast<int>(st.half_margin);
  const float cgaps[] = {0,
                         0,
                         st.column_gap_2,
                         st.column_gap_3,
                         st.column_gap_4,
                         st.column_gap_5,
                         st.column_gap_6,
                         st.column_gap_7,
                         st.column_gap_8};
  const std::size_t cw = static_cast<std::size_t>(std::floor(v.c * w + 1e-9));
  std::string out = eight ? pc.eight_lpi : pc.six_lpi;
  for (int k = 1; k <= 6; ++k) {
    const char e = code[static_cast<std::size_t>(k)];
    auto text = [&](int col) {
      std::string t = cell(k, col);
      if (e == 'D') t.resize(static_cast<std::size_t>(w / 2));
      if (e == 'C' && !all_c) t.resize(cw, ' ');
      return t;
    };
    if (all_c) {
      out += pc.condensed_on + blanks(margin) + text(1);
      for (int col = 2; col <= across; ++col) out += blanks(gap) + text(col);
    } else if (e == 'D') {
      out += pc.double_on + blanks(half) + text(1);
      for (int col = 2; col <= across; ++col)
        out += blanks(col % 2 == 0 ? static_cast<int>(st.gap_even) : static_cast<int>(st.gap_odd)) +
               text(col);
    } else if (e == 'C') {
      out += pc.condensed_on + blanks(std::lround(v.c * margin)) + text(1);
      for (int col = 2; col <= across; ++col)
        out += blanks(static_cast<long>(cgaps[col])) + text(col);
    } else {
      if (e == 'E') out += pc.emphasized_on;
      out += blanks(margin) + text(1);
      for (int col = 2; col <= across; ++col) out += blanks(gap) + text(col);
    }
    out += CRLF;
    if (!all_c) {
      if (e == 'C') out += pc.condensed_off;
      if (e == 'E') out += pc.emphasized_off;
      if (e == 'D') out += pc.double_off;
    }
  }
  if (eight) out += lines(2) + pc.six_lpi;
  if (v.labels() && st.vertical_spacing > 0) out += lines(static_cast<int>(st.vertical_spacing));
  return out;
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
  std::string out;
  bool flyer_end = false;
  if (!v.envelopes()) {
    out += picture_row(v);
    flyer_end = vs == -1;
  } else if (vs == -1) {
    out += pc.six_lpi + lines(22) + std::string(79, '-') + CRLF;
    out += ra ? return_address_block(v) + lines(7) : lines(13);
    out += picture_row(v);
    flyer_end = true;
  } else if (ra) {
    out += pc.six_lpi;
    const int top = std::max(0, static_cast<int>(std::floor(0.6 * vs + 1e-9)) - 6);
    st.env_top_lines = static_cast<float>(top);
    int height = vs;
    if (height - top - 12 < 0) {
      height = top + 12;
      st.vertical_spacing = static_cast<float>(height);
    }
    if (!v.first_envelope) out += lines(height - top + flap - 12);
    out += return_address_block(v) + lines(top) + picture_row(v);
    v.first_envelope = false;
  } else {
    st.lines_after_block = static_cast<float>(vs - 6);
    out += picture_row(v);
    if (vs - 6 > 0) {
      out += blanks(23) + "Bottom Of Envelope" + CRLF + blanks(16) + std::string(32, '-') + CRLF;
      if (vs - 8 >= 1) out += lines(vs - 8);
      out += lines(flap);
    }
  }
  if (flyer_end) {
    if (v.six_line_mode) out += pc.six_lpi;
    out += lines(24);
  }
  build_picture(v);
  if (!out.empty()) v.lpt().raw(out);
}

}  // namespace quillary::lblscrn3
