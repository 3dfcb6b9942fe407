#include "startup/gameStartup.h"

#include "audio/musicPlayer.h"
#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/canvas/canvasBuilder.h"
#include "scene/gameScene.h"
#include "scene/sceneNames.h"
#include "ui/messages.h"

namespace startup {

void buildGame(engine::Scene& scene, const content::GeneratedContent& content) {
  content::install(content, scene.textures(), scene.clips());
  scene::buildGameScene(scene);
  scene::buildCanvas(scene);
  attachMessageComponents(scene);
  scene.find(scene::paths::kMusic)->addComponent<musicPlayer>();
  scene.find(scene::paths::kStriker)->addComponent<mainScript>();
  attachBoardComponents(scene);
}

void buildBenchBreak(engine::Scene& scene, const content::GeneratedContent& content) {
  content::install(content, scene.textures(), scene.clips());
  scene::buildGameScene(scene);
  engine::GameObject& striker = *scene.find(scene::paths::kStriker);
  striker.transform().setPosition({0.0f, scene::sizes::kPieceY, -scene::sizes::kBaselineZ});
  striker.getComponent<engine::Rigidbody>()->setVelocity({0.0f, 0.0f, 90.0f * 1.4f});
}

}  // namespace startup
