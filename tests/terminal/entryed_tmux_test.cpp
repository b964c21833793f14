// One entry typed on a real terminal: the launcher in a detached 80x25 tmux session, Option
// 1, the opening questions, a full-name entry with F10, F1 back to the main menu; the screen
// read back with capture-pane. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

class EntryedInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "quillary-entryed-" + std::to_string(getpid());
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
  std::string tmux(const std::string& args) { return output_of("tmux -L '" + socket_ + "' " + args + " 2>/dev/null"); }
  bool wait_for(const std::string& text) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string screen() { return tmux("capture-pane -t t -p"); }
  void type(const std::string& text) { tmux("send-keys -t t -l '" + text + "'"); }
  void key(const std::string& name) { tmux("send-keys -t t " + name); }

  std::string socket_;
  fs::path dir_;
};

TEST_F(EntryedInTmux, TypesAndStoresAnEntry) {
  const fs::path data = dir_ / "data";
  fs::path script = dir_ / "run.sh";
  std::ofstream(script) << "export TERM=xterm-256color LANG=C.UTF-8\n"
                        << "unset QUILLARY_HEADLESS QUILLARY_DATA_SET\n"
                        << "'" << QUILLARY_BIN_DIR << "/quillary' --data '" << data.string()
                        << "' --data-set LIST\n"
                        << "exec sleep 600\n";
  tmux("new-session -d -s t -x 80 -y 25 \"sh '" + script.string() + "'\"");
  ASSERT_TRUE(wait_for("MAIN-MENU")) << screen();
  type("1");
  key("Enter");
  ASSERT_TRUE(wait_for("Are these Entry-`ADDITIONS' to be printed?")) << screen();
  type("n");
  ASSERT_TRUE(wait_for("Date-Stamp")) << screen();
  type("n");
  ASSERT_TRUE(wait_for("check for DUPLICATE Entries")) << screen();
  type("n");
  ASSERT_TRUE(wait_for("Option-1 (DATA-ENTRY)")) << screen();
  EXPECT_TRUE(wait_for("F10- Accept/ADD Entry")) << screen();
  type("f");
  key("Enter");
  ASSERT_TRUE(wait_for("FULL-NAME(25)")) << screen();
  type("THE ACME COMPANY");
  key("Down");
  type("care of the office");
  key("Down");
  ASSERT_TRUE(wait_for("CARE OF THE OFFICE")) << screen();
  key("F10");
  ASSERT_TRUE(wait_for("Previous Entry ADDED To Master-Data-File.")) << screen();
  key("F1");
  ASSERT_TRUE(wait_for("RETURNING TO MAIN-MENU")) << screen();
  ASSERT_TRUE(wait_for("14.  EXIT the System")) << screen();

  std::ifstream in(data / "LIST.1", std::ios::binary);
  const std::string master((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(master.size(), 255u);
  EXPECT_EQ(master.substr(0, 17), "FTHE ACME COMPANY");
  EXPECT_EQ(master.substr(26, 18), "CARE OF THE OFFICE");
}

}  // namespace
