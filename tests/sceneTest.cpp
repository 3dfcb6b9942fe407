// The authored game scene: what the game looks up, the layer masks, the opening rack, the
// board's feel, the pockets, fast strikes, determinism and the generated meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/physics.h"
#include "scene/content/content.h"
#include "scene/content/resourcePaths.h"
#include "scene/gameScene.h"
#include "scene/meshes.h"
#include "scene/sceneNames.h"
#include "support/headlessWorld.h"

using namespace engine;
using namespace scene;
using testing_support::HeadlessWorld;

namespace {

// Seconds of play in each frame that steps() runs, matching the 0.02 s physics step. Tests can
// therefore count in steps: 250 of them are five seconds, and a body at speed 40 covers 0.8 units
// in one.
constexpr float kStep = 0.02f;

// The game's friction rule with no powder, applied to its body every physics step.
struct BoardFriction : Behaviour<BoardFriction> {
  // The speed measured before scaling picks the factor for the whole step: above 4 the body keeps
  // 98% of its velocity, at 4 or below 94%. So 5 becomes 4.9 while 4 becomes 3.76. Direction is
  // unchanged because the whole vector is scaled.
  void fixedUpdate() override {
    auto* body = gameObject().getComponent<Rigidbody>();
    if (body->isKinematic()) return;
    Vec3 v = body->velocity();
    const float s = glm::length(v);
    if (s == 0.0f) return;
    v *= s > 4.0f ? 0.98f : 0.94f;
    // Scaling alone would only creep towards zero, so a slow body whose new speed is under 0.1 is
    // stopped outright. At 0.106 the scaled speed is about 0.0996 and the body halts; at 0.11 it
    // is 0.103 and the body rolls on for another step.
    if (s <= 4.0f && glm::length(v) < 0.1f) v = Vec3(0.0f);
    body->setVelocity(v);
  }
};

// The pocket pull the game puts on a pull volume: frees the fall and draws the body in.
struct PocketPull : Behaviour<PocketPull> {
  // True makes the volume act on the striker, found by name; false makes it act on objects with
  // the ball tag. Each pocket gets one of each kind, on separate volumes.
  explicit PocketPull(bool s) : forStriker(s) {}
  void onTriggerEnter(Collider& other) override {
    const GameObject& o = other.gameObject();
    if (forStriker ? o.name() != paths::kStriker : !o.compareTag(tags::kBall)) return;
    Rigidbody* body = other.attachedRigidbody();
    // Bodies start with their height frozen, so the downward velocity set below would have no
    // effect until this bit is cleared. The other constraint bits are kept.
    body->setConstraints(body->constraints() & ~kFreezePositionY);
    const Vec3 d = transform().position() - body->transform().position();
    // The pull is this factor times the horizontal offset to the volume's centre, and it replaces
    // the old velocity. A body 0.5 off centre arriving at speed 12 gets 0.5 * 15 = 7.5 sideways;
    // at speed 100 the factor is capped at 70 and gives 35. The lower bound keeps a slow body from
    // hanging at the edge.
    const float k = std::clamp(glm::length(body->velocity()), 15.0f, 70.0f);
    body->setVelocity({d.x * k, -12.0f, d.z * k});
  }
  bool forStriker;
};

// Names of what entered its trigger.
struct EnterLog : Behaviour<EnterLog> {
  // Repeated entries are kept, so a test comparing the list with a single name also fails when a
  // body enters the trigger twice.
  void onTriggerEnter(Collider& other) override { names.push_back(other.gameObject().name()); }
  std::vector<std::string> names;
};

// Names of what its body touched.
struct ContactLog : Behaviour<ContactLog> {
  // Each entry is "name/tag" of the other collider's object, in the order the contacts began, so a
  // test can tell a rail from a coin and also see that nothing else was touched.
  void onCollisionEnter(const Collision& c) override {
    names.push_back(c.collider->gameObject().name() + "/" + c.collider->gameObject().tag());
  }
  std::vector<std::string> names;
};

// The world most tests here run in: the full authored scene with its generated meshes but without
// pictures or sounds. Each test builds its own, so switching bodies off or launching them does not
// carry over to another test.
struct GameScene : HeadlessWorld {
  GameScene() {
    // The meshes are registered before the scene is built, so that they are there for its
    // renderers to use.
    for (NamedMesh& m : generateMeshes()) scene.meshes().add(std::move(m));
    buildGameScene(scene);
  }

  // Throws on an unknown path instead of returning null. Callers can use the reference directly,
  // and a misspelt path fails the test with the path in the message.
  GameObject& at(const std::string& path) {
    GameObject* o = scene.find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  // The object must carry a Rigidbody: the component pointer is dereferenced without a check. The
  // striker and the numbered pieces qualify.
  Rigidbody& body(const std::string& path) { return *at(path).getComponent<Rigidbody>(); }
  GameObject& striker() { return at(paths::kStriker); }
  GameObject& piece(int number) { return at(paths::piece(number)); }
  // Switching off the common parent makes all pieces inactive in the hierarchy at once, while the
  // striker, which is not below it, stays in play. The pieces' own active flags are not changed.
  void emptyBoard() { at(paths::kPiecesParent).setActive(false); }
  // Leaves only these bodies on the board.
  void keepOnly(const std::vector<std::string>& keep) {
    for (GameObject* b : bodies()) {
      // Bodies are matched by the path that pathOf builds, such as "gola" or "ballsParent/1". A
      // string that matches no body is ignored silently, so a typing error leaves that body
      // switched off.
      const bool kept = std::find(keep.begin(), keep.end(), pathOf(*b)) != keep.end();
      b->setActive(kept);
    }
  }
  static std::string pathOf(const GameObject& o) {
    // The root has no parent, so a missing grandparent means the object sits directly under the
    // root and its name is the whole path. Otherwise one parent name is put in front. This suits
    // objects at most two levels deep, and must not be called on the root itself.
    return o.parent()->parent() ? o.parent()->name() + "/" + o.name() : o.name();
  }
  std::vector<GameObject*> bodies() {
    // The striker comes first and piece n is at index n. The determinism test pairs bodies of
    // separate scenes by this index, so the order must stay fixed.
    std::vector<GameObject*> out{&striker()};
    for (int n = 1; n <= sizes::kPieceCount; ++n) out.push_back(&piece(n));
    return out;
  }
  void withFriction() {
    // Friction is opt-in. Tests that measure exact speeds leave it out, because it would slow the
    // bodies before and after the contact being measured.
    for (GameObject* b : bodies()) b->addComponent<BoardFriction>();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) frame(kStep);
  }
  void launch(GameObject& o, const Vec3& from, const Vec3& velocity) {
    // Moves the body and overwrites its velocity, leaving its constraints alone. With a zero
    // velocity it simply places a body at rest, as the bounce test does with its target coin.
    o.transform().setPosition(from);
    o.getComponent<Rigidbody>()->setVelocity(velocity);
  }
};

// Unit vector in the horizontal plane: 0 degrees is +z, towards the far rail, 90 is +x and 180 is
// -z. For example 30 degrees gives (0.5, 0, 0.866).
Vec3 yawDirection(float degrees) {
  const float a = glm::radians(degrees);
  return {std::sin(a), 0, std::cos(a)};
}

std::vector<Collider*> allColliders(Scene& scene) {
  std::vector<Collider*> out;
  scene.root().getComponentsInChildren(out);
  return out;
}

// Tests the mask bit numbered by the object's layer: layer 8 is selected when the mask contains
// 256. The layer must lie below the bit width of unsigned, as a larger shift is undefined.
bool selects(unsigned mask, const GameObject& o) { return (mask >> unsigned(o.layer())) & 1u; }

}  // namespace

// ---- what the game looks up --------------------------------------------------------------

TEST(SceneLookup, EveryPathResolvesWithItsTagLayerAndParts) {
  // Powers of two, so a row can combine parts with | and the test can compare the found set as one
  // number. The comparison is exact: an unexpected extra part fails just like a missing one, and 0
  // demands that none of these kinds be present.
  enum Part : unsigned {
    kBody = 1,
    kSolid = 2,
    kTrigger = 4,
    kRenderer = 8,
    kCamera = 16,
    kAudio = 32,
    kLight = 64
  };
  struct Row {
    std::string path;
    std::string tag;
    int layer;
    unsigned parts;
  };
  const std::string untagged = "Untagged";
  std::vector<Row> rows{
      {paths::kStriker, untagged, layers::kStriker, kBody | kSolid | kAudio},
      {paths::kStrikerError, untagged, layers::kDefault, kRenderer},
      {paths::kStrikerMesh, untagged, layers::kDefault, 0},
      {paths::kStrikerLift, untagged, layers::kDefault, 0},
      {paths::kStrikerTouch, untagged, layers::kStrikerTouch, kTrigger},
      {paths::kPiecesParent, untagged, layers::kDefault, 0},
      {paths::kRackTouch, untagged, layers::kRackTouch, kTrigger},
      {paths::kBoundingBox, untagged, layers::kBoundingBox, kSolid},
      {paths::kCameraMainMenu, untagged, layers::kDefault, 0},
      {paths::kCameraInGame, untagged, layers::kDefault, 0},
      {paths::kCamera, untagged, layers::kDefault, kCamera},
      {paths::kCameraTop, untagged, layers::kDefault, 0},
      {paths::kCameraAi, untagged, layers::kDefault, 0},
      {paths::kCameraFreeView, untagged, layers::kDefault, 0},
      {paths::kCameraRenderTextureUI, untagged, layers::kDefault, 0},
      {paths::kCueParent, untagged, layers::kDefault, 0},
      {paths::kCue, untagged, layers::kCue, kTrigger},
      {paths::kCueGroup, untagged, layers::kDefault, 0},
      {paths::kCueSetPos, untagged, layers::kDefault, 0},
      {paths::kCueHelpHand, untagged, layers::kDefault, kRenderer},
      {paths::kCueHolding, untagged, layers::kDefault, 0},
      {paths::kCueHoldingRotator, untagged, layers::kDefault, 0},
      {paths::kBallInHandIndicator, untagged, layers::kDefault, kRenderer},
      {"guideMainLine", untagged, layers::kDefault, 0},
      {"guideMainLine/mesh", untagged, layers::kDefault, kRenderer},
      {"guideColRing", untagged, layers::kDefault, 0},
      {"guideColRing/mesh", untagged, layers::kDefault, kRenderer},
      {"guideDirStriker/scaler", untagged, layers::kDefault, 0},
      {"guideDirStriker/scaler/mesh", untagged, layers::kDefault, kRenderer},
      {"guideDirTarget/scaler", untagged, layers::kDefault, 0},
      {"guideDirTarget/scaler/mesh", untagged, layers::kDefault, kRenderer},
      {"guideFullLine", untagged, layers::kDefault, 0},
      {"guideFullLine/mesh", untagged, layers::kDefault, kRenderer},
      {paths::kRoom0, untagged, layers::kDefault, 0},
      {paths::kRoom1, untagged, layers::kDefault, 0},
      {paths::kMusic, untagged, layers::kDefault, kAudio},
      {paths::kRailHitAudio, untagged, layers::kDefault, kAudio},
      {paths::kLight, untagged, layers::kDefault, kLight},
  };
  // Pieces are numbered from 1, unlike the designs, pockets, walls and rails in the loops below,
  // which count from 0. The body and the visible mesh are separate objects with their own layers.
  for (int n = 1; n <= sizes::kPieceCount; ++n) {
    rows.push_back(
        {"ballsParent/" + std::to_string(n), tags::kBall, layers::kPieces, kBody | kSolid});
    rows.push_back({"ballsParent/" + std::to_string(n) + "/ballMesh", untagged, 0, kRenderer});
  }
  for (int d = 0; d < sizes::kStrikerDesignCount; ++d)
    rows.push_back({"gola/ballMesh/strikers/" + std::to_string(d), untagged, 0, kRenderer});
  for (int d = 0; d < sizes::kCueDesignCount; ++d)
    rows.push_back(
        {"cueParent/cueObj/group/setPos/stick" + std::to_string(d), untagged, 0, kRenderer});
  for (int p = 0; p < sizes::kPocketCount; ++p) {
    const std::string pocket = "pockets/pocket" + std::to_string(p) + "/";
    rows.push_back({"holePoses/holePos" + std::to_string(p), untagged, 0, 0});
    for (const char* name :
         {"holesTrigger", "holesSoundTrigger", "holesForce", "holesForceStriker"})
      rows.push_back({pocket + name, untagged, layers::kPocketTriggers, kTrigger});
    rows.push_back({pocket + "rim", tags::kHole, layers::kPocketMarkers, kTrigger});
    rows.push_back({pocket + "cup/bottom", tags::kHole, layers::kPocketCups, kSolid});
    for (int i = 0; i < 12; ++i)
      rows.push_back(
          {pocket + "cup/wall" + std::to_string(i), tags::kHole, layers::kPocketCups, kSolid});
  }
  for (int side = 0; side < 4; ++side) {
    // Both sets of rails carry the same tag and differ in layer. That lets coins and striker have
    // their own cushions while game code still recognises either as a side.
    rows.push_back(
        {"board/rails/rail" + std::to_string(side), tags::kSide, layers::kRails, kSolid});
    rows.push_back({"board/strikerRails/rail" + std::to_string(side), tags::kSide,
                    layers::kStrikerRails, kSolid});
  }

  GameScene w;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    GameObject* o = w.scene.find(row.path);
    // A missing object ends the whole test here, since everything below dereferences it. The
    // expectations after it merely record a failure and let the remaining rows run.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), row.tag);
    EXPECT_EQ(o->layer(), row.layer);
    const Collider* collider = o->getComponent<Collider>();
    unsigned parts = 0;
    if (o->getComponent<Rigidbody>()) parts |= kBody;
    // A collider counts as either trigger or solid, so a row lists at most one of the two.
    // Changing a touch area into a solid obstacle would show up here.
    if (collider) parts |= collider->isTrigger() ? kTrigger : kSolid;
    if (o->getComponent<MeshRenderer>()) parts |= kRenderer;
    if (o->getComponent<Camera>()) parts |= kCamera;
    if (o->getComponent<AudioSource>()) parts |= kAudio;
    if (o->getComponent<Light>()) parts |= kLight;
    EXPECT_EQ(parts, row.parts);
    if (auto* r = o->getComponent<MeshRenderer>()) {
      ASSERT_NE(r->mesh, nullptr);
      EXPECT_FALSE(r->mesh->indices.empty());
    }
  }
  EXPECT_EQ(w.scene.mainCamera(), w.at(paths::kCamera).getComponent<Camera>());
  EXPECT_TRUE(w.at(paths::kMusic).getComponent<AudioSource>()->loop);
  EXPECT_TRUE(w.at(paths::kLight).getComponent<Light>()->shadows);
}

TEST(SceneLookup, ShownAndHiddenAsTheGameExpectsAtStart) {
  GameScene w;
  // Asks for activity in the hierarchy, so an object whose own flag is on still counts as hidden
  // when something above it is off.
  const auto shown = [&](const std::string& path) { return w.at(path).activeInHierarchy(); };
  // There are two ways to hide a mesh: an inactive object or a disabled renderer. This accepts
  // either, so it suits the guide parts whose renderers are switched separately from their
  // objects.
  const auto drawn = [&](const std::string& path) {
    return shown(path) && w.at(path).getComponent<MeshRenderer>()->enabled();
  };
  for (int d = 0; d < sizes::kStrikerDesignCount; ++d)
    EXPECT_EQ(shown(paths::strikerDesign(d)), d == 0);
  for (int d = 0; d < sizes::kCueDesignCount; ++d) EXPECT_EQ(shown(paths::cueStick(d)), d == 0);
  EXPECT_TRUE(shown(paths::kRoom0));
  EXPECT_FALSE(shown(paths::kRoom1));
  for (const char* hidden : {paths::kStrikerError, paths::kBallInHandIndicator, paths::kCueHelpHand,
                             paths::kCameraRenderTextureUI, "guideFullLine",
                             "guideDirStriker/scaler/mesh", "guideDirTarget/scaler/mesh"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  EXPECT_FALSE(drawn("guideMainLine/mesh"));
  EXPECT_FALSE(drawn("guideColRing/mesh"));
  // The lines and the ring draw just over the surface, the ring from the pieces' plane; the
  // arrows, which cross other pieces, just over the pieces' tops.
  for (const char* part : {"guideMainLine/mesh", "guideColRing/mesh", "guideFullLine/mesh"}) {
    const float height = w.at(part).transform().position().y - sizes::kSurfaceY;
    EXPECT_GT(height, 0.0f) << part;
    EXPECT_LT(height, 0.05f) << part;
  }
  for (const char* arrow : {"guideDirStriker/scaler/mesh", "guideDirTarget/scaler/mesh"}) {
    // The top of the pieces is taken as their plane plus half the striker's thickness. An arrow
    // must lie above that, but by less than 0.05, so that it neither cuts into the pieces nor
    // visibly floats.
    const float overTops =
        w.at(arrow).transform().position().y - (sizes::kPieceY + sizes::kStrikerThickness * 0.5f);
    EXPECT_GT(overTops, 0.0f) << arrow;
    EXPECT_LT(overTops, 0.05f) << arrow;
  }
  EXPECT_FLOAT_EQ(w.at("guideColRing").transform().position().y, sizes::kPieceY);
  // The arrows' scalers hold the lengths the long guide uses.
  EXPECT_FLOAT_EQ(w.at("guideDirStriker/scaler").transform().localScale().z, 1.6f);
  EXPECT_FLOAT_EQ(w.at("guideDirTarget/scaler").transform().localScale().z, 4.0f);
}

TEST(SceneLookup, BodiesAreSpheresOnThePiecesPlane) {
  struct Row {
    std::string path;
    float radius;
  };
  std::vector<Row> rows{{paths::kStriker, 0.69f}};
  for (int n = 1; n <= sizes::kPieceCount; ++n) rows.push_back({paths::piece(n), 0.5f});
  GameScene w;
  // Masses are compared with the first coin's instead of a fixed number. What the test holds fast
  // is the ratio: all coins equal, the striker 2.7 times as heavy.
  const float coinMass = w.body(paths::piece(1)).mass();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    GameObject& o = w.at(row.path);
    const Collider& c = *o.getComponent<Collider>();
    ASSERT_EQ(c.parts().size(), 1u);
    EXPECT_EQ(c.parts()[0].type, ShapeType::Sphere);
    EXPECT_FLOAT_EQ(c.parts()[0].size.x, row.radius);
    EXPECT_FALSE(c.isTrigger());
    const Rigidbody& b = *o.getComponent<Rigidbody>();
    const float expectedMass = row.path == paths::kStriker ? 2.7f * coinMass : coinMass;
    EXPECT_NEAR(b.mass(), expectedMass, 1e-5f);
    // The frozen height keeps pieces on their plane while they slide and collide. A pocket has to
    // clear this bit before a piece can fall.
    EXPECT_TRUE(b.constraints() & kFreezePositionY);
    // Slowing down is the job of the friction rule applied every physics step. Damping in the body
    // would add to it and change how far a shot runs.
    EXPECT_EQ(b.linearDamping(), 0.0f);
    EXPECT_FLOAT_EQ(o.transform().position().y, 3.6f);
  }
  EXPECT_EQ(w.striker().transform().position(), Vec3(0, 3.6f, -9.5f));
  // Pocket markers and pull volumes at the pocket centres, one per corner, each hole tangent to
  // both rails.
  std::vector<Vec2> corners;
  for (int p = 0; p < sizes::kPocketCount; ++p) {
    const Vec3 hole = w.at(paths::holePos(p)).transform().position();
    // The signs of x and z name the quadrant, for example (1, -1). Requiring that no earlier
    // pocket has the same pair proves that no two pockets share a corner.
    const Vec2 corner(glm::sign(hole.x), glm::sign(hole.z));
    EXPECT_EQ(std::count(corners.begin(), corners.end(), corner), 0) << p;
    corners.push_back(corner);
    // The hole's centre is one hole radius in from the rail line: 13.9 - 0.84 = 13.06. The circle
    // therefore just touches both rails of its corner.
    EXPECT_NEAR(std::abs(hole.x), 13.9f - 0.84f, 1e-5f);
    EXPECT_NEAR(std::abs(hole.z), 13.9f - 0.84f, 1e-5f);
    EXPECT_FLOAT_EQ(hole.y, 3.6f);
    // The pull is directed at its volume's own position, so any offset here would draw pieces
    // beside the hole.
    EXPECT_EQ(w.at(paths::pocket(p) + "/holesForce").transform().position(), hole);
  }
}

TEST(SceneLookup, MaterialsAndSourcesTakeTheGeneratedContentByPath) {
  namespace res = content::paths;
  struct Row {
    std::string object, texture;
  };
  const Row rows[] = {
      {"board/surface", res::kBoard},
      {"board/frame", res::kFrame},
      {"pockets/pocket2/net", res::kPocketNet},
      {"ballsParent/1/ballMesh", res::kCoinWhite},
      {"ballsParent/10/ballMesh", res::kCoinBlack},
      {"ballsParent/19/ballMesh", res::kQueen},
      {"gola/ballMesh/strikers/0", res::striker(0)},
      {"gola/ballMesh/strikers/7", res::striker(7)},
      {"cueParent/cueObj/group/setPos/stick4", res::cue(4)},
      {"room0/floor", res::kRoom0Floor},
      {"room1/floor", res::kRoom1Floor},
      {"room1/rug", res::kRoom1Rug},
      {"room1/wall2", res::kRoom1Wall},
  };
  GameScene bare;  // no pictures or sounds installed: plain colours
  HeadlessWorld dressed;
  // Content is installed before the scene is built, so that the build can find textures and clips
  // by path.
  content::install(content::generateAll(), dressed.scene);
  buildGameScene(dressed.scene);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.object);
    const Material& plain = bare.at(row.object).getComponent<MeshRenderer>()->material;
    EXPECT_EQ(plain.texture, nullptr);
    // White would mean an untinted material. Without a texture each of these objects must bring a
    // colour of its own to remain recognisable.
    EXPECT_NE(plain.color, Vec4(1.0f));
    const Material& full = dressed.scene.find(row.object)->getComponent<MeshRenderer>()->material;
    ASSERT_NE(full.texture, nullptr);
    // Compares pointers, not pixels: the material must refer to the very texture registered under
    // that path, so two pictures that look alike cannot be mixed up unnoticed.
    EXPECT_EQ(full.texture, dressed.scene.textures().find(row.texture));
  }
  EXPECT_EQ(dressed.scene.find(paths::kMusic)->getComponent<AudioSource>()->clip,
            dressed.scene.clips().find(res::kMusic));
  EXPECT_NE(dressed.scene.find(paths::kRailHitAudio)->getComponent<AudioSource>()->clip, nullptr);
  EXPECT_EQ(bare.at(paths::kMusic).getComponent<AudioSource>()->clip, nullptr);
}

// ---- layer masks and casts ---------------------------------------------------------------

TEST(SceneMasks, EachMaskSelectsExactlyItsColliders) {
  using Wanted = std::function<bool(const GameObject&)>;
  const auto named = [](const char* name) {
    return [name](const GameObject& o) { return o.name() == name; };
  };
  const auto piece = [](const GameObject& o) { return o.compareTag(tags::kBall); };
  // The coins' cushions; the striker's copies of them stay out of every cast.
  const auto rail = [](const GameObject& o) {
    // The parent's name tells the two sets of cushions apart, because tag and rail names are the
    // same in both.
    return o.compareTag(tags::kSide) && o.parent()->name() == "rails";
  };
  const auto rim = [](const GameObject& o) {
    return o.compareTag(tags::kHole) && o.name() == "rim";
  };
  struct Row {
    const char* name;
    unsigned mask;
    Wanted wanted;
    // Guards against a vacuous pass: if the objects were missing, mask and rule would agree on
    // nothing at all. The combined masks add up as 19 pieces + 4 rails = 23 and 4 rails + 4 rims =
    // 8.
    size_t count;
  };
  // The combined rules hold piece, rail and rim by reference, so those lambdas must stay alive for
  // as long as the rows are used.
  const Row rows[] = {
      {"ballsLayerMask", masks::kBallsLayerMask, piece, 19},
      {"ballLineLayerMask", masks::kBallLineLayerMask,
       [&](const GameObject& o) { return piece(o) || rail(o); }, 23},
      {"tableSideLayerMask", masks::kTableSideLayerMask,
       [&](const GameObject& o) { return rail(o) || rim(o); }, 8},
      {"boundingBoxLayerMask", masks::kBoundingBoxLayerMask, named("boundingBox"), 1},
      {"cueLayerMask", masks::kCueLayerMask, named("cueObj"), 1},
      {"golaTouchTriggerLayerMask", masks::kGolaTouchTriggerLayerMask, named("golaTouchTrigger"),
       1},
      {"rackRotateTouchTriggerLayer", masks::kRackRotateTouchTriggerLayer,
       named("rackRotateTouchTrigger"), 1},
  };
  GameScene w;
  const std::vector<Collider*> colliders = allColliders(w.scene);
  for (const Row& row : rows) {
    size_t count = 0;
    for (const Collider* c : colliders) {
      const GameObject& o = c->gameObject();
      // Checked for every collider in both directions: a wanted object the mask misses fails, and
      // so does an unwanted one it picks up.
      EXPECT_EQ(selects(row.mask, o), row.wanted(o)) << row.name << " " << o.name();
      count += selects(row.mask, o);
    }
    EXPECT_EQ(count, row.count) << row.name;
  }
}

TEST(SceneMasks, CastsMeetWhatTheGameAimsThemAt) {
  GameScene w;
  const Vec3 spot = w.striker().transform().position();
  const Vec3 queen = w.piece(19).transform().position();
  struct Row {
    const char* what;
    Vec3 from, direction;
    float radius;  // 0: a ray
    unsigned mask;
    std::string expectName, expectTag;
    float expectDistance;  // negative: any
  };
  const Vec3 toPocket2 = glm::normalize(pocketCentre(2) - spot);
  // A swept sphere stops one radius before the rail, a ray on its face. With the striker at z =
  // -9.5, the rail at 13.9 and a radius of 0.69, the aim line runs 22.71 and the long guide 23.4.
  // The holding ray starts 100 behind the spot and still reaches the box within the 100 limit, as
  // the box's near face lies before the spot.
  const Row rows[] = {
      {"aim line meets the rack's nearest coin", spot, kForward, sizes::kStrikerRadius,
       masks::kBallLineLayerMask, "", tags::kBall, -1},
      {"aim line past the rack meets the far rail", spot + Vec3(6, 0, 0), kForward,
       sizes::kStrikerRadius, masks::kBallLineLayerMask, "rail0", tags::kSide,
       sizes::kBoardHalfSize - sizes::kStrikerRadius + sizes::kBaselineZ},
      {"long guide through the rack to the far rail", spot, kForward, 0, masks::kTableSideLayerMask,
       "rail0", tags::kSide, sizes::kBoardHalfSize + sizes::kBaselineZ},
      {"a line into a pocket ends on its rim", spot, toPocket2, 0, masks::kTableSideLayerMask,
       "rim", tags::kHole, -1},
      {"the pieces alone", spot, glm::normalize(queen - spot), 0.48f, masks::kBallsLayerMask, "",
       tags::kBall, -1},
      {"the cue's holding ray enters the board's box from behind", spot - kForward * 100.0f,
       kForward, 0, masks::kBoundingBoxLayerMask, "boundingBox", "Untagged",
       100.0f - (sizes::kOuterHalfSize - sizes::kBaselineZ)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RaycastHit hit;
    const bool found =
        row.radius > 0
            ? w.scene.physics().sphereCast(row.from, row.radius, row.direction, 100, row.mask, hit)
            : w.scene.physics().raycast(row.from, row.direction, 100, row.mask, hit);
    ASSERT_TRUE(found);
    const GameObject& o = hit.collider->gameObject();
    // An empty name means that the exact object is left open, as for the rack, where any coin will
    // do; the tag is still checked.
    if (!row.expectName.empty()) {
      EXPECT_EQ(o.name(), row.expectName);
    }
    EXPECT_EQ(o.tag(), row.expectTag);
    if (row.expectDistance >= 0) {
      EXPECT_NEAR(hit.distance, row.expectDistance, 0.02f);
    }
  }
  // The line into a pocket stops over the hole, short of the rails behind it.
  RaycastHit hit;
  ASSERT_TRUE(w.scene.physics().raycast(spot, toPocket2, 100, masks::kTableSideLayerMask, hit));
  EXPECT_LT(glm::length(hit.point - pocketCentre(2)), sizes::kPocketRadius + 0.01f);
}

TEST(SceneMasks, FingersOnTheScreenFindTheTouchAreas) {
  GameScene w;
  const Camera& camera = *w.scene.mainCamera();
  const Vec2 screen = w.app.screenSize();
  struct Row {
    const char* what;
    Vec3 target;
    Vec2 fingerOffset;  // pixels
    unsigned mask;
    const char* expect;
  };
  const Vec3 spot = w.striker().transform().position();
  const Row rows[] = {
      {"on the striker", spot, {0, 0}, masks::kGolaTouchTriggerLayerMask, "golaTouchTrigger"},
      {"a finger's width beside the striker",
       spot,
       {28, 0},
       masks::kGolaTouchTriggerLayerMask,
       "golaTouchTrigger"},
      {"a finger's width above the striker",
       spot,
       {0, 24},
       masks::kGolaTouchTriggerLayerMask,
       "golaTouchTrigger"},
      {"on the rack",
       Vec3(0, sizes::kPieceY, 0),
       {0, 0},
       masks::kRackRotateTouchTriggerLayer,
       "rackRotateTouchTrigger"},
      {"at the rack's edge",
       Vec3(2.5f, sizes::kPieceY, 0),
       {0, 0},
       masks::kRackRotateTouchTriggerLayer,
       "rackRotateTouchTrigger"},
      {"on the cue behind the striker",
       spot - kForward * 5.0f,
       {0, 0},
       masks::kCueLayerMask,
       "cueObj"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Goes from world to pixel and back to a ray, as a real touch would. The finger offset is
    // added in pixels between the two, so it covers more of the table the farther the target is
    // from the camera. Both conversions need the same screen size.
    const Vec2 pixel = Vec2(camera.worldToScreenPoint(row.target, screen)) + row.fingerOffset;
    const Ray ray = camera.screenPointToRay(pixel, screen);
    RaycastHit hit;
    ASSERT_TRUE(w.scene.physics().raycast(ray.origin, ray.direction, 100, row.mask, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), row.expect);
  }
}

TEST(SceneCameras, InGameViewShowsTheWholeBoard) {
  GameScene w;
  const Camera& camera = *w.scene.mainCamera();
  const Vec2 screen = w.app.screenSize();
  const float edge = sizes::kOuterHalfSize;
  for (float x : {-edge, edge})
    for (float z : {-edge, edge}) {
      const Vec3 p =
          camera.worldToScreenPoint(Vec3(x, sizes::kSurfaceY + sizes::kFrameHeight, z), screen);
      // Depth must be positive first: a point behind the camera can still project to coordinates
      // inside the screen and would pass the other four checks.
      EXPECT_GT(p.z, 0.0f);
      EXPECT_GT(p.x, 0.0f) << x << "," << z;
      EXPECT_LT(p.x, screen.x) << x << "," << z;
      EXPECT_GT(p.y, 0.0f) << x << "," << z;
      EXPECT_LT(p.y, screen.y) << x << "," << z;
    }
  // The board fills most of the height: the lens is not wider than it needs to be.
  const float near = camera.worldToScreenPoint(Vec3(0, sizes::kSurfaceY, -edge), screen).y;
  const float far = camera.worldToScreenPoint(Vec3(0, sizes::kSurfaceY, edge), screen).y;
  // Together with the corner checks this bounds the view from both sides: a narrower lens pushes
  // corners off the screen, and a wider one makes the board's depth span less than three quarters
  // of the height.
  EXPECT_GT(far - near, 0.75f * screen.y);
}

// ---- the rack ----------------------------------------------------------------------------

TEST(SceneRack, OpeningRackIsTheStandardArrangement) {
  GameScene w;
  std::vector<Vec3> p;
  for (int n = 1; n <= sizes::kPieceCount; ++n) p.push_back(w.piece(n).transform().position());
  const Vec3 centre(0, sizes::kPieceY, 0);
  // The index counts from 0 and piece numbers from 1, so p[i] is piece i + 1.
  EXPECT_EQ(p[sizes::kQueenIndex], centre);
  const float touching = 2 * sizes::kCoinRadius;
  int aroundQueen = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_FLOAT_EQ(p[i].y, sizes::kPieceY);
    EXPECT_LE(glm::length(p[i] - centre) + sizes::kCoinRadius, sizes::kOuterCircleRadius) << i;
    for (size_t j = i + 1; j < p.size(); ++j) {
      const float d = glm::length(p[i] - p[j]);
      // Coins touch at a centre distance of two radii. The gap on top keeps the resting rack free
      // of contacts, and the factor 0.99 leaves room for rounding.
      EXPECT_GE(d, touching + sizes::kRackGap * 0.99f) << i << "," << j;  // never in contact
      // Only j is compared with the queen's index. That finds all her neighbours because she is
      // the last piece, so in each pair with her she is the second. The limit of two gaps takes in
      // the nearest ring and leaves out the next.
      if (j == sizes::kQueenIndex && d < touching + 2 * sizes::kRackGap) ++aroundQueen;
    }
  }
  EXPECT_EQ(aroundQueen, 6);

  // The Y: three arms 120 degrees apart, each an inner white with a white behind it, the stem
  // towards player 1; the whites look the same after a third of a turn.
  const auto isWhiteAt = [&](const Vec3& q) {
    // The first nine entries are the white coins. The tolerance of 0.01 is tiny beside the coin
    // spacing of more than 1, so at most one coin can match a spot.
    for (int i = 0; i < 9; ++i)
      if (glm::length(p[i] - q) < 0.01f) return true;
    return false;
  };
  // Yaw 180 points along -z, to the side where the striker starts. On each arm the two whites
  // stand at one and two coin spacings from the centre.
  for (float arm : {180.0f, 300.0f, 60.0f}) {
    const Vec3 d = yawDirection(arm);
    EXPECT_TRUE(isWhiteAt(centre + d * (touching + sizes::kRackGap))) << arm;
    EXPECT_TRUE(isWhiteAt(centre + d * 2.0f * (touching + sizes::kRackGap))) << arm;
  }
  const Quat third = angleAxis(120.0f, kUp);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(isWhiteAt(centre + third * (p[i] - centre))) << i;
  // The ring around the queen alternates colours.
  for (float a = 0; a < 360.0f; a += 60.0f)
    EXPECT_NE(isWhiteAt(centre + yawDirection(a) * (touching + sizes::kRackGap)),
              isWhiteAt(centre + yawDirection(a + 60.0f) * (touching + sizes::kRackGap)))
        << a;
}

TEST(SceneRack, RackAtRestStaysStillAndSilent) {
  GameScene w;
  std::vector<ContactLog*> logs;
  std::vector<Vec3> before;
  for (int n = 1; n <= sizes::kPieceCount; ++n) {
    logs.push_back(&w.piece(n).addComponent<ContactLog>());
    before.push_back(w.piece(n).transform().position());
  }
  w.steps(100);
  for (int i = 0; i < sizes::kPieceCount; ++i) {
    // Positions must match exactly after two seconds. Even a tiny drift would mean that the solver
    // pushes resting coins apart, which would make each break depend on how long the rack had
    // waited.
    EXPECT_EQ(w.piece(i + 1).transform().position(), before[i]) << i;
    EXPECT_TRUE(logs[i]->names.empty()) << i;
  }
}

// ---- feel --------------------------------------------------------------------------------

TEST(SceneFeel, BouncesKeepTheTunedRestitution) {
  struct Row {
    const char* what;
    const char* mover;
    const char* target;  // a coin at rest at x = 0, or none: the rail at +x
    float fromX, low, high;
  };
  const Row rows[] = {
      {"coin on coin", "ballsParent/1", "ballsParent/2", -6, 0.8f, 0.9f},
      {"striker on coin", "gola", "ballsParent/2", -6, 0.8f, 0.9f},
      {"coin on rail", "ballsParent/1", nullptr, 5, 0.6f, 0.75f},
      {"striker on rail", "gola", nullptr, 5, 0.85f, 0.95f},
  };
  // Friction is left out here, so the mover meets its target at the full 20 and the ratios below
  // can divide by that speed.
  const float speed = 20.0f, z = 5.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameScene w;
    w.keepOnly(row.target ? std::vector<std::string>{row.mover, row.target}
                          : std::vector<std::string>{row.mover});
    Rigidbody& mover = w.body(row.mover);
    w.launch(w.at(row.mover), Vec3(row.fromX, sizes::kPieceY, z), Vec3(speed, 0, 0));
    if (row.target) w.launch(w.at(row.target), Vec3(0, sizes::kPieceY, z), Vec3(0.0f));
    // Thirty steps are 0.6 s. A coin starting at -6 meets the other after 5 units, about 13 steps,
    // and the struck coin is still far from the rail at the end. A coin starting at 5 touches the
    // rail after 8.4 units, about 21 steps, and is then on its way back.
    w.steps(30);  // through the one contact, before anything else is met
    const float va = mover.velocity().x;
    if (row.target) {
      const Rigidbody& target = w.body(row.target);
      const float vb = target.velocity().x;
      // Momentum along x must be the same before and after. This catches a bounce whose ratio
      // looks right but whose speeds do not fit the masses.
      EXPECT_NEAR(mover.mass() * va + target.mass() * vb, mover.mass() * speed, 1e-3f * speed);
      // Restitution is the speed of separation over the speed of approach. Two equal coins leaving
      // at 1.5 and 18.5 give 17 / 20 = 0.85, which is inside the allowed range.
      EXPECT_GE((vb - va) / speed, row.low);
      EXPECT_LE((vb - va) / speed, row.high);
    } else {
      // The rail does not move, so the ratio needs only the mover's speed, negated because it now
      // travels back: -13 gives 0.65.
      EXPECT_GE(-va / speed, row.low);
      EXPECT_LE(-va / speed, row.high);
    }
  }
}

// ---- pockets -----------------------------------------------------------------------------

TEST(ScenePockets, PiecesOverAHoleFallAndOthersPassItsMouth) {
  struct Row {
    const char* what;
    const char* body;
    Vec3 from, velocity;
    int pocket;  // the pocket it falls in, or -1
  };
  // With a half size of 13.9 and a coin radius of 0.5 this is 13.35, so the coin slides 0.05 clear
  // of the rail and passes well inside the hole, whose centre is at 13.06.
  const float y = sizes::kPieceY, railSide = sizes::kBoardHalfSize - sizes::kCoinRadius - 0.05f;
  // Gives 12.15, which is 0.91 from the hole's centre line and thus beyond its radius of 0.84. The
  // coin's edge reaches 12.65 and does overlap the hole, so the row checks that overlap alone does
  // not make a piece fall.
  const float wide =
      sizes::kBoardHalfSize - 1.75f;  // the coin's edge over the hole, not its centre
  const auto toward = [](int pocket, const Vec3& from, float speed) {
    return glm::normalize(pocketCentre(pocket) - from) * speed;
  };
  const Row rows[] = {
      {"slow coin into pocket 0", "ballsParent/1", {-9, y, -10}, toward(0, {-9, y, -10}, 12), 0},
      {"coin into pocket 1", "ballsParent/1", {9, y, -10}, toward(1, {9, y, -10}, 30), 1},
      {"fast coin into pocket 2", "ballsParent/1", {9, y, 9}, toward(2, {9, y, 9}, 100), 2},
      {"coin into pocket 3", "ballsParent/10", {-9, y, 10}, toward(3, {-9, y, 10}, 20), 3},
      {"coin along a rail into the corner", "ballsParent/1", {0, y, -railSide}, {20, 0, 0}, 1},
      {"striker into pocket 3", "gola", {-9, y, 9}, toward(3, {-9, y, 9}, 25), 3},
      {"coin along a rail just wide of a hole", "ballsParent/1", {wide, y, 0}, {0, 0, 25}, -1},
      {"coin along a rail just wide of a hole, back",
       "ballsParent/1",
       {-wide, y, 0},
       {0, 0, -25},
       -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameScene w;
    w.withFriction();
    std::vector<EnterLog*> reports;
    for (int p = 0; p < sizes::kPocketCount; ++p) {
      const std::string pocket = paths::pocket(p) + "/";
      // Each pocket gets a pull for coins, a pull for the striker and a log on the trigger that
      // reports a fallen piece. The scene does not bring these behaviours itself, so without them
      // pieces would glide over the holes.
      w.at(pocket + paths::kHolesForce).addComponent<PocketPull>(false);
      w.at(pocket + paths::kHolesForceStriker).addComponent<PocketPull>(true);
      reports.push_back(&w.at(pocket + paths::kHolesTrigger).addComponent<EnterLog>());
    }
    w.keepOnly({row.body});
    GameObject& mover = w.at(row.body);
    w.launch(mover, row.from, row.velocity);
    w.steps(250);
    const Vec3 end = mover.transform().position();
    for (int p = 0; p < sizes::kPocketCount; ++p) {
      // The expected list is exact: one report from the right pocket and none from the other
      // three. A piece reported twice or passing through a second pocket fails.
      const std::vector<std::string> expected =
          p == row.pocket ? std::vector<std::string>{mover.name()} : std::vector<std::string>{};
      EXPECT_EQ(reports[p]->names, expected) << "pocket " << p;
    }
    if (row.pocket >= 0) {
      const Vec3 hole = pocketCentre(row.pocket);
      EXPECT_LT(end.y, sizes::kSurfaceY - 1.0f);  // fell in
      EXPECT_GT(end.y, 1.2f);                     // and the cup holds it
      EXPECT_LT(glm::length(Vec2(end.x - hole.x, end.z - hole.z)), sizes::kPocketRadius);
    } else {
      // Exact equality works because the height stays frozen unless a pull frees it. Any
      // difference means that a pull volume caught a piece it should have let pass.
      EXPECT_EQ(end.y, sizes::kPieceY);
      EXPECT_LT(std::max(std::abs(end.x), std::abs(end.z)), sizes::kBoardHalfSize);
    }
  }
}

// ---- fast strikes ------------------------------------------------------------------------

TEST(SceneFast, NothingLeavesTheBoardAt900) {
  struct Row {
    const char* what;
    bool rack;
    Vec3 from;
    float yaw;
  };
  const float y = sizes::kPieceY, base = -sizes::kBaselineZ;
  // The yaw into the far pocket follows from the geometry: the hole is 13.06 to the side and 13.06
  // + 9.5 = 22.56 ahead, and atan(13.06 / 22.56) is 30.07 degrees. No pulls are attached, so even
  // a shot over a hole must stay on the board.
  const Row rows[] = {
      {"straight across", false, {0, y, base}, 0},
      {"into a far pocket", false, {0, y, base}, 30.07f},
      {"beside a far pocket", false, {0, y, base}, 34.5f},
      {"into a near corner", false, {8, y, base}, 148},
      {"along the baseline", false, {0, y, base}, 90},
      {"a shallow bank", false, {-8, y, base}, 12},
      {"backwards", false, {3, y, base}, 200},
      {"diagonal", false, {0, y, 0}, 45},
      {"into the rack", true, {0, y, base}, 0},
      {"into the rack, off centre", true, {1.5f, y, base}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GameScene w;
    w.withFriction();
    if (!row.rack) w.emptyBoard();
    // At 900 a body covers 18 units in one step, more than from the centre to a rail. If
    // collisions were tested only at the end of each step, the striker would be past the rail
    // before being noticed.
    w.launch(w.striker(), row.from, yawDirection(row.yaw) * 900.0f);
    const auto reach = [](const GameObject& b) {
      const Vec3 p = b.transform().position();
      // The farthest the body's edge reaches along either axis; size.x is the sphere's radius. The
      // limit below allows it to sink 0.02 into a rail.
      return std::max(std::abs(p.x), std::abs(p.z)) + b.getComponent<Collider>()->parts()[0].size.x;
    };
    // Checked after each step and not just at the end, since a body could leave the board and come
    // back in between.
    for (int i = 0; i < 400; ++i) {
      w.steps(1);
      for (GameObject* b : w.bodies()) {
        if (!b->activeInHierarchy()) continue;
        ASSERT_LT(reach(*b), sizes::kBoardHalfSize + 0.02f) << b->name() << " at step " << i;
        ASSERT_EQ(b->transform().position().y, y) << b->name();
      }
    }
  }
}

TEST(SceneFast, StrikerPassesThroughTheCueAndTheOuterBox) {
  GameScene w;
  w.emptyBoard();
  auto& log = w.striker().addComponent<ContactLog>();
  // Backwards from its spot: straight through the cue lying behind it, to the near rail.
  const float speed = 40.0f;
  w.launch(w.striker(), Vec3(0, sizes::kPieceY, -sizes::kBaselineZ), Vec3(0, 0, -speed));
  int steps = 0;
  // Runs until the striker has turned round at the rail. It needs about 3.7 units at 0.8 per step,
  // so five steps or so; the limit of 100 ends the loop if no bounce ever comes.
  while (w.body(paths::kStriker).velocity().z < 0 && steps < 100) {
    // There is no friction here, so any loss of speed before the rail would mean that the cue had
    // been touched.
    EXPECT_FLOAT_EQ(w.body(paths::kStriker).velocity().z, -speed);
    w.steps(1);
    ++steps;
  }
  EXPECT_GT(w.striker().transform().position().z, -sizes::kBoardHalfSize);
  // The log must hold the near rail alone. A contact with the cue or the outer box would appear as
  // another entry even if it had not changed the speed.
  EXPECT_EQ(log.names, std::vector<std::string>{"rail2/" + std::string(tags::kSide)});
}

// ---- determinism -------------------------------------------------------------------------

TEST(SceneDeterminism, BreakIsIdenticalInTwoFreshScenes) {
  const auto playBreak = [] {
    GameScene w;
    w.withFriction();
    // The start is 0.3 off centre, so the break is not symmetrical and many coins meet at uneven
    // angles, where a difference in solving order would soon show.
    w.launch(w.striker(), Vec3(0.3f, sizes::kPieceY, -sizes::kBaselineZ), Vec3(0, 0, 126));
    w.steps(300);
    std::vector<Vec3> out;
    for (GameObject* b : w.bodies()) out.push_back(b->transform().position());
    return out;
  };
  const std::vector<Vec3> first = playBreak(), second = playBreak();
  GameScene untouched;
  int moved = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    // No tolerance: the two runs must agree to the last bit. A tiny difference grows with each
    // collision, so an approximate match would hide the loss of determinism.
    EXPECT_EQ(first[i], second[i]) << i;
    // Adds one for each body that ended more than 1 unit, a coin's width, from its starting place.
    // Without this count the comparison above would also pass if nothing had moved.
    moved += glm::length(first[i] - untouched.bodies()[i]->transform().position()) > 1.0f;
  }
  EXPECT_GE(moved, 10);  // the rack really broke
}

// ---- meshes ------------------------------------------------------------------------------

TEST(SceneMeshes, TrianglesFaceTheirNormalsAndClosedShapesFaceOut) {
  using namespace meshes;
  struct Row {
    const char* what;
    Mesh mesh;
    bool closed;  // every normal points away from the centre
  };
  const Row rows[] = {
      {"coin", disc(0.5f, 0.32f, 0.06f, 24), true},
      {"unbevelled disc", disc(0.5f, 0.32f, 0.0f, 12), true},
      {"box", box(Vec3(1, 2, 3)), true},
      {"cue", cue(14, 0.11f, 0.26f), true},
      {"board", boardSurface(13.9f, 13.06f, 0.84f), false},
      {"frame", frame(13.9f, 2.4f, 0.7f, 0.9f, 0.25f), false},
      {"cup", pocketCup(0.84f, 2.2f), false},
      {"ring", annulus(0.6f, 0.7f), false},
      {"arrow", arrow(0.1f, 0.3f, 0.2f), false},
      {"line", lineStrip(0.1f), false},
      {"shade", shade(2, 9, 7), false},
      {"turned", transformed(disc(1, 1, 0.1f, 32), glm::mat4_cast(quatFromEuler(Vec3(30, 40, 50)))),
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Mesh& m = row.mesh;
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_FALSE(m.indices.empty());
    Vec3 centre(0.0f);
    // The mean of all vertices, which is enough as an inner point for the outward test on closed
    // shapes.
    for (const Vec3& p : m.positions) centre += p / float(m.positions.size());
    int faced = 0, wrong = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
      ASSERT_LT(std::max({a, b, c}), m.positions.size());
      // The cross product points to the side from which a, b, c run counterclockwise, and its
      // length is twice the triangle's area.
      const Vec3 face =
          glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
      // A triangle without area has no side to face, so it is left out. The faced count below
      // makes sure that not all of them were skipped.
      if (glm::length(face) < 1e-7f) continue;
      ++faced;
      // The three normals are summed because smooth shapes have a different one at each corner. A
      // triangle counts as wrong when its winding points away from that sum or square to it, as it
      // would then be lit from the wrong side or culled.
      wrong += glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f;
    }
    EXPECT_GT(faced, 0);
    EXPECT_EQ(wrong, 0);
    for (size_t i = 0; i < m.positions.size(); ++i) {
      EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
      if (row.closed) {
        // A normal pointing inwards fails even where the winding agrees with it, so this catches a
        // shape turned wholly inside out, which the triangle check alone would accept.
        EXPECT_GT(glm::dot(m.normals[i], m.positions[i] - centre), 0.0f) << i;
      }
    }
  }
}

TEST(SceneMeshes, BoardTextureCoversThePlayingAreaAroundFourHoles) {
  const float half = 13.9f, hole = 0.84f, centre = half - hole;
  const meshes::Mesh m = meshes::boardSurface(half, centre, hole);
  Vec2 lo(1e9f), hi(-1e9f);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    EXPECT_EQ(p.y, 0.0f);
    // Maps the playing area linearly onto the texture: x = -13.9 gives 0, the middle 0.5 and 13.9
    // gives 1. The exact limits checked below mean that the picture is neither cropped nor
    // repeated.
    EXPECT_NEAR(m.uvs[i].x, (p.x + half) / (2 * half), 1e-6f);
    EXPECT_NEAR(m.uvs[i].y, (p.z + half) / (2 * half), 1e-6f);
    lo = glm::min(lo, m.uvs[i]);
    hi = glm::max(hi, m.uvs[i]);
  }
  EXPECT_EQ(lo, Vec2(0, 0));
  EXPECT_EQ(hi, Vec2(1, 1));
  float area = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    area += 0.5f * glm::length(glm::cross(b - a, c - a));
    // No triangle may have its middle inside a hole; the two sign loops go through all four
    // corners. The factor 0.97 is needed because the round edge is made of straight pieces, which
    // run slightly inside the circle.
    const Vec3 mid = (a + b + c) / 3.0f;
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        EXPECT_GT(glm::length(Vec2(mid.x - sx * centre, mid.z - sz * centre)), hole * 0.97f);
  }
  const float pi = 3.14159265f;
  // The square of 772.84 less four holes of about 2.22 each leaves roughly 763.97. The tolerance
  // is 1% of the holes' area, about 0.09, so a gap, an overlap or a coarsely rounded hole shows up
  // even though it is small beside the board.
  EXPECT_NEAR(area, 4 * half * half - 4 * pi * hole * hole, 0.01f * 4 * pi * hole * hole);
}
