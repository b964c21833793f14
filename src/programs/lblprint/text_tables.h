// The two text tables of the label printer, LBLTEXTS.TXT (label texts, month names, the
// word-processing system names, built-in titles) and RGNCODES.TXT (the region table of the
// city line). Read once per run; an item missing from a file (or a missing file) takes the
// installation's own text, so a shortened or damaged table never stops a run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/address_block.h"
#include "core/city_line.h"
#include "core/session.h"
#include "core/text_items.h"

namespace quillary::lblprint {

using core::parse_items;

struct TextTables {
  std::array<std::string, 81> texts{};   // 1..80
  std::array<std::string, 13> months{};  // 1..12
  std::string system15;                  // the name of word-processing system 15
  core::RegionTable regions;

  const std::string& text(int i) const;
  // Word-processing systems 1..15 (texts 27 to 40, then the name of system 15).
  std::string system_name(int system) const;
  // Titles of codes A..K (texts 64 to 74).
  core::BuiltinTitles builtin_titles() const;
  // The short label of entry field 1..23 (texts 41 to 63).
  std::string field_label(int field) const;
};

// The installation's tables (what data/LBLTEXTS.TXT and data/RGNCODES.TXT hold).
TextTables default_text_tables();
// Fills the tables from file contents over the defaults: items present replace the
// installation's, items missing keep them. An empty content leaves the defaults.
void apply_label_texts(TextTables& tables, std::string_view content);
void apply_region_codes(TextTables& tables, std::string_view content);
// The region groups of the installation: code and printed name of each of the 142 countries.
struct CountryCode {
  const char* code;
  const char* name;
};
const std::vector<CountryCode>& country_codes();

// Reads LBLTEXTS.TXT and RGNCODES.TXT from the data directory (the Canadian codes are marked
// after loading).
TextTables load_text_tables(core::Session& session);

// The file contents as the installation writes them (data/ holds these).
std::string format_label_texts_file();
std::string format_region_codes_file();

}  // namespace quillary::lblprint
