/*
 * Reads and writes whole files in binary mode, so the bytes pass through unchanged both ways.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace quillary::tests {

std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& p, std::string_view bytes, bool executable) {
  {
    // The inner block ends the stream's life, so the file is flushed and closed before its mode
    // becomes 0740.
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (executable)
    std::filesystem::permissions(
        p, std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
}

}  // namespace quillary::tests
