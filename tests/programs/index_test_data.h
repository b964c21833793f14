// Entries and data sets for the selection and index-builder tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/chain_state.h"
#include "core/records.h"

namespace quillary::tests {

// The defaults make a complete active entry, so a test sets only the fields it is about. cats
// needs at least two characters, because l_entry takes substr(2, 1) of it and a shorter string
// would throw.
struct Person {
  std::string last, first, middle;
  std::string city = "BOSTON", state = "MA", zip = "02110";
  std::string cats = "   ";  // categories 1 to 3
  char active = 'A';
  std::string account = "        ";
};

// The base for the other builders, which call it first and then overwrite the fields in which
// their kind of entry differs.
inline core::MasterRecord l_entry(const Person& p) {
  core::MasterRecord r;
  r.set(core::master::kFormat, "L");
  r.set(core::master::kName, core::pack_name_key({p.last, p.first, p.middle}));
  r.set(core::master::kStreet, "1 MAIN STREET");
  r.set(core::master::kCity, p.city);
  r.set(core::master::kState, p.state);
  r.set(core::master::kZip, p.zip);
  r.set(core::master::kCat1, p.cats.substr(0, 1));
  r.set(core::master::kCat2, p.cats.substr(1, 1));
  r.set(core::master::kCat3, p.cats.substr(2, 1));
  r.set(core::master::kActive, std::string(1, p.active));
  r.set(core::master::kAccount, p.account);
  return r;
}

// The full name replaces the packed key, so p's last, first and middle names do not show in the
// result.
inline core::MasterRecord f_entry(const std::string& full_name, const Person& p) {
  core::MasterRecord r = l_entry(p);
  r.set(core::master::kFormat, "F");
  r.set(core::master::kName, full_name);
  return r;
}

inline core::MasterRecord block_entry(const std::vector<std::string>& lines, const Person& p) {
  core::MasterRecord r = l_entry(p);
  r.set(core::master::kFormat, "F");
  // All five lines are set, missing ones to blank, so that nothing from l_entry is left in them.
  // With two lines given, 3 to 5 are blanked; a sixth line would be ignored.
  for (int i = 1; i <= 5; ++i)
    r.set(core::master::block_line(i), i <= static_cast<int>(lines.size()) ? lines[i - 1] : "");
  r.set(core::master::kTitle, std::string(1, core::kBlockTitleCode));
  return r;
}

// A free record: active/delete code blank (its old contents may still stand there).
inline core::MasterRecord free_entry(const Person& p) {
  // Works on a copy, so the caller's Person stays active and can be used again.
  Person q = p;
  q.active = ' ';
  return l_entry(q);
}

// The record at position i of the list becomes entry i + 1 of the master file.
inline std::string master_bytes(const std::vector<core::MasterRecord>& records) {
  std::string out;
  for (const auto& r : records) out += r.format();
  return out;
}

// n entries with random names (repeats among them), accounts and ZIP codes; every
// `free_every`-th record is free (0: none).
inline std::vector<core::MasterRecord> random_entries(std::size_t n, unsigned seed,
                                                      std::size_t free_every = 0) {
  static const char* kLast[] = {"SMITH",    "JONES",    "BROWN",   "TAYLOR",  "WILSON",  "DAVIES",
                                "EVANS",    "THOMAS",   "JOHNSON", "ROBERTS", "WALKER",  "WRIGHT",
                                "ROBINSON", "THOMPSON", "WHITE",   "HUGHES",  "EDWARDS", "GREEN",
                                "HALL",     "WOOD",     "HARRIS",  "LEWIS",   "MARTIN",  "JACKSON"};
  static const char* kFirst[] = {"JOHN",  "MARY",  "ANN",  "PETER", "SUSAN", "DAVID", "LINDA",
                                 "JAMES", "KAREN", "PAUL", "ALICE", "MARK",  "EMMA",  "ROSE"};
  // The generator's sequence is fixed by the C++ standard and only % is applied to it, so a seed
  // gives the same entries on every platform. Adding, removing or moving an rng() call changes the
  // data that follows.
  std::mt19937 rng(seed);
  std::vector<core::MasterRecord> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Person p;
    // 24 and the 14 below are the lengths of the name tables and must change with them.
    p.last = kLast[rng() % 24];
    // About one name in three gets an extra letter, such as SMITHQ, which gives keys that differ
    // only late.
    if (rng() % 3 == 0) p.last += static_cast<char>('A' + rng() % 26);
    p.first = kFirst[rng() % 14];
    p.middle = std::string(1, static_cast<char>('A' + rng() % 26));
    char acct[16];
    // Numbers below 5000 are padded to eight digits, 42 becoming 00000042. More than 5000 filled
    // accounts must contain repeats.
    std::snprintf(acct, sizeof acct, "%08u", static_cast<unsigned>(rng() % 5000));
    // About one account in ten is left blank.
    p.account = rng() % 10 == 0 ? std::string(8, ' ') : acct;
    char zip[16];
    std::snprintf(zip, sizeof zip, "%05u", static_cast<unsigned>(rng() % 100000));
    p.zip = zip;
    p.cats = std::string(1, static_cast<char>('A' + rng() % 3)) + "  ";
    core::MasterRecord r = l_entry(p);
    if (rng() % 7 == 0) r = f_entry(std::string(p.first) + " " + p.last, p);
    // Counts from 1 like record numbers: with free_every 3, records 3, 6 and 9 are free. The test
    // for 0 must come first, as it prevents a division by zero. No random number is drawn here, so
    // the other records stay the same whatever free_every is.
    if (free_every != 0 && (i + 1) % free_every == 0) r.set(core::master::kActive, " ");
    out.push_back(r);
  }
  return out;
}

// The chain state MENU leaves for an option on data set LIST.
inline void prepare_state(core::ChainState& s, int option) {
  core::set_data_set_files(s, "LIST");
  core::standard_field_positions(s);
  s.option_number = static_cast<float>(option);
  s.display_type = 7;
  s.rule_line = std::string(79, '-');
  s.prompt_filler_1 = std::string(8, '.');
  s.prompt_filler_2 = std::string(14, '.');
  // The highest number that fits the two bytes of a record number.
  s.capacity = 65535;
}

// The name index's expected order: plain key, then the record-number bytes.
inline std::vector<std::uint16_t> expected_name_order(const std::vector<core::MasterRecord>& m,
                                                      bool skip_free) {
  // Each key is the plain name key with the two number bytes behind it, so entries with equal
  // names are put in order by those bytes.
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < m.size(); ++i) {
    // A skipped record still uses up its number: the next one keeps its place in the file as i +
    // 1.
    if (skip_free && m[i].is_free()) continue;
    keys.push_back(core::plain_name_key(m[i]) +
                   core::record_number_bytes(static_cast<std::uint16_t>(i + 1)));
  }
  // Bytes are compared as unsigned, so an accented letter such as 0x81 sorts after Z (0x5A) even
  // where char is signed.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
  std::vector<std::uint16_t> out;
  // The name part is 25 characters long, so the number bytes start at offset 25.
  for (const auto& k : keys) out.push_back(core::read_record_number(k.substr(25, 2)));
  return out;
}

}  // namespace quillary::tests
