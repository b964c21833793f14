#include "platform/keyboard.h"

#include <time.h>

namespace quillary::platform {

namespace {

// The monotonic clock at its last tick: cheaper to read than the clock itself, never ahead
// of it, and behind it by less than its resolution. steady_clock reads the same monotonic
// clock, so the two compare.
#ifdef CLOCK_MONOTONIC_COARSE
std::chrono::steady_clock::duration coarse_resolution() {
  timespec res{};
  if (clock_getres(CLOCK_MONOTONIC_COARSE, &res) != 0) return std::chrono::hours(1);
  return std::chrono::seconds(res.tv_sec) + std::chrono::nanoseconds(res.tv_nsec);
}

std::chrono::steady_clock::time_point coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}
#endif

// Whether `interval` has passed since `shown_at`. The exact clock is read only when the
// coarse one says the interval may have passed (in its last tick), so a run polling between
// every row reads the cheap clock nearly always. Without the coarse clock, or with one too
// coarse for the interval, the exact clock decides alone.
bool interval_passed(std::chrono::steady_clock::time_point shown_at,
                     std::chrono::steady_clock::duration interval) {
#ifdef CLOCK_MONOTONIC_COARSE
  static const std::chrono::steady_clock::duration resolution = coarse_resolution();
  if (resolution < interval && coarse_now() - shown_at < interval - resolution) return false;
#endif
  return std::chrono::steady_clock::now() - shown_at >= interval;
}

}  // namespace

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
  if (!shown_by_poll_ || interval_passed(poll_shown_at_, kPollShowInterval)) {
    console_.present(screen_);
    shown_by_poll_ = true;
    poll_shown_at_ = std::chrono::steady_clock::now();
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
