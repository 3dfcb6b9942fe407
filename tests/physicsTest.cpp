// Physics over Bullet on a real scene: queries, triggers, contacts, CCD, body controls, layers
// and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/headlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Length of a frame in these tests, and of the physics step it runs. The expected positions rest
// on this: a coin at speed 2 moves 0.04 in one step.
constexpr float kStep = 0.02f;
// A mask has one bit per layer number, so this selects layer 1 and its complement selects the
// other layers.
constexpr unsigned kLayer1 = 1u << 1;

// Writes every physics event as "<object> <event> <other>" and keeps the collisions.
struct EventProbe : Behaviour<EventProbe> {
  // The log is borrowed and must outlive the probe. Sharing one log between probes also records
  // the order in which different objects are told.
  explicit EventProbe(std::vector<std::string>* l) : log(l) {}
  // Both names are copied into the entry at once, so the log can still be read after a handler has
  // destroyed one of the objects.
  void note(const char* what, const Collider& other) {
    log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
  }
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerExit(Collider& other) override { note("leave", other); }
  // The log only tells who met whom. The whole collision is kept beside it for tests that check
  // points, normals and velocities.
  void onCollisionEnter(const Collision& c) override {
    note("contact", *c.collider);
    collisions.push_back(c);
  }
  std::vector<std::string>* log;
  std::vector<Collision> collisions;
};

// A scene with helpers for static boxes and moving spheres.
struct PhysicsScene : HeadlessWorld {
  std::vector<std::string> log;

  PhysicsWorld& physics() { return scene.physics(); }
  // Whole frames rather than bare physics steps, so behaviours and the frame clock run too. Tests
  // that need exact step timing call the physics step directly.
  void steps(int n) {
    for (int i = 0; i < n; ++i) frame(kStep);
  }
  GameObject& place(const std::string& name, const Vec3& at, int layer = 0) {
    GameObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    o.setLayer(layer);
    return o;
  }
  // `half` holds half extents, so Vec3(0.5f) is a unit cube. No Rigidbody is added, which makes
  // the box fixed until a test adds one. The second material value is the restitution; tests that
  // want a landing without a bounce set it to zero.
  GameObject& box(const std::string& name, const Vec3& at, const Vec3& half, int layer = 0,
                  bool trigger = false) {
    GameObject& o = place(name, at, layer);
    auto& c = o.addComponent<Collider>();
    c.setBox(half);
    c.setTrigger(trigger);
    c.setMaterial({0.5f, 0.5f, 0.0f});
    return o;
  }
  // A dynamic sphere; coins keep their height and feel no gravity.
  GameObject& ball(const std::string& name, const Vec3& at, const Vec3& velocity,
                   float radius = 0.5f, bool coin = true) {
    GameObject& o = place(name, at);
    auto& c = o.addComponent<Collider>();
    c.setSphere(radius);
    c.setMaterial({0.5f, 0.5f, 0.0f});
    auto& rb = o.addComponent<Rigidbody>();
    // A coin is held to its height by the constraint and has no gravity to pull against it, so it
    // can glide without a floor. With `coin` false the sphere is free to fall.
    if (coin) {
      rb.setUseGravity(false);
      rb.setConstraints(kFreezePositionY);
    }
    rb.setVelocity(velocity);
    return o;
  }
  EventProbe& probe(GameObject& o) { return o.addComponent<EventProbe>(&log); }
};

// Both helpers dereference the lookup without a check, so the object must already have the
// component.
Collider& colliderOf(GameObject& o) { return *o.getComponent<Collider>(); }
Rigidbody& bodyOf(GameObject& o) { return *o.getComponent<Rigidbody>(); }

// Joins the names with commas in the order given, so a comparison checks the order as well as the
// members. An empty list gives an empty string.
std::string names(const std::vector<Collider*>& colliders) {
  std::string out;
  for (const Collider* c : colliders) out += (out.empty() ? "" : ",") + c->gameObject().name();
  return out;
}

void expectNear(const Vec3& actual, const Vec3& expected, float tol, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// The query scene: a trigger gate, two boxes behind it on +x (the nearer on layer 1), a ball on
// +z, a box turned 45 degrees (edge first) on -z and an upright cylinder on -x.
const Vec3 kDiamondEdge(0, 0, -5 + std::sqrt(0.5f));
// Faces to measure from: the gate spans x 2.5 to 3.5, the near box 4.5 to 5.5, the far one 9.5 to
// 10.5, and the ball on layer 2 begins at z = 4. The turned box has its edge half a diagonal,
// about 0.707, from its centre, so at z = -4.293. No step is run, so queries must pick up these
// poses themselves.
void buildQueryScene(PhysicsScene& w) {
  w.box("gate", {3, 0, 0}, Vec3(0.5f), 0, true);
  w.box("near", {5, 0, 0}, Vec3(0.5f), 1);
  w.box("far", {10, 0, 0}, Vec3(0.5f), 0);
  w.place("ball", {0, 0, 5}, 2).addComponent<Collider>().setSphere(1.0f);
  GameObject& diamond = w.box("diamond", {0, 0, -5}, Vec3(0.5f));
  diamond.transform().setEulerAngles({0, 45, 0});
  w.place("post", {-5, 0, 0}).addComponent<Collider>().setCylinder(0.5f, 1.0f);
}

}  // namespace

// For a sphere the distance is how far its centre travels, not how far away the surface is: the
// gate's face at 2.5 gives 2 for a radius of 0.5. Shapes the query starts in are not reported, so
// a sphere begun inside the gate goes on to the near box, 1 further.
TEST(PhysicsQueries, RaysAndSphereCastsReportTheNearestAcceptedHit) {
  PhysicsScene w;
  buildQueryScene(w);
  const Vec3 px(1, 0, 0), nx(-1, 0, 0);
  // The moving sphere passes 1 above the ball's centre and touches when the centres are 0.5 + 1
  // apart. Along z they are then sqrt(1.5² - 1²) = sqrt(1.25), about 1.118, apart, so the centre
  // has gone 3 - 1.118. The ball's radius is 1, so this unit vector is both the normal and the
  // offset to the hit point.
  const Vec3 glance = glm::normalize(Vec3(0, 1, -std::sqrt(1.25f)));  // ball centre to hit centre
  // The cast runs straight at the corner from a point about 3.2 away and stops one radius short,
  // after about 2.7. Its direction is passed with that length, so this case also needs the
  // distance to be in world units rather than in multiples of the direction.
  const Vec3 topCorner = kDiamondEdge + Vec3(0, 0.5f, 0), fromAbove(0, 2.5f, 2);
  struct Case {
    const char* label;
    float radius;  // 0: a ray
    Vec3 origin, direction;
    float maxDistance;
    unsigned mask;
    Triggers triggers;
    const char* expected;  // "" for no hit
    float distance;
    Vec3 point, normal;
  } cases[] = {
      {"ray hits the trigger first",
       0,
       {0, 0, 0},
       px,
       100,
       kAllLayers,
       Triggers::Hit,
       "gate",
       2.5f,
       {2.5f, 0, 0},
       nx},
      {"ray ignoring triggers",
       0,
       {0, 0, 0},
       px,
       100,
       kAllLayers,
       Triggers::Ignore,
       "near",
       4.5f,
       {4.5f, 0, 0},
       nx},
      {"mask filters the nearest",
       0,
       {0, 0, 0},
       px,
       100,
       ~kLayer1,
       Triggers::Ignore,
       "far",
       9.5f,
       {9.5f, 0, 0},
       nx},
      {"ray too short", 0, {0, 0, 0}, px, 4.4f, kAllLayers, Triggers::Ignore, "", 0, {}, {}},
      {"unnormalised direction",
       0,
       {0, 0, 0},
       {0, 0, 2},
       100,
       kAllLayers,
       Triggers::Hit,
       "ball",
       4,
       {0, 0, 4},
       {0, 0, -1}},
      {"ray from inside the ball", 0, {0, 0, 5}, px, 100, kAllLayers, Triggers::Hit, "", 0, {}, {}},
      {"ray down onto layer 1 only",
       0,
       {5, 2, 0},
       {0, -1, 0},
       100,
       kLayer1,
       Triggers::Hit,
       "near",
       1.5f,
       {5, 0.5f, 0},
       {0, 1, 0}},
      {"sphere hits the trigger first",
       0.5f,
       {0, 0, 0},
       px,
       100,
       kAllLayers,
       Triggers::Hit,
       "gate",
       2,
       {2.5f, 0, 0},
       nx},
      {"sphere ignoring triggers",
       0.5f,
       {0, 0, 0},
       px,
       100,
       kAllLayers,
       Triggers::Ignore,
       "near",
       4,
       {4.5f, 0, 0},
       nx},
      {"sphere, mask filters the nearest",
       0.5f,
       {0, 0, 0},
       px,
       100,
       ~kLayer1,
       Triggers::Ignore,
       "far",
       9,
       {9.5f, 0, 0},
       nx},
      {"sphere too short", 0.5f, {0, 0, 0}, px, 3.9f, kAllLayers, Triggers::Ignore, "", 0, {}, {}},
      {"sphere passing over the boxes",
       0.5f,
       {0, 1.2f, 0},
       px,
       100,
       kAllLayers,
       Triggers::Hit,
       "",
       0,
       {},
       {}},
      {"sphere starting inside the gate",
       0.5f,
       {3, 0, 0},
       px,
       100,
       kAllLayers,
       Triggers::Hit,
       "near",
       1,
       {4.5f, 0, 0},
       nx},
      {"sphere head-on into the ball",
       0.5f,
       {0, 0, 0},
       {0, 0, 1},
       100,
       kAllLayers,
       Triggers::Hit,
       "ball",
       3.5f,
       {0, 0, 4},
       {0, 0, -1}},
      {"sphere onto the diamond's edge",
       0.5f,
       {0, 0, 0},
       {0, 0, -1},
       100,
       kAllLayers,
       Triggers::Hit,
       "diamond",
       -kDiamondEdge.z - 0.5f,
       kDiamondEdge,
       {0, 0, 1}},
      {"sphere onto the diamond's corner", 0.5f, topCorner + fromAbove, -fromAbove, 100, kAllLayers,
       Triggers::Hit, "diamond", glm::length(fromAbove) - 0.5f, topCorner,
       glm::normalize(fromAbove)},
      {"sphere against the cylinder",
       0.5f,
       {0, 0, 0},
       {-1, 0, 0},
       100,
       kAllLayers,
       Triggers::Hit,
       "post",
       4,
       {-4.5f, 0, 0},
       px},
      {"sphere glancing the ball",
       0.5f,
       {0, 1, 2},
       {0, 0, 1},
       100,
       kAllLayers,
       Triggers::Hit,
       "ball",
       3 - std::sqrt(1.25f),
       Vec3(0, 0, 5) + glance,
       glance},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // Radius 0 selects the ray, so one table can hold both kinds of query.
    const bool found = c.radius > 0 ? w.physics().sphereCast(c.origin, c.radius, c.direction,
                                                             c.maxDistance, c.mask, hit, c.triggers)
                                    : w.physics().raycast(c.origin, c.direction, c.maxDistance,
                                                          c.mask, hit, c.triggers);
    // The first character tells a hit from a miss. This is an assertion because the checks below
    // follow the collider pointer, which means nothing if the query found nothing.
    ASSERT_EQ(found, *c.expected != '\0') << c.label;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.label;
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.label;
    expectNear(hit.point, c.point, 2e-3f, c.label);
    expectNear(hit.normal, c.normal, 2e-3f, c.label);
  }
}

TEST(PhysicsQueries, OverlapsNeedRealShapeOverlap) {
  PhysicsScene w;
  buildQueryScene(w);
  // Near's corner is at (4.5, 0.5, 0.5); a sphere centred on the diagonal beyond it is 0.52 away.
  const Vec3 besideCorner(4.2f, 0.8f, 0.8f);
  // The capsule runs parallel to z, sqrt(0.75² + 0.75²) = 1.06 from the ball's centre line. The
  // ball's radius is 1, so a capsule of 0.05 stays clear by about 0.01 and one of 0.1 grazes it.
  const Vec3 beside(0.75f, 0.75f, 2.0f),
      besideEnd(0.75f, 0.75f, 8.0f);  // 1.06 from the ball's axis
  // A sphere uses only `a`; `b` is the capsule's other end and stays empty for spheres.
  struct Case {
    const char* label;
    bool capsule;
    Vec3 a, b;
    float radius;
    unsigned mask;
    Triggers triggers;
    const char* expected;
  } cases[] = {
      {"sphere across gate and near",
       false,
       {4, 0, 0},
       {},
       0.6f,
       kAllLayers,
       Triggers::Hit,
       "gate,near"},
      {"same, triggers ignored", false, {4, 0, 0}, {}, 0.6f, kAllLayers, Triggers::Ignore, "near"},
      {"sphere beside a corner, boxes overlapping",
       false,
       besideCorner,
       {},
       0.45f,
       kAllLayers,
       Triggers::Hit,
       ""},
      {"sphere reaching the corner",
       false,
       besideCorner,
       {},
       0.55f,
       kAllLayers,
       Triggers::Hit,
       "near"},
      {"capsule through the gate",
       true,
       {3, 0, -2},
       {3, 0, 2},
       0.2f,
       kAllLayers,
       Triggers::Hit,
       "gate"},
      {"capsule through the gate, triggers ignored",
       true,
       {3, 0, -2},
       {3, 0, 2},
       0.2f,
       kAllLayers,
       Triggers::Ignore,
       ""},
      {"capsule along every box",
       true,
       {0, 0, 0},
       {10, 0, 0},
       0.1f,
       kAllLayers,
       Triggers::Hit,
       "gate,near,far"},
      {"capsule along the boxes, mask",
       true,
       {0, 0, 0},
       {10, 0, 0},
       0.1f,
       ~kLayer1,
       Triggers::Ignore,
       "far"},
      {"capsule down through the ball",
       true,
       {0, 2, 5},
       {0, -2, 5},
       0.1f,
       kAllLayers,
       Triggers::Hit,
       "ball"},
      {"capsule beside the ball", true, beside, besideEnd, 0.05f, kAllLayers, Triggers::Hit, ""},
      {"capsule grazing the ball", true, beside, besideEnd, 0.1f, kAllLayers, Triggers::Hit,
       "ball"},
  };
  for (const Case& c : cases) {
    const auto found = c.capsule
                           ? w.physics().overlapCapsule(c.a, c.b, c.radius, c.mask, c.triggers)
                           : w.physics().overlapSphere(c.a, c.radius, c.mask, c.triggers);
    // The names must also come in the expected order, which in this scene is the order in which
    // the boxes were built.
    EXPECT_EQ(names(found), c.expected) << c.label;
  }
}

// Each object sits 10 further along z, so a ray meant for one cannot meet its neighbour. The rays
// then measure where the surfaces ended up after centre, turn and scale.
TEST(PhysicsShapes, PartsTakeTheirCentreTurnAndTheObjectsScale) {
  PhysicsScene w;
  const auto shaped = [&w](const char* name, float z, std::vector<ShapePart> parts,
                           const Vec3& scale = Vec3(1.0f)) {
    GameObject& o = w.place(name, {0, 0, z});
    // The scale is in place before the collider gets its parts, so the shapes are built for an
    // object that is already scaled.
    o.transform().setLocalScale(scale);
    o.addComponent<Collider>().setParts(std::move(parts));
  };
  // A quarter turn about z stands the long x side up: the box with half length 1 then has its top
  // at y = 1, and the ray from y = 10 travels 9.
  const Quat upright = angleAxis(90, {0, 0, 1});
  // Half of 0.5 times 3 is 1.5, so a ray from x = -10 meets the side after 8.5.
  shaped("scaled box", 0, {{ShapeType::Box, Vec3(0.5f)}}, {3, 1, 1});
  shaped("offset sphere", 10, {{ShapeType::Sphere, Vec3(0.5f), {0, 2, 0}}});
  shaped("turned box", 20, {{ShapeType::Box, {1, 0.25f, 0.25f}, Vec3(0.0f), upright}});
  shaped("capsule", 30, {{ShapeType::Capsule, {0.5f, 1.5f, 0.5f}}});
  shaped("scaled cylinder", 40, {{ShapeType::Cylinder, {0.5f, 1, 0.5f}}}, {2, 1, 2});
  shaped("two parts", 50,
         {{ShapeType::Sphere, Vec3(0.5f), {-2, 0, 0}}, {ShapeType::Box, Vec3(0.5f), {2, 0, 0}}});
  // A sphere stays a sphere under an uneven scale and takes the largest factor: radius 0.5 * 3 =
  // 1.5, even along x where the scale is 1. The ray from x = -10 therefore travels 8.5, not 9.5.
  shaped("stretched sphere", 60, {{ShapeType::Sphere, Vec3(0.5f)}}, {1, 3, 1});
  const Vec3 right(1, 0, 0), left(-1, 0, 0), down(0, -1, 0);
  struct Ray {
    const char* expected;
    Vec3 origin, direction;
    float distance;
  } rays[] = {
      {"scaled box", {-10, 0, 0}, right, 8.5f},
      {"offset sphere", {-10, 2, 10}, right, 9.5f},
      {"turned box", {0, 10, 20}, down, 9},
      {"capsule", {0, 10, 30}, down, 8.5f},  // the half height includes the cap
      {"capsule", {-10, 0, 30}, right, 9.5f},
      {"scaled cylinder", {-10, 0, 40}, right, 9},
      {"scaled cylinder", {0, 10, 40}, down, 9},
      {"two parts", {10, 0, 50}, left, 7.5f},
      {"two parts", {-10, 0, 50}, right, 7.5f},
      {"", {0, 10, 50}, down, 0},  // between the parts
      {"stretched sphere", {-10, 0, 60}, right, 8.5f},
  };
  for (const Ray& r : rays) {
    RaycastHit hit;
    const bool found = w.physics().raycast(r.origin, r.direction, 20, kAllLayers, hit);
    // An empty name marks the ray that must pass between two parts of one collider, which would
    // fail if the parts were joined into a single hull or box.
    ASSERT_EQ(found, *r.expected != '\0') << r.expected << " from " << r.origin.y;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), r.expected);
    EXPECT_NEAR(hit.distance, r.distance, 2e-3f) << r.expected;
  }
}

// A cup made of five boxes must stay hollow. The coin has to fall into it and rest on the bottom,
// while a separate trigger volume inside reports it exactly once.
TEST(PhysicsShapes, CompoundCupCatchesACoinAndItsVolumeReports) {
  PhysicsScene w;
  GameObject& pocket = w.place("pocket", {3, 3.6f, 0});
  std::vector<ShapePart> cup{{ShapeType::Box, {1.2f, 0.2f, 1.2f}, {0, -2.6f, 0}}};  // top at 1.2
  for (int side = 0; side < 4; ++side) {  // walls with inner faces 1 from the axis
    const Quat turn = angleAxis(90.0f * float(side), kUp);
    // The turn is applied both to the wall's offset and to the wall itself, so the four walls
    // stand round the axis and face it. The centre at 1.1 less the half thickness of 0.1 gives the
    // inner face at 1.
    cup.push_back({ShapeType::Box, {1.2f, 0.8f, 0.1f}, turn * Vec3(0, -1.8f, 1.1f), turn});
  }
  // The cup and the volume are children of the pocket, so the heights of their parts count from
  // its 3.6: the bottom's top face is at 3.6 - 2.6 + 0.2 = 1.2.
  w.scene.createObject("cup", &pocket).addComponent<Collider>().setParts(cup);
  GameObject& volume = w.scene.createObject("volume", &pocket);  // heights 1.6 to 2.8
  auto& inside = volume.addComponent<Collider>();
  inside.setParts({{ShapeType::Cylinder, {0.8f, 0.6f, 0.8f}, {0, -1.4f, 0}}});
  inside.setTrigger(true);
  w.probe(volume);
  // Inside the cup, thrown at a wall; it falls to the bottom.
  GameObject& coin = w.ball("coin", {3.3f, 2.4f, 0.2f}, {3, 0, 0}, 0.5f, false);
  w.steps(200);
  // The coin's radius of 0.5 on a bottom at 1.2 gives 1.7, and walls 1 from the axis leave its
  // centre at most 0.5 from it. Resting there it spans 1.2 to 2.2 and still overlaps the volume,
  // so no leave event may follow.
  const Vec3 rest = coin.transform().position();
  EXPECT_NEAR(rest.y, 1.7f, 0.01f);                                           // on the bottom
  EXPECT_LT(std::max(std::abs(rest.x - 3), std::abs(rest.z)), 0.5f + 1e-3f);  // within the walls
  EXPECT_EQ(w.log, std::vector<std::string>{"volume enter coin"});
}

// The catch floor's case: a coin held to its plane glides over a floor of parts, clear of it,
// and is freed over one part (then over another) to fall onto it.
TEST(PhysicsShapes, ACoinFreedOverAFloorOfPartsLandsOnIt) {
  // The three parts meet at x = 1 and x = 3, so the first coin comes down on the middle of a part
  // and the second on a seam.
  for (float x : {0.0f, 3.0f}) {
    PhysicsScene w;
    w.place("floor", {0, 0, 0})
        .addComponent<Collider>()
        .setParts({{ShapeType::Box, {1, 0.25f, 4}, Vec3(0.0f)},
                   {ShapeType::Box, {1, 0.25f, 4}, {2, 0, 0}},
                   {ShapeType::Box, {1, 0.25f, 4}, {4, 0, 0}}});
    GameObject& coin = w.ball("coin", {x, 1.0f, -3}, {0, 0, 2});  // 0.25 above the floor
    w.steps(40);
    Rigidbody& body = bodyOf(coin);
    // Both calls are needed: the constraint held the height and gravity was off. The coin keeps
    // its glide along z, but in 60 steps it covers at most 1.2, so it stays over the floor. Top
    // face 0.25 plus radius 0.5 gives the 0.75.
    body.setConstraints(0);
    body.setUseGravity(true);
    w.steps(60);
    EXPECT_NEAR(coin.transform().position().y, 0.75f, 0.01f) << x;
  }
}

// The two overlap while the coin's centre is within 0.3 + 0.5 = 0.8 of the volume's. At 190 a step
// covers 3.8, from -1.5 straight to 2.3, so a test at the step ends alone would miss the visit.
TEST(PhysicsTriggers, CoinCrossingASmallVolumeEntersAndLeavesOnceAtAnySpeed) {
  for (float speed : {1.0f, 20.0f, 100.0f, 190.0f}) {
    PhysicsScene w;
    w.probe(w.box("volume", {0, 0, 0}, Vec3(0.3f), 0, true));
    // At 190 the coin crosses the whole volume between two step ends.
    GameObject& coin = w.ball("coin", {-1.5f, 0, 0}, {speed, 0, 0});
    w.probe(coin);
    // Enough steps for the 4.5 from x = -1.5 to x = 3, and three more so that the leave events,
    // which may come a step later, are in the log.
    w.steps(int(std::ceil(4.5f / (speed * kStep))) + 3);
    EXPECT_GT(coin.transform().position().x, 3.0f) << speed;
    // Both sides are told of the entry before either hears of the leaving, and each of the four
    // events comes once.
    const std::vector<std::string> expected{"volume enter coin", "coin enter volume",
                                            "volume leave coin", "coin leave volume"};
    EXPECT_EQ(w.log, expected) << "at " << speed;
  }
}

TEST(PhysicsTriggers, CoinGrazingASphereVolumeIsSeenInTheStepItDoesSo) {
  // The coin's path touches the tiny volume only for 0.04 around the point it reaches a quarter
  // of the way into the third step: between the ends of the step's substeps (one or three).
  for (float speed : {10.0f, 30.0f}) {
    PhysicsScene w;
    // At speed 10 a step covers 0.2, so `at` is -1 + 0.45 = -0.55. After two steps the coin is at
    // -0.6, it touches from -0.57 to -0.53, and the third step ends at -0.4, already clear again.
    const float x0 = -1.0f, at = x0 + speed * kStep * 2.25f;
    // `reach` is the sum of the radii. Placing the volume at sqrt(reach² - halfChord²) to the side
    // leaves the coin overlapping for a chord of 2 * 0.02 along its path.
    const float reach = 0.5f + 0.05f, halfChord = 0.02f;
    GameObject& volume =
        w.place("volume", {at, 0, std::sqrt(reach * reach - halfChord * halfChord)});
    volume.addComponent<Collider>().setSphere(0.05f);
    colliderOf(volume).setTrigger(true);
    w.probe(volume);
    w.probe(w.ball("coin", {x0, 0, 0}, {speed, 0, 0}));
    // Steps the physics directly, so that each call is exactly one step and the events can be
    // pinned to the third.
    const auto step = [&] { w.physics().step(kStep); };
    step();
    step();
    EXPECT_TRUE(w.log.empty()) << speed;
    step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"volume enter coin", "coin enter volume"})) << speed;
    step();
    // The leave events come with the fourth step, although the coin was already clear when the
    // third ended: an entry and its leaving are not reported in the same step.
    EXPECT_EQ(w.log.size(), 4u) << speed;
  }
}

TEST(PhysicsTriggers, CoinPassingBesideTheCornerReportsNothing) {
  // Diagonal paths x + z = c past the volume's corner (0.3, 0.3): 0.005 clear of it, or cutting
  // it. Both pass through the volume's bounding box.
  struct Case {
    float speed, c;
    bool overlaps;
  } cases[] = {{1, 1.314f, false}, {20, 1.314f, false}, {1, 1.25f, true}, {20, 1.25f, true}};
  // The line x + z = c passes (c - 0.6) / sqrt(2) from the corner. For 1.314 that is 0.505, just
  // over the coin's radius of 0.5; for 1.25 it is 0.46, so the coin cuts the corner and gives two
  // enter and two leave events.
  for (const Case& k : cases) {
    PhysicsScene w;
    w.probe(w.box("volume", {0, 0, 0}, Vec3(0.3f), 0, true));
    const Vec3 along = glm::normalize(Vec3(1, 0, -1));
    w.probe(w.ball("coin", {-2, 0, k.c + 2}, along * k.speed));
    // Six units along the diagonal take the coin from x = -2 past the corner to about x = 2.2,
    // clear of the volume again, so a leave is due within these steps.
    w.steps(int(std::ceil(6.0f / (k.speed * kStep))));
    EXPECT_EQ(w.log.size(), k.overlaps ? 4u : 0u) << "speed " << k.speed << " c " << k.c;
  }
}

TEST(PhysicsTriggers, HandlersMayDestroyOrDisableWhatTheyHearAbout) {
  // A pocket that swallows every coin it hears about, or closes itself on the first; three coins
  // arrive in the same step.
  struct Pocket : Behaviour<Pocket, EventProbe> {
    // The log goes through Behaviour to the EventProbe base, which does the recording.
    Pocket(std::vector<std::string>* log, bool closes) : Behaviour(log), closesItself(closes) {}
    void onTriggerEnter(Collider& other) override {
      // Recorded first, because the branch below destroys the coin or switches this object off.
      EventProbe::onTriggerEnter(other);
      if (closesItself) {
        gameObject().setActive(false);
      } else {
        scene().destroy(other.gameObject());
      }
    }
    bool closesItself;
  };
  // The coins carry probes too, yet the expected logs hold no line from them: once the pocket has
  // destroyed the coin or closed itself, the other side of that pair is no longer told. A closed
  // pocket hears nothing of the remaining two coins either.
  struct Case {
    bool closesItself;
    std::vector<std::string> expected;
  } cases[] = {
      {false, {"pocket enter coin0", "pocket enter coin1", "pocket enter coin2"}},
      {true, {"pocket enter coin0"}},
  };
  for (const Case& c : cases) {
    PhysicsScene w;
    GameObject& pocket = w.box("pocket", {0, 0, 0}, Vec3(1.0f), 0, true);
    pocket.addComponent<Pocket>(&w.log, c.closesItself);
    // Each coin starts 1.6 from the centre and moves at 1.6 * 12.5 = 20, or 0.4 a step. It
    // overlaps within 1 + 0.5 = 1.5, so the three enter in the first step. After two steps they
    // are 0.8 from the centre and still more than a diameter apart.
    const Vec3 starts[] = {{-1.6f, 0, 0}, {1.6f, 0, 0}, {0, 0, 1.6f}};
    for (int i = 0; i < 3; ++i)
      w.probe(w.ball("coin" + std::to_string(i), starts[i], -starts[i] * 12.5f));
    w.steps(2);  // all have entered; they have not reached each other yet
    EXPECT_EQ(w.log, c.expected) << c.closesItself;
    EXPECT_EQ(w.scene.find("coin0") == nullptr, !c.closesItself);
  }
}

// The post's near side is at z = 0.7, so the ball with radius 0.5 passes it 0.2 clear, while the
// sensor of radius 1.5 sweeps through it. The trigger sits on the child, but its events must also
// reach the object that has the Rigidbody.
TEST(PhysicsTriggers, ChildColliderRidesAlongAndTellsTheBody) {
  PhysicsScene w;
  w.probe(w.box("post", {5, 0, 1.2f}, Vec3(0.5f)));  // beside the ball's path, within the sensor's
  GameObject& ball = w.ball("ball", {0, 0, 0}, {10, 0, 0});
  w.probe(ball);
  GameObject& sensor = w.scene.createObject("sensor", &ball);
  auto& ring = sensor.addComponent<Collider>();
  ring.setSphere(1.5f);
  ring.setTrigger(true);
  w.probe(sensor);
  // The sensor has no Rigidbody of its own; its collider belongs to the one on its parent.
  EXPECT_EQ(ring.attachedRigidbody(), &bodyOf(ball));
  w.steps(60);
  const std::vector<std::string> expected{"post enter sensor", "sensor enter post",
                                          "ball enter post",   "post leave sensor",
                                          "sensor leave post", "ball leave post"};
  EXPECT_EQ(w.log, expected);
  EXPECT_GT(ball.transform().position().x, 11.0f);  // the ball itself passed the post
}

TEST(PhysicsContacts, SphereLandingOnABoxReportsPointsNormalsAndVelocity) {
  PhysicsScene w;
  GameObject& floor = w.box("floor", {0, 0, 0}, {5, 0.5f, 5});
  EventProbe& floorLog = w.probe(floor);
  GameObject& ball = w.ball("ball", {0.3f, 2, -0.2f}, {0, -5, 0}, 0.5f, false);
  // Without gravity the ball arrives with exactly the speed of 5 it was given, which the relative
  // velocity is checked against.
  bodyOf(ball).setUseGravity(false);
  // Restitution is zero on both, so the ball stops at the first touch and a bounce cannot add a
  // second contact event.
  colliderOf(ball).setMaterial({0.5f, 0.0f, 0.0f});
  colliderOf(floor).setMaterial({0.5f, 0.0f, 0.0f});
  EventProbe& ballLog = w.probe(ball);
  w.steps(30);

  const std::vector<std::string> expected{"floor contact ball", "ball contact floor"};
  // An assertion, since the table below takes the first collision from each probe.
  ASSERT_EQ(w.log, expected);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.01f);
  // The same contact seen from each object. The normal points from the other collider towards the
  // one being told, so it is up for the ball and down for the floor. The floor has no Rigidbody,
  // so the ball is given null for it.
  struct Side {
    const Collision& collision;
    Collider& self;
    Collider& other;
    Rigidbody* otherBody;
    Vec3 normal;
  } sides[] = {
      {ballLog.collisions.at(0), colliderOf(ball), colliderOf(floor), nullptr, {0, 1, 0}},
      {floorLog.collisions.at(0), colliderOf(floor), colliderOf(ball), &bodyOf(ball), {0, -1, 0}},
  };
  for (const Side& s : sides) {
    const std::string who = s.self.gameObject().name();
    EXPECT_EQ(s.collision.collider, &s.other) << who;
    EXPECT_EQ(s.collision.rigidbody, s.otherBody) << who;
    // This body's velocity minus the other's, before the contact: against the normal.
    expectNear(s.collision.relativeVelocity, -s.normal * 5.0f, 1e-3f, who);
    ASSERT_FALSE(s.collision.contacts.empty()) << who;
    for (const ContactPoint& p : s.collision.contacts) {
      EXPECT_EQ(p.thisCollider, &s.self) << who;
      EXPECT_EQ(p.otherCollider, &s.other) << who;
      expectNear(p.normal, s.normal, 1e-4f, who);
      // The spot straight below the ball's centre, on the floor's top face at 0.5.
      expectNear(p.point, {0.3f, 0.5f, -0.2f}, 0.02f, who);
      // Touching or overlapping counts as zero or negative separation; the lower bound limits how
      // deep the ball may have sunk when the contact is reported.
      EXPECT_LE(p.separation, 0.0f) << who;
      EXPECT_GT(p.separation, -0.05f) << who;
    }
  }
}

TEST(PhysicsContacts, IgnoredPairPassesThroughAndRestoringBringsContactBack) {
  PhysicsScene w;
  GameObject& wall = w.box("wall", {0, 0, 0}, {0.5f, 2, 2});
  GameObject& coin = w.ball("coin", {-3, 0, 0}, {10, 0, 0});
  w.probe(coin);
  w.physics().ignoreCollision(colliderOf(coin), colliderOf(wall));
  w.steps(30);
  // 30 steps at 0.2 take the coin from -3 to 3, right through the wall. The empty log shows that
  // an ignored pair gives no events either.
  EXPECT_GT(coin.transform().position().x, 2.0f);
  EXPECT_TRUE(w.log.empty());

  // Contact is restored only when the coin is clear of the wall, so the return trip meets the far
  // face. That face is at 0.5, which stops the coin's centre at 1.
  w.physics().ignoreCollision(colliderOf(coin), colliderOf(wall), false);
  bodyOf(coin).setVelocity({-10, 0, 0});
  w.steps(30);
  EXPECT_GT(coin.transform().position().x, 1.0f);  // bounced back off the wall's far face
  EXPECT_GT(bodyOf(coin).velocity().x, 0.0f);
  EXPECT_EQ(w.log, std::vector<std::string>{"coin contact wall"});
}

TEST(PhysicsContacts, IgnoringARestingContactEndsItAtOnce) {
  PhysicsScene w;
  GameObject& floor = w.box("floor", {0, 0, 0}, {5, 0.5f, 5});
  GameObject& ball = w.ball("ball", {0, 1.2f, 0}, {0, 0, 0}, 0.5f, false);
  colliderOf(ball).setMaterial({0.5f, 0.0f, 0.0f});
  colliderOf(floor).setMaterial({0.5f, 0.0f, 0.0f});
  w.probe(ball);
  w.steps(50);
  ASSERT_EQ(w.log, std::vector<std::string>{"ball contact floor"});
  const float rest = ball.transform().position().y;
  ASSERT_NEAR(rest, 1.0f, 0.01f);
  // One more step at rest shows the floor cancelling gravity each step; without support the speed
  // would already be about -0.2.
  w.steps(1);
  EXPECT_GT(bodyOf(ball).velocity().y, -0.01f);  // still held by the floor

  // The pair is ignored while it is touching. The contact that exists must be dropped as well, or
  // the ball would stay held up in the next step.
  w.physics().ignoreCollision(colliderOf(ball), colliderOf(floor));
  w.steps(1);
  EXPECT_LT(bodyOf(ball).velocity().y, -0.15f);  // a full step of free fall: 9.81 * 0.02
  w.steps(9);
  const float sunk = ball.transform().position().y;
  EXPECT_LT(sunk, rest - 0.1f);

  // Contact comes back while the ball is sunk in the floor. It must be pushed up again, and this
  // counts as a new contact, hence the second log entry.
  w.physics().ignoreCollision(colliderOf(ball), colliderOf(floor), false);
  w.steps(60);
  EXPECT_GT(ball.transform().position().y, sunk);  // caught and pushed back out
  EXPECT_GT(bodyOf(ball).velocity().y, -0.01f);
  EXPECT_EQ(w.log.size(), 2u);
}

TEST(PhysicsCcd, FastCoinNeverPassesARailAtAnyAngle) {
  // 190: the fastest human strike; 900: the computer's clamp.
  for (float speed : {190.0f, 900.0f}) {
    // The shallower the approach, the less speed goes into the rail and the further the coin
    // slides along it. At 900 one step covers 18, more than the way to the rail and its thickness
    // of 1 together.
    for (float degrees : {0.0f, 15.0f, 30.0f, 45.0f, 60.0f, 75.0f}) {
      PhysicsScene w;
      w.box("rail", {10, 0, 0}, {0.5f, 1, 400});  // inner face at x = 9.5
      const float a = glm::radians(degrees);
      GameObject& coin = w.ball("coin", {0.013f, 0, 0}, Vec3(std::cos(a), 0, std::sin(a)) * speed);
      float farthest = 0;
      // Stepping singly catches the furthest x of any step end, so a coin that dips into the rail
      // and comes back is noticed. The limit is the face at 9.5 less the radius, so 9.
      for (int i = 0; i < 40; ++i) {
        w.steps(1);
        farthest = std::max(farthest, coin.transform().position().x);
      }
      EXPECT_LE(farthest, 9.0f + 1e-3f) << speed << " at " << degrees;
      EXPECT_LT(bodyOf(coin).velocity().x, 0.0f) << speed << " at " << degrees;
      EXPECT_EQ(coin.transform().position().y, 0.0f) << speed << " at " << degrees;
    }
  }
}

TEST(PhysicsCcd, HeadOnBounceIsExactAtAnySpeed) {
  // Both materials have restitution 0.5: the coin comes back at half its speed from the moment
  // it reaches the rail's face (x = 9), wherever in a substep that falls.
  struct Result {
    float ratio, worstMiss;
  };
  const auto bounce = [](float speed, float start) {
    PhysicsScene w;
    w.box("rail", {10, 0, 0}, {0.5f, 1, 5});
    GameObject& coin = w.ball("coin", {start, 0, 0}, {speed, 0, 0});
    // The time at which the coin's edge reaches the face, usually between two step ends.
    const float hit = (9.0f - start) / speed;
    Result r{0, 0};
    for (int i = 1; i <= int(std::ceil(hit / kStep)) + 3; ++i) {
      w.physics().step(kStep);  // exact timing, without the frame clock
      const float t = float(i) * kStep;
      // The straight path before the hit, and the way back at half speed after it. At speed 50
      // from 0.31 the hit comes at 0.1738, so at step 9, t = 0.18, the coin should be at 9 - 25 *
      // 0.0062 = 8.845.
      const float exact = t < hit ? start + speed * t : 9.0f - 0.5f * speed * (t - hit);
      r.worstMiss = std::max(r.worstMiss, std::abs(coin.transform().position().x - exact));
    }
    r.ratio = -bodyOf(coin).velocity().x / speed;
    return r;
  };
  // The slowest bounce sets the ratio the faster ones are compared with, so the loop checks that
  // speed does not change the bounce. The three starts shift the hit to different points within a
  // step.
  const float slow = bounce(5, 0.0137f).ratio;
  EXPECT_NEAR(slow, 0.5f, 1e-3f);
  for (float speed : {5.0f, 20.0f, 50.0f, 190.0f, 900.0f}) {
    for (float start : {0.0137f, 0.31f, 0.77f}) {
      const Result r = bounce(speed, start);
      EXPECT_NEAR(r.ratio, slow, 1e-3f) << speed << " from " << start;
      EXPECT_LT(r.worstMiss, 0.01f) << speed << " from " << start;
    }
  }
}

TEST(PhysicsBodies, FrozenHeightStaysExactThroughCollisions) {
  PhysicsScene w;
  w.box("floor", {0, 2.6f, 0}, {14, 0.5f, 14});  // top at 3.1, coins resting on it
  w.box("rail", {8, 3.6f, 0}, {0.5f, 1, 14});
  std::vector<GameObject*> coins;
  for (int i = 0; i < 5; ++i) {
    GameObject& c = w.ball("coin" + std::to_string(i), {float(i) * 1.5f - 3, 3.6f, float(i % 2)},
                           {20.0f - float(i) * 6, 0, float(i) - 2});
    // Switches gravity back on, which the helper turned off for coins. The height must now hold
    // against gravity, the floor below and the hits between coins.
    bodyOf(c).setUseGravity(true);
    coins.push_back(&c);
  }
  bodyOf(*coins[0]).setVelocity({30, 7, 0});  // the y part is dropped
  w.steps(150);
  // Compared for equality, not within a tolerance: even a tiny drift in height would fail.
  for (GameObject* c : coins) EXPECT_EQ(c->transform().position().y, 3.6f) << c->name();
  EXPECT_EQ(bodyOf(*coins[0]).velocity().y, 0.0f);
  // Shows that the first coin really moved, so the exact heights are not those of a scene standing
  // still.
  EXPECT_GT(std::abs(coins[0]->transform().position().x - (-3.0f)), 1.0f);
}

TEST(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushes) {
  PhysicsScene w;
  GameObject& pusher = w.box("pusher", {-3, 0, 0}, Vec3(0.5f));
  pusher.addComponent<Rigidbody>().setKinematic(true);
  GameObject& coin = w.ball("coin", {0, 0, 0}, {0, 0, 0});
  for (int i = 1; i <= 40; ++i) {
    // Moving 0.1 per step amounts to a speed of 5. Only the transform is written; the body has to
    // work out the push from the change. After 40 steps the pusher's face is at 1.5, so the coin's
    // centre must be about 2 or beyond.
    pusher.transform().setPosition({-3 + 0.1f * float(i), 0, 0});
    w.steps(1);
  }
  EXPECT_EQ(pusher.transform().position().x, -3 + 0.1f * 40);  // the game's pose, untouched
  RaycastHit hit;
  // Looking down at the pusher's final x shows that its collider followed the transform.
  ASSERT_TRUE(w.physics().raycast({1, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit));
  EXPECT_EQ(hit.collider, &colliderOf(pusher));
  EXPECT_GT(coin.transform().position().x, 2.0f - 0.02f);  // ahead of the pusher's face
  EXPECT_GT(bodyOf(coin).velocity().x, 4.0f);
}

// A coin gone to sleep is woken and pushed out by a kinematic body put into it, in that step.
TEST(PhysicsBodies, AKinematicBodyPutIntoASleepingCoinPushesItOutAtOnce) {
  PhysicsScene w;
  GameObject& pusher = w.box("pusher", {-3, 0, 0}, Vec3(0.5f));
  Rigidbody& body = pusher.addComponent<Rigidbody>();
  body.setKinematic(true);
  GameObject& coin = w.ball("coin", {0, 0, 0}, {0, 0, 0});
  w.steps(5);
  // The coin must be asleep first, otherwise the push below would not show that the body wakes it.
  ASSERT_TRUE(bodyOf(coin).isSleeping());
  body.teleport({-0.9f, 0, 0});  // its face 0.1 into the coin
  w.steps(1);
  EXPECT_FALSE(bodyOf(coin).isSleeping());
  EXPECT_GT(coin.transform().position().x, 0.05f);
}

TEST(PhysicsBodies, MovingTheTransformTeleportsKeepingVelocity) {
  PhysicsScene w;
  GameObject& wall = w.box("wall", {0, 0, 5}, Vec3(0.5f));
  GameObject& coin = w.ball("coin", {0, 0, 0}, {2, 0, 0});
  w.steps(5);
  // Writing the transform moves the coin at once but leaves its velocity: the next step adds 2 *
  // 0.02 to 20. The wall has no Rigidbody and must follow its transform too, with its near face at
  // 8 - 0.5.
  coin.transform().setPosition({20, 0, 0});
  wall.transform().setPosition({0, 0, 8});
  RaycastHit hit;  // queries see moved transforms before any step
  ASSERT_TRUE(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  w.steps(1);
  EXPECT_NEAR(coin.transform().position().x, 20.04f, 1e-4f);
  expectNear(bodyOf(coin).velocity(), {2, 0, 0}, 1e-5f, "velocity kept");

  bodyOf(coin).teleport({0, 0, -4});  // seen by queries at once, before any step
  ASSERT_TRUE(w.physics().raycast({0, 0, 0}, {0, 0, -1}, 20, kAllLayers, hit));
  EXPECT_EQ(hit.collider, &colliderOf(coin));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

// A fixed body is taken where the game put it whatever moved: an ancestor, a parent it was moved
// under without keeping its pose, or its layer; a body elsewhere in the tree moving between
// queries changes nothing for it.
TEST(PhysicsBodies, AFixedBodyFollowsEveryChangeAboveItAtTheNextQuery) {
  PhysicsScene w;
  GameObject& group = w.place("group", {0, 0, 0});
  GameObject& arm = w.scene.createObject("arm", &group);
  GameObject& box = w.scene.createObject("box", &arm);
  box.transform().setLocalPosition({0, 0, 5});
  box.addComponent<Collider>().setBox(Vec3(0.5f));
  GameObject& other = w.place("other", {20, 0, 0});
  GameObject& coin = w.ball("coin", {-20, 0, 0}, {0, 0, 0});
  // Looks straight down from 10 above the expected place, so the box's top at 0.5 gives a distance
  // of 9.5. The assertion leaves only this lambda, so the later places are still tried after a
  // miss.
  const auto seenAt = [&](const char* what, const Vec3& at, unsigned mask = kAllLayers) {
    SCOPED_TRACE(what);
    RaycastHit hit;
    ASSERT_TRUE(w.physics().raycast(at + Vec3(0, 10, 0), {0, -1, 0}, 20, mask, hit));
    EXPECT_EQ(hit.collider, &colliderOf(box));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  };
  seenAt("as built", {0, 0, 5});
  // A step between the queries lets the world take over the box's pose, so the changes that follow
  // must be noticed anew.
  w.steps(1);
  coin.transform().setPosition({-20, 0, 3});
  seenAt("another body moved", {0, 0, 5});
  group.transform().setPosition({3, 0, 0});
  seenAt("its top object moved", {3, 0, 5});
  arm.transform().setLocalPosition({0, 0, 2});
  seenAt("its parent moved", {3, 0, 7});
  w.steps(1);
  // With the pose not kept, the box's local position of (0, 0, 5) is now read under the new parent
  // at x = 20. The world position changes although nobody wrote the box's own transform.
  box.transform().setParent(&other.transform(), false);
  seenAt("moved under another, its pose not kept", {20, 0, 5});
  other.transform().setPosition({20, 0, 1});
  seenAt("its new top object moved", {20, 0, 6});
  box.setLayer(3);
  seenAt("on another layer", {20, 0, 6}, 1u << 3);
  RaycastHit hit;
  EXPECT_FALSE(w.physics().raycast({20, 10, 6}, {0, -1, 0}, 20, 1u, hit)) << "off its old layer";
}

TEST(PhysicsBodies, VelocityIsKeptWhileOutOfTheWorld) {
  PhysicsScene w;
  GameObject& coin = w.ball("coin", {0, 0, 0}, {3, 0, 1});
  w.steps(1);
  // While the coin is inactive the ten steps must neither move it nor wipe its velocity. Back in
  // the world it goes on from 0.06 to 0.12 in one step.
  coin.setActive(false);
  w.steps(10);
  EXPECT_NEAR(coin.transform().position().x, 0.06f, 1e-5f);
  expectNear(bodyOf(coin).velocity(), {3, 0, 1}, 1e-5f, "kept while inactive");
  coin.setActive(true);
  w.steps(1);
  EXPECT_NEAR(coin.transform().position().x, 0.12f, 1e-5f);
}

TEST(PhysicsBodies, RestingBodySleepsAndSettingAVelocityWakesIt) {
  PhysicsScene w;
  w.box("floor", {0, 0, 0}, {5, 0.5f, 5});
  GameObject& ball = w.ball("ball", {0, 1.0f, 0}, {0, 0, 0}, 0.5f, false);
  w.steps(200);
  ASSERT_TRUE(bodyOf(ball).isSleeping());
  // Setting a velocity has to wake the body by itself, or it would sleep through the next step and
  // stay where it is.
  bodyOf(ball).setVelocity({1, 0, 0});
  EXPECT_FALSE(bodyOf(ball).isSleeping());
  w.steps(1);
  EXPECT_GT(ball.transform().position().x, 0.01f);
}

// A coin held to its plane sleeps as soon as it stands still, not after a wait, and writing it
// the zero it already has leaves it asleep; a body under gravity waits, or it would hang in the
// air at the top of a bounce.
TEST(PhysicsBodies, AStillCoinSleepsAtOnceAndAZeroVelocityLeavesItAsleep) {
  PhysicsScene w;
  w.box("floor", {0, -3, 0}, {5, 0.5f, 5});
  GameObject& coin = w.ball("coin", {0, 0, 0}, {0, 0, 0});
  GameObject& ball = w.ball("ball", {0, -2.0f, 0}, {0, 0, 0}, 0.5f, false);
  // Three steps are enough for the coin to fall asleep but not for the ball, which rests on the
  // floor and is under gravity.
  w.steps(3);
  EXPECT_TRUE(bodyOf(coin).isSleeping());
  EXPECT_FALSE(bodyOf(ball).isSleeping());
  bodyOf(coin).setVelocity({0, 0, 0});
  EXPECT_TRUE(bodyOf(coin).isSleeping());
  bodyOf(coin).setVelocity({1, 0, 0});
  EXPECT_FALSE(bodyOf(coin).isSleeping());
  w.steps(1);
  EXPECT_GT(coin.transform().position().x, 0.01f);
}

TEST(PhysicsLayers, LayerMatrixFiltersContactsButNotQueries) {
  PhysicsScene w;
  w.physics().setLayersCollide(1, 2, false);
  // Set as (1, 2) and read as (2, 1): the matrix is symmetric. The pair (3, 2) shows that the
  // other layers still collide.
  EXPECT_FALSE(w.physics().layersCollide(2, 1));
  EXPECT_TRUE(w.physics().layersCollide(3, 2));
  w.box("wall", {0, 0, 0}, {0.5f, 2, 6}, 2);
  GameObject& ghost = w.ball("ghost", {-3, 0, -3}, {10, 0, 0});
  GameObject& solid = w.ball("solid", {-3, 0, 3}, {10, 0, 0});
  ghost.setLayer(1);
  solid.setLayer(3);
  w.steps(40);
  EXPECT_GT(ghost.transform().position().x, 3.0f);
  EXPECT_LT(solid.transform().position().x, -1.0f);
  RaycastHit hit;
  // The ray's own mask decides what it finds; the collision matrix has no say in it.
  EXPECT_TRUE(w.physics().raycast({-3, 0, 0}, {1, 0, 0}, 10, 1u << 2, hit));

  // Layers are read every step: moving the ghost to layer 3 makes the wall solid for it.
  ghost.setLayer(3);
  bodyOf(ghost).setVelocity({-10, 0, 0});
  w.steps(40);
  EXPECT_GT(ghost.transform().position().x, 1.0f);
}

namespace {

// A break on a board: floor, four rails, a rack of 19 coins and a striker at full speed.
std::vector<Vec3> playBreak() {
  PhysicsScene w;
  w.box("floor", {0, 2.6f, 0}, {15, 0.5f, 15});
  // Sides 0 and 1 are the rails at the two ends of x, sides 2 and 3 those at the two ends of z.
  for (int side = 0; side < 4; ++side) {
    const float s = side % 2 ? 1.0f : -1.0f;
    const bool alongZ = side < 2;
    w.box("rail" + std::to_string(side),
          alongZ ? Vec3(s * 14.4f, 3.6f, 0) : Vec3(0, 3.6f, s * 14.4f),
          alongZ ? Vec3(0.5f, 1, 15) : Vec3(15, 1, 0.5f));
  }
  std::vector<GameObject*> bodies;
  // Slightly more than a coin's diameter of 1, so the rack starts without overlaps that would push
  // it apart before the strike.
  const float spacing = 1.01f;
  // The rings hold 1, 6 and 12 coins, 19 together, spread evenly round the centre.
  for (int ring = 0, n = 0; ring <= 2; ++ring) {
    const int count = ring == 0 ? 1 : 6 * ring;
    for (int k = 0; k < count; ++k, ++n) {
      const float a = glm::two_pi<float>() * float(k) / float(count);
      const Vec3 at(std::sin(a) * spacing * float(ring), 3.6f, std::cos(a) * spacing * float(ring));
      bodies.push_back(&w.ball("coin" + std::to_string(n), at, {0, 0, 0}));
    }
  }
  // Set off the rack's axis by 0.3, so the break is not symmetric. The striker is added after the
  // coins, so the last position returned is its own.
  GameObject& striker = w.ball("striker", {0.3f, 3.6f, -9.5f}, {0, 0, 190}, 0.69f);
  bodyOf(striker).setMass(2.7f);
  bodies.push_back(&striker);
  w.steps(200);
  std::vector<Vec3> out;
  for (GameObject* b : bodies) out.push_back(b->transform().position());
  return out;
}

}  // namespace

// Equality of the floats is asked for, not closeness: a break multiplies tiny differences from hit
// to hit, so any dependence on something other than the scene would show up here.
TEST(PhysicsDeterminism, BreakIsBitIdenticalInTwoFreshScenes) {
  const std::vector<Vec3> first = playBreak();
  const std::vector<Vec3> second = playBreak();
  ASSERT_EQ(first.size(), second.size());
  int moved = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x) << i;
    EXPECT_EQ(first[i].y, second[i].y) << i;
    EXPECT_EQ(first[i].z, second[i].z) << i;
    // The outer ring lies 2.02 from the centre, where |x| + |z| is at most about 2.86. Passing 3
    // therefore means a coin has left the rack; without this check two runs in which nothing moved
    // would also count as equal.
    moved += std::abs(first[i].x) + std::abs(first[i].z) > 3.0f;
  }
  EXPECT_GT(moved, 10);  // the rack really broke
}
