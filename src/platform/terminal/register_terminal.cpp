// Compiled into each program executable (not into a library), so that the executable, not
// core, chooses the terminal back end as its console for people.
#include "platform/console.h"
#include "platform/terminal/terminal_console.h"

namespace {

const bool registered =
    (quillary::platform::set_terminal_factory(&quillary::platform::make_terminal_console), true);

}  // namespace
