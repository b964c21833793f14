/*
 * Runs one of two jobs through the rendering module and turns the outcome into an exit status.
 * Both jobs go through load_module, which finds the module from the folder of the running
 * executable. Its why text is used when no module comes back. Other arguments end in the usage
 * status.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/render_helper.h"
#include "platform/install_dirs.h"
#include "render/module_loader.h"

namespace {

namespace launcher = quillary::launcher;
namespace render = quillary::render;

// The rendering module beside the programs (this helper stands among them).
const render::RenderModule* load_module(std::string& why) {
  namespace platform = quillary::platform;
  return render::load_render_module(
      platform::render_module_path(platform::program_dir_for(platform::executable_dir())), why);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "render") == 0) {
    std::string why;
    // Shifting by one makes "render" the module's argv[0], so its real arguments start at index 1.
    if (const render::RenderModule* module = load_module(why))
      return module->render_command(argc - 1, argv + 1);
    std::fprintf(stderr, "quillary render: the rendering module cannot be loaded: %s\n",
                 why.c_str());
    return 1;
  }
  if (argc == 4 && std::strcmp(argv[1], launcher::kCheckPrinter) == 0) {
    std::string why;
    const render::RenderModule* module = load_module(why);
    if (!module) {
      std::fputs(why.c_str(), stdout);
      return launcher::kRenderModuleMissing;
    }
    // The zeroed buffer starts as an empty string, and a text still empty after the call means the
    // printer is sound.
    char fault[render::kRenderModuleErrorSize] = {};
    module->destination_fault(argv[2], argv[3], fault);
    std::fputs(fault, stdout);
    return fault[0] == '\0' ? launcher::kPrinterSound : launcher::kPrinterFault;
  }
  std::fprintf(stderr, "%s: run by quillary as quillary render ...\n", launcher::kRenderHelper);
  return launcher::kRenderHelperUsage;
}
