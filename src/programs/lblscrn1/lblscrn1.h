// LBLSCRN1: label run parameters, screen 1 (Options 8, 9 and the labels of Option 10). It
// decides how the run finds its entries (the previous run's selection index, a new
// selection, or one entry picked here), takes screen 1's answers and runs LBLSCRN2. It is
// also where a series of single entries printed one after another ends.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::lblscrn1 {

core::Next run_lblscrn1(core::Session& session);

}  // namespace quillary::lblscrn1
