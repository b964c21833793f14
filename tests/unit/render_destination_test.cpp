// The rendered printer destinations (pdf:, spool:), the sheet profiles and settings they
// read, and the render command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/printer_codes.h"
#include "platform/devices.h"
#include "render/destinations.h"
#include "render/profile.h"
#include "render/render_command.h"
#include "render_test_pdf.h"

namespace {

using namespace render_test;
using quillary::platform::ByteSink;
using quillary::platform::PrinterError;
using quillary::render::open_rendered_printer;

// Keeps an environment variable for one test.
struct EnvVar {
  std::string name;
  // Empty when the variable was not set before, so that the destructor removes it instead of
  // leaving an empty value.
  std::optional<std::string> old;
  EnvVar(const std::string& n, const std::string& value) : name(n) {
    // The old value is copied before setenv, since the pointer from getenv need not stay valid
    // after the change.
    if (const char* v = std::getenv(n.c_str())) old = v;
    setenv(n.c_str(), value.c_str(), 1);
  }
  ~EnvVar() {
    if (old)
      setenv(name.c_str(), old->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// Sends the text in two writes, cut after the third byte, so that a job does not depend on
// arriving in one piece. The text needs at least three bytes, because substr(3) throws on anything
// shorter; "ONE" gives an empty second write.
void print_job(ByteSink& sink, const std::string& text) {
  sink.write(text.substr(0, 3));
  sink.write(text.substr(3));
  sink.close();
}

class RenderDestination : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  // Serves as the data directory: settings, profiles and relative output names are looked up here.
  // GoogleTest builds a new fixture for each test, so no test sees the files of another.
  TempDir data;
};

TEST_F(RenderDestination, OtherDestinationsAreNotTaken) {
  // Null means that the destination belongs to another scheme, which is not the same as a faulty
  // pdf: or spool: destination; that throws PrinterError. The name pdfx:y shows that the scheme
  // must match right up to the colon.
  for (const std::string d :
       {"file:/tmp/x", "command:lp -d a -o raw", "off", "device:/dev/null", "pdfx:y", ""})
    EXPECT_EQ(open_rendered_printer(d, data.path, 4), nullptr) << d;
}

TEST_F(RenderDestination, PdfJobReplacesTheFileAndCanDrawPictures) {
  // The folder "out" does not exist yet, so the job has to create it. Options follow the question
  // mark and are joined by &, some as bare words and some with a value.
  auto sink =
      open_rendered_printer("pdf:out/job.pdf?png&outline&profile=letter-3x10&dpi=50", data.path, 4);
  ASSERT_NE(sink, nullptr);
  EXPECT_FALSE(std::filesystem::exists(data / "out" / "job.pdf")) << "not before the job ends";
  print_job(*sink,
            "FIRST JOB\r\n\x0c"
            "PAGE TWO");
  EXPECT_EQ(pdf_pages(data / "out" / "job.pdf"), 2);
  EXPECT_TRUE(std::filesystem::exists(data / "out" / "job-001.png"));
  EXPECT_TRUE(std::filesystem::exists(data / "out" / "job-002.png"));
  const auto words = pdf_words(data / "out" / "job.pdf");
  const Word* w = find_word(words, "FIRST");
  ASSERT_NE(w, nullptr);
  // PDF positions are in points, 72 to the inch, so an offset of 0.25 inch puts the first word at
  // x = 18.
  EXPECT_NEAR(w->x0, 0.25 * 72, 0.05);  // the profile's left offset
  // Without the options this counts as another destination, so it starts new paper and replaces
  // the file instead of adding a page to the first job.
  auto again = open_rendered_printer("pdf:out/job.pdf", data.path, 4);
  print_job(*again, "SECOND");
  EXPECT_NE(find_word(pdf_words(data / "out" / "job.pdf"), "SECOND"), nullptr);
  EXPECT_EQ(pdf_pages(data / "out" / "job.pdf"), 1);
}

TEST_F(RenderDestination, AShorterJobLeavesNoPicturesOfTheLongerOneBefore) {
  auto three = open_rendered_printer("pdf:job.pdf?png&dpi=36", data.path, 4);
  print_job(*three, "ONE\x0cTWO\x0cTHREE");
  ASSERT_TRUE(std::filesystem::exists(data / "job-003.png"));
  // Numbers 004 to 008 are missing, so this picture is not part of the run left by the longer job.
  // The clean-up after a one-page job takes 002 and 003 and must stop at the gap.
  write_file(data / "job-009.png", "a picture of something else");
  // Without this call the same destination would go on with the paper of the first job, and the
  // page count below would not be 1.
  quillary::render::end_rendered_paper();  // the next program's job
  auto one = open_rendered_printer("pdf:job.pdf?png&dpi=36", data.path, 4);
  print_job(*one, "ONLY");
  EXPECT_EQ(pdf_pages(data / "job.pdf"), 1);
  EXPECT_TRUE(std::filesystem::exists(data / "job-001.png"));
  EXPECT_FALSE(std::filesystem::exists(data / "job-002.png"));
  EXPECT_FALSE(std::filesystem::exists(data / "job-003.png"));
  EXPECT_TRUE(std::filesystem::exists(data / "job-009.png"))
      << "only the run of pictures after the last page";
}

TEST_F(RenderDestination, APrinterOpenedAgainByTheSameProgramPrintsOnTheSamePaper) {
  // A listing that opens the printer for every entry, as the additions listing does.
  for (const std::string dest : {"pdf:list.pdf?png&dpi=36", "pdf:lists/"}) {
    SCOPED_TRACE(dest);
    // Each sink is closed before the next one opens, so the paper has to outlive the sink. The
    // form feed at the end of the third entry must not produce an empty second page.
    for (const std::string entry : {"FIRST\r\n", "SECOND\r\n", "THIRD\r\n\x0c"}) {
      auto sink = open_rendered_printer(dest, data.path, 4);
      print_job(*sink, entry);
    }
    const auto pdf = dest == "pdf:lists/" ? data / "lists" / "job-0001.pdf" : data / "list.pdf";
    EXPECT_EQ(pdf_pages(pdf), 1);
    const auto words = pdf_words(pdf);
    const Word *a = find_word(words, "FIRST"), *b = find_word(words, "SECOND"),
               *c = find_word(words, "THIRD");
    ASSERT_TRUE(a && b && c);
    // One line at 6 lines per inch is 72 / 6 = 12 points, so each entry stands exactly one line
    // below the one before it.
    EXPECT_NEAR(b->y0 - a->y0, 12, 0.01);
    EXPECT_NEAR(c->y0 - b->y0, 12, 0.01);
    // Three openings by one program make one job, so the folder form must not have gone on to a
    // second number.
    EXPECT_FALSE(std::filesystem::exists(data / "lists" / "job-0002.pdf"));
  }
  EXPECT_TRUE(std::filesystem::exists(data / "list-001.png"));
  // Another destination, or the next program, starts new paper.
  auto other = open_rendered_printer("pdf:list.pdf", data.path, 4);
  print_job(*other, "NEW");
  EXPECT_EQ(find_word(pdf_words(data / "list.pdf"), "FIRST"), nullptr);
  quillary::render::end_rendered_paper();
  auto next = open_rendered_printer("pdf:list.pdf", data.path, 4);
  print_job(*next, "LATER");
  const auto words = pdf_words(data / "list.pdf");
  // The destination is the same as for NEW, but the paper was ended in between, so NEW must be
  // gone rather than share the page with LATER.
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].text, "LATER");
}

TEST_F(RenderDestination, PdfFolderGetsOneNumberedFilePerJob) {
  // If the paper were not ended after each text, all three would land in job-0001.pdf and there
  // would be no job-0003.pdf.
  for (const std::string text : {"ONE", "TWO", "THREE"}) {
    auto sink = open_rendered_printer("pdf:jobs/", data.path, 18);
    print_job(*sink, text);
    quillary::render::end_rendered_paper();  // each the job of another program
  }
  EXPECT_NE(find_word(pdf_words(data / "jobs" / "job-0001.pdf"), "ONE"), nullptr);
  EXPECT_NE(find_word(pdf_words(data / "jobs" / "job-0003.pdf"), "THREE"), nullptr);
}

TEST_F(RenderDestination, SettingsChooseProfileCalibrationAndUserCodes) {
  // The first calibration number moves the print 10 mm to the right, which is what the x position
  // below measures.
  write_file(data / "quillary.conf",
             "# settings\nQUILLARY_PROFILE=mine\nQUILLARY_CALIBRATION=10,0,1,1\n");
  std::filesystem::create_directories(data / "profiles");
  // The data directory's profiles come before the installed ones.
  write_file(data / "profiles" / "mine.profile", "paper=A4\nleft=1in\ntop=1in\n");
  quillary::core::UserPrinterCodes codes{};
  // This array counts from 0, so index 2 is user code 3. ChainState::printer_codes keeps the same
  // code at index 3, because its slot 0 holds the indicia.
  codes[2] = "<C>";  // condensed on, a code a user typed in
  quillary::core::set_active_user_printer_codes(codes);
  auto sink = open_rendered_printer("pdf:cal.pdf", data.path, 17);
  // print_job cuts after three bytes, so the code arrives as "<" at the end of one write and "C>"
  // at the start of the next. It must still be recognised, and none of it may be printed.
  print_job(*sink, "AB<C>CD");
  // The active codes are not tied to a sink and would carry over into later tests. They are
  // cleared before the first ASSERT, which could leave the function early.
  quillary::core::set_active_user_printer_codes({});
  const auto words = pdf_words(data / "cal.pdf");
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].text, "ABCD");
  // The profile's left offset of 1 inch is 72 points and the calibration adds 10 mm, about 28.35
  // points, so the word starts near 100.35.
  EXPECT_NEAR(words[0].x0, 72 + 10 * 72 / 25.4, 0.05);
  // Two normal characters of 7.2 points and two condensed ones of 7.2 * 7 / 12 = 4.2 points make
  // 14.4 + 8.4 = 22.8 points.
  EXPECT_NEAR(words[0].x1 - words[0].x0, 2 * 7.2 + 2 * 7.2 * 7 / 12, 0.05);
  const std::string info = run_output("pdfinfo '" + (data / "cal.pdf").string() + "'");
  EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;  // A4
}

TEST_F(RenderDestination, BadSettingsOrOptionsAreAPrinterError) {
  struct Case {
    std::string destination;
    std::string conf;
  };
  const std::vector<Case> cases = {
      {"pdf:", ""},
      {"pdf:x.pdf?colour", ""},
      {"pdf:x.pdf?dpi=5000", ""},
      {"pdf:x.pdf?profile=nowhere", ""},
      {"pdf:x.pdf", "QUILLARY_CALIBRATION=five,0\n"},
      {"pdf:x.pdf", "QUILLARY_CALIBRATION=0,0,3,1\n"},
      {"pdf:x.pdf", "QUILLARY_PROFILE=../../etc/passwd\n"},
      {"pdf:/proc/no/x.pdf", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination + " with " + c.conf);
    // The settings are written again for each case, so that a bad value from one case does not
    // spoil the next. An empty text leaves the settings at their defaults.
    write_file(data / "quillary.conf", c.conf);
    // Every fault has to show at the opening, before anything is printed. The last case fails
    // because its folder cannot be created under /proc.
    EXPECT_THROW(open_rendered_printer(c.destination, data.path, 4), PrinterError);
  }
}

// Puts a shell script named lp first in PATH, so that a spool: job runs it in place of the
// system's spooler. The script leaves its arguments and copies of the PDFs in the data directory,
// where the tests read them. Jobs wait until finish_printers is called or another queue is opened,
// so lp_calls stays empty until then.
class FakeSpooler : public RenderDestination {
 protected:
  void SetUp() override {
    // A skip in the base class returns only from that function. The lines below still run, but
    // GoogleTest then leaves out the test body.
    RenderDestination::SetUp();
    // As every program executable has it.
    quillary::platform::register_printer_finisher(&quillary::render::finish_rendered_printers);
    // The script adds its own line to args before counting them, so the first call copies to
    // spooled-1.pdf. Its empty loop leaves "file" at the last argument, which is the path of the
    // PDF. With FAKE_LP_FAIL set it still records the call, then exits with 1 before copying
    // anything.
    std::filesystem::create_directories(data / "bin");
    // Records its arguments (one line per call, arguments joined by blanks) and keeps a copy
    // of every file it was given, spooled-1.pdf, spooled-2.pdf, ...
    write_file(data / "bin" / "lp",
               "#!/bin/sh\n"
               "echo \"$*\" >> '" +
                   (data / "args").string() +
                   "'\n"
                   "[ -n \"$FAKE_LP_FAIL\" ] && { echo 'lp: The printer or class does not exist.' "
                   ">&2; exit 1; }\n"
                   "n=$(wc -l < '" +
                   (data / "args").string() +
                   "')\n"
                   "for file; do :; done\n"
                   "cp \"$file\" '" +
                   data.path.string() +
                   "/spooled-'$n.pdf\n"
                   "echo 'request id is fake-1 (1 file(s))'\n");
    // Without the execute bit the search along PATH would not accept the script.
    chmod((data / "bin" / "lp").c_str(), 0755);
    // The old PATH stays behind the new folder because the script needs wc and cp, and the tests
    // run the poppler tools.
    path.emplace("PATH", (data / "bin").string() + ":" + std::getenv("PATH"));
    // Spool files are created under TMPDIR, so their paths begin with the data directory; the test
    // of the job title relies on this.
    tmp.emplace("TMPDIR", data.path.string());
    // The job name is kept between tests. An empty one gives the title Quillary, which the first
    // spool test expects.
    quillary::platform::set_print_job_name("");
  }
  // The fixture's members outlive TearDown, so a job sent off here still finds the fake lp. The
  // environment is put back only afterwards, when path and tmp are destroyed.
  void TearDown() override {
    quillary::platform::finish_printers();  // no job is left for the next test
  }
  // The lp calls so far, one line each.
  std::vector<std::string> lp_calls() const {
    std::vector<std::string> calls;
    // The script creates args on its first call, so a missing file means that lp has not run.
    if (!std::filesystem::exists(data / "args")) return calls;
    const std::string text = read_file(data / "args");
    std::size_t pos = 0;
    for (std::size_t nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1)
      calls.push_back(text.substr(pos, nl - pos));
    return calls;
  }
  // Optional because the values depend on the data directory and are set in SetUp. Their
  // destructors restore the old environment.
  std::optional<EnvVar> path, tmp;
};

TEST_F(FakeSpooler, JobIsRenderedAndHandedToLpWithoutAShellWhenTheProgramsPrintingEnds) {
  // Underscore, digit, hyphen and dot are all accepted inside a queue name; a leading hyphen or
  // dot is refused, as a later test shows.
  auto sink = open_rendered_printer("spool:Office_Laser-2.east", data.path, 4);
  ASSERT_NE(sink, nullptr);
  // For printer type 4, ESC E and ESC F turn emphasized print on and off, so the PDF must contain
  // a bold font. The literals are split because E and F are hex digits and would otherwise join
  // the escape before them.
  print_job(*sink,
            "SPOOLED \x1b"
            "EJOB\x1b"
            "F");
  EXPECT_TRUE(lp_calls().empty()) << "the program may still open the printer again";
  quillary::platform::finish_printers();
  const auto calls = lp_calls();
  ASSERT_EQ(calls.size(), 1u);
  // Plain continuous paper is the size of a Letter sheet; no program named the job.
  const std::string prefix = "-d Office_Laser-2.east -o media=Letter -t Quillary ";
  ASSERT_EQ(calls[0].substr(0, prefix.size()), prefix);
  const std::string file = calls[0].substr(prefix.size());
  EXPECT_EQ(std::filesystem::path(file).extension(), ".pdf");
  EXPECT_FALSE(std::filesystem::exists(file)) << "the spool file is removed once lp has it";
  EXPECT_NE(find_word(pdf_words(data / "spooled-1.pdf"), "SPOOLED"), nullptr);
  EXPECT_NE(run_output("pdffonts '" + (data / "spooled-1.pdf").string() + "'").find("Bold"),
            std::string::npos);
}

TEST_F(FakeSpooler, EveryOpeningOfOneProgramGoesIntoOneJobAndTheNextProgramStartsANewOne) {
  // A listing that opens the printer for every entry, as the additions listing does.
  for (const std::string entry : {"FIRST\r\n", "SECOND\r\n\x0c", "THIRD\r\n"}) {
    auto sink = open_rendered_printer("spool:office", data.path, 4);
    print_job(*sink, entry);
  }
  EXPECT_TRUE(lp_calls().empty());
  quillary::platform::finish_printers();
  ASSERT_EQ(lp_calls().size(), 1u);
  const auto pdf = data / "spooled-1.pdf";
  EXPECT_EQ(pdf_pages(pdf), 2);
  const auto words = pdf_words(pdf);
  const Word *a = find_word(words, "FIRST"), *b = find_word(words, "SECOND"),
             *c = find_word(words, "THIRD");
  ASSERT_TRUE(a && b && c);
  EXPECT_NEAR(b->y0 - a->y0, 12, 0.01) << "the second entry on the next line of the same page";
  EXPECT_LT(c->y0, b->y0) << "the third entry at the top of the second page";
  quillary::platform::finish_printers();
  EXPECT_EQ(lp_calls().size(), 1u) << "a program that printed nothing sends no job";

  auto next = open_rendered_printer("spool:office", data.path, 4);
  print_job(*next, "LATER");
  quillary::platform::finish_printers();
  ASSERT_EQ(lp_calls().size(), 2u);
  const auto later = pdf_words(data / "spooled-2.pdf");
  // A single word shows that nothing of the first job was carried over into the second.
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].text, "LATER");
}

TEST_F(FakeSpooler, AnotherQueueEndsTheJobBeforeIt) {
  auto first = open_rendered_printer("spool:office", data.path, 4);
  print_job(*first, "OFFICE");
  auto second = open_rendered_printer("spool:hall", data.path, 4);
  // Opening another queue is enough to send the waiting job; finish_printers has not been called
  // yet.
  ASSERT_EQ(lp_calls().size(), 1u);
  EXPECT_EQ(lp_calls()[0].substr(0, 10), "-d office ");
  print_job(*second, "HALL");
  quillary::platform::finish_printers();
  ASSERT_EQ(lp_calls().size(), 2u);
  EXPECT_EQ(lp_calls()[1].substr(0, 8), "-d hall ");
  EXPECT_NE(find_word(pdf_words(data / "spooled-2.pdf"), "HALL"), nullptr);
  EXPECT_EQ(find_word(pdf_words(data / "spooled-2.pdf"), "OFFICE"), nullptr);
}

// The queue's default paper is not the profile's: the job says its paper, or the spooler
// scales and crops it; and its title names the data set and the program, not a file.
TEST_F(FakeSpooler, TheJobCarriesTheProfilesPaperAndATitleNamingDataSetAndProgram) {
  std::filesystem::create_directories(data / "profiles");
  write_file(data / "profiles" / "postcard.profile", "paper=4inx6in\n");
  write_file(data / "profiles" / "legal.profile", "paper=Legal\n");
  write_file(data / "profiles" / "a5.profile", "paper=148mmx210mm\n");
  // Letter, A4 and Legal are passed by name, and other sizes as Custom with width and height in
  // inches. For a5, 148 / 25.4 = 5.827 and 210 / 25.4 = 8.268.
  const struct {
    const char* profile;
    const char* media;
  } cases[] = {
      {"letter-3x10", "Letter"},    {"a4-3x8", "A4"},
      {"legal", "Legal"},           {"continuous-wide", "Custom.14.875x11in"},
      {"postcard", "Custom.4x6in"}, {"a5", "Custom.5.827x8.268in"},
  };
  quillary::platform::set_print_job_name("DEMO - LBLPRINT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    auto sink =
        open_rendered_printer(std::string("spool:office?profile=") + c.profile, data.path, 4);
    print_job(*sink, "LABEL");
    quillary::platform::finish_printers();
    const auto calls = lp_calls();
    ASSERT_FALSE(calls.empty());
    // The script joins the arguments with blanks, so the blanks inside the title look like those
    // between arguments. The comparison stops after the data directory because the rest of the
    // spool file's name is not known here.
    const std::string want =
        std::string("-d office -o media=") + c.media + " -t DEMO - LBLPRINT " + data.path.string();
    // The args file grows over all the cases, so only the last call belongs to this profile.
    EXPECT_EQ(calls.back().substr(0, want.size()), want);
  }
  // The job's PDF has the same title.
  EXPECT_NE(
      run_output("pdfinfo '" + (data / "spooled-1.pdf").string() + "'").find("DEMO - LBLPRINT"),
      std::string::npos);
}

TEST_F(FakeSpooler, PicturesOfASpooledJobStayInTheDataDirectoryOrTheNamedFolder) {
  auto sink = open_rendered_printer("spool:office?png&dpi=36", data.path, 4);
  print_job(*sink, "FIRST\x0cSECOND");
  quillary::platform::finish_printers();
  EXPECT_TRUE(std::filesystem::exists(data / "spool-office-001.png"));
  EXPECT_TRUE(std::filesystem::exists(data / "spool-office-002.png"));
  // A value for png names a folder, taken relative to the data directory. The bare word above puts
  // the pictures in the data directory itself, named after the queue.
  auto named = open_rendered_printer("spool:office?png=pics&dpi=36", data.path, 4);
  print_job(*named, "ONE");
  quillary::platform::finish_printers();
  EXPECT_TRUE(std::filesystem::exists(data / "pics" / "spool-office-001.png"));
}

TEST_F(FakeSpooler, QueueNamesThatCouldBeReadAsMoreAreRefused) {
  for (const std::string q :
       {"", "a b", "a;rm -rf ~", "-h", "$(id)", "q|x", "../q", ".hidden", "a\nb"}) {
    SCOPED_TRACE(q);
    EXPECT_THROW(open_rendered_printer("spool:" + q, data.path, 4), PrinterError);
  }
  // Had one of the names been accepted, its job would reach the fake lp here and args would exist.
  quillary::platform::finish_printers();
  EXPECT_FALSE(std::filesystem::exists(data / "args")) << "lp never ran";
}

TEST_F(FakeSpooler, ASpoolerThatCannotBeStartedFailsAtTheOpening) {
  std::filesystem::create_directories(data / "empty");
  // Replaces the fixture's PATH until the end of the test, then gives it back before TearDown
  // runs. The folder is empty, so no lp can be found.
  EnvVar no_lp("PATH", (data / "empty").string());
  try {
    open_rendered_printer("spool:office", data.path, 4);
    FAIL() << "no error";
  } catch (const PrinterError& e) {
    EXPECT_NE(std::string(e.what()).find("lp: not found"), std::string::npos) << e.what();
  }
}

TEST_F(FakeSpooler, ARefusedJobIsReportedWithTheSpoolersWordsAndLeavesNoFile) {
  EnvVar fail("FAKE_LP_FAIL", "1");
  auto sink = open_rendered_printer("spool:nosuch", data.path, 4);
  sink->write("TEXT");
  // Closing only ends this opening and sends nothing to the spooler, so a refusal by lp cannot
  // show here yet.
  EXPECT_NO_THROW(sink->close());
  testing::internal::CaptureStderr();
  // The refusal comes out as text on stderr, with the queue's name and lp's own message, and not
  // as an exception.
  quillary::platform::finish_printers();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("queue nosuch was not printed"), std::string::npos) << err;
  EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
  ASSERT_EQ(lp_calls().size(), 1u);
  const std::string file = lp_calls()[0].substr(std::string("-d nosuch ").size());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(RenderDestinationFault, NamesTheBadOptionOrValue) {
  // Nothing is printed in this test, so it does without the fixture and also runs where the
  // poppler tools are not installed.
  TempDir data;
  // The check returns its finding as text instead of throwing. The text is empty for a sound
  // destination and also for another scheme, so file:x?colour passes although colour is no option.
  struct Case {
    std::string destination;
    std::string says;  // empty: sound
  };
  const std::vector<Case> cases = {
      {"pdf:x.pdf?colour", "unknown option \"colour\""},
      {"spool:office?png&dpi=5000", "dpi must be 36 to 600"},
      {"spool:office?outline=yes", "unknown option \"outline=yes\""},
      {"pdf:x.pdf?profile=nowhere", "nowhere"},
      {"pdf:", "needs a file name"},
      {"spool:a;b", "not allowed"},
      {"pdf:x.pdf?png=pics&outline&profile=letter-3x10&dpi=72", ""},
      {"spool:office", ""},
      {"file:x?colour", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    const std::string fault =
        quillary::render::rendered_destination_fault(c.destination, data.path);
    if (c.says.empty())
      EXPECT_EQ(fault, "");
    else
      EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
    EXPECT_EQ(fault.find(c.destination + ": "), std::string::npos) << "named once, by the caller";
  }
}

TEST(RenderProfiles, ShippedProfilesParseAndTheirLabelsFitTheSheet) {
  for (const std::string name :
       {"letter-3x10", "letter-2x10", "a4-3x8", "continuous", "continuous-wide"}) {
    SCOPED_TRACE(name);
    const auto r = quillary::render::load_profile(name, {});
    ASSERT_TRUE(r.profile) << r.error;
    const auto& p = *r.profile;
    // A profile without label columns has no grid of labels to measure.
    if (p.label_columns == 0) continue;
    // Columns and rows count from 0, so this is the label at the bottom right, whose far edges
    // come closest to the edges of the paper.
    const auto last = p.label_rect(p.label_columns - 1, p.label_rows - 1);
    EXPECT_LE(last.x + last.w, p.paper_width_in + 1e-9);
    EXPECT_LE(last.y + last.h, p.paper_height_in + 1e-9);
    // The form holds exactly one sheet of label rows.
    EXPECT_NEAR(p.lines_per_page / 6.0, p.label_rows * p.row_pitch_in, 0.02 * p.label_rows);
  }
}

TEST(RenderProfiles, MalformedProfilesNameTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string error_part;
  };
  const std::vector<Case> cases = {
      {"paper=Tabloid\n", "line 1: paper"},    {"# c\ntop=0.5\n", "line 2: bad value"},
      {"left=1in\nleft=2in\n", "given twice"}, {"lines_per_page=0\n", "bad value"},
      {"lines_per_page=6.5\n", "bad value"},   {"colour=red\n", "unknown key"},
      {"just words\n", "KEY=VALUE"},           {"paper=0inx11in\n", "paper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = quillary::render::parse_profile(c.text, "t");
    EXPECT_FALSE(r.profile);
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
  }
  // Lengths in mm, pt or in are all stored as inches: 36pt / 72 gives 0.5.
  const auto ok = quillary::render::parse_profile("paper=210mmx297mm\ntop=36pt\nleft=5mm\n", "t");
  ASSERT_TRUE(ok.profile);
  EXPECT_NEAR(ok.profile->paper_width_in, 210 / 25.4, 1e-9);
  EXPECT_NEAR(ok.profile->top_in, 0.5, 1e-9);
}

// Runs the command with its output captured.
int render(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
  args.insert(args.begin(), "render");
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not grow or change from here on.
  // The null added after them ends the list as it does for main and is not counted in argc.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Both streams are captured and collected on every call, even if the caller wants neither,
  // because GoogleTest allows only one capture of a stream at a time.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = quillary::render::render_command(static_cast<int>(args.size()), argv.data());
  const std::string o = testing::internal::GetCapturedStdout(),
                    e = testing::internal::GetCapturedStderr();
  if (out) *out = o;
  if (err) *err = e;
  return rc;
}

TEST_F(RenderDestination, RenderCommandRendersAStreamFile) {
  write_file(data / "PRFL89",
             "\x1b"
             "2A \x0f"
             "SMALL\x12\r\n");
  const std::string pdf = (data / "PRFL89.pdf").string();
  std::string err;
  EXPECT_EQ(render({"--printer-type", "4", "--data", data.path.string(), (data / "PRFL89").string(),
                    "-o", pdf, "--png", (data / "pics").string()},
                   nullptr, &err),
            0)
      << err;
  const auto words = pdf_words(pdf);
  const Word* small = find_word(words, "SMALL");
  ASSERT_NE(small, nullptr);
  // Five condensed characters take 5 * 7.2 * 7 / 12 = 21 points; at normal width they would take
  // 36.
  EXPECT_NEAR(small->x1 - small->x0, 5 * 7.2 * 7 / 12, 0.05);
  EXPECT_TRUE(std::filesystem::exists(data / "pics" / "PRFL89-001.png"));
  // Type 17 from the command line.
  EXPECT_EQ(render({"--printer-type", "17", "--user-code", "3=\\e\\x0f", "--data",
                    data.path.string(), (data / "PRFL89").string(), "-o", pdf}),
            0);
  EXPECT_NE(find_word(pdf_words(pdf), "A"), nullptr);
}

TEST_F(RenderDestination, RenderCommandTakesThePrinterTypeOfTheMenuSettings) {
  write_file(data / "PRFL89",
             "A \x0f"
             "SMALL\x12\r\n");
  const std::string pdf = (data / "out.pdf").string(), in = (data / "PRFL89").string();
  std::string err;
  // Neither the command line nor a MENU.SET gives a type at this point, so the command stops with
  // the exit code for wrong usage.
  EXPECT_EQ(render({"--data", data.path.string(), in, "-o", pdf}, nullptr, &err), 2);
  EXPECT_NE(err.find("--printer-type N is needed"), std::string::npos) << err;
  write_file(data / "MENU.SET", "PRINTER-TYPE=4\r\nDISPLAY-TYPE=13\r\nDATA-SET=DEMO\r\n");
  EXPECT_EQ(render({"--data", data.path.string(), in, "-o", pdf}, nullptr, &err), 0) << err;
  // The words are kept alive while `small` points into them.
  auto words = pdf_words(pdf);
  const Word* small = find_word(words, "SMALL");
  ASSERT_NE(small, nullptr);
  EXPECT_NEAR(small->x1 - small->x0, 5 * 7.2 * 7 / 12, 0.05) << "read as printer type 4: condensed";
  // The type given on the command line comes first.
  EXPECT_EQ(render({"--printer-type", "18", "--data", data.path.string(), in, "-o", pdf}), 0);
  words = pdf_words(pdf);
  small = find_word(words, "SMALL");
  ASSERT_NE(small, nullptr);
  // Type 18 has no codes, so the 0F byte no longer condenses anything and the word has its full
  // width of 36 points.
  EXPECT_NEAR(small->x1 - small->x0, 5 * 7.2, 0.05);

  // Type 17 reads the stream by the codes MENU.SET keeps (condensed on: code 3, off: 4),
  // unless the command line gives a code.
  write_file(data / "PRFL89",
             "A \x1b"
             "cSMALL\x1b"
             "n\r\n");
  // These are escaped spellings: \ec stands for ESC c and \en for ESC n, the bytes put around
  // SMALL in the stream.
  write_file(data / "MENU.SET", "PRINTER-TYPE=17\r\nUSER-CODE-3=\\ec\r\nUSER-CODE-4=\\en\r\n");
  EXPECT_EQ(render({"--data", data.path.string(), in, "-o", pdf}, nullptr, &err), 0) << err;
  words = pdf_words(pdf);
  small = find_word(words, "SMALL");
  ASSERT_NE(small, nullptr);
  EXPECT_NEAR(small->x1 - small->x0, 5 * 7.2 * 7 / 12, 0.05) << "codes of MENU.SET";
  // The command line replaces code 3 with ESC X, which does not occur in the stream. Condensed
  // print is therefore never turned on, and the word must be wider than 21 points.
  EXPECT_EQ(render({"--user-code", "3=\\eX", "--data", data.path.string(), in, "-o", pdf}), 0);
  words = pdf_words(pdf);
  small = find_word(words, "SMALL");
  ASSERT_NE(small, nullptr);
  EXPECT_GT(small->x1 - small->x0, 5 * 7.2 * 7 / 12 + 1) << "code 3 of the command line";
}

TEST_F(RenderDestination, RenderCommandRefusesBadUsageClearly) {
  write_file(data / "in", "X");
  const std::string in = (data / "in").string(), out = (data / "o.pdf").string();
  struct Case {
    std::vector<std::string> args;
    int rc;
    std::string says;
  };
  // Exit code 2 stands for wrong usage, while 1 stands for a sound command whose input file or
  // profile cannot be found.
  const std::vector<Case> cases = {
      {{"--printer-type", "19", in, "-o", out}, 2, "1 to 18"},
      {{"--printer-type", "4", in}, 2, "-o OUTPUT.pdf"},
      {{"--printer-type", "4", "-o", out}, 2, "no input"},
      {{"--printer-type", "4", (data / "none").string(), "-o", out}, 1, "cannot read"},
      {{"--printer-type", "4", in, "-o", out, "--wat"}, 2, "unknown option"},
      {{"--printer", "a;b", "--calibration-page", "-o", out}, 2, "not allowed"},
      {{"--printer-type", "4", "--user-code", "9=x", in, "-o", out}, 2, "K 1 to 8"},
      {{"--printer-type", "4", "--profile", "nowhere", in, "-o", out}, 1, "no profile"},
      {{"--calibrate", "1,2,3", "--data", data.path.string()}, 2, "XA,YA,XB,YB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " ... " + c.says);
    std::string err;
    EXPECT_EQ(render(c.args, nullptr, &err), c.rc);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  std::string help;
  EXPECT_EQ(render({"--help"}, &help), 0);
  EXPECT_NE(help.find("--printer-type N"), std::string::npos);
}

TEST_F(RenderDestination, CalibrationPageAndTheCorrectionFromItsMarks) {
  const std::string pdf = (data / "cal.pdf").string();
  EXPECT_EQ(render({"--calibration-page", "--profile", "letter-3x10", "--data", data.path.string(),
                    "-o", pdf}),
            0);
  const std::string text = run_output("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("CALIBRATION PAGE"), std::string::npos);
  const auto words = pdf_words(pdf);
  // Cross B is 25 mm in from the far corner of a Letter sheet: 215.9 - 25 = 190.9, shown as 191,
  // and 279.4 - 25 = 254.4, shown as 254. pdftotext splits words at blanks, so this part of the
  // label is a word of its own.
  const Word* b = find_word(words, "(191,");
  ASSERT_NE(b, nullptr);
  // Cross B's label "B (191, 254)" stands beside the cross, 25 mm in from the corner.
  EXPECT_NEAR(b->x0, (8.5 * 25.4 - 25 + 3 + 2 * 1.8) * 72 / 25.4, 0.5);

  // A printer that puts everything 2 mm right, 1 mm down and stretches the page by 1 %.
  const double W = 8.5 * 25.4, H = 11 * 25.4;
  // Gives the place on paper where a point meant for "nominal" really lands. With an offset of 2
  // and a scale of 1.01, the mark meant for 25 mm lands at 27.25 mm.
  auto placed = [](double nominal, double off, double scale) { return off + scale * nominal; };
  char marks[128];
  // The order is XA, YA, XB, YB, measured in mm. For this printer that gives 27.250, 26.000,
  // 194.809 and 255.400.
  std::snprintf(marks, sizeof marks, "%.3f,%.3f,%.3f,%.3f", placed(25, 2, 1.01), placed(25, 1, 1.0),
                placed(W - 25, 2, 1.01), placed(H - 25, 1, 1.0));
  std::string out;
  EXPECT_EQ(render({"--calibrate", marks, "--data", data.path.string()}, &out), 0);
  ASSERT_EQ(out.rfind("QUILLARY_CALIBRATION=", 0), 0u) << out;
  // The key with its equals sign is 21 characters long; taking off 22 in all also drops the
  // newline at the end.
  const auto c = quillary::render::parse_calibration(out.substr(21, out.size() - 22));
  ASSERT_TRUE(c);
  // The correction undoes the printer: printer(correction(x)) = x.
  EXPECT_NEAR(placed(c->x_mm(100), 2, 1.01), 100, 0.01);
  EXPECT_NEAR(placed(c->y_mm(200), 1, 1.0), 200, 0.01);
  // Measured again on a page printed with that correction, a perfect page changes nothing.
  write_file(data / "quillary.conf", out);
  // Marks exactly at their nominal places mean that the stored correction is already right. The
  // command must combine the new measurement with that correction and return the same line, not
  // one that corrects nothing.
  std::snprintf(marks, sizeof marks, "25,25,%.3f,%.3f", W - 25, H - 25);
  std::string again;
  EXPECT_EQ(render({"--calibrate", marks, "--data", data.path.string()}, &again), 0);
  EXPECT_EQ(again, out);
}

}  // namespace
