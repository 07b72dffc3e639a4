// One libFuzzer target, chosen at build time by FUZZ_CHECK (a function of fuzz/checks.h): any fault it
// finds aborts with its description, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const fuzz::Fault fault = fuzz::FUZZ_CHECK({data, size})) {
    std::fprintf(stderr, "fault: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
