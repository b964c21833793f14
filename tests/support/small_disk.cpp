/*
 * Makes writes run out of room, through a lowered file size limit or a small tmpfs, and undoes
 * only what was successfully set up.
 */
#include "support/small_disk.h"

#include <sched.h>
#include <sys/mount.h>

#include <csignal>
#include <string>

namespace quillary::tests {

// With SIGXFSZ ignored, an oversized write returns EFBIG instead of killing the process.
FileSizeLimit::FileSizeLimit(std::size_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
  rlimit small = old_;
  small.rlim_cur = static_cast<rlim_t>(bytes);
  active_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (active_) ::setrlimit(RLIMIT_FSIZE, &old_);
}

TmpfsDisk::TmpfsDisk(const std::filesystem::path& where, std::size_t bytes) : where_(where) {
  // Static, so the process changes namespace once; private propagation keeps later mounts out of
  // the original one.
  static const bool unshared = ::unshare(CLONE_NEWNS) == 0 &&
                               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  if (!unshared) return;
  std::filesystem::create_directories(where);
  const std::string opts = "size=" + std::to_string(bytes);
  active_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, opts.c_str()) == 0;
}

TmpfsDisk::~TmpfsDisk() {
  if (active_) ::umount2(where_.c_str(), MNT_DETACH);
}

}  // namespace quillary::tests
