// SPDX-License-Identifier: MIT
// The rule a community file names, as its rule field or line spells it: only
// Conway's Life is taken, on its own or with the suffix of a bounded grid
// (B3/S23:T72,48), whose grid the universe does not keep.
#pragma once
#include <string>
#include <string_view>

namespace interchange {

// True for Conway's Life; `grid` is then the bounded grid's suffix as written
// (":T72,48"), or empty. False with `why` quoting the rule whole.
bool conway_rule(std::string_view rule, std::string& grid, std::string& why);

// The note for a file whose rule names a bounded grid, after "NAME line N: ".
std::string grid_not_kept(const std::string& grid);

}  // namespace interchange
