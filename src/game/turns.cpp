/*
 * Carries a shot from the pockets to the next turn. While pieces roll, each pocketed one is
 * counted and passed to the handler of the current mode, and a pocketed striker is only flagged or
 * penalised; once all is at rest, onBallStand settles the shot, puts pieces back, passes the turn
 * and readies the striker. The two halves meet in shared flags, chiefly ballPottedInThisTurn and
 * cueBallPotted, so these must survive until the settling has read them.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/challengeArrays.h"
#include "game/classicRules.h"
#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"

using engine::Vec3;

namespace {

using classic::colourOf;
using classic::kCoinsPerColour;
constexpr int kQueen = classic::kQueenPiece - 1;  // piece index
constexpr float kNoticeSeconds = 3.0f;
constexpr int kTimeTrialPieceScore = 250;
constexpr int kTimeTrialFoulSeconds = 30;
constexpr float kMultiplierStep = 0.5f;
// Also limits the streak display: pieces beyond the sixth in a streak get no picture.
constexpr int kStreakCashedAt = 6;
constexpr float kReturnSpotRadius = 0.51f;
constexpr float kReturnSpotSpread = 2.0f;
constexpr int kReturnSpotDraws = 11;
// Each delay counts from the moment the piece is put back, so the three passes run one after
// another.
constexpr float kPlacementPasses[] = {0.15f, 0.30f, 0.45f};

int guiBallOf(int ballName) {
  if (ballName == kQueen + 1) return 2;  // guiBallsTex: 0 white, 1 black, 2 queen
  return colourOf(ballName);
}

TURN otherPlayer(TURN turn) { return turn == PLAYER_1 ? PLAYER_2 : PLAYER_1; }

// The queen's state is cast by number between the two enums below, so the build must stop if their
// values part.
static_assert(int(classic::Queen::AwaitingCover) == mainScript::WAIT_COVER &&
              int(classic::Queen::CoveredByWhite) == mainScript::POTTED_BY_P1 &&
              int(classic::Queen::CoveredByBlack) == mainScript::POTTED_BY_P2);

classic::Board classicBoardOf(const mainScript& game) {
  return {game.ballsPottedArray, classic::Queen(game.curQueenState)};
}

// The rules change a board built from the match's fields; without this step after pocket() or
// settle() the new queen state would be lost.
void keepClassicBoard(mainScript& game, const classic::Board& board) {
  game.ballsPottedArray = board.pocketed;
  game.curQueenState = mainScript::QUEEN_STATE(board.queen);
}

}  // namespace

// ballName counts from 1 and the arrays from 0. The common counts are raised before the mode's
// handler runs, because challengePocket compares ballsPottedCount with this piece already in it.
void mainScript::holesTriggerOnEnter(int ballName) {
  if (bGameOver || ballName < 1 || ballName > TOTAL_BALLS_COUNT) return;
  const size_t i = size_t(ballName - 1);
  ballsArray[i]->setActive(false);
  ballsRigidbodyArray[i]->setConstraints(engine::kFreezePositionY);
  ballsPottedCount += 1;
  if (!aiPlaying) gameState(scene()).totalBallsPocketed += 1;
  switch (gameMode) {
    case CLASSIC:
      if (officialRules)
        officialPocket(ballName);
      else
        classicPocket(ballName);
      break;
    case CHALLENGES:
      challengePocket(ballName);
      break;
    case TIME_TRIAL:
      timeTrialPocket(ballName);
      break;
    case PRACTICE:
      break;
  }
  // Stands after the switch because the handler may have set ballPottedInThisTurn for this very
  // piece.
  if (aiPlaying && ballPottedInThisTurn && strikeCount >= 2) aiBallsPottedInThisTurn += 1;
}

// The rules decide; the banners name the player.
void mainScript::classicPocket(int ballName) {
  classic::Board board = classicBoardOf(*this);
  const int shooterColour = int(ballsAssignment[size_t(gameState(scene()).currentTurn)]);
  const classic::Pocketed pocketed = board.pocket(ballName, shooterColour);
  keepClassicBoard(*this, board);
  if (pocketed.keepsTurn) ballPottedInThisTurn = true;
  if (pocketed.notice == classic::Notice::QueenNeedsCover)
    showNotification("Queen needs cover.", kNoticeSeconds);
  else if (pocketed.notice == classic::Notice::QueenCovered)
    showNotification("Queen covered by " + playerNames[size_t(colourOf(ballName))], kNoticeSeconds);
}

// Black coins are the targets; a white coin fails the level unless it is already won.
void mainScript::challengePocket(int ballName) {
  if (colourOf(ballName) == BLACK) {
    const size_t targets = challengeArrays::normalPos[size_t(curChallengeLevel)].size();
    // The level's target count is the length of its layout list, so the level is won on the piece
    // that brings the count up to it.
    if (size_t(ballsPottedCount) == targets) {
      bChallengeWon = true;
      gameCompleteEvent();
    }
  } else if (!bChallengeWon) {
    // bChallengeWon is still false here, which is what marks the finished level as failed.
    gameCompleteEvent();
  }
}

void mainScript::timeTrialPocket(int ballName) {
  ballPottedInThisTurn = true;
  // At a multiplier of 1.5 a piece adds 375 points; any fraction of the sum is cut off.
  updateScore(int(ttScoreMultiplier * float(kTimeTrialPieceScore) + float(scoreValue)));
  // The time bonus shrinks as racks go by: 7 seconds on rack 3, and 1 second from rack 9 on.
  ttCurrentTime += std::max(10 - ttCurrentRackNum, 1);
  // The old value is the display slot: the first piece of a streak goes to slot 0, the sixth to
  // slot 5.
  const int streak = ttBackToBackPots++;
  if (streak < kStreakCashedAt)
    ttBallsDisplayImgs[size_t(streak)]->sprite = guiBallSprite(guiBallOf(ballName));
}

void mainScript::strikerPocketed() {
  if (bGameOver) return;
  // Only noted here; the striker is put back on the board, and a classic foul settled, when the
  // shot comes to rest.
  cueBallPotted = true;
  thisRigidbody->setVelocity(Vec3(0.0f));
  showNotification("FOUL!\nStriker Pocketed", kNoticeSeconds);
  if (gameMode == TIME_TRIAL) {
    ttBackToBackPots = 0;
    ttCurrentTime -= kTimeTrialFoulSeconds;
    emptyBackToBackDisplay();
    ttScoreMultiplier = std::max(ttScoreMultiplier - kMultiplierStep, 1.0f);
    showScoreMultiplier();
  } else if (gameMode == CHALLENGES) {
    // Set at once so that pieces still rolling in are ignored and onBallStand does nothing; the
    // end itself waits for the notice.
    bGameOver = true;
    scheduleGameCompleteAfterNotif = true;
    requestInterstitialAdvertisement();
  }
}

// The rest handling: settles the shot that has just come to rest, in a fixed order.
void mainScript::onBallStand() {
  if (bGameOver) return;
  // passTurn sets this again if the turn changes during this call, and the camera reset below
  // depends on it.
  turnSwitchedJustNowCheck = false;
  if (cueBallPotted) boardRules::restOnBoard(*thisRigidbody, CUEBALL_START_POS);
  for (int i = 0; i < TOTAL_BALLS_COUNT; ++i)
    if (ballsArray[size_t(i)]->activeSelf() && belowTheTable(*ballsRigidbodyArray[size_t(i)]))
      returnPieceToBoard(i);
  // As a trigger the striker reports the pieces it is put over instead of pushing them.
  thisColliderComp->setTrigger(true);
  if (tossDone && modeType != SOLO) guiBallDisplayObj->setActive(true);
  // Must come before the striker is moved, since settling may change currentTurn and the baseline
  // is chosen by it.
  if (gameMode == CLASSIC && !settleClassicShot()) return;
  if (modeType == SOLO && ballsPottedCount == TOTAL_BALLS_COUNT) soloRackCleared();
  if (gameMode == TIME_TRIAL) settleTimeTrialMultiplier();
  if (strikeCount > 0) moveStrikerToBaseline();
  cueParentObj->transform().setPosition(thisTransform->position());
  if (modeType == TWO_PLAYER && turnSwitchedJustNowCheck) resetCueAndCamDirection();
  if (!bBallInHand) {
    // Until the toss is done no controls are shown and no turn is handed over.
    if (!tossDone) {
      cueBallPotted = false;
      return;
    }
    if (modeType != SINGLE_PLAYER || gameState(scene()).currentTurn == PLAYER_1)
      showHumanControls();
    thisRigidbody->setVelocity(Vec3(0.0f));
  }
  if (tossDone && modeType == SINGLE_PLAYER) handOverSinglePlayerTurn();
  // Cleared last because settling the classic shot reads it.
  cueBallPotted = false;
}

// False when a cleared colour ended the match: the rest handling stops there.
bool mainScript::settleClassicShot() {
  if (officialRules) return settleOfficialStroke();
  classic::Board board = classicBoardOf(*this);
  const classic::Settled settled =
      board.settle(int(gameState(scene()).currentTurn), ballPottedInThisTurn, cueBallPotted);
  keepClassicBoard(*this, board);
  if (settled.winner >= 0) {
    gameWinner = settled.winner;
    showNotification("Game Completed", kNoticeSeconds);
    scheduleGameCompleteAfterNotif = true;
    return false;
  }
  if (settled.keepsTurn) return true;
  // Goes before passTurn: returnFoulCoin finds the shooter's coins by currentTurn, which would by
  // then name the other player.
  if (settled.coinBack) returnFoulCoin();
  passTurn("");
  if (settled.queenBack) returnPieceToBoard(kQueen);
  return true;
}

void mainScript::passTurn(const std::string& notice) {
  GameState& state = gameState(scene());
  turnSwitchedJustNowCheck = true;
  // Switched first, so everything below speaks of the player who is about to shoot. When that is
  // the AI, only a notice handed in is shown and switchControls is not called.
  state.currentTurn = otherPlayer(state.currentTurn);
  if (modeType == TWO_PLAYER || state.currentTurn == PLAYER_1) {
    const std::string next = playerNames[size_t(state.currentTurn)] + " to Play";
    showNotification(notice.empty() ? next : notice + "\n" + next, kNoticeSeconds);
    switchControls();
  } else if (!notice.empty()) {
    showNotification(notice, kNoticeSeconds);
  }
  if (modeType == SINGLE_PLAYER && state.currentTurn == PLAYER_2) aiBallsPottedInThisTurn = 0;
}

// The shooter's lowest-numbered pocketed coin, which the rules have counted back.
void mainScript::returnFoulCoin() {
  // Player 1's coins fill the first kCoinsPerColour places of the array and player 2's the next.
  // If none of them is off the board, nothing is returned.
  const int first = gameState(scene()).currentTurn == PLAYER_1 ? 0 : kCoinsPerColour;
  for (int i = first; i < first + kCoinsPerColour; ++i) {
    if (ballsArray[size_t(i)]->activeSelf()) continue;
    returnPieceToBoard(i);
    return;
  }
}

void mainScript::soloRackCleared() {
  if (gameMode == PRACTICE) {
    practiceCurRackNum += 1;
    messageBoxCancelYes("YOU COMPLETED THE PRACTICE RACK.\nDO YOU WANT TO PLAY AGAIN?",
                        "callbackQuit", "soloModesNextRack", {"NO", "YES"});
  } else if (gameMode == TIME_TRIAL) {
    // Raised before the next rack starts; timeTrialPocket takes its time bonus from this number.
    ttCurrentRackNum += 1;
    soloModesNextRack();
  }
}

// An empty shot cashes in the finished streak (or costs 0.5); a running streak of six or more
// cashes in at once.
void mainScript::settleTimeTrialMultiplier() {
  // From x1, a streak of 3 followed by an empty shot gives x2.5. With no streak the empty shot
  // takes x1.5 down to x1, and never lower.
  if (!ballPottedInThisTurn) {
    if (ttBackToBackPots >= 1)
      ttScoreMultiplier += kMultiplierStep * float(ttBackToBackPots);
    else
      ttScoreMultiplier = std::max(ttScoreMultiplier - kMultiplierStep, 1.0f);
    ttBackToBackPots = 0;
    emptyBackToBackDisplay();
  }
  // The block above leaves the streak at 0, so it can't be cashed twice. A running streak of 7
  // adds 3.5.
  if (ttBackToBackPots >= kStreakCashedAt) {
    ttScoreMultiplier += kMultiplierStep * float(ttBackToBackPots);
    ttBackToBackPots = 0;
    emptyBackToBackDisplay();
  }
  // Drops everything after the first decimal.
  ttScoreMultiplier = std::floor(ttScoreMultiplier * 10.0f) / 10.0f;
  showScoreMultiplier();
}

// The visible striker stays where it is and glides after the striker.
void mainScript::moveStrikerToBaseline() {
  // Player 2's baseline is player 1's turned half a circle about the centre: x and z change sign,
  // the height stays.
  const Vec3 home = gameState(scene()).currentTurn == PLAYER_1
                        ? CUEBALL_START_POS
                        : Vec3(-CUEBALL_START_POS.x, CUEBALL_START_POS.y, -CUEBALL_START_POS.z);
  // Unhooked during the move, or the visible striker would jump along with its parent.
  cueBallMeshTrans->setParent(nullptr);
  thisTransform->setPosition(home);
  cueBallMeshTrans->setParent(thisTransform);
}

void mainScript::showHumanControls() {
  showGuideWithType(guideType);
  toggleSelectedCue(true);
  showPowerMeter(true);
}

void mainScript::handOverSinglePlayerTurn() {
  // Settling has already switched the turn, so PLAYER_2 here means the AI shoots next.
  if (gameState(scene()).currentTurn == PLAYER_2) {
    scene().app().setScreenSleep(false);
    aiStart();
    strikerVerticalAnimTarget = strikerVerticalAnimTopVal;
    return;
  }
  scene().app().setScreenSleep(true);
  aiPlaying = false;
  if (!bBallInHand) cameraSwitchMode(cameraMode);
}

// Near the centre, clear of the other pieces if one of eleven random spots allows it; the
// placement passes push it clear of its neighbours in any case.
void mainScript::returnPieceToBoard(int val) {
  // checkBallPlacementCollision takes no argument, so the piece is named in this field before the
  // passes are scheduled.
  ballToBePlaced = val;
  setAllBallKinematic(true, NO_EXCEPTION);
  engine::Random& random = scene().app().random();
  const engine::PhysicsWorld& physics = scene().physics();
  Vec3 spot = ballPositions[kQueen];
  const auto occupied = [&] {
    return !physics.overlapSphere(spot, kReturnSpotRadius, scene::masks::kBallsLayerMask).empty();
  };
  // The queen's starting spot is tried first. The test runs before each draw, so a free spot ends
  // the search, and an eleventh draw is used without being tested.
  for (int draw = 0; draw < kReturnSpotDraws && occupied(); ++draw) {
    spot.x = random.range(-kReturnSpotSpread, kReturnSpotSpread);
    spot.z = random.range(-kReturnSpotSpread, kReturnSpotSpread);
  }
  placePiece(val, spot);
  for (float delay : kPlacementPasses) invoke("checkBallPlacementCollision", delay);
}

void mainScript::placePiece(int index, const Vec3& at) {
  engine::GameObject& piece = *ballsArray[size_t(index)];
  // A pocketed piece was switched off in holesTriggerOnEnter; one dragged on the practice table is
  // still active.
  if (!piece.activeSelf()) piece.setActive(true);
  boardRules::restOnBoard(*ballsRigidbodyArray[size_t(index)], at);
}

std::string mainScript::guiBallSprite(int which) const {
  const engine::Texture* texture = guiBallsTex[size_t(which)];
  // Without a texture the sprite path is empty.
  return texture ? texture->path : "";
}

void mainScript::emptyBackToBackDisplay() {
  for (engine::ui::Image* slot : ttBallsDisplayImgs) slot->sprite = guiBallSprite(GUI_BALL_EMPTY);
}

void mainScript::showScoreMultiplier() {
  std::ostringstream text;
  // The stream drops trailing zeros: 2.0 shows as "x2" and 2.5 as "x2.5".
  text << "x" << ttScoreMultiplier;
  guiScoreMultiplierText->text = text.str();
}
