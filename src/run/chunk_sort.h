// The memory-limited chunk sort with merging that both index builders use: the keys are
// read a chunk at a time into an array bounded by a byte budget, each chunk is sorted and
// written as a run of the work file MERGA, and the runs are merged into the sorted file in
// one pass, so memory does not grow with N.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quillary::run {

struct ChunkPlan {
  std::uint64_t chunk_size = 0;   // keys per chunk, C
  std::uint64_t chunk_count = 0;  // chunks for N keys
  bool operator==(const ChunkPlan&) const = default;
};

// C = the default chunk (or N when smaller); when per_key_cost * C exceeds the budget,
// C = budget / per_key_cost; the count is N / C rounded up.
ChunkPlan plan_chunks(std::uint64_t n, std::uint64_t per_key_cost, std::uint64_t memory_limit,
                      std::uint64_t default_chunk);

// Byte-wise comparison of two keys of len bytes (as memcmp), eight bytes at a time.
inline int compare_keys(const char* a, const char* b, std::size_t len) {
  std::size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
  }
  for (; i < len; ++i) {
    const unsigned char p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[i]);
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

// The first eight bytes of a key (fewer when the key is shorter, the rest as zeros) as a
// number that orders as the bytes do: equal prefixes leave the order to the bytes after them.
inline std::uint64_t key_prefix(const char* key, std::size_t len) {
  if (len >= 8) {
    std::uint64_t x;
    std::memcpy(&x, key, 8);
    return __builtin_bswap64(x);
  }
  std::uint64_t x = 0;
  for (std::size_t i = 0; i < 8; ++i)
    x = (x << 8) | (i < len ? static_cast<unsigned char>(key[i]) : 0u);
  return x;
}

// Keys held in one contiguous array, key i (0-based) at i * key_length.
struct KeyArray {
  std::vector<char> bytes;
  std::size_t key_length = 0;
  std::size_t size = 0;
  const char* key(std::size_t i) const { return bytes.data() + i * key_length; }
};

// The order of a chunk's keys, ascending and byte-wise on the whole key, as positions into
// the array; equal keys keep their positions' order. (Equal keys are equal bytes, so which
// of them goes first changes nothing written.)
std::vector<std::uint32_t> sorted_order(const KeyArray& keys);

struct SortFiles {
  std::filesystem::path input;  // records of record_length, the key in the first key_length
  std::filesystem::path tindx;  // sorted output: key + CR LF per record
  std::filesystem::path merga;  // the merge result of the chunks so far
};

struct SortSpec {
  std::size_t record_length = 0;  // input record, line end included
  std::size_t key_length = 0;
  ChunkPlan plan;
  std::string trailer;  // bytes written after the last sorted record (an end record)
};

// Told after every 20 keys of a chunk written in order and at the end of each chunk: the
// keys of the earlier chunks and those of this chunk written so far.
using SortProgress = std::function<void(std::uint64_t keys_before, std::uint64_t written)>;
// Told before a chunk's keys are loaded; lets the caller count what was loaded when
// memory runs out.
struct SortCounters {
  std::uint64_t keys_loaded = 0;
};

// Sorts the first n records of files.input into files.tindx (n + nothing else: the caller
// adds any end record). Removes MERGA when done. Throws platform::FileError when a work
// file cannot be written and std::bad_alloc when the key array cannot be had.
void chunk_sort(const SortFiles& files, std::uint64_t n, const SortSpec& sort_spec,
                const SortProgress& progress, SortCounters* counters = nullptr);

}  // namespace quillary::run
