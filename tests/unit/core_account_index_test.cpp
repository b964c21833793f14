// The account-number index kept in step with changed account numbers: an entry moves to
// its sorted place, ordered by account and then by the record number's bytes (low byte
// first) as the index's sort orders them; a freed record leaves; a record the index does
// not name stays out; a torn tail stays at the end.
#include <gtest/gtest.h>

#include "core/account_index.h"
#include "core/records.h"

namespace quillary::core {
namespace {

std::string index_of(const std::vector<std::pair<std::string, std::uint16_t>>& entries) {
  std::string out;
  for (const auto& [account, record] : entries) out += AccountIndexRecord{account, record}.format();
  return out;
}

TEST(AccountIndex, ChangesMoveEntriesToTheirSortedPlace) {
  const std::string index = index_of({{"00000100", 2}, {"00000200", 256}, {"00000300", 3}});
  const struct {
    const char* name;
    std::vector<AccountChange> changes;
    std::string want;
  } cases[] = {
      // Record 256 (bytes 00 01) sorts before record 2 (02 00) under an equal account.
      {"EqualAccountByRecordBytes",
       {{256, "00000100"}},
       index_of({{"00000100", 256}, {"00000100", 2}, {"00000300", 3}})},
      {"ToTheEnd",
       {{2, "00000900"}},
       index_of({{"00000200", 256}, {"00000300", 3}, {"00000900", 2}})},
      {"Freed", {{256, std::nullopt}}, index_of({{"00000100", 2}, {"00000300", 3}})},
      {"NotNamed", {{7, "00000150"}}, index},
      {"Two",
       {{3, "00000050"}, {2, "00000250"}},
       index_of({{"00000050", 3}, {"00000200", 256}, {"00000250", 2}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_account_changes(index, c.changes), c.want) << c.name;
    EXPECT_EQ(apply_account_changes(index + "TORN", c.changes), c.want + "TORN") << c.name;
  }
}

}  // namespace
}  // namespace quillary::core
