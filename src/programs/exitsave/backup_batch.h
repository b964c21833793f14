// What the backup offer computes and writes: the diskettes a data set may need, the pattern
// that names all of its files, and the batch file ZOKZOK.BAT for the procedure that started
// the system. EXITSAVE only writes the batch file; it never runs anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillary::exitsave {

constexpr const char* kBatchFile = "ZOKZOK.BAT";
// The directory-listing file the starting procedure leaves: its fourth line holds the
// current directory after a 15-character lead-in (" Directory of  C:\QUILLARY").
constexpr const char* kMarkerFile = "ZOKZOK.ZOK";

// Diskettes needed for `entries` 255-byte entries: INT(N / capacity) + 3, or + 2 when N is
// a whole multiple of the capacity of the diskette type.
long diskettes_needed(long entries, std::string_view diskette_type);

// The data set's stem (the master file's name without its last two characters) + ".*";
// without a drive in front it is put in the directory named by the marker file's content
// (the root "\" when there is no marker file).
std::string data_set_pattern(std::string_view master_file,
                             const std::optional<std::string>& marker_content);

// The batch file, one CR LF line each:
//   echo on
//   BACKUP   <pattern>   <drive>:
//   echo off
//   <the drive of home_directory>
//   CD<home_directory from its third character, at most 50 characters>
//   RUN
std::string backup_batch(std::string_view pattern, char drive, std::string_view home_directory);

}  // namespace quillary::exitsave
