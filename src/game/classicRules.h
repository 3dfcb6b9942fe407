#pragma once
// The classic rules of a shot, with no scene in it: what a pocketed piece changes and what a
// shot come to rest settles. The match applies what they return (pieces put back, the turn,
// the banners). Player 1 plays white, player 2 black; colours and players are 0 and 1.
#include <array>
#include <cstddef>

namespace classic {

constexpr int kCoinsPerColour = 9;
constexpr int kQueenPiece = 19;  // piece numbers: 1-9 white, 10-18 black, 19 the queen

// In the order of the match's queen states.
enum class Queen { OnBoard, AwaitingCover, CoveredByWhite, CoveredByBlack };

// The banner a pocketed piece raises.
enum class Notice { None, QueenNeedsCover, QueenCovered };

struct Pocketed {
  bool keepsTurn = false;  // an own coin or the queen
  Notice notice = Notice::None;
};

struct Settled {
  int winner = -1;         // a cleared colour ended the match; nothing else is settled then
  bool keepsTurn = false;  // the shot pocketed for its shooter and kept the striker
  bool coinBack = false;   // a foul: the shooter's lowest-numbered pocketed coin goes back
  bool queenBack = false;  // the queen went uncovered and goes back
  bool operator==(const Settled&) const = default;
};

int colourOf(int piece);  // of a coin

struct Board {
  std::array<int, 2> pocketed{0, 0};  // coins per colour, either player's pocketing
  Queen queen = Queen::OnBoard;

  Pocketed pocket(int piece, int shooterColour);
  // `pottedForShooter`: some piece this shot kept the turn.
  Settled settle(int shooter, bool pottedForShooter, bool strikerPocketed);
};

}  // namespace classic
