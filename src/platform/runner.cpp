#include "platform/runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace quillary::platform {

namespace {

namespace fs = std::filesystem;

// Hand-over file (see runner.h): the magic, three 32-bit little-endian lengths, a 32-bit
// checksum of the three blocks, then the chain-state, screen and console blocks.
constexpr char kMagic[8] = {'Q', 'L', 'H', 'O', 'V', 'R', '0', '1'};
constexpr std::size_t kHeader = sizeof kMagic + 4 * 4;
constexpr std::uint32_t kMaxBlock = 64u << 20;

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint32_t get32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

// A check of the three blocks against damage. Four independent lanes over 8-byte words keep
// it far below the cost of the file operations (a byte-serial hash was most of a transfer).
std::uint32_t checksum(std::initializer_list<std::string_view> blocks) {
  constexpr std::uint64_t kPrime = 0x100000001B3ull;
  std::uint64_t lane[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x9E3779B97F4A7C15ull,
                           0xC2B2AE3D27D4EB4Full};
  std::uint64_t total = 0;
  for (auto b : blocks) {
    const char* p = b.data();
    std::size_t n = b.size();
    total += n;
    while (n >= 32) {
      for (int i = 0; i < 4; ++i) {
        std::uint64_t w;
        std::memcpy(&w, p + 8 * i, 8);
        lane[i] = (lane[i] ^ w) * kPrime;
      }
      p += 32;
      n -= 32;
    }
    for (; n > 0; --n, ++p) lane[0] = (lane[0] ^ static_cast<unsigned char>(*p)) * kPrime;
    lane[1] = (lane[1] ^ total) * kPrime;  // block boundaries count
  }
  std::uint64_t h = total;
  for (std::uint64_t l : lane) h = (h ^ l ^ (l >> 29)) * kPrime;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

[[noreturn]] void fail(const std::string& what, const fs::path& path) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

namespace {

// The header of a hand-over: magic, the three lengths and the check of the blocks.
std::string handover_header(const Handover& h) {
  std::string out(kMagic, sizeof kMagic);
  put32(out, static_cast<std::uint32_t>(h.chain_state.size()));
  put32(out, static_cast<std::uint32_t>(h.screen.size()));
  put32(out, static_cast<std::uint32_t>(h.console.size()));
  put32(out, checksum({h.chain_state, h.screen, h.console}));
  return out;
}

}  // namespace

std::string encode_handover(const Handover& h) {
  std::string out = handover_header(h);
  out.reserve(kHeader + h.chain_state.size() + h.screen.size() + h.console.size());
  out += h.chain_state;
  out += h.screen;
  out += h.console;
  return out;
}

std::optional<Handover> decode_handover(const std::string& bytes) {
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  const char* p = bytes.data() + sizeof kMagic;
  const std::uint32_t a = get32(p), b = get32(p + 4), c = get32(p + 8), sum = get32(p + 12);
  if (a > kMaxBlock || b > kMaxBlock || c > kMaxBlock) return std::nullopt;
  if (bytes.size() != kHeader + std::uint64_t{a} + b + c) return std::nullopt;
  Handover h;
  h.chain_state = bytes.substr(kHeader, a);
  h.screen = bytes.substr(kHeader + a, b);
  h.console = bytes.substr(kHeader + a + b, c);
  if (checksum({h.chain_state, h.screen, h.console}) != sum) return std::nullopt;
  return h;
}

std::filesystem::path handover_path(const std::filesystem::path& runtime_dir) {
  return runtime_dir / "handover";
}

std::optional<Handover> take_handover(const std::filesystem::path& runtime_dir) {
  if (runtime_dir.empty()) return std::nullopt;
  const fs::path path = handover_path(runtime_dir);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  // Only a hand-over written by this user is taken: a file that someone else placed in a
  // shared folder could otherwise steer the next program.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return std::nullopt;
  }
  // Read straight into a buffer of the file's size; a file larger than any hand-over is
  // refused unread.
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kHeader + 3ull * kMaxBlock) {
    ::close(fd);
    ::unlink(path.c_str());
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  ::close(fd);
  // The hand-over is for one start only: a program started later by hand must not find it.
  ::unlink(path.c_str());
  return decode_handover(bytes);
}

void write_handover(const std::filesystem::path& runtime_dir, const Handover& h) {
  if (runtime_dir.empty()) throw std::runtime_error("No runtime folder for the hand-over");
  // The folder is made only when it is missing (a transfer finds it there).
  struct stat st {};
  if (::lstat(runtime_dir.c_str(), &st) != 0) {
    if (errno != ENOENT) fail("Cannot use the runtime folder", runtime_dir);
    if (::mkdir(runtime_dir.c_str(), 0700) != 0 && errno != EEXIST)
      fail("Cannot create the runtime folder", runtime_dir);
    if (::lstat(runtime_dir.c_str(), &st) != 0) fail("Cannot use the runtime folder", runtime_dir);
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
    throw std::runtime_error("The runtime folder " + runtime_dir.string() +
                             " is not private (it must be this user's, mode 0700)");
  const std::string header = handover_header(h);
  // Written in place, without a temporary file and a rename: a hand-over that was not
  // written to its end (the program stopped half-way, the disk was full) is shorter than
  // its header says and is refused whole by the next program, and the next program starts
  // only after this one has closed the file.
  const fs::path temp = handover_path(runtime_dir);
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  int fd = ::open(temp.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST) {
    // One that no program took (its start failed): never reused, always made afresh.
    ::unlink(temp.c_str());
    fd = ::open(temp.c_str(), kFlags, 0600);
  }
  if (fd < 0) fail("Cannot write the hand-over", temp);
  // Header and blocks go out in one call, without first being copied together.
  iovec parts[4] = {
      {const_cast<char*>(header.data()), header.size()},
      {const_cast<char*>(h.chain_state.data()), h.chain_state.size()},
      {const_cast<char*>(h.screen.data()), h.screen.size()},
      {const_cast<char*>(h.console.data()), h.console.size()},
  };
  iovec* part = parts;
  int left = 4;
  while (left > 0) {
    if (part->iov_len == 0) {
      ++part;
      --left;
      continue;
    }
    const ssize_t n = ::writev(fd, part, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = err;
      fail("Cannot write the hand-over", temp);
    }
    // Step over what was written (a short write leaves the rest of a block for the next call).
    std::size_t done = static_cast<std::size_t>(n);
    while (left > 0 && done >= part->iov_len) {
      done -= part->iov_len;
      ++part;
      --left;
    }
    if (left > 0) {
      part->iov_base = static_cast<char*>(part->iov_base) + done;
      part->iov_len -= done;
    }
  }
  // No fsync: the hand-over lives only between two processes of one run.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    fail("Cannot write the hand-over", temp);
  }
}

std::optional<std::filesystem::path> find_program(const std::filesystem::path& program_dir,
                                                  const std::string& name) {
  if (name.empty() || name.size() > 64) return std::nullopt;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return std::nullopt;
  }
  const fs::path p = program_dir / name;
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (::access(p.c_str(), X_OK) != 0) return std::nullopt;
  return p;
}

void exec_program(const std::filesystem::path& executable) {
  const std::string arg0 = executable.filename().string();
  char* argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
  ::execve(executable.c_str(), argv, environ);
}

std::filesystem::path make_runtime_dir() {
  std::string base;
  for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* v = std::getenv(var);
    if (v && *v && ::access(v, W_OK | X_OK) == 0) {
      base = v;
      break;
    }
  }
  if (base.empty()) base = "/tmp";
  std::string pattern = (fs::path(base) / "quillary-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) fail("Cannot create a runtime folder in", base);
  ::chmod(pattern.c_str(), 0700);
  return pattern;
}

}  // namespace quillary::platform
