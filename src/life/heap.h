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

// count blocks of the given sizes at once, as count calls of heap_alloc would
// give them in turn; none when the budget cannot hold them all, so that the
// caller asks one at a time and meets the shortage where it falls. Fewer
// only when the system has no memory for the next one.
size_t heap_alloc_many(const size_t* sizes, size_t count, void** blocks);
// heap_free by one who knows the size it asked for: the block is not read.
void heap_free_sized(void* block, size_t bytes);

}  // namespace brindlex
