#pragma once

#include <stdexcept>

namespace quillary::render {

// A job that cannot be rendered: no font, an output file that cannot be written, a bad
// profile or setting. The message says which and why.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillary::render
