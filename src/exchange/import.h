// `quillary import`: a CSV or vCard file into a data set, as data entry would have stored
// the same answers. Every row is read, mapped, built and checked first; then the new
// entries are written together:
//
//   1. the new master file (the old records, then the new ones) to a temporary file beside
//      NAME.1, and the new name-additions file beside NAME.6 (with the index-info line of
//      an empty data set), none of them yet in place;
//   2. the rejects report, when one is asked for (a report that cannot be written stops the
//      import with nothing stored);
//   3. the name-additions file renamed into place, then the master file.
//
// A full disk or a kill before step 3 leaves every file of the data set as it was (a
// temporary file may be left beside it). The additions go first because data entry reads
// only entry count - index count of them: records beyond the master's entries are never
// read, and data entry writes its next addition over them. So at every moment the name
// files agree with the master file, and data entry's duplicate check sees what was
// imported.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace quillary::exchange {

struct ImportRequest {
  std::filesystem::path file;
  std::string data_set;  // a valid data-set name
  std::string format;    // "csv", "vcard", or "" to tell by the name and the content
  std::vector<std::pair<std::string, std::string>> maps;  // --map COLUMN=FIELD
  bool dry_run = false;
  std::optional<std::filesystem::path> rejects;
  bool keep_duplicates = false;
  std::string encoding;  // "" to detect
  int date_format = 1;   // 1 YMD, 2 MDY, 3 DMY
  bool date_stamp = true;
  int preview = 5;  // entries the dry run shows
};

struct ImportSummary {
  long read = 0, stored = 0, duplicates = 0, rejected = 0;
  long transliterated = 0, replaced = 0, middle_shortened = 0;
  long first_record = 0;  // the entry number of the first entry stored
};

// Returns the exit status: 0 done (rows may have been rejected), 1 nothing stored because
// of a failure (the file, the data set, the disk), 2 a request that cannot be carried out
// (an unknown column or field in --map, a file whose columns name no name field).
int run_import(const platform::FileSystem& files, const ImportRequest& request,
               const platform::DateTime& today, std::ostream& out, std::ostream& err,
               ImportSummary* summary = nullptr);

}  // namespace quillary::exchange
