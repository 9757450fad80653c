// SPDX-License-Identifier: MIT
// The Read and Write commands: Write stores a marked rectangle under a typed
// name; Read lists the pattern files of the current directory and places the
// chosen one where it was taken from or centred on a chosen cell.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "files/files.h"
#include "life/life.h"
#include "pc/cga.h"
#include "pc/dos.h"
#include "pc/keys.h"
#include "select/select.h"
#include "views/magnifier.h"

namespace brindlex {
namespace {

constexpr int kMaxNames = 115;
constexpr int kSmallMax = 8, kMediumMax = 46;

// Keeps the last name given to Write, which the next prompt hands to msggets. Eight characters,
// ".kv" and the zero take 12 of the 14 bytes.
char wrt_nm[14];

menu_entry read_menu[] = {
    {'r', "Relative", 0, 0, 0},
    {'a', "Absolute", 0, 0, 0},
    {0x20, "", 0, 0, 0},
};

// The labels in dir_menu point into these rows, so they must stay unchanged while the menu is in
// use.
char dir_names[kMaxNames][9];
menu_entry dir_menu[kMaxNames + 1];

void write_failed() {
  msg("\a"
      "Write FAILED"
      "\a");
}

// The names of the current directory's pattern files, in the order the
// search yields them: how many.
int list_names() {
  int n = 0;
  for (char* name = nff("*.kv"); name; name = nfn()) {
    // The name lies in a buffer that nfn overwrites, so it is copied. "abcdefgh.kv" is cut to
    // "abcdefgh" by the zero at index 8, "glider.kv" to "glider" at its dot.
    std::strncpy(dir_names[n], name, 9);
    dir_names[n][8] = '\0';
    if (char* dot = std::strchr(dir_names[n], '.')) *dot = '\0';
    dir_menu[n] = {0, dir_names[n], 0, 0, 0};
    // Stopping at 115 names leaves the last menu entry for the terminator.
    if (++n == kMaxNames) break;
  }
  dir_menu[n] = {0, nullptr, 0, 0, 0};
  return n;
}

enum class Layout { Small, Medium, Large };

void heading(int row, int col) {
  vid_set_pos(row, col);
  vputs("Read: file?");
}

// Shows the list, waits for the choice and takes the list off again.
const char* choose_file(int names) {
  // In the normal view 8 names give Small, 9 give Medium and 47 give Large. The wide view never
  // gets Small, and zoom always gets Large.
  Layout layout = !zoom_on && !wide_on && names <= kSmallMax ? Layout::Small
                  : !zoom_on && names <= kMediumMax          ? Layout::Medium
                                                             : Layout::Large;
  mch();
  // Saved for the copy back after the choice. Zoom needs no copy because initmag and mag redraw
  // it.
  if (layout != Layout::Small && !zoom_on) std::memcpy(lifeimage_base(), pc::vram(), pc::kVramSize);
  switch (layout) {
    case Layout::Small:
      vid_clr_wind(17, 51, 18, 79);
      heading(17, 51);
      lmenu_put(dir_menu, 19, 51, 4, 28);
      break;
    case Layout::Medium:
      vid_clr_wind(0, 50, 24, 79);
      heading(0, 51);
      lmenu_put(dir_menu, 2, 51, 23, 29);
      break;
    case Layout::Large:
      vid_cls();
      heading(0, 0);
      lmenu_put(dir_menu, 2, 0, 23, 80);
      break;
  }
  mcs();
  const char* chosen = lmenu_get(dir_menu);
  mch();
  if (layout != Layout::Small) {
    if (zoom_on) {
      vid_cls();
      initmag();
      mag();
    } else {
      std::memcpy(pc::vram(), lifeimage_base(), pc::kVramSize);
    }
  }
  mcs();
  return chosen;
}

}  // namespace

void do_write() {
  const char* answer = msggets("Write: file", wrt_nm);
  if (!*answer) return msg_cancel();
  std::memset(wrt_nm, 0, sizeof wrt_nm);
  std::strncpy(wrt_nm, answer, 8);
  if (wrt_name(wrt_nm) != 0 || wrt_ask(wrt_nm) != 0) return msg_cancel();

  int top = 0, left = 0, bottom = 0, right = 0;
  if (get_rgn(&top, &left, &bottom, &right, "Write", 1) != 0) return msg_cancel();

  // Created only after the rectangle is chosen, so cancelling leaves no temporary file behind.
  // write_rgn returns no status; its write errors surface in safe_commit.
  FILE* f = safe_create(wrt_nm);
  if (!f) return write_failed();
  msg("Writing %s...", wrt_nm);
  write_rgn(f, top, left, bottom, right);
  if (safe_commit(f) != 0) return write_failed();
  msg("");
}

void do_read() {
  const uint8_t k = pc::key::lower(menu_get(read_menu, "Read:") & 0xFF);
  if (k == pc::key::EscChar) return msg_cancel();

  int names = list_names();
  if (names == 0) {
    msg("\a"
        "Cancel - No Files"
        "\a");
    return;
  }
  const char* chosen = choose_file(names);
  if (!chosen) return msg_cancel();

  char name[16];
  std::snprintf(name, sizeof name, "%s.kv", chosen);
  FILE* f = pc::dos::open(name, "r");
  int top = 0, left = 0, bottom = 0, right = 0;
  // read_spec closes the file itself when it refuses the header, so this path must not close it
  // again. Only Absolute lets a "!" header switch to the wide view.
  if (!f || read_spec(f, &top, &left, &bottom, &right, k == 'a') != 0) {
    msg("Read FAILED");
    return;
  }

  if (k == 'a') {
    mch();
    msg("Reading %s...", name);
    read_rgn(f, top, left, bottom, right);
  } else if (k == 'r') {
    int row = 0, col = 0;
    if (get_point(&row, &col, "Read Relative") != 0) {
      std::fclose(f);
      return msg_cancel();
    }
    // Rows 5 to 9 placed at row 20 give 20 - 2 = 18, so they land on 18 to 22. Near an edge the
    // start can be negative; read_rgn skips the cells outside.
    row -= (bottom - top) / 2;
    col -= (right - left) / 2;
    mch();
    msg("Reading %s...", name);
    read_rgn(f, row, col, row + bottom - top, col + right - left);
  } else {
    // Balances the mcs below, which the other two branches also reach after an mch.
    mch();
  }
  std::fclose(f);
  msg("");
  mcs();
}

void reset_files() { std::memset(wrt_nm, 0, sizeof wrt_nm); }

}  // namespace brindlex
