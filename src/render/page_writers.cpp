/*
 * Draws text runs with cairo, either into one PDF of many pages or into one PNG picture per page.
 * Both writers pass their runs to a TextPainter, which sets the font and turns bytes into glyphs,
 * while PageGeometry takes positions from the print stream through the sheet profile and the
 * calibration to points. A page is begun, given its text and ended, in that order; the PDF must
 * also be finished after its last page. Cairo's error states are turned into RenderError.
 */
#include "render/page_writers.h"

#include <cairo-pdf.h>

#include <cstdio>

#include "render/fonts.h"
#include "render/pdf_page_groups.h"

namespace quillary::render {

namespace {
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;
// Characters are a little under a sixth of an inch high, as on a 10-pitch printer; the
// baseline stands this far below the top of the line.
constexpr double kGlyphHeightPt = 10.0;
constexpr double kBaselineIn = 8.5 / kPointsPerInch;

// Byte 255 is the no-break space of CP437.
bool is_blank(unsigned char b) { return b == ' ' || b == 255; }

void check(cairo_status_t status, const std::string& what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw RenderError(what + ": " + cairo_status_to_string(status));
}
}  // namespace

// The calibration works in millimetres, hence the detour: with one that changes nothing, 1 inch on
// the sheet becomes 25.4 mm and then 72 points.
double PageGeometry::x_pt(double stream_x_in) const {
  const double mm = profile_.sheet_x(stream_x_in) * kMmPerInch;
  return calibration_.x_mm(mm) / kMmPerInch * kPointsPerInch;
}

// The baseline is added before the calibration, so it is corrected too. A line whose top is 1 inch
// down the sheet gets its baseline at 80.5 points when the calibration changes nothing.
double PageGeometry::y_pt(double stream_y_in) const {
  const double mm = (profile_.sheet_y(stream_y_in) + kBaselineIn) * kMmPerInch;
  return calibration_.y_mm(mm) / kMmPerInch * kPointsPerInch;
}

// The font is set again only when weight or pitch changes. What the painter remembers holds for
// one cairo context, so a new context needs a reset() first.
void TextPainter::draw(cairo_t* cr, const TextRun& run) {
  const FontSet& fonts = font_set();
  const bool bold = run.style.emphasized;
  if (!have_font_ || bold != bold_ || run.pitch_in != pitch_in_) {
    cairo_set_font_face(cr, bold ? fonts.bold : fonts.regular);
    // The glyphs are as wide as the pitch the printer prints them at.
    cairo_matrix_t m;
    // Width and height scale separately: at a pitch of 0.1 inch and an advance of 0.6 em the width
    // scale is 7.2 / 0.6 = 12 points, while the height stays 10.
    cairo_matrix_init(&m, run.pitch_in * kPointsPerInch / fonts.advance_em, 0, 0, kGlyphHeightPt, 0,
                      0);
    cairo_set_font_matrix(cr, &m);
    have_font_ = true;
    bold_ = bold;
    pitch_in_ = run.pitch_in;
  }
  glyphs_.clear();
  const double y = geometry_.y_pt(run.y_in);
  for (std::size_t i = 0; i < run.bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(run.bytes[i]);
    // A blank draws nothing but still counts in i, so the characters after it keep their columns.
    if (is_blank(b)) continue;
    glyphs_.push_back(
        {fonts.glyph[b], geometry_.x_pt(run.x_in + static_cast<double>(i) * run.pitch_in), y});
  }
  if (!glyphs_.empty()) cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
}

// The PDF is written to file, while messages name shown_as.
PdfWriter::PdfWriter(const std::filesystem::path& file, const std::filesystem::path& shown_as,
                     const PageGeometry& geometry, const std::string& title)
    : geometry_(geometry), painter_(geometry), path_(file), file_(shown_as) {
  surface_ = cairo_pdf_surface_create(file.c_str(), geometry.width_pt(), geometry.height_pt());
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    const std::string why = cairo_status_to_string(cairo_surface_status(surface_));
    // A constructor that throws gets no destructor call, so the surface is released by hand.
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    throw RenderError("cannot create " + file_.string() + ": " + why);
  }
  // PDF 1.4 keeps every object readable in the file, so that the page groups can be taken
  // out when it is finished.
  cairo_pdf_surface_restrict_to_version(surface_, CAIRO_PDF_VERSION_1_4);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quillary");
  cr_ = cairo_create(surface_);
}

// If finish() was not reached, cairo still closes the file here, but errors go unreported and the
// page groups stay in.
PdfWriter::~PdfWriter() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// One context serves all pages of the PDF, so the painter's font carries over and needs no reset.
void PdfWriter::begin_page(int) { cairo_set_source_rgb(cr_, 0, 0, 0); }

void PdfWriter::text(const TextRun& run) { painter_.draw(cr_, run); }

void PdfWriter::end_page() {
  cairo_show_page(cr_);
  // A cairo context keeps its first error, so one check here covers all the drawing on the page.
  check(cairo_status(cr_), "cannot write " + file_.string());
}

// The surface must be finished before its status is read, as that is when the rest of the file is
// written; the page groups can be dropped only from a complete file.
void PdfWriter::finish() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  const cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  check(status, "cannot write " + file_.string());
  drop_page_groups(path_);
}

PngWriter::PngWriter(const RenderOptions& options, const PageGeometry& geometry)
    : options_(options), geometry_(geometry), painter_(geometry) {}

PngWriter::~PngWriter() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void PngWriter::begin_page(int number) {
  page_ = number;
  const double scale = options_.png_dpi / kPointsPerInch;
  // Adding 0.5 rounds to the nearest pixel: a page 612 points wide at 100 dpi is 850 pixels.
  const int w = static_cast<int>(geometry_.width_pt() * scale + 0.5);
  const int h = static_cast<int>(geometry_.height_pt() * scale + 0.5);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  check(cairo_surface_status(surface_), "cannot make a page picture");
  cr_ = cairo_create(surface_);
  painter_.reset();
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  // From here on drawing is in points, as in the PDF, so both writers share the same positions.
  cairo_scale(cr_, scale, scale);
  if (options_.outline) {
    // The sheet and its labels, faint enough not to be mistaken for print.
    const SheetProfile& p = geometry_.profile();
    cairo_set_source_rgb(cr_, 0.78, 0.80, 0.86);
    cairo_set_line_width(cr_, 0.6);
    // The line is 0.6 wide and centred on its path, so an inset of 0.3 keeps it wholly on the
    // page.
    cairo_rectangle(cr_, 0.3, 0.3, geometry_.width_pt() - 0.6, geometry_.height_pt() - 0.6);
    cairo_stroke(cr_);
    for (int r = 0; r < p.label_rows; ++r) {
      for (int c = 0; c < p.label_columns; ++c) {
        const SheetProfile::Rect rect = p.label_rect(c, r);
        // Labels are drawn without the calibration, so the picture shows how far it moves the text
        // against the nominal sheet.
        cairo_rectangle(cr_, rect.x * kPointsPerInch, rect.y * kPointsPerInch,
                        rect.w * kPointsPerInch, rect.h * kPointsPerInch);
      }
    }
    cairo_stroke(cr_);
  }
  cairo_set_source_rgb(cr_, 0, 0, 0);
}

void PngWriter::text(const TextRun& run) { painter_.draw(cr_, run); }

void PngWriter::end_page() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  const std::filesystem::path file = png_page_path(options_, page_);
  // The status is kept and the surface released before the check, which may throw.
  const cairo_status_t status = cairo_surface_write_to_png(surface_, file.c_str());
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  check(status, "cannot write " + file.string());
}

}  // namespace quillary::render
