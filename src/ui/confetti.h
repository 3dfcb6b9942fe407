#pragma once
// A short celebration: the element's children fall from above its top edge, swaying and
// turning, and fade out; it plays each time the element is shown, on real time.
#include "platform/component.h"

class confetti : public engine::Behaviour<confetti> {
 public:
  static constexpr float kSeconds = 3.0f;

  void onEnable() override { elapsed = 0.0f; }
  void update() override;
  bool playing() const { return elapsed < kSeconds; }

  float elapsed = kSeconds;
};
