// Label run-parameters screen 1: the field table and the check of each field. An answer is
// stored only once it has passed its check; a conflict with another answer is settled in
// favour of the field just answered, and the cursor goes where the conflict is.
#include <cmath>
#include <optional>

#include "core/combination_help.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "programs/lblscrn1/screen1.h"
#include "programs/lblscrn1/steps.h"

namespace quillary::lblscrn1 {

namespace colours = core::colours;
using core::FieldResult;
using core::FieldSpec;
using core::ParamEditor;
using core::Trigger;

namespace {

constexpr std::uint8_t kScanDown = 80;

core::ChainState& state(ParamEditor& ed) { return ed.session().state; }

FieldResult conflict(ParamEditor& ed, const Message& m, int row) {
  ed.message(m.text, m.col);
  return FieldResult::place(row);
}

// The no-output test: nothing to produce sends the cursor to the word-processing system.
std::optional<FieldResult> no_output(ParamEditor& ed) {
  const core::ChainState& st = state(ed);
  if (st.envelopes_wanted == "N" && st.labels_wanted == "N" &&
      (st.wp_file_wanted == "N" || st.wp_system == 0)) {
    return conflict(ed, kNoOutput, kWpSystemRow);
  }
  return std::nullopt;
}

// A typed number with an optional minus sign; a 0 only when typed as exactly "0".
std::optional<long> typed_number(const std::string& text, bool allow_minus) {
  std::string digits = text;
  bool negative = false;
  if (allow_minus && !digits.empty() && digits[0] == '-') {
    negative = true;
    digits = digits.substr(1);
  }
  const std::optional<long> v = core::whole_number(digits);
  if (!v || digits.find(' ') != std::string::npos) return std::nullopt;
  if (*v == 0 && text != "0") return std::nullopt;
  return negative ? -*v : *v;
}

// ---- 1 to 8: what to produce and how -------------------------------------------------

FieldResult printer_width(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_trimmed();
  if (a == "N" || a == "n") {
    st.printer_width = 0;
    st.labels_wanted = st.envelopes_wanted = st.wp_listing_wanted = "N";
    ed.show_value("N", 4);
    for (int row : {kWpListingRow, kLabelsRow, kEnvelopesRow}) ed.show_value(row, "N", 4);
    ed.show_value(kCopiesRow, "1", 4);
  } else {
    const std::optional<long> v = core::whole_number(a);
    if (!v || (*v != 80 && *v != 132)) return ed.refuse(4);
    st.printer_width = static_cast<float>(*v);
    ed.show_value(shown_number(st.printer_width), 4);
  }
  if (std::optional<FieldResult> stop = no_output(ed)) return *stop;
  return FieldResult::accepted();
}

FieldResult wp_system(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_trimmed();
  long v = 0;
  if (a != "N" && a != "n") {
    const std::optional<long> n = core::whole_number(a);
    if (!n || *n < 1 || *n > 15) return ed.refuse(4);
    v = *n;
  }
  st.wp_system = static_cast<float>(v);
  if (v == 0) {
    st.wp_file_wanted = st.wp_listing_wanted = "N";
    ed.show_value("N", 4);
    ed.show_value(kWpListingRow, "N", 4);
  } else {
    st.wp_file_wanted = "Y";
    ed.show_value(shown_number(v), 4);
  }
  return FieldResult::accepted();
}

FieldResult wp_listing(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  if (st.wp_file_wanted == "N") {
    st.wp_listing_wanted = "N";
    ed.show_value("N", 4);
    return FieldResult::accepted();
  }
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(4);
  st.wp_listing_wanted = a;
  ed.show_value(a, 4);
  if (a == "Y") {
    if (st.labels_wanted == "Y") {
      st.labels_wanted = "N";
      ed.show_value(kLabelsRow, "N", 4);
      return conflict(ed, kLabelsAndNames, kWpListingRow);
    }
    if (st.envelopes_wanted == "Y") {
      st.envelopes_wanted = "N";
      ed.show_value(kEnvelopesRow, "N", 4);
      return conflict(ed, kEnvelopesAndNames, kWpListingRow);
    }
    if (st.printer_width == 0) {
      st.wp_listing_wanted = "N";
      ed.show_value("N", 4);
      return conflict(ed, kWidthNeeded, kPrinterRow);
    }
  }
  return FieldResult::accepted();
}

FieldResult labels_across(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a == "N") {
    st.labels_wanted = "N";
    ed.show_value("N", 4);
    return FieldResult::accepted();
  }
  const std::optional<long> v = core::whole_number(a);
  if (!v || *v < 1 || *v > 8) return ed.refuse(4);
  st.labels_across = static_cast<float>(*v);
  st.labels_wanted = "Y";
  ed.show_value(shown_number(*v), 4);
  if (st.wp_listing_wanted == "Y") {
    st.wp_listing_wanted = "N";
    st.wp_system = 0;
    st.wp_file_wanted = "N";
    ed.show_value(kWpSystemRow, "N", 4);
    ed.show_value(kWpListingRow, "N", 4);
    return conflict(ed, kLabelsAndNames, kWpSystemRow);
  }
  if (st.envelopes_wanted == "Y") {
    st.envelopes_wanted = "N";
    ed.show_value(kEnvelopesRow, "N", 4);
    return conflict(ed, kEnvelopesAndLabels,
                    ed.last_key() == kScanDown ? kCopiesRow : kWpSystemRow);
  }
  if (st.printer_width == 0) {
    st.labels_wanted = "N";
    ed.show_value("N", 4);
    return conflict(ed, kWidthNeeded, kPrinterRow);
  }
  return FieldResult::accepted();
}

FieldResult copies(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  if (st.envelopes_wanted != "Y" && st.labels_wanted != "Y") {
    ed.show_value("1", 4);
    return FieldResult::accepted();
  }
  const std::optional<long> v = core::whole_number(ed.read_trimmed());
  if (!v || *v < 1 || *v > 999) return ed.refuse(4);
  st.copies = static_cast<float>(*v);
  ed.show_value(shown_number(*v), 4);
  return FieldResult::accepted();
}

FieldResult envelopes(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(4);
  st.envelopes_wanted = a;
  ed.show_value(a, 4);
  if (a == "Y") {
    st.labels_across = 1;
    if (st.labels_wanted == "Y") {
      st.labels_wanted = "N";
      ed.show_value(kLabelsRow, "N", 4);
      return conflict(ed, kEnvelopesAndLabels, kLabelsRow);
    }
    if (st.wp_listing_wanted == "Y") {
      st.wp_listing_wanted = "N";
      ed.show_value(kWpListingRow, "N", 4);
      return conflict(ed, kEnvelopesAndNames, kWpListingRow);
    }
    if (st.printer_width == 0) {
      st.envelopes_wanted = "N";
      st.left_margin = 0;
      ed.show_value("N", 4);
      ed.show_value(kMarginRow, "0", 4);
      return conflict(ed, kWidthNeeded, kPrinterRow);
    }
    if (st.left_margin < 0 || st.left_margin > 100) return FieldResult::place(kMarginRow);
    ed.show_value(kMarginRow, shown_number(st.left_margin), 4);
  }
  if (std::optional<FieldResult> stop = no_output(ed)) return *stop;
  return FieldResult::accepted();
}

FieldResult left_margin(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::optional<long> v = typed_number(ed.read_trimmed(), false);
  if (!v || *v > 100) return ed.refuse(5, kMarginRange.text, kMarginRange.col);
  st.left_margin = static_cast<float>(*v);
  st.half_margin = st.left_margin;
  ed.show_value(shown_number(*v), 4);
  return FieldResult::accepted();
}

FieldResult vertical_spacing(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  if (st.envelopes_wanted != "Y" && st.labels_wanted != "Y") {
    st.vertical_spacing = 0;
    ed.show_value("0", 4);
    return FieldResult::accepted();
  }
  const std::optional<long> v = typed_number(ed.read_trimmed(), true);
  if (!v || *v < -1 || *v > 66) return ed.refuse(5, kSpacingRange.text, kSpacingRange.col);
  if (*v == -1 && st.labels_wanted == "Y") {
    // The flyer's -1 is refused with labels and not stored: the labels field is the one to
    // change.
    ed.wipe(5);
    return conflict(ed, kNegativeSpacing, kLabelsRow);
  }
  st.vertical_spacing = static_cast<float>(*v);
  ed.show_value(shown_number(*v), 4);
  return FieldResult::accepted();
}

// ---- 9 to 19: the selection ----------------------------------------------------------

void show_code_lists(ParamEditor& ed) {
  for (int c = 1; c <= 3; ++c) {
    ed.wipe(kCat1Row + c - 1, 15);
    ed.show_value(kCat1Row + c - 1, core::rtrim(code_list(state(ed), c)), 0);
  }
}

FieldResult combination(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_trimmed();
  long v = 0;
  if (a != "N" && a != "n") {
    const std::optional<long> n = core::whole_number(a);
    if (!n || *n < 1 || *n > 15) return ed.refuse(7, kCombinationRange.text, kCombinationRange.col);
    v = *n;
  }
  const bool lists_hidden = st.category_combination == 0;
  st.category_combination = static_cast<float>(v);
  ed.wipe(7);
  if (v == 0) {
    st.category_selection = "N";
    ed.show_value("N", 4);
    for (int row = kCat1Row; row <= kCat3Row; ++row) ed.wipe(row, 15);
  } else {
    st.category_selection = "Y";
    ed.show_value(shown_number(v), 4);
    // Lists hidden by "N" come back with their stored codes, so that the next fields do
    // not read them from blank rows.
    if (lists_hidden) show_code_lists(ed);
  }
  return FieldResult::accepted();
}

FieldResult category_codes(ParamEditor& ed, Trigger trigger) {
  core::ChainState& st = state(ed);
  const int c = ed.row() - kCat1Row + 1;
  auto& codes = c == 1 ? st.cat1_codes : c == 2 ? st.cat2_codes : st.cat3_codes;
  float& count = c == 1 ? st.cat1_code_count : c == 2 ? st.cat2_code_count : st.cat3_code_count;
  const std::string text = ed.read_back();
  for (int i = 1; i <= 10; ++i) codes[i] = std::string(1, text[static_cast<std::size_t>(i - 1)]);
  count = static_cast<float>(core::rtrim(text).size());
  if (trigger != Trigger::kEnter) {
    ed.wipe(15);
    ed.show_value(core::rtrim(text), 0);
  }
  return FieldResult::accepted();
}

// The account and ZIP-code ranges share their checks; `width` is 8 or 9.
struct Range {
  int flag_row, low_row, high_row, width, flag_blanks;
  std::string core::ChainState::*wanted;
  std::string core::ChainState::*low;
  std::string core::ChainState::*high;
};
constexpr Range kAccount{kAcctRow,
                         kAcctLowRow,
                         kAcctHighRow,
                         8,
                         5,
                         &core::ChainState::acct_range_wanted,
                         &core::ChainState::acct_low,
                         &core::ChainState::acct_high};
constexpr Range kZip{kZipRow,
                     kZipLowRow,
                     kZipHighRow,
                     9,
                     4,
                     &core::ChainState::zip_range_wanted,
                     &core::ChainState::zip_low,
                     &core::ChainState::zip_high};

FieldResult range_flag(ParamEditor& ed, const Range& r) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(r.flag_blanks);
  const bool was_hidden = st.*r.wanted != "Y";
  st.*r.wanted = a;
  ed.show_value(a, 4);
  if (a == "N") {
    ed.wipe(r.low_row, 15);
    ed.wipe(r.high_row, 15);
  } else if (was_hidden) {
    // The stored limits come back, as the code lists do.
    ed.show_value(r.low_row, core::fit(st.*r.low, static_cast<std::size_t>(r.width)), 0);
    ed.show_value(r.high_row, core::fit(st.*r.high, static_cast<std::size_t>(r.width)), 0);
  }
  return FieldResult::accepted();
}

FieldResult range_limit(ParamEditor& ed, const Range& r) {
  core::ChainState& st = state(ed);
  const std::string text = ed.read_back();
  if (ed.row() == r.high_row && core::fit(st.*r.low, static_cast<std::size_t>(r.width)) > text) {
    // Compared as characters: "9" is above "10".
    ed.wipe(15);
    ed.show_value(core::fit(st.*r.high, static_cast<std::size_t>(r.width)), 0);
    return conflict(ed, kLimitsInverted, r.flag_row);
  }
  (ed.row() == r.low_row ? st.*r.low : st.*r.high) = text;
  ed.wipe(15);
  ed.show_value(text, 0);
  return FieldResult::accepted();
}

FieldResult user_sets(ParamEditor& ed, Trigger) {
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(6);
  state(ed).user_sets_wanted = a;
  ed.show_value(a, 4);
  return FieldResult::accepted();
}

std::vector<core::ActionKey> help_keys(const core::KeyAction& action) {
  return {{'H', action}, {'h', action}};
}

FieldSpec field(int row, int col, int width, core::FieldHandler h, core::Target enter,
                core::Target down, core::Target up) {
  FieldSpec f;
  f.row = row;
  f.first_col = col;
  f.width = width;
  f.handler = std::move(h);
  f.enter = std::move(enter);
  f.down = std::move(down);
  f.up = std::move(up);
  return f;
}

}  // namespace

core::ScreenSpec screen1_spec(core::Session& s) {
  core::ScreenSpec spec;
  spec.options.last_col = 57;
  spec.options.keep_last_key_on_enter = true;
  spec.draw = draw_screen1;
  spec.accept = accept_screen1;

  // Targets that depend on the answers read the chain state when they are needed.
  const core::ChainState& st = s.state;
  const core::Target after_wp_system(
      [&st] { return st.wp_file_wanted != "N" ? kWpListingRow : kLabelsRow; });
  const core::Target after_combination([&st] {
    return st.category_combination >= 1 && st.category_combination <= 15 ? kCat1Row : kAcctRow;
  });
  const core::Target after_account(
      [&st] { return st.acct_range_wanted == "Y" ? kAcctLowRow : kZipRow; });
  const core::Target after_zip(
      [&st] { return st.zip_range_wanted == "Y" ? kZipLowRow : kUserSetsRow; });

  std::vector<FieldSpec>& f = spec.fields;
  f.push_back(field(kPrinterRow, 54, 3, printer_width, kWpSystemRow, kWpSystemRow, kUserSetsRow));
  f.push_back(field(kWpSystemRow, 54, 2, wp_system, kWpListingRow, after_wp_system, kPrinterRow));
  f.back().keys = help_keys([](ParamEditor& ed) {
    wp_help(ed.session());
    return FieldResult::redraw(kWpSystemRow);
  });
  f.push_back(field(kWpListingRow, 54, 1, wp_listing, kLabelsRow, kLabelsRow, kWpSystemRow));
  f.push_back(field(kLabelsRow, 54, 1, labels_across, kCopiesRow, kCopiesRow, kWpSystemRow));
  f.push_back(field(kCopiesRow, 54, 3, copies, kEnvelopesRow, kEnvelopesRow, kLabelsRow));
  f.push_back(field(kEnvelopesRow, 54, 1, envelopes, kMarginRow, kMarginRow, kCopiesRow));
  f.push_back(field(kMarginRow, 54, 5, left_margin, kSpacingRow, kSpacingRow, kEnvelopesRow));
  f.push_back(
      field(kSpacingRow, 54, 5, vertical_spacing, kCombinationRow, kCombinationRow, kMarginRow));
  f.push_back(field(kCombinationRow, 54, 2, combination, after_combination, after_combination,
                    kSpacingRow));
  f.back().keys = help_keys([](ParamEditor& ed) {
    core::combination_code_help(ed.session());
    return FieldResult::redraw(kCombinationRow);
  });
  f.push_back(field(kCat1Row, 44, 10, category_codes, kCat2Row, kCat2Row, kCombinationRow));
  f.push_back(field(kCat2Row, 44, 10, category_codes, kCat3Row, kCat3Row, kCat1Row));
  f.push_back(field(kCat3Row, 44, 10, category_codes, kAcctRow, kAcctRow, kCat2Row));
  f.push_back(field(
      kAcctRow, 54, 1, [](ParamEditor& ed, Trigger) { return range_flag(ed, kAccount); },
      after_account, after_account, kCombinationRow));
  f.push_back(field(
      kAcctLowRow, 44, 8, [](ParamEditor& ed, Trigger) { return range_limit(ed, kAccount); },
      kAcctHighRow, kAcctHighRow, kAcctRow));
  f.push_back(field(
      kAcctHighRow, 44, 8, [](ParamEditor& ed, Trigger) { return range_limit(ed, kAccount); },
      kZipRow, kZipRow, kAcctLowRow));
  f.push_back(field(
      kZipRow, 54, 1, [](ParamEditor& ed, Trigger) { return range_flag(ed, kZip); }, after_zip,
      after_zip, kAcctRow));
  f.push_back(field(
      kZipLowRow, 44, 9, [](ParamEditor& ed, Trigger) { return range_limit(ed, kZip); },
      kZipHighRow, kZipHighRow, kZipRow));
  f.push_back(field(
      kZipHighRow, 44, 9, [](ParamEditor& ed, Trigger) { return range_limit(ed, kZip); },
      kUserSetsRow, kUserSetsRow, kZipLowRow));
  f.push_back(field(kUserSetsRow, 54, 1, user_sets, core::kAcceptScreen, kPrinterRow, kZipRow));
  return spec;
}

}  // namespace quillary::lblscrn1
