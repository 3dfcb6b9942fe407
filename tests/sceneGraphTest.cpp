#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/headlessWorld.h"
#include "support/vectors.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Writes each lifecycle call into a shared log as "<name>:<call>".
struct Probe : Behaviour<Probe> {
  std::vector<std::string>* log = nullptr;
  std::string label;
  int order = 0;
  int value = 0;
  Probe(std::vector<std::string>* l, std::string n, int o = 0)
      : log(l), label(std::move(n)), order(o) {}
  int executionOrder() const override { return order; }
  void note(const char* what) {
    if (log) log->push_back(label + ":" + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

int count(const std::vector<std::string>& log, const std::string& entry) {
  return int(std::count(log.begin(), log.end(), entry));
}

// Tighter than the shared default: these are exact constructions.
void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  testing_support::expectVec(a, b, tol);
}

}  // namespace

TEST(SceneGraph, FindsObjectsByPathFromTheRootAndBelowAnObject) {
  HeadlessWorld w;
  GameObject& balls = w.scene.createObject("ballsParent");
  for (int i = 1; i <= 19; ++i) {
    GameObject& piece = w.scene.createObject(std::to_string(i), &balls);
    w.scene.createObject("ballMesh", &piece);
  }
  GameObject* mesh = w.scene.find("ballsParent/7/ballMesh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->parent()->name(), "7");
  EXPECT_EQ(balls.find("19/ballMesh")->parent()->name(), "19");
  EXPECT_EQ(balls.transform().find("3")->gameObject().name(), "3");

  struct Miss {
    const char* path;
  } misses[] = {
      {"ballsParent/20"}, {"ballsParent/7/ballMesh/x"}, {"ballMesh"}, {""}, {"ballsparent/7"}};
  for (const auto& m : misses) EXPECT_EQ(w.scene.find(m.path), nullptr) << m.path;
  // Inactive objects are still found: the game looks them up before switching them on.
  w.scene.find("ballsParent/7")->setActive(false);
  EXPECT_EQ(w.scene.find("ballsParent/7/ballMesh"), mesh);
}

TEST(SceneGraph, TransformsComposeThroughParentsAndReparentingKeepsTheWorldPose) {
  HeadlessWorld w;
  GameObject& a = w.scene.createObject("a");
  a.transform().setPosition({10, 0, 0});
  a.transform().setEulerAngles({0, 90, 0});
  a.transform().setLocalScale({2, 2, 2});
  GameObject& b = w.scene.createObject("b", &a);
  b.transform().setLocalPosition({0, 0, 1});  // a's forward is +x, scaled by 2
  expectVec(b.transform().position(), {12, 0, 0});
  expectVec(b.transform().forward(), {1, 0, 0});
  expectVec(a.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});

  GameObject& c = w.scene.createObject("c");
  c.transform().setPosition({0, 5, 0});
  c.transform().setEulerAngles({30, 0, 0});
  const Vec3 pos = b.transform().position();
  const Quat rot = b.transform().rotation();
  b.transform().setParent(&c.transform());
  expectVec(b.transform().position(), pos);
  EXPECT_NEAR(std::abs(glm::dot(b.transform().rotation(), rot)), 1.0f, 1e-5f);
  expectVec(b.transform().lossyScale(), {2, 2, 2});
  EXPECT_EQ(b.parent(), &c);
  EXPECT_TRUE(a.children().empty());

  // Without keeping the pose the local values stay and the world pose follows the new parent.
  b.transform().setParent(nullptr, false);
  EXPECT_EQ(b.parent(), &w.scene.root());
  expectVec(b.transform().position(), b.transform().localPosition());
}

// The world pose composed afresh from the local poses up the chain.
Mat4 composed(const GameObject& o) {
  const Transform& t = o.transform();
  const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) *
                     glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
  return o.parent() ? composed(*o.parent()) * local : local;
}
Quat composedRotation(const GameObject& o) {
  return o.parent() ? composedRotation(*o.parent()) * o.transform().localRotation()
                    : o.transform().localRotation();
}

// World poses are kept between reads; each change of a pose or a parent above must show.
TEST(SceneGraph, AWorldPoseReadFollowsEveryLaterChangeAboveIt) {
  HeadlessWorld w;
  GameObject& a = w.scene.createObject("a");
  GameObject& b = w.scene.createObject("b", &a);
  GameObject& c = w.scene.createObject("c", &b);
  GameObject& d = w.scene.createObject("d");
  d.transform().setLocalPosition({0, -4, 7});
  d.transform().setLocalEulerAngles({0, 0, 45});
  c.transform().setLocalPosition({0, 0, 1});
  // Each check reads the pose, so the change after it meets a kept one.
  const auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    expectVec(c.transform().position(), Vec3(composed(c)[3]), 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(c.transform().rotation(), composedRotation(c))), 1.0f, 1e-5f);
  };
  check("as built");
  a.transform().setLocalPosition({3, 1, -2});
  check("grandparent moves");
  a.transform().setLocalEulerAngles({0, 90, 0});
  check("grandparent turns");
  b.transform().setLocalScale({2, 3, 2});
  check("parent scales");
  b.transform().setRotation(quatFromEuler({20, 0, 10}));
  check("parent turns in world");
  b.transform().setParent(&d.transform(), false);
  check("parent moves to another");
  d.transform().setLocalEulerAngles({10, 30, 0});
  check("new grandparent turns");
  c.transform().setPosition({1, 2, 3});
  check("itself moves");
  b.transform().setParent(nullptr, false);
  check("parent goes to the root");
}

// Backends skip a body whose stamp is as they last saw it: every change of the chain above it
// must give a new one, also when the change above meets a chain whose kept values a change
// between (not read since) has already dropped, and nothing else may.
TEST(SceneGraph, TheWorldStampIsNewAfterEveryChangeAboveAndOnlyThen) {
  HeadlessWorld w;
  GameObject& a = w.scene.createObject("a");
  GameObject& b = w.scene.createObject("b", &a);
  GameObject& c = w.scene.createObject("c", &b);
  GameObject& d = w.scene.createObject("d");
  GameObject& sibling = w.scene.createObject("sibling", &a);
  std::set<std::uint64_t> seen{c.transform().worldStamp()};
  const auto changed = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(seen.insert(c.transform().worldStamp()).second);
  };
  const auto unchanged = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(c.transform().worldStamp(), *seen.rbegin());
  };
  unchanged("read again");
  sibling.transform().setLocalPosition({1, 0, 0});
  d.transform().setLocalEulerAngles({0, 30, 0});
  (void)c.transform().position();
  unchanged("a sibling and another tree move, its pose is read");
  a.transform().setLocalPosition({3, 1, -2});
  changed("grandparent moves");
  b.transform().setLocalScale({2, 2, 2});
  a.transform().setLocalEulerAngles({0, 90, 0});
  changed("parent scales, then grandparent turns, unread between");
  c.transform().setLocalRotation(quatFromEuler({0, 0, 10}));
  changed("itself turns");
  b.transform().setParent(&d.transform(), false);
  changed("parent moves to another");
  d.transform().setLocalPosition({0, 1, 0});
  changed("new grandparent moves");
  c.transform().setParent(&sibling.transform(), true);
  changed("itself moves to another parent");
  c.transform().setPose({1, 2, 3}, quatFromEuler({0, 45, 0}));
  changed("itself is put somewhere");
}

// A pose put at once leaves the transform as the two setters in turn would, under a moved,
// turned and scaled parent as at the root.
TEST(SceneGraph, APosePutAtOnceMatchesPositionThenRotation) {
  HeadlessWorld w;
  GameObject& parent = w.scene.createObject("parent");
  parent.transform().setLocalPosition({2, -1, 4});
  parent.transform().setLocalEulerAngles({10, 70, -5});
  parent.transform().setLocalScale({1.5f, 0.5f, 2});
  const Vec3 p{0.3f, 1.7f, -2.9f};
  const Quat q = quatFromEuler({20, -35, 5});
  for (GameObject* under : {&parent, static_cast<GameObject*>(nullptr)}) {
    SCOPED_TRACE(under ? "under a parent" : "at the root");
    GameObject& once = w.scene.createObject("once", under);
    GameObject& apart = w.scene.createObject("apart", under);
    once.transform().setPose(p, q);
    apart.transform().setPosition(p);
    apart.transform().setRotation(q);
    EXPECT_EQ(once.transform().localPosition(), apart.transform().localPosition());
    EXPECT_EQ(once.transform().localRotation(), apart.transform().localRotation());
    once.transform().setLocalPose(p, q);
    apart.transform().setLocalPosition(p);
    apart.transform().setLocalRotation(q);
    EXPECT_EQ(once.transform().localPosition(), apart.transform().localPosition());
    EXPECT_EQ(once.transform().localRotation(), apart.transform().localRotation());
  }
}

TEST(SceneGraph, InactiveObjectsOrParentsGetNoTicksAndActivationIsReported) {
  std::vector<std::string> log;  // outlives the scene, which logs its teardown
  HeadlessWorld w;
  GameObject& parent = w.scene.createObject("parent");
  GameObject& child = w.scene.createObject("child", &parent);
  parent.setActive(false);
  child.addComponent<Probe>(&log, "p");
  EXPECT_EQ(log, (std::vector<std::string>{"p:awake"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  w.frame(0.02);
  EXPECT_EQ(log.size(), 1u) << "nothing runs under an inactive parent";

  parent.setActive(true);
  w.frame(0.02);
  EXPECT_EQ(log,
            (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:fixed", "p:update"}));

  log.clear();
  child.setActive(false);
  parent.setActive(false);  // already off below: no second report
  parent.setActive(true);
  w.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"p:disable"}));

  log.clear();
  child.setActive(true);
  w.frame(0.02);
  EXPECT_EQ(count(log, "p:enable"), 1);
  EXPECT_EQ(count(log, "p:start"), 0) << "start runs only once";
  EXPECT_EQ(count(log, "p:update"), 1);

  // Moving an active object under an inactive parent switches it off.
  log.clear();
  GameObject& off = w.scene.createObject("off");
  off.setActive(false);
  child.transform().setParent(&off.transform());
  EXPECT_EQ(log, (std::vector<std::string>{"p:disable"}));
}

TEST(SceneGraph, FrameTicksRunInExecutionOrderWithFixedStepsFirst) {
  std::vector<std::string> log;  // outlives the scene, which logs its teardown
  HeadlessWorld w;
  w.scene.createObject("late").addComponent<Probe>(&log, "late", 5);
  w.scene.createObject("controller").addComponent<Probe>(&log, "ctl", -100);
  log.clear();
  w.frame(0.045);  // two physics steps of 0.02 are due
  EXPECT_EQ(log,
            (std::vector<std::string>{"ctl:start", "late:start", "ctl:fixed", "late:fixed",
                                      "ctl:fixed", "late:fixed", "ctl:update", "late:update"}));
  log.clear();
  w.frame(0.01);  // 0.055 in all: still two steps
  EXPECT_EQ(count(log, "ctl:fixed"), 0);
  w.frame(0.01);
  EXPECT_EQ(count(log, "ctl:fixed"), 1);
}

// The frame calls no tick a type leaves as the empty default; the others keep their order,
// also around a component added or switched back on once the frame knows which are empty.
TEST(SceneGraph, EmptyDefaultTicksAreLeftOutAndTheOthersKeepTheirOrder) {
  std::vector<std::string> log;
  struct StepsOnly : Behaviour<StepsOnly> {
    std::vector<std::string>* log = nullptr;
    void fixedUpdate() override { log->push_back("steps:fixed"); }
  };
  struct FramesOnly : Behaviour<FramesOnly> {
    std::vector<std::string>* log = nullptr;
    void update() override { log->push_back("frames:update"); }
  };
  struct Neither : Behaviour<Neither> {};
  HeadlessWorld w;
  w.scene.createObject("steps").addComponent<StepsOnly>().log = &log;
  w.scene.createObject("neither").addComponent<Neither>();
  FramesOnly& frames = w.scene.createObject("frames").addComponent<FramesOnly>();
  frames.log = &log;
  w.frames(3, 0.02);
  log.clear();
  w.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"steps:fixed", "frames:update"}));

  w.scene.createObject("probe").addComponent<Probe>(&log, "p");
  frames.setEnabled(false);
  log.clear();
  w.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"p:start", "steps:fixed", "p:fixed", "p:update"}));
  frames.setEnabled(true);
  log.clear();
  w.frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"steps:fixed", "p:fixed", "frames:update", "p:update"}));
}

TEST(SceneGraph, CloneCopiesTheTreeWithItsComponents) {
  std::vector<std::string> log;  // outlives the scene, which logs its teardown
  HeadlessWorld w;
  GameObject& piece = w.scene.createObject("5");
  piece.setTag("ballTag");
  piece.setLayer(8);
  piece.transform().setPosition({1, 3.6f, 2});
  GameObject& mesh = w.scene.createObject("ballMesh", &piece);
  mesh.setActive(false);
  piece.addComponent<Probe>(&log, "orig").value = 42;

  log.clear();
  GameObject& copy = w.scene.instantiate(piece);
  EXPECT_EQ(copy.name(), "5");
  EXPECT_EQ(copy.tag(), "ballTag");
  EXPECT_EQ(copy.layer(), 8);
  expectVec(copy.transform().position(), {1, 3.6f, 2});
  ASSERT_NE(copy.find("ballMesh"), nullptr);
  EXPECT_FALSE(copy.find("ballMesh")->activeSelf());
  Probe* p = copy.getComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, piece.getComponent<Probe>());
  EXPECT_EQ(p->value, 42);
  EXPECT_EQ(log, (std::vector<std::string>{"orig:awake", "orig:enable"}));

  copy.transform().setPosition({0, 0, 0});
  expectVec(piece.transform().position(), {1, 3.6f, 2});
}

TEST(SceneGraph, DestroyedObjectsGoAtTheEndOfTheFrame) {
  std::vector<std::string> log;  // outlives the scene, which logs its teardown
  HeadlessWorld w;
  GameObject& o = w.scene.createObject("doomed");
  w.scene.createObject("child", &o).addComponent<Probe>(&log, "c");
  w.frame();
  log.clear();
  w.scene.destroy(o);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
  EXPECT_NE(w.scene.find("doomed/child"), nullptr);
  w.frame();
  EXPECT_EQ(w.scene.find("doomed"), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:destroy"}));
}
