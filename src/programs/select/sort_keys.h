// The order of a run: up to five keys, either entry fields 1 to 23 (the name as last name,
// then first name, then middle initial) or stretches of the entry image, each ascending or
// descending; entries with equal keys keep their master-file order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/chain_state.h"

namespace quillary::select {

struct SortKey {
  int field = 0;   // entry field 1..23, or 0 for a stretch of the image
  int from = 0;    // stretch (or the field's place): 1-based first position
  int length = 0;  // bytes of the key
  bool descending = false;
};

struct SortPlan {
  bool keep_master_order = true;
  std::vector<SortKey> keys;
  std::size_t key_bytes = 0;  // the composite key's length
};

SortPlan sort_plan_from(const core::ChainState& state);

// The composite key of one entry, written to out (plan.key_bytes bytes). Descending keys
// are stored with their bytes inverted so that one byte-wise comparison orders all keys.
void make_sort_key(const SortPlan& plan, std::string_view record, char* out);

// Sorts positions 0..count-1 by their keys (count keys of plan.key_bytes each), stable.
std::vector<std::uint32_t> sort_positions(const SortPlan& plan, const std::vector<char>& keys,
                                          std::size_t count);

}  // namespace quillary::select
