// The printer-error handler: the error trap of the programs that print.
//
// A printer error (device time-out, device fault, out of paper: platform::PrinterError) is
// handled by statement. Every printer statement runs through printer_statement():
//   - first failure in this run of the program (session.printer_retry 0): the screen is
//     cleared, "TURN ON PRINTER. YOU HAVE APPROXIMATELY 5 SECONDS." blinks at row 12,
//     column 16, a 5-second pause, " THANK YOU. " at row 15, column 35, the retry flag
//     becomes 1 and the same statement is run again;
//   - a failure while the flag is 1: PrinterGaveUp is thrown. The skeleton around the entry
//     function (run_entry, program_main, run_chain, run_with_f1_cleanup) catches it and
//     runs the return-to-menu routine, then MENU (ENTRYED without its F1 form feed).
// The flag is never reset within one run of a program, so one failure per run is forgiven.
// The message overwrites the screen: a screen that must stay visible compares
// session.printer_retry before and after and draws itself again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/devices.h"

namespace quillary::core {

// The printer stayed off after the retry: back to the main menu.
struct PrinterGaveUp {};

// The handler proper: the message and the flag on the first failure; on a failure while
// the flag is already 1, keeps the reason in session.printer_failure (the return to the
// menu shows it on row 25), writes it to standard error and throws PrinterGaveUp.
void handle_printer_error(Session& session, const std::string& reason = {});

// Runs one printer statement with the retry rule; returns what the statement returns.
template <class F>
decltype(auto) printer_statement(Session& session, F&& statement) {
  for (;;) {
    try {
      return statement();
    } catch (const platform::PrinterError& e) {
      handle_printer_error(session, e.what());
    }
  }
}

// The name a print spooler shows for the program's printing: "DEMO - LBLPRINT" (the data
// set and the program; either alone when the other is unknown, "Quillary" without both).
std::string print_job_name(const Session& session);

// An open output device ("SCRN:", "LPT1:" or a disk printer-file) whose every statement
// runs through printer_statement. File errors of a disk printer-file pass unchanged.
class Output {
 public:
  Output(Session& session, std::unique_ptr<platform::OutputDevice> device)
      : session_(&session), device_(std::move(device)) {}

  void print(std::string_view item);
  void print_number(double value);
  void newline();
  void tab(int col);
  void spaces(int n);
  void raw(std::string_view bytes);
  void form_feed();
  void set_width(int width);
  void close();

  int width() const { return device_->width(); }
  int column() const { return device_->column(); }
  bool is_screen() const { return device_->is_screen(); }
  bool is_printer() const { return device_->is_printer(); }
  platform::OutputDevice& device() { return *device_; }

 private:
  Session* session_;
  std::unique_ptr<platform::OutputDevice> device_;
};

// Opens "SCRN:", "LPT1:" (the configured printer destination, read as session.state's
// `printer_type`) or a disk printer-file, with the given line width; opening the printer
// follows the retry rule too.
// A disk printer-file is opened as `disk_mode` says (by default created new at once).
Output open_output(Session& session, std::string_view name, int width,
                   platform::DiskFileMode disk_mode = platform::DiskFileMode::kReplace);

// The printer type handed to rendered destinations: `printer_type` when it is 1 to 18,
// else 18 (unlisted: no control codes).
int effective_printer_type(const ChainState& state);

}  // namespace quillary::core
