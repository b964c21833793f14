#include "run/merge.h"

#include <cstring>

#include "run/record_stream.h"

namespace quillary::run {

void merge_chunk(const std::filesystem::path& merga, std::uint64_t merged_count,
                 const KeyArray& keys, const std::vector<std::uint32_t>& order,
                 const std::filesystem::path& tindx, const SortProgress& progress,
                 std::uint64_t keys_before, std::string_view trailer, bool overwrite_target) {
  const std::size_t len = keys.key_length;
  const std::size_t rec_len = len + 2;
  BlockReader in(merga, rec_len);
  BlockWriter out(tindx, /*write_behind=*/false, overwrite_target);
  const std::string blank_line = std::string(len, ' ') + "\r\n";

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
  // Writes merge records r to upto - 1, all in the block in hand, as they stand.
  auto merge_run_out = [&](const char* base, std::uint64_t upto) {
    out.write(base, static_cast<std::size_t>(upto - r) * rec_len);  // each is key + CR LF
    r = upto;
  };

  while (i < size && r <= merged_count) {
    const char* base = in.at(r);
    if (!base) {  // MERGA shorter than it should be: its missing records read as blanks
      out.write(blank_line);
      ++r;
      continue;
    }
    const char* a = keys.key(order[i]);
    // A merge record greater than or equal to the array key lets the array key go first.
    if (compare_keys(base, a, len) >= 0) {
      array_key_out();
      continue;
    }
    // Merge records smaller than the array key go out as one run: the run's end is found by
    // galloping through the block in hand, then halving.
    const std::uint64_t last = std::min(in.block_last(), merged_count);
    auto rec = [&](std::uint64_t k) { return base + (k - r) * rec_len; };
    std::uint64_t lo = r, hi = last + 1, step = 1;
    for (;;) {
      const std::uint64_t probe = r + step;
      if (probe > last) break;
      if (compare_keys(rec(probe), a, len) >= 0) {
        hi = probe;
        break;
      }
      lo = probe;
      step *= 2;
    }
    while (hi - lo > 1) {
      const std::uint64_t mid = lo + (hi - lo) / 2;
      if (compare_keys(rec(mid), a, len) >= 0) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    merge_run_out(base, hi);
  }
  while (r <= merged_count) {
    const char* base = in.at(r);
    if (!base) {
      out.write(blank_line);
      ++r;
      continue;
    }
    merge_run_out(base, std::min(in.block_last(), merged_count) + 1);
  }
  while (i < size) array_key_out();
  out.write(trailer);
  out.finish(false);
  if (progress) progress(keys_before, written);
}

}  // namespace quillary::run
