#include "core/printer_error.h"

#include <unistd.h>

#include <cstdio>

#include "core/printer_codes.h"
#include "core/screen_conventions.h"

namespace quillary::core {

void handle_printer_error(Session& session, const std::string& reason) {
  if (session.printer_retry != 0) {
    if (!reason.empty()) {
      session.printer_failure = reason;
      // Standard error gets the reason too, for a log or a script; not while the terminal
      // is the screen itself, where the line would land amid the drawn screen (row 25 of
      // the return to the menu shows it there).
      if (session.config.headless || isatty(STDERR_FILENO) == 0)
        std::fprintf(stderr, "%s: %s\n",
                     session.program_name.empty() ? "quillary" : session.program_name.c_str(),
                     reason.c_str());
    }
    throw PrinterGaveUp{};
  }
  platform::Screen& screen = session.screen;
  set_colour(screen, colours::kNormal);
  screen.cls();
  print_at(screen, 12, 16, "TURN ON PRINTER. YOU HAVE APPROXIMATELY 5 SECONDS.", colours::kUrgent);
  session.pause_ms(5000);
  print_at(screen, 15, 35, " THANK YOU. ", colours::kReverse);
  session.console.present(screen);
  session.printer_retry = 1;
}

int effective_printer_type(const ChainState& state) {
  const int type = static_cast<int>(state.printer_type);
  return (type >= 1 && type <= 18) ? type : 18;
}

std::string print_job_name(const Session& session) {
  // Only printable ASCII: the name goes to the spooler as one argument and shows in its
  // queue.
  auto printable = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c > ' ' && c < 127) out += c;
    return out;
  };
  const std::string data_set = printable(session.state.data_set_name);
  const std::string program = printable(session.program_name);
  if (data_set.empty()) return program.empty() ? "Quillary" : program;
  return program.empty() ? data_set : data_set + " - " + program;
}

Output open_output(Session& session, std::string_view name, int width,
                   platform::DiskFileMode disk_mode) {
  // A rendered destination reads a type-17 stream by the user's own codes of this run, and
  // a spooler shows the job under the data set's and the program's names.
  set_active_user_printer_codes(user_printer_codes(session.state));
  platform::set_print_job_name(print_job_name(session));
  return Output(session, printer_statement(session, [&] {
                  return std::make_unique<platform::OutputDevice>(
                      name, width, session.screen, session.files, session.config.printer,
                      effective_printer_type(session.state), disk_mode);
                }));
}

void Output::print(std::string_view item) {
  printer_statement(*session_, [&] { device_->print(item); });
}
void Output::print_number(double value) {
  printer_statement(*session_, [&] { device_->print_number(value); });
}
void Output::newline() {
  printer_statement(*session_, [&] { device_->newline(); });
}
void Output::tab(int col) {
  printer_statement(*session_, [&] { device_->tab(col); });
}
void Output::spaces(int n) {
  printer_statement(*session_, [&] { device_->spaces(n); });
}
void Output::raw(std::string_view bytes) {
  printer_statement(*session_, [&] { device_->raw(bytes); });
}
void Output::form_feed() {
  printer_statement(*session_, [&] { device_->form_feed(); });
}
void Output::set_width(int width) {
  printer_statement(*session_, [&] { device_->set_width(width); });
}
void Output::close() {
  printer_statement(*session_, [&] { device_->close(); });
}

}  // namespace quillary::core
