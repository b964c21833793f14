// The chunk sort with merging of the index builders: its result is byte for byte a plain
// stable sort of the records, whatever the chunk boundaries, the equal keys and the key
// length; and the merge of runs on its own, at the edges of the tree of runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run/chunk_sort.h"
#include "run/merge.h"

namespace quillary::run {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "chunk-sort-test-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void write(const char* name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string read(const char* name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// n records of key_length + 2 bytes (key, CR LF). Keys are drawn from `distinct` keys made of
// four byte values (blank, 'A', 0x7F and 0xE1, so that bytes above 127 must sort last), which
// share their first eight bytes often and differ in the last byte as well; few distinct keys
// make many equal ones.
std::string records(std::size_t n, std::size_t key_length, std::size_t distinct, unsigned seed) {
  static const char kBytes[] = {' ', 'A', '\x7F', '\xE1'};
  std::mt19937 rng(seed);
  std::vector<std::string> pool(distinct);
  for (std::string& k : pool) {
    k.assign(key_length, ' ');
    for (std::size_t i = 0; i < key_length; ++i)
      k[i] = kBytes[i < 6 ? rng() % 2 : rng() % 4];  // a short common stretch first
  }
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += pool[rng() % distinct] + "\r\n";
  return out;
}

// The reference: the records sorted byte-wise on their keys by a plain stable sort.
std::string stable_sorted(const std::string& bytes, std::size_t key_length) {
  const std::size_t len = key_length + 2;
  std::vector<std::string> recs;
  for (std::size_t i = 0; i + len <= bytes.size(); i += len) recs.push_back(bytes.substr(i, len));
  std::stable_sort(recs.begin(), recs.end(), [&](const std::string& a, const std::string& b) {
    return a.compare(0, key_length, b, 0, key_length) < 0;
  });
  std::string out;
  for (const std::string& r : recs) out += r;
  return out;
}

TEST(ChunkSort, GivesTheBytesOfAPlainStableSortForEveryChunking) {
  struct KeyKind {
    std::size_t key_length, per_key_cost, memory_limit, default_chunk;
  };
  // The account-number keys (chunks of 3000) and the name keys (chunks of 1250).
  for (const KeyKind kind : {KeyKind{10, 10, 38000, 3000}, KeyKind{27, 28, 35000, 2000}}) {
    const std::size_t c =
        plan_chunks(65535, kind.per_key_cost, kind.memory_limit, kind.default_chunk).chunk_size;
    struct Case {
      std::size_t n, distinct;
    };
    for (const Case t :
         {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{c - 1, 5000}, Case{c, 5000}, Case{c + 1, 5000},
          Case{2 * c, 3}, Case{3 * c + 7, 40}, Case{17 * c + 1, 1}, Case{65535, 60000}}) {
      SCOPED_TRACE("key length " + std::to_string(kind.key_length) + ", N = " +
                   std::to_string(t.n) + ", " + std::to_string(t.distinct) + " distinct keys");
      Folder f;
      const std::string input =
          records(t.n, kind.key_length, t.distinct, static_cast<unsigned>(t.n));
      f.write("IN", input);
      SortSpec sort_spec;
      sort_spec.record_length = kind.key_length + 2;
      sort_spec.key_length = kind.key_length;
      sort_spec.plan = plan_chunks(t.n, kind.per_key_cost, kind.memory_limit, kind.default_chunk);
      sort_spec.trailer = "**\r\n";
      std::uint64_t last_told = 0;
      chunk_sort(
          {f.dir / "IN", f.dir / "TINDX", f.dir / "MERGA"}, t.n, sort_spec,
          [&](std::uint64_t before, std::uint64_t written) { last_told = before + written; });
      EXPECT_EQ(f.read("TINDX"), stable_sorted(input, kind.key_length) + sort_spec.trailer);
      EXPECT_FALSE(fs::exists(f.dir / "MERGA"));
      EXPECT_EQ(last_told, t.n);
    }
  }
}

TEST(ChunkSort, AChunkInOrderKeepsThePositionsOfEqualKeys) {
  for (std::size_t len : {3u, 8u, 9u, 27u}) {
    const std::string recs = records(1250, len, 30, static_cast<unsigned>(len));
    KeyArray keys;
    keys.key_length = len;
    keys.size = 1250;
    for (std::size_t i = 0; i < keys.size; ++i)
      keys.bytes.insert(keys.bytes.end(), recs.begin() + i * (len + 2),
                        recs.begin() + i * (len + 2) + len);
    std::vector<std::uint32_t> want(keys.size);
    for (std::uint32_t i = 0; i < want.size(); ++i) want[i] = i;
    std::stable_sort(want.begin(), want.end(), [&](std::uint32_t a, std::uint32_t b) {
      return compare_keys(keys.key(a), keys.key(b), len) < 0;
    });
    EXPECT_EQ(sorted_order(keys), want) << "key length " << len;
  }
}

// Runs written one after another, merged: every record in key order, of equal keys the one
// of the later run first. The merge copies each record's two bytes after the key as they
// are, so the runs are told apart by their number written there.
TEST(MergeRuns, TakesEqualKeysFromTheLaterRunFirstWhateverTheNumberOfRuns) {
  for (std::size_t len : {3u, 10u}) {
    for (std::size_t run_count : {0u, 1u, 2u, 3u, 5u, 8u, 9u, 53u}) {
      SCOPED_TRACE("key length " + std::to_string(len) + ", " + std::to_string(run_count) +
                   " runs");
      Folder f;
      std::mt19937 rng(static_cast<unsigned>(run_count));
      std::string bytes;
      std::vector<std::uint64_t> sizes;
      std::vector<std::pair<std::string, std::size_t>> want;  // key, run
      for (std::size_t r = 0; r < run_count; ++r) {
        // Run 1 is empty, to show that an empty run drops out at once.
        const std::size_t size = r == 1 ? 0 : rng() % 300;
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < size; ++i) {
          // Keys that share their first eight bytes and differ in the last one.
          std::string k(len, ' ');
          k[0] = static_cast<char>('A' + rng() % 3);
          k[len - 1] = static_cast<char>(rng() % 3);
          keys.push_back(k);
        }
        std::sort(keys.begin(), keys.end());
        for (const std::string& k : keys) {
          bytes += k + static_cast<char>(r) + "\n";
          want.emplace_back(k, r);
        }
        sizes.push_back(size);
      }
      f.write("MERGA", bytes);
      merge_runs(f.dir / "MERGA", sizes, len, f.dir / "TINDX", nullptr, "END");
      std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
      });
      std::string expected;
      for (const auto& [k, r] : want) expected += k + static_cast<char>(r) + "\n";
      EXPECT_EQ(f.read("TINDX"), expected + "END");
    }
  }
}

}  // namespace
}  // namespace quillary::run
