// Runs `quillary import` in-process over a test session's data folder: the file is
// written there, imported into a data set, and the records and reports are read back.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "exchange/import.h"
#include "support/test_session.h"

namespace quillary::tests {

struct ImportOutcome {
  int status = -1;
  std::string out, err;
  exchange::ImportSummary summary;
  std::vector<core::MasterRecord> records;  // the data set's master records afterwards
};

inline std::vector<core::MasterRecord> master_records(const TestSession& t, std::string_view set) {
  const std::string bytes = t.read_file(std::string(set) + ".1");
  std::vector<core::MasterRecord> out;
  for (std::size_t i = 0; i + core::kMasterRecordLength <= bytes.size();
       i += core::kMasterRecordLength)
    out.push_back(core::MasterRecord::parse(std::string_view(bytes).substr(i, 255)));
  return out;
}

// Imports `bytes` as file `file_name` into data set `request.data_set` (default NEW).
inline ImportOutcome import_bytes(TestSession& t, std::string_view bytes,
                                  exchange::ImportRequest request = {},
                                  const std::string& file_name = "in.csv") {
  t.write_file(file_name, bytes);
  request.file = t.path(file_name);
  if (request.data_set.empty()) request.data_set = "NEW";
  std::ostringstream out, err;
  ImportOutcome o;
  o.status = exchange::run_import(t.session().files, request, t.session().clock.now(), out, err,
                                  &o.summary);
  o.out = out.str();
  o.err = err.str();
  o.records = master_records(t, request.data_set);
  return o;
}

}  // namespace quillary::tests
