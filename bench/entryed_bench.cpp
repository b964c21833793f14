// Duplicate checking of a new entry: the sorted name index of 32,000 entries is searched by
// binary search with a linear finish (O(log n) record reads), then the 1,000 name-additions
// records of the run are compared one by one. Both files are read through the record files
// the run opens, as the acceptance of an entry does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/records.h"
#include "platform/files.h"
#include "programs/entryed/duplicate_search.h"

namespace {

namespace fs = std::filesystem;
using quillary::platform::RecordFile;

constexpr long kIndexed = 32000;
constexpr long kAdditions = 1000;

std::string key_of(long i) { return "NAME" + std::to_string(100000 + 2 * i); }

struct DataSet {
  fs::path dir;
  std::unique_ptr<RecordFile> index, adds;
  DataSet() {
    std::string pattern = (fs::temp_directory_path() / "entryed-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    {
      std::ofstream out(dir / "LIST.4", std::ios::binary);
      for (long i = 0; i < kIndexed; ++i)
        out << quillary::core::NameIndexRecord{quillary::core::fit(key_of(i), 25),
                                               static_cast<std::uint16_t>(i + 1)}
                   .format();
      out << quillary::core::name_index_sentinel();
    }
    {
      std::ofstream out(dir / "LIST.6", std::ios::binary);
      for (long i = 0; i < kAdditions; ++i)
        out << quillary::core::NameIndexRecord{quillary::core::fit("ADDED" + std::to_string(i), 25),
                                               static_cast<std::uint16_t>(kIndexed + i + 1)}
                   .format();
    }
    index = std::make_unique<RecordFile>(dir / "LIST.4", 29, RecordFile::Mode::kRead);
    adds = std::make_unique<RecordFile>(dir / "LIST.6", 29, RecordFile::Mode::kReadWrite);
  }
  ~DataSet() {
    index.reset();
    adds.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  quillary::entryed::DuplicateHit find(const std::string& key) {
    return quillary::entryed::find_duplicate(
        key, kIndexed, kAdditions,
        [&](long n) { return index->read(static_cast<std::uint64_t>(n)); },
        [&](long n) { return adds->read(static_cast<std::uint64_t>(n)); });
  }
};

// A new name: every step of the search runs, all additions included.
void BM_DuplicateCheckNewName(benchmark::State& state) {
  DataSet data;
  long i = 0;
  for (auto _ : state) {
    // Keys between two indexed names, spread over the whole index.
    const std::string key = "NAME" + std::to_string(100000 + 2 * ((i * 7919) % kIndexed) + 1);
    benchmark::DoNotOptimize(data.find(key));
    ++i;
  }
  state.counters["reads"] = static_cast<double>(quillary::entryed::last_search_reads());
}
BENCHMARK(BM_DuplicateCheckNewName)->Unit(benchmark::kMicrosecond);

// A name found in the sorted index.
void BM_DuplicateCheckIndexedName(benchmark::State& state) {
  DataSet data;
  long i = 0;
  long reads = 0, searches = 0;
  for (auto _ : state) {
    const auto hit = data.find(key_of((i * 7919) % kIndexed));
    if (!hit.found) state.SkipWithError("an indexed name was not found");
    reads += quillary::entryed::last_search_reads();
    ++searches;
    ++i;
  }
  state.counters["reads"] =
      searches ? static_cast<double>(reads) / static_cast<double>(searches) : 0;
}
BENCHMARK(BM_DuplicateCheckIndexedName)->Unit(benchmark::kMicrosecond);

// A name among this run's additions (the last one: the whole file is compared).
void BM_DuplicateCheckLastAddition(benchmark::State& state) {
  DataSet data;
  for (auto _ : state) {
    const auto hit = data.find("ADDED" + std::to_string(kAdditions - 1));
    if (!hit.found) state.SkipWithError("the last addition was not found");
  }
}
BENCHMARK(BM_DuplicateCheckLastAddition)->Unit(benchmark::kMicrosecond);

}  // namespace
