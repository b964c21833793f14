// Whole-file helpers for tests that look at what a program wrote.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillary::tests {

// The file's bytes; "" when it is missing.
std::string read_bytes(const std::filesystem::path& p);
// Writes `bytes` as the whole file; `executable` makes it runnable by its owner.
void write_bytes(const std::filesystem::path& p, std::string_view bytes, bool executable = false);

}  // namespace quillary::tests
