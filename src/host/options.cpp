// SPDX-License-Identifier: MIT
// The command line's options and their checks, kept apart from main so that
// tests can run them.
#include "host/options.h"

#include <cctype>
#include <string_view>

namespace host {
namespace {

// The bound is checked digit by digit, so that any length of digits is safe
// from overflow and a number is refused for its value, never for its length.
bool whole_number(std::string_view s, int64_t max, int64_t& v) {
  // An empty string is no number, which also refuses a bare "--jobs=" and the missing half of
  // "--shard /4".
  if (s.empty()) return false;
  v = 0;
  for (char c : s) {
    // Signs fail here like any other non-digit, so a parsed number is never negative and cannot be
    // mistaken for the -1 that marks speed and heap as not given. The cast matters because isdigit
    // is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
    // v is at most max before each multiplication, so with the largest bound used here, 2^40, v *
    // 10 + 9 stays far inside int64_t. With max 16, "17" stops at its second digit, while "007"
    // passes as 7.
    if (v > max) return false;
  }
  return true;
}

// The options after the first (--convert stands alone) and whether each
// takes a value; --merge takes the folders that follow it.
struct KnownOption {
  std::string_view name;
  bool takes_value;
};
// A name listed here also needs its own branch in parse_options, or it ends in the last else there
// and is reported as unknown.
constexpr KnownOption kOptions[] = {
    {"--headless", false}, {"--script", true}, {"--speed", true},    {"--heap", true},
    {"--no-mouse", false}, {"--scale", true},  {"--help", false},    {"--version", false},
    {"--search", true},    {"--out", true},    {"--jobs", true},     {"--shard", true},
    {"--resume", false},   {"--merge", false},
};

const KnownOption* known_option(std::string_view arg) {
  for (const KnownOption& known : kOptions)
    if (arg == known.name) return &known;
  return nullptr;
}

}  // namespace

// The ranges and defaults in this text are written by hand: the 1-16 and default 2 of --scale, for
// instance, must be kept in step with parse_options and Options.
std::string usage() {
  return "usage: brindlex [--headless] [--script FILE] [--speed N] [--heap BYTES]\n"
         "                [--no-mouse] [--scale N|fit] [--help] [--version]\n"
         "  --headless      no window; the script drives the run (needs --script)\n"
         "  --script FILE   an input script of keys, clicks and dumps\n"
         "  --speed N       generations a second while Go runs (0: as fast as it goes; default "
         "60)\n"
         "  --heap BYTES    the memory budget for snapshots (default 4194304)\n"
         "  --no-mouse      run as if no mouse driver were installed\n"
         "  --scale N       window size as a multiple of 640 x 400 (1-16, default 2)\n"
         "  --scale fit     the picture fills the window in 4:3, as a monitor showed it\n"
         "  --help          show this text\n"
         "  --version       show the version\n"
         "       brindlex --convert IN OUT\n"
         "  --convert IN OUT  convert a pattern between .kv, .rle, .cells, .lif and .life files\n"
         "       brindlex --search FILE --out DIR [--jobs N] [--shard K/N] [--resume]\n"
         "       brindlex --merge DIR... --out DIR\n"
         "  --search FILE   run a Vary experiment in bulk, without a window, into the report DIR\n"
         "  --jobs N        worker processes (default: the cores this process may use)\n"
         "  --shard K/N     run every N-th trial from the K-th (K from 1 to N)\n"
         "  --resume        finish the search whose report DIR holds after an interruption\n"
         "  --merge DIR...  join the reports of every shard of one search into --out DIR\n";
}

// Works in two passes: the loop checks each argument by itself, and the tests after it judge
// combinations, which have to wait because options may come in any order. A repeated option
// overwrites its earlier value, except --merge, which adds folders. After a false return, out may
// be partly filled.
bool parse_options(int argc, const char* const* argv, Options& out, std::string& error) {
  out = Options{};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i], value;
    if (arg == "--convert") {
      // The four are the program name, --convert, IN and OUT. The position is tested too, because
      // "brindlex --headless --convert a" also has four.
      if (argc != 4 || i != 1) {
        error = "--convert IN OUT takes two file names and no other option";
        return false;
      }
      out.convert_in = argv[2];
      out.convert_out = argv[3];
      // The caller takes an empty convert_in to mean that no conversion was asked for.
      if (out.convert_in.empty() || out.convert_out.empty())
        return error = "--convert needs two file names", false;
      return true;
    }
    // Tells "--script=", a value that is given but empty, from "--script", whose value is the next
    // argument.
    bool inline_value = false;
    if (arg.substr(0, 2) == "--") {
      // Only the first "=" splits, so "--script=a=b" names the file "a=b". The value must be cut
      // out before arg is shortened.
      if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inline_value = true;
      }
    }
    // An unknown option is named as such, whatever follows its "=".
    const KnownOption* known = known_option(arg);
    if (!known) {
      error = "unknown option " + std::string(inline_value ? arg : std::string_view(argv[i]));
      return false;
    }
    if (arg == "--merge" && !inline_value) {
      // Stops at the next argument starting with "--" and leaves i on the last folder: "--merge a
      // b --out c" collects a and b, and the loop goes on with --out.
      while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--")
        out.merge.push_back(argv[++i]);
      if (out.merge.empty()) return error = "--merge needs the folders of the shards", false;
      continue;
    }
    const bool takes_value = known->takes_value;
    if (takes_value && !inline_value) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      value = argv[++i];
    } else if (!takes_value && inline_value) {
      error = std::string(arg) + " takes no value";
      return false;
    }
    int64_t n = 0;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--no-mouse") {
      out.no_mouse = true;
    } else if (arg == "--help") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--resume") {
      out.resume = true;
    } else if (arg == "--search" || arg == "--out") {
      if (value.empty()) return error = std::string(arg) + " needs a name", false;
      (arg == "--search" ? out.search : out.out) = std::string(value);
    } else if (arg == "--jobs") {
      // Zero is refused because jobs == 0 stands for "not given", both in Options and in the check
      // after the loop.
      if (!whole_number(value, 4096, n) || n < 1)
        return error = "--jobs needs a number of worker processes from 1 to 4096", false;
      out.jobs = int(n);
    } else if (arg == "--shard") {
      const size_t slash = value.find('/');
      int64_t k = 0;
      // The test for a missing slash must come first, as the substr calls rely on its position.
      // "2/5" gives k = 2 and n = 5; "6/5" fails on k > n, and "2/5/1" on the second slash, which
      // is no digit.
      if (slash == std::string_view::npos || !whole_number(value.substr(0, slash), 1000000, k) ||
          !whole_number(value.substr(slash + 1), 1000000, n) || k < 1 || n < 1 || k > n)
        return error = "--shard needs K/N with 1 <= K <= N (--shard " + std::string(value) + ")",
               false;
      out.shard_k = int(k);
      out.shard_n = int(n);
    } else if (arg == "--script") {
      if (value.empty()) return error = "--script needs a file name", false;
      out.script = std::string(value);
    } else if (arg == "--speed") {
      if (!whole_number(value, 1000000, n))
        return error = "--speed needs a number of generations a second (0 to 1000000)", false;
      out.speed = int(n);
    } else if (arg == "--heap") {
      if (!whole_number(value, int64_t(1) << 40, n))
        return error = "--heap needs a number of bytes", false;
      out.heap = n;
    } else if (arg == "--scale") {
      if (value == "fit") {
        // kScaleFit is 0, so the numeric branch has to refuse 0 to keep the two meanings apart.
        out.scale = kScaleFit;
      } else if (!whole_number(value, 16, n) || n < 1) {
        return error = "--scale needs a number from 1 to 16, or fit", false;
      } else {
        out.scale = int(n);
      }
    } else {
      error = "unknown option " + std::string(argv[i]);
      return false;
    }
  }
  const bool searching = !out.search.empty(), merging = !out.merge.empty();
  if (searching || merging || !out.out.empty()) {
    if (searching && merging) return error = "--search and --merge go apart", false;
    if (!searching && !merging) return error = "--out goes with --search or --merge", false;
    if (out.out.empty())
      return error = std::string(searching ? "--search" : "--merge") + " needs --out DIR", false;
    // Comparing with >= 0 also catches an explicit "--speed 0", since only the default is
    // negative.
    if (!out.script.empty() || out.speed >= 0 || out.heap >= 0)
      return error = "--script, --speed and --heap do not go with a search", false;
    return true;
  }
  // Testing shard_n is enough: K never exceeds N, so N = 1 leaves only the default 1/1.
  if (out.jobs || out.shard_n != 1 || out.resume)
    return error = "--jobs, --shard and --resume go with --search", false;
  // --help and --version are let through because the caller answers them and exits before any
  // script is needed.
  if (out.headless && out.script.empty() && !out.help && !out.version) {
    error = "--headless needs --script FILE";
    return false;
  }
  return true;
}

}  // namespace host
