#include "run/chunk_sort.h"

#include <algorithm>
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

std::vector<std::uint32_t> sorted_order(const KeyArray& keys) {
  const std::size_t len = keys.key_length;
  std::vector<std::uint32_t> a(keys.size);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint32_t>(i);
  std::sort(a.begin(), a.end(), [&](std::uint32_t x, std::uint32_t y) {
    return compare_keys(keys.key(x), keys.key(y), len) < 0;
  });
  return a;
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
