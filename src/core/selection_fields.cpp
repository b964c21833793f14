/*
 * Builds the field table for the selection rows of a parameter screen, together with the checks
 * that run when one of those fields ends. A check takes the row's text from the editor, then
 * either refuses it or stores it in ChainState and shows it again. The Targets read that same
 * state afterwards to choose the next row, so an answer of "N" leads past the rows it has just
 * blanked. Blanking a row leaves its stored codes or limits alone, which lets a later answer bring
 * them back.
 */
#include "core/selection_fields.h"

#include "core/combination_help.h"
#include "core/records.h"
#include "platform/basic_text.h"

namespace quillary::core {

// Elements 1 to 10 are used. An empty element becomes a blank, so the result has ten characters
// and code i stands at index i - 1. A category other than 1 or 2 takes the third list.
std::string category_code_list(const ChainState& st, int category) {
  const auto& codes = category == 1 ? st.cat1_codes : category == 2 ? st.cat2_codes : st.cat3_codes;
  std::string out;
  for (int i = 1; i <= 10; ++i) out += codes[i].empty() ? ' ' : codes[i][0];
  return out;
}

namespace {

ChainState& state(ParamEditor& ed) { return ed.session().state; }

void show_code_lists(ParamEditor& ed, const SelectionRows& r) {
  for (int c = 0; c < 3; ++c) {
    ed.wipe(r.cat1 + c, 15);
    ed.show_value(r.cat1 + c, rtrim(category_code_list(state(ed), c + 1)), 0);
  }
}

FieldResult combination(ParamEditor& ed, const SelectionRows& r) {
  ChainState& st = state(ed);
  const std::string a = ed.read_trimmed();
  long v = 0;
  if (a != "N" && a != "n") {
    const std::optional<long> n = whole_number(a);
    if (!n || *n < 1 || *n > 15) {
      // Dropping the stored code too makes the state read as "N" after a refusal such as 16, so
      // the next accepted code finds the lists hidden and draws them again.
      if (r.refusal_clears_combination) {
        st.category_combination = 0;
        st.category_selection = "N";
      }
      return ed.refuse(r.combination_refused_blanks, r.combination_range.text,
                       r.combination_range.col);
    }
    v = *n;
  }
  // Must be taken before the new code is stored, since it asks about the old one: going from 0 to
  // 5 redraws the lists, going from 5 to 7 leaves them as they stand.
  const bool lists_hidden = st.category_combination == 0;
  st.category_combination = static_cast<float>(v);
  ed.wipe(r.combination_shown_blanks);
  if (v == 0) {
    st.category_selection = "N";
    ed.show_value("N", r.combination_trailing);
    for (int row = r.cat1; row <= r.cat1 + 2; ++row) ed.wipe(row, 15);
  } else {
    st.category_selection = "Y";
    ed.show_value(platform::number_text(static_cast<double>(v)), r.combination_trailing);
    // Lists hidden by "N" come back with their stored codes, so that the next fields do
    // not read them from blank rows.
    if (lists_hidden) show_code_lists(ed, r);
  }
  return FieldResult::accepted();
}

FieldResult category_codes(ParamEditor& ed, const SelectionRows& r, Trigger trigger) {
  ChainState& st = state(ed);
  // The row tells which list is meant, so the three fields can share this handler: row cat1 + 2
  // gives 3.
  const int c = ed.row() - r.cat1 + 1;
  auto& codes = c == 1 ? st.cat1_codes : c == 2 ? st.cat2_codes : st.cat3_codes;
  float& count = c == 1 ? st.cat1_code_count : c == 2 ? st.cat2_code_count : st.cat3_code_count;
  const std::string text = ed.read_back();
  // Needs at least ten characters from read_back, the width given to these fields; blanks are
  // stored as codes too, which keeps the positions.
  for (int i = 1; i <= 10; ++i) codes[i] = std::string(1, text[static_cast<std::size_t>(i - 1)]);
  // This is the position of the last code, not the number of codes filled in: "A C" gives 3, with
  // a blank as the second.
  count = static_cast<float>(rtrim(text).size());
  if (trigger != Trigger::kEnter) {
    ed.wipe(15);
    ed.show_value(rtrim(text), 0);
  }
  return FieldResult::accepted();
}

// The account and ZIP-code ranges share their checks; `width` is 8 or 9.
struct Range {
  int flag_row, low_row, high_row, width, flag_blanks, flag_trailing;
  // Member pointers let the two check functions below work on either range's answers in the state.
  std::string ChainState::*wanted;
  std::string ChainState::*low;
  std::string ChainState::*high;
};

FieldResult range_flag(ParamEditor& ed, const Range& g) {
  ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(g.flag_blanks);
  // Read before the answer is overwritten. A "Y" over an earlier "Y" leaves the limits on the
  // screen untouched, while a "Y" after "N" has to draw them again from the state.
  const bool was_hidden = st.*g.wanted != "Y";
  st.*g.wanted = a;
  ed.show_value(a, g.flag_trailing);
  if (a == "N") {
    ed.wipe(g.low_row, 15);
    ed.wipe(g.high_row, 15);
  } else if (was_hidden) {
    // The stored limits come back, as the code lists do.
    ed.show_value(g.low_row, fit(st.*g.low, static_cast<std::size_t>(g.width)), 0);
    ed.show_value(g.high_row, fit(st.*g.high, static_cast<std::size_t>(g.width)), 0);
  }
  return FieldResult::accepted();
}

// The high limit is tested against the stored low one, so the low row has to be stored first. With
// low "500", a high of "1000" is refused, because '5' sorts above '1'; the earlier high limit is
// then shown again and the cursor goes back to the range's Y/N question.
FieldResult range_limit(ParamEditor& ed, const Range& g, const SelectionMessage& inverted) {
  ChainState& st = state(ed);
  const std::string text = ed.read_back();
  if (ed.row() == g.high_row && fit(st.*g.low, static_cast<std::size_t>(g.width)) > text) {
    // Compared as characters: "9" is above "10".
    ed.wipe(15);
    ed.show_value(fit(st.*g.high, static_cast<std::size_t>(g.width)), 0);
    ed.message(inverted.text, inverted.col);
    return FieldResult::place(g.flag_row);
  }
  (ed.row() == g.low_row ? st.*g.low : st.*g.high) = text;
  ed.wipe(15);
  ed.show_value(text, 0);
  return FieldResult::accepted();
}

}  // namespace

// The rows are copied into the handlers, but `st` is held by reference and must outlive the
// returned table. It must also be the editor's own session state, because the handlers write there
// and the Targets read here.
std::vector<FieldSpec> selection_fields(const SelectionRows& r, const ChainState& st) {
  const Target after_combination([&st, r] {
    return st.category_combination >= 1 && st.category_combination <= 15 ? r.cat1 : r.acct;
  });
  const Target after_account([&st, r] { return st.acct_range_wanted == "Y" ? r.acct_low : r.zip; });
  const Target after_zip([&st, r] { return st.zip_range_wanted == "Y" ? r.zip_low : r.user_sets; });
  const Range account{r.acct,
                      r.acct_low,
                      r.acct_high,
                      8,
                      r.acct_flag_blanks,
                      r.acct_flag_trailing,
                      &ChainState::acct_range_wanted,
                      &ChainState::acct_low,
                      &ChainState::acct_high};
  const Range zip{r.zip,
                  r.zip_low,
                  r.zip_high,
                  9,
                  r.zip_flag_blanks,
                  r.zip_flag_trailing,
                  &ChainState::zip_range_wanted,
                  &ChainState::zip_low,
                  &ChainState::zip_high};
  auto flag = [](const Range& g) {
    return [g](ParamEditor& ed, Trigger) { return range_flag(ed, g); };
  };
  auto limit = [r](const Range& g) {
    return [g, inverted = r.limits_inverted](ParamEditor& ed, Trigger) {
      return range_limit(ed, g, inverted);
    };
  };
  auto codes = [r](ParamEditor& ed, Trigger t) { return category_codes(ed, r, t); };

  std::vector<FieldSpec> f;
  f.push_back(make_field(
      r.combination, 54, 2, [r](ParamEditor& ed, Trigger) { return combination(ed, r); },
      after_combination, after_combination, r.above_combination));
  const KeyAction help = [row = r.combination](ParamEditor& ed) {
    combination_code_help(ed.session());
    return FieldResult::redraw(row);
  };
  // back() is the combination field only until the next push_back, so the help keys have to be
  // attached here.
  f.back().keys = {{'H', help}, {'h', help}};
  f.push_back(make_field(r.cat1, 44, 10, codes, r.cat1 + 1, r.cat1 + 1, r.combination));
  f.push_back(make_field(r.cat1 + 1, 44, 10, codes, r.cat1 + 2, r.cat1 + 2, r.cat1));
  f.push_back(make_field(r.cat1 + 2, 44, 10, codes, r.acct, r.acct, r.cat1 + 1));
  // Cursor-up goes to the combination code and skips the three code lists, which may be blanked;
  // the ZIP question likewise goes up to the account question.
  f.push_back(
      make_field(r.acct, 54, 1, flag(account), after_account, after_account, r.combination));
  f.push_back(make_field(r.acct_low, 44, 8, limit(account), r.acct_high, r.acct_high, r.acct));
  f.push_back(make_field(r.acct_high, 44, 8, limit(account), r.zip, r.zip, r.acct_low));
  f.push_back(make_field(r.zip, 54, 1, flag(zip), after_zip, after_zip, r.acct));
  f.push_back(make_field(r.zip_low, 44, 9, limit(zip), r.zip_high, r.zip_high, r.zip));
  f.push_back(make_field(r.zip_high, 44, 9, limit(zip), r.user_sets, r.user_sets, r.zip_low));
  f.push_back(make_field(
      r.user_sets, 54, 1,
      [blanks = r.user_sets_blanks](ParamEditor& ed, Trigger) {
        const std::string a = ed.read_back();
        if (a != "Y" && a != "N") return ed.refuse(blanks);
        state(ed).user_sets_wanted = a;
        ed.show_value(a, 4);
        return FieldResult::accepted();
      },
      kAcceptScreen, r.below_user_sets, r.zip));
  return f;
}

}  // namespace quillary::core
