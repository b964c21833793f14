// The single-entry choice: the question (ONLY ONE, or ANOTHER during a series), the entry
// number, and the entry shown for confirmation with Pg-Up and Pg-Dn to look at its
// neighbours.
#include <exception>
#include <optional>

#include "core/address_block.h"
#include "core/combination_help.h"
#include "core/data_sets.h"
#include "core/index_dialogues.h"
#include "core/interface_file.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "programs/lblscrn1/steps.h"

namespace quillary::lblscrn1 {

namespace colours = core::colours;
using platform::Screen;

namespace {

// A foreground above 15 is a colour plus 16 for blinking: 30 is 14 + 16, and 23 is 7 + 16.
constexpr core::Colour kBlinkingYellow{30, 0};
constexpr core::Colour kBlinking{23, 0};
constexpr core::Colour kRed{4, 0};
constexpr int kReadAttempts = 3;

// Draws the question on rows 1 and 3. With `clear` false the rest of the screen stays, which the
// caller uses for the turn after a refused entry number.
void question(core::Session& s, bool clear) {
  Screen& sc = s.screen;
  if (clear) {
    core::set_colour(sc, colours::kNormal);
    sc.cls();
  }
  core::print_at(sc, 1, 1, "Do you wish to ", colours::kHeading);
  core::print_in(sc, " SELECT ", colours::kReverse);
  // The same test as the caller's `in_series`, so the wording agrees with the way an "N" is then
  // handled.
  core::print_in(sc, s.state.entry_found == 1 ? " ANOTHER " : " ONLY ONE ", kBlinkingYellow);
  core::print_in(sc, "Entry from the Master-LIST? (`Y'/`N')", colours::kHeading);
  core::print_at(sc, 3, 1,
                 "(For Labels, Envelopes, Bulk-Mail-Flyers or the Wordprocessing INTRFACE-File)");
}

// Adds the prompt below the question that is already on the screen. The blanking of rows 23 and 24
// also removes the message of an earlier refused number.
void entry_number_prompt(core::Session& s, long entries) {
  Screen& sc = s.screen;
  // Cell by cell: a full row printed on row 24 would scroll the screen.
  for (int row : {23, 24})
    for (int col = 1; col <= Screen::kCols; ++col) sc.put(row, col, platform::Cell{});
  core::print_at(sc, 9, 1, "ENTER THE MASTER-DATA-FILE ENTRY-NO. (1 -");
  sc.print_number(static_cast<double>(entries));
  sc.print(").");
  core::print_at(sc, 13, 1,
                 "If the desired Entry-No. is not known, it can be found by performing ");
  core::print_in(sc, "Option-#11", colours::kBright);
  core::print_at(sc, 15, 1, "or Option-#2", colours::kBright);
  sc.print(", first or by searching Selectively, here, with (");
  core::print_in(sc, "Pg-Up", colours::kBright);
  sc.print(") and (");
  core::print_in(sc, "Pg-Dwn", colours::kBright);
  sc.print(")");
  core::print_at(sc, 17, 1, "keys.");
  core::print_at(sc, 19, 1, " ENTER AN `R' TO RETURN TO THE MAIN-MENU:", colours::kReverse);
  sc.print("  ");
  core::print_enter_symbol(sc);
  // The caller starts the typed field at the column where this print leaves the cursor, so text
  // added or dropped here moves the field.
  sc.print("        ");
}

// The record of an entry, read again a few times when the disk fails; blank when it cannot
// be read at all.
core::MasterRecord read_entry(core::Session& s, long n) {
  for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
    try {
      // Opened inside the try, so a failed open is repeated in the same way as a failed read.
      platform::RecordFile master(s.files.resolve(s.state.master_file), core::kMasterRecordLength,
                                  platform::RecordFile::Mode::kRead);
      return core::MasterRecord::parse(master.read(static_cast<std::uint64_t>(n)));
    } catch (const std::exception&) {
      // Tried again; a record that stays unreadable is shown blank.
    }
  }
  return core::MasterRecord();
}

std::string rtrimmed(const std::string& s) { return core::rtrim(s); }

// Reads the record afresh and redraws the whole screen, so confirm_entry can call it after each
// page key without clearing anything itself.
void show_entry(core::Session& s, long n) {
  Screen& sc = s.screen;
  const core::ChainState& st = s.state;
  const core::FieldNames& names = s.field_names;
  const core::MasterRecord record = read_entry(s, n);
  const core::UnpackedEntry e = core::unpack_entry(record, false);

  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 1, "SELECTED SINGLE MASTER-FILE ENTRY", colours::kHeading);
  core::print_at(sc, 1, 47, "DATE/" + s.clock.date_text());
  core::print_at(sc, 1, 68, "TIME-" + s.clock.time_text());
  core::print_at(sc, 2, 1, (st.rule_line.empty() ? std::string(79, '-') : st.rule_line) + "-");
  auto caption = [&](int row, const std::string& left, const std::string& right, int right_col) {
    core::print_at(sc, row, 3, left);
    if (!right.empty()) core::print_at(sc, row, right_col, right);
  };
  // Each name is cut to 8 characters, so the caption takes at most 8 + 1 + 8 + 1 + 8 = 26 cells,
  // columns 46 to 71, and stays clear of the caption at column 73.
  caption(3, "ENTRY-NAME",
          names[4].substr(0, 8) + "/" + names[5].substr(0, 8) + "/" + names[6].substr(0, 8), 46);
  core::print_at(sc, 3, 73, "FMT-CODE");
  caption(4, "COMPANY/TITLE/2nd-LINE", names[7], 46);
  core::print_at(sc, 4, 77, "DATE");
  caption(5, "3rd-LINE", names[1], 46);
  caption(6, "STREET-ADDRESS", "ADDRESSEE-TITLE-CODE", 46);
  caption(7, "CITY / STATE / ZIP", "PHONE", 46);
  core::print_at(sc, 7, 76, "ACREC");
  caption(8, names[2], names[3], 46);
  core::print_at(sc, 9, 1, std::string(80, '\xCD'), kRed);

  // The entry, in bright white.
  auto value = [&](int row, int col, const std::string& text) {
    // Cut at the right edge: from column 46 there is room for 81 - 46 = 35 characters, which end
    // in column 80. Empty text prints nothing.
    if (!text.empty()) core::print_at(sc, row, col, text.substr(0, 81 - col), colours::kBright);
  };
  const bool block = e.block;
  // The name has three sources: the first line of a block entry, the joined parts of an `L' entry,
  // or the single name field. A middle part that is empty or one blank is left out with its
  // separator, so "ANN", " " and "LEE" give "ANN LEE".
  std::string name;
  if (block) {
    name = e.block_lines[0];
  } else if (e.format == 'L') {
    name = e.first;
    if (!e.middle.empty() && e.middle != " ") name += " " + e.middle;
    name += " " + e.last;
  } else {
    name = e.name_field;
  }
  value(10, 3, rtrimmed(name));
  // These three characters come straight from the record's bytes, not from the unpacked entry.
  value(10, 46, std::string(1, record.bytes[240]));
  value(10, 51, std::string(1, record.bytes[241]));
  value(10, 56, std::string(1, record.bytes[242]));
  value(10, 78, std::string(1, e.format));
  // The name alone decides this. For a blank one the notice replaces the values of row 11, while
  // rows 12 to 15 are still drawn from the record.
  const bool blank_record = name.find_first_not_of(' ') == std::string::npos;
  if (blank_record) {
    core::print_at(sc, 11, 13, " BLANK-RECORD ", colours::kReverse);
  } else {
    value(11, 3, block ? e.block_lines[1] : e.line2);
    value(11, 46, e.account);
    if (rtrimmed(e.date).size() > 0) {
      // Brought to six characters so that all three slices exist: "123185" is shown as 12/31/85.
      const std::string d = core::fit(e.date, 6);
      value(11, 72, d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2));
    }
  }
  value(12, 3, block ? e.block_lines[2] : e.line3);
  value(12, 46, e.user1);
  value(13, 3, block ? e.block_lines[3] : e.street);
  value(13, 46, std::string(1, e.title));
  if (block) {
    value(14, 3, e.block_lines[4]);
  } else {
    std::string zip = e.zip;
    // The hyphen is added only when the first five characters are digits and something follows
    // them: "123456789" becomes "12345-6789", while "12345" or a code with letters in front stays
    // as stored.
    const std::string z = core::fit(zip, 9);
    bool digits = true;
    for (int i = 0; i < 5; ++i)
      digits =
          digits && z[static_cast<std::size_t>(i)] >= '0' && z[static_cast<std::size_t>(i)] <= '9';
    if (digits && z.substr(5).find_first_not_of(' ') != std::string::npos)
      zip = z.substr(0, 5) + "-" + z.substr(5);
    value(14, 3, rtrimmed(e.city) + ", " + e.state + " " + rtrimmed(zip));
    // Area and number are tested separately: "212" with "5550100" gives "(212)-555-0100", and
    // without an area just "555-0100". With both blank the text stays empty and value() prints
    // nothing.
    std::string phone;
    if (rtrimmed(e.area).size() > 0) phone = "(" + e.area + ")-";
    if (rtrimmed(e.phone).size() > 0) {
      const std::string p = core::fit(e.phone, 7);
      phone += p.substr(0, 3) + "-" + p.substr(3);
    }
    value(14, 46, phone);
    value(14, 78, std::string(1, e.active));
  }
  value(15, 3, e.user2);
  value(15, 46, e.user3);

  core::print_at(sc, 17, 1, " SHOWN IS THE SINGLE MASTER-FILE ENTRY THAT WAS SELECTED.",
                 colours::kReverse);
  core::print_at(sc, 17, 62, "ENTRY-NO.=" + platform::number_item(static_cast<double>(n)),
                 kBlinking);
  core::print_at(sc, 19, 1, "IS THIS THE DESIRED ENTRY ? (`Y'/`N')", colours::kLightGreen);
  core::print_at(sc, 23, 1, "(Pg-Up ) to display PRECEDING-Entry.", colours::kBright);
  core::print_at(sc, 24, 1, "(Pg-Dwn) to display FOLLOWING-Entry.", colours::kBright);
}

// The entry shown until it is confirmed (true) or refused (false).
bool confirm_entry(core::Session& s, long entries) {
  core::ChainState& st = s.state;
  Screen& sc = s.screen;
  // Counts from 1. Each page key writes the new number back to `entry_position`, so on return the
  // state holds the entry last shown, which need not be the one typed.
  long n = static_cast<long>(st.entry_position);
  show_entry(s, n);
  for (;;) {
    sc.locate(19, 50);
    sc.show_cursor(true);
    const platform::Key k = s.keyboard.wait_key();
    if (k.extended() && (k.scan == platform::scan::kPgUp || k.scan == platform::scan::kPgDn)) {
      // The neighbours wrap around: with 50 entries, Pg-Up on entry 1 shows entry 50 and Pg-Dn on
      // entry 50 shows entry 1.
      if (k.scan == platform::scan::kPgUp) {
        n = n <= 1 ? entries : n - 1;
      } else {
        n = n >= entries ? 1 : n + 1;
      }
      st.entry_position = static_cast<float>(n);
      show_entry(s, n);
      continue;
    }
    // Enter and extended keys, such as the arrows, count as a blank, so they echo as an empty
    // field and end in the error below.
    const std::uint8_t answer = k.extended() ? ' ' : (k.code == 13 ? ' ' : k.code);
    core::print_at(sc, 19, 49, std::string(" ") + static_cast<char>(answer) + " ",
                   colours::kReverse);
    if (answer == 'N' || answer == 'n') return false;
    if (answer == 'Y' || answer == 'y') return true;
    // The error stays on row 21 while the next key is awaited; a page key removes it, because
    // show_entry clears the screen. The echo is wiped so that the field is empty again.
    s.speaker.beep();
    core::print_at(sc, 21, 1, std::string(80, ' '));
    core::print_at(sc, 21, 1, core::param_yes_no_error(core::ParamScreens::kLabels),
                   colours::kBright);
    core::print_at(sc, 19, 49, "   ");
  }
}

}  // namespace

// Each turn of the loop asks the question from the start; a number out of range and a refused
// entry both lead back to it. Leaving during a series ends the series first and returns
// kMenuWithReset instead of the plain result.
Then single_entry_question(core::Session& s) {
  core::ChainState& st = s.state;
  Screen& sc = s.screen;
  bool clear = true;
  for (;;) {
    const bool in_series = st.entry_found == 1;
    question(s, clear);
    clear = true;
    core::OneKeyQuestion q;
    q.answer_row = 1;
    q.answer_col = 78;
    q.error_text = core::param_yes_no_error(core::ParamScreens::kLabels);
    q.error_row = 6;
    const std::uint8_t answer = core::ask_one_key(s, q);
    st.single_entry = std::string(1, static_cast<char>(answer));
    // Whatever is not an upper-case "N" goes on as "Y", so this relies on core::ask_one_key
    // returning only the two answers, in upper case.
    if (answer == 'N') {
      if (in_series) {
        core::end_single_entry_series(s);
        return Then::kMenuWithReset;
      }
      // Resets what an earlier choice may have left in the state; `as_is_run`, for one, is 17
      // after a confirmed single entry.
      st.index_reuse = "N";
      st.as_is_run = 0;
      st.wp_names_listed = 0;
      return Then::kScreen1;
    }

    // "Y": one entry, by its number.
    st.index_reuse = "Y";
    st.entry_count = 1;
    const long entries = core::master_file_entries(s.files, s.state.master_file);
    st.master_entries = static_cast<float>(entries);
    // Tested before the prompt, since with no entries there is no number that the range check
    // could accept.
    if (entries == 0) {
      no_entries_screen(s);
      return Then::kMenu;
    }
    entry_number_prompt(s, entries);
    const std::string line = core::read_typed_line(s, 19, sc.col(), 8, platform::make_attr(7, 0));
    const std::size_t first = line.find_first_not_of(' ');
    // An all-blank line has no first character, and substr would throw on that position, so it
    // becomes an empty text here.
    const std::string typed = first == std::string::npos ? "" : core::rtrim(line.substr(first));
    if (typed == "R" || typed == "r") {
      if (in_series) {
        core::end_single_entry_series(s);
        return Then::kMenuWithReset;
      }
      return Then::kMenu;
    }
    const std::optional<long> number = core::whole_number(typed);
    if (!number || *number < 1 || *number > entries) {
      core::print_at(sc, 23, 1, "ENTRY NOT AN `R' AND NOT BETWEEN `1' AND `", colours::kBright);
      core::print_in(sc, platform::number_item(static_cast<double>(entries)), colours::kBright);
      core::print_in(sc, "'. RE-ANSWER THE QUESTION AT", colours::kBright);
      core::print_at(sc, 24, 1, "THE TOP OF THE SCREEN.", colours::kBright);
      // The "Y" at column 78 has to be wiped by hand, because the next turn does not clear the
      // screen.
      core::print_at(sc, 1, 77, "   ");
      // Keeps the message on rows 23 and 24 readable while the question is asked again.
      clear = false;
      continue;
    }
    // Stored before the call because confirm_entry takes its starting entry from the state.
    st.entry_position = static_cast<float>(*number);
    if (!confirm_entry(s, entries)) continue;

    st.order_product = " ";
    st.index_reuse = " ";
    st.as_is_run = 17;
    // From here on the position counts from 0: entry 12 is handed on as 11. This has to follow
    // confirm_entry, which counts from 1.
    st.entry_position -= 1;
    st.sort_direction = "X";
    // The entry is already chosen, so selection criteria left from an earlier run are switched
    // off.
    st.category_combination = 0;
    st.category_selection = "N";
    st.acct_range_wanted = "N";
    st.zip_range_wanted = "N";
    st.user_sets_wanted = "N";
    core::set_colour(sc, colours::kNormal);
    sc.cls();
    return Then::kScreen1;
  }
}

}  // namespace quillary::lblscrn1
