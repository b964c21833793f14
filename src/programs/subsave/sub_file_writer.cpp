#include "programs/subsave/sub_file_writer.h"

#include <system_error>

#include "core/records.h"
#include "programs/subsave/sub_file.h"

namespace quillary::subsave {

namespace {

constexpr std::uint64_t kRecord = core::kMasterRecordLength;

}  // namespace

SubFileWriter::SubFileWriter(const std::filesystem::path& path, std::uint64_t keep)
    : path_(path), keep_(keep) {
  std::error_code ec;
  const std::uint64_t size =
      std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (!ec && size > keep) std::filesystem::resize_file(path, keep, ec);
  if (ec)
    throw platform::FileError(platform::FileError::Kind::kIo,
                              "cannot write " + path.filename().string() + ": " + ec.message());
  // Write-behind hands the blocks to the disk while the copy goes on, so that the flush at
  // the end, which the copy still waits for, has little left to do.
  out_ = std::make_unique<run::BlockWriter>(path, platform::RawFile::Mode::kAppend,
                                            /*write_behind=*/true);
}

SubFileWriter::~SubFileWriter() = default;

void SubFileWriter::write_entry(const char* record) { out_->write(record, kRecord); }

void SubFileWriter::write_end_mark() { out_->write(kEndMark); }

void SubFileWriter::finish() {
  out_->finish(/*sync=*/true);
  out_.reset();
}

std::uint64_t SubFileWriter::cut_back() {
  // Closing the file may write no more: what the disk took is what counts.
  out_.reset();
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(path_, ec);
  if (ec || size <= keep_) return 0;
  const std::uint64_t entries = (size - keep_) / kRecord;
  const std::uint64_t whole = keep_ + entries * kRecord;
  if (size != whole) std::filesystem::resize_file(path_, whole, ec);
  return entries;
}

}  // namespace quillary::subsave
