// SPDX-License-Identifier: MIT
// The report of a search: trials.csv, outcomes.csv, index.html and the kept
// outcomes' trial-NNNNNN.kv and .rle, all made from the trials' results in
// trial order, so that the files are the same however the trials were run.
// Every file is written whole beside its name and renamed over it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/search/trial.h"

namespace host::search {

// A file written whole under dir/name by the safe writer, never half: false
// with `error`.
bool write_whole(const std::string& dir, const std::string& name, const std::string& text,
                 std::string& error);

// The journal's line of a result, and a result read back from one.
std::string journal_line(const Result& r);
bool parse_journal_line(std::string_view line, long trials, Result& r);

// The report of the results given (in any order, at most one a trial) into
// dir; the trial files of outcomes no longer kept are removed. False with
// `error` when a file cannot be written.
bool write_report(Experiment& e, std::vector<Result> results, const std::string& dir,
                  std::string& error);

}  // namespace host::search
