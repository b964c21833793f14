#include "run/merge.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "run/record_stream.h"

namespace quillary::run {

namespace {

// What the read buffers of all runs share, and the least one run gets.
constexpr std::size_t kMergeBufferBudget = 512 * 1024;
constexpr std::size_t kLeastRecordsPerRead = 64;

// One run's records, read a block at a time from the shared work file.
class RunCursor {
 public:
  RunCursor(platform::RawFile& file, std::uint64_t first, std::uint64_t count,
            std::size_t record_length, std::size_t block_records)
      : file_(file),
        next_(first),
        end_(first + count),
        length_(record_length),
        buf_(block_records * record_length) {}

  bool done() const { return pos_ == held_ && next_ == end_; }
  // The record in hand; valid until advance().
  const char* current() {
    if (pos_ == held_) fill();
    return buf_.data() + pos_ * length_;
  }
  void advance() { ++pos_; }

 private:
  void fill() {
    const std::uint64_t want = std::min<std::uint64_t>(buf_.size() / length_, end_ - next_);
    const std::size_t bytes = static_cast<std::size_t>(want * length_);
    const std::size_t got = file_.read_at(next_ * length_, buf_.data(), bytes);
    // A work file cut short reads as blank records, as the chunk loading does.
    if (got < bytes) std::memset(buf_.data() + got, ' ', bytes - got);
    next_ += want;
    held_ = static_cast<std::size_t>(want);
    pos_ = 0;
  }

  platform::RawFile& file_;
  std::uint64_t next_, end_;
  std::size_t length_;
  std::vector<char> buf_;
  std::size_t held_ = 0, pos_ = 0;
};

}  // namespace

void merge_runs(const std::filesystem::path& runs, const std::vector<std::uint64_t>& run_sizes,
                std::size_t key_length, const std::filesystem::path& tindx,
                const SortProgress& progress, std::string_view trailer) {
  const std::size_t rec_len = key_length + 2;
  platform::RawFile file(runs, platform::RawFile::Mode::kRead);
  const std::size_t share = kMergeBufferBudget / std::max<std::size_t>(run_sizes.size(), 1);
  const std::size_t block_records = std::max(kLeastRecordsPerRead, share / rec_len);

  std::vector<std::unique_ptr<RunCursor>> cursors;
  std::uint64_t first = 0;
  for (std::uint64_t size : run_sizes) {
    cursors.push_back(std::make_unique<RunCursor>(file, first, size, rec_len, block_records));
    first += size;
  }

  // A heap of the runs with records left, each with its record in hand, smallest key on top;
  // of equal keys the later run is on top.
  struct Head {
    const char* key;
    std::size_t run;
  };
  std::vector<Head> heap;
  for (std::size_t r = 0; r < cursors.size(); ++r)
    if (!cursors[r]->done()) heap.push_back({cursors[r]->current(), r});
  auto after = [key_length](const Head& a, const Head& b) {  // a goes out after b
    const int c = compare_keys(a.key, b.key, key_length);
    return c != 0 ? c > 0 : a.run < b.run;
  };
  std::make_heap(heap.begin(), heap.end(), after);

  BlockWriter out(tindx);
  std::uint64_t written = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    Head& h = heap.back();
    RunCursor& c = *cursors[h.run];
    out.write(h.key, rec_len);
    c.advance();
    if (c.done()) {
      heap.pop_back();
    } else {
      h.key = c.current();
      std::push_heap(heap.begin(), heap.end(), after);
    }
    ++written;
    if (progress && written % 20 == 0) progress(0, written);
  }
  out.write(trailer);
  out.finish(false);
  if (progress) progress(0, written);
}

}  // namespace quillary::run
