// A console back end shows the screen model and delivers keys, beeps and tones. Two exist:
// the terminal (ncursesw) for people and the headless one (key script in, screen text out).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/screen.h"

namespace quillary::platform {

// Thrown by the headless back end when a program waits for a key and the key script is used
// up; the current screen has already been dumped. The program's main turns it into exit 3.
struct ScriptExhausted {};

class Console {
 public:
  virtual ~Console() = default;
  // Brings what is shown up to date with the screen model (only what changed).
  virtual void present(const Screen& screen) = 0;
  // The next key. wait=false returns nothing when no key is waiting (a type-ahead poll).
  virtual std::optional<Key> read_key(const Screen& screen, bool wait) = 0;
  // A non-waiting look at the keyboard made while the program waits for the user (a key
  // loop that polls, then waits). On a terminal the same as read_key(screen, false).
  virtual std::optional<Key> read_key_idle(const Screen& screen) { return read_key(screen, false); }
  // Discards the keys typed ahead. A key script has no type-ahead of its own (its keys are
  // typed one at a time as they are asked for), so the headless back end keeps them.
  virtual void flush_keys(const Screen& screen) {
    while (read_key(screen, false)) {
    }
  }
  virtual void beep() = 0;
  // A tone of `hz` for `ticks` clock ticks (18.2 ticks a second).
  virtual void tone(int hz, int ticks) = 0;
  // A counted pause: sleeps on the terminal, returns at once headless.
  virtual void pause_ms(int ms) = 0;
  // Called right before the process is replaced by the next program: leave the terminal so
  // that the next program can take it over without a flash; headless: nothing.
  virtual void prepare_exec() {}
  // Called when the system ends or the process exits: restore the terminal.
  virtual void shutdown() {}
  // Back-end state that must travel with a transfer (the key-script position, dump count),
  // as opaque bytes, and its restore in the next program.
  virtual std::string handover_state() const { return {}; }
  virtual void restore_handover_state(const std::string&) {}
  // The name of the running program, used in screen dumps.
  virtual void set_program_name(const std::string&) {}
};

// The console for people. An executable that has one registers its maker at start (the
// program executables carry platform/terminal/register_terminal.cpp), so that core and the
// tests never link a terminal library: nullptr when none is registered.
using ConsoleFactory = std::unique_ptr<Console> (*)();
void set_terminal_factory(ConsoleFactory make);
ConsoleFactory terminal_factory();

}  // namespace quillary::platform
