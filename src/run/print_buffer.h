// Output of a print run in whole pieces: text, line ends and control codes collect in a
// buffer that goes to the device in one statement: each printed row on the printer, blocks
// of about 64 KiB on a disk printer-file. On the screen, control codes are left out and
// the lines are printed one by one through the screen's printing rules.
//
//   core::Output out = core::open_output(session, "LPT1:", 80);
//   run::PrintBuffer buf;
//   buf.attach(&out);
//   buf.code(codes.condensed_on);   // dropped when `out` is the screen
//   buf.line("JOHN SMITH");         // the text and CR LF
//   buf.flush(/*row_end=*/true);    // the printer gets the row now
#pragma once

#include <string>
#include <string_view>

#include "core/printer_error.h"

namespace quillary::run {

class PrintBuffer {
 public:
  // The output the buffer sends to; nullptr: what collects is thrown away at each flush.
  void attach(core::Output* out) { out_ = out; }
  // A disk printer-file takes its output in large blocks, not row by row.
  void set_disk_file(bool disk_file) { disk_file_ = disk_file; }
  bool attached() const { return out_ != nullptr; }
  bool screen() const { return out_ != nullptr && out_->is_screen(); }
  void text(std::string_view s) { buf_.append(s); }
  void blanks(int n) {
    if (n > 0) buf_.append(static_cast<std::size_t>(n), ' ');
  }
  void line(std::string_view s) {
    buf_.append(s);
    buf_.append("\r\n");
  }
  void crlf(int n = 1) {
    for (int i = 0; i < n; ++i) buf_.append("\r\n");
  }
  // Printer control codes: kept for the printer and printer-files, left out on the screen.
  void code(std::string_view c) {
    if (!screen()) buf_.append(c);
  }
  void form_feed() { buf_.push_back('\f'); }
  // Room for n more bytes of text at the end, which the caller writes at once.
  char* extend(std::size_t n) {
    const std::size_t at = buf_.size();
    buf_.resize(at + n);
    return buf_.data() + at;
  }
  // What has collected and not yet been sent.
  std::string_view pending() const { return buf_; }
  // Sends what has collected; `row_end` lets a disk printer-file collect more first.
  void flush(bool row_end = false);

 private:
  core::Output* out_ = nullptr;
  bool disk_file_ = false;
  std::string buf_;
};

// A number in the system's printed form: a leading blank (or minus sign), the digits and a
// trailing blank (" 12 ", "-3 ").
std::string number_text(long n);
// The same form without allocation, for what is drawn row after row.
class NumberText {
 public:
  explicit NumberText(long n);
  std::string_view view() const { return {bytes_, size_}; }

 private:
  char bytes_[24];
  std::size_t size_ = 0;
};

}  // namespace quillary::run
