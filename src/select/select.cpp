// Region and point selection. Until the dialogues exist every selection is
// cancelled, so the commands that ask for one report a cancel.
#include "select/select.h"

namespace brindlex {

int get_rgn(int*, int*, int*, int*, const char*, int) { return -1; }
int get_point(int*, int*, const char*) { return -1; }

}  // namespace brindlex
