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
// size when released and handed out again, last released first, since
// snapshots of the whole universe are taken and released a row at a time
// while Go runs. A list is an array of the blocks rather than a chain through
// them, so that handing out a row's block never waits to read the block
// before it. The sanitizer build gives every block back to the system, so
// that it sees every misuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kPooled = 0;
#else
constexpr size_t kPooled = 64;
#endif
constexpr size_t kGrain = 8;

struct Pool {
  unsigned char** blocks = nullptr;
  size_t n = 0, room = 0;
};
Pool pool[kPooled / kGrain + 1];

size_t pool_class(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

// More room on a list once it is full (rarely: it keeps its room); false when
// the system has none.
[[gnu::noinline]] bool grow(Pool& p) {
  const size_t room = p.room ? 2 * p.room : 256;
  void* grown = std::realloc(p.blocks, room * sizeof *p.blocks);
  if (grown == nullptr) return false;
  p.blocks = static_cast<unsigned char**>(grown);
  p.room = room;
  return true;
}

// A block of the given size, uncounted and without its header written yet;
// null when the system has no memory.
unsigned char* take_block(size_t bytes) {
  if (bytes <= kPooled) {
    const size_t cls = pool_class(bytes);
    Pool& p = pool[cls];
    if (p.n != 0) return p.blocks[--p.n];
    // A pooled block is as large as its class.
    return static_cast<unsigned char*>(
        std::malloc(kHeader + std::max(cls * kGrain, sizeof(void*))));
  }
  return static_cast<unsigned char*>(std::malloc(kHeader + bytes));
}

void give_back(unsigned char* start, size_t bytes) {
  used -= bytes;
  if (bytes <= kPooled) {
    Pool& p = pool[pool_class(bytes)];
    if (p.n < p.room || grow(p)) {
      p.blocks[p.n++] = start;
      return;
    }
  }
  std::free(start);
}

}  // namespace

void* heap_alloc(size_t bytes) {
  if (bytes > budget || used > budget - bytes) {
    ++refused;
    return nullptr;
  }
  unsigned char* block = take_block(bytes);
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = bytes;
  used += bytes;
  return block + kHeader;
}

size_t heap_alloc_many(const size_t* sizes, size_t count, void** blocks) {
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    if (sizes[i] > budget - total) return 0;
    total += sizes[i];
  }
  if (used > budget - total) return 0;
  // All the blocks are chosen (and asked for) before any is written, so that
  // the processor fetches them side by side rather than one after another.
  size_t given = 0;
  for (; given < count; ++given) {
    unsigned char* block = take_block(sizes[given]);
    if (block == nullptr) break;
    __builtin_prefetch(block, 1);
    blocks[given] = block;
  }
  for (size_t i = 0; i < given; ++i) {
    auto* start = static_cast<unsigned char*>(blocks[i]);
    *reinterpret_cast<size_t*>(start) = sizes[i];
    used += sizes[i];
    blocks[i] = start + kHeader;
  }
  return given;
}

void heap_free(void* block) {
  if (block == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
  give_back(start, *reinterpret_cast<size_t*>(start));
}

void heap_free_sized(void* block, size_t bytes) {
  if (block == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer build checks the caller's word against the block's own.
  if (*reinterpret_cast<size_t*>(start) != bytes) std::abort();
#endif
  give_back(start, bytes);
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
