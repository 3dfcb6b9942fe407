// The aiming guide during an aim at rest: which parts each guide type shows, the short line on
// the striker up to the first contact, the target arrow over pieces only and on human turns,
// and the long line that runs through the pieces to the side.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "scene/sceneNames.h"
#include "support/gameWorld.h"
#include "support/vectors.h"

using testing_support::expectVec;

namespace {

using engine::Vec3;
using testing_support::GameWorld;
using G = mainScript::GUIDE_TYPE;

constexpr double kDt = 0.01;
constexpr int kQueen = 18;
const Vec3 kStrikerSpot(0.0f, 3.6f, -9.5f);
const Vec3 kBoardCentre(0.0f, 3.6f, 0.0f);
constexpr float kAtQueen = 0.0f, kAtRightSide = 90.0f;  // aim yaws from the striker spot
constexpr float kContactGap = 0.5f + 0.69f;             // coin radius + striker radius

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
    gameState(world.scene).ballIsStanding = true;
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
  // The striker at `from`, aimed along `yaw`, then one frame.
  void aim(float yaw, const Vec3& from = kStrikerSpot) {
    game.thisTransform->setPosition(from);
    game.cueParentObj->transform().setPosition(from);
    game.cueParentObj->transform().setEulerAngles({0.0f, yaw, 0.0f});
    game.inputToRotTarget.x = game.inputToRotValue.x = yaw;  // the aim section keeps the yaw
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

TEST_F(Guide, MainLineSitsOnTheStrikerAlongTheAim) {
  layOut({});
  game.guideType = mainScript::FULL;
  game.showGuideWithType(mainScript::FULL);
  const float ownHeight = game.guideMainLineTransform->position().y;
  aim(30.0f, {3.0f, 3.6f, -9.5f});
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

TEST_F(Guide, MainLineEndsShortOfTheContactRing) {
  struct Case {
    const char* what;
    Vec3 queen;
    float yaw, length;
  };
  const Case cases[] = {
      {"at the queen", kBoardCentre, kAtQueen, 9.5f - kContactGap - 0.54f},
      {"at the right side", kBoardCentre, kAtRightSide, 13.9f - 0.69f - 0.54f},
      {"at a queen nearly touching: no line, never a backward one",
       {0.0f, 3.6f, -9.5f + kContactGap + 0.2f},
       kAtQueen,
       0.0f},
  };
  for (G type : {mainScript::FULL, mainScript::NO}) {
    game.guideType = type;
    game.showGuideWithType(type);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(game.guideNames[size_t(type)]) + ", " + c.what);
      layOut({{kQueen, c.queen}});
      aim(c.yaw);
      EXPECT_NEAR(mainLineLength(), c.length, 0.02f);
    }
  }
}

TEST_F(Guide, LongShowsTheTargetArrowOverPiecesOnHumanTurnsOnly) {
  layOut({{kQueen, kBoardCentre}});
  game.guideType = mainScript::LONG;
  game.showGuideWithType(mainScript::LONG);
  struct Step {
    const char* what;
    bool computer;
    float yaw;
    bool targetArrow;
  };
  const Step steps[] = {
      {"human, at the queen", false, kAtQueen, true},
      {"human, at the side", false, kAtRightSide, false},
      {"human, back at the queen", false, kAtQueen, true},
      {"computer, at the side", true, kAtRightSide, false},
      {"computer, at the queen", true, kAtQueen, false},
      {"human again, at the queen", false, kAtQueen, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    game.aiPlaying = s.computer;
    aim(s.yaw);
    EXPECT_EQ(targetArrowShown(), s.targetArrow);
    EXPECT_TRUE(strikerArrowShown());
    EXPECT_TRUE(mainLineShown());
    EXPECT_TRUE(ringShown());
    EXPECT_FALSE(longLineShown());
  }
}

TEST_F(Guide, OverASideTheStrikerArrowFollowsTheReflection) {
  layOut({});
  game.guideType = mainScript::LONG;
  game.showGuideWithType(mainScript::LONG);
  aim(60.0f);
  ASSERT_TRUE(strikerArrowShown());
  const Vec3 in(std::sin(glm::radians(60.0f)), 0.0f, std::cos(glm::radians(60.0f)));
  expectVec(game.guideDirStrikerTrans->forward(), {-in.x, 0.0f, in.z});  // off the right side
  expectVec(game.guideColRingTransform->position(), game.guideColRingPosVec);
  EXPECT_NEAR(game.guideColRingPosVec.x, 13.9f - 0.69f, 0.02f);
}

// Only LONG ever turns an arrow on, whatever the aim meets; NO draws nothing and still predicts.
TEST_F(Guide, OtherTypesNeverShowArrowsAndNoStillPredicts) {
  const Vec3 queen(2.0f, 3.6f, 0.0f);
  layOut({{kQueen, queen}});
  const float atQueen = glm::degrees(std::atan2(2.0f, 9.5f));
  for (G type : {mainScript::FULL, mainScript::MED, mainScript::NO}) {
    SCOPED_TRACE(game.guideNames[size_t(type)]);
    game.guideType = type;
    game.showGuideWithType(type);
    for (float yaw : {atQueen, kAtRightSide, atQueen}) {
      SCOPED_TRACE(yaw);
      game.guideColRingPosVec = Vec3(0.0f);
      aim(yaw);
      EXPECT_FALSE(targetArrowShown());
      EXPECT_FALSE(strikerArrowShown());
      EXPECT_EQ(mainLineShown(), type == mainScript::FULL);
      EXPECT_EQ(ringShown(), type == mainScript::FULL);
      EXPECT_EQ(longLineShown(), type == mainScript::MED);
      EXPECT_GT(glm::length(game.guideColRingPosVec), 1.0f);  // refreshed this frame
    }
    // Straight at the queen's centre: the ring sits where the striker touches her.
    const Vec3 touch = queen - kContactGap * glm::normalize(queen - kStrikerSpot);
    EXPECT_NEAR(glm::distance(game.guideColRingPosVec, touch), 0.0f, 0.02f);
  }
}

// The settings screen changes only guideType: the frame steps follow it at once, the parts shown
// wait for the next showGuideWithType.
TEST_F(Guide, TypeChangedMidAimTakesFullEffectAtTheNextShow) {
  layOut({{kQueen, kBoardCentre}});
  game.guideType = mainScript::LONG;
  game.showGuideWithType(mainScript::LONG);
  aim(kAtQueen);
  ASSERT_TRUE(targetArrowShown());

  game.guideType = mainScript::MED;
  aim(kAtRightSide);
  EXPECT_FALSE(targetArrowShown());  // hidden over a side whatever the type
  aim(kAtQueen);
  EXPECT_FALSE(targetArrowShown());  // and not shown again: no longer LONG
  EXPECT_TRUE(strikerArrowShown());
  EXPECT_FALSE(longLineShown());
  EXPECT_NEAR(longLineLength(), 9.5f + 13.9f, 0.02f);  // drawn already, shown at the next show

  game.showGuideWithType(game.guideType);
  EXPECT_TRUE(longLineShown());
  EXPECT_FALSE(strikerArrowShown());
  EXPECT_FALSE(mainLineShown());
}

}  // namespace
