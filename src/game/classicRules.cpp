/*
 * Keeps the coin counts and the queen's state: pocket records pieces as they fall, and settle,
 * called once the shot rests, decides on winner, turn and returns.
 */
#include "game/classicRules.h"

namespace classic {

int colourOf(int piece) { return piece <= kCoinsPerColour ? 0 : 1; }

Pocketed Board::pocket(int piece, int shooterColour) {
  if (piece == kQueenPiece) {
    queen = Queen::AwaitingCover;
    return {true, Notice::QueenNeedsCover};
  }
  const int colour = colourOf(piece);
  // Counted for the coin's colour, whoever pocketed it.
  pocketed[std::size_t(colour)] += 1;
  if (colour != shooterColour) return {};
  if (queen != Queen::AwaitingCover) return {true, Notice::None};
  queen = colour == 0 ? Queen::CoveredByWhite : Queen::CoveredByBlack;
  return {true, Notice::QueenCovered};
}

// White is looked at first. A cleared colour with the queen still on the board loses the
// match for the shooter.
Settled Board::settle(int shooter, bool pottedForShooter, bool strikerPocketed) {
  const int owner = pocketed[0] == kCoinsPerColour ? 0 : pocketed[1] == kCoinsPerColour ? 1 : -1;
  if (owner >= 0) return {.winner = queen != Queen::OnBoard ? owner : 1 - shooter};
  // A queen awaiting cover stays so here, leaving the shooter the next shot to cover her.
  if (pottedForShooter && !strikerPocketed) return {.keepsTurn = true};
  Settled out;
  if (strikerPocketed && pocketed[std::size_t(shooter)] > 0) {
    // With no coin pocketed there is none to give back, so the count cannot go below zero.
    pocketed[std::size_t(shooter)] -= 1;
    out.coinBack = true;
  }
  if (queen == Queen::AwaitingCover) {
    queen = Queen::OnBoard;
    out.queenBack = true;
  }
  return out;
}

}  // namespace classic
