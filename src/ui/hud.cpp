/*
 * Pauses, resumes and leaves a match, and builds the clock and pause texts. pauseGameFunction
 * writes the text, requests the pause screen and calls pauseUnpauseGame, which flips bGamePaused
 * and stops or restarts game time. Resuming uses the same toggle, run by name once the pause
 * screen has moved out. quitToMainMenu undoes the match state from either a paused or a finished
 * match.
 */
#include "game/mainScript.h"
#include "save/storedValues.h"

// "4:00", "1:05", "0:09".
std::string mainScript::formatInGameTime(int seconds) {
  // 65 seconds gives 1 minute and a remainder of 5, which needs the padding zero.
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

namespace {

std::string pauseModeLine(const mainScript& game) {
  switch (game.gameMode) {
    case mainScript::CLASSIC:
      return std::string(game.ballsAssignment[size_t(gameState(game.scene()).currentTurn)] ==
                                 mainScript::BLACK
                             ? "\nTarget Coins:  Black"
                             : "\nTarget Coins:  White") +
             (game.officialRules ? "\nOfficial rules:  " + game.officialScoreLine() : "");
    case mainScript::CHALLENGES:
      return "Playing Challenges\nLevel: " + std::to_string(game.curChallengeLevel + 1);
    case mainScript::TIME_TRIAL:
      return "Playing Time Trial\nBest Score: " +
             std::to_string(gameState(game.scene()).ttBestScore);
    case mainScript::PRACTICE:
      return "Playing Practice Mode\nRack: " + std::to_string(game.practiceCurRackNum + 1);
  }
  return "";
}

}  // namespace

void mainScript::pauseGameFunction() {
  GameState& state = gameState(scene());
  // A second press while the pause screen is still coming would unpause behind it.
  if (bGamePaused) return;
  state.pauseStatsText.clear();
  if (modeType != SOLO) state.pauseStatsText = "Player:  " + playerNames[size_t(state.currentTurn)];
  // The classic line starts with a line break because it follows the player's name; the other
  // modes' lines start without one.
  state.pauseStatsText += pauseModeLine(*this);
  switchScreen(Screen::Pause);
  // Game time stops at once, yet the pause screen still moves in, since the menu animation runs on
  // unscaled time.
  pauseUnpauseGame();
}

void mainScript::pauseUnpauseGame() {
  GameState& state = gameState(scene());
  bGamePaused = !bGamePaused;
  engine::AppServices& app = scene().app();
  if (bGamePaused) {
    app.setScreenSleep(true);
    showPowerMeter(false);
    scene().time().setTimeScale(0.0f);
    return;
  }
  if (aiPlaying) app.setScreenSleep(false);
  // Aiming aids come back only if the match was waiting for a shot: ball standing, not in hand,
  // and the toss done.
  const bool readyToAim = state.ballIsStanding && !bBallInHand && tossDone;
  // In SINGLE_PLAYER the controls are given back only on PLAYER_1's turn.
  if (modeType != SINGLE_PLAYER || state.currentTurn == PLAYER_1) {
    switchControls();
    if (readyToAim) showPowerMeter(true);
  }
  if (readyToAim && !aiPlaying) {
    toggleSelectedCue(true);
    showGuideWithType(guideType);
  }
  scene().time().setTimeScale(1.0f);
}

void mainScript::quitToMainMenu() {
  // Must precede the reset of bGameOver below, which would make a finished match look unfinished
  // and save its totals here.
  if (!bGameOver) {
    saveTotalTime();
    saveTotalBalls();
  }
  bGamePaused = bGameOver = false;
  scheduleNextBoardAfterNotif = officialBoardsGoOn = false;
  // Quitting from the pause screen leaves the scale at 0, so it is restored here without going
  // through pauseUnpauseGame.
  scene().time().setTimeScale(1.0f);
  // Takes the second player's name back from the store, with the current one as the fallback.
  playerNames[1] = saved::readName(store(), "playerNames1", playerNames[1]);
  cameraSwitchMode(MAIN_MENU);
  activateBalls(false);
  cueBallMeshObj->setActive(false);
  toggleSelectedCue(false);
  ballInHandIndicatorObj->setActive(false);
  showGuideWithType(NO);
  hideBottomBlinkingText();
  aiStopTurn();
  // A delayed call still pending would otherwise act on the match after the menu has taken over.
  cancelInvoke("guiBallDisplay8BallInvoke");
  cancelInvoke("doToss");
  setMenuMusicVol();
  switchScreen(Screen::MainMenu);
  gameNameTargetPos = 0.0f;
}

void mainScript::guiBallDisplay8BallInvoke() {
  // Under the tournament rules the colours change hands with the break.
  guiBallIntToDisplay = int(ballsAssignment[size_t(gameState(scene()).currentTurn)]);
  const engine::Texture* picture = guiBallsTex[size_t(guiBallIntToDisplay)];
  guiBallDisplayImg->sprite = picture ? picture->path : "";
}
