// Block-buffered sequential access to the fixed-length-record work and index files. The
// index builders move every record of a data set several times; reading and writing them in
// large blocks keeps that to one system call per block, never one per record.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace quillary::nameindx {

inline platform::FileError file_error(const std::filesystem::path& path, const char* what) {
  int e = errno;
  bool full = e == ENOSPC || e == EFBIG || e == EDQUOT;
  return platform::FileError(
      full ? platform::FileError::Kind::kDiskFull : platform::FileError::Kind::kIo,
      std::string(what) + " " + path.filename().string() + ": " + std::strerror(e));
}

// Reads records in order (or forward jumps to ascending record numbers). A missing file
// reads as empty; a partial last record is not counted.
class BlockReader {
 public:
  BlockReader(const std::filesystem::path& path, std::size_t record_length,
              std::size_t block_bytes = 256 * 1024)
      : path_(path), length_(record_length) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) {
      struct stat st {};
      if (::fstat(fd_, &st) == 0) count_ = static_cast<std::uint64_t>(st.st_size) / length_;
    }
    std::size_t per_block = block_bytes / length_;
    buf_.resize((per_block == 0 ? 1 : per_block) * length_);
  }
  ~BlockReader() { close(); }
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  std::uint64_t count() const { return count_; }
  bool is_open() const { return fd_ >= 0; }

  // The next record in file order, or nullptr after the last one.
  const char* next() { return at(next_ + 1); }

  // Record n (1-based). Calls must not go backwards beyond the block in hand.
  const char* at(std::uint64_t n) {
    if (n < 1 || n > count_ || fd_ < 0) return nullptr;
    if (n < first_ || n >= first_ + held_) fill(n);
    next_ = n;
    return buf_.data() + (n - first_) * length_;
  }

  // The last record of the block that holds the record last returned: records up to it
  // lie one after another behind that record's pointer.
  std::uint64_t block_last() const { return first_ + held_ - 1; }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  void fill(std::uint64_t n) {
    std::uint64_t want = std::min<std::uint64_t>(buf_.size() / length_, count_ - n + 1);
    std::size_t bytes = static_cast<std::size_t>(want * length_);
    std::size_t got = 0;
    off_t offset = static_cast<off_t>((n - 1) * length_);
    while (got < bytes) {
      ssize_t r = ::pread(fd_, buf_.data() + got, bytes - got, offset + static_cast<off_t>(got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) throw file_error(path_, "cannot read");
      if (r == 0) break;  // the file shrank: what is missing reads as blanks
      got += static_cast<std::size_t>(r);
    }
    if (got < bytes) std::memset(buf_.data() + got, ' ', bytes - got);
    first_ = n;
    held_ = want;
  }

  std::filesystem::path path_;
  std::size_t length_;
  int fd_ = -1;
  std::uint64_t count_ = 0;
  std::vector<char> buf_;
  std::uint64_t first_ = 0, held_ = 0, next_ = 0;
};

// Creates (or truncates) a file and appends bytes to it in large blocks. Every failure,
// a full disk above all, throws FileError; finish() reports a failed flush the same way.
// With write_behind the blocks are handed to the disk while writing goes on, so that the
// flush at the end has little left to wait for. With overwrite an existing file is written
// over from its start and cut to what was written at the end: its cached pages are used
// again instead of new ones (the merge passes write one growing file after another).
class BlockWriter {
 public:
  explicit BlockWriter(const std::filesystem::path& path, bool write_behind = false,
                       bool overwrite = false, std::size_t block_bytes = 256 * 1024)
      : path_(path), block_(block_bytes), write_behind_(write_behind), overwrite_(overwrite) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | (overwrite ? 0 : O_TRUNC) | O_CLOEXEC, 0644);
    if (fd_ < 0) throw file_error(path, "cannot create");
    buf_.reset(new char[block_]);
  }
  ~BlockWriter() {
    if (fd_ >= 0) ::close(fd_);
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void write(const char* p, std::size_t n) {
    if (n == 0) return;  // an empty view may carry a null pointer, which memcpy must not get
    if (used_ + n > block_) {
      drain();
      if (n >= block_) {
        put(p, n);
        return;
      }
    }
    std::memcpy(buf_.get() + used_, p, n);
    used_ += n;
  }
  void write(std::string_view s) { write(s.data(), s.size()); }
  // A record of key bytes followed by CR LF.
  void write_line(const char* key, std::size_t n) {
    if (used_ + n + 2 > block_) drain();
    if (n + 2 > block_) {
      write(key, n);
      write("\r\n", 2);
      return;
    }
    char* dst = buf_.get() + used_;
    std::memcpy(dst, key, n);
    dst[n] = '\r';
    dst[n + 1] = '\n';
    used_ += n + 2;
  }
  std::uint64_t bytes_written() const { return total_ + used_; }

  // Writes what is buffered, forces it to the disk when `sync`, and closes the file.
  void finish(bool sync) {
    drain();
    if (overwrite_ && ::ftruncate(fd_, static_cast<off_t>(total_)) != 0)
      throw file_error(path_, "cannot write");
    if (sync && ::fsync(fd_) != 0) throw file_error(path_, "cannot flush");
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw file_error(path_, "cannot close");
  }

 private:
  void drain() {
    if (used_ > 0) put(buf_.get(), used_);
    used_ = 0;
  }
  void put(const char* p, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      ssize_t w = ::write(fd_, p + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        throw file_error(path_, "cannot write");
      }
      done += static_cast<std::size_t>(w);
    }
    if (write_behind_ && total_ / kBehind != (total_ + n) / kBehind) {
      const off_t upto = static_cast<off_t>((total_ + n) / kBehind * kBehind);
      ::sync_file_range(fd_, synced_, upto - synced_, SYNC_FILE_RANGE_WRITE);
      synced_ = upto;
    }
    total_ += n;
  }

  static constexpr std::uint64_t kBehind = 2 * 1024 * 1024;
  std::filesystem::path path_;
  int fd_ = -1;
  std::unique_ptr<char[]> buf_;
  std::size_t block_ = 0, used_ = 0;
  std::uint64_t total_ = 0;
  bool write_behind_ = false;
  bool overwrite_ = false;
  off_t synced_ = 0;
};

}  // namespace quillary::nameindx
