/*
 * Draws the prompts and notices of a sub-file copy and turns keys into answers: a type number, a
 * file name, or a bool for going on or stopping. Everything goes through the Session's screen,
 * keyboard and speaker; the only state kept between calls is the total and the time of the last
 * display in CopyProgress. The full screens begin by clearing, whereas CopyProgress::show and
 * ask_retry_write write only to rows 21, 23 and 24 and so can share a screen. No file is touched
 * here: a Destination arrives already tested.
 */
#include "programs/subsave/screens.h"

#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"

namespace quillary::subsave {

namespace {

using core::Session;
namespace colours = core::colours;

constexpr core::Colour kBlinkYellow{30, 0};
constexpr core::Colour kBlinkBright{31, 0};
const std::string kAnyKey = " Press ANY key when ready to continue.";

void clear(Session& s) {
  core::set_colour(s.screen, colours::kNormal);
  s.screen.cls();
}

// Overwrites every column of one row with default cells, so that an old message or answer goes
// while the rest of the screen stays.
void blank_row(platform::Screen& screen, int row) {
  for (int c = 1; c <= platform::Screen::kCols; ++c) screen.put(row, c, platform::Cell{});
}

// The key wait: four empty lines after `row`, the caption at column 22, any key.
platform::Key key_wait(Session& s, int row) {
  // The caption's place follows from the last text row: with row 9 it stands at row 14.
  core::print_at(s.screen, row + 5, 22, kAnyKey, colours::kReverse);
  return s.keyboard.wait_key();
}

// The same where the user may stop the copy instead.
bool stoppable_key_wait(Session& s, int row) {
  // Two rows below the caption of key_wait: with row 9 the caption is at 14 and this hint at 16.
  core::print_at(s.screen, row + 7, 22, "(Press `R' or Esc to STOP copying here.)");
  for (;;) {
    const platform::Key k = key_wait(s, row);
    // Extended keys neither stop nor continue; the wait starts again. Any ordinary key other than
    // R, r or Esc goes on with the copy.
    if (k.extended()) continue;
    return !(k.code == 'R' || k.code == 'r' || k.code == 27);
  }
}

std::string drive_text(char drive) { return std::string("DRIVE:-`") + drive + "'"; }

// Builds one horizontal rule of the table: the left corner, then five filled stretches with a
// joint between them and the right corner after the last. It must get the same widths as cell_row,
// or the joints miss the bars.
void box_row(platform::Screen& screen, int row, int col, const int (&widths)[5], char left,
             char mid, char right, char fill) {
  std::string line(1, left);
  for (int i = 0; i < 5; ++i) {
    line += std::string(static_cast<std::size_t>(widths[i]), fill);
    line += i < 4 ? mid : right;
  }
  core::print_at(screen, row, col, line);
}

void cell_row(platform::Screen& screen, int row, int col, const int (&widths)[5],
              const std::string (&cells)[5], core::Colour c) {
  const char bar = '\xB3';
  screen.locate(row, col);
  std::string line(1, bar);
  for (int i = 0; i < 5; ++i) {
    const std::string text = cells[i];
    const std::size_t w = static_cast<std::size_t>(widths[i]);
    // Centres the text, with an odd blank going to the right: "Type" in 6 columns gets 1 blank
    // before it, and "1" gets 2. Text as wide as the column or wider gets none, which also keeps
    // the unsigned subtraction from wrapping.
    const std::size_t pad = text.size() < w ? (w - text.size()) / 2 : 0;
    line += core::fit(std::string(pad, ' ') + text, w);
    line += bar;
  }
  core::print_at(screen, row, col, line, c);
}

}  // namespace

// Rows 6 to 9 hold types 1 to 4, between the rule at row 5 and the bottom border at row 10. The
// capacity and entry count come from core::diskette_capacity, the source diskette_entries also
// uses, so the table agrees with that function's figures.
int ask_diskette_type(Session& s) {
  platform::Screen& screen = s.screen;
  clear(s);
  screen.locate(1, 21);
  screen.print("Selecting your ");
  core::print_in(screen, "TYPE", colours::kBright);
  screen.print(" of Output-Diskette");
  const int widths[5] = {6, 14, 18, 14, 22};
  const int col = 2;
  box_row(screen, 3, col, widths, '\xDA', '\xC2', '\xBF', '\xC4');
  const std::string head[5] = {"Type", "Size", "Capacity", "Density", " Entries-per-Diskette "};
  cell_row(screen, 4, col, widths, head, colours::kHeading);
  box_row(screen, 5, col, widths, '\xC3', '\xC5', '\xB4', '\xC4');
  // Slot 0 is left empty so that the diskette type itself is the index.
  const char* sizes[5] = {"", "5-1/4 inch", "5-1/4 inch", "3-1/2 inch", "3-1/2 inch"};
  const char* densities[5] = {"", "Low-Density", "High-Density", "Low-Density", "High-Density"};
  for (int t = 1; t <= 4; ++t) {
    const core::DisketteCapacity cap =
        core::diskette_capacity(std::string(1, static_cast<char>('0' + t)));
    const std::string cells[5] = {std::to_string(t), sizes[t], cap.label, densities[t],
                                  std::to_string(cap.entries)};
    cell_row(screen, 5 + t, col, widths, cells, colours::kNormal);
  }
  box_row(screen, 10, col, widths, '\xC0', '\xC1', '\xD9', '\xC4');
  screen.locate(17, 1);
  screen.print("Enter ");
  core::print_in(screen, "Type", colours::kBright);
  screen.print(" of Diskette (`1 - 4') onto which you will be writing the entries.");
  core::OneKeyQuestion q;
  q.answer_row = 19;
  q.answer_col = 60;
  q.echo_col = 59;
  q.allowed = "1234";
  q.error_row = 21;
  q.error_col = 21;
  q.error_text = "Diskette-Type NOT a `1, 2, 3 nor 4'. Re-enter.";
  // Only the digits in q.allowed are offered as answers, so the subtraction gives 1 to 4: '3'
  // becomes 3.
  return core::ask_one_key(s, q) - '0';
}

// Loops until a name is confirmed with Y; there is no way out without one. The name returned is
// the one shown for confirmation, with its ending already settled by sub_file_name. Whether it can
// be written is not tested here; a refusal comes back through `error` on the next call.
std::string ask_name(Session& s, bool diskette, const std::string& error) {
  platform::Screen& screen = s.screen;
  clear(s);
  core::print_at(screen, 1, 1,
                 "ENTER the NAME you wish for the NEW or EXISTING, selected sublist/subfile now");
  screen.locate(3, 1);
  screen.print("being created. ");
  core::print_in(screen, "(If it EXISTS, newly selected entries will be APPENDED to it.)",
                 colours::kGreen);
  screen.locate(6, 1);
  core::print_in(screen, "It MAY include the ", colours::kBright);
  if (diskette) {
    core::print_in(screen, "Diskette-Drive-LETTER ", kBlinkBright);
  } else {
    core::print_in(screen, "HARD-Disk-Drive LETTER", kBlinkBright);
    core::print_in(screen, ", Subdirectory(ies) ", colours::kBright);
  }
  core::print_in(screen, "and Data-Set Name;", colours::kBright);
  core::print_at(screen, 8, 1, "i.e.,");
  core::print_at(screen, 9, 23, diskette ? " A:ALFALIST " : " C:\\Subdir\\SubSubdir\\ALFALIST ",
                 colours::kReverse);
  screen.locate(9, 57);
  core::print_in(screen, core::enter_symbol(), colours::kBright);
  screen.locate(12, 1);
  core::print_in(screen, "DO NOT ADD THE `.5' to the end of the specification.", colours::kHeading);
  core::print_in(screen, " Quillary will add it when", colours::kHeading);
  core::print_at(screen, 14, 1, "it creates or uses the file in the specified Data-Set.",
                 colours::kHeading);
  core::print_at(screen, 15, 1, std::string(79, '-'));
  // Cut to 80 characters so that a message quoting a long name keeps to its row.
  if (!error.empty()) core::print_at(screen, 19, 1, error.substr(0, 80), kBlinkYellow);

  for (;;) {
    // Row 19 is not blanked here, so a refusal stays readable while the new name is typed.
    blank_row(screen, 16);
    blank_row(screen, 17);
    blank_row(screen, 20);
    const std::string typed = core::read_typed_line(s, 17, 1, 79, platform::make_attr(15, 0));
    // Tested before sub_file_name is called, because that function would turn a blank line into
    // ".5", which no longer looks empty.
    if (core::rtrim(typed).empty()) {
      blank_row(screen, 19);
      core::print_at(screen, 19, 1, "A NAME MUST BE GIVEN FOR THE SUB-FILE. Re-enter.",
                     kBlinkYellow);
      continue;
    }
    // Trailing blanks and any typed ending go first, then one ".5" is added: "A:LIST.5" is cut to
    // "A:LIST." and "A:LIST", and comes back as "A:LIST.5".
    const std::string name = sub_file_name(typed);
    blank_row(screen, 17);
    core::print_at(screen, 17, 1, name.substr(0, 80), colours::kBright);
    core::print_at(screen, 20, 1,
                   " Is this the correct destination Filename (with path, ext., etc.)? (`Y'/`N')",
                   colours::kReverse);
    core::OneKeyQuestion q;
    q.answer_row = 20;
    q.answer_col = 79;
    q.allowed = "YN";
    q.error_row = 20;
    q.error_text = "";
    // An N leads back to the top of the loop, where the shown name and the question are wiped and
    // a name is typed afresh.
    if (core::ask_one_key(s, q) == 'Y') {
      blank_row(screen, 19);
      return name;
    }
  }
}

// Both choices on the screen lead to the same answer: the user only swaps the diskette and presses
// a key. Which of the two was done shows later, from the size of the file found there.
bool insert_diskette(Session& s, char drive) {
  platform::Screen& screen = s.screen;
  s.speaker.tone(800, 4);
  clear(s);
  screen.locate(1, 1);
  screen.print("PLEASE DO ");
  core::print_in(screen, " ONE ", colours::kReverse);
  screen.print(" OF THE FOLLOWING");
  core::print_in(screen, "    N-O-W !", kBlinkBright);
  core::print_at(
      screen, 5, 7,
      "1) INSERT A `CLEAN', EMPTY AND FORMATTED DISKETTE INTO " + drive_text(drive) + " TO");
  screen.locate(6, 10);
  screen.print("RECEIVE THE ");
  core::print_in(screen, " `NEW' ", colours::kReverse);
  screen.print(" SELECTED DATA FILE/SUBFILE");
  core::print_at(screen, 7, 1, " OR ");
  screen.locate(8, 7);
  screen.print("2) INSERT AN ");
  core::print_in(screen, "EXISTING", kBlinkBright);
  screen.print(" DATA-FILE DISKETTE INTO " + drive_text(drive) + " TO WHICH WILL BE");
  screen.locate(9, 10);
  core::print_in(screen, " APPENDED ", colours::kReverse);
  screen.print(" THE `NEW' SELECTED ");
  core::print_in(screen, " DATA FILE/SUBFILE.", colours::kNormal);
  return stoppable_key_wait(s, 9);
}

void show_writing(Session& s, const Destination& dest, const std::string& name, bool diskette,
                  char drive) {
  platform::Screen& screen = s.screen;
  clear(s);
  const std::string where = std::string("Diskette-`") + drive + "'";
  // Size decides, not existence: test_destination creates a missing file while testing it, so a
  // new sub-file is already there with 0 bytes. An existing but empty file therefore counts as new
  // too.
  const bool existing = dest.size > 0;
  screen.locate(1, 1);
  screen.print("The ");
  core::print_in(screen, " `NEW' ", colours::kReverse);
  screen.print(" Selected `Data-File/Subfile' is being ");
  if (!existing) {
    screen.print("written on " + (diskette ? where + " as" : std::string("the Hard-Disk as")));
    screen.locate(3, 1);
    screen.print("the NEW-FILE called `");
  } else {
    screen.print("APPENDED to the EXISTING");
    screen.locate(3, 1);
    screen.print(diskette ? where + "-File `" : std::string("Hard-Disk-File `"));
  }
  core::print_in(screen, name, colours::kBright);
  screen.print("'.");
  // The row is read back from the cursor, since the name is printed at full length and the notice
  // and key caption must stand below it.
  int row = screen.row();
  // Entries appended after an end mark or a cut-off entry would start off their place:
  // the new ones follow the last whole entry.
  if (existing && dest.tail_bytes > 0) {
    row += 2;
    // tail_bytes is what remains of the file size after its whole records. It is described as an
    // end mark only when test_destination found exactly that mark there; otherwise it is reported
    // as part of an entry.
    core::print_at(screen, row, 1,
                   dest.ends_with_mark
                       ? "(Its end-mark is dropped: the new entries follow its last entry.)"
                       : "(Its cut-off last entry of" + platform::number_item(dest.tail_bytes) +
                             "bytes is dropped: the new entries follow on.)",
                   colours::kHeading);
  }
  // The key is not looked at: unlike insert_diskette, this notice offers no way to stop.
  key_wait(s, row);
}

// Shares the answer rule of insert_diskette: R or Esc gives false, any other ordinary key true.
// The caller passes the count for the diskette just filled, not for the whole copy.
bool diskette_full(Session& s, char drive, long entries) {
  platform::Screen& screen = s.screen;
  clear(s);
  s.speaker.beep();
  core::print_at(screen, 1, 18,
                 " " + drive_text(drive) + " DISKETTE FULL WITH " +
                     platform::number_item(static_cast<double>(entries)) + "ENTRIES. ",
                 colours::kReverse);
  core::print_at(screen, 5, 1,
                 " INSERT A NEW, `CLEAN' AND FORMATTED DISKETTE INTO " + drive_text(drive) +
                     " SO THAT `Quillary'",
                 colours::kHeading);
  screen.locate(6, 6);
  core::print_in(screen, "CAN ", colours::kHeading);
  core::print_in(screen, " CONTINUE ", colours::kReverse);
  core::print_in(screen, " TO WRITE/APPEND THE `NEW', SELECTED DATA FILE/SUBFILE.",
                 colours::kHeading);
  return stoppable_key_wait(s, 8);
}

// The key only holds the message on the screen; nothing is returned, as there is no choice left to
// make.
void remove_diskette(Session& s, char drive) {
  clear(s);
  s.speaker.beep();
  core::print_at(s.screen, 1, 22, "REMOVE AND SAVE DISKETTE IN " + drive_text(drive) + ".");
  key_wait(s, 4);
}

void CopyProgress::show(long i, bool last) {
  // Between two looks of the console the line would change unseen: it is written only when
  // the console is brought up to date.
  const auto now = std::chrono::steady_clock::now();
  // A call within 40 ms of the last display is dropped, not postponed. The final call must
  // therefore pass last as true: a closing count arriving 10 ms after the one before would
  // otherwise never appear.
  if (!last && now - shown_ < std::chrono::milliseconds(40)) return;
  shown_ = now;
  platform::Screen& screen = s_.screen;
  screen.locate(21, 1);
  screen.print("ENTRIES COPIED:");
  screen.print_number(static_cast<double>(i));
  screen.print("OF");
  screen.print_number(static_cast<double>(total_));
  // No key wait follows here, so the screen is sent to the console explicitly.
  s_.console.present(screen);
}

void show_cut_short(Session& s, const std::string& why, long copied, long total,
                    const std::vector<WrittenPart>& parts) {
  platform::Screen& screen = s.screen;
  clear(s);
  s.speaker.beep();
  core::print_at(screen, 3, 1, why.substr(0, 80), colours::kBright);
  screen.locate(5, 1);
  core::set_colour(screen, colours::kBright);
  screen.print_number(static_cast<double>(copied));
  screen.print("OF");
  screen.print_number(static_cast<double>(total));
  screen.print("ENTRIES COPIED");
  core::set_colour(screen, colours::kNormal);
  int row = 7;
  for (const WrittenPart& p : parts) {
    // The list has rows 7 to 18, room for 12 parts; with 15 parts the last 3 are left out, which
    // keeps row 20 and the key caption at row 22 free.
    if (row > 18) break;
    // Starting at column 3, 78 characters reach exactly column 80.
    core::print_at(screen, row++, 3,
                   (platform::number_item(static_cast<double>(p.entries)) + "ENTRIES IN " + p.where)
                       .substr(0, 78));
  }
  core::print_at(screen, 20, 1,
                 copied == 0 ? "NO ENTRY WAS WRITTEN TO THE SUB-FILE."
                             : "The sub-file holds only these entries: it is not complete.");
  core::key_pause(s, core::kPressAnyKey, 22, 26);
}

// The screen is not cleared, so the progress line at row 21 stays in view. R means the opposite of
// what it means in stoppable_key_wait: here it goes on, there it stops the copy.
bool ask_retry_write(Session& s, const std::string& what) {
  platform::Screen& screen = s.screen;
  s.speaker.beep();
  blank_row(screen, 23);
  blank_row(screen, 24);
  core::print_at(screen, 23, 1, ("THE SUB-FILE CANNOT BE WRITTEN: " + what).substr(0, 80),
                 colours::kBright);
  core::print_at(screen, 24, 1, "PRESS `R' TO TRY AGAIN, OR `E' (OR Esc) TO STOP COPYING.");
  for (;;) {
    const platform::Key k = s.keyboard.wait_key();
    // There is no default answer: keys other than R, E and Esc are ignored, so a stray key neither
    // repeats the write nor ends the copy.
    if (k.extended()) continue;
    if (k.code == 'R' || k.code == 'r') {
      // The message goes before the new try, so that it does not stand beside a copy that is
      // running again. After a stop it is left on the screen.
      blank_row(screen, 23);
      blank_row(screen, 24);
      return true;
    }
    if (k.code == 'E' || k.code == 'e' || k.code == 27) return false;
  }
}

}  // namespace quillary::subsave
