#include "programs/subsave/subsave.h"

#include <optional>
#include <vector>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"
#include "platform/files.h"
#include "programs/subsave/screens.h"
#include "programs/subsave/sub_file.h"
#include "programs/subsave/sub_file_writer.h"
#include "run/entry_source.h"

namespace quillary::subsave {

namespace {

using core::Next;
using core::Session;

char upper(const std::string& text) {
  if (text.empty()) return ' ';
  const char c = text[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Writes after a write error that is not a full disk are tried this often before the user
// is asked whether to go on trying.
constexpr int kWriteAttempts = 3;

// The next program: the printer side of the run's option.
Next transfer(Session& s) {
  core::ChainState& st = s.state;
  st.index_reuse = "S";
  const int option = static_cast<int>(st.option_number);
  if (option >= 4 && option <= 7) return Next::to("LSTPRINT");
  if (option == 8 || option == 9) return Next::to("LBLSCRN3");
  if (option == 10) {
    if (upper(st.order_product) == 'L') {
      st.order_product = "L";
      st.option_number = 8;
      return Next::to("LBLSCRN3");
    }
    st.option_number = 4;
    return Next::to("LSTPRINT");
  }
  return core::return_to_menu(s);
}

// One entry of the run that is to be copied, and its position in the run.
struct Entry {
  core::MasterRecord record;
  long position = 0;
};

class Copy {
 public:
  Copy(Session& s, bool diskette, int diskette_type, std::string name)
      : s_(s),
        diskette_(diskette),
        capacity_(diskette ? diskette_entries(diskette_type) : 0),
        name_(std::move(name)),
        use_index_(static_cast<int>(s.state.as_is_run) != 17),
        mark_active_(use_index_ && upper(s.state.mark_code) == 'D'),
        source_(s, {.master_order = !use_index_,
                    .entry_count = source_count(s, use_index_),
                    .whole_master_in_memory = use_index_}),
        progress_(s, 0) {}

  // Copies the whole run; false when it stopped short (the user was told).
  bool run() {
    source_.open(0);
    total_ = total_positions();
    progress_.set_total(total_);
    have_ = next_entry();
    bool prompt = diskette_;  // the insert-diskette prompt comes before the next diskette
    bool first = true;        // no diskette or file written yet: a bad name is asked again
    bool quiet = false;       // a retry after a write error: no notice again
    int attempts = 0;
    std::uint64_t already = 0;
    for (;;) {
      if (prompt && !insert_diskette(s_, drive())) return stop("COPYING WAS STOPPED.");
      prompt = false;
      const Destination dest = test_destination(s_, name_);
      if (!dest.refusal.empty()) {
        if (first) {
          name_ = ask_name(s_, diskette_, dest.refusal);
          prompt = diskette_;
        } else if (diskette_) {
          // Part of the run is on earlier diskettes: the name stays, another diskette may do.
          refused_here(dest.refusal);
          prompt = true;
        } else if (ask_retry_write(s_, "`" + name_ + "' CANNOT BE OPENED AGAIN.")) {
          quiet = true;
        } else {
          return stop("COPYING WAS STOPPED: `" + name_ + "' COULD NOT BE OPENED AGAIN.");
        }
        continue;
      }
      if (!quiet) show_writing(s_, dest, name_, diskette_, drive());
      quiet = false;
      already = dest.whole_records;
      if (diskette_ && static_cast<long>(already) >= capacity_) {
        if (!diskette_full(s_, drive(), static_cast<long>(already)))
          return stop("COPYING WAS STOPPED.");
        prompt = true;
        continue;
      }
      first = false;
      ++disk_;
      const Written w = write_file(dest, already);
      if (w.error.empty()) {
        attempts = 0;
        if (!have_) return complete();
        // The diskette is full and entries remain.
        if (!diskette_full(s_, drive(), capacity_)) return stop("COPYING WAS STOPPED.");
        continue;
      }
      if (w.disk_full) {
        if (!diskette_) return stop("THE HARD-DISK IS FULL.");
        attempts = 0;
        if (!diskette_full(s_, drive(), static_cast<long>(already + w.entries)))
          return stop("COPYING WAS STOPPED.");
        continue;
      }
      if (++attempts < kWriteAttempts) {
        quiet = true;
        continue;
      }
      attempts = 0;
      if (!ask_retry_write(s_, w.error)) return stop("COPYING WAS STOPPED: " + w.error);
      quiet = true;
    }
  }

  char drive() const { return drive_of(name_); }
  const std::string& name() const { return name_; }
  bool diskette() const { return diskette_; }

 private:
  static long source_count(Session& s, bool use_index) {
    const long n = static_cast<long>(s.state.entry_count);
    if (n > 0) return n;
    // The index itself tells where the run ends (its "**" record); the master file in its
    // own order is taken whole.
    return use_index ? 65535 : 0;
  }

  long total_positions() const {
    const long n = static_cast<long>(s_.state.entry_count);
    if (!use_index_) {
      const long m = static_cast<long>(source_.master_count());
      return n > 0 && n < m ? n : m;
    }
    return n > 0 ? n : 0;
  }

  // The next entry of the run that a sub-file takes: layout L or F, active or marked
  // deleted. Entries selected for marking as deleted are copied as active ones.
  bool next_entry() {
    long number = 0;
    while (source_.next(pending_.record, number)) {
      const char f = pending_.record.format_code();
      const char a = pending_.record.active_code();
      if ((f != 'L' && f != 'F') || !(a == 'A' || a == 'a' || a == 'D' || a == 'd')) continue;
      if (mark_active_) pending_.record.bytes[core::master::kActive.from - 1] = 'A';
      pending_.position = source_.position();
      return true;
    }
    return false;
  }

  struct Written {
    long entries = 0;   // entries of this file written
    std::string error;  // "" when the file was written to its end
    bool disk_full = false;
  };

  std::string where() const {
    return "`" + name_ + "'" + (diskette_ ? " (DISKETTE " + std::to_string(disk_) + ")" : "");
  }

  // Writes entries into the file until the run ends or the diskette is full.
  Written write_file(const Destination& dest, std::uint64_t already) {
    Written w;
    std::vector<long> positions;  // positions of the entries handed to the writer
    std::optional<SubFileWriter> out;
    try {
      out.emplace(dest.path, already * core::kMasterRecordLength);
      long d = static_cast<long>(already);
      while (have_) {
        out->write_entry(pending_.record.bytes.data());
        positions.push_back(pending_.position);
        ++d;
        if (pending_.position / 20 != shown_ / 20) {
          shown_ = pending_.position;
          progress_.show(shown_);
        }
        have_ = next_entry();
        if (diskette_ && d >= capacity_) {
          out->write_end_mark();
          break;
        }
      }
      out->finish();
      w.entries = static_cast<long>(positions.size());
      progress_.show(have_ ? shown_ : total_, true);
    } catch (const platform::FileError& e) {
      const std::uint64_t kept = out ? out->cut_back() : 0;
      w.entries = static_cast<long>(kept);
      w.error = e.what();
      w.disk_full = e.kind() == platform::FileError::Kind::kDiskFull;
      // Go on with the first entry the file does not hold.
      if (kept < positions.size()) {
        source_.open(positions[kept] - 1);
        have_ = next_entry();
      }
    }
    copied_ += w.entries;
    if (w.entries > 0) parts_.push_back({where(), w.entries});
    return w;
  }

  // The end of the run: complete unless entries could not be read (the entry source tried
  // each three times and passed it over).
  bool complete() {
    const long unreadable = source_.unreadable_records();
    if (unreadable == 0) return true;
    return stop(platform::number_text(static_cast<double>(unreadable)) +
                (unreadable == 1 ? " ENTRY" : " ENTRIES") +
                " OF THE MASTER-FILE COULD NOT BE READ AND ARE NOT IN THE SUB-FILE.");
  }

  void refused_here(const std::string& refusal) {
    platform::Screen& screen = s_.screen;
    core::set_colour(screen, core::colours::kNormal);
    screen.cls();
    s_.speaker.beep();
    core::print_at(screen, 10, 1, refusal.substr(0, 80), core::Colour{30, 0});
    core::key_pause(s_, core::kPressAnyKey, 14, 26);
  }

  bool stop(const std::string& why) {
    show_cut_short(s_, why, copied_, total_, parts_);
    return false;
  }

  Session& s_;
  bool diskette_;
  long capacity_;
  std::string name_;
  bool use_index_;
  bool mark_active_;
  run::EntrySource source_;
  CopyProgress progress_;
  Entry pending_;
  bool have_ = false;
  long total_ = 0, copied_ = 0, shown_ = 0;
  int disk_ = 0;
  std::vector<WrittenPart> parts_;
};

}  // namespace

Next run_subsave(Session& s) {
  core::start_program(s, {.f1_trap = false, .reads_field_names = false});
  core::ChainState& st = s.state;
  const char target = upper(st.subfile_target);
  const int option = static_cast<int>(st.option_number);
  // Without a sub-file to write the run goes straight on to its printer side.
  if ((target != 'H' && target != 'D') || option < 4 || option > 10) return transfer(s);

  const bool diskette = target == 'D';
  const int type = diskette ? ask_diskette_type(s) : 0;
  const std::string name = ask_name(s, diskette, "");
  Copy copy(s, diskette, type, name);
  const bool complete = copy.run();
  core::set_colour(s.screen, core::colours::kNormal);
  s.screen.cls();
  if (complete && diskette) remove_diskette(s, copy.drive());
  return transfer(s);
}

}  // namespace quillary::subsave
