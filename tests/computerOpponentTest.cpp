// The computer opponent on fixed boards: what it plans (queen or coin, pocket, cut, direct hit
// or rebound search), how it places the striker, turns, gives up, draws the cue and strikes,
// and that nothing of its turn outlives a restart or a quit.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/gameWorld.h"
#include "support/vectors.h"
#include "ui/notificationScript.h"

namespace {

using engine::Vec3;
using testing_support::GameWorld;

constexpr double kDt = 1.0 / 60.0;
// The height given to the pieces; positions on the board vary in x and z.
constexpr float kY = 3.6f;
constexpr float kBaseline = 9.5f;  // the computer's, at +z
// The black coins, which the computer plays, are 9 to 17 and the white ones 0 to 8, so the queen
// follows them.
constexpr int kQueen = 18;
// Striker and coin overlap when their centres are less than 1.19 apart.
constexpr float kSolid = 0.69f + 0.5f;  // striker and coin radii

Vec3 at(float x, float z) { return {x, kY, z}; }

struct Piece {
  int index;
  Vec3 position;
};

// The kinds of shot a planning step can settle on, as read back from the call it leaves scheduled.
enum class Plan { Cut, Direct, Rebound, Nothing };

// Gives failures a readable name in place of an enum number.
const char* nameOf(Plan p) {
  switch (p) {
    case Plan::Cut:
      return "cut";
    case Plan::Direct:
      return "direct hit";
    case Plan::Rebound:
      return "rebound search";
    case Plan::Nothing:
      break;
  }
  return "nothing";
}

// Starts a single player match in a world of its own for each test. Tests then lay out a position
// with board() and either call the computer's steps directly or let frames run.
struct Computer : ::testing::Test {
  GameWorld world;
  // A reference into world, which therefore has to be declared, and so constructed, first.
  mainScript& game = *world.game;

  Computer() {
    world.frame(kDt);  // scene start
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(world.startMatch(mainScript::CLASSIC, mainScript::SINGLE_PLAYER, 1.0 / 60.0));
  }

  // Only these pieces on the board, the computer on turn, its striker at x on its baseline.
  void board(float strikerX, const std::vector<Piece>& pieces) {
    // Everything comes off first, so a piece left from an earlier case of the same test cannot
    // block a line.
    for (engine::GameObject* piece : game.ballsArray) piece->setActive(false);
    for (const Piece& p : pieces) game.placePiece(p.index, p.position);
    gameState(world.scene).currentTurn = PLAYER_2;
    game.aiPlaying = true;
    placeStriker(strikerX);
  }
  void placeStriker(float x, float z = kBaseline) {
    // The striker and the cue's parent are moved together, because the position is read from one
    // and the aim from the other.
    game.thisTransform->setPosition(at(x, z));
    game.cueParentObj->transform().setPosition(at(x, z));
  }
  // Reliable right after planning only: a finished cut or rebound search also leaves aiAnimateCue
  // scheduled and would read as a direct hit.
  Plan pending() const {
    if (game.isInvoking("aiSetAngle")) return Plan::Cut;
    if (game.isInvoking("aiReboundTurningInvoke")) return Plan::Rebound;
    if (game.isInvoking("aiAnimateCue")) return Plan::Direct;
    return Plan::Nothing;
  }
  Plan planned() {
    // Calls the planning step directly instead of waiting for its time. The scheduled shot is then
    // cancelled so that it cannot run into the next case, while the chosen coin and pocket stay in
    // the game's fields for checking.
    game.aiStepCueBallTarget();
    const Plan p = pending();
    game.cancelInvoke();
    return p;
  }
  float yaw() const { return game.cueParentObj->transform().eulerAngles().y; }
  // Frames until the named repeating step stops; how many of its steps ran.
  int runSteps(const char* name, double seconds = 20) {
    // Steps are counted by changes of cueRotValueX between frames, so a step that turns by nothing
    // is not counted.
    int steps = 0;
    float last = game.cueRotValueX;
    world.runUntil(
        [&] {
          if (game.cueRotValueX != last) {
            ++steps;
            last = game.cueRotValueX;
          }
          return !game.isInvoking(name);
        },
        seconds, kDt);
    return steps;
  }
  // The striker spot on the computer's baseline in line with a piece and a pocket.
  static float inLine(const Vec3& piece, const Vec3& hole) {
    // Extends the line from the pocket through the piece to z = 9.5. With a piece at (0, 0) and a
    // pocket at (-10, -10) that gives 0 + 10 * 9.5 / 10 = 9.5. Piece and pocket must differ in z.
    return piece.x + (piece.x - hole.x) * (kBaseline - piece.z) / (piece.z - hole.z);
  }
  Vec3 hole(int h) const { return game.holesTriggerPos[size_t(h)]; }
  // Coins 2.5 out from a piece towards the pockets given: those pocket paths are blocked.
  std::vector<Piece> blockers(const Vec3& piece, const std::vector<int>& holes, int firstWhite) {
    // White coins are numbered upwards from firstWhite: three pockets and 0 use coins 0, 1 and 2.
    // Other white pieces in the same layout need different numbers.
    std::vector<Piece> out;
    for (int h : holes)
      out.push_back({firstWhite++, piece + 2.5f * glm::normalize(hole(h) - piece)});
    return out;
  }
};

std::vector<Piece> join(std::vector<Piece> a, const std::vector<Piece>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- Planning -----------------------------------------------------------------------------

TEST_F(Computer, PlansTheQueenOnlyAfterAnOwnCoinAndWhileSheIsOnTheBoard) {
  const Vec3 queen = at(4.0f, 0.0f);
  const Vec3 coin = at(-8.0f, -2.0f);
  const float striker = inLine(queen, hole(1));  // queen straight into pocket 1
  // Halfway between striker and queen, so it closes the striker's path and leaves her pocket open.
  const Vec3 between = glm::mix(at(striker, kBaseline), queen, 0.5f);
  struct Case {
    const char* what;
    bool blocked;
    int ownDown;
    mainScript::QUEEN_STATE queen;
    int ball;
    // Nothing here means that the kind of shot is not checked, just the piece chosen.
    Plan plan;
  };
  const Case cases[] = {
      {"no own coin yet: a coin, though the queen lies straight", false, 0, mainScript::ON_BOARD, 9,
       Plan::Nothing},
      {"one coin down: the queen, cut into her pocket", false, 1, mainScript::ON_BOARD, kQueen,
       Plan::Cut},
      {"queen waiting for cover: coins", false, 1, mainScript::WAIT_COVER, 9, Plan::Nothing},
      {"queen blocked, 7 down: a direct hit at her", true, 7, mainScript::ON_BOARD, kQueen,
       Plan::Direct},
      {"queen blocked, 6 down: coins", true, 6, mainScript::ON_BOARD, 9, Plan::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Piece> pieces{{kQueen, queen}, {9, coin}};
    if (c.blocked) pieces.push_back({0, between});
    board(striker, pieces);
    // The computer is player 2, so its count is in the second place.
    game.ballsPottedArray = {0, c.ownDown};
    game.curQueenState = c.queen;
    const Plan plan = planned();
    EXPECT_EQ(game.aiBallNum, c.ball);
    if (c.plan != Plan::Nothing) {
      EXPECT_EQ(nameOf(plan), std::string(nameOf(c.plan)));
    }
    if (c.ball == kQueen && c.plan == Plan::Cut) {
      EXPECT_EQ(game.aisaTargetHole, 1);
    }
  }
}

// Pocket 0 is the only open one; the striker's spot sets the pocket angle.
TEST_F(Computer, APocketAngleOfExactly130IsNoGoodCutAndJustAboveItIs) {
  const Vec3 coin = at(0.0f, 0.0f);
  const std::vector<Piece> pieces = join({{9, coin}}, blockers(coin, {1, 2, 3}, 0));
  // The angle at the coin between the directions to the striker and to the pocket; 180 is a
  // straight pot.
  const auto angleAt = [&](float x) {
    return engine::angleBetween(at(x, kBaseline) - coin, hole(0) - coin);
  };
  // The angle grows with x here: bisect, then step float by float onto 130 exactly.
  const auto spotFor = [&](float target) {
    // Halves the interval until lo and hi are neighbouring floats at most. hi moves only to spots
    // whose angle is not below the target, so 130.5 gives a spot on the upper side. The target
    // must be met between -5 and 3.
    float lo = -5.0f, hi = 3.0f;
    for (int i = 0; i < 60; ++i) (angleAt((lo + hi) / 2) < target ? lo : hi) = (lo + hi) / 2;
    return hi;
  };
  // Bisection may stop a few floats away from an exact 130, so up to 64 neighbours are tried,
  // moving down in x while the angle is too large and up while it is too small.
  float exact = spotFor(130.0f);
  for (int i = 0; i < 64 && angleAt(exact) != 130.0f; ++i)
    exact = std::nextafter(exact, angleAt(exact) > 130.0f ? -10.0f : 10.0f);
  // Without a spot of exactly 130 the boundary would not be tested at all, so the test stops here.
  ASSERT_EQ(angleAt(exact), 130.0f);
  for (const auto& [x, plan] : {std::pair{exact, Plan::Direct}, {spotFor(130.5f), Plan::Cut}}) {
    SCOPED_TRACE(angleAt(x));
    board(x, pieces);
    EXPECT_EQ(nameOf(planned()), std::string(nameOf(plan)));
    EXPECT_EQ(game.aiBallNum, 9);
    // The same pocket is picked on both sides of the limit; the angle decides only how the coin is
    // played.
    EXPECT_EQ(game.aiBestPossibleHoleNumPerBall[9], 0);
  }
}

TEST_F(Computer, ACoinWithAClearPocketButABlockedStrikerPathIsNoCandidate) {
  const Vec3 straight = at(-3.0f, 2.0f), other = at(7.0f, -6.0f);
  const float striker = inLine(straight, hole(0));
  // The white coin added later stands halfway along the striker's path. The coin's path to the
  // pocket stays open, so any change in the choice comes from the striker's side.
  const Vec3 between = glm::mix(at(striker, kBaseline), straight, 0.5f);
  board(striker, {{9, straight}, {10, other}});
  EXPECT_EQ(nameOf(planned()), std::string("cut"));
  EXPECT_EQ(game.aiBallNum, 9) << "the straight pot, unblocked";
  EXPECT_FLOAT_EQ(game.aiBestPossibleHoleAnglePerBall[9], 180.0f);
  board(striker, {{9, straight}, {10, other}, {0, between}});
  // The kind of shot does not matter here, so the result is dropped; the call is for the choice of
  // coin.
  planned();
  EXPECT_EQ(game.aiBallNum, 10);
  // Zero marks a coin without a usable pocket, against the 180 it had before the path was blocked.
  EXPECT_EQ(game.aiBestPossibleHoleAnglePerBall[9], 0.0f);
}

TEST_F(Computer, LevelsStopCuttingAfterTwoAndFourPiecesInATurnAndTheHardestNever) {
  const Vec3 coin = at(-3.0f, 2.0f);
  const float striker = inLine(coin, hole(0));
  struct Case {
    int level, pottedThisTurn;
    Plan plan;
  };
  // The pairs sit on both sides of each limit: level 0 cuts after one piece but not after two,
  // level 1 after three but not after four. Level 2 still cuts after nine.
  const Case cases[] = {{0, 1, Plan::Cut},    {0, 2, Plan::Direct}, {1, 3, Plan::Cut},
                        {1, 4, Plan::Direct}, {2, 4, Plan::Cut},    {2, 9, Plan::Cut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.pottedThisTurn);
    board(striker, {{9, coin}});
    game.aiDifficulty = c.level;
    game.aiBallsPottedInThisTurn = c.pottedThisTurn;
    EXPECT_EQ(nameOf(planned()), std::string(nameOf(c.plan)));
  }
}

TEST_F(Computer, WithNoCoinClearOfTheStrikerAndAPocketItSearchesARebound) {
  const Vec3 a = at(-4.0f, 2.0f), b = at(5.0f, 0.0f);
  const auto wall = [&](const Vec3& coin, int white) {
    // Stands 30% of the way from the coin to the striker. For the coin at (-4, 2) that is (-2.8,
    // 4.25), on the direct line.
    return Piece{white, glm::mix(coin, at(0.0f, kBaseline), 0.3f)};
  };
  board(0.0f, {{14, a}, {11, b}, wall(a, 0), wall(b, 1)});
  EXPECT_EQ(nameOf(planned()), std::string("rebound search"));
  EXPECT_EQ(game.aiBallNum, 11) << "the lowest coin on the board";
  // Angles are measured from +z towards +x, hence atan2 of x over z. From (0, 9.5) to the coin at
  // (5, 0) this is atan2(5, -9.5), about 152 degrees.
  EXPECT_NEAR(game.aiReboundTurningStartCueX,
              engine::wrapDegrees(glm::degrees(std::atan2(b.x, b.z - kBaseline))), 1e-3f);
}

TEST_F(Computer, AShotStartedUnderABannerWaitsForItThenPlacesAtHalfASecondAndPlansAtOne) {
  board(0.0f, {{9, at(0.0f, 0.0f)}});
  // The banner goes up before the turn starts, so aiStart has to hold the shot back: the flag is
  // set and nothing is scheduled yet.
  game.showNotification("FOUL!\nStriker Pocketed", 3.0f);
  game.aiStart();
  EXPECT_TRUE(game.scheduleAiModeBasedCallAfterNotif);
  EXPECT_FALSE(game.isInvoking("aiPlaceBall"));
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).notification.notifText.empty(); },
                             10, kDt));
  EXPECT_FALSE(game.scheduleAiModeBasedCallAfterNotif);
  // Both delays are measured from the moment the banner went away.
  const double shown = world.scene.time().time();
  // Returns the time since the banner when the call has left the schedule, so the second result
  // includes the first wait. A call that was never scheduled gives about 0 and fails the check.
  // Two frames of tolerance allow for time moving in steps.
  const auto waitFor = [&](const char* name) {
    world.runUntil([&] { return !game.isInvoking(name); }, 3, kDt);
    return world.scene.time().time() - shown;
  };
  EXPECT_NEAR(waitFor("aiPlaceBall"), 0.5, 2 * kDt);
  EXPECT_NEAR(waitFor("aiStepCueBallTarget"), 1.0, 2 * kDt);
  EXPECT_EQ(game.aiBallNum, 9);
}

// ---- Execution ----------------------------------------------------------------------------

TEST_F(Computer, OnAnEmptyBaselineTheStrikerLandsAnywhereOnIt) {
  board(0.0f, {{9, at(0.0f, 0.0f)}});
  bool left = false, right = false;
  // A single shot lands on one side at most, so the flags collect sides over twenty shots.
  for (int shot = 0; shot < 20; ++shot) {
    game.aiPlaceBall();
    const Vec3 p = game.thisTransform->position();
    EXPECT_LE(std::abs(p.x), 8.4f);
    EXPECT_FLOAT_EQ(p.z, kBaseline);
    left = left || p.x < 0.0f;
    right = right || p.x > 0.0f;
    // The cue has to move with the striker, or the aim would start from the old spot.
    testing_support::expectVec(game.cueParentObj->transform().position(), p);
  }
  EXPECT_TRUE(left && right);
}

// Coins cover every spot from the ends inwards; the tenth try, an end, is what is left.
TEST_F(Computer, OnACrowdedBaselineTheStrikerNeverLandsInsideACoin) {
  // With coins at 6.5 the ends at 8.4 are 1.9 away, more than the 1.19 needed. Once 8.0 is taken
  // as well, the gaps wide enough are those beside the centre coin, for x between 1.19 and 1.61 on
  // either side.
  const float xs[] = {0.0f, 2.8f, -2.8f, 4.2f, -4.2f, 5.6f, -5.6f, 6.5f, -6.5f};
  std::vector<Piece> crowd;
  for (int i = 0; i < 9; ++i) crowd.push_back({9 + i, at(xs[i], kBaseline)});
  struct Case {
    const char* what;
    std::vector<Piece> extra;
  };
  const Case cases[] = {
      {"the ends free: no room to slide", {}},
      {"the ends taken too", {{0, at(8.0f, kBaseline)}, {1, at(-8.0f, kBaseline)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int shot = 0; shot < 10; ++shot) {
      // Laid out again for each shot, because placing the striker can move coins.
      board(0.0f, join(crowd, c.extra));
      game.aiPlaceBall();
      const float x = game.thisTransform->position().x;
      EXPECT_GE(game.aiBaselineClearance(x), kSolid) << x;
      if (c.extra.empty()) {
        EXPECT_FLOAT_EQ(std::abs(x), 8.4f);
      }
    }
  }
}

TEST_F(Computer, ABaselineWalledWithCoinsHasThemMovedOffTheStriker) {
  std::vector<Piece> wall;
  // Coins 2 apart from -8 to 8 leave no free spot: a gap would have to be 2.38 wide, and the ends
  // at 8.4 are 0.4 from a coin.
  for (int i = 0; i < 9; ++i) wall.push_back({9 + i, at(-8.0f + 2.0f * float(i), kBaseline)});
  board(0.0f, wall);
  game.aiPlaceBall();
  const Vec3 striker = game.thisTransform->position();
  EXPECT_FLOAT_EQ(striker.z, kBaseline);
  for (const Piece& p : wall) {
    Vec3 d = game.ballsArray[size_t(p.index)]->transform().position() - striker;
    // Distance is measured on the board's plane, so a difference in height cannot hide an overlap.
    d.y = 0.0f;
    EXPECT_GE(glm::length(d), kSolid) << p.index;
  }
}

// The step turns by the speed the previous step left, then sets it from the first piece met.
TEST_F(Computer, TheTurningSpeedFollowsTheDistanceToTheFirstPieceOnTheLine) {
  const Vec3 from = at(-11.0f, 11.0f), along = glm::normalize(Vec3(1.0f, 0.0f, -1.0f));
  struct Case {
    float hitDistance, speed;
  };
  // The speed is 0.25 times 1 - distance / 27, with that share held between 0.05 and 0.95. At 20
  // it is 0.259 * 0.25, about 0.065. The limits are reached at 1.35 and 25.65, and the rows at 1
  // and 28 lie beyond them.
  const Case cases[] = {{20.0f, (1.0f - 20.0f / 27.0f) * 0.25f},
                        {1.35f, 0.95f * 0.25f},
                        {1.0f, 0.95f * 0.25f},
                        {25.65f, 0.05f * 0.25f},
                        {28.0f, 0.05f * 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitDistance);
    // The coin's centre is 1.19 further on, so the striker touches it after travelling exactly
    // hitDistance.
    board(0.0f, {{9, from + along * (c.hitDistance + kSolid)}});
    placeStriker(from.x, from.z);
    game.cueParentObj->transform().lookAt(from + along);
    // The game keeps its own copy of the cue's angle, which has to match the new aim before a step
    // turns from it.
    game.cueRotValueX = yaw();
    // With no speed left over the step does not turn, so the distance is measured along the line
    // just set.
    game.aiTurningSpeed = 0.0f;
    game.aisaTargetToHoleDir = -along;  // never lined up
    game.aiSetAngle();
    EXPECT_NEAR(game.aiTurningSpeed, c.speed, 1e-4f);
    game.cancelInvoke();
  }
}

TEST_F(Computer, TheFirstCutAfterStartUpMakesNoTurnOnItsFirstStep) {
  const Vec3 coin = at(-3.0f, 2.0f);
  // Two units beside the straight line, so the cut does need turning.
  board(inLine(coin, hole(0)) + 2.0f, {{9, coin}});
  game.aiBallNum = 9;
  game.aiShoot(0);
  const float start = game.cueRotValueX;
  // The first step uses the speed left by an earlier one, which is still 0, and then sets a speed
  // for the second step to turn by.
  game.aiSetAngle();
  EXPECT_EQ(game.cueRotValueX, start);
  EXPECT_GT(game.aiTurningSpeed, 0.0f);
  const float speed = game.aiTurningSpeed;
  game.aiSetAngle();
  EXPECT_NEAR(std::abs(game.cueRotValueX - start), speed, 1e-5f);
}

// A straight pot close to a pocket: the striker runs on after the coin.
TEST_F(Computer, LevelsOneAndTwoAndTheTournamentRulesReplaceACutTheStrikerWouldFollowIn) {
  const Vec3 coin = at(8.5f, 8.5f);
  struct Case {
    int level;
    bool official, cut;
  };
  for (const Case c :
       {Case{0, false, true}, Case{1, false, false}, Case{2, false, false}, Case{0, true, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.official ? ", official" : ""));
    board(0.0f, {{9, coin}});
    placeStriker(4.0f, 4.0f);  // on the diagonal through the coin and pocket 2
    game.aiDifficulty = c.level;
    game.officialRules = c.official;  // a foul there costs a due
    game.aiBallNum = 9;
    game.aiShoot(2);
    // A cut's force is the whole path, striker to coin and coin to pocket, divided by 50.
    const float cutForce =
        (glm::distance(at(4.0f, 4.0f), coin) + glm::distance(coin, hole(2))) / 50.0f;
    // Turning ends with the cue animation scheduled for a cut and for its replacement alike. A
    // direct hit gets its force from a different formula, so the force tells them apart.
    runSteps("aiSetAngle");
    ASSERT_TRUE(game.isInvoking("aiAnimateCue"));
    if (c.cut) {
      EXPECT_FLOAT_EQ(game.aiHitForce, cutForce);
    } else {
      EXPECT_NE(game.aiHitForce, cutForce) << "a direct hit instead";
    }
    game.cancelInvoke();
  }
}

TEST_F(Computer, DirectHitsUseThePowerFactorOfTheRailBehindAndTheStrikeIsClampedWithPowder) {
  struct Case {
    const char* what;
    Vec3 target;
    int level;
    float factor;
  };
  // From (0, 9.5): the computer's rail is 4.4 behind when it faces the centre.
  const Case cases[] = {
      {"rail close behind, target 10 ahead", at(0.0f, -0.5f), 1, 1.5f},
      {"towards its own rail, the far one 23 behind", at(0.0f, 12.5f), 1, 3.5f},
      {"the same at level 2", at(0.0f, 12.5f), 2, 3.5f},
      {"level 0: always 1.5", at(0.0f, 12.5f), 0, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board(0.0f, {{9, c.target}});
    game.aiDifficulty = c.level;
    game.aiBallNum = 9;
    game.aiJustHitTargetBall();
    const float distance = glm::distance(at(0.0f, kBaseline), c.target);
    // A target 10 ahead with factor 1.5 gives 1.5 * 10 / 40 = 0.375; one 3 ahead with 3.5 gives
    // 0.2625.
    EXPECT_FLOAT_EQ(game.aiHitForce, c.factor * distance / 40.0f);
    // Yaw 0 faces +z, the computer's own rail, and 180 the far side. deltaAngle takes care of the
    // wrap at 360, and the absolute value accepts an aim to either side.
    EXPECT_NEAR(std::abs(engine::deltaAngle(yaw(), c.target.z > kBaseline ? 0.0f : 180.0f)), 1.5f,
                1e-3f)
        << "1.5 degrees off the piece's centre";
    game.cancelInvoke();
  }
  struct Strike {
    float powder, speed;
  };
  // Without powder the force of 0.375 gives a speed of 33.75. With powder on the board it is cut
  // to 0.25, which gives 22.5.
  for (const Strike& s : {Strike{0.0f, 90.0f * 0.375f}, Strike{0.01f, 90.0f * 0.25f}}) {
    SCOPED_TRACE(s.powder);
    board(0.0f, {{9, at(0.0f, -0.5f)}});
    gameState(world.scene).powderAmountVal = s.powder;
    game.aiHitForce = 1.5f * 10.0f / 40.0f;
    // Puts the cue at the end of its swing: 0.02 - 0.065 is below zero, so a single call strikes.
    game.cueDistance = 0.02f;
    game.aiCueAnimValue = -0.065f;
    game.aiAnimateCue();
    EXPECT_NEAR(glm::length(game.thisRigidbody->velocity()), s.speed, 1e-3f);
    // The next case needs a board at rest, so this shot is allowed to run out.
    ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 30, kDt));
  }
}

// A black coin ringed by white ones: every reflected path meets white first.
TEST_F(Computer, AReboundSearchMeetingOnlyWhiteCoinsTurnsAFullCircleThenHitsDirectly) {
  const Vec3 coin = at(0.0f, -3.0f);
  std::vector<Piece> ring{{9, coin}};
  // Eight coins 45 degrees apart at 1.5 have their centres about 1.15 from one another. With a
  // radius of 0.5 that leaves gaps of some 0.15, too narrow for a coin or the striker.
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.0f * float(i));
    ring.push_back({i, coin + 1.5f * Vec3(std::cos(a), 0.0f, std::sin(a))});
  }
  board(0.0f, ring);
  game.aiReboundShot();
  EXPECT_EQ(runSteps("aiReboundTurningInvoke", 30), 451) << "the last one plays the direct hit";
  EXPECT_FALSE(game.aiReboundTargetFound);
  EXPECT_TRUE(game.isInvoking("aiAnimateCue"));
  EXPECT_EQ(game.aiBallNum, 9);
}

TEST_F(Computer, TheCueDrawsBackThirtyFourStepsSwingsSixteenAndStrikesOnTheLast) {
  board(0.0f, {{9, at(0.0f, 0.0f)}});
  game.aiHitForce = 0.5f;
  game.cueDistance = 0.0f;  // as the turn's start leaves it
  // Set to its raised value so that the start of the animation can be seen to bring it down to 0.
  game.strikerVerticalAnimTarget = mainScript::strikerVerticalAnimTopVal;
  game.aiCueAnimStart();
  EXPECT_EQ(game.strikerVerticalAnimTarget, 0.0f);
  // The scheduled call is removed so that the loop's own calls are the only steps and can be
  // counted.
  game.cancelInvoke("aiAnimateCue");
  int steps = 0;
  float deepest = 0.0f;
  // The strike clears ballIsStanding, which ends the loop; the limit of 100 ends it if no strike
  // comes.
  while (gameState(world.scene).ballIsStanding && steps < 100) {
    game.aiAnimateCue();
    deepest = std::max(deepest, game.cueDistance);
    ++steps;
  }
  // The cue draws back 34 steps of 0.03 to 1.02. Swinging at 0.065 a step, 15 steps leave 0.045
  // and the 16th passes zero, which is the strike.
  EXPECT_EQ(steps, 50);
  EXPECT_NEAR(deepest, 1.02f, 1e-4f);
  EXPECT_LE(game.cueDistance, 0.0f);
}

// ---- Mended faults ------------------------------------------------------------------------

TEST_F(Computer, AnExactlyCollinearCutStillTurnsAndEndsInAStrike) {
  const Vec3 h = hole(2);
  // Pocket 2 must lie exactly on x = z, or the striker at (2, 2) and the coin at (6, 6) would not
  // be in line with it.
  ASSERT_EQ(h.x, h.z);
  const Vec3 coin = at(6.0f, 6.0f);
  board(0.0f, {{9, coin}});
  placeStriker(2.0f, 2.0f);  // on the diagonal through the coin and pocket 2
  game.aiBallNum = 9;
  game.aiShoot(2);
  EXPECT_TRUE(game.isInvoking("aiSetAngle"));
  // A strike shows as the pieces no longer standing, so this fails if the turning never ends.
  EXPECT_TRUE(world.runUntil([&] { return !gameState(world.scene).ballIsStanding; }, 15, kDt));
}

// Own coins and the queen all round the striker: the line never leaves a piece.
TEST_F(Computer, ACutThatNeverLinesUpGivesUpAfterAFullCirclesStepsWithADirectHit) {
  std::vector<Piece> ring;
  // Ten pieces, 9 to 18, stand 36 degrees apart at 3.5, their centres about 2.16 from one another.
  // The striker would need 2.38 to pass between two, so at every angle it meets one.
  for (int i = 0; i < 10; ++i) {
    const float a = glm::radians(36.0f * float(i));
    ring.push_back({9 + i, 3.5f * Vec3(std::cos(a), 0.0f, std::sin(a)) + at(0.0f, 0.0f)});
  }
  board(0.0f, ring);
  placeStriker(0.0f, 0.0f);
  game.aiBallNum = 9;
  game.aiShoot(0);
  game.aisaTargetToHoleDir = Vec3(0.0f, 1.0f, 0.0f);  // no contact on the board lines up
  runSteps("aiSetAngle", 30);
  // The step limit ends the turning, and the direct hit that follows is already scheduled.
  EXPECT_EQ(game.aiTurningSteps, mainScript::aiMaxTurningSteps);
  EXPECT_TRUE(game.isInvoking("aiAnimateCue"));
}

TEST_F(Computer, AWaitForTheBannerDoesNotOutliveARestartOrAQuit) {
  // The restart case calls startGame with the wait still pending, so startGame has to clear it; in
  // the quit case it must be gone before that.
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "restart");
    board(0.0f, {{9, at(0.0f, 0.0f)}});
    game.showNotification("Queen needs cover.", 3.0f);
    game.aiStart();
    ASSERT_TRUE(game.scheduleAiModeBasedCallAfterNotif);
    if (quit) {
      game.quitToMainMenu();
      EXPECT_FALSE(game.scheduleAiModeBasedCallAfterNotif);
    }
    game.startGame();
    EXPECT_FALSE(game.scheduleAiModeBasedCallAfterNotif);
    ASSERT_TRUE(world.runUntil([&] { return game.tossDone; }, 15, kDt));
    // The condition is never true, so this runs for the full six seconds. That outlasts the 3
    // second banner and the delays after it, leaving time for a surviving wait to show itself.
    world.runUntil([] { return false; }, 6, kDt);
    EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
    EXPECT_FALSE(game.aiPlaying);
    EXPECT_EQ(game.strikeCount, 0) << "the computer played player 1's shot";
  }
}

TEST_F(Computer, QuittingDuringTheComputersTurnLeavesNothingToStrikeAndANewMatchStartsCleanly) {
  const Vec3 coin = at(-3.0f, 2.0f);
  board(inLine(coin, hole(0)), {{9, coin}});
  game.aiStart();
  // Runs until planning has happened, so the quit comes with a shot already scheduled.
  ASSERT_TRUE(world.runUntil([&] { return !game.isInvoking("aiStepCueBallTarget"); }, 3, kDt));
  // Without a pending shot the checks after the quit would pass without testing anything.
  ASSERT_NE(nameOf(pending()), std::string("nothing"));
  game.quitToMainMenu();
  EXPECT_FALSE(game.aiPlaying);
  // The computer's turn is a chain of these calls, and any one of them left behind could start the
  // rest on the menu.
  for (const char* name : {"aiPlaceBall", "aiStepCueBallTarget", "aiSetAngle",
                           "aiReboundTurningInvoke", "aiAnimateCue"})
    EXPECT_FALSE(game.isInvoking(name)) << name;
  world.runUntil([] { return false; }, 10, kDt);
  EXPECT_EQ(game.strikeCount, 0) << "nothing struck on the menu";
  game.startGame();
  ASSERT_TRUE(
      world.runUntil([&] { return game.tossDone && gameState(world.scene).ballIsStanding; }, 15));
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
  EXPECT_FALSE(game.aiPlaying);
  EXPECT_EQ(game.strikeCount, 0);
}

// ---- Under the tournament rules --------------------------------------------------------------

// The computer (player 2, black) with `down` of its coins pocketed by the tournament rules.
void officialBoardWithDown(mainScript& game, int down, bool queenWaiting = false) {
  game.officialRules = true;
  game.officialBoard = {};
  // The position is reached through the rules' own settle(), as one shot by player 2 that pockets
  // all these coins, rather than by writing the fields.
  game.officialBoard.settle(1, {.own = down});
  // The queen alone in a second shot leaves her waiting for a cover.
  if (queenWaiting) game.officialBoard.settle(1, {.queen = true});
  // The game's own count and queen state are kept in step with the tournament board.
  game.ballsPottedArray = {0, down};
  game.curQueenState = queenWaiting ? mainScript::WAIT_COVER : mainScript::ON_BOARD;
}

TEST_F(Computer, UnderTheTournamentRulesItPlaysTheQueenOnlyWhenACoverCanFollow) {
  const Vec3 queen = at(4.0f, 0.0f);
  const Vec3 coin = at(-6.0f, -3.0f);
  const float striker = inLine(queen, hole(1));
  const Vec3 between = glm::mix(at(striker, kBaseline), queen, 0.5f);
  struct Case {
    const char* what;
    bool official, coinBlocked, queenBlocked;
    int down, ball;
    Plan plan;
  };
  // Eight down of nine leaves one coin, and then the queen is played even though that coin's
  // pockets are blocked. With one down, the same blocked coin keeps the computer off her.
  const Case cases[] = {
      {"a coin with an open pocket: the queen", true, false, false, 1, kQueen, Plan::Cut},
      {"every pocket of the coin blocked: the coin", true, true, false, 1, 9, Plan::Nothing},
      {"the game's own rules: the queen all the same", false, true, false, 1, kQueen, Plan::Cut},
      {"one coin left, however blocked: the queen", true, true, false, 8, kQueen, Plan::Cut},
      {"one coin left, the queen blocked: a direct hit at her", true, true, true, 8, kQueen,
       Plan::Direct},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Piece> pieces{{kQueen, queen}, {9, coin}};
    if (c.coinBlocked) pieces = join(pieces, blockers(coin, {0, 1, 2, 3}, 0));
    // Number 5 is free, since the blockers take white coins 0 to 3.
    if (c.queenBlocked) pieces.push_back({5, between});
    board(striker, pieces);
    if (c.official) {
      officialBoardWithDown(game, c.down);
    } else {
      // The world is shared by all cases, so the tournament setting of the case before has to be
      // switched off.
      game.officialRules = false;
      game.ballsPottedArray = {0, c.down};
      game.curQueenState = mainScript::ON_BOARD;
    }
    const Plan plan = planned();
    EXPECT_EQ(game.aiBallNum, c.ball);
    if (c.plan != Plan::Nothing) {
      EXPECT_EQ(nameOf(plan), std::string(nameOf(c.plan)));
    }
  }
}

TEST_F(Computer, UnderTheTournamentRulesEveryLevelTakesTheCutThatCoversTheQueen) {
  const Vec3 coin = at(-3.0f, 2.0f);
  for (const bool official : {false, true}) {
    SCOPED_TRACE(official ? "official" : "classic");
    board(inLine(coin, hole(0)), {{9, coin}});
    game.aiDifficulty = 0;
    game.aiBallsPottedInThisTurn = 2;  // level 0 stops cutting here
    officialBoardWithDown(game, 1, true);
    // officialBoardWithDown switches the tournament rules on, so the case's own value has to be
    // set after it. The two cases then differ in this flag alone.
    game.officialRules = official;
    EXPECT_EQ(nameOf(planned()), std::string(nameOf(official ? Plan::Cut : Plan::Direct)));
  }
}

// ---- Choosing the strength ------------------------------------------------------------------

TEST_F(Computer, TheLevelButtonsSetTheStrengthAndMoveTheMarkerUnderTheChosenOne) {
  const std::string group = "Canvas/EnterName/BG/Group/ForSinglePlayer/Ai";
  // In this order each click picks a level different from the one before, so a button that does
  // nothing is noticed.
  for (int level : {2, 0, 1}) {
    SCOPED_TRACE(level);
    engine::GameObject* button = world.scene.find(group + std::to_string(level));
    ASSERT_NE(button, nullptr);
    // Calls the button's handler directly, without a pointer event.
    button->getComponent<engine::ui::Button>()->onClick();
    EXPECT_EQ(game.aiDifficulty, level);
    // The marker shows the choice by becoming a child of the chosen button.
    EXPECT_EQ(game.aiLevelSelectedObjTrans->parent(), &button->transform());
  }
}

}  // namespace
