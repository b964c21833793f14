// The chain-state block: every value that survives a transfer from one program to the next.
// Field names, kinds and array index ranges are the system's public contract; the order of
// the lists below is the declaration order and fixes the hand-over layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillary::core {

// A text of 0 to 255 bytes; any byte value (control codes, CP437 above 127) may occur.
using Text = std::string;
constexpr std::size_t kMaxTextLength = 255;

// Scalar fields in declaration order: X(kind, name) with kind TEXT, NUMBER (float) or DOUBLE.
#define QUILLARY_CHAIN_SCALARS(X)  \
  X(TEXT, acct_range_wanted)       \
  X(NUMBER, extra1_end_column)     \
  X(TEXT, lbl_start_flag)          \
  X(TEXT, diskette_type)           \
  X(NUMBER, entry_position)        \
  X(TEXT, wildcard_wanted)         \
  X(TEXT, rearrange_wanted)        \
  X(TEXT, rearrange_code)          \
  X(TEXT, wildcard_mode)           \
  X(TEXT, order_source)            \
  X(TEXT, titles_wanted)           \
  X(NUMBER, name_key_length)       \
  X(NUMBER, cat1_code_count)       \
  X(NUMBER, column_gap_2)          \
  X(NUMBER, cat2_code_count)       \
  X(NUMBER, column_gap_3)          \
  X(NUMBER, cat3_code_count)       \
  X(NUMBER, column_gap_4)          \
  X(NUMBER, column_gap_5)          \
  X(NUMBER, column_gap_6)          \
  X(NUMBER, column_gap_7)          \
  X(NUMBER, column_gap_8)          \
  X(TEXT, extra2_spec)             \
  X(NUMBER, extra2_end_column)     \
  X(NUMBER, display_type)          \
  X(NUMBER, permit_number)         \
  X(TEXT, spare_text_1)            \
  X(TEXT, card_size)               \
  X(NUMBER, carry_key)             \
  X(TEXT, dup_check_wanted)        \
  X(TEXT, prompt_filler_1)         \
  X(NUMBER, wp_header_flag)        \
  X(TEXT, mark_code)               \
  X(DOUBLE, zipcount_filter)       \
  X(TEXT, list_format)             \
  X(TEXT, headings_wanted)         \
  X(NUMBER, label_gap)             \
  X(TEXT, envelopes_wanted)        \
  X(TEXT, sort_direction)          \
  X(NUMBER, sort_key_count)        \
  X(NUMBER, wildcard_add_line)     \
  X(TEXT, zip_low)                 \
  X(TEXT, acct_low)                \
  X(NUMBER, extra1_line)           \
  X(NUMBER, extra2_line)           \
  X(NUMBER, wildcard_replace_line) \
  X(NUMBER, entry_count)           \
  X(NUMBER, flap_height)           \
  X(NUMBER, label_width)           \
  X(TEXT, labels_wanted)           \
  X(NUMBER, media_prompt_shown)    \
  X(TEXT, wildcard_text)           \
  X(TEXT, subfile_target)          \
  X(NUMBER, work_count)            \
  X(NUMBER, copies)                \
  X(NUMBER, env_top_lines)         \
  X(NUMBER, lines_after_block)     \
  X(TEXT, wp_listing_wanted)       \
  X(NUMBER, master_record_count)   \
  X(NUMBER, master_entries)        \
  X(NUMBER, set_count)             \
  X(TEXT, restart_wanted)          \
  X(TEXT, prompt_filler_2)         \
  X(NUMBER, option_number)         \
  X(NUMBER, from_option_1)         \
  X(TEXT, print_additions)         \
  X(TEXT, extra1_spec)             \
  X(TEXT, suppress_wanted)         \
  X(NUMBER, printer_type)          \
  X(TEXT, index_reuse)             \
  X(TEXT, back_to_screen1)         \
  X(TEXT, return_address_wanted)   \
  X(NUMBER, card_prompt_shown)     \
  X(NUMBER, restart_entry)         \
  X(TEXT, log_wanted)              \
  X(TEXT, opt2_access)             \
  X(NUMBER, work_flag)             \
  X(TEXT, date_stamp)              \
  X(TEXT, first_name_length)       \
  X(TEXT, go_flag)                 \
  X(TEXT, skip_line_wanted)        \
  X(TEXT, opt2_order)              \
  X(NUMBER, index_path_flag)       \
  X(NUMBER, margin_work)           \
  X(NUMBER, half_margin)           \
  X(TEXT, single_entry)            \
  X(NUMBER, skip_line)             \
  X(NUMBER, left_margin)           \
  X(NUMBER, index_count)           \
  X(NUMBER, category_combination)  \
  X(NUMBER, as_is_run)             \
  X(NUMBER, resume_entry)          \
  X(NUMBER, wp_names_listed)       \
  X(NUMBER, dup_handover_flag)     \
  X(NUMBER, acct_index_built)      \
  X(NUMBER, dup_reported)          \
  X(NUMBER, entry_found)           \
  X(NUMBER, duplicating_mode)      \
  X(NUMBER, capacity)              \
  X(TEXT, user_sets_wanted)        \
  X(TEXT, zip_high)                \
  X(TEXT, acct_high)               \
  X(NUMBER, labels_across)         \
  X(TEXT, sort_by_field_numbers)   \
  X(NUMBER, vertical_spacing)      \
  X(TEXT, output_device)           \
  X(NUMBER, printer_width)         \
  X(TEXT, order_product)           \
  X(NUMBER, device_width)          \
  X(TEXT, wp_file_wanted)          \
  X(NUMBER, wp_system)             \
  X(TEXT, effects_wanted)          \
  X(TEXT, category_selection)      \
  X(NUMBER, opt2_entry_number)     \
  X(TEXT, rule_line)               \
  X(NUMBER, gap_even)              \
  X(NUMBER, gap_odd)               \
  X(TEXT, zip_range_wanted)        \
  X(TEXT, index_info_file)         \
  X(TEXT, name_index_file)         \
  X(TEXT, account_index_file)      \
  X(TEXT, field_names_file)        \
  X(TEXT, master_file)             \
  X(TEXT, name_additions_file)     \
  X(TEXT, selection_index_file)    \
  X(TEXT, run_parameters_file)     \
  X(TEXT, data_set_name)           \
  X(TEXT, home_directory)          \
  X(TEXT, envelope_prompt_wanted)

// X(kind, name, first index, last index)
#define QUILLARY_CHAIN_ARRAYS(X)      \
  X(TEXT, set_link, 1, 49)            \
  X(TEXT, sort_order, 1, 5)           \
  X(NUMBER, field_from, 1, 23)        \
  X(TEXT, cat1_codes, 1, 10)          \
  X(TEXT, cat2_codes, 1, 10)          \
  X(TEXT, cat3_codes, 1, 10)          \
  X(NUMBER, suppressed_fields, 1, 30) \
  X(NUMBER, field_length, 1, 23)      \
  X(NUMBER, set_from, 1, 49)          \
  X(NUMBER, sort_from, 0, 5)          \
  X(NUMBER, sort_field, 0, 5)         \
  X(TEXT, return_address, 1, 5)       \
  X(TEXT, set_relation, 1, 49)        \
  X(TEXT, line_effects, 0, 6)         \
  X(TEXT, user_titles, 1, 15)         \
  X(NUMBER, set_to, 1, 49)            \
  X(NUMBER, sort_to, 0, 5)            \
  X(TEXT, set_value, 1, 49)           \
  X(TEXT, printer_codes, 0, 8)

namespace detail {
template <typename T, int First, int Last>
struct IndexedArray {
  // Indexed directly by the system's own index (1-based arrays keep an unused slot 0).
  std::array<T, Last + 1> v{};
  T& operator[](int i) { return v.at(static_cast<std::size_t>(i)); }
  const T& operator[](int i) const { return v.at(static_cast<std::size_t>(i)); }
  static constexpr int first = First;
  static constexpr int last = Last;
  bool operator==(const IndexedArray&) const = default;
};
using TEXT_t = Text;
using NUMBER_t = float;
using DOUBLE_t = double;
}  // namespace detail

// label_layout: label line 0..6 by label column 0..8 (label programs use lines 1-6 of
// columns 1-8; ENTRYED keeps its save area in the same slots).
constexpr int kLayoutLines = 6;
constexpr int kLayoutColumns = 8;

struct ChainState {
#define QUILLARY_DECLARE_SCALAR(kind, name) detail::kind##_t name{};
  QUILLARY_CHAIN_SCALARS(QUILLARY_DECLARE_SCALAR)
#undef QUILLARY_DECLARE_SCALAR
#define QUILLARY_DECLARE_ARRAY(kind, name, first, last) \
  detail::IndexedArray<detail::kind##_t, first, last> name{};
  QUILLARY_CHAIN_ARRAYS(QUILLARY_DECLARE_ARRAY)
#undef QUILLARY_DECLARE_ARRAY
  std::array<std::array<Text, kLayoutColumns + 1>, kLayoutLines + 1> label_layout{};

  bool operator==(const ChainState&) const = default;
};

// Byte-exact hand-over form: every field in declaration order, texts as a length byte and
// their bytes (cut at 255), numbers as IEEE little-endian. parse returns nothing for a
// block that is not a complete hand-over of this layout.
//
//   offset  len  what
//        0    4  "QCS1", the layout's mark
//        4    -  the scalars in the order of QUILLARY_CHAIN_SCALARS:
//                  TEXT    1 + n  length byte n (0-255), then the n bytes
//                  NUMBER  4      IEEE single, little-endian
//                  DOUBLE  8      IEEE double, little-endian
//        -    -  the arrays of QUILLARY_CHAIN_ARRAYS, each element first..last in turn
//        -    -  label_layout[0..6][0..8], row by row, 63 texts
//
// Example, the start of a state whose acct_range_wanted is "N", extra1_end_column 40 and
// lbl_start_flag "" (then diskette_type ...):
//   51 43 53 31 | 01 4E | 00 00 20 42 | 00 | ...
std::string serialize(const ChainState& state);
std::optional<ChainState> parse_chain_state(std::string_view bytes);

// Sets one field from "name=value" or "name[i]=value" or "label_layout[i][j]=value"
// (numbers in decimal). Returns an error text, or an empty string on success.
std::string set_field(ChainState& state, std::string_view assignment);

// Reads a field as text ("" for numbers means 0 printed as "0"); nullopt for an unknown name.
std::optional<std::string> get_field(const ChainState& state, std::string_view name);

}  // namespace quillary::core
