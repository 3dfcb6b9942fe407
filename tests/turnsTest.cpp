// The rules of play: pocket reports, the striker foul and the rest handling that settles each
// shot, in every mode; the queen's cover, returned pieces, winners, the time-trial score and
// multiplier, cleared solo racks and the striker's way back to the baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "scene/sceneNames.h"
#include "support/gameWorld.h"
#include "ui/messageBoxScript.h"
#include "ui/notificationScript.h"
#include "ui/uiAnimator.h"

namespace {

using engine::Vec3;
using testing_support::GameWorld;
using Shots = std::vector<std::vector<int>>;

// Frame time in seconds for these tests; a limit of 10 game seconds in runUntil is then about 500
// frames.
constexpr double kDt = 0.02;
// Zero lies outside the piece numbers 1 to 19, so one list can hold pieces and striker in the
// order they drop.
constexpr int kStriker = testing_support::GameWorld::kStrikerDrops;
// A piece index, not a piece number: pockets report index + 1, so the queen is 18 in the arrays
// and 19 in a shot list.
constexpr int kQueen = 18;
// The spot a returned piece takes when nothing is in its way. All resting spots here share the
// height 3.6.
const Vec3 kCentre{0.0f, 3.6f, 0.0f};
// The two home spots mirror each other across the board: player 1 shoots from negative z, player 2
// from positive z.
const Vec3 kBaseline1{0.0f, 3.6f, -9.5f}, kBaseline2{0.0f, 3.6f, 9.5f};

// The default tolerance is tight because it is meant for pieces set on an exact spot, not for ones
// that rolled there.
bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }

// Both ends are included: range(1, 9) is the nine white coins and range(10, 18) the nine black
// ones.
std::vector<int> range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

// Keeps the order, which matters because pockets are reported one after another: join({19},
// range(1, 9)) drops the queen before the white coins.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each test gets a fresh world, but a test with a table of cases calls play() again on the same
// one, so its later cases also depend on startGame clearing what the earlier case left behind.
struct Turns : ::testing::Test {
  GameWorld world;
  // Must stay declared after world: members are initialised in that order, and the pointer read
  // here is set by world's constructor.
  mainScript& game = *world.game;

  Turns() { world.frame(kDt); }  // scene start

  // A match racked by startGame and opened by the toss announcement.
  void play(mainScript::GAME_MODE mode, mainScript::MODE_TYPE type, int level = 0) {
    game.playerNames = {"Adam", "Kali"};
    game.gameMode = mode;
    game.modeType = type;
    // The level is zero-based, and only the challenge tests pass one.
    game.curChallengeLevel = level;
    game.startGame();
    // A fatal assertion in a helper leaves only the helper; the test that called it goes on, with
    // the failure recorded.
    ASSERT_TRUE(world.runUntil([&] { return game.tossDone; }, 10.0, kDt));
    ASSERT_TRUE(gameState(world.scene).ballIsStanding);
  }
  // A strike without power: the shot is under way and has pocketed nothing yet.
  void strike() {
    game.hitTheBall(0.0f);
    // The shot has to count as moving, or the next frame would have no coming to rest to detect
    // and nothing would be settled.
    ASSERT_FALSE(gameState(world.scene).ballIsStanding);
  }
  // One shot: its pocket events in order, then the frame whose rest detection settles it.
  void shot(const std::vector<int>& pocketed) {
    // The order is fixed: drops reported between the strike and the frame belong to this shot, and
    // the frame then judges them together.
    strike();
    world.pocket(pocketed);
    world.frame(kDt);
  }
  // An empty inner list is a miss. In a two-player match {{}, {19, 10}} therefore first hands the
  // turn to player 2, who then pockets the queen and a black coin.
  void shots(const Shots& list) {
    for (const auto& s : list) shot(s);
  }
  // Takes a piece index, one below the number used in the shot lists. A pocketed piece is inactive
  // rather than destroyed, so it can still be asked about.
  bool active(int index) const { return game.ballsArray[size_t(index)]->activeSelf(); }
  Vec3 position(int index) const { return game.ballsArray[size_t(index)]->transform().position(); }
  std::string sprite(int slot) const { return game.ttBallsDisplayImgs[size_t(slot)]->sprite; }
  std::string empty() const { return game.guiBallSprite(mainScript::GUI_BALL_EMPTY); }
  // The default guide (the full line), the power meter sliding in and the player's cue.
  bool humanControlsShown() const {
    // Two lookups: the turn picks the player's entry in selectedCue, and that entry is the index
    // of the cue object.
    const auto* cue =
        game.cuesObjArray[size_t(game.selectedCue[size_t(gameState(world.scene).currentTurn)])];
    // The meter is judged by its animation target, so this holds as soon as the slide-in is
    // ordered. The cue is tested through its parents too, as a hidden parent would hide it.
    return game.guideFullLine->activeSelf() &&
           gameState(world.scene).powerMeter.animTarget == 0.0f && cue->activeInHierarchy();
  }
};

// ---- Classic: the queen, fouls and winners -------------------------------------------------

TEST_F(Turns, TheQueenIsCoveredByAnOwnCoinInTheSameOrTheNextShotOrGoesBack) {
  // The potted counts go by colour, white then black, whoever shot. Player 1 pocketing 19 and 10
  // gives {0, 1}, and the queen is in neither count.
  struct Case {
    const char* what;
    Shots shots;
    mainScript::QUEEN_STATE state;
    TURN turn;
    const char* notice;
    std::array<int, 2> potted;
  };
  // Order within a shot decides: {19, 1} covers the queen at once, while {1, 19} leaves her
  // waiting for the next shot. In the last case player 1's miss puts her back, player 2 misses as
  // well, and player 1 then pockets her again and covers her with coin 2.
  const Case cases[] = {
      {"queen then white in one shot",
       {{19, 1}},
       mainScript::POTTED_BY_P1,
       PLAYER_1,
       "Queen covered by Adam",
       {1, 0}},
      {"white then queen, covered next shot",
       {{1, 19}, {2}},
       mainScript::POTTED_BY_P1,
       PLAYER_1,
       "Queen covered by Adam",
       {2, 0}},
      {"white then queen, next shot misses",
       {{1, 19}, {}},
       mainScript::ON_BOARD,
       PLAYER_2,
       "Kali to Play",
       {1, 0}},
      {"an opponent's coin covers nothing",
       {{19, 10}},
       mainScript::WAIT_COVER,
       PLAYER_1,
       "Queen needs cover.",
       {0, 1}},
      {"queen and striker",
       {{1}, {19, kStriker}},
       mainScript::ON_BOARD,
       PLAYER_2,
       "Kali to Play",
       {0, 0}},
      {"player 2 covers with a black coin",
       {{}, {19, 10}},
       mainScript::POTTED_BY_P2,
       PLAYER_2,
       "Queen covered by Kali",
       {0, 1}},
      {"a white coin on player 2's shot covers nothing",
       {{}, {19, 1}},
       mainScript::WAIT_COVER,
       PLAYER_2,
       "Queen needs cover.",
       {1, 0}},
      {"player 2's waiting queen goes back on a miss",
       {{}, {19}, {}},
       mainScript::ON_BOARD,
       PLAYER_1,
       "Adam to Play",
       {0, 0}},
      {"a returned queen can be pocketed again",
       {{1, 19}, {}, {}, {19, 2}},
       mainScript::POTTED_BY_P1,
       PLAYER_1,
       "Queen covered by Adam",
       {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables rely on player 1 having the first shot of every match.
    play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
    shots(c.shots);
    EXPECT_EQ(game.curQueenState, c.state);
    EXPECT_EQ(gameState(world.scene).currentTurn, c.turn);
    EXPECT_EQ(gameState(world.scene).notification.notifText, c.notice);
    EXPECT_EQ(game.ballsPottedArray, c.potted);
    // A covered queen and a waiting queen are both off the board, so only this state expects her
    // to be active.
    const bool queenBack = c.state == mainScript::ON_BOARD;
    EXPECT_EQ(active(kQueen), queenBack);
    if (queenBack) {
      // A spot that is not the centre itself is drawn within 2 of it on each axis, so the two axes
      // are checked separately and not as a distance.
      EXPECT_LE(std::abs(position(kQueen).x), 2.0f);
      EXPECT_LE(std::abs(position(kQueen).z), 2.0f);
      // The field keeps the last piece placed. After the queen and the striker drop together,
      // white coin 1 comes back too, but the queen is placed after it.
      EXPECT_EQ(game.ballToBePlaced, kQueen);
    }
  }
}

TEST_F(Turns, AFoulGivesBackTheShootersLowestNumberedPocketedCoin) {
  struct Case {
    const char* what;
    Shots shots;
    int returned;  // piece index, or -1
    std::array<int, 2> potted;
    TURN turn;
  };
  // In the first case the opening shot leaves two white coins potted; the foul returns number 3,
  // which is index 2, and the count falls to one. In the last case player 1 misses, player 2
  // pockets 15 and 12, and the foul returns 12, index 11.
  const Case cases[] = {
      {"number 3 before number 7", {{7, 3}, {kStriker}}, 2, {1, 0}, PLAYER_2},
      {"none pocketed, none back", {{kStriker}}, -1, {0, 0}, PLAYER_2},
      {"the coin of the foul shot itself", {{5, kStriker}}, 4, {0, 0}, PLAYER_2},
      {"striker first, then the coin", {{kStriker, 5}}, 4, {0, 0}, PLAYER_2},
      {"only the opponent's coin pocketed", {{12, kStriker}}, -1, {0, 1}, PLAYER_2},
      {"player 2 gives back a black coin", {{}, {15, 12}, {kStriker}}, 11, {0, 1}, PLAYER_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
    shots(c.shots);
    // The piece indexes that should be off the board once the shots are settled.
    std::set<int> pocketed;
    int pocketEvents = 0;
    for (const auto& s : c.shots) {
      for (int number : s) {
        // The striker shares the list but is no piece, so it belongs neither in the set nor in the
        // count.
        if (number == kStriker) continue;
        pocketed.insert(number - 1);
        ++pocketEvents;
      }
    }
    // With nothing to return this erases -1, which is never in the set, so no special case is
    // needed.
    pocketed.erase(c.returned);
    // All the pieces are checked, so a second coin coming back by mistake fails as well.
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
      EXPECT_EQ(active(i), pocketed.count(i) == 0) << "piece index " << i;
    if (c.returned >= 0) {
      // The rack's six pieces around the queen's spot leave it no room: a spot near it.
      EXPECT_LE(std::abs(position(c.returned).x), 2.0f);
      EXPECT_LE(std::abs(position(c.returned).z), 2.0f);
      EXPECT_EQ(game.ballToBePlaced, c.returned);
    }
    EXPECT_EQ(game.ballsPottedArray, c.potted);
    // The two counters differ on purpose: a returned coin lowers its colour's entry in
    // ballsPottedArray but not this total. The first case ends with {1, 0} there and 2 here.
    EXPECT_EQ(game.ballsPottedCount, pocketEvents) << "a returned coin still counts";
    EXPECT_EQ(gameState(world.scene).currentTurn, c.turn);
    EXPECT_TRUE(game.turnSwitchedJustNowCheck);
    // The foul has been dealt with, so its mark must not remain for the next shot.
    EXPECT_FALSE(game.cueBallPotted);
  }
}

TEST_F(Turns, ACoinAndTheQueenReturnedTogetherAreBothPlacedAndOnlyTheQueenIsPushedApart) {
  play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  // Room around the queen's spot: only white coin 1, the queen and one black coin far out.
  for (int i = 1; i < kQueen; ++i) game.ballsArray[size_t(i)]->setActive(i == 9);
  // About 14 from the centre, far outside the square from which spots are drawn, so it cannot
  // affect where the returned pieces go.
  game.placePiece(9, {10.0f, 3.6f, 10.0f});
  std::vector<std::pair<double, int>> passes;
  // The timed passes go by this name, so the recorder notes when each one runs and which piece is
  // due to be moved at that moment.
  game.registerCall("checkBallPlacementCollision",
                    [&] { passes.emplace_back(world.scene.time().time(), game.ballToBePlaced); });
  // An own coin keeps player 1 at the table, so the foul in the next shot owes back this coin as
  // well as the queen.
  shot({1});
  shot({19, kStriker});
  // Both pieces come back in the frame that just ran, so the delays of all the passes are measured
  // from here.
  const double settledAt = world.scene.time().time();
  EXPECT_TRUE(near(position(0), kCentre)) << "the coin goes first, onto the free centre";
  EXPECT_TRUE(active(kQueen));
  // A spot counts as free from a distance of 1.01, a little more than the 1 at which two pieces
  // touch.
  EXPECT_GT(glm::distance(position(kQueen), kCentre), 1.01f) << "the queen finds a free spot";
  EXPECT_EQ(game.ballToBePlaced, kQueen);
  // Made kinematic by the queen's return; the queen herself was still off the board then.
  EXPECT_TRUE(game.ballsRigidbodyArray[0]->isKinematic());
  EXPECT_TRUE(game.ballsRigidbodyArray[9]->isKinematic());

  // A finer step than kDt, because a pass can run up to one frame late and the check below allows
  // only 0.011.
  world.runUntil([&] { return passes.size() == 6; }, 1.0, 0.01);
  ASSERT_EQ(passes.size(), 6u);  // three passes for each returned piece
  for (size_t p = 0; p < passes.size(); ++p) {
    // There is one ballToBePlaced for both returns and the queen's overwrites the coin's, so the
    // passes started for the coin act on the queen too.
    EXPECT_EQ(passes[p].second, kQueen) << "every pass moves the last piece placed";
    // The passes come in pairs, one for each returned piece: p of 0 and 1 give 0.15 seconds, 2 and
    // 3 give 0.30, 4 and 5 give 0.45.
    EXPECT_NEAR(passes[p].first - settledAt, 0.15 * double(p / 2 + 1), 0.011) << p;
  }
}

// The queen is the one piece left free to move while she is placed: whatever clears the overlap,
// the physics step or the placement passes, moves her and never the coin.
TEST_F(Turns, AQueenReturnedOntoTheCoinReturnedWithHerIsMovedOffItAndTheCoinStays) {
  play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  // Clears every coin but the first, so the queen can only overlap that one.
  for (int i = 1; i < kQueen; ++i) game.ballsArray[size_t(i)]->setActive(false);
  shot({1});
  shot({19, kStriker});
  ASSERT_TRUE(near(position(0), kCentre));
  // As if no free spot had been drawn: the queen half on the coin.
  const Vec3 overlapping = kCentre + Vec3(0.5f, 0.0f, 0.0f);
  game.ballsArray[kQueen]->transform().setPosition(overlapping);
  // Waits until no pass is pending, since the pieces are handed back to the physics only when the
  // passes are over.
  world.runUntil([&] { return !game.isInvoking("checkBallPlacementCollision"); }, 1.0, 0.01);
  EXPECT_TRUE(near(position(0), kCentre, 1e-3f)) << "the coin stays";
  // Two pieces just touch when their centres are 1 apart; the small allowance is for rounding.
  EXPECT_GE(glm::distance(position(kQueen), kCentre), 1.0f - 1e-3f);
  // She was shifted along x alone, so a push along the line between the centres must leave z at
  // zero.
  EXPECT_NEAR(position(kQueen).z, 0.0f, 1e-3f) << "along the line between the centres";
  // Being held still is only for the placement. A piece left kinematic would not move when struck
  // in the next shot.
  for (int i : {0, kQueen}) EXPECT_FALSE(game.ballsRigidbodyArray[size_t(i)]->isKinematic());
}

TEST_F(Turns, AReturnedPieceTakesTheCentreOrTheFirstFreeRandomSpotOrElseTheEleventh) {
  // Practice has no queen to cover, so she can be pocketed and returned by direct calls without
  // the rules of a match stepping in.
  play(mainScript::PRACTICE, mainScript::SOLO);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
    game.ballsArray[size_t(i)]->setActive(false);
  const auto drawSpots = [&](int count) {
    // A copy of the game's generator, so the coming draws can be read ahead without using them up.
    engine::Random replay = world.app.random();
    std::vector<Vec3> spots;
    for (int d = 0; d < count; ++d) {
      // x is drawn before z, as two separate draws; the other order would pair the numbers
      // differently and predict the wrong spots.
      const float x = replay.range(-2.0f, 2.0f);
      spots.push_back({x, 3.6f, replay.range(-2.0f, 2.0f)});
    }
    return spots;
  };

  game.returnPieceToBoard(kQueen);
  EXPECT_TRUE(near(position(kQueen), kCentre)) << "a free centre";
  // Only the height is frozen, so the piece can still slide and spin on the board.
  EXPECT_EQ(game.ballsRigidbodyArray[kQueen]->constraints(), unsigned(engine::kFreezePositionY));

  // One coin on the centre: the first drawn spot clear of it.
  game.holesTriggerOnEnter(kQueen + 1);
  // The coin was switched off above, so this relies on placePiece to put a piece back into play as
  // well as move it.
  game.placePiece(0, kCentre);
  // Read before the return below, which advances the real generator.
  const std::vector<Vec3> draws = drawSpots(11);
  const auto firstFree = std::find_if(draws.begin(), draws.end(), [](const Vec3& spot) {
    return glm::distance(spot, kCentre) >= 1.01f;
  });
  // Fails here if none of the draws is free, before the iterator is dereferenced.
  ASSERT_NE(firstFree, draws.end());
  game.returnPieceToBoard(kQueen);
  EXPECT_TRUE(near(position(kQueen), *firstFree));

  // Coins on a grid 1.4 apart leave no free spot within 2 of the centre: the eleventh draw.
  game.holesTriggerOnEnter(kQueen + 1);
  int coin = 0;
  // Sixteen coins, with coin 0 taken off the centre. The point farthest from them is the middle of
  // a grid cell, 0.7 times the root of 2 or 0.99 away, which is less than the 1.01 a free spot
  // needs.
  for (float x : {-2.1f, -0.7f, 0.7f, 2.1f})
    for (float z : {-2.1f, -0.7f, 0.7f, 2.1f}) game.placePiece(coin++, {x, 3.6f, z});
  // The last draw is used even though it is not free, so the search ends on a full board too.
  const Vec3 eleventh = drawSpots(11).back();
  game.returnPieceToBoard(kQueen);
  EXPECT_TRUE(near(position(kQueen), eleventh));
  // A returned piece must not keep the speed it had when it dropped.
  EXPECT_EQ(glm::length(game.ballsRigidbodyArray[kQueen]->velocity()), 0.0f);
}

TEST_F(Turns, AClearedColourEndsTheMatchForItsOwnerUnlessTheQueenIsStillOnTheBoard) {
  // The winner is a player index, 0 or 1, and the shooter is the one whose shot ended the match;
  // the two need not agree.
  struct Case {
    const char* what;
    Shots shots;
    int winner;
    TURN shooter;
  };
  // In the third case player 1 covers the queen, keeps the turn and then drops all nine black
  // coins, so player 2 wins on player 1's shot. In the second the last white coin falls to player
  // 2 with the queen still on the board, and player 2 loses for it.
  const Case cases[] = {
      {"player 1 clears white, queen on board: the shooter loses", {range(1, 9)}, 1, PLAYER_1},
      {"player 2 pockets the last white, queen on board", {range(1, 8), {}, {9}}, 0, PLAYER_2},
      {"last black after player 1 covered the queen", {{19, 1}, range(10, 18)}, 1, PLAYER_1},
      {"a queen waiting for cover has left the board", {{}, join({19}, range(1, 9))}, 0, PLAYER_2},
      {"both colours in one shot: white decides", {join({19}, range(1, 18))}, 0, PLAYER_1},
      {"last own coin and the striker: no foul",
       {{19, 1}, join(range(2, 9), {kStriker})},
       0,
       PLAYER_1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
    shots(c.shots);
    EXPECT_EQ(game.gameWinner, c.winner);
    EXPECT_EQ(gameState(world.scene).notification.notifText, "Game Completed");
    EXPECT_TRUE(game.scheduleGameCompleteAfterNotif);
    EXPECT_EQ(gameState(world.scene).currentTurn, c.shooter) << "the turn does not pass";
    EXPECT_FALSE(game.turnSwitchedJustNowCheck);
    // Whichever colour was cleared must still show all nine, also in the last case, where the
    // striker drops with the winning coin.
    EXPECT_EQ(std::max(game.ballsPottedArray[0], game.ballsPottedArray[1]), 9)
        << "no coin goes back";
    EXPECT_FALSE(game.bGameOver) << "the match ends with the banner";
    // The match is over only once the banner has run its course, and the winner is read again
    // afterwards to show that the wait did not change it.
    ASSERT_TRUE(world.runUntil([&] { return game.bGameOver; }, 6.0, kDt));
    EXPECT_EQ(game.gameWinner, c.winner);
  }
}

// ---- Real shots ---------------------------------------------------------------------------

// White coin 1 alone on the board, 2.5 short of a pocket, and the striker lined up behind it.
struct RealShot : Turns {
  // The pocket in the corner where x and z are both positive, across the board from player 1.
  const Vec3 pocket{13.06f, 3.6f, 13.06f};
  const Vec3 strikerAt{-6.0f, 3.6f, -9.5f};

  void lineUp(mainScript::GAME_MODE mode, mainScript::MODE_TYPE type) {
    play(mode, type);
    for (int i = 1; i < mainScript::TOTAL_BALLS_COUNT; ++i)
      game.ballsArray[size_t(i)]->setActive(false);
    // Steps back from the pocket along the striker's line, so striker, coin and pocket lie on one
    // straight line. The direction is about (0.645, 0, 0.764), which puts the coin near (11.45,
    // 3.6, 11.15).
    game.placePiece(0, pocket - 2.5f * glm::normalize(pocket - strikerAt));
    aimAtPocket();
  }
  // The striker slid along player 1's baseline to its spot, aimed straight at the pocket.
  void aimAtPocket() {
    const Vec3 aim = glm::normalize(pocket - strikerAt);
    game.thisTransform->setPosition(strikerAt);
    // The cue's parent is a separate object that carries the aim, so it has to be moved along with
    // the striker.
    game.cueParentObj->transform().setPosition(strikerAt);
    // The angle is measured from the z axis, hence x before z in atan2; this line gives about 40
    // degrees.
    game.cueParentObj->transform().setEulerAngles(
        {0.0f, glm::degrees(std::atan2(aim.x, aim.z)), 0.0f});
    // Comes last, since a contact predicted before the move would belong to the old spot and
    // angle.
    game.predictContact();
  }
  // Strikes and runs the frames until the rest detection has settled the shot.
  void strikeAndWait(float power) {
    game.hitTheBall(power);
    // Stays true only if the striker's collider was solid in every sampled frame. A trigger passes
    // through the coins without pushing them.
    bool solidWhileRolling = true;
    ASSERT_TRUE(world.runUntil(
        [&] {
          // Sampled only while the shot is moving, because the collider turns back into a trigger
          // in the frame that settles it.
          if (!gameState(world.scene).ballIsStanding)
            solidWhileRolling = solidWhileRolling && !game.thisColliderComp->isTrigger();
          return gameState(world.scene).ballIsStanding;
        },
        40.0, kDt));
    EXPECT_TRUE(solidWhileRolling);
    EXPECT_TRUE(game.thisColliderComp->isTrigger()) << "a trigger again at rest";
  }
};

TEST_F(RealShot, APocketedOwnCoinKeepsTheTurnAndAMissPassesIt) {
  struct Case {
    const char* what;
    float power;
    bool pocketed;
    TURN turn;
    Vec3 home;
  };
  // The same line-up with two powers, so the strength of the shot alone decides between keeping
  // and passing the turn.
  const Case cases[] = {
      {"the coin drops", 0.4f, true, PLAYER_1, kBaseline1},
      {"too soft to reach the pocket", 0.2f, false, PLAYER_2, kBaseline2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lineUp(mainScript::CLASSIC, mainScript::TWO_PLAYER);
    strikeAndWait(c.power);
    EXPECT_EQ(active(0), !c.pocketed);
    EXPECT_EQ(game.ballsPottedArray[0], c.pocketed ? 1 : 0);
    EXPECT_EQ(gameState(world.scene).currentTurn, c.turn);
    // The home spot belongs to whoever shoots next, so the soft shot has to carry the striker
    // across to player 2's side.
    EXPECT_TRUE(near(game.thisTransform->position(), c.home));
    EXPECT_TRUE(near(game.cueParentObj->transform().position(), c.home));
  }
}

TEST_F(RealShot, TheStrikerFollowingTheCoinIntoThePocketBringsTheCoinBack) {
  lineUp(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  strikeAndWait(0.4f);
  ASSERT_FALSE(active(0));
  // aimAtPocket works from player 1's baseline, so the second shot makes sense only if the turn
  // was kept.
  ASSERT_EQ(gameState(world.scene).currentTurn, PLAYER_1);

  // Settling the first shot took the striker to its home spot, so it has to be slid out and aimed
  // again.
  aimAtPocket();
  strikeAndWait(0.5f);  // nothing on the way: the striker drops
  EXPECT_TRUE(active(0));
  EXPECT_TRUE(near(position(0), kCentre)) << "the only piece, back on the free centre";
  EXPECT_EQ(game.ballsPottedArray[0], 0);
  EXPECT_EQ(game.ballsPottedCount, 1);
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_2);
  EXPECT_EQ(gameState(world.scene).notification.notifText, "Kali to Play");
  EXPECT_TRUE(near(game.thisTransform->position(), kBaseline2)) << "out of the pocket";
  // Compared as a whole mask: the height is held again after the fall, and no other axis is left
  // frozen.
  EXPECT_EQ(game.thisRigidbody->constraints(), unsigned(engine::kFreezePositionY));
  EXPECT_FALSE(game.cueBallPotted);
}

// A body tumbles in a pocket's cup; what comes back must lie flat, not tilted into the board.
TEST_F(RealShot, TheStrikerAndTheCoinBackFromAPocketLieFlatOnTheBoard) {
  // A solo mode, so the striker comes back to player 1's baseline after the foul as well.
  lineUp(mainScript::TIME_TRIAL, mainScript::SOLO);
  strikeAndWait(0.4f);
  ASSERT_FALSE(active(0));
  aimAtPocket();
  game.hitTheBall(0.5f);
  bool tumbled = false;
  ASSERT_TRUE(world.runUntil(
      [&] {
        // The striker's own up axis seen in the world. Its y is 1 when flat, and 0.99 is a tilt of
        // about 8 degrees.
        const Vec3 up = game.thisTransform->rotation() * engine::kUp;
        // Latched over the whole roll, because by the time the shot is settled the striker is flat
        // again.
        tumbled = tumbled || up.y < 0.99f;
        return gameState(world.scene).ballIsStanding;
      },
      40.0, kDt));
  ASSERT_TRUE(tumbled) << "the drop tilts the striker, or this shows nothing";
  // The visible model has a transform of its own, so a level body alone does not prove that the
  // picture is level.
  const engine::Transform& design = game.scene().find(scene::paths::strikerDesign(0))->transform();
  EXPECT_GT((design.rotation() * engine::kUp).y, 0.999f);
  // The centre of a flat striker lies half its thickness above the board's surface.
  EXPECT_NEAR(design.position().y, scene::sizes::kSurfaceY + scene::sizes::kStrikerThickness * 0.5f,
              0.01f);
  EXPECT_TRUE(near(game.thisTransform->position(), kBaseline1));
  // A leftover spin would tilt it again in the frames that follow.
  EXPECT_LT(glm::length(game.thisRigidbody->angularVelocity()), 1e-4f);

  engine::Transform& coin = game.ballsArray[0]->transform();
  coin.setRotation(engine::quatFromEuler({70.0f, 0.0f, 0.0f}));  // as the cup left it
  game.placePiece(0, kCentre);
  EXPECT_GT((coin.rotation() * engine::kUp).y, 0.999f);
}

// Over the frame or out of a cup, a body would fall for ever and the shot never come to rest.
TEST_F(RealShot, ABodyThatLeavesTheTableIsStoppedAndPutBackAtRest) {
  struct Case {
    const char* what;
    bool striker;
  };
  for (const Case c : {Case{"the striker", true}, Case{"coin 1", false}}) {
    SCOPED_TRACE(c.what);
    lineUp(mainScript::CLASSIC, mainScript::TWO_PLAYER);
    // The coin must stay on the board, so that the missing body is the only unusual thing about
    // this shot.
    game.hitTheBall(0.2f);  // too soft to reach the pocket
    world.frame(kDt);
    engine::Rigidbody& body = c.striker ? *game.thisRigidbody : *game.ballsRigidbodyArray[0];
    // The height is frozen during play; without lifting that, the body would hang beside the table
    // and not fall.
    body.setConstraints(0);
    body.transform().setPosition({6.6f, 2.0f, -22.4f});  // past the frame, falling
    body.setVelocity({0.0f, -9.8f, 0.0f});
    ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 20.0, kDt));
    EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_2) << "nothing pocketed: the turn passes";
    EXPECT_TRUE(near(game.thisTransform->position(), kBaseline2));
    EXPECT_TRUE(active(0));
    EXPECT_NEAR(position(0).y, kCentre.y, 0.01f) << "on the board";
    if (!c.striker) {
      // The corner of the square of drawn spots is 2 times the root of 2, or 2.83, from the
      // centre, so 3 admits any spot the return can choose.
      EXPECT_LT(glm::distance(position(0), kCentre), 3.0f) << "back on the centre";
    }
  }
}

TEST_F(RealShot, ATimeTrialPocketScoresAndBuysTimeOnARealShot) {
  lineUp(mainScript::TIME_TRIAL, mainScript::SOLO);
  strikeAndWait(0.4f);
  EXPECT_FALSE(active(0));
  EXPECT_EQ(game.scoreValue, 250);
  // The clock starts at 240 and the first rack pays 10 seconds a piece. That the result equals the
  // score is a coincidence.
  EXPECT_EQ(game.ttCurrentTime, 250);
  EXPECT_EQ(game.ttBackToBackPots, 1);
  EXPECT_EQ(sprite(0), game.guiBallSprite(0));
  EXPECT_TRUE(near(game.thisTransform->position(), kBaseline1));
}

// ---- Classic: hand-over between players ----------------------------------------------------

TEST_F(Turns, TheStrikerGoesToTheBaselineOfThePlayerOnTurn) {
  struct Case {
    const char* what;
    Shots shots;
    Vec3 home;
  };
  const Case cases[] = {
      {"player 1 keeps the turn", {{1}}, kBaseline1},
      {"the turn passes to player 2", {{}}, kBaseline2},
      {"player 1's striker in a pocket", {{kStriker}}, kBaseline2},
      {"player 2's striker in a pocket", {{}, {kStriker}}, kBaseline1},
      {"player 2 keeps the turn", {{}, {10}}, kBaseline2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
    for (const auto& s : c.shots) {
      // Moved to the middle of the board before each shot, so that being at home afterwards can
      // only come from the hand-over.
      game.thisTransform->setPosition({3.0f, 3.6f, 2.0f});
      // Out of a pocket the striker goes to player 1's spot first, its model with it.
      const bool foul = std::count(s.begin(), s.end(), kStriker) > 0;
      // The model's offset from the striker is kept and applied to the place where the move
      // starts. It is worked out before the shot, which changes both positions.
      const Vec3 meshAt = game.cueBallMeshTrans->position() - game.thisTransform->position() +
                          (foul ? kBaseline1 : game.thisTransform->position());
      shot(s);
      // The model kept its place at the move and has only begun its glide to the striker.
      const float gap = glm::distance(meshAt, game.thisTransform->position());
      // One frame may close at most a tenth of the gap: of a gap of 10, no more than 1. A model
      // that jumped along with the striker would fail.
      EXPECT_LT(glm::distance(game.cueBallMeshTrans->position(), meshAt), 0.1f * gap + 1e-4f)
          << "the model glides after";
    }
    EXPECT_TRUE(near(game.thisTransform->position(), c.home));
    EXPECT_TRUE(near(game.cueParentObj->transform().position(), c.home));
    // It is still a child of the striker, so its world position has to be held against the
    // parent's jump for the glide to show.
    EXPECT_EQ(game.cueBallMeshTrans->parent(), game.thisTransform);
    EXPECT_EQ(glm::length(game.thisRigidbody->velocity()), 0.0f);
    // Masked to the one bit, so other constraints may be set here; only the height must be held.
    EXPECT_EQ(game.thisRigidbody->constraints() & engine::kFreezePositionY,
              unsigned(engine::kFreezePositionY));
    EXPECT_TRUE(game.thisColliderComp->isTrigger());
    EXPECT_TRUE(game.guiBallDisplayObj->activeSelf());
  }
}

TEST_F(Turns, TheRestAfterRackingLeavesTheStrikerAndHidesTheCoinDisplay) {
  // Started by hand, because play() runs on to the toss and this test looks at the first rest,
  // which comes after racking.
  game.gameMode = mainScript::CLASSIC;
  game.modeType = mainScript::TWO_PLAYER;
  game.startGame();
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 1.0, kDt));
  // Racking leaves the striker at x 4.5, while a hand-over would bring it to x 0, so this shows
  // that no hand-over took place.
  EXPECT_TRUE(near(game.thisTransform->position(), {4.5f, 3.6f, -9.5f}));
  EXPECT_TRUE(near(game.cueParentObj->transform().position(), {4.5f, 3.6f, -9.5f}));
  EXPECT_TRUE(game.thisColliderComp->isTrigger());
  EXPECT_FALSE(game.guiBallDisplayObj->activeSelf());
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1) << "the opening rest passes no turn";

  for (auto mode : {mainScript::PRACTICE, mainScript::TIME_TRIAL}) {
    play(mode, mainScript::SOLO);
    shot({});
    EXPECT_FALSE(game.guiBallDisplayObj->activeSelf()) << "solo modes show no coin display";
    EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1) << "solo turns never pass";
  }
}

TEST_F(Turns, AgainstTheComputerItsTurnKeepsTheScreenOnAndTheHumansTurnIsAnnounced) {
  play(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  // Emptied so that an empty text after the shot proves that nothing was announced.
  gameState(world.scene).notification.notifText.clear();
  // A leftover count, planted to show that the start of the computer's turn resets it.
  game.aiBallsPottedInThisTurn = 4;
  shot({});
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_2);
  EXPECT_EQ(gameState(world.scene).notification.notifText, "")
      << "the computer's turn is not announced";
  EXPECT_EQ(game.aiBallsPottedInThisTurn, 0);
  EXPECT_FALSE(world.app.screenSleepAllowed());
  EXPECT_FLOAT_EQ(game.strikerVerticalAnimTarget, 0.8f);
  EXPECT_FALSE(humanControlsShown()) << "the computer needs no guide or power meter";

  // Marks the coming shot as the computer's own; it misses, and the turn goes back to the human.
  game.aiPlaying = true;
  shot({});
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
  EXPECT_EQ(gameState(world.scene).notification.notifText, "Adam to Play");
  EXPECT_TRUE(world.app.screenSleepAllowed());
  EXPECT_FALSE(game.aiPlaying);
  EXPECT_TRUE(humanControlsShown());
}

TEST_F(Turns, EveryHumanTurnOfATwoPlayerMatchGetsTheControlsBack) {
  play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  // Player 1 misses, player 2 keeps the turn with a black coin and then misses, so the checks fall
  // on player 2, player 2 and player 1.
  for (const auto& s : Shots{{}, {10}, {}}) {
    shot(s);
    EXPECT_TRUE(humanControlsShown()) << "turn " << int(gameState(world.scene).currentTurn);
  }
}

TEST_F(Turns, TheComputersKeepingPocketsCountAfterItsBreakAndNeverInTheStatistics) {
  struct Case {
    const char* what;
    bool aiPlaying;
    TURN turn;
    int number;
    int strikeCount;
    int aiCounted, statistic;
  };
  // A strike count of 1 is the break. The computer plays black, so coin 12 is counted from its
  // second strike on, while white coin 3 is not counted even on the third.
  const Case cases[] = {
      {"a human's coin", false, PLAYER_1, 1, 2, 0, 1},
      {"the computer's coin on its break", true, PLAYER_2, 12, 1, 0, 0},
      {"the computer's coin later on", true, PLAYER_2, 12, 2, 1, 0},
      {"the computer pockets a white coin", true, PLAYER_2, 3, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
    gameState(world.scene).currentTurn = c.turn;
    game.aiPlaying = c.aiPlaying;
    game.aiBallsPottedInThisTurn = 0;
    // The statistic runs on from case to case, so only the difference is compared.
    const int before = gameState(world.scene).totalBallsPocketed;
    strike();
    // Set after the strike, so that anything the strike does to the count is overwritten.
    game.strikeCount = c.strikeCount;
    game.holesTriggerOnEnter(c.number);
    EXPECT_EQ(game.aiBallsPottedInThisTurn, c.aiCounted);
    EXPECT_EQ(gameState(world.scene).totalBallsPocketed - before, c.statistic);
  }
}

TEST_F(Turns, OnlyPieceNumbersOneToNineteenArePocketed) {
  play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  // As indexes, 0 and 20 would be -1 and 19, just outside the pieces 0 to 18. The zero goes
  // straight to the piece handler here, not through pocket(), which would report the striker.
  for (int number : {0, 20, -3}) game.holesTriggerOnEnter(number);
  EXPECT_EQ(game.ballsPottedCount, 0);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) EXPECT_TRUE(active(i)) << i;
}

// ---- Challenges --------------------------------------------------------------------------

TEST_F(Turns, AChallengeIsWonWhenTheLastTargetDropsBeforeAnyWhiteCoin) {
  struct Case {
    const char* what;
    int level;
    Shots shots;
    bool won, over;
    int potted;
  };
  // Level 0 has targets 10 to 12 and level 1 has 10 to 13. With {1, 10, 11, 12, 13} the white coin
  // ends the match at once, so one pocket is counted; with {10, 11} and then {1} the white coin is
  // the third.
  const Case cases[] = {
      {"all three targets of level 1", 0, {{10, 11, 12}}, true, true, 3},
      {"two of three", 0, {{10, 11}}, false, false, 2},
      {"targets over two shots", 1, {{10, 11}, {12, 13}}, true, true, 4},
      {"the last target, then the white coin", 1, {{10, 11, 12, 13, 1}}, true, true, 4},
      {"the white coin, then the last target", 1, {{1, 10, 11, 12, 13}}, false, true, 1},
      {"a white coin after two targets", 1, {{10, 11}, {1}}, false, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(mainScript::CHALLENGES, mainScript::SOLO, c.level);
    shots(c.shots);
    EXPECT_EQ(game.bChallengeWon, c.won);
    EXPECT_EQ(game.bGameOver, c.over) << "the match ends at the deciding pocket";
    EXPECT_EQ(game.ballsPottedCount, c.potted) << "nothing counts after the end";
    EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
  }
}

TEST_F(Turns, TheStrikerInAPocketFailsAChallengeAndNothingAfterItCounts) {
  play(mainScript::CHALLENGES, mainScript::SOLO, 1);
  const Vec3 rolledTo{2.0f, 3.6f, 1.0f};
  // An odd spot and a real speed, so that stopping the striker and leaving it where it is can both
  // be seen.
  game.thisTransform->setPosition(rolledTo);
  game.thisRigidbody->setVelocity({5.0f, 0.0f, 3.0f});
  strike();
  game.strikerPocketed();
  EXPECT_TRUE(game.bGameOver);
  EXPECT_TRUE(game.scheduleGameCompleteAfterNotif);
  EXPECT_EQ(gameState(world.scene).notification.notifText, "FOUL!\nStriker Pocketed");
  EXPECT_EQ(glm::length(game.thisRigidbody->velocity()), 0.0f);

  // All of the level's targets, enough to win it had the foul not ended it first.
  for (int number : {10, 11, 12, 13}) game.holesTriggerOnEnter(number);
  EXPECT_EQ(game.ballsPottedCount, 0);
  EXPECT_FALSE(game.bChallengeWon);
  EXPECT_TRUE(active(9));
  game.strikerPocketed();
  // Called directly, as a rest would do; after the end it must not take the striker back to the
  // baseline.
  game.onBallStand();
  EXPECT_TRUE(near(game.thisTransform->position(), rolledTo)) << "the rest handling is off";

  ASSERT_TRUE(world.runUntil(
      [&] { return gameState(world.scene).curScreen == Screen::GameOverSolo; }, 6.0, kDt))
      << "the level is failed when the foul banner has gone";
  EXPECT_EQ(game.gmOverSoloScoreText->text, "LEVEL FAILED");
}

// ---- Time trial --------------------------------------------------------------------------

TEST_F(Turns, TimeTrialPiecesFillTheStreakAndAnEmptyShotCashesItIn) {
  play(mainScript::TIME_TRIAL, mainScript::SOLO);
  shot({1, 10, 19});
  EXPECT_EQ(game.scoreValue, 3 * 250);
  EXPECT_EQ(game.guiScoreDisplayText->text, "750");
  // Three pieces at 10 seconds each; the queen pays the same as a coin.
  EXPECT_EQ(game.ttCurrentTime, 240 + 30);
  EXPECT_EQ(game.ttBackToBackPots, 3);
  EXPECT_EQ(sprite(0), game.guiBallSprite(0));  // white
  EXPECT_EQ(sprite(1), game.guiBallSprite(1));  // black
  EXPECT_EQ(sprite(2), game.guiBallSprite(2));  // queen
  for (int slot = 3; slot < 6; ++slot) EXPECT_EQ(sprite(slot), empty()) << slot;
  // A running streak leaves the multiplier alone until it is cashed in.
  EXPECT_EQ(game.guiScoreMultiplierText->text, "x1");

  // Cashing in adds 0.5 for each piece of the streak: three pieces take x1 to x2.5. With no streak
  // left, every further empty shot takes off 0.5, down to x1 and no lower.
  const char* const afterEmptyShots[] = {"x2.5", "x2", "x1.5", "x1", "x1"};
  for (const char* multiplier : afterEmptyShots) {
    shot({});
    EXPECT_EQ(game.guiScoreMultiplierText->text, multiplier);
    EXPECT_EQ(game.ttBackToBackPots, 0);
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(sprite(slot), empty()) << slot;
  }
  shot({2});
  EXPECT_EQ(game.scoreValue, 750 + 250) << "x1 again";
}

TEST_F(Turns, ATimeTrialPieceScoresTwoHundredFiftyTimesTheMultiplier) {
  play(mainScript::TIME_TRIAL, mainScript::SOLO);
  const std::pair<float, int> scores[] = {{1.0f, 250}, {1.5f, 375}, {2.5f, 625}, {4.0f, 1000}};
  int number = 1;
  for (const auto& [multiplier, points] : scores) {
    SCOPED_TRACE(multiplier);
    game.ttScoreMultiplier = multiplier;
    const int before = game.scoreValue;
    // A new piece each time, since the one before is off the board. No frame runs in between, so
    // no rest can change the multiplier.
    game.holesTriggerOnEnter(number++);
    EXPECT_EQ(game.scoreValue - before, points);
  }
}

TEST_F(Turns, ATimeTrialStreakOfSixCashesInAtRestEvenWhenTheShotPocketed) {
  struct Case {
    const char* what;
    Shots shots;
    float multiplier;
    int streak;
  };
  // A streak cashes in from six pieces on, at 0.5 each: six give 1 + 3 = 4 and seven give 4.5. The
  // empty shot in the last case finds no streak and lowers 4 to 3.5.
  const Case cases[] = {
      {"five pieces keep running", {range(1, 5)}, 1.0f, 5},
      {"six in one shot", {range(1, 6)}, 4.0f, 0},
      {"six over two shots", {range(1, 3), range(4, 6)}, 4.0f, 0},
      {"seven in one shot", {range(1, 7)}, 4.5f, 0},
      {"six, then an empty shot", {range(1, 6), {}}, 3.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(mainScript::TIME_TRIAL, mainScript::SOLO);
    shots(c.shots);
    EXPECT_FLOAT_EQ(game.ttScoreMultiplier, c.multiplier);
    EXPECT_EQ(game.ttBackToBackPots, c.streak);
    // The slots fill from the first: a streak of five leaves only slot 5 empty, and a cashed-in
    // streak leaves all six empty.
    for (int slot = 0; slot < 6; ++slot)
      EXPECT_EQ(sprite(slot) == empty(), slot >= c.streak) << slot;
  }
}

TEST_F(Turns, TimeTrialPiecesBuyLessTimeWithEveryRack) {
  // The bonus is 10 less the zero-based rack number, but at least 1: rack 5 pays 5, and racks 9,
  // 10 and 14 pay 1.
  const std::pair<int, int> bonusByRack[] = {{0, 10}, {1, 9}, {5, 5}, {9, 1}, {10, 1}, {14, 1}};
  play(mainScript::TIME_TRIAL, mainScript::SOLO);
  int number = 1;
  for (const auto& [rack, bonus] : bonusByRack) {
    SCOPED_TRACE(rack);
    game.ttCurrentRackNum = rack;
    const int before = game.ttCurrentTime;
    game.holesTriggerOnEnter(number++);
    EXPECT_EQ(game.ttCurrentTime - before, bonus);
  }
}

TEST_F(Turns, ATimeTrialFoulCostsThirtySecondsAndLowersTheMultiplierTwice) {
  play(mainScript::TIME_TRIAL, mainScript::SOLO);
  shots({range(1, 2), {}});  // a streak of two cashed in: x2
  ASSERT_EQ(game.guiScoreMultiplierText->text, "x2");
  shot({3});  // a streak of one running

  // Strike and drop are done without the settling frame, so that the two drops of the multiplier
  // can be seen one at a time.
  strike();
  game.strikerPocketed();
  EXPECT_EQ(game.ttCurrentTime, 240 + 3 * 10 - 30);
  // The running streak of one is lost and not cashed in, or the multiplier would have gone up.
  EXPECT_EQ(game.ttBackToBackPots, 0);
  EXPECT_EQ(game.guiScoreMultiplierText->text, "x1.5");
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(sprite(slot), empty()) << slot;
  EXPECT_EQ(gameState(world.scene).notification.notifText, "FOUL!\nStriker Pocketed");
  world.frame(kDt);
  // The rest that follows finds no streak and counts as an empty shot, which is the second drop,
  // from 1.5 to 1.
  EXPECT_EQ(game.guiScoreMultiplierText->text, "x1");
  EXPECT_TRUE(near(game.thisTransform->position(), kBaseline1));

  shot({kStriker});
  EXPECT_EQ(game.guiScoreMultiplierText->text, "x1") << "never below 1";
  EXPECT_EQ(game.ttCurrentTime, 240 + 3 * 10 - 60);
}

TEST_F(Turns, AClearedTimeTrialRackCountsTowardTheTimeBonus) {
  play(mainScript::TIME_TRIAL, mainScript::SOLO);
  // Everything but the queen; one piece left is enough to keep the rack from counting as cleared.
  shot(range(1, 18));
  EXPECT_EQ(game.ttCurrentRackNum, 0);
  shot({19});
  EXPECT_EQ(game.ttCurrentRackNum, 1);
  EXPECT_EQ(game.ballsPottedCount, 0) << "a new rack at once";
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) EXPECT_TRUE(active(i)) << i;
  EXPECT_TRUE(near(game.thisTransform->position(), kBaseline1));
  // Read after the new rack is up, so the bonus for the queen, still paid at the first rack's
  // rate, is left out.
  const int before = game.ttCurrentTime;
  shot({5});
  EXPECT_EQ(game.ttCurrentTime - before, 9) << "the second rack's bonus";
}

// ---- Practice ----------------------------------------------------------------------------

TEST_F(Turns, AClearedPracticeRackOffersAnotherAndNoGoesBackToTheMenu) {
  play(mainScript::PRACTICE, mainScript::SOLO);
  // Emptied so that the check after eighteen pieces shows that the question is not asked early.
  gameState(world.scene).messageBox.msgText.clear();
  shot(range(1, 18));
  EXPECT_EQ(gameState(world.scene).messageBox.msgText, "");
  EXPECT_EQ(game.curQueenState, mainScript::ON_BOARD) << "practice has no queen to cover";
  shot({19});
  EXPECT_EQ(game.practiceCurRackNum, 1);
  EXPECT_EQ(gameState(world.scene).messageBox.msgText,
            "YOU COMPLETED THE PRACTICE RACK.\nDO YOU WANT TO PLAY AGAIN?");
  EXPECT_EQ(gameState(world.scene).messageBox.messageType, CANCEL_YES);
  EXPECT_EQ(gameState(world.scene).messageBox.msgBtnsText,
            (std::array<std::string, 2>{"NO", "YES"}));
  // The answer is kept as the name of a call, which is why the checks below ask by name what is
  // pending.
  EXPECT_EQ(gameState(world.scene).messageBox.msgConfirmCallback2, "soloModesNextRack");
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).curScreen == Screen::MessageBox; },
                             3.0, kDt));

  game.messageBoxOnCancel();  // "NO"
  EXPECT_TRUE(game.isInvoking("callbackQuit"));
  EXPECT_FALSE(game.isInvoking("soloModesNextRack"));
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).curScreen == Screen::MainMenu; },
                             3.0, kDt));
  // Leaving for the menu clears the board, including the rack that had just been offered again.
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) EXPECT_FALSE(active(i)) << i;
}

TEST_F(Turns, YesToAnotherPracticeRackRacksItAgain) {
  play(mainScript::PRACTICE, mainScript::SOLO);
  shot(range(1, 19));
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).curScreen == Screen::MessageBox; },
                             3.0, kDt));
  game.messageBoxOnYes();
  ASSERT_TRUE(
      world.runUntil([&] { return gameState(world.scene).curScreen == Screen::InGame; }, 3.0, kDt));
  EXPECT_EQ(game.ballsPottedCount, 0);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) EXPECT_TRUE(active(i)) << i;
  // The cleared rack is counted once, when it is finished; racking again does not add to it.
  EXPECT_EQ(game.practiceCurRackNum, 1);
}

}  // namespace
