// SPDX-License-Identifier: MIT
// The bulk search, the program's fourth front end: `brindlex --search FILE
// --out DIR` runs a Vary experiment without a window over worker processes,
// and `brindlex --merge DIR... --out DIR` joins the reports of its shards.
#pragma once

namespace host {
struct Options;
}

namespace host::search {

// Exit statuses, as the rest of the command line has them.
constexpr int kBadCommandLine = 2, kBadSearchFile = 3, kCannotWrite = 4;
constexpr int kInterrupted = 130;  // SIGINT or SIGTERM: a partial report, --resume finishes

int run_search(const Options& opt);
int run_merge(const Options& opt);

}  // namespace host::search
