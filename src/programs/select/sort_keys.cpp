/*
 * Turns the sort settings of a run into fixed-length byte keys and orders entries by comparing
 * those bytes. sort_plan_from settles which bytes each key takes, make_sort_key builds one
 * composite key per entry by that plan, and sort_positions sorts positions, not entries, by the
 * keys laid end to end. The same plan must serve all three steps, since key_bytes is both the size
 * make_sort_key fills and the stride sort_positions reads. A plan without keys leaves the master
 * order as it is.
 */
#include "programs/select/sort_keys.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/records.h"

namespace quillary::select {

namespace {

constexpr int kNameKeyWidth = 25 + 25 + 1;  // last name, first name, middle initial

// Folds ASCII letters only. An empty setting reads as a blank, which matches none of the letters
// tested below and so takes the default branch.
char upper(const std::string& text) {
  if (text.empty()) return ' ';
  char c = text[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Where the standard layout puts each entry field.
core::MasterField standard_field(int f) {
  core::ChainState s;
  core::standard_field_positions(s);
  return {static_cast<int>(s.field_from[f]), static_cast<int>(s.field_length[f])};
}

int name_width(int field) {
  switch (field) {
    case 2:
    case 3:
      return 25;
    case 4:
      return 1;
    default:
      return kNameKeyWidth;  // 23
  }
}

bool is_name_field(int f) { return f == 2 || f == 3 || f == 4 || f == 23; }

}  // namespace

SortPlan sort_plan_from(const core::ChainState& s) {
  SortPlan plan;
  if (static_cast<int>(s.as_is_run) == 17) return plan;
  const char product = upper(s.order_product);
  const bool custom_order =
      static_cast<int>(s.option_number) == 10 || product == 'L' || product == 'P';
  const int count = std::clamp(static_cast<int>(s.sort_key_count), 0, 5);

  if (custom_order && upper(s.sort_by_field_numbers) == 'N') {
    // The user's stretches, each with its own order.
    for (int i = 1; i <= 5; ++i) {
      // A count of 0 does not mean no keys: all five slots are then tried, and the unusable ones
      // are skipped.
      if (count > 0 && i > count) break;
      int from = static_cast<int>(s.sort_from[i]);
      int to = static_cast<int>(s.sort_to[i]);
      if (from < 1 || from > static_cast<int>(core::kMasterDataLength) || to < from) continue;
      // An end past the data is pulled back, while a bad start drops the key. Both ends count, so
      // 10 to 14 gives 5 bytes.
      to = std::min(to, static_cast<int>(core::kMasterDataLength));
      plan.keys.push_back({0, from, to - from + 1, upper(s.sort_order[i]) == 'D'});
    }
  } else {
    const char direction = upper(s.sort_direction);
    if (direction == 'X') return plan;
    for (int i = 1; i <= 5; ++i) {
      if (count > 0 && i > count) break;
      const int f = static_cast<int>(s.sort_field[i]);
      if (f < 1 || f > 23) continue;
      SortKey k;
      k.field = f;
      k.descending = direction == 'D';
      if (is_name_field(f)) {
        k.length = name_width(f);
      } else {
        core::MasterField pos{static_cast<int>(s.field_from[f]),
                              static_cast<int>(s.field_length[f])};
        // A field place that is unset or runs past the data falls back to the standard layout, as
        // make_sort_key copies from it unchecked.
        if (pos.from < 1 || pos.length < 1 ||
            pos.from + pos.length - 1 > static_cast<int>(core::kMasterDataLength))
          pos = standard_field(f);
        k.from = pos.from;
        k.length = pos.length;
      }
      plan.keys.push_back(k);
    }
  }
  for (const SortKey& k : plan.keys) plan.key_bytes += static_cast<std::size_t>(k.length);
  plan.keep_master_order = plan.keys.empty();
  return plan;
}

// The caller provides key_bytes of room at out and a whole entry image in rec: the stretches are
// copied without a length check.
void make_sort_key(const SortPlan& plan, std::string_view rec, char* out) {
  const bool block = rec[0] == 'F' && rec[core::master::kTitle.from - 1] == core::kBlockTitleCode;
  const bool last_name_format = rec[0] == 'L';
  core::PersonName name;
  bool name_done = false;
  // The name is worked out at the first name key and reused by later ones; plans without a name
  // key never pay for it.
  auto person = [&]() -> const core::PersonName& {
    if (!name_done) {
      if (block) {
        name.last = std::string(rec.substr(1, 31));
      } else if (last_name_format) {
        name = core::unpack_name_key(rec.substr(1, 25));
      } else {
        name.last = std::string(rec.substr(1, 25));  // the full name as it is printed
      }
      name_done = true;
    }
    return name;
  };

  char* p = out;
  for (const SortKey& k : plan.keys) {
    const std::size_t len = static_cast<std::size_t>(k.length);
    std::memset(p, ' ', len);
    if (k.field == 0) {
      std::memcpy(p, rec.data() + k.from - 1, len);
    } else if (is_name_field(k.field)) {
      const core::PersonName& n = person();
      auto put = [&](std::size_t at, const std::string& text, std::size_t width) {
        std::memcpy(p + at, text.data(), std::min(text.size(), width));
      };
      switch (k.field) {
        case 2:
          put(0, n.last, 25);
          break;
        case 3:
          put(0, n.first, 25);
          break;
        case 4:
          put(0, n.middle, 1);
          break;
        default:
          // Without separate name parts the text goes in as one piece, up to 31 characters, and
          // the rest of the 51 bytes stays blank.
          if (block || !last_name_format) {
            put(0, n.last, 31);
          } else {
            put(0, n.last, 25);
            put(25, n.first, 25);
            put(50, n.middle, 1);
          }
      }
    } else if (!(block && k.field >= 8 && k.field <= 12)) {
      // A block-format entry has no city, state, ZIP code or telephone: those sort as blanks.
      std::memcpy(p, rec.data() + k.from - 1, len);
    }
    // Inversion comes after the blank padding, so padding is reversed too: 'A' (41 hex) becomes BE
    // and 'B' (42) becomes BD, which puts B first.
    if (k.descending)
      for (std::size_t i = 0; i < len; ++i)
        p[i] = static_cast<char>(~static_cast<unsigned char>(p[i]));
    p += len;
  }
}

std::vector<std::uint32_t> sort_positions(const SortPlan& plan, const std::vector<char>& keys,
                                          std::size_t count) {
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  if (plan.keep_master_order || plan.key_bytes == 0) return order;
  const char* base = keys.data();
  const std::size_t len = plan.key_bytes;
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    // With 30-byte keys, position 2 has its key at byte 60. memcmp compares unsigned bytes, which
    // the inverted keys rely on.
    return std::memcmp(base + a * len, base + b * len, len) < 0;
  });
  return order;
}

}  // namespace quillary::select
