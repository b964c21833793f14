#include "run/chunk_sort.h"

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

std::vector<std::uint32_t> shell_sort(const KeyArray& keys) {
  const std::size_t n = keys.size;
  const std::size_t len = keys.key_length;
  std::vector<std::uint32_t> a(n);
  for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<std::uint32_t>(i);
  auto greater = [&](std::uint32_t x, std::uint32_t y) {
    return compare_keys(keys.key(x), keys.key(y), len) > 0;
  };
  // 1-based as the rule is written: A(1..n) is a[0..n-1].
  std::size_t d = n;
  for (;;) {
    d /= 2;
    if (d == 0) break;
    std::size_t k = n - d;
    for (std::size_t j = 1; j <= k; ++j) {
      std::size_t i = j;
      for (;;) {
        std::size_t l = i + d;
        if (!greater(a[i - 1], a[l - 1])) break;
        std::swap(a[i - 1], a[l - 1]);
        if (i <= d) break;  // I - D would fall below 1
        i -= d;
      }
    }
  }
  return a;
}

namespace {

void remove_quietly(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

void rename_or_throw(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec)
    throw platform::FileError(platform::FileError::Kind::kIo,
                              "cannot rename " + from.filename().string() + ": " + ec.message());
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
  auto write_sorted = [&](const std::filesystem::path& target, std::uint64_t keys_before,
                          bool final_output) {
    const bool report = final_output;
    std::vector<std::uint32_t> order = shell_sort(keys);
    BlockWriter out(target);
    std::uint64_t written = 0;
    for (std::uint32_t i : order) {
      out.write_line(keys.key(i), len);
      ++written;
      if (report && progress && written % 20 == 0) progress(keys_before, written);
    }
    if (final_output) out.write(sort_spec.trailer);
    out.finish(false);
    if (report && progress) progress(keys_before, written);
  };

  const std::uint64_t c = sort_spec.plan.chunk_size;
  if (n <= c) {
    load(n);
    write_sorted(files.tindx, 0, true);
    return;
  }

  load(c);
  write_sorted(files.merga, 0, false);
  std::uint64_t done = c;
  for (;;) {
    std::uint64_t size = std::min<std::uint64_t>(c, n - done);
    load(size);
    std::vector<std::uint32_t> order = shell_sort(keys);
    const bool last = done + size >= n;
    merge_chunk(files.merga, done, keys, order, files.tindx, progress, done,
                last ? std::string_view(sort_spec.trailer) : std::string_view(),
                /*overwrite_target=*/true);
    if (last) {
      remove_quietly(files.merga);
      break;
    }
    // TINDX takes the name MERGA. The old MERGA is done with; kept under the name TINDX it is
    // written over by the next merge, which saves the system finding new pages for it.
    if (!platform::exchange_files(files.tindx, files.merga)) {
      remove_quietly(files.merga);
      rename_or_throw(files.tindx, files.merga);
    }
    done += size;
  }
}

}  // namespace quillary::run
