// The EXPERT level on fixed boards: its choice repeats for the same board and seed whatever the
// number of threads and whatever its copies played before, it finds a pot only a rebound makes,
// it avoids the shots the striker would follow into the pocket, a shot judged early ends as its
// whole roll, and it thinks on workers or in slices of a frame while "Thinking..." shows, then
// strikes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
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

// Coin 9 before pocket 0, a wall of white coins between it and the whole baseline; the right
// rail sends the striker in along the coin's line to the pocket.
const std::vector<Piece> kRebound = [] {
  std::vector<Piece> pieces{{kFirstBlack, at(-6.5f, -9.5f)}};
  for (int i = 0; i < 5; ++i) pieces.push_back({i, at(-6.0f + float(i), -4.0f)});
  return pieces;
}();

using ai::threadSeconds;

struct Expert : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  Expert() {
    world.frame(kDt);  // scene start
    game.aiDifficulty = mainScript::aiExpertLevel;
    EXPECT_TRUE(world.startMatch(mainScript::CLASSIC, mainScript::SINGLE_PLAYER, 1.0 / 60.0));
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

TEST_F(Expert, TheSameBoardAndSeedGiveTheSameChoiceWhateverTheThreadsAndWhatTheyPlayedBefore) {
  board(kMidGame);
  ai::ExpertPlanner alone(0);
  decide(alone, game);
  ASSERT_TRUE(alone.found());
  ASSERT_GT(alone.candidates().size(), 3u);
  std::vector<int> steps;
  for (const ai::Outcome& o : alone.outcomes()) steps.push_back(o.steps);
  for (int workers : {0, 1, 3}) {
    SCOPED_TRACE(workers);
    ai::ExpertPlanner p(workers);
    board(kRebound);  // first a board that pockets pieces, and so takes them off the copies
    decide(p, game);
    board(kMidGame);
    for (int round = 0; round < 2; ++round) {  // again, after every candidate moved its pieces
      decide(p, game);
      ASSERT_TRUE(p.found());
      EXPECT_EQ(p.best().shot.strikerX, alone.best().shot.strikerX);
      EXPECT_EQ(p.best().shot.yaw, alone.best().shot.yaw);
      EXPECT_EQ(p.best().shot.force, alone.best().shot.force);
      EXPECT_EQ(p.scores(), alone.scores());
      std::vector<int> s;
      for (const ai::Outcome& o : p.outcomes()) s.push_back(o.steps);
      EXPECT_EQ(s, steps);
    }
  }
}

// A candidate's judgement ends early once nothing can meet anything any more: it must pocket
// what the whole roll pockets and leave every body where the whole roll leaves it.
TEST_F(Expert, AShotJudgedWhereNothingCanMeetAnythingEndsAsTheWholeRoll) {
  const std::vector<Piece> cluster = [] {
    std::vector<Piece> pieces;
    for (int i = 0; i < 7; ++i)
      pieces.push_back({kFirstBlack - 3 + i, at(-1.5f + float(i % 3) * 1.1f, float(i / 3) * 1.1f)});
    return pieces;
  }();
  ai::ShotLab judged, rolled;
  rolled.setRollToRest(true);
  int glided = 0;
  for (const std::vector<Piece>* pieces : {&kMidGame, &kRebound, &cluster}) {
    board(*pieces);
    ai::ExpertPlanner planner(0);
    decide(planner, game);
    const ai::Board position = ai::boardOf(game);
    for (const ai::Candidate& c : planner.candidates()) {
      judged.begin(position, c.shot);
      rolled.begin(position, c.shot);
      while (!judged.advance(64) || !rolled.advance(64)) {
      }
      const ai::Outcome &early = judged.outcome(), &whole = rolled.outcome();
      EXPECT_EQ(early.pocketed, whole.pocketed);
      EXPECT_EQ(early.strikerPocketed, whole.strikerPocketed);
      if (!early.glided) continue;
      glided += early.steps < whole.steps ? 1 : 0;
      EXPECT_LT(glm::distance(early.end.striker.position, whole.end.striker.position), 0.01f);
      for (size_t i = 0; i < early.end.pieces.size(); ++i) {
        ASSERT_EQ(early.end.pieces[i].active, whole.end.pieces[i].active);
        if (early.end.pieces[i].active) {
          EXPECT_LT(glm::distance(early.end.pieces[i].position, whole.end.pieces[i].position),
                    0.01f)
              << "piece " << i;
        }
      }
    }
  }
  EXPECT_GT(glided, 5);
}

// Five own coins with open cuts: a straight pot that leaves three chances open is good enough,
// and what comes after it (the rebounds at least) is left out; with three coins no shot is,
// and every candidate plays. Either way the judgement is the same for any number of workers.
TEST_F(Expert, LaterStagesArePlayedOnlyWhenNoShotBeforeIsGoodEnough) {
  const std::vector<Piece> easy{{kFirstBlack, at(-8.0f, -6.0f)},
                                {kFirstBlack + 1, at(8.0f, -6.0f)},
                                {kFirstBlack + 2, at(-4.0f, -7.5f)},
                                {kFirstBlack + 3, at(4.0f, -7.5f)},
                                {kFirstBlack + 4, at(-11.0f, -9.5f)}};
  for (const auto& [pieces, leftOut] :
       std::vector<std::pair<std::vector<Piece>, bool>>{{easy, true}, {kMidGame, false}}) {
    SCOPED_TRACE(leftOut);
    board(pieces);
    ai::ExpertPlanner alone(0), workers(3);
    decide(alone, game);
    decide(workers, game);
    EXPECT_EQ(workers.scores(), alone.scores());
    size_t rebounds = 0, unplayed = 0;
    for (size_t i = 0; i < alone.candidates().size(); ++i) {
      const bool rebound = alone.candidates()[i].rebound;
      const bool out = alone.scores()[i] == ai::ShotJudge::kLeftOut;
      rebounds += rebound ? 1 : 0;
      unplayed += out ? 1 : 0;
      if (rebound || !leftOut) EXPECT_EQ(out, leftOut) << "candidate " << i;
      if (i > 0 && alone.scores()[i - 1] == ai::ShotJudge::kLeftOut)
        EXPECT_TRUE(out) << "candidate " << i << ": only whole stages after the cut are left out";
      if (out) EXPECT_EQ(alone.outcomes()[i].steps, 0);
    }
    ASSERT_GT(rebounds, 0u);
    EXPECT_EQ(alone.played(), alone.candidates().size() - unplayed);
    EXPECT_FALSE(alone.best().rebound && leftOut);
  }
}

TEST_F(Expert, ANewDecisionCallsOffTheOneUnderWay) {
  ai::ExpertPlanner expected(0), planner(2);
  board(kRebound);
  decide(expected, game);
  board(kMidGame);
  planner.start(game);
  board(kRebound);
  decide(planner, game);
  EXPECT_EQ(planner.candidates().size(), expected.candidates().size());
  EXPECT_EQ(planner.scores(), expected.scores());
  EXPECT_EQ(planner.steps(), expected.steps());
}

TEST_F(Expert, WorkersBuildTheirCopiesOffTheCallingThread) {
  ai::ExpertPlanner planner(2);
  const double began = threadSeconds();
  planner.prepare();
  EXPECT_LT(threadSeconds() - began, 0.005) << "a copy takes some 25 ms to build";
  board(kMidGame);
  decide(planner, game);
  EXPECT_TRUE(planner.found());
}

TEST_F(Expert, FindsByReboundACoinNoStraightShotReachesAndAvoidsTheStrikerFollowingIt) {
  board(kRebound);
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
  board({{kFirstBlack, at(11.5f, -11.0f)}});  // close to pocket 1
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

// Strokes settled by the tournament rules on a copy of the board, against the game's own rules.
struct ExpertOfficial : Expert {
  official::Board rules;  // player 1 (the computer, black) is the shooter
  ai::Stakes stakes(bool official) const {
    ai::Stakes s;
    s.firstOwn = kFirstBlack;
    s.ownDown = official::kPiecesPerPlayer - rules.left(1);
    s.opponentDown = official::kPiecesPerPlayer - rules.left(0);
    s.baselineZ = kBaseline;
    s.opponentBaselineZ = -kBaseline;
    s.holes = game.holesTriggerPos;
    s.official = official;
    s.officialBoard = rules;
    s.shooter = 1;
    return s;
  }
  float score(bool official, std::vector<int> pocketed, bool striker = false) {
    ai::Outcome o;
    o.pocketed = std::move(pocketed);
    o.strikerPocketed = striker;
    o.end = game.boardPose();
    return ai::ExpertPlanner::score(stakes(official), o, world.scene.physics());
  }
};

TEST_F(ExpertOfficial, PocketingTheOpponentsLastPieceOrOnesOwnBeforeTheQueenLosesTheBoard) {
  board(kMidGame);
  rules.settle(0, {.own = 8});  // white has one piece left
  EXPECT_LE(score(true, {kFirstBlack, 0}), -1000.0f);
  EXPECT_GT(score(true, {kFirstBlack}), 0.0f);
  rules = {};
  rules.settle(1, {.own = 8});  // black has one left, the queen is on the board
  EXPECT_LE(score(true, {kFirstBlack}), -1000.0f);
  rules = {};
  rules.settle(1, {.own = 8, .queen = true});  // covered, one own piece left
  EXPECT_GE(score(true, {kFirstBlack}), 1000.0f);
}

TEST_F(ExpertOfficial, AFoulWithNothingDownOwesADueAndTheQueenFirstIsWorthNothing) {
  board(kMidGame);
  EXPECT_LT(score(true, {}, true), score(false, {}, true)) << "the due owed costs a piece to come";
  EXPECT_EQ(score(true, {18}), score(true, {})) << "she goes back and the turn passes";
  EXPECT_GT(score(false, {18}), score(false, {})) << "by the game's rules she waits for cover";
  rules.settle(1, {.own = 1});
  EXPECT_GT(score(true, {18}), score(true, {})) << "with a piece down she waits for cover";
}

TEST_F(Expert, UnderTheTournamentRulesTheExpertPlansByPlaying) {
  game.officialRules = true;
  board(kMidGame);
  game.aiStart();
  EXPECT_TRUE(game.isInvoking("aiExpertThink"));
  EXPECT_FALSE(game.isInvoking("aiStepCueBallTarget"));
}

// Planning threads: none (slices of the game's frames) and two workers.
struct ExpertThinking : Expert, ::testing::WithParamInterface<int> {};

TEST_P(ExpertThinking, WithinTheFrameBudgetShowingThinkingThenStrikes) {
  board(kMidGame);
  game.aiExpert.reset();
  game.aiExpertWorkers = GetParam();
  game.aiStart();
  ASSERT_EQ(game.aiExpert->workers(), GetParam());
  constexpr double kFrameBudget = 1.0 / 60.0;
  int thinkingFrames = 0;
  double longest = 0.0;
  bool struck = false;
  for (double t = 0; t < 30.0 && !struck; t += kDt) {
    const bool thinking = game.isInvoking("aiExpertThink");
    if (thinking) {
      EXPECT_TRUE(game.bottomBlinkingTextObj->activeSelf()) << "Thinking... shows";
    }
    const double started = threadSeconds();
    world.frame(kDt);
    if (thinking) {
      longest = std::max(longest, threadSeconds() - started);
      ++thinkingFrames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the rest of a frame's time
    }
    struck = !gameState(world.scene).ballIsStanding;
  }
  EXPECT_TRUE(struck);
  EXPECT_GT(thinkingFrames, 1) << "the planning is spread over frames";
  EXPECT_LT(longest, kFrameBudget);
  EXPECT_GT(game.aiExpert->candidates().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Workers, ExpertThinking, ::testing::Values(0, 2));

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
