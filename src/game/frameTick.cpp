/*
 * Runs one frame of the game in a fixed order: menus first, then a replay or the current screen's
 * input, then the match, and last the cue and camera motion. Early returns cut the frame short, so
 * a section's place decides when it still runs. In a match, rest detection comes ahead of aiming
 * and placing, which therefore see a shot's end in the same frame.
 */
#include <cmath>

#include "game/mainScript.h"
#include "physics/boardComponents.h"

// The frame tick, in its fixed order.
void mainScript::update() {
  GameState& state = gameState(scene());
  updateMenuSystem();
  const engine::Input& input = scene().input();
  if (replayingShot) {
    updateReplay();  // nothing of the match runs while it shows
    return;
  }
  if (state.curScreen == Screen::Help) {
    if (input.pointerReleased()) backButtonFunctions();
  } else if (state.curScreen == Screen::SelectStriker) {
    engine::Transform* preview = selectStrikerMeshTrans[size_t(selectedStriker)];
    // Real time, so the preview turns on while the game is paused.
    if (preview) preview->rotate({0.0f, 0.0f, 100.0f * state.deltaTimeCustom}, true);
  }
  // Ahead of the pause test, so back still works while paused or after the game is over.
  if (input.backReleased()) backButtonFunctions();
  if (bGamePaused || bGameOver) return;
  if (state.curScreen == Screen::InGame && !runInGameSections()) return;
  if (!drawn) return;
  updateCueAnimation();
  updateCameraRig();
}

// False when the time trial ran out this frame: the tick ends there.
bool mainScript::runInGameSections() {
  GameState& state = gameState(scene());
  if (!bBallInHand && state.ballIsStanding && !aiPlaying && tossDone &&
      controlMode[size_t(state.currentTurn)] == DRAG_CUE)
    powerMeterUpdateDragCue();
  if (tossDone && gameMode == TIME_TRIAL && updateTimeTrialClock()) return false;
  if (recordingShot) recordShotFrame();
  updateRestDetection();
  if (placeModeOn) {
    updatePiecePlacing();  // instead of aiming, turning the rack and taking the striker
  } else {
    updateTouchInput();
    updateFlingInertia();
    if (strikeCount == 0 && gameMode != CHALLENGES) updateRackRotation();
    if (state.ballIsStanding) updateStrikerPickUp();
    if (bBallInHand) {
      if (!aiPlaying) updatePlacement();
    } else if (!bRotatingRack) {
      updateAim();
    }
  }
  if (state.ballIsStanding) updateGuide();
  updateStrikerModelGlide();
  if (!strikerPlaceble) updateErrorMarker();
  return true;
}

bool mainScript::updateTimeTrialClock() {
  const double now = scene().time().time();
  // Cut to whole seconds: 120 on the clock, started at 10, gives 89 at time 40.5. Time is up as
  // soon as less than one second is left.
  const int remaining = int(double(ttCurrentTime) - (now - double(ttGameStartTime)));
  if (guiRightSideText) guiRightSideText->text = formatInGameTime(remaining);
  if (remaining > 0) return false;
  bGameOver = true;
  showNotification("Time's Up!", 3.0f);
  scheduleGameCompleteAfterNotif = true;
  return true;
}

bool mainScript::belowTheTable(const engine::Rigidbody& body) {
  return body.transform().position().y < kBelowTheTable;
}

void mainScript::stopBodiesBelowTheTable() {
  // A body that keeps falling would stay above the resting speed and hold up the end of the shot.
  const auto stop = [](engine::Rigidbody& body) {
    if (belowTheTable(body)) boardRules::restOnBoard(body, body.transform().position());
  };
  stop(*thisRigidbody);
  for (int i = 0; i < TOTAL_BALLS_COUNT; ++i)
    if (ballsArray[size_t(i)]->activeSelf()) stop(*ballsRigidbodyArray[size_t(i)]);
}

void mainScript::updateRestDetection() {
  GameState& state = gameState(scene());
  if (!state.ballIsStanding) stopBodiesBelowTheTable();
  // Written as a negated "less than" so that a NaN speed does not count as rest. The second test
  // makes onBallStand run once per shot.
  if (!(glm::length(thisRigidbody->velocity()) < BALL_STANDING_VEL) || state.ballIsStanding) return;
  // Assumed at rest until a moving piece below takes it back.
  state.ballIsStanding = true;
  // Every active piece is looked at; no early exit.
  for (int i = 0; i < TOTAL_BALLS_COUNT; ++i) {
    if (!ballsArray[size_t(i)]->activeSelf()) continue;
    if (glm::length(ballsRigidbodyArray[size_t(i)]->velocity()) > BALL_STANDING_VEL)
      state.ballIsStanding = false;
  }
  if (state.ballIsStanding) onBallStand();
}
