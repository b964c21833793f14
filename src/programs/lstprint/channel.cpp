// The output channel and the line composer, and the question whether to print now or into
// the disk printer-file.
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace colours = core::colours;

void Channel::open(std::string_view device, int width, bool append) {
  close();
  screen_ = device == "SCRN:";
  disk_file_ = !screen_ && device != "LPT1:";
  width_ = width;
  const auto mode =
      append ? platform::DiskFileMode::kAppend : platform::DiskFileMode::kReplaceAtFirstWrite;
  out_.emplace(core::open_output(s_, device, width, mode));
  buf_.attach(&*out_);
  buf_.set_disk_file(disk_file_);
}

void Channel::close() {
  if (!out_) return;
  flush();
  out_->close();
  out_.reset();
  buf_.attach(nullptr);
}

void Channel::abandon() {
  buf_.attach(nullptr);
  buf_.flush();  // detached: what collected is dropped
  pending_ = false;
  if (!out_) return;
  try {
    out_->close();
  } catch (...) {
    // The device failed already; what it still held is lost either way.
  }
  out_.reset();
}

void Channel::line(std::string_view text, core::Colour c) {
  if (screen_) {
    platform::Screen& sc = s_.screen;
    if (!text.empty()) core::print_in(sc, text, c);
    sc.newline();
    return;
  }
  buf_.line(text);
  pending_ = true;
}

void Channel::form_feed() {
  if (screen_) return;
  buf_.form_feed();
  pending_ = true;
}

void Channel::flush(bool entry_end) {
  if (screen_ || !out_) return;
  buf_.flush(entry_end);
  // A disk printer-file may still hold the lines back (entry_end); they are on their way.
  if (pending_) written_ = true;
  if (!entry_end || !disk_file_) pending_ = false;
}

// ---- Composer ---------------------------------------------------------------------------

void Composer::break_line() {
  ch_.line(cur_, colour_);
  cur_.clear();
}

Composer& Composer::at(int col, std::string_view item) {
  if (static_cast<int>(cur_.size()) + 1 > col) break_line();
  if (static_cast<int>(cur_.size()) < col - 1) cur_.resize(static_cast<std::size_t>(col - 1), ' ');
  return add(item);
}

Composer& Composer::add(std::string_view item) {
  if (!cur_.empty() && static_cast<int>(cur_.size() + item.size()) > width_) break_line();
  // An item longer than the whole line breaks where the device breaks every line.
  while (static_cast<int>(cur_.size() + item.size()) > width_) {
    const std::size_t room = static_cast<std::size_t>(width_) - cur_.size();
    cur_.append(item.substr(0, room));
    item.remove_prefix(room);
    break_line();
  }
  cur_.append(item);
  return *this;
}

Composer& Composer::spaces(int n) {
  for (int i = 0; i < n; ++i) {
    if (static_cast<int>(cur_.size()) >= width_) break_line();
    cur_.push_back(' ');
  }
  return *this;
}

void Composer::end() { break_line(); }

// ---- Print now or into the disk printer-file --------------------------------------------

bool ask_immediate_or_file(core::Session& s) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  for (;;) {
    sc.locate(16, 1);
    core::print_in(sc,
                   "Do you want to print the output IMMEDIATELY(`I') or store the output in Disk-",
                   colours::kNormal);
    sc.newline();
    sc.newline();
    core::print_in(sc,
                   "Printer-File-`PRFL4567'-(`F') to be printed at a later time?   (`I'/`F')   ",
                   colours::kNormal);
    sc.locate(18, 77);
    sc.show_cursor(true);
    const std::uint8_t k = core::upper_letter(s.keyboard.wait_key().code);
    std::string echo = " ";
    echo += static_cast<char>(k >= 32 ? k : ' ');
    echo += ' ';
    core::print_at(sc, 18, 76, echo, colours::kReverse);
    if (k == 'I') return false;
    if (k == 'F') return true;
    for (int row = 16; row <= 22; ++row) core::print_at(sc, row, 1, std::string(80, ' '));
  }
}

}  // namespace quillary::lstprint
