#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/challengeArrays.h"
#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"

using engine::Vec3;

namespace {

constexpr int kQueen = 18;  // piece index; its piece number is 19
constexpr int kCoinsPerColour = 9;
constexpr float kNoticeSeconds = 3.0f;
constexpr int kTimeTrialPieceScore = 250;
constexpr int kTimeTrialFoulSeconds = 30;
constexpr float kMultiplierStep = 0.5f;
constexpr int kStreakCashedAt = 6;
constexpr float kReturnSpotRadius = 0.51f;
constexpr float kReturnSpotSpread = 2.0f;
constexpr int kReturnSpotDraws = 11;
constexpr float kPlacementPasses[] = {0.15f, 0.30f, 0.45f};

// Piece numbers 1-9 are white, 10-18 black, 19 the queen.
mainScript::BALLS colourOf(int ballName) {
  return ballName <= kCoinsPerColour ? mainScript::WHITE : mainScript::BLACK;
}

int guiBallOf(int ballName) {
  if (ballName == kQueen + 1) return 2;  // guiBallsTex: 0 white, 1 black, 2 queen
  return colourOf(ballName) == mainScript::WHITE ? 0 : 1;
}

TURN otherPlayer(TURN turn) { return turn == PLAYER_1 ? PLAYER_2 : PLAYER_1; }

}  // namespace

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
  if (aiPlaying && ballPottedInThisTurn && strikeCount >= 2) aiBallsPottedInThisTurn += 1;
}

// An own coin keeps the turn and covers a waiting queen; either colour counts for its owner.
void mainScript::classicPocket(int ballName) {
  if (ballName == kQueen + 1) {
    ballPottedInThisTurn = true;
    curQueenState = WAIT_COVER;
    showNotification("Queen needs cover.", kNoticeSeconds);
    return;
  }
  const BALLS colour = colourOf(ballName);
  if (ballsAssignment[size_t(gameState(scene()).currentTurn)] == colour) {
    ballPottedInThisTurn = true;
    if (curQueenState == WAIT_COVER) {
      curQueenState = colour == WHITE ? POTTED_BY_P1 : POTTED_BY_P2;
      showNotification("Queen covered by " + playerNames[size_t(colour)], kNoticeSeconds);
    }
  }
  ballsPottedArray[size_t(colour)] += 1;
}

// Black coins are the targets; a white coin fails the level unless it is already won.
void mainScript::challengePocket(int ballName) {
  if (colourOf(ballName) == BLACK) {
    const size_t targets = challengeArrays::normalPos[size_t(curChallengeLevel)].size();
    if (size_t(ballsPottedCount) == targets) {
      bChallengeWon = true;
      gameCompleteEvent();
    }
  } else if (!bChallengeWon) {
    gameCompleteEvent();
  }
}

void mainScript::timeTrialPocket(int ballName) {
  ballPottedInThisTurn = true;
  updateScore(int(ttScoreMultiplier * float(kTimeTrialPieceScore) + float(scoreValue)));
  ttCurrentTime += std::max(10 - ttCurrentRackNum, 1);
  const int streak = ttBackToBackPots++;
  if (streak < kStreakCashedAt)
    ttBallsDisplayImgs[size_t(streak)]->sprite = guiBallSprite(guiBallOf(ballName));
}

void mainScript::strikerPocketed() {
  if (bGameOver) return;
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
    bGameOver = true;
    scheduleGameCompleteAfterNotif = true;
    requestInterstitialAdvertisement();
  }
}

// The rest handling: settles the shot that has just come to rest, in a fixed order.
void mainScript::onBallStand() {
  if (bGameOver) return;
  turnSwitchedJustNowCheck = false;
  if (cueBallPotted) boardRules::restOnBoard(*thisRigidbody, CUEBALL_START_POS);
  for (int i = 0; i < TOTAL_BALLS_COUNT; ++i)
    if (ballsArray[size_t(i)]->activeSelf() && belowTheTable(*ballsRigidbodyArray[size_t(i)]))
      returnPieceToBoard(i);
  // As a trigger the striker reports the pieces it is put over instead of pushing them.
  thisColliderComp->setTrigger(true);
  if (tossDone && modeType != SOLO) guiBallDisplayObj->setActive(true);
  if (gameMode == CLASSIC && !settleClassicShot()) return;
  if (modeType == SOLO && ballsPottedCount == TOTAL_BALLS_COUNT) soloRackCleared();
  if (gameMode == TIME_TRIAL) settleTimeTrialMultiplier();
  if (strikeCount > 0) moveStrikerToBaseline();
  cueParentObj->transform().setPosition(thisTransform->position());
  if (modeType == TWO_PLAYER && turnSwitchedJustNowCheck) resetCueAndCamDirection();
  if (!bBallInHand) {
    if (!tossDone) {
      cueBallPotted = false;
      return;
    }
    if (modeType != SINGLE_PLAYER || gameState(scene()).currentTurn == PLAYER_1)
      showHumanControls();
    thisRigidbody->setVelocity(Vec3(0.0f));
  }
  if (tossDone && modeType == SINGLE_PLAYER) handOverSinglePlayerTurn();
  cueBallPotted = false;
}

// False when a cleared colour ended the match: the rest handling stops there.
bool mainScript::settleClassicShot() {
  if (officialRules) return settleOfficialStroke();
  if (decideClassicWinner()) return false;
  if (ballPottedInThisTurn && !cueBallPotted) return true;
  if (cueBallPotted) returnFoulCoin();
  passTurn("");
  if (curQueenState == WAIT_COVER) {
    curQueenState = ON_BOARD;
    returnPieceToBoard(kQueen);
  }
  return true;
}

void mainScript::passTurn(const std::string& notice) {
  GameState& state = gameState(scene());
  turnSwitchedJustNowCheck = true;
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

// White is looked at first. With the queen still on the board the shooter loses.
bool mainScript::decideClassicWinner() {
  int owner = -1;
  if (ballsPottedArray[WHITE] == kCoinsPerColour)
    owner = PLAYER_1;
  else if (ballsPottedArray[BLACK] == kCoinsPerColour)
    owner = PLAYER_2;
  if (owner < 0) return false;
  gameWinner = curQueenState != ON_BOARD ? owner : int(otherPlayer(gameState(scene()).currentTurn));
  showNotification("Game Completed", kNoticeSeconds);
  scheduleGameCompleteAfterNotif = true;
  return true;
}

// The shooter's lowest-numbered pocketed coin goes back; none pocketed, none returned.
void mainScript::returnFoulCoin() {
  GameState& state = gameState(scene());
  const size_t turn = size_t(state.currentTurn);
  if (ballsPottedArray[turn] < 1) return;
  const int first = state.currentTurn == PLAYER_1 ? 0 : kCoinsPerColour;
  for (int i = first; i < first + kCoinsPerColour; ++i) {
    if (ballsArray[size_t(i)]->activeSelf()) continue;
    ballsPottedArray[turn] -= 1;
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
    ttCurrentRackNum += 1;
    soloModesNextRack();
  }
}

// An empty shot cashes in the finished streak (or costs 0.5); a running streak of six or more
// cashes in at once.
void mainScript::settleTimeTrialMultiplier() {
  if (!ballPottedInThisTurn) {
    if (ttBackToBackPots >= 1)
      ttScoreMultiplier += kMultiplierStep * float(ttBackToBackPots);
    else
      ttScoreMultiplier = std::max(ttScoreMultiplier - kMultiplierStep, 1.0f);
    ttBackToBackPots = 0;
    emptyBackToBackDisplay();
  }
  if (ttBackToBackPots >= kStreakCashedAt) {
    ttScoreMultiplier += kMultiplierStep * float(ttBackToBackPots);
    ttBackToBackPots = 0;
    emptyBackToBackDisplay();
  }
  ttScoreMultiplier = std::floor(ttScoreMultiplier * 10.0f) / 10.0f;
  showScoreMultiplier();
}

// The visible striker stays where it is and glides after the striker.
void mainScript::moveStrikerToBaseline() {
  const Vec3 home = gameState(scene()).currentTurn == PLAYER_1
                        ? CUEBALL_START_POS
                        : Vec3(-CUEBALL_START_POS.x, CUEBALL_START_POS.y, -CUEBALL_START_POS.z);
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
  ballToBePlaced = val;
  setAllBallKinematic(true, NO_EXCEPTION);
  engine::Random& random = scene().app().random();
  const engine::PhysicsWorld& physics = scene().physics();
  Vec3 spot = ballPositions[kQueen];
  const auto occupied = [&] {
    return !physics.overlapSphere(spot, kReturnSpotRadius, scene::masks::kBallsLayerMask).empty();
  };
  for (int draw = 0; draw < kReturnSpotDraws && occupied(); ++draw) {
    spot.x = random.range(-kReturnSpotSpread, kReturnSpotSpread);
    spot.z = random.range(-kReturnSpotSpread, kReturnSpotSpread);
  }
  placePiece(val, spot);
  for (float delay : kPlacementPasses) invoke("checkBallPlacementCollision", delay);
}

void mainScript::placePiece(int index, const Vec3& at) {
  engine::GameObject& piece = *ballsArray[size_t(index)];
  if (!piece.activeSelf()) piece.setActive(true);
  boardRules::restOnBoard(*ballsRigidbodyArray[size_t(index)], at);
}

std::string mainScript::guiBallSprite(int which) const {
  const engine::Texture* texture = guiBallsTex[size_t(which)];
  return texture ? texture->path : "";
}

void mainScript::emptyBackToBackDisplay() {
  for (engine::ui::Image* slot : ttBallsDisplayImgs) slot->sprite = guiBallSprite(GUI_BALL_EMPTY);
}

void mainScript::showScoreMultiplier() {
  std::ostringstream text;
  text << "x" << ttScoreMultiplier;
  guiScoreMultiplierText->text = text.str();
}
