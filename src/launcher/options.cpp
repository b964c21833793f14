/*
 * Turns the launcher's arguments into an Options record or a single error text, and holds the help
 * text. parse_options makes one pass over the arguments, checking each value as it is met, and
 * judges combinations of options only after the pass. A --set assignment is tried on a throwaway
 * chain state here, so a bad field or number is refused before any directory is touched. The
 * launcher applies the accepted assignments later, when it writes the hand-over for --start.
 */
#include "launcher/options.h"

#include <cmath>
#include <cstdlib>

#include "core/chain_state.h"
#include "core/data_sets.h"

namespace quillary::launcher {

namespace {

// Accepts capitals only, so the caller must run the name through upper() first.
bool valid_program_name(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// A number written in decimal: an optional sign, digits with at most one decimal point, and
// an optional exponent. Hexadecimal, "inf", "nan", blanks and values beyond the range of a
// single-precision number are not numbers of the chain state.
bool decimal_number(const std::string& v) {
  // One cursor moves over sign, digits and exponent in turn. For "-1.5e3" it stops at the 'e'
  // (index 4), then at the end (6), and the value -1500 is in range.
  std::size_t i = 0;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < v.size(); ++i) {
    if (v[i] >= '0' && v[i] <= '9')
      digits = true;
    else if (v[i] == '.' && !point)
      point = true;
    else
      break;
  }
  // Refuses "", "+" and ".", which have no digit before the exponent; "5." and ".5" pass.
  if (!digits) return false;
  if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
    if (i == first) return false;
  }
  // Anything left over makes the text no number: "0x10" stops at the 'x' and "1.2.3" at the second
  // point. This has to come before strtod, which would accept hexadecimal.
  if (i != v.size()) return false;
  const double d = std::strtod(v.c_str(), nullptr);
  // The range is tested in double precision: "1e999" becomes infinite and "1e39" is finite but
  // above the limit, so both fail.
  return std::isfinite(d) && std::fabs(d) <= 3.4028234e38;
}

// Whether FIELD (with its indexes) holds a number: a text field takes any value.
bool numeric_field(const std::string& lhs) {
  core::ChainState probe;
  // The type is found by trial: a field that takes "0" but refuses "x" is numeric.
  return core::set_field(probe, lhs + "=0").empty() && !core::set_field(probe, lhs + "=x").empty();
}

// The error of one --set FIELD=VALUE, or nothing.
std::string assignment_error(const std::string& assignment) {
  core::ChainState probe;
  // Runs first so that set_field's own message is the one reported when it refuses the assignment.
  std::string e = core::set_field(probe, assignment);
  if (!e.empty()) return e;
  // Splits at the first '=', so a text value may itself contain one: "F=a=b" gives the value
  // "a=b".
  const auto eq = assignment.find('=');
  const std::string lhs = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  if (numeric_field(lhs) && !decimal_number(value))
    return lhs + " is a number: write it in decimal, not '" + value + "'";
  return {};
}

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

// Stops at the first error. The options may then be partly filled, so callers must look at `error`
// before using them.
ParseResult parse_options(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string e) {
    r.error = std::move(e);
    return r;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inline_value;
    // Splits "--name=value" at the first '=': "--set=F=1" becomes "--set" with the value "F=1".
    if (arg.rfind("--", 0) == 0) {
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        inline_value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Takes the inline value if there is one, else the next argument, advancing `i` so that the
    // loop does not read it as an option. The next argument is taken even when it starts with
    // "--".
    auto value = [&](std::string& out) -> bool {
      if (inline_value) {
        out = *inline_value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version" || arg == "-V") {
      o.version = true;
    } else if (arg == "--headless") {
      if (inline_value) return fail("--headless takes no value");
      o.headless = true;
    } else if (arg == "--data" || arg == "--data-set" || arg == "--keys" || arg == "--screens" ||
               arg == "--start" || arg == "--set") {
      // The empty test catches "--data=" and an empty argument, for which value() still succeeds.
      if (!value(v) || v.empty()) return fail(arg + " needs a value");
      if (arg == "--data") {
        o.data_dir = std::filesystem::path(v);
      } else if (arg == "--data-set") {
        o.data_set = core::normalize_data_set_name(v);
        if (o.data_set.empty())
          return fail("data-set name '" + v + "' is not 1 to 8 letters or digits");
      } else if (arg == "--keys") {
        o.keys_file = v;
      } else if (arg == "--screens") {
        o.screens_file = v;
      } else if (arg == "--start") {
        o.start_program = upper(v);
        if (!valid_program_name(o.start_program))
          return fail("program name '" + v + "' is not 1 to 8 letters or digits");
      } else {
        std::string e = assignment_error(v);
        if (!e.empty()) return fail("--set " + v + ": " + e);
        // Kept as written and in command-line order, because the launcher applies the list from
        // front to back.
        o.assignments.push_back(v);
      }
    } else {
      // Quotes args[i] because `arg` has already lost any "=value" part.
      return fail("unknown argument '" + args[i] + "'");
    }
  }
  // Help and version skip the combination checks below, so "--headless --help" works without
  // --keys; an error met during the pass still wins.
  if (o.help || o.version) return r;
  if (o.headless && o.keys_file.empty()) return fail("--headless needs --keys FILE");
  if (!o.headless && !o.keys_file.empty()) return fail("--keys is only used with --headless");
  if (!o.headless && !o.screens_file.empty()) return fail("--screens is only used with --headless");
  if (o.start_program.empty() && !o.assignments.empty())
    return fail("--set is only used with --start PROGRAM");
  return r;
}

std::string usage_text() {
  return R"(Usage: quillary [--data DIR] [--data-set NAME]
                [--headless --keys FILE [--screens FILE]]
                [--start PROGRAM [--set FIELD=VALUE]...]
       quillary render ...
       quillary duplicates [--data DIR] [--data-set NAME] [--min-score N] [--csv FILE]
       quillary import FILE [--data DIR] [--data-set NAME] [--dry-run] ...
       quillary export [--data DIR] [--data-set NAME] [--format csv|vcard] ...
       quillary --help | --version

Starts the mailing-list system at its main menu (80x25 terminal).

  --data DIR         data directory (default: $XDG_DATA_HOME/quillary or
                     ~/.local/share/quillary); created with the demo data set
                     on first use
  --data-set NAME    open data set NAME (1 to 8 letters or digits), creating it
                     when it does not exist, instead of asking for one
  --headless         run without a terminal: keys from the key script, screens
                     written as text
  --keys FILE        the key script of a headless run
  --screens FILE     where a headless run writes its screen dumps
  --start PROGRAM    start PROGRAM (for example LBLSCRN1) instead of the main
                     menu, with the chain state the main menu sets
  --set FIELD=VALUE  set a chain-state field for --start (field[i]=value for
                     arrays; numbers in decimal); may be repeated
  render ...         lay printer output out on pages (see `quillary render --help`)
  duplicates ...     list entries that are probably the same person or household
                     (see `quillary duplicates --help`)
  import FILE ...    add the rows of a CSV or vCard file as new entries
                     (see `quillary import --help`)
  export ...         write the entries as CSV or vCard (see `quillary export --help`)
  --help, --version  this text; the version

Exit status: 0 when the system ends (Option 14), 3 when a headless key script
is used up, 4 when the backup after leaving the system failed, 1 or 2 on errors.
Settings: QUILLARY_PRINTER, QUILLARY_TODAY, QUILLARY_DRIVE_A..Z in the
environment or in DIR/quillary.conf (see README.md).
)";
}

}  // namespace quillary::launcher
