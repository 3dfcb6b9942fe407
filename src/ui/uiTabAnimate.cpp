/*
 * Eases one value from 0 to 1 after each enabling, and apply writes it to the group's opacity or
 * the marker's x scale.
 */
#include "ui/uiTabAnimate.h"

#include "game/mainScript.h"

void uiTabAnimate::awake() {
  thisTransform = &transform();
  canvasGroupComponent = gameObject().getComponent<engine::ui::FadeGroup>();
}

void uiTabAnimate::onEnable() {
  comingAnimValue = 0.0f;
  comingAnimVel = 0.0f;
  comingAnimTarget = 1.0f;
  comingAnimTime = forGroup ? 0.3f : 0.1f;
  // Applied at once, so the object does not keep its last full pose until the first update.
  apply();
}

void uiTabAnimate::update() {
  comingAnimValue = engine::smoothDamp(comingAnimValue, comingAnimTarget, comingAnimVel,
                                       comingAnimTime, gameState(scene()).deltaTimeCustom);
  apply();
}

void uiTabAnimate::apply() {
  if (forGroup) {
    if (canvasGroupComponent) canvasGroupComponent->alpha = comingAnimValue;
    return;
  }
  engine::Vec3 scale = thisTransform->localScale();
  scale.x = comingAnimValue;
  thisTransform->setLocalScale(scale);
}
