// The trace: a ring of past generations with Back and Forward.
#pragma once
#include <cstdint>

namespace brindlex {

extern uint16_t t_on, t_time;
extern int16_t t_head, t_tail, t_ptr;

int t_free();     // 0 when the oldest entry was dropped, -1 when the ring is empty
void do_trace();  // Go's per-generation step while t_on
void t_menu();    // the Trace command
int trace_entries();

}  // namespace brindlex
