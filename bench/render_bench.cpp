// Rendering a label run: 10,000 labels 3 across on the Letter 3 x 10 sheet, to PDF.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/printer_codes.h"
#include "render/renderer.h"

namespace {

// The stream the label printer writes: rows of three labels (width 24, gap 3, margin 1),
// six lines at 6 per inch.
std::string label_run(int labels) {
  const auto c = quillary::core::printer_control(4, quillary::core::UserPrinterCodes{});
  std::string s;
  char text[3][6][32];
  for (int first = 0; first < labels; first += 3) {
    for (int col = 0; col < 3; ++col) {
      const int n = first + col;
      std::snprintf(text[col][0], 32, "%-24.24s",
                    n < labels ? ("SAMPLE NAME " + std::to_string(n)).c_str() : "");
      std::snprintf(text[col][1], 32, "%-24.24s", n < labels ? "1234 OAK STREET" : "");
      std::snprintf(text[col][2], 32, "%-24.24s", n < labels ? "SUITE 500" : "");
      std::snprintf(text[col][3], 32, "%-24.24s", "");
      std::snprintf(text[col][4], 32, "%-24.24s", n < labels ? "MILLSTONE, CA 98765" : "");
      std::snprintf(text[col][5], 32, "%-24.24s", "");
    }
    s += c.six_lpi;
    for (int line = 0; line < 6; ++line) {
      s += " ";
      for (int col = 0; col < 3; ++col) s += (col ? "   " : "") + std::string(text[col][line]);
      s += "\r\n";
    }
  }
  return s;
}

void BM_RenderLabelRunToPdf(benchmark::State& state) {
  const int labels = static_cast<int>(state.range(0));
  const std::string stream = label_run(labels);
  quillary::render::RenderOptions o;
  o.printer_type = 4;
  auto p = quillary::render::load_profile("letter-3x10", {});
  o.profile = *p.profile;
  o.pdf = std::filesystem::temp_directory_path() / "quillary-render-bench.pdf";
  int pages = 0;
  for (auto _ : state) {
    quillary::render::StreamRenderer r(o);
    for (std::size_t i = 0; i < stream.size(); i += 4096)
      r.feed(std::string_view(stream).substr(i, 4096));
    pages = r.finish();
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["pages"] = pages;
  state.counters["labels_per_s"] =
      benchmark::Counter(labels, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["max_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
  state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(o.pdf)) / 1e6;
  std::filesystem::remove(o.pdf);
}
// Memory flat in pages: the peak resident size stays put as the run grows tenfold.
BENCHMARK(BM_RenderLabelRunToPdf)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
