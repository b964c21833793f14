// Labels on today's label sheets: the README's answers for each shipped sheet profile print
// every city line of the demo data set whole, and a whole run rendered on letter-3x10
// keeps every word inside its label.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/address_block.h"
#include "core/city_line.h"
#include "core/program.h"
#include "core/records.h"
#include "programs/lblprint/lblprint.h"
#include "programs/lblprint/text_tables.h"
#include "programs/lblprint_fixture.h"
#include "render/profile.h"
#include "support/files.h"
#include "support/launcher_run.h"
#include "support/test_session.h"
#include "unit/render_test_pdf.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

// The label-run answers of the README's table of sheet profiles.
struct SheetAnswers {
  const char* profile;
  int across, width, gap, margin, spacing;
  // City lines longer than the width: at 10 characters per inch they cannot fit the label.
  std::set<std::string> too_long;
};
const std::vector<SheetAnswers> kAnswers = {
    {"letter-3x10", 3, 25, 2, 0, 0, {"69117 Heidelberg,W.GERMANY"}},
    {"letter-2x10", 2, 38, 4, 1, 0, {}},
    {"a4-3x8",
     3,
     24,
     1,
     0,
     2,
     {"69117 Heidelberg,W.GERMANY", "Springfield IL 62792-6789", "Charlottetown PEI C1A 4P3"}},
};

const fs::path kDemo = fs::path(QUILLARY_SOURCE_DIR) / "data" / "DEMO.1";

void label_run(core::ChainState& st, const SheetAnswers& a, long entries) {
  tests::base_state(st, static_cast<int>(entries));
  st.master_file = "DEMO.1";
  st.data_set_name = "DEMO";
  st.printer_type = 4;
  st.labels_across = static_cast<float>(a.across);
  st.label_width = static_cast<float>(a.width);
  st.label_gap = static_cast<float>(a.gap);
  st.left_margin = static_cast<float>(a.margin);
  st.vertical_spacing = static_cast<float>(a.spacing);
}

TEST(LabelSheets, EveryDemoCityLinePrintsWholeWithTheSheetsAnswers) {
  const std::string master = tests::read_bytes(kDemo);
  ASSERT_GT(master.size(), 0u);
  const lblprint::TextTables tables = lblprint::default_text_tables();
  for (const SheetAnswers& a : kAnswers) {
    tests::TestSession t("I1<Enter>x");
    t.write_file("DEMO.1", master);
    label_run(t.state(), a, static_cast<long>(master.size() / 255));
    ASSERT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
    const std::string printed = t.printer_bytes();
    ASSERT_GT(printed.size(), 10000u)
        << t.row(1) << "|" << t.row(12) << "|" << t.row(13) << "|" << t.row(22) << "|" << t.row(24);
    int whole = 0;
    for (std::size_t at = 0; at + 255 <= master.size(); at += 255) {
      const core::MasterRecord rec = core::MasterRecord::parse(master.substr(at, 255));
      const core::UnpackedEntry e = core::unpack_entry(rec, false);
      if (e.block || (rec.format_code() != 'L' && rec.format_code() != 'F')) continue;
      if (rec.active_code() != 'A' && rec.active_code() != 'D') continue;
      std::string city = core::city_line({e.city, e.state, e.zip}, 82, false, tables.regions);
      city.erase(city.find_last_not_of(' ') + 1);
      if (city.empty()) continue;
      if (a.too_long.count(city)) {
        EXPECT_GT(static_cast<int>(city.size()), a.width) << a.profile << ": " << city;
        continue;
      }
      EXPECT_LE(static_cast<int>(city.size()), a.width) << a.profile << ": " << city;
      EXPECT_NE(printed.find(city), std::string::npos) << a.profile << ": " << city;
      ++whole;
    }
    EXPECT_GT(whole, 200) << a.profile;
  }
}

TEST(LabelSheets, ARunRenderedOnLetter3x10KeepsEveryWordInsideItsLabel) {
  if (!render_test::have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  tests::LauncherRun l;
  std::vector<std::string> args = {"--data-set", "DEMO", "--start", "LBLSCRN3"};
  for (const char* f :
       {"printer_width=80", "printer_type=4", "labels_wanted=Y", "envelopes_wanted=N",
        "labels_across=3", "label_width=25", "label_gap=2", "left_margin=0", "vertical_spacing=0",
        "copies=1", "order_source=M", "as_is_run=17", "single_entry=N", "wp_file_wanted=N",
        "entry_count=241", "index_reuse=Y"}) {
    args.push_back("--set");
    args.push_back(f);
  }
  // Screen 3 accepted, labels in the printer, a test print, go; LBLPRINT prints at once.
  // Each program's printing is a job of its own: the test labels, then the run.
  const tests::LaunchOutcome r = l.headless(
      l.bin, "<Enter>GAGI1<Enter>x", args, {{"QUILLARY_PRINTER", "pdf:jobs/?profile=letter-3x10"}});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const render::ProfileResult p = render::load_profile("letter-3x10", l.data);
  ASSERT_TRUE(p.profile) << p.error;
  const render::SheetProfile& sheet = *p.profile;
  auto inside_a_label = [&](const render_test::Word& w) {
    const double tolerance = 0.5;  // points
    for (int c = 0; c < sheet.label_columns; ++c)
      for (int row = 0; row < sheet.label_rows; ++row) {
        const render::SheetProfile::Rect rect = sheet.label_rect(c, row);
        if (w.x0 >= rect.x * 72 - tolerance && w.x1 <= (rect.x + rect.w) * 72 + tolerance &&
            w.y0 >= rect.y * 72 - tolerance && w.y1 <= (rect.y + rect.h) * 72 + tolerance)
          return true;
      }
    return false;
  };
  // The test labels: three alignment pictures side by side, each inside its label.
  const std::vector<render_test::Word> test =
      render_test::pdf_words(l.data / "jobs" / "job-0001.pdf");
  ASSERT_GE(test.size(), 3u * 12);
  for (const render_test::Word& w : test)
    EXPECT_TRUE(inside_a_label(w)) << "test label \"" << w.text << "\" at " << w.x0 << "," << w.y0;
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
    EXPECT_TRUE(inside_a_label(w)) << "page " << w.page << " \"" << w.text << "\" at " << w.x0
                                   << "," << w.y0 << "-" << w.x1 << "," << w.y1;
  }
  // 241 entries, 30 labels a sheet.
  EXPECT_GE(pages, 8);
}

}  // namespace
}  // namespace quillary
