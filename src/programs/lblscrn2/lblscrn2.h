// LBLSCRN2: label run parameters, screen 2 (the wild-card message, the entry line to skip
// and the sub-file), then the hand-over: LBLSCRN3 when the entries are known (one single
// entry, or the previous run's index), SUBSAVE to save a reused index as a sub-file first,
// otherwise SELECT for a new selection and sort. "Y" on its last row goes back to screen 1.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::lblscrn2 {

core::Next run_lblscrn2(core::Session& session);

// The acceptance's hand-over, after the screen's answers are stored.
core::Next hand_over(core::Session& session);

}  // namespace quillary::lblscrn2
