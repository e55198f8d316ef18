// The libFuzzer entry of one fuzz target: the check named at build time, and
// a crash (so that libFuzzer keeps the input) on any finding.
#include <cstdio>
#include <cstdlib>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string findings = dai::fuzz::DAICONV_FUZZ_CHECK(data, size);
  if (!findings.empty()) {
    std::fputs(findings.c_str(), stderr);
    std::abort();
  }
  return 0;
}
