// A disk that fills up, for the tests of full-disk behaviour.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <filesystem>

namespace quillary::tests {

// Files of this process may grow to `bytes` only: a write past that fails as a full disk
// does (EFBIG, reported as a full disk). Works without root; the limit ends with the object.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }

 private:
  rlimit old_{};
  bool active_ = false;
};

// A tmpfs of `bytes` mounted over the folder `where` in a private mount namespace of this
// process, unmounted when the object ends. Needs root: active() is false where the mount
// cannot be made (the caller skips or falls back to FileSizeLimit).
class TmpfsDisk {
 public:
  TmpfsDisk(const std::filesystem::path& where, std::size_t bytes);
  ~TmpfsDisk();
  TmpfsDisk(const TmpfsDisk&) = delete;
  TmpfsDisk& operator=(const TmpfsDisk&) = delete;
  bool active() const { return active_; }

 private:
  std::filesystem::path where_;
  bool active_ = false;
};

}  // namespace quillary::tests
