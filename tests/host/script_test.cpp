// SPDX-License-Identifier: MIT
// The input script: its parser and the delivery rule, driven by a fake
// program loop over the emulated PC's keyboard and mouse calls, with an exit
// that the test catches instead of ending the process.
#include "host/script/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/script/probe.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "pc/virtual_host.h"
#include "tools/gif_support.h"

namespace {

using host::ScriptHost;
using host::ScriptLine;
using Kind = ScriptLine::Kind;

struct Exited {
  int status;
};

std::vector<ScriptLine> parse(const std::string& text) {
  std::vector<ScriptLine> lines;
  std::string error;
  EXPECT_TRUE(host::parse_script(text, "t.script", lines, error)) << error;
  return lines;
}

TEST(ScriptParser, ReadsEveryKindOfLine) {
  auto lines = parse(
      "# a comment\n"
      "\n"
      "key a Enter 0x1C0D   # trailing comment\n"
      "typeahead Esc y\r\n"
      "type  Hi!\n"
      "move 639 199\n"
      "down left\n"
      "up right\n"
      "click right 10 20\n"
      "click left\n"
      "gens 40\n"
      "frames 600\n"
      "screen out dir/s.png\n"
      "text t.txt\n"
      "cells c.txt\n"
      "state s.json\n"
      "end\n");
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0].kind, Kind::Key);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].keys, (std::vector<uint16_t>{0x1E61, 0x1C0D, 0x1C0D}));
  EXPECT_EQ(lines[1].kind, Kind::Typeahead);
  EXPECT_EQ(lines[1].keys, (std::vector<uint16_t>{0x011B, 0x1579}));
  // The text of `type` starts after one blank, so leading blanks are typed.
  EXPECT_EQ(lines[2].keys, (std::vector<uint16_t>{0x3920, 0x2348, 0x1769, 0x0221}));
  EXPECT_EQ(lines[3].kind, Kind::Move);
  EXPECT_EQ(lines[3].x, 639);
  EXPECT_EQ(lines[3].y, 199);
  EXPECT_EQ(lines[4].kind, Kind::Down);
  EXPECT_EQ(lines[4].button, 0);
  EXPECT_EQ(lines[5].kind, Kind::Up);
  EXPECT_EQ(lines[5].button, 1);
  EXPECT_EQ(lines[6].kind, Kind::Click);
  EXPECT_EQ(lines[6].x, 10);
  EXPECT_EQ(lines[6].y, 20);
  EXPECT_EQ(lines[7].x, -1);
  EXPECT_EQ(lines[8].kind, Kind::Gens);
  EXPECT_EQ(lines[8].count, 40u);
  EXPECT_EQ(lines[9].kind, Kind::Frames);
  EXPECT_EQ(lines[9].count, 600u);
  EXPECT_EQ(lines[10].file, "out dir/s.png");
  EXPECT_EQ(lines[11].kind, Kind::Text);
  EXPECT_EQ(lines[12].kind, Kind::Cells);
  EXPECT_EQ(lines[13].kind, Kind::State);
  EXPECT_EQ(lines[14].kind, Kind::End);
  EXPECT_EQ(lines[14].number, 17);
}

TEST(ScriptParser, ATypeLineTypesItsHashesAKeyLineEndsAtThem) {
  auto lines = parse("type a #b\nkey c #d e\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].keys, (std::vector<uint16_t>{0x1E61, 0x3920, 0x0423, 0x3062}));
  EXPECT_EQ(lines[1].keys, (std::vector<uint16_t>{0x2E63}));
}

TEST(ScriptParser, NamesTheFirstBadLine) {
  struct Bad {
    const char* line;
    const char* reason;
  };
  const Bad kBad[] = {
      {"press a", "unknown command \"press\""},
      {"key Enterr", "unknown key \"Enterr\""},
      {"key", "no key given"},
      {"typeahead a Bogus", "unknown key \"Bogus\""},
      {"type", "needs the text"},
      {"type tab\there", "cannot type"},
      {"move 640 0", "0-639"},
      {"move 0 200", "0-199"},
      {"move 1", "needs X and Y"},
      {"down middle", "left or right"},
      {"click left 5", "optional X and Y"},
      {"gens -1", "count"},
      {"frames many", "count"},
      {"screen", "file name"},
      {"end now", "nothing after"},
  };
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.line);
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_FALSE(host::parse_script(std::string("key a\n\n") + b.line + "\nkey b\n", "t.script",
                                    lines, error));
    EXPECT_NE(error.find("t.script line 3 \"" + std::string(b.line) + "\""), std::string::npos)
        << error;
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
}

TEST(ScriptParser, RecordsOneRecordingAtATimeEachEndedOnlyWhileItRuns) {
  auto lines = parse("record my run.gif # Go\nkey g\nrecord end\nrecord b.gif\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].kind, Kind::Record);
  EXPECT_EQ(lines[0].file, "my run.gif");
  EXPECT_EQ(lines[2].kind, Kind::RecordEnd);
  EXPECT_EQ(lines[3].kind, Kind::Record);  // the end of the run ends it
  struct Bad {
    const char* script;
    const char* message;
  };
  const Bad kBad[] = {
      {"key a\nrecord\n", "t.script line 2 \"record\": needs a file name, or end"},
      {"key a\nrecord end\n", "t.script line 2 \"record end\": no recording runs"},
      {"record a.gif\nrecord end\nrecord end\n",
       "t.script line 3 \"record end\": no recording runs"},
      {"record a.gif\nkey g\nrecord b.gif\n",
       "t.script line 3 \"record b.gif\": a recording already runs (from line 1)"},
  };
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.script);
    std::vector<ScriptLine> out;
    std::string error;
    EXPECT_FALSE(host::parse_script(b.script, "t.script", out, error));
    EXPECT_EQ(error, b.message);
  }
}

TEST(ScriptParser, RefusesALineLongerThanTheCapNamingItsNumber) {
  std::vector<ScriptLine> lines;
  std::string error;
  const std::string longest = "# " + std::string(host::kMaxScriptLine - 2, 'x');
  EXPECT_TRUE(host::parse_script("key a\n" + longest + "\nkey b\n", "t.script", lines, error))
      << error;
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_FALSE(host::parse_script("key a\n" + longest + "x\nkey b\n", "t.script", lines, error));
  EXPECT_EQ(error, "t.script line 2: longer than 65536 characters");
}

// load_script on what is not a script of sensible size: each is refused with
// a message naming it, at once (a named pipe with no writer, an endless
// device, a sparse file past the cap would otherwise hang or fill memory).
class ScriptLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("brindlex-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string at(const char* name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(ScriptLoad, ReadsARegularFileAndALinkToOne) {
  std::ofstream(at("s.script")) << "key a\nend\n";
  std::filesystem::create_symlink(at("s.script"), at("link.script"));
  for (const char* name : {"s.script", "link.script"}) {
    SCOPED_TRACE(name);
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(host::load_script(at(name), lines, error)) << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].kind, Kind::End);
  }
}

TEST_F(ScriptLoad, RefusesWhatIsNoScriptNamingIt) {
  std::filesystem::create_directory(at("dir"));
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", at("zero-link"));
  std::filesystem::create_symlink(at("dir"), at("dir-link"));
  std::ofstream(at("big"));
  std::filesystem::resize_file(at("big"), host::kMaxScriptBytes + 1);
  std::ofstream(at("long")) << "key a\nkey b\ntype " << std::string(host::kMaxScriptLine, 'a')
                            << "\n";
  struct Case {
    std::string path;
    std::string message;
  };
  const Case kCases[] = {
      {at("dir"), "the script " + at("dir") + " is a directory, not a file"},
      {at("dir-link"), "the script " + at("dir-link") + " is a directory, not a file"},
      {at("fifo"), "the script " + at("fifo") + " is a named pipe, not a file"},
      {"/dev/zero", "the script /dev/zero is a device, not a file"},
      {at("zero-link"), "the script " + at("zero-link") + " is a device, not a file"},
      {at("big"), "the script " + at("big") + " is larger than 16 MiB"},
      {at("long"), at("long") + " line 3: longer than 65536 characters"},
      {at("missing"), "cannot read the script " + at("missing")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_FALSE(host::load_script(c.path, lines, error));
    EXPECT_EQ(error, c.message);
  }
}

// A fresh machine with a mouse, a probe whose generation count the test
// sets, and a script host whose exit throws.
class Delivery : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
    pc::mouse::install(true);
    pc::mouse::reset();
    host::set_probe({[] { return std::string("{\"gen\": 7}"); }, [] { return std::string("*.\n"); },
                     [this] { return generations; }});
    dir = std::filesystem::temp_directory_path() /
          ("brindlex-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    host::install(nullptr);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
  }

  void run(const std::string& text) {
    script = std::make_unique<ScriptHost>(parse(text), "t.script", [](int s) { throw Exited{s}; });
    host::install(script.get());
  }

  // One input call of the program: is a key waiting?
  bool key_waiting() {
    uint16_t code = 0;
    return pc::bios::key_ready(code);
  }
  int exit_status(const std::function<void()>& program) {
    try {
      program();
    } catch (const Exited& e) {
      return e.status;
    }
    return -1;
  }

  uint64_t generations = 0;
  std::unique_ptr<ScriptHost> script;
  std::filesystem::path dir;
};

TEST_F(Delivery, KeysComeOneAtATimeEachAfterThePreviousIsRead) {
  run("key a b\nkey c\n");
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(pc::bios::queued_keys(), 1);
  // However often the program looks, b waits until a is read.
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(key_waiting());
  EXPECT_EQ(pc::bios::queued_keys(), 1);
  EXPECT_EQ(pc::bios::read_key(), 0x1E61);
  EXPECT_EQ(pc::bios::read_key(), 0x3062);
  EXPECT_EQ(pc::bios::read_key(), 0x2E63);
  // The script is over: the next input call ends the run with status 0.
  EXPECT_EQ(exit_status([&] { key_waiting(); }), 0);
}

TEST_F(Delivery, TypeaheadQueuesAllAtOnceAndTheNextLineWaitsForAllOfThem) {
  run("typeahead Esc y n\nkey q\n");
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(pc::bios::queued_keys(), 3);
  EXPECT_EQ(pc::bios::read_key(), pc::key::Esc);
  EXPECT_EQ(pc::bios::read_key(), 0x1579);
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(pc::bios::queued_keys(), 1);  // n still waiting, q not yet given
  EXPECT_EQ(pc::bios::read_key(), 0x316E);
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(pc::bios::read_key(), 0x1071);
}

TEST_F(Delivery, ADumpRunsAtTheNextInputCallAfterTheKeyWasRead) {
  pc::set_video_mode(6);
  run("key a\ntext t.txt\nstate s.json\ncells c.txt\nkey b\n");
  EXPECT_TRUE(key_waiting());
  pc::draw_glyph(0, 0, 'Z');
  EXPECT_EQ(pc::bios::read_key(), 0x1E61);
  EXPECT_FALSE(std::filesystem::exists("t.txt"));
  // The next call runs the dumps and delivers b, so it already sees b.
  EXPECT_TRUE(key_waiting());
  std::ifstream text("t.txt");
  std::string first, rest;
  std::getline(text, first);
  EXPECT_EQ(first, "Z" + std::string(79, ' '));
  int lines = 1;
  while (std::getline(text, rest)) {
    ++lines;
    EXPECT_EQ(rest.size(), 80u);
  }
  EXPECT_EQ(lines, 25);
  std::ifstream state("s.json"), cells("c.txt");
  std::stringstream s, c;
  s << state.rdbuf();
  c << cells.rdbuf();
  EXPECT_EQ(s.str(), "{\"gen\": 7}\n");
  EXPECT_EQ(c.str(), "*.\n");
}

TEST_F(Delivery, GensHoldsTheNextLineUntilThatManyGenerationsAreComputed) {
  run("key g\ngens 3\nkey Esc\n");
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(pc::bios::read_key(), 0x2267);
  generations = 10;  // counted before the wait began: they do not count
  EXPECT_FALSE(key_waiting());
  generations = 12;
  EXPECT_FALSE(key_waiting());
  generations = 13;
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(pc::bios::read_key(), pc::key::Esc);
}

TEST_F(Delivery, FramesHoldTheNextLineUntilThatManyFrameBoundariesPass) {
  run("frames 2\nkey x\n");
  const uint64_t start = pc::frames();
  int calls = 0;
  while (!key_waiting()) {
    pc::idle();
    ASSERT_LT(++calls, 1000);
  }
  EXPECT_GE(pc::frames(), start + 2);
  EXPECT_GT(calls, 20);  // two frames are more than 33 idle milliseconds
}

TEST_F(Delivery, AClickMovesFirstAndReleasesOnlyAfterThePressWasTaken) {
  run("click left 100 50\nmove 3 4\n");
  uint16_t bx, cx, dx;
  // The pointer goes there first; the press waits until a read of the
  // pointer begun after the move has seen it there.
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(cx, 100);
  EXPECT_EQ(dx, 50);
  EXPECT_EQ(bx, 0) << "pressed before the pointer was seen there";
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(bx, 0);
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(cx, 100);
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(bx, 1) << "released before the press was taken";
  pc::mouse::press_info(0, bx, cx, dx);  // this call's own poll changes nothing yet
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(cx, 100);
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(cx, 100);
  // As an up line's, the release is taken by a read that begins after the
  // one whose poll gave it; the move follows.
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(cx, 100);
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(cx, 3);
  EXPECT_EQ(dx, 4);
}

TEST_F(Delivery, AClickReachesAProgramThatOnlyLooksForPresses) {
  // A menu looks at the presses and the keyboard, never at the pointer: the
  // click's move does not hold its press back for long.
  run("click left 100 50\nkey a\n");
  uint16_t bx = 0, cx = 0, dx = 0;
  for (int look = 0; look < 10 && bx == 0; ++look) {
    EXPECT_FALSE(key_waiting());
    pc::mouse::press_info(0, bx, cx, dx);
  }
  EXPECT_EQ(bx, 1) << "the press never came";
  EXPECT_EQ(cx, 100);
  EXPECT_EQ(dx, 50);
}

TEST_F(Delivery, AClicksReleaseIsReadBeforeTheNextClickPresses) {
  // A stroke looks only at the pointer: the first click's release must be
  // seen, and the second click's pointer at its place, before its press.
  run("click left 100 50\nclick left 200 60\n");
  uint16_t bx = 0, cx = 0, dx = 0;
  auto look_until_pressed = [&] {
    for (int look = 0; look < 10; ++look) {
      pc::mouse::status(bx, cx, dx);
      if (bx == 1) return;
      EXPECT_TRUE(cx != 200 || dx == 60);
    }
  };
  look_until_pressed();
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(cx, 100);
  pc::mouse::press_info(0, bx, cx, dx);
  EXPECT_EQ(bx, 1);
  EXPECT_FALSE(key_waiting());
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(bx, 0) << "the first click's release was never seen";
  EXPECT_EQ(cx, 100);
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(cx, 200) << "the second click pressed before the pointer was there";
  look_until_pressed();
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(cx, 200);
}

TEST_F(Delivery, AMoveOrAReleaseIsTakenWhenThePointerIsNextRead) {
  // A drag, seen by two shapes of program loop: one that looks at the
  // keyboard and the presses between its looks at the pointer, and a stroke
  // that asks for the buttons and then for the position. Either way every
  // position is seen, each waiting until the one before has been read.
  struct Loop {
    const char* name;
    std::function<void(uint16_t&, uint16_t&, uint16_t&)> look;
  };
  const Loop loops[] = {
      {"keyboard, presses, pointer",
       [this](uint16_t& bx, uint16_t& cx, uint16_t& dx) {
         for (int i = 0; i < 20; ++i) {
           EXPECT_FALSE(key_waiting());
           pc::mouse::press_info(1, bx, cx, dx);
         }
         pc::mouse::status(bx, cx, dx);
       }},
      {"buttons, then position",
       [](uint16_t& bx, uint16_t& cx, uint16_t& dx) {
         uint16_t buttons;
         pc::mouse::status(buttons, cx, dx);
         pc::mouse::status(bx, cx, dx);
         EXPECT_EQ(buttons, bx);
       }},
  };
  for (const Loop& loop : loops) {
    pc::mouse::reset_all();
    run("down left\nmove 452 21\nmove 460 21\nup left\nkey a\n");
    uint16_t bx, cx, dx;
    pc::mouse::press_info(0, bx, cx, dx);
    EXPECT_EQ(bx, 1);
    struct Seen {
      uint16_t buttons, x, y;
    };
    for (const Seen& want : {Seen{1, 452, 21}, Seen{1, 460, 21}, Seen{0, 460, 21}}) {
      loop.look(bx, cx, dx);
      EXPECT_EQ(bx, want.buttons) << loop.name;
      EXPECT_EQ(cx, want.x) << loop.name;
      EXPECT_EQ(dx, want.y) << loop.name;
    }
    pc::mouse::status(bx, cx, dx);  // the release has been read: the key comes
    EXPECT_TRUE(key_waiting()) << loop.name;
  }
}

TEST_F(Delivery, AMoveThePointerNeverReadsLetsTheScriptGoOn) {
  run("move 5 6\nkey a\n");
  int calls = 0;
  while (!key_waiting()) ASSERT_LT(++calls, pc::kStallPolls + 10);
  EXPECT_GT(calls, 1000);  // it waited for a look at the pointer first
  uint16_t bx, cx, dx;
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(cx, 5);
  EXPECT_EQ(dx, 6);
}

TEST_F(Delivery, AKeyNeverReadStallsWithStatusThreeNamingTheLine) {
  run("# first\nkey a\nkey b\n");
  int status = exit_status([&] {
    for (int i = 0; i <= pc::kStallPolls + 1; ++i) key_waiting();
  });
  EXPECT_EQ(status, 3);
  EXPECT_NE(script->message().find("t.script line 2 \"key a\""), std::string::npos)
      << script->message();
  EXPECT_NE(script->message().find("did not read the key"), std::string::npos);
}

TEST_F(Delivery, GensThatNeverCompleteStall) {
  run("gens 5\nkey a\n");
  int status = exit_status([&] {
    for (int i = 0; i < 3 * pc::kStallPolls; ++i) {
      // Generations that keep coming hold off the stall, however slowly.
      if (i < 2 * pc::kStallPolls && i % 50000 == 0 && generations < 4) ++generations;
      key_waiting();
    }
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(generations, 4u);
  EXPECT_NE(script->message().find("line 1 \"gens 5\""), std::string::npos) << script->message();
}

TEST_F(Delivery, APressNeverTakenStalls) {
  run("down right\n");
  uint16_t bx, cx, dx;
  EXPECT_EQ(exit_status([&] {
              for (int i = 0; i <= pc::kStallPolls + 1; ++i) pc::mouse::status(bx, cx, dx);
            }),
            3);
  EXPECT_NE(script->message().find("button press"), std::string::npos);
}

TEST_F(Delivery, EndStopsTheRunAtOnce) {
  run("key a\nend\nkey b\n");
  EXPECT_TRUE(key_waiting());
  pc::bios::read_key();
  EXPECT_EQ(exit_status([&] { key_waiting(); }), 0);
}

TEST_F(Delivery, AnUnwritableDumpEndsTheRunWithStatusThree) {
  run("text no-such-dir/t.txt\n");
  EXPECT_EQ(exit_status([&] { key_waiting(); }), 3);
  EXPECT_NE(script->message().find("line 1 \"text no-such-dir/t.txt\": cannot write"),
            std::string::npos)
      << script->message();
}

// The program's loop, changing a pixel each pass, until the script
// delivers a key.
void run_until_key(int& calls) {
  uint16_t code = 0;
  for (calls = 0; !pc::bios::key_ready(code) && calls < 10000; ++calls) {
    pc::vram()[pc::row_offset(calls % 200)] ^= 0x80;
    pc::idle();
  }
}

TEST_F(Delivery, RecordWritesThePresentedFramesUntilRecordEnd) {
  pc::set_video_mode(6);
  run("record r.gif\nframes 30\nrecord end\nkey x\n");
  int calls = 0;
  run_until_key(calls);
  ASSERT_LT(calls, 10000);
  const DecodedGif gif = decode_gif("r.gif");
  ASSERT_EQ(gif.error, "");
  // 30 frames, each showing new pixels, and the first picture.
  EXPECT_GE(gif.frames.size(), 30u);
  EXPECT_GE(gif.delay_sum(), 50);
  EXPECT_LE(gif.delay_sum(), 52);
  host::Picture now;
  host::render(now);
  EXPECT_TRUE(gif.frames.back() == now);
  EXPECT_TRUE(dot_files(".").empty());
}

TEST_F(Delivery, ARunThatEndsWhileRecordingFinishesTheFile) {
  pc::set_video_mode(6);
  run("record r.gif\nframes 5\n");
  int calls = 0;
  EXPECT_EQ(exit_status([&] { run_until_key(calls); }), 0);
  const DecodedGif gif = decode_gif("r.gif");
  EXPECT_EQ(gif.error, "");
  EXPECT_GE(gif.frames.size(), 5u);
  EXPECT_TRUE(dot_files(".").empty());
}

TEST_F(Delivery, ARecordingThatCannotBeWrittenEndsTheRunWithStatusThree) {
  run("record no-such-dir/r.gif\n");
  EXPECT_EQ(exit_status([&] { key_waiting(); }), 3);
  EXPECT_EQ(script->message(),
            "brindlex: t.script line 1 \"record no-such-dir/r.gif\": cannot write "
            "no-such-dir/r.gif: No such file or directory");
}

TEST_F(Delivery, TheFirstLineWaitsForTheFirstKeyboardCall) {
  run("key a\n");
  script->start_when(host::keyboard_called);
  uint16_t bx, cx, dx;
  pc::mouse::reset();
  pc::mouse::press_info(0, bx, cx, dx);  // input calls, but not the keyboard's
  pc::mouse::status(bx, cx, dx);
  EXPECT_EQ(pc::bios::queued_keys(), 0);
  EXPECT_TRUE(key_waiting());
}

TEST_F(Delivery, TheClockIsVirtual) {
  run("key a\n");
  EXPECT_EQ(script->now_us(), 0u);
  script->idle();
  EXPECT_EQ(script->now_us(), 1000u);
  script->wait_frame();
  EXPECT_EQ(script->now_us(), 16667u);
  script->wait_frame();
  EXPECT_EQ(script->now_us(), 33334u);
  script->wait_until(1000000);
  EXPECT_EQ(script->now_us(), 1000000u);
  script->wait_until(5);
  EXPECT_EQ(script->now_us(), 1000000u);
}

TEST_F(Delivery, ADrivenWindowKeepsItsOwnClockPictureAndSound) {
  host::VirtualHost window;
  window.now = 5000000;
  script = std::make_unique<ScriptHost>(
      parse("key a\n"), "t.script", [](int s) { throw Exited{s}; }, &window);
  host::install(script.get());
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(window.polls, 1u);  // the window's own input moves in first
  EXPECT_EQ(script->now_us(), 5000000u);
  script->idle();
  EXPECT_EQ(window.now, 5001000u);
  script->wait_until(6000000);
  EXPECT_EQ(window.now, 6000000u);
  script->present();
  script->beep();
  EXPECT_EQ(window.presents, 1u);
  EXPECT_EQ(window.beeps, 1u);
}

}  // namespace
