// `quillary render`: renders a printer stream or a disk printer-file to PDF and PNG, prints
// the calibration page, and works out a calibration from it.
#pragma once

namespace quillary::render {

// argv[0] is "render". Returns the process exit code (0 done, 1 failed, 2 bad usage).
int render_command(int argc, char** argv);

}  // namespace quillary::render
