// The zoomed and wide views. Until they are built the switches do nothing.
#include "views/zoom.h"

namespace brindlex {

void zoom(int) {}
void wide(int) {}
void norm2zoom() {}
void zoom2norm() {}

}  // namespace brindlex
