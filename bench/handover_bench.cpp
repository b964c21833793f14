// The cost of a transfer's hand-over (chain state, screen and console state written to the
// runtime folder and read back by the next program), and of sequential record reading.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/chain_state.h"
#include "platform/files.h"
#include "platform/headless/headless_console.h"
#include "platform/runner.h"
#include "platform/screen.h"

namespace {

namespace fs = std::filesystem;
using namespace quillary;

void fill(std::string& t) { t.assign(255, '\xB3'); }
void fill(float& f) { f = 12345.5f; }
void fill(double& d) { d = 123456789.0; }
template <typename A>
void fill_array(A& a) {
  for (auto& x : a.v) fill(x);
}

// A chain state with every text at its full 255 bytes: the largest hand-over there is.
core::ChainState full_state() {
  core::ChainState s;
#define QUILLARY_FILL_SCALAR(kind, name) fill(s.name);
  QUILLARY_CHAIN_SCALARS(QUILLARY_FILL_SCALAR)
#undef QUILLARY_FILL_SCALAR
#define QUILLARY_FILL_ARRAY(kind, name, first, last) fill_array(s.name);
  QUILLARY_CHAIN_ARRAYS(QUILLARY_FILL_ARRAY)
#undef QUILLARY_FILL_ARRAY
  for (auto& line : s.label_layout)
    for (auto& t : line) fill(t);
  return s;
}

fs::path temp_dir(const char* stem) {
  std::string tmpl = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

void BM_HandoverWriteRead(benchmark::State& st) {
  const fs::path runtime = temp_dir("quillary-bench-run");
  const core::ChainState state = full_state();
  platform::Screen screen;
  for (int r = 1; r <= 25; ++r) {
    screen.locate(r, 1);
    screen.print(std::string(80, static_cast<char>('A' + r)));
  }
  auto console = platform::HeadlessConsole::from_script_text("abc<Enter>");
  std::size_t bytes = 0;
  for (auto _ : st) {
    // The program that leaves.
    platform::write_handover(runtime,
                             {core::serialize(state), screen.save(), console.handover_state()});
    // The program that starts.
    auto h = platform::take_handover(runtime);
    if (!h) st.SkipWithError("hand-over lost");
    auto parsed = core::parse_chain_state(h->chain_state);
    platform::Screen next;
    next.restore(h->screen);
    console.restore_handover_state(h->console);
    benchmark::DoNotOptimize(parsed);
    bytes = h->chain_state.size() + h->screen.size() + h->console.size();
  }
  st.counters["handover_bytes"] = static_cast<double>(bytes);
  fs::remove_all(runtime);
}
BENCHMARK(BM_HandoverWriteRead)->Unit(benchmark::kMicrosecond);

void BM_RecordFileSequentialRead(benchmark::State& st) {
  const fs::path dir = temp_dir("quillary-bench-rec");
  const fs::path file = dir / "LIST.1";
  constexpr std::uint64_t kRecords = 65535;
  {
    platform::RecordFile f(file, 255, platform::RecordFile::Mode::kReadWrite);
    for (std::uint64_t i = 1; i <= kRecords; ++i) f.write(i, std::to_string(i));
  }
  for (auto _ : st) {
    platform::RecordFile f(file, 255, platform::RecordFile::Mode::kRead);
    std::size_t sum = 0;
    for (std::uint64_t i = 1; i <= kRecords; ++i) sum += static_cast<unsigned char>(f.read(i)[0]);
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kRecords);
  fs::remove_all(dir);
}
BENCHMARK(BM_RecordFileSequentialRead)->Unit(benchmark::kMillisecond);

}  // namespace
