// In-process timings of the selection and the index builders on 65,535 entries. The
// whole-process comparison with the operating system's sort and copy is bench/index_bench.sh.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "core/program.h"
#include "core/records.h"
#include "platform/headless/headless_console.h"
#include "programs/nameindx/nameindx.h"
#include "programs/numindex/numindex.h"
#include "programs/select/select.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

// Runs the programs' entry functions inside the benchmark process, on a headless session over a
// temporary folder. make_master produces the bytes of a master file from a fixed seed,
// BenchSession stores them as LIST.1 and holds the session, and each benchmark sets chain state
// fields before it calls the programs. The programs work on that shared state and on the files, so
// what a run needs is put back before the next one.
constexpr std::size_t kEntries = 65535;

std::string make_master(std::size_t n) {
  static const char* kLast[] = {"SMITH", "JONES",  "BROWN",   "TAYLOR",  "WILSON", "DAVIES",
                                "EVANS", "THOMAS", "JOHNSON", "ROBERTS", "WALKER", "WRIGHT"};
  static const char* kFirst[] = {"JOHN", "MARY", "ANN", "PETER", "SUSAN", "DAVID", "LINDA"};
  static const char* kCity[] = {"BOSTON", "CHICAGO", "DENVER", "AUSTIN", "SEATTLE", "MIAMI"};
  std::mt19937 rng(1);
  std::string out;
  out.reserve(n * core::kMasterRecordLength);
  for (std::size_t i = 0; i < n; ++i) {
    core::MasterRecord r;
    // Twelve names, 26 letters and seven first names give 2,184 combinations, so 65,535 entries
    // hold about 30 of each and the name sort meets many equal names.
    std::string last = std::string(kLast[rng() % 12]) + static_cast<char>('A' + rng() % 26);
    r.set(core::master::kFormat, "L");
    r.set(core::master::kName, core::pack_name_key({last, kFirst[rng() % 7], "Q"}));
    r.set(core::master::kCity, kCity[rng() % 6]);
    char zip[16];
    std::snprintf(zip, sizeof zip, "%05u", static_cast<unsigned>(rng() % 100000));
    r.set(core::master::kZip, zip);
    char acct[16];
    // Padding to eight digits makes text order agree with numeric order.
    std::snprintf(acct, sizeof acct, "%08u", static_cast<unsigned>(rng() % 100000));
    r.set(core::master::kAccount, acct);
    r.set(core::master::kCat1, std::string(1, static_cast<char>('A' + rng() % 4)));
    r.set(core::master::kActive, "A");
    out += r.format();
  }
  return out;
}

struct BenchSession {
  fs::path dir;
  std::unique_ptr<core::Session> session;
  BenchSession() {
    std::string pattern = (fs::temp_directory_path() / "index-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    platform::Config config;
    config.data_dir = dir;
    config.runtime_dir = dir / "run";
    config.headless = true;
    session = std::make_unique<core::Session>(std::move(config),
                                              std::make_unique<platform::HeadlessConsole>(
                                                  platform::HeadlessConsole::from_script_text("")));
    core::set_data_set_files(session->state, "LIST");
    session->state.display_type = 7;
  }
  // The error_code form of remove_all reports a failure without throwing, which a destructor must
  // not do.
  ~BenchSession() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The stream is a temporary, so the file is closed when the statement ends and complete before a
  // program opens it. An existing file is replaced.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
};

// Three criteria (a category, a ZIP range and a user-defined set) and a two-key sort.
void BM_SelectThreeCriteriaTwoKeys(benchmark::State& st) {
  BenchSession b;
  b.write("LIST.1", make_master(kEntries));
  core::ChainState& s = b.session->state;
  s.option_number = 5;
  s.category_selection = "Y";
  s.category_combination = 1;
  // make_master spreads this category evenly over A to D, so these two codes cover about half of
  // the entries; the ZIP range below covers about 80 %.
  s.cat1_codes[1] = "A";
  s.cat1_codes[2] = "B";
  s.cat1_code_count = 2;
  s.zip_range_wanted = "Y";
  s.zip_low = "10000";
  s.zip_high = "89999";
  s.user_sets_wanted = "Y";
  s.set_count = 1;
  s.set_link[1] = "A";
  s.set_from[1] = 120;
  s.set_to[1] = 135;
  s.set_relation[1] = "B";
  // Padded to 16 characters, the width of positions 120 to 135 counted inclusively.
  s.set_value[1] = core::fit("MIAMI", 16);
  s.sort_field[1] = 10;
  s.sort_field[2] = 23;
  s.sort_key_count = 2;
  s.sort_direction = "A";
  // run_select works on the session's own state, so each iteration starts again from this copy.
  // Copying it back falls inside the timing.
  const core::ChainState start = s;
  for (auto _ : st) {
    s = start;
    core::Next next = select::run_select(*b.session);
    benchmark::DoNotOptimize(next);
  }
  st.counters["selected"] = b.session->state.entry_count;
}
BENCHMARK(BM_SelectThreeCriteriaTwoKeys)->Unit(benchmark::kMillisecond);

// Option 3 in one process: PRSRTF, the name index, the reorder and the account index.
void BM_Option3Chain(benchmark::State& st) {
  BenchSession b;
  const std::string master = make_master(kEntries);
  // Maps the program names to their functions, so the whole chain runs in this process, starting
  // at SELECT.
  const core::ProgramRegistry chain = {{"SELECT", &select::run_select},
                                       {"NAMEINDX", &nameindx::run_nameindx},
                                       {"NUMINDEX", &numindex::run_numindex}};
  for (auto _ : st) {
    // The chain reorders the master file, so without a fresh LIST.1 the next iteration would start
    // from sorted entries. Writing it stays outside the timing.
    st.PauseTiming();
    b.write("LIST.1", master);
    b.session->state.option_number = 3;
    st.ResumeTiming();
    core::Next next = core::run_chain(*b.session, chain, "SELECT");
    benchmark::DoNotOptimize(next);
  }
}
BENCHMARK(BM_Option3Chain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillary
