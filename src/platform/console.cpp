/*
 * Keeps the registered console maker in a function-local static, which is ready even for a
 * registration made during static initialization.
 */
#include "platform/console.h"

namespace quillary::platform {

namespace {

ConsoleFactory& registered() {
  static ConsoleFactory factory = nullptr;
  return factory;
}

}  // namespace

void set_terminal_factory(ConsoleFactory make) { registered() = make; }

ConsoleFactory terminal_factory() { return registered(); }

}  // namespace quillary::platform
