#include "render/destinations.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "core/printer_codes.h"
#include "render/settings.h"

namespace quillary::render {

namespace {

using platform::PrinterError;

struct JobOptions {
  bool png = false;
  std::filesystem::path png_dir;
  bool outline = false;
  std::string profile;
  double dpi = 150;
};

// "png&outline&profile=letter-3x10".
JobOptions parse_options(const std::string& text, const std::string& destination) {
  JobOptions o;
  std::size_t pos = 0;
  while (pos <= text.size() && !text.empty()) {
    const auto amp = text.find('&', pos);
    const std::string item =
        text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    const auto eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (key == "png") {
      o.png = true;
      if (eq != std::string::npos) o.png_dir = value;
    } else if (key == "outline" && eq == std::string::npos) {
      o.outline = true;
    } else if (key == "profile" && !value.empty()) {
      o.profile = value;
    } else if (key == "dpi") {
      char* end = nullptr;
      const double d = std::strtod(value.c_str(), &end);
      if (value.empty() || *end || !(d >= 36 && d <= 600))
        throw PrinterError("printer destination " + destination + ": dpi must be 36 to 600");
      o.dpi = d;
    } else if (!item.empty()) {
      throw PrinterError("printer destination " + destination + ": unknown option \"" + item +
                         "\"");
    }
    if (amp == std::string::npos) break;
    pos = amp + 1;
  }
  return o;
}

bool setting_on(const std::filesystem::path& data_dir, const std::string& key) {
  auto v = render_setting(data_dir, key);
  return v && (*v == "1" || *v == "yes" || *v == "Y" || *v == "y" || *v == "on" || *v == "true");
}

RenderOptions job_options(const JobOptions& o, const std::filesystem::path& data_dir,
                          const std::string& queue, int printer_type) {
  RenderOptions r;
  r.printer_type = printer_type;
  r.user_codes = core::active_user_printer_codes();
  r.profile = profile_setting(data_dir, queue, o.profile);
  r.calibration = calibration_setting(data_dir, queue);
  r.png_dpi = o.dpi;
  r.outline = o.outline;
  return r;
}

// The job's PDF path: PATH, or the next free job-NNNN.pdf when PATH is a folder.
std::filesystem::path job_path(const std::string& target, const std::filesystem::path& data_dir) {
  std::filesystem::path p(target);
  if (p.is_relative()) p = data_dir / p;
  std::error_code ec;
  const bool folder =
      (!target.empty() && target.back() == '/') || std::filesystem::is_directory(p, ec);
  if (!folder) {
    if (!p.parent_path().empty()) std::filesystem::create_directories(p.parent_path(), ec);
    return p;
  }
  std::filesystem::create_directories(p, ec);
  for (int n = 1; n < 1000000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "job-%04d.pdf", n);
    if (!std::filesystem::exists(p / name, ec)) return p / name;
  }
  throw PrinterError("no free job name left in " + p.string());
}

// Streams the job into the renderer; what it does with the finished PDF is the subclass's.
class RenderedSink : public platform::ByteSink {
 public:
  explicit RenderedSink(const RenderOptions& options) try : renderer_(options) {
  } catch (const RenderError& e) {
    throw PrinterError(e.what());
  }
  void write(std::string_view bytes) override {
    if (closed_) throw PrinterError("the printer job is already closed");
    try {
      renderer_.feed(bytes);
    } catch (const RenderError& e) {
      throw PrinterError(e.what());
    }
  }
  void close() override {
    if (closed_) return;
    closed_ = true;
    try {
      renderer_.finish();
    } catch (const RenderError& e) {
      throw PrinterError(e.what());
    }
  }

 protected:
  // A job dropped without close() is still printed: the bytes were sent to the printer.
  void close_quietly() noexcept {
    try {
      close();
    } catch (...) {
    }
  }

 private:
  StreamRenderer renderer_;
  bool closed_ = false;
};

// What the program has sent to a pdf: destination so far. A printer keeps its paper
// between two openings of "LPT1:", so a program that opens the printer again (a listing
// that opens it for every entry) goes on printing on the same pages: its PDF is rendered
// again with all of it, instead of being replaced by the last piece. The program's end
// (the next program starts in a new process) ends the paper; so does a larger output than
// the limit, after which the next opening starts a new PDF. finish_rendered_printers() ends
// it at the program's end in a chain run in one process.
struct PaperSoFar {
  std::string destination;
  std::filesystem::path data_dir;
  int printer_type = 0;
  std::filesystem::path pdf;
  std::string bytes;
  bool kept = false;
};
constexpr std::size_t kPaperKeptLimit = std::size_t{4} << 20;

PaperSoFar& paper_so_far() {
  static PaperSoFar paper;
  return paper;
}

class PdfSink : public RenderedSink {
 public:
  // earlier: the bytes sent before this opening, printed first.
  PdfSink(const RenderOptions& options, const std::string& earlier) : RenderedSink(options) {
    if (!earlier.empty()) RenderedSink::write(earlier);
  }
  ~PdfSink() override { close_quietly(); }
  void write(std::string_view bytes) override {
    RenderedSink::write(bytes);
    PaperSoFar& paper = paper_so_far();
    if (!paper.kept) return;
    if (paper.bytes.size() + bytes.size() > kPaperKeptLimit) {
      paper.kept = false;
      paper.bytes.clear();
      paper.bytes.shrink_to_fit();
      return;
    }
    paper.bytes.append(bytes);
  }
};

// The spooler's name for the profile's paper. Without it the queue prints on its own default
// paper and scales the job to fit (a Letter job on an A4 queue comes out enlarged and cut
// off at the right).
std::string lp_media(const SheetProfile& profile) {
  const double w = profile.paper_width_in, h = profile.paper_height_in;
  auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
  if (near(w, 8.5) && near(h, 11)) return "Letter";
  if (near(w, 8.5) && near(h, 14)) return "Legal";
  if (near(w, 210 / 25.4) && near(h, 297 / 25.4)) return "A4";
  auto inches = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return "Custom." + inches(w) + "x" + inches(h) + "in";
}

// Runs lp without a shell: the queue name, the title and the file are single arguments that
// nothing re-reads. Its report ("request id is ...") would land on the screen, so it is
// discarded; its complaints are kept for the error.
void run_lp(const std::string& queue, const std::filesystem::path& file, const std::string& media,
            const std::string& title) {
  std::vector<std::string> args = {"lp", "-d",  queue,        "-o", "media=" + media,
                                   "-t", title, file.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  if (pipe(err) != 0) throw PrinterError(std::string("cannot start lp: ") + std::strerror(errno));
  const pid_t pid = fork();
  if (pid < 0) {
    ::close(err[0]);
    ::close(err[1]);
    throw PrinterError(std::string("cannot start lp: ") + std::strerror(errno));
  }
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
    }
    dup2(err[1], 2);
    ::close(err[0]);
    execvp("lp", argv.data());
    const char msg[] = "lp: not found (install the print spooler's client, cups-client)\n";
    ssize_t ignored = ::write(2, msg, sizeof msg - 1);
    (void)ignored;
    _exit(127);
  }
  ::close(err[1]);
  std::string complaint;
  char buf[512];
  for (;;) {
    const ssize_t n = read(err[0], buf, sizeof buf);
    if (n > 0) {
      if (complaint.size() < 2000) complaint.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    while (!complaint.empty() && (complaint.back() == '\n' || complaint.back() == '\r'))
      complaint.pop_back();
    throw PrinterError("the print spooler did not take the job for queue " + queue +
                       (complaint.empty() ? std::string() : ": " + complaint));
  }
}

std::filesystem::path spool_file() {
  std::string dir = "/tmp";
  if (const char* t = std::getenv("TMPDIR"); t && *t) dir = t;
  std::string tmpl = dir + "/quillary-job-XXXXXX.pdf";
  const int fd = mkstemps(tmpl.data(), 4);
  if (fd < 0)
    throw PrinterError("cannot make a spool file in " + dir + ": " + std::strerror(errno));
  ::close(fd);
  return tmpl;
}

// Whether lp can be started: looked for on PATH as execvp does, so that a missing spooler
// client is a printer that cannot be opened (the program's retry applies) and not a job
// lost at the program's end.
bool lp_can_start() {
  const char* env = std::getenv("PATH");
  const std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t pos = 0;
  for (;;) {
    const auto colon = path.find(':', pos);
    std::string dir =
        path.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    if (dir.empty()) dir = ".";
    const std::string lp = dir + "/lp";
    std::error_code ec;
    if (std::filesystem::is_regular_file(lp, ec) && access(lp.c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) return false;
    pos = colon + 1;
  }
}

// What a program prints to a spool: destination, over all its openings of the printer: one
// job, rendered as it comes and handed to the spooler when the program's printing ends
// (finish_rendered_printers), as a printer's paper comes out once the program is done.
struct SpoolJob {
  std::string destination;
  std::filesystem::path data_dir;
  int printer_type = 0;
  std::string queue;
  std::filesystem::path file;
  std::string media;                         // the profile's paper, as lp names it
  std::string title;                         // the job's name in the spooler's queue
  std::unique_ptr<StreamRenderer> renderer;  // null once handed over or given up
};

std::shared_ptr<SpoolJob>& pending_spool_job() {
  static std::shared_ptr<SpoolJob> job;
  return job;
}

void drop_spool_job(SpoolJob& job) {
  job.renderer.reset();
  std::error_code ec;
  std::filesystem::remove(job.file, ec);
}

// Hands the pending job to the spooler. Nobody is left to retry at this point, so a failure
// is reported on stderr.
void submit_spool_job() noexcept {
  std::shared_ptr<SpoolJob> job = std::move(pending_spool_job());
  pending_spool_job().reset();
  if (!job || !job->renderer) return;
  try {
    job->renderer->finish();
    run_lp(job->queue, job->file, job->media, job->title);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillary: the printer job for queue %s was not printed: %s\n",
                 job->queue.c_str(), e.what());
  }
  drop_spool_job(*job);
}

class SpoolSink : public platform::ByteSink {
 public:
  explicit SpoolSink(std::shared_ptr<SpoolJob> job) : job_(std::move(job)) {}
  void write(std::string_view bytes) override {
    if (closed_ || !job_->renderer) throw PrinterError("the printer job is already closed");
    try {
      job_->renderer->feed(bytes);
    } catch (const RenderError& e) {
      // The job cannot be rendered any further: it is given up, and the next opening starts
      // a new one.
      drop_spool_job(*job_);
      if (pending_spool_job() == job_) pending_spool_job().reset();
      throw PrinterError(e.what());
    }
  }
  // Closing "LPT1:" does not end the job: the program may open the printer again.
  void close() override { closed_ = true; }

 private:
  std::shared_ptr<SpoolJob> job_;
  bool closed_ = false;
};

// Splits "pdf:PATH?OPTIONS" or "spool:QUEUE?OPTIONS": the path or queue into target, the
// options parsed. Throws PrinterError for a bad option, a missing path or a queue name that
// is not allowed.
JobOptions parse_destination(const std::string& destination, bool pdf, std::string& target) {
  target = destination.substr(pdf ? 4 : 6);
  std::string option_text;
  if (const auto q = target.find('?'); q != std::string::npos) {
    option_text = target.substr(q + 1);
    target.resize(q);
  }
  JobOptions o = parse_options(option_text, destination);
  if (pdf && target.empty())
    throw PrinterError("printer destination pdf: needs a file name (pdf:PATH)");
  if (!pdf && !valid_queue_name(target))
    throw PrinterError("printer queue name \"" + target +
                       "\" is not allowed (letters, digits, _ . - only)");
  return o;
}

}  // namespace

std::string rendered_destination_fault(const std::string& destination,
                                       const std::filesystem::path& data_dir) {
  const bool pdf = destination.rfind("pdf:", 0) == 0;
  if (!pdf && destination.rfind("spool:", 0) != 0) return {};
  try {
    std::string target;
    const JobOptions o = parse_destination(destination, pdf, target);
    const std::string queue = pdf ? std::string() : target;
    profile_setting(data_dir, queue, o.profile);
    calibration_setting(data_dir, queue);
  } catch (const std::exception& e) {
    // The caller names the destination already.
    std::string fault = e.what();
    const std::string named = "printer destination " + destination + ": ";
    if (fault.rfind(named, 0) == 0) fault.erase(0, named.size());
    return fault;
  }
  return {};
}

void end_rendered_paper() { paper_so_far() = PaperSoFar{}; }

void finish_rendered_printers() noexcept {
  submit_spool_job();
  end_rendered_paper();
}

bool valid_queue_name(const std::string& queue) {
  if (queue.empty() || queue.size() > 127 || queue[0] == '-' || queue[0] == '.') return false;
  return std::all_of(queue.begin(), queue.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
  });
}

SheetProfile profile_setting(const std::filesystem::path& data_dir, const std::string& queue,
                             const std::string& explicit_name) {
  std::string name = explicit_name;
  if (name.empty() && !queue.empty())
    name = render_setting(data_dir, "QUILLARY_PROFILE_" + queue).value_or("");
  if (name.empty()) name = render_setting(data_dir, "QUILLARY_PROFILE").value_or("");
  if (name.empty()) name = "continuous";
  ProfileResult r = load_profile(name, data_dir);
  if (!r.profile) throw RenderError(r.error);
  return *r.profile;
}

Calibration calibration_setting(const std::filesystem::path& data_dir, const std::string& queue) {
  for (const std::string& key : {queue.empty() ? std::string() : "QUILLARY_CALIBRATION_" + queue,
                                 std::string("QUILLARY_CALIBRATION")}) {
    if (key.empty()) continue;
    const auto v = render_setting(data_dir, key);
    if (!v || v->empty()) continue;
    const auto c = parse_calibration(*v);
    if (!c)
      throw RenderError(key + "=" + *v +
                        " is not a calibration (dx,dy,sx,sy: mm within 100, scales 0.5 to 2)");
    return *c;
  }
  return {};
}

std::unique_ptr<platform::ByteSink> open_rendered_printer(const std::string& destination,
                                                          const std::filesystem::path& data_dir,
                                                          int printer_type) {
  const bool pdf = destination.rfind("pdf:", 0) == 0;
  const bool spool = destination.rfind("spool:", 0) == 0;
  if (!pdf && !spool) return nullptr;
  std::string rest;
  const JobOptions o = parse_destination(destination, pdf, rest);
  try {
    if (pdf) {
      RenderOptions r = job_options(o, data_dir, "", printer_type);
      PaperSoFar& paper = paper_so_far();
      const bool goes_on = paper.kept && paper.destination == destination &&
                           paper.data_dir == data_dir && paper.printer_type == printer_type;
      if (!goes_on) {
        paper = PaperSoFar{destination, data_dir, printer_type, job_path(rest, data_dir), "", true};
      }
      r.pdf = paper.pdf;
      if (o.png || setting_on(data_dir, "QUILLARY_RENDER_PNG")) {
        r.png_dir = o.png_dir.empty()
                        ? r.pdf.parent_path()
                        : (o.png_dir.is_relative() ? data_dir / o.png_dir : o.png_dir);
        r.png_stem = r.pdf.stem().string();
      }
      return std::make_unique<PdfSink>(r, paper.bytes);
    }
    RenderOptions r = job_options(o, data_dir, rest, printer_type);
    std::shared_ptr<SpoolJob>& pending = pending_spool_job();
    if (pending && pending->renderer && pending->destination == destination &&
        pending->data_dir == data_dir && pending->printer_type == printer_type)
      return std::make_unique<SpoolSink>(pending);
    // Another destination: the job before it is complete.
    submit_spool_job();
    if (!lp_can_start())
      throw PrinterError("lp: not found (install the print spooler's client, cups-client)");
    const std::string& name = platform::print_job_name();
    r.title = name.empty() ? "Quillary" : name;
    r.pdf = spool_file();
    if (o.png) {
      // The PDF goes to the spooler and away; the pictures stay, in the data directory
      // unless png=DIR names a folder.
      r.png_dir = o.png_dir.empty() ? data_dir
                                    : (o.png_dir.is_relative() ? data_dir / o.png_dir : o.png_dir);
      r.png_stem = "spool-" + rest;
    }
    auto job = std::make_shared<SpoolJob>();
    job->destination = destination;
    job->data_dir = data_dir;
    job->printer_type = printer_type;
    job->queue = rest;
    job->file = r.pdf;
    job->media = lp_media(r.profile);
    job->title = r.title;
    try {
      job->renderer = std::make_unique<StreamRenderer>(r);
    } catch (...) {
      drop_spool_job(*job);
      throw;
    }
    pending = job;
    return std::make_unique<SpoolSink>(job);
  } catch (const RenderError& e) {
    throw PrinterError(e.what());
  }
}

}  // namespace quillary::render
