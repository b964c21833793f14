/*
 * Carries program output to the screen, a printer or a disk file. OutputDevice chooses the target
 * once, in its constructor, and for the last two keeps a column count and passes bytes to a
 * ByteSink. open_printer turns the destination text into such a sink, asking the registered
 * factories about forms it does not know itself. Factories, finishers, the job name and the count
 * of failed attempts are shared by the whole process. Callers that want to hear of late write
 * errors must call close(), because the destructors swallow them.
 */
#include "platform/devices.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/basic_text.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace quillary::platform {

namespace {

namespace fs = std::filesystem;

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// Relative names start from the data directory, not from the current one.
fs::path printer_path(const std::string& text, const fs::path& data_dir) {
  fs::path p(text);
  return p.is_absolute() ? p : data_dir / p;
}

// Writes to a file descriptor (a printer file, a device node or a pipe); every failure is a
// printer failure.
class FdSink : public ByteSink {
 public:
  // Takes over the descriptor, which is closed by close() or, failing that, by the destructor.
  FdSink(int fd, std::string what) : what_(std::move(what)), fd_(fd) {}
  ~FdSink() override {
    try {
      close();
    } catch (...) {
    }
  }
  // Bytes collect until 8192 are waiting, so a printer failure may show up only in a later write
  // or in close().
  void write(std::string_view bytes) override {
    if (fd_ < 0) throw PrinterError("The printer (" + what_ + ") is closed");
    buffer_.append(bytes);
    if (buffer_.size() >= 8192) push();
  }
  // The descriptor must be closed before finish(): a command sees the end of its input only then,
  // and waiting for it earlier could block forever. When the last push fails, finish() still runs
  // so that the command is waited for. If finish() throws as well, its error replaces the first,
  // so the command's exit status is what gets reported.
  void close() override {
    if (fd_ < 0) return;
    try {
      push();
    } catch (...) {
      ::close(fd_);
      fd_ = -1;
      finish();
      throw;
    }
    ::close(fd_);
    fd_ = -1;
    finish();
  }

 protected:
  // What happens after the descriptor is closed (a command is waited for).
  virtual void finish() {}
  std::string what_;

 private:
  void push() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      // A pipe or device may take only part of the bytes, so the loop goes on from where the last
      // write stopped.
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        // Dropping the unsent bytes keeps a later close() from sending them again and failing a
        // second time.
        buffer_.clear();
        throw PrinterError("The printer (" + what_ + ") failed: " + std::strerror(err));
      }
      done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
  }
  int fd_;
  std::string buffer_;
};

// An FdSink whose descriptor feeds a child process. Closing it also waits for the child and
// reports a failed exit as a printer error.
class CommandSink : public FdSink {
 public:
  CommandSink(int fd, pid_t pid, std::string what) : FdSink(fd, std::move(what)), pid_(pid) {}
  // Closes here rather than leaving it to the base class: once the base destructor runs, finish()
  // no longer reaches the override below and the child would not be waited for.
  ~CommandSink() override {
    try {
      close();
    } catch (...) {
    }
  }

 protected:
  void finish() override {
    if (pid_ <= 0) return;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    // Cleared before any throw, so a second call does not wait for a process that is already gone.
    pid_ = -1;
    if (r < 0) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    char buf[64];
    if (WIFEXITED(status))
      std::snprintf(buf, sizeof buf, "exit status %d", WEXITSTATUS(status));
    else
      std::snprintf(buf, sizeof buf, "signal %d", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    throw PrinterError("The printer command (" + what_ + ") failed: " + buf);
  }

 private:
  pid_t pid_;
};

std::unique_ptr<ByteSink> open_fd_sink(const fs::path& path, int flags, const std::string& what) {
  // The close-on-exec flag keeps the descriptor out of programs started later, and O_NOCTTY keeps
  // a terminal device from becoming the controlling terminal. The mode counts only when the file
  // is created, and the umask narrows it.
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0666);
  // With O_NOFOLLOW, open reports a link as the last part of the path with ELOOP, which gets its
  // own message here.
  if (fd < 0 && errno == ELOOP && (flags & O_NOFOLLOW))
    throw PrinterError("The printer file " + what +
                       " is a symbolic link: set QUILLARY_PRINTER=file:PATH to print elsewhere");
  if (fd < 0)
    throw PrinterError("The printer (" + what + ") cannot be opened: " + std::strerror(errno));
  return std::make_unique<FdSink>(fd, what);
}

// The printer file of the data directory. A symbolic link there is refused: printing
// elsewhere is what the printer destination setting is for.
std::unique_ptr<ByteSink> open_default_file(const fs::path& path) {
  // Appending keeps what earlier runs have printed.
  return open_fd_sink(path, O_CREAT | O_APPEND | O_NOFOLLOW, path.string());
}

// Quotes have no meaning here: lp -d "my printer" becomes four words, so an argument cannot
// contain a blank.
std::vector<std::string> split_blanks(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Runs the command without a shell; its standard input is the returned sink, its own output
// goes nowhere (it must not draw over the screen).
std::unique_ptr<ByteSink> open_command(const std::string& command_line) {
  const auto args = split_blanks(command_line);
  if (args.empty()) throw PrinterError("The printer command is empty (QUILLARY_PRINTER)");
  // A spooler that goes away must be a printer error, not the end of the program.
  ::signal(SIGPIPE, SIG_IGN);
  // The data pipe feeds the command. The status pipe tells whether exec worked: a successful exec
  // closes the child's writing end through the close-on-exec flag, and the parent reads end of
  // file; a failed one sends errno through it.
  int data[2], status[2];
  if (::pipe2(data, O_CLOEXEC) != 0)
    throw PrinterError(std::string("The printer command cannot be started: ") +
                       std::strerror(errno));
  if (::pipe2(status, O_CLOEXEC) != 0) {
    ::close(data[0]);
    ::close(data[1]);
    throw PrinterError(std::string("The printer command cannot be started: ") +
                       std::strerror(errno));
  }
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must stay unchanged until the child has
  // called exec.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    for (int fd : {data[0], data[1], status[0], status[1]}) ::close(fd);
    throw PrinterError(std::string("The printer command cannot be started: ") + std::strerror(err));
  }
  // In the child, dup2 gives copies without the close-on-exec flag, so standard input and output
  // survive the exec while the pipe ends close. SIGPIPE goes back to its default because an
  // ignored signal would stay ignored in the new program.
  if (pid == 0) {
    ::dup2(data[0], 0);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execvp(argv[0], argv.data());
    // Reached only when exec has failed. The child leaves with _exit so that exit handlers and
    // output buffers copied from the parent do not run or get written twice.
    const int err = errno;
    (void)!::write(status[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(data[0]);
  ::close(status[1]);
  int err = 0;
  ssize_t n;
  // The parent has closed its own writing end first; while that stayed open, this read would not
  // see end of file after a successful exec.
  do {
    n = ::read(status[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(status[0]);
  // Some bytes mean that the command never started, so the child is collected at once and no sink
  // is made.
  if (n > 0) {
    ::close(data[1]);
    ::waitpid(pid, nullptr, 0);
    throw PrinterError("The printer command " + args[0] + " cannot be run: " + std::strerror(err));
  }
  return std::make_unique<CommandSink>(data[1], pid, args[0]);
}

// A function-local static is ready at its first use, so other files can register during static
// initialization.
std::vector<PrinterFactory>& factories() {
  static std::vector<PrinterFactory> list;
  return list;
}

std::vector<PrinterFinisher>& finishers() {
  static std::vector<PrinterFinisher> list;
  return list;
}

// Attempts counted for the off:N destination in this process.
int& off_attempts() {
  static int attempts = 0;
  return attempts;
}

const char kOffText[] = "The printer is switched off (device time-out)";

}  // namespace

void reset_printer_failures() { off_attempts() = 0; }

namespace {
std::string& job_name() {
  static std::string name;
  return name;
}
}  // namespace

void set_print_job_name(const std::string& name) { job_name() = name; }
const std::string& print_job_name() { return job_name(); }

// Null and repeated entries are ignored. The order of registration is the order in which
// open_printer asks.
void register_printer_factory(PrinterFactory factory) {
  if (factory && std::find(factories().begin(), factories().end(), factory) == factories().end())
    factories().push_back(factory);
}

void register_printer_finisher(PrinterFinisher finisher) {
  if (finisher && std::find(finishers().begin(), finishers().end(), finisher) == finishers().end())
    finishers().push_back(finisher);
}

// Runs the finishers in the order they were registered. The list is not emptied, so a second call
// runs them again.
void finish_printers() noexcept {
  for (PrinterFinisher f : finishers()) {
    try {
      f();
    } catch (...) {
      // A finisher reports its own failures; one that throws must not stop the others.
    }
  }
}

std::unique_ptr<ByteSink> open_printer(const std::string& destination,
                                       const std::filesystem::path& data_dir, int printer_type) {
  const std::string dest = trim(destination);
  const fs::path default_file = data_dir / "LPT1.PRN";
  // An empty setting and file:PATH differ in one way: the default file may not be a symbolic link,
  // while a named file is opened through one.
  if (dest.empty()) return open_default_file(default_file);
  if (dest.rfind("file:", 0) == 0) {
    const std::string path = trim(dest.substr(5));
    if (path.empty()) throw PrinterError("The printer destination file: names no file");
    const fs::path p = printer_path(path, data_dir);
    return open_fd_sink(p, O_CREAT | O_APPEND, p.string());
  }
  if (dest.rfind("device:", 0) == 0) {
    const std::string path = trim(dest.substr(7));
    if (path.empty()) throw PrinterError("The printer destination device: names no device");
    return open_fd_sink(printer_path(path, data_dir), 0, path);
  }
  if (dest.rfind("command:", 0) == 0) return open_command(dest.substr(8));
  if (dest == "off") throw PrinterError(kOffText);
  if (dest.rfind("off:", 0) == 0) {
    const std::string count = trim(dest.substr(4));
    char* end = nullptr;
    const long n = std::strtol(count.c_str(), &end, 10);
    // The whole text must be a number from 0 to 1000000, so "off:" and "off:2x" are refused.
    if (count.empty() || *end != '\0' || n < 0 || n > 1000000)
      throw PrinterError("The printer destination \"" + dest +
                         "\" needs a count of failures (off:N)");
    // With off:2 the first two opens in the process fail and the third opens the default file. The
    // count goes on across devices until reset_printer_failures() clears it.
    if (off_attempts() < n) {
      ++off_attempts();
      throw PrinterError(kOffText);
    }
    // Every attempt opens first, so once the opens have failed N times nothing else fails.
    return open_default_file(default_file);
  }
  // Built-in forms come first, so a factory cannot take them over. A null result means that the
  // factory does not handle this destination, and the next one is asked.
  for (PrinterFactory f : factories()) {
    if (auto sink = f(dest, data_dir, printer_type)) return sink;
  }
  throw PrinterError("Unknown printer destination \"" + dest +
                     "\" (QUILLARY_PRINTER: file:PATH, command:CMD, device:PATH or off)");
}

// ---------------------------------------------------------------- OutputDevice

namespace {

// Disk printer-files: created new when the device opens, or at the first byte written, or
// continued at the end.
class DiskSink : public ByteSink {
 public:
  DiskSink(const fs::path& path, DiskFileMode mode) : path_(path) {
    // In the replace-at-first-write mode no writer exists yet, so a device that is opened and
    // closed without output leaves the old file untouched.
    if (mode != DiskFileMode::kReplaceAtFirstWrite) {
      writer_.emplace(path_, mode == DiskFileMode::kAppend ? TextWriter::Mode::kAppend
                                                           : TextWriter::Mode::kCreate);
    }
  }
  void write(std::string_view bytes) override {
    // Without this test an empty write would already replace the old file.
    if (bytes.empty()) return;
    if (!writer_) writer_.emplace(path_, TextWriter::Mode::kCreate);
    writer_->write(bytes);
  }
  void close() override {
    if (writer_) writer_->close();
  }

 private:
  fs::path path_;
  std::optional<TextWriter> writer_;
};

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

// Only the screen and LPT1 are devices, in either case and with or without the colon; other names
// are resolved as disk files. The screen gets no sink. The width is held between 1 and 255, and
// 255 means that lines are not broken.
OutputDevice::OutputDevice(std::string_view name, int width, Screen& screen,
                           const FileSystem& files, const std::string& printer_destination,
                           int printer_type, DiskFileMode disk_mode)
    : screen_(screen), width_(std::clamp(width, 1, 255)) {
  const std::string device = upper(trim(name));
  if (device == "SCRN:" || device == "SCRN") return;
  if (device == "LPT1:" || device == "LPT1") {
    sink_ = open_printer(printer_destination, files.data_dir(), printer_type);
    printer_ = true;
    return;
  }
  sink_ = std::make_unique<DiskSink>(files.resolve(name), disk_mode);
}

OutputDevice::~OutputDevice() {
  try {
    close();
  } catch (...) {
  }
}

void OutputDevice::set_width(int width) { width_ = std::clamp(width, 1, 255); }

// Output goes to the sink while there is one; after a successful close it is an error of the kind
// that fits the device.
void OutputDevice::emit(std::string_view bytes) {
  if (sink_) {
    sink_->write(bytes);
    return;
  }
  if (closed_) {
    if (printer_) throw PrinterError("The printer is not open");
    throw FileError(FileError::Kind::kIo, "The printer-file is not open");
  }
}

void OutputDevice::print(std::string_view item) {
  if (is_screen()) {
    screen_.print(item);
    return;
  }
  const bool limited = width_ != 255;
  // An item that does not fit moves to the next line whole, unless it already starts a line. At
  // width 80 and column 78, three characters end exactly at 80 and stay, while four would reach 81
  // and move.
  if (limited && column_ > 1 && column_ + static_cast<int>(item.size()) - 1 > width_) newline();
  // The bytes go out in runs; the line break at the width is the device's own.
  std::string out;
  out.reserve(item.size() + 2);
  for (char ch : item) {
    const auto b = static_cast<unsigned char>(ch);
    // A carriage return sends the count back to column 1; a line feed, handled with the other
    // control codes, leaves it alone.
    if (b == '\r') {
      out.push_back(ch);
      column_ = 1;
      continue;
    }
    if (b < 32) {  // control codes take no print position
      out.push_back(ch);
      continue;
    }
    // The break comes before the next character, not after the last one, so a line that is exactly
    // full gets no break until something follows. This also splits items longer than a line.
    if (limited && column_ > width_) {
      out += "\r\n";
      column_ = 1;
    }
    out.push_back(ch);
    ++column_;
  }
  emit(out);
}

void OutputDevice::print_number(double value) { print(number_item(value)); }

void OutputDevice::newline() {
  if (is_screen()) {
    screen_.newline();
    return;
  }
  emit("\r\n");
  column_ = 1;
}

void OutputDevice::tab(int col) {
  if (is_screen()) {
    screen_.tab(col);
    return;
  }
  col = std::clamp(col, 1, 255);
  // A column already passed is reached on the next line: from column 20, tab(10) ends the line and
  // writes 9 blanks. When the column already matches, nothing is written.
  if (column_ > col) newline();
  if (column_ < col) spaces(col - column_);
}

void OutputDevice::spaces(int n) {
  if (is_screen()) {
    screen_.spaces(n);
    return;
  }
  // A space count is not an item: its blanks are never moved to the next line as a whole,
  // they only break where the device's width breaks every line.
  if (n <= 0) return;
  std::string out;
  out.reserve(static_cast<std::size_t>(n) + 2);
  for (int i = 0; i < n; ++i) {
    if (width_ != 255 && column_ > width_) {
      out += "\r\n";
      column_ = 1;
    }
    out.push_back(' ');
    ++column_;
  }
  emit(out);
}

void OutputDevice::raw(std::string_view bytes) {
  if (is_screen()) {
    // The screen has no control codes: a line feed ends the line, the rest is not shown.
    for (char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      if (b == '\n')
        screen_.newline();
      else if (b >= 32)
        screen_.print(std::string_view(&ch, 1));
    }
    return;
  }
  // Raw bytes do not move the column count, so printer codes that take no space leave later line
  // breaks unchanged.
  emit(bytes);
}

void OutputDevice::form_feed() {
  if (is_screen()) {
    screen_.cls();
    return;
  }
  // A new page also starts at the first column.
  emit("\f");
  column_ = 1;
}

void OutputDevice::close() {
  if (!sink_) return;
  // Moving the sink out first means that another close(), including the destructor's, returns at
  // once even when this one throws.
  auto sink = std::move(sink_);
  sink->close();
  // A closed printer or file device prints nothing more.
  sink_.reset();
  closed_ = true;
}

}  // namespace quillary::platform
