// The content of the run-parameters log: every answer of the label screens that shapes the
// run, grouped as the screens ask for them.
#include <cmath>
#include <cstdio>

#include "core/printer_codes.h"
#include "core/records.h"
#include "programs/parmlog/parmlog.h"

namespace quillary::parmlog {

namespace {

using core::ChainState;

// Gives a blank for an empty answer, so callers can compare the character without checking the
// length first.
char flag(const std::string& s) { return s.empty() ? ' ' : s[0]; }
// Whatever is not Y or y, an empty answer included, counts as N, so callers need only compare the
// result with "Y".
std::string yn(const std::string& s) {
  const char c = flag(s);
  return c == 'Y' || c == 'y' ? "Y" : "N";
}

// Whole values print without a decimal point and others with one decimal: 6 gives "6", 3.5 gives
// "3.5". The bound of 1e9 keeps the cast within a 32-bit long; larger values go through snprintf,
// which cuts at the buffer's size.
std::string num(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e9) return std::to_string(static_cast<long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

std::string trim_right(std::string s) {
  // For an empty or all-blank string find_last_not_of returns npos, and npos + 1 wraps to 0, so
  // the whole string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string quoted(const std::string& s) { return "\"" + readable(s) + "\""; }

// Null means the byte has no name here; readable() then writes its decimal number instead.
const char* control_name(unsigned char c) {
  switch (c) {
    case 8:
      return "BS";
    case 9:
      return "TAB";
    case 10:
      return "LF";
    case 12:
      return "FF";
    case 13:
      return "CR";
    case 27:
      return "ESC";
    case 127:
      return "DEL";
    default:
      return nullptr;
  }
}

struct Log {
  std::vector<std::string> lines;
  // Text beyond 79 characters is dropped, not carried over; use wrapped() for text that must be
  // kept whole.
  void add(const std::string& l) { lines.push_back(l.size() > 79 ? l.substr(0, 79) : l); }
  void heading(const std::string& h) {
    add("");
    add(h);
    add(std::string(h.size(), '-'));
  }
  // A long text on as many lines as it takes, the later ones indented.
  void wrapped(const std::string& first, const std::string& text) {
    // The first part must be shorter than 79 characters: at 79 there is no room left and the loop
    // would not advance, and beyond that the unsigned subtraction wraps. With a first part of 30
    // characters, a text of 100 is split into 49, 49 and 2.
    std::string line = first;
    std::size_t i = 0;
    while (i < text.size()) {
      const std::size_t room = 79 - line.size();
      line += text.substr(i, room);
      i += room;
      add(line);
      line = std::string(first.size(), ' ');
    }
    // The loop adds nothing for an empty text, so the first part is logged here by itself.
    if (text.empty()) add(first);
  }
};

std::string relation_text(const std::string& r) {
  switch (flag(r)) {
    case 'A':
      return "=";
    case 'B':
      return "NOT EQUAL";
    case 'C':
      return ">";
    case 'D':
      return "<";
    case 'E':
      return ">=";
    case 'F':
      return "<=";
    default:
      return "?";
  }
}

// The answer packs three things: the Y, a number in the next four characters and a second number
// in the rest. "Y00120034" gives POSITIONS 12 TO 34. A first number of 1001 to 1004 selects NUMA
// to NUMD instead, and the second is then the base: "Y10020500" gives NUMB FROM BASE 500.
std::string extra_text(const std::string& item_answer, float line, float end) {
  if (flag(item_answer) != 'Y' && flag(item_answer) != 'y') return "NONE";
  const long from = std::atol(item_answer.substr(1, 4).c_str());
  // substr throws when its start lies beyond the end of the string, hence the length test; a
  // missing second number counts as 0.
  const long to = item_answer.size() > 5 ? std::atol(item_answer.substr(5).c_str()) : 0;
  std::string what;
  if (from >= 1001 && from <= 1004)
    what = std::string("NUM") + static_cast<char>('A' + from - 1001) + " FROM BASE " +
           std::to_string(to);
  else
    what = "POSITIONS " + std::to_string(from) + " TO " + std::to_string(to);
  return what + ", LINE " + num(line) + ", RIGHTMOST POSITION " + num(end);
}

}  // namespace

std::string readable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // Unsigned, so that bytes of 128 and above pass the test below and are copied unchanged, even
    // where char is signed.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c != 127) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < text.size() && static_cast<unsigned char>(text[i + run]) == c) ++run;
    const char* name = control_name(c);
    std::string code = "<" + (name ? std::string(name) : std::to_string(c)) + ">";
    // Up to three equal control bytes are written out one by one, longer runs with a count: two
    // escapes give <ESC><ESC>, five give <ESC>x5.
    if (run > 3) {
      out += code + "x" + std::to_string(run);
    } else {
      for (std::size_t k = 0; k < run; ++k) out += code;
    }
    i += run;
  }
  return out;
}

// Builds the log from the chain state without changing it. Details that depend on an answer, such
// as range limits or the wild-card text, are logged only when that answer asks for them. Date and
// time are printed just as the caller passes them.
std::vector<std::string> log_lines(const ChainState& st, const core::FieldNames& names,
                                   const std::string& date, const std::string& time) {
  Log log;
  const int option = static_cast<int>(st.option_number);
  // Either sign is enough for a custom order, which is logged as option 10 even when option_number
  // holds something else.
  const bool custom = flag(st.order_product) == 'L' || option == 10;
  log.add("LABEL RUN-PARAMETERS LOG");
  log.add(std::string(24, '='));
  log.add("DATA-SET: " + st.data_set_name + "   MASTER-FILE: " + st.master_file);
  log.add("DATE: " + date + "   TIME: " + time);

  log.heading("RUN");
  std::string what = option == 9 ? "LABELS/ENVELOPES/WP-INTERFACE-RECORDS BY NAME WITHIN ZIP-CODES"
                     : option == 8 ? "LABELS/ENVELOPES/WP-INTERFACE-RECORDS BY NAME"
                                   : "LABELS/ENVELOPES/WP-INTERFACE-RECORDS IN THE USER'S ORDER";
  log.add("OPTION: " + std::to_string(custom ? 10 : option) + "  " + what);
  if (flag(st.order_source) == 'M' || flag(st.order_source) == 'm') {
    log.add("ORDER: THE MASTER-FILE AS IT IS");
  } else {
    std::string keys = "SORT-KEYS (FIELD-NOS.):";
    const int n = static_cast<int>(st.sort_key_count);
    // A slot is listed when it holds a field or lies within the key count, so a zero inside the
    // count stays visible: count 2 with fields 7, 0, 0, 4, 0 lists 7 0 4.
    for (int k = 1; k <= 5; ++k)
      if (st.sort_field[k] != 0 || k <= n) keys += " " + num(st.sort_field[k]);
    // A direction other than A or X, a blank included, reads as DESCENDING. The user sort-keys
    // below default the other way: there only D gives DESCENDING.
    const char d = flag(st.sort_direction);
    keys += d == 'A' || d == 'a'   ? "  ASCENDING"
            : d == 'X' || d == 'x' ? "  NOT SORTED"
                                   : "  DESCENDING";
    log.add(keys);
    if (custom)
      for (int k = 1; k <= 5; ++k)
        if (st.sort_from[k] != 0)
          log.add("  USER SORT-KEY " + std::to_string(k) + ": POSITIONS " + num(st.sort_from[k]) +
                  " TO " + num(st.sort_to[k]) + "  " +
                  (flag(st.sort_order[k]) == 'D' ? "DESCENDING" : "ASCENDING"));
  }
  // The stored position counts from 0, the logged entry number from 1: position 0 is ENTRY-NO. 1.
  log.add("SINGLE ENTRY: " + yn(st.single_entry) +
          (yn(st.single_entry) == "Y" ? "  (ENTRY-NO. " + num(st.entry_position + 1) + ")" : ""));
  // The sign of the entry count is dropped: -250 is logged as 250.
  log.add("EXISTING INDEX-FILE RE-USED: " + yn(st.index_reuse) +
          "   ENTRIES IN THE RUN: " + num(std::fabs(st.entry_count)));
  const double z = st.zipcount_filter;
  log.add(std::string("ZIP-COUNT FILTER: ") + (z == 1   ? "ONLY ZIP-CODE GROUPS OF 10-OR-MORE (M)"
                                               : z == 2 ? "ONLY ZIP-CODE GROUPS OF LESS-THAN-10 (L)"
                                                        : "ALL ENTRIES (A)"));

  log.heading("OUTPUTS (SCREEN-#1)");
  const int type = static_cast<int>(st.printer_type);
  log.add("PRINTER LINE-WIDTH: " +
          (st.printer_width == 0 ? std::string("N (NO PRINTER)") : num(st.printer_width)) +
          "   PRINTER TYPE: " + std::to_string(type) + " (" + core::printer_type_description(type) +
          ")");
  const int wp = static_cast<int>(st.wp_system);
  log.add("WORD-PROCESSING SYSTEM: " +
          (wp == 0 ? std::string("N (NO INTERFACE-FILE)") : std::to_string(wp)) +
          "   INTERFACE-NAMES LISTED: " + yn(st.wp_listing_wanted));
  const bool labels = yn(st.labels_wanted) == "Y";
  const bool envelopes = yn(st.envelopes_wanted) == "Y";
  log.add("LABELS: " + std::string(labels ? "Y" : "N") +
          "   LABELS ACROSS: " + num(st.labels_across) + "   COPIES PER ENTRY: " + num(st.copies));
  // A vertical spacing of -1 marks a bulk-mail flyer, but only when envelopes are wanted. The same
  // field is printed as a measure under GEOMETRY.
  log.add("ENVELOPES: " + std::string(envelopes ? "Y" : "N") +
          "   BULK-MAIL FLYER: " + (envelopes && st.vertical_spacing == -1 ? "Y" : "N") +
          "   PAUSE BEFORE EACH ENVELOPE: " + yn(st.envelope_prompt_wanted));

  log.heading("GEOMETRY");
  // Widths outside 1 to 82 are logged as 31, so both 0 and 90 give 31.
  const int width =
      st.label_width >= 1 && st.label_width <= 82 ? static_cast<int>(st.label_width) : 31;
  log.add("LABEL WIDTH: " + std::to_string(width) + "   GAP BETWEEN LABELS: " + num(st.label_gap) +
          "   LEFT MARGIN: " + num(st.left_margin));
  // One field serves two purposes: the envelope height when envelopes are wanted, otherwise the
  // extra spacing. The heading follows the envelope answer.
  log.add(std::string(envelopes ? "ENVELOPE HEIGHT (VS): " : "ADDITIONAL VERTICAL SPACING (VS): ") +
          num(st.vertical_spacing) + "   FLAP HEIGHT: " + num(st.flap_height));
  log.add("DOUBLE-WIDTH MARGIN: " + num(st.half_margin) +
          "   GAPS BEFORE EVEN/ODD COLUMNS: " + num(st.gap_even) + "/" + num(st.gap_odd));
  log.add("CONDENSED GAPS BEFORE COLUMNS 2-8: " + num(st.column_gap_2) + " " +
          num(st.column_gap_3) + " " + num(st.column_gap_4) + " " + num(st.column_gap_5) + " " +
          num(st.column_gap_6) + " " + num(st.column_gap_7) + " " + num(st.column_gap_8));

  log.heading("SELECTION-CRITERIA (SCREEN-#1)");
  const int combination = static_cast<int>(st.category_combination);
  log.add("CATEGORY COMBINATION-CODE: " +
          (combination == 0 ? std::string("N (NONE)") : std::to_string(combination)));
  if (combination != 0) {
    // Pointers let one loop handle the three lists without copying them. Their order must match
    // field names 4, 5 and 6, which label them below.
    const core::detail::IndexedArray<std::string, 1, 10>* lists[] = {&st.cat1_codes, &st.cat2_codes,
                                                                     &st.cat3_codes};
    for (int c = 0; c < 3; ++c) {
      std::string codes;
      for (int i = 1; i <= 10; ++i) codes += core::fit((*lists[c])[i], 1);
      // Blanks at the end of the joined codes are trimmed; blanks between codes remain and show
      // inside the quotes.
      log.add("  " + trim_right(names[4 + c]) + " ACCEPTABLE CODES: " + quoted(trim_right(codes)));
    }
  }
  log.add(trim_right(names[7]) + " RANGE: " + yn(st.acct_range_wanted) +
          (yn(st.acct_range_wanted) == "Y"
               ? "   " + quoted(st.acct_low) + " TO " + quoted(st.acct_high)
               : ""));
  log.add("ZIP-CODE RANGE: " + yn(st.zip_range_wanted) +
          (yn(st.zip_range_wanted) == "Y"
               ? "   " + quoted(st.zip_low) + " TO " + quoted(st.zip_high)
               : ""));
  log.add("USER-DEFINED SELECTION-SETS: " + yn(st.user_sets_wanted));
  if (yn(st.user_sets_wanted) == "Y") {
    // No more than 49 sets are read, whatever set_count says; a count of zero or less logs none.
    const int count = std::min(49, static_cast<int>(st.set_count));
    for (int i = 1; i <= count; ++i) {
      const char link = flag(st.set_link[i]);
      // A set without a link or with a start position of 0 is passed over. The others keep their
      // own numbers, so the logged numbering can have gaps.
      if (link == ' ' || st.set_from[i] == 0) continue;
      const std::string head = "  SET " + std::to_string(i) + ": " +
                               (link == 'O'   ? "OR "
                                : link == 'C' ? "CHANGE "
                                              : "AND ") +
                               "POSITIONS " + num(st.set_from[i]) + " TO " + num(st.set_to[i]) +
                               " " + relation_text(st.set_relation[i]) + " ";
      // Wrapped, since a value can outgrow one line, the more so when readable() expands control
      // bytes into names.
      log.wrapped(head, quoted(st.set_value[i]));
    }
  }

  log.heading("SCREEN-#2");
  const bool wildcard = yn(st.wildcard_wanted) == "Y";
  if (!wildcard) {
    log.add("WILD-CARD MESSAGE: N");
  } else if (flag(st.wildcard_mode) == 'R' || flag(st.wildcard_mode) == 'r') {
    log.add("WILD-CARD MESSAGE: Y, REPLACING LINE " + num(st.wildcard_replace_line));
  } else {
    log.add("WILD-CARD MESSAGE: Y, ADDED AFTER LINE " + num(st.wildcard_add_line - 0.5) + " (" +
            num(st.wildcard_add_line) + ")");
  }
  if (wildcard) log.add("  MESSAGE: " + quoted(st.wildcard_text));
  log.add("SKIP AN ENTRY-LINE: " + yn(st.skip_line_wanted) +
          (yn(st.skip_line_wanted) == "Y" ? "   LINE: " + num(st.skip_line) : ""));
  // H and D are accepted in either case; a different answer, or none, is logged as N.
  const char sub = flag(st.subfile_target);
  log.add(std::string("SUB-FILE: ") + (sub == 'H' || sub == 'h'   ? "H (ON THE HARD-DISK)"
                                       : sub == 'D' || sub == 'd' ? "D (ON DISKETTE)"
                                                                  : "N"));

  log.heading("SCREEN-#3");
  log.add("ADDRESSEE-TITLE PREFIXES: " + yn(st.titles_wanted) +
          "   SPECIAL-EFFECTS PRINTING: " + (flag(st.effects_wanted) == 'Y' ? "Y" : "N"));
  std::string codes = "SPECIAL-EFFECTS CODES OF LINES 1-6:";
  for (int k = 1; k <= 6; ++k)
    codes += " " + std::to_string(k) + "=" + core::fit(st.line_effects[k], 1);
  log.add(codes);
  log.add("ADDITIONAL DATA 1: " + extra_text(st.extra1_spec, st.extra1_line, st.extra1_end_column));
  log.add("ADDITIONAL DATA 2: " + extra_text(st.extra2_spec, st.extra2_line, st.extra2_end_column));
  log.add("REARRANGE 1st 3-LINES: " + (yn(st.rearrange_wanted) == "Y"
                                           ? "ORDER-" + core::fit(st.rearrange_code, 1)
                                           : std::string("N")));
  log.add("RETURN-ADDRESS ON ENVELOPES: " + yn(st.return_address_wanted));
  // All five lines are logged, blank ones as empty quotes, so the numbers match the address lines.
  if (yn(st.return_address_wanted) == "Y")
    for (int i = 1; i <= 5; ++i)
      log.add("  " + std::to_string(i) + " " + quoted(trim_right(st.return_address[i])));
  log.add("RESTART RUN: " + (yn(st.restart_wanted) == "Y" ? "AT ENTRY-NO. " + num(st.restart_entry)
                                                          : std::string("N")));
  if (type == core::kUserCodesPrinterType) {
    log.heading("USER-DEFINED PRINTER CODES (PRINTER TYPE 17)");
    // The stored codes count from 1 and the PrinterCode values from 0, hence i - 1 for the name.
    // The codes are not trimmed, so blanks at their end show inside the quotes, and escape bytes
    // appear as <ESC>.
    for (int i = 1; i <= core::kPrinterCodeCount; ++i)
      log.add(std::to_string(i) + " " +
              std::string(core::printer_code_name(static_cast<core::PrinterCode>(i - 1))) + ": " +
              quoted(st.printer_codes[i]));
  }
  return log.lines;
}

}  // namespace quillary::parmlog
