// Everything a program works with: the chain state, the screen, keyboard, speaker, files,
// clock and the printer destination. Built by a program's main from the environment, or by
// a test around a headless console and a temporary data folder.
#pragma once

#include <memory>
#include <string>

#include "core/chain_state.h"
#include "core/records.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace quillary::core {

struct Session {
  Session(platform::Config config, std::unique_ptr<platform::Console> console);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Config config;
  std::unique_ptr<platform::Console> console_owner;
  platform::Console& console;
  platform::Screen screen;
  platform::Keyboard keyboard;
  platform::Speaker speaker;
  platform::Clock clock;
  platform::FileSystem files;
  ChainState state;

  std::string program_name;  // the program now running ("ENTRYED")
  int printer_retry = 0;     // the printer-retry flag: 1 after the first printer failure
  // Why the printer gave up after the retry ("The printer is switched off ..."), shown
  // by the return to the main menu; empty while it has not.
  std::string printer_failure;
  // The seven user field names (1..7), read at start-up by the programs that show or print
  // them; the defaults until then.
  FieldNames field_names;

  // Counted pauses: ms on the terminal, none headless. What the pause is for is on the
  // screen, so the screen is brought up to date first.
  void pause_ms(int ms) {
    console.present(screen);
    console.pause_ms(ms);
  }
};

}  // namespace quillary::core
