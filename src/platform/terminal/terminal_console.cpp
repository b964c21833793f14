#include "platform/terminal/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/terminal/curses_include.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_paint.h"
#include "platform/terminal/terminal_restore.h"

namespace quillary::platform {
namespace {

using Clock = std::chrono::steady_clock;
using terminal::KeyDecoder;
using terminal::Painter;

// How long after Esc a digit still makes it a function key. Long enough for a deliberate
// second key press; Alt+digit sends both at once and needs none of it.
constexpr auto kEscDigitWait = std::chrono::milliseconds(500);
// How long curses waits for the rest of an escape sequence after its Esc.
constexpr int kEscSequenceDelayMs = 100;

// The CP437 bytes of the Enter symbol: pointer, two lines, corner.
constexpr Byte kPointer = 0x11, kLine = 0xC4, kCorner = 0xD9;

bool usable(const char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1); }

const char* cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  return usable(s) ? s : nullptr;
}

bool codeset_is_utf8() {
  const char* cs = nl_langinfo(CODESET);
  return cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

bool locale_variable_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Glyphs and typed characters need the character-type locale (only that one: the number
// formats of the programs must not change with the user's locale). The locale says what the
// terminal shows: LANG=C (or any locale that is not UTF-8) is a terminal that does not take
// UTF-8, and gets the glyphs its character set has and ASCII stand-ins for the rest. Only a
// user who set no locale variable at all, who almost always sits at a UTF-8 terminal, gets
// UTF-8 without asking.
void choose_character_locale() {
  const char* name = std::setlocale(LC_CTYPE, "");
  if (codeset_is_utf8()) return;
  if (locale_variable_set("LC_ALL") || locale_variable_set("LC_CTYPE") ||
      locale_variable_set("LANG"))
    return;
  for (const char* utf8 : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, utf8) != nullptr && codeset_is_utf8()) return;
  std::setlocale(LC_CTYPE, name != nullptr ? name : "C");
}

// What the programs' screens cannot do without: a terminal description that cannot put the
// cursor at a row and column (TERM=dumb) shows the title line and takes the keys blind.
// Empty when the terminal can; else what it lacks, for the message.
std::string missing_screen_capabilities() {
  std::string missing;
  if (!usable(tigetstr(const_cast<char*>("cup")))) missing = "cursor addressing (cup)";
  if (!missing.empty() && !usable(tigetstr(const_cast<char*>("clear"))))
    missing += " and clearing the screen (clear)";
  return missing;
}

class TerminalConsole;
TerminalConsole* g_console = nullptr;
void shutdown_at_exit();

class TerminalConsole final : public Console {
 public:
  TerminalConsole() {
    if (g_console != nullptr) throw std::runtime_error("the terminal is already in use");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
      throw std::runtime_error(
          "Quillary needs a terminal: standard input and output must be a terminal "
          "(use --headless with a key script to run without one).");
    choose_character_locale();
    termios modes{};
    const bool have_modes = tcgetattr(STDIN_FILENO, &modes) == 0;
    term_ = newterm(nullptr, stdout, stdin);
    if (term_ == nullptr) {
      const char* t = std::getenv("TERM");
      throw std::runtime_error(std::string("Quillary cannot use the terminal type \"") +
                               (t != nullptr ? t : "") +
                               "\": set TERM to the name of your terminal.");
    }
    set_term(term_);
    if (const std::string missing = missing_screen_capabilities(); !missing.empty()) {
      const char* t = std::getenv("TERM");
      endwin();
      delscreen(term_);
      term_ = nullptr;
      throw std::runtime_error(std::string("Quillary cannot use the terminal type \"") +
                               (t != nullptr ? t : "") + "\": it has no " + missing +
                               ". Set TERM to the name of your terminal (for example "
                               "xterm-256color).");
    }
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscSequenceDelayMs);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    painter_.emplace();
    keys_.emplace();
    shape_set_ = cap("Ss");
    shape_reset_ = cap("Se");
    const char* bell_tones = std::getenv("QUILLARY_TONES");
    tones_ring_bell_ = bell_tones != nullptr && std::strcmp(bell_tones, "bell") == 0;

    std::string restore;
    for (const char* name : {"sgr0", "cnorm", "Se", "rmkx", "rmcup"})
      if (const char* s = cap(name)) restore += s;
    if (!have_modes) tcgetattr(STDIN_FILENO, &modes);
    g_console = this;
    terminal::arm_restore(restore, modes, &shutdown_at_exit);
  }

  ~TerminalConsole() override { shutdown(); }

  void present(const Screen& screen) override {
    if (closed_) return;
    last_screen_ = &screen;
    resume_after_exec();
    if (LINES < Screen::kRows || COLS < Screen::kCols) {
      show_too_small();
      return;
    }
    bool full = full_redraw_;
    if (small_shown_) {
      small_shown_ = false;
      full = true;
    }
    if (full) wclear(stdscr);
    const auto& cells = screen.cells();
    for (int r = 0; r < Screen::kRows; ++r) {
      for (int c = 0; c < Screen::kCols; ++c) {
        const std::size_t i = static_cast<std::size_t>(r * Screen::kCols + c);
        Cell shown = cells[i];
        // In ASCII the Enter symbol "◄──┘" reads "<--'": its corner is no box's corner.
        if (shown.ch == kCorner && !painter_->shows(kCorner) && c >= 3 &&
            cells[i - 1].ch == kLine && cells[i - 2].ch == kLine && cells[i - 3].ch == kPointer)
          shown.ch = '\'';
        if (!full && shown == drawn_[i]) continue;
        const cchar_t cc = painter_->cell(shown);
        mvwadd_wch(stdscr, r, c, &cc);
        drawn_[i] = shown;
      }
    }
    full_redraw_ = false;
    place_cursor(screen);
    wnoutrefresh(stdscr);
    doupdate();
  }

  std::optional<Key> read_key(const Screen& screen, bool wait) override {
    if (closed_) return std::nullopt;
    // A non-waiting read is a poll: the keyboard decides when a poll shows the screen.
    if (wait) present(screen);
    for (;;) {
      if (!pending_.empty()) {
        const Key k = pending_.front();
        pending_.pop_front();
        return k;
      }
      int wait_ms = wait ? -1 : 0;
      if (esc_pending_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(esc_deadline_ - Clock::now());
        if (left.count() <= 0) {
          esc_pending_ = false;
          return keys::kEsc;
        }
        if (wait) wait_ms = static_cast<int>(left.count());
      }
      wtimeout(stdscr, wait_ms);
      wint_t wc = 0;
      const int rc = wget_wch(stdscr, &wc);
      if (rc == ERR) {
        if (esc_pending_ && wait) continue;  // the deadline is checked above
        if (!wait) return std::nullopt;
        check_terminal_still_there();
        continue;
      }
      if (rc == KEY_CODE_YES && wc == KEY_RESIZE) {
        full_redraw_ = true;
        present(screen);
        continue;
      }
      if (rc == OK && wc == 3) raise(SIGINT);  // Ctrl-C: restore the terminal and stop
      if (small_shown_) continue;              // nobody can see what the key would do
      if (esc_pending_) {
        esc_pending_ = false;
        if (rc == OK) {
          if (const auto f = terminal::function_key_after_esc(wc)) return *f;
          if (wc == 27) {  // a second Esc may itself lead a digit
            esc_pending_ = true;
            esc_deadline_ = Clock::now() + kEscDigitWait;
            return keys::kEsc;
          }
        }
        if (terminal::refused_character(rc, wc)) beep();
        if (const auto k = keys_->decode(rc, wc)) pending_.push_back(*k);
        return keys::kEsc;
      }
      if (rc == OK && wc == 27) {
        esc_pending_ = true;
        esc_deadline_ = Clock::now() + kEscDigitWait;
        continue;
      }
      if (terminal::refused_character(rc, wc)) {
        beep();
        continue;
      }
      if (const auto k = keys_->decode(rc, wc)) return *k;
    }
  }

  void flush_keys(const Screen& screen) override {
    if (closed_) return;
    present(screen);
    pending_.clear();
    esc_pending_ = false;
    flushinp();
  }

  void beep() override {
    if (!closed_) ::beep();
  }

  // Tones are silent unless QUILLARY_TONES=bell asks for the bell: the entry screen sounds
  // one whenever a field fills up, which on a bell would ring all day.
  void tone(int, int) override {
    if (!closed_ && tones_ring_bell_) ::beep();
  }

  void pause_ms(int ms) override {
    if (!closed_) {
      if (last_screen_ != nullptr) present(*last_screen_);
      doupdate();
      std::fflush(stdout);
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  // The next program takes the terminal over as it stands: no endwin() (which would switch
  // back to the shell's screen for a moment), only the shell's terminal modes, so that the
  // next program's curses records those as the ones to restore at the very end.
  void prepare_exec() override {
    if (closed_) return;
    if (last_screen_ != nullptr) present(*last_screen_);
    doupdate();
    std::fflush(stdout);
    reset_shell_mode();
    exec_prepared_ = true;
  }

  void shutdown() override {
    if (closed_) return;
    closed_ = true;
    resume_after_exec();
    if (shape_reset_ != nullptr) putp(shape_reset_);
    endwin();
    delscreen(term_);
    term_ = nullptr;
    terminal::disarm_restore();
    g_console = nullptr;
  }

 private:
  // A failed exec leaves the program running: take the terminal modes back.
  void resume_after_exec() {
    if (!exec_prepared_) return;
    exec_prepared_ = false;
    reset_prog_mode();
  }

  void place_cursor(const Screen& screen) {
    int state = 0;  // 0 hidden, 1 underline, 2 block
    if (screen.cursor_visible()) {
      const int lines = screen.cursor_end() - screen.cursor_start() + 1;
      state = (lines >= 4 || lines <= 0) ? 2 : 1;
    }
    if (state != cursor_state_) {
      cursor_state_ = state;
      if (state == 0) {
        curs_set(0);
      } else if (shape_set_ != nullptr) {
        curs_set(1);
        putp(tiparm(shape_set_, state == 2 ? 1 : 3));  // blinking block / underline
      } else {
        curs_set(state == 2 ? 2 : 1);
      }
    }
    const int row = std::clamp(screen.row(), 1, Screen::kRows);
    const int col = std::clamp(screen.col(), 1, Screen::kCols);
    wmove(stdscr, row - 1, col - 1);
  }

  void show_too_small() {
    char size[96];
    std::snprintf(size, sizeof size, "This one has %d columns and %d rows.", COLS, LINES);
    const std::string lines[] = {
        "The window is too small.",
        "Quillary needs a terminal of at least 80 columns and 25 rows.",
        size,
        "Please make the window larger.",
    };
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    const int top = std::max(0, (LINES - 4) / 2);
    for (int i = 0; i < 4 && top + i < LINES; ++i) {
      const int len = static_cast<int>(lines[i].size());
      const int left = std::max(0, (COLS - len) / 2);
      mvwaddnstr(stdscr, top + i, left, lines[i].c_str(), std::max(0, COLS - left));
    }
    curs_set(0);
    cursor_state_ = -1;
    small_shown_ = true;
    full_redraw_ = true;
    wnoutrefresh(stdscr);
    doupdate();
  }

  // A blocking read that fails means the terminal is gone (its window closed without a
  // hang-up signal); end the way a hang-up would.
  void check_terminal_still_there() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) >= 0 && (p.revents & (POLLHUP | POLLNVAL | POLLERR)) != 0) raise(SIGHUP);
    if (!isatty(STDIN_FILENO)) raise(SIGHUP);
  }

  SCREEN* term_ = nullptr;
  std::optional<Painter> painter_;
  std::optional<KeyDecoder> keys_;
  std::array<Cell, Screen::kRows * Screen::kCols> drawn_{};
  bool full_redraw_ = true;
  bool small_shown_ = false;
  int cursor_state_ = -1;
  const char* shape_set_ = nullptr;
  const char* shape_reset_ = nullptr;
  bool tones_ring_bell_ = false;
  std::deque<Key> pending_;
  bool esc_pending_ = false;
  Clock::time_point esc_deadline_{};
  const Screen* last_screen_ = nullptr;
  bool exec_prepared_ = false;
  bool closed_ = false;
};

void shutdown_at_exit() {
  if (g_console != nullptr) g_console->shutdown();
}

}  // namespace

std::unique_ptr<Console> make_terminal_console() { return std::make_unique<TerminalConsole>(); }

}  // namespace quillary::platform
