#include "ui/blinkingText.h"

#include "platform/maths.h"
#include "platform/scene.h"

// The element carries the fade group it pulses.
void blinkingText::awake() {
  canvasGroupComponent = gameObject().getComponent<engine::ui::FadeGroup>();
}

// Real time, so the hint keeps pulsing while the game is paused.
void blinkingText::update() {
  const float t = float(scene().time().unscaledTime());
  canvasGroupComponent->alpha = 0.5f + engine::pingPong(2.0f * t, 0.5f);
}
