// The word-processor interface file: the fourteen variables of an entry, the date
// conversion, and the bytes of the fifteen systems' records and separators (the file's name
// and closing bytes are in core, where label screen 1 closes a series of single entries).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/address_block.h"
#include "core/interface_file.h"

namespace quillary::lblprint {

enum class SystemGroup { kNone, kQuoted, kLines, kMergeCodes, kFixedWidth };
SystemGroup system_group(int system);

// First and last name from the 2nd line of a full-name entry: cut before the first comma;
// the first word is the first name; of the rest a leading initial with ". " or " " is
// dropped; a line of one word gives it as both.
std::pair<std::string, std::string> names_from_second_line(std::string_view line2);

// The date as the chosen output form shows it (stored order 1 YMD, 2 MDY, 3 DMY; forms 1
// YY/MM/DD, 2 MM/DD/YY, 3 DD/MM/YY, 4 "14 Jun 85" in 9, 5 "Jun. 14,1985" in 12). An order
// or form of 0, or a blank date, gives the date as stored; so does a month outside 1..12
// for the forms that name the month.
std::string convert_date(std::string_view date6, int order, int form,
                         const std::array<std::string, 13>& months);

struct InterfaceVariables {
  std::array<std::string, 15> v;  // 1..14, without trailing blanks
  std::string date_fixed;         // V12 for the fixed-width form, in the form's width
};

InterfaceVariables interface_variables(const core::UnpackedEntry& entry,
                                       const core::ComposedLabel& label,
                                       const core::TitleRules& titles, int date_order,
                                       int date_form, const std::array<std::string, 13>& months);

// The record of one entry as the system reads it (without its separator).
std::string interface_record(int system, const InterfaceVariables& vars);
// The separator written before every record but the first.
std::string record_separator(int system, bool entries_ended);
// System 2's header line.
std::string system2_header_line();

}  // namespace quillary::lblprint
