/*
 * Settles each stroke on a board of plain counts and a queen state, and adds finished boards into
 * a match. A foul takes its own path; any other stroke passes through queen, counts, dues and the
 * last-piece tests in that order, each step reading what the one before left. The pieces to put
 * back are only reported in the outcome.
 */
#include "game/officialRules.h"

#include <algorithm>

namespace official {

Outcome Board::settle(int shooter, const Stroke& stroke) {
  if (stroke.striker) return foulStroke(shooter, stroke);
  const int other = 1 - shooter;
  Outcome out;
  if (stroke.queen) {
    // The count is still the one before this stroke, so nine means the shooter has no piece down;
    // the queen's state then stays OnBoard.
    if (left(shooter) == kPiecesPerPlayer && stroke.own == 0) {
      out.queenBack = true;
      out.notice = "Queen returned:\npocket a piece of your own first";
    } else if (stroke.own > 0) {
      queen_ = Queen::Covered;
      coveredBy_ = shooter;
      out.notice = "Queen covered";
    } else {
      queen_ = Queen::AwaitingCover;
      queenPocketedBy_ = shooter;
      out.notice = "Queen needs cover.";
    }
  } else if (queen_ == Queen::AwaitingCover) {
    if (stroke.own > 0) {
      queen_ = Queen::Covered;
      coveredBy_ = queenPocketedBy_;
      out.notice = "Queen covered";
    } else {
      queen_ = Queen::OnBoard;
      out.queenBack = true;
      out.notice = "Queen not covered:\nshe goes back";
    }
  }
  pocket(shooter, stroke.own);
  pocket(other, stroke.opponent);
  // Paid before the last-piece tests, so a piece that goes back as a due keeps the count above
  // zero.
  out.ownBack = payDues(shooter);
  if (out.ownBack > 0) out.notice = "Due paid";

  // Tested first: the shooter loses even if the same stroke took the shooter's own last piece.
  if (stroke.opponent > 0 && left(other) == 0)
    return boardLost(shooter, "Opponent's last piece pocketed");
  if (left(shooter) == 0) {
    if (queen_ == Queen::Covered) {
      out.boardWinner = shooter;
      out.notice = "Board won";
      return out;
    }
    return boardLost(shooter, "Last piece pocketed\nbefore the queen was covered");
  }
  // An own piece earns the next stroke, even with the opponent's beside it; so does a queen
  // that stays down awaiting her cover.
  out.keepsTurn = stroke.own > 0 || queen_ == Queen::AwaitingCover;
  return out;
}

// Everything the stroke pocketed comes back, a waiting queen too, and one due is paid or owed.
Outcome Board::foulStroke(int shooter, const Stroke& stroke) {
  Outcome out;
  out.foul = true;
  // left_ is not lowered for this stroke, so only the due changes it: with 6 left and 2 pocketed,
  // 3 go back and 7 are left.
  out.ownBack = stroke.own;
  out.opponentBack = stroke.opponent;
  out.queenBack = stroke.queen || queen_ == Queen::AwaitingCover;
  if (queen_ == Queen::AwaitingCover) queen_ = Queen::OnBoard;
  if (left(shooter) < kPiecesPerPlayer) {
    left_[size_t(shooter)] += 1;
    out.ownBack += 1;
    out.notice = "FOUL!\nStriker Pocketed: one due";
  } else {
    owed_[size_t(shooter)] += 1;
    out.notice = "FOUL!\nStriker Pocketed: one due owed";
  }
  return out;
}

Outcome Board::boardLost(int loser, const char* why) const {
  Outcome out;
  out.boardWinner = 1 - loser;
  out.notice = why;
  return out;
}

// Owed dues come out of the pieces the stroke has just pocketed.
int Board::payDues(int player) {
  const size_t p = size_t(player);
  // With 2 owed and 1 piece down, 1 is paid: owed_ falls to 1 and left_ is 9 again.
  const int down = kPiecesPerPlayer - left_[p];
  const int paid = std::min(owed_[p], down);
  owed_[p] -= paid;
  left_[p] += paid;
  return paid;
}

int Board::points(int winner, int winnerTotal) const {
  // With 4 pieces left to the loser, a winner who covered the queen gets 7 at a total of 21, but 4
  // at 22.
  int points = left(1 - winner);
  if (coveredBy_ == winner && winnerTotal < kQueenPointsBelow) points += kQueenPoints;
  return points;
}

void Match::boardWon(int winner, int points) {
  std::array<int, 2> board{0, 0};
  board[size_t(winner)] = points;
  boards_.push_back(board);
  totals_[size_t(winner)] += points;
  lastWinner_ = winner;
}

// Equal after eight boards, a ninth decides, whatever it scores.
bool Match::over() const {
  const size_t played = boards_.size();
  if (std::max(totals_[0], totals_[1]) >= kMatchPoints) return true;
  if (played >= size_t(kMatchBoards) && totals_[0] != totals_[1]) return true;
  return played > size_t(kMatchBoards);
}

int Match::winner() const {
  if (!over()) return -1;
  // Level totals here mean the ninth board scored nothing, so its winner takes the match.
  if (totals_[0] == totals_[1]) return lastWinner_;
  return totals_[0] > totals_[1] ? 0 : 1;
}

}  // namespace official
