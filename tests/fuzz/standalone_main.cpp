// The fuzz targets without libFuzzer: a fixed-seed run of mutated inputs (bit flips, bytes
// put in, taken out or repeated, pieces of another seed, random bytes) from every target's
// seeds, for the short run of the test suite under the sanitizers. scripts/fuzz.sh builds
// the same targets with libFuzzer (clang) for the long, coverage-guided run.
//
//   fuzz_parsers [--runs N] [--seed S] [--target NAME]
//   fuzz_parsers --write-seeds DIR      (the seeds as a starting corpus for libFuzzer)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

std::string mutate(std::string s, const std::vector<std::string>& pool, std::mt19937& rng) {
  const int steps = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < steps; ++i) {
    const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 7) {
      case 0:
        if (!s.empty()) s[at % s.size()] ^= static_cast<char>(1u << (rng() % 8));
        break;
      case 1:
        s.insert(at, 1, static_cast<char>(rng()));
        break;
      case 2:
        if (!s.empty()) s.erase(at % s.size(), 1 + rng() % 16);
        break;
      case 3:
        if (!s.empty()) s.resize(rng() % s.size());
        break;
      case 4: {
        const std::string& other = pool[rng() % pool.size()];
        if (!other.empty()) {
          const std::size_t from = rng() % other.size();
          s.insert(at, other.substr(from, 1 + rng() % 64));
        }
        break;
      }
      case 5:
        if (!s.empty()) s.insert(at, std::string(1 + rng() % 32, s[at % s.size()]));
        break;
      default:
        for (int k = 0; k < 8; ++k) s.insert(at, 1, static_cast<char>(rng()));
        break;
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 20000;
  unsigned seed = 1;
  std::string only, seeds_dir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--write-seeds")) seeds_dir = argv[i + 1];
    if (!std::strcmp(argv[i], "--runs")) runs = std::atol(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    if (!std::strcmp(argv[i], "--target")) only = argv[i + 1];
  }
  const auto& targets = quillary::fuzz::targets();
  if (!seeds_dir.empty()) {
    int n = 0;
    for (std::size_t t = 0; t < targets.size(); ++t)
      for (const std::string& seed_input : targets[t].seeds()) {
        std::ofstream out(seeds_dir + "/seed-" + std::to_string(++n), std::ios::binary);
        out.put(static_cast<char>(t));
        out << seed_input;
      }
    std::printf("fuzz: %d seeds written to %s\n", n, seeds_dir.c_str());
    return 0;
  }
  std::mt19937 rng(seed);
  long done = 0;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    if (!only.empty() && only != targets[t].name) continue;
    std::vector<std::string> pool = targets[t].seeds();
    pool.push_back("");
    const long per_target = only.empty() ? runs / static_cast<long>(targets.size()) : runs;
    for (long i = 0; i < per_target; ++i) {
      std::string input = i < static_cast<long>(pool.size())
                              ? pool[static_cast<std::size_t>(i)]
                              : mutate(pool[rng() % pool.size()], pool, rng);
      input.insert(input.begin(), static_cast<char>(t));
      quillary::fuzz::run_one(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      // Inputs that got far are kept to mutate further, as a small corpus.
      if (rng() % 64 == 0 && pool.size() < 256) pool.push_back(input.substr(1));
      ++done;
    }
    std::printf("%-16s %ld inputs\n", targets[t].name, per_target);
  }
  std::printf("fuzz: %ld executions, 0 crashes (seed %u)\n", done, seed);
  return 0;
}
