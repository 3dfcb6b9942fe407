/*
 * Turns the program's arguments into options, reports help, version and errors, and builds the
 * session's configuration. One table of flags drives both the parsing and the help text; a flag's
 * handler checks its value and writes it into the CommandLine. Parsing stops at the first error or
 * at a request for help or version, and rules between flags are checked after the last argument. A
 * caller asks reportWithoutRunning first and starts a session only when that returns nothing.
 */
#include "app/commandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iostream>
#include <limits>
#include <string_view>

namespace app {

namespace {

constexpr int kMinSide = engine::kMinScreenSide, kMaxSide = engine::kMaxScreenSide;
constexpr long long kMaxFrames = std::numeric_limits<int>::max();

// A flag's handler returns an error line, or nothing when the value was fine.
using Error = std::optional<std::string>;
using Handler = std::function<Error(CommandLine&, const std::string& value)>;

// The handler receives the whole CommandLine, not just its options, because --help and --version
// change the action instead.
struct Flag {
  const char* name;
  const char* valueName;  // null: the flag takes no value
  const char* help;
  Handler apply;
};

// Accepts text only if the number uses all of it: "12x" stops at the x and fails, as do an empty
// text, a leading space or plus sign, and a value too large for T. The bounds are inclusive.
template <class T>
std::optional<T> parseInteger(std::string_view text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return {};
  return value;
}

Error parseSize(const std::string& text, Options& o) {
  const size_t x = text.find_first_of("xX");
  const auto bad = "--size: expected WxH with each side " + std::to_string(kMinSide) + ".." +
                   std::to_string(kMaxSide) + ", got '" + text + "'";
  if (x == std::string::npos) return bad;
  // For "1280x720" the x is at 4, so the sides are "1280" and "720". In "1x2x3" the second part is
  // "2x3", which fails. Both sides are parsed before either is stored, so a bad size changes
  // nothing.
  auto w = parseInteger<int>(std::string_view(text).substr(0, x), kMinSide, kMaxSide);
  auto h = parseInteger<int>(std::string_view(text).substr(x + 1), kMinSide, kMaxSide);
  if (!w || !h) return bad;
  o.width = *w;
  o.height = *h;
  return {};
}

// Takes a pointer to a member, so one handler serves all the plain switches; the value it is
// passed is empty and ignored.
Handler setFlag(bool Options::*field) {
  return [field](CommandLine& c, const std::string&) -> Error {
    c.options.*field = true;
    return {};
  };
}

Handler setPath(std::string Options::*field, const char* flag) {
  return [field, flag](CommandLine& c, const std::string& value) -> Error {
    // An empty string in Options means "not given", so accepting "--record=" would silently drop
    // the request.
    if (value.empty()) return std::string(flag) + ": needs a non-empty value";
    c.options.*field = value;
    return {};
  };
}

Handler setCount(long long Options::*field, const char* flag) {
  return [field, flag](CommandLine& c, const std::string& value) -> Error {
    // The minimum is 1 because 0 already stands for "no count given" in these fields.
    auto n = parseInteger<long long>(value, 1, kMaxFrames);
    if (!n)
      return std::string(flag) + ": expected a whole number 1.." + std::to_string(kMaxFrames) +
             ", got '" + value + "'";
    c.options.*field = *n;
    return {};
  };
}

Handler setAction(CommandLine::Action action) {
  return [action](CommandLine& c, const std::string&) -> Error {
    c.action = action;
    return {};
  };
}

// The table is built on the first call and then stays unchanged, so pointers from findFlag remain
// valid. Its order is the order of the help text.
const std::vector<Flag>& flags() {
  static const std::vector<Flag> table = {
      {"--help", nullptr, "show this help and exit", setAction(CommandLine::Action::Help)},
      {"--version", nullptr, "show the version and exit", setAction(CommandLine::Action::Version)},
      {"--size", "WxH", "window size (default 1280x720)",
       [](CommandLine& c, const std::string& v) { return parseSize(v, c.options); }},
      {"--fullscreen", nullptr, "full screen at the desktop's resolution",
       setFlag(&Options::fullscreen)},
      {"--offscreen", nullptr, "render without a window", setFlag(&Options::offscreen)},
      {"--headless", nullptr, "run without window, rendering or sound",
       setFlag(&Options::headless)},
      {"--data-dir", "DIR", "folder of the settings (else $CARROM_DATA_DIR)",
       setPath(&Options::dataDir, "--data-dir")},
      {"--seed", "N", "seed of the game's random source (replays bring their own)",
       [](CommandLine& c, const std::string& v) -> Error {
         // 0 is a valid seed, which is why the option is an optional and not a number with a
         // special value. A minus sign is refused by the unsigned parse.
         auto n = parseInteger<uint64_t>(v, 0, std::numeric_limits<uint64_t>::max());
         if (!n) return "--seed: expected a whole number 0..2^64-1, got '" + v + "'";
         c.options.seed = *n;
         return {};
       }},
      {"--mute", nullptr, "no audio device", setFlag(&Options::mute)},
      {"--frames", "N", "quit after N frames", setCount(&Options::frames, "--frames")},
      {"--screenshot", "FILE", "with --frames: save the last frame as PNG",
       setPath(&Options::screenshotPath, "--screenshot")},
      {"--record", "FILE", "record every frame's input to FILE",
       setPath(&Options::recordPath, "--record")},
      {"--replay", "FILE", "replay recorded input frame by frame",
       setPath(&Options::replayPath, "--replay")},
      {"--script", "FILE", "run an automation script", setPath(&Options::scriptPath, "--script")},
      {"--bench-frames", "N", "play a fixed break for N frames, print frame times",
       setCount(&Options::benchFrames, "--bench-frames")},
      {"--timings", nullptr, "print start-up times, frames drawn and CPU time",
       setFlag(&Options::timings)},
      {"--online", nullptr, "report internet access", setFlag(&Options::online)},
      {"--ads", "house", "show our own house advertisements",
       [](CommandLine& c, const std::string& v) -> Error {
         if (v != "house") return "--ads: the only kind is 'house', got '" + v + "'";
         c.options.ads = v;
         return {};
       }},
  };
  return table;
}

const Flag* findFlag(std::string_view name) {
  for (const Flag& f : flags())
    if (name == f.name) return &f;
  return nullptr;
}

// Rules between flags, checked once every flag is read.
Error checkCombination(const Options& o) {
  if (!o.recordPath.empty() && !o.replayPath.empty())
    return "--record and --replay cannot be used together";
  if (o.offscreen && o.headless) return "--offscreen and --headless cannot be used together";
  if (o.fullscreen && (o.offscreen || o.headless))
    return "--fullscreen needs a window (not --offscreen or --headless)";
  // A count of 0 frames means --frames was absent, since setCount refuses 0.
  if (!o.screenshotPath.empty() && o.frames == 0) return "--screenshot needs --frames";
  if (!o.screenshotPath.empty() && o.headless) return "--screenshot cannot be used with --headless";
  if (o.benchFrames != 0 && o.headless) return "--bench-frames draws frames: not with --headless";
  // Without a window nobody can close the game, so a frame count, a replay or a script has to end
  // the run.
  if (o.headless && o.frames == 0 && o.replayPath.empty() && o.scriptPath.empty())
    return "--headless needs --frames, --replay or --script to end";
  return {};
}

// Reads one argument and its value, from "--flag=value" or the next argument; a next argument
// that is itself a flag is taken for a forgotten value, not for a file named "--mute".
Error parseOne(const std::vector<std::string>& args, size_t& i, CommandLine& c) {
  const std::string& arg = args[i];
  const size_t eq = arg.find('=');
  // Without an equals sign eq is npos, and substr then yields the whole argument.
  const std::string name = arg.substr(0, eq);
  const Flag* flag = findFlag(name);
  if (!flag)
    return arg.rfind("--", 0) == 0 ? "unknown flag '" + name + "'"
                                   : "unexpected argument '" + arg + "'";
  std::string value;
  if (!flag->valueName) {
    if (eq != std::string::npos) return name + " takes no value";
  } else if (eq != std::string::npos) {
    // Only the first equals sign splits, so "--data-dir=a=b" gives "a=b". This form also passes
    // values that begin with two dashes.
    value = arg.substr(eq + 1);
  } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
    // Moves the caller's index on, so the loop does not read the value again as an argument.
    value = args[++i];
  } else {
    return name + " needs a value (" + flag->valueName + ")";
  }
  return flag->apply(c, value);
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  // Arguments are handled left to right until the action changes: "--help --nope" shows the help,
  // while "--nope --help" is an error. A repeated flag overwrites its earlier value.
  for (size_t i = 0; i < args.size() && c.action == CommandLine::Action::Run; ++i) {
    if (Error e = parseOne(args, i, c)) {
      c.action = CommandLine::Action::Error;
      c.error = *e;
      return c;
    }
  }
  // Help and version skip the rules between flags, so they work beside options that would clash in
  // a run.
  if (c.action != CommandLine::Action::Run) return c;
  if (Error e = checkCombination(c.options)) {
    c.action = CommandLine::Action::Error;
    c.error = *e;
  }
  return c;
}

std::string usageText() {
  std::string text = "usage: carrom [options]\n";
  for (const Flag& f : flags()) {
    std::string left =
        std::string("  ") + f.name + (f.valueName ? std::string(" ") + f.valueName : "");
    // Help starts at column 22, or one space after a longer entry: "  --mute" has 8 characters and
    // gets 14 spaces, while an entry of 25 would get one.
    left.resize(std::max<size_t>(left.size() + 1, 22), ' ');
    text += left + f.help + "\n";
  }
  text +=
      "exit codes: 0 done; 1 cannot start (no window, record file not writable);\n"
      "            2 bad command line, unreadable replay or script file;\n"
      "            3 a script's until timed out or its expect failed\n";
  return text;
}

std::string versionText() { return std::string("carrom ") + CARROM_VERSION + "\n"; }

std::optional<int> reportWithoutRunning(const CommandLine& c) {
  switch (c.action) {
    case CommandLine::Action::Help:
      std::cout << usageText();
      return engine::kExitOk;
    case CommandLine::Action::Version:
      std::cout << versionText();
      return engine::kExitOk;
    case CommandLine::Action::Error:
      // Errors go to stderr with the usage text, leaving stdout to the help and version that were
      // asked for.
      std::cerr << "carrom: " << c.error << "\n" << usageText();
      return engine::kExitBadInput;
    case CommandLine::Action::Run:
      break;
  }
  return {};
}

// Copies what the session itself needs; the data folder, the script and the advertisements are
// left to main(), which turns them into objects.
engine::RunConfig runConfigOf(const Options& o, uint64_t seed) {
  using Mode = engine::RunConfig::Mode;
  engine::RunConfig config;
  config.mode = o.headless ? Mode::Headless : o.offscreen ? Mode::Offscreen : Mode::Window;
  config.width = o.width;
  config.height = o.height;
  config.fullscreen = o.fullscreen;
  config.mute = o.mute;
  config.online = o.online;
  // The fallback applies only when no seed was given, so an explicit 0 is kept.
  config.seed = o.seed.value_or(seed);
  config.frames = o.frames;
  config.recordPath = o.recordPath;
  config.replayPath = o.replayPath;
  config.screenshotPath = o.screenshotPath;
  config.benchFrames = o.benchFrames;
  config.timings = o.timings;
  return config;
}

}  // namespace app
