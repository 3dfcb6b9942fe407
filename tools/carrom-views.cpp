// Renders the board offscreen from the in-game rig and from the menu rig, and the furnished
// room from the menu rig, one PNG each:
//   carrom-views OUTDIR
#include <cstdio>
#include <string>

#include "platform/runner.h"
#include "platform/scene.h"
#include "scene/content/content.h"
#include "scene/gameScene.h"
#include "scene/sceneNames.h"

namespace {

void placeOnMenuRig(engine::Scene& scene) {
  engine::GameObject& rig = *scene.find(scene::paths::kCameraMainMenu);
  rig.transform().setPosition({35.0f, 26.0f, -23.0f});
  rig.transform().setEulerAngles({32.0f, 317.0f, 0.0f});
  // Where the game's camera settles once it has flown into the menu rig.
  engine::Transform& camera = scene.find(scene::paths::kCamera)->transform();
  camera.setParent(&rig.transform(), false);
  camera.setLocalPosition(engine::Vec3(0.0f));
  camera.setLocalRotation(engine::Quat(1, 0, 0, 0));
}

int render(const content::GeneratedContent& generated, const std::string& path, bool menuRig,
           bool furnished = false) {
  engine::RunConfig config;
  config.mode = engine::RunConfig::Mode::Offscreen;
  config.mute = true;
  config.frames = 3;
  config.screenshotPath = path;
  return engine::runSession(config, [&](engine::Scene& scene) {
    content::install(generated, scene);
    scene::buildGameScene(scene);
    if (menuRig) placeOnMenuRig(scene);
    scene.find(scene::paths::kRoom0)->setActive(!furnished);
    scene.find(scene::paths::kRoom1)->setActive(furnished);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: carrom-views OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const content::GeneratedContent generated = content::generateAll();
  if (int code = render(generated, dir + "/in-game.png", false)) return code;
  if (int code = render(generated, dir + "/menu.png", true)) return code;
  return render(generated, dir + "/menu-furnished.png", true, true);
}
