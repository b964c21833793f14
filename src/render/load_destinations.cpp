// Compiled into every printing program: makes pdf: and spool: printer destinations known
// before the program opens its printer, without loading the page libraries at its start.
// The first opening of a rendered destination loads the rendering module that stands
// beside the program; everything it prints goes through the module's plain interface.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "platform/install_dirs.h"
#include "render/module_abi.h"
#include "render/module_loader.h"

namespace {

using quillary::platform::ByteSink;
using quillary::platform::PrinterError;
using quillary::render::kRenderModuleErrorSize;
using quillary::render::RenderModule;

// A module that cannot be loaded is a printer that cannot be reached, so the program's
// printer-error handling reports it; the next opening tries again.
const RenderModule& render_module() {
  const auto path = quillary::platform::render_module_path(quillary::platform::executable_dir());
  std::string why;
  if (const RenderModule* m = quillary::render::load_render_module(path, why)) return *m;
  throw PrinterError("The PDF and spooler printers (pdf:, spool:) cannot be used: " + why);
}

class ModuleSink : public ByteSink {
 public:
  ModuleSink(const RenderModule& module, void* job) : module_(module), job_(job) {}
  ~ModuleSink() override { module_.destroy(job_); }
  ModuleSink(const ModuleSink&) = delete;
  ModuleSink& operator=(const ModuleSink&) = delete;

  void write(std::string_view bytes) override {
    char error[kRenderModuleErrorSize] = {};
    if (module_.write(job_, bytes.data(), bytes.size(), error) != 0) throw PrinterError(error);
  }
  void close() override {
    char error[kRenderModuleErrorSize] = {};
    if (module_.close(job_, error) != 0) throw PrinterError(error);
  }

 private:
  const RenderModule& module_;
  void* job_;
};

bool rendered(const std::string& destination) {
  return destination.rfind("pdf:", 0) == 0 || destination.rfind("spool:", 0) == 0;
}

std::unique_ptr<ByteSink> open_rendered(const std::string& destination,
                                        const std::filesystem::path& data_dir, int printer_type) {
  if (!rendered(destination)) return nullptr;
  const RenderModule& module = render_module();
  char error[kRenderModuleErrorSize] = {};
  void* job = nullptr;
  const int opened = module.open(destination.c_str(), data_dir.c_str(), printer_type,
                                 quillary::platform::print_job_name().c_str(), &job, error);
  if (opened < 0) throw PrinterError(error);
  if (opened == 0) return nullptr;
  return std::make_unique<ModuleSink>(module, job);
}

// Nothing to finish when nothing rendered was opened.
void finish_rendered() {
  if (const RenderModule* m = quillary::render::loaded_render_module()) m->finish();
}

struct RegisterRenderedDestinations {
  RegisterRenderedDestinations() {
    quillary::platform::register_printer_factory(&open_rendered);
    quillary::platform::register_printer_finisher(&finish_rendered);
  }
};
const RegisterRenderedDestinations registered;

}  // namespace
