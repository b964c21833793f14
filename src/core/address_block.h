// Address block composition: one master-file entry made into the six lines of one label
// (or envelope address block, or the first five interface variables). A pure function over
// the master record and the run settings; the settings are derived once per run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chain_state.h"
#include "core/city_line.h"
#include "core/records.h"

namespace quillary::core {

// The built-in addressee titles of codes A to K, each exactly as it precedes the name
// (its own trailing blank included: "Mr. ").
using BuiltinTitles = std::array<std::string, 11>;

// Which fields are unpacked: all of them; those of the address lines (format, codes, name,
// lines 2 and 3, street, city, state, ZIP, block lines); or only the format, codes, name and
// block lines, composing taking the other address lines from the record itself. The fields
// not unpacked are left empty.
enum class EntryFields { kAll, kAddress, kName };

// An entry's fields as composition and the interface file use them.
struct UnpackedEntry {
  char format = ' ';                // 'L', 'F' or anything else
  bool block = false;               // block-format entry (five free lines)
  std::string name_field;           // the 25 characters as stored
  std::string last, first, middle;  // decoded L-format key
  std::string line2, line3, street, city, state, zip, area, phone;
  std::string user1, user2, user3, date, account;
  std::array<std::string, 5> block_lines;  // block format only
  char title = ' ';
  char active = ' ';
  EntryFields fields = EntryFields::kAll;  // what was unpacked
};

// Unpacks a master record. With `replace_quotes` every double quote of each text field is
// replaced, left to right, alternately by "`" and "'" (each field starting with "`"), so
// that an interface file of quoted items stays readable. Any bytes are accepted.
UnpackedEntry unpack_entry(const MasterRecord& record, bool replace_quotes);
// The same into an entry whose storage is reused (the per-entry path of a run).
void unpack_entry_into(const MasterRecord& record, bool replace_quotes, UnpackedEntry& entry,
                       EntryFields fields = EntryFields::kAll);

// The name text: an L-format key as first + " " + [middle + ". "] + last; any other format
// the 25 characters as stored.
std::string name_text(const UnpackedEntry& entry);
// The same into a text whose storage is reused.
void name_text_into(std::string& out, const UnpackedEntry& entry);

// The title prefix of a title code applied to a name: built-in titles directly followed by
// the name, user titles (L..Z) followed by a blank and the name. Empty when no title
// applies (titles not wanted, no such code, an empty user title).
struct TitleRules {
  bool wanted = false;
  BuiltinTitles builtin{};
  std::array<std::string, 16> user{};  // 1..15: codes L..Z
  // The titled name, or an empty result when no title applies.
  std::string apply(char code, std::string_view name) const;
  // The same into a text whose storage is reused (`name` must not be a view of `out`).
  void apply_into(std::string& out, char code, std::string_view name) const;
};

// An additional data item printed on a label line, right-aligned at an end column.
struct ExtraItem {
  bool on = false;
  int scheme = 0;        // 0: a record stretch; 1..4: numbering schemes A..D
  long base = 0;         // numbering base
  int from = 0, to = 0;  // record stretch, positions 1..253
  int line = 0;          // 1..6
  int end_column = 0;    // 1..82
  // Parses "N", or "Y" + FROM in 4 characters + TO or base number.
  static ExtraItem parse(std::string_view item_text, float line, float end_column);
};

// Everything composition needs from the run, derived once per run.
struct AddressSettings {
  int width = 31;                // W
  bool line5_condensed = false;  // line 5 printed condensed while not every line is
  int line5_width = 31;          // INT(f * W)
  TitleRules titles;
  // Wild-card message.
  bool wildcard = false;
  bool wildcard_replace = false;  // mode R: replace / force blank; else added
  int wildcard_replace_line = 0;  // +n replace line n, -n force line n blank
  int wildcard_add_at = 1;        // the line k the added message becomes (add position + 0.5)
  std::string wildcard_text;      // the message when it has no field markers
  std::uint8_t markers = 0;       // bit 0: phone, bits 1..3: user fields 1..3
  // Line skip: +n blank line n (removed later), -n force line n blank.
  bool skip = false;
  int skip_line = 0;
  std::array<ExtraItem, 2> extras{};
  bool rearrange = false;
  char rearrange_code = ' ';
  // Envelopes and interface runs keep a titled name that is longer than W and widen W for
  // the row; labels drop the title instead.
  bool keep_long_titled_name = false;
  bool replace_quotes = false;
  const RegionTable* regions = nullptr;

  int name_line() const { return wildcard && !wildcard_replace && wildcard_add_at == 1 ? 2 : 1; }
  // The fields of an entry that composing a label needs unpacked: all of them when the
  // wild-card message is made of fields of the entry, the address lines when their quotes
  // are replaced, else none beyond the name (the address lines are the record's bytes).
  EntryFields fields_composed() const {
    if (wildcard && markers != 0) return EntryFields::kAll;
    return replace_quotes ? EntryFields::kAddress : EntryFields::kName;
  }

  // From the chain state (answers already upper-cased) and the run's text tables.
  // `all_condensed` and `effects` are the run's special-effects state; `f` the condensed
  // factor of the printer type.
  static AddressSettings from_state(const ChainState& state, const BuiltinTitles& builtin,
                                    const RegionTable& regions, bool effects, bool all_condensed,
                                    double f);
};

// The numbering counters of the two additional items. A and B count every composed label,
// D every new entry; B and D start again at the end of every set, A runs on.
struct NumberingState {
  std::array<long, 2> count{};
  void end_of_set(const AddressSettings& settings);
};

constexpr char kForcedBlank = 8;  // a line of these is a forced blank line

// Working texts of one composition, kept with the label so that composing label after label
// into the same label makes no allocation. A copy of a label does not copy them.
struct ComposeScratch {
  ComposeScratch() = default;
  ComposeScratch(const ComposeScratch&) {}
  ComposeScratch& operator=(const ComposeScratch&) { return *this; }
  std::string name, titled, text;
};

struct ComposedLabel {
  std::array<std::string, 7> lines;  // 1..6
  int width = 31;                    // W, or the widened W of a long titled name
  bool counts_as_f = false;          // for the interface variables: name from the 2nd line
  ComposeScratch scratch;
  // True when all six lines are blank.
  bool blank() const;
};

// Composes one label of `record` (master record number `record_number`); `new_entry` is
// false for a copy composed again. Counters of the numbering schemes advance in `numbering`.
ComposedLabel compose_label(const MasterRecord& record, const UnpackedEntry& entry,
                            long record_number, bool new_entry, const AddressSettings& settings,
                            NumberingState& numbering);
// The same into a label whose storage is reused.
void compose_label_into(ComposedLabel& label, const MasterRecord& record,
                        const UnpackedEntry& entry, long record_number, bool new_entry,
                        const AddressSettings& settings, NumberingState& numbering);

// Labels of the common kind: what composing gives when the run has no wild-card message,
// additional items, line skip, rearrangement, condensed line 5, widened titled names or
// replaced quotes.
bool composes_plain_labels(const AddressSettings& settings);

// Composes one label of the common kind straight from the record's bytes: line i (1..6) is
// written as the W characters at to + (i - 1) * stride, exactly the lines compose_label_into
// gives of the unpacked entry. Returns whether all six lines are blank; `scratch` holds the
// working texts.
bool compose_plain_label(char* to, std::size_t stride, const MasterRecord& record,
                         const AddressSettings& settings, ComposeScratch& scratch);

// The phone text of the wild-card message: "(" + area + ")" + 3 digits + "-" + 4 digits,
// without the parentheses when the area code is blank and without the digits when the
// number is blank, fitted to 13 characters.
std::string wildcard_phone_text(std::string_view area, std::string_view phone);

// The wild-card message of one entry built from its marked fields, in a line of W blanks.
std::string wildcard_message(std::uint8_t markers, const UnpackedEntry& entry, int width);

// Field markers from the first four characters of the message text ("%" in columns 1..4).
std::uint8_t wildcard_markers(std::string_view text);

// The message text set back at the end of a run with markers: the four marker columns
// followed by W - 4 blanks.
std::string wildcard_text_restored(std::string_view text, int width);

}  // namespace quillary::core
