// What the game adds to the board's simulation, on the whole game: the damping rule and the
// striker's spin, the scripted first contact and the break spread, the scripted rail bounce,
// the pocket pull and report, the contact sounds, and the full-power feel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics/eachHolesForce.h"
#include "physics/holesTrigger.h"
#include "scene/sceneNames.h"
#include "support/gameWorld.h"

namespace {

using engine::Rigidbody;
using engine::Vec3;
using testing_support::GameWorld;
namespace sizes = scene::sizes;
namespace paths = scene::paths;

constexpr double kStep = 0.02;  // one frame, one physics step
constexpr float kY = sizes::kPieceY;
constexpr float kContactDistance = sizes::kCoinRadius + sizes::kStrikerRadius;

Vec3 yawDirection(float degrees) {
  const float a = glm::radians(degrees);
  return {std::sin(a), 0, std::cos(a)};
}

bool near(const Vec3& a, const Vec3& b, float eps) { return glm::distance(a, b) <= eps; }

// Length of the path its object has travelled, sampled at every physics step.
struct PathMeter : engine::Behaviour<PathMeter> {
  void fixedUpdate() override {
    const Vec3 p = transform().position();
    if (started) travelled += glm::distance(p, last);
    last = p;
    started = true;
  }
  Vec3 last{0.0f};
  bool started = false;
  float travelled = 0.0f;
};

struct BoardPhysics : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  BoardPhysics() {
    world.frame(kStep);            // scene start: every piece is off the board
    game.collidedWithSide = true;  // no shot pending: contacts are the simulation's
    world.audio.clear();
  }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(kStep);
  }
  Rigidbody& pieceBody(int index) { return *game.ballsRigidbodyArray[size_t(index)]; }
  Vec3 piecePos(int index) { return game.ballsArray[size_t(index)]->transform().position(); }
  void putPiece(int index, const Vec3& at, const Vec3& velocity = Vec3(0.0f)) {
    game.ballsArray[size_t(index)]->setActive(true);
    put(pieceBody(index), at, velocity);
  }
  void putStriker(const Vec3& at, const Vec3& velocity) { put(*game.thisRigidbody, at, velocity); }
  static void put(Rigidbody& body, const Vec3& at, const Vec3& velocity) {
    body.transform().setPosition(at);
    body.setConstraints(engine::kFreezePositionY);
    body.setVelocity(velocity);
  }
  float strikerSpeed() const { return glm::length(game.thisRigidbody->velocity()); }

  // Plays whose clip path starts with prefix.
  std::vector<engine::RecordingAudio::Record> plays(const std::string& prefix) const {
    std::vector<engine::RecordingAudio::Record> out;
    for (const auto& p : world.audio.plays())
      if (p.clip.rfind(prefix, 0) == 0) out.push_back(p);
    return out;
  }

  // A shot at piece `target` lying at `at`, along `aim`, cut by `angle` degrees: the shot record
  // the strike would freeze, and the striker under way from `run` units before the contact.
  struct Shot {
    Vec3 contact, lineOfCentres, rebound;
  };
  Shot armShot(int target, const Vec3& at, const Vec3& aim, float angle, float speed,
               float run = 6.0f) {
    Shot s;
    s.lineOfCentres = engine::angleAxis(angle, engine::kUp) * aim;
    s.contact = at - s.lineOfCentres * kContactDistance;
    const Vec3 across = aim - s.lineOfCentres * glm::dot(aim, s.lineOfCentres);
    s.rebound = angle == 0.0f ? aim : glm::normalize(across);
    putPiece(target, at);
    const Vec3 from = s.contact - aim * run;
    putStriker(from, aim * speed);
    game.velocityOnHit = speed;
    game.cueBallPosOnHit = from;
    game.aimColRingPosOnHit = s.contact;
    game.cueBallToAimColRingDistanceOnHit = run;
    game.lastTargetVector = s.lineOfCentres;
    game.cueBallReboundVector = s.rebound;
    game.angleOnHit = angle;
    game.firstTargetBallToHit = game.ballsArray[size_t(target)];
    game.checkFixedUpdateBallTouch = true;
    game.firstBallTouched = false;
    game.collidedWithSide = false;
    game.strikeCount = 2;
    return s;
  }
  // Steps until the scripted contact has played; the number of steps, or -1. Keeps where the
  // striker was when the step that played it began, and the step before.
  Vec3 atContactStep{0.0f}, atStepBefore{0.0f};
  int stepsToFirstContact(int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      atStepBefore = atContactStep;
      atContactStep = game.thisTransform->position();
      step();
      if (game.firstBallTouched) return n;
    }
    return -1;
  }
  float travelledAt(const Vec3& p) const { return glm::distance(p, game.cueBallPosOnHit); }
};

// ---- damping and spin ---------------------------------------------------------------------

TEST_F(BoardPhysics, DampingTakesTwoOrSixPercentPerStepAndStopsSlowBodies) {
  struct Row {
    float powder, speed, expected;
    float onHit;  // the striker's speed at the strike is damped alongside, but never zeroed
  };
  const Row rows[] = {
      {0.0f, 50.0f, 49.0f, 49.0f},    {0.0f, 4.001f, 4.001f * 0.98f, 4.001f * 0.98f},
      {0.0f, 4.0f, 3.76f, 3.76f},  // exactly 4 takes the slow factor
      {0.0f, 2.0f, 1.88f, 1.88f},     {0.0f, 0.107f, 0.10058f, 0.10058f},
      {0.0f, 0.106f, 0.0f, 0.09964f},  // below 0.1 after the step: stopped dead
      {0.01f, 50.0f, 49.5f, 49.5f},   {0.01f, 3.0f, 2.85f, 2.85f},
      {-0.04f, 10.0f, 9.4f, 9.4f},
  };
  const Vec3 dir = glm::normalize(Vec3(3, 0, 4));
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "powder " << row.powder << " speed " << row.speed);
    gameState(world.scene).powderAmountVal = row.powder;
    putStriker(Vec3(-5, kY, -5), dir * row.speed);
    putPiece(0, Vec3(5, kY, -5), dir * row.speed);
    game.velocityOnHit = row.speed;
    step();
    const float tolerance = 1e-5f * row.speed;
    EXPECT_NEAR(strikerSpeed(), row.expected, tolerance);
    EXPECT_NEAR(glm::length(pieceBody(0).velocity()), row.expected, tolerance);
    EXPECT_NEAR(game.velocityOnHit, row.onHit, tolerance);
  }
}

TEST_F(BoardPhysics, PocketedPiecesAreNotDamped) {
  putPiece(1, Vec3(-5, kY, 0));
  game.ballsArray[1]->setActive(false);
  pieceBody(1).setVelocity(Vec3(0, 0, 10));
  step();
  EXPECT_EQ(pieceBody(1).velocity(), Vec3(0, 0, 10));
}

TEST_F(BoardPhysics, StrikerMeshSpinsWithSpeedUpToEightDegreesAStep) {
  struct Row {
    float speed, degrees;  // about the world vertical in one step
  };
  const Row rows[] = {{5.0f, -0.6f * 4.9f},
                      {10.0f, -0.6f * 9.8f},
                      {40.0f, -8.0f},
                      {0.2f, -0.6f * 0.188f},
                      {0.104f, 0.0f}};  // stopped by the damping first
  for (const Row& row : rows) {
    SCOPED_TRACE(row.speed);
    putStriker(Vec3(0, kY, -5), Vec3(0, 0, row.speed));
    const float before = game.cueBallMeshTrans->eulerAngles().y;
    step();
    EXPECT_NEAR(engine::deltaAngle(before, game.cueBallMeshTrans->eulerAngles().y), row.degrees,
                1e-3f);
  }
}

// ---- the scripted first contact -----------------------------------------------------------

TEST_F(BoardPhysics, ScriptedContactSetsBothVelocitiesJustBeforeTouching) {
  struct Row {
    float angle, targetShare, strikerShare;
  };
  const Row rows[] = {
      {0.0f, 1.0f, 0.24f},
      {15.0f, 75.0f / 90.0f, 0.24f},  // at 15 the striker still keeps the fixed share
      {30.0f, 2.0f / 3.0f, 1.0f / 3.0f},
      {80.0f, 1.0f / 9.0f, 8.0f / 9.0f},  // a thin cut: about 0.11 and 0.89
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    // Slow enough that no step carries the striker from beyond 0.3 into the target.
    const Shot shot = armShot(3, Vec3(2, kY, 4), yawDirection(20), row.angle, 12.0f);
    ASSERT_GT(stepsToFirstContact(), 1);
    // In the first step that began within 0.3 of the predicted contact.
    const float threshold = game.cueBallToAimColRingDistanceOnHit - 0.3f;
    EXPECT_GT(travelledAt(atContactStep), threshold);
    EXPECT_LE(travelledAt(atStepBefore), threshold);
    EXPECT_FALSE(game.checkFixedUpdateBallTouch);
    EXPECT_TRUE(game.collidedWithSide);  // later rail contacts are the simulation's
    const float v = game.velocityOnHit;
    EXPECT_TRUE(near(pieceBody(3).velocity(), shot.lineOfCentres * v * row.targetShare, 1e-3f * v));
    EXPECT_TRUE(
        near(game.thisRigidbody->velocity(), shot.rebound * v * row.strikerShare, 1e-3f * v));
    EXPECT_FALSE(game.thisRigidbody->isKinematic());
    EXPECT_FALSE(game.isInvoking("setCueBallNonKinematicInvoke"));  // no break spread
    const auto hits = plays("Sounds/ball-hit-");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].source, paths::kStriker);
    world.audio.clear();
  }
}

TEST_F(BoardPhysics, ScriptedContactPlaysOnlyWhenArmedAndNotAtRest) {
  struct Row {
    const char* what;
    bool armed, touched, standing, fires;
  };
  const Row rows[] = {
      {"armed", true, false, false, true},
      {"not armed", false, false, false, false},
      {"first coin already touched", true, true, false, false},
      {"everything at rest", true, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    armShot(3, Vec3(0, kY, 2), yawDirection(0), 0.0f, 30.0f);
    game.checkFixedUpdateBallTouch = row.armed;
    game.firstBallTouched = row.touched;
    gameState(world.scene).ballIsStanding = row.standing;
    step(12);  // well past the predicted contact: it would have played
    EXPECT_EQ(game.collidedWithSide, row.fires);
    EXPECT_EQ(game.checkFixedUpdateBallTouch, row.armed && !row.fires);
    world.audio.clear();
    gameState(world.scene).ballIsStanding = false;
  }
}

TEST_F(BoardPhysics, ScriptedContactNeverPlaysTwiceInAShot) {
  armShot(3, Vec3(0, kY, 2), yawDirection(0), 60.0f, 30.0f);
  ASSERT_GT(stepsToFirstContact(), 0);
  // Stopped by hand: a second scripted contact would set it going again.
  pieceBody(3).setVelocity(Vec3(0.0f));
  step(5);
  EXPECT_EQ(pieceBody(3).velocity(), Vec3(0.0f));
  EXPECT_EQ(plays("Sounds/ball-hit-").size(), 1u);
  EXPECT_FALSE(game.checkFixedUpdateBallTouch);
}

TEST_F(BoardPhysics, FirstStrikeOfARackSpreadsItAndReleasesTheStrikerLater) {
  struct Row {
    const char* what;
    int target;    // piece index of the first target
    int inactive;  // a break-table piece off the board, or -1
  };
  const Row rows[] = {
      {"a plain coin first", 2, -1},
      {"a break-table coin first", 12, -1},
      {"the queen first", 18, -1},
      {"a break-table coin pocketed", 2, 14},
  };
  // Apart, so that one step of the simulation changes no velocity.
  const Vec3 spots[] = {{-8, kY, 6}, {-4, kY, 6}, {0, kY, 8}, {4, kY, 6}, {8, kY, 6}};
  const int spread[] = {9, 12, 14, 15, 18};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (int i = 0; i < 5; ++i)
      if (spread[i] != row.target) putPiece(spread[i], spots[i]);
    const Vec3 targetAt = row.target == 2 ? Vec3(0, kY, 0) : Vec3(2, kY, 0);
    const Shot shot = armShot(row.target, targetAt, yawDirection(0), 10.0f, 60.0f);
    if (row.inactive >= 0) game.ballsArray[size_t(row.inactive)]->setActive(false);
    game.gameMode = mainScript::CLASSIC;
    game.strikeCount = 1;
    ASSERT_GT(stepsToFirstContact(), 0);

    const float v = game.velocityOnHit;
    EXPECT_EQ(game.breakForceArray, &game.breakForce8BallArray);
    for (int index : {9, 12, 14, 15}) {
      SCOPED_TRACE(index);
      if (index == row.inactive) {
        EXPECT_FALSE(game.ballsArray[size_t(index)]->activeSelf());
        EXPECT_EQ(pieceBody(index).velocity(), Vec3(0.0f));
      } else if (index != row.target) {
        EXPECT_TRUE(near(pieceBody(index).velocity(), shot.lineOfCentres * v * 0.25f, 1e-3f * v));
      }
    }
    if (row.target != 18) {
      EXPECT_TRUE(near(pieceBody(row.target).velocity(),
                       shot.lineOfCentres * v * (1.0f - 10.0f / 90.0f), 1e-3f * v));
    }
    // The queen goes towards -x whatever she was.
    EXPECT_TRUE(near(pieceBody(18).velocity(), Vec3(-0.25f * v, 0, 0), 1e-3f * v));

    // Frozen at the contact, released at a fifth of the speed at the strike's record.
    const Vec3 frozenAt = game.thisTransform->position();
    EXPECT_TRUE(game.thisRigidbody->isKinematic());
    EXPECT_TRUE(game.isInvoking("setCueBallNonKinematicInvoke"));
    step();
    EXPECT_FALSE(game.isInvoking("setCueBallNonKinematicInvoke"));
    EXPECT_FALSE(game.thisRigidbody->isKinematic());
    EXPECT_TRUE(near(game.thisTransform->position(), frozenAt, 1e-4f));
    EXPECT_TRUE(
        near(game.thisRigidbody->velocity(), shot.rebound * game.velocityOnHit / 5.0f, 1e-4f * v));
    step();
    EXPECT_GT(glm::distance(game.thisTransform->position(), frozenAt), 0.1f);
    for (int index : spread) game.ballsArray[size_t(index)]->setActive(false);
    game.ballsArray[size_t(row.target)]->setActive(false);
  }
}

TEST_F(BoardPhysics, NoSpreadInAChallengeNorAfterTheFirstStrike) {
  struct Row {
    mainScript::GAME_MODE mode;
    int strikeCount;
  };
  const Row rows[] = {
      {mainScript::CHALLENGES, 1}, {mainScript::CLASSIC, 2}, {mainScript::PRACTICE, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.mode << " strike " << row.strikeCount);
    putPiece(9, Vec3(-6, kY, 6));
    putPiece(18, Vec3(6, kY, 6));
    const Shot shot = armShot(2, Vec3(0, kY, 0), yawDirection(0), 0.0f, 50.0f);
    game.gameMode = row.mode;
    game.strikeCount = row.strikeCount;
    ASSERT_GT(stepsToFirstContact(), 0);
    EXPECT_EQ(pieceBody(9).velocity(), Vec3(0.0f));
    EXPECT_EQ(pieceBody(18).velocity(), Vec3(0.0f));
    EXPECT_FALSE(game.thisRigidbody->isKinematic());
    EXPECT_FALSE(game.isInvoking("setCueBallNonKinematicInvoke"));
    EXPECT_TRUE(
        near(game.thisRigidbody->velocity(), shot.rebound * game.velocityOnHit * 0.24f, 1e-2f));
  }
}

// ---- the striker's contacts ---------------------------------------------------------------

TEST_F(BoardPhysics, RailAimedShotIsSnappedAtItsFirstRailContactOnly) {
  // From the baseline at 45 degrees: the +x rail, then the far rail, away from the pockets.
  const float wall = sizes::kBoardHalfSize - sizes::kStrikerRadius;
  const Vec3 from(0, kY, -sizes::kBaselineZ);
  const Vec3 predicted(wall, kY, from.z + wall);
  const Vec3 bounce = yawDirection(-45);
  putStriker(from, yawDirection(45) * 60.0f);
  game.aimColRingPosOnHit = predicted;
  game.cueBallReboundVector = bounce;
  game.collidedWithSide = false;
  game.checkFixedUpdateBallTouch = false;
  ASSERT_TRUE(world.runUntil([&] { return game.collidedWithSide; }, 2.0, kStep));
  EXPECT_EQ(game.thisTransform->position(), predicted);
  EXPECT_LT(engine::angleBetween(game.thisRigidbody->velocity(), bounce), 0.01f);
  const auto first = plays("Sounds/rail-hit");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].source, paths::kRailHitAudio);
  EXPECT_NEAR(first[0].volume, std::clamp(strikerSpeed() / 45.0f, 0.06f, 1.0f), 1e-4f);
  EXPECT_EQ(gameState(world.scene).railHitAudioTransform->position(), predicted);

  // The far rail: the simulation's own bounce, wherever it happens.
  ASSERT_TRUE(world.runUntil([&] { return game.thisRigidbody->velocity().z < 0; }, 2.0, kStep));
  EXPECT_GT(glm::distance(game.thisTransform->position(), predicted), 10.0f);
  EXPECT_NEAR(game.thisTransform->position().z, wall, 0.5f);
  EXPECT_LT(game.thisRigidbody->velocity().x, 0.0f);
}

TEST_F(BoardPhysics, PieceAimedShotThatMeetsARailFirstIsSnappedThenPlaysItsContact) {
  // Along the +x rail, a little towards it; the predicted contact lies beyond the rail contact.
  const Vec3 from(12.6f, kY, -8.0f), predicted(12.9f, kY, 5.0f), target(11.9f, kY, 5.8f);
  const Vec3 lineOfCentres = glm::normalize(target - predicted);
  const Vec3 rebound = glm::normalize(Vec3(-lineOfCentres.z, 0, lineOfCentres.x));
  putPiece(6, target);
  putStriker(from, yawDirection(3) * 20.0f);
  game.velocityOnHit = 20.0f;
  game.cueBallPosOnHit = from;
  game.aimColRingPosOnHit = predicted;
  game.cueBallToAimColRingDistanceOnHit = glm::distance(from, predicted);
  game.lastTargetVector = lineOfCentres;
  game.cueBallReboundVector = rebound;
  game.angleOnHit = 30.0f;
  game.firstTargetBallToHit = game.ballsArray[6];
  game.checkFixedUpdateBallTouch = true;
  game.firstBallTouched = false;
  game.collidedWithSide = false;
  game.strikeCount = 2;

  ASSERT_TRUE(world.runUntil([&] { return game.collidedWithSide; }, 2.0, kStep));
  EXPECT_EQ(game.thisTransform->position(), predicted);
  EXPECT_LT(engine::angleBetween(game.thisRigidbody->velocity(), rebound), 0.01f);
  EXPECT_TRUE(game.checkFixedUpdateBallTouch);
  EXPECT_FALSE(game.firstBallTouched);
  EXPECT_EQ(pieceBody(6).velocity(), Vec3(0.0f));
  step();
  EXPECT_TRUE(game.firstBallTouched);
  const float v = game.velocityOnHit;
  EXPECT_TRUE(near(pieceBody(6).velocity(), lineOfCentres * v * (2.0f / 3.0f), 1e-3f * v));
  EXPECT_TRUE(near(game.thisRigidbody->velocity(), rebound * v / 3.0f, 1e-3f * v));
}

TEST_F(BoardPhysics, StrikerRailContactIsIgnoredBelowTheBoardOrAfterGameOver) {
  struct Row {
    const char* what;
    float y;
    bool gameOver, handled;
  };
  const Row rows[] = {
      {"on the board", kY, false, true},
      {"dropping into a pocket", 3.1f, false, false},
      {"just above the limit", 3.2f, false, true},
      {"after game over", kY, true, false},
  };
  // Over pocket 1, a little short of the +x rail: only there can the striker sink.
  const Vec3 hole = scene::pocketCentre(1);
  const Vec3 elsewhere(0, kY, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    putStriker(Vec3(hole.x, row.y, hole.z), Vec3(30, 0, 0));
    game.aimColRingPosOnHit = elsewhere;
    game.cueBallReboundVector = Vec3(-1, 0, 0);
    game.collidedWithSide = false;
    game.bGameOver = row.gameOver;
    step();  // it meets the rail in this step
    EXPECT_EQ(game.thisTransform->position() == elsewhere, row.handled);
    step(2);
    EXPECT_EQ(game.collidedWithSide, row.handled);
    EXPECT_EQ(plays("Sounds/rail-hit").size(), row.handled ? 1u : 0u);
    game.bGameOver = false;
    putStriker(Vec3(0, kY, 0), Vec3(0.0f));
    world.frames(60, kStep);  // the rail channel falls silent
    world.audio.clear();
  }
}

TEST_F(BoardPhysics, RailSoundWaitsForTheRailChannelAndSkipsGrazingContacts) {
  // Two pieces hit the rail in the same step: one sound.
  putPiece(0, Vec3(11, kY, -4), Vec3(30, 0, 0));
  putPiece(1, Vec3(11, kY, 4), Vec3(30, 0, 0));
  step(10);
  EXPECT_EQ(plays("Sounds/rail-hit").size(), 1u);
  world.audio.clear();
  world.frames(60, kStep);

  // A piece sliding into a rail at a shallow angle bounces off it in silence.
  putPiece(2, Vec3(-13.3f, kY, -2), Vec3(-2, 0, 20));
  step(10);
  EXPECT_GT(pieceBody(2).velocity().x, 0.0f);
  EXPECT_TRUE(plays("Sounds/rail-hit").empty());
  world.audio.clear();

  gameState(world.scene).soundEnabled = false;
  putPiece(3, Vec3(-11, kY, 5), Vec3(-30, 0, 0));
  step(10);
  EXPECT_GT(pieceBody(3).velocity().x, 0.0f);
  EXPECT_TRUE(world.audio.plays().empty());
}

TEST_F(BoardPhysics, StrikerTouchingACoinAfterItsFirstContactSoundsAndCounts) {
  struct Row {
    const char* what;
    bool collided, ballInHand, touched;
  };
  const Row rows[] = {
      {"after a rail bounce", true, false, true},
      {"before any scripted contact", false, false, false},
      {"while placed by hand", true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    putPiece(4, Vec3(0, kY, 0));
    putStriker(Vec3(0, kY, -3), Vec3(0, 0, 20));
    game.firstBallTouched = false;
    game.checkFixedUpdateBallTouch = false;
    game.collidedWithSide = row.collided;
    game.bBallInHand = row.ballInHand;
    step(15);
    EXPECT_EQ(game.firstBallTouched, row.touched);
    const auto hits = plays("Sounds/ball-hit-");
    ASSERT_EQ(hits.size(), 1u);  // the piece itself does not sound for the striker
    EXPECT_EQ(hits[0].source, paths::kStriker);
    game.bBallInHand = false;
    world.audio.clear();
    game.ballsArray[4]->setActive(false);
  }
}

// ---- pieces -------------------------------------------------------------------------------

TEST_F(BoardPhysics, TwoCoinsTouchingSoundOnceFromTheFaster) {
  struct Row {
    const char* what;
    Vec3 a, va, b, vb;
  };
  const Row rows[] = {
      {"one at rest", {-3, kY, 0}, {20, 0, 0}, {0, kY, 0}, {0, 0, 0}},
      {"head on", {-3, kY, 0}, {20, 0, 0}, {0.5f, kY, 0}, {-5, 0, 0}},
      {"a cut", {-3, kY, 0.6f}, {20, 0, 0}, {0, kY, 0}, {0, 0, 0}},
      {"the slower one behind", {0, kY, 0}, {4, 0, 0}, {-3, kY, 0}, {25, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    putPiece(5, row.a, row.va);
    putPiece(6, row.b, row.vb);
    for (int n = 0; n < 30 && plays("Sounds/ball-hit-").empty(); ++n) step();
    const auto hits = plays("Sounds/ball-hit-");
    ASSERT_EQ(hits.size(), 1u);
    const float faster =
        std::max(glm::length(pieceBody(5).velocity()), glm::length(pieceBody(6).velocity()));
    EXPECT_NEAR(hits[0].volume, std::clamp(faster / 30.0f, 0.04f, 1.0f), 1e-4f);
    step(5);
    EXPECT_EQ(plays("Sounds/ball-hit-").size(), 1u);
    world.audio.clear();
  }
}

TEST_F(BoardPhysics, SetAllBallKinematicLeavesPocketedPiecesAlone) {
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
    putPiece(i, Vec3(-9.0f + float(i), kY, 0));
  game.ballsArray[7]->setActive(false);
  game.setAllBallKinematic(true, mainScript::NO_EXCEPTION);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
    EXPECT_EQ(pieceBody(i).isKinematic(), i != 7) << i;
  game.ballsArray[7]->setActive(true);
  game.setAllBallKinematic(false, mainScript::NO_EXCEPTION);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) EXPECT_FALSE(pieceBody(i).isKinematic());
  game.setAllBallKinematic(true, 3);
  EXPECT_FALSE(pieceBody(3).isKinematic());
  EXPECT_TRUE(pieceBody(4).isKinematic());
}

// ---- pockets ------------------------------------------------------------------------------

struct Pockets : BoardPhysics {
  template <class T>
  T& volume(int pocket, const char* name) {
    return *world.scene.find(paths::pocket(pocket) + "/" + name)->getComponent<T>();
  }
  // Launches the body from 2.5 units out along the pocket's diagonal, straight at its centre.
  void launchAtPocket(Rigidbody& body, int pocket, float speed) {
    const Vec3 hole = scene::pocketCentre(pocket);
    const Vec3 in = glm::normalize(Vec3(hole.x, 0, hole.z));
    const Vec3 from = hole - in * 2.5f + Vec3(0.15f, 0, -0.1f);  // a little off-centre
    if (&body == game.thisRigidbody)
      putStriker(from, glm::normalize(hole - from) * speed);
    else
      put(body, from, glm::normalize(hole - from) * speed);
  }
};

TEST_F(Pockets, PullVolumeDrawsTheBodyInAtAClampedSpeedAndLiftsTheFreeze) {
  struct Row {
    float speed, k;
    bool striker;
  };
  const Row rows[] = {
      {5.0f, 15.0f, false}, {100.0f, 70.0f, false}, {5.0f, 15.0f, true}, {100.0f, 70.0f, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.speed << (row.striker ? " striker" : " piece"));
    const int pocket = row.striker ? 1 : 2;
    auto& pull = volume<eachHolesForce>(
        pocket, row.striker ? paths::kHolesForceStriker : paths::kHolesForce);
    auto& other = volume<eachHolesForce>(
        pocket, row.striker ? paths::kHolesForce : paths::kHolesForceStriker);
    pull.targetRigidbody = other.targetRigidbody = nullptr;
    if (!row.striker) game.ballsArray[8]->setActive(true);
    Rigidbody& body = row.striker ? *game.thisRigidbody : pieceBody(8);
    launchAtPocket(body, pocket, row.speed);
    ASSERT_TRUE(world.runUntil([&] { return pull.targetRigidbody != nullptr; }, 2.0, kStep));
    EXPECT_EQ(pull.targetRigidbody, &body);
    EXPECT_EQ(other.targetRigidbody, nullptr);
    EXPECT_EQ(body.constraints() & engine::kFreezePositionY, 0u);
    const Vec3 d = pull.thisPosition - body.transform().position();
    EXPECT_TRUE(near(body.velocity(), Vec3(d.x * row.k, -12.0f, d.z * row.k), 1e-3f));
    // Out of the pocket again, so that the next row enters it afresh.
    put(body, Vec3(0, kY, 0), Vec3(0.0f));
    step();
    if (!row.striker) game.ballsArray[8]->setActive(false);
  }
}

TEST_F(Pockets, FallingPieceSoundsAtTheMouthAndIsReportedByNumberOnce) {
  putPiece(10, Vec3(0, kY, 0));
  launchAtPocket(pieceBody(10), 3, 25.0f);
  auto& report = volume<holesTrigger>(3, paths::kHolesTrigger);
  ASSERT_TRUE(world.runUntil([&] { return report.reportsMade > 0; }, 3.0, kStep));
  // The sound-only volume lies above the report: the drop sounds first.
  const auto drops = plays("Sounds/pocket-");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_FLOAT_EQ(drops[0].volume, 1.0f);
  EXPECT_EQ(drops[0].source, paths::kStriker);
  EXPECT_EQ(report.lastReportedPiece, 11);
  EXPECT_EQ(report.mainScriptScript, &game);
  step(100);  // it settles in the cup, inside the report volume
  EXPECT_EQ(report.reportsMade, 1);
  for (int p : {0, 1, 2}) EXPECT_EQ(volume<holesTrigger>(p, paths::kHolesTrigger).reportsMade, 0);
  EXPECT_EQ(volume<holesTrigger>(3, paths::kHolesSoundTrigger).reportsMade, 0);
}

TEST_F(Pockets, PocketSoundOnlyWithSoundEffectsOn) {
  gameState(world.scene).soundEnabled = false;
  putPiece(10, Vec3(0, kY, 0));
  launchAtPocket(pieceBody(10), 0, 25.0f);
  auto& report = volume<holesTrigger>(0, paths::kHolesTrigger);
  ASSERT_TRUE(world.runUntil([&] { return report.reportsMade > 0; }, 3.0, kStep));
  EXPECT_TRUE(world.audio.plays().empty());
}

TEST_F(Pockets, FreedBodyOutsideAHoleComesToRestUnderThePlaneInsteadOfSinking) {
  struct Row {
    const char* what;
    bool striker;
    Vec3 at;
    float restLow, restHigh;
  };
  const Row rows[] = {
      {"striker on the board", true, {5, kY, -3}, 3.5f, 3.6f},
      {"coin on the board", false, {-6, kY, 8}, 3.3f, 3.4f},
      {"coin by a rail", false, {13.3f, kY, 0}, 3.3f, 3.4f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Rigidbody& body = row.striker ? *game.thisRigidbody : pieceBody(12);
    game.ballsArray[12]->setActive(!row.striker);
    put(body, row.at, Vec3(0.0f));
    body.setConstraints(engine::kFreezeNone);  // as a pull leaves it
    ASSERT_TRUE(world.runUntil(
        [&] {
          return glm::length(body.velocity()) == 0.0f && body.transform().position().y < 3.59f;
        },
        5.0, kStep));
    const Vec3 rest = body.transform().position();
    EXPECT_GT(rest.y, row.restLow);
    EXPECT_LT(rest.y, row.restHigh);
    EXPECT_NEAR(rest.x, row.at.x, 0.05f);
    EXPECT_NEAR(rest.z, row.at.z, 0.05f);
    step(50);
    EXPECT_TRUE(near(body.transform().position(), rest, 1e-3f));
  }
}

TEST_F(Pockets, BodyFlungUpOutOfAPocketStaysUnderTheLidAndOnTheBoard) {
  putPiece(12, Vec3(11, kY, 1));
  pieceBody(12).setConstraints(engine::kFreezeNone);
  pieceBody(12).setVelocity({25, 30, 5});  // as a fast pull into a cup's rim can send it
  float highest = 0.0f;
  ASSERT_TRUE(world.runUntil(
      [&] {
        highest = std::max(highest, piecePos(12).y);
        return glm::length(pieceBody(12).velocity()) == 0.0f;
      },
      10.0, kStep));
  EXPECT_LT(highest, 4.4f - sizes::kCoinRadius + 0.01f);
  const Vec3 rest = piecePos(12);
  EXPECT_LT(std::max(std::abs(rest.x), std::abs(rest.z)), sizes::kBoardHalfSize);
  EXPECT_GT(rest.y, 3.3f);
}

TEST_F(Pockets, StrikerInAPocketIsNoPieceReport) {
  launchAtPocket(*game.thisRigidbody, 0, 20.0f);
  step(100);
  EXPECT_LT(game.thisTransform->position().y, 3.0f);  // it fell
  EXPECT_EQ(volume<holesTrigger>(0, paths::kHolesTrigger).reportsMade, 0);
  // The striker's own trigger handler plays its pocket sound; the pocket adds none.
  EXPECT_EQ(plays("Sounds/pocket-").size(), 1u);
}

// ---- feel ---------------------------------------------------------------------------------

// The first rail the striker meets along dir from the baseline, as the strike would predict it.
void predictRailShot(mainScript& game, const Vec3& from, const Vec3& dir) {
  const float wall = sizes::kBoardHalfSize - sizes::kStrikerRadius;
  const float tx = dir.x != 0 ? (std::copysign(wall, dir.x) - from.x) / dir.x : 1e9f;
  const float tz = dir.z != 0 ? (std::copysign(wall, dir.z) - from.z) / dir.z : 1e9f;
  game.aimColRingPosOnHit = from + dir * std::min(tx, tz);
  game.cueBallReboundVector = tx < tz ? Vec3(-dir.x, 0, dir.z) : Vec3(dir.x, 0, -dir.z);
  game.cueBallPosOnHit = from;
  game.checkFixedUpdateBallTouch = false;
  game.firstBallTouched = false;
  game.collidedWithSide = false;
}

// The game as it plays: the controller damps the striker and snaps its first rail bounce, and
// the pockets pull. Paths that end in a pocket have no rest to measure; these stay clear.
TEST_F(BoardPhysics, FullPowerStrikeTravelsThreeAndAHalfBoardLengths) {
  const float fullPower = 90.0f * 1.4f;
  auto& meter = game.gameObject().addComponent<PathMeter>();
  for (float yaw : {0.0f, 10.0f, 25.0f, 35.0f, 45.0f, 55.0f, 75.0f, 85.0f}) {
    SCOPED_TRACE(yaw);
    const Vec3 from(0, kY, -sizes::kBaselineZ);
    putStriker(from, yawDirection(yaw) * fullPower);
    game.velocityOnHit = fullPower;
    predictRailShot(game, from, yawDirection(yaw));
    meter.started = false;
    meter.travelled = 0.0f;
    ASSERT_TRUE(world.runUntil([&] { return strikerSpeed() == 0.0f; }, 60.0, kStep));
    step();
    RecordProperty("travelled_yaw_" + std::to_string(int(yaw)), std::to_string(meter.travelled));
    EXPECT_GE(meter.travelled, 3.5f * sizes::kBoardLength);
    const Vec3 rest = game.thisTransform->position();
    EXPECT_EQ(rest.y, kY);
    EXPECT_LT(std::max(std::abs(rest.x), std::abs(rest.z)), sizes::kBoardHalfSize);
  }
}

// Racks the pieces and breaks from the baseline at x, aimed at the board centre, through the
// game's own prediction and strike; returns once everything has stopped (or 20 s have passed).
struct Break {
  GameWorld world;
  mainScript& game = *world.game;
  explicit Break(float x, float power) {
    world.frame(kStep);
    game.gameMode = mainScript::CLASSIC;
    game.strikeCount = 0;
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
      game.ballsArray[size_t(i)]->setActive(true);
      BoardPhysics::put(*game.ballsRigidbodyArray[size_t(i)], game.ballPositions[size_t(i)],
                        Vec3(0.0f));
    }
    const Vec3 from(x, kY, -sizes::kBaselineZ);
    BoardPhysics::put(*game.thisRigidbody, from, Vec3(0.0f));
    game.cueParentObj->transform().setPosition(from);
    game.cueParentObj->transform().setEulerAngles({0, glm::degrees(std::atan2(-x, -from.z)), 0});
    gameState(world.scene).ballIsStanding = true;
    game.predictContact();
    game.hitTheBall(power);
    for (int n = 0; n < 1000 && (n < 2 || moving()); ++n) world.frame(kStep);
  }
  bool moving() const {
    if (glm::length(game.thisRigidbody->velocity()) > 0) return true;
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
      if (game.ballsArray[size_t(i)]->activeSelf() &&
          glm::length(game.ballsRigidbodyArray[size_t(i)]->velocity()) > 0)
        return true;
    return false;
  }
  Vec3 at(int index) const { return game.ballsArray[size_t(index)]->transform().position(); }
};

TEST(BoardFeel, BreakSpreadsTheRackAndEverythingStopsOnTheBoardOrInAPocket) {
  struct Row {
    float x, power, spread;  // mean distance a piece ends from its rack spot, at least
  };
  const Row rows[] = {
      {0, 1.0f, 5.0f}, {3, 1.0f, 5.0f}, {-5, 1.0f, 5.0f}, {0, 0.3f, 0.5f}, {-5, 0.3f, 0.5f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "from x " << row.x << " power " << row.power);
    Break b(row.x, row.power);
    EXPECT_FALSE(b.moving());
    EXPECT_TRUE(b.game.firstBallTouched);
    EXPECT_FALSE(b.game.thisRigidbody->isKinematic());
    float spread = 0.0f;
    int onBoard = 0;
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
      if (!b.game.ballsArray[size_t(i)]->activeSelf()) continue;  // pocketed
      const Vec3 p = b.at(i);
      EXPECT_EQ(p.y, kY) << i;
      EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), sizes::kBoardHalfSize) << i;
      spread += glm::distance(p, b.game.ballPositions[size_t(i)]);
      ++onBoard;
    }
    EXPECT_GE(onBoard, 12);
    EXPECT_GT(spread / float(onBoard), row.spread);
    const Vec3 striker = b.game.thisTransform->position();
    EXPECT_EQ(striker.y, kY);
    EXPECT_LT(std::max(std::abs(striker.x), std::abs(striker.z)), sizes::kBoardHalfSize);
  }
}

TEST(BoardFeel, SameBreakEndsTheSameInTwoWorlds) {
  Break first(2.0f, 0.8f), second(2.0f, 0.8f);
  ASSERT_TRUE(first.game.firstBallTouched);
  EXPECT_GT(glm::distance(first.at(18), first.game.ballPositions[18]), 1.0f);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
    EXPECT_EQ(first.game.ballsArray[size_t(i)]->activeSelf(),
              second.game.ballsArray[size_t(i)]->activeSelf());
    EXPECT_EQ(first.at(i), second.at(i)) << i;
  }
  EXPECT_EQ(first.game.thisTransform->position(), second.game.thisTransform->position());
}

}  // namespace
