// LSTPRINT: the listing and card printer of Options 4 to 7 and of Option-10 listings. Shows
// run-parameters screen 2, then lists the entries of the run on the screen, the printer or
// the disk printer-file PRFL4567 in the standard format, formats 1 and 2 or as a telephone
// list, and goes back to the main menu (or to LSTSCRN1 from screen 2).
#pragma once

#include "core/program.h"

namespace quillary::lstprint {

core::Next run_lstprint(core::Session& session);

}  // namespace quillary::lstprint
