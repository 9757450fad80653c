// SPDX-License-Identifier: MIT
// The snapshot heap: allocation under a byte budget, so that the out-of-memory
// paths of the snapshot routines happen for real. Each block
// carries its requested size in a small header so that release can uncount it.
#include "life/heap.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace brindlex {
namespace {

size_t used = 0;
size_t refused = 0;
size_t budget = kDefaultHeapBudget;

// A whole max_align_t keeps the caller's part of the block aligned for any type.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t)
                                                                      : sizeof(size_t);

// Small blocks (the packed rows of a snapshot) are kept on a free list per
// size when released and handed out again, since snapshots of the whole
// universe are taken and released a row at a time while Go runs. The sanitizer
// build gives every block back to the system, so that it sees every misuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kPooled = 0;
#else
constexpr size_t kPooled = 64;
#endif
constexpr size_t kGrain = 8;

struct Free {
  Free* next;
};
Free* pool[kPooled / kGrain + 1];

size_t pool_class(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* heap_alloc(size_t bytes) {
  if (bytes > budget || used > budget - bytes) {
    ++refused;
    return nullptr;
  }
  unsigned char* block = nullptr;
  if (bytes <= kPooled) {
    const size_t cls = pool_class(bytes);
    if (Free* f = pool[cls]) {
      pool[cls] = f->next;
      block = reinterpret_cast<unsigned char*>(f);
    } else {
      // A pooled block is as large as its class, and at least a link long.
      block =
          static_cast<unsigned char*>(std::malloc(kHeader + std::max(cls * kGrain, sizeof(Free))));
    }
  } else {
    block = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
  }
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = bytes;
  used += bytes;
  return block + kHeader;
}

void heap_free(void* block) {
  if (block == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
  const size_t bytes = *reinterpret_cast<size_t*>(start);
  used -= bytes;
  if (bytes <= kPooled) {
    const size_t cls = pool_class(bytes);
    auto* f = reinterpret_cast<Free*>(start);
    f->next = pool[cls];
    pool[cls] = f;
    return;
  }
  std::free(start);
}

size_t heap_used() { return used; }
size_t heap_budget() { return budget; }
size_t heap_refused() { return refused; }
void set_heap_budget(size_t bytes) { budget = bytes; }

void reset_heap() {
  refused = 0;
  budget = kDefaultHeapBudget;
}

}  // namespace brindlex
