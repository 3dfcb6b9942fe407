/*
 * Poses interface elements from animation values. uiAnimator only reads its values from the game
 * state, while uiAnimatorPowerMeter smooths its own value towards a target. Each start records the
 * home before moving the element, and later positions are reckoned from that record, so frames do
 * not add up.
 */
#include "ui/uiAnimator.h"

#include "game/mainScript.h"

void uiAnimator::start() {
  rectTransform = engine::ui::RectTransform::of(gameObject());
  if (animAlpha) canvasGroupComponent = gameObject().getComponent<engine::ui::FadeGroup>();
  const float v = gameState(scene()).btnAnimValue;
  applyFadeAndScale(v);
  if (!rectTransform) return;
  targetPosX = rectTransform->anchoredPosition.x;
  targetPosY = rectTransform->anchoredPosition.y;
  applyPosition(v, 1.0f);
}

void uiAnimator::update() {
  GameState& state = gameState(scene());
  // While the flag is off the element keeps its last pose.
  if (!state.bAnimateGui) return;
  const float v = state.btnAnimValue;
  applyFadeAndScale(v);
  if (rectTransform) applyPosition(v, 1.1f);
}

void uiAnimator::applyFadeAndScale(float v) {
  if (animAlpha && canvasGroupComponent) canvasGroupComponent->alpha = 1.0f - v;
  if (!animScaleX && !animScaleY) return;
  engine::Vec3 scale = transform().localScale();
  if (animScaleX) scale.x = 1.0f - v;
  if (animScaleY) scale.y = 1.0f - v;
  transform().setLocalScale(scale);
}

void uiAnimator::applyPosition(float v, float reach) {
  engine::Vec2& at = rectTransform->anchoredPosition;
  if (isGameName) {
    at.x = targetPosX * (1.0f - reach * gameState(scene()).gameNamePos);
    return;
  }
  // With a home of 100 and reach 1.1, v 0.5 gives 45 and v 1 gives -10, a little past the anchor
  // line.
  if (animX) at.x = targetPosX * (1.0f - reach * v);
  if (animY) at.y = targetPosY * (1.0f - reach * v);
}

void uiAnimatorPowerMeter::start() {
  rectTransform = engine::ui::RectTransform::of(gameObject());
  if (!rectTransform) return;
  GameState::PowerMeter& meter = gameState(scene()).powerMeter;
  // The home lives in the game state and update reads it each frame, so a new value there moves
  // the panel.
  meter.targetPosX = rectTransform->anchoredPosition.x;
  rectTransform->anchoredPosition.x = meter.targetPosX * (1.0f - animValue);
}

void uiAnimatorPowerMeter::update() {
  const GameState& state = gameState(scene());
  animValue = engine::smoothDamp(animValue, state.powerMeter.animTarget, animVel, 0.15f,
                                 state.deltaTimeCustom);
  if (rectTransform)
    rectTransform->anchoredPosition.x = state.powerMeter.targetPosX * (1.0f - 1.1f * animValue);
}
