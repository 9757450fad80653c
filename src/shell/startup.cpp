// SPDX-License-Identifier: MIT
// The program's spine: taking over the screen, the title and its short life,
// loading the universe saved on the last Quit, the main loop, and Quit.
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "desktop/desktop.h"
#include "files/files.h"
#include "help/help.h"
#include "life/cells.h"
#include "life/life.h"
#include "life/snapshot.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/keys.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "views/magnifier.h"

namespace brindlex {

namespace {

constexpr const char* kSaveFile = "brindlex.sav";
constexpr const char* kTitle = "    Brindlex - Version 1.00";
constexpr const char* kTitleCopyright = "Copyright (c) 2026 The Brindlex authors";
constexpr int kDemoGenerations = 16;
constexpr int kDemoPace = 8;  // generations a second, so the title visibly dissolves

bool input_pending() { return kb_scan_rdy() != 0 || m_btn_rdy() != 0; }

// The demonstration: the title's own pixels live for a few generations, in
// place, until a key or a click asks for attention (neither is taken).
void demonstrate() {
  for (int i = 0; i < kDemoGenerations; ++i) {
    if (input_pending()) return;
    pc::pace_generation(kDemoPace);
    if (input_pending()) return;
    dolife();
  }
}

// The rectangle read from the save file, from the off-screen image into the
// universe on the screen, cell by cell so that the change flags follow.
void put_back_loaded(int top, int left, int bottom, int right) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      set_lifeseg(lifeimage);
      int live = getlife(r, c);
      cga_lifeseg();
      if (live) putlife(r, c, 1);
    }
  }
}

}  // namespace

menu_entry quit_menu[] = {
    {'y', "Yes", 0, 0, 0},
    {'n', "No", 0, 0, 0},
    {'s', "Save", 0, 0, 0},
    {0x20, "", 0, 0, 0},
};

void take_screen() {
  vid_set_mode(6);
  m_init();
  mch();
  vid_cls();
}

void draw_command_level() {
  initlife();
  initmag();
  main_putmenu();
  mag();
}

void start_up() {
  remove_stale_temporaries();

  oldmode = vid_get_mode();
  take_screen();

  vid_set_pos(6, 8);
  vputs(kTitle);
  vid_set_pos(8, 8);
  vputs(kTitleCopyright);

  inithelp();
  msg("");

  lifechrs = 50;
  lifecols = 199;

  bool loaded = false;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (FILE* f = pc::dos::open(kSaveFile, "r")) {
    if (read_spec(f, &top, &left, &bottom, &right, 1) != -1) {
      msg("Reading save file...");
      set_lifeseg(lifeimage);
      read_rgn(f, top, left, bottom, right);
      fclose(f);
      old = save_rgn(top, left, bottom, right);
      cga_lifeseg();
      msg("");
      loaded = true;
    }
  }

  if (kb_scan_rdy()) vid_cls();

  draw_command_level();
  msg("%s", copyright_notice);

  mcs();
  demonstrate();

  mch();
  clrlife();
  if (loaded) {
    if (old) {
      rest_rgn(old, top, left);
    } else {
      // No memory for the undo point: the loaded cells still come back.
      put_back_loaded(top, left, bottom, right);
      msg("Undo save FAILED: out of mem");
    }
    // The magnifier was drawn over the title; show it the loaded universe.
    mag();
  }
  mcs();
}

void main_loop() {
  command_depth = 0;
  main_loop_running = true;
  for (;;) {
    shortcut = 0;
    if (kb_scan_rdy()) {
      uint16_t key = kb_rd_scan();
      uint8_t ch = key & 0xFF;
      if (ch >= 'A' && ch <= 'Z') shortcut = 1;
      ++command_depth;
      main_scan(key);
      --command_depth;
    }
    if (m_btn_rdy()) {
      int y = 0, x = 0;
      int button = m_get_btn(&y, &x);
      shortcut = button == 1 ? 1 : 0;
      ++command_depth;
      if (!main_mouse(button, y, x)) main_domenu(button, y, x);
      --command_depth;
    }
    do_common();
    desktop_requests();
  }
}

void program_main() {
  start_up();
  main_loop();
}

void do_putdot(int row, int col, int value) {
  if (!mag_shown()) return;
  putdot(row - lifetop + magtop, col - lifeleft + magleft, value);
  if (row == curs_row && col == curs_col) cursdot(row - lifetop + magtop, col - lifeleft + magleft);
}

void quit() {
  uint16_t choice = pc::key::lower(menu_get(quit_menu, "Quit?") & 0xFF);

  if (choice == 's') {
    msg("Quit: Saving...");
    FILE* f = safe_create(kSaveFile);
    if (f) write_rgn(f, 0, 0, liferows - 1, lifecols - 1);
    if (!f || safe_commit(f) != 0) {
      // Ending now would lose the universe: stay, as after No.
      msg("\a"
          "Quit Save FAILED"
          "\a");
      main_putmenu();
      return;
    }
    msg("");
    choice = 'y';
  }

  if (choice == 'y') {
    msg("Quit - Yes");
    if (oldmode != 6) vid_set_mode(oldmode);
    vid_set_pos(0, 0);
    std::exit(0);
  }

  msg("Quit - No");
  main_putmenu();
}

}  // namespace brindlex
