// Swap and Rotate. Until they are built both commands do nothing.
#include "life/swap.h"

namespace brindlex {

void swap() {}
void rotate() {}

}  // namespace brindlex
