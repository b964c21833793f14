#include "platform/terminal/terminal_restore.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace quillary::platform::terminal {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
                            SIGINT,  SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything a signal handler touches is fixed storage, filled in before it is armed.
char g_restore[512];
std::size_t g_restore_len = 0;
termios g_modes{};
volatile std::sig_atomic_t g_armed = 0;
void (*g_on_exit)() = nullptr;
struct sigaction g_previous[kSignalCount];
bool g_atexit_registered = false;
bool g_installed = false;

void handler(int sig) {
  restore_now();
  // SA_RESETHAND has put the default action back: the process ends as the signal says,
  // with the usual status and core dump.
  std::signal(sig, SIG_DFL);
  raise(sig);
}

void at_exit() {
  // The orderly shutdown disarms; the raw restore is for when it could not run.
  if (g_armed && g_on_exit != nullptr) g_on_exit();
  restore_now();
}

}  // namespace

void restore_now() {
  if (!g_armed) return;
  g_armed = 0;
  std::size_t off = 0;
  while (off < g_restore_len) {
    const ssize_t n = write(STDOUT_FILENO, g_restore + off, g_restore_len - off);
    if (n <= 0) break;
    off += static_cast<std::size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &g_modes);
}

void arm_restore(const std::string& restore, const termios& modes, void (*on_exit)()) {
  g_restore_len = restore.size() < sizeof(g_restore) ? restore.size() : sizeof(g_restore);
  std::memcpy(g_restore, restore.data(), g_restore_len);
  g_modes = modes;
  g_on_exit = on_exit;
  g_armed = 1;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  if (!g_installed)
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &g_previous[i]);
  g_installed = true;
  if (!g_atexit_registered) {
    g_atexit_registered = true;
    std::atexit(at_exit);
  }
}

void disarm_restore() {
  g_armed = 0;
  if (!g_installed) return;
  g_installed = false;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

}  // namespace quillary::platform::terminal
