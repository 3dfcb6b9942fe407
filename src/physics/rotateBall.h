#pragma once
// On every piece: the board's damping each physics step and the piece's contact sounds.
#include "platform/physics.h"

class mainScript;

class rotateBall : public engine::Behaviour<rotateBall> {
 public:
  engine::Rigidbody* thisRigidbody = nullptr;
  engine::Transform* thisTransform = nullptr;

  // Before the controller's step, so velocities its scripted contact sets enter the
  // simulation as set.
  int executionOrder() const override { return -200; }
  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision& c) override;

 private:
  void playCoinHit(const engine::Collision& c);
  mainScript* controller = nullptr;  // plays the effects
};
