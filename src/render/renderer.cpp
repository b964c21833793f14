#include "render/renderer.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <system_error>

#include "render/page_writers.h"
#include "render/printer_model.h"

namespace quillary::render {

std::filesystem::path png_page_path(const RenderOptions& options, int page) {
  char number[32];
  std::snprintf(number, sizeof number, "-%03d.png", page);
  return options.png_dir / (options.png_stem + number);
}

namespace {
// The PDF is written beside its final name and renamed when it is complete, so a reader
// never sees half a file and an earlier PDF stays whole until the new one is ready.
std::filesystem::path part_path(const std::filesystem::path& pdf) {
  return pdf.parent_path() / ("." + pdf.filename().string() + ".part" + std::to_string(::getpid()));
}
}  // namespace

struct StreamRenderer::Impl {
  explicit Impl(const RenderOptions& o)
      : options(o),
        pdf_geometry(o.profile, o.calibration),
        // Pictures are previews: they show the sheet as a calibrated printer delivers it.
        png_geometry(o.profile, Calibration{}) {
    if (!options.pdf.empty()) {
      part = part_path(options.pdf);
      pdf.emplace(part, options.pdf, pdf_geometry, options.title);
      fan.add(&*pdf);
    }
    if (!options.png_dir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(options.png_dir, ec);
      if (!std::filesystem::is_directory(options.png_dir))
        throw RenderError("cannot make the picture folder " + options.png_dir.string());
      png.emplace(options, png_geometry);
      fan.add(&*png);
    }
    model.emplace(options.printer_type, options.user_codes, options.profile.lines_per_page, fan);
  }
  ~Impl() {
    if (!finished && !part.empty()) {
      model.reset();
      pdf.reset();
      std::error_code ec;
      std::filesystem::remove(part, ec);
    }
  }

  RenderOptions options;
  PageGeometry pdf_geometry;
  PageGeometry png_geometry;
  std::filesystem::path part;
  std::optional<PdfWriter> pdf;
  std::optional<PngWriter> png;
  FanOut fan;
  std::optional<PrinterModel> model;
  bool finished = false;
};

StreamRenderer::StreamRenderer(const RenderOptions& options)
    : impl_(std::make_unique<Impl>(options)) {}
StreamRenderer::~StreamRenderer() = default;

void StreamRenderer::feed(std::string_view bytes) { impl_->model->feed(bytes); }

int StreamRenderer::finish() {
  Impl& i = *impl_;
  i.model->finish();
  if (i.png) {
    // Pictures of a longer earlier job under the same names would pass for pages of this one.
    std::error_code ec;
    for (int page = i.model->pages_done() + 1;
         std::filesystem::remove(png_page_path(i.options, page), ec); ++page) {
    }
  }
  if (i.pdf) {
    i.pdf->finish();
    std::error_code ec;
    std::filesystem::rename(i.part, i.options.pdf, ec);
    if (ec) throw RenderError("cannot write " + i.options.pdf.string() + ": " + ec.message());
  }
  i.finished = true;
  return i.model->pages_done();
}

int render_stream(std::string_view bytes, const RenderOptions& options) {
  StreamRenderer r(options);
  r.feed(bytes);
  return r.finish();
}

}  // namespace quillary::render
