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
        capacity_(block_records),
        buf_(new char[block_records * record_length]) {}

  bool done() const { return pos_ == held_ && next_ == end_; }
  // The record in hand; valid until advance().
  const char* current() {
    if (pos_ == held_) fill();
    return buf_.get() + pos_ * length_;
  }
  void advance() { ++pos_; }

 private:
  void fill() {
    const std::uint64_t want = std::min<std::uint64_t>(capacity_, end_ - next_);
    const std::size_t bytes = static_cast<std::size_t>(want * length_);
    const std::size_t got = file_.read_at(next_ * length_, buf_.get(), bytes);
    // A work file cut short reads as blank records, as the chunk loading does.
    if (got < bytes) std::memset(buf_.get() + got, ' ', bytes - got);
    next_ += want;
    held_ = static_cast<std::size_t>(want);
    pos_ = 0;
  }

  platform::RawFile& file_;
  std::uint64_t next_, end_;
  std::size_t length_;
  std::size_t capacity_;         // records the buffer holds
  std::unique_ptr<char[]> buf_;  // filled by each read before it is used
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

  // A tree of losers over the runs' records in hand: each inner node keeps the run that lost
  // the match played there, the root's winner goes out next, and only the matches on the
  // winner's path are played again, one per level. A run that is used up loses every match;
  // of equal keys the later run wins. Each head keeps its key's first sixteen bytes as one
  // number that orders as they do, so a match is one comparison of two numbers (its result
  // taken without a branch) unless the numbers are equal.
  __extension__ typedef unsigned __int128 Prefix;
  constexpr Prefix kUsedUp = ~Prefix{0};
  struct Head {
    Prefix prefix = kUsedUp;
    const char* key = nullptr;  // nullptr: no records left
  };
  std::size_t leaves = 1;
  while (leaves < cursors.size()) leaves *= 2;
  std::vector<Head> heads(leaves);
  auto load = [&](std::size_t r) {
    RunCursor& c = *cursors[r];
    if (c.done()) {
      heads[r] = Head{};
    } else {
      const char* key = c.current();
      const std::uint64_t low = key_length > 8 ? key_prefix(key + 8, key_length - 8) : 0;
      heads[r] = {(Prefix{key_prefix(key, key_length)} << 64) | low, key};
    }
  };
  for (std::size_t r = 0; r < cursors.size(); ++r) load(r);
  // Equal numbers: a used-up run, equal first sixteen bytes, or a key of all 0xFF bytes.
  auto wins_tie = [&](std::size_t a, std::size_t b) {
    const Head& x = heads[a];
    const Head& y = heads[b];
    if (!y.key) return x.key != nullptr || a > b;
    if (!x.key) return false;
    if (key_length > 16) {
      const int c = compare_keys(x.key + 16, y.key + 16, key_length - 16);
      if (c != 0) return c < 0;
    }
    return a > b;
  };
  auto wins = [&](std::size_t a, std::size_t b) {  // run a's record goes out before run b's
    const Prefix x = heads[a].prefix, y = heads[b].prefix;
    if (__builtin_expect(x == y, 0)) return wins_tie(a, b);
    return x < y;
  };
  std::vector<std::size_t> loser(leaves);
  {
    std::vector<std::size_t> winner(2 * leaves);
    for (std::size_t r = 0; r < leaves; ++r) winner[leaves + r] = r;
    for (std::size_t node = leaves - 1; node >= 1; --node) {
      const std::size_t a = winner[2 * node], b = winner[2 * node + 1];
      const bool a_wins = wins(a, b);
      winner[node] = a_wins ? a : b;
      loser[node] = a_wins ? b : a;
    }
    loser[0] = winner[1];  // the overall winner (the only leaf when there is one run)
  }

  BlockWriter out(tindx);
  std::uint64_t written = 0;
  for (std::size_t top = loser[0]; heads[top].key;) {
    out.write(heads[top].key, rec_len);
    cursors[top]->advance();
    load(top);
    // The winner's number travels up with it, so each level loads only the loser's.
    Prefix top_prefix = heads[top].prefix;
    for (std::size_t node = (leaves + top) / 2; node >= 1; node /= 2) {
      const std::size_t other = loser[node];
      const Prefix other_prefix = heads[other].prefix;
      const bool other_wins = __builtin_expect(other_prefix == top_prefix, 0)
                                  ? wins_tie(other, top)
                                  : other_prefix < top_prefix;
      loser[node] = other_wins ? top : other;
      top = other_wins ? other : top;
      top_prefix = other_wins ? other_prefix : top_prefix;
    }
    ++written;
    if (progress && written % 20 == 0) progress(0, written);
  }
  out.write(trailer);
  out.finish(false);
  if (progress) progress(0, written);
}

}  // namespace quillary::run
