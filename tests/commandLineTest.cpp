/*
 * Runs argument lists through the command line parser and checks what comes out: the options set,
 * or the error text, exit code and both output streams. Tables of cases drive most of the tests.
 * Accepted lists describe their result as changes to a default Options, so an option altered by
 * accident fails as well. Lists that end without running go through a helper that captures stdout
 * and stderr around the parse and the report. The last test carries options on into the engine's
 * RunConfig.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/commandLine.h"

using app::CommandLine;
using app::Options;
using Args = std::vector<std::string>;

namespace {

// Puts a space before each argument except the first, for failure messages. Arguments containing
// spaces are not quoted, so the text is for reading and not for parsing again.
std::string joined(const Args& args) {
  std::string out;
  for (const auto& a : args) out += (out.empty() ? "" : " ") + a;
  return out;
}

struct Printed {
  // Empty when the program should go on and run; otherwise the code to exit with.
  std::optional<int> exitCode;
  std::string out, err;
};

Printed report(const Args& args) {
  // Both captures start before the parse, so anything the parser itself printed would show up too.
  // Each must be ended by its GetCaptured call before report() runs again, since a stream can have
  // one capture at a time.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Printed p;
  p.exitCode = app::reportWithoutRunning(app::parseCommandLine(args));
  p.out = testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

}  // namespace

TEST(CommandLine, EveryFlagSetsItsOption) {
  struct Case {
    Args args;
    std::function<void(Options&)> expect;  // changes from the defaults
  };
  // Values sit on the edges of their ranges: 64 and 16384 for a side, 0 and 2^64 - 1 for the seed,
  // 2^31 - 1 for the frames. Both the separate and the '=' form appear, and a repeated flag takes
  // its last value.
  const std::vector<Case> cases = {
      {{}, [](Options&) {}},
      {{"--size", "800x600"}, [](Options& o) { o.width = 800, o.height = 600; }},
      {{"--size=64X16384"}, [](Options& o) { o.width = 64, o.height = 16384; }},
      {{"--fullscreen"}, [](Options& o) { o.fullscreen = true; }},
      {{"--offscreen"}, [](Options& o) { o.offscreen = true; }},
      {{"--headless", "--frames", "10"}, [](Options& o) { o.headless = true, o.frames = 10; }},
      {{"--data-dir", "/tmp/with space"}, [](Options& o) { o.dataDir = "/tmp/with space"; }},
      {{"--seed", "0"}, [](Options& o) { o.seed = 0; }},
      {{"--seed", "18446744073709551615"},
       [](Options& o) { o.seed = std::numeric_limits<uint64_t>::max(); }},
      {{"--mute"}, [](Options& o) { o.mute = true; }},
      {{"--frames", "2147483647"}, [](Options& o) { o.frames = 2147483647; }},
      {{"--frames", "5", "--screenshot", "last.png"},
       [](Options& o) { o.frames = 5, o.screenshotPath = "last.png"; }},
      {{"--record", "session.txt"}, [](Options& o) { o.recordPath = "session.txt"; }},
      {{"--replay=session.txt"}, [](Options& o) { o.replayPath = "session.txt"; }},
      {{"--script", "break.txt"}, [](Options& o) { o.scriptPath = "break.txt"; }},
      {{"--bench-frames", "600"}, [](Options& o) { o.benchFrames = 600; }},
      {{"--timings"}, [](Options& o) { o.timings = true; }},
      {{"--online"}, [](Options& o) { o.online = true; }},
      {{"--ads", "house"}, [](Options& o) { o.ads = "house"; }},
      {{"--size", "640x480", "--size", "1024x768"},
       [](Options& o) { o.width = 1024, o.height = 768; }},
  };
  for (const auto& c : cases) {
    const CommandLine parsed = app::parseCommandLine(c.args);
    // Starts from the defaults and applies the case's changes; the comparison below then covers
    // the whole struct.
    Options expected;
    c.expect(expected);
    EXPECT_EQ(parsed.action, CommandLine::Action::Run) << joined(c.args) << ": " << parsed.error;
    EXPECT_TRUE(parsed.options == expected) << joined(c.args);
  }
}

TEST(CommandLine, BadArgumentsGiveOneReasonAndExitCodeTwo) {
  struct Case {
    Args args;
    std::string reason;  // part of the error line
  };
  // Several rows lie one step past a limit: 63 and 16385 for a side, 2^64 for the seed, 2^31 for
  // the frames. "--size=1x1 --bogus" shows that the first error is the one reported, and "--record
  // --mute" that a following flag is not taken as a value. An empty value after '=' counts as
  // given, so it gets a different message from a missing one.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"--size=1x1", "--bogus"}, "--size: expected WxH"},
      {{"session.txt"}, "unexpected argument 'session.txt'"},
      {{"--size"}, "--size needs a value (WxH)"},
      {{"--record", "--mute"}, "--record needs a value (FILE)"},
      {{"--size", "63x720"}, "--size: expected WxH"},
      {{"--size", "1280x16385"}, "--size: expected WxH"},
      {{"--size", "1280"}, "--size: expected WxH"},
      {{"--size", "1280x"}, "--size: expected WxH"},
      {{"--size", "12a0x720"}, "--size: expected WxH"},
      {{"--size", "1280x720x3"}, "--size: expected WxH"},
      {{"--size", "+1280x720"}, "--size: expected WxH"},
      {{"--size", " 1280x720"}, "--size: expected WxH"},
      {{"--seed", "12abc"}, "--seed: expected a whole number"},
      {{"--seed", "-1"}, "--seed: expected a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
      {{"--frames", "0"}, "--frames: expected a whole number 1..2147483647, got '0'"},
      {{"--frames", "2147483648"}, "--frames: expected a whole number"},
      {{"--frames", "1.5"}, "--frames: expected a whole number"},
      {{"--frames="}, "--frames: expected a whole number"},
      {{"--bench-frames", "ten"}, "--bench-frames: expected a whole number"},
      {{"--ads", "network"}, "--ads: the only kind is 'house', got 'network'"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--data-dir="}, "--data-dir: needs a non-empty value"},
      {{"--record", "a.txt", "--replay", "b.txt"}, "--record and --replay cannot be used together"},
      {{"--offscreen", "--headless", "--frames", "1"}, "--offscreen and --headless cannot"},
      {{"--fullscreen", "--offscreen"}, "--fullscreen needs a window"},
      {{"--fullscreen", "--headless", "--frames", "1"}, "--fullscreen needs a window"},
      {{"--screenshot", "last.png"}, "--screenshot needs --frames"},
      {{"--bench-frames", "10", "--headless"}, "--bench-frames draws frames"},
      {{"--headless", "--frames", "3", "--screenshot", "x.png"}, "cannot be used with --headless"},
      {{"--headless"}, "--headless needs --frames, --replay or --script"},
  };
  for (const auto& c : cases) {
    const CommandLine parsed = app::parseCommandLine(c.args);
    EXPECT_EQ(parsed.action, CommandLine::Action::Error) << joined(c.args);
    // A search for part of the text, so the table can leave out the tail that quotes the value.
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos)
        << joined(c.args) << " gave: " << parsed.error;

    const Printed p = report(c.args);
    // An empty exit code also fails here, because an empty optional does not equal 2.
    EXPECT_EQ(p.exitCode, 2) << joined(c.args);
    EXPECT_EQ(p.out, "");
    // The full text is compared: one line with the reason, then the usage, and nothing on stdout.
    EXPECT_EQ(p.err, "carrom: " + parsed.error + "\n" + app::usageText()) << joined(c.args);
  }
}

TEST(CommandLine, HelpAndVersionPrintToStdoutAndExitZero) {
  // Help wins over an unknown flag after it and over a forbidden pair before it.
  for (const Args& args :
       {Args{"--help"}, Args{"--frames", "3", "--help"}, Args{"--help", "--bogus"},
        Args{"--record", "a", "--replay", "b", "--help"}}) {
    const Printed p = report(args);
    EXPECT_EQ(p.exitCode, 0) << joined(args);
    EXPECT_EQ(p.out, app::usageText()) << joined(args);
    EXPECT_EQ(p.err, "");
  }
  const Printed v = report({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  // The first operand is made a std::string so that + joins text rather than adding pointers.
  EXPECT_EQ(v.out, std::string("carrom ") + CARROM_VERSION + "\n");

  // The flags of the design's table, each with its value's name.
  for (const char* flag : {"--help", "--version", "--size WxH", "--fullscreen", "--offscreen",
                           "--headless", "--data-dir DIR", "--seed N", "--mute", "--frames N",
                           "--screenshot FILE", "--record FILE", "--replay FILE", "--script FILE",
                           "--bench-frames N", "--timings", "--online", "--ads house"})
    EXPECT_NE(app::usageText().find(std::string("  ") + flag + " "), std::string::npos) << flag;
}

TEST(CommandLine, EveryFeatureFlagRuns) {
  // No exit code means the options were accepted and the run may start.
  for (const Args& args :
       {Args{}, Args{"--online", "--mute", "--frames", "3"}, Args{"--bench-frames", "100"},
        Args{"--script", "break.txt"}, Args{"--timings"}, Args{"--ads", "house", "--online"}})
    EXPECT_EQ(report(args).exitCode, std::nullopt) << joined(args) << " runs";
}

TEST(CommandLine, RunConfigTakesModeAndSeed) {
  using Mode = engine::RunConfig::Mode;
  struct Case {
    Args args;
    Mode mode;
    uint64_t seed;
  };
  const std::vector<Case> cases = {
      {{}, Mode::Window, 99},
      {{"--offscreen", "--seed", "7"}, Mode::Offscreen, 7},
      {{"--headless", "--frames", "1", "--seed", "0"}, Mode::Headless, 0},
  };
  for (const auto& c : cases) {
    // Takes the options without looking at the action, so the lists in this table must be valid
    // ones.
    const Options o = app::parseCommandLine(c.args).options;
    // 99 is the seed to use when none was given. The "--seed 0" row shows that zero counts as a
    // given seed and is not replaced by it.
    const engine::RunConfig config = app::runConfigOf(o, 99);
    EXPECT_EQ(config.mode, c.mode) << joined(c.args);
    EXPECT_EQ(config.seed, c.seed) << joined(c.args);
  }
  // Filled in by hand to reach many fields at once without going through the parser.
  Options o;
  o.width = 900, o.height = 500, o.fullscreen = o.mute = o.online = true, o.frames = 12;
  o.recordPath = "r.txt";
  o.screenshotPath = "last.png";
  const engine::RunConfig config = app::runConfigOf(o, 1);
  // std::tie compares the fields in one go without copying them. The replay path was never set, so
  // it must arrive empty.
  EXPECT_EQ(std::tie(config.width, config.height, config.fullscreen, config.mute, config.online,
                     config.frames, config.recordPath, config.replayPath, config.screenshotPath),
            std::make_tuple(900, 500, true, true, true, 12LL, std::string("r.txt"), std::string(),
                            std::string("last.png")));
}
