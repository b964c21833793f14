// A program on a real terminal: a private tmux server (its own socket) with one detached
// session "t" running a shell script, keys sent with send-keys, the screen read back with
// capture-pane. The session's temporary folder and its server go when the object does.
//
//   TEST_F(quillary::tests::TmuxTest, ...) {   // skipped where tmux is not installed
//     quillary::tests::TmuxSession t;
//     t.start_launcher(t.dir() / "data", "DEMO");
//     ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillary::tests {

// Everything `command` (run by the shell) writes to its standard output.
std::string output_of(const std::string& command);

class TmuxSession {
 public:
  // Whether tmux is installed here.
  static bool available();

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  // Starts the session of `cols` x `rows` running `script` (shell text, kept as run.sh).
  void start(const std::string& script, int cols = 80, int rows = 25);
  // Starts the session running the `quillary` command on a real terminal over `data` and
  // `data_set`, with the terminal type and locale of `env` (shell assignments); once it
  // ends the shell shows "rc=" and its exit status.
  void start_launcher(const std::filesystem::path& data, const std::string& data_set,
                      const std::string& env = "TERM=xterm-256color LANG=C.UTF-8");

  // One tmux command on this server; its output.
  std::string tmux(const std::string& args) const;
  void send(const std::string& keys) const;  // key names, as send-keys takes them
  void type(const std::string& text) const;  // literal text
  void resize(int cols, int rows) const;
  // Everything the program sends to its terminal from now on goes to this file as well.
  std::filesystem::path pipe_output() const;

  // The screen as text, or with its colours and attributes as escape sequences.
  std::string capture(bool escapes = false) const;
  // Waits, within a generous bound, until the screen shows `text`.
  bool wait_for(const std::string& text) const;

 private:
  std::string name_;
  std::filesystem::path dir_;
};

// Tests on a real terminal: skipped where tmux is not installed.
class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

}  // namespace quillary::tests
