#include "core/whole_file.h"

#include <exception>

namespace quillary::core {

std::string write_whole_file(const platform::FileSystem& files, std::string_view dos_name,
                             std::string_view bytes) {
  if (dos_name.empty()) return "no file name";
  try {
    platform::write_file_atomic(files.resolve(dos_name), bytes);
    return "";
  } catch (const std::exception& e) {
    // File errors read "<what> <host path>: <reason>"; the screen shows the reason.
    const std::string what = e.what();
    const std::size_t colon = what.rfind(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
  }
}

}  // namespace quillary::core
