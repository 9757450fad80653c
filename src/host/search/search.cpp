// SPDX-License-Identifier: MIT
// Running a search. The engine works on one global image, so every core gets
// a worker process of its own (fork after the experiment is built, which each
// worker inherits); workers take trials in small chunks from a counter in
// shared memory and send their results back over a pipe, one journal line a
// trial. The parent keeps the journal (DIR/search.journal), from which
// --resume and --merge take finished trials, and writes the report in trial
// order, so it is the same whatever the jobs and shards.
#include "host/search/search.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/options.h"
#include "host/search/report.h"
#include "host/search/search_file.h"
#include "host/search/trial.h"

namespace host::search {
namespace {

constexpr const char* kJournal = "search.journal";
constexpr const char* kJournalHead = "brindlex search journal";
// Trials a worker takes at a time. A worker looks at the stop flag and sends its results once a
// chunk, so a bigger chunk means fewer steps of the shared counter but a longer wait after a
// signal.
constexpr long kChunk = 8;

// Set in the signal handler and read by the parent's loop in run_trials. A plain flag is about all
// a handler may set, so the real work of stopping is left to that loop.
volatile sig_atomic_t stop_signal = 0;
// A pipe from the handler to poll: a signal that lands just after stop_signal was looked at, but
// before poll sleeps, still leaves a byte that wakes it. -1 means no run is on.
int wake[2] = {-1, -1};

void on_signal(int s) {
  stop_signal = s;
  // The handler can cut in between a failed call and the reading of its errno, so write must not
  // leave its own value there.
  const int saved = errno;
  if (wake[1] >= 0) (void)!write(wake[1], "x", 1);
  errno = saved;
}

int say(int status, const std::string& what) {
  std::fprintf(stderr, "brindlex: %s\n", what.c_str());
  return status;
}

// Counts the cores this process may run on, not those of the machine: bound to four cores of
// sixteen, it gives 4. If the mask cannot be read the answer is 1.
int affinity_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Takes regular files alone, as a folder can be opened as a stream too and would then look like an
// empty text. An empty file is no failure: it gives true and an empty text.
bool read_text(const std::string& path, std::string& text) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

struct JournalHead {
  int shard_k = 1, shard_n = 1;
  long trials = 0;
};

// A journal: its head, then one line a finished trial; a last line without
// its line end (a run killed while writing it) is left out.
bool read_journal(const std::string& path, JournalHead& head, std::vector<Result>& results,
                  std::string& error) {
  std::string text;
  if (!read_text(path, text)) return error = path + ": cannot read the journal", false;
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  // Gives false so that a check can set the message and leave in one return. line_no is raised
  // before the line is read, so the message names the line at fault.
  auto fault = [&](const std::string& what) {
    error = path + " line " + std::to_string(line_no) + ": " + what;
    return false;
  };
  ++line_no;
  if (!std::getline(in, line) || line != kJournalHead) return fault("not a search journal");
  ++line_no;
  // The two tests on shard_k also put shard_n at 1 or more, so the remainder taken by shard_n
  // further down cannot divide by zero.
  if (!std::getline(in, line) ||
      std::sscanf(line.c_str(), "shard %d/%d", &head.shard_k, &head.shard_n) != 2 ||
      head.shard_k < 1 || head.shard_k > head.shard_n)
    return fault("no shard line");
  ++line_no;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "trials %ld", &head.trials) != 1 ||
      head.trials < 1)
    return fault("no trials line");
  std::set<long> seen;
  // From here the text is searched directly, because getline would not tell a last line cut short
  // from a whole one. If the trials line had no line end, tellg gives -1, which as a size_t is
  // past any text, and no results are read.
  size_t at = size_t(in.tellg());
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    ++line_no;
    Result r;
    if (!parse_journal_line(text.substr(at, end - at), head.trials, r))
      return fault("not a trial's result");
    // Shard k of n owns the trials whose remainder by n is k - 1: shard 2/3 owns 1, 4, 7 and so
    // on. run_search deals trials out by the same rule, and run_merge counts on it to know that
    // shards do not overlap.
    if (r.trial % head.shard_n != head.shard_k - 1) return fault("a trial of another shard");
    if (!seen.insert(r.trial).second) return fault("trial " + std::to_string(r.trial) + " twice");
    results.push_back(std::move(r));
    at = end + 1;
  }
  return true;
}

std::string journal_head(int k, int n, long trials) {
  return std::string(kJournalHead) + "\nshard " + std::to_string(k) + "/" + std::to_string(n) +
         "\ntrials " + std::to_string(trials) + "\n";
}

// The journal of a finished search: sorted, so it too is the same however
// the search ran.
bool finish_journal(const std::string& dir, int k, int n, long trials, std::vector<Result> results,
                    std::string& error) {
  // The results arrive in whatever order the workers finished. The vector was passed by value, so
  // the caller's order stays as it was.
  std::sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.trial < b.trial; });
  std::string text = journal_head(k, n, trials);
  for (const Result& r : results) text += journal_line(r);
  return write_whole(dir, kJournal, text, error);
}

bool make_folder(const std::string& dir, std::string& error) {
  struct stat st;
  // An existing folder is accepted as it is, since --resume comes here with a full one. Whether a
  // new report may go into it is for fresh_folder to say, which callers ask first.
  if (stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode))
      return error = "cannot write the report in " + dir + ": not a folder", false;
    return true;
  }
  // Makes one level: when the parent folder is missing, mkdir fails and its reason goes into the
  // message.
  if (mkdir(dir.c_str(), 0777) != 0)
    return error = "cannot make the report folder " + dir + ": " + std::strerror(errno), false;
  return true;
}

// A folder that is missing, or is one and empty: a new report may go there
// without replacing or removing anyone's files.
bool fresh_folder(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return true;  // missing, or no folder: making it says what is wrong
  bool empty = true;
  while (const dirent* ent = readdir(d))
    if (std::strcmp(ent->d_name, ".") != 0 && std::strcmp(ent->d_name, "..") != 0) empty = false;
  closedir(d);
  return empty;
}

bool write_setup(const Experiment& e, const std::string& dir, std::string& error) {
  return write_whole(dir, kSetupFile, e.setup_text(), error) &&
         write_whole(dir, kUniverseFile, e.universe_text(), error);
}

// The first line where two texts differ, from 1.
int first_difference(const std::string& a, const std::string& b) {
  // When one text is the start of the other, the loop ends without a difference and the line where
  // the shorter one stops is given. For "a\nb" and "a\nc" the answer is 2. Equal texts give a line
  // too, so callers compare them first.
  int line = 1;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return line;
    if (a[i] == '\n') ++line;
  }
  return line;
}

struct Shared {
  std::atomic<long> next;
  std::atomic<int> stop;
};

// The body of a child process, which leaves through _exit. It tells the parent that it is done by
// ending: that closes its end of the pipe, and the exit status says whether its results were all
// sent.
[[noreturn]] void worker(Experiment& e, const std::vector<long>& todo, Shared* shared, int out) {
  // Without this a worker would go on computing after its parent was killed. The setting is not
  // inherited through fork, so the child must make it itself.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Ctrl-C reaches the whole process group. The workers ignore it and stop by the shared flag
  // instead, between chunks, so that trials already begun are finished and sent.
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  std::string buf;
  while (!shared->stop.load(std::memory_order_relaxed)) {
    // fetch_add gives every start index out once, with no lock. With 20 trials to do the starts
    // are 0, 8 and 16, the last chunk holding four; the next worker to ask gets 24 and ends.
    const long i = shared->next.fetch_add(kChunk);
    if (i >= long(todo.size())) break;
    buf.clear();
    for (long j = i; j < i + kChunk && j < long(todo.size()); ++j)
      buf += journal_line(e.run(todo[size_t(j)]));
    size_t done = 0;
    while (done < buf.size()) {
      // A pipe may take part of the buffer, so the rest is offered again. With SIGPIPE ignored
      // since before the fork, a parent that no longer reads shows up here as an error, and the
      // worker leaves with status 1.
      const ssize_t n = write(out, buf.data() + done, buf.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(1);
      done += size_t(n);
    }
  }
  // _exit and not exit: the exit handlers and stdio buffers copied from the parent are not the
  // child's to run or flush.
  _exit(0);
}

struct Progress {
  bool terminal = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now(), shown{};
  void show(long done, long total, long fresh, size_t outcomes, bool force = false) {
    if (!terminal) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - shown < std::chrono::milliseconds(250)) return;
    shown = now;
    const double s = seconds_since(start);
    // The rate comes from this run's trials alone, as those taken from the journal cost no time.
    // With 600 of 1000 done, 100 of them fresh in 10 s, the rate is 10 a second and the 400 left
    // show as 0:40.
    const double rate = s > 0 ? fresh / s : 0;
    const long left = rate > 0 ? long((total - done) / rate) : 0;
    std::fprintf(stderr,
                 "\rsearch: %ld of %ld trials, %.0f trials/s, %ld:%02ld left, %zu outcomes  ", done,
                 total, rate, left / 60, left % 60, outcomes);
    std::fflush(stderr);
  }
};

// The trials of the shard not yet in results, run over jobs workers; results
// grow as they come, and the journal with them. 0, or the signal that
// stopped the run, or with error -1 (the journal cannot be written) or -2 (a
// worker died).
int run_trials(Experiment& e, const std::vector<long>& todo, int jobs, FILE* journal,
               std::vector<Result>& results, long shard_total, std::string& error) {
  auto* shared = static_cast<Shared*>(
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (shared == MAP_FAILED) return error = "no shared memory for the workers", -1;
  // The mapping is raw memory, so the atomics are constructed in place, and set before the first
  // fork so that no worker finds them unset.
  new (shared) Shared{};
  shared->next = 0;
  shared->stop = 0;
  if (pipe(wake) != 0) return error = "cannot make a pipe", -1;
  // Neither end may block: the handler must not hang on a full pipe, where a lost byte does no
  // harm as others are waiting, and the parent drains the pipe until a read finds it empty.
  fcntl(wake[0], F_SETFL, O_NONBLOCK);
  fcntl(wake[1], F_SETFL, O_NONBLOCK);
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // No more workers than trials. With nothing to do this still gives 1, but the loop below then
  // starts none, and the run goes straight through to its end.
  jobs = int(std::max<long>(1, std::min<long>(jobs, long(todo.size()))));
  std::vector<pid_t> pids;
  std::vector<int> fds;
  // Text still in a stdio buffer would be copied into every child; emptied here, it is the
  // parent's alone.
  std::fflush(nullptr);
  for (int j = 0; j < jobs && !todo.empty(); ++j) {
    int p[2];
    // Running out of descriptors or processes is no error once a worker is running: the trials are
    // not dealt out beforehand, so the workers that did start take them all. Having none at all is
    // the error, tested after the loop.
    if (pipe(p) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      close(p[0]);
      // The child inherits the read ends of the workers started before it. Left open, they would
      // keep those pipes alive after the parent is gone, and writes to them would not fail.
      for (int fd : fds) close(fd);
      close(wake[0]);
      close(wake[1]);
      worker(e, todo, shared, p[1]);
    }
    // The parent must let go of the write end, or the read below would not report the end of the
    // stream when the worker exits, and open would not come down to 0. Closed here, it is not
    // passed on to later workers either.
    close(p[1]);
    if (pid < 0) {
      close(p[0]);
      break;
    }
    pids.push_back(pid);
    fds.push_back(p[0]);
  }
  if (pids.empty() && !todo.empty()) return error = "cannot start a worker process", -1;

  Progress progress;
  progress.terminal = isatty(STDERR_FILENO);
  std::unordered_set<std::string> keys;
  for (const Result& r : results) keys.insert(r.key);
  const size_t before = results.size();
  results.reserve(results.size() + todo.size());
  // The unfinished last line from each worker, kept until the rest of it arrives. It has the same
  // index as fds.
  std::vector<std::string> pending(fds.size());
  size_t open = fds.size();
  bool write_failed = false;
  int write_errno = 0;
  // Keeps the errno of the first failure, since later calls may change it before the message is
  // made. The loop then stops the workers but goes on reading, so the results they still send
  // reach the report.
  auto journal_failed = [&] {
    if (!write_failed) write_errno = errno;
    write_failed = true;
  };
  auto last_flush = std::chrono::steady_clock::now();
  size_t unflushed = 0;
  while (open > 0) {
    std::vector<pollfd> pfds;
    // Finished workers stay in the list as -1, which poll passes over, so that pfds[i] and fds[i]
    // remain the same worker. The wake pipe comes last, outside the range of the loop over fds.
    for (int fd : fds) pfds.push_back({fd, POLLIN, 0});
    pfds.push_back({wake[0], POLLIN, 0});
    // The timeout lets the flush and the progress line below take place even while no worker has
    // anything to say. When a signal cuts the wait short, revents are still the zeros set above
    // and no worker is read.
    const int n = poll(pfds.data(), pfds.size(), 250);
    if (n < 0 && errno != EINTR) break;
    // This asks the workers to stop but does not leave the loop, which runs on until their pipes
    // close, so that the chunks in hand are still collected.
    if (stop_signal || write_failed) shared->stop = 1;
    char drain[64];
    // Bytes left in the pipe would make every later poll return at once, and the loop would spin.
    while (read(wake[0], drain, sizeof drain) > 0) {
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i] < 0 || !(pfds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      const ssize_t got = read(fds[i], buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        close(fds[i]);
        fds[i] = -1;
        --open;
        continue;
      }
      std::string& in = pending[i];
      in.append(buf, size_t(got));
      // rfind gives npos when there is no line end, and npos + 1 wraps to 0. For "ab\ncd" whole is
      // 3: the first line is used, and "cd" stays in pending for the next read.
      const size_t whole = in.rfind('\n') + 1;  // 0 when no line is whole yet
      size_t at = 0;
      for (size_t end; at < whole && (end = in.find('\n', at)) != std::string::npos; at = end + 1) {
        Result r;
        if (!parse_journal_line(std::string_view(in).substr(at, end + 1 - at), e.trials(), r))
          continue;
        ++unflushed;
        if (progress.terminal) keys.insert(r.key);
        results.push_back(std::move(r));
      }
      // The workers' lines go to the journal as they came, whole lines only.
      if (whole && !write_failed && std::fwrite(in.data(), 1, whole, journal) != whole)
        journal_failed();
      in.erase(0, whole);
    }
    // Flushing after 256 results or 200 ms bounds what is lost if the parent is killed, without a
    // system call for every line.
    if (unflushed >= 256 ||
        std::chrono::steady_clock::now() - last_flush > std::chrono::milliseconds(200)) {
      if (std::fflush(journal) != 0) journal_failed();
      unflushed = 0;
      last_flush = std::chrono::steady_clock::now();
    }
    progress.show(long(results.size()), shard_total, long(results.size() - before), keys.size());
  }
  // A worker that died of a signal or left with a status other than 0 may have taken trials that
  // it did not send. Its closed pipe looks the same as a normal end, so the exit status has to
  // tell them apart.
  bool crashed = false;
  for (pid_t pid : pids) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) crashed = true;
  }
  if (std::fflush(journal) != 0) journal_failed();
  progress.show(long(results.size()), shard_total, long(results.size() - before), keys.size(),
                true);
  if (progress.terminal) std::fputc('\n', stderr);
  munmap(shared, sizeof(Shared));
  close(wake[0]);
  close(wake[1]);
  // The handler stays installed after the run, and -1 keeps it from writing to a descriptor number
  // that may since belong to another file.
  wake[0] = wake[1] = -1;
  // The order sets which cause is told: a journal that cannot be written comes before a signal,
  // and a signal before a dead worker.
  if (write_failed)
    return error = "cannot write the journal: " + std::string(std::strerror(write_errno)), -1;
  if (stop_signal) return stop_signal;
  if (crashed) return error = "a worker process ended before its trials were done", -2;
  return 0;
}

std::string summary(long done, long total, double s, int jobs, size_t outcomes,
                    const std::string& dir) {
  char b[256];
  std::snprintf(
      b, sizeof b,
      "search: %ld of %ld trials in %.2f s (%.0f trials/s, %d jobs), %zu outcomes; report in ",
      done, total, s, s > 0 ? done / s : 0.0, jobs, outcomes);
  // The folder is added outside the fixed buffer, so a long path is not cut off.
  return b + dir;
}

size_t count_outcomes(const std::vector<Result>& results) {
  std::unordered_set<std::string> keys;
  for (const Result& r : results) keys.insert(r.key);
  return keys.size();
}

}  // namespace

int run_search(const Options& opt) {
  Settings settings;
  std::string error;
  if (!read_search_file(opt.search, settings, error)) return say(kBadSearchFile, error);
  Experiment e;
  if (!e.build(settings, error)) return say(kBadSearchFile, error);
  const std::string& dir = opt.out;
  const std::string journal_path = dir + "/" + kJournal;
  const int k = opt.shard_k, n = opt.shard_n;
  // With more shards than trials some shards would own none. The count of expected trials in
  // run_merge also relies on k being no greater than the number of trials.
  if (n > e.trials())
    return say(kBadCommandLine, "--shard " + std::to_string(k) + "/" + std::to_string(n) +
                                    ": the search has only " + std::to_string(e.trials()) +
                                    " trials");

  std::vector<Result> results;
  struct stat st;
  const bool has_journal = stat(journal_path.c_str(), &st) == 0;
  if (opt.resume) {
    JournalHead head;
    if (!has_journal)
      return say(kBadCommandLine, "--resume: " + dir + " holds no search to finish");
    if (!read_journal(journal_path, head, results, error)) return say(kBadCommandLine, error);
    std::string setup, universe;
    if (!read_text(dir + "/" + kSetupFile, setup) ||
        !read_text(dir + "/" + kUniverseFile, universe))
      return say(kBadCommandLine,
                 "--resume: " + dir + " lacks " + kSetupFile + " or " + kUniverseFile);
    // The journal holds results by trial number, which mean something only for the same setup and
    // universe. Both texts are compared before anything is written, so a refused --resume leaves
    // the folder as it was.
    if (setup != e.setup_text())
      return say(kBadCommandLine, dir + "/" + kSetupFile + " line " +
                                      std::to_string(first_difference(setup, e.setup_text())) +
                                      ": made by another search than " + opt.search);
    if (universe != e.universe_text())
      return say(kBadCommandLine,
                 dir + "/" + kUniverseFile + " line " +
                     std::to_string(first_difference(universe, e.universe_text())) +
                     ": another universe than " + opt.search + "'s");
    if (head.shard_k != k || head.shard_n != n || head.trials != e.trials())
      return say(kBadCommandLine, journal_path + " line 2: shard " + std::to_string(head.shard_k) +
                                      "/" + std::to_string(head.shard_n) + ", not " +
                                      std::to_string(k) + "/" + std::to_string(n));
  } else if (has_journal) {
    return say(kBadCommandLine,
               dir + " holds a search already: finish it with --resume, or name another folder");
  } else if (!fresh_folder(dir)) {
    return say(kBadCommandLine, dir + " is not empty: name a new or an empty folder for the report");
  }
  if (!make_folder(dir, error)) return say(kCannotWrite, error);
  if (!opt.resume) {
    // The journal comes last: it is what marks a folder as holding a search, and by then the two
    // files that --resume compares are in place.
    if (!write_setup(e, dir, error) ||
        !write_whole(dir, kJournal, journal_head(k, n, e.trials()), error))
      return say(kCannotWrite, error);
  }
  // Opened for appending, so the head and the trials finished earlier stay and new lines follow
  // them.
  FILE* journal = std::fopen(journal_path.c_str(), "a");
  if (!journal)
    return say(kCannotWrite, "cannot write " + journal_path + ": " + std::strerror(errno));

  std::vector<char> done(size_t(e.trials()), 0);
  for (const Result& r : results) done[size_t(r.trial)] = 1;
  std::vector<long> todo;
  long shard_total = 0;
  // Steps through the shard's own trials: shard 2/3 of 8 trials visits 1, 4 and 7, so shard_total
  // is 3. Those already in the journal are counted but not run again.
  for (long t = k - 1; t < e.trials(); t += n) {
    ++shard_total;
    if (!done[size_t(t)]) todo.push_back(t);
  }
  const int jobs = opt.jobs > 0 ? opt.jobs : affinity_cores();
  const auto start = std::chrono::steady_clock::now();
  const size_t before = results.size();
  const int stopped = run_trials(e, todo, jobs, journal, results, shard_total, error);
  // Must come before finish_journal, which puts a new file under the same name; a stream still
  // open would go on writing to the old one.
  std::fclose(journal);
  const double took = seconds_since(start);
  if (stopped < 0) {
    // What was finished is kept, for --resume.
    std::string partial;
    // The report's own failure goes into partial and is dropped, so that error still says why the
    // run ended.
    write_report(e, results, dir, partial);
    return say(stopped == -2 ? 1 : kCannotWrite, error);
  }
  if (!write_report(e, results, dir, error)) return say(kCannotWrite, error);
  // finish_journal is left out here, so the journal stays in the order the results came, which
  // read_journal accepts as well.
  if (stopped > 0) {
    std::fprintf(stderr,
                 "brindlex: stopped by %s after %zu of %ld trials; the report in %s holds them, "
                 "and --resume finishes the rest\n",
                 stopped == SIGINT ? "SIGINT" : "SIGTERM", results.size(), shard_total,
                 dir.c_str());
    return kInterrupted;
  }
  if (!finish_journal(dir, k, n, e.trials(), results, error)) return say(kCannotWrite, error);
  std::fprintf(stderr, "%s\n",
               summary(long(results.size() - before), shard_total, took,
                       int(std::min<size_t>(size_t(jobs), std::max<size_t>(1, todo.size()))),
                       count_outcomes(results), dir)
                   .c_str());
  return 0;
}

int run_merge(const Options& opt) {
  if (opt.jobs || opt.shard_n != 1 || opt.resume)
    return say(kBadCommandLine, "--jobs, --shard and --resume do not go with --merge");
  std::string setup0, universe0, error;
  std::vector<Result> results;
  std::vector<int> seen_shards;
  int n = 0;
  long trials = 0;
  for (size_t i = 0; i < opt.merge.size(); ++i) {
    const std::string& d = opt.merge[i];
    std::string setup, universe;
    if (!read_text(d + "/" + kSetupFile, setup) || !read_text(d + "/" + kUniverseFile, universe))
      return say(kBadCommandLine,
                 d + ": no shard's report (" + kSetupFile + " and " + kUniverseFile + ")");
    // The first folder sets the setup, universe, shard count and trial count that the others must
    // match, so the order of the folders does not change what is accepted, just which one is named
    // in a message.
    if (i == 0) {
      setup0 = setup;
      universe0 = universe;
    } else if (setup != setup0) {
      return say(kBadCommandLine, d + "/" + kSetupFile + " line " +
                                      std::to_string(first_difference(setup, setup0)) +
                                      ": another search than " + opt.merge[0] + "'s");
    } else if (universe != universe0) {
      return say(kBadCommandLine, d + "/" + kUniverseFile + " line " +
                                      std::to_string(first_difference(universe, universe0)) +
                                      ": another universe than " + opt.merge[0] + "'s");
    }
    JournalHead head;
    std::vector<Result> part;
    if (!read_journal(d + "/" + kJournal, head, part, error)) return say(kBadCommandLine, error);
    if (i == 0) {
      n = head.shard_n;
      trials = head.trials;
    } else if (head.shard_n != n || head.trials != trials) {
      return say(kBadCommandLine, d + "/" + kJournal + " line 2: shard " +
                                      std::to_string(head.shard_k) + "/" +
                                      std::to_string(head.shard_n) + " of " +
                                      std::to_string(head.trials) + " trials, not of " +
                                      std::to_string(n) + " shards of " + std::to_string(trials));
    }
    if (std::find(seen_shards.begin(), seen_shards.end(), head.shard_k) != seen_shards.end())
      return say(kBadCommandLine, d + "/" + kJournal + " line 2: shard " +
                                      std::to_string(head.shard_k) + "/" + std::to_string(n) +
                                      " is given twice");
    seen_shards.push_back(head.shard_k);
    // The number of trials shard k owns: of 8 trials in 3 shards, shard 2 has (8 - 2) / 3 + 1 = 3
    // and shard 3 has (8 - 3) / 3 + 1 = 2. read_journal has refused repeated trials and those of
    // other shards, so the right count means that the shard is complete.
    const long expected = (trials - head.shard_k) / n + 1;
    if (long(part.size()) != expected)
      return say(kBadCommandLine,
                 d + ": shard " + std::to_string(head.shard_k) + "/" + std::to_string(n) +
                     " is not finished (" + std::to_string(part.size()) + " of " +
                     std::to_string(expected) + " trials): finish it with --resume");
    results.insert(results.end(), part.begin(), part.end());
  }
  // With no shard given twice, none missing and each one complete, results hold every trial
  // exactly once, as write_report and the merged journal need.
  for (int k = 1; k <= n; ++k)
    if (std::find(seen_shards.begin(), seen_shards.end(), k) == seen_shards.end())
      return say(kBadCommandLine, "shard " + std::to_string(k) + "/" + std::to_string(n) +
                                      " is missing from the merge");
  Settings settings;
  if (!read_search_file(opt.merge[0] + "/" + kSetupFile, settings, error))
    return say(kBadCommandLine, error);
  Experiment e;
  if (!e.build(settings, error)) return say(kBadCommandLine, error);
  // The experiment is built again from the first folder's setup file, and the report is made with
  // it. If its texts or trial count came out different, the results would be reported against
  // another search than the one that was run.
  if (e.setup_text() != setup0 || e.universe_text() != universe0 || e.trials() != trials)
    return say(kBadCommandLine,
               opt.merge[0] + "/" + kSetupFile + ": does not make the search again");
  if (!fresh_folder(opt.out))
    return say(kBadCommandLine, opt.out + " is not empty: name a new or an empty folder for the report");
  // Written as shard 1/1, the merged journal is that of a whole search run in one piece. The chain
  // stops at the first step that fails, and the journal is its last.
  if (!make_folder(opt.out, error) || !write_setup(e, opt.out, error) ||
      !write_report(e, results, opt.out, error) ||
      !finish_journal(opt.out, 1, 1, trials, results, error))
    return say(kCannotWrite, error);
  std::fprintf(stderr, "merge: %zu shards, %zu trials, %zu outcomes; report in %s\n",
               opt.merge.size(), results.size(), count_outcomes(results), opt.out.c_str());
  return 0;
}

}  // namespace host::search
