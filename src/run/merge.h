// One merge pass: the sorted result of the earlier chunks (MERGA) and the sorted array of
// the current chunk become one sorted file (TINDX).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "run/chunk_sort.h"

namespace quillary::run {

// MERGA holds merged_count records of key_length + 2 bytes. A merge record that is greater
// than or equal to the array key lets the array key go first, so equal keys put the array
// key first. Progress is told after every 20 array keys and once at the end;
// `trailer` follows the last record. With overwrite_target an existing TINDX is written over.
void merge_chunk(const std::filesystem::path& merga, std::uint64_t merged_count,
                 const KeyArray& keys, const std::vector<std::uint32_t>& order,
                 const std::filesystem::path& tindx, const SortProgress& progress,
                 std::uint64_t keys_before, std::string_view trailer = {},
                 bool overwrite_target = false);

}  // namespace quillary::run
