// Compiled into every program executable: makes pdf: and spool: printer destinations known
// before the program opens its printer.
#include "platform/devices.h"
#include "render/destinations.h"

namespace {
struct RegisterRenderedDestinations {
  RegisterRenderedDestinations() {
    quillary::platform::register_printer_factory(&quillary::render::open_rendered_printer);
  }
};
const RegisterRenderedDestinations registered;
}  // namespace
