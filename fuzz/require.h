// SPDX-License-Identifier: MIT
// A fuzz target's checks: a broken promise aborts, which libFuzzer reports
// as a crash with the input that showed it.
#pragma once
#include <cstdlib>

namespace fuzz {

inline void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
