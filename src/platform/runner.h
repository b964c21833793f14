// Transfer by name. The running program closes its files, writes the hand-over file into the
// private runtime folder and replaces itself with the next program's executable; the next
// program reads the hand-over back at its start. Nothing else survives a transfer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillary::platform {

struct Handover {
  std::string chain_state;  // the chain-state block, opaque to the platform
  std::string screen;       // Screen::save() of the screen as the program left it
  std::string console;      // Console::handover_state() (key-script position, dumps)
  bool operator==(const Handover&) const = default;
};

// The hand-over file, in the private runtime folder:
//
//   offset  len  what
//        0    8  "QLHOVR01", the layout's mark
//        8    4  a = length of the chain-state block   (32-bit little-endian)
//       12    4  b = length of the screen block
//       16    4  c = length of the console block
//       20    4  check of the three blocks (a damaged file is refused whole)
//       24    a  chain-state block (core::serialize)
//   24 + a    b  screen block (Screen::save)
//   24+a+b    c  console block
//
// A file whose length is not 24 + a + b + c, or whose check fails, is not a hand-over: the
// next program starts as if run directly. Example, a hand-over of a 6,000-byte chain state,
// a 4,004-byte screen and no console state begins
//   51 4C 48 4F 56 52 30 31 | 70 17 00 00 | A4 0F 00 00 | 00 00 00 00 | (check) | 51 43 53 31
std::string encode_handover(const Handover& h);
std::optional<Handover> decode_handover(const std::string& bytes);

// The hand-over file inside the runtime folder.
std::filesystem::path handover_path(const std::filesystem::path& runtime_dir);
// Reads and removes the hand-over file; nothing when there is none (started directly).
std::optional<Handover> take_handover(const std::filesystem::path& runtime_dir);
void write_handover(const std::filesystem::path& runtime_dir, const Handover& h);

// The executable of a program name ("LBLPRINT") in the program folder, when installed.
std::optional<std::filesystem::path> find_program(const std::filesystem::path& program_dir,
                                                  const std::string& name);
// Replaces the process with the program. Returns only when the exec failed.
void exec_program(const std::filesystem::path& executable);

// Creates a new private runtime folder (mode 0700) under $XDG_RUNTIME_DIR, else $TMPDIR,
// else /tmp, named quillary-XXXXXX. Throws std::runtime_error when none can be made.
std::filesystem::path make_runtime_dir();

}  // namespace quillary::platform
