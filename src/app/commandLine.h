#pragma once
// The game's command line: parsed into plain options that main() acts on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runner.h"

namespace app {

struct Options {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool offscreen = false;
  bool headless = false;
  std::string dataDir;
  std::optional<uint64_t> seed;
  bool mute = false;
  long long frames = 0;  // 0: run until the game quits
  std::string screenshotPath;
  std::string recordPath, replayPath;
  std::string scriptPath;
  long long benchFrames = 0;
  bool timings = false;
  bool online = false;
  std::string ads;
  bool operator==(const Options&) const = default;
};

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  std::string error;  // Action::Error: one line saying what is wrong
  Options options;
};

// `args` without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string usageText();
std::string versionText();

// Prints what a non-Run action means and gives the exit code (0 for help and version, 2 for
// an error); nothing for a runnable command line.
std::optional<int> reportWithoutRunning(const CommandLine& commandLine);

// `seed` is used when the options give none.
engine::RunConfig runConfigOf(const Options& options, uint64_t seed);

}  // namespace app
