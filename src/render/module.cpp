// The rendering module: the rendered printer destinations behind the plain interface of
// module_abi.h. Every C++ exception stops here and becomes the message of a failed call.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "render/destinations.h"
#include "render/module_abi.h"
#include "render/render_command.h"

namespace {

using quillary::platform::ByteSink;
using quillary::render::kRenderModuleErrorSize;

// The buffer must hold kRenderModuleErrorSize bytes. A longer message is cut to 1023 characters
// and the closing NUL.
int failed(char* error, const char* message) {
  std::snprintf(error, kRenderModuleErrorSize, "%s", message);
  return -1;
}

// Rethrows the exception being handled to find its message, so it may be called only from inside a
// catch block; anywhere else the bare throw ends the process.
int failed(char* error) {
  try {
    throw;
  } catch (const std::exception& e) {
    return failed(error, e.what());
  } catch (...) {
    return failed(error, "the printer stopped for a reason it did not give");
  }
}

// On 1 the caller owns the job in *sink and must give it back through destroy_sink; on 0 or -1
// *sink is left as it was.
int open_sink(const char* destination, const char* data_dir, int printer_type, const char* job_name,
              void** sink, char* error) {
  try {
    // The spooler's job title is the program's, which only the program knows.
    quillary::platform::set_print_job_name(job_name);
    std::unique_ptr<ByteSink> opened =
        quillary::render::open_rendered_printer(destination, data_dir, printer_type);
    if (!opened) return 0;
    *sink = opened.release();
    return 1;
  } catch (...) {
    return failed(error);
  }
}

// The length travels with the bytes, so a NUL in the print data does not end the text.
int write_sink(void* sink, const char* bytes, std::size_t size, char* error) {
  try {
    static_cast<ByteSink*>(sink)->write(std::string_view(bytes, size));
    return 0;
  } catch (...) {
    return failed(error);
  }
}

// Closing does not free the job; destroy_sink is still needed afterwards.
int close_sink(void* sink, char* error) {
  try {
    static_cast<ByteSink*>(sink)->close();
    return 0;
  } catch (...) {
    return failed(error);
  }
}

// The job was allocated with this module's C++ runtime, so it has to be deleted here and not by
// the program. There is no error buffer, so nothing can be reported; a null sink does nothing.
void destroy_sink(void* sink) {
  try {
    delete static_cast<ByteSink*>(sink);
  } catch (...) {
  }
}

void finish() { quillary::render::finish_rendered_printers(); }

// The buffer is emptied first, and an exception's message lands in it as a fault, so a check that
// breaks off is not taken for a sound destination.
void destination_fault(const char* destination, const char* data_dir, char* fault) {
  fault[0] = '\0';
  try {
    const std::string found = quillary::render::rendered_destination_fault(destination, data_dir);
    std::snprintf(fault, kRenderModuleErrorSize, "%s", found.c_str());
  } catch (...) {
    failed(fault);
  }
}

// This call has no error buffer, so failures go to stderr and become exit status 1.
int render_command(int argc, char** argv) {
  try {
    return quillary::render::render_command(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillary render: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "quillary render: stopped for a reason it did not give\n");
  }
  return 1;
}

// The values follow the field order of RenderModule. The loader compares the first one with its
// own number before it uses the rest, so a change to the table's layout needs a new
// kRenderModuleAbi.
const quillary::render::RenderModule kModule{quillary::render::kRenderModuleAbi,
                                             &open_sink,
                                             &write_sink,
                                             &close_sink,
                                             &destroy_sink,
                                             &finish,
                                             &destination_fault,
                                             &render_command};

}  // namespace

// C linkage keeps the name unmangled, so that dlsym finds it under kRenderModuleEntry; the
// visibility attribute exports it even where symbols are hidden by default.
extern "C" __attribute__((visibility("default"))) const quillary::render::RenderModule*
quillary_render_module() {
  return &kModule;
}
