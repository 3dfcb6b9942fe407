// The aiming guide during an aim at rest: which parts each guide type shows, the short line on
// the striker along the aim, and the long line that runs through the pieces to the side.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "scene/sceneNames.h"
#include "support/gameWorld.h"

namespace {

using engine::Vec3;
using testing_support::GameWorld;
using G = mainScript::GUIDE_TYPE;

constexpr double kDt = 0.01;
constexpr int kQueen = 18;
const Vec3 kStrikerSpot(0.0f, 3.6f, -9.5f);

void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A practice rack at rest after the toss, on the human's turn.
struct Guide : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  Guide() {
    world.frame(kDt);  // scene start
    game.gameMode = mainScript::PRACTICE;
    game.modeType = mainScript::SOLO;
    game.startGame();
    EXPECT_TRUE(world.runUntil([&] { return game.tossDone; }, 10.0, kDt));
    mainScript::ballIsStanding = true;
  }

  // Only the given pieces stay on the board, at rest where given.
  void layOut(std::initializer_list<std::pair<int, Vec3>> pieces) {
    for (engine::GameObject* piece : game.ballsArray) piece->setActive(false);
    for (const auto& [index, at] : pieces) {
      engine::GameObject& piece = *game.ballsArray[size_t(index)];
      piece.setActive(true);
      piece.transform().setPosition(at);
      game.ballsRigidbodyArray[size_t(index)]->setVelocity(Vec3(0.0f));
    }
  }
  // The striker at `from`, aimed along `yaw` (and tilted by `pitch`), then one frame.
  void aim(float yaw, const Vec3& from = kStrikerSpot, float pitch = 0.0f) {
    game.thisTransform->setPosition(from);
    game.cueParentObj->transform().setPosition(from);
    game.cueParentObj->transform().setEulerAngles({pitch, yaw, 0.0f});
    world.frame(kDt);
  }

  bool mainLineShown() const { return game.guideMainLineRenderer->enabled(); }
  bool ringShown() const { return game.guideColRingRenderer->enabled(); }
  bool strikerArrowShown() const { return game.guideDirStrikerMesh->activeSelf(); }
  bool targetArrowShown() const { return game.guideDirTargetMesh->activeSelf(); }
  bool longLineShown() const { return game.guideFullLine->activeSelf(); }
  float mainLineLength() const { return game.guideMainLineTransform->localScale().z; }
  float longLineLength() const { return game.guideFullLineTransform->localScale().z; }
};

TEST_F(Guide, EachTypeShowsItsPartsAndHidesTheOthers) {
  struct Case {
    G type;
    bool mainLine, ring, strikerArrow, targetArrow, longLine;
  };
  // Each case starts from the parts the one before it showed.
  const Case cases[] = {
      {mainScript::LONG, true, true, true, true, false},
      {mainScript::NO, false, false, false, false, false},
      {mainScript::MED, false, false, false, false, true},
      {mainScript::LONG, true, true, true, true, false},
      {mainScript::FULL, true, true, false, false, false},
      {mainScript::MED, false, false, false, false, true},
      {mainScript::FULL, true, true, false, false, false},
      {mainScript::NO, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(game.guideNames[size_t(c.type)]);
    game.showGuideWithType(c.type);
    EXPECT_EQ(mainLineShown(), c.mainLine);
    EXPECT_EQ(ringShown(), c.ring);
    EXPECT_EQ(strikerArrowShown(), c.strikerArrow);
    EXPECT_EQ(targetArrowShown(), c.targetArrow);
    EXPECT_EQ(longLineShown(), c.longLine);
  }
}

TEST_F(Guide, LongSetsTheArrowLengthsAndKeepsTheirWidths) {
  game.guideDirStrikerScalerTrans->setLocalScale({2.0f, 3.0f, 9.0f});
  game.guideDirTargetScalerTrans->setLocalScale({0.5f, 0.25f, 7.0f});
  game.showGuideWithType(mainScript::FULL);
  EXPECT_FLOAT_EQ(game.guideDirStrikerScalerTrans->localScale().z, 9.0f);  // only LONG sets them
  game.showGuideWithType(mainScript::LONG);
  expectVec(game.guideDirStrikerScalerTrans->localScale(), {2.0f, 3.0f, 1.6f}, 1e-6f);
  expectVec(game.guideDirTargetScalerTrans->localScale(), {0.5f, 0.25f, 4.0f}, 1e-6f);
}

TEST_F(Guide, MainLineSitsOnTheStrikerTurnedByTheAimYawOnly) {
  layOut({});
  game.guideType = mainScript::FULL;
  game.showGuideWithType(mainScript::FULL);
  const float ownHeight = game.guideMainLineTransform->position().y;
  aim(30.0f, {3.0f, 3.6f, -9.5f}, 12.0f);
  expectVec(game.guideMainLineTransform->position(), {3.0f, ownHeight, -9.5f});
  expectVec(game.guideMainLineTransform->eulerAngles(), {0.0f, 30.0f, 0.0f});
  EXPECT_LT(ownHeight, 3.6f);  // over the surface, under the pieces' centres
}

TEST_F(Guide, MedLongLineRunsThroughThePiecesToTheSide) {
  struct Case {
    const char* what;
    float yaw;
    Vec3 from;
    float length;
  };
  const Case cases[] = {
      {"straight up the board, through the queen", 0.0f, kStrikerSpot, 9.5f + 13.9f},
      {"across to the right side", 90.0f, kStrikerSpot, 13.9f},
      {"to the left side from off centre", 270.0f, {4.0f, 3.6f, -9.5f}, 13.9f + 4.0f},
      {"slanting to the right side", 45.0f, kStrikerSpot, 13.9f * 1.41421356f},
  };
  layOut({{kQueen, {0.0f, 3.6f, 0.0f}}, {0, {0.0f, 3.6f, 5.0f}}});
  game.guideType = mainScript::MED;
  game.showGuideWithType(mainScript::MED);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aim(c.yaw, c.from);
    ASSERT_TRUE(longLineShown());
    EXPECT_NEAR(longLineLength(), c.length, 0.02f);
    expectVec(game.guideFullLineTransform->position(), game.guideMainLineTransform->position());
    expectVec(game.guideFullLineTransform->eulerAngles(), {0.0f, c.yaw, 0.0f});
    EXPECT_FALSE(mainLineShown());
    EXPECT_FALSE(ringShown());
  }
}

}  // namespace
