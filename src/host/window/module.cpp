// SPDX-License-Identifier: MIT
// Loads the window's module at the moment a window opens. The module takes
// everything but SDL from the program itself (the program exports its
// symbols), so there is one emulated PC and one program state whichever front
// end runs.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>

#include "host/window/window.h"

namespace host {
namespace {

// The install's place for the module, relative to the program's folder.
constexpr const char* kModuleDir = "/../" BRINDLEX_WINDOW_MODULE_DIR "/";

}  // namespace

std::unique_ptr<Host> open_window(const std::string& program_dir, int scale, std::string& error) {
  // Without a display there is nothing to load SDL for.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    error =
        "no display to open a window on: set DISPLAY, or run under xvfb-run "
        "(or use --headless --script FILE)";
    return nullptr;
  }
  std::string path;
  for (const std::string& dir : {program_dir + "/", program_dir + kModuleDir}) {
    struct stat st;
    if (stat((dir + kWindowModule).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      path = dir + kWindowModule;
      break;
    }
  }
  if (path.empty()) {
    error = std::string("cannot open a window: its module ") + kWindowModule +
            " is neither beside the program nor in " + program_dir + kModuleDir +
            " (or use --headless --script FILE)";
    return nullptr;
  }
  // Every symbol bound at once: a module that needs what this program lacks
  // fails here, with the reason, not in the middle of a frame.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry =
      module ? reinterpret_cast<OpenWindowEntry>(dlsym(module, kOpenWindowEntry)) : nullptr;
  if (!entry) {
    const char* why = dlerror();
    error = "cannot open a window: the module " + path + " cannot be loaded (" +
            (why ? why : "no entry point") + ")";
    return nullptr;
  }
  return std::unique_ptr<Host>(entry(scale, &error));
}

}  // namespace host
