#include "programs/select/criteria.h"

#include <algorithm>
#include <cstring>

#include "core/menu_contract.h"
#include "core/records.h"

namespace quillary::select {

namespace {

char upper(const std::string& text) {
  if (text.empty()) return ' ';
  char c = text[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool yes(const std::string& text) { return upper(text) == 'Y'; }

int compare(std::string_view a, std::string_view b) {
  // Byte-wise on unsigned bytes, over the shorter length (callers pass equal lengths).
  return std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
}

bool relation_holds(char relation, int c) {
  switch (relation) {
    case 'A':
      return c == 0;
    case 'B':
      return c != 0;
    case 'C':
      return c > 0;
    case 'D':
      return c < 0;
    case 'E':
      return c >= 0;
    case 'F':
      return c <= 0;
  }
  return false;
}

bool is_block(std::string_view rec) {
  return rec[0] == 'F' && rec[core::master::kTitle.from - 1] == core::kBlockTitleCode;
}

std::string_view field(std::string_view rec, core::MasterField f) {
  return rec.substr(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.length));
}

}  // namespace

bool category_combination_holds(int k, bool c1, bool c2, bool c3) {
  switch (k) {
    case 1:
      return c1;
    case 2:
      return c2;
    case 3:
      return c3;
    case 4:
      return c1 || c2;
    case 5:
      return c1 && c2;
    case 6:
      return c1 || c3;
    case 7:
      return c1 && c3;
    case 8:
      return c2 || c3;
    case 9:
      return c2 && c3;
    case 10:
      return c1 || c2 || c3;
    case 11:
      return c1 || (c2 && c3);
    case 12:
      return (c1 || c2) && c3;
    case 13:
      return c1 && (c2 || c3);
    case 14:
      return (c1 && c2) || c3;
    case 15:
      return c1 && c2 && c3;
  }
  return true;
}

Criteria criteria_from(const core::ChainState& s) {
  Criteria c;
  const int combination = static_cast<int>(s.category_combination);
  // The combination code is what turns category selection on; the flag beside it only
  // turns it off ("N" goes with code 0 on every screen that sets them), so a code of 1 to
  // 15 given without the flag still selects.
  if (upper(s.category_selection) != 'N' && combination >= 1 && combination <= 15) {
    c.category_combination = combination;
    const core::detail::IndexedArray<core::Text, 1, 10>* lists[4] = {nullptr, &s.cat1_codes,
                                                                     &s.cat2_codes, &s.cat3_codes};
    const float counts[4] = {0, s.cat1_code_count, s.cat2_code_count, s.cat3_code_count};
    for (int k = 1; k <= 3; ++k) {
      const int n = std::clamp(static_cast<int>(counts[k]), 0, 10);
      for (int i = 1; i <= n; ++i) {
        const std::string& code = (*lists[k])[i];
        c.category_codes[k].push_back(code.empty() ? ' ' : code[0]);
      }
    }
  }
  if (yes(s.acct_range_wanted)) {
    c.acct_range = true;
    c.acct_low = core::fit(s.acct_low, 8);
    c.acct_high = core::fit(s.acct_high, 8);
  }
  if (yes(s.zip_range_wanted)) {
    c.zip_range = true;
    c.zip_low = core::rtrim(core::fit(s.zip_low, 9));
    c.zip_high = core::rtrim(core::fit(s.zip_high, 9));
  }
  if (yes(s.user_sets_wanted)) {
    const int count = std::clamp(static_cast<int>(s.set_count), 0, 49);
    for (int i = 1; i <= count; ++i) {
      UserSet u;
      u.link = upper(s.set_link[i]);
      u.from = static_cast<int>(s.set_from[i]);
      u.to = static_cast<int>(s.set_to[i]);
      u.relation = upper(s.set_relation[i]);
      if (u.from < 1 || u.to < u.from || u.to > static_cast<int>(core::kMasterDataLength))
        continue;  // an empty or impossible set takes no part
      u.value = core::fit(s.set_value[i], static_cast<std::size_t>(u.to - u.from + 1));
      if (u.link == 'A' || u.link == 'O') {
        if (u.relation >= 'A' && u.relation <= 'F') c.selecting.push_back(std::move(u));
      } else if (u.link == 'C') {
        // A blank value is what the screen stores for a value shorter than the stretch as
        // well as for none at all; it cannot be told from a typing slip, so it changes
        // nothing rather than wipe the stretch.
        if (u.value.find_first_not_of(' ') != std::string::npos) c.changes.push_back(std::move(u));
      }
    }
  }
  // Marking belongs to listing runs: a label run's selection never changes the entries'
  // codes, whatever an earlier listing left in the field.
  const char mark = upper(s.mark_code);
  if ((mark == 'A' || mark == 'D') && core::listing_run(s)) c.mark = mark;
  return c;
}

bool selected(const Criteria& c, std::string_view rec) {
  const char format = rec[0];
  const char active = rec[core::master::kActive.from - 1];
  if ((format != 'L' && format != 'F') || (active != 'A' && active != 'D')) return false;

  if (c.category_combination != 0) {
    auto acceptable = [&](int k, core::MasterField f) {
      return c.category_codes[k].find(rec[f.from - 1]) != std::string::npos;
    };
    if (!category_combination_holds(c.category_combination, acceptable(1, core::master::kCat1),
                                    acceptable(2, core::master::kCat2),
                                    acceptable(3, core::master::kCat3)))
      return false;
  }
  if (c.acct_range) {
    std::string_view acct = field(rec, core::master::kAccount);
    if (compare(acct, c.acct_low) < 0 || compare(acct, c.acct_high) > 0) return false;
  }
  if (c.zip_range) {
    // A block-format entry has no ZIP code.
    static const std::string kNoZip(9, ' ');
    std::string_view zip =
        is_block(rec) ? std::string_view(kNoZip) : field(rec, core::master::kZip);
    // A limit shorter than the field compares with as many leading characters: "19999"
    // as the upper limit takes 19999 and every 9-digit code 19999xxxx.
    if (compare(zip.substr(0, c.zip_low.size()), c.zip_low) < 0) return false;
    if (compare(zip.substr(0, c.zip_high.size()), c.zip_high) > 0) return false;
  }
  if (!c.selecting.empty()) {
    bool result = true;
    bool first = true;
    for (const UserSet& u : c.selecting) {
      std::string_view stretch = rec.substr(static_cast<std::size_t>(u.from - 1), u.value.size());
      const bool holds = relation_holds(u.relation, compare(stretch, u.value));
      if (first) {
        result = holds;
        first = false;
      } else if (u.link == 'A') {
        result = result && holds;
      } else {
        result = result || holds;
      }
    }
    if (!result) return false;
  }
  return true;
}

bool apply_changes(const Criteria& c, std::string& rec) {
  bool changed = false;
  for (const UserSet& u : c.changes) {
    const std::size_t at = static_cast<std::size_t>(u.from - 1);
    if (rec.compare(at, u.value.size(), u.value) != 0) {
      rec.replace(at, u.value.size(), u.value);
      changed = true;
    }
  }
  if (c.mark != ' ') {
    char& code = rec[core::master::kActive.from - 1];
    if (code != c.mark) {
      code = c.mark;
      changed = true;
    }
  }
  return changed;
}

}  // namespace quillary::select
