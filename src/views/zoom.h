// The zoomed and the wide views.
#pragma once

namespace brindlex {

void zoom(int on);
void wide(int on);
void norm2zoom();
void zoom2norm();

}  // namespace brindlex
