#pragma once
// Plays an appearing animation each time its object is shown: a group fades in, a tab marker
// widens from nothing. On real time, so it also plays while the game is paused.
#include "platform/component.h"
#include "platform/ui/ui.h"

class uiTabAnimate : public engine::Behaviour<uiTabAnimate> {
 public:
  bool forGroup = false;  // true: fade the group; false: widen the marker
  engine::Transform* thisTransform = nullptr;
  engine::ui::FadeGroup* canvasGroupComponent = nullptr;
  float comingAnimValue = 0.0f, comingAnimVel = 0.0f;
  float comingAnimTarget = 1.0f, comingAnimTime = 0.1f;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void apply();
};
