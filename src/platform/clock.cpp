/*
 * Supplies the date and time, either from a fixed moment or from the system's local time. The two
 * text functions both go through now(), so a fixed moment governs them too. parse() checks a text
 * and yields a moment that can be given to the constructor.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace quillary::platform {

namespace {
// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int days_in(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}
}  // namespace

DateTime Clock::now() const {
  if (fixed_) return *fixed_;
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string Clock::date_text() const {
  const DateTime d = now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
  return buf;
}

std::string Clock::time_text() const {
  const DateTime d = now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  return buf;
}

std::optional<DateTime> Clock::parse(const std::string& text) {
  // Exactly "YYYY-MM-DD HH:MM:SS".
  if (text.size() != 19) return std::nullopt;
  // In the shape, d stands for a digit and anything else for itself.
  static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char want = kShape[i];
    const char c = text[i];
    if (want == 'd' ? (c < '0' || c > '9') : c != want) return std::nullopt;
  }
  auto num = [&](std::size_t pos, std::size_t len) {
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  DateTime d{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
  // The month is checked before days_in uses it as an index; the order of these tests matters.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in(d.year, d.month) ||
      d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

}  // namespace quillary::platform
