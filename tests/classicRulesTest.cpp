// The classic rules on their own: what a pocketed piece changes, what a shot at rest settles.
#include <gtest/gtest.h>

#include <vector>

#include "game/classicRules.h"

namespace {

using classic::Board;
using classic::Notice;
using classic::Queen;
using classic::Settled;

// The colours double as positions in Board::pocketed: {2, 1} means two white coins and one black
// coin down.
constexpr int kWhite = 0, kBlack = 1;
constexpr int kWhiteCoin = 3, kBlackCoin = 12, kQueenPiece = classic::kQueenPiece;

// Compares the two fields separately, so a failure shows whether the counts or the queen's state
// went wrong.
void expectBoard(const Board& board, const Board& expected) {
  EXPECT_EQ(board.pocketed, expected.pocketed);
  EXPECT_EQ(board.queen, expected.queen);
}

TEST(ClassicRules, APocketedPieceCountsForItsColourAndCoversAWaitingQueen) {
  struct Case {
    const char* name;
    // The board is written as {{white down, black down}, queen}, before and after a single call of
    // pocket().
    Board before;
    int piece, shooterColour;
    bool keepsTurn;
    Notice notice;
    Board after;
  };
  const Queen on = Queen::OnBoard, waits = Queen::AwaitingCover;
  const std::vector<Case> cases = {
      {"an own coin", {{2, 1}, on}, kWhiteCoin, kWhite, true, Notice::None, {{3, 1}, on}},
      {"the other colour's coin counts for it but passes",
       {{2, 1}, on},
       kBlackCoin,
       kWhite,
       false,
       Notice::None,
       {{2, 2}, on}},
      {"the queen waits for cover",
       {{2, 1}, on},
       kQueenPiece,
       kBlack,
       true,
       Notice::QueenNeedsCover,
       {{2, 1}, waits}},
      {"white covers her",
       {{2, 1}, waits},
       kWhiteCoin,
       kWhite,
       true,
       Notice::QueenCovered,
       {{3, 1}, Queen::CoveredByWhite}},
      {"black covers her",
       {{2, 1}, waits},
       kBlackCoin,
       kBlack,
       true,
       Notice::QueenCovered,
       {{2, 2}, Queen::CoveredByBlack}},
      {"the other colour's coin does not cover her",
       {{2, 1}, waits},
       kBlackCoin,
       kWhite,
       false,
       Notice::None,
       {{2, 2}, waits}},
      {"covered once, she stays so",
       {{2, 1}, Queen::CoveredByBlack},
       kWhiteCoin,
       kWhite,
       true,
       Notice::None,
       {{3, 1}, Queen::CoveredByBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // pocket() changes the board it is called on, so each case works on a copy and the table stays
    // constant.
    Board board = c.before;
    // The answer and the changed board are checked separately: a black coin pocketed by white
    // gives no turn, yet still moves the counts from {2, 1} to {2, 2}.
    const classic::Pocketed pocketed = board.pocket(c.piece, c.shooterColour);
    EXPECT_EQ(pocketed.keepsTurn, c.keepsTurn);
    EXPECT_EQ(pocketed.notice, c.notice);
    expectBoard(board, c.after);
  }
}

TEST(ClassicRules, ASettledShotKeepsOrPassesTheTurnReturnsWhatAFoulOwesAndEndsTheMatch) {
  struct Case {
    const char* name;
    Board before;
    int shooter;
    // potted says that the shot pocketed something for the shooter, striker that the striker
    // itself went down; both can be true of one shot.
    bool potted, striker;
    Settled expected;
    Board after;
  };
  const Queen on = Queen::OnBoard, waits = Queen::AwaitingCover;
  // Fields left out of a designated initialiser keep their defaults, so comparing whole Settled
  // values also checks that nothing else was reported.
  const Settled passes{}, keeps{.keepsTurn = true}, coinBack{.coinBack = true};
  // Two rows show the order of the rules. With {2, 1}, the queen waiting and white's striker down,
  // one white coin and the queen return, leaving {1, 1} and the queen on the board. With white at
  // nine and the queen covered, the same foul returns nothing, because the win is decided first.
  // The winner need not be the shooter: black's shot at {9, 4} ends in a win for 0, which is
  // white.
  const std::vector<Case> cases = {
      {"nothing pocketed passes", {{2, 1}, on}, kWhite, false, false, passes, {{2, 1}, on}},
      {"a pocket for the shooter keeps", {{2, 1}, on}, kWhite, true, false, keeps, {{2, 1}, on}},
      {"the striker pocketed gives back one of the shooter's coins",
       {{2, 1}, on},
       kBlack,
       false,
       true,
       coinBack,
       {{2, 0}, on}},
      {"even when the shot pocketed for the shooter",
       {{2, 1}, on},
       kWhite,
       true,
       true,
       coinBack,
       {{1, 1}, on}},
      {"a foul with no own coin down owes nothing",
       {{3, 0}, on},
       kBlack,
       false,
       true,
       passes,
       {{3, 0}, on}},
      {"an uncovered queen goes back",
       {{2, 1}, waits},
       kWhite,
       false,
       false,
       {.queenBack = true},
       {{2, 1}, on}},
      {"she waits while the shooter keeps the turn",
       {{2, 1}, waits},
       kWhite,
       true,
       false,
       keeps,
       {{2, 1}, waits}},
      {"a foul after pocketing her returns both",
       {{2, 1}, waits},
       kWhite,
       true,
       true,
       {.coinBack = true, .queenBack = true},
       {{1, 1}, on}},
      {"white cleared with the queen covered wins for white",
       {{9, 4}, Queen::CoveredByBlack},
       kBlack,
       false,
       false,
       {.winner = 0},
       {{9, 4}, Queen::CoveredByBlack}},
      {"a colour cleared with the queen on the board loses for the shooter",
       {{4, 9}, on},
       kBlack,
       true,
       false,
       {.winner = 0},
       {{4, 9}, on}},
      {"the match ends before a foul is settled",
       {{9, 4}, Queen::CoveredByWhite},
       kWhite,
       true,
       true,
       {.winner = 0},
       {{9, 4}, Queen::CoveredByWhite}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = c.before;
    // settle() also carries out the returns on the board's counts, so the board is compared after
    // the result.
    EXPECT_EQ(board.settle(c.shooter, c.potted, c.striker), c.expected);
    expectBoard(board, c.after);
  }
}

}  // namespace
