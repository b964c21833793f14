// NAMEINDX: builds the sorted-name index from the pre-sort file PRSRTF, writes the
// index-info line and the unsorted account-number key file (in name order after rewriting
// the master file for Option 3), runs NUMINDEX, and finishes the option when NUMINDEX runs it
// again.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::nameindx {

core::Next run_nameindx(core::Session& session);

}  // namespace quillary::nameindx
