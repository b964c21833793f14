/*
 * Turns the arguments of quillary render into one of four jobs: listing profiles, working out a
 * calibration from measured crosses, writing the calibration page, or rendering a stream. The
 * arguments are read first, then the jobs are tried in that order, so an earlier job returns
 * before the checks that the later ones need. Printer type, codes, profile and calibration not
 * given as options are looked up in the settings. The stream job feeds its input in blocks to a
 * StreamRenderer, and the files are complete once finish() returns.
 */
#include "render/render_command.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/menu_settings.h"
#include "core/printer_codes.h"
#include "render/destinations.h"
#include "render/renderer.h"
#include "render/settings.h"

namespace quillary::render {

namespace {

// The limits and defaults named here (36 to 600 dpi, default 150, codes 1 to 8) repeat literals in
// render_command, so both must change together.
constexpr const char* kHelp =
    "Usage:\n"
    "  quillary render --printer-type N [options] INPUT -o OUTPUT.pdf\n"
    "  quillary render --calibration-page [--profile NAME] [--printer QUEUE] -o CAL.pdf\n"
    "  quillary render --calibrate XA,YA,XB,YB [--profile NAME] [--printer QUEUE]\n"
    "  quillary render --list-profiles\n"
    "\n"
    "Lays out a printer stream (LPT1.PRN, the disk printer-files PRFL89 and PRFL4567, or any\n"
    "file of printer bytes; - reads standard input) as the printer of type N would print it,\n"
    "and writes it as a PDF, with a PNG picture of every page on request.\n"
    "\n"
    "Options:\n"
    "  --printer-type N     printer type 1 to 18 the stream was written for (17: the\n"
    "                       user-defined codes given with --user-code; 18: plain text);\n"
    "                       default: the QUILLARY_PRINTER_TYPE setting, else the\n"
    "                       printer type of the main menu's settings (MENU.SET)\n"
    "  --user-code K=TEXT   user-defined code K (1 to 8) for type 17; TEXT may hold \\e (ESC),\n"
    "                       \\xHH (any byte) and \\\\; default: code K of the main menu's\n"
    "                       settings (MENU.SET)\n"
    "  --profile NAME       sheet profile (profiles/NAME.profile in the data directory, then\n"
    "                       the installed ones) or a .profile file; default: the\n"
    "                       QUILLARY_PROFILE setting, else continuous\n"
    "  -o, --output FILE    the PDF to write\n"
    "  --png DIR            also a picture of every page: DIR/<output name>-001.png, ...\n"
    "  --dpi N              picture resolution (36 to 600, default 150)\n"
    "  --outline            draw the profile's sheet and labels faintly on the pictures\n"
    "  --printer QUEUE      use the calibration and profile settings of spooler queue QUEUE\n"
    "  --calibration DX,DY,SX,SY   calibration for this run (mm, mm, factor, factor)\n"
    "  --no-calibration     ignore the calibration settings\n"
    "  --data DIR           the data directory (default: QUILLARY_DATA, else the current one)\n"
    "  -h, --help           this text\n"
    "\n"
    "Calibration: print the calibration page, measure the centres of crosses A and B in mm\n"
    "from the paper's left and top edges, and run --calibrate with the four numbers; it prints\n"
    "the QUILLARY_CALIBRATION line to put into quillary.conf.\n";

// Just prints; the caller still has to return 2 itself.
void usage_error(const std::string& message) {
  std::fprintf(stderr, "quillary render: %s\nTry 'quillary render --help'.\n", message.c_str());
}

// The whole string must be the number: "12x" fails because strtol stops at the x. A number too big
// for long comes back as LONG_MAX or LONG_MIN and falls to the range test. On failure out keeps
// its old value.
bool parse_int(const char* s, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Splits at commas and wants a number in each place: "10,20,30" gives three, while "10,,30" and
// "10,20," fail on the empty item. On failure out may hold the numbers before the bad one, so
// callers test the result first.
bool parse_numbers(const std::string& s, std::vector<double>& out) {
  out.clear();
  std::size_t pos = 0;
  while (true) {
    const auto comma = s.find(',', pos);
    const std::string item =
        s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    char* end = nullptr;
    const double d = std::strtod(item.c_str(), &end);
    if (item.empty() || *end) return false;
    out.push_back(d);
    if (comma == std::string::npos) return true;
    pos = comma + 1;
  }
}

// The printer type the main menu's settings (MENU.SET in the data directory) keep: the
// printer the system's programs wrote their streams for.
std::optional<std::string> menu_printer_type(const std::filesystem::path& data_dir) {
  std::ifstream in(data_dir / "MENU.SET", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary, so a CR LF line keeps its CR; left on, it would make parse_int
    // reject "5" as "5\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // 13 is the length of "PRINTER-TYPE=". The first such line wins, and its value is returned
    // unchecked for the caller to parse.
    if (line.rfind("PRINTER-TYPE=", 0) == 0) return line.substr(13);
  }
  return std::nullopt;
}

// The type-17 codes of the main menu's settings (MENU.SET), which the printing programs
// wrote the stream with; all empty when there are none.
core::UserPrinterCodes menu_user_codes(const std::filesystem::path& data_dir) {
  std::ifstream in(data_dir / core::kSettingsFile, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return core::parse_settings(text).user_codes;
}

}  // namespace

int render_command(int argc, char** argv) {
  std::string input, output, png_dir, profile_name, queue, calibrate, calibration_text;
  // 0 stands for "not given", which sends the stream job to the settings further down.
  int printer_type = 0;
  double dpi = 150;
  bool outline = false, no_calibration = false, calibration_page = false, list_profiles = false;
  core::UserPrinterCodes user{};
  // Kept apart from the texts, since an empty text in user cannot tell a code that was left out
  // from one given as empty.
  std::array<bool, core::kPrinterCodeCount> user_given{};
  std::filesystem::path data_dir;
  // An empty variable counts as unset. A later --data replaces this, and if the path is still
  // empty after the loop the current directory is used.
  if (const char* d = std::getenv("QUILLARY_DATA"); d && *d) data_dir = d;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as it stands and moves the loop past it. A leading dash is no
    // obstacle, which --calibration -1,0.5,1,1 depends on.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) {
        usage_error(a + " needs a value");
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--printer-type") {
      if (!value(v)) return 2;
      if (!parse_int(v.c_str(), core::kFirstPrinterType, core::kLastPrinterType, printer_type)) {
        usage_error("--printer-type must be 1 to 18, not \"" + v + "\"");
        return 2;
      }
    } else if (a == "--user-code") {
      if (!value(v)) return 2;
      const auto eq = v.find('=');
      int k = 0;
      std::optional<std::string> text;
      // The test for a missing = must come first, as the two substr calls rely on eq. The split is
      // at the first =, so TEXT may hold more of them; 3=A=B sets code 3, stored at index 2, to
      // A=B.
      if (eq == std::string::npos || !parse_int(v.substr(0, eq).c_str(), 1, 8, k) ||
          !(text = core::unescape_printer_code(v.substr(eq + 1)))) {
        usage_error("--user-code needs K=TEXT with K 1 to 8 (escapes \\e, \\xHH, \\\\)");
        return 2;
      }
      user[static_cast<std::size_t>(k - 1)] = *text;
      user_given[static_cast<std::size_t>(k - 1)] = true;
    } else if (a == "--profile") {
      if (!value(profile_name)) return 2;
    } else if (a == "-o" || a == "--output") {
      if (!value(output)) return 2;
    } else if (a == "--png") {
      if (!value(png_dir)) return 2;
    } else if (a == "--dpi") {
      int d = 0;
      if (!value(v)) return 2;
      if (!parse_int(v.c_str(), 36, 600, d)) {
        usage_error("--dpi must be 36 to 600");
        return 2;
      }
      dpi = d;
    } else if (a == "--outline") {
      outline = true;
    } else if (a == "--printer") {
      if (!value(queue)) return 2;
      // The name becomes part of a settings key, as in the QUILLARY_CALIBRATION_ line printed
      // below, so it is checked before any use.
      if (!valid_queue_name(queue)) {
        usage_error("printer queue name \"" + queue +
                    "\" is not allowed (letters, digits, _ . - only)");
        return 2;
      }
    } else if (a == "--calibration") {
      if (!value(calibration_text)) return 2;
    } else if (a == "--no-calibration") {
      no_calibration = true;
    } else if (a == "--calibration-page") {
      calibration_page = true;
    } else if (a == "--calibrate") {
      if (!value(calibrate)) return 2;
    } else if (a == "--list-profiles") {
      list_profiles = true;
    } else if (a == "--data") {
      if (!value(v)) return 2;
      data_dir = v;
    } else if (a.size() > 1 && a[0] == '-') {
      usage_error("unknown option " + a);
      return 2;
    } else if (input.empty()) {
      input = a;
    } else {
      usage_error("only one input file, not \"" + a + "\" as well");
      return 2;
    }
  }
  if (data_dir.empty()) data_dir = std::filesystem::current_path();

  if (list_profiles) {
    for (const std::string& name : available_profiles(data_dir)) {
      // A profile that fails to load is still listed, with its error in place of the description,
      // and the exit code stays 0.
      const ProfileResult r = load_profile(name, data_dir);
      std::printf("%-20s %s\n", name.c_str(),
                  r.profile ? r.profile->description.c_str() : r.error.c_str());
    }
    return 0;
  }

  try {
    RenderOptions o;
    o.profile = profile_setting(data_dir, queue, profile_name);
    // --calibration wins even when --no-calibration is given too; with --no-calibration alone, o
    // keeps its default Calibration.
    if (!calibration_text.empty()) {
      const auto c = parse_calibration(calibration_text);
      if (!c) {
        usage_error("--calibration needs DX,DY[,SX,SY] (mm within 100, scales 0.5 to 2)");
        return 2;
      }
      o.calibration = *c;
    } else if (!no_calibration) {
      o.calibration = calibration_setting(data_dir, queue);
    }

    if (!calibrate.empty()) {
      std::vector<double> m;
      if (!parse_numbers(calibrate, m) || m.size() != 4) {
        usage_error("--calibrate needs XA,YA,XB,YB: the two crosses' centres in mm");
        return 2;
      }
      // The profile's paper is in inches and the marks are in mm: 8.5 x 11 in becomes 215.9 x
      // 279.4 mm. The calibration page is drawn through o.calibration, so this run needs the same
      // profile, queue and calibration options as the run that wrote the page.
      const Calibration c =
          calibration_from_marks(o.calibration, o.profile.paper_width_in * 25.4,
                                 o.profile.paper_height_in * 25.4, m[0], m[1], m[2], m[3]);
      // Checks the very text about to be printed, so a line that parse_calibration would refuse is
      // never handed to the user.
      if (!parse_calibration(format_calibration(c))) {
        std::fprintf(stderr,
                     "quillary render: those measurements give a correction beyond 100 mm or a "
                     "scale outside 0.5 to 2; measure again from the paper's edges\n");
        return 1;
      }
      // With --printer laser the key is QUILLARY_CALIBRATION_laser, without a queue it has no
      // suffix. The joined string is a temporary that lives until printf returns.
      std::printf("QUILLARY_CALIBRATION%s=%s\n", queue.empty() ? "" : ("_" + queue).c_str(),
                  format_calibration(c).c_str());
      return 0;
    }

    // Tested only here because listing and --calibrate write no file.
    if (output.empty()) {
      usage_error("-o OUTPUT.pdf is needed");
      return 2;
    }
    o.pdf = output;
    o.png_dpi = dpi;
    o.outline = outline;
    if (!png_dir.empty()) {
      o.png_dir = png_dir;
      // Pictures take the PDF's name: out/labels.pdf gives labels-001.png and so on.
      o.png_stem = o.pdf.stem().string();
    }
    if (calibration_page) {
      write_calibration_page(o);
      return 0;
    }

    if (printer_type == 0) {
      auto setting = render_setting(data_dir, "QUILLARY_PRINTER_TYPE");
      // MENU.SET is asked only when the setting is absent. One that is present but empty or out of
      // range is not passed over; it ends in the usage error.
      if (!setting) setting = menu_printer_type(data_dir);
      if (!setting || !parse_int(setting->c_str(), core::kFirstPrinterType, core::kLastPrinterType,
                                 printer_type)) {
        usage_error("--printer-type N is needed (1 to 18)");
        return 2;
      }
    }
    if (input.empty()) {
      usage_error("no input file (a printer stream such as LPT1.PRN, PRFL89 or PRFL4567)");
      return 2;
    }
    o.printer_type = printer_type;
    const core::UserPrinterCodes kept = menu_user_codes(data_dir);
    // Merged code by code: giving code 3 as an option leaves the other seven as MENU.SET has them.
    for (std::size_t k = 0; k < user.size(); ++k)
      if (!user_given[k]) user[k] = kept[k];
    o.user_codes = user;
    o.title =
        input == "-" ? "Quillary printer output" : std::filesystem::path(input).filename().string();

    // Opened before the renderer is built, whose constructor already creates the picture folder
    // and the partial PDF; an unreadable input thus leaves no output behind.
    std::FILE* in = input == "-" ? stdin : std::fopen(input.c_str(), "rb");
    if (!in) {
      std::fprintf(stderr, "quillary render: cannot read %s: %s\n", input.c_str(),
                   std::strerror(errno));
      return 1;
    }
    StreamRenderer renderer(o);
    std::vector<char> buf(1 << 16);
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0) renderer.feed({buf.data(), n});
    // fread returns 0 at the end and on an error alike, and the flag must be read before fclose
    // ends the stream.
    const bool read_error = std::ferror(in);
    if (in != stdin) std::fclose(in);
    // Returning without finish() makes the renderer's destructor remove the partial PDF, and an
    // earlier PDF of that name stays as it was.
    if (read_error) {
      std::fprintf(stderr, "quillary render: error reading %s\n", input.c_str());
      return 1;
    }
    // The PDF gets its final name in this call, so the page count is reported after it.
    const int pages = renderer.finish();
    std::fprintf(stderr, "%s: %d page%s\n", output.c_str(), pages, pages == 1 ? "" : "s");
    return 0;
  } catch (const RenderError& e) {
    std::fprintf(stderr, "quillary render: %s\n", e.what());
    return 1;
  }
}

}  // namespace quillary::render
