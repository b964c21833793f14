// The command line of the `quillary` command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillary::launcher {

struct Options {
  std::optional<std::filesystem::path> data_dir;  // --data DIR
  std::string data_set;                           // --data-set NAME (upper case)
  bool headless = false;                          // --headless
  std::filesystem::path keys_file;                // --keys FILE
  std::filesystem::path screens_file;             // --screens FILE
  std::string start_program;                      // --start PROGRAM (upper case)
  std::vector<std::string> assignments;           // --set FIELD=VALUE, in order
  bool help = false, version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult parse_options(const std::vector<std::string>& args);

std::string usage_text();

}  // namespace quillary::launcher
