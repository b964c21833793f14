// The interface between the printing programs and the rendering module, quillary-render.so,
// which stands beside the programs and is loaded only when a pdf: or spool: printer is
// opened (its page libraries would otherwise be loaded at every program start).
//
// Only C types cross it: the module carries its own copy of the C++ runtime and of the
// libraries below the renderer, so no C++ object or exception may pass from one side to
// the other. Every call that can fail returns -1 and writes a message of at most
// kRenderModuleErrorSize bytes (ended by NUL) into `error`.
#pragma once

#include <cstddef>

namespace quillary::render {

inline constexpr int kRenderModuleAbi = 2;
inline constexpr std::size_t kRenderModuleErrorSize = 1024;
inline constexpr const char* kRenderModuleEntry = "quillary_render_module";

extern "C" {

struct RenderModule {
  int abi;  // kRenderModuleAbi of the build that made the module
  // 1: the destination is pdf: or spool: and *sink is its open job; 0: not a rendered
  // destination; -1: one, but it cannot be opened. job_name names the job for the spooler.
  int (*open)(const char* destination, const char* data_dir, int printer_type, const char* job_name,
              void** sink, char* error);
  int (*write)(void* sink, const char* bytes, std::size_t size, char* error);  // 0 or -1
  int (*close)(void* sink, char* error);                                       // 0 or -1
  void (*destroy)(void* sink);  // a job not closed is printed as it stands, as before
  // The end of the program's printing: the pending spooler job is handed over.
  void (*finish)();
  // The launcher's check at start: what is wrong with a pdf: or spool: destination (see
  // render::rendered_destination_fault), written into `fault` (empty when it is sound).
  void (*destination_fault)(const char* destination, const char* data_dir, char* fault);
  // `quillary render`: argv[0] is "render"; returns the exit status.
  int (*render_command)(int argc, char** argv);
};

// The module's one exported symbol.
using RenderModuleEntry = const RenderModule* (*)();

}  // extern "C"

}  // namespace quillary::render
