// Option 2 on the largest data set the index files can number (65,535 entries): opening it
// (the master file read, the order built, the first entry shown) in each order, and one
// change saved (a street, and a last name, whose key moves from the 1.9 MB sorted name
// index to the name-additions file). Each iteration runs the program from its start, as
// the main menu starts it, until the key script is used up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/program.h"
#include "core/records.h"
#include "platform/headless/headless_console.h"
#include "programs/secondop/secondop.h"

namespace {

namespace fs = std::filesystem;
namespace core = quillary::core;
namespace platform = quillary::platform;

constexpr long kEntries = 65535;

struct DataSet {
  fs::path dir;
  std::string master, index, info;
  DataSet() {
    std::string pattern = (fs::temp_directory_path() / "secondop-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    static const char* kLast[] = {"SMITH", "JONES",  "BROWN",   "TAYLOR", "WILSON", "DAVIES",
                                  "EVANS", "THOMAS", "JOHNSON", "WALKER", "WRIGHT", "GREEN"};
    std::vector<std::pair<std::string, std::uint16_t>> keys;
    for (long i = 1; i <= kEntries; ++i) {
      core::MasterRecord r;
      const std::string last = std::string(kLast[i % 12]) + static_cast<char>('A' + i % 26);
      const std::string first = "P" + std::to_string(i);
      r.set(core::master::kFormat, "L");
      r.set(core::master::kName, core::pack_name_key({last, first, "Q"}));
      r.set(core::master::kStreet, std::to_string(i) + " MAIN STREET");
      r.set(core::master::kCity, "SPRINGFIELD");
      r.set(core::master::kAccount, std::to_string(10000000 + (i * 7919) % kEntries));
      r.set(core::master::kCat1, std::string(1, static_cast<char>('A' + i % 5)));
      r.set(core::master::kActive, "A");
      master += r.format();
      keys.emplace_back(core::plain_name_key(r), static_cast<std::uint16_t>(i));
    }
    std::sort(keys.begin(), keys.end());
    for (const auto& [k, n] : keys) index += core::NameIndexRecord{k, n}.format();
    index += core::name_index_sentinel();
    info = core::index_info_line(kEntries);
    reset();
  }
  void write(const char* name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void reset() const {
    write("LIST.1", master);
    write("LIST.4", index);
    write("LIST.3", info);
    write("LIST.6", "");
  }
  ~DataSet() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // One run of Option 2 from its start until the keys are used up.
  void run(const std::string& keys) const {
    platform::Config config;
    config.data_dir = dir;
    config.runtime_dir = dir;
    config.headless = true;
    config.printer = "file:" + (dir / "LPT1.PRN").string();
    core::Session s(config, std::make_unique<platform::HeadlessConsole>(
                                platform::HeadlessConsole::from_script_text(keys)));
    core::set_data_set_files(s.state, "LIST");
    s.state.display_type = 7;
    s.state.option_number = 2;
    try {
      quillary::secondop::run_secondop(s);
    } catch (const platform::ScriptExhausted&) {
    }
  }
};

DataSet& data() {
  static DataSet d;
  return d;
}

// To the first entry shown, in order N (by name), A, C or P (physical).
void BM_OpenToFirstEntry(benchmark::State& state) {
  const char order = "NACP"[state.range(0)];
  const std::string keys = std::string(1, order) + "F";
  for (auto _ : state) data().run(keys);
  state.SetLabel(std::string("order ") + order);
}
BENCHMARK(BM_OpenToFirstEntry)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Opened at entry 1 and one field changed and saved. Minus BM_OpenToFirstEntry/3 (the
// physical order opened) this is the save itself.
void BM_OpenAndSaveStreet(benchmark::State& state) {
  for (auto _ : state)
    data().run("PE1<Enter>C<Enter><Enter><Enter><Enter><Enter><C-End>9 ELM<F10>");
}
BENCHMARK(BM_OpenAndSaveStreet)->Unit(benchmark::kMillisecond);

// The same with the last name changed: the name files are rewritten too.
void BM_OpenAndSaveLastName(benchmark::State& state) {
  for (auto _ : state) {
    data().run("PE1<Enter>C<C-End>ZZZ<F10>");
    state.PauseTiming();
    data().reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAndSaveLastName)->Unit(benchmark::kMillisecond);

}  // namespace
