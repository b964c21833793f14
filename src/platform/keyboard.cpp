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
  console_.present(screen_);
  for (;;) {
    if (auto k = console_.read_key(screen_, true)) return check_trap(*k);
  }
}

std::optional<Key> Keyboard::poll() {
  console_.present(screen_);
  auto k = console_.read_key(screen_, false);
  if (!k) return std::nullopt;
  return check_trap(*k);
}

std::optional<Key> Keyboard::poll_idle() {
  console_.present(screen_);
  auto k = console_.read_key_idle(screen_);
  if (!k) return std::nullopt;
  return check_trap(*k);
}

void Keyboard::flush() { console_.flush_keys(screen_); }

}  // namespace quillary::platform
