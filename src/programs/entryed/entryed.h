// ENTRYED, Option 1: adds new entries to the data set's master file, one screen each, with
// duplicate checking against the name index.
//
// Save area for the hand-over to Option 2 (label_layout): fields 1 to 18 of the entry screen
// in slots [i][j] with field number 3 (i - 1) + j (i = 1..6, j = 1..3); the account number
// in [1][4], category 3 in [2][4] and the addressee-title code in [3][4]. The listing
// counters travel in sort_field[0] as page number * 10 + entries on the page.
#pragma once

#include "core/program.h"

namespace quillary::entryed {

core::Next run_entryed(core::Session& session);

}  // namespace quillary::entryed
