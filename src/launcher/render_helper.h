// quillary-render-helper, beside the programs: the launcher's way to the rendering module
// (quillary-render.so), so that the launcher itself never loads a shared object and can be
// linked without the dynamic loader. The launcher execs it for `quillary render ...` and
// runs it for its start-up check of a pdf: or spool: printer:
//
//   quillary-render-helper render ARGS...            `quillary render ARGS...`
//   quillary-render-helper check-printer DEST DIR    the check of destination DEST with
//                                                    data directory DIR: the fault found
//                                                    (or why the module cannot be loaded)
//                                                    on standard output, no line end, and
//                                                    one of the statuses below
#pragma once

namespace quillary::launcher {

inline constexpr const char* kRenderHelper = "quillary-render-helper";
inline constexpr const char* kCheckPrinter = "check-printer";

inline constexpr int kPrinterSound = 0;
inline constexpr int kPrinterFault = 1;
inline constexpr int kRenderHelperUsage = 2;
inline constexpr int kRenderModuleMissing = 3;

}  // namespace quillary::launcher
