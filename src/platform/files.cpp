/*
 * Maps DOS-style file names to host paths and does the program's file input and output on POSIX
 * descriptors and C streams. FileSystem::resolve() supplies paths, and the reader and writer
 * classes take a path that is already resolved. Failed system calls mostly surface as FileError,
 * with a full disk kept apart from other faults. RecordFile, TextWriter and AtomicFile buffer what
 * they are given, so a write that succeeds may still fail at flush, close or commit. Destructors
 * swallow such late failures, so a caller that must know ends the work explicitly.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace quillary::platform {

namespace {

namespace fs = std::filesystem;

// Takes the error number as an argument because callers often have to close a descriptor first,
// which can change errno. An exceeded quota and the file size limit count as a full disk. Messages
// carry only the last path component.
[[noreturn]] void throw_errno(const char* what, const fs::path& path, int err) {
  const std::string name = path.filename().string();
  if (err == ENOSPC || err == EDQUOT || err == EFBIG)
    throw FileError(FileError::Kind::kDiskFull, "Disk full (" + name + ")");
  if (err == ENOENT) throw FileError(FileError::Kind::kNotFound, "File not found (" + name + ")");
  throw FileError(FileError::Kind::kIo, std::string(what) + " " + name + ": " + std::strerror(err));
}

// Only blanks and tabs at the two ends go; inner blanks stay, and a name of nothing but blanks
// becomes empty.
std::string trim_blanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, whatever the locale: 'a' (97) becomes 'A' (65). Other bytes must
    // match exactly.
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// The entry of `dir` named `name`, or one whose name differs only in case (the first in
// name order), or `dir/name` for a file that does not exist yet.
fs::path match_component(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = dir / name;
  // symlink_status does not follow links, so a dangling link still counts as an existing entry and
  // open_for_writing gets to see it.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  std::vector<std::string> candidates;
  // A folder that cannot be read ends the loop through ec, and the name is then used as given.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (same_ignoring_case(entry, name)) candidates.push_back(entry);
  }
  if (candidates.empty()) return exact;
  // Directory order is not fixed, so sorting makes the choice repeatable: with "DATA.TXT" and
  // "Data.txt" present, "data.txt" finds "DATA.TXT", since capitals sort first.
  std::sort(candidates.begin(), candidates.end());
  return dir / candidates.front();
}

// A rename or removal survives a power loss only once its folder is flushed too. This is best
// effort: a folder that cannot be opened or flushed is not reported. An empty path means the
// current folder.
void fsync_dir(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

[[noreturn]] void throw_symlink(const fs::path& path) {
  throw FileError(FileError::Kind::kBadName,
                  path.filename().string() + " is a symbolic link: it is not written through");
}

// Opens a file for writing without following a symbolic link in its last component: a
// link planted in the data directory must not carry a write to another file. `fresh`:
// the file is written anew from nothing, so a link there is removed and a new file made
// in its place (its target is left as it was); otherwise a link is refused.
int open_for_writing(const fs::path& path, int flags, bool fresh, mode_t mode = 0666) {
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  // With O_NOFOLLOW, open() reports a link in the last component as ELOOP. Other failures go back
  // as -1 with errno set, for the caller to turn into its own error.
  if (fd < 0 && errno == ELOOP) {
    if (!fresh) throw_symlink(path);
    if (::unlink(path.c_str()) != 0) throw_symlink(path);
    // O_EXCL makes the open fail if something else took the name after the unlink, so the new file
    // is certain to be the one made here.
    fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && (errno == EEXIST || errno == ELOOP)) throw_symlink(path);
  }
  return fd;
}

// The permissions a replaced file should end up with: those of the existing target, or for a new
// one the usual default, 0644 under a umask of 022. AtomicFile needs this because mkstemp makes
// its files private to the owner.
mode_t new_file_mode(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  // The umask can be read only by setting it, so the second call puts the old value back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// ---------------------------------------------------------------- FileSystem

FileSystem::FileSystem(std::filesystem::path data_dir, std::map<char, std::filesystem::path> drives)
    : data_dir_(std::move(data_dir)), drives_(std::move(drives)) {}

// Works in three steps: pick the base folder from the drive letter, turn backslashes into slashes,
// then match component by component against what is on disk. With drive B mapped to /b,
// "b:\sub\x.dat" starts at /b, matches "sub" there and then "x.dat" inside the folder found. The
// file itself need not exist.
std::filesystem::path FileSystem::resolve(std::string_view dos_name) const {
  const std::string name = trim_blanks(dos_name);
  if (name.empty()) throw FileError(FileError::Kind::kBadName, "No file name given");
  // The system calls take C strings and would silently cut the name at a zero byte.
  if (name.find('\0') != std::string::npos)
    throw FileError(FileError::Kind::kBadName, "Bad file name");

  fs::path base = data_dir_;
  std::string rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    char letter = name[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z')
      throw FileError(FileError::Kind::kBadName, "Bad file name: " + name);
    auto it = drives_.find(letter);
    if (it == drives_.end())
      throw FileError(FileError::Kind::kNoDrive,
                      std::string("Drive ") + letter + ": is not available");
    base = it->second;
    rest = name.substr(2);
  }
  // A forward slash at the start is a host path, which a DOS name never is; a backslash
  // there is the top folder of the drive.
  if (!rest.empty() && rest[0] == '/')
    throw FileError(FileError::Kind::kBadName, "Bad file name: " + name);
  std::replace(rest.begin(), rest.end(), '\\', '/');

  fs::path p = base;
  bool any = false;
  std::size_t start = 0;
  // The bound is inclusive so that the last component, which has no slash after it, is handled as
  // well; start then moves to one past the size and ends the loop.
  while (start <= rest.size()) {
    std::size_t slash = rest.find('/', start);
    if (slash == std::string::npos) slash = rest.size();
    const std::string comp = rest.substr(start, slash - start);
    start = slash + 1;
    if (comp.empty() || comp == ".") continue;
    // Refusing ".." keeps a name from climbing above the base folder.
    if (comp == "..") throw FileError(FileError::Kind::kBadName, "Bad file name: " + name);
    p = match_component(p, comp);
    any = true;
  }
  // Names such as "A:", "\" or "." give a folder but no file.
  if (!any) throw FileError(FileError::Kind::kBadName, "Bad file name: " + name);
  return p;
}

// A file that cannot be examined counts as absent, but a bad name or an unmapped drive still
// throws from resolve().
bool FileSystem::exists(std::string_view dos_name) const {
  std::error_code ec;
  return fs::exists(resolve(dos_name), ec);
}

std::uint64_t FileSystem::size(std::string_view dos_name) const {
  std::error_code ec;
  const auto n = fs::file_size(resolve(dos_name), ec);
  // On failure file_size returns the largest possible number, so the error is turned into 0 here.
  return ec ? 0 : n;
}

// Deleting a file that is not there counts as success.
void FileSystem::remove(std::string_view dos_name) const {
  const fs::path p = resolve(dos_name);
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) throw_errno("Cannot delete", p, errno);
}

// An existing destination is replaced in one step. Because `to` is resolved too, a destination
// that differs only in case from an existing file replaces that file and keeps its spelling on
// disk.
void FileSystem::rename(std::string_view from, std::string_view to, bool flush_directory) const {
  const fs::path a = resolve(from);
  const fs::path b = resolve(to);
  if (::rename(a.c_str(), b.c_str()) != 0) throw_errno("Cannot rename", a, errno);
  if (flush_directory) fsync_dir(b.parent_path());
}

// ---------------------------------------------------------------- RecordFile

RecordFile::RecordFile(const std::filesystem::path& path, std::size_t record_length, Mode mode)
    : mode_(mode), length_(record_length), path_(path) {
  // The length is a divisor in count(), so zero has to be stopped here.
  if (record_length == 0) throw std::invalid_argument("record length 0");
  fd_ = mode == Mode::kRead ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
                            : open_for_writing(path, O_RDWR | O_CREAT, /*fresh=*/false);
  if (fd_ < 0) {
    // A missing file is no error for a reader: the object stays without a descriptor, and each
    // record reads as blanks.
    if (mode == Mode::kRead && errno == ENOENT) {
      missing_ = true;
      return;
    }
    throw_errno("Cannot open", path, errno);
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    ::close(fd_);
    // The destructor does not run when a constructor throws, so the descriptor is closed by hand.
    fd_ = -1;
    throw_errno("Cannot open", path, err);
  }
  file_size_ = static_cast<std::uint64_t>(st.st_size);
}

RecordFile::~RecordFile() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; callers that care call close() or flush() first.
  }
}

// Counts whole records only. With 128-byte records, a 300-byte file counts 2, though reading
// record 3 still gives its 44 bytes padded with blanks.
std::uint64_t RecordFile::count() const { return file_size_ / length_; }

// Writes the changed part of the buffered block, the bytes from dirty_lo_ up to but not including
// dirty_hi_. Equal bounds mean nothing is pending.
void RecordFile::write_back() {
  if (dirty_hi_ <= dirty_lo_ || fd_ < 0) return;
  std::size_t done = dirty_lo_;
  while (done < dirty_hi_) {
    const ssize_t n = ::pwrite(fd_, block_.data() + done, dirty_hi_ - done,
                               static_cast<off_t>(block_start_ + done));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      const int err = n < 0 ? errno : ENOSPC;
      // The caller is told once: the bytes that did not reach the file are dropped, and
      // the file is seen as it now is on disk, so a later flush or close does not fail
      // again over what the caller has already handled.
      dirty_lo_ = dirty_hi_ = 0;
      // The buffer still holds the bytes that were lost, so it must be read again from disk before
      // use.
      block_loaded_ = false;
      struct stat st {};
      if (::fstat(fd_, &st) == 0) file_size_ = static_cast<std::uint64_t>(st.st_size);
      throw_errno("Cannot write", path_, err);
    }
    done += static_cast<std::size_t>(n);
  }
  dirty_lo_ = dirty_hi_ = 0;
}

void RecordFile::truncate(std::uint64_t records) {
  if (mode_ == Mode::kRead || fd_ < 0)
    throw FileError(FileError::Kind::kIo,
                    "File " + path_.filename().string() + " is not open for writing");
  // Pending bytes go out first; written after the cut, they could lengthen the file again. The
  // call only shortens: a length at or past the present end changes nothing.
  write_back();
  const std::uint64_t length = records * length_;
  if (length >= file_size_) return;
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throw_errno("Cannot write", path_, errno);
  // The buffered block may hold bytes from beyond the new end.
  block_loaded_ = false;
  file_size_ = length;
}

// Makes the block at this offset the buffered one. Changes to the previous block are written
// before its buffer is reused, so even a read can fail with a write error.
void RecordFile::load_block(std::uint64_t block_start) {
  if (block_loaded_ && block_start_ == block_start) return;
  write_back();
  // Bytes past the end of the file stay zero, as they would read from a gap in it. The block is
  // marked unloaded until the read succeeds, so a failed read never leaves a half-filled block in
  // use.
  block_.assign(kBlockSize, '\0');
  block_loaded_ = false;
  std::size_t got = 0;
  while (got < kBlockSize) {
    const ssize_t n =
        ::pread(fd_, block_.data() + got, kBlockSize - got, static_cast<off_t>(block_start + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno("Cannot read", path_, errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  block_start_ = block_start;
  block_loaded_ = true;
}

std::string RecordFile::read(std::uint64_t n) {
  std::string out(length_, ' ');
  read_into(n, out.data());
  return out;
}

// `out` must have room for a whole record. Record numbers start at 1, so with 100-byte records
// number 3 starts at offset 200. Number 0, a record past the end and a closed file all give
// blanks.
void RecordFile::read_into(std::uint64_t n, char* out) {
  std::memset(out, ' ', length_);
  if (n == 0 || fd_ < 0) return;
  const std::uint64_t offset = (n - 1) * length_;
  if (offset >= file_size_) return;
  const std::uint64_t avail = std::min<std::uint64_t>(length_, file_size_ - offset);
  std::uint64_t copied = 0;
  while (copied < avail) {
    const std::uint64_t pos = offset + copied;
    // Rounds down to the start of the block. A record may cross into the next block, so the loop
    // copies what this block holds and then loads the following one.
    const std::uint64_t start = pos / kBlockSize * kBlockSize;
    load_block(start);
    const std::size_t in = static_cast<std::size_t>(pos - start);
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(avail - copied, kBlockSize - in));
    std::memcpy(out + copied, block_.data() + in, take);
    copied += take;
  }
}

// A long record is cut and a short one padded with blanks to the record length. The bytes reach
// the file only when another block is needed, or at truncate, flush or close. Writing well past
// the end leaves a gap that reads as zero bytes, not blanks.
void RecordFile::write(std::uint64_t n, std::string_view record) {
  if (mode_ == Mode::kRead || fd_ < 0)
    throw FileError(FileError::Kind::kIo,
                    "File " + path_.filename().string() + " is not open for writing");
  if (n == 0) throw FileError(FileError::Kind::kIo, "Bad record number 0");
  std::string data(record.substr(0, std::min(record.size(), length_)));
  data.resize(length_, ' ');
  const std::uint64_t offset = (n - 1) * length_;
  std::size_t copied = 0;
  while (copied < length_) {
    const std::uint64_t pos = offset + copied;
    const std::uint64_t start = pos / kBlockSize * kBlockSize;
    load_block(start);
    const std::size_t in = static_cast<std::size_t>(pos - start);
    const std::size_t take = std::min(length_ - copied, kBlockSize - in);
    std::memcpy(block_.data() + in, data.data() + copied, take);
    // One range covers all changes in the block. Writing bytes 0 to 99 and then 300 to 399 makes
    // it 0 to 400; the bytes between hold what was loaded, so writing them again does no harm.
    if (dirty_hi_ <= dirty_lo_) {
      dirty_lo_ = in;
      dirty_hi_ = in + take;
    } else {
      dirty_lo_ = std::min(dirty_lo_, in);
      dirty_hi_ = std::max(dirty_hi_, in + take);
    }
    copied += take;
  }
  // The size grows at once, so count() and read() see the record while it is still only in the
  // buffer.
  file_size_ = std::max<std::uint64_t>(file_size_, offset + length_);
}

void RecordFile::flush() {
  write_back();
  // EINVAL means the file is of a kind that cannot be synced, such as a device, and is not a
  // failure.
  if (fd_ >= 0 && mode_ == Mode::kReadWrite && ::fsync(fd_) != 0 && errno != EINVAL)
    throw_errno("Cannot write", path_, errno);
}

// The descriptor is released even when the last write fails, and the error is then passed on. A
// second call does nothing.
void RecordFile::close() {
  missing_ = false;
  if (fd_ < 0) return;
  try {
    write_back();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  const int rc = ::close(fd_);
  fd_ = -1;
  block_loaded_ = false;
  // On Linux the descriptor is already gone when close() reports EINTR, so there is nothing to
  // retry.
  if (rc != 0 && errno != EINTR) throw_errno("Cannot write", path_, errno);
}

// ---------------------------------------------------------------- RawFile

FileError file_error(const std::filesystem::path& path, const char* what) {
  // errno is saved before any string work can change it. The error is returned, not thrown, and a
  // missing file comes out as kIo, unlike in throw_errno.
  const int e = errno;
  const bool full = e == ENOSPC || e == EFBIG || e == EDQUOT;
  return FileError(full ? FileError::Kind::kDiskFull : FileError::Kind::kIo,
                   std::string(what) + " " + path.filename().string() + ": " + std::strerror(e));
}

// Reading and writing differ on failure: a file that cannot be opened for reading leaves the
// object without a descriptor and does not throw, while the writing modes throw. Only kCreate
// empties the file and replaces a symbolic link.
RawFile::RawFile(const std::filesystem::path& path, Mode mode) : path_(path) {
  if (mode == Mode::kRead) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    return;
  }
  const int trunc = mode == Mode::kCreate ? O_TRUNC : 0;
  const int append = mode == Mode::kAppend ? O_APPEND : 0;
  fd_ = open_for_writing(path, O_WRONLY | O_CREAT | trunc | append, mode == Mode::kCreate, 0644);
  if (fd_ < 0) throw file_error(path, "cannot create");
  struct stat st {};
  if (mode == Mode::kAppend && ::fstat(fd_, &st) == 0)
    size_ = static_cast<std::uint64_t>(st.st_size);
}

RawFile::~RawFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Loops over short reads, so a result below n means the end of the file was reached.
std::size_t RawFile::read_at(std::uint64_t offset, char* dst, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, dst + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw file_error(path_, "cannot read");
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

void RawFile::write_all(const char* p, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd_, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write that takes nothing sets no errno, so it is reported as a full disk.
      if (w == 0) errno = ENOSPC;
      throw file_error(path_, "cannot write");
    }
    done += static_cast<std::size_t>(w);
  }
}

// Leaves the file position used by write_all() alone. On a file opened with kAppend, Linux adds
// the bytes at the end whatever the offset.
void RawFile::write_at(std::uint64_t offset, const char* p, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      throw file_error(path_, "cannot write");
    }
    done += static_cast<std::size_t>(w);
  }
}

// Asks the kernel to start writing the range out without waiting for it, which spreads the work
// before a later sync(). It is a hint whose result is ignored, and it promises nothing about
// durability. `upto` must not be below `from`; when they are equal the kernel takes the range as
// running to the end of the file.
void RawFile::write_behind(std::uint64_t from, std::uint64_t upto) {
  ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(upto - from),
                    SYNC_FILE_RANGE_WRITE);
}

void RawFile::truncate(std::uint64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throw file_error(path_, "cannot write");
}

void RawFile::sync() {
  if (::fsync(fd_) != 0) throw file_error(path_, "cannot flush");
}

void RawFile::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // Cleared before the call, so that after a failure the destructor does not close a number that
  // may by then belong to another file.
  fd_ = -1;
  if (::close(fd) != 0) throw file_error(path_, "cannot close");
}

// ---------------------------------------------------------------- TextReader

TextReader::TextReader(const std::filesystem::path& path) {
  f_ = std::fopen(path.c_str(), "rb");
  if (!f_) throw_errno("Cannot open", path, errno);
}

TextReader::~TextReader() {
  if (f_) std::fclose(f_);
}

// Accepts LF and CR LF ends. A last line without an end is still returned: "AB" followed by byte
// 26 gives "AB" and true, and the next call gives false. An empty line gives true with empty text.
bool TextReader::next_line(std::string& line) {
  line.clear();
  if (!f_) return false;
  bool any = false;
  for (;;) {
    const int c = getc_unlocked(f_);
    // End of file, or the end-of-file mark (byte 26) that DOS text files may carry.
    if (c == EOF || c == 26) {
      std::fclose(f_);
      f_ = nullptr;
      break;
    }
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// Returns the bytes unchanged: line ends are kept, and byte 26 does not stop it as it does
// next_line().
std::string TextReader::read_all(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw_errno("Cannot open", path, errno);
  std::string out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw_errno("Cannot read", path, EIO);
  return out;
}

// ---------------------------------------------------------------- TextWriter

TextWriter::TextWriter(const std::filesystem::path& path, Mode mode) : path_(path) {
  const bool append = mode == Mode::kAppend;
  const int fd =
      open_for_writing(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), !append);
  if (fd < 0) throw_errno("Cannot open", path, errno);
  // The stream owns the descriptor from here on; if fdopen fails it still has to be closed by
  // hand.
  f_ = ::fdopen(fd, append ? "ab" : "wb");
  if (!f_) {
    const int err = errno;
    ::close(fd);
    throw_errno("Cannot open", path, err);
  }
}

TextWriter::~TextWriter() {
  try {
    close();
  } catch (...) {
  }
}

// The bytes go into the stream's buffer, so a full disk may show only at flush() or close().
void TextWriter::write(std::string_view bytes) {
  if (!f_)
    throw FileError(FileError::Kind::kIo, "File " + path_.filename().string() + " is closed");
  if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
    throw_errno("Cannot write", path_, errno ? errno : EIO);
}

void TextWriter::write_line(std::string_view line) {
  write(line);
  write("\r\n");
}

void TextWriter::flush() {
  if (f_ && std::fflush(f_) != 0) throw_errno("Cannot write", path_, errno);
}

void TextWriter::close() {
  if (!f_) return;
  std::FILE* f = f_;
  // Cleared first, so a failed close is not tried again by the destructor. The flush error is
  // saved because fclose, which must run in either case to free the stream, can change errno.
  f_ = nullptr;
  const bool flushed = std::fflush(f) == 0;
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (!flushed) throw_errno("Cannot write", path_, err);
  if (!closed) throw_errno("Cannot write", path_, errno);
}

// ---------------------------------------------------------------- AtomicFile

AtomicFile::AtomicFile(const std::filesystem::path& target) : target_(target) {
  // The temporary file sits in the target's own folder because rename() cannot move a file between
  // file systems.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw_errno("Cannot create", target, errno);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // mkstemp has replaced the X's in the pattern with the name it actually made.
  temp_ = pattern;
  f_ = ::fdopen(fd, "wb");
  if (!f_) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp_.c_str());
    throw_errno("Cannot create", target, err);
  }
}

// Without a successful commit the temporary file is removed and the target stays as it was.
AtomicFile::~AtomicFile() {
  if (committed_) return;
  if (f_) std::fclose(f_);
  ::unlink(temp_.c_str());
}

void AtomicFile::write(std::string_view bytes) {
  if (!f_)
    throw FileError(FileError::Kind::kIo, "File " + target_.filename().string() + " is closed");
  // Cleared so that a leftover value from an earlier call is not reported as the cause.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
    throw_errno("Cannot write", target_, errno ? errno : EIO);
}

// The order matters: the stream's buffer goes to the kernel, the data to disk, and only then does
// the rename put the file under its real name, so a crash cannot leave that name on half-written
// data. Without `flush`, readers still see either the old or the new file, but a power loss may
// undo or damage the result.
void AtomicFile::commit(bool flush) {
  if (committed_) return;
  if (!f_)
    throw FileError(FileError::Kind::kIo, "File " + target_.filename().string() + " is closed");
  // Does not return, since throw_errno throws. The stream is closed here only if f_ still holds
  // it, which is why f_ is cleared before the fclose below.
  auto fail = [&](int err) {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    ::unlink(temp_.c_str());
    throw_errno("Cannot write", target_, err);
  };
  if (std::fflush(f_) != 0) fail(errno);
  const int fd = fileno(f_);
  ::fchmod(fd, new_file_mode(target_));
  if (flush && ::fsync(fd) != 0) fail(errno);
  std::FILE* f = f_;
  f_ = nullptr;
  if (std::fclose(f) != 0) fail(errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
  committed_ = true;
  if (flush) fsync_dir(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
}

void write_file_atomic(const std::filesystem::path& target, std::string_view bytes, bool flush) {
  AtomicFile f(target);
  f.write(bytes);
  f.commit(flush);
}

// False covers both a file that was not there and one that could not be removed.
bool remove_durably(const fs::path& path) {
  std::error_code ec;
  if (!fs::remove(path, ec)) return false;
  fsync_dir(path.has_parent_path() ? path.parent_path() : fs::path("."));
  return true;
}

}  // namespace quillary::platform
