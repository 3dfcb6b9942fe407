#include <algorithm>
#include <cmath>

#include "game/mainScript.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

constexpr float kMaxTurnPerFrame = 11.0f;  // before sensitivity
constexpr float kFlingRelease = 0.5f;      // a release turning faster keeps turning
constexpr float kFlingDecay = 0.951f;      // per frame
constexpr float kFlingStop = 0.0001f;
constexpr float kPinchStep = 5.0f;

}  // namespace

// One finger aims (or, for a drag-cue player at rest, may have just taken the cue); two fingers
// pinch the camera distance.
void mainScript::updateTouchInput() {
  const engine::Input& input = scene().input();
  if (input.touchCount() == 1) {
    touchDataMove = input.touch(0);
    oneFingerTouch(touchDataMove);
  } else if (input.touchCount() == 2 && tossDone && !bBallInHand) {
    touchDataZoom0 = input.touch(0);
    touchDataZoom1 = input.touch(1);
    pinchZoom(touchDataZoom0, touchDataZoom1);
  }
}

void mainScript::oneFingerTouch(const engine::Touch& touch) {
  GameState& state = gameState(scene());
  switch (touch.phase) {
    case TouchPhase::Began:
      inputValues = Vec2(0.0f);
      camEasingActive = false;
      if (bBallInHand || !state.ballIsStanding)
        camCanRotate = true;
      else if (controlMode[size_t(state.currentTurn)] == DRAG_CUE)
        camCanRotate = controlDragDone;  // false when this press has just taken the cue
      break;
    case TouchPhase::Moved:
      if (camCanRotate) aimFromMovement(touch);
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled:
      inputValues = Vec2(0.0f);
      break;
    case TouchPhase::Ended:
      if (std::abs(inputValues.x) > kFlingRelease)
        camEasingActive = true;
      else
        inputValues.x = 0.0f;
      inputValues.y = 0.0f;
      break;
  }
}

// Faster movement turns more per pixel; each axis is limited per frame.
void mainScript::aimFromMovement(const engine::Touch& touch) {
  const float speed =
      std::clamp(glm::length(touch.deltaPosition) / touch.deltaTime, 1.0f, 1000.0f) / 120.0f;
  // No movement in no time: nothing to learn from this report.
  if (std::isnan(speed)) return;
  touchSpeed = speed;
  const float perPixel = speed / screenMul / touchDeviderPlatformWise;
  auto axis = [&](float delta) {
    return std::clamp(perPixel * delta, -kMaxTurnPerFrame, kMaxTurnPerFrame) * sensitivityValue;
  };
  inputValues = {axis(touch.deltaPosition.x), axis(touch.deltaPosition.y)};
}

// Spreading the fingers brings the camera closer.
void mainScript::pinchZoom(const engine::Touch& a, const engine::Touch& b) {
  const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
  const float now = glm::distance(a.position, b.position);
  camDistance =
      std::clamp(camDistance + (before - now) / screenMul / touchDeviderPlatformWise * kPinchStep,
                 CAMERA_DISTANCE_MIN, CAMERA_DISTANCE_MAX);
}

void mainScript::updateFlingInertia() {
  if (!camEasingActive) return;
  inputValues.x *= kFlingDecay;
  if (std::abs(inputValues.x) < kFlingStop || bBallInHand) {
    inputValues.x = 0.0f;
    camEasingActive = false;
  }
}
