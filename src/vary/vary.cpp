// Vary. Until the experiment runner is built the command does nothing.
#include "vary/vary.h"

namespace brindlex {

void vary() {}

}  // namespace brindlex
