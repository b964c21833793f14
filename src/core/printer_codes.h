// The printer control-code table: the byte sequences each printer type (1 to 18) receives for
// 6 and 8 lines per inch, condensed, double-width and emphasized print. Type 17 sends the
// eight user-defined strings of the chain state (`printer_codes`[1..8], in the column order
// of the table); type 18 ("unlisted") sends nothing at all. Shared by the label screens, the
// label printer and the renderer, which reads the same sequences back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/chain_state.h"

namespace quillary::core {

constexpr int kFirstPrinterType = 1;
constexpr int kLastPrinterType = 18;
constexpr int kUserCodesPrinterType = 17;  // the user's own eight strings
constexpr int kUnlistedPrinterType = 18;   // no control codes

// The eight sequences, in the column order of the table (and of the type-17 user strings).
enum class PrinterCode {
  six_lpi = 0,
  eight_lpi,
  condensed_on,
  condensed_off,
  double_on,
  double_off,
  emphasized_on,
  emphasized_off,
};
constexpr int kPrinterCodeCount = 8;
// A code is a chain-state text: at most 255 bytes.
constexpr std::size_t kMaxPrinterCodeBytes = 255;

struct PrinterControl {
  std::string six_lpi;
  std::string eight_lpi;
  std::string condensed_on;
  std::string condensed_off;
  std::string double_on;
  std::string double_off;
  std::string emphasized_on;
  std::string emphasized_off;

  const std::string& code(PrinterCode which) const;
  bool operator==(const PrinterControl&) const = default;
};

// What a code does, as the settings screen and the run log name it ("6 LINES/INCH").
std::string_view printer_code_name(PrinterCode which);

// A code written readably, as the settings screen shows it, MENU.SET keeps it and
// `quillary render --user-code` reads it: ESC as \e, a backslash as \\, every other byte
// below 32 or above 126, and a blank that ends the code, as \xHH (two upper-case hex
// digits), the rest as it stands.
std::string escape_printer_code(std::string_view code);
// The bytes of a code in that form; nothing when a backslash is followed by anything but
// e, \\ or x and two hex digits (upper or lower case).
std::optional<std::string> unescape_printer_code(std::string_view text);

// The user strings of type 17: element i-1 is `printer_codes`[i].
using UserPrinterCodes = std::array<std::string, kPrinterCodeCount>;
UserPrinterCodes user_printer_codes(const ChainState& state);

// The sequences of a printer type; type 17 takes the user strings. A type outside 1 to 18
// gets no codes, as type 18 does.
PrinterControl printer_control(int type, const UserPrinterCodes& user);
PrinterControl printer_control(int type, const ChainState& state);

// Characters of condensed print per character of normal (10 per inch) print: 1.67 for types
// 14 and 15, 12/7 for every other type.
double condensed_factor(int type);

// Types 14 and 15 also select the character set at the start and end of a run: ESC "*0" when
// any label line is condensed (and always at the end of the run), ESC "*2" otherwise. Empty
// for the other types.
std::string run_start_code(int type, bool any_line_condensed);
std::string run_end_code(int type);
bool has_run_codes(int type);

// The type-17 strings of the running program, for printer destinations that read the stream
// back to lay it out (the rendered ones), which see only the printer type. Whoever loads or
// changes the chain state's `printer_codes` sets them; they start empty.
void set_active_user_printer_codes(const UserPrinterCodes& codes);
UserPrinterCodes active_user_printer_codes();

// A short description of a printer type for settings screens and help texts.
std::string printer_type_description(int type);

// What a printer type's codes do, for choosing a type from a list: the sequences it sends
// for 6 and 8 lines per inch, condensed print and double width, control bytes by their
// ASCII names ("6/8 LPI: ESC 2, ESC 0 | CONDENSED: SI, DC2 | DOUBLE: SO, DC4"), at most
// 74 characters.
std::string printer_codes_summary(int type);

}  // namespace quillary::core
