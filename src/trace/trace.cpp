// SPDX-License-Identifier: MIT
// The trace ring: while tracing is on, every t_time-th generation of Go is
// kept as a snapshot of the whole universe in one of 50 slots; the Trace menu
// switches it and steps back and forth through the kept generations.
#include "trace/trace.h"

#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "life/life.h"
#include "pc/keys.h"
#include "views/cursor.h"
#include "views/magnifier.h"

namespace brindlex {

t_slot t_list[kTraceSlots];
int16_t t_head = 0, t_tail = 0, t_ptr = 0;
uint16_t t_on = 0, t_time = 25;
int16_t t_cnt = 0;
EntryTaker t_take = t_save_rgn;

menu_entry trace_menu[] = {
    {'t', "Toggle", 0, 0, 0}, {'b', "Back", 0, 0, 0}, {'f', "Forward", 0, 0, 0},
    {'q', "Quit", 0, 0, 0},   {0x20, "", 0, 0, 0},
};

namespace {

constexpr int kMaxInterval = 32767;

int16_t next_slot(int slot) { return static_cast<int16_t>(slot == kTraceSlots - 1 ? 0 : slot + 1); }
int16_t prev_slot(int slot) { return static_cast<int16_t>(slot == 0 ? kTraceSlots - 1 : slot - 1); }

void drop_tail() {
  free_rgn(t_list[t_tail].snap);
  t_list[t_tail].snap = nullptr;
  t_tail = next_slot(t_tail);
}

// The interval an answer gives: a positive decimal number (leading blanks and
// a sign allowed, read up to the first other character) becomes the interval,
// at most 32767 so that it stays positive in 16 bits; zero, a negative number
// or text keeps the current one. The number is read at full width, so a large
// negative one cannot wrap round to a positive interval.
uint16_t interval_from(const char* answer) {
  long long value = std::strtoll(answer, nullptr, 10);
  if (value <= 0) return t_time;
  return static_cast<uint16_t>(value > kMaxInterval ? kMaxInterval : value);
}

void show_slot() {
  const t_slot& slot = t_list[t_ptr];
  if (!slot.snap) return;
  mch();
  clrlife();
  rest_rgn(slot.snap, 0, 0);
  gen = static_cast<uint16_t>(slot.gen);
  mag();
  mcs();
  msg("Trace %d", t_ptr);
}

}  // namespace

void t_menu() {
  if (shortcut) {
    shortcut = 0;
    t_switch(trace_menu[0].key);
    return;
  }
  menu_do(trace_menu, "Trace:", "Trace:");
  for (;;) {
    if (kb_scan_rdy()) {
      if (t_switch(kb_rd_scan())) break;
      continue;
    }
    if (m_btn_rdy()) {
      int y = 0, x = 0;
      m_get_btn(&y, &x);
      if (menu_entry* e = menu_range(trace_menu, y, x))
        if (t_switch(e->key)) break;
      continue;
    }
    wait_idle();
  }
  main_putmenu();
}

int t_switch(uint16_t key) {
  const uint8_t ch = pc::key::lower(key & 0xFF);
  switch (ch) {
    case pc::key::EscChar:
      msg_cancel();
      return 1;
    case 'b':
      t_back();
      return 0;
    case 'f':
      t_fwd();
      return 0;
    case 'q':
      return 1;
    case 't':
      t_toggle();
      return 1;
    default:
      return 0;
  }
}

void t_toggle() {
  if (t_on) {
    t_on = 0;
    msg("Tracing OFF");
    return;
  }
  char def[8];
  std::snprintf(def, sizeof def, "%u", static_cast<unsigned>(t_time));
  const char* answer = msggets("Trace: how often", def);
  if (!*answer) {
    msg_cancel();
    return;
  }
  t_time = interval_from(answer);
  t_on = 1;
  t_cnt = static_cast<int16_t>(t_time);
  msg("Tracing ON (%d)", t_time);
}

void do_trace() {
  if (--t_cnt != 0) {
    t_ptr = t_head;
    return;
  }
  msg("Tracing ...");
  t_cnt = static_cast<int16_t>(t_time);
  // Taking the snapshot may drop the oldest entries for memory, moving t_tail.
  rgn_row* snap = t_take(0, 0, liferows - 1, lifecols - 1);
  if (!snap) {
    msg("Tracing OFF: out of mem");
    t_on = 0;
    return;
  }
  t_list[t_head].snap = snap;
  const int n = t_head >= t_tail ? t_head - t_tail + 1 : kTraceSlots - (t_tail - t_head) + 1;
  msg("Trace %d (%d)", t_head, n);
  t_list[t_head].gen = gen;
  t_head = next_slot(t_head);
  if (t_head == t_tail) drop_tail();
  t_ptr = t_head;
}

int t_free() {
  if (t_tail == t_head) return -1;
  drop_tail();
  return 0;
}

namespace {
// A snapshot that finds the heap full may take the oldest entry's memory, in
// every program that keeps a trace at all.
[[maybe_unused]] const bool reserve_installed = (set_memory_reserve(t_free), true);
}  // namespace

void t_back() {
  if (t_ptr == t_tail) t_ptr = t_head;
  t_ptr = prev_slot(t_ptr);
  show_slot();
}

void t_fwd() {
  if (t_ptr == t_head) {
    t_ptr = t_tail;
  } else {
    t_ptr = next_slot(t_ptr);
    if (t_ptr == t_head) t_ptr = t_tail;
  }
  show_slot();
}

int trace_entries() {
  int n = 0;
  for (const t_slot& slot : t_list)
    if (slot.snap) ++n;
  return n;
}

void reset_trace() {
  while (t_free() == 0) {
  }
  t_head = t_tail = t_ptr = 0;
  t_on = 0;
  t_time = 25;
  t_cnt = 0;
}

}  // namespace brindlex
