// The cost of a transfer's hand-over (chain state, screen and console state written to the
// runtime folder and read back by the next program), and of sequential record reading.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/chain_state.h"
#include "core/menu_contract.h"
#include "core/menu_settings.h"
#include "platform/files.h"
#include "platform/headless/headless_console.h"
#include "platform/runner.h"
#include "platform/screen.h"

namespace {

namespace fs = std::filesystem;
using namespace quillary;

// Measures a hand-over as a whole in handover_write_read and piece by piece in the BM_Part_
// functions, with a realistic and a worst-case chain state wherever that state takes part.
// worst_state, realistic_state and full_screen supply the inputs before the timed loops begin, so
// building them does not count. The last benchmark stands apart: it writes a record file once and
// reads it through in each iteration. Benchmarks that touch the disk work in a temporary folder of
// their own and remove it at the end.
void fill(std::string& t) { t.assign(255, '\xB3'); }
void fill(float& f) { f = 12345.5f; }
void fill(double& d) { d = 123456789.0; }
// Walks the array's storage v directly, so it does not need the index bounds that the field list
// passes to the macro.
template <typename A>
void fill_array(A& a) {
  for (auto& x : a.v) fill(x);
}

// A chain state with every text at its full 255 bytes: the largest hand-over there is.
core::ChainState worst_state() {
  core::ChainState s;
// The lists expand to one fill call per field, so a field added to them is covered here too. The
// overloads take non-const references, which rules out conversions: a field that is neither text,
// float nor double fails to compile instead of staying unfilled.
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

// What a label run hands on: the fields the main menu sets, then the run's answers, a
// return address, titles, printer codes and three labels across of six address lines.
core::ChainState realistic_state() {
  core::ChainState s;
  core::set_menu_fields(s, core::Settings{}, "DEMO", 8);
  s.copies = 1;
  s.labels_across = 3;
  s.label_width = 35;
  s.vertical_spacing = 6;
  s.left_margin = 2;
  // Any non-empty result of set_field ends the program, so a field that is refused cannot quietly
  // make the measured state smaller.
  for (const char* answer :
       {"labels_wanted=Y", "envelopes_wanted=N", "return_address_wanted=Y", "effects_wanted=N",
        "output_device=P", "category_selection=ALL", "date_stamp=06-15-90"})
    if (!core::set_field(s, answer).empty()) std::abort();
  for (int i = 1; i <= 5; ++i) s.sort_order[i] = std::to_string(i);
  for (int i = 1; i <= 5; ++i)
    s.return_address[i] = "QUILLARY MAILING SERVICES, LINE " + std::to_string(i);
  for (int i = 1; i <= 15; ++i) s.user_titles[i] = "Title number " + std::to_string(i);
  // This array is filled from index 0, the others from 1. The literal is split after \x1B because
  // a hex escape takes in every hex digit that follows, and the E would become part of it.
  for (int i = 0; i <= 8; ++i)
    s.printer_codes[i] =
        "\x1B"
        "E\x1B(s10H";
  for (int i = 1; i <= 10; ++i) s.cat1_codes[i] = std::string(1, static_cast<char>('A' + i));
  for (int line = 1; line <= 6; ++line)
    for (int col = 1; col <= 3; ++col)
      s.label_layout[line][col] = "MR. AND MRS. JONATHAN Q. SAMPLE " + std::to_string(col);
  return s;
}

// mkdtemp replaces the six X in place, so the template must be a writable string and holds the
// real path afterwards. Removing the folder is left to the caller.
fs::path temp_dir(const char* stem) {
  std::string tmpl = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

platform::Screen full_screen() {
  platform::Screen screen;
  // Each row gets its own letter, from B on row 1 to Z on row 25. The last row stops one column
  // short, so nothing is printed in the bottom right cell.
  for (int r = 1; r <= 25; ++r) {
    screen.locate(r, 1);
    screen.print(std::string(r == 25 ? 79 : 80, static_cast<char>('A' + r)));
  }
  return screen;
}

// The whole hand-over of one transfer: the leaving program serialises its chain state,
// screen and console state and writes the file; the next one takes the file and restores
// all three, as program_main does.
void handover_write_read(benchmark::State& st, const core::ChainState& state) {
  const fs::path runtime = temp_dir("quillary-bench-run");
  const platform::Screen screen = full_screen();
  // One console plays both programs: it hands out its state and takes it back within the same
  // iteration.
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
    if (!parsed) st.SkipWithError("chain state refused");
    core::ChainState next_state = std::move(*parsed);
    platform::Screen next;
    next.restore(h->screen);
    console.restore_handover_state(h->console);
    benchmark::DoNotOptimize(next_state);
    // Counts the contents of the three parts, without anything the file format adds around them.
    bytes = h->chain_state.size() + h->screen.size() + h->console.size();
  }
  st.counters["handover_bytes"] = static_cast<double>(bytes);
  fs::remove_all(runtime);
}
void BM_HandoverWriteRead_Realistic(benchmark::State& st) {
  handover_write_read(st, realistic_state());
}
void BM_HandoverWriteRead_Worst(benchmark::State& st) { handover_write_read(st, worst_state()); }
BENCHMARK(BM_HandoverWriteRead_Realistic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandoverWriteRead_Worst)->Unit(benchmark::kMicrosecond);

// The parts, to see where the time goes.
const core::ChainState& state_named(bool worst) {
  // Both states are built on the first call and then shared by reference. The benchmarks come here
  // before their loops, so the building is never timed.
  static const core::ChainState w = worst_state(), r = realistic_state();
  return worst ? w : r;
}
// Screen and console text are the same for both sizes, so a difference between the two timings
// comes from the chain state.
platform::Handover handover_of(bool worst) {
  return {core::serialize(state_named(worst)), full_screen().save(), "HC1 4 0\n"};
}
void BM_Part_ChainStateSerialize(benchmark::State& st, bool worst) {
  const core::ChainState& s = state_named(worst);
  for (auto _ : st) benchmark::DoNotOptimize(core::serialize(s));
}
void BM_Part_ChainStateParse(benchmark::State& st, bool worst) {
  const std::string bytes = core::serialize(state_named(worst));
  for (auto _ : st) benchmark::DoNotOptimize(core::parse_chain_state(bytes));
}
void BM_Part_HandoverEncode(benchmark::State& st, bool worst) {
  const platform::Handover h = handover_of(worst);
  for (auto _ : st) benchmark::DoNotOptimize(platform::encode_handover(h));
}
void BM_Part_HandoverDecode(benchmark::State& st, bool worst) {
  const std::string bytes = platform::encode_handover(handover_of(worst));
  for (auto _ : st) benchmark::DoNotOptimize(platform::decode_handover(bytes));
}
void BM_Part_HandoverFileWriteTake(benchmark::State& st, bool worst) {
  const fs::path runtime = temp_dir("quillary-bench-run");
  const platform::Handover h = handover_of(worst);
  // Write and take alternate, so each take finds the file of the write just before it, and the
  // figure is the sum of both.
  for (auto _ : st) {
    platform::write_handover(runtime, h);
    benchmark::DoNotOptimize(platform::take_handover(runtime));
  }
  fs::remove_all(runtime);
}
void BM_Part_ScreenSaveRestore(benchmark::State& st) {
  const platform::Screen screen = full_screen();
  platform::Screen next;
  for (auto _ : st) benchmark::DoNotOptimize(next.restore(screen.save()));
}
// Registers a part twice, with worst as false and as true, under the names Realistic and Worst.
// The macro brings its own semicolons, so its uses have none.
#define QUILLARY_PART(fn)                                                 \
  BENCHMARK_CAPTURE(fn, Realistic, false)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(fn, Worst, true)->Unit(benchmark::kMicrosecond);
QUILLARY_PART(BM_Part_ChainStateSerialize)
QUILLARY_PART(BM_Part_ChainStateParse)
QUILLARY_PART(BM_Part_HandoverEncode)
QUILLARY_PART(BM_Part_HandoverDecode)
QUILLARY_PART(BM_Part_HandoverFileWriteTake)
#undef QUILLARY_PART
BENCHMARK(BM_Part_ScreenSaveRestore)->Unit(benchmark::kMicrosecond);

void BM_RecordFileSequentialRead(benchmark::State& st) {
  const fs::path dir = temp_dir("quillary-bench-rec");
  const fs::path file = dir / "LIST.1";
  // At 255 bytes a record this makes a file of about 16.7 MB.
  constexpr std::uint64_t kRecords = 65535;
  {
    // The inner block ends the writer's life before the first reader opens the file. Records are
    // numbered from 1.
    platform::RecordFile f(file, 255, platform::RecordFile::Mode::kReadWrite);
    for (std::uint64_t i = 1; i <= kRecords; ++i) f.write(i, std::to_string(i));
  }
  for (auto _ : st) {
    // Opening the file belongs to each timed pass.
    platform::RecordFile f(file, 255, platform::RecordFile::Mode::kRead);
    std::size_t sum = 0;
    // Adding up the first byte of each record gives the reads a result that DoNotOptimize can hold
    // on to.
    for (std::uint64_t i = 1; i <= kRecords; ++i) sum += static_cast<unsigned char>(f.read(i)[0]);
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kRecords);
  fs::remove_all(dir);
}
BENCHMARK(BM_RecordFileSequentialRead)->Unit(benchmark::kMillisecond);

}  // namespace
