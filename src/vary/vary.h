// Vary: the pattern experiment runner.
#pragma once

namespace brindlex {

void vary();

}  // namespace brindlex
