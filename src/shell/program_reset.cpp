// SPDX-License-Identifier: MIT
// A new start in the same process: the emulated PC switched on again and
// every subsystem's state as a new process has it, the snapshots released
// by their owners before the heap's counts start again.
#include "console/screen.h"
#include "desktop/desktop.h"
#include "files/files.h"
#include "help/help.h"
#include "life/heap.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/cga.h"
#include "select/region.h"
#include "shell/commands.h"
#include "shell/go.h"
#include "shell/shell.h"
#include "trace/trace.h"
#include "views/magnifier.h"

namespace brindlex {

void program_reset() {
  pc::reset();
  reset_commands();
  reset_desktop();
  go_running = false;
  reset_files();
  reset_help();
  reset_trace();
  reset_regions();
  reset_views();
  reset_console();
  reset_snapshots();
  reset_life();
  reset_heap();
}

}  // namespace brindlex
