// The screens of EXITSAVE, in the order the user meets them.
#pragma once

#include <string>

#include "core/session.h"

namespace quillary::exitsave {

// The data set's stem (master file name without its last two characters).
std::string data_set_stem(const core::Session& s);

// "Data-Set = `NAME' Does NOT Contain Any Data." and a key pause.
void empty_data_set_notice(core::Session& s);
// Return or exit: 'R' or 'E'.
char return_or_exit(core::Session& s);
// Save the run parameters? 'Y' or 'N'.
char save_question(core::Session& s);
// Back up the data set? 'Y' or 'N'.
char backup_question(core::Session& s, const std::string& pattern, long diskettes);
// The target drive 'A' to 'Z'.
char drive_question(core::Session& s);
// A write that failed, shown at `row` with a key pause below it before the system ends.
void failure_notice(core::Session& s, int row, const std::string& text);

}  // namespace quillary::exitsave
