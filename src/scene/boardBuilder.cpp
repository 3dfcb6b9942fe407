// The board: surface with its holes, frame, two sets of rails, pockets and the outer box.
#include <numbers>

#include "scene/boardPhysics.h"
#include "scene/content/resourcePaths.h"
#include "scene/gameScene.h"
#include "scene/sceneBuilding.h"
#include "scene/sceneNames.h"

namespace scene {

using namespace building;
using namespace sizes;

engine::Vec3 pocketCentre(int pocket) {
  const float sx = pocket == 1 || pocket == 2 ? 1.0f : -1.0f;
  const float sz = pocket >= 2 ? 1.0f : -1.0f;
  return {sx * kPocketCentre, kPieceY, sz * kPocketCentre};
}

namespace {

// Rails reach well below and above the pieces' spheres and are thick enough that nothing
// crosses one within a substep, at any speed the game can give.
constexpr float kRailBottom = 1.0f, kRailTop = 5.4f, kRailThickness = 3.0f;
// Each pocket: a cup below the hole that catches what falls, and volumes at three heights.
constexpr float kCupBottom = 1.2f;
constexpr float kCupWallTop = 2.85f;  // below a resting striker's sphere (3.6 - 0.69)
constexpr float kCupWallThickness = 0.3f;
constexpr int kCupWallParts = 12;
// A falling piece meets the sound volume a step or two before the report takes it off the board.
constexpr float kReportLow = 1.6f, kReportHigh = 2.4f;  // "holesTrigger"
constexpr float kSoundLow = 2.4f, kSoundHigh = 2.85f;   // "holesSoundTrigger"
constexpr float kRimTop = 4.4f;                         // marker over the hole, for casts
constexpr float kVolumeRadius = 0.8f;

// A vertical cylinder over world heights low..high, placed below the pocket (at kPieceY) at
// its own centre: every pocket volume is one centred shape.
void addSpan(engine::Scene& scene, const char* name, GameObject& pocket, float radius, float low,
             float high, int layer, bool trigger, const char* tag = nullptr) {
  GameObject& o =
      placeOnLayer(scene, name, &pocket, Vec3(0, (low + high) * 0.5f - kPieceY, 0), layer, tag);
  addCollider(o, {cylinderPart(radius, (high - low) * 0.5f)}, tuning::kStaticMaterial, trigger);
}

void buildRails(engine::Scene& scene, GameObject& board, const char* name, int layer,
                const engine::PhysicsMaterial& material) {
  GameObject& group = place(scene, name, &board, Vec3(0.0f));
  const Vec3 half(kOuterHalfSize + kRailThickness, (kRailTop - kRailBottom) * 0.5f,
                  kRailThickness * 0.5f);
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * float(side);
    const Vec3 out = engine::forwardOf(engine::quatFromEuler(Vec3(0, yaw, 0)));
    const Vec3 at = out * (kBoardHalfSize + kRailThickness * 0.5f) +
                    Vec3(0, (kRailTop + kRailBottom) * 0.5f, 0);
    GameObject& rail = placeOnLayer(scene, "rail" + std::to_string(side), &group, at, layer,
                                    tags::kSide, Vec3(0, yaw, 0));
    addCollider(rail, {boxPart(half)}, material, false);
  }
}

// Bodies held to the pieces' plane never reach these. One that a pocket's pull freed but that
// bounced back out lands on the floor (below the surface, flush with the cup walls and open over
// the holes) instead of sinking through the board, and the lid over the whole board (as high as
// the rims) keeps it from flying over a rail.
void buildCatchFloorAndLid(engine::Scene& scene, GameObject& board) {
  constexpr float kThickness = 0.5f;
  const float hole = kBoardHalfSize - 2.0f * kPocketRadius;  // inner edge of the corner squares
  const float halfGap = (kBoardHalfSize - hole) * 0.5f;
  const float half = kThickness * 0.5f;
  GameObject& floor = placeOnLayer(scene, "catchFloor", &board, Vec3(0, kCupWallTop - half, 0),
                                   layers::kPocketCups);
  addCollider(floor,
              {boxPart(Vec3(hole, half, kBoardHalfSize)),
               boxPart(Vec3(halfGap, half, hole), Vec3(hole + halfGap, 0, 0)),
               boxPart(Vec3(halfGap, half, hole), Vec3(-hole - halfGap, 0, 0))},
              tuning::kCupMaterial, false);
  GameObject& lid =
      placeOnLayer(scene, "catchLid", &board, Vec3(0, kRimTop + half, 0), layers::kPocketCups);
  addCollider(lid, {boxPart(Vec3(kBoardHalfSize, half, kBoardHalfSize))}, tuning::kCupMaterial,
              false);
}

// Walls round the hole below the surface and a bottom, each part its own object.
void buildCup(engine::Scene& scene, GameObject& pocket) {
  GameObject& cup = place(scene, paths::kHoleCup, &pocket, Vec3(0.0f));
  const auto part = [&](const std::string& name, const Vec3& at, float yaw, const Vec3& half) {
    GameObject& o =
        placeOnLayer(scene, name, &cup, at, layers::kPocketCups, tags::kHole, Vec3(0, yaw, 0));
    addCollider(o, {boxPart(half)}, tuning::kCupMaterial, false);
  };
  const float apothem = kPocketRadius + kCupWallThickness * 0.5f;
  const float outer = kPocketRadius + kCupWallThickness;
  const float halfWidth = outer * std::tan(std::numbers::pi_v<float> / kCupWallParts);
  const Vec3 wallHalf(halfWidth, (kCupWallTop - kCupBottom) * 0.5f, kCupWallThickness * 0.5f);
  const float mid = (kCupBottom + kCupWallTop) * 0.5f - kPieceY;
  for (int i = 0; i < kCupWallParts; ++i) {
    const float yaw = 360.0f * float(i) / kCupWallParts;
    const Vec3 out = engine::forwardOf(engine::quatFromEuler(Vec3(0, yaw, 0)));
    part("wall" + std::to_string(i), out * apothem + Vec3(0, mid, 0), yaw, wallHalf);
  }
  constexpr float kBottomHalf = 0.2f;
  part("bottom", Vec3(0, kCupBottom - kBottomHalf - kPieceY, 0), 0,
       Vec3(outer, kBottomHalf, outer));
}

constexpr float kRimWidth = 0.16f;
constexpr int kRimSides = 32;

constexpr const char* kSurfaceMesh = "board/surface";
constexpr const char* kFrameMesh = "board/frame";
constexpr const char* kNetMesh = "pocket/net";
constexpr const char* kRimMesh = "pocket/rim";
constexpr const char* kRimFringeMesh = "pocket/rimFringe";

void buildPocket(engine::Scene& scene, GameObject& pockets, int index) {
  GameObject& pocket =
      place(scene, "pocket" + std::to_string(index), &pockets, pocketCentre(index));
  const auto trigger = [&](const char* name, engine::ShapePart shape) {
    GameObject& o = placeOnLayer(scene, name, &pocket, Vec3(0.0f), layers::kPocketTriggers);
    addCollider(o, {shape}, tuning::kStaticMaterial, true);
  };
  // A body is pulled in once its centre is over the hole.
  trigger(paths::kHolesForce, spherePart(kPocketRadius - kCoinRadius));
  trigger(paths::kHolesForceStriker, spherePart(kPocketRadius - kStrikerRadius));
  const int triggers = layers::kPocketTriggers;
  addSpan(scene, paths::kHolesTrigger, pocket, kVolumeRadius, kReportLow, kReportHigh, triggers,
          true);
  addSpan(scene, paths::kHolesSoundTrigger, pocket, kVolumeRadius, kSoundLow, kSoundHigh, triggers,
          true);
  addSpan(scene, paths::kHoleRim, pocket, kPocketRadius, kSurfaceY, kRimTop, layers::kPocketMarkers,
          true, tags::kHole);
  buildCup(scene, pocket);
  GameObject& net = place(scene, "net", &pocket, Vec3(0, kSurfaceY - kPieceY, 0));
  engine::Material shaded =
      textured(scene, content::paths::kPocketNet, Vec4(0.16f, 0.13f, 0.11f, 1));
  addRenderer(net, mesh(scene, kNetMesh), shaded).castShadows = false;
  // A glossy dark rim around the hole catches the light and marks its edge.
  GameObject& rim = place(scene, "rimRing", &pocket, Vec3(0, kSurfaceY - kPieceY + 0.003f, 0));
  const engine::Material dark = plain(Vec4(0.09f, 0.07f, 0.06f, 1), 0.6f);
  addRenderer(rim, mesh(scene, kRimMesh), dark).castShadows = false;
  addFringe(rim, mesh(scene, kRimFringeMesh), dark, kPocketRadius + kRimWidth);
}

}  // namespace

void building::boardMeshes(MeshList& out) {
  add(out, kSurfaceMesh, meshes::boardSurface(kBoardHalfSize, kPocketCentre, kPocketRadius));
  add(out, kFrameMesh,
      meshes::frame(kBoardHalfSize, kFrameWidth, kFrameHeight, kFrameDepth, 0.25f));
  add(out, kNetMesh, meshes::pocketCup(kPocketRadius, kSurfaceY - kCupBottom));
  add(out, kRimMesh, meshes::annulus(kPocketRadius, kPocketRadius + kRimWidth, kRimSides));
  add(out, kRimFringeMesh,
      meshes::rimFringe(kPocketRadius + kRimWidth, kRimSides, 0.12f, 0.0f, engine::Vec2(0, 1)));
}

void buildBoard(engine::Scene& scene) {
  GameObject& board = place(scene, "board", nullptr, Vec3(0.0f));
  GameObject& surface = place(scene, "surface", &board, Vec3(0, kSurfaceY, 0));
  addRenderer(surface, mesh(scene, kSurfaceMesh),
              textured(scene, content::paths::kBoard, Vec4(0.93f, 0.82f, 0.6f, 1.0f)));
  GameObject& frame = place(scene, "frame", &board, Vec3(0, kSurfaceY, 0));
  engine::Material wood = textured(scene, content::paths::kFrame, Vec4(0.42f, 0.22f, 0.1f, 1.0f));
  wood.cullBackFaces = true;
  addRenderer(frame, mesh(scene, kFrameMesh), wood);

  buildRails(scene, board, "rails", layers::kRails, tuning::kRailMaterial);
  buildRails(scene, board, "strikerRails", layers::kStrikerRails, tuning::kStrikerRailMaterial);
  buildCatchFloorAndLid(scene, board);

  GameObject& pockets = place(scene, paths::kPockets, nullptr, Vec3(0.0f));
  GameObject& poses = place(scene, paths::kHolePoses, nullptr, Vec3(0.0f));
  for (int i = 0; i < kPocketCount; ++i) {
    buildPocket(scene, pockets, i);
    place(scene, "holePos" + std::to_string(i), &poses, pocketCentre(i));
  }

  GameObject& box =
      placeOnLayer(scene, paths::kBoundingBox, nullptr, Vec3(0, kPieceY, 0), layers::kBoundingBox);
  addCollider(box, {boxPart(Vec3(kOuterHalfSize, 1.5f, kOuterHalfSize))}, tuning::kStaticMaterial,
              false);
}

}  // namespace scene
