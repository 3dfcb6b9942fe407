#pragma once
// Tournament rules, the second rule set of classic matches: dues, points per board, a match to
// 25 points or 8 boards. A value type with no scene in it: the match applies what it returns.
// Players are 0 and 1; the player who breaks a board plays white.
#include <array>
#include <string>
#include <vector>

namespace official {

constexpr int kPiecesPerPlayer = 9;
constexpr int kQueenPoints = 3;
constexpr int kQueenPointsBelow = 22;  // the queen scores only while the winner has fewer
constexpr int kMatchPoints = 25;
constexpr int kMatchBoards = 8;

// What one stroke pocketed, counted by owner.
struct Stroke {
  int own = 0;       // the shooter's pieces
  int opponent = 0;  // the other player's pieces
  bool queen = false;
  bool striker = false;
};

enum class Queen { OnBoard, AwaitingCover, Covered };

// What the match must do once the stroke has come to rest.
struct Outcome {
  int ownBack = 0;       // the shooter's pieces put back on the centre circle
  int opponentBack = 0;  // the other player's pieces put back
  bool queenBack = false;
  bool keepsTurn = false;
  bool foul = false;
  int boardWinner = -1;  // -1: the board goes on
  std::string notice;    // what the banner says, empty for an ordinary stroke
};

class Board {
 public:
  // The shooter's stroke, settled: pieces pocketed stay down unless the outcome puts them back.
  Outcome settle(int shooter, const Stroke& stroke);

  int left(int player) const { return left_[size_t(player)]; }
  int owed(int player) const { return owed_[size_t(player)]; }
  Queen queen() const { return queen_; }
  int coveredBy() const { return coveredBy_; }
  // The winner's points for this board, given the winner's match total before it.
  int points(int winner, int winnerTotal) const;

 private:
  Outcome foulStroke(int shooter, const Stroke& stroke);
  Outcome boardLost(int loser, const char* why) const;
  void pocket(int player, int count) { left_[size_t(player)] -= count; }
  int payDues(int player);

  std::array<int, 2> left_{kPiecesPerPlayer, kPiecesPerPlayer};
  std::array<int, 2> owed_{0, 0};
  Queen queen_ = Queen::OnBoard;
  int coveredBy_ = -1;
  int queenPocketedBy_ = -1;
};

class Match {
 public:
  // A finished board: its winner scores the points; a new board starts when the match goes on.
  void boardWon(int winner, int points);

  int total(int player) const { return totals_[size_t(player)]; }
  int boardNumber() const { return int(boards_.size()) + 1; }
  const std::vector<std::array<int, 2>>& boards() const { return boards_; }
  int breaker() const { return int(boards_.size() % 2); }  // the break alternates
  bool over() const;
  int winner() const;  // -1 while the match goes on

 private:
  std::array<int, 2> totals_{0, 0};
  std::vector<std::array<int, 2>> boards_;  // points per board, per player
  int lastWinner_ = -1;
};

}  // namespace official
