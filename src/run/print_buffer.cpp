#include "run/print_buffer.h"

namespace quillary::run {

std::string number_text(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

void PrintBuffer::flush(bool row_end) {
  if (out_ == nullptr) {
    buf_.clear();
    return;
  }
  if (buf_.empty()) return;
  if (row_end && disk_file_ && buf_.size() < 64 * 1024) return;
  if (!out_->is_screen()) {
    out_->raw(buf_);
    buf_.clear();
    return;
  }
  std::string pending;
  pending.swap(buf_);
  std::size_t start = 0;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i] == '\f') {
      if (i > start) out_->print(std::string_view(pending).substr(start, i - start));
      out_->form_feed();
      start = i + 1;
    } else if (pending[i] == '\r' && i + 1 < pending.size() && pending[i + 1] == '\n') {
      if (i > start) out_->print(std::string_view(pending).substr(start, i - start));
      out_->newline();
      start = i + 2;
      ++i;
    }
  }
  if (start < pending.size()) out_->print(std::string_view(pending).substr(start));
}

}  // namespace quillary::run
