// SPDX-License-Identifier: MIT
// The program's small-block heap: a byte budget (--heap) counted over every
// block requested, so that running out of memory is real and testable.
#pragma once
#include <cstddef>

namespace brindlex {

constexpr size_t kDefaultHeapBudget = 4 * 1024 * 1024;

void* heap_alloc(size_t bytes);  // null when the budget is exhausted
void heap_free(void* block);     // null is ignored
size_t heap_used();
size_t heap_budget();
size_t heap_refused();  // requests refused for the budget since start
void set_heap_budget(size_t bytes);
// The default budget and no refusals, as at a new start; the blocks in use
// are their owners' to release first.
void reset_heap();

// Each block's requested size sits just before it; a whole max_align_t keeps
// the caller's part aligned for any type.
constexpr size_t kHeapHeader = alignof(std::max_align_t) > sizeof(size_t)
                                   ? alignof(std::max_align_t)
                                   : sizeof(size_t);

// Asks for a block's size to be on its way to the processor, so that
// releasing many blocks one after another need not wait for each in turn.
inline void heap_prefetch(const void* block) {
  __builtin_prefetch(static_cast<const unsigned char*>(block) - kHeapHeader);
}

}  // namespace brindlex
