// The launcher on a real terminal: `quillary` runs in a detached tmux session of 80x25 and
// the main menu is read back with capture-pane. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

class LauncherInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "quillary-menu-" + std::to_string(getpid());
    dir_ = fs::temp_directory_path() / socket_;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (socket_.empty()) return;
    tmux("kill-server");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string tmux(const std::string& args) {
    return output_of("tmux -L '" + socket_ + "' " + args + " 2>/dev/null");
  }

  // Waits, within a generous bound, until the screen shows `text`.
  bool wait_for(const std::string& text) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string screen() { return tmux("capture-pane -t t -p"); }

  std::string socket_;
  fs::path dir_;
};

TEST_F(LauncherInTmux, ShowsTheMainMenuAndItsErrorLine) {
  fs::path script = dir_ / "run.sh";
  std::ofstream(script) << "export TERM=xterm-256color LANG=C.UTF-8\n"
                        << "unset QUILLARY_HEADLESS QUILLARY_DATA_SET\n"
                        << "'" << QUILLARY_BIN_DIR << "/quillary' --data '"
                        << (dir_ / "data").string() << "' --data-set DEMO\n"
                        << "echo rc=$?\n"
                        << "exec sleep 600\n";
  tmux("new-session -d -s t -x 80 -y 25 \"sh '" + script.string() + "'\"");
  ASSERT_TRUE(wait_for("MAIN-MENU")) << screen();
  std::string s = screen();
  EXPECT_NE(s.find("Data-Set = `DEMO'"), std::string::npos) << s;
  EXPECT_NE(s.find("14.  EXIT the System"), std::string::npos) << s;
  EXPECT_NE(s.find("(1-14) and press \u25C4\u2500\u2500\u2518:"), std::string::npos) << s;
  // The title in yellow.
  std::string colours = tmux("capture-pane -t t -p -e");
  EXPECT_TRUE(std::regex_search(colours, std::regex("\x1b\\[(1;)?(33|93)m(\x1b\\[[0-9;]*m)*`Quillary'")))
      << colours;

  tmux("send-keys -t t 9 9 Enter");
  ASSERT_TRUE(wait_for("ERROR. Option-Number must be from 1 to 14. RE-ENTER.")) << screen();
  tmux("send-keys -t t 1 2 Enter");
  ASSERT_TRUE(wait_for("CAPACITY (Entries)")) << screen();
}

}  // namespace
