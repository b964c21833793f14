// Loading the rendering module, quillary-render.so (module_abi.h): shared by the printing
// programs, which load it when they open a pdf: or spool: printer, and by the launcher,
// which loads it for its check of such a destination at start and for `quillary render`.
#pragma once

#include <filesystem>
#include <string>

#include "render/module_abi.h"

namespace quillary::render {

// The module at `path`, loaded once per process and never unloaded (open jobs and the
// pending spooler job live in it until the program ends). Null when it cannot be loaded or
// belongs to another build, with the reason in `why`; the next call tries again.
const RenderModule* load_render_module(const std::filesystem::path& path, std::string& why);

// The module loaded so far, or null.
const RenderModule* loaded_render_module();

}  // namespace quillary::render
