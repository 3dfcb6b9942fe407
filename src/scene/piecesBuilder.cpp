// The nineteen pieces in the opening rack, the rack's touch area, and the striker.
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "scene/boardPhysics.h"
#include "scene/content/resourcePaths.h"
#include "scene/gameScene.h"
#include "scene/rack.h"
#include "scene/sceneBuilding.h"
#include "scene/sceneNames.h"

namespace scene {

using namespace building;
using namespace sizes;

namespace {

constexpr float kCoinBevel = 0.06f, kStrikerBevel = 0.08f;

struct PieceLook {
  const char* texture;
  Vec4 colour;
};

PieceLook lookOf(int index) {
  if (index == kQueenIndex) return {content::paths::kQueen, Vec4(0.72f, 0.08f, 0.1f, 1.0f)};
  if (index < 9) return {content::paths::kCoinWhite, Vec4(0.93f, 0.87f, 0.72f, 1.0f)};
  return {content::paths::kCoinBlack, Vec4(0.13f, 0.11f, 0.1f, 1.0f)};
}

// Plain colours of the ten striker designs while their textures are missing.
constexpr Vec4 kStrikerColours[kStrikerDesignCount] = {
    {0.95f, 0.93f, 0.88f, 1}, {0.55f, 0.75f, 0.95f, 1}, {0.95f, 0.62f, 0.55f, 1},
    {0.62f, 0.9f, 0.62f, 1},  {0.95f, 0.85f, 0.45f, 1}, {0.8f, 0.62f, 0.95f, 1},
    {0.55f, 0.9f, 0.88f, 1},  {0.95f, 0.7f, 0.85f, 1},  {0.75f, 0.75f, 0.78f, 1},
    {0.35f, 0.38f, 0.45f, 1}};

// A round piece's meshes: its own, the plainer one that casts its shadow (a coin spans some
// thirty shadow map texels, where twelve straight sides look round) and the fringe that
// smooths its silhouette where there is no multisampling.
struct DiscShape {
  const char* name;
  float radius, thickness, bevel;
  int sides;
};
// A coin is a couple of dozen pixels across in play: 20 sides draw a round edge.
constexpr DiscShape kCoin{"coin", kCoinRadius, kCoinThickness, kCoinBevel, 20};
constexpr DiscShape kStrikerDisc{"striker", kStrikerRadius, kStrikerThickness, kStrikerBevel, 32};
constexpr const char* kContactShadowMesh = "contactShadow";
constexpr const char* kErrorMarkerMesh = "striker/error";

void addDiscMeshes(MeshList& out, const DiscShape& d) {
  constexpr int kShadowSides = 12;
  // Two pixels wide in play: one where the rounded top edge turns away from a
  // camera looking down at the board, one just over the board round the foot.
  const float width = 0.16f * d.radius, half = d.thickness * 0.5f;
  const engine::Vec2 overTheEdge = glm::normalize(engine::Vec2(0.6f, 0.8f));
  const std::string name = d.name;
  add(out, name + "/model", meshes::disc(d.radius, d.thickness, d.bevel, d.sides));
  add(out, name + "/shadow", meshes::disc(d.radius, d.thickness, 0.0f, kShadowSides));
  add(out, name + "/fringe",
      meshes::merged(
          {meshes::rimFringe(d.radius, d.sides, width, half - d.bevel * 0.5f, overTheEdge),
           meshes::rimFringe(d.radius, d.sides, width, 0.01f - half, engine::Vec2(1, 0))}));
}

struct DiscModel {
  meshes::MeshPtr mesh, shadow, fringe;
  float radius;
};

DiscModel discModel(engine::Scene& scene, const DiscShape& d) {
  const std::string name = d.name;
  return {mesh(scene, name + "/model"), mesh(scene, name + "/shadow"),
          mesh(scene, name + "/fringe"), d.radius};
}

// A soft dark patch on the board under a piece, a little wider than the piece and a little
// down-light of it: it seats the piece on the surface where the shadow map is too coarse to.
void addContactShadow(engine::Scene& scene, GameObject& model, float radius) {
  constexpr float kSpread = 1.35f, kLift = 0.004f, kOffset = 0.03f;
  GameObject& patch = place(scene, "contactShadow", &model,
                            Vec3(kOffset * radius, kSurfaceY - kPieceY + kLift, kOffset * radius));
  patch.transform().setLocalScale(Vec3(radius * kSpread, 1.0f, radius * kSpread));
  engine::MeshRenderer& r = addOverlay(patch, mesh(scene, kContactShadowMesh), Vec4(1.0f));
  r.material.texture = scene.textures().find(content::paths::kShadow);
  r.drawOrder = -10;  // under every other overlay on the board
}

void addDiscRenderer(GameObject& object, const DiscModel& model, engine::Material material) {
  material.cullBackFaces = true;
  addRenderer(object, model.mesh, material).shadowMesh = model.shadow;
  addFringe(object, model.fringe, material, model.radius);
}

void buildPiece(engine::Scene& scene, GameObject& parent, int index, const Vec3& at,
                const DiscModel& coin) {
  GameObject& piece =
      placeOnLayer(scene, std::to_string(index + 1), &parent, at, layers::kPieces, tags::kBall);
  addBoardBody(piece, tuning::kCoinMass);
  addCollider(piece, {spherePart(kCoinRadius)}, tuning::kCoinMaterial, false);
  const PieceLook look = lookOf(index);
  GameObject& model = place(scene, paths::kPieceMesh, &piece, Vec3(0.0f));
  addDiscRenderer(model, coin, textured(scene, look.texture, look.colour));
  addContactShadow(scene, model, kCoinRadius);
}

}  // namespace

void building::pieceMeshes(MeshList& out) {
  addDiscMeshes(out, kCoin);
  addDiscMeshes(out, kStrikerDisc);
  add(out, kContactShadowMesh, meshes::plane(1.0f, 1.0f, 0.0f));
  // Flat in its local xy plane, so its pulse scales (v, v, 1) evenly.
  const engine::Mat4 upright =
      glm::rotate(engine::Mat4(1.0f), glm::radians(-90.0f), engine::kRight);
  add(out, kErrorMarkerMesh, meshes::transformed(meshes::annulus(0.0f, 0.42f), upright));
}

void buildPieces(engine::Scene& scene) {
  GameObject& parent = place(scene, paths::kPiecesParent, nullptr, Vec3(0.0f));
  const DiscModel coin = discModel(scene, kCoin);
  const auto rack = openingRack();
  for (int i = 0; i < kPieceCount; ++i) buildPiece(scene, parent, i, rack[i], coin);

  GameObject& touch =
      placeOnLayer(scene, paths::kRackTouch, nullptr, Vec3(0, kPieceY, 0), layers::kRackTouch);
  addCollider(touch, {cylinderPart(kOuterCircleRadius, 0.6f)}, tuning::kStaticMaterial, true);
}

void buildStriker(engine::Scene& scene) {
  GameObject& striker = placeOnLayer(scene, paths::kStriker, nullptr, Vec3(0, kPieceY, -kBaselineZ),
                                     layers::kStriker);
  addBoardBody(striker, tuning::kStrikerMass);
  addCollider(striker, {spherePart(kStrikerRadius)}, tuning::kStrikerMaterial, false);
  striker.addComponent<engine::AudioSource>();  // the effects channel

  // Model: "ballMesh" glides onto the striker, "strikers" lifts it, one design shows.
  GameObject& model = place(scene, "ballMesh", &striker, Vec3(0.0f));
  GameObject& lift = place(scene, "strikers", &model, Vec3(0.0f));
  addContactShadow(scene, model, kStrikerRadius);  // stays on the board when the striker lifts
  const float seat = kStrikerThickness * 0.5f - (kPieceY - kSurfaceY);  // bottom on the surface
  const DiscModel disc = discModel(scene, kStrikerDisc);
  for (int d = 0; d < kStrikerDesignCount; ++d) {
    GameObject& design = place(scene, std::to_string(d), &lift, Vec3(0, seat, 0));
    addDiscRenderer(design, disc, textured(scene, content::paths::striker(d), kStrikerColours[d]));
    design.setActive(d == 0);
  }

  const float top = seat + kStrikerThickness * 0.5f + 0.01f;
  GameObject& error = place(scene, "golaErrorObj", &striker, Vec3(0, top, 0), Vec3(90, 0, 0));
  addOverlay(error, mesh(scene, kErrorMarkerMesh), Vec4(0.95f, 0.1f, 0.08f, 0.55f));
  error.setActive(false);

  // Touch area: wider and taller than the striker, so a finger finds it from any tilt.
  GameObject& touch =
      placeOnLayer(scene, "golaTouchTrigger", &striker, Vec3(0.0f), layers::kStrikerTouch);
  addCollider(touch, {cylinderPart(kStrikerTouchRadius, 0.8f)}, tuning::kStaticMaterial, true);
}

}  // namespace scene
