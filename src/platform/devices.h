// Output devices: "SCRN:" (through the screen), "LPT1:" (the printer: a raw byte sink whose
// destination is configured) and disk printer-files. Printing follows the same rules as
// the screen, with the device's line width: at the width the device breaks the line with
// CR LF itself, and width 255 means it never does.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillary::platform {

class Screen;
class FileSystem;

// A device time-out, device fault or out of paper on the printer, as one condition.
class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where raw bytes go. write() throws PrinterError (printer) or FileError (disk file).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() {}
};

// Printer destinations (QUILLARY_PRINTER):
//   file:PATH      append the raw bytes to PATH
//   command:CMD A  pipe them to CMD run without a shell (arguments split on blanks)
//   device:PATH    write them to a device node
//   off            every open and write fails as a printer that is switched off
//   off:N          the first N attempts fail, later ones go to the default file
//   pdf:PATH, spool:QUEUE  rendered destinations (see the render module), when installed
// Throws PrinterError when the destination cannot be opened.
// printer_type (1 to 18) tells rendered destinations how to read the stream.
std::unique_ptr<ByteSink> open_printer(const std::string& destination,
                                       const std::filesystem::path& data_dir,
                                       int printer_type = 18);

// Hook for destinations handled outside the platform (the renderer registers pdf: and
// spool:). Returns nullptr when the destination is not its own.
// The render library registers its factory from a static object compiled into every
// executable (src/render/register_destinations.cpp).
using PrinterFactory = std::unique_ptr<ByteSink> (*)(const std::string& destination,
                                                     const std::filesystem::path& data_dir,
                                                     int printer_type);
void register_printer_factory(PrinterFactory factory);

// The end of a program's printing. A destination that gathers what a program prints into
// one job (spool: hands it to the spooler only then) registers a finisher; the program runs
// finish_printers() before the next program starts or the process ends. Finishers report
// their own failures (on stderr) and never throw.
using PrinterFinisher = void (*)();
void register_printer_finisher(PrinterFinisher finisher);
void finish_printers() noexcept;

// The name of the job a program's printing makes, for destinations that hand it to a print
// spooler ("DEMO - LBLPRINT": the data set and the program). The program skeleton sets it
// whenever a program opens an output device; empty until then.
void set_print_job_name(const std::string& name);
const std::string& print_job_name();

// Starts the count of off:N failures again (the count is per process; tests that run
// several printer cases in one process reset it between them).
void reset_printer_failures();

// How a disk printer-file is opened: created new at once (an earlier file is replaced),
// created new only when the first byte is written (an earlier file stays whole until the
// new output really begins), or continued at its end.
enum class DiskFileMode { kReplace, kReplaceAtFirstWrite, kAppend };

// An open output device with BASIC-style printing: items, numbers, tab, spaces and line
// ends (CR LF on printers and files), and the device's own line width.
class OutputDevice {
 public:
  // name: "SCRN:", "LPT1:" or a disk printer-file name (resolved through `files`).
  OutputDevice(std::string_view name, int width, Screen& screen, const FileSystem& files,
               const std::string& printer_destination, int printer_type = 18,
               DiskFileMode disk_mode = DiskFileMode::kReplace);
  ~OutputDevice();
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;

  bool is_screen() const { return sink_ == nullptr && !closed_; }
  bool is_printer() const { return printer_; }
  void set_width(int width);  // reopening with another width
  int width() const { return width_; }
  int column() const { return column_; }  // 1-based print position

  void print(std::string_view item);  // may break the line at the width first
  void print_number(double value);
  void newline();  // CR LF
  void tab(int col);
  void spaces(int n);
  // Bytes sent as they are (control codes); the print position does not move.
  void raw(std::string_view bytes);
  void form_feed();  // byte 12; print position back to 1
  void close();

 private:
  void emit(std::string_view bytes);
  Screen& screen_;
  std::unique_ptr<ByteSink> sink_;  // null for "SCRN:"
  bool printer_ = false;
  bool closed_ = false;  // a printer or file device after close(): writing is an error
  int width_;
  int column_ = 1;
};

}  // namespace quillary::platform
