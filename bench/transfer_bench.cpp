// Whole-process transfers through the real executables: the leaving program writes its
// hand-over and execs the next one, which loads, reads the hand-over and draws its first
// screen before it takes its first key. A headless run of the `quillary` command goes
// back and forth between MENU and ENTRYED (option 1, then F1 back to the menu), or SECONDOP
// (option 2) in BM_TransferToSecondop; the cost of one transfer is the difference to a run
// without transfers, divided by their number. The floor it is compared with, timed in the
// same iterations the same way, is a chain of execs of a static program that does nothing
// (exec_floor). The starts of single programs
// (BM_ProgramStart, BM_ProgramToFirstScreen) are timed against one start of exec_floor in
// the same iterations; every benchmark here also counts the page faults per start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The executables timed: the build's, or another program folder (QUILLARY_BENCH_BIN) so that
// builds with other link options can be compared on the same machine.
const fs::path kBin = [] {
  const char* other = std::getenv("QUILLARY_BENCH_BIN");
  return fs::path(other && *other ? other : QUILLARY_BIN_DIR);
}();

// One menu-to-program-and-back round, two transfers: the menu's option, Enter, F1 back.
struct Round {
  const char* option;   // "1": ENTRYED, which prints (shared C library, rendering module)
  const char* program;  // "2": SECONDOP, linked wholly static like MENU
};
constexpr Round kEntryed{"1", "ENTRYED"};
constexpr Round kSecondop{"2", "SECONDOP"};

fs::path temp_dir() {
  std::string tmpl = (fs::temp_directory_path() / "quillary-bench-transfer-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
  return tmpl;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program with its output thrown away; returns its exit status (-1 when signalled).
// `faults`, when given, receives the page faults the process (and any program it became)
// took.
int run(const std::vector<std::string>& args, long* faults = nullptr) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  if (faults) *faults = usage.ru_minflt + usage.ru_majflt;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A data folder with the demo data set and key scripts of 0 and `rounds` rounds.
class Chain {
 public:
  explicit Chain(int rounds, Round round = kEntryed)
      : dir_(temp_dir()), rounds_(rounds), round_(round) {
    // The settings of the caller's environment would change what the programs do.
    for (const char* var : {"QUILLARY_PRINTER", "QUILLARY_DATA_SET", "QUILLARY_RUNTIME",
                            "QUILLARY_PROGRAM_DIR", "QUILLARY_SCREENS"})
      unsetenv(var);
    setenv("QUILLARY_TODAY", "1990-06-15 10:30:00", 1);
    std::string script;
    for (int i = 0; i < rounds; ++i) script += std::string(round.option) + "<Enter><F1>";
    std::ofstream(dir_ / "none") << "";
    std::ofstream(dir_ / "rounds") << script;
  }
  ~Chain() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Exit status 3: the key script was used up, at the menu, as it should be.
  bool run_script(const char* script, const fs::path& screens = {}, long* faults = nullptr) const {
    std::vector<std::string> args = {(kBin / "quillary").string(),
                                     "--data",
                                     (dir_ / "data").string(),
                                     "--data-set",
                                     "DEMO",
                                     "--headless",
                                     "--keys",
                                     (dir_ / script).string()};
    if (!screens.empty()) {
      args.push_back("--screens");
      args.push_back(screens.string());
    }
    return run(args, faults) == 3;
  }

  // Once, with screens: every round reached its program and came back to the menu.
  std::string check() const {
    std::string script;
    for (int i = 0; i < rounds_; ++i)
      script += std::string(round_.option) + "<Enter><dump><F1><dump>";
    std::ofstream(dir_ / "checked") << script;
    if (!run_script("checked", dir_ / "screens")) return "the checked run did not end at the menu";
    const std::string screens = read_file(dir_ / "screens");
    const std::string visited = std::string(" ") + round_.program + " ---";
    int visits = 0, menu = 0;
    for (std::size_t p = 0; (p = screens.find("--- screen ", p)) != std::string::npos; ++p) {
      const std::size_t end = screens.find('\n', p);
      const std::string header = screens.substr(p, end - p);
      if (header.find(visited) != std::string::npos) ++visits;
      if (header.find(" MENU ---") != std::string::npos) ++menu;
    }
    // The last dump of the script and the dump at its end are both of the menu.
    if (visits != rounds_ || menu < rounds_)
      return "expected " + std::to_string(rounds_) + " visits of " + round_.program + ", saw " +
             std::to_string(visits) + " (and " + std::to_string(menu) + " menu screens)";
    return "";
  }

  int transfers() const { return 2 * rounds_; }
  fs::path data_dir() const { return dir_ / "data"; }
  fs::path script(const char* name) const { return dir_ / name; }

 private:
  fs::path dir_;
  int rounds_;
  Round round_;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The time of one transfer. Each iteration times a run of the whole chain and a run that
// stops at the first menu screen (launcher, data folder, first MENU start), and reports
// their difference per transfer.
void time_transfers(benchmark::State& st, Round round) {
  const int rounds = static_cast<int>(st.range(0));
  Chain chain(rounds, round);
  if (!chain.run_script("none")) {  // creates the data folder with the demo data set
    st.SkipWithError("the launcher did not reach the menu");
    return;
  }
  if (std::string e = chain.check(); !e.empty()) {
    st.SkipWithError(e.c_str());
    return;
  }
  const std::string floor_execs = std::to_string(chain.transfers());
  double total_chain = 0, total_base = 0;
  std::vector<double> transfer, floor, faults, floor_faults;
  for (auto _ : st) {
    long base_f = 0, chain_f = 0, floor_f = 0, floor_chain_f = 0;
    const auto t0 = Clock::now();
    const bool base_ok = chain.run_script("none", {}, &base_f);
    const auto t1 = Clock::now();
    const bool chain_ok = chain.run_script("rounds", {}, &chain_f);
    const auto t2 = Clock::now();
    // The floor in the same iteration (A B A B): as many execs of a static program that
    // does nothing, less its own start.
    const bool floor_ok = run({QUILLARY_EXEC_FLOOR, "0"}, &floor_f) == 0;
    const auto t3 = Clock::now();
    const bool floor_chain_ok = run({QUILLARY_EXEC_FLOOR, floor_execs}, &floor_chain_f) == 0;
    const auto t4 = Clock::now();
    if (!base_ok || !chain_ok || !floor_ok || !floor_chain_ok) {
      st.SkipWithError("a run did not end at the menu");
      break;
    }
    const double base = seconds(t1 - t0), whole = seconds(t2 - t1);
    total_base += base;
    total_chain += whole;
    transfer.push_back((whole - base) / chain.transfers());
    floor.push_back((seconds(t4 - t3) - seconds(t3 - t2)) / chain.transfers());
    faults.push_back(static_cast<double>(chain_f - base_f) / chain.transfers());
    floor_faults.push_back(static_cast<double>(floor_chain_f - floor_f) / chain.transfers());
    st.SetIterationTime(transfer.back());
  }
  if (st.iterations() > 0) {
    const double n = static_cast<double>(st.iterations());
    st.counters["transfers"] = chain.transfers();
    st.counters["chain_ms"] = total_chain / n * 1e3;
    st.counters["start_ms"] = total_base / n * 1e3;
    st.counters["floor_ms"] = median(floor) * 1e3;
    st.counters["times_floor"] = median(transfer) / median(floor);
    st.counters["faults"] = median(faults);
    st.counters["floor_faults"] = median(floor_faults);
  }
}
// MENU and ENTRYED: one of the two loads the shared C library (it prints).
void BM_Transfer(benchmark::State& st) { time_transfers(st, kEntryed); }
BENCHMARK(BM_Transfer)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// MENU and SECONDOP: two programs that carry their C library.
void BM_TransferToSecondop(benchmark::State& st) { time_transfers(st, kSecondop); }
BENCHMARK(BM_TransferToSecondop)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The start of one program against the floor, in the same iterations (A B A B): each
// iteration starts the program once and exec_floor once (a static program that does
// nothing); counters: the medians of both, their ratio, and the page faults of each start.
// `headless`: the program runs headless on the demo data set with an empty key script, so
// it starts, reads its settings, the field names and the key script, draws its first screen
// and ends at its first key (exit status 3); otherwise it has no terminal and ends with its
// message at once.
void time_start(benchmark::State& st, const std::vector<std::string>& command, int ok_status) {
  std::vector<double> start, floor;
  std::vector<double> faults, floor_faults;
  for (auto _ : st) {
    long f = 0, ff = 0;
    const auto t0 = Clock::now();
    const int status = run(command, &f);
    const auto t1 = Clock::now();
    const bool floor_ok = run({QUILLARY_EXEC_FLOOR, "0"}, &ff) == 0;
    const auto t2 = Clock::now();
    if (status != ok_status || !floor_ok) {
      st.SkipWithError("a start did not end as expected");
      break;
    }
    start.push_back(seconds(t1 - t0));
    floor.push_back(seconds(t2 - t1));
    faults.push_back(static_cast<double>(f));
    floor_faults.push_back(static_cast<double>(ff));
    st.SetIterationTime(start.back());
  }
  if (!start.empty()) {
    st.counters["floor_us"] = median(floor) * 1e6;
    st.counters["times_floor"] = median(start) / median(floor);
    st.counters["faults"] = median(faults);
    st.counters["floor_faults"] = median(floor_faults);
  }
}

// What a transfer costs before the program does anything: an executable started, loaded and
// stopped at once (no terminal and not headless: it exits with its message).
void BM_ProgramStart(benchmark::State& st, const char* program) {
  unsetenv("QUILLARY_HEADLESS");
  time_start(st, {(kBin / program).string()}, 1);
}

// From exec to the first screen: the program headless on the demo data set, ended by its
// empty key script at its first key. (Programs that a direct start sends on to MENU, such as
// ENTRYED, would time two starts: those are left out.)
void BM_ProgramToFirstScreen(benchmark::State& st, const char* program) {
  Chain chain(0);
  if (!chain.run_script("none")) {  // creates the data folder with the demo data set
    st.SkipWithError("the launcher did not reach the menu");
    return;
  }
  setenv("QUILLARY_HEADLESS", "1", 1);
  setenv("QUILLARY_DATA", chain.data_dir().c_str(), 1);
  setenv("QUILLARY_KEYS", chain.script("none").c_str(), 1);
  time_start(st, {(kBin / program).string()}, 3);
  for (const char* var : {"QUILLARY_HEADLESS", "QUILLARY_DATA", "QUILLARY_KEYS"}) unsetenv(var);
}

// Each program start is timed in 300 pairs: the counters are medians.
const bool registered_starts = [] {
  const auto add = [](const std::string& name, void (*fn)(benchmark::State&, const char*),
                      const char* program) {
    benchmark::RegisterBenchmark(name.c_str(), fn, program)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(300);
  };
  for (const char* p : {"MENU", "ENTRYED"})
    add(std::string("BM_ProgramStart/") + p, BM_ProgramStart, p);
  for (const char* p : {"MENU", "SELECT", "LBLSCRN1", "LBLPRINT"})
    add(std::string("BM_ProgramToFirstScreen/") + p, BM_ProgramToFirstScreen, p);
  return true;
}();

}  // namespace
