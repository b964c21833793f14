/*
 * Tests how programs start, hand over to one another and end, using a TestSession with scripted
 * keys and a screen and printer that can be read back. Small test programs go to run_chain in a
 * registry; it runs them until a Next names a program the registry lacks or ends the system. An F1
 * press while the trap is armed, or a printer that fails again after its retry, leaves the running
 * program early and comes out as a Next to MENU. The last tests call program_main itself, which
 * takes its settings from the environment and its state from a hand-over file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/printer_error.h"
#include "core/program.h"
#include "core/screen_conventions.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/runner.h"
#include "support/test_session.h"

namespace quillary::core {
namespace {

using platform::make_attr;
using tests::TestSession;
using tests::TestSessionOptions;

// 29 dots, 22 characters of text and 29 dots make exactly 80, the full width of a row.
const std::string kLine = std::string(29, '.') + "RETURNING TO MAIN-MENU" + std::string(29, '.');

TEST(ReturnToMenu, ExactEightyCharacterLineOnItsRow) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"ENTRYED", 13}, {"LBLSCRN1", 13}, {"NAMEINDX", 14}, {"NUMINDEX", 14}};
  for (const auto& [program, row] : cases) {
    SCOPED_TRACE(program);
    TestSession t;
    // Text and a changed colour are left on the screen first, so the checks below show that the
    // routine clears the old rows and sets colour 7 on 0 itself.
    t.screen().color(0, 7);
    t.screen().print("LEFT OVER");
    t.session().program_name = program;
    t.session().keyboard.arm_f1(true);
    EXPECT_EQ(return_to_menu(t.session()), Next::to("MENU"));
    EXPECT_EQ(returning_line(), kLine);
    ASSERT_EQ(kLine.size(), 80u);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), r == row ? kLine : "") << "row " << r;
    EXPECT_EQ(t.screen().attr_at(row, 1), make_attr(7, 0));
    EXPECT_FALSE(t.session().keyboard.f1_armed());
  }
}

// With the trap armed, F1 does not come back from wait_key as a key: control leaves the function
// there, so a Next to NEVER would show that the trap had failed.
Next wait_with_f1(Session& s) {
  start_program(s, {.f1_trap = true});
  s.keyboard.wait_key();
  return Next::to("NEVER");
}

// Without the trap F1 is an ordinary key that wait_key returns, and the program names its next
// step from it.
Next wait_without_f1(Session& s) {
  start_program(s, {});
  const platform::Key k = s.keyboard.wait_key();
  return Next::to(k == platform::keys::kF1 ? "GOT-F1" : "OTHER");
}

TEST(Skeleton, F1RunsTheReturnToMenuRoutineOnlyWhenArmed) {
  TestSession armed("<F1>");
  EXPECT_EQ(run_chain(armed.session(), {{"LBLSCRN2", &wait_with_f1}}, "LBLSCRN2"),
            Next::to("MENU"));
  EXPECT_EQ(armed.row(13), kLine);

  TestSession unarmed("<F1>");
  EXPECT_EQ(run_chain(unarmed.session(), {{"LSTSCRN1", &wait_without_f1}}, "LSTSCRN1"),
            Next::to("GOT-F1"));
}

Next first_of_chain(Session& s) {
  start_program(s, {});
  s.state.data_set_name = "LIST";
  return Next::to("SECOND");
}
Next second_of_chain(Session& s) {
  start_program(s, {});
  // The count is 1 only if the name set by the first program arrived here; a state lost between
  // the two programs gives -1.
  s.state.entry_count = s.state.data_set_name == "LIST" ? 1 : -1;
  return Next::to("NOT-BUILT");
}
Next ends_system(Session& s) {
  start_program(s, {});
  return Next::end();
}

TEST(Skeleton, RunChainHandsTheChainStateOnAndStopsAtAMissingProgram) {
  TestSession t;
  const ProgramRegistry registry = {{"FIRST", &first_of_chain}, {"SECOND", &second_of_chain}};
  // NOT-BUILT is not in the registry, so run_chain returns that Next to its caller. The program
  // name stays that of the last program that ran.
  EXPECT_EQ(run_chain(t.session(), registry, "FIRST"), Next::to("NOT-BUILT"));
  EXPECT_EQ(t.state().entry_count, 1);
  EXPECT_EQ(t.session().program_name, "SECOND");
  EXPECT_TRUE(run_chain(t.session(), {{"EXITSAVE", &ends_system}}, "EXITSAVE").ends_system());
}

// What happened, in order: the programs run and the ends of their printing.
std::vector<std::string>& chain_log() {
  // The log is shared because the finisher and the programs are registered as plain functions and
  // cannot carry a reference to a test's own variable. Each check clears it first.
  static std::vector<std::string> log;
  return log;
}
void log_printing_end() { chain_log().push_back("printing ends"); }
Next logged_first(Session& s) {
  chain_log().push_back("FIRST runs");
  return first_of_chain(s);
}
Next logged_second(Session& s) {
  chain_log().push_back("SECOND runs");
  return second_of_chain(s);
}
Next logged_end(Session& s) {
  chain_log().push_back("EXITSAVE runs");
  return ends_system(s);
}

TEST(Skeleton, EveryProgramOfAChainEndsItsPrintingBeforeTheNextStarts) {
  platform::register_printer_finisher(&log_printing_end);
  TestSession t;
  chain_log().clear();
  run_chain(t.session(), {{"FIRST", &logged_first}, {"SECOND", &logged_second}}, "FIRST");
  // The second "printing ends" shows that the finisher also runs after the last program, whose
  // successor is missing.
  EXPECT_EQ(chain_log(), (std::vector<std::string>{"FIRST runs", "printing ends", "SECOND runs",
                                                   "printing ends"}));
  chain_log().clear();
  run_chain(t.session(), {{"EXITSAVE", &logged_end}}, "EXITSAVE");
  EXPECT_EQ(chain_log(), (std::vector<std::string>{"EXITSAVE runs", "printing ends"}));
}

TEST(Skeleton, StartUpClearsTheScreenOnlyWhenStartedDirectly) {
  // A display type of 0 marks a direct start and clears the screen; 7 marks a start from another
  // program, whose screen stays. The printer retry flag is reset and F1 armed in both cases.
  for (float display : {0.0f, 7.0f}) {
    TestSession t;
    t.screen().print("PREVIOUS PROGRAM'S SCREEN");
    t.state().display_type = display;
    t.session().printer_retry = 1;
    start_program(t.session(), {.f1_trap = true});
    EXPECT_EQ(t.row(1), display == 0 ? "" : "PREVIOUS PROGRAM'S SCREEN");
    EXPECT_EQ(t.session().printer_retry, 0);
    EXPECT_TRUE(t.session().keyboard.f1_armed());
  }
}

TEST(Skeleton, StartUpReadsTheFieldNamesOrTakesTheDefaults) {
  FieldNames mine = default_field_names();
  mine[1] = "Birthday............";
  mine[7] = "Member-Number...(8).";
  const FieldNames defaults = default_field_names();
  struct Case {
    std::string content;  // "-" : no file
    FieldNames expected;
    const char* file = "LIST.2";  // the file's name on the disk
  };
  // An empty file, no file and one too short to hold the names all give the defaults. In the last
  // case the file is list.2 on the disk while the state asks for LIST.2, so the name must be found
  // whatever its case.
  const std::vector<Case> cases = {{format_field_names(mine), mine},
                                   {"", defaults},
                                   {"-", defaults},
                                   {"SHORT", defaults},
                                   {format_field_names(mine), mine, "list.2"}};
  for (const Case& c : cases) {
    TestSession t;
    t.state().field_names_file = "LIST.2";
    if (c.content != "-") t.write_file(c.file, c.content);
    start_program(t.session(), {.reads_field_names = true});
    EXPECT_EQ(t.session().field_names, c.expected) << '"' << c.content << '"';
  }
}

// ---- the printer-error handler --------------------------------------------------------

Next print_hello(Session& s) {
  start_program(s, {});
  Output out = open_output(s, "LPT1:", 80);
  out.print("HELLO");
  out.newline();
  return Next::to("AFTER-PRINT");
}

TEST(PrinterError, PrinterOffTwiceReturnsToTheMainMenu) {
  TestSession t("", TestSessionOptions{.printer = "off"});
  t.session().program_name = "LSTPRINT";
  EXPECT_EQ(run_chain(t.session(), {{"LSTPRINT", &print_hello}}, "LSTPRINT"), Next::to("MENU"));
  EXPECT_EQ(t.row(13), kLine);
  // start_program sets the flag to 0 and the first failure sets it to 1, so the next failure gives
  // up instead of trying again.
  EXPECT_EQ(t.session().printer_retry, 1);
  EXPECT_EQ(t.printer_bytes(), "");
}

// The printer that gives up after its retry says why, on row 25 of the return to the menu
// and on standard error.
TEST(PrinterError, TheReasonOfTheSecondFailureIsShownAndWritten) {
  struct Case {
    std::string printer, reason;
  };
  TestSession probe;
  // The folder is never created, so opening the file fails because the path does not exist,
  // whatever the rights of the user running the test.
  const std::string missing = (probe.dir() / "no-such-folder" / "out.prn").string();
  for (const Case& c :
       {Case{"command:/nonexistent/lp",
             "The printer command /nonexistent/lp cannot be run: No such file or directory"},
        Case{"off", "The printer is switched off (device time-out)"},
        Case{"file:" + missing,
             "The printer (" + missing + ") cannot be opened: No such file or directory"}}) {
    TestSession t("", TestSessionOptions{.printer = c.printer});
    t.session().program_name = "LSTPRINT";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_chain(t.session(), {{"LSTPRINT", &print_hello}}, "LSTPRINT"), Next::to("MENU"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.row(13), kLine);
    // The row takes the first 79 characters of the reason, which matters for the case with a long
    // path. Standard error gets the reason uncut, after the program name.
    EXPECT_EQ(t.row(25), c.reason.substr(0, 79)) << c.printer;
    EXPECT_NE(err.find("LSTPRINT: " + c.reason), std::string::npos) << err;
  }
}

TEST(PrinterError, FirstFailureShowsTheFiveSecondMessageAndRetries) {
  // off:1 fails once per process: this is the only test here that uses it.
  TestSession t("", TestSessionOptions{.printer = "off:1"});
  EXPECT_EQ(run_chain(t.session(), {{"LBLPRINT", &print_hello}}, "LBLPRINT"),
            Next::to("AFTER-PRINT"));
  EXPECT_EQ(t.session().printer_retry, 1);
  // 15 blanks put the first letter in column 16, the column whose attribute is checked next.
  EXPECT_EQ(t.row(12), std::string(15, ' ') + "TURN ON PRINTER. YOU HAVE APPROXIMATELY 5 SECONDS.");
  EXPECT_EQ(t.screen().attr_at(12, 16), make_attr(31, 0));
  EXPECT_EQ(t.screen().read_back(15, 35, 12), " THANK YOU. ");
  EXPECT_EQ(t.screen().attr_at(15, 35), make_attr(0, 7));
  EXPECT_EQ(t.screen().fg(), 7);
  // HELLO is printed once: the failure came at the opening, before any text was sent.
  EXPECT_EQ(t.printer_bytes(), "HELLO\r\n");
}

TEST(PrinterError, RetryFlagAlreadySetGivesUpAtOnce) {
  TestSession t("", TestSessionOptions{.printer = "off"});
  // With the flag set beforehand there is no message and no second try. The exception goes
  // straight to the caller and the screen is untouched.
  t.session().printer_retry = 1;
  t.screen().print("SCREEN STAYS");
  EXPECT_THROW(open_output(t.session(), "LPT1:", 80), PrinterGaveUp);
  EXPECT_EQ(t.row(1), "SCREEN STAYS");
}

// ENTRYED's F1 clean-up: a form feed to the listing printer, skipped when the printer gave up.
Next entry_listing(Session& s) {
  start_program(s, {.f1_trap = true});
  // Both variables live outside the two lambdas because the clean-up runs after the body has been
  // left. The flag is set only once the printer is open, so the clean-up does not use a null
  // pointer when the opening failed.
  bool listing = false;
  std::unique_ptr<Output> printer;
  return run_with_f1_cleanup(
      s,
      [&] {
        printer = std::make_unique<Output>(open_output(s, "LPT1:", 80));
        listing = true;
        printer->print("NEW ENTRY");
        printer->newline();
        s.keyboard.wait_key();
        return Next::to("NEVER");
      },
      [&] {
        if (listing) printer->form_feed();
      });
}

TEST(Skeleton, EntryedF1SendsOneFormFeedBeforeReturning) {
  TestSession t("<F1>");
  EXPECT_EQ(run_chain(t.session(), {{"ENTRYED", &entry_listing}}, "ENTRYED"), Next::to("MENU"));
  // The listing line comes first and the form feed after it, sent by the clean-up when F1
  // interrupts wait_key.
  EXPECT_EQ(t.printer_bytes(), "NEW ENTRY\r\n\f");
  EXPECT_EQ(t.row(13), kLine);
}

TEST(Skeleton, EntryedSecondPrinterFailureReturnsWithoutTheFormFeed) {
  // The F1 in the script is not reached: opening the printer gives up before wait_key is called,
  // and the menu line appears by that way instead.
  TestSession t("<F1>", TestSessionOptions{.printer = "off"});
  EXPECT_EQ(run_chain(t.session(), {{"ENTRYED", &entry_listing}}, "ENTRYED"), Next::to("MENU"));
  EXPECT_EQ(t.row(13), kLine);
  EXPECT_EQ(t.session().keyboard.f1_armed(), false);
}

TEST(Skeleton, NotInstalledNoticeNamesTheProgram) {
  TestSession t;
  show_not_installed(t.session(), "LBLPRINT");
  const std::string text = "LBLPRINT IS NOT INSTALLED IN THIS SYSTEM.";
  EXPECT_NE(t.row(11).find(text), std::string::npos);
  EXPECT_EQ(t.row(13), kLine);
}

// ---- program_main in this process: the paths that do not replace the process ----------

struct Env {
  // program_main builds its own session, so what a TestSession normally supplies is passed through
  // environment variables. The bin folder is left empty, so a program looked for there is not
  // found.
  explicit Env(const TestSession& t, const std::string& keys) {
    std::ofstream(t.path("keys.txt")) << keys;
    std::filesystem::create_directories(t.path("bin"));
    set("QUILLARY_DATA", t.dir().string());
    set("QUILLARY_RUNTIME", t.path("run").string());
    set("QUILLARY_PROGRAM_DIR", t.path("bin").string());
    set("QUILLARY_HEADLESS", "1");
    set("QUILLARY_KEYS", t.path("keys.txt").string());
    set("QUILLARY_SCREENS", t.path("screens.txt").string());
  }
  // The variables are removed again so that later tests in the same process do not pick up this
  // folder or key script.
  ~Env() {
    for (const std::string& name : names) unsetenv(name.c_str());
  }
  void set(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
    names.push_back(name);
  }
  std::vector<std::string> names;
};

// The program runs in a session made inside program_main, out of the test's reach, so it leaves
// what it saw in these variables. The -1 start value differs from both display types expected.
float g_seen_display_type = -1;
std::string g_seen_row1;

Next main_ends(Session& s) {
  g_seen_display_type = s.state.display_type;
  g_seen_row1 = s.screen.row_text(1);
  return Next::end();
}
Next main_runs_missing(Session& s) {
  start_program(s, {});
  return Next::to("LBLPRINT");
}
Next main_waits(Session& s) {
  start_program(s, {});
  s.keyboard.wait_key();
  s.keyboard.wait_key();
  return Next::end();
}

TEST(ProgramMain, TakesTheHandOverAndEndsTheSystem) {
  TestSession t;
  Env env(t, "");
  ChainState state;
  state.display_type = 7;
  platform::Screen screen;
  screen.print("FROM MENU");
  // The hand-over carries the state and the saved screen. program_main deletes it once read, so
  // the second call finds none and starts with display type 0.
  platform::write_handover(t.path("run"), {serialize(state), screen.save(), ""});
  char arg0[] = "TESTPROG";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(program_main("TESTPROG", &main_ends, 1, argv), 0);
  EXPECT_EQ(g_seen_display_type, 7);
  EXPECT_EQ(g_seen_row1, "FROM MENU");
  EXPECT_FALSE(std::filesystem::exists(platform::handover_path(t.path("run"))));
  // Started directly: the all-initial chain state.
  EXPECT_EQ(program_main("TESTPROG", &main_ends, 1, argv), 0);
  EXPECT_EQ(g_seen_display_type, 0);
}

TEST(ProgramMain, MissingProgramAndMissingMenuEndWithAnError) {
  TestSession t;
  Env env(t, "");
  char arg0[] = "TESTPROG";
  char* argv[] = {arg0, nullptr};
  // LBLPRINT is looked for in the empty bin folder, then the menu; with neither there the status
  // is 1.
  EXPECT_EQ(program_main("TESTPROG", &main_runs_missing, 1, argv), 1);
}

TEST(ProgramMain, UsedUpKeyScriptExitsWithStatus3) {
  TestSession t;
  // The script holds one key for two waits: the first takes x, the second finds the script used
  // up, and the process status becomes 3.
  Env env(t, "x");
  char arg0[] = "TESTPROG";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(program_main("TESTPROG", &main_waits, 1, argv), 3);
}

}  // namespace
}  // namespace quillary::core
