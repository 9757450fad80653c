// SPDX-License-Identifier: MIT
// Vary: the marked pattern R is lifted out of the universe, leaving U, and each
// trial puts R back at one displacement of the marked range over U and runs Go
// on it. With several phases the series is repeated with R advanced one
// generation at a time, alone and cut to its rectangle.
#include "vary/vary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "files/files.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/keys.h"
#include "select/select.h"
#include "shell/go.h"
#include "vary/placement.h"
#include "views/cursor.h"
#include "views/magnifier.h"

namespace brindlex {

menu_entry vary_menu[] = {
    {'n', "Next", 0, 0, 0}, {'c', "Continue", 0, 0, 0}, {'s', "Save", 0, 0, 0},
    {'q', "Quit", 0, 0, 0}, {0x20, "", 0, 0, 0},
};

int vary_phases(const char* answer) {
  const long n = std::strtol(answer, nullptr, 10);
  if (n <= 0) return 1;
  return n > 32767 ? 32767 : static_cast<int>(n);
}

namespace {

using pc::key::EnterChar, pc::key::EscChar, pc::key::lower;
constexpr int kRightButton = 1;

// The state of one run.
struct Run {
  int top, left, bottom, right;  // the Region, ordered
  int rb, cb, re, ce;            // the Range as marked
  rgn_row* R = nullptr;          // the Region's pattern
  rgn_row* U = nullptr;          // the universe without the Region
  int dy = 0, dx = 0;            // the displacement of the current trial
  char name[13] = {};            // a file saved from a trial
};

enum class After { Next, Quit };

// The universe without the Region, as every trial starts from it.
void put_back_u(const Run& run) {
  clrlife();
  rest_rgn(run.U, 0, 0);
}

void release(Run& run) {
  free_rgn(run.R);
  free_rgn(run.U);
  run.R = run.U = nullptr;
}

// The starting position of the current trial.
void put_trial(const Run& run) { vary_put_trial(run.U, run.R, run.top, run.left, run.dy, run.dx); }

// Ways out that keep the universe as it stood before Vary: the Region's
// pattern goes back over the cleared Region before it is released.
void give_back_region(Run& run) {
  rest_rgn(run.R, run.top, run.left);
  release(run);
}

enum class SaveResult { Saved, Cancelled, Failed };

// Save from the Vary menu: the trial's starting position as a whole-universe
// pattern file, written beside any old one and renamed over it only when
// whole, so a failure leaves no file and destroys none.
SaveResult save(Run& run) {
  const char* answer = msggets("Vary Save: file", "");
  if (!*answer) {
    msg("Vary Save - \aCancel\a");
    return SaveResult::Cancelled;
  }
  std::memset(run.name, 0, sizeof run.name);
  std::strncpy(run.name, answer, 8);
  // With zoom on the universe lives in the off-screen image where the
  // starting position is built: it is kept first, before any file is touched.
  rgn_row* z = nullptr;
  if (zoom_on) {
    z = t_save_rgn(0, 0, liferows - 1, lifecols - 1);
    if (!z) {
      msg("\aVary Save FAILED - out of mem\a");
      return SaveResult::Failed;
    }
  }
  int failed = 0;
  FILE* f = wrt_open(run.name, &failed);
  if (!f) {
    free_rgn(z);
    if (failed) {
      msg("\aVary Save FAILED\a");
      return SaveResult::Failed;
    }
    msg("Vary Save - \aCancel\a");
    return SaveResult::Cancelled;
  }
  msg("Saving %s...", run.name);
  set_lifeseg(lifeimage);
  put_trial(run);
  write_rgn(f, 0, 0, liferows - 1, lifecols - 1);
  if (zoom_on) {
    clrlife();
    rest_rgn(z, 0, 0);
    free_rgn(z);
  } else {
    // The screen kept the running trial throughout.
    cga_lifeseg();
  }
  const int written = safe_commit(f);
  // The change flags described the off-screen work: rebuilt from the cells.
  initlife();
  if (written != 0) {
    msg("\aVary Save FAILED\a");
    return SaveResult::Failed;
  }
  msg("");
  return SaveResult::Saved;
}

// One trial: R at the displacement over U, run until the user goes on.
After trial(Run& run) {
  rest_rgn(run.R, run.top + run.dy, run.left + run.dx);
  gen = 0;
  mag();
  bool run_on = true;
  for (;;) {
    if (run_on) {
      do_go();
      if (kb_scan_rdy()) {
        const uint8_t ch = lower(kb_rd_scan() & 0xFF);
        if (ch == 'n' || ch == EnterChar) break;
      }
    }
    run_on = true;
    mcs();
    if (m_btn_rdy()) {
      int y, x;
      shortcut = m_get_btn(&y, &x) == kRightButton ? 1 : 0;
    } else {
      shortcut = 0;
    }
    const uint8_t k = lower(menu_get(vary_menu, "") & 0xFF);
    mch();
    if (k == EnterChar || k == 'n') break;
    if (k == 's') {
      const bool to_next = shortcut;
      shortcut = 0;
      const SaveResult saved = save(run);
      // A failure's message stays on the line until the next choice.
      if (saved == SaveResult::Failed) run_on = false;
      if (saved == SaveResult::Saved && to_next) break;
      continue;
    }
    if (k == 'q' || k == EscChar) {
      if (k == EscChar) msg_cancel();
      release(run);
      mag();
      main_putmenu();
      mcs();
      return After::Quit;
    }
  }
  put_back_u(run);
  return After::Next;
}

// R after one more generation, computed alone in the off-screen image and cut
// to the Region. Returns -1 when there was no memory for it.
int advance(Run& run) {
  set_lifeseg(lifeimage);
  run.R = vary_next_phase(run.R, run.top, run.left, run.bottom, run.right);
  if (!zoom_on) cga_lifeseg();
  // Back in the universe's own image, U rebuilds its cells and change flags,
  // which the work in the off-screen image no longer describes.
  put_back_u(run);
  return run.R ? 0 : -1;
}

void fail_out_of_mem() {
  msg("Vary FAILED: out of mem");
  main_putmenu();
  mcs();
}

}  // namespace

void vary() {
  menu_do(vary_menu, "Vary:", "Vary:");
  Run run;
  if (get_rgn(&run.top, &run.left, &run.bottom, &run.right, "Vary: Region", 1) != 0 ||
      get_rgn(&run.rb, &run.cb, &run.re, &run.ce, "Vary: Range", 0) != 0) {
    msg_cancel();
    main_putmenu();
    return;
  }
  mch();
  const vary_steps steps = vary_range_steps(run.rb, run.cb, run.re, run.ce);

  run.R = t_save_rgn(run.top, run.left, run.bottom, run.right);
  if (!run.R) {
    fail_out_of_mem();
    return;
  }
  do_clr_rgn(run.top, run.left, run.bottom, run.right);
  run.U = t_save_rgn(0, 0, liferows - 1, lifecols - 1);
  if (!run.U) {
    give_back_region(run);
    fail_out_of_mem();
    return;
  }

  const char* answer = msggets("Phases", "1");
  if (!*answer) {
    give_back_region(run);
    main_putmenu();
    mcs();
    msg_cancel();
    return;
  }
  const int phases = vary_phases(answer);

  for (int p = 0; p < phases; ++p) {
    if (phases > 1)
      msg("Phase = %d", p + 1);
    else
      msg("");
    for (long k = 0; k < steps.count(); ++k) {
      vary_displacement(steps, k, &run.dy, &run.dx);
      if (trial(run) == After::Quit) return;
    }
    if (p + 1 < phases && advance(run) != 0) {
      mag();
      release(run);
      fail_out_of_mem();
      return;
    }
  }
  mag();
  release(run);
  msg("");
  mcs();
  main_putmenu();
}

}  // namespace brindlex
