// A classic match under the tournament rules in the real game: pockets counted by owner, pieces
// put back on the board, the turn, boards one after another and the match's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gameWorld.h"
#include "ui/notificationScript.h"

namespace {

using testing_support::GameWorld;

constexpr double kDt = 0.02;
constexpr int kStriker = testing_support::GameWorld::kStrikerDrops;
constexpr int kQueen = 19;  // piece numbers: 1-9 white, 10-18 black, 19 the queen

struct TournamentMatch : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  TournamentMatch() {
    world.frame(kDt);  // scene start
    game.officialRules = true;
    EXPECT_TRUE(world.startMatch(mainScript::CLASSIC, mainScript::TWO_PLAYER, kDt, 20.0));
    EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
    EXPECT_GT(aimZ(), 0.0f);  // the rack at rest before the break settled no stroke
  }
  float aimZ() const { return game.cueParentObj->transform().forward().z; }
  bool waitForTheBreak() {
    return world.runUntil([&] { return game.tossDone && gameState(world.scene).ballIsStanding; },
                          20.0, kDt);
  }
  // The banner of the won board, the new rack and its toss, up to the break.
  bool waitForTheNextBoard() {
    return world.runUntil([&] { return !game.tossDone; }, 20.0, kDt) && waitForTheBreak();
  }
  // One shot: its pocket events in order, then the frame whose rest detection settles it.
  void shot(const std::vector<int>& pocketed) {
    game.hitTheBall(0.0f);
    world.pocket(pocketed);
    world.frame(kDt);
  }
  bool active(int number) const { return game.ballsArray[size_t(number - 1)]->activeSelf(); }
};

TEST_F(TournamentMatch, AFoulPutsAPocketedPieceBackAndPassesTheTurn) {
  shot({1, 2});
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
  shot({3, kStriker});
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_2);
  // Coin 3 comes back with the stroke, coin 1 as the due: only coin 2 stays down.
  EXPECT_TRUE(active(1));
  EXPECT_FALSE(active(2));
  EXPECT_TRUE(active(3));
  EXPECT_EQ(game.ballsPottedArray[mainScript::WHITE], 1);
  EXPECT_EQ(game.officialBoard.left(0), 8);
  EXPECT_NE(gameState(world.scene).notification.notifText.find("Kali to Play"), std::string::npos);
}

TEST_F(TournamentMatch, AWonBoardScoresAndTheNextIsBrokenByTheOtherPlayerWithWhite) {
  shot({kQueen, 1});  // covered with the first piece
  EXPECT_EQ(game.curQueenState, mainScript::POTTED_BY_P1);
  shot({10});  // a black coin for Kali: Adam's turn passes
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_2);
  shot({});
  shot({2, 3, 4, 5, 6, 7, 8, 9});
  // Eight black coins left, and the queen Adam covered.
  ASSERT_EQ(game.officialMatch.boards().size(), 1u);
  EXPECT_EQ(game.officialMatch.total(0), 8 + 3);
  EXPECT_NE(gameState(world.scene).notification.notifText.find("Adam wins board 1: +11"),
            std::string::npos);

  ASSERT_TRUE(waitForTheNextBoard());
  EXPECT_EQ(game.officialMatch.boardNumber(), 2);
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_2);
  EXPECT_LT(aimZ(), 0.0f);  // aimed from Kali's baseline
  EXPECT_EQ(game.ballsAssignment[1], mainScript::WHITE);
  EXPECT_EQ(game.ballsAssignment[0], mainScript::BLACK);
  for (int n = 1; n <= kQueen; ++n) EXPECT_TRUE(active(n)) << n;
  EXPECT_EQ(game.officialMatch.total(0), 11);  // the match carries on
  // Kali's own pieces are now the white ones.
  shot({1});
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_2);
  EXPECT_EQ(game.officialBoard.left(1), 8);
}

TEST_F(TournamentMatch, TheMatchEndsAtTwentyFiveWithThePointsOfEachBoardOnTheResults) {
  // Adam clears every board he breaks at once; Kali's boards she loses by pocketing his last.
  for (int board = 1; !game.bGameOver; ++board) {
    SCOPED_TRACE("board " + std::to_string(board));
    ASSERT_LE(board, 8);
    if (gameState(world.scene).currentTurn == PLAYER_1) {
      shot({kQueen, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    } else {
      // Adam is black on Kali's break: she pockets all of his.
      shot({10, 11, 12, 13, 14, 15, 16, 17, 18});
    }
    if (game.officialMatch.over()) {
      ASSERT_TRUE(world.runUntil([&] { return game.bGameOver; }, 20.0, kDt));
    } else {
      ASSERT_TRUE(waitForTheNextBoard());
    }
  }
  EXPECT_EQ(game.gameWinner, 0);
  EXPECT_GE(game.officialMatch.total(0), official::kMatchPoints);
  EXPECT_TRUE(world.runUntil([&] { return gameState(world.scene).curScreen == Screen::GameOver; },
                             5.0, kDt));
  const std::string boards = game.gmOverRackText->text;
  EXPECT_EQ(boards, "BOARDS  12-0  9-0  12-0   TOTAL 33 : 0");
}

}  // namespace
