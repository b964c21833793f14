/*
 * Draws the questions and notices on the way out of the system and returns each answer as a
 * capital letter for the caller to act on. Nothing here writes a file or ends the program. The
 * exit and save questions share one screen: the save question adds its lines from row 16 down
 * without clearing, so it has to follow the exit question. The backup question clears the screen,
 * and the drive question then writes over row 8 below it.
 */
#include <string>

#include "core/screen_conventions.h"
#include "platform/basic_text.h"
#include "programs/exitsave/steps.h"

namespace quillary::exitsave {

namespace {

using core::colours::kBanner;
using core::colours::kBright;
using core::colours::kHeading;
using core::colours::kNormal;
using core::colours::kReverse;
using core::colours::kUrgent;

// Kept apart from return_or_exit because it is drawn twice: with the screen at first, and again
// through before_error when an answer is refused. It sets its own cursor position, so it can be
// called at any time.
void exit_question(core::Session& s) {
  platform::Screen& sc = s.screen;
  sc.locate(10, 1);
  sc.print("      (");
  core::print_in(sc, " `E' ", kReverse);
  sc.print(") to ");
  core::print_in(sc, " EXIT ", kReverse);
  sc.print(" System and ");
  core::print_in(sc, "Optionally", kBright);
  sc.print(", SAVE the ");
  core::print_in(sc, " Run-Parameters-File", kReverse);
  sc.print(" ,");
  core::print_at(sc, 12, 18, "`" + s.state.run_parameters_file + "' .", kBright);
}

}  // namespace

// "SALES01" gives "SALES"; a name shorter than two characters gives an empty stem instead of a
// length that wraps below zero.
std::string data_set_stem(const core::Session& s) {
  const std::string& m = s.state.master_file;
  return m.substr(0, m.size() >= 2 ? m.size() - 2 : 0);
}

void empty_data_set_notice(core::Session& s) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, kNormal);
  sc.cls();
  core::print_at(sc, 11, 19, "Data-Set = `");
  core::print_in(sc, data_set_stem(s), kBright);
  sc.print("' Does NOT Contain Any Data.");
  for (int i = 0; i < 5; ++i) sc.newline();
  sc.tab(28);
  core::key_pause(s, " Press Any Key to Continue. ");
}

char return_or_exit(core::Session& s) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, kNormal);
  sc.cls();
  core::print_at(sc, 1, 1, "End of `Quillary' System.", kHeading);
  core::print_at(sc, 1, 70, "Option-# 14", kBright);
  core::print_at(sc, 2, 1, std::string(25, '-'), kHeading);
  core::print_at(sc, 2, 70, std::string(11, '-'), kHeading);
  sc.locate(5, 1);
  sc.print("Press (");
  core::print_in(sc, " `R' ", kReverse);
  sc.print(") to ");
  core::print_in(sc, " RETURN ", kReverse);
  sc.print(" to the `Quillary' System Main-Menu");
  core::print_at(sc, 7, 1, " OR", kUrgent);
  exit_question(s);
  core::OneKeyQuestion q;
  q.answer_row = 14;
  q.answer_col = 63;
  q.echo_row = 14;
  q.echo_col = 62;
  q.allowed = "RE";
  q.error_text = "ERROR. Answer must be either an `R'(Return) OR an `E'(Exit). Please try again.";
  q.error_row = 16;
  // The callback holds s by reference, which is enough because q is used only inside this call.
  q.before_error = [&s] { exit_question(s); };
  return static_cast<char>(core::ask_one_key(s, q));
}

char save_question(core::Session& s) {
  platform::Screen& sc = s.screen;
  core::print_at(sc, 16, 1, s.state.rule_line + "-", kHeading);
  sc.locate(17, 1);
  sc.print("Do you wish to SAVE ");
  core::print_in(sc, " Current ", kReverse);
  sc.print(" Run-Parameters-and-Values for this Run? (`Y'/`N')");
  core::OneKeyQuestion q;
  q.answer_row = 20;
  q.answer_col = 63;
  q.echo_row = 20;
  q.echo_col = 62;
  q.error_row = 22;
  return static_cast<char>(core::ask_one_key(s, q));
}

char backup_question(core::Session& s, const std::string& pattern, long diskettes) {
  platform::Screen& sc = s.screen;
  // A key other than Y or N starts the loop again, which redraws the whole screen and so wipes the
  // echoed character.
  for (;;) {
    core::set_colour(sc, kNormal);
    sc.cls();
    sc.print("Do you wish to save/BACKUP the Data-SET (");
    core::print_in(sc, pattern, kBright);
    sc.print("),");
    sc.newline();
    sc.newline();
    core::print_in(sc, "ALL-Files", kBright);
    sc.print(", onto a Hard-Disk or Diskettes (`Y'/`N') ? ");
    core::print_at(sc, 5, 11, " (IF DISKETTES, YOU MAY NEED AS MANY AS ", kReverse);
    core::print_in(sc, platform::number_item(static_cast<double>(diskettes)), kBanner);
    core::print_in(sc, " DISKETTES!) ", kReverse);
    sc.newline();
    sc.print(std::string(80, '-'));
    sc.locate(3, 60);
    sc.show_cursor(true);
    const platform::Key k = s.keyboard.wait_key();
    // An extended key counts as a blank, so its code can never be taken for Y or N.
    const char c = k.extended() ? ' ' : static_cast<char>(core::upper_letter(k.code));
    // Control codes are echoed as a blank, since printing them could disturb the screen.
    core::print_at(sc, 3, 60, std::string(1, c >= ' ' ? c : ' '), kBright);
    if (c == 'Y' || c == 'N') return c;
  }
}

char drive_question(core::Session& s) {
  // Blanks row 8 cell by cell before printing the question. Errors use that same row, so this also
  // serves as before_error: the question has to replace whatever stands there.
  const auto ask = [&s] {
    platform::Screen& sc = s.screen;
    for (int col = 1; col <= platform::Screen::kCols; ++col)
      sc.put(8, col, platform::Cell{' ', platform::make_attr(kNormal.fg, kNormal.bg)});
    sc.locate(8, 1);
    sc.print("`BACKUP' onto Drive: (");
    core::print_in(sc, " A, B, C, D, E, F, . . . , Z ", kBright);
    sc.print(") ?");
  };
  ask();
  core::OneKeyQuestion q;
  q.answer_row = 8;
  q.answer_col = 68;
  q.echo_row = 7;
  q.echo_col = 54;
  q.allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  q.error_text.clear();
  q.error_row = 8;
  q.before_error = ask;
  return static_cast<char>(core::ask_one_key(s, q));
}

// The text is cut to 80 characters to stay on one row. The key prompt goes two rows lower, so row
// 22 puts it on row 24; a caller must leave room for that.
void failure_notice(core::Session& s, int row, const std::string& text) {
  core::print_at(s.screen, row, 1, text.substr(0, 80), kBright);
  core::key_pause(s, core::kPressAnyKey, row + 2, 1);
}

}  // namespace quillary::exitsave
