// The parsers of outside bytes, each as a fuzz target: the bytes are whatever a damaged
// file, a hand-edited one or a stranger's could hold. A target returns normally for every
// input; a crash, a sanitizer report or an exception a parser must not throw is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillary::fuzz {

struct Target {
  const char* name;
  void (*run)(std::string_view bytes);
  std::vector<std::string> (*seeds)();  // sound inputs to start mutating from
};

const std::vector<Target>& targets();

// The first byte chooses the target (modulo the number of targets), the rest is its input.
void run_one(const std::uint8_t* data, std::size_t size);

}  // namespace quillary::fuzz
