// The steps of LBLSCRN1, one file each. Internal to the program.
#pragma once

#include <string>

#include "core/param_editor.h"
#include "core/session.h"

namespace quillary::lblscrn1 {

// A flag of the chain state: "Y" in either case. A blank (never set) flag is "N".
bool yes(const std::string& flag);

// What follows a start-up dialogue.
enum class Then { kScreen1, kSingleEntry, kMenu, kMenuWithReset };

// dialogues.cpp
// The ZIP-count question after "U"; sets `zipcount_filter`.
void zipcount_question(core::Session& s);
// The no-entries screen: shown, one key waited for.
void no_entries_screen(core::Session& s);
// The six-lines-per-inch sequence for the printer type, when a printer is in use.
void reset_printer(core::Session& s);

// single_entry.cpp
// The single-entry question and what follows it, up to screen 1 or a way back to the menu.
Then single_entry_question(core::Session& s);

// screen1.cpp
core::Next screen1(core::Session& s, int start_row = 0);

// wp_help.cpp
// The word-processor help (key "H" on line 2); stores the system chosen there.
void wp_help(core::Session& s);

}  // namespace quillary::lblscrn1
