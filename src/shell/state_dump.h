// SPDX-License-Identifier: MIT
// The program's state as the script front end dumps it (`state`, `cells`).
#pragma once
#include <string>

namespace brindlex {

std::string state_json();
std::string cells_text();

}  // namespace brindlex
