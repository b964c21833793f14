// The floor of a transfer: a statically linked program that replaces itself with itself
// N times (N the first argument) and then ends. The same exec a transfer does, with no
// dynamic loading and no work of its own; transfer_bench times chains of it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (n <= 0) return 0;
  char next[24];
  std::snprintf(next, sizeof next, "%ld", n - 1);
  char* args[] = {argv[0], next, nullptr};
  execv("/proc/self/exe", args);
  return 1;
}
