// Rendered pages read back: text positions and fonts from the PDF, pixels from the PNG.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/printer_codes.h"
#include "platform/cp437.h"
#include "render/fonts.h"
#include "render/renderer.h"
#include "render_test_pdf.h"

namespace {

using namespace render_test;
using quillary::core::PrinterControl;
using quillary::core::UserPrinterCodes;
using quillary::render::RenderOptions;
using quillary::render::SheetProfile;

constexpr double kPt = 72.0;  // points per inch
constexpr double kMm = 72.0 / 25.4;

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

SheetProfile profile_named(const std::string& name) {
  auto r = quillary::render::load_profile(name, {});
  EXPECT_TRUE(r.profile.has_value()) << r.error;
  return r.profile.value_or(SheetProfile{});
}

class RenderPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  std::vector<Word> render(const std::string& stream, RenderOptions o,
                           const std::string& name = "out.pdf") {
    o.pdf = dir / name;
    pages = quillary::render::render_stream(stream, o);
    return pdf_words(o.pdf);
  }
  TempDir dir;
  int pages = 0;
};

struct TypeCase {
  int type;
  double condensed_pitch_in;
  double double_pitch_in;
  bool bold;
  double eight_lpi_pt;  // the spacing of lines after the 8-lines-per-inch code
};

TEST_F(RenderPdf, TextLandsAtEachPrinterTypesPitchAndLineSpacing) {
  const std::vector<TypeCase> cases = {
      {4, 0.1 * 7 / 12, 0.2, true, 9},  {7, 0.1 * 7 / 12, 0.2, true, 9},
      {13, 0.1 * 7 / 12, 0.2, true, 9}, {14, 0.1 / 1.67, 0.2, true, 9},
      {17, 0.1 * 7 / 12, 0.2, true, 9}, {18, 0.1, 0.1, false, 12},
  };
  for (const TypeCase& tc : cases) {
    SCOPED_TRACE("printer type " + std::to_string(tc.type));
    const PrinterControl c = quillary::core::printer_control(tc.type, kUser);
    std::string s = quillary::core::run_start_code(tc.type, true) + c.six_lpi + "NORM ";
    s += c.condensed_on + "COND " + c.condensed_off + c.double_on + "DBL " + c.double_off;
    s += c.emphasized_on + "EMPH" + c.emphasized_off + " TAIL\r\n";
    s += c.eight_lpi + "EIGHTA\r\nEIGHTB\r\n" + c.six_lpi +
         "SIXC\r\n\x0c"
         "PAGETWO\r\n";
    s += quillary::core::run_end_code(tc.type);
    RenderOptions o;
    o.printer_type = tc.type;
    o.user_codes = kUser;
    const auto words = render(s, o, "type" + std::to_string(tc.type) + ".pdf");
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(pdf_pages(dir / ("type" + std::to_string(tc.type) + ".pdf")), 2);

    struct Expect {
      std::string word;
      double x_in;
      double width_in;
    };
    const double cond = tc.condensed_pitch_in, dbl = tc.double_pitch_in;
    const std::vector<Expect> expected = {
        {"NORM", 0, 4 * 0.1},
        {"COND", 0.5, 4 * cond},
        {"DBL", 0.5 + 5 * cond, 3 * dbl},
        {"EMPH", 0.5 + 5 * cond + 4 * dbl, 4 * 0.1},
        {"TAIL", 0.5 + 5 * cond + 4 * dbl + 5 * 0.1, 4 * 0.1},
    };
    const Word* norm = find_word(words, "NORM", 1);
    ASSERT_NE(norm, nullptr);
    for (const Expect& e : expected) {
      SCOPED_TRACE(e.word);
      const Word* w = find_word(words, e.word, 1);
      ASSERT_NE(w, nullptr);
      EXPECT_NEAR(w->x0, e.x_in * kPt, 0.05);
      EXPECT_NEAR(w->x1 - w->x0, e.width_in * kPt, 0.05);
      EXPECT_NEAR(w->y0, norm->y0, 0.01);
    }
    // Lines 12 points apart at 6 per inch, 9 at 8 per inch.
    const Word* a = find_word(words, "EIGHTA", 1);
    const Word* b = find_word(words, "EIGHTB", 1);
    const Word* six = find_word(words, "SIXC", 1);
    ASSERT_TRUE(a && b && six);
    EXPECT_NEAR(a->y0 - norm->y0, 12, 0.01);
    EXPECT_NEAR(b->y0 - a->y0, tc.eight_lpi_pt, 0.01);
    EXPECT_NEAR(six->y0 - b->y0, tc.eight_lpi_pt, 0.01);
    const Word* two = find_word(words, "PAGETWO");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->page, 2);
    EXPECT_NEAR(two->y0, norm->y0, 0.01);  // the top of the next form
    // Emphasized print is the bold face; without it the bold face is not even embedded.
    const std::string fonts = run_output(
        "pdffonts '" + (dir / ("type" + std::to_string(tc.type) + ".pdf")).string() + "'");
    EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Bold") != std::string::npos, tc.bold) << fonts;
  }
}

TEST_F(RenderPdf, OnlyTheEmphasizedWordIsBold) {
  // Render the bold word alone and the plain words alone: the bold face is used for exactly
  // the text between emphasized on and off.
  RenderOptions o;
  o.printer_type = 4;
  render(
      "PLAIN \x1b"
      "EWORD\x1b"
      "F AFTER",
      o, "mixed.pdf");
  render("PLAIN AFTER", o, "plain.pdf");
  render(
      "\x1b"
      "EWORD",
      o, "bold.pdf");
  auto fonts = [&](const std::string& f) {
    return run_output("pdffonts '" + (dir / f).string() + "'");
  };
  EXPECT_NE(fonts("mixed.pdf").find("DejaVuSansMono-Bold"), std::string::npos);
  EXPECT_EQ(fonts("plain.pdf").find("Bold"), std::string::npos);
  const std::string bold_only = fonts("bold.pdf");
  EXPECT_NE(bold_only.find("DejaVuSansMono-Bold"), std::string::npos);
  EXPECT_EQ(bold_only.find("DejaVuSansMono "), std::string::npos) << bold_only;
}

TEST_F(RenderPdf, CodePage437CharactersComeBackAsTheirGlyphs) {
  std::string stream, expected;
  for (int b = 0x80; b <= 0xfe; ++b) {  // lines of 32, within the paper's width
    const std::string byte(1, static_cast<char>(b));
    stream += byte;
    expected += quillary::platform::cp437_to_utf8(byte);
    if (b % 32 == 31) {
      stream += "\r\n";
      expected += "\n";
    }
  }
  RenderOptions o;
  render(stream, o, "cp437.pdf");
  std::string text = run_output("pdftotext -raw '" + (dir / "cp437.pdf").string() + "' -");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
  EXPECT_EQ(text, expected);
  // Every printable byte has a glyph of its own in the embedded face.
  const auto& fonts = quillary::render::font_set();
  for (int b = 33; b < 256; ++b) {
    if (b == 127 || b == '?' || b == 255) continue;
    EXPECT_NE(fonts.glyph[static_cast<std::size_t>(b)], fonts.glyph['?']) << "byte " << b;
  }
}

// A label run as the label printer writes it: rows of 3 labels (width 24, gap 3, margin
// 1), six lines each at 6 per inch, or at 8 per inch followed by two empty lines when line 6
// is used.
std::string label_stream(int labels, int type) {
  const PrinterControl c = quillary::core::printer_control(type, UserPrinterCodes{});
  const int W = 24, G = 3, M = 1;
  std::string s;
  auto fit = [&](std::string t) {
    t.resize(static_cast<std::size_t>(W), ' ');
    return t;
  };
  for (int first = 0; first < labels; first += 3) {
    const bool line6 = (first / 3) % 3 == 2;
    s += line6 ? c.eight_lpi : c.six_lpi;
    for (int line = 1; line <= 6; ++line) {
      s += std::string(M, ' ');
      for (int col = 0; col < 3; ++col) {
        const int n = first + col;
        if (col > 0) s += std::string(G, ' ');
        char text[40];
        if (line == 1)
          std::snprintf(text, sizeof text, "N%03d MARGARET Q SAMPLE", n);
        else if (line == 5)
          std::snprintf(text, sizeof text, "CITY%03d ST 12345", n);
        else if (line == 6 && line6)
          std::snprintf(text, sizeof text, "LAST%03d", n);
        else if (line < 5)
          std::snprintf(text, sizeof text, "%d%03d OAK STREET", line, n);
        else
          text[0] = 0;
        s += fit(n < labels ? text : "");
      }
      s += "\r\n";
    }
    if (line6) s += "\r\n\r\n" + c.six_lpi;
  }
  return s;
}

TEST_F(RenderPdf, ThreeAcrossLabelsLandInsideTheirLabelsOnTwoSheets) {
  RenderOptions o;
  o.printer_type = 4;
  o.profile = profile_named("letter-3x10");
  const auto words = render(label_stream(60, 4), o, "labels.pdf");
  EXPECT_EQ(pages, 2);
  const double char_w = 0.1 * kPt;
  for (int n = 0; n < 60; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "N%03d", n);
    SCOPED_TRACE(name);
    const int sheet = n / 30 + 1, row = (n % 30) / 3, col = n % 3;
    const Word* w = find_word(words, name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->page, sheet);
    const auto r = o.profile.label_rect(col, row);
    const double left = r.x * kPt, right = (r.x + r.w) * kPt, top = r.y * kPt,
                 bottom = (r.y + r.h) * kPt;
    // The first character's box, and the label's last text line, lie within the label.
    EXPECT_GE(w->x0, left);
    EXPECT_LE(w->x0 + char_w, right);
    EXPECT_GT((w->y0 + w->y1) / 2, top);
    EXPECT_LT(w->y1, bottom);
    char city[16];
    std::snprintf(city, sizeof city, "CITY%03d", n);
    const Word* c = find_word(words, city);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->page, sheet);
    EXPECT_GE(c->x0, left);
    EXPECT_LT(c->y1, bottom);
    EXPECT_GT(c->y0, top);
  }
}

// The label run answers a sheet profile is documented with, and one label's word per line:
// "L<label>K<line>" filled up to the width the line prints the label in, so its box is the
// line's full width.
struct SheetCase {
  std::string profile;
  int across, width, gap, margin, vertical_spacing;
  bool effects;  // line 2 double width, line 3 condensed (the label screen then makes an odd
                 // margin even: 1 becomes 0)
  double first_label_left_in, column_pitch_in;  // as the label stock is cut
};

std::string label_word(int label, int line, int width) {
  char head[32];
  std::snprintf(head, sizeof head, "L%03dK%d", label, line);
  std::string w = head;
  w.resize(static_cast<std::size_t>(width), 'X');
  return w;
}

// How wide a label line prints, in characters of its own pitch.
int line_chars(const SheetCase& sc, int line, double f) {
  if (sc.effects && line == 2) return sc.width / 2;
  if (sc.effects && line == 3) return static_cast<int>(f * sc.width);
  return sc.width;
}

// Rows as the label printer writes them, with the margins and column gaps the label screen
// computes for condensed and double-width lines: every other row uses line 6 and is printed
// at 8 lines per inch with two empty lines after it; then the vertical spacing; a
// top-of-form at the end.
std::string sheet_stream(const SheetCase& sc, int labels, int type) {
  const PrinterControl c = quillary::core::printer_control(type, UserPrinterCodes{});
  const double f = quillary::core::condensed_factor(type);
  const int M = sc.margin, G = sc.gap, W = sc.width;
  // Double width: half the margin, and half the gap, one more or one fewer by column.
  const int half_margin = static_cast<int>(0.5 * M + 0.5);
  const int h = static_cast<int>(0.5 * G + 0.5);
  int gap_even = h, gap_odd = h;
  if ((G + W) % 2 == 1) {
    if (G % 2 == 1)
      gap_odd = h - 1;
    else
      gap_even = h + 1;
  }
  // Condensed: the gap before each column that puts it nearest under the normal column.
  std::vector<int> cgap(9, 0);
  const int wc = static_cast<int>(f * W);
  double position = f * M;
  for (int k = 2; k <= 8; ++k) {
    cgap[k] = k == 2 ? static_cast<int>(f * G) + 4 : cgap[k - 1] + 4;
    const double target = ((k - 1) * (G + W) + M) * f;
    double start = position + cgap[k] + wc;
    while (start - target >= 0.5 && start > target) start = position + --cgap[k] + wc;
    position = start;
  }
  auto blanks = [](int n) { return std::string(static_cast<std::size_t>(std::max(0, n)), ' '); };
  std::string s;
  for (int first = 0, row = 0; first < labels; first += sc.across, ++row) {
    const bool line6 = row % 2 == 1;
    s += line6 ? c.eight_lpi : c.six_lpi;
    for (int line = 1; line <= 6; ++line) {
      const bool dbl = sc.effects && line == 2, cond = sc.effects && line == 3;
      if (dbl)
        s += c.double_on + blanks(half_margin);
      else if (cond)
        s += c.condensed_on + blanks(static_cast<int>(std::lround(f * M)));
      else
        s += blanks(M);
      for (int col = 0; col < sc.across; ++col) {
        if (col > 0)
          s += blanks(dbl ? ((col + 1) % 2 == 0 ? gap_even : gap_odd) : cond ? cgap[col + 1] : G);
        const bool printed = first + col < labels && (line < 6 || line6);
        const int n = line_chars(sc, line, f);
        s += printed ? label_word(first + col, line, n) : blanks(n);
      }
      s += "\r\n";
      if (dbl) s += c.double_off;
      if (cond) s += c.condensed_off;
    }
    if (line6) s += "\r\n\r\n" + c.six_lpi;
    for (int v = 0; v < sc.vertical_spacing; ++v) s += "\r\n";
  }
  return s + "\x0c";
}

TEST_F(RenderPdf, EveryShippedSheetKeepsEachLabelsTextClearOfTheLabelsEdges) {
  const double a4_left = 8.1 / 25.4, a4_pitch = 64.6 / 25.4;
  const std::vector<SheetCase> cases = {
      {"letter-3x10", 3, 24, 3, 1, 0, false, 0.1875, 2.75},
      {"letter-3x10", 3, 24, 3, 0, 0, true, 0.1875, 2.75},
      {"letter-2x10", 2, 38, 4, 1, 0, false, 0.15625, 4.1875},
      {"letter-2x10", 2, 38, 4, 0, 0, true, 0.15625, 4.1875},
      {"a4-3x8", 3, 23, 2, 1, 2, false, a4_left, a4_pitch},
      {"a4-3x8", 3, 23, 2, 0, 2, true, a4_left, a4_pitch},
  };
  const double clear = 1.0 * kMm;  // what a printer's feed may be off by
  for (const SheetCase& sc : cases) {
    SCOPED_TRACE(sc.profile + (sc.effects ? " with effects, margin 0" : ", margin 1"));
    RenderOptions o;
    o.printer_type = 4;
    o.profile = profile_named(sc.profile);
    const int per_sheet = o.profile.label_columns * o.profile.label_rows;
    ASSERT_EQ(o.profile.label_columns, sc.across);
    EXPECT_NEAR(o.profile.label_rect(0, 0).x, sc.first_label_left_in, 1e-6);
    EXPECT_NEAR(o.profile.label_rect(1, 0).x - o.profile.label_rect(0, 0).x, sc.column_pitch_in,
                1e-6);
    const auto words = render(sheet_stream(sc, 2 * per_sheet, 4), o, sc.profile + ".pdf");
    EXPECT_EQ(pages, 2) << "two full sheets and the top-of-form after them";
    for (int n = 0; n < 2 * per_sheet; ++n) {
      const int col = n % sc.across, row = (n % per_sheet) / sc.across;
      const bool line6 = row % 2 == 1;  // rows alternate within a sheet (rows per sheet are even)
      const auto r = o.profile.label_rect(col, row);
      for (int line = 1; line <= (line6 ? 6 : 5); ++line) {
        const std::string text = label_word(n, line, line_chars(sc, line, 12.0 / 7.0));
        SCOPED_TRACE(text.substr(0, 6));
        const Word* w = find_word(words, text);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->page, n / per_sheet + 1);
        EXPECT_GE(w->x0, r.x * kPt + clear);
        EXPECT_LE(w->x1, (r.x + r.w) * kPt - clear);
        EXPECT_GE(w->y0, r.y * kPt + clear);
        EXPECT_LE(w->y1, (r.y + r.h) * kPt - clear);
      }
    }
  }
}

TEST_F(RenderPdf, ContinuousPaperKeepsAFullLineOffThePapersEdges) {
  // 80 columns on plain paper, 132 on wide paper, as a listing prints them.
  for (const auto& [profile, columns] :
       std::vector<std::pair<std::string, int>>{{"continuous", 80}, {"continuous-wide", 132}}) {
    SCOPED_TRACE(profile);
    RenderOptions o;
    o.printer_type = 4;
    o.profile = profile_named(profile);
    // A listing page: its heading on the first line, its last line the 62nd.
    std::string page = std::string(static_cast<std::size_t>(columns), 'W') + "\r\n";
    for (int line = 2; line < 62; ++line) page += "\r\n";
    const auto words = render(page + "LAST\r\n\x0c", o, profile + ".pdf");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_GE(words[0].x0, 0.2 * kPt);
    EXPECT_LE(words[0].x1, (o.profile.paper_width_in - 0.2) * kPt);
    EXPECT_NEAR((words[0].x0 + words[0].x1) / 2, o.profile.paper_width_in * kPt / 2, 0.5);
    EXPECT_GE(words[0].y0, 0.15 * kPt) << "the heading clear of the top edge";
    EXPECT_LE(words[1].y1, (o.profile.paper_height_in - 0.15) * kPt)
        << "the last line clear of the foot";
  }
}

TEST_F(RenderPdf, CalibrationMovesAndScalesTheText) {
  const std::string stream =
      "\r\n\r\nORIGIN\r\n" + std::string(57, '\n') + std::string(70, ' ') + "FAR\r\n";
  RenderOptions o;
  o.printer_type = 4;
  const auto plain = render(stream, o, "plain.pdf");
  o.calibration = {5.0, -3.0, 1.0, 1.0};
  const auto moved = render(stream, o, "moved.pdf");
  o.calibration = {0, 0, 1.01, 1.02};
  const auto scaled = render(stream, o, "scaled.pdf");
  for (const std::string w : {"ORIGIN", "FAR"}) {
    SCOPED_TRACE(w);
    const Word *p = find_word(plain, w), *m = find_word(moved, w);
    ASSERT_TRUE(p && m);
    EXPECT_NEAR(m->x0 - p->x0, 5.0 * kMm, 0.02);
    EXPECT_NEAR(m->y0 - p->y0, -3.0 * kMm, 0.02);
  }
  const Word *p0 = find_word(plain, "ORIGIN"), *p1 = find_word(plain, "FAR");
  const Word *s0 = find_word(scaled, "ORIGIN"), *s1 = find_word(scaled, "FAR");
  ASSERT_TRUE(p0 && p1 && s0 && s1);
  EXPECT_NEAR(s1->x0, 1.01 * p1->x0, 0.02);  // 7 in from the edge becomes 7.07 in
  EXPECT_NEAR(s1->y0 - s0->y0, 1.02 * (p1->y0 - p0->y0), 0.02);
}

// Dark pixels of a picture inside a rectangle given in inches.
int dark_pixels(const std::filesystem::path& png, double dpi, double x, double y, double w,
                double h, int* light_tinted = nullptr) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png;
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int iw = cairo_image_surface_get_width(s), ih = cairo_image_surface_get_height(s);
  int dark = 0, tinted = 0;
  for (int py = static_cast<int>(y * dpi); py < static_cast<int>((y + h) * dpi) && py < ih; ++py) {
    for (int px = static_cast<int>(x * dpi); px < static_cast<int>((x + w) * dpi) && px < iw;
         ++px) {
      const unsigned char* p = data + py * stride + px * 4;  // B G R x
      if (p[0] < 100 && p[1] < 100 && p[2] < 100)
        ++dark;
      else if (p[0] > p[2] + 10 && p[2] < 230)
        ++tinted;  // the bluish outline
    }
  }
  cairo_surface_destroy(s);
  if (light_tinted) *light_tinted = tinted;
  return dark;
}

TEST_F(RenderPdf, PicturesShowTheLabelsAndTheSheetOutlineWhenAsked) {
  RenderOptions o;
  o.printer_type = 4;
  o.profile = profile_named("letter-3x10");
  o.png_dir = dir / "pics";
  o.png_stem = "sheet";
  o.png_dpi = 100;
  o.outline = true;
  render(label_stream(33, 4), o, "sheet.pdf");
  ASSERT_EQ(pages, 2);
  const auto page1 = dir / "pics" / "sheet-001.png";
  ASSERT_TRUE(std::filesystem::exists(page1));
  ASSERT_TRUE(std::filesystem::exists(dir / "pics" / "sheet-002.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pics" / "sheet-003.png"));
  cairo_surface_t* s = cairo_image_surface_create_from_png(page1.c_str());
  EXPECT_EQ(cairo_image_surface_get_width(s), 850);
  EXPECT_EQ(cairo_image_surface_get_height(s), 1100);
  cairo_surface_destroy(s);
  const auto r = o.profile.label_rect(2, 9);  // the last label of the sheet has print
  EXPECT_GT(dark_pixels(page1, 100, r.x, r.y, r.w, r.h), 50);
  // The gap between two labels of a row holds no print, and on the second sheet only the
  // first three labels are printed.
  EXPECT_EQ(dark_pixels(page1, 100, r.x - 0.1, r.y, 0.08, r.h), 0);
  const auto r2 = o.profile.label_rect(0, 1);
  EXPECT_EQ(dark_pixels(dir / "pics" / "sheet-002.png", 100, r2.x, r2.y, r2.w, r2.h), 0);
  int tinted = 0;
  dark_pixels(page1, 100, r.x - 0.02, r.y + 0.2, 0.04, 0.5, &tinted);
  EXPECT_GT(tinted, 0) << "the label's left edge is drawn";
  o.outline = false;
  o.png_stem = "bare";
  render(label_stream(3, 4), o, "bare.pdf");
  dark_pixels(dir / "pics" / "bare-001.png", 100, r.x - 0.02, r.y + 0.2, 0.04, 0.5, &tinted);
  EXPECT_EQ(tinted, 0);
}

TEST_F(RenderPdf, RandomBytesRenderWithoutCrashing) {
  for (int type : {4, 7, 13, 14, 17, 18}) {
    SCOPED_TRACE(type);
    std::mt19937 rng(static_cast<unsigned>(type) + 101u);
    std::string bytes(30000, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xff);
    RenderOptions o;
    o.printer_type = type;
    o.user_codes = kUser;
    o.png_dir = dir / ("fuzz" + std::to_string(type));
    o.png_dpi = 36;
    const std::string name = "fuzz" + std::to_string(type) + ".pdf";
    render(bytes, o, name);
    EXPECT_GE(pages, 1);
    EXPECT_EQ(pdf_pages(dir / name), pages);
  }
}

TEST_F(RenderPdf, AnUnwritableOutputIsAnErrorAndLeavesNothingBehind) {
  RenderOptions o;
  o.pdf = dir / "missing-folder" / "out.pdf";
  try {
    quillary::render::render_stream("TEXT", o);
    ADD_FAILURE() << "no error";
  } catch (const quillary::render::RenderError& e) {
    // The message names the file the user asked for, not the one written on the way.
    EXPECT_EQ(std::string(e.what()).rfind("cannot create " + o.pdf.string() + ": ", 0), 0u)
        << e.what();
  }
  // A job abandoned before its end leaves the earlier PDF as it was.
  o.pdf = dir / "kept.pdf";
  quillary::render::render_stream("FIRST", o);
  {
    quillary::render::StreamRenderer r(o);
    r.feed("SECOND");
  }
  EXPECT_NE(find_word(pdf_words(dir / "kept.pdf"), "FIRST"), nullptr);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

// A print spooler that turns a PDF into PostScript sends a page with a transparency group
// as one page-sized picture, without its text; nothing the renderer draws is transparent.
TEST_F(RenderPdf, PagesCarryNoTransparencyGroup) {
  RenderOptions o;
  o.printer_type = 4;
  o.profile = profile_named("letter-3x10");
  const auto words = render(label_stream(60, 4), o, "labels.pdf");
  o.pdf = dir / "calibration.pdf";
  quillary::render::write_calibration_page(o);
  for (const char* name : {"labels.pdf", "calibration.pdf"}) {
    SCOPED_TRACE(name);
    const std::string pdf = read_file(dir / name);
    EXPECT_EQ(pdf.find("/Group"), std::string::npos);
    EXPECT_EQ(pdf.find("/Transparency"), std::string::npos);
    // Still a sound file: its cross-reference table needs no repair.
    const std::string info = run_output("pdfinfo '" + (dir / name).string() + "' 2>&1");
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
  }
  EXPECT_EQ(pdf_pages(dir / "labels.pdf"), 2);
  EXPECT_NE(find_word(words, "N059"), nullptr);
}

TEST_F(RenderPdf, TheTextOfALabelJobSurvivesTheConversionToPostScript) {
  if (std::system("gs --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ghostscript (gs, ps2pdf) is not installed";
  RenderOptions o;
  o.printer_type = 4;
  o.profile = profile_named("letter-3x10");
  render(label_stream(60, 4), o, "labels.pdf");
  const std::string pdf = (dir / "labels.pdf").string();
  // The two converters a spooler uses for PostScript printers: poppler's and ghostscript's.
  const struct {
    const char* name;
    std::string command;
  } converters[] = {
      {"pdftops", "pdftops '" + pdf + "' '" + (dir / "pdftops.ps").string() + "'"},
      {"ps2write", "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ps2write -sOutputFile='" +
                       (dir / "ps2write.ps").string() + "' '" + pdf + "'"},
  };
  for (const auto& c : converters) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::system((c.command + " 2>/dev/null").c_str()), 0);
    const std::string ps = (dir / (std::string(c.name) + ".ps")).string();
    const std::string back = (dir / (std::string(c.name) + "-back.pdf")).string();
    ASSERT_EQ(std::system(("ps2pdf '" + ps + "' '" + back + "' 2>/dev/null").c_str()), 0);
    // Back as text, with the font embedded: every label's name and city line.
    const auto words = pdf_words(back);
    for (int n = 0; n < 60; n += 7) {
      char name[8], city[16];
      std::snprintf(name, sizeof name, "N%03d", n);
      std::snprintf(city, sizeof city, "CITY%03d", n);
      EXPECT_NE(find_word(words, name, n / 30 + 1), nullptr) << name;
      EXPECT_NE(find_word(words, city, n / 30 + 1), nullptr) << city;
    }
    std::string font = quillary::render::font_set().family;
    std::erase(font, ' ');
    EXPECT_NE(run_output("pdffonts '" + back + "'").find(font), std::string::npos) << font;
    // Pictures of the pages would be megabytes; text and one font are a few hundred KB.
    EXPECT_LT(std::filesystem::file_size(ps), 2'000'000u);
  }
}

}  // namespace
