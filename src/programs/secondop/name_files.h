// Keeping duplicate checking right when Option 2 changes a name or frees a record: the
// record's key leaves the sorted name index (and the name-additions file), and a new key is
// added to the name-additions file, where data entry's duplicate search finds it. Each file
// is replaced as a whole, atomically; the index-info line keeps counting the index's keys.
#pragma once

#include <optional>
#include <string>

#include "core/session.h"

namespace quillary::secondop {

// Removes every key of master record `record` from the name files and, with `new_key`,
// adds that key (25 characters) for the record to the name-additions file. Files the data
// set does not have are left alone: data entry builds them when it needs them. Sets the
// chain state's index_count to the keys left in the sorted index.
void update_name_files(core::Session& session, long record,
                       const std::optional<std::string>& new_key);

// Moves master record `record`'s entry in the account-number index to `new_account` (8
// bytes) at its sorted place, or with none takes it out (a purged record). A data set
// without the index is left alone. When the index cannot be rewritten the index-info line
// is removed, so that Option 3 builds the indexes anew, and platform::FileError is thrown.
void update_account_index(core::Session& session, long record,
                          const std::optional<std::string>& new_account);

// The master record number at position `position` of the sorted name index; 0 when there
// is none.
long record_at_index_position(core::Session& session, long position);

}  // namespace quillary::secondop
