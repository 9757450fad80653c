// SPDX-License-Identifier: MIT
// The command line: brindlex [--headless] [--script FILE] [--speed N]
// [--heap BYTES] [--no-mouse] [--scale N|fit] [--help] [--version], or
// brindlex --convert IN OUT alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

constexpr int kScaleFit = 0;

struct Options {
  bool headless = false;
  std::string script;  // empty: none
  int speed = -1;      // -1: the program's default pace
  int64_t heap = -1;   // -1: the default budget
  bool no_mouse = false;
  int scale = 2;  // kScaleFit: --scale fit
  bool help = false, version = false;
  std::string convert_in, convert_out;  // --convert IN OUT; empty: none
  // The bulk search: --search FILE --out DIR [--jobs N] [--shard K/N]
  // [--resume], or --merge DIR... --out DIR.
  std::string search, out;
  std::vector<std::string> merge;
  int jobs = 0;                  // 0: the cores the process may use
  int shard_k = 1, shard_n = 1;  // --shard K/N, K from 1
  bool resume = false;
};

// False with a message for an unknown option, a missing or bad value, or
// --headless without --script (unless --help or --version ask for nothing else).
bool parse_options(int argc, const char* const* argv, Options& out, std::string& error);

std::string usage();
constexpr const char* kVersionText = "Brindlex 1.00";

}  // namespace host
