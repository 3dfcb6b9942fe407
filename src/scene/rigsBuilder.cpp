// Camera rigs, the cue with its holding place, the placement ring and the aiming guide.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera.h"
#include "scene/boardPhysics.h"
#include "scene/content/resourcePaths.h"
#include "scene/gameScene.h"
#include "scene/sceneBuilding.h"
#include "scene/sceneNames.h"

namespace scene {

using namespace building;
using namespace sizes;

namespace {

// In-game rig: on player 1's striker spot, tilted 50 degrees, the camera 15 back plus the
// tilt's share, 3.5 above the rig's axis.
constexpr float kInGameTilt = 50.0f, kInGameDistance = 15.0f;
constexpr float kFieldOfView = 42.0f;  // shows the whole board, corners too, from the in-game rig
constexpr float kCueLength = 14.0f, kCueGap = 0.6f;
constexpr float kGuideHeight = kSurfaceY + 0.015f;
const Vec3 kStrikerSpot(0, kPieceY, -kBaselineZ);

constexpr Vec4 kGuideColour(1.0f, 1.0f, 1.0f, 0.75f);
constexpr Vec4 kTargetColour(1.0f, 0.85f, 0.3f, 0.8f);

}  // namespace

void buildCameras(engine::Scene& scene) {
  place(scene, paths::kCameraMainMenu, nullptr, Vec3(35, 26, -23), Vec3(32, 317, 0));
  GameObject& inGame =
      place(scene, paths::kCameraInGame, nullptr, kStrikerSpot, Vec3(kInGameTilt, 0, 0));
  const Vec3 back(0, 3.5f, -(kInGameTilt / 3.4f + kInGameDistance));
  auto& camera = place(scene, "mainCamera", &inGame, back).addComponent<engine::Camera>();
  camera.fieldOfView = kFieldOfView;
  scene.setMainCamera(&camera);
  place(scene, paths::kCameraTop, nullptr, Vec3(0, kPieceY, 0), Vec3(90, 0, 0));
  place(scene, paths::kCameraAi, nullptr, Vec3(0, kPieceY, kBaselineZ), Vec3(kInGameTilt, 180, 0));
  place(scene, paths::kCameraFreeView, nullptr, Vec3(0, kPieceY, 0), Vec3(kInGameTilt, 0, 0));
  place(scene, paths::kCameraRenderTextureUI, nullptr, Vec3(0.0f)).setActive(false);
}

void buildCue(engine::Scene& scene) {
  GameObject& aim = place(scene, paths::kCueParent, nullptr, kStrikerSpot);
  GameObject& cue = placeOnLayer(scene, "cueObj", &aim, Vec3(0.0f), layers::kCue);
  // What a finger must hit to pull the cue: the whole stick, generously thick.
  const float halfLength = kCueLength * 0.5f;
  addCollider(cue, {boxPart(Vec3(0.8f, 0.8f, halfLength), Vec3(0, 0, -(kCueGap + halfLength)))},
              tuning::kStaticMaterial, true);
  GameObject& group = place(scene, "group", &cue, Vec3(0, 0, -kCueGap));
  GameObject& moving = place(scene, "setPos", &group, Vec3(0.0f));
  const meshes::MeshPtr stick = meshes::share(meshes::cue(kCueLength, 0.11f, 0.26f));
  for (int d = 0; d < kCueDesignCount; ++d) {
    GameObject& design = place(scene, "stick" + std::to_string(d), &moving, Vec3(0.0f));
    addRenderer(design, stick,
                textured(scene, content::paths::cue(d), Vec4(0.78f, 0.6f, 0.38f, 1)));
    design.setActive(d == 0);
  }
  GameObject& hand = place(scene, "halpHandAnim", &cue, Vec3(0, 0.6f, -(kCueGap + 3.0f)));
  addOverlay(hand, meshes::share(meshes::annulus(0.25f, 0.4f)), Vec4(1, 1, 1, 0.6f));
  hand.setActive(false);

  GameObject& holding = place(scene, paths::kCueHolding, nullptr,
                              Vec3(kOuterHalfSize + 2.5f, kPieceY, -kBaselineZ - 3.0f));
  holding.transform().lookAt(kStrikerSpot);
  place(scene, "rotator", &holding, Vec3(0.0f));

  // Scaled 4.5 to 6.3 times while it pulses around the held striker.
  GameObject& indicator =
      place(scene, paths::kBallInHandIndicator, nullptr, Vec3(0, kSurfaceY + 0.01f, -kBaselineZ));
  addOverlay(indicator, meshes::share(meshes::annulus(0.2f, 0.25f)), Vec4(0.3f, 0.9f, 1.0f, 0.6f));
  indicator.setActive(false);
}

// The lines keep their own height just over the surface; the ring and the arrows are moved to
// the pieces' plane by the prediction, so their meshes hang down to the surface.
void buildGuide(engine::Scene& scene) {
  const Vec3 down(0, kGuideHeight - kPieceY, 0);
  const auto hiddenRenderer = [&](GameObject& parent, const Vec3& at, meshes::Mesh mesh,
                                  const Vec4& colour) {
    GameObject& m = place(scene, paths::kGuideMesh, &parent, at);
    addOverlay(m, meshes::share(std::move(mesh)), colour).setEnabled(false);
  };
  const auto arrowMarker = [&](const char* name, float length, const Vec4& colour) {
    GameObject& marker = place(scene, name, nullptr, Vec3(0, kPieceY, 0));
    GameObject& scaler = place(scene, paths::kGuideScaler, &marker, Vec3(0.0f));
    scaler.transform().setLocalScale(Vec3(1, 1, length));
    GameObject& m = place(scene, paths::kGuideMesh, &scaler, down);
    addOverlay(m, meshes::share(meshes::arrow(0.09f, 0.32f, 0.22f)), colour);
    m.setActive(false);
  };
  const Vec3 spot(0, kGuideHeight, -kBaselineZ);
  hiddenRenderer(place(scene, paths::kGuideMainLine, nullptr, spot), Vec3(0.0f),
                 meshes::lineStrip(0.1f), kGuideColour);
  hiddenRenderer(place(scene, paths::kGuideColRing, nullptr, Vec3(0, kPieceY, 0)), down,
                 meshes::annulus(kStrikerRadius - 0.06f, kStrikerRadius), kGuideColour);
  arrowMarker(paths::kGuideDirStriker, 1.6f, kGuideColour);
  arrowMarker(paths::kGuideDirTarget, 4.0f, kTargetColour);
  GameObject& full = place(scene, paths::kGuideFullLine, nullptr, spot);
  GameObject& fullMesh = place(scene, paths::kGuideMesh, &full, Vec3(0.0f));
  addOverlay(fullMesh, meshes::share(meshes::lineStrip(0.06f)), kGuideColour);
  full.setActive(false);
}

}  // namespace scene
