// SPDX-License-Identifier: MIT
// The soak runner: plays the events of a seed through `brindlex --headless`,
// checks every dump, and lets a run end only through the Quit menu (after
// which the next run starts in the same directory, with its save file). On a
// failure it finds the
// event that showed it and the shortest tail of the script that shows it.
//
//   brindlex_soak --program BIN [--heap BYTES] [--help-file FILE]
//                 [--timeout SECONDS] [--dump-every N] [--keep] SEEDS COUNT
//
// SEEDS is one seed or a range A-B. Exit status 0 when every seed passed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "soak/soak.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string program;
  long long heap = -1;  // -1: the program's default budget
  std::string help_file;
  double timeout = 120;
  int dump_every = 50;
  bool keep = false;
  uint64_t first_seed = 0, last_seed = 0;
  int count = 0;
};

struct Outcome {
  int status = 0;  // the exit status, or 128 + the signal
  bool timed_out = false;
  std::string output;  // standard output and error together
  double seconds = 0;
};

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Runs the program in `dir` with the arguments after its name (by default a
// headless run of `script`), killed after the timeout.
Outcome run_program(const Options& opt, const fs::path& dir, const std::string& script,
                    std::vector<std::string> args = {}) {
  if (args.empty()) {
    write_text(dir / "soak.script", script);
    args = {"--headless", "--script", "soak.script"};
    if (opt.heap >= 0) args.push_back("--heap=" + std::to_string(opt.heap));
  }
  args.insert(args.begin(), opt.program);
  const fs::path log = dir / "soak.out";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0) _exit(125);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_in = open("/dev/null", O_RDONLY);
    if (fd < 0 || null_in < 0) _exit(125);
    dup2(null_in, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    // A sanitizer finding must not look like the program's own status 1.
    setenv("ASAN_OPTIONS", "exitcode=86:detect_leaks=0:abort_on_error=0", 1);
    setenv("UBSAN_OPTIONS", "exitcode=87:print_stacktrace=1:halt_on_error=1", 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(opt.program.c_str(), argv.data());
    _exit(126);
  }
  Outcome o;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed > opt.timeout) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      o.timed_out = true;
      break;
    }
    const timespec pause{0, 2000000};
    nanosleep(&pause, nullptr);
  }
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.output = read_text(log);
  return o;
}

void fresh_copy(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from))
    fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
}

// The dumps and the script of a run are the runner's, not the program's.
void remove_runner_files(const fs::path& dir) {
  std::vector<fs::path> gone;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if ((n[0] == 'd' || n[0] == 'e') && n.size() > 1 && std::isdigit(uint8_t(n[1])))
      gone.push_back(e.path());
    if (n == "soak.script" || n == "soak.out") gone.push_back(e.path());
  }
  for (const auto& p : gone) fs::remove(p);
}

std::string first_line_with(const std::string& text, const char* what) {
  const size_t at = text.find(what);
  if (at == std::string::npos) return "";
  const size_t b = text.rfind('\n', at);
  const size_t e = text.find('\n', at);
  return text.substr(
      b == std::string::npos ? 0 : b + 1,
      (e == std::string::npos ? text.size() : e) - (b == std::string::npos ? 0 : b + 1));
}

// A failure, by its kind and its words without numbers, so that a replay can
// tell whether it shows the same failure.
struct Failure {
  std::string what;  // empty: none
  std::string kind() const {
    std::string k;
    for (char c : what)
      if (!std::isdigit(uint8_t(c))) k += c;
    return k;
  }
};

// What a run's ending says when it is no legitimate end: a hang, a crash, a
// sanitizer finding, a stall; empty for status 0.
std::string bad_ending(const Outcome& o) {
  if (o.timed_out) return "the program hung (no end within the timeout)";
  if (o.status == 0) return "";
  if (o.status == 3) {
    std::string line = first_line_with(o.output, "brindlex: ");
    // "... line 123 "...": reason": keep the reason, the line number differs in every replay.
    const size_t colon = line.rfind("\": ");
    return "the script stalled: " + (colon == std::string::npos ? line : line.substr(colon + 3));
  }
  std::string detail = first_line_with(o.output, "ERROR: AddressSanitizer");
  if (detail.empty()) detail = first_line_with(o.output, "runtime error");
  if (detail.empty()) detail = first_line_with(o.output, "ERROR");
  if (o.status > 128)
    return "the program died of signal " + std::to_string(o.status - 128) +
           (detail.empty() ? "" : ": " + detail);
  return "the program ended with status " + std::to_string(o.status) +
         (detail.empty() ? "" : ": " + detail);
}

class Soak {
 public:
  Soak(const Options& opt, uint64_t seed, const fs::path& root)
      : opt_(opt), seed_(seed), root_(root), events_(soak::generate(seed, opt.count)) {}

  bool run();

  int runs = 0, quits = 0, dumps = 0, command_level_dumps = 0;
  long long refused = 0;  // snapshot requests the heap refused, over all runs
  int files_checked = 0;  // pattern and save files read back after the runs
  double program_seconds = 0;

 private:
  bool dump_at(int from, int i) const {
    return i == opt_.count || (i - from) % opt_.dump_every == 0;
  }
  std::string segment_script(int from, int to, int probe_from = -1, int probe_to = -1) const {
    return soak::script(
        events_, from, to, [&](int i) { return dump_at(from, i); },
        [&](int i) { return i >= probe_from && i < probe_to; }, true);
  }
  // The check of dump (or probe) i of a run in dir; empty when it holds.
  std::string check(const fs::path& dir, char prefix, int i);
  int last_probe(const fs::path& dir, int from, int to) const;
  bool fail(const std::string& what, int from, int event, const fs::path& start);
  bool shows(const fs::path& start, int from, int to, const Failure& f);
  bool files_read_back(const fs::path& dir, int from);

  const Options& opt_;
  uint64_t seed_;
  fs::path root_;
  std::vector<soak::Event> events_;
};

std::string Soak::check(const fs::path& dir, char prefix, int i) {
  const std::string base = std::string(1, prefix) + std::to_string(i);
  const std::string state = read_text(dir / (base + ".json"));
  const std::string cells = read_text(dir / (base + (prefix == 'd' ? ".txt" : ".cells")));
  return soak::check_dump(state, cells);
}

int Soak::last_probe(const fs::path& dir, int from, int to) const {
  int last = -1;
  for (int i = from; i < to; ++i)
    if (fs::exists(dir / ("e" + std::to_string(i) + ".json"))) last = i;
  return last;
}

// Whether running events [from, to) in a fresh copy of start shows failure f.
bool Soak::shows(const fs::path& start, int from, int to, const Failure& f) {
  const fs::path dir = root_ / "replay";
  fresh_copy(start, dir);
  std::string s = soak::script(
      events_, from, to, [&](int i) { return i == to; }, [](int) { return false; });
  const Outcome o = run_program(opt_, dir, s);
  Failure seen;
  seen.what = bad_ending(o);
  if (seen.what.empty() && fs::exists(dir / ("d" + std::to_string(to) + ".json"))) {
    seen.what = check(dir, 'd', to);
  } else if (seen.what.empty()) {
    seen.what = "the program ended early, not through the Quit menu";
  }
  return !seen.what.empty() && seen.kind() == f.kind();
}

bool Soak::fail(const std::string& what, int from, int event, const fs::path& start) {
  Failure f{what};
  const int end = event + 1;
  // The shortest tail: double its length until it shows the failure, then
  // halve the step back. A tail starts at a fresh start of the program.
  int found = from;
  int len = 1;
  int runs_left = 40;
  while (end - len > from && runs_left-- > 0) {
    if (shows(start, end - len, end, f)) {
      int lo = len / 2, hi = len;  // lo does not show it (or is 0), hi does
      while (hi - lo > 1 && runs_left-- > 0) {
        const int mid = (lo + hi) / 2;
        if (shows(start, end - mid, end, f))
          hi = mid;
        else
          lo = mid;
      }
      found = end - hi;
      break;
    }
    len *= 2;
  }
  std::string tail;
  for (int i = found; i < end; ++i) tail += events_[size_t(i)].lines();
  write_text(root_ / "tail.script", tail);
  std::printf("soak: FAIL seed %llu heap %s: %s, at event %d\n", (unsigned long long)seed_,
              opt_.heap < 0 ? "default" : std::to_string(opt_.heap).c_str(), what.c_str(), event);
  std::printf("soak: the shortest tail that shows it, %d of %d events, from a start in %s:\n",
              end - found, end - from, start.c_str());
  std::fputs(tail.c_str(), stdout);
  std::printf("soak: the tail is in %s; the whole run replays with: tests/soak/run %llu %d%s\n",
              (root_ / "tail.script").c_str(), (unsigned long long)seed_, opt_.count,
              opt_.heap < 0 ? "" : (" --heap " + std::to_string(opt_.heap)).c_str());
  std::fflush(stdout);
  return false;
}

// Every pattern file and save file a run leaves must read back as a pattern
// file: converted to RLE by the program itself.
bool Soak::files_read_back(const fs::path& dir, int from) {
  const fs::path check = root_ / "check";
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    std::string lower;
    for (char c : name) lower += char(std::tolower(uint8_t(c)));
    const bool kv = lower.size() > 3 && lower.substr(lower.size() - 3) == ".kv";
    if (!e.is_regular_file() || (!kv && lower != "brindlex.sav")) continue;
    fs::remove_all(check);
    fs::create_directories(check);
    fs::copy_file(e.path(), check / "p.kv");
    ++files_checked;
    const Outcome o = run_program(opt_, check, "", {"--convert", "p.kv", "p.rle"});
    if (o.status != 0) {
      std::printf(
          "soak: FAIL seed %llu: the file %s left by the run from event %d does not "
          "read back as a pattern file: %s",
          (unsigned long long)seed_, (dir / name).c_str(), from, o.output.c_str());
      return false;
    }
  }
  return true;
}

bool Soak::run() {
  fs::path start = root_ / "start0";
  fs::create_directories(start);
  if (!opt_.help_file.empty() && fs::exists(opt_.help_file))
    fs::copy_file(opt_.help_file, start / "brindlex.hlp", fs::copy_options::overwrite_existing);
  int from = 0;
  for (int segment = 0; from < opt_.count; ++segment) {
    const fs::path dir = root_ / ("run" + std::to_string(segment));
    fresh_copy(start, dir);
    const Outcome o = run_program(opt_, dir, segment_script(from, opt_.count));
    ++runs;
    program_seconds += o.seconds;

    // Every dump that was written must pass.
    int last_dump = from;
    long long refused_here = 0;
    for (int i = from; i <= opt_.count; ++i) {
      if (!dump_at(from, i)) continue;
      if (!fs::exists(dir / ("d" + std::to_string(i) + ".json"))) break;
      ++dumps;
      const std::string state = read_text(dir / ("d" + std::to_string(i) + ".json"));
      if (soak::field(state, "command_level").value_or(0)) ++command_level_dumps;
      refused_here = std::max(refused_here, soak::field(state, "heap_refused").value_or(0));
      const std::string broken = check(dir, 'd', i);
      if (!broken.empty()) {
        // The event after which it first shows: a probe before each event since the last good dump.
        const fs::path replay = root_ / "locate";
        fresh_copy(start, replay);
        std::string s = soak::script(
            events_, from, i, [](int) { return false; },
            [&](int j) { return j > last_dump && j <= i; });
        // Probes here carry the cells too.
        std::string with_cells;
        std::istringstream lines(s);
        for (std::string line; std::getline(lines, line);) {
          with_cells += line + "\n";
          if (line.rfind("state e", 0) == 0) {
            const std::string n = line.substr(7, line.size() - 7 - 5);
            with_cells += "cells e" + n + ".cells\n";
          }
        }
        run_program(opt_, replay, with_cells);
        int first_bad = i;
        for (int j = last_dump + 1; j <= i; ++j)
          if (fs::exists(replay / ("e" + std::to_string(j) + ".json")) &&
              !check(replay, 'e', j).empty()) {
            first_bad = j;
            break;
          }
        return fail(broken, from, first_bad - 1, start);
      }
      last_dump = i;
    }
    refused += refused_here;
    if (!files_read_back(dir, from)) return false;
    if (fs::exists(dir / ("d" + std::to_string(opt_.count) + ".json")) && !o.timed_out &&
        o.status == 0)
      return true;

    // The run ended before its last dump: find the event that ended it.
    int chunk_end = opt_.count;
    for (int i = last_dump + 1; i <= opt_.count; ++i)
      if (dump_at(from, i)) {
        chunk_end = i;
        break;
      }
    const fs::path replay = root_ / "locate";
    fresh_copy(start, replay);
    const Outcome again =
        run_program(opt_, replay, segment_script(from, chunk_end, last_dump, chunk_end));
    const int culprit = last_probe(replay, last_dump, chunk_end);
    const std::string bad = bad_ending(o);
    if (!bad.empty()) return fail(bad, from, culprit < 0 ? chunk_end - 1 : culprit, start);
    if (culprit < 0 || again.status != o.status)
      return fail("the run ended early (status " + std::to_string(o.status) +
                      ") and a replay did not end the same way",
                  from, chunk_end - 1, start);
    const std::string state = read_text(replay / ("e" + std::to_string(culprit) + ".json"));
    const std::string text = read_text(replay / ("e" + std::to_string(culprit) + ".txt"));
    if (!soak::quits(events_[size_t(culprit)], state, text, culprit == from))
      return fail("the program ended early, not through the Quit menu", from, culprit, start);
    ++quits;
    // The next run goes on in the directory this one left, save file and all.
    from = culprit + 1;
    start = root_ / ("start" + std::to_string(segment + 1));
    fresh_copy(dir, start);
    remove_runner_files(start);
  }
  return true;
}

bool parse_seeds(const char* s, uint64_t& a, uint64_t& b) {
  char* end = nullptr;
  a = std::strtoull(s, &end, 10);
  if (end == s) return false;
  if (*end == '\0') return b = a, true;
  if (*end != '-') return false;
  const char* rest = end + 1;
  b = std::strtoull(rest, &end, 10);
  return end != rest && *end == '\0' && b >= a;
}

int usage() {
  std::fputs(
      "usage: brindlex_soak --program BIN [--heap BYTES] [--help-file FILE]\n"
      "                     [--timeout SECONDS] [--dump-every N] [--keep] SEEDS COUNT\n"
      "  SEEDS: a seed or a range A-B; COUNT: events a seed\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::vector<const char*> plain;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--program") {
      const char* v = value();
      if (!v) return usage();
      opt.program = fs::absolute(v).string();
    } else if (a == "--heap") {
      const char* v = value();
      if (!v) return usage();
      opt.heap = std::atoll(v);
    } else if (a == "--help-file") {
      const char* v = value();
      if (!v) return usage();
      opt.help_file = fs::absolute(v).string();
    } else if (a == "--timeout") {
      const char* v = value();
      if (!v) return usage();
      opt.timeout = std::atof(v);
    } else if (a == "--dump-every") {
      const char* v = value();
      if (!v || std::atoi(v) < 1) return usage();
      opt.dump_every = std::atoi(v);
    } else if (a == "--keep") {
      opt.keep = true;
    } else {
      plain.push_back(argv[i]);
    }
  }
  if (opt.program.empty() || plain.size() != 2 ||
      !parse_seeds(plain[0], opt.first_seed, opt.last_seed) || std::atoi(plain[1]) < 1)
    return usage();
  opt.count = std::atoi(plain[1]);

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brindlex-soak-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("brindlex_soak: mkdtemp");
    return 2;
  }
  const fs::path work = pattern;

  int passed = 0, failed = 0;
  long long events = 0;
  double seconds = 0;
  const std::string heap = opt.heap < 0 ? "default" : std::to_string(opt.heap);
  for (uint64_t seed = opt.first_seed; seed <= opt.last_seed; ++seed) {
    const fs::path root = work / ("seed" + std::to_string(seed));
    Soak s(opt, seed, root);
    const bool ok = s.run();
    std::printf(
        "soak: seed %llu heap %s: %s, %d events in %d runs (%d ended by Quit), %d dumps "
        "checked (%d at the command level), %d pattern files read back, %lld "
        "snapshot requests refused, %.2f s\n",
        (unsigned long long)seed, heap.c_str(), ok ? "passed" : "FAILED", opt.count, s.runs,
        s.quits, s.dumps, s.command_level_dumps, s.files_checked, s.refused, s.program_seconds);
    std::fflush(stdout);
    if (ok) {
      ++passed;
      events += opt.count;
      seconds += s.program_seconds;
      if (!opt.keep) fs::remove_all(root);
    } else {
      ++failed;
    }
  }
  if (failed == 0 && !opt.keep) fs::remove_all(work);
  std::printf("soak: heap %s: %lld events in %d seeds, %.0f events/s\n", heap.c_str(), events,
              passed, seconds > 0 ? double(events) / seconds : 0.0);
  std::printf("soak: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
