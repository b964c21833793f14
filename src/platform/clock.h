// Date and time from one place; QUILLARY_TODAY ("YYYY-MM-DD HH:MM:SS") fixes it.
#pragma once

#include <optional>
#include <string>

namespace quillary::platform {

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  Clock() = default;
  explicit Clock(std::optional<DateTime> fixed) : fixed_(fixed) {}
  DateTime now() const;
  // "MM-DD-YYYY" and "HH:MM:SS" as the PC's DATE$ and TIME$ gave them.
  std::string date_text() const;
  std::string time_text() const;
  static std::optional<DateTime> parse(const std::string& text);

 private:
  std::optional<DateTime> fixed_;
};

}  // namespace quillary::platform
