// The contact prediction along the aim, the strike and its shot record, the bank factor and the
// starting power of the set-power slider, on a board cleared and set by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/sceneNames.h"
#include "support/gameWorld.h"
#include "support/vectors.h"

using testing_support::expectVec;

namespace {

using engine::Vec3;
using testing_support::GameWorld;

// Checks what the aim prediction computes and what a strike makes of it. Tests that strike place
// coins, aim, call `predictContact` and then `hitTheBall`, in that order, because the strike
// copies the guide values left by the last prediction instead of working them out again. Speed
// comes out as 90 times the power along the aim, times 1.5 for some bank shots. Results are read
// straight after the call, with no frame run in between, so nothing has moved yet.
constexpr float kY = scene::sizes::kPieceY;
// Centre distance of the striker's cast sphere touching a coin.
constexpr float kTouch = mainScript::sCastRadiusStriker + scene::sizes::kCoinRadius;

// Unit vector in the board's plane for a yaw: 0 gives +z, 90 gives +x, and 60 gives about (0.87,
// 0, 0.5).
Vec3 yawDir(float degrees) {
  const float r = glm::radians(degrees);
  return {std::sin(r), 0.0f, std::cos(r)};
}

// Scene started; every piece is off the board until a test places it.
struct Strike : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  // The first frame starts the scene, and the flags are set after it. A strike does nothing during
  // game over, and the computer's shots get no bank factor, so both flags are cleared. The balls
  // are marked as standing so that a test can see the strike end the rest.
  Strike() {
    world.frame();
    for (engine::GameObject* piece : game.ballsArray) piece->setActive(false);
    game.bGameOver = false;
    game.aiPlaying = false;
    gameState(world.scene).ballIsStanding = true;
  }
  // Also clears the velocity, so a piece reused from an earlier case starts at rest.
  engine::GameObject& place(int index, const Vec3& at) {
    engine::GameObject& piece = *game.ballsArray[size_t(index)];
    piece.setActive(true);
    piece.transform().setPosition(at);
    game.ballsRigidbodyArray[size_t(index)]->setVelocity(Vec3(0.0f));
    return piece;
  }
  // Moves the striker and the cue together, since the cue's yaw gives the aim. The guide stays as
  // it was until `predictContact` is called.
  void aimFrom(const Vec3& striker, float yaw) {
    game.thisTransform->setPosition(striker);
    game.cueParentObj->transform().setPosition(striker);
    game.cueParentObj->transform().setEulerAngles({0.0f, yaw, 0.0f});
  }
  // The predicted direction of the striker after the contact, read from the guide's marker; it is
  // not the direction of the strike.
  Vec3 strikerDir() const { return game.guideDirStrikerTrans->forward(); }
  Vec3 strikerVelocity() const { return game.thisRigidbody->velocity(); }
};

TEST_F(Strike, StraightShotAtAPieceFollowsThroughAlongTheLineOfCentres) {
  place(0, {0.0f, kY, 0.0f});
  aimFrom({0.0f, kY, -5.0f}, 0.0f);
  game.predictContact();

  EXPECT_NEAR(game.guideTempAngle, 0.0f, 0.05f);
  expectVec(game.lastTargetVector, {0, 0, 1});
  expectVec(strikerDir(), game.lastTargetVector);
  // The ring marks the striker's centre at the moment of contact: the coin lies at z = 0, so the
  // centre stops kTouch short of it.
  expectVec(game.guideColRingPosVec, {0.0f, kY, -kTouch});
  expectVec(game.guideColRing->transform().position(), game.guideColRingPosVec);
  expectVec(game.guideDirStrikerTrans->position(), game.guideColRingPosVec);
  // Just inside the contact point: 0.69 past it, towards the piece.
  expectVec(game.guideDirTargetTrans->position(),
            {0.0f, kY, -scene::sizes::kCoinRadius + mainScript::sCastRadiusStriker});
  expectVec(game.guideReflectDirVec, {0, 0, -1});
  // Index 0 of the array holds the piece named "1".
  EXPECT_EQ(game.lineHit.collider->gameObject().name(), "1");
}

// The piece sits off the aim line so that the striker's sphere meets it at the given cut angle,
// on the right (+x) or the left of the line; the striker comes from behind.
TEST_F(Strike, CutShotsDeflectTheStrikerAwayFromTheTargetUpToAQuarterTurn) {
  // The deflection is 1.8 times the cut, capped at 90: 25 gives 45, 49 gives 88.2, 50 gives 90 and
  // 65 still gives 90.
  struct Case {
    float cut;
    float pieceSide;  // +1 right of the aim line, -1 left
    float deflection;
  } cases[] = {
      {25.0f, +1, 45.0f}, {49.0f, +1, 88.2f}, {50.0f, +1, 90.0f}, {65.0f, +1, 90.0f},
      {25.0f, -1, 45.0f}, {49.0f, -1, 88.2f}, {50.0f, -1, 90.0f}, {65.0f, -1, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cut " << c.cut << " side " << c.pieceSide);
    // At contact the centres are kTouch apart, so a sideways offset of kTouch * sin(cut) puts the
    // line between them at exactly the cut angle to the aim.
    const float offset = c.pieceSide * kTouch * std::sin(glm::radians(c.cut));
    place(0, {offset, kY, 0.0f});
    aimFrom({0.0f, kY, -6.0f}, 0.0f);
    game.predictContact();

    EXPECT_NEAR(game.guideTempAngle, c.cut, 0.01f);
    // The target leaves along the line of centres. For a cut of 25 on the right it goes to yaw 25
    // and the striker to 25 - 45 = -20; at 65 the striker goes to 65 - 90 = -25.
    const float targetYaw = c.pieceSide * c.cut;
    expectVec(game.lastTargetVector, yawDir(targetYaw));
    // This angle has no sign, so the direction check after it is what tells left from right.
    EXPECT_NEAR(engine::angleBetween(strikerDir(), game.lastTargetVector), c.deflection, 0.01f);
    // Turned about the vertical towards the other side of the aim line from the target.
    expectVec(strikerDir(), yawDir(targetYaw - c.pieceSide * c.deflection));
  }
}

TEST(StrikerDeflection, FollowsTheCutUpToFiftyAndTheSideOfTheLineOfCentres) {
  // The result takes the opposite sign to `side`, whose size has no effect: 0.1 and -1e-6 still
  // give the full angle. A side of zero, of either sign, gives no deflection even at a cut of 60.
  struct Case {
    float cut, side, deflection;
  } cases[] = {
      {0.0f, 1.0f, 0.0f},    {25.0f, 1.0f, -45.0f}, {49.0f, 2.5f, -88.2f}, {50.0f, 0.1f, -90.0f},
      {80.0f, 1.0f, -90.0f}, {49.0f, -3.0f, 88.2f}, {50.0f, -1.0f, 90.0f}, {90.0f, -1e-6f, 90.0f},
      {30.0f, 0.0f, 0.0f},   {60.0f, -0.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(mainScript::strikerDeflection(c.cut, c.side), c.deflection, 1e-4f)
        << "cut " << c.cut << " side " << c.side;
}

TEST_F(Strike, SideFirstPredictsTheReflection) {
  aimFrom({0.0f, kY, 0.0f}, 60.0f);
  game.predictContact();

  const Vec3 aim = yawDir(60.0f);
  // The sphere's centre stops one cast radius short of the side. Dividing that x distance by the
  // aim's x part, sin 60 or about 0.87, gives the length along the slanted path.
  const float travel = (scene::sizes::kBoardHalfSize - mainScript::sCastRadiusStriker) / aim.x;
  expectVec(game.guideColRingPosVec, Vec3(0.0f, kY, 0.0f) + travel * aim);
  // A side facing along x turns round the x part and keeps z. The target vector then points
  // straight into the side, as there is no line of centres.
  expectVec(game.guideReflectDirVec, {-aim.x, 0.0f, aim.z});
  expectVec(strikerDir(), game.guideReflectDirVec);
  expectVec(game.lastTargetVector, {1, 0, 0});
  EXPECT_TRUE(game.lineHit.collider->gameObject().compareTag(scene::tags::kSide));
}

TEST_F(Strike, CastThatMeetsNothingKeepsTheLastPredictionAndTheStrikeStaysDisarmed) {
  place(0, {0.0f, kY, 0.0f});
  aimFrom({0.0f, kY, -5.0f}, 0.0f);
  game.predictContact();
  // Kept for exact comparison: a cast without a hit must not write to these at all, not even
  // nearly equal values.
  const Vec3 ring = game.guideColRingPosVec, target = game.lastTargetVector;
  const engine::Quat strikerMarker = game.guideDirStrikerTrans->rotation();

  game.cueParentObj->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});  // straight up
  game.predictContact();
  EXPECT_EQ(game.guideColRingPosVec, ring);
  EXPECT_EQ(game.lastTargetVector, target);
  EXPECT_EQ(game.guideDirStrikerTrans->rotation(), strikerMarker);

  game.hitTheBall(0.5f);
  EXPECT_EQ(game.aimColRingPosOnHit, ring) << "the stale prediction is copied";
  EXPECT_FALSE(game.checkFixedUpdateBallTouch);
}

// Aimed at a side, with a piece put on the rebound path so that the second cast meets it after
// the given travel (the cast reports 3 as 2.9999986: the threshold is met to float precision).
TEST_F(Strike, BankFactorNeedsAHumanShotAndMoreThanThreeFreeBeyondTheBounce) {
  // `freeBeyond` is how far the striker's sphere can travel after the bounce before it touches the
  // piece.
  struct Case {
    const char* what;
    bool computer;
    float freeBeyond;
    float factor;
  } cases[] = {
      {"human, exactly 3 free", false, 3.0f, 1.0f}, {"human, 3.01 free", false, 3.01f, 1.5f},
      {"human, 2 free", false, 2.0f, 1.0f},         {"computer, 3.01 free", true, 3.01f, 1.0f},
      {"computer, 10 free", true, 10.0f, 1.0f},
  };
  const Vec3 strikerPos{0.0f, kY, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The piece from the case before would still be on the board and could disturb the first cast.
    game.ballsArray[0]->setActive(false);
    aimFrom(strikerPos, 60.0f);
    game.predictContact();
    // Placed after the prediction, because the rebound direction is known only then. Adding kTouch
    // to the free distance sets the piece's centre where the sphere touches it after exactly that
    // travel.
    place(0, game.guideColRingPosVec + (c.freeBeyond + kTouch) * strikerDir());
    game.aiPlaying = c.computer;
    // Marker values: a strike that meets a side first must leave the speed and target of the
    // record alone.
    game.velocityOnHit = 7.0f;
    game.firstTargetBallToHit = game.ballsArray[5];

    game.hitTheBall(0.8f);
    // With power 0.8 the speed is 90 * 0.8 = 72, and the factor of 1.5 raises it to 108.
    expectVec(strikerVelocity(), yawDir(60.0f) * 90.0f * 0.8f * c.factor);
    EXPECT_FALSE(game.checkFixedUpdateBallTouch) << "a side first never arms the contact";
    EXPECT_EQ(game.velocityOnHit, 7.0f);
    EXPECT_EQ(game.firstTargetBallToHit, game.ballsArray[5]);
    expectVec(game.cueBallReboundVector, game.guideReflectDirVec);
    expectVec(game.aimColRingPosOnHit, game.guideColRingPosVec);
  }
}

TEST_F(Strike, BankShotWithAnOpenBoardGetsTheFactor) {
  aimFrom({0.0f, kY, 0.0f}, 60.0f);
  game.predictContact();
  game.hitTheBall(1.0f);
  // Without a piece on the rebound path the human shot gets the factor at full power: 90 * 1.5 =
  // 135.
  EXPECT_NEAR(glm::length(strikerVelocity()), 135.0f, 1e-3f);
}

// Piece 2 is first on the line; piece 3 lies behind it on the same line and piece 4 close by
// off it.
TEST_F(Strike, PieceFirstStrikeFreezesTheShotRecord) {
  // Power is not capped at 1: 1.4 gives 90 * 1.4 = 126.
  struct Case {
    float power, speed;
  } cases[] = {{1.4f, 126.0f}, {1.0f, 90.0f}, {0.25f, 22.5f}};
  const float cut = 30.0f;
  const Vec3 strikerPos{-2.0f, kY, -9.5f};
  const float yaw = 20.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    world.audio.clear();
    const Vec3 aim = yawDir(yaw), across = yawDir(yaw + 90.0f);
    // The point 8 along the aim is the reference for all three pieces. The target sits half of
    // kTouch to its side, since sin 30 = 0.5, which makes the cut 30 degrees.
    const Vec3 onLine = strikerPos + 8.0f * aim;
    engine::GameObject& target = place(2, onLine + kTouch * std::sin(glm::radians(cut)) * across);
    place(3, onLine + 4.0f * aim);
    place(4, onLine - 2.0f * across);
    aimFrom(strikerPos, yaw);
    game.predictContact();
    const Vec3 ring = game.guideColRingPosVec, rebound = strikerDir();
    game.strikeCount = 4;
    // Everything the strike should reset is first set the other way, so the checks below cannot
    // pass on values that were already right.
    game.collidedWithSide = game.ballPottedInThisTurn = game.firstBallTouched = game.cueBallPotted =
        true;
    game.thisColliderComp->setTrigger(true);
    game.rackRotateTouchTriggerObj->setActive(true);
    game.guiBallDisplayObj->setActive(true);
    game.showGuideWithType(mainScript::MED);
    game.showBottomBlinkingText("Place the striker");

    game.hitTheBall(c.power);
    expectVec(strikerVelocity(), aim * c.speed);
    EXPECT_NEAR(game.velocityOnHit, c.speed, 1e-3f);
    EXPECT_TRUE(game.checkFixedUpdateBallTouch);
    EXPECT_EQ(game.firstTargetBallToHit, &target);
    EXPECT_NEAR(game.angleOnHit, cut, 0.01f);
    EXPECT_NEAR(game.cueBallToAimColRingDistanceOnHit, glm::distance(strikerPos, ring), 1e-4f);
    expectVec(game.cueBallPosOnHit, strikerPos);
    EXPECT_EQ(game.aimColRingPosOnHit, ring);
    EXPECT_EQ(game.cueBallReboundVector, rebound);

    EXPECT_EQ(game.strikeCount, 5);
    EXPECT_FALSE(gameState(world.scene).ballIsStanding);
    EXPECT_FALSE(game.collidedWithSide);
    EXPECT_FALSE(game.ballPottedInThisTurn);
    EXPECT_FALSE(game.firstBallTouched);
    EXPECT_FALSE(game.cueBallPotted);
    EXPECT_FALSE(game.thisColliderComp->isTrigger());
    EXPECT_FALSE(game.rackRotateTouchTriggerObj->activeSelf());
    EXPECT_FALSE(game.guiBallDisplayObj->activeSelf());
    EXPECT_FALSE(game.guideFullLine->activeSelf()) << "the guide is hidden";
    EXPECT_FALSE(game.bottomBlinkingTextObj->activeSelf());
    // An assertion, not an expectation, since the next lines index the list. The clip is checked
    // by its prefix alone, and the volume must be full even at power 0.25.
    ASSERT_EQ(world.audio.plays().size(), 1u);
    EXPECT_EQ(world.audio.plays()[0].clip.rfind("Sounds/strike-", 0), 0u);
    EXPECT_FLOAT_EQ(world.audio.plays()[0].volume, 1.0f);
    // The strike ended the rest, so it is restored for the next case.
    gameState(world.scene).ballIsStanding = true;
  }
}

// The break from the middle of player 1's baseline, straight up the board into the rack: the
// first piece met is the one whose contact comes earliest along the line.
TEST_F(Strike, BreakIntoTheRackTargetsTheFirstPieceOnTheLine) {
  game.gameMode = mainScript::CLASSIC;
  // Brings back the pieces that the fixture took off the board.
  game.activateBalls(true);
  const Vec3 strikerPos = mainScript::CUEBALL_START_POS;
  const engine::GameObject* first = nullptr;
  float firstTravel = 1e9f, firstOffset = 0.0f;
  for (engine::GameObject* piece : game.ballsArray) {
    const Vec3 at = piece->transform().position() - strikerPos;
    // With the aim along +z, x is the distance off the line. A piece kTouch or more away is not
    // met, and skipping it also keeps the square root below from a negative argument.
    if (!piece->activeSelf() || std::abs(at.x) >= kTouch) continue;
    // The travel at which the striker's centre is exactly kTouch from the piece. A piece straight
    // ahead at z = 10 would give 10 - kTouch; one off the line is met later in its depth, so the
    // nearest piece need not be the first one met.
    const float travel = at.z - std::sqrt(kTouch * kTouch - at.x * at.x);
    if (travel >= firstTravel) continue;
    first = piece;
    firstTravel = travel;
    firstOffset = at.x;
  }
  ASSERT_NE(first, nullptr);
  aimFrom(strikerPos, 0.0f);
  game.predictContact();
  EXPECT_NEAR(game.guideColRingPosVec.z, strikerPos.z + firstTravel, 1e-3f);

  game.hitTheBall(1.0f);
  EXPECT_EQ(game.firstTargetBallToHit, first);
  // The cut follows from the offset by the reverse of the placing rule in the cut tests:
  // asin(offset / kTouch).
  EXPECT_NEAR(game.angleOnHit, glm::degrees(std::asin(std::abs(firstOffset) / kTouch)), 0.01f);
  EXPECT_NEAR(game.cueBallToAimColRingDistanceOnHit, firstTravel, 1e-3f);
  EXPECT_EQ(game.strikeCount, 1);
}

TEST_F(Strike, ComputerStrikeAtAPieceKeepsItsSpeed) {
  place(0, {0.0f, kY, 0.0f});
  aimFrom({0.0f, kY, -5.0f}, 0.0f);
  game.aiPlaying = true;
  game.predictContact();
  game.hitTheBall(10.0f);
  // Neither a cap nor a factor applies to the computer's shot: 90 * 10 = 900.
  expectVec(strikerVelocity(), {0.0f, 0.0f, 900.0f});
  EXPECT_NEAR(game.velocityOnHit, 900.0f, 1e-2f);
  EXPECT_TRUE(game.checkFixedUpdateBallTouch);
}

TEST_F(Strike, StrikeDuringGameOverDoesNothing) {
  place(0, {0.0f, kY, 0.0f});
  aimFrom({0.0f, kY, -5.0f}, 0.0f);
  game.predictContact();
  // Set after a valid prediction, so the strike has a target ready and game over is what holds it
  // back. The values that follow differ from what a strike would leave.
  game.bGameOver = true;
  game.strikeCount = 3;
  game.checkFixedUpdateBallTouch = false;
  game.velocityOnHit = 5.0f;
  game.thisColliderComp->setTrigger(true);
  game.rackRotateTouchTriggerObj->setActive(true);
  world.audio.clear();

  game.hitTheBall(1.0f);
  EXPECT_EQ(game.strikeCount, 3);
  EXPECT_TRUE(gameState(world.scene).ballIsStanding);
  EXPECT_EQ(strikerVelocity(), Vec3(0.0f));
  EXPECT_FALSE(game.checkFixedUpdateBallTouch);
  EXPECT_EQ(game.velocityOnHit, 5.0f);
  EXPECT_TRUE(game.thisColliderComp->isTrigger());
  EXPECT_TRUE(game.rackRotateTouchTriggerObj->activeSelf());
  EXPECT_TRUE(world.audio.plays().empty());
}

TEST_F(Strike, ZeroPowerStrikeCountsAndEndsTheRest) {
  place(0, {0.0f, kY, 0.0f});
  aimFrom({0.0f, kY, -5.0f}, 0.0f);
  game.predictContact();
  game.strikeCount = 0;
  game.velocityOnHit = 5.0f;

  // A strike without power still counts, arms the contact check and overwrites the recorded speed
  // of 5 with 0.
  game.hitTheBall(0.0f);
  EXPECT_EQ(game.strikeCount, 1);
  EXPECT_FALSE(gameState(world.scene).ballIsStanding);
  EXPECT_EQ(strikerVelocity(), Vec3(0.0f));
  EXPECT_TRUE(game.checkFixedUpdateBallTouch);
  EXPECT_EQ(game.velocityOnHit, 0.0f);
}

TEST_F(Strike, InitialPowerDependsOnTheSchemeOfThePlayerOnTurnAndTheBreak) {
  engine::ui::Slider& slider = *game.setPowerSliderObj->getComponent<engine::ui::Slider>();
  std::vector<float> handled;
  // Records each value the slider reports, to tell a change that notifies from a silent one.
  slider.onValueChanged.add([&](float v) { handled.push_back(v); });
  // With the set-power scheme the break, at strike count 0, starts at 0.95 and later shots at
  // 0.55. The other schemes start at 0 whatever the count.
  struct Case {
    mainScript::CONTROLS scheme;
    int strikeCount;
    float power;
  } cases[] = {
      {mainScript::SET_POWER, 0, 0.95f},  {mainScript::SET_POWER, 1, 0.55f},
      {mainScript::SET_POWER, 0, 0.95f},  {mainScript::SET_POWER, 12, 0.55f},
      {mainScript::POWER_FLICK, 0, 0.0f}, {mainScript::DRAG_CUE, 0, 0.0f},
      {mainScript::POWER_FLICK, 7, 0.0f}, {mainScript::DRAG_CUE, 7, 0.0f},
  };
  gameState(world.scene).currentTurn = PLAYER_2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << " strikes " << c.strikeCount);
    // Player 2 is on turn and uses the second entry. The first gets a scheme with a different
    // result, so reading the wrong player's entry would fail.
    game.controlMode = {
        c.scheme == mainScript::SET_POWER ? mainScript::DRAG_CUE : mainScript::SET_POWER, c.scheme};
    game.strikeCount = c.strikeCount;
    // Set silently, to a value no case expects, so that a slider left alone can be told from one
    // that was set.
    slider.setValueWithoutNotify(0.3f);
    game.strikePowerVal = game.cueDistance = 0.7f;
    handled.clear();

    game.setInitialStrikePower();
    EXPECT_FLOAT_EQ(game.strikePowerVal, c.power);
    EXPECT_FLOAT_EQ(game.cueDistance, c.power);
    if (c.scheme == mainScript::SET_POWER) {
      EXPECT_FLOAT_EQ(slider.value(), c.power);
      // Exactly one notification, carrying the new power.
      EXPECT_EQ(handled, std::vector<float>{c.power}) << "the slider's change handler ran";
    } else {
      // The other schemes reset the power but must leave the slider and its handler untouched.
      EXPECT_FLOAT_EQ(slider.value(), 0.3f);
      EXPECT_TRUE(handled.empty());
    }
  }
}

}  // namespace
