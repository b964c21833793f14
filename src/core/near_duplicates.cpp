/*
 * Finds entries of a master file that look like one person, household or firm entered twice. Each
 * active record is reduced to a DuplicateView of comparable keys; pairs sharing a ZIP, phonetic
 * last name or phone are scored, and those reaching the minimum are joined into groups. Positions
 * in the vector of views identify entries while pairs are found and joined; record numbers replace
 * them in the result. Scoring runs first without reasons, then again with them for the pairs
 * shown. Pairs declared different are kept as fixed-width lines and skipped while both names still
 * match.
 */
#include "core/near_duplicates.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace quillary::core {

namespace {

// Cuts at each blank of the plain_words form, so two blanks in a row would give an empty word. In
// "JOHN Q SMITH" the cuts fall at 4 and 6, and the last word runs to the end of the text.
std::vector<std::string> words_of(std::string_view cp437) {
  std::vector<std::string> out;
  const std::string plain = plain_words(cp437);
  std::size_t i = 0;
  while (i < plain.size()) {
    std::size_t j = plain.find(' ', i);
    if (j == std::string::npos) j = plain.size();
    out.push_back(plain.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// Words that make a full name a firm's rather than a person's: such names are compared whole.
bool is_company_word(const std::string& w) {
  static const char* const kWords[] = {"INC",     "CO",       "CORP",    "CORPORATION", "LTD",
                                       "LLC",     "COMPANY",  "TRADING", "ASSOCIATES",  "ASSOC",
                                       "GMBH",    "BANK",     "SCHOOL",  "CHURCH",      "CLUB",
                                       "SOCIETY", "SERVICES", "SHOP",    "STORE",       "HOTEL"};
  return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

bool is_title_word(const std::string& w) {
  return w == "MR" || w == "MRS" || w == "MS" || w == "MISS" || w == "DR" || w == "PROF";
}

// Last, first and middle of a name typed whole: "SMITH, JOHN Q" (last name first with a
// comma) or "JOHN Q SMITH"; generation words and titles go aside.
void split_full_name(std::string_view text, DuplicateView& v) {
  std::vector<std::string> all = words_of(text);
  v.whole = plain_words(text);
  // Tested before the comma is looked for: "ACME, INC" would otherwise become last name ACME with
  // first name INC. A firm keeps all its words, blanks between them, in `last`; first name, middle
  // and generation stay empty.
  if (std::any_of(all.begin(), all.end(), is_company_word)) {
    v.company = true;
    for (const std::string& w : all) v.last += (v.last.empty() ? "" : " ") + w;
    return;
  }
  v.generation = generation_of(all);
  // Generation words and titles must go before the last word is taken as the last name. "DR JOHN Q
  // SMITH JR" is reduced to JOHN, Q, SMITH; otherwise JR would be the last name and DR the first.
  auto drop = [](std::vector<std::string> ws) {
    ws.erase(std::remove_if(
                 ws.begin(), ws.end(),
                 [](const std::string& w) { return is_generation_word(w) || is_title_word(w); }),
             ws.end());
    return ws;
  };
  std::vector<std::string> last_words, given;
  if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
    last_words = drop(words_of(text.substr(0, comma)));
    given = drop(words_of(text.substr(comma + 1)));
  } else {
    std::vector<std::string> ws = drop(all);
    if (!ws.empty()) {
      last_words.push_back(ws.back());
      ws.pop_back();
    }
    given = ws;
  }
  // Parts of a last name are run together without blanks, so "VAN DYKE, ANNA" and "VANDYKE, ANNA"
  // both give VANDYKE. set_last_first joins them the same way, which keeps names of both formats
  // comparable.
  for (const std::string& w : last_words) v.last += w;
  if (!given.empty()) v.first = given[0];
  if (given.size() > 1) v.middle = given[1].substr(0, 1);
}

void set_last_first(const PersonName& n, DuplicateView& v) {
  std::vector<std::string> last = words_of(n.last), first = words_of(n.first);
  std::vector<std::string> all = last;
  all.insert(all.end(), first.begin(), first.end());
  v.generation = generation_of(all);
  for (const std::string& w : last)
    if (!is_generation_word(w)) v.last += w;
  std::vector<std::string> given;
  for (const std::string& w : first)
    if (!is_generation_word(w) && !is_title_word(w)) given.push_back(w);
  if (!given.empty()) v.first = given[0];
  // The middle part of the name wins; only when it is empty does the second word of the first name
  // stand in. "MARY ANN" without a middle gives first name MARY and middle A.
  v.middle = plain_words(n.middle).substr(0, 1);
  if (v.middle.empty() && given.size() > 1) v.middle = given[1].substr(0, 1);
}

std::string digits_of(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// Blanks and hyphens go before the cut, so "01970-1234" gives 01970 and "k1a 0b1" gives K1A0B.
std::string zip5_of(std::string_view zip) {
  std::string z;
  for (char c : zip)
    if (c != ' ' && c != '-') z += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return z.substr(0, 5);
}

// A block entry's address: the first line below the name that begins with a house number
// is its street; a five-digit word on a later line its ZIP code.
void block_address(const MasterRecord& e, DuplicateView& v) {
  // City and phone of a block entry stay empty, so score_pair has only its name, street, unit and
  // ZIP to go by.
  for (int i = 2; i <= 5; ++i) {
    const std::string line = e.get(master::block_line(i));
    const std::vector<std::string> ws = words_of(line);
    if (ws.empty()) continue;
    if (v.street.empty() && !digits_of(ws[0]).empty()) {
      v.street = street_key(line);
      continue;
    }
    if (!v.street.empty()) {
      // A line naming only a unit fills an empty unit and is not searched for a ZIP code. On other
      // lines a word must be exactly five digits, and a later match replaces an earlier one.
      if (const std::string u = unit_only(line); !u.empty() && v.street.unit.empty()) {
        v.street.unit = u;
        continue;
      }
      for (const std::string& w : ws)
        if (w.size() == 5 && digits_of(w).size() == 5) v.zip5 = w;
    }
  }
}

}  // namespace

DuplicateView duplicate_view(long record, const MasterRecord& e, const NicknameTable& nicknames) {
  DuplicateView v;
  v.record = record;
  if (e.is_block()) {
    split_full_name(e.get(master::block_line(1)), v);
    block_address(e, v);
  } else {
    if (e.format_code() == 'L')
      set_last_first(unpack_name_key(e.get(master::kName)), v);
    else
      split_full_name(e.get(master::kName), v);
    v.street = street_key(e.get(master::kStreet));
    // A unit typed on a line of its own ("Apt 4" as the 2nd or 3rd line).
    for (MasterField f : {master::kLine2, master::kLine3})
      if (v.street.unit.empty()) v.street.unit = unit_only(e.get(f));
    v.zip5 = zip5_of(e.get(master::kZip));
    v.city = plain_words(e.get(master::kCity));
    // Kept only when the number has exactly seven digits, so a stored phone is never shorter than
    // seven and score_pair can cut off its last seven without a length check. Area 978 and
    // "555-0100" give 9785550100.
    const std::string number = digits_of(e.get(master::kPhone));
    if (number.size() == 7) v.phone = digits_of(e.get(master::kArea)) + number;
  }
  // A firm gets no phonetic key, so it is never put in a last-name block and meets other entries
  // only through ZIP or phone.
  v.last_sound = v.company ? "" : phonetic_key(v.last);
  v.first_sound = phonetic_key(v.first);
  v.first_nicknames = nicknames.lines_of(v.first);
  return v;
}

// Adds points for name, address and phone, then applies the caps. The same last name (30), a
// nickname (22) and the same street and ZIP (35) make 87. The caps must stay after the last points
// are added, or later points would lift a score above them.
PairScore score_pair(const DuplicateView& a, const DuplicateView& b, bool with_reasons) {
  PairScore out;
  int score = 0;
  // Adds the points of one part of the comparison and, when reasons are wanted, its reason.
  auto add = [&](int points, auto&& reason) {
    // Points are added before with_reasons is looked at, so both modes give the same score. The
    // reason is a callable so that its text is built only when wanted; an empty text means points
    // without a reason.
    score += points;
    if (!with_reasons) return;
    std::string why = reason();
    if (!why.empty()) out.reasons.push_back(std::move(why));
  };
  if (a.last.empty() || b.last.empty()) return out;

  bool last_match = false;
  bool first_differs = false;
  if (a.company || b.company) {
    // A firm matches only a firm with exactly the same words. A firm beside a person gets no name
    // points, so the cap for unmatched last names applies unless they share a phone.
    if (a.company && b.company && a.last == b.last) {
      add(55, [] { return std::string("same name"); });
      last_match = true;
    }
  } else {
    // One name typed whole the same way in both is one reason, not two.
    const bool same_whole = !a.whole.empty() && a.whole == b.whole;
    if (a.last == b.last) {
      add(30, [&] { return std::string(same_whole ? "same name" : "same last name"); });
      last_match = true;
    } else if (a.last_sound == b.last_sound) {
      add(22, [&] { return "last names " + a.last + "/" + b.last + " sound alike"; });
      last_match = true;
    }
    // A different first name takes no points away, since it may be another member of the
    // household; it only sets the flag used for the kind. The same last name (30) at the same
    // street and ZIP (35) still reaches 65.
    switch (match_first_names(FirstNameKeys{a.first, a.first_sound, a.first_nicknames},
                              FirstNameKeys{b.first, b.first_sound, b.first_nicknames})) {
      case FirstNameMatch::kSame:
        add(25, [&] { return std::string(same_whole ? "" : "same first name"); });
        break;
      case FirstNameMatch::kNickname:
        add(22, [&] { return "first names " + a.first + "/" + b.first; });
        break;
      case FirstNameMatch::kSoundsLike:
        add(18, [&] { return "first names " + a.first + "/" + b.first; });
        break;
      case FirstNameMatch::kInitial:
        add(15, [&] { return "first names " + a.first + "/" + b.first; });
        break;
      case FirstNameMatch::kMissing:
        add(8, [] { return std::string(); });
        break;
      case FirstNameMatch::kDifferent:
        first_differs = true;
        break;
    }
    // A middle initial missing on either side counts neither for nor against the pair.
    if (!a.middle.empty() && !b.middle.empty()) {
      if (a.middle == b.middle)
        add(3, [] { return std::string(); });
      else
        add(-12, [&] { return "middle initials " + a.middle + "/" + b.middle; });
    }
  }

  const bool both_streets = !a.street.empty() && !b.street.empty();
  const bool same_street =
      both_streets && a.street.number == b.street.number && a.street.street == b.street.street;
  const bool both_zips = !a.zip5.empty() && !b.zip5.empty();
  bool same_address = false;
  if (same_street) {
    // The order of the tests matters: an equal city is tried before differing ZIP codes, so 01970
    // beside 01971 in one city still earns 30 and counts as one address. Without an equal city,
    // two differing ZIPs leave only 10 points.
    if (both_zips && a.zip5 == b.zip5) {
      add(35, [] { return std::string("same street and ZIP"); });
      same_address = true;
    } else if (!a.city.empty() && a.city == b.city) {
      add(30, [] { return std::string("same street and city"); });
      same_address = true;
    } else if (both_zips) {
      add(10, [] { return std::string("same street, ZIP codes differ"); });
    } else {
      add(25, [] { return std::string("same street"); });
      same_address = true;
    }
    if (!a.street.unit.empty() && !b.street.unit.empty()) {
      if (a.street.unit == b.street.unit) {
        add(5, [] { return std::string(); });
      } else {
        // Takes back all 35 points of a street and ZIP match. Two people of the same name in
        // different apartments end at 30 + 25 + 35 - 35 = 55, below the default minimum of 60.
        add(-35, [&] { return "apartments " + a.street.unit + "/" + b.street.unit; });
        same_address = false;
      }
    }
  } else if (both_streets) {
    add(-20, [] { return std::string("another address"); });
  }

  bool same_phone = false;
  if (!a.phone.empty() && !b.phone.empty()) {
    // Only the last seven digits are compared, so 9785550100 matches 5550100. Area codes can
    // separate two phones only when both entries have one.
    const std::string na = a.phone.substr(a.phone.size() - 7),
                      nb = b.phone.substr(b.phone.size() - 7);
    const bool areas_differ =
        a.phone.size() == 10 && b.phone.size() == 10 && a.phone.compare(0, 3, b.phone, 0, 3) != 0;
    if (na == nb && !areas_differ) {
      add(25, [] { return std::string("same phone"); });
      same_phone = true;
    } else {
      add(-5, [] { return std::string(); });
    }
  }

  // Without a last name in common only a shared telephone makes two entries one.
  if (!last_match && !same_phone) score = std::min(score, 40);
  // Father and son (or JR and SR) at one address are two people, not one typed twice.
  if (a.generation != b.generation) {
    if (with_reasons)
      out.reasons.push_back("generations " + (a.generation.empty() ? "-" : a.generation) + "/" +
                            (b.generation.empty() ? "-" : b.generation));
    // A cap and not a deduction: equal name, street, ZIP and phone add up to 30 + 25 + 35 + 25 =
    // 115, and the pair still ends at 30. One entry with a generation and one without also differ.
    score = std::min(score, 30);
  }
  out.score = std::clamp(score, 0, 100);
  // A missing first name does not set first_differs, so such a pair stays kPerson even at a shared
  // address.
  out.kind = a.company && b.company ? DuplicateKind::kFirm
             : first_differs && last_match && (same_address || same_phone)
                 ? DuplicateKind::kHousehold
                 : DuplicateKind::kPerson;
  return out;
}

namespace {

// A block larger than this is not compared pair by pair (a data set of one town, or of one
// family name, would make that the square of the data set): its entries are put in name
// and street order and each is compared with the kWindow entries after it.
constexpr std::size_t kMaxBlock = 2500, kWindow = 64;

// Calls fn(i, j) once for each pair of positions that share a block: a pair is taken in
// the first block kind (ZIP, then phonetic last name, then phone) they share.
template <typename Fn>
void for_each_candidate(const std::vector<DuplicateView>& views, Fn fn) {
  using Getter = const std::string& (*)(const DuplicateView&);
  static constexpr Getter kKinds[] = {
      [](const DuplicateView& v) -> const std::string& { return v.zip5; },
      [](const DuplicateView& v) -> const std::string& { return v.last_sound; },
      [](const DuplicateView& v) -> const std::string& { return v.phone; }};
  constexpr std::size_t kKindCount = std::size(kKinds);
  // Keys of the blocks compared by the window, and the pairs the window compared.
  std::unordered_set<std::string_view> windowed[kKindCount];
  // A window can leave out pairs of its block, so sharing a windowed key does not prove that two
  // entries were compared. The pairs that were are therefore listed one by one.
  std::unordered_set<std::uint64_t> window_pairs;
  auto pair_id = [](std::uint32_t i, std::uint32_t j) {
    return (static_cast<std::uint64_t>(std::min(i, j)) << 32) | std::max(i, j);
  };
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    // The keys point into the strings of `views`, which must not change while this runs. Members
    // are added in ascending position, so the plain double loop below passes the lower position
    // first.
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> blocks;
    for (std::uint32_t i = 0; i < views.size(); ++i) {
      const std::string& key = kKinds[kind](views[i]);
      if (!key.empty()) blocks[key].push_back(i);
    }
    // Tells whether an earlier kind already passed the pair to fn. Two entries sharing a phone and
    // a ZIP block of 100 were compared under ZIP and are skipped under phone; had that ZIP block
    // 3,000 entries, only window_pairs could tell.
    auto compared_before = [&](std::uint32_t i, std::uint32_t j) {
      const DuplicateView &a = views[i], &b = views[j];
      for (std::size_t k = 0; k < kind; ++k) {
        const std::string& ka = kKinds[k](a);
        if (!ka.empty() && ka == kKinds[k](b) && !windowed[k].count(ka)) return true;
      }
      return !window_pairs.empty() && window_pairs.count(pair_id(i, j)) > 0;
    };
    for (auto& [key, members] : blocks) {
      if (members.size() <= kMaxBlock) {
        for (std::size_t x = 0; x < members.size(); ++x)
          for (std::size_t y = x + 1; y < members.size(); ++y)
            if (!compared_before(members[x], members[y])) fn(members[x], members[y]);
        continue;
      }
      windowed[kind].insert(key);
      // Brings likely matches close together, since only near neighbours are compared. The
      // position at the end of the key settles ties between equal names and streets.
      std::sort(members.begin(), members.end(), [&](std::uint32_t i, std::uint32_t j) {
        const DuplicateView &a = views[i], &b = views[j];
        return std::tie(a.last_sound, a.last, a.first, a.street.street, a.street.number, i) <
               std::tie(b.last_sound, b.last, b.first, b.street.street, b.street.number, j);
      });
      // A block of 10,000 entries gives fewer than 640,000 pairs this way, against 49,995,000 if
      // each were compared with all others.
      for (std::size_t x = 0; x < members.size(); ++x)
        for (std::size_t y = x + 1; y < members.size() && y <= x + kWindow; ++y) {
          // The sort has undone the ascending order, so each pair is put lower position first
          // again before it is passed on.
          const std::uint32_t i = std::min(members[x], members[y]),
                              j = std::max(members[x], members[y]);
          if (compared_before(i, j)) continue;
          window_pairs.insert(pair_id(i, j));
          fn(i, j);
        }
    }
  }
}

MasterRecord record_at(std::string_view master, long n) {
  return MasterRecord::parse(
      master.substr(static_cast<std::size_t>(n - 1) * kMasterRecordLength, kMasterRecordLength));
}

// A partial record at the end is not counted. The limit of 65535 also keeps entry numbers within
// the five columns of a not-duplicates line.
long record_count(std::string_view master) {
  return static_cast<long>(std::min<std::size_t>(master.size() / kMasterRecordLength, 65535));
}

std::string right_number(long n, std::size_t width) {
  std::string s = std::to_string(n);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> candidate_pairs(
    const std::vector<DuplicateView>& views) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for_each_candidate(views, [&](std::uint32_t i, std::uint32_t j) { out.emplace_back(i, j); });
  // The blocks come out of a hash table in no fixed order, so the ascending order promised to
  // callers is made here.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<NotDuplicate> parse_not_duplicates(std::string_view content) {
  std::vector<NotDuplicate> out;
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() != 62 || line[5] != ' ' || line[11] != ' ') continue;
    // Blanks are accepted only before the first digit: "   12" gives 12, while "12   " and "1x"
    // give 0. Zero then fails the test p.a >= 1 or p.b > p.a, which drops the line.
    auto number = [](std::string_view s) -> long {
      long n = 0;
      bool any = false;
      for (char c : s) {
        if (c == ' ' && !any) continue;
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
        any = true;
      }
      return n;
    };
    NotDuplicate p{number(line.substr(0, 5)), number(line.substr(6, 5)),
                   std::string(line.substr(12, 25)), std::string(line.substr(37, 25))};
    if (p.a >= 1 && p.b > p.a) out.push_back(std::move(p));
  }
  return out;
}

std::string format_not_duplicate(const NotDuplicate& p) {
  return right_number(p.a, 5) + " " + right_number(p.b, 5) + " " + fit(p.key_a, 25) +
         fit(p.key_b, 25) + "\r\n";
}

std::string not_duplicates_file(std::string_view data_set_name) {
  return std::string(data_set_name) + ".N";
}

std::vector<DuplicateGroup> find_near_duplicates(std::string_view master,
                                                 const NicknameTable& nicknames, int min_score,
                                                 const std::vector<NotDuplicate>& not_duplicates) {
  const long count = record_count(master);
  std::vector<DuplicateView> views;
  views.reserve(static_cast<std::size_t>(count));
  for (long n = 1; n <= count; ++n) {
    const MasterRecord e = record_at(master, n);
    if (e.active_code() != 'A') continue;  // deleted entries and free records
    DuplicateView v = duplicate_view(n, e, nicknames);
    if (!v.last.empty()) views.push_back(std::move(v));
  }
  std::set<std::tuple<long, long, std::string, std::string>> remembered;
  for (const NotDuplicate& p : not_duplicates)
    remembered.emplace(p.a, p.b, fit(p.key_a, 25), fit(p.key_b, 25));
  // The stored pairs have the lower entry number first. The lookup agrees with that because
  // candidates come lower position first and `views` is filled in record order.
  auto is_remembered = [&](long a, long b) {
    if (remembered.empty()) return false;
    return remembered.count({a, b, plain_name_key(record_at(master, a)),
                             plain_name_key(record_at(master, b))}) > 0;
  };

  // The pairs at or above the minimum, as positions and scores only: a data set of one
  // entry typed many times has millions of them, and only a group's strongest are shown.
  struct Found {
    std::uint32_t i, j;
    int score;
  };
  std::vector<Found> found;
  for_each_candidate(views, [&](std::uint32_t i, std::uint32_t j) {
    const int score = score_pair(views[i], views[j], false).score;
    // The score is tested first because is_remembered has to parse both records again.
    if (score < min_score || is_remembered(views[i].record, views[j].record)) return;
    found.push_back({i, j, score});
  });

  // Groups: entries joined by any reported pair.
  std::vector<std::uint32_t> parent(views.size());
  std::iota(parent.begin(), parent.end(), 0u);
  auto root = [&](std::uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  // Joining carries over: if A-B and B-C are reported, A, B and C form one group even when A-C
  // scored below the minimum.
  for (const Found& f : found) {
    const std::uint32_t ra = root(f.i), rb = root(f.j);
    // The lower position always becomes the root, so by_root holds the groups in order of their
    // lowest entry.
    if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
  }
  std::map<std::uint32_t, std::vector<Found>> by_root;
  for (const Found& f : found) by_root[root(f.i)].push_back(f);
  std::vector<DuplicateGroup> groups;
  for (auto& [r, fs] : by_root) {
    DuplicateGroup g;
    std::set<long> members;
    // Collected before the pairs are cut to kPairsShown, so a large group still lists every entry
    // it joined.
    for (const Found& f : fs) members.insert({views[f.i].record, views[f.j].record});
    g.records.assign(members.begin(), members.end());
    std::stable_sort(fs.begin(), fs.end(),
                     [](const Found& x, const Found& y) { return x.score > y.score; });
    if (fs.size() > kPairsShown) fs.resize(kPairsShown);
    for (const Found& f : fs)
      g.pairs.push_back({views[f.i].record, views[f.j].record, score_pair(views[f.i], views[f.j])});
    g.score = g.pairs.front().score.score;
    g.kind = g.pairs.front().score.kind;
    groups.push_back(std::move(g));
  }
  std::stable_sort(
      groups.begin(), groups.end(), [](const DuplicateGroup& x, const DuplicateGroup& y) {
        // The scores are swapped between the two sides to sort them downwards, while the lowest
        // entry numbers stay in place and sort upwards.
        return std::tie(y.score, x.records.front()) < std::tie(x.score, y.records.front());
      });
  return groups;
}

std::vector<NotDuplicate> not_duplicate_pairs(const DuplicateGroup& group,
                                              std::string_view master) {
  std::vector<NotDuplicate> out;
  // Takes every pair of the group, including those that were not reported themselves: four entries
  // give six lines.
  for (std::size_t i = 0; i < group.records.size(); ++i)
    for (std::size_t j = i + 1; j < group.records.size(); ++j) {
      const long a = group.records[i], b = group.records[j];
      if (b > record_count(master)) continue;
      out.push_back(
          {a, b, plain_name_key(record_at(master, a)), plain_name_key(record_at(master, b))});
    }
  return out;
}

std::string display_name(const MasterRecord& e) {
  if (e.is_block()) return rtrim(e.get(master::block_line(1)));
  if (e.format_code() == 'L') {
    const PersonName n = unpack_name_key(e.get(master::kName));
    std::string s = rtrim(n.last);
    const std::string first = rtrim(n.first), middle = rtrim(n.middle);
    if (!first.empty()) s.append(", ").append(first);
    if (!middle.empty()) s.append(" ").append(middle);
    return s;
  }
  return rtrim(e.get(master::kName));
}

std::string display_address(const MasterRecord& e) {
  std::vector<std::string> parts;
  // Trims a part and drops it when nothing is left, so blank lines, or a blank city, state and ZIP
  // together, leave no stray comma.
  auto add = [&](std::string s) {
    s = rtrim(s);
    const std::size_t first = s.find_first_not_of(' ');
    if (first != std::string::npos) parts.push_back(s.substr(first));
  };
  if (e.is_block()) {
    for (int i = 2; i <= 5; ++i) add(e.get(master::block_line(i)));
  } else {
    add(e.get(master::kStreet));
    add(rtrim(e.get(master::kCity)) + " " + rtrim(e.get(master::kState)) + " " +
        rtrim(e.get(master::kZip)));
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

std::string display_phone(const MasterRecord& e) {
  if (e.is_block()) return "";
  const std::string area = rtrim(e.get(master::kArea));
  const std::string number = rtrim(e.get(master::kPhone));
  if (number.empty()) return "";
  // The hyphen is put in only when the number is exactly seven digits; anything else is shown as
  // it was typed.
  const std::string shown =
      number.size() == 7 && number.find_first_not_of("0123456789") == std::string::npos
          ? number.substr(0, 3) + "-" + number.substr(3)
          : number;
  return area.empty() ? shown : "(" + area + ") " + shown;
}

const char* kind_text(DuplicateKind kind) {
  switch (kind) {
    case DuplicateKind::kHousehold:
      return "same household";
    case DuplicateKind::kFirm:
      return "same firm";
    default:
      return "same person";
  }
}

std::string reasons_text(const PairScore& score) {
  std::string out;
  for (const std::string& r : score.reasons) out += (out.empty() ? "" : ", ") + r;
  return out;
}

}  // namespace quillary::core
