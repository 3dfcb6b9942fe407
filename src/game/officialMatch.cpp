// A classic match played by the tournament rules: the rule set decides, this applies it to the
// board: pieces put back on the centre circle, the turn, the banners, the next board.
#include <string>
#include <utility>
#include <vector>

#include "game/mainScript.h"

namespace {

constexpr int kQueen = 18;  // piece index; its piece number is 19
constexpr int kCoinsPerColour = 9;
constexpr float kNoticeSeconds = 3.0f;
constexpr float kBoardNoticeSeconds = 4.0f;

// White coins are pieces 0 to 8 and black coins 9 to 17, which leaves 18 for the queen.
int firstPieceOf(mainScript::BALLS colour) {
  return colour == mainScript::WHITE ? 0 : kCoinsPerColour;
}

// Translates the rule set's queen into the game's own state; a covered queen also needs to know
// which player covered her.
mainScript::QUEEN_STATE queenState(const official::Board& board) {
  switch (board.queen()) {
    case official::Queen::AwaitingCover:
      return mainScript::WAIT_COVER;
    case official::Queen::Covered:
      return board.coveredBy() == 0 ? mainScript::POTTED_BY_P1 : mainScript::POTTED_BY_P2;
    case official::Queen::OnBoard:
      break;
  }
  return mainScript::ON_BOARD;
}

}  // namespace

void mainScript::toggleOfficialRules() {
  officialRules = !officialRules;
  store().setInt("officialRules", officialRules ? 1 : 0);
}

// Collects one pocketed piece for the stroke in progress; nothing is judged until
// settleOfficialStroke. Names count from 1 and piece indexes from 0, so name 10 is piece 9, the
// first black coin.
void mainScript::officialPocket(int ballName) {
  officialStrokePieces.push_back(ballName - 1);
  // The queen belongs to neither colour: she returns early, without touching the coin counts or
  // ballPottedInThisTurn.
  if (ballName == kQueen + 1) {
    officialStroke.queen = true;
    return;
  }
  const BALLS colour = ballName <= kCoinsPerColour ? WHITE : BLACK;
  if (ballsAssignment[size_t(gameState(scene()).currentTurn)] == colour) {
    officialStroke.own += 1;
    ballPottedInThisTurn = true;
  } else {
    officialStroke.opponent += 1;
  }
  // Counted by colour rather than by player, so a coin pocketed for the opponent still lands in
  // the right total.
  ballsPottedArray[size_t(colour)] += 1;
}

bool mainScript::settleOfficialStroke() {
  if (!tossDone) return true;  // the rack coming to rest before the break is no stroke
  official::Stroke stroke = officialStroke;
  stroke.striker = cueBallPotted;
  // The stroke and its piece list are emptied before the outcome is applied, so the next stroke
  // starts from nothing whichever way this method returns. The local copies serve the rest of it.
  officialStroke = {};
  const std::vector<int> pocketed = std::exchange(officialStrokePieces, {});
  const int shooter = int(gameState(scene()).currentTurn);
  const official::Outcome outcome = officialBoard.settle(shooter, stroke);
  returnPiecesOf(ballsAssignment[size_t(shooter)], outcome.ownBack, pocketed);
  returnPiecesOf(ballsAssignment[size_t(1 - shooter)], outcome.opponentBack, pocketed);
  if (outcome.queenBack) returnPieceToBoard(kQueen);
  // Read after settle, which may have changed the queen's state on the board.
  curQueenState = queenState(officialBoard);

  // A won board ends here with false: the turn is not passed, and the notice goes into the board's
  // own announcement.
  if (outcome.boardWinner >= 0) {
    officialBoardWon(outcome.boardWinner, outcome.notice);
    return false;
  }
  if (outcome.keepsTurn) {
    if (!outcome.notice.empty()) showNotification(outcome.notice, kNoticeSeconds);
  } else {
    passTurn(outcome.notice);
  }
  return true;
}

// The stroke's own pieces of the colour come back first, then the lowest-numbered pocketed
// ones; each is pushed clear at once so the next one finds the centre taken.
void mainScript::returnPiecesOf(BALLS colour, int count, const std::vector<int>& stroke) {
  const int first = firstPieceOf(colour);
  std::vector<int> order;
  for (int i : stroke)
    if (i >= first && i < first + kCoinsPerColour) order.push_back(i);
  // The stroke's own pieces now appear twice, which does no harm, since pieces on the board are
  // skipped. With whites 3 and 5 pocketed, 3 of them in this stroke, a count of 2 returns 3 and
  // then 5.
  for (int i = first; i < first + kCoinsPerColour; ++i) order.push_back(i);
  for (int i : order) {
    if (count == 0) break;
    // If fewer coins are pocketed than asked for, the loop simply runs out and the remaining count
    // is dropped.
    if (ballsArray[size_t(i)]->activeSelf()) continue;
    ballsPottedArray[size_t(colour)] -= 1;
    returnPieceToBoard(i);
    checkBallPlacementCollision();
    --count;
  }
}

void mainScript::officialBoardWon(int winner, const std::string& why) {
  // The board number and the points are taken before boardWon records the result, because the
  // points depend on the winner's total up to this board.
  const int board = officialMatch.boardNumber();
  const int points = officialBoard.points(winner, officialMatch.total(winner));
  officialMatch.boardWon(winner, points);
  std::string notice = why + "\n" + playerNames[size_t(winner)] + " wins board " +
                       std::to_string(board) + ": +" + std::to_string(points);
  // Just one of the two flags is set, so the notification leads either to the end of the match or
  // to the next board.
  if (officialMatch.over()) {
    gameWinner = officialMatch.winner();
    notice += "\nGame Completed";
    scheduleGameCompleteAfterNotif = true;
  } else {
    scheduleNextBoardAfterNotif = true;
  }
  showNotification(notice, kBoardNoticeSeconds);
}

void mainScript::startNextOfficialBoard() {
  scheduleNextBoardAfterNotif = false;
  // Tells resetOfficialMatch, which startGame calls, to keep the totals; it must be set before
  // that call.
  officialBoardsGoOn = true;
  startGame();
}

void mainScript::resetOfficialMatch() {
  officialBoard = {};
  officialStroke = {};
  officialStrokePieces.clear();
  scheduleNextBoardAfterNotif = false;
  if (!officialBoardsGoOn) officialMatch = {};
  // The flag holds for one start only. If it stayed set, a new match would carry on with the old
  // totals.
  officialBoardsGoOn = false;
  if (!playsOfficialRules()) return;
  // The player who breaks plays white.
  const size_t breaker = size_t(officialMatch.breaker());
  // If the second player breaks, the assignment becomes black for the first player and white for
  // the second.
  ballsAssignment[breaker] = WHITE;
  ballsAssignment[1 - breaker] = BLACK;
}

// Gives a line such as "BOARD 2   5 : 3", followed by one more line for each player who still owes
// coins.
std::string mainScript::officialScoreLine() const {
  std::string line = "BOARD " + std::to_string(officialMatch.boardNumber()) + "   " +
                     std::to_string(officialMatch.total(0)) + " : " +
                     std::to_string(officialMatch.total(1));
  for (int p = 0; p < 2; ++p)
    if (officialBoard.owed(p) > 0)
      line += "\n" + playerNames[size_t(p)] + " owes " + std::to_string(officialBoard.owed(p));
  return line;
}
