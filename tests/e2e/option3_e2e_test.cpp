// Option 3 through the real executables: MENU, SELECT, NAMEINDX, NUMINDEX, NAMEINDX, MENU on
// a data set of 3000 entries.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/records.h"
#include "programs/index_test_data.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "option3-e2e-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(Option3EndToEnd, FromTheMainMenuThroughEveryIndexProgramAndBack) {
  TempDir tmp;
  const fs::path data = tmp.path / "data";
  fs::create_directories(data);
  auto before = tests::random_entries(3000, 99, /*free_every=*/11);
  write(data / "LIST.1", tests::master_bytes(before));
  write(tmp.path / "keys", "3<Enter><dump>");
  const fs::path screens = tmp.path / "screens.txt";
  const std::string cmd = std::string(QUILLARY_BIN_DIR) + "/quillary --data " + data.string() +
                          " --data-set LIST --headless --keys " + (tmp.path / "keys").string() +
                          " --screens " + screens.string() + " > " + (tmp.path / "out").string() +
                          " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << read(tmp.path / "out");

  // Back at the main menu with the key script used up there.
  const std::string dumps = read(screens);
  const auto last = dumps.rfind("--- screen");
  ASSERT_NE(last, std::string::npos) << read(tmp.path / "out");
  EXPECT_NE(dumps.find("MENU", last), std::string::npos) << dumps.substr(last, 200);

  const auto order = tests::expected_name_order(before, /*skip_free=*/true);
  const std::string master = read(data / "LIST.1");
  ASSERT_EQ(master.size(), order.size() * 255);
  for (std::size_t i = 0; i < order.size(); ++i)
    ASSERT_EQ(master.substr(i * 255, 255), before[order[i] - 1].format()) << "entry " << i + 1;
  const std::string index = read(data / "LIST.4");
  ASSERT_EQ(index.size(), (order.size() + 1) * 29);
  for (std::size_t i = 0; i < order.size(); ++i)
    ASSERT_EQ(core::NameIndexRecord::parse(index.substr(i * 29, 29)).record, i + 1);
  EXPECT_EQ(index.substr(order.size() * 29), std::string(29, '*'));
  EXPECT_EQ(read(data / "LIST.3"), core::index_info_line(static_cast<long>(order.size())));
  const std::string accounts = read(data / "LIST.8");
  EXPECT_EQ(accounts.size(), order.size() * 12);
  for (std::size_t i = 12; i < accounts.size(); i += 12)
    ASSERT_LE(accounts.compare(i - 12, 10, accounts, i, 10), 0) << "account record " << i / 12;
  for (const char* work : {"PRSRTF", "TINDX", "MERGA", "ORGLISTT", "SRTDNMT"})
    EXPECT_FALSE(fs::exists(data / work)) << work;
}

}  // namespace
}  // namespace quillary
