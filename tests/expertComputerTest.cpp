// The EXPERT level on fixed boards: its choice repeats for the same board and seed, it finds a
// pot only a rebound makes, it avoids the shots the striker would follow into the pocket, and it
// thinks in slices of a frame while "Thinking..." shows, then strikes.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "ai/expertPlanner.h"
#include "support/gameWorld.h"

namespace {

using engine::Vec3;
using testing_support::GameWorld;

constexpr double kDt = 1.0 / 60.0;
constexpr float kY = 3.6f;
constexpr float kBaseline = 9.5f;  // the computer's, at +z
constexpr int kFirstBlack = 9;     // the computer's coins

Vec3 at(float x, float z) { return {x, kY, z}; }

struct Piece {
  int index;
  Vec3 position;
};

const std::vector<Piece> kMidGame{{kFirstBlack, at(-3.0f, -4.0f)},
                                  {kFirstBlack + 1, at(5.0f, -7.0f)},
                                  {kFirstBlack + 2, at(2.0f, 1.0f)},
                                  {0, at(-1.0f, -2.0f)},
                                  {1, at(7.0f, -1.0f)},
                                  {18, at(0.0f, 0.0f)}};

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct Expert : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  Expert() {
    world.frame(kDt);  // scene start
    game.playerNames = {"Adam", "Kali"};
    game.gameMode = mainScript::CLASSIC;
    game.modeType = mainScript::SINGLE_PLAYER;
    game.aiDifficulty = mainScript::aiExpertLevel;
    game.startGame();
    EXPECT_TRUE(
        world.runUntil([&] { return game.tossDone && gameState(world.scene).ballIsStanding; }, 15));
  }

  // Only these pieces on the board, the computer on turn after the break.
  void board(const std::vector<Piece>& pieces) {
    for (engine::GameObject* piece : game.ballsArray) piece->setActive(false);
    for (const Piece& p : pieces) game.placePiece(p.index, p.position);
    gameState(world.scene).currentTurn = PLAYER_2;
    game.strikeCount = 5;
    game.aiPlaying = true;
    game.thisTransform->setPosition(at(0.0f, kBaseline));
    game.cueParentObj->transform().setPosition(at(0.0f, kBaseline));
  }
  static void decide(ai::ExpertPlanner& planner, const mainScript& g) {
    planner.start(g);
    while (!planner.think(1.0)) {
    }
  }
};

TEST_F(Expert, TheSameBoardAndSeedGiveTheSameChoiceInAFreshOrAUsedCopy) {
  board(kMidGame);
  ai::ExpertPlanner first, second;
  decide(first, game);
  ASSERT_TRUE(first.found());
  ASSERT_GT(first.candidates().size(), 3u);
  const ai::Shot chosen = first.best().shot;
  const std::vector<float> scores = first.scores();
  decide(first, game);   // the same copy again, after every candidate moved its pieces
  decide(second, game);  // a copy of its own
  for (const ai::ExpertPlanner* p : {&first, &second}) {
    ASSERT_TRUE(p->found());
    EXPECT_EQ(p->best().shot.strikerX, chosen.strikerX);
    EXPECT_EQ(p->best().shot.yaw, chosen.yaw);
    EXPECT_EQ(p->best().shot.force, chosen.force);
    EXPECT_EQ(p->scores(), scores);
  }
}

TEST_F(Expert, FindsByReboundACoinNoStraightShotReachesAndAvoidsTheStrikerFollowingIt) {
  // Coin 9 before pocket 0, a wall of white coins between it and the whole baseline; the
  // right rail sends the striker in along the coin's line to the pocket.
  std::vector<Piece> pieces{{kFirstBlack, at(-6.0f, -9.0f)}};
  for (int i = 0; i < 5; ++i) pieces.push_back({i, at(-6.0f + float(i), -4.0f)});
  board(pieces);
  ai::ExpertPlanner planner;
  decide(planner, game);
  ASSERT_TRUE(planner.found());
  bool straight = false;
  for (const ai::Candidate& c : planner.candidates()) straight = straight || !c.rebound;
  EXPECT_FALSE(straight) << "every straight path is blocked";
  EXPECT_TRUE(planner.best().rebound);
  bool followed = false;
  for (const ai::Outcome& o : planner.outcomes())
    followed = followed || (o.strikerPocketed && o.pocketed == std::vector<int>{kFirstBlack});
  EXPECT_TRUE(followed) << "a harder rebound pots the coin and the striker after it";
  const ai::Outcome& best = planner.outcomes()[size_t(&planner.best() - &planner.candidates()[0])];
  EXPECT_EQ(best.pocketed, std::vector<int>{kFirstBlack});
  EXPECT_FALSE(best.strikerPocketed);
}

TEST_F(Expert, AvoidsTheStraightCutTheStrikerWouldFollowIntoThePocket) {
  board({{kFirstBlack, at(12.0f, -11.7f)}});  // close to pocket 1
  ai::ExpertPlanner planner;
  decide(planner, game);
  ASSERT_TRUE(planner.found());
  bool followed = false;
  for (size_t i = 0; i < planner.candidates().size(); ++i) {
    const ai::Outcome& o = planner.outcomes()[i];
    followed = followed || (!planner.candidates()[i].rebound && o.strikerPocketed &&
                            o.pocketed == std::vector<int>{kFirstBlack});
  }
  EXPECT_TRUE(followed) << "a harder straight cut pots the coin and the striker after it";
  const ai::Outcome& best = planner.outcomes()[size_t(&planner.best() - &planner.candidates()[0])];
  EXPECT_EQ(best.pocketed, std::vector<int>{kFirstBlack});
  EXPECT_FALSE(best.strikerPocketed);
}

TEST_F(Expert, ThinksInSlicesWithinTheFrameBudgetShowingThinkingThenStrikes) {
  board(kMidGame);
  game.aiStart();
  constexpr double kFrameBudget = 1.0 / 60.0;
  int thinkingFrames = 0;
  double longest = 0.0;
  bool struck = false;
  for (double t = 0; t < 30.0 && !struck; t += kDt) {
    const bool thinking = game.isInvoking("aiExpertThink");
    if (thinking) EXPECT_TRUE(game.bottomBlinkingTextObj->activeSelf()) << "Thinking... shows";
    const double started = threadSeconds();
    world.frame(kDt);
    if (thinking) {
      longest = std::max(longest, threadSeconds() - started);
      ++thinkingFrames;
    }
    struck = !gameState(world.scene).ballIsStanding;
  }
  EXPECT_TRUE(struck);
  EXPECT_GT(thinkingFrames, 1) << "the planning is spread over frames";
  EXPECT_LT(longest, kFrameBudget);
  EXPECT_GT(game.aiExpert->candidates().size(), 0u);
}

TEST_F(Expert, TheExpertButtonSetsLevelThreeAndALevelOutsideTheRangeFallsBackToOne) {
  engine::GameObject* button = world.scene.find("Canvas/EnterName/BG/Group/ForSinglePlayer/Ai3");
  ASSERT_NE(button, nullptr);
  button->getComponent<engine::ui::Button>()->onClick();
  EXPECT_EQ(game.aiDifficulty, 3);
  EXPECT_EQ(game.aiLevelSelectedObjTrans->parent(), &button->transform());
  for (int stored : {-1, 4, 99}) {
    SCOPED_TRACE(stored);
    game.onAiLevelSelected(stored);
    EXPECT_EQ(game.aiDifficulty, 1);
    game.aiDifficulty = stored;
    EXPECT_EQ(game.aiLevel(), 1);
  }
}

}  // namespace
