/*
 * Shows a help page of fifteen numbered ways to combine three category codes and asks for one of
 * the numbers. The typed text goes through a strict number parser, and blanks or N are then turned
 * into 0. An accepted answer is stored in the session state as a number and a Y/N switch that
 * agree with each other; a refused one changes neither and is asked for again.
 */
#include "core/combination_help.h"

#include <array>

#include "core/screen_conventions.h"

namespace quillary::core {

using platform::Screen;

std::optional<long> whole_number(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
  // Nine digits at most keep the value at 999999999, which fits even a 32-bit long. Leading zeros
  // count towards the nine.
  if (text.size() > 9) return std::nullopt;
  long value = 0;
  for (const char c : text) {
    // Signs, points and inner blanks are refused, so -1 and "1 2" give nothing while " 07 " gives
    // 7.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

void combination_code_help(Session& s) {
  static constexpr std::array<const char*, 15> kLines = {
      "    1        CATEGORY-CODE-#1(C1), `ONLY'",
      "    2        CATEGORY-CODE-#2(C2), `ONLY'",
      "    3        CATEGORY-CODE-#3(C3), `ONLY'",
      "    4        C1 `OR'  C2",
      "    5        C1 `AND' C2",
      "    6        C1 `OR'  C3",
      "    7        C1 `AND' C3",
      "    8        C2 `OR'  C3",
      "    9        C2 `AND' C3",
      "   10        C1 `OR' C2 `OR' C3",
      "   11        C1 `OR' (C2 `AND' C3) ; SAME AS #1 OR #9,TOGETHER",
      "   12        (C1 `OR' C2) `AND' C3 ; (C1 AND C3) OR (C2 AND C3)",
      "   13        C1 `AND' (C2 `OR' C3) ; (C1 AND C2) OR (C1 AND C3)",
      "   14        (C1 `AND' C2) `OR' C3 ; SAME AS #5 OR #3,TOGETHER",
      "   15        C1 `AND' C2 `AND' C3",
  };
  Screen& sc = s.screen;
  set_colour(sc, colours::kNormal);
  sc.cls();
  print_at(sc, 1, 1,
           "THE 15 CATEGORY-COMBINATION-CODES AND THE LOGICAL-COMBINATIONS THEY REPRESENT:",
           colours::kHeading);
  print_at(sc, 3, 1, " CODE-# ", colours::kReverse);
  print_at(sc, 3, 14, "     LOGICAL-COMBINATION    ", colours::kReverse);
  int row = 4;
  for (const char* line : kLines) print_at(sc, row++, 1, line);
  ++row;  // an empty line
  print_at(sc, row++, 1,
           " ENTER ONE OF THE ABOVE 15 CATEGORY-COMBINATION-CODES(1-15) FOR THE LOGICAL",
           colours::kHeading);
  print_at(sc, row++, 1, " COMBINING OF THE ACCEPTABLE CATEGORY-CODES.", colours::kHeading);
  print_at(sc, row++, 1,
           " ENTER A ZERO(`0'/N=NO) IF YOU DO NOT WISH TO SELECT ENTRIES BASED UPON THE",
           colours::kHeading);
  // The fifteen lines fill rows 4 to 18 and row 19 stays empty, which puts the answer on row 23.
  // Another line in the table moves it down.
  const int answer_row = row;
  print_at(sc, answer_row, 1, " CATEGORY-CODES / ALL WILL BE CHOSEN.", colours::kHeading);
  sc.locate(answer_row, 60);
  sc.print("(");
  print_in(sc, " ", colours::kReverse);
  print_enter_symbol(sc);
  sc.print(" )");

  constexpr int kAnswerCol = 72;
  constexpr std::size_t kAnswerWidth = 8;
  for (;;) {
    const std::string typed =
        read_typed_line(s, answer_row, kAnswerCol, kAnswerWidth, platform::make_attr(7, 0));
    std::optional<long> code = whole_number(typed);
    // whole_number gives nothing for these, so they are set to 0 here. N counts only when it is
    // the whole of the typed text.
    if (typed.find_first_not_of(' ') == std::string::npos || typed == "N" || typed == "n") code = 0;
    if (code && *code >= 0 && *code <= 15) {
      s.state.category_combination = static_cast<float>(*code);
      if (*code == 0) {
        s.state.category_selection = "N";
      } else {
        s.state.category_selection = "Y";
      }
      return;
    }
    // An answer such as 16 parses but is out of range; the field is blanked before the message so
    // that the next try starts empty.
    print_at(sc, answer_row, kAnswerCol, std::string(kAnswerWidth, ' '));
    message_line(s, "ERROR. CATEGORY-COMBINATION-CODE NOT (0,1-15). RE-ENTER.", 10,
                 colours::kBright, false);
  }
}

}  // namespace quillary::core
