// SPDX-License-Identifier: MIT
// Read's list of pattern files, as list_names makes it (nff, then nfn up to
// 115 names), in a folder of 10 000 and of 115 ".kv" files, beside the search
// that listed, looked up and sorted the whole folder again at every find next.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "baselines/dos_search_before.h"
#include "files/files.h"
#include "pc/dos.h"

namespace brindlex {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxNames = 115;  // as many as Read's list holds

// A temporary folder of n pattern files (a third of them in upper case),
// removed at exit.
class Folder {
 public:
  explicit Folder(int n) {
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char tmpl[] = "/tmp/brindlex-read-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    path_ = tmpl;
    for (int i = 0; i < n; ++i) {
      char name[16];
      // Numbers divisible by 3 get the upper-case form. Each number is used once, so no two names
      // collide when case is ignored.
      std::snprintf(name, sizeof name, i % 3 ? "p%05d.kv" : "P%05d.KV", i);
      std::ofstream(path_ + "/" + name) << "@ 0, 0 - 0, 0\r\n*\r\n";
    }
  }
  ~Folder() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const Folder& folder(int n) {
  // Both folders are created on the first call, whichever is asked for. run makes that call ahead
  // of its timing loop, so the file creation is not measured.
  static const Folder big(10000), small(kMaxNames);
  return n == kMaxNames ? small : big;
}

// The names of Read's list, as list_names copies them: how many.
template <char* (*First)(const char*), char* (*Next)()>
int list_names() {
  static char names[kMaxNames][9];
  int n = 0;
  for (char* name = First("*.kv"); name; name = Next()) {
    // For "p00001.kv" the nine characters copied leave no terminator; the next line cuts it to
    // "p00001.k", and the cut at the dot leaves "p00001".
    std::strncpy(names[n], name, 9);
    names[n][8] = '\0';
    if (char* dot = std::strchr(names[n], '.')) *dot = '\0';
    // Leaves before Next is called again, so a full list takes one First and 114 Next calls.
    if (++n == kMaxNames) break;
  }
  benchmark::DoNotOptimize(names);
  return n;
}

// One Read list in the folder of n files, as the current directory.
void run(benchmark::State& state, int (*list)(), int files) {
  // The searched pattern has no directory part, so the current directory selects the folder. It is
  // restored afterwards for the benchmarks that follow.
  const fs::path here = fs::current_path();
  fs::current_path(folder(files).path());
  int names = 0;
  for (auto _ : state) benchmark::DoNotOptimize(names = list());
  // Both folders hold at least 115 matching files, so a shorter list means the search failed and
  // its time would mean nothing.
  if (names != kMaxNames) state.SkipWithError("the list is not full");
  fs::current_path(here);
}

void register_all() {
  for (int files : {10000, kMaxNames}) {
    const std::string n = std::to_string(files);
    benchmark::RegisterBenchmark(("readlist/new/" + n).c_str(), run,
                                 list_names<brindlex::nff, brindlex::nfn>, files)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    auto* old = benchmark::RegisterBenchmark(("readlist/old/" + n).c_str(), run,
                                             list_names<before::nff, before::nfn>, files);
    old->Unit(benchmark::kMicrosecond)->UseRealTime();
    // Seconds an iteration: a few are enough for its median.
    if (files > kMaxNames) old->Iterations(1)->Repetitions(3);
  }
}

// The comma expression runs the registration during static initialization, before main starts the
// benchmarks.
const bool registered = (register_all(), true);

}  // namespace
}  // namespace brindlex
