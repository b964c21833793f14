// One visit of the third label screen: the settings derived at start, the alignment picture
// and the printer of the test prints. Internal to LBLSCRN3.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/printer_codes.h"
#include "core/printer_error.h"
#include "core/program.h"
#include "core/session.h"
#include "programs/lblscrn3/geometry.h"

namespace quillary::lblscrn3 {

// The six sample label lines of the sample label and the sample texts of the sheets.
extern const std::array<const char*, 7> kSampleLines;  // 1..6
inline constexpr const char* kExampleText = "QUINCE AVENUE PRINTING SERVICES, INC.";

struct Visit {
  explicit Visit(core::Session& session) : s(session), st(session.state) {}
  core::Session& s;
  core::ChainState& st;

  double c = 12.0 / 7.0;  // condensed factor of the printer type
  bool all_compressed = false;
  // The alignment picture: line 1..6 of label column 1..8.
  std::array<std::array<std::string, 9>, 7> picture{};
  bool six_line_mode = false;  // six lines at 8 lines per inch, else five at 6
  bool first_envelope = true;
  bool envelope_question_asked = false;
  std::optional<core::Output> printer;  // opened for the first test print or sheet

  int printer_type() const;
  bool labels() const;
  bool envelopes() const;
  int width() const;  // W, 1..82
  Geometry geometry() const;
  // The printer, opened for each sheet or test print at the printer line width and closed
  // after it, so that what was printed reaches the printer while the user looks at it.
  core::Output& lpt();
  void close_printer();
  // Sends a control sequence; an empty one does not open the printer.
  void send_code(const std::string& code);
  core::PrinterControl codes() const { return core::printer_control(printer_type(), st); }
};

// ---- steps (one file each) ----

// lblscrn3.cpp
char flag(const std::string& s);  // first character, blank when empty
bool is_yes(const std::string& s);
// A one-key answer at row, col, upper-cased (Enter and extended keys are a blank), echoed as
// blank, key, blank in reverse video from the column before.
std::uint8_t read_key_echo(Visit& v, int row, int col);
void recompute_all_compressed(Visit& v);
// The margin rule and the gaps, stored in the chain state.
void apply_margin_rule(Visit& v);
void store_gaps(Visit& v);
core::Next back_to_menu(Visit& v, bool six_lpi_first);
// screen3.cpp: the screen and its dialogues; returns the program to run next, or nothing
// when the screen was accepted.
std::optional<core::Next> run_screen3(Visit& v);
// effects.cpp
void effects_choice(Visit& v);
void print_examples_sheet(Visit& v);
void print_sample_label(Visit& v);
// alignment.cpp: true on "G".
bool alignment_menu(Visit& v);
void build_picture(Visit& v);
void settle_line6(Visit& v);
// length_check.cpp: the variables view, and the length check (false, after the view, when
// the print line is too long).
void variables_view(Visit& v, bool clear);
bool length_check(Visit& v);
// test_print.cpp
void test_print(Visit& v);
// extra_data.cpp: the additional-data screen for item 1 or 2.
void additional_data_screen(Visit& v, int item);
// dialogues.cpp
void restart_prompt(Visit& v);
void rearrangement_choice(Visit& v);
void return_address_editor(Visit& v);

}  // namespace quillary::lblscrn3
