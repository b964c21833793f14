// The hand-over file, finding and starting programs by name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_console.h"
#include "platform/runner.h"
#include "platform/screen.h"

namespace quillary::platform {
namespace {

namespace fs = std::filesystem;

// Each test gets a new folder. runtime_ is made with mode 0700 because write_handover refuses a
// folder that others may write to.
class PlatformRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quillary-runner-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    runtime_ = dir_ / "run";
    ASSERT_EQ(mkdir(runtime_.c_str(), 0700), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, runtime_;
};

Handover sample() {
  Handover h;
  // The 3000 bytes run through all 256 values more than eleven times, zero bytes and line ends
  // included, so the encoding cannot rely on a terminating character.
  for (int i = 0; i < 3000; ++i) h.chain_state.push_back(static_cast<char>(i & 0xFF));
  Screen s;
  s.locate(5, 5);
  s.print("\x11\xC4\xC4\xD9 screen");
  h.screen = s.save();
  h.console = std::string("HC1 12 3\nbeep\n");
  return h;
}

TEST_F(PlatformRunner, EncodingRoundTripsAndRefusesDamage) {
  const Handover h = sample();
  const std::string bytes = encode_handover(h);
  ASSERT_EQ(decode_handover(bytes), h);
  EXPECT_EQ(decode_handover(encode_handover(Handover{})), Handover{});
  std::string flipped = bytes;
  // One flipped bit leaves the length and the start unchanged, so the damage has to be noticed
  // from the contents. The checks below cover one byte missing, one byte too many and a wrong
  // first byte.
  flipped[bytes.size() / 2] ^= 0x20;
  EXPECT_FALSE(decode_handover(flipped).has_value());
  EXPECT_FALSE(decode_handover(bytes.substr(0, bytes.size() - 1)).has_value());
  EXPECT_FALSE(decode_handover(bytes + "x").has_value());
  EXPECT_FALSE(decode_handover("").has_value());
  std::string magic = bytes;
  magic[0] = 'X';
  EXPECT_FALSE(decode_handover(magic).has_value());
}

TEST_F(PlatformRunner, HandoverFileIsPrivateAndReadOnce) {
  const Handover h = sample();
  write_handover(runtime_, h);
  struct stat st {};
  ASSERT_EQ(stat(handover_path(runtime_).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  write_handover(runtime_, h);  // a second write replaces the first
  EXPECT_EQ(take_handover(runtime_), h);
  EXPECT_FALSE(fs::exists(handover_path(runtime_)));
  EXPECT_FALSE(take_handover(runtime_).has_value());  // started directly afterwards
  // An empty folder path gives no hand-over and does not throw.
  EXPECT_FALSE(take_handover(fs::path()).has_value());
  // Nothing at all is left in the folder, so writing twice and taking once leaves no temporary
  // file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(runtime_), fs::directory_iterator()), 0);

  // A folder that others may write to is not used for the hand-over.
  const fs::path shared = dir_ / "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  // mkdir's mode is narrowed by the umask, so chmod is needed to make the folder really writable
  // for others.
  chmod(shared.c_str(), 0777);
  EXPECT_THROW(write_handover(shared, h), std::runtime_error);
  write_handover(dir_ / "fresh", h);  // a missing folder is made private
  struct stat fresh {};
  ASSERT_EQ(stat((dir_ / "fresh").c_str(), &fresh), 0);
  EXPECT_EQ(fresh.st_mode & 0777, 0700u);
}

TEST_F(PlatformRunner, HeadlessPositionAndScreenTravelWithTheHandover) {
  const std::string script = "ab<dump>cd";
  Screen screen;
  auto first = HeadlessConsole::from_script_text(script);
  first.read_key(screen, true);
  first.read_key(screen, true);
  first.read_key(screen, true);  // 'c', after the dump
  // The tone comes after the first dump, so no dump has listed it yet and it must travel in the
  // console state.
  first.tone(600, 4);
  screen.locate(10, 3);
  screen.print("left by the first program");
  write_handover(runtime_, Handover{"chain", screen.save(), first.handover_state()});

  const auto h = take_handover(runtime_);
  ASSERT_TRUE(h.has_value());
  Screen next_screen;
  ASSERT_TRUE(next_screen.restore(h->screen));
  EXPECT_EQ(next_screen.row_text(10), "  left by the first program");
  auto second = HeadlessConsole::from_script_text(script);
  second.restore_handover_state(h->console);
  EXPECT_EQ(second.read_key(next_screen, true), Key::byte('d'));
  // Waiting on a used-up script dumps the screen before throwing. That dump is number 2 because
  // the count was handed over, yet dumps() holds only this console's own.
  EXPECT_THROW(second.read_key(next_screen, true), ScriptExhausted);
  ASSERT_EQ(second.dumps().size(), 1u);
  EXPECT_EQ(second.dumps()[0].rfind("--- screen 2 ", 0), 0u);
  EXPECT_NE(second.dumps()[0].find("tones: 600Hz/4\n"), std::string::npos);
}

TEST_F(PlatformRunner, FindProgramTakesExactNamesOfExecutables) {
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "MENU") << "#!/bin/sh\n";
  chmod((bin / "MENU").c_str(), 0755);
  // Created without execute permission, so the name exists but is no program. SUBDIR below is the
  // reverse: folders normally carry execute bits and must still be refused.
  std::ofstream(bin / "NOTEXEC") << "data";
  fs::create_directories(bin / "SUBDIR");
  EXPECT_EQ(find_program(bin, "MENU"), bin / "MENU");
  // Unlike DOS file names, program names must match in case. ../bin/MENU leads to the real program
  // and is refused all the same.
  for (const char* name : {"menu", "NOTEXEC", "SUBDIR", "MISSING", "", "../bin/MENU", "a/MENU"})
    EXPECT_FALSE(find_program(bin, name).has_value()) << name;
}

TEST_F(PlatformRunner, ExecProgramReplacesTheProcessWithTheSameEnvironment) {
  const fs::path prog = dir_ / "NEXTPROG";
  const fs::path out = dir_ / "out";
  // Streaming a path puts it in quotes, which the shell takes as quoting for the redirect target.
  std::ofstream(prog) << "#!/bin/sh\necho \"$0 $QUILLARY_TEST_MARK\" > " << out << "\n";
  chmod(prog.c_str(), 0755);
  setenv("QUILLARY_TEST_MARK", "carried", 1);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    exec_program(prog);
    // Reached only if exec_program returns. _exit ends the child at once, so it does not run on
    // through the tests, and 99 differs from the script's 0.
    _exit(99);
  }
  int status = 0;
  // The script must have finished before its output file is read.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, prog.string() + " carried");
}

TEST_F(PlatformRunner, RuntimeFolderIsPrivate) {
  // The variable is pointed at the test's folder, so the runtime folder is made there and goes
  // away in TearDown.
  setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  const fs::path made = make_runtime_dir();
  struct stat st {};
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(made.parent_path(), dir_);
}

}  // namespace
}  // namespace quillary::platform
