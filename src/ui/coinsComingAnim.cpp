#include "ui/coinsComingAnim.h"

#include <cmath>

#include "platform/gameObject.h"
#include "platform/scene.h"

// Off from creation, not from the first frame: the controller may enable a glide in the very
// frame its piece is switched on, before that piece's components have started.
void coinsComingAnim::awake() {
  thisTransform = &transform();
  setEnabled(false);
}

// A glide cut short by a new rack does not carry its speed into the next one.
void coinsComingAnim::onEnable() { comingAnimVel = engine::Vec3(0.0f); }

void coinsComingAnim::update() {
  const engine::Vec3 next =
      engine::smoothDamp(thisTransform->localPosition(), engine::Vec3(0.0f), comingAnimVel,
                         kSmoothTime, scene().time().deltaTime());
  thisTransform->setLocalPosition(next);
  if (std::abs(next.x) < kHomeSlack && std::abs(next.z) < kHomeSlack) setEnabled(false);
}
