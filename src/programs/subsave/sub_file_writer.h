// Writes entries after the whole entries of a sub-file, in large blocks. Whatever the file
// held after the bytes kept (an end mark, a cut-off entry) is dropped first. When a write
// fails (a full disk above all), cut_back() leaves the file holding whole entries only and
// tells how many of this writer's entries are in it, so the copy can go on with the first
// one that is not.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "run/record_stream.h"

namespace quillary::subsave {

class SubFileWriter {
 public:
  // Throws platform::FileError when the file cannot be opened or cut to `keep` bytes.
  SubFileWriter(const std::filesystem::path& path, std::uint64_t keep);
  ~SubFileWriter();
  SubFileWriter(const SubFileWriter&) = delete;
  SubFileWriter& operator=(const SubFileWriter&) = delete;

  void write_entry(const char* record);  // 255 bytes
  void write_end_mark();
  // Writes what is buffered, forces it to the disk and closes the file.
  void finish();
  // After a failed write or finish: closes the file, cuts it back to whole entries and
  // returns the number of this writer's entries it holds.
  std::uint64_t cut_back();

 private:
  std::filesystem::path path_;
  std::uint64_t keep_;
  std::unique_ptr<run::BlockWriter> out_;
};

}  // namespace quillary::subsave
