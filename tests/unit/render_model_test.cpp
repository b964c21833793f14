// The printer model: where each character of a printer stream lands, by printer type.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "render/printer_model.h"

namespace {

using quillary::core::printer_control;
using quillary::core::PrinterControl;
using quillary::core::UserPrinterCodes;
using quillary::render::PageListener;
using quillary::render::PrinterModel;
using quillary::render::TextRun;

// One text run as the model reported it, tagged with the page open at that moment. Positions and
// pitch are in inches, and the copy lets the checks run after the model has finished.
struct Placed {
  int page;
  double x, y, pitch;
  bool condensed, double_width, emphasized;
  std::string text;
};

// Checks the listener's call order while it records: pages must not nest, and text may arrive only
// between begin_page and end_page. The failures are EXPECTs, so a stream that breaks the order is
// still recorded to its end.
struct Recorder : PageListener {
  std::vector<Placed> runs;
  std::vector<int> began;
  int ended = 0;
  int page = 0;
  bool open = false;
  void begin_page(int n) override {
    EXPECT_FALSE(open) << "page " << n << " begun inside another";
    began.push_back(n);
    page = n;
    open = true;
  }
  void text(const TextRun& r) override {
    EXPECT_TRUE(open) << "text outside a page";
    runs.push_back({page, r.x_in, r.y_in, r.pitch_in, r.style.condensed, r.style.double_width,
                    r.style.emphasized, r.bytes});
  }
  void end_page() override {
    EXPECT_TRUE(open);
    open = false;
    ++ended;
  }
  // The run holding a word (the word starts the run or follows a blank in it).
  const Placed* find(const std::string& word, double* x = nullptr) const {
    // Runs are searched in the order they arrived, so a word printed on several pages gives the
    // first one. The pointer goes into runs and holds only until another run is added.
    for (const Placed& p : runs) {
      const auto at = p.text.find(word);
      if (at == std::string::npos) continue;
      // One pitch holds for a whole run, so an offset in characters converts straight to inches: a
      // word at offset 5 in a run starting at 0 with pitch 0.1 is at 0.5. x is left alone when
      // nothing is found.
      if (x) *x = p.x + static_cast<double>(at) * p.pitch;
      return &p;
    }
    return nullptr;
  }
};

// Each mode change has its own sequence here, so type 17, whose codes come from these strings, can
// be tested like the types with built-in codes.
const UserPrinterCodes kUser = {
    "\x1b"
    "[6L",
    "\x1b"
    "[8L",
    "\x1b"
    "[C",
    "\x1b"
    "[c",
    "\x1b"
    "[W",
    "\x1b"
    "[w",
    "\x1b"
    "[B",
    "\x1b"
    "[b"};

// Condensed print fits 12 characters where normal print fits 7, so the pitch falls from 0.1 to
// about 0.0583 in.
constexpr double kCond = 12.0 / 7.0;

struct TypeCase {
  int type;
  double factor;
  bool has_double;  // the type has double-width codes
};

// One line with a word in each mode, then lines at 8 per inch, then a form feed.
std::string sample_stream(const PrinterControl& c) {
  std::string s = c.six_lpi;
  s += "NORM ";
  // The blank after the word stays inside the mode, so it takes that mode's width and shifts the
  // next word. The expected positions count 5 characters for COND and 4 for DBL.
  s += c.condensed_on + "COND " + c.condensed_off;
  s += c.double_on + "DBL " + c.double_off;
  s += c.emphasized_on + "EMPH" + c.emphasized_off + " TAIL\r\n";
  // The spacing code follows the first line's feed, so that feed still moves 1/6 in; the feeds
  // after EIGHTA and EIGHTB move 1/8 in each.
  s += c.eight_lpi + "EIGHTA\r\nEIGHTB\r\n" + c.six_lpi + "SIXC\r\n";
  s += "\x0c"
       "PAGETWO\r\n";
  return s;
}

TEST(RenderModel, ModesPitchesLineSpacingAndFormFeedByPrinterType) {
  const std::vector<TypeCase> cases = {
      {4, kCond, true},  {7, kCond, true},  {13, kCond, true}, {14, 1.67, true},
      {17, kCond, true}, {1, kCond, false}, {9, kCond, false}, {11, kCond, true},
  };
  for (const TypeCase& tc : cases) {
    SCOPED_TRACE("printer type " + std::to_string(tc.type));
    // Stream and model take their codes from the same type and user strings, so the test shows
    // that the model understands what printer_control gives out.
    const PrinterControl c = printer_control(tc.type, kUser);
    Recorder rec;
    PrinterModel model(tc.type, kUser, 66, rec);
    model.feed(sample_stream(c));
    model.finish();

    double x = 0;
    ASSERT_NE(rec.find("NORM", &x), nullptr);
    EXPECT_DOUBLE_EQ(x, 0);
    const Placed* cond = rec.find("COND", &x);
    ASSERT_NE(cond, nullptr);
    EXPECT_NEAR(x, 0.5, 1e-9);  // after five normal characters
    EXPECT_TRUE(cond->condensed);
    EXPECT_NEAR(cond->pitch, 0.1 / tc.factor, 1e-9);
    const Placed* dbl = rec.find("DBL", &x);
    ASSERT_NE(dbl, nullptr);
    EXPECT_NEAR(x, 0.5 + 5 * 0.1 / tc.factor, 1e-9);
    EXPECT_FALSE(dbl->condensed);
    EXPECT_EQ(dbl->double_width, tc.has_double);
    // A type without double-width codes prints DBL at the normal pitch, which moves every later
    // word left: with factor 12/7, EMPH is expected at about 1.592 in with double width and 1.192
    // in without.
    const double dbl_pitch = tc.has_double ? 0.2 : 0.1;
    const Placed* emph = rec.find("EMPH", &x);
    ASSERT_NE(emph, nullptr);
    EXPECT_NEAR(x, 0.5 + 5 * 0.1 / tc.factor + 4 * dbl_pitch, 1e-9);
    EXPECT_TRUE(emph->emphasized);
    EXPECT_FALSE(emph->double_width);
    const Placed* tail = rec.find("TAIL");
    ASSERT_NE(tail, nullptr);
    EXPECT_FALSE(tail->emphasized);

    // 6 lines per inch, then two lines at 8 per inch, then 6 again.
    EXPECT_DOUBLE_EQ(rec.find("EIGHTA")->y, 1.0 / 6);
    EXPECT_DOUBLE_EQ(rec.find("EIGHTB")->y, 1.0 / 6 + 1.0 / 8);
    EXPECT_DOUBLE_EQ(rec.find("SIXC")->y, 1.0 / 6 + 2.0 / 8);
    const Placed* two = rec.find("PAGETWO");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->page, 2);
    EXPECT_DOUBLE_EQ(two->y, 0);
    EXPECT_EQ(rec.began, (std::vector<int>{1, 2}));
    EXPECT_EQ(rec.ended, 2);
  }
}

TEST(RenderModel, UnlistedPrinterPrintsPlainTextAndDropsEscapes) {
  // Type 18 has no codes: what another type would take as a code is printed or dropped as a
  // printer without codes does, and the text keeps its place.
  Recorder rec;
  PrinterModel model(18, {}, 66, rec);
  // The literal is cut after the escape because E is a hex digit and would otherwise be read as
  // part of \x1b. The escape takes the E after it along, while the single control bytes vanish
  // alone, leaving one unbroken run.
  model.feed(
      "AB\x1b"
      "ECD\x0f"
      "EF\x12\r\nG");
  model.finish();
  ASSERT_EQ(rec.runs.size(), 2u);
  EXPECT_EQ(rec.runs[0].text, "ABCDEF");
  EXPECT_DOUBLE_EQ(rec.runs[0].pitch, 0.1);
  EXPECT_FALSE(rec.runs[0].condensed);
  EXPECT_EQ(rec.runs[1].text, "G");
}

TEST(RenderModel, TypeSeventeenWithEmptyUserStringsIsPlainText) {
  Recorder rec;
  PrinterModel model(17, {}, 66, rec);
  // With empty user strings no byte can start a mode, so the control byte is dropped without
  // ending the run.
  model.feed(
      "PLAIN\x0f"
      "TEXT");
  model.finish();
  ASSERT_EQ(rec.runs.size(), 1u);
  EXPECT_EQ(rec.runs[0].text, "PLAINTEXT");
}

TEST(RenderModel, SequencesSplitBetweenPiecesAreStillRecognised) {
  const PrinterControl c = printer_control(14, UserPrinterCodes{});
  const std::string stream = "\x1b*0" + c.condensed_on + "SMALL" + c.condensed_off +
                             c.emphasized_on + "BIG" + c.emphasized_off + "\x1b*0";
  // At size 1 every sequence of several bytes is cut at each byte; the larger sizes move the cuts
  // to other places, including between a code and its text.
  for (std::size_t piece = 1; piece <= 4; ++piece) {
    SCOPED_TRACE(piece);
    Recorder rec;
    PrinterModel model(14, {}, 66, rec);
    for (std::size_t i = 0; i < stream.size(); i += piece) model.feed(stream.substr(i, piece));
    model.finish();
    std::string all;
    for (const Placed& p : rec.runs) all += p.text;
    EXPECT_EQ(all, "SMALLBIG");
    // find looks inside single runs, so this also requires that the end of a piece does not break
    // a word into two runs.
    ASSERT_NE(rec.find("SMALL"), nullptr);
    EXPECT_TRUE(rec.find("SMALL")->condensed);
    EXPECT_NEAR(rec.find("SMALL")->pitch, 0.1 / 1.67, 1e-12);
    EXPECT_TRUE(rec.find("BIG")->emphasized);
    EXPECT_FALSE(rec.find("BIG")->condensed);
  }
}

TEST(RenderModel, SharedSequencesToggleOrSwitchSeveralModes) {
  // Type 1 uses one sequence for emphasized on and off; type 11 ends condensed and double
  // width with the same byte.
  {
    Recorder rec;
    PrinterModel model(1, {}, 66, rec);
    // Emphasis starts off, the first sequence turns it on for B and the second, identical one
    // turns it off for C. Each change starts a new run, hence three.
    model.feed(
        "A\x1b\x1f\x02"
        "B\x1b\x1f\x02"
        "C");
    model.finish();
    ASSERT_EQ(rec.runs.size(), 3u);
    EXPECT_FALSE(rec.runs[0].emphasized);
    EXPECT_TRUE(rec.runs[1].emphasized);
    EXPECT_FALSE(rec.runs[2].emphasized);
  }
  {
    Recorder rec;
    PrinterModel model(11, {}, 66, rec);
    // Condensed starts before A, double width joins it before B, and the last byte must clear both
    // before C.
    model.feed(
        "\x1d"
        "A\x1f"
        "B\x1e"
        "C");
    model.finish();
    ASSERT_EQ(rec.runs.size(), 3u);
    EXPECT_TRUE(rec.runs[0].condensed);
    EXPECT_TRUE(rec.runs[1].condensed && rec.runs[1].double_width);
    EXPECT_FALSE(rec.runs[2].condensed || rec.runs[2].double_width);
  }
}

TEST(RenderModel, CarriageMovesAndFormLength) {
  // Where one word must land, in inches from the top left of its form, and how many pages the
  // whole stream must make.
  struct Case {
    std::string name;
    std::string stream;
    int form_lines;
    std::string word;
    int page;
    double x, y;
    int pages;
  };
  std::string sixty_six_lines;
  // 66 feeds at 6 per inch are 11 in, exactly one form, so the paper ends up at the top of the
  // next one.
  for (int i = 0; i < 66; ++i) sixty_six_lines += "\r\n";
  std::string full_sheet;  // ten label rows of six lines: a form of 60 lines, all printed
  for (int i = 1; i <= 60; ++i) full_sheet += (i < 10 ? "L0" : "L") + std::to_string(i) + "\r\n";
  // Some expected places worked out: backspacing stops at the left edge, so three blanks and four
  // backspaces end at 0; a tab after two characters goes to column 8, 0.8 in; L60 follows 59
  // feeds, so y is 59/6. A form feed is absorbed only when line feeds have just filled the form:
  // one right after another form feed, or after a further blank line, ejects a page.
  const std::vector<Case> cases = {
      {"return overprints", "ABCDE\rXY", 66, "XY", 1, 0, 0, 1},
      {"line feed returns the carriage", "ABC\nD", 66, "D", 1, 0, 1.0 / 6, 1},
      {"backspaces of a forced blank line", "   \b\b\b\bZ", 66, "Z", 1, 0, 0, 1},
      {"tab to the next stop of eight", "AB\tC", 66, "C", 1, 0.8, 0, 1},
      {"line 67 starts the next form", sixty_six_lines + "NEXT", 66, "NEXT", 2, 0, 0, 2},
      {"profile form of 60 lines", std::string(60 * 2, '\n').substr(0, 60) + "S2", 60, "S2", 2, 0,
       0, 2},
      {"form feed mid-line",
       "AAAA\x0c"
       "B",
       66, "B", 2, 0, 0, 2},
      {"blank form between two pages",
       "A\x0c\x0c"
       "C",
       66, "C", 3, 0, 0, 3},
      {"trailing form feed makes no empty page", "A\r\n\x0c", 66, "A", 1, 0, 0, 1},
      // The paper is at the top of a new form already when line feeds filled the last one.
      {"form feed after a full form",
       "A" + sixty_six_lines +
           "\x0c"
           "NEXT",
       66, "NEXT", 2, 0, 0, 2},
      {"full sheet and the form feed of a set's end", full_sheet + "\x0c", 60, "L60", 1, 0,
       59.0 / 6, 1},
      {"two sets of a full sheet each", full_sheet + "\x0c" + full_sheet + "\x0c", 60, "L01", 1, 0,
       0, 2},
      {"a second form feed passes out a blank form",
       "A" + sixty_six_lines +
           "\x0c\x0c"
           "C",
       66, "C", 3, 0, 0, 3},
      {"a blank line on the new form before the form feed",
       "A" + sixty_six_lines +
           "\r\n\x0c"
           "D",
       66, "D", 3, 0, 0, 3},
      {"control bytes and delete are not printed",
       "\x01\x02\x7f"
       "Q\x1b",
       66, "Q", 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    // The streams carry no spacing code, so these cases also fix the starting state at 6 lines per
    // inch.
    PrinterModel model(4, {}, c.form_lines, rec);
    model.feed(c.stream);
    model.finish();
    double x = -1;
    const Placed* p = rec.find(c.word, &x);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->page, c.page);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(p->y, c.y, 1e-9);
    EXPECT_EQ(model.pages_done(), c.pages);
    EXPECT_EQ(rec.ended, c.pages);
  }
}

TEST(RenderModel, EmptyStreamIsOneBlankPage) {
  Recorder rec;
  PrinterModel model(4, {}, 66, rec);
  model.feed("");
  // Blanks and a line feed leave no text run, yet finish must still deliver page 1.
  model.feed("   \r\n");
  model.finish();
  EXPECT_EQ(rec.began, std::vector<int>{1});
  EXPECT_TRUE(rec.runs.empty());
}

TEST(RenderModel, RandomBytesNeverBreakThePageOrder) {
  for (int type : {4, 7, 13, 14, 17, 18, 3, 6}) {
    SCOPED_TRACE(type);
    // The seed depends only on the type, so a failing stream comes out the same on each run.
    std::mt19937 rng(static_cast<unsigned>(type) * 7919u);
    std::string bytes(200000, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xff);
    Recorder rec;
    PrinterModel model(type, kUser, 66, rec);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      // At least one byte per piece keeps the loop moving; substr shortens the last piece when n
      // reaches past the end.
      const std::size_t n = 1 + rng() % 5000;
      model.feed(std::string_view(bytes).substr(pos, n));
      pos += n;
    }
    model.finish();
    EXPECT_FALSE(rec.open);
    ASSERT_GE(rec.began.size(), 1u);
    for (std::size_t i = 0; i < rec.began.size(); ++i)
      EXPECT_EQ(rec.began[i], static_cast<int>(i) + 1);
    // Stray backspaces must not push text left of the edge, and 66 lines at 6 per inch bound y
    // below 11 in. There is no such bound on x to the right.
    for (const Placed& p : rec.runs) {
      EXPECT_GE(p.x, 0);
      EXPECT_GE(p.y, 0);
      EXPECT_LT(p.y, 11.0);
    }
  }
}

}  // namespace
