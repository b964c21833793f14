// The keyboard as the programs read it: waiting read, non-waiting poll, flush of the
// type-ahead, and the F1 trap.
#pragma once

#include <chrono>
#include <optional>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace quillary::platform {

// Thrown from the key layer when F1 is pressed while the F1 trap is armed; the program's
// top level catches it and runs its return-to-menu routine. Not used for anything else.
struct ReturnToMenu {};

class Keyboard {
 public:
  Keyboard(Console& console, Screen& screen) : console_(console), screen_(screen) {}
  // Shows the screen, then waits for one key.
  Key wait_key();
  // A key when one is waiting, else nothing (never waits). A run that polls between every
  // row or line of its work shows the screen at the first poll after anything else showed
  // it, and then at most every kPollShowInterval: drawing and sending the screen at every
  // poll would cost a terminal run many times its own work, and no eye sees the frames.
  std::optional<Key> poll();
  static constexpr std::chrono::milliseconds kPollShowInterval{40};
  // The poll of a key loop that waits for the user: whether keys were typed ahead while the
  // program worked (a headless script types each key after the program took the last one).
  std::optional<Key> poll_idle();
  // Discards every key typed ahead.
  void flush();
  // Arms or disarms the F1 trap.
  void arm_f1(bool armed) { f1_armed_ = armed; }
  bool f1_armed() const { return f1_armed_; }

 private:
  Key check_trap(Key k);
  Console& console_;
  Screen& screen_;
  bool f1_armed_ = false;
  // Whether the screen was last shown by poll(), and when.
  bool shown_by_poll_ = false;
  std::chrono::steady_clock::time_point poll_shown_at_{};
};

class Speaker {
 public:
  explicit Speaker(Console& console) : console_(console) {}
  void beep() { console_.beep(); }
  void tone(int hz, int ticks) { console_.tone(hz, ticks); }

 private:
  Console& console_;
};

}  // namespace quillary::platform
