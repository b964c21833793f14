// Keys as the programs see them: one byte, or byte 0 and a scan code for extended keys.
#pragma once

#include <cstdint>

namespace quillary::platform {

struct Key {
  std::uint8_t code = 0;  // the byte; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key
  constexpr bool extended() const { return code == 0; }
  constexpr bool operator==(const Key&) const = default;
  static constexpr Key byte(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key ext(std::uint8_t s) { return Key{0, s}; }
};

namespace scan {
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                       kF8 = 66, kF9 = 67, kF10 = 68;
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kShiftTab = 15,
                       kCtrlLeft = 115, kCtrlEnd = 117;
}  // namespace scan

namespace keys {
constexpr Key kEnter = Key::byte(13), kBackspace = Key::byte(8), kTab = Key::byte(9),
              kEsc = Key::byte(27);
constexpr Key kF1 = Key::ext(scan::kF1), kF2 = Key::ext(scan::kF2), kF3 = Key::ext(scan::kF3),
              kF4 = Key::ext(scan::kF4), kF5 = Key::ext(scan::kF5), kF6 = Key::ext(scan::kF6),
              kF7 = Key::ext(scan::kF7), kF8 = Key::ext(scan::kF8), kF9 = Key::ext(scan::kF9),
              kF10 = Key::ext(scan::kF10);
constexpr Key kHome = Key::ext(scan::kHome), kUp = Key::ext(scan::kUp),
              kPgUp = Key::ext(scan::kPgUp), kLeft = Key::ext(scan::kLeft),
              kRight = Key::ext(scan::kRight), kEnd = Key::ext(scan::kEnd),
              kDown = Key::ext(scan::kDown), kPgDn = Key::ext(scan::kPgDn),
              kIns = Key::ext(scan::kIns), kDel = Key::ext(scan::kDel),
              kShiftTab = Key::ext(scan::kShiftTab), kCtrlLeft = Key::ext(scan::kCtrlLeft),
              kCtrlEnd = Key::ext(scan::kCtrlEnd);
}  // namespace keys

}  // namespace quillary::platform
