/*
 * Puts each parser behind a small function that takes raw bytes, and keeps these functions in one
 * table with a name and sound seeds for each. Most results are thrown away, because coming back at
 * all is the main check; a few functions also format what was parsed and throw std::logic_error
 * when the outcome does not match. The table is built at its first use, and its order is the
 * numbering that the leading byte of an input refers to. Moving an entry therefore changes which
 * parser a saved input reaches.
 */
#include "fuzz/fuzz_targets.h"

#include <filesystem>
#include <stdexcept>

#include "core/chain_state.h"
#include "core/city_line.h"
#include "core/interface_file.h"
#include "core/menu_settings.h"
#include "core/records.h"
#include "core/run_parameters.h"
#include "core/text_items.h"
#include "platform/headless/headless_console.h"
#include "platform/runner.h"
#include "platform/screen.h"
#include "programs/lblprint/text_tables.h"
#include "render/profile.h"
#include "render/renderer.h"

namespace quillary::fuzz {

namespace {

std::string demo_record() {
  core::MasterRecord r;
  r.set(core::master::kFormat, "L");
  r.set(core::master::kName, core::pack_name_key({"SMITH", "JOHN", "Q"}));
  r.set(core::master::kCity, "SPRINGFIELD");
  r.set(core::master::kState, "IL");
  r.set(core::master::kZip, "62701");
  r.set(core::master::kActive, "A");
  return r.format();
}

void master_record(std::string_view b) {
  // The bytes are brought to the record length first, so even an empty input is parsed as a full
  // record and substr(1, 25) below has a valid start.
  const std::string raw = core::fit(b, core::kMasterRecordLength);
  const core::MasterRecord r = core::MasterRecord::parse(raw);
  (void)r.is_free();
  (void)core::plain_name_key(r);
  (void)core::unpack_name_key(raw.substr(1, 25));
  // Only the length is compared, so a field may come back rewritten as long as the record keeps
  // its size.
  if (r.format().size() != core::kMasterRecordLength) throw std::logic_error("record length");
}

void field_names(std::string_view b) {
  const core::FieldNames n = core::parse_field_names(b);
  // The parsed names are compared, not the text, since damaged input need not match the form the
  // formatter writes.
  if (core::parse_field_names(core::format_field_names(n)) != n)
    throw std::logic_error("field names do not survive a round trip");
}

void text_tables(std::string_view b) {
  (void)core::parse_items(b);
  lblprint::TextTables t = lblprint::default_text_tables();
  lblprint::apply_label_texts(t, b);
  lblprint::apply_region_codes(t, b);
  core::RegionTable table;
  (void)core::fill_region_table(table, b);
}

void handover(std::string_view b) {
  // Bytes that do not decode end here. When they do decode, the chain state and screen inside may
  // still be damaged, so both are read as well.
  if (auto h = platform::decode_handover(std::string(b))) {
    (void)core::parse_chain_state(h->chain_state);
    platform::Screen screen;
    screen.restore(h->screen);
    (void)platform::encode_handover(*h);
  }
}

void key_script(std::string_view b) {
  try {
    (void)platform::parse_key_script(std::string(b));
  } catch (const std::exception&) {
    // A script the launcher refuses with its message.
  }
}

void settings(std::string_view b) {
  const core::Settings s = core::parse_settings(b);
  (void)core::settings_text_whole(b);
  if (core::parse_settings(core::format_settings(s)) != s)
    throw std::logic_error("settings do not survive a round trip");
}

void chain_state(std::string_view b) {
  if (auto st = core::parse_chain_state(b)) {
    // Text that differs from the input is no error in itself; it is only read once more.
    if (core::serialize(*st) != b) (void)core::parse_chain_state(core::serialize(*st));
  }
  core::ChainState st;
  // --set assignments, one a line.
  std::string_view rest = b;
  // For "a=1\nb=2" the first pass takes "a=1" and the second, finding no line end, takes the rest
  // and empties it. An empty line in the middle is passed on as an empty assignment.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    (void)core::set_field(st, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  (void)core::serialize(st);
}

void run_parameters(std::string_view b) {
  core::ChainState st;
  (void)core::apply_run_parameters(b, st);
  // What the writers are given after a damaged file was read.
  (void)core::format_run_parameters(st);
  for (int system = 0; system <= 16; ++system)
    (void)core::interface_file_name(system), (void)core::interface_closing_bytes(system, true);
}

void printer_stream(std::string_view b) {
  render::RenderOptions o;
  // The result lies in 1 to 18: byte 17 gives 18, byte 18 gives 1 and byte 255 gives 4. Without
  // the cast a signed char could be negative and the remainder fall below the range.
  o.printer_type = b.empty() ? 18 : 1 + static_cast<unsigned char>(b[0]) % 18;
  try {
    (void)render::render_stream(b.substr(b.empty() ? 0 : 1), o);
  } catch (const std::runtime_error&) {
    // No font installed: the renderer says so; nothing else is expected here.
  }
}

void sheet_profile(std::string_view b) { (void)render::parse_profile(std::string(b), "fuzz"); }

std::vector<std::string> one(std::string s) { return {std::move(s)}; }

}  // namespace

const std::vector<Target>& targets() {
  static const std::vector<Target> list = {
      {"master-record", master_record, [] { return one(demo_record()); }},
      {"field-names", field_names,
       [] { return one(core::format_field_names(core::default_field_names())); }},
      {"text-tables", text_tables,
       [] {
         return std::vector<std::string>{lblprint::format_label_texts_file(),
                                         lblprint::format_region_codes_file()};
       }},
      {"hand-over", handover,
       [] {
         return one(platform::encode_handover({core::serialize(core::ChainState{}), "", ""}));
       }},
      {"key-script", key_script, [] { return one("1<Enter>SMITH<F10><byte:65><scan:59><dump>"); }},
      {"settings", settings, [] { return one(core::format_settings(core::Settings{})); }},
      {"chain-state", chain_state,
       [] {
         return std::vector<std::string>{core::serialize(core::ChainState{}),
                                         "option_number=3\nlabel_layout[1][2]=X\nprinter_type=17"};
       }},
      {"run-parameters", run_parameters,
       [] {
         core::ChainState st;
         return one(core::format_run_parameters(st));
       }},
      {"printer-stream", printer_stream,
       [] {
         // Printer type 5, bold on and off, a line end, double width on and off, a page end.
         return one(
             "\x05\x1b"
             "E bold\x1b"
             "F\r\n\x0e wide\x0f\x0c");
       }},
      {"sheet-profile", sheet_profile,
       [] { return one("paper Letter\ntop 0.5in\nlabel_columns 3\nlabel_width 2.625in\n"); }},
  };
  return list;
}

void run_one(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is nothing to choose by, and data[0] must not be read. One byte
  // alone runs its target on empty input; with ten targets, a first byte of 12 picks index 2,
  // text-tables.
  if (size == 0) return;
  const auto& list = targets();
  const Target& t = list[data[0] % list.size()];
  t.run(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
}

}  // namespace quillary::fuzz
