// The entry point libFuzzer calls (clang -fsanitize=fuzzer): scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillary::fuzz::run_one(data, size);
  return 0;
}
