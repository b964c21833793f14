/*
 * Merges a chunk of keys in memory, read through its sorted order, with the sorted lines of merga
 * into tindx, then adds the trailer.
 */
#include "programs/nameindx/merge.h"

#include <cstring>

#include "programs/nameindx/record_stream.h"

namespace quillary::nameindx {

void merge_chunk(const std::filesystem::path& merga, std::uint64_t merged_count,
                 const KeyArray& keys, const std::vector<std::uint32_t>& order,
                 const std::filesystem::path& tindx, const SortProgress& progress,
                 std::uint64_t keys_before, std::string_view trailer) {
  const std::size_t len = keys.key_length;
  // Each line is the key plus CR LF. The two paths must differ, since opening the writer empties
  // tindx.
  BlockReader in(merga, len + 2);
  BlockWriter out(tindx);
  static const std::string blanks(256, ' ');
  auto merge_record = [&](std::uint64_t r) -> const char* {
    const char* p = in.at(r);
    return p ? p : blanks.data();  // a short MERGA reads as blank records
  };

  std::uint64_t r = 1;
  std::size_t i = 0;
  const std::size_t size = order.size();
  std::uint64_t written = 0;
  auto array_key_out = [&]() {
    out.write_line(keys.key(order[i]), len);
    ++i;
    ++written;
    if (progress && written % 20 == 0) progress(keys_before, written);
  };
  while (i < size && r <= merged_count) {
    const char* m = merge_record(r);
    // On a tie the array key goes first: array B, D and file A, B give A, B, B, D. All len bytes
    // are compared, so tied lines are identical.
    if (std::memcmp(m, keys.key(order[i]), len) >= 0) {
      array_key_out();
    } else {
      out.write_line(m, len);
      ++r;
    }
  }
  for (; r <= merged_count; ++r) out.write_line(merge_record(r), len);
  while (i < size) array_key_out();
  out.write(trailer);
  // Closed without forcing the data to the disk.
  out.finish(false);
  if (progress) progress(keys_before, written);
}

}  // namespace quillary::nameindx
