// Labels on today's label sheets: the README's answers for each shipped sheet profile print
// every city line of the demo data set whole, and a whole run rendered on letter-3x10
// keeps every word inside its label.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/city_line.h"
#include "core/records.h"
#include "programs/lblprint/text_tables.h"
#include "render/profile.h"
#include "support/files.h"
#include "support/launcher_run.h"
#include "unit/render_test_pdf.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

// The label-run answers of the README's table of sheet profiles. A city line longer than
// the width moves to condensed print: a condensed line 5 holds INT(f * W) characters, and an
// entry without a 2nd or 3rd line prints its city line on line 3 or 4 with that line's
// effect, so lines 3 to 5 are condensed.
struct SheetAnswers {
  const char* profile;
  int across, width, gap, margin, spacing;
  const char* effects;  // the six lines' special-effects codes
};
const std::vector<SheetAnswers> kAnswers = {
    {"letter-3x10", 3, 25, 2, 0, 0, "NNCCCN"},
    {"letter-2x10", 2, 38, 4, 1, 0, "NNNNNN"},
    {"a4-3x8", 3, 24, 1, 0, 2, "NNCCCN"},
};

const fs::path kDemo = fs::path(QUILLARY_SOURCE_DIR) / "data" / "DEMO.1";

// The --set arguments of a label run of the whole demo data set in master order with
// `a`'s answers on a 10-characters-per-inch printer.
std::vector<std::string> run_fields(const SheetAnswers& a) {
  std::vector<std::string> f = {"printer_width=80",
                                "printer_type=4",
                                "labels_wanted=Y",
                                "envelopes_wanted=N",
                                "labels_across=" + std::to_string(a.across),
                                "label_width=" + std::to_string(a.width),
                                "label_gap=" + std::to_string(a.gap),
                                "left_margin=" + std::to_string(a.margin),
                                "vertical_spacing=" + std::to_string(a.spacing),
                                "copies=1",
                                "order_source=M",
                                "as_is_run=17",
                                "single_entry=N",
                                "wp_file_wanted=N",
                                "entry_count=241",
                                "index_reuse=Y"};
  bool effects = false;
  for (int i = 1; i <= 6; ++i) {
    const char e = a.effects[i - 1];
    f.push_back("line_effects[" + std::to_string(i) + "]=" + std::string(1, e));
    effects = effects || e != 'N';
  }
  f.push_back(std::string("effects_wanted=") + (effects ? "Y" : "N"));
  std::vector<std::string> args = {"--data-set", "DEMO", "--start", "LBLSCRN3"};
  for (const std::string& x : f) {
    args.push_back("--set");
    args.push_back(x);
  }
  return args;
}

// Whether a PDF word lies inside one of the sheet's labels.
bool inside_a_label(const render::SheetProfile& sheet, const render_test::Word& w) {
  const double tolerance = 0.5;  // points
  for (int c = 0; c < sheet.label_columns; ++c)
    for (int row = 0; row < sheet.label_rows; ++row) {
      const render::SheetProfile::Rect rect = sheet.label_rect(c, row);
      if (w.x0 >= rect.x * 72 - tolerance && w.x1 <= (rect.x + rect.w) * 72 + tolerance &&
          w.y0 >= rect.y * 72 - tolerance && w.y1 <= (rect.y + rect.h) * 72 + tolerance)
        return true;
    }
  return false;
}

// The printed lines of a PDF: words of a page standing on one line within one label column,
// joined by one blank in their order across.
std::set<std::string> pdf_lines(const render::SheetProfile& sheet,
                                std::vector<render_test::Word> words) {
  auto column = [&](const render_test::Word& w) {
    for (int c = 0; c < sheet.label_columns; ++c) {
      const render::SheetProfile::Rect rect = sheet.label_rect(c, 0);
      if (w.x0 < (rect.x + rect.w) * 72) return c;
    }
    return sheet.label_columns;
  };
  std::sort(words.begin(), words.end(),
            [&](const render_test::Word& a, const render_test::Word& b) {
              if (a.page != b.page) return a.page < b.page;
              if (column(a) != column(b)) return column(a) < column(b);
              if (a.y0 != b.y0) return a.y0 < b.y0;
              return a.x0 < b.x0;
            });
  std::set<std::string> lines;
  std::vector<const render_test::Word*> line;
  auto flush = [&] {
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
    std::string text;
    for (const render_test::Word* w : line) text += (text.empty() ? "" : " ") + w->text;
    if (!text.empty()) lines.insert(text);
    line.clear();
  };
  for (const render_test::Word& w : words) {
    // Lines stand 9 points (8 per inch) or more apart.
    if (!line.empty() &&
        (w.page != line[0]->page || column(w) != column(*line[0]) || w.y0 - line[0]->y0 > 3))
      flush();
    line.push_back(&w);
  }
  flush();
  return lines;
}

// The city lines of the demo data set's printable entries, blanks between words made one.
std::vector<std::string> demo_city_lines() {
  const std::string master = tests::read_bytes(kDemo);
  const lblprint::TextTables tables = lblprint::default_text_tables();
  std::vector<std::string> out;
  for (std::size_t at = 0; at + 255 <= master.size(); at += 255) {
    const core::MasterRecord rec = core::MasterRecord::parse(master.substr(at, 255));
    const core::UnpackedEntry e = core::unpack_entry(rec, false);
    if (e.block || (rec.format_code() != 'L' && rec.format_code() != 'F')) continue;
    if (rec.active_code() != 'A' && rec.active_code() != 'D') continue;
    std::istringstream words(core::city_line({e.city, e.state, e.zip}, 82, false, tables.regions));
    std::string city, w;
    while (words >> w) city += (city.empty() ? "" : " ") + w;
    if (!city.empty()) out.push_back(city);
  }
  return out;
}

TEST(LabelSheets, EveryDemoCityLinePrintsWholeInsideItsLabelWithTheSheetsAnswers) {
  if (!render_test::have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const std::vector<std::string> cities = demo_city_lines();
  ASSERT_GT(cities.size(), 200u);
  for (const SheetAnswers& a : kAnswers) {
    SCOPED_TRACE(a.profile);
    tests::LauncherRun l;
    std::vector<std::string> args = run_fields(a);
    // Straight to the hand-over (margins and gaps as the alignment menu computes them), then
    // LBLPRINT prints the whole data set at once.
    args.insert(args.end(), {"--set", "go_flag=G"});
    const tests::LaunchOutcome r =
        l.headless(l.bin, "I1<Enter>x", args,
                   {{"QUILLARY_PRINTER", std::string("pdf:jobs/?profile=") + a.profile}});
    ASSERT_EQ(r.status, 3) << r.out << r.err;
    const render::ProfileResult p = render::load_profile(a.profile, l.data);
    ASSERT_TRUE(p.profile) << p.error;
    std::vector<render_test::Word> words;
    for (const fs::directory_entry& job : fs::directory_iterator(l.data / "jobs")) {
      const std::vector<render_test::Word> w = render_test::pdf_words(job.path());
      words.insert(words.end(), w.begin(), w.end());
    }
    ASSERT_GT(words.size(), 500u);
    for (const render_test::Word& w : words)
      EXPECT_TRUE(inside_a_label(*p.profile, w))
          << "page " << w.page << " \"" << w.text << "\" at " << w.x0 << "," << w.y0 << "-" << w.x1
          << "," << w.y1;
    const std::set<std::string> lines = pdf_lines(*p.profile, words);
    for (const std::string& city : cities)
      EXPECT_EQ(lines.count(city), 1u) << "not printed whole: " << city;
  }
}

TEST(LabelSheets, ARunRenderedOnLetter3x10KeepsEveryWordInsideItsLabel) {
  if (!render_test::have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  tests::LauncherRun l;
  const std::vector<std::string> args = run_fields(kAnswers[0]);
  // Screen 3 accepted, labels in the printer, a test print, go; LBLPRINT prints at once.
  // Each program's printing is a job of its own: the test labels, then the run.
  const tests::LaunchOutcome r = l.headless(
      l.bin, "<Enter>GAGI1<Enter>x", args, {{"QUILLARY_PRINTER", "pdf:jobs/?profile=letter-3x10"}});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const render::ProfileResult p = render::load_profile("letter-3x10", l.data);
  ASSERT_TRUE(p.profile) << p.error;
  const render::SheetProfile& sheet = *p.profile;
  auto inside = [&](const render_test::Word& w) { return inside_a_label(sheet, w); };
  // The test labels: three alignment pictures side by side, each inside its label.
  const std::vector<render_test::Word> test =
      render_test::pdf_words(l.data / "jobs" / "job-0001.pdf");
  ASSERT_GE(test.size(), 3u * 12);
  for (const render_test::Word& w : test)
    EXPECT_TRUE(inside(w)) << "test label \"" << w.text << "\" at " << w.x0 << "," << w.y0;
  EXPECT_EQ(std::count_if(test.begin(), test.end(),
                          [](const render_test::Word& w) { return w.text == "Quince"; }),
            3);

  const fs::path pdf = l.data / "jobs" / "job-0002.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << r.err;
  const std::vector<render_test::Word> words = render_test::pdf_words(pdf);
  ASSERT_GT(words.size(), 500u);
  int pages = 0;
  for (const render_test::Word& w : words) {
    pages = std::max(pages, w.page);
    EXPECT_TRUE(inside(w)) << "page " << w.page << " \"" << w.text << "\" at " << w.x0 << ","
                           << w.y0 << "-" << w.x1 << "," << w.y1;
  }
  // 241 entries, 30 labels a sheet.
  EXPECT_GE(pages, 8);
}

}  // namespace
}  // namespace quillary
