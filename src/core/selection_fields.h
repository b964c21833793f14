// The selection rows that screen 1 of the label runs and screen 1 of the listing runs share:
// the category-combination code (with its help on "H"), the three lists of acceptable
// category codes, the account-number and ZIP-code ranges and the user-defined sets
// question. Each screen lays them on its own rows and differs in a few blanks and message
// columns; the checks and what they store are one.
//
//   core::SelectionRows rows = ...;            // the screen's rows and differences
//   std::vector<core::FieldSpec> f = core::selection_fields(rows, session.state);
//   ... append them to the screen's field table after its own fields ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/param_editor.h"

namespace quillary::core {

struct SelectionMessage {
  std::string_view text;
  int col;
};

struct SelectionRows {
  int combination = 0;  // lines 9 to 19 of the screen; the code lists are cat1, +1, +2
  int cat1 = 0;
  int acct = 0, acct_low = 0, acct_high = 0;
  int zip = 0, zip_low = 0, zip_high = 0;
  int user_sets = 0;
  int above_combination = 0;  // the row above the combination code (cursor-up)
  int below_user_sets = 0;    // the row below the user-defined sets question (cursor-down)

  SelectionMessage combination_range;
  int combination_refused_blanks = 7;  // blanks over a refused code
  bool refusal_clears_combination = true;
  int combination_shown_blanks = 7;  // blanks before an accepted code is shown
  int combination_trailing = 4;
  int acct_flag_blanks = 5, zip_flag_blanks = 4;  // blanks over a refused Y/N
  int acct_flag_trailing = 4, zip_flag_trailing = 4;
  SelectionMessage limits_inverted;
  int user_sets_blanks = 6;
};

// The field specs of the selection rows, in screen order. Targets that depend on the
// answers read `state` when they are needed.
std::vector<FieldSpec> selection_fields(const SelectionRows& rows, const ChainState& state);

// The ten codes of category list 1..3 as shown (each element one character).
std::string category_code_list(const ChainState& state, int category);

}  // namespace quillary::core
