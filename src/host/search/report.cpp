// SPDX-License-Identifier: MIT
// Writing a search's report. The outcomes are numbered in the order of their
// first trials; each outcome's first trial is run again here for its
// pictures and its population chart, which are put into index.html itself
// (PNG and SVG), so the page needs neither the network nor a script.
#include "host/search/report.h"

#include <dirent.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>

#include "files/files.h"
#include "interchange/interchange.h"
#include "life/cells.h"
#include "life/life.h"
#include "pc/cga.h"

namespace host::search {

using namespace brindlex;

namespace {

// Used by grow, which also keeps the margin inside the universe.
constexpr int kMargin = 3;         // cells round a picture's box
// Each outcome shown this way costs another run of its trial and adds two pictures and a chart to
// the page. The tables use the same limit to decide which outcomes get a link.
constexpr size_t kPictured = 200;  // outcomes shown with pictures, by count

// A result's key may hold any byte, a blank or a newline included, so the journal stores it as hex
// digits, where it stays one word on one line.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string h;
  h.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) h += digits[c >> 4], h += digits[c & 15];
  return h;
}

// The reverse of hex, and as strict: an odd length or a capital letter is refused. For `1f` the
// halves are 1 and 15, which give 1 << 4 | 15 = 31. When it fails, out may hold the bytes before
// the bad digit.
bool unhex(std::string_view h, std::string& out) {
  if (h.size() % 2) return false;
  out.clear();
  out.reserve(h.size() / 2);
  auto v = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (size_t i = 0; i < h.size(); i += 2) {
    const int a = v(h[i]), b = v(h[i + 1]);
    if (a < 0 || b < 0) return false;
    out += char(a << 4 | b);
  }
  return true;
}

// A negative number stands for no value and becomes an empty field in the tables.
std::string opt(int v) { return v < 0 ? "" : std::to_string(v); }

// The double quote is replaced too, so the result also fits inside a double-quoted attribute.
std::string escape(const std::string& s) {
  std::string e;
  for (char c : s) {
    switch (c) {
      case '&':
        e += "&amp;";
        break;
      case '<':
        e += "&lt;";
        break;
      case '>':
        e += "&gt;";
        break;
      case '"':
        e += "&quot;";
        break;
      default:
        e += c;
    }
  }
  return e;
}

std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Three bytes make 24 bits, cut into four groups of 6. The test adds to i and does not subtract
  // from the size, which is unsigned and would wrap for input shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8 | uint8_t(in[i + 2]);
    out += t[v >> 18], out += t[v >> 12 & 63], out += t[v >> 6 & 63], out += t[v & 63];
  }
  // One or two bytes left over are filled up with zero bits, and '=' marks the missing groups. The
  // single byte `M` is 77, which gives the groups 19 and 16 and so `TQ==`.
  if (i + 1 == in.size()) {
    const unsigned v = uint8_t(in[i]) << 16;
    out += t[v >> 18], out += t[v >> 12 & 63], out += "==";
  } else if (i + 2 == in.size()) {
    const unsigned v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8;
    out += t[v >> 18], out += t[v >> 12 & 63], out += t[v >> 6 & 63], out += '=';
  }
  return out;
}

// libpng hands over its output in pieces; the pointer given to png_set_write_fn is the string that
// they are added to.
void png_to_string(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// Given no flush function, libpng would fall back to its own, which takes the output pointer for a
// FILE. Here it points to a string, so this empty one has to be passed.
void png_no_flush(png_structp) {}

// The universe picture of a box of cells, as the screen shows it: each cell a
// pair of pixels, the right one lit when it lives, each pixel row twice;
// enlarged `scale` times with sharp pixels. A grey line marks the box.
std::string picture(const Rect& box, int scale) {
  // The box includes its last row and column, hence the + 1. The picture shows the universe as it
  // stands at the call, so the caller must have put the wanted generation there first.
  const int cols = box.right - box.left + 1, rows = box.bottom - box.top + 1;
  const int w = 2 * cols * scale, h = 2 * rows * scale;
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this point, so the branch serves a failed set-up
  // and a failed write alike. The caller then gets an empty string.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &out, png_to_string, png_no_flush);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> line(static_cast<size_t>(w), 0);
  for (int y = 0; y < h; ++y) {
    const int r = box.top + y / (2 * scale);
    for (int x = 0; x < w; ++x) {
      // px is the pixel before enlarging, and two of them make a cell. At scale 3, x 0 to 2 is the
      // dark left pixel of the box's first cell, 3 to 5 its right pixel, lit if the cell lives,
      // and 6 begins the next cell.
      const int px = x / scale, c = box.left + px / 2;
      line[size_t(x)] = (px & 1) && getlife(r, c) ? 255 : 0;
    }
    png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Draws the population as a line scaled to its own highest value. pop must have at least one
// entry, the one for the start, since the maximum is read without a test; the generations shown
// are one fewer than the entries.
std::string chart(const std::vector<int>& pop) {
  const int w = 240, h = 60;
  // The lower bound of 1 here and for n avoids a division by zero when every population is 0 or
  // when there is a single entry.
  const int top = std::max(1, *std::max_element(pop.begin(), pop.end()));
  const double n = std::max<size_t>(1, pop.size() - 1);
  std::string pts;
  char b[64];
  for (size_t g = 0; g < pop.size(); ++g) {
    // Two units stay free above and below the line. For populations 4 and 8, top is 8 and n is 1,
    // which gives the points 0.0,30.0 and 240.0,2.0; a population of 0 would lie at 58.
    std::snprintf(b, sizeof b, "%s%.1f,%.1f", g ? " " : "", g * w / n,
                  h - 2 - double(pop[g]) * (h - 4) / top);
    pts += b;
  }
  // The buffer is used again, now for the label's number; the points are already in pts.
  std::snprintf(b, sizeof b, "%d", top);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h + 14) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
         std::to_string(h + 14) +
         "\" role=\"img\"><title>population over the generations</title>"
         "<rect width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"#111\"/><polyline fill=\"none\" stroke=\"#7fdc7f\" stroke-width=\"1.5\" "
         "points=\"" +
         pts + "\"/><text x=\"2\" y=\"" + std::to_string(h + 11) +
         "\" font-size=\"10\" fill=\"#333\">population, at most " + b + ", over " +
         std::to_string(pop.size() - 1) + " generations</text></svg>";
}

// Joins the two boxes, adds the margin and cuts the result to the universe. The box of a dead
// pattern says nothing about a place, so other is left out when other_live is false. A top row of
// 1 becomes 0, not -2.
Rect grow(Rect r, const Rect& other, bool other_live) {
  if (other_live) {
    r.top = std::min(r.top, other.top), r.left = std::min(r.left, other.left);
    r.bottom = std::max(r.bottom, other.bottom), r.right = std::max(r.right, other.right);
  }
  r.top = std::max(0, r.top - kMargin), r.left = std::max(0, r.left - kMargin);
  r.bottom = std::min(liferows - 1, r.bottom + kMargin);
  r.right = std::min(lifecols - 1, r.right + kMargin);
  return r;
}

// The live cells of the universe (lifeseg) and their box.
interchange::Pattern universe_cells(Rect& box, bool& any) {
  any = false;
  // The box starts inside out, so the first live cell found sets all four sides. If there is none,
  // it stays that way, and the caller must look at any before using it.
  box = {liferows, lifecols, -1, -1};
  const uint8_t* img = universe_image();
  for (int r = 0; r < liferows; ++r) {
    // Row r of the universe is row r + 1 of the image. Looking at whole bytes first passes over
    // empty rows without asking for their cells one by one.
    const uint8_t* row = img + pc::row_offset(r + 1);
    bool empty = true;
    for (int b = 0; b < lifechrs && empty; ++b) empty = row[b] == 0;
    if (empty) continue;
    for (int c = 0; c < lifecols; ++c)
      if (getlife(r, c)) {
        any = true;
        box.top = std::min(box.top, r), box.bottom = std::max(box.bottom, r);
        box.left = std::min(box.left, c), box.right = std::max(box.right, c);
      }
  }
  if (!any) return interchange::Pattern();
  // The pattern is cut to the box, so its cell 0, 0 is the universe's cell at box.top, box.left.
  // The position survives in box alone.
  interchange::Pattern p(box.bottom - box.top + 1, box.right - box.left + 1);
  for (int r = 0; r < p.rows; ++r)
    for (int c = 0; c < p.cols; ++c)
      if (getlife(box.top + r, box.left + c)) p.set(r, c);
  return p;
}

// A group of trials that ended with the same key. Its number is its place in write_report's list;
// index points into the results after they are sorted by trial.
struct Outcome {
  long first = 0;
  long count = 0;
  size_t index = 0;  // of the first trial's result
};

bool kept(const Keep& k, const Result& r) {
  // classes is a set of bits, one for each class number, and 0 sets no condition. With 6, binary
  // 110, classes 1 and 2 pass and class 0 does not. A negative pop_max or period likewise sets no
  // condition.
  if (k.classes && !(k.classes >> int(r.cls) & 1)) return false;
  if (k.pop_max >= 0 && r.population > k.pop_max) return false;
  if (k.period >= 0 && r.period != k.period) return false;
  if (k.base_kept && !r.base_kept) return false;
  return true;
}

// Trial 42 becomes `trial-000042.kv`. Six digits are the least, so a larger number simply makes a
// longer name; is_trial_file must accept whatever is built here.
std::string trial_name(long t, const char* ext) {
  char b[40];
  std::snprintf(b, sizeof b, "trial-%06ld.%s", t, ext);
  return b;
}

// trial-NNNNNN.kv or .rle, six digits or more.
bool is_trial_file(const char* name) {
  // The clean-up at the end of write_report deletes by this test, so it must match nothing but
  // trial files. `trials.csv` fails at the dash, and the whole ending is compared, so a longer one
  // fails as well.
  if (std::strncmp(name, "trial-", 6) != 0) return false;
  const char* p = name + 6;
  int digits = 0;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  return digits >= 6 && (std::strcmp(p, ".kv") == 0 || std::strcmp(p, ".rle") == 0);
}

// Many files written at once, none of them half: each goes whole into a
// temporary file beside its name; one sync of the file system makes them
// all durable, and only then do they get their names.
class Batch {
 public:
  // The temporary files are made in dir itself, because a rename works only within one file
  // system.
  explicit Batch(std::string dir) : dir_(std::move(dir)) {}
  // Removes the temporary files that commit has not dealt with, which covers any early return of
  // write_report. After a commit that failed part of the way, the files already renamed keep their
  // new names.
  ~Batch() {
    for (auto& f : files_) unlink(f.first.c_str());
    if (fd_ >= 0) close(fd_);
  }
  bool add(const std::string& name, const std::string& text, std::string& error) {
    // Without this, a write past the process's file size limit would end the program by a signal.
    // Ignored, it comes back as an ordinary error. The setting holds for the whole process and is
    // not put back.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string temp;
    const int fd = create_temporary(dir_, temp);
    if (fd < 0) return error = "cannot write in " + dir_ + ": " + std::strerror(errno), false;
    // Noted before anything is written, so that the destructor also finds a file whose writing
    // fails.
    files_.emplace_back(temp, dir_ + "/" + name);
    // One copy of a descriptor stays open after its file is closed, since commit needs one to tell
    // syncfs which file system is meant.
    if (fd_ < 0) fd_ = dup(fd);
    int err = 0;
    // A write may take less than it was given, so the loop goes on from done. A result of 0 is
    // treated as a full disk, since trying again could go on for ever.
    for (size_t done = 0; done < text.size() && !err;) {
      const ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        err = n < 0 ? errno : ENOSPC;
      else
        done += size_t(n);
    }
    // Closing can report an error that the writes did not. It is noted only if there was none
    // before, so the message names the first cause.
    if (close(fd) != 0 && !err) err = errno;
    if (err) return error = "cannot write " + dir_ + "/" + name + ": " + std::strerror(err), false;
    return true;
  }
  bool commit(std::string& error) {
    // The sync must come before the first rename; otherwise a crash could leave a final name on a
    // file whose data never reached the disk.
    if (fd_ >= 0 && syncfs(fd_) != 0)
      return error = "cannot write in " + dir_ + ": " + std::strerror(errno), false;
    for (auto& f : files_)
      if (std::rename(f.first.c_str(), f.second.c_str()) != 0)
        return error = "cannot write " + f.second + ": " + std::strerror(errno), false;
    // The temporary names are gone by now, so the destructor is left with nothing to remove.
    files_.clear();
    return true;
  }

 private:
  std::string dir_;
  std::vector<std::pair<std::string, std::string>> files_;
  int fd_ = -1;
};

}  // namespace

// Writes one file by itself, where Batch is for many. Success is judged by what safe_commit
// returns.
bool write_whole(const std::string& dir, const std::string& name, const std::string& text,
                 std::string& error) {
  const std::string target = dir + "/" + name;
  FILE* f = safe_create(target.c_str());
  if (!f) return error = "cannot write in " + dir + ": " + std::strerror(errno), false;
  std::fwrite(text.data(), 1, text.size(), f);
  if (safe_commit(f) != 0)
    return error = "cannot write " + target + ": " + std::strerror(errno), false;
  return true;
}

// Writes eleven numbers and then the key, with one blank between them. parse_journal_line reads
// them by position, so a field added or moved here must be changed there too.
std::string journal_line(const Result& r) {
  std::string s = std::to_string(r.trial) + " " + std::to_string(int(r.cls)) + " " +
                  std::to_string(r.gen) + " " + std::to_string(r.period) + " " +
                  std::to_string(r.population) + " " + std::to_string(r.box.top) + " " +
                  std::to_string(r.box.left) + " " + std::to_string(r.box.bottom) + " " +
                  std::to_string(r.box.right) + " " + (r.base_kept ? "1" : "0") + " " +
                  std::to_string(r.end) + " " + hex(r.key) + "\n";
  return s;
}

// The reverse of journal_line. A line is refused if a number is missing, out of range or not
// followed by exactly one blank. The key is decoded before the other fields are set, so after a
// false the key in r may have changed while the rest has not.
bool parse_journal_line(std::string_view line, long trials, Result& r) {
  // By hand, not with sscanf: the parent reads every trial's line as it
  // comes, and on many cores that is what it spends its time on.
  const char* p = line.data();
  const char* end = p + line.size();
  // In order: trial, class, gen, period, population, the box's top, left, bottom and right,
  // base_kept, and end.
  long v[11];
  for (long& x : v) {
    bool neg = false;
    if (p < end && *p == '-') neg = true, ++p;
    if (p >= end || *p < '0' || *p > '9') return false;
    // Reading stops once n reaches 2 to the power 40, so it cannot overflow. If digits are left
    // then, the next character is not a blank and the line is refused.
    long n = 0;
    while (p < end && *p >= '0' && *p <= '9' && n < (1l << 40)) n = n * 10 + (*p++ - '0');
    x = neg ? -n : n;
    if (p >= end || *p != ' ') return false;
    ++p;
  }
  const long t = v[0], cls = v[1], base = v[9];
  // The trial must belong to this search, and the class must be 0 to 3, because it is turned into
  // a Class below and later serves as an index into an array of four.
  if (t < 0 || t >= trials || cls < 0 || cls > 3 || (base != 0 && base != 1)) return false;
  // -1 is allowed as the mark of no value. The upper limit fits an int, so the casts below lose
  // nothing.
  for (int i = 2; i < 11; ++i)
    if (v[i] < -1 || v[i] > 10000000) return false;
  // The key ends at a line ending or at the end of the view, so the line may come with or without
  // its newline.
  const char* k = p;
  while (p < end && *p != '\n' && *p != '\r') ++p;
  if (!unhex(std::string_view(k, size_t(p - k)), r.key)) return false;
  r.trial = t;
  r.cls = Class(cls);
  r.gen = int(v[2]);
  r.period = int(v[3]);
  r.population = int(v[4]);
  r.box = {int(v[5]), int(v[6]), int(v[7]), int(v[8])};
  r.base_kept = base;
  r.end = int(v[10]);
  return true;
}

// Groups the results into outcomes, then prepares the two tables, the trial files and the page in
// one Batch, and names them together at the end. e has a single universe, which put_start, put_end
// and run change, so whatever reads it must follow the right one of these calls.
bool write_report(Experiment& e, std::vector<Result> results, const std::string& dir,
                  std::string& error) {
  // Results may come in any order. Sorting them first makes the outcome numbers depend on the
  // trials alone, and makes the first result met for a key the one with the lowest trial number.
  std::sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.trial < b.trial; });
  std::map<std::string, size_t> ids;
  std::vector<Outcome> outcomes;
  std::vector<size_t> outcome_of(results.size());
  for (size_t i = 0; i < results.size(); ++i) {
    // emplace changes nothing if the key is known, and otherwise gives it the next free number.
    // For the keys A, B, A the trials get outcomes 0, 1, 0, and the counts are 2 and 1.
    auto [it, fresh] = ids.emplace(results[i].key, outcomes.size());
    if (fresh) outcomes.push_back({results[i].trial, 0, i});
    ++outcomes[it->second].count;
    outcome_of[i] = it->second;
  }

  std::string csv =
      "trial,dr,dc,turn,phase,class,gen,period,population,top,left,bottom,right,"
      "base_kept,outcome\n";
  for (size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    const Place p = e.place(r.trial);
    // With no cell alive the box has no meaning, so its four columns are left empty.
    const bool live = r.population > 0;
    csv += std::to_string(r.trial) + "," + std::to_string(p.dy) + "," + std::to_string(p.dx) + "," +
           std::to_string(p.turn) + "," + std::to_string(p.phase) + "," + class_word(r.cls) + "," +
           opt(r.gen) + "," + opt(r.period) + "," + std::to_string(r.population) + "," +
           (live ? std::to_string(r.box.top) : "") + "," +
           (live ? std::to_string(r.box.left) : "") + "," +
           (live ? std::to_string(r.box.bottom) : "") + "," +
           (live ? std::to_string(r.box.right) : "") + "," + (r.base_kept ? "1" : "0") + "," +
           std::to_string(outcome_of[i]) + "\n";
  }
  std::string ocsv = "outcome,count,first_trial,class,period,population,width,height\n";
  for (size_t o = 0; o < outcomes.size(); ++o) {
    const Result& r = results[outcomes[o].index];
    const bool live = r.population > 0;
    // An outcome with nothing alive gets a width and height of 0 here, while the page shows a dash
    // for it.
    ocsv += std::to_string(o) + "," + std::to_string(outcomes[o].count) + "," +
            std::to_string(outcomes[o].first) + "," + class_word(r.cls) + "," + opt(r.period) +
            "," + std::to_string(r.population) + "," +
            std::to_string(live ? r.box.right - r.box.left + 1 : 0) + "," +
            std::to_string(live ? r.box.bottom - r.box.top + 1 : 0) + "\n";
  }
  // Nothing gets its final name before commit, so a failure while files are being prepared leaves
  // an earlier report in dir as it was.
  Batch batch(dir);
  if (!batch.add("trials.csv", csv, error) || !batch.add("outcomes.csv", ocsv, error)) return false;

  // The kept outcomes' first trials as files for Read and for other programs.
  std::vector<std::string> trial_files;
  // Goes through every outcome, not just those that get pictures, so a kept one may have files
  // without a section on the page.
  for (const Outcome& o : outcomes) {
    const Result& r = results[o.index];
    if (!kept(e.settings().keep, r)) continue;
    // Both files are made from the universe, so the trial's start has to be put there first.
    e.put_start(r.trial);
    char* buf = nullptr;
    size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    write_rgn(mem, 0, 0, liferows - 1, lifecols - 1);
    // The buffer and its length are sure to be up to date only once the stream is closed, so they
    // are read after this. The buffer then belongs to the caller, hence the free below.
    std::fclose(mem);
    const std::string kv(buf, len);
    std::free(buf);
    Rect box;
    bool any = false;
    const interchange::Pattern cells = universe_cells(box, any);
    const Place p = e.place(r.trial);
    // The pattern is cut to its live cells, so the comment lines record where it lay, along with
    // the trial's place in the search. The bounded universe is written with its width before its
    // height, the other way round from the words before it.
    std::string rle = "#N " + trial_name(r.trial, "rle") + "\n#C Trial " + std::to_string(r.trial) +
                      " of a Brindlex search: displacement " + std::to_string(p.dy) + ", " +
                      std::to_string(p.dx) + ", turn " + std::to_string(p.turn) + ", phase " +
                      std::to_string(p.phase) + ".\n#C " + "Its top-left cell is row " +
                      std::to_string(box.top) + ", column " + std::to_string(box.left) +
                      " of the bounded " + std::to_string(liferows) + " x " +
                      std::to_string(lifecols) + " universe (B3/S23:P" + std::to_string(lifecols) +
                      "," + std::to_string(liferows) + ").\n" + interchange::write_rle(cells);
    const std::string kvname = trial_name(r.trial, "kv"), rlename = trial_name(r.trial, "rle");
    if (!batch.add(kvname, kv, error) || !batch.add(rlename, rle, error)) return false;
    // Remembered for the clean-up at the end, which deletes the trial files that are not in this
    // list.
    trial_files.push_back(kvname);
    trial_files.push_back(rlename);
  }
  // binary_search below needs the names in this order.
  std::sort(trial_files.begin(), trial_files.end());

  // The page: a summary, the outcomes by count and by class, and the first
  // outcomes by count with pictures and charts.
  std::vector<size_t> by_count(outcomes.size());
  for (size_t i = 0; i < by_count.size(); ++i) by_count[i] = i;
  // A stable sort leaves outcomes with equal counts in the order of their first trials. Counts of
  // 5, 9 and 5 give the order 1, 0, 2.
  std::stable_sort(by_count.begin(), by_count.end(),
                   [&](size_t a, size_t b) { return outcomes[a].count > outcomes[b].count; });
  long per_class[4] = {};
  for (const Result& r : results) ++per_class[int(r.cls)];
  // A search that has not finished has fewer results than trials, so the page gives both numbers.
  const long total = e.trials();
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Brindlex search</title>\n<style>\n"
      "body{font-family:sans-serif;margin:1.5em;color:#222;background:#fafafa}\n"
      "table{border-collapse:collapse}td,th{padding:2px 8px;border-bottom:1px solid #ddd;"
      "text-align:right}th{background:#eee}\n"
      "img{image-rendering:pixelated;image-rendering:crisp-edges;border:1px solid #888;"
      "background:#000}\n"
      ".outcome{display:inline-block;vertical-align:top;margin:0 1em 1.5em 0;padding:.5em;"
      "background:#fff;border:1px solid #ccc}\n.pics{display:flex;gap:.5em;align-items:flex-"
      "start}\nfigure{margin:0}figcaption{font-size:80%}\n</style>\n</head>\n<body>\n"
      "<h1>Brindlex search</h1>\n<p>" +
      std::to_string(results.size()) + " of " + std::to_string(total) + " trials, " +
      std::to_string(outcomes.size()) + " outcomes, " + std::to_string(liferows) + " &times; " +
      std::to_string(lifecols) + " universe, at most " + std::to_string(e.settings().gens) +
      " generations a trial.</p>\n<p>";
  for (Class c : {Class::NoInteraction, Class::Dies, Class::Settles, Class::RunsOn})
    html += std::string(class_word(c)) + ": " + std::to_string(per_class[int(c)]) +
            (per_class[int(c)] == 1 ? " trial. " : " trials. ");
  html +=
      "</p>\n<h2>Outcomes by count</h2>\n<table>\n<tr><th>outcome</th><th>count</th>"
      "<th>class</th><th>period</th><th>population</th><th>width &times; height</th>"
      "<th>first trial</th></tr>\n";
  // Makes one table row, shared by the table of all outcomes and the tables by class. The number
  // is a link only if the outcome is among the first kPictured by count, since the others have no
  // section to jump to.
  auto row = [&](size_t o) {
    const Result& r = results[outcomes[o].index];
    const bool live = r.population > 0;
    const std::string id = std::to_string(o);
    const std::string name =
        std::find(by_count.begin(), by_count.begin() + std::min(kPictured, by_count.size()), o) !=
                by_count.begin() + std::min(kPictured, by_count.size())
            ? "<a href=\"#outcome-" + id + "\">" + id + "</a>"
            : id;
    return "<tr><td>" + name + "</td><td>" + std::to_string(outcomes[o].count) + "</td><td>" +
           escape(class_word(r.cls)) + "</td><td>" + opt(r.period) + "</td><td>" +
           std::to_string(r.population) + "</td><td>" +
           (live ? std::to_string(r.box.right - r.box.left + 1) + " &times; " +
                       std::to_string(r.box.bottom - r.box.top + 1)
                 : std::string("&ndash;")) +
           "</td><td>" + std::to_string(outcomes[o].first) + "</td></tr>\n";
  };
  for (size_t o : by_count) html += row(o);
  html += "</table>\n<h2>Outcomes by class</h2>\n";
  for (Class c : {Class::NoInteraction, Class::Dies, Class::Settles, Class::RunsOn}) {
    std::string rows;
    // Taking the outcomes from by_count keeps the commonest first within a class too. A class
    // without outcomes gets no heading.
    for (size_t o : by_count)
      if (results[outcomes[o].index].cls == c) rows += row(o);
    if (rows.empty()) continue;
    html += "<h3>" + std::string(class_word(c)) +
            "</h3>\n<table>\n<tr><th>outcome</th><th>count</th><th>class</th><th>period</th>"
            "<th>population</th><th>width &times; height</th><th>first trial</th></tr>\n" +
            rows + "</table>\n";
  }
  html += "<h2>The first trials of the " + std::to_string(std::min(kPictured, by_count.size())) +
          " commonest outcomes</h2>\n";
  for (size_t i = 0; i < by_count.size() && i < kPictured; ++i) {
    const size_t o = by_count[i];
    const Result& first = results[outcomes[o].index];
    std::vector<int> pop;
    // The start's box has to be measured before run changes the universe.
    e.put_start(first.trial);
    Rect start_box;
    bool start_live = false;
    universe_cells(start_box, start_live);
    // The trial is run again just for pop, the population of each generation, which the results do
    // not hold. The outcome itself is already known, so the returned result is not used.
    const Result again = e.run(first.trial, &pop);
    (void)again;
    // One frame serves both pictures and covers the start and the end, so a cell is at the same
    // spot in each and any movement shows.
    Rect frame = grow(start_box, first.box, first.population > 0);
    const int cols = frame.right - frame.left + 1;
    // Aims at a picture about 200 pixels wide. 10 columns would give 10, which is cut to 6, so 120
    // pixels; 40 columns give 2 and 160 pixels; above 100 columns the division gives 0, and the
    // lower bound of 1 lets the picture be wider.
    const int scale = std::clamp(200 / (2 * cols), 1, 6);
    // The run has moved the universe on, so the start is put back for the first picture, and
    // put_end then sets up the second.
    e.put_start(first.trial);
    const std::string start_png = picture(frame, scale);
    e.put_end(first);
    const std::string end_png = picture(frame, scale);
    const Place p = e.place(first.trial);
    const std::string id = std::to_string(o);
    // Closes the width attribute and opens the height one, so it fits only between the quotes of a
    // width in the text below. The numbers must follow the same formula as in picture.
    const std::string size = std::to_string(2 * cols * scale) + "\" height=\"" +
                             std::to_string(2 * (frame.bottom - frame.top + 1) * scale);
    // The same test as in the loop that wrote the trial files, so the page links only to files
    // that are in this batch.
    const bool has_files = kept(e.settings().keep, first);
    html += "<div class=\"outcome\" id=\"outcome-" + id + "\">\n<h3>Outcome " + id + ": " +
            escape(class_word(first.cls)) +
            (first.period > 0 ? ", period " + opt(first.period) : "") + "</h3>\n<p>" +
            std::to_string(outcomes[o].count) +
            (outcomes[o].count == 1 ? " trial; it is" : " trials; the first,") + " trial " +
            std::to_string(first.trial) + ", at displacement " + std::to_string(p.dy) + ", " +
            std::to_string(p.dx) + ", turn " + std::to_string(p.turn) + ", phase " +
            std::to_string(p.phase) + ": population " + std::to_string(first.population) +
            " at generation " + std::to_string(first.end) + (first.base_kept ? ", base kept" : "") +
            ".</p>\n<div class=\"pics\">\n" + "<figure><img alt=\"trial " +
            std::to_string(first.trial) + " at its start\" width=\"" + size +
            "\" src=\"data:image/png;base64," + base64(start_png) +
            "\"><figcaption>start</figcaption></figure>\n" + "<figure><img alt=\"trial " +
            std::to_string(first.trial) + " at generation " + std::to_string(first.end) +
            "\" width=\"" + size + "\" src=\"data:image/png;base64," + base64(end_png) +
            "\"><figcaption>generation " + std::to_string(first.end) +
            "</figcaption></figure>\n<figure>" + chart(pop) + "</figure>\n</div>\n" +
            (has_files ? "<p><a href=\"" + trial_name(first.trial, "kv") + "\">" +
                             trial_name(first.trial, "kv") + "</a> &middot; <a href=\"" +
                             trial_name(first.trial, "rle") + "\">" +
                             trial_name(first.trial, "rle") + "</a></p>\n"
                       : std::string()) +
            "</div>\n";
  }
  html += "</body>\n</html>\n";
  // The page goes in last, and commit then names everything together. The old trial files are
  // removed only after that has worked.
  if (!batch.add("index.html", html, error) || !batch.commit(error)) return false;
  // The trial files of outcomes no longer kept, or no longer first (a
  // resumed search's), go.
  if (DIR* d = opendir(dir.c_str())) {
    // The names are collected first and deleted once the directory is closed, because deleting
    // while reading it may upset the listing. A directory that cannot be opened, or a file that
    // cannot be deleted, does not make the report fail.
    std::vector<std::string> stale;
    while (const dirent* ent = readdir(d))
      if (is_trial_file(ent->d_name) &&
          !std::binary_search(trial_files.begin(), trial_files.end(), std::string(ent->d_name)))
        stale.push_back(ent->d_name);
    closedir(d);
    for (const std::string& s : stale) unlink((dir + "/" + s).c_str());
  }
  return true;
}

}  // namespace host::search
