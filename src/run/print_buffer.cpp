/*
 * Turns numbers into their printed form and sends collected output to its device. A printer or
 * disk file gets the buffer unchanged in one raw call; for the screen, flush splits it into text,
 * line ends and form feeds.
 */
#include "run/print_buffer.h"

#include <charconv>

namespace quillary::run {

std::string number_text(long n) { return std::string(NumberText(n).view()); }

NumberText::NumberText(long n) {
  bytes_[0] = n < 0 ? '-' : ' ';
  // The magnitude as unsigned, so that the most negative number has one too.
  const unsigned long magnitude =
      n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  // The limit passed to to_chars stops one byte short of the array, which keeps room for the
  // trailing blank.
  char* end = std::to_chars(bytes_ + 1, bytes_ + sizeof bytes_ - 1, magnitude).ptr;
  *end++ = ' ';
  size_ = static_cast<std::size_t>(end - bytes_);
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
      // Only CR directly followed by LF ends a line; a lone CR stays in the text.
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
