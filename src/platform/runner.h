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
