/*
 * Builds a headless session whose data, runtime and default printer paths lie in a fresh temporary
 * folder, with the keys parsed into a scripted console. The session owns that console, while a
 * plain pointer to it is kept for reading dumps and sounds. Screen rows come from the live
 * session, printed bytes from the folder.
 */
#include "support/test_session.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/cp437.h"

namespace quillary::tests {

namespace {
std::filesystem::path make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillary-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a test folder");
  return pattern;
}
}  // namespace

TestSession::TestSession(const std::string& keys, TestSessionOptions options)
    : dir_(make_temp_dir()) {
  std::filesystem::create_directory(dir_ / "run");
  platform::Config config;
  config.data_dir = dir_;
  config.runtime_dir = dir_ / "run";
  config.printer =
      options.printer.empty() ? "file:" + (dir_ / "LPT1.PRN").string() : options.printer;
  if (!options.today.empty()) config.today = options.today;
  config.headless = true;
  auto console = std::make_unique<platform::HeadlessConsole>(
      platform::HeadlessConsole::from_script_text(keys));
  // Taken before the move, which leaves the unique_ptr empty; the pointer is good only while
  // session_ lives.
  console_ = console.get();
  session_ = std::make_unique<core::Session>(std::move(config), std::move(console));
}

TestSession::~TestSession() {
  // The session ends before its folder is deleted, so it is never left running on missing files. A
  // failed removal is reported in ec and ignored.
  session_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TestSession::row(int r) const {
  return platform::cp437_to_utf8(session_->screen.row_text(r));
}

std::string TestSession::row_cp437(int r) const { return session_->screen.row_text(r); }

std::string TestSession::printer_bytes() const { return read_file("LPT1.PRN"); }

void TestSession::write_file(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TestSession::read_file(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quillary::tests
