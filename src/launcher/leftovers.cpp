#include "launcher/leftovers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>

namespace quillary::launcher {

namespace fs = std::filesystem;

namespace {

constexpr char kPrefix[] = "quillary-";
constexpr char kOwnerFile[] = "owner";

// The file name of a temporary replacement: "." NAME "." and six characters of mkstemp.
bool temporary_name(const std::string& name) {
  if (name.size() < 9 || name[0] != '.') return false;
  const std::size_t dot = name.size() - 7;
  if (name[dot] != '.' || dot < 2) return false;
  for (std::size_t i = dot + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string read_small(int fd) {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(out.size()))) > 0)
    out.append(buf, static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::optional<RuntimeFolder> make_runtime_folder(const fs::path& base, const fs::path& data_dir) {
  std::string pattern = (base / (std::string(kPrefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  RuntimeFolder folder{pattern, -1};
  // Not closed on exec: the programs of the chain hold the lock as long as they run.
  folder.lock_fd =
      ::open((folder.path / kOwnerFile).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (folder.lock_fd >= 0) {
    ::flock(folder.lock_fd, LOCK_EX);
    const std::string text = data_dir.string() + "\n";
    (void)!::write(folder.lock_fd, text.data(), text.size());
  }
  return folder;
}

bool remove_stale_runtime_folders(const fs::path& base, const fs::path& data_dir) {
  bool in_use = false;
  std::error_code ec;
  const uid_t me = ::getuid();
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kPrefix, 0) != 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != me) continue;
    const int fd = ::open((it->path() / kOwnerFile).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      // A folder without its owner file: one being made this moment, one cut off before
      // it had it, or one of a system started before folders had owners. Only one that
      // has not changed for a day is taken for left over.
      const auto age =
          std::chrono::system_clock::now().time_since_epoch() - std::chrono::seconds(st.st_mtime);
      if (age > std::chrono::hours(24)) fs::remove_all(it->path(), ec);
      ec.clear();
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      std::string owner = read_small(fd);
      if (!owner.empty() && owner.back() == '\n') owner.pop_back();
      if (fs::path(owner) == data_dir) in_use = true;
      ::close(fd);
      continue;
    }
    ::close(fd);
    fs::remove_all(it->path(), ec);
    ec.clear();
  }
  return in_use;
}

void remove_stale_temporary_files(const fs::path& data_dir) {
  std::error_code ec;
  for (fs::directory_iterator it(data_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!temporary_name(name)) continue;
    // Only the temporary file of a file that can stand there: ".NAME.XXXXXX".
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

}  // namespace quillary::launcher
