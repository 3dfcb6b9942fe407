#include "startup/gameStartup.h"

#include "game/mainScript.h"
#include "scene/gameScene.h"
#include "scene/sceneNames.h"

namespace startup {

void buildGame(engine::Scene& scene, const content::GeneratedContent& content) {
  content::install(content, scene.textures(), scene.clips());
  scene::buildGameScene(scene);
  scene.find(scene::paths::kStriker)->addComponent<mainScript>();
}

}  // namespace startup
