// SPDX-License-Identifier: MIT
// Menus: command menus laid out with the entries' own letters, list menus with
// generated letter codes, the placement of a command menu in each view, and the
// waiting for a choice by key or click.
#include "console/menu.h"

#include <cstring>

#include "console/console.h"
#include "console/screen.h"
#include "pc/keys.h"

namespace brindlex {

// Rewritten by each choice menu_get waits for, so a lower-case key or a left click clears it; a
// call that finds it set uses it up.
uint16_t shortcut = 0;

namespace {

constexpr uint16_t kEsc = pc::key::Esc, kBackspace = pc::key::Backspace;
// The code lmenu_put gives the first entry of a one-letter list; a two-letter list starts with
// "aa", 0x6161, which is how lmenu_get tells them apart.
constexpr uint16_t kOneLetterFirst = 0x2061;  // " a"
constexpr int kListColumnMax = 26;

bool is_terminator(const menu_entry& e) { return e.label == nullptr || e.label[0] == '\0'; }

using pc::key::lower;

}  // namespace

// Fills n rows downwards, then moves right by the widest label plus the gap. Each entry's pixel
// box is stored in the table for menu_range, so a new layout replaces the old click areas.
void menu_put(menu_entry* tbl, int r, int c, int n, int w) {
  mch();
  vid_clr_wind(r, c, r + n - 1, c + w - 1);
  const int gap = n > 1 ? 2 : 1;
  const int right = c + w;
  menu_entry* e = tbl;
  // A window without rows holds no entry (and would never end the layout).
  while (n > 0 && !is_terminator(*e)) {
    int column_width = 0;
    for (int i = 0; i < n && !is_terminator(*e); ++i, ++e) {
      e->row = static_cast<int16_t>((r + i) * 8);
      e->col = static_cast<int16_t>(c * 8);
      int len = static_cast<int>(std::strlen(e->label));
      if (len > column_width) {
        column_width = len;
        // Checked before the entry is drawn or given its width, so the first label that would
        // cross the right edge ends the layout.
        if (c + column_width > right) goto done;
      }
      e->width = static_cast<int16_t>(len * 8);
      vid_set_pos(r + i, c);
      vputs(e->label);
    }
    c += column_width + gap;
  }
done:
  // The entry that stopped the layout may hold a width from an earlier, roomier one; zero keeps
  // menu_range from going past it.
  e->width = 0;
  mcs();
}

menu_entry main_menu[] = {
    {'g', "Go", 0, 0, 0},    {'s', "Step", 0, 0, 0},  {'z', "Zoom", 0, 0, 0},
    {'u', "Undo", 0, 0, 0},  {'a', "Area", 0, 0, 0},  {'p', "Paste", 0, 0, 0},
    {'r', "Read", 0, 0, 0},  {'w', "Write", 0, 0, 0}, {'x', "Xtra", 0, 0, 0},
    {'t', "Trace", 0, 0, 0}, {'h', "Help", 0, 0, 0},  {'q', "Quit", 0, 0, 0},
    {0x20, "", 0, 0, 0},
};

void main_putmenu() { menu_do(main_menu, "Commands:", "CMD:"); }

menu_entry* menu_range(menu_entry* tbl, int y, int x) {
  for (menu_entry* e = tbl; e->width != 0; ++e) {
    if (e->row <= y && y < e->row + 8 && e->col <= x && x < e->col + e->width) return e;
  }
  return nullptr;
}

void menu_do(menu_entry* tbl, const char* title, const char* short_title) {
  mch();
  if (zoom_on) {
    vid_set_pos(0, 1);
    vprintf("%s  ", short_title);
    int len = static_cast<int>(std::strlen(short_title));
    // The title starts in column 1 and two blanks follow, so "CMD:" puts the entries at column 7
    // with 73 columns, up to the screen edge at 80.
    menu_put(tbl, 0, len + 3, 1, 77 - len);
  } else if (wide_on) {
    vid_clr_wind(2, 72, 3, 79);
    vid_set_pos(2, 72);
    vputs(short_title);
    menu_put(tbl, 4, 72, 20, 8);
  } else {
    vid_clr_wind(17, 51, 18, 79);
    vid_set_pos(17, 51);
    vprintf("%-*s", 28, title);
    menu_put(tbl, 19, 51, 4, 28);
  }
  mcs();
}

// A key comes back as the whole keyboard word, not matched against tbl; a click returns the
// entry's key field. A null or empty title leaves the screen as it is.
uint16_t menu_get(menu_entry* tbl, const char* title) {
  if (shortcut == 1) {
    shortcut = 0;
    return tbl[0].key;
  }
  if (title && *title) menu_do(tbl, title, title);
  for (;;) {
    if (uint16_t key = kb_scan_rdy()) {
      key = kb_rd_scan();
      uint8_t ch = key & 0xFF;
      shortcut = (ch >= 'A' && ch <= 'Z') ? 1 : 0;
      return key;
    }
    if (m_btn_rdy()) {
      int y, x;
      int button = m_get_btn(&y, &x);
      if (menu_entry* e = menu_range(tbl, y, x)) {
        shortcut = button == 1 ? 1 : 0;
        return e->key;
      }
      // The press is already taken, so a click beside the entries is dropped and the wait goes on.
      continue;
    }
    wait_idle();
  }
}

void lmenu_put(menu_entry* tbl, int r, int c, int n, int w) {
  mch();
  vid_clr_wind(r, c, r + n - 1, c + w - 1);
  int count = 0;
  while (count <= kListColumnMax && !is_terminator(tbl[count])) ++count;
  const bool two_letters = count > kListColumnMax;
  // The row supplies a letter of the code, so a column may not run past 'z'.
  if (n > kListColumnMax) n = kListColumnMax;
  const int right = c + w;
  menu_entry* e = tbl;
  for (int k = 0; n > 0 && !is_terminator(*e); ++k) {
    int column_width = 0;
    for (int i = 0; i < n && !is_terminator(*e); ++i, ++e) {
      e->row = static_cast<int16_t>((r + i) * 8);
      e->col = static_cast<int16_t>(c * 8);
      int len = static_cast<int>(std::strlen(e->label)) + 4;
      if (len > column_width) {
        column_width = len;
        if (c + column_width > right) goto done;
      }
      e->width = static_cast<int16_t>(len * 8);
      // With n = 10, the third entry of the second column (k = 1, i = 2) is "bc" in a two-letter
      // list and " m" in a one-letter list.
      e->key = two_letters ? static_cast<uint16_t>(('a' + k) * 256 + ('a' + i))
                           : static_cast<uint16_t>(0x20 * 256 + ('a' + n * k + i));
      vid_set_pos(r + i, c);
      vprintf("%c%c. %s", e->key >> 8, e->key & 0xFF, e->label);
    }
    c += column_width + 2;
  }
done:
  e->width = 0;
  mcs();
}

// Needs the codes and boxes lmenu_put left in tbl. Esc and a code no entry has both return null.
const char* lmenu_get(menu_entry* tbl) {
  const bool two_letters = tbl[0].key != kOneLetterFirst;
  char first = 0;
  for (;;) {
    if (kb_scan_rdy()) {
      uint16_t key = kb_rd_scan();
      if (key == kEsc) return nullptr;
      if (key == kBackspace) {
        first = 0;
        continue;
      }
      char ch = lower(key & 0xFF);
      if (ch < 'a' || ch > 'z') continue;
      if (two_letters && !first) {
        first = ch;
        continue;
      }
      uint16_t code = static_cast<uint16_t>((two_letters ? first : 0x20) * 256 + ch);
      for (menu_entry* e = tbl; !is_terminator(*e); ++e) {
        if (e->key == code) return e->label;
      }
      return nullptr;
    }
    if (m_btn_rdy()) {
      int y, x;
      m_get_btn(&y, &x);
      if (menu_entry* e = menu_range(tbl, y, x)) return e->label;
      continue;
    }
    wait_idle();
  }
}

}  // namespace brindlex
