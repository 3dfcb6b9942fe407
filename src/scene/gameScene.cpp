/*
 * Runs the part builders over one scene and, separately, gathers the meshes those parts draw.
 * buildGameScene sets up the layer collisions before any object exists, then hands the same scene
 * to each builder in turn; generateMeshes only fills a list and needs no scene. Lighting and audio
 * sources are built here too.
 */
#include "scene/gameScene.h"

#include "scene/boardPhysics.h"
#include "scene/content/resourcePaths.h"
#include "scene/sceneBuilding.h"
#include "scene/sceneNames.h"

namespace scene {

using namespace building;

std::vector<engine::NamedMesh> generateMeshes() {
  MeshList out;
  boardMeshes(out);
  pieceMeshes(out);
  rigMeshes(out);
  roomMeshes(out);
  return out;
}

void buildGameScene(engine::Scene& scene) {
  tuning::configureLayerCollisions(scene.physics());
  buildBoard(scene);
  buildPieces(scene);
  buildStriker(scene);
  buildCameras(scene);
  buildCue(scene);
  buildGuide(scene);
  buildRooms(scene);
  buildLighting(scene);
  buildAudio(scene);
}

void buildLighting(engine::Scene& scene) {
  GameObject& sun = place(scene, paths::kLight, nullptr, Vec3(0, 40, 0), Vec3(58, 35, 0));
  auto& light = sun.addComponent<engine::Light>();
  light.color = Vec3(1.0f, 0.96f, 0.9f);
  light.intensity = 1.0f;
  light.shadows = true;
  // Reaches 4 units past the outer half size, so the extent follows the board if its size changes.
  light.shadowExtent = sizes::kOuterHalfSize + 4.0f;
  engine::RenderSettings& settings = scene.renderSettings();
  settings.ambient.sky = Vec3(0.62f, 0.64f, 0.7f);
  settings.ambient.equator = Vec3(167.0f / 255.0f);  // what the camera switch sets again
  settings.ambient.ground = Vec3(0.3f, 0.26f, 0.22f);
  settings.clearColor = Vec3(0.1f, 0.09f, 0.08f);
}

void buildAudio(engine::Scene& scene) {
  auto& music =
      place(scene, paths::kMusic, nullptr, Vec3(0.0f)).addComponent<engine::AudioSource>();
  music.clip = scene.clips().find(content::paths::kMusic);
  music.loop = true;
  music.volume = 0.7f;
  auto& rail =
      place(scene, paths::kRailHitAudio, nullptr, Vec3(0.0f)).addComponent<engine::AudioSource>();
  // Only the clip is set; looping and volume keep the component's defaults.
  rail.clip = scene.clips().find(content::paths::kRailHit);
}

}  // namespace scene
