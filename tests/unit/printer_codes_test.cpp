/*
 * Checks the control strings sent for each printer type by comparing the lookup with a second copy
 * of the table, written here as bytes. Types 1 to 16 and 18 have built-in rows, type 17 takes its
 * strings from the ChainState passed in, and the numbers tried outside 1 to 18 give empty strings.
 * Other tests cover the condensed factor, the run codes and the one-line summaries. The last one
 * takes codes to their escaped spelling and back.
 */
#include "core/printer_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillary::core::ChainState;
using quillary::core::printer_control;
using quillary::core::PrinterControl;

// The table written out as bytes, independently of the code under test.
#define E "\x1b"
// The codes are filled by position, so a row lists them in field order: six lpi, eight lpi, then
// on and off for condensed, double and emphasized.
struct Row {
  int type;
  PrinterControl codes;
};
// Type 17 has no row because its codes come from the user. ESC stands in a literal of its own
// since a hex escape takes in every hex digit after it: the digits of 808 would become part of the
// number.
const std::vector<Row>& table() {
  static const std::vector<Row> rows = {
      {1, {E "6", E "8", E "M", E "P", "", "", E "\x1f\x02", E "\x1f\x02"}},
      {2, {E "808", E "806", E "M", E "P", "", "", E "O", E "&"}},
      {3, {E "\x1e\x09", E "\x1e\x07", E "\x1f\x09", E "\x1f\x0d", "", "", E "O", E "&"}},
      {4, {E "2", E "0", "\x0f", "\x12", "\x0e", "\x14", E "E", E "F"}},
      {5, {E "2", E "0", "\x0f", "\x12", "", "", E "E", E "F"}},
      {6, {E "B,8,$", E "B,6,$", "\x1f", "\x1d", "\x01", "\x02", E "T", E "2"}},
      {7, {E "4", E "5", E "7", E "6", "\x0e", "\x0f", E "9", E "6"}},
      {8, {E "A", E "B", E "Q", E "N", "\x0e", "\x0f", E "!", E "\""}},
      {9, {E "L08", E "L06", E "E07", E "E12", "", "", E "O", E "&"}},
      {10, {E "2", E "0", "\x0f", "\x12", "", "", E "E", E "F"}},
      {11, {E "6", E "8", "\x1d", "\x1e", "\x1f", "\x1e", E "T", E "I"}},
      {12, {E "\x1e\x09", E "\x1e\x07", E "\x1f\x09", E "\x1f\x0d", "", "", E "K3", E "M"}},
      {13, {E "H", E "I", "\x14", "\x12", "\x0e", "\x0f", E "p", E "q"}},
      {14, {E "L08", E "L06", E "*0" E "[", E "]", E "!", E "\"", E "K3", E "M"}},
      {15, {E "L08", E "L06", E "*0" E "[", E "]", E "!", E "\"", E "K3", E "M"}},
      {16, {E "2", E "0", "\x0f", "\x12", "\x0e", "\x14", E "E", E "F"}},
      {18, {"", "", "", "", "", "", "", ""}},
  };
  return rows;
}

TEST(PrinterCodes, EveryBuiltInRowIsByteExact) {
  ChainState state;
  for (int i = 1; i <= 8; ++i) state.printer_codes[i] = "ignored unless type 17";
  for (const Row& row : table()) {
    SCOPED_TRACE("printer type " + std::to_string(row.type));
    EXPECT_EQ(printer_control(row.type, state), row.codes);
  }
}

TEST(PrinterCodes, TypeSeventeenSendsTheUserStringsInColumnOrder) {
  ChainState state;
  state.printer_codes[0] = "12345    MILLSTONE,CA 98765";  // the indicia, never a code
  // Slot 3, for example, becomes ESC, c, B0. All eight strings differ, so two swapped columns
  // would show.
  for (int i = 1; i <= 8; ++i) state.printer_codes[i] = std::string(E) + char('a' + i - 1) + "\xb0";
  const PrinterControl c = printer_control(17, state);
  EXPECT_EQ(c.six_lpi, E "a\xb0");
  EXPECT_EQ(c.eight_lpi, E "b\xb0");
  EXPECT_EQ(c.condensed_on, E "c\xb0");
  EXPECT_EQ(c.condensed_off, E "d\xb0");
  EXPECT_EQ(c.double_on, E "e\xb0");
  EXPECT_EQ(c.double_off, E "f\xb0");
  EXPECT_EQ(c.emphasized_on, E "g\xb0");
  EXPECT_EQ(c.emphasized_off, E "h\xb0");
  EXPECT_EQ(printer_control(17, ChainState{}), PrinterControl{});
}

TEST(PrinterCodes, CodeAccessorFollowsTheColumns) {
  using quillary::core::PrinterCode;
  // Type 13 has eight different strings, so a code taken from the wrong column cannot match.
  const PrinterControl c = printer_control(13, ChainState{});
  EXPECT_EQ(c.code(PrinterCode::six_lpi), E "H");
  EXPECT_EQ(c.code(PrinterCode::condensed_on), "\x14");
  EXPECT_EQ(c.code(PrinterCode::double_off), "\x0f");
  EXPECT_EQ(c.code(PrinterCode::emphasized_off), E "q");
}

TEST(PrinterCodes, TypesOutsideTheTableSendNothing) {
  // 0 and 19 lie just outside the two ends of the table.
  for (int type : {0, -3, 19, 1000})
    EXPECT_EQ(printer_control(type, ChainState{}), PrinterControl{});
}

TEST(PrinterCodes, CondensedFactorAndRunCodes) {
  using namespace quillary::core;
  for (int type = 1; type <= 18; ++type) {
    SCOPED_TRACE(type);
    const bool hp = type == 14 || type == 15;
    EXPECT_DOUBLE_EQ(condensed_factor(type), hp ? 1.67 : 12.0 / 7.0);
    // The flag chooses between two start codes, but there is one end code: a run begun with ESC *2
    // also ends with ESC *0.
    EXPECT_EQ(run_start_code(type, true), hp ? E "*0" : "");
    EXPECT_EQ(run_start_code(type, false), hp ? E "*2" : "");
    EXPECT_EQ(run_end_code(type), hp ? E "*0" : "");
  }
  EXPECT_EQ(printer_type_description(18), "Unlisted printer (plain text, no codes)");
  EXPECT_EQ(printer_type_description(4), "Printer type 4");
  // The list to choose from says what each type's codes are.
  EXPECT_EQ(printer_codes_summary(3),
            "6/8 LPI: ESC RS HT, ESC RS BEL | CONDENSED: ESC US HT | DOUBLE: none");
  // Printable bytes stay joined while ESC is named, so the two codes in condensed on read as ESC
  // *0 ESC [. For condensed and double only the on code is listed.
  EXPECT_EQ(printer_codes_summary(14),
            "6/8 LPI: ESC L08, ESC L06 | CONDENSED: ESC *0 ESC [ | DOUBLE: ESC !");
  for (int type = 1; type <= 18; ++type) EXPECT_LE(printer_codes_summary(type).size(), 74u) << type;
}
#undef E

}  // namespace

// The readable form of the type-17 codes: what the settings screen shows and MENU.SET
// keeps, read back to the same bytes; typed forms that are no code are refused.
TEST(PrinterCodes, EscapedFormRoundTrips) {
  // ESC is shown as \e, a backslash is doubled, and other bytes outside printable ASCII become \x
  // with two capital hex digits. Only a blank at the very end is spelled out, so two blanks give
  // one blank and \x20.
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"\x1b"
       "2",
       "\\e2"},
      {"\x1b"
       "*0\x1b[",
       "\\e*0\\e["},
      {"\x0f", "\\x0F"},
      {std::string(1, '\0'), "\\x00"},
      {"\x1f\x7f", "\\x1F\\x7F"},
      {"\x80\xff", "\\x80\\xFF"},
      {"a\\b", "a\\\\b"},
      {"\\e", "\\\\e"},
      {" ~", " ~"},
      {"\x1bM ", "\\eM\\x20"},
      {"  ", " \\x20"},
      {"\x1b"
       "B,8,$",
       "\\eB,8,$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(quillary::core::escape_printer_code(c.bytes), c.shown);
    EXPECT_EQ(quillary::core::unescape_printer_code(c.shown), c.bytes);
  }
  // Typed in lower case, hex digits read the same.
  EXPECT_EQ(quillary::core::unescape_printer_code("\\x1b\\xfF"), std::string("\x1b\xff"));
  // After a backslash only a small e, another backslash, or x with two hex digits is accepted.
  for (const char* bad : {"\\", "a\\", "\\q", "\\E", "\\x", "\\x1", "\\x1g", "\\xg1", "\\n"})
    EXPECT_EQ(quillary::core::unescape_printer_code(bad), std::nullopt) << bad;
}
