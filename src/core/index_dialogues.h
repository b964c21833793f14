// The dialogues about the previous run's selection index that the label and listing screens
// share: the index check (use it again, select and sort anew, or back to the menu) and the
// index warning of the custom-order runs (the index may be overwritten).
//
// How to call them (the label screen is the example; the listing screen passes kListings):
//
//   switch (core::index_check(s, core::ParamScreens::kLabels).choice) {
//     case core::IndexChoice::kNone:   ... no usable index; it is gone, index_reuse is "N"
//     case core::IndexChoice::kUse:    ... the index is to be used again (fields set below)
//     case core::IndexChoice::kSort:   ... a new selection; the screen is cleared
//     case core::IndexChoice::kReturn: ... back to the main menu
//   }
//   if (!core::index_warning(s, core::ParamScreens::kLabels)) return ... main menu ...;
//
// Both read the index named by `selection_index_file`. Neither returns to the menu itself:
// the programs leave in different ways (the label screens may reset the printer, the
// listing screen sends a form feed).
#pragma once

#include <optional>
#include <string>

#include "core/session.h"

namespace quillary::core {

// Which program family shows the dialogue: the texts differ in a word or two.
enum class ParamScreens { kLabels, kListings };

// The entries of a selection index: its records up to (not including) the first record that
// begins "**". Nothing when the file is missing, empty or has no end record (an index left
// unfinished by a run that broke off).
std::optional<long> count_selection_index(Session& session, const std::string& name);

// The harmless delete (a missing file is no error, and neither is one that cannot go).
void delete_quietly(Session& session, const std::string& name);

enum class IndexChoice { kNone, kUse, kSort, kReturn };
struct IndexCheck {
  IndexChoice choice = IndexChoice::kNone;
  char key = ' ';  // the answer, upper case (every later test of it is case-blind)
  long count = 0;  // the index's entries
};

// The index check. A missing, empty or unfinished index is deleted and `index_reuse` is
// "N" (kNone, nothing shown). Otherwise the question "U"/"S"/"R" with its error line; "U"
// sets `index_reuse` "Y", `entry_count` minus the count, no category combination and the
// selection flags (`category_selection`, `acct_range_wanted`, `zip_range_wanted`,
// `user_sets_wanted`) "N"; "S" clears the screen. The caller decides the rest.
IndexCheck index_check(Session& session, ParamScreens screens);

// The index warning: an empty (or missing) index is deleted and the run goes on (true).
// Otherwise "Y" goes on, "N" is false (back to the main menu).
bool index_warning(Session& session, ParamScreens screens);

// The yes-no error line of these programs' questions ("N0" in the listing program's texts).
std::string param_yes_no_error(ParamScreens screens);

}  // namespace quillary::core
