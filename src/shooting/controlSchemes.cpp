#include <algorithm>
#include <string>

#include "game/mainScript.h"
#include "scene/sceneNames.h"
#include "ui/uiAnimator.h"

namespace {

constexpr float kSetPowerStrikeScale = 1.4f;
constexpr float kFlickShotShare = 0.5f;  // a release below this share of the peak shoots
constexpr float kDragShotShare = 1.0f / 3.0f;
constexpr float kCueRayLength = 100.0f;

// Puts an element against the left (0) or right (1) screen edge: anchors and pivot in x only.
void pinX(engine::ui::RectTransform& rect, float anchorX, float pivotX) {
  rect.anchorMin.x = rect.anchorMax.x = anchorX;
  rect.pivot.x = pivotX;
}

std::string percent(float power) { return std::to_string(int(power * 100.0f)) + "%"; }

}  // namespace

// The player on turn gets their own scheme, with the controls at the edge of their hand.
void mainScript::switchControls() {
  GameState& state = gameState(scene());
  setInitialStrikePower();
  const bool right = handMode[size_t(state.currentTurn)] == Right;
  const float meterHome = iPadDevice ? 70.0f : 130.0f;
  pinX(*powerMetersParentRectTrans, right ? 1.0f : 0.0f, right ? 0.0f : 1.0f);
  state.powerMeter.targetPosX = right ? -meterHome : meterHome;
  // Also the home the slide takes up should its start step still be to come.
  powerMetersParentRectTrans->anchoredPosition.x = state.powerMeter.targetPosX;
  pinX(*leftSideBtnsParentRectTrans, right ? 0.0f : 1.0f, right ? 1.0f : 0.0f);
  leftSideBtnsParentRectTrans->anchoredPosition.x = right ? 100.0f : -100.0f;
  pinX(*okBtnParentRectTrans, right ? 1.0f : 0.0f, right ? 1.0f : 0.0f);
  powerMeterSetPowerObj->setActive(controlMode[size_t(state.currentTurn)] == SET_POWER);
}

void mainScript::showPowerMeter(bool show) {
  gameState(scene()).powerMeter.animTarget = show ? 0.0f : 1.0f;
  if (show) camCanRotate = true;
}

// ---- Set power: a slider and a strike button --------------------------------------------

void mainScript::setStrikePowerVal_SetPower(float val) {
  strikePowerVal = val;
  powerValDisplayText->text = percent(val);
  cueDistance = val;
  setPowerFillImgComp->fillAmount = val;
}

void mainScript::setPowerOnPointerDown() {
  powerValDisplayObj->setActive(true);
  camCanRotate = false;
}

void mainScript::setPowerOnPointerUp() {
  powerValDisplayObj->setActive(false);
  camCanRotate = true;
}

void mainScript::setPowerOnStrikeBtn() { hitTheBall(strikePowerVal * kSetPowerStrikeScale); }

// ---- Power flick: the highest value of one gesture, shot when the slider comes back -------

void mainScript::setStrikePowerVal_PowerFlick(float val) {
  controlPowerFlickSliderVal = val;
  strikePowerVal = std::max(strikePowerVal, val);
  if (val == 0.0f && strikePowerVal > 0.0f) {
    hitTheBall(strikePowerVal);
    controlPowerFlickSliderVal = 0.0f;
    strikePowerVal = 0.0f;
  }
  cueDistance = val;
}

void mainScript::powerFlickOnPointerDown() { camCanRotate = false; }

void mainScript::powerFlickOnPointerUp() {
  if (strikePowerVal > 0.0f && controlPowerFlickSliderVal < strikePowerVal * kFlickShotShare)
    hitTheBall(strikePowerVal);
  controlPowerFlickSliderVal = strikePowerVal = cueDistance = 0.0f;
  camCanRotate = true;
}

// ---- Drag cue: pull the cue down the screen, push it back ---------------------------------

void mainScript::powerMeterUpdateDragCue() {
  const engine::Input& input = scene().input();
  if (input.touchCount() >= 2) {
    cancelCueDrag();
    return;
  }
  if (input.pointerPressed()) takeCueAt(input.pointerPosition());
  if (input.pointerReleased()) releaseCue();
  if (settingPowerNow) followCuePull(input.pointerPosition());
}

void mainScript::takeCueAt(engine::Vec2 pixel) {
  const engine::Camera* camera = scene().mainCamera();
  if (!camera) return;
  const engine::Ray ray = camera->screenPointToRay(pixel, scene().app().screenSize());
  if (!scene().physics().raycast(ray.origin, ray.direction, kCueRayLength,
                                 scene::masks::kCueLayerMask, lineHit))
    return;
  if (lineHit.collider->gameObject().name() != "cueObj") return;
  settingPowerNow = true;
  controlDragTapStartPos = pixel;
  controlDragDone = false;
  powerValDisplayObj->setActive(true);
}

void mainScript::releaseCue() {
  settingPowerNow = false;
  controlDragDone = true;
  powerValDisplayObj->setActive(false);
  if (strikePowerVal > 0.0f && controlDragSliderVal < strikePowerVal * kDragShotShare)
    fireCueDrag();
  controlDragShotStartTime = controlDragSliderVal = strikePowerVal = cueDistance = 0.0f;
}

// The read-out shows the deepest pull; the cue shows the current one.
void mainScript::followCuePull(engine::Vec2 pixel) {
  const float pull =
      std::clamp((controlDragTapStartPos.y - pixel.y) / (screenMul * dragCueFullPull), 0.0f, 1.0f);
  controlDragSliderVal = pull;
  if (pull > strikePowerVal)
    strikePowerVal = pull;
  else if (pull < strikePowerVal && controlDragShotStartTime == 0.0f)
    controlDragShotStartTime = float(scene().time().timeSinceLevelLoad());
  if (strikePowerVal > 0.0f && pull == 0.0f) {
    settingPowerNow = false;
    powerValDisplayObj->setActive(false);
    fireCueDrag();
    controlDragShotStartTime = controlDragSliderVal = strikePowerVal = 0.0f;
  }
  powerValDisplayText->text = percent(strikePowerVal);
  cueDistance = controlDragSliderVal;
}

void mainScript::cancelCueDrag() {
  if (controlDragDone) return;
  settingPowerNow = false;
  controlDragDone = true;
  strikePowerVal = cueDistance = 0.0f;
  powerValDisplayObj->setActive(false);
}

// A slow push back loses up to half the power.
void mainScript::fireCueDrag() {
  const float now = float(scene().time().timeSinceLevelLoad());
  const float pushBack = std::clamp(now - controlDragShotStartTime, 0.0f, 1.0f);
  strikePowerVal /= 1.0f + pushBack;
  hitTheBall(strikePowerVal);
}
