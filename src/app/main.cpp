#include <chrono>
#include <string>
#include <vector>

#include "app/commandLine.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"

namespace {

// Stands in for the game's controller: Escape or the window's close button ends the run.
class QuitOnBack : public engine::Behaviour<QuitOnBack> {
 public:
  void update() override {
    const engine::Input& input = scene().input();
    if (input.backReleased() || input.quitRequested()) scene().app().quit();
  }
};

uint64_t timeSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
  const app::CommandLine commandLine =
      app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (auto exitCode = app::reportWithoutRunning(commandLine)) return *exitCode;
  const app::Options& options = commandLine.options;

  // Open for the whole run; the game will read it once it exists.
  auto settings = engine::SettingsStore::open(engine::defaultSettingsPath(options.dataDir));
  engine::RunConfig config = app::runConfigOf(options, timeSeed());
  config.settings = &settings.store;
  return engine::runSession(config, [](engine::Scene& scene) {
    scene.createObject("startup").addComponent<QuitOnBack>();
  });
}
