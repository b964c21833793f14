// The calibration page: what the user measures to correct a printer's placement.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "render/fonts.h"
#include "render/pdf_page_groups.h"
#include "render/renderer.h"

namespace quillary::render {

namespace {

constexpr double kMmPerInch = 25.4;
// PDF user space counts 72 points to the inch, so 25.4 mm make 72 points.
constexpr double kPointsPerMm = 72.0 / kMmPerInch;
constexpr double kRulerMm = 10.0;  // the rulers run this far inside the top and left edges

void text_at(cairo_t* cr, double x, double y, const std::string& s) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}

void cross(cairo_t* cr, double x, double y, const std::string& label) {
  cairo_set_line_width(cr, 0.15);
  cairo_move_to(cr, x - 8, y);
  cairo_line_to(cr, x + 8, y);
  cairo_move_to(cr, x, y - 8);
  cairo_line_to(cr, x, y + 8);
  cairo_stroke(cr);
  // The arms are stroked first because cairo_arc joins its start to a current point if there is
  // one; stroking clears the path and so avoids a stray line to the circle.
  cairo_arc(cr, x, y, 2.5, 0, 6.2831853);
  cairo_stroke(cr);
  text_at(cr, x + 3, y - 3, label);
}

// Draws the page in millimetres through the calibration.
void draw(cairo_t* cr, double w, double h, const Calibration& c, const Calibration& printed_with) {
  // Maps x mm to (dx + sx * x) mm in points, the same rule as Calibration::x_mm: with dx = 1.5 and
  // sx = 1, x = 25 lands at 26.5 mm, or 75.1 points. cairo_transform adds this to the matrix
  // already set, so the caller's PNG scale still applies. Line widths and font sizes below are in
  // millimetres too.
  cairo_matrix_t m;
  cairo_matrix_init(&m, c.sx * kPointsPerMm, 0, 0, c.sy * kPointsPerMm, c.dx_mm * kPointsPerMm,
                    c.dy_mm * kPointsPerMm);
  cairo_transform(cr, &m);
  cairo_set_font_face(cr, font_set().regular);

  cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);  // 10 mm grid
  cairo_set_line_width(cr, 0.08);
  for (double x = 10; x < w; x += 10) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h);
  }
  for (double y = 10; y < h; y += 10) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
  }
  cairo_stroke(cr);

  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.12);
  cairo_set_font_size(cr, 2.2);
  char buf[256];
  // The top ruler: distance from the left edge; the left ruler: distance from the top edge.
  cairo_move_to(cr, 0, kRulerMm);
  cairo_line_to(cr, w, kRulerMm);
  cairo_move_to(cr, kRulerMm, 0);
  cairo_line_to(cr, kRulerMm, h);
  for (int mm = 1; mm < static_cast<int>(w); ++mm) {
    // Longer ticks mark the tens and fives: 30 gets 4 mm, 35 gets 2.5 and 36 gets 1.2.
    const double len = mm % 10 == 0 ? 4 : mm % 5 == 0 ? 2.5 : 1.2;
    cairo_move_to(cr, mm, kRulerMm);
    cairo_line_to(cr, mm, kRulerMm + len);
  }
  for (int mm = 1; mm < static_cast<int>(h); ++mm) {
    const double len = mm % 10 == 0 ? 4 : mm % 5 == 0 ? 2.5 : 1.2;
    cairo_move_to(cr, kRulerMm, mm);
    cairo_line_to(cr, kRulerMm + len, mm);
  }
  cairo_stroke(cr);
  // Numbers start at 20 because the two rulers cross at 10, and stop short of the far edge so that
  // they stay on the sheet.
  for (int mm = 20; mm < static_cast<int>(w) - 5; mm += 10) {
    std::snprintf(buf, sizeof buf, "%d", mm);
    text_at(cr, mm + 0.5, kRulerMm + 6.5, buf);
  }
  for (int mm = 20; mm < static_cast<int>(h) - 5; mm += 10) {
    std::snprintf(buf, sizeof buf, "%d", mm);
    text_at(cr, kRulerMm + 5, mm - 0.5, buf);
  }

  const double in = kCalibrationMarkInsetMm;
  cairo_set_font_size(cr, 3);
  // Labels round to whole millimetres, while the crosses sit at the exact place: on paper 215.9 mm
  // wide B is at 190.9 and its label says 191.
  std::snprintf(buf, sizeof buf, "A (%.0f, %.0f)", in, in);
  cross(cr, in, in, buf);
  std::snprintf(buf, sizeof buf, "B (%.0f, %.0f)", w - in, h - in);
  cross(cr, w - in, h - in, buf);

  const std::string lines[] = {
      "QUILLARY PRINTER CALIBRATION PAGE",
      "",
      "Printed with calibration " + format_calibration(printed_with) + " (dx mm, dy mm, sx, sy).",
      "",
      "1. Measure with a ruler, in millimetres from the paper's LEFT edge and TOP edge,",
      "   the centre of cross A and the centre of cross B.",
      "2. Run:  quillary render --calibrate XA,YA,XB,YB   (add --printer QUEUE for one queue)",
      "3. Put the line it prints into quillary.conf in the data directory.",
      "",
      "A printer that needs no correction prints A and B where their labels say,",
      "and the rulers' marks 10 mm apart measure 10 mm.",
  };
  cairo_set_font_size(cr, 3.5);
  double y = h / 2 - 30;
  for (const std::string& s : lines) {
    text_at(cr, 35, y, s);
    y += 6;
  }
}

}  // namespace

// The PDF and the PNG are independent, and either is skipped when its path is empty. The PDF comes
// first, so a failed PNG leaves a finished PDF in place.
void write_calibration_page(const RenderOptions& options) {
  const double w = options.profile.paper_width_in * kMmPerInch;
  const double h = options.profile.paper_height_in * kMmPerInch;
  if (!options.pdf.empty()) {
    // The page is built under a hidden name in the target's own folder, so the rename stays on one
    // file system and an existing PDF is replaced only by a complete one.
    const std::filesystem::path part =
        options.pdf.parent_path() / ("." + options.pdf.filename().string() + ".part");
    cairo_surface_t* s = cairo_pdf_surface_create(part.c_str(), w * kPointsPerMm, h * kPointsPerMm);
    cairo_pdf_surface_restrict_to_version(s, CAIRO_PDF_VERSION_1_4);
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, "Quillary calibration page");
    cairo_t* cr = cairo_create(s);
    draw(cr, w, h, options.calibration, options.calibration);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF, so the status is read after it, to include late write
    // errors, and before the surface is destroyed.
    cairo_surface_finish(s);
    const cairo_status_t status = cairo_surface_status(s);
    cairo_surface_destroy(s);
    std::error_code ec;
    if (status != CAIRO_STATUS_SUCCESS) {
      std::filesystem::remove(part, ec);
      throw RenderError("cannot write " + options.pdf.string() + ": " +
                        cairo_status_to_string(status));
    }
    try {
      drop_page_groups(part);
    } catch (...) {
      // The error_code overload does not throw on a failed removal, so the original exception is
      // the one passed on.
      std::filesystem::remove(part, ec);
      throw;
    }
    std::filesystem::rename(part, options.pdf, ec);
    if (ec) throw RenderError("cannot write " + options.pdf.string() + ": " + ec.message());
  }
  if (!options.png_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.png_dir, ec);
    // Converts points to pixels: 150 dpi gives 2.083, so a Letter sheet of 612 by 792 points
    // becomes about 1275 by 1650 pixels.
    const double scale = options.png_dpi / 72.0;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w * kPointsPerMm * scale),
                                   static_cast<int>(h * kPointsPerMm * scale));
    cairo_t* cr = cairo_create(s);
    // A new image surface starts out black, so the paper has to be painted white first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    // The picture is drawn uncorrected, with A and B at their nominal places, since no printer
    // shifts it; its text still names the calibration in the options.
    draw(cr, w, h, Calibration{}, options.calibration);
    cairo_destroy(cr);
    const std::filesystem::path file = png_page_path(options, 1);
    const cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) throw RenderError("cannot write " + file.string());
  }
}

}  // namespace quillary::render
