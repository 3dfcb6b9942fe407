#pragma once
// On the visible mesh of every board piece: glides the mesh home onto its piece when the
// controller enables it, then switches itself off.
#include "platform/component.h"
#include "platform/maths.h"

class coinsComingAnim : public engine::Behaviour<coinsComingAnim> {
 public:
  static constexpr float kSmoothTime = 0.11f;
  static constexpr float kHomeSlack = 0.001f;

  engine::Transform* thisTransform = nullptr;
  engine::Vec3 comingAnimVel{0.0f};

  void awake() override;
  void onEnable() override;
  void update() override;
};
