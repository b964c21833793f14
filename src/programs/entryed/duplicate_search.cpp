#include "programs/entryed/duplicate_search.h"

#include <cmath>

#include "core/records.h"

namespace quillary::entryed {

namespace {

thread_local long g_reads = 0;

int compare(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

struct Rec {
  std::string key;
  std::uint16_t record = 0;
};

Rec read(const RecordReader& reader, long n, std::size_t key_length) {
  ++g_reads;
  std::string raw = reader(n);
  raw.resize(key_length + 2, ' ');
  return Rec{raw.substr(0, key_length),
             core::read_record_number(std::string_view(raw).substr(key_length, 2))};
}

DuplicateHit index_hit(long p, const Rec& rec) { return DuplicateHit{true, true, p, rec.record}; }

// Halving the step rounds to the nearest integer, halves upwards.
long half(long s) { return static_cast<long>(std::floor(static_cast<double>(s) / 2.0 + 0.5)); }

}  // namespace

long last_search_reads() { return g_reads; }

DuplicateHit find_duplicate(std::string_view key_in, long index_count, long additions,
                            const RecordReader& index, const RecordReader& adds,
                            std::size_t key_length) {
  g_reads = 0;
  const std::string key = core::fit(key_in, key_length);
  auto search_index = [&]() -> DuplicateHit {
    // An empty index has no record 1 to compare with (a blank key would match the blank
    // padding read past its end).
    if (index_count < 1) return {};
    Rec first = read(index, 1, key_length);
    const int c1 = compare(key, first.key);
    if (c1 < 0) return {};
    if (c1 == 0) return index_hit(1, first);
    Rec last = read(index, index_count, key_length);
    const int cl = compare(key, last.key);
    if (cl == 0) return index_hit(index_count, last);
    if (cl > 0) return {};
    long p = index_count / 2;
    long s = p;
    for (;;) {
      s = half(s);
      if (s < 1) s = 1;
      if (s == 1) {
        p = p - 1;
        break;
      }
      if (p < 1) {
        p = 1;
        break;  // the linear finish below starts at the first record
      }
      if (p > index_count) p = index_count;
      Rec r = read(index, p, key_length);
      const int c = compare(key, r.key);
      if (c == 0) return index_hit(p, r);
      p = c < 0 ? p - s : p + s;
    }
    if (p < 1) p = 1;
    // The last record is not smaller than the key, so the finish stops within the index;
    // the bound keeps a damaged (unsorted) index from running past its end.
    Rec r = read(index, p, key_length);
    while (compare(key, r.key) > 0 && p < index_count) {
      ++p;
      r = read(index, p, key_length);
    }
    if (compare(key, r.key) == 0) return index_hit(p, r);
    return {};
  };
  DuplicateHit hit = search_index();
  if (hit.found) return hit;
  for (long n = 1; n <= additions; ++n) {
    Rec r = read(adds, n, key_length);
    if (compare(key, r.key) == 0) return DuplicateHit{true, false, n, r.record};
  }
  return {};
}

}  // namespace quillary::entryed
