#pragma once
// On a pocket's pull volume: frees the vertical freeze of a body that enters and draws it
// towards the pocket centre and down.
#include "platform/physics.h"

class eachHolesForce : public engine::Behaviour<eachHolesForce> {
 public:
  engine::Vec3 thisPosition{0.0f};
  engine::Rigidbody* targetRigidbody = nullptr;  // the last body pulled
  bool forStriker = false;                       // pulls the striker ("gola"), otherwise the pieces

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  // A body that leaves without dropping into the hole is back on the board: held to its plane
  // again, or it would slide under the surface or climb the rails.
  void onTriggerExit(engine::Collider& other) override;

 private:
  bool qualifies(const engine::GameObject& entering) const;
};
