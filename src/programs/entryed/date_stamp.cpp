/*
 * Settles whether new entries carry the system date and in which digit order. The question reads
 * the clock once and loops until it has an answer: N switches stamping off, while Y leads to a
 * format screen whose choice of 1 to 3 fixes the six digits, or whose 0 brings the question back.
 * The result goes both into the run's own values and into the session state, from which a later
 * run restores it. The date arithmetic beneath supplies the weekday and day number shown on the
 * format screen.
 */
#include "programs/entryed/date_stamp.h"

#include <cstdio>

#include "platform/basic_text.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

// Position 0 is a filler, so the table is read with 1 to 7; Saturday comes first because the
// weekday formula yields 0 for it and adds 1.
constexpr const char* kWeekdays[8] = {"",        "SATURDAY",  "SUNDAY",   "MONDAY",
                                      "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"};
constexpr const char* kMonths[13] = {"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Days before each month in a common year, read with 1 to 12: entry 3 is 31 + 28 = 59. The leap
// day is added by day_number.
constexpr int kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

std::string two_digits(int n) {
  char buf[8];
  // The double remainder keeps a negative number within 0 to 99: -1 gives 99, and 2024 gives 24.
  std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
  return buf;
}

std::string four_digits(int n) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%04d", n);
  return buf;
}

// The answer byte of a one-key question: Enter is a blank, codes above 96 lose 32, an
// extended key is no answer.
std::uint8_t answer_of(platform::Key k) {
  // Zero matches none of the accepted answers, so both questions report an error and wait again.
  if (k.extended()) return 0;
  if (k.code == 13) return ' ';
  return core::upper_above_96(k.code);
}

// Writes three reverse cells with the answer in the middle, so col must be one less than the
// column where the cursor waits.
void echo_key(Session& s, int row, int col, std::uint8_t answer) {
  std::string text = " ";
  text += static_cast<char>(answer == 0 ? ' ' : answer);
  text += ' ';
  core::print_at(s.screen, row, col, text, core::colours::kReverse);
}

// The format screen; returns the chosen format 1..3, or 0 to ask the first question again.
int format_screen(Run& r, const platform::DateTime& dt) {
  platform::Screen& sc = r.s.screen;
  using core::colours::kBright;
  using core::colours::kReverse;
  const std::string mm = two_digits(dt.month), dd = two_digits(dt.day), yy = two_digits(dt.year);
  const std::string year = four_digits(dt.year);
  const std::string mon = month_name(dt.month);
  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  sc.print("Enter the desired-FORMAT of the System-Date? (");
  core::print_in(sc, "0,1,2,3", kBright);
  sc.print(")");
  sc.newline();
  // The box: 49 columns of single-line box characters.
  const std::string bar(47, '\xC4');
  // Content is printed first and then padded up to column 49, where the right border goes. The row
  // test ends the padding if the content has run on to another line. The 47-character bar plus two
  // corners gives the same 49 columns.
  auto box_row = [&](int row, const std::function<void()>& content) {
    sc.locate(row, 1);
    sc.print("\xB3");
    content();
    while (sc.col() < 49 && sc.row() == row) sc.print(" ");
    sc.locate(row, 49);
    sc.print("\xB3");
  };
  sc.locate(2, 1);
  sc.print("\xDA" + bar + "\xBF");
  box_row(3, [&] {
    core::print_in(sc, " System-Date: ", kReverse);
    core::print_in(sc,
                   std::string("  ") + weekday_name(weekday_index(dt.year, dt.month, dt.day)) +
                       ", " + mon + ". " + dd + ", " + year,
                   kBright);
  });
  box_row(4, [] {});
  box_row(5, [&] {
    sc.print(" Day-number of this year =");
    core::print_in(sc, platform::number_item(day_number(dt.year, dt.month, dt.day)), kBright);
    sc.print("= (Julian-Date)");
  });
  sc.locate(6, 1);
  sc.print("\xC0" + bar + "\xD9");
  sc.locate(7, 7);
  sc.print("0)  ");
  core::print_in(sc, "RETURN", kBright);
  sc.print(" to Initial `Date-Stamp' question.");
  sc.newline();
  sc.newline();
  sc.newline();
  sc.print("      1)  ");
  core::print_in(sc, "YMD", kBright);
  sc.print("-format (" + year + " " + mon + " " + dd + "  =  " + yy + "/" + mm + "/" + dd + ")");
  sc.newline();
  sc.newline();
  sc.tab(11);
  core::print_in(sc, " THIS IS THE FORMAT TO BE USED FOR ALL DATE-COMPARISONS. ", kReverse);
  sc.newline();
  sc.newline();
  sc.newline();
  sc.print("      2)  ");
  core::print_in(sc, "MDY", kBright);
  sc.print("-format (" + mon + ". " + dd + ", " + year + "  =  " + mm + "/" + dd + "/" + yy + ")");
  sc.newline();
  sc.newline();
  sc.newline();
  sc.print("      3)  ");
  core::print_in(sc, "DMY", kBright);
  sc.print("-format (" + dd + " " + mon + " " + year + "  =  " + dd + "/" + mm + "/" + yy + ")");
  for (;;) {
    sc.locate(1, 66);
    sc.show_cursor(true);
    const std::uint8_t a = answer_of(r.s.keyboard.wait_key());
    echo_key(r.s, 1, 65, a);
    if (a >= '0' && a <= '3') return a - '0';
    // Column 54 lies to the right of the 49-column box, so the message leaves the box intact; it
    // stays up while the loop waits for another key.
    core::print_at(sc, 3, 54, "ANSWER NOT A `0,1,2 nor 3'.", core::colours::kUrgent);
  }
}

}  // namespace

const char* weekday_name(int index) { return (index >= 1 && index <= 7) ? kWeekdays[index] : ""; }

// Zeller's congruence, with 5 * j in place of -2 * j so that the sum stays positive for ordinary
// dates. For 15 March 2024, k is 24 and j is 20: 15 + 10 + 24 + 6 + 5 + 100 = 160, remainder 6,
// index 7, FRIDAY. For 1 January 2000 the month becomes 13 of 1999 and the remainder is 0, index
// 1, SATURDAY.
int weekday_index(int year, int month, int day) {
  // January and February count as months 13 and 14 of the year before.
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  const int k = year % 100, j = year / 100;
  const int h = (day + (13 * (month + 1)) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
  return h + 1;
}

const char* month_name(int month) { return (month >= 1 && month <= 12) ? kMonths[month] : "???"; }

int day_number(int year, int month, int day) {
  // Keeps the table index in range; an impossible month yields the bare day.
  if (month < 1 || month > 12) return day;
  // 1 March is 1 + 59 = 60 in 2023 and 61 in 2024.
  return day + kDaysBefore[month] + ((month > 2 && year % 4 == 0) ? 1 : 0);
}

void date_stamp_question(Run& r) {
  platform::Screen& sc = r.s.screen;
  // Read once, before the loop, so the date shown and the date stored agree even if midnight
  // passes or the user returns from the format screen.
  const platform::DateTime dt = r.s.clock.now();
  for (;;) {
    core::set_colour(sc, core::colours::kNormal);
    sc.cls();
    sc.locate(13, 1);
    sc.print("Do you wish to AUTOMATICALLY `Date-Stamp' each Entry with the System-Date?");
    sc.locate(15, 55);
    sc.print("`Y'(YES) or `N'(NO):");
    std::uint8_t a = 0;
    for (;;) {
      sc.locate(15, 78);
      sc.show_cursor(true);
      a = answer_of(r.s.keyboard.wait_key());
      echo_key(r.s, 15, 77, a);
      // A small y or n has already been raised to a capital; Enter arrives as a blank and is asked
      // again.
      if (a == 'Y' || a == 'N') break;
      core::print_at(sc, 16, 1, core::kEntryedYesNoError, core::colours::kBright);
    }
    if (a == 'N') {
      r.s.state.date_stamp.assign(1, 'N');
      r.date_on = false;
      // The old digits are cleared along with the flag, so no earlier stamp lingers in the run.
      r.date_value.clear();
      return;
    }
    const int format = format_screen(r, dt);
    // Going round again clears the screen and repeats the first question; nothing has been stored
    // yet.
    if (format == 0) continue;
    r.date_value = core::date_value(format, dt.year, dt.month, dt.day);
    r.date_on = true;
    // Y plus six digits makes seven characters, the form that run() in entryed.cpp tests for
    // before it cuts off the Y to recover the date.
    r.s.state.date_stamp = "Y" + r.date_value;
    return;
  }
}

}  // namespace quillary::entryed
