// An imported row made into the master record data entry would store for the same
// answers, or the reason it cannot be stored without losing text.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/records.h"
#include "exchange/mapping.h"

namespace quillary::exchange {

// The row's texts by target, in the PC character set; `given` says which targets a column
// fills (a date column given but blank stays blank; without one the entry is stamped).
struct Answers {
  std::array<std::string, static_cast<std::size_t>(Target::kCount)> v{};
  std::array<bool, static_cast<std::size_t>(Target::kCount)> given{};
  std::string& operator[](Target t) { return v[static_cast<std::size_t>(t)]; }
  const std::string& operator[](Target t) const { return v[static_cast<std::size_t>(t)]; }
  bool has(Target t) const { return given[static_cast<std::size_t>(t)]; }
};

struct BuildSettings {
  std::string date_stamp;  // six digits for entries without a date column, or ""
  int date_format = 1;     // 1 YMD, 2 MDY, 3 DMY: how a written-out date is stored
};

struct BuiltEntry {
  core::MasterRecord record;
  std::string problem;            // empty: the record is good
  bool middle_shortened = false;  // a middle name kept as its initial
};

BuiltEntry build_entry(const Answers& a, const BuildSettings& settings);

}  // namespace quillary::exchange
