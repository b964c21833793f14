/*
 * Reads a backup request out of batch-file text and carries it out by copying files.
 * parse_backup_batch yields either a data-set name with a drive letter or an error text, and
 * run_backup takes that request, looks up the drive's folder and copies the files whose names
 * belong to the data set. Problems found by these checks are reported as text in the results, for
 * the caller to show. directory_listing_text stands apart and only builds the text of a listing.
 */
#include "launcher/backup.h"

#include <algorithm>
#include <sstream>

#include "core/data_sets.h"

namespace quillary::launcher {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, independent of the locale; other bytes of a file name pass through
// unchanged.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::vector<std::string> words(const std::string& line) {
  // Stream extraction splits at any white space, which also removes the CR that getline leaves on
  // lines ending in CR LF.
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// NAME, or NAME + "." + an extension of one to three characters.
bool belongs_to(const std::string& file_upper, const std::string& stem) {
  if (file_upper == stem) return true;
  // With stem DEMO the length must be 6 to 8, from "DEMO.1" to "DEMO.ABC". This check also keeps
  // the index below within the string; "DEMO.1.2" fits the length but fails on its second dot.
  if (file_upper.size() < stem.size() + 2 || file_upper.size() > stem.size() + 4) return false;
  if (file_upper.compare(0, stem.size(), stem) != 0 || file_upper[stem.size()] != '.') return false;
  return file_upper.find('.', stem.size() + 1) == std::string::npos;
}

}  // namespace

ParsedBatch parse_backup_batch(const std::string& text) {
  ParsedBatch r;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto w = words(line);
    // The first BACKUP line decides: it returns a request or an error, and later lines are not
    // read.
    if (w.empty() || upper(w[0]) != "BACKUP") continue;
    if (w.size() != 3) {
      r.error = "the BACKUP line does not name a data set and a drive";
      return r;
    }
    std::string pattern = w[1];
    // Only the part behind the last path separator or colon counts, so "C:\DATA\DEMO.*" gives
    // DEMO. A name without ".*" leaves the stem empty and is refused below.
    auto cut = pattern.find_last_of("\\:/");
    std::string file = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    std::string stem;
    if (file.size() > 2 && file.compare(file.size() - 2, 2, ".*") == 0)
      stem = core::normalize_data_set_name(file.substr(0, file.size() - 2));
    std::string drive = upper(w[2]);
    if (stem.empty()) {
      r.error = "the BACKUP line names no data set: " + pattern;
      return r;
    }
    if (drive.size() != 2 || drive[0] < 'A' || drive[0] > 'Z' || drive[1] != ':') {
      r.error = "the BACKUP line names no drive letter: " + w[2];
      return r;
    }
    r.request = BackupRequest{stem, drive[0]};
    return r;
  }
  r.error = "the backup batch file holds no BACKUP line";
  return r;
}

std::string directory_listing_text(const std::string& dos_directory) {
  // The leading line break makes the directory line the fourth, and " Directory of  " is exactly
  // 15 characters. Changing either text shifts the position its reader expects.
  return "\r\n Volume in drive " + dos_directory.substr(0, 1) + " is QUILLARY\r\n\r\n" +
         " Directory of  " + dos_directory + "\r\n\r\n";
}

BackupResult run_backup(const BackupRequest& req, const fs::path& data_dir,
                        const std::map<char, fs::path>& drives) {
  BackupResult r;
  std::string drive = std::string(1, req.drive) + ":";
  auto it = drives.find(req.drive);
  if (it == drives.end() || it->second.empty()) {
    r.message = "backup of data set " + req.data_set + " not made: drive " + drive +
                " has no folder (set QUILLARY_DRIVE_" + std::string(1, req.drive) +
                " in the environment or in quillary.conf)";
    return r;
  }
  std::error_code ec;
  fs::path target = fs::absolute(it->second, ec);
  fs::create_directories(target, ec);
  // The outcome is judged here and not by the error code, so a folder that already exists is as
  // good as a new one.
  if (!fs::is_directory(target)) {
    r.message = "backup of data set " + req.data_set + " not made: cannot create the folder " +
                target.string() + " of drive " + drive;
    return r;
  }
  // Compares the folders themselves, not their spelling, so a link to the data directory is caught
  // too. Copies made there would only replace their own sources.
  if (fs::equivalent(target, data_dir, ec)) {
    r.message = "backup of data set " + req.data_set + " not made: drive " + drive +
                " is the data directory itself";
    return r;
  }
  std::vector<fs::path> sources;
  for (fs::directory_iterator d(data_dir, ec), end; !ec && d != end; d.increment(ec)) {
    // A separate error code, because the loop condition tests ec and one unreadable entry should
    // not end the search.
    std::error_code type_ec;
    if (d->is_regular_file(type_ec) &&
        belongs_to(upper(d->path().filename().string()), req.data_set))
      sources.push_back(d->path());
  }
  // Directory order is unspecified; sorting makes the copying order and the reported list
  // repeatable.
  std::sort(sources.begin(), sources.end());
  for (const auto& src : sources) {
    fs::path dest = target / src.filename();
    fs::path temp = target / (src.filename().string() + ".quillary-backup");
    std::error_code copy_ec;
    // Overwriting lets a temporary file left by an interrupted run be reused. An earlier backup
    // under the final name stays whole until the rename replaces it.
    fs::copy_file(src, temp, fs::copy_options::overwrite_existing, copy_ec);
    if (!copy_ec) fs::rename(temp, dest, copy_ec);
    if (copy_ec) {
      // Uses ec so that copy_ec still holds the cause for the message. Files copied before the
      // failure stay in place and stay listed in r.copied, with ok false.
      fs::remove(temp, ec);
      r.message = "backup of data set " + req.data_set + " failed at " + src.filename().string() +
                  ": " + copy_ec.message();
      return r;
    }
    r.copied.push_back(src.filename().string());
  }
  r.ok = true;
  r.message = "backup of data set " + req.data_set + ": " + std::to_string(r.copied.size()) +
              " files copied to " + target.string() + " (drive " + drive + ")";
  return r;
}

}  // namespace quillary::launcher
