// The near-duplicate review: the report's groups one at a time, two entries side by side
// with the score and the reasons; an entry can be opened in the entry display, marked
// deleted (its active/delete code, as D does), or the group remembered as not duplicates
// in the data set's not-duplicates file.
#include <algorithm>

#include "core/near_duplicates.h"
#include "platform/basic_text.h"
#include "platform/files.h"
#include "programs/secondop/browse.h"

namespace quillary::secondop {

namespace {

using core::print_at;
namespace colours = core::colours;
namespace scan = platform::scan;

// Layout: the field captions in columns 1-10, the two entries' values from columns 12 and
// 45 (31 characters each, the widest field).
constexpr int kCaptionCol = 1, kLeftCol = 12, kRightCol = 45;
// The left values end in column 42 and the right ones in column 75, which leaves two blank columns
// between them.
constexpr std::size_t kValueWidth = 31;
constexpr int kReasonRow = 4, kHeaderRow = 7, kFirstFieldRow = 8, kLegendRow = 22;

// The state of one review run. The three indexes count from 0 and mean something only while
// `groups` is not empty. The code relies on two or more records in a group, because first + 1 is
// read without a check.
struct Review {
  explicit Review(Browse& browse) : b(browse) {}
  Browse& b;
  core::NicknameTable nicknames;
  std::vector<core::DuplicateGroup> groups;
  std::size_t group = 0;   // the group shown
  std::size_t first = 0;   // the group's entry shown on the left
  std::size_t chosen = 0;  // the group's entry the keys act on (first or first + 1)
  std::string note;        // a message for row 25 after the next drawing
};

// A file that cannot be read gives the same empty text as a missing one, so the review goes on
// without it.
std::string read_if_there(Session& s, const std::string& name) {
  try {
    if (s.files.exists(name)) return platform::TextReader::read_all(s.files.resolve(name));
  } catch (const platform::FileError&) {
  }
  return "";
}

// The groups as the master file stands now; the group that held `keep` stays the one shown.
void compute(Review& r, long keep) {
  Session& s = r.b.s;
  // Read again on each call, so that pairs remembered since the last search are taken into
  // account.
  const auto remembered = core::parse_not_duplicates(
      read_if_there(s, core::not_duplicates_file(s.state.data_set_name)));
  r.groups =
      core::find_near_duplicates(r.b.master.bytes, r.nicknames, core::kDefaultMinScore, remembered);
  // The old entry indexes belong to the old groups and may lie outside the new ones.
  r.first = r.chosen = 0;
  // Used when `keep` is in no group: the same place in the list is kept, or the last group if the
  // list got shorter. With index 4 and 3 groups left it becomes 2.
  if (r.group >= r.groups.size()) r.group = r.groups.empty() ? 0 : r.groups.size() - 1;
  for (std::size_t g = 0; g < r.groups.size(); ++g) {
    const auto& recs = r.groups[g].records;
    // Record numbers start at 1, so a `keep` of 0 matches nothing.
    const auto at = std::find(recs.begin(), recs.end(), keep);
    if (at != recs.end()) {
      r.group = g;
      r.chosen = static_cast<std::size_t>(at - recs.begin());
      // The kept entry goes on the left unless it is the group's last, which has no right-hand
      // neighbour. In a group of 3, index 2 gives first = 1 and the entry stands on the right.
      r.first = r.chosen + 1 < recs.size() ? r.chosen : r.chosen - 1;
      return;
    }
  }
}

// The pair of the two entries shown, or the group's strongest pair when they were joined
// only through another entry.
const core::DuplicatePairLine& shown_pair(const Review& r) {
  // The result refers into r.groups, so it must not be used after the groups are computed again or
  // one is erased.
  const core::DuplicateGroup& g = r.groups[r.group];
  const long a = g.records[r.first], b = g.records[r.first + 1];
  for (const auto& p : g.pairs)
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return p;
  // With records 10, 20 and 30 joined by the pairs 10-20 and 10-30, showing 20 beside 30 finds no
  // pair of their own and ends here.
  return g.pairs.front();
}

// The rows of one entry, in the order of the captions.
std::vector<std::string> rows_of(const core::MasterRecord& e) {
  namespace m = core::master;
  std::vector<std::string> v;
  // Both branches must give eight rows, five lines and three blanks for a block entry, because
  // draw walks both entries' rows and the captions with one index.
  if (e.is_block()) {
    for (int i = 1; i <= 5; ++i) v.push_back(core::rtrim(e.get(m::block_line(i))));
    v.insert(v.end(), {"", "", ""});
  } else {
    v = {core::display_name(e),
         core::rtrim(e.get(m::kLine2)),
         core::rtrim(e.get(m::kLine3)),
         core::rtrim(e.get(m::kStreet)),
         core::rtrim(e.get(m::kCity)),
         core::rtrim(e.get(m::kState)) + "  " + core::rtrim(e.get(m::kZip)),
         core::display_phone(e),
         core::rtrim(e.get(m::kUser1))};
  }
  v.push_back(core::rtrim(e.get(m::kAccount)));
  // Left untrimmed so that each code keeps its place: A, blank, C shows as `A C' with the gap.
  v.push_back(e.get(m::kCat1) + e.get(m::kCat2) + e.get(m::kCat3));
  v.push_back(core::rtrim(e.get(m::kDate)));
  return v;
}

std::string upper_case(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// A clear screen with the review's title and the data set.
void heading(Session& s) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  print_at(sc, 1, 1, "Option-2 (REVIEW Near-Duplicates)", colours::kLightGreen);
  print_at(sc, 1, 45, "Data-Set= ", colours::kHeading);
  core::print_in(sc, s.state.data_set_name, colours::kBright);
}

// Draws the whole screen anew for the current group. It indexes the groups without a check, so the
// caller must have made sure that there is one.
void draw(Review& r) {
  Session& s = r.b.s;
  platform::Screen& sc = s.screen;
  heading(s);
  const core::DuplicateGroup& g = r.groups[r.group];
  const core::DuplicatePairLine& pair = shown_pair(r);
  print_at(sc, 2, 1,
           "Group" + platform::number_item(static_cast<double>(r.group + 1)) + "OF" +
               platform::number_item(static_cast<double>(r.groups.size())) + " ");
  print_at(sc, 2, 20, "SCORE", colours::kHeading);
  core::print_in(sc, platform::number_item(static_cast<double>(pair.score.score)),
                 colours::kBright);
  sc.print(" ");
  core::print_in(sc, upper_case(core::kind_text(pair.score.kind)), colours::kHeading);
  // In a group of two the pair shown is the whole group. With four records and first = 1 this
  // reads as entries 2 and 3 of 4.
  if (g.records.size() > 2)
    print_at(sc, 2, 50,
             "Entries" + platform::number_item(static_cast<double>(r.first + 1)) + "&" +
                 platform::number_item(static_cast<double>(r.first + 2)) + "OF" +
                 platform::number_item(static_cast<double>(g.records.size())));
  print_at(sc, 3, 1, s.state.rule_line.empty() ? std::string(79, '-') : s.state.rule_line);
  sc.print("-");
  // The reasons, on two rows when they need them.
  std::string why = "Why: " + core::reasons_text(pair.score);
  if (why.size() > 79) {
    // The break falls after a comma: with the separator at index 60 the first row takes 61
    // characters, and the second goes on at index 62, past the blank.
    std::size_t cut = why.rfind(", ", 79);
    if (cut == std::string::npos || cut < 5) cut = 78;
    print_at(sc, kReasonRow, 1, why.substr(0, cut + 1), colours::kHeading);
    // Column 6 lines the text up with the first row's text after "Why: ", and 74 characters from
    // there end in column 79.
    print_at(sc, kReasonRow + 1, 6, core::fit(why.substr(cut + 2), 74), colours::kHeading);
  } else {
    print_at(sc, kReasonRow, 1, why, colours::kHeading);
  }

  const long left = g.records[r.first], right = g.records[r.first + 1];
  const core::MasterRecord el = r.b.master.record(left), er = r.b.master.record(right);
  auto header = [&](int col, long n, const core::MasterRecord& e, bool chosen) {
    const std::string text = " Entry-#" + platform::number_item(static_cast<double>(n)) +
                             status_text(e.active_code()) + " ";
    // The chosen entry is marked by a pointer as well as in reverse, for monochrome screens.
    print_at(sc, kHeaderRow, col - 1, chosen ? "\x10" : " ", colours::kBright);
    print_at(sc, kHeaderRow, col, text, chosen ? colours::kReverse : colours::kBright);
  };
  // The header text starts with a blank, so it is placed one column early to line up with the
  // values below; the pointer stands one column before that, in column 10 or 43.
  header(kLeftCol - 1, left, el, r.chosen == r.first);
  header(kRightCol - 1, right, er, r.chosen == r.first + 1);

  const bool block = el.is_block() || er.is_block();
  const char* const kCaptions[] = {"Name",    "2nd-Line",   "3rd-Line", "Street",
                                   "City",    "State/ZIP",  "Phone",    "Comments",
                                   "Account", "Categories", "Date"};
  const char* const kBlockCaptions[] = {"Line-1", "Line-2", "Line-3", "Line-4", "Line-5"};
  const auto vl = rows_of(el), vr = rows_of(er);
  for (std::size_t i = 0; i < vl.size(); ++i) {
    const int row = kFirstFieldRow + static_cast<int>(i);
    // One block entry is enough to switch the first five captions. The test on i also keeps the
    // index inside the five block captions.
    print_at(sc, row, kCaptionCol, block && i < 5 ? kBlockCaptions[i] : kCaptions[i]);
    // Values that differ stand out; equal ones are shown for checking.
    const core::Colour c = vl[i] == vr[i] ? colours::kHeading : colours::kBright;
    print_at(sc, row, kLeftCol, core::fit(vl[i], kValueWidth), c);
    print_at(sc, row, kRightCol, core::fit(vr[i], kValueWidth), c);
  }

  // Three rows from 22 to 24, which leaves row 25 to the messages.
  int row = kLegendRow;
  print_at(sc, row++, 1,
           "PgDn/PgUp-Next/Prev. Group  Tab/(\x1b)(\x1a)-Choose Entry  O/(" + core::enter_symbol() +
               ")-OPEN in Option-2");
  print_at(sc, row++, 1, "D-DELETE the chosen Entry (mark `D')  N-NOT Duplicates (keep both)");
  print_at(sc, row++, 1, "Esc-Entry display  F1-Return-Main-Menu");
  core::set_colour(sc, colours::kNormal);
  // Shown last, because the drawing starts with a clear screen, and then emptied so that it
  // appears once.
  if (!r.note.empty()) {
    core::message_line(s, r.note, 1, colours::kReverse, false);
    r.note.clear();
  }
}

void choose(Review& r, int step) {
  const std::size_t count = r.groups[r.group].records.size();
  // A step back is made by adding count - 1, since the unsigned index cannot go below 0: in a
  // group of 3, from 0 it gives 2.
  r.chosen = (r.chosen + (step > 0 ? 1 : count - 1)) % count;
  // The chosen entry is always one of the two shown.
  if (r.chosen < r.first) r.first = r.chosen;
  // Moving right from first = 0, chosen = 1 to entry 2 slides the pair on to 1 and 2.
  if (r.chosen > r.first + 1) r.first = r.chosen - 1;
}

void delete_chosen(Review& r) {
  Browse& b = r.b;
  // The number is kept because `chosen` no longer points to this entry once the groups are
  // computed again.
  const long n = r.groups[r.group].records[r.chosen];
  if (!confirm(b, "MARK Entry-#" + platform::number_item(static_cast<double>(n)) + "DELETED?"))
    return;
  // Without a mark on the record the groups stay as they are.
  if (!mark_entry(b, n, 'D')) return;
  // A deleted entry takes no part: the group goes on without it, or ends.
  const long other = r.groups[r.group].records[r.chosen == r.first ? r.first + 1 : r.first];
  compute(r, other);
  // Handed to the next drawing, which would wipe a message put on the screen now.
  r.note = " Entry-#" + platform::number_item(static_cast<double>(n)) +
           "MARKED DELETED. `U' in the entry display makes it active again. ";
}

void remember_group(Review& r) {
  Browse& b = r.b;
  Session& s = b.s;
  // Refers into r.groups, so it is not to be used after the erase below.
  const core::DuplicateGroup& g = r.groups[r.group];
  if (!confirm(b, "Keep these" + platform::number_item(static_cast<double>(g.records.size())) +
                      "Entries apart as NOT duplicates?"))
    return;
  std::string lines;
  for (const auto& p : core::not_duplicate_pairs(g, b.master.bytes))
    lines += core::format_not_duplicate(p);
  const std::string name = core::not_duplicates_file(s.state.data_set_name);
  try {
    // Appending keeps the pairs remembered earlier.
    platform::TextWriter w(s.files.resolve(name), platform::TextWriter::Mode::kAppend);
    w.write(lines);
    // Flushing and closing inside the try lets a file error at this point keep the group in the
    // list too.
    w.flush();
    w.close();
  } catch (const platform::FileError& e) {
    core::message_line(s, std::string("ERROR. NOT remembered: ") + e.what());
    return;
  }
  r.groups.erase(r.groups.begin() + static_cast<std::ptrdiff_t>(r.group));
  // The next group has moved into the freed place, so the index stays, except after the last one:
  // erasing index 2 of 3 groups leads to 1.
  if (r.group >= r.groups.size() && r.group > 0) --r.group;
  r.first = r.chosen = 0;
  r.note = " Remembered in " + name + ": the group is not shown again. ";
}

// The screen when no group is left to show.
void nothing_to_review(Review& r) {
  Session& s = r.b.s;
  platform::Screen& sc = s.screen;
  heading(s);
  print_at(sc, 12, 10,
           "NO probable duplicates (score" +
               platform::number_item(static_cast<double>(core::kDefaultMinScore)) +
               "or more) among the ACTIVE Entries.",
           colours::kBright);
  // A note set by the action that emptied the list has no further drawing to appear in, so it is
  // printed here.
  if (!r.note.empty()) print_at(sc, 14, 10, r.note);
  r.note.clear();
  core::key_pause(s, core::kPressAnyKey, 16, 26);
}

}  // namespace

// Draws, waits for a key and acts until the user leaves: F1 gives kMenu, the other ways out give
// kBrowse. b.review_group_entry carries the chosen record number out, so that the next review
// opens at the group that holds it.
ReviewEnd review_near_duplicates(Browse& b) {
  Session& s = b.s;
  Review r(b);
  const std::string nicknames = read_if_there(s, core::kNicknameFile);
  r.nicknames = core::NicknameTable::parse(nicknames);
  // An empty nickname file is reported like a missing one.
  if (nicknames.empty())
    r.note = std::string(" ") + core::kNicknameFile + " is missing: nicknames are not matched. ";
  compute(r, b.review_group_entry);
  for (;;) {
    // Tested on each round, because D and N can take away the last group.
    if (r.groups.empty()) {
      nothing_to_review(r);
      b.review_group_entry = 0;
      return ReviewEnd::kBrowse;
    }
    draw(r);
    s.screen.locate(kHeaderRow, r.chosen == r.first ? kLeftCol : kRightCol);
    s.screen.show_cursor(false);
    const platform::Key k = s.keyboard.wait_key();
    // Cleared only after a key has come, so that a message stays readable until then.
    core::clear_message_line(s);
    const std::size_t count = r.groups.size();
    if (k.extended()) {
      switch (k.scan) {
        case scan::kPgDn:
        case scan::kDown:
          r.group = (r.group + 1) % count;
          r.first = r.chosen = 0;
          // Goes straight to the next drawing; leaving the switch by break instead would sound the
          // refusal tone below.
          continue;
        case scan::kPgUp:
        case scan::kUp:
          r.group = (r.group + count - 1) % count;
          r.first = r.chosen = 0;
          continue;
        case scan::kHome:
          r.group = 0;
          r.first = r.chosen = 0;
          continue;
        case scan::kEnd:
          r.group = count - 1;
          r.first = r.chosen = 0;
          continue;
        case scan::kRight:
          choose(r, 1);
          continue;
        case scan::kLeft:
        case scan::kShiftTab:
          choose(r, -1);
          continue;
        case scan::kF1:
          b.review_group_entry = r.groups[r.group].records[r.chosen];
          return ReviewEnd::kMenu;
        default:
          break;
      }
      core::tone_key_refused(s);
      continue;
    }
    if (k == platform::keys::kTab) {
      choose(r, 1);
      continue;
    }
    if (k == platform::keys::kEsc) {
      b.review_group_entry = r.groups[r.group].records[r.chosen];
      return ReviewEnd::kBrowse;
    }
    // Enter shares the path of O. Tab and Esc have been dealt with above, so what is left is a
    // letter or a refused key.
    switch (k == platform::keys::kEnter ? 'O' : core::upper_letter(k.code)) {
      case 'O': {
        const long n = r.groups[r.group].records[r.chosen];
        b.review_group_entry = n;
        // Physical order holds every record number, so after this line the entry has a position
        // and the next one can use it unchecked.
        if (!position_of(b.order, n)) choose_order(b, kPhysical, n);
        b.pos = *position_of(b.order, n);
        return ReviewEnd::kBrowse;
      }
      case 'D':
        delete_chosen(r);
        break;
      case 'N':
        remember_group(r);
        break;
      default:
        core::tone_key_refused(s);
        break;
    }
  }
}

}  // namespace quillary::secondop
