/*
 * Drives a private tmux server through shell commands, each aimed at the socket named after the
 * object. start writes the script into the folder and opens session t, which sending, resizing and
 * capturing address by that name, so it has to come first. The program runs on its own meanwhile,
 * so wait_for polls the screen until the text appears.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace quillary::tests {

std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

bool TmuxSession::available() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

TmuxSession::TmuxSession() {
  static int serial = 0;
  // The pid separates test processes and the serial separates sessions within one: the first in
  // process 4321 is quillary-tmux-4321-1.
  name_ = "quillary-tmux-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  dir_ = fs::temp_directory_path() / name_;
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

TmuxSession::~TmuxSession() {
  tmux("kill-server");
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TmuxSession::start(const std::string& script, int cols, int rows) {
  const fs::path file = dir_ / "run.sh";
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the shell reads it.
  std::ofstream(file) << script;
  tmux("new-session -d -s t -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
       " \"sh '" + file.string() + "'\"");
}

void TmuxSession::start_launcher(const fs::path& data, const std::string& data_set,
                                 const std::string& env) {
  // LC_ALL and LC_CTYPE would override the LANG given in env, so they go first. The final sleep
  // keeps the pane open after the program ends, so the rc line can still be captured.
  start("unset LC_ALL LC_CTYPE\nexport " + env + "\n" +
        "unset QUILLARY_HEADLESS QUILLARY_DATA_SET\n" + "'" + QUILLARY_BIN_DIR +
        "/quillary' --data '" + data.string() + "' --data-set " + data_set + "\n" + "echo rc=$?\n" +
        "exec sleep 600\n");
}

// The server ignores any configuration of the user and any tmux the tests run inside.
std::string TmuxSession::tmux(const std::string& args) const {
  return output_of("env -u TMUX LANG=C.UTF-8 tmux -u -f /dev/null -L '" + name_ + "' " + args +
                   " 2>/dev/null");
}

void TmuxSession::send(const std::string& keys) const { tmux("send-keys -t t " + keys); }
void TmuxSession::type(const std::string& text) const { tmux("send-keys -t t -l '" + text + "'"); }

void TmuxSession::resize(int cols, int rows) const {
  tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

fs::path TmuxSession::pipe_output() const {
  const fs::path out = dir_ / "output.bin";
  // Creates the file empty, so a reader finds it even before any output arrives.
  std::ofstream(out).close();
  tmux("pipe-pane -t t -o \"cat >> '" + out.string() + "'\"");
  return out;
}

std::string TmuxSession::capture(bool escapes) const {
  return tmux(std::string("capture-pane -t t -p") + (escapes ? " -e" : ""));
}

// Looks about every 30 ms for up to 20 s. Captured rows are separated by newlines, so text running
// across two rows does not match.
bool TmuxSession::wait_for(const std::string& text) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}

}  // namespace quillary::tests
