// Rendered printer destinations, for QUILLARY_PRINTER:
//
//   pdf:PATH[?OPTIONS]   every print job becomes the PDF PATH (relative to the data
//                        directory), replacing the one before; a PATH ending in "/" (or an
//                        existing folder) gets a new job-0001.pdf, job-0002.pdf, ... per job
//   spool:QUEUE[?OPTIONS] every job is rendered to a PDF and handed to the print spooler
//                        with "lp -d QUEUE -o media=PAPER -t TITLE FILE" (run without a
//                        shell; QUEUE is letters, digits and _ . - only) when the program's
//                        printing ends; PAPER is the profile's (Letter, Legal, A4 or
//                        Custom.WxHin), TITLE the data set and the program ("DEMO - LBLPRINT")
//
// A job is one program's printing: every opening of the same destination by one program.
//
// OPTIONS, joined by "&": png (a picture of every page beside the PDF, PATH-001.png, ...;
// for spool: in the data directory, spool-QUEUE-001.png, ...), png=DIR (the pictures in
// DIR), outline (the sheet drawn faintly on the pictures), profile=NAME (the sheet
// profile), dpi=N (picture resolution, 36 to 600).
// Settings (environment or quillary.conf): QUILLARY_PROFILE (the profile when none is
// given), QUILLARY_PROFILE_<QUEUE> (for one spooler queue), QUILLARY_RENDER_PNG=1 (pictures
// for every pdf: job), QUILLARY_CALIBRATION and QUILLARY_CALIBRATION_<QUEUE> (calibration.h).
//
// Printers that understand the codes themselves take the stream as it is through the raw
// queue: command:lp -d QUEUE -o raw
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/devices.h"
#include "render/renderer.h"

namespace quillary::render {

// The factory the platform calls for every printer destination (platform::PrinterFactory):
// nullptr when the destination is not pdf: or spool:; throws platform::PrinterError when it
// is one but cannot be opened (a bad option, queue name or setting, an unwritable path).
std::unique_ptr<platform::ByteSink> open_rendered_printer(const std::string& destination,
                                                          const std::filesystem::path& data_dir,
                                                          int printer_type);

// A pdf: destination opened again by the same program goes on printing on the pages of the
// time before, as a printer does between two openings of "LPT1:"; the program's end starts
// new paper. This ends it at once: the next opening starts a new PDF.
void end_rendered_paper();

// The end of a program's printing (registered as the platform's printer finisher): the
// pending spool: job, everything the program printed to that queue, goes to the spooler as
// one job (a refusal is reported on stderr), and pdf: paper ends.
void finish_rendered_printers() noexcept;

// What is wrong with a pdf: or spool: destination before anything is printed: a bad option
// or value, a missing path, a queue name that is not allowed, a profile or calibration
// setting that does not parse. Empty when it is sound or not a rendered destination.
std::string rendered_destination_fault(const std::string& destination,
                                       const std::filesystem::path& data_dir);

// A spooler queue name that can be handed to lp as it stands.
bool valid_queue_name(const std::string& queue);

// The profile and calibration settings for a job (queue empty for pdf: jobs). Throws
// RenderError for a setting that does not parse.
SheetProfile profile_setting(const std::filesystem::path& data_dir, const std::string& queue,
                             const std::string& explicit_name);
Calibration calibration_setting(const std::filesystem::path& data_dir, const std::string& queue);

}  // namespace quillary::render
