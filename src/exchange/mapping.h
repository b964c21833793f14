// Which entry field a column of an imported file fills: by the column's header, from the
// usual headers of address-book and spreadsheet exports (and of this system's own export),
// or as the user maps it with --map COLUMN=FIELD.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace quillary::exchange {

// What a column fills. Company and the second street line go to the 2nd and 3rd address
// lines when those are free; notes are user field 1 (comments); categories a list of the
// three one-character category codes; the name prefix the addressee-title code.
enum class Target {
  kNone,
  kFormat,
  kLast,
  kFirst,
  kMiddle,
  kFull,
  kCompany,
  kLine2,
  kLine3,
  kStreet,
  kStreet2,
  kCity,
  kState,
  kZip,
  kCountry,
  kArea,
  kPhone,
  kUser1,
  kUser2,
  kUser3,
  kDate,
  kCat1,
  kCat2,
  kCat3,
  kTitle,
  kAccount,
  kCategories,
  kPrefix,
  kCount
};

// The name of a target as --map takes it ("last", "zip", "user1") and as the dry run shows it.
const char* target_key(Target t);
std::optional<Target> target_from_key(std::string_view key);
// Every --map name, for the help text.
std::string target_keys_list();

// The target of a header: the usual names (any case, punctuation and spacing ignored),
// the data set's own names of its user fields, or kNone.
Target target_for_header(std::string_view header_utf8, const core::FieldNames& names);
// A field name of the field-names file without its width and the dots that fill it:
// "Comments.......(17)." is "Comments".
std::string plain_field_name(std::string_view name);

// The header this system's export writes for a target (user fields: their names without
// the dots and width of the field-names file, "Comments.......(17)." is "Comments").
std::string export_header(Target t, const core::FieldNames& names);

struct Mapping {
  std::vector<Target> columns;  // one per column of the header
  // Columns whose header named no field and that no --map placed.
  std::vector<std::size_t> unused;
};

// Maps the header row; `overrides` (COLUMN=FIELD, an empty FIELD leaves the column out)
// win. Throws std::invalid_argument for an override naming no column or no field.
Mapping map_columns(const std::vector<std::string>& header, const core::FieldNames& names,
                    const std::vector<std::pair<std::string, std::string>>& overrides);

}  // namespace quillary::exchange
