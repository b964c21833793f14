// The data set of Option 2's tests, and its name files as the index builder leaves them.
#pragma once

#include <string>
#include <vector>

#include "programs/index_test_data.h"

namespace quillary::tests {

// The data set of these tests: the three name formats, a free record and a deleted entry.
//   1 JONES, MARY A.    account 00000300, category B
//   2 ACME TRADING      account 00000100, category A
//   3 (free)
//   4 SMITH, JOHN Q.    account 00000200, category C
//   5 block FIRST LINE  account 00000050, category A
//   6 BROWN, ANN        account 00000400, category B, deleted
inline std::vector<core::MasterRecord> six_entries() {
  Person jones{"JONES", "MARY", "A"};
  jones.account = "00000300";
  jones.cats = "B  ";
  Person acme;
  acme.city = "Salem";  // typed in mixed case
  acme.account = "00000100";
  acme.cats = "A  ";
  Person smith{"SMITH", "JOHN", "Q"};
  smith.account = "00000200";
  smith.cats = "C  ";
  Person block;
  block.account = "00000050";
  block.cats = "A  ";
  Person brown{"BROWN", "ANN", ""};
  brown.account = "00000400";
  brown.cats = "B  ";
  brown.active = 'D';
  return {l_entry(jones),
          f_entry("ACME TRADING", acme),
          free_entry(Person{"OLD", "GONE", ""}),
          l_entry(smith),
          block_entry({"FIRST LINE", "SECOND"}, block),
          l_entry(brown)};
}

struct NameFiles {
  std::string index, info;
  long count = 0;
};

// The sorted name index of the entries (free records left out) and its index-info line.
inline NameFiles name_files(const std::vector<core::MasterRecord>& records) {
  NameFiles f;
  const auto order = expected_name_order(records, true);
  for (std::uint16_t n : order)
    f.index += core::NameIndexRecord{core::plain_name_key(records[n - 1u]), n}.format();
  f.index += core::name_index_sentinel();
  f.count = static_cast<long>(order.size());
  f.info = core::index_info_line(f.count);
  return f;
}

}  // namespace quillary::tests
