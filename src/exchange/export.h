// `quillary export`: the active entries of a data set (or those of its current selection
// index) as CSV (UTF-8, RFC 4180, CR LF, a header row with the data set's field names) or
// as vCard 4.0. The import reads both back to the same records: last-name and full-name
// entries byte for byte; block-format entries come out in the nearest form (CSV: format
// "B", the five lines in the full-name, 2nd-line, 3rd-line, street and city columns, which
// the import takes back as a block entry; vCard: line 1 as the name, lines 2 to 4 as the
// street and line 5 as the locality of the address).
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/config.h"

namespace quillary::exchange {

struct ExportRequest {
  std::string data_set;
  std::string format = "csv";  // "csv" or "vcard"
  bool selection = false;      // the entries of the selection index NAME.7, in its order
  std::optional<std::filesystem::path> output;  // standard output when not given
};

// Returns 0, or 1 when the data set or the output cannot be read or written (an output
// file is replaced only when complete).
int run_export(const platform::Config& config, const ExportRequest& request, std::ostream& out,
               std::ostream& err, long* exported = nullptr);

}  // namespace quillary::exchange
