// The progress line of the index builders and the selection: "ENTRIES PROCESSED: " n "OF"
// N at a fixed row, both numbers in the number form (sign blank and trailing blank), with no
// line end. The screen model changes at every call; the console is brought up to date at
// most every few hundredths of a second so that drawing never slows the work down.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/session.h"

namespace quillary::run {

class ProgressLine {
 public:
  ProgressLine(core::Session& session, int row, std::uint64_t total)
      : session_(session), row_(row), total_(total) {}

  void show(std::uint64_t n) {
    platform::Screen& s = session_.screen;
    s.locate(row_, 1);
    s.print("ENTRIES PROCESSED: ");
    s.print_number(static_cast<double>(n));
    s.print("OF");
    s.print_number(static_cast<double>(total_));
    auto now = std::chrono::steady_clock::now();
    if (n >= total_ || now - last_ >= std::chrono::milliseconds(40)) {
      session_.console.present(s);
      last_ = now;
    }
  }
  void set_total(std::uint64_t total) { total_ = total; }

 private:
  core::Session& session_;
  int row_;
  std::uint64_t total_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace quillary::run
