// Which entries a run takes, and what a run changes in them: the category combination, the
// account-number and ZIP-code ranges, the user-defined selection sets joined by AND/OR, the
// change sets and the mark code, all as the chain state holds them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/chain_state.h"

namespace quillary::select {

struct UserSet {
  char link = ' ';       // 'A' AND, 'O' OR, 'C' change
  int from = 0, to = 0;  // 1-based positions in the 253-byte entry image
  char relation = ' ';   // 'A' =, 'B' not equal, 'C' >, 'D' <, 'E' >=, 'F' <=
  std::string value;     // exactly to - from + 1 bytes
};

struct Criteria {
  int category_combination = 0;               // 1..15; 0 = no category selection
  std::array<std::string, 4> category_codes;  // [1..3]: the acceptable codes
  bool acct_range = false;
  std::string acct_low, acct_high;  // 8 bytes each, compared as text
  bool zip_range = false;
  std::string zip_low, zip_high;   // trailing blanks removed: each limit compares on its length
  std::vector<UserSet> selecting;  // the AND/OR sets in set order
  std::vector<UserSet> changes;    // the change sets in set order
  char mark = ' ';                 // 'A' or 'D': the selected entries' new active/delete code

  // Any criterion beyond "every entry in use".
  bool selects() const {
    return category_combination != 0 || acct_range || zip_range || !selecting.empty();
  }
  bool modifies() const { return !changes.empty() || mark != ' '; }
};

Criteria criteria_from(const core::ChainState& state);

// Whether the entry (at least 253 bytes of a master record) is taken: format code L or F,
// active/delete code A or D, and every criterion switched on holds.
bool selected(const Criteria& criteria, std::string_view record);

// Applies the change sets and the mark code to a selected entry; true when a byte changed.
bool apply_changes(const Criteria& criteria, std::string& record);

// The category combinations 1 to 15 over "category code k is acceptable" (c1, c2, c3).
bool category_combination_holds(int combination, bool c1, bool c2, bool c3);

}  // namespace quillary::select
