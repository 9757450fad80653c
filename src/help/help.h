// The help file's index and viewer.
#pragma once

namespace brindlex {

void inithelp();
void dohelp();

}  // namespace brindlex
