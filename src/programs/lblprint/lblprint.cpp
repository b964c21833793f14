#include "programs/lblprint/lblprint.h"

#include <algorithm>
#include <cmath>

#include "core/screen_conventions.h"
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

using core::Next;

namespace {

char first_char(const std::string& s) { return s.empty() ? ' ' : s[0]; }

// An answer whose first character is a lower-case letter gets that letter in upper case.
void upper_first(std::string& s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
}

int clamp_int(double v, int lo, int hi) {
  if (!(v == v)) return lo;  // not a number
  if (v < lo) return lo;
  if (v > hi) return hi;
  return static_cast<int>(v);
}

void upper_case_answers(core::ChainState& st) {
  for (std::string* s : {&st.order_source, &st.titles_wanted, &st.skip_line_wanted,
                         &st.rearrange_code, &st.rearrange_wanted, &st.extra1_spec, &st.extra2_spec,
                         &st.wp_file_wanted, &st.index_reuse})
    upper_first(*s);
  for (int i = 1; i <= 6; ++i) upper_first(st.line_effects[i]);
}

// The run's settings, derived once from the chain state and the text tables.
void prepare_settings(Run& r) {
  core::ChainState& st = r.st;
  r.labels = first_char(st.labels_wanted) == 'Y' || first_char(st.labels_wanted) == 'y';
  r.envelopes = first_char(st.envelopes_wanted) == 'Y' || first_char(st.envelopes_wanted) == 'y';
  r.vspace = clamp_int(st.vertical_spacing, -1, 66);
  r.flyer = r.envelopes && r.vspace == -1;
  r.wp_system = clamp_int(st.wp_system, 0, 15);
  r.interface_run = first_char(st.wp_file_wanted) == 'Y' && r.wp_system >= 1;
  r.listing = r.interface_run &&
              (first_char(st.wp_listing_wanted) == 'Y' || first_char(st.wp_listing_wanted) == 'y');
  r.master_order = run::reads_master_file(st);
  r.existing_index = first_char(st.index_reuse) == 'Y';
  r.return_address = first_char(st.return_address_wanted) == 'Y';
  r.envelope_pause =
      first_char(st.envelope_prompt_wanted) == 'Y' || first_char(st.envelope_prompt_wanted) == 'y';

  r.printer_type = core::effective_printer_type(st);
  r.codes = core::printer_control(r.printer_type, st);
  r.f = core::condensed_factor(r.printer_type);
  // Without control codes there are no special effects to lay out.
  r.effects = first_char(st.effects_wanted) != 'N' && r.printer_type != core::kUnlistedPrinterType;
  bool all_c = true;
  for (int k = 1; k <= 6; ++k) {
    const char e = r.effects ? first_char(st.line_effects[k]) : 'N';
    r.effect[static_cast<std::size_t>(k)] = (e == 'C' || e == 'D' || e == 'E') ? e : 'N';
    all_c = all_c && e == 'C';
    r.any_double = r.any_double || e == 'D';
    r.any_condensed = r.any_condensed || e == 'C';
  }
  r.all_condensed = r.effects && all_c;
  st.work_count = r.all_condensed ? 1.0f : 0.0f;

  r.width = clamp_int(st.label_width, 0, 82);
  if (r.width == 0) r.width = 31;
  r.margin = clamp_int(st.left_margin, 0, 100);
  r.gap = clamp_int(st.label_gap, 0, 35);
  r.across = r.envelopes ? 1 : clamp_int(st.labels_across, 1, 8);
  r.copies = clamp_int(st.copies, 1, 999);
  r.flap = clamp_int(st.flap_height, 0, 66);
  r.half_margin = clamp_int(st.half_margin, 0, 100);
  for (int c = 2; c <= 8; ++c) {
    const float g[] = {st.column_gap_2, st.column_gap_3, st.column_gap_4, st.column_gap_5,
                       st.column_gap_6, st.column_gap_7, st.column_gap_8};
    r.column_gap[static_cast<std::size_t>(c)] = clamp_int(g[c - 2], 0, 254);
  }
  // Double-width gaps: half the gap, one more before even or one fewer before odd columns
  // when gap + width is odd, so that doubled columns keep the pitch of normal ones.
  const int h = static_cast<int>(std::floor(0.5 * r.gap + 0.5));
  if ((r.gap + r.width) % 2 == 0) {
    r.gap_even = r.gap_odd = h;
  } else if (r.gap % 2 == 1) {
    r.gap_even = h;
    r.gap_odd = h - 1;
  } else {
    r.gap_even = h + 1;
    r.gap_odd = h;
  }
  st.gap_even = static_cast<float>(r.gap_even);
  st.gap_odd = static_cast<float>(r.gap_odd);

  r.address = core::AddressSettings::from_state(st, r.tables.builtin_titles(), r.tables.regions,
                                                r.effects, r.all_condensed, r.f);
  r.address.width = r.width;
  r.wildcard_text_at_start = st.wildcard_text;
  set_geometry(r);
}

// What every way back to the main menu restores first.
void restore_for_menu(Run& r) {
  // The message text goes back to its field markers whenever it has them, also when the
  // run ends before its settings were taken.
  const std::string& text =
      r.wildcard_text_at_start.empty() ? r.st.wildcard_text : r.wildcard_text_at_start;
  const char wanted = first_char(r.st.wildcard_wanted);
  if ((wanted == 'Y' || wanted == 'y') && core::wildcard_markers(text) != 0) {
    int width = clamp_int(r.st.label_width, 0, 82);
    if (width == 0) width = 31;
    r.st.wildcard_text = core::wildcard_text_restored(text, width);
  }
  r.st.device_width = static_cast<float>(r.printer_device_width);
}

void close_all(Run& r) {
  close_set_files(r);
  r.wp_file.reset();
  if (r.output) {
    r.out.flush();
    r.output->close();
    r.output.reset();
    r.out.attach(nullptr);
  }
}

Next to_menu(Run& r) {
  restore_for_menu(r);
  close_all(r);
  return core::return_to_menu(r.s);
}

Next run(Run& r) {
  core::ChainState& st = r.st;
  r.single = first_char(st.single_entry) == 'Y' || first_char(st.single_entry) == 'y';
  if (r.single) st.order_source = "M";
  r.printer_device_width = st.printer_width == 132 ? 132 : 80;

  // The output device.
  const bool printer = st.printer_width != 0;
  const bool envelopes =
      first_char(st.envelopes_wanted) == 'Y' || first_char(st.envelopes_wanted) == 'y';
  std::string device = "SCRN:";
  int width = 80;
  if (printer) {
    r.disk_file = ask_output_device(r);
    device = r.disk_file ? "PRFL89" : "LPT1:";
    width = r.printer_device_width;
  }
  if (envelopes && printer) width = 254;
  // A new printer-file for every run, but the one of the run before (kept to be printed
  // later) is replaced only when this run writes its first byte: a run given up before it
  // prints leaves it whole.
  r.output.emplace(
      core::open_output(r.s, device, width, platform::DiskFileMode::kReplaceAtFirstWrite));
  r.out.attach(&*r.output);
  r.out.set_disk_file(r.disk_file);
  st.output_device = device;
  r.row_state.device_width = width;
  st.device_width = static_cast<float>(width);

  const bool labels = first_char(st.labels_wanted) == 'Y' || first_char(st.labels_wanted) == 'y';
  if (labels || envelopes) ask_sets(r);

  r.tables = load_text_tables(r.s);
  upper_case_answers(st);
  prepare_settings(r);
  r.entry_count = static_cast<long>(std::max(0.0f, st.entry_count));
  r.start_position = static_cast<long>(std::max(0.0f, st.entry_position));
  r.zip_filter = st.zipcount_filter;

  if (r.on_printer()) r.out.code(core::run_start_code(r.printer_type, r.any_condensed));
  run_sets(r);
  if (r.indicia_refused) return to_menu(r);

  // The end of the run, in this order.
  if (r.on_printer()) r.out.code(core::run_end_code(r.printer_type));
  r.out.flush();
  st.go_flag = " ";
  if (r.cancelled) return to_menu(r);
  if (r.single) {
    restore_for_menu(r);
    close_all(r);
    return Next::to("LBLSCRN1");
  }
  if (!r.labels && r.listing) {
    r.out.form_feed();
    r.out.flush();
  }
  if (r.existing_index) return to_menu(r);
  close_all(r);
  end_of_file_screen(r);
  st.entry_position = 0;
  st.date_stamp = " ";
  st.first_name_length = " ";
  st.entry_found = 0;
  return to_menu(r);
}

}  // namespace

Next run_lblprint(core::Session& session) {
  core::start_program(session, {.f1_trap = true, .reads_field_names = false});
  Run r(session);
  try {
    return run(r);
  } catch (const core::PrinterGaveUp&) {
    // The printer stayed off after its retry: the run is abandoned without a notice.
    restore_for_menu(r);
    r.out.attach(nullptr);
    r.output.reset();
    close_all(r);
    return core::return_to_menu(session);
  }
}

}  // namespace quillary::lblprint
