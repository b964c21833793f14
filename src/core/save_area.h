// Data entry's save area in the chain state: the entry that was on the entry screen when the
// user went to Option 2, kept in label_layout until data entry starts again and puts it
// back. Field f (1 to 18) of the entry screen is slot (i, j) with f = 3 (i - 1) + j for
// i = 1 to 6, j = 1 to 3; category 3 (field 19), the title code (field 20) and the account
// number (field 22) are slots (2, 4), (3, 4) and (1, 4). Field 21 (the active/delete code)
// is not kept: an entry is always stored active.
#pragma once

#include <string>

#include "core/chain_state.h"

namespace quillary::core {

// The slot of entry-screen field 1 to 22 (field 21 has none: nullptr).
Text* saved_entry_slot(ChainState& state, int field);
// Whether the save area holds an entry: its format code is "L" or "F".
bool holds_saved_entry(const ChainState& state);
void clear_saved_entry(ChainState& state);

}  // namespace quillary::core
