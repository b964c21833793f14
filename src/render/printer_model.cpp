/*
 * Cuts the byte stream into control sequences, single control codes and characters, and turns them
 * into page events for the listener. The constructor builds the sequence table for the printer
 * type; feed hands each piece to process, which changes style, line spacing or position, or adds a
 * character to the current run. flush_run passes a run on and opens a page only for visible print,
 * so page_ (the form the position is on) can move ahead of pages_done_ over blank forms. finish
 * must follow the last feed, because held-back bytes, the last run and the last page end come out
 * there.
 */
#include "render/printer_model.h"

#include <algorithm>
#include <cmath>

namespace quillary::render {

namespace {
constexpr unsigned char kEsc = 27;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kVerticalTab = 11;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kReturn = 13;
constexpr unsigned char kDelete = 127;
constexpr double kNormalPitch = 0.1;  // 10 characters per inch
constexpr int kTabStop = 8;

bool is_blank(unsigned char b) { return b == ' ' || b == 255; }
}  // namespace

// A form length below one line is raised to one, so the modulo in line_feed never divides by zero.
// The default 66 lines give 66 * 8 = 528 units.
PrinterModel::PrinterModel(int printer_type, const core::UserPrinterCodes& user, int form_lines,
                           PageListener& listener)
    : condensed_factor_(core::condensed_factor(printer_type)),
      form_units_(std::max(1, form_lines) * (kUnitsPerInch / 6)),
      listener_(listener) {
  const core::PrinterControl c = core::printer_control(printer_type, user);
  add_sequence(c.six_lpi, kSix);
  add_sequence(c.eight_lpi, kEight);
  add_sequence(c.condensed_on, kCondOn);
  add_sequence(c.condensed_off, kCondOff);
  add_sequence(c.double_on, kDoubleOn);
  add_sequence(c.double_off, kDoubleOff);
  add_sequence(c.emphasized_on, kEmphOn);
  add_sequence(c.emphasized_off, kEmphOff);
  if (core::has_run_codes(printer_type)) {
    // The character-set selections sent at the start and end of a run; condensed print itself
    // starts with the ESC "[" that follows in the condensed-on sequence.
    add_sequence(core::run_start_code(printer_type, true), kNothing);
    add_sequence(core::run_start_code(printer_type, false), kNothing);
    add_sequence(std::string(1, static_cast<char>(kEsc)) + "[", kCondOn);
  }
  // match takes the first entry that fits, so a short sequence such as ESC "[" must stand behind
  // longer ones that begin with the same bytes.
  std::stable_sort(sequences_.begin(), sequences_.end(), [](const Sequence& a, const Sequence& b) {
    return a.bytes.size() > b.bytes.size();
  });
  for (const Sequence& s : sequences_) starts_[static_cast<unsigned char>(s.bytes[0])] = true;
}

void PrinterModel::add_sequence(const std::string& bytes, std::uint16_t action) {
  if (bytes.empty()) return;  // a dash in the table, or an empty user string: nothing to read
  for (Sequence& s : sequences_) {
    if (s.bytes == bytes) {  // one sequence in two columns does both (or toggles, on = off)
      s.actions |= action;
      return;
    }
  }
  sequences_.push_back({bytes, action});
}

void PrinterModel::apply(std::uint16_t a) {
  auto set = [&](bool& flag, std::uint16_t on, std::uint16_t off) {
    const bool has_on = a & on, has_off = a & off;
    if (has_on && has_off)
      flag = !flag;
    else if (has_on)
      flag = true;
    else if (has_off)
      flag = false;
  };
  const TextStyle before = style_;
  set(style_.condensed, kCondOn, kCondOff);
  set(style_.double_width, kDoubleOn, kDoubleOff);
  set(style_.emphasized, kEmphOn, kEmphOff);
  if ((a & kSix) && (a & kEight))
    lpi_ = lpi_ == 6 ? 8 : 6;
  else if (a & kSix)
    lpi_ = 6;
  else if (a & kEight)
    lpi_ = 8;
  // run_ holds its own copy of the style it began with, so flushing after the change still draws
  // the old characters in the old style. A new lpi_ needs no flush here: print_byte compares it
  // before it extends the run.
  if (!(before == style_)) flush_run();
}

// Longer sequences are tried first, so one that is cut off by the end of the data returns -1 even
// when a shorter one is already complete; the shorter one counts only when later bytes rule out
// the longer, or at_end is set.
int PrinterModel::match(std::string_view data, std::size_t pos, bool at_end,
                        std::size_t& index) const {
  if (!starts_[static_cast<unsigned char>(data[pos])]) return 0;
  const std::size_t left = data.size() - pos;
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    const Sequence& s = sequences_[i];
    const std::size_t n = std::min(left, s.bytes.size());
    if (data.compare(pos, n, s.bytes, 0, n) != 0) continue;
    if (n == s.bytes.size()) {
      index = i;
      return static_cast<int>(n);
    }
    if (!at_end) return -1;  // the rest of this sequence may come with the next piece
  }
  return 0;
}

void PrinterModel::feed(std::string_view bytes) {
  if (pending_.empty()) {
    const std::size_t used = process(bytes, false);
    pending_.assign(bytes.substr(used));
  } else {
    pending_.append(bytes);
    const std::size_t used = process(pending_, false);
    pending_.erase(0, used);
  }
}

// Returns the bytes used, which is less than the whole only when at_end is false and the tail may
// be an unfinished sequence. The table is tried before the switch, so a sequence in it overrides
// the plain meaning of its first byte.
std::size_t PrinterModel::process(std::string_view data, bool at_end) {
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t matched = 0;
    const int m = match(data, pos, at_end, matched);
    if (m < 0) break;
    if (m > 0) {
      apply(sequences_[matched].actions);
      pos += static_cast<std::size_t>(m);
      continue;
    }
    const auto b = static_cast<unsigned char>(data[pos]);
    if (b == kEsc) {
      // An escape sequence this printer type does not have: the printer takes the command
      // letter after ESC with it and prints neither.
      if (pos + 1 >= data.size()) {
        if (!at_end) break;
        ++pos;
        continue;
      }
      const auto next = static_cast<unsigned char>(data[pos + 1]);
      // A control byte after ESC is not swallowed: in ESC, line feed only the ESC is dropped and
      // the line feed still moves the paper.
      pos += (next >= 32 && next < kDelete) ? 2 : 1;
      continue;
    }
    ++pos;
    switch (b) {
      case kReturn:
        flush_run();
        x_in_ = 0;
        break;
      case kLineFeed:
      case kVerticalTab:
        flush_run();
        x_in_ = 0;
        line_feed();
        break;
      case kFormFeed:
        form_feed();
        break;
      case kBackspace:
        flush_run();
        x_in_ = std::max(0.0, x_in_ - pitch());
        break;
      case kTab: {
        flush_run();
        // The small addition absorbs rounding: eight steps of 0.1 add up to 0.7999999999999999,
        // which would floor to column 7 and tab to column 8, where the head already is. With it
        // the column is 8 and the tab goes to 16.
        const double column = std::floor(x_in_ / pitch() + 1e-6);
        x_in_ = (std::floor(column / kTabStop) + 1) * kTabStop * pitch();
        break;
      }
      default:
        if (b >= 32 && b != kDelete) print_byte(b);  // other control bytes are not printed
        break;
    }
  }
  return pos;
}

double PrinterModel::pitch() const {
  double p = kNormalPitch;
  if (style_.condensed) p /= condensed_factor_;
  if (style_.double_width) p *= 2;
  return p;
}

void PrinterModel::print_byte(unsigned char b) {
  const double y_in = static_cast<double>(y_units_) / kUnitsPerInch;
  if (!run_.bytes.empty()) {
    // This is a product while x_in_ is a running sum, so the two are compared with a tolerance;
    // y_in comes from whole units and can be compared exactly.
    const double expected = run_.x_in + static_cast<double>(run_.bytes.size()) * run_.pitch_in;
    if (!(run_.style == style_) || run_.lines_per_inch != lpi_ || run_.y_in != y_in ||
        std::fabs(expected - x_in_) > 1e-9)
      flush_run();
  }
  if (run_.bytes.empty()) {
    run_.x_in = x_in_;
    run_.y_in = y_in;
    run_.pitch_in = pitch();
    run_.lines_per_inch = lpi_;
    run_.style = style_;
  }
  run_.bytes.push_back(static_cast<char>(b));
  x_in_ += pitch();
}

// A run of blanks alone is dropped without opening a page, so trailing spaces after the last form
// add no sheet.
void PrinterModel::flush_run() {
  if (run_.bytes.empty()) return;
  const bool visible = std::any_of(run_.bytes.begin(), run_.bytes.end(),
                                   [](char c) { return !is_blank(static_cast<unsigned char>(c)); });
  if (visible) {
    ensure_page();
    listener_.text(run_);
  }
  run_.bytes.clear();
}

void PrinterModel::ensure_page() {
  if (page_open_) return;
  // With pages_done_ at 1 and page_ at 4, forms 2 and 3 go out empty before page 4 is opened.
  while (pages_done_ + 1 < page_) {  // forms passed over without print are blank sheets
    listener_.begin_page(pages_done_ + 1);
    listener_.end_page();
    ++pages_done_;
  }
  listener_.begin_page(page_);
  page_open_ = true;
}

void PrinterModel::end_current_page() {
  if (!page_open_) return;
  listener_.end_page();
  page_open_ = false;
  ++pages_done_;
}

// The run must be flushed before this call: after the page turn it would be drawn on the next
// form.
void PrinterModel::line_feed() {
  y_units_ += kUnitsPerInch / lpi_;
  at_new_form_ = false;
  if (y_units_ >= form_units_) {
    end_current_page();
    ++page_;
    // The overshoot is carried over: on a 528-unit form, a feed of 8 from 526 reaches 534 and
    // leaves the position 6 units down the next form.
    y_units_ %= form_units_;
    at_new_form_ = true;
  }
}

void PrinterModel::form_feed() {
  flush_run();
  x_in_ = 0;
  // Visible print since the turn has opened the page by now, so only an untouched form is skipped.
  // Clearing the flag lets a second form feed pass out a sheet.
  if (at_new_form_ && !page_open_) {
    // A full sheet of labels followed by the top-of-form of a set's end: the sheet is out
    // already, and another one would be passed out blank.
    at_new_form_ = false;
    y_units_ = 0;
    return;
  }
  at_new_form_ = false;
  ensure_page();  // a form feed on an empty form still passes out a sheet
  end_current_page();
  ++page_;
  y_units_ = 0;
}

void PrinterModel::finish() {
  // With at_end set, match no longer waits for more bytes, so an unfinished sequence is read byte
  // by byte and all of pending_ is used up.
  const std::size_t used = process(pending_, true);
  pending_.erase(0, used);
  pending_.clear();
  flush_run();
  end_current_page();
  if (pages_done_ == 0) {
    listener_.begin_page(1);
    listener_.end_page();
    pages_done_ = 1;
  }
}

}  // namespace quillary::render
