// Keeping the account-number index (NAME.8) right when a program changes account numbers
// in the master file or frees a record: the record's entry leaves the index and, with its
// new account number, goes back at its sorted place. The index is ordered as its builder
// orders it, by the ten bytes of account number and record number (low byte first).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillary::core {

struct AccountChange {
  std::uint16_t record = 0;
  // The record's account number now (8 bytes); none when the record became free.
  std::optional<std::string> account;
};

// The index's bytes with each changed record's entry taken out and, for a record that
// keeps an entry, put back under its new account number at its sorted place. Records the
// index does not name stay out of it; bytes after the last whole entry stay at the end.
std::string apply_account_changes(const std::string& index,
                                  const std::vector<AccountChange>& changes);

// Applies the changes to the index file at `path`, replacing it atomically when its bytes
// change; a missing file is left missing. Throws platform::FileError.
void update_account_index(const std::filesystem::path& path,
                          const std::vector<AccountChange>& changes);

}  // namespace quillary::core
