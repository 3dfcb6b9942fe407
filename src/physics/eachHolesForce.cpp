/*
 * Pulls a body into a pocket by overwriting its velocity once, on entry, and undoes the release if
 * it leaves the volume outside the hole. Both handlers apply the same filter and measure from the
 * centre stored by start, so start must run first.
 */
#include "physics/eachHolesForce.h"

#include <algorithm>

#include "platform/gameObject.h"
#include "scene/sceneNames.h"

namespace {
constexpr float kMinPull = 15.0f, kMaxPull = 70.0f;
constexpr float kFallSpeed = 12.0f;
}  // namespace

void eachHolesForce::start() { thisPosition = transform().position(); }

bool eachHolesForce::qualifies(const engine::GameObject& entering) const {
  return forStriker ? entering.name() == scene::paths::kStriker
                    : entering.compareTag(scene::tags::kBall);
}

void eachHolesForce::onTriggerEnter(engine::Collider& other) {
  engine::Rigidbody* body = other.attachedRigidbody();
  if (!body || !qualifies(other.gameObject())) return;
  targetRigidbody = body;
  // With the height still frozen, the downward speed set below could not lower the body.
  body->setConstraints(body->constraints() & ~unsigned(engine::kFreezePositionY));
  const engine::Vec3 d = thisPosition - body->transform().position();
  // The sideways speed grows with the distance from the centre: a body 0.5 away moving at 5 uses
  // the minimum 15 and gets 7.5.
  const float k = std::clamp(glm::length(body->velocity()), kMinPull, kMaxPull);
  body->setVelocity({d.x * k, -kFallSpeed, d.z * k});
}

void eachHolesForce::onTriggerExit(engine::Collider& other) {
  engine::Rigidbody* body = other.attachedRigidbody();
  if (!body || !qualifies(other.gameObject())) return;
  engine::Vec3 at = body->transform().position();
  const engine::Vec2 offset(at.x - thisPosition.x, at.z - thisPosition.z);
  if (glm::length(offset) < scene::sizes::kPocketRadius) return;  // over the hole: falling in
  // The height is corrected before the freeze returns, so the body is held at the right level.
  at.y = scene::sizes::kPieceY;
  body->transform().setPosition(at);
  body->transform().setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));  // flat again
  body->setAngularVelocity(engine::Vec3(0.0f));
  engine::Vec3 v = body->velocity();
  v.y = 0.0f;
  body->setVelocity(v);
  body->setConstraints(body->constraints() | engine::kFreezePositionY);
}
