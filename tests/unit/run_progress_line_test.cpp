// The progress line: whenever the console is brought up to date, and after the last count
// (reached, or cut short by a failure), the screen is what writing the line at every count
// leaves on it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/session.h"
#include "run/progress_line.h"

namespace quillary::run {
namespace {

namespace fs = std::filesystem;

// Keeps every screen it is asked to show.
class RecordingConsole : public platform::Console {
 public:
  explicit RecordingConsole(std::vector<std::string>& shown) : shown_(shown) {}
  void present(const platform::Screen& screen) override { shown_.push_back(screen.save()); }
  std::optional<platform::Key> read_key(const platform::Screen&, bool) override {
    return std::nullopt;
  }
  void beep() override {}
  void tone(int, int) override {}
  void pause_ms(int) override {}

 private:
  std::vector<std::string>& shown_;
};

// The line as it was written at every count: the screen every moment is compared with.
void write_line(platform::Screen& s, int row, std::uint64_t n, std::uint64_t total) {
  s.locate(row, 1);
  s.print("ENTRIES PROCESSED: ");
  s.print_number(static_cast<double>(n));
  s.print("OF");
  s.print_number(static_cast<double>(total));
}

TEST(ProgressLine, ShowsWhatWritingEveryCountWouldShow) {
  struct Case {
    const char* name;
    std::uint64_t total, step, last;  // counts step, 2 step, ... up to last, then the end
    bool failure;                     // the loop is left by a failure after `last`
  } cases[] = {
      {"counts up to the total", 65535, 20, 65535, false},
      {"a total of none", 0, 20, 0, false},
      {"a failure half way", 3000, 20, 1234, true},
      {"a count beyond the total", 10, 7, 14, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> shown;
    std::string pattern = (fs::temp_directory_path() / "progress-test-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    platform::Config config;
    config.data_dir = dir;
    core::Session session(std::move(config), std::make_unique<RecordingConsole>(shown));
    platform::Screen reference;
    session.screen.color(14, 1);
    reference.color(14, 1);
    std::vector<std::string> expected_shown;
    {
      ProgressLine progress(session, 24, c.total);
      auto show = [&](std::uint64_t n) {
        write_line(reference, 24, n, c.total);
        const std::size_t before = shown.size();
        progress.show(n);
        if (shown.size() > before) expected_shown.push_back(reference.save());
      };
      for (std::uint64_t n = c.step; n <= c.last; n += c.step) {
        // Now and then the work takes long enough for the console to be brought up to date.
        if (n == 1000 || n % 20000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(41));
        show(n);
      }
      if (!c.failure) show(c.last);
    }
    EXPECT_EQ(shown, expected_shown);
    EXPECT_EQ(session.screen.save(), reference.save());
    if (!c.failure) {
      // The last count is always shown at once.
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back(), reference.save());
    }
    if (c.total == 65535) {
      EXPECT_GE(shown.size(), 3u);  // the first count, the pauses, the end
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

}  // namespace
}  // namespace quillary::run
