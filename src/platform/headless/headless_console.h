// The headless back end: keys from a key script, screens written as text.
//
// Key script: UTF-8; every character is its key (as its CP437 byte) except that line ends
// are ignored and these tokens stand for special keys: <Enter> <Esc> <Tab> <BS> <S-Tab>
// <F1>..<F10> <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <C-Left>
// <C-End>, <lt> for '<', <byte:N> one-byte key N, <scan:N> extended key N. <dump> writes the
// current screen to the screens file without consuming a key; <ahead> marks the next key as
// typed ahead (see read_key_idle).
//
// Screens file: per dump a line "--- screen N PROGRAM ---", then 25 lines of the row's 80
// characters as UTF-8 glyphs with trailing blanks removed, then a line "tones: ..." listing
// the beeps and tones since the previous dump ("tones: none" when there were none).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/console.h"

namespace quillary::platform {

struct DumpToken {};
// <ahead>: the key after it is typed ahead, so it is already waiting when the program next
// looks at the keyboard while idle (see read_key_idle).
struct AheadToken {};
// A typed character that is no text: the glyph of a control byte ("♪" for 13), which
// the keyboard refuses with a beep when the program asks for a key, as the terminal does.
struct RefusedCharacter {};
using ScriptItem = std::variant<Key, DumpToken, AheadToken, RefusedCharacter>;

// Parses a key script; throws std::invalid_argument naming the bad token and its offset.
std::vector<ScriptItem> parse_key_script(const std::string& utf8);

// The 25-row text form of a screen (one dump without its header line).
std::string screen_text(const Screen& screen);

class HeadlessConsole : public Console {
 public:
  // screens_file may be empty (dumps are then kept only in memory, see dumps()).
  HeadlessConsole(std::vector<ScriptItem> script, std::filesystem::path screens_file);
  static HeadlessConsole from_script_text(const std::string& utf8,
                                          std::filesystem::path screens_file = {});
  // Reads and parses the key file (throws std::runtime_error when it cannot be read,
  // std::invalid_argument for a bad token).
  static HeadlessConsole from_script_file(const std::filesystem::path& keys_file,
                                          std::filesystem::path screens_file = {});

  void present(const Screen& screen) override;
  std::optional<Key> read_key(const Screen& screen, bool wait) override;
  // A person types a script's keys one after another, each after the program has taken
  // the one before: a program that looks at the keyboard while it waits for the user finds
  // it empty once before each key, unless the key is marked <ahead>. Polls made while the
  // program works (read_key with wait false) see the keys as type-ahead.
  std::optional<Key> read_key_idle(const Screen& screen) override;
  // The script's keys are typed as they are asked for; there is no type-ahead to discard.
  void flush_keys(const Screen&) override {}
  void beep() override;
  void tone(int hz, int ticks) override;
  void pause_ms(int) override {}
  std::string handover_state() const override;
  void restore_handover_state(const std::string& bytes) override;
  void set_program_name(const std::string& name) override { program_ = name; }

  // Writes a dump now (the same as a <dump> token).
  void dump(const Screen& screen);
  // Every dump written in this process, in order (header line included).
  const std::vector<std::string>& dumps() const { return dumps_; }
  // Beeps ("beep") and tones ("400Hz/4") since the start, in order.
  const std::vector<std::string>& sounds() const { return sounds_; }
  std::size_t position() const { return pos_; }
  bool exhausted() const { return pos_ >= script_.size(); }

 private:
  std::vector<ScriptItem> script_;
  std::filesystem::path screens_file_;
  std::size_t pos_ = 0;
  bool found_empty_ = false;  // the idle poll has reported the keyboard empty before pos_
  int dump_count_ = 0;
  std::size_t sounds_dumped_ = 0;
  std::string program_ = "?";
  std::vector<std::string> dumps_;
  std::vector<std::string> sounds_;
};

}  // namespace quillary::platform
