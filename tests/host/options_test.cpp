// SPDX-License-Identifier: MIT
// The command line: every option, its values and the mistakes that end the
// run with status 2 before anything starts.
#include "host/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs argument lists through host::parse_options and checks either the fields it fills in or the
// reason it gives for refusing. The tests write only the arguments proper; parse puts a program
// name in front and passes on the count and array as main would receive them. Accepted values and
// refused ones are kept in separate tables, which together fix the limits of each range.
bool parse(std::vector<const char*> args, host::Options& o, std::string& error) {
  // The vector is a copy, so the insertion leaves the caller's table as it was.
  args.insert(args.begin(), "brindlex");
  return host::parse_options(int(args.size()), args.data(), o, error);
}

TEST(Options, DefaultsWithoutArguments) {
  host::Options o;
  std::string error;
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.script.empty());
  // -1 stands for not given. It can't be confused with a typed speed, since 0 is accepted and -1
  // is refused.
  EXPECT_EQ(o.speed, -1);
  EXPECT_EQ(o.heap, -1);
  EXPECT_FALSE(o.no_mouse);
  EXPECT_EQ(o.scale, 2);
}

TEST(Options, EveryOptionIsRead) {
  host::Options o;
  std::string error;
  // Values come both as the next argument and after an equals sign. The same Options object goes
  // through the later calls too, so those check only the fields their own arguments set.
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
  // The last --scale wins, whichever way each is written, and 1 and 16 are the ends of the
  // accepted range.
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
  // 0 and 17 lie just outside the range, and fit must match exactly, including case. "--scale="
  // has a value that is empty and gets the range message, while a bare "--scale" is told that it
  // needs a value.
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
    // The reason need only occur somewhere in the message, so table entries may be fragments such
    // as "--heap needs".
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
}

}  // namespace
