#include "programs/subsave/sub_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "core/records.h"

namespace quillary::subsave {

namespace {

constexpr std::uint64_t kRecord = core::kMasterRecordLength;

std::string invalid(const std::string& name) {
  return "NON-EXISTENT or Invalid subdirectory =`" + name + "'. Re-enter.";
}

// Reads n bytes at offset; false when they cannot all be read.
bool read_at(int fd, std::uint64_t offset, char* dst, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, dst + got, n - got, static_cast<off_t>(offset + got));
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// An entry of 255 bytes ends with CR LF; the first and the last whole entry are looked at.
bool holds_entries(int fd, const Destination& d) {
  if (d.whole_records == 0) return d.tail_bytes == 0 || d.ends_with_mark;
  char end[2];
  for (std::uint64_t n : {std::uint64_t{1}, d.whole_records}) {
    if (!read_at(fd, n * kRecord - 2, end, 2) || end[0] != '\r' || end[1] != '\n') return false;
  }
  return true;
}

}  // namespace

std::string sub_file_name(std::string_view typed) {
  std::string name(typed);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (;;) {
    const bool dot = !name.empty() && name.back() == '.';
    const bool dot5 = name.size() >= 2 && name.compare(name.size() - 2, 2, ".5") == 0;
    if (!dot && !dot5) break;
    name.pop_back();
  }
  return name + ".5";
}

char drive_of(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    if (c >= 'A' && c <= 'Z') return c;
  }
  return 'C';
}

long diskette_entries(int type) {
  return core::diskette_capacity(std::string(1, static_cast<char>('0' + type))).entries;
}

Destination test_destination(core::Session& s, const std::string& name) {
  Destination d;
  std::string dos = name;
  // The data directory is the hard disk: "C:" names it unless drive C has a folder.
  if (drive_of(name) == 'C' && name.size() >= 2 && name[1] == ':' &&
      s.config.drives.find('C') == s.config.drives.end())
    dos = name.substr(2);
  // A name of nothing but a drive and ".5" names no file.
  if (dos.empty() || dos == ".5" || dos.back() == '\\' || dos.back() == '/') {
    d.refusal = invalid(name);
    return d;
  }
  try {
    d.path = s.files.resolve(dos);
  } catch (const std::exception&) {
    d.refusal = invalid(name);
    return d;
  }
  struct stat st {};
  const bool exists = ::lstat(d.path.c_str(), &st) == 0;
  // As everywhere in the system, nothing is written through a symbolic link.
  if (exists && S_ISLNK(st.st_mode)) {
    d.refusal = "`" + name + "' IS A SYMBOLIC LINK: IT IS NOT WRITTEN THROUGH. Re-enter.";
    return d;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    d.refusal = invalid(name);
    return d;
  }
  // Opening it for writing is the test of the folder and the permissions (a missing folder,
  // a read-only disk, no permission); a new file is created here, empty.
  const int fd = ::open(d.path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    d.refusal = invalid(name);
    return d;
  }
  if (::fstat(fd, &st) == 0) d.size = static_cast<std::uint64_t>(st.st_size);
  d.whole_records = d.size / kRecord;
  d.tail_bytes = d.size % kRecord;
  if (d.tail_bytes == kEndMark.size()) {
    char mark[3];
    d.ends_with_mark =
        read_at(fd, d.whole_records * kRecord, mark, 3) && std::string_view(mark, 3) == kEndMark;
  }
  if (!holds_entries(fd, d))
    d.refusal = "`" + name + "' IS NOT A SUB-FILE OF ENTRIES (NOTHING WAS CHANGED). Re-enter.";
  ::close(fd);
  return d;
}

}  // namespace quillary::subsave
