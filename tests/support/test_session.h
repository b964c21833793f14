// A headless session over a temporary data folder, for program and core tests.
//
//   quillary::tests::TestSession t("Y<Enter>");
//   core::Session& s = t.session();
//   ... run a program or a screen ...
//   EXPECT_EQ(t.row(13), "....");
//
// The folder (with the printer file LPT1.PRN and the runtime folder run/) is removed when
// the TestSession is destroyed. The clock is fixed (default 1990-06-15 10:30:00).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/headless/headless_console.h"

namespace quillary::tests {

struct TestSessionOptions {
  std::string printer;                        // default "file:<dir>/LPT1.PRN"
  std::string today = "1990-06-15 10:30:00";  // QUILLARY_TODAY form; empty: the real clock
};

class TestSession {
 public:
  explicit TestSession(const std::string& keys = "", TestSessionOptions options = {});
  ~TestSession();
  TestSession(const TestSession&) = delete;
  TestSession& operator=(const TestSession&) = delete;

  core::Session& session() { return *session_; }
  core::ChainState& state() { return session_->state; }
  platform::Screen& screen() { return session_->screen; }
  platform::HeadlessConsole& console() { return *console_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path path(std::string_view name) const { return dir_ / std::string(name); }

  // Screen row 1..25 with trailing blanks removed, as UTF-8 glyphs or as CP437 bytes.
  std::string row(int r) const;
  std::string row_cp437(int r) const;
  // Bytes sent to the printer so far ("" when nothing was printed).
  std::string printer_bytes() const;
  // Screen dumps written so far, and beeps/tones ("beep", "400Hz/4") in order.
  const std::vector<std::string>& dumps() const { return console_->dumps(); }
  const std::vector<std::string>& sounds() const { return console_->sounds(); }
  // Small file helpers in the data folder.
  void write_file(std::string_view name, std::string_view bytes) const;
  std::string read_file(std::string_view name) const;  // "" when missing

 private:
  std::filesystem::path dir_;
  platform::HeadlessConsole* console_ = nullptr;
  std::unique_ptr<core::Session> session_;
};

}  // namespace quillary::tests
