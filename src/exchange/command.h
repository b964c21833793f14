// The command lines `quillary import ...` and `quillary export ...`.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillary::exchange {

struct CommandContext {
  // The data directory when --data does not name one.
  std::optional<std::filesystem::path> default_data_dir;
  // Makes a data directory ready (created with the installation files when new); returns
  // an error text, or "".
  std::function<std::string(const std::filesystem::path&)> prepare_data_dir;
};

// argv[0] is "import" or "export". Returns the exit status (2 for a bad command line).
int exchange_command(int argc, char** argv, const CommandContext& context);

}  // namespace quillary::exchange
