#include "platform/keyboard.h"

namespace quillary::platform {

Key Keyboard::check_trap(Key k) {
  if (f1_armed_ && k == keys::kF1) {
    // The handler disarms the trap before anything else.
    f1_armed_ = false;
    throw ReturnToMenu{};
  }
  return k;
}

Key Keyboard::wait_key() {
  shown_by_poll_ = false;
  console_.present(screen_);
  for (;;) {
    if (auto k = console_.read_key(screen_, true)) return check_trap(*k);
  }
}

std::optional<Key> Keyboard::poll() {
  const auto now = std::chrono::steady_clock::now();
  if (!shown_by_poll_ || now - poll_shown_at_ >= kPollShowInterval) {
    console_.present(screen_);
    shown_by_poll_ = true;
    poll_shown_at_ = now;
  }
  auto k = console_.read_key(screen_, false);
  if (!k) return std::nullopt;
  return check_trap(*k);
}

std::optional<Key> Keyboard::poll_idle() {
  shown_by_poll_ = false;
  console_.present(screen_);
  auto k = console_.read_key_idle(screen_);
  if (!k) return std::nullopt;
  return check_trap(*k);
}

void Keyboard::flush() {
  shown_by_poll_ = false;
  console_.flush_keys(screen_);
}

}  // namespace quillary::platform
