// SELECT: chooses and orders the entries of a run. For the name index (Options 1 to 3) it
// writes the pre-sort file PRSRTF and runs NAMEINDX; for listings and labels it applies the
// selection criteria, the change sets and the mark code, sorts, writes the selection index
// (and the ZIP-count file for runs by ZIP code) and runs the option's next program.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::select {

core::Next run_select(core::Session& session);

}  // namespace quillary::select
