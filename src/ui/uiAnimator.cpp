#include "ui/uiAnimator.h"

#include "game/mainScript.h"

void uiAnimator::start() {
  rectTransform = engine::ui::RectTransform::of(gameObject());
  if (animAlpha) canvasGroupComponent = gameObject().getComponent<engine::ui::FadeGroup>();
  const float v = mainScript::btnAnimValue;
  applyFadeAndScale(v);
  if (!rectTransform) return;
  targetPosX = rectTransform->anchoredPosition.x;
  targetPosY = rectTransform->anchoredPosition.y;
  applyPosition(v, 1.0f);
}

void uiAnimator::update() {
  if (!mainScript::bAnimateGui) return;
  const float v = mainScript::btnAnimValue;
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
    at.x = targetPosX * (1.0f - reach * mainScript::gameNamePos);
    return;
  }
  if (animX) at.x = targetPosX * (1.0f - reach * v);
  if (animY) at.y = targetPosY * (1.0f - reach * v);
}

void uiAnimatorPowerMeter::start() {
  rectTransform = engine::ui::RectTransform::of(gameObject());
  if (!rectTransform) return;
  targetPosX = rectTransform->anchoredPosition.x;
  rectTransform->anchoredPosition.x = targetPosX * (1.0f - animValue);
}

void uiAnimatorPowerMeter::update() {
  animValue =
      engine::smoothDamp(animValue, animTarget, animVel, 0.15f, mainScript::deltaTimeCustom);
  if (rectTransform) rectTransform->anchoredPosition.x = targetPosX * (1.0f - 1.1f * animValue);
}
