// FLDNAMES run headless in one process: the field-names screen and the file it saves, the
// titles table and its command line, F1 in both modes.
#include "programs/fldnames/fldnames.h"

#include <gtest/gtest.h>

#include <string>

#include "core/program.h"
#include "core/records.h"
#include "entryed_fixture.h"
#include "programs/entryed/entryed.h"
#include "programs/fldnames/screens.h"
#include "support/test_session.h"

namespace quillary {
namespace {

using core::Next;
using tests::TestSession;

const std::string kBars(20, '\x16');

struct Fld {
  explicit Fld(const std::string& keys) : t(keys) {
    core::set_data_set_files(t.state(), "LIST");
    t.state().display_type = 7;
    t.state().option_number = 13;
    t.state().rule_line = std::string(79, '-');
  }
  // Runs FLDNAMES; "<exhausted>" when the key script ran out while it waited for a key.
  std::string run() {
    try {
      return core::run_chain(t.session(), {{"FLDNAMES", &fldnames::run_fldnames}}, "FLDNAMES")
          .program;
    } catch (const platform::ScriptExhausted&) {
      return "<exhausted>";
    }
  }
  core::FieldNames names() const { return core::parse_field_names(t.read_file("LIST.2")); }
  TestSession t;
};

core::FieldNames names_with(int i, const std::string& name) {
  core::FieldNames n = core::default_field_names();
  n[static_cast<std::size_t>(i)] = core::fit(name, 20);
  return n;
}

TEST(FldnamesChoice, OnlyNOrAChooseAMode) {
  Fld f("x<dump><F1>");
  EXPECT_EQ(f.run(), "MENU");
  ASSERT_EQ(f.t.dumps().size(), 1u);
  EXPECT_NE(f.t.dumps()[0].find("YOUR CHOICE MUST BE EITHER AN `N' OR AN `A'. RE-ENTER."),
            std::string::npos);
  EXPECT_EQ(f.t.row(13), core::returning_line());
  EXPECT_EQ(f.t.read_file("LIST.2"), "");  // F1 before a mode writes nothing
}

TEST(FldnamesNames, ARenamedFieldIsSavedAsThe162ByteLine) {
  // Name 2 (row 12, column 28) typed over, a quote and a control code typed into name 1.
  Fld f("n<dump><Tab><Tab><Tab><Right><Right><Right>Member-Since\"<byte:27><byte:7>x<Enter>");
  f.t.write_file("LIST.2", core::format_field_names(core::default_field_names()));
  EXPECT_EQ(f.run(), "MENU");
  const std::string& shown = f.t.dumps()[0];
  EXPECT_NE(shown.find("Comments.......(17).       Miscell.#-1....(31)."), std::string::npos);
  EXPECT_NE(shown.find("         1    1    2                1    1    2"), std::string::npos);
  core::FieldNames want = names_with(2, "Member-Since'x.(31).");
  const std::string file = f.t.read_file("LIST.2");
  EXPECT_EQ(file.size(), 162u);
  EXPECT_EQ(file, core::format_field_names(want));
  EXPECT_EQ(f.t.row(13), core::returning_line());
}

TEST(FldnamesNames, ABlankNameIsShownAsBarsAndStoredAsBlanks) {
  // Twenty blanks over name 4 (row 14, column 1); typing on row 12 between the names
  // (columns 21-27) changes no name.
  Fld first("N<Down>" + std::string(20, ' ') + "<Up>xxxxxxx<Enter>");
  EXPECT_EQ(first.run(), "MENU");
  EXPECT_EQ(first.names(), names_with(4, ""));

  Fld second("N<dump><F1>");
  second.t.write_file("LIST.2", first.t.read_file("LIST.2"));
  EXPECT_EQ(second.run(), "MENU");
  EXPECT_NE(second.t.dumps()[0].find("\n" + std::string("▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬") +
                                     "       Category-2-Code.(1)."),
            std::string::npos)
      << second.t.dumps()[0];
  // F1 saves what stands on the screen: the blank name again.
  EXPECT_EQ(second.t.read_file("LIST.2"), first.t.read_file("LIST.2"));
}

TEST(FldnamesNames, ABarLeftInATypedNameIsABlank) {
  Fld f("N<Down>" + std::string(20, ' ') + "<Enter>N<Down>Phone<Enter>");
  EXPECT_EQ(f.run(), "MENU");
  EXPECT_EQ(f.run(), "MENU");
  EXPECT_EQ(f.names(), names_with(4, "Phone"));
}

TEST(FldnamesNames, TheOldFileStaysUntilTheNamesAreSaved) {
  // The key script ends while the names are edited, as a program killed there would.
  const std::string old = core::format_field_names(names_with(1, "Remarks"));
  Fld f("NPhone");
  f.t.write_file("LIST.2", old);
  EXPECT_EQ(f.run(), "<exhausted>");
  EXPECT_EQ(f.t.read_file("LIST.2"), old);
  EXPECT_EQ(f.t.row(12).substr(0, 20), "Phoneks             ");
}

TEST(FldnamesNames, AFileThatCannotBeWrittenIsReportedAndNothingIsLost) {
  Fld f("NPhone<Enter><dump><F1><dump>x");
  f.t.state().field_names_file = "Q:\\LIST.2";  // a drive without a folder
  EXPECT_EQ(f.run(), "MENU");
  ASSERT_EQ(f.t.dumps().size(), 2u);
  EXPECT_NE(f.t.dumps()[0].find("ERROR. Field-NAMES NOT saved in `Q:\\LIST.2'"), std::string::npos)
      << f.t.dumps()[0];
  EXPECT_NE(f.t.dumps()[0].find("Phonents"), std::string::npos);  // still editing
  EXPECT_NE(f.t.dumps()[1].find("The OLD Field-NAMES are kept."), std::string::npos);
  EXPECT_EQ(f.t.row(13), core::returning_line());
}

struct MoveCase {
  const char* keys;
  int row, col;
};

TEST(FldnamesNames, TheCursorMovesOverTheThreeNameRows) {
  const MoveCase cases[] = {
      {"<Left>", 12, 74},                     // left of column 1, not above row 12
      {"<Down><Left>", 12, 74},               // left of column 1 goes two rows up
      {"<Down><Down><Down>", 16, 1},          // not below row 16
      {"<Up>", 12, 1},                        // not above row 12
      {"<Tab><Tab><BS>", 12, 16},             // Tab eight right, Backspace one left
      {"<Tab><S-Tab><S-Tab>", 12, 74},        // Shift-Tab eight left
      {"<Down><Down><S-Tab><Right>", 16, 1},  // up to 14,74, then right past 74 to 16,1
      {"<F5><Home>", 12, 1},                  // other special keys are ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Fld f(std::string("N") + c.keys);
    EXPECT_EQ(f.run(), "<exhausted>");
    EXPECT_EQ(f.t.screen().row(), c.row);
    EXPECT_EQ(f.t.screen().col(), c.col);
  }
}

TEST(FldnamesNames, TypingPastColumn74GoesOnTwoRowsDown) {
  Fld f("N<Left>ab");
  EXPECT_EQ(f.run(), "<exhausted>");
  EXPECT_EQ(f.t.screen().read_back(12, 74, 1), "a");
  EXPECT_EQ(f.t.screen().read_back(14, 1, 1), "b");
}

TEST(FldnamesFile, NamesAreReadAsTheQuotedItemsOfTheLine) {
  EXPECT_EQ(fldnames::read_field_names_file(""), core::default_field_names());
  // A file cut short gives the names it holds whole, as every other program reads it, so
  // this screen shows what the entry screens show; a hand-written line of seven short quoted
  // names is read as its names, never as slices of the line.
  core::FieldNames typed = core::default_field_names();
  typed[1] = core::fit("Remarks", 20);
  typed[4] = core::fit("Birthday", 20);
  for (const std::string& cut : {core::format_field_names(typed).substr(0, 100),
                                 core::format_field_names(typed).substr(0, 159)}) {
    const core::FieldNames n = fldnames::read_field_names_file(cut);
    EXPECT_EQ(n, core::parse_field_names(cut));
    EXPECT_EQ(n[1], typed[1]);
    EXPECT_EQ(n[4], typed[4]);
  }
  EXPECT_EQ(fldnames::read_field_names_file(core::format_field_names(typed).substr(0, 100))[7],
            core::default_field_names()[7]);
  const core::FieldNames hand =
      fldnames::read_field_names_file("\"Phone\",\"Fax\",\"Mail\",\"A\",\"B\",\"C\",\"Acct\"\r\n");
  EXPECT_EQ(hand[1], core::fit("Phone", 20));
  EXPECT_EQ(hand[7], core::fit("Acct", 20));
  EXPECT_EQ(fldnames::read_field_names_file(core::format_field_names(typed)), typed);
  const std::string odd =
      "\"Remarks\",\"B\",\"C\", \"D\" ,\"E\",\"F\",\"G\"" + std::string(130, ' ') + "\r\n";
  core::FieldNames n = fldnames::read_field_names_file(odd);
  EXPECT_EQ(n[1], core::fit("Remarks", 20));
  EXPECT_EQ(n[4], core::fit("D", 20));
  EXPECT_EQ(n[7], core::fit("G", 20));
}

// ---- Titles ---------------------------------------------------------------------------

TEST(FldnamesTitles, ACommandSetsATitleAndTheTableShowsIt) {
  Fld f("A<dump>m,Capt.<Enter><dump>z,Reverend Doctor X<Enter>E<Enter>");
  f.t.state().user_titles[3] = "Hon.   ";
  EXPECT_EQ(f.run(), "MENU");
  const std::string& before = f.t.dumps()[0];
  EXPECT_NE(before.find("\n     N       `Hon.'          |       V       `'\n"), std::string::npos)
      << before;
  const std::string& after = f.t.dumps()[1];
  EXPECT_NE(after.find("\n     M       `Capt.'         |       U       `'\n"), std::string::npos)
      << after;
  EXPECT_EQ(f.t.state().user_titles[2], "Capt.");
  EXPECT_EQ(f.t.state().user_titles[15], "Reverend Doc");
  EXPECT_EQ(f.t.state().user_titles[3], "Hon.");  // E keeps every title without its blanks
  EXPECT_EQ(f.t.row(13), core::returning_line());
}

TEST(FldnamesTitles, TheCodeAndCommaAloneEditTheTitleInPlace) {
  Fld f(
      "Aq,<Enter><dump><Enter>r,<Enter><Esc><Enter>s,<Enter><End>s<Enter>"
      "t,<Enter><C-End><Enter>l,<Enter><Esc>m,Sgt.<Enter><F1>");
  core::ChainState& s = f.t.state();
  s.user_titles[6] = "Capt.";
  s.user_titles[7] = "Hon.";
  s.user_titles[8] = "Mr";
  s.user_titles[9] = "Gen.";
  s.user_titles[1] = "Lt.";
  EXPECT_EQ(f.run(), "MENU");
  EXPECT_NE(f.t.dumps()[0].find("◄──┘ Q,Capt.\n"), std::string::npos) << f.t.dumps()[0];
  EXPECT_EQ(s.user_titles[6], "Capt.");  // Enter alone keeps it
  EXPECT_EQ(s.user_titles[7], "");       // blanked where it stood
  EXPECT_EQ(s.user_titles[8], "Mrs");    // edited in place
  EXPECT_EQ(s.user_titles[9], "");       // blanked from the cursor on
  EXPECT_EQ(s.user_titles[1], "Lt.");    // a code and a comma typed there is a new command
  EXPECT_EQ(s.user_titles[2], "Sgt.");
}

TEST(FldnamesTitles, ALineThatIsNoCommandGetsTheErrorLine) {
  for (const char* line : {"9,Capt.", "mCapt.", "", "m"}) {
    SCOPED_TRACE(line);
    Fld f(std::string("A") + line + "<Enter><dump>m,Capt.<Enter><dump><F1>");
    EXPECT_EQ(f.run(), "MENU");
    ASSERT_EQ(f.t.dumps().size(), 2u);
    EXPECT_NE(f.t.dumps()[0].find(
                  "\n ERROR. TITLE-CODE NOT (L-Z), `E'(EXIT) OR A COMMA(,) IS MISSING.\n"),
              std::string::npos);
    EXPECT_NE(f.t.dumps()[0].find("\nENTER TITLE-CODE(L-Z),A COMMA(,) & TITLE or AN `E' :◄──┘\n"),
              std::string::npos);
    // The next title set clears the error line; F1 keeps the titles set so far.
    EXPECT_EQ(f.t.dumps()[1].find("ERROR."), std::string::npos);
    EXPECT_EQ(f.t.state().user_titles[2], "Capt.");
  }
}

TEST(FldnamesTitles, DataEntryShowsTheTitlesSetHere) {
  // FLDNAMES first, then data entry's title help on the same chain state.
  tests::EntryedRun e(
      "Am,Capt.<Enter>z,Sir<Enter>E<Enter>"
      "F<Enter>ACME<F6>");
  EXPECT_EQ(core::run_chain(e.t.session(), {{"FLDNAMES", &fldnames::run_fldnames}}, "FLDNAMES"),
            Next::to("MENU"));
  e.run();
  EXPECT_NE(e.t.row(12).find("M   `Capt.'"), std::string::npos) << e.t.row(12);
  bool sir = false;
  for (int r = 8; r <= 18; ++r) sir = sir || e.t.row(r).find("Z   `Sir'") != std::string::npos;
  EXPECT_TRUE(sir);
}

}  // namespace
}  // namespace quillary
