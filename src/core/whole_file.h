// Writing one of the data set's files as a whole, for the programs that report a failed
// write on their screen instead of stopping: the old file stays until the new one is
// complete and replaces it.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace quillary::core {

// Writes `bytes` as file `dos_name`. Returns "" when it is written, else the reason in a
// few words for the screen ("Permission denied", "no file name"), without the host path.
std::string write_whole_file(const platform::FileSystem& files, std::string_view dos_name,
                             std::string_view bytes);

}  // namespace quillary::core
