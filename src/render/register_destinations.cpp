// Compiled into every program executable: makes pdf: and spool: printer destinations known
// before the program opens its printer, and ends their jobs with the program's printing.
#include "platform/devices.h"
#include "render/destinations.h"

namespace {
struct RegisterRenderedDestinations {
  RegisterRenderedDestinations() {
    quillary::platform::register_printer_factory(&quillary::render::open_rendered_printer);
    quillary::platform::register_printer_finisher(&quillary::render::finish_rendered_printers);
  }
};
const RegisterRenderedDestinations registered;
}  // namespace
