#include "run/chunk_sort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

#include "run/merge.h"
#include "run/record_stream.h"

namespace quillary::run {

ChunkPlan plan_chunks(std::uint64_t n, std::uint64_t per_key_cost, std::uint64_t memory_limit,
                      std::uint64_t default_chunk) {
  ChunkPlan p;
  if (n == 0) return p;
  auto count_for = [n](std::uint64_t c) { return n / c + (c * (n / c) < n ? 1 : 0); };
  p.chunk_size = n <= default_chunk ? n : default_chunk;
  p.chunk_count = count_for(p.chunk_size);
  if (per_key_cost * p.chunk_size > memory_limit) {
    p.chunk_size = memory_limit / per_key_cost;
    p.chunk_count = count_for(p.chunk_size);
  }
  return p;
}

namespace {

struct Item {
  std::uint64_t prefix;  // key_prefix of the key
  std::uint32_t index;   // its position in the chunk
};

// A stable sort on the prefixes, a byte at a time from the last (least significant) byte to
// the first: no comparison, so no mispredicted branch per key. A byte that every key shares
// moves nothing and is skipped.
void sort_by_prefix(std::vector<Item>& a, std::vector<Item>& spare) {
  const std::size_t n = a.size();
  std::array<std::array<std::uint32_t, 256>, 8> count{};
  for (const Item& it : a)
    for (int b = 0; b < 8; ++b) ++count[b][(it.prefix >> (8 * b)) & 0xFF];
  spare.resize(n);
  for (int b = 0; b < 8; ++b) {
    std::array<std::uint32_t, 256>& at = count[b];
    if (at[(a[0].prefix >> (8 * b)) & 0xFF] == n) continue;
    std::uint32_t sum = 0;
    for (std::uint32_t& c : at) {
      const std::uint32_t here = c;
      c = sum;
      sum += here;
    }
    for (const Item& it : a) spare[at[(it.prefix >> (8 * b)) & 0xFF]++] = it;
    a.swap(spare);
  }
}

}  // namespace

std::vector<std::uint32_t> sorted_order(const KeyArray& keys) {
  const std::size_t len = keys.key_length;
  const std::size_t n = keys.size;
  std::vector<std::uint32_t> order(n);
  if (n == 0) return order;
  std::vector<Item> a(n), spare;
  for (std::size_t i = 0; i < n; ++i)
    a[i] = {key_prefix(keys.key(i), len), static_cast<std::uint32_t>(i)};
  sort_by_prefix(a, spare);
  // Keys that share their first eight bytes are ordered by the bytes after them, then by
  // position.
  if (len > 8) {
    auto before = [&](const Item& x, const Item& y) {
      const int c = compare_keys(keys.key(x.index) + 8, keys.key(y.index) + 8, len - 8);
      return c != 0 ? c < 0 : x.index < y.index;
    };
    for (std::size_t i = 0; i < n;) {
      std::size_t j = i + 1;
      while (j < n && a[j].prefix == a[i].prefix) ++j;
      if (j - i > 1)
        std::sort(a.begin() + static_cast<std::ptrdiff_t>(i),
                  a.begin() + static_cast<std::ptrdiff_t>(j), before);
      i = j;
    }
  }
  for (std::size_t i = 0; i < n; ++i) order[i] = a[i].index;
  return order;
}

namespace {

void remove_quietly(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

}  // namespace

void chunk_sort(const SortFiles& files, std::uint64_t n, const SortSpec& sort_spec,
                const SortProgress& progress, SortCounters* counters) {
  remove_quietly(files.tindx);
  remove_quietly(files.merga);
  BlockReader input(files.input, sort_spec.record_length);
  const std::size_t len = sort_spec.key_length;
  if (n == 0 || sort_spec.plan.chunk_size == 0) {
    BlockWriter out(files.tindx);
    out.write(sort_spec.trailer);
    out.finish(false);
    return;
  }

  KeyArray keys;
  keys.key_length = len;
  keys.bytes.resize(static_cast<std::size_t>(sort_spec.plan.chunk_size) * len);

  auto load = [&](std::uint64_t count) {
    keys.size = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
      const char* rec = input.next();
      char* dst = keys.bytes.data() + i * len;
      if (rec) {
        std::memcpy(dst, rec, len);
      } else {
        std::memset(dst, ' ', len);  // fewer records than N: missing ones read as blanks
      }
      ++keys.size;
      if (counters) ++counters->keys_loaded;
    }
  };
  // Writes the chunk in hand, sorted, at the end of `out`.
  auto write_sorted = [&](BlockWriter& out, std::uint64_t keys_before) {
    std::uint64_t written = 0;
    for (std::uint32_t i : sorted_order(keys)) {
      out.write_line(keys.key(i), len);
      ++written;
      if (progress && written % 20 == 0) progress(keys_before, written);
    }
    if (progress) progress(keys_before, written);
  };

  const std::uint64_t c = sort_spec.plan.chunk_size;
  if (n <= c) {
    load(n);
    BlockWriter out(files.tindx);
    write_sorted(out, 0);
    out.write(sort_spec.trailer);
    out.finish(false);
    return;
  }

  // Every chunk sorted into MERGA as a run of its own, then one merge of all the runs.
  std::vector<std::uint64_t> run_sizes;
  {
    BlockWriter runs(files.merga);
    for (std::uint64_t done = 0; done < n;) {
      const std::uint64_t size = std::min<std::uint64_t>(c, n - done);
      load(size);
      write_sorted(runs, done);
      run_sizes.push_back(size);
      done += size;
    }
    runs.finish(false);
  }
  merge_runs(files.merga, run_sizes, len, files.tindx, nullptr, sort_spec.trailer);
  remove_quietly(files.merga);
}

}  // namespace quillary::run
