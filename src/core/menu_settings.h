// The settings a user makes once on the settings screen (printer type, display type,
// diskette type, capacity, the eight control codes of printer type 17) and the data set last worked
// on. They are kept in MENU.SET in the data directory, so that they survive the end of the system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/chain_state.h"
#include "core/printer_codes.h"
#include "platform/files.h"

namespace quillary::core {

constexpr const char* kSettingsFile = "MENU.SET";
constexpr long kMaxCapacity = 65535;  // index files hold 16-bit record numbers
constexpr int kColourDisplay = 7;     // the cursor's bottom scan line on a colour adapter
constexpr int kMonochromeDisplay = 13;

struct Settings {
  int printer_type = 18;  // unlisted printer: plain text, no control codes
  int display_type = kColourDisplay;
  std::string diskette_type = "4";
  long capacity = kMaxCapacity;
  std::string data_set;  // the data set of the last run ("" when none yet)
  // Printer type 17's codes, in the column order of the printer control table; the menu
  // sets them into `printer_codes`[1..8] before every option.
  UserPrinterCodes user_codes{};
  bool operator==(const Settings&) const = default;
};

// MENU.SET: lines KEY=VALUE ended by CR LF. Unknown keys and values out of range are passed
// over (the default stays), so a damaged file never stops the menu. The keys and an example:
//   PRINTER-TYPE=17          1 to 18
//   DISPLAY-TYPE=7           7 colour, 13 monochrome
//   DISKETTE-TYPE=4          1 to 4
//   CAPACITY=65535           1 to 65535
//   DATA-SET=DEMO            the data set of the last run
//   USER-CODE-1=\e2          USER-CODE-1 .. USER-CODE-8: type 17's codes in the escaped form
//                            of escape_printer_code, at most 255 bytes each; a file written
//                            before these keys existed reads with the codes empty
std::string format_settings(const Settings& s);
Settings parse_settings(std::string_view text);
// False when a line of the text is no setting (or a value out of range) that the defaults
// stand in for.
bool settings_text_whole(std::string_view text);

Settings load_settings(const platform::FileSystem& files);
// True when MENU.SET holds a USER-CODE line (a file of before the codes were kept there
// holds none).
bool settings_hold_user_codes(const platform::FileSystem& files);
// Replaces MENU.SET atomically; false when it could not be written.
bool save_settings(const platform::FileSystem& files, const Settings& s);

// Error text for a capacity typed on the settings screen, or nothing when it is accepted.
std::optional<std::string> capacity_error(long capacity);

// The settings as a chain state carries them back to the menu; values out of range are
// taken from `fallback`, and so are the type-17 codes, which only MENU.SET keeps.
Settings settings_from_state(const ChainState& state, const Settings& fallback);

}  // namespace quillary::core
