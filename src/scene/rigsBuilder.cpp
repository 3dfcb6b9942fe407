// Camera rigs, the cue with its holding place, the placement ring and the aiming guide.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
// Vertical angle of view on screens 16:9 or wider: the whole board with its frame from the
// in-game rig, and from the menu rig too.
constexpr float kFieldOfView = 46.0f;
constexpr float kWidestAspect = 16.0f / 9.0f;
constexpr float kCueLength = 14.0f, kCueGap = 0.6f;
constexpr float kGuideHeight = kSurfaceY + 0.015f;
const Vec3 kStrikerSpot(0, kPieceY, -kBaselineZ);

// The guide's colours, one texel each; every guide part is a light core over a dark rim, so
// that it reads on the pale wood and over the black coins alike.
enum GuideTexel { kRimTexel, kCoreTexel, kTargetTexel, kGuideTexels };
constexpr std::array<std::array<uint8_t, 4>, kGuideTexels> kGuidePalette{
    {{25, 18, 10, 150}, {255, 255, 255, 235}, {255, 190, 40, 245}}};
constexpr float kGuideRim = 0.035f;  // how far the dark rim shows on each side of a core

constexpr const char* kStickMesh = "cue/stick";
constexpr const char* kHandMesh = "cue/hand";
constexpr const char* kBallInHandMesh = "cue/ballInHand";
constexpr const char* kMainLineMesh = "guide/mainLine";
constexpr const char* kRingMesh = "guide/ring";
constexpr const char* kStrikerArrowMesh = "guide/strikerArrow";
constexpr const char* kTargetArrowMesh = "guide/targetArrow";
constexpr const char* kFullLineMesh = "guide/fullLine";

// The controller keeps the lens it finds at scene start, before anything is drawn, so it must
// already fit the screen. Narrower screens open the vertical angle so the board's width fits.
void fitLens(engine::Camera& camera, engine::Vec2 screen) {
  if (screen.x > 0.0f && screen.y > 0.0f) camera.aspect = screen.x / screen.y;
  const float halfHeight = std::tan(glm::radians(kFieldOfView * 0.5f));
  const float widen = std::max(1.0f, kWidestAspect / camera.aspect);
  camera.fieldOfView = glm::degrees(2.0f * std::atan(halfHeight * widen));
}

}  // namespace

void buildCameras(engine::Scene& scene) {
  place(scene, paths::kCameraMainMenu, nullptr, Vec3(35, 26, -23), Vec3(32, 317, 0));
  GameObject& inGame =
      place(scene, paths::kCameraInGame, nullptr, kStrikerSpot, Vec3(kInGameTilt, 0, 0));
  const Vec3 back(0, 3.5f, -(kInGameTilt / 3.4f + kInGameDistance));
  auto& camera = place(scene, "mainCamera", &inGame, back).addComponent<engine::Camera>();
  fitLens(camera, scene.app().screenSize());
  scene.setMainCamera(&camera);
  place(scene, paths::kCameraTop, nullptr, Vec3(0, kPieceY, 0), Vec3(90, 0, 0));
  place(scene, paths::kCameraAi, nullptr, Vec3(0, kPieceY, kBaselineZ), Vec3(kInGameTilt, 180, 0));
  place(scene, paths::kCameraFreeView, nullptr, Vec3(0, kPieceY, 0), Vec3(kInGameTilt, 0, 0));
  place(scene, paths::kCameraRenderTextureUI, nullptr, Vec3(0.0f)).setActive(false);
}

void buildCue(engine::Scene& scene) {
  GameObject& aim = place(scene, paths::kCueParent, nullptr, kStrikerSpot);
  GameObject& cue = placeOnLayer(scene, "cueObj", &aim, Vec3(0.0f), layers::kCue);
  // What a finger must hit to pull the cue: the stick, generously wide, from just past the
  // striker's touch area, so a press meant to pick the striker up never takes the cue too.
  const float start = kStrikerTouchRadius + 0.2f;
  const float halfLength = (kCueGap + kCueLength - start) * 0.5f;
  addCollider(cue, {boxPart(Vec3(0.8f, 0.4f, halfLength), Vec3(0, 0, -(start + halfLength)))},
              tuning::kStaticMaterial, true);
  GameObject& group = place(scene, "group", &cue, Vec3(0, 0, -kCueGap));
  GameObject& moving = place(scene, "setPos", &group, Vec3(0.0f));
  const meshes::MeshPtr stick = mesh(scene, kStickMesh);
  for (int d = 0; d < kCueDesignCount; ++d) {
    GameObject& design = place(scene, "stick" + std::to_string(d), &moving, Vec3(0.0f));
    addRenderer(design, stick,
                textured(scene, content::paths::cue(d), Vec4(0.78f, 0.6f, 0.38f, 1)));
    design.setActive(d == 0);
  }
  GameObject& hand = place(scene, "halpHandAnim", &cue, Vec3(0, 0.6f, -(kCueGap + 3.0f)));
  addOverlay(hand, mesh(scene, kHandMesh), Vec4(1, 1, 1, 0.6f));
  hand.setActive(false);

  GameObject& holding = place(scene, paths::kCueHolding, nullptr,
                              Vec3(kOuterHalfSize + 2.5f, kPieceY, -kBaselineZ - 3.0f));
  holding.transform().lookAt(kStrikerSpot);
  place(scene, "rotator", &holding, Vec3(0.0f));

  // Scaled 4.5 to 6.3 times while it pulses around the held striker.
  GameObject& indicator =
      place(scene, paths::kBallInHandIndicator, nullptr, Vec3(0, kSurfaceY + 0.01f, -kBaselineZ));
  addOverlay(indicator, mesh(scene, kBallInHandMesh), Vec4(0.3f, 0.9f, 1.0f, 0.6f));
  indicator.setActive(false);
}

engine::Texture guidePalette() {
  engine::Texture t;
  t.path = content::paths::kGuidePalette;
  t.width = kGuideTexels;
  t.height = 1;
  t.smooth = false;  // each texel exactly
  for (const auto& texel : kGuidePalette) t.rgba.insert(t.rgba.end(), texel.begin(), texel.end());
  return t;
}

namespace {

meshes::Mesh painted(meshes::Mesh mesh, GuideTexel texel) {
  const float u = (float(texel) + 0.5f) / float(kGuideTexels);
  for (engine::Vec2& uv : mesh.uvs) uv = {u, 0.5f};
  return mesh;
}

// The rim first: blended without depth writes, the core is drawn over it.
meshes::Mesh outlined(const meshes::Mesh& core, const meshes::Mesh& rim, GuideTexel coreTexel) {
  return meshes::merged({painted(rim, kRimTexel), painted(core, coreTexel)});
}

meshes::Mesh outlinedLine(float width) {
  return outlined(meshes::lineStrip(width), meshes::lineStrip(width + 2 * kGuideRim), kCoreTexel);
}

meshes::Mesh outlinedArrow(GuideTexel coreTexel) {
  constexpr float shaft = 0.12f, head = 0.4f, headLength = 0.22f;
  return outlined(meshes::arrow(shaft, head, headLength),
                  meshes::arrow(shaft + 2 * kGuideRim, head + 4 * kGuideRim, headLength),
                  coreTexel);
}

meshes::Mesh outlinedRing(float inner, float outer) {
  return outlined(meshes::annulus(inner, outer),
                  meshes::annulus(inner - kGuideRim, outer + kGuideRim), kCoreTexel);
}

}  // namespace

void building::rigMeshes(MeshList& out) {
  add(out, kStickMesh, meshes::cue(kCueLength, 0.11f, 0.26f));
  add(out, kHandMesh, meshes::annulus(0.25f, 0.4f));
  add(out, kBallInHandMesh, meshes::annulus(0.2f, 0.25f));
  add(out, kMainLineMesh, outlinedLine(0.14f));
  add(out, kRingMesh, outlinedRing(kStrikerRadius - 0.12f, kStrikerRadius));
  add(out, kStrikerArrowMesh, outlinedArrow(kCoreTexel));
  add(out, kTargetArrowMesh, outlinedArrow(kTargetTexel));
  add(out, kFullLineMesh, outlinedLine(0.1f));
}

// The lines keep their own height just over the surface; the ring and the arrows are moved to
// the pieces' plane by the prediction, so the ring's mesh hangs down to the surface. The arrows
// run across other pieces, so theirs hover just over the pieces' tops.
void buildGuide(engine::Scene& scene) {
  const engine::Texture* palette = scene.textures().find(content::paths::kGuidePalette);
  const auto addPart = [&](GameObject& object, meshes::MeshPtr mesh) -> engine::MeshRenderer& {
    engine::MeshRenderer& renderer = addOverlay(object, std::move(mesh), Vec4(1.0f));
    renderer.material.texture = palette;
    return renderer;
  };
  const Vec3 down(0, kGuideHeight - kPieceY, 0);
  const Vec3 overPieces(0, kStrikerThickness * 0.5f + 0.03f, 0);
  const auto hiddenRenderer = [&](GameObject& parent, const Vec3& at, meshes::MeshPtr mesh) {
    addPart(place(scene, paths::kGuideMesh, &parent, at), std::move(mesh)).setEnabled(false);
  };
  const auto arrowMarker = [&](const char* name, float length, const char* arrow) {
    GameObject& marker = place(scene, name, nullptr, Vec3(0, kPieceY, 0));
    GameObject& scaler = place(scene, paths::kGuideScaler, &marker, Vec3(0.0f));
    scaler.transform().setLocalScale(Vec3(1, 1, length));
    GameObject& m = place(scene, paths::kGuideMesh, &scaler, overPieces);
    addPart(m, mesh(scene, arrow));
    m.setActive(false);
  };
  const Vec3 spot(0, kGuideHeight, -kBaselineZ);
  hiddenRenderer(place(scene, paths::kGuideMainLine, nullptr, spot), Vec3(0.0f),
                 mesh(scene, kMainLineMesh));
  hiddenRenderer(place(scene, paths::kGuideColRing, nullptr, Vec3(0, kPieceY, 0)), down,
                 mesh(scene, kRingMesh));
  arrowMarker(paths::kGuideDirStriker, 1.6f, kStrikerArrowMesh);
  arrowMarker(paths::kGuideDirTarget, 4.0f, kTargetArrowMesh);
  GameObject& full = place(scene, paths::kGuideFullLine, nullptr, spot);
  addPart(place(scene, paths::kGuideMesh, &full, Vec3(0.0f)), mesh(scene, kFullLineMesh));
  full.setActive(false);
}

}  // namespace scene
