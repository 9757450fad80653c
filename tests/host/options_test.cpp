// SPDX-License-Identifier: MIT
// The command line: every option, its values and the mistakes that end the
// run with status 2 before anything starts.
#include "host/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs argument lists through parse_options and checks either the fields it fills in or the reason
// it refuses with. The parse helper puts a program name in front, so the tests list only what
// follows it; it works on its own copy, which leaves the case tables unchanged. The list has no
// closing null pointer, so the count alone marks its end. Table-driven tests start each case with
// a fresh Options and error string, so no case depends on an earlier one.
bool parse(std::vector<const char*> args, host::Options& o, std::string& error) {
  args.insert(args.begin(), "brindlex");
  return host::parse_options(int(args.size()), args.data(), o, error);
}

TEST(Options, DefaultsWithoutArguments) {
  host::Options o;
  std::string error;
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.script.empty());
  // -1 stands for a speed that was not given. It has to differ from 0, which is a value the user
  // may pass, and typing --speed -1 is refused.
  EXPECT_EQ(o.speed, -1);
  EXPECT_EQ(o.heap, -1);
  EXPECT_FALSE(o.no_mouse);
  EXPECT_EQ(o.scale, 2);
}

TEST(Options, EveryOptionIsRead) {
  host::Options o;
  std::string error;
  // Mixes the two ways of giving a value, as the next argument and after "=".
  ASSERT_TRUE(parse({"--headless", "--script", "s.txt", "--speed", "0", "--heap=512", "--no-mouse",
                     "--scale", "3"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.speed, 0);
  EXPECT_EQ(o.heap, 512);
  EXPECT_TRUE(o.no_mouse);
  EXPECT_EQ(o.scale, 3);
  // The same Options is passed again from here on, so only the fields named by the new list are
  // checked.
  ASSERT_TRUE(parse({"--version"}, o, error));
  EXPECT_TRUE(o.version);
  ASSERT_TRUE(parse({"--help", "--headless"}, o, error));
  EXPECT_TRUE(o.help);
  ASSERT_TRUE(parse({"--convert", "in.rle", "out.kv"}, o, error));
  EXPECT_EQ(o.convert_in, "in.rle");
  EXPECT_EQ(o.convert_out, "out.kv");
}

TEST(Options, TheScaleIsAWholeNumberOrFit) {
  struct Case {
    std::vector<const char*> args;
    int scale;
  };
  // When the option is repeated the last one wins, in both directions between a number and fit.
  const Case kCases[] = {
      {{"--scale", "fit"}, host::kScaleFit},
      {{"--scale=fit"}, host::kScaleFit},
      {{"--scale", "1"}, 1},
      {{"--scale=16"}, 16},
      {{"--scale", "fit", "--scale", "3"}, 3},
      {{"--scale", "4", "--scale=fit"}, host::kScaleFit},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.args.back());
    host::Options o;
    std::string error;
    ASSERT_TRUE(parse(c.args, o, error)) << error;
    EXPECT_EQ(o.scale, c.scale);
  }
}

TEST(Options, MistakesAreRefusedWithAReason) {
  struct Bad {
    std::vector<const char*> args;
    const char* reason;
  };
  // Values must match as a whole and in lower case: Fit, fit2 and 2fit are all refused. "--scale="
  // has a value, though a bad one, while a bare "--scale" has none, so their reasons differ. The
  // -1 after --speed is read as its value and not as another option.
  const Bad kBad[] = {
      {{"--headless"}, "--headless needs --script"},
      {{"--window"}, "unknown option --window"},
      {{"-h"}, "unknown option -h"},
      {{"--script"}, "--script needs a value"},
      {{"--speed", "fast"}, "--speed needs"},
      {{"--speed", "-1"}, "--speed needs"},
      {{"--heap", "1k"}, "--heap needs"},
      {{"--scale", "0"}, "--scale needs a number from 1 to 16"},
      {{"--scale", "17"}, "--scale needs a number from 1 to 16"},
      {{"--scale", "Fit"}, "--scale needs a number from 1 to 16, or fit"},
      {{"--scale", "fit2"}, "--scale needs a number from 1 to 16, or fit"},
      {{"--scale", "2fit"}, "--scale needs a number from 1 to 16, or fit"},
      {{"--scale="}, "--scale needs a number from 1 to 16, or fit"},
      {{"--scale"}, "--scale needs a value"},
      {{"--no-mouse=1"}, "takes no value"},
      {{"--convert", "a.rle"}, "--convert IN OUT takes two file names and no other option"},
      {{"--convert", "a.rle", "b.kv", "c.kv"}, "--convert IN OUT takes two"},
      {{"--headless", "--convert", "a.rle", "b.kv"}, "--convert IN OUT takes two"},
      {{"--convert", "", "b.kv"}, "--convert needs two file names"},
  };
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.args[0]);
    host::Options o;
    std::string error;
    EXPECT_FALSE(parse(b.args, o, error));
    // A substring search, so the table may give just the telling part of a message.
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
}

// An unknown option is named alone, with or without a value after "=", so
// that the reason points at the option rather than at its value.
TEST(Options, AnUnknownOptionIsNamedWhateverItsValue) {
  struct Bad {
    std::vector<const char*> args;
    const char* error;
  };
  // The name is cut at the first "=", so "--bogus=x=y" is reported as --bogus. An argument with a
  // single dash is reported whole, as "-x=1" shows. These messages are compared in full, since
  // extra text would be the mistake.
  const Bad kBad[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"--bogus="}, "unknown option --bogus"},
      {{"--speed", "3", "--bogus=x=y"}, "unknown option --bogus"},
      {{"-x=1"}, "unknown option -x=1"},
  };
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.args.back());
    host::Options o;
    std::string error;
    EXPECT_FALSE(parse(b.args, o, error));
    EXPECT_EQ(error, b.error);
  }
}

// The snapshot budget reaches 2^40 bytes, however many digits spell it.
TEST(Options, TheHeapTakesEveryNumberUpToTwoToTheFortieth) {
  struct Case {
    const char* value;
    bool taken;
    int64_t heap;
  };
  // 1099511627776 is 2^40 and the last value taken; one more is refused. Leading zeros mean the
  // number of digits cannot decide, and the long row of nines is beyond 64 bits, so it must be
  // refused rather than wrap to something in range.
  const Case kCases[] = {
      {"1000000000000", true, 1000000000000},
      {"1099511627776", true, int64_t(1) << 40},
      {"00000000000001099511627776", true, int64_t(1) << 40},
      {"1099511627777", false, 0},
      {"99999999999999999999999999", false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    host::Options o;
    std::string error;
    EXPECT_EQ(parse({"--heap", c.value}, o, error), c.taken) << error;
    // A refused value is checked by its message only; the 0 in those rows is a filler. Too large a
    // number gets the same message as text that is no number.
    if (c.taken) EXPECT_EQ(o.heap, c.heap);
    else EXPECT_EQ(error, "--heap needs a number of bytes");
  }
}

}  // namespace
