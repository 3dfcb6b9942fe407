/*
 * Updates two turning decorations each frame; their rotation follows game time, so it stops at
 * time scale 0.
 */
#include "ui/decorations.h"

#include "platform/scene.h"

void rotateObject::update() {
  const engine::GameTime& time = scene().time();
  thisTransform->rotate(rotationDir * 7.0f * time.deltaTime(), true);
  // The argument takes 2.4 s to rise from 0 to 0.8, one full trip up to 0.4 and back, so pulse
  // runs from 0.8 to 1.2 and down again.
  const float pulse = 0.8f + engine::pingPong(float(time.unscaledTime()) / 3.0f, 0.4f);
  const engine::Vec3 scale = thisTransform->localScale();
  thisTransform->setLocalScale({pulse, pulse, scale.z});
}

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
  angle.y += 100.0f * scene().time().deltaTime();
  transform().setEulerAngles(angle);
}
