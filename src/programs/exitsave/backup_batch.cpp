/*
 * Computes the texts and numbers of the backup offer from plain arguments, touching neither screen
 * nor disk. The pattern is built first, taking its directory from the marker file's content if the
 * master file names no drive. It then goes into the batch text unchanged.
 */
#include "programs/exitsave/backup_batch.h"

#include "core/records.h"

namespace quillary::exitsave {

long diskettes_needed(long entries, std::string_view diskette_type) {
  const long capacity = core::diskette_capacity(diskette_type).entries;
  // With a capacity of 1000, 2500 entries give 2 + 3 = 5 and 2000 give 2 + 2 = 4; zero entries
  // still give 2.
  return entries / capacity + (entries % capacity == 0 ? 2 : 3);
}

namespace {

// The fourth line of the marker file without its first 15 characters ("" when it has none).
std::string marker_directory(std::string_view content) {
  std::size_t pos = 0;
  for (int line = 1; line < 4; ++line) {
    const std::size_t lf = content.find('\n', pos);
    if (lf == std::string_view::npos) return "";
    pos = lf + 1;
  }
  // On a last line without a line feed the count is huge, and substr cuts it to what is left.
  std::string_view line = content.substr(pos, content.find('\n', pos) - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.size() > 15 ? std::string(line.substr(15)) : std::string();
}

}  // namespace

std::string data_set_pattern(std::string_view master_file,
                             const std::optional<std::string>& marker_content) {
  std::string pattern =
      std::string(master_file.substr(0, master_file.size() >= 2 ? master_file.size() - 2 : 0)) +
      ".*";
  if (pattern.size() >= 2 && pattern[1] == ':') return pattern;
  std::string dir = marker_content ? marker_directory(*marker_content) : std::string();
  // A root such as "C:\" already ends in a backslash and gets no second one.
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + pattern;
}

std::string backup_batch(std::string_view pattern, char drive, std::string_view home_directory) {
  const std::string crlf = "\r\n";
  std::string out = "echo on" + crlf;
  out += "BACKUP   " + std::string(pattern) + "   " + std::string(1, drive) + ":" + crlf;
  out += "echo off" + crlf;
  out += std::string(home_directory.substr(0, 2)) + crlf;
  out += "CD" + std::string(home_directory.size() > 2 ? home_directory.substr(2, 50) : "") + crlf;
  out += "RUN" + crlf;
  return out;
}

}  // namespace quillary::exitsave
