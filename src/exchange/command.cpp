/*
 * Turns the words of an import or export command line into a request and runs it. One pass over
 * the arguments fills the request of the command named in argv[0]; options that belong to the
 * other command are rejected as unknown. Then the data directory is chosen, prepared and opened,
 * in that order, because the data set's name may have to come from the settings stored there. The
 * result is the exit status: 0 after help, 1 when the folder cannot be prepared, 2 for wrong
 * usage, otherwise what the import or export run returns.
 */
#include "exchange/command.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "core/data_sets.h"
#include "core/menu_settings.h"
#include "exchange/export.h"
#include "exchange/import.h"
#include "exchange/mapping.h"
#include "platform/clock.h"

namespace quillary::exchange {

namespace {

namespace fs = std::filesystem;

constexpr int kUsage = 2;

const char* kImportHelp =
    "usage: quillary import FILE [--data DIR] [--data-set NAME] [--format csv|vcard]\n"
    "                      [--map COLUMN=FIELD ...] [--dry-run] [--rejects FILE]\n"
    "                      [--keep-duplicates] [--encoding NAME] [--date-format ymd|mdy|dmy|none]\n"
    "Adds the rows of a CSV file or the cards of a vCard file to a data set as new entries.\n"
    "  --data-set NAME    the data set (created when it does not exist); default: the one\n"
    "                     the main menu used last\n"
    "  --format           csv or vcard; default: by the file's name and content\n"
    "  --map COLUMN=FIELD puts a column into a field (COLUMN= leaves it out); fields:\n"
    "                     %FIELDS%\n"
    "  --dry-run          shows the mapping and the first entries; stores nothing\n"
    "  --rejects FILE     writes the rows not stored (line, reason, the row) as CSV\n"
    "  --keep-duplicates  stores entries whose name key is already in the data set\n"
    "  --encoding NAME    the file's encoding (default: UTF-8, UTF-16 by its byte-order\n"
    "                     mark, else Windows-1252)\n"
    "  --date-format      how the import day is stamped into entries without a date\n"
    "                     column (default ymd; none: no stamp)\n";
const char* kExportHelp =
    "usage: quillary export [--data DIR] [--data-set NAME] [--format csv|vcard] [--selection]\n"
    "                       [-o FILE]\n"
    "Writes the active entries of a data set as CSV (UTF-8, a header row) or vCard 4.0.\n"
    "  --selection        the entries of the data set's current selection (its INDX-file)\n"
    "  -o FILE            the output file (default: the standard output)\n";

// Hands back the exit status so that a caller can report and leave in one `return`.
int usage(const std::string& why, bool import) {
  std::cerr << "quillary " << (import ? "import" : "export") << ": " << why << "\n"
            << "Try `quillary " << (import ? "import" : "export") << " --help'.\n";
  return kUsage;
}

}  // namespace

int exchange_command(int argc, char** argv, const CommandContext& context) {
  const bool import = std::strcmp(argv[0], "import") == 0;
  ImportRequest in;
  ExportRequest ex;
  std::optional<fs::path> data_dir;
  std::string data_set, format;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves `i` past it, so the loop does not
    // read it again as an option; false means the line ended.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // Help ends the run where it stands in the line: a wrong argument before it is reported first,
    // one after it is not looked at.
    if (a == "--help" || a == "-h") {
      std::string help = import ? kImportHelp : kExportHelp;
      // The 8 below is the length of the placeholder; the export help has none and is printed as
      // it is.
      if (const std::size_t at = help.find("%FIELDS%"); at != std::string::npos)
        help.replace(at, 8, target_keys_list());
      std::cout << help;
      return 0;
    } else if (a == "--data") {
      if (!value(v)) return usage("--data needs a folder", import);
      data_dir = v;
    } else if (a == "--data-set") {
      if (!value(data_set)) return usage("--data-set needs a name", import);
    } else if (a == "--format") {
      if (!value(format) || (format != "csv" && format != "vcard"))
        return usage("--format is csv or vcard", import);
    } else if (import && a == "--map") {
      if (!value(v) || v.find('=') == std::string::npos)
        return usage("--map needs COLUMN=FIELD", import);
      // Split at the first '=': "Notes=" gives column "Notes" and an empty field, and "A=B=C"
      // gives "A" and "B=C".
      in.maps.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
    } else if (import && a == "--dry-run") {
      in.dry_run = true;
    } else if (import && a == "--rejects") {
      if (!value(v)) return usage("--rejects needs a file", import);
      in.rejects = fs::path(v);
    } else if (import && a == "--keep-duplicates") {
      in.keep_duplicates = true;
    } else if (import && a == "--encoding") {
      if (!value(in.encoding)) return usage("--encoding needs a name", import);
    } else if (import && a == "--date-format") {
      if (!value(v)) return usage("--date-format needs ymd, mdy, dmy or none", import);
      if (v == "ymd") {
        in.date_format = 1;
      } else if (v == "mdy") {
        in.date_format = 2;
      } else if (v == "dmy") {
        in.date_format = 3;
      } else if (v == "none") {
        in.date_stamp = false;
      } else {
        return usage("--date-format is ymd, mdy, dmy or none", import);
      }
    } else if (!import && a == "--selection") {
      ex.selection = true;
    } else if (!import && (a == "-o" || a == "--output")) {
      if (!value(v)) return usage("-o needs a file", import);
      ex.output = fs::path(v);
    } else if (import && !a.empty() && a[0] != '-' && in.file.empty()) {
      // The first bare word is the file; a second one falls through to the error below, as does a
      // bare word in an export line.
      in.file = a;
    } else {
      return usage("unknown argument " + a, import);
    }
  }
  // Only known after the loop, since the file may stand before or after the options.
  if (import && in.file.empty()) return usage("which file? (quillary import FILE)", import);

  std::error_code ec;
  fs::path dir;
  if (data_dir) {
    dir = fs::absolute(*data_dir, ec);
  } else if (context.default_data_dir) {
    dir = *context.default_data_dir;
  } else {
    return usage("no data directory: give --data DIR (HOME is not set)", import);
  }
  dir = dir.lexically_normal();
  // Has to come before the settings are read from this folder. A context without the function
  // leaves the folder as it is.
  if (context.prepare_data_dir) {
    if (std::string e = context.prepare_data_dir(dir); !e.empty()) {
      std::cerr << "quillary: " << e << "\n";
      return 1;
    }
  }
  platform::FileSystem files(dir, {});
  // An empty name counts as none given, so the settings are asked; if they have none either,
  // `data_set` is still empty below and selects the first of the two messages.
  if (data_set.empty()) data_set = core::load_settings(files).data_set;
  const std::string name = core::normalize_data_set_name(data_set);
  if (name.empty())
    return usage(data_set.empty() ? "which data set? (--data-set NAME)"
                                  : "--data-set " + data_set + ": 1 to 8 letters or digits",
                 import);
  const char* today_env = std::getenv("QUILLARY_TODAY");
  std::optional<platform::DateTime> fixed;
  // An empty variable counts as unset.
  if (today_env && *today_env) fixed = platform::Clock::parse(today_env);
  if (import) {
    in.data_set = name;
    in.format = format;
    return run_import(files, in, platform::Clock(fixed).now(), std::cout, std::cerr);
  }
  ex.data_set = name;
  // Export settles its default here, while import passes an empty format on for run_import to deal
  // with.
  ex.format = format.empty() ? "csv" : format;
  platform::Config config;
  config.data_dir = dir;
  if (today_env && *today_env) config.today = today_env;
  return run_export(config, ex, std::cout, std::cerr);
}

}  // namespace quillary::exchange
