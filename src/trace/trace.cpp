// The trace ring. Until the ring is built the history is always empty, so the
// snapshot routines find no reserve to give up.
#include "trace/trace.h"

namespace brindlex {

uint16_t t_on = 0, t_time = 1;
int16_t t_head = 0, t_tail = 0, t_ptr = 0;

int t_free() { return -1; }
void do_trace() {}
void t_menu() {}
int trace_entries() { return 0; }

}  // namespace brindlex
