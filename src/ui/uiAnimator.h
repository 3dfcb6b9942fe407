#pragma once
// Moves, shrinks or fades an interface element with the shared screen-switch value
// (gameState(scene).btnAnimValue: 0 in place, 1 away), or with the game title's own value.
#include "platform/component.h"
#include "platform/ui/ui.h"

class uiAnimator : public engine::Behaviour<uiAnimator> {
 public:
  engine::ui::RectTransform* rectTransform = nullptr;
  float targetPosX = 0.0f, targetPosY = 0.0f;  // the authored home, taken at the start step
  bool animX = false, animY = false, animScaleX = false, animScaleY = false;
  bool isGameName = false, animAlpha = false;
  engine::ui::FadeGroup* canvasGroupComponent = nullptr;

  void start() override;
  void update() override;

 private:
  // Opacity and scale follow 1 - v in both steps.
  void applyFadeAndScale(float v);
  // Places the element with `reach` times the value: 1.0 at the start step, 1.1 every frame.
  void applyPosition(float v, float reach);
};

// Slides the power-meter panel in from its screen edge (gameState(scene).powerMeter.animTarget
// 0) or out past it (1), on real time so it also moves while the game is paused.
class uiAnimatorPowerMeter : public engine::Behaviour<uiAnimatorPowerMeter> {
 public:
  engine::ui::RectTransform* rectTransform = nullptr;
  float animValue = 1.0f;
  float animVel = 0.0f;

  void start() override;
  void update() override;
};
