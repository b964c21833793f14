/*
 * Runs the duplicates command: reads the options, finds the data directory and data set, has the
 * core search for near-duplicates and prints the groups as text or CSV. duplicates_command reads
 * the master file into one string, and both the search and the report functions work on that
 * string, so entry numbers in the groups point at the same bytes. parse runs first and touches no
 * files. The data set is only read; the one file written is the CSV report, when a name is given
 * for it.
 */
#include "launcher/duplicates_command.h"

#include <cctype>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "core/data_sets.h"
#include "core/menu_settings.h"
#include "core/near_duplicates.h"
#include "launcher/data_dir.h"
#include "launcher/launcher.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace quillary::launcher {

namespace fs = std::filesystem;

namespace {

constexpr int kErrorStatus = 1;
constexpr int kUsageStatus = 2;

constexpr const char* kUsage =
    "usage: quillary duplicates [--data DIR] [--data-set NAME] [--min-score N] [--csv FILE]\n"
    "\n"
    "Lists the groups of entries that are probably the same person or household, strongest\n"
    "first, each with its score (0-100) and the reasons. Only reads the data set.\n"
    "\n"
    "  --data DIR       the data directory (default: the one the system uses)\n"
    "  --data-set NAME  the data set (default: the one of the last run)\n"
    "  --min-score N    report pairs scoring at least N, 1 to 100 (default 60)\n"
    "  --csv FILE       write the report as CSV to FILE (\"-\": standard output)\n";

// An empty string means the option was not given, and duplicates_command then uses its default.
// parse refuses an empty data-set or CSV name, so those two cannot be set to empty by the user.
struct DuplicatesOptions {
  std::string data_dir, data_set, csv;
  int min_score = core::kDefaultMinScore;
};

// Returns the status so that a caller can report and leave in one statement. Messages go to
// standard error and stay out of a report sent to standard output.
int fail(const std::string& message, int status = kErrorStatus) {
  std::cerr << "quillary duplicates: " << message << "\n";
  return status;
}

// The option's value, or nothing (with the error said) when the command line ends.
const char* value_of(int& i, int argc, char** argv) {
  // On success i moves onto the value, so the caller's loop goes on behind it; at the end of the
  // command line i stays as it was.
  if (i + 1 >= argc) return nullptr;
  return argv[++i];
}

// Returns an error text, or "" when the options are good or help was asked for. Help ends the
// parsing at once, so later arguments are not checked. When an option is repeated the last value
// wins.
std::string parse(int argc, char** argv, DuplicatesOptions& o, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return "";
    }
    const char* v = nullptr;
    // The four options that take a value are tested together, so v is not null in the branches
    // below.
    if (a == "--data" || a == "--data-set" || a == "--min-score" || a == "--csv") {
      v = value_of(i, argc, argv);
      if (!v) return a + " needs a value";
    } else {
      return "unknown option " + a;
    }
    if (a == "--data") {
      o.data_dir = v;
    } else if (a == "--data-set") {
      o.data_set = core::normalize_data_set_name(v);
      if (o.data_set.empty())
        return std::string("--data-set: `") + v +
               "' is no data-set name (1 to 8 letters or digits)";
    } else if (a == "--min-score") {
      const std::string n = v;
      // Digits and length are checked before std::stoi, which would otherwise throw on "abc" or on
      // a number too large for int. "007" passes as 7, "0" and "101" fail the range, and "1000"
      // fails the length.
      if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(n) < 1 || std::stoi(n) > 100)
        return "--min-score takes a whole number from 1 to 100, not `" + n + "'";
      o.min_score = std::stoi(n);
    } else {
      o.csv = v;
      if (o.csv.empty()) return "--csv needs a file name";
    }
  }
  return "";
}

std::string csv_field(const std::string& text) {
  // Quotes are put on only where needed: for a comma, a quote, a line break or a leading blank,
  // which some readers would strip.
  if (text.find_first_of(",\"\r\n") == std::string::npos && (text.empty() || text.front() != ' '))
    return text;
  std::string out = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled, so 5" pipe is written as "5"" pipe".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string padded(std::string s, std::size_t n) {
  // Only pads; a longer text stays whole and pushes the rest of its line to the right.
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

// Right-aligns the number: 42 in width 5 gets three blanks in front. A number wider than the field
// is not cut.
std::string number_in(long n, std::size_t width) {
  std::string s = std::to_string(n);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Entry numbers start at 1, so entry 3 begins two record lengths into the file. n must come from a
// search over this same master, since substr throws when the start lies beyond the end.
core::MasterRecord entry_of(const std::string& master, long n) {
  return core::MasterRecord::parse(master.substr(
      static_cast<std::size_t>(n - 1) * core::kMasterRecordLength, core::kMasterRecordLength));
}

// Groups are numbered from 1 in the order they are given. Each lists its entries first and then
// its pairs as "a/b (score): reasons", which show why the entries were put together.
std::string text_report(const std::vector<core::DuplicateGroup>& groups, const std::string& master,
                        const std::string& data_set, int min_score) {
  std::string out = "Near-duplicates in data set " + data_set + ": " +
                    std::to_string(groups.size()) + (groups.size() == 1 ? " group" : " groups") +
                    " scoring " + std::to_string(min_score) + " or more\n";
  int k = 0;
  for (const core::DuplicateGroup& g : groups) {
    out += "\nGroup " + std::to_string(++k) + "  score " + std::to_string(g.score) + "  " +
           core::kind_text(g.kind) + "\n";
    for (long n : g.records) {
      const core::MasterRecord e = entry_of(master, n);
      std::string line = "  Entry #" + number_in(n, 5) + "  " +
                         padded(platform::cp437_to_utf8(core::display_name(e)), 26) + "  " +
                         platform::cp437_to_utf8(core::display_address(e));
      // Added only when there is a phone number, so that other lines do not end in blanks.
      if (const std::string p = core::display_phone(e); !p.empty()) line += "  " + p;
      out += line + "\n";
    }
    for (const core::DuplicatePairLine& p : g.pairs)
      out += "    " + std::to_string(p.a) + "/" + std::to_string(p.b) + " (" +
             std::to_string(p.score.score) + "): " + core::reasons_text(p.score) + "\n";
  }
  return out;
}

// One row per entry of each group; the reasons are those of the strongest pair the entry is
// part of.
std::string csv_report(const std::vector<core::DuplicateGroup>& groups, const std::string& master) {
  // The column score is that of the whole group and pair_score that of the entry's best pair, so
  // they can differ within a row. A new column has to be added both here and in the row below.
  std::string out = "group,score,kind,entry,name,address,phone,pair_score,reasons\r\n";
  int k = 0;
  for (const core::DuplicateGroup& g : groups) {
    ++k;
    for (long n : g.records) {
      // The strict comparison keeps the first of equally strong pairs. If entry 7 is in pairs
      // scoring 80 and 92, its row shows 92 and the reasons for that pair. An entry in no pair
      // leaves both columns empty.
      const core::DuplicatePairLine* best = nullptr;
      for (const core::DuplicatePairLine& p : g.pairs)
        if ((p.a == n || p.b == n) && (!best || p.score.score > best->score.score)) best = &p;
      const core::MasterRecord e = entry_of(master, n);
      // The kind text goes in unquoted, so it must hold no comma or quote; texts taken from the
      // entry pass through csv_field.
      out += std::to_string(k) + "," + std::to_string(g.score) + "," + core::kind_text(g.kind) +
             "," + std::to_string(n) + "," +
             csv_field(platform::cp437_to_utf8(core::display_name(e))) + "," +
             csv_field(platform::cp437_to_utf8(core::display_address(e))) + "," +
             csv_field(core::display_phone(e)) + "," +
             (best ? std::to_string(best->score.score) : "") + "," +
             csv_field(best ? core::reasons_text(best->score) : "") + "\r\n";
    }
  }
  return out;
}

// A nickname file in the data directory comes before the installed one. With neither, the search
// still runs with an empty table, and the warning goes to standard error so that CSV on standard
// output is not disturbed.
core::NicknameTable load_nicknames(const fs::path& data_dir) {
  std::error_code ec;
  fs::path file = data_dir / core::kNicknameFile;
  if (!fs::exists(file, ec)) {
    if (auto install = install_data_dir()) file = *install / core::kNicknameFile;
  }
  if (!fs::exists(file, ec)) {
    std::cerr << "quillary duplicates: no " << core::kNicknameFile
              << " in the data directory: nicknames are not matched\n";
    return {};
  }
  return core::NicknameTable::parse(platform::TextReader::read_all(file));
}

}  // namespace

// Returns 0 when a report was made, even one without groups, or when help was shown; 2 for a bad
// command line and 1 for other failures.
int duplicates_command(int argc, char** argv) {
  DuplicatesOptions o;
  bool help = false;
  if (std::string e = parse(argc, argv, o, help); !e.empty())
    return fail(e + "\n" + kUsage, kUsageStatus);
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  std::error_code ec;
  fs::path data_dir;
  if (!o.data_dir.empty()) {
    data_dir = fs::absolute(o.data_dir, ec);
  } else {
    auto d = default_data_dir();
    if (!d) return fail("no data directory: give --data DIR (HOME is not set)");
    data_dir = *d;
  }
  data_dir = data_dir.lexically_normal();
  if (!fs::is_directory(data_dir, ec))
    return fail("the data directory " + data_dir.string() + " does not exist");

  // Reading and searching may throw; the handler at the end turns a standard exception into a
  // message and status 1.
  try {
    platform::FileSystem files(data_dir, {});
    const std::string data_set = start_data_set(o.data_set, files, core::load_settings(files));
    if (data_set.empty()) return fail("no data set to look at: give --data-set NAME");
    if (!core::data_set_exists(files, data_set))
      return fail("there is no data set " + data_set + " in " + data_dir.string());
    const std::string master_name = core::data_set_files(data_set).master;
    const std::string master = platform::TextReader::read_all(files.resolve(master_name));
    std::vector<core::NotDuplicate> remembered;
    const std::string memory = core::not_duplicates_file(data_set);
    // The file of remembered pairs is optional; without it the list stays empty and the search
    // runs all the same.
    if (files.exists(memory))
      remembered =
          core::parse_not_duplicates(platform::TextReader::read_all(files.resolve(memory)));
    const auto groups =
        core::find_near_duplicates(master, load_nicknames(data_dir), o.min_score, remembered);

    if (o.csv.empty()) {
      std::cout << text_report(groups, master, data_set, o.min_score);
      return 0;
    }
    const std::string csv = csv_report(groups, master);
    // Here standard output carries the CSV alone, without the closing message, so it can be piped
    // into another program.
    if (o.csv == "-") {
      std::cout << csv;
      return 0;
    }
    const fs::path target = fs::absolute(o.csv, ec).lexically_normal();
    if (fs::is_directory(target, ec)) return fail(target.string() + " is a directory");
    // The report never takes the place of one of the data set's own files.
    if (target.parent_path() == data_dir) {
      const std::string name = target.filename().string();
      std::string upper;
      for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Refuses the data-set name with a one-character extension in any case: for DEMO, "demo.1"
      // has the length 4 + 2 and is refused, while "demo.csv" is accepted.
      if (upper.size() == data_set.size() + 2 &&
          upper.compare(0, data_set.size() + 1, data_set + ".") == 0)
        return fail(target.string() + " is a file of the data set " + data_set +
                    ": choose another name for the CSV file");
    }
    try {
      platform::write_file_atomic(target, csv);
    } catch (const std::exception& e) {
      // The file error names the file alone; the whole path tells which folder is wrong.
      return fail("cannot write " + target.string() + " (" + e.what() + ")");
    }
    std::cout << groups.size() << (groups.size() == 1 ? " group" : " groups") << " written to "
              << target.string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace quillary::launcher
