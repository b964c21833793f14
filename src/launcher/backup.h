// The backup procedure that follows the end of the system. The exit program leaves a batch
// file ZOKZOK.BAT with one line "BACKUP   <pattern>   <drive>:"; the procedure copies every
// file of that data set to the folder that stands for the drive. The batch file is read as
// data, never run by a shell: only a data-set name and a drive letter are taken from it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillary::launcher {

constexpr const char* kBackupBatchFile = "ZOKZOK.BAT";
constexpr const char* kDirectoryListingFile = "ZOKZOK.ZOK";

struct BackupRequest {
  std::string data_set;  // upper case, 1 to 8 letters or digits
  char drive = 0;        // 'A' to 'Z'
};

// The request in a batch file's text; an error text when its BACKUP line is missing or
// names anything but a data-set pattern and a drive letter.
struct ParsedBatch {
  std::optional<BackupRequest> request;
  std::string error;
};
ParsedBatch parse_backup_batch(const std::string& text);

// The directory-listing file the starting procedure supplies: its fourth line holds, after
// a 15-character lead-in, the DOS form of the current directory.
std::string directory_listing_text(const std::string& dos_directory);

struct BackupResult {
  bool ok = false;
  std::vector<std::string> copied;  // file names copied
  std::string message;              // what to tell the user
};
// Copies the data set's files (NAME and NAME.ext in any case) from `data_dir` to the
// drive's folder, each through a temporary file renamed into place.
BackupResult run_backup(const BackupRequest& request, const std::filesystem::path& data_dir,
                        const std::map<char, std::filesystem::path>& drives);

}  // namespace quillary::launcher
