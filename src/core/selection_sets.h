// The user-defined selection sets screen of the label and listing screens: up to 49 sets,
// each a comparison of a stretch of the 253-byte entry image with a value, joined to the
// others by AND or OR; the listing screens also take change sets (a stretch and the value
// that replaces it). SELECT applies the sets; this screen only keeps them in the chain
// state (`set_link`, `set_from`, `set_to`, `set_relation`, `set_value`, `set_count`).
//
// How to call it, when screen 1 is accepted with `user_sets_wanted` "Y":
//
//   core::user_sets_screen(session, core::ParamScreens::kLabels);    // no change sets
//   core::user_sets_screen(session, core::ParamScreens::kListings);  // with change sets
//   ... then go on with the screen's hand-over ...
//
// It returns when "E" is typed. If no set of 1..`set_count` is in use, `set_count` is 0 and
// `user_sets_wanted` "N" on return. F6 (while it waits) shows the field-definitions screen
// and comes back to the set under way; F1 leaves by the program's F1 trap.
#pragma once

#include <string>
#include <string_view>

#include "core/index_dialogues.h"
#include "core/session.h"

namespace quillary::core {

void user_sets_screen(Session& session, ParamScreens screens);

// The stored value of a set: the typed line cut to `length` characters or filled with
// blanks. A change set whose line is shorter than `length` stores `length` blanks.
std::string set_value_from_line(std::string_view line, int length, bool change_set);

}  // namespace quillary::core
