/*
 * Assembles the application's scenes. The loading screen registers the game scene as a recipe,
 * whose content is made in steps and installed before buildGameObjects() runs; buildGame() does
 * the same at once with content it is given. The measurement scene shares the content and the
 * board but leaves out the interface and the controller.
 */
#include "startup/gameStartup.h"

#include <memory>

#include "audio/musicPlayer.h"
#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/canvas/canvasBuilder.h"
#include "scene/gameScene.h"
#include "scene/sceneNames.h"
#include "startup/Loading1.h"
#include "startup/loadingScreen.h"
#include "ui/messages.h"

namespace startup {

namespace {

// Steps off the game thread: each the meshes, a picture or a sound, handed to the game thread
// to install.
std::vector<std::function<engine::SceneRecipe::Install()>> gameContentSteps(bool drawn) {
  std::vector<std::function<engine::SceneRecipe::Install()>> steps;
  for (content::ContentPart& part : content::contentParts(drawn))
    steps.push_back([part = std::move(part)]() -> engine::SceneRecipe::Install {
      // The shared pointer carries the result from the step to its install callback. Installing
      // hands the content over by move, so a callback is good for one run.
      auto generated = std::make_shared<content::GeneratedContent>(part());
      return [generated](engine::Scene& scene) { content::install(std::move(*generated), scene); };
    });
  return steps;
}

}  // namespace

void openLoadingScreen(engine::Scene& scene, bool drawn) {
  if (drawn)
    for (engine::Texture& t : loadingScreenSprites()) scene.textures().add(std::move(t));
  // Registered under the name Loading1 asks for, before the screen that starts the load is built.
  scene.loader().add(Loading1::kGameScene, gameSceneRecipe(drawn));
  scene.loader().setActiveScene("Loading");
  buildLoadingScreen(scene);
}

engine::SceneRecipe gameSceneRecipe(bool drawn) {
  return {gameContentSteps(drawn), buildGameObjects};
}

void buildGame(engine::Scene& scene, const content::GeneratedContent& content) {
  content::install(content, scene);
  buildGameObjects(scene);
}

// The scene and canvas builders come first, because the require() calls below look up existing
// objects by path to add components to them.
void buildGameObjects(engine::Scene& scene) {
  scene::buildGameScene(scene);
  scene::buildCanvas(scene);
  attachMessageComponents(scene);
  engine::require(scene, scene::paths::kMusic).addComponent<musicPlayer>();
  engine::require(scene, scene::paths::kStriker).addComponent<mainScript>();
  attachBoardComponents(scene);
}

void buildBenchBreak(engine::Scene& scene, const content::GeneratedContent& content) {
  content::install(content, scene);
  scene::buildGameScene(scene);
  engine::GameObject& striker = engine::require(scene, scene::paths::kStriker);
  striker.transform().setPosition({0.0f, scene::sizes::kPieceY, -scene::sizes::kBaselineZ});
  // With no mainScript here to strike, the speed is set directly: 90 * 1.4 = 126 along +z.
  striker.getComponent<engine::Rigidbody>()->setVelocity({0.0f, 0.0f, 90.0f * 1.4f});
}

}  // namespace startup
