// The sub-file's name, its destination and the diskette capacities.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/session.h"

namespace quillary::subsave {

// The name as typed with trailing blanks removed, every trailing "." or ".5" taken off
// character by character, and ".5" added: "LIST. " and "A:LIST.5" give "LIST.5", "A:LIST.5".
std::string sub_file_name(std::string_view typed);

// The drive letter of a name ("A:LIST.5" gives 'A'), 'C' (the hard disk) when it has none.
char drive_of(std::string_view name);

// Entries of 255 bytes per diskette of type 1 to 4.
long diskette_entries(int type);

// 26, CR, LF: the mark that ends a diskette filled to its capacity.
inline constexpr std::string_view kEndMark = "\x1A\r\n";

// What the destination holds before the copy.
struct Destination {
  std::filesystem::path path;
  std::uint64_t size = 0;           // bytes now (0 when it does not exist)
  std::uint64_t whole_records = 0;  // entries of 255 bytes it holds
  bool ends_with_mark = false;      // the bytes after them are the end mark
  std::uint64_t tail_bytes = 0;     // bytes after the whole records (a mark or a cut-off entry)
  std::string refusal;              // why it cannot be written, "" when it can
};

// Tests the destination: it must lie in a folder that exists and can be written, and an
// existing file must hold entries of 255 bytes (each ended by CR LF) with at most an end
// mark or a cut-off entry after them, so that appending can never spoil a file of another
// kind.
Destination test_destination(core::Session& session, const std::string& name);

}  // namespace quillary::subsave
