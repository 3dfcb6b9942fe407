// The tournament rule set on its own: strokes settled on a board, points per board, the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/officialRules.h"

namespace {

using official::Board;
using official::Match;
using official::Outcome;
using official::Queen;
using official::Stroke;

// Player numbers as Board and Match take them. They double as winners, so 0 and 1 are results and
// -1 means that nobody has won.
constexpr int A = 0, B = 1;

// One stroke in a case's history, with the player who makes it. The stroke's own and opponent
// counts are seen from this shooter, so the same Stroke means different pieces for A and for B.
struct Played {
  int shooter;
  Stroke stroke;
};

// The strokes in `before` only bring a fresh board into the wanted state; the case is about
// `last`. The counts left, A's debt and the queen's state are those after `last`, with the pieces
// it puts back already counted as on the board again.
struct StrokeCase {
  const char* name;
  std::vector<Played> before;  // strokes played first, outcomes not checked
  Played last;
  Outcome expected;  // notice not compared
  int leftA, leftB, owedA;
  Queen queen;
};

// The four Stroke values are own pieces, opponent's pieces, the queen and the foul, in that order.
// The helpers spell out the common mixtures, so that a case reads as what fell.
Stroke own(int n) { return {n, 0, false, false}; }
Stroke opp(int n) { return {0, n, false, false}; }
Stroke queen(int ownAlso = 0) { return {ownAlso, 0, true, false}; }
// The counts are the pieces that fell in the same stroke as the foul; with both at zero, only the
// due is left to settle.
Stroke foul(int ownAlso = 0, int oppAlso = 0) { return {ownAlso, oppAlso, false, true}; }
const Stroke kNothing{};

// Builds an expected outcome from the last shooter's side: `ownBack` counts pieces returned for
// that shooter, `oppBack` those for the other player. The winner is a player number instead,
// whoever shot, and defaults to -1 for a board that goes on.
Outcome out(int ownBack, int oppBack, bool queenBack, bool keeps, bool isFoul, int winner = -1) {
  Outcome o;
  o.ownBack = ownBack;
  o.opponentBack = oppBack;
  o.queenBack = queenBack;
  o.keepsTurn = keeps;
  o.foul = isFoul;
  o.boardWinner = winner;
  return o;
}

// Both players start with nine pieces. Take the case of pieces pocketed with the striker: own(1)
// leaves A eight, then foul(2, 1) returns the two own pieces of that stroke plus one as the due,
// so three own and one opponent's come back and both stand at nine again.
TEST(OfficialBoard, StrokesSettleByTheTournamentRules) {
  const Queen on = Queen::OnBoard, waits = Queen::AwaitingCover, covered = Queen::Covered;
  const std::vector<StrokeCase> cases = {
      {"an own piece keeps the turn", {}, {A, own(2)}, out(0, 0, false, true, false), 7, 9, 0, on},
      {"nothing pocketed passes it",
       {},
       {A, kNothing},
       out(0, 0, false, false, false),
       9,
       9,
       0,
       on},
      {"the opponent's piece stays down for them and the turn passes",
       {},
       {A, opp(1)},
       out(0, 0, false, false, false),
       9,
       8,
       0,
       on},
      {"own and opponent's together keep the turn",
       {},
       {A, {1, 1, false, false}},
       out(0, 0, false, true, false),
       8,
       8,
       0,
       on},
      {"a due is paid at once from the pieces down",
       {{A, own(2)}},
       {A, foul()},
       out(1, 0, false, false, true),
       8,
       9,
       0,
       on},
      {"a due with none down is owed", {}, {A, foul()}, out(0, 0, false, false, true), 9, 9, 1, on},
      {"an owed due is paid by the next piece pocketed",
       {{A, foul()}},
       {A, own(1)},
       out(1, 0, false, true, false),
       9,
       9,
       0,
       on},
      {"pieces pocketed with the striker come back with the due",
       {{A, own(1)}},
       {A, foul(2, 1)},
       out(3, 1, false, false, true),
       9,
       9,
       0,
       on},
      {"the queen before the first own piece goes back",
       {},
       {A, queen()},
       out(0, 0, true, false, false),
       9,
       9,
       0,
       on},
      {"the queen with the first own piece is covered",
       {},
       {A, queen(1)},
       out(0, 0, false, true, false),
       8,
       9,
       0,
       covered},
      {"the queen alone waits for cover and keeps the turn",
       {{A, own(1)}},
       {A, queen()},
       out(0, 0, false, true, false),
       8,
       9,
       0,
       waits},
      {"covered on the next stroke",
       {{A, own(1)}, {A, queen()}},
       {A, own(1)},
       out(0, 0, false, true, false),
       7,
       9,
       0,
       covered},
      {"not covered on the next stroke: she goes back",
       {{A, own(1)}, {A, queen()}},
       {A, kNothing},
       out(0, 0, true, false, false),
       8,
       9,
       0,
       on},
      {"a foul while she waits sends her back with the due",
       {{A, own(1)}, {A, queen()}},
       {A, foul()},
       out(1, 0, true, false, true),
       9,
       9,
       0,
       on},
      {"the opponent's last piece loses the board",
       {{B, own(8)}},
       {A, opp(1)},
       out(0, 0, false, false, false, B),
       9,
       0,
       0,
       on},
      {"the own last piece before the queen is covered loses the board",
       {{A, own(8)}},
       {A, own(1)},
       out(0, 0, false, false, false, B),
       0,
       9,
       0,
       on},
      {"the own last piece after covering wins the board",
       {{A, queen(8)}},
       {A, own(1)},
       out(0, 0, false, false, false, A),
       0,
       9,
       0,
       covered},
      {"the queen covered by the other player, the last piece wins",
       {{B, queen(1)}, {A, own(8)}},
       {A, own(1)},
       out(0, 0, false, false, false, A),
       0,
       8,
       0,
       covered},
      {"an owed due saves the last piece",
       {{A, foul()}},
       {A, own(9)},
       out(1, 0, false, true, false),
       1,
       9,
       0,
       on},
  };
  // Each case has a board of its own, as debts, piece counts and a waiting queen carry over from
  // stroke to stroke. The trace puts the case name on a failure in the checks below.
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    // The earlier outcomes are dropped, but their effect on the board matters: own(1) and then
    // queen() leave eight pieces and the queen waiting, so the next own(1) covers her and leaves
    // seven.
    for (const Played& p : c.before) board.settle(p.shooter, p.stroke);
    const Outcome got = board.settle(c.last.shooter, c.last.stroke);
    EXPECT_EQ(got.ownBack, c.expected.ownBack);
    EXPECT_EQ(got.opponentBack, c.expected.opponentBack);
    EXPECT_EQ(got.queenBack, c.expected.queenBack);
    EXPECT_EQ(got.keepsTurn, c.expected.keepsTurn);
    EXPECT_EQ(got.foul, c.expected.foul);
    EXPECT_EQ(got.boardWinner, c.expected.boardWinner);
    EXPECT_EQ(board.left(A), c.leftA);
    EXPECT_EQ(board.left(B), c.leftB);
    EXPECT_EQ(board.owed(A), c.owedA);
    EXPECT_EQ(board.queen(), c.queen);
  }
}

// `winnerTotal` is the winner's match score before this board. The loser's pieces left count one
// each, and the queen adds three if the winner covered her and that total is below 22: 5 + 3 at
// 21, but 5 at 22.
TEST(OfficialBoard, TheWinnerScoresThePiecesLeftAndTheQueenBelowTwentyTwo) {
  struct Case {
    const char* name;
    bool winnerCovered;
    int winnerTotal, expected;
  };
  const std::vector<Case> cases = {
      {"queen covered by the winner", true, 0, 5 + 3},
      {"queen covered by the loser", false, 0, 5},
      {"winner at 21: the queen still counts", true, 21, 5 + 3},
      {"winner at 22: the queen no longer counts", true, 22, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    // The queen falls with a first own piece, so she is covered at once and her owner is down to
    // eight. That is why the next two strokes differ by one: with A covering, B needs four to get
    // from nine to five and A seven to get from eight to one.
    board.settle(c.winnerCovered ? A : B, queen(1));
    board.settle(B, own(c.winnerCovered ? 4 : 3));  // B keeps five on the board
    board.settle(A, own(c.winnerCovered ? 7 : 8));
    // The last piece is a stroke of its own, so that the board is still open before it and this
    // outcome names the winner.
    const Outcome won = board.settle(A, own(1));
    ASSERT_EQ(won.boardWinner, A);
    EXPECT_EQ(board.points(A, c.winnerTotal), c.expected);
  }
}

// `boardNumber` is the one reached after the last result, so it is one more than the boards
// listed. In the last case the totals are 8 to 8 after eight boards and stay so after the ninth,
// worth 0 points: A wins by winning that board, not by a higher total.
TEST(OfficialMatch, EndsAtTwentyFivePointsOrAfterEightBoardsAndTheBreakAlternates) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> boards;  // winner, points
    int winner;
    int boardNumber;
  };
  const std::vector<Case> cases = {
      {"goes on below 25", {{A, 12}, {A, 12}}, -1, 3},
      {"25 ends it at once", {{A, 12}, {B, 3}, {A, 13}}, A, 4},
      {"after eight boards the higher total wins",
       {{A, 1}, {B, 2}, {A, 1}, {B, 2}, {A, 1}, {B, 2}, {A, 1}, {B, 2}},
       B,
       9},
      {"equal after eight: the ninth board decides",
       {{A, 2}, {B, 2}, {A, 2}, {B, 2}, {A, 2}, {B, 2}, {A, 2}, {B, 2}, {A, 0}},
       A,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match match;
    EXPECT_EQ(match.breaker(), A);
    for (const auto& [winner, points] : c.boards) {
      const int breaker = match.breaker();
      match.boardWon(winner, points);
      // The break must change hands after a board only while another one follows, so a finished
      // match is left out of this check.
      if (!match.over()) {
        EXPECT_NE(match.breaker(), breaker);
      }
    }
    EXPECT_EQ(match.winner(), c.winner);
    EXPECT_EQ(match.over(), c.winner >= 0);
    EXPECT_EQ(match.boardNumber(), c.boardNumber);
  }
}

}  // namespace
