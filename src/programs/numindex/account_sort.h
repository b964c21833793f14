// The account-number key file sorted by the chunk sort with merging: 10-byte keys (account
// number and record number), at most 3000 of them in memory at a time.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/session.h"
#include "run/chunk_sort.h"

namespace quillary::numindex {

constexpr std::uint64_t kAccountMemoryLimit = 38000;
constexpr std::uint64_t kAccountDefaultChunk = 3000;
constexpr std::uint64_t kAccountKeyCost = 10;
constexpr std::size_t kAccountKeyLength = 10;

struct AccountSortFiles {
  std::filesystem::path key_file, tindx, merga;
};

run::ChunkPlan account_chunk_plan(std::uint64_t n);

// Sorts every record of the key file into TINDX (flushed to the disk), with the progress
// line at row 6. Returns the number of keys. Throws platform::FileError.
std::uint64_t sort_account_keys(core::Session& session, const AccountSortFiles& files);

}  // namespace quillary::numindex
