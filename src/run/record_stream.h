// Block-buffered sequential access to fixed-length-record files, on the platform file
// layer. Programs that stream a data set's records (the selection, the index builders, the
// reordering of the master file) read and write them in large blocks, one system call per
// block, never one per record; a record read is a pointer into the block in hand, so no
// string is made per record.
//
//   run::BlockReader in(path, core::kMasterRecordLength);
//   while (const char* rec = in.next()) { ... 255 bytes at rec ... }
//
//   run::BlockWriter out(path);
//   out.write(rec, core::kMasterRecordLength);
//   out.finish(/*sync=*/true);   // a failure (a full disk above all) throws FileError
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace quillary::run {

// Reads records in order (or forward jumps to ascending record numbers). A missing file
// reads as empty; a partial last record is not counted.
class BlockReader {
 public:
  BlockReader(const std::filesystem::path& path, std::size_t record_length,
              std::size_t block_bytes = 256 * 1024)
      : file_(path, platform::RawFile::Mode::kRead), length_(record_length) {
    count_ = file_.size_at_open() / length_;
    // No bigger than the file needs, and not cleared: every byte handed out is read first.
    const std::uint64_t per_block =
        std::max<std::uint64_t>(1, std::min<std::uint64_t>(count_, block_bytes / length_));
    buf_size_ = static_cast<std::size_t>(per_block) * length_;
    buf_ = std::make_unique_for_overwrite<char[]>(buf_size_);
  }
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  std::uint64_t count() const { return count_; }
  bool is_open() const { return file_.is_open(); }

  // The next record in file order, or nullptr after the last one.
  const char* next() { return at(next_ + 1); }

  // Record n (1-based). Calls must not go backwards beyond the block in hand.
  const char* at(std::uint64_t n) {
    if (n < 1 || n > count_ || !file_.is_open()) return nullptr;
    if (n < first_ || n >= first_ + held_) fill(n);
    next_ = n;
    return buf_.get() + (n - first_) * length_;
  }

  // The last record of the block that holds the record last returned: records up to it
  // lie one after another behind that record's pointer.
  std::uint64_t block_last() const { return first_ + held_ - 1; }

  // Closes the file and gives its block back: nothing is read after it.
  void close() {
    try {
      file_.close();
    } catch (const platform::FileError&) {
      // Nothing was written: a failed close of a file read loses nothing.
    }
    buf_.reset();
    first_ = held_ = 0;
  }

 private:
  void fill(std::uint64_t n) {
    std::uint64_t want = std::min<std::uint64_t>(buf_size_ / length_, count_ - n + 1);
    std::size_t bytes = static_cast<std::size_t>(want * length_);
    const std::size_t got = file_.read_at((n - 1) * length_, buf_.get(), bytes);
    // The file shrank: what is missing reads as blanks.
    if (got < bytes) std::memset(buf_.get() + got, ' ', bytes - got);
    first_ = n;
    held_ = want;
  }

  platform::RawFile file_;
  std::size_t length_;
  std::uint64_t count_ = 0;
  std::unique_ptr<char[]> buf_;
  std::size_t buf_size_ = 0;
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
      : file_(path,
              overwrite ? platform::RawFile::Mode::kOverwrite : platform::RawFile::Mode::kCreate),
        block_(block_bytes),
        write_behind_(write_behind),
        overwrite_(overwrite) {
    buf_.reset(new char[block_]);
  }
  // Opens the file in the given mode (kAppend: the blocks go after what it holds).
  BlockWriter(const std::filesystem::path& path, platform::RawFile::Mode mode,
              bool write_behind = false, std::size_t block_bytes = 256 * 1024)
      : file_(path, mode),
        block_(block_bytes),
        write_behind_(write_behind),
        overwrite_(mode == platform::RawFile::Mode::kOverwrite) {
    buf_.reset(new char[block_]);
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

  // Writes what is buffered and starts the disk writing everything not yet handed to it,
  // without waiting: a flush that follows (of this file or another) has less to wait for.
  void start_write_back() {
    drain();
    if (total_ > synced_) file_.write_behind(synced_, total_);
    synced_ = total_;
  }

  // Writes what is buffered, forces it to the disk when `sync`, and closes the file.
  void finish(bool sync) {
    drain();
    if (overwrite_) file_.truncate(total_);
    if (sync) file_.sync();
    file_.close();
  }

 private:
  void drain() {
    if (used_ > 0) put(buf_.get(), used_);
    used_ = 0;
  }
  void put(const char* p, std::size_t n) {
    file_.write_all(p, n);
    if (write_behind_ && total_ / kBehind != (total_ + n) / kBehind) {
      const std::uint64_t upto = (total_ + n) / kBehind * kBehind;
      file_.write_behind(synced_, upto);
      synced_ = upto;
    }
    total_ += n;
  }

  static constexpr std::uint64_t kBehind = 2 * 1024 * 1024;
  platform::RawFile file_;
  std::unique_ptr<char[]> buf_;
  std::size_t block_ = 0, used_ = 0;
  std::uint64_t total_ = 0;
  bool write_behind_ = false;
  bool overwrite_ = false;
  std::uint64_t synced_ = 0;
};

}  // namespace quillary::run
