// SPDX-License-Identifier: MIT
// The whole program (start-up, main loop) run in a child process under an
// input script, for the tests of any folder that need the program itself.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace test_support {

// Runs the program with the input script `script` (named "t.script" in its
// messages) and the given heap budget (0: the default), after in_child (when
// given) has run in the child; the child's exit status, or -1 when it did not
// end normally.
int run_program(const std::string& script, size_t heap = 0,
                const std::function<void()>& in_child = nullptr);

}  // namespace test_support
