/*
 * Starts the game: parses the command line, opens the settings, picks the advertising and an
 * optional script, then runs one session whose callback fills the scene. Objects the configuration
 * points to live in main() until the session has returned.
 */
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/commandLine.h"
#include "automation/pageQuery.h"
#include "automation/scriptRunner.h"
#include "platform/advertising.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "scene/content/content.h"
#include "startup/gameStartup.h"
#include "startup/houseAdvertising.h"

namespace {

uint64_t timeSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else, so times measured from it include the parsing and the opening of
  // the settings.
  const auto processStart = std::chrono::steady_clock::now();
  const app::CommandLine commandLine =
      app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (auto exitCode = app::reportWithoutRunning(commandLine)) return *exitCode;
  const app::Options& options = commandLine.options;

  // Open for the whole run: the game reads it at scene start and writes through at each change.
  auto settings = engine::SettingsStore::open(engine::defaultSettingsPath(options.dataDir));
  engine::RunConfig config = app::runConfigOf(options, timeSeed());
  config.settings = &settings.store;
  config.processStart = processStart;
  // Without an advertising account the desktop's requests go unfilled, unless ours are asked for.
  engine::NoFillAdvertising noFill;
  startup::HouseAdvertising house;
  // The configuration holds bare pointers to these locals, so they must be declared outside any
  // inner block and outlive runSession.
  config.ads = options.ads == "house" ? &house : &noFill;
  std::unique_ptr<automation::ScriptRunner> script;
  if (!options.scriptPath.empty()) {
    script = automation::loadScript(options.scriptPath, !options.headless, std::cout, std::cerr);
    // An unreadable script ends the program before a session starts.
    if (!script) return engine::kExitBadInput;
    config.driver = script.get();
  }
  const int code = engine::runSession(config, [&options](engine::Scene& scene) {
    if (options.benchFrames > 0) {
      startup::buildBenchBreak(scene, content::generateAll());
    } else {
      startup::openLoadingScreen(scene, !options.headless);
    }
    automation::answerPageQueriesFrom(scene);
  });
  // The script's verdict counts only after a session that ended well; otherwise the session's own
  // code is returned.
  return code == engine::kExitOk && script ? script->exitCode() : code;
}
