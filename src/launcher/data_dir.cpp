/*
 * Finds the data directory and the installation files and makes the directory ready for use.
 * prepare_data_dir returns at once when the installation files are all there; otherwise it calls
 * install_data_dir for the source, creates the directory if needed and fills the gaps through
 * copy_if_missing. Whether the directory is new or empty must be settled before the first copy,
 * because that decides if the demo files and the settings file are added.
 */
#include "launcher/data_dir.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/install_dirs.h"

namespace quillary::launcher {

namespace fs = std::filesystem;

namespace {

// Files of a new data directory: the demo data set.
const char* const kDemoFiles[] = {"DEMO.1", "DEMO.2"};
// Files every data directory needs.
const char* const kInstallFiles[] = {"LBLTEXTS.TXT", "RGNCODES.TXT", "FLDNAMES.DEF",
                                     "NICKNAME.TXT"};

// Each line is a comment, so a new file changes no setting until a user removes a "#".
constexpr const char* kConfTemplate =
    "# Settings of this data directory. KEY=VALUE lines; the environment wins over them.\n"
    "#\n"
    "# Where the printer (LPT1:) goes; the default is the file LPT1.PRN in this directory.\n"
    "#   QUILLARY_PRINTER=file:/path/to/printer-output.prn\n"
    "#   QUILLARY_PRINTER=command:lp -o raw\n"
    "#   QUILLARY_PRINTER=device:/dev/usb/lp0\n"
    "#   QUILLARY_PRINTER=pdf:/path/to/output.pdf\n"
    "#   QUILLARY_PRINTER=off\n"
    "# A fixed date and time for every program:\n"
    "#   QUILLARY_TODAY=1990-06-15 10:30:00\n"
    "# Folders that stand for the DOS drives (backups, sub-files on diskette):\n"
    "#   QUILLARY_DRIVE_A=/media/backup\n";

bool copy_if_missing(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  // A file already there is never overwritten, so changes made to it survive. A missing source
  // also counts as success; error is set only when a copy fails.
  if (fs::exists(to, ec) || !fs::exists(from, ec)) return true;
  fs::copy_file(from, to, ec);
  if (ec) error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
  return !ec;
}

}  // namespace

std::optional<fs::path> default_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is passed over and HOME is tried, as the XDG base directory
  // rules ask.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "quillary";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "quillary";
  return std::nullopt;
}

std::optional<fs::path> install_data_dir() {
  std::error_code ec;
  // DEMO.1 marks the right folder: the first candidate that holds it wins, and the other
  // installation files are not checked here.
  for (const auto& c : platform::share_dirs(platform::executable_dir()))
    if (fs::exists(c / "DEMO.1", ec)) return c;
  return std::nullopt;
}

std::string prepare_data_dir(const fs::path& data_dir) {
  std::error_code ec;
  // The start of every run: a folder that holds every installation file is neither new nor
  // empty, and nothing is copied into it.
  bool complete = true;
  for (const char* f : kInstallFiles)
    if (!fs::exists(data_dir / f, ec)) complete = false;
  if (complete) return "";

  const std::optional<fs::path> install = install_data_dir();
  bool fresh = !fs::exists(data_dir, ec);
  if (fresh) {
    fs::create_directories(data_dir, ec);
    if (ec) return "cannot create the data directory " + data_dir.string() + ": " + ec.message();
  } else if (!fs::is_directory(data_dir, ec)) {
    return data_dir.string() + " is not a directory";
  } else {
    // Has to be asked before anything is copied, since one copied file would make the folder look
    // used. A folder with files in it gets no demo data, so demo files a user deleted do not come
    // back there.
    fresh = fs::is_empty(data_dir, ec);
  }
  std::string error;
  // Without an installation folder nothing is copied and this is no error: a new directory still
  // gets its settings file.
  if (install) {
    if (fresh)
      for (const char* f : kDemoFiles)
        if (!copy_if_missing(*install / f, data_dir / f, error)) return error;
    for (const char* f : kInstallFiles)
      if (!copy_if_missing(*install / f, data_dir / f, error)) return error;
  }
  if (fresh && !fs::exists(data_dir / "quillary.conf", ec)) {
    std::ofstream(data_dir / "quillary.conf") << kConfTemplate;
  }
  return "";
}

}  // namespace quillary::launcher
