/*
 * Turns a printer type number into the eight control sequences sent for line spacing, condensed,
 * double-width and emphasized print. Types 1 to 16 come from a fixed table, type 17 takes its
 * strings from the caller or the chain state, and any other number yields empty sequences. The
 * remaining functions convert codes to and from an editable text form, describe a type in words,
 * and give the sequences that open and close a run. The one piece of shared mutable state is the
 * active set of type-17 strings, which a mutex guards; it has to be set before a reader asks for
 * it, or the reader gets empty strings.
 */
#include "core/printer_codes.h"

#include <cstdio>
#include <mutex>

namespace quillary::core {

namespace {

constexpr char ESC = '\x1b';

std::string esc(std::string_view rest) {
  std::string s(1, ESC);
  s.append(rest);
  return s;
}
// A string of length one, so even a zero byte would be kept as a character instead of ending the
// text.
std::string byte(int b) { return std::string(1, static_cast<char>(b)); }
// ESC followed by two raw bytes: esc_byte(30, 9) gives the three bytes 27, 30, 9.
std::string esc_byte(int b, int c) { return esc(byte(b) + byte(c)); }

// Types 1 to 16 as the printers receive them; the row for type 14 is also type 15's.
PrinterControl builtin(int type) {
  // Each row fills PrinterControl by position: 6 lpi, 8 lpi, then on and off for condensed, double
  // and emphasized. Swapping two entries still compiles but sends the wrong sequence.
  switch (type) {
    case 1:
      return {esc("6"), esc("8"), esc("M"), esc("P"), "", "", esc_byte(31, 2), esc_byte(31, 2)};
    case 2:
      return {esc("808"), esc("806"), esc("M"), esc("P"), "", "", esc("O"), esc("&")};
    case 3:
      return {esc_byte(30, 9), esc_byte(30, 7), esc_byte(31, 9), esc_byte(31, 13), "", "",
              esc("O"),        esc("&")};
    case 4:
    case 16:
      return {esc("2"), esc("0"), byte(15), byte(18), byte(14), byte(20), esc("E"), esc("F")};
    case 5:
    case 10:
      return {esc("2"), esc("0"), byte(15), byte(18), "", "", esc("E"), esc("F")};
    case 6:
      return {esc("B,8,$"), esc("B,6,$"), byte(31), byte(29), byte(1), byte(2), esc("T"), esc("2")};
    case 7:
      return {esc("4"), esc("5"), esc("7"), esc("6"), byte(14), byte(15), esc("9"), esc("6")};
    case 8:
      return {esc("A"), esc("B"), esc("Q"), esc("N"), byte(14), byte(15), esc("!"), esc(byte(34))};
    case 9:
      return {esc("L08"), esc("L06"), esc("E07"), esc("E12"), "", "", esc("O"), esc("&")};
    case 11:
      return {esc("6"), esc("8"), byte(29), byte(30), byte(31), byte(30), esc("T"), esc("I")};
    case 12:
      return {esc_byte(30, 9), esc_byte(30, 7), esc_byte(31, 9), esc_byte(31, 13), "", "",
              esc("K3"),       esc("M")};
    case 13:
      return {esc("H"), esc("I"), byte(20), byte(18), byte(14), byte(15), esc("p"), esc("q")};
    case 14:
    case 15:
      // Condensed-on is two sequences in one string. Its first half, ESC "*0", is also what
      // run_start_code sends when any line of the run is condensed.
      return {esc("L08"), esc("L06"), esc("*0") + esc("["), esc("]"), esc("!"), esc(byte(34)),
              esc("K3"),  esc("M")};
    default:
      return {};
  }
}

}  // namespace

const std::string& PrinterControl::code(PrinterCode which) const {
  switch (which) {
    case PrinterCode::six_lpi:
      return six_lpi;
    case PrinterCode::eight_lpi:
      return eight_lpi;
    case PrinterCode::condensed_on:
      return condensed_on;
    case PrinterCode::condensed_off:
      return condensed_off;
    case PrinterCode::double_on:
      return double_on;
    case PrinterCode::double_off:
      return double_off;
    case PrinterCode::emphasized_on:
      return emphasized_on;
    case PrinterCode::emphasized_off:
      return emphasized_off;
  }
  // Reached only by a value outside the named enumerators, since every one of them returns above.
  return six_lpi;
}

std::string_view printer_code_name(PrinterCode which) {
  // Indexed by the enumerator's value without a range check, so the order here must follow
  // PrinterCode.
  static constexpr std::string_view names[kPrinterCodeCount] = {
      "6 LINES/INCH",    "8 LINES/INCH",     "CONDENSED ON",  "CONDENSED OFF",
      "DOUBLE-WIDTH ON", "DOUBLE-WIDTH OFF", "EMPHASIZED ON", "EMPHASIZED OFF"};
  return names[static_cast<int>(which)];
}

std::string escape_printer_code(std::string_view code) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // Unsigned, so that a byte above 127 gives table indexes from 0 to 15 below: byte 156 is
    // written as \x9C. As a signed char it could shift to a negative index.
    const auto c = static_cast<unsigned char>(code[i]);
    const char ch = code[i];
    // A blank at the end would be lost where typed answers and kept lines lose trailing
    // blanks: it is written as a byte.
    const bool last_blank = c == ' ' && i + 1 == code.size();
    // Tested before the control range, which also covers 27; otherwise ESC would come out as \x1B.
    if (c == 27) {
      out += "\\e";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 32 || c > 126 || last_blank) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Reverses escape_printer_code: "\e\x1F\x02" becomes the bytes 27, 31, 2. It also takes forms that
// function never writes, such as lower-case hex digits or a plain blank at the end. One bad escape
// rejects the whole text, so no partial code is returned.
std::optional<std::string> unescape_printer_code(std::string_view in) {
  auto hex_digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the text has none and is
    // refused.
    if (++i >= in.size()) return std::nullopt;
    const char c = in[i];
    if (c == 'e') {
      out += '\x1b';
    } else if (c == '\\') {
      out += '\\';
    } else if (c == 'x' && i + 2 < in.size() && hex_digit(in[i + 1]) >= 0 &&
               hex_digit(in[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(in[i + 1]) * 16 + hex_digit(in[i + 2]));
      // Skips both digits; the loop's own increment then moves past the second one.
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

UserPrinterCodes user_printer_codes(const ChainState& state) {
  UserPrinterCodes user;
  // The chain state counts its codes from 1, the array from 0.
  for (int i = 1; i <= kPrinterCodeCount; ++i)
    user[static_cast<std::size_t>(i - 1)] = state.printer_codes[i];
  return user;
}

PrinterControl printer_control(int type, const UserPrinterCodes& user) {
  if (type == kUserCodesPrinterType) {
    return {user[0], user[1], user[2], user[3], user[4], user[5], user[6], user[7]};
  }
  return builtin(type);
}

PrinterControl printer_control(int type, const ChainState& state) {
  return printer_control(type, user_printer_codes(state));
}

// On a line of 80 normal characters the two factors give about 133 and 137 condensed ones.
double condensed_factor(int type) { return (type == 14 || type == 15) ? 1.67 : 12.0 / 7.0; }

bool has_run_codes(int type) { return type == 14 || type == 15; }

std::string run_start_code(int type, bool any_line_condensed) {
  if (!has_run_codes(type)) return "";
  return any_line_condensed ? esc("*0") : esc("*2");
}

// Unlike the start code, this doesn't depend on whether a line was condensed.
std::string run_end_code(int type) { return has_run_codes(type) ? esc("*0") : ""; }

namespace {
std::mutex active_mutex;
UserPrinterCodes active_codes;
}  // namespace

void set_active_user_printer_codes(const UserPrinterCodes& codes) {
  std::lock_guard<std::mutex> lock(active_mutex);
  active_codes = codes;
}

// Returns a copy made while the lock is held, so a later set can't change the strings under the
// caller.
UserPrinterCodes active_user_printer_codes() {
  std::lock_guard<std::mutex> lock(active_mutex);
  return active_codes;
}

namespace {

// A code sequence as a printer manual writes it: ESC, control bytes by name, the rest as
// characters ("ESC L08", "ESC RS HT", "SI").
std::string sequence_text(std::string_view seq) {
  static const char* const kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                         "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                         "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                         "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string out;
  // True while the last thing written was a control name, so that following text gets one blank
  // before it but its own characters stay together: ESC, L, 0, 8 becomes "ESC L08".
  bool after_name = false;
  for (char ch : seq) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32) {
      // Separates a name from whatever precedes it, be it another name or text: the bytes of ESC
      // "*0" ESC "[" read "ESC *0 ESC [".
      if (!out.empty()) out += ' ';
      out += kNames[c];
      after_name = true;
    } else {
      if (after_name) out += ' ';
      out += static_cast<char>(c);
      after_name = false;
    }
  }
  return out;
}

}  // namespace

std::string printer_codes_summary(int type) {
  // Must come before the range test below, which would otherwise report type 17 as having no
  // codes.
  if (type == kUserCodesPrinterType)
    return "YOUR OWN eight control strings (set on the special-effects screen)";
  if (type < kFirstPrinterType || type >= kUserCodesPrinterType)
    return "NO control codes: plain text only, no special effects";
  const PrinterControl c = builtin(type);
  std::string out = "6/8 LPI: " + sequence_text(c.six_lpi) + ", " + sequence_text(c.eight_lpi);
  out += " | CONDENSED: " + sequence_text(c.condensed_on);
  out += " | DOUBLE: " + (c.double_on.empty() ? std::string("none") : sequence_text(c.double_on));
  // Keeps the line within 74 characters; a shorter text is returned whole.
  return out.substr(0, 74);
}

std::string printer_type_description(int type) {
  if (type == kUserCodesPrinterType) return "User-defined control codes";
  if (type == kUnlistedPrinterType) return "Unlisted printer (plain text, no codes)";
  // Covers 1 to 16, as 17 and 18 have already returned; zero, negative and larger numbers fall
  // through to the unknown text.
  if (type >= kFirstPrinterType && type < kUserCodesPrinterType) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Printer type %d", type);
    return buf;
  }
  return "Unknown printer type";
}

}  // namespace quillary::core
