// The snapshot heap: ordinary allocation under a byte budget, so that the
// out-of-memory paths of the snapshot routines happen for real. Each block
// carries its requested size in a small header so that release can uncount it.
#include "life/heap.h"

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

}  // namespace

void* heap_alloc(size_t bytes) {
  if (bytes > budget || used > budget - bytes) {
    ++refused;
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = bytes;
  used += bytes;
  return block + kHeader;
}

void heap_free(void* block) {
  if (block == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
  used -= *reinterpret_cast<size_t*>(start);
  std::free(start);
}

size_t heap_used() { return used; }
size_t heap_budget() { return budget; }
size_t heap_refused() { return refused; }
void set_heap_budget(size_t bytes) { budget = bytes; }

}  // namespace brindlex
