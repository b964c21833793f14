// Page listeners that draw with cairo: one PDF surface for the whole job, or one PNG picture
// per page. Both place the printer's text through the same geometry.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/printer_model.h"
#include "render/renderer.h"

namespace quillary::render {

// From the printer's print positions to points on the sheet.
class PageGeometry {
 public:
  PageGeometry(const SheetProfile& profile, const Calibration& calibration)
      : profile_(profile), calibration_(calibration) {}
  double x_pt(double stream_x_in) const;
  double y_pt(double stream_y_in) const;  // the baseline of a line whose top is stream_y_in
  double width_pt() const { return profile_.paper_width_in * 72; }
  double height_pt() const { return profile_.paper_height_in * 72; }
  const SheetProfile& profile() const { return profile_; }

 private:
  SheetProfile profile_;
  Calibration calibration_;
};

// Draws runs of printer text on a cairo context in points.
class TextPainter {
 public:
  explicit TextPainter(const PageGeometry& geometry) : geometry_(geometry) {}
  void draw(cairo_t* cr, const TextRun& run);
  void reset() { have_font_ = false; }  // a new context: the font must be set again

 private:
  const PageGeometry& geometry_;
  std::vector<cairo_glyph_t> glyphs_;
  bool have_font_ = false;
  bool bold_ = false;
  double pitch_in_ = 0;
};

class PdfWriter : public PageListener {
 public:
  // file: where the PDF is written; shown_as: the name errors give (the file is renamed to
  // it when complete).
  PdfWriter(const std::filesystem::path& file, const std::filesystem::path& shown_as,
            const PageGeometry& geometry, const std::string& title);
  ~PdfWriter() override;
  void begin_page(int number) override;
  void text(const TextRun& run) override;
  void end_page() override;
  void finish();  // throws RenderError when the file could not be written

 private:
  const PageGeometry& geometry_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  TextPainter painter_;
  std::filesystem::path path_;  // where it is written
  std::filesystem::path file_;  // the name errors give
};

class PngWriter : public PageListener {
 public:
  PngWriter(const RenderOptions& options, const PageGeometry& geometry);
  ~PngWriter() override;
  void begin_page(int number) override;
  void text(const TextRun& run) override;
  void end_page() override;

 private:
  const RenderOptions& options_;
  const PageGeometry& geometry_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  TextPainter painter_;
  int page_ = 0;
};

// Sends every page event to several listeners.
class FanOut : public PageListener {
 public:
  void add(PageListener* l) { listeners_.push_back(l); }
  void begin_page(int number) override {
    for (auto* l : listeners_) l->begin_page(number);
  }
  void text(const TextRun& run) override {
    for (auto* l : listeners_) l->text(run);
  }
  void end_page() override {
    for (auto* l : listeners_) l->end_page();
  }

 private:
  std::vector<PageListener*> listeners_;
};

}  // namespace quillary::render
