// SPDX-License-Identifier: MIT
// The real main: reads the command line, installs the front end (the window,
// or the headless script run) and hands over to the program, which ends the
// process itself.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "help/help.h"
#include "host/options.h"
#include "host/script/probe.h"
#include "host/script/script.h"
#include "host/search/search.h"
#include "interchange/interchange.h"
#include "interchange/text_lines.h"
#include "life/heap.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/mouse.h"
#include "shell/shell.h"
#ifdef BRINDLEX_HAVE_SDL
#include "host/window/window.h"
#endif

int main(int argc, char** argv) {
  host::Options opt;
  std::string error;
  if (!host::parse_options(argc, argv, opt, error)) {
    std::fprintf(stderr, "brindlex: %s\n%s", interchange::shown(error).c_str(),
                 host::usage().c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(host::usage().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::puts(host::kVersionText);
    return 0;
  }
  if (!opt.convert_in.empty()) return interchange::convert(opt.convert_in, opt.convert_out);
  if (!opt.search.empty()) return host::search::run_search(opt);
  if (!opt.merge.empty()) return host::search::run_merge(opt);

  std::vector<host::ScriptLine> script;
  if (!opt.script.empty() && !host::load_script(opt.script, script, error)) {
    std::fprintf(stderr, "brindlex: %s\n", interchange::shown(error).c_str());
    return 3;
  }

  if (opt.speed >= 0) pc::set_go_speed(opt.speed);
  if (opt.heap >= 0) brindlex::set_heap_budget(size_t(opt.heap));
  pc::mouse::install(!opt.no_mouse);

  // The help file and the window's module are found beside the executable,
  // wherever it is installed.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string program_dir = ec ? std::string() : exe.parent_path().string();

  // The front ends live until the program ends the process (it may still
  // present or beep from its exit handlers), so they are never destroyed;
  // nor is the window's module ever unloaded, which the handlers it
  // registers point into.
  std::unique_ptr<host::Host> window, driver;
  if (!opt.headless) {
#ifdef BRINDLEX_HAVE_SDL
    window = host::open_window(program_dir, opt.scale, error);
#else
    error = "this build has no window: use --headless --script FILE";
#endif
    if (!window) {
      std::fprintf(stderr, "brindlex: %s\n", error.c_str());
      return 2;
    }
  }
  if (!opt.script.empty()) {
    auto scripted =
        std::make_unique<host::ScriptHost>(std::move(script), opt.script, nullptr, window.get());
    scripted->start_when(host::keyboard_called);
    driver = std::move(scripted);
  }

  host::Host* front = driver ? driver.get() : window.get();
  driver.release();
  window.release();
  host::install(front);

  if (!program_dir.empty()) brindlex::set_program_dir(program_dir.c_str());
  host::probe_program();
  brindlex::program_main();
}
