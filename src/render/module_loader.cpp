/*
 * Opens the module's shared object, asks its entry function for the table of calls and remembers
 * that table only once its build number matches, so a failed attempt leaves nothing behind.
 */
#include "render/module_loader.h"

#include <dlfcn.h>

namespace quillary::render {

namespace {
const RenderModule*& loaded() {
  static const RenderModule* module = nullptr;
  return module;
}
}  // namespace

const RenderModule* load_render_module(const std::filesystem::path& path, std::string& why) {
  if (const RenderModule* m = loaded()) return m;
  // RTLD_NOW makes an unresolved symbol fail here, with a reason, instead of in the middle of a
  // job.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    why = error ? error : path.string() + " does not load";
    return nullptr;
  }
  auto entry = reinterpret_cast<RenderModuleEntry>(dlsym(handle, kRenderModuleEntry));
  const RenderModule* m = entry ? entry() : nullptr;
  if (!m || m->abi != kRenderModuleAbi) {
    dlclose(handle);
    why = path.string() + " belongs to another build of the system";
    return nullptr;
  }
  loaded() = m;
  return m;
}

const RenderModule* loaded_render_module() { return loaded(); }

}  // namespace quillary::render
