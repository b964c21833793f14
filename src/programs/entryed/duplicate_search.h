// The duplicate search of a new entry's name key: the sorted name index by binary search
// with a linear finish, then the name-additions file in the order the entries were added.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillary::entryed {

// Reads record n (from 1) of a 29-byte name-index or name-additions file.
using RecordReader = std::function<std::string(long n)>;

struct DuplicateHit {
  bool found = false;
  bool in_index = false;     // found in the sorted name index (else among the additions)
  long position = 0;         // index position, or additions record number
  std::uint16_t record = 0;  // the master record number of the entry found
};

// `key` is cut or padded to the key length; keys compare as byte strings.
// index_count: records 1..index_count of the sorted index are in ascending key order.
// additions: how many name-additions records to look through.
DuplicateHit find_duplicate(std::string_view key, long index_count, long additions,
                            const RecordReader& index, const RecordReader& adds,
                            std::size_t key_length = 25);

// Index records read by the last find_duplicate call (for the benchmark's report).
long last_search_reads();

}  // namespace quillary::entryed
