// SPDX-License-Identifier: MIT
// The trace: a ring of past generations with Back and Forward. The ring is
// also the memory reserve of every snapshot: t_save_rgn gives up its oldest
// entries (t_free) before it reports a shortage.
#pragma once
#include <cstdint>

#include "life/snapshot.h"

namespace brindlex {

struct menu_entry;

constexpr int kTraceSlots = 50;

struct t_slot {
  rgn_row* snap;  // the whole universe; null when the slot is empty
  uint32_t gen;   // the generation counter when it was taken, zero-extended
};

extern t_slot t_list[kTraceSlots];
extern int16_t t_head;   // the slot for the next entry; always empty
extern int16_t t_tail;   // the oldest occupied slot; t_head when the ring is empty
extern int16_t t_ptr;    // where Back and Forward last moved to
extern uint16_t t_on;    // tracing on (1) or off (0)
extern uint16_t t_time;  // the interval in generations of Go; always positive
extern int16_t t_cnt;    // the countdown to the next entry
extern menu_entry trace_menu[];
// What do_trace takes its entries with: t_save_rgn, unless a benchmark puts an
// older way of taking them beside it.
using EntryTaker = rgn_row* (*)(int top, int left, int bottom, int right);
extern EntryTaker t_take;

void t_menu();               // the Trace command
int t_switch(uint16_t key);  // 1 when the Trace menu is finished
void t_toggle();
void t_back();
void t_fwd();
void do_trace();      // Go's per-generation step while t_on
void reset_trace();   // every entry released, tracing off at the default interval
int t_free();         // 0 when the oldest entry was dropped, -1 when the ring is empty
int trace_entries();  // the occupied slots

}  // namespace brindlex
