// SPDX-License-Identifier: MIT
// The program in a child process under an input script (program_support.h).
#include "program_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "host/script/probe.h"
#include "host/script/script.h"
#include "host/script/script_parse.h"
#include "life/heap.h"
#include "pc/cga.h"
#include "pc/host.h"
#include "pc/mouse.h"
#include "shell/shell.h"

namespace test_support {

int run_program(const std::string& script, size_t heap, const std::function<void()>& in_child) {
  // Empties every stdio buffer before the fork; otherwise the child would inherit unwritten text
  // and could print it a second time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<host::ScriptLine> lines;
    std::string error;
    if (!host::parse_script(script, "t.script", lines, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      // Leaves without the exit handlers and stdio flush inherited from the test process; the
      // caller sees 90 for a script that does not parse.
      _exit(90);
    }
    pc::reset();
    pc::mouse::install(true);
    if (heap) brindlex::set_heap_budget(heap);
    // Runs after the reset and the heap budget, so what it sets up is not undone by them.
    if (in_child) in_child();
    auto* driver = new host::ScriptHost(std::move(lines), "t.script");
    driver->start_when(host::keyboard_called);
    host::install(driver);
    host::probe_program();
    brindlex::program_main();
  }
  int status = 0;
  // A failed fork is tested first, since waitpid(-1) would wait for any child.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
