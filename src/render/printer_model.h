// A dot-matrix printer in software: it reads the byte stream a program sent for a printer
// type and tells where every character lands on the paper, page by page, as the printer would
// have printed it. Nothing is kept but the current line's run of characters, so a stream of
// any length is laid out in constant memory, in pieces as it arrives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/printer_codes.h"

namespace quillary::render {

// Print modes that change how a character looks.
struct TextStyle {
  bool condensed = false;
  bool double_width = false;
  bool emphasized = false;
  bool operator==(const TextStyle&) const = default;
};

// Characters printed side by side in one style: character i of `bytes` (CP437) stands at
// x_in + i * pitch_in inches from the left edge of the print line, on the line whose top is
// y_in inches below the top of the form. Blanks are included; they draw nothing.
struct TextRun {
  double x_in = 0;
  double y_in = 0;
  double pitch_in = 0.1;
  int lines_per_inch = 6;
  TextStyle style;
  std::string bytes;
};

// Receives the laid-out pages in order. Pages are numbered from 1.
class PageListener {
 public:
  virtual ~PageListener() = default;
  virtual void begin_page(int number) = 0;
  virtual void text(const TextRun& run) = 0;
  virtual void end_page() = 0;
};

// The vertical unit of the printer: line spacing and form length are whole 1/48 inches
// (8 at 6 lines per inch, 6 at 8 lines per inch).
constexpr int kUnitsPerInch = 48;
constexpr int kDefaultFormLines = 66;  // 11 inches at 6 lines per inch

class PrinterModel {
 public:
  // form_lines: the form length in lines at 6 lines per inch; a line that reaches it goes to
  // the top of the next form. user: the strings printer type 17 is read with.
  PrinterModel(int printer_type, const core::UserPrinterCodes& user, int form_lines,
               PageListener& listener);

  // Any bytes, in pieces of any size; a control sequence may be split between pieces.
  void feed(std::string_view bytes);
  // The end of the stream: the last page is finished (a form that nothing was printed on
  // after the last page end is not a page). A stream that printed nothing gives one empty
  // page.
  void finish();

  int pages_done() const { return pages_done_; }

 private:
  enum Action : std::uint16_t {
    kSix = 1 << 0,
    kEight = 1 << 1,
    kCondOn = 1 << 2,
    kCondOff = 1 << 3,
    kDoubleOn = 1 << 4,
    kDoubleOff = 1 << 5,
    kEmphOn = 1 << 6,
    kEmphOff = 1 << 7,
    kNothing = 1 << 8,  // a recognised sequence that changes nothing on the page
  };
  struct Sequence {
    std::string bytes;
    std::uint16_t actions = 0;
  };
  void add_sequence(const std::string& bytes, std::uint16_t action);
  void apply(std::uint16_t actions);
  // Tries the control sequences at data[pos]; returns bytes consumed (index: which sequence),
  // 0 for none, or -1 when the data ends inside a possible sequence.
  int match(std::string_view data, std::size_t pos, bool at_end, std::size_t& index) const;
  std::size_t process(std::string_view data, bool at_end);
  void print_byte(unsigned char b);
  void flush_run();
  void line_feed();
  void form_feed();
  void ensure_page();
  void end_current_page();
  double pitch() const;

  std::vector<Sequence> sequences_;  // longest first
  bool starts_[256] = {};
  double condensed_factor_;
  int form_units_;
  PageListener& listener_;

  std::string pending_;  // an incomplete sequence at the end of the last piece
  TextStyle style_;
  int lpi_ = 6;
  double x_in_ = 0;
  int y_units_ = 0;
  int page_ = 1;        // the form the print position is on
  int pages_done_ = 0;  // pages handed to the listener and ended
  bool page_open_ = false;
  // The last line feed filled the form and nothing has moved the paper since: the paper
  // already stands at the top of a new form, so a form feed has nothing to pass out.
  bool at_new_form_ = false;
  TextRun run_;
};

}  // namespace quillary::render
