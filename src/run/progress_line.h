// The progress line of the index builders and the selection: "ENTRIES PROCESSED: " n "OF"
// N at a fixed row, both numbers in the number form (sign blank and trailing blank), with no
// line end. The console is brought up to date at most every few hundredths of a second so
// that drawing never slows the work down, and the line is written into the screen model
// only when it is shown: a count that no one will see is never formatted. The screen model
// holds the latest count whenever anything can see it: when the console is brought up to
// date, after the last count (N or more), and when the line goes out of scope, a failure's
// unwinding included. So a ProgressLine lives no longer than the loop it reports on, and
// nothing else may show or read the screen while it holds a count not yet written.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/session.h"

namespace quillary::run {

class ProgressLine {
 public:
  ProgressLine(core::Session& session, int row, std::uint64_t total)
      : session_(session), row_(row), total_(total) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() {
    if (pending_) draw();
  }

  void show(std::uint64_t n) {
    count_ = n;
    pending_ = true;
    auto now = std::chrono::steady_clock::now();
    if (n >= total_ || now - last_ >= std::chrono::milliseconds(40)) {
      draw();
      session_.console.present(session_.screen);
      last_ = now;
    }
  }
  void set_total(std::uint64_t total) {
    if (pending_) draw();  // the count already given is shown against the total it had
    total_ = total;
  }

 private:
  void draw() {
    platform::Screen& s = session_.screen;
    s.locate(row_, 1);
    s.print("ENTRIES PROCESSED: ");
    s.print_number(static_cast<double>(count_));
    s.print("OF");
    s.print_number(static_cast<double>(total_));
    pending_ = false;
  }

  core::Session& session_;
  int row_;
  std::uint64_t total_;
  std::uint64_t count_ = 0;
  bool pending_ = false;  // count_ is not yet in the screen model
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace quillary::run
