// A printer stream rendered to pages: the printer model lays the stream out, the sheet
// profile and the calibration place it on the paper, and the pages are written as they are
// finished (a PDF with the text as vector text in an embedded font, and PNG pictures), so a
// job of any length is rendered in constant memory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/printer_codes.h"
#include "render/calibration.h"
#include "render/profile.h"
#include "render/render_error.h"

namespace quillary::render {

struct RenderOptions {
  int printer_type = core::kUnlistedPrinterType;
  core::UserPrinterCodes user_codes{};  // type 17
  SheetProfile profile;
  Calibration calibration;
  std::filesystem::path pdf;      // empty: no PDF
  std::filesystem::path png_dir;  // empty: no PNG pictures
  std::string png_stem = "page";  // pictures are <png_dir>/<png_stem>-001.png, ...
  double png_dpi = 150;
  bool outline = false;  // the profile's sheet drawn faintly on the pictures
  std::string title = "Quillary printer output";
};

// The picture of page n (from 1).
std::filesystem::path png_page_path(const RenderOptions& options, int page);

class StreamRenderer {
 public:
  // Throws RenderError when an output cannot be created or no font is installed.
  explicit StreamRenderer(const RenderOptions& options);
  ~StreamRenderer();  // without finish(), a partly written PDF is removed
  StreamRenderer(const StreamRenderer&) = delete;
  StreamRenderer& operator=(const StreamRenderer&) = delete;

  void feed(std::string_view bytes);
  // Finishes the last page and the files; the PDF appears under its name only now. Returns
  // the number of pages. Throws RenderError when a file could not be written.
  int finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Renders a whole stream in one call.
int render_stream(std::string_view bytes, const RenderOptions& options);

// The calibration page on the options' paper: rulers in millimetres along the top and left
// edges, a 10 mm grid, and two crosses kCalibrationMarkInsetMm from the top-left and
// bottom-right corners to measure. Drawn through the options' calibration.
void write_calibration_page(const RenderOptions& options);

}  // namespace quillary::render
