/*
 * Draws two forms of a full-screen table of the entry fields and their record positions, then
 * waits for a key. Both begin with the same heading and name-field rows, which also clear the
 * screen. The first form then prints positions written out in its texts, while the second works
 * them out from the entry field table. Neither restores what the screen showed before.
 */
#include "core/field_definitions.h"

#include <cstdio>

#include "core/entry_fields.h"
#include "core/records.h"
#include "core/screen_conventions.h"

namespace quillary::core {

namespace {

// Rows 1 to 6: the heading and fields 1 to 4, which lie in the name field.
void heading_and_name_fields(Session& s) {
  platform::Screen& sc = s.screen;
  set_colour(sc, colours::kNormal);
  sc.cls();
  print_in(sc, "  E N T R Y    F I E L D - D E F I N I T I O N S   /  ", colours::kBright);
  sc.print(" DATA-SET = ");
  print_in(sc, "` " + s.state.data_set_name + " '", colours::kBright);
  print_at(sc, 2, 1,
           " FLD-#  FIELD-NAMES                  `From-&-To'-POSITIONS  FLD-LNGTH           ",
           colours::kReverse);
  print_at(sc, 3, 1, "   1    Format-Code(`F'/`L')                  1 -   1            1");
  print_at(sc, 4, 1, "  2/23  KEY / ");
  print_in(sc, "FULL-NAME", colours::kBright);
  sc.print(" or (Last-Name +)      ");
  print_in(sc, "2 -", colours::kBright);
  print_at(sc, 4, 65, "25");
  print_at(sc, 5, 1, "   3    (First-Name   +)  /`L'-Frmt,ONLY        ");
  print_in(sc, "\x19", colours::kBright);
  print_at(sc, 6, 1, "   4    (Middle-Initial)  /`L'-Frmt,ONLY        ");
  print_in(sc, "-  26", colours::kBright);
}

}  // namespace

// The positions here are plain text and do not follow the entry field table, so a change of the
// record layout has to be made in these lines as well.
void field_definitions_screen(Session& s) {
  platform::Screen& sc = s.screen;
  heading_and_name_fields(s);
  static constexpr const char* kFixed[] = {
      "   5    2nd-Line of Entry                    27 -  57           31",
      "   6    3rd-Line of Entry                    58 -  88           31",
      "   7    Street-Address                       89 - 119           31",
      "   8    City                                120 - 135           16",
      "   9    State                               136 - 137            2",
      "  10    ZIP-Code                            138 - 146            9",
      "  11    Telephone-Area-Code                 147 - 149            3",
      "  12    Telephone-Number                    150 - 156            7",
  };
  // The eight fixed lines fill rows 7 to 14 and the ten calls after them rows 15 to 24, which
  // leaves row 25 for the prompt. One more line would run into it.
  int row = 7;
  for (const char* line : kFixed) print_at(sc, row++, 1, line);
  const FieldNames& names = s.field_names;
  // `row` is captured by reference, so these calls and the direct print_at calls between them
  // share one counter and must stay in field order.
  auto user = [&](const char* number, int name, const char* positions) {
    print_at(sc, row++, 1,
             std::string(number) + fit(names[static_cast<std::size_t>(name)], 20) + positions);
  };
  user("  13    ", 1, "                157 - 173           17");
  user("  14    ", 2, "                174 - 204           31");
  user("  15    ", 3, "                205 - 234           30");
  print_at(sc, row++, 1, "  16    Date(YMD,MDY,DMY)                   235 - 240            6");
  user("  17    ", 4, "                241 - 241            1");
  user("  18    ", 5, "                242 - 242            1");
  user("  19    ", 6, "                243 - 243            1");
  print_at(sc, row++, 1, "  20    Addressee-Title-Code                244 - 244            1");
  print_at(sc, row++, 1, "  21    Active/Delete Code (`A'/`D')        245 - 245            1");
  user("  22    ", 7, "                246 - 253            8");
  print_at(sc, 25, 1, "Press ANY Key to Return to Calling-Screen", colours::kBright);
  sc.show_cursor(true);
  // The key is only waited for. Its value is dropped and does not reach the calling screen.
  s.keyboard.wait_key();
}

void field_positions_screen(Session& s) {
  platform::Screen& sc = s.screen;
  heading_and_name_fields(s);
  // Fields 1 to 4 are already drawn, and 23 shares the row of field 2, so the loop needs only 5 to
  // 22.
  for (int n = 5; n <= 22; ++n) {
    const EntryField& f = entry_field(n);
    const std::string name = f.label != nullptr
                                 ? std::string(f.label)
                                 : fit(s.field_names[static_cast<std::size_t>(f.user)], 20);
    char number[16], positions[32], length[16];
    std::snprintf(number, sizeof number, "%2d", n);
    // Positions count from 1 and the last one is included, hence the minus 1: field 10 starts at
    // 138 with 9 bytes and shows 138 - 146.
    std::snprintf(positions, sizeof positions, "%3d - %3d", f.at.from, f.at.from + f.at.length - 1);
    std::snprintf(length, sizeof length, "%2d", f.at.length);
    // Field 5 lands on row 7, right below the shared rows, and field 22 on row 24, right above the
    // prompt.
    const int row = 2 + n;
    print_at(sc, row, 1, "  " + std::string(number) + "    " + name);
    print_at(sc, row, 45, positions);
    print_at(sc, row, 65, length);
  }
  print_at(sc, 25, 1, " PRESS ANY KEY TO RETURN TO CALLING-SCREEN", colours::kBright);
  sc.show_cursor(true);
  s.keyboard.wait_key();
}

}  // namespace quillary::core
