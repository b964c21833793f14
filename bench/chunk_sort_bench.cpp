// In-process timings of the chunk sort with merging on 65,535 keys, the two ways the index
// builders use it: account-number keys (10 bytes, chunks of 3000) and name keys (27 bytes,
// chunks of 1250), with the progress line of NUMINDEX drawn on a headless screen. The work
// files live in the temporary folder, so the figures are the program's work and the page
// cache's, without any flush.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "core/program.h"
#include "platform/headless/headless_console.h"
#include "programs/numindex/account_sort.h"
#include "run/chunk_sort.h"
#include "run/progress_line.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeys = 65535;

// Keys like the bench/index_bench.sh data set's: a dozen last names with a letter added,
// seven first names, a middle initial; account numbers below 100000; then the record number.
std::string make_keys(std::size_t key_length) {
  static const char* kLast[] = {"SMITH", "JONES",  "BROWN",   "TAYLOR",  "WILSON", "DAVIES",
                                "EVANS", "THOMAS", "JOHNSON", "ROBERTS", "WALKER", "WRIGHT"};
  static const char* kFirst[] = {"JOHN", "MARY", "ANN", "PETER", "SUSAN", "DAVID", "LINDA"};
  std::mt19937 rng(1);
  std::string out;
  for (std::size_t i = 1; i <= kKeys; ++i) {
    std::string key;
    if (key_length == 10) {
      char acct[16];
      std::snprintf(acct, sizeof acct, "%08u", static_cast<unsigned>(rng() % 100000));
      key = acct;
    } else {
      key = std::string(kLast[rng() % 12]) + static_cast<char>('A' + rng() % 26) +
            kFirst[rng() % 7] + static_cast<char>('A' + rng() % 26);
      key.resize(25, ' ');
    }
    key += static_cast<char>(i & 0xFF);
    key += static_cast<char>(i >> 8);
    out += key + "\r\n";
  }
  return out;
}

struct Folder {
  fs::path dir;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "chunk-sort-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// The name sort as NAMEINDX runs it (no progress line).
void BM_ChunkSortNames(benchmark::State& st) {
  Folder f;
  std::ofstream(f.dir / "PRSRTF", std::ios::binary) << make_keys(25);
  run::SortSpec sort_spec;
  sort_spec.record_length = 29;
  sort_spec.key_length = 27;
  sort_spec.plan = run::plan_chunks(kKeys, 28, 35000, 2000);
  sort_spec.trailer = std::string(29, '*');
  for (auto _ : st)
    run::chunk_sort({f.dir / "PRSRTF", f.dir / "TINDX", f.dir / "MERGA"}, kKeys, sort_spec,
                    nullptr);
}
BENCHMARK(BM_ChunkSortNames)->Unit(benchmark::kMillisecond);

// NUMINDEX's sort with its progress line, its flush of the result left out.
void BM_ChunkSortAccounts(benchmark::State& st) {
  Folder f;
  std::ofstream(f.dir / "LIST.8", std::ios::binary) << make_keys(10);
  platform::Config config;
  config.data_dir = f.dir;
  config.runtime_dir = f.dir / "run";
  config.headless = true;
  core::Session session(std::move(config), std::make_unique<platform::HeadlessConsole>(
                                               platform::HeadlessConsole::from_script_text("")));
  run::SortSpec sort_spec;
  sort_spec.record_length = 12;
  sort_spec.key_length = 10;
  sort_spec.plan = numindex::account_chunk_plan(kKeys);
  for (auto _ : st) {
    run::ProgressLine progress(session, 6, kKeys);
    run::chunk_sort(
        {f.dir / "LIST.8", f.dir / "TINDX", f.dir / "MERGA"}, kKeys, sort_spec,
        [&](std::uint64_t before, std::uint64_t written) { progress.show(before + written); });
    progress.show(kKeys);
  }
}
BENCHMARK(BM_ChunkSortAccounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillary
