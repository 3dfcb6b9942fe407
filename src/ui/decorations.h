#pragma once
// Decorations that keep turning.
#include "platform/component.h"
#include "platform/maths.h"

// Turns about its own axes by rotationDir × 7 degrees a second and pulses its width and height
// between 0.8 and 1.2 every 2.4 s of real time.
class rotateObject : public engine::Behaviour<rotateObject> {
 public:
  engine::Transform* thisTransform = nullptr;
  engine::Vec3 rotationDir{0.0f};

  void awake() override { thisTransform = &transform(); }
  void update() override;
};

// Spins about the vertical by 100 degrees a second of game time.
class Rotate : public engine::Behaviour<Rotate> {
 public:
  engine::Vec3 angle{0.0f};

  void start() override;
  void update() override;
};
