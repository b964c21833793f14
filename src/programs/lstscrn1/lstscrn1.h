// LSTSCRN1: the first run-parameters screen of the listings (Options 4 to 7, and Option-10
// listings): the banner, the question about the previous run's index, screen 1 with its
// helps and the user-defined selection and modification sets, and the hand-over to
// LSTPRINT, SUBSAVE or SELECT.
#pragma once

#include "core/program.h"

namespace quillary::lstscrn1 {

core::Next run_lstscrn1(core::Session& session);

}  // namespace quillary::lstscrn1
