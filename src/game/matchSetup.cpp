/*
 * Takes a match from the menu choices to the first stroke. startGame checks the names, resets the
 * match state, lays out the pieces and schedules doToss, which picks and announces the breaker;
 * gameStartAfterToss then opens play and hands over to the computer if it breaks. activateBalls
 * also serves later racks: it puts the pieces in place at once, while their inner meshes are
 * scattered and glide in one after another on a repeating timer. Delayed calls link these stages,
 * so startGame cancels the old ones before it schedules new ones.
 */
#include <algorithm>
#include <cctype>
#include <utility>

#include "game/challengeArrays.h"
#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"
#include "ui/coinsComingAnim.h"

using engine::GameObject;
using engine::Vec3;

// The level number indexes the challenge tables without a further check, so a table of another
// length must stop the build.
static_assert(challengeArrays::LEVELS == mainScript::TOTAL_CHALLENGE_LEVELS);

namespace {

constexpr float kStrikerStartOffsetX = 4.5f;
constexpr float kTossDelay = 2.0f;
constexpr float kMeshFlyInY = 4.1f;
constexpr int kMeshFlyInMin = 5, kMeshFlyInMax = 10;
constexpr float kMeshGlideInterval = 0.05f;
constexpr const char* kCpuTag = "[ CPU ]";

bool isBlank(const std::string& text) {
  // The unsigned char matters: isspace is undefined for negative values, which bytes of accented
  // letters can be where char is signed. An empty name also counts as blank.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The opening announcement of each mode and how long it stays.
std::pair<std::string, float> tossAnnouncement(mainScript::GAME_MODE mode,
                                               const std::string& breaker) {
  switch (mode) {
    case mainScript::CHALLENGES:
      return {"Pocket the Black Coins", 5.0f};
    case mainScript::PRACTICE:
      return {"Practice (Free Play Mode)", 5.0f};
    case mainScript::TIME_TRIAL:
      return {"Time Trial Start", 5.0f};
    // Only a classic match names its breaker; the other modes ignore that argument.
    case mainScript::CLASSIC:
      break;
  }
  return {breaker + " will break first.", 4.0f};
}

void deactivateAllPieces(mainScript& game) {
  for (GameObject* piece : game.ballsArray) piece->setActive(false);
}

void layOutRack(mainScript& game) {
  game.guiBallIntToDisplay = 0;
  game.guiBallDisplayImg->sprite = game.guiBallSprite(0);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
    game.placePiece(i, game.ballPositions[size_t(i)]);
}

Vec3 onBoard(const engine::Vec2& point) {
  return {point.x, mainScript::BALLS_DEFAULT_Y_POS, point.y};
}

void layOutChallenge(mainScript& game) {
  const size_t level = size_t(game.curChallengeLevel);
  // A level places only the pieces it lists, so everything left from the previous layout has to be
  // switched off first.
  deactivateAllPieces(game);
  const auto& targets = challengeArrays::normalPos[level];
  // Black coins start at piece 9, so the third target, i = 2, becomes piece 11. More than nine
  // targets would reach piece 18, the queen.
  for (size_t i = 0; i < targets.size(); ++i) game.placePiece(9 + int(i), onBoard(targets[i]));
  if (level == 0) return;  // the first level's white list is a placeholder
  const auto& whites = challengeArrays::enemyPos[level];
  // White coins fill pieces from 0. A list may hold at most nine, since j = 9 would move the first
  // black coin.
  for (size_t j = 0; j < whites.size(); ++j) game.placePiece(int(j), onBoard(whites[j]));
}

// A mesh gets its glide with its first rack, so no scene has to carry one.
coinsComingAnim& glideOf(GameObject& mesh) {
  if (auto* glide = mesh.getComponent<coinsComingAnim>()) return *glide;
  return mesh.addComponent<coinsComingAnim>();
}

// Every mesh starts 5 to 10 units out on both axes, on a random side of each.
void scatterMeshes(mainScript& game, engine::Random& random) {
  const auto offset = [&random] {
    // Side and distance are drawn separately for each axis: side -1 with distance 7 gives -7. The
    // middle is never drawn, so each mesh has some way to glide.
    const float side = random.range(0, 2) == 0 ? -1.0f : 1.0f;
    return side * float(random.range(kMeshFlyInMin, kMeshFlyInMax + 1));
  };
  for (GameObject* mesh : game.ballsInnerMeshArray) {
    const float x = offset();
    mesh->transform().setPosition({x, kMeshFlyInY, offset()});
  }
}

void showText(engine::ui::Text* text, bool show) { text->gameObject().setActive(show); }

void showBackToBack(mainScript& game, bool show) {
  for (engine::ui::Image* slot : game.ttBallsDisplayImgs) slot->gameObject().setActive(show);
  // The slots are emptied whenever they are shown, so a new time trial does not start with pots
  // from the last one.
  if (show) game.emptyBackToBackDisplay();
}

}  // namespace

void mainScript::setGameMode(int val) {
  gameMode = GAME_MODE(val);
  if (gameMode == TIME_TRIAL) enterSoloNameTitle->text = "Game Options - Time Trial";
  if (gameMode == PRACTICE) enterSoloNameTitle->text = "Game Options - Practice";
}

void mainScript::setModeType(int val) {
  modeType = MODE_TYPE(val);
  // The skill choice only matters against the computer, so the other mode types hide it.
  enterNameSkillGroup->setActive(modeType == SINGLE_PLAYER);
}

void mainScript::startChallengeLevel(int val) {
  if (val > curChallengeLevel) return;  // locked
  curChallengeLevel = val;
  startNewGame();
}

// Used for starting and replaying a match. The next board of a tournament match calls startGame
// directly and so leaves the music volume alone.
void mainScript::startNewGame() {
  cancelInvoke("guiBallDisplay8BallInvoke");
  setMenuMusicVol();
  startGame();
}

void mainScript::startGame() {
  GameState& state = gameState(scene());
  // Noted before any screen switch in this method. Replays and further boards start from other
  // screens and therefore never lead to the control selection below.
  const bool fromMenus = state.curScreen == Screen::EnterName ||
                         state.curScreen == Screen::EnterNameSolo ||
                         state.curScreen == Screen::SelectChallenge;
  // Names are checked only when coming from a name screen. A refused name returns here, before any
  // of the match state below is reset.
  if (state.curScreen == Screen::EnterName || state.curScreen == Screen::EnterNameSolo) {
    savePlayersData();
    if (isBlank(playerNames[0]) || isBlank(playerNames[1])) {
      messageBoxOk(
          std::string("Please enter the player name") + (modeType == SOLO ? "" : "s") + ".", "");
      return;
    }
  }
  // The search keeps a replay from adding the tag twice: "Bot" becomes "Bot [ CPU ]" once and then
  // stays as it is.
  if (modeType == SINGLE_PLAYER && playerNames[1].find(kCpuTag) == std::string::npos)
    playerNames[1] += std::string(" ") + kCpuTag;
  scene().time().setTimeScale(1.0f);
  matchStartTime = scene().time().time();
  practiceUndo.clear();
  lastShotFrames.clear();
  recordingShot = false;
  placeModeOn = false;
  placeDragPiece = -1;

  // The striker waits 4.5 units to the side of its normal start along x. Body, cue parent and
  // cueBallPosOnHit all take this same point.
  const Vec3 strikerStart = CUEBALL_START_POS + Vec3(kStrikerStartOffsetX, 0.0f, 0.0f);
  boardRules::restOnBoard(*thisRigidbody, strikerStart);
  cueParentObj->transform().setPosition(strikerStart);
  cueBallMeshObj->setActive(true);
  strikerVerticalAnimTarget = 0.0f;
  cueBallPosOnHit = strikerStart;
  rackRotateTouchTriggerObj->setActive(true);

  bGamePaused = bGameOver = tossDone = aiPlaying = state.ballIsStanding = bBallInHand = false;
  bRotatingRack = bChallengeWon = firstBallTouched = cueBallPotted = false;
  strikerPlaceble = true;
  golaErrorObj->setActive(false);
  curQueenState = ON_BOARD;
  strikeCount = ballsPottedCount = 0;
  state.currentTurn = PLAYER_1;
  ballsAssignment = {WHITE, BLACK};
  ballsPottedArray = {0, 0};
  ballPottedInThisTurn = true;
  // Must follow the default ballsAssignment above, because under the tournament rules it replaces
  // the colours according to who breaks.
  resetOfficialMatch();
  if (modeType == SINGLE_PLAYER && aiLevel() == aiExpertLevel) aiExpertPrepare();

  okBtnObj->setActive(false);
  powerValDisplayObj->setActive(false);
  showPowerMeter(false);
  hideBottomBlinkingText();
  toggleSelectedCue(false);
  showGuideWithType(NO);
  ballInHandIndicatorObj->setActive(false);
  guiBallDisplayObj->setActive(false);

  if (gameMode == PRACTICE) practiceCurRackNum = 0;
  if (gameMode == TIME_TRIAL) {
    ttBackToBackPots = ttCurrentRackNum = 0;
    ttCurrentTime = TIME_TRIAL_TOTAL_TIME;
    ttScoreMultiplier = 1.0f;
    showBackToBack(*this, true);
    showText(guiScoreDisplayText, true);
    showText(guiScoreMultiplierText, true);
    showScoreMultiplier();
    updateScore(0);
    showText(guiRightSideText, true);
    guiRightSideText->text = formatInGameTime(TIME_TRIAL_TOTAL_TIME);
    guiRightSideTitleText->text = "TIME";
  } else {
    showText(guiScoreDisplayText, false);
    showText(guiRightSideText, false);
    showBackToBack(*this, false);
  }

  notificationObj->setActive(false);
  scheduleGameCompleteAfterNotif = scheduleAiModeBasedCallAfterNotif = false;
  // Must also stay above activateBalls, which starts the mesh timer; cancelling after it would
  // leave the meshes scattered.
  cancelInvoke();  // nothing of the previous match may run into this one

  activateBalls(true);
  if (gameMode == CLASSIC) {
    cancelInvoke("guiBallDisplay8BallInvoke");
    invokeRepeating("guiBallDisplay8BallInvoke", 1.0f, 0.5f);
  }
  resetCueAndCamDirection();
  if (fromMenus && !userSelControlDone) {
    // The first match of an installation: a control is chosen and how to play is read first;
    // leaving the how-to-play screen tosses.
    switchScreen(Screen::SelectControl);
    return;
  }
  switchScreen(Screen::InGame);
  cancelInvoke("doToss");
  invoke("doToss", kTossDelay);
}

// Runs after the delay set in startGame, or once the how-to-play screen is left. Outside the
// tournament rules the first player always breaks.
void mainScript::doToss() {
  GameState& state = gameState(scene());
  state.currentTurn = playsOfficialRules() ? TURN(officialMatch.breaker()) : PLAYER_1;
  aiBallsPottedInThisTurn = 0;  // the break starts a turn, even the winner's of the last board
  if (state.currentTurn == PLAYER_2) {  // the break alternates between boards
    moveStrikerToBaseline();
    // The cue parent follows the striker to its new baseline, and only then are cue and camera
    // turned.
    cueParentObj->transform().setPosition(thisTransform->position());
    resetCueAndCamDirection();
  }
  const auto [text, seconds] = tossAnnouncement(gameMode, playerNames[size_t(state.currentTurn)]);
  const std::string board = "Board " + std::to_string(officialMatch.boardNumber()) + ": ";
  // When the computer breaks the second board this reads "Board 2: Bot [ CPU ] will break first."
  // for 4 seconds. Without the tournament rules the board prefix is dropped.
  showNotification(playsOfficialRules() ? board + text : text, seconds);
  switchControls();
}

void mainScript::gameStartAfterToss() {
  onClickPlaceCueOkBtn();
  // settleOfficialStroke ignores the pieces coming to rest until this is set, so it has to precede
  // the handover to the computer.
  tossDone = true;
  ttGameStartTime = int(scene().time().time());
  if (modeType == SINGLE_PLAYER && gameState(scene()).currentTurn == PLAYER_2)
    handOverSinglePlayerTurn();
}

// With false the pieces are only switched off; the meshes and their timer are left alone.
void mainScript::activateBalls(bool val) {
  if (!val) {
    deactivateAllPieces(*this);
    return;
  }
  if (gameMode == CHALLENGES) {
    layOutChallenge(*this);
  } else {
    layOutRack(*this);
  }
  // The pieces already stand where they belong; only their inner meshes are moved out, including
  // those of pieces a challenge leaves inactive.
  scatterMeshes(*this, scene().app().random());
  // Reset before the timer starts, so a refill during a running glide begins again from the last
  // mesh. With 19 pieces at 0.05 seconds each, the last glide starts 0.9 seconds after the first.
  coinsComingIndexAnim = TOTAL_BALLS_COUNT - 1;
  cancelInvoke("coinsComingStartAnimInvoke");
  invokeRepeating("coinsComingStartAnimInvoke", 0.0f, kMeshGlideInterval);
}

// Refills the board within a running match: piece counts and colours start over, but tossDone and
// currentTurn stay, so no new toss follows.
void mainScript::replaceAllBalls() {
  strikeCount = ballsPottedCount = 0;
  ballsPottedArray = {0, 0};
  ballsAssignment = {WHITE, BLACK};
  rackRotateTouchTriggerObj->setActive(true);
  showGuideWithType(guideType);
  toggleSelectedCue(true);
  showPowerMeter(true);
  activateBalls(true);
}

// The queen's mesh first, white coin 0's last.
void mainScript::coinsComingStartAnimInvoke() {
  if (coinsComingIndexAnim >= 0)
    glideOf(*ballsInnerMeshArray[size_t(coinsComingIndexAnim--)]).setEnabled(true);
  // Starting mesh 0 lowers the index to -1, and the same call ends the repetition. The check above
  // keeps a further call from indexing with -1.
  if (coinsComingIndexAnim < 0) cancelInvoke("coinsComingStartAnimInvoke");
}

// A drag turns the rack only if its press began on the touch trigger. Horizontal and vertical
// movement are added, so a move of 2 and -2 cancels out.
void mainScript::updateRackRotation() {
  const engine::Input& input = scene().input();
  if (input.pointerPressed()) {
    if (pointerRayHits(scene::masks::kRackRotateTouchTriggerLayer, scene::paths::kRackTouch))
      bRotatingRack = true;
  } else if (input.pointerReleased()) {
    bRotatingRack = false;
  } else if (bRotatingRack) {
    ballsParentObj->transform().rotate({0.0f, inputValues.x + inputValues.y, 0.0f}, true);
  }
}
