#include "run/run_screens.h"

#include <algorithm>
#include <cstring>

#include "core/screen_conventions.h"
#include "run/print_buffer.h"

namespace quillary::run {

namespace {

namespace colours = core::colours;

constexpr core::Colour kRed{4, 0};

void line(platform::Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  core::print_in(sc, text, c);
  sc.newline();
}

}  // namespace

void show_start_banner(platform::Screen& sc, const RunHelp& help) {
  line(sc, " STARTING THE `PRINT'-OPERATION ", colours::kReverse);
  line(sc, std::string(32, '-'), colours::kHeading);
  line(sc, "PRESS `S' TO STOP PRINTING.");
  sc.newline();
  line(sc, help.line1);
  line(sc, help.line2);
  sc.newline();
}

namespace {

// The stop screen and its wait: true when printing is to go on, false to cancel.
bool stopped(core::Session& s, const StopScreen& stop) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  line(sc, " PRINTING STOPPED. ", colours::kReverse);
  line(sc, std::string(19, '-'), colours::kHeading);
  line(sc, "PRESS `P' TO RESUME PRINTING.");
  for (int i = 0; i < stop.blank_lines; ++i) sc.newline();
  line(sc, stop.help.line1);
  line(sc, stop.help.line2);
  for (;;) {
    const std::uint8_t k = core::upper_letter(s.keyboard.wait_key().code);
    if (k == 'P') {
      sc.cls();
      return true;
    }
    if (k == 'R') return false;
  }
}

}  // namespace

PollResult poll_stop_keys(core::Session& s, const StopScreen& stop) {
  const auto key = s.keyboard.poll();
  if (!key) return PollResult::kGoOn;
  const std::uint8_t k = key->code;
  if (k == 'R' || k == 'r') return PollResult::kCancel;
  if (k == 'S' || k == 's') return stopped(s, stop) ? PollResult::kResumed : PollResult::kCancel;
  return PollResult::kGoOn;
}

namespace {

// Prints one item of one colour at the cursor, as core::print_in does. A run draws its
// progress line after every row, and nearly all of it stands there already: where the print
// can neither move to the next row nor wrap (rows 1 to 24, the item ending before column
// 80), only the cells that differ are written; the cursor and the colour end as the print
// leaves them.
void print_item(platform::Screen& sc, std::string_view item, core::Colour c) {
  const int row = sc.row(), col = sc.col();
  const int end = col + static_cast<int>(item.size());
  if (row < platform::Screen::kRows && end <= platform::Screen::kCols) {
    const platform::Attr attr =
        platform::make_attr(std::clamp(c.fg, 0, 31), std::clamp(c.bg, 0, 7));
    const platform::Cell* cells =
        sc.cells().data() + (row - 1) * platform::Screen::kCols + (col - 1);
    for (std::size_t i = 0; i < item.size(); ++i) {
      const platform::Cell cell{static_cast<platform::Byte>(item[i]), attr};
      if (!(cells[i] == cell)) sc.put(row, col + static_cast<int>(i), cell);
    }
    sc.locate(row, end);
    core::set_colour(sc, colours::kNormal);
    return;
  }
  core::print_in(sc, item, c);
}

}  // namespace

void show_set_progress(platform::Screen& sc, int row, long n, long total, long set) {
  sc.locate(row, 1);
  print_item(sc, "ENTRIES PROCESSED: ", colours::kGreen);
  // Drawn after every row of a run: the items are put together without allocation.
  char item[64];
  auto put = [&](std::size_t at, std::string_view part) {
    std::memcpy(item + at, part.data(), part.size());
    return at + part.size();
  };
  // The values in (bright) white, as every white highlight of a run.
  std::size_t size = put(put(put(0, NumberText(n).view()), "OF"), NumberText(total).view());
  print_item(sc, std::string_view(item, size), colours::kBright);
  size = put(put(0, "  /  Set-#-"), NumberText(set).view());
  print_item(sc, std::string_view(item, size), kRed);
}

void show_end_of_file(core::Session& s, long skipped_records) {
  platform::Screen& sc = s.screen;
  if (skipped_records > 0) {
    core::print_at(sc, 20, 1,
                   "NOTE:" + number_text(skipped_records) +
                       "ENTRIES OF THE INDEX-FILE NAMED NO ENTRY OF THE MASTER-FILE.",
                   colours::kBright);
  }
  sc.locate(24, 15);
  core::print_in(sc, "END OF MASTER DATA-FILE. RETURNING TO THE MAIN-MENU.", kRed);
  sc.newline();
  sc.newline();
  sc.tab(27);
  core::print_in(sc, " PRESS ANY KEY WHEN READY. ", colours::kReverse);
  s.keyboard.wait_key();
}

std::vector<std::string> cancel_notice_lines(long option, long last, bool master_order) {
  std::vector<std::string> out{std::string(31, '*'),
                               "THIS PRINT-OPTION, #-" + number_text(option) + ",",
                               "BEING CANCELLED.  FOR RE-START", "PURPOSES, THE `LAST-ENTRY'-"};
  if (master_order) {
    out.push_back("PRINTED WAS #" + number_text(last) + "FROM THE `As-");
    out.push_back("Is', UNCONDENSED MASTER-FILE.");
  } else {
    out.push_back("PRINTED WAS #" + number_text(last) + ".");
  }
  return out;
}

}  // namespace quillary::run
