// The merge of the sorted chunks: every chunk, sorted, is a run in one work file (MERGA),
// the runs one after another; one pass merges them all into the sorted file (TINDX). Each
// key is written three times in all (run, merge, result), whatever the number of chunks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "run/chunk_sort.h"

namespace quillary::run {

// Run r holds run_sizes[r] records of key_length + 2 bytes (key, CR LF), after the runs
// before it. The result holds every record in byte order of the keys; of equal keys the one
// of the later run goes first. Progress is told after every 20 records written and once at
// the end, as keys_before + the records written so far. `trailer` follows the last record.
// The read buffers share a fixed budget, so memory does not grow with the number of runs.
void merge_runs(const std::filesystem::path& runs, const std::vector<std::uint64_t>& run_sizes,
                std::size_t key_length, const std::filesystem::path& tindx,
                const SortProgress& progress, std::string_view trailer = {});

}  // namespace quillary::run
