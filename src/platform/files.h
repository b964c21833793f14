// DOS-style file access. The data set's files carry DOS names ("A:\LIST.1", "PRSRTF",
// "list.7"); this module maps them to host paths: a drive letter to its configured folder,
// backslashes to slashes, and an upper-case name to an existing file of any case. No name
// from the chain state or a typed answer can leave the data directory or a mapped drive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillary::platform {

// A file operation that failed (missing drive mapping, name outside the allowed folders,
// disk full, I/O error). what() is a short text a program can show.
class FileError : public std::runtime_error {
 public:
  enum class Kind { kNotFound, kBadName, kNoDrive, kDiskFull, kIo };
  FileError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class FileSystem {
 public:
  FileSystem(std::filesystem::path data_dir, std::map<char, std::filesystem::path> drives);
  // Host path of a DOS name. A name without a drive is in the data directory; "X:" names
  // use drive X's folder. Throws FileError (kNoDrive, kBadName) when it cannot be mapped.
  std::filesystem::path resolve(std::string_view dos_name) const;
  bool exists(std::string_view dos_name) const;
  // File length in bytes; 0 for a missing file.
  std::uint64_t size(std::string_view dos_name) const;
  // The harmless delete: no error when the file does not exist.
  void remove(std::string_view dos_name) const;
  // Renames (replacing an existing target atomically) and flushes the directory, so that the
  // new name is on the disk. Without flush_directory the directory is left to a later
  // rename in it that does flush: renames that complete one change together.
  void rename(std::string_view from, std::string_view to, bool flush_directory = true) const;
  const std::filesystem::path& data_dir() const { return data_dir_; }

 private:
  std::filesystem::path data_dir_;
  std::map<char, std::filesystem::path> drives_;
};

// A file of fixed-length records, numbered from 1. Reads and writes are buffered; a read of
// a record beyond the end (or a partial last record) returns the blank-padded bytes there.
class RecordFile {
 public:
  enum class Mode { kRead, kReadWrite };
  RecordFile(const std::filesystem::path& path, std::size_t record_length, Mode mode);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  std::size_t record_length() const { return length_; }
  // Whole records in the file (the file length divided by the record length, rounded down).
  std::uint64_t count() const;
  std::string read(std::uint64_t n);
  // Record n into dst, which holds record_length() bytes: no string per record for
  // callers that read many.
  void read_into(std::uint64_t n, char* dst);
  // Writes record n (n = count() + 1 appends); the text is cut or blank-padded to length.
  void write(std::uint64_t n, std::string_view record);
  // Flushes buffered writes to the operating system and the disk (fsync). A write that
  // fails throws once: its bytes are dropped, so close() does not throw for them again.
  void flush();
  // Cuts the file to its first `records` records (a partial record after them goes too);
  // nothing for a file no longer than that.
  void truncate(std::uint64_t records);
  void close();
  bool is_open() const { return fd_ >= 0 || missing_; }

 private:
  // Reads and writes go through one cached block of the file, so sequential access costs
  // one system call per block, not per record. Written bytes stay in the block until it is
  // left, flushed or closed.
  static constexpr std::size_t kBlockSize = 64 * 1024;
  void load_block(std::uint64_t block_start);
  void write_back();
  int fd_ = -1;
  bool missing_ = false;  // opened for reading, file absent: no records
  Mode mode_;
  std::size_t length_;
  std::filesystem::path path_;
  std::uint64_t file_size_ = 0;  // including bytes not yet written back
  std::string block_;
  std::uint64_t block_start_ = 0;
  bool block_loaded_ = false;
  std::size_t dirty_lo_ = 0, dirty_hi_ = 0;  // dirty byte range within the block
};

// The failure of a call on `path` as a FileError: "<what> NAME: <system text>", kind
// kDiskFull for a full disk or quota (or a file grown past its limit), else kIo. Reads
// errno, so it is called straight after the failing call.
FileError file_error(const std::filesystem::path& path, const char* what);

// A file read or written straight through from and into the caller's memory, with no
// buffer of its own: the ground under the block-buffered record streams, which hand it
// whole blocks. Every failure throws FileError as file_error makes it.
class RawFile {
 public:
  enum class Mode {
    kRead,       // a missing file opens as absent: is_open() false, size 0
    kCreate,     // created, or cut to nothing when it exists
    kOverwrite,  // created, or written over from its start (its pages are used again)
    kAppend,     // created, or written on at its end
  };
  RawFile(const std::filesystem::path& path, Mode mode);
  ~RawFile();
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // The file's length when it was opened.
  std::uint64_t size_at_open() const { return size_; }
  // Reads up to n bytes at offset into dst; fewer only at the end of the file.
  std::size_t read_at(std::uint64_t offset, char* dst, std::size_t n);
  // Writes all n bytes at the file position (the end of what was written so far).
  void write_all(const char* p, std::size_t n);
  // Writes all n bytes at offset, leaving the file position where it was.
  void write_at(std::uint64_t offset, const char* p, std::size_t n);
  // Starts the disk writing bytes from..upto without waiting for it.
  void write_behind(std::uint64_t from, std::uint64_t upto);
  void truncate(std::uint64_t length);
  // Forces what was written to the disk.
  void sync();
  // Closes; a failed close (a write the system could not finish) throws.
  void close();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Sequential text output (a file opened for output or for appending). Lines end with CR LF.
// Buffered; a full disk throws FileError kDiskFull.
class TextWriter {
 public:
  enum class Mode { kCreate, kAppend };
  TextWriter(const std::filesystem::path& path, Mode mode);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  void write(std::string_view bytes);
  void write_line(std::string_view line);  // the line and CR LF
  void flush();
  void close();

 private:
  std::FILE* f_ = nullptr;
  std::filesystem::path path_;
};

// Sequential text file lines ended by CR LF (a lone LF is also accepted on reading).
class TextReader {
 public:
  explicit TextReader(const std::filesystem::path& path);  // throws FileError kNotFound
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  bool next_line(std::string& line);
  // The whole content, for callers that parse comma-separated items themselves.
  static std::string read_all(const std::filesystem::path& path);

 private:
  std::FILE* f_ = nullptr;
};

// Writes a file that replaces its target only when complete: the bytes go to a temporary
// file beside the target, commit() flushes it to disk and renames it over the target. A
// writer destroyed without commit() removes the temporary file and leaves the target as it
// was. Write failures (disk full) throw FileError and leave the target untouched.
class AtomicFile {
 public:
  explicit AtomicFile(const std::filesystem::path& target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  void write(std::string_view bytes);
  // With `flush` false the file is renamed into place without being forced to the disk:
  // for a file that only this run of the system reads and that it removes when it ends.
  void commit(bool flush = true);
  const std::filesystem::path& temp_path() const { return temp_; }

 private:
  std::filesystem::path target_, temp_;
  std::FILE* f_ = nullptr;
  bool committed_ = false;
};

// Writes a whole file atomically (AtomicFile in one call).
void write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                       bool flush = true);

// Removes a file and, when there was one, puts its removal on the disk before anything that
// follows (the folder is flushed). For a file whose presence vouches for others. Returns
// whether a file was removed; a file that cannot be removed is left as it is.
bool remove_durably(const std::filesystem::path& path);

}  // namespace quillary::platform
