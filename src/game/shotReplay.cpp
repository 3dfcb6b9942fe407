// The instant replay: the poses of the last shot, recorded frame by frame while it rolled, shown
// again at normal or quarter speed with the match stood still, so no rule runs twice.
#include <algorithm>

#include "game/mainScript.h"

namespace {

BodyPose between(const BodyPose& a, const BodyPose& b, float t) {
  if (!a.active || !b.active) return a;
  return {true, glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

}  // namespace

void mainScript::startShotRecording() {
  lastShotFrames.clear();
  if (!drawn) return;  // a replay is only there to be watched
  shotStartTime = scene().time().time();
  lastShotFrames.push_back({0.0, boardPose()});
  recordingShot = true;
}

// Stops at the first frame at rest: what follows is the rest handling's, not the shot's.
void mainScript::recordShotFrame() {
  if (gameState(scene()).ballIsStanding || lastShotFrames.size() >= kMaxShotFrames) {
    recordingShot = false;
    return;
  }
  lastShotFrames.push_back({scene().time().time() - shotStartTime, boardPose()});
}

bool mainScript::replayAvailable() const {
  GameState& state = gameState(scene());
  return lastShotFrames.size() >= 2 && !recordingShot && !replayingShot && state.ballIsStanding &&
         tossDone && !bGameOver && !aiPlaying && !bBallInHand && placeDragPiece < 0 &&
         (state.curScreen == Screen::InGame || state.curScreen == Screen::Pause);
}

// Stands the match still as a pause does; from the pause screen it goes back to the match.
void mainScript::startReplay(float speed) {
  if (!replayAvailable()) return;
  if (placeModeOn) onClickPlaceBtn();
  if (!bGamePaused) pauseUnpauseGame();
  if (gameState(scene()).curScreen == Screen::Pause) switchScreen(Screen::InGame);
  toggleSelectedCue(false);
  showGuideWithType(NO);
  replayEndPose = boardPose();
  replaySpeed = speed;
  replayClock = 0.0;
  replayingShot = true;
  showBottomBlinkingText("REPLAY - TAP TO END");
  showBoardPose(lastShotFrames.front().pose);
}

void mainScript::updateReplay() {
  const engine::Input& input = scene().input();
  if (input.pointerPressed() || input.backReleased()) {
    endReplay();
    return;
  }
  replayClock += double(gameState(scene()).deltaTimeCustom) * double(replaySpeed);
  if (replayClock >= lastShotFrames.back().time) {
    endReplay();
    return;
  }
  const auto next =
      std::upper_bound(lastShotFrames.begin(), lastShotFrames.end(), replayClock,
                       [](double t, const ShotFrame& frame) { return t < frame.time; });
  const ShotFrame& b = *next;
  const ShotFrame& a = *(next - 1);
  const float t = float((replayClock - a.time) / std::max(b.time - a.time, 1e-9));
  BoardPose shown = a.pose;
  for (size_t i = 0; i < shown.pieces.size(); ++i)
    shown.pieces[i] = between(a.pose.pieces[i], b.pose.pieces[i], t);
  shown.striker = between(a.pose.striker, b.pose.striker, t);
  showBoardPose(shown);
  scene().requestFullRate();  // the shot is shown as smoothly as it was played
}

// Back to the position after the shot, and play goes on as after a pause.
void mainScript::endReplay() {
  replayingShot = false;
  showBoardPose(replayEndPose);
  hideBottomBlinkingText();
  pauseUnpauseGame();
}
