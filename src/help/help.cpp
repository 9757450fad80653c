// The help viewer. Until it is built there is no index and Help does nothing.
#include "help/help.h"

namespace brindlex {

void inithelp() {}
void dohelp() {}

}  // namespace brindlex
