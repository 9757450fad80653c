// Swap (the second universe) and Rotate.
#pragma once

namespace brindlex {

void swap();
void rotate();

}  // namespace brindlex
