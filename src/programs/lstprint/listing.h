// One run of the listing printer: the settings taken from the chain state, the output
// channel, the short field labels and the page state of the layouts. Internal to LSTPRINT.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/address_block.h"
#include "core/city_line.h"
#include "core/printer_error.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "core/session.h"
#include "run/print_buffer.h"

namespace quillary::lstprint {

// The output formats of a listing run.
enum class Format { kStandard, kOne, kTwo, kPhone, kCards };

// Entry field numbers of the suppressed-field list, the sort keys and the headings.
namespace field {
constexpr int kFormat = 1, kLast = 2, kFirst = 3, kMiddle = 4, kLine2 = 5, kLine3 = 6, kStreet = 7,
              kCity = 8, kState = 9, kZip = 10, kArea = 11, kPhone = 12, kUser1 = 13, kUser2 = 14,
              kUser3 = 15, kDate = 16, kCat1 = 17, kCat2 = 18, kCat3 = 19, kTitle = 20,
              kActive = 21, kAccount = 22, kFullName = 23;
constexpr int kCount = 23;
}  // namespace field

constexpr int kMaxSuppressed = 30;
constexpr std::string_view kDiskFileName = "PRFL4567";

// Everything LSTPRINT writes (listings, cards, notices, the log, the ZIP-count report) goes
// through the channel: the screen, the printer or the disk printer-file. Lines are composed
// whole; on the printer and in the file they collect in a buffer that goes out in one
// statement per entry (the printer) or in large blocks (the file); on the screen they are
// printed in the colour given.
class Channel {
 public:
  explicit Channel(core::Session& session) : s_(session) {}

  // Opens the device; a disk printer-file is created new only when its first byte is
  // written, or continued at its end with `append`.
  void open(std::string_view device, int width, bool append = false);
  void close();
  // Closes without sending what has collected (after a write failed), ignoring failures.
  void abandon();
  bool is_open() const { return out_.has_value(); }
  bool screen() const { return screen_; }
  bool disk_file() const { return disk_file_; }
  int width() const { return width_; }
  // True once anything has gone to the printer or the file in this run.
  bool written() const { return written_; }

  void line(std::string_view text, core::Colour c = core::colours::kNormal);
  void blank_line() { line(" "); }  // a line holding one space
  void form_feed();                 // printer and file only
  // Sends what has collected; `entry_end` lets a disk printer-file collect more first.
  void flush(bool entry_end = false);
  // The line a Composer builds: one buffer for the run, so that lines cost no allocation.
  std::string& line_buffer() { return line_; }

 private:
  std::string line_;
  core::Session& s_;
  std::optional<core::Output> out_;
  run::PrintBuffer buf_;
  bool screen_ = true, disk_file_ = false, written_ = false, pending_ = false;
  int width_ = 80;
};

// Composes one output line item by item: "at n" starts an item in column n (a column the
// line has already passed starts it in column n of the next line), an item that does not
// fit the device width starts on the next line, as the printing rules of the devices say.
class Composer {
 public:
  // One Composer at a time per channel: it builds its line in the channel's line buffer.
  Composer(Channel& channel, int width, core::Colour colour = core::colours::kNormal)
      : ch_(channel), width_(width), colour_(colour), cur_(channel.line_buffer()) {
    cur_.clear();
  }
  Composer& at(int col, std::string_view item);
  Composer& add(std::string_view item);
  Composer& spaces(int n);
  // Ends the line (also an empty one).
  void end();

 private:
  void break_line();
  Channel& ch_;
  int width_;
  core::Colour colour_;
  std::string& cur_;
};

// The entry being processed, as the layouts show it.
struct Entry {
  core::UnpackedEntry e;
  std::array<char, 3> cat{' ', ' ', ' '};
  long position = 0;  // position in the run (index position or master record number)
};

struct Listing {
  explicit Listing(core::Session& session) : s(session), st(session.state), ch(session) {}
  core::Session& s;
  core::ChainState& st;
  core::RegionTable regions;
  Channel ch;

  // ---- Settings of the run ----
  Format format = Format::kStandard;
  int option = 4;
  bool option10 = false;      // option 10, or option 4 with the option-10 marker
  bool master_order = false;  // option 10 in the master file's own order
  bool reused_index = false;  // the previous run's index is used again
  bool as_is = false;         // the master file is read directly
  int printer_width = 0;      // 0 screen, 80, 132
  bool wide = false;          // format 2 on 132 columns
  long entry_count = 0;       // entries of the run
  long master_count = 0;      // records of the master file
  std::array<std::string, field::kCount + 1> labels{};  // short labels 1..23

  // ---- Screen 2 ----
  std::array<bool, field::kCount + 1> suppressed{};  // by internal field number
  bool all_suppressed = false;
  bool suppress() const;  // the suppress flag is Y
  bool page_control() const;

  // ---- Page state ----
  int page = 0;
  int on_page = 0;
  bool first_heading = true;
  long batch_count = 0, total = 0;
  std::string batch_value;
  bool batch_started = false;
  long position = 0;  // the current entry number (entry_position)
  bool cancelled = false;
  int retry_seen = 0;  // session.printer_retry when the progress line was last drawn
};

// ---- Helpers (layouts.cpp) ----
using run::number_text;             // " 12 ", "-3 "
bool yes(std::string_view answer);  // "Y" or "y"
std::string first_n(std::string_view s, std::size_t n);
void build_labels(Listing& l);
// The short label of field n after suppression (blank when suppressed).
const std::string& label(const Listing& l, int n);
void blank_label(Listing& l, int n);
// The page-control field's value of a record image (positions FROM..TO).
std::string control_value(const Listing& l, const core::MasterRecord& record);

// ---- Titles and headings (layouts.cpp) ----
std::string page_title(const Listing& l);
void screen_title(Listing& l);
void page_heading(Listing& l);  // the heading of the format, first or later page
// ---- Entries (layouts.cpp) ----
void apply_suppression(const Listing& l, Entry& e);
void output_entry(Listing& l, const Entry& e);
// ---- Page control (layouts.cpp) ----
void page_control_check(Listing& l, const core::MasterRecord& record);
void batch_count_line(Listing& l);
void grand_total_line(Listing& l);
// ---- Progress (driver.cpp) ----
void progress_line(Listing& l, long shown);

// ---- The run (driver.cpp); false when the run ended at the start (R) ----
enum class RunEnd { kNormal, kCancelled, kNotStarted, kToMenu, kScreen1 };
RunEnd run_listing(Listing& l);
// The telephone list (phone_list.cpp).
// `fetch` gives the next entry of the run (false at the end).
RunEnd run_phone_list(Listing& l, const std::function<bool(Entry&)>& fetch);
// The keyboard watch after an entry: false when the run is cancelled.
bool keyboard_watch(Listing& l);
void cancel_notice(Listing& l);

// ---- Screen 2 and its dialogues (screen2.cpp, suppress_screen.cpp, page_control.cpp) ----
enum class Screen2End { kRun, kScreen1 };
Screen2End run_screen2(Listing& l);
void restart_help(Listing& l);
void suppressed_fields_screen(Listing& l);
void page_control_screen(Listing& l);
// The run-parameters log (run_log.cpp), through the channel; true when the screen was
// written over (screen output: the log was shown there) and screen 2 is to be drawn again.
bool print_run_log(Listing& l);

// ---- The ZIP-count report of Option 5 (zip_report.cpp): the offer, then the report ----
void zip_count_offer(Listing& l);

// ---- The output device question (channel.cpp): true for the disk printer-file ----
bool ask_immediate_or_file(core::Session& s);

}  // namespace quillary::lstprint
